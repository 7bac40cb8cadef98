// The noise-model link's two mouse tools in the running program, on a plot of the airfield grid:
// a drag with the grid tool asks "Run new grid" with the stored spacing, runs Tessam over the
// dragged area rounded to that spacing and appends "Grid Added by Lumara 1", then "... 2", whose
// node values equal Tessam's own grid over the same area; a drag below the minimum extent beeps and
// runs nothing; a click with the point tool runs Tessam at the point and shows the new feature's
// report, which on a 1024 x 768 screen scrolls sideways to its last column.

// The plotter's fixtures come first: their helpers are resolved before the program's helpers exist.
#include "LumaraSondrelCaseTestSupport.h"

#include "../../tools/tests/ToolsProgramTestSupport.h"

#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "Lumara_Extension_Sondrel.h"
#include "SRBGF_SectionTreeDataHandle.h"
#include "SRBGF_SectionUtil.h"
#include "SRBGF_Section_Features.h"
#include <w32_sound.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

using namespace lumara_sondrel_test;
using lumara_program_test::RunPlotProgram;
using lumara_program_test::Step;
using tools_test::OpenPlot;
using tools_test::PlotGlyph;
using tools_test::ScreenPoint;
using tools_test::Screenshot;

// The plot's grid as the program holds it (the analyses change it in memory).
SRBGF_SectionTreeHandle PlotGridHandle(const AirfieldCase &c) {
    return SRBGF_GetSectionTreeHandle(c.CaseFile("base.grd"), 3);
}

// A screen point in the plot grid's own coordinates.
KV_Point<double> Geographic(const AirfieldCase &c, KVF_Point screen) {
    LumaraGISPictureGlyph *glyph = PlotGlyph();
    return glyph->CanvasToGeographic(glyph->ClientToCanvas(glyph->ScreenToClient(screen)),
                                     c.Plot.GetSectionTreeCoordinateSystem());
}

std::vector<const SRBGF_Section_GRID *> Grids(const SRBGF_SectionTree &tree) {
    std::vector<const SRBGF_Section_GRID *> grids;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (auto *g = dynamic_cast<const SRBGF_Section_GRID *>(it.Value()))
            grids.push_back(g);
    return grids;
}

// What one grid-tool drag showed and left.
struct Drag {
    KVF_Point From, To;
    // The dragged rectangle's four corners in the plot grid's coordinates: the grid's axes may be
    // turned against the screen's (the map's projection), so two corners do not bound it.
    std::vector<KV_Point<double>> GeoCorners;
    std::string DialogTitle = "<none>";
    int32_t ShownSpacing = 0;
};

// A press at the drag's start, a move and the release: the tool's drag runs between them.
std::vector<std::function<void()>> DragSteps(Drag &d, AirfieldCase *&c, double fx0, double fy0, double fx1,
                                             double fy1) {
    return {
        Step([&d, &c, fx0, fy0, fx1, fy1] {
            KVPICxKVF_PictureGlyph::SetMouseTool(Lumara_Sondrel_GetGridMouseTool());
            d.From = ScreenPoint(PlotGlyph(), fx0, fy0);
            d.To = ScreenPoint(PlotGlyph(), fx1, fy1);
            d.GeoCorners = {Geographic(*c, d.From), Geographic(*c, d.To),
                            Geographic(*c, KVF_Point(d.From.x, d.To.y)),
                            Geographic(*c, KVF_Point(d.To.x, d.From.y))};
            W32SI_MovePointer(d.From.x, d.From.y);
            W32SI_PressButton(VK_LBUTTON, TRUE);
        }),
        Step([&d] { W32SI_MovePointer((d.From.x + d.To.x) / 2, (d.From.y + d.To.y) / 2); }),
        Step([&d] { W32SI_MovePointer(d.To.x, d.To.y); }),
        Step([] { W32SI_PressButton(VK_LBUTTON, FALSE); }),
    };
}

// The spacing dialog: its title and shown spacing noted, the spacing typed when one is given.
std::function<void()> AnswerSpacing(Drag &d, const std::string &shot, const std::string &spacing) {
    return Step([&d, shot, spacing] {
        d.DialogTitle = MapTest::Title();
        if (auto *input = MapTest::Find<KVF_IntegerInputGlyph>())
            d.ShownSpacing = input->GetValue();
        if (!spacing.empty())
            MapTest::Retype(MapTest::Find<KVF_IntegerInputGlyph>(), spacing);
        Screenshot(shot, FrontDialog()->GetContainingWindow()->GetWindowHandle());
        W32SI_TypeKey(VK_RETURN);
    });
}

// The new grid covers the dragged area rounded to the spacing: each corner within half a spacing of
// the dragged area's bounding box in the grid's coordinates (both extents are well above two
// spacings), on the spacing's multiples.
void ExpectCleanedArea(const SRBGF_Section_GRID &grid, const Drag &d, double spacing) {
    EXPECT_EQ(grid.DI, spacing);
    EXPECT_EQ(grid.DJ, spacing);
    ASSERT_EQ(d.GeoCorners.size(), 4u);
    double x0 = d.GeoCorners[0].x, x1 = x0, y0 = d.GeoCorners[0].y, y1 = y0;
    for (const KV_Point<double> &corner : d.GeoCorners) {
        x0 = std::min(x0, corner.x);
        x1 = std::max(x1, corner.x);
        y0 = std::min(y0, corner.y);
        y1 = std::max(y1, corner.y);
    }
    EXPECT_EQ(std::fmod(grid.Origin.x, spacing), 0.0) << grid.Origin.x;
    EXPECT_EQ(std::fmod(grid.Origin.y, spacing), 0.0) << grid.Origin.y;
    EXPECT_NEAR(grid.Origin.x, x0, spacing / 2);
    EXPECT_NEAR(grid.Origin.y, y0, spacing / 2);
    EXPECT_NEAR(grid.Origin.x + (grid.NI - 1) * spacing, x1, spacing);
    EXPECT_NEAR(grid.Origin.y + (grid.NJ - 1) * spacing, y1, spacing);
}

TEST(Lumara_Extension_SondrelTools, GridToolRunsNewGridsAndASmallDragBeeps) {
    RUN_IN_A_FRESH_PROCESS();
    std::optional<AirfieldCase> airfield;
    AirfieldCase *c = nullptr;
    Drag first, second, small;
    std::vector<std::string> namesAfterSecond;
    size_t gridsAfterSmall = 0;
    DWORD beepsBefore = 0, beepsAfter = 0;
    std::string titleAfterSmall;
    SRBGF_SectionTree afterTwo;
    std::vector<SRBGF_SectionTree> direct;
    int32_t storedSpacing = 0;

    std::vector<std::function<void()>> steps = {
        Step([&] {
            airfield.emplace(false);
            c = &*airfield;
            c->Plot.WriteToLumara4PlotFormatFile(c->CaseFile("base.lmr"));
        }),
        [&] { OpenPlot(c->CaseFile("base.lmr"))(); },
        Step([] {}),
    };
    auto append = [&steps](std::vector<std::function<void()>> more) {
        steps.insert(steps.end(), more.begin(), more.end());
    };
    // The first drag over the upper right of the plot at the spacing shown, 500 the first time.
    append(DragSteps(first, c, 0.55, 0.2, 0.85, 0.45));
    append({AnswerSpacing(first, "sondrel-grid-tool-spacing.png", ""),
            Step([] { Screenshot("sondrel-grid-tool-new-grid.png", MainWindowHandle()); })});
    // The second at a spacing of 1000 typed into the dialog, which shows the stored 500.
    append(DragSteps(second, c, 0.2, 0.55, 0.5, 0.8));
    append({AnswerSpacing(second, "sondrel-grid-tool-spacing-again.png", "1000"), Step([&] {
                storedSpacing = Lumara_Sondrel_GridSpacingInFeet();
                const SRBGF_SectionTreeHandle handle = PlotGridHandle(*c);
                afterTwo = handle.AccessData_ReadOnly();
                for (const SRBGF_Section_GRID *g : Grids(afterTwo)) {
                    namesAfterSecond.push_back(::Str(g->Name));
                    // Tessam's own grid over each new grid's area at its spacing, run while the
                    // program still runs (the framework's timers need its window).
                    if (g != Grids(afterTwo).front())
                        direct.push_back(
                            c->DirectGrid(KV_Rectangle<double>(g->Origin.x, g->Origin.y, (g->NI - 1) * g->DI,
                                                               (g->NJ - 1) * g->DJ),
                                          g->DI));
                }
                beepsBefore = W32SI_CountMessageBeepRequests();
            })});
    // A drag of two pixels beeps and asks nothing.
    append(DragSteps(small, c, 0.5, 0.5, 0.5, 0.5));
    steps.back() = Step([&] {
        small.To = KVF_Point(small.From.x + 2, small.From.y + 2);
        W32SI_MovePointer(small.To.x, small.To.y);
        W32SI_PressButton(VK_LBUTTON, FALSE);
    });
    append({Step([&] {
        beepsAfter = W32SI_CountMessageBeepRequests();
        titleAfterSmall = MapTest::Title();
        gridsAfterSmall = Grids(PlotGridHandle(*c).AccessData_ReadOnly()).size();
        KVPICxKVF_PictureGlyph::SetMouseTool(nullptr);
    })});
    RunPlotProgram(steps);
    ASSERT_TRUE(c);

    EXPECT_EQ(first.DialogTitle, "Run new grid");
    EXPECT_EQ(first.ShownSpacing, 500);
    EXPECT_EQ(second.DialogTitle, "Run new grid");
    EXPECT_EQ(second.ShownSpacing, 500);
    EXPECT_EQ(storedSpacing, 1000);
    ASSERT_EQ(namesAfterSecond.size(), 3u) << testing::PrintToString(namesAfterSecond);
    EXPECT_EQ(namesAfterSecond[1], "Grid Added by Lumara 1");
    EXPECT_EQ(namesAfterSecond[2], "Grid Added by Lumara 2");
    const std::vector<const SRBGF_Section_GRID *> grids = Grids(afterTwo);
    ExpectCleanedArea(*grids[1], first, 500);
    ExpectCleanedArea(*grids[2], second, 1000);
    // Each new grid equals Tessam's own grid over its area at its spacing.
    ASSERT_EQ(direct.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        const SRBGF_Section_GRID *added = grids[k + 1], *own = AirfieldCase::FirstGrid(direct[k]);
        ASSERT_NE(own, nullptr);
        ASSERT_EQ(added->NI, own->NI);
        ASSERT_EQ(added->NJ, own->NJ);
        EXPECT_EQ(added->Origin, own->Origin);
        for (int32_t i = 0; i < added->NI; ++i)
            for (int32_t j = 0; j < added->NJ; ++j)
                ASSERT_EQ(added->Values(i, j), own->Values(i, j))
                    << ::Str(added->Name) << " " << i << "," << j;
    }
    EXPECT_EQ(beepsAfter, beepsBefore + 1);
    EXPECT_EQ(titleAfterSmall, "<none>");
    EXPECT_EQ(gridsAfterSmall, 3u);
}

// What one click of the point tool, at 60 % across and 40 % down the plot, showed: report reads
// the report dialog before Escape closes it.
struct PointToolRun {
    std::optional<AirfieldCase> Airfield;
    KVF_Point At;
    KV_Point<double> Geo;
    std::string Title = "<none>";
};

std::vector<std::function<void()>>
PointToolSteps(PointToolRun &run, std::function<void(KVF_SimpleTextReportDialogBox &)> report) {
    return {
        Step([&run] {
            run.Airfield.emplace(false);
            run.Airfield->Plot.WriteToLumara4PlotFormatFile(run.Airfield->CaseFile("base.lmr"));
        }),
        [&run] { OpenPlot(run.Airfield->CaseFile("base.lmr"))(); },
        Step([] {}),
        Step([&run] {
            KVPICxKVF_PictureGlyph::SetMouseTool(Lumara_Sondrel_GetPointOfInterestMouseTool());
            run.At = ScreenPoint(PlotGlyph(), 0.6, 0.4);
            run.Geo = Geographic(*run.Airfield, run.At);
            W32SI_Click(run.At.x, run.At.y, VK_LBUTTON);
        }),
        Step([&run, report] {
            run.Title = MapTest::Title();
            if (auto *r = dynamic_cast<KVF_SimpleTextReportDialogBox *>(FrontDialog()))
                report(*r);
        }),
    };
}

TEST(Lumara_Extension_SondrelTools, PointToolShowsTheReportOfTheNewPoint) {
    RUN_IN_A_FRESH_PROCESS();
    PointToolRun run;
    std::string report;
    bool fixedPitch = false;
    // The point features carrying a report: the new one only.
    std::vector<std::string> categories;
    std::string featureReport;
    std::vector<std::function<void()>> steps = PointToolSteps(run, [&](KVF_SimpleTextReportDialogBox &r) {
        report = ::Str(r.GetTextEdit()->GetText());
        // The model's fixed-column table keeps its columns only in a fixed-pitch font.
        fixedPitch = r.GetTextEdit()->GetFont() == KVF_GetFontMetric(KVF_FontMetric_FixedPitch);
        Screenshot("sondrel-point-tool-report.png", r.GetContainingWindow()->GetWindowHandle());
        W32SI_TypeKey(VK_ESCAPE);
    });
    steps.push_back(Step([&] {
        const SRBGF_SectionTree &tree = PlotGridHandle(*run.Airfield).AccessData_ReadOnly();
        for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
            if (auto *p = dynamic_cast<const SRBGF_Section_PNTS *>(it.Value());
                p && ::Str(p->Category) == "Point of Interest" &&
                !SRBGF_SectionUtil_GetStringAttribute(*p, "Report", "").IsEmpty()) {
                categories.push_back(::Str(p->Category));
                featureReport = ::Str(SRBGF_SectionUtil_GetStringAttribute(*p, "Report", ""));
                EXPECT_NEAR(p->Location.x, run.Geo.x, 1e-6);
                EXPECT_NEAR(p->Location.y, run.Geo.y, 1e-6);
            }
        KVPICxKVF_PictureGlyph::SetMouseTool(nullptr);
    }));
    RunPlotProgram(steps);
    ASSERT_TRUE(run.Airfield);
    EXPECT_EQ(run.Title, "Report on New Point of Interest");
    EXPECT_TRUE(fixedPitch);
    EXPECT_EQ(report.rfind("Point Geographic Feature\n\nCategory = Point of Interest\nLocation = ", 0), 0u)
        << report;
    EXPECT_EQ(categories, std::vector<std::string>{"Point of Interest"});
    // The model's report, stored with the feature, is shown in the dialog's attribute list.
    const std::string heading = run.Airfield->Metric + " At This Point";
    EXPECT_NE(featureReport.find(heading), std::string::npos) << featureReport;
    EXPECT_NE(report.find("\nReport = \n"), std::string::npos) << report;
    EXPECT_NE(report.find(heading), std::string::npos) << report;
}

// On a 1024 x 768 screen the report's ranked-event tables are wider than the dialog can be: the
// dialog stays on the screen with a horizontal bar under the text, and a press on the bar's track
// right of the slider brings the tables' last column, the cumulative level, into view.
TEST(Lumara_Extension_SondrelTools, PointToolReportShowsEveryColumnOnA1024By768Screen) {
    RUN_IN_A_FRESH_PROCESS();
    ASSERT_TRUE(W32SI_SetScreenDevice(1024, 768, 32, 96));
    struct Restore {
        ~Restore() { W32SI_SetScreenDevice(1920, 1080, 32, 96); }
    } restore;
    PointToolRun run;
    RECT window{};
    int32_t widest = 0, textWidth = 0, scrolled = -1;
    KVF_Rectangle bar(0, 0, 0, 0);
    KVF_SimpleTextReportDialogBox *dialog = nullptr;
    KVF_StoredAttributeTextEditGlyph *edit = nullptr;
    std::vector<std::function<void()>> steps = PointToolSteps(run, [&](KVF_SimpleTextReportDialogBox &r) {
        dialog = &r;
        edit = r.GetTextEdit();
        GetWindowRect(r.GetContainingWindow()->GetWindowHandle(), &window);
        widest = edit->Util_GetWidestLineWidth();
        KVF_Rectangle border, view, textArea, horizontalBar, verticalBar, corner;
        edit->Util_ComputeLayoutRectangles(border, view, textArea, horizontalBar, verticalBar, corner);
        textWidth = textArea.width;
        if (KVF_HorizontalScrollBarGlyph *b = edit->GetHorizontalScrollBar();
            b && b->GetBoundingBox().height > 0)
            bar = b->GlyphToScreen(b->GetBorderRect());
        // The track just left of the forward arrow, whose width is the bar's height.
        if (bar.height > 0)
            W32SI_Click(bar.x + bar.width - 2 * bar.height, bar.y + bar.height / 2, VK_LBUTTON);
    });
    steps.push_back(Step([&] {
        if (edit) {
            scrolled = edit->GetScrollX();
            Screenshot("sondrel-point-tool-report-1024x768.png",
                       dialog->GetContainingWindow()->GetWindowHandle());
        }
        W32SI_TypeKey(VK_ESCAPE);
    }));
    steps.push_back(Step([] { KVPICxKVF_PictureGlyph::SetMouseTool(nullptr); }));
    RunPlotProgram(steps);
    EXPECT_EQ(run.Title, "Report on New Point of Interest");
    EXPECT_GE(window.left, 0);
    EXPECT_GE(window.top, 0);
    EXPECT_LE(window.right, 1024);
    EXPECT_LE(window.bottom, 768);
    ASSERT_GT(widest, textWidth);
    ASSERT_GT(bar.height, 0);
    EXPECT_LE(bar.x + bar.width, window.right);
    EXPECT_GE(scrolled + textWidth, widest);
}

} // namespace
