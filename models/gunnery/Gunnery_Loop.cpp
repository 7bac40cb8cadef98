/*
 * Computes noise levels from a set of firing points, over a receiver grid and at listed points.
 * For one pair of firing point and receiver, pairEnergy samples the terrain profile, derives the
 * firing geometry, asks PATHLEV for the excess per band and sums the band energies. The results
 * are added as energies and converted to dB at the end, or kept as a running maximum already in
 * dB. Workers have their own LoopWork, so scratch buffers are not shared between threads.
 */
#include "Gunnery_Loop.h"

#include <fortrt.h>

#include <algorithm>
#include <cmath>

namespace gunnery {

namespace {

// The source levels are levels at 1 m: a slant range inside that distance is taken as 1 m, so that a
// receiver at a firing point gets the source level rather than an infinite one.
constexpr float kMinimumRange = 1.0f;

// Adds one firing point's energy to a receiver's accumulator.
void accumulate(float &cell, float E, bool maximumLevel) {
    // Two contributions of 1e6 sum to 2e6, later about 63 dB, whereas the maximum stays at 60 dB.
    // Since cells start at 0, the maximum does not fall below 0 dB.
    if (maximumLevel) {
        cell = std::max(cell, 10.0f * std::log10(E));
    } else {
        cell += E;
    }
}

} // namespace

LoopWork PrepareLoopWork(const BrisanRun &run) {
    LoopWork work;
    work.excess.assign(run.bands.size(), 0.0f);
    work.frequencies.resize(run.bands.size());
    for (size_t b = 0; b < run.bands.size(); ++b) {
        work.frequencies[b] = run.bands[b].frequency;
    }
    work.interp = run.interp;
    return work;
}

FiringGeometry SRCGEOM(const Grid &elevation, float xr, float yr, float xk, float yk, float hr, float zk,
                       float heading, float dive, float offset, GridInterpMemory &memory) {
    FiringGeometry g;
    const float zr = GRIDINTERP(elevation, xr, yr, memory) + hr;
    const float dx = xr - xk;
    const float dy = yr - yk;
    // Taken as source minus receiver, unlike dx and dy, so the vertical axis points down and a
    // positive dive angle tilts the firing direction downwards.
    const float dz = zk - zr;
    g.R = std::sqrt(dx * dx + dy * dy + dz * dz);
    float ux = 0.0f, uy = 0.0f, uz = 0.0f;
    // At zero range the direction stays a zero vector, which gives gamma = 90 degrees instead of a
    // division by zero.
    if (g.R > 0.0f) {
        ux = dx / g.R;
        uy = dy / g.R;
        uz = dz / g.R;
    }
    // Converts a heading counted clockwise from the y axis to an angle counted from the x axis:
    // heading 90 gives 0, straight along x.
    const float thetaH = (90.0f - heading) * model::kRadiansPerDegreeSingle;
    const float phi = dive * model::kRadiansPerDegreeSingle;
    const float ct = std::cos(thetaH);
    const float st = std::sin(thetaH);
    const float cp = std::cos(phi);
    const float sp = std::sin(phi);
    const float horizontal = ux * ct + uy * st;
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    const float c = std::clamp(horizontal * cp + uz * sp, -1.0f, 1.0f);
    g.gamma = std::acos(c);
    const float alpha =
        std::atan2(uz * cp - sp * horizontal, uy * ct - ux * st) / model::kRadiansPerDegreeSingle;
    // Alpha lies within 180 degrees either side of 0, so with offset 0 the sum runs from -90 to
    // 270 and one turn is enough: 225 becomes -135.
    float beta = 90.0f + offset + alpha;
    if (beta > 180.0f) {
        beta -= 360.0f;
    }
    if (beta < -180.0f) {
        beta += 360.0f;
    }
    g.beta = beta * model::kRadiansPerDegreeSingle;
    return g;
}

float DIRECTIV(const Directivity &d, float gamma, float beta) {
    // Gives gamma the sign of beta, testing 0 first to avoid 0/0. Gamma 1.2 with a negative beta
    // becomes -1.2, which flips the sine terms and leaves the cosine terms unchanged.
    const float theta = (beta == 0.0f) ? gamma : gamma * beta / std::fabs(beta);
    float D = d.a[0];
    for (int k = 1; k <= 4; ++k) {
        D += d.a[k] * std::cos(static_cast<float>(k) * theta) +
             d.b[k] * std::sin(static_cast<float>(k) * theta);
    }
    return D;
}

float pairEnergy(const BrisanRun &run, const FiringPoint &fp, float x, float y, LoopWork &work) {
    const Point2 A{fp.x, fp.y};
    const Point2 B{x, y};
    PROFSAMP(run.elevation, run.flow, A, B, work.prof.data(), work.gnd.data(), kProfileSamples, work.interp);
    const FiringGeometry g = SRCGEOM(run.elevation, x, y, fp.x, fp.y, kReceiverHeight, fp.z, fp.heading,
                                     fp.dive, 0.0f, work.interp);
    const float R = std::max(g.R, kMinimumRange);
    // Spherical spreading in dB: a range of 100 m gives -40.
    const float S = 20.0f * std::log10(1.0f / R);
    // In maximum mode a fixed 1 dB stands in place of directivity and probability. Otherwise a
    // probability of 0.5 costs about 3 dB, and a probability of 0 gives minus infinity and thus no
    // energy.
    const float T = run.maximumLevel
                        ? 1.0f
                        : DIRECTIV(run.directivity, g.gamma, g.beta) + 10.0f * std::log10(fp.probability);
    const int K = static_cast<int>(run.bands.size());
    // The firing point's z is an altitude above sea level; the path's ground and terrain models take
    // the source's height above the ground under it, the profile's first sample.
    const float sourceHeight = fp.z - work.prof[0].z;
    PATHLEV(A, B, work.prof.data(), kProfileSamples, work.gnd.data(), kProfileSamples, sourceHeight,
            kReceiverHeight, work.excess.data(), K, work.frequencies.data(), work.path);
    float E = 0.0f;
    for (int b = 0; b < K; ++b) {
        const Band &band = run.bands[static_cast<size_t>(b)];
        // Levels add in dB before conversion: a band at 120 with S = -40, no other corrections and
        // absorption 0.01 over 100 m gives 79 dB, or 10^7.9.
        E += std::pow(
            10.0f, 0.1f * (band.level + S + T + work.excess[static_cast<size_t>(b)] - band.absorption * R));
    }
    return E;
}

std::vector<float> POILEV(const BrisanRun &run, int threads) {
    std::vector<float> levels(run.points.size(), 0.0f);
    std::vector<LoopWork> works(static_cast<size_t>(std::max(threads, 1)), PrepareLoopWork(run));
    model::ParallelFor(threads, run.points.size(), [&](int worker, size_t p) {
        LoopWork &work = works[static_cast<size_t>(worker)];
        // PROFSAMP and SRCGEOM receive this memory as modifiable state; restoring it gives each
        // point the same start, whichever points the worker handled before. No RMAX cut applies
        // here.
        work.interp = run.interp;
        float &level = levels[p];
        for (const FiringPoint &fp : run.firingPoints) {
            accumulate(level, pairEnergy(run, fp, run.points[p].x, run.points[p].y, work), run.maximumLevel);
        }
        if (!run.maximumLevel) {
            level = 10.0f * std::log10(level);
        }
    });
    return levels;
}

void GUNLOOP(const BrisanRun &run, float RMAX, std::vector<float> &G, int NX, int NY,
             const std::string &outputName, int threads) {
    static const fortrt::Format progressFmt("('+Grid Analysis ',F5.1,'% complete.')");
    const GridHeader &h = run.elevation.hdr;
    // Spreads the receivers over the full elevation extent: 101 nodes 10 m apart with NX = 51 give
    // a 20 m step. NX and NY must be at least 2.
    const float dxr = static_cast<float>(h.NI - 1) * h.DX / static_cast<float>(NX - 1);
    const float dyr = static_cast<float>(h.NJ - 1) * h.DY / static_cast<float>(NY - 1);
    const size_t nx = static_cast<size_t>(NX);
    G.assign(nx * static_cast<size_t>(NY), 0.0f);
    std::vector<LoopWork> works(static_cast<size_t>(std::max(threads, 1)), PrepareLoopWork(run));
    const auto column = [&](int worker, size_t c) {
        LoopWork &work = works[static_cast<size_t>(worker)];
        const int i = static_cast<int>(c) + 1;
        const float x = h.X0 + static_cast<float>(i - 1) * dxr;
        for (int j = 1; j <= NY; ++j) {
            const float y = h.Y0 + static_cast<float>(j - 1) * dyr;
            // The x index varies fastest. Different columns touch different cells, so workers
            // write to G without a lock.
            float &cell = G[static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * nx];
            work.interp = run.interp;
            for (const FiringPoint &fp : run.firingPoints) {
                if (std::hypot(x - fp.x, y - fp.y) > RMAX) {
                    continue;
                }
                accumulate(cell, pairEnergy(run, fp, x, y, work), run.maximumLevel);
            }
        }
    };
    const auto progress = [&](size_t c) {
        fortrt::write(fortrt::star, progressFmt, 100.0f * static_cast<float>(c + 1) / static_cast<float>(NX));
    };
    model::OrderedParallel(threads, nx, 4 * static_cast<size_t>(std::max(threads, 1)), column, progress);
    // The conversion waits until the energies are complete. A cell with no firing point within
    // RMAX still holds 0 and becomes minus infinity.
    if (!run.maximumLevel) {
        for (float &cell : G) {
            cell = 10.0f * std::log10(cell);
        }
    }
    const std::vector<float> levels = POILEV(run, threads);
    GridFileSets sets;
    sets.reference = run.reference;
    sets.X0 = h.X0;
    sets.Y0 = h.Y0;
    // The sets hold pointers into run, which must stay alive until WRGUNGRID returns.
    sets.target = &run.target;
    sets.points = &run.points;
    sets.firingPoints = &run.firingPoints;
    WRGUNGRID(outputName, G, NX, NY, dxr, dyr, levels, sets, !run.maximumLevel);
}

} // namespace gunnery
