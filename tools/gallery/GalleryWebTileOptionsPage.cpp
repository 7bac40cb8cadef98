// The web-tile layer's options dialog over the main window, opened as a map layer list opens it:
// through the layer's DisplayOptionsDialogBox, whose hook start-up filled.

#include "GalleryApplication.h"
#include "GallerySteps.h"

#include "KVF_ActionQueue.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVGIS_SlippyMapMapLayer.h"
#include "KV_Exception.h"

#include <w32_user_api.h>

namespace {

// Shared by the page builder, which fills it, and the opener, which shows its dialog; opened
// before the page is built, the dialog would act on a default-constructed layer.
KVGIS_MapLayer &WebTileLayer() {
    static KVGIS_MapLayer layer;
    return layer;
}

KVF_Glyph *WebTileOptionsPage() {
    KVGIS_SlippyMapMapLayerOptions options;
    options.Name = "Topographic (example)";
    options.TileURLPrefix = "tiles.example.org/topo/";
    options.TileURLSuffix = ".png";
    options.MinZoomLevel = 3;
    options.MaxZoomLevel = 17;
    options.LuminanceDelta = -10;
    options.AttributionText = "Map data: example contributors";
    // Building the page again replaces what the shared layer held.
    WebTileLayer() = KVGIS_GetSlippyMapMapLayer(options);
    auto *background = new KVF_NullDrawableGlyph(KVF_Point(1, 1));
    background->SetColor(KVF_ColorMetric_AppWorkspace);
    return background;
}

void OpenWebTileOptions() {
    GallerySteps::OpenLater(KVF_ActionQueueCallback([] {
        // The try belongs inside the callback: one around OpenLater would not cover a callback run
        // after this function has returned. Only a cancel is swallowed here; other exceptions pass
        // on.
        try {
            WebTileLayer().DisplayOptionsDialogBox();
        } catch (const KV_CancelCurrentOperationException &) {
        }
    }));
}

} // namespace

void AddWebTileOptionsPages(std::vector<GalleryPage> &pages) {
    // The name is the one "--show" takes on the command line.
    pages.push_back(
        {"web-tile-options", &WebTileOptionsPage, &OpenWebTileOptions, &GallerySteps::CloseWithEscape});
}
