// The map's areas on a rendered map, read pixel by pixel: an avoidance area's boundary in its
// pass's colour with its name outside it and, while edited on screen, its location's symbol and
// handle; the noise significance boundary, outlined and never filled; and background layers, the
// list's first on top within each draw stage, all areas under all lines.

#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_SelectionManager.h"
#include "MapProgramSupport.h"
#include "MapRenderSupport.h"

#include "KVGIS_Canvas.h"
#include "KVGIS_MapLayer.h"
#include "KVGIS_MapLayerList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

Dravik_Chunk_PlotOptions &PlotOptions() {
    return *Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
}

KV_Point<double> StoreageOfPlane(const KV_Point<double> &plane) {
    return Dravik_GetPlaneToStoreageTransformation(*Dravik_GetCurrentCase()).Transform(plane);
}

KV_Point<double> Along(const KV_Point<double> &from, double bearing, double distance) {
    const double a = (90 - bearing) * std::numbers::pi / 180;
    return KV_Point<double>(from.x + distance * std::cos(a), from.y + distance * std::sin(a));
}

// The pixels of the colour on a ring of the radius (millimetres) around a canvas point.
int OnRing(const RenderedMapImage &map, const KVR_Color &color, const KV_Point<double> &center, double radius,
           double halfSide) {
    int n = 0;
    for (double bearing = 0; bearing < 360; bearing += 5)
        n += map.Count(color, Along(center, bearing, radius), halfSide);
    return n;
}

struct Areas : ::testing::Test {
    void SetUp() override {
        FreshCase();
        PlotOptions().SetBackgroundColor(KVR_White);
    }
    void TearDown() override { FreshCase(); }
    GdiplusSession gdiplus;
    const PassColors colors;
};

TEST_F(Areas, AnAvoidanceAreaDrawsItsBoundaryNameAndWhileEditedItsSymbolAndHandle) {
    PlotOptions().SetAvoidanceAreas_Color_Editing(colors.Editing);
    PlotOptions().SetAvoidanceAreas_Color_Normal(colors.Normal);
    PlotOptions().SetAvoidanceAreas_Color_Background(colors.Background);
    PlotOptions().SetAvoidanceAreas_Label(false);
    auto *area = Dravik_AddAvoidanceArea(*Dravik_GetCurrentCase());
    area->SetLocation(StoreageOfPlane({0, 0}));
    area->SetRadius(1000);
    for (const Placement &placement : Placements) {
        SCOPED_TRACE(placement.What);
        const RenderedMapImage map = RenderMapImage(OptionsWith(area->GetInstanceId(), placement));
        const KVR_Color expected = colors.*placement.Expected;
        for (double bearing : {0, 45, 135, 270})
            EXPECT_GT(map.Count(expected, Along({30, 30}, bearing, 10), 0.35), 0) << bearing;
        const bool editing =
            placement.Priority == Dravik_PlotPriority_SingleInstance && placement.Interactive;
        // The location's symbol only while edited on screen.
        EXPECT_EQ(map.Count(expected, {30, 30}, 2) > 0, editing);
        if (placement.Interactive) {
            EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), editing ? 1 : 0);
        }
        EXPECT_EQ(OnRing(map, expected, {30, 30}, 12.5, 1), 0) << "no name";
    }
    PlotOptions().SetAvoidanceAreas_Label(true);
    const RenderedMapImage named = RenderMapImage(OptionsWith(area->GetInstanceId(), Placements[2]));
    named.SavePng("dravik-map-avoidance-area.png");
    EXPECT_GT(OnRing(named, colors.Normal, {30, 30}, 12.5, 1), 10) << "the name just outside the boundary";
    EXPECT_EQ(named.Count(colors.Normal, {30, 30}, 6), 0) << "nothing inside";
}

TEST_F(Areas, TheNoiseSignificanceBoundaryIsOutlinedNeverFilledWhateverIsEdited) {
    const KVR_Color boundary(226, 157, 178);
    PlotOptions().SetNoiseSignificanceBoundary_Color(boundary);
    PlotOptions().SetNoiseSignificanceBoundary_LineWidth(0.5);
    PlotOptions().SetNoiseSignificanceBoundary_LinePattern(KVPIC_DashLinePattern());
    const Dravik_BBox grid = Dravik_GetGrid(*Dravik_GetCurrentCase())->GetGridBBoxInPlaneCoords();
    // 30,000 ft beyond the grid's right edge, at the grid's middle height; 1 mm to 1 km.
    const KV_Point<double> middle(grid.x + grid.width / 2, grid.y + grid.height / 2);
    const KV_Point<double> edge(grid.x + grid.width + 9144, middle.y);
    auto *point = Dravik_AddPointOfInterest(*Dravik_GetCurrentCase());
    point->SetLocation(StoreageOfPlane(middle));
    for (bool shown : {false, true}) {
        PlotOptions().SetNoiseSignificanceBoundary_Show(shown);
        for (const Placement &placement : {Placements[2], Placements[3], Placements[0]}) {
            SCOPED_TRACE(std::string(placement.What) + (shown ? ", shown" : ", hidden"));
            const RenderedMapImage map = RenderMapImage(OptionsWith(point->GetInstanceId(), placement), 1000);
            EXPECT_EQ(map.Count(boundary, map.CanvasOfPlane(edge), 0.5) > 0, shown);
            EXPECT_EQ(map.Count(boundary, map.CanvasOfPlane(middle), 5), 0) << "never filled";
        }
    }
}

// A background layer of the tests: a square in the areas stage, a vertical line in the lines stage
// and a dot in the points stage, all in its own colour, at canvas places it is given.
class SquareLayerType : public KVGIS_MapLayerType {
public:
    KV_String GetTypeName() const override { return "Test square"; }
    int32_t GetTypeCode() const override { return 990001; }
    KVGIS_MapLayerRef *CreateNewRef() const override;
};
const SquareLayerType TheSquareLayerType;

class SquareLayer : public KVGIS_MapLayerRef {
public:
    SquareLayer(KVR_Color color, KVCG_BBox square, double lineX, KV_Point<double> dot)
        : KVGIS_MapLayerRef(TheSquareLayerType), Color(color), Square(square), LineX(lineX), Dot(dot) {}
    KVGIS_MapLayerRef *Clone() const override { return new SquareLayer(*this); }
    KV_String GetName() const override { return "square"; }
    void DisplayOptionsDialogBox() override {}
    KVGIS_BBox GetBoundingBox(const KVGIS_CoordinateSystem &) const override { return KVGIS_BBox(); }
    void Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const override {
        canvas.SetDrawingColor(Color);
        canvas.SetBrush(Color, 100);
        canvas.SetLineWidthInMillimeters(1);
        if (stage == KVPIC_DrawStage_Areas)
            canvas.CanvasFill(KVCG_Polygon(Square));
        else if (stage == KVPIC_DrawStage_Lines)
            canvas.CanvasDraw(KVCG_Line(KV_Point<double>(LineX, 5), KV_Point<double>(LineX, 55)));
        else
            canvas.CanvasFill(KVCG_Polygon(KVCG_BBox(Dot.x - 1, Dot.y - 1, 2, 2)));
    }
    void PutState(KV_BinaryStreamFormatter &) const override {}
    void GetState(KV_BinaryStreamParser &) override {}
    void SaveTo(KV_RegistryFolder *) const override {}
    void LoadFrom(const KV_RegistryFolder *) override {}
    void Hash(KV_Hasher &h) const override { h << Color << Square.x << LineX; }

    KVR_Color Color;
    KVCG_BBox Square;
    double LineX;
    KV_Point<double> Dot;
};

KVGIS_MapLayerRef *SquareLayerType::CreateNewRef() const {
    return new SquareLayer(KVR_Black, KVCG_BBox(), 0, {});
}

TEST_F(Areas, BackgroundLayersDrawTheFirstOnTopWithinEachStage) {
    const KVR_Color a(200, 0, 0), b(0, 0, 200);
    // A's square on the left, B's on the right, overlapping in the middle; A's line crosses B's
    // square, B's line crosses A's square; the dots lie on the other layer's line.
    KVGIS_MapLayerList layers;
    layers.AddToTail({true, KVGIS_MapLayer(new SquareLayer(a, KVCG_BBox(10, 10, 25, 40), 40, {20, 30}))});
    layers.AddToTail({true, KVGIS_MapLayer(new SquareLayer(b, KVCG_BBox(25, 10, 25, 40), 20, {40, 45}))});
    const auto render = [&](bool show, bool showFirst, bool showSecond) {
        KVGIS_MapLayerList list = layers;
        list.GetElementByIndex(0).Show = showFirst;
        list.GetElementByIndex(1).Show = showSecond;
        PlotOptions().SetBackgroundMaps_Layers(list);
        PlotOptions().SetBackgroundMaps_Show(show);
        return RenderMapImage(Dravik_PictureOptions());
    };
    const RenderedMapImage both = render(true, true, true);
    both.SavePng("dravik-map-background-layers.png");
    EXPECT_EQ(both.At({30, 20}), a) << "the first layer's area over the second's";
    EXPECT_EQ(both.At({15, 20}), a);
    EXPECT_EQ(both.At({45, 20}), b);
    EXPECT_EQ(both.At({40, 20}), a) << "the first layer's line over the second's area";
    EXPECT_EQ(both.At({20, 20}), b) << "the second layer's line over the first's area";
    EXPECT_EQ(both.At({20, 30}), a) << "the first layer's point over the second's line";
    EXPECT_EQ(both.At({40, 45}), b) << "the second layer's point over the first's line";

    const RenderedMapImage second = render(true, false, true);
    EXPECT_EQ(second.At({30, 20}), b) << "a hidden layer is skipped";
    EXPECT_EQ(second.At({15, 20}), KVR_White);
    const RenderedMapImage none = render(false, true, true);
    EXPECT_EQ(none.Count(a, {30, 30}, 29) + none.Count(b, {30, 30}, 29), 0) << "background maps off";
}

} // namespace
