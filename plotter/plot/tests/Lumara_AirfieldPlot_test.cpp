// A real model grid: the airfield example's DNL grid, made in the test's own folder by the built
// programs as the example's demo script makes it, plotted with filled bands and labelled lines
// over a shapefile map of water and roads and over web tiles that nginx serves on loopback, and
// exported to a shapefile set in the airfield's UTM zone and to DXF.

#include "KVDMTestSupport.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_CoordinateSystemReference_WebMercator.h"
#include "KVGIS_DXFVectorExportFilter.h"
#include "KVGIS_ExportFilter.h"
#include "KVGIS_ShapefileFileDataset.h"
#include "KVGIS_ShapefileMapLayer.h"
#include "KVGIS_ShapefileVectorExportFilter.h"
#include "KVGIS_SlippyMapMapLayer.h"
#include "KVIMGIO_ImageFile.h"
#include "LumaraDrawingTestSupport.h"
#include "Lumara_PhysicalUnits.h"
#include "SondrelTestProcess.h"

#include "SondrelRingCheck.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>

namespace {

using namespace lumara_test;
using Set = LumaraPlotOptionsSet;

const KVR_Color WaterColour(60, 120, 200), BandColour(250, 200, 40);
constexpr double BandOpacity = 50;

// Web tiles: one land colour with the tile's own z/x/y written across its upper part, so that a
// person sees which tile lies where and the lower part of every tile shows the land colour alone.
const KVR_Color LandColour(200, 228, 180);
constexpr double HalfWorld = 20037508.34278924; // Web Mercator metres from the centre to an edge
constexpr int32_t TilePixels = KVGIS_SlippyMapTileSize_Pixels;
constexpr int32_t TileTextRows = TilePixels / 2; // the rows from the top that the text may touch

struct TileLabel : KVPIC_Picture {
    std::string Text;
    void RenderPicture(KVPIC_Canvas &canvas) const override {
        canvas.SetFont(KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_Arial, 14, 700,
                                        KVR_AbstractFont::ItalicStyle_Normal, 0));
        canvas.SetTextColor(KVR_Black);
        canvas.Draw(KV_String(Text.c_str()), KVPIC_Point(50, 70));
    }
};

KV_String TileImage(int32_t z, int32_t x, int32_t y) {
    TileLabel label;
    label.Text = std::to_string(z) + "/" + std::to_string(x) + "/" + std::to_string(y);
    KVPIC_PictureUtils_DrawOnImage::OptionsType o;
    o.SetImageSizeInPixels(KV_Point<int32_t>(TilePixels, TilePixels), PixelsPerInch);
    o.SetInitialBackgroundColor(LandColour);
    o.SetClearCanvas(true);
    return KVIMGIO_SaveToBuffer_PNG(KVPIC_PictureUtils_DrawOnImage::DrawOnImage(label, o));
}

// A Web Mercator point in tile pixels of zoom level z, from the north-west corner of the world.
KVGIS_Point TilePixelOf(const KVGIS_Point &webMercator, int32_t z) {
    const double perMeter = double(TilePixels) * (1 << z) / (2 * HalfWorld);
    return KVGIS_Point((webMercator.x + HalfWorld) * perMeter, (HalfWorld - webMercator.y) * perMeter);
}

class AirfieldPlot : public GdiplusSession {
protected:
    void SetUp() override {
        GdiplusSession::SetUp();
        const std::filesystem::path suite(SONDREL_SUITE_DIR);
        if (!std::filesystem::exists(suite / "tessam" / "tessam") ||
            !std::filesystem::exists(suite / "tessam" / "Zephal10"))
            GTEST_SKIP() << "the airfield programs are not built in " << suite;
        const std::filesystem::path example =
            std::filesystem::path(SONDREL_SOURCE_DIR) / "examples" / "airfield";
        for (const auto &entry : std::filesystem::directory_iterator(example))
            std::filesystem::copy_file(entry.path(), Folder.Path(entry.path().filename().string()));
        const sondrel_test::ProgramResult demo =
            sondrel_test::RunProgram({"env", "-C", Folder.Path(""), "SUITE=" + suite.string(),
                                      std::string("ROOT=") + SONDREL_SOURCE_DIR, "bash", "demo.sh"},
                                     sondrel_test::Stream::Capture, sondrel_test::Stream::Capture);
        ASSERT_EQ(demo.ExitCode, 0) << demo.Output;
        Grid = Folder.File("demo.grd");

        Set &o = Plot.AccessPlotOptionsSet_ReadWrite();
        o.SetPrimaryGridFilename(Grid);
        o.SetContourLevelsMethod(Set::ContourLevelsMethod_Manual);
        o.SetContourLevels_Manual_LowestPrimaryLevel(55);
        o.SetContourLevels_Manual_HighestPrimaryLevel(75);
        o.SetContourLevels_Manual_PrimaryLevelSpacing(5);
        o.SetContourLevels_Manual_NumSecondaryLevels(0);
        Set::ContourStyleListType styles = o.GetContourStyles();
        Set::ContourStyleType &primary = styles.GetHead()->Value;
        primary.FillContour = true;
        primary.FillColor = BandColour;
        primary.FillOpacity = BandOpacity;
        primary.Label = "{Level} {Units}";
        o.SetContourStyles(styles);
        Set::LineAnnotations_RuleListType lines = o.GetLineAnnotations_Rules();
        for (auto *l = lines.GetHead(); l; l = l->Next)
            l->Value.Show = l->Value.CategoryFilter == "Runway" || l->Value.CategoryFilter == "Flight Track";
        o.SetLineAnnotations_Rules(lines);
        o.SetHomeViewAutomaticElements(Set::HomeViewElement_PrimaryGrid);
    }

    // Water over the whole grid and a road across it, in longitude and latitude.
    void AddWaterAndRoads() {
        const KVGIS_BBox area = KVGIS_TransformBoundingBox(
            Plot.GetAreaOfInterestInSectionTreeCoordinateSystem().GetBoundingBox(),
            Plot.GetSectionTreeCoordinateSystem(), KVGIS_GetWGS84LongLatCoordinateSystem());
        const double margin = 0.02;
        KVGIS_ShapefileFileDataset water;
        KV_Array<KVGIS_ShapefileFileDataset_AreaInfoStruct> areas(1);
        areas[0] = KVGIS_ShapefileFileDataset_AreaInfoStruct(
            KVCG_Polygon(KVGIS_BBox(area.x - margin, area.y - margin, area.width + 2 * margin,
                                    area.height + 2 * margin)),
            KVADT_Record());
        water.SetAreaInfo(areas);
        water.SaveToFile(Folder.File("water.shp"), KVGIS_GetWGS84LongLatCoordinateSystem());
        KVGIS_ShapefileFileDataset roads;
        KV_Array<KVGIS_ShapefileFileDataset_LineInfoStruct> line(1);
        KVCG_Line road;
        road.AddPoint(KVCG_Point(area.x - margin, area.y + area.height * 0.1));
        road.AddPoint(KVCG_Point(area.x + area.width + margin, area.y + area.height * 0.9));
        road.EndSegment();
        line[0] = KVGIS_ShapefileFileDataset_LineInfoStruct(road, KVADT_Record());
        roads.SetLineInfo(line);
        roads.SaveToFile(Folder.File("roads.shp"), KVGIS_GetWGS84LongLatCoordinateSystem());

        KV_List<KVGIS_MapLayerListElement> layers;
        ShapefileMapLayerOptions roadStyle;
        roadStyle.ShapefileFilename = Folder.File("roads.shp");
        roadStyle.DrawColor = KVR_Red;
        ShapefileMapLayerOptions waterStyle;
        waterStyle.ShapefileFilename = Folder.File("water.shp");
        waterStyle.FillPolys = true;
        waterStyle.OutlinePolys = false;
        waterStyle.FillColor = WaterColour;
        for (const ShapefileMapLayerOptions *style : {&roadStyle, &waterStyle}) {
            KVGIS_MapLayerListElement e;
            e.Layer = KVGIS_GetShapefileMapLayer(*style);
            layers.AddToTail(e);
        }
        Plot.AccessPlotOptionsSet_ReadWrite().SetBackgroundMaps_Layers(layers);
    }

    // A point of the grid's standard cartesian system in the band between the two lowest levels,
    // well away from both outlines, for which the filter holds.
    template <class Filter = bool (*)(const KVGIS_Point &)>
    bool FindPointInLowestBand(
        KVGIS_Point &found, Filter filter = [](const KVGIS_Point &) { return true; }) const {
        const KVCG_Polygon low = sondrel_test::ExpectSimpleRings(Plot.ComputeContour(55)),
                           next = sondrel_test::ExpectSimpleRings(Plot.ComputeContour(60));
        const KVCG_BBox box = low.GetBoundingBox();
        for (double y = box.y; y < box.y + box.height; y += box.height / 40)
            for (double x = box.x; x < box.x + box.width; x += box.width / 40) {
                const KVCG_Point p(x, y);
                if (low.Contains(p) && !next.Contains(p) && low.CalculateDistanceTo(p) > 200 &&
                    next.CalculateDistanceTo(p) > 200 && filter(p)) {
                    found = p;
                    return true;
                }
            }
        return false;
    }

    KVGIS_CoordinateSystem UtmZoneOfTheAirfield() const {
        const KVGIS_Point centre = KVGIS_Transform(KVGIS_Point(0, 0), Plot.GetSectionTreeCoordinateSystem(),
                                                   KVGIS_GetWGS84LongLatCoordinateSystem());
        const int32_t zone = static_cast<int32_t>(std::floor((centre.x + 180) / 6)) + 1;
        return KVGIS_CreateCoordinateSystem_UTM(
            KVGIS_CoordinateSystemOptions_UTM(zone, 500000, 0),
            KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
    }

    void Export(const KVGIS_ExportFilterType &type, const std::string &file) {
        LumaraPicture picture(Plot);
        KVGIS_ExportFilter::SharedOptionsType o;
        o.DestinationBaseFile = Folder.File(file);
        o.OutputCoordinateSystem = UtmZoneOfTheAirfield();
        std::unique_ptr<KVGIS_ExportFilter> filter(type.CreateNew());
        filter->PerformExport(picture, o);
    }

    // The band's colour laid over a map colour with the band's opacity.
    static KVR_Color BandOver(KVR_Color under) {
        const int32_t alpha = static_cast<int32_t>(BandOpacity) * 255 / 100;
        const auto blend = [alpha](int32_t top, int32_t below) {
            return uint8_t((top * alpha + below * (255 - alpha) + 127) / 255);
        };
        return KVR_Color(blend(BandColour.GetRed(), under.GetRed()),
                         blend(BandColour.GetGreen(), under.GetGreen()),
                         blend(BandColour.GetBlue(), under.GetBlue()));
    }

    TemporaryFolder Folder;
    KV_FileName Grid;
    LumaraPlot Plot;
};

TEST_F(AirfieldPlot, TheModelsGridCarriesItsSystemProgramAndFeatures) {
    EXPECT_FALSE(Plot.IsPrimaryGridNull());
    EXPECT_EQ(Str(Plot.GetGridMetricType()), "Aircraft Noise");
    EXPECT_EQ(Str(Plot.GetGridMetricUnit()).substr(0, 3), "DNL");
    EXPECT_TRUE(Plot.AreAnyContourLevelsDefined());
    EXPECT_GT(Plot.GetMaxGridValue(), 75);
}

TEST_F(AirfieldPlot, BandsOverAShapefileMapShowTheMapThroughThem) {
    AddWaterAndRoads();
    const DrawnPlot drawn = DrawOnImage(Plot, 900, 400);
    SaveDemoPicture(drawn.Image, "airfield-over-shapefile.png");
    KVGIS_Point inBand;
    ASSERT_TRUE(FindPointInLowestBand(inBand));
    const KVR_Color got = drawn.ColorAt(inBand, Plot.GetGridStandardCartesianCoordinateSystem());
    const KVR_Color expected = BandOver(WaterColour);
    EXPECT_TRUE(Near(got, expected, 3))
        << int(got.GetRed()) << "," << int(got.GetGreen()) << "," << int(got.GetBlue());
}

TEST_F(AirfieldPlot, ExportedAreasAgreeWithTheirPolygonsAndTheAnnotationsKeepTheirLayers) {
    if (!sondrel_test::HaveProgram("ogrinfo"))
        GTEST_SKIP() << "ogrinfo is not installed";
    // Smoothing changes the exported outlines, not the recorded areas (of the contours as
    // computed): up to half a percent on this grid's smallest contours.
    Plot.AccessPlotOptionsSet_ReadWrite().SetContourSmoothing_SmoothContours(false);
    Export(KVGIS_ShapefileVectorExportFilterType::GetInstance(), "dnl.shp");
    std::string areas;
    for (const auto &entry : std::filesystem::directory_iterator(Folder.Path("")))
        if (entry.path().extension() == ".shp" &&
            entry.path().filename().string().find("ContourLine_Areas") != std::string::npos)
            areas = entry.path().string();
    ASSERT_FALSE(areas.empty());
    const std::string out = RunCommand({"ogrinfo", "-q", "-dialect", "sqlite", "-sql",
                                        "SELECT Level, Area, ST_Area(geometry) AS G FROM '" +
                                            std::filesystem::path(areas).stem().string() + "'",
                                        areas});
    const double toDefault = Lumara_PhysicalUnit_Area.BaseToDefault(1.0);
    int checked = 0;
    for (size_t at = out.find("  Area (Real) = "); at != std::string::npos;
         at = out.find("  Area (Real) = ", at + 1)) {
        const double area = std::stod(out.substr(at + 16));
        const size_t g = out.find("  G (Real) = ", at);
        ASSERT_NE(g, std::string::npos);
        const double gdal = std::stod(out.substr(g + 13));
        EXPECT_NEAR(area, gdal * toDefault, 0.001 * area) << out;
        ++checked;
    }
    int nonEmpty = 0;
    for (auto *l = Plot.GetContourLevelList().GetHead(); l; l = l->Next)
        nonEmpty += !sondrel_test::ExpectSimpleRings(Plot.ComputeContour(l->Value.Level)).IsEmpty();
    EXPECT_GE(nonEmpty, 3);
    EXPECT_EQ(checked, nonEmpty) << out;

    Export(KVGIS_DXFVectorExportFilterType::GetInstance(), "dnl.dxf");
    const std::string layers = RunCommand({"ogrinfo", "-q", "-dialect", "sqlite", "-sql",
                                           "SELECT DISTINCT Layer FROM entities", Folder.Path("dnl.dxf")});
    EXPECT_NE(layers.find("Layer (String) = Runways\n"), std::string::npos) << layers;
    EXPECT_NE(layers.find("Layer (String) = FlightTracks\n"), std::string::npos) << layers;
}

// The map under the bands is a web-tile layer at one zoom level whose tiles nginx serves from the
// test's folder; the export waits for them on the headless clock.
class AirfieldPlotOverWebTiles : public AirfieldPlot {
protected:
    void SetUp() override {
        AirfieldPlot::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!kvdm_test::NginxServer::IsInstalled())
            GTEST_SKIP() << "nginx is not installed";
        KVCACHE_GetPool().SetDiskCacheRootDirectory(KV_String(Folder.Program("cache").c_str()));
    }
    void TearDown() override {
        if (Server) {
            kvdm_test::PumpUntil([] { return KVGIS_GetSlippyMapTileDownloadQueueDepth() == 0; });
            Server.reset();
        }
        AirfieldPlot::TearDown();
    }

    // The zoom level one finer than the coarsest at which the grid's area fills an image of the
    // given size (so that the tiles are drawn at most at their own size), and its tiles over that
    // area with two tiles around it, served on loopback as the plot's only map.
    void ServeTilesAround(int32_t width, int32_t height) {
        const KVGIS_BBox area = KVGIS_TransformBoundingBox(
            Plot.GetAreaOfInterestInSectionTreeCoordinateSystem().GetBoundingBox(),
            Plot.GetSectionTreeCoordinateSystem(), KVGIS_GetCoordinateSystem_WebMercator());
        const double metersPerPixel = std::max(area.width / width, area.height / height);
        Zoom = int32_t(std::floor(std::log2(2 * HalfWorld / (TilePixels * metersPerPixel)))) + 1;
        const KVGIS_Point centre(area.x + area.width / 2, area.y + area.height / 2);
        const KVGIS_Point reach(width * metersPerPixel, height * metersPerPixel);
        const KVGIS_Point nw = TilePixelOf(KVGIS_Point(centre.x - reach.x, centre.y + reach.y), Zoom);
        const KVGIS_Point se = TilePixelOf(KVGIS_Point(centre.x + reach.x, centre.y - reach.y), Zoom);
        for (int32_t x = int32_t(nw.x) / TilePixels - 2; x <= int32_t(se.x) / TilePixels + 2; ++x)
            for (int32_t y = int32_t(nw.y) / TilePixels - 2; y <= int32_t(se.y) / TilePixels + 2; ++y) {
                const std::string file = Folder.Path("www/tiles/" + std::to_string(Zoom) + "/" +
                                                     std::to_string(x) + "/" + std::to_string(y) + ".png");
                std::filesystem::create_directories(std::filesystem::path(file).parent_path());
                const KV_String png = TileImage(Zoom, x, y);
                std::ofstream(file, std::ios::binary).write(png.GetCharPtr(), png.GetLength());
            }
        Server = std::make_unique<kvdm_test::NginxServer>(Folder.Path("www"), Folder.Path("nginx"));

        KVGIS_SlippyMapMapLayerOptions tiles;
        tiles.TileURLPrefix = KV_String((Server->BaseURL() + "/tiles").c_str());
        tiles.MinZoomLevel = tiles.MaxZoomLevel = Zoom;
        KV_List<KVGIS_MapLayerListElement> layers;
        KVGIS_MapLayerListElement e;
        e.Layer = KVGIS_GetSlippyMapMapLayer(tiles);
        layers.AddToTail(e);
        Plot.AccessPlotOptionsSet_ReadWrite().SetBackgroundMaps_Layers(layers);
    }

    // The request line of the tile under a canvas point of a drawn plot, in millimetres.
    std::string RequestOfTileUnder(const DrawnPlot &drawn, const KVGIS_Point &canvasMillimeters) const {
        const KVGIS_Point projection = drawn.ProjectionToCanvas.GetInverse().Transform(canvasMillimeters);
        const KVGIS_Point pixel = TilePixelOf(
            KVGIS_Transform(projection, drawn.Projection, KVGIS_GetCoordinateSystem_WebMercator()), Zoom);
        return "GET /tiles/" + std::to_string(Zoom) + "/" + std::to_string(int32_t(pixel.x) / TilePixels) +
               "/" + std::to_string(int32_t(pixel.y) / TilePixels) + ".png HTTP/1.1";
    }

    int32_t Zoom = 0;
    std::unique_ptr<kvdm_test::NginxServer> Server;
    // The waiting export spins the message loop through the application object, whose idle
    // processing lets the headless clock follow real time while nginx answers.
    kvdm_test::ApplicationObject App;
    kvdm_test::IdleClockFollowsRealTime Clock;
};

TEST_F(AirfieldPlotOverWebTiles, BandsOverWebTilesShowTheTilesThroughThemAndTheLogHoldsThem) {
    constexpr int32_t Width = 900, Height = 400;
    ServeTilesAround(Width, Height);
    const DrawnPlot drawn = DrawOnImage(Plot, Width, Height);
    SaveDemoPicture(drawn.Image, "airfield-over-web-tiles.png");
    EXPECT_EQ(KVGIS_GetSlippyMapTileDownloadQueueDepth(), 0) << "the export waited for its tiles";

    // A band point over the lower part of its tile, where the tile shows only the land colour.
    const KVGIS_CoordinateSystem cartesian = Plot.GetGridStandardCartesianCoordinateSystem();
    KVGIS_Point inBand;
    ASSERT_TRUE(FindPointInLowestBand(inBand, [&](const KVGIS_Point &p) {
        const KVGIS_Point pixel =
            TilePixelOf(KVGIS_Transform(p, cartesian, KVGIS_GetCoordinateSystem_WebMercator()), Zoom);
        const double row = std::fmod(pixel.y, TilePixels), column = std::fmod(pixel.x, TilePixels);
        return row > TileTextRows + 8 && row < TilePixels - 8 && column > 8 && column < TilePixels - 8;
    }));
    const KVR_Color got = drawn.ColorAt(inBand, cartesian);
    EXPECT_TRUE(Near(got, BandOver(LandColour), 3))
        << int(got.GetRed()) << "," << int(got.GetGreen()) << "," << int(got.GetBlue());

    // Every tile under the image's corners and under the band point was fetched from nginx.
    const std::vector<std::string> requests = Server->Requests();
    const std::set<std::string> fetched(requests.begin(), requests.end());
    const double inset = 1, widthMm = Width * MillimetersPerInch / PixelsPerInch;
    std::vector<KVGIS_Point> corners = {{inset, inset},
                                        {widthMm - inset, inset},
                                        {inset, drawn.HeightInMillimeters - inset},
                                        {widthMm - inset, drawn.HeightInMillimeters - inset}};
    corners.push_back(
        drawn.ProjectionToCanvas.Transform(KVGIS_Transform(inBand, cartesian, drawn.Projection)));
    for (const KVGIS_Point &mm : corners)
        EXPECT_EQ(fetched.count(RequestOfTileUnder(drawn, mm)), 1u)
            << RequestOfTileUnder(drawn, mm) << " not in the access log of " << requests.size()
            << " requests";
    for (const std::string &line : requests)
        EXPECT_EQ(line.rfind("GET /tiles/" + std::to_string(Zoom) + "/", 0), 0u) << line;
}

} // namespace
