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
// triangles as contouring cells. A handle over a counted body copied on the first change. A field
// over the nodes of a lattice (a grid's) keeps each node as its key in the lattice.

#include "KVCG_ScalarField.h"
#include "KV_Array.h"
#include "KV_Array2D.h"

#include <cstdint>
#include <memory>
#include <vector>

class KVCG_ArbitraryPointScalarFieldImp;

// One triangulation node: the same layout as a field point, and handed out as one.
using VorNodeType = KVCG_DiscretePointScalarField::PointType;

// Nodes and triangles are named by their index in the body's stores. The first six nodes are the
// frame's; the first three triangles are the two split markers and the outside, then come the
// triangles of the triangulation in the order they were made.
using VorNodeIndex = int32_t;
using VorTriangleIndex = int32_t;
inline constexpr VorTriangleIndex NoTriangle = -1;
inline constexpr VorNodeIndex NoNode = -1;

// One triangle: nodes clockwise (interior to the right of N[0] -> N[1] -> N[2]); edge i runs from
// N[i] to N[(i + 1) mod 3] and AdjacentTriangle[i] lies across it. Its flags (the inactive edges
// and the visit mark of a contour trace) are kept in a store beside the triangles', so that the
// record packs to 24 bytes: a triangulation has about two triangles per node.
struct VorTriangleType {
    VorNodeIndex N[3] = {NoNode, NoNode, NoNode};
    VorTriangleIndex AdjacentTriangle[3] = {NoTriangle, NoTriangle, NoTriangle};
};

// The bit of edge i among a triangle's flags, and the mask that clears it; the visit mark.
inline constexpr unsigned char EdgeBitTable1[3] = {1, 2, 4};
inline constexpr unsigned char EdgeBitTable0[3] = {0xFE, 0xFD, 0xFB};
inline constexpr unsigned char VisitedBit = 8;

// Records in one array, named by index: a record may move when the store grows, so that only
// indices are kept. A row of points added at once reserves its records first, so that the store
// grows once, to the size it needs.
template <class Record> class KVCG_APSFStore {
public:
    int32_t GetLength() const { return int32_t(Records.size()); }
    // A new record at the end, as its type makes it.
    int32_t Append() {
        Records.emplace_back();
        return int32_t(Records.size()) - 1;
    }
    void Reserve(int32_t Count) { Records.reserve(size_t(Count)); }
    // Drops the records from Count on.
    void Truncate(int32_t Count) { Records.resize(size_t(Count)); }
    Record &operator[](int32_t Index) const { return Records[size_t(Index)]; }
    // The first record, the others after it; valid until the store grows.
    Record *Data() const { return Records.data(); }

private:
    // The records are the body's state, which its const queries mark (visits) as they go.
    mutable std::vector<Record> Records;
};

// The nodes of a lattice: node (i, j) has the value Values(i, j) and lies at the location of the
// same cell in Locations (both in the order of the values' elements), or, for a lattice along the
// axes (X and Y given, at most MaxAxisNodes columns and rows), at (X[i], Y[j]). A field over such
// nodes keeps each by its key, from which its value is read, so that a grid's values (shared with
// the grid) are not held twice. Locations serve the nodes still to be added: once the field is told
// that every node is in, it lets them go.
struct KVCG_APSFLattice {
    KV_Array2D<double> Values;
    std::vector<KVCG_Point> Locations;
    std::vector<double> X, Y;

    static constexpr int32_t MaxAxisNodes = 1 << 16;

    bool AlongAxes() const { return !X.empty(); }
    // Node (i, j)'s key: its cell, or along the axes its indices side by side (read back without a
    // division).
    uint32_t KeyOf(int32_t i, int32_t j) const {
        if (AlongAxes())
            return uint32_t(i) << 16 | uint32_t(j);
        return uint32_t(i) * uint32_t(Values.GetNJ()) + uint32_t(j);
    }
    // The column and row of a key along the axes, and its cell among NJ rows.
    static uint32_t AxisColumn(uint32_t key) { return key >> 16; }
    static uint32_t AxisRow(uint32_t key) { return key & 0xFFFF; }
    static size_t AxisCell(uint32_t key, size_t NJ) { return size_t(AxisColumn(key)) * NJ + AxisRow(key); }
    KVCG_Point LocationOf(uint32_t key) const {
        if (!AlongAxes())
            return Locations[key];
        return KVCG_Point(X[AxisColumn(key)], Y[AxisRow(key)]);
    }
    double ValueOf(uint32_t key) const {
        if (!AlongAxes())
            return Values.GetElements()[key];
        return Values.GetElements()[AxisCell(key, size_t(Values.GetNJ()))];
    }
    VorNodeType NodeAt(uint32_t key) const { return {LocationOf(key), ValueOf(key)}; }
    // Asks the cache for the location of the node of the key, and its value too unless told not to,
    // ahead of their reading.
    void Prefetch(uint32_t key, bool withValue = true) const {
        if (!AlongAxes())
            __builtin_prefetch(Locations.data() + key);
        if (withValue)
            __builtin_prefetch(Values.GetElements() +
                               (AlongAxes() ? AxisCell(key, size_t(Values.GetNJ())) : size_t(key)));
    }
};

// How a node store holds the nodes after the frame's: whole (location and value each), by key into
// a lattice with their locations beside, or by key into a lattice along the axes alone.
enum class KVCG_APSFNodeLayout { Whole, Lattice, AxisLattice };

// The nodes of a store of one layout, read with the store's arrays taken once: work that adds and
// changes no node (the walk and the exchanges of an insertion, a contour's trace) reads a location
// in one load and a value in one, or two by its key, without testing the layout on every read.
template <KVCG_APSFNodeLayout Layout> struct KVCG_APSFNodeReader {
    static constexpr int32_t NumFrame = 6;
    // Every node's location, but those of a lattice along the axes (the frame's only).
    const KVCG_Point *Locations = nullptr;
    // Every node's value when whole, else the frame's.
    const KVCG_Scalar *Zs = nullptr;
    // With a lattice, the key of node NumFrame + k at k, the lattice's values and, along the axes,
    // its columns' x, its rows' y and the number of its rows.
    const uint32_t *Keys = nullptr;
    const double *Values = nullptr;
    const double *X = nullptr, *Y = nullptr;
    size_t NJ = 0;

    KVCG_Point Location(int32_t n) const {
        if constexpr (Layout == KVCG_APSFNodeLayout::AxisLattice)
            if (n >= NumFrame) {
                const uint32_t key = Keys[n - NumFrame];
                return KVCG_Point(X[KVCG_APSFLattice::AxisColumn(key)], Y[KVCG_APSFLattice::AxisRow(key)]);
            }
        return Locations[n];
    }
    KVCG_Scalar Z(int32_t n) const {
        if constexpr (Layout == KVCG_APSFNodeLayout::Lattice)
            if (n >= NumFrame)
                return Values[Keys[n - NumFrame]];
        if constexpr (Layout == KVCG_APSFNodeLayout::AxisLattice)
            if (n >= NumFrame)
                return Values[KVCG_APSFLattice::AxisCell(Keys[n - NumFrame], NJ)];
        return Zs[n];
    }
};

// The triangulation's nodes, named by index: their locations in one array (read on every step of a
// walk and every exchange test, so in one load), their values beside. A node of a field over a
// lattice keeps its key, and its value is the lattice's; along the axes its location is read from
// the key too. A change that the lattice does not describe (a point off it, a value changed) turns
// every node into a whole one. The first NumFrame nodes are always whole.
class KVCG_APSFNodeStore {
public:
    static constexpr int32_t NumFrame = 6;

    int32_t GetLength() const { return int32_t(Lattice ? NumFrame + Keys.size() : Zs.size()); }
    KVCG_Point Location(int32_t Index) const {
        if (Axes && Index >= NumFrame)
            return Lattice->LocationOf(Keys[size_t(Index - NumFrame)]);
        return Locations[size_t(Index)];
    }
    KVCG_Scalar Z(int32_t Index) const {
        if (Lattice && Index >= NumFrame)
            return Lattice->ValueOf(Keys[size_t(Index - NumFrame)]);
        return Zs[size_t(Index)];
    }
    VorNodeType operator[](int32_t Index) const { return {Location(Index), Z(Index)}; }
    bool OnLattice() const { return Lattice != nullptr; }
    KVCG_APSFNodeLayout Layout() const {
        return !Lattice ? KVCG_APSFNodeLayout::Whole
                        : (Axes ? KVCG_APSFNodeLayout::AxisLattice : KVCG_APSFNodeLayout::Lattice);
    }
    // Calls f with the reader of the store's layout, and returns what it returns. The reader holds
    // until a node is added, dropped or changed.
    template <class F> decltype(auto) WithReader(F &&f) const {
        switch (Layout()) {
        case KVCG_APSFNodeLayout::Lattice:
            return f(Reader<KVCG_APSFNodeLayout::Lattice>());
        case KVCG_APSFNodeLayout::AxisLattice:
            return f(Reader<KVCG_APSFNodeLayout::AxisLattice>());
        case KVCG_APSFNodeLayout::Whole:
            break;
        }
        return f(Reader<KVCG_APSFNodeLayout::Whole>());
    }
    template <KVCG_APSFNodeLayout L> KVCG_APSFNodeReader<L> Reader() const {
        KVCG_APSFNodeReader<L> r;
        r.Locations = Locations.data();
        r.Zs = Zs.data();
        if constexpr (L != KVCG_APSFNodeLayout::Whole) {
            r.Keys = Keys.data();
            r.Values = Lattice->Values.GetElements();
            r.NJ = size_t(Lattice->Values.GetNJ());
            r.X = Lattice->X.data();
            r.Y = Lattice->Y.data();
        }
        return r;
    }
    void UseLattice(std::shared_ptr<const KVCG_APSFLattice> lattice);
    // Every node held whole from here on.
    void MakeWhole();

    // A new whole node at the end (the nodes made whole first).
    int32_t Append(const VorNodeType &node);
    // A new node at the end, the lattice's node of the given key.
    int32_t AppendKey(uint32_t key);
    // The lattice's nodes of keys[order[0]], keys[order[1]] ... appended in that order.
    void AppendKeys(const std::vector<uint32_t> &keys, const std::vector<uint32_t> &order);
    void Set(int32_t Index, const VorNodeType &node);
    void Reserve(int32_t Count);
    // Drops the nodes from Count on.
    void Truncate(int32_t Count);
    // Node To takes node From's record.
    void MoveRecord(int32_t To, int32_t From);
    // Reverses the order of the nodes from First on.
    void ReverseFrom(int32_t First);
    // Moves node First + k to First + order[k] for every k.
    void Permute(int32_t First, const std::vector<uint32_t> &order);

private:
    // Every node's location, but those of a lattice along the axes (the frame's only).
    std::vector<KVCG_Point> Locations;
    // Every node's value, but those of a lattice (the frame's only).
    std::vector<KVCG_Scalar> Zs;
    // With a lattice, the key of each node after the frame.
    std::vector<uint32_t> Keys;
    std::shared_ptr<const KVCG_APSFLattice> Lattice;
    bool Axes = false;
};

class KVCG_ArbitraryPointScalarFieldImp;

// A contouring cell: one triangle of the body, read when asked.
class KVCG_ArbitraryPointScalarFieldContourCellInfoType
    : public KVCG_DiscretePointScalarField::ContourCellInfoType {
public:
    KVCG_ArbitraryPointScalarFieldContourCellInfoType(const KVCG_ArbitraryPointScalarFieldImp *imp,
                                                      VorTriangleIndex triangle)
        : Imp(imp), Triangle(triangle) {}
    int32_t GetNumPoints() const override { return 3; }
    KVCG_DiscretePointScalarField::PointType GetPoint(int32_t Index) const override;
    bool IsEdgeActive(int32_t Index) const override;

private:
    const KVCG_ArbitraryPointScalarFieldImp *Imp;
    VorTriangleIndex Triangle;
};

// A coarse grid over the points' extent that remembers, per cell, a triangle made by an insertion
// there. The location walk starts from it, so a point far from the previous one is found in a few
// steps; it is a cache, rebuilt from the triangles as the points grow, and never copied.
struct KVCG_APSFLocationGrid {
    KVCG_Point Origin;
    double InverseCellSize = 0;
    int32_t Columns = 0, Rows = 0;
    std::vector<VorTriangleIndex> Cells;
    int32_t PointsAtBuild = 0;
    int32_t PointsOutside = 0;

    // The cell holding XY, or null outside the grid.
    VorTriangleIndex *CellAt(const KVCG_Point &XY);
};

class KVCG_ArbitraryPointScalarFieldImp {
public:
    using PointType = KVCG_DiscretePointScalarField::PointType;
    using NodeStore = KVCG_APSFNodeStore;
    using TriangleStore = KVCG_APSFStore<VorTriangleType>;
    // A triangle's flags, kept beside the triangles so that a triangle packs to 24 bytes.
    using FlagStore = KVCG_APSFStore<unsigned char>;

    // The frame's nodes and triangles, first in their stores.
    static constexpr VorNodeIndex NumFrameNodes = KVCG_APSFNodeStore::NumFrame;
    static constexpr VorTriangleIndex SplitMarkerTriangle1 = 0;
    static constexpr VorTriangleIndex SplitMarkerTriangle2 = 1;
    static constexpr VorTriangleIndex OutsideTriangle = 2;
    static constexpr VorTriangleIndex NumFrameTriangles = 3;

    explicit KVCG_ArbitraryPointScalarFieldImp(KVCG_Dist aMaxUserCoord);
    KVCG_ArbitraryPointScalarFieldImp(KVCG_Dist aMaxUserCoord, std::shared_ptr<KVCG_APSFLattice> lattice);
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
    // Checks the lattice's node (i, j) as AddPoint checks a point and keeps it for the next
    // InsertPendingPoints (as a point, once the nodes are whole).
    void DeferLatticeNode(int32_t i, int32_t j);
    // Inserts the lattice's nodes held back and lets the lattice's locations go: no node of the
    // lattice is added after.
    void EndLatticeNodes();
    void InsertPendingPoints();
    bool HasPendingPoints() const { return !PendingPoints.empty() || !PendingKeys.empty(); }
    // Inserts the points in the order of a Hilbert curve over their extent; the nodes are stored
    // in the order given, and a point that duplicates an earlier one is dropped as AddPoint drops it.
    // The points are let go as soon as their nodes hold them.
    void AddPoints(std::vector<PendingPointType> points);
    // AddPoints for nodes of the lattice, by key.
    void AddLatticeNodes(std::vector<uint32_t> keys);
    // The location walk starts from the location grid's cell for XY unless told to start from the
    // last triangle (for points that arrive in spatial order).
    VorTriangleIndex GetEnclosingTriangle(KVCG_Point XY, bool useLocationGrid = true) const;
    // P and Q are the far corners of the two triangles on the diagonal E0-E1.
    // A near tie is settled by the corners' values (NearTieExchanges), which the test leaves to the
    // caller: Exchange is then not set.
    static void PerformExchangeNeededTest(const KVCG_Point &P, const KVCG_Point &Q, const KVCG_Point &E1,
                                          const KVCG_Point &E0, bool &Exchange, bool &NearTie);

    void ReplaceAdjacentTriangle(VorTriangleIndex T, VorTriangleIndex OldT, VorTriangleIndex NewT);
    VorTriangleIndex CreateNewTriangle(VorNodeIndex N0, VorNodeIndex N1, VorNodeIndex N2, VorTriangleIndex A0,
                                       VorTriangleIndex A1, VorTriangleIndex A2);
    void ReleaseTriangleToPool(VorTriangleIndex T);
    VorTriangleIndex AllocateTriangleFromPool();

    VorNodeType Node(VorNodeIndex n) const { return Nodes[n]; }
    VorTriangleType &Triangle(VorTriangleIndex t) const { return Triangles[t]; }
    unsigned char &Flags(VorTriangleIndex t) const { return TriangleFlags[t]; }
    // Node k of triangle t.
    VorNodeType CornerNode(VorTriangleIndex t, int k) const { return Node(Triangle(t).N[k]); }
    // A node's location and value alone.
    KVCG_Point Location(VorNodeIndex n) const { return Nodes.Location(n); }
    KVCG_Scalar Z(VorNodeIndex n) const { return Nodes.Z(n); }
    KVCG_Point CornerLocation(VorTriangleIndex t, int k) const { return Location(Triangle(t).N[k]); }

    bool IsBorderNode(const VorNodeType &N) const { return IsBorderNode(N.Location); }
    bool IsBorderNode(const KVCG_Point &XY) const { return XY.y > MaxUserCoord || -XY.y > MaxUserCoord; }
    int32_t CountBorderNodes(VorTriangleIndex T) const;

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

    // The nodes of the triangulation (the frame's left out), newest first.
    VorNodeIndex FirstNode() const { return Nodes.GetLength() - 1; }
    static constexpr VorNodeIndex EndNode = NumFrameNodes - 1;
    // The triangles of the triangulation (the frame's left out), in the reverse of their making.
    VorTriangleIndex FirstTriangle() const { return Triangles.GetLength() - 1; }
    static constexpr VorTriangleIndex EndTriangle = NumFrameTriangles - 1;

    // Calls f for every node, newest first.
    template <class F> void ForEachNode(F &&f) const {
        for (VorNodeIndex n = FirstNode(); n > EndNode; --n)
            f(Node(n));
    }
    // Calls f for every triangle index, in the reverse of the triangles' making.
    template <class F> void ForEachTriangle(F &&f) const {
        for (VorTriangleIndex t = FirstTriangle(); t > EndTriangle; --t)
            f(t);
    }

    mutable int32_t DefinedAreaState = 0;
    KVCG_Dist MaxUserCoord;
    KVCG_Scalar MinUserZ;
    int32_t ReferenceCount = 0;
    mutable VorTriangleIndex LastTriangle = NoTriangle;
    int32_t NumPoints = 0;
    mutable PointType MinimumPoint;
    mutable PointType MaximumPoint;
    mutable bool ExtremePointsCalculated = false;
    mutable KV_UID Checksum;
    mutable bool ChecksumCalculated = false;
    mutable KV_Array<KVCG_DiscretePointScalarField::ContourCellInfoType *> ContourCellTable;
    mutable bool ContourCellTableCalculated = false;
    mutable KVCG_Polygon DefinedArea;
    NodeStore Nodes;
    // The lattice of a field over one, kept for its nodes added after the store's are whole.
    std::shared_ptr<KVCG_APSFLattice> Lattice;
    TriangleStore Triangles;
    FlagStore TriangleFlags;
    VorTriangleIndex ReleasedTriangle = NoTriangle;

private:
    std::vector<PendingPointType> PendingPoints;
    // Held-back nodes of the lattice, by key.
    std::vector<uint32_t> PendingKeys;
    // Every node of the lattice is added (EndLatticeNodes).
    bool LatticeEnding = false;
    // Two adjacent triangles whose common diagonal is still to be tested.
    struct ExchangePair {
        VorTriangleIndex T, U;
    };

    // Lets the lattice's locations go once every node of the lattice is in.
    void ReleaseLatticeLocations();

    // Inserts the nodes appended from First on, which hold the points of the Hilbert order: node
    // First + k the point added order[k]-th. Each then moves to its place in the order added.
    void InsertAppendedNodes(VorNodeIndex First, const std::vector<uint32_t> &order);

    // Inserts a point that AddPoint's checks have passed as a new node; false when the point
    // duplicates a node.
    bool InsertPoint(const KVCG_Point &XY, KVCG_Scalar Z, bool useLocationGrid);
    // Inserts node X, which the store holds already; false when it duplicates another node.
    template <class Reader> bool InsertNode(const Reader &at, VorNodeIndex X, bool useLocationGrid);
    // Whether XY is the location of a corner of triangle T.
    template <class Reader> bool OnCorner(const Reader &at, VorTriangleIndex T, const KVCG_Point &XY) const;
    // Splits triangle T, which holds XY, at node X, and exchanges diagonals until the triangulation
    // is settled again.
    template <class Reader>
    void SplitTriangle(const Reader &at, VorTriangleIndex T, VorNodeIndex X, const KVCG_Point &XY);
    // Tests the count pairs from first on (the last of them first), exchanging the diagonal where
    // the test asks for it and then settling the two pairs each exchange makes, until none is left.
    template <class Reader> void SettleExchanges(const Reader &reader, const ExchangePair *first, int count);
    template <class Reader>
    VorTriangleIndex Locate(const Reader &at, KVCG_Point XY, bool useLocationGrid) const;
    // Drops the given nodes from the store, keeping the others in their order, and repoints the
    // triangles at the moved nodes.
    void RemoveNodes(const std::vector<VorNodeIndex> &dead);
    void InitializeFrame();
    // The walk from T towards XY; false when it stopped without reaching a triangle holding XY.
    template <class Reader>
    bool Walk(const Reader &at, VorTriangleIndex &T, const KVCG_Point &XY, bool reportExcess) const;
    template <class Reader>
    bool StrictlyInside(const Reader &at, VorTriangleIndex T, const KVCG_Point &XY) const;
    void UpdateLocationGrid() const;
    void RebuildLocationGrid() const;

    mutable KVCG_APSFLocationGrid LocationGrid;
    void TraceConvexHull() const;
    // The rings at level L (the level as the trace compares it) added to result.
    template <class Reader> void TraceContour(const Reader &at, double L, KVCG_Polygon &result) const;
};

class KVCG_ArbitraryPointScalarField : public KVCG_DiscretePointScalarField {
public:
    enum IteratedTrianglesType : int32_t { AllTriangles = 0, ConvexHullTriangles = 1 };

    // A view of one triangle's three nodes.
    class TriangleType {
    public:
        PointType GetPoint(int Index) const;
        VorNodeType N[3];
    };

    explicit KVCG_ArbitraryPointScalarField(KVCG_Dist aMaxUserCoord);
    // A field over nodes of the lattice, added with AddLatticeNode.
    KVCG_ArbitraryPointScalarField(KVCG_Dist aMaxUserCoord, KVCG_APSFLattice lattice);
    KVCG_ArbitraryPointScalarField(const KVCG_ArbitraryPointScalarField &other);
    KVCG_ArbitraryPointScalarField &operator=(const KVCG_ArbitraryPointScalarField &other);
    ~KVCG_ArbitraryPointScalarField() override;

    void AddPoint(const KVCG_Point &XY, KVCG_Scalar Z);
    // Adds the lattice's node (i, j), as AddPoint adds its location and value.
    void AddLatticeNode(int32_t i, int32_t j);
    // Says that every node of the lattice is added: they are inserted, and the lattice's locations
    // let go (the nodes hold their own).
    void EndLatticeNodes();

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
