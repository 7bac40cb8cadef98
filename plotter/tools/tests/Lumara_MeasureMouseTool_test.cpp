// The measure tool: the heading rounded to hundredths with halves going down, the crosses and the
// joining line of its feedback, and, in the running program, a measurement dragged over the plot
// with its live read-out and, with Shift, its report dialog.

#include "ToolsProgramTestSupport.h"

#include "KVF_LabelGlyph.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "Lumara_MeasureMouseTool.h"
#include "Lumara_PhysicalUnits.h"
#include "Lumara_Toolbar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
using namespace tools_test;
using Line = Lumara_MeasureMouseTool_FeedbackLine;
using P = KV_Point<int32_t>;

TEST(MeasureTool, HeadingsAreRoundedToHundredthsWithHalvesGoingDown) {
    struct Case {
        double Heading, Shown;
    };
    for (const Case &c : {Case{0.125, 0.12}, Case{0.375, 0.37}, Case{359.875, 359.87}, Case{10.126, 10.13},
                          Case{10.124, 10.12}, Case{90, 90}, Case{-0.125, -0.13}})
        EXPECT_DOUBLE_EQ(Lumara_MeasureMouseTool_RoundHeading(c.Heading), c.Shown) << c.Heading;
}

// A cross of four strokes 1 to 9 pixels from each end.
std::vector<Line> Crosses(P a, P b) {
    std::vector<Line> lines;
    for (P p : {a, b})
        for (P d : {P(-1, 0), P(1, 0), P(0, -1), P(0, 1)})
            lines.push_back({P(p.x + d.x, p.y + d.y), P(p.x + 9 * d.x, p.y + 9 * d.y)});
    return lines;
}

TEST(MeasureTool, FeedbackJoinsTheEndsOnlyWhenTheyLieMoreThan24PixelsApart) {
    struct Case {
        const char *Name;
        P Begin, End;
        std::vector<Line> Joining;
    };
    const Case cases[] = {
        {"same point", P(100, 100), P(100, 100), {}},
        {"exactly 24 apart", P(100, 100), P(100, 124), {}},
        {"25 apart: a pixel of line", P(100, 100), P(100, 125), {{P(100, 112), P(100, 113)}}},
        {"50 apart on a slant", P(0, 0), P(30, 40), {{P(7, 10), P(23, 30)}}},
        {"backwards", P(0, 0), P(-30, -40), {{P(-7, -10), P(-23, -30)}}},
    };
    for (const Case &c : cases) {
        std::vector<Line> expected = Crosses(c.Begin, c.End);
        expected.insert(expected.end(), c.Joining.begin(), c.Joining.end());
        EXPECT_EQ(Lumara_MeasureMouseTool_GetFeedbackLines(c.Begin, c.End), expected) << c.Name;
    }
}

std::vector<std::string> Labels() {
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i)
        texts.push_back(Lumara_MeasureMouseTool_GetRealtimeLabel(i)
                            ? Str(Lumara_MeasureMouseTool_GetRealtimeLabel(i)->GetLabelText())
                            : "<none>");
    return texts;
}

// Two measurements from the plot's centre, 100 pixels to the right: a drag without Shift fills
// only the read-out; a click, a move and a click with Shift shows the report with the last
// positions. The toolbar shows its measuring face exactly while the drag runs.
TEST(MeasureTool, AMeasurementFillsTheReadOutAndWithShiftItsReport) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KV_FileName plot = WriteConePlot(folder);
    KVF_Point a, b;
    std::vector<std::string> duringDrag, report;
    std::string reportTitle;
    const KVF_RowGlyph *standardFace = nullptr, *faceDuring = nullptr, *faceAfter = nullptr;
    const KVF_RowGlyph *faceAfterShift = nullptr;
    bool dialogAfterPlainDrag = true;
    RunPlotProgram({
        OpenPlot(plot),
        Step([&] {
            standardFace = Lumara_GetMainToolbar()->GetCurrentFace();
            KVPICxKVF_PictureGlyph::SetMouseTool(Lumara_MeasureMouseTool::GetTheMeasureTool());
            a = ScreenPoint(PlotGlyph(), 0.5, 0.5);
            b = KVF_Point(a.x + 100, a.y);
            W32SI_MovePointer(a.x, a.y);
            W32SI_PressButton(VK_LBUTTON, TRUE);
        }),
        Step([&] { W32SI_MovePointer(b.x, b.y); }),
        Step([&] {
            duringDrag = Labels();
            faceDuring = Lumara_GetMainToolbar()->GetCurrentFace();
            Screenshot("measure-tool.png", MainWindowHandle());
            W32SI_PressButton(VK_LBUTTON, FALSE);
        }),
        Step([&] {
            faceAfter = Lumara_GetMainToolbar()->GetCurrentFace();
            dialogAfterPlainDrag = FrontDialog() != nullptr;
            // A click without movement, a move, and the second click ends the measurement.
            W32SI_MovePointer(a.x, a.y);
            W32SI_SetKeyDown(VK_SHIFT, TRUE);
            W32SI_Click(a.x, a.y, VK_LBUTTON);
            W32SI_SetKeyDown(VK_SHIFT, FALSE);
        }),
        Step([&] { W32SI_MovePointer(b.x, b.y + 50); }),
        Step([&] { W32SI_Click(b.x, b.y + 50, VK_LBUTTON); }),
        Step([&] {
            if (KVF_DialogBox *d = FrontDialog()) {
                reportTitle = Str(d->GetTitle());
                if (auto *r = dynamic_cast<KVF_SimpleTextReportDialogBox *>(d)) {
                    const std::string text = Str(r->GetTextEdit()->GetText());
                    for (size_t start = 0; start <= text.size();) {
                        const size_t end = std::min(text.find('\n', start), text.size());
                        report.push_back(text.substr(start, end - start));
                        start = end + 1;
                    }
                }
                Screenshot("measure-tool-report.png", d->GetContainingWindow()->GetWindowHandle());
            }
            W32SI_TypeKey(VK_ESCAPE);
        }),
        Step([&] { faceAfterShift = Lumara_GetMainToolbar()->GetCurrentFace(); }),
    });
    ASSERT_EQ(duringDrag.size(), 4u);
    EXPECT_EQ(duringDrag[0].rfind("Location, P1: UTM easting: ", 0), 0u) << duringDrag[0];
    EXPECT_EQ(duringDrag[1].rfind("Location, P2: UTM easting: ", 0), 0u) << duringDrag[1];
    EXPECT_EQ(duringDrag[2].rfind("Distance, P1 to P2: ", 0), 0u) << duringDrag[2];
    EXPECT_EQ(duringDrag[3], "Heading, P2 from P1: 90 degrees");
    // The distance in the default unit of "Distance", written with its name.
    const std::string unit = " " + Str(Lumara_PhysicalUnit_DistanceToolDistance.GetDefaultUnitsName());
    EXPECT_EQ(duringDrag[2].substr(duringDrag[2].size() - unit.size()), unit) << duringDrag[2];
    EXPECT_NE(faceDuring, standardFace) << "the read-out replaces the buttons";
    EXPECT_EQ(faceAfter, standardFace);
    EXPECT_FALSE(dialogAfterPlainDrag);
    EXPECT_EQ(reportTitle, "Measurement Tool Report");
    ASSERT_GE(report.size(), 4u) << testing::PrintToString(report);
    EXPECT_EQ(report[0].rfind("Location, P1: ", 0), 0u);
    EXPECT_EQ(report[3].rfind("Heading, P2 from P1: ", 0), 0u);
    // 100 pixels right and 50 down: a heading between east and south.
    const double heading =
        std::strtod(report[3].c_str() + std::string("Heading, P2 from P1: ").size(), nullptr);
    EXPECT_NEAR(heading, 90 + std::atan2(50, 100) * 180 / M_PI, 0.5) << report[3];
    EXPECT_EQ(faceAfterShift, standardFace);
}

} // namespace
