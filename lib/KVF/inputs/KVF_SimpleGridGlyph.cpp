/*
 * Builds a list editor from a standard grid and a strip of buttons, and turns presses of those
 * buttons into row commands for the grid. InitializeSelf creates the grid and then the buttons,
 * whose pointers HandleCommand and HandleUpdate later compare with a message's dispatching glyph.
 * A button command first puts the grid on the focus path and is then sent straight to it; a
 * removal may ask a question in between. While that question runs, DeletionQuestionShowing is set,
 * and the inner grid reads it back through Owner. Focus that arrives at an empty grid is
 * redirected to the add button.
 */
#include "KVF_SimpleGridGlyph.h"

#include "KVF_ButtonCommandAdaptorGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Format.h"

namespace {
constexpr const char *SourceFile = "lib/KVF/KVF_SimpleGridGlyph";

// True for the grid's four row commands, whose update messages are the four below.
bool IsGridCommand(const KVF_Message &m) {
    // A dynamic_cast also accepts derived classes, so a specialised row command is still
    // recognised.
    return dynamic_cast<const KVF_GridInsertRowCommandMessage *>(&m) ||
           dynamic_cast<const KVF_GridDeleteRowCommandMessage *>(&m) ||
           dynamic_cast<const KVF_GridMoveRowUpCommandMessage *>(&m) ||
           dynamic_cast<const KVF_GridMoveRowDownCommandMessage *>(&m);
}

// Counterpart of IsGridCommand. A row command added there needs its update message here, or
// HandleUpdate passes the button's update on to the base class.
bool IsGridCommandUpdate(const KVF_Message &m) {
    return dynamic_cast<const KVF_GridInsertRowCommandUpdateMessage *>(&m) ||
           dynamic_cast<const KVF_GridDeleteRowCommandUpdateMessage *>(&m) ||
           dynamic_cast<const KVF_GridMoveRowUpCommandUpdateMessage *>(&m) ||
           dynamic_cast<const KVF_GridMoveRowDownCommandUpdateMessage *>(&m);
}

// Lets GetRemoveQuestionText leave a name alone that already carries quotation marks.
bool IsQuotationMark(char c) {
    return c == '"' || c == '\'';
}

// Sets a flag for the length of a scope, however it is left.
class ScopedFlag {
public:
    explicit ScopedFlag(bool &flag) : Flag(flag) { Flag = true; }
    // Writes false, not the earlier value, so two of these on the same flag must not nest: the
    // inner one would clear it for the outer.
    ~ScopedFlag() { Flag = false; }
    // A copy would clear the flag at its own end, while the first object's scope is still running.
    ScopedFlag(const ScopedFlag &) = delete;
    ScopedFlag &operator=(const ScopedFlag &) = delete;

private:
    bool &Flag;
};
} // namespace

// ---- the grid inside ----------------------------------------------------------------------------

KVF_SimpleGridStandardGridGlyph::KVF_SimpleGridStandardGridGlyph(KVF_SimpleGridGlyph *owner)
    : KVF_StandardGridGlyph(InitializeFromFocusRow), Owner(owner) {}

KVF_SimpleGridStandardGridGlyph::~KVF_SimpleGridStandardGridGlyph() = default;

// Passes the request to the owner, so a subclass of the simple grid can change row headers without
// deriving its own grid class.
KV_String KVF_SimpleGridStandardGridGlyph::Cust_GetHeaderText(const KVF_StandardGridRow *row) const {
    return Owner->Cust_GetHeaderText(row);
}

// The second condition covers the time the question box runs, when the focus path may lead
// elsewhere.
bool KVF_SimpleGridStandardGridGlyph::Cust_ShowFocusIndicatorOverride() const {
    return Owner->IsOnFocusPath() || Owner->IsDeletionQuestionShowing();
}

// ---- construction -------------------------------------------------------------------------------

KVF_SimpleGridGlyph::KVF_SimpleGridGlyph(uint32_t buttonFlags, ButtonPositionType position)
    : KVF_NullContainerGlyph(nullptr), ButtonFlags(buttonFlags), Position(position) {
    AddHelpTopic("KVF_SpreadsheetControl_id", -1);
}

KVF_SimpleGridGlyph::~KVF_SimpleGridGlyph() = default;

KVF_Glyph *KVF_SimpleGridGlyph::Util_GetButtonOrganizerEndGlue() const {
    if (Position == ButtonsRight)
        return new KVF_VerticalGlueGlyph();
    return new KVF_HorizontalGlueGlyph();
}

KVF_Glyph *KVF_SimpleGridGlyph::InterbuttonGlue(KVF_Point thickness) const {
    if (Position == ButtonsRight)
        return new KVF_VerticalGlueGlyph(thickness.y);
    return new KVF_HorizontalGlueGlyph(thickness.x);
}

KVF_Glyph *KVF_SimpleGridGlyph::Util_GetNarrowInterbuttonGlue() const {
    return InterbuttonGlue(Cust_GetNarrowInterbuttonMarginThickness());
}

KVF_Glyph *KVF_SimpleGridGlyph::Util_GetWideInterbuttonGlue() const {
    return InterbuttonGlue(Cust_GetWideInterbuttonMarginThickness());
}

// The children are built here and not in the constructor because the Cust_ methods are virtual:
// called from the constructor, they would miss a subclass's overrides.
void KVF_SimpleGridGlyph::InitializeSelf() {
    KVF_NullContainerGlyph::InitializeSelf();
    // Relies on the enum's order: ButtonsRight (4) and ButtonsRightWithEndGlue (5) put the buttons
    // beside the grid, 0 to 3 above or below it.
    const bool side = Position > ButtonsAboveUncentred;
    KVF_AlignmentGlyph *outer = nullptr;
    KVF_AlignmentGlyph *buttons = nullptr;
    // A row uses the horizontal part of this margin, a column the vertical part: by default
    // Space16 beside the grid, Space8 above or below it.
    const KVF_Point margin = Cust_GetGridButtonMarginThickness();
    if (side) {
        outer = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Bottom);
        buttons = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        outer->SetInterglyphMargin(margin.x);
    } else {
        outer = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        buttons = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Bottom);
        outer->SetInterglyphMargin(margin.y);
    }
    buttons->SetLayoutMethod(KVF_AlignmentGlyph::LayoutMethod_SmallestMaximum);

    // The grid is set up before the buttons, so an override of Cust_AddButtons can already reach
    // it through AccessStandardGrid. An override of Cust_CreateStandardGrid must not return null,
    // because the pointer goes on into the layout.
    Grid = Cust_CreateStandardGrid();
    Cust_InitializeStandardGrid(Grid);

    // ButtonsBelow and ButtonsAbove get glue at both ends, which centres the row. ButtonsRight
    // gets it at the end alone, which keeps the buttons at the top. The uncentred positions get
    // none.
    const bool glueFirst =
        Position != ButtonsBelowUncentred && Position != ButtonsAboveUncentred && Position != ButtonsRight;
    const bool glueLast = Position != ButtonsBelowUncentred && Position != ButtonsAboveUncentred;
    if (glueFirst)
        buttons->AddToEnd(Util_GetButtonOrganizerEndGlue());
    Cust_AddButtons(buttons);
    if (glueLast)
        buttons->AddToEnd(Util_GetButtonOrganizerEndGlue());

    const bool buttonsFirst = Position == ButtonsAbove || Position == ButtonsAboveUncentred;
    // The casts give both branches of the conditional a common type, since neither pointer type
    // converts to the other.
    outer->AddToEnd(buttonsFirst ? static_cast<KVF_Glyph *>(buttons) : Grid);
    outer->AddToEnd(buttonsFirst ? static_cast<KVF_Glyph *>(Grid) : buttons);
    SetClient(outer);
}

KVF_SimpleGridStandardGridGlyph *KVF_SimpleGridGlyph::Cust_CreateStandardGrid() {
    return new KVF_SimpleGridStandardGridGlyph(this);
}

// The flag is applied nowhere else in this class, so an override that does not call this method
// loses it.
void KVF_SimpleGridGlyph::Cust_InitializeStandardGrid(KVF_StandardGridGlyph *grid) {
    if (ButtonFlags & KVF_SimpleGrid_NoDeleteLastRow)
        grid->SetAllowDeleteLastElement(false);
}

// The default text comes from the row itself. Should execution go on after the assertion, a null
// row yields an empty string.
KV_String KVF_SimpleGridGlyph::Cust_GetHeaderText(const KVF_StandardGridRow *row) const {
    KV_AssertText(row != nullptr, "Row", SourceFile);
    return row ? row->GetHeaderText() : KV_String();
}

// ---- buttons ------------------------------------------------------------------------------------

KVF_ButtonGlyph *KVF_SimpleGridGlyph::MakeButton(const KV_String &text, const char *bitmapResource) const {
    // The bitmap flag decides for all four buttons. When it is set the text goes unused, so the
    // SetButtonText_ methods then have no effect.
    KVF_ButtonGlyph *button = nullptr;
    if (ButtonFlags & KVF_SimpleGrid_BitmapButtons)
        button = new KVF_StandardBitmapButtonGlyph(bitmapResource, KVF_ButtonGlyph::ToggleMode_OneState,
                                                   KVF_ButtonGlyph::State_Up);
    else
        button = new KVF_StandardTextButtonGlyph(text, KVF_ButtonGlyph::ToggleMode_OneState,
                                                 KVF_ButtonGlyph::State_Up);
    // In the Tab order after the grid, as well as at its mnemonic; a click leaves the focus with
    // the grid, where the row commands act.
    button->MakeFocusable();
    button->SetPressTakesFocus(false);
    return button;
}

KVF_ButtonGlyph *KVF_SimpleGridGlyph::Cust_CreateAddButton() const {
    return MakeButton(AddRowText, "KVF_AddToolbarButtonBitmap");
}

KVF_ButtonGlyph *KVF_SimpleGridGlyph::Cust_CreateDeleteButton() const {
    return MakeButton(DeleteRowText, "KVF_DeleteToolbarButtonBitmap");
}

// Unlike the add and delete buttons, the two move buttons set a mouse autorepeat mode.
KVF_ButtonGlyph *KVF_SimpleGridGlyph::Cust_CreateMoveRowUpButton() const {
    KVF_ButtonGlyph *button = MakeButton(MoveRowUpText, "KVF_MoveUpToolbarButtonBitmap");
    button->SetMouseAutorepeatMode(KVF_ButtonGlyph::MouseAutorepeatMode_UpAndDown);
    return button;
}

KVF_ButtonGlyph *KVF_SimpleGridGlyph::Cust_CreateMoveRowDownButton() const {
    KVF_ButtonGlyph *button = MakeButton(MoveRowDownText, "KVF_MoveDownToolbarButtonBitmap");
    button->SetMouseAutorepeatMode(KVF_ButtonGlyph::MouseAutorepeatMode_UpAndDown);
    return button;
}

// With flags 7 (1 + 2 + 4) the organizer receives add, narrow glue, delete, wide glue, up, narrow
// glue, down, so the move buttons stand apart as their own group.
void KVF_SimpleGridGlyph::Cust_AddButtons(KVF_AlignmentGlyph *organizer) {
    if (ButtonFlags & KVF_SimpleGrid_AddButton) {
        Cust_AddAddButton(organizer);
        organizer->AddToEnd(Util_GetNarrowInterbuttonGlue());
    }
    if (ButtonFlags & KVF_SimpleGrid_DeleteButton)
        Cust_AddDeleteButton(organizer);
    if (ButtonFlags & (KVF_SimpleGrid_AddButton | KVF_SimpleGrid_DeleteButton))
        organizer->AddToEnd(Util_GetWideInterbuttonGlue());
    if (ButtonFlags & KVF_SimpleGrid_MoveRowButtons)
        Cust_AddMoveRowButtons(organizer);
}

// Records the button in AddButton, by which HandleCommand recognises its presses. That field is
// private, so a subclass that wants another button should override Cust_CreateAddButton; one that
// replaces this method leaves the field null.
void KVF_SimpleGridGlyph::Cust_AddAddButton(KVF_AlignmentGlyph *organizer) {
    AddButton = Cust_CreateAddButton();
    organizer->AddToEnd(new KVF_ButtonCommandAdaptorGlyph(
        AddButton, new KVF_GridInsertRowCommandMessage, new KVF_GridInsertRowCommandUpdateMessage,
        KVF_ButtonCommandAdaptorGlyph::MessageDispatch_FromButton));
}

void KVF_SimpleGridGlyph::Cust_AddDeleteButton(KVF_AlignmentGlyph *organizer) {
    DeleteButton = Cust_CreateDeleteButton();
    organizer->AddToEnd(new KVF_ButtonCommandAdaptorGlyph(
        DeleteButton, new KVF_GridDeleteRowCommandMessage, new KVF_GridDeleteRowCommandUpdateMessage,
        KVF_ButtonCommandAdaptorGlyph::MessageDispatch_FromButton));
}

// One flag covers both buttons, so the gap between them is added here and not in Cust_AddButtons.
void KVF_SimpleGridGlyph::Cust_AddMoveRowButtons(KVF_AlignmentGlyph *organizer) {
    MoveRowUpButton = Cust_CreateMoveRowUpButton();
    organizer->AddToEnd(new KVF_ButtonCommandAdaptorGlyph(
        MoveRowUpButton, new KVF_GridMoveRowUpCommandMessage, new KVF_GridMoveRowUpCommandUpdateMessage,
        KVF_ButtonCommandAdaptorGlyph::MessageDispatch_FromButton));
    organizer->AddToEnd(Util_GetNarrowInterbuttonGlue());
    MoveRowDownButton = Cust_CreateMoveRowDownButton();
    organizer->AddToEnd(new KVF_ButtonCommandAdaptorGlyph(
        MoveRowDownButton, new KVF_GridMoveRowDownCommandMessage, new KVF_GridMoveRowDownCommandUpdateMessage,
        KVF_ButtonCommandAdaptorGlyph::MessageDispatch_FromButton));
}

KVF_Point KVF_SimpleGridGlyph::Cust_GetGridButtonMarginThickness() const {
    return KVF_Point(KVF_GetSizeMetric(KVF_SizeMetric_Space16).x, KVF_GetSizeMetric(KVF_SizeMetric_Space8).y);
}

KVF_Point KVF_SimpleGridGlyph::Cust_GetNarrowInterbuttonMarginThickness() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space8);
}

KVF_Point KVF_SimpleGridGlyph::Cust_GetWideInterbuttonMarginThickness() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space16);
}

// ---- commands -----------------------------------------------------------------------------------

void KVF_SimpleGridGlyph::ForwardToGrid(KVF_Message &message) {
    // The grid may leave a command unhandled. Marking it handled even so keeps a button's message
    // from being offered to a receiver outside this simple grid.
    Grid->Forward(message);
    if (!message.IsHandled())
        message.SetHandled();
}

void KVF_SimpleGridGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    if (!secondTry && Grid && IsGridCommand(message)) {
        KVF_Glyph *from = message.GetDispatchingGlyph();
        // A button left out by the flags is null, and so may be the dispatching glyph. Without the
        // test of from, two nulls would compare equal and a foreign command would count as a press
        // of a missing button.
        if (from && from == AddButton) {
            Cust_HandleAddButtonPress(message);
            return;
        }
        if (from && from == DeleteButton) {
            Cust_HandleDeleteButtonPress(message);
            return;
        }
        if (from && from == MoveRowUpButton) {
            Cust_HandleMoveRowUpButtonPress(message);
            return;
        }
        if (from && from == MoveRowDownButton) {
            Cust_HandleMoveRowDownButtonPress(message);
            return;
        }
    }
    // Row commands that come from elsewhere than the four buttons take the container's usual
    // route, without the focus change and the removal question made here.
    KVF_NullContainerGlyph::HandleCommand(message, secondTry);
}

void KVF_SimpleGridGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    // The updates follow the same path as the commands, so the grid that will carry out a press
    // also answers for its button. Here the focus stays where it is, since an update is no user
    // action.
    KVF_Glyph *from = message.GetDispatchingGlyph();
    if (!secondTry && Grid && IsGridCommandUpdate(message) && from &&
        (from == AddButton || from == DeleteButton || from == MoveRowUpButton || from == MoveRowDownButton)) {
        ForwardToGrid(message);
        return;
    }
    KVF_NullContainerGlyph::HandleUpdate(message, secondTry);
}

// The focus path is set before the command is sent, because row commands act at the grid's focus.
// If the grid is empty, HandleFocusChange may lead the path on to the add button, but the command
// still goes to the grid directly.
void KVF_SimpleGridGlyph::Cust_HandleAddButtonPress(KVF_CommandMessage &command) {
    Grid->PutOnFocusPath();
    ForwardToGrid(command);
}

void KVF_SimpleGridGlyph::Cust_HandleMoveRowUpButtonPress(KVF_CommandMessage &command) {
    Grid->PutOnFocusPath();
    ForwardToGrid(command);
}

void KVF_SimpleGridGlyph::Cust_HandleMoveRowDownButtonPress(KVF_CommandMessage &command) {
    Grid->PutOnFocusPath();
    ForwardToGrid(command);
}

KV_String KVF_SimpleGridGlyph::GetRemoveQuestionText() const {
    // Without a row header, focus row index 2 gives "Remove row 3 from list?"; with no focus row
    // the text says "current row". A header is put in quotation marks unless it starts or ends
    // with one. The empty cases are tested first, so name[0] is read only from a text that has
    // characters.
    KV_String name = Grid ? Grid->GetFocusRowRowHeaderText() : KV_String();
    // A grid without row headers names the row by its number, counted from 1 as the user sees it.
    const int32_t row = Grid ? Grid->GetFocusRowIndex() : -1;
    if (name.IsEmpty() && row >= 0)
        name = KV_Format("row {$1}", row + 1);
    else if (name.IsEmpty())
        name = "current row";
    else if (!IsQuotationMark(name[0]) && !IsQuotationMark(name[name.GetLength() - 1]))
        name = "\"" + name + "\"";
    return KV_Format("Remove {$1} from list?", name);
}

// The grid goes on the focus path before the question is built, because the question names the
// focus row.
void KVF_SimpleGridGlyph::Cust_HandleDeleteButtonPress(KVF_CommandMessage &command) {
    Grid->PutOnFocusPath();
    if (!VerifyRowDelete) {
        Grid->Forward(command);
    } else {
        try {
            bool yes = false;
            {
                // The flag ends with this block, before the command is forwarded, and also when
                // Run throws on cancel.
                const ScopedFlag showing(DeletionQuestionShowing);
                KVF_YesOrNoDialogBox question(GetRemoveQuestionText(), "Remove from list?",
                                              KVF_YesOrNoDialogBox::SelectedButton_Yes, true, "&Yes", "&No",
                                              "&Cancel");
                question.Run();
                yes = question.AnswerWasYes();
            }
            // "No" and cancel both leave the rows alone: the first skips this call, the second
            // jumps past it to the handler below.
            if (yes)
                Grid->Forward(command);
        } catch (const KV_CancelCurrentOperationException &) {
            // The user's cancel ends the removal quietly.
        }
    }
    // Reached after yes, no and cancel alike, so a declined removal is not passed on to some other
    // receiver.
    if (!command.IsHandled())
        command.SetHandled();
    // Looks at the grid after the command has run: if the last row is gone, the focus moves to the
    // add button, the one place to go on from.
    if (Grid->IsEmpty() && AddButton)
        OfferAddButton();
}

// ---- focus --------------------------------------------------------------------------------------

void KVF_SimpleGridGlyph::OfferAddButton() {
    AddButton->PutOnFocusPath();
}

void KVF_SimpleGridGlyph::HandleFocusChange(KVF_FocusChangeMessage &message, bool secondTry) {
    if (!secondTry && AddButton) {
        // Where the focus goes within: the grid, or one of the buttons (Shift+Tab back to them).
        bool towardGrid = false;
        // Follows the focus path down from this glyph until it meets the grid. A path that ends at
        // a button leaves towardGrid false, so a user who steps back to a button is not sent away
        // from it.
        for (KVF_Glyph *g = GetFocusChild(); g && !towardGrid; g = g->GetFocusChild())
            towardGrid = g == Grid;
        if (message.Change != KVF_FocusChangeMessage::Change_Lose && Grid && Grid->IsEmpty() && towardGrid) {
            // The focus arriving at the empty grid goes on down to the add button.
            for (KVF_Glyph *g = AddButton; g != this;) {
                // Climbs from the add button to this glyph and makes each step the focus child of
                // its parent, adaptor and organizers included. A single parent left out would keep
                // the path pointing at the grid.
                KVF_Glyph *parent = g->GetParent();
                KV_AssertText(parent != nullptr, "G1", SourceFile);
                if (!parent)
                    break;
                parent->SetFocusChild(g);
                g = parent;
            }
        }
        QueueVisualStateUpdate();
    }
    // Called after the path has been changed, so the base class works with the new focus child.
    KVF_NullContainerGlyph::HandleFocusChange(message, secondTry);
}
