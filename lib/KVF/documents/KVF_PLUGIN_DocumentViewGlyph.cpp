#include "KVF_PLUGIN_DocumentViewGlyph.h"

#include "KVFO_DocumentStream.h"
#include "KVFO_PrintDocument.h"
#include "KVF_DocumentWindowHooks.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_PLUGIN_DocumentInstance.h"
#include "KVF_PLUGIN_DocumentManager.h"
#include "KVF_PLUGIN_DocumentType.h"
#include "KVF_StandardCommands.h"
#include "KV_Assert.h"
#include "KV_FileUtils.h"

namespace {

constexpr const char *SourceFile = "lib/KVF/KVF_PLUGIN_DocumentViewGlyph";

} // namespace

KVF_PLUGIN_DocumentViewGlyph::KVF_PLUGIN_DocumentViewGlyph(KVF_PLUGIN_DocumentViewType *viewType)
    : ViewType(viewType) {}

KVF_PLUGIN_DocumentViewGlyph::~KVF_PLUGIN_DocumentViewGlyph() = default;

void KVF_PLUGIN_DocumentViewGlyph::InitializeSelf() {
    KV_AssertText(!IsInitialized(), "not IsInitialized()", SourceFile);
    KV_AssertText(DocumentInstance, "DocumentInstance", SourceFile);
    KVF_PLUGIN_WorkspaceItemGlyph::InitializeSelf();
    PerformUpdate();
}

KVF_PLUGIN_DocumentManagerGlyph *KVF_PLUGIN_DocumentViewGlyph::GetDocumentManager() const {
    KVF_PLUGIN_DocumentManagerGlyph *manager =
        DocumentInstance ? DocumentInstance->GetDocType()->GetDocumentManager() : nullptr;
    KV_AssertText(manager, "DocumentManager", SourceFile);
    return manager;
}

void KVF_PLUGIN_DocumentViewGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    if (DocumentInstance)
        DocumentInstance->HandleCommand(message, secondTry);
    if (message.IsHandled())
        return;
    // A close handled here may have destroyed this view: once the message is handled nothing of
    // the view is touched.
    KVF_PLUGIN_WorkspaceItemGlyph::HandleCommand(message, secondTry);
    if (message.IsHandled() || !secondTry || !DocumentInstance)
        return;
    if (dynamic_cast<KVF_PLUGIN_SaveCommandMessage *>(&message)) {
        message.SetHandled();
        GetDocumentManager()->HandleSaveRequest(DocumentInstance);
    } else if (dynamic_cast<KVF_PLUGIN_SaveAsCommandMessage *>(&message)) {
        message.SetHandled();
        GetDocumentManager()->HandleSaveAsRequest(DocumentInstance);
    } else if (auto *print = dynamic_cast<KVF_PrintCommandMessage *>(&message)) {
        message.SetHandled();
        HandlePrintRequest(print->GetDisplayPrintDialogBox(), DocumentSubset_Default);
    } else if (dynamic_cast<KVF_PrintPreviewCommandMessage *>(&message)) {
        message.SetHandled();
        HandlePrintPreviewRequest();
    }
}

void KVF_PLUGIN_DocumentViewGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    if (DocumentInstance)
        DocumentInstance->HandleUpdate(message, secondTry);
    if (message.IsHandled())
        return;
    KVF_PLUGIN_WorkspaceItemGlyph::HandleUpdate(message, secondTry);
    if (message.IsHandled() || !secondTry || !DocumentInstance)
        return;
    auto *update = dynamic_cast<KVF_StandardCommandUpdateMessage *>(&message);
    if (!update)
        return;
    if (dynamic_cast<KVF_PLUGIN_SaveCommandUpdateMessage *>(&message))
        update->Enabled = DocumentInstance->GetNeedsToBeSaved();
    else if (dynamic_cast<KVF_PLUGIN_SaveAsCommandUpdateMessage *>(&message))
        update->Enabled = true;
    else if (dynamic_cast<KVF_PrintCommandUpdateMessage *>(&message))
        update->Enabled = CanPrint();
    else if (dynamic_cast<KVF_PrintPreviewCommandUpdateMessage *>(&message))
        update->Enabled = CanPrintPreview();
    else
        return;
    message.SetHandled();
}

void KVF_PLUGIN_DocumentViewGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (DocumentInstance)
        DocumentInstance->HandleNotification(message, secondTry);
    if (!message.IsHandled())
        KVF_PLUGIN_WorkspaceItemGlyph::HandleNotification(message, secondTry);
}

void KVF_PLUGIN_DocumentViewGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    if (DocumentInstance)
        DocumentInstance->HandleGenericMessage(message, secondTry);
    if (!message.IsHandled())
        KVF_Glyph::HandleGenericMessage(message, secondTry);
}

void KVF_PLUGIN_DocumentViewGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (DocumentInstance)
        DocumentInstance->HandleKey(message, secondTry);
    if (!message.IsHandled())
        KVF_Glyph::HandleKey(message, secondTry);
}

void KVF_PLUGIN_DocumentViewGlyph::HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) {
    if (DocumentInstance)
        DocumentInstance->HandleKeyUp(message, secondTry);
    if (!message.IsHandled())
        KVF_Glyph::HandleKeyUp(message, secondTry);
}

bool KVF_PLUGIN_DocumentViewGlyph::CanBeClosed() {
    if (KVF_PLUGIN_DocumentManagerGlyph *manager = GetDocumentManager())
        manager->HandleCloseViewRequest(this);
    // This view may be gone now.
    return false;
}

KV_String KVF_PLUGIN_DocumentViewGlyph::GetLabel() const {
    return GetDocumentName();
}

KV_String KVF_PLUGIN_DocumentViewGlyph::GetDocumentName() const {
    return DocumentInstance ? DocumentInstance->GetDisplayName() : KV_String();
}

void KVF_PLUGIN_DocumentViewGlyph::Update() {
    QueueVisualStateUpdate();
}

bool KVF_PLUGIN_DocumentViewGlyph::CanWriteDocument() const {
    return DocumentInstance && DocumentInstance->CanWriteDocument();
}

void KVF_PLUGIN_DocumentViewGlyph::WriteDocument(KVFO_DocumentStream &stream) const {
    if (DocumentInstance)
        DocumentInstance->WriteDocument(stream);
}

void KVF_PLUGIN_DocumentViewGlyph::HandlePrintRequest(bool displayDialog, DocumentSubsetType subset) const {
    KV_AssertText(CanPrint(), "CanPrint ()", SourceFile);
    if (!CanPrint())
        return;
    KVFO_PrintDocumentOptions options;
    options.DisplayPrintDialogBox = displayDialog;
    if (DocumentInstance && !DocumentInstance->GetFileName().GetPathName().IsEmpty())
        options.DocumentFolder = DocumentInstance->GetFileName().GetAbsolutePath();
    switch (subset) {
    case DocumentSubset_Default:
        break;
    case DocumentSubset_1:
        options.DocumentSubset = KVFO_PrintDocumentOptions::DocumentSubset_AllPages;
        break;
    case DocumentSubset_2:
        options.DocumentSubset = KVFO_PrintDocumentOptions::DocumentSubset_Selection;
        break;
    case DocumentSubset_3:
        options.DocumentSubset = KVFO_PrintDocumentOptions::DocumentSubset_PageRange;
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        return;
    }
    const KV_FileName written = KVFO_PrintDocument(GenerateDocument(), options);
    if (!written.GetPathName().IsEmpty() && KV_FileUtils::FileExists(written))
        KVF_DisplayMessage("The document was printed to the file \"" + written.GetAbsolutePathName() + "\".",
                           "Printed to File", KVF_SimpleMessageDialogBox::PredefinedBitmap_Information);
}

void KVF_PLUGIN_DocumentViewGlyph::HandlePrintPreviewRequest() const {
    KV_AssertText(CanPrintPreview(), "CanPrintPreview ()", SourceFile);
    const KVF_DocumentWindowHooks &hooks = KVF_GetDocumentWindowHooks();
    if (CanPrintPreview() && hooks.PrintPreviewDocument)
        hooks.PrintPreviewDocument(GenerateDocument(), 0);
}

void KVF_PLUGIN_DocumentViewGlyph::SetDocumentInstance(KVF_PLUGIN_DocumentInstance *instance) {
    KV_AssertText((instance == nullptr) != (DocumentInstance == nullptr),
                  "(aDocumentInstance == 0) != (DocumentInstance == 0)", SourceFile);
    if ((instance == nullptr) != (DocumentInstance == nullptr))
        DocumentInstance = instance;
}

void KVF_PLUGIN_DocumentViewGlyph::PerformUpdate() {
    if (!DocumentInstance)
        return;
    ShownChecksum = DocumentInstance->GetChecksum();
    UpdateBorderTitle();
    UpdateBorderBitmap();
    Update();
}

void KVF_PLUGIN_DocumentViewGlyph::PerformUpdateIfNecessary() {
    if (DocumentInstance && !(DocumentInstance->GetChecksum() == ShownChecksum))
        PerformUpdate();
}

void KVF_PLUGIN_DocumentViewGlyph::BindToNewFile(const KV_FileName &name) {
    if (KVF_PLUGIN_DocumentManagerGlyph *manager = GetDocumentManager())
        manager->BindViewToNewDocument(this, name, 0);
}

KVFO_Document KVF_PLUGIN_DocumentViewGlyph::GenerateDocument() const {
    KV_AssertText(CanWriteDocument(), "CanWriteDocument ()", SourceFile);
    KVFO_DocumentStream stream;
    WriteDocument(stream);
    KVFO_Document document = stream.GetDocument();
    if (document.GetName().IsEmpty() && DocumentInstance)
        document.SetName(DocumentInstance->GetDisplayName());
    return document;
}
