/*
 * Builds a dialog's glyph tree, gives its buttons their actions and carries out OK, Cancel and
 * Apply. Init_CreateClientGlyphTree makes the button container and the manager first, because
 * adding a button needs both, then adds the buttons, glue, margins and finally the client
 * controls. A button release or key press reaches the manager, which offers it to the dialog
 * before it runs the registered action or falls back on Enter and Escape. Standard actions lead
 * back into the dialog's virtual RespondTo methods, where a thrown exception stops the steps that
 * follow. The simple dialog at the end fills the client area from two parallel lists.
 */
#include "KVF_StandardDialogBox.h"

#include "KVF_Application.h"
#include "KVF_ButtonGlyph.h"
#include "KVF_Canvas.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ControlGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_ScrollingContainerGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KVF_WindowBorderGlyph.h"
#include "KV_Assert.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"

#include <cmath>

namespace {
// These names are passed to the assertions, to tell which dialog class raised one.
const char *const SourceFile = "KVF_DialogBox";
const char *const SimpleSourceFile = "KVF_SimpleDialogBox";

// Character codes for carriage return and escape, compared directly with the Key of a key message.
constexpr char Key_Enter = 13;
constexpr char Key_Escape = 27;

// Wide enough for any button row, below the stretchable threshold.
constexpr KVF_Coordinate ButtonMaximumWidth = 178956970;
// The size modification that keeps the wrapper's maximum width.
constexpr uint32_t KeepMaximumWidth = 16;
} // namespace

// ---- Manager ----

KVF_DialogBoxManagerGlyph::KVF_DialogBoxManagerGlyph(KVF_Glyph *client, KVF_StandardDialogBox &dialog)
    : KVF_DialogActionGlyph(client), Dialog(dialog) {}

// The first button registered is the default until one comes with the flag, and the last flagged
// one wins. Adding Apply without the flag and then OK with it moves the default from Apply to OK.
void KVF_DialogBoxManagerGlyph::RegisterButton(KVF_ButtonGlyph *button, const KV_Functor<void> &action,
                                               bool isDefault) {
    // Buttons are keyed by address, so registering the same one again overwrites its action and
    // adds no second entry.
    RegisteredButtons[button] = action;
    if (isDefault || !DefaultDefaultButton)
        DefaultDefaultButton = button;
}

// Accepts any glyph, null included, so callers can pass a control without first finding out
// whether it is a button.
bool KVF_DialogBoxManagerGlyph::IsRegisteredButton(const KVF_Glyph *glyph) const {
    return glyph && RegisteredButtons.count(glyph) != 0;
}

// Can be set once: a second call asserts and leaves the first scroller in place.
void KVF_DialogBoxManagerGlyph::SetClientControlScroller(KVF_ScrollingContainerGlyph *scroller) {
    KV_AssertText(ClientControlScroller == nullptr, "ClientControlScroller == nullptr", SourceFile);
    if (!ClientControlScroller)
        ClientControlScroller = scroller;
}

bool KVF_DialogBoxManagerGlyph::IsDefaultButton(const KVF_ButtonGlyph *button) const {
    return button && button == DefaultDefaultButton;
}

// Asks the dialog at each call because AddCancelButton stores its button only after registering it
// here. The null test keeps a null argument from matching a dialog that has no Cancel button.
bool KVF_DialogBoxManagerGlyph::IsCancelButton(const KVF_ButtonGlyph *button) const {
    return button && button == Dialog.GetCancelButton();
}

// Follows the focus chain down from this glyph, and the first button on it decides. With focus on
// Cancel the answer is Cancel; with focus in a text field, or on a client button that was never
// registered, it is the default default button.
KVF_ButtonGlyph *KVF_DialogBoxManagerGlyph::GetCurrentDefaultButton() const {
    for (KVF_Glyph *g = FocusChild; g; g = g->GetFocusChild()) {
        if (auto *button = dynamic_cast<KVF_ButtonGlyph *>(g))
            return IsRegisteredButton(button) ? button : DefaultDefaultButton;
    }
    return DefaultDefaultButton;
}

// Selects the control first and then scrolls it into view, if it lies inside the scrolled client
// area. Null and the dialog's own buttons need no scrolling.
void KVF_DialogBoxManagerGlyph::SelectControl(KVF_ControlGlyph *control) {
    KVF_DialogActionGlyph::SelectControl(control);
    if (!control || !ClientControlScroller || IsRegisteredButton(control))
        return;
    if (!IsIndirectParentOf(ClientControlScroller, control))
        return;
    // Two requests are made, first with a margin of twice the Space32 metric and then with the
    // small Space2 one. The small margin comes last, so it has the final say on the scroll
    // position.
    const KV_Point<int32_t> wide = KVF_GetSizeMetric(KVF_SizeMetric_Space32);
    ClientControlScroller->ScrollToShow(control, KVF_Point(2 * wide.x, 2 * wide.y));
    ClientControlScroller->ScrollToShow(control, KVF_GetSizeMetric(KVF_SizeMetric_Space2));
}

// Base handling comes first, and whatever it leaves unhandled is sorted here. A button release
// goes to RespondToButtonPress, then to the registered action, and only then counts as a control
// change. Other notifications go straight to RespondToControlChange, except presses of registered
// buttons.
void KVF_DialogBoxManagerGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    KVF_DialogActionGlyph::HandleNotification(message, secondTry);
    if (message.IsHandled())
        return;
    if (auto *up = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&message)) {
        KVF_ButtonGlyph *button = up->GetButton();
        if (Dialog.RespondToButtonPress(button)) {
            message.SetHandled();
            return;
        }
        auto found = RegisteredButtons.find(button);
        if (found != RegisteredButtons.end()) {
            // Marked before the action runs, since the action may throw, as a failed validation
            // does, or take this glyph down with the dialog. Nothing after the call may touch a
            // member for the same reason.
            message.SetHandled();
            // The action may close the dialog and delete glyphs: it runs on a copy.
            const KV_Functor<void> action = found->second;
            if (!action.IsEmpty())
                action();
            return;
        }
        Dialog.RespondToControlChange(message);
        return;
    }
    // Pressing a registered button is swallowed, so the dialog doesn't take it for a change in one
    // of its controls; the action waits for the release.
    if (auto *down = dynamic_cast<KVF_ButtonDownNotificationMessage *>(&message)) {
        if (IsRegisteredButton(down->GetButton())) {
            message.SetHandled();
            return;
        }
    }
    Dialog.RespondToControlChange(message);
}

// The dialog's own HandleKey sees the key first, then the base class. Enter and Escape get their
// dialog meaning only on the second try, when neither has handled the key, so a control that uses
// Enter itself keeps it.
void KVF_DialogBoxManagerGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    Dialog.HandleKey(message, secondTry);
    if (message.IsHandled())
        return;
    KVF_DialogActionGlyph::HandleKey(message, secondTry);
    if (message.IsHandled() || !secondTry || !Dialog.Cust_RespondToKeyboardInput())
        return;
    if (message.Key == Key_Escape) {
        // Escape calls the cancel response directly, not through a button, so it also works in a
        // dialog that shows no Cancel button.
        message.SetHandled();
        Dialog.RespondToCancelButton();
    } else if (message.Key == Key_Enter) {
        // The key is forwarded to the button instead of running the action here, so the action
        // still arrives by way of the button's own notification.
        if (KVF_ButtonGlyph *button = GetCurrentDefaultButton())
            button->Forward(message);
    }
}

// Mirrors HandleKey so that the default button gets the release of Enter as well as the press. The
// button is looked up again, so a focus change in between can alter the target.
void KVF_DialogBoxManagerGlyph::HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) {
    Dialog.HandleKeyUp(message, secondTry);
    if (message.IsHandled())
        return;
    KVF_DialogActionGlyph::HandleKeyUp(message, secondTry);
    if (message.IsHandled() || !secondTry || !Dialog.Cust_RespondToKeyboardInput())
        return;
    if (message.Key == Key_Enter)
        if (KVF_ButtonGlyph *button = GetCurrentDefaultButton())
            button->Forward(message);
}

// ---- Button frame ----

DialogBoxButtonFrameGlyph::DialogBoxButtonFrameGlyph(KVF_Glyph *child, KVF_DialogBoxManagerGlyph &manager,
                                                     KVF_ButtonGlyph *button)
    : Manager(manager), Button(button) {
    AddChild(child);
}

// Sizing, layout and drawing all take the thickness from here, so an override changes them
// together.
KVF_Coordinate DialogBoxButtonFrameGlyph::Cust_GetFrameThickness() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space1).x;
}

// Room for the frame is reserved whether or not it shows, so the layout doesn't shift when the
// default moves to another button. With a thickness of 1, an 80 by 20 child asks for 82 by 22.
void DialogBoxButtonFrameGlyph::UpdateMyDesiredSize() {
    const KVF_Coordinate t = Cust_GetFrameThickness();
    DesiredSize = FirstChild->GetDesiredSize() + KVF_Point(2 * t, 2 * t);
}

void DialogBoxButtonFrameGlyph::AcceptLayout() {
    const KVF_Coordinate t = Cust_GetFrameThickness();
    KVF_Rectangle r = GetBorderRect();
    r.Inset(t);
    LayoutChild(FirstChild, r);
}

// A border is painted in either case. For a button that is not the current default it has the
// background colour, which wipes out a frame drawn earlier.
void DialogBoxButtonFrameGlyph::DrawSelf(KVF_Canvas &canvas) {
    const KVF_Coordinate t = Cust_GetFrameThickness();
    const bool isDefault = Manager.GetCurrentDefaultButton() == Button;
    canvas.DrawBorder(
        GetBorderRect(),
        KVF_GetColorMetric(isDefault ? KVF_ColorMetric_DialogText : KVF_ColorMetric_DialogBackground),
        KVF_Point(t, t));
}

// Two frames can change with one focus move. When focus goes from Cancel to a text field, Cancel
// loses its frame and the default default button regains its own, so that one is queued for
// redrawing as well.
void DialogBoxButtonFrameGlyph::HandleFocusChange(KVF_FocusChangeMessage &, bool secondTry) {
    if (secondTry)
        return;
    QueueVisualStateUpdate();
    KVF_Glyph *frame = Manager.GetDefaultDefaultButton();
    // Climbs from the button to its frame, because a size modification glyph may sit between them.
    while (frame && !dynamic_cast<DialogBoxButtonFrameGlyph *>(frame))
        frame = frame->GetParent();
    KV_AssertText(frame, "DefaultDefaultButtonFrame", SourceFile);
    if (frame)
        frame->QueueVisualStateUpdate();
}

// ---- Standard dialog ----

KVF_StandardDialogBox::KVF_StandardDialogBox(ModalType modalType, const KV_String &title,
                                             ButtonArrangementType arrangement, bool scrollClientArea)
    : KVF_DialogBox(modalType, title), ButtonArrangement(arrangement), ScrollClientArea(scrollClientArea) {}

KVF_StandardDialogBox::~KVF_StandardDialogBox() = default;

// Set after the base class has filled in its options, so the close button is shown whatever the
// base chose.
void KVF_StandardDialogBox::Init_SetWindowBorderOptions(KVF_WindowBorderGlyphOptionsSet &options) {
    KVF_DialogBox::Init_SetWindowBorderOptions(options);
    options.SetShowCloseTitleBarButton(true);
}

// The order of the steps matters throughout: container, manager, buttons, glue, utility buttons,
// and client controls last. Ownership passes to the caller through the returned root.
KVF_Glyph *KVF_StandardDialogBox::Init_CreateClientGlyphTree() {
    // AddButton reads DefaultButton to tell whether a button came before, and
    // AppendToButtonContainer prefers the utility row if there is one. Stale values would misplace
    // the first button of the new tree.
    DefaultButton = nullptr;
    UtilityButtonRow = nullptr;
    ClientControlScroller = nullptr;
    KVF_AlignmentGlyph *outer = nullptr;
    if (ButtonArrangement == ButtonsAtRight) {
        ButtonContainer = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        outer = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top);
    } else {
        ButtonContainer = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        outer = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Center);
    }
    ButtonContainer->SetLayoutMethod(KVF_AlignmentGlyph::LayoutMethod_SmallestMaximum);
    // Must precede Init_AddButtons, because each button is registered with the manager and its
    // frame keeps a reference to it.
    DialogBoxManager = Init_CreateDialogBoxManager(outer);
    Init_AddButtons();
    switch (ButtonArrangement) {
    case ButtonsAtRight:
        // Glue below the buttons takes up spare height and keeps them at the top of the column.
        ButtonContainer->AddToEnd(new KVF_VerticalGlueGlyph());
        break;
    case ButtonsBelowRight:
        // Both insertions go to the front, so the row reads utility row, glue, main buttons. The
        // utility row is made only now, after Init_AddButtons, so the main buttons went into the
        // container itself.
        ButtonContainer->AddToBeginning(new KVF_HorizontalGlueGlyph());
        UtilityButtonRow = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        UtilityButtonRow->SetLayoutMethod(KVF_AlignmentGlyph::LayoutMethod_SmallestMaximum);
        ButtonContainer->AddToBeginning(UtilityButtonRow);
        break;
    default:
        // Equal glue on both sides centres the buttons.
        ButtonContainer->AddToEnd(new KVF_HorizontalGlueGlyph());
        ButtonContainer->AddToBeginning(new KVF_HorizontalGlueGlyph());
        break;
    }
    // Buttons added here go into the utility row when it exists. In the other arrangements they
    // land at the end of the container, after the glue added above.
    Init_AddUtilityButtons();
    KVF_Glyph *buttonMargin = Init_CreateButtonOrganizerMargin(ButtonContainer);
    ClientControlOrganizer = Init_CreateClientControlOrganizer();
    if (ScrollClientArea) {
        ClientControlScroller = Init_CreateClientControlScroller(ClientControlOrganizer);
        outer->AddToEnd(Init_CreateClientMargin(ClientControlScroller));
        // Lets the manager scroll to a control when it is selected; without a scroller,
        // SelectControl skips that step.
        DialogBoxManager->SetClientControlScroller(ClientControlScroller);
    } else {
        outer->AddToEnd(Init_CreateClientMargin(ClientControlOrganizer));
    }
    outer->AddToEnd(buttonMargin);
    try {
        // Derived code runs here with the buttons and the manager already in place, so it may use
        // their getters.
        Init_AddClientControls(ClientControlOrganizer);
    } catch (...) {
        // The manager holds the whole tree built so far; it goes with the failure, and nothing
        // points into it afterwards.
        delete DialogBoxManager;
        DialogBoxManager = nullptr;
        ButtonContainer = nullptr;
        UtilityButtonRow = nullptr;
        DefaultButton = nullptr;
        ClientControlOrganizer = nullptr;
        ClientControlScroller = nullptr;
        throw;
    }
    return DialogBoxManager;
}

// Override point for a derived manager. It is called while the outer organizer is still empty and
// no button exists.
KVF_DialogBoxManagerGlyph *KVF_StandardDialogBox::Init_CreateDialogBoxManager(KVF_Glyph *outerOrganizer) {
    return new KVF_DialogBoxManagerGlyph(outerOrganizer, *this);
}

KVF_ColumnGlyph *KVF_StandardDialogBox::Init_CreateClientControlOrganizer() {
    return new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
}

// Leaves the gap on the side facing the client area: a horizontal distance for buttons at the
// right, a vertical one for buttons below.
KVF_Glyph *KVF_StandardDialogBox::Init_CreateButtonOrganizerMargin(KVF_Glyph *buttonContainer) {
    const KV_Point<int32_t> d = KVF_GetSizeMetric(KVF_SizeMetric_Space8);
    if (ButtonArrangement == ButtonsAtRight)
        return new KVF_MarginGlyph(buttonContainer, 0, 0, d.x, 0, 0);
    return new KVF_MarginGlyph(buttonContainer, d.y, 0, 0, 0, 0);
}

// The border hook returns a plain integer that is cast unchecked, so an override must return a
// value of KVF_Canvas::BorderType.
KVF_ScrollingContainerGlyph *KVF_StandardDialogBox::Init_CreateClientControlScroller(KVF_Glyph *organizer) {
    return new KVF_ScrollingContainerGlyph(organizer, KVF_Point(0, 0), ScrollBarVisibility_AsNeeded,
                                           ScrollBarVisibility_AsNeeded,
                                           static_cast<KVF_Canvas::BorderType>(Cust_GetControlAreaBorder()),
                                           KVF_GetSizeMetric(KVF_SizeMetric_ScrollBarMargin));
}

KV_Point<int32_t> KVF_StandardDialogBox::Cust_GetInterbuttonDistance() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space8);
}

// An override can choose other buttons. Null asks for a standard text button and an empty functor
// for the standard response.
void KVF_StandardDialogBox::Init_AddButtons() {
    AddOKButton(nullptr, true, KV_Functor<void>());
    AddCancelButton(nullptr, false, KV_Functor<void>());
}

void KVF_StandardDialogBox::AppendToButtonContainer(KVF_Glyph *glyph) {
    if (UtilityButtonRow)
        UtilityButtonRow->AddToEnd(glyph);
    else
        ButtonContainer->AddToEnd(glyph);
}

void KVF_StandardDialogBox::AddButtonSpacer(double factor) {
    const KV_Point<int32_t> d = Cust_GetInterbuttonDistance();
    if (ButtonArrangement == ButtonsAtRight)
        AppendToButtonContainer(
            new KVF_VerticalGlueGlyph(static_cast<int32_t>(std::ceil(d.y * factor - 0.5))));
    else
        AppendToButtonContainer(
            new KVF_HorizontalGlueGlyph(static_cast<int32_t>(std::ceil(d.x * factor - 0.5))));
}

// Dereferences the manager and the button container, so it can be called only once the tree is
// being built, from Init_AddButtons onwards.
KVF_ButtonGlyph *KVF_StandardDialogBox::AddButton(KVF_ButtonGlyph *button, bool isDefault,
                                                  const KV_Functor<void> &action) {
    // A default exists as soon as one button has been added, so this also means "not the first
    // button". Three buttons in one row get two spacers.
    if (DefaultButton)
        AddButtonSpacer(1.0);
    KVF_Glyph *wrapped = button;
    if (ButtonArrangement != ButtonsAtRight) {
        // In a row, a button gets a width limit through a wrapper; in a column it goes into its
        // frame directly.
        auto *sized = new KVF_DesiredSizeModificationGlyph(button, KeepMaximumWidth);
        sized->SetMaximumWidthDesiredSize(ButtonMaximumWidth);
        wrapped = sized;
    }
    AppendToButtonContainer(new DialogBoxButtonFrameGlyph(wrapped, *DialogBoxManager, button));
    // The same rule as in RegisterButton, which keeps the dialog's default and the manager's in
    // step. The button goes on the focus path only after the append has given it parents.
    if (isDefault || !DefaultButton) {
        DefaultButton = button;
        button->PutOnFocusPath();
    }
    DialogBoxManager->RegisterButton(button, action, isDefault);
    return button;
}

KVF_ButtonGlyph *KVF_StandardDialogBox::AddButton(const KV_String &text, bool isDefault,
                                                  const KV_Functor<void> &action) {
    return AddButton(new KVF_StandardTextButtonGlyph(text, KVF_ButtonGlyph::ToggleMode_OneState,
                                                     KVF_ButtonGlyph::State_Up),
                     isDefault, action);
}

// Fills in what the caller left out. A supplied action replaces the standard response altogether,
// and the mnemonic flag counts only for buttons made here, so it must be set before the tree is
// built.
KVF_ButtonGlyph *KVF_StandardDialogBox::AddStandardButton(KVF_ButtonGlyph *button, const char *withMnemonic,
                                                          const char *plain, bool isDefault,
                                                          const KV_Functor<void> &action,
                                                          void (KVF_StandardDialogBox::*response)()) {
    if (!button)
        button =
            new KVF_StandardTextButtonGlyph(AddMnemonicsToStandardButtons ? withMnemonic : plain,
                                            KVF_ButtonGlyph::ToggleMode_OneState, KVF_ButtonGlyph::State_Up);
    KV_Functor<void> bound = action;
    // Calling through the member pointer still dispatches virtually, so a derived
    // RespondToOKButton is the one that runs. The functor captures the dialog, which must outlive
    // it.
    if (bound.IsEmpty())
        bound = [this, response] { (this->*response)(); };
    return AddButton(button, isDefault, bound);
}

KVF_ButtonGlyph *KVF_StandardDialogBox::AddOKButton(KVF_ButtonGlyph *button, bool isDefault,
                                                    const KV_Functor<void> &action) {
    return AddStandardButton(button, "  &OK  ", "  OK  ", isDefault, action,
                             &KVF_StandardDialogBox::RespondToOKButton);
}

// Remembers the button so the manager can recognise it as the cancel button; a second call moves
// that role to the newer one.
KVF_ButtonGlyph *KVF_StandardDialogBox::AddCancelButton(KVF_ButtonGlyph *button, bool isDefault,
                                                        const KV_Functor<void> &action) {
    CancelButton = AddStandardButton(button, "  &Cancel  ", "  Cancel  ", isDefault, action,
                                     &KVF_StandardDialogBox::RespondToCancelButton);
    return CancelButton;
}

KVF_ButtonGlyph *KVF_StandardDialogBox::AddApplyButton(KVF_ButtonGlyph *button, bool isDefault,
                                                       const KV_Functor<void> &action) {
    return AddStandardButton(button, "  &Apply  ", "  Apply  ", isDefault, action,
                             &KVF_StandardDialogBox::RespondToApplyButton);
}

// Before the tree is built there is no manager: this asserts, then returns null.
KVF_ButtonGlyph *KVF_StandardDialogBox::GetDefaultDefaultButton() const {
    KV_AssertText(DialogBoxManager, "DialogBoxManager", SourceFile);
    return DialogBoxManager ? DialogBoxManager->GetDefaultDefaultButton() : nullptr;
}

KVF_ButtonGlyph *KVF_StandardDialogBox::GetCurrentDefaultButton() const {
    KV_AssertText(DialogBoxManager, "DialogBoxManager", SourceFile);
    return DialogBoxManager ? DialogBoxManager->GetCurrentDefaultButton() : nullptr;
}

// The snapshot is taken first, so what Cancel restores predates anything that filling the controls
// may set off.
void KVF_StandardDialogBox::Init_InitializeData() {
    SaveData();
    LoadControls();
}

KVF_ControlGlyph *KVF_StandardDialogBox::Init_GetInitiallySelectedControl() {
    KVF_ControlGlyph *first = DialogBoxManager->GetFirstControl();
    KVF_ButtonGlyph *defaultDefault = DialogBoxManager->GetDefaultDefaultButton();
    // When a dialog button is the first control, the default is selected in its place. With Cancel
    // added before a default OK, the initial selection is OK.
    if (first && DialogBoxManager->IsRegisteredButton(first) && defaultDefault)
        return defaultDefault;
    return first;
}

void KVF_StandardDialogBox::Init_SelectInitialControl() {
    DialogBoxManager->SelectControl(Init_GetInitiallySelectedControl());
}

// An override that finds bad input must leave by an exception, as ReportValidationError does; a
// normal return counts as valid and lets the caller save.
void KVF_StandardDialogBox::ValidateControls() {
    KVF_InsureValidated(DialogBoxManager);
}

void KVF_StandardDialogBox::ReportValidationError(const KV_String &title, const KV_String &text,
                                                  KVF_Glyph *invalid, KVF_Glyph *secondInvalid) {
    KVF_ErrorMessageDialogBox box(title, text, invalid, KVF_SimpleMessageDialogBox::PredefinedBitmap_Error,
                                  KVF_MessageDialogBox::SelectedButton_OK);
    if (secondInvalid)
        box.AddInvalidGlyph(secondInvalid);
    box.Run();
    // Unwinds through RespondToOKButton or RespondToApplyButton before SaveControls, so the data
    // stays unchanged and the dialog stays open.
    throw KV_CancelCurrentOperationException();
}

// The cancel clause stands first so that a user's cancel is never reported as an error. Exceptions
// of unrelated types pass through to the caller.
void KVF_StandardDialogBox::PerformApply() {
    try {
        Apply();
    } catch (const KV_CancelCurrentOperationException &) {
    } catch (const KV_Exception &e) {
        KV_ReportError(e, KV_ReportErrorLevel_Error);
    }
}

// Validation may throw and must precede any change. The dialog closes and the message loop gets a
// turn before Apply, so lengthy work doesn't run behind an open dialog. The object has to survive
// Close, because Apply still runs on it.
void KVF_StandardDialogBox::RespondToOKButton() {
    ValidateControls();
    SaveControls();
    Close();
    KVF_ApplicationInstance->YieldToMessageLoop(nullptr);
    PerformApply();
}

// Cancel gives back the data as it was last applied (as opened, when nothing was applied): what
// Apply did stays.
void KVF_StandardDialogBox::RespondToCancelButton() {
    RestoreData();
    // Set before Close, so that the flag is in place when the dialog's run ends.
    SetThrowCancelExceptionAfterRun(true);
    Close();
    KVF_ApplicationInstance->YieldToMessageLoop(nullptr);
}

// What is applied is the data that Cancel and Undo Page give back from then on.
void KVF_StandardDialogBox::RespondToApplyButton() {
    Applied = true;
    ValidateControls();
    SaveControls();
    PerformApply();
    // With overrides that copy a value, a dialog opened at 5, applied at 7 and then edited to 9
    // goes back to 7 on Cancel, not to 5.
    SaveData();
}

// Closing the window counts as Cancel, so the data is restored on this path too.
void KVF_StandardDialogBox::HandleContainingWindowCloseCommand() {
    RespondToCancelButton();
}

// ---- Simple dialog ----

KVF_SimpleDialogBox::KVF_SimpleDialogBox(const KV_String &title, ButtonArrangementType arrangement,
                                         bool scrollClientArea)
    : KVF_StandardDialogBox(Modal, title, arrangement, scrollClientArea) {}

// A glyph with a parent is left to its tree, since deleting it here as well would free it twice.
KVF_SimpleDialogBox::~KVF_SimpleDialogBox() {
    // Clients never placed in a tree are still the dialog's.
    for (KV_Iterator<KVF_Glyph *> it = ClientGlyphs.GetIterator(); it.IsValid(); it.Increment())
        if (!it.Value()->GetParent())
            delete it.Value();
}

int32_t KVF_SimpleDialogBox::Cust_GetInterclientVerticalMargin() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space12).y;
}

// Entry n of one list belongs to entry n of the other, so both must grow together. Call it before
// the client controls are built: a glyph added later is never placed in the dialog.
void KVF_SimpleDialogBox::AddToClientArea(KVF_Glyph *glyph, const KV_String &label) {
    ClientGlyphs.AddToTail(glyph);
    ClientLabels.AddToTail(label);
}

void KVF_SimpleDialogBox::Init_AddClientControls(KVF_ColumnGlyph *organizer) {
    // Comes before the iterators are taken, so clients added by an override are included, after
    // those supplied from outside.
    Init_AddClients();
    organizer->SetInterglyphMargin(Cust_GetInterclientVerticalMargin());
    KV_Iterator<KVF_Glyph *> client = ClientGlyphs.GetIterator();
    KV_Iterator<KV_String> label = ClientLabels.GetIterator();
    KV_AssertText(client.IsValid(), "ClientGlyphIter", SimpleSourceFile);
    for (; client.IsValid(); client.Increment()) {
        KV_AssertText(label.IsValid(), "ClientLabelIter", SimpleSourceFile);
        if (!label.IsValid())
            break;
        KVF_Glyph *glyph = client.Value();
        // With an empty label the glyph goes straight into the column; otherwise a label glyph
        // takes it in and stands in the column in its place.
        if (label.Value().IsEmpty())
            organizer->AddToEnd(glyph);
        else
            organizer->AddToEnd(new KVF_StoredTextClientLabelGlyph(
                glyph, label.Value(), KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
        label.Increment();
    }
}

void KVF_SimpleDialogBox::Init_AddButtons() {
    AddOKButton(nullptr, true, KV_Functor<void>());
    // Without the button, Escape and the window's close box still cancel.
    if (DisplayCancelButton)
        AddCancelButton(nullptr, false, KV_Functor<void>());
}

// A control set from outside wins unchecked, so it must be one that belongs to this dialog.
KVF_ControlGlyph *KVF_SimpleDialogBox::Init_GetInitiallySelectedControl() {
    return InitiallySelectedControl ? InitiallySelectedControl
                                    : KVF_StandardDialogBox::Init_GetInitiallySelectedControl();
}
