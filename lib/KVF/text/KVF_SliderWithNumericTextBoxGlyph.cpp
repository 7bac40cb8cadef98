/*
 * Keeps a numeric input and a slider at the same value and reports changes of either as one
 * control. HandleNotification writes a moved slider's value into the text box, or a typed value
 * into the slider, then sends the row's own notification and marks the child's as handled. The
 * base class holds the slider and does this coupling, while the derived classes supply the text
 * box and the typed message. The reported value is read from the text box, so the text box has to
 * be up to date before a dispatch.
 */
#include "KVF_SliderWithNumericTextBoxGlyph.h"

#include "KVF_GlueGlyph.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KV_Assert.h"

#include <cmath>

namespace {
const char *const SourceFile = "KVF_SliderWithNumericTextBoxGlyph.cpp";
// Starts the slider at its minimum; the constructor sets the real value afterwards.
constexpr double BelowAnyMinimum = -9.9E99;
} // namespace

KVF_SliderWithNumericTextBoxGlyph::KVF_SliderWithNumericTextBoxGlyph(double value, double minimum,
                                                                     double maximum, double resolution)
    : KVF_RowGlyph(RowJustify_Center),
      Slider(new KVF_SliderGlyph(minimum, maximum, resolution, BelowAnyMinimum)) {
    Slider->MakeUnfocusable();
    // Only the slider takes the value here. The text box belongs to the derived class, which
    // builds it after this constructor has finished and passes it the same value.
    Slider->SetValue(value);
}

// The children join the row only when it is initialized; until then the row owns them itself.
KVF_SliderWithNumericTextBoxGlyph::~KVF_SliderWithNumericTextBoxGlyph() {
    if (!Slider->GetParent())
        delete Slider;
}

void KVF_SliderWithNumericTextBoxGlyph::InitializeSelf() {
    KVF_RowGlyph::InitializeSelf();
    // GetTextBoxControl is pure virtual in the base class, so the text box can join only here,
    // once the derived object is complete, and not in the base constructor.
    AddToEnd(GetTextBoxControl());
    AddToEnd(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space8));
    AddToEnd(Slider);
}

// An int32_t fits a double exactly, so an integer input loses nothing on the way. The slider's
// value is the fallback after the assertion, for a text box of neither kind.
double KVF_SliderWithNumericTextBoxGlyph::GetTextBoxValue() const {
    KVF_ValidatedTextEditGlyph *box = GetTextBoxControl();
    if (auto *integer = dynamic_cast<KVF_IntegerInputGlyph *>(box))
        return integer->GetValue();
    if (auto *number = dynamic_cast<KVF_FloatInputGlyph *>(box))
        return number->GetValue();
    KV_AssertFailed("false", SourceFile);
    return Slider->GetValue();
}

void KVF_SliderWithNumericTextBoxGlyph::WriteSliderValueToTextBox(double value) {
    KVF_ValidatedTextEditGlyph *box = GetTextBoxControl();
    // Ties round down: 2.5 gives ceil(2.0) = 2, 2.6 gives ceil(2.1) = 3 and -2.5 gives ceil(-3.0)
    // = -3.
    if (auto *integer = dynamic_cast<KVF_IntegerInputGlyph *>(box))
        integer->SetValue(static_cast<int32_t>(std::ceil(value - 0.5)));
    else if (auto *number = dynamic_cast<KVF_FloatInputGlyph *>(box))
        number->SetValue(value);
    else
        KV_AssertFailed("false", SourceFile);
}

// Call this after the text box has its new value, since the focus step acts on the text then in
// place. The slider takes the value passed in, not one read back from the text box.
void KVF_SliderWithNumericTextBoxGlyph::FollowTextBox(double value) {
    Slider->SetValue(value);
    if (IsOnFocusPath())
        GetTextBoxControl()->HandleKeyboardInitiatedDialogFocusGain();
}

void KVF_SliderWithNumericTextBoxGlyph::HandleNotification(KVF_NotificationMessage &message, bool) {
    if (auto *moved = dynamic_cast<KVF_SliderChangeNotificationMessage *>(&message);
        moved && moved->GetSlider() == Slider) {
        // This write has to come before the dispatch, which reads its value from the text box.
        // With an integer input, a slider at 2.6 is therefore reported as 3.
        WriteSliderValueToTextBox(moved->GetValue());
        DispatchControlChangeNotification(moved->GetIsFinal());
        GetTextBoxControl()->HandleKeyboardInitiatedDialogFocusGain();
        message.SetHandled();
        return;
    }
    // The row's own notification names the row as its control, so it fails this test and travels
    // on. A typed change is reported as final each time.
    if (auto *typed = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message);
        typed && typed->GetControl() == GetTextBoxControl()) {
        Slider->SetValue(GetTextBoxValue());
        DispatchControlChangeNotification(true);
        message.SetHandled();
    }
}

// Offers the key only on the first try and only while the slider is off the focus path. The
// callers can ignore the result, because the message itself carries the handled mark.
bool KVF_SliderWithNumericTextBoxGlyph::ForwardKeyToSlider(KVF_KeyMessage &message, bool secondTry) {
    if (secondTry || Slider->IsOnFocusPath())
        return false;
    Slider->Forward(message);
    return message.IsHandled();
}

void KVF_SliderWithNumericTextBoxGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    ForwardKeyToSlider(message, secondTry);
}

void KVF_SliderWithNumericTextBoxGlyph::HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) {
    ForwardKeyToSlider(message, secondTry);
}

void KVF_SliderWithNumericTextBoxGlyph::HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) {
    if (secondTry)
        return;
    // Only the slider is stepped here; the text box follows when the slider's change notification
    // reaches HandleNotification.
    Slider->Increment(message.Down ? -1 : 1, true);
    message.SetHandled();
}

void KVF_SliderWithNumericTextBoxGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message,
                                                            bool secondTry) {
    KVF_ValidatedTextEditGlyph *box = GetTextBoxControl();
    // A click inside the text box is left to the box itself, and a row already on the focus path
    // keeps its focus as it is. The message is not marked as handled here.
    if (IsEnabled() && !secondTry && !IsOnFocusPath() && !box->ContainsPoint(message.Location)) {
        box->PutOnFocusPath();
        box->HandleKeyboardInitiatedDialogFocusGain();
    }
}

// ---------------------------------------------------------------------------------------------

KVF_IntegerSliderChangeNotificationMessage::~KVF_IntegerSliderChangeNotificationMessage() = default;
KVF_FloatSliderChangeNotificationMessage::~KVF_FloatSliderChangeNotificationMessage() = default;

KVF_SliderWithIntegerTextBoxGlyph::KVF_SliderWithIntegerTextBoxGlyph(int32_t value, int32_t minimum,
                                                                     int32_t maximum, int32_t numDigits,
                                                                     int32_t resolution)
    : KVF_SliderWithNumericTextBoxGlyph(value, minimum, maximum, resolution),
      TextBox(new KVF_IntegerInputGlyph(value, minimum, maximum, numDigits)) {}

// The text box is released here because the base destructor runs later, when the derived part that
// holds the pointer is gone. Once the box has a parent, it is not deleted here.
KVF_SliderWithIntegerTextBoxGlyph::~KVF_SliderWithIntegerTextBoxGlyph() {
    if (!TextBox->GetParent())
        delete TextBox;
}

void KVF_SliderWithIntegerTextBoxGlyph::SetValue(int32_t value) {
    TextBox->SetValue(value);
    FollowTextBox(value);
}

// The message lives on the stack for the length of the dispatch, so a receiver must copy what it
// wants to keep.
void KVF_SliderWithIntegerTextBoxGlyph::DispatchControlChangeNotification(bool isFinal) {
    KVF_IntegerSliderChangeNotificationMessage message(this, TextBox->GetValue(), isFinal);
    Dispatch(message);
}

// The slider and the input get the same value and limits, but the resolution goes to the slider
// alone, so it does not reach the input as a restriction on typed numbers.
KVF_SliderWithFloatTextBoxGlyph::KVF_SliderWithFloatTextBoxGlyph(double value, int32_t numSignificantDigits,
                                                                 double minimum, double maximum,
                                                                 double resolution)
    : KVF_SliderWithNumericTextBoxGlyph(value, minimum, maximum, resolution),
      TextBox(new KVF_FloatInputGlyph(value, numSignificantDigits, minimum, maximum,
                                      KVF_FloatInput_NoExponent)) {}

KVF_SliderWithFloatTextBoxGlyph::~KVF_SliderWithFloatTextBoxGlyph() {
    if (!TextBox->GetParent())
        delete TextBox;
}

void KVF_SliderWithFloatTextBoxGlyph::SetValue(double value) {
    TextBox->SetValue(value);
    FollowTextBox(value);
}

void KVF_SliderWithFloatTextBoxGlyph::DispatchControlChangeNotification(bool isFinal) {
    KVF_FloatSliderChangeNotificationMessage message(this, TextBox->GetValue(), isFinal);
    Dispatch(message);
}
