// The validated edit and the integer and float inputs: one table of typed texts against parse
// results and failure texts, the writing of values by the program, the notifications a user's
// typing sends while the text is valid, the parse callback, validation and the preconditions.

#include "KVF_NumericInputGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DialogBox.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_Tooltips.h"
#include "KVF_ValidationFailure.h"
#include "KVF_Window.h"
#include "KVF_WindowBorderGlyph.h"
#include "KV_Exception.h"
#include "KV_Math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr char Backspace = 8;
constexpr int32_t IntMin = std::numeric_limits<int32_t>::min(), IntMax = std::numeric_limits<int32_t>::max();
const double Lowest = std::numeric_limits<double>::lowest(), Largest = std::numeric_limits<double>::max();

// The text as a user's edit leaves it: replaced whole, without the program's precondition.
void Type(KVF_TextEditGlyph &edit, const char *text) {
    edit.SetSelection(0, edit.GetText().GetLength());
    edit.SetSelectionText(text, false);
}

// What validation reports: nothing, or the failure's name and description.
struct Verdict {
    std::string Name, Description;
    bool operator==(const Verdict &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Verdict &v) {
    return os << "{" << v.Name << " | " << v.Description << "}";
}
std::optional<Verdict> Validate(KVF_ValidatedTextEditGlyph &edit) {
    try {
        edit.Validate();
    } catch (const KVF_ValidationFailureException &failure) {
        KV_Iterator<KVF_Glyph *> glyphs = failure.GetInvalidGlyphs();
        EXPECT_EQ(glyphs.Value(), &edit) << "the input names itself";
        return Verdict{Str(failure.GetName()), Str(failure.GetDescription())};
    }
    return std::nullopt;
}

class KVF_NumericInputGlyphTest : public testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
};

enum InputKind { Integer, Float };

// One text typed into an input of the kind with the limits (and, for a float input, six
// significant digits and the flags): the value it gives, or the failure validation reports.
struct ParseCase {
    InputKind kind;
    const char *text;
    double minimum, maximum;
    uint32_t flags;
    std::optional<double> value; // set when the text is valid; NaN for the undefined value
    Verdict failure;             // otherwise
};

TEST_F(KVF_NumericInputGlyphTest, TypedTextsAgainstParseResults) {
    const char *notANumber = "Cannot recognize number", *intRange = "Integer out of range",
               *range = "Number out of range";
    const double nan = KV_GetNAN();
    const uint32_t undefined = KVF_FloatInput_AllowUndefined;
    const std::string longText(400, '7');
    // clang-format off
    const std::vector<ParseCase> cases = {
        {Integer, " 42 ", 0, 100, 0, 42, {}},
        {Integer, "+7", 0, 100, 0, 7, {}},
        {Integer, "4 2", 0, 100, 0, {}, {notANumber, "The text '4 2' cannot be recognized as an integer."}},
        {Integer, "42.0", 0, 100, 0, {}, {notANumber, "The text '42.0' cannot be recognized as an integer."}},
        {Integer, "0x2A", 0, 100, 0, {}, {notANumber, "The text '0x2A' cannot be recognized as an integer."}},
        {Integer, "", 0, 100, 0, {}, {notANumber, "The text '' cannot be recognized as an integer."}},
        {Integer, "  ", 0, 100, 0, {}, {notANumber, "The text '' cannot be recognized as an integer."}},
        {Integer, " -5", 0, 100, 0, {},
         {intRange, "The number -5 is too small.  Please enter an integer between 0 and 100."}},
        {Integer, "101", 0, 100, 0, {},
         {intRange, "The number 101 is too large.  Please enter an integer between 0 and 100."}},
        {Integer, "11", IntMin, 10, 0, {},
         {intRange, "The number 11 is too large.  Please enter an integer less than or equal to 10."}},
        {Integer, "0", 1, IntMax, 0, {},
         {intRange, "The number 0 is too small.  Please enter an integer greater than or equal to 1."}},
        // Beyond 32 bits a number is refused, never taken as the nearest 32-bit one.
        {Integer, "99999999999", 0, IntMax, 0, {},
         {intRange, "The number 99999999999 is too large.  Please enter an integer greater than or equal to 0."}},
        {Integer, "-99999999999", IntMin, 0, 0, {},
         {intRange, "The number -99999999999 is too small.  Please enter an integer less than or equal to 0."}},
        {Integer, "99999999999999999999", 0, 100, 0, {},
         {range, "The number '99999999999999999999' does not fit in a 64-bit integer: the value must be between "
                 "-9223372036854775808 and 9223372036854775807."}},
        {Integer, "nan", 0, 100, 0, {}, {notANumber, "The text 'nan' cannot be recognized as an integer."}},
        {Integer, "0x1A", 0, 100, 0, {}, {notANumber, "The text '0x1A' cannot be recognized as an integer."}},
        {Integer, "012", 0, 100, 0, 12, {}},

        {Float, " 0.5 ", 0, 1, 0, 0.5, {}},
        {Float, "1E-3", 0, 1, 0, 0.001, {}},
        {Float, "1.0000001", 0, 1, 0, {},
         {range, "The number 1.0000001 is too large.  Please enter a value between 0 and 1."}},
        // Six digits show 0.99999997 as 1, so 1 typed back is the maximum itself.
        {Float, "1", 0, 0.99999997, 0, 0.99999997, {}},
        // A limit the shown digits would round beyond itself is named with the digits more that name
        // it or a number within the limits, as the check that enforces it does; not with every digit.
        {Float, "1.00001", 0, 0.99999997, 0, {},
         {range, "The number 1.00001 is too large.  Please enter a value between 0 and 0.99999997."}},
        {Float, "2000", 0.000164578833693305, 1645.78833693305, KVF_FloatInput_NoExponent, {},
         {range, "The number 2000 is too large.  Please enter a value between 0.000164579 and 1645.788."}},
        {Float, "0.000164579", 0.000164578833693305, 1645.78833693305, KVF_FloatInput_NoExponent, 0.000164579,
         {}},
        {Float, "1645.788", 0.000164578833693305, 1645.78833693305, KVF_FloatInput_NoExponent, 1645.788, {}},
        // A text too long for a message box line is named by its ends and its length.
        {Float, longText.c_str(), 0, 9999999, 0, {},
         {range, "The number 777777777777...777777777777 (400 characters) is too large.  Please enter a value "
                 "between 0 and 9999999."}},
        {Integer, longText.c_str(), 0, 100, 0, {},
         {range, "The number '777777777777...777777777777 (400 characters)' does not fit in a 64-bit integer: "
                 "the value must be between -9223372036854775808 and 9223372036854775807."}},
        {Float, "10000001", 0, 9999999, 0, {},
         {range, "The number 10000001 is too large.  Please enter a value between 0 and 9999999."}},
        {Float, "2", 2.0000004, 5, 0, 2.0000004, {}},
        {Float, "-1E-9", 0, 1, 0, {},
         {range, "The number -1E-9 is too small.  Please enter a value between 0 and 1."}},
        // The limits of the hint are written in the default number format.
        {Float, "2000000", 0, 1000000, 0, {},
         {range, "The number 2000000 is too large.  Please enter a value between 0 and 1E6."}},
        {Float, "11", Lowest, 10, 0, {},
         {range, "The number 11 is too large.  Please enter a value less than or equal to 10."}},
        {Float, "-1", 0, Largest, 0, {},
         {range, "The number -1 is too small.  Please enter a value greater than or equal to 0."}},
        {Float, "", 0, 1, undefined, nan, {}},
        {Float, "   ", 0, 1, undefined, nan, {}},
        {Float, "", 0, 1, 0, {}, {notANumber, "The text '' cannot be recognized as a floating-point number."}},
        {Float, "1,5", 0, 10, 0, {}, {notANumber, "The text '1,5' cannot be recognized as a floating-point number."}},
        // Only a decimal number: a text strtod also reads (not-a-number, infinity, hexadecimal) is
        // refused as any other text, with or without the undefined value.
        {Float, "nan", 0, 10, 0, {}, {notANumber, "The text 'nan' cannot be recognized as a floating-point number."}},
        {Float, "NaN", Lowest, Largest, 0, {},
         {notANumber, "The text 'NaN' cannot be recognized as a floating-point number."}},
        {Float, "-nan", 0, 10, undefined, {},
         {notANumber, "The text '-nan' cannot be recognized as a floating-point number."}},
        {Float, "inf", 0, Largest, 0, {}, {notANumber, "The text 'inf' cannot be recognized as a floating-point number."}},
        {Float, "0x1A", 0, 100, 0, {}, {notANumber, "The text '0x1A' cannot be recognized as a floating-point number."}},
        {Float, "12abc", 0, 100, 0, {}, {notANumber, "The text '12abc' cannot be recognized as a floating-point number."}},
        {Float, "1e30", 0, 1000000, 0, {},
         {range, "The number 1e30 is too large.  Please enter a value between 0 and 1E6."}},
        {Float, "1e400", Lowest, Largest, 0, {},
         {range, "The number 1e400 is too large.  Please enter a value less than or equal to 1.79769E308."}},
        {Float, "+.5", 0, 1, 0, 0.5, {}},
    };
    // clang-format on
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(std::string(c.kind == Integer ? "integer" : "float") + " text '" + c.text + "'");
        // Each input starts at a valid value of its own, which an invalid text must leave.
        const double start = c.minimum > 0 ? c.minimum : c.maximum < 0 ? c.maximum : 0;
        std::unique_ptr<KVF_ValidatedTextEditGlyph> input;
        std::function<double()> value;
        if (c.kind == Integer) {
            auto *integer =
                new KVF_IntegerInputGlyph(int32_t(start), int32_t(c.minimum), int32_t(c.maximum), 5);
            value = [integer] { return double(integer->GetValue()); };
            input.reset(integer);
        } else {
            auto *number = new KVF_FloatInputGlyph(start, 6, c.minimum, c.maximum, c.flags);
            value = [number] { return number->GetValue(); };
            input.reset(number);
        }
        Type(*input, c.text);
        EXPECT_EQ(input->GetIsValid(), c.value.has_value());
        if (c.value && std::isnan(*c.value))
            EXPECT_TRUE(std::isnan(value())) << "the undefined value";
        else
            EXPECT_EQ(value(), c.value.value_or(start)) << "an invalid text keeps the last value";
        EXPECT_EQ(Validate(*input), c.value ? std::nullopt : std::optional<Verdict>(c.failure));
    }
}

// The refusal of a number beyond the limits names them in the unit the input is in, as its row or
// its unit label shows it (the blanks around a row's unit text left out; a degree sign right after
// the number); an input without a unit names bare numbers.
TEST_F(KVF_NumericInputGlyphTest, ARefusalNamesTheLimitsInTheInputsUnit) {
    const struct {
        InputKind Kind;
        const char *Unit;
        const char *Text;
        double Minimum, Maximum;
        const char *Hint;
    } cases[] = {
        {Float, "ft", "200000", -100000, 100000, "Please enter a value between -100000 and 100000 ft."},
        {Float, "  mm", "7", 0.2, 6, "Please enter a value between 0.2 and 6 mm."},
        {Float, "\xB0", "400", 1, 360, "Please enter a value between 1 and 360\xB0."},
        {Float, "kts", "-1", 0, Largest, "Please enter a value greater than or equal to 0 kts."},
        {Float, "sec", "11", Lowest, 10, "Please enter a value less than or equal to 10 sec."},
        {Integer, " dB", "120", 0, 99, "Please enter an integer between 0 and 99 dB."},
        {Float, "", "2", 0, 1, "Please enter a value between 0 and 1."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        std::unique_ptr<KVF_ValidatedTextEditGlyph> input;
        if (c.Kind == Integer) {
            auto *integer =
                new KVF_IntegerInputGlyph(int32_t(c.Minimum), int32_t(c.Minimum), int32_t(c.Maximum), 5);
            integer->SetUnitName(c.Unit);
            input.reset(integer);
        } else {
            auto *number = new KVF_FloatInputGlyph(c.Minimum > Lowest ? c.Minimum : c.Maximum, 6, c.Minimum,
                                                   c.Maximum, 0);
            number->SetUnitName(c.Unit);
            input.reset(number);
        }
        Type(*input, c.Text);
        const std::optional<Verdict> verdict = Validate(*input);
        ASSERT_TRUE(verdict.has_value());
        const std::string said = verdict->Description;
        EXPECT_EQ(said.substr(said.find("Please")), c.Hint);
    }
}

TEST_F(KVF_NumericInputGlyphTest, ValuesAreWrittenWithTheSignificantDigitsAndTheExponentRule) {
    struct Shown {
        double value;
        uint32_t flags;
        const char *text;
    };
    const Shown cases[] = {
        {3.14159265, 0, "3.14159"},
        {2.5, 0, "2.5"},
        {100, 0, "100"},
        {0.5, 0, "0.5"},
        {0.00234, 0, "0.00234"},
        {1.234e-4, 0, "1.234E-4"},
        {1234567, 0, "1.23457E6"},
        {1234567, KVF_FloatInput_NoExponent, "1234570"},
        {-0.25, 0, "-0.25"},
    };
    for (const Shown &c : cases) {
        KVF_FloatInputGlyph input(0, 6, -1E9, 1E9, c.flags);
        input.SetValue(c.value);
        EXPECT_EQ(Str(input.GetText()), c.text) << c.value;
        EXPECT_EQ(input.GetValue(), c.value) << "a value set by the program is kept exactly, not as shown";
    }
    KVF_IntegerInputGlyph integer(0, -1000, 1000, 4);
    integer.SetValue(-999);
    EXPECT_EQ(Str(integer.GetText()), "-999");
}

// A float input laid out at the size it asks for, as a form places it.
struct PlacedFloatInput {
    PlacedFloatInput(int32_t digits, double minimum, double maximum, uint32_t flags)
        : input(new KVF_FloatInputGlyph(std::clamp(0.0, minimum, maximum), digits, minimum, maximum, flags)) {
        input->UpdateDesiredSize();
        const KVF_Point natural = input->GetDesiredSize().Natural;
        root.AddChild(recorder);
        recorder->Add(input, KVF_Rectangle(10, 10, natural.x, natural.y));
        root.Initialize();
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
    }
    // Whether the whole text lies within the field's text area.
    bool TextFits() const {
        KVF_Rectangle border, view, textArea, horizontalBar, verticalBar, corner;
        input->Util_ComputeLayoutRectangles(border, view, textArea, horizontalBar, verticalBar, corner);
        return input->ComputeTextSize(input->GetText()).x <= textArea.width;
    }
    // The tip the mouse resting on the field shows, or "(none)".
    std::string Tip() const {
        KVF_TooltipsMessage tip;
        input->HandleGenericMessage(tip, false);
        input->HandleGenericMessage(tip, true);
        return tip.IsHandled() ? Str(tip.GetMessageText()) : "(none)";
    }
    FocusRoot root;
    PlacingRecorder *recorder = new PlacingRecorder;
    KVF_FloatInputGlyph *input;
};

// Values set by the program, read back from a field laid out at its own size: the text fits the
// field, leading "0." and sign included, and where the text rounds the value or cannot fit, the
// tip shows the whole value. Digits below the fifteenth (a unit conversion's last bits) count as
// none hidden.
TEST_F(KVF_NumericInputGlyphTest, AFieldShowsItsWholeTextAndTheTipTheWholeValue) {
    const uint32_t plain = KVF_FloatInput_NoExponent;
    struct Shown {
        int32_t digits;
        uint32_t flags;
        double minimum, maximum, value;
        const char *text;
        bool fits;
        const char *tip;
    };
    // clang-format off
    const Shown cases[] = {
        // A long distance: 1524 m in nautical miles, seven digits.
        {7, plain, 0, 1E6, 1524 / 1852.0, "0.8228942", true, "0.822894168466523"},
        {6, plain, 0, 1E6, 0.4937361, "0.493736", true, "0.4937361"},
        {6, plain, -1E6, 1E6, -0.4937361, "-0.493736", true, "-0.4937361"},
        {6, plain, 0, 1E6, 0.25, "0.25", true, "(none)"},
        {6, plain, 0, 1E5, 76.2 / 0.3048, "250", true, "(none)"},
        // Without an exponent the limits' whole numbers are room too.
        {6, plain, 0, 1E7, 9876543, "9876540", true, "9876543"},
        // A tiny fraction without exponent outgrows any sensible field: the tip shows it.
        {6, plain, 0, 1E6, 1.234E-5, "0.00001234", false, "0.00001234"},
        {6, 0, 0, 1E6, 3.14159265, "3.14159", true, "3.14159265"},
        {6, 0, 0, 1E6, 0.00123456, "0.00123456", true, "(none)"},
        {6, 0, 0, 1E6, 1.234E-4, "1.234E-4", true, "(none)"},
        {6, 0, -1E6, 1E6, -1.23456E-5, "-1.23456E-5", true, "(none)"},
        {2, 0, 10, 10000, 72, "72", true, "(none)"},
    };
    // clang-format on
    for (const Shown &c : cases) {
        SCOPED_TRACE(c.text);
        PlacedFloatInput placed(c.digits, c.minimum, c.maximum, c.flags);
        placed.input->SetValue(c.value);
        EXPECT_EQ(Str(placed.input->GetText()), c.text);
        EXPECT_EQ(placed.TextFits(), c.fits);
        EXPECT_EQ(placed.Tip(), c.tip);
        EXPECT_EQ(placed.input->GetValue(), c.value) << "the value is kept exactly";
    }

    // The undefined value and a text being typed that does not parse have no tip.
    PlacedFloatInput undefined(6, 0, 10, KVF_FloatInput_AllowUndefined);
    undefined.input->SetValueToUndefined();
    EXPECT_EQ(undefined.Tip(), "(none)");
    PlacedFloatInput typing(6, 0, 10, 0);
    typing.input->SetValue(3.14159265);
    Type(*typing.input, "3.1x");
    EXPECT_EQ(typing.Tip(), "(none)");
}

// A stored value is loaded as it is: inside the limits as SetValue does, outside them shown and
// kept, never taken silently as a limit. Validation lets it stand while the user leaves it (so
// a stored value never keeps the user on a page), its tip says why the field would refuse it, and
// from the user's first edit on the field holds the text to its limits, even the stored text
// typed back.
TEST_F(KVF_NumericInputGlyphTest, AStoredValueOutsideTheLimitsIsShownKeptAndNamed) {
    struct Stored {
        InputKind kind;
        double value;
        const char *text;
        std::optional<Verdict> failure;
    };
    const char *intRange = "Integer out of range", *range = "Number out of range";
    // clang-format off
    const Stored cases[] = {
        {Integer, 7, "7", std::nullopt},
        {Integer, 11, "11", Verdict{intRange, "The number 11 is too large.  Please enter an integer between 0 and 10."}},
        {Integer, -3, "-3", Verdict{intRange, "The number -3 is too small.  Please enter an integer between 0 and 10."}},
        {Float, 3.14159265, "3.14159", std::nullopt},
        {Float, 12.5, "12.5", Verdict{range, "The number 12.5 is too large.  Please enter a value between 0 and 10."}},
        {Float, -0.25, "-0.25", Verdict{range, "The number -0.25 is too small.  Please enter a value between 0 and 10."}},
        // Six digits would show 10.0000001 as the limit 10 and take it as 10 unseen.
        {Float, 10.0000001, "10.000000099999999",
         Verdict{range, "The number 10.000000099999999 is too large.  Please enter a value between 0 and 10."}},
    };
    // clang-format on
    for (const Stored &c : cases) {
        SCOPED_TRACE(c.value);
        std::unique_ptr<KVF_ValidatedTextEditGlyph> input;
        double value = 0;
        if (c.kind == Integer) {
            auto *integer = new KVF_IntegerInputGlyph(0, 0, 10, 3);
            input.reset(integer);
            EXPECT_EQ(ReportedAssertions([&] { integer->LoadStoredValue(int32_t(c.value)); }), "");
            value = integer->GetValue();
        } else {
            auto *number = new KVF_FloatInputGlyph(0, 6, 0, 10, 0);
            input.reset(number);
            EXPECT_EQ(ReportedAssertions([&] { number->LoadStoredValue(c.value); }), "");
            value = number->GetValue();
        }
        EXPECT_EQ(Str(input->GetText()), c.text);
        EXPECT_EQ(value, c.value) << "the stored value is kept exactly";
        EXPECT_EQ(input->GetIsValid(), !c.failure.has_value());
        EXPECT_EQ(input->HoldsUncheckedStoredText(), c.failure.has_value());
        EXPECT_FALSE(input->HoldsRefusedText());
        EXPECT_EQ(input->ShowsBeyondLimitsMark(), c.failure.has_value()) << "marked where it stands";
        EXPECT_EQ(Validate(*input), std::nullopt) << "the stored value stands until the user edits it";
        EXPECT_EQ(Str(input->GetUncheckedStoredTextTip()),
                  c.failure ? "Stored beyond this field's limits: " + c.failure->Description : "");
        {
            // A dialog whose OK acts on the value at once refuses the stored one as well.
            const KVF_StoredTextRefusalScope strict;
            EXPECT_EQ(Validate(*input), c.failure) << "within a refusal scope";
        }
        EXPECT_EQ(Validate(*input), std::nullopt) << "the scope ends with its block";
        if (c.failure) {
            // Typed back by the user, the same text is the user's and is refused.
            Type(*input, c.text);
            EXPECT_TRUE(input->HoldsRefusedText());
            EXPECT_EQ(Validate(*input), c.failure);
            EXPECT_EQ(Str(input->GetUncheckedStoredTextTip()), "");
            EXPECT_TRUE(input->ShowsBeyondLimitsMark()) << "still beyond the limits, still marked";
            // Corrected by the user, the input takes the new number and drops the mark.
            Type(*input, "4");
            EXPECT_EQ(Validate(*input), std::nullopt);
            EXPECT_FALSE(input->ShowsBeyondLimitsMark());
            // A text the user types wrong later is refused when the field is left, unmarked.
            Type(*input, c.text);
            EXPECT_FALSE(input->ShowsBeyondLimitsMark());
            // Loaded again and then set by the program within the limits, the mark goes.
            if (auto *number = dynamic_cast<KVF_FloatInputGlyph *>(input.get())) {
                number->LoadStoredValue(c.value);
                EXPECT_TRUE(input->ShowsBeyondLimitsMark());
                number->SetValue(5);
            } else if (auto *integer = dynamic_cast<KVF_IntegerInputGlyph *>(input.get())) {
                integer->LoadStoredValue(int32_t(c.value));
                EXPECT_TRUE(input->ShowsBeyondLimitsMark());
                integer->SetValue(5);
            }
            EXPECT_FALSE(input->ShowsBeyondLimitsMark());
        }
    }
}

// A field drawn at its own size, with or without its border: the red pixels it shows.
struct DrawnField {
    KVF_Rectangle Mark;
    int Red = 0;
    // Whether every pixel of the mark's rectangle is the mark's colour.
    bool MarkWhole = true;
};
DrawnField DrawField(KVF_FloatInputGlyph *input) {
    FocusRoot root;
    root.AddChild(input);
    root.Initialize();
    input->UpdateDesiredSize();
    const KVF_Point size = input->GetDesiredSize().Natural;
    root.LayoutChild(input, KVF_Rectangle(0, 0, size.x, size.y));
    BitmapCanvas canvas(size.x, size.y);
    input->Draw(canvas.Canvas);
    DrawnField drawn;
    const KVF_Rectangle mark = drawn.Mark = input->GetBeyondLimitsMarkRect();
    const KVR_Color red(KVF_ValidatedTextEditGlyph::BeyondLimitsMarkColor);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const bool isRed = canvas.At(x, y) == red;
            drawn.Red += isRed;
            if (x >= mark.x && x < mark.x + mark.width && y >= mark.y && y < mark.y + mark.height && !isRed)
                drawn.MarkWhole = false;
        }
    root.DeleteChildren();
    return drawn;
}

// The mark is drawn, not only reported: a red band under the field's text, along its whole width,
// on a field with its border and on one without, and no red pixel once the value is within.
TEST_F(KVF_NumericInputGlyphTest, AStoredValueBeyondTheLimitsIsMarkedUnderTheField) {
    for (const uint32_t flags : {0u, uint32_t(KVF_FloatInput_NoBorder)}) {
        SCOPED_TRACE(flags);
        auto *beyond = new KVF_FloatInputGlyph(0, 6, 0, 10, flags);
        beyond->LoadStoredValue(12.5);
        const DrawnField marked = DrawField(beyond);
        const KVF_Rectangle &mark = marked.Mark;
        EXPECT_TRUE(marked.MarkWhole);
        EXPECT_EQ(marked.Red, mark.width * mark.height) << "nothing else of the field is red";
        EXPECT_GE(mark.height, 2);
        EXPECT_GT(mark.width, 20);

        auto *within = new KVF_FloatInputGlyph(0, 6, 0, 10, flags);
        within->LoadStoredValue(7.5);
        EXPECT_EQ(DrawField(within).Red, 0);
    }
}

TEST_F(KVF_NumericInputGlyphTest, TheUndefinedValueIsTheEmptyText) {
    KVF_FloatInputGlyph input(1, 6, 0, 10, KVF_FloatInput_AllowUndefined);
    input.SetValueToUndefined();
    EXPECT_EQ(Str(input.GetText()), "");
    EXPECT_TRUE(input.IsValueUndefined());
    EXPECT_TRUE(input.GetIsValid());

    // A NaN starting value allows the undefined value without the flag.
    KVF_FloatInputGlyph fromNaN(KVF_FloatInputGlyph::GetUndefinedValue(), 6, 0, 10, 0);
    EXPECT_TRUE(fromNaN.GetAllowUndefined());
    EXPECT_EQ(Str(fromNaN.GetText()), "");

    // A stored not-a-number in an input without the undefined value is shown and refused, as a
    // value beyond the limits is, never asserted on.
    KVF_FloatInputGlyph noUndefined(1, 6, 0, 10, 0);
    EXPECT_EQ(
        ReportedAssertions([&] { noUndefined.LoadStoredValue(KVF_FloatInputGlyph::GetUndefinedValue()); }),
        "");
    EXPECT_FALSE(noUndefined.GetIsValid());
    EXPECT_FALSE(Str(noUndefined.GetText()).empty());

    KVF_FloatInputGlyph strict(1, 6, 0, 10, 0);
    EXPECT_EQ(ReportedAssertions([&] { strict.SetValueToUndefined(); }).find("AllowUndefined") !=
                  std::string::npos,
              true);
}

TEST_F(KVF_NumericInputGlyphTest, TheFormatterConstructorCopiesTheFormatAndStartsAtZero) {
    KV_TextStreamFormatter format;
    format.Set<KV_TextFormatterAttributeType_Precision>(3);
    format.Set<KV_TextFormatterAttributeType_ShowTrailingZeros>(true);
    KVF_FloatInputGlyph input(format, 8, -5, 5, 0);
    EXPECT_EQ(input.GetValue(), 0);
    input.SetValue(1.5);
    EXPECT_EQ(Str(input.GetText()), "1.50");
    EXPECT_FALSE(input.GetAllowUndefined());
}

// A focused, laid-out input in a recorder that logs the notifications reaching it.
struct TypingFixture {
    explicit TypingFixture(KVF_ValidatedTextEditGlyph *input) : edit(input) {
        root.AddChild(recorder);
        recorder->Add(edit, KVF_Rectangle(10, 10, 120, 24));
        root.Initialize();
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
        edit->PutOnFocusPath();
    }
    void Press(char key) {
        KVF_DownKeyMessage message(key, false, false, false);
        edit->HandleKey(message, false);
        edit->HandleKey(message, true);
    }
    FocusRoot root;
    PlacingRecorder *recorder = new PlacingRecorder;
    KVF_ValidatedTextEditGlyph *edit;
};

TEST_F(KVF_NumericInputGlyphTest, TypingNotifiesOnlyWhileTheTextIsValid) {
    auto *input = new KVF_IntegerInputGlyph(5, 0, 100, 3);
    TypingFixture f(input);
    input->SetValue(1);
    EXPECT_TRUE(f.recorder->Log.empty()) << "a value set by the program never notifies";
    input->MoveCaretToEndOfLine();

    f.Press('2'); // 12
    EXPECT_EQ(Joined(f.recorder->Log), "change");
    EXPECT_EQ(input->GetValue(), 12);
    f.Press('x'); // 12x
    f.Press('3'); // 12x3
    EXPECT_EQ(Joined(f.recorder->Log), "change") << "no notification while the text does not parse";
    EXPECT_FALSE(input->GetIsValid());
    EXPECT_EQ(input->GetValue(), 12);
    f.Press(Backspace); // 12x
    f.Press(Backspace); // 12
    EXPECT_EQ(Joined(f.recorder->Log), "change change") << "one notification when corrected";
    EXPECT_TRUE(input->GetIsValid());
    f.Press('0'); // 120: out of range
    EXPECT_EQ(Joined(f.recorder->Log), "change change");
    EXPECT_EQ(input->GetValue(), 12);
    const std::optional<Verdict> verdict = Validate(*input);
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict->Name, "Integer out of range");
    EXPECT_EQ(Str(input->GetText()), "120") << "the text stays as typed";
}

TEST_F(KVF_NumericInputGlyphTest, TheParseCallbackComesFirst) {
    KVF_IntegerInputGlyph input(5, 0, 100, 3);
    input.SetParseCallback(KVF_ParseCallbackType([](const KV_String &text, KVF_ParseResultType &result) {
        if (text == "any")
            result.ResultCode = KVF_ParseResultCode_Accepted;
        else if (text == "13")
            result.SetError("Unlucky", "Thirteen is not allowed.");
    }));
    Type(input, "any");
    EXPECT_TRUE(input.GetIsValid()) << "accepted without the class parse";
    EXPECT_EQ(input.GetValue(), 5);
    Type(input, "13");
    EXPECT_FALSE(input.GetIsValid());
    EXPECT_EQ(Validate(input), (Verdict{"Unlucky", "Thirteen is not allowed."}));
    Type(input, "14");
    EXPECT_TRUE(input.GetIsValid()) << "a callback leaving the result valid lets the class parse";
    EXPECT_EQ(input.GetValue(), 14);

    input.SetParseCallback(KVF_ParseCallbackType());
    Type(input, "13");
    EXPECT_TRUE(input.GetIsValid()) << "the empty functor removes the callback";
}

TEST_F(KVF_NumericInputGlyphTest, ValidationRunsThroughTheTree) {
    auto *input = new KVF_FloatInputGlyph(1, 6, 0, 10, 0);
    TypingFixture f(input);
    EXPECT_NO_THROW(f.root.Validate());
    Type(*input, "eleven");
    EXPECT_THROW(f.root.Validate(), KVF_ValidationFailureException);
}

TEST_F(KVF_NumericInputGlyphTest, SizeHoldsTheWidestTextAndStretchesOnlyWhenAsked) {
    KVF_IntegerInputGlyph integer(0, 0, 10, 3);
    KVF_TextEditGlyph sample(KVF_TextEditGlyph::LineMode_SingleLine);
    const KV_String fourDigits(KVF_GetWidestDigit(integer), 4);
    sample.SetFixedSize(fourDigits, 1, KVF_TextEditGlyph::HorizontallyFixed,
                        KVF_TextEditGlyph::VerticallyFixed);
    integer.UpdateDesiredSize();
    sample.UpdateDesiredSize();
    EXPECT_EQ(integer.GetDesiredSize(), sample.GetDesiredSize()) << "three digits and a sign";

    KVF_FloatInputGlyph positive(0, 6, 0, 10, 0), negative(0, 6, -10, 10, 0),
        plain(0, 6, 0, 10, KVF_FloatInput_NoExponent),
        wide(0, 6, 0, 10, KVF_FloatInput_HorizontallyStretchable);
    for (KVF_Glyph *g : std::initializer_list<KVF_Glyph *>{&positive, &negative, &plain, &wide})
        g->UpdateDesiredSize();
    EXPECT_GT(negative.GetDesiredSize().Natural.x, positive.GetDesiredSize().Natural.x);
    EXPECT_LT(plain.GetDesiredSize().Natural.x, positive.GetDesiredSize().Natural.x);
    EXPECT_EQ(positive.GetDesiredSize().Maximum, positive.GetDesiredSize().Natural);
    EXPECT_GE(wide.GetDesiredSize().Maximum.x, KVF_Glyph::GlyphSizeRequest::StretchableSize);
    EXPECT_EQ(wide.GetDesiredSize().Maximum.y, wide.GetDesiredSize().Natural.y);

    KVF_FloatInputGlyph borderless(0, 6, 0, 10, KVF_FloatInput_NoBorder);
    EXPECT_EQ(borderless.GetBorder(), KVF_Canvas::Border_None);
    EXPECT_EQ(positive.GetBorder(), KVF_Canvas::Border_Sunken);
}

TEST_F(KVF_NumericInputGlyphTest, Preconditions) {
    EXPECT_NE(ReportedAssertions([] {
                  KVF_IntegerInputGlyph bad(0, 5, 5, 3);
              }).find("aMinimumValue < aMaximumValue"),
              std::string::npos);
    EXPECT_NE(ReportedAssertions([] {
                  KVF_FloatInputGlyph bad(0, 0, 0, 1, 0);
              }).find("aNumSignificantDigits > 0 and aNumSignificantDigits < 99"),
              std::string::npos);
    EXPECT_NE(ReportedAssertions([] {
                  KVF_FloatInputGlyph bad(KV_TextStreamFormatter(), 2, 0, 1, 0);
              }).find("aWidthInCharacters >= 3 and aWidthInCharacters < 99"),
              std::string::npos);
    KVF_IntegerInputGlyph input(0, 0, 10, 3);
    EXPECT_NE(ReportedAssertions([&] { input.SetValue(11); }).find("Value <= MaximumValue"),
              std::string::npos);
    KVF_FloatInputGlyph number(0, 6, 0, 10, 0);
    EXPECT_NE(ReportedAssertions([&] { number.SetValue(-1); }).find("Value >= MinimumValue"),
              std::string::npos);
    EXPECT_NE(ReportedAssertions([&] {
                  number.SetText("x");
              }).find("ParseResult.ResultCode != KVF_ParseResultCode_Error"),
              std::string::npos);
}

// ---- Validation by a dialog, in a whole program ----

class LimitsDialog : public KVF_StandardDialogBox {
public:
    LimitsDialog() : KVF_StandardDialogBox(Modal, "Limits", ButtonsBelowRight, false) {}
    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override {
        Input = new KVF_IntegerInputGlyph(50, 10, 100, 3);
        organizer->AddToEnd(Input);
    }
    void Init_AddButtons() override {
        AddOKButton(nullptr, true, KV_Functor<void>());
        AddCancelButton(nullptr, false, KV_Functor<void>());
    }
    KVF_IntegerInputGlyph *Input = nullptr;
};

// The title of the dialog whose window has the focus.
std::string FrontTitle() {
    KVF_Window *w = KVF_Window::GetFocusWindow();
    auto *top = w ? dynamic_cast<DialogBoxTopLevelGlyph *>(w->GetTopLevelGlyph()) : nullptr;
    KVF_DialogBox *d = top ? top->GetDialogBox() : nullptr;
    return d ? Str(d->GetWindowBorderGlyph()->GetOptions()->GetTitleBarText()) : "no dialog";
}

TEST(KVF_NumericInputGlyph, ADialogShowsTheVerdictAndStaysOpenWithTheTextAsTyped) {
    RUN_IN_A_FRESH_PROCESS();
    static std::unique_ptr<LimitsDialog> dialog;
    static std::vector<std::string> notes;
    auto note = [](const std::string &what) {
        notes.push_back(what);
        KeepGoing();
    };
    RunProgramHere([] { return new PlacingRecorder; },
                   {[] {
                        KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([] {
                            dialog = std::make_unique<LimitsDialog>();
                            try {
                                dialog->Run();
                                notes.push_back("returned");
                            } catch (const KV_CancelCurrentOperationException &) {
                                notes.push_back("cancel");
                            }
                            dialog.reset();
                            KeepGoing();
                        }));
                        KeepGoing();
                    },
                    [] {
                        // The user replaces 50 by 5, below the minimum 10, and presses Enter (OK).
                        dialog->Input->SelectAll();
                        W32SI_TypeKey('5');
                        W32SI_TypeKey(VK_RETURN);
                    },
                    [note] { note(FrontTitle()); }, [] { W32SI_TypeKey(VK_RETURN); },
                    [note] {
                        note(FrontTitle() + " " + Str(dialog->Input->GetText()) +
                             (dialog->Input->IsOnFocusPath() ? " focused" : " unfocused"));
                    },
                    [] { W32SI_TypeKey(VK_ESCAPE); }});
    EXPECT_EQ(Joined(notes), Str(KVF_GetAppName()) + ": Integer out of range Limits 5 focused cancel");
}

} // namespace
