#include "KVFO_GetDocumentDTD.h"

#include "KVXML_Parser.h"
#include "KV_URI.h"

#include <memory>

namespace {

KVXML_DocumentTypeDefinition ParseDocumentDTD() {
    KVXML_DocumentTypeDefinitionParser parser(KV_AbsoluteURI("intres:KVFO_DocumentDTD", 0), KV_String());
    return parser.Parse();
}

} // namespace

KVXML_DocumentTypeDefinition KVFO_GetDocumentDTD() {
    // A throwing initialiser leaves the static unbuilt, so a later call tries again.
    static const KVXML_DocumentTypeDefinition dtd = ParseDocumentDTD();
    return dtd;
}
