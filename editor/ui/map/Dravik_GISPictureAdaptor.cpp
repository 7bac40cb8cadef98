/*
 * Collects scale bars and, when the layout places the map, gives them all the scale measured from
 * the map's own transformation.
 */
#include "Dravik_GISPictureAdaptor.h"

#include "KVCG_AffineTransformation.h"
#include "KVGIS_MapScale.h"
#include "KVPIC_Canvas.h"
#include "KV_Point.h"

Dravik_GISPictureAdaptor::Dravik_GISPictureAdaptor(const KVGIS_Picture *picture)
    : KVGIS_StandardGISPictureAdaptor(picture) {}

void Dravik_GISPictureAdaptor::AddMapScalePicture(KVGIS_MapScalePicture *scalePicture) {
    // Only the pointer is kept, so the scale bar must still exist when the early layout runs.
    MapScalePictures.push_back(scalePicture);
}

void Dravik_GISPictureAdaptor::KVFO_RenderObject_Picture_EarlyLayoutInterface_PerformEarlyLayout(
    KVPIC_Canvas &canvas, const KV_Rectangle<double> &) const {
    const KVCG_AffineTransformation toCanvas = ComputeUserToCanvasTransformation(canvas);
    const KVCG_AffineTransformation toUser = toCanvas.GetInverse();
    const KVPIC_BBox box = canvas.GetCanvasBoundingBoxInCanvasCoords();
    const KV_Point<double> c(box.x + box.width / 2, box.y + box.height / 2);
    // One unit along both axes is a step of about 1.414; dividing by that length below cancels it.
    // If the step covers 14.14 metres, the scale is 10000.
    const KV_Point<double> c2(c.x + 1, c.y + 1);
    // User units (metres) per metre of canvas.
    const double scale = KV_Distance(toUser.Transform(c), toUser.Transform(c2)) * 1000 / KV_Distance(c, c2);
    for (KVGIS_MapScalePicture *scalePicture : MapScalePictures)
        scalePicture->SetScale(KVGIS_MapScale(scale));
}
