// The number list inputs: one table of typed lists against the stored list or the failure's
// texts, the text written for a list set by the program, a stored list outside the limits loaded
// as it is and refused at validation, the starting list and the preconditions.

#include "KVF_NumberListInputGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_ValidationFailure.h"
#include "KV_List.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Callers take an iterator from the returned temporary, which lives only to the end of their
// statement, so the elements have to be read within that call.
template <class T> KV_List<T> ListOf(const std::vector<T> &values) {
    KV_List<T> list;
    for (const T &v : values)
        list.AddToTail(v);
    return list;
}

template <class T> std::vector<T> Values(KV_ReadOnlyIterator<T> it) {
    std::vector<T> values;
    for (; it.IsValid(); it.Increment())
        values.push_back(it.Value());
    return values;
}

// Selects the whole text first, so the new text replaces it. It goes in as an edit of the text and
// not through SetValue, so that it counts as the user's and gets checked.
void Type(KVF_TextEditGlyph &edit, const char *text) {
    edit.SetSelection(0, edit.GetText().GetLength());
    edit.SetSelectionText(text, false);
}

// The failure's name and description, or an empty name when the text is valid.
std::pair<std::string, std::string> Verdict(KVF_ValidatedTextEditGlyph &edit) {
    // Validate returns normally for a valid text, which leads to the pair of empty strings below.
    // Exceptions of other types pass through to the test.
    try {
        edit.Validate();
    } catch (const KVF_ValidationFailureException &failure) {
        return {Str(failure.GetName()), Str(failure.GetDescription())};
    }
    return {};
}

class KVF_NumberListInputGlyphTest : public testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
};

// The digit in the name is the least number of values that the text asks for. The leading newline
// leaves an empty line between the problem and the request.
const std::string FloatRequest0 =
    "\nPlease enter a comma-separated list of 0 or more numbers that range between 0 and 10.";
const std::string FloatRequest2 =
    "\nPlease enter a comma-separated list of 2 or more numbers that range between 0 and 10.";
const std::string IntegerRequest1 =
    "\nPlease enter a comma-separated list of 1 or more integers that range between -5 and 5.";

struct FloatListCase {
    const char *text;
    int32_t minNumberValues;
    // No value means that the text is refused, which differs from an empty list: blank text with a
    // minimum of 0 is valid and gives a list without elements.
    std::optional<std::vector<double>> list; // when valid
    std::string name, description;
};

TEST_F(KVF_NumberListInputGlyphTest, FloatListTexts) {
    // Differs from every list typed below, so a kept list cannot be mistaken for a stored one. Its
    // two elements also satisfy the cases that need at least 2.
    const std::vector<double> start = {4, 5};
    // Blank text counts as no elements, but an empty piece beside a comma is an element that
    // cannot be read: "1,2," has a third piece, quoted as ''. Spaces around a piece are dropped
    // before it is read or quoted.
    const std::vector<FloatListCase> cases = {
        {"1,2,3", 0, std::vector<double>{1, 2, 3}, "", ""},
        {"1 , 2 , 3  ", 0, std::vector<double>{1, 2, 3}, "", ""},
        {"0.5,1E1", 2, std::vector<double>{0.5, 10}, "", ""},
        {"   ", 0, std::vector<double>{}, "", ""},
        {"", 0, std::vector<double>{}, "", ""},
        {"1,2,",
         0,
         {},
         "Cannot recognize number",
         "The text '' cannot be recognized as a floating-point number.\n" + FloatRequest0},
        {"1,,2",
         0,
         {},
         "Cannot recognize number",
         "The text '' cannot be recognized as a floating-point number.\n" + FloatRequest0},
        {"1, two",
         0,
         {},
         "Cannot recognize number",
         "The text 'two' cannot be recognized as a floating-point number.\n" + FloatRequest0},
        {"1, 11", 0, {}, "Number out of range", "The number 11 is too large.\n" + FloatRequest0},
        {" -1 ,2", 0, {}, "Number out of range", "The number -1 is too small.\n" + FloatRequest0},
        // No tolerance for the rounding of shown limits in a list.
        {"10.0000001", 0, {}, "Number out of range", "The number 10.0000001 is too large.\n" + FloatRequest0},
        {"   ", 2, {}, "Too few numbers", "Only 0 numbers were entered.\n" + FloatRequest2},
        {"3", 2, {}, "Too few numbers", "Only 1 numbers were entered.\n" + FloatRequest2},
    };
    for (const FloatListCase &c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        // A new input for each case, so that the list kept after a refused text is the starting
        // one and not that of an earlier row.
        KVF_FloatListInputGlyph input(ListOf(start).GetIterator(), 6, 0, 10, c.minNumberValues);
        Type(input, c.text);
        EXPECT_EQ(input.GetIsValid(), c.list.has_value());
        EXPECT_EQ(Values(input.GetValue()), c.list.value_or(start)) << "an invalid text keeps the last list";
        EXPECT_EQ(Verdict(input), std::make_pair(c.name, c.description));
    }
}

TEST_F(KVF_NumberListInputGlyphTest, IntegerListTexts) {
    KVF_IntegerListInputGlyph input(ListOf<int32_t>({1}).GetIterator(), -5, 5, 1);
    // Both limits are themselves allowed: -5 and 5 are accepted.
    Type(input, " -5,0 , 5");
    EXPECT_EQ(Values(input.GetValue()), (std::vector<int32_t>{-5, 0, 5}));
    Type(input, "1.5");
    EXPECT_EQ(Verdict(input),
              std::make_pair(std::string("Cannot recognize number"),
                             "The text '1.5' cannot be recognized as an integer.\n" + IntegerRequest1));
    Type(input, "6");
    EXPECT_EQ(Verdict(input), std::make_pair(std::string("Number out of range"),
                                             "The number 6 is too large.\n" + IntegerRequest1));
    Type(input, "");
    EXPECT_EQ(Verdict(input), std::make_pair(std::string("Too few numbers"),
                                             "Only 0 numbers were entered.\n" + IntegerRequest1));
    // One input went through three refused texts, and the last valid list is still there.
    EXPECT_EQ(Values(input.GetValue()), (std::vector<int32_t>{-5, 0, 5}));
    EXPECT_EQ(Str(input.GetUserRequestText()), IntegerRequest1);
}

TEST_F(KVF_NumberListInputGlyphTest, ListsAreWrittenWithTheSignificantDigits) {
    // Three significant digits, with limits wide enough that the numbers below are not refused for
    // their size.
    KVF_FloatListInputGlyph input(KV_List<double>().GetIterator(), 3, -1E9, 1E9, 0);
    EXPECT_EQ(Str(input.GetText()), "");
    const std::vector<double> list = {3.14159, 1234567, 0.0001234, -2};
    input.SetValue(ListOf(list).GetIterator());
    // 3.14159 is cut to 3.14, while 1234567 and 0.0001234 go over to an exponent. The -2 is not
    // padded with zeros.
    EXPECT_EQ(Str(input.GetText()), "3.14, 1.23E6, 1.23E-4, -2");
    EXPECT_EQ(Values(input.GetValue()), list) << "a list set by the program is kept exactly, not as shown";

    KVF_IntegerListInputGlyph integers(ListOf<int32_t>({7, -8, 9}).GetIterator(), -10, 10, 0);
    EXPECT_EQ(Str(integers.GetText()), "7, -8, 9");
}

TEST_F(KVF_NumberListInputGlyphTest, AnEmptyStartTakesTheLeastNumberOfMinimums) {
    // The list must have 2 elements from the start, so the minimum of 0 is written twice.
    KVF_FloatListInputGlyph floats(KV_List<double>().GetIterator(), 6, 0, 10, 2);
    EXPECT_EQ(Str(floats.GetText()), "0, 0");
    EXPECT_EQ(Values(floats.GetValue()), (std::vector<double>{0, 0}));
    // The integer input takes no digit count: the arguments are the minimum 3, the maximum 10 and
    // the least number 3.
    KVF_IntegerListInputGlyph integers(KV_List<int32_t>().GetIterator(), 3, 10, 3);
    EXPECT_EQ(Str(integers.GetText()), "3, 3, 3");
}

// A stored list (a case edited by hand) is shown as stored without an assertion; one with an
// element outside the limits or too few elements stands, kept, while the user leaves it, and is
// refused with the input's own name once the user types it; one that fits is taken as set by the
// program.
TEST_F(KVF_NumberListInputGlyphTest, StoredListsAreShownAsStoredAndRefusedOnceTyped) {
    struct Case {
        std::vector<double> stored;
        const char *shown;
        const char *failure; // empty: valid
    };
    // The limits are 0 to 100000000 with at least one element. 250000000 is above them too, but
    // 2.5E8 shows it exactly, so the short form can stay.
    const Case cases[] = {
        {{65, 70}, "65, 70", ""},
        {{65, 250000000}, "65, 2.5E8", "Number out of range"},
        // Six digits would show 1E8, which lies within the limits: the stored number is written
        // whole and refused.
        {{65, 100000001}, "65, 100000001", "Number out of range"},
        {{-3}, "-3", "Number out of range"},
        {{}, "", "Too few numbers"},
    };
    for (const Case &c : cases) {
        KVF_FloatListInputGlyph input(KV_List<double>().GetIterator(), 6, 0, 100000000, 1);
        // Loading must report no assertion even for a list that does not fit, whereas SetValue
        // does so, as the preconditions test shows.
        EXPECT_EQ(ReportedAssertions([&] { input.LoadStoredValue(ListOf(c.stored).GetIterator()); }), "")
            << c.shown;
        EXPECT_EQ(Str(input.GetText()), c.shown);
        EXPECT_EQ(Values(input.GetValue()), c.stored) << c.shown;
        EXPECT_EQ(Verdict(input).first, "") << c.shown << ": a stored list stands";
        // True when the expected failure has a name: only a list that does not fit is marked as
        // unchecked.
        EXPECT_EQ(input.HoldsUncheckedStoredText(), *c.failure != 0) << c.shown;
        // The very same text is entered again, so the change in the verdict comes only from who
        // wrote it.
        Type(input, c.shown);
        EXPECT_EQ(Verdict(input).first, c.failure) << c.shown << ": typed, it is the user's";
    }
}

TEST_F(KVF_NumberListInputGlyphTest, Preconditions) {
    // Looks for the text anywhere in what was reported, so other output beside it does no harm.
    auto reported = [](const std::function<void()> &f, const char *text) {
        return ReportedAssertions(f).find(text) != std::string::npos;
    };
    // The upper bound is exclusive, so 99 is the first digit count that is refused.
    EXPECT_TRUE(reported([] { KVF_FloatListInputGlyph bad(KV_List<double>().GetIterator(), 99, 0, 1, 0); },
                         "aNumSignificantDigits > 0 and aNumSignificantDigits < 99"));
    // Equal limits are refused too: the minimum must be strictly below the maximum.
    EXPECT_TRUE(reported([] { KVF_IntegerListInputGlyph bad(KV_List<int32_t>().GetIterator(), 1, 1, 0); },
                         "aMinimumValue < aMaximumValue"));
    EXPECT_TRUE(reported([] { KVF_IntegerListInputGlyph bad(KV_List<int32_t>().GetIterator(), 0, 1, -1); },
                         "0 <= aMinNumberValues"));
    // Starts out as two zeros, so the input is valid before each of the lists below is tried.
    KVF_IntegerListInputGlyph input(KV_List<int32_t>().GetIterator(), 0, 10, 2);
    EXPECT_TRUE(reported(
        [&] {
            // Two elements satisfy the least number, so only the 11, above the maximum of 10, can
            // be at fault.
            input.SetValue(ListOf<int32_t>({11, 1}).GetIterator());
        },
        "Element <= MaximumValue"));
    EXPECT_TRUE(reported(
        [&] {
            // Again the count is right and one element, -1, lies below the minimum of 0.
            input.SetValue(ListOf<int32_t>({-1, 1}).GetIterator());
        },
        "Element >= MinimumValue"));
    // The element is within the limits, but one is fewer than the 2 required.
    EXPECT_TRUE(reported([&] { input.SetValue(ListOf<int32_t>({1}).GetIterator()); },
                         "MinNumberValues <= NumElements"));
}

} // namespace
