// The group tool: puts many chunks into one item of a group at once through the assignment
// dialog, whose categories are the group's items. The Tools menu gets one entry per group that
// applies to the viewed type and has items; it works on the chunks selected in the list pane and
// changes only that group's entry in each chunk's group settings. One run is one user action.

#include "Dravik_ChunkTools.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_ListPane.h"
#include "Dravik_ViewId.h"

#include "KVF_MenuElement.h"
#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_MD4.h"

namespace {

constexpr char SourceFile[] = "editor/ui/mainwindow/Dravik_ChunkTools_SetGroup";

// The dialog knows categories in two ways: by position, as offered to the user, and by item id, as
// stored in a chunk. The position overload of SetCategory only translates and hands over to the id
// overload, so there is one place that writes. The group is held as a plain pointer that this
// class never deletes, so it must outlive the dialog.
class SetGroupDialogBox : public Dravik_ChunkTools_AssignmentDialogBox {
public:
    SetGroupDialogBox(Dravik_Case &aCase, const Dravik_ChunkType *chunkType,
                      const KV_ReadOnlyIterator<KV_UID> &chunkIds, Dravik_Chunk_Group *group)
        : Dravik_ChunkTools_AssignmentDialogBox(aCase, chunkType, chunkIds, group->GetInstanceName(),
                                                group->GetPluralName()),
          Group(group) {}

    // Names go out in the order of GetItems(), the same array that SetCategory indexes, so name i
    // and item i belong together. Sorting or filtering here alone would assign chunks to the wrong
    // items.
    KV_ReadOnlyIterator<KV_String> GetCategoryNames() const override {
        KV_Vector<KV_String> names;
        const KV_Array<Dravik_GroupItem> &items = Group->GetItems();
        for (int32_t i = 0; i < items.GetLength(); ++i)
            names.Append(items[i].GetName());
        return KV_ReadOnlyIterator<KV_String>(new KV_AccumulatingIteratorReference<KV_String>(names));
    }
    void SetCategory(const KV_UID &chunkId, int32_t categoryIndex) override {
        // With three items, positions 0 to 2 pass, while -1 and 3 fail the assertion and leave the
        // chunk as it was.
        const bool inRange = 0 <= categoryIndex && categoryIndex < Group->GetItems().GetLength();
        KV_AssertText(inRange, "0 <= CategoryIndex and CategoryIndex < Group->GetItems().GetLength()",
                      SourceFile);
        if (inRange)
            SetCategory(chunkId, Group->GetItems()[categoryIndex].GetId());
    }
    // A chunk gone from the case is skipped, whatever the assertion action lets happen next.
    KV_UID GetCategory(const KV_UID &chunkId) const override {
        const Dravik_Chunk *chunk = GetCase().GetChunkByInstanceId(chunkId);
        KV_AssertText(chunk, "Chunk", SourceFile);
        if (!chunk)
            return KV_UID();
        // Starts as a default id and is passed through the group before it is returned, so the
        // dialog gets the group's answer for the stored id and not the raw setting.
        KV_UID item;
        chunk->GetGroupSettings().GetValue(Group->GetInstanceId(), item);
        return Group->InsureItemIdValid(item);
    }
    void SetCategory(const KV_UID &chunkId, const KV_UID &category) override {
        Dravik_Chunk *chunk = GetCase().GetChunkByInstanceId(chunkId);
        KV_AssertText(chunk, "Chunk", SourceFile);
        if (!chunk)
            return;
        // The settings are copied, changed in one entry and put back whole, so the chunk's entries
        // for other groups survive. Without the final SetGroupSettings the change would stay in
        // the copy.
        KV_Map<KV_UID, KV_UID> settings = chunk->GetGroupSettings();
        settings[Group->GetInstanceId()] = category;
        chunk->SetGroupSettings(settings);
    }
    KV_UID GetChunkSortingKey() const override { return Group->GetInstanceId(); }

private:
    Dravik_Chunk_Group *Group;
};

// Looks the group up by id when the command runs. If it is no longer found, the function returns
// before a user action is opened.
void SetGroup(const Dravik_ChunkType *chunkType, const KV_UID &groupId) {
    Dravik_Chunk_Group *group = Dravik_GetGroup(groupId, *Dravik_GetCurrentCase());
    if (!group)
        return;
    Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
    {
        // The inner block ends the dialog's life before the action is closed. The user's cancel is
        // caught inside the Before and After pair, so a cancelled run still reaches the After
        // call.
        SetGroupDialogBox dialog(*Dravik_GetCurrentCase(), chunkType, Dravik_GetSelectedChunkInstanceIds(),
                                 group);
        try {
            dialog.Run();
        } catch (const KV_CancelCurrentOperationException &) {
        }
    }
    Dravik_NoteUserAction_After(Dravik_UserAction_Command);
}

// Keeps the group's id and not a pointer, because a group may be gone by the time the entry is
// chosen. The chunk type is kept as a pointer and must stay valid as long as the menu entry.
class Dravik_StandardTextMenuElement_ChunkTools_SetGroup : public KVF_StandardTextMenuElement {
public:
    Dravik_StandardTextMenuElement_ChunkTools_SetGroup(const KV_String &text,
                                                       const Dravik_ChunkType *chunkType,
                                                       const KV_UID &groupId)
        : KVF_StandardTextMenuElement(text), ChunkType(chunkType), GroupId(groupId) {}

    bool RespondToSelection(uint64_t) override {
        SetGroup(ChunkType, GroupId);
        return true;
    }

private:
    const Dravik_ChunkType *ChunkType;
    KV_UID GroupId;
};

} // namespace

void Dravik_ChunkTools_SetGroup_UpdateMenuHash(KV_Hasher &hasher) {
    Dravik_ChunkTools_HashCurrentViewType(hasher);
}

void Dravik_ChunkTools_SetGroup_UpdateChunkToolsMenu(KVF_GroupMenuElement *group) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    const Dravik_ChunkType *type =
        Dravik_ChunkType::GetTypeFromId(Dravik_GetViewState(current)->GetViewId().GetViewTypeId());
    if (!type)
        return;
    for (auto it = Dravik_GetGroups(current); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_Group *g = it.Value();
        // A group without items would open a dialog with no categories to assign, so it gets no
        // entry.
        if (!g->GetApplicableChunkTypes().Contains(type->GetId()) || g->GetItems().GetLength() == 0)
            continue;
        // The same lookup that SetGroup makes later, so an entry is added only for a group the
        // command can find now. A group named "Region" on a type with the plural "Tracks" reads
        // "Region Assignment Tool  (Run on Selected Tracks)".
        const Dravik_Chunk_Group *found = Dravik_GetGroup(g->GetInstanceId(), current);
        KV_AssertText(found, "Group", SourceFile);
        if (!found)
            continue;
        group->Add(new Dravik_StandardTextMenuElement_ChunkTools_SetGroup(
                       found->GetInstanceName() + " Assignment Tool  (Run on Selected " +
                           type->GetPluralName() + ")",
                       type, found->GetInstanceId()),
                   KVF_MenuElement::AddPosition_LastChild);
    }
}
