// The case's coordinate systems, headings and heights, and the check of a location's distance
// from the site's reference point against GeographicLib's own solutions.

#include "DravikTestSupport.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Message.h"
#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_ExternalTools.h"

#include "KVGIS_GeodesicSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {
// Runs the GeodSolve tool on a single input line made of the values and returns the numbers it
// prints.
std::vector<double> GeodSolve(const std::vector<std::string> &args, std::initializer_list<double> values) {
    std::ostringstream line;
    // Seventeen significant digits are enough for a double to survive the trip through text
    // unchanged.
    line.precision(17);
    for (double v : values)
        line << v << ' ';
    line << '\n';
    std::istringstream out(KVGIS_TestRunTool("GeodSolve", args, line.str()));
    std::vector<double> numbers;
    // Reading stops at the end or at the first token that is not a number, so a failed run shows
    // as a short vector; callers check the size before indexing.
    for (double v; out >> v;)
        numbers.push_back(v);
    return numbers;
}
} // namespace

TEST(CaseCoordinates, HeadingsConvertWithTheDeclinationAndWrapInto0To360) {
    const struct {
        double Declination, Magnetic, True;
    } cases[] = {{10, 355, 5}, {0, -10, 350}, {0, 720, 0}, {0, -725, 355}, {0, 360, 0}, {-3.5, 10, 6.5}};
    // True is magnetic plus declination, wrapped into the range from 0 up to but not including
    // 360: 355 + 10 = 365 gives 5, -725 gives 355 after adding three turns, and 360 itself gives
    // 0.
    for (const auto &c : cases) {
        Dravik_Case aCase;
        Dravik_GetSite(aCase)->SetMagneticDeclination(c.Declination);
        EXPECT_DOUBLE_EQ(Dravik_MagneticHeadingToTrueHeading(c.Magnetic, aCase), c.True) << c.Magnetic;
    }
    Dravik_Case aCase;
    Dravik_GetSite(aCase)->SetMagneticDeclination(10);
    // The way back subtracts the declination: 5 - 10 = -5, which wraps to 355.
    EXPECT_DOUBLE_EQ(Dravik_TrueHeadingToMagneticHeading(5, aCase), 355);
}

TEST(CaseCoordinates, HeightsConvertWithTheReferencePointElevation) {
    Dravik_Case aCase;
    Dravik_GetSite(aCase)->SetReferencePointElevation(200);
    EXPECT_DOUBLE_EQ(Dravik_Altitude_AGL_to_MSL(100, aCase), 300);
    // A height below the reference point stays negative and is not cut off at zero: 150 - 200 =
    // -50.
    EXPECT_DOUBLE_EQ(Dravik_Altitude_MSL_to_AGL(150, aCase), -50);
}

TEST(CaseCoordinates, FileCoordinatesAreThePlaneOnesInFeetAndFollowTheReferencePoint) {
    Dravik_Case aCase;
    Dravik_GetSite(aCase)->SetReferencePointLocation(KV_Point<double>(-117.5, 34.25));
    // Points hold longitude in x and latitude in y. This place is 0.05 degrees east and 0.05
    // degrees south of the reference point, hence the positive x and negative y expected below.
    const KV_Point<double> place(-117.45, 34.2);
    const KV_Point<double> plane = Dravik_GetStoreageToPlaneTransformation(aCase).Transform(place);
    const KV_Point<double> ops = Dravik_GetStoreageToOPSFileXYTransformation(aCase).Transform(place);
    const KV_Point<double> ins = Dravik_GetStoreageToINSFileXYTransformation(aCase).Transform(place);
    EXPECT_GT(plane.x, 4000);
    EXPECT_LT(plane.y, -5000);
    // The plane is in metres and the file coordinates in feet, so each axis is divided by 0.3048;
    // the OPS and INS forms must agree with each other.
    EXPECT_NEAR(ops.x, plane.x / 0.3048, 1e-6);
    EXPECT_NEAR(ops.y, plane.y / 0.3048, 1e-6);
    EXPECT_NEAR(ins.x, ops.x, 1e-9);
    EXPECT_NEAR(ins.y, ops.y, 1e-9);
    const KV_Point<double> back = Dravik_GetPlaneToStoreageTransformation(aCase).Transform(plane);
    EXPECT_NEAR(back.x, place.x, 1e-9);
    EXPECT_NEAR(back.y, place.y, 1e-9);

    // The reference point is the plane's origin.
    EXPECT_NEAR(Dravik_GetStoreageToPlaneTransformation(aCase).Transform(KV_Point<double>(-117.5, 34.25)).x,
                0, 1e-9);
    Dravik_GetSite(aCase)->SetReferencePointLocation(place);
    // The transformation is fetched again after the move. The place that lay over 4000 m east of
    // the old reference point is now the origin itself.
    const KV_Point<double> moved = Dravik_GetStoreageToPlaneTransformation(aCase).Transform(place);
    EXPECT_NEAR(moved.x, 0, 1e-9);
    EXPECT_NEAR(moved.y, 0, 1e-9);
}

TEST(CaseCoordinates, NewObjectsGoSouthEastOfTheReferencePoint) {
    Dravik_Case aCase;
    // The case is left as created, so the expected numbers also pin its initial reference point,
    // longitude -90 and latitude 40. The offsets are in degrees: east adds to x, south takes from
    // y.
    const KV_Point<double> p = Dravik_GetDefaultLocation(aCase);
    EXPECT_DOUBLE_EQ(p.x, -90 + 0.0125);
    EXPECT_DOUBLE_EQ(p.y, 40 - 0.0075);
}

TEST(CaseCoordinates, TheDefaultHomeViewIsTheContextSquareAroundTheReferencePoint) {
    // The box is given by its low corner and its size: from -8000, a width of 16000 reaches 8000,
    // which centres the square on the origin with a radius of 8000.
    const Dravik_BBox view = Dravik_GetDefaultHomeView();
    EXPECT_EQ(view.x, -8000);
    EXPECT_EQ(view.y, -8000);
    EXPECT_EQ(view.width, 16000);
    EXPECT_EQ(view.height, 16000);
    // Each axis grows by itself and about its own centre. The width of 20000 already exceeds 16000
    // and stays; the height of 10 grows to 16000 around y = 105, so the low edge moves to 105 -
    // 8000 = -7895.
    const Dravik_BBox grown = Dravik_InsureBoundingBoxCoversMinRadius(Dravik_BBox(100, 100, 20000, 10), 8000);
    EXPECT_EQ(grown.width, 20000);
    EXPECT_EQ(grown.height, 16000);
    EXPECT_EQ(grown.y, 105 - 8000);
}

TEST(CaseCoordinates, HomeViewsFrameAPointWithTheContextRadiusAndOtherChunksWithTheDefaultView) {
    Dravik_Case aCase;
    Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(aCase);
    point->SetLocation(KV_Point<double>(-89.9, 40.05));
    const KV_Point<double> p = Dravik_GetStoreageToPlaneTransformation(aCase).Transform(point->GetLocation());
    // The point must be well away from the origin, or a view around it could not be told from the
    // default view. With x above 8000, the origin falls outside the expected square.
    ASSERT_GT(p.x, 8000);
    ASSERT_GT(p.y, 5000);
    const Dravik_BBox view = point->GetDefaultHomeView();
    EXPECT_DOUBLE_EQ(view.x, p.x - 8000);
    EXPECT_DOUBLE_EQ(view.y, p.y - 8000);
    EXPECT_DOUBLE_EQ(view.width, 16000);
    EXPECT_DOUBLE_EQ(view.height, 16000);
    EXPECT_FALSE(point->GetHomeView().IsEmpty());

    // The new runway gets the default square around the reference point, with its low edge at
    // -8000, rather than a frame of its own.
    const Dravik_BBox runway = Dravik_AddRunway(aCase)->GetDefaultHomeView();
    EXPECT_EQ(runway.x, -8000);
    EXPECT_EQ(runway.width, 16000);
    // Grown only as far as the radius asks.
    const Dravik_BBox small = Dravik_InsureBoundingBoxCoversMinRadius(Dravik_BBox(0, 0, 10, 10), 0);
    EXPECT_EQ(small.width, 10);
}

TEST(CaseCoordinates, AnglesRoundToOneDecimalWithHalvesDown) {
    const struct {
        double Angle;
        const char *Text;
    } cases[] = {{2.25, "2.2"}, {-2.25, "-2.3"}, {10, "10"}};
    // Halves go towards the lower number, not towards zero: 2.25 gives 2.2 but -2.25 gives -2.3.
    // Both are exact in binary, so these are true ties. A whole number shows no decimal point.
    for (const auto &c : cases)
        EXPECT_EQ(std::string(Dravik_FormatAngle(c.Angle).GetCharPtr()), c.Text) << c.Angle;
}

// Angles and headings are written in fixed decimals, never with an exponent, and one that rounds to
// zero without a minus sign: a heading of 7.18935E-4 read "-0" on the map and "7.18935E-4" on the
// runway page. A heading just short of north reads 360, as on the map before.
TEST(CaseCoordinates, DegreesShowInFixedDecimalsWithoutExponentOrNegativeZero) {
    // The decimals are a maximum, since trailing zeros are dropped: -90 to one decimal reads
    // "-90". At one decimal 0.05 goes down to "0" while 0.06 becomes "0.1". 359.999281065 is 360
    // less 7.18935E-4, and it rounds up to "360" without wrapping to 0.
    const struct {
        double Degrees;
        int32_t Decimals;
        const char *Text;
    } cases[] = {
        {7.18935e-4, 1, "0"}, {-7.18935e-4, 1, "0"},   {7.18935e-4, 2, "0"},
        {7.18935e-4, 0, "0"}, {0.05, 1, "0"},          {0.06, 1, "0.1"},
        {359.94, 1, "359.9"}, {359.96, 1, "360"},      {359.999281065, 2, "360"},
        {359.4, 0, "359"},    {123.456, 2, "123.46"},  {-90, 1, "-90"},
        {1e7, 1, "10000000"}, {-3600.5, 1, "-3600.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Degrees << " to " << c.Decimals);
        EXPECT_EQ(std::string(Dravik_FormatDegrees(c.Degrees, c.Decimals).GetCharPtr()), c.Text);
        const double rounded = Dravik_RoundDegrees(c.Degrees, c.Decimals);
        // Minus zero compares equal to zero, so only the sign bit tells them apart. The row with
        // -7.18935E-4 is the one that rounds to zero from below.
        EXPECT_FALSE(std::signbit(rounded) && rounded == 0) << "a negative zero";
    }
    EXPECT_EQ(std::string(Dravik_FormatAngle(7.18935e-4).GetCharPtr()), "0");
    EXPECT_EQ(std::string(Dravik_FormatAngle(359.96).GetCharPtr()), "360");
}

TEST(ReferencePointCheck, WarnsJustBeyondFiveHundredMilesAtEveryLatitudeAndAzimuth) {
    // The end points come from the external tool, so without it the test is skipped rather than
    // failed.
    if (!KVGIS_TestToolAvailable("GeodSolve"))
        GTEST_SKIP() << "GeodSolve (geographiclib-tools) is not installed";
    const char *warning = "The following objects are located very far from the site reference point. Are the "
                          "coordinates correct?";
    for (double latitude : {0.0, 25.0, 45.0, 70.0}) {
        for (double azimuth : {0.0, 45.0, 90.0, 200.0, 315.0}) {
            // Five hundred miles of 1609.344 m are 804672 m, so the two distances lie one metre to
            // either side of the limit.
            for (const auto &[distance, warns] : {std::pair{804671.0, false}, {804673.0, true}}) {
                // The direct problem: from latitude, longitude, azimuth and distance the tool
                // gives the end point's latitude, longitude and azimuth, hence three numbers.
                const std::vector<double> end = GeodSolve({"-p", "12"}, {latitude, -90.0, azimuth, distance});
                ASSERT_EQ(end.size(), 3u);
                // The tool prints latitude first, while KV_Point takes longitude first, so the two
                // are swapped.
                const KV_Point<double> location(end[1], end[0]);
                // The inverse problem, between the same two points, gives two azimuths and then
                // the distance, which is why the third number is compared. The option "-p 12" asks
                // for many digits because the comparison allows only 1e-6 m.
                const std::vector<double> inverse =
                    GeodSolve({"-i", "-p", "12"}, {latitude, -90.0, end[0], end[1]});
                ASSERT_EQ(inverse.size(), 3u);
                EXPECT_NEAR(KVGIS_ComputeDistanceInMeters(KV_Point<double>(-90.0, latitude), location),
                            inverse[2], 1e-6);

                Dravik_Case aCase;
                Dravik_GetSite(aCase)->SetReferencePointLocation(KV_Point<double>(-90.0, latitude));
                Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(aCase);
                Dravik_MessageSetGenerator generator;
                // The location is passed in separately; the point's own stored location is not set
                // here. The point matters as the chunk that the message must name.
                point->Util_CheckCase_CheckDistanceFromReferencePoint(generator, location);
                const Dravik_MessageSet set = generator.GetMessageSet();
                EXPECT_EQ(set.AreAnyMessages(), warns) << latitude << " " << azimuth << " " << distance;
                // The message is read only where one is expected, because the set is empty at the
                // nearer distance.
                if (warns) {
                    const Dravik_Message &message = set.GetMessages().Value();
                    EXPECT_EQ(message.Category, Dravik_MessageCategory_Warning);
                    EXPECT_EQ(std::string(message.Description.GetCharPtr()), warning);
                    EXPECT_EQ(message.ChunkIds.GetHead()->Value, point->GetInstanceId());
                }
            }
        }
    }
}

// The objects whose stored places the case's coordinate system shows beyond its fields: a UTM
// system always of one zone holds a point of the zone and its neighbour's edge, never one three
// zones away nor one of the other hemisphere under this hemisphere's false northing; a system of
// varying zone and a long-lat one hold every place. The notice names each such object.
TEST(CaseCoordinates, ObjectsBeyondAFixedZoneAreFoundAndNamed) {
    struct Row {
        const char *What;
        int32_t Zone; // 0: varying zone
        KVGIS_CoordinateSystemOptions_UTM::FalseNorthingMethodType Hemisphere;
        KV_Point<double> Place;
        bool Beyond;
    };
    using UTM = KVGIS_CoordinateSystemOptions_UTM;
    // Zones are 6 degrees wide: zone 16 runs from -90 to -84 and holds -87.6, zone 15 ends at -90,
    // only 2.4 degrees short of it, and zone 13 ends at -102. Zone 56 runs from 150 to 156 and
    // holds 151.2, so in its two rows only the hemisphere decides.
    const Row rows[] = {
        {"in its zone", 16, UTM::FalseNorthing_NorthernHemisphereDefault, {-87.6, 41.8}, false},
        {"the next zone's edge", 15, UTM::FalseNorthing_NorthernHemisphereDefault, {-87.6, 41.8}, false},
        {"three zones away", 13, UTM::FalseNorthing_NorthernHemisphereDefault, {-87.6, 41.8}, true},
        {"south under a northern false northing",
         56,
         UTM::FalseNorthing_NorthernHemisphereDefault,
         {151.2, -33.9},
         true},
        {"south under a southern false northing",
         56,
         UTM::FalseNorthing_SouthernHemisphereDefault,
         {151.2, -33.9},
         false},
        {"a varying zone", 0, UTM::FalseNorthing_NorthernHemisphereDefault, {151.2, -33.9}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.What);
        Dravik_Case aCase;
        Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase);
        // The token is a local copy: the edits below reach the case only when it is set back on
        // the metrics.
        KVGIS_CoordinateSystemInputToken token = metrics->GetCoordinateSystem_Manual_InputToken();
        token.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_UTM);
        UTM utm;
        // A row with zone 0 still needs a zone number to set, so it uses 1 and turns the fixed
        // flag off.
        utm.SetZone(row.Zone ? row.Zone : 1);
        utm.SetZoneFixed(row.Zone != 0);
        utm.SetFalseNorthingMethod(row.Hemisphere);
        token.SetOptions_UTM(utm);
        metrics->SetCoordinateSystem_Manual_InputToken(token);
        // The manual method must be selected too, so that the token just stored is the coordinate
        // system under test.
        metrics->SetCoordinateSystemMethod(Dravik_Chunk_Metrics::CoordinateSystemMethod_Manual);
        Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(aCase);
        point->SetInstanceName("Far Point");
        point->SetLocation(row.Place);
        const std::vector<const Dravik_Chunk *> beyond = Dravik_GetObjectsBeyondCoordinateFields(aCase);
        // The search looks for this one point instead of comparing the whole list, so other
        // objects of the new case do not affect the result.
        EXPECT_EQ(std::find(beyond.begin(), beyond.end(), point) != beyond.end(), row.Beyond);
        const std::string text =
            Dravik_ObjectsBeyondCoordinateFieldsText(aCase, "Lead.", beyond).GetCharPtr();
        EXPECT_EQ(text.find("Far Point") != std::string::npos, row.Beyond) << text;
        if (row.Beyond) {
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the text begins with the lead, two blanks and the notice.
            EXPECT_EQ(text.rfind("Lead.  The places of these objects lie outside the coordinate system", 0),
                      0u)
                << text;
        }
    }
    Dravik_Case none;
    // With no objects the text is wholly empty; the lead is dropped as well.
    EXPECT_EQ(Dravik_ObjectsBeyondCoordinateFieldsText(none, "Lead.", {}).GetCharPtr(), std::string());
}
