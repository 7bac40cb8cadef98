#pragma once
// KVGIS_StandardGISPictureAdaptor presents a GIS picture to whatever shows or exports pictures (map
// windows, image export, printed documents): it places the picture by an area of interest given
// in any coordinate system, a map scale, a rotation and a margin, and it can impose a
// level-of-detail scale on the GIS canvas of each rendering, over whatever the picture sets.

#include "KVGIS_MapScale.h"
#include "KVGIS_Picture.h"

class KVGIS_StandardGISPictureAdaptor : public KVPIC_StandardPictureAdaptor {
public:
    // The level of detail at which every feature is drawn.
    static constexpr double ShowAllDetailScaleRatio = 1e-10;

    // Adapts a picture it does not own.
    explicit KVGIS_StandardGISPictureAdaptor(const KVGIS_Picture &picture);
    // Adapts a picture it owns and deletes.
    explicit KVGIS_StandardGISPictureAdaptor(const KVGIS_Picture *picture);

    // The bounding box, in the picture's projection, of the polygon given in the system.
    void SetGISAreaOfInterest(const KVCG_Polygon &area, const KVGIS_CoordinateSystem &coordinateSystem);
    // 1 mm on the canvas stands for the scale ratio in millimetres on the ground.
    void SetMapScale(const KVGIS_MapScale &scale);
    void SetLevelOfDetailScale(const KVGIS_MapScale &scale);
    void SetLevelOfDetailScale_ShowAllDetail();

    const KVGIS_Picture &GetAdaptedGISPicture() const { return *GISPicture; }

    void RenderPicture(KVPIC_Canvas &canvas) const override;
    // Imposes the level-of-detail scale when one was chosen.
    virtual void InitializeGISCanvas(KVGIS_Canvas &canvas) const;

private:
    const KVGIS_Picture *GISPicture;
    KVGIS_MapScale LevelOfDetailScale;
    bool LevelOfDetailScaleIsSet = false;
};
