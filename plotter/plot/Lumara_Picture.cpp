/*
 * Presents a plot as a GIS picture and answers requests for the properties of a point on it.
 * LumaraPicture passes questions about rotation, projection, extent and drawing on to the plot.
 * The glyph converts a point to the plot's projection and works out a search radius there; the
 * search then picks the closest object, whose report goes to a dialog. Searching and showing are
 * separate functions, so the report text can be had without a dialog.
 */
#include "Lumara_Picture.h"

#include "KVF_SimpleTextReportDialogBox.h"
#include "KVGIS_Canvas.h"
#include "KVGIS_MapLayerList.h"
#include "KV_Assert.h"
#include "Lumara_Plot.h"

double LumaraPicture::GetAxisRotationInDegreesCounterclockwise() const {
    // The plot's angle turns the drawing the other way.
    return -Plot.GetRotationAngle();
}

KVGIS_CoordinateSystem LumaraPicture::GetProjectionCoordinateSystem() const {
    return Plot.GetProjectionCoordinateSystem();
}

// The two results belong together: the polygon's coordinates have meaning only in the system
// returned with it.
void LumaraPicture::ComputeAreaOfInterest(KVCG_Polygon &area,
                                          KVGIS_CoordinateSystem &coordinateSystem) const {
    area = Plot.GetAreaOfInterestInSectionTreeCoordinateSystem();
    coordinateSystem = Plot.GetSectionTreeCoordinateSystem();
}

void LumaraPicture::RenderGISPicture(KVGIS_Canvas &canvas) const {
    Plot.Draw(canvas);
}

LumaraGISPictureGlyph::LumaraGISPictureGlyph(LumaraPicture *picture)
    : KVGISxKVF_GISPictureGlyph(picture), Picture(picture) {
    SetShowFocusWithBorder(false);
}

void LumaraGISPictureGlyph::Cust_ProcessUserPropertiesAtGeographicPoint(KV_Point<double> point,
                                                                        const KVGIS_CoordinateSystem &system,
                                                                        bool readOnly) {
    const LumaraPlot &plot = Picture->GetPlot();
    const KVGIS_CoordinateSystem projection = plot.GetProjectionCoordinateSystem();
    // The point is converted first, because both the pick radius and the search take it in
    // projection coordinates.
    const KVGIS_Point p = KVGIS_Transform(point, system, projection);
    Lumara_Plot_ProcessUserPropertiesAtPoint(p, GetPickRadiusInProjectionUnits(p),
                                             Lumara_PickRadiusInMillimeters, plot, readOnly);
}

KVGIS_Dist LumaraGISPictureGlyph::GetPickRadiusInProjectionUnits(const KVGIS_Point &point) const {
    // The radius is measured on the canvas, so it stays the same on screen at every zoom.
    const KVGIS_CoordinateSystem projection = Picture->GetPlot().GetProjectionCoordinateSystem();
    // The point is taken to the canvas, moved sideways by the radius and brought back; the
    // distance between the two is the radius in projection units. If 1 mm covered 100 units there,
    // a radius of 2 mm would give 200.
    KVPIC_Point onCanvas = GeographicToCanvas(point, projection);
    onCanvas.x += Lumara_PickRadiusInMillimeters;
    return KV_Distance(point, CanvasToGeographic(onCanvas, projection));
}

bool LumaraGISPictureGlyph::ConstrainToSlippyMapZoomLevels() const {
    // The layers matter only while background maps are shown; hidden ones put no limit on the
    // zoom.
    const LumaraPlotOptionsSet &options = Picture->GetPlot().AccessPlotOptionsSet_ReadOnly();
    return options.GetBackgroundMaps_Show() &&
           KVGIS_MapLayerList_ShouldDisplayOnlyAtSlippyMapZoomLevels(options.GetBackgroundMaps_Layers());
}

KV_String Lumara_Plot_FindPropertiesAtPoint(const KVGIS_Point &point, KVGIS_Dist searchDistance,
                                            KVGIS_Dist searchDistanceInMillimeters, const LumaraPlot &plot) {
    Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager manager(point, searchDistance,
                                                                              searchDistanceInMillimeters);
    // A grid point or point feature within the radius wins over any line, area or contour.
    Lumara_Plot_SearchForNearestGridPoint(plot, manager);
    Lumara_Plot_SearchForNearestPointAnnotation(plot, manager);
    // The remaining kinds are searched only when no point was found. They share one manager, so
    // contours, lines and areas compete for the same place as closest object.
    if (!manager.GetClosestObject()) {
        Lumara_Plot_SearchForNearestContour(plot, manager);
        Lumara_Plot_SearchForNearestLineAnnotation(plot, manager);
        Lumara_Plot_SearchForNearestAreaAnnotation(plot, manager);
    }
    // An empty string means that nothing was found within reach; the caller below relies on this
    // to open no dialog.
    return manager.GetClosestObject() ? manager.GetClosestObject()->GenerateReport() : KV_String();
}

void Lumara_Plot_ProcessUserPropertiesAtPoint(const KVGIS_Point &point, KVGIS_Dist searchDistance,
                                              KVGIS_Dist searchDistanceInMillimeters, const LumaraPlot &plot,
                                              bool readOnly) {
    // Only read-only display is provided for, and the assertion states that as a precondition.
    KV_AssertText(readOnly, "ReadOnly", "Lumara_Picture");
    const KV_String report =
        Lumara_Plot_FindPropertiesAtPoint(point, searchDistance, searchDistanceInMillimeters, plot);
    if (report.IsEmpty())
        return;
    KVF_SimpleTextReportDialogBox dialog(report, "Properties of selected object",
                                         KVF_SimpleTextReportDialogBox::Options_FixedWidthFont);
    dialog.AddHelpTopic("Lumara_MouseToolDisplayProperties_id", 0);
    dialog.Run();
}
