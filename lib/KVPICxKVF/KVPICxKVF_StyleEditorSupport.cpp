/*
 * Supplies the pieces that the brush and symbol editors would otherwise each build for themselves.
 * The two select functions take an index into a table and send a value the table lacks to one
 * extra entry placed behind the known ones; that entry is recognised by its label, so repeated
 * calls add no second one. The key handler only recognises keys and leaves the actions to the
 * caller's callbacks.
 */
#include "KVPICxKVF_StyleEditorSupport.h"

#include "KVF_ClipboardTransfer.h"
#include "KVF_DropdownSelectableClientContainerGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_Glyph.h"
#include "KVF_Metrics.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVIMGIO_ImageFile.h"
#include "KV_ApplicationConfigurationRegistry.h"

KV_String KVPICxKVF_GetUpgradeMessage() {
    return KV_String(" - Upgrade to latest version of ") + KV_GetApplicationMetrics()->GetAppName();
}

void KVPICxKVF_SelectOrAddUnknown(KVF_ParameterizedStringListDropdownGlyph<KV_String> *list, int32_t index,
                                  int32_t tableSize, const char *unknownLabel) {
    if (index >= 0) {
        list->SetValueByIndex(index);
        return;
    }
    const KV_String label = KV_String(unknownLabel) + KVPICxKVF_GetUpgradeMessage();
    // The list must already hold exactly the table's entries, because the new one has to land at
    // index tableSize: with 12 known entries at 0 to 11, the unknown one becomes 12.
    if (!list->IsMember(label))
        list->AddElement(label);
    list->SetValueByIndex(tableSize);
}

void KVPICxKVF_SelectPageOrAddUnknown(KVF_DropdownSelectableClientContainerGlyph *container, int32_t category,
                                      int32_t numKnownPages, int32_t unknownPage, const char *unknownLabel) {
    if (category >= 0 && category < numKnownPages) {
        container->SetSelectionByIndex(category);
        return;
    }
    const KV_String label = KV_String(unknownLabel) + KVPICxKVF_GetUpgradeMessage();
    // Here unknownPage must equal the index the added page receives, so the known pages have to be
    // in the container first.
    if (!container->ContainsClientWithLabel(label))
        container->AddClient(label, nullptr);
    container->SetSelectionByIndex(unknownPage);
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
    // Space with Control held falls through to false, which lets the caller pass the key on.
    if (message.Key == ' ' && message.Modifiers(KVF_Shift_Any, KVF_Control_Up, KVF_Alt_Any)) {
        message.SetHandled();
        openDialog();
        return true;
    }
    return false;
}
