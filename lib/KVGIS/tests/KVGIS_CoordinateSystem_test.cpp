/*
 * Checks coordinate system values, their text and registry forms, datum shifts and UTM projection
 * in both directions. Small helpers build systems from a datum number and a zone, and most numeric
 * tests then send points through KVGIS_Transform; a few drive the transformation classes directly
 * to choose the ellipsoid themselves. Results are held against stored reference points, closed
 * forms, round trips or the output of external PROJ and GDAL programs, and the tests that need
 * such a program skip when it is absent. The default datum and the assertion action are shared by
 * the whole program, so tests that change them set them back.
 */
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_ExternalTools.h"

#include "KVCG_Line.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <unistd.h>

namespace {
// Turns a bare catalogue number into global options. Number 1 is WGS 84, as the descriptions and
// comparisons below confirm.
KVGIS_CoordinateSystemOptions_Global OnDatum(int datum) {
    return KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_StandardType(datum)));
}

// Builds a system with a fixed zone, on WGS 84 unless another datum number is given. The
// hemisphere is chosen through the false northing method and not by a number, which is why the
// description of such a system speaks of a default for the southern hemisphere.
KVGIS_CoordinateSystem Utm(int zone, bool south, int datum = 1) {
    KVGIS_CoordinateSystemOptions_UTM o;
    o.SetZone(zone);
    // A system whose zone varies cannot represent a coordinate with two numbers, so the zone has
    // to be fixed for an easting and northing to mean something on their own.
    o.SetZoneFixed(true);
    if (south)
        o.SetFalseNorthingMethod(KVGIS_CoordinateSystemOptions_UTM::FalseNorthing_SouthernHemisphereDefault);
    return KVGIS_CreateCoordinateSystem_UTM(o, OnDatum(datum));
}

// Reference points computed once with PROJ 9.1 (cs2cs +proj=longlat +datum=WGS84 +to +proj=utm
// +zone=Z [+south] +datum=WGS84): zone, southern hemisphere, longitude, latitude, easting, northing.
struct UtmCase {
    // One row pairs a geographic point with its projected position. The hemisphere is part of the
    // row because it moves the northing: a point on the equator has northing 0 in the north and
    // 10000000 in the south.
    int zone;
    bool south;
    double lon, lat, x, y;
};
// The rows mix ordinary places with edge cases: latitude 89, the two zones beside the 180 degree
// meridian, and the point (-93, 0). That last one is the origin of zone 15, since 15 * 6 - 183 =
// -93, so it lands on 500000, 0.
const UtmCase UtmCases[] = {
    {31, false, 2.35, 48.85, 452314.891234, 5410984.887604},
    {31, false, 0.5, 60.0, 360577.911540, 6654046.023776},
    {18, false, -74.0, 40.7, 584482.352282, 4505935.869447},
    {18, false, -76.9, 5.0, 289338.458413, 552968.807829},
    {33, true, 15.2, -33.9, 518491.195410, 6248913.733599},
    {56, true, 151.2, -33.87, 333510.650081, 6250800.241184},
    {1, false, -179.5, 71.0, 409181.511879, 7879270.532312},
    {60, true, 178.0, -45.0, 578815.302917, 5016563.231651},
    {15, false, -93.0, 0.0, 500000.000000, 0.000000},
    {15, false, -95.9, 89.0, 494351.624661, 9886458.709403},
    {23, true, -42.1, -10.0, 817955.427694, 8893189.342878},
};

// Sets the assertion action for one test and restores it afterwards.
class ScopedAssertAction {
public:
    // The old action is read in the initialiser list, before the body replaces it; the other way
    // round the destructor would restore the new action.
    explicit ScopedAssertAction(KV_BadAssertActionType action) : Previous(KV_GetBadAssertAction()) {
        KV_SetBadAssertAction(action);
    }
    // Runs on each way out of the test, including the early return of a fatal ASSERT and an
    // escaping exception.
    ~ScopedAssertAction() { KV_SetBadAssertAction(Previous); }

private:
    KV_BadAssertActionType Previous;
};

// The two tolerances are of similar size: at about 111319 metres to the degree, 1e-8 degrees is
// roughly 1.1 millimetres on the equator. The first applies to metres and the second to degrees.
constexpr double Millimetre = 1e-3;
constexpr double DegreeTolerance = 1e-8;

// Formats a coordinate for the input of the external tools. Twelve decimals of a degree are about
// a tenth of a micrometre on the ground, so the rounding of the text does not disturb a millimetre
// comparison.
std::string Num(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.12f", v);
    return b;
}
} // namespace

TEST(KVGIS_CoordinateSystem, ValueSharesItsBodyAndComparesOptions) {
    KVGIS_CoordinateSystem a = KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84);
    KVGIS_CoordinateSystem copy = a;
    // Compares the body pointers: a copy refers to the same body instead of holding a duplicate.
    EXPECT_EQ(copy.GetReference(), a.GetReference());
    EXPECT_TRUE(a == copy && a.TransformationallyEqual(copy));
    copy = copy; // self-assignment keeps the body alive
    EXPECT_EQ(copy.GetName(), "Longitude/Latitude");

    KVGIS_CoordinateSystemOptions_LongLat dms(KVGIS_CoordinateSystemOptions_LongLat::DegreesMinutesSeconds);
    KVGIS_CoordinateSystem b = KVGIS_CreateCoordinateSystem_LongLat(dms, OnDatum(1));
    // The two systems differ in presentation alone. Ordinary equality sees that difference, while
    // transformational equality ignores it because coordinates mean the same in both.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.TransformationallyEqual(b));
    KVGIS_Point p(-117.5, 35.25);
    KVGIS_Point q = KVGIS_Transform(p, a, b);
    // Exact comparison is intended, since between transformationally equal systems the point must
    // come through with no arithmetic that could round it.
    EXPECT_EQ(q.x, p.x);
    EXPECT_EQ(q.y, p.y);

    // Two calls must give the same body, so the accessor hands out one shared system.
    EXPECT_EQ(KVGIS_GetWGS84LongLatCoordinateSystem().GetReference(),
              KVGIS_GetWGS84LongLatCoordinateSystem().GetReference());
    EXPECT_EQ(KVGIS_GetWGS84LongLatCoordinateSystem(), a);
    EXPECT_NE(a, KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_StandardType(81)));
}

TEST(KVGIS_CoordinateSystem, DefaultDatumEqualsTheDatumItStandsFor) {
    // Changes a setting shared by the whole program. A system created without a datum must now
    // equal one that names datum 110 explicitly.
    KVGIS_Datum::SetDefaultDatum(KVGIS_Datum(KVGIS_Datum_StandardType(110)));
    KVGIS_CoordinateSystem onDefault = KVGIS_CreateCoordinateSystem_LongLat();
    EXPECT_EQ(onDefault, KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_StandardType(110)));
    // Equal values must hash equally. The hash therefore has to follow the datum that the default
    // stands for, and not record that the default was used; both the streaming hasher and the 32
    // bit hash are held to this.
    KV_Hasher h1, h2;
    h1 << onDefault;
    h2 << KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_StandardType(110));
    EXPECT_EQ(h1.GetHash(), h2.GetHash());
    EXPECT_EQ(KV_Quick32BitHash(onDefault),
              KV_Quick32BitHash(KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_StandardType(110))));
    // Later tests would otherwise create their default systems on datum 110.
    KVGIS_Datum::SetDefaultDatum(KVGIS_Datum(KVGIS_Datum_WGS84));
}

TEST(KVGIS_CoordinateSystem, DescriptionsAndUnits) {
    KVGIS_CoordinateSystem ll = KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_StandardType(2));
    EXPECT_EQ(ll.GetDescription(),
              "Longitude and Latitude\n    Express as: Decimal Degrees\n    Display Order: "
              "Long-Lat\n    Datum: Adindan - Ethiopia, Sudan");
    // The degree sign is the single byte B0 and not a UTF-8 sequence, so code that shows or stores
    // this text has to treat it as a one-byte encoding.
    EXPECT_EQ(ll.GetUnitsName(), "\xB0");
    EXPECT_FALSE(ll.IsCartesian());
    KVGIS_CoordinateSystem utm = Utm(31, false);
    EXPECT_EQ(utm.GetUnitsName(), utm.GetCartesianUnits().GetName());
    EXPECT_EQ(KVGIS_CoordinateSystem::GetFeetUnits().GetName(), "ft");
    // C1 is the factor to metres, and a nautical mile is 1852 metres.
    EXPECT_EQ(KVGIS_CoordinateSystem::GetNauticalMileUnits().GetC1(), 1852);
}

TEST(KVGIS_LongLat, FormatsInEachPresentation) {
    using O = KVGIS_CoordinateSystemOptions_LongLat;
    const KVGIS_CoordinateSystem &wgs = KVGIS_GetWGS84LongLatCoordinateSystem();
    // The sign of a coordinate turns into a hemisphere letter and the number is printed without
    // it: -117.5 gives 117 degrees 30 minutes W. Zero counts as W for longitude and N for
    // latitude. Order 1 puts the latitude first without changing how either value is written.
    struct Case {
        O::DegreesPresentationType presentation;
        int32_t order;
        double lon, lat;
        const char *text;
    } cases[] = {
        {O::DecimalDegrees, 0, -117.5, 35.25, "long: 117.500000\xB0 W    lat: 35.250000\xB0 N"},
        {O::DegreesMinutesSeconds, 0, -117.5, 35.25,
         "long: 117\xB0 30' 0.00\" W    lat: 35\xB0 15' 0.00\" N"},
        {O::DegreesMinutesSeconds, 1, -117.5, 35.25,
         "lat: 35\xB0 15' 0.00\" N    long: 117\xB0 30' 0.00\" W"},
        {O::DegreesDecimalMinutes, 0, 10, 35.25, "long: 10\xB0 0.0000' E    lat: 35\xB0 15.0000' N"},
        {O::DecimalDegrees, 0, 0, 0, "long: 0.000000\xB0 W    lat: 0.000000\xB0 N"},
        {O::DecimalDegrees, 0, -0.5, -0.5, "long: 0.500000\xB0 W    lat: 0.500000\xB0 S"},
    };
    for (const Case &c : cases) {
        O o(c.presentation);
        o.Order = c.order;
        KVGIS_CoordinateSystem cs = KVGIS_CreateCoordinateSystem_LongLat(o, OnDatum(1));
        // The point is given in plain WGS 84 long-lat and the formatting system is on the same
        // datum, so the text depends on presentation and order alone.
        EXPECT_EQ(cs.Format(KVGIS_Point(c.lon, c.lat), wgs), c.text);
    }
}

TEST(KVGIS_LongLat, RegistryForm) {
    KV_RegistryFolder folder;
    KVGIS_CoordinateSystemOptions_LongLat fallback(
        KVGIS_CoordinateSystemOptions_LongLat::DegreesDecimalMinutes);
    // Nothing is stored under this name yet, so the fallback comes back whole.
    EXPECT_EQ(KVGIS_GetCoordinateSystemOptions_LongLat(&folder, "LL", fallback), fallback);
    KVGIS_CoordinateSystemOptions_LongLat o(KVGIS_CoordinateSystemOptions_LongLat::DegreesMinutesSeconds);
    o.Order = 1;
    KVGIS_SetCoordinateSystemOptions_LongLat(&folder, "LL", o);
    // The fallback has a different presentation from the stored options, so equality shows that
    // the folder was read.
    EXPECT_EQ(KVGIS_GetCoordinateSystemOptions_LongLat(&folder, "LL", fallback), o);
    KVGIS_CoordinateSystemOptions_Global g = OnDatum(95);
    KVGIS_SetCoordinateSystemOptions_Global(&folder, "G", g);
    // The fallback is on datum 1 and the stored options on datum 95, so a read that missed the
    // folder would fail here.
    EXPECT_EQ(KVGIS_GetCoordinateSystemOptions_Global(&folder, "G", OnDatum(1)), g);
}

TEST(KVGIS_Transformation, ChainsHaveTheExpectedLength) {
    KVGIS_CoordinateSystem a = KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_StandardType(81));
    KVGIS_CoordinateSystem b = KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_StandardType(95));
    KVGIS_CoordinateSystem w = KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84);
    // The pointer argument is null and is used for its type alone: decltype turns it into the
    // target of the dynamic_cast. This lets the lambda take a class to test for without an
    // explicit template argument.
    auto isA = [](const KVGIS_CoordinateSystemTransformation &t, auto *type) {
        return dynamic_cast<decltype(type)>(t.GetReference()) != nullptr;
    };
    // Between two datums the path goes through the base datum, which takes two steps: from the
    // first datum to the base, then from the base to the second.
    EXPECT_TRUE(
        isA(KVGIS_GetTransformation(a, b), (const KVGIS_2ChainCoordinateSystemTransformationReference *)0));
    // WGS 84 is one end of this path, so a single shift is enough and no chain is built.
    EXPECT_FALSE(
        isA(KVGIS_GetTransformation(a, w), (const KVGIS_2ChainCoordinateSystemTransformationReference *)0));
    // Four steps: UTM to long-lat, first datum to base, base to second datum, and long-lat to UTM
    // in the other zone.
    EXPECT_TRUE(isA(KVGIS_GetTransformation(Utm(31, false, 81), Utm(30, false, 95)),
                    (const KVGIS_4ChainCoordinateSystemTransformationReference *)0));
    // Both sides are on WGS 84, so the datum steps drop out and the inverse projection stands
    // alone.
    EXPECT_TRUE(isA(KVGIS_GetTransformation(Utm(31, false), w),
                    (const KVGIS_UTMToLongLatCoordinateSystemTransformationReference *)0));
    EXPECT_TRUE(
        isA(KVGIS_GetTransformation(w, w), (const KVGIS_IdentityCoordinateSystemTransformationReference *)0));

    // Across datums the chain equals the datum shifts applied by hand.
    KVGIS_Point p(2.35, 48.85);
    KVGIS_Point viaChain = KVGIS_Transform(p, a, b);
    KVGIS_Datum ed50(KVGIS_Datum_StandardType(81)), osgb(KVGIS_Datum_StandardType(95));
    // The inner call runs first and takes the point to the base datum; the outer one goes on to
    // the second datum. The chain performs the same operations in the same order, which is why the
    // results are compared exactly and not within a tolerance.
    KVGIS_Point byHand =
        osgb.GetFromBaseDatumTransformation().Transform(ed50.GetToBaseDatumTransformation().Transform(p));
    EXPECT_EQ(viaChain.x, byHand.x);
    EXPECT_EQ(viaChain.y, byHand.y);
}

TEST(KVGIS_Transformation, LinesAndPolygonsKeepTheirShape) {
    KVGIS_CoordinateSystem w = KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84);
    KVGIS_CoordinateSystem utm = Utm(31, false);
    // Only the address of this object matters. It is attached to the points as their info, and the
    // output has to carry the same pointer.
    static const int tag = 0;
    KVCG_Line line;
    // Gives the line room for info before the points arrive, as each of them is added together
    // with an info pointer.
    line.AddUninitializedInfo();
    line.BeginSegment();
    line.AddPoint(KVCG_Point(2, 48), &tag);
    line.AddPoint(KVCG_Point(3, 49), &tag);
    line.EndSegment();
    line.BeginSegment();
    line.AddPoint(KVCG_Point(1, 47), &tag);
    line.AddPoint(KVCG_Point(1.5, 47.5), &tag);
    line.AddPoint(KVCG_Point(2, 47.5), &tag);
    line.EndSegment();
    KVCG_Line out = KVGIS_Transform(line, w, utm);
    EXPECT_EQ(out.GetSize(), line.GetSize());
    EXPECT_TRUE(out.HasInfo());
    // Two iterators walk the output and the input in step, so that each output point is compared
    // with its own source point.
    KVCG_LineIterator it(out), in(line);
    while (it.IsAnotherSegment() && in.IsAnotherSegment()) {
        EXPECT_EQ(it.GetNumPointsInCurrentSegment(), in.GetNumPointsInCurrentSegment());
        // The loop ends when the output segment has no more points. The input iterator is not
        // tested, so the equal point counts checked just before are what keep it within its
        // segment.
        for (; it.IsAnotherPoint(); it.NextPoint(), in.NextPoint()) {
            KVGIS_Point e = KVGIS_Transform(in.GetPoint(), w, utm);
            EXPECT_EQ(it.GetPoint().x, e.x);
            EXPECT_EQ(it.GetInfo(), &tag);
        }
        it.NextSegment();
        in.NextSegment();
    }

    KVCG_Polygon ring;
    ring.BeginSegment();
    // The first point is repeated at the end, which closes the ring. Both copies must transform to
    // identical coordinates, or the output segment would no longer count as closed.
    for (KVCG_Point p : {KVCG_Point(2, 48), KVCG_Point(3, 48), KVCG_Point(3, 49), KVCG_Point(2, 48)})
        ring.AddPoint(p);
    ring.EndSegment();
    // The flag says which side of the ring is inside. It is not part of the points, so the
    // transformation has to carry it over separately.
    ring.SetInteriorReversed(true);
    KVCG_Polygon pout = KVGIS_Transform(ring, w, utm);
    EXPECT_EQ(pout.GetSize(), ring.GetSize());
    EXPECT_TRUE(pout.GetInteriorReversed());
    KVCG_LineIterator pit(pout);
    ASSERT_TRUE(pit.IsAnotherSegment());
    EXPECT_TRUE(pit.IsCurrentSegmentClosed());
}

TEST(KVGIS_Transformation, BoundingBoxProbeFindsTheBulge) {
    KVGIS_CoordinateSystem w = KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84);
    KVGIS_CoordinateSystem utm = Utm(31, false);
    // Identity keeps the box.
    KVGIS_BBox box(1, 2, 3, 4);
    // The box is given as x, y, width and height, so the values to expect back are x 1 and height
    // 4.
    KVGIS_BBox same = KVGIS_TransformBoundingBox(box, w, w);
    EXPECT_EQ(same.x, 1);
    EXPECT_EQ(same.height, 4);
    // A box spanning the equator in UTM: the northing of the corners at the central meridian is
    // not an extreme of the image; the result must hold every point of the box's image.
    KVGIS_BBox ll(-1, 40, 8, 20);
    // The box covers longitudes -1 to 7, four degrees to each side of zone 31's meridian, and
    // latitudes 40 to 60. A parallel curves towards the pole away from that meridian: at 30 north
    // the northing is 3318785 on the meridian and 3322576 three degrees off it. The lowest
    // northing of the southern edge is therefore at its middle, and transforming the four corners
    // alone would miss it.
    KVGIS_BBox out = KVGIS_TransformBoundingBox(ll, w, utm);
    // Steps of 0.25 are exact in binary, so the loops reach 7 and 60 precisely and the edges of
    // the box are part of the grid. One metre of slack is allowed on each side.
    for (double lon = -1; lon <= 7; lon += 0.25)
        for (double lat = 40; lat <= 60; lat += 0.25) {
            KVGIS_Point p = KVGIS_Transform(KVGIS_Point(lon, lat), w, utm);
            EXPECT_GE(p.x, out.x - 1);
            EXPECT_LE(p.x, out.x + out.width + 1);
            EXPECT_GE(p.y, out.y - 1);
            EXPECT_LE(p.y, out.y + out.height + 1);
        }
    // The lowest easting lies on the northern edge, away from the corners at 40 N.
    KVGIS_Point nw = KVGIS_Transform(KVGIS_Point(-1, 60), w, utm);
    EXPECT_LE(out.x, nw.x);
}

TEST(KVGIS_UTM, ZonesFromLongitudes) {
    // A zone includes its western limit: -174 belongs to zone 2, and a millionth of a degree less
    // to zone 1. Longitude 180 stays in zone 60 instead of starting a new one, while 186 wraps
    // round to -174 and so gives zone 2. Longitude 0 gives (0 + 180) / 6 + 1 = 31.
    struct Case {
        double lon;
        int32_t zone;
    } cases[] = {{-180, 1}, {-174, 2}, {-174.000001, 1}, {0, 31}, {180, 60}, {186, 2}, {-3, 30}, {179.9, 60}};
    for (const Case &c : cases)
        EXPECT_EQ(KVGIS_LongitudeToUTMZone(c.lon), c.zone) << c.lon;
    // The central meridian is 6 * zone - 183, three degrees east of the zone's western limit.
    EXPECT_EQ(KVGIS_UTMZoneToCentralLongitude(1), -177);
    EXPECT_EQ(KVGIS_UTMZoneToCentralLongitude(31), 3);
    EXPECT_EQ(KVGIS_UTMZoneToCentralLongitude(60), 177);
}

TEST(KVGIS_UTM, ForwardAndInverseMatchStoredReference) {
    const KVGIS_CoordinateSystem &w = KVGIS_GetWGS84LongLatCoordinateSystem();
    for (const UtmCase &c : UtmCases) {
        SCOPED_TRACE(c.zone);
        KVGIS_CoordinateSystem utm = Utm(c.zone, c.south);
        KVGIS_Point xy = KVGIS_Transform(KVGIS_Point(c.lon, c.lat), w, utm);
        EXPECT_NEAR(xy.x, c.x, Millimetre);
        EXPECT_NEAR(xy.y, c.y, Millimetre);
        // The inverse starts from the stored easting and northing and not from the forward result,
        // so errors in the two directions cannot cancel out.
        KVGIS_Point ll = KVGIS_Transform(KVGIS_Point(c.x, c.y), utm, w);
        EXPECT_NEAR(ll.x, c.lon, DegreeTolerance);
        EXPECT_NEAR(ll.y, c.lat, DegreeTolerance);
    }
}

// Points across the whole width of three zones, north and south, as PROJ 9.1 projects them with its
// exact transverse Mercator (printed by tests/data/generate_utm_reference.py): zone, southern
// hemisphere, longitude, latitude, easting, northing.
const UtmCase UtmZoneReference[] = {
    {1, false, -180, 0, 166021.443081, 0.000000},
    {1, false, -178.5, 0, 333068.357011, 0.000000},
    {1, false, -177, 0, 500000.000000, 0.000000},
    {1, false, -174.75, 0, 750433.475713, 0.000000},
    {1, false, -174, 0, 833978.556919, 0.000000},
    {1, false, -180, 30, 210590.346764, 3322575.904385},
    {1, false, -178.5, 30, 355320.146009, 3319732.416685},
    {1, false, -177, 30, 500000.000000, 3318785.352581},
    {1, false, -174.75, 30, 717035.389844, 3320916.784651},
    {1, false, -174, 30, 789409.653236, 3322575.904385},
    {1, false, -180, 55, 308124.367862, 6098907.825129},
    {1, false, -178.5, 55, 404050.944492, 6095820.349291},
    {1, false, -177, 55, 500000.000000, 6094791.420999},
    {1, false, -174.75, 55, 643916.562320, 6097106.671639},
    {1, false, -174, 55, 691875.632138, 6098907.825129},
    {1, false, -180, 80, 441867.784867, 8883084.955948},
    {1, false, -178.5, 80, 470924.529101, 8881960.653589},
    {1, false, -177, 80, 500000.000000, 8881585.815988},
    {1, false, -174.75, 80, 543607.354109, 8882429.151270},
    {1, false, -174, 80, 558132.215133, 8883084.955948},
    {1, true, -180, -0, 166021.443081, 10000000.000000},
    {1, true, -178.5, -0, 333068.357011, 10000000.000000},
    {1, true, -177, -0, 500000.000000, 10000000.000000},
    {1, true, -174.75, -0, 750433.475713, 10000000.000000},
    {1, true, -174, -0, 833978.556919, 10000000.000000},
    {1, true, -180, -30, 210590.346764, 6677424.095615},
    {1, true, -178.5, -30, 355320.146009, 6680267.583315},
    {1, true, -177, -30, 500000.000000, 6681214.647419},
    {1, true, -174.75, -30, 717035.389844, 6679083.215349},
    {1, true, -174, -30, 789409.653236, 6677424.095615},
    {1, true, -180, -55, 308124.367862, 3901092.174871},
    {1, true, -178.5, -55, 404050.944492, 3904179.650709},
    {1, true, -177, -55, 500000.000000, 3905208.579001},
    {1, true, -174.75, -55, 643916.562320, 3902893.328361},
    {1, true, -174, -55, 691875.632138, 3901092.174871},
    {1, true, -180, -80, 441867.784867, 1116915.044052},
    {1, true, -178.5, -80, 470924.529101, 1118039.346411},
    {1, true, -177, -80, 500000.000000, 1118414.184012},
    {1, true, -174.75, -80, 543607.354109, 1117570.848730},
    {1, true, -174, -80, 558132.215133, 1116915.044052},
    {31, false, 0, 0, 166021.443081, 0.000000},
    {31, false, 1.5, 0, 333068.357011, 0.000000},
    {31, false, 3, 0, 500000.000000, 0.000000},
    {31, false, 5.25, 0, 750433.475713, 0.000000},
    {31, false, 6, 0, 833978.556919, 0.000000},
    {31, false, 0, 30, 210590.346764, 3322575.904385},
    {31, false, 1.5, 30, 355320.146009, 3319732.416685},
    {31, false, 3, 30, 500000.000000, 3318785.352581},
    {31, false, 5.25, 30, 717035.389844, 3320916.784651},
    {31, false, 6, 30, 789409.653236, 3322575.904385},
    {31, false, 0, 55, 308124.367862, 6098907.825129},
    {31, false, 1.5, 55, 404050.944492, 6095820.349291},
    {31, false, 3, 55, 500000.000000, 6094791.420999},
    {31, false, 5.25, 55, 643916.562320, 6097106.671639},
    {31, false, 6, 55, 691875.632138, 6098907.825129},
    {31, false, 0, 80, 441867.784867, 8883084.955948},
    {31, false, 1.5, 80, 470924.529101, 8881960.653589},
    {31, false, 3, 80, 500000.000000, 8881585.815988},
    {31, false, 5.25, 80, 543607.354109, 8882429.151270},
    {31, false, 6, 80, 558132.215133, 8883084.955948},
    {31, true, 0, -0, 166021.443081, 10000000.000000},
    {31, true, 1.5, -0, 333068.357011, 10000000.000000},
    {31, true, 3, -0, 500000.000000, 10000000.000000},
    {31, true, 5.25, -0, 750433.475713, 10000000.000000},
    {31, true, 6, -0, 833978.556919, 10000000.000000},
    {31, true, 0, -30, 210590.346764, 6677424.095615},
    {31, true, 1.5, -30, 355320.146009, 6680267.583315},
    {31, true, 3, -30, 500000.000000, 6681214.647419},
    {31, true, 5.25, -30, 717035.389844, 6679083.215349},
    {31, true, 6, -30, 789409.653236, 6677424.095615},
    {31, true, 0, -55, 308124.367862, 3901092.174871},
    {31, true, 1.5, -55, 404050.944492, 3904179.650709},
    {31, true, 3, -55, 500000.000000, 3905208.579001},
    {31, true, 5.25, -55, 643916.562320, 3902893.328361},
    {31, true, 6, -55, 691875.632138, 3901092.174871},
    {31, true, 0, -80, 441867.784867, 1116915.044052},
    {31, true, 1.5, -80, 470924.529101, 1118039.346411},
    {31, true, 3, -80, 500000.000000, 1118414.184012},
    {31, true, 5.25, -80, 543607.354109, 1117570.848730},
    {31, true, 6, -80, 558132.215133, 1116915.044052},
    {60, false, 174, 0, 166021.443081, 0.000000},
    {60, false, 175.5, 0, 333068.357011, 0.000000},
    {60, false, 177, 0, 500000.000000, 0.000000},
    {60, false, 179.25, 0, 750433.475713, 0.000000},
    {60, false, 180, 0, 833978.556919, 0.000000},
    {60, false, 174, 30, 210590.346764, 3322575.904385},
    {60, false, 175.5, 30, 355320.146009, 3319732.416685},
    {60, false, 177, 30, 500000.000000, 3318785.352581},
    {60, false, 179.25, 30, 717035.389844, 3320916.784651},
    {60, false, 180, 30, 789409.653236, 3322575.904385},
    {60, false, 174, 55, 308124.367862, 6098907.825129},
    {60, false, 175.5, 55, 404050.944492, 6095820.349291},
    {60, false, 177, 55, 500000.000000, 6094791.420999},
    {60, false, 179.25, 55, 643916.562320, 6097106.671639},
    {60, false, 180, 55, 691875.632138, 6098907.825129},
    {60, false, 174, 80, 441867.784867, 8883084.955948},
    {60, false, 175.5, 80, 470924.529101, 8881960.653589},
    {60, false, 177, 80, 500000.000000, 8881585.815988},
    {60, false, 179.25, 80, 543607.354109, 8882429.151270},
    {60, false, 180, 80, 558132.215133, 8883084.955948},
    {60, true, 174, -0, 166021.443081, 10000000.000000},
    {60, true, 175.5, -0, 333068.357011, 10000000.000000},
    {60, true, 177, -0, 500000.000000, 10000000.000000},
    {60, true, 179.25, -0, 750433.475713, 10000000.000000},
    {60, true, 180, -0, 833978.556919, 10000000.000000},
    {60, true, 174, -30, 210590.346764, 6677424.095615},
    {60, true, 175.5, -30, 355320.146009, 6680267.583315},
    {60, true, 177, -30, 500000.000000, 6681214.647419},
    {60, true, 179.25, -30, 717035.389844, 6679083.215349},
    {60, true, 180, -30, 789409.653236, 6677424.095615},
    {60, true, 174, -55, 308124.367862, 3901092.174871},
    {60, true, 175.5, -55, 404050.944492, 3904179.650709},
    {60, true, 177, -55, 500000.000000, 3905208.579001},
    {60, true, 179.25, -55, 643916.562320, 3902893.328361},
    {60, true, 180, -55, 691875.632138, 3901092.174871},
    {60, true, 174, -80, 441867.784867, 1116915.044052},
    {60, true, 175.5, -80, 470924.529101, 1118039.346411},
    {60, true, 177, -80, 500000.000000, 1118414.184012},
    {60, true, 179.25, -80, 543607.354109, 1117570.848730},
    {60, true, 180, -80, 558132.215133, 1116915.044052},
};

// The distance in metres between two long-lat points in degrees, on the scale of the Earth (-180 and
// +180 are the same meridian).
double GroundDistance(KVGIS_Point a, KVGIS_Point b) {
    // Metres per degree along a great circle: the radius times Pi / 180, about 111319.49.
    const double r = 6378137 * 0.017453292519943295;
    // The longitude difference is wrapped first, so that 180 and -180 give 0 and not 360 degrees.
    // It is then shortened by the cosine of the latitude, since meridians draw together towards
    // the poles.
    return std::hypot(KVGIS_CoordinateSystemUtils::adjust_lon_deg(a.x - b.x) * r *
                          std::cos(a.y * 0.017453292519943295),
                      (a.y - b.y) * r);
}

TEST(KVGIS_UTM, InverseAgreesWithTheExactProjectionAcrossTheZone) {
    const KVGIS_CoordinateSystem &w = KVGIS_GetWGS84LongLatCoordinateSystem();
    // Keeps the largest error because the final check puts a floor under it as well as the limit
    // per point. A more accurate inverse would fail that floor, and both it and its explanation
    // would then need changing.
    double worst = 0;
    for (const UtmCase &c : UtmZoneReference) {
        const KVGIS_Point ll = KVGIS_Transform(KVGIS_Point(c.x, c.y), Utm(c.zone, c.south), w);
        const double d = GroundDistance(ll, KVGIS_Point(c.lon, c.lat));
        EXPECT_LT(d, Millimetre) << c.zone << " " << c.lon << " " << c.lat;
        worst = std::fmax(worst, d);
    }
    // The series are at their weakest on the zone's edges near the equator, not far below the limit.
    EXPECT_GT(worst, 0.1 * Millimetre);
}

TEST(KVGIS_UTM, InverseFootpointUndoesTheMeridianArc) {
    // On the central meridian the inverse is the footpoint latitude alone, and it inverts the
    // forward's meridian arc to the rounding of doubles (a micrometre is 1e-11 degrees).
    KVGIS_LongLatToUTMCoordinateSystemTransformationReference fwd(31, 500000, 0,
                                                                  KVGIS_Ellipsoid(KVGIS_Ellipsoid_WGS84));
    // Zone, false easting, false northing and ellipsoid must be the same in both directions; a
    // difference in one of them would appear as an offset in the points that come back.
    KVGIS_UTMToLongLatCoordinateSystemTransformationReference inv(31, 500000, 0,
                                                                  KVGIS_Ellipsoid(KVGIS_Ellipsoid_WGS84));
    // The range stops half a degree short of the poles, where the longitude checked below would
    // lose its meaning.
    for (double lat = -89.5; lat <= 89.5; lat += 0.25) {
        // Longitude 3 is the central meridian of zone 31, so the terms that depend on the distance
        // from it vanish.
        const KVGIS_Point xy = fwd.Transform(KVGIS_Point(3, lat));
        const KVGIS_Point back = inv.Transform(xy);
        EXPECT_NEAR(back.y, lat, 1e-11) << lat;
        EXPECT_NEAR(back.x, 3, 1e-12) << lat;
    }
}

TEST(KVGIS_UTM, RoundTripsReturnTheInput) {
    const KVGIS_CoordinateSystem &w = KVGIS_GetWGS84LongLatCoordinateSystem();
    // Runs 200 points: five zones, two hemispheres, four offsets from the meridian and five
    // latitudes. Zones 1 and 60 are included for the 180 degree meridian; zone 1 with offset -3
    // starts exactly at -180.
    for (int zone : {1, 17, 31, 44, 60})
        for (bool south : {false, true})
            for (double dlon : {-3.0, -1.2, 0.0, 2.5})
                for (double lat : {0.5, 15.0, 45.0, 70.0, 84.0}) {
                    KVGIS_CoordinateSystem utm = Utm(zone, south);
                    // The same latitudes serve both hemispheres, with the sign turned for the
                    // southern systems so that northings are measured on the side each system is
                    // meant for.
                    KVGIS_Point p(KVGIS_UTMZoneToCentralLongitude(zone) + dlon, south ? -lat : lat);
                    KVGIS_Point back = KVGIS_Transform(KVGIS_Transform(p, w, utm), utm, w);
                    // The series invert each other to a fraction of a millimetre; -180 may come
                    // back as +180.
                    EXPECT_NEAR(KVGIS_CoordinateSystemUtils::adjust_lon_deg(back.x - p.x), 0, DegreeTolerance)
                        << zone << " " << p.x << " " << p.y;
                    EXPECT_NEAR(back.y, p.y, DegreeTolerance) << zone << " " << p.x << " " << p.y;
                }
    // The origin of the zone is exact both ways.
    KVGIS_CoordinateSystem utm = Utm(31, true);
    KVGIS_Point o = KVGIS_Transform(KVGIS_Point(3, 0), w, utm);
    // On the central meridian and the equator the series contribute nothing, which leaves the
    // false easting and false northing unrounded.
    EXPECT_EQ(o.x, 500000);
    EXPECT_EQ(o.y, 10000000);
    KVGIS_Point back = KVGIS_Transform(o, utm, w);
    EXPECT_NEAR(back.x, 3, 1e-12);
    EXPECT_EQ(back.y, 0);
}

TEST(KVGIS_UTM, SphereUsesTheExactSphericalFormulas) {
    // On a sphere the forward and inverse formulas are closed forms and invert each other.
    KVGIS_Ellipsoid sphere(KVGIS_Ellipsoid_Sphere);
    KVGIS_LongLatToUTMCoordinateSystemTransformationReference fwd(31, 500000, 0, sphere);
    // Both classes are built directly because the ellipsoid can then be given without a datum that
    // uses it.
    KVGIS_UTMToLongLatCoordinateSystemTransformationReference inv(31, 500000, 0, sphere);
    // The points cover the origin, a point two degrees east of the meridian and one four degrees
    // west in the south. With a false northing of 0 the last has a negative northing, which the
    // inverse has to accept.
    for (KVGIS_Point p : {KVGIS_Point(3, 0), KVGIS_Point(5, 45), KVGIS_Point(-1, -60)}) {
        KVGIS_Point q = inv.Transform(fwd.Transform(p));
        EXPECT_NEAR(q.x, p.x, 1e-9);
        EXPECT_NEAR(q.y, p.y, 1e-9);
    }
    // Along the central meridian the northing is the arc length times the scale.
    EXPECT_NEAR(fwd.Transform(KVGIS_Point(3, 45)).y, 6370997 * 0.9996 * 0.7853981633974483, 1e-6);
}

TEST(KVGIS_UTM, ANorthingBeyondThePoleIsThePoleOnTheSphereAndTheEllipsoid) {
    // The sphere's closed form repeats every half turn of the meridian; a far northing names the
    // pole it lies beyond, as the ellipsoid's series does, not a place found by wrapping round.
    for (KVGIS_Ellipsoid_StandardType code : {KVGIS_Ellipsoid_Sphere, KVGIS_Ellipsoid_WGS84}) {
        // The same checks run on the sphere and on WGS 84, so the closed form and the series have
        // to agree on what lies past the pole.
        KVGIS_UTMToLongLatCoordinateSystemTransformationReference inv(31, 500000, 0, KVGIS_Ellipsoid(code));
        // The pole lies near 10 million metres, so 1.1e7 is just beyond it and 2e8 is several
        // times round the Earth. The negative values do the same for the south pole.
        for (double northing : {2e8, 1.1e7, -2e8, -1.1e7}) {
            const KVGIS_Point p = inv.Transform(KVGIS_Point(600000, northing));
            // The comparison is exact: the latitude is set to the pole and not approached by the
            // formulas.
            EXPECT_EQ(p.y, northing > 0 ? 90 : -90) << code << " " << northing;
            // The easting is 100000 metres off the meridian, yet the central longitude is
            // expected. All meridians meet at the pole, so the inverse settles on that of the
            // zone.
            EXPECT_NEAR(p.x, 3, 1e-12) << code << " " << northing;
        }
    }
}

TEST(KVGIS_UTM, InverseAtThePoleAndOnBadInput) {
    KVGIS_UTMToLongLatCoordinateSystemTransformationReference inv(31, 500000, 0,
                                                                  KVGIS_Ellipsoid(KVGIS_Ellipsoid_WGS84));
    // The quadrant of 10001965.7 metres times the scale 0.9996 is about 9997965, so this northing
    // lies some 4 kilometres past the pole and must be held at 90.
    KVGIS_Point pole = inv.Transform(KVGIS_Point(500000, 10002000));
    EXPECT_EQ(pole.y, 90);
    EXPECT_NEAR(pole.x, 3, 1e-12);
    KVGIS_Point south = inv.Transform(KVGIS_Point(500000, -10002000));
    EXPECT_EQ(south.y, -90);
    // A NaN northing has no footpoint: the point is none, which the reader of the file it came from
    // refuses, and no assertion ends the program on the way.
    ScopedAssertAction raise(KV_BadAssertAction_ThrowException);
    // One input is NaN in both coordinates and the other in the northing alone, so a finite
    // easting must not be enough to produce a finite point.
    for (const KVGIS_Point &bad : {KVGIS_Point(std::nan(""), std::nan("")), KVGIS_Point(0, std::nan(""))}) {
        KVGIS_Point none;
        // Assertions raise exceptions in this part of the test, so an assertion on the NaN path
        // would be caught here as a failure.
        EXPECT_NO_THROW(none = inv.Transform(bad));
        // One coordinate that is not finite is enough to mark the point as none; the test does not
        // ask for both.
        EXPECT_FALSE(std::isfinite(none.x) && std::isfinite(none.y)) << bad.y;
    }
}

TEST(KVGIS_UTM, NamesDescriptionsAndFormat) {
    // Options left at their defaults describe a system whose zone follows the point.
    KVGIS_CoordinateSystemOptions_UTM varying;
    KVGIS_CoordinateSystem v = KVGIS_CreateCoordinateSystem_UTM(varying, OnDatum(1));
    EXPECT_EQ(v.GetName(), "UTM");
    EXPECT_FALSE(v.CanRepresentCoordinateWithTwoNumbers());
    // The zone comes from the longitude: 2.35 lies in zone 31. The text has to name it because the
    // easting and northing alone would fit many places. The expected numbers are the stored
    // reference for this point, 452314.891 and 5410984.888, rounded to one decimal.
    EXPECT_EQ(v.Format(KVGIS_Point(2.35, 48.85), KVGIS_GetWGS84LongLatCoordinateSystem()),
              "UTM easting: 452,314.9 m    northing: 5,410,984.9 m    zone: 31");

    // This constructor takes the zone with explicit false easting and northing, and the resulting
    // system counts as having a fixed zone, as its name shows.
    KVGIS_CoordinateSystem u =
        KVGIS_CreateCoordinateSystem_UTM(KVGIS_CoordinateSystemOptions_UTM(17, 500000, 0), OnDatum(1));
    EXPECT_EQ(u.GetName(), "UTM (zone 17)");
    EXPECT_EQ(u.GetDescription(),
              "Universal Transverse Mercator (UTM)\n    Zone: 17\n    False Easting: 500,000 m\n"
              "    False Northing: 0 m\n    Datum: WGS 84");
    // Here the false northing comes from the hemisphere method. The text marks it as a default and
    // lists no false easting, unlike the system above with its explicit numbers.
    EXPECT_EQ(
        Utm(33, true).GetDescription(),
        "Universal Transverse Mercator (UTM)\n    Zone: 33\n    False Northing: 10,000,000 m    (default for "
        "southern hemisphere)\n    Datum: WGS 84");
}

TEST(KVGIS_UTM, RegistryReadsClassDefaultsForMissingItems) {
    KV_RegistryFolder folder;
    // The values 20, 1 and 2 are unlikely ones, so a result that matches them cannot be mistaken
    // for defaults.
    KVGIS_CoordinateSystemOptions_UTM fallback(20, 1, 2);
    EXPECT_EQ(KVGIS_GetCoordinateSystemOptions_UTM(&folder, "U", fallback), fallback);
    KVGIS_SetCoordinateSystemOptions_UTM(&folder, "U", fallback);
    EXPECT_EQ(KVGIS_GetCoordinateSystemOptions_UTM(&folder, "U", KVGIS_CoordinateSystemOptions_UTM()),
              fallback);
    // Removes one item while the folder stays. The read then gives zone 15, the class default, and
    // not the fallback's 20: the fallback stands in for a missing folder, not for a missing item.
    folder.GetFolder("U")->Delete("Zone");
    EXPECT_EQ(KVGIS_GetCoordinateSystemOptions_UTM(&folder, "U", fallback).GetZone(), 15);
}

TEST(KVGIS_UTM, PreconditionsAreReported) {
    // Makes a broken precondition throw, so that EXPECT_THROW can observe it.
    ScopedAssertAction raise(KV_BadAssertAction_ThrowException);
    KVGIS_CoordinateSystem varying =
        KVGIS_CreateCoordinateSystem_UTM(KVGIS_CoordinateSystemOptions_UTM(), OnDatum(1));
    // With a varying zone the central meridian depends on the point, so there is no single
    // transformation to hand out.
    EXPECT_THROW(varying.GetReference()->GetToLongLatTransformation(), KV_Exception);
    // Zones end at 60, so 61 is the first number past the upper limit.
    EXPECT_THROW(KVGIS_UTMZoneToCentralLongitude(61), KV_Exception);
    // The local options belong to one kind of system; asking a long-lat system for UTM options
    // must be reported and not answered with defaults.
    EXPECT_THROW(KVGIS_CoordinateSystem_GetLocalOptions_UTM(KVGIS_GetWGS84LongLatCoordinateSystem()),
                 KV_Exception);
    // Long-lat coordinates are angles and have no Cartesian units.
    EXPECT_THROW(KVGIS_GetWGS84LongLatCoordinateSystem().GetCartesianUnits(), KV_Exception);
}

TEST(KVGIS_UTM, AgreesWithProjAcrossZonesAndDatums) {
    if (!KVGIS_TestToolAvailable("cs2cs"))
        GTEST_SKIP() << "PROJ's cs2cs is not installed";
    const KVGIS_CoordinateSystem &w = KVGIS_GetWGS84LongLatCoordinateSystem();
    for (int zone : {2, 19, 31, 45, 59})
        for (bool south : {false, true}) {
            // The 25 points of one zone and hemisphere go to the tool in a single run. The input
            // lines and the vector are filled in the same order, and that order is the sole link
            // between an output line and its point.
            std::string input;
            std::vector<KVGIS_Point> points;
            for (double dlon : {-2.9, -0.7, 0.0, 1.3, 3.0})
                for (double lat : {1.0, 23.0, 51.5, 68.0, 80.0}) {
                    KVGIS_Point p(KVGIS_UTMZoneToCentralLongitude(zone) + dlon, south ? -lat : lat);
                    points.push_back(p);
                    input += Num(p.x) + " " + Num(p.y) + "\n";
                }
            // Coordinates are requested with six decimals, a micrometre, which is well below the
            // millimetre tolerance. The same datum is named on both sides, so the comparison
            // concerns the projection alone.
            std::vector<std::string> args = {"-f",
                                             "%.6f",
                                             "+proj=longlat",
                                             "+datum=WGS84",
                                             "+to",
                                             "+proj=utm",
                                             "+zone=" + std::to_string(zone),
                                             "+datum=WGS84"};
            // PROJ adds the false northing of 10000000 for this switch, which matches the southern
            // method used by the helper.
            if (south)
                args.push_back("+south");
            std::istringstream out(KVGIS_TestRunTool("cs2cs", args, input));
            KVGIS_CoordinateSystem utm = Utm(zone, south);
            for (const KVGIS_Point &p : points) {
                double x, y, z;
                // The third number is read to keep the stream aligned with the lines, and is not
                // compared. A failed read ends the test, because the values after it could no
                // longer be matched to points.
                ASSERT_TRUE(out >> x >> y >> z);
                KVGIS_Point q = KVGIS_Transform(p, w, utm);
                EXPECT_NEAR(q.x, x, Millimetre) << zone << " " << p.x << " " << p.y;
                EXPECT_NEAR(q.y, y, Millimetre) << zone << " " << p.x << " " << p.y;
            }
        }
}

TEST(KVGIS_WellKnownText, TextsOfLongLatAndUtm) {
    // The spheroid is given by its semimajor axis and inverse flattening, and the unit by the
    // radians in one degree.
    EXPECT_EQ(KVGIS_GetWGS84LongLatCoordinateSystem().GetWellKnownTextRepresentation(),
              "GEOGCS[\"GCS WGS 84\",DATUM[\"WGS 84\",SPHEROID[\"WGS 84\",6378137.0,298.25722356]],PRIMEM["
              "\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]");
    // Zone 11 is written out as its parameters: 11 * 6 - 183 gives the meridian -117. The
    // geographic part inside a projected system is named after the datum alone, without the GCS
    // prefix that the stand-alone text carries.
    EXPECT_EQ(
        Utm(11, false).GetWellKnownTextRepresentation(),
        "PROJCS[\"UTM zone 11\",GEOGCS[\"WGS 84\",DATUM[\"WGS 84\",SPHEROID[\"WGS "
        "84\",6378137.0,298.25722356]],"
        "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]],PROJECTION[\"Transverse Mercator\"],"
        "PARAMETER[\"central_meridian\",-117.0000000000],PARAMETER[\"latitude_of_origin\",0.0000000000],"
        "PARAMETER[\"false_easting\",500000.0000000000],PARAMETER[\"false_northing\",0.0000000000],"
        "PARAMETER[\"scale_factor\",0.9996],UNIT[\"m\",1.0]]");
    // Punctuation is dropped from names; blanks, hyphens and underscores stay.
    std::string text = KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_StandardType(101))
                           .GetWellKnownTextRepresentation()
                           .GetCharPtr();
    EXPECT_NE(text.find("DATUM[\"S-42 Pulkovo 1942\""), std::string::npos) << text;
}

TEST(KVGIS_WellKnownText, GdalReadsTheSameSystem) {
    if (!KVGIS_TestToolAvailable("gdalsrsinfo"))
        GTEST_SKIP() << "GDAL's gdalsrsinfo is not installed";
    // The cases cover a geographic system, a northern zone and a southern zone on another datum.
    // In the last one the ellipsoid reaches GDAL as a semimajor axis and inverse flattening and
    // not as a name.
    struct Case {
        KVGIS_CoordinateSystem cs;
        const char *expected; // fragments of GDAL's PROJ.4 form of the system
    } cases[] = {
        {KVGIS_GetWGS84LongLatCoordinateSystem(), "+proj=longlat +ellps=WGS84"},
        {Utm(11, false), "+proj=utm +zone=11 +ellps=WGS84 +units=m"},
        {Utm(33, true, 95), "+proj=utm +zone=33 +south +a=6377563.4 +rf=299.32497532 +units=m"},
    };
    for (const Case &c : cases) {
        std::string wkt = c.cs.GetWellKnownTextRepresentation().GetCharPtr();
        std::string out = KVGIS_TestGdalProj4(wkt);
        // Looks for a fragment and not the whole text, so further terms in GDAL's output do not
        // matter.
        EXPECT_NE(out.find(c.expected), std::string::npos) << wkt << "\n" << out;
    }
}

// Datum shifts to WGS 84 agree within a millimetre with PROJ's standard Molodensky transformation
// given the same ellipsoids and shifts (cct), on datums spread over the catalogue and points from
// the equator to high latitudes on both sides of the prime meridian.
TEST(KVGIS_Datum, ShiftsToWgs84AgreeWithProjsMolodensky) {
    if (!KVGIS_TestToolAvailable("cct"))
        GTEST_SKIP() << "PROJ's cct is not installed";
    const KVGIS_Ellipsoid wgs84 = KVGIS_Datum(KVGIS_Datum_WGS84).GetEllipsoid();
    const std::vector<KVGIS_Point> points = {{-100, 40},     {-75.5, 5.25}, {2.35, 48.85}, {30.1, -29.9},
                                             {151.2, -33.9}, {-150, 61.2},  {120.5, 23.7}, {0.5, 0.5}};
    // cct reads four columns per point, so height and time are added as zeros.
    std::string input;
    for (const KVGIS_Point &p : points)
        input += Num(p.x) + " " + Num(p.y) + " 0 0\n";
    // Takes every eleventh datum, starting with number 2: 2, 13, 24 and so on. This keeps the
    // number of tool runs small while still reaching across the catalogue.
    for (int index = 2; index < KVGIS_Datum_Num; index += 11) {
        const KVGIS_Datum datum(static_cast<KVGIS_Datum_StandardType>(index));
        const KVGIS_Ellipsoid e = datum.GetEllipsoid();
        int32_t dx = 0, dy = 0, dz = 0;
        datum.GetShifts(dx, dy, dz);
        char shift[512];
        // The differences da and df are target minus source, so they are WGS 84 minus the datum's
        // own ellipsoid; reversing them would shift points the wrong way. The ellipsoid itself is
        // passed with its inverse flattening.
        std::snprintf(
            shift, sizeof shift, "+proj=molodensky +a=%.4f +rf=%.12f +da=%.6f +df=%.17g +dx=%d +dy=%d +dz=%d",
            e.GetSemimajorAxis(), 1 / e.GetFlattening(), wgs84.GetSemimajorAxis() - e.GetSemimajorAxis(),
            wgs84.GetFlattening() - e.GetFlattening(), dx, dy, dz);
        // The Molodensky step works in radians, so the pipeline converts from degrees before it
        // and back to degrees after it. Ten decimals of a degree are printed, fine enough for the
        // millimetre check.
        std::vector<std::string> args = {
            "-d", "10", "+proj=pipeline", "+step", "+proj=unitconvert", "+xy_in=deg", "+xy_out=rad", "+step"};
        std::istringstream words(shift);
        // Splits the formatted text at blanks, because each parameter has to reach the tool as an
        // argument of its own.
        for (std::string word; words >> word;)
            args.push_back(word);
        for (const char *word : {"+step", "+proj=unitconvert", "+xy_in=rad", "+xy_out=deg"})
            args.push_back(word);
        std::istringstream out(KVGIS_TestRunTool("cct", args, input));
        const KVGIS_CoordinateSystem from =
            KVGIS_CreateCoordinateSystem_LongLat(static_cast<KVGIS_Datum_StandardType>(index));
        for (const KVGIS_Point &p : points) {
            double lon, lat, h, t;
            // Four numbers come back per point. Height and time are read to stay in step and are
            // not compared.
            ASSERT_TRUE(out >> lon >> lat >> h >> t) << datum.GetName().GetCharPtr();
            const KVGIS_Point q = KVGIS_Transform(p, from, KVGIS_GetWGS84LongLatCoordinateSystem());
            // Degrees to metres on the ellipsoid's scale, near enough for a millimetre check.
            const double metresPerDegree = 111319.49;
            EXPECT_NEAR(q.y, lat, Millimetre / metresPerDegree) << datum.GetName().GetCharPtr() << " " << p.x;
            // A degree of longitude shrinks with the cosine of the latitude, so the tolerance
            // grows to match: about 9e-9 degrees near the equator and about 1.9e-8 at latitude
            // 61.2.
            EXPECT_NEAR(q.x, lon, Millimetre / (metresPerDegree * std::cos(p.y * M_PI / 180)))
                << datum.GetName().GetCharPtr() << " " << p.y;
        }
    }
}

// Out to the zone's reach the series stays within a metre of PROJ's exact transverse Mercator at
// every latitude; the equator, where it degrades first, is among the latitudes.
TEST(KVGIS_UTM, StaysWithinAMetreOfProjOutToTheZonesReach) {
    if (!KVGIS_TestToolAvailable("cs2cs"))
        GTEST_SKIP() << "PROJ's cs2cs is not installed";
    const KVGIS_CoordinateSystem &w = KVGIS_GetWGS84LongLatCoordinateSystem();
    const int zone = 31;
    std::string input;
    std::vector<KVGIS_Point> points;
    // Each side of the meridian gets the same eight latitudes at the full reach of the zone, 16
    // points in all. The two southern ones are projected in the northern system and so have
    // negative northings, on PROJ's side as well as here.
    for (double side : {-1.0, 1.0})
        for (double lat : {0.0, 2.0, 15.0, 35.0, 55.0, 75.0, -10.0, -45.0}) {
            KVGIS_Point p(KVGIS_UTMZoneToCentralLongitude(zone) + side * KVGIS_UTMZoneReachDegrees, lat);
            points.push_back(p);
            input += Num(p.x) + " " + Num(p.y) + "\n";
        }
    // The zone is written out in the arguments as 31 and has to be kept equal to the constant
    // above, which places the points and builds the system under test.
    const std::string output = KVGIS_TestRunTool(
        "cs2cs",
        {"-f", "%.6f", "+proj=longlat", "+datum=WGS84", "+to", "+proj=utm", "+zone=31", "+datum=WGS84"},
        input);
    std::istringstream out(output);
    const KVGIS_CoordinateSystem utm = Utm(zone, false);
    for (const KVGIS_Point &p : points) {
        double x, y, z;
        ASSERT_TRUE(out >> x >> y >> z) << output;
        const KVGIS_Point q = KVGIS_Transform(p, w, utm);
        // The limit applies to the distance between the two positions, not to easting and northing
        // separately.
        EXPECT_LT(std::hypot(q.x - x, q.y - y), 1.0) << p.x << " " << p.y;
    }
}

TEST(KVGIS_UTM, DistancesFromACentralMeridianAndBetweenZonesGoTheShortWayRound) {
    // Zone 50 has its meridian at 117, so longitude 10 is 107 degrees away. Zone 1's meridian is
    // -177: longitude 179 differs by 356 degrees on paper, but by 4 across the 180 degree
    // meridian. Distances carry no sign.
    const struct {
        int Zone;
        double Longitude, Degrees;
    } meridians[] = {{32, 10, 1}, {50, 10, 107}, {31, 10, 7}, {1, 179, 4}, {60, -179, 4}, {1, -177, 0}};
    for (const auto &c : meridians)
        EXPECT_NEAR(KVGIS_LongitudeFromUTMCentralMeridian(c.Zone, c.Longitude), c.Degrees, 1e-9)
            << c.Zone << " " << c.Longitude;
    // The zones form a ring of 60, so 1 and 60 are neighbours, and 2 and 59 are 3 apart instead of
    // 57. Zones 1 and 31 lie opposite each other, which gives the greatest possible distance, 30.
    const struct {
        int A, B, Apart;
    } zones[] = {{32, 32, 0}, {32, 33, 1}, {32, 50, 18}, {1, 60, 1}, {2, 59, 3}, {1, 31, 30}};
    for (const auto &c : zones) {
        EXPECT_EQ(KVGIS_UTMZonesApart(c.A, c.B), c.Apart) << c.A << " " << c.B;
        // The order of the two zones must not matter, so each pair is also checked the other way
        // round.
        EXPECT_EQ(KVGIS_UTMZonesApart(c.B, c.A), c.Apart) << c.A << " " << c.B;
    }
}
