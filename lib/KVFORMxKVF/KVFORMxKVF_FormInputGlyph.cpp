/*
 * Holds one form, shows a sample of it and lets three buttons edit, save or load it. The editor
 * and the file load both hand their result to SetValue, which updates the stored form and the
 * sample together. Both file dialogs are set up and run by AskForFile, which passes the chosen
 * name to its callers through the configuration.
 */
#include "KVFORMxKVF_FormInputGlyph.h"

#include "KVFORM_FormFile.h"
#include "KVFORMxKVF_FormEditGlyph.h"
#include "KVFORMxKVF_FormSampleDisplayGlyph.h"
#include "KVF_FileNameQueryDialogBox.h"
#include "KVF_GlueGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KV_Exception.h"

#include <memory>

namespace {

// Where both file dialogs remember their settings.
const char *const FileDialogOptionsFolder = "KVFORMxKVF_FormInputGlyph";

// The file the user chose, or false when the user cancelled.
bool AskForFile(KVF_FileNameQueryDialogBox &dialog, KVFORMxKVF_FormEditConfiguration &configuration) {
    dialog.SetFileName(configuration.DefaultFileName);
    dialog.AddFilter(configuration.FileTypeName, configuration.FileExtension, nullptr, false);
    dialog.SetDefaultExtension(configuration.FileExtension);
    dialog.SetOptionsFolderName(FileDialogOptionsFolder);
    try {
        dialog.Run();
    } catch (const KV_CancelCurrentOperationException &) {
        return false;
    }
    // Reached only when Run returned normally, so a cancelled dialog leaves the proposed name as
    // it was. The callers take the chosen file from this field and not from the dialog.
    configuration.DefaultFileName = dialog.GetFileName();
    return true;
}

} // namespace

// The initial form is not passed to the sample, whose document stays empty until the first
// SetValue.
KVFORMxKVF_FormInputGlyph::KVFORMxKVF_FormInputGlyph(KVFORMxKVF_FormEditConfiguration &configuration)
    : KVF_ColumnGlyph(ColumnJustify_Left), Form(KV_String("X")),
      SampleDisplay(new KVFORMxKVF_FormSampleDisplayGlyph(configuration)), Configuration(configuration) {
    SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
    AddToBottom(SampleDisplay);
    auto *buttons = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Bottom);
    const KV_String &item = configuration.ItemName;
    // The ampersand makes the next letter the button's keyboard mnemonic; E, S and L differ, so
    // the three do not collide.
    buttons->AddToEnd(new KVF_CallbackTextButtonGlyph(
        "&Edit " + item, KV_Functor<void>(this, &KVFORMxKVF_FormInputGlyph::ProcessEditRequest)));
    buttons->AddToEnd(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space32));
    buttons->AddToEnd(new KVF_CallbackTextButtonGlyph(
        "&Save " + item + " to File",
        KV_Functor<void>(this, &KVFORMxKVF_FormInputGlyph::ProcessSaveToFileRequest)));
    buttons->AddToEnd(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space16));
    buttons->AddToEnd(new KVF_CallbackTextButtonGlyph(
        "&Load " + item + " from File",
        KV_Functor<void>(this, &KVFORMxKVF_FormInputGlyph::ProcessLoadFromFileRequest)));
    AddToBottom(buttons);
}

KVFORMxKVF_FormInputGlyph::~KVFORMxKVF_FormInputGlyph() = default;

void KVFORMxKVF_FormInputGlyph::SetValue(const KVFORM_Form &form) {
    Form = form;
    SampleDisplay->SetForm(Form);
}

void KVFORMxKVF_FormInputGlyph::ProcessEditRequest() {
    auto *editor = new KVFORMxKVF_FormEditGlyph(Configuration);
    editor->SetValue(Form);
    // The dialog owns the editor once it is added; both go when the dialog goes, also while the
    // user's cancel passes.
    const auto dialog = std::make_unique<KVF_SimpleDialogBox>(
        "Edit " + Configuration.EditTitleName, KVF_StandardDialogBox::ButtonsBelowRight, false);
    dialog->AddHelpTopic("KVFORM_EditingForms_id", 0);
    dialog->SetUserConfigurationFolder(
        KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder("FormEditDialogBox"));
    dialog->AddToClientArea(editor, KV_String());
    dialog->Run();
    // The editor is still alive here, because the dialog that owns it is destroyed when the
    // function ends. A cancel leaves Run as an exception and skips this line, so the edits are
    // dropped with the editor.
    SetValue(editor->GetValue());
}

void KVFORMxKVF_FormInputGlyph::ProcessSaveToFileRequest() {
    KVF_FileNameQueryDialogBox dialog;
    dialog.SetQueryMode(KVF_FileNameQueryDialogBox::QueryMode_Save);
    dialog.SetTitle("Select file to save " + Configuration.ItemNameLowercase + " to");
    dialog.SetInhibitAllFilesFilter(true);
    if (AskForFile(dialog, Configuration))
        KVFORM_WriteForm(Configuration.DefaultFileName, Form);
}

void KVFORMxKVF_FormInputGlyph::ProcessLoadFromFileRequest() {
    KVF_FileNameQueryDialogBox dialog;
    dialog.SetQueryMode(KVF_FileNameQueryDialogBox::QueryMode_Open);
    dialog.SetTitle("Select file to read " + Configuration.ItemNameLowercase + " from");
    // The file is read completely before SetValue is entered, so an error while reading reaches
    // neither the stored form nor the sample.
    if (AskForFile(dialog, Configuration))
        SetValue(KVFORM_ReadForm(Configuration.DefaultFileName));
}
