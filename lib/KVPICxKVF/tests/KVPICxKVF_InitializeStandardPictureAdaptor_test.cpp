/*
 * Checks how an adaptor is framed on a canvas of fixed size after the options have been applied to
 * it. The adaptor is built on a picture, initialized from the options and an optional model glyph,
 * and then asked for its user-to-canvas transformation. Known user points are sent through that
 * transformation and compared with millimetre positions worked out by hand. The area of interest
 * and the scale method are tested separately.
 */
#include "KVPIC_DeviceContextCanvas.h"
#include "KVPICxKVFTestSupport.h"
#include "KVPICxKVF_InitializeStandardPictureAdaptor.h"

#include <gtest/gtest.h>

namespace {

using Options = KVPICxKVF_InitializeStandardPictureAdaptorOptions;

// The transformation the adaptor gives on a canvas of 200 x 100 mm.
KVCG_AffineTransformation FramedOn200By100(const KVPIC_StandardPictureAdaptor &adaptor) {
    DibCanvas pixels(200, 100, 32);
    KVPIC_DeviceContextCanvas canvas(pixels.dc, KV_Rectangle<int32_t>(0, 0, 200, 100),
                                     KVPIC_DeviceContextCanvas::DestinationType(0),
                                     KV_Point<double>(200, 100), true);
    canvas.Initialize();
    // The transformation is returned by value, so it stays usable after the canvas and the bitmap
    // behind it are destroyed here.
    return adaptor.ComputeUserToCanvasTransformation(canvas);
}

TEST(KVPICxKVF_InitializeStandardPictureAdaptor, FramesTheWholePictureWithAMarginOrTheModelsView) {
    EnsureFrameworkInitialized();
    QuadrantPicture picture;

    // The whole 100-unit picture fits the 100 mm height less 5 mm above and below.
    KVPIC_StandardPictureAdaptor whole(picture);
    Options options;
    KVPICxKVF_InitializeStandardPictureAdaptor(whole, nullptr, options);
    const KVCG_AffineTransformation t = FramedOn200By100(whole);
    // The height left is 100 - 2 * 5 = 90 mm for 100 units, or 0.9 mm per unit: y = 0 lands at 5
    // and y = 100 at 5 + 90 = 95.
    EXPECT_NEAR(t.Transform(KVCG_Point(0, 0)).y, 5.0, 1e-9);
    EXPECT_NEAR(t.Transform(KVCG_Point(0, 100)).y, 95.0, 1e-9);

    // The model's current view, without a margin.
    PlacedPictureGlyph model(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
    model.Place(KVF_Rectangle(0, 0, 304, 304));
    // Zooming about an off-centre point makes the view differ from the whole picture, so an
    // adaptor that ignored the model would fail the comparisons below.
    model.Zoom(4.0, KVPIC_Point(30, 70), KVPICxKVF_PictureGlyph::CoordSystem_User);
    KVPIC_StandardPictureAdaptor view(picture);
    options.SetAreaOfInterestMethod(Options::AreaOfInterest_CurrentView);
    KVPICxKVF_InitializeStandardPictureAdaptor(view, &model, options);
    const KVPIC_BBox expected =
        model.GetCurrentViewBoundingBoxInUserCoords(KVPICxKVF_PictureGlyph::HomeViewMargin_WholeArea);
    const KVPIC_BBox framed = view.GetAxisAlignedBoundingBoxInUserCoords();
    EXPECT_NEAR(framed.x, expected.x, 1e-9);
    EXPECT_NEAR(framed.y, expected.y, 1e-9);
    EXPECT_NEAR(framed.width, expected.width, 1e-9);
    EXPECT_NEAR(framed.height, expected.height, 1e-9);
    const KVCG_AffineTransformation v = FramedOn200By100(view);
    // The top of the view lands at 0 here, not at 5 as in the first case.
    EXPECT_NEAR(v.Transform(KVCG_Point(expected.x, expected.y)).y, 0.0, 1e-9);

    // Without a model the current view cannot be taken.
    KVPIC_StandardPictureAdaptor orphan(picture);
    // The options still ask for the current view, so the null model that was accepted above must
    // now be reported by name.
    EXPECT_NE(ReportedAssertions([&] {
                  KVPICxKVF_InitializeStandardPictureAdaptor(orphan, nullptr, options);
              }).find("ModelPictureGlyph"),
              std::string::npos);
}

TEST(KVPICxKVF_InitializeStandardPictureAdaptor, ManualScaleSetsUserUnitsPerMillimetre) {
    EnsureFrameworkInitialized();
    QuadrantPicture picture;
    KVPIC_StandardPictureAdaptor adaptor(picture);
    Options options;
    options.SetScaleMethodToManual(2.0);
    EXPECT_EQ(options.GetScaleMethod(), Options::ScaleMethod_Manual);
    KVPICxKVF_InitializeStandardPictureAdaptor(adaptor, nullptr, options);
    const KVCG_AffineTransformation t = FramedOn200By100(adaptor);
    // Ten units at 2 units per millimetre span 5 mm. Subtracting two transformed points cancels
    // the offset, so only the scale is tested.
    EXPECT_NEAR(t.Transform(KVCG_Point(10, 0)).x - t.Transform(KVCG_Point(0, 0)).x, 5.0, 1e-9);
    // Resetting must restore the stored scale value as well as the method, hence both checks.
    options.SetToDefault();
    EXPECT_EQ(options.GetScaleMethod(), Options::ScaleMethod_Default);
    EXPECT_EQ(options.GetManualScale_UserCoordUnitsPerMillimeter(), 1.0);
}

} // namespace
