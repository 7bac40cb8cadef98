#include "KVF_NumericInputGlyph.h"

#include "KVF_Metrics.h"
#include "KVF_Tooltips.h"
#include "KVLOW_Char.h"
#include "KVR_DeviceContext.h"
#include "KV_Assert.h"
#include "KV_DecimalNumber.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_LimitText.h"
#include "KV_Math.h"
#include "KV_ToString.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
const char *const SourceFile = "KVF_NumericInputGlyph.cpp";

constexpr char Blank = ' ';
// The exponent rules of the text formatter's ShowExponent attribute.
constexpr int32_t ShowExponent_Never = 1;
// Significant digits that write any double so that it reads back unchanged.
constexpr int32_t RoundTripDigits = 17;
// Significant digits of the whole value a tip shows: every digit a double holds reliably, so that
// the last bits of a unit conversion (249.99999999999997 for 250) do not count as hidden digits.
constexpr int32_t WholeValueDigits = 15;
// The automatic exponent rule's threshold: an exponent for e > m or e <= -(m / 2), where m is the
// larger of this and the precision.
constexpr int32_t AutomaticExponentMinimumDigits = 6;

KV_String StrippedText(const KVF_TextEditGlyph &edit) {
    return KV_Strip(edit.GetText(), Strip_Both, Blank);
}

// The number of digits in the integer part of the larger limit's magnitude, or 0 when the limits
// stand for no limit (or for one so large that no number the user types reaches it).
int32_t IntegerDigitsOfLimits(double minimumValue, double maximumValue) {
    const double magnitude = std::max(std::fabs(minimumValue), std::fabs(maximumValue));
    if (!(magnitude >= 1) || magnitude >= 1E17)
        return 0;
    return static_cast<int32_t>(std::floor(std::log10(magnitude))) + 1;
}

// The texts that need the most room among those a float input with these digits writes for a
// value within its limits: a fraction just below 1 with its leading "0." always; without an
// exponent also the whole number of the larger limit; with the automatic rule the exponent form,
// the smallest fraction and the largest whole number it writes without one.
std::vector<KV_String> WidestFloatTexts(int32_t digits, bool noExponent, double minimumValue,
                                        double maximumValue, char widest) {
    const KV_String sign = minimumValue < 0 ? KV_String('-') : KV_String();
    std::vector<KV_String> texts{KV_String("0.") + KV_String(widest, digits)};
    if (noExponent) {
        const int32_t integerDigits = IntegerDigitsOfLimits(minimumValue, maximumValue);
        if (integerDigits > digits)
            texts.push_back(KV_String(widest, integerDigits));
    } else {
        const int32_t m = std::max(AutomaticExponentMinimumDigits, digits);
        texts.push_back(KV_String('.') + KV_String(widest, digits) + "E-" + KV_String(widest, 2));
        texts.push_back(KV_String("0.") + KV_String('0', m / 2 - 1) + KV_String(widest, digits));
        if (m > digits)
            texts.push_back(KV_String(widest, m));
    }
    for (KV_String &text : texts)
        text = sign + text;
    return texts;
}

// "The number ... is too small." or "... too large.", two blanks, and the hint.
// A limit as a refusal names it, followed by the unit's name when the input has one; the marks of
// degrees, minutes and seconds follow the number directly.
KV_String WithUnit(const KV_String &limit, const KV_String &unit) {
    const KV_String name = KV_Strip(unit, Strip_Both, ' ');
    if (name.IsEmpty())
        return limit;
    const bool mark = name[0] == '\xB0' || name == "'" || name == "\"";
    return limit + (mark ? "" : " ") + name;
}

KV_String OutOfRangeDescription(const KV_String &number, bool tooSmall, const KV_String &hint) {
    return KV_Format(tooSmall ? "The number {$1} is too small." : "The number {$1} is too large.", number) +
           "  " + hint;
}

// A typed text longer than this is named by its ends and its length: a refusal quoting it whole
// would be a box as wide as the screen with the text cut off, since a word is never broken.
constexpr int32_t LongestTextQuotedWhole = 40;
constexpr int32_t QuotedEndLength = 12;

// The refusal of the typed text, the text named as a person can read it in a message box.
void Refuse(KVF_ParseResultType &result, const KV_String &name, KV_String description,
            const KV_String &text) {
    if (text.GetLength() > LongestTextQuotedWhole) {
        const KV_String shortened = text.Left(QuotedEndLength) + "..." + text.Right(QuotedEndLength) + " (" +
                                    KV_ToString(text.GetLength()) + " characters)";
        for (int32_t at = description.Index(text.GetCharPtr()); at >= 0;
             at = description.Index(text.GetCharPtr(), at + shortened.GetLength()))
            description.Replace(at, text.GetLength(), shortened.GetCharPtr());
    }
    result.SetError(name, description);
}
} // namespace

char KVF_GetWidestDigit(const KVF_TextEditGlyph &edit) {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const int32_t *widths = edit.Cust_GetFont(0).GetWidthTable(dc.GetDC());
    char widest = '0';
    for (char digit = '1'; digit <= '9'; ++digit)
        if (widths[static_cast<unsigned char>(digit)] > widths[static_cast<unsigned char>(widest)])
            widest = digit;
    return widest;
}

// ---------------------------------------------------------------------------------------------
// Integer input

KVF_IntegerInputGlyph::KVF_IntegerInputGlyph(int32_t value, int32_t minimumValue, int32_t maximumValue,
                                             int32_t numDigits)
    : KVF_ValidatedTextEditGlyph(LineMode_SingleLine), MinimumValue(minimumValue),
      MaximumValue(maximumValue) {
    KV_AssertText(minimumValue < maximumValue, "aMinimumValue < aMaximumValue", SourceFile);
    SetFixedSize(KV_String(KVF_GetWidestDigit(*this), numDigits + 1), 1, HorizontallyFixed, VerticallyFixed);
    SetValue(value);
}

KVF_IntegerInputGlyph::~KVF_IntegerInputGlyph() = default;

int32_t KVF_IntegerInputGlyph::GetMinLimit() {
    return std::numeric_limits<int32_t>::min();
}

int32_t KVF_IntegerInputGlyph::GetMaxLimit() {
    return std::numeric_limits<int32_t>::max();
}

void KVF_IntegerInputGlyph::SetValue(int32_t value) {
    Value = value;
    KV_AssertText(Value >= MinimumValue, "Value >= MinimumValue", SourceFile);
    KV_AssertText(Value <= MaximumValue, "Value <= MaximumValue", SourceFile);
    SetText(KV_ToString(value));
}

void KVF_IntegerInputGlyph::LoadStoredValue(int32_t value) {
    if (value >= MinimumValue && value <= MaximumValue) {
        SetValue(value);
        return;
    }
    SetUncheckedText(KV_ToString(value));
    Value = value;
}

void KVF_IntegerInputGlyph::Parse(KVF_ParseResultType &result) {
    const KV_String text = StrippedText(*this);
    // Decimal digits only, read whole: no other base, and a number beyond 32 bits is refused as out
    // of range instead of being taken as the nearest 32-bit value.
    const bool plus = text.GetLength() > 1 && text[0] == '+' && KVLOW_Char::IsDigit(text[1]);
    int64_t number = 0;
    try {
        number =
            KV_StringSubs::StringToInt64WithoutSaturation(plus ? text.Right(text.GetLength() - 1) : text);
    } catch (const KV_Exception &e) {
        Refuse(result, e.GetName(), e.GetDescription(), plus ? text.Right(text.GetLength() - 1) : text);
        return;
    }
    if (number < MinimumValue || number > MaximumValue) {
        KV_String hint;
        if (MinimumValue == GetMinLimit())
            hint = KV_Format("Please enter an integer less than or equal to {$1}.",
                             WithUnit(KV_ToString(MaximumValue), UnitName));
        else if (MaximumValue != GetMaxLimit())
            hint = KV_Format("Please enter an integer between {$1} and {$2}.", MinimumValue,
                             WithUnit(KV_ToString(MaximumValue), UnitName));
        else
            hint = KV_Format("Please enter an integer greater than or equal to {$1}.",
                             WithUnit(KV_ToString(MinimumValue), UnitName));
        Refuse(result, "Integer out of range", OutOfRangeDescription(text, number < MinimumValue, hint),
               text);
        return;
    }
    Value = static_cast<int32_t>(number);
}

// ---------------------------------------------------------------------------------------------
// Float input

KVF_FloatInputGlyph::KVF_FloatInputGlyph(double value, int32_t numSignificantDigits, double minimumValue,
                                         double maximumValue, uint32_t flags)
    : KVF_ValidatedTextEditGlyph(LineMode_SingleLine), MinimumValue(minimumValue),
      MaximumValue(maximumValue) {
    KV_AssertText(minimumValue < maximumValue, "aMinimumValue < aMaximumValue", SourceFile);
    KV_AssertText(numSignificantDigits > 0 && numSignificantDigits < 99,
                  "aNumSignificantDigits > 0 and aNumSignificantDigits < 99", SourceFile);
    Format.Set<KV_TextFormatterAttributeType_Precision>(numSignificantDigits);
    ApplyFlags(flags);
    if (IsUndefinedValue(value))
        AllowUndefined = true;
    // The field holds every text it writes for a value within its limits at full width (a tip shows
    // the whole value of the rare one that does not fit, a tiny fraction written without exponent).
    KV_String sizing;
    for (const KV_String &text : WidestFloatTexts(numSignificantDigits, NoExponent, minimumValue,
                                                  maximumValue, KVF_GetWidestDigit(*this)))
        if (sizing.IsEmpty() || ComputeTextSize(text).x > ComputeTextSize(sizing).x)
            sizing = text;
    SetFixedSize(sizing, 1,
                 (flags & KVF_FloatInput_HorizontallyStretchable) ? HorizontallyStretchable
                                                                  : HorizontallyFixed,
                 (flags & KVF_FloatInput_VerticallyStretchable) ? VerticallyStretchable : VerticallyFixed);
    SetValue(value);
}

KVF_FloatInputGlyph::KVF_FloatInputGlyph(const KV_TextStreamFormatter &format, int32_t widthInCharacters,
                                         double minimumValue, double maximumValue, uint32_t flags)
    : KVF_ValidatedTextEditGlyph(LineMode_SingleLine), MinimumValue(minimumValue),
      MaximumValue(maximumValue) {
    KV_AssertText(minimumValue < maximumValue, "aMinimumValue < aMaximumValue", SourceFile);
    KV_AssertText(widthInCharacters >= 3 && widthInCharacters < 99,
                  "aWidthInCharacters >= 3 and aWidthInCharacters < 99", SourceFile);
    Format.PushState(format);
    ApplyFlags(flags);
    SetFixedSize(widthInCharacters, 1,
                 (flags & KVF_FloatInput_HorizontallyStretchable) ? HorizontallyStretchable
                                                                  : HorizontallyFixed,
                 (flags & KVF_FloatInput_VerticallyStretchable) ? VerticallyStretchable : VerticallyFixed);
    SetValue(0);
}

KVF_FloatInputGlyph::~KVF_FloatInputGlyph() = default;

void KVF_FloatInputGlyph::ApplyFlags(uint32_t flags) {
    AllowUndefined = (flags & KVF_FloatInput_AllowUndefined) != 0;
    NoExponent = (flags & KVF_FloatInput_NoExponent) != 0;
    if (NoExponent)
        Format.Set<KV_TextFormatterAttributeType_ShowExponent>(ShowExponent_Never);
    if (flags & KVF_FloatInput_NoBorder)
        SetBorder(KVF_Canvas::Border_None);
}

bool KVF_FloatInputGlyph::IsUndefinedValue(double value) {
    return KV_IEEEFloatCheck(value) == 1;
}

double KVF_FloatInputGlyph::GetUndefinedValue() {
    return KV_GetNAN();
}

double KVF_FloatInputGlyph::GetMinLimit() {
    return std::numeric_limits<double>::lowest();
}

double KVF_FloatInputGlyph::GetMaxLimit() {
    return std::numeric_limits<double>::max();
}

KV_String KVF_FloatInputGlyph::FormatValue(double value) {
    Format = KV_String();
    Format << value;
    return KV_String(Format);
}

void KVF_FloatInputGlyph::SetValue(double value) {
    Value = value;
    Format = KV_String();
    if (IsUndefinedValue(value)) {
        KV_AssertText(AllowUndefined, "AllowUndefined", SourceFile);
        SetText(KV_String());
        return;
    }
    KV_AssertText(Value >= MinimumValue, "Value >= MinimumValue", SourceFile);
    KV_AssertText(Value <= MaximumValue, "Value <= MaximumValue", SourceFile);
    SetText(FormatValue(value));
    // The parse of the text read back the rounded number shown; the program's value stays exact.
    Value = value;
}

void KVF_FloatInputGlyph::LoadStoredValue(double value) {
    if ((IsUndefinedValue(value) && AllowUndefined) || (value >= MinimumValue && value <= MaximumValue)) {
        SetValue(value);
        return;
    }
    SetUncheckedText(FormatValue(value));
    if (GetIsValid()) {
        // Rounded to this input's digits the value reads as a limit and would be taken as that
        // limit unseen; written with every digit it is refused like any other value outside.
        KV_StringStream full;
        full.Set<KV_TextFormatterAttributeType_Precision>(RoundTripDigits);
        full.Set<KV_TextFormatterAttributeType_ShowExponent>(ShowExponent_Never);
        full << value;
        SetUncheckedText(KV_String(full));
    }
    Value = value;
}

KV_String KVF_FloatInputGlyph::GetWholeValueTip() const {
    if (IsUndefinedValue(Value) || !GetIsValid())
        return KV_String();
    KV_StringStream whole;
    whole.Set<KV_TextFormatterAttributeType_Precision>(WholeValueDigits);
    if (NoExponent)
        whole.Set<KV_TextFormatterAttributeType_ShowExponent>(ShowExponent_Never);
    whole << Value;
    const KV_String shown = StrippedText(*this);
    bool error = false;
    const double shownNumber = KV_StringSubs::StringToDouble(shown, error);
    const double wholeNumber = KV_StringSubs::StringToDouble(whole, error);
    const bool digitsHidden = error || shownNumber != wholeNumber;
    KVF_Rectangle border, view, textArea, horizontalBar, verticalBar, corner;
    Util_ComputeLayoutRectangles(border, view, textArea, horizontalBar, verticalBar, corner);
    const bool cutOff = textArea.width > 0 && ComputeTextSize(GetText()).x > textArea.width;
    return digitsHidden || cutOff ? KV_String(whole) : KV_String();
}

void KVF_FloatInputGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    KVF_ValidatedTextEditGlyph::HandleGenericMessage(message, secondTry);
    auto *tip = dynamic_cast<KVF_TooltipsMessage *>(&message);
    if (!tip || !secondTry || message.IsHandled())
        return;
    const KV_String whole = GetWholeValueTip();
    if (whole.IsEmpty())
        return;
    tip->SetMessageText(KVF_TooltipsMessageTextFilter(whole));
    message.SetHandled();
}

double KVF_FloatInputGlyph::ShownLimit(double limit) {
    bool error = false;
    const double shown = KV_StringSubs::StringToDouble(FormatValue(limit), error);
    return error ? limit : shown;
}

KV_String KVF_FloatInputGlyph::LimitText(double limit) {
    // Rounded to this input's digits a limit may name another number than the one enforced
    // (9999999 as "1E7"): such a limit takes the digits more that name it, as the messages that name
    // the field's limits do, unless it is too large to write so.
    if (ShownLimit(limit) == limit || !(std::fabs(limit) < 1e15))
        return FormatValue(limit);
    return KV_LimitText(Format, limit, MinimumValue, MaximumValue);
}

void KVF_FloatInputGlyph::Parse(KVF_ParseResultType &result) {
    const KV_String text = StrippedText(*this);
    if (AllowUndefined && text.IsEmpty()) {
        Value = GetUndefinedValue();
        return;
    }
    // Only a decimal number is taken: "nan" would pass every range check and reach the case as a
    // value no reader takes back, and a hexadecimal text is no number a person means.
    double number = 0;
    try {
        number = KV_StringSubs::DecimalStringToDouble(text);
    } catch (const KV_Exception &e) {
        Refuse(result, e.GetName(), e.GetDescription(), text);
        return;
    }
    // A number the user typed as a limit is shown is taken as the limit itself.
    bool tooSmall = false, tooLarge = false;
    if (number < MinimumValue) {
        if (number < ShownLimit(MinimumValue))
            tooSmall = true;
        else
            number = MinimumValue;
    }
    if (!tooSmall && number > MaximumValue) {
        if (number > ShownLimit(MaximumValue))
            tooLarge = true;
        else
            number = MaximumValue;
    }
    if (tooSmall || tooLarge) {
        KV_String hint;
        if (MinimumValue == GetMinLimit())
            hint = KV_Format("Please enter a value less than or equal to {$1}.",
                             WithUnit(LimitText(MaximumValue), UnitName));
        else if (MaximumValue == GetMaxLimit())
            hint = KV_Format("Please enter a value greater than or equal to {$1}.",
                             WithUnit(LimitText(MinimumValue), UnitName));
        else
            hint = KV_Format("Please enter a value between {$1} and {$2}.", LimitText(MinimumValue),
                             WithUnit(LimitText(MaximumValue), UnitName));
        Refuse(result, "Number out of range", OutOfRangeDescription(text, tooSmall, hint), text);
        return;
    }
    Value = number;
}
