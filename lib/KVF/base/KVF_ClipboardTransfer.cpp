/*
 * Turns key presses into copy or paste commands, and carries a registry folder through the
 * clipboard as XML text. Copying writes the folder to a string before handing it over. Pasting
 * narrows step by step: is there text, does it hold a document of the UID, does it load; the
 * caller's folder is assigned last.
 */
#include "KVF_ClipboardTransfer.h"

#include "KVF_KeyCodes.h"
#include "KVF_Message.h"
#include "KVR_Clipboard.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Registry.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStreamSource.h"

namespace {
bool IsLetter(char key, char upper) {
    // Matches both cases of a letter; upper must be a capital. For 'C', 67 - 65 + 97 gives 99,
    // which is 'c'.
    return key == upper || key == upper - 'A' + 'a';
}
} // namespace

KVF_ClipboardKeyCommand KVF_GetClipboardKeyCommand(const KVF_KeyMessage &message) {
    const char key = message.Key;
    // Insert needs an exact Shift state, since Shift is what tells its copy from its paste:
    // Ctrl+Shift+Insert is neither. Alt must be up throughout, so Ctrl+Alt+C is left for others.
    if ((key == KVF_Key_Insert && message.Modifiers(KVF_Shift_Up, KVF_Control_Down, KVF_Alt_Up)) ||
        (IsLetter(key, 'C') && message.Modifiers(KVF_Shift_Any, KVF_Control_Down, KVF_Alt_Up)))
        return KVF_ClipboardKeyCommand::Copy;
    if ((key == KVF_Key_Insert && message.Modifiers(KVF_Shift_Down, KVF_Control_Up, KVF_Alt_Up)) ||
        (IsLetter(key, 'V') && message.Modifiers(KVF_Shift_Any, KVF_Control_Down, KVF_Alt_Up)))
        return KVF_ClipboardKeyCommand::Paste;
    return KVF_ClipboardKeyCommand::None;
}

bool KVF_HandleClipboardKey(KVF_KeyMessage &message, const std::function<void()> &copy,
                            const std::function<void()> &paste) {
    const KVF_ClipboardKeyCommand command = KVF_GetClipboardKeyCommand(message);
    if (command == KVF_ClipboardKeyCommand::None)
        return false;
    // Marked before the callback runs, so the key still counts as handled if copying or pasting
    // throws.
    message.SetHandled();
    command == KVF_ClipboardKeyCommand::Copy ? copy() : paste();
    return true;
}

void KVF_CopyRegistryDocumentToClipboard(const KV_RegistryFolder &folder, const KV_String &documentType,
                                         const KV_UID &documentUID) {
    KV_String document;
    KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(document), folder, documentType,
                                         documentUID);
    // Reached only when the whole document is written; an error thrown while writing leaves the
    // clipboard untouched.
    KVR_Clipboard::SetContents(document);
}

bool KVF_PasteRegistryDocumentFromClipboard(KV_RegistryFolder &folder, const KV_String &documentType,
                                            const KV_UID &documentUID) {
    if (!KVR_Clipboard::ContentsAvailableAsText())
        return false;
    KV_SeekableStreamSource source = KV_CreateStringStreamSource(KVR_Clipboard::GetContentsAsText());
    if (!KVXREG_StreamContainsRegistryDocument(source, documentUID))
        return false;
    // A scratch folder first, so that a document the reader refuses part way leaves the caller's.
    KV_RegistryFolder read;
    KVXREG_LoadFolderFromStreamInXMLFormat(source, read, documentType, documentUID);
    folder = read;
    return true;
}
