// The cone plot exported to GIS files as the batch exports will: through the buffering vector
// export onto a shapefile set and a DXF file, read back by GDAL's ogrinfo.

#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_DXFVectorExportFilter.h"
#include "KVGIS_ExportFilter.h"
#include "KVGIS_ShapefileVectorExportFilter.h"
#include "LumaraDrawingTestSupport.h"
#include "Lumara_ExportOptions.h"
#include "Lumara_PhysicalUnits.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>

namespace {

using namespace lumara_test;
using Set = LumaraPlotOptionsSet;

bool HaveOgrinfo() {
    return std::system("ogrinfo --version >/dev/null 2>&1") == 0;
}

KVGIS_CoordinateSystem UtmZone18() {
    return KVGIS_CreateCoordinateSystem_UTM(
        KVGIS_CoordinateSystemOptions_UTM(18, 500000, 0),
        KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
}

class ConeExport : public GdiplusSession {
protected:
    void SetUp() override {
        GdiplusSession::SetUp();
        Set &o = Plot.AccessPlotOptionsSet_ReadWrite();
        o.SetPrimaryGridFilename(WriteGrid(Folder, "cone.grd", MakeConeTree()));
        o.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
        Set::ContourLevels_ManualExact_LevelsListType levels;
        levels.AddToTail({"60, 65, 80, 90", Set::GetContourStyleID_Primary()});
        o.SetContourLevels_ManualExact_Levels(levels);
        Set::ContourStyleListType styles = o.GetContourStyles();
        styles.GetHead()->Value.FillContour = true;
        o.SetContourStyles(styles);
        o.SetContourSmoothing_SmoothContours(false);
    }
    void Export(const KVGIS_ExportFilterType &type, const std::string &file) {
        LumaraPicture picture(Plot);
        KVGIS_ExportFilter::SharedOptionsType o;
        o.DestinationBaseFile = Folder.File(file);
        o.OutputCoordinateSystem = UtmZone18();
        std::unique_ptr<KVGIS_ExportFilter> filter(type.CreateNew());
        filter->PerformExport(picture, o);
    }
    // Level -> (Area, area GDAL computes, Topology) of the exported contour polygons.
    struct Row {
        double Area, GdalArea;
        std::string Topology, LevelUnits, AreaUnits;
    };
    std::map<double, Row> AreasOf(const std::string &shapefile) {
        const std::string layer = std::filesystem::path(shapefile).stem().string();
        const std::string out =
            RunCommand("ogrinfo -q -dialect sqlite -sql \"SELECT Level, Area, ST_Area(geometry) AS G, "
                       "Topology, LevelUnits, AreaUnits FROM '" +
                       layer + "'\" '" + shapefile + "'");
        std::map<double, Row> rows;
        std::istringstream in(out);
        std::string line;
        double level = 0;
        Row row{};
        const auto value = [](const std::string &l) { return l.substr(l.find('=') + 2); };
        while (std::getline(in, line)) {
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
                row.AreaUnits = value(line);
                rows[level] = row;
            }
        }
        return rows;
    }
    std::string AreasShapefile() const {
        for (const auto &entry : std::filesystem::directory_iterator(Folder.Path("")))
            if (entry.path().extension() == ".shp" &&
                entry.path().string().find("Areas") != std::string::npos &&
                entry.path().string().find("Contour") != std::string::npos)
                return entry.path().string();
        return {};
    }

    TemporaryFolder Folder;
    LumaraPlot Plot;
};

TEST_F(ConeExport, ShapefileHoldsOnePolygonPerLevelWithItsRecord) {
    if (!HaveOgrinfo())
        GTEST_SKIP() << "ogrinfo is not installed";
    const double toDefault = Lumara_PhysicalUnit_Area.BaseToDefault(1.0);
    const double pi = std::acos(-1.0);
    for (auto topology :
         {Set::ContourTopology_OverlappingPolygons, Set::ContourTopology_AdjacentNestedRings}) {
        Plot.AccessPlotOptionsSet_ReadWrite().SetContourTopology(topology);
        const std::string name = topology == Set::ContourTopology_OverlappingPolygons ? "over" : "rings";
        Export(KVGIS_ShapefileVectorExportFilterType::GetInstance(), name + ".shp");
        const std::string shapefile = AreasShapefile();
        ASSERT_FALSE(shapefile.empty());
        const std::map<double, Row> rows = AreasOf(shapefile);
        std::filesystem::remove_all(Folder.Path(""));
        std::filesystem::create_directories(Folder.Path(""));
        ASSERT_EQ(rows.size(), 4u) << name;
        const double levels[] = {60, 65, 80, 90};
        for (int i = 0; i < 4; ++i) {
            const Row &r = rows.at(levels[i]);
            // The record's area agrees with the polygon's own.
            EXPECT_NEAR(r.Area, r.GdalArea * toDefault, 0.001 * r.Area) << name << " " << levels[i];
            const double outer = Cone::Radius(levels[i]);
            const double inner = i < 3 ? Cone::Radius(levels[i + 1]) : 0;
            const double expected =
                pi *
                (outer * outer - (topology == Set::ContourTopology_AdjacentNestedRings ? inner * inner : 0));
            EXPECT_NEAR(r.GdalArea, expected, 0.01 * expected) << name << " " << levels[i];
            EXPECT_EQ(r.Topology, topology == Set::ContourTopology_OverlappingPolygons
                                      ? "Overlapping Polygons"
                                      : "Adjacent Nested Rings");
            EXPECT_EQ(r.LevelUnits, "dB");
            EXPECT_EQ(r.AreaUnits, Str(Lumara_PhysicalUnit_Area.GetDefaultUnitsName()));
        }
    }
}

TEST_F(ConeExport, DXFLayersCarryTheLevelWhenTheExportOptionIsOn) {
    if (!HaveOgrinfo())
        GTEST_SKIP() << "ogrinfo is not installed";
    const auto layers = [&](const std::string &file) {
        Export(KVGIS_DXFVectorExportFilterType::GetInstance(), file);
        return RunCommand(
            "ogrinfo -q -dialect sqlite -sql \"SELECT DISTINCT Layer FROM entities ORDER BY Layer\" '" +
            Folder.Path(file) + "' | grep 'Layer (' | sed 's/.* = //'");
    };
    const bool saved = Lumara_GetEncodeContourLevelsInLayerNames();
    Lumara_SetEncodeContourLevelsInLayerNames(true);
    const std::string encoded = layers("on.dxf");
    Lumara_SetEncodeContourLevelsInLayerNames(false);
    const std::string stored = layers("off.dxf");
    Lumara_SetEncodeContourLevelsInLayerNames(saved);
    for (const char *level : {"60", "65", "80", "90"})
        EXPECT_NE(encoded.find(std::string("ContourLine") + level + "\n"), std::string::npos) << encoded;
    EXPECT_NE(stored.find("ContourLine\n"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("ContourLine6"), std::string::npos) << stored;
}

} // namespace
