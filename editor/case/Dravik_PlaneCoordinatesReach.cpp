#include "Dravik_PlaneCoordinatesReach.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"

#include "KVGIS_GeodesicSupport.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// The step, in degrees, of the differences that measure the plane's local scale: about 1 m.
constexpr double Step = 1e-5;
// The directions along which the reach is sought, and how closely.
constexpr double HeadingStep = 10;
constexpr double ReachTolerance = 1000;
// Farther than a quarter of the way round the earth the plane holds nowhere.
constexpr double LongestReach = 10000e3;

// The largest deviation from 1 of the singular values of the local map from ground metres (east,
// north) to plane metres: the worst relative error of a short length at the location.
double ScaleError(const KVGIS_CoordinateSystemTransformation &toPlane, const KV_Point<double> &at) {
    const KV_Point<double> east(at.x + Step, at.y), north(at.x, at.y + Step);
    const double groundEast = KVGIS_ComputeDistanceInMeters(at, east);
    const double groundNorth = KVGIS_ComputeDistanceInMeters(at, north);
    const KV_Point<double> p = toPlane.Transform(at), pe = toPlane.Transform(east),
                           pn = toPlane.Transform(north);
    const double a = (pe.x - p.x) / groundEast, b = (pn.x - p.x) / groundNorth;
    const double c = (pe.y - p.y) / groundEast, d = (pn.y - p.y) / groundNorth;
    // The singular values of [a b; c d].
    const double s1 = std::hypot(a + d, c - b) / 2, s2 = std::hypot(a - d, c + b) / 2;
    return std::max(std::abs(s1 + s2 - 1), std::abs(std::abs(s1 - s2) - 1));
}

// The worst scale error at the distance from the reference point, over the headings.
double WorstScaleErrorAt(const KVGIS_CoordinateSystemTransformation &toPlane,
                         const KV_Point<double> &reference, double distance) {
    double worst = 0;
    for (double heading = 0; heading < 360; heading += HeadingStep)
        worst = std::max(worst,
                         ScaleError(toPlane, KVGIS_SolveDirectGeodesicProblem(reference, distance, heading)));
    return worst;
}

} // namespace

double Dravik_GetPlaneCoordinatesScaleError(Dravik_Case &aCase, const KV_Point<double> &location) {
    return ScaleError(Dravik_GetStoreageToPlaneTransformation(aCase), location);
}

double Dravik_GetPlaneCoordinatesReach(Dravik_Case &aCase) {
    const KV_Point<double> reference = Dravik_GetReferencePointLocation(aCase);
    // The plane is the one about the reference point, so the reach follows from that point alone;
    // a run checks the case and each scenario's copy of it, all about one point, and the search
    // takes thousands of geodesics.
    struct KnownReach {
        uint64_t X = 0, Y = 0;
        double Reach = -1;
    };
    thread_local KnownReach known;
    const uint64_t x = std::bit_cast<uint64_t>(reference.x), y = std::bit_cast<uint64_t>(reference.y);
    if (known.Reach >= 0 && known.X == x && known.Y == y)
        return known.Reach;
    const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(aCase);
    double inside = 0, outside = LongestReach;
    while (outside - inside > ReachTolerance) {
        const double middle = (inside + outside) / 2;
        if (WorstScaleErrorAt(toPlane, reference, middle) <= Dravik_PlaneCoordinatesMaximumScaleError)
            inside = middle;
        else
            outside = middle;
    }
    known = {x, y, inside};
    return inside;
}
