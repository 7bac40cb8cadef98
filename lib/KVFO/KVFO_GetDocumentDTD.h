#pragma once
// The formatted-document DTD ("intres:KVFO_DocumentDTD"), parsed once per process. Every reader
// of kvfo_ markup attaches it to its XML reader, since documents carry no DOCTYPE of their own.

#include "KVXML_DocumentTypeDefinition.h"

// A copy of the process-wide parsed DTD; the first call reads and parses the resource. When that
// fails the exception passes to the caller and the next call tries again.
KVXML_DocumentTypeDefinition KVFO_GetDocumentDTD();
