// Line breaking: committed breaks and heights of a 60-word paragraph at four widths, the four
// justifications, glued groups, overlong words, forced breaks, line spacing and superscripts.

#include <gtest/gtest.h>

#include "KVFOLayoutTestSupport.h"
#include "KVFO_Line.h"
#include "KVFO_RenderObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace kvfo_layout_test;

namespace {

const std::string SixtyWords =
    "Noise contours around an airfield are computed from the flight tracks, the operations of each "
    "aircraft type and the noise of every engine power setting, then summed over a typical day so that "
    "planners can compare the exposure of schools, hospitals and homes before a runway is extended or a "
    "new training route is flown over the quiet valley beyond the hills";

// Lays the paragraph out in an area of the width and answers its texts sorted by line, then x.
std::vector<PlacedText> PlaceParagraph(KVFO_Block_Paragraph &paragraph, double width) {
    const KVFO_Dist height = paragraph.ComputeDistributionAreaHeightLimits(width).Min;
    KVFO_ContentArea area(nullptr, KVFO_Rect(0, 0, width, height), 0);
    paragraph.Distribute(&area);
    std::vector<PlacedText> texts = TextsOf(area);
    std::sort(texts.begin(), texts.end(), [](const PlacedText &a, const PlacedText &b) {
        return a.Rectangle.y != b.Rectangle.y ? a.Rectangle.y > b.Rectangle.y : a.Rectangle.x < b.Rectangle.x;
    });
    return texts;
}

// Every line of Times New Roman 12 points is 56 pixels high at 300 dots per inch.
const double LineHeight = 56 * 25.4 / 300;

} // namespace

TEST(LineBreaking, SixtyWordsInTimesNewRomanAtFourWidths) {
    struct Case {
        double width;
        std::vector<std::string> firstWords;
    };
    const Case cases[] = {
        {40,
         {"Noise", "an", "computed", "flight", "operations", "aircraft", "noise", "power", "summed", "day",
          "can", "exposure", "hospitals", "before", "extended", "training", "over", "beyond"}},
        {80, {"Noise", "computed", "of", "engine", "typical", "exposure", "before", "route", "hills"}},
        {120, {"Noise", "the", "power", "compare", "runway", "valley"}},
        {165.1, {"Noise", "aircraft", "planners", "or"}},
    };
    for (const Case &c : cases) {
        for (int run = 0; run < 2; ++run) {
            LayoutRun layout;
            std::unique_ptr<KVFO_Block_Paragraph> paragraph(layout.Paragraph(SixtyWords));
            const KVFO_Block::SizeLimitsType height = paragraph->ComputeDistributionAreaHeightLimits(c.width);
            const std::vector<LineInfo> lines = LinesOf(*paragraph);
            std::vector<std::string> firstWords;
            for (const LineInfo &line : lines) {
                firstWords.push_back(line.FirstWord);
                EXPECT_NEAR(line.Height, LineHeight, 1e-9) << c.width;
            }
            EXPECT_EQ(firstWords, c.firstWords) << c.width;
            const double leading = paragraph->GetLineDistribution()->GetLine(0).GetExternalLeading();
            EXPECT_NEAR(height.Min, lines.size() * LineHeight + (lines.size() - 1) * leading, 1e-9)
                << c.width;
        }
    }
}

TEST(LineBreaking, JustificationPlacesLinesAndLeavesTheLastFlushLeft) {
    using J = KVFO_FormattingOptions::LineJustificationType;
    const double width = 60;
    const std::string words = "one two three four five six seven eight nine ten eleven twelve";
    for (J justification : {J::Left, J::Center, J::Right, J::Full}) {
        LayoutRun run;
        const Options options =
            run.MakeOptions([&](Factory &f) { f.SetLineJustification(justification, false); });
        std::unique_ptr<KVFO_Block_Paragraph> paragraph(run.Paragraph(words, options));
        const std::vector<PlacedText> texts = PlaceParagraph(*paragraph, width);
        ASSERT_GE(LinesOf(*paragraph).size(), 2u);
        // Group the words by line: equal bottoms.
        std::vector<std::pair<double, double>> lineExtents; // left of first, right of last
        double bottom = texts.front().Rectangle.y;
        lineExtents.push_back({texts.front().Rectangle.x, 0});
        for (const PlacedText &t : texts) {
            if (std::fabs(t.Rectangle.y - bottom) > 1e-9) {
                bottom = t.Rectangle.y;
                lineExtents.push_back({t.Rectangle.x, 0});
            }
            lineExtents.back().second = t.Rectangle.x + t.Rectangle.width;
        }
        for (size_t i = 0; i < lineExtents.size(); ++i) {
            const double left = lineExtents[i].first, right = lineExtents[i].second;
            const bool last = i + 1 == lineExtents.size();
            switch (justification) {
            case J::Left:
                EXPECT_NEAR(left, 0, 1e-9);
                EXPECT_LT(right, width);
                break;
            case J::Center:
                EXPECT_NEAR(left, width - right, 1e-9);
                EXPECT_GT(left, 0);
                break;
            case J::Right:
                EXPECT_NEAR(right, width, 1e-9);
                break;
            case J::Full:
                EXPECT_NEAR(left, 0, 1e-9);
                if (last) {
                    EXPECT_LT(right, width - 1);
                } else {
                    EXPECT_NEAR(right, width, 1e-9);
                }
                break;
            }
        }
    }
}

TEST(LineBreaking, FullJustificationStretchesOnlyWordSpaces) {
    using J = KVFO_FormattingOptions::LineJustificationType;
    // With spaces that keep their width nothing can stretch: the lines lie as if flush left.
    std::vector<std::vector<double>> positions;
    for (J justification : {J::Left, J::Full}) {
        LayoutRun run;
        const Options options =
            run.MakeOptions([&](Factory &f) { f.SetLineJustification(justification, false); });
        std::unique_ptr<KVFO_Block_Paragraph> paragraph(
            run.Paragraph("one two three four five six seven eight", options));
        for (KVFO_FlowObject *o = paragraph->GetFirstObject(); o; o = o->GetNext())
            o->SetTrailingSpace(KVFO_FlowObject::TrailingSpace_Fixed);
        positions.emplace_back();
        for (const PlacedText &t : PlaceParagraph(*paragraph, 40))
            positions.back().push_back(t.Rectangle.x);
        ASSERT_GE(LinesOf(*paragraph).size(), 2u);
    }
    EXPECT_EQ(positions[0], positions[1]);
}

TEST(LineBreaking, GluedGroupsMoveTogetherAndOverlongWordsStandAlone) {
    LayoutRun run;
    // At 30 mm "alpha beta gamma" fits; "gamma" is glued to "delta", so both start the next line.
    std::unique_ptr<KVFO_Block_Paragraph> glued(run.Paragraph("alpha beta gamma delta epsilon"));
    KVFO_FlowObject *gamma = glued->GetFirstObject()->GetNext()->GetNext();
    const double room = [&] {
        std::unique_ptr<KVFO_Block_Paragraph> probe(run.Paragraph("alpha beta gamma"));
        return probe->ComputeDistributionAreaWidthLimits().Max + 0.5;
    }();
    glued->ComputeDistributionAreaHeightLimits(room);
    std::vector<LineInfo> before = LinesOf(*glued);
    ASSERT_GE(before.size(), 2u);
    EXPECT_EQ(before[1].FirstWord, "delta");
    gamma->SetWordBreakAfter(KVFO_FormattingOptions::WordBreakType::Never);
    glued->PerformFieldFixups(KVFO_TextFixupDictionary());
    glued->ComputeDistributionAreaHeightLimits(room);
    std::vector<LineInfo> after = LinesOf(*glued);
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[1].FirstWord, "gamma");

    // A word wider than the line takes a line of its own and runs past its right edge.
    std::unique_ptr<KVFO_Block_Paragraph> overlong(run.Paragraph("a Supercalifragilistic b"));
    const std::vector<PlacedText> texts = PlaceParagraph(*overlong, 15);
    const std::vector<LineInfo> lines = LinesOf(*overlong);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].FirstWord, "Supercalifragilistic");
    EXPECT_EQ(lines[2].FirstWord, "b");
    for (const PlacedText &t : texts) {
        if (t.Text == "Supercalifragilistic") {
            EXPECT_GT(t.Rectangle.x + t.Rectangle.width, 15);
        }
    }
}

TEST(LineBreaking, ForcedBreaksEndLinesAsLastLines) {
    using L = KVFO_Line::LineInParagraphLocationType;
    struct Case {
        std::string words;
        std::vector<L> locations;
    };
    const Case cases[] = {
        {"one", {KVFO_Line::LineInParagraphLocation_FirstAndLast}},
        {"one | two",
         {KVFO_Line::LineInParagraphLocation_FirstAndLast, KVFO_Line::LineInParagraphLocation_Last}},
        {"one | two | three",
         {KVFO_Line::LineInParagraphLocation_FirstAndLast, KVFO_Line::LineInParagraphLocation_Last,
          KVFO_Line::LineInParagraphLocation_Last}},
    };
    for (const Case &c : cases) {
        LayoutRun run;
        std::unique_ptr<KVFO_Block_Paragraph> paragraph(run.Paragraph(c.words));
        paragraph->ComputeDistributionAreaHeightLimits(150);
        const KVFO_LineDistribution *lines = paragraph->GetLineDistribution();
        ASSERT_EQ(lines->GetNumLines(), int32_t(c.locations.size())) << c.words;
        for (int32_t i = 0; i < lines->GetNumLines(); ++i)
            EXPECT_EQ(lines->GetLine(i).GetLineInParagraphLocation(), c.locations[size_t(i)])
                << c.words << " " << i;
    }
    // A wrapped line followed by a forced break is a last line too, and is not stretched.
    LayoutRun run;
    const Options full = run.MakeOptions([](Factory &f) {
        f.SetLineJustification(KVFO_FormattingOptions::LineJustificationType::Full, false);
    });
    std::unique_ptr<KVFO_Block_Paragraph> paragraph(
        run.Paragraph("one two three four five six | seven", full));
    paragraph->ComputeDistributionAreaHeightLimits(25);
    const KVFO_LineDistribution *lines = paragraph->GetLineDistribution();
    ASSERT_GE(lines->GetNumLines(), 3);
    EXPECT_EQ(lines->GetLine(0).GetLineInParagraphLocation(), KVFO_Line::LineInParagraphLocation_First);
    EXPECT_EQ(lines->GetLine(lines->GetNumLines() - 2).GetLineInParagraphLocation(),
              KVFO_Line::LineInParagraphLocation_Last);
}

TEST(LineBreaking, LineSpacingScalesEveryLineButTheLast) {
    LayoutRun run;
    // Five-millimetre boxes in a face without external leading.
    const Options options = run.MakeOptions([](Factory &f) {
        f.SetLineSpacing(1.5, false);
        f.SetFontTypeface("Courier New", false);
    });
    ASSERT_EQ(options.GetFontMetrics().ExternalLeading, 0);
    KVFO_BoxSizeType box;
    box.MinSize = box.MaxSize = KVFO_Point(5, 5);
    KVFO_Block_Paragraph paragraph(run.Context, options);
    paragraph.AddFlowObject(new KVFO_FlowObject_Error(run.Context, options, box));
    paragraph.GetMark()->SetWordBreakAfter(KVFO_FormattingOptions::WordBreakType::Always);
    paragraph.AddFlowObject(new KVFO_FlowObject_Error(run.Context, options, box));
    const KVFO_Block::SizeLimitsType height = paragraph.ComputeDistributionAreaHeightLimits(100);
    EXPECT_NEAR(height.Min, 12.5, 1e-9);
    EXPECT_NEAR(height.Max, 12.5, 1e-9);
    // The second line starts 7.5 below the top.
    KVFO_ContentArea area(nullptr, KVFO_Rect(0, 0, 100, 12.5), 0);
    paragraph.Distribute(&area);
    std::vector<double> lineTops;
    for (const KVFO_ContentArea *line = area.GetFirstChild(); line; line = line->GetNextSibling())
        lineTops.push_back(line->GetRectangle().y + line->GetRectangle().height);
    ASSERT_EQ(lineTops.size(), 2u);
    std::sort(lineTops.begin(), lineTops.end());
    EXPECT_NEAR(lineTops[1], 12.5, 1e-9);
    EXPECT_NEAR(lineTops[0], 12.5 - 7.5, 1e-9);
}

TEST(LineBreaking, SuperscriptMeetsTheTopOfTheWordBefore) {
    LayoutRun run;
    const Options normal = run.MakeOptions();
    const Options superscript = run.MakeOptions([](Factory &f) {
        f.SetLineVerticalAlignment(KVFO_FormattingOptions::LineVerticalAlignmentType::Superscript, false);
        f.SetFontHeightInPoints(7, false);
    });
    KVFO_Block_Paragraph paragraph(run.Context, normal);
    paragraph.AddFlowObject(run.Word("x", normal));
    paragraph.GetMark()->SetTrailingSpace(KVFO_FlowObject::TrailingSpace_None);
    paragraph.AddFlowObject(run.Word("2", superscript));
    const std::vector<PlacedText> texts = PlaceParagraph(paragraph, 50);
    ASSERT_EQ(texts.size(), 2u);
    const PlacedText &base = texts[0].Text == "x" ? texts[0] : texts[1];
    const PlacedText &sup = texts[0].Text == "x" ? texts[1] : texts[0];
    const KVR_FontMetrics &m = superscript.GetFontMetrics();
    // The superscript's x-height line (baseline plus x-height) lies at the top of the word before.
    const double xHeightLine = sup.Rectangle.y + m.Descent + m.XHeight;
    EXPECT_NEAR(xHeightLine, base.Rectangle.y + base.Rectangle.height, 1e-9);
    EXPECT_NEAR(sup.Rectangle.x, base.Rectangle.x + base.Rectangle.width, 1e-9);
}
