#pragma once
// Turns a message set into a formatted document: a centred title, a warning when the case has
// changed since the set was made, and one block per message with its category's icon and label,
// its text and a link to every chunk or chunk type it names. The Messages view shows the document
// with links into the case; the batch run formats its own set without links or the warning and
// reads the document as plain text.

#include "Dravik_Message.h"

#include "KVFO_Document.h"
#include "KV_String.h"

class KV_TextStreamFormatter;

// Parts a link target's id from the key of the field the link leads to.
const KV_String &Dravik_MessageLinkFieldMarker();

// The document named "Dravik Messages". Links lead to the prefix followed by the chunk's or type's
// id and, for a message about one field, the field marker and the field's key. With the out-of-date check, a
// set not yet stamped is stamped with the current case's undo checksum; a stamped set whose stamp differs
// from it gets the warning.
KVFO_Document Dravik_FormatMessageSet(const Dravik_MessageSet &set, const KV_String &linkTargetPrefix,
                                      bool checkOutOfDate);

// The document's markup, as Dravik_FormatMessageSet reads it.
void Dravik_WriteMessageSetMarkup(KV_TextStreamFormatter &f, const Dravik_MessageSet &set,
                                  const KV_String &linkTargetPrefix, bool checkOutOfDate);
