// The map page: a map control showing a small map drawn in UTM zone 15 (a grid of kilometre
// squares, a river and three sites), turned 20 degrees, with a north arrow beside it that follows
// the map.

#include "GalleryApplication.h"

#include "KVCG_Line.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_NorthArrowPicture.h"
#include "KVGIS_Picture.h"
#include "KVGISxKVF_GISPictureGlyph.h"
#include "KVGISxKVF_NorthArrowGlyph.h"
#include "KVPIC_Canvas.h"

namespace {

// UTM metres: the map covers eastings 500000 to 506000 and northings 4000000 to 4006000.
constexpr double Left = 500000, Bottom = 4000000, Size = 6000;

// The area of interest and the drawing both use coordinates of the projection system, so changing
// the zone or false easting moves the whole map on the ground.
class GalleryMap : public KVGIS_Picture {
public:
    KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const override {
        return KVGIS_CreateCoordinateSystem_UTM(
            KVGIS_CoordinateSystemOptions_UTM(15, 500000, 0),
            KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
    }
    void ComputeAreaOfInterest(KVCG_Polygon &area, KVGIS_CoordinateSystem &cs) const override {
        area = KVCG_Polygon(KVGIS_BBox(Left, Bottom, Size, Size));
        cs = GetProjectionCoordinateSystem();
    }
    double GetAxisRotationInDegreesCounterclockwise() const override { return 20; }
    void RenderGISPicture(KVGIS_Canvas &gis) const override {
        KVPIC_Canvas &canvas = gis.GetPictureCanvas();
        canvas.SetBrush(KVR_Color(235, 245, 225), 100.0);
        canvas.Fill(KVCG_Polygon(KVCG_BBox(Left, Bottom, Size, Size)));
        canvas.SetDrawingColor(KVR_Color(160, 160, 160));
        canvas.SetLineWidthInMillimeters(0.15);
        // The end is included, so d takes seven values from 0 to 6000 and the outer edges are
        // drawn too. Steps of 1000 are exact in a double, so the last one is not lost to rounding.
        for (double d = 0; d <= Size; d += 1000) {
            canvas.Draw(KVCG_Line(KVCG_Point(Left + d, Bottom), KVCG_Point(Left + d, Bottom + Size)));
            canvas.Draw(KVCG_Line(KVCG_Point(Left, Bottom + d), KVCG_Point(Left + Size, Bottom + d)));
        }
        KVCG_Line river(8);
        river.BeginSegment();
        // Seven points a kilometre apart zigzag about 2500 above the bottom: even k gives 2200,
        // odd k gives 3100.
        for (int k = 0; k <= 6; ++k)
            river.AddPoint(KVCG_Point(Left + k * 1000, Bottom + 2500 + (k % 2 ? 600 : -300)));
        river.EndSegment();
        canvas.SetDrawingColor(KVR_Color(40, 90, 200));
        canvas.SetLineWidthInMillimeters(0.8);
        canvas.Draw(river);
        // Set anew because the brush still holds the background colour. The sites are filled last
        // and so lie over grid and river, each a 240 metre square centred on its point: the first
        // spans 1380 to 1620 from the left edge.
        canvas.SetBrush(KVR_Color(200, 40, 40), 100.0);
        for (const KVCG_Point &site :
             {KVCG_Point(Left + 1500, Bottom + 4500), KVCG_Point(Left + 3900, Bottom + 1200),
              KVCG_Point(Left + 4800, Bottom + 4000)})
            canvas.Fill(KVCG_Polygon(KVCG_BBox(site.x - 120, site.y - 120, 240, 240)));
    }
};

} // namespace

KVF_Glyph *GalleryMapPage() {
    // The glyph is given the map's address, so the map is static to outlive the page. It has no
    // data of its own, so pages built later can share it.
    static GalleryMap map;
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top);
    auto *control = new KVGISxKVF_GISPictureGlyph(&map);
    auto *arrow = new KVGISxKVF_NorthArrowGlyph(0, KVGIS_NorthArrowPicture::UnknownMagneticDeclination);
    // The arrow is built with angle 0 and no link to the map; this mode is what makes it follow
    // the map's 20 degree turn.
    arrow->ActivateAutoupdateMode();
    row->AddChild(control);
    row->AddChild(new KVF_MarginGlyph(arrow, KVF_GetSizeMetric(KVF_SizeMetric_Space16).x, 0));
    control->PutOnFocusPath();
    return new KVF_MarginGlyph(row, KVF_GetSizeMetric(KVF_SizeMetric_Space16).x, 0);
}
