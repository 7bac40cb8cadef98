// The read-out's name before the colon: the grid's metric name without blanks at its ends, or
// "Data level" for a name that says nothing.

#include "Lumara_RealtimePlotInfoDisplayGlyph.h"

#include "LumaraTestSupport.h"
#include "Lumara_Plot.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(RealtimePlotInfo, MetricLabelIsTheTrimmedNameOrDataLevel) {
    struct Case {
        const char *Name, *Label;
    };
    for (const Case &c :
         {Case{"DNL", "DNL"}, Case{"  SEL ", "SEL"}, Case{"", "Data level"}, Case{"   ", "Data level"},
          Case{"?", "Data level"}, Case{" ? ", "Data level"}, Case{"MISSING", "Data level"},
          Case{"Unknown", "Data level"}, Case{"not KNOWN", "Data level"},
          Case{"not known yet", "not known yet"}, Case{"??", "??"}}) {
        const KV_String label = Lumara_RealtimePlotInfo_GetMetricLabel(c.Name);
        EXPECT_EQ(std::string(label.GetCharPtr(), label.GetLength()), c.Label) << '"' << c.Name << '"';
    }
}

// The read-out's value at a node is the node's, where the file puts it: a UTM grid 170 km west of
// its zone's meridian at 45 N, a cone of 100 falling 0.005 a metre, reads its peak at the peak's
// place in the file (a grid turned by the meridian convergence put it 383 m away), and its other
// nodes, those of its edge and corner included, at theirs.
TEST(RealtimePlotInfo, AUtmGridOffItsMeridianReadsItsValuesWhereItsFilePutsThem) {
    using namespace lumara_test;
    EnsureFrameworkInitialized();
    TemporaryFolder folder;
    constexpr int32_t N = 101;
    constexpr double Step = 200;
    const KV_Point<double> peak(330000, 4983000);
    KV_Array2D<double> values(N, N);
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j)
            values(i, j) = 100 - 0.005 * Step * std::hypot(i - 50.0, j - 50.0);
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    tree.AddBeforeENDFSection(
        new SRBGF_Section_GRID("Cone", N, N, Step, Step, SRBGF_Section_GRID::Unit_Meters,
                               KV_Point<double>(peak.x - 50 * Step, peak.y - 50 * Step), 0, values));
    LumaraPlot plot;
    plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(WriteGrid(folder, "utm.grd", tree));
    const KVGIS_CoordinateSystemTransformation toStandard =
        KVGIS_GetTransformation(SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree),
                                plot.GetGridStandardCartesianCoordinateSystem());
    const struct {
        KV_Point<double> At;
        const char *Data;
    } cases[] = {
        {peak, "DNL: 100 dB"},
        {KV_Point<double>(peak.x + 400, peak.y - 200), "DNL: 97.76 dB"},
        {KV_Point<double>(peak.x - 10000, peak.y), "DNL: 50 dB"},
        {KV_Point<double>(peak.x - 10000, peak.y - 10000), "DNL: 29.29 dB"},
    };
    for (const auto &c : cases) {
        KV_String location, data;
        Lumara_RealtimePlotInfo_ComputeTextsAtPoint(plot, toStandard.Transform(c.At), location, data);
        EXPECT_EQ(std::string(data.GetCharPtr()), c.Data) << c.At.x << ", " << c.At.y;
    }
}

} // namespace
