// The contour-area report on the cone grid, whose level L is the circle of radius (100 - L) / 0.05
// metres: its rows under both topologies, the mark of a contour cut by the grid's edge, a plot
// without levels, and its areas against GDAL's on the shapefile export of the same plot.

#include "LumaraDrawingTestSupport.h"
#include "Lumara_ContourAreas.h"
#include "Lumara_PhysicalUnits.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <sstream>

namespace {

using namespace lumara_test;
using Set = LumaraPlotOptionsSet;

std::vector<std::string> Lines(const KV_String &text) {
    std::vector<std::string> lines;
    std::istringstream in(Str(text));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A table row: the label and the area text, the mark when present.
struct Row {
    std::string Label;
    std::string AreaText;
    double Area = 0;
    bool Marked = false;
};

// The rows between the dashed rule and the first empty line after it.
std::vector<Row> Rows(const std::vector<std::string> &lines) {
    std::vector<Row> rows;
    size_t i = 0;
    while (i < lines.size() && lines[i].find("---") == std::string::npos)
        ++i;
    for (++i; i < lines.size() && !lines[i].empty(); ++i) {
        const std::string &line = lines[i];
        Row row;
        row.Marked = line.size() >= 5 && line.compare(line.size() - 5, 5, "  ***") == 0;
        const std::string body = row.Marked ? line.substr(0, line.size() - 5) : line;
        const size_t gap = body.find("   ", body.find_first_not_of(' '));
        row.Label = body.substr(body.find_first_not_of(' '), gap - body.find_first_not_of(' '));
        while (!row.Label.empty() && row.Label.back() == ' ')
            row.Label.pop_back();
        row.AreaText = body.substr(body.find_first_not_of(' ', gap));
        while (!row.AreaText.empty() && row.AreaText.back() == ' ')
            row.AreaText.pop_back();
        std::string digits = row.AreaText;
        std::erase(digits, ',');
        row.Area = std::stod(digits);
        rows.push_back(row);
    }
    return rows;
}

double Circle(double level) {
    return std::numbers::pi * Cone::Radius(level) * Cone::Radius(level);
}

class ContourAreaReport : public GdiplusSession {
protected:
    void SetLevels(const char *levels, Set::ContourTopologyType topology) {
        Set &o = Plot.AccessPlotOptionsSet_ReadWrite();
        o.SetPrimaryGridFilename(Grid);
        o.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
        Set::ContourLevels_ManualExact_LevelsListType list;
        list.AddToTail({levels, Set::GetContourStyleID_Primary()});
        o.SetContourLevels_ManualExact_Levels(list);
        o.SetContourTopology(topology);
        o.SetContourSmoothing_SmoothContours(false);
    }
    ReportedErrors Errors;
    TemporaryFolder Folder;
    KV_FileName Grid = WriteGrid(Folder, "cone.grd", MakeConeTree());
    LumaraPlot Plot;
};

// The report in square metres, the default area unit; a circle of the contouring's polygons
// lies within half a percent of the true circle at this grid spacing.
TEST_F(ContourAreaReport, RowsFollowTheTopology) {
    ASSERT_EQ(Str(Lumara_PhysicalUnit_Area.GetDefaultUnitsName()), "sq. m");
    struct Case {
        Set::ContourTopologyType Topology;
        std::vector<std::string> Labels;
        std::vector<double> Areas;
        const char *Note;
    };
    const std::vector<Case> cases = {
        {Set::ContourTopology_OverlappingPolygons,
         {"> 65", "> 75", "> 85"},
         {Circle(65), Circle(75), Circle(85)},
         "\"Overlapping Polygons\""},
        {Set::ContourTopology_AdjacentNestedRings,
         {"65 to 75", "75 to 85", "> 85"},
         {Circle(65) - Circle(75), Circle(75) - Circle(85), Circle(85)},
         "\"Adjacent Nested Rings\""},
    };
    for (const Case &c : cases) {
        SetLevels("85, 65, 75", c.Topology);
        const std::vector<std::string> lines = Lines(Lumara_ContourAreas::GenerateReport(Plot));
        const std::vector<Row> rows = Rows(lines);
        ASSERT_EQ(rows.size(), 3u) << c.Note;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].Label, c.Labels[i]) << c.Note;
            EXPECT_NEAR(rows[i].Area, c.Areas[i], 0.005 * c.Areas[i]) << c.Note << " " << c.Labels[i];
            EXPECT_FALSE(rows[i].Marked);
        }
        // The heading block: the metric and its unit over the area heading and unit, then a rule as
        // wide as both columns and the margins: labels of up to 8 and areas of 6 characters.
        ASSERT_GE(lines.size(), 7u);
        EXPECT_EQ(lines[0], "");
        EXPECT_EQ(lines[1].find("Contour Areas"), lines[1].find_first_not_of(' '));
        EXPECT_NE(lines[3].find("DNL"), std::string::npos);
        EXPECT_NE(lines[3].find("Area"), std::string::npos);
        EXPECT_NE(lines[4].find("dB"), std::string::npos);
        EXPECT_NE(lines[4].find("sq. m"), std::string::npos);
        size_t labelWidth = 3, areaWidth = 5;
        for (const Row &row : rows) {
            labelWidth = std::max(labelWidth, row.Label.size());
            areaWidth = std::max(areaWidth, row.AreaText.size());
        }
        EXPECT_EQ(lines[5], " " + std::string(labelWidth + areaWidth + 5, '-'));
        const std::string text = Str(Lumara_ContourAreas::GenerateReport(Plot));
        EXPECT_NE(text.find(c.Note), std::string::npos);
        EXPECT_EQ(text.find("Warning"), std::string::npos);
    }
}

// The 35 contour (radius 1,300 m) runs past the grid's edge 1,000 m from the centre: only its row
// is marked, the warning follows, and the rule is five characters wider than without the mark.
// Areas are written in the area unit the user chose, with grouped digits and never in E-notation:
// a contour of about two square kilometres reads as whole square metres or as acres.
TEST_F(ContourAreaReport, AreasAreWrittenInTheChosenUnitWithGroupedDigits) {
    const KVPU_PhysicalUnits saved = Lumara_PhysicalUnit_Area.GetDefaultUnits();
    SetLevels("60, 90", Set::ContourTopology_OverlappingPolygons);
    // The shapes a row's text may take: '#' stands for any digit.
    const struct {
        const char *unit;
        std::vector<std::string> shapes; // of the 60 dB row, about 2.0e6 sq. m
    } cases[] = {
        {"sq. m", {"1,###,###", "2,###,###"}},
        {"acres", {"49#.#", "49#.##"}},
        // Written to four significant digits, a last zero left off (2.012 for 2.0120).
        {"sq. km", {"2.0###", "2.0##"}},
    };
    const auto hasShape = [](const std::string &text, const std::string &shape) {
        if (text.size() != shape.size())
            return false;
        for (size_t i = 0; i < text.size(); ++i)
            if (shape[i] == '#' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i])
                return false;
        return true;
    };
    for (const auto &c : cases) {
        Lumara_PhysicalUnit_Area.SetDefaultUnits(KV_String(c.unit));
        const std::vector<std::string> lines = Lines(Lumara_ContourAreas::GenerateReport(Plot));
        ASSERT_GT(lines.size(), 5u);
        EXPECT_NE(lines[4].find(c.unit), std::string::npos) << lines[4];
        const std::vector<Row> rows = Rows(lines);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_TRUE(std::any_of(c.shapes.begin(), c.shapes.end(),
                                [&](const std::string &shape) { return hasShape(rows[0].AreaText, shape); }))
            << c.unit << ": " << rows[0].AreaText;
        for (const Row &row : rows)
            EXPECT_EQ(row.AreaText.find_first_of("eE"), std::string::npos) << c.unit << ": " << row.AreaText;
    }
    Lumara_PhysicalUnit_Area.SetDefaultUnits(saved);
}

TEST_F(ContourAreaReport, ContourCutByTheGridEdgeIsMarked) {
    SetLevels("65", Set::ContourTopology_OverlappingPolygons);
    const size_t plainWidth = Lines(Lumara_ContourAreas::GenerateReport(Plot))[5].size();
    SetLevels("35, 65", Set::ContourTopology_OverlappingPolygons);
    const KV_String report = Lumara_ContourAreas::GenerateReport(Plot);
    const std::vector<std::string> lines = Lines(report);
    const std::vector<Row> rows = Rows(lines);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Label, "> 35");
    EXPECT_TRUE(rows[0].Marked);
    EXPECT_FALSE(rows[1].Marked);
    // The whole grid lies above 35 dB but its corners.
    EXPECT_LT(rows[0].Area, 2000.0 * 2000.0);
    EXPECT_GT(rows[0].Area, Circle(65));
    EXPECT_EQ(lines[5].size(), plainWidth + 5);
    EXPECT_NE(Str(report).find("\n\n *** Warning: Contour(s) not enclosed by grid.\n"), std::string::npos);
}

// Without a grid there are no levels and no metric: the rule spans the unit name "sq. m" and the
// margins, and no rows follow.
TEST_F(ContourAreaReport, PlotWithoutLevelsHasHeadingsOnly) {
    LumaraPlot empty;
    empty.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(Folder.File("missing.grd"));
    const std::vector<std::string> lines = Lines(Lumara_ContourAreas::GenerateReport(empty));
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[5], " " + std::string(5 + 5, '-'));
    EXPECT_EQ(lines[6], "");
    EXPECT_TRUE(Rows(lines).empty());
}

// The report's areas against the areas GDAL computes for the polygons of the shapefile export in
// the grid's UTM zone, within 0.1 percent, under both topologies.
TEST_F(ContourAreaReport, AreasAgreeWithGdalOnTheShapefileExport) {
    if (!sondrel_test::HaveProgram("ogrinfo"))
        GTEST_SKIP() << "ogrinfo is not installed";
    for (Set::ContourTopologyType topology :
         {Set::ContourTopology_OverlappingPolygons, Set::ContourTopology_AdjacentNestedRings}) {
        SetLevels("65, 75, 85", topology);
        Set::ContourStyleListType styles = Plot.AccessPlotOptionsSet_ReadOnly().GetContourStyles();
        styles.GetHead()->Value.FillContour = true;
        Plot.AccessPlotOptionsSet_ReadWrite().SetContourStyles(styles);
        const std::string base = "areas" + std::to_string(int(topology));
        ExportShapefilesInUtmZone18(Plot, Folder.File(base + ".shp"));
        std::string shapefile;
        for (const auto &entry : std::filesystem::directory_iterator(Folder.Path("")))
            if (entry.path().extension() == ".shp" && entry.path().stem().string().rfind(base, 0) == 0 &&
                entry.path().string().find("Areas") != std::string::npos)
                shapefile = entry.path().string();
        ASSERT_FALSE(shapefile.empty());
        const std::string out = RunCommand({"ogrinfo", "-q", "-dialect", "sqlite", "-sql",
                                            "SELECT Level, ST_Area(geometry) AS G FROM '" +
                                                std::filesystem::path(shapefile).stem().string() + "'",
                                            shapefile});
        std::map<double, double> gdal;
        std::istringstream in(out);
        double level = 0;
        for (std::string line; std::getline(in, line);) {
            const std::string value = line.substr(line.find('=') + 1);
            if (line.find("  Level (") != std::string::npos)
                level = std::stod(value);
            else if (line.find("  G (") != std::string::npos)
                gdal[level] = std::stod(value);
        }
        const std::vector<Row> rows = Rows(Lines(Lumara_ContourAreas::GenerateReport(Plot)));
        ASSERT_EQ(rows.size(), 3u) << out;
        ASSERT_EQ(gdal.size(), 3u) << out;
        auto g = gdal.begin();
        for (const Row &row : rows) {
            EXPECT_NEAR(row.Area, g->second, 0.001 * g->second) << row.Label;
            ++g;
        }
    }
}

} // namespace
