// The plot's document content laid out on an image: the legend's symbols expanded around the map,
// two scale bars set to the map's true scale at layout, and the legend editor's sample compiler
// serving two documents in turn, the first gone before the second is laid out.

#include "KVFORM_Form.h"
#include "KVFO_DrawDocumentOnCanvas.h"
#include "KVGISxKVF_InitializeStandardGISPictureAdaptor.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "LumaraDrawingTestSupport.h"
#include "Lumara_DocumentContent.h"
#include "Lumara_PhysicalUnits.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace lumara_test;

// A document drawn as a picture, so that the document engine lays it out on a real canvas.
struct DocumentPicture : KVPIC_Picture {
    explicit DocumentPicture(KVFO_Document document) : Document(std::move(document)) {}
    void RenderPicture(KVPIC_Canvas &canvas) const override {
        KVFO_DrawDocumentOptions options;
        options.SuggestedPageWidth = 250;
        options.SuggestedPageHeight = 250;
        canvas.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Left);
        canvas.SetVerticalJustification(KVPIC_Canvas::VerticalJustification_Top);
        const KVPIC_BBox box = canvas.GetCanvasBoundingBoxInCanvasCoords();
        KVFO_CanvasDrawDocument(canvas, Document, KV_Point<double>(box.x + 5, box.y + box.height - 5),
                                options);
    }
    KVFO_Document Document;
};

KVIMG_Image LayOut(const KVFO_Document &document) {
    DocumentPicture picture(document);
    KVPIC_PictureUtils_DrawOnImage::OptionsType o;
    o.SetImageSizeInPixels(KV_Point<int32_t>(1200, 1200), PixelsPerInch);
    o.SetInitialBackgroundColor(KVR_White);
    o.SetClearCanvas(true);
    return KVPIC_PictureUtils_DrawOnImage::DrawOnImage(picture, o);
}

KVFO_Document Generate(const KVFORM_Form &form, KVFO_DocumentStreamContentCompiler &compiler) {
    KVFO_DocumentStream stream;
    stream << "<?xml version='1.0'?>\n<kvfo_document>\n<kvfo_section>\n<kvfo_blockstream>\n";
    form.GenerateTable(stream, compiler);
    stream << "</kvfo_blockstream>\n</kvfo_section>\n</kvfo_document>\n";
    return stream.GetDocument();
}

class DocumentContent : public GdiplusSession {
protected:
    ReportedErrors Errors;
    TemporaryFolder Folder;
    LumaraPlot Plot;
};

// A legend with the map at 1:24,000 and two scale bars: both bars are set to 24,000 when the
// document is laid out, and the file name symbol writes the plot's name.
TEST_F(DocumentContent, TwoScaleBarsTakeTheTrueScaleOfTheMap) {
    Plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(
        WriteGrid(Folder, "cone.grd", MakeConeTree()));
    auto *picture = new LumaraPicture(Plot);
    auto *adaptor = new Lumara_GISPictureAdaptor(static_cast<const KVGIS_Picture *>(picture));
    adaptor->SetMapScale(KVGIS_MapScale(24000));
    Lumara_DocumentStreamContentCompiler compiler(
        *picture, adaptor, Lumara_DocumentStreamContentCompiler::PictureOwnership_DocumentTakesOver,
        Folder.File("site & field.lmr"));
    const KVFO_Document document =
        Generate(KVFORM_Form("{Plot}{MapScale}{NorthArrow}{MapScale}{PlotFilename}"), compiler);
    ASSERT_EQ(adaptor->GetNumMapScalePictures(), 2);
    EXPECT_EQ(adaptor->GetMapScalePicture(0)->GetScale().GetScaleRatio(), 100000) << "the placeholder";
    const KVIMG_Image image = LayOut(document);
    SaveDemoPicture(image, "legend-two-scale-bars.png");
    ASSERT_EQ(adaptor->GetNumMapScalePictures(), 2);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_NEAR(adaptor->GetMapScalePicture(i)->GetScale().GetScaleRatio(), 24000, 1) << i;
    EXPECT_TRUE(Errors.Errors().empty()) << testing::PrintToString(Errors.Errors());
}

// The sample compiler keeps its map: each document refers to it and gets its own scale bars; the
// bars of a document that is gone are never touched again.
TEST_F(DocumentContent, SampleCompilerServesDocumentsInTurn) {
    auto &compiler =
        dynamic_cast<Lumara_DocumentStreamContentCompiler &>(Lumara_GetSampleDocumentStreamContentCompiler());
    const KVFORM_Form legend("{Plot}{MapScale}{MapScale}");
    {
        const KVFO_Document first = Generate(legend, compiler);
        EXPECT_EQ(compiler.GetAdaptor()->GetNumMapScalePictures(), 2);
        LayOut(first);
    }
    EXPECT_EQ(compiler.GetAdaptor()->GetNumMapScalePictures(), 0) << "the first document's bars are gone";
    const KVFO_Document second = Generate(legend, compiler);
    const KVFO_Document third = Generate(KVFORM_Form("{Plot}{MapScale}"), compiler);
    EXPECT_EQ(compiler.GetAdaptor()->GetNumMapScalePictures(), 1) << "only the document begun last";
    LayOut(second);
    LayOut(third);
}

// The legend page's preview of a plot printed at 1:24,000: the sample, shown that plot, lays its
// scale bar out at the print's scale and names the plot's own file, not "Sample Plot" at the
// placeholder's 1:100,000.
TEST_F(DocumentContent, TheSampleShowsThePlotsOwnNameAndPrintScale) {
    Plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(
        WriteGrid(Folder, "cone.grd", MakeConeTree()));
    KVGISxKVF_InitializeStandardGISPictureAdaptorOptions print;
    print.SetScaleMethodToManual(KVGIS_MapScale(24000));
    Lumara_ShowPlotInSample(Plot.AccessPlotOptionsSet_ReadOnly(), Folder.File("Night Field.lmr"), print,
                            nullptr);
    auto &compiler =
        dynamic_cast<Lumara_DocumentStreamContentCompiler &>(Lumara_GetSampleDocumentStreamContentCompiler());
    EXPECT_EQ(Str(compiler.GetPlotFileName().GetFileName()), "Night Field.lmr");
    const KVFO_Document document = Generate(KVFORM_Form("{Plot}{MapScale}"), compiler);
    LayOut(document);
    ASSERT_EQ(compiler.GetAdaptor()->GetNumMapScalePictures(), 1);
    EXPECT_NEAR(compiler.GetAdaptor()->GetMapScalePicture(0)->GetScale().GetScaleRatio(), 24000, 1);
}

} // namespace

namespace {

// A scale bar speaks the user's graphical map scale unit: its map and real-world display units.
TEST_F(DocumentContent, ScaleBarsTakeTheUsersGraphicalScaleUnits) {
    using S = KVGIS_MapScale;
    struct Case {
        const char *Unit;
        S::DisplayContext_MapUnitsType Map;
        S::DisplayContext_RealWorldUnitsType RealWorld;
    };
    const Case cases[] = {
        {Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_InchesAndFeet, S::DisplayContext_MapUnits_Inch,
         S::DisplayContext_RealWorldUnits_Feet},
        {Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_InchesAndMiles, S::DisplayContext_MapUnits_Inch,
         S::DisplayContext_RealWorldUnits_Miles},
        {Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_CentimetersAndMeters,
         S::DisplayContext_MapUnits_Centimeter, S::DisplayContext_RealWorldUnits_Meters},
        {Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_CentimetersAndKilometers,
         S::DisplayContext_MapUnits_Centimeter, S::DisplayContext_RealWorldUnits_Kilometers},
    };
    const KVPU_PhysicalUnits before = Lumara_PhysicalUnit_GraphicalMapScale.GetDefaultUnits();
    for (const Case &c : cases) {
        Lumara_PhysicalUnit_GraphicalMapScale.SetDefaultUnits(KV_String(c.Unit));
        auto *picture = new LumaraPicture(Plot);
        auto *adaptor = new Lumara_GISPictureAdaptor(static_cast<const KVGIS_Picture *>(picture));
        Lumara_DocumentStreamContentCompiler compiler(
            *picture, adaptor, Lumara_DocumentStreamContentCompiler::PictureOwnership_DocumentTakesOver,
            Folder.File("site.lmr"));
        const KVFO_Document document = Generate(KVFORM_Form("{Plot}{MapScale}"), compiler);
        ASSERT_EQ(adaptor->GetNumMapScalePictures(), 1) << c.Unit;
        const S &scale = adaptor->GetMapScalePicture(0)->GetScale();
        EXPECT_EQ(scale.GetDisplayContext_MapUnits(), c.Map) << c.Unit;
        EXPECT_EQ(scale.GetDisplayContext_RealWorldUnits(), c.RealWorld) << c.Unit;
    }
    Lumara_PhysicalUnit_GraphicalMapScale.SetDefaultUnits(before);
}

} // namespace
