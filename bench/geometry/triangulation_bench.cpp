// Triangulating scattered points into a scattered-point field beside CGAL's Delaunay triangulation
// (range insertion) in the same run: uniform random points at 10,000, 100,000 and 1,000,000, in
// file order (rows of points, as a grid file lists them) and shuffled. Project and peer runs
// alternate; the table gives the medians, the ratio project / peer, and the project's time per
// n log2 n, which stays flat when the cost grows as n log n; the last column is one run inserting
// each point before the next is added, as the field did before it held points back. A last line
// interpolates the largest field at every point and traces one contour.

#include "BenchPeerTiming.h"
#include "KVCG_ArbitraryPointScalarField.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

struct Sample {
    double x, y, z;
};

constexpr double Extent = 25000.0, OriginX = 350000.0, OriginY = 4200000.0;

std::vector<Sample> MakeSamples(int32_t n) {
    std::mt19937_64 gen(20240601);
    std::uniform_real_distribution<double> d(0, Extent);
    std::vector<Sample> samples(static_cast<size_t>(n));
    for (Sample &s : samples) {
        s.x = OriginX + d(gen);
        s.y = OriginY + d(gen);
        const double di = s.x - OriginX - Extent / 2, dj = s.y - OriginY - Extent / 2;
        s.z = 10 * std::log10(1e12 / (di * di + dj * dj + 1e4));
    }
    return samples;
}

// Rows one mean spacing high, each from west to east.
void SortInRows(std::vector<Sample> &samples) {
    const double rowHeight = Extent / std::sqrt(double(samples.size()));
    auto row = [&](const Sample &s) { return int64_t((s.y - OriginY) / rowHeight); };
    std::sort(samples.begin(), samples.end(), [&](const Sample &a, const Sample &b) {
        return row(a) != row(b) ? row(a) < row(b) : a.x < b.x;
    });
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double TimeProject(const std::vector<Sample> &samples) {
    const auto start = std::chrono::steady_clock::now();
    KVCG_ArbitraryPointScalarField field(10000000.0);
    for (const Sample &s : samples)
        field.AddPoint(KVCG_Point(s.x, s.y), s.z);
    // Asking for the count inserts the points held back, so it belongs to the time.
    const int32_t kept = field.GetNumPoints();
    const double t = Seconds(start);
    if (kept != int32_t(samples.size()))
        std::printf("project kept %d of %zu points\n", kept, samples.size());
    return t;
}

// Each point inserted before the next is added (a read of the field after every point), as the
// field inserted every point before it held them back: the figure the spatial order improves on.
double TimeOneByOne(const std::vector<Sample> &samples) {
    const auto start = std::chrono::steady_clock::now();
    KVCG_ArbitraryPointScalarField field(10000000.0);
    int32_t kept = 0;
    for (const Sample &s : samples) {
        field.AddPoint(KVCG_Point(s.x, s.y), s.z);
        kept = field.GetNumPoints();
    }
    const double t = Seconds(start);
    if (kept != int32_t(samples.size()))
        std::printf("one by one kept %d of %zu points\n", kept, samples.size());
    return t;
}

double TimePeer(const std::vector<Sample> &samples) {
    using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
    std::vector<Kernel::Point_2> points;
    points.reserve(samples.size());
    for (const Sample &s : samples)
        points.emplace_back(s.x, s.y);
    const auto start = std::chrono::steady_clock::now();
    CGAL::Delaunay_triangulation_2<Kernel> dt;
    dt.insert(points.begin(), points.end());
    const double t = Seconds(start);
    if (dt.number_of_vertices() != samples.size())
        std::printf("peer kept %zu of %zu points\n", size_t(dt.number_of_vertices()), samples.size());
    return t;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void InterpolateAndContour(const std::vector<Sample> &samples) {
    KVCG_ArbitraryPointScalarField field(10000000.0);
    for (const Sample &s : samples)
        field.AddPoint(KVCG_Point(s.x, s.y), s.z);
    const auto start = std::chrono::steady_clock::now();
    double sum = 0;
    for (const Sample &p : samples)
        sum += field.ComputeFieldValue(KVCG_Point(p.x + 3, p.y + 3));
    const KVCG_Polygon contour = field.ComputeNonclippedContour(70);
    std::printf(
        "\ninterpolating %zu probes in file order and tracing one contour: %.3f s (sum %.6g, %d slots)\n",
        samples.size(), Seconds(start), sum, contour.GetSize());
}

} // namespace

int main() {
    BenchPrintMachineLoad("before");
    std::printf("%10s  %-8s  %12s  %12s  %7s  %18s  %14s\n", "points", "order", "project s", "CGAL s",
                "ratio", "project ns/nlog2n", "one by one s");
    std::vector<Sample> largest;
    for (const int32_t n : {10000, 100000, 1000000}) {
        std::vector<Sample> samples = MakeSamples(n);
        const int repeats = n >= 100000 ? 5 : 11;
        for (const bool shuffled : {false, true}) {
            if (shuffled)
                std::shuffle(samples.begin(), samples.end(), std::mt19937_64(7));
            else
                SortInRows(samples);
            std::vector<double> project, peer;
            for (int r = 0; r < repeats; ++r) {
                project.push_back(TimeProject(samples));
                peer.push_back(TimePeer(samples));
            }
            const double p = Median(project), q = Median(peer);
            std::printf("%10d  %-8s  %12.4f  %12.4f  %7.2f  %18.2f  %14.4f\n", n,
                        shuffled ? "shuffled" : "file", p, q, p / q, 1e9 * p / (n * std::log2(double(n))),
                        TimeOneByOne(samples));
            std::fflush(stdout);
        }
        if (n == 1000000) {
            SortInRows(samples);
            largest = samples;
        }
    }
    InterpolateAndContour(largest);
    BenchPrintMachineLoad("after");
    return 0;
}
