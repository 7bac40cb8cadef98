// The map layer and grid windows: a layer list holding a shown and a hidden layer, the shapefile
// layer options dialog on its "Drawing" page, and the grid menu's "Combine Grids" dialog, both over
// the main window.

#include "GalleryApplication.h"
#include "GalleryLayout.h"
#include "GallerySteps.h"

#include "KVF_ActionQueue.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVGIS_RasterMapLayer.h"
#include "KVGIS_ShapefileMapLayer.h"
#include "KVGISxKVF_MapLayerListInputGlyph.h"
#include "KV_DateAndTime.h"
#include "KV_Exception.h"
#include "KV_Sleep.h"
#include "SRBGFxKVF_SectionTreeTransformation.h"

#include <w32_kernel.h>
#include <w32_user_api.h>

namespace {

using namespace KVF_FormLayout;
using GalleryLayout::PlainBackground;

KVGIS_MapLayer Shapefile(const char *file) {
    KVGIS_MapLayer layer = KVGIS_ShapefileMapLayerTypeInstance.CreateNew();
    auto *ref = static_cast<KVGIS_ShapefileMapLayerRef *>(layer.GetMutableRef());
    ShapefileMapLayerOptions options = ref->GetOptions();
    options.ShapefileFilename = KV_FileName(file);
    options.FillPolys = true;
    options.FillOpacity = 60;
    options.LineWidthInMillimeters = 0.35;
    ref->SetOptions(options);
    return layer;
}

KVF_Glyph *LayerListPage() {
    auto *list = new KVGISxKVF_MapLayerListInputGlyph;
    KVGIS_MapLayerList layers;
    layers.AddToTail({true, Shapefile("Runways.shp")});
    layers.AddToTail({false, KVGIS_RasterMapLayerTypeInstance.CreateNew()});
    list->SetValue(layers);
    return new KVF_MarginGlyph(list, KVF_GetSizeMetric(KVF_SizeMetric_Space16).x,
                               KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
}

KVGIS_MapLayer &ShownLayer() {
    static KVGIS_MapLayer layer;
    return layer;
}

// Lets time pass: on the headless display's virtual clock at once, on a real display by sleeping.
void Pause(DWORD milliseconds) {
    SetLastError(0);
    if (W32SI_AdvanceVirtualClock(milliseconds) == 0 && GetLastError() == ERROR_NOT_SUPPORTED)
        KV_Sleep(KV_ElapsedTime(milliseconds));
}

// Handles what is queued, so that the page is shown before the gallery says it is ready.
void HandleQueuedMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Inside the dialog's loop: three rows down the page list to "Drawing", then the list's delayed
// change notification, which shows the page.
void GoToDrawingPage() {
    for (int i = 0; i < 3; ++i)
        W32SI_TypeKey(VK_DOWN);
    HandleQueuedMessages();
    Pause(2000);
    HandleQueuedMessages();
}

void OpenShapefileOptions() {
    ShownLayer() = Shapefile("Runways.shp");
    KVF_ActionQueue::QueueOnetimeAction(
        KVF_ActionQueueCallback([] { ShownLayer().DisplayOptionsDialogBox(); }));
    GallerySteps::OpenLater(KVF_ActionQueueCallback(&GoToDrawingPage));
}

// Asks for the parameters of a combination as the grid menu does, starting from the stored answers.
void OpenCombineGrids() {
    GallerySteps::OpenLater(KVF_ActionQueueCallback([] {
        static SRBGFxKVF_SectionTreeTransformation_CombineGrids combine{
            KV_FileName(), SRBGF_SectionTreeTransformation_CombineGrids::DataPointCombinationMethodType()};
        try {
            combine.QueryUserForTransformationParameters();
        } catch (const KV_CancelCurrentOperationException &) {
        }
    }));
}

} // namespace

void AddLayersPages(std::vector<GalleryPage> &pages) {
    pages.push_back({"layer-list", &LayerListPage});
    pages.push_back(
        {"shapefile-options", &PlainBackground, &OpenShapefileOptions, &GallerySteps::CloseWithEscape});
    pages.push_back({"combine-grids", &PlainBackground, &OpenCombineGrids, &GallerySteps::CloseWithEscape});
}
