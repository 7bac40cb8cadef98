// Time of the gridding routine on large sparse frames: the contours of a round hill (rings of
// points 8,000 ft across, like the terrain example's) inside frames of 1 to 4 million nodes, square
// and long thin strips, beside the example's own 41 by 41 frame. A timed program: each case runs
// once and prints its seconds and status; "build/bench/zgrid_bench NAME" runs one case.

#include "zgrid.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Case {
    const char *Name;
    int32_t NX, NY;
};

constexpr double kSpacing = 200.0;
constexpr Case kCases[] = {
    {"example-41x41", 41, 41},     {"square-1000x1000", 1000, 1000}, {"square-2000x2000", 2000, 2000},
    {"wide-4000x500", 4000, 500},  {"strip-250000x8", 250000, 8},    {"strip-4x1000000", 4, 1000000},
    {"strip-6x400000", 6, 400000},
};

const char *StatusName(ZGRID_Status s) {
    switch (s) {
    case ZGRID_OK:
        return "ok";
    case ZGRID_TOO_SMALL:
        return "too small";
    case ZGRID_BAD_ARGUMENT:
        return "bad argument";
    case ZGRID_NO_DATA:
        return "no data";
    case ZGRID_NO_CONVERGENCE:
        return "did not converge";
    }
    return "?";
}

// Rings of constant height around the frame's centre (clipped to the frame), 8,000 ft across.
void HillPoints(const Case &c, std::vector<float> &x, std::vector<float> &y, std::vector<float> &z) {
    const double cx = kSpacing * (c.NX - 1) / 2, cy = kSpacing * (c.NY - 1) / 2;
    for (int r = 1; r <= 8; ++r)
        for (int k = 0; k < 160; ++k) {
            const double a = k * 2.0 * M_PI / 160.0, rad = r * 500.0;
            const double px = cx + rad * std::cos(a), py = cy + rad * std::sin(a);
            if (px < 0 || py < 0 || px > kSpacing * (c.NX - 1) || py > kSpacing * (c.NY - 1))
                continue;
            x.push_back(float(px));
            y.push_back(float(py));
            z.push_back(float(900.0 - 40.0 * r));
        }
}

void Run(const Case &c) {
    std::vector<float> x, y, zp;
    HillPoints(c, x, y, zp);
    std::vector<float> grid(size_t(c.NX) * size_t(c.NY));
    std::vector<float> work1(x.size());
    std::vector<int32_t> work2(x.size());
    const auto start = std::chrono::steady_clock::now();
    const ZGRID_Status status =
        ZGRID(grid.data(), c.NX, c.NY, c.NX, c.NY, 0.0f, 0.0f, float(kSpacing * (c.NX - 1)),
              float(kSpacing * (c.NY - 1)), x.data(), y.data(), zp.data(), int32_t(x.size()), 0.0f, 20,
              work1.data(), work2.data());
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const float centre = grid[size_t(c.NX / 2) + size_t(c.NY / 2) * size_t(c.NX)];
    std::printf("%-18s %9lld nodes %6zu points %9.2f s  %-17s centre %.1f\n", c.Name,
                static_cast<long long>(c.NX) * c.NY, x.size(), s, StatusName(status), centre);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    for (const Case &c : kCases)
        if (argc < 2 || std::strcmp(argv[1], c.Name) == 0)
            Run(c);
    return 0;
}
