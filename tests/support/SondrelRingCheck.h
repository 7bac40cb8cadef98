#pragma once
// The tests' check that a contour line or ring is simple: no two of its edges cross or touch
// except neighbours at their shared vertex, and a ring is closed. Each part of a KVCG line or
// polygon (any type with the KVCG iterator) is checked on its own, by exact segment tests over a
// sweep in x; where GEOS's C API was found for the tests (SONDREL_TEST_HAVE_GEOS), every closed
// ring is also made a polygon and must pass GEOSisValid, as a GIS that builds polygons asks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#ifdef SONDREL_TEST_HAVE_GEOS
#include <geos_c.h>
#endif

namespace sondrel_test {

struct RingVertex {
    double x, y;
    bool operator==(const RingVertex &o) const { return x == o.x && y == o.y; }
};

namespace ring_check_detail {

inline double Cross(const RingVertex &o, const RingVertex &a, const RingVertex &b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
inline int Sign(double v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}
inline bool Within(const RingVertex &a, const RingVertex &b, const RingVertex &p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}
// Whether the closed segments ab and cd have a point in common.
inline bool Meet(const RingVertex &a, const RingVertex &b, const RingVertex &c, const RingVertex &d) {
    const int d1 = Sign(Cross(c, d, a)), d2 = Sign(Cross(c, d, b));
    const int d3 = Sign(Cross(a, b, c)), d4 = Sign(Cross(a, b, d));
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    return (d1 == 0 && Within(c, d, a)) || (d2 == 0 && Within(c, d, b)) || (d3 == 0 && Within(a, b, c)) ||
           (d4 == 0 && Within(a, b, d));
}

} // namespace ring_check_detail

// Where the line (closed: a ring whose last vertex repeats the first) crosses or touches itself,
// as a text naming the two edges; empty when it is simple. Repeated consecutive vertices are one.
inline std::string SelfIntersection(std::vector<RingVertex> points, bool closed) {
    using namespace ring_check_detail;
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (closed && (points.size() < 4 || !(points.front() == points.back())))
        return "the ring is not closed or has fewer than three corners";
    const size_t n = points.size() < 2 ? 0 : points.size() - 1; // edges
    std::vector<size_t> order(n);
    for (size_t k = 0; k < n; ++k)
        order[k] = k;
    const auto minX = [&](size_t k) { return std::min(points[k].x, points[k + 1].x); };
    const auto maxX = [&](size_t k) { return std::max(points[k].x, points[k + 1].x); };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return minX(a) < minX(b); });
    std::vector<size_t> active;
    for (const size_t k : order) {
        const double x = minX(k);
        active.erase(std::remove_if(active.begin(), active.end(), [&](size_t e) { return maxX(e) < x; }),
                     active.end());
        for (const size_t e : active) {
            const size_t i = std::min(e, k), j = std::max(e, k);
            const RingVertex &a = points[i], &b = points[i + 1], &c = points[j], &d = points[j + 1];
            const bool neighbours = j == i + 1 || (closed && i == 0 && j == n - 1);
            if (neighbours) {
                // Neighbours share one vertex; they must not fold back over each other.
                const RingVertex &shared = j == i + 1 ? b : a;
                const RingVertex &p = j == i + 1 ? a : b, &q = j == i + 1 ? d : c;
                if (Cross(shared, p, q) != 0 ||
                    (p.x - shared.x) * (q.x - shared.x) + (p.y - shared.y) * (q.y - shared.y) <= 0)
                    continue;
            } else if (!Meet(a, b, c, d)) {
                continue;
            }
            std::ostringstream text;
            text.precision(17);
            text << "edges " << i << " (" << a.x << " " << a.y << ", " << b.x << " " << b.y << ") and " << j
                 << " (" << c.x << " " << c.y << ", " << d.x << " " << d.y << ") of " << n << " meet";
            return text.str();
        }
        active.push_back(k);
    }
    return std::string();
}

// GEOS's reason the closed ring is not a valid polygon; empty when it is, or without GEOS.
inline std::string GeosInvalidReason(const std::vector<RingVertex> &ring) {
#ifdef SONDREL_TEST_HAVE_GEOS
    GEOSContextHandle_t context = GEOS_init_r();
    GEOSCoordSequence *sequence = GEOSCoordSeq_create_r(context, static_cast<unsigned>(ring.size()), 2);
    for (size_t k = 0; k < ring.size(); ++k)
        GEOSCoordSeq_setXY_r(context, sequence, static_cast<unsigned>(k), ring[k].x, ring[k].y);
    std::string reason;
    GEOSGeometry *shell = GEOSGeom_createLinearRing_r(context, sequence);
    GEOSGeometry *polygon = shell ? GEOSGeom_createPolygon_r(context, shell, nullptr, 0) : nullptr;
    if (!polygon) {
        reason = "GEOS cannot make a polygon of the ring";
    } else if (GEOSisValid_r(context, polygon) != 1) {
        char *text = GEOSisValidReason_r(context, polygon);
        reason = text ? text : "invalid";
        GEOSFree_r(context, text);
    }
    if (polygon)
        GEOSGeom_destroy_r(context, polygon);
    GEOS_finish_r(context);
    return reason;
#else
    (void)ring;
    return std::string();
#endif
}

// The parts of a KVCG line or polygon as vertex lists.
template <class Line> std::vector<std::vector<RingVertex>> RingPartsOf(const Line &line) {
    std::vector<std::vector<RingVertex>> parts;
    for (auto it = line.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        std::vector<RingVertex> &part = parts.emplace_back();
        for (; it.IsAnotherPoint(); it.NextPoint())
            part.push_back({it.GetPoint().x, it.GetPoint().y});
    }
    return parts;
}

// Why a part of the line is not simple (its closed parts also checked by GEOS); empty when every
// part is. A part is taken as a ring when its last vertex repeats the first.
inline std::string FirstInvalidPart(const std::vector<std::vector<RingVertex>> &parts) {
    for (size_t k = 0; k < parts.size(); ++k) {
        const std::vector<RingVertex> &part = parts[k];
        const bool closed = part.size() > 1 && part.front() == part.back();
        std::string reason = SelfIntersection(part, closed);
        if (reason.empty() && closed)
            reason = GeosInvalidReason(part);
        if (!reason.empty())
            return "part " + std::to_string(k) + " of " + std::to_string(parts.size()) + ": " + reason;
    }
    return std::string();
}

template <class Line> std::string FirstInvalidRing(const Line &line) {
    return FirstInvalidPart(RingPartsOf(line));
}

// The contour (a KVCG polygon or line, or a list of them) as it is, once each of its parts was
// found simple; a part that is not fails the test where the contour was made.
template <class Line> Line ExpectSimpleRings(Line line) {
    EXPECT_EQ(FirstInvalidRing(line), "");
    return line;
}
template <class Line> std::vector<Line> ExpectSimpleRings(std::vector<Line> lines) {
    for (size_t k = 0; k < lines.size(); ++k)
        EXPECT_EQ(FirstInvalidRing(lines[k]), "") << "contour " << k;
    return lines;
}

} // namespace sondrel_test
