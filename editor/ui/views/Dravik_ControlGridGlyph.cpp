/*
 * Runs an editable table inside a view's page: a toolbar over a table layout with one row per item
 * and a mark on the selected row. Concrete grids fill the cells and change the data; this code
 * drives selection, keys, adding, deleting, moving, sorting and the clipboard. An operation
 * validates the controls first, then changes rows or data, and last refreshes layout, selection
 * and buttons. A repeating queued action makes the selection follow the keyboard focus, and a
 * second queue carries the selected item's name to the map. Dialogs can destroy the grid in
 * mid-operation, so operations test a life token after them.
 */
#include "Dravik_ControlGridGlyph.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_Subsystem_TextPane.h"
#include "Dravik_UserInterfaceMessages.h"
#include "Dravik_View.h"
#include "Dravik_Workspace.h"

#include "KVF_ActionQueue.h"
#include "KVF_ButtonGlyph.h"
#include "KVF_ControlGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_GridColumns.h"
#include "KVF_KeyCodes.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Message.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_ScrollingContainerGlyph.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StoredSetOfStringsListGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_Tooltips.h"
#include "KVF_ValidationFailure.h"
#include "KVF_Window.h"
#include "KVIMGIO_ImageFile.h"
#include "KVLOW_WINUSER.h"
#include "KVR_Clipboard.h"
#include "KVR_Cursor.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStreamSource.h"
#include "KV_StringSubroutines.h"

#include <algorithm>
#include <memory>

namespace {
constexpr char SourceFile[] = "editor/ui/views/Dravik_ControlGridGlyph";

// Table row 0 holds the headers and column 0 the indicators: item i is table row i + 1, its field f
// table column f + 1.
constexpr int32_t HeaderRows = 1;
constexpr int32_t IndicatorColumns = 1;

// The resource is loaded on the first call only. Later calls return a reference to the same image,
// which stays valid until the program ends, so changing a row's icon needs no reload.
const KVIMG_Image &GetImage_RowSelectionIcon_NotSelected() {
    static const KVIMG_Image image =
        KVIMGIO_LoadFromResource("Dravik_RowSelectionIcon_NotSelected", 0, KVIMGIO_ImageFormatBestGuess_None);
    return image;
}

const KVIMG_Image &GetImage_RowSelectionIcon_Selected() {
    static const KVIMG_Image image =
        KVIMGIO_LoadFromResource("Dravik_RowSelectionIcon_Selected", 0, KVIMGIO_ImageFormatBestGuess_None);
    return image;
}

// Shift may be up or down, so Ctrl+Shift+A counts as Ctrl+A. Alt must be up, which also keeps out
// AltGr characters, since Windows reports AltGr as Ctrl and Alt together.
bool IsCtrlKey(const KVF_KeyMessage &message) {
    return message.Modifiers(KVF_Shift_Any, KVF_Control_Down, KVF_Alt_Up);
}

// The second argument must be a capital from A to Z; the test then accepts both cases. For 'D' the
// lower-case form is 68 - 65 + 97 = 100, which is 'd'.
bool IsLetter(char key, char upper) {
    return key == upper || key == upper - 'A' + 'a';
}

// The one pending map selection of the program. It holds the object's name only, so it outlives
// the grid that queued it.
class Dravik_ControlGridGlyph_SelectSelectedItemOnMap_QueuedActionReference
    : public KVF_QueuedActionReference {
public:
    explicit Dravik_ControlGridGlyph_SelectSelectedItemOnMap_QueuedActionReference(const KV_String &name)
        : MapObjectName(name) {}
    ~Dravik_ControlGridGlyph_SelectSelectedItemOnMap_QueuedActionReference() override = default;

    // The map changes once the user has let go of keys and buttons.
    void Perform() override {
        // Returning without removing the action leaves it in the queue. It was queued as a
        // repeating one, so it is tried again on later passes until everything is released.
        if (KVF_Window::IsAnyNonModifierKeyOrMouseButtonDown())
            return;
        // Removing the queue's actions can destroy this very object, so the name is copied to a
        // local first and no member is touched after the removal.
        const KV_String name = MapObjectName;
        // Without the removal the repeating action would select the same object on every pass. It
        // comes before the update so that a selection queued in the course of the update is not
        // thrown away with this one.
        KVF_ActionQueue::RemoveAllActions(QueueId());
        Dravik_GetSelectionManager().UpdateSelectedObject(name);
    }

    // The identifier is the address of the static, which no other object shares; its value is not
    // read. Since it belongs to the class and not to a grid, one removal drops the pending
    // selection whichever grid queued it.
    static KVF_QueuedActionID QueueId() {
        static const char id = 0;
        return &id;
    }

private:
    KV_String MapObjectName;
};

// Whether the glyph still exists after a nested message loop (a dialog) that may have rebuilt the
// page around it.
class LifeCheck {
public:
    // Make one at the start of an operation, while the glyph surely exists. It holds only a weak
    // reference, so it does not prolong the token's life, and as a local of the operation it can
    // still be asked when the glyph's own members are gone.
    explicit LifeCheck(const std::shared_ptr<int> &token) : Watch(token) {}
    // Ends the operation quietly when the glyph is gone.
    void InsureAlive() const {
        // An exception and not a plain return, because callers further up the stack may belong to
        // the same destroyed page; unwinding takes them out as well.
        if (Watch.expired())
            throw KV_CancelCurrentOperationException();
    }

private:
    std::weak_ptr<int> Watch;
};

} // namespace

// ---- the indicator ----

Dravik_ControlGrid_SelectedItemIndicatorImageDisplayGlyph::
    Dravik_ControlGrid_SelectedItemIndicatorImageDisplayGlyph(Dravik_ControlGridGlyph *)
    : KVF_ImageDisplayGlyph(GetImage_RowSelectionIcon_NotSelected()) {
    SetRecolor(true);
}

Dravik_ControlGrid_SelectedItemIndicatorImageDisplayGlyph::
    ~Dravik_ControlGrid_SelectedItemIndicatorImageDisplayGlyph() = default;

// UpdateDynamicViewState calls this for every row each time it runs. The early return means that
// only the rows whose state really changes, normally the old and the new selected one, get a new
// image.
void Dravik_ControlGrid_SelectedItemIndicatorImageDisplayGlyph::SetSelected(bool selected) {
    if (selected == IsSelected)
        return;
    IsSelected = selected;
    SetImage(selected ? GetImage_RowSelectionIcon_Selected() : GetImage_RowSelectionIcon_NotSelected());
}

// The tooltip is offered on the second pass and for the selected row only. Other rows leave the
// message unhandled, so another glyph may still answer it.
void Dravik_ControlGrid_SelectedItemIndicatorImageDisplayGlyph::HandleGenericMessage(
    KVF_GenericMessage &message, bool secondTry) {
    KVF_ImageDisplayGlyph::HandleGenericMessage(message, secondTry);
    if (!secondTry || message.IsHandled() || !IsSelected)
        return;
    if (auto *tooltip = dynamic_cast<KVF_TooltipsMessage *>(&message)) {
        tooltip->SetMessageText("This is the selected table row.");
        message.SetHandled();
    }
}

// The hand shows that the cell can be clicked: the indicator handles no click itself, and the
// grid's HandleMouseLeftDown turns it into a selection of the row.
void Dravik_ControlGrid_SelectedItemIndicatorImageDisplayGlyph::HandleMouseSetCursor(
    KVF_SetCursorMouseMessage &message, bool) {
    if (!IsEnabled())
        return;
    KVR_Cursor::SetCursor(KVF_GetCursorMetric(KVF_CursorMetric_PointingHand));
    message.SetHandled();
}

// ---- the quick-add box ----

Dravik_ControlGrid_QuickAddControlGlyph::Dravik_ControlGrid_QuickAddControlGlyph(
    const KV_Functor<void> &addCallback, const KV_String &itemName, const KV_String &quickAddHints)
    : KVF_ClientWithPopupButtonControlGlyph(FocusCode_Client), AddCallback(addCallback), ItemName(itemName),
      QuickAddHints(quickAddHints) {}

Dravik_ControlGrid_QuickAddControlGlyph::~Dravik_ControlGrid_QuickAddControlGlyph() {}

// NarrowsInNarrowPane is read while the client is created, so it has to be set before that;
// CreateToolbarOrganizer does so right after constructing the box. Setting the member later does
// not change an edit that already exists.
KVF_Glyph *Dravik_ControlGrid_QuickAddControlGlyph::CreateClientGlyph() {
    auto *edit = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    edit->SetBorder(KVF_Canvas::Border_None);
    edit->SetHideBackgroundSelectedBorder(true);
    edit->SetFixedSize(15, 1,
                       NarrowsInNarrowPane ? KVF_TextEditGlyph::HorizontallyCompressible
                                           : KVF_TextEditGlyph::HorizontallyFixed,
                       KVF_TextEditGlyph::VerticallyFixed);
    return edit;
}

KV_String Dravik_ControlGrid_QuickAddControlGlyph::Cust_GetButtonBitmapResourceName() const {
    return "Dravik_AddPlusSignSmallButtonBitmap";
}

KV_String Dravik_ControlGrid_QuickAddControlGlyph::Cust_GetButtonTooltipMessage() const {
    return "Add New " + ItemName + "  (Ctrl+A  or  Enter)";
}

KVF_Glyph *Dravik_ControlGrid_QuickAddControlGlyph::Cust_CreateExtraButtons_RightOfPopupButtons() const {
    // This method is const, but the callback needs a non-const pointer for ShowHints. The cast
    // changes nothing in the box, as ShowHints only reads the hints.
    auto *self = const_cast<Dravik_ControlGrid_QuickAddControlGlyph *>(this);
    auto *button = new KVF_CallbackStandardBitmapButtonGlyph(
        "Dravik_QuickAddSmallButtonBitmap",
        KV_Functor<void>(self, &Dravik_ControlGrid_QuickAddControlGlyph::ShowHints));
    button->SetStretchBitmap(false);
    button->SetTooltipMessageText("Quick-Add Hints  (Ctrl+H)");
    return button;
}

// Reached from the + button and, through HandleKeyUp, from Enter. No text is passed along: the
// callback is the grid's Add, and AddAtIndex fetches the text with GetText and empties the box
// once AddItems has reported no error.
void Dravik_ControlGrid_QuickAddControlGlyph::ProcessPopupButtonPressed() {
    const LifeCheck life(LifeToken);
    AddCallback();
    // The add may have run dialogs in which the page was rebuilt: then nothing of this box is left
    // to notify from.
    life.InsureAlive();
}

void Dravik_ControlGrid_QuickAddControlGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    KVF_ClientWithPopupButtonControlGlyph::HandleKey(message, secondTry);
    if (message.IsHandled() || !IsEnabled())
        return;
    if (!secondTry && IsLetter(message.Key, 'H') &&
        message.Modifiers(KVF_Shift_Any, KVF_Control_Down, KVF_Alt_Up)) {
        // ShowHints runs a dialog, in whose message loop this box may vanish. The message is
        // therefore marked first, and nothing of the box is used afterwards.
        message.SetHandled();
        ShowHints();
        return;
    }
    // The add comes when Enter is released, so that the key's own release reaches no new control.
    if (secondTry && message.Key == KVF_Key_Enter)
        message.SetHandled();
}

// The other half of HandleKey's Enter handling: the press is merely swallowed there, and the
// release starts the add here, on the first pass.
void Dravik_ControlGrid_QuickAddControlGlyph::HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) {
    KVF_ClientWithPopupButtonControlGlyph::HandleKeyUp(message, secondTry);
    if (secondTry || message.IsHandled() || !IsEnabled() || message.Key != KVF_Key_Enter)
        return;
    // Marked before the add, because the add can leave by an exception, and a call placed after it
    // would then be skipped.
    message.SetHandled();
    CallProcessPopupButtonPressed();
}

KV_String Dravik_ControlGrid_QuickAddControlGlyph::GetText() const {
    return GetTextEditGlyph()->GetText();
}

void Dravik_ControlGrid_QuickAddControlGlyph::SetText(const KV_String &text) {
    GetTextEditGlyph()->SetText(text);
}

// The cast succeeds because CreateClientGlyph makes exactly this type. Whoever changes the client
// there must change this too, since GetText and SetText use the result without a test; both also
// need the client to have been created.
KVF_TextEditGlyph *Dravik_ControlGrid_QuickAddControlGlyph::GetTextEditGlyph() const {
    auto *edit = dynamic_cast<KVF_TextEditGlyph *>(const_cast<KVF_Glyph *>(GetClient()));
    KV_AssertText(edit, "TEG", SourceFile);
    return edit;
}

// Line breaks and indents are set by hand to suit the fixed-width font ShowHints asks for. The
// grid's own hints go in unchanged, so they must bring their own breaks; the closing text starts
// with a single newline, which gives a blank line only if the hints end with one.
KV_String Dravik_ControlGrid_QuickAddControlGlyph::ComposeHintsText(const KV_String &quickAddHints) {
    return KV_String(
               "\n  The quick-add feature lets you efficiently add rows to this table.  To  \n"
               "  add a row, type a quick-add command into the text box, then press either  \n"
               "  the Enter key or the + button.  \n\n"
               "  The quick-add commands are somewhat cryptic, but once learned, they allow  \n"
               "  you to add rows very quickly.  Frequent users will find it worthwhile \n"
               "  spending a few minutes learning the quick-add commands.  \n\n"
               "  Here are some examples of commands that can be typed into this quick-add box.  \n\n") +
           quickAddHints +
           "\n  The quick-add feature is optional.  To add a row without using the quick-  \n"
           "  add feature, press the + button without typing a quick-add command.  \n";
}

void Dravik_ControlGrid_QuickAddControlGlyph::ShowHints() {
    KVF_SimpleTextReportDialogBox box(ComposeHintsText(QuickAddHints), "Quick-Add Hints",
                                      KVF_SimpleTextReportDialogBox::Options_FixedWidthFont);
    box.Run();
}

// ---- the grid ----

Dravik_ControlGridGlyph::Dravik_ControlGridGlyph(Dravik_View *view, const KV_String &itemName, uint32_t flags,
                                                 const KV_String &toolbarLabelText)
    : KVF_ColumnGlyph(ColumnJustify_Left), OwnerView(view), ItemName(itemName),
      ItemNamePlural(itemName + "s"), GridFlags(flags), ToolbarLabelText(toolbarLabelText) {
    SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).y);
    // Queued under the grid's own address, which is how the destructor finds it again. It is
    // queued before InitializeSelf has built anything, hence the test for a missing table in
    // UpdateDynamicViewState.
    KVF_ActionQueue::QueueRepeatingAction(
        KV_Functor<void>(this, &Dravik_ControlGridGlyph::UpdateDynamicViewState), this,
        KVF_ActionQueue::AddLocation_Back);
}

Dravik_ControlGridGlyph::~Dravik_ControlGridGlyph() {
    // The repeating action holds a plain pointer to this grid; left in the queue it would call
    // into a destroyed object. A map selection still pending has its own queue identifier and is
    // not removed here.
    KVF_ActionQueue::RemoveAllActions(this);
}

void Dravik_ControlGridGlyph::InitializeSelf() {
    KVF_ColumnGlyph::InitializeSelf();
    // The toolbar comes first both to stand above the table and because UpdateDynamicViewState at
    // the end uses the add control and the delete button without testing them. Rows have to exist
    // before the indicators are made, as these are created only for rows already in the table.
    AddToEnd(CreateToolbarOrganizer());
    CreateTableOrganizer();
    CreateAndLoadControls();
    InsureSelectedRowIndicatorGlyphsCreated();
    TableLayoutGlyph->SortClientGlyphs();
    UpdateDynamicViewState();
}

// The table starts with the header row alone, so the item count is 0 until CreateAndLoadControls
// adds rows. The number of columns is settled here: four fields give five columns, with field 3 in
// column 4.
void Dravik_ControlGridGlyph::CreateTableOrganizer() {
    TableLayoutGlyph = new KVF_TableLayoutGlyph(1, GetNumFields() + IndicatorColumns);
    if (TableScrollsSideways) {
        // No border and no bar while the table fits, so that it looks as it would unscrolled; the
        // page lays it out again when rows come and go.
        auto *scroller = new KVF_ScrollingContainerGlyph(
            TableLayoutGlyph, KVF_Point(0, 0), ScrollBarVisibility_Never, ScrollBarVisibility_AsNeeded,
            KVF_Canvas::Border_None, KVF_Point(0, 0));
        scroller->SetTakesClientHeight(true);
        scroller->SetIsResizeAnchor(false);
        AddToEnd(scroller);
    } else {
        AddToEnd(TableLayoutGlyph);
    }
    TableLayoutGlyph->SetSupportExtendedNavigationKeys(true);
    auto &all = TableLayoutGlyph->AccessGridFormatInfo();
    all.HorizontalJustification = KVF_Rectangle::HorizontalJustification_Center;
    all.VerticalJustification = KVF_Rectangle::VerticalJustification_Center;
    all.TopMargin = KVF_GetSizeMetric(KVF_SizeMetric_Space2).y;
    all.BottomMargin = all.LeftMargin = all.RightMargin = 0;
    // The header row departs from the settings for the whole grid. Aligned to the bottom, a
    // one-line header stands next to the fields even when a neighbouring header takes two lines.
    auto &headers = TableLayoutGlyph->AccessRowFormatInfo(0);
    headers.VerticalJustification = KVF_Rectangle::VerticalJustification_Bottom;
    headers.TopMargin = 0;
    headers.BottomMargin = KVF_GetSizeMetric(KVF_SizeMetric_Space4).y;
    TableLayoutGlyph->AccessColumnFormatInfo(0).RightMargin = 0;
    // The last field is left out, so no empty strip follows the table. With three fields the loop
    // sets columns 1 and 2, and column 3 stays with the grid's margin of 0.
    for (int32_t f = 0; f + 1 < GetNumFields(); ++f)
        TableLayoutGlyph->AccessColumnFormatInfo(f + IndicatorColumns).RightMargin = GetFieldRightMargin(f);
    SetFieldHeaders();
}

int32_t Dravik_ControlGridGlyph::GetFieldRightMargin(int32_t) const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space16).x;
}

// The default for grids that cannot sort: -1 tells RespondToSortRequest that nothing changed. A
// grid that sorts receives the selected item's index and returns the index to select afterwards.
int32_t Dravik_ControlGridGlyph::SortItems(int32_t) {
    return -1;
}

KV_String Dravik_ControlGridGlyph::GetAddButtonTooltipMessageText() const {
    return "Add New " + ItemName + "  (Ctrl+A)";
}

KV_String Dravik_ControlGridGlyph::GetDeleteConfirmationMessage() {
    return "Delete this " + ItemName + "?";
}

// ---- toolbar ----

KVF_RowGlyph *Dravik_ControlGridGlyph::CreateToolbarOrganizer() {
    auto *toolbar = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    toolbar->SetLayoutMethod(static_cast<KVF_AlignmentGlyph::LayoutMethodType>(0));
    toolbar->SetWrapping(ToolbarWraps);
    if (!ToolbarLabelText.IsEmpty())
        toolbar->AddToEnd(new KVF_InlineStoredLabelGlyph(ToolbarLabelText + "      "));
    // A grid has one add control or the other, and AddControlGlyph points to whichever was made.
    // With the plain button there is no quick-add box, so AddAtIndex hands AddItems an empty text.
    if (GridFlags & ControlGrid_UseAddButton) {
        auto *button = new KVF_CallbackStandardBitmapButtonGlyph(
            "Dravik_AddPlusSignSmallButtonBitmap", KV_Functor<void>(this, &Dravik_ControlGridGlyph::Add));
        button->MakeFocusable();
        button->SetTooltipMessageText(GetAddButtonTooltipMessageText());
        AddControlGlyph = button;
    } else {
        QuickAddControlGlyph = new Dravik_ControlGrid_QuickAddControlGlyph(
            KV_Functor<void>(this, &Dravik_ControlGridGlyph::Add), ItemName, GetQuickAddHints());
        QuickAddControlGlyph->SetNarrowsInNarrowPane(ToolbarWraps);
        AddControlGlyph = QuickAddControlGlyph;
    }
    toolbar->AddToEnd(AddControlGlyph);
    // With a fixed order the move and sort buttons are not created, which is why
    // UpdateDynamicViewState tests their pointers. The keys are held back separately: CanMoveUp
    // and CanMoveDown look at the same flag.
    if (!(GridFlags & ControlGrid_FixedItemOrder)) {
        toolbar->AddToEnd(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space16));
        AddMoveUpButton(toolbar);
        AddMoveDownButton(toolbar);
        if (SortSupportActive)
            AddSortButton(toolbar);
    }
    toolbar->AddToEnd(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space16));
    AddDeleteButton(toolbar);
    // Like SortSupportActive and ToolbarWraps, this is read once, while the toolbar is built. A
    // grid must therefore switch the support on before InitializeSelf runs, or the buttons will be
    // absent.
    if (MulticellClipboardSupport_Active)
        AddMulticellButtons(toolbar);
    return toolbar;
}

namespace {
KVF_CallbackStandardBitmapButtonGlyph *ToolbarButton(const char *bitmap, const KV_String &tooltip,
                                                     const KV_Functor<void> &callback) {
    // In the Tab order, as the add button is, as well as at its key; a click leaves the focus in
    // the row the user works on.
    auto *button = new KVF_CallbackStandardBitmapButtonGlyph(bitmap, callback);
    button->MakeFocusable();
    button->SetPressTakesFocus(false);
    button->SetTooltipMessageText(tooltip);
    return button;
}
} // namespace

void Dravik_ControlGridGlyph::AddMoveUpButton(KVF_RowGlyph *toolbar) {
    MoveUpButton =
        ToolbarButton("KVF_MoveUpToolbarButtonBitmap", "Move " + ItemName + " Up in List  (Ctrl+U)",
                      KV_Functor<void>(this, &Dravik_ControlGridGlyph::MoveUp));
    // Holding the mouse button down keeps moving the row. Each step queues a new map selection in
    // place of the last, and that waits for the button's release, so the map changes once, at the
    // final position.
    MoveUpButton->SetMouseAutorepeatMode(KVF_ButtonGlyph::MouseAutorepeatMode_UpAndDown);
    toolbar->AddToEnd(MoveUpButton);
}

void Dravik_ControlGridGlyph::AddMoveDownButton(KVF_RowGlyph *toolbar) {
    MoveDownButton =
        ToolbarButton("KVF_MoveDownToolbarButtonBitmap", "Move " + ItemName + " Down in List  (Ctrl+D)",
                      KV_Functor<void>(this, &Dravik_ControlGridGlyph::MoveDown));
    MoveDownButton->SetMouseAutorepeatMode(KVF_ButtonGlyph::MouseAutorepeatMode_UpAndDown);
    toolbar->AddToEnd(MoveDownButton);
}

void Dravik_ControlGridGlyph::AddSortButton(KVF_RowGlyph *toolbar) {
    SortButton = ToolbarButton("KVF_SortToolbarButtonBitmap", "Sort " + ItemName + " Table",
                               KV_Functor<void>(this, &Dravik_ControlGridGlyph::RespondToSortRequest));
    toolbar->AddToEnd(SortButton);
}

void Dravik_ControlGridGlyph::AddDeleteButton(KVF_RowGlyph *toolbar) {
    DeleteButton = ToolbarButton("KVF_DeleteCrossToolbarButtonBitmap", "Delete " + ItemName + "  (Ctrl+Del)",
                                 KV_Functor<void>(this, &Dravik_ControlGridGlyph::Delete));
    toolbar->AddToEnd(DeleteButton);
}

// UpdateDynamicViewState does not enable or disable these three buttons. Instead the operations
// return quietly when there is nothing to copy or the clipboard holds no suitable copy.
void Dravik_ControlGridGlyph::AddMulticellButtons(KVF_RowGlyph *toolbar) {
    toolbar->AddToEnd(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space16));
    MulticellCopyButton = ToolbarButton("Dravik_MulticellCopy_ToolbarButton", "Copy " + ItemNamePlural,
                                        KV_Functor<void>(this, &Dravik_ControlGridGlyph::MulticellCopy));
    toolbar->AddToEnd(MulticellCopyButton);
    toolbar->AddToEnd(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space8));
    MulticellPasteReplaceButton = ToolbarButton(
        "Dravik_MulticellPaste_Replace_ToolbarButton", "Paste " + ItemNamePlural + " (replace existing)",
        KV_Functor<void>(this, &Dravik_ControlGridGlyph::MulticellPaste_ReplaceMode));
    toolbar->AddToEnd(MulticellPasteReplaceButton);
    MulticellPasteInsertButton = ToolbarButton(
        "Dravik_MulticellPaste_Insert_ToolbarButton", "Paste " + ItemNamePlural + " (insert as new)",
        KV_Functor<void>(this, &Dravik_ControlGridGlyph::MulticellPaste_InsertMode));
    toolbar->AddToEnd(MulticellPasteInsertButton);
}

// ---- fields and cells ----

KVF_Glyph *Dravik_ControlGridGlyph::GetFieldGlyph(int32_t item, int32_t field) const {
    // Null stands for a table not yet built, an index out of range or, possibly, an empty cell, so
    // callers must test the result. Item 2, field 0 is the cell at table row 3, column 1.
    if (!TableLayoutGlyph || item < 0 || item >= GetNumItemsInControlGrid() || field < 0 ||
        field >= GetNumFields())
        return nullptr;
    return TableLayoutGlyph->GetClient(item + HeaderRows, field + IndicatorColumns);
}

// Unlike GetFieldGlyph this tests nothing itself: the table must exist and the caller answers for
// the indexes.
void Dravik_ControlGridGlyph::SetFieldGlyph(int32_t item, int32_t field, KVF_Glyph *glyph) {
    TableLayoutGlyph->SetClient(item + HeaderRows, field + IndicatorColumns, glyph);
}

// The justification arrives as a plain integer and the cast checks nothing, so it must be a value
// of KVF_Canvas::HorizontalJustificationType.
void Dravik_ControlGridGlyph::DefineLabelField(int32_t item, int32_t field, int32_t widthInCharacters,
                                               int32_t horizontalJustification) {
    SetFieldGlyph(
        item, field,
        KVF_MakeGridLabelCell(widthInCharacters,
                              static_cast<KVF_Canvas::HorizontalJustificationType>(horizontalJustification)));
}

// Does nothing when the cell is out of range or holds something other than such a label, since the
// cast of a null or foreign glyph gives null.
void Dravik_ControlGridGlyph::SetLabelField(int32_t item, int32_t field, const KV_String &text) {
    if (auto *label = dynamic_cast<KVF_StoredAttributeLabelGlyph *>(GetFieldGlyph(item, field)))
        label->SetLabelText(text);
}

// One pass over the text builds two forms of the header: the stacked labels shown in row 0 and a
// one-line form kept in FieldHeaderTexts. "Start\nDepth" gives the labels "Start" and "Depth" and
// the one-line form "Start Depth".
void Dravik_ControlGridGlyph::SetFieldHeaderText(int32_t field, const KV_String &text) {
    // A label shows one line, so a header with line breaks is a centred column of lines. The lines
    // keep their own width: a stretching label would fill a column the table widens and draw its
    // text at the column's left edge, away from the fields the table centres below it.
    auto *lines = new KVF_ColumnGlyph(ColumnJustify_Center);
    lines->SetInterglyphMargin(0);
    KV_String single, line;
    // The loop goes one step past the end and treats that step as a line break, which flushes the
    // last line without extra code after the loop. An empty text thus still yields one empty
    // label.
    for (int32_t i = 0; i <= text.GetLength(); ++i) {
        const char c = i < text.GetLength() ? text[i] : '\n';
        if (c == '\n') {
            auto *label = new KVF_StoredAttributeLabelGlyph(line);
            label->SetIsHorizontallyStretchable(false);
            lines->AddToEnd(label);
            line = KV_String();
        } else if (c != '\r') {
            line += KV_String(c == '\t' ? ' ' : c, 1);
        }
        // The imaginary break at the end is excluded, or each one-line form would end in a space.
        // Carriage returns are dropped, so "A\r\nB" becomes "A B" with a single space.
        if (i < text.GetLength() && c != '\r')
            single += KV_String(c == '\n' || c == '\t' ? ' ' : c, 1);
    }
    TableLayoutGlyph->SetClient(0, field + IndicatorColumns, lines);
    // Growing on demand lets headers be set in any order; fields passed over hold an empty string
    // until their turn.
    if (FieldHeaderTexts.GetLength() <= field)
        FieldHeaderTexts.SetLength(field + 1, KV_String());
    FieldHeaderTexts[field] = single;
}

// The row is hidden and not removed, so item i remains table row i + 1 and the index arithmetic
// elsewhere still holds.
void Dravik_ControlGridGlyph::HideFieldHeader() {
    TableLayoutGlyph->SetRowHidden(0, true, false);
}

// A hidden field keeps its column, so the indexes of the fields after it do not shift. The return
// after the assertion keeps a bad index away from the table if execution goes on.
void Dravik_ControlGridGlyph::SetFieldHidden(int32_t field, bool hidden) {
    const bool inside = 0 <= field && field < GetNumFields();
    KV_AssertText(inside, "0 <= FieldIndex and FieldIndex < GetNumFields()", SourceFile);
    if (!inside)
        return;
    TableLayoutGlyph->SetColumnHidden(field + IndicatorColumns, hidden, false);
    TableLayoutGlyph->InvalidateToResizeAnchor();
}

// Before the table is built, or for an index out of range, the answer is false.
bool Dravik_ControlGridGlyph::GetFieldHidden(int32_t field) const {
    const bool inside = 0 <= field && field < GetNumFields();
    KV_AssertText(inside, "0 <= FieldIndex and FieldIndex < GetNumFields()", SourceFile);
    return inside && TableLayoutGlyph && TableLayoutGlyph->GetIsColumnHidden(field + IndicatorColumns);
}

int32_t Dravik_ControlGridGlyph::GetNumItemsInControlGrid() const {
    return TableLayoutGlyph ? TableLayoutGlyph->GetNumRows() - HeaderRows : 0;
}

// The result is null for an item out of range and for a row whose indicator has not been created
// yet; callers must allow for both.
Dravik_ControlGrid_SelectedItemIndicatorImageDisplayGlyph *
Dravik_ControlGridGlyph::GetIndicator(int32_t item) const {
    if (item < 0 || item >= GetNumItemsInControlGrid())
        return nullptr;
    return dynamic_cast<Dravik_ControlGrid_SelectedItemIndicatorImageDisplayGlyph *>(
        TableLayoutGlyph->GetClient(item + HeaderRows, 0));
}

// Must follow each CreateAndLoadControls, which can leave rows with an empty first column. Rows
// that already have an indicator keep it, and the header row gets none.
void Dravik_ControlGridGlyph::InsureSelectedRowIndicatorGlyphsCreated() {
    for (int32_t row = HeaderRows; row < TableLayoutGlyph->GetNumRows(); ++row)
        if (!TableLayoutGlyph->GetClient(row, 0))
            TableLayoutGlyph->SetClient(row, 0,
                                        new Dravik_ControlGrid_SelectedItemIndicatorImageDisplayGlyph(this));
}

// A depth-first search for the first control at or below the glyph. When there is none it returns
// the glyph itself, not null, so a caller that needs a control must cast the result again, as the
// recursion does before it accepts a child's answer.
KVF_Glyph *Dravik_ControlGridGlyph::SearchForChildControl(KVF_Glyph *glyph) {
    if (!glyph)
        return nullptr;
    if (dynamic_cast<KVF_ControlGlyph *>(glyph))
        return glyph;
    for (KVF_Glyph *child = glyph->GetFirstChild(); child; child = glyph->GetNextChild(child)) {
        KVF_Glyph *found = SearchForChildControl(child);
        if (dynamic_cast<KVF_ControlGlyph *>(found))
            return found;
    }
    return glyph;
}

// ---- selection ----

int32_t Dravik_ControlGridGlyph::GetSelectedItemIndex() const {
    // Clamped on reading, because rows can disappear while the stored index stays: a stored 5 with
    // three rows reads as 2. An empty table gives min(0, -1) = -1, raised to 0, so the result is
    // never negative and callers must compare it with the item count.
    return std::max(0, std::min(SelectedItemIndex, GetNumItemsInControlGrid() - 1));
}

// The map follows only if the index really changes and the grid is on the focus path. Operations
// that put another item at the same index must therefore call SelectSelectedItemOnMap themselves.
void Dravik_ControlGridGlyph::SetSelectedItemIndex(int32_t index) {
    const int32_t clamped = std::max(0, std::min(index, GetNumItemsInControlGrid() - 1));
    if (clamped == SelectedItemIndex)
        return;
    SelectedItemIndex = clamped;
    if (IsOnFocusPath())
        SelectSelectedItemOnMap();
}

// Marks a row without moving the keyboard focus; SelectItemWithThisIndex is the counterpart that
// moves it.
void Dravik_ControlGridGlyph::SetSelectedItem(int32_t index) {
    SetSelectedItemIndex(index);
    UpdateDynamicViewState();
    QueueVisualStateUpdate();
}

// The stored index is not touched here. The focus goes to the first control in the row's first
// field, and UpdateDynamicViewState then takes the selection from the focus. An index out of range
// is ignored.
void Dravik_ControlGridGlyph::SelectItemWithThisIndex(int32_t index) {
    if (index < 0 || index >= GetNumItemsInControlGrid())
        return;
    if (KVF_Glyph *control =
            SearchForChildControl(TableLayoutGlyph->GetClient(index + HeaderRows, IndicatorColumns)))
        control->PutOnFocusPath();
}

// A focus in the header row counts as none, because row 0 gives 0 - 1 = -1, the same value as no
// focus cell at all.
int32_t Dravik_ControlGridGlyph::GetFocusItemIndex() const {
    int32_t row = -1, column = -1;
    if (!TableLayoutGlyph || !TableLayoutGlyph->GetFocusClientRowAndColumn(row, column))
        return -1;
    return row - HeaderRows;
}

// Brings the display in line with the current state and can be called at any time; it runs from
// the queue and again at the end of operations, so that marks and buttons are right without
// waiting for the next pass.
void Dravik_ControlGridGlyph::UpdateDynamicViewState() {
    if (!TableLayoutGlyph)
        return;
    const int32_t items = GetNumItemsInControlGrid();
    // While a row holds the focus, that row decides the selection. With the focus outside the
    // rows, in the quick-add box for instance, the last selection stays, and so a command typed
    // there still knows where to insert.
    if (IsOnFocusPath()) {
        const int32_t focus = GetFocusItemIndex();
        if (focus != -1) {
            const int32_t clamped = std::max(0, std::min(focus, items - 1));
            if (clamped != SelectedItemIndex) {
                SetSelectedItemIndex(clamped);
                QueueVisualStateUpdate();
            }
        }
    }
    const int32_t selected = GetSelectedItemIndex();
    for (int32_t item = 0; item < items; ++item)
        if (auto *indicator = GetIndicator(item))
            indicator->SetSelected(item == selected);
    // The add control and the delete button exist in every grid once the toolbar is built; the
    // other three depend on the flags and are tested for null.
    AddControlGlyph->SetEnabled(true);
    DeleteButton->SetEnabled(CanDelete());
    if (MoveUpButton)
        MoveUpButton->SetEnabled(CanMoveUp());
    if (MoveDownButton)
        MoveDownButton->SetEnabled(CanMoveDown());
    if (SortButton)
        SortButton->SetEnabled(CanSort());
}

// ---- map synchronisation ----

void Dravik_ControlGridGlyph::SelectSelectedItemOnMap() {
    // The name is read now and not when the action runs, because the grid may be gone by then. An
    // empty table queues an empty name.
    const KV_String name = GetNumItemsInControlGrid() > 0 ? GetSelectedItemMapName() : KV_String();
    using Action = Dravik_ControlGridGlyph_SelectSelectedItemOnMap_QueuedActionReference;
    // Any earlier request is dropped first, so stepping quickly through ten rows leaves just the
    // last one for the map.
    KVF_ActionQueue::RemoveAllActions(Action::QueueId());
    KVF_ActionQueue::QueueRepeatingAction(KVF_QueuedAction(new Action(name)), Action::QueueId(),
                                          KVF_ActionQueue::AddLocation_Back);
}

// The message is not marked as handled here, so other grids can see it too; each of the two
// handlers compares the identifiers to find out whether it is meant.
void Dravik_ControlGridGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    KVF_ColumnGlyph::HandleNotification(message, secondTry);
    if (message.IsHandled() || secondTry || !IsEnabled())
        return;
    if (auto *selected =
            dynamic_cast<Dravik_UserInterfaceChangeNotificationMessage_SegmentSelectedInMap *>(&message))
        HandleNotification_SegmentSelectedInMap(selected->ChunkInstanceId, selected->Index, selected->Edit);
    else if (auto *deleted =
                 dynamic_cast<Dravik_UserInterfaceChangeNotificationMessage_SegmentDeletedInMap *>(&message))
        HandleNotification_SegmentDeletedInMap(deleted->ChunkInstanceId, deleted->Index);
}

void Dravik_ControlGridGlyph::HandleNotification_SegmentSelectedInMap(const KV_UID &id, int32_t index,
                                                                      bool focus) {
    if (!OwnerView)
        return;
    // A selection is accepted under the identifier of the view's instance or of its type, whereas
    // a deletion in HandleNotification_SegmentDeletedInMap has to name the instance.
    const Dravik_ViewId &view = OwnerView->GetViewId();
    if (id != view.GetInstanceId() && id != view.GetViewTypeId())
        return;
    // With focus set the user goes on to edit, so the pane is made visible before the focus enters
    // a control in it. Otherwise the row is only marked and scrolled into view, and the focus is
    // not sent there.
    if (focus) {
        Dravik_InsureTextPaneVisible();
        SelectItemWithThisIndex(index);
    } else {
        SetSelectedItem(index);
        ScrollToShowSelectedItem();
    }
}

void Dravik_ControlGridGlyph::HandleNotification_SegmentDeletedInMap(const KV_UID &id, int32_t index) {
    if (!OwnerView || id != OwnerView->GetViewId().GetInstanceId())
        return;
    // Delete works on the selected item and takes no index, so a message about another row has to
    // be ignored; acting on it would remove the wrong item.
    if (index < 0 || index >= GetNumItemsInControlGrid() || index != GetSelectedItemIndex() || !CanDelete())
        return;
    Delete();
}

void Dravik_ControlGridGlyph::ScrollToShowSelectedItem() {
    // The stored index is used unclamped here, hence the test. It also covers the empty table,
    // where index 0 is not below a count of 0.
    if (SelectedItemIndex < 0 || SelectedItemIndex >= GetNumItemsInControlGrid())
        return;
    if (KVF_Glyph *cell = TableLayoutGlyph->GetClient(SelectedItemIndex + HeaderRows, IndicatorColumns))
        Dravik_Subsystem_TextPane_ScrollToShow(cell);
}

// ---- mouse and keys ----

void Dravik_ControlGridGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    KVF_ColumnGlyph::HandleMouseLeftDown(message, secondTry);
    // Acting on the second pass gives the controls inside a cell the click first. What arrives
    // here is a click that nothing took, such as one on the indicator or beside a label.
    if (!secondTry || !IsEnabled() || message.IsHandled() || !TableLayoutGlyph)
        return;
    int32_t row = -1, column = -1;
    if (!TableLayoutGlyph->FindEnclosingCell(message.Location, row, column))
        return;
    message.SetHandled();
    // A click in the header row is handled but selects nothing. Table row 3 selects item 2.
    if (1 <= row && row <= GetNumItemsInControlGrid())
        SelectItemWithThisIndex(row - HeaderRows);
}

void Dravik_ControlGridGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    KVF_ColumnGlyph::HandleKey(message, secondTry);
    if (secondTry || message.IsHandled() || !IsEnabled() || !IsCtrlKey(message))
        return;
    // A row's field that the user types in keeps its editing keys (Ctrl+A selects its text); the
    // quick-add box's text is an add request, so there Ctrl+A adds as its tooltip says.
    const KVF_Glyph *quickAdd = GetQuickAddControlGlyph();
    if (KVF_FocusedEditableTextTakesKey(this, message) && !(quickAdd && quickAdd->IsOnFocusPath()))
        return;
    if (IsLetter(message.Key, 'A')) {
        message.SetHandled();
        Add();
    } else if (IsLetter(message.Key, 'D')) {
        // Marked even if the row cannot move, so that a Ctrl+D on the last row does not go on to
        // mean something else to another handler. The other keys here do the same.
        message.SetHandled();
        if (CanMoveDown())
            MoveDown();
    } else if (IsLetter(message.Key, 'U')) {
        message.SetHandled();
        if (CanMoveUp())
            MoveUp();
    } else if (message.Key == KVF_Key_Delete) {
        message.SetHandled();
        if (CanDelete())
            Delete();
    }
}

// ---- operations ----

bool Dravik_ControlGridGlyph::CanMoveUp() const {
    // The count test matters in the neighbouring checks too: GetSelectedItemIndex gives 0 for an
    // empty table, so the index alone does not prove that an item exists.
    const int32_t sel = GetSelectedItemIndex();
    return !(GridFlags & ControlGrid_FixedItemOrder) && 1 <= sel && sel < GetNumItemsInControlGrid();
}

// With three rows, index 2 fails 2 < 2. An empty table fails 0 < -1.
bool Dravik_ControlGridGlyph::CanMoveDown() const {
    const int32_t sel = GetSelectedItemIndex();
    return !(GridFlags & ControlGrid_FixedItemOrder) && 0 <= sel && sel < GetNumItemsInControlGrid() - 1;
}

bool Dravik_ControlGridGlyph::CanDelete() const {
    const int32_t sel = GetSelectedItemIndex();
    return 0 <= sel && sel < GetNumItemsInControlGrid();
}

// Validation starts at the root glyph, so it covers the whole tree and not just this table. It can
// run a dialog, and callers test their LifeCheck straight after it.
void Dravik_ControlGridGlyph::ValidateControls() {
    KVF_InsureValidated(GetRootGlyph());
}

// To be called after rows have changed. The table is sorted out and resized before the message
// goes out, so that whoever receives it finds the finished layout.
void Dravik_ControlGridGlyph::NoteGridModification() {
    TableLayoutGlyph->SortClientGlyphs();
    TableLayoutGlyph->Resize();
    Dravik_ForceTextPaneUpdateNotificationMessage message;
    Dispatch(message);
}

// Takes table coordinates, not item and field: item 2, field 0 is row 3, column 1. The header row
// and the indicator column are refused.
void Dravik_ControlGridGlyph::FocusCell(int32_t tableRow, int32_t tableColumn) {
    const bool rowInside = 1 <= tableRow && tableRow < TableLayoutGlyph->GetNumRows();
    const bool columnInside = 1 <= tableColumn && tableColumn < TableLayoutGlyph->GetNumColumns();
    KV_AssertText(rowInside,
                  "1 <= NewFocusCellRowIndex and NewFocusCellRowIndex < TableLayoutGlyph->GetNumRows()",
                  SourceFile);
    KV_AssertText(
        columnInside,
        "1 <= NewFocusCellColumnIndex and NewFocusCellColumnIndex < TableLayoutGlyph->GetNumColumns()",
        SourceFile);
    if (!rowInside || !columnInside)
        return;
    KVF_Glyph *target = SearchForChildControl(TableLayoutGlyph->GetClient(tableRow, tableColumn));
    if (!target)
        return;
    target->PutOnFocusPath();
    if (auto *control = dynamic_cast<KVF_ControlGlyph *>(target))
        control->HandleKeyboardInitiatedDialogFocusGain();
}

// The sequence matters: validate, record count and focus, save the controls, change the data,
// reload the table, then select and focus. Both counts come from the table, so the number of new
// rows is known only after the reload.
void Dravik_ControlGridGlyph::AddAtIndex(int32_t index) {
    const LifeCheck life(LifeToken);
    ValidateControls();
    life.InsureAlive();
    const int32_t oldCount = GetNumItemsInControlGrid();
    int32_t focusRow = -1, focusColumn = -1;
    // Noted before the reload, which may replace the cell that holds the focus. If the focus was
    // in the quick-add box there is no such cell, and the focus then stays where it is for the
    // next command.
    const bool hadFocusCell = TableLayoutGlyph->GetFocusClientRowAndColumn(focusRow, focusColumn);
    // An index outside 0 to the count, such as -1, means directly after the selected item: with
    // four items and item 1 selected the new one becomes item 2. An index equal to the count is
    // valid and appends; an empty table gives 0.
    if (index < 0 || index > oldCount)
        index = oldCount > 0 ? GetSelectedItemIndex() + 1 : 0;
    const KV_String text = QuickAddControlGlyph ? QuickAddControlGlyph->GetText() : KV_String();
    // What the user has typed goes to the data before AddItems changes it. CreateAndLoadControls
    // below loads the table afresh, and unsaved input would be lost.
    if (OwnerView)
        OwnerView->PublicSaveControls();
    bool nothingAdded = false;
    const KV_String error = AddItems(index, text, nothingAdded);
    // A concrete grid may ask the user in a dialog, in whose message loop the page can be rebuilt.
    life.InsureAlive();
    // On an error the table stays unloaded and the quick-add text is left in the box, where the
    // user can correct it. The box is emptied only below, once the request was understood.
    if (!error.IsEmpty()) {
        KVF_ErrorMessageDialogBox box("Add Request Not Understood", error, AddControlGlyph,
                                      KVF_SimpleMessageDialogBox::PredefinedBitmap_Error,
                                      KVF_MessageDialogBox::SelectedButton_OK);
        box.Run();
        return;
    }
    if (QuickAddControlGlyph)
        QuickAddControlGlyph->SetText(KV_String());
    if (nothingAdded)
        return;
    CreateAndLoadControls();
    InsureSelectedRowIndicatorGlyphsCreated();
    NoteGridModification();
    const int32_t newCount = GetNumItemsInControlGrid();
    const int32_t newRows = newCount - oldCount;
    KV_AssertText(1 <= newCount, "1 <= NewNumItems", SourceFile);
    KV_AssertText(1 <= newRows, "1 <= NumNewRows", SourceFile);
    if (newRows < 1) {
        // A grid that claimed an add without adding a row: nothing to select or focus.
        UpdateDynamicViewState();
        QueueVisualStateUpdate();
        return;
    }
    // One command may add several rows, and the last of them is selected. Three rows added at
    // index 2 become items 2, 3 and 4; item 4 is selected, and its table row is 2 + 3 = 5, the row
    // given to FocusCell.
    SetSelectedItemIndex(index + newRows - 1);
    SelectSelectedItemOnMap();
    // The focus returns to the column it came from. Column 0 holds the indicator, which FocusCell
    // refuses, so the first field takes its place.
    if (hadFocusCell && IsOnFocusPath())
        FocusCell(index + newRows, focusColumn == 0 ? 1 : focusColumn);
    UpdateDynamicViewState();
    QueueVisualStateUpdate();
}

// Works on the table's rows directly and reloads nothing, unlike AddAtIndex.
void Dravik_ControlGridGlyph::Delete() {
    if (!CanDelete())
        return;
    const LifeCheck life(LifeToken);
    if (GridFlags & ControlGrid_ConfirmDelete) {
        KVF_YesOrNoDialogBox box(GetDeleteConfirmationMessage(), "Delete?",
                                 KVF_YesOrNoDialogBox::SelectedButton_Yes, false, "&Yes", "&No", "&Cancel");
        box.Run();
        life.InsureAlive();
        // No ends just this deletion. An answer that is neither yes nor no throws, which also
        // cancels whatever operation the deletion was part of.
        if (box.AnswerWasNo())
            return;
        if (!box.AnswerWasYes())
            throw KV_CancelCurrentOperationException();
    }
    ValidateControls();
    life.InsureAlive();
    // The dialogs above run message loops in which the rows may have changed, so the condition is
    // tested again and the selected index is read only after it.
    if (!CanDelete())
        return;
    const int32_t sel = GetSelectedItemIndex();
    const int32_t count = CalculateNumItemsToDelete(sel);
    KVF_Glyph *focusTarget = nullptr;
    // The same table row is deleted each time, since the rows below move up: with item 1 selected
    // and a count of 2, row 2 goes twice and items 1 and 2 are removed. The second condition stops
    // the loop when the table ends before the count does.
    for (int32_t i = 0; i < count && sel + HeaderRows < TableLayoutGlyph->GetNumRows(); ++i)
        focusTarget = TableLayoutGlyph->DeleteRow(sel + HeaderRows, false);
    NoteGridModification();
    if (IsOnFocusPath())
        if (auto *control = dynamic_cast<KVF_ControlGlyph *>(SearchForChildControl(focusTarget)))
            control->HandleKeyboardInitiatedDialogFocusGain();
    // No row is left to take the focus, so it goes to the add control.
    if (GetNumItemsInControlGrid() == 0) {
        SetSelectedItemIndex(0);
        AddControlGlyph->PutOnFocusPath();
    }
    UpdateDynamicViewState();
    // Needed even when the index has not changed, because the next item has moved into the deleted
    // one's place and SetSelectedItemIndex would see no difference.
    SelectSelectedItemOnMap();
    QueueVisualStateUpdate();
}

void Dravik_ControlGridGlyph::MoveUp() {
    if (!CanMoveUp())
        return;
    const LifeCheck life(LifeToken);
    ValidateControls();
    life.InsureAlive();
    // Read after validation, whose dialogs may have altered the selection. For item 2, table row 3
    // moves up and item 1 becomes the selected one, so the selection stays with the moved item.
    const int32_t sel = GetSelectedItemIndex();
    TableLayoutGlyph->MoveRowUp(sel + HeaderRows, false);
    SetSelectedItemIndex(sel - 1);
    NoteGridModification();
    UpdateDynamicViewState();
    SelectSelectedItemOnMap();
    QueueVisualStateUpdate();
}

// The mirror of MoveUp, with the same order of steps: the index is raised by one after the row has
// moved, so that it still names the same item.
void Dravik_ControlGridGlyph::MoveDown() {
    if (!CanMoveDown())
        return;
    const LifeCheck life(LifeToken);
    ValidateControls();
    life.InsureAlive();
    const int32_t sel = GetSelectedItemIndex();
    TableLayoutGlyph->MoveRowDown(sel + HeaderRows, false);
    SetSelectedItemIndex(sel + 1);
    NoteGridModification();
    UpdateDynamicViewState();
    SelectSelectedItemOnMap();
    QueueVisualStateUpdate();
}

void Dravik_ControlGridGlyph::RespondToSortRequest() {
    if (!CanSort())
        return;
    const LifeCheck life(LifeToken);
    ValidateControls();
    life.InsureAlive();
    // Both facts about the focus are taken before sorting, because the reload may replace the
    // focused control and the grid could then no longer tell where the focus was.
    const bool wasOnFocusPath = IsOnFocusPath();
    int32_t focusRow = -1, focusColumn = -1;
    const bool hadFocusCell = TableLayoutGlyph->GetFocusClientRowAndColumn(focusRow, focusColumn);
    const int32_t sel = GetSelectedItemIndex();
    if (OwnerView)
        OwnerView->PublicSaveControls();
    // The controls were saved just before, so the sort sees what the user last typed. At -1 the
    // table is left as it stands, without a reload.
    const int32_t newIndex = SortItems(sel);
    if (newIndex == -1)
        return;
    CreateAndLoadControls();
    InsureSelectedRowIndicatorGlyphsCreated();
    NoteGridModification();
    SetSelectedItemIndex(newIndex);
    SelectSelectedItemOnMap();
    if (hadFocusCell && wasOnFocusPath)
        FocusCell(newIndex + HeaderRows, focusColumn == 0 ? 1 : focusColumn);
    UpdateDynamicViewState();
    QueueVisualStateUpdate();
}

// ---- multicell copy and paste ----

namespace {
// MulticellCopy writes with this name and the UID below, and MulticellPaste recognises documents
// by them, so writer and reader must change together. The same holds for the keys that follow.
const char *const MulticellDocumentTypeName = "MulticellClipboardSupport";
const KV_UID &MulticellDocumentTypeUID() {
    static const KV_UID uid("4478-8969-0961-0c6f-e6b3-eb1f-b0ee-2ac2");
    return uid;
}
const char *const Key_CopiedChunk = "CopiedChunk";
const char *const Key_CopiedChunkTypeId = "CopiedChunkTypeId";
const char *const Key_FirstRowIndexCopied = "FirstRowIndexCopied";
const char *const Key_NumRowsCopied = "NumRowsCopied";
const char *const Key_FieldIndexesCopied = "FieldIndexesCopied";

// The copy dialog's choices, shared by every grid for the rest of the run.
enum RowSubsetType : int32_t { RowSubset_All = 0, RowSubset_Selected = 1, RowSubset_Manual = 2 };
// As with RowSubsetType, the values match the order in which CopySegmentsDialogBox adds its
// alternatives, because they pass to and from the group's value directly. Reordering the
// alternatives means renumbering here.
enum ColumnSubsetType : int32_t { ColumnSubset_All = 0, ColumnSubset_Manual = 1 };
int32_t MulticellClipboardSupport_RowSubset = RowSubset_All;
int32_t MulticellClipboardSupport_NumManualRows = 3;
int32_t MulticellClipboardSupport_ColumnSubset = ColumnSubset_All;
// Holds field indexes, not names, and is shared by all grids, so the same numbers mean other
// columns in another grid. An empty set makes the dialog tick every column.
KV_Set<int32_t> &GetMulticellClipboardSupport_ManualColumns() {
    static KV_Set<int32_t> columns;
    return columns;
}

// Null if there is no current case or the identifier is null; callers test the result.
Dravik_Chunk *ChunkInCurrentCase(const KV_UID &instanceId) {
    Dravik_Case *current = Dravik_GetCurrentCase();
    return current && !instanceId.IsNull() ? current->GetChunkByInstanceId(instanceId) : nullptr;
}

// A document that would make the reader fetch outside text (a declaration, an entity, an
// included file) or run its commands. The registry writer escapes brackets and never writes a
// declaration, so no copy of ours has either.
bool ReachesOutside(const KV_String &document) {
    return document.Contains("<!") || document.Contains("[-");
}

// The chunk of a copy, in the case only while the paste reads it, whatever happens meanwhile.
class TemporaryChunk {
public:
    TemporaryChunk(Dravik_Case &aCase, const KV_UID &typeId) : Case(aCase) {
        // The chunk may be null, which is why the destructor and MulticellPaste both test it.
        Chunk = aCase.AddChunk(typeId, KV_UID());
    }
    ~TemporaryChunk() {
        if (Chunk)
            Case.DeleteChunk(Chunk->GetInstanceId());
    }
    // A copy would delete the same chunk a second time when it is destroyed.
    TemporaryChunk(const TemporaryChunk &) = delete;
    TemporaryChunk &operator=(const TemporaryChunk &) = delete;
    Dravik_Chunk *Get() const { return Chunk; }

private:
    // Only a reference, so the case must outlive this object; the destructor still needs it.
    Dravik_Case &Case;
    Dravik_Chunk *Chunk = nullptr;
};

// Returns nothing to its caller: the constructor shows the shared choices above, SaveControls
// writes them back, and MulticellCopy reads them after the dialog has run.
class CopySegmentsDialogBox : public KVF_SimpleDialogBox {
public:
    CopySegmentsDialogBox(Dravik_ControlGridGlyph &grid, const KV_String &itemName, const KV_String &plural)
        : KVF_SimpleDialogBox("Copy " + plural, KVF_StandardDialogBox::ButtonsBelowRight, false), Grid(grid) {
        Rows = new KVF_ExclusiveAlternativeControlGroupGlyph;
        Rows->AddToBottom("All " + plural, nullptr,
                          KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Beside);
        Rows->AddToBottom("Selected " + itemName, nullptr,
                          KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Beside);
        auto *manual = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        // The lower limit is 1, but the upper one is not tied to the table's size; MulticellCopy
        // cuts the number to the rows that exist.
        NumRows = new KVF_IntegerInputGlyph(MulticellClipboardSupport_NumManualRows, 1, 2147483647, 5);
        manual->AddToEnd(NumRows);
        manual->AddToEnd(new KVF_InlineStoredLabelGlyph(
            " " + KV_ToLower(plural) + " beginning with the selected " + KV_ToLower(itemName)));
        Rows->AddToBottom("Subset of " + plural, manual,
                          KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Beside);
        Rows->SetValue(MulticellClipboardSupport_RowSubset >= 0 && MulticellClipboardSupport_RowSubset <= 2
                           ? MulticellClipboardSupport_RowSubset
                           : 0);
        AddToClientArea(Rows, plural + " to Copy");

        Columns = new KVF_ExclusiveAlternativeControlGroupGlyph;
        Columns->AddToBottom("All Columns", nullptr,
                             KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        ColumnList =
            new KVF_StoredSetOfStringsListGlyph(KVF_StoredSetOfStringsListGlyph::Flags_SelectionButtons);
        const KV_Set<int32_t> &ticked = GetMulticellClipboardSupport_ManualColumns();
        // Only copyable fields are listed, so a position in the list can differ from the field's
        // index. SaveControls finds the entries by header text, and copyable fields therefore need
        // distinct headers.
        for (int32_t f = 0; f < grid.GetNumFields(); ++f)
            if (grid.IsFieldCopyable(f))
                ColumnList->AddElement(grid.GetFieldHeaderText(f),
                                       ticked.GetNumElements() == 0 || ticked.Contains(f) ? 1 : 0);
        Columns->AddToBottom("Subset of Columns", ColumnList,
                             KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        Columns->SetValue(MulticellClipboardSupport_ColumnSubset == ColumnSubset_Manual ? 1 : 0);
        AddToClientArea(Columns, "Columns to Copy");
    }

    void SaveControls() override {
        MulticellClipboardSupport_RowSubset = Rows->GetValue();
        MulticellClipboardSupport_ColumnSubset = Columns->GetValue();
        MulticellClipboardSupport_NumManualRows = NumRows->GetValue();
        KV_Set<int32_t> &ticked = GetMulticellClipboardSupport_ManualColumns();
        ticked.Clear();
        for (int32_t f = 0; f < Grid.GetNumFields(); ++f)
            if (Grid.IsFieldCopyable(f) && ColumnList->GetElementState(Grid.GetFieldHeaderText(f)) != 0)
                ticked.Add(f);
    }

    KVF_ExclusiveAlternativeControlGroupGlyph *GetRows() const { return Rows; }

private:
    Dravik_ControlGridGlyph &Grid;
    KVF_ExclusiveAlternativeControlGroupGlyph *Rows;
    KVF_IntegerInputGlyph *NumRows;
    KVF_ExclusiveAlternativeControlGroupGlyph *Columns;
    KVF_StoredSetOfStringsListGlyph *ColumnList;
};
} // namespace

// The identifier names the chunk that holds the grid's rows, which copying reads. The text is what
// MulticellPaste hands to AddItems for each row it inserts, so it must be a command that the grid
// accepts.
void Dravik_ControlGridGlyph::ActivateMulticellClipboardSupport(const KV_UID &chunkInstanceId,
                                                                const KV_String &blankRowText) {
    MulticellClipboardSupport_Active = true;
    MulticellClipboardSupport_ChunkInstanceId = chunkInstanceId;
    MulticellClipboardSupport_BlankRowText = blankRowText;
}

// This default and the next only assert. A grid that activates the multicell support has to
// provide both methods.
void Dravik_ControlGridGlyph::CopyFieldsInRow(const Dravik_Chunk *, int32_t, int32_t,
                                              const KV_Set<int32_t> &) {
    KV_AssertFailed("false", SourceFile);
}

int32_t Dravik_ControlGridGlyph::GetNumItemsInCopiedChunk(const Dravik_Chunk &) const {
    KV_AssertFailed("false", SourceFile);
    return 0;
}

void Dravik_ControlGridGlyph::RunCopySegmentsDialogBox() {
    CopySegmentsDialogBox box(*this, ItemName, ItemNamePlural);
    box.Run();
}

void Dravik_ControlGridGlyph::MulticellCopy() {
    const LifeCheck life(LifeToken);
    ValidateControls();
    life.InsureAlive();
    if (GetNumItemsInChunk() == 0)
        return;
    RunCopySegmentsDialogBox();
    life.InsureAlive();
    int32_t first = 0, count = 1;
    switch (MulticellClipboardSupport_RowSubset) {
    case RowSubset_All:
        // Any number larger than the table will do for all rows, as the count is cut to the rows
        // available below.
        count = 1000000;
        break;
    case RowSubset_Selected:
        first = GetSelectedItemIndex();
        break;
    case RowSubset_Manual:
        first = GetSelectedItemIndex();
        count = MulticellClipboardSupport_NumManualRows;
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
    KV_Set<int32_t> fields;
    if (MulticellClipboardSupport_ColumnSubset == ColumnSubset_Manual)
        fields = GetMulticellClipboardSupport_ManualColumns();
    else if (MulticellClipboardSupport_ColumnSubset == ColumnSubset_All)
        for (int32_t f = 0; f < GetNumFields(); ++f)
            fields.Add(f);
    else
        KV_AssertFailed("false", SourceFile);
    const int32_t n = GetNumItemsInChunk();
    // With five items, a first row of 3 and a count of 4, the count becomes min(4, 5 - 3) = 2. The
    // outer limits keep both numbers from going negative.
    first = std::max(0, std::min(first, n - 1));
    count = std::max(0, std::min(count, n - first));
    KV_AssertText(!MulticellClipboardSupport_ChunkInstanceId.IsNull(),
                  "not MulticellClipboardSupport_ChunkInstanceId.IsNull()", SourceFile);
    const Dravik_Chunk *chunk = ChunkInCurrentCase(MulticellClipboardSupport_ChunkInstanceId);
    if (!chunk) {
        KV_AssertFailed("CopiedChunk", SourceFile);
        return;
    }
    // The document holds the whole chunk, with the first row, the number of rows and the field
    // indexes stored beside it. Choosing the rows is left to MulticellPaste.
    KV_RegistryFolder root;
    chunk->SaveToFolder(root.AddFolder(Key_CopiedChunk));
    KV_SetUID(&root, Key_CopiedChunkTypeId, chunk->GetTypeId());
    KV_SetInt32(&root, Key_FirstRowIndexCopied, first);
    KV_SetInt32(&root, Key_NumRowsCopied, count);
    KV_RegistryItemSequence *indexes = root.AddSequence(Key_FieldIndexesCopied);
    // The order in which the indexes are written does not matter, since pasting collects them in a
    // set again.
    for (auto it = fields.GetIterator(); it.IsValid(); it.Increment())
        indexes->AddItem(new KV_RegInt32(it.Value()));
    KV_String document;
    KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(document), root, MulticellDocumentTypeName,
                                         MulticellDocumentTypeUID());
    KVR_Clipboard::SetContents(document);
}

// With insert the copied rows become new ones, otherwise they overwrite rows from the selected one
// on. A clipboard that holds nothing suitable is ignored without a message, and until the checks
// on it have passed no row is changed.
void Dravik_ControlGridGlyph::MulticellPaste(bool insert) {
    if (!KVR_Clipboard::ContentsAvailableAsText())
        return;
    const KV_String document = KV_StringSubs::RemoveCarriageReturns(KVR_Clipboard::GetContentsAsText());
    if (!KVXREG_StreamContainsRegistryDocument(KV_CreateStringStreamSource(document),
                                               MulticellDocumentTypeUID()) ||
        ReachesOutside(document))
        return;
    KV_RegistryFolder root;
    KVXREG_LoadFolderFromStringInXMLFormat(document, root, MulticellDocumentTypeName,
                                           MulticellDocumentTypeUID());
    Dravik_Case *current = Dravik_GetCurrentCase();
    const Dravik_Chunk *own = ChunkInCurrentCase(MulticellClipboardSupport_ChunkInstanceId);
    const KV_RegistryFolder *copied = root.GetFolderIfExists(Key_CopiedChunk);
    const KV_UID typeId = KV_GetUID(&root, Key_CopiedChunkTypeId, KV_UID());
    // The copy may come from another grid or another case, but its chunk must be of the same type
    // as this grid's own, or field indexes and rows would not correspond.
    if (!current || !own || !copied || typeId != own->GetTypeId())
        return;
    const int32_t first = KV_GetInt32(&root, Key_FirstRowIndexCopied, 0);
    const int32_t num = KV_GetInt32(&root, Key_NumRowsCopied, 0);
    KV_Set<int32_t> fields;
    if (const KV_RegistryItemSequence *indexes = root.GetSequenceIfExists(Key_FieldIndexesCopied))
        for (int32_t i = 0; i < indexes->GetNumItems(); ++i)
            if (const auto *index = dynamic_cast<const KV_RegInt32 *>(indexes->GetItem(i)))
                fields.Add(index->Value);
    if (num < 1 || fields.GetNumElements() == 0)
        return;
    // A single index outside this grid's fields refuses the entire paste, so CopyFieldsInRow sees
    // only valid ones.
    for (auto it = fields.GetIterator(); it.IsValid(); it.Increment())
        if (it.Value() < 0 || it.Value() >= GetNumFields())
            return;

    const LifeCheck life(LifeToken);
    // The copy is read into its own chunk before any row changes, so that a document whose rows
    // lie outside the copied chunk is refused whole.
    TemporaryChunk source(*current, typeId);
    if (!source.Get())
        return;
    source.Get()->LoadFromFolder(copied);
    const int32_t copiedItems = GetNumItemsInCopiedChunk(*source.Get());
    // Written as a subtraction because first + num could overflow for a large stored number. With
    // five copied items and first at 2, num may be at most 3.
    if (first < 0 || first >= copiedItems || num > copiedItems - first)
        return;

    ValidateControls();
    life.InsureAlive();
    // Saves the user's latest input before rows are written, because the table is loaded again at
    // the end.
    if (OwnerView)
        OwnerView->PublicSaveControls();
    int32_t destination = std::max(0, GetSelectedItemIndex());
    // An empty table has nothing to overwrite, so replacing turns into inserting there.
    if (insert || GetNumItemsInChunk() == 0) {
        // The high bit of the key state is set while Shift is held down, and the rows then go in
        // before the selected item. Otherwise they go after it: with four items and item 1
        // selected the destination is 2. In an empty table the limit brings it back to 0.
        if ((KVLOW_WINUSER::GetKeyState(VK_SHIFT) & 0x8000) == 0)
            destination = std::min(GetNumItemsInChunk(), destination + 1);
        int32_t insertion = destination;
        // Blank rows are made first and filled by the copying loop below, so inserting and
        // replacing share the same code from there on.
        for (int32_t i = 0; i < num; ++i) {
            bool nothingAdded = false;
            AddItems(insertion, MulticellClipboardSupport_BlankRowText, nothingAdded);
        }
        life.InsureAlive();
    }
    const int32_t n = GetNumItemsInChunk();
    // Replacing does not lengthen the table: five copied rows at destination 3 of six items write
    // three rows and leave out the rest. The limit also holds if AddItems made fewer rows than
    // asked for.
    const int32_t count = std::max(0, std::min(num, n - destination));
    if (count < 1)
        return;
    for (int32_t i = 0; i < count; ++i) {
        KV_AssertText(destination + i < n, "DestRowIndex < DestNumRows", SourceFile);
        CopyFieldsInRow(source.Get(), first + i, destination + i, fields);
    }
    // The rows were written past the controls, so the table has to be loaded again to show them,
    // and new rows need their indicators.
    CreateAndLoadControls();
    InsureSelectedRowIndicatorGlyphsCreated();
    NoteGridModification();
    // The selected index is not changed by a paste, yet with Shift held or when replacing, that
    // row may now show other data, so the map is asked again.
    SelectSelectedItemOnMap();
    UpdateDynamicViewState();
    QueueVisualStateUpdate();
}
