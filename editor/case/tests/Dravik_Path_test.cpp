// Path geometry on the cases that pin it: a quarter turn, a straight leg then a half turn, the
// boundary and extrapolation rules, closest approach, the turn-then-straight choice, a stored
// negative radius, and the case-file form.

#include "DravikTestSupport.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Model.h"
#include "Dravik_Path.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {
constexpr double Tol = 1e-9;

Dravik_Path MakePath(std::initializer_list<Dravik_PathSegment> segments) {
    Dravik_Path path(static_cast<int32_t>(segments.size()));
    int32_t i = 0;
    for (const Dravik_PathSegment &s : segments)
        path.SetSegment(i++, s);
    return path;
}

void ExpectCursor(const Dravik_PathCursor &c, double x, double y, double heading) {
    EXPECT_NEAR(c.GetLocation().x, x, 1e-6);
    EXPECT_NEAR(c.GetLocation().y, y, 1e-6);
    EXPECT_NEAR(c.GetHeading(), heading, 1e-9);
}

const Dravik_PathCursor North(KV_Point<double>(0, 0), 0);
} // namespace

TEST(Path, AQuarterTurnToTheRight) {
    const Dravik_PathSegment turn(1000, 90);
    EXPECT_TRUE(turn.IsRightCurve());
    EXPECT_NEAR(turn.GetLength(), 1570.7963267948966, Tol);
    const Dravik_PathProperties p = MakePath({turn}).CalculateProperties(North);
    ExpectCursor(p.GetSegmentProperties(0).EndCursor, 1000, 1000, 90);
    EXPECT_NEAR(p.GetSegmentProperties(0).CenterPoint.x, 1000, 1e-6);
    EXPECT_NEAR(p.GetSegmentProperties(0).CenterPoint.y, 0, 1e-6);
    EXPECT_NEAR(Dravik_PathSegment(1000, -90).GetLength(), 1570.7963267948966, Tol);
    ExpectCursor(MakePath({Dravik_PathSegment(1000, -90)})
                     .CalculateProperties(North)
                     .GetSegmentProperties(0)
                     .EndCursor,
                 -1000, 1000, 270);
}

TEST(Path, AStraightLegThenAHalfTurnWithBoundariesAndExtrapolation) {
    const Dravik_PathProperties p =
        MakePath({Dravik_PathSegment(1000, 0), Dravik_PathSegment(500, 180)}).CalculateProperties(North);
    ASSERT_EQ(p.GetNumSegments(), 2);
    ExpectCursor(p.GetSegmentProperties(0).EndCursor, 0, 1000, 0);
    EXPECT_NEAR(p.GetSegmentProperties(1).CenterPoint.x, 500, 1e-6);
    EXPECT_NEAR(p.GetSegmentProperties(1).CenterPoint.y, 1000, 1e-6);
    ExpectCursor(p.GetSegmentProperties(1).EndCursor, 1000, 1000, 180);
    EXPECT_NEAR(p.GetLength(), 1000 + 500 * M_PI, 1e-9);

    // A distance on the boundary belongs to the earlier segment.
    EXPECT_EQ(p.GetSegmentIndexFromPathDistance(1000), 0);
    EXPECT_EQ(p.GetSegmentIndexFromPathDistance(1000.001), 1);
    ExpectCursor(p.GetCursorFromPathDistance(500), 0, 500, 0);
    ExpectCursor(p.GetCursorFromPathDistance(1000 + 250 * M_PI), 500, 1500, 90);
    // Beyond the end the last turn goes on round its circle; before the start the first leg runs
    // backwards.
    ExpectCursor(p.GetCursorFromPathDistance(1000 + 750 * M_PI), 500, 500, 270);
    ExpectCursor(p.GetCursorFromPathDistance(-200), 0, -200, 0);
    // A first segment that turns: before the start the cursor turns about and goes round.
    const Dravik_PathProperties turning = MakePath({Dravik_PathSegment(500, 90)}).CalculateProperties(North);
    const Dravik_PathCursor before = turning.GetCursorFromPathDistance(-250 * M_PI);
    ExpectCursor(before, 500, -500, 90);
    const Dravik_PathProperties straight =
        MakePath({Dravik_PathSegment(500, 90), Dravik_PathSegment(100, 0)}).CalculateProperties(North);
    ExpectCursor(straight.GetCursorFromPathDistance(straight.GetLength() + 400), 1000, 500, 90);
}

TEST(Path, ClosestApproachOnLegsAndTurns) {
    const Dravik_PathProperties p =
        MakePath({Dravik_PathSegment(1000, 0), Dravik_PathSegment(500, 180)}).CalculateProperties(North);
    const auto onLeg = p.GetClosestApproachInfo(KV_Point<double>(-50, 400));
    EXPECT_EQ(onLeg.SegmentIndex, 0);
    EXPECT_NEAR(onLeg.Distance, 50, 1e-9);
    EXPECT_NEAR(onLeg.PathDistance, 400, 1e-9);
    const auto onTurn = p.GetClosestApproachInfo(KV_Point<double>(500, 1600));
    EXPECT_EQ(onTurn.SegmentIndex, 1);
    EXPECT_NEAR(onTurn.Distance, 100, 1e-6);
    EXPECT_NEAR(onTurn.PathDistance, 1000 + 250 * M_PI, 1e-6);
    EXPECT_NEAR(onTurn.Heading, 90, 1e-6);
    EXPECT_EQ(Dravik_PathProperties().GetClosestApproachInfo(KV_Point<double>(0, 0)).Distance,
              std::numeric_limits<double>::max());
}

TEST(Path, TheTurnThenStraightConstructionChoosesTheSmallerTurn) {
    // Radius 100 from the origin heading north: the right circle's centre is (100, 0), the left's
    // (-100, 0).
    const auto east = Dravik_ExtendPath_CurveThenStraight_GivenCursorRadiusTargetPoint(North, 100, {300, 0});
    ASSERT_TRUE(east.Succeeded);
    EXPECT_GT(east.Angle, 0);
    EXPECT_LT(east.Angle, 180);
    // The turn and the leg found do reach the target.
    const Dravik_PathProperties reach =
        MakePath({Dravik_PathSegment(100, east.Angle), Dravik_PathSegment(east.Distance, 0)})
            .CalculateProperties(North);
    EXPECT_NEAR(reach.GetSegmentProperties(1).EndCursor.GetLocation().x, 300, 1e-6);
    EXPECT_NEAR(reach.GetSegmentProperties(1).EndCursor.GetLocation().y, 0, 1e-6);
    EXPECT_NEAR(east.Distance, std::sqrt(200.0 * 200 - 100 * 100), 1e-6);

    // Inside the right circle but outside the left one: a left turn.
    const auto inside =
        Dravik_ExtendPath_CurveThenStraight_GivenCursorRadiusTargetPoint(North, 100, {150, 0});
    EXPECT_TRUE(inside.Succeeded);
    EXPECT_LT(inside.Angle, 0);
    EXPECT_GT(inside.Angle, -360);
    const auto westward =
        Dravik_ExtendPath_CurveThenStraight_GivenCursorRadiusTargetPoint(North, 100, {-300, 0});
    EXPECT_LT(westward.Angle, 0);
    // Inside both circles no tangent exists.
    EXPECT_FALSE(
        Dravik_ExtendPath_CurveThenStraight_GivenCursorRadiusTargetPoint(North, 100, {0, 0}).Succeeded);
}

TEST(Path, ANegativeStoredRadiusTurnsOnTheSpotWithoutEndingTheProgram) {
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    const Dravik_PathSegment odd(-250, 90);
    EXPECT_EQ(odd.GetLength(), 0);
    const Dravik_PathProperties p = MakePath({odd, Dravik_PathSegment(100, 0)}).CalculateProperties(North);
    ExpectCursor(p.GetSegmentProperties(0).EndCursor, 0, 0, 90);
    ExpectCursor(p.GetSegmentProperties(1).EndCursor, 100, 0, 90);
    EXPECT_EQ(p.GetSegmentProperties(0).Segment.GetDistance(), -250);
}

// The drawn quarter turn: one chord per 3 degrees, so the fifteenth point lies at 45 degrees.
TEST(Path, ATurnIsDrawnWithAChordPerThreeDegrees) {
    const Dravik_PathProperties p = MakePath({Dravik_PathSegment(1000, 90)}).CalculateProperties(North);
    const std::vector<KV_Point<double>> line = LinePoints(p.GetSegmentProperties(0).Line);
    ASSERT_EQ(line.size(), 31u);
    EXPECT_NEAR(line[0].x, 0, 1e-9);
    EXPECT_NEAR(line[15].x, 1000 - 1000 * std::cos(M_PI / 4), 1e-6);
    EXPECT_NEAR(line[15].y, 1000 * std::sin(M_PI / 4), 1e-6);
    EXPECT_NEAR(line[30].x, 1000, 1e-6);
    EXPECT_NEAR(line[30].y, 1000, 1e-6);
    EXPECT_EQ(LinePoints(p.GetLine()).size(), 31u);
}

// A stored turn of many circles keeps its length, its end and the path distances after it, and is
// drawn as one circle and its rest: the points of the further circles would lie on the first. A
// turn of 1e9 degrees drew its 333 million chords, gigabytes of them, in the map and the case check.
TEST(Path, ATurnOfManyCirclesIsDrawnAsOneCircleAndItsRest) {
    const struct {
        double Angle, Drawn;
        size_t Points;
    } cases[] = {{720, 360, 121}, {3690, 450, 151}, {1e9, 640, 215}, {-1e9, -640, 215}, {1e8, 640, 215}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Angle);
        const Dravik_PathSegment turn(500, c.Angle), drawn(500, c.Drawn);
        const Dravik_PathProperties p =
            MakePath({Dravik_PathSegment(1000, 0), turn, Dravik_PathSegment(200, 0)})
                .CalculateProperties(North);
        const Dravik_PathProperties q =
            MakePath({Dravik_PathSegment(1000, 0), drawn, Dravik_PathSegment(200, 0)})
                .CalculateProperties(North);
        const std::vector<KV_Point<double>> line = LinePoints(p.GetSegmentProperties(1).Line);
        const std::vector<KV_Point<double>> expected = LinePoints(q.GetSegmentProperties(1).Line);
        ASSERT_EQ(line.size(), c.Points);
        ASSERT_EQ(line.size(), expected.size());
        for (size_t i = 0; i < line.size(); ++i) {
            EXPECT_NEAR(line[i].x, expected[i].x, 1e-4) << i;
            EXPECT_NEAR(line[i].y, expected[i].y, 1e-4) << i;
        }
        EXPECT_EQ(LinePoints(p.GetLine()).size(), c.Points + 2);
        // The geometry along the path is the whole turn's.
        EXPECT_DOUBLE_EQ(p.GetSegmentProperties(1).Length, 500 * 2 * M_PI * std::fabs(c.Angle) / 360);
        EXPECT_DOUBLE_EQ(p.GetLength(), 1200 + p.GetSegmentProperties(1).Length);
        const Dravik_PathCursor end = p.GetSegmentProperties(2).EndCursor;
        const Dravik_PathCursor drawnEnd = q.GetSegmentProperties(2).EndCursor;
        EXPECT_NEAR(end.GetLocation().x, drawnEnd.GetLocation().x, 1e-4);
        EXPECT_NEAR(end.GetLocation().y, drawnEnd.GetLocation().y, 1e-4);
        EXPECT_NEAR(end.GetHeading(), drawnEnd.GetHeading(), 1e-6);
    }
}

// A turn beyond ten full turns either way, or a length or radius outside 0.3048 m to 3048 km, is a
// damaged field named by the segment's place.
TEST(Path, TheCaseFileFormRefusesTurnsAndLengthsBeyondTheLimitsAndKeepsTheDefaultWhenAbsent) {
    const Dravik_Path path = MakePath(
        {Dravik_PathSegment(1234.5, 0), Dravik_PathSegment(300, 3600), Dravik_PathSegment(0.3048, -3600)});
    KV_RegistryFolder folder;
    Dravik_SetPath(&folder, "Segments", path);
    const Dravik_Path back = Dravik_GetPath(&folder, "Segments", Dravik_Path());
    ASSERT_EQ(back.GetNumSegments(), 3);
    EXPECT_EQ(back.GetSegment(0), Dravik_PathSegment(1234.5, 0));
    EXPECT_EQ(back.GetSegment(1), Dravik_PathSegment(300, 3600));
    EXPECT_EQ(back.GetSegment(2), Dravik_PathSegment(0.3048, -3600));
    const Dravik_Path fallback(2);
    EXPECT_EQ(Dravik_GetPath(&folder, "None", fallback).GetNumSegments(), 2);
    EXPECT_EQ(Dravik_GetPathSegment(&folder, "None", Dravik_PathSegment()).GetDistance(), 3048);
    // A segment beyond the track page's limits is read as stored and handed to the finder by its
    // place; one within them is not.
    const struct {
        Dravik_PathSegment Segment;
        const char *Key;
    } beyond[] = {{{300, 5000}, "Segments/2/Angle"},
                  {{300, -3600.5}, "Segments/2/Angle"},
                  {{0.3, 90}, "Segments/2/Distance"},
                  {{-250, 90}, "Segments/2/Distance"},
                  {{3048000.5, 0}, "Segments/2/Distance"}};
    for (const auto &r : beyond) {
        KV_RegistryFolder stored;
        Dravik_SetPath(&stored, "Segments", MakePath({Dravik_PathSegment(1234.5, 0), r.Segment}));
        const Dravik_Path read = Dravik_GetPath(&stored, "Segments", Dravik_Path());
        ASSERT_EQ(read.GetNumSegments(), 2);
        EXPECT_EQ(read.GetSegment(1), r.Segment);
        std::vector<std::string> found;
        const Dravik_PageLimitsFinder::Found note = [&](const Dravik_FieldOutsideLimits &f) {
            found.push_back(f.Key.GetCharPtr());
        };
        Dravik_FindPathOutsideLimits("Segments", read, Dravik_PageLimitsFinder(note));
        EXPECT_EQ(found, std::vector<std::string>{r.Key});
    }
    {
        std::vector<std::string> found;
        const Dravik_PageLimitsFinder::Found note = [&](const Dravik_FieldOutsideLimits &f) {
            found.push_back(f.Key.GetCharPtr());
        };
        Dravik_FindPathOutsideLimits("Segments", back, Dravik_PageLimitsFinder(note));
        EXPECT_TRUE(found.empty());
    }

    KV_Hasher a, b;
    a << path;
    b << back;
    EXPECT_EQ(a.GetHash(), b.GetHash());
    Dravik_Path edited = back;
    edited.RemoveLastSegment();
    edited.Insert(0, MakePath({Dravik_PathSegment(1, 0)}));
    EXPECT_EQ(edited.GetNumSegments(), 3);
    EXPECT_EQ(edited.GetSegment(0).GetDistance(), 1);
}
