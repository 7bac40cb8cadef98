// The cone plot exported to GIS files as the batch exports will: through the buffering vector
// export onto a shapefile set and a DXF file, read back by GDAL's ogrinfo.

#include "KVGIS_ContinuousLongitudes.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_DXFFileDataset.h"
#include "KVGIS_DXFVectorExportFilter.h"
#include "KVGIS_ExportFilter.h"
#include "KVGIS_GeodesicSupport.h"
#include "KVGIS_ShapefileFileDataset.h"
#include "KVGIS_ShapefileVectorExportFilter.h"
#include "KV_Assert.h"
#include "LumaraDrawingTestSupport.h"
#include "Lumara_ContourAreas.h"
#include "Lumara_ExportOptions.h"
#include "Lumara_PhysicalUnits.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionTreeUtil_GridPointApplicator.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SondrelProgramText.h"
#include "SondrelRingCheck.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

using namespace lumara_test;
using Set = LumaraPlotOptionsSet;

// Tests that need GDAL to read their files back call this first and skip themselves when it is
// false, so a machine without ogrinfo reports a skip and not a failure.
bool HaveOgrinfo() {
    return sondrel_test::HaveProgram("ogrinfo");
}

// One definition serves both directions: Export writes in this system and ExportedShapefileOptions
// reads in it. If the two differed, rings read back would land elsewhere on the ellipsoid and
// their areas would no longer match the records.
KVGIS_CoordinateSystem UtmZone18() {
    return KVGIS_CreateCoordinateSystem_UTM(
        KVGIS_CoordinateSystemOptions_UTM(18, 500000, 0),
        KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
}

// How the plotter's own shapefile reader opens an exported file of the cone's UTM zone.
KVGIS_ShapefileLoadOptions ExportedShapefileOptions(const std::string &shapefile) {
    KVGIS_ShapefileLoadOptions options;
    // Callers pass the full path they found by scanning the output folder, so the name as given
    // and the resolved name are the same.
    options.Filename = options.ResolvedFilename =
        KV_FileName(KV_String(sondrel_test::ProgramText(shapefile).c_str()));
    options.CoordinateSystem = UtmZone18();
    options.ReportErrors = false;
    return options;
}

// Fixture for a plot of one synthetic cone, whose contours are circles of known radius. SetUp
// writes the grid and sets the plot's options; a test then changes options on Plot, calls Export
// and reads the files back from Folder. Derived fixtures run this SetUp first and override parts
// of it.
class ConeExport : public GdiplusSession {
protected:
    void SetUp() override {
        GdiplusSession::SetUp();
        Set &o = Plot.AccessPlotOptionsSet_ReadWrite();
        o.SetPrimaryGridFilename(WriteGrid(Folder, "cone.grd", MakeConeTree()));
        o.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
        Set::ContourLevels_ManualExact_LevelsListType levels;
        // One list entry holds a whole row of levels as text, all drawn in the one style named
        // beside it. Tests built on these options expect exactly these four levels back.
        levels.AddToTail({"60, 65, 80, 90", Set::GetContourStyleID_Primary()});
        o.SetContourLevels_ManualExact_Levels(levels);
        Set::ContourStyleListType styles = o.GetContourStyles();
        // The style list is a copy, so the change takes effect only once the list is set back
        // below. Only the style at the head of the list is filled.
        styles.GetHead()->Value.FillContour = true;
        o.SetContourStyles(styles);
        // Unsmoothed contours stay close to the cone's true circles, which lets the tests compare
        // them with areas worked out from Cone::Radius.
        o.SetContourSmoothing_SmoothContours(false);
    }
    void Export(const KVGIS_ExportFilterType &type, const std::string &file) {
        // The picture is built anew from Plot on each call, so option changes made since the
        // previous export are picked up.
        LumaraPicture picture(Plot);
        KVGIS_ExportFilter::SharedOptionsType o;
        // The name is only a base: the shapefile export puts its contours in files with longer
        // names, which is why the tests search the folder instead of opening this name.
        o.DestinationBaseFile = Folder.File(file);
        o.OutputCoordinateSystem = UtmZone18();
        std::unique_ptr<KVGIS_ExportFilter> filter(type.CreateNew());
        filter->PerformExport(picture, o);
    }
    // Level -> (Area, area GDAL computes, Topology) of the exported contour polygons.
    struct Row {
        // Area is in the plotter's default area units, as the record stores it; GdalArea is in the
        // square metres of the UTM output. They must be brought to one unit before they are
        // compared.
        double Area, GdalArea;
        std::string Topology, LevelUnits, AreaUnits;
    };
    // Runs a query through ogrinfo and parses its text, one "name (type) = value" line per column.
    // A second feature with the same level would replace the first in the map, so the size of the
    // result counts levels, not features.
    std::map<double, Row> AreasOf(const std::string &shapefile) {
        // GDAL names the layer of a shapefile after the file without its extension, and the query
        // has to use that name.
        const std::string layer = std::filesystem::path(shapefile).stem().string();
        const std::string out =
            RunCommand({"ogrinfo", "-q", "-dialect", "sqlite", "-sql",
                        "SELECT Level, Area, ST_Area(geometry) AS G, Topology, LevelUnits, AreaUnits FROM '" +
                            layer + "'",
                        shapefile});
        std::map<double, Row> rows;
        std::istringstream in(out);
        std::string line;
        double level = 0;
        Row row{};
        // Skips the equals sign and the space after it: "  Level (Real) = 65" gives "65". It must
        // be called only on lines that hold an equals sign, hence inside the matched branches
        // below.
        const auto value = [](const std::string &l) { return l.substr(l.find('=') + 2); };
        while (std::getline(in, line)) {
            // The two leading spaces and the " (" after the name make the match exact: "  Area ("
            // does not match a line for AreaUnits, nor "  Level (" one for LevelUnits.
            if (line.find("  Level (") != std::string::npos)
                level = std::stod(value(line));
            else if (line.find("  Area (") != std::string::npos)
                row.Area = std::stod(value(line));
            else if (line.find("  G (") != std::string::npos)
                row.GdalArea = std::stod(value(line));
            else if (line.find("  LevelUnits (") != std::string::npos)
                row.LevelUnits = value(line);
            else if (line.find("  Topology (") != std::string::npos)
                row.Topology = value(line);
            else if (line.find("  AreaUnits (") != std::string::npos) {
                // AreaUnits is the last column selected, so by now the other fields of this
                // feature have been read and the row can be stored. Moving the column within the
                // SELECT would store rows half filled.
                row.AreaUnits = value(line);
                rows[level] = row;
            }
        }
        return rows;
    }
    // Returns the first match in directory order, which is unspecified, or an empty string when
    // there is none. The folder should therefore hold the output of one export at a time, and
    // callers assert that the result is not empty.
    std::string AreasShapefile() const {
        for (const auto &entry : std::filesystem::directory_iterator(Folder.Path("")))
            if (entry.path().extension() == ".shp" &&
                entry.path().string().find("Areas") != std::string::npos &&
                entry.path().string().find("Contour") != std::string::npos)
                return entry.path().string();
        return {};
    }

    // Declared before Plot and so destroyed after it: the folder with the grid file outlives the
    // plot that was given its name.
    TemporaryFolder Folder;
    LumaraPlot Plot;
};

// Ties three areas together for each level: the one in the record, the one GDAL computes from the
// exported polygon, and the one the cone's geometry predicts.
TEST_F(ConeExport, ShapefileHoldsOnePolygonPerLevelWithItsRecord) {
    if (!HaveOgrinfo())
        GTEST_SKIP() << "ogrinfo is not installed";
    // Default area units per square metre. Multiplying takes GDAL's square metres to the units of
    // the Area field.
    const double toDefault = Lumara_PhysicalUnit_Area.BaseToDefault(1.0);
    const double pi = std::acos(-1.0);
    for (auto topology :
         {Set::ContourTopology_OverlappingPolygons, Set::ContourTopology_AdjacentNestedRings}) {
        Plot.AccessPlotOptionsSet_ReadWrite().SetContourTopology(topology);
        const std::string name = topology == Set::ContourTopology_OverlappingPolygons ? "over" : "rings";
        Export(KVGIS_ShapefileVectorExportFilterType::GetInstance(), name + ".shp");
        const std::string shapefile = AreasShapefile();
        ASSERT_FALSE(shapefile.empty());
        // The rows must be read before the folder is emptied below; after that only the parsed
        // values are left.
        const std::map<double, Row> rows = AreasOf(shapefile);
        std::filesystem::remove_all(Folder.Path(""));
        std::filesystem::create_directories(Folder.Path(""));
        // Having all four levels is a condition for going on, as rows.at would throw on a missing
        // one. Looking up by double is exact here because the levels are whole numbers.
        ASSERT_EQ(rows.size(), 4u) << name;
        const double levels[] = {60, 65, 80, 90};
        for (int i = 0; i < 4; ++i) {
            const Row &r = rows.at(levels[i]);
            // The record's area agrees with the polygon's own.
            EXPECT_NEAR(r.Area, r.GdalArea * toDefault, 0.001 * r.Area) << name << " " << levels[i];
            const double outer = Cone::Radius(levels[i]);
            // In nested rings a level's polygon ends where the next higher level begins: the ring
            // for 60 has the circle of 65 as its hole. The highest level, 90, has nothing above it
            // and stays a full disc, hence 0.
            const double inner = i < 3 ? Cone::Radius(levels[i + 1]) : 0;
            // Overlapping polygons are full discs whatever lies inside them, so the inner circle
            // is taken off only for nested rings.
            const double expected =
                pi *
                (outer * outer - (topology == Set::ContourTopology_AdjacentNestedRings ? inner * inner : 0));
            // The 1 % leaves room for the contour being a polygon traced through grid cells and
            // not a true circle. The comparison of record and polygon above can be ten times
            // tighter, as both describe the same outline.
            EXPECT_NEAR(r.GdalArea, expected, 0.01 * expected) << name << " " << levels[i];
            EXPECT_EQ(r.Topology, topology == Set::ContourTopology_OverlappingPolygons
                                      ? "Overlapping Polygons"
                                      : "Adjacent Nested Rings");
            EXPECT_EQ(r.LevelUnits, "dB");
            EXPECT_EQ(r.AreaUnits, Str(Lumara_PhysicalUnit_Area.GetDefaultUnitsName()));
        }
    }
}

// With smoothing on, the exported lines and areas are the smoothed contours: their records carry
// the area of what was exported, not of the contour before smoothing. A coarse cone makes the
// smoothing move the outline far enough to tell the two apart (0.2 % at 800 m, 0.9 % at 400 m).
class SmoothedConeExport : public ConeExport {
protected:
    void SetUp() override {
        // The base fixture must run first: it sets the fill and the other options kept here, and
        // what follows replaces its grid, its levels and its smoothing setting.
        ConeExport::SetUp();
        Set &o = Plot.AccessPlotOptionsSet_ReadWrite();
        // 21 nodes 100 m apart make a cone 2 km across with few nodes on each contour, so that
        // smoothing has corners to round.
        o.SetPrimaryGridFilename(WriteGrid(Folder, "coarse.grd", MakeConeTree(21, 100)));
        Set::ContourLevels_ManualExact_LevelsListType levels;
        levels.AddToTail({"60, 70, 80", Set::GetContourStyleID_Primary()});
        o.SetContourLevels_ManualExact_Levels(levels);
        o.SetContourSmoothing_SmoothContours(true);
    }
    // Like AreasShapefile, but the caller picks "Lines" or "Areas". The extension test passes over
    // the companion files that share the shapefile's name. The result is empty when nothing
    // matches.
    std::string ShapefileOf(const std::string &kind) const {
        for (const auto &entry : std::filesystem::directory_iterator(Folder.Path("")))
            if (entry.path().extension() == ".shp" && entry.path().string().find(kind) != std::string::npos &&
                entry.path().string().find("Contour") != std::string::npos)
                return entry.path().string();
        return {};
    }
    // Level -> (record's area in square metres, area of the exported ring in square metres), read
    // back with the plotter's own shapefile reader (which holds shapes in long-lat) and area.
    std::map<double, std::pair<double, double>> ExportedAreas(const std::string &shapefile) {
        // The schema, lines, areas and records used below are references into this dataset, so it
        // has to live until the map is filled.
        const KVGIS_ShapefileFileDataset dataset(ExportedShapefileOptions(shapefile));
        const double toDefault = Lumara_PhysicalUnit_Area.BaseToDefault(1.0);
        const KVADT_RecordSchema &schema = dataset.GetAttributeRecordSchema();
        const int32_t levelField = schema.GetFieldIndex("Level");
        const int32_t areaField = schema.GetFieldIndex("Area");
        // The dBase file holds whole numbers as integers.
        const auto number = [&](const KVADT_Record &record, int32_t field) {
            // The type belongs to the field, not to one record: a column of 60, 70 and 80 can come
            // back as integers where one holding 72.2 cannot. Widening to double gives the same
            // map key in both cases.
            return schema.GetFieldSchema(field).GetDatatype() == KVADT_Double
                       ? KVADT_DoubleDatatype::GetValue(record, field)
                       : double(KVADT_Int32Datatype::GetValue(record, field));
        };
        std::map<double, std::pair<double, double>> areas;
        // Shared by the two loops below, so lines and areas pass the same validity check and are
        // measured by the same function. A second ring at the same level would overwrite the first
        // entry.
        const auto add = [&](const KVCG_Polygon &ring, const KVADT_Record &record) {
            // Every exported ring, line or area, is simple.
            EXPECT_EQ(sondrel_test::FirstInvalidRing(ring), "") << shapefile;
            // Dividing by the factor turns the record's default units back into square metres, the
            // unit of the area computed beside it.
            areas[number(record, levelField)] = {
                number(record, areaField) / toDefault,
                KVGIS_ComputeAreaInSquareMeters(ring,
                                                KVGIS_ShapefileFileDataset::GetDatasetCoordinateSystem())};
        };
        // A shapefile holds shapes of one kind, so for a given file one of these two loops finds
        // nothing to add.
        for (int32_t i = 0; i < dataset.GetLineInfo().GetLength(); ++i) {
            const KVGIS_ShapefileFileDataset_LineInfoStruct &line = dataset.GetLineInfo()[i];
            KVCG_Polygon ring;
            // Assigning through the base class copies the line's points into the polygon, so that
            // a contour exported as a line can be measured as the area it encloses.
            static_cast<KVCG_Line &>(ring) = line.Line;
            add(ring, line.Record);
        }
        for (int32_t i = 0; i < dataset.GetAreaInfo().GetLength(); ++i)
            add(dataset.GetAreaInfo()[i].Area, dataset.GetAreaInfo()[i].Record);
        return areas;
    }
};

// Exports both topologies with smoothing on and compares each record with the area of the ring
// that was written, for the line files as well as the filled areas.
TEST_F(SmoothedConeExport, RecordsCarryTheAreaOfTheSmoothedOutline) {
    for (auto topology :
         {Set::ContourTopology_OverlappingPolygons, Set::ContourTopology_AdjacentNestedRings}) {
        Plot.AccessPlotOptionsSet_ReadWrite().SetContourTopology(topology);
        Export(KVGIS_ShapefileVectorExportFilterType::GetInstance(), "smooth.shp");
        for (const char *kind : {"Lines", "Areas"}) {
            const std::string shapefile = ShapefileOf(kind);
            ASSERT_FALSE(shapefile.empty()) << kind;
            const auto areas = ExportedAreas(shapefile);
            ASSERT_EQ(areas.size(), 3u) << kind;
            for (const auto &[level, area] : areas) {
                // Lines are exported as whole contours, each ring on its own, whatever the topology.
                const bool band =
                    topology == Set::ContourTopology_AdjacentNestedRings && std::string(kind) == "Areas";
                // Three of the four combinations are compared. The one left out is lines with
                // nested rings: there the line at 60 still encloses the one at 70, so its area is
                // that of the whole disc and not of the band between them.
                if (band || topology == Set::ContourTopology_OverlappingPolygons) {
                    // A hundred-thousandth is far below the 0.2 % to 0.9 % by which smoothing
                    // moves these areas, so a record carrying the area before smoothing would
                    // fail.
                    EXPECT_NEAR(area.first, area.second, 1e-5 * area.second)
                        << kind << " " << level << " topology " << topology;
                }
            }
        }
        // Emptied only after both kinds have been read. Otherwise the search in the next pass
        // could find the files of this one.
        std::filesystem::remove_all(Folder.Path(""));
        std::filesystem::create_directories(Folder.Path(""));
    }
}

// The Area of each exported contour is the ellipsoid's area of the very ring exported, at any
// latitude: one cone placed at 5, 39 and 70 degrees north, against the geodesic polygon area of its
// rings read back (GeographicLib's, in the suite and, when installed, its Planimeter). An area taken
// on the sphere of the map library's Lambert system is off by +0.44 % at 5 N and -0.74 % at 70 N.
TEST_F(ConeExport, TheAreaFieldIsTheEllipsoidsAreaOfTheExportedRingAtAnyLatitude) {
    // The missing program removes only the second opinion, so it is noted here and the skip waits
    // until the end, after the checks that do not need it.
    const bool planimeter = sondrel_test::HaveProgram("Planimeter");
    // The northing is what places the cone. The latitude is its nominal counterpart and serves
    // only for file names and messages.
    const struct { double Latitude, Northing; } places[] = {{5, 552885}, {39, 4317774}, {70, 7768573}};
    for (const auto &place : places) {
        // Each place gets a grid file of its own name, such as placed5.grd, so the plot is pointed
        // at a new primary grid on each pass. The other cone parameters stay at their usual values
        // to reach the northing, the last argument.
        Plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(
            WriteGrid(Folder, "placed" + std::to_string(int(place.Latitude)) + ".grd",
                      MakeConeTree(Cone::N, Cone::Spacing, Cone::PeakValue, Cone::Slope, place.Northing)));
        Export(KVGIS_ShapefileVectorExportFilterType::GetInstance(), "placed.shp");
        const std::string shapefile = AreasShapefile();
        ASSERT_FALSE(shapefile.empty());
        const KVGIS_ShapefileFileDataset dataset(ExportedShapefileOptions(shapefile));
        const KVADT_RecordSchema &schema = dataset.GetAttributeRecordSchema();
        const double toDefault = Lumara_PhysicalUnit_Area.BaseToDefault(1.0);
        // One area for each of the fixture's levels 60, 65, 80 and 90. A shorter file would
        // otherwise pass with fewer comparisons.
        ASSERT_EQ(dataset.GetAreaInfo().GetLength(), 4);
        for (int32_t i = 0; i < dataset.GetAreaInfo().GetLength(); ++i) {
            const KVCG_Polygon &ring = dataset.GetAreaInfo()[i].Area;
            const KVADT_Record &record = dataset.GetAreaInfo()[i].Record;
            // The dBase file holds whole numbers as integers.
            const auto number = [&](const char *name) {
                const int32_t f = schema.GetFieldIndex(name);
                return schema.GetFieldSchema(f).GetDatatype() == KVADT_Double
                           ? KVADT_DoubleDatatype::GetValue(record, f)
                           : double(KVADT_Int32Datatype::GetValue(record, f));
            };
            const double level = number("Level");
            const double field = number("Area") / toDefault;
            // Not const, because Planimeter's result takes its place below when the program is
            // installed.
            double geodesic = KVGIS_ComputeHighAccuracyAreaInSquareMeters(
                ring, KVGIS_ShapefileFileDataset::GetDatasetCoordinateSystem());
            if (planimeter) {
                std::ofstream points(Folder.Path("ring.txt"));
                // The stream's default of 6 significant digits would cut 39.00671234 to 39.0067, a
                // step of about 11 m on the ground. With 12 digits the step is about a hundredth
                // of a millimetre, which the tight comparison below needs.
                points.precision(12);
                // Planimeter expects latitude before longitude, so y is written ahead of x.
                for (KVCG_LineIterator it(ring); it.IsAnotherSegment(); it.NextSegment())
                    for (; it.IsAnotherPoint(); it.NextPoint())
                        points << it.GetPoint().y << " " << it.GetPoint().x << "\n";
                // Closing writes out the buffered points. The stream is still in scope when
                // Planimeter runs, so without this the program could read a file cut short.
                points.close();
                std::istringstream out(
                    RunCommand({"Planimeter", "-p", "9", "--input-file", Folder.Path("ring.txt")}));
                // Planimeter prints the number of points, the perimeter and the area, in that
                // order. The first two are read only to reach the third.
                double count = 0, perimeter = 0, area = 0;
                ASSERT_TRUE(out >> count >> perimeter >> area);
                // Planimeter signs the area by the direction of the ring, negative for clockwise,
                // so only its size is compared.
                EXPECT_NEAR(std::fabs(area), geodesic, 1e-8 * geodesic);
                // From here on the independent program's value is the reference for the exported
                // field.
                geodesic = std::fabs(area);
            }
            std::printf("level %.0f at %.0f N: Area %.3f m2, geodesic %.3f m2, %.2e relative\n", level,
                        place.Latitude, field, geodesic, field / geodesic - 1);
            // Ten parts in a million: on 1,000,000 square metres that allows 10, where the
            // spherical error of 0.44 % would be 4,400.
            EXPECT_NEAR(field, geodesic, 10e-6 * geodesic) << level << " at " << place.Latitude << " N";
        }
        std::filesystem::remove_all(Folder.Path(""));
        std::filesystem::create_directories(Folder.Path(""));
    }
    // The checks in the loop have run by now. A failure among them still fails the test; with
    // none, the skip only tells that the outside comparison was not made.
    if (!planimeter)
        GTEST_SKIP() << "Planimeter (geographiclib-tools) is not installed: compared with the suite's own "
                        "geodesic area only";
}

// The areas the contour-area report gives, in square metres, in ascending order of level: the last
// field of each row of the table.
std::vector<double> ReportedAreas(const KV_String &report) {
    std::istringstream in(Str(report));
    std::vector<double> areas;
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        // The dashed rule under the column headings marks the start of the table; the text before
        // it is passed over, and the first empty line after it ends the table.
        if (line.find("---") != std::string::npos) {
            inTable = true;
            continue;
        }
        if (!inTable)
            continue;
        if (line.empty())
            break;
        // Some rows end in a marker of two spaces and three asterisks. It is cut off so that the
        // area is the last field again; otherwise std::stod would be given "***" and throw.
        if (line.size() >= 5 && line.compare(line.size() - 5, 5, "  ***") == 0)
            line.resize(line.size() - 5);
        // Finds the last character that is not a space, then the space before it, and takes what
        // follows: "  60   1,234.5" gives "1,234.5".
        std::string digits = line.substr(line.find_last_of(' ', line.find_last_not_of(' ')) + 1);
        // std::stod stops at the first comma, so "1,234.5" would be read as 1 if the separators
        // stayed in.
        std::erase(digits, ',');
        areas.push_back(std::stod(digits) / Lumara_PhysicalUnit_Area.BaseToDefault(1.0));
    }
    return areas;
}

// The report gives, for smoothed contours, the areas the export records at the export's scale, in
// either topology; the areas before smoothing differ from them by more than 0.1 % on this coarse cone.
TEST_F(SmoothedConeExport, ContourAreaReportAgreesWithTheExportedRecords) {
    // Export default-constructs the same options and leaves the scale alone, so this is the scale
    // the shapefiles are written at. Smoothing the report at another scale could give other areas.
    const KVGIS_MapScale scale = KVGIS_ExportFilter::SharedOptionsType().ExportScale;
    for (auto topology :
         {Set::ContourTopology_OverlappingPolygons, Set::ContourTopology_AdjacentNestedRings}) {
        SCOPED_TRACE(topology);
        Plot.AccessPlotOptionsSet_ReadWrite().SetContourTopology(topology);
        Export(KVGIS_ShapefileVectorExportFilterType::GetInstance(), "report.shp");
        const auto exported = ExportedAreas(ShapefileOf("Areas"));
        ASSERT_EQ(exported.size(), 3u);
        // With a scale the report covers the smoothed contours; the call without one, below, gives
        // the areas before smoothing.
        const KV_String report = Lumara_ContourAreas::GenerateReport(Plot, &scale);
        const std::vector<double> smoothed = ReportedAreas(report);
        const std::vector<double> unsmoothed = ReportedAreas(Lumara_ContourAreas::GenerateReport(Plot));
        ASSERT_EQ(smoothed.size(), 3u) << Str(report);
        ASSERT_EQ(unsmoothed.size(), 3u);
        double worstBefore = 0;
        size_t i = 0;
        // The map runs in ascending order of level, as the report's rows do, so one counter pairs
        // them. The size checks above keep the index in range.
        for (const auto &[level, area] : exported) {
            EXPECT_NEAR(smoothed[i], area.first, 0.001 * area.first) << "level " << level;
            // Keeps the largest relative difference over the three levels, as smoothing need not
            // move each of them equally.
            worstBefore = std::max(worstBefore, std::fabs(unsmoothed[i] - area.first) / area.first);
            ++i;
        }
        // The same 0.1 % is the tolerance of the check in the loop. A report that gave unsmoothed
        // areas would therefore fail for at least one level, which shows that the agreement means
        // something.
        EXPECT_GT(worstBefore, 0.001);
        EXPECT_NE(Str(report).find("Areas of the smoothed contours, as an export at a scale of 1:"),
                  std::string::npos)
            << Str(report);
        std::filesystem::remove_all(Folder.Path(""));
        std::filesystem::create_directories(Folder.Path(""));
    }
}

// The same agreement as in the test with the plotter's own reader, but with the file read and the
// area computed by GDAL.
TEST_F(SmoothedConeExport, OgrinfoFindsTheRecordsAreaInTheExportedRings) {
    if (!HaveOgrinfo())
        GTEST_SKIP() << "ogrinfo is not installed";
    // With overlapping polygons the record holds the area of the whole contour, which is what a
    // closed contour line encloses.
    Plot.AccessPlotOptionsSet_ReadWrite().SetContourTopology(Set::ContourTopology_OverlappingPolygons);
    Export(KVGIS_ShapefileVectorExportFilterType::GetInstance(), "smooth.shp");
    const std::string shapefile = ShapefileOf("Lines");
    ASSERT_FALSE(shapefile.empty());
    const std::string layer = std::filesystem::path(shapefile).stem().string();
    // A line has no area of its own, so the query first makes a polygon of each closed contour.
    // Area is selected before G, which the parsing below depends on.
    const std::string out = RunCommand(
        {"ogrinfo", "-q", "-dialect", "sqlite", "-sql",
         "SELECT Level, Area, ST_Area(MakePolygon(geometry)) AS G FROM '" + layer + "'", shapefile});
    const double toDefault = Lumara_PhysicalUnit_Area.BaseToDefault(1.0);
    std::istringstream in(out);
    std::string line;
    double area = 0;
    int rows = 0;
    while (std::getline(in, line)) {
        // Computed for each line, with or without an equals sign: when none is found, npos + 1
        // wraps to 0 and the whole line is taken, so substr does not throw. The space left in
        // front of a number is skipped by std::stod.
        const std::string value = line.substr(line.find('=') + 1);
        if (line.find("  Area (") != std::string::npos)
            area = std::stod(value);
        else if (line.find("  G (") != std::string::npos) {
            // GDAL measures on the UTM plane, the record on the ellipsoid. On the central meridian
            // UTM's scale is 0.9996, and 0.9996 squared is 0.9992, so plane areas there are 0.08 %
            // small; the 0.1 % tolerance has to cover that.
            EXPECT_NEAR(area, std::stod(value) * toDefault, 0.001 * area) << out;
            ++rows;
        }
    }
    // Shows that the comparisons took place: output without any G line would otherwise pass
    // unnoticed.
    EXPECT_EQ(rows, 3) << out;
}

TEST_F(ConeExport, DXFLayersCarryTheLevelWhenTheExportOptionIsOn) {
    if (!HaveOgrinfo())
        GTEST_SKIP() << "ogrinfo is not installed";
    // Exports the plot to a DXF file and returns its distinct layer names, each followed by a
    // newline. The newline lets the checks below match a name to its end.
    const auto layers = [&](const std::string &file) {
        Export(KVGIS_DXFVectorExportFilterType::GetInstance(), file);
        std::istringstream report(
            RunCommand({"ogrinfo", "-q", "-dialect", "sqlite", "-sql",
                        "SELECT DISTINCT Layer FROM entities ORDER BY Layer", Folder.Path(file)}));
        std::string names;
        for (std::string line; std::getline(report, line);)
            if (line.find("Layer (") != std::string::npos && line.find(" = ") != std::string::npos)
                names += line.substr(line.rfind(" = ") + 3) + "\n";
        return names;
    };
    // The option is global to the program, not part of Plot. It is put back before the checks so
    // that later tests see the value they would have had without this one.
    const bool saved = Lumara_GetEncodeContourLevelsInLayerNames();
    Lumara_SetEncodeContourLevelsInLayerNames(true);
    const std::string encoded = layers("on.dxf");
    Lumara_SetEncodeContourLevelsInLayerNames(false);
    const std::string stored = layers("off.dxf");
    Lumara_SetEncodeContourLevelsInLayerNames(saved);
    for (const char *level : {"60", "65", "80", "90"})
        EXPECT_NE(encoded.find(std::string("ContourLine") + level + "\n"), std::string::npos) << encoded;
    // The newline matters: "ContourLine" on its own would also be found in "ContourLine60", while
    // here the name has to end there.
    EXPECT_NE(stored.find("ContourLine\n"), std::string::npos) << stored;
    // The shared first digit covers both 60 and 65 with one search.
    EXPECT_EQ(stored.find("ContourLine6"), std::string::npos) << stored;
}

// A plot of a site at 179.93 E whose grid runs across the antimeridian, smoothed and filled, exported
// in long-lat to shapefiles and to DXF: every ring comes back simple and with no step round the
// globe, its longitudes carried on past 180.
// Every one-word change of the shipped sample grid (to a NaN, minus infinity or the largest float)
// is either refused on reading, naming the file, or read and exported to shapefiles; none reaches
// an assertion.
TEST_F(ConeExport, EveryOneWordChangeOfTheSampleGridIsExportedOrRefused) {
    std::string sample;
    {
        std::ifstream in(std::string(SONDREL_BINARY_DIR) + "/suite/lumara/Sample Grid - Airport Noise.grd",
                         std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        sample = s.str();
    }
    // A sample file that could not be opened leaves the string empty. The test stops here instead
    // of sweeping over nothing.
    ASSERT_GT(sample.size(), 1000u);
    // The turns and legs of the flight tracks (LINC sections) are left to the annotations' own tests.
    std::vector<std::pair<size_t, size_t>> tracks;
    // Walks the file in four-byte words looking for the section tag; the word after it is the
    // number of words that follow. A tag at byte 400 with a count of 10 gives the range 408 up to
    // but not including 448. The tag and the count lie outside the range and are still changed by
    // the sweep.
    for (size_t at = 0; at + 8 <= sample.size(); at += 4)
        if (sample.compare(at, 4, "LINC") == 0) {
            uint32_t count = 0;
            std::memcpy(&count, &sample[at + 4], 4);
            tracks.emplace_back(at + 8, at + 8 + 4 * size_t(count));
        }
    // If no track were found, the sweep would silently take in the sections it means to leave out.
    ASSERT_FALSE(tracks.empty());
    const auto inTrack = [&tracks](size_t at) {
        for (const auto &[first, end] : tracks)
            if (at >= first && at < end)
                return true;
        return false;
    };
    // The file written next is a temporary stream, closed at the end of its own statement, so it
    // is complete when it is read back.
    std::filesystem::create_directories(Folder.Path(""));
    { std::ofstream(Folder.Path("original.grd"), std::ios::binary) << sample; }
    SRBGF_SectionTree original;
    SRBGF_ReadGridFromFile(Folder.File("original.grd"), original);
    // Whether two trees place their grid alike: the same reference point and the same GRID frames.
    const auto SamePlaces = [](const SRBGF_SectionTree &a, const SRBGF_SectionTree &b) {
        const SRBGF_Section_CART *ca = SRBGF_SectionTreeUtil_FindSection_CART(a);
        const SRBGF_Section_CART *cb = SRBGF_SectionTreeUtil_FindSection_CART(b);
        // A NaN is unequal even to itself, so a NaN written into any of these fields counts as a
        // changed place, and so does a missing section. Node values are not compared at all.
        if (!ca || !cb || ca->RefLongitude != cb->RefLongitude || ca->RefLatitude != cb->RefLatitude ||
            ca->RefX != cb->RefX || ca->RefY != cb->RefY || ca->Rotation != cb->Rotation)
            return false;
        const SRBGF_Section_GRID *ga = SRBGF_SectionTreeUtil_FindSection_GRID(a);
        const SRBGF_Section_GRID *gb = SRBGF_SectionTreeUtil_FindSection_GRID(b);
        return ga && gb && ga->NI == gb->NI && ga->NJ == gb->NJ && ga->DI == gb->DI && ga->DJ == gb->DJ &&
               ga->Origin == gb->Origin && ga->Rotation == gb->Rotation;
    };
    const KV_BadAssertActionType action = KV_GetBadAssertAction();
    // Turns a failed assertion into a KV_Exception, so the sweep can catch it, recognise it by its
    // text and go on to the next change. The earlier action is restored after the loop.
    KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    const uint32_t words[] = {0x7fc00000u, 0xff800000u, 0x7f7fffffu};
    int32_t refused = 0, exported = 0;
    for (size_t at = 0; at + 4 <= sample.size(); at += 4)
        for (const uint32_t word : words) {
            if (inTrack(at))
                continue;
            std::string changed = sample;
            std::memcpy(&changed[at], &word, 4);
            const std::string name = "w" + std::to_string(at) + "_" + std::to_string(word >> 24) + ".grd";
            { std::ofstream(Folder.Path(name), std::ios::binary) << changed; }
            const std::string where = name + " (byte " + std::to_string(at) + ")";
            // A new tree for each change, so that nothing read from the file before is carried
            // over.
            SRBGF_SectionTree tree;
            try {
                SRBGF_ReadGridFromFile(Folder.File(name), tree);
            } catch (const KV_Exception &e) {
                // Name and description are joined so that one search covers both, wherever the
                // file name or the assertion text appears.
                const std::string text = Str(e.GetName()) + "|" + Str(e.GetDescription());
                EXPECT_EQ(text.find("Assertion failed"), std::string::npos) << where << ": " << text;
                // A refusal counts as proper only if it tells the user which file was at fault,
                // and if it did not come from an assertion.
                EXPECT_NE(text.find(name), std::string::npos) << where << ": " << text;
                ++refused;
                std::filesystem::remove(Folder.Path(name));
                continue;
            }
            // A change of one node's value is exported for every 25th word only: the many such
            // changes are alike.
            if (SamePlaces(tree, original) && at % 100 != 0) {
                std::filesystem::remove(Folder.Path(name));
                continue;
            }
            Plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(Folder.File(name));
            try {
                // The export may still end in an exception, which is accepted as long as it is not
                // an assertion; such a change is counted neither as refused nor as exported.
                Export(KVGIS_ShapefileVectorExportFilterType::GetInstance(), "sweep.shp");
                ++exported;
            } catch (const KV_Exception &e) {
                const std::string text = Str(e.GetName()) + "|" + Str(e.GetDescription());
                EXPECT_EQ(text.find("Assertion failed"), std::string::npos) << where << ": " << text;
            }
            // Each way out of this loop body deletes the changed copy, so the folder does not fill
            // up with one grid per change.
            std::filesystem::remove(Folder.Path(name));
        }
    KV_SetBadAssertAction(action);
    // Both outcomes must occur. If all changes were refused, or none, half of the test would have
    // checked nothing.
    EXPECT_GT(refused, 0);
    EXPECT_GT(exported, 0);
}

// A grid in longitude and latitude (no reference point, no UTM zone) whose nodes run on east past
// 180 degrees is contoured where it lies: its cone, 30 km east of the origin at 179.75 E, gives
// circles of 5, 10 and 15 km about its peak, as the same grid at 100 E does, each radius within
// 2.5 %, and every exported ring is simple.
TEST_F(SmoothedConeExport, ALongLatGridAcrossTheAntimeridianIsContouredWhereItLies) {
    // The grid is 60 km by 40 km with its peak at the middle node. 60 cells of about 0.0047
    // degrees put the peak 0.28 degrees east of the origin, so from 179.75 it lies near 180.03,
    // beyond the antimeridian.
    constexpr int32_t NI = 121, NJ = 81;
    constexpr double Spacing = 500, PeakI = 60, PeakJ = 40;
    // The value falls by 0.001 times 500, or 0.5, for each cell from the peak at 90. Level 85 is
    // therefore 10 cells out, 80 is 20 and 75 is 30, which is inside the 40 cells to the nearest
    // edge, so each circle is closed.
    const std::map<double, double> radiusInCells{{85, 10}, {80, 20}, {75, 30}};
    // The grid at 100 E is the control: it has the same shape and checks but is far from the
    // antimeridian, so a failure at 179.75 alone points to the crossing.
    for (const double originLongitude : {100.0, 179.75}) {
        SCOPED_TRACE(originLongitude);
        SRBGF_SectionTree tree;
        tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
        KV_Array2D<double> values(NI, NJ);
        for (int32_t i = 0; i < NI; ++i)
            for (int32_t j = 0; j < NJ; ++j)
                values(i, j) = 90 - 0.001 * Spacing * std::hypot(i - PeakI, j - PeakJ);
        // The pointer is kept because the transformation to grid indices further down needs this
        // very section after it has been added to the tree. The cast below serves the tree's
        // interface, which takes a section that is not const.
        const SRBGF_Section_GRID *grid =
            new SRBGF_Section_GRID("Across", NI, NJ, Spacing, Spacing, SRBGF_Section_GRID::Unit_Meters,
                                   KV_Point<double>(originLongitude, -17.2), 0, values);
        tree.AddBeforeENDFSection(const_cast<SRBGF_Section_GRID *>(grid));
        Set &o = Plot.AccessPlotOptionsSet_ReadWrite();
        const std::string name = "ll" + std::to_string(int(originLongitude));
        o.SetPrimaryGridFilename(WriteGrid(Folder, name + ".grd", tree));
        Set::ContourLevels_ManualExact_LevelsListType levels;
        levels.AddToTail({"75, 80, 85", Set::GetContourStyleID_Primary()});
        o.SetContourLevels_ManualExact_Levels(levels);
        // The fixture turned smoothing on; it is turned off so that the rings can be held against
        // exact circles.
        o.SetContourSmoothing_SmoothContours(false);
        {
            // Export is not used here because it writes in UTM zone 18, while this test needs
            // longitudes and latitudes. The inner block destroys the picture and the filter before
            // the files are read.
            LumaraPicture picture(Plot);
            KVGIS_ExportFilter::SharedOptionsType options;
            // Each origin has its own subfolder, ll100 or ll179, so the search below cannot pick
            // up the other one's files.
            std::filesystem::create_directories(Folder.Path(name));
            options.DestinationBaseFile = Folder.File(name + "/ll.shp");
            options.OutputCoordinateSystem = KVGIS_CreateCoordinateSystem_LongLat();
            std::unique_ptr<KVGIS_ExportFilter> filter(
                KVGIS_ShapefileVectorExportFilterType::GetInstance().CreateNew());
            filter->PerformExport(picture, options);
        }
        // The rings read back in the grid's own index space, where the levels are circles.
        const KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat();
        // In index space both axes count cells, so a circle on the ground is a circle here too,
        // free of the narrowing of longitude with latitude.
        const KVGIS_CoordinateSystemTransformation toIndices =
            KVGIS_GetTransformation(longLat, SRBGF_SectionTreeUtil_GetGridIndicesCoordinateSystem(
                                                 *grid, longLat, SRBGF_SectionTreeUtil_GetDatum(tree)));
        std::string areas;
        for (const auto &entry : std::filesystem::directory_iterator(Folder.Path(name)))
            if (entry.path().extension() == ".shp" &&
                entry.path().string().find("Areas") != std::string::npos)
                areas = entry.path().string();
        ASSERT_FALSE(areas.empty());
        KVGIS_ShapefileLoadOptions load;
        load.Filename = load.ResolvedFilename =
            KV_FileName(KV_String(sondrel_test::ProgramText(areas).c_str()));
        load.CoordinateSystem = longLat;
        load.ReportErrors = false;
        const KVGIS_ShapefileFileDataset dataset(load);
        const KVADT_RecordSchema &schema = dataset.GetAttributeRecordSchema();
        const int32_t levelField = schema.GetFieldIndex("Level");
        std::map<double, int32_t> rings;
        for (int32_t k = 0; k < dataset.GetAreaInfo().GetLength(); ++k) {
            const KVCG_Polygon &area = dataset.GetAreaInfo()[k].Area;
            EXPECT_EQ(sondrel_test::FirstInvalidRing(area), "");
            const KVADT_Record &record = dataset.GetAreaInfo()[k].Record;
            const double level = schema.GetFieldSchema(levelField).GetDatatype() == KVADT_Double
                                     ? KVADT_DoubleDatatype::GetValue(record, levelField)
                                     : double(KVADT_Int32Datatype::GetValue(record, levelField));
            // An unexpected level stops the test here, before the lookup on the next line could
            // throw.
            ASSERT_EQ(radiusInCells.count(level), 1u) << level;
            const double radius = radiusInCells.at(level);
            int32_t points = 0;
            for (KVCG_LineIterator it = area.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
                std::vector<double> distances;
                // Starts at the ring's own first point, so the first step measured is zero and a
                // jump between separate rings is not counted.
                double last = it.GetPoint().x;
                for (; it.IsAnotherPoint(); it.NextPoint()) {
                    // East of the origin, and no step round the globe (a cell is 0.0047 degrees).
                    const KVGIS_Point p = it.GetPoint();
                    EXPECT_GT(KVGIS_LongitudeNear(p.x, originLongitude), originLongitude - 0.01) << p.x;
                    // The limit is about two cells. A step from 180 to -180 would be 360 degrees
                    // and fail at once.
                    EXPECT_LT(std::fabs(p.x - last), 0.01) << p.x;
                    last = p.x;
                    const KVGIS_Point f = toIndices.Transform(p);
                    distances.push_back(std::hypot(f.x - PeakI, f.y - PeakJ));
                }
                // Only the outer ring of a level's area: its holes are the rings of the next level.
                double mean = 0;
                for (const double d : distances)
                    mean += d / distances.size();
                // The hole in level 75 is the circle of 80, with a radius of 20 cells. That is
                // below 0.9 times 30, or 27, so the ring is passed over. The hole in level 80, at
                // 10 against 18, is dropped likewise.
                if (mean < 0.9 * radius)
                    continue;
                for (const double d : distances)
                    EXPECT_NEAR(d, radius, 0.025 * radius) << level;
                points += int32_t(distances.size());
            }
            // Shows that an outer ring was really measured: had all rings been passed over as
            // holes, the radius check would never have run.
            EXPECT_GT(points, 60) << level;
            ++rings[level];
        }
        EXPECT_EQ(rings, (std::map<double, int32_t>{{75, 1}, {80, 1}, {85, 1}}));
    }
}

TEST_F(SmoothedConeExport, LongLatExportsAcrossTheAntimeridianHaveNoSegmentRoundTheGlobe) {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(
        new SRBGF_Section_CART(179.93, -17.75, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    // 81 x 81 nodes 500 m apart; the levels are circles of 8, 12 and 16 km.
    const int32_t n = 81;
    // Half the grid's side, 80 cells of 500 m divided by two, is 20,000 m. The largest circle, 16
    // km, fits inside it and is closed.
    const double spacing = 500, half = (n - 1) * spacing / 2;
    KV_Array2D<double> values(n, n);
    // The value drops by 0.005 per metre from 100 at the centre, so level 60 lies (100 - 60) /
    // 0.005 = 8,000 m out.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            values(i, j) = 100 - 0.005 * std::hypot(i * spacing - half, j * spacing - half);
    // Starting the grid at minus half in both directions puts the peak on the reference point at
    // 179.93 E.
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Far", n, n, spacing, spacing,
                                                     SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(-half, -half), 0, values));
    Set &o = Plot.AccessPlotOptionsSet_ReadWrite();
    o.SetPrimaryGridFilename(WriteGrid(Folder, "far.grd", tree));
    Set::ContourLevels_ManualExact_LevelsListType levels;
    levels.AddToTail({"20, 40, 60", Set::GetContourStyleID_Primary()});
    o.SetContourLevels_ManualExact_Levels(levels);
    o.SetContourSmoothing_SmoothContours(true);

    const auto check = [](const KVCG_Line &item, const std::string &what) {
        // One grid cell is 0.0047 degrees of longitude at 17.75 S.
        for (KVCG_LineIterator it = item.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
            KVCG_Point last = it.GetPoint();
            for (; it.IsAnotherPoint(); it.NextPoint()) {
                EXPECT_LT(std::fabs(it.GetPoint().x - last.x), 0.01) << what;
                // The widest circle reaches 32 cells, about 0.15 degrees, to each side of 179.93:
                // from 179.78 to 180.08. The bounds enclose that range, so a point written as
                // -179.92 instead of 180.08 fails.
                EXPECT_GT(it.GetPoint().x, 179.7) << what;
                EXPECT_LT(it.GetPoint().x, 180.1) << what;
                last = it.GetPoint();
            }
        }
        EXPECT_EQ(sondrel_test::FirstInvalidRing(item), "") << what;
    };
    // The casts give both pointers one type, which a braced list in a range-based for needs.
    for (const KVGIS_ExportFilterType *type :
         {static_cast<const KVGIS_ExportFilterType *>(&KVGIS_ShapefileVectorExportFilterType::GetInstance()),
          static_cast<const KVGIS_ExportFilterType *>(&KVGIS_DXFVectorExportFilterType::GetInstance())}) {
        LumaraPicture picture(Plot);
        KVGIS_ExportFilter::SharedOptionsType options;
        // Both filters get the same base name, yet the DXF file is read below as far.dxf. The test
        // thus relies on the DXF filter putting its own extension on the name.
        options.DestinationBaseFile = Folder.File("far.shp");
        options.OutputCoordinateSystem = KVGIS_GetWGS84LongLatCoordinateSystem();
        std::unique_ptr<KVGIS_ExportFilter> filter(type->CreateNew());
        filter->PerformExport(picture, options);
    }
    // Counts the shapes checked in all files together; the loops below advance it beside their own
    // index, so an export that wrote nothing is noticed at the end.
    int32_t items = 0;
    for (const char *kind : {"Lines", "Areas"}) {
        const std::string shapefile = ShapefileOf(kind);
        ASSERT_FALSE(shapefile.empty()) << kind;
        KVGIS_ShapefileLoadOptions load;
        load.Filename = load.ResolvedFilename =
            KV_FileName(KV_String(sondrel_test::ProgramText(shapefile).c_str()));
        load.CoordinateSystem = KVGIS_GetWGS84LongLatCoordinateSystem();
        load.ReportErrors = false;
        const KVGIS_ShapefileFileDataset dataset(load);
        for (int32_t i = 0; i < dataset.GetLineInfo().GetLength(); ++i, ++items)
            check(dataset.GetLineInfo()[i].Line, shapefile);
        for (int32_t i = 0; i < dataset.GetAreaInfo().GetLength(); ++i, ++items)
            check(dataset.GetAreaInfo()[i].Area, shapefile);
    }
    const KVGIS_DXFFileDataset drawing(
        KVGIS_DXFLoadOptions(Folder.File("far.dxf"), KVGIS_CreateCoordinateSystem_LongLat()));
    for (int32_t i = 0; i < drawing.GetLineInfo().GetLength(); ++i, ++items)
        check(drawing.GetLineInfo()[i].Line, "far.dxf");
    for (int32_t i = 0; i < drawing.GetAreaInfo().GetLength(); ++i, ++items)
        check(drawing.GetAreaInfo()[i].Area, "far.dxf");
    EXPECT_GE(items, 12); // three levels, lines and areas, in both files
}

} // namespace

namespace {

// Exported levels as given: the primary row and a secondary row that repeats 72.2, and a level
// below the grid's values (-80) and one above them (120).
class LevelExport : public SmoothedConeExport {
protected:
    void SetUp() override {
        // Runs both base fixtures' set-up, then replaces the grid, the levels, the fill and the
        // smoothing they chose.
        SmoothedConeExport::SetUp();
        Set &o = Plot.AccessPlotOptionsSet_ReadWrite();
        // A cone of 110 dB falling by 0.12 per metre over 2 km square: its values run from -59.7
        // to 110, so that 0, 72.2, 72.25 and 102.5 are each one whole ring.
        o.SetPrimaryGridFilename(
            WriteGrid(Folder, "steep.grd", MakeConeTree(Cone::N, Cone::Spacing, 110, 0.12)));
        // With this slope level 102.5 is a ring of 7.5 / 0.12 = 62.5 m radius and level 0 one of
        // about 917 m, inside the 1,000 m to the edge. 72.2 and 72.25 lie less than half a metre
        // apart, at 315.0 and 314.6 m, yet must stay separate.
        Set::ContourLevels_ManualExact_LevelsListType levels;
        levels.AddToTail({"72.2, 72.25, 102.5, 0, -80, 120", Set::GetContourStyleID_Primary()});
        // The repeated 72.2 must not give a second ring, while 80 appears only in this row and
        // must still be drawn. Together the rows leave five levels: 0, 72.2, 72.25, 80 and 102.5.
        levels.AddToTail({"72.2, 80", Set::GetContourStyleID_Secondary()});
        o.SetContourLevels_ManualExact_Levels(levels);
        Set::ContourStyleListType styles = o.GetContourStyles();
        // Fill is switched off in every style of the list, not just the head, since two styles are
        // in use here.
        for (auto *s = styles.GetHead(); s; s = s->Next)
            s->Value.FillContour = false;
        o.SetContourStyles(styles);
        o.SetClipContoursAtEdgeOfGrid(true);
        o.SetContourSmoothing_SmoothContours(false);
    }
};

TEST_F(LevelExport, ShapefileLevelsAreTheLevelsGivenEachOnce) {
    if (!HaveOgrinfo())
        GTEST_SKIP() << "ogrinfo is not installed";
    // Created before the export so that it is in place when the export reports the levels it
    // leaves out.
    ReportedErrors errors;
    Export(KVGIS_ShapefileVectorExportFilterType::GetInstance(), "levels.shp");
    const std::string lines = ShapefileOf("Lines");
    ASSERT_FALSE(lines.empty());
    // The query casts the level to text and the result counts rows per text. A value stored as
    // 72.19999 would appear under another key, and a repeated 72.2 would count as 2.
    const std::string layer = std::filesystem::path(lines).stem().string();
    // One ring a level, each level once, its value whole: a level outside the grid's values draws
    // nothing.
    EXPECT_EQ(OgrinfoColumn(lines, "SELECT CAST(Level AS TEXT) AS L FROM '" + layer + "'"),
              (std::map<std::string, int>{{"0.0", 1}, {"72.2", 1}, {"72.25", 1}, {"80.0", 1}, {"102.5", 1}}));
    // The levels left out are named in the notice, on either side of the grid's values.
    ASSERT_EQ(errors.Errors().size(), 1u) << testing::PrintToString(errors.Errors());
    // The count asserted above makes it valid to look at the first entry.
    EXPECT_NE(errors.Errors()[0].find("Contour levels not drawn|"), std::string::npos);
    EXPECT_NE(errors.Errors()[0].find("draws no contour line at the levels -80 and 120"), std::string::npos)
        << errors.Errors()[0];
}

TEST_F(LevelExport, DXFLayerNamesCarryTheWholeLevelEachOnce) {
    if (!HaveOgrinfo())
        GTEST_SKIP() << "ogrinfo is not installed";
    // The option belongs to the whole program, so its value is saved and then restored right after
    // the export, ahead of any check.
    const bool saved = Lumara_GetEncodeContourLevelsInLayerNames();
    Lumara_SetEncodeContourLevelsInLayerNames(true);
    Export(KVGIS_DXFVectorExportFilterType::GetInstance(), "levels.dxf");
    Lumara_SetEncodeContourLevelsInLayerNames(saved);
    // No DISTINCT here, so the map counts entities and not just names: a contour drawn twice on
    // one layer would show as 2. The names must also keep all decimals, or 72.2 and 72.25 would
    // share a layer.
    const std::map<std::string, int> layers = OgrinfoColumn(
        Folder.Path("levels.dxf"),
        "SELECT Layer FROM entities WHERE Layer LIKE 'ContourLine%' AND Layer NOT LIKE 'ContourLabel%'");
    EXPECT_EQ(layers, (std::map<std::string, int>{{"ContourLine0", 1},
                                                  {"ContourLine72.2", 1},
                                                  {"ContourLine72.25", 1},
                                                  {"ContourLine80", 1},
                                                  {"ContourLine102.5", 1}}));
}

} // namespace
