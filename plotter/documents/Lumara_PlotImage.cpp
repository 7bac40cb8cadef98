#include "Lumara_PlotImage.h"

#include "KVFO_DocumentStream.h"
#include "KVFO_ImageDocumentRenderer.h"
#include "KVIMGIO_ImageFile.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_ToString.h"
#include "Lumara_DocumentContent.h"

#include <cmath>

namespace {
// Each page is drawn at twice the image's size and shrunk with smoothing, so lines and letters have
// soft edges. The smooth shrink interpolates between the two nearest pixels each way: by two, that
// averages every 2 x 2 block, where an odd factor would land on one pixel and smooth nothing.
constexpr int32_t OversampleFactor = 2;

// The whole plot with a margin, every detail its scale allows: what a picture of a plot shows
// without a view to take the area from.
KVGISxKVF_InitializeStandardGISPictureAdaptorOptions WholePlotOptions() {
    KVGISxKVF_InitializeStandardGISPictureAdaptorOptions options;
    options.SetAreaOfInterestMethod(
        KVPICxKVF_InitializeStandardPictureAdaptorOptions::AreaOfInterest_WholePictureWithMargin);
    options.SetLevelOfDetailToAutomatic();
    return options;
}
} // namespace

KVIMG_Image Lumara_DrawPlotImage(const LumaraPlot &plot, const KV_FileName &plotFileName,
                                 int32_t widthInPixels) {
    if (widthInPixels < Lumara_PlotImageMinWidth || widthInPixels > Lumara_PlotImageMaxWidth)
        throw KV_Exception("Picture size",
                           KV_Format("A plot's picture is {$1} to {$2} pixels wide, not {$3}.",
                                     KV_ToString(Lumara_PlotImageMinWidth),
                                     KV_ToString(Lumara_PlotImageMaxWidth), KV_ToString(widthInPixels)));
    KVFO_DocumentStream stream;
    Lumara_WritePlotLegendDocument(stream, plot, plotFileName, WholePlotOptions(), nullptr);
    const KV_Point<double> page(Lumara_PlotImagePageWidthInMillimeters,
                                Lumara_PlotImagePageHeightInMillimeters);
    const int32_t heightInPixels = static_cast<int32_t>(std::lround(widthInPixels * page.y / page.x));
    KVFO_ImageDocumentRenderer renderer(
        stream.GetDocument(), KV_Point<int32_t>(widthInPixels, heightInPixels), page, OversampleFactor);
    if (renderer.GetNumPages() < 1)
        throw KV_Exception("Error drawing plot",
                           "The plot \"" + plotFileName.GetPathName() + "\" laid out on no page.");
    KVIMG_Image image = renderer.GetPageImage(0);
    if (renderer.HasFailed())
        throw KV_Exception("Error drawing plot",
                           "The plot \"" + plotFileName.GetPathName() + "\" could not be drawn.");
    return image;
}

void Lumara_SavePlotImageAsPNG(const LumaraPlot &plot, const KV_FileName &plotFileName, int32_t widthInPixels,
                               const KV_FileName &pngFileName) {
    KVIMGIO_SaveToFile_PNG(Lumara_DrawPlotImage(plot, plotFileName, widthInPixels), pngFileName);
}
