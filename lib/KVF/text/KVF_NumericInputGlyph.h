#pragma once
// The numeric inputs of the option dialogs, views, grid columns and composite inputs: one-line
// validated edits for a 32-bit integer (KVF_IntegerInputGlyph) or a double (KVF_FloatInputGlyph)
// between two inclusive limits, each typed in decimal ("nan", "inf" and hexadecimal are refused as
// any other text that is no number). Each keeps the last value that parsed or was set, writes a value
// given by the program back as text (the float one with a given number of significant digits,
// and optionally empty for "undefined"), and is sized to hold its widest possible text. A float
// typed as a limit is shown, rounded, is accepted as that limit. Where the float input's text
// hides digits of its value, or does not fit the field, its tip shows the whole value.

#include "KVF_ValidatedTextEditGlyph.h"
#include "KV_StringStream.h"

#include <cstdint>

class KVF_IntegerInputGlyph : public KVF_ValidatedTextEditGlyph {
public:
    // The limits GetMinLimit and GetMaxLimit stand for no limit.
    KVF_IntegerInputGlyph(int32_t value, int32_t minimumValue, int32_t maximumValue, int32_t numDigits);
    ~KVF_IntegerInputGlyph() override;

    // Sets the value and its text; sends no change notification.
    // The text edit\'s own SetValue sets the text.
    using KVF_TextEditGlyph::SetValue;
    void SetValue(int32_t value);
    // Loads a stored value as it is, also one outside the limits (a case edited by hand or written
    // by another version): it is shown, its tip names the limits it lies beyond, and it is kept as
    // long as the user leaves it untouched; a number the user types is held to the limits. Sends
    // no change notification.
    void LoadStoredValue(int32_t value);
    // The last value that parsed or was set.
    int32_t GetValue() const { return Value; }
    int32_t GetMinimumValue() const { return MinimumValue; }
    int32_t GetMaximumValue() const { return MaximumValue; }
    static int32_t GetMinLimit();
    static int32_t GetMaxLimit();
    // The name of the unit the value is in ("dB"), which the refusal of a number beyond the limits
    // names after them; none by default.
    void SetUnitName(const KV_String &name) { UnitName = name; }
    const KV_String &GetUnitName() const { return UnitName; }

    void Parse(KVF_ParseResultType &result) override;

private:
    int32_t Value = 0;
    int32_t MinimumValue;
    int32_t MaximumValue;
    KV_String UnitName;
};

// Construction flags of the float input.
enum KVF_FloatInputFlagType : uint32_t {
    KVF_FloatInput_AllowUndefined = 1,
    KVF_FloatInput_HorizontallyStretchable = 2,
    KVF_FloatInput_VerticallyStretchable = 4,
    KVF_FloatInput_NoExponent = 8,
    KVF_FloatInput_NoBorder = 16,
};

class KVF_FloatInputGlyph : public KVF_ValidatedTextEditGlyph {
public:
    // Written with numSignificantDigits (1 to 98); a NaN value allows the undefined value.
    KVF_FloatInputGlyph(double value, int32_t numSignificantDigits, double minimumValue, double maximumValue,
                        uint32_t flags);
    // Written in the given formatter's format, widthInCharacters (3 to 98) wide; starts at 0.
    KVF_FloatInputGlyph(const KV_TextStreamFormatter &format, int32_t widthInCharacters, double minimumValue,
                        double maximumValue, uint32_t flags);
    ~KVF_FloatInputGlyph() override;

    // Sets the value and its text (empty for the undefined value); sends no change notification.
    // The text edit\'s own SetValue sets the text.
    using KVF_TextEditGlyph::SetValue;
    void SetValue(double value);
    // Loads a stored value as it is, also one outside the limits (a case edited by hand or written
    // by another version) or a not-a-number where the input has no undefined value: it is shown,
    // its tip names the limits it lies beyond, and it is kept as long as the user leaves it
    // untouched; a number the user types is held to the limits. Sends no change notification.
    void LoadStoredValue(double value);
    // The last value that parsed or was set.
    double GetValue() const { return Value; }
    double GetMinimumValue() const { return MinimumValue; }
    double GetMaximumValue() const { return MaximumValue; }
    void SetValueToUndefined() { SetValue(GetUndefinedValue()); }
    bool IsValueUndefined() const { return IsUndefinedValue(Value); }
    bool GetAllowUndefined() const { return AllowUndefined; }
    static bool IsUndefinedValue(double value);
    static double GetUndefinedValue();
    static double GetMinLimit();
    static double GetMaxLimit();
    // The name of the unit the value is shown in ("ft"), which the refusal of a number beyond the
    // limits names after them; none by default.
    void SetUnitName(const KV_String &name) { UnitName = name; }
    const KV_String &GetUnitName() const { return UnitName; }

    // The value as this input writes it.
    KV_String FormatValue(double value);
    // The value with every reliable digit (15 significant), when the text shown rounds it or is
    // wider than the field; otherwise, and for the undefined value or a text that does not parse,
    // the empty text. The mouse resting on the field shows it as the tip.
    KV_String GetWholeValueTip() const;

    void Parse(KVF_ParseResultType &result) override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;

private:
    // The construction steps both constructors share after the format is set.
    void ApplyFlags(uint32_t flags);
    // The limit as the user sees it: written in this input's format and read back.
    double ShownLimit(double limit);
    // A limit as the refusal names it: as shown, or with the digits more that name it where the
    // shown digits round it beyond itself.
    KV_String LimitText(double limit);

    double Value = 0;
    double MinimumValue;
    double MaximumValue;
    // The number format of this input and the scratch text numbers are written into.
    KV_StringStream Format;
    bool AllowUndefined = false;
    bool NoExponent = false;
    KV_String UnitName;
};

// The digit '0' to '9' with the largest advance in the edit's font on the metric device context;
// the first one wins a tie.
char KVF_GetWidestDigit(const KVF_TextEditGlyph &edit);
