#include "Gunnery_PathLevel.h"

#include "Gunnery_Ground.h"

#include <algorithm>
#include <cmath>

namespace gunnery {

namespace {

constexpr float kHardThreshold = 1000.0f;
constexpr float kDefaultSoft = 200.0f;
constexpr float kDefaultHard = 1.0e6f;

// 1-based cell index trunc(f) + 1 held within 1..limit, safe for any float including NaN: a
// negative position gives the first cell, one at or beyond the last cell's start the last.
int32_t cellIndex(float f, int32_t limit) {
    if (!(f >= 0.0f) || limit < 1) {
        return 1;
    }
    if (f >= static_cast<float>(limit)) {
        return limit;
    }
    return static_cast<int32_t>(f) + 1;
}

ProfilePoint lerp(ProfilePoint a, ProfilePoint b, float t) {
    return {a.x + t * (b.x - a.x), a.z + t * (b.z - a.z)};
}

float slant(ProfilePoint a, ProfilePoint b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

// Image of an end point in the plane of the terrain face beside it; theta is the face's slope.
ProfilePoint image(ProfilePoint ground, float height, float theta) {
    const float s = std::sin(theta);
    const float c = std::cos(theta);
    return {ground.x + 2.0f * height * s * c, ground.z + height - 2.0f * height * c * c};
}

// Height weight zone at one end of the path: soft ground raises the zone with the height.
float endZone(bool hard, float height) {
    if (hard) {
        return 30.0f * height;
    }
    return height <= 3.0f ? 10.0f * height : (20.0f * height / 3.0f - 10.0f) * height;
}

} // namespace

float GRIDINTERP(const Grid &grid, float X, float Y, GridInterpMemory &memory) {
    const GridHeader &h = grid.hdr;
    const float fx = (X - h.X0) / h.DX;
    const float fy = (Y - h.Y0) / h.DY;
    const int32_t i = cellIndex(fx, h.NI - 1);
    const int32_t j = cellIndex(fy, h.NJ - 1);
    // A grid one node wide has no second node: the neighbour is the node itself.
    const int32_t i1 = std::min(i + 1, std::max<int32_t>(h.NI, 1));
    const int32_t j1 = std::min(j + 1, std::max<int32_t>(h.NJ, 1));
    // The fractions are taken within the cell actually used and held to it, so that the last row and
    // column of nodes get their own values and the terrain beyond the grid continues its edge.
    const float tx = std::clamp(fx - static_cast<float>(i - 1), 0.0f, 1.0f);
    const float ty = std::clamp(fy - static_cast<float>(j - 1), 0.0f, 1.0f);
    const float v00 = grid.at(i, j);
    const float v10 = grid.at(i1, j);
    const float v01 = grid.at(i, j1);
    const float v11 = grid.at(i1, j1);
    const float v = v00 + ty * (v01 - v00) + tx * ((v10 - v00) + ty * (v11 + v00 - v10 - v01));
    if (v < 1.0e20f) {
        memory.last = v;
        return v;
    }
    return memory.last;
}

void PROFSAMP(const Grid &elevation, const Grid &flow, Point2 A, Point2 B, ProfilePoint *PROF,
              ProfilePoint *GND, int N, GridInterpMemory &memory) {
    const float stepX = (B.x - A.x) / static_cast<float>(N - 1);
    const float stepY = (B.y - A.y) / static_cast<float>(N - 1);
    const float stepD = std::hypot(B.x - A.x, B.y - A.y) / static_cast<float>(N - 1);
    for (int i = 0; i < N; ++i) {
        const float x = A.x + static_cast<float>(i) * stepX;
        const float y = A.y + static_cast<float>(i) * stepY;
        const float d = static_cast<float>(i) * stepD;
        PROF[i] = {d, GRIDINTERP(elevation, x, y, memory)};
        GND[i] = {d, GRIDINTERP(flow, x, y, memory)};
    }
}

LosExtremes LOSEXT(const ProfilePoint *P, int n, float H1, float H2) {
    LosExtremes r;
    if (n <= 1) {
        r.EMAX = -H1;
        r.EMIN = -H2;
        return r;
    }
    const ProfilePoint first = P[0];
    const ProfilePoint last = P[n - 1];
    if (std::fabs(first.x - last.x) < 10.0f) {
        r.EMAX = H1;
        r.EMIN = H2;
        r.IMAX = 1;
        r.IMIN = n;
        return r;
    }
    const float e = (last.z + H2 - (first.z + H1)) / (last.x - first.x);
    const float d = first.z + H1 - first.x * e;
    r.EMAX = -10000.0f;
    r.EMIN = 10000.0f;
    for (int i = 0; i < n; ++i) {
        const float h = P[i].z - d - P[i].x * e;
        if (h > r.EMAX) {
            r.EMAX = h;
            r.IMAX = i + 1;
        }
        if (h < r.EMIN) {
            r.EMIN = h;
            r.IMIN = i + 1;
        }
    }
    return r;
}

float GNDMIX(const float *DIST, const int *FLAG, int M, float HS, float HR, float LSOFT, float LHARD) {
    const float D = DIST[M - 1];
    const float ds = HS * D / (HS + HR);
    const float as = std::min(endZone(FLAG[0] == 1, HS), 0.7f * ds);
    const float ar = std::min(endZone(FLAG[M - 1] == 1, HR), 0.7f * (D - ds));
    float weightSum = 0.0f;
    float levelSum = 0.0f;
    for (int i = 0; i < M; ++i) {
        if (DIST[i] < as) {
            continue;
        }
        if (DIST[i] > D - ar) {
            break;
        }
        const float h = DIST[i] < ds ? HR : HS;
        const bool hard = FLAG[i] == 1;
        const float w = hard ? 0.5f : 1.0f;
        weightSum += h * w;
        levelSum += h * w * (hard ? LHARD : LSOFT);
    }
    if (weightSum > 0.0f) {
        return levelSum / weightSum;
    }
    // A source (or receiver) at zero height gives every sample a zero height weight; the blend then
    // falls back to the class weights alone so that the level stays defined.
    weightSum = 0.0f;
    levelSum = 0.0f;
    for (int i = 0; i < M; ++i) {
        const bool hard = FLAG[i] == 1;
        const float w = hard ? 0.5f : 1.0f;
        weightSum += w;
        levelSum += w * (hard ? LHARD : LSOFT);
    }
    return levelSum / weightSum;
}

PathClass PATHLEV(Point2 A, Point2 B, const ProfilePoint *PROF, int N, const ProfilePoint *GND, int M,
                  float HS, float HR, float *LEVK, int K, const float *FREQ, PathWork &work) {
    // Soft and hard ground and their average flow resistivities.
    work.dist.resize(static_cast<size_t>(M));
    work.flag.resize(static_cast<size_t>(M));
    int nSoft = 0;
    int nHard = 0;
    float sumSoft = 0.0f;
    float sumHard = 0.0f;
    for (int i = 0; i < M; ++i) {
        work.dist[static_cast<size_t>(i)] = GND[i].x;
        if (GND[i].z <= kHardThreshold) {
            work.flag[static_cast<size_t>(i)] = 0;
            ++nSoft;
            sumSoft += GND[i].z;
        } else {
            work.flag[static_cast<size_t>(i)] = 1;
            ++nHard;
            sumHard += GND[i].z;
        }
    }
    float sigmaSoft = sumSoft / static_cast<float>(std::max(nSoft, 1));
    float sigmaHard = sumHard / static_cast<float>(std::max(nHard, 1));
    if (sigmaSoft == 0.0f) {
        sigmaSoft = kDefaultSoft;
    }
    if (sigmaHard == 0.0f) {
        sigmaHard = kDefaultHard;
    }

    // Governing points: the crest standing highest above the sight line and the feet on each side.
    const int K1 = LOSEXT(PROF, N, HS, HR).IMAX;
    const int K0 = LOSEXT(PROF, K1, HS, 0.0f).IMIN;
    const int K2 = K1 - 1 + LOSEXT(PROF + (K1 - 1), N - K1 + 1, 0.0f, HR).IMIN;

    int vertex[5];
    int c = 0;
    vertex[c++] = 1;
    if (K0 != 1) {
        vertex[c++] = K0;
    }
    if (K1 != vertex[c - 1]) {
        vertex[c++] = K1;
    }
    if (K2 != vertex[c - 1]) {
        vertex[c++] = K2;
    }
    if (vertex[c - 1] < N) {
        vertex[c++] = N;
    }

    const auto sample = [&](int index) { return PROF[index - 1]; };
    const ProfilePoint P1 = sample(1);
    const ProfilePoint PN = sample(N);
    const ProfilePoint PK1 = sample(K1);
    ProfilePoint PK0 = (K0 == K1) ? P1 : sample(K0);
    ProfilePoint PK2 = (K2 == K1) ? PN : sample(K2);
    if (PK0.x == P1.x) {
        PK0 = lerp(P1, PK1, 0.1f);
    }
    if (PK2.x == PN.x) {
        PK2 = lerp(PK1, PN, 0.1f);
    }

    PathClass cls = PathClass::flat;
    if (c == 3) {
        const ProfilePoint V1 = sample(vertex[0]);
        const ProfilePoint V2 = sample(vertex[1]);
        const ProfilePoint V3 = sample(vertex[2]);
        const float chord = V1.z + (V3.z - V1.z) * (V2.x - V1.x) / (V3.x - V1.x);
        cls = (V2.z >= chord) ? PathClass::hill : PathClass::valley;
    } else if (c >= 4) {
        cls = PathClass::hill;
    }

    // Inputs of the class's model.
    const float D = std::hypot(B.x - A.x, B.y - A.y);
    ProfilePoint S{}, Sp{}, R{}, Rp{};
    float L1 = 0.0f, L2 = 0.0f, W = 0.0f;
    if (cls == PathClass::hill) {
        S = {P1.x, P1.z + HS};
        R = {PN.x, PN.z + HR};
        const float theta1 = (PK0.x - P1.x > 0.0f) ? std::atan2(PK0.z - P1.z, PK0.x - P1.x) : 0.0f;
        const float theta2 = (PN.x - PK2.x > 0.0f) ? std::atan2(PN.z - PK2.z, PN.x - PK2.x) : 0.0f;
        Sp = image(P1, HS, theta1);
        Rp = image(PN, HR, theta2);
    } else if (cls == PathClass::valley) {
        const ProfilePoint V1 = sample(vertex[0]);
        const ProfilePoint V2 = sample(vertex[1]);
        const ProfilePoint V3 = sample(vertex[2]);
        L1 = slant(V1, V2);
        L2 = slant(V2, V3);
        W = 3.14159265f + std::atan2(V3.z - V2.z, V3.x - V2.x) - std::atan2(V2.z - V1.z, V2.x - V1.x);
    }
    const auto model = [&](int band, float sigma, float f) {
        const GroundImpedance &Z = work.impedance.get(static_cast<size_t>(band), f, sigma);
        switch (cls) {
        case PathClass::hill:
            return HILLLEV(P1, PK0, PK1, PK2, PN, S, Sp, R, Rp, Z.wedge, f);
        case PathClass::valley:
            return VALLEYLEV(L1, L2, HS, HR, W, Z.wedge, f);
        case PathClass::flat:
            break;
        }
        return FLATLEV(D, HS, HR, Z.flat, f);
    };

    for (int b = 0; b < K; ++b) {
        const float f = FREQ[b];
        const float hard = nHard > 0 ? model(b, sigmaHard, f) : 0.0f;
        const float soft = nSoft > 0 ? model(b, sigmaSoft, f) : 0.0f;
        if (nHard > 0 && nSoft > 0) {
            LEVK[b] = GNDMIX(work.dist.data(), work.flag.data(), M, HS, HR, soft, hard);
        } else {
            LEVK[b] = nHard > 0 ? hard : soft;
        }
    }
    return cls;
}

} // namespace gunnery
