#pragma once
// Combining a second grid into a target grid point by point: every valid target point is combined
// with the second grid's field value at its place, and every second-grid point without a target
// point within the same-point distance is carried over into one new DPAL section. Locations are
// compared in each grid's standard Cartesian system (metres). An action table decides per point
// whether it is combined, kept or left out, by whether it lies inside each grid's defined area and
// which grid it belongs to. A point to be combined where the other grid has no value (on one of its
// missing nodes, or in a cell with one) is left missing, whichever grid holds the hole, so the
// order of the grids does not change where the result has data. Two lone GRIDs on one lattice are
// combined node by node, with the results the point passes give. The model runs sum their grids
// this way with the decibel sum.

#include "SRBGF_SectionTreeTransformation.h"

#include "KV_Array.h"
#include "KV_FileName.h"

class SRBGF_SectionTreeTransformation_CombineGrids : public virtual SRBGF_SectionTreeTransformation {
public:
    enum DataPointCombinationFunctionCodeType : int32_t {
        DataPointCombinationFunctionCode_Add = 0,
        DataPointCombinationFunctionCode_Subtract = 1,
        DataPointCombinationFunctionCode_AddAsNoiseDecibels = 2,
        DataPointCombinationFunctionCode_SubtractAsNoiseDecibels = 3,
        DataPointCombinationFunctionCode_Maximum = 4,
        DataPointCombinationFunctionCode_Num = 5
    };
    enum GridOneContainmentCodeType : int32_t {
        GridOneContainmentCode_Inside = 0,
        GridOneContainmentCode_Outside = 1
    };
    enum GridTwoContainmentCodeType : int32_t {
        GridTwoContainmentCode_Inside = 0,
        GridTwoContainmentCode_Outside = 1
    };
    enum PointOwnerCodeType : int32_t {
        PointOwnerCode_GridOne = 0,
        PointOwnerCode_GridTwo = 1,
        PointOwnerCode_Both = 2
    };
    enum DataPointActionType : int32_t {
        DataPointAction_Combine = 0,
        DataPointAction_IncludeUnchanged = 1,
        DataPointAction_Ignore = 2
    };
    enum DefinedAreaCombinationMethodType : int32_t {
        DefinedAreaCombinationMethod_Union = 0,
        DefinedAreaCombinationMethod_Intersection = 1
    };

    typedef double (*DataPointCombinationFunctionType)(double p1, double p2);

    struct DataPointCombinationMethodType {
        DataPointCombinationMethodType();

        // The entry of (grid-one code, grid-two code, owner code), at index g1 + 2 g2 + 4 o.
        DataPointActionType &AccessDataPointActionTable(int32_t g1, int32_t g2, int32_t owner);
        const DataPointActionType &AccessDataPointActionTable(int32_t g1, int32_t g2, int32_t owner) const;
        // Null for a code outside 0 to 4.
        DataPointCombinationFunctionType GetDataPointCombinationFunction() const;

        KV_String Name;
        int32_t DefinedAreaCombinationMethod = DefinedAreaCombinationMethod_Intersection;
        DataPointCombinationFunctionCodeType CombinationFunctionCode = DataPointCombinationFunctionCode_Add;
        KV_Array<DataPointActionType> DataPointActionTable;
        double MaxSamePointSeparationInMeters = 1.0;
    };

    static KV_String GetFunctionName(int32_t code);
    // The code whose name is exactly the text; DataPointCombinationFunctionCode_Num when none is.
    static int32_t GetFunctionCode(const KV_String &name);

    SRBGF_SectionTreeTransformation_CombineGrids(const KV_FileName &secondGridFileName,
                                                 const DataPointCombinationMethodType &method);
    // The second tree must outlive every Transform; the file name serves the texts only.
    SRBGF_SectionTreeTransformation_CombineGrids(const SRBGF_SectionTree &secondTree,
                                                 const DataPointCombinationMethodType &method,
                                                 const KV_FileName &fileName);

    const KV_FileName &GetSecondGridFileName() const { return SecondGridFileName; }
    void SetSecondGridFileName(const KV_FileName &name) { SecondGridFileName = name; }
    DataPointCombinationMethodType &GetDataPointCombinationMethod() { return DataPointCombinationMethod; }
    void SetDataPointCombinationMethod(const DataPointCombinationMethodType &method) {
        DataPointCombinationMethod = method;
    }
    void SetInhibitMetadataModifications(bool inhibit) { InhibitMetadataModifications = inhibit; }
    // For a caller that lets the target go should the combination fail (a batch run, which then
    // ends without output): two grids on one lattice are then combined in the target's own values,
    // with no copy of them, and a failure part-way leaves the target part-changed.
    void SetTargetExpendableOnFailure(bool expendable) { TargetExpendableOnFailure = expendable; }

    KV_String GetName() const override;
    bool CanTransform(const SRBGF_SectionTree &) const override { return true; }
    void Transform(SRBGF_SectionTree &tree) override;
    // Combines on a copy of the target and puts it in place only when the whole combination is done
    // (unless the target is expendable on failure).
    void Transform_CombineWithSecondSectionTree(SRBGF_SectionTree &target, const SRBGF_SectionTree &second);
    // How many data points the last Transform combined into a value outside the result's valid
    // range, so that they are missing data now (a decibel difference where the second level is as
    // loud as the first or louder has no level).
    int32_t GetNumPointsLeftMissing() const { return NumPointsLeftMissing; }

private:
    const SRBGF_SectionTree *SecondSectionTree = nullptr;
    KV_FileName SecondGridFileName;
    DataPointCombinationMethodType DataPointCombinationMethod;
    bool InhibitMetadataModifications = false;
    bool TargetExpendableOnFailure = false;
    int32_t NumPointsLeftMissing = 0;
};
