#include "SRBGF_SectionTreeTransformation_CombineGrids.h"

#include "SRBGF_SectionTreeDataHandle.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_SectionTreeUtil_GridPointApplicator.h"
#include "SRBGF_SectionTreeUtil_GridScalarField.h"
#include "SRBGF_SectionUtil.h"

#include "KVCG_PolygonBinOp.h"
#include "KVCG_RegularGridScalarField.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_StringStream.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
constexpr char SourceFile[] = "SRBGF_SectionTreeTransformation_CombineGrids";
constexpr double Ln10 = 2.302585092994046;
constexpr int32_t NumActions = 12;

using Combine = SRBGF_SectionTreeTransformation_CombineGrids;

double CombinationFunction_Add(double p1, double p2) {
    return p1 + p2;
}
double CombinationFunction_Subtract(double p1, double p2) {
    return p1 - p2;
}
// The levels within which the sum and the difference are taken relative to the higher level, as the
// higher level plus 10 log10 (1 +- 10^(-difference/10)): one exponential and one logarithm near 1 in
// place of two exponentials and a logarithm, within 1e-12 dB of the energies summed (the rounding of
// 1 + x costs at most 1e-15 dB, so no log1p is needed). Beyond them
// (the -9999 markers of missing data, overflowing energies, not a number) the energies are summed.
constexpr double LowestRelativeLevel = -3000, HighestRelativeLevel = 3000;
// Closer than this, a difference of energies is taken as such: its relative form would be more
// exact than the energies' own rounding, and the result would move.
constexpr double SmallestRelativeDifference = 0.01;
constexpr double DecibelsPerNeper = 10 / Ln10;

// Two points without energy (missing data, -9999 markers far below zero dB) sum to no energy: the
// level is minus infinity, below every lower limit, and the logarithm is never asked for it.
double SumOfEnergies(double p1, double p2) {
    const double sum = std::exp(p1 / 10 * Ln10) + std::exp(p2 / 10 * Ln10);
    if (!(sum > 0))
        return -std::numeric_limits<double>::infinity();
    return 10 * std::log10(sum);
}
inline double CombinationFunction_AddAsNoiseDecibels(double p1, double p2) {
    const double high = p1 > p2 ? p1 : p2, low = p1 > p2 ? p2 : p1;
    if (!(high >= LowestRelativeLevel && high <= HighestRelativeLevel && low == low))
        return SumOfEnergies(p1, p2);
    return high + DecibelsPerNeper * std::log(1 + std::exp((low - high) / 10 * Ln10));
}
double DifferenceOfEnergies(double p1, double p2) {
    const double d = std::exp(p1 / 10 * Ln10) - std::exp(p2 / 10 * Ln10);
    if (!(d > 0))
        return -9999.0;
    return 10 * std::log10(d);
}
inline double CombinationFunction_SubtractAsNoiseDecibels(double p1, double p2) {
    if (!(p1 >= LowestRelativeLevel && p1 <= HighestRelativeLevel && p1 - p2 > SmallestRelativeDifference))
        return DifferenceOfEnergies(p1, p2);
    return p1 + DecibelsPerNeper * std::log(1 - std::exp((p2 - p1) / 10 * Ln10));
}
double CombinationFunction_Maximum(double p1, double p2) {
    return p1 > p2 ? p1 : p2;
}

struct FunctionEntry {
    const char *Name;
    Combine::DataPointCombinationFunctionType Function;
};
const FunctionEntry Functions[Combine::DataPointCombinationFunctionCode_Num] = {
    {"Add Arithmetically (P1 + P2)", CombinationFunction_Add},
    {"Subtract Arithmetically (P1 - P2)", CombinationFunction_Subtract},
    {"Add Noise Decibels (10 Log10 (10^(P1/10) + 10^(P2/10)))", CombinationFunction_AddAsNoiseDecibels},
    {"Subtract Noise Decibels (10 Log10 (10^(P1/10) - 10^(P2/10)))",
     CombinationFunction_SubtractAsNoiseDecibels},
    {"Maximum (max (P1, P2))", CombinationFunction_Maximum},
};

// Points on or just outside the outline count as inside, with a tolerance relative to the size of the
// coordinates.
bool Contains(const KVCG_Polygon &polygon, const KV_Point<double> &p) {
    if (polygon.Contains(p))
        return true;
    const double r = std::sqrt(p.x * p.x + p.y * p.y);
    const double tolerance = r < 1e-11 ? 2e-7 : r * 2e-7;
    return tolerance > polygon.CalculateDistanceTo(p);
}

int32_t ContainmentCode(bool inside) {
    return inside ? 0 : 1;
}

// Where a tree's scalar field holds a location. The regular field of a lone GRID laid out in the
// standard Cartesian system places its nodes by index on a straight lattice, which meets the exact
// transformation of a location into that system (through long-lat) only to rounding, so that a
// node could miss its own twin by more than the same-point separation. Such a field is therefore
// reached through the GRID's indices, as it lays out its nodes; every other field holds its points
// where the exact transformation puts them. The frame is told from the tree, so that grids on one
// lattice are found without their fields; the field is placed in it only to be searched.
class FieldFrame {
public:
    FieldFrame(const SRBGF_SectionTree &tree, const KVGIS_CoordinateSystem &cartesian)
        : LoneGrid(SRBGF_SectionTreeUtil_HasRegularGridScalarField(tree)), Indices(cartesian),
          Cartesian(cartesian) {
        const SRBGF_Section_GRID *grid = LoneGrid ? SRBGF_SectionTreeUtil_FindSection_GRID(tree) : nullptr;
        if (!grid)
            LoneGrid = false;
        else
            Indices = SRBGF_SectionTreeUtil_GetGridIndicesCoordinateSystem(
                *grid, SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree),
                SRBGF_SectionTreeUtil_GetDatum(tree));
    }
    // Whether the field is the regular one of a lone GRID, its nodes the GRID's by their indices.
    bool IsLoneGridField() const { return LoneGrid; }
    // The system of the GRID's indices (the standard Cartesian system for any other field).
    const KVGIS_CoordinateSystem &GetIndicesSystem() const { return Indices; }
    // The tree's field (regular exactly when the frame says so), which Place reaches through the
    // GRID's indices where it is regular.
    void SetField(const KVCG_DiscretePointScalarField &field) {
        Regular = LoneGrid ? dynamic_cast<const KVCG_RegularGridScalarField *>(&field) : nullptr;
    }

    void BeginGrid(const KVGIS_CoordinateSystem &grid) {
        FromGrid = KVGIS_GetTransformation(grid, Regular ? Indices : Cartesian);
    }
    // A location in the current grid's system, where the field holds it.
    KV_Point<double> Place(const KV_Point<double> &location) const {
        const KV_Point<double> p = FromGrid.Transform(location);
        return Regular ? Regular->IndicesToUser(p) : p;
    }

private:
    const KVCG_RegularGridScalarField *Regular = nullptr;
    bool LoneGrid;
    KVGIS_CoordinateSystem Indices, Cartesian;
    KVGIS_CoordinateSystemTransformation FromGrid;
};

// Counts the combined values that fall outside the result's valid range: missing data from then on.
struct LeftMissingCounter {
    double Low = 0, High = 0;
    int32_t Count = 0;
    void Note(double value) {
        if (!(value >= Low && value <= High))
            ++Count;
    }
};

// Changes the target's values in place: each point is combined with the second field's value at its
// place, kept, or marked missing with the target's illegal value.
struct TargetSectionTreeDataPointModifierType {
    KVGIS_CoordinateSystem C1, C2;
    KVGIS_CoordinateSystemTransformation ToC1, ToC2;
    SRBGF_GridScalarFieldHandle SecondField;
    FieldFrame &SecondFrame;
    SRBGF_GridHoles &SecondHoles;
    const KVCG_Polygon &A1;
    const KVCG_Polygon &A2;
    const Combine::DataPointCombinationMethodType &Method;
    double IllegalValue;
    Combine::DataPointCombinationFunctionType Function;
    KV_ProgressReportService_Task &Task;
    int32_t &StepsDone;
    KV_ProgressReportService_LoopThrottle Throttle{};
    LeftMissingCounter *Missing = nullptr;

    void ProcessGrid(const SRBGF_GridInfoStruct &info) {
        ToC1 = KVGIS_GetTransformation(info.CoordinateSystem, C1);
        ToC2 = KVGIS_GetTransformation(info.CoordinateSystem, C2);
        SecondFrame.BeginGrid(info.CoordinateSystem);
        SecondHoles.BeginGrid(info.CoordinateSystem);
    }
    void ProcessPoint(SRBGF_GridPointInfoStruct &point) {
        ++StepsDone;
        if (Throttle.Due() ? Task.UpdateNumStepsComplete(StepsDone) : KV_CurrentOperationCanceled())
            throw KV_CancelCurrentOperationException();
        const KV_Point<double> x1 = ToC1.Transform(point.Location);
        const KV_Point<double> x2 = ToC2.Transform(point.Location);
        const KV_Point<double> f2 = SecondFrame.Place(point.Location);
        const KV_Point<double> q = SecondField->ComputeClosestPoint(f2).Location;
        const int32_t owner = KV_Distance(f2, q) <= Method.MaxSamePointSeparationInMeters
                                  ? Combine::PointOwnerCode_Both
                                  : Combine::PointOwnerCode_GridOne;
        switch (Method.AccessDataPointActionTable(ContainmentCode(Contains(A1, x1)),
                                                  ContainmentCode(Contains(A2, x2)), owner)) {
        case Combine::DataPointAction_Combine:
            // The field would bridge a hole of the second grid from its rim however wide it is, and
            // the result would hang on which grid comes first: the point is left missing instead.
            if (SecondHoles.InHole(point.Location)) {
                point.Value = IllegalValue;
                break;
            }
            point.Value = Function(point.Value, SecondField->ComputeFieldValue(f2));
            Missing->Note(point.Value);
            break;
        case Combine::DataPointAction_IncludeUnchanged:
            break;
        case Combine::DataPointAction_Ignore:
            point.Value = IllegalValue;
            break;
        }
    }
};

// Collects the second grid's points that have no target point at their place.
struct SecondSectionTreeDataPointModifierType {
    KVGIS_CoordinateSystem CS1, C1, C2;
    SRBGF_GridScalarFieldHandle TargetField;
    FieldFrame &TargetFrame;
    SRBGF_GridHoles &TargetHoles;
    const KVCG_Polygon &A1;
    const KVCG_Polygon &A2;
    const Combine::DataPointCombinationMethodType &Method;
    Combine::DataPointCombinationFunctionType Function;
    KV_ProgressReportService_Task &Task;
    int32_t &StepsDone;
    KV_ProgressReportService_LoopThrottle Throttle{};
    KVGIS_CoordinateSystemTransformation ToCS1, ToC1, ToC2;
    std::vector<KV_Point<double>> Locations;
    std::vector<double> Values;
    LeftMissingCounter *Missing = nullptr;

    void ProcessGrid(const SRBGF_GridInfoStruct &info) {
        ToCS1 = KVGIS_GetTransformation(info.CoordinateSystem, CS1);
        ToC1 = KVGIS_GetTransformation(info.CoordinateSystem, C1);
        ToC2 = KVGIS_GetTransformation(info.CoordinateSystem, C2);
        TargetFrame.BeginGrid(info.CoordinateSystem);
        TargetHoles.BeginGrid(info.CoordinateSystem);
    }
    void ProcessPoint(const SRBGF_GridPointInfoStruct &point) {
        ++StepsDone;
        if (Throttle.Due() ? Task.UpdateNumStepsComplete(StepsDone) : KV_CurrentOperationCanceled())
            throw KV_CancelCurrentOperationException();
        const KV_Point<double> f1 = TargetFrame.Place(point.Location);
        if (KV_Distance(f1, TargetField->ComputeClosestPoint(f1).Location) <=
            Method.MaxSamePointSeparationInMeters)
            return;
        const KV_Point<double> x1 = ToC1.Transform(point.Location);
        const KV_Point<double> x2 = ToC2.Transform(point.Location);
        switch (Method.AccessDataPointActionTable(ContainmentCode(Contains(A1, x1)),
                                                  ContainmentCode(Contains(A2, x2)),
                                                  Combine::PointOwnerCode_GridTwo)) {
        case Combine::DataPointAction_Combine:
            // In a hole of the target the point has nothing to be combined with: the place stays
            // missing, as a target point in a hole of this grid does.
            if (TargetHoles.InHole(point.Location))
                break;
            Locations.push_back(ToCS1.Transform(point.Location));
            Values.push_back(Function(TargetField->ComputeFieldValue(f1), point.Value));
            Missing->Note(Values.back());
            break;
        case Combine::DataPointAction_IncludeUnchanged:
            Locations.push_back(ToCS1.Transform(point.Location));
            Values.push_back(point.Value);
            break;
        case Combine::DataPointAction_Ignore:
            break;
        }
    }
};

// Two lone GRIDs whose nodes lie on one lattice (the same size and the same indices system: origin,
// spacing, rotation, unit and coordinate system) meet node by node: each node's twin is the node of
// the same indices, at distance 0, and the second field's value there is that node's value. The
// combination can then skip the fields' searches and take the two value arrays directly, with the
// same results as the point passes. A lone GRID keeps a regular field when some of its nodes are
// not numbers (voids the field fills from their rims): a node whose twin is such a void is left
// missing, as the point passes leave a point in a hole of the second grid.
const SRBGF_Section_GRID *RegularGrid(const SRBGF_SectionTree &tree, const FieldFrame &frame) {
    return frame.IsLoneGridField() ? SRBGF_SectionTreeUtil_FindSection_GRID(tree) : nullptr;
}

// The second tree's GRID when it lies on the target's lattice, else null.
const SRBGF_Section_GRID *FindAlignedLattice(const SRBGF_SectionTree &target, const SRBGF_SectionTree &second,
                                             const FieldFrame &targetFrame, const FieldFrame &secondFrame,
                                             const Combine::DataPointCombinationMethodType &method) {
    const SRBGF_Section_GRID *g1 = RegularGrid(target, targetFrame);
    const SRBGF_Section_GRID *g2 = RegularGrid(second, secondFrame);
    if (!g1 || !g2 || g1->NI != g2->NI || g1->NJ != g2->NJ || !(method.MaxSamePointSeparationInMeters >= 0) ||
        !targetFrame.GetIndicesSystem().TransformationallyEqual(secondFrame.GetIndicesSystem()))
        return nullptr;
    return g2;
}

// The target pass over aligned lattices: the walk hands over each valid node at its indices, and
// its twin's value is read at the same indices. Every node is shared, so the second pass would
// carry no point over.
struct NodeByNodeModifierType {
    KVGIS_CoordinateSystem C1, C2;
    const SRBGF_Section_GRID &Second;
    const KVCG_Polygon &A1;
    const KVCG_Polygon &A2;
    const Combine::DataPointCombinationMethodType &Method;
    double IllegalValue;
    Combine::DataPointCombinationFunctionType Function;
    KV_ProgressReportService_Task &Task;
    int32_t &StepsDone;
    KV_ProgressReportService_LoopThrottle Throttle{};
    KVGIS_CoordinateSystemTransformation ToC1{}, ToC2{};
    // Where the action does not hang on the areas, no node's place is needed.
    bool AreasMatter = false;
    LeftMissingCounter *Missing = nullptr;
    // The limits within which the second grid's nodes hold a value.
    double SecondLow = 0, SecondHigh = 0;

    void ProcessGrid(const SRBGF_GridInfoStruct &info) {
        const Combine::DataPointActionType first =
            Method.AccessDataPointActionTable(0, 0, Combine::PointOwnerCode_Both);
        for (int32_t g1 = 0; g1 < 2; ++g1)
            for (int32_t g2 = 0; g2 < 2; ++g2)
                AreasMatter = AreasMatter || Method.AccessDataPointActionTable(
                                                 g1, g2, Combine::PointOwnerCode_Both) != first;
        if (AreasMatter) {
            ToC1 = KVGIS_GetTransformation(info.CoordinateSystem, C1);
            ToC2 = KVGIS_GetTransformation(info.CoordinateSystem, C2);
        }
    }
    void ProcessPoint(SRBGF_GridPointInfoStruct &point) {
        ++StepsDone;
        if (Throttle.Due() ? Task.UpdateNumStepsComplete(StepsDone) : KV_CurrentOperationCanceled())
            throw KV_CancelCurrentOperationException();
        const int32_t g1 = AreasMatter ? ContainmentCode(Contains(A1, ToC1.Transform(point.Location))) : 0;
        const int32_t g2 = AreasMatter ? ContainmentCode(Contains(A2, ToC2.Transform(point.Location))) : 0;
        switch (Method.AccessDataPointActionTable(g1, g2, Combine::PointOwnerCode_Both)) {
        case Combine::DataPointAction_Combine: {
            const double twin = Second.Values(int32_t(point.Location.x), int32_t(point.Location.y));
            if (!SRBGF_IsValidDataPointValue(twin, SecondLow, SecondHigh)) {
                point.Value = IllegalValue;
                break;
            }
            point.Value = Function(point.Value, twin);
            Missing->Note(point.Value);
            break;
        }
        case Combine::DataPointAction_IncludeUnchanged:
            break;
        case Combine::DataPointAction_Ignore:
            point.Value = IllegalValue;
            break;
        }
    }
};

struct ValidRange {
    double Low, High;
};

// The limits within which the walk hands a GRID's node over: those of the last GTSH before it, else
// every value a 32-bit float holds.
ValidRange WalkLimitsOf(const SRBGF_SectionTree &tree, const SRBGF_Section *grid) {
    ValidRange range{-double(std::numeric_limits<float>::max()), double(std::numeric_limits<float>::max())};
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid() && it.Value() != grid; it.Increment())
        if (const auto *limits = dynamic_cast<const SRBGF_Section_GTSH *>(it.Value()))
            range = {limits->MinimumValidValue, limits->MaximumValidValue};
    return range;
}

// The nodes of one row within the limits combined with their twins, the function inlined; a node
// whose twin has no value is left missing.
template <class Function>
int32_t CombineRow(double *row, const double *twins, int32_t n, const ValidRange &range,
                   const ValidRange &twinRange, double illegalValue, Function function,
                   LeftMissingCounter &missing) {
    int32_t passed = 0;
    for (int32_t j = 0; j < n; ++j) {
        if (!SRBGF_IsValidDataPointValue(row[j], range.Low, range.High))
            continue;
        ++passed;
        if (!SRBGF_IsValidDataPointValue(twins[j], twinRange.Low, twinRange.High)) {
            row[j] = illegalValue;
            continue;
        }
        row[j] = function(row[j], twins[j]);
        missing.Note(row[j]);
    }
    return passed;
}

// The target pass over aligned lattices where every node takes the same action, whatever its place:
// the two value arrays are combined row by row, each node the walk would hand over in the walk's
// order, with the results of the walk (NodeByNodeModifierType) and none of its calls per node.
// False, with nothing changed, where the action hangs on the areas.
bool CombineAlignedRows(SRBGF_SectionTree &work, const SRBGF_Section_GRID &second,
                        const ValidRange &twinRange, const Combine::DataPointCombinationMethodType &method,
                        double illegalValue, KV_ProgressReportService_Task &task, int32_t &stepsDone,
                        LeftMissingCounter &missing) {
    const Combine::DataPointActionType action =
        method.AccessDataPointActionTable(0, 0, Combine::PointOwnerCode_Both);
    for (int32_t g1 = 0; g1 < 2; ++g1)
        for (int32_t g2 = 0; g2 < 2; ++g2)
            if (method.AccessDataPointActionTable(g1, g2, Combine::PointOwnerCode_Both) != action)
                return false;
    SRBGF_Section_GRID *grid = nullptr;
    for (auto it = work.GetPrimarySectionIterator(); it.IsValid() && !grid; it.Increment())
        grid = dynamic_cast<SRBGF_Section_GRID *>(it.Value());
    if (!grid)
        return false;
    const ValidRange range = WalkLimitsOf(work, grid);
    if (grid->IsChecksumValid())
        grid->Imp_InvalidateChecksum();
    const int32_t ni = std::min(grid->NI, grid->Values.GetNI()),
                  nj = std::min(grid->NJ, grid->Values.GetNJ());
    const Combine::DataPointCombinationFunctionType function = method.GetDataPointCombinationFunction();
    KV_ProgressReportService_LoopThrottle throttle;
    for (int32_t i = 0; i < ni && nj > 0; ++i) {
        double *row = &grid->Values(i, 0);
        const double *twins = &second.Values(i, 0);
        int32_t passed = 0;
        if (action == Combine::DataPointAction_IncludeUnchanged) {
            for (int32_t j = 0; j < nj; ++j)
                passed += SRBGF_IsValidDataPointValue(row[j], range.Low, range.High);
        } else if (action == Combine::DataPointAction_Ignore) {
            for (int32_t j = 0; j < nj; ++j)
                if (SRBGF_IsValidDataPointValue(row[j], range.Low, range.High)) {
                    ++passed;
                    row[j] = illegalValue;
                }
        } else if (method.CombinationFunctionCode ==
                   Combine::DataPointCombinationFunctionCode_AddAsNoiseDecibels) {
            passed = CombineRow(row, twins, nj, range, twinRange, illegalValue,
                                CombinationFunction_AddAsNoiseDecibels, missing);
        } else if (method.CombinationFunctionCode ==
                   Combine::DataPointCombinationFunctionCode_SubtractAsNoiseDecibels) {
            passed = CombineRow(row, twins, nj, range, twinRange, illegalValue,
                                CombinationFunction_SubtractAsNoiseDecibels, missing);
        } else {
            passed = CombineRow(row, twins, nj, range, twinRange, illegalValue, function, missing);
        }
        stepsDone += passed;
        if (throttle.Due() ? task.UpdateNumStepsComplete(stepsDone) : KV_CurrentOperationCanceled())
            throw KV_CancelCurrentOperationException();
    }
    return true;
}

// A method that names no function, an action or an area method outside its set is refused before
// anything changes; a missing function is never applied.
void CheckMethod(const Combine::DataPointCombinationMethodType &method) {
    if (!method.GetDataPointCombinationFunction())
        throw KV_Exception("Unknown combination function",
                           "The method '" + method.Name + "' names no known way of combining data points.");
    if (method.DefinedAreaCombinationMethod != Combine::DefinedAreaCombinationMethod_Union &&
        method.DefinedAreaCombinationMethod != Combine::DefinedAreaCombinationMethod_Intersection)
        throw KV_Exception("Unknown defined area method",
                           "The method '" + method.Name + "' names no known way of combining defined areas.");
    bool actionsKnown = method.DataPointActionTable.GetLength() == NumActions;
    for (int32_t k = 0; actionsKnown && k < NumActions; ++k)
        actionsKnown = method.DataPointActionTable[k] >= Combine::DataPointAction_Combine &&
                       method.DataPointActionTable[k] <= Combine::DataPointAction_Ignore;
    if (!actionsKnown)
        throw KV_Exception("Unknown data point action",
                           "The method '" + method.Name + "' names an unknown action for some data points.");
}

// A grid without a valid data point has no field to combine with; it is refused by name.
void RefuseEmptyGrid(const SRBGF_SectionTree &tree, const KV_String &which) {
    if (SRBGF_SectionTreeUtil_HasGridPoints(tree))
        return;
    throw KV_Exception("Grid has no data points",
                       which + " has no valid data points: every point is missing data, or it holds none.  "
                               "Grids can only be combined with grids that hold data.");
}

// The valid range of a tree: its limits, or the extreme values of its points when it has none.
ValidRange GetValidRange(const SRBGF_SectionTree &tree) {
    if (const SRBGF_Section_GTSH *g = SRBGF_SectionTreeUtil_FindSection_GTSH(tree))
        return ValidRange{g->MinimumValidValue, g->MaximumValidValue};
    const SRBGF_SectionTreeUtil_ExtremeGridPointsStruct e = SRBGF_SectionTreeUtil_FindExtremeGridPoints(tree);
    return ValidRange{e.Minimum, e.Maximum};
}

// An arithmetic difference of levels is no level: Night - Baseline is negative wherever the night
// is quieter. The result's valid range becomes that of a difference of the two ranges, and the
// target's missing points are first moved below it, so that they stay missing.
// A target without limits holds every value as valid already.
void WidenLimitsToThoseOfADifference(SRBGF_SectionTree &work, const SRBGF_SectionTree &second) {
    constexpr double LargestFloat = 3.4028234663852886e38;
    if (!SRBGF_SectionTreeUtil_FindSection_GTSH(work))
        return;
    const ValidRange r1 = GetValidRange(work), r2 = GetValidRange(second);
    const double low = std::max(-0.9998 * LargestFloat, std::min({r1.Low, r2.Low, r1.Low - r2.High}));
    const double high = std::min(0.9998 * LargestFloat, std::max({r1.High, r2.High, r1.High - r2.Low}));
    if (low >= r1.Low && high <= r1.High)
        return;
    const double missing = low - 0.0001 * std::max(1.0, std::fabs(low));
    auto remap = [&](double &v) {
        if (!(v >= r1.Low && v <= r1.High))
            v = missing;
    };
    for (auto it = work.GetPrimarySectionIterator(); it.IsValid(); it.Increment()) {
        SRBGF_Section *section = it.Value();
        if (auto *grid = dynamic_cast<SRBGF_Section_GRID *>(section)) {
            grid->Imp_InvalidateChecksum();
            for (int32_t i = 0; i < grid->Values.GetNI(); ++i)
                for (int32_t j = 0; j < grid->Values.GetNJ(); ++j)
                    remap(grid->Values(i, j));
        } else if (auto *subgrid = dynamic_cast<SRBGF_Section_SUBG *>(section)) {
            subgrid->Imp_InvalidateChecksum();
            for (int32_t k = 0; k < subgrid->Values.GetLength(); ++k)
                remap(subgrid->Values[k]);
        } else if (auto *list = dynamic_cast<SRBGF_Section_DPAL *>(section)) {
            list->Imp_InvalidateChecksum();
            for (int32_t k = 0; k < list->Values.GetLength(); ++k)
                remap(list->Values[k]);
        }
    }
    SRBGF_SectionTreeUtil_GridThresholds_Set(work, low, high);
}

KV_String LongDescription(const KV_String &path, const KV_String &name) {
    KV_StringStream s;
    s << "This grid file was modified by combining its data points with the data" << nl;
    s << "points from the file '" << path << "'." << nl;
    s << "The method used to combine the data points is '" << name << "'." << nl << nl;
    s << SRBGF_SectionUtil_GetOperationPerformanceDescription();
    return s;
}
} // namespace

Combine::DataPointCombinationMethodType::DataPointCombinationMethodType() : DataPointActionTable(NumActions) {
    for (int32_t k = 0; k < NumActions; ++k)
        DataPointActionTable[k] = DataPointAction_Combine;
}

Combine::DataPointActionType &
Combine::DataPointCombinationMethodType::AccessDataPointActionTable(int32_t g1, int32_t g2, int32_t owner) {
    return DataPointActionTable[g1 + 2 * g2 + 4 * owner];
}

const Combine::DataPointActionType &
Combine::DataPointCombinationMethodType::AccessDataPointActionTable(int32_t g1, int32_t g2,
                                                                    int32_t owner) const {
    return DataPointActionTable[g1 + 2 * g2 + 4 * owner];
}

Combine::DataPointCombinationFunctionType
Combine::DataPointCombinationMethodType::GetDataPointCombinationFunction() const {
    if (CombinationFunctionCode < 0 || CombinationFunctionCode >= DataPointCombinationFunctionCode_Num)
        return nullptr;
    return Functions[CombinationFunctionCode].Function;
}

KV_String Combine::GetFunctionName(int32_t code) {
    if (code < 0 || code >= DataPointCombinationFunctionCode_Num) {
        KV_AssertFailed("false", SourceFile);
        return KV_String();
    }
    return Functions[code].Name;
}

int32_t Combine::GetFunctionCode(const KV_String &name) {
    for (int32_t code = 0; code < DataPointCombinationFunctionCode_Num; ++code)
        if (name == Functions[code].Name)
            return code;
    return DataPointCombinationFunctionCode_Num;
}

Combine::SRBGF_SectionTreeTransformation_CombineGrids(const KV_FileName &secondGridFileName,
                                                      const DataPointCombinationMethodType &method)
    : SecondGridFileName(secondGridFileName), DataPointCombinationMethod(method) {}

Combine::SRBGF_SectionTreeTransformation_CombineGrids(const SRBGF_SectionTree &secondTree,
                                                      const DataPointCombinationMethodType &method,
                                                      const KV_FileName &fileName)
    : SecondSectionTree(&secondTree), SecondGridFileName(fileName), DataPointCombinationMethod(method) {}

KV_String Combine::GetName() const {
    KV_String from = SecondGridFileName.HasBase() ? "'" + SecondGridFileName.GetShortestPathName() + "'"
                                                  : KV_String("another grid file");
    return "Combine this grid's data points with the data points from " + from + " using the method named '" +
           DataPointCombinationMethod.Name + "'";
}

void Combine::Transform(SRBGF_SectionTree &tree) {
    if (SecondSectionTree) {
        Transform_CombineWithSecondSectionTree(tree, *SecondSectionTree);
        return;
    }
    const SRBGF_SectionTree second = SRBGF_GetSectionTreeOfNamedFile(SecondGridFileName);
    Transform_CombineWithSecondSectionTree(tree, second);
}

void Combine::Transform_CombineWithSecondSectionTree(SRBGF_SectionTree &target,
                                                     const SRBGF_SectionTree &second) {
    const DataPointCombinationMethodType &method = DataPointCombinationMethod;
    CheckMethod(method);
    const DataPointCombinationFunctionType function = method.GetDataPointCombinationFunction();
    NumPointsLeftMissing = 0;
    RefuseEmptyGrid(target, "This grid");
    RefuseEmptyGrid(second, "The grid file '" + SecondGridFileName.GetAbsolutePathName() + "'");
    const SRBGF_SectionTree &original = target;

    const KVGIS_CoordinateSystem cs1 = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(original);
    const KVGIS_CoordinateSystem c1 = SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(original);
    const KVGIS_CoordinateSystem cs2 = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(second);
    const KVGIS_CoordinateSystem c2 = SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(second);
    const KVCG_Polygon area1 = SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(original);
    const KVCG_Polygon area2 = SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(second);
    const KVCG_Polygon a2 = KVGIS_Transform(area2, cs2, c2);
    const KVCG_Polygon a1 = KVGIS_Transform(area1, cs1, c1);
    const KVCG_Polygon a2InC1 = KVGIS_Transform(area2, cs2, c1);

    const KV_Rectangle<double> box = KV_Union(a1.GetBoundingBox(), a2InC1.GetBoundingBox());
    if (std::hypot(box.width, box.height) > 1000000)
        throw KV_Exception(
            "Geographic area too large",
            "A request was made to combine the data points of two grid files.  These data points "
            "covered a geographic area that was too large.");

    // Grids on one lattice are combined node by node from their values; only the point passes search
    // the fields.
    FieldFrame targetFrame(original, c1), secondFrame(second, c2);
    const SRBGF_Section_GRID *const twin =
        FindAlignedLattice(original, second, targetFrame, secondFrame, method);
    SRBGF_GridScalarFieldHandle targetField, secondField;
    if (!twin) {
        targetField = SRBGF_SectionTreeUtil_GetGridScalarField(original);
        secondField = SRBGF_SectionTreeUtil_GetGridScalarField(second);
        // A triangulation cut short by the user's cancel is no field to combine with.
        if (KV_CurrentOperationCanceled())
            throw KV_CancelCurrentOperationException();
        targetFrame.SetField(*targetField);
        secondFrame.SetField(*secondField);
    }
    // A regular field's points are every node of its lattice.
    const int32_t numSecondPoints = twin ? twin->NI * twin->NJ : secondField->GetNumPoints();
    const int32_t numTargetPoints = twin ? numSecondPoints : targetField->GetNumPoints();
    KV_ProgressReportService_Task task("Combining grids", numTargetPoints + numSecondPoints, 0);
    // Everything below reads the target as it was and changes only this copy. Grids that meet node by
    // node read the target as it was no more once they are combined: an expendable target is then
    // changed itself.
    const bool inPlace = TargetExpendableOnFailure && twin;
    SRBGF_SectionTree copy = inPlace ? SRBGF_SectionTree() : target;
    SRBGF_SectionTree &work = inPlace ? target : copy;
    int32_t stepsDone = 0;

    if (method.CombinationFunctionCode == DataPointCombinationFunctionCode_Subtract)
        WidenLimitsToThoseOfADifference(work, second);
    const double illegalValue = SRBGF_SectionTreeUtil_GridThresholds_GetIllegalValue(work);
    LeftMissingCounter missing;
    if (const SRBGF_Section_GTSH *limits = SRBGF_SectionTreeUtil_FindSection_GTSH(work)) {
        missing.Low = limits->MinimumValidValue;
        missing.High = limits->MaximumValidValue;
    }
    if (!InhibitMetadataModifications) {
        const SRBGF_Section_SORC *sorc = SRBGF_SectionTreeUtil_FindSection_SORC(second);
        const KV_String path = SecondGridFileName.GetAbsolutePathName();
        SRBGF_SectionTreeUtil_RecordSectionTreeModification(
            work, "Combined",
            "Combined with data points from grid file '" + path + "' using the method '" + method.Name + "'",
            LongDescription(path, method.Name), sorc ? sorc->Clone(true) : nullptr);
    }
    SRBGF_SectionTreeUtil_IssueDifferentMetricsWarningIfNecessary(work, second);

    const KVCG_Polygon newArea = method.DefinedAreaCombinationMethod == DefinedAreaCombinationMethod_Union
                                     ? KVCG_Union(a1, a2InC1, 0)
                                     : KVCG_Intersection(a1, a2InC1, 0);
    SRBGF_SectionTreeUtil_SetDefinedAreaPolygon(work, KVGIS_Transform(newArea, c1, cs1));
    if (task.Update())
        throw KV_CancelCurrentOperationException();

    if (twin) {
        const ValidRange twinRange = WalkLimitsOf(second, twin);
        if (!CombineAlignedRows(work, *twin, twinRange, method, illegalValue, task, stepsDone, missing)) {
            NodeByNodeModifierType nodes{c1,     c2,           *twin,    a1,   a2,
                                         method, illegalValue, function, task, stepsDone};
            nodes.Missing = &missing;
            nodes.SecondLow = twinRange.Low;
            nodes.SecondHigh = twinRange.High;
            SRBGF_SectionTreeUtil_ApplyToGridPoints(
                work, SRBGF_ConstGridInfoStructFunctor(&nodes, &NodeByNodeModifierType::ProcessGrid),
                SRBGF_GridPointInfoStructFunctor(&nodes, &NodeByNodeModifierType::ProcessPoint));
        }
        stepsDone += numSecondPoints;
        if (task.Update())
            throw KV_CancelCurrentOperationException();
        if (!inPlace)
            target = work;
        NumPointsLeftMissing = missing.Count;
        return;
    }
    SRBGF_GridHoles targetHoles(original), secondHoles(second);
    TargetSectionTreeDataPointModifierType targetPass{c1,           c2,          {},   {},       secondField,
                                                      secondFrame,  secondHoles, a1,   a2,       method,
                                                      illegalValue, function,    task, stepsDone};
    targetPass.Missing = &missing;
    SRBGF_SectionTreeUtil_ApplyToGridPoints(
        work,
        SRBGF_ConstGridInfoStructFunctor(&targetPass, &TargetSectionTreeDataPointModifierType::ProcessGrid),
        SRBGF_GridPointInfoStructFunctor(&targetPass, &TargetSectionTreeDataPointModifierType::ProcessPoint));

    SecondSectionTreeDataPointModifierType secondPass{cs1, c1, c2,     targetField, targetFrame, targetHoles,
                                                      a1,  a2, method, function,    task,        stepsDone,
                                                      {},  {}, {},     {},          {},          {}};
    secondPass.Missing = &missing;
    SRBGF_SectionTreeUtil_ApplyToGridPoints(
        second,
        SRBGF_ConstGridInfoStructFunctor(&secondPass, &SecondSectionTreeDataPointModifierType::ProcessGrid),
        SRBGF_ConstGridPointInfoStructFunctor(&secondPass,
                                              &SecondSectionTreeDataPointModifierType::ProcessPoint));

    const int32_t n = static_cast<int32_t>(secondPass.Locations.size());
    if (n > 0) {
        KV_Array<KV_Point<double>> locations(n);
        KV_Array<double> values(n);
        for (int32_t k = 0; k < n; ++k) {
            locations[k] = secondPass.Locations[k];
            values[k] = secondPass.Values[k];
        }
        work.AddBeforeENDFSection(new SRBGF_Section_DPAL(n, locations, values));
    }
    if (task.Update())
        throw KV_CancelCurrentOperationException();
    target = work;
    NumPointsLeftMissing = missing.Count;
}
