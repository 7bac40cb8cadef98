/*
 * Edits a group: its names and notes, the kinds of object it applies to, and its list of choices.
 * Plain fields are bound to the group as rows, while the check boxes and the choice grid are built
 * by placement functions and saved by SaveControls. Adding a choice goes directly to the stored
 * group, whereas edits to existing rows and boxes wait for a save. The boxes are the full source
 * of the saved set of kinds, so hidden ones matter as much as visible ones.
 */
#include "Dravik_View_Group.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Model.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_NamedUIDEditGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Set.h"

namespace {
// A quick-add example: five blanks, the command padded to 18 characters, what it does.
KV_String HintLine(const char *example) {
    // "Military" has 8 characters and gets 10 blanks, "101st Airborne" has 14 and gets 4, so the
    // explanations line up. A command of 18 characters or more is left as it is and runs straight
    // into the explanation.
    KV_String command(example);
    while (command.GetLength() < 18)
        command += " ";
    return "     " + command + "Add a new choice named \"" + example + "\"\n";
}

class Dravik_ViewType_Group : public Dravik_ViewType {
public:
    Dravik_ViewType_Group() : Dravik_ViewType(Dravik_GetGroupChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Group(viewId);
    }
};

// Constructed before main, which means the group chunk type id must be obtainable that early.
const Dravik_ViewType_Group ViewType_Group;
} // namespace

// ---- the choice grid ----

Dravik_ControlGridGlyph_Group::Dravik_ControlGridGlyph_Group(Dravik_View *view, const KV_UID &groupId)
    : Dravik_ColumnGridGlyph(view, "Item", 0, KV_String()), GroupId(groupId) {
    using Item = Dravik_GroupItem;
    // The edit box carries the name and the UID as one value, so both go through the same column
    // and the UID needs no column of its own.
    Columns.Add("Name", KVF_CustomRow<KVF_NamedUIDEditGlyph>([] {
                    auto *name = new KVF_NamedUIDEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
                    name->SetFixedSize(15, 1, KVF_TextEditGlyph::HorizontallyFixed,
                                       KVF_TextEditGlyph::VerticallyFixed);
                    return name;
                }),
                KVF_RowField<Item, KV_NamedUID>{
                    [](const Item &item) { return KV_NamedUID(item.GetName(), item.GetId()); },
                    [](Item &item, const KV_NamedUID &name) {
                        item.SetName(name.Name);
                        item.SetId(name.UID);
                    }});
    Columns.Add("Notes", KVF_TextRow(), &Item::GetNotes, &Item::SetNotes);
}

Dravik_Chunk_Group *Dravik_ControlGridGlyph_Group::EditedChunk() const {
    Dravik_Case *current = Dravik_GetCurrentCase();
    return current ? Dravik_GetGroup(GroupId, *current) : nullptr;
}

KV_String Dravik_ControlGridGlyph_Group::AddItems(int32_t &insertionIndex, const KV_String &requestText,
                                                  bool &) {
    Dravik_Chunk_Group *group = EditedChunk();
    if (!group)
        return KV_String();
    Dravik_GroupItem choice;
    // Identity comes from this UID, not from the name, so two choices with the same name stay
    // distinct.
    choice.SetId(KV_UID::GenerateUnique());
    choice.SetName(KV_Strip(requestText, Strip_Both, ' '));
    const KV_Array<Dravik_GroupItem> &old = group->GetItems();
    // An index below 0 becomes 0 and one past the end becomes the length, which appends.
    const int32_t at = std::max(0, std::min(insertionIndex, old.GetLength()));
    KV_Array<Dravik_GroupItem> items(old.GetLength() + 1);
    // The counter j advances only when an old item is taken, so it falls one behind i after the
    // insertion. Inserting at 1 into A, B, C gives A, new, B, C. The array is complete before
    // SetItems runs, since old may refer to the group's own list.
    for (int32_t i = 0, j = 0; i < items.GetLength(); ++i)
        items[i] = i == at ? choice : old[j++];
    group->SetItems(items);
    insertionIndex = at;
    return KV_String();
}

KV_String Dravik_ControlGridGlyph_Group::GetQuickAddHints() const {
    return HintLine("Military") + HintLine("101st Airborne");
}

// ---- the page ----

Dravik_View_Group::Dravik_View_Group(const Dravik_ViewId &viewId) : Dravik_RowsView(viewId) {
    using Group = Dravik_Chunk_Group;
    const int32_t maxName = Dravik_GetGroupChunkType()->GetMaxNameLength();
    Rows.Add("&Name", KVF_TextRow(maxName), &Dravik_Chunk::GetInstanceName, &Dravik_Chunk::SetInstanceName);
    Rows.Add("&Plural Name", KVF_TextRow(maxName), &Group::GetPluralName, &Group::SetPluralName);
    Rows.Add("Lon&g Name", KVF_TextRow(Dravik_GetMaxLongNameLength()), &Dravik_Chunk::GetLongName,
             &Dravik_Chunk::SetLongName);
    Rows.Add("N&otes", KVF_TextRow(0, KVF_TextEditGlyph::LineMode_AutoResizingMultiLine),
             &Dravik_Chunk::GetNotes, &Dravik_Chunk::SetNotes);
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        // Without a group there is nothing to tick, and the line is left out.
        if (const auto *group = GetEditedChunkAs<Group>())
            AddTypeCheckBoxes(layout.AccessCreator(), *group);
    });
    Rows.Space();
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        ChoiceGrid = new Dravik_ControlGridGlyph_Group(this, GetViewId().GetInstanceId());
        ChoiceGrid->Initialize();
        layout.AccessCreator().AddLabel_TopJustified("Cho&ices");
        layout.AccessCreator().AddControl(ChoiceGrid);
    });
}

Dravik_View_Group::~Dravik_View_Group() = default;

// "&Applies To": a box for each kind of object a group can apply to, those the case's noise models do
// not use in a hidden row.
void Dravik_View_Group::AddTypeCheckBoxes(Dravik_TableCreator &creator, const Dravik_Chunk_Group &group) {
    // Drops the boxes of an earlier build, so that a save reads none but those made below.
    TypeCheckBoxes = KV_Map<KV_UID, KVF_CheckBoxGlyph *>();
    // The index has to be taken before the row is added, while it still names the row about to be
    // filled.
    const int32_t hiddenRow = creator.GetCurrentRowIndex();
    auto *hidden = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    creator.Add("Hidden", hidden);
    creator.GetCurrentLayoutTable()->SetRowHidden(hiddenRow, true, true);

    auto *shown = new KVF_CheckBoxGroupGlyph;
    const KV_Set<KV_UID> &applicable = group.GetApplicableChunkTypes();
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment()) {
        const Dravik_ChunkType *type = it.Value();
        // Leaves kinds of which a case can have several, in the user category, and excludes groups
        // themselves.
        if (type->GetInstanceNumber() != Dravik_ChunkType::InstanceNumber_Multiple ||
            type->GetCategory() != Dravik_ChunkType::Category_User ||
            type->GetId() == Dravik_GetGroupChunkTypeId())
            continue;
        auto *box = new KVF_CheckBoxGlyph(type->GetPluralName());
        if (applicable.Contains(type->GetId()))
            box->SetChecked(true, false);
        if (type->ApplicableToCurrentlySelectedNoiseModels())
            shown->AddToBottom(box);
        else
            hidden->AddToBottom(box);
        // Entered for shown and hidden boxes alike; a box missing from this map would drop its
        // kind from the group at the next save.
        TypeCheckBoxes[type->GetId()] = box;
    }
    creator.AddLabel_TopJustified("&Applies To");
    creator.AddControl(shown);
}

void Dravik_View_Group::SaveControls() {
    auto *group = GetEditedChunkAs<Dravik_Chunk_Group>();
    // Tested before anything is written, so a page without its group or grid saves nothing at all.
    if (!group || !ChoiceGrid)
        return;
    Dravik_RowsView::SaveControls();
    ChoiceGrid->Save();
    // Starts empty and takes the ticked boxes, replacing the stored set instead of adding to it.
    // That is how clearing a box removes a kind.
    KV_Set<KV_UID> types;
    for (auto it = TypeCheckBoxes.GetIterator(); it.IsValid(); it.Increment())
        if (it.Value().Value->IsChecked())
            types.Add(it.Value().Key);
    group->SetApplicableChunkTypes(types);
}
