// The raster image map layer: world files (search order, the six numbers, positive fourth terms,
// rotation, damaged files and their messages), corners checked against gdalinfo on the committed
// PNG and TIFF fixtures, the registry forms old and new, images shared through the cache, and the
// layer drawn onto an image whose pixels are checked.

#include "../../KVPIC/tests/KVPICDeviceTestSupport.h"
#include "../../KVPIC/tests/KVPICTestSupport.h"
#include "KVGISMapLayerTestSupport.h"
#include "KVGISShapefileTestSupport.h"
#include "KVGIS_ExternalTools.h"

#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KVGIS_Picture.h"
#include "KVGIS_RasterMapLayer.h"
#include "KVGIS_StandardGISPictureAdaptor.h"

#include "KVIMGIO_ImageFile.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStreamSource.h"

#include <gtest/gtest.h>

#include "SondrelTestProcess.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace KVGISShapefileTest;

namespace {

// The fixtures' folder as the programs name it.
const std::string DataDir = sondrel_test::ProgramText(SONDREL_TEST_DATA_DIR);

// UTM on WGS 84 with the usual false easting of 500000 m and no false northing, as in the northern
// hemisphere. An x of 500000 thus lies on the zone's central meridian, which for zone 31 is 3
// degrees east, and the fixtures sit close to it.
KVGIS_CoordinateSystemInputToken UtmToken(int32_t zone) {
    KVGIS_CoordinateSystemInputToken token;
    token.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_UTM);
    token.SetOptions_UTM(KVGIS_CoordinateSystemOptions_UTM(zone, 500000, 0));
    token.SetOptions_Global(KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
    return token;
}

// Options for an image in UTM zone 31 that is placed by the world file beside it. The two manual
// points keep their defaults, because this method does not use them.
RasterMapLayerOptions WorldFileOptions(const std::string &image) {
    RasterMapLayerOptions o;
    o.ImageFilename = KV_FileName(image.c_str());
    o.ProjectionCoordinateSystem = UtmToken(31);
    o.GeoreferenceMethod = RasterMapLayerOptions::GeoreferenceMethod_WorldFile;
    return o;
}

// The cast is unchecked, so the layer must be a raster layer; with any other kind the behaviour is
// undefined. The returned reference belongs to the layer and must not outlive it.
const KVGIS_RasterMapLayerRef &RefOf(const KVGIS_MapLayer &layer) {
    return *static_cast<const KVGIS_RasterMapLayerRef *>(layer.GetRef());
}

// The two fixed ends of the explanation attached to world file errors. The path of the world file
// follows directly after the first; the second closes the description.
const char ExplanationStart[] = "This error occurred while attempting to read the world file \"";
const char ExplanationEnd[] =
    "If the fourth number is positive, the sixth number is the Y coordinate of the center "
    "of the LOWER-left image pixel.";

// Adds to the shapefile fixture what drawing and loading raster layers need: GDI+ running for the
// length of a test and the layer types registered.
class RasterLayerTest : public ShapefileTest {
protected:
    void SetUp() override {
        ShapefileTest::SetUp();
        Gdiplus::GdiplusStartupInput in;
        // A fatal failure in SetUp makes Google Test leave out the test body, so no test runs
        // without GDI+.
        ASSERT_EQ(Gdiplus::GdiplusStartup(&GdiplusToken, &in, nullptr), Gdiplus::Ok);
        KVGISLayerTest::RegisterLayerTypes();
    }
    // Undoes SetUp in reverse order. GDI+ objects must be gone before the shutdown, which holds
    // for anything a test keeps in local variables, because these are destroyed before TearDown
    // runs.
    void TearDown() override {
        Gdiplus::GdiplusShutdown(GdiplusToken);
        ShapefileTest::TearDown();
    }
    // A 24-bit PNG of the size, all grey.
    std::string WriteImage(const std::string &name, int32_t width, int32_t height) const {
        // The content is PNG whatever extension the name has, so a file called Chicago.bmp written
        // here holds PNG data. The full path is returned, ready for use as an image name.
        KVIMG_Image image(KVIMG_Size(width, height), 24);
        image.SetToColor(KVR_Color(128, 128, 128));
        WriteFile(name, Str(KVIMGIO_SaveToBuffer_PNG(image)));
        return Path(name);
    }
    ULONG_PTR GdiplusToken = 0;
};

// The list decides which world file wins when several lie beside an image, so its order is checked
// and not just its content.
TEST_F(RasterLayerTest, WorldFileExtensionsAreTriedInTheirFixedOrder) {
    std::string all;
    for (auto it = KVGIS_RasterMapLayer_GetWorldFileExtensions(); it.IsValid(); it.Increment())
        all += Str(it.Value()) + " ";
    EXPECT_EQ(all,
              "wld wf worldfile twf tifw tiffw tfw bwf bmpw bpw pwf pngw pnw pgw jwf jpgw jpegw jpw jgw ");

    // A tfw file is accepted for an image named bmp: the image's own extension does not restrict
    // the search. The two files differ in pixel size, 1 and 2, which tells which one was read.
    const std::string image = WriteImage("Chicago.bmp", 4, 4);
    WriteFile("Chicago.tfw", "1\n0\n0\n-1\n0.5\n9.5\n");
    WriteFile("Chicago.wld", "2\n0\n0\n-2\n1\n19\n");
    const KVGIS_WorldFilePlacement p = KVGIS_RasterMapLayer_ReadWorldFile(KV_FileName(image.c_str()), 4, 4);
    EXPECT_EQ(p.PixelSize.x, 2) << "the wld file, first in the list";
    fs::remove(System("Chicago.wld"));
    // With the wld file gone the same call finds the tfw file, so the search looks at the disk
    // again on each call and remembers no earlier answer.
    EXPECT_EQ(KVGIS_RasterMapLayer_ReadWorldFile(KV_FileName(image.c_str()), 4, 4).PixelSize.x, 1);
}

// A world file gives the centre of a corner pixel, while the placement gives the outer corner of
// the image. The expected values therefore include a shift by half a pixel in both directions.
TEST_F(RasterLayerTest, WorldFileNumbersGiveTheUpperLeftCornerAndPixelSize) {
    struct Case {
        const char *Text;
        int32_t ImageHeight;
        KV_Point<double> UpperLeft, PixelSize;
    };
    // The first row gives x = 500050 - 100 / 2 = 500000 and y = 5000950 + 50 = 5001000. In the
    // second, the centre of the top row is 0 + 2 x 99 = 198 and the edge lies half a pixel higher,
    // at 199. In the third, the lost sign leaves the first column on the left: 10 - 1.5 = 8.5, and
    // 20 + 1.5 = 21.5.
    const Case cases[] = {
        // The usual form: the upper-left pixel's centre and a negative height.
        {"100\n0\n0\n-100\n500050\n5000950\n", 8, {500000, 5001000}, {100, 100}},
        // A positive fourth number: the sixth is the lower-left pixel's centre, moved up by E x (h - 1).
        {"2\n0\n0\n2\n1\n0\n", 100, {0, 199}, {2, 2}},
        // A negative first number loses its sign.
        {"-3\n0\n0\n-3\n10\n20\n", 5, {8.5, 21.5}, {3, 3}},
        // Rotation terms of 1e-30 count as zero; text behind a number and blank lines are passed over.
        {"  5 metres wide\n1e-30\n-1e-30 (rotation)\n\n-5\n2.5\t# x\n  -2.5\n", 3, {0, 0}, {5, 5}},
        {"1\r\n0\r\n0\r\n-1\r\n0.5\r\n0.5\r\n", 1, {0, 1}, {1, 1}},
    };
    const std::string image = WriteImage("image.png", 4, 4);
    for (const Case &c : cases) {
        WriteFile("image.pgw", c.Text);
        // The height comes from the caller and not from the picture, which stays 4 x 4 throughout.
        // That is how the second row can be computed for an image 100 pixels high.
        const KVGIS_WorldFilePlacement p =
            KVGIS_RasterMapLayer_ReadWorldFile(KV_FileName(image.c_str()), 4, c.ImageHeight);
        EXPECT_DOUBLE_EQ(p.UpperLeftCorner.x, c.UpperLeft.x) << c.Text;
        EXPECT_DOUBLE_EQ(p.UpperLeftCorner.y, c.UpperLeft.y) << c.Text;
        EXPECT_DOUBLE_EQ(p.PixelSize.x, c.PixelSize.x) << c.Text;
        EXPECT_DOUBLE_EQ(p.PixelSize.y, c.PixelSize.y) << c.Text;
    }
}

// Drives each kind of unusable world file through a layer and checks three things: the wording of
// the message, that it comes once, and that the layer then has an empty extent and draws nothing.
TEST_F(RasterLayerTest, BadWorldFilesAreReportedOnceWithTheExplanationAndDrawNothing) {
    // An empty Title means that the title is not checked, and an empty DescriptionStart matches
    // any description. Explained tells whether the long explanation of the format must follow,
    // which needs a world file that was found.
    struct Case {
        const char *Name;
        const char *WorldFile; // null: none
        const char *Title;
        const char *DescriptionStart;
        bool Explained;
    };
    // The first row marks the limit for rotation: 2e-30 is refused, while the test above lets
    // 1e-30 pass as zero. For the huge pixels, 4 x 1e308 exceeds the largest double, about
    // 1.8e308. The corners in the last messages again include half a pixel: 1e12 - 0.5 is
    // 999999999999.5, and 5000000 + 0.5 is 5000000.5.
    const Case cases[] = {
        {"rotated", "1\n2e-30\n0\n-1\n0\n0\n", "World File Rotation Not Supported",
         "The second and third terms in a world file are rotation terms.  Currently, world file rotation is "
         "not "
         "supported, so these terms must both be zero.\n\n",
         true},
        {"sheared", "1\n0\n0.5\n-1\n0\n0\n", "World File Rotation Not Supported",
         "The second and third terms", true},
        {"short", "1\n0\n0\n-1\n0\n", "", "", true},
        {"words", "1\n0\n0\nminus one\n0\n0\n", "", "", true},
        {"not a number", "1\n0\n0\n-1\nnan\n0\n", "", "The number NAN is out of range.", true},
        {"infinite", "inf\n0\n0\n-1\n0\n0\n", "", "The number +INF is out of range.", true},
        {"zero width", "0\n0\n0\n-1\n0\n0\n", "Invalid World File",
         "The pixel size in X (the first number) is 0: it must not be zero.", true},
        {"zero height", "1\n0\n0\n0\n0.5\n7\n", "Invalid World File",
         "The pixel size in Y (the fourth number) is 0: it must not be zero.", true},
        // Four pixels of 1e308 do not fit in a double; nor does a corner pushed past the largest one.
        {"huge pixels", "1e308\n0\n0\n-1\n0\n0\n", "Invalid World File",
         "The pixel size in X (the first number) is 1E308: the image's extent is too large", true},
        {"far corner", "1\n0\n0\n-1e306\n0\n1.79e308\n", "Invalid World File",
         "The pixel size in Y (the fourth number) is -1E306: the image's extent", true},
        // A corner far beyond the earth, or one no place of the earth has in the layer's UTM zone.
        {"corner beyond the earth", "1\n0\n0\n-1\n1e12\n5000000\n", "Invalid World File",
         "The image's corner (999999999999.5, 5000000.5) lies beyond what its coordinate system", true},
        {"corner beyond its zone", "1\n0\n0\n-1\n9e8\n5000000\n", "Invalid World File",
         "The image's corner (899999999.5, 5000000.5) lies beyond what its coordinate system", true},
        {"missing", nullptr, "World file not found", "No world file could be found for the image file \"",
         false},
    };
    for (const Case &c : cases) {
        // The list collects over the whole test, so it is emptied for each row; otherwise the
        // count of one below would include the reports of earlier rows.
        ReportedErrors().clear();
        // Each row has an image name of its own, which keeps its world file and its cache entry
        // apart from those of the other rows.
        const std::string image = WriteImage(std::string(c.Name) + ".png", 4, 4);
        if (c.WorldFile)
            WriteFile(std::string(c.Name) + ".pgw", c.WorldFile);
        const KVGIS_MapLayer layer = KVGIS_GetRasterMapLayer(WorldFileOptions(image));
        // Creating the layer reads nothing yet. This first request for the extent loads the image
        // and the world file, and so produces the report.
        const KVGIS_BBox box = layer.GetBoundingBox(UtmToken(31).GetCorrespondingCoordinateSystem());
        EXPECT_EQ(box.width, 0) << c.Name;
        EXPECT_FALSE(RefOf(layer).GetCachedData().IsValid) << c.Name;
        ASSERT_EQ(ReportedErrors().size(), 1u) << c.Name << ": once, when the entry is built";
        const std::string &report = ReportedErrors()[0];
        // A recorded report is the title and the description joined by a bar. Splitting at the
        // first bar leaves any later one in the description.
        const std::string title = report.substr(0, report.find('|'));
        const std::string description = report.substr(report.find('|') + 1);
        if (*c.Title) {
            EXPECT_EQ(title, c.Title) << c.Name;
        }
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix.
        EXPECT_EQ(description.rfind(c.DescriptionStart, 0), 0u) << c.Name << ": " << description;
        // The message names the world file as the program writes paths, so the expected path goes
        // through the same conversion instead of being taken from the file system directly.
        const std::string worldFile =
            sondrel_test::ProgramPath(fs::absolute(System(std::string(c.Name) + ".pgw")));
        if (c.Explained) {
            EXPECT_NE(description.find(std::string(ExplanationStart) + worldFile +
                                       "\".\n\nA world file is a simple "
                                       "text file consisting of 6 numbers"),
                      std::string::npos)
                << c.Name << ": " << description;
            EXPECT_EQ(description.substr(description.size() - std::strlen(ExplanationEnd)), ExplanationEnd);
        } else {
            // The extensions appear in the order in which they were tried, the same order as in
            // the list checked at the top of these tests.
            EXPECT_NE(description.find(
                          "\".\n\nThe following file name extensions were tried:\n\n .wld .wf "
                          ".worldfile .twf .tifw .tiffw .tfw .bwf .bmpw .bpw .pwf .pngw .pnw .pgw .jwf "
                          ".jpgw .jpegw .jpw .jgw"),
                      std::string::npos)
                << description;
        }
        // The entry keeps its failed state: no second report while it lives.
        RecordingCanvas picture;
        // Drawing goes through the same entry as the extent did. An unchanged count shows that the
        // failure was kept and the world file was not tried again.
        KVGIS_Canvas canvas(picture, UtmToken(31).GetCorrespondingCoordinateSystem());
        layer.Draw(canvas, KVPIC_DrawStage_Areas);
        EXPECT_TRUE(picture.Pictures.empty());
        EXPECT_EQ(ReportedErrors().size(), 1u);
    }
    // The parser's own error opens the description of a short file.
    ReportedErrors().clear();
    // The files of the "short" row are still in the folder, but the layer of that round is gone
    // and its entry with it. A new layer with equal options therefore reads the world file afresh
    // and reports again.
    const KVGIS_MapLayer shortLayer = KVGIS_GetRasterMapLayer(WorldFileOptions(Path("short.png")));
    shortLayer.GetBoundingBox(KVGIS_GetWGS84LongLatCoordinateSystem());
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_NE(ReportedErrors()[0].find("Unexpected end of file"), std::string::npos) << ReportedErrors()[0];
}

// A method outside the enumeration can reach the layer through the options. With assertions that
// throw, the request fails; with assertions ignored, the two manual points are taken as opposite
// corners.
TEST_F(RasterLayerTest, AnUnknownMethodFailsItsAssertionAndPlacesByTwoCorners) {
    RasterMapLayerOptions o = WorldFileOptions(DataDir + "/quadrants.png");
    o.GeoreferenceMethod = RasterMapLayerOptions::GeoreferenceMethodType(9);
    o.GeoreferenceMethod_Manual_P1 = KV_Point<double>(502000, 5000800);
    o.GeoreferenceMethod_Manual_P2 = KV_Point<double>(500000, 5000000);
    EXPECT_THROW(KVGIS_GetRasterMapLayer(o).GetBoundingBox(KVGIS_CreateCoordinateSystem_LongLat()),
                 KV_Exception);
    KV_SetBadAssertAction(KV_BadAssertAction_Ignore);
    const KVGIS_BBox box =
        KVGIS_GetRasterMapLayer(o).GetBoundingBox(UtmToken(31).GetCorrespondingCoordinateSystem());
    // P1 is the upper right corner and P2 the lower left, so the order of the corners does not
    // matter: the smaller values give the origin, and the differences 502000 - 500000 and 5000800
    // - 5000000 give the size.
    EXPECT_EQ(box.x, 500000);
    EXPECT_EQ(box.y, 5000000);
    EXPECT_EQ(box.width, 2000);
    EXPECT_EQ(box.height, 800);
}

// Two ways of having no image: a name that leads to no file is reported once, whereas an empty
// name counts as nothing chosen yet and stays silent. In both cases the layer remains usable but
// empty.
TEST_F(RasterLayerTest, MissingImageIsAWarningAndAnEmptyNameIsSilent) {
    RasterMapLayerOptions o = WorldFileOptions(Path("absent.png"));
    const KVGIS_MapLayer missing = KVGIS_GetRasterMapLayer(o);
    EXPECT_EQ(missing.GetBoundingBox(KVGIS_GetWGS84LongLatCoordinateSystem()).width, 0);
    EXPECT_EQ(ReportedErrors().size(), 1u);
    ReportedErrors().clear();
    o.ImageFilename = KV_FileName("");
    const KVGIS_MapLayer unnamed = KVGIS_GetRasterMapLayer(o);
    // No extent is requested here. Reading the cached data loads the entry by itself, so the
    // missing report does not come from the image never having been looked for.
    EXPECT_FALSE(RefOf(unnamed).GetCachedData().IsValid);
    EXPECT_TRUE(ReportedErrors().empty());
}

// The four corners gdalinfo reports for an image with a world file (its JSON form gives every digit).
struct Corners {
    // Upper left and lower right are enough, because an image without rotation has its sides
    // parallel to the axes.
    KV_Point<double> UpperLeft, LowerRight;
};
// Runs gdalinfo and picks the two corners out of its JSON by searching the text. False means that
// a corner was not found, in which case the result may be partly filled and must not be used.
bool GdalCorners(const std::string &image, Corners &corners) {
    const std::string json = KVGIS_TestRunTool("gdalinfo", {"-json", sondrel_test::SystemText(image)}, "");
    // Looks for the name in quotes, then for the next opening bracket, and reads the number behind
    // it. If the name is missing, npos is passed along instead of starting another search from
    // there.
    auto find = [&json](const char *name, KV_Point<double> &p) {
        const size_t key = json.find(std::string("\"") + name + "\"");
        const size_t open = key == std::string::npos ? key : json.find('[', key);
        if (open == std::string::npos)
            return false;
        char *end = nullptr;
        const char *first = json.c_str() + open + 1;
        p.x = std::strtod(first, &end);
        // An end equal to the start means that no number was read. Otherwise the search moves on
        // to the comma between x and y, and without one the corner counts as not found.
        if (end == first || (end = const_cast<char *>(std::strchr(end, ','))) == nullptr)
            return false;
        p.y = std::strtod(end + 1, nullptr);
        return true;
    };
    return find("upperLeft", corners.UpperLeft) && find("lowerRight", corners.LowerRight);
}

TEST_F(RasterLayerTest, CornersOfTheFixturesAgreeWithGdalinfoToABillionthOfAPixel) {
    struct Case {
        const char *Image;
        int32_t Width, Height;
        Corners Expected; // as the generator placed them
        KV_Point<double> PixelSize;
    };
    // The lower right corner is the upper left plus the size: 16 x 100 m to the right and 8 x 100
    // m down for the first image. For the second, 12 x 25 and 6 x 50 both give 300 m, so only its
    // pixel sizes tell the axes apart.
    const Case cases[] = {
        {"quadrants.png", 16, 8, {{500000, 5001000}, {501600, 5000200}}, {100, 100}},
        {"strip.tif", 12, 6, {{430000.5, 4999700.25}, {430300.5, 4999400.25}}, {25, 50}},
    };
    const bool haveGdal = KVGIS_TestToolAvailable("gdalinfo");
    for (const Case &c : cases) {
        const std::string image = DataDir + "/" + c.Image;
        const KVGIS_MapLayer layer = KVGIS_GetRasterMapLayer(WorldFileOptions(image));
        // A reference into the cache entry that the layer holds, so the layer has to stay alive
        // while it is used.
        const KVGIS_GeoreferencedRastorImage &placed = RefOf(layer).GetCachedData().Image;
        EXPECT_EQ(placed.GetWidth(), c.Width);
        EXPECT_EQ(placed.GetHeight(), c.Height);
        const KVGIS_BBox box = layer.GetBoundingBox(UtmToken(31).GetCorrespondingCoordinateSystem());
        // A bounding box starts at its lower left corner, whereas images are described from the
        // top. The height is therefore added for the upper corner, and y alone is the lower one.
        const Corners ours{{box.x, box.y + box.height}, {box.x + box.width, box.y}};
        // Starts as the corners written down above and is overwritten when gdalinfo is present, so
        // the comparison takes place either way.
        Corners reference = c.Expected;
        if (haveGdal) {
            ASSERT_TRUE(GdalCorners(image, reference)) << c.Image;
        }
        // For the second image this is 1e-9 x 25 = 2.5e-8 m. Doubles near 5000000 are about 1e-9
        // apart, so the bound still leaves room for a few rounding steps.
        const double tolerance = 1e-9 * std::fmin(c.PixelSize.x, c.PixelSize.y);
        EXPECT_NEAR(ours.UpperLeft.x, reference.UpperLeft.x, tolerance) << c.Image;
        EXPECT_NEAR(ours.UpperLeft.y, reference.UpperLeft.y, tolerance) << c.Image;
        EXPECT_NEAR(ours.LowerRight.x, reference.LowerRight.x, tolerance) << c.Image;
        EXPECT_NEAR(ours.LowerRight.y, reference.LowerRight.y, tolerance) << c.Image;
    }
    EXPECT_TRUE(ReportedErrors().empty());
    // The skip comes after the checks: a difference from the written corners still fails the test,
    // and the message tells that the outside reference was not used.
    if (!haveGdal)
        GTEST_SKIP() << "gdalinfo is not installed: checked against the generator's corners only";
}

TEST_F(RasterLayerTest, GeneratorRemakesTheCommittedFixtures) {
    // Importing zlib tests two things at once, that python3 starts and that it was built with the
    // compression module. Its output is discarded because the exit status is all that counts.
    if (sondrel_test::RunStatus({"python3", "-c", "import zlib"}, sondrel_test::Stream::Discard,
                                sondrel_test::Stream::Discard) != 0)
        GTEST_SKIP() << "python3 is not installed";
    // The generator writes into the test's own folder, so the committed files stay untouched and
    // can be compared with the new ones.
    ASSERT_EQ(sondrel_test::RunStatus(
                  {"python3", std::string(SONDREL_SOURCE_DIR) + "/lib/KVGIS/tests/make_world_files.py",
                   Root.string()}),
              0);
    for (const char *name : {"quadrants.png", "quadrants.pgw", "strip.tif", "strip.tfw"}) {
        // Opened as binary so that no line-end conversion hides or creates a difference. The
        // comparison is byte for byte, for the images as well as for the world files.
        std::ifstream committed(sondrel_test::SystemPath(DataDir + "/" + name), std::ios::binary);
        std::stringstream s;
        s << committed.rdbuf();
        EXPECT_EQ(ReadFile(name), s.str()) << name;
    }
}

// Saving writes one form, but reading accepts two, the current one and an older one with a
// geographic origin and a size in a coded unit. The test also covers values that must be refused
// and folders that hold nothing.
TEST_F(RasterLayerTest, RegistryFormsCurrentAndOlder) {
    RasterMapLayerOptions o;
    o.ImageFilename = KV_FileName("maps/field.jpg");
    o.ProjectionCoordinateSystem = UtmToken(14);
    o.GeoreferenceMethod = RasterMapLayerOptions::GeoreferenceMethod_UpperLeftAndPixelSize;
    o.GeoreferenceMethod_Manual_P1 = KV_Point<double>(612000.5, 3980000.25);
    o.GeoreferenceMethod_Manual_P2 = KV_Point<double>(2.5, 2.5);
    KV_RegistryFolder folder;
    SetRasterMapLayerOptions(&folder, "Raster", o);
    // The method is stored as a plain number. Reordering the enumeration would change the meaning
    // of folders already saved, and this check would then fail.
    EXPECT_EQ(KV_GetInt32(folder.GetFolder("Raster"), "GeoreferenceMethod", -1), 4);
    EXPECT_TRUE(GetRasterMapLayerOptions(&folder, "Raster", RasterMapLayerOptions()) == o);
    EXPECT_TRUE(GetRasterMapLayerOptions(&folder, "Elsewhere", o) == o)
        << "a missing sub-folder gives the default";
    // A stored method outside the list is damage, refused naming the field and the value.
    for (const int32_t method : {-1, 6, 9}) {
        // Each round spoils a folder made from the good one. The values lie just below the range 0
        // to 5, just above it, and further out.
        KV_RegistryFolder damaged(folder);
        KV_SetInt32(damaged.GetFolder("Raster"), "GeoreferenceMethod", method);
        // Caught by hand instead of with EXPECT_THROW, because the title and the text of the
        // exception are checked too. If the read succeeds, the ADD_FAILURE line reports it.
        try {
            GetRasterMapLayerOptions(&damaged, "Raster", RasterMapLayerOptions());
            ADD_FAILURE() << method << " read";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Str(e.GetName()), "Damaged raster map layer");
            EXPECT_EQ(Str(e.GetDescription()), "The field \"Raster/GeoreferenceMethod\" holds the value " +
                                                   std::to_string(method) +
                                                   ", which it cannot take: its choices are 0 to 5.");
        }
    }

    // The older form: origin in degrees, size in feet.
    KV_RegistryFolder old;
    KV_SetFileName(&old, "ImageFilename", KV_FileName("old.bmp"));
    KV_SetInt32(&old, "ManualGeographicSizeUnits", 2);
    KV_SetPoint(&old, "ManualGeographicOrigin", KV_Point<double>(-97.5, 35.25));
    KV_SetPoint(&old, "ManualGeographicSize", KV_Point<double>(1000, 500));
    // The older items lie directly in the given folder, which is why the sub-folder name is empty
    // here and in the reads below.
    const RasterMapLayerOptions read = GetRasterMapLayerOptions(&old, "", RasterMapLayerOptions());
    EXPECT_EQ(read.GeoreferenceMethod, RasterMapLayerOptions::GeoreferenceMethod_LowerLeftAndExtent);
    // Code 2 stands for feet, so the size of 1000 by 500 becomes 304.8 by 152.4 metres.
    EXPECT_DOUBLE_EQ(read.GeoreferenceMethod_Manual_P2.x, 1000 * 0.3048);
    EXPECT_DOUBLE_EQ(read.GeoreferenceMethod_Manual_P2.y, 500 * 0.3048);
    // The origin in degrees does not survive as a point. It becomes the origin of a local XY
    // system, in which the lower left corner is (0, 0); the transformation further down leads back
    // to -97.5 and 35.25.
    EXPECT_NEAR(read.GeoreferenceMethod_Manual_P1.x, 0, 1e-6);
    EXPECT_NEAR(read.GeoreferenceMethod_Manual_P1.y, 0, 1e-6);
    const KVGIS_CoordinateSystem xy = read.ProjectionCoordinateSystem.GetCorrespondingCoordinateSystem();
    ASSERT_TRUE(KVGIS_CoordinateSystem_IsXY(xy));
    EXPECT_EQ(Str(KVGIS_CoordinateSystem_GetLocalOptions_XY(xy).GetName()),
              "User-defined XY coordinate system");
    const KV_Point<double> origin =
        KVGIS_Transform(KV_Point<double>(0, 0), xy, KVGIS_CreateCoordinateSystem_LongLat());
    EXPECT_NEAR(origin.x, -97.5, 1e-9);
    EXPECT_NEAR(origin.y, 35.25, 1e-9);
    // Other unit codes: kilometres, yards, miles, and metres for anything else.
    for (auto [units, factor] : {std::pair{1, 1000.0}, {3, 0.9144}, {4, 1609.344}, {0, 1.0}, {7, 1.0}}) {
        KV_SetInt32(&old, "ManualGeographicSizeUnits", units);
        EXPECT_DOUBLE_EQ(
            GetRasterMapLayerOptions(&old, "", RasterMapLayerOptions()).GeoreferenceMethod_Manual_P2.y,
            500 * factor)
            << units;
    }
    // Saves over the folder that still holds the older items. They have to go, since a folder
    // holding both forms would leave it open which one a later read should follow.
    SetRasterMapLayerOptions(&old, "", read);
    EXPECT_FALSE(old.DoesExist("ManualGeographicSizeUnits")) << "saving again writes the current form";
    EXPECT_TRUE(GetRasterMapLayerOptions(&old, "", RasterMapLayerOptions()) == read);

    // An empty folder gives a new layer's options.
    KVGIS_MapLayer layer = KVGIS_GetRasterMapLayer();
    KV_RegistryFolder empty;
    // Loads from a folder without any item, so what the layer holds afterwards are the defaults,
    // including the remembered projection instead of a fixed one.
    layer.GetMutableRef()->LoadFrom(&empty);
    const RasterMapLayerOptions &d = RefOf(layer).GetOptions();
    EXPECT_EQ(Str(d.ImageFilename.GetPathName()), "Bitmap1.bmp");
    EXPECT_EQ(d.GeoreferenceMethod, RasterMapLayerOptions::GeoreferenceMethod_LowerLeftAndExtent);
    EXPECT_TRUE(d.ProjectionCoordinateSystem ==
                KVGIS_RasterMapLayer_AccessDefaultProjectionCoordinateSystem());
}

// The first half changes the remembered projection and sees it arrive in new options. The second
// half runs in a child process: the package's initialization must load zone 33 from the
// configuration, and its deinitialization must store zone 34 there. The child exits with 0 only if
// both happened, and what it changes in memory does not reach this process.
TEST_F(RasterLayerTest, NewLayersStartWithTheRememberedProjectionWhichTheConfigurationKeeps) {
    // A reference to the one value shared by the whole process, so assigning to it changes what
    // later options start with.
    KVGIS_CoordinateSystemInputToken &token = KVGIS_RasterMapLayer_AccessDefaultProjectionCoordinateSystem();
    const KVGIS_CoordinateSystemInputToken saved = token;
    const KVGIS_CoordinateSystemInputToken utm = UtmToken(33);
    token = utm;
    EXPECT_TRUE(RasterMapLayerOptions().ProjectionCoordinateSystem == utm);
    // Put back before the child process is started, so that the tests that follow find the
    // projection as it was.
    token = saved;

    // The configuration store is usable from the second stage on; a child process runs the stages
    // so that this process's stages stay as the other tests expect them.
    EXPECT_EXIT(
        {
            KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeTranslationUnit);
            KV_RegistryFolder *topic = KV_AppConfigRegistry_GetNamedTopicConfigFolder("KVGIS_RasterMapLayer");
            KVGIS_SetCoordinateSystemInputToken(topic, "DefaultCoordinateSystem", utm,
                                                KVGIS_CoordinateSystemInputToken_SaveCurrentOptions);
            KVGIS_RasterMapLayer_InitializationServiceCallback(
                KV_InitializationService::Stage_InitializePackage);
            const bool loaded =
                token.GetCorrespondingCoordinateSystem() == utm.GetCorrespondingCoordinateSystem();
            token = UtmToken(34);
            KVGIS_RasterMapLayer_InitializationServiceCallback(
                KV_InitializationService::Stage_DeinitializePackage);
            const bool stored =
                KVGIS_GetCoordinateSystemInputToken(topic, "DefaultCoordinateSystem",
                                                    KVGIS_CoordinateSystemInputToken())
                    .GetCorrespondingCoordinateSystem() == UtmToken(34).GetCorrespondingCoordinateSystem();
            std::exit(loaded && stored ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Takes a layer through what the common layer interface offers: its kind and name, writing and
// reading a stream, asking for a projection, and editing its options.
TEST_F(RasterLayerTest, LayerKindNameStreamAndDialog) {
    const KVGIS_MapLayer layer = KVGIS_GetRasterMapLayer(WorldFileOptions(DataDir + "/quadrants.png"));
    EXPECT_EQ(layer.GetTypeCode(), 4);
    EXPECT_EQ(Str(layer.GetTypeName()), "Georeferenced Bitmap Image");
    // The name is made from the file name alone; the folder in front of it is left out.
    EXPECT_EQ(Str(layer.GetName()), "Bitmap layer 'quadrants.png'");
    EXPECT_TRUE(KVGIS_MapLayerType::IsRecognizedMapLayerTypeIndex(4));

    KV_String bytes;
    {
        // The inner block ends the formatter's life before the bytes are read, so nothing it may
        // still hold back is missing from the string.
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(bytes));
        f << layer;
    }
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(bytes));
    KVGIS_MapLayer back;
    p >> back;
    EXPECT_TRUE(RefOf(back).GetOptions() == RefOf(layer).GetOptions());
    EXPECT_TRUE(back == layer);

    KVGIS_CoordinateSystem required = KVGIS_CreateCoordinateSystem_LongLat();
    // The second system is both input and output. It goes in as longitude and latitude and comes
    // back as the UTM system of the image, because the image can be drawn only in its own
    // projection.
    EXPECT_TRUE(
        layer.RequiresProjection(required, KV_Point<double>(3, 45), KVGIS_CreateCoordinateSystem_LongLat()));
    EXPECT_EQ(required.GetCoordinateSystemCode(), KVGIS_CoordinateSystemCode_UTM);

    KVGIS_MapLayer edited = layer;
    // Without a callback there is nobody to edit the options, and the call throws instead of
    // returning silently.
    RasterMapLayerEditOptionsCallback = nullptr;
    EXPECT_THROW(edited.DisplayOptionsDialogBox(), KV_Exception);
    // Changes the options first and cancels afterwards, to show what a cancellation leaves behind.
    RasterMapLayerEditOptionsCallback = [](RasterMapLayerOptions &o) {
        o.GeoreferenceMethod = RasterMapLayerOptions::GeoreferenceMethod_TwoCorners;
        throw KV_CancelCurrentOperationException();
    };
    // The copy still shares its contents with the layer it came from. It has to be separated
    // before it is changed, or the edit would show in both.
    edited.InsureDistinct();
    // The cancellation does not leave this call, and the change made before it remains. A callback
    // that wants cancelling to discard its edits has to work on a copy and assign it at the end.
    edited.DisplayOptionsDialogBox();
    EXPECT_EQ(RefOf(edited).GetOptions().GeoreferenceMethod,
              RasterMapLayerOptions::GeoreferenceMethod_TwoCorners);
    // The callback is a global, so it is cleared for the tests that follow.
    RasterMapLayerEditOptionsCallback = nullptr;
}

// Equal options lead to one cache entry, and changing the options of one layer moves just that
// layer to another entry.
TEST_F(RasterLayerTest, LayersWithEqualOptionsShareOneImage) {
    // The cache is shared by the whole process, so the test counts from what is already there
    // instead of from zero.
    const int32_t before = KVGIS_RasterMapLayer_GetNumCachedImages();
    const std::string image = DataDir + "/quadrants.png";
    KVGIS_MapLayer a = KVGIS_GetRasterMapLayer(WorldFileOptions(image));
    const KVGIS_MapLayer b = KVGIS_GetRasterMapLayer(WorldFileOptions(image));
    // Both layers are asked for their extent so that both have looked up their entry; the handles
    // are compared afterwards.
    a.GetBoundingBox(KVGIS_CreateCoordinateSystem_LongLat());
    b.GetBoundingBox(KVGIS_CreateCoordinateSystem_LongLat());
    EXPECT_EQ(RefOf(a).GetCachedDataHandle().GetReference(), RefOf(b).GetCachedDataHandle().GetReference());
    EXPECT_EQ(KVGIS_RasterMapLayer_GetNumCachedImages(), before + 1);

    RasterMapLayerOptions manual = WorldFileOptions(image);
    manual.GeoreferenceMethod = RasterMapLayerOptions::GeoreferenceMethod_LowerLeftAndExtent;
    manual.GeoreferenceMethod_Manual_P1 = KV_Point<double>(0, 0);
    manual.GeoreferenceMethod_Manual_P2 = KV_Point<double>(1600, 800);
    // Gives the layer contents of its own before its options are replaced; the cast below then
    // changes this layer alone.
    a.InsureDistinct();
    static_cast<KVGIS_RasterMapLayerRef *>(a.GetMutableRef())->SetOptions(manual);
    const KVGIS_BBox box = a.GetBoundingBox(UtmToken(31).GetCorrespondingCoordinateSystem());
    EXPECT_EQ(box.width, 1600);
    EXPECT_NE(RefOf(a).GetCachedDataHandle().GetReference(), RefOf(b).GetCachedDataHandle().GetReference());
    // One entry for the manual placement and one for the world file. The old entry survives
    // because the second layer still holds it.
    EXPECT_EQ(KVGIS_RasterMapLayer_GetNumCachedImages(), before + 2) << "the other layer keeps its entry";
    EXPECT_EQ(b.GetBoundingBox(UtmToken(31).GetCorrespondingCoordinateSystem()).width, 1600)
        << "16 pixels of 100 m";
}

// Options that contain a NaN are not equal to themselves. A cache that searched by plain equality
// would miss such an entry each time and add another, so the test repeats the requests and counts.
TEST_F(RasterLayerTest, PointsThatAreNoNumbersNeitherGrowNorBreakTheCache) {
    const int32_t before = KVGIS_RasterMapLayer_GetNumCachedImages();
    const double nan = std::nan("");
    {
        // The block ends the life of both layers before the last count, which checks that their
        // entries are released.
        RasterMapLayerOptions manual = WorldFileOptions(DataDir + "/quadrants.png");
        manual.GeoreferenceMethod = RasterMapLayerOptions::GeoreferenceMethod_LowerLeftAndExtent;
        manual.GeoreferenceMethod_Manual_P1 = KV_Point<double>(nan, 0);
        manual.GeoreferenceMethod_Manual_P2 = KV_Point<double>(1600, 800);
        EXPECT_FALSE(manual == manual);
        const KVGIS_MapLayer layer = KVGIS_GetRasterMapLayer(manual);
        RecordingCanvas picture;
        KVGIS_Canvas canvas(picture, UtmToken(31).GetCorrespondingCoordinateSystem());
        // Three rounds with two requests each make six uses of the options, and the count
        // afterwards still has to be a single new entry.
        for (int round = 0; round < 3; ++round) {
            EXPECT_EQ(layer.GetBoundingBox(UtmToken(31).GetCorrespondingCoordinateSystem()).width, 0);
            layer.Draw(canvas, KVPIC_DrawStage_Areas);
        }
        EXPECT_TRUE(picture.Pictures.empty()) << "an image that cannot be placed is not drawn";
        EXPECT_EQ(KVGIS_RasterMapLayer_GetNumCachedImages(), before + 1);

        // The points of a world-file placement are not used: the image is placed and kept once.
        RasterMapLayerOptions world = WorldFileOptions(DataDir + "/quadrants.png");
        // The NaN sits in a point that world file placement does not use, so it must disturb
        // neither the placement nor the search in the cache.
        world.GeoreferenceMethod_Manual_P2 = KV_Point<double>(nan, nan);
        const KVGIS_MapLayer placed = KVGIS_GetRasterMapLayer(world);
        for (int round = 0; round < 3; ++round)
            EXPECT_EQ(placed.GetBoundingBox(UtmToken(31).GetCorrespondingCoordinateSystem()).width, 1600);
        // The first layer is still alive in this block, so its entry counts along with this one.
        EXPECT_EQ(KVGIS_RasterMapLayer_GetNumCachedImages(), before + 2);
    }
    EXPECT_EQ(KVGIS_RasterMapLayer_GetNumCachedImages(), before) << "released entries leave the cache";
    EXPECT_TRUE(ReportedErrors().empty());
}

// The fixture's map in UTM zone 31 with a margin of four pixels around the image.
struct RasterMap : KVGIS_Picture {
    // A picture that holds a single layer. The stage is a member so that a test can pick the one
    // to be drawn.
    KVGIS_MapLayer Layer;
    KVPIC_DrawStageType Stage = KVPIC_DrawStage_Areas;
    KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const override {
        return UtmToken(31).GetCorrespondingCoordinateSystem();
    }
    void ComputeAreaOfInterest(KVCG_Polygon &area, KVGIS_CoordinateSystem &cs) const override {
        // The image covers 500000 to 501600 by 5000200 to 5001000. The area starts 400 m before it
        // on both axes and ends 400 m after it, which is four pixels of 100 m on each side.
        area = KVCG_Polygon(KVGIS_BBox(499600, 4999800, 2400, 1600));
        cs = GetProjectionCoordinateSystem();
    }
    void RenderGISPicture(KVGIS_Canvas &canvas) const override { Layer.Draw(canvas, Stage); }
};

// Draws the fixture through the whole chain, from the layer through the adaptor to an image, and
// checks single pixels on either side of the picture's edges.
TEST_F(RasterLayerTest, ImageDrawnOnAMapCoversItsPixels) {
    RasterMap map;
    map.Layer = KVGIS_GetRasterMapLayer(WorldFileOptions(DataDir + "/quadrants.png"));
    // 2400 m x 1600 m onto 240 x 160 pixels: one image pixel is 10 x 10 device pixels.
    auto draw = [&map] {
        // The map is captured by reference, so a stage set later takes effect at the next call of
        // this lambda.
        KVGIS_StandardGISPictureAdaptor adaptor(map);
        adaptor.SetGISAreaOfInterest(KVCG_Polygon(KVGIS_BBox(499600, 4999800, 2400, 1600)),
                                     map.GetProjectionCoordinateSystem());
        KVPIC_PictureUtils_DrawOnImage::OptionsType o;
        o.SetImageSizeInPixels(KV_Point<int32_t>(240, 160), 96);
        // The white background is what makes the margin testable, as the four quadrants are red,
        // green, blue and yellow.
        o.SetInitialBackgroundColor(KVR_White);
        o.SetClearCanvas(true);
        return KVPIC_PictureUtils_DrawOnImage::DrawOnImage(adaptor, o);
    };
    const KVIMG_Image image = draw();
    // The picture is also kept in the build folder for looking at by eye; the checks below use the
    // image in memory.
    const fs::path shown = fs::path(SONDREL_BINARY_DIR) / "test-pictures" / "raster-layer.png";
    fs::create_directories(shown.parent_path());
    const KV_String png = KVIMGIO_SaveToBuffer_PNG(image);
    std::ofstream(shown, std::ios::binary).write(png.GetCharPtr(), png.GetLength());
    std::printf("Raster layer drawn to %s\n", shown.c_str());

    // Device pixel (x, y from the top) of map metres; the image spans x 40..200 and y 40..120.
    auto at = [&image](int x, int yFromTop) {
        // Rows are counted from the bottom in the image and from the top in the probes. For a
        // height of 160, row 60 from the top is 160 - 1 - 60 = 99.
        return image.GetPixelColor(x, image.GetHeight() - 1 - yFromTop);
    };
    struct Probe {
        int X, Y;
        KVR_Color Color;
    };
    // The first four lie well inside the quadrants, which meet at (120, 80). The next two are 2 or
    // 3 pixels inside the edges at 40, 200 and 120, and the last four lie 3 or 4 pixels outside,
    // so a shift or a scale error of a few pixels is noticed.
    const Probe probes[] = {
        {80, 60, KVR_Color(255, 0, 0)},
        {160, 60, KVR_Color(0, 255, 0)},
        {80, 100, KVR_Color(0, 0, 255)},
        {160, 100, KVR_Color(255, 255, 0)},
        {42, 42, KVR_Color(255, 0, 0)},
        {197, 117, KVR_Color(255, 255, 0)},
        {37, 80, KVR_White},
        {203, 80, KVR_White},
        {120, 37, KVR_White},
        {120, 123, KVR_White},
    };
    for (const Probe &p : probes)
        EXPECT_TRUE(at(p.X, p.Y) == p.Color) << "pixel (" << p.X << ", " << p.Y << ")";

    // Only the first stage draws.
    map.Stage = KVPIC_DrawStage_Lines;
    // Drawn again with the line stage. The pixel that was red at (80, 60) now has to be
    // background, or a map running through the stages would paint the image over lines drawn
    // before.
    const KVIMG_Image later = draw();
    EXPECT_TRUE(later.GetPixelColor(80, later.GetHeight() - 1 - 60) == KVR_White);
}

} // namespace
