#include "KVF_FileNameInputGlyph.h"

#include "KVF_TextEditGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KV_Assert.h"
#include "KV_Exception.h"

namespace {
const char *const SourceFile = "KVF_FileNameInputGlyph.cpp";
} // namespace

KVF_FileNameInputGlyph::KVF_FileNameInputGlyph(const KV_FileName &fileName)
    : KVF_ClientWithPopupButtonControlGlyph(FocusCode_Client), FileName(fileName) {
    AddHelpTopic("KVF_FileNameControl_id", -1);
}

KVF_FileNameInputGlyph::~KVF_FileNameInputGlyph() {
    if (OwnsFilterOptionsInfo)
        delete FilterOptionsInfo;
}

KVF_TextEditGlyph *KVF_FileNameInputGlyph::GetTextEditGlyph() const {
    auto *edit = dynamic_cast<KVF_TextEditGlyph *>(const_cast<KVF_Glyph *>(GetClient()));
    KV_AssertText(edit, "TEG", SourceFile);
    return edit;
}

void KVF_FileNameInputGlyph::SetFilename(const KV_FileName &fileName) {
    Initialize();
    FileName = fileName;
    GetTextEditGlyph()->SetText(fileName.GetPathName());
}

// ---- Filters ----

KVF_FilterOptionsInfoStruct &KVF_FileNameInputGlyph::InsureFilterOptions() {
    if (!FilterOptionsInfo)
        FilterOptionsInfo = new KVF_FilterOptionsInfoStruct;
    return *FilterOptionsInfo;
}

void KVF_FileNameInputGlyph::AddFilter(const KV_String &name, const KV_String &extensions, void *userData,
                                       bool select) {
    InsureFilterOptions().AddFilter(name, extensions, userData, select);
}

void KVF_FileNameInputGlyph::AddFilter(const KV_String &name, KV_Iterator<KV_String> extensions,
                                       void *userData, bool select) {
    InsureFilterOptions().AddFilter(name, extensions, userData, select);
}

void KVF_FileNameInputGlyph::SetInitialFilter(void *userData) {
    InsureFilterOptions().SelectedFilter = userData;
}

void *KVF_FileNameInputGlyph::GetSelectedFilter() const {
    return FilterOptionsInfo ? FilterOptionsInfo->SelectedFilter : nullptr;
}

void KVF_FileNameInputGlyph::SetFilterOptionsInfo(const KVF_FilterOptionsInfoStruct &info) {
    InsureFilterOptions() = info;
}

void KVF_FileNameInputGlyph::SetFilterOptionsInfoByReference(KVF_FilterOptionsInfoStruct *info) {
    KV_AssertText(FilterOptionsInfo == nullptr, "FilterOptionsInfo == nullptr", SourceFile);
    if (FilterOptionsInfo)
        return;
    FilterOptionsInfo = info;
    OwnsFilterOptionsInfo = false;
}

KVF_FilterOptionsInfoStruct KVF_FileNameInputGlyph::GetFilterOptionsInfo() const {
    return FilterOptionsInfo ? *FilterOptionsInfo : KVF_FilterOptionsInfoStruct();
}

// ---- Glyph protocol ----

KVF_Glyph *KVF_FileNameInputGlyph::CreateClientGlyph() {
    auto *edit = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    edit->SetBorder(KVF_Canvas::Border_None);
    edit->SetHideBackgroundSelectedBorder(true);
    edit->SetFixedSize(DesiredWidth, 1,
                       NarrowsInNarrowPane ? KVF_TextEditGlyph::HorizontallyStretchableAndCompressible
                                           : KVF_TextEditGlyph::HorizontallyStretchable,
                       KVF_TextEditGlyph::VerticallyFixed);
    return edit;
}

void KVF_FileNameInputGlyph::InitializeSelf() {
    KVF_ClientWithPopupButtonControlGlyph::InitializeSelf();
    GetTextEditGlyph()->SetText(FileName.GetShortestPathName());
}

void KVF_FileNameInputGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    auto *typed = dynamic_cast<KVF_TextEditorTextChangeNotificationMessage *>(&message);
    if (!typed || typed->GetControl() != GetClient()) {
        KVF_ClientWithPopupButtonControlGlyph::HandleNotification(message, secondTry);
        return;
    }
    message.SetHandled();
    FileName = KV_FileName(GetTextEditGlyph()->GetText());
    // An emptied field stays empty: an extension alone would make it a name that passes validation.
    if (!DefaultExtension.IsEmpty() && !FileName.IsNull() && !FileName.HasExtension())
        FileName.SetExtension(DefaultExtension, KV_FileName::ReplaceExisting);
    DispatchControlChangeNotification();
}

void KVF_FileNameInputGlyph::ProcessPopupButtonPressed() {
    KVF_FileNameInput_SelectDialogBoxDisplayed_NotificationMessage displayed(this);
    Dispatch(displayed);

    KVF_FileNameQueryDialogBox dialog;
    dialog.SetFileName(FileName);
    switch (QueryMode) {
    case QueryMode_Open:
        dialog.SetQueryMode(KVF_FileNameQueryDialogBox::QueryMode_Open);
        break;
    case QueryMode_Save:
        dialog.SetQueryMode(KVF_FileNameQueryDialogBox::QueryMode_Save);
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        return;
    }
    dialog.SetTitle(DialogTitle);
    dialog.SetFileMustExist(FileMustExist);
    dialog.SetVerifyOnOverwrite(VerifyOnOverwrite);
    dialog.SetOptionsFolderName(OptionsFolderName);
    if (!DefaultExtension.IsEmpty())
        dialog.SetDefaultExtension(DefaultExtension);
    dialog.SetFilterOptionsInfo(InsureFilterOptions());
    try {
        dialog.Run();
    } catch (const KV_CancelCurrentOperationException &) {
        return;
    }
    SetFilename(dialog.GetFileName());
    *FilterOptionsInfo = dialog.GetFilterOptionsInfo();
}

void KVF_FileNameInputGlyph::ValidateSelf() {
    if (FileName.IsNull() && !AllowNullFilename)
        throw KVF_ValidationFailureException("Invalid file name", "Please type a valid file name.", this,
                                             nullptr);
}

void KVF_FileNameInputGlyph::DispatchControlChangeNotification() {
    KVF_FileNameInputChangeNotificationMessage message(this);
    Dispatch(message);
}

// ---- Notifications ----

KVF_FileNameInputChangeNotificationMessage::~KVF_FileNameInputChangeNotificationMessage() = default;

KVF_FileNameInputGlyph *KVF_FileNameInputChangeNotificationMessage::GetFilenameInputGlyph() const {
    auto *input = dynamic_cast<KVF_FileNameInputGlyph *>(GetControl());
    KV_AssertText(input, "FIG", SourceFile);
    return input;
}

KVF_FileNameInput_SelectDialogBoxDisplayed_NotificationMessage::
    ~KVF_FileNameInput_SelectDialogBoxDisplayed_NotificationMessage() = default;
