#pragma once
// The options dialog of shapefile layers: the shapefile, the coordinate system of its coordinates,
// the scales at which the layer shows, and how its lines and areas are drawn. The GIS library
// reaches it through its shapefile hook, which the start-up callback here fills at "Initialize
// Global". The dialog edits the layer's live options; Cancel puts back what they held when it
// opened, and after OK the chosen coordinate system starts the next new shapefile layer.

#include "KVGIS_ShapefileMapLayer.h"

#include "KV_InitializationService.h"

// Runs the dialog on the options; Cancel throws KV_CancelCurrentOperationException.
void EditShapefileMapLayerOptions(ShapefileMapLayerOptions &options);

// The "Display areas by" entries stand for the two area flags: outline only, fill only, both.
enum KVGISxKVF_AreaDisplayType : int32_t {
    KVGISxKVF_AreaDisplay_Outline = 0,
    KVGISxKVF_AreaDisplay_Fill = 1,
    KVGISxKVF_AreaDisplay_OutlineAndFill = 2,
};
// Without a fill, areas are drawn by their outline whatever the outline flag says.
KVGISxKVF_AreaDisplayType KVGISxKVF_GetAreaDisplay(bool outlinePolys, bool fillPolys);
void KVGISxKVF_SetAreaDisplay(KVGISxKVF_AreaDisplayType display, bool &outlinePolys, bool &fillPolys);
// The entries' texts, in index order.
extern const char *const KVGISxKVF_AreaDisplayTexts[3];

// Fills the shapefile hook at "Initialize Global"; registered during static initialization.
void KVGISxKVF_ShapefileMapLayerOptions_InitializationServiceCallback(
    KV_InitializationService::StageType stage);
