// The CADRG layer: its options and their registry and stream forms, the projection it asks for,
// the view size above which nothing is read, the first draw stage as the only one that draws, and
// datasets shared by layers of equal options and replaced when the options change.

#include "../../KVPIC/tests/KVPICDeviceTestSupport.h"
#include "KVGISCADRGTestSupport.h"
#include "KVGISMapLayerTestSupport.h"
#include "KVGIS_CADRGMapLayer.h"
#include "KVGIS_Picture.h"
#include "KVGIS_StandardGISPictureAdaptor.h"

#include "KVIMGIO_ImageFile.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"

#include "KV_RegistryBinaryStream.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace KVGISCADRGTest;

// Layers come from Layer, are examined through Ref and drawn by DrawOnView, which boils a draw
// call down to the number of images recorded on the picture canvas.
class CADRGMapLayerTest : public CADRGTest {
protected:
    void SetUp() override {
        CADRGTest::SetUp();
        KVGISLayerTest::RegisterLayerTypes();
        // The callback is a global, so one set by an earlier test in the same process would still
        // be in force here; the dialog test relies on starting without one.
        CADRGMapLayerEditOptionsCallback = nullptr;
    }

    // The default amounts, 30 and -70, are those of a new layer, so a plain Layer() differs from
    // KVGIS_GetCADRGMapLayer() in its table of contents alone. Tests that need to recognise a
    // layer's own values pass other amounts.
    KVGIS_MapLayer Layer(double brightness = 30, double contrast = -70) const {
        KVGIS_MapLayer layer = KVGIS_GetCADRGMapLayer();
        CADRGMapLayerOptions o;
        o.TableOfContentsFile = TableOfContents();
        o.BrightnessAmount = brightness;
        o.ContrastAmount = contrast;
        Ref(layer).SetOptions(o);
        return layer;
    }
    // The layer must hold a CADRG reference: the result of the cast is dereferenced without a test
    // for null.
    static KVGIS_CADRGMapLayerRef &Ref(KVGIS_MapLayer &layer) {
        return *dynamic_cast<KVGIS_CADRGMapLayerRef *>(layer.GetMutableRef());
    }
    static const KVGIS_CADRGMapLayerRef &Ref(const KVGIS_MapLayer &layer) {
        return *dynamic_cast<const KVGIS_CADRGMapLayerRef *>(layer.GetRef());
    }

    // Draws the layer's stage on a view of the given size about the map's centre, in the
    // projection's metres; returns the number of images drawn.
    static int32_t DrawOnView(const KVGIS_MapLayer &layer, double width, double height,
                              KVPIC_DrawStageType stage = KVPIC_DrawStage_Areas) {
        // The centre is the middle of the box from 10.0 to 10.5 E and 50.0 to 50.4 N. It is
        // transformed first because width and height are metres of the projection: a width of
        // 50000 reaches 25000 to either side of c.x.
        const KVGIS_Point c = KVGIS_Transform(KVGIS_Point(10.25, 50.2),
                                              KVGIS_GetWGS84LongLatCoordinateSystem(), MapProjection());
        auto picture = ViewCanvas(KVGIS_BBox(c.x - width / 2, c.y - height / 2, width, height));
        KVGIS_Canvas canvas(*picture, MapProjection());
        layer.GetRef()->Draw(canvas, stage);
        int32_t images = 0;
        // Other kinds of recorded picture are passed over, so the count is not raised by anything
        // but images.
        for (const auto &p : picture->Pictures)
            images += std::string(p.Kind) == "image";
        return images;
    }
};

TEST_F(CADRGMapLayerTest, ANewLayerHasTheDefaultOptionsAndItsKindsNames) {
    KVGIS_MapLayer layer = KVGIS_GetCADRGMapLayer();
    const CADRGMapLayerOptions &o = Ref(layer).GetOptions();
    EXPECT_EQ(Str(o.TableOfContentsFile.GetPathName()), "A.TOC");
    EXPECT_EQ(o.BrightnessAmount, 30);
    EXPECT_EQ(o.ContrastAmount, -70);
    EXPECT_EQ(o.CorrectionOffsetInLongLat, KV_Point<double>(0, 0));
    EXPECT_EQ(layer.GetTypeCode(), 6);
    EXPECT_EQ(Str(layer.GetTypeName()), "Compressed ARC Digitized Raster Graphics (CADRG)");
    // The lookup by code must give the registered instance itself, hence the comparison of
    // addresses.
    EXPECT_EQ(KVGIS_MapLayerType::FindRegisteredType(6), &KVGIS_CADRGMapLayerTypeInstance);
    EXPECT_EQ(Str(Layer().GetName()), "CADRG layer '" + Str(TableOfContents().GetPath()) + "'");
}

TEST_F(CADRGMapLayerTest, OptionsGoIntoRegistryFoldersAndStreamsAndComeBack) {
    CADRGMapLayerOptions o;
    o.TableOfContentsFile = TableOfContents();
    o.BrightnessAmount = -12.5;
    o.ContrastAmount = 44;
    o.CorrectionOffsetInLongLat = KV_Point<double>(0.01, -0.02);

    KV_RegistryFolder folder;
    // The options go into a sub-folder under one key each, so the four keys below are part of the
    // stored form: renaming one would lose that option from data already saved.
    SetCADRGMapLayerOptions(&folder, "Sub", o);
    EXPECT_TRUE(folder.IsFolder("Sub"));
    for (const char *key :
         {"TableOfContentsFile", "BrightnessAmount", "ContrastAmount", "CorrectionOffsetInLongLat"})
        EXPECT_TRUE(folder.GetFolderIfExists("Sub")->DoesExist(key)) << key;
    EXPECT_EQ(GetCADRGMapLayerOptions(&folder, "Sub", CADRGMapLayerOptions()), o);
    // A missing sub-folder gives the defaults whole.
    CADRGMapLayerOptions d;
    // A value other than the built-in 30 shows that the caller's defaults come back and not those
    // of a fresh options object.
    d.BrightnessAmount = 1;
    EXPECT_EQ(GetCADRGMapLayerOptions(&folder, "Missing", d), d);

    KVGIS_MapLayer layer = KVGIS_GetCADRGMapLayer();
    Ref(layer).SetOptions(o);
    const KV_String bytes = BytesWritten([&](KV_BinaryStreamFormatter &f) { layer.GetRef()->PutState(f); });
    KVGIS_MapLayer back = KVGIS_GetCADRGMapLayer();
    KV_BinaryStreamParser p = ParserOver(bytes);
    // The receiving layer starts with the default options, all of which differ from o, so equality
    // afterwards shows that GetState took each of them from the stream.
    Ref(back).GetState(p);
    EXPECT_EQ(Ref(back).GetOptions(), o);
    EXPECT_EQ(layer, back);
}

// Both loads find the file name but no brightness. LoadFrom fills the gap from the layer's present
// options, GetState from the built-in defaults; a brightness of 10 on the layer tells the two
// apart.
TEST_F(CADRGMapLayerTest, LoadingFromAFolderKeepsTheLayersOwnValuesWhereGetStateTakesTheDefaults) {
    KV_RegistryFolder folder; // holds the file name only
    KV_SetFileName(&folder, "TableOfContentsFile", TableOfContents());

    KVGIS_MapLayer layer = Layer(10, -70);
    Ref(layer).LoadFrom(&folder);
    EXPECT_EQ(Ref(layer).GetOptions().BrightnessAmount, 10);

    KV_RegistryFolder stream;
    // The stream form keeps the options one level down, in a folder named Options, while LoadFrom
    // above read them straight from the folder it was given.
    KV_SetFileName(stream.GetFolder("Options"), "TableOfContentsFile", TableOfContents());
    const KV_String bytes =
        BytesWritten([&](KV_BinaryStreamFormatter &f) { KV_SaveRegistryFolderToBinaryStream(f, stream); });
    KV_BinaryStreamParser p = ParserOver(bytes);
    // The same layer still has brightness 10 here, so the 30 that follows can come from the
    // defaults alone.
    Ref(layer).GetState(p);
    EXPECT_EQ(Ref(layer).GetOptions().BrightnessAmount, 30);
}

TEST_F(CADRGMapLayerTest, TheLayerAsksForAnEquirectangularProjectionAboutTheViewAndHasNoExtent) {
    const KVGIS_MapLayer layer = Layer();
    // Starts as another system, so the checks below hold only if RequiresProjection has written
    // its answer here.
    KVGIS_CoordinateSystem required = KVGIS_GetWGS84LongLatCoordinateSystem();
    const KVGIS_CoordinateSystem utm = KVGISShapefileTest::UtmZone(32);
    // The centre is handed over in UTM metres together with its system; the layer has to turn it
    // back into longitude and latitude, and the tolerance of 1e-9 degrees allows for that round
    // trip.
    const KVGIS_Point center =
        KVGIS_Transform(KVGIS_Point(10.25, 50.2), KVGIS_GetWGS84LongLatCoordinateSystem(), utm);
    EXPECT_TRUE(layer.GetRef()->RequiresProjection(required, center, utm));
    ASSERT_TRUE(KVGIS_CoordinateSystem_IsEquirectangular(required));
    const auto options = KVGIS_CoordinateSystem_GetLocalOptions_Equirectangular(required);
    EXPECT_NEAR(options.GetCenterLongAndLat().x, 10.25, 1e-9);
    EXPECT_NEAR(options.GetCenterLongAndLat().y, 50.2, 1e-9);
    EXPECT_EQ(options.GetFalseEastingAndNorthing(), KV_Point<double>(0, 0));
    // Metres on WGS 84, about that centre.
    const KVGIS_CoordinateSystemOptions_Equirectangular expected(
        options.GetCenterLongAndLat(), KV_Point<double>(0, 0),
        KVGIS_CoordinateSystem::GetBaseDistanceUnits());
    // The expected system is built from the centre read back, not from 10.25 and 50.2, so that
    // exact equality is not upset by the rounding of the transformation.
    EXPECT_EQ(required, KVGIS_CreateCoordinateSystem_Equirectangular(
                            expected, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84))));

    EXPECT_EQ(layer.GetBoundingBox(KVGIS_GetWGS84LongLatCoordinateSystem()), KVGIS_BBox(0, 0, 0, 0));
}

TEST_F(CADRGMapLayerTest, NothingIsReadForAViewWiderThan500000Units) {
    const KVGIS_MapLayer layer = Layer();
    // Width and height are each put over the limit alone, since either one must be enough to stop
    // the drawing.
    EXPECT_EQ(DrawOnView(layer, 500001, 100000), 0);
    EXPECT_EQ(DrawOnView(layer, 100000, 500001), 0);
    // A null handle shows that the dataset was not even opened. This has to be checked before the
    // next draw, which opens it.
    EXPECT_TRUE(Ref(layer).GetDatasetHandle().IsNull());

    // The limit itself is still allowed. The map's rectangle is two frames by two, and four images
    // are drawn.
    EXPECT_EQ(DrawOnView(layer, 500000, 100000), 4);
    ASSERT_FALSE(Ref(layer).GetDatasetHandle().IsNull());
    EXPECT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];
}

TEST_F(CADRGMapLayerTest, OnlyTheFirstDrawStageDraws) {
    const KVGIS_MapLayer layer = Layer();
    // The stages that draw nothing come first on the very view that then gives four images, so the
    // zeros cannot be due to an empty view.
    EXPECT_EQ(DrawOnView(layer, 50000, 50000, KVPIC_DrawStage_Lines), 0);
    EXPECT_EQ(DrawOnView(layer, 50000, 50000, KVPIC_DrawStage_Points), 0);
    EXPECT_EQ(DrawOnView(layer, 50000, 50000, KVPIC_DrawStage_Areas), 4);
}

TEST_F(CADRGMapLayerTest, LayersOfEqualOptionsShareADatasetAndAChangedBrightnessGetsItsOwn) {
    const KVGIS_MapLayer a = Layer(), b = Layer();
    // The dataset handle of a layer is filled by drawing, so both layers must draw before their
    // handles can be compared.
    DrawOnView(a, 50000, 50000);
    DrawOnView(b, 50000, 50000);
    EXPECT_EQ(Ref(a).GetDatasetHandle().GetReference(), Ref(b).GetDatasetHandle().GetReference());
    const auto *shared = Ref(a).GetDatasetHandle().GetReference();
    // Taken by value from the shared dataset, whose palette already carries brightness 30 and
    // contrast -70.
    const KVR_Color before = shared->GetDataset().GetFrameFile(0).Image.GetPalette()[100];

    // The copy begins with b's options and is then changed by itself; b must keep the shared
    // dataset, as the reference count at the end confirms.
    KVGIS_MapLayer c = b;
    CADRGMapLayerOptions o = Ref(c).GetOptions();
    o.BrightnessAmount = 0;
    o.ContrastAmount = 0;
    Ref(c).SetOptions(o);
    // The changed options take effect on the dataset at the next draw, so this must come before
    // the handle is read.
    DrawOnView(c, 50000, 50000);
    const auto *own = Ref(c).GetDatasetHandle().GetReference();
    EXPECT_NE(own, shared);
    // With both amounts 0 the palette entry is the plain colour of the test frames, while the
    // shared dataset's entry differs from it: the adjustment is part of the loaded dataset, which
    // is why layers with other amounts cannot share it.
    EXPECT_EQ(own->GetDataset().GetFrameFile(0).Image.GetPalette()[100], CubeColor(100));
    EXPECT_NE(before, CubeColor(100));
    // The old dataset stays while the other layers hold it.
    EXPECT_EQ(Ref(a).GetDatasetHandle().GetReference(), shared);
    // The two holders are a and b; c has let go of the dataset by now.
    EXPECT_EQ(shared->GetReferenceCount(), 2);
}

TEST_F(CADRGMapLayerTest, TheOptionsDialogEditsInPlaceAndACancelKeepsTheEdits) {
    KVGIS_MapLayer layer = Layer();
    // Without a callback there is no dialog to show, and the call throws.
    EXPECT_THROW(Ref(layer).DisplayOptionsDialogBox(), KV_Exception);
    // The callback gets the layer's options by reference and changes them before it cancels. The
    // cancel exception must stop inside DisplayOptionsDialogBox, and the 5 already written stays.
    CADRGMapLayerEditOptionsCallback = [](CADRGMapLayerOptions &o) {
        o.BrightnessAmount = 5;
        throw KV_CancelCurrentOperationException();
    };
    Ref(layer).DisplayOptionsDialogBox();
    EXPECT_EQ(Ref(layer).GetOptions().BrightnessAmount, 5);
    CADRGMapLayerEditOptionsCallback = nullptr;
}

// The chart as a map view shows it: the layer drawn by a GIS picture into an image at 150 dots per
// inch, written as a PNG; pixels at known places of the picture show the frames' colours.
struct ChartPicture : KVGIS_Picture {
    explicit ChartPicture(KVGIS_MapLayer layer) : Layer(std::move(layer)) {}
    KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const override { return MapProjection(); }
    void ComputeAreaOfInterest(KVCG_Polygon &area, KVGIS_CoordinateSystem &cs) const override {
        area = KVCG_Polygon(KVGIS_BBox(10.0, 50.0, 0.5, 0.4));
        cs = KVGIS_GetWGS84LongLatCoordinateSystem();
    }
    // Goes through all three stages as a map view does, then notes where each probe falls. That is
    // done here because the canvas, which knows the final placement, is at hand only during
    // rendering.
    void RenderGISPicture(KVGIS_Canvas &canvas) const override {
        for (KVPIC_DrawStageType stage :
             {KVPIC_DrawStage_Areas, KVPIC_DrawStage_Lines, KVPIC_DrawStage_Points})
            Layer.GetRef()->Draw(canvas, stage);
        // GeographicToCanvas reads points in the canvas's current system, and the probes are in
        // degrees.
        canvas.SetCoordinateSystem(KVGIS_GetWGS84LongLatCoordinateSystem());
        for (const KVGIS_Point p : Probes)
            ProbeCanvas.push_back(canvas.GeographicToCanvas(p));
    }
    KVGIS_MapLayer Layer;
    std::vector<KVGIS_Point> Probes;
    // Mutable because rendering is const. Each rendering appends its points, so the list matches
    // Probes one to one after a single rendering from empty.
    mutable std::vector<KVGIS_Point> ProbeCanvas;
};

class CADRGMapOnImage : public CADRGMapLayerTest {
protected:
    void SetUp() override {
        CADRGMapLayerTest::SetUp();
        Gdiplus::GdiplusStartupInput in;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&Token, &in, nullptr), Gdiplus::Ok);
    }
    // GDI+ objects must be gone before the shutdown; the locals of the test body are destroyed
    // before TearDown runs.
    void TearDown() override {
        Gdiplus::GdiplusShutdown(Token);
        CADRGMapLayerTest::TearDown();
    }

private:
    ULONG_PTR Token = 0;
};

TEST_F(CADRGMapOnImage, TheChartDrawnOnAMapShowsEachFramesPictureInItsPlace) {
    // Zero brightness and contrast leave the palette as it is in the frames, so pixels can be
    // compared with CubeColor directly.
    ChartPicture map(Layer(0, 0));
    // Points in the middle of 512-pixel colour bands of the whole rectangle (3072 pixels a side),
    // one in each frame and one in the masked frame's absent subframe.
    struct Probe {
        int32_t X, Y; // pixels from the rectangle's west and north edges
    };
    // With 1536 pixels to a frame, the last probe (1664, 1408) lies in the north-east frame, in
    // its first column and sixth row of 256-pixel subframes. The probe (1800, 300) is in the same
    // frame but in a subframe that is present.
    const Probe probes[] = {
        {256 + 3, 256 + 2}, {1800, 300}, {2900, 2950}, {700, 2500}, {1536 + 128, 5 * 256 + 128}};
    // Adding 0.5 aims at the middle of a pixel. Y counts down from the north edge, which is two
    // frame heights above MapSouth, so it is subtracted.
    for (const Probe &p : probes)
        map.Probes.emplace_back(MapWest + (p.X + 0.5) * FrameWidth / FramePixels,
                                MapSouth + 2 * FrameHeight - (p.Y + 0.5) * FrameHeight / FramePixels);
    map.ProbeCanvas.clear();
    KVGIS_StandardGISPictureAdaptor adaptor(map);
    adaptor.SetGISAreaOfInterest(KVCG_Polygon(KVGIS_BBox(10.0, 50.0, 0.5, 0.4)),
                                 KVGIS_GetWGS84LongLatCoordinateSystem());
    constexpr double pixelsPerInch = 150;
    KVPIC_PictureUtils_DrawOnImage::OptionsType o;
    // 160 by 180 mm at 150 dots per inch comes to about 945 by 1063 pixels, for a chart 3072
    // pixels a side.
    o.SetImageSizeInMillimeters(KV_Point<double>(160, 180), pixelsPerInch);
    o.SetInitialBackgroundColor(KVR_White);
    o.SetClearCanvas(true);
    const KVIMG_Image image = KVPIC_PictureUtils_DrawOnImage::DrawOnImage(adaptor, o);
    const std::filesystem::path shown =
        std::filesystem::path(SONDREL_BINARY_DIR) / "test-pictures" / "cadrg-map.png";
    std::filesystem::create_directories(shown.parent_path());
    const KV_String png = KVIMGIO_SaveToBuffer_PNG(image);
    // Binary mode keeps Windows from turning newline bytes of the PNG into two bytes. The picture
    // is written before the checks, so it can be looked at when they fail.
    std::ofstream(shown, std::ios::binary).write(png.GetCharPtr(), png.GetLength());
    std::printf("CADRG map written to %s\n", shown.c_str());
    ASSERT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];

    ASSERT_EQ(map.ProbeCanvas.size(), std::size(probes));
    const double perMillimeter = pixelsPerInch / 25.4;
    for (size_t i = 0; i < std::size(probes); ++i) {
        const KVGIS_Point mm = map.ProbeCanvas[i];
        const int32_t x = static_cast<int32_t>(mm.x * perMillimeter);
        // Canvas y grows upwards from the bottom edge, so the distance from the top is the image
        // height less y. At about 5.9 pixels to the millimetre, y = 170 of 180 mm lies 59 pixels
        // below the top.
        const int32_t yFromTop = static_cast<int32_t>((o.ImageSizeInMillimeters.y - mm.y) * perMillimeter);
        ASSERT_TRUE(x >= 0 && x < image.GetWidth() && yFromTop >= 0 && yFromTop < image.GetHeight())
            << i << ": " << mm.x << ", " << mm.y;
        // GetPixelColor counts rows from the bottom, so the row from the top is turned round
        // again.
        const KVR_Color shownColor = image.GetPixelColor(x, image.GetHeight() - 1 - yFromTop);
        const bool absent = i == std::size(probes) - 1;
        // The image is scaled down, so a pixel shows the colour band; blue varies pixel by pixel
        // and is left out.
        const KVR_Color expected =
            absent ? KVR_Color(255, 0, 255) : CubeColor(PictureIndex(probes[i].X, probes[i].Y));
        EXPECT_EQ(shownColor.GetRed(), expected.GetRed()) << i;
        EXPECT_EQ(shownColor.GetGreen(), expected.GetGreen()) << i;
        // The absent subframe is one flat magenta and not the white background, so here blue can
        // be checked too.
        if (absent) {
            EXPECT_EQ(shownColor.GetBlue(), 255) << i;
        }
    }
}

} // namespace
