/*
 * Bridges the picture model and the GIS drawing operations. The two picture overrides obtain the
 * projection, then call the virtual GIS operations, whose defaults lead back to the picture
 * model's own box and rendering.
 */
#include "KVGIS_Picture.h"

#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"

KVPIC_BBox KVGIS_Picture::GetAxisAlignedBoundingBoxInUserCoords() const {
    KVCG_Polygon area;
    // An override of ComputeAreaOfInterest that fills only the polygon has it read as long-lat.
    KVGIS_CoordinateSystem coordinateSystem = KVGIS_CreateCoordinateSystem_LongLat();
    ComputeAreaOfInterest(area, coordinateSystem);
    return KVGIS_Transform(area, coordinateSystem, GetProjectionCoordinateSystem()).GetBoundingBox();
}

void KVGIS_Picture::RenderPicture(KVPIC_Canvas &canvas) const {
    KVGIS_Canvas gisCanvas(canvas, GetProjectionCoordinateSystem());
    InitializeGISCanvas(gisCanvas);
    RenderGISPicture(gisCanvas);
}

KVGIS_CoordinateSystem KVGIS_Picture::GetProjectionCoordinateSystem() const {
    return KVGIS_GetDefaultProjectionCoordinateSystem(KVGIS_Point(0, 0),
                                                      KVGIS_CreateCoordinateSystem_LongLat());
}

void KVGIS_Picture::ComputeAreaOfInterest(KVCG_Polygon &area,
                                          KVGIS_CoordinateSystem &coordinateSystem) const {
    // The qualified call is needed: a virtual call would reach the override above, which calls
    // this method again without end.
    area = KVCG_Polygon(KVPIC_Picture::GetAxisAlignedBoundingBoxInUserCoords());
    coordinateSystem = GetProjectionCoordinateSystem();
}

void KVGIS_Picture::RenderGISPicture(KVGIS_Canvas &canvas) const {
    // Qualified for the same reason, since RenderPicture of this class calls RenderGISPicture.
    KVPIC_Picture::RenderPicture(canvas.GetPictureCanvas());
}

void KVGIS_Picture::InitializeGISCanvas(KVGIS_Canvas &) const {}
