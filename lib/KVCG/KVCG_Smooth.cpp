/*
 * Rounds the corners of lines and rings by inserting points on a spline under tension through the
 * distinct input points. A segment becomes a linked chain of knots; the spline is solved first,
 * then points are inserted where the line still turns too sharply, and the chain is flattened into
 * a part whose inserted points are tagged with their input interval. When flags count, a segment
 * is first split into stretches by info and only the chosen ones are smoothed. Two passes then use
 * the tags to undo smoothing that made a part meet itself or another part, and only after that is
 * the result written.
 */
#include "KVCG_Smooth.h"

#include "KV_Assert.h"
#include "KV_Math.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <list>
#include <vector>

namespace {

const char *const SourceFile = "lib/KVCG/KVCG_Smooth";

// A knot is its own LeftKnot, and its RightKnot is the next knot (null for the last one); an
// inserted point refers to the two knots it lies between. The pair thus names the spline interval
// that begins at the point or contains it.
struct SmoothPoint {
    double x = 0, y = 0;
    // First the right-hand side of the linear system, then its solution: the second derivative by
    // s, divided by ScaledTension squared.
    double zx = 0, zy = 0; // spline coefficients of a knot
    double s = 0;          // cumulative chord length
    SmoothPoint *Next = nullptr, *Prev = nullptr;
    SmoothPoint *LeftKnot = nullptr, *RightKnot = nullptr;
    int32_t Knot = -1; // of a knot: its place in the chain, from 0
    KVCG_Info Info =
        nullptr; // of a knot: the last input point of its run; inserted points take their left knot's
};

// Points live in a deque so that insertions never move them; the links give the chain order.
struct ChainType {
    std::deque<SmoothPoint> Storage;
    SmoothPoint *First = nullptr, *Last = nullptr;
    // Equals the number of knots only until the first insertion; SmoothChain makes its decision on
    // it before that.
    int32_t NumPoints = 0;
    // Tension per unit of chord length, set by ComputeChainSmoothingParameters, which therefore
    // has to run before CreateNewPoint.
    double ScaledTension = 0;
};

// Uses up the points of the current segment but leaves the move to the next segment to the caller.
// Consecutive equal points become one knot, because a chord of length zero would later be divided
// by. The merged knot takes the info of the last of them: points p, p, q with infos a, b, c give
// two knots with infos b and c.
void CreateChain(KVCG_LineIterator &it, bool infos, ChainType &chain) {
    for (; it.IsAnotherPoint(); it.NextPoint()) {
        const KVCG_Point p = it.GetPoint();
        if (chain.Last && chain.Last->x == p.x && chain.Last->y == p.y) {
            if (infos)
                chain.Last->Info = it.GetInfo();
            continue;
        }
        SmoothPoint &sp = chain.Storage.emplace_back();
        sp.x = p.x;
        sp.y = p.y;
        sp.Info = infos ? it.GetInfo() : nullptr;
        sp.Prev = chain.Last;
        sp.LeftKnot = &sp;
        sp.Knot = chain.NumPoints;
        if (chain.Last) {
            chain.Last->Next = &sp;
            chain.Last->RightKnot = &sp;
        } else {
            chain.First = &sp;
        }
        chain.Last = &sp;
        ++chain.NumPoints;
    }
}

// A zero vector has no direction. For a closed ring the caller settles for angle 0; for an open
// line it asks for the error to be raised.
double TangentAngle(double tx, double ty, bool raiseOnZero) {
    if (tx == 0 && ty == 0) {
        if (raiseOnZero)
            KV_Math_RaiseArcTan2Error();
        return 0;
    }
    return std::atan2(ty, tx);
}

// Solves for the spline coefficients, x and y separately as functions of the chord length s. Needs
// at least three knots, since the open case reads the third knot from either end.
void ComputeChainSmoothingParameters(ChainType &chain, double Tension) {
    std::vector<SmoothPoint *> P;
    for (SmoothPoint *p = chain.First; p; p = p->Next)
        P.push_back(p);
    const size_t n = P.size();
    std::vector<double> h(n), ux(n), uy(n), w(n);
    P[0]->s = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const double dx = P[i + 1]->x - P[i]->x, dy = P[i + 1]->y - P[i]->y;
        h[i] = std::hypot(dx, dy);
        ux[i] = dx / h[i];
        uy[i] = dy / h[i];
        P[i + 1]->s = P[i]->s + h[i];
    }
    const double S = P[n - 1]->s;
    auto dist = [](const SmoothPoint *a, const SmoothPoint *b) {
        return std::hypot(a->x - b->x, a->y - b->y);
    };
    double phi1, phin;
    // A closed ring uses one tangent for both ends, taken from the knots on either side of the
    // joint, so that the curve passes the joint without a corner. The weights come from a parabola
    // through three unevenly spaced points and add up to zero: d1 = 1 and d2 = 3 give -2/3 + 3/4 -
    // 1/12 = 0.
    if (P[0]->x == P[n - 1]->x && P[0]->y == P[n - 1]->y) {
        const double d1 = dist(P[1], P[0]), d2 = dist(P[0], P[n - 2]);
        const double c0 = (d1 - d2) / (d1 * d2), c1 = d2 / ((d1 + d2) * d1), c2 = d1 / (d2 * (d1 + d2));
        phi1 = TangentAngle(c0 * P[0]->x + c1 * P[1]->x - c2 * P[n - 2]->x,
                            c0 * P[0]->y + c1 * P[1]->y - c2 * P[n - 2]->y, false);
        phin = phi1;
    } else {
        // An open line has knots on one side of each end only, so the slope is that of a parabola
        // through the end knot and the two next to it. With d1 = d2 = 1 the weights are -3/2, 2
        // and -1/2.
        const double d1 = dist(P[1], P[0]), d2 = dist(P[2], P[1]), d = d1 + d2;
        const double a0 = (d1 + d) / (d * d1), a1 = d / (d1 * d2), a2 = d1 / (d * d2);
        phi1 = TangentAngle(-a0 * P[0]->x + a1 * P[1]->x - a2 * P[2]->x,
                            -a0 * P[0]->y + a1 * P[1]->y - a2 * P[2]->y, true);
        const double e1 = dist(P[n - 1], P[n - 2]), e2 = dist(P[n - 2], P[n - 3]), e = e1 + e2;
        const double b0 = (e1 + e) / (e * e1), b1 = e / (e1 * e2), b2 = e1 / (e * e2);
        phin = TangentAngle(b0 * P[n - 1]->x - b1 * P[n - 2]->x + b2 * P[n - 3]->x,
                            b0 * P[n - 1]->y - b1 * P[n - 2]->y + b2 * P[n - 3]->y, true);
    }
    // The right-hand side is the change of unit direction at each knot, with the end tangents in
    // place of the chords that do not exist beyond the ends. An interior knot on a straight run
    // gets zero.
    P[0]->zx = ux[0] - std::cos(phi1);
    P[0]->zy = uy[0] - std::sin(phi1);
    for (size_t i = 1; i + 1 < n; ++i) {
        P[i]->zx = ux[i] - ux[i - 1];
        P[i]->zy = uy[i] - uy[i - 1];
    }
    P[n - 1]->zx = std::cos(phin) - ux[n - 2];
    P[n - 1]->zy = std::sin(phin) - uy[n - 2];

    // S / (n - 1) is the mean chord length, so scaling the whole line leaves sigma * h, and with
    // it the shape, unchanged. Five knots over a length of 40 with tension 2 give 4 * 2 / 40 =
    // 0.2, hence a delta of 2 on a chord of length 10.
    const double sigma = double(n - 1) * std::fabs(Tension) / S;
    chain.ScaledTension = sigma;
    // The matrix entries of one interval: diag is added at both of its knots, off couples the two.
    // Capping the exponent at 200 keeps exp finite on long chords. For a positive delta diag is
    // larger than off, so the matrix is diagonally dominant and the elimination needs no pivoting.
    auto terms = [sigma](double hh, double &diag, double &off) {
        const double delta = sigma * hh, E = std::exp(std::min(delta, 200.0));
        const double sinhv = (E - 1 / E) / 2, c = 1 / (hh * sinhv);
        diag = c * (delta * (E + 1 / E) / 2 - sinhv);
        off = c * (sinhv - delta);
    };
    double diag1, off1;
    terms(h[0], diag1, off1);
    P[0]->zx /= diag1;
    P[0]->zy /= diag1;
    w[0] = off1 / diag1;
    double offPrev = off1;
    // Forward elimination in place. Row i combines the interval before the knot and the one after
    // it; diag1 and offPrev still hold the former while D is computed and may be replaced only
    // afterwards. w keeps what the back substitution needs.
    for (size_t i = 1; i + 1 < n; ++i) {
        double di, oi;
        terms(h[i], di, oi);
        const double D = diag1 + di - offPrev * w[i - 1];
        P[i]->zx = (P[i]->zx - offPrev * P[i - 1]->zx) / D;
        P[i]->zy = (P[i]->zy - offPrev * P[i - 1]->zy) / D;
        w[i] = oi / D;
        diag1 = di;
        offPrev = oi;
    }
    const double Dn = diag1 - offPrev * w[n - 2];
    P[n - 1]->zx = (P[n - 1]->zx - offPrev * P[n - 2]->zx) / Dn;
    P[n - 1]->zy = (P[n - 1]->zy - offPrev * P[n - 2]->zy) / Dn;
    // Back substitution from knot n - 2 down to 0. The index is compared before it is decremented,
    // so the unsigned value does not wrap inside the body.
    for (size_t i = n - 1; i-- > 0;) {
        P[i]->zx -= w[i] * P[i + 1]->zx;
        P[i]->zy -= w[i] * P[i + 1]->zy;
    }
}

// Inserts the curve point halfway in s between two neighbours. The interval is taken from P1,
// because P2 may be the right knot, whose own links name the following interval. With knots at s =
// 0 and 8 and neighbours at 4 and 8, s is 6, Del1 is 6 and Del2 is 2. The position is computed
// from the knots and not from P1 and P2, so repeated halving does not pile up errors.
SmoothPoint *CreateNewPoint(ChainType &chain, SmoothPoint *P1, SmoothPoint *P2) {
    KV_AssertText((P1->Next == P2) && (P2->Prev == P1), "(P1->Next == P2) and (P2->Prev == P1)", SourceFile);
    SmoothPoint *L = P1->LeftKnot, *R = P1->RightKnot;
    const double s = (P1->s + P2->s) / 2;
    const double DelS = R->s - L->s, Del1 = s - L->s, Del2 = DelS - Del1;
    KV_AssertText(DelS > 0.0 && Del1 > 0.0 && Del2 > 0.0, "DelS > 0.0 and Del1 > 0.0 and Del2 > 0.0",
                  SourceFile);
    const double sigma = chain.ScaledTension;
    const double E1 = std::exp(std::min(sigma * Del1, 200.0)), E2 = std::exp(std::min(sigma * Del2, 200.0));
    // E1 * E2 stands for the exponential over the whole interval. With both exponents capped at
    // 200 it stays below about 5e173, which a double can hold.
    const double sinh1 = (E1 - 1 / E1) / 2, sinh2 = (E2 - 1 / E2) / 2, sinhS = (E1 * E2 - 1 / (E1 * E2)) / 2;
    SmoothPoint &np = chain.Storage.emplace_back();
    // At Del1 = 0 the hyperbolic part gives L->zx and the linear part L->x - L->zx, which add up
    // to L->x: the curve goes through its knots.
    np.x = (R->zx * sinh1 + L->zx * sinh2) / sinhS + ((R->x - R->zx) * Del1 + (L->x - L->zx) * Del2) / DelS;
    np.y = (R->zy * sinh1 + L->zy * sinh2) / sinhS + ((R->y - R->zy) * Del1 + (L->y - L->zy) * Del2) / DelS;
    np.s = s;
    np.LeftKnot = L;
    np.RightKnot = R;
    np.Info = L->Info;
    np.Prev = P1;
    np.Next = P2;
    P1->Next = &np;
    P2->Prev = &np;
    ++chain.NumPoints;
    return &np;
}

// Splits sides until the line is flat enough at each interior point or the sides are too short.
// The first and last points lack a neighbour and are not tested, not even at the joint of a ring.
// A split leaves no side shorter than half of MinSegmentLength, so the queue runs dry: with a
// minimum of 1, a side of 3 is halved to 1.5 and 0.75 and then left alone.
void AddSmoothingPointsToChain(ChainType &chain, const KVCG_SmoothingParametersType &params) {
    // The cosine of the angle between the two sides from which a point counts as flat. A MaxAngle
    // of 10 gives cos 170 degrees, about -0.985: sides at 175 degrees (-0.996) are accepted, sides
    // at 160 degrees (-0.940) get more points.
    const double C = std::cos((180.0 - params.MaxAngle) * M_PI / 180.0);
    std::deque<SmoothPoint *> queue;
    for (SmoothPoint *p = chain.First->Next; p && p != chain.Last; p = p->Next)
        queue.push_back(p);
    while (!queue.empty()) {
        SmoothPoint *P = queue.front();
        queue.pop_front();
        SmoothPoint *A = P->Prev, *B = P->Next;
        const double ax = A->x - P->x, ay = A->y - P->y, bx = B->x - P->x, by = B->y - P->y;
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        // The product of the lengths is tested first, so that the quotient is not formed with a
        // vanishing divisor.
        if (la * lb < 1e-29 || (ax * bx + ay * by) / (la * lb) <= C)
            continue;
        const double DelS21 = P->s - A->s, DelS23 = B->s - P->s;
        KV_AssertText(DelS21 > 0, "DelS21 > 0", SourceFile);
        KV_AssertText(DelS23 > 0, "DelS23 > 0", SourceFile);
        bool inserted = false;
        if (DelS21 >= params.MinSegmentLength) {
            queue.push_back(CreateNewPoint(chain, A, P));
            inserted = true;
        }
        if (DelS23 >= params.MinSegmentLength) {
            queue.push_back(CreateNewPoint(chain, P, B));
            inserted = true;
        }
        // P has new neighbours, so its angle has to be tested again, after the points already
        // waiting.
        if (inserted)
            queue.push_back(P);
    }
}

// A point of a smoothed part: an input point (Interval < 0), or one inserted on the spline between
// input points Interval and Interval + 1 of the part (counted over the whole part when it is smoothed
// piecewise).
struct TaggedPoint {
    KVCG_Point P;
    KVCG_Info Info;
    int32_t Interval;
};
using TaggedPart = std::vector<TaggedPoint>;

// The segment at the iterator smoothed as a whole; the intervals of its inserted points are counted
// from intervalBase.
TaggedPart SmoothChain(KVCG_LineIterator &it, bool infos, const KVCG_SmoothingParametersType &params,
                       int32_t intervalBase) {
    ChainType chain;
    CreateChain(it, infos, chain);
    const int32_t n = chain.NumPoints;
    // Two knots have no corner to round. A closed chain of three runs out and back along one edge:
    // the knots on either side of its joint coincide and give no tangent. Such chains only have
    // their repeated points merged.
    const bool closedTriple = n == 3 && chain.First->x == chain.Last->x && chain.First->y == chain.Last->y;
    if (n > 2 && !closedTriple) {
        ComputeChainSmoothingParameters(chain, params.Tension);
        AddSmoothingPointsToChain(chain, params);
    }
    TaggedPart part;
    part.reserve(static_cast<size_t>(chain.NumPoints));
    // Knots are tagged -1 so that the later passes keep them. A point inserted between knots 2 and
    // 3 with an intervalBase of 10 is tagged 12.
    for (SmoothPoint *p = chain.First; p; p = p->Next)
        part.push_back({KVCG_Point(p->x, p->y), infos ? p->Info : nullptr,
                        p->Knot >= 0 ? -1 : intervalBase + p->LeftKnot->Knot});
    return part;
}

// Twice the signed area of the triangle o, a, b: positive for a counter-clockwise turn, zero when
// the three are collinear. The points (0,0), (2,0), (1,1) give 2.
double Orientation(const KVCG_Point &o, const KVCG_Point &a, const KVCG_Point &b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Looks only at the extent of ab, so the answer is meaningful only for a p already known to lie on
// the line through a and b.
bool OnSegment(const KVCG_Point &a, const KVCG_Point &b, const KVCG_Point &p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Whether the closed segments ab and cd have a point in common.
bool SegmentsMeet(const KVCG_Point &a, const KVCG_Point &b, const KVCG_Point &c, const KVCG_Point &d) {
    const double o1 = Orientation(c, d, a), o2 = Orientation(c, d, b);
    const double o3 = Orientation(a, b, c), o4 = Orientation(a, b, d);
    // Strictly opposite signs on both edges mean a crossing inside both. A zero is left to the end
    // point tests below, which find touches and collinear overlaps.
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
        return true;
    return (o1 == 0 && OnSegment(c, d, a)) || (o2 == 0 && OnSegment(c, d, b)) ||
           (o3 == 0 && OnSegment(a, b, c)) || (o4 == 0 && OnSegment(a, b, d));
}

// Whether two edges that share the vertex s fold back over each other (p and q the far ends).
bool FoldsBack(const KVCG_Point &s, const KVCG_Point &p, const KVCG_Point &q) {
    // With s = (0,0), p = (2,0) and q = (5,0) the product is 10 and the edges overlap; with q =
    // (-5,0) it is -10 and they run straight on through s.
    return Orientation(s, p, q) == 0 && (p.x - s.x) * (q.x - s.x) + (p.y - s.y) * (q.y - s.y) > 0;
}

// The points of the part that begin an edge crossing or touching another edge (neighbours only
// where they fold back); each edge runs from its point to the next distinct one. A sweep in x keeps
// the edges whose x range reaches the current one.
std::vector<size_t> EdgesThatMeet(const TaggedPart &part, bool closed) {
    std::vector<size_t> start; // the distinct points, by index
    for (size_t k = 0; k < part.size(); ++k)
        if (start.empty() || part[k].P != part[start.back()].P)
            start.push_back(k);
    std::vector<size_t> met;
    if (start.size() < 3)
        return met;
    const size_t n = start.size() - 1; // edges
    const auto from = [&](size_t e) -> const KVCG_Point & { return part[start[e]].P; };
    const auto to = [&](size_t e) -> const KVCG_Point & { return part[start[e + 1]].P; };
    std::vector<size_t> order(n);
    for (size_t e = 0; e < n; ++e)
        order[e] = e;
    const auto minX = [&](size_t e) { return std::min(from(e).x, to(e).x); };
    const auto maxX = [&](size_t e) { return std::max(from(e).x, to(e).x); };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return minX(a) < minX(b); });
    std::vector<size_t> active;
    for (const size_t e : order) {
        const double x = minX(e);
        active.erase(std::remove_if(active.begin(), active.end(), [&](size_t f) { return maxX(f) < x; }),
                     active.end());
        const double low = std::min(from(e).y, to(e).y), high = std::max(from(e).y, to(e).y);
        for (const size_t f : active) {
            if (std::max(from(f).y, to(f).y) < low || std::min(from(f).y, to(f).y) > high)
                continue;
            const size_t i = std::min(e, f), j = std::max(e, f);
            bool meet;
            // Neighbours share a vertex, which SegmentsMeet would report each time. As i is the
            // earlier edge, the shared vertex is to(i); in a closed part the first and last edges
            // also share one, from(i).
            if (j == i + 1)
                meet = FoldsBack(to(i), from(i), to(j));
            else if (closed && i == 0 && j == n - 1)
                meet = FoldsBack(from(i), to(i), from(j));
            else
                meet = SegmentsMeet(from(i), to(i), from(j), to(j));
            if (meet) {
                // These are indices of points in the part, not edge numbers, and one may be listed
                // several times.
                met.push_back(start[i]);
                met.push_back(start[j]);
            }
        }
        active.push_back(e);
    }
    return met;
}

// Smooths less where the smoothing made the part cross or touch itself: the inserted points of
// every interval an offending edge runs in are dropped, so that the interval goes back to its
// straight input edge, until the part is as simple as its input points allow. The input points
// always stay.
void KeepSimple(TaggedPart &part) {
    // Determined once, because the first and last points are input points and are not dropped: a
    // closed part stays closed.
    const bool closed = part.size() > 3 && part.front().P == part.back().P;
    for (;;) {
        const std::vector<size_t> met = EdgesThatMeet(part, closed);
        std::vector<int32_t> intervals;
        for (const size_t k : met) {
            // An edge begins at point k and ends at the next distinct point.
            size_t end = k + 1;
            while (end < part.size() && part[end].P == part[k].P)
                ++end;
            // An edge counts for an interval when either of its ends was inserted there. An edge
            // from input point 4 to the first point inserted after it gives the tags -1 and 4, so
            // all points of interval 4 go.
            for (const size_t p : {k, std::min(end, part.size() - 1)})
                if (part[p].Interval >= 0)
                    intervals.push_back(part[p].Interval);
        }
        // Any edges that still meet now run between input points and stay. Otherwise another round
        // is needed, since a restored straight edge may meet something the curve avoided; each
        // round removes at least one whole interval, so the rounds come to an end.
        if (intervals.empty())
            return;
        std::sort(intervals.begin(), intervals.end());
        part.erase(std::remove_if(part.begin(), part.end(),
                                  [&](const TaggedPoint &t) {
                                      return t.Interval >= 0 &&
                                             std::binary_search(intervals.begin(), intervals.end(),
                                                                t.Interval);
                                  }),
                   part.end());
    }
}

// The edges of a part, each from a point to the next distinct one, with their extents.
struct PartEdge {
    // From and To index the points of the part, so an edge is valid only until points are erased;
    // KeepPartsApart collects the edges anew in each round.
    size_t Part, From, To;
    double MinX, MaxX, MinY, MaxY;
};

void CollectPartEdges(const std::vector<TaggedPart> &parts, std::vector<PartEdge> &edges) {
    for (size_t p = 0; p < parts.size(); ++p) {
        const TaggedPart &part = parts[p];
        size_t from = 0;
        for (size_t k = 1; k < part.size(); ++k) {
            if (part[k].P == part[from].P)
                continue;
            const KVCG_Point &a = part[from].P, &b = part[k].P;
            edges.push_back(
                {p, from, k, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)});
            from = k;
        }
    }
}

// Smooths less where the smoothing made two parts cross or touch each other, as KeepSimple does
// within a part: two rings of one contour that pass close by each other (a ring about one node
// beside a long one) each bulge as they are smoothed and would otherwise cross. The input points
// always stay.
void KeepPartsApart(std::vector<TaggedPart> &parts) {
    if (parts.size() < 2)
        return;
    for (;;) {
        std::vector<PartEdge> edges;
        CollectPartEdges(parts, edges);
        std::sort(edges.begin(), edges.end(),
                  [](const PartEdge &e, const PartEdge &f) { return e.MinX < f.MinX; });
        std::vector<std::vector<int32_t>> intervals(parts.size());
        std::vector<size_t> active;
        for (size_t k = 0; k < edges.size(); ++k) {
            const PartEdge &e = edges[k];
            active.erase(std::remove_if(active.begin(), active.end(),
                                        [&](size_t f) { return edges[f].MaxX < e.MinX; }),
                         active.end());
            // Pairs within one part are passed over here, since KeepSimple has already run on each
            // part by itself. Both edges of a meeting pair give up their intervals, not just one
            // of them.
            for (const size_t fi : active) {
                const PartEdge &f = edges[fi];
                if (f.Part == e.Part || f.MaxY < e.MinY || f.MinY > e.MaxY)
                    continue;
                const TaggedPart &a = parts[e.Part], &b = parts[f.Part];
                if (!SegmentsMeet(a[e.From].P, a[e.To].P, b[f.From].P, b[f.To].P))
                    continue;
                for (const PartEdge *g : {&e, &f})
                    for (const size_t q : {g->From, g->To})
                        if (parts[g->Part][q].Interval >= 0)
                            intervals[g->Part].push_back(parts[g->Part][q].Interval);
            }
            active.push_back(k);
        }
        bool dropped = false;
        for (size_t p = 0; p < parts.size(); ++p) {
            std::vector<int32_t> &drop = intervals[p];
            if (drop.empty())
                continue;
            std::sort(drop.begin(), drop.end());
            const size_t before = parts[p].size();
            parts[p].erase(std::remove_if(parts[p].begin(), parts[p].end(),
                                          [&](const TaggedPoint &t) {
                                              return t.Interval >= 0 &&
                                                     std::binary_search(drop.begin(), drop.end(), t.Interval);
                                          }),
                           parts[p].end());
            dropped |= parts[p].size() != before;
        }
        // Meetings between edges of input points name no interval, so they cannot keep the loop
        // running.
        if (!dropped)
            return;
    }
}

void AppendPart(const TaggedPart &part, bool infos, KVCG_Line &result) {
    result.BeginSegment_Fast(static_cast<int32_t>(part.size()));
    for (const TaggedPoint &t : part) {
        if (infos)
            result.AddPoint(t.P, t.Info);
        else
            result.AddPoint(t.P);
    }
    result.EndSegment();
}

// Smooths one segment as a whole into one part.
void SmoothWholeSegment(KVCG_LineIterator &it, bool infos, const KVCG_SmoothingParametersType &params,
                        std::vector<TaggedPart> &parts) {
    TaggedPart part = SmoothChain(it, infos, params, 0);
    KeepSimple(part);
    parts.push_back(std::move(part));
}

// A run of edges that are treated alike. Its line holds one segment, including the end points it
// shares with the stretches beside it.
struct MetaSegmentStruct {
    bool Smooth = false;
    KVCG_Line Line;
};

void AppendStretch(std::list<MetaSegmentStruct> &list,
                   const std::vector<std::pair<KVCG_Point, KVCG_Info>> &pts, bool smooth) {
    // A lone point has no edge. This occurs when the match changes at the last point of a segment,
    // which already closes the stretch before.
    if (pts.size() < 2)
        return;
    MetaSegmentStruct m;
    m.Smooth = smooth;
    m.Line.AddUninitializedInfo();
    m.Line.BeginSegment();
    for (const auto &[p, info] : pts)
        m.Line.AddPoint(p, info);
    m.Line.EndSegment();
    list.push_back(m);
}

// Cuts each segment into stretches by whether the info matches params.Info, smooths the chosen
// ones and joins them all again into one part per segment. Segments of fewer than two points are
// left out of the result.
void SmoothPiecewise(const KVCG_Line &aLine, const KVCG_SmoothingParametersType &params,
                     std::vector<TaggedPart> &parts) {
    KV_AssertText(aLine.HasInfo() || aLine.GetSize() == 0, "aLine.HasInfo() or (aLine.GetSize() == 0)",
                  SourceFile);
    const bool infos = aLine.HasInfo();
    for (KVCG_LineIterator it = aLine.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        if (it.GetNumPointsInCurrentSegment() < 2)
            continue;
        const bool closed = it.IsCurrentSegmentClosed();
        // CreateMetaSegmentList
        std::list<MetaSegmentStruct> list;
        std::vector<std::pair<KVCG_Point, KVCG_Info>> stretch;
        bool stretchMatch = false;
        auto smoothFlag = [&](bool match) {
            return params.FlagMeaning == SmoothFlag_SmoothWhereDifferent ? !match : match;
        };
        // The info of a point decides for the edge that leaves it, so the point where the match
        // changes ends one stretch and also begins the next. With params.Info = a, points with
        // infos a, a, b, b give the stretches 0-1-2 (match) and 2-3 (no match).
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            const KVCG_Info info = infos ? it.GetInfo() : nullptr;
            const bool match = info == params.Info;
            if (stretch.empty()) {
                stretchMatch = match;
                stretch.emplace_back(it.GetPoint(), info);
                continue;
            }
            stretch.emplace_back(it.GetPoint(), info);
            if (match != stretchMatch) {
                AppendStretch(list, stretch, smoothFlag(stretchMatch));
                stretch.clear();
                stretch.emplace_back(it.GetPoint(), info);
                stretchMatch = match;
            }
        }
        AppendStretch(list, stretch, smoothFlag(stretchMatch));
        // CombineFirstAndLastMetaSegmentsIfNecessary
        if (closed && list.size() >= 2 && list.front().Smooth && list.back().Smooth) {
            // The start of a ring is an arbitrary place, and smoothing both stretches apart would
            // leave a corner there. The last stretch is continued by the first, which turns the
            // joint into an interior knot; the ring then begins where the first stretch ended and
            // is still closed.
            KVCG_Line merged;
            merged.AddUninitializedInfo();
            merged.BeginSegment();
            for (const KVCG_Line *part : {&list.back().Line, &list.front().Line}) {
                KVCG_LineIterator pi = part->GetIterator();
                pi.IsAnotherSegment();
                const int32_t count = pi.GetNumPointsInCurrentSegment();
                // The joint is the last point of the back stretch and the first of the front one;
                // only the latter copy is added, as a repeat would otherwise enter the merged
                // line.
                for (int32_t k = 0; k < count; ++k, pi.NextPoint())
                    if (part == &list.front().Line || k + 1 < count)
                        merged.AddPoint(pi.GetPoint(), pi.GetInfo());
            }
            merged.EndSegment();
            list.back().Line = merged;
            list.pop_front();
        }
        // SmoothMetaSegments and DecodeMetaSegmentsList: the stretches smoothed one by one and
        // joined into one part, whose intervals are numbered over the whole part.
        if (list.empty())
            continue;
        TaggedPart joined;
        int32_t intervalBase = 0;
        for (auto m = list.begin(); m != list.end(); ++m) {
            const bool another = std::next(m) != list.end();
            KVCG_LineIterator PointIter = m->Line.GetIterator();
            if (!PointIter.IsAnotherSegment())
                continue;
            const int32_t count = PointIter.GetNumPointsInCurrentSegment();
            TaggedPart smoothed;
            if (m->Smooth) {
                smoothed = SmoothChain(PointIter, true, params, intervalBase);
            } else {
                for (; PointIter.IsAnotherPoint(); PointIter.NextPoint())
                    smoothed.push_back({PointIter.GetPoint(), PointIter.GetInfo(), -1});
            }
            // A stretch has at least as many points as knots, so the numbers of two stretches
            // cannot coincide: stretches of 5 and 4 points get the bases 0 and 5. Gaps do no harm,
            // since the numbers serve only as labels.
            intervalBase += count;
            // The next stretch begins with this same point, and its copy carries the same info, so
            // the earlier one is dropped. The last stretch keeps its end.
            if (another && !smoothed.empty())
                smoothed.pop_back();
            joined.insert(joined.end(), smoothed.begin(), smoothed.end());
            PointIter.NextSegment();
            KV_AssertText(!PointIter.IsAnotherSegment(), "not PointIter.IsAnotherSegment()", SourceFile);
        }
        KeepSimple(joined);
        parts.push_back(std::move(joined));
    }
}

} // namespace

KVCG_Line KVCG_Smooth(const KVCG_Line &aLine, const KVCG_SmoothingParametersType &SmoothingParameters) {
    // Such a high tension returns the line as it is, before the other parameters are checked.
    if (SmoothingParameters.Tension > 49.0)
        return aLine;
    // The splitting of sides ends only because this length is positive.
    KV_AssertText(SmoothingParameters.MinSegmentLength > 0.0, "SmoothingParameters.MinSegmentLength > 0.0",
                  SourceFile);
    KV_AssertText(SmoothingParameters.MaxAngle > 0.0 && SmoothingParameters.MaxAngle <= 30,
                  "SmoothingParameters.MaxAngle > 0.0 and SmoothingParameters.MaxAngle <= 30", SourceFile);
    KV_AssertText(SmoothingParameters.Tension > 0.0, "SmoothingParameters.Tension > 0.0", SourceFile);
    KVCG_Line result(4096);
    std::vector<TaggedPart> parts;
    // Piecewise smoothing gives each point an info, possibly null, so the result needs room for
    // infos in that case; otherwise it follows the input.
    bool infos = true;
    if (SmoothingParameters.FlagMeaning == SmoothFlag_Ignore) {
        infos = aLine.HasInfo();
        for (KVCG_LineIterator it = aLine.GetIterator(); it.IsAnotherSegment(); it.NextSegment())
            SmoothWholeSegment(it, infos, SmoothingParameters, parts);
    } else {
        SmoothPiecewise(aLine, SmoothingParameters, parts);
    }
    // Compares all parts with each other, so it must wait until the last one is smoothed, and it
    // must come before the output, which no longer carries interval tags.
    KeepPartsApart(parts);
    if (infos)
        result.AddUninitializedInfo();
    for (const TaggedPart &part : parts)
        AppendPart(part, infos, result);
    result.FreeExcessCapacity();
    return result;
}

KVCG_Polygon KVCG_Smooth(const KVCG_Polygon &aPolygon,
                         const KVCG_SmoothingParametersType &SmoothingParameters) {
    if (SmoothingParameters.Tension > 49.0)
        return aPolygon;
    KVCG_Polygon result;
    // Smooths the rings as plain lines. The assignment through the base reference replaces only
    // the line part of the result, and the interior flag is then set outright instead of being
    // taken from aPolygon.
    static_cast<KVCG_Line &>(result) =
        KVCG_Smooth(static_cast<const KVCG_Line &>(aPolygon), SmoothingParameters);
    result.SetInteriorReversed(false);
    return result;
}
