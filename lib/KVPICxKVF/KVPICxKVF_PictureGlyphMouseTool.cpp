/*
 * Turns mouse input on a picture glyph into zooms, pans, scrolls and property requests. Wheel zoom
 * and middle-button scrolling sit in the base tool, while the derived tools decide what the other
 * buttons and the cursor do. The tools are shared static objects that receive the glyph with each
 * event and change the view only through its methods, mostly in canvas coordinates. A left press
 * runs a drag operation to its end and then acts on the result. The autoscroller hooks into a
 * running drag and scrolls the glyph while the mouse is outside its border box, driven by mouse
 * moves and timer ticks alike.
 */
#include "KVPICxKVF_PictureGlyphMouseTool.h"

#include "KVF_Metrics.h"
#include "KVF_MouseWheel.h"
#include "KVF_StandardDragOperations.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "KV_Assert.h"

#include <algorithm>
#include <cmath>

namespace {

const char *const SourceFile = "KVPICxKVF_PictureGlyphMouseTool.cpp";

// The wheel counts at most this many notches in one message.
constexpr long MostWheelNotches = 3;
// Factor per wheel notch without Control; notches multiply, so two of them zoom by 4.
constexpr double WheelZoomFactor = 2.0;
constexpr double FineWheelZoomFactor = 1.1;
constexpr double ClickZoomFactor = 2.0;
// The middle-button scroll drag, in units of 10 mm of canvas per second.
constexpr double WheelScrollMinimumSpeed = 0.2;
constexpr double WheelScrollMaximumSpeed = 100.0;
// Milliseconds between timer ticks; the scrolling speed does not depend on it, because each step
// is scaled by the time that really passed.
const KV_ElapsedTime AutoscrollInterval(50);

// Shared by every tool and pan drag, and read each time a pan cursor is requested, so a change
// shows from the next request on.
bool UseGrabbingHandPanCursor = true;

// The cursor is created on the first call, not during static initialisation, and the same object
// is returned from then on.
const KVR_Cursor &GrabbingHandCursor() {
    static const KVR_Cursor cursor("KVPICxKVF_GrabbingHandCursor");
    return cursor;
}

KVR_Cursor KVPICxKVF_GetPanCursor() {
    return UseGrabbingHandPanCursor ? GrabbingHandCursor() : KVF_GetCursorMetric(KVF_CursorMetric_Pan);
}

const KVR_Cursor &MagnifyingGlassCursor() {
    static const KVR_Cursor cursor("KVPICxKVF_MagnifyingGlassCursor");
    return cursor;
}

const KVR_Cursor &DisplayPropertiesCursor() {
    static const KVR_Cursor cursor("KVPICxKVF_DisplayPropertiesCursor");
    return cursor;
}

} // namespace

void KVPICxKVF_SetUseGrabbingHandPanCursor(bool useGrabbingHand) {
    UseGrabbingHandPanCursor = useGrabbingHand;
}

// ---- Every tool: wheel zoom and middle-button scrolling ----

KVPICxKVF_PictureGlyphMouseTool::~KVPICxKVF_PictureGlyphMouseTool() = default;

bool KVPICxKVF_PictureGlyphMouseTool::HandleMouseMiddleDown(KVPICxKVF_PictureGlyph *glyph, KV_Point<double>,
                                                            bool, bool, bool) {
    // The callback holds the bare glyph pointer, so the glyph must stay alive for as long as the
    // scroll drag can call it.
    KVF_MouseWheel_BeginWheelScrollDragOperation(
        glyph, KVF_MouseWheel_WheelScrollCallbackType([glyph](KV_Point<double> step) {
            glyph->ScrollDiagonally(step);
        }),
        WheelScrollDirection_Both, WheelScrollResolution_Continuous, WheelScrollMinimumSpeed,
        WheelScrollMaximumSpeed);
    return true;
}

bool KVPICxKVF_PictureGlyphMouseTool::HandleMouseWheel(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point,
                                                       bool up, long notches, bool, bool control, bool) {
    // Only the upper end is limited, as the direction comes separately in the up flag. Five
    // notches count as 3, giving a factor of 8, or 1.331 with Control held.
    const long n = std::min(notches, MostWheelNotches);
    const double f = std::pow(control ? FineWheelZoomFactor : WheelZoomFactor, double(n));
    // Turning down uses the reciprocal, so the same number of notches up and then down about one
    // point multiplies back to the old scale. The point under the mouse is the fixed point of the
    // zoom.
    glyph->Zoom(up ? f : 1.0 / f, point, KVPICxKVF_PictureGlyph::CoordSystem_Canvas);
    glyph->Cust_NoteUserInitiatedPanningOrZooming(KVPICxKVF_PictureGlyph::UserActivity_ZoomingByFactor);
    return true;
}

// ---- The zoom and pan tools ----

KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::~KVPICxKVF_ZoomAndPanPictureGlyphMouseTool() = default;

// The one zoom tool of the program, built on first use and owned here; callers must not delete it.
KVPICxKVF_ZoomAndPanPictureGlyphMouseTool *KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::GetTheZoomTool() {
    static KVPICxKVF_ZoomAndPanPictureGlyphMouseTool tool(PrimaryFunction_Zoom);
    return &tool;
}

KVPICxKVF_ZoomAndPanPictureGlyphMouseTool *KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::GetThePanTool() {
    static KVPICxKVF_ZoomAndPanPictureGlyphMouseTool tool(PrimaryFunction_Pan);
    return &tool;
}

KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::PrimaryFunctionType
KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::GetFunction(bool shift, bool control, bool) const {
    // Shift is tested first, so it wins when both keys are held: Shift always pans, Control alone
    // zooms, and without either the tool's own function applies.
    if (shift)
        return PrimaryFunction_Pan;
    if (control)
        return PrimaryFunction_Zoom;
    return PrimaryFunction;
}

KVR_Cursor KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::GetCursor(bool shift, bool control, bool alt) const {
    switch (GetFunction(shift, control, alt)) {
    case PrimaryFunction_Zoom:
        return MagnifyingGlassCursor();
    case PrimaryFunction_Pan:
        return KVPICxKVF_GetPanCursor();
    }
    // Reached only if the function is none of the enumerated values; the empty cursor just gives
    // the method a return value.
    KV_AssertFailed("false", SourceFile);
    return KVR_Cursor();
}

void KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::ZoomIn(KVPICxKVF_PictureGlyph *glyph,
                                                       const KVPIC_Point &canvasPoint) {
    glyph->Zoom(ClickZoomFactor, canvasPoint, KVPICxKVF_PictureGlyph::CoordSystem_Canvas);
}

void KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::ZoomOut(KVPICxKVF_PictureGlyph *glyph,
                                                        const KVPIC_Point &canvasPoint) {
    glyph->Zoom(1.0 / ClickZoomFactor, canvasPoint, KVPICxKVF_PictureGlyph::CoordSystem_Canvas);
}

void KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::ZoomArea(KVPICxKVF_PictureGlyph *glyph,
                                                         const KV_Rectangle<double> &canvasArea) {
    // Centring comes first because the area is given in canvas coordinates of the present view.
    // After it the middle of the area lies at the canvas centre, which can then serve as the fixed
    // point of the zoom.
    CenterView(glyph,
               KVPIC_Point(canvasArea.x + 0.5 * canvasArea.width, canvasArea.y + 0.5 * canvasArea.height));
    const KVPIC_Size extent = glyph->GetCanvasExtentInMillimeters();
    // The smaller ratio keeps the whole area visible. On a canvas of 200 by 100 mm an area of 50
    // by 40 mm gives ratios 4 and 2.5, so the zoom is 2.5. Counting each side as at least 1 mm
    // prevents a division by zero for a flat area.
    const double f =
        std::min(extent.x / std::max(1.0, canvasArea.width), extent.y / std::max(1.0, canvasArea.height));
    glyph->Zoom(f, glyph->GetCanvasCenterInCanvasCoords(), KVPICxKVF_PictureGlyph::CoordSystem_Canvas);
}

void KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::Pan(KVPICxKVF_PictureGlyph *glyph,
                                                    const KVPIC_Point &canvasPoint,
                                                    const KVPIC_Point &userPoint) {
    glyph->Translate(canvasPoint, userPoint);
}

void KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::CenterView(KVPICxKVF_PictureGlyph *glyph,
                                                           const KVPIC_Point &canvasPoint) {
    // The user point must be read before the translation, since the conversion depends on the
    // current view.
    const KVPIC_Point user =
        glyph->ConvertToUserCoords(canvasPoint, KVPICxKVF_PictureGlyph::CoordSystem_Canvas);
    glyph->Translate(glyph->GetCanvasCenterInCanvasCoords(), user);
}

bool KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::HandleMouseLeftDown(KVPICxKVF_PictureGlyph *glyph,
                                                                    KV_Point<double> point, bool shift,
                                                                    bool control, bool alt) {
    switch (GetFunction(shift, control, alt)) {
    case PrimaryFunction_Pan: {
        // The drag object lives on the stack and does its work through its own callbacks while the
        // operation runs.
        KVPICxKVF_PanDragOperation drag(glyph, false);
        KVF_PerformDraggingOperation(drag);
        return true;
    }
    case PrimaryFunction_Zoom: {
        // The rubber band works in screen coordinates, so the border is converted before it is
        // passed to the drag, and the final area is converted back to client pixels below.
        const KVF_Rectangle border = glyph->GlyphToScreen(glyph->GetBorderRect());
        KVF_RectangularAreaDragOperation drag(glyph, KV_Point<int32_t>(0, 0), KV_Point<int32_t>(0, 0), border,
                                              KVF_RectangularAreaDragCallback());
        drag.SetCloseInCursor(GetCursor(shift, control, alt));
        KVF_PerformDraggingOperation(drag);
        // A drag that stays below the minimum extent counts as a click and zooms in about the
        // pressed point.
        if (drag.FinalExtentLargerThanMin()) {
            const KVF_Rectangle area = glyph->ScreenToClient(drag.GetFinalRectangularArea());
            const KVPIC_Point a = glyph->ClientToCanvas(KVF_Point(area.x, area.y));
            const KVPIC_Point b = glyph->ClientToCanvas(KVF_Point(area.x + area.width, area.y + area.height));
            // Client y runs downwards and canvas y upwards, so the pixel rectangle's top-left
            // corner has the larger canvas y. Corners (10, 80) and (60, 40) become the area with
            // its low corner at (10, 40), 50 wide and 40 high.
            const KVPIC_Point low(std::min(a.x, b.x), std::min(a.y, b.y));
            ZoomArea(glyph, KV_Rectangle<double>(low.x, low.y, std::abs(a.x - b.x), std::abs(a.y - b.y)));
            glyph->Cust_NoteUserInitiatedPanningOrZooming(KVPICxKVF_PictureGlyph::UserActivity_ZoomingToArea);
        } else {
            HandleMouseSetCursor(glyph, point, shift, control, alt);
            ZoomIn(glyph, point);
            glyph->Cust_NoteUserInitiatedPanningOrZooming(
                KVPICxKVF_PictureGlyph::UserActivity_ZoomingByFactor);
        }
        return true;
    }
    }
    KV_AssertFailed("false", SourceFile);
    return true;
}

bool KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::HandleMouseRightDown(KVPICxKVF_PictureGlyph *glyph,
                                                                     KV_Point<double> point, bool shift,
                                                                     bool control, bool alt) {
    // The function is not consulted for the action, so a right press zooms out with the pan tool
    // as well; the modifier keys affect only the cursor.
    HandleMouseSetCursor(glyph, point, shift, control, alt);
    ZoomOut(glyph, point);
    return true;
}

bool KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::HandleMouseSetCursor(KVPICxKVF_PictureGlyph *,
                                                                     KV_Point<double>, bool shift,
                                                                     bool control, bool alt) {
    KVR_Cursor::SetCursor(GetCursor(shift, control, alt));
    KVR_Cursor::UseCursor();
    return true;
}

// ---- The properties tools ----

KVPICxKVF_PropertiesPictureGlyphMouseTool::~KVPICxKVF_PropertiesPictureGlyphMouseTool() = default;

KVPICxKVF_PropertiesPictureGlyphMouseTool *
KVPICxKVF_PropertiesPictureGlyphMouseTool::GetTheDisplayPropertiesTool() {
    static KVPICxKVF_PropertiesPictureGlyphMouseTool tool(PrimaryFunction_DisplayProperties);
    return &tool;
}

KVPICxKVF_PropertiesPictureGlyphMouseTool *
KVPICxKVF_PropertiesPictureGlyphMouseTool::GetTheEditPropertiesTool() {
    static KVPICxKVF_PropertiesPictureGlyphMouseTool tool(PrimaryFunction_EditProperties);
    return &tool;
}

bool KVPICxKVF_PropertiesPictureGlyphMouseTool::HandleMouseLeftDown(KVPICxKVF_PictureGlyph *glyph,
                                                                    KV_Point<double> point, bool, bool,
                                                                    bool) {
    // The hook expects user coordinates, while the event's point is in canvas millimetres. The
    // flag is true for the display tool and false for the edit tool.
    glyph->Cust_ProcessUserPropertiesAtPoint(
        glyph->ConvertToUserCoords(point, KVPICxKVF_PictureGlyph::CoordSystem_Canvas),
        PrimaryFunction == PrimaryFunction_DisplayProperties);
    return true;
}

bool KVPICxKVF_PropertiesPictureGlyphMouseTool::HandleMouseSetCursor(KVPICxKVF_PictureGlyph *,
                                                                     KV_Point<double>, bool, bool, bool) {
    // Editing properties is not offered.
    if (PrimaryFunction == PrimaryFunction_EditProperties)
        KV_AssertFailed("false", SourceFile);
    KVR_Cursor::SetCursor(DisplayPropertiesCursor());
    KVR_Cursor::UseCursor();
    return true;
}

// ---- Pan drag ----

KVPICxKVF_PanDragOperation::KVPICxKVF_PanDragOperation(KVPICxKVF_PictureGlyph *glyph, bool)
    : KVF_DragOperation(glyph), Glyph(glyph) {}

KVPICxKVF_PanDragOperation::~KVPICxKVF_PanDragOperation() = default;

KVR_Cursor KVPICxKVF_PanDragOperation::GetCursor() {
    return KVPICxKVF_GetPanCursor();
}

// Fixes the user point under the mouse for the whole drag. It must run before any move is
// processed, because each move places this same point.
void KVPICxKVF_PanDragOperation::StartDrag() {
    StartPointInClientCoords = Glyph->ScreenToClient(CurrentMouseLocation);
    StartPointInCanvasCoords = Glyph->ClientToCanvas(StartPointInClientCoords);
    GrabbedPointInUserCoords =
        Glyph->ConvertToUserCoords(StartPointInCanvasCoords, KVPICxKVF_PictureGlyph::CoordSystem_Canvas);
}

void KVPICxKVF_PanDragOperation::ProcessMouseMove() {
    // Canvas coordinates are measured from the picture area's corner, so this conversion does not
    // depend on how far the view has already been panned. Each move places the grabbed point
    // afresh under the mouse, and rounding errors do not add up over a long drag.
    const KVPIC_Point canvas = Glyph->ClientToCanvas(Glyph->ScreenToClient(CurrentMouseLocation));
    Glyph->Translate(canvas, GrabbedPointInUserCoords);
    Glyph->Cust_NoteUserInitiatedPanningOrZooming(KVPICxKVF_PictureGlyph::UserActivity_Panning);
}

// A completed drag handles the current mouse location once more, so the view ends with the grabbed
// point under it.
void KVPICxKVF_PanDragOperation::FinishDrag(bool canceled) {
    // A cancelled drag keeps the view of the last move.
    if (!canceled)
        ProcessMouseMove();
}

// ---- Autoscroll ----

KVPICxKVF_DragOperationAutoscroller::KVPICxKVF_DragOperationAutoscroller(KVPICxKVF_PictureGlyph *glyph)
    : KV_Timer(AutoscrollInterval, KV_TimerCallback()), Glyph(glyph) {
    const KVF_Rectangle box = glyph->GlyphToClient(glyph->GetBorderRect());
    // Starting at the middle of the box means that ticks arriving before the first mouse move find
    // no overshoot and do not scroll.
    CurrentMousePoint = KV_Point<int32_t>(box.x + box.width / 2, box.y + box.height / 2);
    DeadZone = KVF_GetSizeMetric(KVF_SizeMetric_Space1).x;
    FullSpeedDistance = 4.0 * KVF_GetSizeMetric(KVF_SizeMetric_Space32).x;
    // These two values shape an exponential that starts at MinimumSpeed on the edge of the dead
    // zone and reaches MaximumSpeed at FullSpeedDistance. With speeds 2 and 10, for instance, the
    // offset is 1 and the exponential grows from 1 to 9. FullSpeedDistance must differ from
    // DeadZone, or the rate divides by zero.
    SpeedOffset = MinimumSpeed - 1;
    GrowthRate = std::log(MaximumSpeed - SpeedOffset) / (FullSpeedDistance - DeadZone);
    Stopwatch.Reset();
    KVF_DragOperationHookInterface::Install(this);
}

KVPICxKVF_DragOperationAutoscroller::~KVPICxKVF_DragOperationAutoscroller() {
    // The hook may already have been removed when the drag ended; the flag keeps it from being
    // removed twice.
    if (HookInstalled)
        KVF_DragOperationHookInterface::Remove(this);
}

void KVPICxKVF_DragOperationAutoscroller::EndDragOperation(bool) {
    if (HookInstalled)
        KVF_DragOperationHookInterface::Remove(this);
    HookInstalled = false;
}

void KVPICxKVF_DragOperationAutoscroller::ProcessMouseMove(const KV_Point<int32_t> &screenLocation) {
    // Stored in client coordinates so that later timer ticks can go on scrolling while the mouse
    // rests outside the box.
    CurrentMousePoint = Glyph->ScreenToClient(screenLocation);
    Tick();
}

double KVPICxKVF_DragOperationAutoscroller::SpeedOfOffset(double offset) const {
    const double distance = std::abs(offset);
    if (distance < DeadZone)
        return 0;
    // Beyond FullSpeedDistance the exponential would keep growing, so the speed is capped; the
    // sign of the offset is put back afterwards.
    const double speed = std::min(MaximumSpeed, SpeedOffset + std::exp((distance - DeadZone) * GrowthRate));
    return offset < 0 ? -speed : speed;
}

void KVPICxKVF_DragOperationAutoscroller::Tick() {
    // Each step covers the time since the previous one, so a move and a tick never scroll twice
    // for the same interval.
    const double dt = double(Stopwatch.Read().GetAsMilliseconds());
    // Reset even when nothing is scrolled below; otherwise the time spent inside the box would be
    // added to the first step after leaving it.
    Stopwatch.Reset();
    const KVF_Rectangle box = Glyph->GlyphToClient(Glyph->GetBorderRect());
    const KV_Point<int32_t> &p = CurrentMousePoint;
    // Signed overshoot past the nearer edge, zero inside. For a box from x 100 to 500, a mouse at
    // 520 gives 20, at 70 gives -30 and at 300 gives 0.
    const double dx = p.x < box.x ? p.x - box.x : p.x > box.x + box.width ? p.x - (box.x + box.width) : 0;
    const double dy = p.y < box.y ? p.y - box.y : p.y > box.y + box.height ? p.y - (box.y + box.height) : 0;
    if (dx == 0 && dy == 0)
        return;
    // Speeds are per second and dt is in milliseconds: a speed of 10 over 50 ms gives a step of
    // 0.5, which is 5 mm of canvas. Client y and the step's y both run downwards, so no sign
    // changes.
    const KV_Point<double> step(SpeedOfOffset(dx) * dt / 1000, SpeedOfOffset(dy) * dt / 1000);
    // A step of 0.1 mm of canvas or less in both directions does not scroll.
    if (std::abs(step.x) > 0.01 || std::abs(step.y) > 0.01)
        Glyph->ScrollDiagonally(step);
}
