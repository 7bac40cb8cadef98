/*
 * Places runways, tracks and profiles in the current case and renders the case's picture into a
 * memory bitmap whose pixels can be read back. Plane points are turned into storage coordinates on
 * the way in. On the way out a plane point goes through the projection to canvas millimetres and
 * then to a device pixel, so a test can look where an element should be. Render sets the view
 * transformation that these conversions use, so it has to come before them.
 */
#include "MapLinesTestSupport.h"

#include "Dravik_Aircraft.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_RequiredChunks.h"

#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemTransformation.h"

#include "w32_gdiplus.h"

// Copies into the existing current case, so the reference returned is to that case and not to the
// local one, which ends here.
Dravik_Case &FreshLinesCase() {
    Dravik_Case fresh;
    Dravik_InsureRequiredChunksPresent(fresh);
    Dravik_Case &current = *Dravik_GetCurrentCase();
    current.Copy(fresh);
    return current;
}

Dravik_Chunk_Runway *AddRunwayAt(const KV_Point<double> &end1, const KV_Point<double> &end2) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    auto *runway = static_cast<Dravik_Chunk_Runway *>(Dravik_AddRunway(aCase));
    const KVGIS_CoordinateSystemTransformation toStoreage = Dravik_GetPlaneToStoreageTransformation(aCase);
    runway->SetLocation_End1(toStoreage.Transform(end1));
    runway->SetLocation_End2(toStoreage.Transform(end2));
    return runway;
}

// The track refers to its runway by instance id, so the runway must already be in the case.
Dravik_Chunk_FlightTrack *AddTrackOn(const Dravik_Chunk_Runway *runway, Dravik_FlightTrackTypeType type,
                                     std::initializer_list<Dravik_PathSegment> path) {
    Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(*Dravik_GetCurrentCase());
    track->SetRunwayOrPad(runway->GetInstanceId());
    track->SetFlightTrackType(type);
    Dravik_Path segments(static_cast<int32_t>(path.size()));
    int32_t i = 0;
    for (const Dravik_PathSegment &segment : path)
        segments.SetSegment(i++, segment);
    track->SetPath(segments);
    return track;
}

Dravik_Chunk_FlightProfile *AddProfileOn(const Dravik_Chunk_FlightTrack *track,
                                         std::initializer_list<double> distances) {
    const char *aircraft = "FX-16";
    Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(*Dravik_GetCurrentCase());
    profile->SetAircraft(aircraft);
    // The order matters: the default engine is looked up from the aircraft, and the power units
    // from the aircraft and the engine just set.
    profile->SetEngine(Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, aircraft));
    profile->SetPowerUnits(
        Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Tessam, aircraft, profile->GetEngine()));
    Dravik_Chunk_FlightProfile::SegmentArray points;
    // The points differ in distance alone; altitude and airspeed are the same at each.
    for (double d : distances) {
        Dravik_FlightProfileSegment s;
        s.SetDistance(d);
        s.SetAltitude(Dravik_Altitude(300, Dravik_AltitudeReference_AGL));
        s.SetAirspeed(200);
        points.Append(s);
    }
    profile->SetSegments(points);
    profile->SetFlightTrack(track->GetInstanceId());
    return profile;
}

MapImage::MapImage(const KVCG_BBox &planeView, KVPIC_Canvas::DestinationType destination)
    : PlaneView(planeView) {
    Gdiplus::GdiplusStartupInput in;
    Gdiplus::GdiplusStartup(&GdiplusToken, &in, nullptr);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = Width;
    // A positive height makes the bitmap bottom-up, with the lowest row first in memory. Pixel
    // relies on this when it flips y.
    bmi.bmiHeader.biHeight = Height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    bmi.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    // The pixel memory belongs to the bitmap, so Bits is valid until DeleteObject and is not freed
    // separately.
    Bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    Bits = static_cast<unsigned char *>(bits);
    DC = CreateCompatibleDC(nullptr);
    // The previous object is kept because a bitmap must be selected out of its context before it
    // can be deleted.
    Old = SelectObject(DC, Bitmap);
    // The physical size follows from the pixel size: 800 / 4 by 500 / 4 gives 200 by 125 mm.
    Drawing = std::make_unique<KVPIC_DeviceContextCanvas>(
        DC, KV_Rectangle<int32_t>(0, 0, Width, Height), destination,
        KV_Point<double>(double(Width) / PixelsPerMillimeter, double(Height) / PixelsPerMillimeter), true);
    Drawing->Initialize();
}

MapImage::~MapImage() {
    // The canvas goes first, while the context it was given and the GDI+ session still exist. The
    // bitmap is then deselected before it is deleted, and GDI+ is shut down last.
    Drawing.reset();
    SelectObject(DC, Old);
    DeleteDC(DC);
    DeleteObject(Bitmap);
    Gdiplus::GdiplusShutdown(GdiplusToken);
}

namespace {

// The user (projection) box of a plane box, through the picture's projection.
KVPIC_BBox ProjectionBox(const Dravik_Picture &picture, const KVCG_BBox &plane) {
    const KVGIS_CoordinateSystemTransformation toProjection = KVGIS_GetTransformation(
        Dravik_GetPlaneCoordinateSystem(*Dravik_GetCurrentCase()), picture.GetProjectionCoordinateSystem());
    // The box is transformed as a polygon and boxed again, because a rectangle in the plane need
    // not stay aligned with the projection's axes.
    return toProjection.Transform(KVCG_Polygon(plane)).GetBoundingBox();
}

} // namespace

void MapImage::Render(const Dravik_PictureOptions &options) {
    Dravik_Picture picture;
    picture.SetPictureOptions(options);
    // Set before the GIS canvas is made on Drawing. It stays on Drawing after the local picture is
    // gone, which lets CanvasOfPlane work later.
    Drawing->SetUserToCanvasTransformation(KVPIC_Canvas::ComputeUserToCanvasTransformation(
        Drawing->GetCanvasExtentInMillimeters(), ProjectionBox(picture, PlaneView), false, 0, 0,
        KVPIC_Point(0, 0)));
    KVGIS_Canvas gis(*Drawing, picture.GetProjectionCoordinateSystem());
    picture.RenderGISPicture(gis);
}

void MapImage::Render(const KV_UID &id, Dravik_PlotPriorityType priority, bool interactive) {
    Dravik_PictureOptions options;
    options.Interactive = interactive;
    options.AddElement(id, priority);
    Render(options);
}

// Takes y from the top. Outside the image it returns white, so CountDrawn does not count pixels
// beyond the edge as drawn.
KVR_Color MapImage::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height)
        return KVR_Color(255, 255, 255);
    // Rows are padded to a multiple of 4 bytes: 800 * 3 = 2400 needs no padding. Pixel (0, 0) is
    // then at 499 * 2400 = 1197600, the start of the last row in memory.
    const int stride = (Width * 3 + 3) & ~3;
    const unsigned char *p = Bits + (Height - 1 - y) * stride + x * 3;
    // A 24-bit DIB stores blue, green, red, hence the reversed indices.
    return KVR_Color(p[2], p[1], p[0]);
}

KV_Point<double> MapImage::CanvasOfPlane(const KV_Point<double> &plane) const {
    Dravik_Picture picture;
    KVGIS_Canvas gis(*Drawing, picture.GetProjectionCoordinateSystem());
    const Dravik_ChunkDrawContext context(gis, Dravik_GetStoreageCoordinateSystem(),
                                          Dravik_GetPlaneCoordinateSystem(*Dravik_GetCurrentCase()),
                                          Dravik_GetPlotOptions(*Dravik_GetCurrentCase()));
    return context.PlaneToCanvas(plane);
}

POINT MapImage::OfCanvas(const KV_Point<double> &canvas) const {
    const KV_Point<double> d = Drawing->GetCanvasToDeviceTransformation().Transform(canvas);
    return POINT{LONG(std::lround(d.x)), LONG(std::lround(d.y))};
}

POINT MapImage::OfPlane(const KV_Point<double> &plane) const {
    return OfCanvas(CanvasOfPlane(plane));
}

// Both corners are included: (0, 0) to (1, 1) looks at 4 pixels. Reversed corners give 0.
int MapImage::Count(int x0, int y0, int x1, int y1, KVR_Color color) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += Pixel(x, y) == color;
    return n;
}

// The square is 2r + 1 pixels wide, so r = 2 looks at 25 pixels.
int MapImage::CountNear(POINT p, int r, KVR_Color color) const {
    return Count(p.x - r, p.y - r, p.x + r, p.y + r, color);
}

// Anything drawn in pure white counts as background. The corners must be in order, since the area
// is computed from them.
int MapImage::CountDrawn(int x0, int y0, int x1, int y1) const {
    const int all = (x1 - x0 + 1) * (y1 - y0 + 1);
    return all - Count(x0, y0, x1, y1, KVR_Color(255, 255, 255));
}
