/*
 * Lets map code draw on a picture canvas in any coordinate system. The picture canvas's user
 * coordinates are the projection's, so input in the current system is first transformed to the
 * projection, and the picture canvas takes it on to canvas millimetres. The current system and its
 * two transformations live in a linked stack of states, pushed and popped together with the
 * picture canvas's own stack; the two must stay in step, because they share their indices. Map
 * scale and the rough clipping box are measured at construction, while the zoom level and the box
 * in other systems are computed on demand and cached.
 */
#include "KVGIS_Canvas.h"

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_WebMercator.h"
#include "KVPIC_Bitmap.h"
#include "KVPIC_Symbol.h"
#include "KV_Assert.h"
#include "KV_Math.h"

#include <cmath>

namespace {

const char *const SourceFile = "lib/KVGIS/KVGIS_Canvas";

// Not computed yet: the cache holds a value below the threshold.
constexpr double ZoomLevelNotComputed = -9.9e99;
// Testing against a threshold avoids an exact comparison with the marker. Real levels are base 2
// logarithms of doubles, at most about a thousand in size, so they lie far above it.
constexpr double ZoomLevelComputedThreshold = -9.8e99;
// The scale is measured between these projection points, in metres.
constexpr double ScaleProbeHalfDiagonal = 500;
constexpr double MetersPerMillimeter = 0.001;
// The zoom level is measured over this many canvas millimetres, across the centre.
constexpr double ZoomProbeHalfWidthMillimeters = 5;
// A long-lat view beyond these sizes in degrees is treated as unbounded.
constexpr double MaxBoundedLongLatWidth = 260;
constexpr double MaxBoundedLongLatHeight = 120;

KVGIS_BBox InfiniteArea() {
    return KVGIS_BBox(KVGIS_Canvas::InfiniteAreaCorner, KVGIS_Canvas::InfiniteAreaCorner,
                      KVGIS_Canvas::InfiniteAreaExtent, KVGIS_Canvas::InfiniteAreaExtent);
}

} // namespace

// The long-lat system is a placeholder: the canvas constructor at once selects the projection,
// which also fills in both transformations.
KVGIS_CanvasGraphicsStateStruct::KVGIS_CanvasGraphicsStateStruct()
    : UseGISCoordinates(true), CurrentCoordinateSystem(KVGIS_CreateCoordinateSystem_LongLat()) {}

KVGIS_Canvas::KVGIS_Canvas(KVPIC_Canvas &pictureCanvas,
                           const KVGIS_CoordinateSystem &projectionCoordinateSystem)
    : Canvas(pictureCanvas), Projection(projectionCoordinateSystem), Scale(KVGIS_MapScale::DefaultScaleRatio),
      LevelOfDetailScale(KVGIS_MapScale::DefaultScaleRatio), RoughClippingAreaInProjection(0, 0, 0, 0),
      CachedZoomLevel(ZoomLevelNotComputed) {
    // Checked before anything is allocated, so an assertion that throws leaves nothing behind.
    KV_AssertText(Projection.IsCartesian(), "aProjectionCoordinateSystem.IsCartesian()", SourceFile);
    CurrentState = new KVGIS_CanvasGraphicsStateStruct;
    // The picture canvas may already hold pushed states, so this canvas counts from that height.
    // With a height of 3 here, the first push makes 4, and index 3 can't be popped.
    BaseStateIndex = Canvas.GetGraphicsStateStackHeight();
    StateStackHeight = BaseStateIndex;
    // Until a caller chooses another system, coordinates are taken as projection coordinates.
    SetCoordinateSystem(Projection);

    // An infinite area is replaced by fixed, very large bounds instead of being sent through the
    // transformation.
    if (Canvas.IsRoughClippingAreaInfinite())
        RoughClippingAreaInProjection = InfiniteArea();
    else
        RoughClippingAreaInProjection = Canvas.GetCanvasToUserTransformation().TransformBoundingBox(
            Canvas.GetRoughClippingAreaInCanvasCoords());

    // Scale is ground length over drawn length, both in metres. The probe diagonal is about 1414.2
    // m; if it is drawn 28.28 mm long, that is 0.02828 m, and the ratio is about 50000. Using a
    // distance between two points keeps the result independent of the canvas's rotation.
    const KVCG_AffineTransformation &toCanvas = Canvas.GetUserToCanvasTransformation();
    const KVGIS_Point a(-ScaleProbeHalfDiagonal, -ScaleProbeHalfDiagonal);
    const KVGIS_Point b(ScaleProbeHalfDiagonal, ScaleProbeHalfDiagonal);
    const double canvasMeters =
        KV_Distance(toCanvas.Transform(a), toCanvas.Transform(b)) * MetersPerMillimeter;
    Scale = KVGIS_MapScale(KV_Distance(a, b) / canvasMeters);
}

// Frees the whole chain from the top down, so states still pushed are released too. Below is read
// before the delete, as it is gone afterwards.
KVGIS_Canvas::~KVGIS_Canvas() {
    while (CurrentState != nullptr) {
        KVGIS_CanvasGraphicsStateStruct *below = CurrentState->Below;
        delete CurrentState;
        CurrentState = below;
    }
}

// Both directions are prepared here, once per change, so that the drawing calls only apply them.
// Only the top state changes, and popping it brings back the earlier system. Choosing a system
// also switches input to GIS coordinates.
void KVGIS_Canvas::SetCoordinateSystem(const KVGIS_CoordinateSystem &coordinateSystem) {
    CurrentState->CurrentCoordinateSystem = coordinateSystem;
    CurrentState->ToProjection = KVGIS_GetTransformation(coordinateSystem, Projection);
    CurrentState->FromProjection = KVGIS_GetTransformation(Projection, coordinateSystem);
    SetCoordinateSystem(CoordinateSystem_GIS);
}

void KVGIS_Canvas::SetCoordinateSystem(CoordinateSystemType type) {
    CurrentState->UseGISCoordinates = type == CoordinateSystem_GIS;
    // The cast needs both enumerations to give the same number to the same coordinate system.
    Canvas.SetCoordinateSystem(KVPIC_Canvas::CoordinateSystemType(type));
}

// Resets the top state only; states pushed below it keep their settings for when they are popped
// back to.
void KVGIS_Canvas::SetToDefaultGraphicsState() {
    SetCoordinateSystem(Projection);
    Canvas.SetToDefaultGraphicsState();
}

void KVGIS_Canvas::SetToDefaultGraphicsStateKeepingLayerNames() {
    // The names are copied before the reset and set again after it, since the reset covers the
    // layer names as well.
    const KV_String drawLayer = GetDrawLayer(), textLayer = GetTextLayer();
    SetToDefaultGraphicsState();
    SetDrawLayer(drawLayer);
    SetTextLayer(textLayer);
}

int32_t KVGIS_Canvas::PushGraphicsState() {
    // The copy starts with the same coordinate system and transformations as the state it covers.
    // Its copied Below still points one state too deep, so it must be relinked before it becomes
    // current.
    auto *pushed = new KVGIS_CanvasGraphicsStateStruct(*CurrentState);
    pushed->Below = CurrentState;
    CurrentState = pushed;
    ++StateStackHeight;
    // The returned index comes from the picture canvas and is what PopGraphicsState expects, so it
    // has to agree with StateStackHeight.
    return Canvas.PushGraphicsState();
}

void KVGIS_Canvas::PopGraphicsState(int32_t stateIndex) {
    // Zero stands for the top state. When only the base state is left, that resolves to
    // BaseStateIndex and is refused below.
    if (stateIndex == 0)
        stateIndex = StateStackHeight;
    // The first state of this canvas is never popped, whatever lies below it on the picture canvas.
    KV_AssertText(stateIndex > BaseStateIndex, "StateIndex > 1", SourceFile);
    KV_AssertText(stateIndex <= StateStackHeight, "StateIndex <= StateStackHeight", SourceFile);
    // Repeats both limits for the case where a failed assertion returns; without it the loop could
    // delete the base state.
    if (stateIndex <= BaseStateIndex || stateIndex > StateStackHeight)
        return;
    // Removes the named state and those above it: with a height of 6, popping index 5 deletes 6
    // and 5 and leaves 4.
    while (StateStackHeight >= stateIndex) {
        KVGIS_CanvasGraphicsStateStruct *below = CurrentState->Below;
        delete CurrentState;
        CurrentState = below;
        --StateStackHeight;
    }
    Canvas.PopGraphicsState(stateIndex);
}

// Conversions.

KVGIS_Point KVGIS_Canvas::CanvasToProjection(KVGIS_Point p) const {
    // User coordinates of the picture canvas are projection coordinates here, so its own matrix is
    // the whole conversion.
    return Canvas.GetCanvasToUserTransformation().Transform(p);
}

KVGIS_Point KVGIS_Canvas::ProjectionToCanvas(KVGIS_Point p) const {
    return Canvas.GetUserToCanvasTransformation().Transform(p);
}

KVGIS_Point KVGIS_Canvas::GeographicToCanvas(KVGIS_Point p) const {
    // Uses the current system's transformation even while input is not in GIS coordinates, unlike
    // the ToProjection method.
    return ProjectionToCanvas(CurrentState->ToProjection.Transform(p));
}

KVGIS_Point KVGIS_Canvas::CanvasToGeographic(KVGIS_Point p) const {
    return CurrentState->FromProjection.Transform(CanvasToProjection(p));
}

const KVCG_AffineTransformation &KVGIS_Canvas::GetProjectionToCanvasTransformation() const {
    return Canvas.GetUserToCanvasTransformation();
}

const KVCG_AffineTransformation &KVGIS_Canvas::GetCanvasToProjectionTransformation() const {
    return Canvas.GetCanvasToUserTransformation();
}

double KVGIS_Canvas::GetProjectionAxisRotationAngle() const {
    const double angle = Canvas.GetUserToCanvasTransformation().GetRotation();
    // Shifts negative angles by a full turn, so a rotation of -30 is reported as 330.
    return angle < 0 ? angle + 360 : angle;
}

// Despite the name, a point passes through unchanged when input is not in GIS coordinates; the
// picture canvas then reads it in its own current system.
KVGIS_Point KVGIS_Canvas::ToProjection(const KVGIS_Point &p) const {
    return CurrentState->UseGISCoordinates ? CurrentState->ToProjection.Transform(p) : p;
}

// Scale, level of detail, zoom.

void KVGIS_Canvas::SetLevelOfDetailScale(const KVGIS_MapScale &scale) {
    LevelOfDetailScale = scale;
    LevelOfDetailScaleIsSet = true;
}

const KVGIS_MapScale &KVGIS_Canvas::GetLevelOfDetailScale() const {
    // Without an explicit setting, detail follows the measured map scale.
    return LevelOfDetailScaleIsSet ? LevelOfDetailScale : Scale;
}

// Finds how many Web Mercator metres one pseudo pixel covers at the canvas centre and compares
// that with the equator's length divided into tiles. A ratio of 1024 gives level 10, and halving
// the pixel width adds one level. The first result is kept for later calls.
double KVGIS_Canvas::GetZoomLevel() const {
    if (CachedZoomLevel >= ZoomLevelComputedThreshold)
        return CachedZoomLevel;
    const KVPIC_BBox box = Canvas.GetCanvasBoundingBoxInCanvasCoords();
    const KVGIS_Point center(box.x + box.width / 2, box.y + box.height / 2);
    const KVGIS_Point p1(center.x - ZoomProbeHalfWidthMillimeters, center.y);
    const KVGIS_Point p2(center.x + ZoomProbeHalfWidthMillimeters, center.y);
    // The probe is 10 mm wide. At 4 device pixels per millimetre that is 40 pixels, and with a
    // pseudo pixel factor of 2 it counts as 20 pseudo pixels.
    const double distPixels =
        2 * ZoomProbeHalfWidthMillimeters * Canvas.GetCanvasToDeviceLengthConversionFactor().x;
    const double distPseudoPixels = distPixels / Canvas.GetPseudoPixelIntegerFactor();

    const KVGIS_CoordinateSystemTransformation toWebMercator =
        KVGIS_GetTransformation(Projection, KVGIS_GetCoordinateSystem_WebMercator());
    const double distWebMercatorMeters = KV_Distance(toWebMercator.Transform(CanvasToProjection(p1)),
                                                     toWebMercator.Transform(CanvasToProjection(p2)));
    KV_AssertText(distWebMercatorMeters > 0, "Dist_WebMercatorMeters > 0", SourceFile);
    const double pseudoPixelWidth = distWebMercatorMeters / distPseudoPixels;
    const double argument = WebMercatorEquatorMeters / (pseudoPixelWidth * WebMercatorTilePixels);
    // Written as a negated comparison so that NaN is caught together with zero and negative
    // values, none of which has a usable logarithm.
    if (!(argument > 0))
        KV_Math_RaiseLogError();
    CachedZoomLevel = std::log2(argument);
    return CachedZoomLevel;
}

// Clipping.

KVGIS_BBox KVGIS_Canvas::GetRoughClippingArea(const KVGIS_CoordinateSystem &coordinateSystem) const {
    // Answered before the cache is consulted, because the infinite bounds are the same in every
    // coordinate system.
    if (Canvas.IsRoughClippingAreaInfinite())
        return InfiniteArea();
    KVGIS_BBox area;
    if (RoughClippingAreaCache.GetValue(coordinateSystem, area))
        return area;
    area = KVGIS_TransformBoundingBox(RoughClippingAreaInProjection, Projection, coordinateSystem);
    // One side over its limit is enough: 300 by 90 degrees becomes the infinite area, while 200 by
    // 100 is kept. The replacement is what gets cached, so later calls skip this test.
    if (KVGIS_CoordinateSystem_IsLongLat(coordinateSystem) &&
        (area.width > MaxBoundedLongLatWidth || area.height > MaxBoundedLongLatHeight))
        area = InfiniteArea();
    RoughClippingAreaCache.AddNew(coordinateSystem, area);
    return area;
}

void KVGIS_Canvas::PushClippingRegion(KVCG_Polygon polygon) {
    // The region is converted when it is pushed, so a later change of coordinate system does not
    // move it.
    if (CurrentState->UseGISCoordinates)
        polygon = CurrentState->ToProjection.Transform(polygon);
    Canvas.PushClippingRegion(polygon);
}

void KVGIS_Canvas::ProjectionPushClippingRegion(KVCG_Polygon polygon) {
    Canvas.PushClippingRegion(polygon);
}

void KVGIS_Canvas::CanvasPushClippingRegion(KVCG_Polygon polygon) {
    Canvas.CanvasPushClippingRegion(polygon);
}

void KVGIS_Canvas::PopClippingRegion() {
    Canvas.PopClippingRegion();
}

// Drawing in the current coordinate system.

KVCG_Polygon KVGIS_Canvas::GetPolygonAsDrawn(KVCG_Polygon polygon) const {
    // Without smoothing the polygon is returned untouched, which avoids the rounding of a round
    // trip through the projection.
    if (!Canvas.IsSmoothingActive())
        return polygon;
    if (!CurrentState->UseGISCoordinates)
        return Canvas.GetPolygonAsDrawn(polygon);
    // Smoothing is applied to projection coordinates, as it is when drawing, and the result is
    // brought back to the caller's system.
    return CurrentState->FromProjection.Transform(
        Canvas.GetPolygonAsDrawn(CurrentState->ToProjection.Transform(polygon)));
}

void KVGIS_Canvas::Draw(KVCG_Line line) {
    // The parameter is the method's own copy, so it can be overwritten with its projected form.
    if (CurrentState->UseGISCoordinates)
        line = CurrentState->ToProjection.Transform(line);
    Canvas.Draw(line);
}

void KVGIS_Canvas::Fill(KVCG_Polygon polygon, bool outline) {
    if (CurrentState->UseGISCoordinates)
        polygon = CurrentState->ToProjection.Transform(polygon);
    Canvas.Fill(polygon, outline);
}

void KVGIS_Canvas::Draw(const KV_String &text, KVGIS_Point anchor) {
    Canvas.Draw(text, ToProjection(anchor));
}

KVPIC_Size KVGIS_Canvas::GetTextSizeInMillimeters(const KV_String &text) const {
    return Canvas.GetTextSizeInMillimeters(text);
}

KVCG_Polygon KVGIS_Canvas::GetTextArea(const KV_String &text, KVGIS_Point anchor,
                                       double marginInMillimeters) const {
    const KVCG_Polygon area = Canvas.GetTextArea(text, ToProjection(anchor), marginInMillimeters);
    // The picture canvas gives the area in the coordinates of the anchor it received, so the area
    // is transformed back only if the anchor was transformed.
    return CurrentState->UseGISCoordinates ? CurrentState->FromProjection.Transform(area) : area;
}

void KVGIS_Canvas::Draw(const KVR_Bitmap &bitmap, KVGIS_Point anchor) {
    Canvas.Draw(bitmap, ToProjection(anchor), KVPIC_Size(0, 0));
}

void KVGIS_Canvas::Draw(const KVIMG_Image &image, KVGIS_Point anchor, const KVIMG_ImageDrawOptions &options) {
    Canvas.Draw(image, ToProjection(anchor), KVPIC_Size(0, 0), options);
}

void KVGIS_Canvas::Draw(const KVPIC_Bitmap &bitmap, KVGIS_Point anchor) {
    Canvas.Draw(bitmap, ToProjection(anchor), KVPIC_Size(0, 0));
}

// Turns two corners into an anchor and an extent: (10, 20) and (40, 35) give the anchor (10, 20)
// and the size 30 by 15. Both corners must already be in the system that draw expects. Corners in
// reverse order give a negative extent, which is passed on as it is.
template <class DrawFunction>
void KVGIS_Canvas::DrawBetweenCorners(KVGIS_Point corner, KVGIS_Point oppositeCorner, DrawFunction draw) {
    // Members are initialised in order of declaration, so C must stay first: the two that follow
    // read the current justification through it. The destructor puts both back even if draw
    // throws.
    struct JustificationGuard {
        KVPIC_Canvas &C;
        KVPIC_Canvas::HorizontalJustificationType Horizontal = C.GetHorizontalJustification();
        KVPIC_Canvas::VerticalJustificationType Vertical = C.GetVerticalJustification();
        ~JustificationGuard() {
            C.SetHorizontalJustification(Horizontal);
            C.SetVerticalJustification(Vertical);
        }
    } guard{Canvas};
    // Left and bottom make the anchor the lower left corner; another justification set by the
    // caller would shift the picture off its rectangle.
    Canvas.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Left);
    Canvas.SetVerticalJustification(KVPIC_Canvas::VerticalJustification_Bottom);
    draw(corner, KVPIC_Size(oppositeCorner.x - corner.x, oppositeCorner.y - corner.y));
}

void KVGIS_Canvas::Draw(const KVR_Bitmap &bitmap, KVGIS_Point lowerLeft, KVGIS_Point upperRight) {
    // Only the two corners are transformed. The bitmap is stretched between them and not warped to
    // follow the projection.
    DrawBetweenCorners(ToProjection(lowerLeft), ToProjection(upperRight),
                       [&](KVGIS_Point p, KVPIC_Size extent) { Canvas.Draw(bitmap, p, extent); });
}

void KVGIS_Canvas::Draw(const KVIMG_Image &image, KVGIS_Point lowerLeft, KVGIS_Point upperRight,
                        const KVIMG_ImageDrawOptions &options) {
    DrawBetweenCorners(ToProjection(lowerLeft), ToProjection(upperRight),
                       [&](KVGIS_Point p, KVPIC_Size extent) { Canvas.Draw(image, p, extent, options); });
}

void KVGIS_Canvas::Draw(const KVPIC_Bitmap &bitmap, KVGIS_Point lowerLeft, KVGIS_Point upperRight) {
    DrawBetweenCorners(ToProjection(lowerLeft), ToProjection(upperRight),
                       [&](KVGIS_Point p, KVPIC_Size extent) { Canvas.Draw(bitmap, p, extent); });
}

void KVGIS_Canvas::Draw(const KVPIC_Symbol &symbol, KVGIS_Point point,
                        const KVPIC_SymbolDrawOptions &options) {
    Canvas.Draw(symbol, ToProjection(point), options);
}

// Drawing in projection coordinates.

void KVGIS_Canvas::ProjectionDraw(KVCG_Line line) {
    Canvas.Draw(line);
}

void KVGIS_Canvas::ProjectionFill(KVCG_Polygon polygon, bool outline) {
    Canvas.Fill(polygon, outline);
}

void KVGIS_Canvas::ProjectionDraw(const KVR_Bitmap &bitmap, KVGIS_Point lowerLeft, KVGIS_Point upperRight) {
    // Converting the corners to canvas coordinates and drawing with CanvasDraw makes the extent a
    // size in millimetres and the placement independent of the current coordinate system.
    DrawBetweenCorners(ProjectionToCanvas(lowerLeft), ProjectionToCanvas(upperRight),
                       [&](KVGIS_Point p, KVPIC_Size extent) { Canvas.CanvasDraw(bitmap, p, extent); });
}

void KVGIS_Canvas::ProjectionDraw(const KVIMG_Image &image, KVGIS_Point lowerLeft, KVGIS_Point upperRight,
                                  const KVIMG_ImageDrawOptions &options) {
    DrawBetweenCorners(
        ProjectionToCanvas(lowerLeft), ProjectionToCanvas(upperRight),
        [&](KVGIS_Point p, KVPIC_Size extent) { Canvas.CanvasDraw(image, p, extent, options); });
}

void KVGIS_Canvas::ProjectionDraw(const KVPIC_Bitmap &bitmap, KVGIS_Point lowerLeft, KVGIS_Point upperRight) {
    DrawBetweenCorners(ProjectionToCanvas(lowerLeft), ProjectionToCanvas(upperRight),
                       [&](KVGIS_Point p, KVPIC_Size extent) { Canvas.CanvasDraw(bitmap, p, extent); });
}

void KVGIS_Canvas::ProjectionDraw(const KVPIC_Symbol &symbol, KVGIS_Point point,
                                  const KVPIC_SymbolDrawOptions &options) {
    Canvas.Draw(symbol, point, options);
}

void KVGIS_Canvas::CanvasDraw(const KVPIC_Symbol &symbol, KVGIS_Point point,
                              const KVPIC_SymbolDrawOptions &options) {
    // The point is already in canvas coordinates, so neither the current state nor the projection
    // is involved.
    Canvas.CanvasDraw(symbol, point, options);
}
