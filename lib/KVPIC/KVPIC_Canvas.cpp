/*
 * Keeps the graphics state of a canvas as a linked stack of records and passes changes on to the
 * Imp_ operations that a concrete canvas overrides. Initialize must run first: it reads the
 * device's geometry, derives the conversion factors and the rough clipping area from it, and sends
 * a default state to the device. After that a setter writes to the top record and calls its Imp_
 * counterpart when the value changes. Replacing the whole record, by a pop or a reset, is followed
 * by RealizeCurrentState, which sends everything again. Lengths are held in millimetres and
 * converted to device units on the way out.
 */
#include "KVPIC_Canvas.h"

#include "KVPORT_PseudoPixelScaling.h"
#include "KV_Assert.h"
#include "KV_MD4.h"

#include <algorithm>
#include <cmath>

namespace {

const char *const SourceFile = "lib/KVPIC/KVPIC_Canvas";

// The canvas area covers the device area with this much to spare on every side.
constexpr double CanvasAreaSpareMillimeters = 0.01;
// The corner and extent give a box from -1e199 to 1e199 on each axis. The numbers are huge but
// finite, so that corner plus extent is still an ordinary number, where minus infinity plus
// infinity would give NaN. The radius is larger than the box's half diagonal of about 1.41e199, so
// the circle encloses the box.
constexpr double InfiniteAreaCorner = -1e199;
constexpr double InfiniteAreaExtent = 2e199;
constexpr double InfiniteAreaRadius = 9.9e199;
constexpr double MillimetersPerInch = 25.4;

// An exact half goes to the lower whole number: 2.5 gives ceil(2.0) = 2, while 2.6 gives ceil(2.1)
// = 3.
double RoundHalfUp(double v) {
    return std::ceil(v - 0.5);
}

// Stores the value when it differs from the field's and answers whether it did.
template <class Field, class Value> bool ChangeField(Field &field, const Value &value) {
    // Skipping equal values is sound only while the device already holds what the field says. Code
    // that writes fields directly must therefore call RealizeCurrentState afterwards.
    if (field == value)
        return false;
    field = value;
    return true;
}

// Shared by the state's constructor and its reset, so that the two cannot drift apart.
KVCG_SmoothingParametersType DefaultSmoothingParameters() {
    return KVCG_SmoothingParametersType(1, 3, 2, SmoothFlag_Ignore, nullptr);
}

} // namespace

KVPIC_Canvas_PersistentPictureSupport::KVPIC_Canvas_PersistentPictureSupport()
    : RecommendedAutomaticRedrawDelay(NeverRedrawDelayInMilliseconds) {}

// Requests can only shorten the delay. After requests for 500, 200 and 900 ms, with a starting
// value above all of them, the delay stands at 200 ms whatever their order, until it is reset.
void KVPIC_Canvas_PersistentPictureSupport::SetRecommendedAutomaticRedrawDelay(const KV_ElapsedTime &delay) {
    if (delay < RecommendedAutomaticRedrawDelay)
        RecommendedAutomaticRedrawDelay = delay;
}

void KVPIC_Canvas_PersistentPictureSupport::ResetRecommendedAutomaticRedrawDelay() {
    RecommendedAutomaticRedrawDelay = KV_ElapsedTime(NeverRedrawDelayInMilliseconds);
}

KVPIC_CanvasGraphicsStateStruct::KVPIC_CanvasGraphicsStateStruct()
    : SmoothingParameters(DefaultSmoothingParameters()) {
    InitializeGraphicsStateToDefaultValue();
}

// Writes the fields and tells the device nothing, so a caller working on a live canvas must
// realize the state afterwards. The user transformation, its inverse and the link to the state
// below are left as they are; a reset in the middle of a drawing therefore keeps the coordinate
// mapping and the stack.
void KVPIC_CanvasGraphicsStateStruct::InitializeGraphicsStateToDefaultValue() {
    CoordinateSystem = KVPIC_Canvas::CoordinateSystem_User;
    DrawingColor = KVR_Color(0, 0, 0);
    TextColor = KVR_Color(0, 0, 0);
    BackgroundColor = KVR_Color(255, 255, 255);
    Font = KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_TimesNewRoman, 12, 400,
                            KVR_AbstractFont::ItalicStyle_Normal, 0);
    HorizontalJustification = KVPIC_Canvas::HorizontalJustification_Left;
    VerticalJustification = KVPIC_Canvas::VerticalJustification_Top;
    LineJustification = KVPIC_Canvas::LineJustification_AsHorizontal;
    LineSpacing_Percent = 100;
    BackgroundMode = KVPIC_Canvas::BackgroundMode_Transparent;
    TextHalo = false;
    Brush = KVPIC_Brush(KVR_Color(255, 255, 255), 100);
    LineWidthInMillimeters = 0;
    LineEndcapStyle = KVPIC_Canvas::LineEndcap_Round;
    AntialiasMode = KVPIC_Canvas::AntialiasMode_None;
    SmoothingOn = false;
    SmoothingParameters = DefaultSmoothingParameters();
    Dashed = false;
    DashPattern = KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Solid);
    LineLabelingOn = false;
    LineLabelText = KV_String();
    LineLabelSpacingInMillimeters = 150;
    LineLabelSkipsInfo = false;
    LineLabelSkippedInfo = nullptr;
    DrawLayer = KV_String();
    TextLayer = KV_String();
    AttributeRecord = KVADT_Record();
    InhibitRoughClippingFlags = 0;
}

// Creates the bottom state without contacting the device. Virtual calls made in a base class
// constructor do not reach the derived class's overrides, which is why the device is asked in
// Initialize instead.
KVPIC_Canvas::KVPIC_Canvas() : CurrentState(new KVPIC_CanvasGraphicsStateStruct) {}

// Hooks must be destroyed before their canvas, because each one holds a reference to it and
// unregisters itself in its destructor. The loop frees the whole stack, including states that were
// pushed and never popped.
KVPIC_Canvas::~KVPIC_Canvas() {
    KV_AssertText(NumHooks == 0, "NumHooks == 0", SourceFile);
    while (CurrentState != nullptr) {
        KVPIC_CanvasGraphicsStateStruct *below = CurrentState->Below;
        delete CurrentState;
        CurrentState = below;
    }
}

// The order matters. The render options decide how the clipping area is made, the inverse
// transformation is needed to bring that area back to canvas coordinates, and the length
// conversion factor must be in place before the state is realized, since the line width is
// multiplied by it.
void KVPIC_Canvas::Initialize() {
    Destination = Imp_GetDestination();
    RenderOptions = Imp_GetRenderOptions();

    CanvasToDeviceTransformation = Cust_GetCanvasToDeviceTransformation();
    DeviceToCanvasTransformation = CanvasToDeviceTransformation.GetInverse();
    LengthConversionFactor = Cust_GetCanvasToDeviceLengthConversionFactor();

    // The factor is in device units per millimetre, so 4 units per millimetre are 101.6 per inch,
    // rounded to 102. The horizontal axis alone decides the pseudo pixel size.
    const int32_t dotsPerInch =
        static_cast<int32_t>(RoundHalfUp(LengthConversionFactor.x * MillimetersPerInch));
    const KVPORT_OneAxisPseudoPixelScalingFactorsType factors =
        KVPORT_CalculatePseudoPixelScalingFactors(dotsPerInch);
    PseudoPixelIntegerFactor = factors.IntegerFactor;
    PseudoPixelRealFactor = factors.ExactFactor;
    PseudoPixelHybridFactor = factors.SnappedFactor;
    // Device units per pseudo pixel divided by device units per millimetre: a factor of 2 on a
    // device with 8 units per millimetre makes a pseudo pixel 0.25 mm wide.
    MillimetersPerPseudoPixel_IntegerFactor = PseudoPixelIntegerFactor / LengthConversionFactor.x;
    MillimetersPerPseudoPixel_RealFactor = PseudoPixelRealFactor / LengthConversionFactor.x;

    RoughClippingAreaIsInfinite = (RenderOptions & RenderOption_InfiniteRoughClippingArea) != 0;
    // The infinite case does not ask the device for its clip area, and it leaves the clipper in
    // its default state with no area set.
    if (RoughClippingAreaIsInfinite) {
        RoughClippingArea =
            KVPIC_BBox(InfiniteAreaCorner, InfiniteAreaCorner, InfiniteAreaExtent, InfiniteAreaExtent);
        RoughClipper = KVCG_Clipper();
        RoughClippingAreaCenter = KVPIC_Point(0, 0);
        RoughClippingAreaRadius = InfiniteAreaRadius;
    } else {
        const KVPIC_BBox device = Imp_GetRoughClipAreaInDeviceCoords();
        const KVPIC_Point a = DeviceToCanvasTransformation.Transform(device.GetP1());
        const KVPIC_Point b = DeviceToCanvasTransformation.Transform(device.GetP2());
        // The device's axes may run against the canvas's, for instance with y pointing down, so
        // the transformed corners can arrive swapped. Sorting each coordinate keeps the width and
        // height from becoming negative.
        const KVPIC_Point low(std::min(a.x, b.x), std::min(a.y, b.y));
        const KVPIC_Point high(std::max(a.x, b.x), std::max(a.y, b.y));
        RoughClippingArea = KVPIC_BBox(low.x, low.y, high.x - low.x, high.y - low.y);
        RoughClipper.SetClippingArea(RoughClippingArea);
        // Centre and radius describe the circle through the corners of the area. For an area from
        // (0, 0) to (30, 40) the centre is (15, 20) and the radius 50 / 2 = 25.
        RoughClippingAreaCenter = KVPIC_Point(low.x + (high.x - low.x) / 2, low.y + (high.y - low.y) / 2);
        RoughClippingAreaRadius = KV_Distance(low, high) / 2;
    }

    SetUserToCanvasTransformation(KVCG_AffineTransformation());
    CurrentState->InitializeGraphicsStateToDefaultValue();
    // Everything is sent without comparison here, because the setters would skip any value equal
    // to a default that the device has never been told about.
    RealizeCurrentState();
}

// Maps the canvas area, widened by the spare margin, onto the device corners. With an extent of
// 100 mm and a device running from 0 to 1000, -0.01 mm lands on 0 and 100.01 mm on 1000, so that
// canvas 0 lies about 0.1 unit inside the edge.
KVCG_AffineTransformation KVPIC_Canvas::Cust_GetCanvasToDeviceTransformation() {
    const KVPIC_Size extent = Imp_GetCanvasAreaExtentInCanvasUnits();
    return KVCG_AffineTransformation::CreateAxisAlignedRectangleTransformation(
        KVPIC_Point(-CanvasAreaSpareMillimeters, -CanvasAreaSpareMillimeters),
        Imp_GetLowerLeftCanvasAreaCornerInDeviceCoords(),
        KVPIC_Point(extent.x + CanvasAreaSpareMillimeters, extent.y + CanvasAreaSpareMillimeters),
        Imp_GetUpperRightCanvasAreaCornerInDeviceCoords());
}

// Uses the plain extent without the spare margin: 100 mm on 1000 units gives exactly 10 units per
// millimetre. The absolute value keeps the factor positive when a device axis runs backwards. The
// extent must not be zero, as it is the divisor.
KVPIC_Size KVPIC_Canvas::Cust_GetCanvasToDeviceLengthConversionFactor() {
    const KVPIC_Size extent = Imp_GetCanvasAreaExtentInCanvasUnits();
    const KVPIC_Point lowerLeft = Imp_GetLowerLeftCanvasAreaCornerInDeviceCoords();
    const KVPIC_Point upperRight = Imp_GetUpperRightCanvasAreaCornerInDeviceCoords();
    return KVPIC_Size(std::fabs(upperRight.x - lowerLeft.x) / extent.x,
                      std::fabs(upperRight.y - lowerLeft.y) / extent.y);
}

// Puts the centre of the user box on the centre of the canvas, turned by the given angle. With a
// manual scale the box's size plays no part; otherwise the largest scale is chosen at which the
// turned box fits inside the margins.
KVCG_AffineTransformation KVPIC_Canvas::ComputeUserToCanvasTransformation(
    const KVPIC_Size &canvasExtentInMillimeters, const KVPIC_BBox &userBox, bool manualScale,
    double userUnitsPerMillimeter, double rotationInDegreesCounterclockwise,
    const KVPIC_Point &marginInMillimeters) {
    // Leaves at least 1 mm between the margins, so that the fitted scale stays positive. With a
    // margin of 10 mm an extent of 15 mm is treated as 21 mm, which also moves the centre to 10.5
    // mm.
    const KVPIC_Size extent(std::max(canvasExtentInMillimeters.x, 2 * marginInMillimeters.x + 1),
                            std::max(canvasExtentInMillimeters.y, 2 * marginInMillimeters.y + 1));
    const KVPIC_Point canvasCentre(extent.x / 2, extent.y / 2);
    const KVPIC_Point userCentre(userBox.x + userBox.width / 2, userBox.y + userBox.height / 2);
    // The user side's relative size is the number of user units in one millimetre.
    auto withUserUnitsPerMillimeter = [&](double unitsPerMillimeter) {
        return KVCG_AffineTransformation(canvasCentre, unitsPerMillimeter, unitsPerMillimeter, 1, 1,
                                         rotationInDegreesCounterclockwise, userCentre);
    };
    if (manualScale)
        return withUserUnitsPerMillimeter(userUnitsPerMillimeter);
    // The box is turned before it is measured because rotation changes the room it needs: a square
    // with sides of 100 takes about 141.4 each way at 45 degrees. At one user unit per millimetre
    // the result is directly comparable with the canvas.
    const KVCG_BBox turned = withUserUnitsPerMillimeter(1).TransformBoundingBox(userBox);
    const double kx = (extent.x - 2 * marginInMillimeters.x) / turned.width;
    const double ky = (extent.y - 2 * marginInMillimeters.y) / turned.height;
    // The tighter axis wins. A 2000 by 1000 box on a 120 by 120 mm canvas with 10 mm margins gives
    // 100 / 2000 = 0.05 and 100 / 1000 = 0.1, so k is 0.05. A box flat in one direction divides by
    // zero there and yields infinity, and the minimum then picks the other axis.
    double k = std::min(kx, ky);
    // A box without extent (a single point) has no scale of its own.
    if (!std::isfinite(k) || k <= 0)
        k = 1;
    // k is millimetres per user unit, while the helper wants the reverse: 0.05 becomes 20 user
    // units per millimetre.
    return withUserUnitsPerMillimeter(1 / k);
}

// The pair is always replaced together so that the inverse stays in step. It belongs to the
// graphics state, so a pop brings back the earlier mapping. The device is not told.
void KVPIC_Canvas::SetUserToCanvasTransformation(const KVCG_AffineTransformation &transformation) {
    CurrentState->UserToCanvasTransformation = transformation;
    CurrentState->CanvasToUserTransformation = transformation.GetInverse();
}

const KVCG_AffineTransformation &KVPIC_Canvas::GetUserToCanvasTransformation() const {
    return CurrentState->UserToCanvasTransformation;
}

const KVCG_AffineTransformation &KVPIC_Canvas::GetCanvasToUserTransformation() const {
    return CurrentState->CanvasToUserTransformation;
}

void KVPIC_Canvas::SetCoordinateSystem(CoordinateSystemType coordinateSystem) {
    CurrentState->CoordinateSystem = coordinateSystem;
}

KVPIC_Canvas::CoordinateSystemType KVPIC_Canvas::GetCoordinateSystem() const {
    return CoordinateSystemType(CurrentState->CoordinateSystem);
}

// The pattern of the setters below: the field is updated first and the device is called only when
// the value differs, so setting the same value repeatedly costs a comparison.
void KVPIC_Canvas::SetDrawingColor(KVR_Color color) {
    if (ChangeField(CurrentState->DrawingColor, color))
        Imp_SetDrawingColor(color);
}

KVR_Color KVPIC_Canvas::GetDrawingColor() const {
    return CurrentState->DrawingColor;
}

void KVPIC_Canvas::SetTextColor(KVR_Color color) {
    if (ChangeField(CurrentState->TextColor, color))
        Imp_SetTextColor(color);
}

KVR_Color KVPIC_Canvas::GetTextColor() const {
    return CurrentState->TextColor;
}

void KVPIC_Canvas::SetBackgroundColor(KVR_Color color) {
    if (ChangeField(CurrentState->BackgroundColor, color))
        Imp_SetBackgroundColor(color);
}

KVR_Color KVPIC_Canvas::GetBackgroundColor() const {
    return CurrentState->BackgroundColor;
}

void KVPIC_Canvas::SetFont(const KVR_AbstractFont &font) {
    if (ChangeField(CurrentState->Font, font))
        Imp_SetFont(font);
}

const KVR_AbstractFont &KVPIC_Canvas::GetFont() const {
    return CurrentState->Font;
}

void KVPIC_Canvas::SetHorizontalJustification(HorizontalJustificationType justification) {
    if (ChangeField(CurrentState->HorizontalJustification, justification))
        Imp_SetHorizontalJustification(justification);
}

KVPIC_Canvas::HorizontalJustificationType KVPIC_Canvas::GetHorizontalJustification() const {
    return HorizontalJustificationType(CurrentState->HorizontalJustification);
}

void KVPIC_Canvas::SetVerticalJustification(VerticalJustificationType justification) {
    if (ChangeField(CurrentState->VerticalJustification, justification))
        Imp_SetVerticalJustification(justification);
}

KVPIC_Canvas::VerticalJustificationType KVPIC_Canvas::GetVerticalJustification() const {
    return VerticalJustificationType(CurrentState->VerticalJustification);
}

void KVPIC_Canvas::SetLineJustification(LineJustificationType justification) {
    if (ChangeField(CurrentState->LineJustification, justification))
        Imp_SetLineJustification(justification);
}

KVPIC_Canvas::LineJustificationType KVPIC_Canvas::GetLineJustification() const {
    return LineJustificationType(CurrentState->LineJustification);
}

void KVPIC_Canvas::SetLineSpacing_Percent(int32_t percent) {
    if (ChangeField(CurrentState->LineSpacing_Percent, percent))
        Imp_SetLineSpacing_Percent(percent);
}

int32_t KVPIC_Canvas::GetLineSpacing_Percent() const {
    return CurrentState->LineSpacing_Percent;
}

void KVPIC_Canvas::SetBackgroundMode(BackgroundModeType mode) {
    if (ChangeField(CurrentState->BackgroundMode, mode))
        Imp_SetBackgroundMode(mode);
}

KVPIC_Canvas::BackgroundModeType KVPIC_Canvas::GetBackgroundMode() const {
    return BackgroundModeType(CurrentState->BackgroundMode);
}

void KVPIC_Canvas::SetTextHalo(bool halo) {
    if (ChangeField(CurrentState->TextHalo, halo))
        Imp_SetTextHalo(halo);
}

bool KVPIC_Canvas::GetTextHalo() const {
    return CurrentState->TextHalo;
}

void KVPIC_Canvas::SetBrush(const KVPIC_Brush &brush) {
    if (ChangeField(CurrentState->Brush, brush))
        Imp_SetBrush(brush);
}

// The NaN test has to come before the clamp, which would let a NaN through, and converting NaN to
// an integer is undefined. An opacity of 62.9 becomes 62, 150 becomes 100 and -5 becomes 0.
void KVPIC_Canvas::SetBrush(KVR_Color color, double opacityInPercent) {
    // Truncated to a whole percentage inside 0 to 100 (NaN as opaque).
    const double percent = std::isnan(opacityInPercent) ? 100 : std::clamp(opacityInPercent, 0.0, 100.0);
    SetBrush(KVPIC_Brush(color, static_cast<int32_t>(percent)));
}

const KVPIC_Brush &KVPIC_Canvas::GetBrush() const {
    return CurrentState->Brush;
}

// The state keeps millimetres and the device gets its own units: 0.5 mm at 10 units per millimetre
// is sent as 5. Once a NaN is stored it equals nothing, so the next width is sent whatever it is.
void KVPIC_Canvas::SetLineWidthInMillimeters(double width) {
    // Written so that a NaN width counts as a change.
    if (!(width == CurrentState->LineWidthInMillimeters)) {
        CurrentState->LineWidthInMillimeters = width;
        Imp_SetLineWidthInDeviceUnits(width * LengthConversionFactor.x);
    }
}

// Goes through millimetres, so the state holds one kind of width however it was given. Three
// pseudo pixels of 0.25 mm are stored as 0.75 mm.
void KVPIC_Canvas::SetLineWidthInPseudoPixels(double count, PseudoPixelScalingMethodType method) {
    switch (method) {
    case PseudoPixelScaling_IntegerFactor:
        SetLineWidthInMillimeters(count * MillimetersPerPseudoPixel_IntegerFactor);
        break;
    case PseudoPixelScaling_RealFactor:
        SetLineWidthInMillimeters(count * MillimetersPerPseudoPixel_RealFactor);
        break;
    default:
        // A method other than the two above asserts and leaves the line width unchanged.
        KV_AssertFailed("false", SourceFile);
        break;
    }
}

// Measures the width as the canvas distance between two transformed points, so that translation
// cancels out and rotation has no effect. At 20 user units per millimetre a width of 10 becomes
// 0.5 mm. The conversion happens once: changing the user transformation later does not rescale the
// line.
void KVPIC_Canvas::SetLineWidthInUserUnits(double width) {
    const KVCG_AffineTransformation &t = CurrentState->UserToCanvasTransformation;
    SetLineWidthInMillimeters(
        KV_Distance(t.Transform(KVPIC_Point(0, 0)), t.Transform(KVPIC_Point(width, 0))));
}

double KVPIC_Canvas::GetLineWidthInMillimeters() const {
    return CurrentState->LineWidthInMillimeters;
}

void KVPIC_Canvas::SetLineEndcapStyle(LineEndcapStyleType style) {
    if (ChangeField(CurrentState->LineEndcapStyle, style))
        Imp_SetLineEndcapStyle(style);
}

KVPIC_Canvas::LineEndcapStyleType KVPIC_Canvas::GetLineEndcapStyle() const {
    return LineEndcapStyleType(CurrentState->LineEndcapStyle);
}

void KVPIC_Canvas::SetAntialiasMode(AntialiasModeType mode) {
    if (ChangeField(CurrentState->AntialiasMode, mode))
        Imp_SetAntialiasMode(mode);
}

KVPIC_Canvas::AntialiasModeType KVPIC_Canvas::GetAntialiasMode() const {
    return AntialiasModeType(CurrentState->AntialiasMode);
}

// Resumes with the parameters already in the state, which are the defaults unless others have been
// given. Turning smoothing off does not discard them.
void KVPIC_Canvas::TurnSmoothingOn() {
    CurrentState->SmoothingOn = true;
}

void KVPIC_Canvas::TurnSmoothingOn(const KVCG_SmoothingParametersType &parameters) {
    CurrentState->SmoothingParameters = parameters;
    CurrentState->SmoothingOn = true;
}

void KVPIC_Canvas::TurnSmoothingOff() {
    CurrentState->SmoothingOn = false;
}

bool KVPIC_Canvas::IsSmoothingActive() const {
    return CurrentState->SmoothingOn;
}

const KVCG_SmoothingParametersType &KVPIC_Canvas::GetSmoothingParameters() const {
    return CurrentState->SmoothingParameters;
}

// Returns the outline in the coordinate system it came in. Smoothing itself is done in canvas
// coordinates, so that its parameters act on the drawn size and not on the user's units; a user
// polygon therefore makes a round trip through both transformations.
KVCG_Polygon KVPIC_Canvas::GetPolygonAsDrawn(KVCG_Polygon polygon) const {
    if (!CurrentState->SmoothingOn)
        return polygon;
    const bool user = CurrentState->CoordinateSystem == CoordinateSystem_User;
    if (user)
        polygon = CurrentState->UserToCanvasTransformation.Transform(polygon);
    polygon = KVCG_Smooth(polygon, CurrentState->SmoothingParameters);
    return user ? CurrentState->CanvasToUserTransformation.Transform(polygon) : polygon;
}

void KVPIC_Canvas::SetSolidDashPattern() {
    CurrentState->DashPattern = KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Solid);
    CurrentState->Dashed = false;
}

// The dashed flag is derived from the pattern and must change with it. Neither is passed to the
// device through an Imp_ call, here or when the state is realized.
void KVPIC_Canvas::SetDashLinePattern(const KVPIC_DashLinePattern &pattern) {
    CurrentState->DashPattern = pattern;
    CurrentState->Dashed = !pattern.IsSolid();
}

const KVPIC_DashLinePattern &KVPIC_Canvas::GetDashLinePattern() const {
    return CurrentState->DashPattern;
}

bool KVPIC_Canvas::IsDashed() const {
    return CurrentState->Dashed;
}

// Keeps the text, but labelling resumes only when a text is set again.
void KVPIC_Canvas::TurnLineLabelingOff() {
    CurrentState->LineLabelingOn = false;
}

// An empty text is stored as well and switches labelling off.
void KVPIC_Canvas::SetLineLabelText(const KV_String &text) {
    CurrentState->LineLabelText = text;
    CurrentState->LineLabelingOn = text.GetLength() > 0;
}

const KV_String &KVPIC_Canvas::GetLineLabelText() const {
    return CurrentState->LineLabelText;
}

bool KVPIC_Canvas::IsLineLabelingOn() const {
    return CurrentState->LineLabelingOn;
}

void KVPIC_Canvas::SetLineLabelSpacingInMillimeters(double spacing) {
    CurrentState->LineLabelSpacingInMillimeters = spacing;
}

double KVPIC_Canvas::GetLineLabelSpacingInMillimeters() const {
    return CurrentState->LineLabelSpacingInMillimeters;
}

// The flag is kept apart from the value so that a null info can itself be the one to skip, as
// distinct from skipping nothing.
void KVPIC_Canvas::SetLineLabelSkippedInfo(KVCG_Info info) {
    CurrentState->LineLabelSkipsInfo = true;
    CurrentState->LineLabelSkippedInfo = info;
}

void KVPIC_Canvas::ClearLineLabelSkippedInfo() {
    CurrentState->LineLabelSkipsInfo = false;
    CurrentState->LineLabelSkippedInfo = nullptr;
}

// Lines and polygons have separate bits in one word, so changing one leaves the other alone.
void KVPIC_Canvas::SetInhibitRoughClippingOfLines(bool inhibit) {
    if (inhibit)
        CurrentState->InhibitRoughClippingFlags |= InhibitRoughClipping_Lines;
    else
        CurrentState->InhibitRoughClippingFlags &= ~uint32_t(InhibitRoughClipping_Lines);
}

void KVPIC_Canvas::SetInhibitRoughClippingOfPolygons(bool inhibit) {
    if (inhibit)
        CurrentState->InhibitRoughClippingFlags |= InhibitRoughClipping_Polygons;
    else
        CurrentState->InhibitRoughClippingFlags &= ~uint32_t(InhibitRoughClipping_Polygons);
}

void KVPIC_Canvas::SetDrawLayer(const KV_String &layer) {
    if (ChangeField(CurrentState->DrawLayer, layer))
        Imp_SetDrawLayer(layer);
}

const KV_String &KVPIC_Canvas::GetDrawLayer() const {
    return CurrentState->DrawLayer;
}

void KVPIC_Canvas::SetTextLayer(const KV_String &layer) {
    if (ChangeField(CurrentState->TextLayer, layer))
        Imp_SetTextLayer(layer);
}

const KV_String &KVPIC_Canvas::GetTextLayer() const {
    return CurrentState->TextLayer;
}

void KVPIC_Canvas::SetAttributeRecord(const KVADT_Record &record) {
    if (ChangeField(CurrentState->AttributeRecord, record))
        Imp_SetAttributeRecord(record);
}

// Goes through the setter, so that a record that is already empty causes no device call.
void KVPIC_Canvas::ClearAttributeRecord() {
    SetAttributeRecord(KVADT_Record());
}

const KVADT_Record &KVPIC_Canvas::GetAttributeRecord() const {
    return CurrentState->AttributeRecord;
}

void KVPIC_Canvas::SetToDefaultGraphicsState() {
    CurrentState->InitializeGraphicsStateToDefaultValue();
    RealizeCurrentState();
}

// Sends each setting that has an Imp_ counterpart, without comparing, because after a pop or a
// reset the device may still hold values of the former state. A new setting that is forwarded to
// the device has to be added here too, or it would keep its old device value after a pop.
// Coordinate system, smoothing, dashes, line labels and clipping flags live in the state alone.
void KVPIC_Canvas::RealizeCurrentState() {
    const KVPIC_CanvasGraphicsStateStruct &s = *CurrentState;
    Imp_SetDrawingColor(s.DrawingColor);
    Imp_SetTextColor(s.TextColor);
    Imp_SetBackgroundColor(s.BackgroundColor);
    Imp_SetFont(s.Font);
    Imp_SetHorizontalJustification(HorizontalJustificationType(s.HorizontalJustification));
    Imp_SetVerticalJustification(VerticalJustificationType(s.VerticalJustification));
    Imp_SetLineJustification(LineJustificationType(s.LineJustification));
    Imp_SetLineSpacing_Percent(s.LineSpacing_Percent);
    Imp_SetBackgroundMode(BackgroundModeType(s.BackgroundMode));
    Imp_SetTextHalo(s.TextHalo);
    Imp_SetBrush(s.Brush);
    Imp_SetDrawLayer(s.DrawLayer);
    Imp_SetTextLayer(s.TextLayer);
    Imp_SetAttributeRecord(s.AttributeRecord);
    Imp_SetLineEndcapStyle(LineEndcapStyleType(s.LineEndcapStyle));
    Imp_SetAntialiasMode(AntialiasModeType(s.AntialiasMode));
    Imp_SetLineWidthInDeviceUnits(LengthConversionFactor.x * s.LineWidthInMillimeters);
}

// The new top is a copy, so the device needs no update. The copy also took over the old link,
// which is why Below is set afterwards. The returned height is the index to give to
// PopGraphicsState.
int32_t KVPIC_Canvas::PushGraphicsState() {
    auto *pushed = new KVPIC_CanvasGraphicsStateStruct(*CurrentState);
    pushed->Below = CurrentState;
    CurrentState = pushed;
    return ++StateStackHeight;
}

// Removes the state with the given index and everything above it, so that one call can also clear
// up nested pushes. At height 4, an index of 3 removes states 4 and 3 and leaves 2. Zero stands
// for the top state alone.
void KVPIC_Canvas::PopGraphicsState(int32_t stateIndex) {
    if (stateIndex == 0)
        stateIndex = StateStackHeight;
    KV_AssertText(stateIndex > 1, "StateIndex > 1", SourceFile);
    KV_AssertText(stateIndex <= StateStackHeight, "StateIndex <= StateStackHeight", SourceFile);
    // Repeats the asserted conditions so that a bad index leaves the stack untouched if the
    // assertion returns. Indexes of 1 and below are refused, which keeps CurrentState from running
    // out of states.
    if (stateIndex <= 1 || stateIndex > StateStackHeight)
        return;
    while (StateStackHeight >= stateIndex) {
        KVPIC_CanvasGraphicsStateStruct *below = CurrentState->Below;
        delete CurrentState;
        CurrentState = below;
        --StateStackHeight;
    }
    // Done once after the loop; the states in between never reach the device.
    RealizeCurrentState();
}

bool KVPIC_Canvas::GetCapability(CapabilityCodesType code) {
    return Imp_GetCapability(code);
}

KVR_Color KVPIC_Canvas::GetClosestColor(KVR_Color color) {
    return Imp_GetClosestColor(color);
}

KVPIC_Size KVPIC_Canvas::GetCanvasExtentInMillimeters() {
    // Records that a caller has asked for the extent. The bounding box and the layout checksum
    // come through here and set it as well, whereas the geometry set up by Initialize asks the
    // implementation directly.
    CanvasExtentAsked = true;
    return Imp_GetCanvasAreaExtentInCanvasUnits();
}

KVPIC_BBox KVPIC_Canvas::GetCanvasBoundingBoxInCanvasCoords() {
    const KVPIC_Size extent = GetCanvasExtentInMillimeters();
    return KVPIC_BBox(0, 0, extent.x, extent.y);
}

// Hashes what a layout can depend on: destination, options, capabilities, scale and extent.
// Colours, fonts and the rest of the graphics state are not included. The order of the items is
// part of the result, so rearranging them changes the checksum.
KV_UID KVPIC_Canvas::GetLayoutChecksum() {
    KV_Hasher h;
    h << int32_t(Destination) << uint32_t(RenderOptions);
    for (int32_t code = 0; code < NumCapabilityCodes; ++code)
        h << uint8_t(Imp_GetCapability(CapabilityCodesType(code)) ? 1 : 0);
    // Rounding to millionths hides tiny floating-point differences in the scale: 3.77952755 is
    // hashed as 3779528. The extent below is hashed unrounded.
    h << RoundHalfUp(LengthConversionFactor.x * 1000000.0)
      << RoundHalfUp(LengthConversionFactor.y * 1000000.0);
    const KVPIC_Size extent = GetCanvasExtentInMillimeters();
    h << extent.x << extent.y;
    return h.GetHash();
}

// Meant to be called once per canvas, with a support object that is not null. The canvas keeps the
// pointer and does not delete it in its destructor. The delay is reset so that requests start
// afresh with this canvas.
void KVPIC_Canvas::SetPersistentPictureSupport(KVPIC_Canvas_PersistentPictureSupport *support) {
    KV_AssertText(PersistentPictureSupport == nullptr, "PersistentPictureSupport == nullptr", SourceFile);
    KV_AssertText(support != nullptr, "aPersistentPictureSupport", SourceFile);
    if (support == nullptr)
        return;
    PersistentPictureSupport = support;
    support->ResetRecommendedAutomaticRedrawDelay();
}

// NumHooks counts the slots in use, while the array may be longer and filled with null. It grows
// from 0 to 1, 2, 4 and so on; the maximum with 1 gets it past the empty start, where doubling
// would stay at zero.
void KVPIC_Canvas::AddHook(KVPIC_CanvasHook *hook) {
    if (NumHooks == Hooks.GetLength())
        Hooks.SetLength(std::max(1, 2 * Hooks.GetLength()), nullptr);
    Hooks[NumHooks++] = hook;
}

void KVPIC_Canvas::RemoveHook(KVPIC_CanvasHook *hook) {
    for (int32_t i = 0; i < NumHooks; ++i) {
        if (Hooks[i] == hook) {
            // Closes the gap by shifting, so that the remaining hooks keep their order. Removing A
            // from A, B, C leaves B, C and a null slot, and the array does not shrink.
            for (int32_t j = i + 1; j < NumHooks; ++j)
                Hooks[j - 1] = Hooks[j];
            Hooks[--NumHooks] = nullptr;
            return;
        }
    }
    // Reached when the hook was never added or has already been removed.
    KV_AssertFailed("false", SourceFile);
}

// The implementation operations a concrete canvas need not override.

bool KVPIC_Canvas::Imp_GetCapability(CapabilityCodesType code) {
    // Anything beyond true colour has to be claimed by the concrete canvas. The answers also enter
    // the layout checksum.
    return code == Capability_TrueColor;
}

uint32_t KVPIC_Canvas::Imp_GetRenderOptions() {
    // With no options set, Initialize takes its clipping area from the device.
    return 0;
}

// Empty defaults let a canvas ignore settings it has no use for. The state still records them, so
// the getters answer correctly all the same.
void KVPIC_Canvas::Imp_SetDrawingColor(KVR_Color) {}
void KVPIC_Canvas::Imp_SetTextColor(KVR_Color) {}
void KVPIC_Canvas::Imp_SetBackgroundColor(KVR_Color) {}

KVR_Color KVPIC_Canvas::Imp_GetClosestColor(KVR_Color color) {
    return color;
}

void KVPIC_Canvas::Imp_SetFont(const KVR_AbstractFont &) {}
void KVPIC_Canvas::Imp_SetHorizontalJustification(HorizontalJustificationType) {}
void KVPIC_Canvas::Imp_SetVerticalJustification(VerticalJustificationType) {}
void KVPIC_Canvas::Imp_SetLineJustification(LineJustificationType) {}
void KVPIC_Canvas::Imp_SetLineSpacing_Percent(int32_t) {}
void KVPIC_Canvas::Imp_SetBackgroundMode(BackgroundModeType) {}
void KVPIC_Canvas::Imp_SetTextHalo(bool) {}
void KVPIC_Canvas::Imp_SetBrush(const KVPIC_Brush &) {}
void KVPIC_Canvas::Imp_SetLineWidthInDeviceUnits(double) {}
void KVPIC_Canvas::Imp_SetLineEndcapStyle(LineEndcapStyleType) {}
void KVPIC_Canvas::Imp_SetAntialiasMode(AntialiasModeType) {}
void KVPIC_Canvas::Imp_SetDrawLayer(const KV_String &) {}
void KVPIC_Canvas::Imp_SetTextLayer(const KV_String &) {}
void KVPIC_Canvas::Imp_SetAttributeRecord(const KVADT_Record &) {}
// Drawing on a canvas that does not override these has no effect and reports no error.
void KVPIC_Canvas::Imp_DrawPoint(KVPIC_Point) {}
void KVPIC_Canvas::Imp_Draw(KVCG_Line) {}
void KVPIC_Canvas::Imp_Fill(KVCG_Polygon, bool) {}
void KVPIC_Canvas::Imp_Draw(const KV_String &, KVPIC_Point) {}

KVPIC_Size KVPIC_Canvas::Imp_GetTextSizeInDeviceCoords(const KV_String &) {
    return KVPIC_Size(1, 1);
}

// Builds on the size query, so a canvas that overrides that one gets a matching width without
// further work.
KVPIC_Dist KVPIC_Canvas::Imp_GetMaxTextWidthInDeviceCoords(const KV_String &text) {
    return Imp_GetTextSizeInDeviceCoords(text).x;
}

KVCG_Polygon KVPIC_Canvas::Imp_GetTextAreaInDeviceCoords(const KV_String &, KVPIC_Point, double) {
    // A canvas that cannot measure text answers the unit square, every time it is asked.
    KVCG_Polygon square;
    // The first point is repeated at the end to close the outline. The text, position and last
    // argument have no influence on it.
    square.BeginSegment();
    square.AddPoint(KVPIC_Point(0, 0));
    square.AddPoint(KVPIC_Point(1, 0));
    square.AddPoint(KVPIC_Point(1, 1));
    square.AddPoint(KVPIC_Point(0, 1));
    square.AddPoint(KVPIC_Point(0, 0));
    square.EndSegment();
    return square;
}

// Placeholder metrics that agree with each other: the height 2 is ascent 1 plus descent 1, and the
// single spacing 3 is that height plus the external leading 1.
KVR_FontMetrics KVPIC_Canvas::Imp_GetFontMetricsInDeviceCoords() {
    KVR_FontMetrics m;
    m.SingleSpaceHeight = 3;
    m.InternalLeading = 0;
    m.ExternalLeading = 1;
    m.Height = 2;
    m.XHeight = 1;
    m.Ascent = 1;
    m.Descent = 1;
    m.AverageCharWidth = 1;
    m.MaximumCharWidth = 1;
    m.SpaceWidth = 1;
    m.WidestDigit = '0';
    return m;
}

void KVPIC_Canvas::Imp_Draw(const KVIMG_Image &, KVPIC_Point, KVPIC_Size, const KVIMG_ImageDrawOptions &) {}
void KVPIC_Canvas::Imp_Draw(const KVR_Bitmap &, KVPIC_Point, KVPIC_Size) {}
void KVPIC_Canvas::Imp_Draw(const KVPIC_Bitmap &, KVPIC_Point, KVPIC_Size) {}
// Clipping and translucency requests are ignored by default, so drawing carries on unclipped and
// opaque.
void KVPIC_Canvas::Imp_PushClippingRegion(KVCG_Polygon) {}
void KVPIC_Canvas::Imp_PopClippingRegion() {}
void KVPIC_Canvas::Imp_BeginTranslucentLayer(double) {}
void KVPIC_Canvas::Imp_EndTranslucentLayer() {}

// A hook is registered for exactly as long as it exists, so the canvas must outlive it.
// Registration happens before the derived hook's own constructor has run.
KVPIC_CanvasHook::KVPIC_CanvasHook(KVPIC_Canvas &canvas) : Canvas(canvas) {
    Canvas.AddHook(this);
}

KVPIC_CanvasHook::~KVPIC_CanvasHook() {
    Canvas.RemoveHook(this);
}

// Empty notifications, so that a hook overrides just the kinds of drawing it wants to follow.
void KVPIC_CanvasHook::CanvasLineDrawn(const KVCG_Line &) {}
void KVPIC_CanvasHook::CanvasPolygonFilled(const KVCG_Polygon &, bool) {}
void KVPIC_CanvasHook::CanvasTextDrawn(const KV_String &, const KVPIC_Point &) {}
void KVPIC_CanvasHook::CanvasBitmapDrawn(const KVR_Bitmap &, const KVPIC_Point &, const KVPIC_Size &) {}
void KVPIC_CanvasHook::CanvasImageDrawn(const KVIMG_Image &, const KVPIC_Point &, const KVPIC_Size &) {}
void KVPIC_CanvasHook::CanvasKVPICBitmapDrawn(const KVPIC_Bitmap &, const KVPIC_Point &, const KVPIC_Size &) {
}

void KVPIC_CanvasHook::CanvasSymbolDrawn(const KVPIC_Symbol &, const KVPIC_Point &,
                                         const KVPIC_SymbolDrawOptions &) {}
