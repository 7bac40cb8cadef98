#pragma once
// KVCG_ArbitraryPointScalarField is the scalar field over points anywhere in the plane. Points are
// inserted one by one into a triangulation kept current by diagonal exchanges (an angle test in
// double precision with an error bound, redone in 80-bit extended precision where the bound leaves
// it open, with near ties settled by the corners' values and marked inactive). Points added in a
// row are held back until the field is next read and then inserted along a Hilbert curve, so that
// each location walk starts beside its point and the whole costs n log n; their nodes keep the
// order in which they were added. A coarse grid of recent triangles starts the walk of a point
// inserted on its own;
// the value between points is the linear interpolation on the enclosing triangle. A frame of six
// far-away nodes, valued far below every admissible level, encloses everything. The field also
// gives its convex hull as defined area, its contour rings traced from triangle to triangle and its
// triangles as contouring cells. A handle over a counted body copied on the first change.

#include "KVCG_ScalarField.h"
#include "KV_Array.h"

#include <cstdint>
#include <vector>

class KVCG_ArbitraryPointScalarFieldImp;

// One triangulation node: the same layout as a field point, and handed out as one.
using VorNodeType = KVCG_DiscretePointScalarField::PointType;
using VorNodeTypePtr = VorNodeType *;

// One triangle: nodes clockwise (interior to the right of N[0] -> N[1] -> N[2]); edge i runs from
// N[i] to N[(i + 1) mod 3] and AdjacentTriangle[i] lies across it.
struct VorTriangleType {
    VorNodeTypePtr N[3] = {nullptr, nullptr, nullptr};
    VorTriangleType *AdjacentTriangle[3] = {nullptr, nullptr, nullptr};
    unsigned char Visited = 0;
    unsigned char InactiveEdges = 0;
};
using VorTriangleTypePtr = VorTriangleType *;

// The bit of edge i in InactiveEdges, and the mask that clears it.
inline constexpr unsigned char EdgeBitTable1[3] = {1, 2, 4};
inline constexpr unsigned char EdgeBitTable0[3] = {6, 5, 3};

// A contouring cell: one triangle of the pool, read when asked.
class KVCG_ArbitraryPointScalarFieldContourCellInfoType
    : public KVCG_DiscretePointScalarField::ContourCellInfoType {
public:
    explicit KVCG_ArbitraryPointScalarFieldContourCellInfoType(const VorTriangleType *triangle)
        : Triangle(triangle) {}
    int32_t GetNumPoints() const override { return 3; }
    KVCG_DiscretePointScalarField::PointType GetPoint(int32_t Index) const override;
    bool IsEdgeActive(int32_t Index) const override;

private:
    const VorTriangleType *Triangle;
};

// Blocks of 64 slots, pushed at the head; slots of the head block are handed out from 63 down.
template <class T> struct KVCG_ArbitraryPointScalarFieldPoolBlock {
    static constexpr int32_t NumSlots = 64;
    KVCG_ArbitraryPointScalarFieldPoolBlock *Next = nullptr;
    T Slots[NumSlots];
};
using KVCG_APSFNodeBlock = KVCG_ArbitraryPointScalarFieldPoolBlock<VorNodeType>;
using KVCG_APSFTriangleBlock = KVCG_ArbitraryPointScalarFieldPoolBlock<VorTriangleType>;

// A coarse grid over the points' extent that remembers, per cell, a triangle made by an insertion
// there. The location walk starts from it, so a point far from the previous one is found in a few
// steps; it is a cache, rebuilt from the triangle pool as the points grow, and never copied.
struct KVCG_APSFLocationGrid {
    KVCG_Point Origin;
    double InverseCellSize = 0;
    int32_t Columns = 0, Rows = 0;
    std::vector<VorTriangleType *> Cells;
    int32_t PointsAtBuild = 0;
    int32_t PointsOutside = 0;

    // The cell holding XY, or null outside the grid.
    VorTriangleType **CellAt(const KVCG_Point &XY);
};

class KVCG_ArbitraryPointScalarFieldImp {
public:
    using PointType = KVCG_DiscretePointScalarField::PointType;

    explicit KVCG_ArbitraryPointScalarFieldImp(KVCG_Dist aMaxUserCoord);
    KVCG_ArbitraryPointScalarFieldImp(const KVCG_ArbitraryPointScalarFieldImp &SF);
    KVCG_ArbitraryPointScalarFieldImp &operator=(const KVCG_ArbitraryPointScalarFieldImp &) = delete;
    ~KVCG_ArbitraryPointScalarFieldImp();

    int32_t GetReferenceCount() const { return ReferenceCount; }
    void IncrementReferenceCount() { ++ReferenceCount; }
    // Deletes the body when the last reference goes.
    static void DecrementReferenceCount(KVCG_ArbitraryPointScalarFieldImp *imp);

    struct PendingPointType {
        KVCG_Point XY;
        KVCG_Scalar Z;
    };

    void AddPoint(KVCG_Point XY, KVCG_Scalar Z);
    // Checks a point as AddPoint does and keeps it for the next InsertPendingPoints.
    void DeferPoint(KVCG_Point XY, KVCG_Scalar Z);
    void InsertPendingPoints();
    bool HasPendingPoints() const { return !PendingPoints.empty(); }
    // Inserts the points in the order of a Hilbert curve over their extent; the nodes are allocated
    // in the order given, and a point that duplicates an earlier one is dropped as AddPoint drops it.
    void AddPoints(const std::vector<PendingPointType> &points);
    // The location walk starts from the location grid's cell for XY unless told to start from the
    // last triangle (for points that arrive in spatial order).
    VorTriangleTypePtr GetEnclosingTriangle(KVCG_Point XY, bool useLocationGrid = true) const;
    void ExchangeTrianglesIfNecessary(VorTriangleTypePtr T, VorTriangleTypePtr U);
    // P and Q are the far corners of the two triangles on the diagonal E0-E1.
    static void PerformExchangeNeededTest(VorNodeTypePtr P, VorNodeTypePtr Q, VorNodeTypePtr E1,
                                          VorNodeTypePtr E0, bool &Exchange, bool &NearTie);

    static void ReplaceAdjacentTriangle(VorTriangleTypePtr T, VorTriangleTypePtr OldT,
                                        VorTriangleTypePtr NewT);
    VorTriangleTypePtr CreateNewTriangle(VorNodeTypePtr N0, VorNodeTypePtr N1, VorNodeTypePtr N2,
                                         VorTriangleTypePtr A0, VorTriangleTypePtr A1, VorTriangleTypePtr A2);
    void ReleaseTriangleToPool(VorTriangleTypePtr T);
    VorTriangleTypePtr AllocateTriangleFromPool();
    VorNodeTypePtr AllocateNodeFromPool();
    void ClearNodePool();
    void ClearTrianglePool();
    bool IsBorderNode(const VorNodeType *N) const {
        return N->Location.y > MaxUserCoord || -N->Location.y > MaxUserCoord;
    }
    int32_t CountBorderNodes(const VorTriangleType *T) const;

    KVCG_Scalar ComputeFieldValue(const KVCG_Point &XY) const;
    PointType ComputeClosestPoint(const KVCG_Point &XY) const;
    PointType ComputeClosestPoint_BruteForce(const KVCG_Point &XY) const;
    void CalculateExtremePoints() const;
    PointType GetMinimumPoint() const;
    PointType GetMaximumPoint() const;
    KV_UID GetChecksum() const;
    void Apply(KVCG_DiscretePointScalarField::ZValueManipulator &Manipulator);
    int32_t GetNumPoints() const { return NumPoints; }
    bool IsNullField() const { return NumPoints < 3; }

    // Defined area, contours and contouring cells.
    void SetDefinedArea(const KVCG_Polygon &Area);
    void SetDefinedAreaToConvexHull();
    const KVCG_Polygon &GetDefinedArea() const;
    KVCG_Polygon ComputeNonclippedContour(KVCG_Scalar Level) const;
    void ResetVisitFlags() const;
    void CalculateContourCellTable() const;
    void ClearContourCellTable() const;
    KV_ReadOnlyIterator<KVCG_DiscretePointScalarField::ContourCellInfoType *> GetContourCellInfo() const;

    // Calls f for every node of the pool, newest first.
    template <class F> void ForEachNode(F &&f) const {
        for (KVCG_APSFNodeBlock *b = NodePoolHead; b; b = b->Next)
            for (int32_t s = (b == NodePoolHead ? NodePoolFreeIndex + 1 : 0);
                 s < KVCG_APSFNodeBlock::NumSlots; ++s)
                f(&b->Slots[s]);
    }
    // Calls f for every triangle of the pool, in the reverse of allocation order.
    template <class F> void ForEachTriangle(F &&f) const {
        for (KVCG_APSFTriangleBlock *b = TrianglePoolHead; b; b = b->Next)
            for (int32_t s = (b == TrianglePoolHead ? TrianglePoolFreeIndex + 1 : 0);
                 s < KVCG_APSFTriangleBlock::NumSlots; ++s)
                f(&b->Slots[s]);
    }

    mutable int32_t DefinedAreaState = 0;
    KVCG_Dist MaxUserCoord;
    KVCG_Scalar MinUserZ;
    int32_t ReferenceCount = 0;
    mutable VorTriangleTypePtr LastTriangle = nullptr;
    int32_t NumPoints = 0;
    mutable PointType MinimumPoint;
    mutable PointType MaximumPoint;
    mutable bool ExtremePointsCalculated = false;
    mutable KV_UID Checksum;
    mutable bool ChecksumCalculated = false;
    mutable KV_Array<KVCG_DiscretePointScalarField::ContourCellInfoType *> ContourCellTable;
    mutable bool ContourCellTableCalculated = false;
    VorTriangleTypePtr OutsideTriangle = nullptr;
    VorTriangleTypePtr SplitMarkerTriangle1 = nullptr;
    VorTriangleTypePtr SplitMarkerTriangle2 = nullptr;
    VorNodeType *FrameNodes = nullptr;
    VorTriangleType *FrameTriangles = nullptr;
    mutable KVCG_Polygon DefinedArea;
    KVCG_APSFNodeBlock *NodePoolHead = nullptr;
    int32_t NodePoolFreeIndex = -1;
    KVCG_APSFTriangleBlock *TrianglePoolHead = nullptr;
    int32_t TrianglePoolFreeIndex = -1;
    VorTriangleTypePtr ReleasedTriangle = nullptr;

private:
    std::vector<PendingPointType> PendingPoints;

    // Inserts a point that AddPoint's checks have passed into node X (allocated here when null);
    // false when the point duplicates a node.
    bool InsertPoint(const KVCG_Point &XY, KVCG_Scalar Z, VorNodeTypePtr X, bool useLocationGrid);
    // Drops the given nodes from the pool, keeping the others in their order, and repoints the
    // triangles at the moved nodes.
    void RemoveNodes(const std::vector<VorNodeTypePtr> &dead);
    void InitializeFrame();
    // The walk from T towards XY; false when it stopped without reaching a triangle holding XY.
    bool Walk(VorTriangleTypePtr &T, const KVCG_Point &XY, bool reportExcess) const;
    bool StrictlyInside(const VorTriangleType *T, const KVCG_Point &XY) const;
    void UpdateLocationGrid() const;
    void RebuildLocationGrid() const;

    mutable KVCG_APSFLocationGrid LocationGrid;
    void TraceConvexHull() const;
};

class KVCG_ArbitraryPointScalarField : public KVCG_DiscretePointScalarField {
public:
    enum IteratedTrianglesType : int32_t { AllTriangles = 0, ConvexHullTriangles = 1 };

    // A view of one triangle's three nodes.
    class TriangleType {
    public:
        PointType GetPoint(int Index) const;
        const VorNodeType *N[3] = {nullptr, nullptr, nullptr};
    };

    explicit KVCG_ArbitraryPointScalarField(KVCG_Dist aMaxUserCoord);
    KVCG_ArbitraryPointScalarField(const KVCG_ArbitraryPointScalarField &other);
    KVCG_ArbitraryPointScalarField &operator=(const KVCG_ArbitraryPointScalarField &other);
    ~KVCG_ArbitraryPointScalarField() override;

    void AddPoint(const KVCG_Point &XY, KVCG_Scalar Z);

    KVCG_Scalar ComputeFieldValue(const KV_Point<double> &p) const override {
        return Settled()->ComputeFieldValue(p);
    }
    KVCG_Polygon ComputeNonclippedContour(KVCG_Scalar Level) const override {
        return Settled()->ComputeNonclippedContour(Level);
    }
    bool FieldDefinedAt(const KV_Point<double> &p) const override;
    KVCG_Polygon GetDefinedArea() const override { return Settled()->GetDefinedArea(); }
    KV_Rectangle<double> GetBoundingBox() const override {
        return Settled()->GetDefinedArea().GetBoundingBox();
    }
    KV_UID GetChecksum() const override { return Settled()->GetChecksum(); }
    KVCG_Scalar GetMinimumFieldValue() const override { return GetMinimumPoint().Z; }
    KVCG_Scalar GetMaximumFieldValue() const override { return GetMaximumPoint().Z; }
    bool IsNullField() const override { return Settled()->IsNullField(); }

    KV_ReadOnlyIterator<PointType> GetPointIterator() const override;
    PointType ComputeClosestPoint(const KV_Point<double> &p) const override {
        return Settled()->ComputeClosestPoint(p);
    }
    int32_t GetNumPoints() const override { return Settled()->GetNumPoints(); }
    void Apply(ZValueManipulator &manipulator) override;
    KV_ReadOnlyIterator<ContourCellInfoType *> GetContourCellInfo() const override {
        return Settled()->GetContourCellInfo();
    }

    virtual void SetDefinedArea(const KVCG_Polygon &Area);
    virtual void SetDefinedAreaToConvexHull();
    virtual KV_ReadOnlyIterator<TriangleType> GetTriangleIterator(IteratedTrianglesType Which) const;
    virtual PointType GetMinimumPoint() const { return Settled()->GetMinimumPoint(); }
    virtual PointType GetMaximumPoint() const { return Settled()->GetMaximumPoint(); }

private:
    void MakeDistinct();
    // The body with every point added so far inserted; the insertion changes no answer, so it is
    // done for a shared body too.
    KVCG_ArbitraryPointScalarFieldImp *Settled() const {
        if (Imp->HasPendingPoints())
            Imp->InsertPendingPoints();
        return Imp;
    }
    void MakePrivate() {
        if (Imp->GetReferenceCount() > 1)
            MakeDistinct();
    }
    KVCG_ArbitraryPointScalarFieldImp *Imp;
};
