/*
 * Turns presses of two arrow buttons into steps of an integer. The arrow buttons notify
 * KVF_SpinButtonGlyph, which counts the presses and dispatches a direction; the row around it
 * applies that direction to its integer input and announces the change as its own. Up and Down
 * keys and the wheel skip the spin button and enter at HandleIncrementRequest, so the limits are
 * checked in one place for all three. The value itself lives in the input, and the spin button
 * keeps nothing but the count of the current press.
 */
#include "KVF_SpinButtonGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_ButtonGlyph.h"
#include "KVF_KeyCodes.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KV_Assert.h"

#include <cmath>
#include <cstdint>

namespace {
const char *const SourceFile = "KVF_SpinButtonGlyph.cpp";
// The height factor of the spin button beside an integer input.
constexpr double InputSpinButtonHeightFactor = 0.75;
constexpr int32_t StretchableHeight = KVF_UnlimitedSize;
} // namespace

KVF_SpinButtonGlyph::KVF_SpinButtonGlyph()
    : UpButton(MakeArrowButton("KVF_ScrollBarUpArrowBitmap")),
      DownButton(MakeArrowButton("KVF_ScrollBarDownArrowBitmap")) {
    MakeUnfocusable();
    AddChild(UpButton);
    AddChild(DownButton);
}

KVF_SpinButtonGlyph::~KVF_SpinButtonGlyph() = default;

// Builds one arrow button that repeats its down notification while the mouse holds it;
// HandleNotification counts those repeats. It is static and uses no member, so the constructor can
// call it while its members are still being initialized.
KVF_StandardBitmapButtonGlyph *KVF_SpinButtonGlyph::MakeArrowButton(const char *bitmapResourceName) {
    auto *button = new KVF_StandardBitmapButtonGlyph(
        KV_String(bitmapResourceName), KVF_ButtonGlyph::ToggleMode_OneState, KVF_ButtonGlyph::State_Up);
    button->SetStretchBitmap(false);
    button->SetMouseAutorepeatMode(KVF_ButtonGlyph::MouseAutorepeatMode_Down);
    button->SetCancelPressOnMouseLeavingButton(true);
    button->MakeUnfocusable();
    return button;
}

// The count is sent as it stands, so HandleNotification raises it first. A call from elsewhere
// leaves it unchanged.
void KVF_SpinButtonGlyph::DispatchControlChangeNotification(int32_t direction) {
    KVF_SpinButtonChangeNotificationMessage message(this, direction, RepeatCount);
    Dispatch(message);
}

void KVF_SpinButtonGlyph::UpdateMyDesiredSize() {
    if (!IsAutoSized()) {
        ValidateStoredDesiredSize();
        return;
    }
    // The up arrow alone sets the width for both buttons.
    const GlyphSizeRequest &arrow = UpButton->GetDesiredSize();
    DesiredSize.SetHorizontal(arrow.Natural.x, arrow.Minimum.x, arrow.Maximum.x);
    // The product is rounded up to a whole height: an arrow 9 high with factor 0.75 gives 2 * 0.75
    // * 9 = 13.5, so 14. Without a positive factor the height may shrink to 0 or grow to
    // StretchableHeight.
    if (HeightFactor > 0)
        DesiredSize.SetVerticallyRigid(static_cast<int32_t>(std::ceil(2 * HeightFactor * arrow.Natural.y)));
    else
        DesiredSize.SetVertical(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y, 0, StretchableHeight);
}

void KVF_SpinButtonGlyph::AcceptLayout() {
    const KVF_Rectangle r = GetBorderRect();
    const KVF_Coordinate half = r.height / 2;
    // The down button takes what is left after the first half, so the two fill the height without
    // a gap or overlap. In whole numbers, a height of 15 splits into 7 and 8.
    LayoutChild(UpButton, KVF_Rectangle(r.x, r.y, r.width, half));
    LayoutChild(DownButton, KVF_Rectangle(r.x, r.y + half, r.width, r.height - half));
}

void KVF_SpinButtonGlyph::HandleNotification(KVF_NotificationMessage &message, bool) {
    if (auto *down = dynamic_cast<KVF_ButtonDownNotificationMessage *>(&message)) {
        if (down->GetButton() != UpButton && down->GetButton() != DownButton)
            return;
        // Raised before the dispatch, so the first press reports 1 and its first repeat 2. The
        // release below sets it back to 0 and sends no change of its own. Notifications from other
        // buttons are left unhandled in both branches.
        ++RepeatCount;
        DispatchControlChangeNotification(down->GetButton() == UpButton ? 1 : -1);
        message.SetHandled();
    } else if (auto *up = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&message)) {
        if (up->GetButton() != UpButton && up->GetButton() != DownButton)
            return;
        RepeatCount = 0;
        message.SetHandled();
    }
}

KVF_SpinButtonChangeNotificationMessage::~KVF_SpinButtonChangeNotificationMessage() = default;

// The constructor accepts only a spin button, but the base class hands the control back under a
// more general type, hence the checked cast.
KVF_SpinButtonGlyph *KVF_SpinButtonChangeNotificationMessage::GetSpinButtonGlyph() const {
    auto *SBG = dynamic_cast<KVF_SpinButtonGlyph *>(GetControl());
    KV_AssertText(SBG, "SBG", SourceFile);
    return SBG;
}

// ---------------------------------------------------------------------------------------------

KVF_IntegerInputWithSpinButtonGlyph::KVF_IntegerInputWithSpinButtonGlyph(int32_t value, int32_t minimumValue,
                                                                         int32_t maximumValue,
                                                                         int32_t numDigits)
    : KVF_RowGlyph(RowJustify_Center),
      Input(new KVF_IntegerInputGlyph(value, minimumValue, maximumValue, numDigits)),
      SpinButton(new KVF_SpinButtonGlyph) {
    SpinButton->SetVerticalFixedSize_FractionOfNatural(InputSpinButtonHeightFactor);
    SpinButton->MakeUnfocusable();
    SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space4).x);
    // Both children join the row already in the constructor, so the destructor needs no check for
    // children without a parent.
    AddToEnd(Input);
    AddToEnd(SpinButton);
}

KVF_IntegerInputWithSpinButtonGlyph::~KVF_IntegerInputWithSpinButtonGlyph() = default;

KVF_IntegerInputWithSpinButtonChangeNotificationMessage::
    ~KVF_IntegerInputWithSpinButtonChangeNotificationMessage() = default;

void KVF_IntegerInputWithSpinButtonGlyph::HandleIncrementRequest(int32_t step) {
    // Summed wide, so that a step from a limit of the 32-bit range cannot overflow.
    const int64_t stepped = int64_t(Input->GetValue()) + step;
    // A step that would pass a limit is dropped whole, not shortened to the limit: at 9 with a
    // maximum of 10, a step of 5 leaves 9 and sends nothing.
    if (stepped < Input->GetMinimumValue() || stepped > Input->GetMaximumValue())
        return;
    // The limits are 32-bit values, so a sum that passed the check fits the cast. SetValue is
    // silent, which is why the dispatch has to follow it.
    Input->SetValue(static_cast<int32_t>(stepped));
    DispatchControlChangeNotification();
}

// The message carries no value; a receiver reads it from the row, so the input must be updated
// before this call.
void KVF_IntegerInputWithSpinButtonGlyph::DispatchControlChangeNotification() {
    KVF_IntegerInputWithSpinButtonChangeNotificationMessage message(this);
    Dispatch(message);
}

void KVF_IntegerInputWithSpinButtonGlyph::HandleNotification(KVF_NotificationMessage &message, bool) {
    // This test has to come first. A spin report is also a KVF_ControlChangeNotificationMessage
    // from a child, so the general branch below would announce a change without making the step.
    if (auto *spin = dynamic_cast<KVF_SpinButtonChangeNotificationMessage *>(&message);
        spin && spin->GetControl() == SpinButton) {
        HandleIncrementRequest(spin->GetDirection());
        message.SetHandled();
        return;
    }
    // The children's changes (the input's text change, sent only for valid text) become the
    // row's own; other notifications, such as the keyboard cues, and the row's own travel on.
    if (auto *change = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message);
        change && change->GetControl() != this) {
        DispatchControlChangeNotification();
        message.SetHandled();
    }
}

void KVF_IntegerInputWithSpinButtonGlyph::HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) {
    if (secondTry)
        return;
    // The message counts as handled even when the step is refused at a limit.
    HandleIncrementRequest(message.Down ? -1 : 1);
    message.SetHandled();
}

void KVF_IntegerInputWithSpinButtonGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    // Shift may be up or down, but with Control or Alt held the key is left unhandled for others.
    if (secondTry || !IsEnabled() || !message.Modifiers(KVF_Shift_Any, KVF_Control_Up, KVF_Alt_Up))
        return;
    if (message.Key == KVF_Key_Up)
        HandleIncrementRequest(1);
    else if (message.Key == KVF_Key_Down)
        HandleIncrementRequest(-1);
    else
        return;
    // Reached only for the Up and Down keys, also when a limit refused the step.
    message.SetHandled();
}
