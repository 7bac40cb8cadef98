#include "KVCG_PolygonClip.h"

#include "KV_Assert.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

namespace KVCG_PolygonClip {

const double Delta = 9.999999999999985e-12;
const double DeltaTweek1 = 0.9999999999899;
const double DeltaTweek2 = 1.0000000000101;
const double DistanceTypeMin = -DBL_MAX;
const double DistanceTypeMax = DBL_MAX;

namespace {

const char *const SourceFile = "lib/KVCG/KVCG_PolygonClip";

// Numbers of the checks that end an attempt.
enum FailureCheck : int {
    Failure_PairIsOneEdge = 1,
    Failure_PairXBotDiffers,
    Failure_PairTypeDiffers,
    Failure_MinimumSidesEqual,
    Failure_MinimaTableExhausted,
    Failure_ImpossibleCrossing,
    Failure_OneCurveAtSelfCrossing,
    Failure_MaximumEdgesApart,
    Failure_MergedSidesEqual,
    Failure_OtherEdgeMissing,
    Failure_CrossingNotAdjacent,
    Failure_BadCurve,
    Failure_MaximumWithoutCurve,
    Failure_ActiveEdgesOutOfOrder,
};

[[noreturn]] void Fail(int check) {
    throw KVCG_PolygonBinopAttemptFailureException(check);
}

thread_local SweepState *Current = nullptr;

EdgeType *NewEdge() {
    return static_cast<EdgeType *>(CurrentState().EdgePool.Allocate());
}

CurveNode *NewNode(double x, double y) {
    auto *node = static_cast<CurveNode *>(CurrentState().PolygonCurveNodePool.Allocate());
    node->x = x;
    node->y = y;
    node->Info = nullptr;
    node->Next = nullptr;
    return node;
}

// Whether a new local minimum starts an output curve: [code * 8 + type * 4 + S * 2 + C].
const unsigned char Contributing[16] = {0, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0};

// What a crossing does: [code * 16 + E1.side * 8 + E1.type * 4 + E2.side * 2 + E2.type].
const unsigned char IntersectionClassification[32] = {
    7, 0, 6, 5, 0, 7, 5, 6, 6, 4, 7, 1, 4, 6, 1, 7, // intersection
    7, 2, 6, 4, 2, 7, 4, 6, 6, 5, 7, 3, 5, 6, 3, 7, // union
};

void PrependTo(PolygonCurveObj *curve, double x, double y, KVCG_Info info) {
    if (curve)
        curve->AddToBeginning(x, y)->Info = info;
}

void AppendTo(PolygonCurveObj *curve, double x, double y, KVCG_Info info) {
    if (curve)
        curve->AddToEnd(x, y)->Info = info;
}

} // namespace

SweepState::SweepState()
    : RandomNumberGenerator(2870170285u), EdgePool(sizeof(EdgeType), 64, true),
      LMTNodePool(sizeof(LMTNode), 64, true), PolygonCurveNodePool(sizeof(CurveNode), 64, false),
      PolygonCurveObjPool(sizeof(PolygonCurveObj), 64, false), ITNodePool(sizeof(ITNode), 64, false) {}

SweepScope::SweepScope() : Previous(Current) {
    Current = &Own;
}

SweepScope::~SweepScope() {
    Current = Previous;
}

SweepState &CurrentState() {
    if (Current)
        return *Current;
    thread_local SweepState threadState;
    return threadState;
}

double Nudge(double v) {
    const uint32_t r = CurrentState().RandomNumberGenerator.Random(2);
    if (v < Delta && v > -Delta)
        return r == 1 ? v + Delta : v - Delta;
    return r == 1 ? v * DeltaTweek1 : v * DeltaTweek2;
}

double Tweak(double v) {
    SweepState &state = CurrentState();
    const double t = state.RandomNumberGenerator.Random() * state.TweekMagnitude;
    if (v < Delta && v > -Delta)
        return v + t;
    return v * (1 + t);
}

void ClearPools() {
    SweepState &state = CurrentState();
    for (KV_MemoryPool *pool : {&state.EdgePool, &state.LMTNodePool, &state.PolygonCurveNodePool,
                                &state.PolygonCurveObjPool, &state.ITNodePool})
        pool->Clear();
}

// ---------------------------------------------------------------------------------------------
// Extents

void Extent::Include(double x, double y) {
    XMin = std::min(XMin, x);
    XMax = std::max(XMax, x);
    YMin = std::min(YMin, y);
    YMax = std::max(YMax, y);
}

Extent Extent::Widened() const {
    const double size = std::max(XMax - XMin, YMax - YMin);
    const double reach = std::max({std::fabs(XMin), std::fabs(XMax), std::fabs(YMin), std::fabs(YMax)});
    const double margin = 1e-3 * size + 1e-6 * reach;
    Extent e = *this;
    e.XMin -= margin;
    e.YMin -= margin;
    e.XMax += margin;
    e.YMax += margin;
    return e;
}

namespace {

// The open half-planes beyond the box's sides that hold a point, one bit each.
enum BeyondSide : unsigned { Beyond_Left = 1, Beyond_Right = 2, Beyond_Below = 4, Beyond_Above = 8 };

unsigned SidesBeyond(const Extent &box, const CurveNode *node) {
    return (node->x < box.XMin ? Beyond_Left : 0u) | (node->x > box.XMax ? Beyond_Right : 0u) |
           (node->y < box.YMin ? Beyond_Below : 0u) | (node->y > box.YMax ? Beyond_Above : 0u);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Curves

CurveNode *PolygonCurveObj::AddToEnd(double x, double y) {
    x = Tweak(x);
    y = Tweak(y);
    if (Head)
        while (DeltaEqual(Tail->y, y))
            y = Nudge(y);
    CurveNode *node = NewNode(x, y);
    if (!Head)
        Head = node;
    else
        Tail->Next = node;
    Tail = node;
    return node;
}

CurveNode *PolygonCurveObj::AddToBeginning(double x, double y) {
    x = Tweak(x);
    y = Tweak(y);
    CurveNode *node = NewNode(x, y);
    node->Next = Head;
    Head = node;
    if (!Tail)
        Tail = node;
    return node;
}

void PolygonCurveObj::Append(PolygonCurveObj &other) {
    if (!other.Head)
        return;
    if (!Head)
        Head = other.Head;
    else
        Tail->Next = other.Head;
    Tail = other.Tail;
    other.Head = other.Tail = nullptr;
}

void PolygonCurveObj::Prepend(PolygonCurveObj &other) {
    if (!other.Head)
        return;
    other.Tail->Next = Head;
    Head = other.Head;
    if (!Tail)
        Tail = other.Tail;
    other.Head = other.Tail = nullptr;
}

bool PolygonCurveObj::CheckEndpoints() {
    if (!Head || Head == Tail)
        return false;
    if (Head->Next == Tail) {
        KV_AssertFailed("(Head != Tail) and (Head->Next != Tail)", SourceFile);
        return false;
    }
    if (DeltaEqual(Head->x, Tail->x) && DeltaEqual(Head->y, Tail->y))
        Head = Head->Next;
    if (Head == Tail || Head->Next == Tail)
        return false;
    while (DeltaEqual(Head->y, Tail->y) || DeltaEqual(Head->y, Head->Next->y))
        Head->y = Nudge(Head->y);
    return true;
}

bool PolygonCurveObj::VerifyAllSegmentsAreNotDegenerate() const {
    const bool ok = Head && Head != Tail && Head->Next != Tail;
    KV_AssertText(ok, "(Head != Tail) and (Head->Next != Tail)", SourceFile);
    return ok;
}

void PolygonCurveObj::AddToExtent(Extent &extent) const {
    for (const CurveNode *p = Head; p; p = p->Next)
        extent.Include(p->x, p->y);
}

bool PolygonCurveObj::DropRunsBeyond(const Extent &box, std::vector<double> &droppedY) {
    unsigned everywhere = Beyond_Left | Beyond_Right | Beyond_Below | Beyond_Above;
    for (const CurveNode *p = Head; p && everywhere; p = p->Next)
        everywhere &= SidesBeyond(box, p);
    if (everywhere) {
        for (const CurveNode *p = Head; p; p = p->Next)
            droppedY.push_back(p->y);
        return false;
    }
    // A run grows while its nodes share a side; the closing edge from the tail to the head is kept
    // as it is, so that the head and the tail stay.
    CurveNode *first = Head, *last = Head;
    unsigned shared = SidesBeyond(box, Head);
    for (CurveNode *p = Head->Next;; p = p->Next) {
        const unsigned sides = p ? SidesBeyond(box, p) : 0u;
        if (p && (shared & sides)) {
            shared &= sides;
            last = p;
            continue;
        }
        if (first != last && first->Next != last && !DeltaEqual(first->y, last->y) &&
            !DeltaEqual(last->y, first->y)) {
            for (const CurveNode *q = first->Next; q != last; q = q->Next)
                droppedY.push_back(q->y);
            first->Next = last;
        }
        if (!p)
            break;
        first = last = p;
        shared = sides;
    }
    return true;
}

void PolygonCurveObj::ComputeBounds(LocalMinimaTableObj &table, PolygonType type) {
    if (!VerifyAllSegmentsAreNotDegenerate())
        Fail(Failure_BadCurve);
    int64_t count = 0;
    for (CurveNode *p = Head; p; p = p->Next)
        ++count;
    auto next = [this](CurveNode *p) { return p->Next ? p->Next : Head; };

    // A local maximum to start from.
    CurveNode *top = nullptr;
    if (Head->y > Tail->y && Head->y > Head->Next->y) {
        top = Head;
    } else {
        CurveNode *previous = Head;
        CurveNode *p = Head->Next;
        for (int64_t k = 0; k < count; ++k) {
            if (p->y > previous->y && p->y > next(p)->y) {
                top = p;
                break;
            }
            previous = p;
            p = next(p);
        }
    }
    if (!top)
        Fail(Failure_BadCurve);

    // Every step walks one node on; a walk longer than the curve means the curve is not a proper
    // alternation of rising and falling chains (non-finite or equal y values).
    int64_t steps = 0;
    CurveNode *current = top;
    do {
        // Falling chain from a maximum down to the next minimum; each new edge's successor is the
        // edge above it.
        EdgeType *falling = nullptr;
        CurveNode *p = current;
        for (CurveNode *q = next(p); !(q->y > p->y); q = next(p)) {
            if (++steps > count + 2)
                Fail(Failure_BadCurve);
            EdgeType *e = NewEdge();
            e->XBot = q->x;
            e->YTop = p->y;
            e->Slope = (p->x - q->x) / (p->y - q->y);
            e->Info = p->Info;
            e->Type = type;
            e->Successor = falling;
            falling = e;
            p = q;
        }
        CurveNode *minimum = p;
        // Rising chain from the minimum up to the next maximum.
        EdgeType *first = nullptr, *last = nullptr;
        for (CurveNode *q = next(p); !(q->y < p->y); q = next(p)) {
            if (++steps > count + 2)
                Fail(Failure_BadCurve);
            EdgeType *e = NewEdge();
            e->XBot = p->x;
            e->YTop = q->y;
            e->Slope = (q->x - p->x) / (q->y - p->y);
            e->Info = p->Info;
            e->Type = type;
            if (last)
                last->Successor = e;
            else
                first = e;
            last = e;
            p = q;
        }
        if (!first || !falling)
            Fail(Failure_BadCurve);
        table.AddLocalMinima(minimum->y, first, falling);
        current = p;
    } while (current != top);
}

PolygonCurveObj *PolygonObj::NewCurve() {
    auto *curve = static_cast<PolygonCurveObj *>(CurrentState().PolygonCurveObjPool.Allocate());
    curve->Initialize();
    return curve;
}

void PolygonObj::Add(PolygonCurveObj *curve) {
    if (curve->CheckEndpoints())
        PushFront(curve);
}

void PolygonObj::ComputeBounds(LocalMinimaTableObj &table, PolygonType type) {
    for (PolygonCurveObj *c = Head; c; c = c->Next)
        c->ComputeBounds(table, type);
}

Extent PolygonObj::ComputeExtent() const {
    Extent e;
    for (const PolygonCurveObj *c = Head; c; c = c->Next)
        c->AddToExtent(e);
    return e;
}

void PolygonObj::DropRunsBeyond(const Extent &box, std::vector<double> &droppedY) {
    PolygonCurveObj **link = &Head;
    while (PolygonCurveObj *c = *link) {
        if (c->DropRunsBeyond(box, droppedY))
            link = &c->Next;
        else
            *link = c->Next;
    }
}

bool PolygonObj::VerifyAllSegmentsAreNotDegenerate() const {
    bool ok = true;
    for (PolygonCurveObj *c = Head; c; c = c->Next)
        ok = c->VerifyAllSegmentsAreNotDegenerate() && ok;
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Tables

LocalMinimaTableObj::LocalMinimaTableObj() {
    Head = static_cast<LMTNode *>(CurrentState().LMTNodePool.Allocate());
    Tail = static_cast<LMTNode *>(CurrentState().LMTNodePool.Allocate());
    Head->Y = DistanceTypeMin;
    Tail->Y = DistanceTypeMax;
    Head->Next = Tail;
}

void LocalMinimaTableObj::AddLocalMinima(double y, EdgeType *first, EdgeType *second) {
    Collected.push_back(Pending{y, static_cast<int32_t>(Collected.size()), first, second});
}

void LocalMinimaTableObj::Finish() {
    // Sorting once gives the table an insertion in order would build: increasing y, and at one y
    // the pair added last first.
    std::sort(Collected.begin(), Collected.end(), [](const Pending &a, const Pending &b) {
        if (a.Y != b.Y)
            return a.Y < b.Y;
        return a.Sequence > b.Sequence;
    });
    LMTNode *last = Head;
    EdgeType *lastBound = nullptr;
    for (const Pending &m : Collected) {
        if (last == Head || last->Y != m.Y) {
            auto *node = static_cast<LMTNode *>(CurrentState().LMTNodePool.Allocate());
            node->Y = m.Y;
            node->Head = m.First;
            last->Next = node;
            last = node;
        } else {
            lastBound->Next = m.First;
        }
        m.First->Next = m.Second;
        m.Second->Next = nullptr;
        lastBound = m.Second;
    }
    last->Next = Tail;
    Collected.clear();
}

namespace {

// Reports a violated invariant of a table.
bool Require(bool condition, const char *text) {
    if (!condition)
        KV_AssertFailed(text, SourceFile);
    return condition;
}

// Coordinates of the sweep stay far below the sentinels.
bool IsReasonableValue(double v) {
    return std::fabs(v) < 9.9e29 || v == DistanceTypeMin || v == DistanceTypeMax;
}

} // namespace

bool LocalMinimaTableObj::Check() const {
    if (!Require(Head && Head->Next, "Head and Head->Next"))
        return false;
    bool ok = Require(Head->Y == DistanceTypeMin, "Head->Y == DistanceTypeMin");
    ok = Require(Head->Head == nullptr, "Head->Head == nullptr") && ok;
    const LMTNode *last = Head;
    for (const LMTNode *node = Head->Next; node; last = node, node = node->Next) {
        if (!node->Next) {
            ok = Require(node->Y == DistanceTypeMax, "Node->Y == DistanceTypeMax") && ok;
            ok = Require(node->Head == nullptr, "Node->Head == nullptr") && ok;
            break;
        }
        ok = Require(last->Y < node->Y, "LastNode->Y < Node->Y") && ok;
        ok = Require(node->Head != nullptr, "BoundHead") && ok;
        for (const EdgeType *bound = node->Head; bound; bound = bound->Next) {
            double lastYTop = node->Y;
            for (const EdgeType *e = bound; e; e = e->Successor) {
                ok = Require(lastYTop < e->YTop, "LastYTop < Head->YTop") && ok;
                ok = Require(IsReasonableValue(e->XBot), "IsReasonableValue (Head->XBot)") && ok;
                lastYTop = e->YTop;
            }
        }
    }
    return ok;
}

bool ScanBeamTableObj::Check() const {
    const bool ok = Require(std::is_sorted(Listed.begin(), Listed.end()), "LastNode->Y < Node->Y");
    return Require(std::is_heap(Heap.begin(), Heap.end(), std::greater<double>()), "LastNode->Y < Node->Y") &&
           ok;
}

bool IntersectionTableObj::Check() const {
    if (!Require(Head && Head->Next, "Head and Head->Next"))
        return false;
    bool ok = Require(Head->Y == DistanceTypeMin, "Head->Point.Y == DistanceTypeMin");
    const ITNode *last = Head;
    for (const ITNode *node = Head->Next; node != Tail && node; last = node, node = node->Next)
        ok = Require(last->Y <= node->Y, "LastNode->Point.Y < Node->Point.Y") && ok;
    return Require(Tail->Y == DistanceTypeMax, "Node->Point.Y == DistanceTypeMax") && ok;
}

bool ActiveEdgeTableObj::Check() const {
    bool ok = Require(Head->XBot == DistanceTypeMin, "Head->XBot == DistanceTypeMin");
    size_t k = 0;
    for (const EdgeType *e = Head->Next; e && e != Tail; e = e->Next, ++k) {
        ok = Require(e->Prev->Next == e, "Edge->Prev->Next == Edge") && ok;
        ok = Require(Bottom(e->Prev) <= Bottom(e), "Edge->Prev->XBot <= Edge->XBot") && ok;
        ok = Require(IsReasonableValue(Bottom(e)), "IsReasonableValue (Head->XBot)") && ok;
        ok = Require(k < Order.size() && Order[k] == e && e->Position == static_cast<int32_t>(k),
                     "the edge array in table order") &&
             ok;
    }
    ok = Require(k == Order.size(), "the edge array in table order") && ok;
    return Require(Tail->XBot == DistanceTypeMax, "Edge->XBot == DistanceTypeMax") && ok;
}

void ScanBeamTableObj::Mark(double y) {
    Heap.push_back(y);
    std::push_heap(Heap.begin(), Heap.end(), std::greater<double>());
}

void ScanBeamTableObj::MarkAll(std::vector<double> ys) {
    // The values not yet taken, the closing DistanceTypeMax with them.
    ys.insert(ys.end(), Listed.begin() + static_cast<std::ptrdiff_t>(Given), Listed.end());
    std::sort(ys.begin(), ys.end());
    Listed = std::move(ys);
    Given = 0;
}

double ScanBeamTableObj::TakeLowest() {
    const double y = PeekLowest();
    if (y == DistanceTypeMax)
        return y;
    while (!Heap.empty() && Heap.front() == y) {
        std::pop_heap(Heap.begin(), Heap.end(), std::greater<double>());
        Heap.pop_back();
    }
    while (Listed[Given] == y)
        ++Given;
    return y;
}

IntersectionTableObj::IntersectionTableObj() {
    Head = static_cast<ITNode *>(CurrentState().ITNodePool.Allocate());
    Tail = static_cast<ITNode *>(CurrentState().ITNodePool.Allocate());
    std::memset(Head, 0, sizeof *Head);
    std::memset(Tail, 0, sizeof *Tail);
    Head->Y = DistanceTypeMin;
    Tail->Y = DistanceTypeMax;
    Head->Next = Tail;
}

void IntersectionTableObj::Add(EdgeType *e1, EdgeType *e2, double x, double y) {
    ITNode *p = Head;
    // Crossings at one height are all kept, in the order found: near-parallel edges all cross at
    // the bottom of the beam, and dropping any of them would leave its edges out of order.
    while (p->Next != Tail && p->Next->Y <= y)
        p = p->Next;
    auto *node = static_cast<ITNode *>(CurrentState().ITNodePool.Allocate());
    node->X = x;
    node->Y = y;
    node->E1 = e1;
    node->E2 = e2;
    node->Next = p->Next;
    p->Next = node;
}

ActiveEdgeTableObj::ActiveEdgeTableObj() {
    Head = NewEdge();
    Tail = NewEdge();
    Head->XBot = Head->XTop = DistanceTypeMin;
    Tail->XBot = Tail->XTop = DistanceTypeMax;
    Head->Next = Tail;
    Tail->Prev = Head;
    SortedTail = NewEdge();
    SortedTail->XBot = SortedTail->XTop = DistanceTypeMin;
    SortedHead = SortedTail;
}

EdgeType *ActiveEdgeTableObj::FindInsertationLocation(double &x) {
    for (;;) {
        EdgeType *e = Head->Next;
        while (e != Tail && Bottom(e) < x)
            e = e->Next;
        if (e != Tail && Bottom(e) == x) {
            x = Nudge(x);
            continue;
        }
        return e;
    }
}

void ActiveEdgeTableObj::AddEdgePair(EdgeType *a, EdgeType *b, double y, PolygonOperationCodeType code) {
    if (a == b)
        Fail(Failure_PairIsOneEdge);
    if (a->XBot != b->XBot)
        Fail(Failure_PairXBotDiffers);
    if (a->Type != b->Type)
        Fail(Failure_PairTypeDiffers);
    double x = a->XBot;
    EdgeType *location = FindInsertationLocation(x);
    a->XBot = x;
    b->XBot = x;
    Enter(a);
    Enter(b);
    EdgeType *left = a, *right = b;
    if (!(a->Slope < b->Slope)) {
        left = b;
        right = a;
    }
    int32_t counts[2] = {0, 0};
    for (EdgeType *e = Head->Next; e != location; e = e->Next)
        ++counts[e->Type & 1];
    const int32_t s = ((counts[0] & 1) != 0) != CurrentState().ReverseSubjectInside ? 1 : 0;
    const int32_t c = ((counts[1] & 1) != 0) != CurrentState().ReverseClipInside ? 1 : 0;
    const int32_t type = a->Type & 1;
    left->Side = type == Polygon_Subject ? s : c;
    right->Side = 1 - left->Side;

    EdgeType *before = location->Prev;
    before->Next = left;
    left->Prev = before;
    left->Next = right;
    right->Prev = left;
    right->Next = location;
    location->Prev = right;
    const size_t at = location == Tail ? Order.size() : static_cast<size_t>(location->Position);
    Order.insert(Order.begin() + static_cast<std::ptrdiff_t>(at), {left, right});
    Renumber(at);

    if (Contributing[code * 8 + type * 4 + s * 2 + c])
        AddLocalMin(a, b, x, y);
    else
        a->Curve = b->Curve = nullptr;
}

void ActiveEdgeTableObj::SwapEdges(EdgeType *e1, EdgeType *e2) {
    if (e1->Next != e2)
        Fail(Failure_CrossingNotAdjacent);
    EdgeType *before = e1->Prev, *after = e2->Next;
    before->Next = e2;
    e2->Prev = before;
    e2->Next = e1;
    e1->Prev = e2;
    e1->Next = after;
    after->Prev = e1;
    std::swap(Order[static_cast<size_t>(e1->Position)], Order[static_cast<size_t>(e2->Position)]);
    std::swap(e1->Position, e2->Position);
    // Two edges ending at the beam's top that cross inside it change places in the terminating list
    // as well; no other swap changes the order of that list.
    if (TopsComputed && e1->YTop == TopY && e2->YTop == TopY) {
        auto p1 = std::find(Terminating.begin(), Terminating.end(), e1);
        auto p2 = std::find(Terminating.begin(), Terminating.end(), e2);
        if (p1 != Terminating.end() && p2 != Terminating.end())
            std::iter_swap(p1, p2);
    }
}

namespace {

// An edge whose top lies left of the top of the sorted list's head crosses the head and every edge
// after it whose top lies right of its own: each crossing goes to the table, and the edge takes its
// place after the last of them, the head staying. Kept out of the loop over the edges, which can
// then hold its few values in registers.
[[gnu::noinline]] void SortCrossingEdge(EdgeType *e, EdgeType *sortedHead, const EdgeType *sortedTail,
                                        double yt, double yb, IntersectionTableObj &table) {
    const double bottom = e->XBot, top = e->XTop;
    EdgeType *before = nullptr;
    EdgeType *n = sortedHead;
    while (n != sortedTail && n->XTop > top) {
        const double d = e->Slope - n->Slope;
        const double l = (d < Delta && d > -Delta) ? 0 : (n->XBot - bottom) / d;
        const double px = n->XBot + n->Slope * l;
        const double py = yb + l;
        if (!(DeltaEqual(yt, py) && n->YTop == yt && !n->Successor))
            table.Add(n, e, px, py);
        before = n;
        n = n->SortedNext;
    }
    e->SortedNext = n;
    before->SortedNext = e;
}

} // namespace

void ActiveEdgeTableObj::FillIntersectionTable(double yt, double yb, IntersectionTableObj &table) {
    TopsComputed = false;
    Terminating.clear();
    if (std::fabs(yt - yb) > DistanceTypeMax / 10)
        return;
    const double dy = yt - yb;
    // The loop works on locals: the stores into the edges cannot then force the table's own fields
    // to be read again for every edge.
    EdgeType *const sortedTail = SortedTail;
    EdgeType *sortedHead = sortedTail;
    // The top of the sorted list's head, kept here: most edges do not cross the one before them and
    // go straight to the head, so the common case reads no edge but the one it visits.
    double headTop = DistanceTypeMin;
    for (EdgeType *const e : Order) {
        // Every edge in the table has its bottom at XTop (see Enter).
        const double bottom = e->XTop;
        const double top = bottom + e->Slope * dy;
        e->XBot = bottom;
        e->XTop = top;
        if (e->YTop == yt)
            Terminating.push_back(e);
        if (!(headTop > top)) {
            e->SortedNext = sortedHead;
            sortedHead = e;
            headTop = top;
            continue;
        }
        SortCrossingEdge(e, sortedHead, sortedTail, yt, yb, table);
    }
    SortedHead = sortedHead;
    TopsComputed = true;
    TopY = yt;
}

void ActiveEdgeTableObj::ReplaceEdge(EdgeType *oldEdge, EdgeType *newEdge) {
    Enter(newEdge);
    newEdge->Prev = oldEdge->Prev;
    newEdge->Next = oldEdge->Next;
    oldEdge->Prev->Next = newEdge;
    oldEdge->Next->Prev = newEdge;
    newEdge->Position = oldEdge->Position;
    Order[static_cast<size_t>(newEdge->Position)] = newEdge;
}

// The pair is neighbours, e before f.
void ActiveEdgeTableObj::DeleteEdgePair(EdgeType *e, EdgeType *f) {
    e->Prev->Next = f->Next;
    f->Next->Prev = e->Prev;
    const auto first = Order.begin() + e->Position;
    Order.erase(first, first + 2);
    Renumber(static_cast<size_t>(e->Position));
}

void ActiveEdgeTableObj::Renumber(size_t first) {
    for (size_t k = first; k < Order.size(); ++k)
        Order[k]->Position = static_cast<int32_t>(k);
}

namespace {
// Every crossing of the beam has been processed, so the edges that go on must be in order at its
// top; edges out of order beyond rounding mean that the attempt lost its consistency.
void CheckInOrder(double left, double right) {
    if (left - right > 1e-9 * (std::fabs(right) + 1))
        Fail(Failure_ActiveEdgesOutOfOrder);
}
} // namespace

// An edge ending at the top of the beam: its successor takes its place, or it and its right-hand
// neighbour meet at a local maximum and leave the table.
void ActiveEdgeTableObj::ProcessTerminatingEdge(EdgeType *e, double yt, ScanBeamTableObj &scanBeams,
                                                PolygonObj &output) {
    if (EdgeType *s = e->Successor) {
        if (e->Side == 1)
            AppendTo(e->Curve, e->XTop, yt, s->Info);
        else
            PrependTo(e->Curve, e->XTop, yt, e->Info);
        ReplaceEdge(e, s);
        s->Curve = e->Curve;
        s->Side = e->Side;
        scanBeams.Mark(s->YTop);
        return;
    }
    EdgeType *f = e->Next;
    if (f == Tail || !DeltaEqual(e->XTop, f->XTop))
        Fail(Failure_MaximumEdgesApart);
    AddLocalMax(e, f, e->XTop, yt, *this, output);
    DeleteEdgePair(e, f);
}

// The top of a beam whose tops were not computed (the sweep's last, unbounded beam): every edge
// is visited, left to right.
void ActiveEdgeTableObj::ProcessAllTerminatingEdges(double yt, ScanBeamTableObj &scanBeams,
                                                    PolygonObj &output) {
    double lastX = DistanceTypeMin;
    EdgeType *e = Head->Next;
    while (e != Tail) {
        if (e->YTop != yt) {
            e->XBot = e->XTop;
            CheckInOrder(lastX, e->XBot);
            lastX = e->XBot;
            e = e->Next;
            continue;
        }
        if (EdgeType *s = e->Successor) {
            ProcessTerminatingEdge(e, yt, scanBeams, output);
            CheckInOrder(lastX, s->XBot);
            lastX = s->XBot;
            e = s->Next;
            continue;
        }
        EdgeType *after = e->Next != Tail ? e->Next->Next : Tail;
        ProcessTerminatingEdge(e, yt, scanBeams, output);
        e = after;
    }
}

void ActiveEdgeTableObj::ProcessTerminatingEdges(double yt, ScanBeamTableObj &scanBeams, PolygonObj &output) {
    if (!TopsComputed || TopY != yt) {
        ProcessAllTerminatingEdges(yt, scanBeams, output);
        return;
    }
    // Only the terminating edges are visited, in table order. The edges that go on are in order at
    // the top already: the beam's crossings swapped every pair whose tops are out of order, except
    // pairs with an edge that ends here at a maximum and leaves. So order can only be broken next to
    // a successor that takes over; each such pair is checked when a walk from left to right would
    // reach it, before the terminating edges beyond it are processed.
    EdgeType *pending = nullptr; // the latest successor, its right-hand neighbour still unchecked
    for (size_t k = 0; k < Terminating.size(); ++k) {
        EdgeType *e = Terminating[k];
        if (!e)
            continue;
        if (pending && pending->Next != e && pending->Next != Tail) {
            CheckInOrder(pending->XBot, Bottom(pending->Next));
            pending = nullptr;
        }
        if (EdgeType *s = e->Successor) {
            ProcessTerminatingEdge(e, yt, scanBeams, output);
            CheckInOrder(Bottom(s->Prev), s->XBot);
            pending = s;
            continue;
        }
        // Its partner leaves with it; if the partner ends here too it is not processed again.
        std::replace(Terminating.begin() + static_cast<std::ptrdiff_t>(k) + 1, Terminating.end(), e->Next,
                     static_cast<EdgeType *>(nullptr));
        ProcessTerminatingEdge(e, yt, scanBeams, output);
    }
    if (pending && pending->Next != Tail)
        CheckInOrder(pending->XBot, Bottom(pending->Next));
    TopsComputed = false;
    Terminating.clear();
}

// ---------------------------------------------------------------------------------------------
// Minima, maxima and the sweep

void AddLocalMin(EdgeType *a, EdgeType *b, double x, double y) {
    if (a->Side == b->Side)
        Fail(Failure_MinimumSidesEqual);
    PolygonCurveObj *curve = PolygonObj::NewCurve();
    curve->AddToEnd(x, y)->Info = (a->Side == 1 ? a : b)->Info;
    a->Curve = b->Curve = curve;
}

void AddLocalMax(EdgeType *e, EdgeType *f, double x, double y, ActiveEdgeTableObj &aet, PolygonObj &output) {
    PolygonCurveObj *curve = e->Curve;
    if (!curve)
        return;
    if (e->Side == 1)
        AppendTo(curve, x, y, f->Info);
    else
        PrependTo(curve, x, y, e->Info);
    if (curve == f->Curve) {
        if (curve->CheckEndpoints())
            output.PushFront(curve);
    } else {
        if (!f->Curve)
            Fail(Failure_MaximumWithoutCurve);
        if (e->Side == f->Side)
            Fail(Failure_MergedSidesEqual);
        // The other end of e's curve is fed by one more active edge; it takes over f's curve.
        auto feeds = [&](EdgeType *edge) { return edge && edge != e && edge != f && edge->Curve == curve; };
        EdgeType *other = nullptr;
        if (feeds(e->Prev))
            other = e->Prev;
        else if (f->Next != aet.Tail && feeds(f->Next->Next))
            other = f->Next->Next;
        else {
            for (EdgeType *edge = e->Prev; edge && edge != aet.Head && !other; edge = edge->Prev)
                if (feeds(edge))
                    other = edge;
            for (EdgeType *edge = f->Next; edge && edge != aet.Tail && !other; edge = edge->Next)
                if (feeds(edge))
                    other = edge;
        }
        if (!other)
            Fail(Failure_OtherEdgeMissing);
        other->Curve = f->Curve;
        if (e->Side == 1)
            f->Curve->Prepend(*curve);
        else
            f->Curve->Append(*curve);
    }
    e->Curve = f->Curve = nullptr;
}

void PerformPolygonBinaryOperation(PolygonObj &subject, PolygonObj &clip, PolygonOperationCodeType code,
                                   PolygonObj &output) {
    // An intersection keeps of each operand what lies near the other's extent, where the other's
    // inside is bounded; the heights it drops are swept all the same.
    const SweepState &state = CurrentState();
    std::vector<double> droppedY;
    if (code == Operation_Intersection && state.TrimToOverlap) {
        const Extent subjectExtent = subject.ComputeExtent(), clipExtent = clip.ComputeExtent();
        if (!state.ReverseClipInside && !clipExtent.IsEmpty())
            subject.DropRunsBeyond(clipExtent.Widened(), droppedY);
        if (!state.ReverseSubjectInside && !subjectExtent.IsEmpty())
            clip.DropRunsBeyond(subjectExtent.Widened(), droppedY);
    }
    LocalMinimaTableObj minima;
    subject.ComputeBounds(minima, Polygon_Subject);
    clip.ComputeBounds(minima, Polygon_Clip);
    minima.Finish();
    ScanBeamTableObj scanBeams;
    scanBeams.MarkAll(std::move(droppedY));
    ActiveEdgeTableObj active;
    IntersectionTableObj crossings;

    LMTNode *minimum = minima.First();
    if (minimum != minima.GetTail())
        scanBeams.Mark(minimum->Y);
    while (scanBeams.HasValue() && scanBeams.PeekLowest() < DistanceTypeMax) {
        const double yb = scanBeams.TakeLowest();
        if (minimum->Y == yb) {
            for (EdgeType *a = minimum->Head; a;) {
                EdgeType *b = a->Next;
                if (!b)
                    Fail(Failure_PairIsOneEdge);
                EdgeType *nextPair = b->Next;
                active.AddEdgePair(a, b, yb, code);
                scanBeams.Mark(a->YTop);
                scanBeams.Mark(b->YTop);
                a = nextPair;
            }
            if (!minimum->Next)
                Fail(Failure_MinimaTableExhausted);
            minimum = minimum->Next;
            if (minimum != minima.GetTail())
                scanBeams.Mark(minimum->Y);
        }
        const double yt = scanBeams.PeekLowest();

        for (ITNode *n = crossings.Head->Next; n != crossings.Tail;) {
            ITNode *next = n->Next;
            CurrentState().ITNodePool.Release(n);
            n = next;
        }
        crossings.Head->Next = crossings.Tail;
        active.FillIntersectionTable(yt, yb, crossings);

        for (ITNode *n = crossings.Head->Next; n != crossings.Tail; n = n->Next) {
            EdgeType *e1 = n->E1, *e2 = n->E2;
            const double x = n->X, y = n->Y;
            const int index = code * 16 + e1->Side * 8 + e1->Type * 4 + e2->Side * 2 + e2->Type;
            switch (IntersectionClassification[index]) {
            case 0:
                PrependTo(e2->Curve, x, y, e2->Info);
                break;
            case 1:
                AppendTo(e1->Curve, x, y, e2->Info);
                break;
            case 2:
                PrependTo(e1->Curve, x, y, e1->Info);
                break;
            case 3:
                AppendTo(e2->Curve, x, y, e1->Info);
                break;
            case 4:
                AddLocalMin(e1, e2, x, y);
                break;
            case 5:
                AddLocalMax(e1, e2, x, y, active, output);
                break;
            case 6:
                if ((e1->Curve != nullptr) != (e2->Curve != nullptr))
                    Fail(Failure_OneCurveAtSelfCrossing);
                if (e1->Curve) {
                    if (e1->Side == 1) {
                        AppendTo(e1->Curve, x, y, e2->Info);
                        PrependTo(e2->Curve, x, y, e2->Info);
                    } else {
                        PrependTo(e1->Curve, x, y, e1->Info);
                        AppendTo(e2->Curve, x, y, e1->Info);
                    }
                }
                std::swap(e1->Side, e2->Side);
                break;
            default:
                Fail(Failure_ImpossibleCrossing);
            }
            active.SwapEdges(e1, e2);
            std::swap(e1->Curve, e2->Curve);
        }
        active.ProcessTerminatingEdges(yt, scanBeams, output);
    }
}

} // namespace KVCG_PolygonClip
