// The metrics chunk: the units and positions a new case shows, the area factor kept exactly, the
// reference-point coordinate system and the case-file form with unknown unit names.

#include "DravikTestSupport.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Site.h"

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemTransformation.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> DefaultUnitNames(const Dravik_Chunk_Metrics &m) {
    std::vector<std::string> names;
#define DRAVIK_TEST_NAME(field) names.emplace_back(m.GetUnits_##field().GetDefaultUnitsName().GetCharPtr());
    DRAVIK_METRICS_UNITS(DRAVIK_TEST_NAME)
#undef DRAVIK_TEST_NAME
    return names;
}

const std::vector<std::string> NewCaseUnits = {"ft",   "NM",    "sq. miles", "F",
                                               "%",    "in Hg", "Hz",        "\xB0 east of magnetic north",
                                               "\xB0", "kts",   "sec",       "kPa-s/m^2"};
} // namespace

TEST(Metrics, ANewCaseShowsItsUnitsAndPositionsAsLatitudeLongitude) {
    Dravik_Case aCase;
    const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase);
    ASSERT_NE(metrics, nullptr);
    EXPECT_EQ(DefaultUnitNames(*metrics), NewCaseUnits);
    EXPECT_STREQ(metrics->GetUnits_ShortDistance().GetCategoryName().GetCharPtr(),
                 "Short Distance (for example, runway widths)");
    EXPECT_STREQ(metrics->GetUnits_LongDistance().GetCategoryName().GetCharPtr(),
                 "Long Distance (for example, flight track dimensions)");
    EXPECT_STREQ(metrics->GetUnits_Humidity().GetCategoryName().GetCharPtr(), "Relative Humidity");
    EXPECT_STREQ(metrics->GetUnits_Pressure().GetBaseUnitsName().GetCharPtr(), "mb");
    const KVGIS_CoordinateSystemInputToken &token = metrics->GetCoordinateSystem_Manual_InputToken();
    EXPECT_EQ(token.GetCoordinateSystemCode(), 0);
    EXPECT_EQ(token.GetOptions_LongLat().DegreesPresentation,
              KVGIS_CoordinateSystemOptions_LongLat::DecimalDegrees);
    EXPECT_EQ(token.GetOptions_LongLat().Order, 1);
    EXPECT_EQ(metrics->GetCurrentCoordinateSystem().GetCoordinateSystemCode(),
              KVGIS_CoordinateSystemCode_LongLat);
}

TEST(Metrics, TheUnitsConvertWithTheirExactFactors) {
    Dravik_Case aCase;
    const Dravik_Chunk_Metrics *m = Dravik_GetMetrics(aCase);
    struct Row {
        const KVPU_PhysicalUnitsCategory &Category;
        const char *Units;
        double Value, Base;
    };
    const Row rows[] = {
        {m->GetUnits_Area(), "sq. ft", 1000, 92.90304359661128},
        {m->GetUnits_Area(), "acres", 1, 1 / 0.00024710538},
        {m->GetUnits_ShortDistance(), "yards", 2, 1.8288},
        {m->GetUnits_ElapsedTime(), "hr", 1.5, 5400},
        {m->GetUnits_Temperature(), "F", 212, 100},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Units);
        EXPECT_DOUBLE_EQ(row.Category.GetUnitsByName(row.Units).ToBase(row.Value), row.Base);
    }
}

TEST(Metrics, TheReferencePointSystemIsNamedAndFollowsTheReferencePoint) {
    Dravik_Case aCase;
    Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase);
    metrics->SetCoordinateSystemMethod(
        Dravik_Chunk_Metrics::CoordinateSystemMethod_WithRespectToReferencePoint);
    metrics->SetCoordinateSystem_WithRespectToReferencePoint_Units(
        Dravik_Chunk_Metrics::CoordinateSystem_WithRespectToReferencePoint_Units_Meters);
    const KVGIS_CoordinateSystem metres = metrics->GetCurrentCoordinateSystem();
    EXPECT_STREQ(metres.GetName().GetCharPtr(), "From reference point");
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    const KV_Point<double> east(site->GetReferencePointLocation().x + 0.01,
                                site->GetReferencePointLocation().y);
    const KVGIS_Point inMetres =
        KVGIS_GetTransformation(Dravik_GetStoreageCoordinateSystem(), metres).Transform(east);
    const KVGIS_Point inPlane = Dravik_GetStoreageToPlaneTransformation(aCase).Transform(east);
    EXPECT_NEAR(inMetres.x, inPlane.x, 1e-6);
    EXPECT_GT(inMetres.x, 800);

    metrics->SetCoordinateSystem_WithRespectToReferencePoint_Units(
        Dravik_Chunk_Metrics::CoordinateSystem_WithRespectToReferencePoint_Units_Feet);
    const KVGIS_Point inFeet =
        KVGIS_GetTransformation(Dravik_GetStoreageCoordinateSystem(), metrics->GetCurrentCoordinateSystem())
            .Transform(east);
    EXPECT_NEAR(inFeet.x, inMetres.x / 0.3048, 1e-6);

    site->SetReferencePointLocation(east);
    const KVGIS_Point moved =
        KVGIS_GetTransformation(Dravik_GetStoreageCoordinateSystem(), metrics->GetCurrentCoordinateSystem())
            .Transform(east);
    EXPECT_NEAR(moved.x, 0, 1e-6);
    EXPECT_NEAR(moved.y, 0, 1e-6);
}

// A stored method outside the list is a damaged field, refused without a failed assertion.
TEST(Metrics, AStoredMethodOutsideTheListIsADamagedField) {
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    KV_RegistryFolder folder;
    KV_SetInt32(&folder, "CoordinateSystemMethod", 9);
    Dravik_Case aCase;
    try {
        Dravik_GetMetrics(aCase)->LoadFromFolder(&folder);
        ADD_FAILURE() << "method 9 was read";
    } catch (const Dravik_DamagedFieldException &e) {
        EXPECT_STREQ(e.Key.GetCharPtr(), "CoordinateSystemMethod");
        EXPECT_STREQ(e.Value.GetCharPtr(), "9");
    }
}

TEST(Metrics, StoredUnitNamesAreAppliedToTheProgramsCategories) {
    Dravik_Case aCase;
    Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase);
    KV_RegistryFolder folder;
    KV_SetString(&folder, "Units_LongDistance", "furlongs");
    KV_SetString(&folder, "Units_Area", "sq. m");
    KV_SetString(&folder, "Units_Pressure", "hPa");
    metrics->LoadFromFolder(&folder);
    std::vector<std::string> expected = NewCaseUnits;
    expected[1] = "m";
    expected[2] = "sq. m";
    expected[5] = "hPa";
    EXPECT_EQ(DefaultUnitNames(*metrics), expected);
    EXPECT_DOUBLE_EQ(metrics->GetUnits_Area().DefaultToBase(5), 5);

    KV_RegistryFolder bare;
    metrics->LoadFromFolder(&bare);
    EXPECT_EQ(DefaultUnitNames(*metrics), NewCaseUnits);
    EXPECT_EQ(metrics->GetCoordinateSystemMethod(), Dravik_Chunk_Metrics::CoordinateSystemMethod_Manual);
}
