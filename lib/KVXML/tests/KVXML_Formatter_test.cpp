/*
 * Checks the autoformatter by comparing its whole output text with literals. Most cases go through
 * Format, which builds a fresh formatter per call and turns the result into a std::string. The
 * reference point case keeps its formatter, because new positions can be asked for only after
 * Format has run on that same object.
 */
#include "KVXML_Formatter.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Std(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

std::string Format(const char *text, int32_t margin = 0) {
    KVXML_Formatter f{KV_String(text)};
    f.SetMargin(margin);
    return Std(f.Format());
}

TEST(KVXML_Formatter, BlocksIndentAndWordsFlow) {
    EXPECT_EQ(Format("<para>  one\n   two   three\n</para>"), "<para>\n    one two three\n</para>\n");
    EXPECT_EQ(Format("<section><para>a <b>bold</b> c</para></section>"),
              "<section>\n    <para>\n        a <b>bold</b> c\n    </para>\n</section>\n");
    EXPECT_EQ(Format("<para>a<linebreak/>b</para>"), "<para>\n    a<linebreak/>\n    b\n</para>\n");
    EXPECT_EQ(Format("<para>x <i>y</i> <i>z</i></para>"), "<para>\n    x <i>y</i> <i>z</i>\n</para>\n");
    // Entity references and commands stay as written.
    EXPECT_EQ(Format("<para>&lt; [-call item-]</para>"), "<para>\n    &lt; [-call item-]\n</para>\n");
}

TEST(KVXML_Formatter, MarginWrapsAfterTheWordThatPassesIt) {
    const std::string out = Format("<para>alpha beta gamma delta epsilon zeta eta theta</para>", 20);
    // The first line is 4 blanks plus 16 characters, exactly 20, and breaks there. On the second,
    // "epsilon" ends at 17, so "zeta" still joins and runs to 22.
    EXPECT_EQ(out, "<para>\n    alpha beta gamma\n    delta epsilon zeta\n    eta theta\n</para>\n");
}

TEST(KVXML_Formatter, ReferencePointsFollowTheirCharacters) {
    const KV_String text = "<para>  hello    world</para>";
    KVXML_Formatter f(text);
    f.AddReferencePoint(10); // the first l of hello
    f.AddReferencePoint(15); // inside the dropped spaces
    const KV_String out = f.Format();
    EXPECT_EQ(out[f.GetNewReferencePointLocation(10)], 'l');
    // Two back from the first l is the h, so the whole word proves the exact position, which a
    // lone 'l' would not.
    EXPECT_EQ(Std(out).substr(f.GetNewReferencePointLocation(10) - 2, 5), "hello");
    EXPECT_EQ(Std(out).substr(f.GetNewReferencePointLocation(15), 5), "world");
}

TEST(KVXML_Formatter, KeywordCommentStopsTheFormatting) {
    // The keyword is in lower case here, so the match does not depend on case.
    KVXML_Formatter f{KV_String("<para><!-- please donotautoformat --></para>")};
    try {
        f.Format();
        ADD_FAILURE();
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Std(e.GetName()), "Cannot autoformat");
        EXPECT_EQ(Std(e.GetDescription()),
                  "Cannot autoformat: Contains comment with DoNotAutoformat keyword.");
    }
}

} // namespace
