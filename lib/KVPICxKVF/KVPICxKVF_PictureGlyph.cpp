/*
 * Shows a picture in a control: it keeps the affine view between the picture's user coordinates
 * and a canvas in millimetres, and turns keys, commands and mouse events into changes of that
 * view. View changes pass through SetUserToCanvasTransformation, which renews the inverse and the
 * stored centres with it; navigation then queues a redraw. DrawSelf paints from a kept bitmap when
 * the whole picture area can be drawn on, and straight to the window otherwise. A pan marks the
 * bitmap as movable, so that the next drawing shifts it and renders just the uncovered strips,
 * while a zoom or any other queued update has the whole picture rendered again. Mouse events go to
 * one tool shared by all picture glyphs, and keys go to that tool before the built-in navigation.
 */
#include "KVPICxKVF_PictureGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_DebugMenu.h"
#include "KVF_KeyCodes.h"
#include "KVF_Message.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVLOW_WINGDI.h"
#include "KVLOW_WINUSER.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "KVPICxKVF_ImageExporter.h"
#include "KVPICxKVF_PictureGlyphMouseTool.h"
#include "KVR_Bitmap.h"
#include "KVR_Brush.h"
#include "KV_Assert.h"
#include "KV_DeveloperTest.h"
#include "KV_StringStream.h"
#include "KV_Timer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <w32_gdi_functions.h>

namespace {

const char *const SourceFile = "KVPICxKVF_PictureGlyph.cpp";

// Every picture glyph of the program hands its events to this one tool.
KVPICxKVF_PictureGlyphMouseTool *MouseTool = nullptr;

// A picture's redraw request below this delay starts the automatic redraw timer.
constexpr int64_t LongestAutomaticRedrawDelayInMilliseconds = 86400000;
// The natural and maximum size of an auto-sized control: as large as the layout gives.
constexpr int32_t AutoSizedExtent = KVF_UnlimitedSize;
constexpr double MillimetersPerInch = 25.4;
// How far a canvas point may move through the view's inverse and back, relative to the size of the
// view's numbers, before the view counts as degenerate.
constexpr double RoundTripTolerance = 1e-6;

// The memory context and its size while the drawing speed is measured.
HDC hTimingPicture_DC = nullptr;
KVF_Point TimeingPicture_Size;

KVPIC_Point BoxCentre(const KVPIC_BBox &box) {
    return KVPIC_Point(box.x + 0.5 * box.width, box.y + 0.5 * box.height);
}

} // namespace

KVPICxKVF_PictureGlyph::KVPICxKVF_PictureGlyph(KVPIC_Picture *picture, InteractionModeType mode)
    : AssociatedPicture(picture), InteractionMode(mode) {
    // Just an interactive glyph can take the keyboard focus; the command, key and mouse handlers
    // below also return at once when the glyph is not interactive.
    SetFocusable(mode == InteractionMode_Interactive);
    SetShowFocusWithBorder(true);
    // The first glyph built installs the pan tool. A tool set before that, or chosen since, is
    // left alone, because it is shared and a new glyph must not change it under the others.
    if (MouseTool == nullptr)
        MouseTool = KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::GetThePanTool();
}

KVPICxKVF_PictureGlyph::~KVPICxKVF_PictureGlyph() = default;

void KVPICxKVF_PictureGlyph::SetMouseTool(KVPICxKVF_PictureGlyphMouseTool *tool) {
    // Null is accepted: drawing and the event handlers test for it and then do without a tool. The
    // next glyph constructed, however, puts the pan tool back.
    MouseTool = tool;
}

KVPICxKVF_PictureGlyphMouseTool *KVPICxKVF_PictureGlyph::GetMouseTool() {
    return MouseTool;
}

void KVPICxKVF_PictureGlyph::InitializeSelf() {
    // The base class is initialized before the view is fitted. If the control has no reasonable
    // size yet, GotoView leaves ViewEstablished false and AcceptLayout fits the picture again
    // later.
    KVF_ControlGlyph::InitializeSelf();
    if (AssociatedPicture)
        GotoHomeView();
}

// ---- View and coordinates ----

void KVPICxKVF_PictureGlyph::SetUserToCanvasTransformation(const KVCG_AffineTransformation &transformation) {
    // The inverse and both centres are derived from the view and must change together with it:
    // CanZoom and AcceptLayout rely on the stored centres, and the conversions to user coordinates
    // on the inverse. No redraw is queued here; that is left to the caller.
    UserToCanvas = transformation;
    CanvasToUser = transformation.GetInverse();
    CanvasCenterInCanvasCoords = GetCanvasCenterInCanvasCoords();
    CanvasCenterInUserCoords = CanvasToUser.Transform(CanvasCenterInCanvasCoords);
}

KVPIC_Point KVPICxKVF_PictureGlyph::MillimetersPerPixel() {
    const KV_Point<int32_t> ppi = KVF_GetSizeMetric(KVF_SizeMetric_PixelsPerInch);
    // The two directions are kept apart because their resolutions may differ. At 96 pixels per
    // inch a pixel is 25.4 / 96 = 0.2646 mm.
    return KVPIC_Point(MillimetersPerInch / ppi.x, MillimetersPerInch / ppi.y);
}

KVF_Rectangle KVPICxKVF_PictureGlyph::GetPictureBoundingBox() const {
    const KVF_Point border = KVF_Canvas::GetBorderThickness(GetBorder());
    // The border is taken off at both sides: a control 200 pixels wide with a border of 2 leaves
    // 196, starting at 2. A control smaller than its borders gives a size of zero or less, which
    // the drawing methods test for.
    return KVF_Rectangle(border.x, border.y, BoundingBox.width - 2 * border.x,
                         BoundingBox.height - 2 * border.y);
}

KVPIC_Size KVPICxKVF_PictureGlyph::GetCanvasExtentInMillimeters() const {
    const KVF_Rectangle area = GetPictureBoundingBox();
    const KVPIC_Point mm = MillimetersPerPixel();
    // At least 1 mm each way, so that a control without any area still has a positive extent to
    // fit a view to.
    return KVPIC_Size(std::max(1.0, area.width * mm.x), std::max(1.0, area.height * mm.y));
}

KVPIC_Point KVPICxKVF_PictureGlyph::GetCanvasCenterInCanvasCoords() const {
    const KVPIC_Size extent = GetCanvasExtentInMillimeters();
    return KVPIC_Point(0.5 * extent.x, 0.5 * extent.y);
}

KVPIC_BBox KVPICxKVF_PictureGlyph::GetCanvasBBoxInCanvasCoords() const {
    const KVPIC_Size extent = GetCanvasExtentInMillimeters();
    return KVPIC_BBox(0, 0, extent.x, extent.y);
}

void KVPICxKVF_PictureGlyph::SetCanvasCenterInUserCoords(const KVPIC_Point &userPoint) {
    // Pans at the present scale and rotation until the given user point lies in the middle of the
    // canvas.
    Translate(GetCanvasCenterInCanvasCoords(), userPoint);
}

bool KVPICxKVF_PictureGlyph::CanvasIsReasonableSize() const {
    // Both directions are measured against the horizontal margin.
    const KVPIC_Point centre = GetCanvasCenterInCanvasCoords();
    // Twice the centre is the full extent. With a margin of 5 mm the canvas must therefore measure
    // at least 15 mm each way before a fitted view counts as established.
    return 2 * centre.x >= 3 * AutomaticHomeViewMargin.x && 2 * centre.y >= 3 * AutomaticHomeViewMargin.x;
}

KVPIC_Point KVPICxKVF_PictureGlyph::ClientToCanvas(KVF_Point clientPoint) const {
    const KVF_Point border = KVF_Canvas::GetBorderThickness(GetBorder());
    const KVF_Point glyphPoint = ClientToGlyph(clientPoint);
    // The border comes off first, since canvas coordinates start inside it. Client rows run down
    // and canvas y runs up, so y is measured from the bottom: in an area 200 pixels high at 96
    // pixels per inch, row 50 lies at 150 * 0.2646 = 39.7 mm.
    const double px = glyphPoint.x - border.x, py = glyphPoint.y - border.y;
    const KVPIC_Point mm = MillimetersPerPixel();
    return KVPIC_Point(px * mm.x, (GetPictureBoundingBox().height - py) * mm.y);
}

KVF_Point KVPICxKVF_PictureGlyph::CanvasToClient(const KVPIC_Point &canvasPoint) const {
    const KVPIC_Point mm = MillimetersPerPixel();
    const KVF_Point border = KVF_Canvas::GetBorderThickness(GetBorder());
    // Rounds to the nearest pixel, with exact halves going to the lower number: 2.5 gives
    // ceil(2.0) = 2 and 2.6 gives ceil(2.1) = 3. The y value is rounded as a distance from the
    // bottom and turned into a row afterwards.
    const auto px = static_cast<int32_t>(std::ceil(canvasPoint.x / mm.x - 0.5));
    const auto py =
        GetPictureBoundingBox().height - static_cast<int32_t>(std::ceil(canvasPoint.y / mm.y - 0.5));
    return GlyphToClient(KVF_Point(px + border.x, py + border.y));
}

KVPIC_Point KVPICxKVF_PictureGlyph::ConvertToUserCoords(const KVPIC_Point &p, CoordSystemType system) const {
    switch (system) {
    case CoordSystem_User:
        return p;
    case CoordSystem_Canvas:
        return CanvasToUser.Transform(p);
    }
    // Reached just for a value outside the enumeration. If execution goes on after the assertion,
    // the point comes back unconverted.
    KV_AssertFailed("false", SourceFile);
    return p;
}

KVPIC_Point KVPICxKVF_PictureGlyph::ConvertToCanvasCoords(const KVPIC_Point &p,
                                                          CoordSystemType system) const {
    switch (system) {
    case CoordSystem_Canvas:
        return p;
    case CoordSystem_User:
        return UserToCanvas.Transform(p);
    }
    KV_AssertFailed("false", SourceFile);
    return p;
}

KVPIC_BBox KVPICxKVF_PictureGlyph::GetCurrentViewBoundingBoxInUserCoords(
    HandleAutomaticHomeViewMarginMethodType method) const {
    // The corners are taken in client coordinates because ClientToCanvas expects them. All four
    // are needed: under a rotated view any of them can be the outermost in user coordinates, and
    // the resulting box is then larger than the area shown, though its centre is still the centre
    // of the view.
    const KVF_Rectangle area = GlyphToClient(GetPictureBoundingBox());
    const KVF_Point corners[4] = {
        KVF_Point(area.x, area.y),
        KVF_Point(area.x, area.y + area.height),
        KVF_Point(area.x + area.width, area.y),
        KVF_Point(area.x + area.width, area.y + area.height),
    };
    const KVPIC_Point middle = GetCanvasCenterInCanvasCoords();
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        KVPIC_Point c = ClientToCanvas(corners[i]);
        if (method == HomeViewMargin_InsideMargin) {
            // Moves each corner toward the middle by the margin: on a canvas 100 mm wide with a
            // margin of 5, x = 0 becomes 5 and 100 becomes 95. On a canvas narrower than two
            // margins the corners cross, 0 and 8 becoming 5 and 3, but the minimum and maximum
            // below still give a width that is not negative.
            c.x += c.x < middle.x ? AutomaticHomeViewMargin.x : -AutomaticHomeViewMargin.x;
            c.y += c.y < middle.y ? AutomaticHomeViewMargin.y : -AutomaticHomeViewMargin.y;
        }
        const KVPIC_Point u = CanvasToUser.Transform(c);
        // The first corner sets the bounds. Starting from the zeros above would pull the user
        // origin into every box.
        minX = i == 0 ? u.x : std::min(minX, u.x);
        minY = i == 0 ? u.y : std::min(minY, u.y);
        maxX = i == 0 ? u.x : std::max(maxX, u.x);
        maxY = i == 0 ? u.y : std::max(maxY, u.y);
    }
    return KVPIC_BBox(minX, minY, maxX - minX, maxY - minY);
}

void KVPICxKVF_PictureGlyph::Translate(const KVPIC_Point &canvasPoint, const KVPIC_Point &userPoint) {
    KVCG_AffineTransformation view = UserToCanvas;
    // Changes just the offset of the view, so that the user point falls on the canvas point.
    // KeptPictureShift depends on this: it recognizes a pan by scale and rotation coefficients
    // that are exactly equal.
    view.Translate(userPoint, canvasPoint);
    SetUserToCanvasTransformation(view);
    // A pan changes no picture: the kept one stays current, to be moved at the next drawing.
    OnlyPannedSinceKept = true;
    // The base version is called by name, because the glyph's own QueueVisualStateUpdate clears
    // Kept->Current and the next drawing would then render everything instead of moving the
    // bitmap.
    KVF_ControlGlyph::QueueVisualStateUpdate();
}

// ---- Navigation ----

void KVPICxKVF_PictureGlyph::GotoHomeView() {
    // Needs a picture, since its bounding box is what the view is fitted to. InitializeSelf and
    // AcceptLayout test for one first.
    GotoView(AssociatedPicture->GetAxisAlignedBoundingBoxInUserCoords());
}

void KVPICxKVF_PictureGlyph::GotoView(const KVPIC_BBox &userBox) {
    // Fits the box to the canvas as it is sized now, inside the home view margin and turned by the
    // picture's own axis rotation, or unturned when there is no picture.
    const KVCG_AffineTransformation view = KVPIC_Canvas::ComputeUserToCanvasTransformation(
        GetCanvasExtentInMillimeters(), userBox, false, 0.0,
        AssociatedPicture ? AssociatedPicture->GetAxisRotationInDegreesCounterclockwise() : 0.0,
        AutomaticHomeViewMargin);
    SetUserToCanvasTransformation(view);
    // Told after the new view is set, so the centre passed on is that of what the control now
    // shows.
    RespondToZoomChange(BoxCentre(GetCurrentViewBoundingBoxInUserCoords(HomeViewMargin_WholeArea)),
                        CoordSystem_User);
    QueueVisualStateUpdate();
    // A view fitted to a canvas that is too small does not count: the flag stays false and the
    // next layout of reasonable size goes to the home view.
    ViewEstablished = CanvasIsReasonableSize();
}

bool KVPICxKVF_PictureGlyph::CanZoom(double factor) const {
    // Written as a negation so that a NaN factor is refused along with zero and negative ones;
    // infinity is caught by the second test.
    if (!(factor > 0.0) || !std::isfinite(factor))
        return false;
    // The view after the zoom (taken about the canvas centre) must keep an inverse that maps the
    // canvas back onto itself, or every later conversion and drawing would be garbage.
    KVCG_AffineTransformation view = UserToCanvas;
    // Works on a copy, so the glyph's view stays as it is whatever the answer. The translation has
    // to follow the scaling, which would otherwise carry the centre away from its place.
    view.Scale(factor);
    view.Translate(CanvasCenterInUserCoords, CanvasCenterInCanvasCoords);
    double cx, cxx, cxy, cy, cyx, cyy;
    view.GetCoefficients(cx, cxx, cxy, cy, cyx, cyy);
    // The determinant must be a normal number: zero, infinity and NaN are refused, and so are
    // values too small for full precision. Diagonal coefficients of 1e-160, for instance, multiply
    // to 1e-320, which is no longer normal, although each coefficient by itself is.
    const double determinant = cxx * cyy - cxy * cyx;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isnormal(determinant))
        return false;
    const KVCG_AffineTransformation inverse = view.GetInverse();
    // The canvas size keeps the tolerance above zero for a view without an offset: a canvas of 200
    // by 100 mm allows 0.0003 mm. With offsets of a million each way the allowance grows to about
    // 2 mm.
    const KVPIC_BBox canvas = GetCanvasBBoxInCanvasCoords();
    // Round-off grows with the size of the view's offset, so the tolerance does too.
    const double tolerance =
        RoundTripTolerance * (std::abs(cx) + std::abs(cy) + canvas.width + canvas.height);
    // Three corners are enough, because an affine transformation is fixed by three points that are
    // not on one line.
    const KVPIC_Point corners[3] = {KVPIC_Point(0, 0), KVPIC_Point(canvas.width, 0),
                                    KVPIC_Point(0, canvas.height)};
    for (const KVPIC_Point &corner : corners) {
        const KVPIC_Point user = inverse.Transform(corner);
        const KVPIC_Point back = view.Transform(user);
        // The comparisons are negated so that a NaN in the round trip fails the test; written the
        // other way round, it would pass.
        if (!std::isfinite(user.x) || !std::isfinite(user.y) || !(std::abs(back.x - corner.x) <= tolerance) ||
            !(std::abs(back.y - corner.y) <= tolerance))
            return false;
    }
    return true;
}

void KVPICxKVF_PictureGlyph::Zoom(double factor, const KVPIC_Point &fixedPoint, CoordSystemType system) {
    // A refused factor leaves the view untouched, queues no redraw and is not reported to
    // RespondToZoomChange. The test is made about the canvas centre, whichever fixed point the
    // caller chose.
    if (!CanZoom(factor))
        return;
    ZoomImp(factor, fixedPoint, system);
    RespondToZoomChange(fixedPoint, system);
}

void KVPICxKVF_PictureGlyph::ZoomImp(double factor, const KVPIC_Point &fixedPoint, CoordSystemType system) {
    KV_AssertText(factor > 0.0, "ZoomFactor > 0.0", SourceFile);
    // Both forms of the fixed point are taken from the old view, before the scaling, and then
    // pinned together again. If the view maps x to x, user point 10 lies at canvas 10; a factor of
    // 2 sends it to 20, and the translation adds -10, so that 10 is back at 10 while user point 20
    // moves out to 30.
    const KVPIC_Point user = ConvertToUserCoords(fixedPoint, system);
    const KVPIC_Point canvas = ConvertToCanvasCoords(fixedPoint, system);
    KVCG_AffineTransformation view = UserToCanvas;
    view.Scale(factor);
    view.Translate(user, canvas);
    SetUserToCanvasTransformation(view);
    // The glyph's own version, which marks the kept bitmap as stale: a picture at another scale
    // cannot be reached by moving pixels.
    QueueVisualStateUpdate();
}

void KVPICxKVF_PictureGlyph::ZoomIn() {
    // Doubles the scale about the middle of the view. ZoomOut halves it about the same point, so
    // the two undo each other apart from rounding, unless CanZoom refuses one of them. Neither
    // reports a user action; ZoomAboutViewCentreByUser does.
    Zoom(2.0, BoxCentre(GetCurrentViewBoundingBoxInUserCoords(HomeViewMargin_WholeArea)), CoordSystem_User);
}

void KVPICxKVF_PictureGlyph::ZoomOut() {
    Zoom(0.5, BoxCentre(GetCurrentViewBoundingBoxInUserCoords(HomeViewMargin_WholeArea)), CoordSystem_User);
}

void KVPICxKVF_PictureGlyph::Scroll(ScrollDirectionType direction, ScrollAmountType amount) {
    const KVPIC_Point user = BoxCentre(GetCurrentViewBoundingBoxInUserCoords(HomeViewMargin_WholeArea));
    const KVPIC_Point c = GetCanvasCenterInCanvasCoords();
    const KVPIC_Size e = GetCanvasExtentInMillimeters();
    // A large step moves the view by 90 percent of the canvas, which keeps a tenth of the old view
    // in sight; a small one moves it by 10 percent.
    const double k = amount == ScrollAmount_Large ? 0.9 : 0.1;
    KVPIC_Point target = c;
    switch (direction) {
    case ScrollDirection_Left:
        // Scrolling left shows what lies to the left, so the picture itself goes right: on a
        // canvas 200 mm wide a small step puts the old centre at 100 + 20 = 120 mm.
        target.x += k * e.x;
        break;
    case ScrollDirection_Right:
        target.x -= k * e.x;
        break;
    case ScrollDirection_Up:
        // Canvas y runs up, so showing what lies above means lowering the picture, and y
        // decreases.
        target.y -= k * e.y;
        break;
    case ScrollDirection_Down:
        target.y += k * e.y;
        break;
    }
    Translate(target, user);
}

void KVPICxKVF_PictureGlyph::ScrollDiagonally(const KV_Point<double> &step) {
    const KVPIC_Point user = BoxCentre(GetCurrentViewBoundingBoxInUserCoords(HomeViewMargin_WholeArea));
    const KVPIC_Point c = GetCanvasCenterInCanvasCoords();
    // A step counts in units of 10 mm, with y running down as on the screen. A step of (1, 0.5)
    // moves the picture 10 mm left and 5 mm up, which shows more of what lies to the right and
    // below.
    Translate(KVPIC_Point(c.x - 10 * step.x, c.y + 10 * step.y), user);
}

// ---- Layout and drawing ----

void KVPICxKVF_PictureGlyph::UpdateMyDesiredSize() {
    // A control that is not auto-sized keeps the size stored for it; the metric below matters just
    // for the auto-sized case.
    if (!IsAutoSized()) {
        ValidateStoredDesiredSize();
        return;
    }
    const int32_t minimum = KVF_GetSizeMetric(KVF_SizeMetric_Space32).x;
    DesiredSize.SetHorizontal(AutoSizedExtent, minimum, AutoSizedExtent);
    DesiredSize.SetVertical(AutoSizedExtent, minimum, AutoSizedExtent);
}

void KVPICxKVF_PictureGlyph::AcceptLayout() {
    // Measured from the new bounding box, while the stored CanvasCenterInUserCoords still belongs
    // to the view set before this layout.
    const KVPIC_Point newCentre = GetCanvasCenterInCanvasCoords();
    if (!ViewEstablished && AssociatedPicture && CanvasIsReasonableSize())
        GotoHomeView();
    // Puts the user point that was in the middle back into the middle, at the same scale: if the
    // canvas grows from 100 to 160 mm, the point moves from 50 to 80 mm. After a home view taken
    // just above, the stored centre already fits and nothing moves beyond rounding.
    KVCG_AffineTransformation view = UserToCanvas;
    view.Translate(CanvasCenterInUserCoords, newCentre);
    SetUserToCanvasTransformation(view);
}

KVR_Color KVPICxKVF_PictureGlyph::GetPictureBackgroundColor() {
    return KVF_GetColorMetric(KVF_ColorMetric_WindowBackground);
}

// The picture as last drawn, in bitmaps of the format the window paints with: the front one holds
// it, the back one takes the next picture while a pan moves it. The picture lies in them where it
// lies in the bitmap of the paint that drew it, so that it comes out exactly as drawn straight into
// that bitmap: points are cut to whole pixels toward zero, so where the bitmap's origin lies
// matters for points beyond its left and top edges. A paint whose picture lies elsewhere in its
// bitmap draws the picture whole again.
struct KVPICxKVF_PictureGlyph::KeptPictureType {
    struct Surface {
        // The bitmap reaches from its own origin to the far corner of the place, including the
        // unused part to the left and above: a picture of 300 by 200 at (40, 30) needs 340 by 230
        // pixels.
        explicit Surface(const KVF_Rectangle &place)
            : Bitmap(KVR_Bitmap::CreateScreenCompatiableBitmap(
                  KVR_Bitmap::PointType(place.x + place.width, place.y + place.height))),
              DC(KVLOW_WINGDI::CreateCompatibleDC(nullptr)),
              Previous(KVLOW_WINGDI::SelectObject(DC, Bitmap.GetBitmapHandle())) {}
        ~Surface() {
            // GDI wants a bitmap out of a device context before it is deleted. The old object goes
            // back first, then the context is deleted, and Bitmap is destroyed after this body,
            // when nothing holds it any more.
            KVLOW_WINGDI::SelectObject(DC, Previous);
            KVLOW_WINGDI::DeleteDC(DC);
        }
        // A copy would hold the same device context and delete it a second time.
        Surface(const Surface &) = delete;
        Surface &operator=(const Surface &) = delete;

        // The order of these members matters: they are initialized as declared, and Previous is
        // obtained by selecting Bitmap into DC, so both must exist by then.
        KVR_Bitmap Bitmap;
        HDC DC;
        HGDIOBJ Previous;
    };

    // Starts without a back surface and with Current false, so the first use renders the whole
    // picture.
    explicit KeptPictureType(const KVF_Rectangle &place)
        : Place(place), Front(std::make_unique<Surface>(place)) {}

    // Fixed for the lifetime of the object, as both surfaces are sized for it; a picture that is
    // moved or resized within the paint's bitmap gets a new KeptPictureType.
    KVF_Rectangle Place;
    // Back stays empty until the first pan needs it. After a move the two change roles, so neither
    // is tied to one bitmap for good.
    std::unique_ptr<Surface> Front, Back;
    // The view that Front's pixels correspond to; the next pan is measured against it.
    KVCG_AffineTransformation View;
    // Whether the front surface shows the picture as it is now, at View.
    bool Current = false;
    // Whether the picture placed nothing against the canvas's edges.
    bool Movable = false;
};

namespace {

// How far past an uncovered strip its drawing reaches into the picture moved: what is drawn at the
// edge of a clip may differ from what the whole picture has there, so that edge is kept away from
// the strip and covered by the moved picture.
constexpr int32_t StripMargin = 8;
// How many lines GDI may hold back while a picture is drawn.
constexpr DWORD PictureBatchLimit = 100000;
// How close a pan must come to whole pixels to move the kept picture.
constexpr double WholePixelTolerance = 1e-6;

// The rectangle of the device context's bitmap that the logical rectangle covers, when the context
// may draw on every pixel of it.
bool WholeRectangleDrawable(HDC dc, const KVF_Rectangle &logical, KVF_Rectangle &place) {
    // Just the viewport origin is added, which presumes a mapping of one unit to one pixel with
    // the window origin at zero. An x of 10 with a viewport origin of 30 lies at pixel 40.
    POINT org{0, 0};
    GetViewportOrgEx(dc, &org);
    place = KVF_Rectangle(logical.x + org.x, logical.y + org.y, logical.width, logical.height);
    // A place that starts before the bitmap's first column or row is partly cut off, so it cannot
    // be drawn on as a whole.
    if (place.x < 0 || place.y < 0)
        return false;
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    bool whole = true;
    // GetClipRgn returns 1 when a clip region is set and copies it into the region passed in; with
    // no region set, nothing is hidden and whole stays true. The copy is in device units, which is
    // why it is compared with place and not with the logical rectangle.
    if (GetClipRgn(dc, clip) == 1) {
        HRGN rest = CreateRectRgn(place.x, place.y, place.x + place.width, place.y + place.height);
        // Takes the clip away from the rectangle: an empty remainder means that every pixel lies
        // inside the clip.
        whole = CombineRgn(rest, rest, clip, RGN_DIFF) == NULLREGION;
        DeleteObject(rest);
    }
    DeleteObject(clip);
    return whole;
}

} // namespace

void KVPICxKVF_PictureGlyph::QueueVisualStateUpdate() {
    // Anything other than a pure pan comes through here, such as a zoom, a fitted view or a timer,
    // and makes the next drawing render the whole picture. Before the first drawing there is
    // nothing kept to mark.
    if (Kept)
        Kept->Current = false;
    KVF_ControlGlyph::QueueVisualStateUpdate();
}

bool KVPICxKVF_PictureGlyph::RenderPictureOnto(HDC dc, const KVF_Rectangle &place,
                                               const KVF_Rectangle *clip) {
    // With a clip, just that rectangle is cleared and drawn; without one, the whole place is.
    const KVF_Rectangle fill = clip ? *clip : place;
    if (clip) {
        HRGN region = CreateRectRgn(clip->x, clip->y, clip->x + clip->width, clip->y + clip->height);
        // GDI selects a copy of the region, so the original can be deleted at once.
        SelectClipRgn(dc, region);
        DeleteObject(region);
    }
    const RECT r{fill.x, fill.y, fill.x + fill.width, fill.y + fill.height};
    // The temporary brush lives until the end of this statement, long enough for the call that
    // uses its handle.
    KVLOW_WINUSER::FillRect(dc, &r, KVR_Brush(GetPictureBackgroundColor()).GetBrushHandle());
    bool placedAgainstEdges;
    {
        // A map is thousands of lines: GDI may hold them back and draw many at once.
        const DWORD batchLimit = GdiSetBatchLimit(PictureBatchLimit);
        // The canvas gets the full place even when a clip is set, so that the picture's points
        // fall on the same pixels in a strip as in a whole drawing.
        KVPIC_DeviceContextCanvas pictureCanvas(dc, place, KVPIC_DeviceContextCanvas::DestinationType(0),
                                                KV_Point<double>(0, 0), true);
        pictureCanvas.SetPersistentPictureSupport(&PersistentPictureSupport);
        pictureCanvas.Initialize();
        pictureCanvas.SetUserToCanvasTransformation(UserToCanvas);
        AssociatedPicture->RenderPicture(pictureCanvas);
        // Asked after the rendering, since that is when the picture may request the canvas extent.
        // A picture that did may have placed something against the edges, which must stay there
        // during a pan and so cannot be moved with the rest.
        placedAgainstEdges = pictureCanvas.WasCanvasExtentAsked();
        // Sends out the calls still held back before the former batch limit returns.
        GdiFlush();
        GdiSetBatchLimit(batchLimit);
    }
    // Without this, the later copy into the same device context would be cut to the last strip.
    SelectClipRgn(dc, nullptr);
    return placedAgainstEdges;
}

bool KVPICxKVF_PictureGlyph::KeptPictureShift(int32_t &dx, int32_t &dy) const {
    double cx0, cxx0, cxy0, cy0, cyx0, cyy0, cx1, cxx1, cxy1, cy1, cyx1, cyy1;
    Kept->View.GetCoefficients(cx0, cxx0, cxy0, cy0, cyx0, cyy0);
    UserToCanvas.GetCoefficients(cx1, cxx1, cxy1, cy1, cyx1, cyy1);
    // Compared exactly, because a pan leaves these four coefficients as they are. Any change of
    // scale or rotation rules out moving the bitmap.
    if (cxx0 != cxx1 || cxy0 != cxy1 || cyx0 != cyx1 || cyy0 != cyy1)
        return false;
    // Canvas y runs up, the picture's rows down.
    const KVPIC_Point mm = MillimetersPerPixel();
    // Turns the change of offset into pixels. At 96 pixels per inch, an offset grown by 2.6458 mm
    // in both directions gives 10 columns to the right and -10 rows, which is up.
    const double x = (cx1 - cx0) / mm.x, y = -(cy1 - cy0) / mm.y;
    // A shift by a fraction of a pixel is refused, since the picture's points would round
    // differently from those in the bitmap. The negated form refuses NaN as well.
    if (!(std::abs(x - std::round(x)) <= WholePixelTolerance &&
          std::abs(y - std::round(y)) <= WholePixelTolerance))
        return false;
    // A shift by the full width or height or more leaves nothing of the old picture to reuse. The
    // results are written just after this last test, so a false return leaves dx and dy as they
    // were.
    if (!(std::abs(x) < Kept->Place.width && std::abs(y) < Kept->Place.height))
        return false;
    dx = int32_t(std::round(x));
    dy = int32_t(std::round(y));
    return true;
}

void KVPICxKVF_PictureGlyph::UpdateKeptPicture(const KVF_Rectangle &place) {
    // Another place means surfaces of the wrong size or alignment, so the old ones are dropped and
    // the whole picture is rendered below.
    if (!Kept || Kept->Place != place)
        Kept = std::make_unique<KeptPictureType>(place);
    int32_t dx = 0, dy = 0;
    // All four conditions must hold. KeptPictureShift comes last because View means something just
    // when the kept picture is current. DrawSelf clears OnlyPannedSinceKept after each drawing, so
    // a repaint without a pan before it also renders everything.
    if (OnlyPannedSinceKept && Kept->Current && Kept->Movable && KeptPictureShift(dx, dy)) {
        // Pans that cancel out leave Front right as it is.
        if (dx == 0 && dy == 0)
            return;
        if (!Kept->Back)
            Kept->Back = std::make_unique<KeptPictureType::Surface>(place);
        const int32_t w = place.width, h = place.height, adx = std::abs(dx), ady = std::abs(dy);
        // The strips the pan uncovers: whole columns at the side it came from, then the rows at the
        // top or bottom above or below the picture moved.
        std::vector<KVF_Rectangle> strips;
        // For a place of 300 by 200 with dx = 20 and dy = -10, this gives the 20 columns at the
        // left in full height, and below it the bottom 10 rows, 280 wide and starting at column
        // 20. The corner belongs to the columns alone and is not listed twice.
        if (dx != 0)
            strips.emplace_back(dx > 0 ? place.x : place.x + w - adx, place.y, adx, h);
        if (dy != 0)
            strips.emplace_back(place.x + std::max(dx, 0), dy > 0 ? place.y : place.y + h - ady, w - adx,
                                ady);
        bool placedAgainstEdges = false;
        for (const KVF_Rectangle &strip : strips) {
            const KVF_Rectangle clip(strip.x - StripMargin, strip.y - StripMargin,
                                     strip.width + 2 * StripMargin, strip.height + 2 * StripMargin);
            // Cut back to the place, as the margin may reach past it: the 20 columns at the left
            // edge grow to 28, not 36.
            const KVF_Rectangle inside = KV_Intersection(clip, place);
            // The call stands to the left of the || so that it runs for each strip. With the
            // operands swapped, a true result from the first strip would leave the second one
            // undrawn.
            placedAgainstEdges = RenderPictureOnto(Kept->Back->DC, place, &inside) || placedAgainstEdges;
        }
        if (!placedAgainstEdges) {
            // Comes after the strips, so that the moved pixels cover their margins. In the example
            // of dx = 20 and dy = -10, a block of 280 by 190 goes from (0, 10) in Front to (20, 0)
            // in Back, both counted from the place.
            KVLOW_WINGDI::BitBlt(Kept->Back->DC, place.x + std::max(dx, 0), place.y + std::max(dy, 0),
                                 w - adx, h - ady, Kept->Front->DC, place.x + std::max(-dx, 0),
                                 place.y + std::max(-dy, 0), SRCCOPY);
            // Swapped once Back is complete. Current and Movable stay true, so a further pan can
            // start from here.
            std::swap(Kept->Front, Kept->Back);
            Kept->View = UserToCanvas;
            // Each move replaces the timer and so starts the wait anew; when the panning pauses
            // long enough, the whole picture is rendered once.
            SettleTimer = std::make_unique<KV_Timer>(
                KV_ElapsedTime(PanSettleMilliseconds),
                KV_TimerCallback(this, &KVPICxKVF_PictureGlyph::SettleTimerTickCallbackFun));
            return;
        }
        // The picture now places something against the edges: drawn again whole below.
    }
    // A whole drawing is about to be made, so the one the timer was waiting for is no longer
    // needed.
    SettleTimer.reset();
    // A picture that placed something against the edges is not movable, and each later pan renders
    // it whole until a drawing reports otherwise.
    Kept->Movable = !RenderPictureOnto(Kept->Front->DC, place, nullptr);
    Kept->View = UserToCanvas;
    Kept->Current = true;
}

void KVPICxKVF_PictureGlyph::SettleTimerTickCallbackFun() {
    SettleTimer.reset();
    // Marks the kept picture as stale, so the moved bitmap with its added strips gives way to a
    // whole drawing at the same view.
    QueueVisualStateUpdate();
}

void KVPICxKVF_PictureGlyph::DrawSelf(KVF_Canvas &canvas) {
    DrawBorder(canvas, GetBorderRect());
    const KVF_Rectangle area = GetPictureBoundingBox();
    // Nothing remains inside the border. This has to come before the surfaces are made, which need
    // a positive size.
    if (area.width < 1 || area.height < 1)
        return;
    // The framework's canvas keeps the glyph's origin itself; the device context is not moved.
    const KVF_Point origin = canvas.GetOrigin();
    const KVF_Rectangle device(area.x + origin.x, area.y + origin.y, area.width, area.height);
    HDC dc = canvas.GetDeviceContext();
    KVF_Rectangle place;
    if (AssociatedPicture && WholeRectangleDrawable(dc, device, place)) {
        UpdateKeptPicture(place);
        // The source is given in bitmap pixels and the target in logical units; both name the same
        // spot, as place is device moved by the viewport origin.
        KVLOW_WINGDI::BitBlt(dc, device.x, device.y, device.width, device.height, Kept->Front->DC, place.x,
                             place.y, SRCCOPY);
        // The tool draws on the window after the copy and not into the kept bitmap, so its marks
        // are neither moved by a pan nor left behind by the next drawing.
        if (MouseTool) {
            KVPIC_DeviceContextCanvas toolCanvas(dc, device, KVPIC_DeviceContextCanvas::DestinationType(0),
                                                 KV_Point<double>(0, 0), true);
            toolCanvas.Initialize();
            toolCanvas.SetUserToCanvasTransformation(UserToCanvas);
            MouseTool->HandleDrawRequest(this, toolCanvas);
        }
    } else {
        // Part of the picture is hidden: only what shows is drawn, and nothing is kept.
        Kept.reset();
        // The timer refers to a moved bitmap that has just been dropped.
        SettleTimer.reset();
        canvas.Fill(area, GetPictureBackgroundColor());
        KVPIC_DeviceContextCanvas pictureCanvas(dc, device, KVPIC_DeviceContextCanvas::DestinationType(0),
                                                KV_Point<double>(0, 0), true);
        pictureCanvas.SetPersistentPictureSupport(&PersistentPictureSupport);
        pictureCanvas.Initialize();
        pictureCanvas.SetUserToCanvasTransformation(UserToCanvas);
        if (AssociatedPicture)
            AssociatedPicture->RenderPicture(pictureCanvas);
        // After the picture, so that the tool's marks lie on top of it.
        if (MouseTool)
            MouseTool->HandleDrawRequest(this, pictureCanvas);
    }
    // Cleared at the end, as UpdateKeptPicture reads it during the drawing; the next Translate
    // sets it again.
    OnlyPannedSinceKept = false;
    // The old request is dropped with each drawing, and a new timer is started just when the delay
    // now recommended is under the limit of one day.
    AutoRedrawTimer.reset();
    const int64_t delay = PersistentPictureSupport.GetRecommendedAutomaticRedrawDelay().GetAsMilliseconds();
    if (delay < LongestAutomaticRedrawDelayInMilliseconds)
        AutoRedrawTimer = std::make_unique<KV_Timer>(
            KV_ElapsedTime(delay),
            KV_TimerCallback(this, &KVPICxKVF_PictureGlyph::AutoRedrawTimerTickCallbackFun));
}

KVPICxKVF_ImageExporter *KVPICxKVF_PictureGlyph::CreateImageExporter() const {
    // The caller owns the exporter; HandleImageExportRequest hands it to a unique_ptr at once.
    return new KVPICxKVF_ImageExporter;
}

void KVPICxKVF_PictureGlyph::HandleImageExportRequest(ImageExportDestinationType destination) {
    // The exporter goes however the export ends.
    const std::unique_ptr<KVPICxKVF_ImageExporter> exporter(CreateImageExporter());
    exporter->SetFileCheck(ExportFileCheck);
    if (destination == ImageExportDestination_Clipboard) {
        exporter->Export(this, KVPICxKVF_ImageExporter::ExportDestination_Clipboard,
                         KVPICxKVF_ImageExporter::ShowDialogBox_Yes);
        return;
    }
    // Without a source for the document's name, the export proposes no file name and shows no
    // message afterwards.
    if (!ExportDocumentFileNameSource) {
        exporter->Export(this, KVPICxKVF_ImageExporter::ExportDestination_ImageFile,
                         KVPICxKVF_ImageExporter::ShowDialogBox_Yes);
        return;
    }
    const KV_FileName document = ExportDocumentFileNameSource();
    // The proposal goes into the exporter class's file options, so it has to be made before Export
    // opens the dialog. An empty document name leaves those options alone.
    if (!document.GetPathName().IsEmpty())
        KVPICxKVF_ImageExporter::ProposeFileNameFromDocument(KVPICxKVF_ImageExporter::GetFileExportOptions(),
                                                             document);
    const KV_FileName written = exporter->Export(this, KVPICxKVF_ImageExporter::ExportDestination_ImageFile,
                                                 KVPICxKVF_ImageExporter::ShowDialogBox_Yes);
    // An empty name is taken to mean that no file was written, and then there is nothing to
    // announce.
    if (!written.GetPathName().IsEmpty())
        KVF_DisplayMessage(KVPICxKVF_ImageExporter::GetWrittenFileText(written), "Image Written",
                           KVF_SimpleMessageDialogBox::PredefinedBitmap_Information);
}

void KVPICxKVF_PictureGlyph::AutoRedrawTimerTickCallbackFun() {
    // One redraw per request: the next drawing asks again if it still needs to.
    AutoRedrawTimer.reset();
    QueueVisualStateUpdate();
}

void KVPICxKVF_PictureGlyph::TimeDrawingSpeed() {
    const KVF_Rectangle area = GetPictureBoundingBox();
    if (area.width < 1 || area.height < 1 || !AssociatedPicture)
        return;
    // The size and the device context are passed to the timed code through the file's variables
    // and are valid just during this method.
    TimeingPicture_Size = KVF_Point(area.width, area.height);
    KVR_Bitmap bitmap =
        KVR_Bitmap::CreateScreenCompatiableBitmap(KVR_Bitmap::PointType(area.width, area.height));
    hTimingPicture_DC = KVLOW_WINGDI::CreateCompatibleDC(nullptr);
    HGDIOBJ previous = KVLOW_WINGDI::SelectObject(hTimingPicture_DC, bitmap.GetBitmapHandle());
    KV_StringStream report;
    // Times setting up a canvas and rendering the picture into memory. The background, the tool's
    // marks and the copy to the screen are not part of the figure.
    KV_TimeCodeSegment(report, KV_TimeCodeSegmentCallback([this] {
                           KVPIC_DeviceContextCanvas timing(
                               hTimingPicture_DC,
                               KV_Rectangle<int32_t>(0, 0, TimeingPicture_Size.x, TimeingPicture_Size.y),
                               KVPIC_DeviceContextCanvas::DestinationType(0), KV_Point<double>(0, 0), true);
                           timing.Initialize();
                           timing.SetUserToCanvasTransformation(UserToCanvas);
                           AssociatedPicture->RenderPicture(timing);
                       }));
    // The bitmap is released from the context before the context is deleted, and is itself
    // destroyed when the method ends.
    KVLOW_WINGDI::SelectObject(hTimingPicture_DC, previous);
    KVLOW_WINGDI::DeleteDC(hTimingPicture_DC);
    hTimingPicture_DC = nullptr;
    KVF_SimpleTextReportDialogBox dialog(report, "Picture Drawing Timing Report", 0);
    dialog.Run();
}

// ---- Commands and updates ----

void KVPICxKVF_PictureGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    // Commands are acted on at the second try alone; at the first the message is left untouched.
    if (!IsInteractive() || !secondTry)
        return;
    if (auto *set = dynamic_cast<KVPICxKVF_SetMouseToolCommandMessage *>(&message)) {
        MouseTool = set->GetTool();
        message.SetHandled();
    } else if (dynamic_cast<KVPICxKVF_GotoHomeViewCommandMessage *>(&message)) {
        GotoHomeView();
        message.SetHandled();
    } else if (dynamic_cast<KVF_CopyCommandMessage *>(&message)) {
        // Marked before the export starts, so the mark stands however the export ends. The export
        // to a file does the same.
        message.SetHandled();
        HandleImageExportRequest(ImageExportDestination_Clipboard);
    } else if (dynamic_cast<KVPICxKVF_ExportToFileCommandMessage *>(&message)) {
        message.SetHandled();
        HandleImageExportRequest(ImageExportDestination_ImageFile);
    } else if (auto *debug = dynamic_cast<KVF_Debug_ExecuteDebugCommandCommandMessage *>(&message)) {
        // Other debug commands stay unhandled, so that someone else can answer them.
        if (debug->GetDebugCommand() == "TimePicDraw") {
            message.SetHandled();
            TimeDrawingSpeed();
        }
    }
}

void KVPICxKVF_PictureGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    if (!IsInteractive() || !secondTry)
        return;
    if (auto *set = dynamic_cast<KVPICxKVF_SetMouseToolCommandUpdateMessage *>(&message)) {
        set->Enabled = true;
        // Shows as switched on just the command whose tool is the current one. As the tool is
        // shared, each picture glyph gives the same answer.
        set->ToggleState = set->GetTool() == MouseTool;
        message.SetHandled();
    } else if (dynamic_cast<KVPICxKVF_GotoHomeViewCommandUpdateMessage *>(&message) ||
               dynamic_cast<KVF_CopyCommandUpdateMessage *>(&message) ||
               dynamic_cast<KVPICxKVF_ExportToFileCommandUpdateMessage *>(&message)) {
        // The cast can be static because the tests above have already settled that the message is
        // one of three types derived from this base.
        static_cast<KVF_StandardCommandUpdateMessage &>(message).Enabled = true;
        message.SetHandled();
    }
}

// ---- Mouse and keys: everything goes to the current tool ----

namespace {

// Hands a mouse message to one of the tool's handlers on the second try; marks it handled when
// the tool says so.
template <typename Handler>
void ForwardMouse(KVPICxKVF_PictureGlyph &glyph, KVF_MouseMessage &message, bool interactive, bool secondTry,
                  Handler handler) {
    KVPICxKVF_PictureGlyphMouseTool *tool = KVPICxKVF_PictureGlyph::GetMouseTool();
    if (!interactive || !secondTry || tool == nullptr)
        return;
    // The tool receives the position in canvas millimetres, not in pixels. When it returns false,
    // the message stays unhandled.
    if ((tool->*handler)(&glyph, glyph.ClientToCanvas(message.Location), message.Shift, message.Control,
                         message.Alt))
        message.SetHandled();
}

} // namespace

void KVPICxKVF_PictureGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    // The base class sees the press on both tries, the tool just on the second. The three
    // button-down handlers do this; double clicks, releases and moves go to the tool alone.
    KVF_ControlGlyph::HandleMouseLeftDown(message, secondTry);
    ForwardMouse(*this, message, IsInteractive(), secondTry,
                 &KVPICxKVF_PictureGlyphMouseTool::HandleMouseLeftDown);
}

void KVPICxKVF_PictureGlyph::HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message,
                                                        bool secondTry) {
    ForwardMouse(*this, message, IsInteractive(), secondTry,
                 &KVPICxKVF_PictureGlyphMouseTool::HandleMouseLeftDoubleClick);
}

void KVPICxKVF_PictureGlyph::HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) {
    ForwardMouse(*this, message, IsInteractive(), secondTry,
                 &KVPICxKVF_PictureGlyphMouseTool::HandleMouseLeftUp);
}

void KVPICxKVF_PictureGlyph::HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseRightDown(message, secondTry);
    ForwardMouse(*this, message, IsInteractive(), secondTry,
                 &KVPICxKVF_PictureGlyphMouseTool::HandleMouseRightDown);
}

void KVPICxKVF_PictureGlyph::HandleMouseRightDoubleClick(KVF_RightDoubleClickMouseMessage &message,
                                                         bool secondTry) {
    ForwardMouse(*this, message, IsInteractive(), secondTry,
                 &KVPICxKVF_PictureGlyphMouseTool::HandleMouseRightDoubleClick);
}

void KVPICxKVF_PictureGlyph::HandleMouseRightUp(KVF_RightUpMouseMessage &message, bool secondTry) {
    ForwardMouse(*this, message, IsInteractive(), secondTry,
                 &KVPICxKVF_PictureGlyphMouseTool::HandleMouseRightUp);
}

void KVPICxKVF_PictureGlyph::HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseMiddleDown(message, secondTry);
    ForwardMouse(*this, message, IsInteractive(), secondTry,
                 &KVPICxKVF_PictureGlyphMouseTool::HandleMouseMiddleDown);
}

void KVPICxKVF_PictureGlyph::HandleMouseMiddleDoubleClick(KVF_MiddleDoubleClickMouseMessage &message,
                                                          bool secondTry) {
    ForwardMouse(*this, message, IsInteractive(), secondTry,
                 &KVPICxKVF_PictureGlyphMouseTool::HandleMouseMiddleDoubleClick);
}

void KVPICxKVF_PictureGlyph::HandleMouseMiddleUp(KVF_MiddleUpMouseMessage &message, bool secondTry) {
    ForwardMouse(*this, message, IsInteractive(), secondTry,
                 &KVPICxKVF_PictureGlyphMouseTool::HandleMouseMiddleUp);
}

void KVPICxKVF_PictureGlyph::HandleMouseMove(KVF_MoveMouseMessage &message, bool secondTry) {
    ForwardMouse(*this, message, IsInteractive(), secondTry,
                 &KVPICxKVF_PictureGlyphMouseTool::HandleMouseMove);
}

void KVPICxKVF_PictureGlyph::HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) {
    // The first try, so a picture inside a scrolling container gets the wheel before it.
    if (!IsInteractive() || secondTry || MouseTool == nullptr)
        return;
    // The tool is told whether the wheel went up, hence the negation. A line count of 0 is raised
    // to 1, so that a turn of the wheel counts for something.
    if (MouseTool->HandleMouseWheel(this, ClientToCanvas(message.Location), !message.Down,
                                    std::max<int32_t>(1, message.NumLines), message.Shift, message.Control,
                                    message.Alt))
        message.SetHandled();
}

void KVPICxKVF_PictureGlyph::HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) {
    if (!IsInteractive() || secondTry || MouseTool == nullptr)
        return;
    // Also sent on the first try, but the message is not marked as handled here.
    MouseTool->HandleMouseSetCursor(this, ClientToCanvas(message.Location), message.Shift, message.Control,
                                    message.Alt);
}

void KVPICxKVF_PictureGlyph::ZoomAboutViewCentreByUser(double factor) {
    Zoom(factor, BoxCentre(GetCurrentViewBoundingBoxInUserCoords(HomeViewMargin_WholeArea)),
         CoordSystem_User);
    // Sent after the zoom, and also when CanZoom has refused the factor and the view is unchanged.
    Cust_NoteUserInitiatedPanningOrZooming(UserActivity_ZoomingByFactor);
}

void KVPICxKVF_PictureGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (!IsInteractive() || !secondTry)
        return;
    // A key the tool uses goes no further, so a tool can take over the arrows, Home or the zoom
    // keys.
    if (MouseTool &&
        MouseTool->HandleKeyDown(this, message.Key, message.Shift, message.Control, message.Alt)) {
        message.SetHandled();
        return;
    }
    switch (message.Key) {
    case '+':
    case '=':
        ZoomAboutViewCentreByUser(2.0);
        message.SetHandled();
        return;
    case '-':
    case '_':
        ZoomAboutViewCentreByUser(0.5);
        message.SetHandled();
        return;
    case 'C':
    case 'c':
        // Control held, alt not, shift either way.
        if (message.Control && !message.Alt) {
            message.SetHandled();
            HandleImageExportRequest(ImageExportDestination_Clipboard);
        }
        // A plain C, or one with Alt held, is left unhandled.
        return;
    case KVF_Key_Left:
    case KVF_Key_Right:
    case KVF_Key_Up:
    case KVF_Key_Down: {
        // With Alt or Shift held the view stays where it is, but the key still counts as handled
        // and is reported as panning.
        if (!message.Alt && !message.Shift) {
            const ScrollAmountType amount = message.Control ? ScrollAmount_Large : ScrollAmount_Small;
            const ScrollDirectionType direction = message.Key == KVF_Key_Left    ? ScrollDirection_Left
                                                  : message.Key == KVF_Key_Right ? ScrollDirection_Right
                                                  : message.Key == KVF_Key_Up    ? ScrollDirection_Up
                                                                                 : ScrollDirection_Down;
            Scroll(direction, amount);
        }
        Cust_NoteUserInitiatedPanningOrZooming(UserActivity_Panning);
        message.SetHandled();
        return;
    }
    case KVF_Key_Home:
        // The home view is reported as panning too, although it may change the scale.
        GotoHomeView();
        Cust_NoteUserInitiatedPanningOrZooming(UserActivity_Panning);
        message.SetHandled();
        return;
    default:
        return;
    }
}

void KVPICxKVF_PictureGlyph::HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) {
    // There is no built-in action on releasing a key, so without a tool the message just stays
    // unhandled.
    if (!IsInteractive() || !secondTry || MouseTool == nullptr)
        return;
    if (MouseTool->HandleKeyUp(this, message.Key, message.Shift, message.Control, message.Alt))
        message.SetHandled();
}

// These destructors are defined outside their classes; without the definitions, code that destroys
// such a message would not link.
KVPICxKVF_SetMouseToolCommandMessage::~KVPICxKVF_SetMouseToolCommandMessage() = default;
KVPICxKVF_SetMouseToolCommandUpdateMessage::~KVPICxKVF_SetMouseToolCommandUpdateMessage() = default;
KVPICxKVF_GotoHomeViewCommandMessage::~KVPICxKVF_GotoHomeViewCommandMessage() = default;
KVPICxKVF_GotoHomeViewCommandUpdateMessage::~KVPICxKVF_GotoHomeViewCommandUpdateMessage() = default;
KVPICxKVF_ExportToFileCommandMessage::~KVPICxKVF_ExportToFileCommandMessage() = default;
KVPICxKVF_ExportToFileCommandUpdateMessage::~KVPICxKVF_ExportToFileCommandUpdateMessage() = default;
