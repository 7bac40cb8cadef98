#pragma once
// KVF_SpinButtonGlyph is the pair of small arrow buttons, one above the other, that steps a value
// up or down; a button held down repeats. It owns no value: it reports each press and each repeat
// with a KVF_SpinButtonChangeNotificationMessage carrying the direction and how many steps the
// current press has made. KVF_IntegerInputWithSpinButtonGlyph puts an integer input and a spin
// button side by side and steps the integer by one for every spin report, Up or Down key and
// wheel message, within the input's limits, announcing each change with a notification of its own.

#include "KVF_ControlGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"

#include <cstdint>

class KVF_SpinButtonGlyph : public KVF_ControlGlyph {
public:
    KVF_SpinButtonGlyph();
    ~KVF_SpinButtonGlyph() override;

    // The height: a factor above 0 times twice an arrow button's natural height, rigid; 0 or less
    // leaves it stretchable.
    void SetVerticalFixedSize() { HeightFactor = 1.0; }
    void SetVerticalFixedSize_Compact() { HeightFactor = 0.6; }
    void SetVerticalFixedSize_FractionOfNatural(double factor) { HeightFactor = factor; }
    void SetVerticallStretchable() { HeightFactor = -1.0; }
    double GetHeightFactor() const { return HeightFactor; }

    KVF_StandardBitmapButtonGlyph *GetUpButton() const { return UpButton; }
    KVF_StandardBitmapButtonGlyph *GetDownButton() const { return DownButton; }
    int32_t GetRepeatCount() const { return RepeatCount; }

    // +1 for the up button, -1 for the down button.
    void DispatchControlChangeNotification(int32_t direction);

    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;

private:
    static KVF_StandardBitmapButtonGlyph *MakeArrowButton(const char *bitmapResourceName);

    KVF_StandardBitmapButtonGlyph *UpButton;
    KVF_StandardBitmapButtonGlyph *DownButton;
    int32_t RepeatCount = 0;
    double HeightFactor = -1.0;
};

class KVF_SpinButtonChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    KVF_SpinButtonChangeNotificationMessage(KVF_SpinButtonGlyph *spinButton, int32_t direction,
                                            int32_t repeatCount)
        : KVF_ControlChangeNotificationMessage(spinButton), Direction(direction), RepeatCount(repeatCount) {}
    ~KVF_SpinButtonChangeNotificationMessage() override;
    KVF_SpinButtonGlyph *GetSpinButtonGlyph() const;
    int32_t GetDirection() const { return Direction; }
    int32_t GetRepeatCount() const { return RepeatCount; }

private:
    int32_t Direction;
    int32_t RepeatCount;
};

class KVF_IntegerInputWithSpinButtonGlyph : public KVF_RowGlyph {
public:
    KVF_IntegerInputWithSpinButtonGlyph(int32_t value, int32_t minimumValue, int32_t maximumValue,
                                        int32_t numDigits);
    ~KVF_IntegerInputWithSpinButtonGlyph() override;

    int32_t GetValue() const { return Input->GetValue(); }
    // Sends no notification.
    void SetValue(int32_t value) { Input->SetValue(value); }
    // The border of the integer input.
    void SetBorder(KVF_Canvas::BorderType border) { Input->SetBorder(border); }
    KVF_IntegerInputGlyph *GetIntegerInput() const { return Input; }
    KVF_SpinButtonGlyph *GetSpinButton() const { return SpinButton; }

    // One step from the last valid value; a step past a limit is silently refused.
    void HandleIncrementRequest(int32_t step);
    void DispatchControlChangeNotification();

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

private:
    KVF_IntegerInputGlyph *Input;
    KVF_SpinButtonGlyph *SpinButton;
};

class KVF_IntegerInputWithSpinButtonChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    explicit KVF_IntegerInputWithSpinButtonChangeNotificationMessage(KVF_IntegerInputWithSpinButtonGlyph *row)
        : KVF_ControlChangeNotificationMessage(row) {}
    ~KVF_IntegerInputWithSpinButtonChangeNotificationMessage() override;
    // The sending row, or null when the control is no such row.
    KVF_IntegerInputWithSpinButtonGlyph *GetIntegerInputWithSpinButtonControl() const {
        return dynamic_cast<KVF_IntegerInputWithSpinButtonGlyph *>(GetControl());
    }
};
