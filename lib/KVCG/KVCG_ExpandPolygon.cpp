/*
 * Each edge of a polygon becomes a closed capsule drawn by a turtle cursor, and boolean operations
 * do the rest. ProcessPolygon serves both directions: it unites the capsules first and then adds
 * the result to the polygon or takes it away. The island removal works without capsules and unites
 * the rings alone.
 */
#include "KVCG_ExpandPolygon.h"

#include "KVCG_PolygonBinOp.h"
#include "KVCG_TurtleCursor.h"
#include "KV_Array.h"

#include <vector>

namespace {

enum OperationType { Operation_Expand = 0, Operation_Contract = 1 };

KVCG_Polygon MakeHalo(const KVCG_Point &P1, const KVCG_Point &P2, double Radius, uint32_t S) {
    const double D = KV_Distance(P1, P2);
    if (S > 0) {
        const double A = 180.0 / S;
        // The walk starts beside P1, on the left as seen towards P2, rounds P1, runs along the
        // right side, rounds P2 and is closed by the left side. With P1 (0,0), P2 (10,0), Radius 2
        // and S 2 the points are (0,2), (-2,0), (0,-2), (10,-2), (12,0), (10,2).
        KVCG_TurtleCursor t(P1, 0, false);
        t.TurnToFacePoint(P2, 0);
        t.TurnLeft(90, 0);
        t.GoForward(Radius);
        t.TurnLeft(90, 0);
        KVCG_Polygon halo;
        halo.BeginSegment();
        halo.AddPoint(t.GetLocation());
        for (uint32_t k = 0; k < S; ++k) {
            t.TurnLeft(A, Radius);
            halo.AddPoint(t.GetLocation());
        }
        t.GoForward(D);
        halo.AddPoint(t.GetLocation());
        for (uint32_t k = 0; k < S; ++k) {
            t.TurnLeft(A, Radius);
            halo.AddPoint(t.GetLocation());
        }
        halo.InsureLastPointEqualsFirst();
        halo.EndSegment();
        return halo;
    }
    KVCG_PolygonTurtleCursor t(P1, 0);
    t.TurnToFacePoint(P2, 0);
    t.TurnLeft(90, 0);
    t.GoForward(Radius);
    t.TurnLeft(90, 0);
    // The pen goes down once the turtle stands on the outline, so the way out from P1 is not
    // drawn.
    t.TogglePenDown();
    t.TurnLeft(180, Radius);
    t.GoForward(D);
    t.TurnLeft(180, Radius);
    return t.GetPolygon();
}

KVCG_Polygon ProcessPolygon(const KVCG_Polygon &Polygon, double Radius, OperationType Operation,
                            uint32_t Options) {
    if (Radius == 0)
        return Polygon;
    const uint32_t S = Options & 0xF;
    std::vector<KVCG_Polygon> halos;
    for (KVCG_PolygonIterator it = Polygon.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        bool havePrevious = false;
        KVCG_Point previous;
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            const KVCG_Point p = it.GetPoint();
            // A repeated point gives no direction for the turtle to face.
            if (havePrevious && p.x == previous.x && p.y == previous.y)
                continue;
            if (havePrevious)
                halos.push_back(MakeHalo(previous, p, Radius, S));
            previous = p;
            havePrevious = true;
        }
    }
    const int32_t N = int32_t(halos.size());
    if (N < 2)
        return Polygon;
    const uint32_t O = (Options & 0xF00) ? KVCG_PolygonBinOp::BinOpOption_Recenter : 0;
    KV_Array<KVCG_Polygon> array(N);
    for (int32_t k = 0; k < N; ++k)
        array[k] = halos[size_t(k)];
    const KVCG_Polygon united = KVCG_PerformBinaryOperation(array, N, KVCG_PolygonBinOp::BinOp_Union, O);
    // A 10 by 10 square contracted by 2 loses a band of that width inside its edges and keeps 6 by
    // 6.
    return KVCG_PerformBinaryOperation(Polygon, united,
                                       Operation == Operation_Expand ? KVCG_PolygonBinOp::BinOp_Union
                                                                     : KVCG_PolygonBinOp::BinOp_Difference,
                                       O);
}

} // namespace

KVCG_Polygon KVCG_ExpandPolygon(KVCG_Polygon Polygon, double Radius, uint32_t Options) {
    return ProcessPolygon(Polygon, Radius, Operation_Expand, Options);
}

KVCG_Polygon KVCG_ContractPolygon(KVCG_Polygon Polygon, double Radius, uint32_t Options) {
    return ProcessPolygon(Polygon, Radius, Operation_Contract, Options);
}

// A hole's ring, filled by itself, lies within the outer ring and vanishes in the union. Options
// go to the boolean operation unchanged here, whereas the two functions above translate their own
// bits.
KVCG_Polygon KVCG_RemoveInteriorIslandsFromPolygon(const KVCG_Polygon &Polygon, uint32_t Options) {
    std::vector<KVCG_Polygon> rings;
    for (KVCG_PolygonIterator it = Polygon.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        const int32_t n = it.GetNumPointsInCurrentSegment();
        if (n < 3)
            continue;
        KVCG_Polygon ring;
        ring.BeginSegment_Fast(n + 1);
        for (; it.IsAnotherPoint(); it.NextPoint())
            ring.AddPoint(it.GetPoint());
        ring.InsureLastPointEqualsFirst();
        ring.EndSegment();
        rings.push_back(ring);
    }
    if (rings.empty())
        return KVCG_Polygon();
    if (rings.size() == 1)
        return Polygon;
    KV_Array<KVCG_Polygon> array(int32_t(rings.size()));
    for (int32_t k = 0; k < array.GetLength(); ++k)
        array[k] = rings[size_t(k)];
    return KVCG_PerformBinaryOperation(array, array.GetLength(), KVCG_PolygonBinOp::BinOp_Union, Options);
}
