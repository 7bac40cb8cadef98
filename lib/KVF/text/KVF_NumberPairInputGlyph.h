#pragma once
// KVF_NumberPairInputGlyph shows two float inputs as "( x , y )" for a point or a pair of values
// with common limits and precision. Besides typing into either input, the user may paste an
// "x, y" text, which fills both inputs at once; a pasted number outside the limits lands in its
// input as text, as if typed, so that the dialog's validation reports it. The pair sends no
// notification of its own: owners hear the inputs' text change notifications.

#include "KVF_NumericInputGlyph.h"
#include "KVF_RowGlyph.h"
#include "KV_Point.h"

#include <cstdint>

class KVF_NumberPairInputGlyph : public KVF_RowGlyph {
public:
    using NumberPairType = KV_Point<double>;

    KVF_NumberPairInputGlyph(const NumberPairType &pair, int32_t numSignificantDigits, double minimumValue,
                             double maximumValue);
    ~KVF_NumberPairInputGlyph() override;

    NumberPairType GetValue() const;
    // Both numbers must lie within the limits; sends no notification.
    void SetValue(const NumberPairType &pair);
    KVF_FloatInputGlyph *GetXInput() const { return XInput; }
    KVF_FloatInputGlyph *GetYInput() const { return YInput; }

    // Fills both inputs from an "x, y" text on the clipboard; false when the clipboard holds no
    // such text, which is then left to the focused input's own paste.
    bool HandlePasteRequest();

    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

private:
    // The number into the input: set when within the limits, otherwise put there as typed text.
    static void PutPastedNumber(KVF_FloatInputGlyph *input, double number, const KV_String &text);

    KVF_FloatInputGlyph *XInput;
    KVF_FloatInputGlyph *YInput;
};
