/*
 * Tests the map's glyph: its coordinate conversions, its home view commands, its handling of
 * Ctrl+Delete and its zoom constraint. The first three tests run the map pane's program with a
 * list of steps, which go through in order, and most of their checks wait until the program has
 * ended and read what the steps stored in local variables. The steps enlarge the pane and go to a
 * marker before they rely on a shown chunk. The last test needs no running program and asks a
 * glyph of its own. The case, picture and selection are shared through global functions, so each
 * test begins in a fresh process with a fresh case.
 */
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Picture.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_UserInterfaceMessages.h"
#include "MapProgramSupport.h"

#include "KVF_KeyCodes.h"
#include "KVF_Message.h"
#include "KVGIS_CoordinateSystemReference_WebMercator.h"
#include "KVGIS_SlippyMapMapLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Converts three plane points at four zooms, from the plane and from storeage coordinates to the
// canvas and back.
TEST(MapGlyph, TheOnScreenConversionsInvertEachOtherAtEveryZoom) {
    RUN_IN_A_FRESH_PROCESS();
    FreshCase();
    MapTest_Marker *a = AddMarker("A", KV_Point<double>(0, 0));
    MapPaneProgram program;
    struct Row {
        double zoom;
        KV_Point<double> plane, planeBack, storeage, storeageBack, canvasFromPlane, canvasFromStoreage;
        double millimetresPer100m;
    };
    // Filled zoom by zoom, with three points for each, so the row index is 3 * zoom index + point
    // index. The origin is in row 0 at zoom 1, row 3 at zoom 8 and row 6 at zoom 1/8.
    std::vector<Row> rows;
    const double zooms[] = {1, 8, 1.0 / 8, 100};
    const KV_Point<double> planes[] = {{0, 0}, {1234.5, -678.25}, {-30000, 25000}};
    RunProgramHere(
        [&] { return program.Make(); },
        {program.Enlarge(), Do([&] { GoTo(MapTest_GetMarkerChunkTypeId(), a->GetInstanceId()); }), Do([&] {
             Dravik_Case &aCase = *Dravik_GetCurrentCase();
             const auto toStoreage = Dravik_GetPlaneToStoreageTransformation(aCase);
             for (double zoom : zooms) {
                 // Every zoom starts again from the home view. Without this the factors would
                 // multiply: 1, then 8, then 1/8 would end at 1 instead of 1/8.
                 program.Map->GotoHomeView();
                 program.Map->ZoomImp(zoom, program.Map->GetCanvasCenterInCanvasCoords(),
                                      KVPICxKVF_PictureGlyph::CoordSystem_Canvas);
                 for (const KV_Point<double> &p : planes) {
                     // The storeage point comes from the case's own transformation, not through
                     // the canvas, so the later comparison of the two canvas points is a real
                     // cross-check.
                     Row r{zoom, p, {}, toStoreage.Transform(p), {}, {}, {}, 0};
                     r.canvasFromPlane = Dravik_PlaneToCanvas(p);
                     // Each way back starts from the canvas point its own way out produced, so an
                     // error in one pair can't be hidden by the other.
                     r.planeBack = Dravik_CanvasToPlane(r.canvasFromPlane);
                     r.canvasFromStoreage = Dravik_StoreageToCanvas(r.storeage);
                     r.storeageBack = Dravik_CanvasToStoreage(r.canvasFromStoreage);
                     // Measures how long 100 m eastwards are on the canvas, which gives the scale
                     // at this point.
                     r.millimetresPer100m = KV_Distance(
                         r.canvasFromPlane, Dravik_PlaneToCanvas(KV_Point<double>(p.x + 100, p.y)));
                     rows.push_back(r);
                 }
             }
         })});
    // Four zooms times three points make 12 rows. Stopping here when some are absent also protects
    // the fixed indexes used below.
    ASSERT_EQ(rows.size(), std::size(zooms) * std::size(planes));
    for (const Row &r : rows) {
        SCOPED_TRACE("zoom " + std::to_string(r.zoom) + " at " + std::to_string(r.plane.x));
        EXPECT_NEAR(r.planeBack.x, r.plane.x, 1e-6);
        EXPECT_NEAR(r.planeBack.y, r.plane.y, 1e-6);
        EXPECT_NEAR(r.storeageBack.x, r.storeage.x, 1e-10);
        EXPECT_NEAR(r.storeageBack.y, r.storeage.y, 1e-10);
        // The two systems meet on the same canvas point.
        EXPECT_NEAR(r.canvasFromStoreage.x, r.canvasFromPlane.x, 1e-6);
        EXPECT_NEAR(r.canvasFromStoreage.y, r.canvasFromPlane.y, 1e-6);
    }
    // 100 m on the canvas grows with the zoom.
    EXPECT_NEAR(rows[3].millimetresPer100m / rows[0].millimetresPer100m, 8, 1e-3);
    // Row 6 holds the same point as row 0, so the ratio of their scales is the zoom factor alone.
    EXPECT_NEAR(rows[6].millimetresPer100m / rows[0].millimetresPer100m, 1.0 / 8, 1e-3);
}

// The state of both commands is taken four times: with nothing shown, with the marker shown, after
// setting a manual view and after resetting it. Resetting should be possible only at the third.
TEST(MapGlyph, TheHomeViewCommandsSetAndResetTheShownChunksManualView) {
    RUN_IN_A_FRESH_PROCESS();
    FreshCase();
    MapTest_Marker *a = AddMarker("A", KV_Point<double>(0, 0));
    const KV_UID id = a->GetInstanceId();
    MapPaneProgram program;
    struct Enabled {
        bool set, reset;
    };
    std::vector<Enabled> enabled;
    KVCG_BBox shown, stored;
    // This value and the flag below start out wrong on purpose: if the reset step didn't run, the
    // checks on them would fail.
    KV_Point<double> centreAfterReset{1e9, 1e9};
    bool manualAfterReset = true;
    // Makes a step that asks the map for the state of both commands and appends one entry, so the
    // order of these steps in the program gives the meaning of enabled[0] to enabled[3].
    const auto updates = [&] {
        return Do([&] {
            Dravik_SetHomeViewCommandUpdateMessage set;
            Dravik_ResetHomeViewCommandUpdateMessage reset;
            program.Map->HandleUpdate(set, false);
            program.Map->HandleUpdate(reset, false);
            EXPECT_TRUE(set.IsHandled() && reset.IsHandled());
            enabled.push_back({set.Enabled, reset.Enabled});
        });
    };
    RunProgramHere(
        [&] { return program.Make(); },
        {program.Enlarge(), updates(), Do([&] { GoTo(MapTest_GetMarkerChunkTypeId(), id); }), updates(),
         Do([&] {
             // Zooming about a point chosen by hand makes the view differ from the marker's
             // default one, so there is something to store.
             program.Map->ZoomImp(3, KVPIC_Point(40, 30), KVPICxKVF_PictureGlyph::CoordSystem_Canvas);
             // Read before the command runs, and inside the margin, since that is the part of the
             // view the stored one is compared with.
             shown = program.Map->GetCurrentViewBoundingBoxInUserCoords(
                 KVPICxKVF_PictureGlyph::HomeViewMargin_InsideMargin);
             Dravik_SetHomeViewCommandMessage command;
             program.Map->HandleCommand(command, false);
             EXPECT_TRUE(command.IsHandled());
             const Dravik_Chunk *chunk = Dravik_GetCurrentCase()->GetChunkByInstanceId(id);
             // The chunk keeps its home view in storeage coordinates. It is brought back to the
             // picture's projection, and its bounding box taken, to be comparable with the shown
             // view.
             stored = KVGIS_Transform(chunk->GetHomeView(), Dravik_GetStoreageCoordinateSystem(),
                                      program.Map->GetAssociatedGISPicture()->GetProjectionCoordinateSystem())
                          .GetBoundingBox();
         }),
         updates(), Do([&] {
             Dravik_ResetHomeViewCommandMessage command;
             program.Map->HandleCommand(command, false);
             manualAfterReset = Dravik_GetCurrentCase()->GetChunkByInstanceId(id)->IsManualHomeViewSet();
             // Read in the same step as the command, so the reset has to move the view at once.
             centreAfterReset = Dravik_CanvasToPlane(program.Map->GetCanvasCenterInCanvasCoords());
         }),
         updates()});
    // Ends the test if a snapshot is absent, as the lines below index all four.
    ASSERT_EQ(enabled.size(), 4u);
    EXPECT_FALSE(enabled[0].set) << "nothing shown yet";
    EXPECT_FALSE(enabled[0].reset);
    EXPECT_TRUE(enabled[1].set);
    EXPECT_FALSE(enabled[1].reset);
    EXPECT_TRUE(enabled[2].set);
    EXPECT_TRUE(enabled[2].reset);
    EXPECT_FALSE(enabled[3].reset);
    EXPECT_NEAR(stored.x, shown.x, 1e-3);
    EXPECT_NEAR(stored.y, shown.y, 1e-3);
    EXPECT_NEAR(stored.width, shown.width, 1e-3);
    EXPECT_NEAR(stored.height, shown.height, 1e-3);
    EXPECT_FALSE(manualAfterReset);
    EXPECT_NEAR(centreAfterReset.x, 0, 0.5) << "back at the marker's default view";
    EXPECT_NEAR(centreAfterReset.y, 0, 0.5);
}

// Sends the same key to the map twice with the marker selected, first while the map is disabled
// and then enabled. Only the second may delete the marker.
TEST(MapGlyph, CtrlDeleteReachesTheSelectedHandleUnlessTheMapIsDisabled) {
    RUN_IN_A_FRESH_PROCESS();
    FreshCase();
    MapTest_Marker *a = AddMarker("A", KV_Point<double>(0, 0));
    const KV_UID id = a->GetInstanceId();
    MapPaneProgram program;
    // These four flags start at the opposite of what is expected, so a step that never ran can't
    // pass.
    bool handledDisabled = true, handledEnabled = false;
    bool presentAfterDisabled = false, presentAfterEnabled = true;
    RunProgramHere([&] { return program.Make(); },
                   {program.Enlarge(), Do([&] { GoTo(MapTest_GetMarkerChunkTypeId(), id); }), Do([&] {
                        // The marker is at the plane's origin, so selecting at that canvas point
                        // picks it.
                        Dravik_GetSelectionManager().SelectByLocation(
                            Dravik_PlaneToCanvas(KV_Point<double>(0, 0)));
                        program.Map->SetSelfEnabled(false);
                        KVF_DownKeyMessage key(KVF_Key_Delete, false, true, false);
                        program.Map->HandleKey(key, false);
                        // The key is offered a second time with the other value of the flag, so
                        // neither pass may take it while the map is disabled.
                        program.Map->HandleKey(key, true);
                        handledDisabled = key.IsHandled();
                        presentAfterDisabled = Dravik_GetCurrentCase()->GetChunkByInstanceId(id) != nullptr;
                        program.Map->SetSelfEnabled(true);
                        // A new message is needed, because the handled state is kept in the
                        // message.
                        KVF_DownKeyMessage again(KVF_Key_Delete, false, true, false);
                        program.Map->HandleKey(again, false);
                        handledEnabled = again.IsHandled();
                        presentAfterEnabled = Dravik_GetCurrentCase()->GetChunkByInstanceId(id) != nullptr;
                    })});
    EXPECT_FALSE(handledDisabled);
    EXPECT_TRUE(presentAfterDisabled);
    EXPECT_TRUE(handledEnabled);
    EXPECT_FALSE(presentAfterEnabled);
    std::vector<std::string> events;
    // Keeps the log entries with a colon, the form "name:event". Comparing the whole list also
    // proves that the marker got one delete and that the disabled attempt logged none.
    for (const std::string &e : MapTestLog())
        if (e.find(':') != std::string::npos)
            events.push_back(e);
    EXPECT_EQ(events, (std::vector<std::string>{"A:selected", "A:delete"}));
}

} // namespace

namespace {

// Snapping needs both switches, the one for background maps and the one of the layer, so only the
// first row expects it. The projection depends on less: the layer's presence in the list is
// enough, even when hidden.
TEST(MapGlyph, ZoomSnapsToWebTileLevelsOnlyWhileTheTilesAreShown) {
    RUN_IN_A_FRESH_PROCESS();
    // No program is run here to start the framework, so the test does it before making a glyph.
    EnsureFrameworkInitialized();
    FreshCase();
    Dravik_Chunk_PlotOptions *options = Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
    Dravik_GISPictureGlyph glyph;
    const struct {
        bool mapsShown, layerShown, snaps;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto &c : cases) {
        KVGIS_MapLayerList layers;
        layers.AddToTail(KVGIS_MapLayerListElement{c.layerShown, KVGIS_GetSlippyMapMapLayer()});
        options->SetBackgroundMaps_Layers(layers);
        options->SetBackgroundMaps_Show(c.mapsShown);
        EXPECT_EQ(glyph.ConstrainToSlippyMapZoomLevels(), c.snaps);
        // The tiles need their projection, shown or not.
        EXPECT_TRUE(Dravik_GetPicture().GetProjectionCoordinateSystem() ==
                    KVGIS_GetCoordinateSystem_WebMercator());
    }
    // With the layer out of the list, the picture must leave Web Mercator again.
    options->SetBackgroundMaps_Layers(KVGIS_MapLayerList());
    EXPECT_FALSE(Dravik_GetPicture().GetProjectionCoordinateSystem() ==
                 KVGIS_GetCoordinateSystem_WebMercator());
}

} // namespace
