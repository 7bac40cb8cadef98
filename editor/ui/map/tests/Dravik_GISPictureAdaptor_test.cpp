/*
 * Runs an early layout pass on a recording canvas and checks that both scale bars registered with
 * the adaptor take on the map's scale, at two ratios in turn.
 */
#include "Dravik_GISPictureAdaptor.h"
#include "MapTestSupport.h"

#include "KVGIS_MapScalePicture.h"

#include <gtest/gtest.h>

namespace {

TEST(MapPictureAdaptor, LayoutGivesEveryScaleBarTheScaleTheMapIsLaidOutAt) {
    Dravik_Case fresh;
    Dravik_GetCurrentCase()->Copy(fresh);
    for (double scale : {25000.0, 100000.0}) {
        SCOPED_TRACE(scale);
        // The adaptor owns the picture it is made with.
        auto *picture = new Dravik_Picture;
        auto *adaptor = new Dravik_GISPictureAdaptor(picture);
        // The bars start at ratios 1 and 2, unlike each other and unlike both tested scales, so a
        // bar that the layout passes over fails its check below.
        KVGIS_MapScalePicture first{KVGIS_MapScale(1)}, second{KVGIS_MapScale(2)};
        adaptor->AddMapScalePicture(&first);
        adaptor->AddMapScalePicture(&second);
        KVCG_Polygon area;
        KVGIS_CoordinateSystem system = Dravik_GetStoreageCoordinateSystem();
        picture->ComputeAreaOfInterest(area, system);
        adaptor->SetGISAreaOfInterest(area, system);
        adaptor->SetMapScale(KVGIS_MapScale(scale));
        MapRecordingCanvas page(KVPIC_Size(180, 120));
        adaptor->KVFO_RenderObject_Picture_EarlyLayoutInterface_PerformEarlyLayout(
            page, KV_Rectangle<double>(0, 0, 180, 120));
        EXPECT_NEAR(first.GetScale().GetScaleRatio(), scale, scale * 1e-9);
        EXPECT_NEAR(second.GetScale().GetScaleRatio(), scale, scale * 1e-9);
        // The two bars are locals of the loop body, declared after the adaptor was made, and are
        // still alive here.
        delete adaptor;
    }
}

} // namespace
