#include "../../../../tests/MapTestSupport.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_SelectionManager.h"
#include "MapProgramSupport.h"

#include "KVCG_AffineTransformation.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A marker of each priority over a 200 x 100 mm canvas on which 1 mm is 20 m and the reference
// point lies at the centre.
struct RenderFixture : ::testing::Test {
    void SetUp() override {
        FreshCase();
        MapTestLog().clear();
        Dravik_GetPlotOptions(*Dravik_GetCurrentCase())->SetBackgroundColor(KVR_Color(10, 20, 30));
        single = AddMarker("single", KV_Point<double>(0, 0));
        multiple = AddMarker("multiple", KV_Point<double>(400, 0));
        annotation = AddMarker("annotation", KV_Point<double>(-400, 0));
        canvas.SetUserToCanvasTransformation(KVCG_AffineTransformation(100, 0.05, 0, 50, 0, 0.05));
    }
    Dravik_PictureOptions Options(bool interactive) const {
        Dravik_PictureOptions options;
        options.Interactive = interactive;
        options.AddElement(annotation->GetInstanceId(), Dravik_PlotPriority_Annotation);
        options.AddElement(single->GetInstanceId(), Dravik_PlotPriority_SingleInstance);
        options.AddElement(multiple->GetInstanceId(), Dravik_PlotPriority_MultipleInstance);
        return options;
    }
    void Render(const Dravik_PictureOptions &options) {
        Dravik_Picture picture;
        picture.SetPictureOptions(options);
        KVGIS_Canvas gis(canvas, picture.GetProjectionCoordinateSystem());
        picture.RenderGISPicture(gis);
    }
    // The middle of a recorded line, in canvas millimetres.
    KV_Point<double> Middle(size_t index) const {
        const KVCG_BBox box = canvas.Lines.at(index).Device.GetBoundingBox();
        return canvas.GetDeviceToCanvasTransformation().Transform(
            KV_Point<double>(box.x + box.width / 2, box.y + box.height / 2));
    }
    std::vector<KVR_Color> LineColors() const {
        std::vector<KVR_Color> colors;
        for (const auto &line : canvas.Lines)
            colors.push_back(line.Color);
        return colors;
    }

    MapRecordingCanvas canvas;
    MapTest_Marker *single = nullptr, *multiple = nullptr, *annotation = nullptr;
};

TEST_F(RenderFixture, TheBackgroundThenThreePassesOfThreeStagesWithHandlesOnlyInTheLast) {
    Render(Options(true));
    ASSERT_FALSE(canvas.Fills.empty());
    EXPECT_TRUE(canvas.Fills.front().Brush.GetSolidColor() == KVR_Color(10, 20, 30)) << "cleared first";
    EXPECT_EQ(MapTestLog(), (std::vector<std::string>{"0/0", "0/1", "0/2", "1/0", "1/1", "1/2", "2/0ed",
                                                      "2/1ed", "2/2ed"}));
    // Each cross is two lines in its pass's colour, lower priorities first.
    const KVR_Color g = MapTestPassColor(Dravik_PlotPriority_Annotation);
    const KVR_Color b = MapTestPassColor(Dravik_PlotPriority_MultipleInstance);
    const KVR_Color r = MapTestPassColor(Dravik_PlotPriority_SingleInstance);
    EXPECT_EQ(LineColors(), (std::vector<KVR_Color>{g, g, b, b, r, r}));
    // Each drawn where its plane point falls on the canvas, 1 mm to 20 m about the centre (the
    // flat-earth plane's metres and the projection's differ by a quarter of a percent here).
    const struct {
        size_t line;
        double x, y;
    } places[] = {{0, 80, 50}, {2, 120, 50}, {4, 100, 50}};
    for (const auto &place : places) {
        EXPECT_NEAR(Middle(place.line).x, place.x, 0.06);
        EXPECT_NEAR(Middle(place.line).y, place.y, 0.01);
    }
    EXPECT_EQ(Dravik_GetSelectionManager().GetNumObjects(), 1);
    EXPECT_FALSE(Dravik_GetSelectionManager().IsUpdateInProgress());

    // Selected, the handle's outline is drawn last, black under yellow.
    Dravik_GetSelectionManager().SelectByLocation(KV_Point<double>(100, 50));
    ASSERT_NE(Dravik_GetSelectionManager().GetSelectedObject(), nullptr);
    canvas.Lines.clear();
    Render(Options(true));
    EXPECT_EQ(LineColors(), (std::vector<KVR_Color>{g, g, b, b, r, r, KVR_Black, KVR_Yellow}));
}

TEST_F(RenderFixture, APrintedPictureNeverTouchesTheSelectionManager) {
    Render(Options(true));
    Dravik_GetSelectionManager().SelectByLocation(KV_Point<double>(100, 50));
    const Dravik_SelectableObject *selected = Dravik_GetSelectionManager().GetSelectedObject();
    ASSERT_NE(selected, nullptr);
    MapTestLog().clear();
    canvas.Lines.clear();
    // The interactive marker is gone from the printed options: an interactive render would drop it.
    Dravik_PictureOptions printed;
    printed.AddElement(multiple->GetInstanceId(), Dravik_PlotPriority_SingleInstance);
    Render(printed);
    EXPECT_EQ(MapTestLog(), (std::vector<std::string>{"2/0d", "2/1d", "2/2d"}));
    EXPECT_EQ(Dravik_GetSelectionManager().GetSelectedObject(), selected);
    EXPECT_EQ(LineColors().size(), 2u) << "no selection drawn";
}

TEST_F(RenderFixture, AFailingDrawLeavesTheSelectionManagerOutOfItsUpdate) {
    single->SetInstanceName("throws");
    EXPECT_THROW(Render(Options(true)), std::runtime_error);
    EXPECT_FALSE(Dravik_GetSelectionManager().IsUpdateInProgress());
}

} // namespace
