#pragma once
// A value input's clipboard: the keys that ask to copy or paste, and a value carried as a registry
// document of the input's own type and UID, written to the clipboard as text.

#include "KV_Registry.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <functional>
#include <optional>

class KVF_KeyMessage;

enum class KVF_ClipboardKeyCommand { None, Copy, Paste };

// Ctrl+C and Ctrl+Insert copy, Ctrl+V and Shift+Insert paste (Shift may be held with the letters);
// any other key asks for neither.
KVF_ClipboardKeyCommand KVF_GetClipboardKeyCommand(const KVF_KeyMessage &message);
// Runs `copy` or `paste` for a clipboard key and marks the key handled; answers whether it was one.
bool KVF_HandleClipboardKey(KVF_KeyMessage &message, const std::function<void()> &copy,
                            const std::function<void()> &paste);

// Replaces the clipboard's contents with the folder written as a document of the type and UID.
void KVF_CopyRegistryDocumentToClipboard(const KV_RegistryFolder &folder, const KV_String &documentType,
                                         const KV_UID &documentUID);

// Reads the clipboard's text into the folder as a document of the type and UID. The text comes
// from outside: it goes through the XML reader with its limits, which reads no file for a document
// without a folder. Answers false when the clipboard holds no text or the text is no document of
// that UID; a document the reader refuses throws its error. Either way the folder is left as it was.
bool KVF_PasteRegistryDocumentFromClipboard(KV_RegistryFolder &folder, const KV_String &documentType,
                                            const KV_UID &documentUID);

// One value as such a document: stored under the key by `set`, the value's registry setter
// (folder, key, value).
template <class Value, class Set>
void KVF_CopyValueToClipboard(Set set, const KV_String &key, const Value &value,
                              const KV_String &documentType, const KV_UID &documentUID) {
    KV_RegistryFolder folder;
    set(&folder, key, value);
    KVF_CopyRegistryDocumentToClipboard(folder, documentType, documentUID);
}

// The value under the key of a pasted document, read by `get`, the value's registry getter
// (folder, key, default), with the current value standing in for a missing key; nothing when the
// clipboard holds no such document. A document the reader refuses throws its error.
template <class Value, class Get>
std::optional<Value> KVF_PasteValueFromClipboard(Get get, const KV_String &key, const Value &current,
                                                 const KV_String &documentType, const KV_UID &documentUID) {
    KV_RegistryFolder folder;
    if (!KVF_PasteRegistryDocumentFromClipboard(folder, documentType, documentUID))
        return std::nullopt;
    return get(&folder, key, current);
}
