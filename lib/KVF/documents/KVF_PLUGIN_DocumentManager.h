#pragma once
// The document manager gives a framework program documents in the usual sense: files of several
// kinds, each open once, shown in views inside the workspace, created with New, opened with Open
// or from the command line, saved with Save and Save As and closed with Close. It is a glyph
// spliced into the main window around the workspace, so it sees the File commands on their way
// to the focused view; it owns every registered document type and every open document, and it
// carries out what the views ask of it (save, save as, close, rebind).

#include "KVF_NullContainerGlyph.h"
#include "KVF_StandardCommands.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_Iterator.h"
#include "KV_String.h"
#include "KV_UniquePtr.h"

#include <cstdint>
#include <vector>

class KVF_MenuElement;
class KVF_ToolbarGlyph;
class KVF_PLUGIN_DocumentInstance;
class KVF_PLUGIN_DocumentInstanceInitializationToken;
class KVF_PLUGIN_DocumentReadFilter;
class KVF_PLUGIN_DocumentReadRedirectionFilter;
class KVF_PLUGIN_DocumentType;
class KVF_PLUGIN_DocumentViewGlyph;
class KVF_PLUGIN_DocumentViewType;
class KVF_PLUGIN_DocumentWriteFilter;

// New for one document type, shown in a view of the given type (null: the type's default).
class KVF_PLUGIN_NewCommandMessage : public KVF_StandardCommandMessage {
public:
    KVF_PLUGIN_NewCommandMessage(KVF_PLUGIN_DocumentType *documentType,
                                 KVF_PLUGIN_DocumentViewType *viewType);
    KVF_PLUGIN_DocumentType *GetDocumentType() const { return DocumentType; }
    KVF_PLUGIN_DocumentViewType *GetViewType() const { return ViewType; }

private:
    KVF_PLUGIN_DocumentType *DocumentType;
    KVF_PLUGIN_DocumentViewType *ViewType;
};

class KVF_PLUGIN_NewCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {
public:
    KVF_PLUGIN_NewCommandUpdateMessage(KVF_PLUGIN_DocumentType *documentType,
                                       KVF_PLUGIN_DocumentViewType *viewType);
    KVF_PLUGIN_DocumentType *GetDocumentType() const { return DocumentType; }
    KVF_PLUGIN_DocumentViewType *GetViewType() const { return ViewType; }

private:
    KVF_PLUGIN_DocumentType *DocumentType;
    KVF_PLUGIN_DocumentViewType *ViewType;
};

class KVF_PLUGIN_OpenCommandMessage : public KVF_StandardCommandMessage {};
class KVF_PLUGIN_OpenCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class KVF_PLUGIN_SaveCommandMessage : public KVF_StandardCommandMessage {};
class KVF_PLUGIN_SaveCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class KVF_PLUGIN_SaveAsCommandMessage : public KVF_StandardCommandMessage {};
class KVF_PLUGIN_SaveAsCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
// Save All exists for programs that want it; the framework neither issues nor handles it.
class KVF_PLUGIN_SaveAllCommandMessage : public KVF_StandardCommandMessage {};
class KVF_PLUGIN_SaveAllCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};

class KVF_PLUGIN_DocumentManagerGlyph : public KVF_NullContainerGlyph {
public:
    // What a caller of GetDocumentView requires; any combination.
    enum DocumentAccessType : uint32_t {
        DocumentAccess_MustBeLoaded = 1,
        DocumentAccess_MustNotBeLoaded = 2,
        DocumentAccess_FileMustExist = 4,
        DocumentAccess_FileMustNotExist = 8,
        DocumentAccess_ViewMustExist = 16,
        DocumentAccess_AlwaysNewView = 32,
    };

    // One entry of the Open dialog's filter list: null reader for the combined entries.
    struct ReadFilterInfo {
        KV_String ShortDescription;
        KVF_PLUGIN_DocumentReadFilter *ReadFilter = nullptr;
    };

    // At most one manager lives at a time.
    KVF_PLUGIN_DocumentManagerGlyph();
    // Destroys the open documents, then the types.
    ~KVF_PLUGIN_DocumentManagerGlyph() override;

    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;

    // The first registered type.
    virtual KVF_PLUGIN_DocumentType *GetDefaultDocumentType();
    // Closes every document with its save question, in registration order; a cancel stops it.
    virtual void HandleCloseAllDocumentsRequest();
    virtual void InitializeAppIntercomponentLinks();
    virtual void Init_InitializeDocumentTypes();
    virtual void Init_InitializeMainMenuLinks();
    virtual void Init_AddFile_NewMenuSection(KVF_MenuElement *section);
    virtual void Init_AddFile_OpenMenuSection(KVF_MenuElement *section);
    virtual void Init_AddFile_CloseMenuSection(KVF_MenuElement *section);
    virtual void Init_AddFile_SaveMenuSection(KVF_MenuElement *section);
    // "Unnamed" with the extension, numbered when that name is taken.
    virtual KV_FileName CreateDefaultFileName(const KV_String &extension) const;
    // Whether the name's base is the default name, possibly quoted and followed by digits.
    virtual bool IsDefaultFileName(const KV_FileName &name) const;
    // Asks whether to save the document's changes: true for Yes, false for No; Cancel throws the
    // user's cancel.
    virtual bool QueryUserForSave(KVF_PLUGIN_DocumentInstance *instance);
    virtual void LoadDocumentsSpecifiedOnCommandLine();
    virtual void LoadCommandLineDocument(const KV_FileName &name);

    // Registration, before the types are initialized.
    void AddDocumentType(KV_UniquePtr<KVF_PLUGIN_DocumentType> documentType);
    KV_Iterator<KVF_PLUGIN_DocumentType *> GetDocumentTypeIterator() const;
    KV_Iterator<KVF_PLUGIN_DocumentInstance *> GetDocumentInstanceIterator() const;
    // Registers the document, queues its checksum check and marks it unmodified.
    void AddDocumentInstance(KV_UniquePtr<KVF_PLUGIN_DocumentInstance> instance);
    // Unregisters and destroys the document.
    void RemoveDocumentInstance(KVF_PLUGIN_DocumentInstance *instance);
    bool ContainsDocumentInstance(const KVF_PLUGIN_DocumentInstance *instance) const;
    // The workspace's focus item when it is a document view.
    KVF_PLUGIN_DocumentViewGlyph *GetFocusView();

    // ---- finding, opening and creating documents ----

    // The one way a document comes to be shown: finds or makes the document of the name, then
    // finds or makes a view of it.
    KVF_PLUGIN_DocumentViewGlyph *GetDocumentView(const KV_FileName &name,
                                                  KVF_PLUGIN_DocumentViewType *viewType,
                                                  KVF_PLUGIN_DocumentType *documentType, uint32_t flags,
                                                  KVF_PLUGIN_DocumentReadFilter *readFilter,
                                                  const KV_FileName &newName,
                                                  KVF_PLUGIN_DocumentInstanceInitializationToken *token);
    // Never null: failures throw.
    KVF_PLUGIN_DocumentInstance *GetDocumentInstance(const KV_FileName &name,
                                                     KVF_PLUGIN_DocumentType *documentType, uint32_t flags,
                                                     KVF_PLUGIN_DocumentReadFilter *readFilter);
    KVF_PLUGIN_DocumentViewGlyph *HandleNewRequest(KVF_PLUGIN_DocumentType *documentType,
                                                   KVF_PLUGIN_DocumentViewType *viewType,
                                                   const KV_FileName &name,
                                                   KVF_PLUGIN_DocumentInstanceInitializationToken *token);
    void HandleOpenRequest(KVF_PLUGIN_DocumentType *documentType, KVF_PLUGIN_DocumentViewType *viewType);
    // The name, or the name's base followed by a number of a run-wide count, so that neither an
    // open document nor an existing file has it.
    KV_FileName MakeFilenameUnique(const KV_FileName &name) const;
    KVF_PLUGIN_DocumentViewGlyph *AddNewView(KVF_PLUGIN_DocumentInstance *instance,
                                             KVF_PLUGIN_DocumentViewType *viewType);
    void BindViewToNewDocument(KVF_PLUGIN_DocumentViewGlyph *view, const KV_FileName &name, uint32_t flags);
    KVF_PLUGIN_DocumentReadFilter *GetMostProbableReadFilterByExtension(const KV_String &extension) const;
    // The first reader, starting with the candidate and its type, whose content test accepts the file.
    KVF_PLUGIN_DocumentReadFilter *DetermineReadFilter(const KV_FileName &name,
                                                       KVF_PLUGIN_DocumentReadFilter *candidate) const;

    // ---- saving and closing documents ----

    void HandleSaveRequest(KVF_PLUGIN_DocumentInstance *instance);
    // Asks for a name and format and writes there; a cancelled dialog changes nothing.
    void HandleSaveAsRequest(KVF_PLUGIN_DocumentInstance *instance);
    void WriteDocumentToFile(KVF_PLUGIN_DocumentInstance *instance, const KV_FileName &name,
                             KVF_PLUGIN_DocumentWriteFilter *filter);
    void HandleSaveAllRequest(bool ask);
    // The save question, then the document's own last step.
    void PrepareDocumentForDeletion(KVF_PLUGIN_DocumentInstance *instance);
    // Destroys the document's views and the document.
    void DeleteDocument(KVF_PLUGIN_DocumentInstance *instance);
    void DeleteView(KVF_PLUGIN_DocumentViewGlyph *view);
    void HandleCloseViewRequest(KVF_PLUGIN_DocumentViewGlyph *view);
    void HandleCloseDocumentRequest(KVF_PLUGIN_DocumentInstance *instance);

protected:
    KVF_PLUGIN_DocumentInstance *Util_FindExistingDocumentInstance(const KV_FileName &name,
                                                                   KVF_PLUGIN_DocumentType *documentType,
                                                                   uint32_t flags);
    bool Util_DoesDocumentInstanceExist(const KV_FileName &name, KVF_PLUGIN_DocumentType *documentType,
                                        uint32_t flags);
    void Util_PerformInstanceChecks(KVF_PLUGIN_DocumentInstance *instance, uint32_t flags,
                                    const KV_FileName &name);
    void Util_PerformUnexpectedInstanceTypeCheck(KVF_PLUGIN_DocumentInstance *instance,
                                                 KVF_PLUGIN_DocumentType *documentType,
                                                 const KV_FileName &name);
    KVF_PLUGIN_DocumentInstance *Util_GetNewDocumentInstance(KV_FileName name,
                                                             KVF_PLUGIN_DocumentType *documentType,
                                                             uint32_t flags,
                                                             KVF_PLUGIN_DocumentReadFilter *readFilter);
    KVF_PLUGIN_DocumentReadRedirectionFilter *
    Util_FindApplicableReadRedirectionFilter(const KV_FileName &name);
    KVF_PLUGIN_DocumentInstance *
    Util_GetRedirectedDocumentInstance(const KV_FileName &name, KVF_PLUGIN_DocumentType *documentType,
                                       uint32_t flags, KVF_PLUGIN_DocumentReadRedirectionFilter *filter);
    KVF_PLUGIN_DocumentInstance *
    Util_FindExistingRedirectedDocumentInstance(const KV_FileName &name,
                                                KVF_PLUGIN_DocumentType *documentType, uint32_t flags,
                                                KVF_PLUGIN_DocumentReadRedirectionFilter *filter);
    KVF_PLUGIN_DocumentInstance *
    Util_GetNewRedirectedDocumentInstance(const KV_FileName &name, KVF_PLUGIN_DocumentType *documentType,
                                          uint32_t flags, KVF_PLUGIN_DocumentReadRedirectionFilter *filter);

private:
    // The registered document of that name, or null.
    KVF_PLUGIN_DocumentInstance *FindInstanceByName(const KV_FileName &name) const;
    // Makes, initializes and names a document of the type, or throws with nothing left behind.
    KV_UniquePtr<KVF_PLUGIN_DocumentInstance> CreateInstance(KVF_PLUGIN_DocumentType *documentType,
                                                             const KV_FileName &name, int32_t reason);
    // Makes a view of the type for the document, binds and initializes it and adds it to the workspace.
    KVF_PLUGIN_DocumentViewGlyph *CreateBoundView(KVF_PLUGIN_DocumentInstance *instance,
                                                  KVF_PLUGIN_DocumentViewType *viewType);

    std::vector<KVF_PLUGIN_DocumentType *> DocumentTypes;
    std::vector<KVF_PLUGIN_DocumentInstance *> DocumentInstances;
};

// What opening a file that no document type reads says ("File has unrecognized format", naming the
// file and the program); the program's batch options say the same of such a file.
KV_Exception KVF_PLUGIN_UnrecognizedFormatError(const KV_FileName &name);

// The manager made by the document-view plug-in; null before stage 1 and once it is gone.
KVF_PLUGIN_DocumentManagerGlyph *KVF_PLUGIN_GetDocumentManager();
// Kept by the document-view plug-in.
extern KVF_PLUGIN_DocumentManagerGlyph *KVF_PLUGIN_DocumentManagerInstance;

namespace KVF_PLUGIN_DocViewToolbarButtons {
// A Save button for programs that build a toolbar.
void AddSaveButton(KVF_ToolbarGlyph *toolbar);
} // namespace KVF_PLUGIN_DocViewToolbarButtons
