#include "SRBGF_SectionTreeUtil_GridScalarField.h"

#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionTreeUtil_GridPointApplicator.h"

#include "KVCG_ArbitraryPointScalarField.h"
#include "KVCG_RegularGridScalarField.h"
#include "KVCG_ScalarFieldUtil.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KV_Assert.h"
#include "KV_ProgressReportService.h"
#include "KV_RandomOrderIterator.h"
#include "KV_UnitFactors.h"

#include <SRGF_Tags.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {
constexpr char SourceFile[] = "SRBGF_SectionTreeUtil_GridScalarField";

struct GetGridScalarField_CachedAttributeStruct : SRBGF_CachedAttributeStruct {
    explicit GetGridScalarField_CachedAttributeStruct(const SRBGF_GridScalarFieldHandle &field)
        : Field(field) {}
    SRBGF_GridScalarFieldHandle Field;
};

// The tree's one grid, when it has one grid and no subgrids or point lists, and the grid's stored
// values match its size; null otherwise (a grid whose values do not match is left to the walk,
// which reads only what is there).
const SRBGF_Section_GRID *FindSoleGrid(const SRBGF_SectionTree &tree) {
    const SRBGF_Section_GRID *grid = nullptr;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment()) {
        const SRBGF_Section *s = it.Value();
        if (dynamic_cast<const SRBGF_Section_DPAL *>(s) || dynamic_cast<const SRBGF_Section_SUBG *>(s))
            return nullptr;
        if (auto *g = dynamic_cast<const SRBGF_Section_GRID *>(s)) {
            if (grid)
                return nullptr;
            grid = g;
        }
    }
    if (!grid || grid->Values.GetNI() != grid->NI || grid->Values.GetNJ() != grid->NJ)
        return nullptr;
    return grid;
}

// HasVoids tells whether the grid has a node that is not a number (false when the answer is).
bool CanUseRegularGridOptimization(const SRBGF_SectionTree &tree, bool &hasVoids) {
    hasVoids = false;
    const SRBGF_Section_GRID *grid = FindSoleGrid(tree);
    if (!grid)
        return false;
    // Without limits every number is valid. A node that is not a number is a void of the grid,
    // which the regular field fills from the void's rim; a grid of voids alone is left to the walk,
    // which passes over them all.
    const SRBGF_Section_GTSH *gtsh = SRBGF_SectionTreeUtil_FindSection_GTSH(tree);
    const double low = gtsh ? gtsh->MinimumValidValue : -std::numeric_limits<double>::infinity();
    const double high = gtsh ? gtsh->MaximumValidValue : std::numeric_limits<double>::infinity();
    // A regular field needs cells; a row or a column of nodes has none.
    if (grid->NI < 2 || grid->NJ < 2)
        return false;
    bool anyNumber = false;
    for (int32_t i = 0; i < grid->NI; ++i)
        for (int32_t j = 0; j < grid->NJ; ++j) {
            const double v = grid->Values(i, j);
            if (std::isnan(v)) {
                hasVoids = true;
                continue;
            }
            if (!SRBGF_IsValidDataPointValue(v, low, high))
                return false;
            anyNumber = true;
        }
    return anyNumber;
}

// The regular lattice in the standard Cartesian system: the place of node (0, 0), the steps along
// i and j and the angle of the i axis from x, counterclockwise in degrees.
struct RegularLattice {
    KV_Point<double> Origin;
    double DI = 0, DJ = 0, Angle = 0;

    KV_Point<double> Place(double i, double j) const {
        const double a = Angle * KV_RadiansPerDegree, c = std::cos(a), s = std::sin(a);
        return KV_Point<double>(Origin.x + DI * c * i - DJ * s * j, Origin.y + DI * s * i + DJ * c * j);
    }
};

// The regular lattice that lays the grid's nodes where the walk places them in the standard
// Cartesian system (node (i, j) at its indices transformed exactly, as every other field holds its
// points), to rounding; false when no straight lattice does. A grid in a local X-Y system is placed
// by one affine map and fits. A UTM grid's axes point to grid north, turned from the standard
// system's by the meridian convergence, and its lattice bends slowly away from the grid's origin;
// a grid in longitude and latitude bends too: neither fits.
bool FitRegularLattice(const KVGIS_CoordinateSystemTransformation &toCartesian,
                       const SRBGF_Section_GRID &grid, RegularLattice &lattice) {
    const double ni = grid.NI - 1, nj = grid.NJ - 1;
    const KV_Point<double> a = toCartesian.Transform(KV_Point<double>(0, 0)),
                           b = toCartesian.Transform(KV_Point<double>(ni, 0)),
                           c = toCartesian.Transform(KV_Point<double>(0, nj));
    const KV_Point<double> u((b.x - a.x) / ni, (b.y - a.y) / ni);
    const KV_Point<double> v((c.x - a.x) / nj, (c.y - a.y) / nj);
    lattice.DI = std::hypot(u.x, u.y);
    lattice.DJ = std::hypot(v.x, v.y);
    if (!(lattice.DI > 0 && lattice.DJ > 0 && std::isfinite(lattice.DI) && std::isfinite(lattice.DJ)))
        return false;
    lattice.Angle = std::atan2(u.y, u.x) / KV_RadiansPerDegree;
    lattice.Origin = a;
    // The lattice is held to the exact places of the nodes on a net of rows and columns that takes in
    // the border, the middle and the far corner, where a bend or a shear of the axes shows; an affine
    // map meets them all to rounding.
    constexpr int32_t Samples = 9;
    const double extent = std::max(std::hypot(a.x, a.y), std::max(ni * lattice.DI, nj * lattice.DJ));
    const double allowed = 1e-9 * extent;
    for (int32_t si = 0; si < Samples; ++si)
        for (int32_t sj = 0; sj < Samples; ++sj) {
            const double i = std::round(ni * si / (Samples - 1)), j = std::round(nj * sj / (Samples - 1));
            if (!(KV_Distance(lattice.Place(i, j), toCartesian.Transform(KV_Point<double>(i, j))) <= allowed))
                return false;
        }
    return true;
}

// A grid's regular field laid in the grid's own index plane, where its lattice is straight, and
// seen from the standard Cartesian system through the exact transformations between the two: a
// place is taken into the plane to be evaluated, and the contours, points and cells found there are
// taken back. So every node lies where the walk places it, whatever system the file names, and
// the field interpolates, contours and fills its voids as the regular field of the grid does, at
// the cost of a transformation per place asked about and per point handed out.
class GridPlaneScalarField : public KVCG_DiscretePointScalarField {
public:
    GridPlaneScalarField(const KV_Array2D<double> &values,
                         const KVGIS_CoordinateSystemTransformation &toPlane,
                         const KVGIS_CoordinateSystemTransformation &fromPlane)
        : Plane(values, 1, 1, KV_Point<double>(0, 0), 0), ToPlane(toPlane), FromPlane(fromPlane) {}

    KVCG_RegularGridScalarField &AccessPlane() { return Plane; }

    KVCG_Scalar ComputeFieldValue(const KV_Point<double> &p) const override {
        return Plane.ComputeFieldValue(ToPlane.Transform(p));
    }
    KVCG_Polygon ComputeNonclippedContour(KVCG_Scalar level) const override {
        return FromPlane.Transform(Plane.ComputeNonclippedContour(level));
    }
    std::vector<KVCG_Polygon>
    ComputeNonclippedContours(const std::vector<KVCG_Scalar> &levels) const override {
        std::vector<KVCG_Polygon> contours = Plane.ComputeNonclippedContours(levels);
        for (KVCG_Polygon &c : contours)
            c = FromPlane.Transform(c);
        return contours;
    }
    bool FieldDefinedAt(const KV_Point<double> &p) const override {
        return Plane.FieldDefinedAt(ToPlane.Transform(p));
    }
    KVCG_Polygon GetDefinedArea() const override {
        return FromPlane.Transform(
            SRBGF_SectionTreeUtil_GetGridBorderThroughNodes(Plane.GetNI(), Plane.GetNJ()));
    }
    KV_Rectangle<double> GetBoundingBox() const override { return GetDefinedArea().GetBoundingBox(); }
    KV_UID GetChecksum() const override {
        KV_Hasher h;
        h << "GridPlaneScalarField" << Plane;
        for (const KV_Point<double> &corner :
             {KV_Point<double>(0, 0), KV_Point<double>(Plane.GetNI() - 1, Plane.GetNJ() - 1)}) {
            const KV_Point<double> p = FromPlane.Transform(corner);
            h << p.x << p.y;
        }
        return h.GetHash();
    }
    KVCG_Scalar GetMinimumFieldValue() const override { return Plane.GetMinimumFieldValue(); }
    KVCG_Scalar GetMaximumFieldValue() const override { return Plane.GetMaximumFieldValue(); }
    bool IsNullField() const override { return Plane.IsNullField(); }

    KV_ReadOnlyIterator<PointType> GetPointIterator() const override {
        return KV_ReadOnlyIterator<PointType>(
            new PointIteratorReference(Plane.GetPointIterator(), FromPlane));
    }
    // The nearest node of a rectangular lattice is the nearest along each axis apart, the same node
    // in the plane as in any system that keeps the lattice's angles.
    PointType ComputeClosestPoint(const KV_Point<double> &p) const override {
        PointType q = Plane.ComputeClosestPoint(ToPlane.Transform(p));
        q.Location = FromPlane.Transform(q.Location);
        return q;
    }
    int32_t GetNumPoints() const override { return Plane.GetNumPoints(); }
    void Apply(ZValueManipulator &manipulator) override {
        PlacingManipulator placing(manipulator, FromPlane);
        Plane.Apply(placing);
    }
    KV_ReadOnlyIterator<ContourCellInfoType *> GetContourCellInfo() const override {
        return KV_ReadOnlyIterator<ContourCellInfoType *>(
            new CellIteratorReference(Plane.GetContourCellInfo(), FromPlane));
    }

private:
    class PointIteratorReference : public KV_ReadOnlyIteratorReference<PointType> {
    public:
        PointIteratorReference(KV_ReadOnlyIterator<PointType> plane,
                               const KVGIS_CoordinateSystemTransformation &fromPlane)
            : PlanePoints(std::move(plane)), FromPlane(fromPlane) {}
        bool Increment() override { return PlanePoints.Increment(); }
        bool IsValid() const override { return PlanePoints.IsValid(); }
        void Reset() override { PlanePoints.Reset(); }
        PointType &Value() override {
            Current = PlanePoints.Value();
            Current.Location = FromPlane.Transform(Current.Location);
            return Current;
        }
        PointIteratorReference *Clone() const override { return new PointIteratorReference(*this); }

    private:
        KV_ReadOnlyIterator<PointType> PlanePoints;
        KVGIS_CoordinateSystemTransformation FromPlane;
        PointType Current;
    };

    class PlacedCell : public ContourCellInfoType {
    public:
        explicit PlacedCell(const KVGIS_CoordinateSystemTransformation &fromPlane) : FromPlane(fromPlane) {}
        int32_t GetNumPoints() const override { return Cell->GetNumPoints(); }
        PointType GetPoint(int32_t index) const override {
            PointType p = Cell->GetPoint(index);
            p.Location = FromPlane.Transform(p.Location);
            return p;
        }
        bool IsEdgeActive(int32_t index) const override { return Cell->IsEdgeActive(index); }

        const ContourCellInfoType *Cell = nullptr;

    private:
        KVGIS_CoordinateSystemTransformation FromPlane;
    };

    class CellIteratorReference : public KV_ReadOnlyIteratorReference<ContourCellInfoType *> {
    public:
        CellIteratorReference(KV_ReadOnlyIterator<ContourCellInfoType *> plane,
                              const KVGIS_CoordinateSystemTransformation &fromPlane)
            : PlaneCells(std::move(plane)), Placed(fromPlane) {}
        CellIteratorReference(const CellIteratorReference &other)
            : KV_ReadOnlyIteratorReference<ContourCellInfoType *>(), PlaneCells(other.PlaneCells),
              Placed(other.Placed) {}
        bool Increment() override { return PlaneCells.Increment(); }
        bool IsValid() const override { return PlaneCells.IsValid(); }
        void Reset() override { PlaneCells.Reset(); }
        // The one placed cell of this iterator, showing the plane's current cell.
        ContourCellInfoType *&Value() override {
            Placed.Cell = PlaneCells.Value();
            Current = &Placed;
            return Current;
        }
        CellIteratorReference *Clone() const override { return new CellIteratorReference(*this); }

    private:
        KV_ReadOnlyIterator<ContourCellInfoType *> PlaneCells;
        PlacedCell Placed;
        ContourCellInfoType *Current = nullptr;
    };

    class PlacingManipulator : public ZValueManipulator {
    public:
        PlacingManipulator(ZValueManipulator &target, const KVGIS_CoordinateSystemTransformation &fromPlane)
            : Target(target), FromPlane(fromPlane) {}
        KVCG_Scalar Apply(PointType point) override {
            point.Location = FromPlane.Transform(point.Location);
            return Target.Apply(point);
        }

    private:
        ZValueManipulator &Target;
        const KVGIS_CoordinateSystemTransformation &FromPlane;
    };

    KVCG_RegularGridScalarField Plane;
    KVGIS_CoordinateSystemTransformation ToPlane, FromPlane;
};

// The regular field of a lone grid: laid out in the standard Cartesian system itself where one
// straight lattice there holds its nodes where the walk places them, otherwise in the grid's index
// plane and seen through the transformations.
KVCG_DiscretePointScalarField *ComputeGridScalarField_RegularGridOptimization(const SRBGF_SectionTree &tree,
                                                                              bool fillVoids) {
    const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(tree);
    KV_AssertText(grid, SRGF_Tags::GRID, SourceFile);
    const KVGIS_CoordinateSystem cartesian = SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree);
    const KVGIS_CoordinateSystem indices = SRBGF_SectionTreeUtil_GetGridIndicesCoordinateSystem(
        *grid, SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree),
        SRBGF_SectionTreeUtil_GetDatum(tree));
    const KVGIS_CoordinateSystemTransformation toCartesian = KVGIS_GetTransformation(indices, cartesian);
    // The stored values match the grid's size (CanUseRegularGridOptimization checked it). The field
    // reads them in place; filling the voids copies only the rows that hold one, and the grid
    // keeps its own values.
    RegularLattice lattice;
    if (FitRegularLattice(toCartesian, *grid, lattice)) {
        auto field = std::make_unique<KVCG_RegularGridScalarField>(grid->Values, lattice.DI, lattice.DJ,
                                                                   lattice.Origin, lattice.Angle);
        if (fillVoids)
            KVCG_RegularGridScalarField_Util_InterpolateValuesNotNumbers(*field);
        return field.release();
    }
    auto field = std::make_unique<GridPlaneScalarField>(
        grid->Values, KVGIS_GetTransformation(cartesian, indices), toCartesian);
    if (fillVoids)
        KVCG_RegularGridScalarField_Util_InterpolateValuesNotNumbers(field->AccessPlane());
    return field.release();
}

struct GridPointStruct {
    KV_Point<double> Location;
    double Value = 0;
};

struct ComputeGridScalarField_GridPointAccumulatorStruct {
    KVGIS_CoordinateSystem Cartesian;
    KVGIS_CoordinateSystemTransformation ToCartesian;
    std::vector<GridPointStruct> Points;

    void ProcessGrid(const SRBGF_GridInfoStruct &info) {
        ToCartesian = KVGIS_GetTransformation(info.CoordinateSystem, Cartesian);
    }
    void ProcessPoint(const SRBGF_GridPointInfoStruct &point) {
        Points.push_back(GridPointStruct{ToCartesian.Transform(point.Location), point.Value});
    }
};

// The nodes of a lone grid as the walk gives them, collected into a lattice: each node's location
// in its cell, and the node by its indices. The values are the grid's own, checked node by node to
// the bit, so that the field holds the same nodes as one of points would. A grid whose columns each
// keep one x and rows one y, to the bit (a grid along the cartesian axes), keeps only those.
struct ComputeGridScalarField_LatticeAccumulatorStruct {
    ComputeGridScalarField_LatticeAccumulatorStruct(const KVGIS_CoordinateSystem &cartesian,
                                                    const SRBGF_Section_GRID &grid)
        : Cartesian(cartesian), Grid(&grid), Locations(size_t(grid.NI) * size_t(grid.NJ)), X(size_t(grid.NI)),
          Y(size_t(grid.NJ)), HasX(size_t(grid.NI)), HasY(size_t(grid.NJ)) {}

    KVGIS_CoordinateSystem Cartesian;
    KVGIS_CoordinateSystemTransformation ToCartesian;
    const SRBGF_Section_GRID *Grid = nullptr;
    std::vector<KVCG_Point> Locations;
    struct NodeIndices {
        int32_t I, J;
    };
    std::vector<NodeIndices> Nodes;
    bool ValuesMatch = true;
    std::vector<double> X, Y;
    std::vector<bool> HasX, HasY;
    bool AlongAxes = true;

    // Place k of the row or column takes the coordinate, or has it to the bit already.
    static bool Takes(std::vector<double> &places, std::vector<bool> &has, int32_t k, double place) {
        if (!has[size_t(k)]) {
            has[size_t(k)] = true;
            places[size_t(k)] = place;
            return true;
        }
        return std::bit_cast<uint64_t>(places[size_t(k)]) == std::bit_cast<uint64_t>(place);
    }

    void ProcessGrid(const SRBGF_GridInfoStruct &info) {
        ToCartesian = KVGIS_GetTransformation(info.CoordinateSystem, Cartesian);
    }
    void ProcessPoint(const SRBGF_GridPointInfoStruct &point) {
        // The walk gives a grid node by its indices.
        const int32_t i = static_cast<int32_t>(point.Location.x), j = static_cast<int32_t>(point.Location.y);
        ValuesMatch = ValuesMatch &&
                      std::bit_cast<uint64_t>(Grid->Values(i, j)) == std::bit_cast<uint64_t>(point.Value);
        const KV_Point<double> xy = ToCartesian.Transform(point.Location);
        Locations[size_t(i) * size_t(Grid->NJ) + size_t(j)] = xy;
        AlongAxes = AlongAxes && Takes(X, HasX, i, xy.x) && Takes(Y, HasY, j, xy.y);
        Nodes.push_back({i, j});
    }
};

// The triangulated field's points in their insertion order: a fixed shuffle of the points, last
// collected first, so that the triangulation never meets long runs of collinear points and is the
// same on every run. add(k) adds the k-th point collected.
template <class Add>
KVCG_DiscretePointScalarField *TriangulateGridPoints(std::unique_ptr<KVCG_ArbitraryPointScalarField> field,
                                                     int32_t n, Add &&add) {
    const KV_Vector<int32_t> order = KV_RandomOrderIterator_GenerateShuffleTable(n, 1);
    KV_ProgressReportService_Task task("Triangulating grid points", n, 0);
    KV_ProgressReportService_LoopThrottle throttle;
    for (int32_t k = 0; k < n; ++k) {
        add(n - 1 - order[k]);
        if (throttle.Due() ? task.UpdateNumStepsComplete(k + 1) : KV_CurrentOperationCanceled())
            break;
    }
    return field.release();
}

// The field over the grid's nodes kept by their cells; null where the walk's values are not the
// grid's.
KVCG_DiscretePointScalarField *ComputeGridScalarField_Lattice(const SRBGF_SectionTree &tree,
                                                              const SRBGF_Section_GRID &grid) {
    // The field names a node by a key of 32 bits.
    if (int64_t(grid.NI) * grid.NJ > int64_t(std::numeric_limits<uint32_t>::max()))
        return nullptr;
    ComputeGridScalarField_LatticeAccumulatorStruct acc(
        SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree), grid);
    SRBGF_SectionTreeUtil_ApplyToGridPoints(
        tree,
        SRBGF_ConstGridInfoStructFunctor(&acc, &ComputeGridScalarField_LatticeAccumulatorStruct::ProcessGrid),
        SRBGF_ConstGridPointInfoStructFunctor(
            &acc, &ComputeGridScalarField_LatticeAccumulatorStruct::ProcessPoint));
    if (!acc.ValuesMatch)
        return nullptr;
    KVCG_APSFLattice lattice{KV_Array2D<double>::SharedCopy(grid.Values), {}, {}, {}};
    if (acc.AlongAxes && grid.NI <= KVCG_APSFLattice::MaxAxisNodes &&
        grid.NJ <= KVCG_APSFLattice::MaxAxisNodes) {
        std::vector<KVCG_Point>().swap(acc.Locations);
        lattice.X = std::move(acc.X);
        lattice.Y = std::move(acc.Y);
    } else {
        lattice.Locations = std::move(acc.Locations);
    }
    auto field = std::make_unique<KVCG_ArbitraryPointScalarField>(10000000.0, std::move(lattice));
    KVCG_ArbitraryPointScalarField &f = *field;
    KVCG_DiscretePointScalarField *const result =
        TriangulateGridPoints(std::move(field), static_cast<int32_t>(acc.Nodes.size()), [&](int32_t k) {
            f.AddLatticeNode(acc.Nodes[size_t(k)].I, acc.Nodes[size_t(k)].J);
        });
    // The nodes are inserted with their locations, and the table of them by cell let go, before the
    // triangles are made.
    std::vector<ComputeGridScalarField_LatticeAccumulatorStruct::NodeIndices>().swap(acc.Nodes);
    f.EndLatticeNodes();
    return result;
}

KVCG_DiscretePointScalarField *ComputeGridScalarField_Default(const SRBGF_SectionTree &tree) {
    if (const SRBGF_Section_GRID *grid = FindSoleGrid(tree))
        if (KVCG_DiscretePointScalarField *field = ComputeGridScalarField_Lattice(tree, *grid))
            return field;
    ComputeGridScalarField_GridPointAccumulatorStruct acc{
        SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree), {}, {}};
    SRBGF_SectionTreeUtil_ApplyToGridPoints(
        tree,
        SRBGF_ConstGridInfoStructFunctor(&acc,
                                         &ComputeGridScalarField_GridPointAccumulatorStruct::ProcessGrid),
        SRBGF_ConstGridPointInfoStructFunctor(
            &acc, &ComputeGridScalarField_GridPointAccumulatorStruct::ProcessPoint));
    auto field = std::make_unique<KVCG_ArbitraryPointScalarField>(10000000.0);
    KVCG_ArbitraryPointScalarField &f = *field;
    return TriangulateGridPoints(std::move(field), static_cast<int32_t>(acc.Points.size()), [&](int32_t k) {
        f.AddPoint(acc.Points[size_t(k)].Location, acc.Points[size_t(k)].Value);
    });
}
} // namespace

SRBGF_GridScalarFieldHandle SRBGF_SectionTreeUtil_GetGridScalarField(const SRBGF_SectionTree &tree) {
    static char Key;
    const KV_UID gridChecksum = SRBGF_SectionTreeUtil_GetGridStateKey(tree);
    if (auto *cached = dynamic_cast<GetGridScalarField_CachedAttributeStruct *>(
            tree.GetCachedAttribute(&Key, gridChecksum)))
        return cached->Field;
    bool hasVoids = false;
    SRBGF_GridScalarFieldHandle field(CanUseRegularGridOptimization(tree, hasVoids)
                                          ? ComputeGridScalarField_RegularGridOptimization(tree, hasVoids)
                                          : ComputeGridScalarField_Default(tree));
    if (!KV_CurrentOperationCanceled())
        tree.SetCachedAttribute(&Key, new GetGridScalarField_CachedAttributeStruct(field), gridChecksum);
    return field;
}

bool SRBGF_IsRegularGridScalarField(const KVCG_DiscretePointScalarField &field) {
    return dynamic_cast<const KVCG_RegularGridScalarField *>(&field) ||
           dynamic_cast<const GridPlaneScalarField *>(&field);
}

bool SRBGF_SectionTreeUtil_HasRegularGridScalarField(const SRBGF_SectionTree &tree) {
    bool hasVoids = false;
    return CanUseRegularGridOptimization(tree, hasVoids);
}

SRBGF_GridScalarFieldHandle
SRBGF_SectionTreeUtil_ComputeTriangulatedGridScalarField(const SRBGF_SectionTree &tree) {
    return SRBGF_GridScalarFieldHandle(ComputeGridScalarField_Default(tree));
}

SRBGF_GridHoles::SRBGF_GridHoles(const SRBGF_SectionTree &tree)
    // Without limits, the walk's: every value a 32-bit float holds.
    : Low(-double(std::numeric_limits<float>::max())), High(std::numeric_limits<float>::max()),
      Indices(KVGIS_CreateCoordinateSystem_LongLat()) {
    const SRBGF_Section_GRID *grid = FindSoleGrid(tree);
    if (!grid)
        return;
    if (const SRBGF_Section_GTSH *limits = SRBGF_SectionTreeUtil_FindSection_GTSH(tree)) {
        Low = limits->MinimumValidValue;
        High = limits->MaximumValidValue;
    }
    bool anyMissing = false;
    for (int32_t i = 0; i < grid->NI && !anyMissing; ++i)
        for (int32_t j = 0; j < grid->NJ && !anyMissing; ++j)
            anyMissing = IsMissing(grid->Values(i, j));
    if (!anyMissing)
        return;
    Grid = grid;
    Indices = SRBGF_SectionTreeUtil_GetGridIndicesCoordinateSystem(
        *grid, SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree),
        SRBGF_SectionTreeUtil_GetDatum(tree));
}

void SRBGF_GridHoles::BeginGrid(const KVGIS_CoordinateSystem &system) {
    if (Grid)
        ToIndices = KVGIS_GetTransformation(system, Indices);
}

bool SRBGF_GridHoles::IsMissing(double value) const {
    return !SRBGF_IsValidDataPointValue(value, Low, High);
}

bool SRBGF_GridHoles::InHole(const KV_Point<double> &location) const {
    if (!Grid)
        return false;
    // A twentieth of a grid step: a place that close to a node is on it, since a location's way
    // from another coordinate system through long-lat may miss the node by a metre or so.
    constexpr double Tolerance = 0.05;
    const KV_Point<double> f = ToIndices.Transform(location);
    if (!(f.x >= -Tolerance && f.y >= -Tolerance && f.x <= Grid->NI - 1 + Tolerance &&
          f.y <= Grid->NJ - 1 + Tolerance))
        return false;
    // On a node the node alone counts; between nodes, both of each axis.
    const auto span = [](double x, int32_t n, int32_t &first, int32_t &last) {
        first = std::clamp(static_cast<int32_t>(std::floor(x + Tolerance)), 0, n - 1);
        last = std::clamp(static_cast<int32_t>(std::ceil(x - Tolerance)), 0, n - 1);
    };
    int32_t i0 = 0, i1 = 0, j0 = 0, j1 = 0;
    span(f.x, Grid->NI, i0, i1);
    span(f.y, Grid->NJ, j0, j1);
    for (int32_t i = i0; i <= i1; ++i)
        for (int32_t j = j0; j <= j1; ++j)
            if (IsMissing(Grid->Values(i, j)))
                return true;
    return false;
}
