#include "KVPICxKVF_StyleEditorSupport.h"

#include "KVF_FileNameInputGlyph.h"
#include "KVF_KeyCodes.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVIMGIO_ImageFile.h"
#include "KVR_Clipboard.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_StringStream.h"
#include "KV_StringStreamSource.h"

namespace {

bool IsLetter(char key, char upper) {
    return key == upper || key == upper - 'A' + 'a';
}

} // namespace

KVPICxKVF_ClipboardKeyActionType KVPICxKVF_GetClipboardKeyAction(const KVF_DownKeyMessage &message) {
    const char key = message.Key;
    if ((key == KVF_Key_Insert && message.Modifiers(KVF_Shift_Up, KVF_Control_Down, KVF_Alt_Up)) ||
        (IsLetter(key, 'C') && message.Modifiers(KVF_Shift_Any, KVF_Control_Down, KVF_Alt_Up)))
        return KVPICxKVF_ClipboardKeyActionType::Copy;
    if ((key == KVF_Key_Insert && message.Modifiers(KVF_Shift_Down, KVF_Control_Up, KVF_Alt_Up)) ||
        (IsLetter(key, 'V') && message.Modifiers(KVF_Shift_Any, KVF_Control_Down, KVF_Alt_Up)))
        return KVPICxKVF_ClipboardKeyActionType::Paste;
    return KVPICxKVF_ClipboardKeyActionType::None;
}

void KVPICxKVF_PutRegistryDocumentOnClipboard(const KV_RegistryFolder &folder, const KV_String &documentType,
                                              const KV_UID &typeUID) {
    KV_String document;
    KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(document), folder, documentType, typeUID);
    KVR_Clipboard::SetContents(document);
}

bool KVPICxKVF_GetRegistryDocumentFromClipboard(KV_RegistryFolder &folder, const KV_String &documentType,
                                                const KV_UID &typeUID) {
    if (!KVR_Clipboard::ContentsAvailableAsText())
        return false;
    KV_SeekableStreamSource source = KV_CreateStringStreamSource(KVR_Clipboard::GetContentsAsText());
    if (!KVXREG_StreamContainsRegistryDocument(source, typeUID))
        return false;
    // Read into a scratch folder first, so that a document the reader refuses part way leaves the
    // caller's folder as it was.
    KV_RegistryFolder read;
    KVXREG_LoadFolderFromStreamInXMLFormat(source, read, documentType, typeUID);
    folder = read;
    return true;
}

KV_String KVPICxKVF_GetUpgradeMessage() {
    return KV_String(" - Upgrade to latest version of ") + KV_GetApplicationMetrics()->GetAppName();
}

KVF_FileNameInputGlyph *KVPICxKVF_CreateImageFileNameInput(const KV_String &optionsFolderName) {
    auto *input = new KVF_FileNameInputGlyph(KV_FileName());
    input->SetQueryDialogBoxTitle("Select an Image File");
    input->SetOptionsFolderName(optionsFolderName);
    input->SetAllowNullFilename(true);
    input->SetDesiredWidth(24);
    input->AddFilter("All image files", KVIMGIO_GetAllSupportedImageExtensions(), nullptr, false);
    for (auto i = KVIMGIO_GetSupportedImageFormatInformationIterator(); i.IsValid(); i.Increment())
        input->AddFilter(i.Value().Name + "  (" + i.Value().Extensions + ")", i.Value().Extensions, nullptr,
                         false);
    return input;
}

double KVPICxKVF_GetThumbnailPixelsPerInch() {
    return KVF_GetPseudoPixelScalingFactors().Y.DotsPerInch;
}
