#include "KVPICxKVF_StyleEditorSupport.h"

#include "KVF_FileNameInputGlyph.h"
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
