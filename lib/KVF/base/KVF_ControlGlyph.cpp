/*
 * Gives controls their shared behaviour: stored size and border options, focus on a mouse press,
 * and answers to a grid that hosts them. Setters store an option before asking for layout, so the
 * layout reads the new value. The three mouse buttons share one focus rule that runs before the
 * base class sees the press. The query messages carry the grid's question to the control, which
 * writes Answer and marks the message handled.
 */
#include "KVF_ControlGlyph.h"

#include "KVF_Caret.h"

namespace {
// The key codes of the grid's movement table: Page Up, Page Down, Home, End, Tab, Left, Enter,
// Right, Up, Down.
constexpr char GridNavigationKeys[] = {1, 2, 3, 4, 9, 11, 13, 14, 15, 16};

bool RightClickPutsOnFocusPath = true;
} // namespace

KVF_ControlGlyph::KVF_ControlGlyph() : Options{1, 1, KVF_Canvas::Border_Sunken, 0} {}

KVF_ControlGlyph::~KVF_ControlGlyph() = default;

void KVF_ControlGlyph::RequestResizeAfterChange() {
    if (Initialized && !IsLayoutFlushBlocked())
        RequestResize();
}

void KVF_ControlGlyph::SetAutoSize(bool autoSize) {
    if (Options.AutoSize == autoSize)
        return;
    Options.AutoSize = autoSize;
    RequestResizeAfterChange();
}

void KVF_ControlGlyph::SetFocusable(bool focusable) {
    Options.Focusable = focusable;
}

void KVF_ControlGlyph::SetBorder(KVF_Canvas::BorderType border) {
    // Border has four bits, so a type must lie in 0 to 15; a larger one would be cut when stored
    // and never compare equal here.
    if (Options.Border == static_cast<uint32_t>(border))
        return;
    Options.Border = static_cast<uint32_t>(border);
    RequestResizeAfterChange();
}

void KVF_ControlGlyph::DrawBorder(KVF_Canvas &canvas, const KVF_Rectangle &r) {
    canvas.DrawBorder(r, GetBorder(), Options.ShowFocusWithBorder ? KVF_Canvas::BorderOption_Focus : 0);
}

void KVF_ControlGlyph::SetDesiredSize(KV_Point<int32_t> natural, KV_Point<int32_t> minimum,
                                      KV_Point<int32_t> maximum) {
    SetAutoSize(false);
    // Read after SetAutoSize, which may itself have asked for a layout; a state read before that
    // call could be out of date.
    const bool invalid = !DesiredSize.IsValid();
    DesiredSize.Natural = natural;
    DesiredSize.Minimum = minimum;
    DesiredSize.Maximum = maximum;
    if (invalid) {
        // Writing a new Natural drops the invalid mark, so it is set again.
        DesiredSize.Invalidate();
        return;
    }
    // The stored request stands as given: only the layout around the control is done again.
    if (Initialized && Parent && !IsLayoutFlushBlocked())
        Parent->RequestResize();
}

void KVF_ControlGlyph::ValidateStoredDesiredSize() {
    // A request that awaits recomputation holds its natural width as the bitwise complement: 80 is
    // kept as -81, and ~(-81) gives 80 back. Without the check a valid 80 would turn into -81.
    if (!DesiredSize.IsValid())
        DesiredSize.Natural.x = ~DesiredSize.Natural.x;
}

void KVF_ControlGlyph::SetGlobalFlag_RightClickPutsOnFocusPath(bool flag) {
    RightClickPutsOnFocusPath = flag;
}

bool KVF_ControlGlyph::GetGlobalFlag_RightClickPutsOnFocusPath() {
    return RightClickPutsOnFocusPath;
}

void KVF_ControlGlyph::ApplyPressFocusRule(bool secondTry) {
    if (!secondTry && IsFocusable() && IsEnabled())
        PutOnFocusPath();
}

void KVF_ControlGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    ApplyPressFocusRule(secondTry);
    KVF_DrawableGlyph::HandleMouseLeftDown(message, secondTry);
}

void KVF_ControlGlyph::HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) {
    ApplyPressFocusRule(secondTry);
    KVF_DrawableGlyph::HandleMouseMiddleDown(message, secondTry);
}

void KVF_ControlGlyph::HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) {
    if (RightClickPutsOnFocusPath)
        ApplyPressFocusRule(secondTry);
    KVF_DrawableGlyph::HandleMouseRightDown(message, secondTry);
}

void KVF_ControlGlyph::HandleFocusChange(KVF_FocusChangeMessage &message, bool secondTry) {
    if (!secondTry) {
        // Only a loss turns the caret off, while the redraw is queued for gain and loss alike.
        if (message.Change == KVF_FocusChangeMessage::Change_Lose)
            KVF_Caret::TurnOff();
        QueueVisualStateUpdate();
    }
    KVF_DrawableGlyph::HandleFocusChange(message, secondTry);
}

void KVF_ControlGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    using Query = KVF_GridGlyph_ContainingGridInteractionQueryMessage;
    // A press query gets no answer here on the first try and this default on the second; a key
    // query is answered on the first.
    if (secondTry) {
        if (auto *mouse =
                dynamic_cast<KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage *>(&message)) {
            mouse->Answer = IsOnFocusPath() ? Query::LetCellAct : Query::LetGridAct;
            message.SetHandled();
        }
    } else if (auto *key = dynamic_cast<KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage *>(&message)) {
        // Off the focus path, Tab (9) stays with the grid, while a code outside the movement
        // table, such as 65, puts the control on the focus path and goes to the cell. On the path
        // even Tab goes to the cell.
        if (IsOnFocusPath()) {
            key->Answer = Query::LetCellAct;
        } else if (key->IsGridNavigationChar()) {
            key->Answer = Query::LetGridAct;
        } else {
            PutOnFocusPath();
            HandleKeyboardInitiatedDialogFocusGain();
            key->Answer = Query::LetCellAct;
        }
        message.SetHandled();
    }
    if (!message.IsHandled())
        KVF_DrawableGlyph::HandleGenericMessage(message, secondTry);
}

KVF_ControlChangeNotificationMessage::~KVF_ControlChangeNotificationMessage() = default;

KVF_GridGlyph_ContainingGridInteractionQueryMessage::~KVF_GridGlyph_ContainingGridInteractionQueryMessage() =
    default;

KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage::
    ~KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage() = default;

KVF_MessageRouter *KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage::GetRouter() {
    return &KVF_AllFocusPathMessageRouterInstance;
}

bool KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage::IsGridNavigationChar() const {
    for (char key : GridNavigationKeys)
        if (Key.Key == key)
            return true;
    return false;
}

KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage::
    KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage(KVF_MouseMessage &mouse)
    : KVF_GridGlyph_ContainingGridInteractionQueryMessage(mouse), Mouse(mouse) {
    // Taken once here: a later change of mouse.Location does not move the target. The query also
    // keeps a reference to the mouse message, which must outlive it.
    Router.TargetPoint = mouse.Location;
}

KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage::
    ~KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage() = default;
