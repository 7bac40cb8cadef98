// Military operations areas: the defaults of a new area and of a folder without its keys, the
// boundary polygon, the area against the geodesic one, the vertex, area and floor rules, the
// symbols and the round trip of the case file.

#include "DravikTestSupport.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Message.h"
#include "OperationsTestSupport.h"

#include "KVGIS_ExternalTools.h"
#include "KVGIS_GeodesicSupport.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

using namespace OperationsTest;

namespace {
using Area = Dravik_Chunk_MilitaryOperatingArea;
using Points = std::vector<KV_Point<double>>;

// Lets the tests write points as brace lists and hand them to SetPoints.
KV_Array<KV_Point<double>> ToArray(const Points &points) {
    KV_Array<KV_Point<double>> array(int32_t(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        array[int32_t(i)] = points[i];
    return array;
}

// Flattens the polygon into one list of points. The points of all segments are joined, so a stray
// second segment shows up as a longer ring.
Points Ring(const KVCG_Polygon &polygon) {
    Points points;
    KVCG_PolygonIterator it(polygon);
    for (; it.IsAnotherSegment(); it.NextSegment())
        for (; it.IsAnotherPoint(); it.NextPoint())
            points.push_back(it.GetPoint());
    return points;
}

// A square of the given side in metres centred on the point, its corners found along the geodesics.
Points Square(const KV_Point<double> &centre, double side) {
    Points corners;
    // The corners lie half a diagonal from the centre, side / sqrt(2), which is about 14142 m for
    // a side of 20 km. Headings run clockwise from north, so the order is north-east, south-east,
    // south-west, north-west.
    for (double heading : {45.0, 135.0, 225.0, 315.0})
        corners.push_back(KVGIS_SolveDirectGeodesicProblem(centre, side / std::sqrt(2.0), heading));
    return corners;
}

// Has the Planimeter tool compute the geodesic area, independently of the code under test. The
// corners go in one per line.
double PlanimeterArea(const Points &corners) {
    std::string input;
    for (const KV_Point<double> &p : corners) {
        char line[80];
        // Latitude comes first, as the tool expects, while the points keep longitude in x. Twelve
        // decimals of a degree are about a ten-thousandth of a millimetre on the ground.
        std::snprintf(line, sizeof line, "%.12f %.12f\n", p.y, p.x);
        input += line;
    }
    std::istringstream output(KVGIS_TestRunTool("Planimeter", {"-p", "9"}, input));
    // The tool prints the vertex count, the perimeter and the area on one line. If nothing can be
    // read, the area is 0 and the relative difference computed by the caller cannot pass.
    double count = 0, perimeter = 0, area = 0;
    output >> count >> perimeter >> area;
    // The sign tells the direction of the ring, and the clockwise corners from Square give a
    // negative one.
    return std::fabs(area);
}
} // namespace

TEST(MilitaryOperatingArea, ANewAreaAndAFolderWithoutItsKeysTakeTheDefaults) {
    Dravik_Case aCase;
    Area *area = Dravik_AddMilitaryOperatingArea(aCase);
    // The first pass checks a new area. Its end sets other values and loads a folder without the
    // area's keys, so the second pass checks that loading restored every default.
    for (int pass = 0; pass < 2; ++pass) {
        // 304.8 m is 1000 ft, and the ceiling's 1524 m is 5000 ft.
        EXPECT_EQ(area->GetFloor().GetMagnitude(), 304.8);
        EXPECT_EQ(area->GetFloor().GetReference(), Dravik_AltitudeReference_AGL);
        EXPECT_EQ(area->GetCeiling().GetMagnitude(), 1524.0);
        EXPECT_EQ(area->GetCeiling().GetReference(), Dravik_AltitudeReference_AGL);
        EXPECT_EQ(area->GetPoints().GetLength(), 0);
        EXPECT_EQ(area->CalculateArea(), 0.0);
        area->SetFloor(Dravik_Altitude(1, Dravik_AltitudeReference_MSL));
        area->SetCeiling(Dravik_Altitude(2, Dravik_AltitudeReference_MSL));
        // One point is enough to show that loading empties the list when the key is missing.
        area->SetPoints(ToArray({{1, 2}}));
        KV_RegistryFolder base;
        // The qualified call writes the base class's part and none of the area's own keys.
        area->Dravik_Chunk::SaveToFolder(&base);
        area->LoadFromFolder(&base);
    }
}

TEST(MilitaryOperatingArea, TheBoundaryIsClosedOnceInPlaneCoordinates) {
    Dravik_Case aCase;
    Area *area = Dravik_AddMilitaryOperatingArea(aCase);
    // The first vertex is 0.01 degree of longitude west of -90, about 853 m at 40 N, which is the
    // figure checked at the end.
    const Points open{{-90.01, 40.0}, {-89.99, 40.0}, {-90.0, 40.01}};
    const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(aCase);
    // Users may or may not repeat the first point at the end. Both forms must give the same ring
    // of four points, closed once.
    for (bool closed : {false, true}) {
        Points given = open;
        if (closed)
            given.push_back(open[0]);
        area->SetPoints(ToArray(given));
        const Points ring = Ring(area->GetBoundaryPolygonInPlaneCoords());
        // Fatal, because the loop below reads four entries.
        ASSERT_EQ(ring.size(), 4u) << closed;
        for (size_t i = 0; i < 4; ++i) {
            // i % 3 makes the fourth point expect the first vertex again, which is the closing
            // point.
            const KV_Point<double> expected = toPlane.Transform(open[i % 3]);
            EXPECT_NEAR(ring[i].x, expected.x, 1e-6);
            EXPECT_NEAR(ring[i].y, expected.y, 1e-6);
        }
    }
    // The reference point is the plane's origin: the first vertex lies about 850 m west of it.
    EXPECT_NEAR(Ring(area->GetBoundaryPolygonInPlaneCoords())[0].x, -853.0, 2.0);
}

// The area is the ellipsoid's at any latitude: a 20 km square agrees with the geodesic area of its
// corners within 10 ppm (an area on the sphere of the map library's Lambert system was +0.44 % off
// at 5 N and -0.74 % at 70 N). A 100 km square's edges, straight on the case's plane, are no
// geodesics, which shows in the fifth digit.
TEST(MilitaryOperatingArea, TheAreaIsTheEllipsoidsAtAnyLatitude) {
    struct Place {
        double Latitude, Side, Tolerance;
    };
    const Place places[] = {{5, 20000, 1e-5},  {39, 20000, 1e-5},  {70, 20000, 1e-5},
                            {5, 100000, 1e-4}, {39, 100000, 1e-4}, {70, 100000, 1e-4}};
    // The tool is optional. Without it the area is compared with the library's high-accuracy
    // geodesic area.
    const bool planimeter = KVGIS_TestToolAvailable("Planimeter");
    for (const Place &place : places) {
        Dravik_Case aCase;
        const KV_Point<double> centre(-97.0, place.Latitude);
        // The case's plane is centred on the reference point, so it is moved to the middle of the
        // square before the area is computed.
        Dravik_GetSite(aCase)->SetReferencePointLocation(centre);
        Area *area = Dravik_AddMilitaryOperatingArea(aCase);
        const Points corners = Square(centre, place.Side);
        area->SetPoints(ToArray(corners));
        KVCG_Polygon storage;
        storage.BeginSegment();
        for (const KV_Point<double> &p : corners)
            storage.AddPoint(p);
        // The closing point belongs to the open segment, so it is added before EndSegment.
        storage.InsureLastPointEqualsFirst();
        storage.EndSegment();
        const double geodesic =
            planimeter
                ? PlanimeterArea(corners)
                : KVGIS_ComputeHighAccuracyAreaInSquareMeters(storage, Dravik_GetStoreageCoordinateSystem());
        const double quick = area->CalculateArea();
        const double difference = (quick - geodesic) / geodesic;
        std::printf("area of a %.0f km square at %.0f deg: %.6e relative to the geodesic area\n",
                    place.Side / 1000, place.Latitude, difference);
        EXPECT_LT(std::fabs(difference), place.Tolerance) << place.Latitude << " " << place.Side;
        // A loose third check against the plain square of the side, which depends on neither
        // geodesic area. It allows 0.1 %, because a square laid out along geodesics does not have
        // exactly that area: 400000 m2 on 400 km2.
        EXPECT_NEAR(quick, place.Side * place.Side, 1e-3 * place.Side * place.Side);
    }
    // Comes after the loop, so the comparisons have been made and a failure among them still
    // counts. The skip just reports which reference was used.
    if (!planimeter)
        GTEST_SKIP() << "Planimeter (geographiclib-tools) is not installed: compared with the library's "
                        "geodesic area only";
}

TEST(MilitaryOperatingArea, TheVertexAndAreaRulesCountDistinctPoints) {
    const KV_Point<double> a(-90.01, 40.0), b(-89.99, 40.0), c(-90.0, 40.01);
    // On one line of the plane, which a parallel of latitude is not.
    Dravik_Case plane;
    // This case supplies nothing but the transformation. The cases in the loop keep the same
    // default reference point, so the three points lie on one line in their planes too.
    const KVGIS_CoordinateSystemTransformation fromPlane = Dravik_GetPlaneToStoreageTransformation(plane);
    const KV_Point<double> north = fromPlane.Transform({0, 1000}), centre = fromPlane.Transform({0, 0}),
                           south = fromPlane.Transform({0, -1000});
    const std::string vertices = "E: The boundary of military operations area M has only ";
    const std::string rest = " vertices.  The boundary must be comprised of at least 3 distinct points.";
    const std::string zero = "E: The area of military operations area M is essentially zero.  MOAs must have "
                             "a non-zero area.";
    struct Case {
        const char *Name;
        Points Given;
        std::vector<std::string> Expected;
    };
    // "A, B, A" gives three points, but the closing one repeats the first and is not counted, so
    // the message says 2. The collinear row has three distinct points and passes the vertex rule,
    // then fails on area. Rows with too few vertices expect no area message besides.
    const Case cases[] = {
        {"none", {}, {vertices + "0" + rest}},
        {"one", {a}, {vertices + "1" + rest}},
        {"A, B, A", {a, b, a}, {vertices + "2" + rest}},
        {"A, B, C, A", {a, b, c, a}, {}},
        {"A, B, C", {a, b, c}, {}},
        {"collinear", {south, centre, north}, {zero}},
    };
    for (const Case &c0 : cases) {
        Dravik_Case aCase;
        Area *area = Dravik_AddMilitaryOperatingArea(aCase);
        area->SetInstanceName("M");
        area->SetPoints(ToArray(c0.Given));
        // The whole list is compared, so a row with no expected text demands silence.
        EXPECT_EQ(Messages(*area), c0.Expected) << c0.Name;
    }
}

TEST(MilitaryOperatingArea, FloorAndCeilingCompareAboveGroundAndMergeIntoOneMessage) {
    Dravik_Case aCase;
    // The ground is 50 m above sea level, so a height given as MSL is 50 m less above ground.
    Dravik_GetSite(aCase)->SetReferencePointElevation(50.0);
    const Points triangle{{-90.01, 40.0}, {-89.99, 40.0}, {-90.0, 40.01}};
    const std::string inverted =
        "E: Each of the following military operations areas has a floor that is higher than its ceiling. x2";
    Area *one = Dravik_AddMilitaryOperatingArea(aCase);
    Area *two = Dravik_AddMilitaryOperatingArea(aCase);
    Area *level = Dravik_AddMilitaryOperatingArea(aCase);
    // A proper triangle for each, so that the vertex and area rules stay silent and the floor rule
    // alone speaks.
    for (Area *area : {one, two, level})
        area->SetPoints(ToArray(triangle));
    one->SetFloor(Dravik_Altitude(700, Dravik_AltitudeReference_MSL)); // 650 m above ground
    one->SetCeiling(Dravik_Altitude(600, Dravik_AltitudeReference_AGL));
    // Higher than the default ceiling of 1524 m, which this area keeps.
    two->SetFloor(Dravik_Altitude(2000, Dravik_AltitudeReference_AGL));
    level->SetFloor(Dravik_Altitude(1574, Dravik_AltitudeReference_MSL)); // equal to 1524 m AGL
    // Two areas are counted, not three: a floor level with its ceiling is accepted.
    EXPECT_EQ(MergedMessages({one, two, level}), std::vector<std::string>{inverted});
    // As bare numbers 640 is still above the ceiling's 600. The area passes because both heights
    // are compared above ground.
    one->SetFloor(Dravik_Altitude(640, Dravik_AltitudeReference_MSL)); // 590 m above ground
    EXPECT_TRUE(Messages(*one).empty());
}

TEST(MilitaryOperatingArea, SymbolsShowAltitudesInTheirOwnReferenceAndTheArea) {
    Dravik_Case aCase;
    Area *area = Dravik_AddMilitaryOperatingArea(aCase);
    area->SetInstanceName("North");
    area->SetLongName("North range");
    // 3048 m is 10,000 ft. The floor keeps its default of 304.8 m, or 1,000 ft.
    area->SetCeiling(Dravik_Altitude(3048, Dravik_AltitudeReference_MSL));
    // With true the text includes the unit; with false, as for the ceiling below, the number and
    // its reference remain.
    EXPECT_EQ(Symbol(*area, "FLOOR", true), "1,000 ft AGL");
    EXPECT_EQ(Symbol(*area, "CEILING", false), "10,000 MSL");
    EXPECT_EQ(Symbol(*area, "NAMES", false), "North - North range");
    // The area has no points, which gives zero and not an error.
    EXPECT_EQ(Symbol(*area, "AREA", false), "0.000");
    EXPECT_EQ(Record(Dravik_Symbol_MilitaryOperatingArea_Area), "Area|Area|Area|{AreaUnits}|3");
    EXPECT_EQ(Record(Dravik_Symbol_MilitaryOperatingArea_Names), "Names|Name and long name|Name||1");
}

namespace {
// A route of two points whose second one the edit sets.
const Dravik_Chunk &
RouteWithSecondPoint(Dravik_Case &c, const std::function<void(Dravik_MilitaryTrainingRouteSegment &)> &edit) {
    Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_AddMilitaryTrainingRoute(c);
    KV_Array<Dravik_MilitaryTrainingRouteSegment> segments;
    segments.SetLength(2, Dravik_MilitaryTrainingRouteSegment());
    // The edit is applied to the array before SetSegments hands it to the route. The first point
    // keeps its defaults, so a message that names row 1 would be wrong.
    edit(segments[1]);
    route->SetSegments(segments);
    // The reference is to the chunk held by the case, so it is good for as long as the caller
    // keeps the case.
    return *route;
}
} // namespace

// The floor of an operating area, of an airspace profile's altitude band and of a training route's
// point (and its turn exit) lies no lower than the ground: a stored floor below it is named by the check of
// the page limits, the height and the limits given; one on the ground, or one given above sea level, is not.
TEST(MilitaryOperatingArea, AFloorBelowTheGroundIsNamedByTheCheck) {
    const struct {
        const char *What;
        // The lambdas spell out their return type. Without it they would return the chunk by
        // value, and the reference would be left pointing at a temporary.
        std::function<const Dravik_Chunk &(Dravik_Case &, const Dravik_Altitude &)> Place;
        // Rows are counted from 1 in the text: the band at index 0 is row 1 and the segment at
        // index 1 is row 2.
        const char *Key;
    } objects[] = {
        {"operating area",
         [](Dravik_Case &c, const Dravik_Altitude &floor) -> const Dravik_Chunk & {
             Area *area = Dravik_AddMilitaryOperatingArea(c);
             area->SetFloor(floor);
             return *area;
         },
         "\"Floor\" on the page of the military operations area"},
        {"altitude band",
         [](Dravik_Case &c, const Dravik_Altitude &floor) -> const Dravik_Chunk & {
             Dravik_Chunk_TrainingProfile *profile = Dravik_AddTrainingProfile(c);
             Dravik_TrainingProfileAltitudeBand band;
             band.SetFloor(floor);
             KV_Array<Dravik_TrainingProfileAltitudeBand> bands;
             bands.SetLength(1, band);
             profile->SetAltitudeBands(bands);
             return *profile;
         },
         "\"Floor\" of row 1 of \"Altitude Bands\" on the page of the airspace profile"},
        {"training route point",
         [](Dravik_Case &c, const Dravik_Altitude &floor) -> const Dravik_Chunk & {
             return RouteWithSecondPoint(
                 c, [&floor](Dravik_MilitaryTrainingRouteSegment &s) { s.SetFloor(floor); });
         },
         "\"Floor\" of row 2 of \"Segment Points\" on the page of the military training route"},
        {"training route turn exit",
         [](Dravik_Case &c, const Dravik_Altitude &floor) -> const Dravik_Chunk & {
             return RouteWithSecondPoint(
                 c, [&floor](Dravik_MilitaryTrainingRouteSegment &s) { s.SetTurnExitFloor(floor); });
         },
         "\"Turn Exit Floor\" of row 2 of \"Segment Points\" on the page of the military training route"},
    };
    // -0.001 shows that the limit has no slack, and 0 that the ground itself is allowed. The two
    // entries of -10 differ in their reference alone, and just the one above ground is named.
    const struct {
        double Metres;
        Dravik_AltitudeReferenceType Reference;
        bool Named;
    } floors[] = {{-10, Dravik_AltitudeReference_AGL, true},
                  {-0.001, Dravik_AltitudeReference_AGL, true},
                  {0, Dravik_AltitudeReference_AGL, false},
                  {-10, Dravik_AltitudeReference_MSL, false}};
    for (const auto &o : objects)
        for (const auto &f : floors) {
            SCOPED_TRACE(std::string(o.What) + " " + std::to_string(f.Metres));
            Dravik_Case aCase;
            const Dravik_Chunk &chunk = o.Place(aCase, Dravik_Altitude(f.Metres, f.Reference));
            Dravik_MessageSetGenerator check;
            // The page-limit check is called by itself, so the rules of the chunk's own check,
            // such as the one for missing vertices, do not come in.
            Dravik_CheckFieldsWithinPageLimits(chunk, check);
            std::string texts;
            const Dravik_MessageSet messages = check.GetMessageSet();
            for (auto it = messages.GetMessages(); it.IsValid(); it.Increment())
                texts += std::string(it.Value().Description.GetCharPtr()) + "\n";
            // The other fields are at their defaults and are not the subject, so the text is
            // searched for the key and not compared whole. The key's opening quote keeps "Floor"
            // from matching inside "Turn Exit Floor".
            EXPECT_EQ(texts.find(o.Key) != std::string::npos, f.Named) << texts;
            // The lower limit must read 0; the upper one is left out of the comparison.
            if (f.Named) {
                EXPECT_NE(texts.find("outside the limits of its page: the value must be between 0 and"),
                          std::string::npos)
                    << texts;
            }
        }
}
