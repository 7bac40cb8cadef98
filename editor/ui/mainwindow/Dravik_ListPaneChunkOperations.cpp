/*
 * Carries out the list pane's commands on the current case. Each takes the selection the pane
 * reports, looks up the view's chunk type to decide whether the command applies, and works on the
 * chunks by instance id. Copying writes them to an XML document that pasting reads back, so both
 * sides share the keys, type name and type id below. Cutting is copying followed by deletion.
 * Pasting, deleting and duplicating change the case between a before and an after note of one user
 * action, and the checks and questions come ahead of the before note, so a refused command notes
 * no action.
 */
#include "Dravik_ListPaneChunkOperations.h"

#include "Dravik_Picture.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_SubsystemManager.h"

#include "KVF_ListGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVR_Clipboard.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Registry.h"
#include "KV_SeekableStreamSink.h"

#include <algorithm>

namespace {
// ChunkTypeId and Chunks stand at the document's root, Name and Id in each chunk's folder. Copying
// and pasting must agree on them, also between two running programs that share the clipboard.
constexpr char Key_ChunkTypeId[] = "ChunkTypeId";
constexpr char Key_Chunks[] = "Chunks";
constexpr char Key_Name[] = "Name";
constexpr char Key_Id[] = "Id";

// Precondition: a case is open. The pointer is dereferenced as it comes, so call this only where a
// current case exists.
Dravik_Case &CurrentCase() {
    return *Dravik_GetCurrentCase();
}

// Accepts null, so the result of a type lookup can be passed in directly.
bool IsUserType(const Dravik_ChunkType *type) {
    return type && type->GetCategory() == Dravik_ChunkType::Category_User;
}

// The condition for deleting and duplicating. Copying asks only for a user type, which is why a
// single-instance object can be copied but not deleted or duplicated here.
bool IsListType(const Dravik_ChunkType *type) {
    return IsUserType(type) && type->IsMultipleInstance();
}

bool IsMessagesType(const Dravik_ChunkType *type) {
    return type && type->GetId() == Dravik_GetMessagesChunkTypeId();
}

// A question with Yes preselected and no cancel; true unless the answer was No.
bool AskYesOrNo(const KV_String &text, const KV_String &title) {
    KVF_YesOrNoDialogBox box(text, title, KVF_YesOrNoDialogBox::SelectedButton_Yes, false, "&Yes", "&No",
                             KV_String());
    try {
        box.Run();
    } catch (const KV_CancelCurrentOperationException &) {
        // Leaving the box by the framework's cancel exception counts as No, so the exception stops
        // here and the caller simply returns without changing anything.
        return false;
    }
    return !box.AnswerWasNo();
}

Dravik_Chunk_ViewState *ViewState() {
    return Dravik_GetViewState(CurrentCase());
}

// The objects outside the selection whose link names a selected object, one line each ("flight
// track T1"), in the types' and the names' order; empty when none does.
KV_String ObjectsLeftWithoutTheirLink(const std::vector<KV_UID> &ids) {
    // A null id never counts as selected, so a link field that is not set cannot match.
    const auto selected = [&ids](const KV_UID &id) {
        return !id.IsNull() && std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    KV_String lines;
    // Walks every object of every registered type, as links are stored only on the side of the
    // object that has them.
    for (auto types = Dravik_ChunkType::GetRegisteredTypes(); types.IsValid(); types.Increment()) {
        const Dravik_ChunkType *type = types.Value();
        for (auto chunks = CurrentCase().GetChunksByTypeId(type->GetId()); chunks.IsValid();
             chunks.Increment()) {
            const Dravik_Chunk *chunk = chunks.Value().Chunk;
            // An object that leaves together with the selection loses nothing worth a warning.
            if (selected(chunk->GetInstanceId()))
                continue;
            for (auto fields = type->GetChunkLinkFields(); fields.IsValid(); fields.Increment())
                if (selected(chunk->GetLinkedFieldChunkId(fields.Value()))) {
                    // One line per object is enough: a track with two links into the selection is
                    // still listed once, because the break ends the search through its fields.
                    lines += "\n    " + KV_ToLower(type->GetName()) + " " + chunk->GetInstanceName();
                    break;
                }
        }
    }
    return lines;
}

// The question before the selection leaves the case: what it is, and what uses it.
KV_String LeaveQuestion(const char *verb, const Dravik_ListPaneSelection &selection) {
    // With the verb "Delete" and the description "runway R1" this gives "Delete runway R1?"; the
    // paragraph about users follows only if some object links to the runway.
    KV_String text = KV_String(verb) + " " + selection.Description + "?";
    const KV_String users = ObjectsLeftWithoutTheirLink(selection.SelectedIds);
    if (!users.IsEmpty())
        text += "\n\nThese objects use it and will be left without their link:" + users;
    return text;
}
} // namespace

const KV_String &Dravik_GetSelectionCopyTypeName() {
    // Serves both as the clipboard format and as the document's type name, so pasting finds the
    // data and checks it under the same name.
    static const KV_String name("Dravik Selection Copy");
    return name;
}

const KV_UID &Dravik_GetSelectionCopyTypeUID() {
    static const KV_UID uid("0012-fb7c-0000-cf73-0347-c478-4143-ddbf");
    return uid;
}

const Dravik_ChunkType *Dravik_GetViewChunkType(const Dravik_ViewId &view) {
    return Dravik_ChunkType::GetTypeFromId(view.GetViewTypeId());
}

KV_String Dravik_MakeSelectionCopyText(const Dravik_ListPaneSelection &selection) {
    const Dravik_ChunkType *type = Dravik_GetViewChunkType(selection.CurrentView);
    // An empty result tells the copy command that there is no document to offer.
    if (!IsUserType(type) || selection.SelectedIds.empty())
        return KV_String();
    KV_RegistryFolder root;
    KV_SetUID(&root, Key_ChunkTypeId, type->GetId());
    KV_RegistryItemSequence *chunks = root.AddSequence(Key_Chunks);
    for (const KV_UID &id : selection.SelectedIds) {
        const Dravik_Chunk *chunk = CurrentCase().GetChunkByInstanceId(id);
        if (!chunk)
            continue;
        auto *folder = new KV_RegistryFolder;
        KV_SetString(folder, Key_Name, chunk->GetInstanceName());
        KV_SetUID(folder, Key_Id, chunk->GetInstanceId());
        // The chunk saves into the same folder that already holds Name and Id, so its own entries
        // stand beside these two.
        chunk->SaveToFolder(folder);
        chunks->AddItem(folder);
    }
    KV_String text;
    KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(text), root,
                                         Dravik_GetSelectionCopyTypeName(), Dravik_GetSelectionCopyTypeUID());
    return text;
}

void Dravik_CopyChunks(const Dravik_ListPaneSelection &selection) {
    // Messages are the case's findings, not objects a paste could add.
    const bool messages = IsMessagesType(Dravik_GetViewChunkType(selection.CurrentView));
    const KV_String document = messages ? KV_String() : Dravik_MakeSelectionCopyText(selection);
    if (!document.IsEmpty())
        KVR_Clipboard::SetContentsWithText(Dravik_GetSelectionCopyTypeName(), document, selection.ShownText);
    else if (!selection.ShownText.IsEmpty())
        // Rows that cannot travel as objects (the case, the messages) still copy as their text.
        KVR_Clipboard::SetContents(selection.ShownText);
}

void Dravik_PasteChunks() {
    if (!KVR_Clipboard::ContentsAvailable(Dravik_GetSelectionCopyTypeName()))
        return;
    KV_RegistryFolder root;
    // Reading and the type lookup come before the user action is noted, so a document that cannot
    // be read or names an unknown type leaves the case untouched.
    KVXREG_LoadFolderFromStringInXMLFormat(KVR_Clipboard::GetContents(Dravik_GetSelectionCopyTypeName()),
                                           root, Dravik_GetSelectionCopyTypeName(),
                                           Dravik_GetSelectionCopyTypeUID());
    const Dravik_ChunkType *type =
        Dravik_ChunkType::GetTypeFromId(KV_GetUID(&root, Key_ChunkTypeId, KV_UID()));
    if (!type)
        return;
    Dravik_NoteUserAction_Before(Dravik_UserAction_AddObject);
    if (const KV_RegistryItemSequence *chunks = root.GetSequenceIfExists(Key_Chunks))
        for (int32_t i = 0; i < chunks->GetNumItems(); ++i) {
            // Items of the sequence that are not folders are passed over.
            const auto *folder = dynamic_cast<const KV_RegistryFolder *>(chunks->GetItem(i));
            if (!folder)
                continue;
            Dravik_Chunk *chunk = nullptr;
            if (type->IsMultipleInstance()) {
                // The new object is added with a null id instead of the copied one, which may
                // still be in use if the paste goes into the case it was copied from.
                chunk = CurrentCase().AddChunk(type->GetId(), KV_UID());
                // A pasted object takes a name of its own where the case already has one of that
                // name (a paste into the case it was copied from), as a duplicate does.
                if (folder->DoesExist(Key_Name))
                    chunk->SetInstanceName(CurrentCase().GetFreeInstanceName(
                        type->GetId(), KV_GetString(folder, Key_Name, chunk->GetInstanceName())));
            } else {
                // The object of a single-instance type has the type's id as its instance id. It is
                // loaded over in place and never added.
                chunk = CurrentCase().GetChunkByInstanceId(type->GetId());
                if (!chunk)
                    continue;
            }
            chunk->LoadFromFolder(folder);
            if (i == 0)
                Dravik_GoToView(Dravik_ViewId(chunk->GetTypeId(), chunk->GetInstanceId()));
        }
    Dravik_NoteUserAction_After(Dravik_UserAction_AddObject);
}

void Dravik_CutChunks(const Dravik_ListPaneSelection &selection) {
    if (!AskYesOrNo(LeaveQuestion("Cut", selection), "Cut?"))
        return;
    // The copy must come first, since it reads the chunks from the case by id and would find none
    // after the deletion. The false keeps the deletion from asking a second time.
    Dravik_CopyChunks(selection);
    Dravik_DeleteChunks(selection, false);
}

void Dravik_DeleteChunks(const Dravik_ListPaneSelection &selection, bool confirm) {
    if (!IsListType(Dravik_GetViewChunkType(selection.CurrentView)) || selection.SelectedIds.empty())
        return;
    if (confirm && !AskYesOrNo(LeaveQuestion("Delete", selection), "Delete?"))
        return;
    Dravik_NoteUserAction_Before(Dravik_UserAction_DeleteObjects);
    if (Dravik_Chunk_ViewState *viewState = ViewState()) {
        // The view moves to its new place before the chunks go, so it does not stay on one that is
        // being deleted.
        viewState->SetViewId(selection.ViewAfterDelete);
        if (!selection.SelectorSettingId.IsNull()) {
            KV_RegistryFolder configuration;
            // The stored configuration is read, given the new focus element and written back
            // whole, so the list's other settings survive.
            configuration.ReadFromString(viewState->GetListUserConfiguration(selection.SelectorSettingId));
            KVF_ListGlyph::SetUserConfigurationFocusElement(&configuration,
                                                            selection.ViewAfterDelete.GetInstanceId());
            viewState->SetListUserConfiguration(selection.SelectorSettingId, configuration.WriteToString());
        }
    }
    for (const KV_UID &id : selection.SelectedIds)
        if (CurrentCase().GetChunkByInstanceId(id))
            CurrentCase().DeleteChunk(id);
    Dravik_NoteUserAction_After(Dravik_UserAction_DeleteObjects);
}

void Dravik_DuplicateChunks(const Dravik_ListPaneSelection &selection) {
    if (!IsListType(Dravik_GetViewChunkType(selection.CurrentView)) || selection.SelectedIds.empty())
        return;
    // A single object is duplicated without a question; from two on, the user is asked.
    if (selection.SelectedIds.size() >= 2 &&
        !AskYesOrNo("Duplicate " + selection.Description + "?", "Duplicate?"))
        return;
    Dravik_NoteUserAction_Before(Dravik_UserAction_AddObject);
    bool first = true;
    for (const KV_UID &id : selection.SelectedIds) {
        if (!CurrentCase().GetChunkByInstanceId(id))
            continue;
        const Dravik_Chunk *copy = CurrentCase().DuplicateChunk(id);
        if (first && copy)
            if (Dravik_Chunk_ViewState *viewState = ViewState())
                viewState->SetViewId(Dravik_ViewId(copy->GetTypeId(), copy->GetInstanceId()));
        // Reached only for an id that still has a chunk. If the first of three ids is gone, the
        // second one's copy becomes the current view.
        first = false;
    }
    Dravik_NoteUserAction_After(Dravik_UserAction_AddObject);
}

bool Dravik_CanCopyChunks(const Dravik_ListPaneSelection &selection) {
    const Dravik_ChunkType *type = Dravik_GetViewChunkType(selection.CurrentView);
    // Rows without a known type still pass with any selection, as only messages depend on the
    // shown text.
    return !selection.SelectedIds.empty() && (!IsMessagesType(type) || !selection.ShownText.IsEmpty());
}

bool Dravik_CanPrintChunks(const Dravik_ListPaneSelection &selection) {
    return !selection.SelectedIds.empty() &&
           Dravik_IsMappableChunkType(selection.CurrentView.GetViewTypeId());
}

bool Dravik_CanCutChunks(const Dravik_ListPaneSelection &selection) {
    const Dravik_ChunkType *type = Dravik_GetViewChunkType(selection.CurrentView);
    return !selection.SelectedIds.empty() && type && type->IsMultipleInstance() && !IsMessagesType(type);
}

// Does not look at the selected ids, so the command is available while nothing is selected yet.
bool Dravik_CanSelectAllChunks(const Dravik_ListPaneSelection &selection) {
    const Dravik_ChunkType *type = Dravik_GetViewChunkType(selection.CurrentView);
    return type && type->IsMultipleInstance();
}
