// Section types, their names and the primary section counts and labels; the options' start state.

#include "KVRPTTestSupport.h"
#include "KVRPT_FormattingStylesheetOptions.h"

#include <gtest/gtest.h>

using namespace kvrpt_test;

namespace {

// The lookup is exact and case-sensitive: of these texts only "appendix" gives the appendix type,
// while "Appendix", "annex" and an empty text fall back to the default instead of failing.
TEST(KVRPT_SectionTypes, AttributeTextsGiveTheirTypeAndUnknownTextsTheDefault) {
    const struct {
        const char *text;
        KVRPT_FormattingStylesheet_SectionTypeType type;
    } cases[] = {{"", KVRPT_FormattingStylesheet_SectionType_Default},
                 {"default", KVRPT_FormattingStylesheet_SectionType_Default},
                 {"appendix", KVRPT_FormattingStylesheet_SectionType_Appendix},
                 {"Appendix", KVRPT_FormattingStylesheet_SectionType_Default},
                 {"annex", KVRPT_FormattingStylesheet_SectionType_Default}};
    for (const auto &c : cases)
        EXPECT_EQ(KVRPT_FormattingStylesheet_GetSectionTypeFromAttributeName(c.text), c.type) << c.text;
    EXPECT_EQ(Str(KVRPT_FormattingStylesheet_GetSectionTypeNameFromCode(
                  KVRPT_FormattingStylesheet_SectionType_Default)),
              "Chapter");
    EXPECT_EQ(Str(KVRPT_FormattingStylesheet_GetSectionTypeNameFromCode(
                  KVRPT_FormattingStylesheet_SectionType_Appendix)),
              "Appendix");
    // The cast makes a code that has no name; it has to give an empty text.
    EXPECT_EQ(Str(KVRPT_FormattingStylesheet_GetSectionTypeNameFromCode(
                  KVRPT_FormattingStylesheet_SectionTypeType(7))),
              "");
}

// Letters don't go on as spreadsheet columns do: the letter is index modulo 26 and it is repeated
// index / 26 + 1 times. Index 51 gives 51 % 26 = 25, so Z, written 51 / 26 + 1 = 2 times, ZZ;
// index 52 gives A three times.
TEST(KVRPT_SectionTypes, PrimarySectionCountsAreDecimalForChaptersAndRepeatedLettersForAppendices) {
    const auto chapter = KVRPT_FormattingStylesheet_SectionType_Default;
    const auto appendix = KVRPT_FormattingStylesheet_SectionType_Appendix;
    const struct {
        int32_t index;
        KVRPT_FormattingStylesheet_SectionTypeType type;
        const char *count;
        const char *label;
    } cases[] = {
        {0, chapter, "1", "Chapter 1"},      {9, chapter, "10", "Chapter 10"},
        {0, appendix, "A", "Appendix A"},    {1, appendix, "B", "Appendix B"},
        {25, appendix, "Z", "Appendix Z"},   {26, appendix, "AA", "Appendix AA"},
        {51, appendix, "ZZ", "Appendix ZZ"}, {52, appendix, "AAA", "Appendix AAA"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Str(KVRPT_FormattingStylesheet_GetCurrentPrimarySectionCount(c.index, c.type)), c.count)
            << c.index;
        EXPECT_EQ(Str(KVRPT_FormattingStylesheet_GetCurrentPrimarySectionCountLabel(c.index, c.type)),
                  c.label)
            << c.index;
    }
    // A type that is neither chapter nor appendix gives an empty count, even for a valid index.
    EXPECT_EQ(Str(KVRPT_FormattingStylesheet_GetCurrentPrimarySectionCount(
                  0, KVRPT_FormattingStylesheet_SectionTypeType(5))),
              "");
}

// Tests that call Format without options rely on this start state, since its default argument is
// an options object with nothing changed.
TEST(KVRPT_FormattingStylesheetOptions, StartWithEverySwitchOffAndCopyEveryField) {
    const KVRPT_FormattingStylesheetOptions off;
    EXPECT_FALSE(off.GetShowTitlePage() || off.GetShowTableOfContents() || off.GetGenerateBodyPageFrames() ||
                 off.GetAutoPrefixSections() || off.GetAutoPrefixCaptions());
    EXPECT_EQ(off.GetChapterTitleStyle(), KVRPT_FormattingStylesheetOptions::ChapterTitleStyle_Inline);
    EXPECT_EQ(off.GetChapterPageBreak(), KVRPT_FormattingStylesheetOptions::PageBreak_None);
    // Each value checked below differs from the start state, so a field that failed to come across
    // would show its start value here.
    const KVRPT_FormattingStylesheetOptions copy = HelpOptions();
    EXPECT_TRUE(copy.GetShowTitlePage() && copy.GetShowTableOfContents() &&
                copy.GetGenerateBodyPageFrames() && copy.GetAutoPrefixSections() &&
                copy.GetAutoPrefixCaptions());
    EXPECT_EQ(copy.GetChapterTitleStyle(), KVRPT_FormattingStylesheetOptions::ChapterTitleStyle_Table);
    EXPECT_EQ(copy.GetChapterPageBreak(), KVRPT_FormattingStylesheetOptions::PageBreak_OddPage);
}

} // namespace
