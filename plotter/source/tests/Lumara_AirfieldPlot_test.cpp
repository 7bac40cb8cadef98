// A real model grid: the airfield example's DNL grid, made in the test's own folder by the built
// programs as the example's demo script makes it, plotted with filled bands and labelled lines
// over a shapefile map of water and roads, and exported to a shapefile set in the airfield's UTM
// zone and to DXF.

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_DXFVectorExportFilter.h"
#include "KVGIS_ExportFilter.h"
#include "KVGIS_ShapefileFileDataset.h"
#include "KVGIS_ShapefileMapLayer.h"
#include "KVGIS_ShapefileVectorExportFilter.h"
#include "LumaraDrawingTestSupport.h"
#include "Lumara_PhysicalUnits.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using namespace lumara_test;
using Set = LumaraPlotOptionsSet;

// The band and water colours differ clearly in each channel, so a sampled pixel tells bare water,
// bare band and the mix of the two apart.
const KVR_Color WaterColour(60, 120, 200), BandColour(250, 200, 40);
// A percentage, not a fraction: the drawing test turns it into an alpha of 50 * 255 / 100 = 127.
constexpr double BandOpacity = 50;

// Returns what the command writes to standard output, or an empty string when it cannot be
// started. The exit status is dropped, so callers have to judge a run by its text.
std::string RunCommand(const std::string &command) {
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        while (size_t n = fread(buffer.data(), 1, buffer.size(), p))
            out.append(buffer.data(), n);
        pclose(p);
    }
    return out;
}

// Runs the airfield example afresh for each test and leaves Plot set up on the resulting grid. The
// helpers below add a map, find a sampling point and export, all working on this one Plot.
class AirfieldPlot : public GdiplusSession {
protected:
    void SetUp() override {
        // This override hides the base fixture's SetUp, which therefore has to be called by hand,
        // before anything is drawn.
        GdiplusSession::SetUp();
        const std::filesystem::path suite(SONDREL_SUITE_DIR);
        // Skipping inside SetUp also keeps the test body from running, so no test meets a Plot
        // without its grid.
        if (!std::filesystem::exists(suite / "tessam" / "tessam") ||
            !std::filesystem::exists(suite / "tessam" / "Zephal10"))
            GTEST_SKIP() << "the airfield programs are not built in " << suite;
        const std::filesystem::path example =
            std::filesystem::path(SONDREL_SOURCE_DIR) / "examples" / "airfield";
        // The example is copied because the script writes its results where it runs; the source
        // folder stays as it was. copy_file takes regular files only, so a subfolder in the
        // example would make this throw.
        for (const auto &entry : std::filesystem::directory_iterator(example))
            std::filesystem::copy_file(entry.path(), Folder.Path(entry.path().filename().string()));
        // SUITE and ROOT are set for this one command only, and the script's messages go to
        // demo.out in the test's folder.
        const std::string command = "cd '" + Folder.Path("") + "' && SUITE='" + suite.string() + "' ROOT='" +
                                    SONDREL_SOURCE_DIR + "' bash demo.sh > demo.out 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        Grid = Folder.File("demo.grd");

        Set &o = Plot.AccessPlotOptionsSet_ReadWrite();
        o.SetPrimaryGridFilename(Grid);
        // Levels from 55 to 75 in steps of 5 give 55, 60, 65, 70 and 75, with none between.
        // FindPointInLowestBand relies on 55 and 60 being the two lowest.
        o.SetContourLevelsMethod(Set::ContourLevelsMethod_Manual);
        o.SetContourLevels_Manual_LowestPrimaryLevel(55);
        o.SetContourLevels_Manual_HighestPrimaryLevel(75);
        o.SetContourLevels_Manual_PrimaryLevelSpacing(5);
        o.SetContourLevels_Manual_NumSecondaryLevels(0);
        // The styles are edited in a copy, which takes effect only when it is set back below. The
        // head of the list is taken as the primary style and must exist.
        Set::ContourStyleListType styles = o.GetContourStyles();
        Set::ContourStyleType &primary = styles.GetHead()->Value;
        primary.FillContour = true;
        primary.FillColor = BandColour;
        primary.FillOpacity = BandOpacity;
        primary.Label = "{Level} {Units}";
        o.SetContourStyles(styles);
        Set::LineAnnotations_RuleListType lines = o.GetLineAnnotations_Rules();
        // Sets Show on every rule, so categories other than these two are switched off as well.
        // The DXF check later looks for the layers of these two.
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
        // In degrees, about 2.2 km from north to south. The water reaches beyond the grid on all
        // sides, so a point sampled anywhere in the grid has water under it.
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
        // The road runs from 10 % of the area's height in the west to 90 % in the east, with both
        // ends outside the area.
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
    // well away from both outlines.
    bool FindPointInLowestBand(KVGIS_Point &found) const {
        // The contour of 55 encloses that of 60, so a point inside the first and outside the
        // second has a value between the two levels.
        const KVCG_Polygon low = Plot.ComputeContour(55), next = Plot.ComputeContour(60);
        const KVCG_BBox box = low.GetBoundingBox();
        // Tries points a fortieth of the box apart and takes the first that fits, row by row from
        // the lowest y. An empty box runs no step and gives false.
        for (double y = box.y; y < box.y + box.height; y += box.height / 40)
            for (double x = box.x; x < box.x + box.width; x += box.width / 40) {
                const KVCG_Point p(x, y);
                // The distance of 200 from both outlines keeps the colour of the contour lines out
                // of the sampled pixel.
                if (low.Contains(p) && !next.Contains(p) && low.CalculateDistanceTo(p) > 200 &&
                    next.CalculateDistanceTo(p) > 200) {
                    found = p;
                    return true;
                }
            }
        return false;
    }

    // The zone is that of the origin of the plot's section tree system. Zones are 6 degrees wide
    // and counted from 180 W: a longitude of -75 gives floor(105 / 6) + 1 = 18. The false northing
    // of 0 is the one used north of the equator.
    KVGIS_CoordinateSystem UtmZoneOfTheAirfield() const {
        const KVGIS_Point centre = KVGIS_Transform(KVGIS_Point(0, 0), Plot.GetSectionTreeCoordinateSystem(),
                                                   KVGIS_GetWGS84LongLatCoordinateSystem());
        const int32_t zone = static_cast<int32_t>(std::floor((centre.x + 180) / 6)) + 1;
        return KVGIS_CreateCoordinateSystem_UTM(
            KVGIS_CoordinateSystemOptions_UTM(zone, 500000, 0),
            KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
    }

    // Exports Plot as it stands at the call, so a test has to change its options first. The filter
    // made by CreateNew is owned here and freed on return.
    void Export(const KVGIS_ExportFilterType &type, const std::string &file) {
        LumaraPicture picture(Plot);
        KVGIS_ExportFilter::SharedOptionsType o;
        o.DestinationBaseFile = Folder.File(file);
        o.OutputCoordinateSystem = UtmZoneOfTheAirfield();
        std::unique_ptr<KVGIS_ExportFilter> filter(type.CreateNew());
        filter->PerformExport(picture, o);
    }

    // Members are destroyed in reverse order, so Plot is gone before the folder that holds its
    // grid.
    TemporaryFolder Folder;
    KV_FileName Grid;
    LumaraPlot Plot;
};

TEST_F(AirfieldPlot, TheModelsGridCarriesItsSystemProgramAndFeatures) {
    EXPECT_FALSE(Plot.IsPrimaryGridNull());
    EXPECT_EQ(Str(Plot.GetGridMetricType()), "Aircraft Noise");
    // Only the first three characters are compared; whatever follows DNL in the unit is left open.
    EXPECT_EQ(Str(Plot.GetGridMetricUnit()).substr(0, 3), "DNL");
    EXPECT_TRUE(Plot.AreAnyContourLevelsDefined());
    // A maximum above 75 means that even the highest level set in SetUp has a contour.
    EXPECT_GT(Plot.GetMaxGridValue(), 75);
}

// Draws the bands over the water and compares one pixel of the lowest band with the colour
// computed for it.
TEST_F(AirfieldPlot, BandsOverAShapefileMapShowTheMapThroughThem) {
    AddWaterAndRoads();
    const DrawnPlot drawn = DrawOnImage(Plot, 900, 400);
    // Saved before the checks, so the picture is there to look at when one of them fails.
    SaveDemoPicture(drawn.Image, "airfield-over-shapefile.png");
    KVGIS_Point inBand;
    ASSERT_TRUE(FindPointInLowestBand(inBand));
    const KVR_Color got = drawn.ColorAt(inBand, Plot.GetGridStandardCartesianCoordinateSystem());
    // The band's colour laid over the water with the band's opacity.
    const int32_t alpha = static_cast<int32_t>(BandOpacity) * 255 / 100;
    // Integer blend of one channel, where adding 127 rounds to the nearest value. With alpha 127,
    // red is (250 * 127 + 60 * 128 + 127) / 255 = 155; green comes to 160 and blue to 120.
    const auto blend = [alpha](int32_t top, int32_t under) {
        return (top * alpha + under * (255 - alpha) + 127) / 255;
    };
    const KVR_Color expected(uint8_t(blend(BandColour.GetRed(), WaterColour.GetRed())),
                             uint8_t(blend(BandColour.GetGreen(), WaterColour.GetGreen())),
                             uint8_t(blend(BandColour.GetBlue(), WaterColour.GetBlue())));
    EXPECT_TRUE(Near(got, expected, 3))
        << int(got.GetRed()) << "," << int(got.GetGreen()) << "," << int(got.GetBlue());
}

// Compares the area recorded with each contour with the one GDAL computes from its polygon, then
// looks for the annotation layers in a DXF export of the same plot.
TEST_F(AirfieldPlot, ExportedAreasAgreeWithTheirPolygonsAndTheAnnotationsKeepTheirLayers) {
    if (std::system("ogrinfo --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ogrinfo is not installed";
    // Smoothing changes the exported outlines, not the recorded areas (of the contours as
    // computed): up to half a percent on this grid's smallest contours.
    Plot.AccessPlotOptionsSet_ReadWrite().SetContourSmoothing_SmoothContours(false);
    Export(KVGIS_ShapefileVectorExportFilterType::GetInstance(), "dnl.shp");
    // The file is found by part of its name, and its stem is used below as the table name, since
    // OGR names a shapefile's layer after the file.
    std::string areas;
    for (const auto &entry : std::filesystem::directory_iterator(Folder.Path("")))
        if (entry.path().extension() == ".shp" &&
            entry.path().filename().string().find("ContourLine_Areas") != std::string::npos)
            areas = entry.path().string();
    ASSERT_FALSE(areas.empty());
    const std::string out =
        RunCommand("ogrinfo -q -dialect sqlite -sql \"SELECT Level, Area, ST_Area(geometry) AS G FROM '" +
                   std::filesystem::path(areas).stem().string() + "'\" '" + areas + "'");
    // The shapefile is in UTM, so GDAL's areas are in square metres. The factor takes these as the
    // base unit and leads to the unit of the Area field.
    const double toDefault = Lumara_PhysicalUnit_Area.BaseToDefault(1.0);
    int checked = 0;
    // The search text is 16 characters long, hence the number is read from at + 16. Starting again
    // at at + 1 moves on to the next record.
    for (size_t at = out.find("  Area (Real) = "); at != std::string::npos;
         at = out.find("  Area (Real) = ", at + 1)) {
        const double area = std::stod(out.substr(at + 16));
        // Searching from the record's Area pairs it with its own G, which the query lists after
        // it.
        const size_t g = out.find("  G (Real) = ", at);
        ASSERT_NE(g, std::string::npos);
        const double gdal = std::stod(out.substr(g + 13));
        // The tolerance is relative, a tenth of a percent: an area of 10 may differ by 0.01.
        EXPECT_NEAR(area, gdal * toDefault, 0.001 * area) << out;
        ++checked;
    }
    int nonEmpty = 0;
    for (auto *l = Plot.GetContourLevelList().GetHead(); l; l = l->Next)
        nonEmpty += !Plot.ComputeContour(l->Value.Level).IsEmpty();
    // Without this lower bound, an export without records and a plot without contours would agree
    // at 0 and pass.
    EXPECT_GE(nonEmpty, 3);
    EXPECT_EQ(checked, nonEmpty) << out;

    Export(KVGIS_DXFVectorExportFilterType::GetInstance(), "dnl.dxf");
    const std::string layers =
        RunCommand("ogrinfo -q -dialect sqlite -sql \"SELECT DISTINCT Layer FROM entities\" '" +
                   Folder.Path("dnl.dxf") + "'");
    // The line break in the search text pins the end of the name, so a longer layer name beginning
    // with Runways does not count.
    EXPECT_NE(layers.find("Layer (String) = Runways\n"), std::string::npos) << layers;
    EXPECT_NE(layers.find("Layer (String) = FlightTracks\n"), std::string::npos) << layers;
}

} // namespace
