/*
 * Checks how a picture is fitted onto a canvas and how adaptors change that framing. DrawPicture
 * sets the user-to-canvas transformation and then calls RenderPicture; the tests look at both
 * through a RecordingCanvas of 200 x 100 mm, which keeps the fills and lines it receives.
 * BoxPicture supplies a box and rotation chosen by the test, so the expected positions can be
 * worked out by hand. The canvas has to be initialized before use, and the standard adaptor's own
 * Initialize clears one framing before the next is tried.
 */
#include "KVPIC_Picture.h"

#include "KVPICTestSupport.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

namespace {

// Transformed points carry rounding errors, so they are compared with a small tolerance and not
// with ==.
void ExpectPointNear(const KVPIC_Point &got, const KVPIC_Point &want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
}

// A picture of its own box, rotation and content, counting how often it is rendered and destroyed.
class BoxPicture : public KVPIC_Picture {
public:
    // The counter is borrowed and must outlive the picture, as the destructor writes to it. With
    // nullptr nothing is counted.
    BoxPicture(KVPIC_BBox box, double rotation, int *destroyed = nullptr)
        : Box(box), Rotation(rotation), Destroyed(destroyed) {}
    ~BoxPicture() override {
        if (Destroyed)
            ++*Destroyed;
    }
    KVPIC_BBox GetAxisAlignedBoundingBoxInUserCoords() const override { return Box; }
    double GetAxisRotationInDegreesCounterclockwise() const override { return Rotation; }
    // Draws the diagonal of the box in whatever coordinates the canvas is set to; the picture sets
    // up no transformation itself.
    void RenderPicture(KVPIC_Canvas &canvas) const override {
        ++Renders;
        canvas.Draw(KVCG_Line(KVPIC_Point(Box.x, Box.y), KVPIC_Point(Box.GetX2(), Box.GetY2())));
    }

    KVPIC_BBox Box;
    double Rotation;
    int *Destroyed;
    mutable int Renders = 0;
};

// The pattern is one fill and three lines: a wide one, one inset from the edge of the canvas and
// one around the user square.
TEST(Picture, DefaultPictureDrawsItsTestPattern) {
    RecordingCanvas canvas(KVPIC_Size(200, 100), 10);
    canvas.Initialize();
    KVPIC_Picture().DrawPicture(canvas);
    ASSERT_EQ(canvas.Fills.size(), 1u);
    EXPECT_EQ(canvas.Fills[0].Brush.GetSolidColor(), KVR_Color(255, 251, 240));
    // Asserted, not expected, because the indexes 0 to 2 below would be out of range with fewer
    // lines.
    ASSERT_EQ(canvas.Lines.size(), 3u);
    EXPECT_EQ(canvas.Lines[0].Color, KVR_Color(0, 0, 0));
    EXPECT_DOUBLE_EQ(canvas.Lines[0].Width, 20);
    EXPECT_DOUBLE_EQ(canvas.Lines[1].Width, 1);
    // Lines are recorded in device units, so the box is mapped back to millimetres first. An inset
    // of 10 on both sides of 200 leaves 180.
    const KVPIC_BBox inset = canvas.GetDeviceToCanvasTransformation().TransformBoundingBox(
        canvas.Lines[1].Device.GetBoundingBox());
    EXPECT_NEAR(inset.x, 10, 1e-9);
    EXPECT_NEAR(inset.width, 180, 1e-9);
    // The user square (0, 0, 100, 100), fitted into the canvas at scale 1.
    EXPECT_EQ(canvas.Lines[2].Color, KVR_Color(255, 0, 0));
    const KVPIC_BBox square = canvas.GetDeviceToCanvasTransformation().TransformBoundingBox(
        canvas.Lines[2].Device.GetBoundingBox());
    // The height limits the scale: the smaller of 200 / 100 and 100 / 100 is 1. The square is
    // centred, so it starts at (200 - 100) / 2 = 50.
    EXPECT_NEAR(square.x, 50, 1e-9);
    EXPECT_NEAR(square.width, 100, 1e-9);
    EXPECT_NEAR(square.height, 100, 1e-9);
    // Whatever graphics state the picture pushed has to be popped again.
    EXPECT_EQ(canvas.GetGraphicsStateStackHeight(), 1);
    EXPECT_EQ(canvas.Color, KVR_Color(0, 0, 0)) << "the state before the picture is back";
}

TEST(Picture, DrawPictureSetsTheTransformationThenRenders) {
    RecordingCanvas canvas(KVPIC_Size(200, 100), 10);
    canvas.Initialize();
    const BoxPicture picture(KVPIC_BBox(1000, 2000, 400, 200), 0);
    // The transformation is still in force after DrawPicture returns, which lets the checks below
    // read it from the canvas.
    picture.DrawPicture(canvas);
    EXPECT_EQ(picture.Renders, 1);
    // 400 x 200 user units into 200 x 100 mm: half a millimetre a unit.
    ExpectPointNear(canvas.GetUserToCanvasTransformation().Transform(KVPIC_Point(1000, 2000)),
                    KVPIC_Point(0, 0));
    ExpectPointNear(canvas.GetUserToCanvasTransformation().Transform(KVPIC_Point(1400, 2200)),
                    KVPIC_Point(200, 100));
}

// Ownership follows the constructor: a picture given by reference stays the caller's, one given by
// pointer is deleted with the adaptor.
TEST(PictureAdaptors, NullAdaptorForwardsAndOwnsOnlyWhatItIsGiven) {
    int destroyed = 0;
    RecordingCanvas canvas(KVPIC_Size(200, 100), 10);
    canvas.Initialize();
    {
        BoxPicture picture(KVPIC_BBox(0, 0, 10, 20), 30, &destroyed);
        // Declared after the picture, so the adaptor is destroyed first and never refers to a dead
        // picture.
        KVPIC_NullPictureAdaptor adaptor(picture);
        EXPECT_EQ(adaptor.GetAxisAlignedBoundingBoxInUserCoords(), picture.Box);
        EXPECT_EQ(adaptor.GetAxisRotationInDegreesCounterclockwise(), 30);
        adaptor.RenderPicture(canvas);
        EXPECT_EQ(picture.Renders, 1);
    }
    EXPECT_EQ(destroyed, 1) << "the picture on the stack, not by the adaptor";
    { KVPIC_NullPictureAdaptor owner(new BoxPicture(KVPIC_BBox(0, 0, 1, 1), 0, &destroyed)); }
    // One more than before: the adaptor deleted the picture it was given by pointer, once.
    EXPECT_EQ(destroyed, 2);
}

TEST(PictureAdaptors, StandardAdaptorFramesThePicture) {
    RecordingCanvas canvas(KVPIC_Size(200, 100), 10);
    canvas.Initialize();
    const BoxPicture picture(KVPIC_BBox(0, 0, 100, 100), 0);
    KVPIC_StandardPictureAdaptor adaptor(picture);

    // The scale is in user units per millimetre, so 0.5 makes a unit 2 mm. Fitting the box would
    // have given 1 mm.
    adaptor.SetScale(0.5);
    KVCG_AffineTransformation t = adaptor.ComputeUserToCanvasTransformation(canvas);
    // The distance between two images of points one unit apart does not depend on where the
    // picture was placed.
    EXPECT_NEAR(KV_Distance(t.Transform(KVPIC_Point(0, 0)), t.Transform(KVPIC_Point(1, 0))), 2, 1e-12)
        << "one user unit is 2 mm";

    adaptor.Initialize();
    adaptor.SetAreaOfInterest(KVPIC_BBox(0, 0, 50, 50));
    adaptor.SetMargin(10);
    t = adaptor.ComputeUserToCanvasTransformation(canvas);
    // The margin leaves 180 x 80 mm for 50 x 50 units, so the scale is 80 / 50 = 1.6. The area
    // becomes 80 mm square, centred from (60, 10) to (140, 90).
    ExpectPointNear(t.Transform(KVPIC_Point(50, 50)), KVPIC_Point(140, 90));
    // The area of interest takes the place of the picture's own box of 100 x 100.
    EXPECT_EQ(adaptor.GetAxisAlignedBoundingBoxInUserCoords(), KVPIC_BBox(0, 0, 50, 50));

    adaptor.Initialize();
    adaptor.SetRotationAngle(90);
    EXPECT_EQ(adaptor.GetAxisRotationInDegreesCounterclockwise(), 90);
    t = adaptor.ComputeUserToCanvasTransformation(canvas);
    // A quarter turn counterclockwise takes the middle of the right side to the middle of the top:
    // (100, 50) becomes (50, 100), and centring adds 50 to x.
    ExpectPointNear(t.Transform(KVPIC_Point(100, 50)), KVPIC_Point(100, 100));

    // The offsets are the first and fourth numbers, so the origin goes to (1, 2). The rotation of
    // 90 is still set, but the explicit transformation wins.
    const KVCG_AffineTransformation explicitOne(1, 1, 0, 2, 0, 1);
    adaptor.SetUserToCanvasTransformation(explicitOne);
    ExpectPointNear(adaptor.ComputeUserToCanvasTransformation(canvas).Transform(KVPIC_Point(0, 0)),
                    KVPIC_Point(1, 2));
    adaptor.Initialize();
    EXPECT_EQ(adaptor.GetAxisRotationInDegreesCounterclockwise(), 0) << "reset to the picture's own";
    ExpectPointNear(adaptor.ComputeUserToCanvasTransformation(canvas).Transform(KVPIC_Point(0, 0)),
                    KVPIC_Point(50, 0));
}

// An area without a positive width and height, a scale of 0 and a negative margin are refused when
// they are set, before any transformation is computed from them.
TEST(PictureAdaptors, StandardAdaptorRefusesInvalidFrames) {
    const BoxPicture picture(KVPIC_BBox(0, 0, 100, 100), 0);
    KVPIC_StandardPictureAdaptor adaptor(picture);
    ScopedAssertAction throwOnAssert;
    EXPECT_THROW(adaptor.SetAreaOfInterest(KVPIC_BBox(0, 0, 0, 5)), KV_Exception);
    EXPECT_THROW(adaptor.SetAreaOfInterest(KVPIC_BBox(0, 0, 5, -1)), KV_Exception);
    EXPECT_THROW(adaptor.SetScale(0), KV_Exception);
    EXPECT_THROW(adaptor.SetMargin(-1), KV_Exception);
}

} // namespace
