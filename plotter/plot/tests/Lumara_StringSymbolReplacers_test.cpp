/*
 * Checks three small helpers of the plotter: the replacement of symbols in braces within a text,
 * the physical-unit categories, and the search for the object nearest to a point. The symbol tests
 * build a replacer from a bare level, or from a plot whose grid is written to a temporary folder,
 * and compare the text it returns. The search test offers named objects in a chosen order and asks
 * which one was kept.
 */
#include "Lumara_StringSymbolReplacers.h"

#include "KVPU_StandardCategories.h"
#include "LumaraTestSupport.h"
#include "Lumara_ClosestObjectManager.h"
#include "Lumara_PhysicalUnits.h"

#include <gtest/gtest.h>

namespace {

using namespace lumara_test;

// Symbol names match in any of the cases tried here, and a symbol this replacer does not know
// keeps its braces: at level 70, "{LEVEL}/{Units}" gives "70/{Units}".
TEST(LumaraContourContext, LevelSymbol) {
    const struct {
        double Level;
        const char *Text;
        const char *Expected;
    } cases[] = {
        {65, "{Level}", "65"},
        {62.5, "{Level} dB", "62.5 dB"},
        // As many digits as the level has: two levels never share a label.
        {65.123456789, "{level}", "65.123456789"},
        {79.99999, "{Level}", "79.99999"},
        {80.000001, "{Level}", "80.000001"},
        {0.1, "{Level}", "0.1"},
        {-2.5e-5, "{Level}", "-2.5E-5"},
        {70, "{LEVEL}/{Units}", "70/{Units}"},
    };
    for (const auto &c : cases) {
        Lumara_StringSymbolReplacers_ContourContext r(c.Level);
        EXPECT_EQ(Str(r.Process(c.Text)), c.Expected) << c.Text;
    }
}

TEST(LumaraPlotContext, SymbolsOfTheGrid) {
    TemporaryFolder folder;
    LumaraPlot plot;
    plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(
        WriteGrid(folder, "Cone.grd", MakeConeTree(11, 50)));
    Lumara_StringSymbolReplacers_PlotContext r(plot);
    EXPECT_EQ(Str(r.Process("{Metric} in {Units} = {GRIDMETRIC}")), "DNL in dB = dB");
    EXPECT_EQ(Str(r.Process("{GridFilename}")), "Cone.grd");
    // A plot alone has no single level to put in, so the symbol stays as typed.
    EXPECT_EQ(Str(r.Process("{Level}")), "{Level}");
    // GRIDMETRIC is still replaced, as shown above, but must not appear among the listed symbols;
    // UNITS must do both.
    bool listsGridMetric = false, listsUnits = false;
    for (auto it = Lumara_StringSymbolReplacers_PlotContext::GetSymbolInfoIterator(); it.IsValid();
         it.Increment()) {
        listsGridMetric |= it.Value().SymbolUpperCase == "GRIDMETRIC";
        listsUnits |= it.Value().SymbolUpperCase == "UNITS";
    }
    EXPECT_TRUE(listsUnits);
    EXPECT_FALSE(listsGridMetric);
}

TEST(LumaraPhysicalUnits, Categories) {
    EXPECT_EQ(Str(Lumara_PhysicalUnit_Area.GetCategoryName()), "Area");
    EXPECT_EQ(Lumara_PhysicalUnit_Area.GetBaseUnitsName(),
              KVPU_GetCategory_TownScaleArea_SquareMeters().GetBaseUnitsName());
    EXPECT_EQ(Str(Lumara_PhysicalUnit_DistanceToolDistance.GetCategoryName()), "Distance");
    EXPECT_EQ(Lumara_PhysicalUnit_GraphicalMapScale.GetNumStandardUnits(), 4);
    EXPECT_EQ(Str(Lumara_PhysicalUnit_GraphicalMapScale.GetBaseUnitsName()), "1 inch = XXX feet");
}

// Keeps the pointer, not a copy of the text, so the name must outlive the object; the string
// literals used below do.
struct Named : Lumara_Plot_ProcessUserPropertiesAtPoint_UserObjectAdaptor {
    explicit Named(const char *name) : Name(name) {}
    KV_String GenerateReport() const override { return Name; }
    const char *Name;
};

TEST(LumaraClosestObjectManager, KeepsTheFirstOfTheNearestWithinTheRadius) {
    Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager manager(KVGIS_Point(0, 0), 10, 6);
    EXPECT_EQ(manager.GetClosestObject(), nullptr);
    // The object is made only once its distance has been accepted, so a refused offer allocates
    // nothing.
    const auto offer = [&](double d, const char *name) {
        if (manager.IsCandidate(d))
            manager.SetClosestObject(d, new Named(name));
    };
    // The radius itself is outside: 10 is not accepted against a radius of 10.
    offer(10, "at the radius");
    EXPECT_EQ(manager.GetClosestObject(), nullptr);
    offer(5, "first");
    // A tie does not replace the object held, so the order of the offers decides between equals.
    offer(5, "second at the same distance");
    offer(7, "farther");
    EXPECT_EQ(Str(manager.GetClosestObject()->GenerateReport()), "first");
    offer(2, "nearer");
    EXPECT_EQ(Str(manager.GetClosestObject()->GenerateReport()), "nearer");
    EXPECT_EQ(manager.DistanceToClosestObject, 2);
}

} // namespace
