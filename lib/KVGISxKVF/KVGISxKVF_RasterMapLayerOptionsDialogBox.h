#pragma once
// The options dialog of georeferenced bitmap layers: the image file on one page, and on the other
// the coordinate system of the georeferencing and how the image is placed (two corners, a corner
// and the size of the image or of one pixel, or a world file beside the image). The GIS library
// reaches it through its raster hook, which the start-up callback here fills at "Initialize
// Global". The dialog edits the layer's live options; Cancel puts back what they held when it
// opened, and after OK the chosen coordinate system starts the next new raster layer.

#include "KVGIS_RasterMapLayer.h"

#include "KV_InitializationService.h"
#include "KV_String.h"

// Runs the dialog on the options; Cancel throws KV_CancelCurrentOperationException.
void EditRasterMapLayerOptions(RasterMapLayerOptions &options);

// The text the world-file method shows: the extensions of the world files, broken into lines of
// under 66 characters, and an example.
KV_String KVGISxKVF_RasterMapLayerOptions_GetWorldFileText();

// Fills the raster hook at "Initialize Global"; registered during static initialization.
void KVGISxKVF_RasterMapLayerOptions_InitializationServiceCallback(KV_InitializationService::StageType stage);
