// How far the case's plane coordinates hold: the reach at several latitudes of the reference point,
// the scale error at the reach (the limit) and beyond it, and the runway, entered
// 6,000 km from the reference point, where the plane is no map of the ground.

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_PlaneCoordinatesReach.h"

#include "KVGIS_GeodesicSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Dravik_Case &CaseAt(Dravik_Case &aCase, double longitude, double latitude) {
    Dravik_GetSite(aCase)->SetReferencePointLocation(KV_Point<double>(longitude, latitude));
    return aCase;
}

TEST(PlaneCoordinatesReach, ShrinksTowardThePolesAndEndsWhereTheScaleErrorReachesTheLimit) {
    const struct {
        double Latitude, LeastKm, MostKm;
    } rows[] = {{0, 600, 680}, {40, 560, 640}, {-40, 560, 640}, {60, 340, 400}, {70, 200, 260}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Latitude);
        Dravik_Case aCase;
        CaseAt(aCase, 20, row.Latitude);
        const double reach = Dravik_GetPlaneCoordinatesReach(aCase);
        EXPECT_GT(reach, row.LeastKm * 1000);
        EXPECT_LT(reach, row.MostKm * 1000);
        // The worst direction at the reach is at the limit; 10 % farther out it is past it.
        const KV_Point<double> reference(20, row.Latitude);
        double atReach = 0, beyond = 0;
        for (double heading = 0; heading < 360; heading += 10) {
            atReach =
                std::max(atReach, Dravik_GetPlaneCoordinatesScaleError(
                                      aCase, KVGIS_SolveDirectGeodesicProblem(reference, reach, heading)));
            beyond = std::max(beyond,
                              Dravik_GetPlaneCoordinatesScaleError(
                                  aCase, KVGIS_SolveDirectGeodesicProblem(reference, reach * 1.1, heading)));
        }
        EXPECT_NEAR(atReach, Dravik_PlaneCoordinatesMaximumScaleError, 0.0002);
        EXPECT_GT(beyond, Dravik_PlaneCoordinatesMaximumScaleError);
    }
}

TEST(PlaneCoordinatesReach, TheScaleErrorIsNoneAtTheReferencePointAndHugeAtTheFarRunway) {
    Dravik_Case aCase;
    CaseAt(aCase, -90, 40);
    EXPECT_LT(Dravik_GetPlaneCoordinatesScaleError(aCase, KV_Point<double>(-90, 40)), 1e-6);
    EXPECT_LT(Dravik_GetPlaneCoordinatesScaleError(aCase, KV_Point<double>(-89.9, 40.1)), 1e-4);
    // The runway's ends, a 3.5 km runway drawn 4.4 km long and 33 degrees off.
    EXPECT_GT(Dravik_GetPlaneCoordinatesScaleError(aCase, KV_Point<double>(-6.65, 50.87)), 0.2);
}

} // namespace
