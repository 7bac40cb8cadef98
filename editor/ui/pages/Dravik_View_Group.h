#pragma once
// The edit page of a group: its names and notes, a check box for each kind of object the group can
// apply to, and the grid of its choices with a quick-add box. Check boxes of kinds that the case's
// noise models do not use are kept in a hidden row, so that the group's applicability to them
// survives every save unseen. A choice keeps its UID through renames, moves and saves.

#include "Dravik_Chunk_Group.h"
#include "Dravik_ColumnGridGlyph.h"
#include "Dravik_RowsView.h"
#include "Dravik_View.h"

#include "KV_Map.h"
#include "KV_UID.h"

class KVF_CheckBoxGlyph;

// One row per choice of the group: its name (a box that keeps the choice's UID) and its notes.
class Dravik_ControlGridGlyph_Group : public Dravik_ColumnGridGlyph<Dravik_Chunk_Group, Dravik_GroupItem> {
public:
    Dravik_ControlGridGlyph_Group(Dravik_View *view, const KV_UID &groupId);

    // The text, without blanks at its ends, names a new choice inserted at the index; every text is
    // understood, an empty one giving a choice with an empty name.
    KV_String AddItems(int32_t &insertionIndex, const KV_String &requestText, bool &nothingAdded) override;
    KV_String GetQuickAddHints() const override;

protected:
    // Looked up afresh in the current case each time; null when the group is gone.
    Dravik_Chunk_Group *EditedChunk() const override;
    KV_Array<Dravik_GroupItem> GetItems(const Dravik_Chunk_Group &group) const override {
        return group.GetItems();
    }
    void SetItems(Dravik_Chunk_Group &group, const KV_Array<Dravik_GroupItem> &items) const override {
        group.SetItems(items);
    }

private:
    KV_UID GroupId;
};

// The names and notes are rows on the group; the check boxes of the kinds and the grid of choices
// are the page's own controls.
class Dravik_View_Group : public Dravik_RowsView<Dravik_Chunk_Group> {
public:
    explicit Dravik_View_Group(const Dravik_ViewId &viewId);
    ~Dravik_View_Group() override;

    void SaveControls() override;
    // The grid of choices shows them only as it was built: the page is built again.
    bool RefreshInPlace() override { return false; }

private:
    void AddTypeCheckBoxes(Dravik_TableCreator &creator, const Dravik_Chunk_Group &group);

    Dravik_ControlGridGlyph_Group *ChoiceGrid = nullptr;
    // Every type's check box, shown or hidden, by chunk type UID; the page's tree owns the boxes.
    KV_Map<KV_UID, KVF_CheckBoxGlyph *> TypeCheckBoxes;
};
