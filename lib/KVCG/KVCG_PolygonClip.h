#pragma once
// The scan-beam sweep (Vatti's algorithm, for doubles) under the polygon boolean operations. It
// takes two sets of closed curves, the subject and the clip, already placed in a working frame,
// and an operation (intersection or union, either operand optionally counted as its complement);
// it sweeps a horizontal line up through every vertex and crossing and assembles the closed
// boundary curves of the result. Ties are broken by random nudges of about 1e-11 relative, and any
// inconsistency ends the attempt with KVCG_PolygonBinopAttemptFailureException, so that the caller
// can retry in another frame. The working storage, the random generator and the settings of a sweep
// are a SweepState of its own: each binary operation opens a SweepScope, and the sweep's functions
// reach the state of the calling thread's innermost scope, so sweeps on several threads never meet.
//
// An intersection needs no more of an operand than lies within the other operand's extent (when
// that operand's inside is not reversed): before the sweep, each run of consecutive vertices beyond
// one side of the other's widened extent keeps only its first and last vertex. The chord that takes
// the run's place stays beyond that side, so the operand's inside within the extent is unchanged,
// and the heights of the dropped vertices are still swept, so the edges that remain meet exactly
// the beams they met before and the result keeps its bits.

#include "KVCG_Line.h"
#include "KV_MemoryPool.h"
#include "KV_RandomGenerator.h"

#include <cstdint>
#include <vector>

// Thrown inside an attempt; the number names the check that failed.
class KVCG_PolygonBinopAttemptFailureException {
public:
    explicit KVCG_PolygonBinopAttemptFailureException(int check) : Check(check) {}
    int Check;
};

namespace KVCG_PolygonClip {

extern const double Delta;
extern const double DeltaTweek1;
extern const double DeltaTweek2;
extern const double DistanceTypeMin;
extern const double DistanceTypeMax;

// The working state of one sweep.
struct SweepState {
    SweepState();
    SweepState(const SweepState &) = delete;
    SweepState &operator=(const SweepState &) = delete;

    double TweekMagnitude = 1e-8;
    bool ReverseSubjectInside = false;
    bool ReverseClipInside = false;
    // Whether an intersection drops the vertices far outside the other operand's extent first (off,
    // the sweep takes every vertex; the results are the same).
    bool TrimToOverlap = true;
    KV_QuickUniformDistributionRandomGenerator RandomNumberGenerator;
    KV_MemoryPool EdgePool;
    KV_MemoryPool LMTNodePool;
    KV_MemoryPool PolygonCurveNodePool;
    KV_MemoryPool PolygonCurveObjPool;
    KV_MemoryPool ITNodePool;
};

// Makes a fresh state the calling thread's current one for the life of the scope; the one current
// before comes back afterwards. Not to be shared between threads.
class SweepScope {
public:
    SweepScope();
    ~SweepScope();
    SweepScope(const SweepScope &) = delete;
    SweepScope &operator=(const SweepScope &) = delete;

private:
    SweepState Own;
    SweepState *Previous;
};

// The state of the calling thread's innermost scope (without one, a state of the thread's own).
SweepState &CurrentState();

enum PolygonType : int32_t { Polygon_Subject = 0, Polygon_Clip = 1 };
enum PolygonOperationCodeType : int32_t { Operation_Intersection = 0, Operation_Union = 1 };

// Delta-equality of b to a, relative to a.
inline bool DeltaEqual(double a, double b) {
    const double d = a - b;
    if (a < Delta && a > -Delta)
        return d <= Delta && d >= -Delta;
    const double r = d / a;
    return r <= Delta && r >= -Delta;
}
double Nudge(double v);
double Tweak(double v);

// The smallest box holding a set of points; empty while it holds none.
struct Extent {
    double XMin = DistanceTypeMax;
    double YMin = DistanceTypeMax;
    double XMax = DistanceTypeMin;
    double YMax = DistanceTypeMin;
    bool IsEmpty() const { return XMin > XMax; }
    void Include(double x, double y);
    // The box grown on every side by a margin far above the sweep's nudges and rounding.
    Extent Widened() const;
};

struct CurveNode {
    double x;
    double y;
    KVCG_Info Info;
    CurveNode *Next;
};

class LocalMinimaTableObj;

class PolygonCurveObj {
public:
    void Initialize() {
        Head = Tail = Cursor = nullptr;
        Next = nullptr;
    }
    // Appends a tweaked point, separated in y from the tail; returns its node for the info.
    CurveNode *AddToEnd(double x, double y);
    CurveNode *AddToBeginning(double x, double y);
    CurveNode *Add(double x, double y) { return AddToEnd(x, y); }
    // Splice another curve after or before this one; the other is left empty.
    void Append(PolygonCurveObj &other);
    void Prepend(PolygonCurveObj &other);
    // Closes the curve; false when it is too small to keep.
    bool CheckEndpoints();
    void ComputeBounds(LocalMinimaTableObj &table, PolygonType type);
    bool VerifyAllSegmentsAreNotDegenerate() const;
    void AddToExtent(Extent &extent) const;
    // Each run of consecutive nodes beyond one side of the box keeps its first and last node, the
    // heights of the others going to droppedY; a run is kept whole where its ends are too close in
    // y to bound an edge. False, with every height in droppedY, when the whole curve lies beyond
    // one side: it then adds nothing inside the box.
    bool DropRunsBeyond(const Extent &box, std::vector<double> &droppedY);

    CurveNode *Head;
    CurveNode *Tail;
    CurveNode *Cursor;
    PolygonCurveObj *Next;
};

class PolygonObj {
public:
    PolygonObj() = default;
    // A new curve from the pool, not yet in the list.
    static PolygonCurveObj *NewCurve();
    // Pushes the curve to the front when its end points close it, else drops it.
    void Add(PolygonCurveObj *curve);
    void PushFront(PolygonCurveObj *curve) {
        curve->Next = Head;
        Head = curve;
    }
    void ComputeBounds(LocalMinimaTableObj &table, PolygonType type);
    bool VerifyAllSegmentsAreNotDegenerate() const;
    Extent ComputeExtent() const;
    // Drops the runs of every curve beyond the box, and the curves that lie wholly beyond one side.
    void DropRunsBeyond(const Extent &box, std::vector<double> &droppedY);

    PolygonCurveObj *Head = nullptr;
    PolygonCurveObj *Current = nullptr;
};

// The fields the sweep reads for every active edge in every beam come first, within one cache line.
struct EdgeType {
    double XBot;
    double XTop;
    double YTop;
    double Slope;
    EdgeType *Next;
    EdgeType *SortedNext;
    int32_t Type;
    int32_t Side;
    // The edge's place in the active edge table's array, while it is in the table.
    int32_t Position;
    KVCG_Info Info;
    PolygonCurveObj *Curve;
    EdgeType *Prev;
    EdgeType *Successor;
};

struct LMTNode {
    double Y;
    EdgeType *Head;
    LMTNode *Next;
};

// The local minima in increasing y, each with its pairs of bounds.
class LocalMinimaTableObj {
public:
    LocalMinimaTableObj();
    void AddLocalMinima(double y, EdgeType *first, EdgeType *second);
    // Links the collected minima into the table; called once after the last AddLocalMinima.
    void Finish();
    LMTNode *First() const { return Head->Next; }
    // Reports each violated invariant; answers whether the table is sound.
    bool Check() const;
    LMTNode *GetTail() const { return Tail; }

private:
    struct Pending {
        double Y;
        int32_t Sequence;
        EdgeType *First;
        EdgeType *Second;
    };
    std::vector<Pending> Collected;
    LMTNode *Head;
    LMTNode *Tail;
};

// Distinct y values still to be swept, lowest first: those marked as the sweep goes, and a list
// given whole before it starts.
class ScanBeamTableObj {
public:
    void Mark(double y);
    // Takes every value of the list (in any order, repeats allowed) at once.
    void MarkAll(std::vector<double> ys);
    bool HasValue() const { return !Heap.empty() || Listed[Given] < DistanceTypeMax; }
    // Removes and returns the lowest value (DistanceTypeMax when empty).
    double TakeLowest();
    double PeekLowest() const {
        const double listed = Listed[Given];
        return Heap.empty() || listed < Heap.front() ? listed : Heap.front();
    }
    bool Check() const;

private:
    std::vector<double> Heap;
    // The list given whole, sorted and ended by DistanceTypeMax, and the first of its values not yet
    // taken.
    std::vector<double> Listed{DistanceTypeMax};
    size_t Given = 0;
};

struct ITNode {
    double X;
    double Y;
    EdgeType *E1;
    EdgeType *E2;
    ITNode *Next;
};

class IntersectionTableObj {
public:
    IntersectionTableObj();
    void Add(EdgeType *e1, EdgeType *e2, double x, double y);
    bool Check() const;
    ITNode *Head;
    ITNode *Tail;
};

// The edges crossing the sweep line, left to right. After a beam the edges that go on start the
// next one where the beam's top left them, so an edge's current bottom is its XTop; XBot keeps the
// bottom of the latest beam, for the crossings inside it. An edge entering the table has its XTop
// set to its XBot.
// The beam's terminating edges are gathered in table order while the tops are computed, so that
// only they are visited at the top of the beam. The edges are also held in an array in table
// order, which the walk over every edge in every beam reads: its loads do not wait on each other
// as a walk along the links does.
class ActiveEdgeTableObj {
public:
    ActiveEdgeTableObj();
    static double Bottom(const EdgeType *e) { return e->XTop; }
    EdgeType *FindInsertationLocation(double &x);
    void AddEdgePair(EdgeType *a, EdgeType *b, double y, PolygonOperationCodeType code);
    void SwapEdges(EdgeType *e1, EdgeType *e2);
    void FillIntersectionTable(double yt, double yb, IntersectionTableObj &table);
    void ProcessTerminatingEdges(double yt, ScanBeamTableObj &scanBeams, PolygonObj &output);
    void ReplaceEdge(EdgeType *oldEdge, EdgeType *newEdge);
    void DeleteEdgePair(EdgeType *e, EdgeType *f);
    bool Check() const;

    EdgeType *Head;
    EdgeType *Tail;
    EdgeType *SortedHead;
    EdgeType *SortedTail;

private:
    static void Enter(EdgeType *e) { e->XTop = e->XBot; }
    // The array's edges from position first on learn their places.
    void Renumber(size_t first);
    void ProcessTerminatingEdge(EdgeType *e, double yt, ScanBeamTableObj &scanBeams, PolygonObj &output);
    void ProcessAllTerminatingEdges(double yt, ScanBeamTableObj &scanBeams, PolygonObj &output);

    // Whether the tops of the latest beam were computed, and the edges ending at that top, in table
    // order.
    bool TopsComputed = false;
    double TopY = 0;
    std::vector<EdgeType *> Terminating;
    // The edges between Head and Tail, left to right.
    std::vector<EdgeType *> Order;
};

void AddLocalMin(EdgeType *a, EdgeType *b, double x, double y);
void AddLocalMax(EdgeType *e, EdgeType *f, double x, double y, ActiveEdgeTableObj &aet, PolygonObj &output);

// The sweep: output receives the closed result curves, valid until ClearPools. An intersection
// may drop vertices of the operands' curves first (see the top of this file).
void PerformPolygonBinaryOperation(PolygonObj &subject, PolygonObj &clip, PolygonOperationCodeType code,
                                   PolygonObj &output);

// Frees every item of the current state's pools at once.
void ClearPools();

} // namespace KVCG_PolygonClip
