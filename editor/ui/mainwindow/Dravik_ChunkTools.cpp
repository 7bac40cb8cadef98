/*
 * Keeps the Tools menu's group in step with the viewed chunk type, and runs the dialog through
 * which a tool gives chunks a category. The upkeep hashes every tool first and rebuilds the group
 * through the menu hooks only when the digest has changed. In the dialog two id sets decide what
 * the lists show: a request changes the case through the tool's SetCategory, moves ids between the
 * sets, then reloads both lists from them. PriorCategories takes a chunk's old category before the
 * change, which Unassign and Cancel rely on.
 */
#include "Dravik_ChunkTools.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkList.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_FilteringOptions.h"
#include "Dravik_SortingAndFiltering.h"
#include "Dravik_SortingOptions.h"
#include "Dravik_ViewId.h"
#include "KVF_ActionQueue.h"
#include "KVF_ButtonGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MenuElement.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_UID.h"

namespace {

const char *const SourceFile = "editor/ui/mainwindow/Dravik_ChunkTools";

// Whatever a menu hook reads has to be fed by the hash hook beside it, or the group keeps its old
// entries when that value changes.
struct ChunkTool {
    void (*UpdateMenuHash)(KV_Hasher &);
    void (*UpdateChunkToolsMenu)(KVF_GroupMenuElement *);
};

const ChunkTool ChunkTools[] = {
    {&Dravik_ChunkTools_SetChunkLinkField_UpdateMenuHash,
     &Dravik_ChunkTools_SetChunkLinkField_UpdateChunkToolsMenu},
    {&Dravik_ChunkTools_SetGroup_UpdateMenuHash, &Dravik_ChunkTools_SetGroup_UpdateChunkToolsMenu},
    {&Dravik_ChunkTools_SetHomeView_UpdateMenuHash, &Dravik_ChunkTools_SetHomeView_UpdateChunkToolsMenu},
    {&Dravik_ChunkTools_SetPatternAltitude_UpdateMenuHash,
     &Dravik_ChunkTools_SetPatternAltitude_UpdateChunkToolsMenu},
    {&Dravik_ChunkTools_TessamToOrvatProfileConversion_UpdateMenuHash,
     &Dravik_ChunkTools_TessamToOrvatProfileConversion_UpdateChunkToolsMenu},
};

// The digest of the last upkeep; all zero at start, so the first upkeep always builds the group.
KV_UID LastMenuHash;

} // namespace

void Dravik_ChunkTools_HashCurrentViewType(KV_Hasher &hasher) {
    hasher << Dravik_GetViewState(*Dravik_GetCurrentCase())->GetViewId().GetViewTypeId();
}

void Dravik_ChunkTools_InsureChunkToolsMenuUpToDate(KVF_GroupMenuElement *chunkToolsMenuGroup) {
    KV_AssertText(chunkToolsMenuGroup, "ChunkToolsMenuGroup", SourceFile);
    if (!chunkToolsMenuGroup)
        return;
    KV_Hasher hasher;
    for (const ChunkTool &tool : ChunkTools)
        tool.UpdateMenuHash(hasher);
    const KV_UID digest = hasher.GetHash();
    if (digest == LastMenuHash)
        return;
    LastMenuHash = digest;
    // The menu hooks append, so the old entries go first; otherwise the previous type's entries
    // would stay in the group.
    chunkToolsMenuGroup->DeleteChildren();
    for (const ChunkTool &tool : ChunkTools)
        tool.UpdateChunkToolsMenu(chunkToolsMenuGroup);
}

// ---- The assignment dialog ----------------------------------------------------------------------

namespace {

// The lists take every size the dialog gives them: all six components of their size request are
// the given values (natural and maximum large, minimum zero).
constexpr uint32_t GivenSize = 0xC99;
constexpr KVF_Coordinate Large = 0x20000000;
// A third of Large, rounded down, so the category list asks for a third of the width of either
// chunk list. The three widths add up to 0x4AAAAAAA, which still fits a signed 32-bit integer.
constexpr KVF_Coordinate CategoryWidth = 0x0AAAAAAA;

KVF_Glyph *Sized(KVF_Glyph *client, KVF_Coordinate width) {
    auto *sized = new KVF_DesiredSizeModificationGlyph(client, GivenSize);
    sized->SetDesiredSize(KVF_Point(width, Large), KVF_Point(0, 0), KVF_Point(width, Large));
    return sized;
}

KVF_Glyph *SelectAllRow(const char *text, Dravik_ChunkListGlyph *list) {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).x);
    auto *button =
        new KVF_CallbackTextButtonGlyph(text, KV_Functor<void>(list, &Dravik_ChunkListGlyph::MultiselectAll));
    button->SetFocusable(false);
    row->AddToRightEdge(button);
    return row;
}

} // namespace

// Only the ids are gathered here. The lists wait for Init_AddClients, because filling them calls
// pure virtual methods that the concrete tool cannot answer until its own constructor has run.
Dravik_ChunkTools_AssignmentDialogBox::Dravik_ChunkTools_AssignmentDialogBox(
    Dravik_Case &aCase, const Dravik_ChunkType *chunkType, const KV_ReadOnlyIterator<KV_UID> &chunkIds,
    const KV_String &toolName, const KV_String &categoryPluralName)
    : KVF_SimpleDialogBox(toolName + " Assignment Tool", ButtonsBelowRight, false), Case(aCase),
      ChunkType(chunkType), ToolName(toolName), CategoryPluralName(categoryPluralName) {
    for (KV_ReadOnlyIterator<KV_UID> it = chunkIds; it.IsValid(); it.Increment())
        UnassignedChunks.Add(it.Value());
    AddHelpTopics("Dravik_ObjectTools_id");
    AddHelpTopics("Dravik_AssignmentTool_id");
    SetUserConfigurationFolder(
        KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder("ChunkTools_AssignmentDialogBox"));
    // Labels and buttons follow the selection by polling. The action is registered under this
    // dialog, so the destructor can drop it before the queue calls a destroyed object.
    KVF_ActionQueue::QueueRepeatingAction(
        KVF_ActionQueueCallback(this, &Dravik_ChunkTools_AssignmentDialogBox::UpdateControls), this,
        KVF_ActionQueue::AddLocation_Back);
}

Dravik_ChunkTools_AssignmentDialogBox::~Dravik_ChunkTools_AssignmentDialogBox() {
    KVF_ActionQueue::RemoveAllActions(this);
}

// Clients are placed by row, then column: the rows are labels, lists and select-all buttons; the
// columns are unassigned, categories, assign buttons, assigned. The assigned list is not loaded,
// as nothing is assigned yet.
void Dravik_ChunkTools_AssignmentDialogBox::Init_AddClients() {
    auto *table = new KVF_TableLayoutGlyph(3, 4, 0);
    UnassignedLabel = new KVF_StoredLabelGlyph(KV_String());
    table->SetClient(0, 0, UnassignedLabel);
    UnassignedList = new Dravik_ChunkListGlyph;
    UnassignedList->SetAdditionalInformationAboutUndefinedValues(true);
    LoadList(UnassignedList, UnassignedChunks, KV_UID());
    table->SetClient(1, 0, Sized(UnassignedList, Large));
    table->SetClient(2, 0, SelectAllRow("&Select All", UnassignedList));

    table->SetClient(0, 1, "Available " + CategoryPluralName, KVF_Color(KVF_ColorMetric_Undefined),
                     KVF_Color(KVF_ColorMetric_Undefined));
    auto *categories = new KVF_ParameterizedStringListGlyph<KV_String>(KVF_ListGlyph::ListMode_Flat);
    // The names become roots of a flat list in the tool's order, so a row's index is also the
    // category index SetCategory expects. Sorting or nesting the rows here would break that match.
    for (KV_ReadOnlyIterator<KV_String> names = GetCategoryNames(); names.IsValid(); names.Increment())
        categories->InsertAsLastRoot(names.Value());
    // Assign reads the focused category, so the first one gets the focus at the start. Without
    // categories nothing has the focus, and Assign returns without a change.
    if (KVF_ListGlyphElement *top = categories->GetFirst()) {
        categories->KVF_ListGlyph::SetFocus(top, true);
        categories->KVF_ListGlyph::Select(top, true);
    }
    CategoryList = categories;
    table->SetClient(1, 1, Sized(categories, CategoryWidth));

    auto *buttons = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    buttons->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
    AssignButton = new KVF_CallbackTextButtonGlyph(
        ">> &Assign >>",
        KV_Functor<void>(this, &Dravik_ChunkTools_AssignmentDialogBox::ProcessAssignRequest));
    UnassignButton = new KVF_CallbackTextButtonGlyph(
        "<< &Unassign <<",
        KV_Functor<void>(this, &Dravik_ChunkTools_AssignmentDialogBox::ProcessUnassignRequest));
    buttons->AddToBottom(AssignButton);
    buttons->AddToBottom(UnassignButton);
    table->SetClient(1, 2, buttons);

    AssignedLabel = new KVF_StoredLabelGlyph(KV_String());
    table->SetClient(0, 3, AssignedLabel);
    AssignedList = new Dravik_ChunkListGlyph;
    table->SetClient(1, 3, Sized(AssignedList, Large));
    table->SetClient(2, 3, SelectAllRow("Select All", AssignedList));
    AddToClientArea(table, KV_String());
    UpdateControls();
}

// Carries the list's state across the reload: it is saved to a temporary folder, its focus is
// replaced when one is given, and it is loaded again once the new rows exist. A null focus keeps
// the saved one.
void Dravik_ChunkTools_AssignmentDialogBox::LoadList(Dravik_ChunkListGlyph *list,
                                                     const KV_Set<KV_UID> &chunks, const KV_UID &focus) {
    KV_RegistryFolder folder;
    list->SaveUserConfiguration(&folder);
    if (!focus.IsNull())
        KVF_ListGlyph::SetUserConfigurationFocusElement(&folder, focus);
    Dravik_SortingOptions sorting(ChunkType->GetId());
    const KV_UID key = GetChunkSortingKey();
    if (!key.IsNull()) {
        KV_Array<KV_UID> keys(1);
        keys[0] = key;
        sorting.SetSortingKeys(keys);
    }
    list->Reload(Case, sorting,
                 Dravik_GetPassSpecificChunkInstancesFilter(ChunkType->GetId(), chunks.GetIterator()));
    list->LoadUserConfiguration(&folder, KVF_ListGlyph::LoadUserConfiguration_DefaultElementOpenStateType(0));
}

KV_UID Dravik_ChunkTools_AssignmentDialogBox::NextFocusAfterMoving(Dravik_ChunkListGlyph *list) const {
    // Has to be called while the moved rows are still in the list and selected, that is before
    // LoadList. A null result makes LoadList keep the saved focus.
    return list->GetViewIdAfterCurrentSelectionDeleted(Dravik_ViewId(ChunkType->GetId(), KV_UID()))
        .GetInstanceId();
}

void Dravik_ChunkTools_AssignmentDialogBox::ProcessAssignRequest() {
    KVF_ListGlyphElement *category = CategoryList->GetFocusElement();
    if (!category)
        return;
    const int32_t index = int32_t(CategoryList->ComputeIndex(category, KVF_ListGlyph::Subset_Visible));
    for (auto it = UnassignedList->GetSelectedChunkInstanceIds(); it.IsValid(); it.Increment()) {
        const KV_UID id = it.Value();
        // Has to be read before SetCategory overwrites it. The list holds unassigned chunks only,
        // so this is the category from before the tool's change: a chunk that goes from A to B,
        // back to A and then to C has A recorded both times.
        PriorCategories.AddOrUpdate(id, GetCategory(id));
        SetCategory(id, index);
        UnassignedChunks.RemoveImp(id, false);
        AssignedChunks.Add(id);
    }
    const KV_UID focus = NextFocusAfterMoving(UnassignedList);
    LoadList(UnassignedList, UnassignedChunks, focus);
    LoadList(AssignedList, AssignedChunks, KV_UID());
    UnassignedList->PutOnFocusPath();
}

void Dravik_ChunkTools_AssignmentDialogBox::ProcessUnassignRequest() {
    for (auto it = AssignedList->GetSelectedChunkInstanceIds(); it.IsValid(); it.Increment()) {
        const KV_UID id = it.Value();
        KV_UID prior;
        // ProcessAssignRequest made an entry for every id in AssignedChunks. The entry stays in
        // the map after the move and is overwritten if the chunk is assigned again.
        PriorCategories.GetValue(id, prior);
        SetCategory(id, prior);
        AssignedChunks.RemoveImp(id, false);
        UnassignedChunks.Add(id);
    }
    const KV_UID focus = NextFocusAfterMoving(AssignedList);
    LoadList(UnassignedList, UnassignedChunks, KV_UID());
    LoadList(AssignedList, AssignedChunks, focus);
    UnassignedList->PutOnFocusPath();
}

void Dravik_ChunkTools_AssignmentDialogBox::UpdateControls() {
    // The repeating action is queued by the constructor, so a pass may come before Init_AddClients
    // has made the lists.
    if (!UnassignedList)
        return;
    UpdateListControls(UnassignedLabel, "Unassigned", UnassignedList, AssignButton);
    UpdateListControls(AssignedLabel, "Assigned", AssignedList, UnassignButton);
}

void Dravik_ChunkTools_AssignmentDialogBox::UpdateListControls(KVF_StoredLabelGlyph *label,
                                                               const KV_String &word,
                                                               Dravik_ChunkListGlyph *list,
                                                               KVF_ButtonGlyph *button) {
    int32_t total = 0, selected = 0;
    list->CountItems(total, selected);
    // With the word "Assigned", the plural name "Flight Tracks" and two of seven rows selected,
    // the text is "Assigned Flight Tracks  (2 of 7 selected)".
    label->SetLabelText(word + " " + ChunkType->GetPluralName() + "  (" +
                        KV_String(std::to_string(selected).c_str()) + " of " +
                        KV_String(std::to_string(total).c_str()) + " selected)");
    button->SetEnabled(selected > 0);
}

void Dravik_ChunkTools_AssignmentDialogBox::RespondToCancelButton() {
    if (AssignedChunks.GetNumElements() > 0) {
        KVF_YesOrNoDialogBox question(
            "Are you sure you want to cancel?  Doing so will discard all of your changes.", "Cancel?",
            KVF_YesOrNoDialogBox::SelectedButton_Yes, false, "&Yes", "&No", "&Cancel");
        question.Run();
        // No and Cancel are treated alike: the throw comes before any category is put back, so the
        // assignments stand and the base handler is not reached.
        if (!question.AnswerWasYes())
            throw KV_CancelCurrentOperationException();
    }
    // Chunks that were unassigned again already have their old category, so walking the assigned
    // set is enough.
    for (auto it = AssignedChunks.GetIterator(); it.IsValid(); it.Increment()) {
        KV_UID prior;
        PriorCategories.GetValue(it.Value(), prior);
        SetCategory(it.Value(), prior);
    }
    KVF_SimpleDialogBox::RespondToCancelButton();
}
