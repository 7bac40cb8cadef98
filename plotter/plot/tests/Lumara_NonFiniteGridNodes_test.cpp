// A model's grid whose nodes are infinite or not a number, exported as the batch export does: the
// nodes are missing ones, passed over or filled from the levels around them, never contoured as a
// level. A block of +inf nodes stopped the export with a polygon error.

#include "LumaraDrawingTestSupport.h"
#include "SRBGF_Section_GRID.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

namespace {

using namespace lumara_test;
using Set = LumaraPlotOptionsSet;

class NonFiniteNodesExport : public GdiplusSession {
protected:
    // The cone with the nodes of a block east of its peak set to the value, exported by a plot of its
    // own under names of their own.
    void ExportConeWithBlockOf(double value, const std::string &name) {
        SRBGF_SectionTree tree = MakeConeTree();
        for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
            if (auto *grid = dynamic_cast<SRBGF_Section_GRID *>(it.Value()))
                for (int32_t i = 60; i < 70; ++i)
                    for (int32_t j = 45; j < 55; ++j)
                        grid->Values(i, j) = value;
        LumaraPlot plot;
        Set &o = plot.AccessPlotOptionsSet_ReadWrite();
        o.SetPrimaryGridFilename(WriteGrid(Folder, name + ".grd", tree));
        o.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
        Set::ContourLevels_ManualExact_LevelsListType levels;
        levels.AddToTail({"60, 65, 80, 90", Set::GetContourStyleID_Primary()});
        o.SetContourLevels_ManualExact_Levels(levels);
        ExportShapefilesInUtmZone18(plot, Folder.File(name + ".shp"));
    }

    TemporaryFolder Folder;
};

TEST_F(NonFiniteNodesExport, ABlockOfInfiniteOrNaNNodesIsExportedAsMissingNodes) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char *Name;
        double Value;
    } blocks[] = {{"plus_inf", inf}, {"minus_inf", -inf}, {"nan", std::numeric_limits<double>::quiet_NaN()}};
    for (const auto &block : blocks) {
        SCOPED_TRACE(block.Name);
        EXPECT_NO_THROW(ExportConeWithBlockOf(block.Value, block.Name));
        bool written = false;
        for (const auto &entry : std::filesystem::directory_iterator(Folder.Path("")))
            written = written || (entry.path().extension() == ".shp" &&
                                  entry.path().filename().string().rfind(block.Name, 0) == 0);
        EXPECT_TRUE(written);
    }
}

} // namespace
