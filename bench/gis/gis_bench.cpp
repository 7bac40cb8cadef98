// Conversion speed of the UTM transformations beside PROJ's transverse Mercator (its exact
// algorithm, in-process through proj_trans_generic) on the same million points of one zone, one
// thread; prints both medians, their ratio and the largest difference between the two results.

#include "BenchPeerTiming.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"

#include <proj.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr int NumPoints = 1000000;
constexpr int Rounds = 7;
constexpr double DegToRad = 0.017453292519943295;

struct Points {
    std::vector<double> X, Y;
};

// Long-lat in degrees over zone 31 (0 to 6 degrees east), from the equator to 84 north.
Points LongLat() {
    Points p;
    for (int i = 0; i < NumPoints; ++i) {
        // 7919 and NumPoints share no factor, so the remainders take each value from 0 to
        // NumPoints - 1 once: the longitudes are evenly spread but out of order. For example i = 1
        // gives 0.047514 degrees, and i = 127 gives 1005713 % 1000000 = 5713, or 0.034278 degrees.
        // The LL keeps the product in 64 bits, as it grows to about 7.9e9.
        p.X.push_back(0.0 + 6.0 * ((i * 7919LL) % NumPoints) / NumPoints);
        p.Y.push_back(84.0 * i / NumPoints);
    }
    return p;
}

// The largest distance in metres between two sets of long-lat points in degrees.
double LargestDifference(const Points &a, const Points &b) {
    double worst = 0;
    for (size_t k = 0; k < a.X.size(); ++k) {
        // Angles become arc lengths on a sphere with the WGS84 equatorial radius, which is close
        // enough for tiny differences: 1e-9 degrees of latitude is about 0.00011 m. Longitude also
        // needs the cosine of the latitude, because meridians draw together towards the pole.
        const double dy = (a.Y[k] - b.Y[k]) * DegToRad * 6378137;
        const double dx = (a.X[k] - b.X[k]) * DegToRad * 6378137 * std::cos(a.Y[k] * DegToRad);
        worst = std::fmax(worst, std::hypot(dx, dy));
    }
    return worst;
}
} // namespace

int main() {
    PJ_CONTEXT *ctx = proj_context_create();
    PJ *utm = proj_create(ctx, "+proj=utm +zone=31 +ellps=WGS84");
    if (!utm) {
        std::printf("PROJ refused the projection\n");
        return 1;
    }
    const KVGIS_Ellipsoid wgs84(KVGIS_Ellipsoid_WGS84);
    // Zone and ellipsoid must stay the same as in PROJ's definition string, and the zone must
    // cover the longitudes LongLat makes; otherwise the printed differences would compare two
    // projections.
    const KVGIS_LongLatToUTMCoordinateSystemTransformationReference forward(31, 500000, 0, wgs84);
    const KVGIS_UTMToLongLatCoordinateSystemTransformationReference inverse(31, 500000, 0, wgs84);
    std::printf("medians of %d alternating rounds over %d points; ratio = project time / peer time\n", Rounds,
                NumPoints);

    const Points lonLat = LongLat();
    // Copying lonLat only gives the arrays their size, since the timed loops assign by index.
    Points projected(lonLat), theirs, ours(lonLat);
    const BenchPeerTiming fwd = BenchSideBySide(
        Rounds,
        [&] {
            for (size_t k = 0; k < lonLat.X.size(); ++k) {
                const KVGIS_Point q = forward.Transform(KVGIS_Point(lonLat.X[k], lonLat.Y[k]));
                ours.X[k] = q.x;
                ours.Y[k] = q.y;
            }
        },
        [&] {
            for (size_t k = 0; k < lonLat.X.size(); ++k) {
                // PROJ transforms in place and takes radians, so the previous round's metres must
                // be replaced before each call. This refill counts towards PROJ's time.
                projected.X[k] = lonLat.X[k] * DegToRad;
                projected.Y[k] = lonLat.Y[k] * DegToRad;
            }
            proj_trans_generic(utm, PJ_FWD, projected.X.data(), sizeof(double), projected.X.size(),
                               projected.Y.data(), sizeof(double), projected.Y.size(), nullptr, 0, 0, nullptr,
                               0, 0);
        });
    BenchPrint("UTM forward, long-lat to UTM", "proj_trans_generic", fwd, NumPoints / 1e6, "M points");
    double forwardWorst = 0;
    for (size_t k = 0; k < ours.X.size(); ++k)
        forwardWorst =
            std::fmax(forwardWorst, std::hypot(ours.X[k] - projected.X[k], ours.Y[k] - projected.Y[k]));
    std::printf("    largest difference from PROJ: %.3g m\n", forwardWorst);

    // Both inverses start from PROJ's exact projection of the points.
    const BenchPeerTiming inv = BenchSideBySide(
        Rounds,
        [&] {
            for (size_t k = 0; k < projected.X.size(); ++k) {
                const KVGIS_Point q = inverse.Transform(KVGIS_Point(projected.X[k], projected.Y[k]));
                ours.X[k] = q.x;
                ours.Y[k] = q.y;
            }
        },
        [&] {
            // A fresh copy each round, because the in-place inverse would otherwise overwrite the
            // projected points that both sides start from.
            theirs = projected;
            proj_trans_generic(utm, PJ_INV, theirs.X.data(), sizeof(double), theirs.X.size(), theirs.Y.data(),
                               sizeof(double), theirs.Y.size(), nullptr, 0, 0, nullptr, 0, 0);
        });
    BenchPrint("UTM inverse, UTM to long-lat", "proj_trans_generic", inv, NumPoints / 1e6, "M points");
    // PROJ's inverse returns radians, while LargestDifference expects degrees.
    for (size_t k = 0; k < theirs.X.size(); ++k) {
        theirs.X[k] /= DegToRad;
        theirs.Y[k] /= DegToRad;
    }
    std::printf("    largest difference from PROJ: %.3g m; from the points projected: %.3g m\n",
                LargestDifference(ours, theirs), LargestDifference(ours, lonLat));
    // The projection was created in this context, so it goes first.
    proj_destroy(utm);
    proj_context_destroy(ctx);
    return 0;
}
