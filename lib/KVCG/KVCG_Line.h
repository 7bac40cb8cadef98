#pragma once
// KVCG_Line and KVCG_Polygon are the plane geometry values of the framework: a line is an ordered
// list of segments of double points, a polygon a line whose segments are closed rings read by the
// even-odd rule, with a flag that turns the interior inside out. Every point may carry an opaque
// KVCG_Info that tags the edge starting at it. Values share a reference-counted body that is copied
// on the first change; appending a point is inline and allocation-free until the storage is full.
// Measures (length, area, distance, containment) are exact double arithmetic over the stored
// points; degenerate geometry reports no error.

#include "KV_BinaryStreamFormatter.h"
#include "KV_MD4.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"
#include "KV_Registry.h"
#include "KV_TextStreamFormatter.h"

#include <cstdint>

using KVCG_Point = KV_Point<double>;
using KVCG_Dist = double;
using KVCG_BBox = KV_Rectangle<double>;
// An opaque pointer-sized value compared by identity; null is an ordinary value.
using KVCG_Info = const void *;

// One 16-byte storage slot: the point count of a segment (its prefix) or one point.
union KVCG_LineSlot {
    int32_t Count;
    struct {
        double x;
        double y;
    } P;
};
static_assert(sizeof(KVCG_LineSlot) == 16, "a slot is 16 bytes");

// The shared body: header and slots in one block, the optional info array beside it. Slot 0 sits
// before the first data slot and never holds data, so an empty line has pLast on it.
struct KVCG_LineReference {
    int32_t ReferenceCount;
    KVCG_LineSlot *pLast;
    KVCG_LineSlot *pCapacityEnd;
    KVCG_BBox BoundingBox;
    KVCG_Info *Info;
    bool BoundingBoxValid;
    bool InteriorReversed;
    KVCG_LineSlot Slots[1];

    static KVCG_LineReference *CreateNewReference(int32_t capacity);
    static void Release(KVCG_LineReference *ref);
    int32_t GetCapacity() const { return static_cast<int32_t>(pCapacityEnd - Slots); }
    int32_t GetSize() const { return static_cast<int32_t>(pLast - Slots); }
    int32_t IndexOf(const KVCG_LineSlot *slot) const { return static_cast<int32_t>(slot - Slots); }
};

class KVCG_LineIterator;
class KVCG_PolygonIterator;

class KVCG_Line {
public:
    explicit KVCG_Line(int32_t initialCapacity = DefaultInitialCapacity);
    KVCG_Line(const KVCG_Point &p1, const KVCG_Point &p2);
    explicit KVCG_Line(const KVCG_BBox &r);
    KVCG_Line(const KVCG_Line &other);
    KVCG_Line &operator=(const KVCG_Line &other);
    ~KVCG_Line();

    void MakeDistinct();
    void MakeDistinctCopy(int32_t capacity);

    // Building. A point added or a segment ended with no segment begun (a new, copied or assigned
    // line has none) begins one first, so such a line gets its points as one segment.
    void BeginSegment();
    void BeginSegment_Fast(int32_t numPoints);
    void AddPoint(const KVCG_Point &p) {
        if (pWrite >= pCapEnd)
            AddPoint_IncreaseLineCapacity();
        ++pWrite;
        pWrite->P.x = p.x;
        pWrite->P.y = p.y;
    }
    // The line must have an info array; without one the info is reported and not stored.
    void AddPoint(const KVCG_Point &p, KVCG_Info info) {
        AddPoint(p);
        if (Ref->Info)
            Ref->Info[pWrite - Ref->Slots] = info;
        else
            ReportMissingInfoArray();
    }
    void EndSegment() {
        if (!pSegmentPrefix)
            BeginSegment();
        pSegmentPrefix->Count = static_cast<int32_t>(pWrite - pSegmentPrefix);
        Ref->pLast = pWrite;
    }
    void AddPoints(const KVCG_Line &other);
    void Clear();

    // Capacity.
    int32_t GetCapacity() const { return Ref->GetCapacity(); }
    int32_t GetRemainingCapacity() const { return static_cast<int32_t>(Ref->pCapacityEnd - Ref->pLast); }
    int32_t GetSize() const { return Ref->GetSize(); }
    bool IsEmpty() const { return Ref->pLast == Ref->Slots; }
    void SetCapacity(int32_t capacity);
    void IncreaseCapacity(int32_t n);
    void InsureMinimumRemainingCapacity(int32_t n);
    void FreeExcessCapacity();
    int64_t GetMemoryUsed() const;
    static int32_t GetDefaultInitialCapacity() { return DefaultInitialCapacity; }
    static void SetDefaultInitialCapacity(int32_t aInitialCapacity);
    static double GetDefaultCapacityGrowFactor() { return DefaultCapacityGrowFactor; }
    static void SetDefaultCapacityGrowFactor(double aCapacityGrowFactor);

    // Info.
    bool HasInfo() const { return Ref->Info != nullptr; }
    void AddUninitializedInfo();
    void SetAllInfo(KVCG_Info info);
    bool ContainsInfo(KVCG_Info info) const;
    void DeleteInfo();

    // Queries and measures.
    KVCG_BBox GetBoundingBox() const;
    KVCG_Dist CalculateDistanceTo(const KVCG_Point &p) const;
    KVCG_Dist CalculateLength() const;
    KVCG_Dist CalculateAxisAlignedSegmentLength() const;
    bool operator==(const KVCG_Line &other) const;
    bool operator!=(const KVCG_Line &other) const { return !(*this == other); }
    KVCG_LineIterator GetIterator() const;

    // Changes.
    KVCG_Line &operator+=(const KVCG_Point &d);
    KVCG_Line &operator-=(const KVCG_Point &d);
    void Reverse();
    void ReverseSegment(KVCG_LineSlot *pSegmentPrefix);

    bool GetInteriorReversed() const { return Ref->InteriorReversed; }
    void SetInteriorReversed(bool reversed);

    static int32_t &AccessCount(KVCG_LineSlot *pSegmentPrefix) { return pSegmentPrefix->Count; }
    static int32_t AccessCount(const KVCG_LineSlot *pSegmentPrefix) { return pSegmentPrefix->Count; }
    static KVCG_Point GetSlotPoint(const KVCG_LineSlot *slot) { return KVCG_Point(slot->P.x, slot->P.y); }
    // The first slot of the line (the first segment prefix, when there is one).
    const KVCG_LineSlot *GetFirstSlot() const { return Ref->Slots + 1; }
    const KVCG_LineSlot *GetLastSlot() const { return Ref->pLast; }
    KVCG_Info GetSlotInfo(const KVCG_LineSlot *slot) const {
        return Ref->Info ? Ref->Info[slot - Ref->Slots] : nullptr;
    }

    static constexpr unsigned char BinaryLineFormatNumber = 1;

protected:
    friend class KVCG_LineIterator;
    void MakePrivate() {
        if (Ref->ReferenceCount > 1)
            MakeDistinct();
    }
    void AddPoint_IncreaseLineCapacity();
    static void ReportMissingInfoArray();
    // Slot pointer of this body from one of a body that holds the same layout.
    KVCG_LineSlot *MutableSlot(const KVCG_LineSlot *slot) { return const_cast<KVCG_LineSlot *>(slot); }

    KVCG_LineReference *Ref;
    KVCG_LineSlot *pSegmentPrefix = nullptr;
    KVCG_LineSlot *pWrite = nullptr;
    KVCG_LineSlot *pCapEnd = nullptr;

    static int32_t DefaultInitialCapacity;
    static double DefaultCapacityGrowFactor;
};

KVCG_Line operator+(const KVCG_Line &line, const KVCG_Point &d);
KVCG_Line operator-(const KVCG_Line &line, const KVCG_Point &d);

class KVCG_Polygon : public KVCG_Line {
public:
    enum DirectionType : int32_t { Direction_Clockwise = 0, Direction_CounterClockwise = 1 };
    enum InteriorSideType : int32_t { Interior_OnLeft = 0, Interior_OnRight = 1 };

    explicit KVCG_Polygon(int32_t initialCapacity = DefaultInitialCapacity) : KVCG_Line(initialCapacity) {}
    KVCG_Polygon(const KVCG_Point &p1, const KVCG_Point &p2) : KVCG_Line(p1, p2) {}
    explicit KVCG_Polygon(const KVCG_BBox &r) : KVCG_Line(r) {}

    // Closes the ring being built with a copy of its first point (and that point's info).
    void InsureLastPointEqualsFirst();

    bool Contains(const KVCG_Point &p) const;
    static bool SegmentContains(const KVCG_LineSlot *pSegmentPrefix, const KVCG_Point &p);
    double ComputeArea() const;
    static double ComputeAreaOfSegment(const KVCG_LineSlot *pSegmentPrefix);
    KVCG_Dist ComputePerimeter() const { return CalculateLength(); }
    double ComputeCompactness() const;
    bool InsideOfSegmentIsInsideOfPolygon(const KVCG_LineSlot *pSegmentPrefix) const;
    static DirectionType DetermineDirectionOfSegment(const KVCG_LineSlot *pSegmentPrefix);
    void SetDirection(DirectionType direction);
    void SetInteriorWindingDirection(InteriorSideType side);
    void ReverseInterior() { SetInteriorReversed(!GetInteriorReversed()); }
    KVCG_PolygonIterator GetIterator() const;
};

// Walks the segments of a line and the points of each segment.
class KVCG_LineIterator {
public:
    explicit KVCG_LineIterator(const KVCG_Line &line)
        : AssociatedLine(&line), pCurrentSegmentPrefix(line.GetFirstSlot()) {}

    bool IsAnotherSegment() {
        if (pCurrentSegmentPrefix > AssociatedLine->Ref->pLast)
            return false;
        pCurrentPoint = pCurrentSegmentPrefix + 1;
        pSegmentEnd = pCurrentPoint + pCurrentSegmentPrefix->Count;
        return true;
    }
    void NextSegment() { pCurrentSegmentPrefix = pSegmentEnd; }
    bool IsAnotherPoint() const { return pCurrentPoint < pSegmentEnd; }
    KVCG_Point GetPoint() const;
    KVCG_Info GetInfo() const;
    void NextPoint() { ++pCurrentPoint; }
    int32_t GetNumPointsInCurrentSegment() const { return pCurrentSegmentPrefix->Count; }
    void ResetToStartOfCurrentSegment();
    KVCG_Point GetFirstPointInCurrentSegment() const;
    KVCG_Point GetLastPointInCurrentSegment() const;
    bool IsCurrentSegmentClosed() const;
    bool IsSegmentDegenerate() const { return pCurrentSegmentPrefix->Count < 2; }
    const KVCG_LineSlot *GetCurrentSegmentPrefix() const { return pCurrentSegmentPrefix; }

protected:
    const KVCG_Line *AssociatedLine;
    const KVCG_LineSlot *pCurrentSegmentPrefix;
    const KVCG_LineSlot *pSegmentEnd = nullptr;
    const KVCG_LineSlot *pCurrentPoint = nullptr;
};

class KVCG_PolygonIterator : public KVCG_LineIterator {
public:
    explicit KVCG_PolygonIterator(const KVCG_Polygon &polygon) : KVCG_LineIterator(polygon) {}
    // A ring needs three distinct corners and its closing point.
    bool IsSegmentDegenerate() const { return pCurrentSegmentPrefix->Count < 4; }
    bool InsideOfSegmentIsInsideOfPolygon() const {
        return static_cast<const KVCG_Polygon *>(AssociatedLine)
            ->InsideOfSegmentIsInsideOfPolygon(pCurrentSegmentPrefix);
    }
};

inline KVCG_LineIterator KVCG_Line::GetIterator() const {
    return KVCG_LineIterator(*this);
}
inline KVCG_PolygonIterator KVCG_Polygon::GetIterator() const {
    return KVCG_PolygonIterator(*this);
}

KVCG_Line KVCG_RemoveDegenerateSegments(const KVCG_Line &line);
KVCG_Polygon KVCG_RemoveDegenerateSegments(const KVCG_Polygon &polygon);
KVCG_Line KVCG_RemoveRedundantPoints(const KVCG_Line &line, KVCG_Dist tolerance);
KVCG_Polygon KVCG_RemoveRedundantPoints(const KVCG_Polygon &polygon, KVCG_Dist tolerance);
KVCG_Line KVCG_RemoveSegmentsWithMatchingInfo(const KVCG_Line &line, KVCG_Info infoOfSegmentsToRemove);

void KVCG_SetPolygon(KV_RegistryFolder *folder, const KV_String &key, const KVCG_Polygon &polygon);
KVCG_Polygon KVCG_GetPolygon(const KV_RegistryFolder *folder, const KV_String &key,
                             const KVCG_Polygon &defaultPolygon);

KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KVCG_Line &line);
KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KVCG_Polygon &polygon);
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KVCG_Line &line);
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KVCG_Polygon &polygon);
KV_Hasher &operator<<(KV_Hasher &h, const KVCG_Line &line);
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVCG_Line &line);
