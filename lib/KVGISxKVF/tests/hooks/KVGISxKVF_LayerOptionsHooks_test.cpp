// The layer options dialogs reach their layers only through the hooks their start-up callbacks
// fill. This program links the library but names no dialog, as a program that only shows a layer
// list or a map does: after start-up every layer type's Options must still open its dialog.

#include "../KVGISxKVFInputTestSupport.h"

#include "KVGIS_CADRGMapLayer.h"
#include "KVGIS_DXFMapLayer.h"
#include "KVGIS_DigitalLineGraphMapLayer.h"
#include "KVGIS_RasterMapLayer.h"
#include "KVGIS_ShapefileMapLayer.h"
#include "KVGIS_SlippyMapMapLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(KVGISxKVF_LayerOptionsHooks, StartUpFillsEveryLayerTypesHookWithoutTheDialogsBeingNamed) {
    RUN_IN_A_FRESH_PROCESS();
    static std::vector<std::string> empty;
    static bool checked = false;
    RunProgramHere([] { return new PlacingRecorder; }, {[] {
                       const struct {
                           const char *Layer;
                           bool Filled;
                       } hooks[] = {
                           {"raster", RasterMapLayerEditOptionsCallback != nullptr},
                           {"shapefile", ShapefileMapLayerEditOptionsCallback != nullptr},
                           {"DLG", DigitalLineGraphMapLayerEditOptionsCallback != nullptr},
                           {"DXF", DXFMapLayerEditOptionsCallback != nullptr},
                           {"web tile", SlippyMapMapLayerEditOptionsCallback != nullptr},
                           {"CADRG", CADRGMapLayerEditOptionsCallback != nullptr},
                       };
                       for (const auto &hook : hooks)
                           if (!hook.Filled)
                               empty.push_back(hook.Layer);
                       checked = true;
                       KeepGoing();
                   }});
    EXPECT_TRUE(checked);
    EXPECT_EQ(empty, std::vector<std::string>{});
}
