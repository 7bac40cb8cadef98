#pragma once
// A slider with a numeric text box: a row of a numeric input, a small gap and a slider that show
// the same value. Moving the slider writes its value into the text box, a valid value typed into
// the text box moves the slider, and the Up and Down keys, the mouse wheel and clicks anywhere in
// the row act on the pair as one control. The row replaces its children's notifications with one
// typed notification of its own carrying the value and whether the change is final.
// KVF_SliderWithIntegerTextBoxGlyph uses an integer input, KVF_SliderWithFloatTextBoxGlyph a
// float input written without exponent.

#include "KVF_ControlGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_SliderGlyph.h"

#include <cstdint>

class KVF_SliderWithNumericTextBoxGlyph : public KVF_RowGlyph {
public:
    ~KVF_SliderWithNumericTextBoxGlyph() override;

    virtual KVF_ValidatedTextEditGlyph *GetTextBoxControl() const = 0;
    virtual void DispatchControlChangeNotification(bool isFinal) = 0;
    KVF_SliderGlyph *GetSlider() const { return Slider; }

    void InitializeSelf() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) override;

protected:
    KVF_SliderWithNumericTextBoxGlyph(double value, double minimum, double maximum, double resolution);
    // After the text box took a value set by the program: the slider follows, and a row on the
    // focus path selects the text as a tab into it would.
    void FollowTextBox(double value);

private:
    // The slider's value into the text box: rounded to the nearest integer for an integer input.
    void WriteSliderValueToTextBox(double value);
    double GetTextBoxValue() const;
    // Keys go to the slider first; true when it took them.
    bool ForwardKeyToSlider(KVF_KeyMessage &message, bool secondTry);

    KVF_SliderGlyph *Slider;
};

class KVF_IntegerSliderChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    KVF_IntegerSliderChangeNotificationMessage(KVF_Glyph *row, int32_t value, bool isFinal)
        : KVF_ControlChangeNotificationMessage(row), Value(value), IsFinal(isFinal) {}
    ~KVF_IntegerSliderChangeNotificationMessage() override;
    int32_t GetValue() const { return Value; }
    bool GetIsFinal() const { return IsFinal; }

private:
    int32_t Value;
    bool IsFinal;
};

class KVF_FloatSliderChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    KVF_FloatSliderChangeNotificationMessage(KVF_Glyph *row, double value, bool isFinal)
        : KVF_ControlChangeNotificationMessage(row), Value(value), IsFinal(isFinal) {}
    ~KVF_FloatSliderChangeNotificationMessage() override;
    double GetValue() const { return Value; }
    bool GetIsFinal() const { return IsFinal; }

private:
    double Value;
    bool IsFinal;
};

class KVF_SliderWithIntegerTextBoxGlyph : public KVF_SliderWithNumericTextBoxGlyph {
public:
    KVF_SliderWithIntegerTextBoxGlyph(int32_t value, int32_t minimum, int32_t maximum, int32_t numDigits,
                                      int32_t resolution);
    ~KVF_SliderWithIntegerTextBoxGlyph() override;

    int32_t GetValue() const { return TextBox->GetValue(); }
    // Sends no notification.
    void SetValue(int32_t value);
    KVF_IntegerInputGlyph *GetTextBoxControl() const override { return TextBox; }
    void DispatchControlChangeNotification(bool isFinal) override;

private:
    KVF_IntegerInputGlyph *TextBox;
};

class KVF_SliderWithFloatTextBoxGlyph : public KVF_SliderWithNumericTextBoxGlyph {
public:
    KVF_SliderWithFloatTextBoxGlyph(double value, int32_t numSignificantDigits, double minimum,
                                    double maximum, double resolution);
    ~KVF_SliderWithFloatTextBoxGlyph() override;

    double GetValue() const { return TextBox->GetValue(); }
    // Sends no notification.
    void SetValue(double value);
    KVF_FloatInputGlyph *GetTextBoxControl() const override { return TextBox; }
    void DispatchControlChangeNotification(bool isFinal) override;

private:
    KVF_FloatInputGlyph *TextBox;
};
