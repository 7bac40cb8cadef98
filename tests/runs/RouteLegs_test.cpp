// The route model's legs as the editor's case gives them, run through runcase as a user would. A
// route whose stored points lie apart but so close that the route model's input gives two of them at
// one place (whole feet) holds a leg of no length: the case check passes it, and the route model runs
// it to the grid the same route gives without the extra point, on a route spread across its width and
// on a narrow one, under every kind of metric. A route at ground level whose profile flies wholly
// above the altitudes the model counts is refused by the check before any model runs.

#include "AirfieldCaseFile.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_CreateINSFile.h"
#include "Dravik_Message.h"
#include "Dravik_ZephalRecords.h"
#include "KV_UnitFactors.h"

#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "TESSAM_NoiseMetric.h"
#include <RIV_TableSizes.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

std::vector<double> GridValues(const fs::path &file) {
    std::vector<double> values;
    if (!fs::exists(file))
        return values;
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(Name(file), tree);
    if (const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(tree))
        for (int32_t j = 0; j < grid->NJ; ++j)
            for (int32_t i = 0; i < grid->NI; ++i)
                values.push_back(grid->Values(i, j));
    return values;
}

// The route's first points as the route model's input file gives them: the X and Y cells of the
// rows of its route table.
std::vector<std::string> RoutePlaces(Dravik_Case &aCase, const fs::path &folder) {
    const KV_FileName ins = Name(folder / "route.ins");
    Dravik_MessageSetGenerator messages;
    Dravik_CreateINSFile(
        ins, aCase, Dravik_ZephalRecordSet(aCase, Dravik_ZephalRecordSet::OperationSubset_Rivvel), messages);
    std::istringstream in(ReadFileBytes(folder / "route.ins"));
    std::vector<std::string> places;
    bool inRoutes = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("MTRS", 0) == 0)
            inRoutes = true;
        else if (line.rfind("MISSIONS", 0) == 0)
            break;
        std::istringstream cells(line);
        std::string x, y;
        if (inRoutes && (cells >> x >> y) && x.find_first_not_of("-0123456789") == std::string::npos)
            places.push_back(x + " " + y);
    }
    return places;
}

TEST(RouteLegOfNoLength, RunsToTheGridOfTheRouteWithoutItWideOrNarrowUnderEveryMetric) {
    const struct {
        const char *What;
        TESSAM_NoiseMetricType Metric;
    } metrics[] = {{"DNL", TESSAM_NoiseMetric_DNL},
                   {"SEL", TESSAM_NoiseMetric_SELALL},
                   {"LMAX", TESSAM_NoiseMetric_LMAX}};
    const struct {
        const char *What;
        double Side; // m, each side of the centre line
    } widths[] = {{"narrow", 500}, {"wide", 2000}};
    for (const auto &metric : metrics) {
        std::vector<double> byWidth[2];
        for (const auto &width : widths) {
            SCOPED_TRACE(std::string(metric.What) + ", " + width.What);
            std::vector<double> levels[2];
            for (const bool doubled : {false, true}) {
                SCOPED_TRACE(doubled ? "with the leg of no length" : "without it");
                const RouteCaseFile route;
                Dravik_GetRun(route.Case())->SetNoiseMetric(metric.Metric);
                Dravik_GetTrainingProfile("MTRP", route.Case())->SetNumOperations_Day(300);
                KV_Array<Dravik_MilitaryTrainingRouteSegment> points = route.Route().GetSegments();
                for (int32_t i = 0; i < points.GetLength(); ++i) {
                    points[i].SetLeftWidth(width.Side);
                    points[i].SetRightWidth(width.Side);
                }
                if (doubled) {
                    // A hundredth of a metre east of the first point.
                    Dravik_MilitaryTrainingRouteSegment near = points[0];
                    const KV_Point<double> at = near.GetLocation();
                    near.SetLocation(KV_Point<double>(at.x + 1.2e-7, at.y));
                    KV_Array<Dravik_MilitaryTrainingRouteSegment> more(points.GetLength() + 1);
                    more[0] = points[0];
                    for (int32_t i = 0; i < points.GetLength(); ++i)
                        more[i + 1] = i == 0 ? near : points[i];
                    points = more;
                }
                route.Route().SetSegments(points);
                if (doubled) {
                    const std::vector<std::string> places = RoutePlaces(route.Case(), route.Tree.Root());
                    ASSERT_GE(places.size(), 2u);
                    EXPECT_EQ(places[0], places[1]) << "the two points are one place in the input file";
                }
                const Outcome outcome = route.Run();
                const std::string text = outcome.Errors + outcome.Output;
                ASSERT_EQ(outcome.ExitCode, 0) << text;
                levels[doubled] = GridValues(route.File("Baseline", " - Rivvel.grd"));
                ASSERT_EQ(levels[doubled].size(), 121u) << text;
            }
            EXPECT_EQ(levels[1], levels[0]);
            byWidth[&width - widths] = levels[0];
        }
        // The route's own noise reaches the grid: its width changes the levels.
        EXPECT_NE(byWidth[0], byWidth[1]) << metric.What;
    }
}

} // namespace

namespace {

// A route at ground level flown by an airspace profile whose bands hold no share of its operations
// below the highest altitude the route model counts: the model would take the ground as the
// profile's altitude, stop on a narrow route and compute a flight along the ground on a wide one. The
// check refuses it naming the profile and the route before any model runs, on both widths; a floor the
// model takes as one step up, a share below that altitude, or a profile without operations run.
TEST(RouteAtGroundLevel, IsRefusedByTheCheckExactlyWhereTheRouteModelWouldTakeTheGround) {
    const double ceiling = RIV_DeckLimits::EffectiveAltitudeCeilingFeet * KV_MetersPerFoot;
    const double step = RIV_DeckLimits::AltitudeStepFeet * KV_MetersPerFoot;
    const struct {
        const char *What;
        double FloorFeet;  // the route's floor, ft above ground
        double ShareBelow; // the relative utilization of the band below the ceiling
        double Operations; // the profile's day operations
        bool Refused;
    } cases[] = {
        {"at the ground", 0, 0, 300, true},
        {"24 ft up, taken as the ground", 24, 0, 300, true},
        {"25 ft up, taken as one step up", 25, 0, 300, false},
        {"a share below the ceiling", 0, 0.001, 300, false},
        {"no operations", 0, 0, 0, false},
    };
    const std::string said =
        "The airspace profile \"MTRP\" flies the military training route \"MTR1\", whose "
        "floor Rivvel takes as the ground";
    for (const auto &c : cases)
        for (const double side : {500.0, 2000.0}) {
            SCOPED_TRACE(std::string(c.What) + (side < 1000 ? ", narrow" : ", wide"));
            const RouteCaseFile route;
            KV_Array<Dravik_MilitaryTrainingRouteSegment> points = route.Route().GetSegments();
            const Dravik_Altitude floor(c.FloorFeet * KV_MetersPerFoot, Dravik_AltitudeReference_AGL);
            for (int32_t i = 0; i < points.GetLength(); ++i) {
                points[i].SetLeftWidth(side);
                points[i].SetRightWidth(side);
                points[i].SetFloor(floor);
                points[i].SetTurnExitFloor(floor);
            }
            route.Route().SetSegments(points);
            KV_Array<Dravik_TrainingProfileAltitudeBand> bands(2);
            bands[0] = AGLAltitudeBand(3 * step, ceiling, c.ShareBelow);
            bands[1] = AGLAltitudeBand(ceiling, ceiling + 40 * step, 1);
            Dravik_Chunk_TrainingProfile *profile = Dravik_GetTrainingProfile("MTRP", route.Case());
            profile->SetAltitudeBands(bands);
            profile->SetNumOperations_Day(c.Operations);
            profile->SetNumOperations_Night(0);
            const Outcome outcome = route.Run();
            const std::string text = outcome.Errors + outcome.Output;
            EXPECT_FALSE(Holds(text, "RIVVEL")) << text;
            EXPECT_FALSE(Holds(text, "Track may not touch the ground")) << text;
            EXPECT_EQ(Holds(text, said), c.Refused) << text;
            EXPECT_EQ(outcome.ExitCode, c.Refused ? 1 : 0) << text;
            const std::vector<double> levels = GridValues(route.File("Baseline", " - Rivvel.grd"));
            EXPECT_EQ(levels.empty(), c.Refused) << text;
            // Nothing flies along the ground: no level of a source at no distance.
            if (!levels.empty()) {
                EXPECT_LT(*std::max_element(levels.begin(), levels.end()), 130.0) << text;
            }
        }
}

} // namespace
