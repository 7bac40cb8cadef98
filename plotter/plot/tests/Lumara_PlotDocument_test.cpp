// The plot document in a document-view program on the headless display: opening, saving and
// refusing damaged plot files, the "&Plot" menu, applying edited options to the view, the New Plot
// dialog with its remembered choices and the plots it makes, and the question before a changed
// primary grid is closed with its last plot.

#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_MenuElement.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_DocumentManager.h"
#include "KVF_PLUGIN_Workspace.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_CoordinateSystemReference_WebMercator.h"
#include "KVGIS_MapLayerList.h"
#include "KVGIS_ShapefileVectorExportFilter.h"
#include "KVGIS_SlippyMapMapLayer.h"
#include "KVGISxKVF_GISPictureGlyphUtils_ExportToGIS.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMGIOxKVF_WriteOptionsTokenInputGlyph.h"
#include "KVPICxKVF_ImageExporter.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Registry.h"
#include "LumaraOptionsDialogTestSupport.h"
#include "LumaraProgramTestSupport.h"
#include "Lumara_ContourAreas.h"
#include "Lumara_DocumentContent.h"
#include "Lumara_Picture.h"
#include "Lumara_PlotCommands.h"
#include "Lumara_PlotDocumentInstance.h"
#include "Lumara_PlotDocumentType.h"
#include "Lumara_PrintOptions.h"
#include "Lumara_StandardPlotDocumentViewGlyph.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"

#include <w32_commdlg_functions.h>
#include <w32_shell_functions.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Set = LumaraPlotOptionsSet;
using lumara_program_test::RunPlotProgram;
using lumara_program_test::Step;

// A working folder for one test, made on construction and removed with its contents on
// destruction. The test's name and the process id go into its name, so tests or runs side by side
// do not share one. A copy would remove the folder while the first holder still uses it, so
// helpers take it by reference. Objects declared after it in a test are destroyed before the
// folder goes.
struct Folder {
    Folder() {
        // GoogleTest gives a null pointer here when no test is running, so a Folder has to be made
        // inside a test body, not as a global.
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        Path = fs::temp_directory_path() /
               ("lumara_doc_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        // A process id can come round again after a run that ended without its destructor. Several
        // tests list the folder and judge by what they find there, so it has to start empty.
        // Removing a path that does not exist is no error.
        fs::remove_all(Path);
        fs::create_directories(Path);
    }
    ~Folder() { fs::remove_all(Path); }
    // A file in the folder as the program names it, in its code page; Path is the system's.
    KV_FileName File(const std::string &name) const {
        // Forms a name and makes nothing on disk. The name may hold a subfolder, as in
        // "study/cone.grd", which the test has to create before it writes there.
        return KV_FileName(sondrel_test::ProgramPath(Path / name).c_str());
    }
    fs::path Path;
};

// The whole file as it lies on disk, read in binary so that line ends are not translated. A file
// that cannot be opened gives an empty string, not an error, so a comparison of two results means
// something just when the file is known to exist.
std::string Bytes(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A cone of 100 dB falling 0.05 dB per metre over a 2 km square in UTM zone 18.
KV_FileName WriteCone(const Folder &folder, const std::string &name) {
    SRBGF_SectionTree tree;
    // Zone 18 has its central meridian at 18 * 6 - 183 = -75 degrees, the value the GIS export
    // test looks for in the projection files. The tree is handed new sections by pointer and
    // nothing in this function deletes them.
    tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    // 51 nodes give 50 steps of 40 m, which is 2000 m. The odd count puts a node on the peak:
    // index 25 gives 25 * 40 - 1000 = 0 on both axes, so the value there is exactly 100. The
    // middle of an edge, 1000 m out, has 50, and a corner, about 1414 m out, has about 29.3.
    constexpr int32_t n = 51;
    KV_Array2D<double> values(n, n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            values(i, j) = 100 - 0.05 * std::hypot(i * 40.0 - 1000, j * 40.0 - 1000);
    // The corner at (499000, 4399000) puts the peak at (500000, 4400000), on the zone's central
    // meridian and near 40 degrees north.
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Cone", n, n, 40, 40, SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(499000, 4399000), 0, values));
    const KV_FileName file = folder.File(name);
    SRGF_WriteToSRGFFormatFile(file, tree, SRGF_StreamWriter_Binary);
    return file;
}

// Writes a plot that has the options of a new LumaraPlot except for its grid. The grid's name is
// passed on as given, so a caller can store a whole path or a bare name that is to be found beside
// the plot. Tests that need other options build their plot themselves.
KV_FileName WritePlot(const Folder &folder, const std::string &name, const KV_FileName &grid) {
    LumaraPlot plot;
    plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(grid);
    const KV_FileName file = folder.File(name);
    plot.WriteToLumara4PlotFormatFile(file);
    return file;
}

KVF_PLUGIN_DocumentManagerGlyph *Manager() {
    return KVF_PLUGIN_GetDocumentManager();
}

// Counts by walking the manager's iterator. Tests compare the number before and after a refusal or
// a close, to see that no document was opened or left behind.
int32_t NumDocuments() {
    int32_t n = 0;
    for (auto it = Manager()->GetDocumentInstanceIterator(); it.IsValid(); it.Increment())
        ++n;
    return n;
}

// Null when no view has the focus or when the focus view is of another kind, since a dynamic_cast
// of either gives null. Most callers use the result at once, so a plot has to be open and in front
// by then. The steps ask again instead of keeping the pointer from step to step, as documents open
// and close between them.
LumaraStandardPlotDocumentViewGlyph *FocusPlotView() {
    return dynamic_cast<LumaraStandardPlotDocumentViewGlyph *>(Manager()->GetFocusView());
}

// Gives a bounding box a comparison that forgives rounding. The tolerance of 1e-6 is absolute and
// applied to position and size alike. At a northing of 4,400,000 neighbouring doubles lie about
// 1e-9 apart, so the rounding of a few conversions passes while any move that could be seen on the
// screen does not.
struct Box {
    KVPIC_BBox Value;
    bool operator==(const Box &o) const {
        return std::abs(Value.x - o.Value.x) < 1e-6 && std::abs(Value.y - o.Value.y) < 1e-6 &&
               std::abs(Value.width - o.Value.width) < 1e-6 && std::abs(Value.height - o.Value.height) < 1e-6;
    }
};

// The part of the plot now shown in the focus view, in the plot's own projected coordinates and
// without the home view's margin. Boxes are comparable with one another because they are taken
// with the same margin setting, and just while the projection stays the same.
Box ViewBox() {
    return {FocusPlotView()->GetPictureGlyph()->GetCurrentViewBoundingBoxInUserCoords(
        KVPICxKVF_PictureGlyph::HomeViewMargin_InsideMargin)};
}

// Filled by CaptureError as "name|description". It is a global because the callback is a plain
// function with nowhere to carry a pointer to a test's own list.
std::vector<std::string> ReportedErrors;
// Registered as a callback, it listens beside the usual report: the error box still opens and a
// step has to answer it. The export tests that call KV_SetErrorReportFunction replace the report
// instead, so no box opens there.
void CaptureError(const KV_Exception &e, KV_ReportErrorLevelType) {
    ReportedErrors.push_back(Str(e.GetName()) + "|" + Str(e.GetDescription()));
}

// A plot file opens in its view, under the "&Plot" menu; a damaged plot file named on the command
// line is refused with one error box naming it, opens no document and stays as it was, and the
// program goes on; Save writes the edited plot.
TEST(PlotDocument, OpensShowsSavesAndRefusesDamagedFiles) {
    // Stands first in each test here, because the steps change things the whole process shares:
    // the document manager, the application registry, the common export options and the error
    // report function.
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KV_FileName grid = WriteCone(folder, "cone.grd");
    const KV_FileName plotFile = WritePlot(folder, "cone.lmr", grid);
    WriteCone(folder, "other.grd");
    const fs::path damaged = folder.Path / "damaged.lmr";
    // The first half of a good plot file. The file is XML, so the cut leaves elements without
    // their end tags and the reader cannot accept it. The bytes are kept to show later that the
    // refused file was not rewritten.
    const std::string damagedBytes =
        Bytes(sondrel_test::SystemPath(plotFile.GetPathName().GetCharPtr()))
            .substr(0, Bytes(sondrel_test::SystemPath(plotFile.GetPathName().GetCharPtr())).size() / 2);
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // the program opens the file.
    std::ofstream(damaged, std::ios::binary) << damagedBytes;
    std::string types, menu, clientKind, shownGrid, savedGrid;
    // Starts at a value no count can have, and neededSaving starts at true, so that a step that
    // did not run shows up as a failure below and not as a pass.
    int32_t documentsAfterDamaged = -1;
    bool neededSaving = true;
    KV_ReportError_RegisterCallbackFun(CaptureError);
    RunPlotProgram({
        Step([&] {
            // A semicolon follows each name, so the expected "Plot;" also shows that no second
            // document type is registered.
            for (auto it = Manager()->GetDocumentTypeIterator(); it.IsValid(); it.Increment())
                types += Str(it.Value()->GetName()) + ";";
            // Read before the plot is loaded: the "&Plot" menu and its items are there with no
            // document open.
            menu = MenuTexts(
                KVF_PLUGIN_GetAppMainMenu()->GetSection(KVF_PLUGIN_AppMainMenu::MenuSection_DocTypeSpecific));
            Manager()->LoadCommandLineDocument(plotFile);
        }),
        Step([&] {
            LumaraStandardPlotDocumentViewGlyph *view = FocusPlotView();
            // An ASSERT leaves just the function it stands in, which is this step's lambda. The
            // steps after it still run, and the test body goes on to its own checks.
            ASSERT_NE(view, nullptr);
            clientKind = view->GetPictureGlyph() ? "picture glyph" : "none";
            shownGrid = Str(view->GetPlotDocumentInstance()
                                ->AccessPlot_ReadOnly()
                                .AccessPlotOptionsSet_ReadOnly()
                                .GetPrimaryGridFilename()
                                .GetFileName());
            neededSaving = view->GetPlotDocumentInstance()->GetNeedsToBeSaved();
            // A fixed window size makes the picture taken in the next step the same size on each
            // run. SWP_NOMOVE makes the two zeros for the position count for nothing.
            SetWindowPos(MainWindowHandle(), nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOMOVE);
        }),
        [&] {
            fs::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
            W32SI_SaveScreenPng((std::string(SONDREL_BINARY_DIR) + "/demo/lumara-plot-view.png").c_str(),
                                nullptr);
            // Told in the error box, which the next step answers, and the program goes on.
            RunLater([&] {
                // The load does not return until its error box is answered. It is therefore put
                // off with RunLater, so that this step can end and the next one can press Enter.
                // The count is taken after the load returns, when a document opened by mistake
                // would already be in the list.
                Manager()->LoadCommandLineDocument(KV_FileName(sondrel_test::ProgramPath(damaged).c_str()));
                documentsAfterDamaged = NumDocuments();
                KeepGoing();
            });
        },
        [] { TypeKeyAndGoOn(VK_RETURN); },
        Step([&] {
            // The edit goes between Begin and End, and the save follows End. The plot reference
            // from Begin is not used after End.
            LumaraPlotDocumentInstance *instance = FocusPlotView()->GetPlotDocumentInstance();
            LumaraPlot &plot = instance->AccessPlot_ReadWrite_Begin();
            plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(folder.File("other.grd"));
            instance->AccessPlot_ReadWrite_End();
            Manager()->HandleSaveRequest(instance);
            // The check reads the file into a separate plot. Asking the open document would show
            // the edit even if nothing had been written.
            LumaraPlot read;
            read.ReadFromLumara4PlotFormatFile(plotFile);
            savedGrid = Str(read.AccessPlotOptionsSet_ReadOnly().GetPrimaryGridFilename().GetFileName());
        }),
    });
    EXPECT_EQ(types, "Plot;");
    // In this notation a submenu's items stand in brackets after its title, each followed by a
    // semicolon, and "-" is a separator.
    EXPECT_EQ(menu, "&Plot[&Options...;-;Display Primary &Grid of this Plot;&Display Contour Areas;]");
    EXPECT_EQ(clientKind, "picture glyph");
    EXPECT_EQ(shownGrid, "cone.grd");
    EXPECT_FALSE(neededSaving);
    // Has to stop the test on a wrong size, since the next line takes the first element.
    ASSERT_EQ(ReportedErrors.size(), 1u) << testing::PrintToString(ReportedErrors);
    EXPECT_NE(ReportedErrors[0].find("damaged.lmr"), std::string::npos) << ReportedErrors[0];
    EXPECT_EQ(documentsAfterDamaged, 1);
    EXPECT_EQ(Bytes(damaged), damagedBytes);
    EXPECT_EQ(savedGrid, "other.grd");
}

// Applied options: equal ones change nothing; a contour colour redraws in place; the rotation,
// the home view and the grid file name go home; a change of projection alone keeps the ground.
TEST(PlotDocument, AppliedOptionsMoveTheViewOnlyAsTheyDemand) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KV_FileName grid = WriteCone(folder, "cone.grd");
    const KV_FileName plotFile = WritePlot(folder, "cone.lmr", grid);
    // The same cone at the same place under another name. Its home view is the same as the first
    // grid's, so when the view moves in the "grid file name" case, the new name alone has caused
    // it.
    const KV_FileName otherGrid = WriteCone(folder, "other.grd");
    // One change of the options: its name for the result text, the edit itself, and whether the
    // view is expected to return to its home view.
    struct Case {
        const char *Name;
        std::function<void(Set &)> Change;
        bool GoesHome;
    };
    // The cases build on one another: each starts from the options that the one before it left in
    // the plot. A case added here has to set a value that differs from the one in force by then,
    // or it applies nothing new and its view stays.
    const std::vector<Case> cases = {
        {"contour colour",
         [](Set &o) {
             Set::ContourStyleListType styles = o.GetContourStyles();
             // Takes for granted that a new plot has at least one contour style. The edited list
             // takes effect through the setter on the next line.
             styles.GetHead()->Value.Color = KVR_Color(255, 0, 0);
             o.SetContourStyles(styles);
         },
         false},
        {"rotation category", [](Set &o) { o.SetRotationCategory(Set::RotationCategory_NorthDown); }, true},
        {"custom rotation angle", [](Set &o) { o.SetRotationCustomAngle(12.5); }, true},
        {"home view elements",
         [](Set &o) { o.SetHomeViewAutomaticElements(Set::HomeViewElement_PrimaryGrid); }, true},
        {"grid file name", [&](Set &o) { o.SetPrimaryGridFilename(otherGrid); }, true},
    };
    std::vector<std::string> results;
    bool equalLeftUnmodified = false;
    bool equalKeptView = false;
    bool projectionBecameWebMercator = false;
    // The boxes before and after lie in different projections, so their numbers cannot be compared
    // directly. Near 40 degrees north, web Mercator stretches lengths by about 1 / cos(40), or
    // 1.3. Both boxes are turned into longitude and latitude first.
    const KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat();
    KVGIS_BBox groundBefore(0, 0, 0, 0), groundAfter(0, 0, 0, 0);
    RunPlotProgram({
        Step([&] { Manager()->LoadCommandLineDocument(plotFile); }),
        Step([&] { SetWindowPos(MainWindowHandle(), nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOMOVE); }),
        Step([&] {
            LumaraStandardPlotDocumentViewGlyph *view = FocusPlotView();
            LumaraPlotDocumentInstance *instance = view->GetPlotDocumentInstance();
            view->GetPictureGlyph()->GotoHomeView();
            const Box home = ViewBox();
            // A quarter of the home view in each direction, starting a quarter in. For a home view
            // from 0 to 2000 that is 500 to 1000. It lies off the centre as well as being smaller,
            // so going home changes both the position and the size.
            const KVPIC_BBox zoomed(home.Value.x + home.Value.width / 4, home.Value.y + home.Value.height / 4,
                                    home.Value.width / 4, home.Value.height / 4);
            view->GetPictureGlyph()->GotoView(zoomed);
            // The view is read back after the move, not taken from the box asked for. Any fitting
            // of that box to the window's shape is then in both sides of the comparison.
            const Box zoomedBox = ViewBox();
            // Applies the plot's own options to it. Neither the changed mark nor the view may
            // react to that.
            view->ApplyNewPlotOptions(instance->AccessPlot_ReadOnly().AccessPlotOptionsSet_ReadOnly());
            equalLeftUnmodified = !instance->GetNeedsToBeSaved();
            equalKeptView = ViewBox() == zoomedBox;
            for (const Case &c : cases) {
                // The case before may have left the view at home. From there a case that goes home
                // would read as "stayed", so the zoom is set anew before each one.
                view->GetPictureGlyph()->GotoView(zoomed);
                const Box before = ViewBox();
                Set options = instance->AccessPlot_ReadOnly().AccessPlotOptionsSet_ReadOnly();
                c.Change(options);
                view->ApplyNewPlotOptions(options);
                // Compares the whole option set, so a change that was dropped, or one that altered
                // some other option on the way, gives "not applied".
                const bool applied =
                    instance->AccessPlot_ReadOnly().AccessPlotOptionsSet_ReadOnly() == options;
                // Gives texts such as "contour colour applied stayed", which the loop at the end
                // of the test builds again from the case's name and its GoesHome.
                results.push_back(std::string(c.Name) + (applied ? " applied" : " not applied") +
                                  (ViewBox() == before ? " stayed" : " moved"));
            }
            // A hidden web-tile layer changes only the projection, to web Mercator.
            view->GetPictureGlyph()->GotoView(zoomed);
            // Taken before the new options go in, because applying them replaces the projection
            // and the old box can be converted just with the old one.
            const KVGIS_CoordinateSystem oldSystem =
                instance->AccessPlot_ReadOnly().GetProjectionCoordinateSystem();
            groundBefore = KVGIS_TransformBoundingBox(ViewBox().Value, oldSystem, longLat);
            Set options = instance->AccessPlot_ReadOnly().AccessPlotOptionsSet_ReadOnly();
            KV_List<KVGIS_MapLayerListElement> layers;
            KVGIS_MapLayerListElement tiles;
            tiles.Layer = KVGIS_GetSlippyMapMapLayer(KVGIS_SlippyMapMapLayerOptions());
            tiles.Show = false;
            layers.AddToTail(tiles);
            options.SetBackgroundMaps_Layers(layers);
            view->ApplyNewPlotOptions(options);
            const KVGIS_CoordinateSystem newSystem =
                instance->AccessPlot_ReadOnly().GetProjectionCoordinateSystem();
            // Both halves are needed. If the plot had been in web Mercator from the start, the
            // view would keep its ground without any conversion and the check would prove nothing.
            projectionBecameWebMercator = KVGIS_CoordinateSystem_IsWebMercator(newSystem) &&
                                          !oldSystem.TransformationallyEqual(newSystem);
            groundAfter = KVGIS_TransformBoundingBox(ViewBox().Value, newSystem, longLat);
        }),
    });
    // The same ground: the middle within a hundredth of the view's width, the width within 5 %.
    EXPECT_TRUE(projectionBecameWebMercator);
    const auto middle = [](const KVGIS_BBox &b) {
        return KVGIS_Point(b.x + b.width / 2, b.y + b.height / 2);
    };
    // The tolerance follows the size of the view: for one 1000 m wide, the middle may shift by 10
    // m and the width may change by 50 m. Some change has to be allowed, because a rectangle in
    // UTM is not quite a rectangle in web Mercator.
    EXPECT_NEAR(middle(groundAfter).x, middle(groundBefore).x, groundBefore.width / 100);
    EXPECT_NEAR(middle(groundAfter).y, middle(groundBefore).y, groundBefore.width / 100);
    EXPECT_NEAR(groundAfter.width, groundBefore.width, groundBefore.width / 20);
    // With two empty boxes the three comparisons above would be 0 against 0 and would pass, so the
    // view must have had some width.
    EXPECT_GT(groundBefore.width, 0);
    EXPECT_TRUE(equalLeftUnmodified);
    EXPECT_TRUE(equalKeptView);
    ASSERT_EQ(results.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(results[i],
                  std::string(cases[i].Name) + " applied" + (cases[i].GoesHome ? " moved" : " stayed"));
}

// Makes a step that opens the New Plot dialog and notes "ok" or "cancel" once it closes. Nothing
// opens when this function is called. Both arguments are held by reference until then, so they
// have to outlive the program run. A state noted while the dialog is open comes before its "ok" or
// "cancel" in the notes.
std::function<void()>
RunNewPlotDialog(std::vector<std::string> &notes,
                 std::unique_ptr<KVF_PLUGIN_DocumentInstanceInitializationToken> &token) {
    return [&notes, &token] {
        // The dialog does not return until it is answered. Run later, it leaves this step free to
        // end and the next steps free to work on the open dialog.
        RunLater([&notes, &token] {
            try {
                // On Cancel the query throws before reset is reached, so the token from an earlier
                // OK stays where it was.
                token.reset(LumaraPlotDocumentType::GetTheInstance().QueryUserForInitializationToken());
                notes.push_back("ok");
            } catch (const KV_CancelCurrentOperationException &) {
                notes.push_back("cancel");
            }
            KeepGoing();
        });
    };
}

// Sums up the open dialog as title, chosen alternative and grid file name, for example "New
// Plot|0|Sample Grid - Airport Noise.grd". The alternatives count from 0. A dialog has to be in
// front when this is called. One without the expected controls gives "no controls" instead of an
// access to an empty list.
std::string NewPlotDialogState() {
    KVF_DialogBox *dialog = FrontDialog();
    std::vector<KVF_ExclusiveAlternativeControlGroupGlyph *> groups;
    FindAll(dialog->GetClientGlyph(), groups);
    std::vector<KVF_FileNameInputGlyph *> inputs;
    FindAll(dialog->GetClientGlyph(), inputs);
    if (groups.empty() || inputs.empty())
        return "no controls";
    return Str(dialog->GetTitle()) + "|" + std::to_string(groups[0]->GetValue()) + "|" +
           Str(inputs[0]->GetFilename().GetFileName());
}

// A fresh configuration offers a plot of the sample grid; the background-map choice is remembered
// for the next dialog; Cancel gives no token. The two kinds of token make the plots they describe.
TEST(PlotDocument, NewPlotDialogRemembersItsChoiceAndTokensMakeTheirPlots) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    std::vector<std::string> notes;
    std::unique_ptr<KVF_PLUGIN_DocumentInstanceInitializationToken> token;
    int32_t tokenType = -1;
    std::string gridPlot, mapPlot, plotOfGrid;
    WriteCone(folder, "site.grd");
    WriteCone(folder, "field.grd");
    // Makes a plot document from a token, as the program does after the dialog, and puts the
    // options that the token decides into one line of text. The cast to the plot's own instance
    // type holds because the request names the plot document type. The two numbers at the end are
    // the home view and its automatic elements.
    const auto describe = [](const KV_FileName &name, LumaraPlotDocumentInstanceInitializationToken &t) {
        KVF_PLUGIN_DocumentViewGlyph *view = Manager()->HandleNewRequest(
            &LumaraPlotDocumentType::GetTheInstance(),
            LumaraPlotDocumentType::GetTheInstance().GetDefaultViewType(), name, &t);
        const Set &o = static_cast<LumaraPlotDocumentInstance *>(view->GetDocumentInstance())
                           ->AccessPlot_ReadOnly()
                           .AccessPlotOptionsSet_ReadOnly();
        return Str(o.GetPrimaryGridFilename().GetFileName()) + " contours " +
               (o.GetShowContours() ? "on" : "off") + " gradient " +
               (o.GetColorGradient_Show() ? "on" : "off") + " maps " +
               (o.GetBackgroundMaps_Show() ? "on" : "off") + " home " + std::to_string(o.GetHomeView()) +
               "/" + std::to_string(o.GetHomeViewAutomaticElements());
    };
    RunPlotProgram({
        RunNewPlotDialog(notes, token),
        Step([&] {
            notes.push_back(NewPlotDialogState());
            std::vector<KVF_RadioButtonGlyph *> radios;
            FindAll(FrontDialog()->GetClientGlyph(), radios);
            // The dialog's two alternatives. The second one is clicked next, so its index has to
            // exist.
            ASSERT_EQ(radios.size(), 2u);
            // The click goes through the screen like a user's, so the glyph's rectangle is
            // converted to screen coordinates first. It lands 6 pixels from the left edge at half
            // the height.
            const KVF_Rectangle r = radios[1]->GlyphToScreen(radios[1]->GetBorderRect());
            W32SI_Click(r.x + 6, r.y + r.height / 2, VK_LBUTTON);
        }),
        Step([] {
            fs::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
            RECT r{};
            GetWindowRect(FrontDialog()->GetContainingWindow()->GetWindowHandle(), &r);
            W32SI_SaveScreenPng((std::string(SONDREL_BINARY_DIR) + "/demo/lumara-new-plot.png").c_str(), &r);
        }),
        Step([] {
            std::vector<KVF_StandardTextButtonGlyph *> buttons;
            FindAll(FrontDialog()->GetClientGlyph(), buttons);
            for (KVF_StandardTextButtonGlyph *b : buttons)
                if (Str(b->GetText()).find("OK") != std::string::npos) {
                    const KVF_Rectangle r = b->GlyphToScreen(b->GetBorderRect());
                    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
                    break;
                }
        }),
        Step([&] {
            // A missing token, or one of another type, gives null here, and tokenType keeps its
            // -1.
            if (auto *t = dynamic_cast<LumaraPlotDocumentInstanceInitializationToken *>(token.get()))
                tokenType = t->GetInitialPlotType();
        }),
        RunNewPlotDialog(notes, token),
        Step([&] { notes.push_back(NewPlotDialogState()); }),
        [] { TypeKeyAndGoOn(VK_ESCAPE); },
        Step([&] {
            // From here on the tokens are made by hand, so each kind is tried whatever the dialog
            // has stored.
            LumaraPlotDocumentInstanceInitializationToken t;
            t.SetPrimaryGridFileName(folder.File("site.grd"));
            gridPlot = describe(folder.File("site.lmr"), t);
            LumaraPlotDocumentInstanceInitializationToken map;
            map.SetInitialPlotType(
                LumaraPlotDocumentInstanceInitializationToken::InitialPlotType_BackgroundMapOnly);
            mapPlot = describe(folder.File("map.lmr"), map);
            // "Create Plot of This Grid" on an open grid document.
            KVF_PLUGIN_DocumentInstance gridDocument(&LumaraPlotDocumentType::GetTheInstance());
            gridDocument.SetFileName(folder.File("field.grd"),
                                     KVF_PLUGIN_DocumentInstance::FileNameChangeReason_New);
            Lumara_CreateNewPlotOfGridInstance(&gridDocument);
            LumaraStandardPlotDocumentViewGlyph *view = FocusPlotView();
            plotOfGrid = Str(view->GetDocumentInstance()->GetFileName().GetFileName()) + " of " +
                         Str(view->GetPlotDocumentInstance()
                                 ->AccessPlot_ReadOnly()
                                 .AccessPlotOptionsSet_ReadOnly()
                                 .GetPrimaryGridFilename()
                                 .GetFileName());
        }),
    });
    // The order is the first dialog's state, its "ok", the second dialog's state, its "cancel".
    // The second state shows alternative 1 although nothing was clicked in that dialog, which is
    // the remembered choice.
    ASSERT_EQ(notes.size(), 4u) << testing::PrintToString(notes);
    EXPECT_EQ(notes[0], "New Plot|0|Sample Grid - Airport Noise.grd");
    EXPECT_EQ(notes[1], "ok");
    EXPECT_EQ(notes[2], "New Plot|1|Sample Grid - Airport Noise.grd");
    EXPECT_EQ(notes[3], "cancel");
    EXPECT_EQ(tokenType, 1);
    EXPECT_EQ(gridPlot, "site.grd contours on gradient off maps on home 0/1");
    EXPECT_EQ(plotOfGrid, "field.lmr of field.grd");
    // The token for a map had no grid name set, and the plot then reports "unnamed.grd" as its
    // grid.
    EXPECT_EQ(mapPlot, "unnamed.grd contours off gradient off maps on home 0/16");
}

// The New Plot dialog opens with its grid field selected (a typed path was lost, and Enter plotted
// the proposed sample). OK on a grid that cannot be read (a folder typed as the grid, a file that
// is no grid, a name that is not there) tells why and keeps the dialog open: no empty
// "Unnamed1.lmr" is made.
TEST(PlotDocument, NewPlotRefusesAGridItCannotRead) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    // This folder carries a grid's extension and "maps" carries none. They reach the check for
    // folders in two ways: one by a name that looks like a grid file, the other by a typed name to
    // which the field adds the extension.
    fs::create_directories(folder.Path / "grids.grd");
    fs::create_directories(folder.Path / "maps");
    std::ofstream(folder.Path / "text.grd") << "no grid\n";
    WriteCone(folder, "cone.grd");
    std::vector<std::string> notes;
    std::unique_ptr<KVF_PLUGIN_DocumentInstanceInitializationToken> token;
    // Makes a step that puts a name into the grid field and clicks OK. The name is captured by
    // value because this function's parameter is gone by the time the step runs. The lists and
    // dialogs it looks at are found anew when it runs.
    const auto pressOKWithGrid = [&](const std::string &name) {
        return Step([&, name] {
            std::vector<KVF_FileNameInputGlyph *> inputs;
            FindAll(FrontDialog()->GetClientGlyph(), inputs);
            std::vector<KVF_ExclusiveAlternativeControlGroupGlyph *> groups;
            FindAll(FrontDialog()->GetClientGlyph(), groups);
            ASSERT_FALSE(inputs.empty());
            ASSERT_FALSE(groups.empty());
            // Alternative 0 is the plot of a grid, the one to which the file name applies.
            groups[0]->SetValue(0);
            inputs[0]->SetFilename(folder.File(name));
            std::vector<KVF_StandardTextButtonGlyph *> buttons;
            FindAll(FrontDialog()->GetClientGlyph(), buttons);
            for (KVF_StandardTextButtonGlyph *b : buttons)
                if (Str(b->GetText()).find("OK") != std::string::npos) {
                    const KVF_Rectangle r = b->GlyphToScreen(b->GetBorderRect());
                    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
                    break;
                }
        });
    };
    std::vector<std::string> said;
    // Notes the title of the dialog in front, or "closed" when there is none. The message text is
    // kept just for the error box, known by "Grid File" in its title, so that "said" holds one
    // entry for each refusal and nothing from the New Plot dialog.
    const auto noteDialog = Step([&] {
        KVF_DialogBox *dialog = FrontDialog();
        notes.push_back(dialog ? Str(dialog->GetTitle()) : "closed");
        std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
        if (dialog && notes.back().find("Grid File") != std::string::npos)
            FindAll(dialog->GetClientGlyph(), texts);
        for (auto *t : texts)
            said.push_back(Str(t->GetText()));
    });
    const auto answerError = [] { TypeKeyAndGoOn(VK_RETURN); };
    bool focusInGridField = false;
    RunPlotProgram({
        RunNewPlotDialog(notes, token),
        // The dialog opens with the grid field selected: a path typed at once goes there.
        Step([&] {
            auto *dialog = dynamic_cast<KVF_StandardDialogBox *>(FrontDialog());
            std::vector<KVF_FileNameInputGlyph *> inputs;
            if (dialog)
                FindAll(dialog->GetClientGlyph(), inputs);
            // The tests run from left to right, so a missing dialog or field gives false here and
            // is not touched.
            focusInGridField =
                dialog && !inputs.empty() && dialog->GetDialogBoxManager()->GetCurrentControl() == inputs[0];
            // A folder's name typed without an extension, to which the field adds the grid's.
            W32SI_TypeText(sondrel_test::ProgramPath(folder.Path / "maps").c_str());
        }),
        // Enter presses OK.
        answerError,
        noteDialog,
        answerError,
        pressOKWithGrid("grids.grd"),
        noteDialog,
        answerError,
        noteDialog,
        pressOKWithGrid("text.grd"),
        noteDialog,
        answerError,
        pressOKWithGrid("nosuch.grd"),
        noteDialog,
        answerError,
        noteDialog,
        pressOKWithGrid("cone.grd"),
        noteDialog,
    });
    EXPECT_TRUE(focusInGridField);
    const std::string error = "Generic Application: Grid File";
    // The two "New Plot" entries are noted after an error box was answered, and show that the
    // dialog stayed open behind it. The first two errors are "maps" and "grids.grd"; the next pair
    // is "text.grd" and "nosuch.grd". Just the readable "cone.grd" lets the dialog close, with
    // "ok" noted before the last look finds none.
    EXPECT_EQ(notes,
              (std::vector<std::string>{error, error, "New Plot", error, error, "New Plot", "ok", "closed"}));
    ASSERT_EQ(said.size(), 4u) << testing::PrintToString(said);
    // The message names the folder as it was typed, without the extension that the field adds.
    EXPECT_NE(said[0].find("maps\" is a folder, not a grid file."), std::string::npos) << said[0];
    EXPECT_NE(said[1].find("grids.grd\" is a folder, not a grid file."), std::string::npos) << said[1];
    EXPECT_NE(said[2].find("text.grd\" holds no grid that Lumara can read."), std::string::npos) << said[2];
    EXPECT_NE(said[3].find("nosuch.grd\" cannot be found."), std::string::npos) << said[3];
    auto *made = dynamic_cast<LumaraPlotDocumentInstanceInitializationToken *>(token.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Str(made->GetPrimaryGridFileName().GetFileName()), "cone.grd");
}

// Create Plot of This Grid twice on the first grid of a series: the second plot's number stands
// apart from the grid's own, so that it is not named as the plot of a grid "Series11".
TEST(PlotDocument, ASecondPlotOfANumberedGridKeepsItsNumberApart) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KV_FileName grid = WriteCone(folder, "Series1.grd");
    std::vector<std::string> names;
    RunPlotProgram({
        Step([&] {
            KVF_PLUGIN_DocumentInstance gridDocument(&LumaraPlotDocumentType::GetTheInstance());
            gridDocument.SetFileName(grid, KVF_PLUGIN_DocumentInstance::FileNameChangeReason_New);
            // The first plot is still open when the second is made, so the second needs a name of
            // its own.
            for (int i = 0; i < 2; ++i) {
                Lumara_CreateNewPlotOfGridInstance(&gridDocument);
                names.push_back(Str(FocusPlotView()->GetDocumentInstance()->GetFileName().GetFileName()));
            }
        }),
    });
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Series1.lmr");
    // Calling rfind with position 0 tries the start of the string alone, so a result of 0 means
    // "begins with". The other texts in this file are tested for their beginning in the same way.
    EXPECT_EQ(names[1].rfind("Series1 - ", 0), 0u) << names[1];
}

// Closing a plot whose changed grid nobody else holds asks "Save?"; with another holder of the
// grid it asks nothing.
TEST(PlotDocument, ClosingAPlotAsksToSaveItsChangedGridWhenNoOneElseShowsIt) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KV_FileName grid = WriteCone(folder, "cone.grd");
    const KV_FileName first = WritePlot(folder, "first.lmr", grid);
    const KV_FileName second = WritePlot(folder, "second.lmr", grid);
    std::vector<std::string> notes;
    // Declared outside the steps so that the handle put into it lives on after the step that
    // stores it. The last step empties it while the program is still running.
    SRBGF_SectionTreeHandle otherHolder;
    // Makes a step that marks the plot's grid as changed and then closes the plot, with or without
    // a second holder of the grid. The result, "closed" or "cancelled", is noted once the close
    // request comes back.
    const auto changeGridAndClose = [&notes](bool keepAnotherHolder, SRBGF_SectionTreeHandle &holder) {
        return Step([&notes, keepAnotherHolder, &holder] {
            LumaraPlotDocumentInstance *instance = FocusPlotView()->GetPlotDocumentInstance();
            SRBGF_SectionTreeHandle handle = instance->AccessPlot_ReadOnly().GetSectionTreeHandle();
            // An empty write access, begun and ended with no value altered, is enough for the grid
            // to count as changed.
            handle.AccessData_ReadWrite_Begin();
            handle.Imp_AccessData_ReadWrite_End();
            if (keepAnotherHolder)
                holder = handle;
            RunLater([&notes, instance] {
                try {
                    // May wait on the "Save?" question, which is why it runs later and the next
                    // step can answer. The document can be gone when it returns, so the instance
                    // is not used afterwards.
                    Manager()->HandleCloseDocumentRequest(instance);
                    notes.push_back("closed");
                } catch (const KV_CancelCurrentOperationException &) {
                    notes.push_back("cancelled");
                }
                KeepGoing();
            });
        });
    };
    const auto noteQuestion = Step([&notes] {
        KVF_DialogBox *dialog = FrontDialog();
        std::string text = dialog ? Str(dialog->GetTitle()) : "none";
        std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
        if (dialog)
            FindAll(dialog->GetClientGlyph(), texts);
        for (auto *t : texts)
            text += "|" + Str(t->GetText());
        notes.push_back(text);
    });
    RunPlotProgram({
        Step([&] { Manager()->LoadCommandLineDocument(first); }),
        changeGridAndClose(false, otherHolder),
        noteQuestion,
        [] { TypeKeyAndGoOn('N'); },
        Step([&] { notes.push_back(std::to_string(NumDocuments())); }),
        Step([&] { Manager()->LoadCommandLineDocument(second); }),
        changeGridAndClose(true, otherHolder),
        Step([&] { notes.push_back(std::to_string(NumDocuments())); }),
        Step([&] { otherHolder = SRBGF_SectionTreeHandle(); }),
    });
    // The first three entries are the question, "closed" after the answer No, and a count of 0.
    // The second close has no step to answer a question, so "closed" and 0 straight after it show
    // that none was asked.
    ASSERT_EQ(notes.size(), 5u) << testing::PrintToString(notes);
    EXPECT_EQ(notes[0],
              "Save?|The grid cone.grd has been changed, but the changes have not been saved.  Do you "
              "want to save the changes before closing this grid?");
    EXPECT_EQ(notes[1], "closed");
    EXPECT_EQ(notes[2], "0");
    EXPECT_EQ(notes[3], "closed");
    EXPECT_EQ(notes[4], "0");
}

// A plot file whose values cannot all be read as stored is offered to be opened with those at
// their defaults, each named in the question: No opens nothing; Yes opens the plot with the
// defaults, marked changed, and the file keeps its bytes until the plot is saved.
TEST(PlotDocument, AValueThatCannotBeReadIsOfferedAtItsDefaultAndAnsweredBothWays) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KV_FileName grid = WriteCone(folder, "cone.grd");
    Set options;
    options.SetPrimaryGridFilename(grid);
    // A value that can be read, set to see that it survives beside the ones that fall back to
    // their defaults.
    options.SetGridPoints_Show(true);
    KV_RegistryFolder stored;
    options.SaveTo(&stored);
    // The options are first stored whole and then two values are overwritten in the stored form.
    // One lies at the top level and one deep inside a list, so the test covers how the question
    // names both kinds of place.
    KV_SetInt32(&stored, "RotationCategory", 17);
    // The first contour style. It is item 0 here, while the question counts from 1 and calls it
    // "ContourStyles/1/LabelFont/FontFamily".
    auto *style =
        static_cast<KV_RegistryFolder *>(stored.GetSequence(KV_String("ContourStyles"))->GetItem(0));
    KV_SetInt32(style->GetFolder(KV_String("LabelFont")), "FontFamily", 9);
    const KV_FileName file = folder.File("damaged.lmr");
    // Written straight from the registry folder. A LumaraPlot could not be used for this, because
    // it writes from an option set and not from stored values like these.
    KVXREG_SaveFolderToFileInXMLFormat(file, stored, "LumaraPlot", TESSAM_GetPlotDocumentTypeUID());
    const fs::path path = folder.Path / "damaged.lmr";
    const std::string bytes = Bytes(path);
    std::vector<std::string> notes;
    // Opens the file and waits for the answer to the question. Whether the load returns or is
    // cancelled, the number of documents is noted afterwards, which gives 0 after No and 1 after
    // Yes.
    const auto open = [&] {
        RunLater([&] {
            try {
                Manager()->LoadCommandLineDocument(file);
            } catch (const KV_CancelCurrentOperationException &) {
            }
            notes.push_back("documents " + std::to_string(NumDocuments()));
            KeepGoing();
        });
    };
    // A plain function and not a step, because the two steps that use it also press a key and go
    // on by themselves.
    const auto noteQuestion = [&notes] {
        KVF_DialogBox *dialog = FrontDialog();
        std::string text = dialog ? Str(dialog->GetTitle()) : "none";
        std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
        if (dialog)
            FindAll(dialog->GetClientGlyph(), texts);
        for (auto *t : texts)
            text += "|" + Str(t->GetText());
        notes.push_back(text);
    };
    bool neededSaving = false;
    std::string bytesBeforeSave;
    Set opened, saved;
    KV_ReportError_RegisterCallbackFun(CaptureError);
    ReportedErrors.clear();
    RunPlotProgram({
        Step(open),
        [&] {
            noteQuestion();
            TypeKeyAndGoOn('N');
        },
        Step(open),
        [&] {
            noteQuestion();
            TypeKeyAndGoOn('Y');
        },
        Step([&] {
            LumaraPlotDocumentInstance *instance = FocusPlotView()->GetPlotDocumentInstance();
            // The options and the bytes are taken before the save, since the save rewrites the
            // file. The two are compared later with what the file held before and after it.
            opened = instance->AccessPlot_ReadOnly().AccessPlotOptionsSet_ReadOnly();
            neededSaving = instance->GetNeedsToBeSaved();
            bytesBeforeSave = Bytes(path);
            Manager()->HandleSaveRequest(instance);
            try {
                // A failure to read the saved file becomes a fifth note with its reason, and the
                // check on the number of notes then prints it.
                LumaraPlot read;
                read.ReadFromLumara4PlotFormatFile(file);
                saved = read.AccessPlotOptionsSet_ReadOnly();
            } catch (const KV_Exception &e) {
                notes.push_back("saved file: " + Str(e.GetDescription()));
            }
        }),
    });
    ASSERT_EQ(notes.size(), 4u) << testing::PrintToString(notes);
    // Entries 0 and 2 are the two questions, asked in the same words both times: answering No the
    // first time changes nothing about the second.
    for (const size_t question : {size_t(0), size_t(2)}) {
        EXPECT_EQ(notes[question].rfind("Damaged Plot|The plot file \"", 0), 0u) << notes[question];
        for (const char *named : {"damaged.lmr", "\"RotationCategory\", default 0",
                                  "\"ContourStyles/1/LabelFont/FontFamily\", default 1"})
            EXPECT_NE(notes[question].find(named), std::string::npos) << named << "\n" << notes[question];
    }
    EXPECT_EQ(notes[1], "documents 0");
    EXPECT_EQ(notes[3], "documents 1");
    // The damage is told by the question alone; no error report comes with it.
    EXPECT_TRUE(ReportedErrors.empty()) << testing::PrintToString(ReportedErrors);
    EXPECT_TRUE(neededSaving);
    EXPECT_EQ(bytesBeforeSave, bytes);
    EXPECT_EQ(opened.GetRotationCategory(), Set::RotationCategory_NorthUp);
    EXPECT_TRUE(opened.GetGridPoints_Show());
    // Saved, the file holds the defaults and reads as it stands.
    EXPECT_TRUE(saved == opened);
}

} // namespace

namespace {

// The plot view's commands: "&Options..." opens the options dialog titled after the document,
// "&Display Contour Areas" the report, and "Create &Movie..." is enabled.
TEST(PlotDocument, PlotCommandsOpenTheirDialogs) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KV_FileName plotFile = WritePlot(folder, "cone.lmr", WriteCone(folder, "cone.grd"));
    std::vector<std::string> notes;
    // Makes a step that sends one command to the plot view. It takes the command's own type, so
    // any of the commands can be passed. The posted work takes ownership of the message and
    // deletes it when done, so a step made here can run once and not again.
    const auto send = [](auto *message) {
        return [message] {
            RunLater([message] {
                std::unique_ptr<KVF_CommandMessage> owned(message);
                try {
                    // The commands sent here open dialogs and return when those close. The look at
                    // the open dialog is therefore the next step's work, and Escape ends the call
                    // with the cancel exception or with a plain return.
                    FocusPlotView()->HandleCommand(*owned, false);
                } catch (const KV_CancelCurrentOperationException &) {
                }
                KeepGoing();
            });
        };
    };
    const auto noteFront = Step([&notes] {
        KVF_DialogBox *dialog = FrontDialog();
        notes.push_back(dialog ? Str(dialog->GetTitle()) : "none");
    });
    RunPlotProgram({
        Step([&] { Manager()->LoadCommandLineDocument(plotFile); }),
        Step([&notes] {
            // "on" needs both that the view answered the update message and that it left the
            // command enabled. A command the view does not know reads "off".
            const auto enabled = [](KVF_StandardCommandUpdateMessage &&update) {
                FocusPlotView()->HandleUpdate(update, false);
                return std::string(update.IsHandled() && update.Enabled ? "on" : "off");
            };
            notes.push_back("options " + enabled(Lumara_Plot_EditOptionsCommandUpdateMessage()) + " areas " +
                            enabled(Lumara_Plot_DisplayContourAreasCommandUpdateMessage()) + " grid " +
                            enabled(Lumara_Plot_DisplayPlotsPrimaryGridCommandUpdateMessage()) + " movie " +
                            enabled(Lumara_Plot_CreateMovieCommandUpdateMessage()));
            // The view answers this message by putting itself into View, which is how other code
            // can find the plot view it is dealing with.
            Lumara_FindStandardPlotDocumentViewMessage find;
            FocusPlotView()->HandleUpdate(find, false);
            notes.push_back(find.View == FocusPlotView() ? "found" : "not found");
        }),
        send(new Lumara_Plot_EditOptionsCommandMessage(0)),
        noteFront,
        [] { TypeKeyAndGoOn(VK_ESCAPE); },
        send(new Lumara_Plot_DisplayContourAreasCommandMessage),
        noteFront,
        Step([] {
            fs::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
            RECT r{};
            GetWindowRect(FrontDialog()->GetContainingWindow()->GetWindowHandle(), &r);
            W32SI_SaveScreenPng((std::string(SONDREL_BINARY_DIR) + "/demo/lumara-contour-areas.png").c_str(),
                                &r);
        }),
        [] { TypeKeyAndGoOn(VK_ESCAPE); },
        noteFront,
    });
    // The last "none" shows that Escape closed the report and that no dialog was left open behind
    // it.
    EXPECT_EQ(notes, (std::vector<std::string>{"options on areas on grid on movie on", "found",
                                               "Options for plot cone.lmr", "Contour Areas", "none"}));
}

} // namespace

namespace {

// Plot > Options... of a plot printed at 1:24,000: the legend page previews the legend over the
// plot as the print shows it, named by the plot's own file and with its scale bar at the print's
// scale, not as "Sample Plot.lmr" at the placeholder's 1:100,000.
TEST(PlotDocument, TheLegendPagePreviewsThePlotsNameAndThePrintsScale) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    LumaraPlot plot;
    plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(WriteCone(folder, "cone.grd"));
    // The form asks for the plot, a scale bar and the plot's file name, which are the parts whose
    // preview is checked below.
    plot.AccessPlotOptionsSet_ReadWrite().SetLegend_Form(KVFORM_Form("{Plot}{MapScale}{PlotFilename}"));
    const KV_FileName plotFile = folder.File("Night Field.lmr");
    plot.WriteToLumara4PlotFormatFile(plotFile);
    lumara_dialog_test::DialogRun run;
    // The dialog helpers report into the run that this pointer names. The run is a local variable,
    // so the pointer is set back to null before the test ends.
    lumara_dialog_test::CurrentRun() = &run;
    std::string title, shownName;
    int32_t scaleBars = 0;
    double scale = 0;
    RunPlotProgram({
        Step([&] {
            // The print options are written to the registry first and then loaded from it. The
            // load has to come after both values and before the dialog opens, as the preview takes
            // its scale from the loaded options.
            KV_RegistryFolder *options =
                KV_GetApplicationConfigurationRegistry()->GetFolder("PrintOptionsConfiguration");
            KV_SetBool(options, "PrintToScale", true);
            KVGIS_SetMapScale(options, "Scale", KVGIS_MapScale(24000));
            Lumara::PrintOptions::LoadFromAppRegistry();
            Manager()->LoadCommandLineDocument(plotFile);
        }),
        [] {
            RunLater([] {
                Lumara_Plot_EditOptionsCommandMessage message(0);
                try {
                    FocusPlotView()->HandleCommand(message, false);
                } catch (const KV_CancelCurrentOperationException &) {
                }
                KeepGoing();
            });
        },
        lumara_dialog_test::SelectPage("Legend"),
        Step([] {}),
        Step([&] {
            KVF_DialogBox *dialog = FrontDialog();
            title = dialog ? Str(dialog->GetTitle()) : "none";
            // The preview's compiler is shared, so while the options dialog is open it can be
            // asked what the legend was made with. A compiler of another class would throw
            // std::bad_cast here.
            auto &compiler = dynamic_cast<Lumara_DocumentStreamContentCompiler &>(
                Lumara_GetSampleDocumentStreamContentCompiler());
            shownName = Str(compiler.GetPlotFileName().GetFileName());
            scaleBars = compiler.GetAdaptor()->GetNumMapScalePictures();
            // Guards the access to the first scale bar. When there is none, scale stays 0 and the
            // check on the count reports the failure.
            if (scaleBars > 0)
                scale = compiler.GetAdaptor()->GetMapScalePicture(0)->GetScale().GetScaleRatio();
        }),
        [] { TypeKeyAndGoOn(VK_ESCAPE); },
    });
    lumara_dialog_test::CurrentRun() = nullptr;
    // A name with a space in it stands in quotes in the title, while "cone.lmr" in the test of the
    // commands stands without them.
    EXPECT_EQ(title, "Options for plot \"Night Field.lmr\"");
    EXPECT_EQ(run.Notes, std::vector<std::string>{});
    EXPECT_EQ(shownName, "Night Field.lmr");
    ASSERT_EQ(scaleBars, 1);
    EXPECT_NEAR(scale, 24000, 1);
}

} // namespace

namespace {

// Save As moves the plot to the new name and writes it there; the old file stays as it was.
TEST(PlotDocument, SaveAsWritesTheNewFileAndKeepsTheOld) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KV_FileName grid = WriteCone(folder, "cone.grd");
    const KV_FileName plotFile = WritePlot(folder, "cone.lmr", grid);
    const std::string oldBytes = Bytes(folder.Path / "cone.lmr");
    const std::string newName = sondrel_test::ProgramPath(folder.Path / "copy.lmr"); // as the dialog answers
    std::string shownName, savedLevels;
    RunPlotProgram({
        Step([&] { Manager()->LoadCommandLineDocument(plotFile); }),
        Step([&] {
            LumaraPlotDocumentInstance *instance = FocusPlotView()->GetPlotDocumentInstance();
            // The edit makes the new file differ from the old one in a known option, so the two
            // can be told apart by what they hold.
            LumaraPlot &plot = instance->AccessPlot_ReadWrite_Begin();
            plot.AccessPlotOptionsSet_ReadWrite().SetContourTopology(
                Set::ContourTopology_AdjacentNestedRings);
            instance->AccessPlot_ReadWrite_End();
            W32SI_CommonDialogAnswer answer;
            answer.kind = W32SI_DIALOG_SAVEFILE;
            answer.confirm = TRUE;
            // The answer keeps just a pointer to the characters, so newName lives outside the step
            // and stays unchanged until the dialog has been answered.
            answer.fileName = newName.c_str();
            // Queued before the request: the file dialog is answered from the queue and opens no
            // window that a later step could type into.
            W32SI_QueueCommonDialogAnswer(&answer);
            Manager()->HandleSaveAsRequest(instance);
            // After Save As the document bears the new name and counts as saved. If it were still
            // marked as changed, " modified" would be added and the comparison below would fail.
            shownName = Str(instance->GetFileName().GetFileName()) +
                        (instance->GetNeedsToBeSaved() ? " modified" : "");
            LumaraPlot read;
            read.ReadFromLumara4PlotFormatFile(KV_FileName(newName.c_str()));
            savedLevels = read.AccessPlotOptionsSet_ReadOnly().GetContourTopology() ==
                                  Set::ContourTopology_AdjacentNestedRings
                              ? "rings"
                              : "overlapping";
        }),
    });
    EXPECT_EQ(shownName, "copy.lmr");
    EXPECT_EQ(savedLevels, "rings");
    EXPECT_EQ(Bytes(folder.Path / "cone.lmr"), oldBytes);
}

// The first Save As of a new plot opens in the folder of its grid, or in the user's documents when
// it has no grid file (a background map only), with the plot's bare name: never in the program's current
// folder.
TEST(PlotDocument, FirstSaveAsOfANewPlotOpensBesideItsGrid) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    fs::create_directories(folder.Path / "study");
    const KV_FileName grid = WriteCone(folder, "study/cone.grd");
    // The user's documents folder is made when the dialog is pointed at it; one the test made is
    // removed again, so that the home is left as it was.
    char documents[MAX_PATH + 1] = {};
    // Asked before the program runs, while nothing has made the folder yet. A result other than
    // S_OK counts as "not there".
    const bool documentsExisted =
        ::SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents) == S_OK;
    // Tidies up at the end of the test, also when an ASSERT leaves it early. It acts when the
    // folder was not there before and its path is known.
    struct RemoveMadeDocuments {
        bool Existed;
        fs::path Folder;
        ~RemoveMadeDocuments() {
            std::error_code ignored;
            // Removes a folder just when it is empty, so anything stored there in the meantime is
            // kept. The error code takes the failure, so nothing is thrown from the destructor.
            if (!Existed && !Folder.empty())
                fs::remove(Folder, ignored);
        }
    } removeMadeDocuments{documentsExisted, documents[0] ? sondrel_test::SystemPath(documents) : fs::path()};
    struct Case {
        const char *Name;
        LumaraPlotDocumentInstanceInitializationToken::InitialPlotTypeType Type;
        KV_FileName Grid;
        std::string Folder; // where the dialog opens
    };
    // The folder of the grid is expected with a slash at its end. The documents folder is compared
    // as the program's own function returns it, so the test does not depend on how that path is
    // written.
    const std::vector<Case> cases = {
        {"a grid", LumaraPlotDocumentInstanceInitializationToken::InitialPlotType_Grid, grid,
         sondrel_test::ProgramPath(folder.Path / "study") + "/"},
        {"a background map only",
         LumaraPlotDocumentInstanceInitializationToken::InitialPlotType_BackgroundMapOnly, KV_FileName(),
         Str(KV_FileUtils::GetDocumentsDirectory())},
    };
    std::vector<std::pair<std::string, std::string>> asked;
    RunPlotProgram({
        Step([&] {
            for (const Case &c : cases) {
                LumaraPlotDocumentInstanceInitializationToken token;
                token.SetInitialPlotType(c.Type);
                // The plot of a background map gets no grid name at all, not an empty one.
                if (c.Grid.IsNotNull())
                    token.SetPrimaryGridFileName(c.Grid);
                // An empty file name makes the document an unsaved one, which is what gives it a
                // first Save As.
                Manager()->HandleNewRequest(&LumaraPlotDocumentType::GetTheInstance(), nullptr, KV_FileName(),
                                            &token);
                W32SI_CommonDialogAnswer answer;
                answer.kind = W32SI_DIALOG_SAVEFILE;
                // The dialog is answered with Cancel: the test wants to know where it would open,
                // and no file has to be written for that.
                answer.confirm = FALSE;
                W32SI_QueueCommonDialogAnswer(&answer);
                Manager()->HandleSaveAsRequest(FocusPlotView()->GetPlotDocumentInstance());
                W32SI_CommonDialogRecord record;
                // The newest record belongs to the request just made, since both cases run in one
                // program and add to one list.
                if (W32SI_GetCommonDialogRecord(W32SI_GetCommonDialogRecordCount() - 1, &record))
                    asked.emplace_back(record.initialDir, record.initialFile);
            }
        }),
    });
    ASSERT_EQ(asked.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(asked[i].first, cases[i].Folder) << cases[i].Name;
        EXPECT_EQ(asked[i].second.find('/'), std::string::npos) << cases[i].Name << ": " << asked[i].second;
        // The extension has to be the end of the name. In a name of 12 characters, for example, it
        // is found at 8.
        EXPECT_EQ(asked[i].second.rfind(".lmr"), asked[i].second.size() - 4) << cases[i].Name;
    }
}

// A plot whose grid lies beside it, named by its name alone, keeps that name when the document is
// saved: a copy of the work folder made after the save names and opens its own grid, not the
// original grid by its whole path.
TEST(PlotDocument, SaveKeepsAGridBesideThePlotNamedByItsName) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    fs::create_directories(folder.Path / "work");
    WriteCone(folder, "work/cone.grd");
    // The grid's bare name goes into the file, not a whole path. It has to be understood from the
    // plot's own folder.
    const KV_FileName plotFile = WritePlot(folder, "work/cone.lmr", KV_FileName("cone.grd"));
    std::string openedGrid;
    RunPlotProgram({
        Step([&] { Manager()->LoadCommandLineDocument(plotFile); }),
        Step([&] {
            LumaraPlotDocumentInstance *instance = FocusPlotView()->GetPlotDocumentInstance();
            LumaraPlot &plot = instance->AccessPlot_ReadWrite_Begin();
            // Once opened, the plot holds the grid's whole path. The save therefore has to turn it
            // back into the bare name, which the check of the file's text looks for.
            openedGrid = Str(plot.AccessPlotOptionsSet_ReadOnly().GetPrimaryGridFilename().GetPathName());
            plot.AccessPlotOptionsSet_ReadWrite().SetContourTopology(
                Set::ContourTopology_AdjacentNestedRings);
            instance->AccessPlot_ReadWrite_End();
            Manager()->HandleSaveRequest(instance);
        }),
    });
    EXPECT_EQ(openedGrid, sondrel_test::ProgramPath(folder.Path / "work/cone.grd"));
    const std::string saved = Bytes(folder.Path / "work/cone.lmr");
    EXPECT_NE(saved.find("name='PrimaryGridFilename' value='cone.grd'"), std::string::npos) << saved;
    // Looks for the folder anywhere in the file, so a whole path stored under some other option
    // would be found as well.
    EXPECT_EQ(saved.find(sondrel_test::ProgramPath(folder.Path / "work")), std::string::npos) << saved;

    // Copied after the save. The plot in the copy must lead to the grid in the copy, although the
    // grid in "work" is still there and could be opened by mistake.
    fs::copy(folder.Path / "work", folder.Path / "copy", fs::copy_options::recursive);
    LumaraPlot copy;
    copy.ReadFromLumara4PlotFormatFile(folder.File("copy/cone.lmr"));
    EXPECT_EQ(Str(copy.AccessPlotOptionsSet_ReadOnly().GetPrimaryGridFilename().GetAbsolutePathName()),
              sondrel_test::ProgramPath(folder.Path / "copy/cone.grd"));
    EXPECT_EQ(copy.AccessPlotOptionsSet_ReadOnly().GetContourTopology(),
              Set::ContourTopology_AdjacentNestedRings)
        << "the edit is saved";
}

// An older plot names the grid beside it by its whole path. Saved unchanged, and saved as itself
// (Yes to replacing it), the file holds the grid's name as the plot now writes it, relative to its
// folder, so that a copy of the folder opens its own grid; the whole path does not stay in the
// file.
TEST(PlotDocument, SaveAndSaveAsOverItselfWriteTheNamesAsTheyNowStand) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    // One way of saving, done in a folder of its own. Plot and Name are filled in by the loop
    // below. Modified starts at true so that a case that was not run fails.
    struct Case {
        std::string Work;
        bool SaveAs;
        KV_FileName Plot;
        std::string Name; // as the dialog answers
        bool Modified = true;
    };
    std::vector<Case> cases = {{"save", false, {}, {}}, {"saveas", true, {}, {}}};
    fs::create_directories(folder.Path / "elsewhere");
    for (Case &c : cases) {
        fs::create_directories(folder.Path / c.Work);
        const KV_FileName grid = WriteCone(folder, c.Work + "/cone.grd");
        // The older writer's whole path: the plot written in another folder, then copied beside
        // the grid.
        WritePlot(folder, "elsewhere/" + c.Work + ".lmr", grid);
        fs::copy_file(folder.Path / "elsewhere" / (c.Work + ".lmr"), folder.Path / c.Work / "cone.lmr");
        // Makes sure of the starting point: the copied file does hold the whole path, for instance
        // one ending in "/save/cone.grd'". If it held the bare name already, the checks after the
        // save would pass without the save having done anything.
        ASSERT_NE(Bytes(folder.Path / c.Work / "cone.lmr").find("/" + c.Work + "/cone.grd'"),
                  std::string::npos);
        c.Plot = folder.File(c.Work + "/cone.lmr");
        // Stored in the case because the dialog's answer takes a pointer to these characters while
        // the program runs.
        c.Name = sondrel_test::ProgramPath(folder.Path / c.Work / "cone.lmr");
    }
    RunPlotProgram({
        Step([&] {
            for (Case &c : cases) {
                Manager()->LoadCommandLineDocument(c.Plot);
                // The plot loaded last has the focus, so this is the document of the present case
                // although the one before it is still open.
                LumaraPlotDocumentInstance *instance = FocusPlotView()->GetPlotDocumentInstance();
                if (c.SaveAs) {
                    W32SI_CommonDialogAnswer answer;
                    answer.kind = W32SI_DIALOG_SAVEFILE;
                    answer.confirm = TRUE;
                    answer.fileName = c.Name.c_str();
                    W32SI_QueueCommonDialogAnswer(&answer);
                    Manager()->HandleSaveAsRequest(instance);
                } else {
                    Manager()->HandleSaveRequest(instance);
                }
                c.Modified = instance->GetNeedsToBeSaved();
            }
        }),
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Work);
        EXPECT_FALSE(c.Modified);
        const std::string saved = Bytes(folder.Path / c.Work / "cone.lmr");
        // The quote marks are part of the search, so a longer path that merely ends in "cone.grd"
        // does not match.
        EXPECT_NE(saved.find("name='PrimaryGridFilename' value='cone.grd'"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("/" + c.Work + "/cone.grd'"), std::string::npos) << saved;
    }
}

} // namespace

namespace {

// "Export to GIS" with the stored options writes the plot as shapefiles named after the document,
// in the grid's own coordinate system, and a notice names every file written, with its folder.
TEST(PlotDocument, ExportToGISWithTheStoredOptionsWritesBesideThePlot) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KV_FileName plotFile = WritePlot(folder, "cone.lmr", WriteCone(folder, "cone.grd"));
    std::string notice = "none";
    RunPlotProgram({
        Step([&] { Manager()->LoadCommandLineDocument(plotFile); }),
        [] {
            // These options are shared by the whole program. Choosing the shapefile filter by its
            // registry name is what the export dialog would otherwise have stored.
            KVGISxKVF_GISPictureGlyphUtils_ExportToGIS::AccessCommonOptions()
                .CurrentExportFilterRegistryKeyName =
                KVGIS_ShapefileVectorExportFilterType::GetInstance().GetRegistryKeyName();
            RunLater([] {
                KVGISxKVF_ExportToGISCommandMessage command(false);
                FocusPlotView()->HandleCommand(command, false);
                KeepGoing();
            });
        },
        [&] {
            if (KVF_DialogBox *d = FrontDialog()) {
                notice = Str(d->GetTitle());
                std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
                FindAll(d->GetClientGlyph(), texts);
                for (auto *t : texts)
                    notice += "|" + Str(t->GetText());
            }
            TypeKeyAndGoOn(VK_RETURN);
        },
    });
    const std::string prefix = "Export Complete|The export wrote these files in the folder \"" +
                               sondrel_test::ProgramPath(folder.Path) + "/\":\n";
    // The folder is named once at the head of the notice, and the files follow it one to a line.
    EXPECT_EQ(notice.rfind(prefix, 0), 0u) << notice;
    for (const char *file : {".prj", ".shp", ".dbf", ".shx"})
        EXPECT_NE(notice.find(file), std::string::npos) << file << " in " << notice;
    // Each shapefile has its own projection file, as the batch export writes them; no other.
    EXPECT_EQ(notice.find("\n    cone.prj"), std::string::npos) << notice;
    EXPECT_FALSE(fs::exists(folder.Path / "cone.prj"));
    std::vector<std::string> shapefiles;
    for (const auto &entry : fs::directory_iterator(folder.Path))
        if (entry.path().extension() == ".shp")
            shapefiles.push_back(entry.path().filename().string());
    // Without this check an export that wrote nothing would pass, as the loop below would have
    // nothing to look at.
    ASSERT_FALSE(shapefiles.empty());
    for (const std::string &name : shapefiles) {
        EXPECT_EQ(name.rfind("cone", 0), 0u) << name;
        // The projection file has the shapefile's own name with the other extension, so
        // "cone_ContourLine_Lines.shp" goes with "cone_ContourLine_Lines.prj".
        const std::string projection = Bytes(folder.Path / fs::path(name).replace_extension(".prj"));
        EXPECT_NE(projection.find("UTM zone 18"), std::string::npos) << projection;
        EXPECT_NE(projection.find("central_meridian\",-75"), std::string::npos) << projection;
    }
}

// "Export to GIS" in the window at the batch's scale (1:24,000) writes what "-se" writes for the
// same grid and plot: the same files, byte for byte, and a notice that names each of them; no
// projection file for the base name stands beside the shapefiles' own.
TEST(PlotDocument, ExportToGISWritesWhatTheBatchShapefileExportWrites) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KV_FileName plotFile = WritePlot(folder, "cone.lmr", WriteCone(folder, "cone.grd"));
    std::string notice = "none";
    using ExportToGIS = KVGISxKVF_GISPictureGlyphUtils_ExportToGIS;
    RunPlotProgram({
        Step([&] { Manager()->LoadCommandLineDocument(plotFile); }),
        [] {
            ExportToGIS::OptionsType &o = ExportToGIS::AccessCommonOptions();
            o.CurrentExportFilterRegistryKeyName =
                KVGIS_ShapefileVectorExportFilterType::GetInstance().GetRegistryKeyName();
            o.ExportScale_Method = ExportToGIS::ExportScale_UserSpecified;
            // Taken from the export filter's own constant, so the window and the batch stay at the
            // same scale if that default changes. Files made at different scales could not be
            // expected to agree byte for byte.
            o.ExportScale_UserSpecified = KVGIS_MapScale(KVGIS_ExportFilter::DefaultExportScaleRatio);
            RunLater([] {
                KVGISxKVF_ExportToGISCommandMessage command(false);
                FocusPlotView()->HandleCommand(command, false);
                KeepGoing();
            });
        },
        [&] {
            if (KVF_DialogBox *d = FrontDialog()) {
                std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
                FindAll(d->GetClientGlyph(), texts);
                notice = texts.empty() ? "" : Str(texts[0]->GetText());
            }
            TypeKeyAndGoOn(VK_RETURN);
        },
    });
    // The window's files moved aside, the batch writes its own for the same base name.
    std::map<std::string, std::string> byWindow, byBatch;
    // Both exports write the same names into one folder. The window's files are read and moved
    // into this subfolder first, so what is found beside the plot afterwards can have come from
    // the batch alone.
    fs::create_directories(folder.Path / "window");
    for (const auto &entry : fs::directory_iterator(folder.Path))
        if (entry.is_regular_file() && entry.path().stem().string().rfind("cone_", 0) == 0) {
            byWindow[entry.path().filename().string()] = Bytes(entry.path());
            fs::rename(entry.path(), folder.Path / "window" / entry.path().filename());
        }
    ASSERT_FALSE(byWindow.empty()) << notice;
    // The notice puts each file on a line of its own with four spaces before it. Searching with
    // them keeps a name from matching the end of a longer one.
    for (const auto &[name, bytes] : byWindow)
        EXPECT_NE(notice.find("\n    " + name), std::string::npos) << name << " in " << notice;
    EXPECT_FALSE(fs::exists(folder.Path / "cone.prj"));
    // Runs the program itself as a separate process with the grid, the plot and the output name.
    // Its settings folders lie in the test's folder, so options stored by the user or by the run
    // above have no effect on the files.
    const sondrel_test::ProgramResult batch = sondrel_test::RunProgram(
        {LUMARA_PROGRAM, "-se", (folder.Path / "cone.grd").string(), "default",
         (folder.Path / "cone.lmr").string(), (folder.Path / "cone.shp").string()},
        sondrel_test::Stream::Capture, sondrel_test::Stream::Capture, std::chrono::minutes(2),
        {"SONDREL_DISPLAY=headless", "XDG_STATE_HOME=" + (folder.Path / "state").string(),
         "XDG_CONFIG_HOME=" + (folder.Path / "config").string()});
    ASSERT_EQ(batch.ExitCode, 0) << batch.Output;
    // The "window" folder is passed over here, as it is not a regular file.
    for (const auto &entry : fs::directory_iterator(folder.Path))
        if (entry.is_regular_file() && entry.path().stem().string().rfind("cone_", 0) == 0)
            byBatch[entry.path().filename().string()] = Bytes(entry.path());
    std::vector<std::string> windowNames, batchNames;
    for (const auto &[name, bytes] : byWindow)
        windowNames.push_back(name);
    for (const auto &[name, bytes] : byBatch)
        batchNames.push_back(name);
    // Maps are ordered by key, so both lists are sorted and can be compared directly whatever
    // order the folder was read in.
    EXPECT_EQ(windowNames, batchNames);
    for (const auto &[name, bytes] : byBatch) {
        // A file missing on the window's side is already told by the comparison of the names.
        // Looking it up with [] would add an empty entry for it.
        if (byWindow.count(name)) {
            // Compared as a plain true or false, so a failure prints the file's name and not its
            // binary contents.
            EXPECT_TRUE(byWindow[name] == bytes) << name << " differs";
        }
    }
}

// "Export to GIS" of a plot whose grid has its nodes on one line says, as the batch export says,
// that the grid cannot be contoured, and writes no file (no empty shapefile, no projection file).
TEST(PlotDocument, ExportToGISOfAOneRowGridSaysItCannotBeContoured) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    KV_Array2D<double> values(11, 1);
    // The values run from 50 to 90 in steps of 4 along a single row. Contour lines need cells, and
    // a grid one node wide has none.
    for (int32_t i = 0; i < 11; ++i)
        values(i, 0) = 50 + 4 * i;
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Row", 11, 1, 100, 100, SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(499000, 4399000), 0, values));
    const KV_FileName grid = folder.File("row.grd");
    SRGF_WriteToSRGFFormatFile(grid, tree, SRGF_StreamWriter_Binary);
    const KV_FileName plotFile = WritePlot(folder, "row.lmr", grid);
    // Static, because the report function below captures nothing and could not reach a local
    // variable of the test.
    static std::vector<std::string> reported;
    reported.clear();
    size_t beforeExport = 0;
    RunPlotProgram({
        Step([&] {
            // Every report is kept, none shown: the plot's own warning on drawing comes first.
            KV_SetErrorReportFunction([](const KV_Exception &e, KV_ReportErrorLevelType) {
                reported.push_back(Str(e.GetName()) + "|" + Str(e.GetDescription()));
            });
            Manager()->LoadCommandLineDocument(plotFile);
        }),
        Step([&] {
            // Splits the reports: those up to here come from opening and drawing the plot, and
            // those after it from the export.
            beforeExport = reported.size();
            KVGISxKVF_GISPictureGlyphUtils_ExportToGIS::AccessCommonOptions()
                .CurrentExportFilterRegistryKeyName =
                KVGIS_ShapefileVectorExportFilterType::GetInstance().GetRegistryKeyName();
            KVGISxKVF_ExportToGISCommandMessage command(false);
            // Can run directly in the step, since reports are collected and not shown, and no box
            // waits for an answer.
            FocusPlotView()->HandleCommand(command, false);
        }),
    });
    ASSERT_GE(reported.size(), beforeExport);
    const std::vector<std::string> exported(reported.begin() + std::ptrdiff_t(beforeExport), reported.end());
    // The expected text comes from the plot class itself. The test asks that the export reports
    // exactly this one message, whatever its wording.
    EXPECT_EQ(exported, std::vector<std::string>{"Grid cannot be contoured|" +
                                                 Str(LumaraPlot::GetUncontourableGridText(grid))});
    for (const auto &entry : fs::directory_iterator(folder.Path))
        EXPECT_NE(entry.path().extension(), ".shp") << entry.path();
}

// "Export to GIS" to a name typed by hand that names a folder, or that no file system takes, is
// refused with the reason and writes nothing (the folder's files once went beside it, and the
// long name failed without a word why).
TEST(PlotDocument, ExportToGISRefusesAFolderOrAnOverlongNameAsItsName) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KV_FileName plotFile = WritePlot(folder, "cone.lmr", WriteCone(folder, "cone.grd"));
    fs::create_directories(folder.Path / "out");
    // 300 characters is over the 255 that the expected message gives as the limit for one file
    // name.
    const std::string overlong(300, 'n');
    // The base name to export to and the beginning of the report it should bring. Just the
    // beginning is compared, so the message may go on after it.
    const struct {
        KV_FileName Base;
        std::string Said;
    } cases[] = {
        {folder.File("out"),
         "Export to GIS|\"" + sondrel_test::ProgramPath(folder.Path / "out") + "\" is a folder."},
        {folder.File("out/" + overlong), "Export to GIS|The file name \"" + overlong +
                                             "\" is 300 characters long; a file name may have at most 255"},
    };
    static std::vector<std::string> reported;
    reported.clear();
    // Holds the number of reports before each export, so that the first report belonging to each
    // case can be found afterwards.
    std::vector<size_t> before;
    using ExportToGIS = KVGISxKVF_GISPictureGlyphUtils_ExportToGIS;
    std::vector<std::function<void()>> steps{Step([&] {
        KV_SetErrorReportFunction([](const KV_Exception &e, KV_ReportErrorLevelType) {
            reported.push_back(Str(e.GetName()) + "|" + Str(e.GetDescription()));
        });
        Manager()->LoadCommandLineDocument(plotFile);
    })};
    // The steps run after this loop has ended. The captured c still works then, because it refers
    // to an element of the cases array, which outlives the run.
    for (const auto &c : cases)
        steps.push_back(Step([&] {
            before.push_back(reported.size());
            ExportToGIS::OptionsType &o = ExportToGIS::AccessCommonOptions();
            o.CurrentExportFilterRegistryKeyName =
                KVGIS_ShapefileVectorExportFilterType::GetInstance().GetRegistryKeyName();
            // The option stays set for the whole program, so the last step puts it back to the
            // document's own name.
            o.DestinationBaseFile_Method = ExportToGIS::DestinationBaseFile_ManuallySpecified;
            o.DestinationBaseFile_ManuallySpecified = c.Base;
            KVGISxKVF_ExportToGISCommandMessage command(false);
            // Reported as the command's dispatch reports what a command throws.
            try {
                FocusPlotView()->HandleCommand(command, false);
            } catch (const KV_Exception &e) {
                KV_ReportError(e);
            }
        }));
    steps.push_back(Step([] {
        ExportToGIS::AccessCommonOptions().DestinationBaseFile_Method =
            ExportToGIS::DestinationBaseFile_FromDocument;
    }));
    RunPlotProgram(steps);
    ASSERT_EQ(before.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // There has to be a new report for this case, or the next line would read past the end of
        // the list.
        ASSERT_GT(reported.size(), before[i]) << i;
        EXPECT_EQ(reported[before[i]].rfind(cases[i].Said, 0), 0u) << reported[before[i]];
    }
    // Searched with the subfolders, because files written by mistake could lie inside "out" as
    // well as beside it.
    for (const auto &entry : fs::recursive_directory_iterator(folder.Path))
        EXPECT_NE(entry.path().extension(), ".shp") << entry.path();
}

} // namespace

namespace {

// What gm identify reads as the size of an image file, or nothing without gm.
std::optional<std::string> IdentifiedSize(const fs::path &file) {
    // An outside reader is a check that the program's own image code cannot give. It is left out
    // when the tool is not installed, so the test still runs on such a machine.
    if (!sondrel_test::ProgramOnPath("gm"))
        return std::nullopt;
    // The answer has the form "640x400 PNG". The line end that the tool may add is cut off so the
    // text can be compared whole.
    std::string out = sondrel_test::ProgramOutput({"gm", "identify", "-format", "%wx%h %m", file.string()});
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// Packs a colour as 0xRRGGBB, the form in which the screen's pixels are compared below. The fill
// colour (200, 30, 40) becomes 0xC81E28.
uint32_t Rgb(const KVR_Color &c) {
    return (uint32_t(c.GetRed()) << 16) | (uint32_t(c.GetGreen()) << 8) | c.GetBlue();
}

// "Export to &Bitmap..." of the plot view writes the view's plot at the size asked for: the filled
// top contour at the cone's peak in the middle and the view's background in the corner, the
// colours the view itself shows there. The file proposed is the plot's name in the plot's folder,
// whatever the last export wrote, and a notice says where it went.
TEST(PlotDocument, ExportToBitmapWritesWhatTheViewShowsAtTheAskedSize) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KVR_Color fill(200, 30, 40);
    LumaraPlot plot;
    Set &o = plot.AccessPlotOptionsSet_ReadWrite();
    o.SetPrimaryGridFilename(WriteCone(folder, "cone.grd"));
    // One level at 90 gives a filled disc round the peak: 100 - 0.05 * r = 90 at r = 200 m. The
    // middle of the picture lies in it, and the corners of the home view lie far outside.
    o.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
    Set::ContourLevels_ManualExact_LevelsListType levels;
    levels.AddToTail({"90", Set::GetContourStyleID_Primary()});
    o.SetContourLevels_ManualExact_Levels(levels);
    Set::ContourStyleListType styles = o.GetContourStyles();
    styles.GetHead()->Value.FillContour = true;
    styles.GetHead()->Value.FillColor = fill;
    o.SetContourStyles(styles);
    // The gradient would colour the area outside the disc too, and the corner would then not show
    // the view's background.
    o.SetColorGradient_Show(false);
    const KV_FileName plotFile = folder.File("cone.lmr");
    plot.WriteToLumara4PlotFormatFile(plotFile);
    const fs::path png = folder.Path / "cone.png";
    uint32_t viewMiddle = 0, viewCorner = 0;
    std::string outcome = "not run", proposed, notice;
    using Exporter = KVPICxKVF_ImageExporter;
    RunPlotProgram({
        Step([&] { Manager()->LoadCommandLineDocument(plotFile); }),
        Step([&] { SetWindowPos(MainWindowHandle(), nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOMOVE); }),
        Step([&] {
            FocusPlotView()->GetPictureGlyph()->GotoHomeView();
            KV_RegistryFolder *options = Exporter::GetFileExportOptions();
            // The last export wrote into the working folder.
            KVIMGIO_WriteOptionsToken token;
            // A name from an earlier export that differs from the plot's. The dialog has to
            // propose "cone.png" beside the plot in spite of it.
            token.SetFileName(KV_FileName("output"));
            Exporter::SetOption_WriteOptionsToken(options, token);
            Exporter::SetOption_ImageSizeInPixelsMethod(options, Exporter::ImageSizeInPixels_AsGiven);
            Exporter::SetOption_ImageSizeInPixels(options, KV_Point<int32_t>(640, 400));
            Exporter::SetOption_AreaToDraw(options, Exporter::AreaToDraw_CurrentView);
        }),
        Step([&] {
            LumaraGISPictureGlyph *glyph = FocusPlotView()->GetPictureGlyph();
            // The picture's place on the screen, without the frames and bars of the window round
            // it.
            const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetPictureBoundingBox());
            std::vector<uint32_t> pixels;
            int w = 0, h = 0;
            W32SI_GetScreenPixels(&pixels, &w, &h);
            const auto at = [&](int x, int y) {
                // Pixels lie row after row, so the index is y * w + x. The mask drops the top
                // byte, which is not part of the colour.
                return pixels[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF;
            };
            viewMiddle = at(r.x + r.width / 2, r.y + r.height / 2);
            // Two pixels in from the corner, to stay clear of a border. The exported image is read
            // at the same distance from its own corner.
            viewCorner = at(r.x + 2, r.y + 2);
        }),
        [&] {
            RunLater([&] {
                KVPICxKVF_ExportToFileCommandMessage command;
                try {
                    // Waits for the options dialog and then for the notice. The outcome is
                    // therefore written after both have been answered by the next two steps.
                    FocusPlotView()->GetPictureGlyph()->HandleCommand(command, true);
                    outcome = command.IsHandled() ? "handled" : "not handled";
                } catch (const KV_CancelCurrentOperationException &) {
                    outcome = "cancelled";
                }
                KeepGoing();
            });
        },
        // The export options dialog opens on the stored options; Enter confirms them.
        [&] {
            std::vector<KVIMGIOxKVF_WriteOptionsTokenInputGlyph *> inputs;
            if (KVF_DialogBox *d = FrontDialog())
                FindAll(d->GetClientGlyph(), inputs);
            // Reads the text as the field shows it, so the whole proposed path is checked and not
            // just the file's name.
            if (!inputs.empty())
                proposed = Str(inputs[0]->GetFileNameInput()->GetTextEditGlyph()->GetText());
            TypeKeyAndGoOn(VK_RETURN);
        },
        [&] {
            std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
            if (KVF_DialogBox *d = FrontDialog())
                FindAll(d->GetClientGlyph(), texts);
            for (auto *t : texts)
                notice += Str(t->GetText());
            TypeKeyAndGoOn(VK_RETURN);
        },
    });
    EXPECT_EQ(proposed, sondrel_test::ProgramPath(png));
    EXPECT_EQ(notice, "The image was written to \"" + sondrel_test::ProgramPath(png) + "\".");
    EXPECT_EQ(outcome, "handled");
    ASSERT_TRUE(fs::exists(png));
    const KVIMG_Image image = KVIMGIO_LoadFromFile(KV_FileName(sondrel_test::ProgramPath(png).c_str()), 0,
                                                   KVIMGIO_ImageFormatBestGuess_None);
    ASSERT_EQ(image.GetWidth(), 640);
    ASSERT_EQ(image.GetHeight(), 400);
    EXPECT_EQ(viewMiddle, Rgb(fill));
    // (320, 200) is the middle of the 640 by 400 image. The image and the window differ in shape,
    // but the middle of the view is the middle of both.
    EXPECT_EQ(Rgb(image.GetPixelColor(320, 200)), viewMiddle);
    EXPECT_EQ(Rgb(image.GetPixelColor(2, 2)), viewCorner);
    // An image of one single colour could agree with the view at a point by chance; two different
    // colours at two points rule that out.
    EXPECT_NE(viewCorner, viewMiddle);
    if (const auto identified = IdentifiedSize(png))
        EXPECT_EQ(*identified, "640x400 PNG");
    else
        GTEST_LOG_(INFO) << "gm is not installed: the size was not checked by an outside reader";
}

} // namespace

namespace {

// The item of that text in a section of the main menu, groups looked through.
KVF_StandardTextMenuElement *MenuItem(const KVF_MenuElement *element, const std::string &text) {
    // Goes through the children in depth, each item before what lies below it, and returns the
    // first match. The element passed in is not compared itself. A null element has no children
    // and gives null.
    for (KVF_MenuElement *c = element ? element->GetFirstChild() : nullptr; c; c = c->GetNextSibling()) {
        // The text has to match exactly, with the "&" of its access key.
        if (auto *item = dynamic_cast<KVF_StandardTextMenuElement *>(c); item && Str(item->GetText()) == text)
            return item;
        if (KVF_StandardTextMenuElement *found = MenuItem(c, text))
            return found;
    }
    return nullptr;
}

// The item chosen as a click chooses it: its command sent to the main window.
std::function<void()> Choose(KVF_PLUGIN_AppMainMenu::MenuSectionType section, const std::string &text,
                             std::vector<std::string> &notes) {
    return [section, text, &notes] {
        // Looked up when the step runs and not when it is made, because the list of steps is put
        // together before the program has its menu.
        KVF_StandardTextMenuElement *item = MenuItem(KVF_PLUGIN_GetAppMainMenu()->GetSection(section), text);
        if (!item) {
            // A missing item is noted and the run goes on, so the test fails on its notes and does
            // not wait for a command that was not sent.
            notes.push_back("no item " + text);
            KeepGoing();
            return;
        }
        // A menu choice arrives as WM_COMMAND with the item's number in the low word and 0 in the
        // high word. It is posted, so this step returns before the command is carried out and a
        // dialog it opens does not hold the step up.
        PostMessageA(MainWindowHandle(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(item->GetMenuID()), 0), 0);
    };
}

// Plot > Options of a plot holding a million exact levels, chosen from the menu, opens on its
// Levels page (which refuses the list with the bound named), and File > Exit then ends the
// program: no step after it runs.
TEST(PlotDocument, ExitEndsTheProgramAfterTheLevelsPageOfAMillionLevels) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    LumaraPlot plot;
    Set &o = plot.AccessPlotOptionsSet_ReadWrite();
    o.SetPrimaryGridFilename(WriteCone(folder, "cone.grd"));
    o.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
    std::string text = "60";
    // One entry and 999,999 more make a million levels, in a text of 2 + 999,999 * 4 = 3,999,998
    // characters. The whole list is a single entry of the plot's level list.
    for (int32_t k = 1; k < 1000000; ++k)
        text += ", 60";
    Set::ContourLevels_ManualExact_LevelsListType levels;
    levels.AddToTail({KV_String(text.c_str()), Set::GetContourStyleID_Primary()});
    o.SetContourLevels_ManualExact_Levels(levels);
    const KV_FileName plotFile = folder.File("million.lmr");
    plot.WriteToLumara4PlotFormatFile(plotFile);
    std::vector<std::string> notes;
    lumara_dialog_test::DialogRun run;
    lumara_dialog_test::CurrentRun() = &run;
    // Makes a step that notes the title of the dialog in front with a label, or "none". The label
    // tells which step wrote a note when the list is printed.
    const auto front = [&notes](const char *what) {
        return [&notes, what] {
            notes.push_back(std::string(what) + ": " +
                            (FrontDialog() ? Str(FrontDialog()->GetTitle()) : "none"));
            KeepGoing();
        };
    };
    using M = KVF_PLUGIN_AppMainMenu;
    RunPlotProgram({
        [&] {
            // Opening this plot brings up a message that waits for an answer. The load is
            // therefore put off, and the run goes on at once to the steps that look at the message
            // and close it.
            RunLater([&] { Manager()->LoadCommandLineDocument(plotFile); });
            KeepGoing();
        },
        // The plot says it draws no contours.
        front("opened"),
        [] { TypeKeyAndGoOn(VK_RETURN); },
        Choose(M::MenuSection_DocTypeSpecific, "&Options...", notes),
        lumara_dialog_test::SelectPage("Levels"),
        [&notes] {
            notes.push_back("page: " +
                            Str(lumara_dialog_test::OptionsDialog()->GetCurrentPage()->GetPageLabel()));
            // Enter presses OK on the options dialog. The page refuses the list, and the next step
            // notes the message it shows.
            TypeKeyAndGoOn(VK_RETURN);
        },
        front("ok"),
        [] { TypeKeyAndGoOn(VK_RETURN); },
        [] { TypeKeyAndGoOn(VK_ESCAPE); },
        Choose(M::MenuSection_File_Exit, "E&xit", notes),
        front("running after Exit"),
    });
    // A fourth note would be either a menu item that was not found or "running after Exit", the
    // step that must not be reached.
    ASSERT_EQ(notes.size(), 3u) << testing::PrintToString(notes);
    EXPECT_NE(notes[0].find("Contour levels not drawn"), std::string::npos) << notes[0];
    EXPECT_EQ(notes[1], "page: Levels");
    EXPECT_NE(notes[2].find("Too Many Contour Levels"), std::string::npos) << notes[2];
    EXPECT_TRUE(run.Notes.empty()) << testing::PrintToString(run.Notes);
}

// File > Exit chosen while a long piece of work yields to the message loop (a drawing's progress
// report, a dialog closing) ends the program: the quit that the closing main window posts, met by
// one of the work's yields, is not lost, and the program does not wait on with no window.
TEST(PlotDocument, ExitChosenWhileWorkYieldsEndsTheProgram) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KV_FileName plotFile = WritePlot(folder, "cone.lmr", WriteCone(folder, "cone.grd"));
    std::vector<std::string> notes;
    RunPlotProgram({
        Step([&] { Manager()->LoadCommandLineDocument(plotFile); }),
        [&notes] {
            RunLater([&notes] {
                // Makes the step and runs it on the spot. The exit command is only posted by it,
                // so it is first met by a yield in the loop below.
                Choose(KVF_PLUGIN_AppMainMenu::MenuSection_File_Exit, "E&xit", notes)();
                // The work goes on after the windows have gone, yielding as it goes.
                int yields = 0;
                // Stands for a long piece of work that goes on while the result is true and stops
                // when it is false. The bound of 5 keeps the test from hanging if the end of the
                // program is not seen.
                while (yields < 5 && KVF_ApplicationInstance->YieldToMessageLoop(nullptr))
                    ++yields;
                notes.push_back("work ended after " + std::to_string(yields) + " yields");
            });
            KeepGoing();
        },
        [&notes] {
            notes.push_back("running after Exit");
            KeepGoing();
        },
    });
    // The first yield carries out the exit and already tells the work to stop, so no yield is
    // counted. The step after it adds no note.
    EXPECT_EQ(notes, (std::vector<std::string>{"work ended after 0 yields"}));
}

// File > Export to GIS of a plot whose grid lies under a name the
// shapefile export would write (the plot's own name with a layer and kind added): the export is
// refused with an error naming the grid, which stays byte for byte as it was, and nothing is
// said to be written.
TEST(PlotDocument, ExportToGISOverTheGridOfThePlotIsRefused) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    WriteCone(folder, "cone.grd");
    // The file keeps its grid contents and gets the very name that the export would give to the
    // contour lines of "cone.lmr". The plot reads it as its grid all the same.
    fs::rename(folder.Path / "cone.grd", folder.Path / "cone_ContourLine_Lines.shp");
    const KV_FileName shp = folder.File("cone_ContourLine_Lines.shp");
    LumaraPlot plot;
    Set &o = plot.AccessPlotOptionsSet_ReadWrite();
    o.SetPrimaryGridFilename(shp);
    o.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
    Set::ContourLevels_ManualExact_LevelsListType levels;
    levels.AddToTail({"90", Set::GetContourStyleID_Primary()});
    o.SetContourLevels_ManualExact_Levels(levels);
    const KV_FileName plotFile = folder.File("cone.lmr");
    plot.WriteToLumara4PlotFormatFile(plotFile);
    // Taken after the plot is written and before the program starts, so a change by the program at
    // any point would show.
    const std::string before = Bytes(folder.Path / "cone_ContourLine_Lines.shp");
    std::vector<std::string> notes;
    // Notes the dialog in front and closes it with Enter, or goes on when there is none. It is
    // listed several times as steps, so it covers more than one box and does nothing when fewer
    // come.
    const auto answer = [&notes] {
        if (KVF_DialogBox *d = FrontDialog()) {
            std::string text = Str(d->GetTitle());
            std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
            FindAll(d->GetClientGlyph(), texts);
            for (auto *t : texts)
                text += "|" + Str(t->GetText());
            notes.push_back(text);
            TypeKeyAndGoOn(VK_RETURN);
        } else {
            KeepGoing();
        }
    };
    RunPlotProgram({
        Step([&] { Manager()->LoadCommandLineDocument(plotFile); }),
        Step([] {
            KVGISxKVF_GISPictureGlyphUtils_ExportToGIS::AccessCommonOptions()
                .CurrentExportFilterRegistryKeyName =
                KVGIS_ShapefileVectorExportFilterType::GetInstance().GetRegistryKeyName();
        }),
        // The command the menu item sends, with the stored options; its error reported as the
        // framework's command handling reports it.
        [] {
            RunLater([] {
                KVGISxKVF_ExportToGISCommandMessage command(false);
                try {
                    FocusPlotView()->HandleCommand(command, false);
                } catch (const KV_Exception &e) {
                    // Turned into the usual error box, which the next steps note and answer.
                    KV_ReportError(e);
                }
                KeepGoing();
            });
        },
        answer,
        answer,
        answer,
    });
    // The boxes are joined into one text, so the expected message is found whichever of them
    // carried it.
    std::string all;
    for (const std::string &n : notes)
        all += n + "\n";
    EXPECT_NE(all.find("Output File Is an Input|The shapefiles named after \"" +
                       sondrel_test::ProgramPath(folder.Path / "cone.lmr") +
                       "\" could write over the plot's grid file"),
              std::string::npos)
        << all;
    // The refusal has to replace the export and not just come before it, so no notice of written
    // files may follow.
    EXPECT_EQ(all.find("Export Complete"), std::string::npos) << all;
    EXPECT_EQ(Bytes(folder.Path / "cone_ContourLine_Lines.shp"), before);
}

} // namespace
