/*
 * Owns the registered document types and the open documents: registration moves each from a unique
 * pointer into a plain list, and the destructor or RemoveDocumentInstance deletes it. Types must
 * be added before InitializeAppIntercomponentLinks, which initializes them, builds the File menu
 * from their names and then lets each make its own links. The menu entries carry command messages;
 * HandleCommand turns New and Open into requests and closes the documents before a window close
 * goes on. While a document is registered, a repeating queued action has it compare its checksum,
 * which is how unannounced changes reach its views.
 */
#include "KVF_PLUGIN_DocumentManager.h"

#include "KVF_ActionQueue.h"
#include "KVF_MenuElement.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_DocumentInstance.h"
#include "KVF_PLUGIN_DocumentType.h"
#include "KVF_PLUGIN_DocumentViewGlyph.h"
#include "KVF_PLUGIN_WorkspacePlugin.h"
#include "KVF_ToolbarGlyph.h"
#include "KV_Array.h"
#include "KV_Assert.h"
#include "KV_DebugLog.h"
#include "KV_StringSubroutines.h"
#include "KV_ToString.h"

#include <algorithm>

namespace {

constexpr const char *SourceFile = "lib/KVF/KVF_PLUGIN_DocumentManager";

// The manager that lives now; at most one at a time.
KVF_PLUGIN_DocumentManagerGlyph *DocumentManagerInstance = nullptr;

// The iterator gets the list's own buffer and present length, with no copy made here, so entries
// should not be added or removed during a walk. The cast is needed because a const vector yields
// pointers to const elements.
template <class T> KV_Iterator<T *> IteratorOver(const std::vector<T *> &list) {
    return KV_Iterator<T *>(
        new KV_ArrayIteratorReference<T *>(const_cast<T **>(list.data()), static_cast<int32_t>(list.size())));
}

// Each entry goes to the end of the section, so the order of the calls is the order in the menu.
void AddEntry(KVF_MenuElement *section, const KV_String &text, KVF_StandardCommandMessage *command,
              KVF_StandardCommandUpdateMessage *update) {
    section->Add(new KVF_StandardTextMenuElement(text, command, update),
                 KVF_MenuElement::AddPosition_LastChild);
}

void DebugDumpFun(KV_TextStreamFormatter &f) {
    // A dump function takes no manager argument, so it finds the manager through the file-level
    // pointer, which is null before one is made and after it is destroyed.
    KVF_PLUGIN_DocumentManagerGlyph *manager = DocumentManagerInstance;
    if (!manager)
        return;
    f << "\n"
      << "Loaded Documents:\n";
    int32_t number = 0;
    for (KV_Iterator<KVF_PLUGIN_DocumentInstance *> it = manager->GetDocumentInstanceIterator(); it.IsValid();
         it.Increment()) {
        KVF_PLUGIN_DocumentInstance *instance = it.Value();
        f << "\n"
          << "    Document " << KV_ToString(++number) << "\n"
          << "        Display Name = " << instance->GetDisplayName() << "\n"
          << "        File Name    = \"" << instance->GetFileName().GetAbsolutePathName() << "\"\n";
    }
    f << "\n";
}

// The constructor of this static object registers the dump during static initialization, before
// main runs and whether or not a manager is ever made.
struct RegisterDebugDump {
    RegisterDebugDump() { KV_Debug_RegisterDumpFunction(&DebugDumpFun); }
} RegisterDebugDumpInstance;

} // namespace

// Separate from the file-local pointer above: the manager's constructor sets only that one, so a
// manager can already exist while this is still null. The destructor clears both.
KVF_PLUGIN_DocumentManagerGlyph *KVF_PLUGIN_DocumentManagerInstance = nullptr;

KVF_PLUGIN_DocumentManagerGlyph *KVF_PLUGIN_GetDocumentManager() {
    return KVF_PLUGIN_DocumentManagerInstance;
}

// --- command messages -------------------------------------------------------------------------------

KVF_PLUGIN_NewCommandMessage::KVF_PLUGIN_NewCommandMessage(KVF_PLUGIN_DocumentType *documentType,
                                                           KVF_PLUGIN_DocumentViewType *viewType)
    : DocumentType(documentType), ViewType(viewType) {
    // HandleCommand calls through the document type, so it must not be null. The view type is
    // merely passed on and may be.
    KV_AssertText(documentType, "aDocumentType", SourceFile);
}

KVF_PLUGIN_NewCommandUpdateMessage::KVF_PLUGIN_NewCommandUpdateMessage(KVF_PLUGIN_DocumentType *documentType,
                                                                       KVF_PLUGIN_DocumentViewType *viewType)
    : DocumentType(documentType), ViewType(viewType) {
    KV_AssertText(documentType, "aDocumentType", SourceFile);
}

// --- the manager ------------------------------------------------------------------------------------

KVF_PLUGIN_DocumentManagerGlyph::KVF_PLUGIN_DocumentManagerGlyph() {
    KV_AssertText(DocumentManagerInstance == nullptr, "DocumentManagerInstance == 0", SourceFile);
    DocumentManagerInstance = this;
}

KVF_PLUGIN_DocumentManagerGlyph::~KVF_PLUGIN_DocumentManagerGlyph() {
    if (DocumentManagerInstance == this)
        DocumentManagerInstance = nullptr;
    // The plug-in's pointer must not outlive the manager it names.
    if (KVF_PLUGIN_DocumentManagerInstance == this)
        KVF_PLUGIN_DocumentManagerInstance = nullptr;
    // Views still open go with the workspace after this: they must not keep pointing at their
    // documents.
    for (KVF_PLUGIN_DocumentInstance *instance : DocumentInstances) {
        // GetViews returns a copy, so this loop stays valid even if unbinding a view takes it off
        // the document's own list.
        for (KVF_PLUGIN_DocumentViewGlyph *view : instance->GetViews())
            view->SetDocumentInstance(nullptr);
        delete instance;
    }
    DocumentInstances.clear();
    // Types go after the documents because each document holds a plain pointer to its type, which
    // its destructor may still use.
    for (KVF_PLUGIN_DocumentType *type : DocumentTypes)
        delete type;
    DocumentTypes.clear();
}

KVF_PLUGIN_DocumentType *KVF_PLUGIN_DocumentManagerGlyph::GetDefaultDocumentType() {
    KV_AssertText(!DocumentTypes.empty(), "DocumentTypeList.CountElements () > 0", SourceFile);
    // Registration order decides the default, so the program should add its main type first.
    return DocumentTypes.empty() ? nullptr : DocumentTypes.front();
}

void KVF_PLUGIN_DocumentManagerGlyph::InitializeAppIntercomponentLinks() {
    // The types are initialized before the menu is built because the New entries ask them for
    // their names. The links of the types come last, when the File entries are in place.
    Init_InitializeDocumentTypes();
    Init_InitializeMainMenuLinks();
    for (KVF_PLUGIN_DocumentType *type : DocumentTypes)
        type->InitializeAppIntercomponentLinks();
}

void KVF_PLUGIN_DocumentManagerGlyph::Init_InitializeDocumentTypes() {
    for (KVF_PLUGIN_DocumentType *type : DocumentTypes)
        type->Initialize();
}

void KVF_PLUGIN_DocumentManagerGlyph::Init_InitializeMainMenuLinks() {
    KVF_PLUGIN_AppMainMenu *menu = KVF_PLUGIN_GetAppMainMenu();
    // Without a main menu the File entries are skipped, but the types still get their own links
    // afterwards.
    if (!menu)
        return;
    KVF_MenuElement *section = menu->GetSection(KVF_PLUGIN_AppMainMenu::MenuSection_File_FileManipulation);
    KV_AssertText(section, "Section", SourceFile);
    if (!section)
        return;
    Init_AddFile_NewMenuSection(section);
    Init_AddFile_OpenMenuSection(section);
    Init_AddFile_CloseMenuSection(section);
    Init_AddFile_SaveMenuSection(section);
}

void KVF_PLUGIN_DocumentManagerGlyph::Init_AddFile_NewMenuSection(KVF_MenuElement *section) {
    KV_AssertText(!DocumentTypes.empty(), "DocumentTypeList.CountElements () > 0", SourceFile);
    // With a single type, New is one direct entry rather than a submenu. Ampersands are removed
    // from the type's name so that the N of New stays the only access key: "&Report" gives "&New
    // Report". With several types the names keep their ampersands, since each is an entry of its
    // own in the submenu.
    if (DocumentTypes.size() == 1) {
        KVF_PLUGIN_DocumentType *type = DocumentTypes.front();
        AddEntry(section, "&New " + KV_StringSubs::RemoveChars(type->GetNewMenuName(), KV_String("&")),
                 new KVF_PLUGIN_NewCommandMessage(type, nullptr),
                 new KVF_PLUGIN_NewCommandUpdateMessage(type, nullptr));
        return;
    }
    auto *submenu = new KVF_SubmenuParentMenuElement("&New");
    for (KVF_PLUGIN_DocumentType *type : DocumentTypes)
        AddEntry(submenu, type->GetNewMenuName(), new KVF_PLUGIN_NewCommandMessage(type, nullptr),
                 new KVF_PLUGIN_NewCommandUpdateMessage(type, nullptr));
    section->Add(submenu, KVF_MenuElement::AddPosition_LastChild);
}

void KVF_PLUGIN_DocumentManagerGlyph::Init_AddFile_OpenMenuSection(KVF_MenuElement *section) {
    AddEntry(section, "&Open...", new KVF_PLUGIN_OpenCommandMessage, new KVF_PLUGIN_OpenCommandUpdateMessage);
}

// HandleCommand does not take Close, Save or Save As, so these commands stay unhandled here and
// can go on to the focused view.
void KVF_PLUGIN_DocumentManagerGlyph::Init_AddFile_CloseMenuSection(KVF_MenuElement *section) {
    AddEntry(section, "&Close", new KVF_CloseCommandMessage, new KVF_CloseCommandUpdateMessage);
}

void KVF_PLUGIN_DocumentManagerGlyph::Init_AddFile_SaveMenuSection(KVF_MenuElement *section) {
    AddEntry(section, "&Save", new KVF_PLUGIN_SaveCommandMessage, new KVF_PLUGIN_SaveCommandUpdateMessage);
    AddEntry(section, "Save &As...", new KVF_PLUGIN_SaveAsCommandMessage,
             new KVF_PLUGIN_SaveAsCommandUpdateMessage);
}

void KVF_PLUGIN_DocumentManagerGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    // Acting on the first pass alone keeps one command from creating or opening documents twice.
    if (secondTry || message.IsHandled())
        return;
    if (auto *newCommand = dynamic_cast<KVF_PLUGIN_NewCommandMessage *>(&message)) {
        // Marked before the work starts, so the message already counts as handled if the user
        // cancels or the creation throws.
        message.SetHandled();
        KVF_PLUGIN_DocumentType *type = newCommand->GetDocumentType();
        // The token belongs to this branch; HandleNewRequest only borrows it, and the unique
        // pointer deletes it afterwards, also when the request throws.
        KV_UniquePtr<KVF_PLUGIN_DocumentInstanceInitializationToken> token(
            type->QueryUserForInitializationToken());
        HandleNewRequest(type, newCommand->GetViewType(), KV_FileName(), token.Get());
    } else if (dynamic_cast<KVF_PLUGIN_OpenCommandMessage *>(&message)) {
        message.SetHandled();
        // The Open command carries neither a document type nor a view type, so both are passed as
        // null.
        HandleOpenRequest(nullptr, nullptr);
    } else if (dynamic_cast<KVF_CloseWindowCommandMessage *>(&message)) {
        // Left unhandled: the window's own close goes on once every document is closed, and a
        // cancel in a save question ends the command here.
        HandleCloseAllDocumentsRequest();
    }
}

void KVF_PLUGIN_DocumentManagerGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    if (secondTry || message.IsHandled())
        return;
    if (dynamic_cast<KVF_PLUGIN_NewCommandUpdateMessage *>(&message) ||
        dynamic_cast<KVF_PLUGIN_OpenCommandUpdateMessage *>(&message)) {
        // New and Open are enabled whatever is open or focused. The cast holds because both
        // classes tested above derive from KVF_StandardCommandUpdateMessage.
        static_cast<KVF_StandardCommandUpdateMessage &>(message).Enabled = true;
        message.SetHandled();
    }
}

void KVF_PLUGIN_DocumentManagerGlyph::AddDocumentType(KV_UniquePtr<KVF_PLUGIN_DocumentType> documentType) {
    KV_AssertText(documentType, "aDocumentType", SourceFile);
    if (!documentType)
        return;
    // The type learns its manager before it is listed, so it has one by the time Initialize runs.
    // A type added after the start-up links would miss both Initialize and its New entry.
    documentType->SetDocumentManager(this);
    DocumentTypes.push_back(documentType.Release());
}

KV_Iterator<KVF_PLUGIN_DocumentType *> KVF_PLUGIN_DocumentManagerGlyph::GetDocumentTypeIterator() const {
    return IteratorOver(DocumentTypes);
}

KV_Iterator<KVF_PLUGIN_DocumentInstance *>
KVF_PLUGIN_DocumentManagerGlyph::GetDocumentInstanceIterator() const {
    return IteratorOver(DocumentInstances);
}

void KVF_PLUGIN_DocumentManagerGlyph::AddDocumentInstance(
    KV_UniquePtr<KVF_PLUGIN_DocumentInstance> instance) {
    KV_AssertText(instance, "aDocumentInstance", SourceFile);
    if (!instance)
        return;
    KVF_PLUGIN_DocumentInstance *added = instance.Release();
    // The callback holds the plain pointer because the unique pointer has given up ownership. The
    // same pointer is passed as the action's owner, under which the document's destructor removes
    // its queued actions; without that the check would run on a deleted document.
    KVF_ActionQueue::QueueRepeatingAction(
        KVF_ActionQueueCallback([added] { added->UpdateIfChecksumChanged(); }), added,
        KVF_ActionQueue::AddLocation_Back);
    DocumentInstances.push_back(added);
    // Cleared last, so that changes noted while the document was being named and filled do not
    // count as edits by the user.
    added->SetNeedsToBeSaved(false);
}

void KVF_PLUGIN_DocumentManagerGlyph::RemoveDocumentInstance(KVF_PLUGIN_DocumentInstance *instance) {
    const auto found = std::find(DocumentInstances.begin(), DocumentInstances.end(), instance);
    KV_AssertText(found != DocumentInstances.end(), "ContainsDocumentInstance (aDocumentInstance)",
                  SourceFile);
    if (found == DocumentInstances.end())
        return;
    // Taken off the list before it is deleted, so a search made during the destructor no longer
    // finds it. A document that is not registered is left alone and not deleted.
    DocumentInstances.erase(found);
    delete instance;
}

bool KVF_PLUGIN_DocumentManagerGlyph::ContainsDocumentInstance(
    const KVF_PLUGIN_DocumentInstance *instance) const {
    // Compares addresses without touching the document, so it can be asked about one that may
    // already be gone.
    return std::find(DocumentInstances.begin(), DocumentInstances.end(), instance) != DocumentInstances.end();
}

KVF_PLUGIN_DocumentViewGlyph *KVF_PLUGIN_DocumentManagerGlyph::GetFocusView() {
    KVF_PLUGIN_WorkspaceGlyph *workspace = KVF_PLUGIN_GetWorkspace();
    KV_AssertText(workspace, "Workspace", SourceFile);
    // The cast gives null both when nothing has the focus and when the focus item is not a
    // document view, so callers must expect null.
    return workspace ? dynamic_cast<KVF_PLUGIN_DocumentViewGlyph *>(workspace->GetFocusItem()) : nullptr;
}

KVF_PLUGIN_DocumentInstance *
KVF_PLUGIN_DocumentManagerGlyph::FindInstanceByName(const KV_FileName &name) const {
    // Searches in registration order and returns the first match; what counts as the same name is
    // up to the comparison of KV_FileName.
    for (KVF_PLUGIN_DocumentInstance *instance : DocumentInstances)
        if (instance->GetFileName() == name)
            return instance;
    return nullptr;
}

void KVF_PLUGIN_DocViewToolbarButtons::AddSaveButton(KVF_ToolbarGlyph *toolbar) {
    // Uses the same command class as the Save entry of the File menu, so button and menu take the
    // same path.
    toolbar->AddBitmapButton("KVF_PLUGIN_SaveToolbarButtonBitmap", new KVF_PLUGIN_SaveCommandMessage,
                             new KVF_PLUGIN_SaveCommandUpdateMessage, "Save", KV_String());
}
