#pragma once
// KVGIS_Picture is a picture whose content is drawn in a map projection: it says in which
// projection it draws and which area it covers (in whatever coordinate system suits it), and it
// renders by building a GIS canvas over the picture canvas it is given. Its user coordinates are
// its projection coordinates. Subclasses override the GIS operations, never the picture model's
// bounding box or rendering.

#include "KVCG_Line.h"
#include "KVGIS_CoordinateSystem.h"
#include "KVPIC_Picture.h"

class KVGIS_Canvas;

class KVGIS_Picture : public KVPIC_Picture {
public:
    // The box of the area of interest's polygon once transformed into the projection.
    KVPIC_BBox GetAxisAlignedBoundingBoxInUserCoords() const override;
    // Builds a GIS canvas in the projection, initialises it and renders into it.
    void RenderPicture(KVPIC_Canvas &canvas) const override;

    // The Lambert azimuthal equal-area projection about long-lat (0, 0) unless a picture says
    // otherwise.
    virtual KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const;
    // The area the content covers and the system it is given in; by default the picture model's
    // own box in the projection.
    virtual void ComputeAreaOfInterest(KVCG_Polygon &area, KVGIS_CoordinateSystem &coordinateSystem) const;
    // By default the picture model's own rendering on the GIS canvas's picture canvas.
    virtual void RenderGISPicture(KVGIS_Canvas &canvas) const;
    // Sets up the GIS canvas before anything is drawn; nothing by default.
    virtual void InitializeGISCanvas(KVGIS_Canvas &canvas) const;
};
