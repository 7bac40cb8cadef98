/*
 * Finds the overpressure of one firing point's boom at a map position and folds it into that
 * position's energy sum and peak. BOOMGRID and BOOMPOI supply the positions, boomOverpressure
 * turns each into the attack frame and asks the mesh, and addBoom updates E and K in place. The
 * arrays are not cleared here, so successive calls accumulate.
 */
#include "Boom_Levels.h"

#include <algorithm>
#include <cmath>

namespace gunnery {

float boomOverpressure(const ArrivalMesh &mesh, const BoomFrame &frame, float px, float py, float xf,
                       float a) {
    const float gx = px - frame.targetX;
    const float gy = py - frame.targetY;
    const float ca = std::cos(a);
    const float sa = std::sin(a);
    // Rotates by -a about the target: with a = 90 degrees, a point 1 m along +y of the map becomes
    // xp = 1, yp = 0.
    const float xp = gx * ca + gy * sa;
    const float yp = gy * ca - gx * sa;
    if (xp <= xf + mesh.D) {
        return kNoBoom;
    }
    CellCorners corners;
    // The mesh holds only the side y >= 0, so the mirrored point is looked up.
    if (FINDCELL(mesh, xp, std::fabs(yp), corners)) {
        return MATINV(mesh, xp, std::fabs(yp), corners);
    }
    if (!mesh.subsonic && xp == 0.0f && yp == 0.0f) {
        return kTargetOverpressure;
    }
    return kNoBoom;
}

void addBoom(float p, float P, float &E, float &K) {
    // The level is in dB re 20 micropascals: p = 20 Pa gives 120 dB, and the fit below then gives
    // a CSEL of about 93.06. P weights the energy sum but not the peak.
    const float Lpk = 20.0f * std::log10(p / 2.0e-5f);
    K = std::max(K, Lpk);
    const float csel = 0.8303f * Lpk - 6.5773f;
    E += std::pow(10.0f, csel / 10.0f) * P;
}

void BOOMGRID(const ArrivalMesh &mesh, const BoomFrame &frame, std::vector<float> &E, std::vector<float> &K,
              int NX, int NY, float xf, float a, float P, int threads) {
    const GridHeader &t = frame.terrain;
    // The output grid spans the terrain grid's extent with its own spacing: NI = 101, DX = 10 and
    // NX = 51 give 1000 / 50 = 20. NX and NY must be above 1.
    const float dx = static_cast<float>(t.NI - 1) * t.DX / static_cast<float>(NX - 1);
    const float dy = static_cast<float>(t.NJ - 1) * t.DY / static_cast<float>(NY - 1);
    const size_t nx = static_cast<size_t>(NX);
    // Each row writes its own stretch of E and K, so the threads need no lock.
    model::ParallelFor(threads, static_cast<size_t>(NY), [&](int, size_t row) {
        const int j = static_cast<int>(row) + 1;
        const float py = t.Y0 + static_cast<float>(j - 1) * dy;
        for (int i = 1; i <= NX; ++i) {
            const float px = t.X0 + static_cast<float>(i - 1) * dx;
            const size_t at = static_cast<size_t>(i - 1) + row * nx;
            addBoom(boomOverpressure(mesh, frame, px, py, xf, a), P, E[at], K[at]);
        }
    });
}

void BOOMPOI(const ArrivalMesh &mesh, const BoomFrame &frame, const std::vector<PointOfInterest> &points,
             std::vector<float> &E, std::vector<float> &K, float xf, float a, float P) {
    for (size_t p = 0; p < points.size(); ++p) {
        addBoom(boomOverpressure(mesh, frame, points[p].x, points[p].y, xf, a), P, E[p], K[p]);
    }
}

} // namespace gunnery
