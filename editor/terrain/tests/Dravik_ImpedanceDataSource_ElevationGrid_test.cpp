/*
 * Checks the impedance source that reads no file but derives water from the elevation grid: ground
 * at or below a threshold plus a small allowance answers 1000000, anything else -1, which leaves
 * the location to others. The elevation grid therefore has to be created before a query session or
 * an impedance build starts, and one test takes these steps in the wrong order on purpose. The
 * last test needs no grid, since it only stores, reads and hashes the threshold.
 */
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_ElevationDataSourceList.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceDataSourceList.h"
#include "Dravik_ImpedanceDataSource_ElevationGrid.h"
#include "Dravik_ImpedanceGrid.h"
#include "TerrainTestSupport.h"

#include "KV_Exception.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

namespace {

// Elevation 0.01 + x / 100000 m over a 3 x 3 grid with nodes at -1000, 0 and 1000 m.
void SetUpElevationGrid(Dravik_Case &aCase) {
    // Only settings are made here; the grid itself is left to the caller, because one test needs
    // the state in which it is configured but not yet created.
    Dravik_Chunk_Elevation *elevation = Dravik_GetElevation(aCase);
    elevation->SetGridAreaMethod(Dravik_Chunk_Elevation::GridAreaMethod_Manual);
    elevation->SetGridArea_Manual_CenterLocation({0, 0});
    elevation->SetGridArea_Manual_Extent({2000, 2000});
    elevation->SetGridSpacing_Manual(1000);
    // The slope is tiny so that the nodes fall on both sides of the 0.01 m allowance: 0.0 m at x =
    // -1000, 0.01 m at 0 and 0.02 m at 1000.
    auto z = [](double x) { return static_cast<float>(0.01 + x / 100000); };
    Dravik_ElevationDataSourceList list;
    list.SetSources({ManualElevation({{{-5000, -5000}, z(-5000)},
                                      {{5000, -5000}, z(5000)},
                                      {{5000, 5000}, z(5000)},
                                      {{-5000, 5000}, z(-5000)}})});
    elevation->SetElevationDataSourceList(list);
}

Dravik_ImpedanceDataSource FromElevation(double threshold) {
    auto *imp = new Dravik_ImpedanceDataSourceImp_ElevationGrid;
    imp->SetThresholdElevation(threshold);
    return Dravik_ImpedanceDataSource(imp);
}

TEST(ImpedanceFromElevation, LowGroundIsWaterAndTheAreaIsTheGridsWidenedByADecimetre) {
    TerrainCaseScope scope;
    SetUpElevationGrid(scope.Case());
    Dravik_ElevationGrid_CreateGrid();
    // With a threshold of 0, water reaches up to 0.01 m.
    const Dravik_ImpedanceDataSource source = FromElevation(0.0);
    source.BeginQueryImpedanceSession();
    struct Case {
        KV_Point<double> Location;
        double Expected;
    };
    // The source's area goes 0.1 m past the outer nodes at 1000 m, so 1000.05 is still inside and
    // 1000.2 is not. Locations in that strip take the elevation of the grid's edge.
    const Case cases[] = {
        {{-500, 0}, 1000000.0},     // 0.005 m: within the 0.01 m allowance
        {{1000, 0}, -1.0},          // 0.02 m
        {{-1000.05, 0}, 1000000.0}, // outside the grid, inside the source: the edge's 0.0 m
        {{-1000.2, 0}, -1.0},       // outside the source
        {{0, 1000.2}, -1.0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(source.ComputeImpedance(c.Location), c.Expected)
            << c.Location.x << "," << c.Location.y;
    source.EndQueryImpedanceSession();

    const KVCG_Polygon area = source.GetBoundingPolygonInStoreageCoords();
    EXPECT_TRUE(area.Contains(ToStorage({-1000.05, 1000.05})));
    EXPECT_FALSE(area.Contains(ToStorage({-1000.2, 0})));
    EXPECT_EQ(std::string(source.GetDescription().GetCharPtr()),
              "Calculate Ground Impedance from Elevation Grid");
}

TEST(ImpedanceFromElevation, ImpedanceBuildBeforeTheElevationGridStops) {
    TerrainCaseScope scope;
    SetUpElevationGrid(scope.Case());
    Dravik_ImpedanceDataSourceList list;
    list.SetSources({FromElevation(0.0)});
    Dravik_Chunk_Impedance *impedance = Dravik_GetImpedance(scope.Case());
    impedance->SetImpedanceDataSourceList(list);
    impedance->SetGridAreaMethod(Dravik_Chunk_Impedance::GridAreaMethod_Manual);
    impedance->SetGridArea_Manual_CenterLocation({0, 0});
    impedance->SetGridArea_Manual_Extent({2000, 2000});
    impedance->SetGridSpacing_Manual(1000);
    try {
        // The elevation settings exist but no grid has been made from them, so the build must
        // throw instead of treating the ground as dry.
        Dravik_ImpedanceGrid_CreateGrid();
        ADD_FAILURE() << "built without an elevation grid";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(std::string(e.GetName().GetCharPtr()), "Elevation Grid Not Available");
        EXPECT_EQ(std::string(e.GetDescription().GetCharPtr())
                      .rfind("The \"Calculate from Elevation Grid\" ground "
                             "impedance data source calculates",
                             0),
                  0u);
    }
    // Once the elevation grid exists the same build succeeds, with water on the low western nodes.
    Dravik_ElevationGrid_CreateGrid();
    Dravik_ImpedanceGrid_CreateGrid();
    const KVCG_RegularGridScalarField &flow =
        *Dravik_GetTerrainGridCache(Dravik_TerrainFamily::Impedance).ScalarField;
    // The first index runs from west to east. The node at x = -1000 lies at 0.0 m and becomes
    // water, the one at 1000 lies at 0.02 m and does not. The middle node sits right at 0.01 m,
    // where rounding decides, and is left out.
    EXPECT_DOUBLE_EQ(flow.GetPoint(0, 1), 1000000.0);
    EXPECT_NE(flow.GetPoint(2, 1), 1000000.0);
}

TEST(ImpedanceFromElevation, ThresholdIsStoredHashedAndDefaultsToZero) {
    TerrainCaseScope scope;
    KV_RegistryFolder folder;
    // 2.5 differs from the default of 0, so a value that was not stored would be noticed.
    Dravik_SetImpedanceDataSource(&folder, "S", FromElevation(2.5), &scope.Case());
    const Dravik_ImpedanceDataSource back =
        Dravik_GetImpedanceDataSource(&folder, "S", Dravik_ImpedanceDataSource(), &scope.Case());
    const auto *read = dynamic_cast<const Dravik_ImpedanceDataSourceImp_ElevationGrid *>(back.ROAccessImp());
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->GetThresholdElevation(), 2.5);

    KV_RegistryFolder bare;
    // Type 5 is this source; with nothing else stored, the threshold must fall back to 0.
    KV_SetInt32(bare.GetFolder("S"), "TypeId", 5);
    const Dravik_ImpedanceDataSource defaulted =
        Dravik_GetImpedanceDataSource(&bare, "S", Dravik_ImpedanceDataSource(), &scope.Case());
    const auto *zero =
        dynamic_cast<const Dravik_ImpedanceDataSourceImp_ElevationGrid *>(defaulted.ROAccessImp());
    ASSERT_NE(zero, nullptr);
    EXPECT_DOUBLE_EQ(zero->GetThresholdElevation(), 0.0);

    KV_Hasher a, b;
    a << FromElevation(0.0);
    b << FromElevation(0.5);
    // Sources that differ only in threshold must not count as equal, or a changed threshold would
    // go unnoticed by whatever compares hashes.
    EXPECT_NE(a.GetHash(), b.GetHash());
}

} // namespace
