// The measurement tool: its heading texts (hundredths, a half going down, magnetic before true),
// the crosses and the joining line of its feedback, and in the running main window a measurement
// dragged over the map with its readout in place of the buttons and, with Shift, its report, also
// after Escape.
#include "MainWindowTestSupport.h"

#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_MeasureMouseTool.h"

#include "KVF_LabelGlyph.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVPICxKVF_PictureGlyph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace mainwindow_test;
using Line = Dravik_MeasureMouseTool_FeedbackLine;
using P = KV_Point<int32_t>;

// Tests measuring from its plain functions up to the running window. Heading texts and feedback
// lines are checked against tables of exact results. The window test drives three measurements
// with simulated input, and helpers read the readout and the report dialog back as strings. Its
// steps only store what they see in local variables, and the checks follow once the window has
// finished. The order of the steps matters, as each relies on the pointer, button and dialog state
// left by the one before.
TEST(MeasureTool, HeadingsAreShownMagneticThenTrueInHundredthsWithHalvesGoingDown) {
    struct Case {
        double Magnetic, True;
        const char *Shown;
    };
    // Trailing zeros are dropped: 90 has no decimals and 45.5 has one. 80.125 and 90.375 are exact
    // in binary, so they are true halves and go down, while 10.126 goes up to 10.13. 359.995 stays
    // below 360.
    const Case cases[] = {
        {80.125, 90.375, "Heading, P2 from P1: 80.12\xB0 mag,  90.37\xB0 true"},
        {10.126, 0.124, "Heading, P2 from P1: 10.13\xB0 mag,  0.12\xB0 true"},
        {359.995, 90, "Heading, P2 from P1: 359.99\xB0 mag,  90\xB0 true"},
        {0.005, 45.5, "Heading, P2 from P1: 0\xB0 mag,  45.5\xB0 true"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Str(Dravik_MeasureMouseTool_FormatHeadings(c.Magnetic, c.True)), c.Shown) << c.Magnetic;
}

// Each point gets four arms, left, right, up and down, from 1 to 9 pixels away, with the centre
// left free. For (50, 50) the first runs from (49, 50) to (41, 50). The order counts, since the
// lists are compared element by element.
std::vector<Line> Crosses(P a, P b) {
    std::vector<Line> lines;
    for (P p : {a, b})
        for (P d : {P(-1, 0), P(1, 0), P(0, -1), P(0, 1)})
            lines.push_back({P(p.x + d.x, p.y + d.y), P(p.x + 9 * d.x, p.y + 9 * d.y)});
    return lines;
}

TEST(MeasureTool, FeedbackJoinsTheCrossesOnlyWhenTheyLieMoreThan24PixelsApart) {
    struct Case {
        const char *Name;
        P Begin, End;
        std::vector<Line> Joining;
    };
    // The joining line stops 12 pixels short of each point. From (0, 0) to (30, 40) the length is
    // 50, so 12 pixels are (7.2, 9.6), rounded to (7, 10); the far end (22.8, 30.4) becomes (23,
    // 30). At 24 apart both ends would meet.
    const Case cases[] = {
        {"same point", P(50, 50), P(50, 50), {}},
        {"24 apart", P(50, 50), P(74, 50), {}},
        {"25 apart", P(50, 50), P(75, 50), {{P(62, 50), P(63, 50)}}},
        {"slanted", P(0, 0), P(30, 40), {{P(7, 10), P(23, 30)}}},
        {"backwards", P(0, 0), P(-30, -40), {{P(-7, -10), P(-23, -30)}}},
    };
    for (const Case &c : cases) {
        std::vector<Line> expected = Crosses(c.Begin, c.End);
        // The joining line comes after both crosses; an empty list leaves exactly the eight arms.
        expected.insert(expected.end(), c.Joining.begin(), c.Joining.end());
        EXPECT_EQ(Dravik_MeasureMouseTool_GetFeedbackLines(c.Begin, c.End), expected) << c.Name;
    }
}

std::vector<std::string> RealtimeTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i)
        texts.push_back(Str(Dravik_MeasureMouseTool_GetRealtimeLabel(i)->GetLabelText()));
    return texts;
}

std::vector<std::string> ReportLines() {
    std::vector<std::string> lines;
    // With no front dialog, or one of another kind, the cast gives null and the empty list fails
    // the size checks below.
    if (auto *r = dynamic_cast<KVF_SimpleTextReportDialogBox *>(FrontDialog())) {
        const std::string text = Str(r->GetTextEdit()->GetText());
        // The piece after the last line break counts as a line too, so a text ending in a break
        // would give an extra empty one. When no break is left, min cuts npos to the end of the
        // text.
        for (size_t start = 0; start <= text.size();) {
            const size_t end = std::min(text.find('\n', start), text.size());
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }
    return lines;
}

// The two headings of a heading line.
std::pair<double, double> Headings(const std::string &line) {
    // Skips the prefix by length without comparing it, so the line must have the form the first
    // test shows.
    const char *p = line.c_str() + std::string("Heading, P2 from P1: ").size();
    char *end = nullptr;
    // strtod leaves end at the degree sign; skipping the separator from there reaches the true
    // heading.
    const double magnetic = std::strtod(p, &end);
    const double trueHeading = std::strtod(end + std::string("\xB0 mag,  ").size(), nullptr);
    return {magnetic, trueHeading};
}

// A drag from the reference point 150 pixels east with a declination of 10 degrees east: the
// readout shows both points, the distance in kilometres and the headings; the buttons come back at the
// release. Then, with Shift, a click, a move north and Escape: the report still follows.
TEST(MeasureTool, AMeasurementFillsTheReadoutAndWithShiftItsReportEvenAfterEscape) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<std::string> during, report, reportAfterEscape;
    std::string reportTitle;
    const KVF_RowGlyph *standardFace = nullptr, *faceDuring = nullptr, *faceAfter = nullptr;
    bool dialogAfterPlainDrag = true;
    double expectedDistance = 0;
    POINT a{}, b{};
    RunMainWindow({
        Do([&] {
            Dravik_Case &c = *Dravik_GetCurrentCase();
            Dravik_GetSite(c)->SetMagneticDeclination(10);
            Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(c);
            // The units are changed in a local object and reach the case only through
            // SetUnits_LongDistance.
            KVPU_PhysicalUnitsCategory longDistance(metrics->GetUnits_LongDistance(),
                                                    KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
            longDistance.SetDefaultUnits(KV_String("km"));
            metrics->SetUnits_LongDistance(longDistance);
            standardFace = Dravik_GetMainToolbar()->GetCurrentFace();
            KVPICxKVF_PictureGlyph::SetMouseTool(Dravik_MeasureMouseTool::GetTheMeasureTool());
            a = ScreenOfPlane(KV_Point<double>(0, 0));
            b = POINT{a.x + 150, a.y};
            W32SI_MovePointer(a.x, a.y);
            // The button stays down until the end of the step that reads the readout.
            W32SI_PressButton(VK_LBUTTON, TRUE);
        }),
        Do([&] { W32SI_MovePointer(b.x, b.y); }),
        Do([&] {
            during = RealtimeTexts();
            faceDuring = Dravik_GetMainToolbar()->GetCurrentFace();
            Dravik_GISPictureGlyph *map = Dravik_GetGISPictureGlyph();
            const KVGIS_CoordinateSystem plane = Dravik_GetPlaneCoordinateSystem(*Dravik_GetCurrentCase());
            // The expected distance comes from the same whole pixels the mouse used, so rounding
            // to pixels and the zoom do not disturb the comparison.
            const KV_Point<double> pa =
                map->ClientToGeographic(map->ScreenToClient(KVF_Point(a.x, a.y)), plane);
            const KV_Point<double> pb =
                map->ClientToGeographic(map->ScreenToClient(KVF_Point(b.x, b.y)), plane);
            expectedDistance = std::hypot(pb.x - pa.x, pb.y - pa.y);
            Screenshot("dravik-measure-tool.png");
            W32SI_PressButton(VK_LBUTTON, FALSE);
        }),
        Do([&] {
            faceAfter = Dravik_GetMainToolbar()->GetCurrentFace();
            dialogAfterPlainDrag = FrontDialog() != nullptr;
            W32SI_MovePointer(a.x, a.y);
            W32SI_SetKeyDown(VK_SHIFT, TRUE);
            W32SI_Click(a.x, a.y, VK_LBUTTON);
            // Shift is held for the first click only; the report must follow although the second
            // click comes without it.
            W32SI_SetKeyDown(VK_SHIFT, FALSE);
        }),
        Do([&] { W32SI_MovePointer(a.x, a.y - 100); }),
        Do([&] { W32SI_Click(a.x, a.y - 100, VK_LBUTTON); }),
        Do([&] {
            if (KVF_DialogBox *d = FrontDialog())
                reportTitle = Str(d->GetTitle());
            report = ReportLines();
            Screenshot("dravik-measure-tool-report.png");
            // Closes the report before the next measurement starts.
            W32SI_TypeKey(VK_ESCAPE);
        }),
        // With Shift: a click, a move, then Escape instead of the second click.
        Do([&] {
            W32SI_SetKeyDown(VK_SHIFT, TRUE);
            W32SI_Click(a.x, a.y, VK_LBUTTON);
            W32SI_SetKeyDown(VK_SHIFT, FALSE);
        }),
        Do([&] { W32SI_MovePointer(a.x + 40, a.y + 40); }),
        Do([&] { W32SI_TypeKey(VK_ESCAPE); }),
        Do([&] {
            reportAfterEscape = ReportLines();
            W32SI_TypeKey(VK_ESCAPE);
        }),
    });
    ASSERT_EQ(during.size(), 4u);
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(during[0].rfind("Location, P1: ", 0), 0u) << during[0];
    EXPECT_EQ(during[1].rfind("Location, P2: ", 0), 0u) << during[1];
    // The distance in the case's long-distance units, followed by a blank and their name.
    const std::string distance = "Distance, P1 to P2: ";
    // An ASSERT, because the next line cuts off the last three characters and needs a text that
    // long.
    ASSERT_EQ(during[2].rfind(distance, 0), 0u) << during[2];
    EXPECT_EQ(during[2].substr(during[2].size() - 3), " km") << during[2];
    EXPECT_NEAR(std::strtod(during[2].c_str() + distance.size(), nullptr), expectedDistance / 1000, 0.01);
    // East on the map: true about 90, magnetic 10 less.
    const auto [magnetic, trueHeading] = Headings(during[3]);
    EXPECT_NEAR(trueHeading, 90, 1) << during[3];
    // Both headings are rounded to hundredths, so their difference may be off by 0.01; the rest
    // allows for floating-point error.
    EXPECT_NEAR(magnetic, trueHeading - 10, 0.011) << during[3];
    EXPECT_NE(during[3].find("\xB0 true"), std::string::npos);
    EXPECT_NE(faceDuring, standardFace) << "the readout replaces the buttons";
    EXPECT_EQ(faceAfter, standardFace);
    EXPECT_FALSE(dialogAfterPlainDrag);
    EXPECT_EQ(reportTitle, "Measurement Tool Report");
    ASSERT_EQ(report.size(), 4u) << testing::PrintToString(report);
    EXPECT_EQ(report[0].rfind("Location, P1: ", 0), 0u);
    EXPECT_EQ(report[2].rfind(distance, 0), 0u);
    // Straight up the screen: true north, magnetic 350.
    const auto [reportMagnetic, reportTrue] = Headings(report[3]);
    // North lies where 360 wraps to 0, so a slight deviation may show as 359.9 or as 0.1.
    EXPECT_TRUE(reportTrue < 1 || reportTrue > 359) << report[3];
    EXPECT_NEAR(reportMagnetic, 350, 1) << report[3];
    ASSERT_EQ(reportAfterEscape.size(), 4u) << "the report follows a cancelled measurement";
    EXPECT_EQ(reportAfterEscape[3].rfind("Heading, P2 from P1: ", 0), 0u);
}

} // namespace
