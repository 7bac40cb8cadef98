// The document manager's saving and closing: Save, Save As and Save All write documents through
// their type's write filters; closing a view, a document or all documents asks before unsaved
// changes are lost. Closing destroys views from inside their own close handling, so nothing here
// touches a view or document after the call that destroyed it.

#include "KVF_FileNameQueryDialogBox.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_PLUGIN_DocumentInstance.h"
#include "KVF_PLUGIN_DocumentManager.h"
#include "KVF_PLUGIN_DocumentType.h"
#include "KVF_PLUGIN_DocumentViewGlyph.h"
#include "KVF_PLUGIN_WorkspacePlugin.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_StringSubroutines.h"

#include <vector>

namespace {

constexpr const char *SourceFile = "lib/KVF/KVF_PLUGIN_DocumentManagerSave";

// Shared with the Open dialog, so both start in the folder last used.
constexpr const char *OptionsFolderName = "KVF_PLUGIN_DocumentManagerGlyph";

using Manager = KVF_PLUGIN_DocumentManagerGlyph;
using Instance = KVF_PLUGIN_DocumentInstance;

} // namespace

void Manager::HandleSaveRequest(Instance *instance) {
    KV_AssertText(ContainsDocumentInstance(instance), "ContainsDocumentInstance (aDocumentInstance)",
                  SourceFile);
    if (IsDefaultFileName(instance->GetFileName()))
        HandleSaveAsRequest(instance);
    else
        WriteDocumentToFile(instance, instance->GetFileName(),
                            instance->GetDocType()->GetDefaultWriteFilter());
}

void Manager::WriteDocumentToFile(Instance *instance, const KV_FileName &name,
                                  KVF_PLUGIN_DocumentWriteFilter *filter) {
    filter->WriteToFile(name, instance);
    instance->SetNeedsToBeSaved(false);
}

void Manager::HandleSaveAsRequest(Instance *instance) {
    KV_AssertText(ContainsDocumentInstance(instance), "ContainsDocumentInstance (aDocumentInstance)",
                  SourceFile);
    KVF_PLUGIN_DocumentType *type = instance->GetDocType();

    KVF_FileNameQueryDialogBox dialog;
    dialog.SetQueryMode(KVF_FileNameQueryDialogBox::QueryMode_Save);
    dialog.SetInhibitAllFilesFilter(true);
    dialog.SetOptionsFolderName(OptionsFolderName);
    // A document not saved yet is named in the current folder, which is no place the user chose:
    // the dialog opens where the document says its files belong, with the bare name.
    const KV_String firstSaveFolder =
        IsDefaultFileName(instance->GetFileName()) ? instance->GetFolderForFirstSave() : KV_String();
    if (firstSaveFolder.IsEmpty()) {
        dialog.SetFileName(instance->GetFileName());
    } else {
        dialog.SetInitialDirectory(firstSaveFolder);
        dialog.SetFileName(KV_FileName(instance->GetFileName().GetFileName()));
    }
    for (auto filter = type->GetDocumentWriteFilterIterator(); filter.IsValid(); filter.Increment())
        for (auto info = filter.Value()->GetInformation(); info.IsValid(); info.Increment())
            dialog.AddFilter(info.Value().ShortDescription, info.Value().Extension, filter.Value(), false);
    KVF_PLUGIN_DocumentWriteFilter *preselected = instance->GetDefaultWriteFilter();
    dialog.SetInitialFilter(preselected ? preselected : type->GetDefaultWriteFilter());
    dialog.SetTitle(KV_StringSubs::Capitalize(KV_Format("Save {$1} as", type->GetName()),
                                              KV_StringSubs::Capitalization_Title));
    try {
        dialog.Run();
    } catch (const KV_CancelCurrentOperationException &) {
        return;
    }

    const KV_FileName oldName = instance->GetFileName();
    KVF_PLUGIN_DocumentWriteFilter *oldFilter = type->GetDefaultWriteFilter();
    if (auto *chosen = static_cast<KVF_PLUGIN_DocumentWriteFilter *>(dialog.GetSelectedFilter()))
        type->SetDefaultWriteFilter(chosen);

    KV_FileName name = dialog.GetFileName();
    if (!name.HasExtension())
        name.SetExtension(type->GetDefaultWriteFilter()->GetDefaultExtension());
    for (auto other = GetDocumentInstanceIterator(); other.IsValid(); other.Increment())
        if (other.Value() != instance && other.Value()->GetFileName() == name)
            throw KV_Exception(
                "Cannot perform \"Save As\" operation",
                KV_Format("Another open document already has the name of \"{$1}\".", name.GetFileName()));

    instance->SetFileName(KV_FileName(name.GetAbsolutePathName()), Instance::FileNameChangeReason_Rename);
    try {
        WriteDocumentToFile(instance, instance->GetFileName(), type->GetDefaultWriteFilter());
    } catch (...) {
        // Nothing was written under the new name: the next Save must not go there silently.
        instance->SetFileName(oldName, Instance::FileNameChangeReason_Rename);
        type->SetDefaultWriteFilter(oldFilter);
        throw;
    }
}

void Manager::HandleSaveAllRequest(bool ask) {
    const std::vector<Instance *> instances = [this] {
        std::vector<Instance *> list;
        for (auto it = GetDocumentInstanceIterator(); it.IsValid(); it.Increment())
            list.push_back(it.Value());
        return list;
    }();
    for (Instance *instance : instances) {
        if (!ContainsDocumentInstance(instance) || !instance->GetNeedsToBeSaved())
            continue;
        if (ask && !QueryUserForSave(instance))
            continue;
        HandleSaveRequest(instance);
    }
}

bool Manager::QueryUserForSave(Instance *instance) {
    const KV_String typeName = instance->GetDocType()->GetName();
    KVF_YesOrNoDialogBox box(
        KV_Format("The {$1} {$2} has been changed, but the changes have not been saved.  Do you "
                  "want to save the changes before closing this {$1}?",
                  typeName, instance->GetFileName().GetFileName()),
        "Save?", KVF_YesOrNoDialogBox::SelectedButton_Yes, true, "&Yes", "&No", "&Cancel");
    box.SetBitmap(KVF_SimpleMessageDialogBox::PredefinedBitmap_Warning);
    box.Run();
    if (box.AnswerWasYes())
        return true;
    if (box.AnswerWasNo())
        return false;
    throw KV_CancelCurrentOperationException();
}

void Manager::PrepareDocumentForDeletion(Instance *instance) {
    if (instance->GetNeedsToBeSaved() && QueryUserForSave(instance)) {
        HandleSaveRequest(instance);
        // The user asked to keep the changes: a Save As cancelled on the way keeps the document open.
        if (instance->GetNeedsToBeSaved())
            throw KV_CancelCurrentOperationException();
    }
    instance->PrepareForDeletion();
}

void Manager::DeleteDocument(Instance *instance) {
    KV_AssertText(ContainsDocumentInstance(instance), "ContainsDocumentInstance (aDocumentInstance)",
                  SourceFile);
    for (KVF_PLUGIN_DocumentViewGlyph *view : instance->GetViews())
        DeleteView(view);
    RemoveDocumentInstance(instance);
}

void Manager::DeleteView(KVF_PLUGIN_DocumentViewGlyph *view) {
    if (Instance *instance = view->GetDocumentInstance())
        instance->RemoveView(view);
    KVF_PLUGIN_WorkspaceGlyph *workspace = KVF_PLUGIN_GetWorkspace();
    KV_AssertText(workspace, "Workspace", SourceFile);
    if (workspace)
        workspace->DeleteUnconditionally(view);
}

void Manager::HandleCloseViewRequest(KVF_PLUGIN_DocumentViewGlyph *view) {
    Instance *instance = view->GetDocumentInstance();
    KV_AssertText(instance && ContainsDocumentInstance(instance),
                  "ContainsDocumentInstance (aDocumentInstance)", SourceFile);
    if (!instance)
        return;
    // The document stays open in its other views, so nothing needs asking.
    if (instance->CountNumberOfViews() == 1)
        HandleCloseDocumentRequest(instance);
    else
        DeleteView(view);
}

void Manager::HandleCloseDocumentRequest(Instance *instance) {
    PrepareDocumentForDeletion(instance);
    DeleteDocument(instance);
}

void Manager::HandleCloseAllDocumentsRequest() {
    std::vector<Instance *> instances;
    for (auto it = GetDocumentInstanceIterator(); it.IsValid(); it.Increment())
        instances.push_back(it.Value());
    for (Instance *instance : instances)
        if (ContainsDocumentInstance(instance))
            HandleCloseDocumentRequest(instance);
}
