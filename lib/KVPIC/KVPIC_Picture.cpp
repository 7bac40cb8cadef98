/*
 * Draws a picture in two steps, first placing user coordinates on the canvas and then rendering,
 * and supplies wrappers that alter the placement of another picture. The null adaptor forwards
 * each query to the picture it holds. The standard adaptor builds on it, putting its own area,
 * scale, rotation and margin in place of the forwarded answers where they have been set.
 */
#include "KVPIC_Picture.h"

#include "KVPIC_Canvas.h"
#include "KV_Assert.h"

namespace {

const char *const SourceFile = "lib/KVPIC/KVPIC_Picture";

KVCG_Line ClosedOutline(const KVPIC_BBox &box) {
    return KVCG_Line(box);
}

} // namespace

KVPIC_BBox KVPIC_Picture::GetAxisAlignedBoundingBoxInUserCoords() const {
    return KVPIC_BBox(0, 0, 100, 100);
}

double KVPIC_Picture::GetAxisRotationInDegreesCounterclockwise() const {
    return 0;
}

// Fits the bounding box to the canvas with no manual scale (false, 0) and no margin.
KVCG_AffineTransformation KVPIC_Picture::ComputeUserToCanvasTransformation(KVPIC_Canvas &canvas) const {
    return KVPIC_Canvas::ComputeUserToCanvasTransformation(
        canvas.GetCanvasExtentInMillimeters(), GetAxisAlignedBoundingBoxInUserCoords(), false, 0,
        GetAxisRotationInDegreesCounterclockwise(), KVPIC_Point(0, 0));
}

// The default rendering is a test pattern: a thick frame on the canvas edge, a thin one inside it
// and a red square. Popping the saved state keeps its colours and line widths from affecting later
// drawing.
void KVPIC_Picture::RenderPicture(KVPIC_Canvas &canvas) const {
    const int32_t state = canvas.PushGraphicsState();
    canvas.Clear(KVR_Color(255, 251, 240));
    KVPIC_BBox frame = canvas.GetCanvasBoundingBoxInCanvasCoords();
    canvas.SetDrawingColor(KVR_Color(0, 0, 0));
    canvas.SetLineWidthInMillimeters(2);
    canvas.CanvasDraw(ClosedOutline(frame));
    // A negative outset moves the frame inwards.
    frame.Outset(-10.0);
    canvas.SetLineWidthInMillimeters(0.1);
    canvas.CanvasDraw(ClosedOutline(frame));
    canvas.SetDrawingColor(KVR_Color(255, 0, 0));
    // Draw takes user coordinates where CanvasDraw takes canvas ones, so the red square shows
    // where the transformation puts the default 100 by 100 box.
    canvas.Draw(ClosedOutline(KVPIC_BBox(0, 0, 100, 100)));
    canvas.PopGraphicsState(state);
}

// The transformation must be set first, because rendering may draw in user coordinates. It is not
// restored afterwards.
void KVPIC_Picture::DrawPicture(KVPIC_Canvas &canvas) const {
    canvas.SetUserToCanvasTransformation(ComputeUserToCanvasTransformation(canvas));
    RenderPicture(canvas);
}

// Borrows the picture, which must outlive the adaptor.
KVPIC_NullPictureAdaptor::KVPIC_NullPictureAdaptor(const KVPIC_Picture &picture)
    : Adapted(&picture), OwnsAdapted(false) {}

// Takes ownership: the destructor deletes the picture, so it must come from new and must not be
// deleted by the caller. It must not be null, since the forwarding methods dereference it
// unchecked.
KVPIC_NullPictureAdaptor::KVPIC_NullPictureAdaptor(const KVPIC_Picture *picture)
    : Adapted(picture), OwnsAdapted(true) {}

KVPIC_NullPictureAdaptor::~KVPIC_NullPictureAdaptor() {
    if (OwnsAdapted)
        delete Adapted;
}

KVPIC_BBox KVPIC_NullPictureAdaptor::GetAxisAlignedBoundingBoxInUserCoords() const {
    return Adapted->GetAxisAlignedBoundingBoxInUserCoords();
}

double KVPIC_NullPictureAdaptor::GetAxisRotationInDegreesCounterclockwise() const {
    return Adapted->GetAxisRotationInDegreesCounterclockwise();
}

KVCG_AffineTransformation
KVPIC_NullPictureAdaptor::ComputeUserToCanvasTransformation(KVPIC_Canvas &canvas) const {
    return Adapted->ComputeUserToCanvasTransformation(canvas);
}

void KVPIC_NullPictureAdaptor::RenderPicture(KVPIC_Canvas &canvas) const {
    Adapted->RenderPicture(canvas);
}

KVPIC_StandardPictureAdaptor::KVPIC_StandardPictureAdaptor(const KVPIC_Picture &picture)
    : KVPIC_NullPictureAdaptor(picture) {
    Initialize();
}

KVPIC_StandardPictureAdaptor::KVPIC_StandardPictureAdaptor(const KVPIC_Picture *picture)
    : KVPIC_NullPictureAdaptor(picture) {
    Initialize();
}

// Sets the values that stand for "not set": zero width, zero scale and the reserved angle. The
// getters test for these.
void KVPIC_StandardPictureAdaptor::Initialize() {
    ManualAreaOfInterest = KVPIC_BBox(0, 0, 0, 0);
    ManualScale = 0;
    RotationAngle = UnsetRotationAngle;
    Margin = 0;
    ExplicitTransformationIsSet = false;
}

// The width must be positive because a width of 0 is the mark for no manual area.
void KVPIC_StandardPictureAdaptor::SetAreaOfInterest(const KV_Rectangle<double> &areaOfInterestInUserCoords) {
    KV_AssertText(areaOfInterestInUserCoords.width > 0, "aManualAreaOfInterest_UserCoords.Extent.X > 0",
                  SourceFile);
    KV_AssertText(areaOfInterestInUserCoords.height > 0, "aManualAreaOfInterest_UserCoords.Extent.Y > 0",
                  SourceFile);
    ManualAreaOfInterest = areaOfInterestInUserCoords;
}

void KVPIC_StandardPictureAdaptor::SetScale(double userCoordUnitsPerMillimeter) {
    KV_AssertText(userCoordUnitsPerMillimeter > 0, "aManualScale_UserCoordUnitsPerMillimeter > 0",
                  SourceFile);
    ManualScale = userCoordUnitsPerMillimeter;
}

// An angle of 0 is a real setting, distinct from the unset mark, and overrides a rotation the
// wrapped picture asks for.
void KVPIC_StandardPictureAdaptor::SetRotationAngle(double degreesCounterclockwise) {
    RotationAngle = degreesCounterclockwise;
}

void KVPIC_StandardPictureAdaptor::SetMargin(double millimeters) {
    KV_AssertText(millimeters >= 0, "aMargin_Millimeters >= 0", SourceFile);
    Margin = millimeters;
}

// Once set, this transformation takes precedence over area, scale, rotation and margin, whichever
// is set first.
void KVPIC_StandardPictureAdaptor::SetUserToCanvasTransformation(
    const KVCG_AffineTransformation &transformation) {
    ExplicitTransformation = transformation;
    ExplicitTransformationIsSet = true;
}

KVPIC_BBox KVPIC_StandardPictureAdaptor::GetAxisAlignedBoundingBoxInUserCoords() const {
    if (ManualAreaOfInterest.width != 0)
        return ManualAreaOfInterest;
    return KVPIC_NullPictureAdaptor::GetAxisAlignedBoundingBoxInUserCoords();
}

double KVPIC_StandardPictureAdaptor::GetAxisRotationInDegreesCounterclockwise() const {
    if (RotationAngle != UnsetRotationAngle)
        return RotationAngle;
    return KVPIC_NullPictureAdaptor::GetAxisRotationInDegreesCounterclockwise();
}

KVCG_AffineTransformation
KVPIC_StandardPictureAdaptor::ComputeUserToCanvasTransformation(KVPIC_Canvas &canvas) const {
    if (ExplicitTransformationIsSet)
        return ExplicitTransformation;
    // Works from this adaptor's own settings and does not ask the wrapped picture for its
    // transformation, so any special placement computed there is bypassed. Its box and rotation
    // still count where no manual ones are set.
    return KVPIC_Canvas::ComputeUserToCanvasTransformation(
        canvas.GetCanvasExtentInMillimeters(), GetAxisAlignedBoundingBoxInUserCoords(), ManualScale > 0,
        ManualScale, GetAxisRotationInDegreesCounterclockwise(), KVPIC_Point(Margin, Margin));
}

void KVPIC_StandardPictureAdaptor::RenderPicture(KVPIC_Canvas &canvas) const {
    KVPIC_NullPictureAdaptor::RenderPicture(canvas);
}
