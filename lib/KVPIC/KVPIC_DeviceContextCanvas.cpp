/*
 * Draws lines, areas, text and images on a Windows device context, with GDI for plain lines and
 * text and GDI+ for antialiased lines and fills. The constructor saves the context's settings and
 * clips to the device rectangle; the destructor puts them back. Colours, widths and fonts that are
 * set are mostly just remembered until RealizePen or RealizeFont selects them before drawing.
 * Clipping regions nest on a stack of saved states, and a translucent layer redirects the context
 * to a second image that is blended into the backing image when the layer ends.
 */
#include "KVPIC_DeviceContextCanvas.h"

#include "KVCG_PolygonBinOp.h"
#include "KVIMG_ImageTransformations.h"
#include "KVLOW_WINGDI.h"
#include "KVPIC_Bitmap.h"
#include "KVPORT_OperatingSystem.h"
#include "KV_Assert.h"
#include "KV_DebugLog.h"
#include "KV_InitializationService.h"
#include "KV_UnitFactors.h"
#include "w32_gdiplus.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const char *const SourceFile = "KVPIC_DeviceContextCanvas.cpp";

// The layer's key colour: pixels still holding it were not drawn on.
constexpr uint8_t KeyBlue = 169, KeyGreen = 111, KeyRed = 166;

// Device coordinates beyond this are clamped; sums with viewport origins still fit 32 bits.
constexpr double DeviceCoordinateLimit = 1.0e9;

// Halves round down: 2.5 gives 2, 2.6 gives 3 and -2.5 gives -3. The clamping and the zero for NaN
// come from ToDeviceInteger.
int32_t RoundToInt(double v) {
    return KVPIC_DeviceContextCanvas::ToDeviceInteger(std::ceil(v - 0.5));
}

// Relies on KVR_Color being packed like a COLORREF, with red in the lowest byte and blue in the
// third.
COLORREF ToColorRef(KVR_Color c) {
    return c.GetPackedValue();
}

// GDI+ wants red above green above blue, the reverse of a COLORREF, with alpha on top: opaque red
// is 0xFFFF0000. Alpha must lie within 0 to 255, as higher bits are shifted out.
Gdiplus::ARGB ToARGB(KVR_Color c, uint32_t alpha) {
    return alpha << 24 | (uint32_t)c.GetRed() << 16 | (uint32_t)c.GetGreen() << 8 | c.GetBlue();
}

// GDI+ is started once for the process at the first initialization stage and shut down at the
// last.
ULONG_PTR GdiplusToken = 0;

void GdiplusStartupCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeDefinition) {
        Gdiplus::GdiplusStartupInput input;
        input.GdiplusVersion = 1;
        // A zero token marks GDI+ as not started, and the last stage then skips the shutdown.
        if (Gdiplus::GdiplusStartup(&GdiplusToken, &input, nullptr) != Gdiplus::Ok)
            GdiplusToken = 0;
    } else if (stage == KV_InitializationService::Stage_DeinitializeDefinition && GdiplusToken != 0) {
        Gdiplus::GdiplusShutdown(GdiplusToken);
        GdiplusToken = 0;
    }
}

// The comma operator turns the call into an initializer, so the callback is registered during
// static initialization, whatever Register returns.
const bool GdiplusStartupRegistered = (KV_InitializationService::Register(&GdiplusStartupCallback), true);

// A graphics object on the context for one drawing call, pixels as its page unit.
class ScopedGraphics {
public:
    // Graphics stays null when creation fails, so callers test the pointer as well as noting the
    // status.
    explicit ScopedGraphics(HDC dc) { Status = GdipCreateFromHDC(dc, &Graphics); }
    ~ScopedGraphics() {
        if (Graphics)
            GdipDeleteGraphics(Graphics);
    }
    ScopedGraphics(const ScopedGraphics &) = delete;
    ScopedGraphics &operator=(const ScopedGraphics &) = delete;
    GpGraphics *Graphics = nullptr;
    GpStatus Status;
};

class ScopedPath {
public:
    // The alternate mode makes a ring inside another ring a hole. Imp_Fill depends on this for
    // polygons with holes and for reversed interiors.
    ScopedPath() { Status = GdipCreatePath(Gdiplus::FillModeAlternate, &Path); }
    ~ScopedPath() {
        if (Path)
            GdipDeletePath(Path);
    }
    ScopedPath(const ScopedPath &) = delete;
    ScopedPath &operator=(const ScopedPath &) = delete;
    GpPath *Path = nullptr;
    GpStatus Status;
};

// The points of one segment as integer device points.
std::vector<GpPoint> DevicePoints(KVCG_LineIterator &it) {
    // Uses up the iterator's current segment, so the number of points has to be asked for before.
    // Coordinates are cut towards zero, not rounded: 2.9 becomes 2 and -2.9 becomes -2.
    std::vector<GpPoint> points;
    for (; it.IsAnotherPoint(); it.NextPoint()) {
        KVCG_Point p = it.GetPoint();
        points.push_back({KVPIC_DeviceContextCanvas::ToDeviceInteger(p.x),
                          KVPIC_DeviceContextCanvas::ToDeviceInteger(p.y)});
    }
    return points;
}

} // namespace

// NaN is sorted out first because clamp would pass it through, and converting NaN or an
// out-of-range double to an integer is undefined. 1e12 comes out as 1000000000.
int32_t KVPIC_DeviceContextCanvas::ToDeviceInteger(double v) {
    if (std::isnan(v))
        return 0;
    return (int32_t)std::clamp(v, -DeviceCoordinateLimit, DeviceCoordinateLimit);
}

KVPIC_DeviceContextCanvas::KVPIC_DeviceContextCanvas(HDC dc, const KV_Rectangle<int32_t> &deviceRectangle,
                                                     DestinationType destination,
                                                     const KV_Point<double> &assumedExtent,
                                                     bool fontsForAssumedResolution)
    : DC(dc), Destination(destination), DeviceRectangle(deviceRectangle) {
    (void)GdiplusStartupRegistered;
    // The state is read before the constructor changes anything, since the destructor restores
    // exactly these values.
    SavedClippingRegionState.SaveClippingRegion(DC);
    SavedTextColor = KVLOW_WINGDI::GetTextColor(DC);
    SavedBackgroundColor = KVLOW_WINGDI::GetBkColor(DC);
    SavedBackgroundMode = KVLOW_WINGDI::GetBkMode(DC);
    SavedROP2 = KVLOW_WINGDI::GetROP2(DC);
    SavedStretchBltMode = KVLOW_WINGDI::GetStretchBltMode(DC);
    SavedTextAlign = KVLOW_WINGDI::GetTextAlign(DC);
    // Clipping regions are given in device pixels and ignore the viewport origin, so
    // IntersectClippingRegionWith adds it to its points.
    POINT origin{0, 0};
    KVLOW_WINGDI::GetViewportOrgEx(DC, &origin);
    ViewportOriginX = origin.x;
    ViewportOriginY = origin.y;

    IsWindows9xFamily = KVPORT_GetOperatingSystem() == KVPORT_OS_Windows9x;
    CanTransferBitmaps = (KVLOW_WINGDI::GetDeviceCaps(DC, RASTERCAPS) & RC_BITBLT) != 0;
    IsRasterPrinter = KVLOW_WINGDI::GetDeviceCaps(DC, TECHNOLOGY) == DT_RASPRINTER;
    // Windows reports -1 colours for devices with more than 8 bits per pixel.
    IsTrueColor = KVLOW_WINGDI::GetDeviceCaps(DC, NUMCOLORS) <= 0;
    KVLOW_WINGDI::SetStretchBltMode(DC, COLORONCOLOR);

    double mmPerUnitX, mmPerUnitY;
    // An assumed extent fixes the scale: 210 mm over 2100 pixels is 0.1 mm per pixel, and the font
    // resolution, if wanted, becomes 25.4 / 0.1 = 254 dots per inch. A zero extent, which must be
    // zero both ways, uses the context's own resolution: at 96 dots per inch 1920 pixels make 508
    // mm.
    if (assumedExtent.x != 0) {
        mmPerUnitX = assumedExtent.x / DeviceRectangle.width;
        mmPerUnitY = assumedExtent.y / DeviceRectangle.height;
        if (fontsForAssumedResolution)
            FontResolutionOverride = RoundToInt(25.4 / mmPerUnitY);
    } else {
        KV_Assert(assumedExtent.y == 0, SourceFile);
        mmPerUnitX = 25.4 / KVLOW_WINGDI::GetDeviceCaps(DC, LOGPIXELSX);
        mmPerUnitY = 25.4 / KVLOW_WINGDI::GetDeviceCaps(DC, LOGPIXELSY);
    }
    CanvasExtentInMillimeters =
        KVPIC_Size(DeviceRectangle.width * mmPerUnitX, DeviceRectangle.height * mmPerUnitY);

    // Ten millimetres more on every side, turned into device units: 100 pixels at 0.1 mm per
    // pixel.
    double growX = 10 / mmPerUnitX, growY = 10 / mmPerUnitY;
    RoughClipArea = KVPIC_BBox(DeviceRectangle.x - growX, DeviceRectangle.y - growY,
                               DeviceRectangle.width + 2 * growX, DeviceRectangle.height + 2 * growY);
    // Device y grows downwards, so the lower corner has the larger y. The sums are made in double
    // so that they cannot overflow 32 bits.
    LowerLeftCorner = KVPIC_Point(DeviceRectangle.x, (double)DeviceRectangle.y + DeviceRectangle.height);
    UpperRightCorner = KVPIC_Point((double)DeviceRectangle.x + DeviceRectangle.width, DeviceRectangle.y);

    // The member Pen must always be the pen selected into the context, because RealizePen deletes
    // it when it selects the next.
    Pen = KVLOW_WINGDI::CreatePen(PS_SOLID, 0, 0);
    PreviousPen = KVLOW_WINGDI::SelectObject(DC, Pen);
    // Has to describe the pen just selected; otherwise RealizePen could take a needed change for
    // already done.
    RealizedPenColor = KVR_Black;
    PreviousBrush = KVLOW_WINGDI::SelectObject(DC, KVLOW_WINGDI::GetStockObject(WHITE_BRUSH));
    // The starting font is realized at once, so the context holds a font known to the cache and
    // the previous one can be kept for the destructor.
    RealizedFont = RequestedFont;
    RealizedConcreteFont = KVR_ConcreteFont(DC, RealizedFont, FontResolutionOverride);
    FontCache.AddNew(RealizedFont, RealizedConcreteFont);
    PreviousFont = KVLOW_WINGDI::SelectObject(DC, RealizedConcreteFont.GetFontHandle());
    KVLOW_WINGDI::SetTextColor(DC, ToColorRef(KVR_Black));

    // Comes after the viewport origin and the device rectangle are stored, as both enter the
    // region. Later clipping can only narrow this one.
    IntersectClippingRegionWith(KVCG_Polygon(
        KVCG_BBox(DeviceRectangle.x, DeviceRectangle.y, DeviceRectangle.width, DeviceRectangle.height)));
}

KVPIC_DeviceContextCanvas::~KVPIC_DeviceContextCanvas() {
    // Restoring must not throw out of a destructor: a failing call is reported by its wrapper
    // and the rest is still put back.
    auto attempt = [](auto f) {
        try {
            f();
        } catch (...) {
        }
    };
    // States still on the stack are deleted without being restored, since the region saved by the
    // constructor replaces them all at the end.
    while (!ClippingRegionStack.IsEmpty()) {
        KVLOW_WINGDI_Utils_DeviceContextClippingRegionState *state = ClippingRegionStack.Pop();
        delete state;
    }
    // A layer still open is dropped without blending. Its bitmap must leave the context before the
    // member LayerImage is destroyed, because a selected bitmap cannot be deleted.
    if (OrigBackingImage && BitmapBeforeLayer)
        attempt([&] { KVLOW_WINGDI::SelectObject(DC, BitmapBeforeLayer); });
    attempt([&] { KVLOW_WINGDI::SetTextColor(DC, SavedTextColor); });
    attempt([&] { KVLOW_WINGDI::SetBkColor(DC, SavedBackgroundColor); });
    attempt([&] { KVLOW_WINGDI::SetBkMode(DC, SavedBackgroundMode); });
    attempt([&] { KVLOW_WINGDI::SetROP2(DC, SavedROP2); });
    attempt([&] { KVLOW_WINGDI::SetStretchBltMode(DC, SavedStretchBltMode); });
    attempt([&] { KVLOW_WINGDI::SetTextAlign(DC, SavedTextAlign); });
    attempt([&] { KVLOW_WINGDI::SetViewportOrgEx(DC, ViewportOriginX, ViewportOriginY, nullptr); });
    attempt([&] { KVLOW_WINGDI::SelectObject(DC, PreviousBrush); });
    // Puts the old font back before the members holding the canvas's fonts are destroyed.
    attempt([&] { KVLOW_WINGDI::SelectObject(DC, PreviousFont); });
    // The pen is deselected first, since GDI does not delete an object that is still selected.
    attempt([&] { KVLOW_WINGDI::SelectObject(DC, PreviousPen); });
    attempt([&] { KVLOW_WINGDI::DeleteObject(Pen); });
    attempt([&] { SavedClippingRegionState.RestoreClippingRegion(DC); });
}

// Can be set once. The canvas never deletes the image, so it must outlive the canvas; translucent
// layers need it to be the image that the context draws on. Without one, the layer calls do
// nothing.
void KVPIC_DeviceContextCanvas::SetBackingImage(KVIMG_Image *image) {
    KV_Assert(BackingImage == nullptr, SourceFile);
    BackingImage = image;
}

// Logs the first failure only, so a canvas with thousands of failing calls does not flood the log.
// Drawing carries on after it.
void KVPIC_DeviceContextCanvas::NoteGdiplusStatus(int32_t status, const char *call) {
    if (status == Gdiplus::Ok || FirstFailingGdiplusStatus != Gdiplus::Ok)
        return;
    FirstFailingGdiplusStatus = status;
    KV_Log << "KVPIC_DeviceContextCanvas: " << call << " failed with GDI+ status " << status
           << "; the drawing may be incomplete" << nl;
}

// Simple operations.

bool KVPIC_DeviceContextCanvas::Imp_GetCapability(CapabilityCodesType code) {
    switch (code) {
    case Capability_BitmapTransfer:
        return CanTransferBitmaps;
    case Capability_RasterPrinter:
        return IsRasterPrinter;
    case Capability_TrueColor:
        return IsTrueColor;
    default:
        return false;
    }
}

void KVPIC_DeviceContextCanvas::Imp_SetTextColor(KVR_Color color) {
    KVLOW_WINGDI::SetTextColor(DC, ToColorRef(color));
}

void KVPIC_DeviceContextCanvas::Imp_SetBackgroundColor(KVR_Color color) {
    KVLOW_WINGDI::SetBkColor(DC, ToColorRef(color));
}

KVR_Color KVPIC_DeviceContextCanvas::Imp_GetClosestColor(KVR_Color color) {
    // The mask keeps the three colour bytes; the top byte of a COLORREF is not part of the colour.
    return KVR_Color(KVLOW_WINGDI::GetNearestColor(DC, ToColorRef(color)) & 0xFFFFFFu);
}

// The font is only noted here. RealizeFont selects it when text is drawn or measured, so fonts
// that are set and never used cost no font creation.
void KVPIC_DeviceContextCanvas::Imp_SetFont(const KVR_AbstractFont &font) {
    RequestedFont = font;
}

void KVPIC_DeviceContextCanvas::Imp_SetBackgroundMode(BackgroundModeType mode) {
    if (mode == BackgroundMode_Opaque) {
        KVLOW_WINGDI::SetBkMode(DC, OPAQUE);
    } else if (mode == BackgroundMode_Transparent) {
        KVLOW_WINGDI::SetBkMode(DC, TRANSPARENT);
    } else {
        KV_AssertFailed(
            "BackgroundMode == BackgroundMode_Opaque or BackgroundMode == BackgroundMode_Transparent",
            SourceFile);
    }
}

void KVPIC_DeviceContextCanvas::Imp_SetLineWidthInDeviceUnits(double width) {
    // Widths up to 0.5 round to 0, which CreatePen takes as a line one pixel wide.
    LineWidth = RoundToInt(width);
}

// Pens and fonts, realized when drawing needs them.

void KVPIC_DeviceContextCanvas::RealizePen() {
    // Compares with the pen last made, not with the last setting, so changing a colour and
    // changing it back makes no new pen.
    if (DrawingColor == RealizedPenColor && LineWidth == RealizedPenWidth &&
        LineEndcapStyle == RealizedPenEndcap)
        return;
    RealizedPenColor = DrawingColor;
    RealizedPenWidth = LineWidth;
    RealizedPenEndcap = LineEndcapStyle;
    HPEN pen;
    // A plain solid pen has round ends already; square and flat ends need a geometric pen.
    if (LineEndcapStyle == LineEndcap_Round) {
        pen = KVLOW_WINGDI::CreatePen(PS_SOLID, LineWidth, ToColorRef(DrawingColor));
        StrokeAsPath = false;
    } else {
        LOGBRUSH brush{BS_SOLID, ToColorRef(DrawingColor), 0};
        DWORD style = PS_GEOMETRIC;
        if (LineEndcapStyle == LineEndcap_Square)
            style |= PS_ENDCAP_SQUARE;
        else if (LineEndcapStyle == LineEndcap_Flat)
            style |= PS_ENDCAP_FLAT;
        else
            KV_AssertFailed("false", SourceFile);
        pen = KVLOW_WINGDI::ExtCreatePen(style, (DWORD)std::max(0, LineWidth), &brush, 0, nullptr);
        // The Windows 9x family honours the end styles of geometric pens only when a path is
        // stroked, so Imp_Draw has to go through a path there.
        StrokeAsPath = IsWindows9xFamily;
    }
    // The new pen is selected before the old one is deleted, because a selected pen cannot be
    // deleted.
    KVLOW_WINGDI::SelectObject(DC, pen);
    KVLOW_WINGDI::DeleteObject(Pen);
    Pen = pen;
}

void KVPIC_DeviceContextCanvas::RealizeFont() {
    if (RequestedFont == RealizedFont)
        return;
    // The angle follows the realized font, not the requested one, so text methods call RealizeFont
    // before they use it.
    FontAngleInDegrees = RequestedFont.GetAngleInDegrees();
    RealizedFont = RequestedFont;
    // A hit fills RealizedConcreteFont from the cache. On a miss the font is created for this
    // context and resolution and added, so going back to an earlier font is cheap.
    if (!FontCache.GetValue(RealizedFont, RealizedConcreteFont)) {
        RealizedConcreteFont = KVR_ConcreteFont(DC, RealizedFont, FontResolutionOverride);
        FontCache.AddNew(RealizedFont, RealizedConcreteFont);
    }
    KVLOW_WINGDI::SelectObject(DC, RealizedConcreteFont.GetFontHandle());
}

// Lines and areas.

void KVPIC_DeviceContextCanvas::Imp_Draw(KVCG_Line line) {
    // GDI has no antialiasing, so this path draws with a GDI+ pen made for the one call and leaves
    // the realized GDI pen alone.
    if (AntialiasMode != AntialiasMode_None) {
        ScopedGraphics g(DC);
        NoteGdiplusStatus(g.Status, "GdipCreateFromHDC");
        if (!g.Graphics)
            return;
        NoteGdiplusStatus(GdipSetPageUnit(g.Graphics, Gdiplus::UnitPixel), "GdipSetPageUnit");
        NoteGdiplusStatus(GdipSetSmoothingMode(g.Graphics, Gdiplus::SmoothingModeHighQuality),
                          "GdipSetSmoothingMode");
        GpPen *pen = nullptr;
        NoteGdiplusStatus(
            GdipCreatePen1(ToARGB(DrawingColor, 255), (Gdiplus::REAL)LineWidth, Gdiplus::UnitWorld, &pen),
            "GdipCreatePen1");
        if (!pen)
            return;
        // The same three end styles as in RealizePen, so a line keeps its ends whether it is
        // antialiased or not.
        Gdiplus::LineCap cap = Gdiplus::LineCapRound;
        if (LineEndcapStyle == LineEndcap_Square)
            cap = Gdiplus::LineCapSquare;
        else if (LineEndcapStyle == LineEndcap_Flat)
            cap = Gdiplus::LineCapFlat;
        else if (LineEndcapStyle != LineEndcap_Round)
            KV_AssertFailed("false", SourceFile);
        NoteGdiplusStatus(GdipSetPenLineCap197819(pen, cap, cap, Gdiplus::DashCapFlat),
                          "GdipSetPenLineCap197819");
        NoteGdiplusStatus(GdipSetPenLineJoin(pen, Gdiplus::LineJoinRound), "GdipSetPenLineJoin");
        for (KVCG_LineIterator it = line.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
            if (it.GetNumPointsInCurrentSegment() < 2)
                continue;
            std::vector<GpPoint> points = DevicePoints(it);
            // One path per segment keeps separate pieces from being joined.
            ScopedPath path;
            NoteGdiplusStatus(path.Status, "GdipCreatePath");
            if (!path.Path)
                continue;
            NoteGdiplusStatus(GdipAddPathLine2I(path.Path, points.data(), (INT)points.size()),
                              "GdipAddPathLine2I");
            NoteGdiplusStatus(GdipDrawPath(g.Graphics, pen, path.Path), "GdipDrawPath");
        }
        GdipDeletePen(pen);
        return;
    }
    RealizePen();
    // Polylines go out in chunks of up to 100 points, each starting where the one before ended.
    constexpr size_t ChunkSize = 100;
    for (KVCG_LineIterator it = line.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        std::vector<GpPoint> points = DevicePoints(it);
        // Steps by one less than the chunk size so that chunks share a point: 250 points go out
        // from 0, 99 and 198, with 100, 100 and 52 points. Writing start + 1 avoids the
        // wrap-around that size() - 1 would have for an empty segment, and leaves out chunks of a
        // single point.
        for (size_t start = 0; start + 1 < points.size(); start += ChunkSize - 1) {
            size_t n = std::min(ChunkSize, points.size() - start);
            std::vector<POINT> chunk(n);
            for (size_t i = 0; i < n; ++i)
                chunk[i] = {points[start + i].X, points[start + i].Y};
            DWORD count = (DWORD)n;
            // BeginPath and EndPath collect the polyline without drawing it; StrokePath then draws
            // it with the selected pen.
            if (StrokeAsPath) {
                KVLOW_WINGDI::BeginPath(DC);
                KVLOW_WINGDI::PolyPolyline(DC, chunk.data(), &count, 1);
                KVLOW_WINGDI::EndPath(DC);
                KVLOW_WINGDI::StrokePath(DC);
            } else {
                KVLOW_WINGDI::PolyPolyline(DC, chunk.data(), &count, 1);
            }
        }
    }
}

void KVPIC_DeviceContextCanvas::Imp_Fill(KVCG_Polygon polygon, bool outline) {
    // The outer ring below is added to this copy, so the outline drawn at the end follows the
    // original rings alone.
    KVCG_Polygon area = polygon;
    if (area.GetInteriorReversed()) {
        // Everything outside the rings: bounded by the drawing area and the rings' box.
        KVCG_BBox box = area.GetBoundingBox();
        // The margin of 10 keeps the outer ring clear of the polygon's own rings, even those
        // beyond the drawing area. Under alternate filling they then become holes in it.
        KVCG_BBox grown(box.x - 10, box.y - 10, box.width + 20, box.height + 20);
        KVCG_BBox outer(RoughClipArea, grown);
        area.BeginSegment();
        area.AddPoint(KVCG_Point(outer.GetX1(), outer.GetY1()));
        area.AddPoint(KVCG_Point(outer.GetX2(), outer.GetY1()));
        area.AddPoint(KVCG_Point(outer.GetX2(), outer.GetY2()));
        area.AddPoint(KVCG_Point(outer.GetX1(), outer.GetY2()));
        area.AddPoint(KVCG_Point(outer.GetX1(), outer.GetY1()));
        area.EndSegment();
    }
    {
        // The block ends the graphics object before the outline is drawn on the same context, so
        // the filling is finished first.
        ScopedGraphics g(DC);
        NoteGdiplusStatus(g.Status, "GdipCreateFromHDC");
        if (g.Graphics) {
            NoteGdiplusStatus(GdipSetPageUnit(g.Graphics, Gdiplus::UnitPixel), "GdipSetPageUnit");
            if (AntialiasMode == AntialiasMode_Antialiased)
                NoteGdiplusStatus(GdipSetSmoothingMode(g.Graphics, Gdiplus::SmoothingModeHighQuality),
                                  "GdipSetSmoothingMode");
            else if (AntialiasMode != AntialiasMode_None)
                KV_AssertFailed("CurrentAntialiasMode == AntialiasMode_None", SourceFile);
            // The rings go into one path, because holes appear only among rings that are filled
            // together.
            ScopedPath path;
            NoteGdiplusStatus(path.Status, "GdipCreatePath");
            if (path.Path) {
                KVCG_PolygonIterator it = area.GetIterator();
                for (; it.IsAnotherSegment(); it.NextSegment()) {
                    // Rings repeat their first point at the end, so a triangle has four points and
                    // anything shorter encloses no area.
                    if (it.GetNumPointsInCurrentSegment() < 4)
                        continue;
                    std::vector<GpPoint> points = DevicePoints(it);
                    NoteGdiplusStatus(GdipAddPathPolygonI(path.Path, points.data(), (INT)points.size()),
                                      "GdipAddPathPolygonI");
                }
                if (Brush.GetBrushCategoryId() == KVPIC_BrushCategoryId_Solid) {
                    GpSolidFill *fill = nullptr;
                    NoteGdiplusStatus(
                        GdipCreateSolidFill(
                            ToARGB(Brush.GetSolidColor(), (uint32_t)std::clamp(Brush.GetAlpha(), 0, 255)),
                            &fill),
                        "GdipCreateSolidFill");
                    if (fill) {
                        NoteGdiplusStatus(GdipFillPath(g.Graphics, fill, path.Path), "GdipFillPath");
                        GdipDeleteBrush(fill);
                    }
                } else {
                    FillWithPatternBrush(g.Graphics, path.Path);
                }
            }
        }
    }
    // The cast picks the line version of Imp_Draw, which uses the drawing colour and line width,
    // not the brush.
    if (outline)
        Imp_Draw(static_cast<const KVCG_Line &>(polygon));
}

// Fills the path with the brush's image as a repeating tile. GDI+ starts its tiles at the device
// origin, so the image itself is shifted round to make the tiles meet the anchor.
void KVPIC_DeviceContextCanvas::FillWithPatternBrush(GpGraphics *graphics, GpPath *path) {
    KVIMG_Image image = Brush.GetPatternImage();
    // Enlarges the pattern by whole pixels so that it keeps its look where one drawn pixel stands
    // for several: with factor 2 an 8 by 8 image becomes 16 by 16.
    int32_t factor = GetPseudoPixelIntegerFactor();
    if (factor > 1)
        image = KVIMG_Resize(image, KVIMG_Size(image.GetWidth() * factor, image.GetHeight() * factor),
                             KVIMG_ResizeMethod_Fast);
    const KVIMG_Size size = image.GetSize();
    // The pattern is anchored at the user-coordinate origin, so areas filled separately join.
    KVPIC_Point anchor = GetCanvasToDeviceTransformation().Transform(
        GetUserToCanvasTransformation().Transform(KVPIC_Point(0, 0)));
    // The part of v above the next lower whole number, also for negative v: -2.25 gives 0.75. For
    // a tiny negative v the subtraction rounds to 1.0, which is returned as 0, as is the result
    // for infinity or NaN.
    auto frac = [](double v) {
        double f = v - std::floor(v);
        return std::isfinite(f) && f < 1.0 ? f : 0.0;
    };
    // The anchor's place within one tile, as a fraction: an anchor at x = 20 with a tile 8 wide
    // gives 2.5, hence 0.5 and a shift of 4 pixels. The y direction is counted the other way
    // round.
    double offsetX = frac(anchor.x / size.x), offsetY = frac(-anchor.y / size.y);
    KV_AssertText((0 <= offsetX) && (offsetX < 1.0), "(0 <= OffsetX) and (OffsetX < 1.0)", SourceFile);
    KV_AssertText((0 <= offsetY) && (offsetY < 1.0), "(0 <= OffsetY) and (OffsetY < 1.0)", SourceFile);
    // The clamp catches a product that rounds up to the full size, which would be one past the
    // last column.
    int32_t offsetIX = std::clamp((int32_t)std::floor(offsetX * size.x), 0, size.x - 1);
    int32_t offsetIY = std::clamp((int32_t)std::floor(offsetY * size.y), 0, size.y - 1);
    if (image.GetBitsPerPixel() == 32)
        offsetIY = size.y - 1 - offsetIY; // its rows run bottom-up
    KV_AssertText((0 <= offsetIX) && (offsetIX < size.x),
                  "(0 <= OffsetIX) and (OffsetIX < PatternImageSize.X)", SourceFile);
    KV_AssertText((0 <= offsetIY) && (offsetIY < size.y),
                  "(0 <= OffsetIY) and (OffsetIY < PatternImageSize.Y)", SourceFile);
    // The bitmap made below may use the image's pixels in place without copying them, so image
    // must stay alive and unchanged until the bitmap is disposed of.
    image = KVIMG_Shift(image, KVIMG_Size(offsetIX, offsetIY));

    GpBitmap *bitmap = nullptr;
    if (image.GetBitsPerPixel() == 32) {
        // Pattern images of 32 bits hold premultiplied colours; handed over as straight ones,
        // every partly transparent pixel would come out darker.
        NoteGdiplusStatus(GdipCreateBitmapFromScan0(size.x, size.y, image.GetRawImageDataStride(),
                                                    Gdiplus::PixelFormat32bppPARGB, image.GetRawImageData(),
                                                    &bitmap),
                          "GdipCreateBitmapFromScan0");
    } else {
        NoteGdiplusStatus(GdipCreateBitmapFromHBITMAP(image.GetImageBitmapHandle(), nullptr, &bitmap),
                          "GdipCreateBitmapFromHBITMAP");
    }
    if (!bitmap)
        return;
    GpTexture *texture = nullptr;
    NoteGdiplusStatus(GdipCreateTexture(bitmap, Gdiplus::WrapModeTile, &texture), "GdipCreateTexture");
    if (texture) {
        NoteGdiplusStatus(GdipFillPath(graphics, texture, path), "GdipFillPath");
        GdipDeleteBrush(texture);
    }
    GdipDisposeImage(bitmap);
}

// Text.

KVPIC_DeviceContextCanvas::TextExtent KVPIC_DeviceContextCanvas::ExtentOfLine(const KV_String &line) {
    SIZE s{0, 0};
    // An empty line is measured as an "X", so that blank lines take up the height of a text line.
    // It gets the width of the "X" too.
    if (line.GetLength() == 0)
        KVLOW_WINGDI::GetTextExtentPoint32A(DC, "X", 1, &s);
    else
        KVLOW_WINGDI::GetTextExtentPoint32A(DC, line.GetCharPtr(), line.GetLength(), &s);
    return {s.cx, s.cy};
}

namespace {

// Text without a line break gives one line, even when empty, and a break at the end gives a
// further empty line: "a\n" becomes "a" and "". The end is tested before the character, so nothing
// past the text is read.
std::vector<KV_String> SplitLines(const KV_String &text) {
    std::vector<KV_String> lines;
    const char *s = text.GetCharPtr();
    int32_t n = text.GetLength(), start = 0;
    for (int32_t i = 0; i <= n; ++i) {
        if (i == n || s[i] == '\n') {
            lines.emplace_back(s + start, i - start);
            start = i + 1;
        }
    }
    return lines;
}

} // namespace

// The widest line and the summed heights, before any rotation. RealizeFont must have been called,
// since the selected font is what gets measured.
KVPIC_DeviceContextCanvas::TextExtent
KVPIC_DeviceContextCanvas::Util_ComputeTextExtent(const KV_String &text) {
    std::vector<KV_String> lines = SplitLines(text);
    TextExtent total;
    for (size_t i = 0; i < lines.size(); ++i) {
        TextExtent e = ExtentOfLine(lines[i]);
        total.Width = std::max(total.Width, e.Width);
        bool last = i + 1 == lines.size();
        total.Height +=
            (last || LineSpacing_Percent == 100) ? e.Height : e.Height * LineSpacing_Percent / 100;
    }
    return total;
}

KVPIC_Size KVPIC_DeviceContextCanvas::Imp_GetTextSizeInDeviceCoords(const KV_String &text) {
    RealizeFont();
    TextExtent e = Util_ComputeTextExtent(text);
    // The height is 4 less than the extent that drawing and Imp_GetTextAreaInDeviceCoords work
    // with, so the two must not be mixed.
    return KVPIC_Size(e.Width, e.Height - 4);
}

KVPIC_Dist KVPIC_DeviceContextCanvas::Imp_GetMaxTextWidthInDeviceCoords(const KV_String &text) {
    RealizeFont();
    // An upper bound found without measuring the text: the widest character times the number of
    // characters, line breaks included. The product is made in double so that long texts do not
    // overflow.
    return (double)RealizedConcreteFont.GetMaximumCharWidth(DC) * text.GetLength();
}

KVR_FontMetrics KVPIC_DeviceContextCanvas::Imp_GetFontMetricsInDeviceCoords() {
    RealizeFont();
    return RealizedConcreteFont.GetFontMetrics(DC);
}

void KVPIC_DeviceContextCanvas::Imp_Draw(const KV_String &text, KVPIC_Point anchor) {
    RealizeFont();
    const TextExtent whole = Util_ComputeTextExtent(text);
    const std::vector<KV_String> lines = SplitLines(text);
    const double angle = FontAngleInDegrees * KV_RadiansPerDegree;
    const double cosA = std::cos(angle), sinA = std::sin(angle);
    // The justifications are used as numbers: 0, 1 and 2 put the left edge, the middle or the
    // right edge at the anchor.
    const int32_t hj = HorizontalJustification;
    const int32_t lj = LineJustification == LineJustification_AsHorizontal ? hj : LineJustification;
    // The halo pass covers the whole text before the second pass writes it, so the halo of one
    // line cannot cover the letters of the line above.
    for (int pass = TextHalo ? 0 : 1; pass < 2; ++pass) {
        const bool halo = pass == 0;
        if (halo)
            RealizePen();
        int32_t offset = 0;
        for (const KV_String &line : lines) {
            TextExtent e = lines.size() == 1 ? whole : ExtentOfLine(line);
            if (lines.size() != 1 && LineSpacing_Percent != 100)
                e.Height = e.Height * LineSpacing_Percent / 100;
            int32_t y = 0;
            // The block as a whole is placed by its full height; offset then moves down line by
            // line inside it.
            if (VerticalJustification == VerticalJustification_Top)
                y = offset;
            else if (VerticalJustification == VerticalJustification_Center)
                y = offset - whole.Height / 2;
            else if (VerticalJustification == VerticalJustification_Bottom)
                y = offset - whole.Height;
            else
                KV_AssertFailed("false", SourceFile);
            int32_t x = ((lj - hj) * whole.Width - e.Width * lj) / 2;
            double dx = x, dy = y;
            if (FontAngleInDegrees != 0) {
                // Turns the offset counterclockwise in coordinates whose y grows downwards. At 90
                // degrees the text runs upwards, and a second line at (0, 20) moves to (20, 0), to
                // the right of the first.
                dx = x * cosA + y * sinA;
                dy = y * cosA - x * sinA;
            }
            int32_t px = ToDeviceInteger(anchor.x + dx), py = ToDeviceInteger(anchor.y + dy);
            if (halo) {
                // Text written between BeginPath and EndPath leaves its outlines in the path,
                // which StrokePath draws with the pen realized above.
                KVLOW_WINGDI::BeginPath(DC);
                KVLOW_WINGDI::TextOutA(DC, px, py, line.GetCharPtr(), line.GetLength());
                KVLOW_WINGDI::EndPath(DC);
                KVLOW_WINGDI::StrokePath(DC);
            } else if (line.GetLength() > 0) {
                KVLOW_WINGDI::TextOutA(DC, px, py, line.GetCharPtr(), line.GetLength());
            }
            offset += e.Height;
        }
    }
}

KVCG_Polygon KVPIC_DeviceContextCanvas::Imp_GetTextAreaInDeviceCoords(const KV_String &text,
                                                                      KVPIC_Point anchor, double margin) {
    RealizeFont();
    const TextExtent e = Util_ComputeTextExtent(text);
    // Turns a justification into the number of half extents to move back; an unknown one is
    // asserted and counts as 0.
    auto factor = [](int32_t j) {
        if (j >= 0 && j <= 2)
            return j;
        KV_AssertFailed("false", SourceFile);
        return 0;
    };
    const double angle = FontAngleInDegrees * KV_RadiansPerDegree;
    const double cosA = std::cos(angle), sinA = std::sin(angle);
    auto rotate = [&](double x, double y) { return KVPIC_Point(x * cosA + y * sinA, y * cosA - x * sinA); };
    // The corner is turned about the anchor first, and the rectangle is then turned about the
    // corner, which matches where Imp_Draw puts rotated text.
    KVPIC_Point corner = rotate(-e.Width * factor(HorizontalJustification) / 2.0,
                                -e.Height * factor(VerticalJustification) / 2.0);
    corner = KVPIC_Point(anchor.x + corner.x, anchor.y + corner.y);
    const int32_t m = RoundToInt(margin);
    // Above and below, the margin is up to 2 smaller than at the sides: with m = 5 and a height of
    // 20, the area runs from -3 to 23 vertically but 5 beyond the text on the left and right.
    const int32_t o = std::min(m, 2);
    const double xs[4] = {(double)-m, (double)-m, (double)e.Width + m, (double)e.Width + m};
    const double ys[4] = {(double)o - m, (double)e.Height + m - o, (double)e.Height + m - o, (double)o - m};
    KVCG_Polygon area;
    area.BeginSegment();
    // The fifth point repeats the first, which closes the ring as polygons here need.
    for (int i = 0; i <= 4; ++i) {
        KVPIC_Point p = rotate(xs[i % 4], ys[i % 4]);
        area.AddPoint(KVCG_Point(corner.x + p.x, corner.y + p.y));
    }
    area.EndSegment();
    return area;
}

// Bitmaps and images.

void KVPIC_DeviceContextCanvas::PlaceRectangle(KVPIC_Point anchor, KVPIC_Size size,
                                               KV_Point<int32_t> *topLeft, KV_Point<int32_t> *extent) {
    // How far the corner lies before the anchor: a width of 30 with justification 1 moves it 15 to
    // the left. The callers' bitmap and image drawing all start from the corner found this way.
    auto shift = [](int32_t j, double length) {
        if (j >= 0 && j <= 2)
            return length * j / 2;
        KV_AssertFailed("false", SourceFile);
        return 0.0;
    };
    *topLeft = KV_Point<int32_t>(RoundToInt(anchor.x - shift(HorizontalJustification, size.x)),
                                 RoundToInt(anchor.y - shift(VerticalJustification, size.y)));
    *extent = KV_Point<int32_t>(RoundToInt(size.x), RoundToInt(size.y));
}

void KVPIC_DeviceContextCanvas::Imp_Draw(const KVIMG_Image &image, KVPIC_Point anchor, KVPIC_Size size,
                                         const KVIMG_ImageDrawOptions &options) {
    if (!CanTransferBitmaps)
        return;
    KV_Point<int32_t> topLeft, extent;
    // The corner and the extent are rounded separately, so the far edge can be a pixel away from
    // where the exact rectangle would end.
    PlaceRectangle(anchor, size, &topLeft, &extent);
    image.Draw(DC, topLeft, extent, options);
}

void KVPIC_DeviceContextCanvas::Imp_Draw(const KVR_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size) {
    if (!CanTransferBitmaps)
        return;
    KV_Point<int32_t> topLeft, extent;
    PlaceRectangle(anchor, size, &topLeft, &extent);
    if (KVPORT_OperatingSystemUses16BitCoordinates()) {
        constexpr int64_t limit = 31999;
        // Taken as 64-bit values so that the sums cannot overflow. Where coordinates have 16 bits,
        // a rectangle beyond the limit is left out: x = 20000 with w = 15000 reaches 35000 and is
        // not drawn.
        int64_t x = topLeft.x, y = topLeft.y, w = extent.x, h = extent.y;
        if (x < -limit || y < -limit || w > limit || h > limit || x + w > limit || y + h > limit)
            return;
    }
    bitmap.Draw(DC, topLeft, extent, SRCCOPY);
}

void KVPIC_DeviceContextCanvas::Imp_Draw(const KVPIC_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size) {
    if (!CanTransferBitmaps)
        return;
    KV_Point<int32_t> topLeft, extent;
    PlaceRectangle(anchor, size, &topLeft, &extent);
    bitmap.Draw(DC, topLeft, extent);
}

// Clipping regions.

void KVPIC_DeviceContextCanvas::Imp_PushClippingRegion(KVCG_Polygon polygon) {
    auto *state = new KVLOW_WINGDI_Utils_DeviceContextClippingRegionState;
    // Saved before the new polygon takes effect, so that the matching Imp_PopClippingRegion brings
    // back exactly this region. The stack owns the state until it is popped.
    state->SaveClippingRegion(DC);
    ClippingRegionStack.Push(state);
    IntersectClippingRegionWith(polygon);
}

void KVPIC_DeviceContextCanvas::Imp_PopClippingRegion() {
    KV_AssertText(!ClippingRegionStack.IsEmpty(), "not ClippingRegionStack.IsEmpty()", SourceFile);
    // Tested again because the assertion may return, and popping an empty stack must be avoided.
    if (ClippingRegionStack.IsEmpty())
        return;
    KVLOW_WINGDI_Utils_DeviceContextClippingRegionState *state = ClippingRegionStack.Pop();
    state->RestoreClippingRegion(DC);
    delete state;
}

void KVPIC_DeviceContextCanvas::IntersectClippingRegionWith(const KVCG_Polygon &polygon) {
    KVCG_Polygon device(
        KVCG_BBox(DeviceRectangle.x, DeviceRectangle.y, DeviceRectangle.width, DeviceRectangle.height));
    // Cutting to the device rectangle first keeps far-away points out of the region's integer
    // coordinates.
    KVCG_Polygon area = KVCG_Intersection(polygon, device, 0);
    // The area is still the outside of its rings, which a region cannot express. With the device
    // rectangle as a further ring, alternate filling turns the others into holes.
    if (area.GetInteriorReversed())
        area.AddPoints(device);
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (KVCG_PolygonIterator it = area.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        int32_t n = it.GetNumPointsInCurrentSegment();
        if (n < 4)
            continue;
        // Every point but the closing one, in device pixels (regions ignore the viewport origin).
        for (int32_t i = 0; i + 1 < n && it.IsAnotherPoint(); ++i, it.NextPoint()) {
            KVCG_Point p = it.GetPoint();
            points.push_back({RoundToInt(p.x) + ViewportOriginX, RoundToInt(p.y) + ViewportOriginY});
        }
        counts.push_back(n - 1);
    }
    // When nothing is left, an empty region is applied so that drawing is clipped away entirely;
    // skipping the call would leave the old clipping in force.
    HRGN region = counts.empty() ? KVLOW_WINGDI::CreateRectRgn(0, 0, 0, 0)
                                 : KVLOW_WINGDI::CreatePolyPolygonRgn(points.data(), counts.data(),
                                                                      (int)counts.size(), ALTERNATE);
    KVLOW_WINGDI::ExtSelectClipRgn(DC, region, RGN_AND);
    // ExtSelectClipRgn works with a copy of the region, so this one can be deleted at once.
    KVLOW_WINGDI::DeleteObject(region);
}

// Translucent layers.

void KVPIC_DeviceContextCanvas::Imp_BeginTranslucentLayer(double opacityInPercent) {
    if (!BackingImage)
        return;
    // One layer at a time: a layer begun inside another is drawn opaque into the open one rather
    // than losing the image the open one blends into. A backing image that is not 24-bit cannot
    // carry the key colour, so its layers are drawn opaque too.
    if (OrigBackingImage || BackingImage->GetBitsPerPixel() != 24) {
        // Counts the layers drawn opaque, so that their ends are matched with them and do not
        // close the open layer.
        ++OpaqueNestedLayers;
        return;
    }
    LayerOpacityInPercent = opacityInPercent;
    OrigBackingImage = BackingImage;
    LayerImage = KVIMG_Image(OrigBackingImage->GetSize(), 24);
    // Fills the layer with the key colour, in the byte order blue, green, red of a 24-bit bitmap,
    // so the end of the layer can tell which pixels were drawn.
    for (int32_t y = 0; y < LayerImage.GetHeight(); ++y) {
        uint8_t *row = LayerImage.Get24BPPScanLine_ReadWrite(y);
        for (int32_t x = 0; x < LayerImage.GetWidth(); ++x) {
            row[3 * x] = KeyBlue;
            row[3 * x + 1] = KeyGreen;
            row[3 * x + 2] = KeyRed;
        }
    }
    // From here on drawing goes to the layer. The earlier bitmap is kept to be selected again, and
    // OrigBackingImage being set marks the layer as open.
    BitmapBeforeLayer = KVLOW_WINGDI::SelectObject(DC, LayerImage.GetImageBitmapHandle());
    BackingImage = &LayerImage;
}

void KVPIC_DeviceContextCanvas::Imp_EndTranslucentLayer() {
    if (!BackingImage)
        return;
    // Inner layers end before the open one, so the count is used up first.
    if (OpaqueNestedLayers > 0) {
        --OpaqueNestedLayers;
        return;
    }
    if (!OrigBackingImage)
        return;
    // Opacity becomes a weight from 0 to 255: 40 percent gives 102. At weight 0 the blending is
    // skipped, yet the layer is still taken down below.
    const int32_t a = std::clamp(RoundToInt(LayerOpacityInPercent * 2.55), 0, 255);
    if (a != 0) {
        KV_AssertText(LayerImage.GetSize() == OrigBackingImage->GetSize(),
                      "ImageSize == OrigBackingImage->GetSize()", SourceFile);
        // Checked again because the assertion may return, and unequal sizes would lead the loops
        // outside the backing image.
        if (LayerImage.GetSize() == OrigBackingImage->GetSize()) {
            for (int32_t y = 0; y < LayerImage.GetHeight(); ++y) {
                const uint8_t *layer = LayerImage.Get24BPPScanLine_ReadOnly(y);
                uint8_t *back = OrigBackingImage->Get24BPPScanLine_ReadWrite(y);
                for (int32_t x = 0; x < LayerImage.GetWidth(); ++x) {
                    const uint8_t *l = layer + 3 * x;
                    if (l[0] == KeyBlue && l[1] == KeyGreen && l[2] == KeyRed)
                        continue;
                    // Mixes by weight, channel by channel: with a = 102, 200 behind and 50 in the
                    // layer, the result is (200 * 153 + 102 * 50) / 255 = 140.
                    for (int c = 0; c < 3; ++c)
                        back[3 * x + c] = (uint8_t)((back[3 * x + c] * (255 - a) + a * l[c]) / 255);
                }
            }
        }
    }
    // The layer's bitmap leaves the context before LayerImage is replaced, as a selected bitmap
    // cannot be deleted.
    KVLOW_WINGDI::SelectObject(DC, BitmapBeforeLayer);
    BitmapBeforeLayer = nullptr;
    BackingImage = OrigBackingImage;
    // Null means that no layer is open, which the next Imp_BeginTranslucentLayer and the
    // destructor rely on.
    OrigBackingImage = nullptr;
    // A tiny image takes the layer's place, so the canvas does not hold on to a full-size one
    // between layers.
    LayerImage = KVIMG_Image(KVIMG_Size(2, 2), 24);
    LayerOpacityInPercent = 100;
}
