// Attribute-code conditions: the grammar and the matcher over one table of texts and code lists,
// and the explanatory message for texts that do not parse.

#include "KVGIS_MapDisplayScheme_Condition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Code = KVGIS_MapDisplayScheme_DLGAttributeCode;
using Condition = KVGIS_MapDisplayScheme_Condition_DLGAttributeCode;

KVGIS_MapDisplayScheme_DLGAttributeCodeList Codes(std::initializer_list<Code> codes) {
    KVGIS_MapDisplayScheme_DLGAttributeCodeList list(static_cast<int32_t>(codes.size()));
    int32_t i = 0;
    for (const Code &c : codes)
        list[i++] = c;
    return list;
}

Condition Compiled(const char *text) {
    Condition c;
    c.SetCondition(text);
    return c;
}

struct MatchCase {
    const char *Text;
    std::vector<Code> List;
    bool Matches;
};

KVGIS_MapDisplayScheme_DLGAttributeCodeList ListOf(const std::vector<Code> &codes) {
    KVGIS_MapDisplayScheme_DLGAttributeCodeList list(static_cast<int32_t>(codes.size()));
    for (size_t i = 0; i < codes.size(); ++i)
        list[static_cast<int32_t>(i)] = codes[i];
    return list;
}

const MatchCase MatchCases[] = {
    // No terms: only a feature without codes.
    {"", {}, true},
    {"", {{170, 201}}, false},
    {"    ", {}, true},
    {"    ", {{0, 0}}, false},
    // One code, wherever it stands in the list.
    {"170 0201", {{170, 201}}, true},
    {"170 0201", {{50, 1}, {170, 201}}, true},
    {"170 0201", {{170, 201}, {50, 1}}, true},
    {"170 0201", {}, false},
    {"170 0201", {{170, 202}}, false},
    {"170 0201", {{171, 201}}, false},
    // Ranges: all three separators, inclusive ends, written backwards, spaces around them.
    {"170 0201..0205", {{170, 201}}, true},
    {"170 0201..0205", {{170, 205}}, true},
    {"170 0201..0205", {{170, 206}}, false},
    {"170 0201...0205", {{170, 203}}, true},
    {"170 0201-0205", {{170, 200}}, false},
    {"170 0205..0201", {{170, 203}}, true},
    {"170 0205..0201", {{170, 206}}, false},
    {"170 0201 - 0205", {{170, 204}}, true},
    // Lists of ranges.
    {"170 0201,0203", {{170, 203}}, true},
    {"170 0201,0203", {{170, 202}}, false},
    {"170 0201 , 0203..0204", {{170, 204}}, true},
    // "and" in any order; "then" only later in the list.
    {"170 0201 and 170 0603", {{170, 603}, {170, 201}}, true},
    {"170 0201 and 170 0603", {{170, 603}}, false},
    {"170 0201 then 170 0603", {{170, 201}, {170, 603}}, true},
    {"170 0201 then 170 0603", {{170, 603}, {170, 201}, {170, 603}}, true},
    {"170 0201 then 170 0603", {{170, 603}, {170, 201}}, false},
    // No backtracking: the first fitting code is taken for each term.
    {"170 0201..0205 then 170 0203", {{170, 203}, {170, 201}}, false},
    // "and" terms may use the same code again.
    {"170 0201 and 170 0201", {{170, 201}}, true},
    // Capitals and no separator after a number or word.
    {"170 0201 AND 170 0603", {{170, 603}, {170, 201}}, true},
    {"170 0201 Then 170 0603", {{170, 201}, {170, 603}}, true},
    {"170 0201and170 0603", {{170, 201}, {170, 603}}, true},
    // Digits beyond 32 bits saturate.
    {"170 99999999999", {{170, 2147483647}}, true},
    {"99999999999 5", {{2147483647, 5}}, true},
    // A text that does not parse has no terms, so it matches only features without codes.
    {"170", {}, true},
    {"170", {{170, 0}}, false},
};

TEST(DLGAttributeCodeCondition, MatchesOverTableOfTextsAndCodeLists) {
    for (const MatchCase &c : MatchCases) {
        const Condition condition = Compiled(c.Text);
        EXPECT_EQ(condition.Matches(ListOf(c.List)), c.Matches)
            << '"' << c.Text << "\" with " << c.List.size() << " codes";
    }
}

std::string MessageFor(const std::string &lowered) {
    return "The text \"" + lowered +
           "\" could not be interpreted as a list of Digital Line Graph (DLG) attribute codes to be matched. "
           " "
           "Some examples of legal attribute code lists are...\n"
           "\n"
           "\"170 0201\" matches DLG feature with attribute code 170 0201.\n"
           "\"170 0201..0205\" matches DLG feature with major code of 170, and minor code between 201 and "
           "205.\n"
           "\"170 0201,0203\" matches DLG feature with major code of 170, and minor code of either 201 or "
           "203.\n"
           "\"170 0201 and 170 0603\" matches DLG feature with both attribute codes.\n"
           "\"170 0201 then 170 0603\" matches DLG feature with both attribute codes, with 170 0603 "
           "following "
           "170 0201 in the feature's list of codes.\n"
           "\" \" matches DLG feature with no attribute codes.\n"
           "\n"
           "Real-life example...\n"
           "\n"
           "\"170 0201-0208 and 170 0603,0604\" matches all primary and secondary roads under construction.\n"
           "\n"
           "See Digital Line Graph documentation, available from the United States Geological Survey, for a "
           "description of the various DLG attribute codes.\n";
}

TEST(DLGAttributeCodeCondition, MalformedTextsGiveTheExplanationWithTheLoweredText) {
    const char *const malformed[] = {
        "170",                  // a major code alone
        "170 0201 or 170 0603", // an unknown joining word
        "170 0201,",            // a trailing comma
        "170 -201",             // a sign
        "170 0201..",           // a separator without its high code
        "170\t0201",            // a tab is not a separator
        "170 0201 and",         // a joining word without a term
        "X 1",                  // no number at all
        "170 0201 170 0603",    // two terms without a word
    };
    for (const char *text : malformed) {
        bool error = false;
        KV_String message("kept");
        Condition::CheckConditionSyntax(text, error, message);
        EXPECT_TRUE(error) << text;
        std::string lowered(text);
        for (char &ch : lowered)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(std::string(message.GetCharPtr(), message.GetLength()), MessageFor(lowered)) << text;
    }
    const std::string expected = MessageFor("x 1");
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 14);
}

TEST(DLGAttributeCodeCondition, WellFormedTextsLeaveTheMessageAlone) {
    for (const char *text : {"", " ", "170 0201", "170 0201-0208 and 170 0603,0604", "1 2 THEN 3 4"}) {
        bool error = true;
        KV_String message("kept");
        Condition::CheckConditionSyntax(text, error, message);
        EXPECT_FALSE(error) << text;
        EXPECT_TRUE(message == "kept") << text;
    }
}

TEST(DLGAttributeCodeCondition, CopiesCompileAnewAndCompareByText) {
    Condition a = Compiled("170 0201");
    Condition b(a);
    a.SetCondition("50 1");
    EXPECT_TRUE(b.Matches(Codes({{170, 201}})));
    EXPECT_FALSE(a.Matches(Codes({{170, 201}})));
    b = a;
    a.SetCondition("");
    EXPECT_TRUE(b.Matches(Codes({{50, 1}})));
    EXPECT_TRUE(b.GetCondition() == "50 1");

    EXPECT_TRUE(Compiled("170 0201") == Compiled("170 0201"));
    EXPECT_TRUE(Compiled("170 0201") != Compiled("170  0201"));
    EXPECT_TRUE(Compiled("170 0201") != Compiled("170 201"));
}

} // namespace
