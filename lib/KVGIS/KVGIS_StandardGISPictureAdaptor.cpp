/*
 * Turns map terms into the base adaptor's area and scale, and wraps the plain canvas in a GIS
 * canvas for each rendering.
 */
#include "KVGIS_StandardGISPictureAdaptor.h"

#include "KVGIS_Canvas.h"

namespace {
constexpr double MetersPerMillimeter = 0.001;
} // namespace

KVGIS_StandardGISPictureAdaptor::KVGIS_StandardGISPictureAdaptor(const KVGIS_Picture &picture)
    : KVPIC_StandardPictureAdaptor(picture), GISPicture(&picture) {}

// Ownership lies with the base class; GISPicture is just a typed pointer to the same picture.
KVGIS_StandardGISPictureAdaptor::KVGIS_StandardGISPictureAdaptor(const KVGIS_Picture *picture)
    : KVPIC_StandardPictureAdaptor(picture), GISPicture(picture) {}

void KVGIS_StandardGISPictureAdaptor::SetGISAreaOfInterest(const KVCG_Polygon &area,
                                                           const KVGIS_CoordinateSystem &coordinateSystem) {
    // Transforms before taking the box, since a box taken in the source system need not bound the
    // area in the projection.
    SetAreaOfInterest(KVGIS_Transform(area, coordinateSystem, GISPicture->GetProjectionCoordinateSystem())
                          .GetBoundingBox());
}

void KVGIS_StandardGISPictureAdaptor::SetMapScale(const KVGIS_MapScale &scale) {
    // A ratio of 25,000 gives 25, in metres per millimetre.
    SetScale(scale.GetScaleRatio() * MetersPerMillimeter);
}

void KVGIS_StandardGISPictureAdaptor::SetLevelOfDetailScale(const KVGIS_MapScale &scale) {
    LevelOfDetailScale = scale;
    LevelOfDetailScaleIsSet = true;
}

void KVGIS_StandardGISPictureAdaptor::SetLevelOfDetailScale_ShowAllDetail() {
    SetLevelOfDetailScale(KVGIS_MapScale(ShowAllDetailScaleRatio));
}

void KVGIS_StandardGISPictureAdaptor::RenderPicture(KVPIC_Canvas &canvas) const {
    KVGIS_Canvas gisCanvas(canvas, GISPicture->GetProjectionCoordinateSystem());
    GISPicture->InitializeGISCanvas(gisCanvas);
    // Must follow the picture's own initialization, or the picture could overwrite the imposed
    // scale.
    InitializeGISCanvas(gisCanvas);
    GISPicture->RenderGISPicture(gisCanvas);
}

void KVGIS_StandardGISPictureAdaptor::InitializeGISCanvas(KVGIS_Canvas &canvas) const {
    if (LevelOfDetailScaleIsSet)
        canvas.SetLevelOfDetailScale(LevelOfDetailScale);
}
