// The link-field tool: sets one link field (the runway or pad of flight tracks, the flight track of
// flight profiles ...) of many chunks at once through the assignment dialog, whose categories are
// the chunks the field may name. For every link field of the viewed type the Tools menu gets a
// submenu with two entries: the chunks selected in the list pane, and every chunk whose link names
// no chunk of the case (empty, or naming a deleted chunk). One run is one user action.

#include "Dravik_ChunkTools.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_Model.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_ListPane.h"
#include "Dravik_ViewId.h"

#include "KVF_MenuElement.h"
#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_MD4.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr char SourceFile[] = "editor/ui/mainwindow/Dravik_ChunkTools_SetChunkLinkField";

enum ChunkSubsetType : int32_t {
    ChunkSubset_Selected = 0,
    ChunkSubset_Undefined = 1,
};

// Name and id are kept together so that the sort moves both; a row of the category list then still
// leads to the right id.
struct CategoryInfoType {
    KV_String Name;
    KV_UID Id;
};

// Names compared byte by byte, a prefix first.
bool NameBefore(const CategoryInfoType &a, const CategoryInfoType &b) {
    const int32_t n = std::min(a.Name.GetLength(), b.Name.GetLength());
    const int c = std::memcmp(a.Name.GetCharPtr(), b.Name.GetCharPtr(), size_t(n));
    // Digits are not read as numbers: "Pad 10" comes before "Pad 2", since the byte for 1 is below
    // the byte for 2, while "Pad 1" comes before "Pad 10" by its length. ASCII capitals come
    // before small letters.
    return c != 0 ? c < 0 : a.Name.GetLength() < b.Name.GetLength();
}

class SetChunkLinkFieldDialogBox : public Dravik_ChunkTools_AssignmentDialogBox {
public:
    // The base constructor has stored the case by the time AddCategories asks for it. The order of
    // Categories has to be final when this ends, because the dialog later names a chosen category
    // only by its index.
    SetChunkLinkFieldDialogBox(Dravik_Case &aCase, const KV_ReadOnlyIterator<KV_UID> &chunkIds,
                               const Dravik_ChunkType *chunkType,
                               const Dravik_ChunkType_ChunkLinkFieldInfoType &field)
        : Dravik_ChunkTools_AssignmentDialogBox(aCase, chunkType, chunkIds, field.Name, field.PluralName),
          Field(field) {
        AddCategories(field.TargetType);
        if (!field.SecondTargetType.IsNull())
            AddCategories(field.SecondTargetType);
        // Both target types share one list sorted by name; where names are equal, the stable sort
        // keeps chunks of the first type ahead of those of the second.
        std::stable_sort(Categories.begin(), Categories.end(), NameBefore);
    }

    KV_ReadOnlyIterator<KV_String> GetCategoryNames() const override {
        KV_Vector<KV_String> names;
        for (const CategoryInfoType &c : Categories)
            names.Append(c.Name);
        return KV_ReadOnlyIterator<KV_String>(new KV_AccumulatingIteratorReference<KV_String>(names));
    }
    void SetCategory(const KV_UID &chunkId, int32_t categoryIndex) override {
        const bool inRange = 0 <= categoryIndex && categoryIndex < int32_t(Categories.size());
        KV_AssertText(inRange, "0 <= CategoryIndex and CategoryIndex < NumCategories", SourceFile);
        if (inRange)
            SetCategory(chunkId, Categories[size_t(categoryIndex)].Id);
    }
    // A chunk gone from the case is skipped, whatever the assertion action lets happen next.
    KV_UID GetCategory(const KV_UID &chunkId) const override {
        const Dravik_Chunk *chunk = GetCase().GetChunkByInstanceId(chunkId);
        KV_AssertText(chunk, "Chunk", SourceFile);
        return chunk ? chunk->GetLinkedFieldChunkId(Field) : KV_UID();
    }
    // The category may be null: Unassign and Cancel pass a null id for a chunk whose link was
    // empty before. An id naming a deleted chunk is likewise handed on as it is, so the earlier
    // link is put back and not replaced by an empty one.
    void SetCategory(const KV_UID &chunkId, const KV_UID &category) override {
        Dravik_Chunk *chunk = GetCase().GetChunkByInstanceId(chunkId);
        KV_AssertText(chunk, "Chunk", SourceFile);
        if (chunk)
            chunk->SetLinkedFieldChunkId(Field, category);
    }
    KV_UID GetChunkSortingKey() const override { return Field.SortingKey; }

private:
    void AddCategories(const KV_UID &typeId) {
        for (auto it = GetCase().GetChunksByTypeId(typeId); it.IsValid(); it.Increment()) {
            const Dravik_Chunk *chunk = it.Value().Chunk;
            Categories.push_back(
                {Dravik_CreateCompositeObjectName(chunk->GetInstanceName(), chunk->GetLongName()),
                 chunk->GetInstanceId()});
        }
    }

    Dravik_ChunkType_ChunkLinkFieldInfoType Field;
    std::vector<CategoryInfoType> Categories;
};

KV_ReadOnlyIterator<KV_UID> GetChunkIdIter(const Dravik_ChunkType *chunkType, ChunkSubsetType subset,
                                           const Dravik_ChunkType_ChunkLinkFieldInfoType &field) {
    if (subset == ChunkSubset_Selected)
        return Dravik_GetSelectedChunkInstanceIds();
    KV_AssertText(subset == ChunkSubset_Undefined, "ChunkSubset == ChunkSubset_Undefined", SourceFile);
    Dravik_Case &current = *Dravik_GetCurrentCase();
    // The ids are collected before the dialog opens, so links set in it cannot change which chunks
    // it was given.
    KV_Vector<KV_UID> ids;
    for (auto it = current.GetChunksByTypeId(chunkType->GetId()); it.IsValid(); it.Increment()) {
        const Dravik_Chunk *chunk = it.Value().Chunk;
        // Looking the target up, rather than testing the id for null, also catches a link to a
        // chunk that has been deleted.
        if (!current.GetChunkByInstanceId(chunk->GetLinkedFieldChunkId(field)))
            ids.Append(chunk->GetInstanceId());
    }
    return KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(ids));
}

void SetChunkLinkField(const Dravik_ChunkType *chunkType, ChunkSubsetType subset,
                       const Dravik_ChunkType_ChunkLinkFieldInfoType &field) {
    Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
    {
        // The chunks are gathered now, not when the menu was built. The inner block destroys the
        // dialog, and with it its repeating action, before After runs.
        SetChunkLinkFieldDialogBox dialog(*Dravik_GetCurrentCase(), GetChunkIdIter(chunkType, subset, field),
                                          chunkType, field);
        // A cancel is swallowed here, so After still runs and completes the action begun above; an
        // exception of another kind passes out and skips it.
        try {
            dialog.Run();
        } catch (const KV_CancelCurrentOperationException &) {
        }
    }
    Dravik_NoteUserAction_After(Dravik_UserAction_Command);
}

KV_String GetMenuTitle(const Dravik_ChunkType *chunkType, ChunkSubsetType subset,
                       const Dravik_ChunkType_ChunkLinkFieldInfoType &field) {
    const KV_String start = "Run Tool on ";
    // For a type named "Flight Track" and a field named "Runway", the second title is "Run Tool on
    // Every Flight Track with an Undefined Runway".
    switch (subset) {
    case ChunkSubset_Selected:
        return start + "Selected " + chunkType->GetPluralName();
    case ChunkSubset_Undefined:
        return start + "Every " + chunkType->GetName() + " with an Undefined " + field.Name;
    }
    KV_AssertText(false, "false", SourceFile);
    return start;
}

// An entry is chosen after the loop that made it has ended, so it holds its own copy of the field.
// The type is held by pointer and has to outlive the entry.
class Dravik_StandardTextMenuElement_ChunkTools_SetChunkLinkField : public KVF_StandardTextMenuElement {
public:
    Dravik_StandardTextMenuElement_ChunkTools_SetChunkLinkField(
        const Dravik_ChunkType *chunkType, ChunkSubsetType subset,
        const Dravik_ChunkType_ChunkLinkFieldInfoType &field)
        : KVF_StandardTextMenuElement(GetMenuTitle(chunkType, subset, field)), ChunkType(chunkType),
          ChunkSubset(subset), LinkField(field) {}

    bool RespondToSelection(uint64_t) override {
        SetChunkLinkField(ChunkType, ChunkSubset, LinkField);
        return true;
    }

private:
    const Dravik_ChunkType *ChunkType;
    ChunkSubsetType ChunkSubset;
    Dravik_ChunkType_ChunkLinkFieldInfoType LinkField;
};

} // namespace

void Dravik_ChunkTools_SetChunkLinkField_UpdateMenuHash(KV_Hasher &hasher) {
    // The selection is left out of the digest because it is read when an entry runs; selecting
    // other chunks therefore does not rebuild the menu.
    Dravik_ChunkTools_HashCurrentViewType(hasher);
}

void Dravik_ChunkTools_SetChunkLinkField_UpdateChunkToolsMenu(KVF_GroupMenuElement *group) {
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(
        Dravik_GetViewState(*Dravik_GetCurrentCase())->GetViewId().GetViewTypeId());
    // A view whose type id belongs to no chunk type adds no entries.
    if (!type)
        return;
    // A type with two link fields gets two submenus and four entries; one without link fields
    // leaves the group as it was.
    for (auto it = type->GetChunkLinkFields(); it.IsValid(); it.Increment()) {
        const Dravik_ChunkType_ChunkLinkFieldInfoType &field = it.Value();
        auto *submenu = new KVF_SubmenuParentMenuElement(field.Name + " Assignment Tool");
        group->Add(submenu, KVF_MenuElement::AddPosition_LastChild);
        for (ChunkSubsetType subset : {ChunkSubset_Selected, ChunkSubset_Undefined})
            submenu->Add(new Dravik_StandardTextMenuElement_ChunkTools_SetChunkLinkField(type, subset, field),
                         KVF_MenuElement::AddPosition_LastChild);
    }
}
