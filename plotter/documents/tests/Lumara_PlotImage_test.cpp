// The plot drawn as a picture with its layout: the case editor's plot template over a cone grid,
// laid out as it prints, onto images of a chosen width; the texts of its layout, the area its map
// frames, the smoothing of its lines and letters, and the widths refused.

#include "KVFO_DocumentStream.h"
#include "KVFO_ExportDocumentToText.h"
#include "LumaraDrawingTestSupport.h"
#include "Lumara_DocumentContent.h"
#include "Lumara_PlotHandle.h"
#include "Lumara_PlotImage.h"
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"
#include "SRBGF_Section_Features.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

using namespace lumara_test;
namespace fs = std::filesystem;

// The template the case editor copies for a grid it plots, as a plot named as the editor names it
// ("<case> - <scenario>.lmr") over the cone, with a point of interest near one corner of the grid.
class TemplatePlot : public GdiplusSession {
protected:
    void SetUp() override {
        GdiplusSession::SetUp();
        SRBGF_SectionTree tree = MakeConeTree();
        tree.AddBeforeENDFSection(new SRBGF_Section_PNTS(
            "Point of Interest", KV_Point<double>(Cone::CentreEasting + 900, Cone::CentreNorthing + 900)));
        Grid = WriteGrid(Folder, "Base - Winter.grd", tree);
        PlotFile = Folder.File("Base - Winter.lmr");
        fs::copy_file(fs::path(LUMARA_PROGRAM).parent_path() / "Dravik Model Plot.lmr",
                      Folder.Path("Base - Winter.lmr"));
        Handle = Lumara_GetPlotHandle(PlotFile, Lumara_PlotLoadOption_FileMustExist);
        Handle.AccessData_ReadWrite_Begin().AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(Grid);
        Handle.Imp_AccessData_ReadWrite_End();
    }
    const LumaraPlot &Plot() const { return Handle.AccessData_ReadOnly(); }

    TemporaryFolder Folder;
    KV_FileName Grid, PlotFile;
    LumaraPlotHandle Handle;
};

int32_t DistinctColours(const KVIMG_Image &image) {
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            const KVR_Color c = image.GetPixelColor(x, y);
            colours.insert(uint32_t(c.GetRed()) << 16 | uint32_t(c.GetGreen()) << 8 | c.GetBlue());
        }
    return int32_t(colours.size());
}

TEST_F(TemplatePlot, TheLayoutNamesThePlotAndItsMetricAndCarriesScaleAndNorthArrow) {
    KVFO_DocumentStream stream;
    KVGISxKVF_InitializeStandardGISPictureAdaptorOptions options;
    Lumara_WritePlotLegendDocument(stream, Plot(), PlotFile, options, nullptr);
    const std::string text = Str(KV_ConvertDocumentToText(stream.GetDocument()));
    EXPECT_NE(text.find("Base - Winter: DNL in dB"), std::string::npos) << text;
    EXPECT_NE(text.find("DNL contours in dB"), std::string::npos) << text;
    EXPECT_NE(text.find("Grid Base - Winter.grd"), std::string::npos) << text;
    // The map, the scale bar and the north arrow are the document's three pictures.
    const std::string markup = Str(stream);
    size_t pictures = 0;
    for (size_t at = markup.find("<kvfo_picture"); at != std::string::npos;
         at = markup.find("<kvfo_picture", at + 1))
        ++pictures;
    EXPECT_EQ(pictures, 3u) << markup;
}

TEST_F(TemplatePlot, TheMapFramesTheWholeGridAndTheCasesObjects) {
    const SRBGF_SectionTree &tree = Plot().AccessPrimaryGridSectionTree_ReadOnly();
    KVGIS_BBox grid;
    ASSERT_TRUE(SRBGF_SectionTreeUtil_FindAreaOfInterest_UseGrids(
        tree, Plot().GetSectionTreeCoordinateSystem(), grid));
    const KVCG_BBox framed = Plot().GetAreaOfInterestInSectionTreeCoordinateSystem().GetBoundingBox();
    // The cone's lowest contour lies well inside its grid: framing only the contours would leave
    // the corners out by hundreds of metres. The area is a union of polygons, exact to centimetres.
    const double tolerance = grid.width / 1000;
    EXPECT_LE(framed.x, grid.x + tolerance);
    EXPECT_LE(framed.y, grid.y + tolerance);
    EXPECT_GE(framed.x + framed.width, grid.x + grid.width - tolerance);
    EXPECT_GE(framed.y + framed.height, grid.y + grid.height - tolerance);
}

TEST_F(TemplatePlot, IsDrawnSmoothedOntoAPageOfTheWidthAsked) {
    const struct { int32_t Width, Height; } sizes[] = {{1200, 927}, {1600, 1236}};
    for (const auto &size : sizes) {
        SCOPED_TRACE(size.Width);
        const KVIMG_Image image = Lumara_DrawPlotImage(Plot(), PlotFile, size.Width);
        EXPECT_EQ(image.GetWidth(), size.Width);
        EXPECT_EQ(image.GetHeight(), size.Height);
        // Black lines and letters on white, smoothed: many greys between them.
        EXPECT_GT(DistinctColours(image), 100);
        if (size.Width == 1600)
            SaveDemoPicture(image, "template-plot.png");
    }
}

TEST_F(TemplatePlot, WidthsOutsideTheLimitsAreRefused) {
    for (const int32_t width : {-1, 0, Lumara_PlotImageMinWidth - 1, Lumara_PlotImageMaxWidth + 1}) {
        SCOPED_TRACE(width);
        EXPECT_THROW(Lumara_DrawPlotImage(Plot(), PlotFile, width), KV_Exception);
    }
}

} // namespace
