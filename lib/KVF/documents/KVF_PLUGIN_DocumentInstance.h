#pragma once
// KVF_PLUGIN_DocumentInstance is one open document of a document type: the content a subclass
// holds, bound to a file name (its identity within the document manager), with a modified flag
// and the views that show it. Instance and views stay in step through a content checksum: every
// change, announced with NoteStateChange or only visible in the checksum, makes each view refresh
// itself once, later, from the idle loop, the view with the focus first. Messages reach the
// document through its views, before the views handle them themselves.

#include "KV_FileName.h"
#include "KV_Iterator.h"
#include "KV_UID.h"

#include <cstdint>
#include <vector>

class KVF_CommandMessage;
class KVF_DownKeyMessage;
class KVF_GenericMessage;
class KVF_NotificationMessage;
class KVF_UpKeyMessage;
class KVF_UpdateMessage;
class KVFO_DocumentStream;
class KVF_PLUGIN_DocumentType;
class KVF_PLUGIN_DocumentViewGlyph;
class KVF_PLUGIN_DocumentWriteFilter;

// What a new document starts from, asked of the user by its type before a New command; the
// caller of the New request owns it and deletes it afterwards.
class KVF_PLUGIN_DocumentInstanceInitializationToken {
public:
    KVF_PLUGIN_DocumentInstanceInitializationToken() = default;
    KVF_PLUGIN_DocumentInstanceInitializationToken(const KVF_PLUGIN_DocumentInstanceInitializationToken &) =
        delete;
    KVF_PLUGIN_DocumentInstanceInitializationToken &
    operator=(const KVF_PLUGIN_DocumentInstanceInitializationToken &) = delete;
    virtual ~KVF_PLUGIN_DocumentInstanceInitializationToken() = default;
};

class KVF_PLUGIN_DocumentInstance {
public:
    // Why a document gets a name: subclasses attach fresh content (New), the file's content
    // (Load) or keep what they hold (Rename).
    enum FileNameChangeReasonType : int32_t {
        FileNameChangeReason_New = 0,
        FileNameChangeReason_Load = 1,
        FileNameChangeReason_Rename = 2,
    };

    explicit KVF_PLUGIN_DocumentInstance(KVF_PLUGIN_DocumentType *documentType);
    KVF_PLUGIN_DocumentInstance(const KVF_PLUGIN_DocumentInstance &) = delete;
    KVF_PLUGIN_DocumentInstance &operator=(const KVF_PLUGIN_DocumentInstance &) = delete;
    // Removes every action queued for the document, its checksum check included.
    virtual ~KVF_PLUGIN_DocumentInstance();

    // Called once, right after the type made the document.
    virtual void Initialize() {}
    // A digest of the content: any change that should be shown changes it.
    virtual KV_UID GetChecksum() const { return KV_UID(); }
    // Whether the document can be rendered as a formatted document, for printing.
    virtual bool CanWriteDocument() const { return false; }
    virtual void WriteDocument(KVFO_DocumentStream &stream) const;
    // The data a new document starts from; the token is only borrowed.
    virtual void AcceptInitToken(KVF_PLUGIN_DocumentInstanceInitializationToken *) {}
    // The format Save As preselects; null for the type's default.
    virtual KVF_PLUGIN_DocumentWriteFilter *GetDefaultWriteFilter() { return nullptr; }
    // The folder Save As opens in while the document has no name of the user's yet; empty for the
    // dialog's own choice (the folder last used).
    virtual KV_String GetFolderForFirstSave() const { return KV_String(); }
    virtual void ResetViewsUpdateQueued() { ViewsUpdateQueued = false; }
    virtual void HandleCommand(KVF_CommandMessage &, bool) {}
    virtual void HandleUpdate(KVF_UpdateMessage &, bool) {}
    virtual void HandleNotification(KVF_NotificationMessage &, bool) {}
    virtual void HandleGenericMessage(KVF_GenericMessage &, bool) {}
    virtual void HandleKey(KVF_DownKeyMessage &, bool) {}
    virtual void HandleKeyUp(KVF_UpKeyMessage &, bool) {}
    // Stores the name, retitles the views and refreshes them later.
    virtual void SetFileName(const KV_FileName &name, FileNameChangeReasonType reason);
    // The last call before the manager deletes the document.
    virtual void PrepareForDeletion() const {}
    // File > Open names this document's file while the document is open. A document whose unsaved
    // changes its file lacks may ask the user which to show; a cancel throws
    // KV_CancelCurrentOperationException. By default the open document is shown as it is.
    virtual void PrepareToBeOpenedAgain() {}

    KVF_PLUGIN_DocumentType *GetDocType() const { return DocType; }
    KV_FileName GetFileName() const { return FileName; }
    // The name and extension without folder, in double quotes when it holds a blank.
    KV_String GetDisplayName() const;
    bool GetNeedsToBeSaved() const { return NeedsToBeSaved; }
    void SetNeedsToBeSaved(bool needsToBeSaved) { NeedsToBeSaved = needsToBeSaved; }

    // Marks the document modified and refreshes the views at the next idle moments.
    void NoteStateChange();
    // Queues one refresh of every view, the focused view first; a pending refresh covers it.
    void QueueViewsUpdate();
    // Refreshes the views later when the checksum moved since the last check; the modified flag
    // stays as it is.
    void UpdateIfChecksumChanged();

    // Views are kept newest first; the workspace owns them.
    void AddView(KVF_PLUGIN_DocumentViewGlyph *view);
    void RemoveView(KVF_PLUGIN_DocumentViewGlyph *view);
    int32_t CountNumberOfViews() const { return static_cast<int32_t>(Views.size()); }
    KV_Iterator<KVF_PLUGIN_DocumentViewGlyph *> GetViewIterator() const;
    // A copy of the view list, newest first, for walks that may close views.
    std::vector<KVF_PLUGIN_DocumentViewGlyph *> GetViews() const { return Views; }
    // Gives the newest view the workspace's focus.
    void MakeFocusInstance();

private:
    KV_FileName FileName;
    bool NeedsToBeSaved = false;
    bool ViewsUpdateQueued = false;
    KV_UID LastChecksum;
    KVF_PLUGIN_DocumentType *DocType;
    std::vector<KVF_PLUGIN_DocumentViewGlyph *> Views;
};
