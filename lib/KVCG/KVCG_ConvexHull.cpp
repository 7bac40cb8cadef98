/*
 * Points gather in a growing line, and the hull is worked out on the first request after a change.
 * Pointers to the points are sorted and sent through make_chain twice within one array, with x
 * rising for the lower side and falling for the upper. The two results end up side by side, ready
 * to be copied out as the ring.
 */
#include "KVCG_ConvexHull.h"

#include "KV_Assert.h"

#include <algorithm>
#include <vector>

namespace {

const char *const SourceFile = "lib/KVCG/KVCG_ConvexHull";

using PointRef = const KVCG_Point *;

// x ascending, equal x by y descending.
int cmpl(PointRef a, PointRef b) {
    double v = a->x - b->x;
    if (v > 0)
        return 1;
    if (v < 0)
        return -1;
    v = b->y - a->y;
    if (v > 0)
        return 1;
    if (v < 0)
        return -1;
    return 0;
}

int cmph(PointRef a, PointRef b) {
    return cmpl(b, a);
}

// Sorts the references and keeps the chain's points at the front; answers their number.
int32_t make_chain(PointRef *V, int32_t n, int (*compare)(PointRef, PointRef)) {
    std::sort(V, V + n, [compare](PointRef a, PointRef b) { return compare(a, b) < 0; });
    if (n < 3)
        return 1;
    int32_t s = 1;
    for (int32_t i = 2; i < n; ++i) {
        int32_t j = s;
        while (j >= 1) {
            const double ax = V[i]->x - V[j]->x, ay = V[i]->y - V[j]->y;
            const double bx = V[j - 1]->x - V[j]->x, by = V[j - 1]->y - V[j]->y;
            // A positive cross product is a left turn at V[j]. Zero drops V[j] too, so collinear
            // points and repeats go: with (0,0), (1,0) kept and (2,0) new, (2,0) replaces (1,0).
            if (ax * by - ay * bx > 0)
                break;
            --j;
        }
        s = j + 1;
        // The swap keeps rejected points in the array behind the chain, where the second pass
        // looks for the upper side.
        std::swap(V[s], V[i]);
    }
    return s;
}

} // namespace

KVCG_ConvexHull::KVCG_ConvexHull() {
    Points.BeginSegment();
}

void KVCG_ConvexHull::Add(const KVCG_Point &p) {
    if (HullComputed) {
        // Computing the hull ended the segment, so later points need a new one.
        Points.BeginSegment();
        HullComputed = false;
    }
    ++TotalNumPoints;
    Points.AddPoint(p);
}

void KVCG_ConvexHull::Add(const KVCG_Line &line) {
    std::vector<KVCG_Point> points;
    for (KVCG_LineIterator it = line.GetIterator(); it.IsAnotherSegment(); it.NextSegment())
        for (; it.IsAnotherPoint(); it.NextPoint())
            points.push_back(it.GetPoint());
    for (const KVCG_Point &p : points)
        Add(p);
}

void KVCG_ConvexHull::Add(KV_Iterator<KV_Point<double>> iterator) {
    for (; iterator.IsValid(); iterator.Increment())
        Add(iterator.Value());
}

KVCG_Polygon KVCG_ConvexHull::GetConvexHull() const {
    if (!HullComputed)
        ComputeConvexHull();
    return Hull;
}

void KVCG_ConvexHull::ComputeConvexHull() const {
    Points.EndSegment();
    HullComputed = true;
    Hull.Clear();
    if (TotalNumPoints < 3)
        return;
    const int32_t N = TotalNumPoints;
    std::vector<KVCG_Point> points;
    points.reserve(size_t(N));
    for (KVCG_LineIterator it = Points.GetIterator(); it.IsAnotherSegment(); it.NextSegment())
        for (; it.IsAnotherPoint(); it.NextPoint())
            points.push_back(it.GetPoint());
    const int32_t n = int32_t(points.size());
    KV_Assert(n == TotalNumPoints, SourceFile);
    if (n < 3)
        return;
    std::vector<PointRef> V(size_t(n) + 1);
    for (int32_t k = 0; k < n; ++k)
        V[k] = &points[k];
    const int32_t u = make_chain(V.data(), n, cmpl);
    // The start point is repeated so that the upper chain ends where the lower one began, hence
    // the n + 1 entries.
    V[n] = V[0];
    const int32_t h = make_chain(V.data() + u, n - u + 1, cmph);
    Hull.BeginSegment();
    for (int32_t k = 0; k < u + h; ++k)
        Hull.AddPoint(*V[k]);
    Hull.InsureLastPointEqualsFirst();
    Hull.EndSegment();
}
