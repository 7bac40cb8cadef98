// Paragraph blocks: width limits with indents and forced breaks, the split rule that leaves no
// single line on either side, split pieces, keep-together, and the per-width layout cache.

#include <gtest/gtest.h>

#include "KVFOLayoutTestSupport.h"

#include <string>

using namespace kvfo_layout_test;

namespace {

// Counts how often the paragraph lays its lines out anew.
class CountingParagraph : public KVFO_Block_Paragraph {
public:
    using KVFO_Block_Paragraph::KVFO_Block_Paragraph;
    // Mutable because the counted method is const.
    mutable int Layouts = 0;

protected:
    void Imp_NoteNewDistributionAreaWidth(KVFO_Dist width) const override {
        // The base class still does the layout, so the paragraph behaves as usual apart from the
        // count.
        ++Layouts;
        KVFO_Block_Paragraph::Imp_NoteNewDistributionAreaWidth(width);
    }
};

double WidthOf(LayoutRun &run, const std::string &word, const Options &options) {
    // The word is measured through a flow object of its own, so expected widths rest on the same
    // font metrics as the paragraph's.
    std::unique_ptr<KVFO_FlowObject_Text> text(run.Word(word, options));
    return text->GetWidthLimits(-1).Min;
}

// The height that holds exactly n lines of the paragraph's one-line-high words.
double RoomForLines(const KVFO_Block_Paragraph &paragraph, int n) {
    const KVFO_Line &line = paragraph.GetLineDistribution()->GetLine(0);
    const double h = const_cast<KVFO_Line &>(line).GetHeightLimits().Min;
    // There is leading only between lines: three lines need three heights and two leadings. The
    // small surplus keeps rounding from pushing out the last line.
    return n * h + (n - 1) * line.GetExternalLeading() + 1e-4;
}

} // namespace

TEST(Paragraph, WidthLimitsCountTheIndentOfTheirLine) {
    LayoutRun run;
    const Options options = run.MakeOptions([](Factory &f) {
        f.SetLineFirstIndent(10, false);
        f.SetLineSubsequentIndent(0, false);
    });
    const double a = WidthOf(run, "Aircraft", options), b = WidthOf(run, "noise", options);
    const double space = options.GetFontMetrics().SpaceWidth;
    std::unique_ptr<KVFO_Block_Paragraph> two(run.Paragraph("Aircraft noise", options));
    const KVFO_Block::SizeLimitsType limits = two->ComputeDistributionAreaWidthLimits();
    // At its narrowest each word has its own line, so the first counts with its indent of 10 and
    // the second with 0; the wider one decides.
    EXPECT_NEAR(limits.Min, std::max(10 + a, b), 1e-9);
    // At its widest both words share the first line, with one indent and one space.
    EXPECT_NEAR(limits.Max, 10 + a + space + b, 1e-9);

    // After a forced break the text counts from the subsequent indent in both limits.
    const Options hanging = run.MakeOptions([](Factory &f) {
        f.SetLineFirstIndent(0, false);
        f.SetLineSubsequentIndent(30, false);
    });
    std::unique_ptr<KVFO_Block_Paragraph> broken(run.Paragraph("Aircraft | noise", hanging));
    const KVFO_Block::SizeLimitsType brokenLimits = broken->ComputeDistributionAreaWidthLimits();
    // "Aircraft" stands alone at indent 0 and "noise" alone at 30, and the second line is the
    // wider. Both limits agree because the forced break leaves no other way to set the two words.
    EXPECT_NEAR(brokenLimits.Min, 30 + b, 1e-9);
    EXPECT_NEAR(brokenLimits.Max, 30 + b, 1e-9);

    // A paragraph without flow objects takes no room.
    KVFO_Block_Paragraph empty(run.Context, options);
    // The first indent of 10 in these options is not counted when there is no line to carry it.
    EXPECT_EQ(empty.ComputeDistributionAreaWidthLimits().Max, 0);
    EXPECT_EQ(empty.ComputeDistributionAreaHeightLimits(100).Max, 0);
}

TEST(Paragraph, SplitsLeaveAtLeastTwoLinesOnEachSide) {
    struct Case {
        int lines;
        int roomForLines;
        int firstPiece; // 0: no split
    };
    // Four lines with room for three would leave one behind, so the split falls back to two and
    // two; five with room for four become three and two. Three lines cannot give two to each side.
    // With room for all five there is nothing left to split off.
    const Case cases[] = {
        {4, 3, 2}, {3, 2, 0}, {6, 1, 0}, {6, 4, 4}, {5, 4, 3}, {5, 5, 0}, {5, 0, 0}, {2, 1, 0},
    };
    for (const Case &c : cases) {
        LayoutRun run;
        std::string words = "w0";
        // Three lines are written as "w0 | w1 | w2". With one word to a line, line i starts with
        // "w" and i, which lets the check below tell where the second piece begins.
        for (int i = 1; i < c.lines; ++i)
            words += " | w" + std::to_string(i);
        std::unique_ptr<KVFO_Block_Paragraph> paragraph(run.Paragraph(words));
        // The layout comes first, because the line count and the room calculation both read its
        // lines.
        paragraph->ComputeDistributionAreaHeightLimits(100);
        ASSERT_EQ(LinesOf(*paragraph).size(), size_t(c.lines));
        KVFO_Block *first = nullptr, *rest = nullptr;
        // No room is passed as a height of 1, since the formula for zero lines would give a
        // negative height.
        const bool split = paragraph->Split(
            KVFO_Point(100, c.roomForLines ? RoomForLines(*paragraph, c.roomForLines) : 1), first, rest);
        EXPECT_EQ(split, c.firstPiece > 0) << c.lines << " in " << c.roomForLines;
        if (!split)
            continue;
        // After a successful split the pieces belong to the caller.
        std::unique_ptr<KVFO_Block> a(first), b(rest);
        const auto *pa = static_cast<const KVFO_Block_Paragraph *>(first);
        const auto *pb = static_cast<const KVFO_Block_Paragraph *>(rest);
        EXPECT_EQ(int(LinesOf(*pa).size()), c.firstPiece);
        EXPECT_EQ(int(LinesOf(*pb).size()), c.lines - c.firstPiece);
        EXPECT_EQ(LinesOf(*pb).front().FirstWord, "w" + std::to_string(c.firstPiece));
    }
}

TEST(Paragraph, ASplitPieceStartsFromTheSubsequentIndentAndCarriesNoPageId) {
    LayoutRun run;
    const Options options = run.MakeOptions([](Factory &f) {
        f.SetLineFirstIndent(10, false);
        f.SetLineSubsequentIndent(3, false);
    });
    std::unique_ptr<KVFO_Block_Paragraph> paragraph(
        run.Paragraph("one two three four five six seven eight nine ten eleven twelve thirteen", options));
    paragraph->SetPageId("chapter");
    paragraph->ComputeDistributionAreaHeightLimits(30);
    // At least five lines are needed so that a split after two leaves three or more, well within
    // the two-line rule.
    ASSERT_GE(LinesOf(*paragraph).size(), 5u);
    KVFO_Block *first = nullptr, *rest = nullptr;
    ASSERT_TRUE(paragraph->Split(KVFO_Point(30, RoomForLines(*paragraph, 2)), first, rest));
    std::unique_ptr<KVFO_Block> a(first), b(rest);
    // The original was given the id "chapter", yet neither piece may repeat it.
    EXPECT_TRUE(first->GetPageId().IsEmpty());
    EXPECT_TRUE(rest->GetPageId().IsEmpty());
    // Laid out again at another width, the piece's first line still continues the paragraph.
    const KVFO_Dist height = rest->ComputeDistributionAreaHeightLimits(45).Min;
    // The area is exactly as high as the piece needs at width 45, a different width from the 30 it
    // was split at.
    KVFO_ContentArea area(nullptr, KVFO_Rect(0, 0, 45, height), 0);
    rest->Distribute(&area);
    // Searches for the start of the top line: y grows upwards, so the largest y wins, and among
    // texts at the same height the smallest x.
    double firstX = 1e9, top = -1e9;
    for (const PlacedText &t : TextsOf(area))
        if (t.Rectangle.y > top + 1e-9 || (std::fabs(t.Rectangle.y - top) < 1e-9 && t.Rectangle.x < firstX)) {
            top = t.Rectangle.y;
            firstX = t.Rectangle.x;
        }
    // The expected position is the subsequent indent of 3; a piece treated as a new paragraph
    // would start at 10.
    EXPECT_NEAR(firstX, 3, 1e-9);
}

TEST(Paragraph, KeepTogetherNeverSplits) {
    LayoutRun run;
    const Options options = run.MakeOptions([](Factory &f) { f.SetBlockKeepTogether(true, false); });
    std::unique_ptr<KVFO_Block_Paragraph> paragraph(run.Paragraph("a | b | c | d | e | f", options));
    paragraph->ComputeDistributionAreaHeightLimits(100);
    KVFO_Block *first = nullptr, *rest = nullptr;
    // The two-line rule alone would allow a split of these six lines at each of the four heights:
    // two and four, three and three, then four and two for both room for four and room for five.
    // Only the keep-together option can explain the refusals.
    for (int room = 2; room <= 5; ++room)
        EXPECT_FALSE(paragraph->Split(KVFO_Point(100, RoomForLines(*paragraph, room)), first, rest));
}

TEST(Paragraph, LinesAreLaidOutOncePerWidth) {
    LayoutRun run;
    const Options options = run.MakeOptions();
    CountingParagraph paragraph(run.Context, options);
    for (const char *word : {"The", "widest", "line", "needs", "far", "less", "room"})
        paragraph.AddFlowObject(run.Word(word, options));
    struct Step {
        double width;
        int layouts; // after the step
    };
    // Within 1e-6 the cached limits hold; beyond the widest useful width nothing changes.
    const Step steps[] = {{50, 1}, {50.000001, 1}, {50.000002, 2}, {300, 3}, {400, 3}, {300, 3}};
    // The steps share one paragraph, so their order matters and the counts add up. 50.000002 lies
    // 2e-6 from the width laid out first and so forces a second layout, while going from 300 to
    // 400 and back reuses the third.
    for (const Step &s : steps) {
        paragraph.ComputeDistributionAreaHeightLimits(s.width);
        EXPECT_EQ(paragraph.Layouts, s.layouts) << s.width;
    }
    // Confirms that 300 was already wide enough for the whole text on one line, which is why 400
    // needed no new layout.
    EXPECT_EQ(LinesOf(paragraph).size(), 1u);
    // New texts drop what was cached.
    paragraph.PerformFieldFixups(KVFO_TextFixupDictionary());
    // The width is the same as in the last step, so the fourth layout can only come from the
    // fixups, even though their dictionary is empty.
    paragraph.ComputeDistributionAreaHeightLimits(300);
    EXPECT_EQ(paragraph.Layouts, 4);
}
