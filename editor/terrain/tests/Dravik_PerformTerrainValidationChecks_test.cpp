#include "Dravik_PerformTerrainValidationChecks.h"

#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Message.h"
#include "Dravik_NoiseModelIdSet.h"
#include "FlightProfileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string SameArea =
    "Orvat and Brisan require that the elevation and impedance grids must cover the same geographic area.";
const std::string EncloseNoiseGrid =
    "Orvat requires that the elevation and impedance grids must enclose the noise grid.";
const std::string BrisanNoiseGrid =
    "Brisan requires that the elevation and impedance grids cover the same geographic area as the noise grid";
const std::string EncloseProfiles =
    "The elevation and impedance grids must enclose all Orvat flight profiles.";

struct Message {
    std::string Text;
    size_t NumChunks;
};

// Whether the run uses terrain, and whether Orvat is told to skip its own terrain check.
struct RunOptions {
    bool UseTerrain;
    bool SkipKeyword;
};

// Runs the checks with the run chunk's options set.
std::vector<Message> Check(Dravik_Case &aCase, RunOptions run) {
    Dravik_GetRun(aCase)->SetElevationAndImpedance_Use(run.UseTerrain);
    Dravik_GetRun(aCase)->SetInsertNoTerrCheckKeyword(run.SkipKeyword);
    Dravik_MessageSetGenerator generator;
    Dravik_PerformTerrainValidationChecks(aCase, generator);
    std::vector<Message> messages;
    const Dravik_MessageSet set = generator.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment()) {
        size_t chunks = 0;
        for (auto id = it.Value().ChunkIds.GetIterator(); id.IsValid(); id.Increment())
            ++chunks;
        messages.push_back({it.Value().Description.GetCharPtr(), chunks});
    }
    return messages;
}

std::vector<std::string> Texts(const std::vector<Message> &messages) {
    std::vector<std::string> texts;
    for (const Message &m : messages)
        texts.push_back(m.Text);
    return texts;
}

void SetArea(Dravik_Case &aCase, const Dravik_BBox &e, const Dravik_BBox &i) {
    Dravik_Chunk_Elevation *elevation = Dravik_GetElevation(aCase);
    elevation->SetGridAreaMethod(Dravik_Chunk_Elevation::GridAreaMethod_Manual);
    elevation->SetGridArea_Manual_CenterLocation({e.x + e.width / 2, e.y + e.height / 2});
    elevation->SetGridArea_Manual_Extent({e.width, e.height});
    Dravik_Chunk_Impedance *impedance = Dravik_GetImpedance(aCase);
    impedance->SetGridAreaMethod(Dravik_Chunk_Impedance::GridAreaMethod_Manual);
    impedance->SetGridArea_Manual_CenterLocation({i.x + i.width / 2, i.y + i.height / 2});
    impedance->SetGridArea_Manual_Extent({i.width, i.height});
}

TEST(TerrainChecks, AreaChecksFollowModelsAndRunOptions) {
    constexpr uint32_t orvat = Dravik_NoiseModelId_Orvat;
    constexpr uint32_t brisan = Dravik_NoiseModelId_Brisan;
    constexpr uint32_t tessam = Dravik_NoiseModelId_Tessam;
    struct Case {
        const char *Name;
        uint32_t Models;
        RunOptions Run;
        // Offsets of the impedance area from the elevation area, and the elevation area's growth.
        double ImpedanceShift[4];
        double Grow;
        std::vector<std::string> Expected;
    };
    const RunOptions on{true, false}, off{false, false}, skip{true, true};
    const Case cases[] = {
        {"terrain off", orvat | brisan, off, {1, 0, 0, 0}, 0, {}},
        {"Orvat alone skips", orvat, skip, {1, 0, 0, 0}, 0, {}},
        {"Tessam alone", tessam, on, {1, 0, 0, 0}, 0, {}},
        {"Orvat, all equal", orvat, on, {0, 0, 0, 0}, 0, {}},
        {"Orvat, x differs", orvat, on, {1e-9, 0, 0, 0}, 0, {SameArea}},
        {"Orvat, y differs", orvat, on, {0, 1, 0, 0}, 0, {SameArea}},
        {"Orvat, width differs", orvat, on, {0, 0, 1, 0}, 0, {SameArea}},
        {"Orvat, height differs", orvat, on, {0, 0, 0, -1}, 0, {SameArea}},
        {"Orvat, larger terrain encloses", orvat, on, {0, 0, 0, 0}, 100, {}},
        {"Orvat, smaller terrain", orvat, on, {0, 0, 0, 0}, -100, {EncloseNoiseGrid}},
        {"Brisan with skip, larger terrain", brisan | orvat, skip, {0, 0, 0, 0}, 100, {BrisanNoiseGrid}},
        {"Brisan, impedance differs", brisan, on, {0, 0, 5, 0}, 0, {SameArea, BrisanNoiseGrid}},
    };
    for (const Case &c : cases) {
        Dravik_Case &aCase = FreshCurrentCase();
        Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(c.Models));
        const Dravik_BBox n = Dravik_GetGrid(aCase)->GetGridBBoxInPlaneCoords();
        const Dravik_BBox e(n.x - c.Grow, n.y - c.Grow, n.width + 2 * c.Grow, n.height + 2 * c.Grow);
        // Centre and extent are what the chunk stores: shift the centre by half the size change.
        const double *s = c.ImpedanceShift;
        const Dravik_BBox i(e.x + s[0] - s[2] / 2, e.y + s[1] - s[3] / 2, e.width + s[2], e.height + s[3]);
        SetArea(aCase, e, i);
        EXPECT_EQ(Texts(Check(aCase, c.Run)), c.Expected) << c.Name;
    }
}

// The run chunk's own check performs the terrain checks, which put themselves there at start-up:
// checking the run names the areas that differ as the checks alone do.
TEST(TerrainChecks, TheRunChunksCheckPerformsThem) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Orvat));
    Dravik_GetRun(aCase)->SetElevationAndImpedance_Use(true);
    const Dravik_BBox n = Dravik_GetGrid(aCase)->GetGridBBoxInPlaneCoords();
    SetArea(aCase, n, Dravik_BBox(n.x + 1, n.y, n.width, n.height));
    Dravik_MessageSetGenerator generator;
    Dravik_GetRun(aCase)->CheckCase(generator);
    std::vector<std::string> texts;
    const Dravik_MessageSet set = generator.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        texts.push_back(it.Value().Description.GetCharPtr());
    EXPECT_NE(std::find(texts.begin(), texts.end(), SameArea), texts.end());
}

// A departure track, its displaced path and the distance D at which its profile ends.
struct ProfileFixture {
    Dravik_Case *Case;
    Dravik_Chunk_FlightTrack *Track;
    Dravik_PathProperties Path;
};

ProfileFixture MakeProfiles(std::initializer_list<Dravik_PathSegment> path,
                            std::initializer_list<double> ends) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Orvat));
    Dravik_Chunk_FlightTrack *track = AddTrack(aCase, Dravik_FlightTrackType_Departure, "T1", path);
    for (double end : ends)
        AddProfile(aCase, example::OrvatFixedWing, {Point({0, 0}), Point({end, 1000})}, track);
    const Dravik_Chunk_FlightProfile *first = nullptr;
    for (auto it = Dravik_GetFlightProfiles(aCase); it.IsValid() && !first; it.Increment())
        first = it.Value();
    return {&aCase, track,
            track->GetDisplacedPathProperties(first->GetDisplacementToUse_Takeoff(),
                                              first->GetDisplacementToUse_Landing())};
}

// The smallest box holding the points, grown by the margin; both grids and the noise grid get it.
Dravik_BBox BoxAround(std::initializer_list<KV_Point<double>> points, double margin) {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const KV_Point<double> &p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Dravik_BBox(x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin);
}

void SetAllAreas(Dravik_Case &aCase, const Dravik_BBox &box) {
    SetArea(aCase, box, box);
    // The noise grid inside, so that only the profiles can fail.
    Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    grid->SetCenterLocation({box.x + box.width / 2, box.y + box.height / 2});
    grid->SetSpacing({1, 1});
    grid->SetNumPoints({2, 2});
}

TEST(TerrainChecks, ProfileEndingOnTheUpperOrRightEdgeIsOutside) {
    ProfileFixture f = MakeProfiles({Dravik_PathSegment(5000, 0)}, {3000});
    const KV_Point<double> start = f.Path.GetCursorFromPathDistance(0).GetLocation();
    const KV_Point<double> end = f.Path.GetCursorFromPathDistance(3000).GetLocation();
    Dravik_BBox box = BoxAround({start, end}, 500);
    SetAllAreas(*f.Case, box);
    EXPECT_TRUE(Check(*f.Case, {true, false}).empty());
    // The box's upper and right edges moved onto the end point, whichever way the track runs.
    if (end.y > start.y)
        box.height = end.y - box.y;
    else
        box.width = end.x - box.x;
    SetAllAreas(*f.Case, box);
    EXPECT_EQ(Texts(Check(*f.Case, {true, false})), std::vector<std::string>{EncloseProfiles});
}

TEST(TerrainChecks, TurnsGetOneSampleAtLeastPerFiveDegreesBeforeTheProfilesEnd) {
    struct Case {
        double Angle;
        double End;
        size_t Samples;
        double Last;
    };
    for (const Case &c :
         {Case{90, 1e9, 20, 1900}, Case{-90, 1e9, 20, 1900}, Case{3, 1e9, 3, 1900}, Case{10, 1e9, 4, 1900},
          Case{90, 1900, 19, 1900 - 900.0 / 19}, Case{3, 1001, 1, 1000}, Case{3, 1000, 0, 0},
          // Beyond whole circles: one circle and the rest, over the length they take.
          Case{720, 1e9, 74, 1450}, Case{-1e9, 1e9, 130, 1000 + 900 * 640 / 1e9},
          Case{500, 1e9, 102, 1900}}) {
        const std::vector<double> d = Dravik_TerrainCheck_TurnSampleDistances(1000, 900, c.Angle, c.End);
        ASSERT_EQ(d.size(), c.Samples) << c.Angle << " " << c.End;
        if (d.empty())
            continue;
        EXPECT_DOUBLE_EQ(d.front(), 1000);
        EXPECT_NEAR(d.back(), c.Last, 1e-9) << c.Angle;
    }
}

TEST(TerrainChecks, TurnsAreSampledUpToTheProfilesEnd) {
    // A half circle of 500 m radius between two straights: its ends lie inside a box around the
    // straights, its far side outside.
    const std::initializer_list<Dravik_PathSegment> path = {
        Dravik_PathSegment(2000, 0), Dravik_PathSegment(500, 180), Dravik_PathSegment(2000, 0)};
    ProfileFixture f = MakeProfiles(path, {1999});
    const Dravik_PathSegmentProperties &turn = f.Path.GetSegmentProperties(1);
    auto at = [&](double distance) { return f.Path.GetCursorFromPathDistance(distance).GetLocation(); };
    const Dravik_BBox box =
        BoxAround({at(0), at(turn.StartPathDistance), at(turn.EndPathDistance), at(f.Path.GetLength())}, 10);
    SetAllAreas(*f.Case, box);
    // Ending before the turn: the turn is not examined.
    EXPECT_TRUE(Check(*f.Case, {true, false}).empty());

    ProfileFixture g = MakeProfiles(path, {turn.EndPathDistance + 100, turn.EndPathDistance + 500});
    SetAllAreas(*g.Case, box);
    // Two offending profiles: one error naming both and the elevation chunk.
    const std::vector<Message> messages = Check(*g.Case, {true, false});
    ASSERT_EQ(Texts(messages), std::vector<std::string>{EncloseProfiles});
    EXPECT_EQ(messages[0].NumChunks, 3u);
}

} // namespace
