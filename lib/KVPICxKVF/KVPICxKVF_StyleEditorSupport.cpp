#include "KVPICxKVF_StyleEditorSupport.h"

#include "KVF_ClipboardTransfer.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_Glyph.h"
#include "KVF_Metrics.h"
#include "KVIMGIO_ImageFile.h"
#include "KV_ApplicationConfigurationRegistry.h"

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

bool KVPICxKVF_HandleStyleInputKey(KVF_DownKeyMessage &message, const std::function<void()> &copy,
                                   const std::function<void()> &paste,
                                   const std::function<void()> &openDialog) {
    if (KVF_HandleClipboardKey(message, copy, paste))
        return true;
    if (message.Key == ' ' && message.Modifiers(KVF_Shift_Any, KVF_Control_Up, KVF_Alt_Any)) {
        message.SetHandled();
        openDialog();
        return true;
    }
    return false;
}
