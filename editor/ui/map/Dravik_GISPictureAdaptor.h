#pragma once
// Places a map picture in a formatted document (printed maps and the maps of reports). When the
// document's layout places the map it computes the scale at which the map is actually laid out
// and hands it to every scale bar registered with it, so the printed bars match the map. The
// scale bars belong to the document; the adaptor only lists them.

#include "KVFO_Picture_EarlyLayoutInterface.h"
#include "KVGIS_MapScalePicture.h"
#include "KVGIS_StandardGISPictureAdaptor.h"

#include <vector>

class Dravik_GISPictureAdaptor : public KVGIS_StandardGISPictureAdaptor,
                                 public KVFO_Picture_EarlyLayoutInterface {
public:
    // Owns the picture and deletes it with itself.
    explicit Dravik_GISPictureAdaptor(const KVGIS_Picture *picture);
    ~Dravik_GISPictureAdaptor() override = default;

    void AddMapScalePicture(KVGIS_MapScalePicture *scalePicture);

    void KVFO_RenderObject_Picture_EarlyLayoutInterface_PerformEarlyLayout(
        KVPIC_Canvas &canvas, const KV_Rectangle<double> &rectangle) const override;

private:
    std::vector<KVGIS_MapScalePicture *> MapScalePictures;
};
