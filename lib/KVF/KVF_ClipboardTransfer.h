#pragma once
// A value input's clipboard: the keys that ask to copy or paste, and a value carried as a registry
// document of the input's own type and UID, written to the clipboard as text.

#include "KV_String.h"
#include "KV_UID.h"

class KVF_KeyMessage;
class KV_RegistryFolder;

enum class KVF_ClipboardKeyCommand { None, Copy, Paste };

// Ctrl+C and Ctrl+Insert copy, Ctrl+V and Shift+Insert paste (Shift may be held with the letters);
// any other key asks for neither.
KVF_ClipboardKeyCommand KVF_GetClipboardKeyCommand(const KVF_KeyMessage &message);

// Replaces the clipboard's contents with the folder written as a document of the type and UID.
void KVF_CopyRegistryDocumentToClipboard(const KV_RegistryFolder &folder, const KV_String &documentType,
                                         const KV_UID &documentUID);

// Reads the clipboard's text into the folder as a document of the type and UID. The text comes
// from outside: it goes through the XML reader with its limits, which reads no file for a document
// without a folder. Answers false when the clipboard holds no text or the text is no document of
// that UID; a document the reader refuses throws its error. Either way the folder is left as it was.
bool KVF_PasteRegistryDocumentFromClipboard(KV_RegistryFolder &folder, const KV_String &documentType,
                                            const KV_UID &documentUID);
