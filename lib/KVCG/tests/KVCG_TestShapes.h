#pragma once
// Polygons built for the geometry tests: squares with holes, star-shaped rings from radii, regular
// polygons. All rings are stored closed. Fingerprint pins a result to its exact bits.

#include "KVCG_Line.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace TestShapes {

inline void AddRing(KVCG_Polygon &p, const std::vector<KVCG_Point> &points) {
    p.BeginSegment();
    for (const KVCG_Point &q : points)
        p.AddPoint(q);
    p.InsureLastPointEqualsFirst();
    p.EndSegment();
}

inline int CountSegments(const KVCG_Line &line) {
    int n = 0;
    KVCG_LineIterator it(line);
    for (; it.IsAnotherSegment(); it.NextSegment())
        ++n;
    return n;
}

inline std::vector<KVCG_Point> SquareRing(double lo, double hi) {
    return {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
}

inline KVCG_Polygon SquareWithHole(double outerLo, double outerHi, double innerLo, double innerHi) {
    KVCG_Polygon p;
    AddRing(p, SquareRing(outerLo, outerHi));
    AddRing(p, SquareRing(innerLo, innerHi));
    return p;
}

// A star-shaped ring around a centre: vertex k at angle 2 pi k / n and the given radius.
inline KVCG_Polygon StarRing(double cx, double cy, const std::vector<double> &radii) {
    std::vector<KVCG_Point> points;
    const size_t n = radii.size();
    for (size_t k = 0; k < n; ++k) {
        const double a = 2 * M_PI * static_cast<double>(k) / static_cast<double>(n);
        points.push_back(KVCG_Point(cx + radii[k] * std::cos(a), cy + radii[k] * std::sin(a)));
    }
    KVCG_Polygon p;
    AddRing(p, points);
    return p;
}

// Byte-exact fingerprint of a line or polygon: every segment's point count and the bits of its
// points, in order (FNV-1a).
inline uint64_t Fingerprint(const KVCG_Line &line) {
    uint64_t hash = 1469598103934665603ULL;
    auto feed = [&hash](const void *data, size_t size) {
        for (size_t k = 0; k < size; ++k) {
            hash ^= static_cast<const unsigned char *>(data)[k];
            hash *= 1099511628211ULL;
        }
    };
    KVCG_LineIterator it(line);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        std::vector<KVCG_Point> points;
        for (; it.IsAnotherPoint(); it.NextPoint())
            points.push_back(it.GetPoint());
        const uint64_t n = points.size();
        feed(&n, sizeof n);
        for (const KVCG_Point &q : points) {
            feed(&q.x, sizeof q.x);
            feed(&q.y, sizeof q.y);
        }
    }
    return hash;
}

inline KVCG_Polygon RegularPolygon(double cx, double cy, double r, int n) {
    return StarRing(cx, cy, std::vector<double>(static_cast<size_t>(n), r));
}

} // namespace TestShapes
