// The elevation and ground impedance pages through the editor's panes on the headless display: the
// page shows and saves the chunk's grid options, the build button only queues the build (run at
// the next idle pass, owned by the page, so a page left before then builds nothing), the build
// saves "grid on map" first, a failed build is reported once and the page stays, and while the
// source table has the page's focus the map shows the selected source instead of the chunk, the map
// redrawn once as the focus enters or leaves the table.
#include "DravikPageTestSupport.h"
#include "MapTestSupport.h"
#include "TerrainTestSupport.h"

#include "DravikTemporaryFolder.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceGrid.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_TerrainView.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_View_Elevation.h"
#include "Dravik_View_Impedance.h"

#include "KVF_RadioButtonGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace pagetest;

namespace {

// A path of the system as the programs name it.
KV_FileName Name(const std::filesystem::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

constexpr Dravik_TerrainFamily Elevation = Dravik_TerrainFamily::Elevation;
constexpr Dravik_TerrainFamily Impedance = Dravik_TerrainFamily::Impedance;

// Made before any test forks its editor child, and removed when the test program ends.
const DravikTemporaryFolder GridFolder("terrainpage-");

// The grid files of the child's case go to a folder of their own.
void GridFilesInTemporaryFolder() {
    Dravik_GetTerrainGridHooks().GetGridFileName = [](Dravik_TerrainFamily family) {
        return Name(GridFolder / (family == Elevation ? "case.elv" : "case.imp"));
    };
}

std::filesystem::path GridFile(Dravik_TerrainFamily family) {
    return sondrel_test::SystemPath(
        Dravik_GetTerrainGridHooks().GetGridFileName(family).GetPathName().GetCharPtr());
}

// Both chunks with a manual 2 km square area at 100 m, showing their sources, each with one manual
// source; the site's reference point at 12 m.
void TerrainCase(Dravik_Case &c) {
    GridFilesInTemporaryFolder();
    Dravik_GetSite(c)->SetReferencePointElevation(12);
    Dravik_Chunk_Elevation *e = Dravik_GetElevation(c);
    e->SetGridAreaMethod(Dravik_Chunk_Elevation::GridAreaMethod_Manual);
    e->SetGridArea_Manual_CenterLocation({300, -400});
    e->SetGridArea_Manual_Extent({2000, 1500});
    e->SetGridSpacing_Manual(100);
    Dravik_ElevationDataSourceList elevationSources;
    elevationSources.AddSource(ManualElevation({{{-900, -900}, 10}, {{900, -900}, 20}, {{0, 900}, 30}}));
    e->SetElevationDataSourceList(elevationSources);
    Dravik_Chunk_Impedance *i = Dravik_GetImpedance(c);
    i->SetGridAreaMethod(Dravik_Chunk_Impedance::GridAreaMethod_Manual);
    i->SetGridArea_Manual_CenterLocation({300, -400});
    i->SetGridArea_Manual_Extent({2000, 1500});
    i->SetGridSpacing_Manual(100);
    Dravik_ImpedanceDataSourceList impedanceSources;
    impedanceSources.AddSource(ManualImpedance({{{-500, -500}, {500, -500}, {0, 500}}}, 40000));
    i->SetImpedanceDataSourceList(impedanceSources);
}

// What differs between the two pages for these tests.
struct Page {
    const char *Name;
    Dravik_TerrainFamily Family;
    const char *BuildButton;
    const char *ShowGrid;
    bool (*IsGridAvailable)();
    int (*MapDisplayMode)();
    bool (*PageExists)();
    void (*DrawThroughPage)(Dravik_ChunkDrawContext &);
};

const Page Pages[] = {
    {"elevation", Elevation, "Create Ele&vation Grid", "Display elevation grid on map",
     Dravik_ElevationGrid_IsGridAvailable,
     [] { return int(Dravik_GetElevation(*Dravik_GetCurrentCase())->GetMapDisplayMode()); },
     [] { return Dravik_ElevationTerrainView::GetInstance() != nullptr; },
     [](Dravik_ChunkDrawContext &context) {
         Dravik_View_Elevation_ManageMapDrawing(Dravik_GetElevation(*Dravik_GetCurrentCase()), context);
     }},
    {"impedance", Impedance, "Create Ground &Impedance Grid", "Display ground impedance grid on map",
     Dravik_ImpedanceGrid_IsGridAvailable,
     [] { return int(Dravik_GetImpedance(*Dravik_GetCurrentCase())->GetMapDisplayMode()); },
     [] { return Dravik_ImpedanceTerrainView::GetInstance() != nullptr; },
     [](Dravik_ChunkDrawContext &context) {
         Dravik_View_Impedance_ManageMapDrawing(Dravik_GetImpedance(*Dravik_GetCurrentCase()), context);
     }},
};

Dravik_ViewId PageOf(const Page &page) {
    return Dravik_ViewId(page.Family == Elevation ? Dravik_GetElevationChunkTypeId()
                                                  : Dravik_GetImpedanceChunkTypeId(),
                         KV_UID());
}

KVF_StandardTextButtonGlyph *Button(const char *text) {
    for (KVF_StandardTextButtonGlyph *b : AllOnPage<KVF_StandardTextButtonGlyph>())
        if (Str(b->GetText()) == text)
            return b;
    return nullptr;
}

KVF_RadioButtonGlyph *Radio(const char *label) {
    for (KVF_RadioButtonGlyph *b : AllOnPage<KVF_RadioButtonGlyph>())
        if (Str(b->GetLabel()) == label)
            return b;
    return nullptr;
}

// The page's value inputs in page order, as "value value ...", in metres.
std::string InputValues() {
    std::string values;
    for (Dravik_ValueWithUnitsInputGlyph *input : AllOnPage<Dravik_ValueWithUnitsInputGlyph>())
        values += Num(input->GetValue()) + " ";
    return values;
}

// The fills the chunk's drawing at the area stage puts on a recording canvas.
size_t FillsDrawnThroughThePage(const Page &page) {
    DrawContextOnRecordingCanvas draw;
    draw.Canvas.Initialize();
    draw.Context.DrawStage = KVPIC_DrawStage_Areas;
    draw.Context.PlotPriority = Dravik_PlotPriority_SingleInstance;
    // The map's single-instance pass of the live map: the chunk is drawn as the one edited.
    draw.Context.SelectionManager = &Dravik_GetSelectionManager();
    Dravik_GetSelectionManager().BeginUpdate();
    page.DrawThroughPage(draw.Context);
    Dravik_GetSelectionManager().EndUpdate();
    return draw.Canvas.Fills.size();
}

Step NoteLater(std::function<std::string()> what) {
    return [what] {
        Note(what());
        KeepGoing();
    };
}

std::string Built(const Page &page) {
    return page.IsGridAvailable() ? "built" : "not built";
}

} // namespace

TEST(TerrainPages, ShowTheGridOptionsAndSaveTheMapDisplayChosen) {
    for (const Page &page : Pages) {
        RUN_IN_A_FRESH_PROCESS();
        // The elevation page starts with the reference point's elevation.
        const std::string shown =
            std::string(page.Family == Elevation ? "12 " : "") + "100 300 -400 2000 1500 ";
        EXPECT_EXIT(
            RunEditor(TerrainCase, PageOf(page),
                      {NoteLater([] { return InputValues(); }),
                       NoteLater([&page] { return "mode " + std::to_string(page.MapDisplayMode()); }),
                       ClickLater([&page] { return Radio(page.ShowGrid); }), Idle(),
                       NoteLater([&page] { return "mode " + std::to_string(page.MapDisplayMode()); })}),
            ::testing::ExitedWithCode(0), shown + ";mode 0;mode 1;")
            << page.Name;
    }
}

// Each grid option goes back into its own field: every input gets a value of its own (so that a
// swapped part of the center or the extent shows), then a click on the other area choice commits
// the page with the method it chose.
TEST(TerrainPages, EachGridOptionIsSavedIntoItsOwnField) {
    for (const Page &page : Pages) {
        RUN_IN_A_FRESH_PROCESS();
        const auto options = [&page] {
            Dravik_Case &c = *Dravik_GetCurrentCase();
            const Dravik_TerrainGridOptions &o = page.Family == Elevation
                                                     ? Dravik_GetElevation(c)->GetGridOptions()
                                                     : Dravik_GetImpedance(c)->GetGridOptions();
            return "method " + std::to_string(int(o.GridAreaMethod)) + " spacing " +
                   Num(o.GridSpacing_Manual) + " center " + Num(o.GridArea_Manual_CenterLocation.x) + "," +
                   Num(o.GridArea_Manual_CenterLocation.y) + " extent " + Num(o.GridArea_Manual_Extent.x) +
                   "," + Num(o.GridArea_Manual_Extent.y);
        };
        EXPECT_EXIT(
            RunEditor(TerrainCase, PageOf(page),
                      {[&page] {
                           std::vector<Dravik_ValueWithUnitsInputGlyph *> inputs =
                               AllOnPage<Dravik_ValueWithUnitsInputGlyph>();
                           // The elevation page's first input is the reference point's.
                           const size_t first = page.Family == Elevation ? 1 : 0;
                           const double values[] = {50, 111, -222, 3333, 4444};
                           for (size_t i = 0; i < std::size(values); ++i)
                               inputs.at(first + i)->SetValue(values[i]);
                           KeepGoing();
                       },
                       ClickLater([] { return Radio("Same as Noise Grid"); }), Idle(), NoteLater(options),
                       ClickLater([] { return Radio("Specify Manually"); }), Idle(), NoteLater(options)}),
            ::testing::ExitedWithCode(0),
            "method 0 spacing 50 center 111,-222 extent 3333,4444;"
            "method 1 spacing 50 center 111,-222 extent 3333,4444;")
            << page.Name;
    }
}

TEST(TerrainPages, TheButtonQueuesTheBuildWhichSavesGridOnMapFirst) {
    for (const Page &page : Pages) {
        RUN_IN_A_FRESH_PROCESS();
        EXPECT_EXIT(RunEditor(TerrainCase, PageOf(page),
                              {[&page] {
                                   // The press returns before anything is built.
                                   Button(page.BuildButton)->DispatchButtonUpNotification();
                                   Note("pressed " + Built(page));
                                   KeepGoing();
                               },
                               Idle(), NoteLater([&page] {
                                   return Built(page) + " mode " + std::to_string(page.MapDisplayMode()) +
                                          (Radio(page.ShowGrid)->GetValue() ? " shown" : " not shown") +
                                          (std::filesystem::exists(GridFile(page.Family)) ? " file"
                                                                                          : " no file");
                               })}),
                    ::testing::ExitedWithCode(0), "pressed not built;built mode 1 shown file;")
            << page.Name;
    }
}

TEST(TerrainPages, ABuildQueuedByAPageLeftBeforeTheIdlePassNeverRuns) {
    for (const Page &page : Pages) {
        RUN_IN_A_FRESH_PROCESS();
        EXPECT_EXIT(RunEditor(TerrainCase, PageOf(page),
                              {[&page] {
                                   Button(page.BuildButton)->DispatchButtonUpNotification();
                                   // Another page, shown at once as the list pane shows it.
                                   Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
                                   Dravik_GetViewState(*Dravik_GetCurrentCase())
                                       ->SetViewId(Dravik_ViewId(Dravik_GetSiteChunkTypeId(), KV_UID()));
                                   Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
                                   Note(page.PageExists() ? "page" : "left");
                                   KeepGoing();
                               },
                               Idle(), Idle(), NoteLater([&page] {
                                   return Built(page) + (page.PageExists() ? " page" : " no page");
                               })}),
                    ::testing::ExitedWithCode(0), "left;not built no page;")
            << page.Name;
    }
}

TEST(TerrainPages, AFailedBuildIsReportedOnceAndThePageStays) {
    RUN_IN_A_FRESH_PROCESS();
    // A spacing of 10 ft over 100 miles square needs more nodes than a grid file holds.
    const auto hugeGrid = [](Dravik_Case &c) {
        TerrainCase(c);
        Dravik_GetElevation(c)->SetGridArea_Manual_Extent({160934.4, 160934.4});
        Dravik_GetElevation(c)->SetGridSpacing_Manual(3.048);
    };
    const Page &page = Pages[0];
    EXPECT_EXIT(RunEditor(hugeGrid, PageOf(page),
                          {ClickLater([&page] { return Button(page.BuildButton); }), Idle(), NoteLater([] {
                               KVF_DialogBox *d = FrontDialog();
                               return d ? Str(d->GetTitle()) : std::string("no dialog");
                           }),
                           [] { TypeKeyAndGoOn(VK_RETURN); }, Idle(), NoteLater([&page] {
                               KVF_DialogBox *d = FrontDialog();
                               return (d ? "then " + Str(d->GetTitle()) + " " : std::string()) + Built(page) +
                                      " mode " + std::to_string(page.MapDisplayMode()) +
                                      (page.PageExists() ? " page" : " no page");
                           })}),
                ::testing::ExitedWithCode(0), "Cannot create the grid;not built mode 1 page;");
}

TEST(TerrainPages, WhileTheSourceTableHasTheFocusTheMapShowsTheSelectedSource) {
    for (const Page &page : Pages) {
        RUN_IN_A_FRESH_PROCESS();
        // The chunk's drawing fills the grid's area and the sources' union; the manual source
        // selected in the table draws itself: its own area.
        EXPECT_EXIT(
            RunEditor(
                TerrainCase, PageOf(page),
                {NoteLater([&page] { return "chunk " + std::to_string(FillsDrawnThroughThePage(page)); }),
                 ClickLater([] {
                     KVF_Glyph *row = nullptr;
                     for (auto *c : AllOnPage<Dravik_ElevationDataSourceEditControl>())
                         row = c;
                     for (auto *c : AllOnPage<Dravik_ImpedanceDataSourceEditControl>())
                         row = c;
                     return row;
                 }),
                 Idle(),
                 NoteLater([&page] { return "source " + std::to_string(FillsDrawnThroughThePage(page)); }),
                 ClickLater([&page] { return Radio("Display data sources on map"); }), Idle(),
                 NoteLater([&page] { return "chunk " + std::to_string(FillsDrawnThroughThePage(page)); })}),
            ::testing::ExitedWithCode(0), "chunk 2;source 1;chunk 2;")
            << page.Name;
    }
}

namespace {

// A source that counts how often the map draws it as the selected row's source.
int SourceDraws = 0;
struct CountedSourceImp : ScriptedSourceImp<Elevation> {
    CountedSourceImp() : ScriptedSourceImp<Elevation>([](const KV_Point<double> &) { return 10.0; }) {}
    Dravik_TerrainDataSourceImp<Elevation> *Clone() const override { return new CountedSourceImp; }
    void Draw(const Dravik_Chunk_Elevation *, int32_t, Dravik_ChunkDrawContext &) const override {
        ++SourceDraws;
    }
};

} // namespace

// Focus entering the source table redraws the map once with the selected source; idle passes
// without a change redraw nothing; focus leaving it redraws once more, with the chunk's own drawing.
TEST(TerrainPages, FocusEnteringTheSourceTableRedrawsTheMapOnceAndIdlePassesNone) {
    RUN_IN_A_FRESH_PROCESS();
    const auto counted = [](Dravik_Case &c) {
        TerrainCase(c);
        Dravik_ElevationDataSourceList sources;
        sources.AddSource(Dravik_ElevationDataSource(new CountedSourceImp));
        Dravik_GetElevation(c)->SetElevationDataSourceList(sources);
    };
    static int before = 0;
    const auto drawsSince = [] {
        const int n = SourceDraws - before;
        before = SourceDraws;
        return n;
    };
    EXPECT_EXIT(
        RunEditor(counted, PageOf(Pages[0]),
                  {Idle(), NoteLater([&] { return "shown " + std::to_string(drawsSince()); }), ClickLater([] {
                       KVF_Glyph *row = nullptr;
                       for (auto *c : AllOnPage<Dravik_ElevationDataSourceEditControl>())
                           row = c;
                       return row;
                   }),
                   Idle(), NoteLater([&] { return std::string(drawsSince() > 0 ? "drawn" : "not drawn"); }),
                   Idle(), Idle(), NoteLater([&] { return "then " + std::to_string(drawsSince()); }),
                   ClickLater([] { return Radio("Display data sources on map"); }), Idle(), Idle(),
                   NoteLater([&] { return "left " + std::to_string(drawsSince()); })}),
        ::testing::ExitedWithCode(0), "shown 0;drawn;then 0;left 0;");
}

// A hill of manual points built from the page, with its contours on the map beside it: the picture a
// person looks at (build-asan/demo/dravik_elevation_contours.png).
TEST(TerrainPages, ScreenshotOfTheElevationPageWithItsContours) {
    RUN_IN_A_FRESH_PROCESS();
    const auto hill = [](Dravik_Case &c) {
        TerrainCase(c);
        std::vector<std::pair<KV_Point<double>, float>> points;
        for (int i = -4; i <= 4; ++i)
            for (int j = -4; j <= 4; ++j) {
                const double x = 250.0 * i, y = 250.0 * j;
                points.push_back({{x, y}, float(20 + 180 * std::exp(-(x * x + y * y) / 6e5))});
            }
        Dravik_ElevationDataSourceList sources;
        sources.AddSource(ManualElevation(points));
        Dravik_GetElevation(c)->SetElevationDataSourceList(sources);
        Dravik_GetElevation(c)->SetGridArea_Manual_CenterLocation({0, 0});
        Dravik_GetElevation(c)->SetGridSpacing_Manual(25);
        Dravik_GetPlotOptions(c)->SetElevation_LabelContours(true);
    };
    EXPECT_EXIT(RunEditor(hill, PageOf(Pages[0]),
                          {ClickLater([] { return Button("Create Ele&vation Grid"); }), Idle(), Idle(),
                           [] { dravik_dialog_test::Screenshot("dravik_elevation_contours.png"); },
                           NoteLater([] { return Built(Pages[0]); })}),
                ::testing::ExitedWithCode(0), "built;");
}
