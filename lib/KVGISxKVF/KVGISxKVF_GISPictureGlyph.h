#pragma once
// KVGISxKVF_GISPictureGlyph is the map control: a picture control whose picture is drawn in a map
// projection, so its user coordinates are projection coordinates. It converts between client
// pixels, canvas millimetres and points of any coordinate system, reports the map scale and the
// web-tile zoom level of the view (level z shows the world 256 x 2^z pseudo-pixels wide), sets the
// view to a level, can snap every zoom to the allowed levels, and reports and restores its
// viewport: the level and the centre in WGS 84 longitude and latitude.

#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_MapScale.h"
#include "KVGIS_Picture.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "KV_Point.h"

#include <optional>

class KV_Hasher;
class KV_RegistryFolder;

// A storable view of a map: web-tile zoom level and centre (x longitude, y latitude, degrees).
struct KVGISxKVF_MapViewport {
    double ZoomLevel = 7.0;
    KV_Point<double> CanvasCenter{-96.266491, 34.344888};

    bool operator==(const KVGISxKVF_MapViewport &o) const {
        return ZoomLevel == o.ZoomLevel && CanvasCenter == o.CanvasCenter;
    }
    // Both numbers finite: a viewport that can be shown.
    bool IsUsable() const;
};

KV_Hasher &operator<<(KV_Hasher &hasher, const KVGISxKVF_MapViewport &viewport);

// A viewport is the sub-folder name of the folder, holding "ZoomLevel" and "CanvasCenter_LongLat".
void KVGISxKVF_SetMapViewport(KV_RegistryFolder *folder, const KV_String &name,
                              const KVGISxKVF_MapViewport &viewport);
// The default when the sub-folder, either key or a finite value is missing.
KVGISxKVF_MapViewport KVGISxKVF_GetMapViewport(const KV_RegistryFolder *folder, const KV_String &name,
                                               const KVGISxKVF_MapViewport &defaultViewport);

class KVGISxKVF_GISPictureGlyph : public KVPICxKVF_PictureGlyph {
public:
    enum ConstrainToSlippyMapZoomLevelMethodType : int32_t {
        ConstrainToSlippyMapZoomLevelMethod_ZoomOutToClosestAllowedLevel = 0,
        ConstrainToSlippyMapZoomLevelMethod_ZoomToClosestAllowedLevel = 1,
    };

    // The length of the equator in Web Mercator metres, 2 pi x 6378137.
    static constexpr double WebMercatorEquatorLength = 40075016.68557848;
    static constexpr double TileSizeInPseudoPixels = 256;
    static constexpr double LowestAllowedZoomLevel = 2;
    // The highest allowed level; higher in development mode.
    static double HighestAllowedZoomLevel();

    explicit KVGISxKVF_GISPictureGlyph(KVGIS_Picture *picture);
    ~KVGISxKVF_GISPictureGlyph() override;

    KVGIS_Picture *GetAssociatedGISPicture() { return AssociatedGISPicture; }
    const KVGIS_Picture *GetAssociatedGISPicture() const { return AssociatedGISPicture; }

    KV_Point<double> ClientToGeographic(KVF_Point client, const KVGIS_CoordinateSystem &cs) const;
    KVF_Point GeographicToClient(const KV_Point<double> &point, const KVGIS_CoordinateSystem &cs) const;
    KV_Point<double> CanvasToGeographic(const KVPIC_Point &canvas, const KVGIS_CoordinateSystem &cs) const;
    KVPIC_Point GeographicToCanvas(const KV_Point<double> &point, const KVGIS_CoordinateSystem &cs) const;

    // User units (metres in a projected system) per metre on the screen.
    KVGIS_MapScale GetCurrentScale() const;
    // The ground width of one pseudo-pixel at the control's centre, in Web Mercator metres.
    double GetPseudoPixelWidthInWebMercatorMeters() const;
    double GetZoomLevel() const;
    void SetZoomLevel(double level);
    void SetZoomLevel(double level, const KVPIC_Point &point, CoordSystemType type);
    // The zoom alone: neither asks CanZoom nor reports the change. A view without a usable
    // pseudo-pixel width, or a level that is not finite, changes nothing.
    void SetZoomLevelImp(double level, const KVPIC_Point &point, CoordSystemType type);
    void ZoomOutToClosestSlippyMapAllowedZoomLevel(const KVPIC_Point &point, CoordSystemType type);
    void ZoomToClosestSlippyMapAllowedZoomLevel(const KVPIC_Point &point, CoordSystemType type);

    // Moves the view so that the point is shown at the centre, unless it already lies inside the
    // canvas less the margin fraction of its smaller side.
    void PanToDisplayIfNecessary(const KV_Point<double> &point, const KVGIS_CoordinateSystem &cs,
                                 double marginFraction);

    // A view without a usable zoom level gives the last viewport taken from a good view, or the
    // default.
    KVGISxKVF_MapViewport GetMapViewport() const;
    // A viewport that is not usable changes nothing.
    void SetMapViewport(const KVGISxKVF_MapViewport &viewport);

    // A map image exporter, owned by the caller.
    KVPICxKVF_ImageExporter *CreateImageExporter() const override;
    // Answers the north arrow's query with the picture's rotation, clockwise.
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    bool CanZoom(double factor) const override;
    void RespondToZoomChange(KV_Point<double> point, CoordSystemType type) override;
    void Cust_ProcessUserPropertiesAtPoint(KV_Point<double> userPoint, bool displayOnly) override;

    virtual void Cust_ProcessUserPropertiesAtGeographicPoint(KV_Point<double>, const KVGIS_CoordinateSystem &,
                                                             bool) {}
    virtual bool ConstrainToSlippyMapZoomLevels() const { return false; }
    virtual ConstrainToSlippyMapZoomLevelMethodType GetConstrainToSlippyMapZoomLevelMethod() const {
        return ConstrainToSlippyMapZoomLevelMethod_ZoomOutToClosestAllowedLevel;
    }
    // Allowed levels per unit of zoom level.
    virtual int32_t GetConstrainToSlippyMapZoomLevelResolution() const { return 1; }

private:
    KVPIC_Point CurrentViewCentreInUserCoords() const;
    // Snaps to the level, clamped to the allowed range; the point stays where it is on the screen.
    void SnapToZoomLevel(double level, const KVPIC_Point &point, CoordSystemType type);

    KVGIS_Picture *AssociatedGISPicture;
    mutable std::optional<KVGISxKVF_MapViewport> LastGoodViewport;
};
