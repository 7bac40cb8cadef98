#include "KVCG_ArbitraryPointScalarField.h"

#include "KVLOW_NumericLimits.h"
#include "KV_Assert.h"
#include "KV_DebugLog.h"
#include "KV_MD4.h"
#include "KV_ProgressReportService.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

const char *const SourceFile = "lib/KVCG/KVCG_ArbitraryPointScalarField";

using XF = long double; // the 80-bit extended format of the x86 processor

// Two coordinates (or values) are the same when they differ by a relative 1e-15 or less.
constexpr double CloseTolerance = 9.999999999999942e-16;
bool Close(double a, double b) {
    double d = a - b;
    if (!(std::fabs(a) < CloseTolerance))
        d /= a;
    return std::fabs(d) <= CloseTolerance;
}

// Positive when P lies to the left of the way from U to V.
XF SideValue(const KVCG_Point &P, const KVCG_Point &U, const KVCG_Point &V) {
    const XF px = P.x, py = P.y, ux = U.x, uy = U.y, vx = V.x, vy = V.y;
    return (py - uy) * (vx - ux) - (px - ux) * (vy - uy);
}

// The predicates are first evaluated in double precision with a static bound on their rounding
// error. A double result more than twice its bound away from a decision threshold has the same
// side as the exact value and as the 80-bit result (whose bound, with a 2^11 times smaller unit
// roundoff, is smaller); only the rest are evaluated again in 80-bit arithmetic, so every decision
// is the one the 80-bit evaluation makes.
constexpr double UnitRoundoff = 0x1p-53;
// Rounding error of a * b - c * d from differences of coordinates, relative to |a * b| + |c * d|.
constexpr double CrossErrorBound = (3.0 + 16.0 * UnitRoundoff) * UnitRoundoff;
// Absolute slack for products that may have lost digits to underflow.
constexpr double UnderflowSlack = 1e-290;

// a * b - c * d with its error bound.
struct BoundedValue {
    double Value, Error;
};
BoundedValue BoundedProductDifference(double a, double b, double c, double d) {
    const double l = a * b, r = c * d;
    return {l - r, CrossErrorBound * (std::fabs(l) + std::fabs(r)) + UnderflowSlack};
}
// The cross product of (ux, uy) and (vx, vy).
BoundedValue BoundedCross(double ux, double uy, double vx, double vy) {
    return BoundedProductDifference(ux, vy, uy, vx);
}
// +1 or -1 when the sign is certain, 0 when it is not.
int CertainSign(BoundedValue v) {
    return v.Value > 2 * v.Error ? 1 : (-v.Value > 2 * v.Error ? -1 : 0);
}

// The sign of SideValue, from double precision where that settles it.
int SideSign(const KVCG_Point &P, const KVCG_Point &U, const KVCG_Point &V) {
    const BoundedValue v = BoundedProductDifference(P.y - U.y, V.x - U.x, P.x - U.x, V.y - U.y);
    if (const int sign = CertainSign(v))
        return sign;
    const XF x = SideValue(P, U, V);
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}
bool LeftOf(const KVCG_Point &P, const KVCG_Point &U, const KVCG_Point &V) {
    return SideSign(P, U, V) > 0;
}

// The corner after corner k, and the edge after edge k.
constexpr int NextCorner[3] = {1, 2, 0};

// The pairs of triangles an insertion's exchanges hold on the stack (4 KiB): a few hundred at
// most on a grid whose every cell is a near tie.
constexpr size_t LocalExchangePairs = 512;

int IndexOf(const VorTriangleType &T, VorNodeIndex N) {
    for (int k = 0; k < 3; ++k)
        if (T.N[k] == N)
            return k;
    return -1;
}

// The triangle's neighbour OldT becomes NewT.
void ReplaceAdjacent(VorTriangleType &r, VorTriangleIndex OldT, VorTriangleIndex NewT) {
    for (int k = 0; k < 3; ++k)
        if (r.AdjacentTriangle[k] == OldT) {
            r.AdjacentTriangle[k] = NewT;
            return;
        }
}

// A triangle's flags with its edge bits replaced and its visit mark kept.
unsigned char WithEdgeBits(unsigned char flags, unsigned char edges) {
    return (unsigned char)((flags & VisitedBit) | edges);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Body: construction, copying, stores

KVCG_ArbitraryPointScalarFieldImp::KVCG_ArbitraryPointScalarFieldImp(KVCG_Dist aMaxUserCoord)
    : MaxUserCoord(aMaxUserCoord), MinUserZ(-aMaxUserCoord) {
    InitializeFrame();
    LastTriangle = CreateNewTriangle(0, 1, 2, OutsideTriangle, OutsideTriangle, OutsideTriangle);
}

KVCG_ArbitraryPointScalarFieldImp::KVCG_ArbitraryPointScalarFieldImp(
    KVCG_Dist aMaxUserCoord, std::shared_ptr<KVCG_APSFLattice> lattice)
    : KVCG_ArbitraryPointScalarFieldImp(aMaxUserCoord) {
    Lattice = std::move(lattice);
    Nodes.UseLattice(Lattice);
}

void KVCG_ArbitraryPointScalarFieldImp::InitializeFrame() {
    for (VorTriangleIndex k = 0; k < NumFrameTriangles; ++k)
        AllocateTriangleFromPool();
    const double M = MaxUserCoord;
    const double inner = 3.0 * MinUserZ, outer = 3.2 * MinUserZ;
    Nodes.Append({KVCG_Point(3.2 * M, 1.2 * M), inner});
    Nodes.Append({KVCG_Point(0.028273829728 * M, -2.2 * M), inner});
    Nodes.Append({KVCG_Point(-3.2 * M, 1.2 * M), inner});
    Nodes.Append({KVCG_Point(3.6 * M, 1.4 * M), outer});
    Nodes.Append({KVCG_Point(0.028273829728 * M, -2.4 * M), outer});
    Nodes.Append({KVCG_Point(-3.6 * M, 1.4 * M), outer});
    for (int k = 0; k < 3; ++k)
        Triangle(OutsideTriangle).N[k] = 3 + k;
}

// The copy holds the source's nodes and triangles in the reverse of the source's order (as a copy
// made by walking the source newest first and appending has always held them), the frame's in place.
KVCG_ArbitraryPointScalarFieldImp::KVCG_ArbitraryPointScalarFieldImp(
    const KVCG_ArbitraryPointScalarFieldImp &SF)
    : DefinedAreaState(SF.DefinedAreaState), MaxUserCoord(SF.MaxUserCoord), MinUserZ(SF.MinUserZ),
      NumPoints(SF.NumPoints), MinimumPoint(SF.MinimumPoint), MaximumPoint(SF.MaximumPoint),
      ExtremePointsCalculated(SF.ExtremePointsCalculated), Checksum(SF.Checksum),
      ChecksumCalculated(SF.ChecksumCalculated), DefinedArea(SF.DefinedArea), Nodes(SF.Nodes),
      Lattice(SF.Lattice), PendingPoints(SF.PendingPoints), PendingKeys(SF.PendingKeys) {
    KV_Assert(SF.ReleasedTriangle == NoTriangle, SourceFile);
    const VorNodeIndex numNodes = SF.Nodes.GetLength();
    const VorTriangleIndex numTriangles = SF.Triangles.GetLength();
    auto node = [&](VorNodeIndex n) {
        return n < NumFrameNodes ? n : VorNodeIndex(NumFrameNodes + (numNodes - 1 - n));
    };
    auto triangle = [&](VorTriangleIndex t) {
        return t < NumFrameTriangles ? t : VorTriangleIndex(NumFrameTriangles + (numTriangles - 1 - t));
    };
    Nodes.ReverseFrom(NumFrameNodes);
    Triangles.Reserve(numTriangles);
    TriangleFlags.Reserve(numTriangles);
    for (VorTriangleIndex k = 0; k < numTriangles; ++k)
        AllocateTriangleFromPool();
    for (VorTriangleIndex t = 0; t < numTriangles; ++t) {
        const VorTriangleType &src = SF.Triangle(t);
        VorTriangleType &dest = Triangle(triangle(t));
        Flags(triangle(t)) = SF.Flags(t);
        for (int k = 0; k < 3; ++k) {
            dest.N[k] = src.N[k] == NoNode ? NoNode : node(src.N[k]);
            dest.AdjacentTriangle[k] =
                src.AdjacentTriangle[k] == NoTriangle ? NoTriangle : triangle(src.AdjacentTriangle[k]);
        }
    }
    LastTriangle = SF.LastTriangle == NoTriangle ? NoTriangle : triangle(SF.LastTriangle);
}

KVCG_ArbitraryPointScalarFieldImp::~KVCG_ArbitraryPointScalarFieldImp() {
    ClearContourCellTable();
}

void KVCG_ArbitraryPointScalarFieldImp::DecrementReferenceCount(KVCG_ArbitraryPointScalarFieldImp *imp) {
    KV_AssertText(imp->ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (--imp->ReferenceCount <= 0)
        delete imp;
}

VorTriangleIndex KVCG_ArbitraryPointScalarFieldImp::AllocateTriangleFromPool() {
    if (ReleasedTriangle != NoTriangle) {
        const VorTriangleIndex t = ReleasedTriangle;
        ReleasedTriangle = NoTriangle;
        return t;
    }
    TriangleFlags.Append();
    return Triangles.Append();
}

void KVCG_ArbitraryPointScalarFieldImp::ReleaseTriangleToPool(VorTriangleIndex T) {
    KV_Assert(ReleasedTriangle == NoTriangle, SourceFile);
    ReleasedTriangle = T;
}

VorTriangleIndex KVCG_ArbitraryPointScalarFieldImp::CreateNewTriangle(VorNodeIndex N0, VorNodeIndex N1,
                                                                      VorNodeIndex N2, VorTriangleIndex A0,
                                                                      VorTriangleIndex A1,
                                                                      VorTriangleIndex A2) {
    const VorTriangleIndex t = AllocateTriangleFromPool();
    VorTriangleType &r = Triangle(t);
    r.N[0] = N0;
    r.N[1] = N1;
    r.N[2] = N2;
    r.AdjacentTriangle[0] = A0;
    r.AdjacentTriangle[1] = A1;
    r.AdjacentTriangle[2] = A2;
    Flags(t) = WithEdgeBits(Flags(t), 0);
    return t;
}

void KVCG_ArbitraryPointScalarFieldImp::ReplaceAdjacentTriangle(VorTriangleIndex T, VorTriangleIndex OldT,
                                                                VorTriangleIndex NewT) {
    ReplaceAdjacent(Triangle(T), OldT, NewT);
}

int32_t KVCG_ArbitraryPointScalarFieldImp::CountBorderNodes(VorTriangleIndex T) const {
    return int32_t(IsBorderNode(CornerLocation(T, 0))) + int32_t(IsBorderNode(CornerLocation(T, 1))) +
           int32_t(IsBorderNode(CornerLocation(T, 2)));
}

// ---------------------------------------------------------------------------------------------
// Location walk and insertion

namespace {

// Below this many points the walk from the last triangle is short enough on its own.
constexpr int32_t MinPointsForLocationGrid = 1024;
// Cells per point when the grid is built; it is rebuilt when the points have doubled.
constexpr double LocationGridCellsPerPoint = 1.0;
constexpr int32_t LocationGridGrowth = 2;

// XY lies to the right of U -> V by a margin no rounding of either orientation can cross.
bool ClearlyRightOf(const KVCG_Point &P, const KVCG_Point &U, const KVCG_Point &V) {
    const BoundedValue uv = BoundedProductDifference(P.y - U.y, V.x - U.x, P.x - U.x, V.y - U.y);
    const BoundedValue vu = BoundedProductDifference(P.y - V.y, U.x - V.x, P.x - V.x, U.y - V.y);
    return uv.Value < -4 * uv.Error && vu.Value > 4 * vu.Error;
}

} // namespace

VorTriangleIndex *KVCG_APSFLocationGrid::CellAt(const KVCG_Point &XY) {
    const double fx = (XY.x - Origin.x) * InverseCellSize, fy = (XY.y - Origin.y) * InverseCellSize;
    if (Cells.empty() || !(fx >= 0 && fx < Columns && fy >= 0 && fy < Rows))
        return nullptr;
    return &Cells[size_t(int32_t(fy)) * size_t(Columns) + size_t(int32_t(fx))];
}

void KVCG_ArbitraryPointScalarFieldImp::UpdateLocationGrid() const {
    const KVCG_APSFLocationGrid &g = LocationGrid;
    if (NumPoints < MinPointsForLocationGrid)
        return;
    if (g.Cells.empty() || NumPoints >= int64_t(LocationGridGrowth) * g.PointsAtBuild ||
        g.PointsOutside > g.PointsAtBuild / 2)
        RebuildLocationGrid();
}

namespace {

// An empty cell takes the triangle of the nearest filled cell in its row (or, for an empty row, of
// the nearest filled row), so that no walk has to start from afar.
void FillEmptyCells(KVCG_APSFLocationGrid &g) {
    auto fillLine = [](VorTriangleIndex *first, int32_t count, size_t stride) {
        VorTriangleIndex seen = NoTriangle;
        for (int32_t k = 0; k < count; ++k) {
            VorTriangleIndex &c = first[size_t(k) * stride];
            c = c != NoTriangle ? c : seen;
            seen = c;
        }
        seen = NoTriangle;
        for (int32_t k = count - 1; k >= 0; --k) {
            VorTriangleIndex &c = first[size_t(k) * stride];
            c = c != NoTriangle ? c : seen;
            seen = c;
        }
    };
    for (int32_t r = 0; r < g.Rows; ++r)
        fillLine(&g.Cells[size_t(r) * size_t(g.Columns)], g.Columns, 1);
    for (int32_t col = 0; col < g.Columns; ++col)
        fillLine(&g.Cells[size_t(col)], g.Rows, size_t(g.Columns));
}

// The extent of a set of points: the box from the first point on, stretched to each point in turn.
struct PointExtent {
    double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    bool Empty = true;
    void Add(const KVCG_Point &p) {
        if (Empty) {
            MinX = MaxX = p.x;
            MinY = MaxY = p.y;
            Empty = false;
        }
        MinX = std::min(MinX, p.x);
        MaxX = std::max(MaxX, p.x);
        MinY = std::min(MinY, p.y);
        MaxY = std::max(MaxY, p.y);
    }
};

} // namespace

void KVCG_ArbitraryPointScalarFieldImp::RebuildLocationGrid() const {
    KVCG_APSFLocationGrid &g = LocationGrid;
    PointExtent extent;
    ForEachNode([&](const VorNodeType &n) { extent.Add(n.Location); });
    const double minX = extent.MinX, minY = extent.MinY;
    const double w = extent.MaxX - minX, h = extent.MaxY - minY;
    const double cells = std::max(1.0, LocationGridCellsPerPoint * NumPoints);
    double cellSize = w > 0 && h > 0 ? std::sqrt(w * h / cells) : std::max(w, h) / cells;
    // Points along a line: cells as long as the line allows, never more than the points.
    cellSize = std::max(cellSize, std::max(w, h) / cells);
    if (!(cellSize > 0) || !std::isfinite(cellSize))
        return;
    g.Origin = KVCG_Point(minX, minY);
    g.InverseCellSize = 1 / cellSize;
    g.Columns = int32_t(w / cellSize) + 1;
    g.Rows = int32_t(h / cellSize) + 1;
    g.Cells.assign(size_t(g.Columns) * size_t(g.Rows), NoTriangle);
    g.PointsAtBuild = NumPoints;
    g.PointsOutside = 0;
    ForEachTriangle([&](VorTriangleIndex t) {
        if (CountBorderNodes(t) > 0)
            return;
        const KVCG_Point n0 = CornerLocation(t, 0), n1 = CornerLocation(t, 1), n2 = CornerLocation(t, 2);
        const KVCG_Point c((n0.x + n1.x + n2.x) / 3, (n0.y + n1.y + n2.y) / 3);
        if (VorTriangleIndex *cell = g.CellAt(c))
            *cell = t;
    });
    FillEmptyCells(g);
}

template <class Reader>
bool KVCG_ArbitraryPointScalarFieldImp::Walk(const Reader &at, VorTriangleIndex &T, const KVCG_Point &XY,
                                             bool reportExcess) const {
    const int64_t maxMoves = 10 * int64_t(NumPoints);
    int64_t moves = 0;
    const VorTriangleType *const triangles = Triangles.Data();
    for (;;) {
        const VorTriangleType &r = triangles[T];
        const KVCG_Point n0 = at.Location(r.N[0]), n1 = at.Location(r.N[1]);
        VorTriangleIndex next;
        if (LeftOf(XY, n0, n1)) {
            next = r.AdjacentTriangle[0];
        } else {
            const KVCG_Point n2 = at.Location(r.N[2]);
            if (LeftOf(XY, n1, n2))
                next = r.AdjacentTriangle[1];
            else if (LeftOf(XY, n2, n0))
                next = r.AdjacentTriangle[2];
            else
                return true;
        }
        // Beyond the frame (a query outside the box) there is nothing to walk into.
        if (next == OutsideTriangle || next == NoTriangle)
            return false;
        T = next;
        if (++moves > maxMoves) {
            if (reportExcess)
                KV_Log << "GetEnclosingTriangle - Iteration Count Exceeded" << nl;
            return false;
        }
    }
}

template <class Reader>
bool KVCG_ArbitraryPointScalarFieldImp::StrictlyInside(const Reader &at, VorTriangleIndex T,
                                                       const KVCG_Point &XY) const {
    const VorTriangleType &r = Triangle(T);
    const KVCG_Point n0 = at.Location(r.N[0]), n1 = at.Location(r.N[1]), n2 = at.Location(r.N[2]);
    return ClearlyRightOf(XY, n0, n1) && ClearlyRightOf(XY, n1, n2) && ClearlyRightOf(XY, n2, n0);
}

// The walk starts from the last triangle. With a location grid it first starts from the triangle
// remembered for XY's cell instead; a point strictly inside the triangle reached lies in no other,
// so that triangle is the one the walk from the last triangle finds. A point on an edge or a node
// could end in either of the triangles that share it, and takes the walk from the last triangle.
VorTriangleIndex KVCG_ArbitraryPointScalarFieldImp::GetEnclosingTriangle(KVCG_Point XY,
                                                                         bool useLocationGrid) const {
    return Nodes.WithReader([&](const auto &at) { return Locate(at, XY, useLocationGrid); });
}

template <class Reader>
VorTriangleIndex KVCG_ArbitraryPointScalarFieldImp::Locate(const Reader &at, KVCG_Point XY,
                                                           bool useLocationGrid) const {
    KV_ProgressReportService_Update();
    KV_AssertText(std::fabs(XY.x) <= MaxUserCoord && std::fabs(XY.y) <= MaxUserCoord,
                  "Abs (XY.X) <= MaxUserCoord and Abs (XY.Y) <= MaxUserCoord", SourceFile);
    if (useLocationGrid)
        UpdateLocationGrid();
    VorTriangleIndex *cell = useLocationGrid ? LocationGrid.CellAt(XY) : nullptr;
    if (cell && *cell != NoTriangle && *cell != LastTriangle) {
        VorTriangleIndex T = *cell;
        if (Walk(at, T, XY, false) && StrictlyInside(at, T, XY)) {
            LastTriangle = T;
            return T;
        }
    }
    VorTriangleIndex T = LastTriangle;
    Walk(at, T, XY, true);
    LastTriangle = T;
    return T;
}

namespace {

// The checks of a point's location and value before it is inserted; false for one that is left out.
bool AcceptableLocationAndValue(const KVCG_Point &XY, KVCG_Scalar Z, KVCG_Dist MaxUserCoord,
                                KVCG_Scalar MinUserZ) {
    const bool inside = std::fabs(XY.x) < MaxUserCoord && std::fabs(XY.y) < MaxUserCoord;
    KV_AssertText(inside, "Abs (XY.X) < MaxUserCoord and Abs (XY.Y) < MaxUserCoord", SourceFile);
    KV_AssertText(std::fabs(Z) > MinUserZ, "Abs (Z) > MinUserZ", SourceFile);
    // A point outside the box would fall among the frame nodes and break the triangulation.
    return inside && std::isfinite(Z);
}

// The checks of a point before it is inserted, a cancelled operation's first; false for one that is
// left out.
bool AcceptablePoint(const KVCG_Point &XY, KVCG_Scalar Z, KVCG_Dist MaxUserCoord, KVCG_Scalar MinUserZ) {
    return !KV_ProgressReportService_Update() && AcceptableLocationAndValue(XY, Z, MaxUserCoord, MinUserZ);
}

// How many records ahead a pass that reads records in no order a cache can follow asks for the
// ones it will read: enough misses in flight to hide the memory's latency.
constexpr size_t PrefetchDistance = 64;

// Below this many held-back points the insertion goes one by one, as for a point added on its own.
constexpr size_t MinPointsForSpatialOrder = 64;
// The Hilbert curve runs through a square of 2^HilbertOrder cells on a side over the points' extent.
constexpr int HilbertOrder = 16;

// The Hilbert curve read four levels at a time. At each level the curve's quadrant of a cell is
// (rx, ry), the cell's bits at that level in the frame the levels above turned it into, and adds
// (3 rx) ^ ry; in the lower half (ry 0) the rest of the cell swaps its coordinates, in its right
// quadrant (rx 1) mirrored as well. Swapping and mirroring commute, so the frame is one of four
// (bit 0 swapped, bit 1 mirrored), and a step of the table takes a frame and four bits of each
// coordinate to four levels' digits and the frame after them.
struct HilbertStep {
    uint8_t Digits, Frame;
};
constexpr std::array<HilbertStep, 4 * 256> MakeHilbertSteps() {
    std::array<HilbertStep, 4 * 256> steps{};
    for (uint32_t frame = 0; frame < 4; ++frame)
        for (uint32_t xs = 0; xs < 16; ++xs)
            for (uint32_t ys = 0; ys < 16; ++ys) {
                uint32_t f = frame, digits = 0;
                for (int k = 3; k >= 0; --k) {
                    const uint32_t mirror = (f & 2) ? 1 : 0;
                    const uint32_t bx = ((xs >> k) & 1) ^ mirror, by = ((ys >> k) & 1) ^ mirror;
                    const uint32_t rx = (f & 1) ? by : bx, ry = (f & 1) ? bx : by;
                    digits = digits << 2 | ((3 * rx) ^ ry);
                    if (!ry)
                        f ^= 1 | (rx ? 2 : 0);
                }
                steps[frame << 8 | xs << 4 | ys] = {uint8_t(digits), uint8_t(f)};
            }
    return steps;
}
constexpr std::array<HilbertStep, 4 * 256> HilbertSteps = MakeHilbertSteps();
static_assert(HilbertOrder % 4 == 0, "the curve is read four levels at a time");

// The distance along the Hilbert curve of the cell (x, y).
uint32_t HilbertIndex(uint32_t x, uint32_t y) {
    uint32_t d = 0, frame = 0;
    for (int shift = HilbertOrder - 4; shift >= 0; shift -= 4) {
        const HilbertStep step = HilbertSteps[frame << 8 | ((x >> shift) & 15) << 4 | ((y >> shift) & 15)];
        d = d << 8 | step.Digits;
        frame = step.Frame;
    }
    return d;
}

// Sorts the keys by their upper 32 bits, keeping the order of equal ones: a stable radix sort in
// four byte-wide passes.
void SortByUpperHalf(std::vector<uint64_t> &keys) {
    std::vector<uint64_t> sorted(keys.size());
    for (int shift = 32; shift < 64; shift += 8) {
        size_t start[257] = {};
        for (const uint64_t k : keys)
            ++start[((k >> shift) & 0xFF) + 1];
        for (int b = 0; b < 256; ++b)
            start[b + 1] += start[b];
        for (const uint64_t k : keys)
            sorted[start[(k >> shift) & 0xFF]++] = k;
        keys.swap(sorted);
    }
}

// The indices of the count points (the k-th at location(k)) of the given extent in the order of
// the Hilbert curve; points in one cell keep their order. prefetch(k) asks for point k's location
// ahead of its reading.
template <class Location, class Prefetch>
std::vector<uint32_t> HilbertInsertionOrder(size_t count, const PointExtent &extent, Location &&location,
                                            Prefetch &&prefetch) {
    const double minX = extent.MinX, maxX = extent.MaxX, minY = extent.MinY, maxY = extent.MaxY;
    const double side = std::max(maxX - minX, maxY - minY);
    const double cells = double((1u << HilbertOrder) - 1);
    const double scale = side > 0 ? cells / side : 0;
    std::vector<uint64_t> keys(count);
    for (size_t i = 0; i < count; ++i) {
        if (i + PrefetchDistance < count)
            prefetch(i + PrefetchDistance);
        const auto cell = [&](double v, double origin) {
            return uint32_t(std::clamp((v - origin) * scale, 0.0, cells));
        };
        const KVCG_Point p = location(i);
        keys[i] = (uint64_t(HilbertIndex(cell(p.x, minX), cell(p.y, minY))) << 32) | i;
    }
    // The indices in the lower halves increase, so equal distances stay in the order given.
    SortByUpperHalf(keys);
    std::vector<uint32_t> order(count);
    for (size_t i = 0; i < keys.size(); ++i)
        order[i] = uint32_t(keys[i] & 0xffffffffu);
    return order;
}

// The same for points read in an order a cache follows, their extent worked out first.
template <class Location> std::vector<uint32_t> HilbertInsertionOrder(size_t count, Location &&location) {
    PointExtent extent;
    for (size_t k = 0; k < count; ++k)
        extent.Add(location(k));
    return HilbertInsertionOrder(count, extent, location, [](size_t) {});
}

// One bit for each of a run of positions, in words whose addresses can be asked for ahead.
class PositionBits {
public:
    explicit PositionBits(size_t count) : Words((count + 63) / 64, 0) {}
    bool operator[](size_t k) const { return (Words[k >> 6] >> (k & 63)) & 1; }
    void Set(size_t k) { Words[k >> 6] |= uint64_t(1) << (k & 63); }
    void Prefetch(size_t k) const { __builtin_prefetch(Words.data() + (k >> 6)); }

private:
    std::vector<uint64_t> Words;
};

// Moves the record load(k) to store(order[k], record) for every k, in place. The permutation's
// cycles are followed by several chains at once, each carrying one record from its start to the next
// chain's start, so that the cache misses of one chain overlap another's: a large permutation visits
// its records in no order a cache can follow. A chain asks for what its next step reads (the record
// it displaces, where that one goes, the marks) a whole round of the chains ahead. Every position not
// yet reached holds its own record; a chain that reaches a start (whose record its own chain took)
// leaves its record there and ends.
template <class Load, class Store, class Prefetch>
void MoveAlongPermutation(const std::vector<uint32_t> &order, Load &&load, Store &&store,
                          Prefetch &&prefetch) {
    using Record = decltype(load(size_t(0)));
    const size_t n = order.size();
    PositionBits placed(n), start(n);
    struct Chain {
        // Where the carried record goes.
        size_t Next;
        Record Carried;
    };
    auto ahead = [&](size_t d) {
        prefetch(d);
        __builtin_prefetch(order.data() + d);
        placed.Prefetch(d);
        start.Prefetch(d);
    };
    constexpr size_t Lanes = 32;
    Chain chains[Lanes];
    size_t active = 0, cursor = 0;
    for (;;) {
        while (active < Lanes && cursor < n) {
            const size_t s = cursor++;
            if (placed[s])
                continue;
            start.Set(s);
            chains[active++] = {order[s], load(s)};
            ahead(order[s]);
        }
        if (active == 0)
            return;
        for (size_t c = 0; c < active;) {
            Chain &chain = chains[c];
            const size_t d = chain.Next;
            placed.Set(d);
            if (start[d]) {
                store(d, chain.Carried);
                chains[c] = chains[--active];
                continue;
            }
            const Record displaced = load(d);
            store(d, chain.Carried);
            chain.Carried = displaced;
            chain.Next = order[d];
            ahead(chain.Next);
            ++c;
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Node store

void KVCG_APSFNodeStore::UseLattice(std::shared_ptr<const KVCG_APSFLattice> lattice) {
    KV_AssertText(GetLength() == NumFrame && !Lattice, "a lattice before the first node", SourceFile);
    Lattice = std::move(lattice);
    Axes = Lattice && Lattice->AlongAxes();
    Zs.resize(NumFrame);
}

void KVCG_APSFNodeStore::MakeWhole() {
    if (!Lattice)
        return;
    if (Axes) {
        Locations.reserve(Locations.size() + Keys.size());
        for (const uint32_t key : Keys)
            Locations.push_back(Lattice->LocationOf(key));
    }
    Zs.reserve(Zs.size() + Keys.size());
    for (const uint32_t key : Keys)
        Zs.push_back(Lattice->ValueOf(key));
    std::vector<uint32_t>().swap(Keys);
    Lattice.reset();
    Axes = false;
}

int32_t KVCG_APSFNodeStore::Append(const VorNodeType &node) {
    MakeWhole();
    Locations.push_back(node.Location);
    Zs.push_back(node.Z);
    return GetLength() - 1;
}

int32_t KVCG_APSFNodeStore::AppendKey(uint32_t key) {
    KV_AssertText(Lattice != nullptr, "a node store on a lattice", SourceFile);
    if (!Axes)
        Locations.push_back(Lattice->LocationOf(key));
    Keys.push_back(key);
    return GetLength() - 1;
}

void KVCG_APSFNodeStore::AppendKeys(const std::vector<uint32_t> &keys, const std::vector<uint32_t> &order) {
    KV_AssertText(Lattice != nullptr, "a node store on a lattice", SourceFile);
    Reserve(GetLength() + int32_t(order.size()));
    // The keys are read in the order given, which jumps about their array; the lattice's locations
    // of the keys in that order lie near each other.
    for (size_t k = 0; k < order.size(); ++k) {
        if (k + PrefetchDistance < order.size())
            __builtin_prefetch(keys.data() + order[k + PrefetchDistance]);
        const uint32_t key = keys[order[k]];
        if (!Axes)
            Locations.push_back(Lattice->LocationOf(key));
        Keys.push_back(key);
    }
}

void KVCG_APSFNodeStore::Set(int32_t Index, const VorNodeType &node) {
    if (Index >= NumFrame)
        MakeWhole();
    Locations[size_t(Index)] = node.Location;
    Zs[size_t(Index)] = node.Z;
}

void KVCG_APSFNodeStore::Reserve(int32_t Count) {
    const size_t count = size_t(std::max(Count, NumFrame));
    if (!Axes)
        Locations.reserve(count);
    if (Lattice)
        Keys.reserve(count - NumFrame);
    else
        Zs.reserve(count);
}

void KVCG_APSFNodeStore::Truncate(int32_t Count) {
    const size_t count = size_t(std::max(Count, NumFrame));
    if (!Axes)
        Locations.resize(count);
    if (Lattice)
        Keys.resize(count - NumFrame);
    else
        Zs.resize(count);
}

void KVCG_APSFNodeStore::MoveRecord(int32_t To, int32_t From) {
    KV_Assert(To >= NumFrame && From >= NumFrame, SourceFile);
    if (!Axes)
        Locations[size_t(To)] = Locations[size_t(From)];
    if (Lattice)
        Keys[size_t(To - NumFrame)] = Keys[size_t(From - NumFrame)];
    else
        Zs[size_t(To)] = Zs[size_t(From)];
}

void KVCG_APSFNodeStore::ReverseFrom(int32_t First) {
    KV_Assert(First >= NumFrame, SourceFile);
    if (!Axes)
        std::reverse(Locations.begin() + First, Locations.end());
    if (Lattice)
        std::reverse(Keys.begin() + (First - NumFrame), Keys.end());
    else
        std::reverse(Zs.begin() + First, Zs.end());
}

void KVCG_APSFNodeStore::Permute(int32_t First, const std::vector<uint32_t> &order) {
    KV_Assert(First >= NumFrame, SourceFile);
    // A node's record moves whole, its location with its key or value, in one pass.
    KVCG_Point *const locations = Axes ? nullptr : Locations.data() + First;
    KVCG_Scalar *const zs = Lattice ? nullptr : Zs.data() + First;
    uint32_t *const keys = Lattice ? Keys.data() + (First - NumFrame) : nullptr;
    if (Axes)
        MoveAlongPermutation(
            order, [&](size_t k) { return keys[k]; }, [&](size_t k, uint32_t key) { keys[k] = key; },
            [&](size_t k) { __builtin_prefetch(keys + k); });
    else if (Lattice)
        MoveAlongPermutation(
            order, [&](size_t k) { return std::pair<KVCG_Point, uint32_t>(locations[k], keys[k]); },
            [&](size_t k, const std::pair<KVCG_Point, uint32_t> &r) {
                locations[k] = r.first;
                keys[k] = r.second;
            },
            [&](size_t k) {
                __builtin_prefetch(locations + k);
                __builtin_prefetch(keys + k);
            });
    else
        MoveAlongPermutation(
            order,
            [&](size_t k) {
                return VorNodeType{locations[k], zs[k]};
            },
            [&](size_t k, const VorNodeType &r) {
                locations[k] = r.Location;
                zs[k] = r.Z;
            },
            [&](size_t k) {
                __builtin_prefetch(locations + k);
                __builtin_prefetch(zs + k);
            });
}

// ---------------------------------------------------------------------------------------------
// Adding points

void KVCG_ArbitraryPointScalarFieldImp::AddPoint(KVCG_Point XY, KVCG_Scalar Z) {
    if (!AcceptablePoint(XY, Z, MaxUserCoord, MinUserZ))
        return;
    // The lattice's nodes held back go in first: the point makes every node whole.
    if (Nodes.OnLattice())
        InsertPendingPoints();
    InsertPoint(XY, Z, true);
}

void KVCG_ArbitraryPointScalarFieldImp::DeferPoint(KVCG_Point XY, KVCG_Scalar Z) {
    if (!AcceptablePoint(XY, Z, MaxUserCoord, MinUserZ))
        return;
    // A point off the lattice: the lattice's nodes held back go in first, in the order added, and
    // every node is whole from here on.
    if (Nodes.OnLattice()) {
        InsertPendingPoints();
        Nodes.MakeWhole();
    }
    PendingPoints.push_back({XY, Z});
}

void KVCG_ArbitraryPointScalarFieldImp::DeferLatticeNode(int32_t i, int32_t j) {
    KV_AssertText(Lattice, "Lattice", SourceFile);
    if (!Lattice)
        return;
    const bool inside = 0 <= i && i < Lattice->Values.GetNI() && 0 <= j && j < Lattice->Values.GetNJ();
    KV_AssertText(inside, "a node of the lattice", SourceFile);
    if (!inside)
        return;
    // The lattice's locations are let go once its nodes are all in.
    const bool located = Lattice->AlongAxes() || !Lattice->Locations.empty();
    KV_AssertText(located, "a lattice whose nodes are still added", SourceFile);
    if (!located)
        return;
    const uint32_t key = Lattice->KeyOf(i, j);
    // Once the nodes are whole, the node is a point like any other.
    if (!Nodes.OnLattice()) {
        const VorNodeType node = Lattice->NodeAt(key);
        DeferPoint(node.Location, node.Z);
        return;
    }
    // The node's location and value are checked when the nodes held back go in, in the order
    // added (AddLatticeNodes): the nodes come in an order that jumps about the lattice, and a pass
    // over them reads the lattice ahead of its checks.
    if (!KV_ProgressReportService_Update())
        PendingKeys.push_back(key);
}

void KVCG_ArbitraryPointScalarFieldImp::EndLatticeNodes() {
    LatticeEnding = true;
    InsertPendingPoints();
    ReleaseLatticeLocations();
}

void KVCG_ArbitraryPointScalarFieldImp::ReleaseLatticeLocations() {
    // The nodes hold their locations: the lattice's serve no node of this body from here on. A
    // copy of the body that shares the lattice may still hold nodes back, and keeps them.
    const long users = Nodes.OnLattice() ? 2 : 1;
    if (LatticeEnding && Lattice && Lattice.use_count() == users)
        std::vector<KVCG_Point>().swap(Lattice->Locations);
}

void KVCG_ArbitraryPointScalarFieldImp::InsertPendingPoints() {
    std::vector<uint32_t> keys;
    keys.swap(PendingKeys);
    if (!keys.empty())
        AddLatticeNodes(std::move(keys));
    std::vector<PendingPointType> points;
    points.swap(PendingPoints);
    if (!points.empty())
        AddPoints(std::move(points));
}

void KVCG_ArbitraryPointScalarFieldImp::AddPoints(std::vector<PendingPointType> points) {
    if (points.size() < MinPointsForSpatialOrder) {
        for (const PendingPointType &p : points)
            InsertPoint(p.XY, p.Z, true);
        return;
    }
    // Node First + k takes the k-th point of the curve, so that the nodes a walk or an exchange test
    // reads lie near each other in memory, whatever the order in which the points came. The points
    // themselves are let go before the triangles are made: the nodes hold them from here on.
    const std::vector<uint32_t> order =
        HilbertInsertionOrder(points.size(), [&](size_t k) { return points[k].XY; });
    const VorNodeIndex First = Nodes.GetLength();
    Nodes.Reserve(First + VorNodeIndex(points.size()));
    for (const uint32_t k : order)
        Nodes.Append({points[k].XY, points[k].Z});
    std::vector<PendingPointType>().swap(points);
    InsertAppendedNodes(First, order);
}

void KVCG_ArbitraryPointScalarFieldImp::AddLatticeNodes(std::vector<uint32_t> keys) {
    const KVCG_APSFLattice &lattice = *Lattice;
    // The checks of a location and a value that AddPoint makes, in the order the nodes came (the
    // node at PrefetchDistance on asked for ahead); the extent of those kept.
    PointExtent extent;
    size_t kept = 0;
    for (size_t k = 0; k < keys.size(); ++k) {
        if (k + PrefetchDistance < keys.size())
            lattice.Prefetch(keys[k + PrefetchDistance]);
        const VorNodeType node = lattice.NodeAt(keys[k]);
        if (!AcceptableLocationAndValue(node.Location, node.Z, MaxUserCoord, MinUserZ))
            continue;
        extent.Add(node.Location);
        keys[kept++] = keys[k];
    }
    keys.resize(kept);
    if (keys.size() < MinPointsForSpatialOrder) {
        for (const uint32_t key : keys) {
            const VorNodeIndex n = Nodes.AppendKey(key);
            if (!Nodes.WithReader([&](const auto &at) { return InsertNode(at, n, true); }))
                Nodes.Truncate(n);
        }
        return;
    }
    const std::vector<uint32_t> order = HilbertInsertionOrder(
        keys.size(), extent, [&](size_t k) { return lattice.LocationOf(keys[k]); },
        [&](size_t k) { lattice.Prefetch(keys[k], false); });
    const VorNodeIndex First = Nodes.GetLength();
    Nodes.AppendKeys(keys, order);
    std::vector<uint32_t>().swap(keys);
    // Before the triangles are made, once every node is in.
    ReleaseLatticeLocations();
    InsertAppendedNodes(First, order);
}

void KVCG_ArbitraryPointScalarFieldImp::InsertAppendedNodes(VorNodeIndex First,
                                                            const std::vector<uint32_t> &order) {
    const size_t count = order.size();
    // Each point inserted makes two triangles more.
    Triangles.Reserve(Triangles.GetLength() + 2 * VorTriangleIndex(count));
    TriangleFlags.Reserve(Triangles.GetLength() + 2 * VorTriangleIndex(count));
    std::vector<VorNodeIndex> dead;
    Nodes.WithReader([&](const auto &at) {
        for (size_t k = 0; k < count; ++k)
            if (!InsertNode(at, First + VorNodeIndex(k), false))
                dead.push_back(First + VorNodeIndex(order[k]));
    });
    // Then every point moves to the node of its place in the order added, so that the store (and
    // everything that reads the nodes in its order: points, extremes, checksum) does not depend on
    // the insertion: the triangles are repointed, and the nodes permuted in place.
    ForEachTriangle([&](VorTriangleIndex t) {
        for (VorNodeIndex &n : Triangle(t).N)
            if (n >= First)
                n = First + VorNodeIndex(order[size_t(n - First)]);
    });
    Nodes.Permute(First, order);
    if (!dead.empty())
        RemoveNodes(dead);
}

void KVCG_ArbitraryPointScalarFieldImp::RemoveNodes(const std::vector<VorNodeIndex> &dead) {
    const VorNodeIndex length = Nodes.GetLength();
    std::vector<bool> gone(size_t(length), false);
    for (const VorNodeIndex n : dead)
        gone[size_t(n)] = true;
    // Each kept node moves down over the dropped ones before it, the order kept.
    std::vector<VorNodeIndex> moved(size_t(length), NoNode);
    VorNodeIndex kept = NumFrameNodes;
    for (VorNodeIndex n = 0; n < length; ++n) {
        if (n < NumFrameNodes) {
            moved[size_t(n)] = n;
            continue;
        }
        if (gone[size_t(n)])
            continue;
        if (kept != n)
            Nodes.MoveRecord(kept, n);
        moved[size_t(n)] = kept++;
    }
    Nodes.Truncate(kept);
    ForEachTriangle([&](VorTriangleIndex t) {
        for (VorNodeIndex &n : Triangle(t).N)
            if (n != NoNode && moved[size_t(n)] != NoNode)
                n = moved[size_t(n)];
    });
}

bool KVCG_ArbitraryPointScalarFieldImp::InsertPoint(const KVCG_Point &XY, KVCG_Scalar Z,
                                                    bool useLocationGrid) {
    const VorTriangleIndex T = GetEnclosingTriangle(XY, useLocationGrid);
    if (Nodes.WithReader([&](const auto &at) { return OnCorner(at, T, XY); }))
        return false;
    const VorNodeIndex X = Nodes.Append({XY, Z});
    Nodes.WithReader([&](const auto &at) { SplitTriangle(at, T, X, XY); });
    return true;
}

template <class Reader>
bool KVCG_ArbitraryPointScalarFieldImp::InsertNode(const Reader &at, VorNodeIndex X, bool useLocationGrid) {
    const KVCG_Point XY = at.Location(X);
    const VorTriangleIndex T = Locate(at, XY, useLocationGrid);
    if (OnCorner(at, T, XY))
        return false;
    SplitTriangle(at, T, X, XY);
    return true;
}

template <class Reader>
bool KVCG_ArbitraryPointScalarFieldImp::OnCorner(const Reader &at, VorTriangleIndex T,
                                                 const KVCG_Point &XY) const {
    for (const VorNodeIndex c : Triangle(T).N)
        if (const KVCG_Point p = at.Location(c); Close(XY.x, p.x) && Close(XY.y, p.y))
            return true;
    return false;
}

template <class Reader>
void KVCG_ArbitraryPointScalarFieldImp::SplitTriangle(const Reader &at, VorTriangleIndex T, VorNodeIndex X,
                                                      const KVCG_Point &XY) {
    DefinedAreaState = 0;
    ExtremePointsCalculated = false;
    ChecksumCalculated = false;
    ContourCellTableCalculated = false;
    ++NumPoints;

    const VorNodeIndex C0 = Triangle(T).N[0], C1 = Triangle(T).N[1], C2 = Triangle(T).N[2];
    const VorTriangleIndex A0 = Triangle(T).AdjacentTriangle[0], A1 = Triangle(T).AdjacentTriangle[1],
                           A2 = Triangle(T).AdjacentTriangle[2];
    ReplaceAdjacentTriangle(A0, T, SplitMarkerTriangle1);
    ReplaceAdjacentTriangle(A1, T, SplitMarkerTriangle1);
    ReplaceAdjacentTriangle(A2, T, SplitMarkerTriangle1);
    ReleaseTriangleToPool(T);

    KV_ProgressReportService_Update();
    const VorTriangleIndex T1 = CreateNewTriangle(C0, C1, X, A0, SplitMarkerTriangle1, SplitMarkerTriangle2);
    KV_ProgressReportService_Update();
    const VorTriangleIndex T2 = CreateNewTriangle(C1, C2, X, A1, SplitMarkerTriangle1, SplitMarkerTriangle2);
    KV_ProgressReportService_Update();
    const VorTriangleIndex T3 = CreateNewTriangle(C2, C0, X, A2, SplitMarkerTriangle1, SplitMarkerTriangle2);
    Triangle(T1).AdjacentTriangle[1] = T2;
    Triangle(T1).AdjacentTriangle[2] = T3;
    Triangle(T2).AdjacentTriangle[1] = T3;
    Triangle(T2).AdjacentTriangle[2] = T1;
    Triangle(T3).AdjacentTriangle[1] = T1;
    Triangle(T3).AdjacentTriangle[2] = T2;
    ReplaceAdjacentTriangle(A0, SplitMarkerTriangle1, T1);
    ReplaceAdjacentTriangle(A1, SplitMarkerTriangle1, T2);
    ReplaceAdjacentTriangle(A2, SplitMarkerTriangle1, T3);
    LastTriangle = T1;
    if (VorTriangleIndex *cell = LocationGrid.CellAt(XY))
        *cell = T1;
    else if (!LocationGrid.Cells.empty())
        ++LocationGrid.PointsOutside;

    // The three new triangles' outer edges, the first settled first.
    ExchangePair outer[3];
    int count = 0;
    if (A2 != OutsideTriangle)
        outer[count++] = {T3, A2};
    if (A1 != OutsideTriangle)
        outer[count++] = {T2, A1};
    if (A0 != OutsideTriangle)
        outer[count++] = {T1, A0};
    SettleExchanges(at, outer, count);
}

namespace {

// The exchange test compares the smallest angle sine (squared) on either side of the diagonal:
// R < 1 exchanges; R within NearTieBand of 1 is a near tie, settled by the corners' values.
constexpr double NearTieBand = 0.0005;

// The value rule that settles a near tie: the diagonal joins the pair with the larger sum.
bool NearTieExchanges(KVCG_Scalar P, KVCG_Scalar Q, KVCG_Scalar E1, KVCG_Scalar E0) {
    return (P + Q) > (E1 + E0);
}

// What the exchange test says of a diagonal: keep it, exchange it, a near tie (which the corners'
// values settle), or, for the test in double precision, left open by its error bound.
enum class ExchangeOutcome { Keep, Exchange, NearTie, Open };

// The exchange test in double precision, the coordinates in registers. It is made part of the
// exchanges' loop, which then calls nothing for most of its tests.
[[gnu::always_inline]] inline ExchangeOutcome ExchangeTestInDouble(double px, double py, double qx, double qy,
                                                                   double e1x, double e1y, double e0x,
                                                                   double e0y) {
    // P and Q less each end of the diagonal, each worked out once. A difference taken the other way
    // round is the same number negated, and a product of two negated factors the same product, so
    // that the cross products of (E1 - Q, E0 - Q) and (E0 - P, E1 - P) are those of these.
    const double p1x = px - e1x, p1y = py - e1y, q1x = qx - e1x, q1y = qy - e1y;
    const double q0x = qx - e0x, q0y = qy - e0y, p0x = px - e0x, p0y = py - e0y;
    const BoundedValue g = BoundedCross(p1x, p1y, q1x, q1y);
    const BoundedValue m = BoundedCross(q0x, q0y, p0x, p0y);
    // A value is far enough from 0 for its sign to hold when its size is more than twice its bound
    // (never for a value not a number); the sign is then that of the value.
    auto certain = [](BoundedValue v) { return std::fabs(v.Value) > 2 * v.Error; };
    if (!certain(g) || !certain(m))
        return ExchangeOutcome::Open;
    if ((g.Value > 0) != (m.Value > 0))
        return ExchangeOutcome::Keep;
    const BoundedValue a = BoundedCross(q1x, q1y, q0x, q0y);
    const BoundedValue b = BoundedCross(p0x, p0y, p1x, p1y);
    if (!certain(a) || !certain(b))
        return ExchangeOutcome::Open;
    // First-order relative error of R: twice that of each squared cross product, plus a few units
    // for the squared distances (4 each), the products, maxima and divisions. Most cross products
    // lie far above their bounds, and then a fixed relative error for each, which the true one is
    // below, gives a larger bound without four divisions; only where that bound leaves the outcome
    // open is the finer one worked out.
    auto relative = [](BoundedValue v) { return v.Error / std::fabs(v.Value); };
    auto fineBound = [&] {
        return 2 * std::max(relative(a), relative(b)) + 2 * std::max(relative(g), relative(m)) +
               32 * UnitRoundoff;
    };
    constexpr double FixedRelative = 0x1p-40;
    auto small = [](BoundedValue v) { return v.Error <= FixedRelative * std::fabs(v.Value); };
    const bool fixedBoundHolds = small(a) && small(b) && small(g) && small(m);
    double rel = 4 * FixedRelative + 32 * UnitRoundoff;
    if (!fixedBoundHolds) {
        rel = fineBound();
        if (!(rel < 1e-6))
            return ExchangeOutcome::Open;
    }
    auto norm = [](double dx, double dy) { return dx * dx + dy * dy; };
    const double e0e1 = norm(e0x - e1x, e0y - e1y), pq = norm(px - qx, py - qy);
    const double qe0 = norm(q0x, q0y), qe1 = norm(q1x, q1y);
    const double pe0 = norm(p0x, p0y), pe1 = norm(p1x, p1y);
    const double sQ = a.Value * a.Value / (e0e1 * std::max(qe0, qe1));
    const double sP = b.Value * b.Value / (e0e1 * std::max(pe1, pe0));
    const double s0 = m.Value * m.Value / (pq * std::max(pe0, qe0));
    const double s1 = g.Value * g.Value / (pq * std::max(qe1, pe1));
    const double denominator = std::min(s0, s1);
    // Far from the floor the 80-bit evaluation puts under the denominator.
    if (!(denominator > 1e-30))
        return ExchangeOutcome::Open;
    const double R = std::min(sQ, sP) / denominator;
    const double distance = std::fabs(std::fabs(R - 1) - NearTieBand);
    auto settled = [&](double bound) { return distance > 2 * bound * R + 8 * UnitRoundoff; };
    if (!settled(rel) && !(fixedBoundHolds && settled(fineBound())))
        return ExchangeOutcome::Open;
    if (std::fabs(R - 1) < NearTieBand)
        return ExchangeOutcome::NearTie;
    return R < 1 ? ExchangeOutcome::Exchange : ExchangeOutcome::Keep;
}

// The exchange test in 80-bit extended precision, for the tests the double one leaves open.
[[gnu::noinline]] ExchangeOutcome ExchangeTestInExtended(const KVCG_Point &P, const KVCG_Point &Q,
                                                         const KVCG_Point &E1, const KVCG_Point &E0) {
    const XF px = P.x, py = P.y, qx = Q.x, qy = Q.y;
    const XF e0x = E0.x, e0y = E0.y, e1x = E1.x, e1y = E1.y;
    auto cross = [](XF ux, XF uy, XF vx, XF vy) { return ux * vy - uy * vx; };
    auto sq = [](XF ax, XF ay, XF bx, XF by) { return (ax - bx) * (ax - bx) + (ay - by) * (ay - by); };

    const XF g = cross(px - e1x, py - e1y, qx - e1x, qy - e1y);
    const XF m = cross(qx - e0x, qy - e0y, px - e0x, py - e0y);
    if (g * m <= 0)
        return ExchangeOutcome::Keep;
    const XF a = cross(e1x - qx, e1y - qy, e0x - qx, e0y - qy);
    const XF b = cross(e0x - px, e0y - py, e1x - px, e1y - py);
    const XF e0e1 = sq(e0x, e0y, e1x, e1y), pq = sq(px, py, qx, qy);
    const XF qe0 = sq(qx, qy, e0x, e0y), qe1 = sq(qx, qy, e1x, e1y);
    const XF pe0 = sq(px, py, e0x, e0y), pe1 = sq(px, py, e1x, e1y);
    const XF sQ = a * a / (e0e1 * std::max(qe0, qe1));
    const XF sP = b * b / (e0e1 * std::max(pe1, pe0));
    const XF s0 = m * m / (pq * std::max(pe0, qe0));
    const XF s1 = g * g / (pq * std::max(qe1, pe1));
    const XF R = std::min(sQ, sP) / std::max(std::min(s0, s1), XF(1e-40));
    if (std::fabs(R - 1) < XF(NearTieBand))
        return ExchangeOutcome::NearTie;
    return R < 1 ? ExchangeOutcome::Exchange : ExchangeOutcome::Keep;
}

// The test in double precision where that settles it, else in extended precision.
[[gnu::always_inline]] inline ExchangeOutcome ExchangeTest(const KVCG_Point &P, const KVCG_Point &Q,
                                                           const KVCG_Point &E1, const KVCG_Point &E0) {
    const ExchangeOutcome outcome = ExchangeTestInDouble(P.x, P.y, Q.x, Q.y, E1.x, E1.y, E0.x, E0.y);
    return outcome != ExchangeOutcome::Open ? outcome : ExchangeTestInExtended(P, Q, E1, E0);
}

} // namespace

void KVCG_ArbitraryPointScalarFieldImp::PerformExchangeNeededTest(const KVCG_Point &P, const KVCG_Point &Q,
                                                                  const KVCG_Point &E1, const KVCG_Point &E0,
                                                                  bool &Exchange, bool &NearTie) {
    const ExchangeOutcome outcome = ExchangeTest(P, Q, E1, E0);
    NearTie = outcome == ExchangeOutcome::NearTie;
    if (!NearTie)
        Exchange = outcome == ExchangeOutcome::Exchange;
}

// The triangles and their flags are read through pointers taken once: the flags are bytes, and a
// byte store may change anything as far as the compiler knows, so that reads through the stores
// would load their arrays again after every one. No exchange grows a store.
//
// The pairs are taken from the stack of pending pairs, the last pushed first: an exchange pushes
// the second of the two pairs it makes and then the first, so that the first and every pair its
// exchanges make are settled before the second, the order of a depth-first settling. Each pair
// is read when it is taken, and left alone when its triangles are no longer adjacent.
template <class Reader>
void KVCG_ArbitraryPointScalarFieldImp::SettleExchanges(const Reader &reader, const ExchangePair *first,
                                                        int count) {
    // The reader, triangles and flags in locals of this loop, which no store through a flag reaches.
    const Reader at = reader;
    VorTriangleType *const triangles = Triangles.Data();
    unsigned char *const flags = TriangleFlags.Data();
    // The stack of pairs, top of them held.
    ExchangePair stack[LocalExchangePairs];
    size_t top = 0;
    for (int k = 0; k < count; ++k)
        stack[top++] = first[k];
    while (top > 0) {
        const ExchangePair pair = stack[--top];
        const VorTriangleIndex T = pair.T, U = pair.U;
        VorTriangleType &t = triangles[T], &u = triangles[U];
        int i = 0;
        while (i < 3 && t.AdjacentTriangle[i] != U)
            ++i;
        if (i == 3)
            continue;
        const int i1 = NextCorner[i], i2 = NextCorner[i1];
        int p = -1, o = -1;
        ExchangeOutcome outcome = ExchangeOutcome::Keep;
        {
            const VorNodeIndex E0 = t.N[i], E1 = t.N[i1], P = t.N[i2];
            p = IndexOf(u, E1);
            o = IndexOf(u, E0);
            if (p < 0 || o < 0)
                continue;
            outcome =
                ExchangeTest(at.Location(P), at.Location(u.N[3 - p - o]), at.Location(E1), at.Location(E0));
        }
        const int q = 3 - p - o;
        const bool nearTie = outcome == ExchangeOutcome::NearTie;
        unsigned char &tFlags = flags[T], &uFlags = flags[U];
        if (nearTie) {
            tFlags |= EdgeBitTable1[i];
            uFlags |= EdgeBitTable1[p];
        } else {
            tFlags &= EdgeBitTable0[i];
            uFlags &= EdgeBitTable0[p];
        }
        // The nodes are read again after the flags' stores rather than held through the test: the
        // test takes every register there is.
        bool Exchange = outcome == ExchangeOutcome::Exchange;
        if (nearTie)
            Exchange = NearTieExchanges(at.Z(t.N[i2]), at.Z(u.N[q]), at.Z(t.N[i1]), at.Z(t.N[i]));
        if (!Exchange)
            continue;

        const VorNodeIndex E0 = t.N[i], E1 = t.N[i1], P = t.N[i2], Q = u.N[q];
        const VorTriangleIndex e = u.AdjacentTriangle[o], l = u.AdjacentTriangle[q];
        const VorTriangleIndex r = t.AdjacentTriangle[i1], f = t.AdjacentTriangle[i2];
        // Edge i of T and edge p of U, the diagonal, are inactive exactly for a near tie.
        const unsigned char tb = tFlags, ub = uFlags, diagonal = nearTie ? 2 : 0;
        auto bit = [](unsigned char byte, int k) { return (byte & EdgeBitTable1[k]) != 0; };
        ReplaceAdjacent(triangles[e], U, T);
        ReplaceAdjacent(triangles[r], T, U);
        t.N[0] = E0;
        t.N[1] = Q;
        t.N[2] = P;
        t.AdjacentTriangle[0] = e;
        t.AdjacentTriangle[1] = U;
        t.AdjacentTriangle[2] = f;
        u.N[0] = E1;
        u.N[1] = P;
        u.N[2] = Q;
        u.AdjacentTriangle[0] = r;
        u.AdjacentTriangle[1] = T;
        u.AdjacentTriangle[2] = l;
        tFlags = WithEdgeBits(tb, (unsigned char)((bit(ub, o) ? 1 : 0) | diagonal | (bit(tb, i2) ? 4 : 0)));
        uFlags = WithEdgeBits(ub, (unsigned char)((bit(tb, i1) ? 1 : 0) | diagonal | (bit(ub, q) ? 4 : 0)));
        ExchangePair made[2];
        int numMade = 0;
        if (l != OutsideTriangle)
            made[numMade++] = {U, l};
        if (e != OutsideTriangle)
            made[numMade++] = {T, e};
        // A run of exchanges longer than the stack holds goes on in a call of its own, which
        // settles the pairs made, and every pair they make, before the rest, as the stack would.
        if (top + size_t(numMade) > LocalExchangePairs) {
            SettleExchanges(at, made, numMade);
            continue;
        }
        for (int k = 0; k < numMade; ++k)
            stack[top++] = made[k];
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

KVCG_Scalar KVCG_ArbitraryPointScalarFieldImp::ComputeFieldValue(const KVCG_Point &XY) const {
    KV_AssertText(std::fabs(XY.x) <= MaxUserCoord && std::fabs(XY.y) <= MaxUserCoord,
                  "Abs (XY.X) <= MaxUserCoord and Abs (XY.Y) <= MaxUserCoord", SourceFile);
    const VorTriangleIndex T = GetEnclosingTriangle(XY);
    const VorNodeType &n0 = CornerNode(T, 0), &n1 = CornerNode(T, 1), &n2 = CornerNode(T, 2);
    const XF x0 = n0.Location.x, y0 = n0.Location.y, z0 = n0.Z;
    const XF x1 = n1.Location.x, y1 = n1.Location.y, z1 = n1.Z;
    const XF x2 = n2.Location.x, y2 = n2.Location.y, z2 = n2.Z;
    const XF nx = (y1 - y0) * (z2 - z0) - (z1 - z0) * (y2 - y0);
    const XF ny = (z1 - z0) * (x2 - x0) - (x1 - x0) * (z2 - z0);
    const XF nz = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    const double dx = n0.Location.x - XY.x, dy = n0.Location.y - XY.y;
    return double(z0 + (nx * dx + ny * dy) / nz);
}

KVCG_ArbitraryPointScalarFieldImp::PointType
KVCG_ArbitraryPointScalarFieldImp::ComputeClosestPoint_BruteForce(const KVCG_Point &XY) const {
    KV_AssertText(std::fabs(XY.x) <= MaxUserCoord && std::fabs(XY.y) <= MaxUserCoord,
                  "Abs (XY.X) <= MaxUserCoord and Abs (XY.Y) <= MaxUserCoord", SourceFile);
    PointType best;
    double bestD = 0;
    bool found = false;
    ForEachNode([&](const VorNodeType &n) {
        const double dx = n.Location.x - XY.x, dy = n.Location.y - XY.y, d = dx * dx + dy * dy;
        if (!found || d < bestD) {
            found = true;
            bestD = d;
            best = n;
        }
    });
    return best;
}

KVCG_ArbitraryPointScalarFieldImp::PointType
KVCG_ArbitraryPointScalarFieldImp::ComputeClosestPoint(const KVCG_Point &XY) const {
    KV_ProgressReportService_Update();
    KV_AssertText(std::fabs(XY.x) <= MaxUserCoord && std::fabs(XY.y) <= MaxUserCoord,
                  "Abs (XY.X) <= MaxUserCoord and Abs (XY.Y) <= MaxUserCoord", SourceFile);
    KV_Assert(NumPoints > 0, SourceFile);
    if (NumPoints <= 0)
        return PointType();
    VorTriangleIndex T = GetEnclosingTriangle(XY);
    VorNodeIndex InitialClosestNP = NoNode;
    double dK = 0;
    for (int k = 0; k < 3; ++k) {
        const double d = KV_Distance(CornerNode(T, k).Location, XY);
        if (InitialClosestNP == NoNode || d < dK) {
            InitialClosestNP = Triangle(T).N[k];
            dK = d;
        }
    }
    KV_Assert(InitialClosestNP != NoNode, SourceFile);
    VorNodeIndex K = InitialClosestNP;
    const int64_t maxSteps = 10 * int64_t(NumPoints) + 1;
    for (;;) {
        const VorTriangleIndex start = T;
        VorTriangleIndex cur = T;
        VorNodeIndex best = NoNode;
        VorTriangleIndex bestT = NoTriangle;
        double bestD = 0;
        int64_t steps = 0;
        do {
            const int k = IndexOf(Triangle(cur), K);
            const VorTriangleIndex next = k < 0 ? NoTriangle : Triangle(cur).AdjacentTriangle[(k + 2) % 3];
            if (next == NoTriangle || next == OutsideTriangle) {
                KV_Log << "ComputeClosestPoint - Walked Off Edge - Using Brute Force" << nl;
                return ComputeClosestPoint_BruteForce(XY);
            }
            if (++steps >= maxSteps) {
                KV_Log << "ComputeClosestPoint - Iteration Count Exceeded - Using Brute Force" << nl;
                return ComputeClosestPoint_BruteForce(XY);
            }
            cur = next;
            const int kk = IndexOf(Triangle(cur), K);
            if (kk < 0) {
                KV_Log << "ComputeClosestPoint - Walked Off Edge - Using Brute Force" << nl;
                return ComputeClosestPoint_BruteForce(XY);
            }
            const VorNodeIndex nb = Triangle(cur).N[(kk + 1) % 3];
            const double d = KV_Distance(Node(nb).Location, XY);
            if (best == NoNode || d < bestD) {
                best = nb;
                bestD = d;
                bestT = next;
            }
        } while (cur != start);
        if (best != NoNode && bestD < dK) {
            K = best;
            dK = bestD;
            T = bestT;
        } else {
            return Node(K);
        }
    }
}

void KVCG_ArbitraryPointScalarFieldImp::CalculateExtremePoints() const {
    KV_Assert(NumPoints > 0, SourceFile);
    MinimumPoint = PointType();
    MaximumPoint = PointType();
    MinimumPoint.Z = KVLOW_NumericLimits<double>::MaxValue();
    MaximumPoint.Z = -KVLOW_NumericLimits<double>::MaxValue();
    ForEachNode([&](const VorNodeType &n) {
        if (n.Z > MaximumPoint.Z)
            MaximumPoint = n;
        if (n.Z < MinimumPoint.Z)
            MinimumPoint = n;
    });
    ExtremePointsCalculated = true;
}

KVCG_ArbitraryPointScalarFieldImp::PointType KVCG_ArbitraryPointScalarFieldImp::GetMinimumPoint() const {
    if (!ExtremePointsCalculated)
        CalculateExtremePoints();
    return MinimumPoint;
}

KVCG_ArbitraryPointScalarFieldImp::PointType KVCG_ArbitraryPointScalarFieldImp::GetMaximumPoint() const {
    if (!ExtremePointsCalculated)
        CalculateExtremePoints();
    return MaximumPoint;
}

KV_UID KVCG_ArbitraryPointScalarFieldImp::GetChecksum() const {
    if (!ChecksumCalculated) {
        KV_Hasher h;
        h << NumPoints << MaxUserCoord;
        h << static_cast<const KVCG_Line &>(GetDefinedArea());
        ForEachNode([&](const VorNodeType &n) { h << n.Location.x << n.Location.y << n.Z; });
        Checksum = h.GetHash();
        ChecksumCalculated = true;
    }
    return Checksum;
}

void KVCG_ArbitraryPointScalarFieldImp::Apply(KVCG_DiscretePointScalarField::ZValueManipulator &Manipulator) {
    ExtremePointsCalculated = false;
    ChecksumCalculated = false;
    for (VorNodeIndex n = FirstNode(); n > EndNode; --n) {
        VorNodeType node = Node(n);
        node.Z = Manipulator.Apply(node);
        Nodes.Set(n, node);
    }
}

// ---------------------------------------------------------------------------------------------
// Defined area

void KVCG_ArbitraryPointScalarFieldImp::SetDefinedArea(const KVCG_Polygon &Area) {
    DefinedAreaState = 2;
    DefinedArea = Area;
}

void KVCG_ArbitraryPointScalarFieldImp::SetDefinedAreaToConvexHull() {
    TraceConvexHull();
}

const KVCG_Polygon &KVCG_ArbitraryPointScalarFieldImp::GetDefinedArea() const {
    if (DefinedAreaState == 0)
        TraceConvexHull();
    return DefinedArea;
}

void KVCG_ArbitraryPointScalarFieldImp::TraceConvexHull() const {
    if (DefinedAreaState == 1)
        return;
    DefinedAreaState = 1;
    DefinedArea.Clear();
    if (NumPoints <= 2)
        return;
    const double c = 0.9999999 * MaxUserCoord;
    const VorTriangleIndex S = GetEnclosingTriangle(KVCG_Point(c, c));
    // The walk goes once around the ring of triangles that touch the frame; that ring has
    // 2 * NumPoints + 1 triangles at most. Collinear points (or points reaching the corner of the box)
    // leave no closed ring: the defined area is then empty.
    const int64_t maxSteps = 2 * int64_t(NumPoints) + 8;
    bool closed = false;
    int64_t numVertices = 0;
    if (CountBorderNodes(S) > 0) {
        DefinedArea.BeginSegment();
        VorTriangleIndex prev = NoTriangle, cur = S;
        for (int64_t step = 0; step < maxSteps; ++step) {
            const int count = CountBorderNodes(cur);
            int j = 0;
            while (j < 3) {
                const VorTriangleIndex a = Triangle(cur).AdjacentTriangle[j];
                if (a != NoTriangle && a != prev && a != OutsideTriangle && CountBorderNodes(a) > 0)
                    break;
                ++j;
            }
            if (j == 3)
                break;
            if (count == 1) {
                const VorNodeType &N = CornerNode(cur, (j + 2) % 3);
                KV_AssertText(!IsBorderNode(N), "not IsBorderNode (N)", SourceFile);
                DefinedArea.AddPoint(N.Location);
                ++numVertices;
            }
            prev = cur;
            cur = Triangle(cur).AdjacentTriangle[j];
            if (cur == S) {
                closed = true;
                break;
            }
        }
        DefinedArea.InsureLastPointEqualsFirst();
        DefinedArea.EndSegment();
    }
    if (!closed || numVertices < 3)
        DefinedArea.Clear();
}

// ---------------------------------------------------------------------------------------------
// Contours

void KVCG_ArbitraryPointScalarFieldImp::ResetVisitFlags() const {
    KV_Assert(ReleasedTriangle == NoTriangle, SourceFile);
    ForEachTriangle([&](VorTriangleIndex t) { Flags(t) &= (unsigned char)~VisitedBit; });
}

KVCG_Polygon KVCG_ArbitraryPointScalarFieldImp::ComputeNonclippedContour(KVCG_Scalar Level) const {
    KV_Assert(Level >= MinUserZ, SourceFile);
    const XF multiplier = 1.000015231233987761L;
    const double L = double(XF(Level) * multiplier + XF(1.1239839307324e-20));
    ResetVisitFlags();
    KVCG_Polygon result;
    Nodes.WithReader([&](const auto &at) { TraceContour(at, L, result); });
    return result;
}

template <class Reader>
void KVCG_ArbitraryPointScalarFieldImp::TraceContour(const Reader &at, double L, KVCG_Polygon &result) const {
    const VorTriangleType *const triangles = Triangles.Data();
    unsigned char *const flags = TriangleFlags.Data();
    auto triangle = [triangles](VorTriangleIndex t) -> const VorTriangleType & { return triangles[t]; };
    auto flagsOf = [flags](VorTriangleIndex t) -> unsigned char & { return flags[t]; };
    // Whether each node lies above the level, one bit a node, worked out once from the nodes in
    // their order: the scan of every triangle then reads its corners' sides from a table of an
    // eighth of a byte a node instead of each corner's value, which a lattice's nodes keep by key
    // in an array many times larger than a cache.
    const VorNodeIndex numNodes = Nodes.GetLength();
    std::vector<uint64_t> aboveBits((size_t(numNodes) + 63) / 64, 0);
    for (size_t w = 0; w < aboveBits.size(); ++w) {
        const VorNodeIndex first = VorNodeIndex(w * 64), last = std::min(numNodes, first + 64);
        uint64_t bits = 0;
        for (VorNodeIndex n = first; n < last; ++n)
            bits |= uint64_t(at.Z(n) > L) << (n - first);
        aboveBits[w] = bits;
    }
    const uint64_t *const aboveWords = aboveBits.data();
    auto nodeAbove = [aboveWords](VorNodeIndex n) { return (aboveWords[size_t(n) >> 6] >> (n & 63)) & 1; };
    auto above = [&](VorTriangleIndex t, int k) { return nodeAbove(triangle(t).N[k]) != 0; };
    auto active = [&](VorTriangleIndex t, int e) { return (flagsOf(t) & EdgeBitTable1[e]) == 0; };
    auto crossing = [&](VorTriangleIndex t, int e) {
        const VorNodeIndex g = triangle(t).N[e], h = triangle(t).N[(e + 1) % 3];
        const VorNodeType G{at.Location(g), at.Z(g)}, H{at.Location(h), at.Z(h)};
        if (Close(G.Z, H.Z))
            return KVCG_Point(0.5 * (G.Location.x + H.Location.x), 0.5 * (G.Location.y + H.Location.y));
        const double w = (L - G.Z) / (H.Z - G.Z);
        return KVCG_Point(G.Location.x + w * (H.Location.x - G.Location.x),
                          G.Location.y + w * (H.Location.y - G.Location.y));
    };
    // Each triangle is crossed by one ring at most, so a ring has no more steps than the store has
    // triangles; the bound keeps a damaged triangulation from hanging the walk.
    const int64_t maxSteps = 2 * int64_t(NumPoints) + 2;
    ForEachTriangle([&](VorTriangleIndex T) {
        if (flagsOf(T) & VisitedBit)
            return;
        flagsOf(T) |= VisitedBit;
        const bool a0 = above(T, 0), a1 = above(T, 1), a2 = above(T, 2);
        if (a0 == a1 && a1 == a2)
            return;
        result.BeginSegment();
        int e = a0 != a1 ? 0 : (a1 != a2 ? 1 : 2);
        if (active(T, e))
            result.AddPoint(crossing(T, e));
        VorTriangleIndex C = T;
        for (int64_t step = 0; step < maxSteps; ++step) {
            const int x = above(C, (e + 1) % 3) != above(C, (e + 2) % 3) ? (e + 1) % 3 : (e + 2) % 3;
            const VorNodeIndex KeyNP = triangle(C).N[(x + 1) % 3];
            const VorTriangleIndex TP = triangle(C).AdjacentTriangle[x];
            if (TP == NoTriangle || TP == OutsideTriangle)
                break;
            e = IndexOf(triangle(TP), KeyNP);
            if (e < 0) {
                KV_AssertText(triangle(TP).N[2] == KeyNP, "TP->N [2] == KeyNP", SourceFile);
                break;
            }
            if (active(TP, e))
                result.AddPoint(crossing(TP, e));
            flagsOf(TP) |= VisitedBit;
            C = TP;
            if (C == T)
                break;
        }
        result.InsureLastPointEqualsFirst();
        result.EndSegment();
    });
}

// ---------------------------------------------------------------------------------------------
// Contouring cells

KVCG_DiscretePointScalarField::PointType
KVCG_ArbitraryPointScalarFieldContourCellInfoType::GetPoint(int32_t Index) const {
    const bool inside = 0 <= Index && Index < 3;
    KV_AssertText(inside, "0 <= Index and Index < 3", SourceFile);
    return inside ? Imp->CornerNode(Triangle, Index) : KVCG_DiscretePointScalarField::PointType();
}

bool KVCG_ArbitraryPointScalarFieldContourCellInfoType::IsEdgeActive(int32_t Index) const {
    if (Index < 0 || Index >= 3)
        return false;
    return (Imp->Flags(Triangle) & EdgeBitTable1[Index]) == 0;
}

void KVCG_ArbitraryPointScalarFieldImp::ClearContourCellTable() const {
    for (int32_t k = 0; k < ContourCellTable.GetLength(); ++k)
        delete ContourCellTable[k];
    ContourCellTableCalculated = false;
    ContourCellTable.SetLength(0, nullptr);
}

void KVCG_ArbitraryPointScalarFieldImp::CalculateContourCellTable() const {
    KV_AssertText(!ContourCellTableCalculated, "not ContourCellTableCalculated", SourceFile);
    ClearContourCellTable();
    KV_Assert(ReleasedTriangle == NoTriangle, SourceFile);
    ContourCellTable.SetLength(FirstTriangle() - EndTriangle, nullptr);
    int32_t k = 0;
    ForEachTriangle([&](VorTriangleIndex t) {
        ContourCellTable[k++] = new KVCG_ArbitraryPointScalarFieldContourCellInfoType(this, t);
    });
    ContourCellTableCalculated = true;
}

KV_ReadOnlyIterator<KVCG_DiscretePointScalarField::ContourCellInfoType *>
KVCG_ArbitraryPointScalarFieldImp::GetContourCellInfo() const {
    if (!ContourCellTableCalculated)
        CalculateContourCellTable();
    return KV_ReadOnlyIterator<KVCG_DiscretePointScalarField::ContourCellInfoType *>(
        new KV_ArrayIteratorReference<KVCG_DiscretePointScalarField::ContourCellInfoType *>(
            ContourCellTable.GetElements(), ContourCellTable.GetLength()));
}

// ---------------------------------------------------------------------------------------------
// Iterators

namespace {

class KVCG_ArbitraryPointScalarFieldPointIteratorRef
    : public KV_ReadOnlyIteratorReference<KVCG_DiscretePointScalarField::PointType> {
public:
    explicit KVCG_ArbitraryPointScalarFieldPointIteratorRef(const KVCG_ArbitraryPointScalarFieldImp *imp)
        : SF(imp) {
        Reset();
    }
    bool Increment() override {
        if (IsValid())
            --Current;
        return IsValid();
    }
    bool IsValid() const override { return Current > KVCG_ArbitraryPointScalarFieldImp::EndNode; }
    void Reset() override { Current = SF->FirstNode(); }
    KVCG_DiscretePointScalarField::PointType &Value() override {
        KV_Assert(IsValid(), SourceFile);
        Point = IsValid() ? SF->Node(Current) : KVCG_DiscretePointScalarField::PointType();
        return Point;
    }
    KVCG_ArbitraryPointScalarFieldPointIteratorRef *Clone() const override {
        return new KVCG_ArbitraryPointScalarFieldPointIteratorRef(*this);
    }

private:
    const KVCG_ArbitraryPointScalarFieldImp *SF;
    VorNodeIndex Current = NoNode;
    KVCG_DiscretePointScalarField::PointType Point;
};

class KVCG_ArbitraryPointScalarFieldTriangleIteratorRef
    : public KV_ReadOnlyIteratorReference<KVCG_ArbitraryPointScalarField::TriangleType> {
public:
    KVCG_ArbitraryPointScalarFieldTriangleIteratorRef(
        const KVCG_ArbitraryPointScalarFieldImp *imp,
        KVCG_ArbitraryPointScalarField::IteratedTrianglesType which)
        : SF(imp), Which(which) {
        KV_AssertText(SF->ReleasedTriangle == NoTriangle, "SF.ReleasedTriangle == nullptr", SourceFile);
        Reset();
    }
    bool Increment() override {
        Step();
        Skip();
        return IsValid();
    }
    bool IsValid() const override { return Current > KVCG_ArbitraryPointScalarFieldImp::EndTriangle; }
    void Reset() override {
        Current = SF->FirstTriangle();
        Skip();
    }
    KVCG_ArbitraryPointScalarField::TriangleType &Value() override {
        KV_Assert(IsValid(), SourceFile);
        for (int k = 0; k < 3; ++k)
            Triangle.N[k] = IsValid() ? SF->CornerNode(Current, k) : VorNodeType();
        return Triangle;
    }
    KVCG_ArbitraryPointScalarFieldTriangleIteratorRef *Clone() const override {
        return new KVCG_ArbitraryPointScalarFieldTriangleIteratorRef(*this);
    }

private:
    void Step() {
        if (IsValid())
            --Current;
    }
    bool CurrentTriangleIsOutsideConvexHull() const { return SF->CountBorderNodes(Current) > 0; }
    void Skip() {
        if (Which != KVCG_ArbitraryPointScalarField::ConvexHullTriangles)
            return;
        while (IsValid() && CurrentTriangleIsOutsideConvexHull())
            Step();
    }

    const KVCG_ArbitraryPointScalarFieldImp *SF;
    KVCG_ArbitraryPointScalarField::IteratedTrianglesType Which;
    VorTriangleIndex Current = NoTriangle;
    KVCG_ArbitraryPointScalarField::TriangleType Triangle;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Handle

KVCG_DiscretePointScalarField::PointType
KVCG_ArbitraryPointScalarField::TriangleType::GetPoint(int Index) const {
    const bool inside = 0 <= Index && Index <= 2;
    KV_AssertText(inside, "0 <= Index and Index <= 2", SourceFile);
    return inside ? N[Index] : PointType();
}

KVCG_ArbitraryPointScalarField::KVCG_ArbitraryPointScalarField(KVCG_Dist aMaxUserCoord)
    : Imp(new KVCG_ArbitraryPointScalarFieldImp(aMaxUserCoord)) {
    Imp->IncrementReferenceCount();
}

KVCG_ArbitraryPointScalarField::KVCG_ArbitraryPointScalarField(KVCG_Dist aMaxUserCoord,
                                                               KVCG_APSFLattice lattice)
    : Imp(new KVCG_ArbitraryPointScalarFieldImp(aMaxUserCoord,
                                                std::make_shared<KVCG_APSFLattice>(std::move(lattice)))) {
    Imp->IncrementReferenceCount();
}

KVCG_ArbitraryPointScalarField::KVCG_ArbitraryPointScalarField(const KVCG_ArbitraryPointScalarField &other)
    : KVCG_DiscretePointScalarField(other), Imp(other.Imp) {
    Imp->IncrementReferenceCount();
}

KVCG_ArbitraryPointScalarField &
KVCG_ArbitraryPointScalarField::operator=(const KVCG_ArbitraryPointScalarField &other) {
    KVCG_ArbitraryPointScalarFieldImp *old = Imp;
    Imp = other.Imp;
    Imp->IncrementReferenceCount();
    KVCG_ArbitraryPointScalarFieldImp::DecrementReferenceCount(old);
    return *this;
}

KVCG_ArbitraryPointScalarField::~KVCG_ArbitraryPointScalarField() {
    KVCG_ArbitraryPointScalarFieldImp::DecrementReferenceCount(Imp);
}

void KVCG_ArbitraryPointScalarField::MakeDistinct() {
    KV_AssertText(Imp->GetReferenceCount() > 1, "Imp->GetReferenceCount() > 1", SourceFile);
    Settled();
    KVCG_ArbitraryPointScalarFieldImp *copy = new KVCG_ArbitraryPointScalarFieldImp(*Imp);
    copy->IncrementReferenceCount();
    KVCG_ArbitraryPointScalarFieldImp::DecrementReferenceCount(Imp);
    Imp = copy;
    KV_AssertText(Imp->GetReferenceCount() == 1, "Imp->GetReferenceCount() == 1", SourceFile);
}

void KVCG_ArbitraryPointScalarField::AddPoint(const KVCG_Point &XY, KVCG_Scalar Z) {
    MakePrivate();
    Imp->DeferPoint(XY, Z);
}

void KVCG_ArbitraryPointScalarField::AddLatticeNode(int32_t i, int32_t j) {
    MakePrivate();
    Imp->DeferLatticeNode(i, j);
}

void KVCG_ArbitraryPointScalarField::EndLatticeNodes() {
    MakePrivate();
    Imp->EndLatticeNodes();
}

void KVCG_ArbitraryPointScalarField::Apply(ZValueManipulator &manipulator) {
    MakePrivate();
    Settled()->Apply(manipulator);
}

void KVCG_ArbitraryPointScalarField::SetDefinedArea(const KVCG_Polygon &Area) {
    MakePrivate();
    Settled()->SetDefinedArea(Area);
}

void KVCG_ArbitraryPointScalarField::SetDefinedAreaToConvexHull() {
    MakePrivate();
    Settled()->SetDefinedAreaToConvexHull();
}

// The area's rim belongs to it: a point-in-polygon test answers either way for a point on an edge,
// and the rim of a grid's triangulation runs through its edge nodes. A millionth of the area's
// extent takes in what a location's way through another coordinate system misses it by.
bool KVCG_ArbitraryPointScalarField::FieldDefinedAt(const KV_Point<double> &p) const {
    const KVCG_Polygon &area = Settled()->GetDefinedArea();
    if (area.Contains(p))
        return true;
    if (area.GetInteriorReversed() || area.IsEmpty())
        return false;
    const KV_Rectangle<double> box = area.GetBoundingBox();
    const double tolerance = 1e-6 * std::max(box.width, box.height);
    if (!(p.x >= box.x - tolerance && p.x <= box.x + box.width + tolerance && p.y >= box.y - tolerance &&
          p.y <= box.y + box.height + tolerance))
        return false;
    return area.CalculateDistanceTo(p) <= tolerance;
}

KV_ReadOnlyIterator<KVCG_DiscretePointScalarField::PointType>
KVCG_ArbitraryPointScalarField::GetPointIterator() const {
    return KV_ReadOnlyIterator<PointType>(new KVCG_ArbitraryPointScalarFieldPointIteratorRef(Settled()));
}

KV_ReadOnlyIterator<KVCG_ArbitraryPointScalarField::TriangleType>
KVCG_ArbitraryPointScalarField::GetTriangleIterator(IteratedTrianglesType Which) const {
    return KV_ReadOnlyIterator<TriangleType>(
        new KVCG_ArbitraryPointScalarFieldTriangleIteratorRef(Settled(), Which));
}
