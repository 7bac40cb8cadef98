// The positions the input echo writes, in degrees: longitudes within -180 to 180 on either side of
// the antimeridian, from the case's reference point and from the LOCATION card's UTM zone alike.

#include <gtest/gtest.h>

#include "ModelCommon_Lengths.h"
#include "RIV_InputEcho.h"
#include "RouteTestSupport.h"

namespace rivvel {
namespace {

// A place 10,000 ft (3048 m) east or west of a reference point at 10 N is 0.0278 degrees of longitude
// from it: across the antimeridian from 179.99 E it is 179.9822 W, written -179.9822, not 180.0178.
TEST(InputEcho, LocalLongitudesLieWithinHalfATurn) {
    struct Case {
        double RefLon, X, Lon;
    } const cases[] = {{179.99, 10000, -179.9822},
                       {-179.99, -10000, 179.9822},
                       {10.0, 10000, 10.0278},
                       {179.9, 10000, 179.9278}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.RefLon);
        rivvel::Run run = test::MakeRun(10, 10, 1000);
        run.cv.refLon = c.RefLon;
        run.cv.refLat = 10.0;
        double lat = 0, lon = 0;
        LocalLatLon(run, c.X, 0, lat, lon);
        EXPECT_NEAR(lon, c.Lon, 1e-4);
        EXPECT_NEAR(lat, 10.0, 1e-4);
    }
}

// Zone 60 runs from 174 E to 180; a place beyond its eastern edge is at a west longitude (the echo's
// UTM longitudes count west as positive), never at 180 and more.
TEST(InputEcho, UtmLongitudesLieWithinHalfATurn) {
    rivvel::Run run = test::MakeRun(10, 10, 1000);
    run.loc.present = true;
    run.loc.utmZone = 60;
    run.loc.corner[0].lat = 10.0;
    // 500 km east of the central meridian (177 E) at 10 N is about 181.57 E.
    const double feetPerMetre = 1.0 / model::kMetresPerFootRivvelUtm;
    run.cv.leftX = (500000 + 500000) * feetPerMetre;
    run.cv.lowerY = 1106000 * feetPerMetre;
    double lat = 0, lonWest = 0;
    UtmLatLon(run, 0, 0, lat, lonWest);
    EXPECT_GT(lonWest, 178.0);
    EXPECT_LE(lonWest, 180.0);
    EXPECT_NEAR(lat, 10.0, 0.1);
    // Inside the zone the longitude is the east one, negated.
    run.cv.leftX = (500000 + 100000) * feetPerMetre;
    UtmLatLon(run, 0, 0, lat, lonWest);
    EXPECT_NEAR(lonWest, -177.91, 0.01);
}

} // namespace
} // namespace rivvel
