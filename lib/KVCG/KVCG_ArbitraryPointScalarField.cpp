#include "KVCG_ArbitraryPointScalarField.h"

#include "KVLOW_NumericLimits.h"
#include "KV_Assert.h"
#include "KV_DebugLog.h"
#include "KV_MD4.h"
#include "KV_ProgressReportService.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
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
XF SideValue(const KVCG_Point &P, const VorNodeType *U, const VorNodeType *V) {
    const XF px = P.x, py = P.y, ux = U->Location.x, uy = U->Location.y, vx = V->Location.x,
             vy = V->Location.y;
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
int SideSign(const KVCG_Point &P, const VorNodeType *U, const VorNodeType *V) {
    const BoundedValue v = BoundedProductDifference(P.y - U->Location.y, V->Location.x - U->Location.x,
                                                    P.x - U->Location.x, V->Location.y - U->Location.y);
    if (const int sign = CertainSign(v))
        return sign;
    const XF x = SideValue(P, U, V);
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}
bool LeftOf(const KVCG_Point &P, const VorNodeType *U, const VorNodeType *V) {
    return SideSign(P, U, V) > 0;
}

int IndexOf(const VorTriangleType *T, const VorNodeType *N) {
    for (int k = 0; k < 3; ++k)
        if (T->N[k] == N)
            return k;
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Body: construction, copying, pools

KVCG_ArbitraryPointScalarFieldImp::KVCG_ArbitraryPointScalarFieldImp(KVCG_Dist aMaxUserCoord)
    : MaxUserCoord(aMaxUserCoord), MinUserZ(-aMaxUserCoord) {
    InitializeFrame();
    LastTriangle = CreateNewTriangle(&FrameNodes[0], &FrameNodes[1], &FrameNodes[2], OutsideTriangle,
                                     OutsideTriangle, OutsideTriangle);
}

void KVCG_ArbitraryPointScalarFieldImp::InitializeFrame() {
    FrameNodes = new VorNodeType[6];
    FrameTriangles = new VorTriangleType[3];
    SplitMarkerTriangle1 = &FrameTriangles[0];
    SplitMarkerTriangle2 = &FrameTriangles[1];
    OutsideTriangle = &FrameTriangles[2];
    const double M = MaxUserCoord;
    const double inner = 3.0 * MinUserZ, outer = 3.2 * MinUserZ;
    FrameNodes[3] = {KVCG_Point(3.6 * M, 1.4 * M), outer};
    FrameNodes[4] = {KVCG_Point(0.028273829728 * M, -2.4 * M), outer};
    FrameNodes[5] = {KVCG_Point(-3.6 * M, 1.4 * M), outer};
    for (int k = 0; k < 3; ++k)
        OutsideTriangle->N[k] = &FrameNodes[3 + k];
    FrameNodes[0] = {KVCG_Point(3.2 * M, 1.2 * M), inner};
    FrameNodes[1] = {KVCG_Point(0.028273829728 * M, -2.2 * M), inner};
    FrameNodes[2] = {KVCG_Point(-3.2 * M, 1.2 * M), inner};
}

KVCG_ArbitraryPointScalarFieldImp::KVCG_ArbitraryPointScalarFieldImp(
    const KVCG_ArbitraryPointScalarFieldImp &SF)
    : DefinedAreaState(SF.DefinedAreaState), MaxUserCoord(SF.MaxUserCoord), MinUserZ(SF.MinUserZ),
      NumPoints(SF.NumPoints), MinimumPoint(SF.MinimumPoint), MaximumPoint(SF.MaximumPoint),
      ExtremePointsCalculated(SF.ExtremePointsCalculated), Checksum(SF.Checksum),
      ChecksumCalculated(SF.ChecksumCalculated), DefinedArea(SF.DefinedArea),
      PendingPoints(SF.PendingPoints) {
    InitializeFrame();
    for (int k = 0; k < 6; ++k)
        FrameNodes[k] = SF.FrameNodes[k];

    // Source pointer -> copy, frame included; the copy allocates in the source's pool order.
    std::unordered_map<const VorTriangleType *, VorTriangleTypePtr> triangles(2 * size_t(SF.NumPoints) + 50);
    std::unordered_map<const VorNodeType *, VorNodeTypePtr> nodes(size_t(SF.NumPoints) + 50);
    for (int k = 0; k < 3; ++k)
        triangles[&SF.FrameTriangles[k]] = &FrameTriangles[k];
    for (int k = 0; k < 6; ++k)
        nodes[&SF.FrameNodes[k]] = &FrameNodes[k];
    KV_Assert(SF.ReleasedTriangle == nullptr, SourceFile);
    std::vector<const VorTriangleType *> srcTriangles;
    SF.ForEachTriangle([&](const VorTriangleType *t) {
        srcTriangles.push_back(t);
        triangles[t] = AllocateTriangleFromPool();
    });
    int32_t numSrcNodes = 0;
    SF.ForEachNode([&](const VorNodeType *n) {
        ++numSrcNodes;
        VorNodeTypePtr copy = AllocateNodeFromPool();
        *copy = *n;
        nodes[n] = copy;
    });
    int32_t numDestTriangles = 0, numDestNodes = 0;
    ForEachTriangle([&](const VorTriangleType *) { ++numDestTriangles; });
    ForEachNode([&](const VorNodeType *) { ++numDestNodes; });
    const int32_t NumSrcTriangles = int32_t(srcTriangles.size()), NumDestTriangles = numDestTriangles;
    const int32_t NumSrcNodes = numSrcNodes, NumDestNodes = numDestNodes;
    KV_Assert(NumSrcTriangles == NumDestTriangles, SourceFile);
    KV_Assert(NumSrcNodes == NumDestNodes, SourceFile);
    auto destTriangle = [&](const VorTriangleType *t) -> VorTriangleTypePtr {
        if (!t)
            return nullptr;
        auto it = triangles.find(t);
        return it == triangles.end() ? nullptr : it->second;
    };
    for (const VorTriangleType *src : srcTriangles) {
        VorTriangleTypePtr dest = triangles[src];
        dest->Visited = src->Visited;
        dest->InactiveEdges = src->InactiveEdges;
        for (int k = 0; k < 3; ++k) {
            auto it = nodes.find(src->N[k]);
            dest->N[k] = it == nodes.end() ? nullptr : it->second;
            dest->AdjacentTriangle[k] = destTriangle(src->AdjacentTriangle[k]);
        }
    }
    LastTriangle = destTriangle(SF.LastTriangle);
}

KVCG_ArbitraryPointScalarFieldImp::~KVCG_ArbitraryPointScalarFieldImp() {
    ClearContourCellTable();
    ClearNodePool();
    ClearTrianglePool();
    delete[] FrameNodes;
    delete[] FrameTriangles;
}

void KVCG_ArbitraryPointScalarFieldImp::DecrementReferenceCount(KVCG_ArbitraryPointScalarFieldImp *imp) {
    KV_AssertText(imp->ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (--imp->ReferenceCount <= 0)
        delete imp;
}

VorTriangleTypePtr KVCG_ArbitraryPointScalarFieldImp::AllocateTriangleFromPool() {
    if (ReleasedTriangle) {
        VorTriangleTypePtr t = ReleasedTriangle;
        ReleasedTriangle = nullptr;
        return t;
    }
    if (!TrianglePoolHead || TrianglePoolFreeIndex < 0) {
        auto *block = new KVCG_APSFTriangleBlock;
        block->Next = TrianglePoolHead;
        TrianglePoolHead = block;
        TrianglePoolFreeIndex = KVCG_APSFTriangleBlock::NumSlots - 1;
    }
    return &TrianglePoolHead->Slots[TrianglePoolFreeIndex--];
}

void KVCG_ArbitraryPointScalarFieldImp::ReleaseTriangleToPool(VorTriangleTypePtr T) {
    KV_Assert(ReleasedTriangle == nullptr, SourceFile);
    ReleasedTriangle = T;
}

VorNodeTypePtr KVCG_ArbitraryPointScalarFieldImp::AllocateNodeFromPool() {
    if (!NodePoolHead || NodePoolFreeIndex < 0) {
        auto *block = new KVCG_APSFNodeBlock;
        block->Next = NodePoolHead;
        NodePoolHead = block;
        NodePoolFreeIndex = KVCG_APSFNodeBlock::NumSlots - 1;
    }
    return &NodePoolHead->Slots[NodePoolFreeIndex--];
}

void KVCG_ArbitraryPointScalarFieldImp::ClearNodePool() {
    while (NodePoolHead) {
        KVCG_APSFNodeBlock *next = NodePoolHead->Next;
        delete NodePoolHead;
        NodePoolHead = next;
    }
    NodePoolFreeIndex = -1;
}

void KVCG_ArbitraryPointScalarFieldImp::ClearTrianglePool() {
    while (TrianglePoolHead) {
        KVCG_APSFTriangleBlock *next = TrianglePoolHead->Next;
        delete TrianglePoolHead;
        TrianglePoolHead = next;
    }
    TrianglePoolFreeIndex = -1;
}

VorTriangleTypePtr KVCG_ArbitraryPointScalarFieldImp::CreateNewTriangle(VorNodeTypePtr N0, VorNodeTypePtr N1,
                                                                        VorNodeTypePtr N2,
                                                                        VorTriangleTypePtr A0,
                                                                        VorTriangleTypePtr A1,
                                                                        VorTriangleTypePtr A2) {
    VorTriangleTypePtr t = AllocateTriangleFromPool();
    t->N[0] = N0;
    t->N[1] = N1;
    t->N[2] = N2;
    t->AdjacentTriangle[0] = A0;
    t->AdjacentTriangle[1] = A1;
    t->AdjacentTriangle[2] = A2;
    t->InactiveEdges = 0;
    return t;
}

void KVCG_ArbitraryPointScalarFieldImp::ReplaceAdjacentTriangle(VorTriangleTypePtr T, VorTriangleTypePtr OldT,
                                                                VorTriangleTypePtr NewT) {
    for (int k = 0; k < 3; ++k)
        if (T->AdjacentTriangle[k] == OldT) {
            T->AdjacentTriangle[k] = NewT;
            return;
        }
}

int32_t KVCG_ArbitraryPointScalarFieldImp::CountBorderNodes(const VorTriangleType *T) const {
    return int32_t(IsBorderNode(T->N[0])) + int32_t(IsBorderNode(T->N[1])) + int32_t(IsBorderNode(T->N[2]));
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
bool ClearlyRightOf(const KVCG_Point &P, const VorNodeType *U, const VorNodeType *V) {
    const BoundedValue uv = BoundedProductDifference(P.y - U->Location.y, V->Location.x - U->Location.x,
                                                     P.x - U->Location.x, V->Location.y - U->Location.y);
    const BoundedValue vu = BoundedProductDifference(P.y - V->Location.y, U->Location.x - V->Location.x,
                                                     P.x - V->Location.x, U->Location.y - V->Location.y);
    return uv.Value < -4 * uv.Error && vu.Value > 4 * vu.Error;
}

} // namespace

VorTriangleType **KVCG_APSFLocationGrid::CellAt(const KVCG_Point &XY) {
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
    auto fillLine = [](VorTriangleType **first, int32_t count, size_t stride) {
        VorTriangleType *seen = nullptr;
        for (int32_t k = 0; k < count; ++k) {
            VorTriangleType *&c = first[size_t(k) * stride];
            c = c ? c : seen;
            seen = c;
        }
        seen = nullptr;
        for (int32_t k = count - 1; k >= 0; --k) {
            VorTriangleType *&c = first[size_t(k) * stride];
            c = c ? c : seen;
            seen = c;
        }
    };
    for (int32_t r = 0; r < g.Rows; ++r)
        fillLine(&g.Cells[size_t(r) * size_t(g.Columns)], g.Columns, 1);
    for (int32_t col = 0; col < g.Columns; ++col)
        fillLine(&g.Cells[size_t(col)], g.Rows, size_t(g.Columns));
}

} // namespace

void KVCG_ArbitraryPointScalarFieldImp::RebuildLocationGrid() const {
    KVCG_APSFLocationGrid &g = LocationGrid;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    ForEachNode([&](const VorNodeType *n) {
        const KVCG_Point &p = n->Location;
        if (first) {
            minX = maxX = p.x;
            minY = maxY = p.y;
            first = false;
        }
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    });
    const double w = maxX - minX, h = maxY - minY;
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
    g.Cells.assign(size_t(g.Columns) * size_t(g.Rows), nullptr);
    g.PointsAtBuild = NumPoints;
    g.PointsOutside = 0;
    ForEachTriangle([&](VorTriangleType *t) {
        if (CountBorderNodes(t) > 0)
            return;
        const KVCG_Point c((t->N[0]->Location.x + t->N[1]->Location.x + t->N[2]->Location.x) / 3,
                           (t->N[0]->Location.y + t->N[1]->Location.y + t->N[2]->Location.y) / 3);
        if (VorTriangleType **cell = g.CellAt(c))
            *cell = t;
    });
    FillEmptyCells(g);
}

bool KVCG_ArbitraryPointScalarFieldImp::Walk(VorTriangleTypePtr &T, const KVCG_Point &XY,
                                             bool reportExcess) const {
    const int64_t maxMoves = 10 * int64_t(NumPoints);
    int64_t moves = 0;
    for (;;) {
        VorTriangleTypePtr next;
        if (LeftOf(XY, T->N[0], T->N[1]))
            next = T->AdjacentTriangle[0];
        else if (LeftOf(XY, T->N[1], T->N[2]))
            next = T->AdjacentTriangle[1];
        else if (LeftOf(XY, T->N[2], T->N[0]))
            next = T->AdjacentTriangle[2];
        else
            return true;
        // Beyond the frame (a query outside the box) there is nothing to walk into.
        if (next == OutsideTriangle || next == nullptr)
            return false;
        T = next;
        if (++moves > maxMoves) {
            if (reportExcess)
                KV_Log << "GetEnclosingTriangle - Iteration Count Exceeded" << nl;
            return false;
        }
    }
}

bool KVCG_ArbitraryPointScalarFieldImp::StrictlyInside(const VorTriangleType *T, const KVCG_Point &XY) const {
    return ClearlyRightOf(XY, T->N[0], T->N[1]) && ClearlyRightOf(XY, T->N[1], T->N[2]) &&
           ClearlyRightOf(XY, T->N[2], T->N[0]);
}

// The walk starts from the last triangle. With a location grid it first starts from the triangle
// remembered for XY's cell instead; a point strictly inside the triangle reached lies in no other,
// so that triangle is the one the walk from the last triangle finds. A point on an edge or a node
// could end in either of the triangles that share it, and takes the walk from the last triangle.
VorTriangleTypePtr KVCG_ArbitraryPointScalarFieldImp::GetEnclosingTriangle(KVCG_Point XY,
                                                                           bool useLocationGrid) const {
    KV_ProgressReportService_Update();
    KV_AssertText(std::fabs(XY.x) <= MaxUserCoord && std::fabs(XY.y) <= MaxUserCoord,
                  "Abs (XY.X) <= MaxUserCoord and Abs (XY.Y) <= MaxUserCoord", SourceFile);
    if (useLocationGrid)
        UpdateLocationGrid();
    VorTriangleType **cell = useLocationGrid ? LocationGrid.CellAt(XY) : nullptr;
    if (cell && *cell && *cell != LastTriangle) {
        VorTriangleTypePtr T = *cell;
        if (Walk(T, XY, false) && StrictlyInside(T, XY)) {
            LastTriangle = T;
            return T;
        }
    }
    VorTriangleTypePtr T = LastTriangle;
    Walk(T, XY, true);
    LastTriangle = T;
    return T;
}

namespace {

// The checks of a point before it is inserted; false for one that is left out.
bool AcceptablePoint(const KVCG_Point &XY, KVCG_Scalar Z, KVCG_Dist MaxUserCoord, KVCG_Scalar MinUserZ) {
    if (KV_ProgressReportService_Update())
        return false;
    const bool inside = std::fabs(XY.x) < MaxUserCoord && std::fabs(XY.y) < MaxUserCoord;
    KV_AssertText(inside, "Abs (XY.X) < MaxUserCoord and Abs (XY.Y) < MaxUserCoord", SourceFile);
    KV_AssertText(std::fabs(Z) > MinUserZ, "Abs (Z) > MinUserZ", SourceFile);
    // A point outside the box would fall among the frame nodes and break the triangulation.
    return inside && std::isfinite(Z);
}

// Below this many held-back points the insertion goes one by one, as for a point added on its own.
constexpr size_t MinPointsForSpatialOrder = 64;
// The Hilbert curve runs through a square of 2^HilbertOrder cells on a side over the points' extent.
constexpr int HilbertOrder = 16;

// The distance along the Hilbert curve of the cell (x, y). Each step adds the quadrant's place
// and turns the rest of the cell into that quadrant's frame: in the lower half (ry 0) the
// coordinates swap, in its right quadrant (rx 1) mirrored as well (s - 1 - v is v with its low
// bits flipped). Only the bits below s matter from then on, so the turn needs no branch.
uint32_t HilbertIndex(uint32_t x, uint32_t y) {
    uint32_t d = 0;
    for (uint32_t s = 1u << (HilbertOrder - 1); s > 0; s >>= 1) {
        const uint32_t rx = (x & s) ? 1 : 0, ry = (y & s) ? 1 : 0;
        d += s * s * ((3 * rx) ^ ry);
        const uint32_t low = s - 1;
        x &= low;
        y &= low;
        const uint32_t lowerHalf = ry ? 0u : ~0u;
        const uint32_t swapped = (x ^ y) & lowerHalf, mirror = lowerHalf & (rx ? low : 0u);
        x ^= swapped ^ mirror;
        y ^= swapped ^ mirror;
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

// The indices of the points in the order of the Hilbert curve; points in one cell keep their order.
std::vector<uint32_t>
HilbertInsertionOrder(const std::vector<KVCG_ArbitraryPointScalarFieldImp::PendingPointType> &points) {
    double minX = points[0].XY.x, maxX = minX, minY = points[0].XY.y, maxY = minY;
    for (const auto &p : points) {
        minX = std::min(minX, p.XY.x);
        maxX = std::max(maxX, p.XY.x);
        minY = std::min(minY, p.XY.y);
        maxY = std::max(maxY, p.XY.y);
    }
    const double side = std::max(maxX - minX, maxY - minY);
    const double cells = double((1u << HilbertOrder) - 1);
    const double scale = side > 0 ? cells / side : 0;
    std::vector<uint64_t> keys(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const auto cell = [&](double v, double origin) {
            return uint32_t(std::clamp((v - origin) * scale, 0.0, cells));
        };
        keys[i] = (uint64_t(HilbertIndex(cell(points[i].XY.x, minX), cell(points[i].XY.y, minY))) << 32) | i;
    }
    // The indices in the lower halves increase, so equal distances stay in the order given.
    SortByUpperHalf(keys);
    std::vector<uint32_t> order(points.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order[i] = uint32_t(keys[i] & 0xffffffffu);
    return order;
}

} // namespace

void KVCG_ArbitraryPointScalarFieldImp::AddPoint(KVCG_Point XY, KVCG_Scalar Z) {
    if (AcceptablePoint(XY, Z, MaxUserCoord, MinUserZ))
        InsertPoint(XY, Z, nullptr, true);
}

void KVCG_ArbitraryPointScalarFieldImp::DeferPoint(KVCG_Point XY, KVCG_Scalar Z) {
    if (AcceptablePoint(XY, Z, MaxUserCoord, MinUserZ))
        PendingPoints.push_back({XY, Z});
}

void KVCG_ArbitraryPointScalarFieldImp::InsertPendingPoints() {
    std::vector<PendingPointType> points;
    points.swap(PendingPoints);
    AddPoints(points);
}

void KVCG_ArbitraryPointScalarFieldImp::AddPoints(const std::vector<PendingPointType> &points) {
    if (points.size() < MinPointsForSpatialOrder) {
        for (const PendingPointType &p : points)
            InsertPoint(p.XY, p.Z, nullptr, true);
        return;
    }
    // Slot k of the pool's new nodes (in allocation order) takes the k-th point of the curve, so
    // that the nodes a walk or an exchange test reads lie near each other in memory, whatever the
    // order in which the points came.
    const std::vector<uint32_t> order = HilbertInsertionOrder(points);
    std::vector<VorNodeTypePtr> slots(points.size());
    for (size_t k = 0; k < points.size(); ++k) {
        slots[k] = AllocateNodeFromPool();
        slots[k]->Location = points[order[k]].XY;
        slots[k]->Z = points[order[k]].Z;
    }
    std::vector<uint32_t> duplicates;
    for (size_t k = 0; k < points.size(); ++k)
        if (!InsertPoint(slots[k]->Location, slots[k]->Z, slots[k], false))
            duplicates.push_back(order[k]);
    // Then every point moves to the slot of its place in the order added, so that the pool (and
    // everything that reads the nodes in its order: points, extremes, checksum) does not depend
    // on the insertion. Each new slot is marked with its index in a value that is not a number,
    // which no inserted point has; the triangles, made in the same order as the slots, are
    // repointed from the marks in one pass over memory read mostly in sequence.
    auto mark = [](uint64_t k) { return std::bit_cast<double>(0x7FF8000000000000ull | k); };
    auto markedSlot = [](double z) { return std::bit_cast<uint64_t>(z) & 0xFFFFFFFFull; };
    std::vector<VorNodeTypePtr> destination(slots.size());
    for (size_t k = 0; k < slots.size(); ++k) {
        destination[k] = slots[order[k]];
        slots[k]->Z = mark(k);
    }
    ForEachTriangle([&](VorTriangleTypePtr t) {
        for (VorNodeTypePtr &n : t->N)
            if (n && std::isnan(n->Z))
                n = destination[markedSlot(n->Z)];
    });
    for (size_t i = 0; i < points.size(); ++i) {
        slots[i]->Location = points[i].XY;
        slots[i]->Z = points[i].Z;
    }
    if (duplicates.empty())
        return;
    std::vector<VorNodeTypePtr> dead;
    for (const uint32_t i : duplicates)
        dead.push_back(slots[i]);
    RemoveNodes(dead);
}

void KVCG_ArbitraryPointScalarFieldImp::RemoveNodes(const std::vector<VorNodeTypePtr> &dead) {
    std::vector<VorNodeTypePtr> order;
    ForEachNode([&](VorNodeTypePtr n) { order.push_back(n); });
    std::reverse(order.begin(), order.end()); // allocation order
    const std::unordered_set<VorNodeTypePtr> gone(dead.begin(), dead.end());
    std::vector<std::pair<VorNodeTypePtr, VorNodeType>> kept;
    kept.reserve(order.size());
    for (VorNodeTypePtr n : order)
        if (!gone.count(n))
            kept.push_back({n, *n});
    ClearNodePool();
    std::unordered_map<const VorNodeType *, VorNodeTypePtr> moved(kept.size());
    for (const auto &k : kept) {
        VorNodeTypePtr n = AllocateNodeFromPool();
        *n = k.second;
        moved[k.first] = n;
    }
    ForEachTriangle([&](VorTriangleTypePtr t) {
        for (VorNodeTypePtr &n : t->N) {
            const auto it = moved.find(n);
            if (it != moved.end())
                n = it->second;
        }
    });
}

bool KVCG_ArbitraryPointScalarFieldImp::InsertPoint(const KVCG_Point &XY, KVCG_Scalar Z, VorNodeTypePtr X,
                                                    bool useLocationGrid) {
    VorTriangleTypePtr T = GetEnclosingTriangle(XY, useLocationGrid);
    VorNodeTypePtr C0 = T->N[0], C1 = T->N[1], C2 = T->N[2];
    for (VorNodeTypePtr c : {C0, C1, C2})
        if (Close(XY.x, c->Location.x) && Close(XY.y, c->Location.y))
            return false;

    DefinedAreaState = 0;
    ExtremePointsCalculated = false;
    ChecksumCalculated = false;
    ContourCellTableCalculated = false;
    ++NumPoints;

    VorTriangleTypePtr A0 = T->AdjacentTriangle[0], A1 = T->AdjacentTriangle[1], A2 = T->AdjacentTriangle[2];
    if (!X)
        X = AllocateNodeFromPool();
    X->Location = XY;
    X->Z = Z;
    ReplaceAdjacentTriangle(A0, T, SplitMarkerTriangle1);
    ReplaceAdjacentTriangle(A1, T, SplitMarkerTriangle1);
    ReplaceAdjacentTriangle(A2, T, SplitMarkerTriangle1);
    ReleaseTriangleToPool(T);

    KV_ProgressReportService_Update();
    VorTriangleTypePtr T1 = CreateNewTriangle(C0, C1, X, A0, SplitMarkerTriangle1, SplitMarkerTriangle2);
    KV_ProgressReportService_Update();
    VorTriangleTypePtr T2 = CreateNewTriangle(C1, C2, X, A1, SplitMarkerTriangle1, SplitMarkerTriangle2);
    KV_ProgressReportService_Update();
    VorTriangleTypePtr T3 = CreateNewTriangle(C2, C0, X, A2, SplitMarkerTriangle1, SplitMarkerTriangle2);
    T1->AdjacentTriangle[1] = T2;
    T1->AdjacentTriangle[2] = T3;
    T2->AdjacentTriangle[1] = T3;
    T2->AdjacentTriangle[2] = T1;
    T3->AdjacentTriangle[1] = T1;
    T3->AdjacentTriangle[2] = T2;
    ReplaceAdjacentTriangle(A0, SplitMarkerTriangle1, T1);
    ReplaceAdjacentTriangle(A1, SplitMarkerTriangle1, T2);
    ReplaceAdjacentTriangle(A2, SplitMarkerTriangle1, T3);
    LastTriangle = T1;
    if (VorTriangleType **cell = LocationGrid.CellAt(XY))
        *cell = T1;
    else if (!LocationGrid.Cells.empty())
        ++LocationGrid.PointsOutside;

    if (A0 != OutsideTriangle)
        ExchangeTrianglesIfNecessary(T1, A0);
    if (A1 != OutsideTriangle)
        ExchangeTrianglesIfNecessary(T2, A1);
    if (A2 != OutsideTriangle)
        ExchangeTrianglesIfNecessary(T3, A2);
    return true;
}

namespace {

// The exchange test compares the smallest angle sine (squared) on either side of the diagonal:
// R < 1 exchanges; R within NearTieBand of 1 is a near tie, settled by the corners' values.
constexpr double NearTieBand = 0.0005;

// The value rule that settles a near tie: the diagonal joins the pair with the larger sum.
bool NearTieExchanges(const VorNodeType *P, const VorNodeType *Q, const VorNodeType *E1,
                      const VorNodeType *E0) {
    return (P->Z + Q->Z) > (E1->Z + E0->Z);
}

// The exchange test in double precision; false when its error bound leaves the outcome open.
bool ExchangeTestInDouble(const VorNodeType *P, const VorNodeType *Q, const VorNodeType *E1,
                          const VorNodeType *E0, bool &Exchange, bool &NearTie) {
    const double px = P->Location.x, py = P->Location.y, qx = Q->Location.x, qy = Q->Location.y;
    const double e0x = E0->Location.x, e0y = E0->Location.y, e1x = E1->Location.x, e1y = E1->Location.y;
    const BoundedValue g = BoundedCross(px - e1x, py - e1y, qx - e1x, qy - e1y);
    const BoundedValue m = BoundedCross(qx - e0x, qy - e0y, px - e0x, py - e0y);
    const int gs = CertainSign(g), ms = CertainSign(m);
    if (gs == 0 || ms == 0)
        return false;
    if (gs != ms) {
        Exchange = false;
        NearTie = false;
        return true;
    }
    const BoundedValue a = BoundedCross(e1x - qx, e1y - qy, e0x - qx, e0y - qy);
    const BoundedValue b = BoundedCross(e0x - px, e0y - py, e1x - px, e1y - py);
    if (CertainSign(a) == 0 || CertainSign(b) == 0)
        return false;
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
            return false;
    }
    auto sq = [](double ax, double ay, double bx, double by) {
        return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
    };
    const double e0e1 = sq(e0x, e0y, e1x, e1y), pq = sq(px, py, qx, qy);
    const double qe0 = sq(qx, qy, e0x, e0y), qe1 = sq(qx, qy, e1x, e1y);
    const double pe0 = sq(px, py, e0x, e0y), pe1 = sq(px, py, e1x, e1y);
    const double sQ = a.Value * a.Value / (e0e1 * std::max(qe0, qe1));
    const double sP = b.Value * b.Value / (e0e1 * std::max(pe1, pe0));
    const double s0 = m.Value * m.Value / (pq * std::max(pe0, qe0));
    const double s1 = g.Value * g.Value / (pq * std::max(qe1, pe1));
    const double denominator = std::min(s0, s1);
    // Far from the floor the 80-bit evaluation puts under the denominator.
    if (!(denominator > 1e-30))
        return false;
    const double R = std::min(sQ, sP) / denominator;
    const double distance = std::fabs(std::fabs(R - 1) - NearTieBand);
    auto settled = [&](double bound) { return distance > 2 * bound * R + 8 * UnitRoundoff; };
    if (!settled(rel) && !(fixedBoundHolds && settled(fineBound())))
        return false;
    NearTie = std::fabs(R - 1) < NearTieBand;
    Exchange = NearTie ? NearTieExchanges(P, Q, E1, E0) : R < 1;
    return true;
}

} // namespace

void KVCG_ArbitraryPointScalarFieldImp::PerformExchangeNeededTest(VorNodeTypePtr P, VorNodeTypePtr Q,
                                                                  VorNodeTypePtr E1, VorNodeTypePtr E0,
                                                                  bool &Exchange, bool &NearTie) {
    if (ExchangeTestInDouble(P, Q, E1, E0, Exchange, NearTie))
        return;
    const XF px = P->Location.x, py = P->Location.y, qx = Q->Location.x, qy = Q->Location.y;
    const XF e0x = E0->Location.x, e0y = E0->Location.y, e1x = E1->Location.x, e1y = E1->Location.y;
    auto cross = [](XF ux, XF uy, XF vx, XF vy) { return ux * vy - uy * vx; };
    auto sq = [](XF ax, XF ay, XF bx, XF by) { return (ax - bx) * (ax - bx) + (ay - by) * (ay - by); };

    const XF g = cross(px - e1x, py - e1y, qx - e1x, qy - e1y);
    const XF m = cross(qx - e0x, qy - e0y, px - e0x, py - e0y);
    if (g * m <= 0) {
        Exchange = false;
        NearTie = false;
        return;
    }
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
    NearTie = std::fabs(R - 1) < XF(NearTieBand);
    if (NearTie)
        Exchange = NearTieExchanges(P, Q, E1, E0);
    else
        Exchange = R < 1;
}

void KVCG_ArbitraryPointScalarFieldImp::ExchangeTrianglesIfNecessary(VorTriangleTypePtr T,
                                                                     VorTriangleTypePtr U) {
    if (T == OutsideTriangle || U == OutsideTriangle)
        return;
    KV_ProgressReportService_Update();
    int i = 0;
    while (i < 3 && T->AdjacentTriangle[i] != U)
        ++i;
    if (i == 3)
        return;
    VorNodeTypePtr E0 = T->N[i], E1 = T->N[(i + 1) % 3], P = T->N[(i + 2) % 3];
    const int p = IndexOf(U, E1), o = IndexOf(U, E0);
    if (p < 0 || o < 0)
        return;
    const int q = 3 - p - o;
    VorNodeTypePtr Q = U->N[q];

    bool Exchange = false, NearTie = false;
    PerformExchangeNeededTest(P, Q, E1, E0, Exchange, NearTie);
    if (NearTie) {
        T->InactiveEdges |= EdgeBitTable1[i];
        U->InactiveEdges |= EdgeBitTable1[p];
    } else {
        T->InactiveEdges &= EdgeBitTable0[i];
        U->InactiveEdges &= EdgeBitTable0[p];
    }
    if (!Exchange)
        return;

    VorTriangleTypePtr e = U->AdjacentTriangle[o], l = U->AdjacentTriangle[q];
    VorTriangleTypePtr r = T->AdjacentTriangle[(i + 1) % 3], f = T->AdjacentTriangle[(i + 2) % 3];
    const unsigned char t = T->InactiveEdges, u = U->InactiveEdges;
    auto bit = [](unsigned char byte, int k) { return (byte & EdgeBitTable1[k]) != 0; };
    ReplaceAdjacentTriangle(e, U, T);
    ReplaceAdjacentTriangle(r, T, U);
    T->N[0] = E0;
    T->N[1] = Q;
    T->N[2] = P;
    T->AdjacentTriangle[0] = e;
    T->AdjacentTriangle[1] = U;
    T->AdjacentTriangle[2] = f;
    U->N[0] = E1;
    U->N[1] = P;
    U->N[2] = Q;
    U->AdjacentTriangle[0] = r;
    U->AdjacentTriangle[1] = T;
    U->AdjacentTriangle[2] = l;
    T->InactiveEdges =
        (unsigned char)((bit(u, o) ? 1 : 0) | (bit(t, i) ? 2 : 0) | (bit(t, (i + 2) % 3) ? 4 : 0));
    U->InactiveEdges =
        (unsigned char)((bit(t, (i + 1) % 3) ? 1 : 0) | (bit(u, p) ? 2 : 0) | (bit(u, q) ? 4 : 0));
    if (e != OutsideTriangle)
        ExchangeTrianglesIfNecessary(T, e);
    if (l != OutsideTriangle)
        ExchangeTrianglesIfNecessary(U, l);
}

// ---------------------------------------------------------------------------------------------
// Queries

KVCG_Scalar KVCG_ArbitraryPointScalarFieldImp::ComputeFieldValue(const KVCG_Point &XY) const {
    KV_AssertText(std::fabs(XY.x) <= MaxUserCoord && std::fabs(XY.y) <= MaxUserCoord,
                  "Abs (XY.X) <= MaxUserCoord and Abs (XY.Y) <= MaxUserCoord", SourceFile);
    const VorTriangleType *T = GetEnclosingTriangle(XY);
    const XF x0 = T->N[0]->Location.x, y0 = T->N[0]->Location.y, z0 = T->N[0]->Z;
    const XF x1 = T->N[1]->Location.x, y1 = T->N[1]->Location.y, z1 = T->N[1]->Z;
    const XF x2 = T->N[2]->Location.x, y2 = T->N[2]->Location.y, z2 = T->N[2]->Z;
    const XF nx = (y1 - y0) * (z2 - z0) - (z1 - z0) * (y2 - y0);
    const XF ny = (z1 - z0) * (x2 - x0) - (x1 - x0) * (z2 - z0);
    const XF nz = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    const double dx = T->N[0]->Location.x - XY.x, dy = T->N[0]->Location.y - XY.y;
    return double(z0 + (nx * dx + ny * dy) / nz);
}

KVCG_ArbitraryPointScalarFieldImp::PointType
KVCG_ArbitraryPointScalarFieldImp::ComputeClosestPoint_BruteForce(const KVCG_Point &XY) const {
    KV_AssertText(std::fabs(XY.x) <= MaxUserCoord && std::fabs(XY.y) <= MaxUserCoord,
                  "Abs (XY.X) <= MaxUserCoord and Abs (XY.Y) <= MaxUserCoord", SourceFile);
    PointType best;
    double bestD = 0;
    bool found = false;
    ForEachNode([&](const VorNodeType *n) {
        const double dx = n->Location.x - XY.x, dy = n->Location.y - XY.y, d = dx * dx + dy * dy;
        if (!found || d < bestD) {
            found = true;
            bestD = d;
            best = *n;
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
    VorTriangleTypePtr T = GetEnclosingTriangle(XY);
    const VorNodeType *InitialClosestNP = nullptr;
    double dK = 0;
    for (int k = 0; k < 3; ++k) {
        const double d = KV_Distance(T->N[k]->Location, XY);
        if (!InitialClosestNP || d < dK) {
            InitialClosestNP = T->N[k];
            dK = d;
        }
    }
    KV_Assert(InitialClosestNP, SourceFile);
    const VorNodeType *K = InitialClosestNP;
    const int64_t maxSteps = 10 * int64_t(NumPoints) + 1;
    for (;;) {
        const VorTriangleType *start = T, *cur = T;
        const VorNodeType *best = nullptr;
        VorTriangleTypePtr bestT = nullptr;
        double bestD = 0;
        int64_t steps = 0;
        do {
            const int k = IndexOf(cur, K);
            VorTriangleTypePtr next = k < 0 ? nullptr : cur->AdjacentTriangle[(k + 2) % 3];
            if (next == nullptr || next == OutsideTriangle) {
                KV_Log << "ComputeClosestPoint - Walked Off Edge - Using Brute Force" << nl;
                return ComputeClosestPoint_BruteForce(XY);
            }
            if (++steps >= maxSteps) {
                KV_Log << "ComputeClosestPoint - Iteration Count Exceeded - Using Brute Force" << nl;
                return ComputeClosestPoint_BruteForce(XY);
            }
            cur = next;
            const int kk = IndexOf(cur, K);
            if (kk < 0) {
                KV_Log << "ComputeClosestPoint - Walked Off Edge - Using Brute Force" << nl;
                return ComputeClosestPoint_BruteForce(XY);
            }
            const VorNodeType *nb = cur->N[(kk + 1) % 3];
            const double d = KV_Distance(nb->Location, XY);
            if (!best || d < bestD) {
                best = nb;
                bestD = d;
                bestT = next;
            }
        } while (cur != start);
        if (best && bestD < dK) {
            K = best;
            dK = bestD;
            T = bestT;
        } else {
            return *K;
        }
    }
}

void KVCG_ArbitraryPointScalarFieldImp::CalculateExtremePoints() const {
    KV_Assert(NumPoints > 0, SourceFile);
    MinimumPoint = PointType();
    MaximumPoint = PointType();
    MinimumPoint.Z = KVLOW_NumericLimits<double>::MaxValue();
    MaximumPoint.Z = -KVLOW_NumericLimits<double>::MaxValue();
    ForEachNode([&](const VorNodeType *n) {
        if (n->Z > MaximumPoint.Z)
            MaximumPoint = *n;
        if (n->Z < MinimumPoint.Z)
            MinimumPoint = *n;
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
        ForEachNode([&](const VorNodeType *n) { h << n->Location.x << n->Location.y << n->Z; });
        Checksum = h.GetHash();
        ChecksumCalculated = true;
    }
    return Checksum;
}

void KVCG_ArbitraryPointScalarFieldImp::Apply(KVCG_DiscretePointScalarField::ZValueManipulator &Manipulator) {
    ExtremePointsCalculated = false;
    ChecksumCalculated = false;
    ForEachNode([&](VorNodeType *n) { n->Z = Manipulator.Apply(*n); });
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
    const VorTriangleType *S = GetEnclosingTriangle(KVCG_Point(c, c));
    // The walk goes once around the ring of triangles that touch the frame; that ring has
    // 2 * NumPoints + 1 triangles at most. Collinear points (or points reaching the corner of the box)
    // leave no closed ring: the defined area is then empty.
    const int64_t maxSteps = 2 * int64_t(NumPoints) + 8;
    bool closed = false;
    int64_t numVertices = 0;
    if (CountBorderNodes(S) > 0) {
        DefinedArea.BeginSegment();
        const VorTriangleType *prev = nullptr, *cur = S;
        for (int64_t step = 0; step < maxSteps; ++step) {
            const int count = CountBorderNodes(cur);
            int j = 0;
            while (j < 3) {
                const VorTriangleType *a = cur->AdjacentTriangle[j];
                if (a && a != prev && a != OutsideTriangle && CountBorderNodes(a) > 0)
                    break;
                ++j;
            }
            if (j == 3)
                break;
            if (count == 1) {
                const VorNodeType *N = cur->N[(j + 2) % 3];
                KV_AssertText(!IsBorderNode(N), "not IsBorderNode (N)", SourceFile);
                DefinedArea.AddPoint(N->Location);
                ++numVertices;
            }
            prev = cur;
            cur = cur->AdjacentTriangle[j];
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
    KV_Assert(ReleasedTriangle == nullptr, SourceFile);
    ForEachTriangle([](VorTriangleType *t) { t->Visited = 0; });
}

KVCG_Polygon KVCG_ArbitraryPointScalarFieldImp::ComputeNonclippedContour(KVCG_Scalar Level) const {
    KV_Assert(Level >= MinUserZ, SourceFile);
    const XF multiplier = 1.000015231233987761L;
    const double L = double(XF(Level) * multiplier + XF(1.1239839307324e-20));
    ResetVisitFlags();
    KVCG_Polygon result;
    auto above = [L](const VorNodeType *n) { return n->Z > L; };
    auto active = [](const VorTriangleType *t, int e) { return (t->InactiveEdges & EdgeBitTable1[e]) == 0; };
    auto crossing = [L](const VorTriangleType *t, int e) {
        const VorNodeType *G = t->N[e], *H = t->N[(e + 1) % 3];
        if (Close(G->Z, H->Z))
            return KVCG_Point(0.5 * (G->Location.x + H->Location.x), 0.5 * (G->Location.y + H->Location.y));
        const double w = (L - G->Z) / (H->Z - G->Z);
        return KVCG_Point(G->Location.x + w * (H->Location.x - G->Location.x),
                          G->Location.y + w * (H->Location.y - G->Location.y));
    };
    // Each triangle is crossed by one ring at most, so a ring has no more steps than the pool has
    // triangles; the bound keeps a damaged triangulation from hanging the walk.
    const int64_t maxSteps = 2 * int64_t(NumPoints) + 2;
    ForEachTriangle([&](VorTriangleType *T) {
        if (T->Visited)
            return;
        T->Visited = 1;
        const bool a0 = above(T->N[0]), a1 = above(T->N[1]), a2 = above(T->N[2]);
        if (a0 == a1 && a1 == a2)
            return;
        result.BeginSegment();
        int e = a0 != a1 ? 0 : (a1 != a2 ? 1 : 2);
        if (active(T, e))
            result.AddPoint(crossing(T, e));
        const VorTriangleType *C = T;
        for (int64_t step = 0; step < maxSteps; ++step) {
            const int x = above(C->N[(e + 1) % 3]) != above(C->N[(e + 2) % 3]) ? (e + 1) % 3 : (e + 2) % 3;
            const VorNodeType *KeyNP = C->N[(x + 1) % 3];
            VorTriangleType *TP = C->AdjacentTriangle[x];
            if (!TP || TP == OutsideTriangle)
                break;
            e = IndexOf(TP, KeyNP);
            if (e < 0) {
                KV_AssertText(TP->N[2] == KeyNP, "TP->N [2] == KeyNP", SourceFile);
                break;
            }
            if (active(TP, e))
                result.AddPoint(crossing(TP, e));
            TP->Visited = 1;
            C = TP;
            if (C == T)
                break;
        }
        result.InsureLastPointEqualsFirst();
        result.EndSegment();
    });
    return result;
}

// ---------------------------------------------------------------------------------------------
// Contouring cells

KVCG_DiscretePointScalarField::PointType
KVCG_ArbitraryPointScalarFieldContourCellInfoType::GetPoint(int32_t Index) const {
    const bool inside = 0 <= Index && Index < 3;
    KV_AssertText(inside, "0 <= Index and Index < 3", SourceFile);
    return inside ? *Triangle->N[Index] : KVCG_DiscretePointScalarField::PointType();
}

bool KVCG_ArbitraryPointScalarFieldContourCellInfoType::IsEdgeActive(int32_t Index) const {
    if (Index < 0 || Index >= 3)
        return false;
    return (Triangle->InactiveEdges & EdgeBitTable1[Index]) == 0;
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
    KV_Assert(ReleasedTriangle == nullptr, SourceFile);
    int32_t count = 0;
    ForEachTriangle([&](const VorTriangleType *) { ++count; });
    ContourCellTable.SetLength(count, nullptr);
    int32_t k = 0;
    ForEachTriangle([&](const VorTriangleType *t) {
        ContourCellTable[k++] = new KVCG_ArbitraryPointScalarFieldContourCellInfoType(t);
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
        if (!Block)
            return false;
        if (++Slot >= KVCG_APSFNodeBlock::NumSlots) {
            Block = Block->Next;
            Slot = 0;
        }
        return IsValid();
    }
    bool IsValid() const override { return Block != nullptr; }
    void Reset() override {
        Block = SF->NodePoolHead;
        Slot = SF->NodePoolFreeIndex + 1;
        if (Block && Slot >= KVCG_APSFNodeBlock::NumSlots) {
            Block = Block->Next;
            Slot = 0;
        }
    }
    KVCG_DiscretePointScalarField::PointType &Value() override {
        KV_Assert(IsValid(), SourceFile);
        Current = Block ? Block->Slots[Slot] : KVCG_DiscretePointScalarField::PointType();
        return Current;
    }
    KVCG_ArbitraryPointScalarFieldPointIteratorRef *Clone() const override {
        return new KVCG_ArbitraryPointScalarFieldPointIteratorRef(*this);
    }

private:
    const KVCG_ArbitraryPointScalarFieldImp *SF;
    const KVCG_APSFNodeBlock *Block = nullptr;
    int32_t Slot = 0;
    KVCG_DiscretePointScalarField::PointType Current;
};

class KVCG_ArbitraryPointScalarFieldTriangleIteratorRef
    : public KV_ReadOnlyIteratorReference<KVCG_ArbitraryPointScalarField::TriangleType> {
public:
    KVCG_ArbitraryPointScalarFieldTriangleIteratorRef(
        const KVCG_ArbitraryPointScalarFieldImp *imp,
        KVCG_ArbitraryPointScalarField::IteratedTrianglesType which)
        : SF(imp), Which(which) {
        KV_AssertText(SF->ReleasedTriangle == nullptr, "SF.ReleasedTriangle == nullptr", SourceFile);
        Reset();
    }
    bool Increment() override {
        Step();
        Skip();
        return IsValid();
    }
    bool IsValid() const override { return Block != nullptr; }
    void Reset() override {
        Block = SF->TrianglePoolHead;
        Slot = SF->TrianglePoolFreeIndex + 1;
        if (Block && Slot >= KVCG_APSFTriangleBlock::NumSlots) {
            Block = Block->Next;
            Slot = 0;
        }
        Skip();
    }
    KVCG_ArbitraryPointScalarField::TriangleType &Value() override {
        KV_Assert(IsValid(), SourceFile);
        for (int k = 0; k < 3; ++k)
            Current.N[k] = Block ? Block->Slots[Slot].N[k] : nullptr;
        return Current;
    }
    KVCG_ArbitraryPointScalarFieldTriangleIteratorRef *Clone() const override {
        return new KVCG_ArbitraryPointScalarFieldTriangleIteratorRef(*this);
    }

private:
    void Step() {
        if (!Block)
            return;
        if (++Slot >= KVCG_APSFTriangleBlock::NumSlots) {
            Block = Block->Next;
            Slot = 0;
        }
    }
    bool CurrentTriangleIsOutsideConvexHull() const { return SF->CountBorderNodes(&Block->Slots[Slot]) > 0; }
    void Skip() {
        if (Which != KVCG_ArbitraryPointScalarField::ConvexHullTriangles)
            return;
        while (Block && CurrentTriangleIsOutsideConvexHull())
            Step();
    }

    const KVCG_ArbitraryPointScalarFieldImp *SF;
    KVCG_ArbitraryPointScalarField::IteratedTrianglesType Which;
    const KVCG_APSFTriangleBlock *Block = nullptr;
    int32_t Slot = 0;
    KVCG_ArbitraryPointScalarField::TriangleType Current;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Handle

KVCG_DiscretePointScalarField::PointType
KVCG_ArbitraryPointScalarField::TriangleType::GetPoint(int Index) const {
    const bool inside = 0 <= Index && Index <= 2;
    KV_AssertText(inside, "0 <= Index and Index <= 2", SourceFile);
    return inside && N[Index] ? *N[Index] : PointType();
}

KVCG_ArbitraryPointScalarField::KVCG_ArbitraryPointScalarField(KVCG_Dist aMaxUserCoord)
    : Imp(new KVCG_ArbitraryPointScalarFieldImp(aMaxUserCoord)) {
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
