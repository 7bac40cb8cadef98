#pragma once
// KVF_PLUGIN_DocumentViewGlyph is a workspace item that shows one document: the route by which
// commands, updates, notifications and keys reach the document before the view handles them, the
// answer to Save, Save As, Print and Print Preview for its document, and the one place a view is
// refreshed from the document's content. Views are made by their view type, bound to a document
// by the document manager and owned by the workspace; concrete views build their own client.

#include "KVFO_Document.h"
#include "KVF_PLUGIN_Workspace.h"
#include "KV_FileName.h"
#include "KV_UID.h"

#include <cstdint>

class KVFO_DocumentStream;
class KVF_PLUGIN_DocumentInstance;
class KVF_PLUGIN_DocumentManagerGlyph;
class KVF_PLUGIN_DocumentViewType;

class KVF_PLUGIN_DocumentViewGlyph : public KVF_PLUGIN_WorkspaceItemGlyph {
public:
    // Which pages a print takes: the print options' default, or their subsets 1 to 3.
    enum DocumentSubsetType : int32_t {
        DocumentSubset_Default = 0,
        DocumentSubset_1 = 1,
        DocumentSubset_2 = 2,
        DocumentSubset_3 = 3,
    };

    explicit KVF_PLUGIN_DocumentViewGlyph(KVF_PLUGIN_DocumentViewType *viewType);
    ~KVF_PLUGIN_DocumentViewGlyph() override;

    // Builds the item and shows the document once; the document must be bound first.
    void InitializeSelf() override;
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) override;
    // Every concrete view builds its own client.
    KVF_Glyph *Init_CreateClient() override { return nullptr; }
    // Hands the close to the document manager, which may destroy this view (or its whole
    // document) before it returns; always false, so that the workspace does nothing more.
    bool CanBeClosed() override;
    // The document's display name.
    KV_String GetLabel() const override;

    virtual KV_String GetDocumentName() const;
    // Rebuilds the view's content from the document; the base only redraws.
    virtual void Update();
    virtual bool CanWriteDocument() const;
    virtual void WriteDocument(KVFO_DocumentStream &stream) const;
    virtual bool CanPrint() const { return CanWriteDocument(); }
    virtual bool CanPrintPreview() const { return CanWriteDocument(); }
    virtual void HandlePrintRequest(bool displayDialog, DocumentSubsetType subset) const;
    virtual void HandlePrintPreviewRequest() const;

    KVF_PLUGIN_DocumentInstance *GetDocumentInstance() const { return DocumentInstance; }
    KVF_PLUGIN_DocumentViewType *GetViewType() const { return ViewType; }
    // Binds the view to a document, or unbinds it: never from one document straight to another.
    void SetDocumentInstance(KVF_PLUGIN_DocumentInstance *instance);
    void PerformUpdate();
    // Refreshes only when the document's checksum differs from the one last shown.
    void PerformUpdateIfNecessary();
    // Shows another file's document in this view (the old document closes when this was its
    // only view).
    void BindToNewFile(const KV_FileName &name);
    // The document as a formatted document, named after the document unless it names itself.
    KVFO_Document GenerateDocument() const;

private:
    KVF_PLUGIN_DocumentManagerGlyph *GetDocumentManager() const;

    KVF_PLUGIN_DocumentInstance *DocumentInstance = nullptr;
    KVF_PLUGIN_DocumentViewType *ViewType;
    KV_UID ShownChecksum;
};
