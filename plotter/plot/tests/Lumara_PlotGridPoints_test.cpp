// Grid points drawn with a step, seen in the values their records carry on a shapefile export:
// the primary grid shows the points whose indices are multiples of the step, a subgrid and a
// scattered-point list their 1st, (n+1)-th, (2n+1)-th ... point.

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_ExportFilter.h"
#include "KVGIS_ShapefileVectorExportFilter.h"
#include "LumaraDrawingTestSupport.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>

namespace {

using namespace lumara_test;
using Set = LumaraPlotOptionsSet;

// An 11 x 11 grid whose values are 100 i + j, a 5 x 5 subgrid of values 2000 + k and ten scattered
// points of values 5000 + k.
SRBGF_SectionTree GridPointTree() {
    // The three value ranges do not meet (0 to 1010, from 2000, from 5000) and no value repeats,
    // so a value read back names the one point it came from: 306 is i = 3, j = 6.
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_CART(-75.0, 40.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
    KV_Array2D<double> values(11, 11);
    for (int32_t i = 0; i < 11; ++i)
        for (int32_t j = 0; j < 11; ++j)
            values(i, j) = 100 * i + j;
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID(
        "Main", 11, 11, 100, 100, SRBGF_Section_GRID::Unit_Meters, KV_Point<double>(0, 0), 0, values));
    // The record holds fewer values than 5 x 5 = 25: with a step of 3 the tests expect 2015 as its
    // last value and no 2018. The array's size must therefore come from CalculateN.
    KV_Array<double> sub(SRBGF_Section_SUBG::CalculateN(5, 5));
    for (int32_t k = 0; k < sub.GetLength(); ++k)
        sub[k] = 2000 + k;
    tree.AddBeforeENDFSection(new SRBGF_Section_SUBG("Fine", "Main", 2, 2, 5, 5, sub));
    KV_Array<KV_Point<double>> at(10);
    KV_Array<double> scattered(10);
    for (int32_t k = 0; k < 10; ++k) {
        at[k] = KV_Point<double>(1500 + 10 * k, 300 + 7 * k);
        scattered[k] = 5000 + k;
    }
    tree.AddBeforeENDFSection(new SRBGF_Section_DPAL(10, at, scattered));
    return tree;
}

// Exports the plot under the given base name, then has ogrinfo print the point shapefiles whose
// names start with it and collects their values. The files stay in the folder between calls, so a
// name must not be the beginning of one used earlier in the same test, or the older records are
// counted too. A set drops repeats: a point exported twice looks like one.
std::set<int> ExportedValues(const TemporaryFolder &folder, const LumaraPlot &plot, const std::string &name) {
    LumaraPicture picture(plot);
    KVGIS_ExportFilter::SharedOptionsType o;
    o.DestinationBaseFile = folder.File(name + ".shp");
    o.OutputCoordinateSystem = plot.GetSectionTreeCoordinateSystem();
    std::unique_ptr<KVGIS_ExportFilter> filter(
        KVGIS_ShapefileVectorExportFilterType::GetInstance().CreateNew());
    filter->PerformExport(picture, o);
    std::set<int> values;
    for (const auto &entry : std::filesystem::directory_iterator(folder.Path("")))
        if (entry.path().extension() == ".shp" && entry.path().stem().string().rfind(name, 0) == 0 &&
            entry.path().string().find("Points") != std::string::npos) {
            std::istringstream report(
                sondrel_test::StandardOutput({"ogrinfo", "-q", "-al", entry.path().string()}));
            // ogrinfo prints an attribute as "Value (Real) = 306", so asking for both "Value ("
            // and " = " passes over the layer's field description. The number begins 3 characters
            // after the last " = ".
            for (std::string line; std::getline(report, line);)
                if (line.find("Value (") != std::string::npos && line.find(" = ") != std::string::npos)
                    values.insert(
                        static_cast<int>(std::lround(std::stod(line.substr(line.rfind(" = ") + 3)))));
        }
    return values;
}

// Gives each test its own folder and plot, with grid points shown and contours off. Folder is
// declared before Plot and so is destroyed after it; the plot's grid file lies in that folder.
class GridPointPlot : public GdiplusSession {
protected:
    void SetUp() override {
        GdiplusSession::SetUp();
        Set &o = Plot.AccessPlotOptionsSet_ReadWrite();
        o.SetPrimaryGridFilename(WriteGrid(Folder, "points.grd", GridPointTree()));
        o.SetShowContours(false);
        o.SetGridPoints_Show(true);
    }
    TemporaryFolder Folder;
    LumaraPlot Plot;
};

TEST_F(GridPointPlot, StepsAndNestingChooseThePoints) {
    if (!sondrel_test::HaveProgram("ogrinfo"))
        GTEST_SKIP() << "ogrinfo is not installed";
    std::set<int> step3;
    // Indices count from 0, so the multiples of 3 within 0 to 10 are 0, 3, 6 and 9: 4 x 4 = 16
    // grid points.
    for (int i = 0; i <= 9; i += 3)
        for (int j = 0; j <= 9; j += 3)
            step3.insert(100 * i + j);
    for (int k : {0, 3, 6, 9, 12, 15})
        step3.insert(2000 + k);
    for (int k : {0, 3, 6, 9})
        step3.insert(5000 + k);
    Plot.AccessPlotOptionsSet_ReadWrite().SetGridPoints_GridPointStep(3);
    EXPECT_EQ(ExportedValues(Folder, Plot, "step3"), step3);

    Plot.AccessPlotOptionsSet_ReadWrite().SetGridPoints_MaxSubgridNestingLevelToShow(0);
    std::set<int> noSubgrid;
    for (int v : step3)
        if (v < 2000 || v >= 5000)
            noSubgrid.insert(v);
    EXPECT_EQ(ExportedValues(Folder, Plot, "nosub"), noSubgrid);

    // The nesting level of 0 set above still holds, so a step of 1 gives the 11 x 11 grid and the
    // ten scattered points, without the subgrid.
    Plot.AccessPlotOptionsSet_ReadWrite().SetGridPoints_GridPointStep(1);
    EXPECT_EQ(ExportedValues(Folder, Plot, "all").size(), 121u + 10u);
}

TEST_F(GridPointPlot, PickingFindsOnlyTheChosenPoints) {
    Plot.AccessPlotOptionsSet_ReadWrite().SetGridPoints_GridPointStep(3);
    // The points are given in the grid's own metres and must be transformed, as the pick takes a
    // point in the plot's projection.
    const auto pick = [&](double x, double y) {
        const KVGIS_Point p = KVGIS_Transform(KVGIS_Point(x, y), Plot.GetSectionTreeCoordinateSystem(),
                                              Plot.GetProjectionCoordinateSystem());
        return Str(Lumara_Plot_FindPropertiesAtPoint(p, 10, Lumara_PickRadiusInMillimeters, Plot));
    };
    // At 100 m spacing (300, 600) is the node i = 3, j = 6 with the value 306; the indices in the
    // text count from 1, hence [4, 7].
    EXPECT_EQ(pick(300, 600), "Primary grid point\n\nIndices = [4, 7]\nGrid name = Main\nValue = 306\n");
    EXPECT_EQ(pick(0, 0), "Primary grid point\n\nIndices = [1, 1]\nGrid name = Main\nValue = 0\n");
    EXPECT_EQ(pick(100, 100), "") << "index 1 is no multiple of 3";
    EXPECT_EQ(pick(1500, 300), "Non-grid data point\n\nLocation = (1500, 300)\nValue = 5000\n");
    EXPECT_EQ(pick(1510, 307), "") << "the second scattered point is skipped";
}

// A step beyond its limits (a hand-edited file) is refused: no grid point is drawn or picked, and
// the step is named with its limits once for the plot's options, not at every redraw.
TEST_F(GridPointPlot, AStepBeyondItsLimitsDrawsNoPoint) {
    if (!sondrel_test::HaveProgram("ogrinfo"))
        GTEST_SKIP() << "ogrinfo is not installed";
    for (const int32_t step : {Set::GridPoints_GridPointStepLimits.Lowest - 1,
                               Set::GridPoints_GridPointStepLimits.Highest + 1, 1000}) {
        Plot.AccessPlotOptionsSet_ReadWrite().SetGridPoints_GridPointStep(step);
        // Declared inside the loop, so the errors are compared for one step at a time: two exports
        // and a pick together must leave a single entry.
        ReportedErrors errors;
        EXPECT_TRUE(ExportedValues(Folder, Plot, "beyond" + std::to_string(step)).empty()) << step;
        EXPECT_TRUE(ExportedValues(Folder, Plot, "again" + std::to_string(step)).empty()) << step;
        const KVGIS_Point corner = KVGIS_Transform(KVGIS_Point(0, 0), Plot.GetSectionTreeCoordinateSystem(),
                                                   Plot.GetProjectionCoordinateSystem());
        EXPECT_EQ(Str(Lumara_Plot_FindPropertiesAtPoint(corner, 10, Lumara_PickRadiusInMillimeters, Plot)),
                  "")
            << step;
        EXPECT_EQ(errors.Errors(), std::vector<std::string>{
                                       "Grid points not drawn|The plot of \"" + Folder.Program("points.grd") +
                                       "\" draws no grid points: the grid point step, " +
                                       std::to_string(step) + ", is not between 1 and 20."});
    }
    ReportedErrors errors;
    Plot.AccessPlotOptionsSet_ReadWrite().SetGridPoints_GridPointStep(
        Set::GridPoints_GridPointStepLimits.Highest);
    // A step of 20 goes past the grid's last index, 10, and past the ends of the other two lists,
    // so the first point of each is all that remains.
    EXPECT_EQ(ExportedValues(Folder, Plot, "highest"), (std::set<int>{0, 2000, 5000}));
    EXPECT_TRUE(errors.Errors().empty()) << testing::PrintToString(errors.Errors());
}

} // namespace
