// The dispersion boundary lines of a flight profile along its displaced track: where their points
// lie on straight and curved stretches, the sides on arrivals, and the empty lines of missing
// inputs; and which displacement applies to a track.

#include "DravikTestSupport.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_FlightDispersionBoundary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
std::vector<KV_Point<double>> Points(const KVCG_Line &line) {
    std::vector<KV_Point<double>> points;
    KVCG_LineIterator it(line);
    int parts = 0;
    for (; it.IsAnotherSegment(); it.NextSegment(), ++parts)
        for (; it.IsAnotherPoint(); it.NextPoint())
            points.push_back(it.GetPoint());
    EXPECT_LE(parts, 1);
    return points;
}

// A runway due north from the reference point (declination applied and removed again) and a
// track on it; the track's start lies at the plane origin heading north.
struct Field {
    Dravik_Case Case;
    Dravik_Chunk_Runway *Runway;
    Dravik_Chunk_FlightTrack *Track;

    explicit Field(Dravik_FlightTrackTypeType type, std::initializer_list<Dravik_PathSegment> segments) {
        Dravik_GetSite(Case)->SetMagneticDeclination(6);
        Runway = Dravik_AddRunway(Case);
        Runway->SetLocation_End1(Dravik_GetSite(Case)->GetReferencePointLocation());
        KV_Point<double> north = Runway->GetLocation_End1();
        north.y += 0.01;
        Runway->SetLocation_End2(north);
        Track = Dravik_AddFlightTrack(Case);
        Track->SetFlightTrackType(type);
        Track->SetRunwayOrPad(Runway->GetInstanceId());
        Dravik_Path path(static_cast<int32_t>(segments.size()));
        int32_t i = 0;
        for (const Dravik_PathSegment &s : segments)
            path.SetSegment(i++, s);
        Track->SetPath(path);
    }
};

void ExpectPoint(const KV_Point<double> &actual, double x, double y, const char *what) {
    EXPECT_NEAR(actual.x, x, 1e-6) << what;
    EXPECT_NEAR(actual.y, y, 1e-6) << what;
}
} // namespace

TEST(FlightDispersionBoundary, WidthsChangeLinearlyAlongAStraightDeparture) {
    Field field(Dravik_FlightTrackType_Departure, {{2000, 0}});
    const std::vector<Dravik_FlightDispersionPoint> points{{0, 100, 20}, {1000, 300, 40}};
    const std::vector<KV_Point<double>> left = Points(Dravik_ComputeFlightDispersionBoundaryLine(
        field.Track, 0, 0, points, Dravik_FlightDispersionSide_Left));
    ASSERT_EQ(left.size(), 2u);
    ExpectPoint(left[0], -100, 0, "left at 0 m");
    ExpectPoint(left[1], -299.9, 999.5, "left at 999.5 m");
    // Any side but the left one is the right one.
    const std::vector<KV_Point<double>> right = Points(Dravik_ComputeFlightDispersionBoundaryLine(
        field.Track, 0, 0, points, static_cast<Dravik_FlightDispersionSideType>(0)));
    ASSERT_EQ(right.size(), 2u);
    ExpectPoint(right[0], 20, 0, "right at 0 m");
    ExpectPoint(right[1], 39.99, 999.5, "right at 999.5 m");
}

TEST(FlightDispersionBoundary, AnArrivalPutsTheLeftLineOnTheGeometricRightOfItsPath) {
    Field field(Dravik_FlightTrackType_Arrival, {{2000, 0}});
    // The stored arrival path runs south from the runway: its geometric right is west.
    const std::vector<KV_Point<double>> left = Points(Dravik_ComputeFlightDispersionBoundaryLine(
        field.Track, 0, 0, {{0, 100, 0}, {1000, 300, 0}}, Dravik_FlightDispersionSide_Left));
    ASSERT_EQ(left.size(), 2u);
    ExpectPoint(left[0], -100, 0, "arrival left at 0 m");
    ExpectPoint(left[1], -299.9, -999.5, "arrival left at 999.5 m");
}

TEST(FlightDispersionBoundary, ATurnIsCutIntoStepsOfAtMostThreeDegrees) {
    Field field(Dravik_FlightTrackType_Departure, {{1000, 0}, {1000, 90}, {1000, 0}});
    const double arc = 1000 * std::numbers::pi / 2;
    const std::vector<KV_Point<double>> line = Points(Dravik_ComputeFlightDispersionBoundaryLine(
        field.Track, 0, 0, {{1000, 0, 50}, {1000 + arc, 0, 50}}, Dravik_FlightDispersionSide_Right));
    // min(ceil(90 / 3), ceil(1000 * pi / 2)) = 30 steps, the last one 0.5 m short of the end.
    ASSERT_EQ(line.size(), 31u);
    const Dravik_PathCursor end =
        field.Track->GetDisplacedPathProperties(0, 0).GetCursorFromPathDistance(1000 + arc - 0.5);
    // The turn is to the right around (1000, 1000): 50 m right of the path is 950 m from the centre.
    const double angle = (arc - 0.5) / 1000;
    ExpectPoint(line.back(), 1000 - 950 * std::cos(angle), 1000 + 950 * std::sin(angle), "end of the turn");
    EXPECT_NEAR(std::hypot(end.GetLocation().x - line.back().x, end.GetLocation().y - line.back().y), 50,
                1e-6);
    ExpectPoint(line.front(), 50, 1000, "start of the turn");
}

// A stored turn beyond the ten circles the track page takes is cut into the steps of ten circles:
// the steps' count sizes the line. Along 20 km of a turn of 1e9 degrees the line had 20,000
// points (a metre apart), and a turn of 1e12 degrees a count beyond 32 bits.
TEST(FlightDispersionBoundary, ATurnBeyondTheLargestThePageTakesIsCutAsThatOne) {
    const std::vector<Dravik_FlightDispersionPoint> points{{1000, 0, 50}, {21000, 0, 80}};
    Field largest(Dravik_FlightTrackType_Departure, {{1000, 0}, {1000, 3600}});
    const std::vector<KV_Point<double>> expected = Points(Dravik_ComputeFlightDispersionBoundaryLine(
        largest.Track, 0, 0, points, Dravik_FlightDispersionSide_Right));
    // min(ceil(3600 / 3), ceil(1000 * 3600 * pi / 180)) = 1200 steps over the 20 km stretch.
    ASSERT_EQ(expected.size(), 1201u);
    for (const double angle : {1e9, 1e12, 1e300}) {
        SCOPED_TRACE(angle);
        Field field(Dravik_FlightTrackType_Departure, {{1000, 0}, {1000, angle}});
        const std::vector<KV_Point<double>> line = Points(Dravik_ComputeFlightDispersionBoundaryLine(
            field.Track, 0, 0, points, Dravik_FlightDispersionSide_Right));
        ASSERT_EQ(line.size(), expected.size());
        for (size_t i = 0; i < line.size(); i += 100)
            ExpectPoint(line[i], expected[i].x, expected[i].y, "along the turn");
    }
}

// Far along a path a metre no longer moves a distance: the steps are counted, not only added up,
// so the line ends.
TEST(FlightDispersionBoundary, AStretchFarAlongThePathEndsAfterItsSteps) {
    Field field(Dravik_FlightTrackType_Departure, {{1e17, 0}, {1000, 90}});
    const std::vector<KV_Point<double>> line = Points(Dravik_ComputeFlightDispersionBoundaryLine(
        field.Track, 0, 0, {{1e17, 0, 50}, {1e17 + 64, 0, 50}}, Dravik_FlightDispersionSide_Right));
    // Steps of 2.1 m against the 16 m between distances there: every step gives the same point.
    EXPECT_EQ(line.size(), 1u);
}

TEST(FlightDispersionBoundary, PointsPastThePathEndAndDisplacementsFollowTheDisplacedPath) {
    Field field(Dravik_FlightTrackType_Departure, {{1000, 0}});
    // A take-off displacement of 200 m starts the path 200 m up the runway, 800 m long.
    const std::vector<KV_Point<double>> line = Points(Dravik_ComputeFlightDispersionBoundaryLine(
        field.Track, 200, 0, {{0, 10, 0}, {5000, 10, 0}}, Dravik_FlightDispersionSide_Left));
    ASSERT_EQ(line.size(), 2u);
    ExpectPoint(line[0], -10, 200, "start");
    ExpectPoint(line[1], -10, 999.5, "0.5 m before the path's end");
}

TEST(FlightDispersionBoundary, MissingInputsGiveEmptyLines) {
    Field field(Dravik_FlightTrackType_Departure, {{1000, 0}});
    const std::vector<Dravik_FlightDispersionPoint> two{{0, 100, 100}, {500, 100, 100}};
    Dravik_Chunk_FlightTrack *unanchored = Dravik_AddFlightTrack(field.Case);
    unanchored->SetPath(field.Track->GetPath());
    Dravik_Chunk_FlightTrack *empty = Dravik_AddFlightTrack(field.Case);
    empty->SetRunwayOrPad(field.Runway->GetInstanceId());
    const struct {
        const char *What;
        const Dravik_Chunk_FlightTrack *Track;
        std::vector<Dravik_FlightDispersionPoint> Points;
    } cases[] = {
        {"no track", nullptr, two},
        {"no runway", unanchored, two},
        {"no segments", empty, two},
        {"one point", field.Track, {{0, 100, 100}}},
        {"points 0.8 m apart", field.Track, {{100, 100, 100}, {100.8, 100, 100}}},
        {"points going back", field.Track, {{500, 100, 100}, {100, 100, 100}}},
    };
    for (const auto &c : cases)
        for (auto side : {Dravik_FlightDispersionSide_Left, Dravik_FlightDispersionSide_Right}) {
            const KVCG_Line line = Dravik_ComputeFlightDispersionBoundaryLine(c.Track, 0, 0, c.Points, side);
            EXPECT_TRUE(line.IsEmpty()) << c.What;
            EXPECT_EQ(line.GetCapacity(), KVCG_Line::GetDefaultInitialCapacity()) << c.What;
        }
}

TEST(FlightDispersionBoundary, DispersionNeedsAnOrvatAircraftTwoPointsAndSomeWidth) {
    const struct {
        bool Orvat;
        std::vector<Dravik_FlightDispersionPoint> Points;
        bool Uses;
    } cases[] = {
        {true, {{0, 0, 0}, {100, 0, 1}}, true},   {true, {{0, 5, 0}, {100, 0, 0}}, true},
        {true, {{0, 0, 0}, {100, 0, 0}}, false},  {true, {{0, 5, 5}}, false},
        {false, {{0, 5, 5}, {100, 5, 5}}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Dravik_UsesFlightDispersion(c.Orvat, c.Points), c.Uses);
}

TEST(FlightDispersionBoundary, OnlyArrivalsUseTheLandingDisplacement) {
    const struct {
        Dravik_FlightTrackTypeType Type;
        double Takeoff, Landing;
    } cases[] = {{Dravik_FlightTrackType_Arrival, 0, 40},
                 {Dravik_FlightTrackType_Departure, 30, 0},
                 {Dravik_FlightTrackType_ClosedPattern, 30, 0},
                 {Dravik_FlightTrackType_Interfacility, 30, 0}};
    for (const auto &c : cases) {
        Field field(c.Type, {{1000, 0}});
        EXPECT_EQ(Dravik_GetDisplacementToUse_Takeoff(field.Track, 30), c.Takeoff);
        EXPECT_EQ(Dravik_GetDisplacementToUse_Landing(field.Track, 40), c.Landing);
    }
    EXPECT_EQ(Dravik_GetDisplacementToUse_Takeoff(nullptr, 30), 0);
    EXPECT_EQ(Dravik_GetDisplacementToUse_Landing(nullptr, 40), 0);
}
