#pragma once
// A plot as a GIS picture, for the screen, the printer, exported images and GIS exports; the GIS
// picture glyph that shows it in a plot view; and picking: the properties of the plot object
// nearest to a clicked point, searched within 6 millimetres on the canvas at any zoom.

#include "KVGIS_Picture.h"
#include "KVGISxKVF_GISPictureGlyph.h"
#include "Lumara_ClosestObjectManager.h"

class LumaraPlot;

class LumaraPicture : public KVGIS_Picture {
public:
    // The plot must outlive the picture, which reads it at every call.
    explicit LumaraPicture(const LumaraPlot &plot) : Plot(plot) {}
    ~LumaraPicture() override = default;

    double GetAxisRotationInDegreesCounterclockwise() const override;
    KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const override;
    void ComputeAreaOfInterest(KVCG_Polygon &area, KVGIS_CoordinateSystem &coordinateSystem) const override;
    void RenderGISPicture(KVGIS_Canvas &canvas) const override;

    const LumaraPlot &GetPlot() const { return Plot; }

private:
    const LumaraPlot &Plot;
};

class LumaraGISPictureGlyph : public KVGISxKVF_GISPictureGlyph {
public:
    // The picture is not owned.
    explicit LumaraGISPictureGlyph(LumaraPicture *picture);
    ~LumaraGISPictureGlyph() override = default;

    void Cust_ProcessUserPropertiesAtGeographicPoint(KV_Point<double> point,
                                                     const KVGIS_CoordinateSystem &system,
                                                     bool readOnly) override;
    bool ConstrainToSlippyMapZoomLevels() const override;
    // The pick radius at a point of the plot's projection, in projection units at the view's
    // current zoom.
    KVGIS_Dist GetPickRadiusInProjectionUnits(const KVGIS_Point &point) const;
    // The plot's picture shown, which the measure tool reads.
    LumaraPicture *GetPicture() const { return Picture; }

private:
    LumaraPicture *Picture;
};

// The pick radius on the canvas.
constexpr double Lumara_PickRadiusInMillimeters = 6.0;

// Searches grid points and point annotations, and only when neither found anything contours, line
// and area annotations; answers the nearest object's report, or empty when nothing lies within
// the radius.
KV_String Lumara_Plot_FindPropertiesAtPoint(const KVGIS_Point &point, KVGIS_Dist searchDistance,
                                            KVGIS_Dist searchDistanceInMillimeters, const LumaraPlot &plot);
// The same, shown in the "Properties of selected object" report dialog.
void Lumara_Plot_ProcessUserPropertiesAtPoint(const KVGIS_Point &point, KVGIS_Dist searchDistance,
                                              KVGIS_Dist searchDistanceInMillimeters, const LumaraPlot &plot,
                                              bool readOnly);
