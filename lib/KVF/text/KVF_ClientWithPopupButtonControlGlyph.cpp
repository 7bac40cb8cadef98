/*
 * Builds a control from a client glyph, a popup button and optional extra glyphs, and routes
 * button releases, clicks and keys into CallProcessPopupButtonPressed, which runs the subclass's
 * popup. InitializeSelf must come before sizing, layout and drawing, because these use the client
 * and button it creates. UpdateMyDesiredSize adds up the same border, margin and natural widths
 * that CalculateLayoutRects later takes away, and both drawing methods compute the rectangles
 * afresh instead of keeping them. Message handlers split their work between the first and the
 * second try, so a change to one test can open a popup twice or not at all. The text variant
 * supplies a passive text glyph as client and recolours it as the focus moves.
 */
#include "KVF_ClientWithPopupButtonControlGlyph.h"

#include "KVF_KeyCodes.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_Message.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Assert.h"
#include "KV_Exception.h"

#include <algorithm>

namespace {
const char *const SourceFile = "KVF_ClientWithPopupButtonControlGlyph.cpp";

constexpr char Space = ' ';
// Layout glyphs' unlimited size: sums of sizes stop there.

int32_t SaturatedSum(int32_t size, int32_t extra) {
    // Comparing against the limit less `extra` avoids overflowing int32_t, which `size + extra`
    // could do for a size near the limit; this relies on `extra` not being negative. With an extra
    // of 10, a size 10 below the limit already gives the limit, while one 11 below gives the limit
    // less 1.
    return size >= KVF_UnlimitedSize - extra ? KVF_UnlimitedSize : size + extra;
}

// The natural width of an optional glyph; 0 without it.
KVF_Coordinate NaturalWidth(const KVF_Glyph *glyph) {
    // Size request and layout both measure the button and extras through this, so the width asked
    // for is the width handed out.
    return glyph ? glyph->GetDesiredSize().Natural.x : 0;
}

// The rectangle `width` wide ending at `right`, never starting left of `left`.
KVF_Rectangle TakeFromRight(KVF_Coordinate &right, KVF_Coordinate left, KVF_Coordinate width,
                            const KVF_Rectangle &inner) {
    // `right` moves left with each call, so calls in a row stack rectangles from the right edge.
    // From left 0 and right 100, a width of 20 yields 80 to 100; a following width of 90 is cut to
    // 0 to 80, and whatever comes next gets zero width.
    const KVF_Coordinate start = std::max(left, right - width);
    const KVF_Rectangle r(start, inner.y, right - start, inner.height);
    right = start;
    return r;
}

// The rectangle inset by d on every side, stopping at zero size.
KVF_Rectangle Inset(const KVF_Rectangle &r, KVF_Point d) {
    // The offset is capped at half the size so that a rectangle too small for the inset shrinks to
    // a point inside itself. Width 100 with an inset of 2 gives x + 2 and width 96; width 3 gives
    // x + 1 and width 0.
    const KVF_Coordinate w = std::max(0, r.width - 2 * d.x), h = std::max(0, r.height - 2 * d.y);
    return KVF_Rectangle(r.x + std::min(d.x, r.width / 2), r.y + std::min(d.y, r.height / 2), w, h);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Popup-button control

KVF_ClientWithPopupButtonControlGlyph::KVF_ClientWithPopupButtonControlGlyph(FocusCodeType focusCode)
    : FocusCode(focusCode) {}

// The child pointers are not deleted here: InitializeSelf has passed those glyphs to AddChild.
KVF_ClientWithPopupButtonControlGlyph::~KVF_ClientWithPopupButtonControlGlyph() = default;

// The parts are created here and not in the constructor because the creating functions are
// virtual: during base construction a call would not reach the subclass's override.
void KVF_ClientWithPopupButtonControlGlyph::InitializeSelf() {
    KVF_ControlGlyph::InitializeSelf();
    PopupButton = Cust_CreateButton();
    Client = CreateClientGlyph();
    LeftExtras = Cust_CreateExtraButtons_LeftOfPopupButtons();
    RightExtras = Cust_CreateExtraButtons_RightOfPopupButtons();

    // Each goes to the front: the order becomes right extras, button, left extras, client.
    AddChild(Client, Position_Beginning);
    // The extras are optional, and by default their creating functions answer null.
    if (LeftExtras)
        AddChild(LeftExtras, Position_Beginning);
    AddChild(PopupButton, Position_Beginning);
    if (RightExtras)
        AddChild(RightExtras, Position_Beginning);

    switch (FocusCode) {
    case FocusCode_PopupButton:
        // The client may be a plain glyph rather than a control; then there is nothing to make
        // unfocusable.
        if (auto *control = dynamic_cast<KVF_ControlGlyph *>(Client))
            control->MakeUnfocusable();
        PopupButton->MakeFocusable();
        SetFocusChild(PopupButton);
        break;
    case FocusCode_Client:
        // The button follows the client in the Tab order; a click on it leaves the focus where it
        // was.
        PopupButton->MakeFocusable();
        PopupButton->SetPressTakesFocus(false);
        SetFocusChild(Client);
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        break;
    }
}

// A non-empty label wins over the bitmap, whose resource name is then not asked for. Neither kind
// stretches, in keeping with a layout that gives the button just its natural width.
KVF_ButtonGlyph *KVF_ClientWithPopupButtonControlGlyph::Cust_CreateButton() {
    KVF_StandardButtonGlyph *button = nullptr;
    const KV_String label = Cust_GetButtonLabelText();
    if (!label.IsEmpty()) {
        auto *text = new KVF_StandardTextButtonGlyph(label);
        text->SetIsHorizontallyStretchable(false);
        button = text;
    } else {
        auto *bitmap = new KVF_StandardBitmapButtonGlyph(Cust_GetButtonBitmapResourceName());
        bitmap->SetStretchBitmap(false);
        button = bitmap;
    }
    button->SetTooltipMessageText(Cust_GetButtonTooltipMessage());
    button->SetHideFocusIndicator(Cust_HideButtonFocusIndicator());
    return button;
}

KV_String KVF_ClientWithPopupButtonControlGlyph::Cust_GetButtonBitmapResourceName() const {
    return "KVF_ClientWithPopupButtonControlBitmap";
}

// Asked at each DrawSelf, so the margin follows the enabled state the next time the control is
// drawn.
KVR_Color KVF_ClientWithPopupButtonControlGlyph::Cust_GetInternalMarginColor() const {
    return KVF_GetColorMetric(IsEnabled() ? KVF_ColorMetric_ControlBackground
                                          : KVF_ColorMetric_DialogBackground);
}

// Sizing, layout and the focus indicator each ask for this separately. An override must give all
// three the same answer, or the client's rectangle no longer fits the size requested for it.
KV_Point<int32_t> KVF_ClientWithPopupButtonControlGlyph::Cust_GetInternalMarginThickness() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space1);
}

bool KVF_ClientWithPopupButtonControlGlyph::Cust_HideButtonFocusIndicator() const {
    return !KVF_GetBoolMetric(KVF_BoolMetric_DrawFocusIndicators);
}

// A client that is no control, or is unfocusable or disabled, answers true at the first test; this
// includes a control client under FocusCode_PopupButton, which InitializeSelf made unfocusable. Of
// the remaining clients, a text edit answers by its read-only mode and any other control answers
// false, keeping its clicks for itself.
bool KVF_ClientWithPopupButtonControlGlyph::Cust_ShowPopupOnClientClick() const {
    const auto *control = dynamic_cast<const KVF_ControlGlyph *>(Client);
    if (!control || !control->IsFocusable() || !control->IsEnabled())
        return true;
    const auto *edit = dynamic_cast<const KVF_TextEditGlyph *>(Client);
    return edit && edit->GetReadOnlyMode();
}

void KVF_ClientWithPopupButtonControlGlyph::DispatchControlChangeNotification() {
    // The message names this control as the sender, not the inner client, so an owner can compare
    // GetControl() with the control it created.
    KVF_ControlChangeNotificationMessage message(this);
    Dispatch(message);
}

void KVF_ClientWithPopupButtonControlGlyph::CallProcessPopupButtonPressed() {
    try {
        ProcessPopupButtonPressed();
    } catch (const KV_CancelCurrentOperationException &) {
        return;
    }
    // This stands outside the try block so that a cancel thrown by whoever receives the
    // notification is not mistaken for a cancel of the popup. Any other exception from the popup
    // passes through, and no change is announced.
    DispatchControlChangeNotification();
}

// ---- Size, layout and drawing ----

void KVF_ClientWithPopupButtonControlGlyph::UpdateMyDesiredSize() {
    // The client decides the height: the button's own height is not counted. With a border of 2, a
    // margin of 1 and a button 20 wide, w is 2 * (1 + 2) + 20 = 26 and h is 6, so a client of 100
    // by 15 asks for 126 by 21.
    const GlyphSizeRequest &c = Client->GetDesiredSize();
    const KVF_Point t = KVF_Canvas::GetBorderThickness(GetBorder());
    const KV_Point<int32_t> m = Cust_GetInternalMarginThickness();
    const int32_t w =
        2 * (m.x + t.x) + NaturalWidth(PopupButton) + NaturalWidth(LeftExtras) + NaturalWidth(RightExtras);
    const int32_t h = 2 * (m.y + t.y);
    // The saturated sums keep a client's unlimited maximum unlimited once the surroundings are
    // added.
    DesiredSize.SetHorizontal(SaturatedSum(c.Natural.x, w), SaturatedSum(c.Minimum.x, w),
                              SaturatedSum(c.Maximum.x, w));
    DesiredSize.SetVertical(SaturatedSum(c.Natural.y, h), SaturatedSum(c.Minimum.y, h),
                            SaturatedSum(c.Maximum.y, h));
}

KVF_ClientWithPopupButtonControlGlyph::LayoutRectsType
KVF_ClientWithPopupButtonControlGlyph::CalculateLayoutRects() const {
    LayoutRectsType r;
    r.Inner = Inset(GetBorderRect(), KVF_Canvas::GetBorderThickness(GetBorder()));
    const KVF_Coordinate left = r.Inner.x;
    KVF_Coordinate right = r.Inner.x + r.Inner.width;
    // The order of these calls sets who keeps space when the control is too narrow: right extras
    // first, then the button, then left extras, and the client gets the rest. For a border
    // rectangle 126 wide with border 2, margin 1 and a button of 20, Inner is 122 wide, ClientArea
    // 102 and Client 100.
    r.RightExtras = TakeFromRight(right, left, NaturalWidth(RightExtras), r.Inner);
    r.PopupButton = TakeFromRight(right, left, NaturalWidth(PopupButton), r.Inner);
    r.LeftExtras = TakeFromRight(right, left, NaturalWidth(LeftExtras), r.Inner);
    r.ClientArea = KVF_Rectangle(left, r.Inner.y, std::max(0, right - left), r.Inner.height);
    r.Client = Inset(r.ClientArea, Cust_GetInternalMarginThickness());
    return r;
}

void KVF_ClientWithPopupButtonControlGlyph::AcceptLayout() {
    const LayoutRectsType r = CalculateLayoutRects();
    LayoutChild(PopupButton, r.PopupButton);
    LayoutChild(Client, r.Client);
    if (LeftExtras)
        LayoutChild(LeftExtras, r.LeftExtras);
    if (RightExtras)
        LayoutChild(RightExtras, r.RightExtras);
}

void KVF_ClientWithPopupButtonControlGlyph::DrawSelf(KVF_Canvas &canvas) {
    DrawBorder(canvas, GetBorderRect());
    // Filling ClientArea, not Client, is what colours the margin strip around the client.
    canvas.Fill(CalculateLayoutRects().ClientArea, Cust_GetInternalMarginColor());
}

bool KVF_ClientWithPopupButtonControlGlyph::ClientChainHasEditableTextEdit() const {
    // The client may be a composite, so the search follows the focus children down to the
    // innermost one; an edit elsewhere in the client does not count.
    for (const KVF_Glyph *g = Client; g; g = g->GetFocusChild()) {
        const auto *edit = dynamic_cast<const KVF_TextEditGlyph *>(g);
        if (edit && edit->IsEnabled() && !edit->GetReadOnlyMode())
            return true;
    }
    return false;
}

void KVF_ClientWithPopupButtonControlGlyph::DrawChildren(KVF_Canvas &canvas) {
    // Children are drawn first so that the focus indicator lies on top of them.
    KVF_ControlGlyph::DrawChildren(canvas);
    if (!canvas.IsOnFocusPath())
        return;
    if (!KVF_GetBoolMetric(KVF_BoolMetric_DrawFocusIndicators) &&
        !Cust_ShowFocusIndicatorWithBorderAroundClient())
        return;
    if (ClientChainHasEditableTextEdit())
        return;
    // The children moved the origin to their own corners.
    canvas.SetOrigin(BoundingBox.GetP1());
    const LayoutRectsType r = CalculateLayoutRects();
    KVF_Rectangle area = r.Inner;
    // Without extra buttons this leaves the client's own rectangle: an Inner width of 122 less a
    // button of 20 is 102, and 100 inside a margin of 1.
    area.width = std::max(0, area.width - NaturalWidth(PopupButton));
    canvas.DrawFocusIndicator(Inset(area, Cust_GetInternalMarginThickness()));
}

// ---- Messages ----

bool KVF_ClientWithPopupButtonControlGlyph::IsOnPopupButton(KVF_Point point) const {
    // Before InitializeSelf there is no button, and the answer is false.
    return PopupButton && PopupButton->ContainsPoint(point);
}

void KVF_ClientWithPopupButtonControlGlyph::HandleNotification(KVF_NotificationMessage &message,
                                                               bool secondTry) {
    if (auto *up = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&message);
        up && up->GetButton() == PopupButton) {
        // Marked before the popup runs, so the mark stands even if an exception leaves the call
        // below.
        message.SetHandled();
        CallProcessPopupButtonPressed();
        return;
    }
    // The press does nothing, since the popup waits for the release, but it is taken here so that
    // it does not reach the base handler.
    if (auto *down = dynamic_cast<KVF_ButtonDownNotificationMessage *>(&message);
        down && down->GetButton() == PopupButton) {
        message.SetHandled();
        return;
    }
    // The client's notification ends here and one from this control replaces it. The test for a
    // client keeps a message without a control from matching a client not yet created.
    if (auto *change = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message);
        change && Client && change->GetControl() == Client) {
        message.SetHandled();
        DispatchControlChangeNotification();
        return;
    }
    KVF_ControlGlyph::HandleNotification(message, secondTry);
}

void KVF_ClientWithPopupButtonControlGlyph::HandleGenericMessage(KVF_GenericMessage &message,
                                                                 bool secondTry) {
    if (auto *query = dynamic_cast<KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage *>(&message)) {
        KVF_MouseMessage &mouse = query->GetMouseMessage();
        // The answer must match the mouse handlers below: a press opens the popup on the first try
        // and a double click on the second. A grid containing the control is told to let the cell
        // act for just those messages.
        const bool answer = secondTry ? dynamic_cast<KVF_LeftDoubleClickMouseMessage *>(&mouse) != nullptr
                                      : dynamic_cast<KVF_LeftDownMouseMessage *>(&mouse) != nullptr &&
                                            Cust_ShowPopupOnClientClick();
        if (answer) {
            query->Answer = KVF_GridGlyph_ContainingGridInteractionQueryMessage::LetCellAct;
            PutOnFocusPath();
            message.SetHandled();
            return;
        }
    }
    if (!message.IsHandled())
        KVF_ControlGlyph::HandleGenericMessage(message, secondTry);
}

void KVF_ClientWithPopupButtonControlGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message,
                                                                bool secondTry) {
    const KVF_Point p = message.Location;
    const bool focusable = IsFocusable() && IsEnabled();
    // On the first try over the client no focus is taken yet, so an editable client can deal with
    // the press itself. Outside the client, or on the second try, the control joins the focus
    // path.
    if ((secondTry || !Client || !Client->ContainsPoint(p)) && focusable)
        PutOnFocusPath();
    // A press on the popup button is left out because its release opens the popup through
    // HandleNotification; handling both would open it twice.
    if (secondTry || !Cust_ShowPopupOnClientClick() || IsOnPopupButton(p) || !IsEnabled())
        return;
    // Needed for a press on the client, which the first focus test skipped.
    if (IsFocusable())
        PutOnFocusPath();
    message.SetHandled();
    CallProcessPopupButtonPressed();
}

void KVF_ClientWithPopupButtonControlGlyph::HandleMouseLeftDoubleClick(
    KVF_LeftDoubleClickMouseMessage &message, bool secondTry) {
    // Cust_ShowPopupOnClientClick is not asked here, so a double click that arrives on the second
    // try opens the popup over an editable client too.
    if (!secondTry || !IsEnabled() || IsOnPopupButton(message.Location))
        return;
    message.SetHandled();
    CallProcessPopupButtonPressed();
}

void KVF_ClientWithPopupButtonControlGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (secondTry || message.IsHandled())
        return;
    // Alt+Down as on a drop-down, and Alt+Space, which a desktop's window manager may keep for the
    // window menu.
    if ((message.Key == Space || message.Key == KVF_Key_Down) &&
        message.Modifiers(KVF_Shift_Any, KVF_Control_Up, KVF_Alt_Down)) {
        // Shift makes no difference, but Control must be up: Alt+Shift+Down opens the popup, while
        // Ctrl+Alt+Down and a plain Space are left alone.
        message.SetHandled();
        CallProcessPopupButtonPressed();
    }
}

void KVF_ClientWithPopupButtonControlGlyph::HandleKeyboardInitiatedDialogFocusGain() {
    KVF_ControlGlyph::HandleKeyboardInitiatedDialogFocusGain();
    if (FocusCode != FocusCode_Client)
        return;
    // Tab onto the control means its client, even where the button, its next Tab stop, had the
    // focus last.
    if (Client && GetFocusChild() != Client)
        Client->PutOnFocusPath();
    // A client that is itself a control gets the same call, so it can prepare its own inner focus.
    if (auto *control = dynamic_cast<KVF_ControlGlyph *>(Client))
        control->HandleKeyboardInitiatedDialogFocusGain();
}

// ---------------------------------------------------------------------------------------------
// Text-represented variant

class KVF_TextRepresentedClientWithPopupButtonControlGlyph::LocalTextEditGlyph
    : public KVF_StoredAttributeTextEditGlyph {
public:
    using KVF_StoredAttributeTextEditGlyph::KVF_StoredAttributeTextEditGlyph;
    // The empty bodies neither mark the message handled nor call the base, which keeps the edit's
    // own reactions out. If the base edit learns to handle another kind of message, it needs an
    // empty override here as well.
    void HandleCommand(KVF_CommandMessage &, bool) override {}
    void HandleNotification(KVF_NotificationMessage &, bool) override {}
    void HandleUpdate(KVF_UpdateMessage &, bool) override {}
    void HandleGenericMessage(KVF_GenericMessage &, bool) override {}
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &, bool) override {}
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &, bool) override {}
    void HandleMouseLeftUp(KVF_LeftUpMouseMessage &, bool) override {}
    void HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &, bool) override {}
    void HandleMouseWheel(KVF_WheelMouseMessage &, bool) override {}
    void HandleMouseMove(KVF_MoveMouseMessage &, bool) override {}
    void HandleMouseSetCursor(KVF_SetCursorMouseMessage &, bool) override {}
    // The highlight on focus comes from the owning control's HandleFocusChange instead.
    void HandleFocusChange(KVF_FocusChangeMessage &, bool) override {}
    void HandleKey(KVF_DownKeyMessage &, bool) override {}
};

KVF_TextRepresentedClientWithPopupButtonControlGlyph::KVF_TextRepresentedClientWithPopupButtonControlGlyph(
    int32_t widthInCharacters, int32_t heightInLines)
    : KVF_ClientWithPopupButtonControlGlyph(FocusCode_PopupButton),
      TextGlyph(new LocalTextEditGlyph(heightInLines == 1 ? KVF_TextEditGlyph::LineMode_SingleLine
                                                          : KVF_TextEditGlyph::LineMode_MultiLine)),
      WidthInCharacters(widthInCharacters), HeightInLines(heightInLines) {
    // Read-only mode also steers the base class: Cust_ShowPopupOnClientClick answers true, and
    // ClientChainHasEditableTextEdit does not hold back the focus indicator.
    TextGlyph->SetReadOnlyMode(true);
    // The control draws a border of its own around client and button.
    TextGlyph->SetBorder(KVF_Canvas::Border_None);
    TextGlyph->SetHideBackgroundSelectedBorder(true);
}

KVF_TextRepresentedClientWithPopupButtonControlGlyph::
    ~KVF_TextRepresentedClientWithPopupButtonControlGlyph() {
    // Until the client is created the text glyph is no child, so nobody else deletes it.
    if (!TextGlyph->GetParent())
        delete TextGlyph;
}

KVF_Glyph *KVF_TextRepresentedClientWithPopupButtonControlGlyph::CreateClientGlyph() {
    // The text only shows what the button edits: in a pane narrower than the given width it
    // narrows (its text cut at the right) rather than push the pane into scrolling sideways.
    TextGlyph->SetFixedSize(WidthInCharacters, HeightInLines,
                            KVF_TextEditGlyph::HorizontallyStretchableAndCompressible,
                            KVF_TextEditGlyph::VerticallyFixed);
    // InitializeSelf makes the returned glyph a child, after which the destructor here no longer
    // deletes it.
    return TextGlyph;
}

KVF_StoredAttributeTextEditGlyph *KVF_TextRepresentedClientWithPopupButtonControlGlyph::GetTextGlyph() const {
    return TextGlyph;
}

// The label is stored in the text glyph alone. That glyph exists from construction on, so text,
// font and colours can be set before InitializeSelf.
void KVF_TextRepresentedClientWithPopupButtonControlGlyph::SetLabelText(const KV_String &text) {
    TextGlyph->SetText(text);
}

const KV_String &KVF_TextRepresentedClientWithPopupButtonControlGlyph::GetLabelText() const {
    return TextGlyph->GetText();
}

void KVF_TextRepresentedClientWithPopupButtonControlGlyph::SetFont(const KVR_ConcreteFont &font) {
    TextGlyph->SetFont(font);
}

void KVF_TextRepresentedClientWithPopupButtonControlGlyph::SetColors(KVF_Color background, KVF_Color text) {
    TextGlyph->SetBackgroundColor(background);
    TextGlyph->SetTextColor(text);
    // Nothing in this class clears the flag again. Colours set while the control is focused
    // replace the highlight at once and stay when the focus leaves.
    ColorsSetExplicitly = true;
    TextGlyph->QueueVisualStateUpdate();
}

void KVF_TextRepresentedClientWithPopupButtonControlGlyph::HandleFocusChange(KVF_FocusChangeMessage &message,
                                                                             bool secondTry) {
    KVF_ClientWithPopupButtonControlGlyph::HandleFocusChange(message, secondTry);
    // The recolouring is done once, on the first try; the base class has seen the message on both.
    if (secondTry || ColorsSetExplicitly)
        return;
    const bool gained = message.Change == KVF_FocusChangeMessage::Change_Gain;
    TextGlyph->SetBackgroundColor(gained ? KVF_ColorMetric_SelectionBackground
                                         : KVF_ColorMetric_ControlBackground);
    TextGlyph->SetTextColor(gained ? KVF_ColorMetric_SelectionText : KVF_ColorMetric_ControlText);
    // Queued after both colours are set, so one update shows the new pair.
    TextGlyph->QueueVisualStateUpdate();
}
