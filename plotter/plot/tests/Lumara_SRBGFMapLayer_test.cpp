// The "Grid Overlay" map layer: its registered type and a new layer's name and empty box, its state
// through the framework's layer lists, a hash that follows the options only, and its drawing over
// the map's own background.

#include "KVGIS_MapLayerList.h"
#include "KV_Registry.h"
#include "LumaraDrawingTestSupport.h"
#include "Lumara_SRBGFMapLayer.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace lumara_test;
using Set = LumaraPlotOptionsSet;

KV_UID Digest(const KVGIS_MapLayer &layer) {
    KV_Hasher h;
    h << layer;
    return h.GetHash();
}

const Lumara_SRBGFMapLayerRef &RefOf(const KVGIS_MapLayer &layer) {
    return dynamic_cast<const Lumara_SRBGFMapLayerRef &>(*layer.GetRef());
}

class GridOverlayLayer : public GdiplusSession {
protected:
    // A layer on a grid of the folder, with levels of its own.
    KVGIS_MapLayer Overlay(const KV_FileName &grid) {
        KVGIS_MapLayer layer = Lumara_GetSRBGFMapLayer();
        layer.InsureDistinct();
        auto &ref = dynamic_cast<Lumara_SRBGFMapLayerRef &>(*layer.GetMutableRef());
        Set options = ref.GetPlot().AccessPlotOptionsSet_ReadOnly();
        options.SetPrimaryGridFilename(grid);
        options.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
        Set::ContourLevels_ManualExact_LevelsListType levels;
        levels.AddToTail({"70, 80, 90", Set::GetContourStyleID_Primary()});
        options.SetContourLevels_ManualExact_Levels(levels);
        ref.ApplyNewPlotOptions(options);
        return layer;
    }
    ReportedErrors Errors;
    TemporaryFolder Folder;
};

TEST_F(GridOverlayLayer, NewLayerHasTheDefaultGridNameAndAnEmptyBox) {
    const KVGIS_MapLayerType *type = KVGIS_MapLayerType::FindRegisteredType(1);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(Str(type->GetTypeName()), "Grid Overlay");
    const KVGIS_MapLayer layer = Lumara_GetSRBGFMapLayer();
    EXPECT_EQ(layer.GetTypeCode(), 1);
    EXPECT_EQ(Str(layer.GetName()), "Grid unnamed.grd");
    const KVGIS_BBox box = layer.GetBoundingBox(RefOf(layer).GetPlot().GetSectionTreeCoordinateSystem());
    EXPECT_EQ(box.width, 0);
    EXPECT_EQ(box.height, 0);
}

// Stored in a plot's background layer list (registry form) and read back: the same options, the
// same hash; the binary state read into a new layer of the type gives the same checksum.
TEST_F(GridOverlayLayer, StateComesBackThroughTheLayerList) {
    const KVGIS_MapLayer layer = Overlay(WriteGrid(Folder, "cone.grd", MakeConeTree()));
    KVGIS_MapLayerList list;
    list.AddToTail({true, layer});
    KV_RegistryFolder folder;
    KVGIS_SetMapLayerList(&folder, "Layers", list);
    const KVGIS_MapLayerList read = KVGIS_GetMapLayerList(&folder, "Layers", KVGIS_MapLayerList());
    ASSERT_FALSE(read.IsEmpty());
    ASSERT_EQ(read.GetHead()->Next, nullptr);
    const KVGIS_MapLayer &back = read.GetHead()->Value.Layer;
    EXPECT_EQ(back.GetTypeCode(), 1);
    EXPECT_TRUE(RefOf(back).GetPlot().AccessPlotOptionsSet_ReadOnly() ==
                RefOf(layer).GetPlot().AccessPlotOptionsSet_ReadOnly());
    EXPECT_EQ(Digest(back), Digest(layer));
    EXPECT_TRUE(back == layer);
    EXPECT_EQ(Str(back.GetName()), "Grid cone.grd");
}

// Equal options hash equally whatever the grid file holds; other options hash otherwise.
TEST_F(GridOverlayLayer, HashFollowsTheOptionsNotTheGrid) {
    const KV_FileName grid = WriteGrid(Folder, "cone.grd", MakeConeTree());
    const KVGIS_MapLayer first = Overlay(grid);
    const KV_UID before = Digest(first);
    WriteGrid(Folder, "cone.grd", MakeRangeTree(40, 90));
    EXPECT_EQ(Digest(Overlay(grid)), before);
    EXPECT_NE(Digest(Overlay(WriteGrid(Folder, "other.grd", MakeConeTree()))), before);
}

// A plot with a yellow background and no contours of its own, overlaid by a smaller cone's
// contours: the overlay draws its rings and leaves the background around them.
TEST_F(GridOverlayLayer, DrawsOverTheBackgroundWithoutClearingIt) {
    LumaraPlot plot;
    Set &o = plot.AccessPlotOptionsSet_ReadWrite();
    o.SetPrimaryGridFilename(WriteGrid(Folder, "base.grd", MakeConeTree()));
    o.SetShowContours(false);
    o.SetBackgroundColor(KVR_Color(255, 255, 0));
    KVGIS_MapLayerList layers;
    layers.AddToTail({true, Overlay(WriteGrid(Folder, "small.grd", MakeConeTree(21, 20)))});
    o.SetBackgroundMaps_Show(true);
    o.SetBackgroundMaps_Layers(layers);
    std::optional<DrawnPlot> drawnOrNot;
    try {
        drawnOrNot.emplace(DrawOnImage(plot));
    } catch (const KV_Exception &e) {
        FAIL() << Str(e.GetNameAndDescription());
    }
    const DrawnPlot &drawn = *drawnOrNot;
    SaveDemoPicture(drawn.Image, "grid-overlay.png");
    const KVGIS_CoordinateSystem utm = plot.GetSectionTreeCoordinateSystem();
    // The base grid's corner, far outside the overlay's 400 m square.
    EXPECT_EQ(drawn.ColorAt(KVGIS_Point(Cone::CentreEasting - 900, Cone::CentreNorthing - 900), utm),
              KVR_Color(255, 255, 0));
    // The 90 dB ring of the overlay, 200 m from the centre, is drawn.
    int32_t dark = 0;
    for (int32_t step = -10; step <= 10; ++step) {
        const KVR_Color c =
            drawn.ColorAt(KVGIS_Point(Cone::CentreEasting + 200 + step, Cone::CentreNorthing), utm);
        dark += c.GetRed() < 128 && c.GetGreen() < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, 0);
    // The overlay's levels below its grid's values (85.9 to 100) draw nothing, and are named.
    ASSERT_EQ(Errors.Errors().size(), 1u) << testing::PrintToString(Errors.Errors());
    EXPECT_NE(
        Errors.Errors()[0].find("small.grd\" draws no contour line at the levels 70 and 80: outside the "
                                "range of the grid's values, 85.8579 to 100"),
        std::string::npos)
        << Errors.Errors()[0];
}

} // namespace
