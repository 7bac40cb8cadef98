/*
 * Adds geography to the picture glyph: it converts between window and geographic positions,
 * expresses the zoom as a web-tile level and saves and restores the view. Conversions pass from
 * client to canvas to user coordinates, which lie in the picture's projection system, and from
 * there to the system asked for. The zoom level is not stored but measured from the width of a
 * pseudo-pixel in Web Mercator meters, and a new level is turned into a zoom factor relative to
 * that measurement. When levels are constrained, a change of zoom is followed by a snap to an
 * allowed level, which must not itself trigger another.
 */
#include "KVGISxKVF_GISPictureGlyph.h"

#include "KVF_Metrics.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_WebMercator.h"
#include "KVGISxKVF_ImageExporter.h"
#include "KVGISxKVF_NorthArrowGlyph.h"
#include "KV_Assert.h"
#include "KV_DeveloperTest.h"
#include "KV_MD4.h"
#include "KV_Math.h"
#include "KV_Registry.h"

#include <algorithm>
#include <cmath>

namespace {

const char *const SourceFile = "KVGISxKVF_GISPictureGlyph.cpp";

const char *const ZoomLevelKey = "ZoomLevel";
const char *const CanvasCenterKey = "CanvasCenter_LongLat";
// The highest web-tile level, and the one allowed while developing.
constexpr double HighestZoomLevel = 23;
constexpr double HighestDevelopmentZoomLevel = 30;
// How close to a limit a level counts as at the limit when zooming further is asked.
constexpr double ZoomLimitTolerance = 0.01;
// How far below a whole level a level still snaps up to it when zooming out to the closest.
constexpr double ZoomOutSnapTolerance = 0.02;
// The client distance, in pseudo-pixels, over which the pseudo-pixel width is measured.
constexpr int32_t PseudoPixelWidthSpan = 50;
// The user points whose canvas distance gives the map scale.
constexpr double ScaleProbe = 500;

// Turns away NaN and infinity as well as zero and negative widths, since the width goes into a
// quotient that becomes a zoom factor.
bool IsUsableWidth(double w) {
    return std::isfinite(w) && w > 0;
}

} // namespace

// Tests only that the three numbers are finite. It does not check that the level is an allowed one
// or that the center lies on the globe.
bool KVGISxKVF_MapViewport::IsUsable() const {
    return std::isfinite(ZoomLevel) && std::isfinite(CanvasCenter.x) && std::isfinite(CanvasCenter.y);
}

// Covers both parts of the view. A field added to the struct has to be added here as well, or
// views differing only in it would hash alike.
KV_Hasher &operator<<(KV_Hasher &hasher, const KVGISxKVF_MapViewport &viewport) {
    return hasher << viewport.ZoomLevel << viewport.CanvasCenter;
}

// Writes the view as it is given, without a check; an unusable one is only turned away on reading.
void KVGISxKVF_SetMapViewport(KV_RegistryFolder *folder, const KV_String &name,
                              const KVGISxKVF_MapViewport &viewport) {
    KV_RegistryFolder *sub = folder->GetFolder(name);
    KV_SetDouble(sub, ZoomLevelKey, viewport.ZoomLevel);
    KV_SetPoint(sub, CanvasCenterKey, viewport.CanvasCenter);
}

KVGISxKVF_MapViewport KVGISxKVF_GetMapViewport(const KV_RegistryFolder *folder, const KV_String &name,
                                               const KVGISxKVF_MapViewport &defaultViewport) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(name);
    // A view counts only as a whole. If either key is absent the default is returned, so a stored
    // level is never combined with a default center or the other way round.
    if (sub == nullptr || !sub->DoesExist(ZoomLevelKey) || !sub->DoesExist(CanvasCenterKey))
        return defaultViewport;
    KVGISxKVF_MapViewport viewport;
    viewport.ZoomLevel = KV_GetDouble(sub, ZoomLevelKey, defaultViewport.ZoomLevel);
    viewport.CanvasCenter = KV_GetPoint(sub, CanvasCenterKey, defaultViewport.CanvasCenter);
    // A stored view that cannot be shown would come back at every start.
    return viewport.IsUsable() ? viewport : defaultViewport;
}

double KVGISxKVF_GISPictureGlyph::HighestAllowedZoomLevel() {
    return KV_InDevelopmentMode() ? HighestDevelopmentZoomLevel : HighestZoomLevel;
}

// The same picture goes to the base class and into AssociatedGISPicture, which keeps its GIS type
// so that the projection system can be asked for. The methods use it without a test, so it must
// not be null.
KVGISxKVF_GISPictureGlyph::KVGISxKVF_GISPictureGlyph(KVGIS_Picture *picture)
    : KVPICxKVF_PictureGlyph(picture, InteractionMode_Interactive), AssociatedGISPicture(picture) {}

KVGISxKVF_GISPictureGlyph::~KVGISxKVF_GISPictureGlyph() = default;

// ---- Conversions ----

KV_Point<double> KVGISxKVF_GISPictureGlyph::ClientToGeographic(KVF_Point client,
                                                               const KVGIS_CoordinateSystem &cs) const {
    return CanvasToGeographic(ClientToCanvas(client), cs);
}

KVF_Point KVGISxKVF_GISPictureGlyph::GeographicToClient(const KV_Point<double> &point,
                                                        const KVGIS_CoordinateSystem &cs) const {
    return CanvasToClient(GeographicToCanvas(point, cs));
}

KV_Point<double> KVGISxKVF_GISPictureGlyph::CanvasToGeographic(const KVPIC_Point &canvas,
                                                               const KVGIS_CoordinateSystem &cs) const {
    // Two steps whose order matters: the canvas point first becomes a user point, and only that
    // can be read in the picture's projection system and transformed into cs.
    return KVGIS_Transform(ConvertToUserCoords(canvas, CoordSystem_Canvas),
                           AssociatedGISPicture->GetProjectionCoordinateSystem(), cs);
}

KVPIC_Point KVGISxKVF_GISPictureGlyph::GeographicToCanvas(const KV_Point<double> &point,
                                                          const KVGIS_CoordinateSystem &cs) const {
    // The reverse of CanvasToGeographic: transform into the projection system first, then map user
    // coordinates to the canvas.
    return ConvertToCanvasCoords(
        KVGIS_Transform(point, cs, AssociatedGISPicture->GetProjectionCoordinateSystem()), CoordSystem_User);
}

// ---- Scale and zoom levels ----

KVGIS_MapScale KVGISxKVF_GISPictureGlyph::GetCurrentScale() const {
    // Measures how far apart two user points land on the canvas; taking a distance cancels any
    // shift of the view. The points are about 1414.2 units apart. If they land 141.42 mm apart,
    // that is 0.14142 m and the scale is 10000. User units are thus taken as meters and canvas
    // units as millimeters.
    const KVPIC_Point a(-ScaleProbe, -ScaleProbe), b(ScaleProbe, ScaleProbe);
    const KVCG_AffineTransformation view = GetUserToCanvasTransformation();
    const double canvasMeters = KV_Distance(view.Transform(a), view.Transform(b)) * 0.001;
    return KVGIS_MapScale(KV_Distance(a, b) / canvasMeters);
}

// Measures the Web Mercator distance between two points on a horizontal line through the middle of
// the glyph and divides it by the pseudo-pixels between them. With a factor f of 2 the span d is
// 100 client pixels; if that covers 1000 m, the result is 2 * 1000 / 100 = 20 m for each
// pseudo-pixel.
double KVGISxKVF_GISPictureGlyph::GetPseudoPixelWidthInWebMercatorMeters() const {
    const double f = KVF_GetPseudoPixelScalingFactors().X.IntegerFactor;
    const auto d = static_cast<int32_t>(PseudoPixelWidthSpan * f);
    const KVF_Rectangle box = GlyphToClient(GetBorderRect());
    const int32_t cx = box.x + box.width / 2, cy = box.y + box.height / 2;
    const KVGIS_CoordinateSystem webMercator = KVGIS_GetCoordinateSystem_WebMercator();
    const KV_Point<double> p1 = CanvasToGeographic(ClientToCanvas(KVF_Point(cx - d / 2, cy)), webMercator);
    const KV_Point<double> p2 = CanvasToGeographic(ClientToCanvas(KVF_Point(cx + d / 2, cy)), webMercator);
    const double DistInWebMercatorMeters = KV_Distance(p1, p2);
    KV_Assert(DistInWebMercatorMeters > 0, SourceFile);
    return f * DistInWebMercatorMeters / d;
}

// At level 0 one tile spans the whole equator, and each halving of the pseudo-pixel width adds one
// level. If a tile at the current width covers an eighth of the equator, the argument is 8 and the
// level 3.
double KVGISxKVF_GISPictureGlyph::GetZoomLevel() const {
    const double argument =
        WebMercatorEquatorLength / (GetPseudoPixelWidthInWebMercatorMeters() * TileSizeInPseudoPixels);
    // Written as a negation so that NaN is caught along with zero and negative values; a test for
    // <= 0 would let NaN through.
    if (!(argument > 0))
        KV_Math_RaiseLogError();
    return std::log2(argument);
}

KVPIC_Point KVGISxKVF_GISPictureGlyph::CurrentViewCentreInUserCoords() const {
    const KVPIC_BBox box = GetCurrentViewBoundingBoxInUserCoords(HomeViewMargin_WholeArea);
    return KVPIC_Point(box.x + 0.5 * box.width, box.y + 0.5 * box.height);
}

// Zooms by the ratio of the present width to the width wanted, which equals 2 to the power of the
// level difference: going from level 10 to 12 gives a factor of 4, from 12 to 11 a factor of 0.5.
// Unusable input leaves the view unchanged. This does not call RespondToZoomChange, so the
// snapping methods can use it without calling themselves again.
void KVGISxKVF_GISPictureGlyph::SetZoomLevelImp(double level, const KVPIC_Point &point,
                                                CoordSystemType type) {
    const double w = GetPseudoPixelWidthInWebMercatorMeters();
    if (!IsUsableWidth(w) || !std::isfinite(level))
        return;
    const double target = WebMercatorEquatorLength / (std::exp2(level) * TileSizeInPseudoPixels);
    const double factor = w / target;
    // Extreme levels end here: for a very high one the target width becomes 0 and the factor
    // infinite, for a very low one the factor becomes 0.
    if (!std::isfinite(factor) || !(factor > 0))
        return;
    ZoomImp(factor, point, type);
}

// Zooms about the middle of the view. The center is computed anew for the second call, because the
// first may have changed the view.
void KVGISxKVF_GISPictureGlyph::SetZoomLevel(double level) {
    SetZoomLevelImp(level, CurrentViewCentreInUserCoords(), CoordSystem_User);
    RespondToZoomChange(CurrentViewCentreInUserCoords(), CoordSystem_User);
}

void KVGISxKVF_GISPictureGlyph::SetZoomLevel(double level, const KVPIC_Point &point, CoordSystemType type) {
    SetZoomLevelImp(level, point, type);
    RespondToZoomChange(point, type);
}

// Brings the level into the allowed range before zooming, so a snap cannot lead outside the limits
// that CanZoom checks.
void KVGISxKVF_GISPictureGlyph::SnapToZoomLevel(double level, const KVPIC_Point &point,
                                                CoordSystemType type) {
    level = std::min(level, HighestAllowedZoomLevel());
    level = std::max(level, LowestAllowedZoomLevel);
    SetZoomLevelImp(level, point, type);
}

void KVGISxKVF_GISPictureGlyph::ZoomOutToClosestSlippyMapAllowedZoomLevel(const KVPIC_Point &point,
                                                                          CoordSystemType type) {
    const double z = GetZoomLevel();
    if (!std::isfinite(z))
        return;
    const double r = GetConstrainToSlippyMapZoomLevelResolution();
    // There are r steps to a level. With r = 1, a level of 11.99 gives floor(12.01) = 12, while
    // 11.9 gives 11. Without the tolerance, a level measured a hair under 12 would drop a whole
    // step each time. The tolerance is counted in steps, so with r = 2 it amounts to 0.01 of a
    // level.
    SnapToZoomLevel(std::floor(z * r + ZoomOutSnapTolerance) / r, point, type);
}

void KVGISxKVF_GISPictureGlyph::ZoomToClosestSlippyMapAllowedZoomLevel(const KVPIC_Point &point,
                                                                       CoordSystemType type) {
    const double z = GetZoomLevel();
    if (!std::isfinite(z))
        return;
    const double r = GetConstrainToSlippyMapZoomLevelResolution();
    // Rounds to the nearest step, with exact halves going down: for r = 1, 11.5 gives ceil(11.0) =
    // 11 and 11.6 gives ceil(11.1) = 12.
    SnapToZoomLevel(std::ceil(z * r - 0.5) / r, point, type);
}

// A refusal by the base class is final, and the level limits apply only when levels are
// constrained. With a highest level of 23, zooming in is refused from 22.99 on, so a level
// measured slightly short of the limit does not allow one more step. A factor of exactly 1 meets
// neither limit.
bool KVGISxKVF_GISPictureGlyph::CanZoom(double factor) const {
    if (!KVPICxKVF_PictureGlyph::CanZoom(factor))
        return false;
    if (!ConstrainToSlippyMapZoomLevels())
        return true;
    const double z = GetZoomLevel();
    if (!std::isfinite(z))
        return false;
    if (factor < 1 && z <= LowestAllowedZoomLevel + ZoomLimitTolerance)
        return false;
    if (factor > 1 && z >= HighestAllowedZoomLevel() - ZoomLimitTolerance)
        return false;
    return true;
}

// Called after a zoom to bring the level back to an allowed one; without the constraint it does
// nothing. It keeps the same fixed point as the zoom, so the place the user zoomed at stays put.
void KVGISxKVF_GISPictureGlyph::RespondToZoomChange(KV_Point<double> point, CoordSystemType type) {
    if (!ConstrainToSlippyMapZoomLevels())
        return;
    switch (GetConstrainToSlippyMapZoomLevelMethod()) {
    case ConstrainToSlippyMapZoomLevelMethod_ZoomOutToClosestAllowedLevel:
        ZoomOutToClosestSlippyMapAllowedZoomLevel(point, type);
        return;
    case ConstrainToSlippyMapZoomLevelMethod_ZoomToClosestAllowedLevel:
        break;
    default:
        // If the assertion returns, an unknown method is treated like the zoom to the closest
        // level.
        KV_AssertFailed("GetConstrainToSlippyMapZoomLevelMethod() == "
                        "ConstrainToSlippyMapZoomLevelMethod_ZoomToClosestAllowedLevel",
                        SourceFile);
    }
    ZoomToClosestSlippyMapAllowedZoomLevel(point, type);
}

// ---- Panning and the viewport ----

void KVGISxKVF_GISPictureGlyph::PanToDisplayIfNecessary(const KV_Point<double> &point,
                                                        const KVGIS_CoordinateSystem &cs,
                                                        double marginFraction) {
    const KVPIC_Point p = GeographicToCanvas(point, cs);
    KVPIC_BBox r = GetCanvasBBoxInCanvasCoords();
    // The margin is a fraction of the shorter side, so it is equally wide in both directions: 10
    // for a canvas of 200 by 100 and a fraction of 0.1. A point inside the rest leaves the view
    // alone.
    r.Inset(std::min(r.width, r.height) * marginFraction);
    if (r.Contains(p))
        return;
    const KVPIC_Point centre(r.x + 0.5 * r.width, r.y + 0.5 * r.height);
    // Moves the view so that the point lies in the middle of the canvas, not just inside the
    // margin. Translate is given the target in user coordinates, hence the conversion back into
    // the picture's own projection system.
    Translate(centre, CanvasToGeographic(p, AssociatedGISPicture->GetProjectionCoordinateSystem()));
}

KVGISxKVF_MapViewport KVGISxKVF_GISPictureGlyph::GetMapViewport() const {
    KVGISxKVF_MapViewport viewport;
    viewport.ZoomLevel = GetZoomLevel();
    viewport.CanvasCenter =
        KVGIS_Transform(GetCanvasCenterInUserCoords(), AssociatedGISPicture->GetProjectionCoordinateSystem(),
                        KVGIS_GetWGS84LongLatCoordinateSystem());
    // A view without extent (a window shrunk to nothing, say) must not be stored as the map's view.
    if (!viewport.IsUsable())
        return LastGoodViewport.value_or(KVGISxKVF_MapViewport());
    // Reached only by a usable view, so the fallback above never returns an unusable one from
    // here. Before the first such view, the fallback is a default viewport.
    LastGoodViewport = viewport;
    return viewport;
}

// An unusable viewport changes nothing. With constrained levels the resulting level may differ
// from the one asked for, because SetZoomLevel snaps.
void KVGISxKVF_GISPictureGlyph::SetMapViewport(const KVGISxKVF_MapViewport &viewport) {
    if (!viewport.IsUsable())
        return;
    SetZoomLevel(viewport.ZoomLevel);
    // Comes after the zoom so that the center asked for has the last word, whatever point the zoom
    // and its snap held fixed.
    SetCanvasCenterInUserCoords(KVGIS_Transform(viewport.CanvasCenter,
                                                KVGIS_GetWGS84LongLatCoordinateSystem(),
                                                AssociatedGISPicture->GetProjectionCoordinateSystem()));
    QueueVisualStateUpdate();
    SetViewEstablished(true);
}

void KVGISxKVF_GISPictureGlyph::Cust_ProcessUserPropertiesAtPoint(KV_Point<double> userPoint,
                                                                  bool displayOnly) {
    // The point needs no conversion: user coordinates already lie in the projection system that is
    // passed along with it.
    Cust_ProcessUserPropertiesAtGeographicPoint(
        userPoint, AssociatedGISPicture->GetProjectionCoordinateSystem(), displayOnly);
}

// Each call makes a new exporter and keeps no pointer to it, so it is the caller's to dispose of.
KVPICxKVF_ImageExporter *KVGISxKVF_GISPictureGlyph::CreateImageExporter() const {
    return new KVGISxKVF_ImageExporter;
}

// The base class gets the message first, and one it has handled is left alone. The north arrow's
// query is then answered with the axis rotation's sign reversed, so axes turned 15 degrees
// counterclockwise give -15. Only that query is marked as handled here.
void KVGISxKVF_GISPictureGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    KVPICxKVF_PictureGlyph::HandleUpdate(message, secondTry);
    if (message.IsHandled() || secondTry)
        return;
    if (auto *query = dynamic_cast<KVGISxKVF_NorthArrowAngleUpdateMessage *>(&message)) {
        query->NorthArrowAngle = -AssociatedGISPicture->GetAxisRotationInDegreesCounterclockwise();
        message.SetHandled();
    }
}
