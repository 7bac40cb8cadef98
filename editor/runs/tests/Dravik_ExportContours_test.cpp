// The contour export of a scenario grid: the five files beside the grid, one line per stored level
// with its level and units, the rings on the cone's circles, the projection and metadata files read
// by outside tools, and the paths that write nothing or fail.

#include "../../../lib/KVF/tests/KVFTestSupport.h"
#include "ContourGridTestSupport.h"
#include "DravikTestSupport.h"
#include "KVGISExportTestSupport.h"
#include "SondrelRingCheck.h"
#include "SondrelTestProcess.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_ExportContours.h"
#include "Dravik_Message.h"
#include "Dravik_RequiredChunks.h"

#include "KVADT_Record.h"
#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_ShapefileFileDataset.h"
#include "KV_Array2D.h"
#include "KV_Exception.h"
#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

using namespace contour_grid_test;
using sondrel_test::HaveProgram;
using sondrel_test::ProgramOutput;
using sondrel_test::XmllintStatus;

// 101 x 101 nodes 20 m apart.
constexpr double Spacing = 20;
constexpr int32_t Nodes = 101;

SRBGF_SectionTree Cone(bool withMetric) {
    return contour_grid_test::Cone(Nodes, Spacing, withMetric);
}

// Two cones of the same peak, PeakOffset east and west of the grid's centre: a level above
// Peak - Slope * PeakOffset cuts them in two separate circles, a lower one in one ring round both.
constexpr double PeakOffset = 300;

SRBGF_SectionTree TwoPeaks() {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    const double half = (Nodes - 1) * Spacing / 2;
    KV_Array2D<double> values(Nodes, Nodes);
    for (int32_t i = 0; i < Nodes; ++i)
        for (int32_t j = 0; j < Nodes; ++j) {
            const double x = i * Spacing - half, y = j * Spacing - half;
            values(i, j) =
                Peak - Slope * std::min(std::hypot(x - PeakOffset, y), std::hypot(x + PeakOffset, y));
        }
    tree.AddBeforeENDFSection(
        new SRBGF_Section_GRID("TwoPeaks", Nodes, Nodes, Spacing, Spacing, SRBGF_Section_GRID::Unit_Meters,
                               KV_Point<double>(CentreE - half, CentreN - half), 0, values));
    return tree;
}

KV_Array<double> Levels(const std::vector<double> &list) {
    KV_Array<double> levels(int32_t(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        levels[int32_t(i)] = list[i];
    return levels;
}

std::string FileText(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The export, with a failure's title and text in the test's report.
void Export(Dravik_Case &aCase, const KV_FileName &grid) {
    try {
        Dravik_ExportContours(aCase, grid);
    } catch (const KV_Exception &e) {
        FAIL() << e.GetNameAndDescription().GetCharPtr();
    }
}

class ContourExport : public ::testing::Test {
protected:
    void SetUp() override {
        // The export renders a picture, which reads the program's resources.
        EnsureFrameworkInitialized();
        Folder =
            fs::temp_directory_path() / ("contour-export-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        Dravik_InsureRequiredChunksPresent(Case);
        Contours = Dravik_GetContours(Case);
        Contours->SetContourLevels(Levels({65, 70, 75}));
        Contours->SetContourCoordinateSystem(Utm18());
    }
    void TearDown() override {
        if (!getenv("KEEPIT"))
            fs::remove_all(Folder);
    }

    KV_FileName Grid(const SRBGF_SectionTree &tree, const char *name = "A.grd") {
        const KV_FileName file(sondrel_test::ProgramPath(Folder / name).c_str());
        SRGF_WriteToSRGFFormatFile(file, tree, SRGF_StreamWriter_Binary);
        return file;
    }
    fs::path Out(const char *suffix) const { return Folder / (std::string("A - Contours") + suffix); }
    KVGIS_ShapefileFileDataset Lines() const {
        KVGIS_ShapefileLoadOptions o;
        o.LoadAttributeData = true;
        o.Filename = KV_FileName(sondrel_test::ProgramPath(Out(".shp")).c_str());
        o.ResolvedFilename = o.Filename;
        o.CoordinateSystem = Utm18().GetCorrespondingCoordinateSystem();
        o.ReportErrors = false;
        KVGIS_ShapefileFileDataset lines(o);
        // Every line written, smoothed as it is, is simple.
        for (int32_t i = 0; i < lines.GetLineInfo().GetLength(); ++i)
            EXPECT_EQ(sondrel_test::FirstInvalidRing(lines.GetLineInfo()[i].Line), "") << "line " << i;
        return lines;
    }
    // "Level LevelUnits" of every line, in file order.
    std::vector<std::string> Records() const {
        std::vector<std::string> records;
        const KVGIS_ShapefileFileDataset lines = Lines();
        for (int32_t i = 0; i < lines.GetLineInfo().GetLength(); ++i) {
            const KVADT_Record &r = lines.GetLineInfo()[i].Record;
            const KVADT_RecordSchema &s = r.GetRecordSchema();
            std::ostringstream text;
            const int32_t level = s.GetFieldIndexIfExists("Level");
            text << (s.GetFieldDatatype(level) == KVADT_Int32
                         ? double(KVADT_Int32Datatype::GetValue(r, level))
                         : KVADT_DoubleDatatype::GetValue(r, level))
                 << " "
                 << KVADT_StringDatatype::GetValue(r, s.GetFieldIndexIfExists("LevelUnits")).GetCharPtr();
            records.push_back(text.str());
        }
        return records;
    }

    fs::path Folder;
    Dravik_Case Case;
    Dravik_Chunk_Contours *Contours = nullptr;
};

TEST_F(ContourExport, WritesOneLinePerLevelOnTheConesCircles) {
    Export(Case, Grid(Cone(true)));
    for (const char *suffix : {".shp", ".shx", ".dbf", ".shp.xml", ".prj"})
        EXPECT_TRUE(fs::exists(Out(suffix))) << suffix;
    for (const char *suffix : {"_Lines.shp", "_Lines.shx", "_Lines.dbf"})
        EXPECT_FALSE(fs::exists(Out(suffix))) << suffix;
    EXPECT_EQ(Records(), (std::vector<std::string>{"65 dB", "70 dB", "75 dB"}));

    const KVGIS_ShapefileFileDataset lines = Lines();
    const double levels[] = {65, 70, 75};
    for (int32_t i = 0; i < 3; ++i) {
        double worst = 0;
        size_t points = 0;
        // The dataset hands its lines out in long-lat; the circles are measured in the zone.
        const KVCG_Line line =
            KVGIS_Transform(lines.GetLineInfo()[i].Line, KVGIS_GetWGS84LongLatCoordinateSystem(),
                            Utm18().GetCorrespondingCoordinateSystem());
        for (const auto &part : PartsOf(line))
            for (const KVGIS_Point &p : part) {
                worst = std::max(worst,
                                 std::fabs(std::hypot(p.x - CentreE, p.y - CentreN) - RadiusOf(levels[i])));
                ++points;
            }
        EXPECT_GT(points, 20u) << levels[i];
        // The grid's linear interpolation and the smoothing stay within a fraction of a cell.
        EXPECT_LT(worst, Spacing / 4) << levels[i];
    }
}

// Each closed or open line of a level is a feature of its own, carrying the level: a level that
// cuts both peaks gives two single-part lines, one below the saddle a single ring round both.
TEST_F(ContourExport, EachRingOfALevelIsASinglePartLineOfItsOwn) {
    Contours->SetContourLevels(Levels({90, 80}));
    Export(Case, Grid(TwoPeaks()));
    EXPECT_EQ(Records(), (std::vector<std::string>{"90 dB", "90 dB", "80 dB"}));

    const KVGIS_ShapefileFileDataset lines = Lines();
    ASSERT_EQ(lines.GetLineInfo().GetLength(), 3);
    std::vector<double> centresEast;
    for (int32_t i = 0; i < 3; ++i) {
        const KVCG_Line line =
            KVGIS_Transform(lines.GetLineInfo()[i].Line, KVGIS_GetWGS84LongLatCoordinateSystem(),
                            Utm18().GetCorrespondingCoordinateSystem());
        const auto parts = PartsOf(line);
        ASSERT_EQ(parts.size(), 1u) << i;
        EXPECT_GT(parts[0].size(), 20u) << i;
        const KV_Rectangle<double> box = line.GetBoundingBox();
        centresEast.push_back(box.x + box.width / 2 - CentreE);
        if (i < 2) // a circle about one peak
            EXPECT_NEAR(box.width, 2 * RadiusOf(90), Spacing) << i;
        else // round both peaks
            EXPECT_NEAR(box.width, 2 * (RadiusOf(80) + PeakOffset), Spacing);
    }
    std::sort(centresEast.begin(), centresEast.begin() + 2);
    EXPECT_NEAR(centresEast[0], -PeakOffset, Spacing);
    EXPECT_NEAR(centresEast[1], PeakOffset, Spacing);
    EXPECT_NEAR(centresEast[2], 0, Spacing);

    if (HaveProgram("ogrinfo")) {
        const std::string info = ProgramOutput({"ogrinfo", "-ro", "-al", Out(".shp").string()});
        EXPECT_NE(info.find("Feature Count: 3"), std::string::npos) << info;
        EXPECT_EQ(info.find("MULTILINESTRING"), std::string::npos) << info;
        EXPECT_NE(info.find("LINESTRING ("), std::string::npos) << info;
    }
}

// Just below the saddle of two peaks the ring round both has a waist a fraction of a cell wide,
// and just above it two circles nearly touch; smoothed, every exported line stays simple (the
// lines helper checks each) and within half a cell of the unsmoothed contour.
TEST_F(ContourExport, RingsBesideASaddleStaySimpleWhenSmoothed) {
    const double saddle = Peak - Slope * PeakOffset;
    const std::vector<double> levels = {saddle - 0.02, saddle - 0.002, saddle + 0.002, saddle + 0.02};
    Contours->SetContourLevels(Levels(levels));
    const SRBGF_SectionTree tree = TwoPeaks();
    Export(Case, Grid(tree));
    const KVGIS_ShapefileFileDataset lines = Lines();
    ASSERT_GE(lines.GetLineInfo().GetLength(), 4);
    const KVGIS_CoordinateSystem zone = Utm18().GetCorrespondingCoordinateSystem();
    std::vector<KVCG_Polygon> unsmoothed;
    for (const double level : levels)
        unsmoothed.push_back(KVGIS_Transform(SRBGF_SectionTreeUtil_ComputeContour(tree, level),
                                             SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree),
                                             zone));
    for (int32_t i = 0; i < lines.GetLineInfo().GetLength(); ++i) {
        const KVCG_Line line =
            KVGIS_Transform(lines.GetLineInfo()[i].Line, KVGIS_GetWGS84LongLatCoordinateSystem(), zone);
        double worst = 0;
        for (const auto &part : PartsOf(line))
            for (const KVGIS_Point &p : part) {
                double nearest = 1e300;
                for (const KVCG_Polygon &contour : unsmoothed)
                    nearest = std::min(nearest, contour.CalculateDistanceTo(p));
                worst = std::max(worst, nearest);
            }
        EXPECT_LT(worst, Spacing / 2) << "line " << i;
    }
}

// Levels above the peak draw nothing: the three shapefile files still come, with no features and
// the level fields, so that readers see an empty contour set rather than a missing one.
TEST_F(ContourExport, LevelsThatCutNothingGiveAnEmptyShapefileWithTheLevelFields) {
    Contours->SetContourLevels(Levels({120, 130}));
    Export(Case, Grid(Cone(true)));
    for (const char *suffix : {".shp", ".shx", ".dbf", ".shp.xml", ".prj"})
        EXPECT_TRUE(fs::exists(Out(suffix))) << suffix;
    for (const char *suffix : {"_Lines.shp", "_Lines.shx", "_Lines.dbf", "_Lines.prj"})
        EXPECT_FALSE(fs::exists(Out(suffix))) << suffix;
    const KVGIS_ShapefileFileDataset lines = Lines();
    EXPECT_EQ(lines.GetLineInfo().GetLength(), 0);
    const KVADT_RecordSchema &schema = lines.GetAttributeRecordSchema();
    EXPECT_GE(schema.GetFieldIndexIfExists("Level"), 0);
    EXPECT_GE(schema.GetFieldIndexIfExists("LevelUnits"), 0);
    if (HaveProgram("ogrinfo")) {
        const std::string info = ProgramOutput({"ogrinfo", "-ro", "-al", Out(".shp").string()});
        EXPECT_NE(info.find("Feature Count: 0"), std::string::npos) << info;
        EXPECT_NE(info.find("Level: "), std::string::npos) << info;
        EXPECT_NE(info.find("LevelUnits: "), std::string::npos) << info;
    }
}

// The export leaves exactly its own files beside the grid, whichever system the contours are in:
// no projection file of the filter's intermediate lines, neither from this export nor from an
// older one.
TEST_F(ContourExport, LeavesExactlyItsOwnFilesBesideTheGrid) {
    for (const auto &system : {Utm18(), LongLat()}) {
        Contours->SetContourCoordinateSystem(system);
        const KV_FileName grid = Grid(Cone(true));
        std::ofstream(Out("_Lines.prj")) << "stale";
        Export(Case, grid);
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(Folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"A - Contours.cpg", "A - Contours.dbf", "A - Contours.prj",
                                                   "A - Contours.shp", "A - Contours.shp.xml",
                                                   "A - Contours.shx", "A.grd"}))
            << system.GetCoordinateSystemCode();
    }
}

// Contours in a local flat-earth system, which a .prj file cannot express, get no projection file:
// neither one of error text nor the one an export in another system left.
TEST_F(ContourExport, AFlatEarthSystemGetsNoProjectionFile) {
    KVGIS_CoordinateSystemInputToken flat = LongLat();
    flat.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_XY);
    Contours->SetContourCoordinateSystem(flat);
    const KV_FileName grid = Grid(Cone(true));
    std::ofstream(Out(".prj")) << "GEOGCS[\"an older export\"]";
    EXPECT_FALSE(Dravik_ExportContours(Case, grid));
    EXPECT_FALSE(fs::exists(Out(".prj")));
    EXPECT_FALSE(fs::exists(Out("_Lines.prj")));
    EXPECT_TRUE(fs::exists(Out(".shp")));
    Contours->SetContourCoordinateSystem(Utm18());
    EXPECT_TRUE(Dravik_ExportContours(Case, grid));
    EXPECT_NE(FileText(Out(".prj")).find("UTM"), std::string::npos) << FileText(Out(".prj"));
}

TEST_F(ContourExport, LevelsAreDrawnInStoredOrderWithRepeatsAndEmptyUnitsWithoutAMetric) {
    Contours->SetContourLevels(Levels({75, 65, 75}));
    Export(Case, Grid(Cone(false)));
    EXPECT_EQ(Records(), (std::vector<std::string>{"75 ", "65 ", "75 "}));
}

TEST_F(ContourExport, TheMetadataBoxIsTheUnionOfTheContoursLongLatBoxes) {
    const SRBGF_SectionTree tree = Cone(true);
    Export(Case, Grid(tree));
    // Contours come in the grid's standard plane about its centre.
    const KVGIS_CoordinateSystemTransformation toLongLat =
        KVGIS_GetTransformation(SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree),
                                KVGIS_GetWGS84LongLatCoordinateSystem());
    KV_Rectangle<double> box =
        toLongLat.Transform(SRBGF_SectionTreeUtil_ComputeContour(tree, 65)).GetBoundingBox();
    for (double level : {70.0, 75.0})
        box = KV_Union(
            box, toLongLat.Transform(SRBGF_SectionTreeUtil_ComputeContour(tree, level)).GetBoundingBox());
    const std::string xml = FileText(Out(".shp.xml"));
    char expected[200];
    std::snprintf(expected, sizeof expected, "<westbc>%.6f</westbc>", box.x);
    EXPECT_NE(xml.find(expected), std::string::npos) << expected;
    std::snprintf(expected, sizeof expected, "<eastbc>%.6f</eastbc>", box.x + box.width);
    EXPECT_NE(xml.find(expected), std::string::npos) << expected;
    std::snprintf(expected, sizeof expected, "<northbc>%.6f</northbc>", box.y + box.height);
    EXPECT_NE(xml.find(expected), std::string::npos) << expected;
    std::snprintf(expected, sizeof expected, "<southbc>%.6f</southbc>", box.y);
    EXPECT_NE(xml.find(expected), std::string::npos) << expected;
    if (HaveProgram("xmllint")) {
        EXPECT_EQ(XmllintStatus(Out(".shp.xml")), 0);
    }

    // Contours above the peak are all empty: the box is four zeros.
    Contours->SetContourLevels(Levels({120, 130}));
    Export(Case, Grid(tree));
    const std::string empty = FileText(Out(".shp.xml"));
    for (const char *tag : {"<westbc>0.000000</westbc>", "<eastbc>0.000000</eastbc>",
                            "<northbc>0.000000</northbc>", "<southbc>0.000000</southbc>"})
        EXPECT_NE(empty.find(tag), std::string::npos) << tag;
}

// A site at 179.93 E 17.75 S with its grid across the antimeridian, contours in long-lat: every
// step of a line is a short one (no segment round the globe), every ring is simple, and the
// metadata box is the contours' own, its east bound west of 180 as for a box across the 180th
// meridian.
TEST_F(ContourExport, LongLatContoursAcrossTheAntimeridianStayShortValidAndBoxed) {
    // A grid as the models write it, in metres about the case's reference point: 101 x 101 nodes
    // 400 m apart. The levels are circles of 8, 12 and 16 km, and one of 21 km that the grid's
    // edges cut.
    constexpr double WideSpacing = 400;
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(
        new SRBGF_Section_CART(179.93, -17.75, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    const double half = (Nodes - 1) * WideSpacing / 2;
    KV_Array2D<double> values(Nodes, Nodes);
    for (int32_t i = 0; i < Nodes; ++i)
        for (int32_t j = 0; j < Nodes; ++j)
            values(i, j) = Peak - Slope * std::hypot(i * WideSpacing - half, j * WideSpacing - half);
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Cone", Nodes, Nodes, WideSpacing, WideSpacing,
                                                     SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(-half, -half), 0, values));
    Contours->SetContourLevels(Levels({-300, -500, -700, -950}));
    Contours->SetContourCoordinateSystem(LongLat());
    Dravik_MessageSetGenerator messages;
    try {
        Dravik_ExportContours(Case, Grid(tree), &messages);
    } catch (const KV_Exception &e) {
        FAIL() << e.GetNameAndDescription().GetCharPtr();
    }
    // The lines stay whole across the meridian, their longitudes past 180: the export says so.
    std::vector<std::string> notes;
    const Dravik_MessageSet set = messages.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        notes.push_back(it.Value().Description.GetCharPtr());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("cross the 180th meridian: each line is kept whole"), std::string::npos)
        << notes[0];

    KVGIS_ShapefileLoadOptions o;
    o.Filename = KV_FileName(sondrel_test::ProgramPath(Out(".shp")).c_str());
    o.ResolvedFilename = o.Filename;
    o.CoordinateSystem = LongLat().GetCorrespondingCoordinateSystem();
    o.ReportErrors = false;
    const KVGIS_ShapefileFileDataset lines(o);
    ASSERT_EQ(lines.GetLineInfo().GetLength(), 4);
    // Two grid cells in degrees of longitude at 17.75 S: the steps of the circles inside the grid.
    // The ring the edges cut runs straight along them between its crossings and the corners.
    const double degreesPerMetre = 1 / (111320 * std::cos(17.75 * M_PI / 180));
    double west = 1000, east = -1000;
    for (int32_t i = 0; i < lines.GetLineInfo().GetLength(); ++i) {
        const KVCG_Line &line = lines.GetLineInfo()[i].Line;
        const double longest = (i < 3 ? 2 * WideSpacing : 2 * half) * degreesPerMetre;
        for (const auto &part : PartsOf(line))
            for (size_t k = 1; k < part.size(); ++k)
                ASSERT_LT(std::fabs(part[k].x - part[k - 1].x), longest)
                    << "line " << i << ": " << part[k - 1].x << " to " << part[k].x;
        EXPECT_EQ(sondrel_test::FirstInvalidRing(line), "") << "line " << i;
        west = std::min(west, line.GetBoundingBox().x);
        east = std::max(east, line.GetBoundingBox().x + line.GetBoundingBox().width);
    }
    // The 21 km level reaches the grid's edges, 20 km from the site: 0.189 degrees of longitude.
    EXPECT_NEAR(west, 179.93 - 0.189, 0.002);
    EXPECT_NEAR(east, 179.93 + 0.189, 0.002);

    const std::string xml = FileText(Out(".shp.xml"));
    const auto bound = [&xml](const std::string &tag) {
        const size_t at = xml.find("<" + tag + ">");
        return at == std::string::npos ? 1e9 : std::stod(xml.substr(at + tag.size() + 2));
    };
    EXPECT_NEAR(bound("westbc"), west, 0.001);
    EXPECT_NEAR(bound("eastbc"), east - 360, 0.001);
    EXPECT_NEAR(bound("northbc"), -17.75 + 0.181, 0.002);
    EXPECT_NEAR(bound("southbc"), -17.75 - 0.181, 0.002);
}

TEST_F(ContourExport, OutsideToolsReadTheLinesAndTheProjection) {
    if (!HaveProgram("ogrinfo") || !HaveProgram("gdalsrsinfo"))
        GTEST_SKIP()
            << "GDAL's ogrinfo or gdalsrsinfo is not installed; the outside readers' check is skipped";
    Export(Case, Grid(Cone(true)));
    const std::string info = ProgramOutput({"ogrinfo", "-ro", "-al", Out(".shp").string()});
    EXPECT_NE(info.find("Geometry: Line String"), std::string::npos) << info;
    EXPECT_NE(info.find("Feature Count: 3"), std::string::npos) << info;
    // Whole levels are stored in an integer column.
    const size_t first = info.find("Level (Integer) = 65"), second = info.find("Level (Integer) = 70"),
                 third = info.find("Level (Integer) = 75");
    ASSERT_NE(first, std::string::npos) << info;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_NE(info.find("LevelUnits (String) = dB"), std::string::npos) << info;
    EXPECT_NE(ProgramOutput({"gdalsrsinfo", "-o", "proj4", Out(".prj").string()}).find("+proj=utm +zone=18"),
              std::string::npos);

    Contours->SetContourCoordinateSystem(LongLat());
    Export(Case, Grid(Cone(true)));
    EXPECT_NE(ProgramOutput({"gdalsrsinfo", "-o", "proj4", Out(".prj").string()}).find("+proj=longlat"),
              std::string::npos);
}

// The cone of Cone(), about the point of the given UTM coordinates in the zone given.
SRBGF_SectionTree ConeInZone(int32_t zone, double falseNorthing, double easting, double northing) {
    return contour_grid_test::Cone(Nodes, Spacing, true, zone, falseNorthing, easting, northing);
}

TEST_F(ContourExport, AUTMZoneNotFixedIsTheZoneOfTheGridsCentreAndTheNotesSayWhich) {
    const struct {
        const char *Name;
        int32_t GridZone;
        double FalseNorthing, Northing;
        KVGIS_CoordinateSystemOptions_UTM::FalseNorthingMethodType Method;
        const char *CentralMeridian; // in the well-known text
    } cases[] = {
        {"zone 18 north", 18, 0, CentreN,
         KVGIS_CoordinateSystemOptions_UTM::FalseNorthing_NorthernHemisphereDefault, "-75"},
        {"zone 56 south", 56, 10000000, 6250000,
         KVGIS_CoordinateSystemOptions_UTM::FalseNorthing_SouthernHemisphereDefault, "153"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // As a case file leaves it without the key: the default zone, not fixed.
        KVGIS_CoordinateSystemInputToken varying = Utm18();
        KVGIS_CoordinateSystemOptions_UTM utm;
        utm.SetFalseNorthingMethod(c.Method);
        varying.SetOptions_UTM(utm);
        ASSERT_FALSE(varying.GetOptions_UTM().GetZoneFixed());
        Contours->SetContourCoordinateSystem(varying);
        const KV_FileName grid = Grid(ConeInZone(c.GridZone, c.FalseNorthing, CentreE, c.Northing));
        Dravik_MessageSetGenerator messages;
        try {
            Dravik_ExportContours(Case, grid, &messages);
        } catch (const KV_Exception &e) {
            FAIL() << e.GetNameAndDescription().GetCharPtr();
        }
        const std::string zone = std::to_string(c.GridZone);
        const std::string prj = FileText(Out(".prj"));
        EXPECT_NE(prj.find("PROJCS[\"UTM zone " + zone + "\""), std::string::npos) << prj;
        EXPECT_NE(prj.find("PARAMETER[\"central_meridian\"," + std::string(c.CentralMeridian)),
                  std::string::npos)
            << prj;
        EXPECT_NE(FileText(Out(".shp.xml")).find("<utmzone>" + zone + "</utmzone>"), std::string::npos);
        std::vector<Dravik_Message> notes;
        const Dravik_MessageSet set = messages.GetMessageSet();
        for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
            notes.push_back(it.Value());
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].Category, Dravik_MessageCategory_Note);
        EXPECT_NE(std::string(notes[0].Description.GetCharPtr())
                      .find("are written in UTM zone " + zone + ", the zone of the grid's centre"),
                  std::string::npos)
            << notes[0].Description.GetCharPtr();

        // The lines are those of the zone fixed by the user.
        const std::string lines = FileText(Out(".shp"));
        KVGIS_CoordinateSystemInputToken fixed = varying;
        utm.SetZone(c.GridZone);
        utm.SetZoneFixed(true);
        fixed.SetOptions_UTM(utm);
        Contours->SetContourCoordinateSystem(fixed);
        Export(Case, grid);
        EXPECT_EQ(lines, FileText(Out(".shp")));
    }
}

TEST_F(ContourExport, WithoutAGridToComputeTheOldFilesGoAndTheProjectionStays) {
    Export(Case, Grid(Cone(true)));
    Dravik_GetRun(Case)->SetGrid_Compute(false);
    Export(Case, Grid(Cone(true)));
    for (const char *suffix : {".shp", ".shx", ".dbf", ".shp.xml"})
        EXPECT_FALSE(fs::exists(Out(suffix))) << suffix;
    EXPECT_TRUE(fs::exists(Out(".prj")));
}

TEST_F(ContourExport, AMissingGridNamesItsPathAndTheStepThatWritesIt) {
    const fs::path grid = Folder / "A.grd";
    try {
        Dravik_ExportContours(Case, KV_FileName(sondrel_test::ProgramPath(grid).c_str()));
        FAIL() << "no exception";
    } catch (const KV_Exception &e) {
        EXPECT_STREQ(e.GetName().GetCharPtr(), "Grid Not Found");
        EXPECT_EQ(sondrel_test::SystemText(e.GetDescription().GetCharPtr()),
                  "The file \"" + grid.string() +
                      "\" is missing.  Either the \"Create Grid\" step has not been performed, or an error "
                      "occurred while running the case.");
    }
}

TEST_F(ContourExport, NoLevelsIsRefusedAndWritesNothing) {
    Export(Case, Grid(Cone(true)));
    Contours->SetContourLevels(Levels({}));
    EXPECT_THROW(Dravik_ExportContours(Case, Grid(Cone(true))), KV_Exception);
    for (const char *suffix : {".shp", ".shx", ".dbf", ".shp.xml", "_Lines.shp"})
        EXPECT_FALSE(fs::exists(Out(suffix))) << suffix;
    try {
        Dravik_ExportContours(Case, Grid(Cone(true)));
    } catch (const KV_Exception &e) {
        EXPECT_NE(std::string(e.GetDescription().GetCharPtr()).find("hold no contour levels"),
                  std::string::npos);
    }
}
} // namespace
