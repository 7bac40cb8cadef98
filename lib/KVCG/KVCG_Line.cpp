/*
 * Lines and polygons live in a reference-counted block of slots, in which a segment is a count
 * slot followed by its points, with an optional parallel array of infos. Copies share the block,
 * and changes to points or infos are made on a private one. Building goes through BeginSegment,
 * AddPoint and EndSegment, using cursors into the block that must follow it when it grows. Queries
 * walk the block with KVCG_LineIterator, and polygons judge containment and area by counting the
 * rings around a point. Filters and the registry, binary, hash and text forms build on the same
 * iterator.
 */
#include "KVCG_Line.h"

#include "KVLOW_NumericLimits.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_ToString.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

namespace {

const char *const SourceFile = "lib/KVCG/KVCG_Line";

// The slots follow the header in the same allocation, so a body takes this many bytes plus its
// slots.
constexpr size_t HeaderSize = offsetof(KVCG_LineReference, Slots);

inline double Squared(double v) {
    return v * v;
}

// Growth step of a capacity under the class-wide factor.
int32_t GrowthStep(int32_t capacity, double factor) {
    // The factor scales the amount added, not the total: capacity 16 with factor 2 gives a step of
    // 32 and a new capacity of 48. Halves round down, as 5 with factor 1.5 gives 7. Capacity 0
    // gives 0, which callers have to raise.
    return static_cast<int32_t>(std::ceil(capacity * factor - 0.5));
}

} // namespace

int32_t KVCG_Line::DefaultInitialCapacity = 16;
double KVCG_Line::DefaultCapacityGrowFactor = 2.0;

// ---------------------------------------------------------------------------------------------
// Body

KVCG_LineReference *KVCG_LineReference::CreateNewReference(int32_t capacity) {
    KV_AssertText(capacity >= 0, "InitialCapacity >= 0", SourceFile);
    if (capacity < 0)
        capacity = 0;
    // One slot more than the capacity, because slot 0 holds neither a count nor a point. An empty
    // line has pLast on slot 0, the first segment's count goes to slot 1, and pCapacityEnd is the
    // last usable slot.
    void *block = ::operator new(HeaderSize + (static_cast<size_t>(capacity) + 1) * sizeof(KVCG_LineSlot));
    auto *ref = static_cast<KVCG_LineReference *>(block);
    ref->ReferenceCount = 1;
    ref->pLast = ref->Slots;
    ref->pCapacityEnd = ref->Slots + capacity;
    // The block is raw memory, so the box is constructed in place and the other members are
    // assigned one by one. Release frees the block without running a destructor; a member added to
    // the body needs its own set-up here and clean-up there.
    new (&ref->BoundingBox) KVCG_BBox();
    ref->Info = nullptr;
    ref->BoundingBoxValid = false;
    ref->InteriorReversed = false;
    ref->Slots[0].P.x = 0;
    ref->Slots[0].P.y = 0;
    return ref;
}

// Gives up one reference; the last one frees the infos and then the block, so the caller must not
// use the pointer afterwards.
void KVCG_LineReference::Release(KVCG_LineReference *ref) {
    KV_AssertText(ref->ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (--ref->ReferenceCount > 0)
        return;
    delete[] ref->Info;
    ::operator delete(ref);
}

// ---------------------------------------------------------------------------------------------
// Construction and sharing

KVCG_Line::KVCG_Line(int32_t initialCapacity) {
    KV_AssertText(initialCapacity >= 0, "InitialCapacity >= 0", SourceFile);
    Ref = KVCG_LineReference::CreateNewReference(initialCapacity < 0 ? 0 : initialCapacity);
}

KVCG_Line::KVCG_Line(const KVCG_Point &p1, const KVCG_Point &p2) {
    // Two points and the segment's count slot fill the three slots exactly, so building does not
    // reallocate.
    Ref = KVCG_LineReference::CreateNewReference(3);
    BeginSegment_Fast(2);
    AddPoint(p1);
    AddPoint(p2);
    EndSegment();
}

KVCG_Line::KVCG_Line(const KVCG_BBox &r) {
    // Four corners, the repeated first corner that closes the ring, and the count slot.
    Ref = KVCG_LineReference::CreateNewReference(6);
    BeginSegment_Fast(5);
    AddPoint(KVCG_Point(r.x, r.y));
    AddPoint(KVCG_Point(r.x + r.width, r.y));
    AddPoint(KVCG_Point(r.x + r.width, r.y + r.height));
    AddPoint(KVCG_Point(r.x, r.y + r.height));
    AddPoint(KVCG_Point(r.x, r.y));
    EndSegment();
}

KVCG_Line::KVCG_Line(const KVCG_Line &other) : Ref(other.Ref) {
    ++Ref->ReferenceCount;
}

KVCG_Line &KVCG_Line::operator=(const KVCG_Line &other) {
    // The new body is counted before the old one is released. In a self-assignment with a single
    // reference the other order would free the body that is about to be taken.
    ++other.Ref->ReferenceCount;
    KVCG_LineReference::Release(Ref);
    Ref = other.Ref;
    // The cursors pointed into the old body. With them null, the next append starts a segment of
    // its own in the new one.
    pSegmentPrefix = pWrite = pCapEnd = nullptr;
    return *this;
}

KVCG_Line::~KVCG_Line() {
    KVCG_LineReference::Release(Ref);
}

void KVCG_Line::MakeDistinct() {
    MakeDistinctCopy(GetCapacity());
}

// Replaces the body by a copy with the given capacity and drops one reference to the old one. It
// copies up to pLast and leaves the build cursors alone, so points of an open segment are lost and
// the cursors go stale unless the caller handles both, as AddPoint_IncreaseLineCapacity does.
void KVCG_Line::MakeDistinctCopy(int32_t capacity) {
    const int32_t size = GetSize();
    KV_AssertText(capacity >= size, "Capacity >= GetSize()", SourceFile);
    if (capacity < size)
        capacity = size;
    KVCG_LineReference *fresh = KVCG_LineReference::CreateNewReference(capacity);
    if (size > 0)
        std::memcpy(fresh->Slots + 1, Ref->Slots + 1, static_cast<size_t>(size) * sizeof(KVCG_LineSlot));
    if (Ref->Info) {
        // The infos are indexed like the slots, including slot 0, so the array has to grow with
        // the capacity. Entries beyond the copied ones start as null.
        fresh->Info = new KVCG_Info[static_cast<size_t>(capacity) + 1]();
        std::memcpy(fresh->Info, Ref->Info, (static_cast<size_t>(size) + 1) * sizeof(KVCG_Info));
    }
    fresh->pLast = fresh->Slots + size;
    fresh->BoundingBox = Ref->BoundingBox;
    fresh->BoundingBoxValid = Ref->BoundingBoxValid;
    fresh->InteriorReversed = Ref->InteriorReversed;
    KVCG_LineReference::Release(Ref);
    Ref = fresh;
}

// ---------------------------------------------------------------------------------------------
// Building

void KVCG_Line::AddPoint_IncreaseLineCapacity() {
    // Without a segment begun both build cursors are null, so the inline append lands here.
    if (!pSegmentPrefix) {
        // BeginSegment comes back here when the block is full, but with pSegmentPrefix set by
        // then, so this branch is not entered a second time.
        BeginSegment();
        if (pWrite < pCapEnd)
            return;
    }
    // The copy below takes slots up to pLast, which still marks the end of the last finished
    // segment. Moving it to the write cursor brings the open segment along; its count slot is
    // remembered as an index, since the pointer dies with the old block.
    Ref->pLast = pWrite;
    const int32_t prefixIndex = Ref->IndexOf(pSegmentPrefix);
    const int32_t capacity = GetCapacity();
    int32_t step = GrowthStep(capacity, DefaultCapacityGrowFactor);
    if (step < 1)
        step = 1;
    MakeDistinctCopy(capacity + step);
    pSegmentPrefix = Ref->Slots + prefixIndex;
    pWrite = Ref->pLast;
    pCapEnd = Ref->pCapacityEnd;
}

void KVCG_Line::ReportMissingInfoArray() {
    KV_AssertFailed("HasInfo()", SourceFile);
}

void KVCG_Line::BeginSegment() {
    // The bounding box flag sits in the shared body, so the body must be private before the flag
    // is cleared, or other lines would lose their cached box.
    MakePrivate();
    Ref->BoundingBoxValid = false;
    if (Ref->pLast + 1 > Ref->pCapacityEnd) {
        // No room for even the count slot. With both cursors on pLast the growth code carries over
        // just the finished segments; the cursors are then set again for the new one.
        pSegmentPrefix = pWrite = Ref->pLast;
        AddPoint_IncreaseLineCapacity();
    }
    pSegmentPrefix = Ref->pLast + 1;
    pWrite = pSegmentPrefix;
    pCapEnd = Ref->pCapacityEnd;
}

void KVCG_Line::BeginSegment_Fast(int32_t numPoints) {
    MakePrivate();
    Ref->BoundingBoxValid = false;
    // The extra slot is for the segment's count. Room is then there for numPoints appends without
    // a reallocation, which is why code that closes rings asks for one point more.
    InsureMinimumRemainingCapacity(numPoints + 1);
    pSegmentPrefix = Ref->pLast + 1;
    pWrite = pSegmentPrefix;
    pCapEnd = Ref->pCapacityEnd;
}

void KVCG_Line::AddPoints(const KVCG_Line &other) {
    KV_AssertText(!HasInfo(), "not HasInfo()", SourceFile);
    // The extra reference keeps the source body alive and unchanged when a line is added to
    // itself: the first BeginSegment_Fast then gives this line a private copy while the iterator
    // goes on reading the old one.
    const KVCG_Line source(other);
    KVCG_LineIterator it(source);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        BeginSegment_Fast(it.GetNumPointsInCurrentSegment());
        for (; it.IsAnotherPoint(); it.NextPoint())
            AddPoint(it.GetPoint());
        EndSegment();
    }
}

// Empties the line but keeps its capacity. An infos array also stays attached, so a line that had
// infos is still one with infos after clearing.
void KVCG_Line::Clear() {
    MakePrivate();
    Ref->pLast = Ref->Slots;
    Ref->BoundingBoxValid = false;
    Ref->InteriorReversed = false;
}

// ---------------------------------------------------------------------------------------------
// Capacity

void KVCG_Line::SetCapacity(int32_t capacity) {
    // A capacity below the used size is raised to it by MakeDistinctCopy, so stored points are not
    // cut off.
    if (capacity != GetCapacity())
        MakeDistinctCopy(capacity);
}

void KVCG_Line::IncreaseCapacity(int32_t n) {
    if (n != 0)
        MakeDistinctCopy(GetCapacity() + n);
}

// Grows by the usual step or by the shortage, whichever is larger. With capacity 16, 4 slots free
// and 50 wanted, the step of 32 falls short of the missing 46, so the capacity becomes 62. Call it
// between segments, as it does not move the build cursors.
void KVCG_Line::InsureMinimumRemainingCapacity(int32_t n) {
    const int32_t remaining = GetRemainingCapacity();
    if (remaining >= n)
        return;
    int32_t step = GrowthStep(GetCapacity(), DefaultCapacityGrowFactor);
    if (step < n - remaining)
        step = n - remaining;
    MakeDistinctCopy(GetCapacity() + step);
}

void KVCG_Line::FreeExcessCapacity() {
    SetCapacity(GetSize());
}

// Counts the whole capacity, used or not, and the infos at 8 bytes a slot. Lines that share a body
// each report it in full, so their sum overstates the memory.
int64_t KVCG_Line::GetMemoryUsed() const {
    const int64_t slots = static_cast<int64_t>(GetCapacity()) + 1;
    int64_t bytes = static_cast<int64_t>(HeaderSize) + slots * static_cast<int64_t>(sizeof(KVCG_LineSlot));
    if (Ref->Info)
        bytes += slots * 8;
    return bytes;
}

void KVCG_Line::SetDefaultInitialCapacity(int32_t aInitialCapacity) {
    KV_Assert(aInitialCapacity >= 0, SourceFile);
    if (aInitialCapacity >= 0)
        DefaultInitialCapacity = aInitialCapacity;
}

void KVCG_Line::SetDefaultCapacityGrowFactor(double aCapacityGrowFactor) {
    KV_Assert(aCapacityGrowFactor > 1.0, SourceFile);
    if (aCapacityGrowFactor > 1.0)
        DefaultCapacityGrowFactor = aCapacityGrowFactor;
}

// ---------------------------------------------------------------------------------------------
// Info

void KVCG_Line::AddUninitializedInfo() {
    if (Ref->Info)
        return;
    MakePrivate();
    // Despite the method's name the entries are value-initialised: points already in the line get
    // null infos.
    Ref->Info = new KVCG_Info[static_cast<size_t>(GetCapacity()) + 1]();
}

void KVCG_Line::SetAllInfo(KVCG_Info info) {
    // AddUninitializedInfo returns at once when infos exist, without making the body private.
    // Without this call the loop would then write into infos shared with other lines.
    MakePrivate();
    AddUninitializedInfo();
    const int32_t size = GetSize();
    // Fills the entries of the count slots and of slot 0 as well, which saves walking the
    // segments.
    for (int32_t k = 0; k <= size; ++k)
        Ref->Info[k] = info;
}

bool KVCG_Line::ContainsInfo(KVCG_Info info) const {
    if (!Ref->Info)
        return false;
    // Goes point by point and not through the raw array, because entries of count slots may hold a
    // value that belongs to no point.
    KVCG_LineIterator it(*this);
    for (; it.IsAnotherSegment(); it.NextSegment())
        for (; it.IsAnotherPoint(); it.NextPoint())
            if (it.GetInfo() == info)
                return true;
    return false;
}

void KVCG_Line::DeleteInfo() {
    if (!Ref->Info)
        return;
    MakePrivate();
    delete[] Ref->Info;
    Ref->Info = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Queries and measures

KVCG_BBox KVCG_Line::GetBoundingBox() const {
    if (Ref->BoundingBoxValid)
        return Ref->BoundingBox;
    double minX = KVLOW_NumericLimits<double>::MaxValue(), minY = minX;
    double maxX = KVLOW_NumericLimits<double>::MinValue(), maxY = maxX;
    bool any = false;
    KVCG_LineIterator it(*this);
    for (; it.IsAnotherSegment(); it.NextSegment())
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            const KVCG_Point p = it.GetPoint();
            any = true;
            if (p.x < minX)
                minX = p.x;
            if (p.x > maxX)
                maxX = p.x;
            if (p.y < minY)
                minY = p.y;
            if (p.y > maxY)
                maxY = p.y;
        }
    Ref->BoundingBox = any ? KVCG_BBox(minX, minY, maxX - minX, maxY - minY) : KVCG_BBox(0, 0, 0, 0);
    Ref->BoundingBoxValid = true;
    return Ref->BoundingBox;
}

namespace {

// Distance to the edge, not to the infinite line through it. A negative dot product means p lies
// beyond that end: for a (0,0), b (10,0) and p (-3,4) it is -30 and the distance to a, 5, is the
// answer. For p (5,4) the cross product 40 divided by the length 10 gives 4.
KVCG_Dist DistanceToEdge(const KVCG_Point &p, const KVCG_Point &a, const KVCG_Point &b) {
    if ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y) < 0)
        return KV_Distance(p, a);
    if ((p.x - b.x) * (a.x - b.x) + (p.y - b.y) * (a.y - b.y) < 0)
        return KV_Distance(p, b);
    const double l = KV_Distance(a, b);
    // For an edge of length 0 both dot products are 0, so it gets this far and would divide by
    // zero.
    if (l == 0)
        return KV_Distance(p, a);
    return std::fabs((b.x - a.x) * (a.y - p.y) - (b.y - a.y) * (a.x - p.x)) / l;
}

} // namespace

// Measures to the drawn line alone, so a point inside a polygon gets its distance to the nearest
// edge and not 0. One-point segments count as points. A line without points answers the largest
// double, which callers must expect.
KVCG_Dist KVCG_Line::CalculateDistanceTo(const KVCG_Point &p) const {
    KVCG_Dist best = KVLOW_NumericLimits<double>::MaxValue();
    KVCG_LineIterator it(*this);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        const int32_t n = it.GetNumPointsInCurrentSegment();
        if (n == 0)
            continue;
        KVCG_Point a = it.GetPoint();
        if (n == 1) {
            const KVCG_Dist d = KV_Distance(p, a);
            if (d < best)
                best = d;
            continue;
        }
        for (it.NextPoint(); it.IsAnotherPoint(); it.NextPoint()) {
            const KVCG_Point b = it.GetPoint();
            const KVCG_Dist d = DistanceToEdge(p, a, b);
            if (d < best)
                best = d;
            a = b;
        }
    }
    return best;
}

namespace {

// Calls f for each pair of consecutive points of every segment.
template <class F> void ForEachEdge(const KVCG_Line &line, F f) {
    KVCG_LineIterator it(line);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        if (it.GetNumPointsInCurrentSegment() < 2)
            continue;
        KVCG_Point a = it.GetPoint();
        for (it.NextPoint(); it.IsAnotherPoint(); it.NextPoint()) {
            const KVCG_Point b = it.GetPoint();
            f(a, b);
            a = b;
        }
    }
}

} // namespace

KVCG_Dist KVCG_Line::CalculateLength() const {
    KVCG_Dist sum = 0;
    ForEachEdge(*this, [&sum](const KVCG_Point &a, const KVCG_Point &b) { sum += KV_Distance(a, b); });
    return sum;
}

// Sums the horizontal and vertical extent of the edges: one from (0,0) to (3,4) adds 7, where
// CalculateLength adds 5.
KVCG_Dist KVCG_Line::CalculateAxisAlignedSegmentLength() const {
    KVCG_Dist sum = 0;
    ForEachEdge(*this, [&sum](const KVCG_Point &a, const KVCG_Point &b) {
        sum += std::fabs(b.x - a.x) + std::fabs(b.y - a.y);
    });
    return sum;
}

// Compares exactly and in order, so the same ring begun at another corner is different. Infos are
// compared by address.
bool KVCG_Line::operator==(const KVCG_Line &other) const {
    if (Ref == other.Ref)
        return true;
    if (GetSize() != other.GetSize() || HasInfo() != other.HasInfo() ||
        GetInteriorReversed() != other.GetInteriorReversed())
        return false;
    KVCG_LineIterator a(*this), b(other);
    while (a.IsAnotherSegment()) {
        if (!b.IsAnotherSegment() || a.GetNumPointsInCurrentSegment() != b.GetNumPointsInCurrentSegment())
            return false;
        for (; a.IsAnotherPoint(); a.NextPoint(), b.NextPoint()) {
            const KVCG_Point p = a.GetPoint(), q = b.GetPoint();
            if (!(p.x == q.x && p.y == q.y))
                return false;
            if (HasInfo() && a.GetInfo() != b.GetInfo())
                return false;
        }
        a.NextSegment();
        b.NextSegment();
    }
    // The sizes were equal and so were the segments up to here, so the other line has none left
    // over.
    return true;
}

// ---------------------------------------------------------------------------------------------
// Changes

KVCG_Line &KVCG_Line::operator+=(const KVCG_Point &d) {
    // This must come before the iterator is made, since the iterator points into the body and
    // would otherwise go on walking the shared one. The other changing methods below keep the same
    // order.
    MakePrivate();
    KVCG_LineIterator it(*this);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        KVCG_LineSlot *slot = MutableSlot(it.GetCurrentSegmentPrefix()) + 1;
        for (int32_t k = 0; k < it.GetNumPointsInCurrentSegment(); ++k, ++slot) {
            slot->P.x += d.x;
            slot->P.y += d.y;
        }
    }
    // A shift moves the box by the same amount, so a valid one is kept and need not be computed
    // again.
    if (Ref->BoundingBoxValid) {
        Ref->BoundingBox.x += d.x;
        Ref->BoundingBox.y += d.y;
    }
    return *this;
}

KVCG_Line &KVCG_Line::operator-=(const KVCG_Point &d) {
    return *this += KVCG_Point(-d.x, -d.y);
}

KVCG_Line operator+(const KVCG_Line &line, const KVCG_Point &d) {
    KVCG_Line result(line);
    result += d;
    return result;
}

KVCG_Line operator-(const KVCG_Line &line, const KVCG_Point &d) {
    KVCG_Line result(line);
    result -= d;
    return result;
}

void KVCG_Line::Reverse() {
    MakePrivate();
    KVCG_LineIterator it(*this);
    for (; it.IsAnotherSegment(); it.NextSegment())
        ReverseSegment(MutableSlot(it.GetCurrentSegmentPrefix()));
}

// Swaps points in place from both ends. The count does not change, so iterators standing on this
// segment or others stay usable, and neither does the bounding box.
void KVCG_Line::ReverseSegment(KVCG_LineSlot *prefix) {
    KV_AssertText(prefix != nullptr, "pSegmentPrefix", SourceFile);
    if (!prefix)
        return;
    const int32_t n = prefix->Count;
    KV_AssertText(n >= 0, "N >= 0", SourceFile);
    if (n < 2)
        return;
    for (KVCG_LineSlot *a = prefix + 1, *b = prefix + n; a < b; ++a, --b) {
        const KVCG_LineSlot t = *a;
        *a = *b;
        *b = t;
    }
    if (Ref->Info) {
        // Each info tags the edge starting at its point, so the entries of points 0 .. n-2 reverse
        // among themselves and the last point keeps its own.
        KVCG_Info *a = Ref->Info + Ref->IndexOf(prefix) + 1;
        // For four points with infos a, b, c, d the result is c, b, a, d: the edge that was third
        // now comes first and still has c. With two points both pointers meet and nothing moves.
        KVCG_Info *b = a + (n - 2);
        for (; a < b; ++a, --b) {
            const KVCG_Info t = *a;
            *a = *b;
            *b = t;
        }
    }
}

void KVCG_Line::SetInteriorReversed(bool reversed) {
    // Returning early spares a shared body the copy that MakePrivate would make.
    if (Ref->InteriorReversed == reversed)
        return;
    MakePrivate();
    Ref->InteriorReversed = reversed;
}

// ---------------------------------------------------------------------------------------------
// Iterators

KVCG_Point KVCG_LineIterator::GetPoint() const {
    KV_AssertText(IsAnotherPoint(), "Iter.IsAnotherPoint()", SourceFile);
    return KVCG_Line::GetSlotPoint(pCurrentPoint);
}

KVCG_Info KVCG_LineIterator::GetInfo() const {
    KV_AssertText(IsAnotherPoint(), "Iter.IsAnotherPoint()", SourceFile);
    return AssociatedLine->GetSlotInfo(pCurrentPoint);
}

// Puts the iterator back on the segment's first point, so that its points can be walked again;
// pSegmentEnd is one past the last point.
void KVCG_LineIterator::ResetToStartOfCurrentSegment() {
    KV_AssertText(pCurrentSegmentPrefix <= AssociatedLine->Ref->pLast,
                  "pCurrentSegmentPrefix <= AssociatedLine.Ref->pLast", SourceFile);
    pCurrentPoint = pCurrentSegmentPrefix + 1;
    pSegmentEnd = pCurrentPoint + pCurrentSegmentPrefix->Count;
}

KVCG_Point KVCG_LineIterator::GetFirstPointInCurrentSegment() const {
    KV_AssertText(pCurrentSegmentPrefix->Count > 0, "KVCG_Line::AccessCount (pCurrentSegmentPrefix) > 0",
                  SourceFile);
    return KVCG_Line::GetSlotPoint(pCurrentSegmentPrefix + 1);
}

KVCG_Point KVCG_LineIterator::GetLastPointInCurrentSegment() const {
    const int32_t n = pCurrentSegmentPrefix->Count;
    KV_Assert(n > 0, SourceFile);
    return KVCG_Line::GetSlotPoint(pCurrentSegmentPrefix + (n > 0 ? n : 1));
}

// The comparison is exact, without a tolerance. A segment of a single point counts as closed, an
// empty one does not.
bool KVCG_LineIterator::IsCurrentSegmentClosed() const {
    const int32_t n = pCurrentSegmentPrefix->Count;
    if (n < 1)
        return false;
    const KVCG_LineSlot &first = pCurrentSegmentPrefix[1];
    const KVCG_LineSlot &last = pCurrentSegmentPrefix[n];
    return first.P.x == last.P.x && first.P.y == last.P.y;
}

// ---------------------------------------------------------------------------------------------
// Polygons

void KVCG_Polygon::InsureLastPointEqualsFirst() {
    // Works on the open segment, so it belongs between the last AddPoint and EndSegment. pWrite
    // stands on the last slot written; when it is still on the count slot, or both cursors are
    // null, there is no point to repeat.
    if (pWrite <= pSegmentPrefix)
        return;
    // Copied out of the block, because AddPoint may replace the block while the value is still
    // needed.
    const KVCG_LineSlot first = pSegmentPrefix[1];
    if (pWrite->P.x == first.P.x && pWrite->P.y == first.P.y)
        return;
    if (HasInfo()) {
        const KVCG_Info info = Ref->Info[pSegmentPrefix - Ref->Slots + 1];
        AddPoint(GetSlotPoint(&first), info);
    } else {
        AddPoint(GetSlotPoint(&first));
    }
}

// Counts the edges crossed by a ray from p towards larger x; an odd number means inside. The ring
// must repeat its first point at the end, as no closing edge is added here.
bool KVCG_Polygon::SegmentContains(const KVCG_LineSlot *prefix, const KVCG_Point &p) {
    const int32_t n = prefix->Count;
    if (n < 3)
        return false;
    bool inside = false;
    const KVCG_LineSlot *a = prefix + 1;
    for (int32_t k = 1; k < n; ++k, ++a) {
        const KVCG_LineSlot *b = a + 1;
        // Edges that lie wholly above or below are skipped, horizontal ones included, so the
        // division below cannot be by zero. The one-sided comparison counts a shared corner once.
        // For a square from (0,0) to (10,10) this puts points on the left and top edges inside and
        // those on the bottom and right edges outside.
        if ((p.y > a->P.y) == (p.y > b->P.y))
            continue;
        const bool aRight = a->P.x > p.x, bRight = b->P.x > p.x;
        if (aRight && bRight)
            inside = !inside;
        else if (aRight || bRight) {
            // With one end on each side of p, the x where the edge reaches p's height decides.
            if (b->P.x + (a->P.x - b->P.x) * (p.y - b->P.y) / (a->P.y - b->P.y) > p.x)
                inside = !inside;
        }
    }
    return inside;
}

// A point is inside when an odd number of rings contain it, so holes and islands within holes need
// no marking. InteriorReversed turns the answer round, which is why a point outside the bounding
// box gets that flag as its result.
bool KVCG_Polygon::Contains(const KVCG_Point &p) const {
    if (!GetBoundingBox().Contains(p))
        return GetInteriorReversed();
    bool inside = false;
    KVCG_LineIterator it(*this);
    for (; it.IsAnotherSegment(); it.NextSegment())
        if (SegmentContains(it.GetCurrentSegmentPrefix(), p))
            inside = !inside;
    return inside != GetInteriorReversed();
}

// Shoelace sum, made positive, so the ring's direction does not matter but its closing point does.
// A closed 4 by 3 rectangle sums to -24 and gives 12.
double KVCG_Polygon::ComputeAreaOfSegment(const KVCG_LineSlot *prefix) {
    KV_AssertText(prefix != nullptr, "pSegmentPrefix", SourceFile);
    if (!prefix)
        return 0;
    const int32_t n = prefix->Count;
    KV_AssertText(n >= 0, "N >= 0", SourceFile);
    if (n < 3)
        return 0;
    double sum = 0;
    const KVCG_LineSlot *a = prefix + 1;
    for (int32_t k = 1; k < n; ++k, ++a)
        sum += a->P.y * a[1].P.x - a->P.x * a[1].P.y;
    return std::fabs(sum) * 0.5;
}

// Tells an outer ring or island (true) from a hole (false) by counting the other rings around the
// middle of its first edge. One edge is tested, so the answer holds for rings that do not cross.
// The ring is told from the others by its address, so prefix must point into this polygon's own
// body.
bool KVCG_Polygon::InsideOfSegmentIsInsideOfPolygon(const KVCG_LineSlot *prefix) const {
    KV_AssertText(prefix->Count > 1, "KVCG_Line::AccessCount (pSegmentPrefix) > 1", SourceFile);
    if (prefix->Count < 2)
        return true;
    const KVCG_Point m((prefix[1].P.x + prefix[2].P.x) * 0.5, (prefix[1].P.y + prefix[2].P.y) * 0.5);
    int32_t count = 0;
    KVCG_LineIterator it(*this);
    for (; it.IsAnotherSegment(); it.NextSegment())
        if (it.GetCurrentSegmentPrefix() != prefix && SegmentContains(it.GetCurrentSegmentPrefix(), m))
            ++count;
    return count % 2 == 0;
}

// A 10 by 10 ring with a 4 by 4 hole gives 100 - 16 = 84, and a 1 by 1 island in the hole brings
// it to 85. The test for holes walks the other rings, so the time grows with the square of the
// number of rings. InteriorReversed has no influence.
double KVCG_Polygon::ComputeArea() const {
    double area = 0;
    KVCG_LineIterator it(*this);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        const KVCG_LineSlot *prefix = it.GetCurrentSegmentPrefix();
        if (prefix->Count < 3)
            continue;
        const double a = ComputeAreaOfSegment(prefix);
        area += InsideOfSegmentIsInsideOfPolygon(prefix) ? a : -a;
    }
    return area;
}

double KVCG_Polygon::ComputeCompactness() const {
    const double perimeter = ComputePerimeter();
    const double area = ComputeArea();
    // Avoids dividing by zero for an empty polygon, and gives a polygon of zero area the same 1.0.
    if (perimeter == 0 || area == 0)
        return 1.0;
    // The size cancels out: a square of side 1 and perimeter 4 gives 12.566 / 16, about 0.785, as
    // does a larger one. A circle would reach 1, and thin shapes come close to 0.
    return 12.566370614359172 * area / (perimeter * perimeter);
}

// Cuts the ring with a horizontal line and looks at the rightmost crossing, which has the interior
// on its left side: if the edge rises there, the ring runs counter-clockwise. Rings of fewer than
// four points or of one height have no direction and are reported as clockwise.
KVCG_Polygon::DirectionType KVCG_Polygon::DetermineDirectionOfSegment(const KVCG_LineSlot *prefix) {
    const int32_t n = prefix->Count;
    KV_Assert(n >= 1, SourceFile);
    if (n < 4)
        return Direction_Clockwise;
    const double y0 = prefix[1].P.y;
    int32_t k = 2;
    while (k <= n && prefix[k].P.y == y0)
        ++k;
    if (k > n)
        return Direction_Clockwise;
    // Halfway between two different heights of the ring, so the line is sure to cross it. For the
    // square (0,0), (10,0), (10,10), (0,10) the height is 5; the crossings are at x 10, rising,
    // and x 0, falling, and the first decides.
    const double a = (y0 + prefix[k].P.y) * 0.5;
    double bestX = -9.9e29;
    bool rising = false;
    for (int32_t e = 1; e < n; ++e) {
        const KVCG_LineSlot &A = prefix[e];
        const KVCG_LineSlot &B = prefix[e + 1];
        if ((a > A.P.y) == (a > B.P.y))
            continue;
        const double x = B.P.x + (A.P.x - B.P.x) * (a - B.P.y) / (A.P.y - B.P.y);
        if (x > bestX) {
            bestX = x;
            rising = B.P.y > A.P.y;
        }
    }
    return rising ? Direction_CounterClockwise : Direction_Clockwise;
}

void KVCG_Polygon::SetDirection(DirectionType direction) {
    MakePrivate();
    KVCG_LineIterator it(*this);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        KVCG_LineSlot *prefix = MutableSlot(it.GetCurrentSegmentPrefix());
        // ReverseSegment leaves the count as it is, so the iterator can go on to the next ring.
        if (prefix->Count >= 1 && DetermineDirectionOfSegment(prefix) != direction)
            ReverseSegment(prefix);
    }
}

// Directs outer rings and holes opposite ways, so that walking along either one has the interior
// on the same side. Reversing a ring does not change what it contains, so rings already handled do
// not disturb the test for later ones.
void KVCG_Polygon::SetInteriorWindingDirection(InteriorSideType side) {
    MakePrivate();
    KVCG_LineIterator it(*this);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        KVCG_LineSlot *prefix = MutableSlot(it.GetCurrentSegmentPrefix());
        if (prefix->Count < 2)
            continue;
        const bool inside = InsideOfSegmentIsInsideOfPolygon(prefix);
        const bool want = side == Interior_OnRight ? inside : !inside;
        // When want is true the ring has to run clockwise. With the interior on the right this
        // holds for outer rings, so a counter-clockwise one is reversed, and for holes it is the
        // other way round.
        if ((DetermineDirectionOfSegment(prefix) == Direction_CounterClockwise) == want)
            ReverseSegment(prefix);
    }
}

// ---------------------------------------------------------------------------------------------
// Clean-up operations

namespace {

// Copies the segments that `keep` accepts, with their infos, into `out`; polygons close each ring.
template <class L, class Keep> void CopySegments(const KVCG_Line &in, L &out, Keep keep, bool closeRings) {
    // The array must exist before the first append, as the form of AddPoint that takes an info
    // writes into it.
    if (in.HasInfo())
        out.AddUninitializedInfo();
    KVCG_LineIterator it(in);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        const int32_t n = it.GetNumPointsInCurrentSegment();
        if (!keep(n))
            continue;
        out.BeginSegment_Fast(n + 1);
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            if (in.HasInfo())
                out.AddPoint(it.GetPoint(), it.GetInfo());
            else
                out.AddPoint(it.GetPoint());
        }
        // Only polygons have the closing method, so the test has to be made at compile time for
        // the line version to build.
        if constexpr (std::is_same_v<L, KVCG_Polygon>)
            if (closeRings)
                out.InsureLastPointEqualsFirst();
        out.EndSegment();
    }
}

template <class L> L RemoveRedundant(const KVCG_Line &in, KVCG_Dist tolerance) {
    L out;
    const bool info = in.HasInfo();
    if (info)
        out.AddUninitializedInfo();
    const double t2 = tolerance * tolerance;
    KVCG_LineIterator it(in);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        if (it.GetNumPointsInCurrentSegment() == 0)
            continue;
        out.BeginSegment();
        KVCG_Point kept = it.GetPoint();
        KVCG_Info previousInfo = it.GetInfo();
        if (info)
            out.AddPoint(kept, previousInfo);
        else
            out.AddPoint(kept);
        for (it.NextPoint(); it.IsAnotherPoint(); it.NextPoint()) {
            const KVCG_Point q = it.GetPoint();
            const KVCG_Info qInfo = it.GetInfo();
            // Measured from the last kept point and not from the neighbour, so small steps add up.
            // With tolerance 1 and x at 0, 0.6, 1.2 and 1.8, the points 0 and 1.2 stay. A distance
            // equal to the tolerance is dropped, so tolerance 0 removes just the repeats.
            const bool far = Squared(q.x - kept.x) + Squared(q.y - kept.y) > t2;
            // A point where the info changes stays however near it is, or the edges after it would
            // go under the previous info.
            if (far || (info && qInfo != previousInfo)) {
                if (info)
                    out.AddPoint(q, qInfo);
                else
                    out.AddPoint(q);
                kept = q;
            }
            previousInfo = qInfo;
        }
        if constexpr (std::is_same_v<L, KVCG_Polygon>)
            out.InsureLastPointEqualsFirst();
        out.EndSegment();
    }
    return out;
}

} // namespace

KVCG_Line KVCG_RemoveDegenerateSegments(const KVCG_Line &line) {
    KVCG_Line out(line.GetCapacity());
    CopySegments(
        line, out, [](int32_t n) { return n >= 2; }, false);
    return out;
}

KVCG_Polygon KVCG_RemoveDegenerateSegments(const KVCG_Polygon &polygon) {
    KVCG_Polygon out(polygon.GetCapacity());
    // A closed triangle has four points. The count is tested before a missing closing point is
    // added.
    CopySegments(
        polygon, out, [](int32_t n) { return n >= 4; }, true);
    return out;
}

KVCG_Line KVCG_RemoveRedundantPoints(const KVCG_Line &line, KVCG_Dist tolerance) {
    return RemoveRedundant<KVCG_Line>(line, tolerance);
}

KVCG_Polygon KVCG_RemoveRedundantPoints(const KVCG_Polygon &polygon, KVCG_Dist tolerance) {
    return RemoveRedundant<KVCG_Polygon>(polygon, tolerance);
}

// Cuts out the edges whose starting point has the given info, so a segment may fall into several.
// For infos a, a, R, b, b with R removed, the points 0 to 2 form one segment and 3 to 4 another;
// the edge from 2 to 3 is gone. Without a match the answer shares the input's body.
KVCG_Line KVCG_RemoveSegmentsWithMatchingInfo(const KVCG_Line &line, KVCG_Info remove) {
    if (!line.HasInfo() || !line.ContainsInfo(remove))
        return line;
    KVCG_Line out;
    out.AddUninitializedInfo();
    KVCG_LineIterator it(line);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        const KVCG_LineSlot *prefix = it.GetCurrentSegmentPrefix();
        const int32_t n = prefix->Count;
        int32_t k = 0;
        while (k < n) {
            while (k < n && line.GetSlotInfo(prefix + 1 + k) == remove)
                ++k;
            if (k >= n)
                break;
            out.BeginSegment();
            KVCG_Info lastInfo = line.GetSlotInfo(prefix + 1 + k);
            out.AddPoint(KVCG_Line::GetSlotPoint(prefix + 1 + k), lastInfo);
            for (++k; k < n && line.GetSlotInfo(prefix + 1 + k) != remove; ++k) {
                lastInfo = line.GetSlotInfo(prefix + 1 + k);
                out.AddPoint(KVCG_Line::GetSlotPoint(prefix + 1 + k), lastInfo);
            }
            if (k < n) {
                // The point ends the last kept edge; it takes that edge's info.
                KV_AssertText(lastInfo != remove, "LastInfo != InfoOfSegmentsToRemove", SourceFile);
                out.AddPoint(KVCG_Line::GetSlotPoint(prefix + 1 + k), lastInfo);
                ++k;
            }
            out.EndSegment();
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Registry form

void KVCG_SetPolygon(KV_RegistryFolder *folder, const KV_String &key, const KVCG_Polygon &polygon) {
    // The registry form has no place for infos, and none for InteriorReversed either.
    KV_AssertText(!polygon.HasInfo(), "not Value.HasInfo()", SourceFile);
    KV_RegistryFolder *sub = folder->GetFolder(key);
    int32_t i = 0;
    KVCG_LineIterator it(polygon);
    for (; it.IsAnotherSegment(); it.NextSegment(), ++i) {
        KV_RegistryFolder *segment = sub->GetFolder(KV_String("Segment_") + KV_ToString(i, ""));
        KV_SetInt32(segment, "NumPoints", it.GetNumPointsInCurrentSegment());
        int32_t j = 0;
        for (; it.IsAnotherPoint(); it.NextPoint(), ++j) {
            const KV_String number = KV_ToString(j, "");
            const KVCG_Point p = it.GetPoint();
            KV_SetDouble(segment, KV_String("Point_X_") + number, p.x);
            KV_SetDouble(segment, KV_String("Point_Y_") + number, p.y);
        }
    }
    // Written last because the number is known after the loop. On reading, the counts decide what
    // is looked up, not the folders that happen to exist.
    KV_SetInt32(sub, "NumSegments", i);
}

KVCG_Polygon KVCG_GetPolygon(const KV_RegistryFolder *folder, const KV_String &key,
                             const KVCG_Polygon &defaultPolygon) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultPolygon;
    KVCG_Polygon polygon;
    // A folder cannot hold more rings, nor a ring folder more coordinates, than it has items: the
    // counts of a damaged document are cut to that before anything is reserved.
    int32_t numSegments = KV_GetInt32(sub, "NumSegments", 0);
    if (numSegments > sub->GetNumItems())
        numSegments = sub->GetNumItems();
    for (int32_t i = 0; i < numSegments; ++i) {
        polygon.BeginSegment();
        const KV_RegistryFolder *segment = sub->GetFolderIfExists(KV_String("Segment_") + KV_ToString(i, ""));
        if (segment) {
            int32_t numPoints = KV_GetInt32(segment, "NumPoints", 0);
            // Two items a point: a ring of four points has nine items with its count, and 9 / 2
            // gives 4 again. A negative count passes this test and the loop then does nothing.
            if (numPoints > segment->GetNumItems() / 2)
                numPoints = segment->GetNumItems() / 2;
            for (int32_t j = 0; j < numPoints; ++j) {
                const KV_String number = KV_ToString(j, "");
                polygon.AddPoint(KVCG_Point(KV_GetDouble(segment, KV_String("Point_X_") + number, 0.0),
                                            KV_GetDouble(segment, KV_String("Point_Y_") + number, 0.0)));
            }
        }
        // Closes a ring whose stored points or coordinates were incomplete. A missing ring folder
        // leaves an empty segment, so later rings keep their numbers.
        polygon.InsureLastPointEqualsFirst();
        polygon.EndSegment();
    }
    return polygon;
}

// ---------------------------------------------------------------------------------------------
// Binary, hash and text forms

namespace {

// Each segment as its point count and points (with infos when asked), then the terminator.
void WriteSegments(KV_BinaryStreamFormatter &f, const KVCG_Line &line, bool withInfo) {
    KVCG_LineIterator it(line);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        f.PutInt32(it.GetNumPointsInCurrentSegment());
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            const KVCG_Point p = it.GetPoint();
            f.PutDouble(p.x);
            f.PutDouble(p.y);
            if (withInfo)
                f.PutUint64(reinterpret_cast<uint64_t>(it.GetInfo()));
        }
    }
    // An empty segment is written as 0, so -1 is free to mark the end of the list.
    f.PutInt32(-1);
}

} // namespace

KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KVCG_Line &line) {
    // A line starts with a format number and two flags, a polygon below with a single flag. The
    // overload is chosen by the static type, so a polygon written through a KVCG_Line reference
    // has to be read back as a line.
    f.PutUint8(KVCG_Line::BinaryLineFormatNumber);
    f.PutBool(line.HasInfo());
    f.PutBool(line.GetInteriorReversed());
    WriteSegments(f, line, line.HasInfo());
    return f;
}

KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KVCG_Polygon &polygon) {
    KV_AssertText(!polygon.HasInfo(), "not P.HasInfo()", SourceFile);
    f.PutBool(false);
    WriteSegments(f, polygon, false);
    return f;
}

namespace {

// A point count read from a stream: -1 ends the list, any other negative value is damage.
int32_t ReadPointCount(KV_BinaryStreamParser &p) {
    // Zero is accepted and gives an empty segment.
    const int32_t n = p.GetInt32();
    if (n < -1)
        throw KV_Exception("Error reading geometry",
                           KV_Format("The stored point count {$1} is not valid.", KV_ToString(n, "")));
    return n;
}

// Room reserved ahead for a stored count: a damaged count must not reserve memory that the data
// cannot fill, so large counts grow as the points arrive.
constexpr int32_t MaxReservedPoints = 65536;

} // namespace

KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KVCG_Line &line) {
    line.Clear();
    const unsigned char format = p.GetUint8();
    KV_AssertText(format == KVCG_Line::BinaryLineFormatNumber,
                  "StreamBinaryLineFormatNumber == BinaryLineFormatNumber", SourceFile);
    const bool hasInfo = p.GetBool();
    line.SetInteriorReversed(p.GetBool());
    for (int32_t n = ReadPointCount(p); n != -1; n = ReadPointCount(p)) {
        if (hasInfo && !line.HasInfo())
            line.AddUninitializedInfo();
        // The cap limits just the memory reserved ahead. A segment of 100000 points starts with
        // room for 65536 and grows through AddPoint while the rest is read.
        line.BeginSegment_Fast(n < MaxReservedPoints ? n : MaxReservedPoints);
        for (int32_t k = 0; k < n; ++k) {
            KVCG_Point q;
            q.x = p.GetDouble();
            q.y = p.GetDouble();
            if (hasInfo)
                line.AddPoint(q, reinterpret_cast<KVCG_Info>(p.GetUint64()));
            else
                line.AddPoint(q);
        }
        line.EndSegment();
    }
    return p;
}

KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KVCG_Polygon &polygon) {
    polygon.Clear();
    const bool hasInfo = p.GetBool();
    KV_AssertText(!hasInfo, "not HasInfo", SourceFile);
    for (int32_t n = ReadPointCount(p); n != -1; n = ReadPointCount(p)) {
        polygon.BeginSegment();
        for (int32_t k = 0; k < n; ++k) {
            KVCG_Point q;
            q.x = p.GetDouble();
            q.y = p.GetDouble();
            // The value is not kept but has to be consumed, or the next coordinate would be read
            // from the wrong place.
            if (hasInfo)
                p.GetUint64();
            polygon.AddPoint(q);
        }
        polygon.InsureLastPointEqualsFirst();
        polygon.EndSegment();
    }
    polygon.SetInteriorReversed(false);
    return p;
}

KV_Hasher &operator<<(KV_Hasher &h, const KVCG_Line &line) {
    KVCG_LineIterator it(line);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        // Marks the start of a segment, so the same points divided into segments differently feed
        // the hasher different data. InteriorReversed is left out: lines that differ in it alone
        // are unequal but hash alike.
        h << uint32_t{0x2E3CC55E};
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            const KVCG_Point p = it.GetPoint();
            h << p.x << p.y;
            if (line.HasInfo())
                h << reinterpret_cast<uint64_t>(it.GetInfo());
        }
    }
    return h;
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVCG_Line &line) {
    if (line.IsEmpty()) {
        f << "Empty" << nl;
        return f;
    }
    int32_t number = 1;
    KVCG_LineIterator it(line);
    for (; it.IsAnotherSegment(); it.NextSegment(), ++number) {
        f << "Segment number " << number << nl;
        if (it.GetNumPointsInCurrentSegment() == 0)
            f << "    Segment contains no points" << nl;
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            f << "    " << it.GetPoint();
            if (line.HasInfo()) {
                f << " ";
                f.Set<KV_TextFormatterAttributeType_Base>(16);
                f << static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(it.GetInfo()));
                // The number base is a setting of the stream and would otherwise stay hexadecimal
                // for the coordinates that follow.
                f.Set<KV_TextFormatterAttributeType_Base>(10);
            }
            f << nl;
        }
    }
    return f;
}
