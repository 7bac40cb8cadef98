#pragma once
// KVCG_RegularGridScalarField is the scalar field of a rectangular, optionally rotated grid of NI by
// NJ values: bilinear between grid points, clamped to the border outside the grid, defined on the
// grid rectangle widened by 0.001 index units. Its contours are traced cell by cell in index space
// (a value equal to the level counts as below it; saddle cells keep the high corners connected) and
// come back as closed, non-crossing rings, counter-clockwise, read by the even-odd rule. The field
// is a handle over a counted body copied on the first change; extremes, checksum, contouring
// cells and the value ranges of blocks of cells are computed lazily and dropped when a value changes.
// Single-threaded.

#include "KVCG_ScalarField.h"
#include "KV_Array.h"
#include "KV_Array2D.h"

#include <cstdint>
#include <memory>
#include <vector>

class KVCG_RegularGridScalarFieldImp;

class KVCG_RegularGridScalarFieldContourCellInfoType
    : public KVCG_DiscretePointScalarField::ContourCellInfoType {
public:
    KVCG_RegularGridScalarFieldContourCellInfoType(const KVCG_RegularGridScalarFieldImp *imp, int32_t i,
                                                   int32_t j)
        : Imp(imp), I(i), J(j) {}
    int32_t GetNumPoints() const override { return 4; }
    KVCG_DiscretePointScalarField::PointType GetPoint(int32_t Index) const override;
    bool IsEdgeActive(int32_t) const override { return true; }

private:
    const KVCG_RegularGridScalarFieldImp *Imp;
    int32_t I;
    int32_t J;
};

class KVCG_RegularGridScalarFieldImp {
public:
    KVCG_RegularGridScalarFieldImp(int32_t aNI, int32_t aNJ, double aDI, double aDJ,
                                   const KV_Point<double> &origin, double angle);
    KVCG_RegularGridScalarFieldImp(const KV_Array2D<double> &values, double aDI, double aDJ,
                                   const KV_Point<double> &origin, double angle);
    KVCG_RegularGridScalarFieldImp(const KVCG_RegularGridScalarFieldImp &other);
    KVCG_RegularGridScalarFieldImp &operator=(const KVCG_RegularGridScalarFieldImp &) = delete;
    ~KVCG_RegularGridScalarFieldImp();

    int32_t GetReferenceCount() const { return ReferenceCount; }
    void IncrementReferenceCount() { ++ReferenceCount; }
    // Deletes the body when the last reference goes.
    static void DecrementReferenceCount(KVCG_RegularGridScalarFieldImp *imp);

    // Bounds-checked access.
    double GetValue(int32_t i, int32_t j) const {
        return Values.BoundsCheck(i, j) ? Rows[size_t(i)][j] : 0.0;
    }
    void SetValue(int32_t i, int32_t j, double v);

    KV_Point<double> IndicesToUser(double fi, double fj) const {
        return KV_Point<double>(Origin.x + IndicesToUserMatrix[0][0] * fi + IndicesToUserMatrix[0][1] * fj,
                                Origin.y + IndicesToUserMatrix[1][0] * fi + IndicesToUserMatrix[1][1] * fj);
    }
    KV_Point<double> UserToIndices(const KV_Point<double> &p) const {
        const double dx = p.x - Origin.x, dy = p.y - Origin.y;
        return KV_Point<double>(UserToIndicesMatrix[0][0] * dx + UserToIndicesMatrix[0][1] * dy,
                                UserToIndicesMatrix[1][0] * dx + UserToIndicesMatrix[1][1] * dy);
    }

    // The lowest and highest values, and apart from them the checksum: a walk over the values that
    // needs the extremes does not hash them.
    void ValidateCache();
    void ValidateChecksum();
    void CalculateContourCellTable();
    void ClearContourCellTable();
    void CalculateCellBlockRanges();
    void InvalidateCaches() {
        CacheValid = false;
        ChecksumValid = false;
        ContourCellTableCalculated = false;
        CellBlockRangesCalculated = false;
    }
    // The unclipped contours of all levels from one pass over the blocks of cells that some level
    // crosses; element k is the contour of levels[k]. Needs the cell block ranges.
    std::vector<KVCG_Polygon> ComputeNonclippedContours(const std::vector<double> &levels) const;

    static constexpr double Lowest = -1.7976931348623157e308;

    int32_t ReferenceCount = 0;
    KV_Array2D<double> Values;
    int32_t NI;
    int32_t NJ;
    KV_Point<double> Origin;
    double DI;
    double DJ;
    double Angle;
    double IndicesToUserMatrix[2][2];
    double UserToIndicesMatrix[2][2];
    bool CacheValid = false;
    double MinimumFieldValue = 0;
    double MaximumFieldValue = 0;
    bool ChecksumValid = false;
    KV_UID Checksum;
    bool ContourCellTableCalculated = false;
    KV_Array<KVCG_DiscretePointScalarField::ContourCellInfoType *> ContourCellTable;

    // The contouring cells, frame cells included, fall into square blocks of this many cells a side,
    // row by row. A block's range holds the lowest and highest value of its cells' corners (a value
    // that is not a number counts as minus infinity, the frame as the frame value): a level outside
    // it crosses none of the block's cells, so one level costs the blocks along its contour, not a
    // scan of the grid. Computed once, on the first contour, and dropped when a value changes.
    static constexpr int32_t CellBlockSize = 16;
    struct CellBlockRange {
        double Low;
        double High;
    };
    bool CellBlockRangesCalculated = false;
    int32_t CellBlockColumns = 0;
    std::vector<CellBlockRange> CellBlockRanges;

    // Where each row's values are read (row i: NJ doubles, 0 <= i < NI).
    const double *const *GetRows() const { return Rows.data(); }

private:
    // Values given to the body are read where they are. A change to one of them copies its row
    // alone into OwnRows, so that a few changed nodes of a large grid (its missing nodes filled,
    // say) do not copy the grid; a body that owns its values changes them in place.
    bool ReadsGivenValues = false;
    std::vector<const double *> Rows;
    std::vector<std::unique_ptr<double[]>> OwnRows;

    // Checks the size and spacing and sets up the index transformations.
    void Initialize();
    // Points every row at its place in Values.
    void ReadRowsFromValues();
};

class KVCG_RegularGridScalarField : public KVCG_DiscretePointScalarField {
public:
    KVCG_RegularGridScalarField(int32_t NI, int32_t NJ, double DI, double DJ, const KV_Point<double> &Origin,
                                double Angle);
    // The field of the given values, NI by NJ as the array is, read where they are (shared with
    // the array until either changes): a large grid's values are not copied, nor taken point by point.
    KVCG_RegularGridScalarField(const KV_Array2D<double> &Values, double DI, double DJ,
                                const KV_Point<double> &Origin, double Angle);
    KVCG_RegularGridScalarField(const KVCG_RegularGridScalarField &other);
    KVCG_RegularGridScalarField &operator=(const KVCG_RegularGridScalarField &other);
    ~KVCG_RegularGridScalarField() override;

    int32_t GetNI() const { return Imp->NI; }
    int32_t GetNJ() const { return Imp->NJ; }
    double GetDI() const { return Imp->DI; }
    double GetDJ() const { return Imp->DJ; }
    KV_Point<double> GetOrigin() const { return Imp->Origin; }
    double GetAngle() const { return Imp->Angle; }

    void SetPoint(int32_t i, int32_t j, double value);
    double GetPoint(int32_t i, int32_t j) const { return Imp->GetValue(i, j); }

    KV_Point<double> IndicesToUser(int32_t i, int32_t j) const { return Imp->IndicesToUser(i, j); }
    KV_Point<double> IndicesToUser(const KV_Point<double> &indices) const {
        return Imp->IndicesToUser(indices.x, indices.y);
    }
    KV_Point<double> UserToIndices(const KV_Point<double> &p) const { return Imp->UserToIndices(p); }

    KVCG_Scalar ComputeFieldValue(const KV_Point<double> &p) const override;
    KVCG_Polygon ComputeNonclippedContour(KVCG_Scalar Level) const override;
    // The unclipped contours of many levels at once, element k being ComputeNonclippedContour of
    // Levels[k] (the same rings in the same order); the grid is scanned once for all of them.
    std::vector<KVCG_Polygon>
    ComputeNonclippedContours(const std::vector<KVCG_Scalar> &Levels) const override;
    bool FieldDefinedAt(const KV_Point<double> &p) const override;
    KVCG_Polygon GetDefinedArea() const override;
    KV_Rectangle<double> GetBoundingBox() const override;
    KV_UID GetChecksum() const override;
    KVCG_Scalar GetMinimumFieldValue() const override;
    KVCG_Scalar GetMaximumFieldValue() const override;
    bool IsNullField() const override { return false; }

    KV_ReadOnlyIterator<PointType> GetPointIterator() const override;
    PointType ComputeClosestPoint(const KV_Point<double> &p) const override;
    int32_t GetNumPoints() const override { return Imp->NI * Imp->NJ; }
    void Apply(ZValueManipulator &manipulator) override;
    KV_ReadOnlyIterator<ContourCellInfoType *> GetContourCellInfo() const override;

private:
    void MakeDistinct();
    void MakePrivate() {
        if (Imp->GetReferenceCount() > 1)
            MakeDistinct();
    }
    KVCG_RegularGridScalarFieldImp *Imp;
};

// Walks the grid points, i outer and j inner; valid while the field that made it keeps its body.
class KVCG_RegularGridScalarFieldIteratorReference
    : public KV_ReadOnlyIteratorReference<KVCG_DiscretePointScalarField::PointType> {
public:
    explicit KVCG_RegularGridScalarFieldIteratorReference(const KVCG_RegularGridScalarFieldImp *imp)
        : Imp(imp) {}
    bool Increment() override;
    bool IsValid() const override { return I < Imp->NI; }
    void Reset() override { I = J = 0; }
    KVCG_DiscretePointScalarField::PointType &Value() override;
    KVCG_RegularGridScalarFieldIteratorReference *Clone() const override {
        return new KVCG_RegularGridScalarFieldIteratorReference(*this);
    }

private:
    const KVCG_RegularGridScalarFieldImp *Imp;
    int32_t I = 0;
    int32_t J = 0;
    KVCG_DiscretePointScalarField::PointType Current;
};
