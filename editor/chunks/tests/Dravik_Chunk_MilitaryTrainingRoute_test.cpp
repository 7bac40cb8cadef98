// Military training routes: the segment keys of the case file, the expansion of turns into arc
// points, the centreline and the corridor edges (mitres, bevels and trimmed loops), the point and
// avoidance-area checks, the symbols, the checksums and the round trip. Routes are laid out in
// plane metres around the site's reference point.

#include "DravikTestSupport.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_Model.h"
#include "OperationsTestSupport.h"

#include "KVGEO_LineSegment.h"
#include "KVIMGIO_ImageFile.h"
#include "KV_FileName.h"
#include "KV_Registry.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

using namespace OperationsTest;

namespace {
using Route = Dravik_Chunk_MilitaryTrainingRoute;
using Segment = Dravik_MilitaryTrainingRouteSegment;
using Plane = std::vector<KV_Point<double>>;

// A path of the system as the programs name it.
KV_FileName Name(const std::filesystem::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

const Dravik_Altitude Agl(double metres) {
    return Dravik_Altitude(metres, Dravik_AltitudeReference_AGL);
}

// Takes a position in plane metres and stores it as the case's own location coordinates, so the
// result fits only a case whose site has the same reference point. The one width goes to both
// sides; its default of 1524 m equals the width of a default segment.
Segment At(Dravik_Case &aCase, const KV_Point<double> &plane, double radius = 0, double width = 1524.0) {
    Segment s;
    s.SetLocation(Dravik_GetPlaneToStoreageTransformation(aCase).Transform(plane));
    s.SetTurnRadius(radius);
    s.SetLeftWidth(width);
    s.SetRightWidth(width);
    return s;
}

// The array gets its full length before the loop, because the loop assigns by index and does not
// append.
KV_Array<Segment> Segments(const std::vector<Segment> &list) {
    KV_Array<Segment> array(int32_t(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        array[int32_t(i)] = list[i];
    return array;
}

// Adds the route to the case and returns a pointer that callers here never delete. The name R1
// matters: the expected check messages spell it out. All points get radius 0, so a route built
// here has corners but no arcs.
Route *RouteThrough(Dravik_Case &aCase, const Plane &points, double width = 1524.0) {
    Route *route = Dravik_AddMilitaryTrainingRoute(aCase);
    route->SetInstanceName("R1");
    std::vector<Segment> segments;
    for (const KV_Point<double> &p : points)
        segments.push_back(At(aCase, p, 0, width));
    route->SetSegments(Segments(segments));
    return route;
}

// The inverse of At: takes the stored location back to plane metres, so that a test can compare it
// with figures worked out by hand.
KV_Point<double> InPlane(Dravik_Case &aCase, const Segment &s) {
    return Dravik_GetStoreageToPlaneTransformation(aCase).Transform(s.GetLocation());
}

// Splits a line into one list of points per segment. A single iterator serves both loops: the
// inner one uses up the points of the current segment, and NextSegment then moves on.
std::vector<Plane> LineSegments(const KVCG_Line &line) {
    std::vector<Plane> segments;
    KVCG_LineIterator it(line);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        // The list is added before a point is read, so a segment without points still counts in
        // the size of the result.
        segments.emplace_back();
        for (; it.IsAnotherPoint(); it.NextPoint())
            segments.back().push_back(it.GetPoint());
    }
    return segments;
}

void ExpectPoints(const Plane &actual, const Plane &expected, double tolerance) {
    // A failed ASSERT in a helper leaves only the helper, not the test that called it. Here it
    // keeps the loop from reading past the end of the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << i;
    }
}

// Whether two legs of the line that do not share an end cross.
bool CrossesItself(const Plane &line) {
    // Writing the bound as i + 1 < size avoids the unsigned wrap of size - 1 on an empty line. The
    // second leg starts at i + 2 because leg i + 1 shares an end with leg i; a line of fewer than
    // four points therefore never crosses itself.
    for (size_t i = 0; i + 1 < line.size(); ++i)
        for (size_t j = i + 2; j + 1 < line.size(); ++j) {
            const KVGEO_IntersectionInfo x = KVGEO_FindIntersection(KVGEO_LineSegment(line[i], line[i + 1]),
                                                                    KVGEO_LineSegment(line[j], line[j + 1]));
            // Both parameters must lie strictly inside their legs, with a margin of 1e-9, so legs
            // that merely touch at an end, such as the first and last of a closed line, do not
            // count as crossing.
            if (x.SegmentsIntersect && x.Parameter1 > 1e-9 && x.Parameter1 < 1 - 1e-9 &&
                x.Parameter2 > 1e-9 && x.Parameter2 < 1 - 1e-9)
                return true;
        }
    return false;
}
} // namespace

TEST(MilitaryTrainingRouteSegment, OnlyTheKeysThatDifferFromTheDefaultsAreWritten) {
    struct Case {
        const char *Name;
        std::function<void(Segment &)> Change;
        std::vector<std::string> Keys;
    };
    // These eight keys are written even when they hold the default values; the cases below list
    // what is added to them. The order here is free, since both lists are sorted before they are
    // compared.
    const std::vector<std::string> always{"Location",       "TurnRadius", "LeftWidth",     "RightWidth",
                                          "WidthVariation", "Floor",      "TurnExitFloor", "FloorVariation"};
    auto with = [&](std::initializer_list<std::string> more) {
        std::vector<std::string> keys = always;
        keys.insert(keys.end(), more);
        return keys;
    };
    // The label keys come in groups. Choosing a manual place writes its distance and direction as
    // well, even though the case leaves both at their defaults, while choosing manual text writes
    // the text key only once a text has been set.
    const Case cases[] = {
        {"defaults", [](Segment &) {}, always},
        {"notes", [](Segment &s) { s.SetNotes("n"); }, with({"Notes"})},
        {"manual place", [](Segment &s) { s.SetLabelLocation(Segment::LabelLocation_Manual); },
         with({"LabelLocation", "ManualLabelLocation_Distance", "ManualLabelLocation_Direction"})},
        {"manual text, empty", [](Segment &s) { s.SetLabelTextMethod(Segment::LabelText_Manual); },
         with({"LabelTextMethod"})},
        {"manual text",
         [](Segment &s) {
             s.SetLabelTextMethod(Segment::LabelText_Manual);
             s.SetManualLabelText("Gap");
         },
         with({"LabelTextMethod", "ManualLabelText"})},
    };
    for (const Case &c : cases) {
        // A fresh segment and folder for each case, so that no key of an earlier case can turn up
        // in the list.
        Segment s;
        c.Change(s);
        KV_RegistryFolder folder;
        Dravik_SetMilitaryTrainingRouteSegment(&folder, "X", s);
        std::vector<std::string> keys;
        for (auto k = folder.GetFolder(KV_String("X"))->GetKeys(); k.IsValid(); k.Increment())
            keys.push_back(Text(k.Value()));
        std::sort(keys.begin(), keys.end());
        std::vector<std::string> expected = c.Keys;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keys, expected) << c.Name;
        // Keys that were left out have to come back from the default segment passed in. That is
        // why the label method and text must survive the round trip even in the cases that write
        // neither.
        const Segment back = Dravik_GetMilitaryTrainingRouteSegment(&folder, "X", Segment());
        EXPECT_EQ(back.GetLabelTextMethod(), s.GetLabelTextMethod()) << c.Name;
        EXPECT_EQ(Text(back.GetManualLabelText()), Text(s.GetManualLabelText())) << c.Name;
    }
}

TEST(MilitaryTrainingRouteSegment, MissingKeysReadAsTheDefaults) {
    // The fallback differs from a plain Segment in three fields, which shows that the caller's
    // default is returned and not a newly built one.
    Segment odd;
    odd.SetLeftWidth(7);
    odd.SetLabelLocation(Segment::LabelLocation_Manual);
    odd.SetManualLabelLocation_Distance(3);
    KV_RegistryFolder folder;
    // A missing sub-folder is the default segment itself, label settings included.
    const Segment missing = Dravik_GetMilitaryTrainingRouteSegment(&folder, "X", odd);
    EXPECT_EQ(missing.GetLeftWidth(), 7);
    EXPECT_EQ(missing.GetManualLabelLocation_Distance(), 3);

    // From here on folder X exists, so the next read works key by key: two values come from the
    // folder and the others from the default segment.
    Dravik_SetPoint(folder.GetFolder(KV_String("X")), "Location", KV_Point<double>(-91, 41));
    KV_SetDouble(folder.GetFolder(KV_String("X")), "ManualLabelLocation_Distance", 4.5);
    const Segment only = Dravik_GetMilitaryTrainingRouteSegment(&folder, "X", Segment());
    EXPECT_EQ(only.GetLocation(), KV_Point<double>(-91, 41));
    EXPECT_EQ(only.GetLeftWidth(), 1524.0);
    EXPECT_EQ(only.GetRightWidth(), 1524.0);
    EXPECT_EQ(only.GetTurnRadius(), 0.0);
    EXPECT_EQ(only.GetFloor().GetMagnitude(), 304.8);
    EXPECT_EQ(only.GetTurnExitFloor().GetReference(), Dravik_AltitudeReference_AGL);
    EXPECT_EQ(only.GetWidthVariation(), Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant);
    EXPECT_EQ(only.GetLabelLocation(), Segment::LabelLocation_Default);
    // The manual distance is read although the label location is still the default one; reading
    // one key does not depend on the other.
    EXPECT_EQ(only.GetManualLabelLocation_Distance(), 4.5);

    KV_RegistryFolder empty;
    Dravik_Case aCase;
    Route *route = Dravik_AddMilitaryTrainingRoute(aCase);
    // The route starts with one segment so that loading has something to replace: an empty folder
    // must leave it with none, not with what it held before.
    route->SetSegments(Segments({Segment()}));
    route->LoadFromFolder(&empty);
    EXPECT_EQ(route->GetSegments().GetLength(), 0);
}

TEST(MilitaryTrainingRoute, AVariationOutsideTheTableHasNoName) {
    // Has to stand before the lookups, as it applies to the rest of the test: the value outside
    // the table must yield an empty name without tripping a fatal assertion on the way.
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    EXPECT_EQ(Text(Dravik_Chunk_MilitaryTrainingRoute_VariationTypeToName(
                  Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear)),
              "Linear");
    EXPECT_EQ(Text(Dravik_Chunk_MilitaryTrainingRoute_VariationTypeToName(
                  Dravik_Chunk_MilitaryTrainingRoute_VariationType(7))),
              "");
}

TEST(MilitaryTrainingRoute, ShortRoutesAndPlainCornersAreNotExpanded) {
    Dravik_Case aCase;
    struct Case {
        const char *Name;
        std::vector<Segment> Given;
        int Expanded;
    };
    // The first and last points have no turn, whatever their radius, so two points stay two. In
    // the middle the limit lies between 0.005 and 0.01 m: below it the corner stays plain, while
    // at 0.01 the turn of about 90 degrees adds nine arc points, and 3 + 9 = 12.
    const Case cases[] = {
        {"two points with a radius", {At(aCase, {0, 0}, 500), At(aCase, {0, 5000}, 500)}, 2},
        {"radius 0.005", {At(aCase, {0, -5000}), At(aCase, {0, 0}, 0.005), At(aCase, {5000, 0})}, 3},
        {"radius 0.01", {At(aCase, {0, -5000}), At(aCase, {0, 0}, 0.01), At(aCase, {5000, 0})}, 12},
    };
    for (const Case &c : cases) {
        Route *route = Dravik_AddMilitaryTrainingRoute(aCase);
        route->SetSegments(Segments(c.Given));
        const KV_Array<Segment> e = route->GetExpandedSegments();
        EXPECT_EQ(e.GetLength(), c.Expanded) << c.Name;
        // Where nothing was expanded the points must also keep the radius they were given, 500 and
        // 0.005 included. Expanded routes have no matching index in the given list and are left
        // out.
        if (c.Expanded == int(c.Given.size())) {
            for (int32_t i = 0; i < e.GetLength(); ++i)
                EXPECT_EQ(e[i].GetTurnRadius(), c.Given[size_t(i)].GetTurnRadius()) << c.Name;
        }
    }
}

// With the next point dead ahead there is nothing to turn through and the count stays at three.
// The middle point is nevertheless treated as a finished turn: its radius and notes are cleared,
// and its floor becomes the turn exit floor, magnitude and reference alike.
TEST(MilitaryTrainingRoute, AStraightRouteTakesTheTurnExitFloorAtOnce) {
    Dravik_Case aCase;
    std::vector<Segment> s{At(aCase, {0, -5000}), At(aCase, {0, 0}, 1000), At(aCase, {0, 5000})};
    s[1].SetNotes("middle");
    s[1].SetTurnExitFloor(Dravik_Altitude(900, Dravik_AltitudeReference_MSL));
    Route *route = Dravik_AddMilitaryTrainingRoute(aCase);
    route->SetSegments(Segments(s));
    const KV_Array<Segment> e = route->GetExpandedSegments();
    ASSERT_EQ(e.GetLength(), 3);
    EXPECT_EQ(e[1].GetTurnRadius(), 0.0);
    EXPECT_EQ(Text(e[1].GetNotes()), "");
    EXPECT_EQ(e[1].GetFloor().GetMagnitude(), 900);
    EXPECT_EQ(e[1].GetFloor().GetReference(), Dravik_AltitudeReference_MSL);
}

// Arriving northward at a point with a radius of 1000 m whose next point lies 10 km east: the right
// turn of 96 degrees is shorter than the left one of 275, flown as ten arcs of 9.6 degrees about
// the centre 1000 m east of the point, the floor rising in ten equal steps.
TEST(MilitaryTrainingRoute, ATurnIsExpandedIntoArcPointsOnTheShorterSide) {
    Dravik_Case aCase;
    // The site elevation ties the two references together. The exit floor of 709.6 m above sea
    // level lies 709.6 - 100 = 609.6 m above ground, so the floor climbs 609.6 - 304.8 = 304.8 m
    // over the turn, or 30.48 m for each of the ten arcs.
    Dravik_GetSite(aCase)->SetReferencePointElevation(100.0);
    std::vector<Segment> s{At(aCase, {0, -10000}), At(aCase, {0, 0}, 1000), At(aCase, {10000, 0})};
    s[1].SetFloor(Agl(304.8));
    s[1].SetTurnExitFloor(Dravik_Altitude(709.6, Dravik_AltitudeReference_MSL)); // 609.6 m above ground
    s[1].SetNotes("turn");
    Route *route = Dravik_AddMilitaryTrainingRoute(aCase);
    route->SetSegments(Segments(s));
    const KV_Array<Segment> e = route->GetExpandedSegments();
    // The first point, the turn point itself, ten arc points and the last point. It is an ASSERT
    // because the checks below index up to entry 12.
    ASSERT_EQ(e.GetLength(), 1 + 1 + 10 + 1);
    // Given points pass through expansion unchanged and can be compared exactly. Arc points are
    // computed in the plane and converted back, hence the tolerance of 0.01 m further down.
    EXPECT_EQ(e[1].GetLocation(), s[1].GetLocation());
    EXPECT_EQ(e[1].GetFloor().GetMagnitude(), 304.8);
    for (int j = 1; j <= 10; ++j) {
        const Segment &arc = e[1 + j];
        const KV_Point<double> p = InPlane(aCase, arc);
        // Seen from the centre at (1000, 0) the turn point lies at 180 degrees, and a right turn
        // lowers the angle. Arc 1 is at 170.4 degrees, about (14.0, 166.8), and arc 10 at 84. The
        // exact tangent toward (10000, 0) would leave at about 83.6 degrees, a turn of 96.4; the
        // turn is expected to take 96, in whole degrees.
        const double angle = (180.0 - 9.6 * j) * M_PI / 180.0;
        EXPECT_NEAR(p.x, 1000.0 + 1000.0 * std::cos(angle), 0.01) << j;
        EXPECT_NEAR(p.y, 1000.0 * std::sin(angle), 0.01) << j;
        EXPECT_NEAR(arc.GetFloor().GetMagnitude(), 304.8 + j * 30.48, 1e-9) << j;
        EXPECT_EQ(arc.GetFloor().GetReference(), Dravik_AltitudeReference_AGL);
        EXPECT_EQ(arc.GetTurnRadius(), 0.0);
        EXPECT_EQ(Text(arc.GetNotes()), "");
    }
    EXPECT_EQ(e[12].GetLocation(), s[2].GetLocation());
    // The centreline runs through the arc: 10 km in, the arc's chords, then on toward the last point.
    const double exitAngle = 84.0 * M_PI / 180.0;
    // The length is measured along straight chords, not along the arc. One chord of 9.6 degrees is
    // 2 x 1000 x sin(4.8 degrees), about 167.36 m, so ten give about 1673.6 m where the true arc
    // would be 1675.5.
    const double chords = 10 * 2000.0 * std::sin(4.8 * M_PI / 180.0);
    // From the last arc point at about (1104.5, 994.5) to (10000, 0) is about 8950.9 m, which
    // brings the whole centreline to about 20624.4 m.
    const double onward = std::hypot(9000.0 - 1000.0 * std::cos(exitAngle), 1000.0 * std::sin(exitAngle));
    EXPECT_NEAR(route->CalculateCenterlineLength(), 10000.0 + chords + onward, 0.05);
}

TEST(MilitaryTrainingRoute, ANextPointWithinReachOfBothCentresGivesNoArc) {
    Dravik_Case aCase;
    Route *route = Dravik_AddMilitaryTrainingRoute(aCase);
    route->SetSegments(Segments({At(aCase, {0, -5000}), At(aCase, {0, 0}, 1000), At(aCase, {0, 500})}));
    EXPECT_EQ(route->GetExpandedSegments().GetLength(), 3);
}

TEST(MilitaryTrainingRoute, TheEdgesOfOneLegFollowTheWidthVariation) {
    Dravik_Case aCase;
    for (auto variation : {Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant,
                           Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear}) {
        // The leg runs north, so left is negative x. The variation of its first point governs the
        // leg: constant carries the first point's widths to the far end, linear runs to the widths
        // of the second point.
        std::vector<Segment> s{At(aCase, {0, 0}, 0, 100), At(aCase, {0, 10000}, 0, 300)};
        s[0].SetWidthVariation(variation);
        // Unequal sides at the start make a mix-up of left and right show. With constant widths
        // the far end is 100 left and 200 right; with linear widths it is 300 on both sides.
        s[0].SetRightWidth(200);
        Route *route = Dravik_AddMilitaryTrainingRoute(aCase);
        route->SetSegments(Segments(s));
        const double end = variation == Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear ? 300 : 100;
        const double rightEnd = variation == Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear ? 300 : 200;
        const std::vector<Plane> both = LineSegments(route->GetEdgeLineInPlaneCoords(Route::Side_Both));
        ASSERT_EQ(both.size(), 2u);
        // Asking for both sides gives two segments in a fixed order, the left edge first and then
        // the right.
        ExpectPoints(both[0], {{-100, 0}, {-end, 10000}}, 0.01);
        ExpectPoints(both[1], {{200, 0}, {rightEnd, 10000}}, 0.01);
    }
    // A single point has no leg and so no direction to offset from; the edge line is then empty.
    Route *one = Dravik_AddMilitaryTrainingRoute(aCase);
    one->SetSegments(Segments({At(aCase, {0, 0})}));
    EXPECT_TRUE(one->GetEdgeLineInPlaneCoords(Route::Side_Left).IsEmpty());
}

TEST(MilitaryTrainingRoute, CornersMeetAtTheirMitreWithinReachAndBevelBeyondIt) {
    Dravik_Case aCase;
    // A right-angled turn to the right: the left edge is outside, the right edge inside.
    Route *square = RouteThrough(aCase, {{0, -10000}, {0, 0}, {10000, 0}}, 100);
    // The offset lines x = -100 and y = 100 meet at (-100, 100), about 141 m from the corner. That
    // is within twice the width, 200 m, so this one point replaces the two offset ends.
    ExpectPoints(LineSegments(square->GetEdgeLineInPlaneCoords(Route::Side_Left))[0],
                 {{-100, -10000}, {-100, 100}, {10100 - 100, 100}}, 0.01);
    ExpectPoints(LineSegments(square->GetEdgeLineInPlaneCoords(Route::Side_Right))[0],
                 {{100, -10000}, {100, -100}, {10000, -100}}, 0.01);
    // Nearly turning back: the mitre point lies far beyond twice the width, so both offset ends stay.
    Route *sharp = RouteThrough(aCase, {{0, -10000}, {0, 0}, {1000, -10000}}, 100);
    // The legs lie less than 6 degrees apart, which puts the mitre point about 2 km from the
    // corner. The left edge is the outer one because the route turns right.
    const Plane outside = LineSegments(sharp->GetEdgeLineInPlaneCoords(Route::Side_Left))[0];
    // The start, the offset end of the first leg, the offset start of the second and the end.
    // Point 1 at (-100, 0) is still level with the corner, which shows that the edge was not drawn
    // out toward the mitre.
    ASSERT_EQ(outside.size(), 4u);
    EXPECT_NEAR(outside[1].x, -100, 0.01);
    EXPECT_NEAR(outside[1].y, 0, 0.01);
}

TEST(MilitaryTrainingRoute, TheInnerEdgeOfATightTurnHasNoLoop) {
    Dravik_Case aCase;
    // Arc points 10 degrees apart on a radius of 1000 m lie far closer than the width of 1524 m.
    std::vector<Segment> s{At(aCase, {0, -10000}), At(aCase, {0, 0}, 1000), At(aCase, {10000, 0})};
    Route *route = Dravik_AddMilitaryTrainingRoute(aCase);
    route->SetSegments(Segments(s));
    // The turn goes right, so the right edge is the inner one. Its offset of 1524 m reaches past
    // the arc's centre, 1000 m away, where the offset points run backward; without trimming, the
    // edge would loop there.
    const Plane inner = LineSegments(route->GetEdgeLineInPlaneCoords(Route::Side_Right))[0];
    EXPECT_FALSE(CrossesItself(inner));
    const Plane outer = LineSegments(route->GetEdgeLineInPlaneCoords(Route::Side_Left))[0];
    EXPECT_FALSE(CrossesItself(outer));
    // Trimming takes points out of the inner edge, so it must end up with fewer than the outer
    // one.
    EXPECT_GT(outer.size(), inner.size());
}

// Edges are offset in the current case's plane; a route in another case with the same site gives
// the same edges in its own plane.
namespace {
// A picture of plane lines for review: each line in its own colour, the box of all of them fitted
// into the picture with a margin.
class Sketch {
public:
    // The points are copied, so a caller may pass a temporary list.
    void Add(const std::vector<Plane> &segments, uint32_t colour) {
        for (const Plane &segment : segments)
            Lines.push_back({segment, colour});
    }
    // Call it once every line has been added, since the box and scale are taken over all of them.
    // The lines need some extent, because the scale divides by the longer side of the box.
    void Save(const std::string &name) const {
        constexpr int Size = 600, Margin = 20;
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const auto &line : Lines)
            for (const KV_Point<double> &p : line.first) {
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
        // One scale for both axes keeps the shape true. The longer side fills the 560 pixels
        // between the margins; a box 11200 m long would give 0.05 pixels per metre.
        const double scale = (Size - 2 * Margin) / std::max(x1 - x0, y1 - y0);
        // Three bytes per pixel, all 255, which makes the background white.
        std::vector<uint8_t> pixels(size_t(Size * Size * 3), 255);
        auto plot = [&](double x, double y, uint32_t colour) {
            const int ix = int(Margin + (x - x0) * scale), iy = int(Margin + (y - y0) * scale);
            // The box and margin already keep the plotted points inside the picture; the test
            // guards the index into the pixel buffer.
            if (ix < 0 || iy < 0 || ix >= Size || iy >= Size)
                return;
            uint8_t *px = &pixels[size_t((iy * Size + ix) * 3)];
            px[0] = uint8_t(colour), px[1] = uint8_t(colour >> 8), px[2] = uint8_t(colour >> 16);
        };
        for (const auto &line : Lines)
            for (size_t i = 0; i + 1 < line.first.size(); ++i) {
                const KV_Point<double> &a = line.first[i], &b = line.first[i + 1];
                // Two samples per pixel of length leave no gaps in the line. The added 1 keeps a
                // zero-length leg from dividing by zero below; a leg of 100 pixels takes 201
                // steps.
                const int steps = 1 + int(std::hypot(b.x - a.x, b.y - a.y) * scale * 2);
                for (int k = 0; k <= steps; ++k)
                    plot(a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps, line.second);
            }
        KVIMG_Image image(KVIMG_Size(Size, Size), 24);
        for (int row = 0; row < Size; ++row)
            image.PutRow(&pixels[size_t(row * Size * 3)], row);
        // The folder has to exist before the file is saved; creating one that is already there
        // does no harm.
        std::filesystem::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
        KVIMGIO_SaveToFile_PNG(image, Name((std::string(SONDREL_BINARY_DIR) + "/demo/").c_str() + name));
    }

private:
    std::vector<std::pair<Plane, uint32_t>> Lines;
};
} // namespace

TEST(MilitaryTrainingRoute, SketchOfTheCorridorOfATightTurn) {
    Dravik_Case aCase;
    // Two right turns in a row, with radii of 1000 and 600 m, both smaller than the default width
    // of 1524 m, so the right edge has to be trimmed at each.
    std::vector<Segment> s{At(aCase, {0, -8000}), At(aCase, {0, 0}, 1000), At(aCase, {8000, 0}, 600),
                           At(aCase, {8000, -3000})};
    Route *route = Dravik_AddMilitaryTrainingRoute(aCase);
    route->SetSegments(Segments(s));
    Sketch sketch;
    sketch.Add(LineSegments(route->GetCenterlineLineInPlaneCoords()), 0x000000);
    const std::vector<Plane> edges = LineSegments(route->GetEdgeLineInPlaneCoords(Route::Side_Both));
    ASSERT_EQ(edges.size(), 2u);
    sketch.Add({edges[0]}, 0x0000FF);
    sketch.Add({edges[1]}, 0xFF0000);
    // Saved before the edges are checked, so the picture is there to look at when a crossing is
    // reported.
    sketch.Save("training-route-corridor.png");
    for (const Plane &edge : edges)
        EXPECT_FALSE(CrossesItself(edge));
}

TEST(MilitaryTrainingRoute, ARouteInAnotherCaseGivesTheSameGeometry) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_Case copy;
    Route *here = RouteThrough(current, {{0, -10000}, {0, 0}, {10000, 0}});
    Route *there = Dravik_AddMilitaryTrainingRoute(copy);
    // The segments carry stored locations, not plane metres. The plane results can agree only
    // because both cases have the same site reference point.
    there->SetSegments(here->GetSegments());
    const std::vector<Plane> a = LineSegments(here->GetEdgeLineInPlaneCoords(Route::Side_Both));
    const std::vector<Plane> b = LineSegments(there->GetEdgeLineInPlaneCoords(Route::Side_Both));
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    ExpectPoints(b[0], a[0], 1e-6);
    ExpectPoints(b[1], a[1], 1e-6);
    EXPECT_NEAR(there->CalculateCenterlineLength(), here->CalculateCenterlineLength(), 1e-6);
    // The current case outlives this test, so the route added to it is taken out again; the one in
    // the local case needs no such step.
    current.DeleteChunk(here->GetInstanceId());
}

TEST(MilitaryTrainingRoute, PointsAndZeroLengthLegsAreChecked) {
    Dravik_Case aCase;
    const std::string zero =
        "E: Military training route R1 has zero-length segments.  Adjacent segment points must have distinct "
        "coordinates.";
    struct Case {
        const char *Name;
        Plane Points;
        std::vector<std::string> Expected;
    };
    // Too few points give the count message alone. Zero-length legs are reported once per route,
    // not once per leg: A, A, B, B has two of them and still expects one message.
    const Case cases[] = {
        {"none",
         {},
         {"E: Military training route R1 has 0 segment point(s).  MTRs must contain at least two "
          "segment points."}},
        {"one",
         {{0, 0}},
         {"E: Military training route R1 has 1 segment point(s).  MTRs must contain at least "
          "two segment points."}},
        {"A, A, B", {{0, 0}, {0, 0}, {0, 9000}}, {zero}},
        {"A, A, B, B", {{0, 0}, {0, 0}, {0, 9000}, {0, 9000}}, {zero}},
        {"A, B", {{0, 0}, {0, 9000}}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Messages(*RouteThrough(aCase, c.Points)), c.Expected) << c.Name;
    // The merged form counts routes, not legs, so two zero-length legs in one route still make x1.
    EXPECT_EQ(MergedMessages({RouteThrough(aCase, {{0, 0}, {0, 0}, {0, 9000}, {0, 9000}})}),
              std::vector<std::string>{zero + " x1"});
}

namespace {
// The avoidance areas of the check are the current case's; each test removes what it added.
class RouteAvoidanceTest : public ::testing::Test {
protected:
    Dravik_Case &Current = *Dravik_GetCurrentCase();
    std::vector<KV_UID> Added;
    // Runs even when a test stops at a failed ASSERT, so areas and routes do not stay behind in
    // the shared case and affect later tests.
    ~RouteAvoidanceTest() override {
        for (const KV_UID &id : Added)
            Current.DeleteChunk(id);
    }
    // The default ceiling of 304.8 m equals the floor of a default segment. A floor level with the
    // ceiling is not above it, so such routes are still tested against the area.
    Dravik_Chunk_AvoidanceArea *AreaAt(const KV_Point<double> &plane, double radius, double ceiling = 304.8) {
        Dravik_Chunk_AvoidanceArea *area = Dravik_AddAvoidanceArea(Current);
        area->SetInstanceName("School");
        area->SetLocation(Dravik_GetPlaneToStoreageTransformation(Current).Transform(plane));
        area->SetRadius(radius);
        area->SetCeiling(Agl(ceiling));
        Added.push_back(area->GetInstanceId());
        return area;
    }
    // Records the route for removal and hands it back, so that the call can wrap the expression
    // that creates it.
    Route *Add(Route *route) {
        Added.push_back(route->GetInstanceId());
        return route;
    }
};
const std::string MayIntersect = "W: Military training route R1 may intersect avoidance area School.";
} // namespace

TEST_F(RouteAvoidanceTest, AreasTheCorridorReachesAreWarnedOfOnce) {
    // The corridor is 1524 m either side of the line x = 0, in legs of 1 km.
    Plane line;
    for (int k = -5; k <= 5; ++k)
        line.push_back({0, 1000.0 * k});
    Route *route = Add(RouteThrough(Current, line));
    AreaAt({3000, 0}, 1400); // 76 m clear of the edge
    EXPECT_TRUE(Messages(*route).empty());
    // The area starts at x = 2000 - 1000 = 1000, inside the corridor's edge at 1524, and overlaps
    // it for y between about -879 and 879. Both legs next to the origin reach it, yet one warning
    // is expected, and the first area still adds none.
    AreaAt({2000, 0}, 1000); // several legs reach in
    EXPECT_EQ(Messages(*route), std::vector<std::string>{MayIntersect});
}

TEST_F(RouteAvoidanceTest, FloorsAboveTheCeilingAreNotTested) {
    std::vector<Segment> s{At(Current, {0, -5000}), At(Current, {0, 0}), At(Current, {0, 5000})};
    for (Segment &p : s)
        p.SetFloor(Agl(400));
    // The middle point has no radius, so no turn is expanded and this low exit floor must play no
    // part in the check.
    s[1].SetTurnExitFloor(Agl(100));
    Route *route = Add(Dravik_AddMilitaryTrainingRoute(Current));
    route->SetInstanceName("R1");
    route->SetSegments(Segments(s));
    AreaAt({0, 0}, 1000, 300);
    EXPECT_TRUE(Messages(*route).empty());
    // The first leg starts above the ceiling and is skipped; the second, lower, reaches in.
    s[1].SetFloor(Agl(300));
    // The route holds its own array, so a change to the local list takes effect only when the
    // segments are set again.
    route->SetSegments(Segments(s));
    EXPECT_EQ(Messages(*route), std::vector<std::string>{MayIntersect});
}

TEST_F(RouteAvoidanceTest, TheRouteBoxComesFromTheStoredPointsOnly) {
    // A wide turn whose arc swings about 2 km east of the stored points, which the box does not cover.
    std::vector<Segment> s{At(Current, {0, -10000}, 0, 100), At(Current, {0, 0}, 1000, 100),
                           At(Current, {0, 10000}, 0, 100)};
    s[2].SetLocation(Dravik_GetPlaneToStoreageTransformation(Current).Transform({-100, 10000}));
    Route *route = Add(Dravik_AddMilitaryTrainingRoute(Current));
    route->SetInstanceName("R1");
    route->SetSegments(Segments(s));
    AreaAt({1900, 0}, 100);
    EXPECT_TRUE(Messages(*route).empty());
}

TEST(MilitaryTrainingRoute, TheLengthSymbolIsTheExpandedCentreline) {
    Dravik_Case aCase;
    UseMetres(aCase);
    Route *route = RouteThrough(aCase, {{0, 0}, {0, 6000}, {8000, 6000}});
    // 6000 m north and 8000 m east. The small tolerance allows for the way through stored
    // coordinates and back.
    EXPECT_NEAR(route->CalculateCenterlineLength(), 14000.0, 1e-3);
    EXPECT_EQ(Symbol(*route, "LENGTH", false), Text(Dravik_FormatLongDistance(aCase, 14000.0, false)));
    EXPECT_EQ(Record(Dravik_Symbol_MilitaryTrainingRoute_Length),
              "Length|Length|Length|{LongDistanceUnits}|3");
    Route *empty = Dravik_AddMilitaryTrainingRoute(aCase);
    // Without points the centreline still consists of one segment, and its length must come out as
    // zero.
    EXPECT_EQ(LineSegments(empty->GetCenterlineLineInPlaneCoords()).size(), 1u);
    EXPECT_EQ(empty->CalculateCenterlineLength(), 0.0);
}

TEST(MilitaryTrainingRoute, EverySegmentFieldFeedsTheUndoAndFullChecksumsOnly) {
    Dravik_Case aCase;
    Route *route = RouteThrough(aCase, {{0, 0}, {0, 6000}});
    const std::function<void(Segment &)> changes[] = {
        [](Segment &s) { s.SetTurnRadius(1); },
        [](Segment &s) { s.SetRightWidth(2); },
        [](Segment &s) { s.SetFloorVariation(Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear); },
        [](Segment &s) { s.SetTurnExitFloor(Agl(1)); },
        [](Segment &s) { s.SetNotes("a"); },
        [](Segment &s) { s.SetManualLabelLocation_Direction(5); },
        [](Segment &s) { s.SetManualLabelText("b"); },
    };
    // The changes pile up on the same route, and the checksums are read afresh each round. Each
    // change therefore has to give its field a new value, or the undo and full checksums would
    // stay the same and the test would fail.
    for (const auto &change : changes) {
        const KV_UID list = route->GetListChecksum(), undo = route->GetUndoChecksum(),
                     full = route->GetFullChecksum();
        KV_Array<Segment> s = route->GetSegments();
        // The change goes to the last point, where a turn radius has no effect on the geometry; it
        // must still count in the undo and full checksums.
        change(s[1]);
        route->SetSegments(s);
        EXPECT_EQ(route->GetListChecksum(), list);
        EXPECT_FALSE(route->GetUndoChecksum() == undo);
        EXPECT_FALSE(route->GetFullChecksum() == full);
    }
}
