#pragma once
// Utilities over whole discrete-point fields. The missing-data fill replaces every grid value equal
// to a marker (a void of an elevation file) by a value interpolated linearly from the present
// values around its contiguous gap. The partition cuts a field into one polygon per value band
// between given levels, classifying each grid point by its own value.

#include "KVCG_RegularGridScalarField.h"
#include "KV_Array.h"
#include "KV_RawArrayHeapSort.h"

#include <cstdint>

// Answers 0 when the grid is empty or holds no marker, -1 when it holds nothing else (nothing
// changes then), and 1 when every marker value has been replaced.
int32_t KVCG_RegularGridScalarField_Util_InterpolateMissingData(KVCG_RegularGridScalarField &Field,
                                                                KVCG_Scalar MissingDataValue);
// The same fill of the values that are not numbers (the missing nodes of a grid file), with the
// same answers.
int32_t KVCG_RegularGridScalarField_Util_InterpolateValuesNotNumbers(KVCG_RegularGridScalarField &Field);

// Sets every value at or above the threshold to the replacement value.
class KVCG_DiscretePointScalarField_Util_Partition_ZValueManipulator
    : public KVCG_DiscretePointScalarField::ZValueManipulator {
public:
    KVCG_DiscretePointScalarField_Util_Partition_ZValueManipulator(KVCG_Scalar aThreshold,
                                                                   KVCG_Scalar aReplacementValue)
        : Threshold(aThreshold), ReplacementValue(aReplacementValue) {}
    KVCG_Scalar Apply(KVCG_DiscretePointScalarField::PointType point) override {
        return point.Z >= Threshold ? ReplacementValue : point.Z;
    }

    KVCG_Scalar Threshold;
    KVCG_Scalar ReplacementValue;
};

// Outer with every ring of Inner appended as a ring of its own (a hole under the even-odd rule).
KVCG_Polygon KVCG_DiscretePointScalarField_Util_Partition_ContourPolyDifference(KVCG_Polygon Outer,
                                                                                KVCG_Polygon Inner);

// Result[0] is the defined area below the lowest level, Result[k] the area at or above level k - 1
// and below level k (levels ascending), Result[n] the area at or above the highest. The field is a
// copy: the caller's keeps its values.
template <class FieldType>
void KVCG_DiscretePointScalarField_Util_Partition(FieldType Field, KV_Array<KVCG_Scalar> Levels,
                                                  KV_Array<KVCG_Polygon> &Result) {
    const int32_t n = Levels.GetLength();
    Result = KV_Array<KVCG_Polygon>(n + 1);
    if (n >= 2)
        KV_RawArrayHeapSort(Levels.GetElements(), n, [](KVCG_Scalar a, KVCG_Scalar b) { return a < b; });
    Result[0] = Field.GetDefinedArea();
    for (int32_t k = n; k >= 1; --k) {
        KVCG_DiscretePointScalarField_Util_Partition_ZValueManipulator manipulator(Levels[k - 1], 9.9e+99);
        Field.Apply(manipulator);
        Result[k] = Field.ComputeContour(4.95e+99);
    }
    for (int32_t k = 0; k < n; ++k)
        Result[k] =
            KVCG_DiscretePointScalarField_Util_Partition_ContourPolyDifference(Result[k], Result[k + 1]);
}
