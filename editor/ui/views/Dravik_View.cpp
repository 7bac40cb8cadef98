/*
 * Builds the case editor's pages, and their controls move data between the case and the screen. A
 * page is made by Dravik_CreateView from a registered view type. CreateViewLoadControls then
 * checks that the chunk exists, fills a column through the page's AddAndLoadControls and wraps it
 * in a scroller. While the page lives, a repeating queue action calls UpdateDynamicViewState, and
 * PublicSaveControls writes the controls back. Chunks are looked up by id at each use and not kept
 * as pointers, since they can go away while the page is shown. Two statics carry the scroll offset
 * from a destroyed page to its successor.
 */
#include "Dravik_View.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_SelectedControl.h"

#include "KVF_ActionQueue.h"
#include "KVF_BorderGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ControlGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_ScrollingContainerGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KV_Assert.h"

namespace {
constexpr char SourceFile[] = "editor/ui/views/Dravik_View";

using GroupDropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

int32_t Horizontal(KVF_SizeMetricType metric) {
    return KVF_GetSizeMetric(metric).x;
}
int32_t Vertical(KVF_SizeMetricType metric) {
    return KVF_GetSizeMetric(metric).y;
}

// --- the page last destroyed --------------------------------------------------------------------

Dravik_ViewId &GetLastViewId() {
    // Holds a default-constructed id until the first page is destroyed. The page destructor writes
    // it together with the scroll offset, so the two describe the same page.
    static Dravik_ViewId lastViewId;
    return lastViewId;
}

KVF_Point &GetLastScrollAmount() {
    static KVF_Point lastScrollAmount(0, 0);
    return lastScrollAmount;
}

// --- the view-type registry ---------------------------------------------------------------------

KV_Map<KV_UID, Dravik_ViewType *> &GetRegisteredTypeIdToTypeMap() {
    // The map holds plain pointers and does not own the view types. As a function-local static it
    // is built on the first call, even when that call comes from another static object's
    // constructor.
    static KV_Map<KV_UID, Dravik_ViewType *> registry;
    return registry;
}

// --- group rows ---------------------------------------------------------------------------------

// One group row's control: the group's dropdown and its "go to" button. A click anywhere in the
// row gives the dropdown the focus; the button and Ctrl+G (Shift either way, without Alt) open the
// group's page once the current message has been handled.
class GroupItemSelectionOrganizer : public KVF_RowGlyph {
public:
    GroupItemSelectionOrganizer(const KV_UID &groupId, GroupDropdown *dropdown,
                                KVF_StandardBitmapButtonGlyph *button)
        : KVF_RowGlyph(RowJustify_Bottom), GroupId(groupId), Dropdown(dropdown), Button(button) {
        // The row is centred on nothing but its bottom edge: dropdown, fixed gap, button. The kept
        // pointers refer to children of this row, so they are used only while the row lives.
        AddToRightEdge(Dropdown);
        AddToRightEdge(new KVF_HorizontalGlueGlyph(Horizontal(KVF_SizeMetric_Space8)));
        AddToRightEdge(Button);
    }

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override {
        // A notification can arrive in two passes. Acting on the first alone makes one click ask
        // for the group's page once, and the base class still gets the message afterwards.
        if (!secondTry) {
            auto *change = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message);
            if (change && change->GetControl() == Button)
                GoToGroup();
        }
        KVF_RowGlyph::HandleNotification(message, secondTry);
    }

    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override {
        if (!secondTry && IsEnabled())
            Dropdown->PutOnFocusPath();
        KVF_RowGlyph::HandleMouseLeftDown(message, secondTry);
    }

    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override {
        // The base class goes first and the shortcut acts only on the second pass, if nothing has
        // handled the key. A focused control that uses the key itself therefore keeps it.
        KVF_RowGlyph::HandleKey(message, secondTry);
        if (!secondTry || message.IsHandled() || !IsEnabled())
            return;
        if ((message.Key == 'G' || message.Key == 'g') &&
            message.Modifiers(KVF_Shift_Any, KVF_Control_Down, KVF_Alt_Up)) {
            GoToGroup();
            // Marks the key as used, so that no later handler acts on the same Ctrl+G.
            message.SetHandled();
        }
    }

    // The page change waits in the action queue, so this row outlives the message being handled.
    void GoToGroup() {
        // The row keeps the group's id, not a pointer, because the group may be deleted while the
        // page is shown. The lookup then gives null and the click or key changes no page.
        Dravik_Chunk *group = Dravik_GetCurrentCase()->GetChunkByInstanceId(GroupId);
        if (group)
            Dravik_GoToView(Dravik_ViewId(group->GetTypeId(), group->GetInstanceId()));
    }

private:
    KV_UID GroupId;
    GroupDropdown *Dropdown;
    KVF_StandardBitmapButtonGlyph *Button;
};

KV_String GoToGroupTooltip(const KV_String &groupName) {
    // For a group named Season the text is: Go To Group "Season"  (Ctrl+G). The shortcut named
    // here is the one HandleKey tests, so the two must change together.
    return KV_String("Go To Group \"") + groupName + "\"  (Ctrl+G)";
}

KVF_Glyph *CreateSectionLabel(const KV_String &text, KVF_FontMetricType font) {
    auto *label = new KVF_StoredAttributeLabelGlyph(text);
    label->SetLabelFont(KVF_GetFontMetric(font));
    label->SetIsHorizontallyStretchable(false);
    return label;
}
} // namespace

// --- Dravik_TableCreator ------------------------------------------------------------------------

Dravik_TableCreator::Dravik_TableCreator(KVF_ColumnGlyph *column) {
    MakeTable();
    column->AddToBottom(Table);
}

Dravik_TableCreator::Dravik_TableCreator(KVF_TableLayoutGlyph *parent) {
    MakeTable();
    parent->AddToEnd(Table);
}

// Both constructors call this before handing the table to its parent. The table starts with one
// row and two columns, and only the label column gets its format here; rows are filled later
// through RowIndex.
void Dravik_TableCreator::MakeTable() {
    Table = new KVF_TableLayoutGlyph(1, 2, KVF_TableLayoutGlyph::CenteredRowsWithoutLeftMargin);
    KVF_TableLayoutGlyph::FormatInfoStruct &labels = Table->AccessColumnFormatInfo(0);
    labels.HorizontalJustification = KVF_Rectangle::HorizontalJustification_Right;
    labels.RightMargin = Horizontal(KVF_SizeMetric_Space24);
}

void Dravik_TableCreator::StackWhenNarrow() {
    // AddControl_Start copies this flag into each row it opens, so a row started before the call
    // does not wrap. Call it before adding rows.
    Stacks = true;
    Table->SetStacksColumnsWhenNarrow(true);
}

void Dravik_TableCreator::AddLabel(const KV_String &text) {
    // Remembered because the control is added by a later call, which names its envelope by this
    // text. A control added without a new label takes the previous row's label as its name.
    LastLabel = text;
    Table->SetClient(RowIndex, 0, text, KVF_Color(KVF_ColorMetric_Undefined),
                     KVF_Color(KVF_ColorMetric_Undefined));
}

void Dravik_TableCreator::AddLabel_TopJustified(const KV_String &text) {
    AddLabel(text);
    Table->AccessCellFormatInfo(RowIndex, 0).VerticalJustification = KVF_Rectangle::VerticalJustification_Top;
}

// Puts the glyph beside the label already set in the same row and then moves on. A label must
// therefore be set before its control: once RowIndex has advanced, AddLabel writes to the next
// row.
void Dravik_TableCreator::Place(KVF_Glyph *glyph) {
    Table->SetClient(RowIndex, 1, glyph);
    ++RowIndex;
}

void Dravik_TableCreator::AddControl(KVF_Glyph *control) {
    Place(new Dravik_SelectedControl_Envelope(control, LastLabel));
}

void Dravik_TableCreator::Add(const KV_String &label, KVF_Glyph *control) {
    AddLabel(label);
    AddControl(control);
}

void Dravik_TableCreator::Add(const KV_String &label, KVF_Glyph *control, const KV_String &trailingText) {
    AddLabel(label);
    // The envelope goes around the whole row, control and text together, and is named by the label
    // alone. With label Height and trailing text m, the cell shows the control followed by two
    // blanks and m, and the name is Height.
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->AddToRightEdge(control);
    row->AddToRightEdge(new KVF_InlineStoredLabelGlyph(KV_String("  ") + trailingText));
    AddControl(row);
}

void Dravik_TableCreator::AddControl_Start() {
    // Rows cannot be nested. The test after the assertion keeps the row already open, with the
    // controls in it, if execution continues past the assertion.
    KV_AssertText(WorkRow == nullptr, "WorkRow == nullptr", SourceFile);
    if (WorkRow)
        return;
    WorkRow = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    WorkRow->SetWrapping(Stacks);
}

void Dravik_TableCreator::AddControl_AddControl(KVF_Glyph *control) {
    KV_AssertText(WorkRow != nullptr, "WorkRow", SourceFile);
    // Each control in the row gets its own envelope, so focus can return to one control and not
    // just to the row. The name uses the labels as they stand now, so an in-row label added
    // afterwards does not affect it.
    KVF_Glyph *envelope = new Dravik_SelectedControl_Envelope(control, LastLabel, LastInRowLabel);
    if (WorkRow)
        WorkRow->AddToRightEdge(envelope);
    else
        delete envelope;
}

void Dravik_TableCreator::AddControl_AddLabel(const KV_String &text) {
    KV_AssertText(WorkRow != nullptr, "WorkRow", SourceFile);
    if (!WorkRow)
        return;
    // Stays set after AddControl_End. The first control of a later row is thus named with this
    // text too, until another in-row label replaces it.
    LastInRowLabel = text;
    WorkRow->AddToRightEdge(new KVF_InlineStoredLabelGlyph(text));
}

void Dravik_TableCreator::AddControl_AddSpace() {
    KV_AssertText(WorkRow != nullptr, "WorkRow", SourceFile);
    if (WorkRow)
        WorkRow->AddToRightEdge(new KVF_HorizontalGlueGlyph(Horizontal(KVF_SizeMetric_Space16)));
}

void Dravik_TableCreator::AddControl_End() {
    KV_AssertText(WorkRow != nullptr, "WorkRow", SourceFile);
    if (!WorkRow)
        return;
    // The row goes into the table without an envelope of its own, since its controls already have
    // theirs. Until this call the table does not hold the row, so each AddControl_Start needs its
    // AddControl_End.
    Place(WorkRow);
    // Cleared so that the next AddControl_Start can open a new row; the table holds the finished
    // one.
    WorkRow = nullptr;
}

void Dravik_TableCreator::AddSpace_SingleLine() {
    KV_AssertText(RowIndex > 0, "RowIndex > 0", SourceFile);
    // RowIndex is the row still to be filled, so the gap appears above whatever is added next.
    Table->AccessRowFormatInfo(RowIndex).TopMargin = Vertical(KVF_SizeMetric_Space16);
}

void Dravik_TableCreator::AddSectionLabel(KV_String text) {
    // With RowIndex 3, row 3 gets the top margin, the heading and the bottom margin, and the next
    // control goes to row 4. At RowIndex 0 the top margin is left out. LastLabel is not changed by
    // a heading.
    if (RowIndex > 0)
        Table->AccessRowFormatInfo(RowIndex).TopMargin = Vertical(KVF_SizeMetric_Space16);
    Table->SetClient(RowIndex, 1, Dravik_CreateSectionLabelGlyph(text));
    Table->AccessRowFormatInfo(RowIndex).BottomMargin = Vertical(KVF_SizeMetric_Space4);
    ++RowIndex;
}

KVF_Glyph *Dravik_CreateSectionLabelGlyph(const KV_String &text) {
    return CreateSectionLabel(text, KVF_FontMetric_SectionLabel);
}

KVF_Glyph *Dravik_CreateSmallSectionLabelGlyph(const KV_String &text) {
    return CreateSectionLabel(text, KVF_FontMetric_SmallSectionLabel);
}

// --- Dravik_View --------------------------------------------------------------------------------

Dravik_View::Dravik_View(const Dravik_ViewId &viewId) : ViewId(viewId) {
    // The queue holds a pointer to this page, with the page as the action's owner. The destructor
    // relies on that owner to take the action out again.
    KVF_ActionQueue::QueueRepeatingAction(KVF_ActionQueueCallback(this, &Dravik_View::UpdateDynamicViewState),
                                          this, KVF_ActionQueue::AddLocation_Back);
}

Dravik_View::~Dravik_View() {
    // A page whose CreateViewLoadControls never ran has no scroller and records the offset (0, 0).
    GetLastScrollAmount() = Scroller ? Scroller->GetAmountScrolled() : KVF_Point(0, 0);
    Scroller = nullptr;
    GetLastViewId() = ViewId;
    // Must happen before the page is gone, or the queue would call UpdateDynamicViewState on a
    // destroyed object.
    KVF_ActionQueue::RemoveAllActions(this);
    GroupControls.Clear();
}

KVF_Glyph *Dravik_View::CreateViewLoadControls() {
    // Set before any control is added, because GetEditedChunk returns null while it is false, and
    // a page may call that from AddAndLoadControls.
    ChunkPresentAtBuild = LookUpChunk() != nullptr;
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->SetInterglyphMargin(Vertical(KVF_SizeMetric_Space8));
    // Without its chunk a page has nothing to load or to save into: it gets the blank page's frame
    // and no controls, which a user could otherwise fill in for nothing.
    if (ChunkPresentAtBuild)
        AddAndLoadControls(column);
    else
        Dravik_View::AddAndLoadControls(column);
    auto *margin = new KVF_MarginGlyph(column, KVF_GetSizeMetric(KVF_SizeMetric_Space16), 0);
    Scroller = new KVF_ScrollingContainerGlyph(margin, KVF_Point(0, 0), ScrollBarVisibility_AsNeeded,
                                               ScrollBarVisibility_AsNeeded, KVF_Canvas::Border_None,
                                               KVF_Point(0, 0));
    Scroller->SetMouseWheelSupport(true);
    // Only a page with the same id as the one last destroyed gets the offset back. When a page is
    // rebuilt, the old one must therefore be destroyed before this runs; a page for another id
    // starts at the top.
    if (ViewId == GetLastViewId())
        Scroller->SetInitialAmountScrolled(GetLastScrollAmount());
    return new KVF_BorderGlyph(Scroller, KV_String(), KVF_BorderGlyph::LabelPosition_TopLeft, KVF_Point(0, 0),
                               KVF_Canvas::Border_Sunken, 0);
}

void Dravik_View::AddAndLoadControls(KVF_ColumnGlyph *column) {
    column->AddToBottom(new KVF_NullDrawableGlyph());
}

void Dravik_View::PublicSaveControls() {
    SaveControls();
    SaveGroupControls();
}

KV_UID Dravik_View::ComputeWatchedDataChecksum() {
    Dravik_Chunk *chunk = LookUpChunk();
    // The null UID stands for a missing chunk, so a caller that compares checksums can also notice
    // the chunk going away.
    return chunk ? chunk->GetFullChecksum() : KV_UID();
}

Dravik_Chunk *Dravik_View::LookUpChunk() const {
    // With a null instance id, the type id is itself the key under which the single-instance chunk
    // is found. With an instance id, the type id is not tried.
    const KV_UID key = ViewId.GetInstanceId().IsNull() ? ViewId.GetViewTypeId() : ViewId.GetInstanceId();
    return Dravik_GetCurrentCase()->GetChunkByInstanceId(key);
}

Dravik_Chunk *Dravik_View::GetEditedChunk() const {
    // If the chunk was missing at build time and comes back later, for example through an undo,
    // the result is still null: the page has no controls, and saving from it would have nothing to
    // read.
    return ChunkPresentAtBuild ? LookUpChunk() : nullptr;
}

void Dravik_View::AddAndLoadGroupControls(Dravik_TableCreator &creator) {
    // Drops pointers to the dropdowns of an earlier build, and keeps the AddNew calls below from
    // meeting keys already in the map.
    GroupControls.Clear();
    Dravik_Case &currentCase = *Dravik_GetCurrentCase();
    Dravik_Chunk *chunk = currentCase.GetChunkByInstanceId(ViewId.GetInstanceId());
    // A group's own page gets no group rows; SaveGroupControls makes the same test.
    if (!chunk || chunk->GetTypeId() == Dravik_GetGroupChunkTypeId())
        return;
    const KV_Map<KV_UID, KV_UID> &settings = chunk->GetGroupSettings();
    for (auto it = Dravik_GetGroups(currentCase); it.IsValid(); it.Increment()) {
        Dravik_Chunk_Group *group = it.Value();
        const KV_Array<Dravik_GroupItem> &items = group->GetItems();
        if (!group->GetApplicableChunkTypes().Contains(chunk->GetTypeId()) || items.GetLength() == 0)
            continue;
        auto *dropdown = new GroupDropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
        for (int32_t i = 0; i < items.GetLength(); ++i)
            dropdown->AddElement(items[i].GetName());
        // Starts as the null UID, and the result of GetValue is not tested. For a group without a
        // setting, the name shown is the one the group gives for the null id.
        KV_UID itemId;
        settings.GetValue(group->GetInstanceId(), itemId);
        dropdown->SetValue(group->GetItemNameFromItemId(itemId));
        // The dropdown is both in the glyph tree and in this map, which lets SaveGroupControls
        // read each choice back by group id.
        GroupControls.AddNew(group->GetInstanceId(), dropdown);

        auto *button = new KVF_StandardBitmapButtonGlyph("Dravik_GotoToolbarButtonBitmap",
                                                         KVF_ButtonGlyph::ToggleMode_OneState,
                                                         KVF_ButtonGlyph::State_Up);
        button->SetTooltipMessageText(GoToGroupTooltip(group->GetInstanceName()));
        creator.AddLabel(group->GetInstanceName());
        creator.AddControl(new GroupItemSelectionOrganizer(group->GetInstanceId(), dropdown, button));
    }
}

void Dravik_View::SaveGroupControls() {
    // A page without group rows leaves the chunk's settings untouched instead of storing an empty
    // map.
    if (GroupControls.GetNumElements() == 0)
        return;
    Dravik_Case &currentCase = *Dravik_GetCurrentCase();
    Dravik_Chunk *chunk = currentCase.GetChunkByInstanceId(ViewId.GetInstanceId());
    if (!chunk || chunk->GetTypeId() == Dravik_GetGroupChunkTypeId())
        return;
    KV_Map<KV_UID, KV_UID> settings;
    for (auto it = GroupControls.GetIterator(); it.IsValid(); it.Increment()) {
        const KV_UID groupId = it.Value().Key;
        auto *dropdown = dynamic_cast<GroupDropdown *>(it.Value().Value);
        KV_AssertText(dropdown != nullptr, "GroupControl", SourceFile);
        // A group deleted while the page was shown has no item to store; its row is skipped.
        Dravik_Chunk_Group *group = Dravik_GetGroup(groupId, currentCase);
        if (!dropdown || !group)
            continue;
        // The dropdown holds item names while the chunk stores item ids, so saving reverses the
        // translation made on loading.
        settings.AddNew(groupId, group->GetItemIdFromItemName(dropdown->GetValue()));
    }
    // The settings are collected first and handed over in one call, after all rows have been read.
    chunk->SetGroupSettings(settings);
}

// --- view types and view creation ---------------------------------------------------------------

Dravik_ViewType::Dravik_ViewType(const KV_UID &id) : Id(id) {
    // Runs while the derived view type is still under construction. That works because
    // registration reads only Id, already initialised, and stores the pointer without calling
    // CreateView.
    RegisterType(this);
}

Dravik_ViewType::~Dravik_ViewType() = default;

void Dravik_ViewType::RegisterType(Dravik_ViewType *type) {
    GetRegisteredTypeIdToTypeMap().AddNew(type->GetId(), type);
}

Dravik_ViewType *Dravik_ViewType::GetViewTypeFromId(const KV_UID &id) {
    // Null is the answer for an id that was never registered; Dravik_CreateView tests for it.
    Dravik_ViewType *type = nullptr;
    GetRegisteredTypeIdToTypeMap().GetValue(id, type);
    return type;
}

Dravik_View *Dravik_CreateView(const Dravik_ViewId &viewId) {
    if (const Dravik_ViewType *type = Dravik_ViewType::GetViewTypeFromId(viewId.GetViewTypeId())) {
        Dravik_Case &currentCase = *Dravik_GetCurrentCase();
        // Either lookup is enough: the first finds a chunk by its instance, the second a
        // single-instance chunk held under its type id. If both fail, control falls through to the
        // blank page.
        if (currentCase.GetChunkByInstanceId(viewId.GetInstanceId()) ||
            currentCase.GetChunkByInstanceId(viewId.GetViewTypeId()))
            return type->CreateView(viewId);
    }
    return new Dravik_View_DefaultBlank(viewId);
}
