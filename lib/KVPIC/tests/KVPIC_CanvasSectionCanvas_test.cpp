// Section canvases: coordinates mapped into the section, clipping at its border, settings passed to
// the parent and the parent handed back as it was.
#include "KVPICDeviceTestSupport.h"
#include "KVPICTestSupport.h"
#include "KVPIC_CanvasSectionCanvas.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"

#include <functional>

namespace {
const KVPIC_BBox Section(10, 20, 50, 30);

KVPIC_Point ParentMillimetres(const KVPIC_Canvas &parent, KVPIC_Point device) {
    return parent.GetDeviceToCanvasTransformation().Transform(device);
}

} // namespace

TEST(CanvasSectionCanvas, DrawsInTheParentsDeviceCoordinatesShiftedIntoTheSection) {
    RecordingCanvas parent(KVPIC_Size(200, 100), 10);
    parent.Initialize();
    {
        KVPIC_CanvasSectionCanvas section(parent, Section);
        section.Initialize();
        EXPECT_EQ(section.GetCanvasExtentInMillimeters(), KVPIC_Size(50, 30));
        section.SetCoordinateSystem(KVPIC_Canvas::CoordinateSystem_Canvas);
        section.Draw(KVCG_Line(KVPIC_Point(0, 0), KVPIC_Point(50, 30)));
        ASSERT_EQ(parent.Lines.size(), 1u);
        const auto points = SegmentsOf(parent.Lines[0].Device);
        ASSERT_EQ(points.size(), 1u);
        const KVPIC_Point from = ParentMillimetres(parent, points[0].front());
        const KVPIC_Point to = ParentMillimetres(parent, points[0].back());
        EXPECT_NEAR(from.x, 10, 0.011);
        EXPECT_NEAR(from.y, 20, 0.011);
        EXPECT_NEAR(to.x, 60, 0.011);
        EXPECT_NEAR(to.y, 50, 0.011);
        // The section's border was pushed as the parent's clipping region.
        ASSERT_EQ(parent.Clips.size(), 1u);
        const KVCG_BBox clip = parent.Clips[0].GetBoundingBox();
        const KVPIC_Point clipLow = ParentMillimetres(parent, KVPIC_Point(clip.x, clip.y + clip.height));
        EXPECT_NEAR(clipLow.x, 10, 0.011);
        EXPECT_NEAR(clipLow.y, 20, 0.011);
        EXPECT_NEAR(section.GetCanvasToDeviceLengthConversionFactor().x,
                    parent.GetCanvasToDeviceLengthConversionFactor().x, 0.01);
    }
    EXPECT_EQ(parent.ClipPops, 1);
}

TEST(CanvasSectionCanvas, SettingsReachTheParentAndAreUndoneAfterwards) {
    RecordingCanvas parent(KVPIC_Size(200, 100), 10);
    parent.Initialize();
    const KVR_Color green(0, 160, 0);
    parent.SetDrawingColor(green);
    parent.SetLineWidthInMillimeters(0.5);
    {
        KVPIC_CanvasSectionCanvas section(parent, Section);
        section.Initialize();
        // The parent starts from its defaults while the section lives.
        EXPECT_EQ(parent.GetDrawingColor(), KVR_Black);
        section.SetDrawingColor(KVR_Color(200, 0, 0));
        section.SetLineWidthInMillimeters(1);
        section.SetTextHalo(true);
        section.SetLineSpacing_Percent(150);
        section.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Center);
        EXPECT_EQ(parent.GetDrawingColor(), KVR_Color(200, 0, 0));
        EXPECT_NEAR(parent.Width, 10, 1e-9); // 1 mm at 10 device units a millimetre
        EXPECT_TRUE(parent.GetTextHalo());
        EXPECT_EQ(parent.GetLineSpacing_Percent(), 150);
        EXPECT_EQ(parent.GetHorizontalJustification(), KVPIC_Canvas::HorizontalJustification_Center);
    }
    EXPECT_EQ(parent.GetDrawingColor(), green);
    EXPECT_FALSE(parent.GetTextHalo());
    EXPECT_EQ(parent.GetLineSpacing_Percent(), 100);
    EXPECT_EQ(parent.GetHorizontalJustification(), KVPIC_Canvas::HorizontalJustification_Left);
}

using CanvasSectionCanvasOnImage = GdiplusSessionTest;

TEST_F(CanvasSectionCanvasOnImage, DrawingBeyondTheSectionIsCutAtItsBorder) {
    // A parent of 100 x 80 mm at 1 pixel a millimetre (25.4 pixels per inch); a thick red line
    // across the whole section and far beyond it.
    FunctionDrawnPicture picture([](KVPIC_Canvas &parent) {
        parent.Clear(KVR_White);
        KVPIC_CanvasSectionCanvas section(parent, Section);
        section.Initialize();
        section.SetCoordinateSystem(KVPIC_Canvas::CoordinateSystem_Canvas);
        section.SetDrawingColor(KVR_Color(255, 0, 0));
        section.SetLineWidthInMillimeters(4);
        section.Draw(KVCG_Line(KVPIC_Point(-40, 15), KVPIC_Point(120, 15)));
    });
    KVPIC_PictureUtils_DrawOnImage::OptionsType options;
    options.SetImageSizeInPixels(KV_Point<int32_t>(100, 80), 25.4);
    const KVIMG_Image image = KVPIC_PictureUtils_DrawOnImage::DrawOnImage(picture, options);
    // Row of the line: 20 + 15 = 35 mm up from the bottom.
    const int row = 35;
    EXPECT_EQ(image.GetPixelColor(30, row), KVR_Color(255, 0, 0));
    EXPECT_EQ(image.GetPixelColor(12, row), KVR_Color(255, 0, 0));
    EXPECT_EQ(image.GetPixelColor(58, row), KVR_Color(255, 0, 0));
    for (int x : {2, 7, 63, 90})
        EXPECT_EQ(image.GetPixelColor(x, row), KVR_White) << x;
}
