#pragma once
// Merging the grids of a second grid file into a tree: its GRID, SUBG and DPAL sections are copied
// in before ENDF, renamed where their names are taken and moved into the tree's coordinate system;
// the valid-value limits widen to cover both sources, and undefined points that the wider limits
// would make valid are moved outside them, with a warning saying so. The whole merge is recorded in
// the tree's source history and done on a copy, so a failure leaves the tree as it was.

#include "SRBGF_SectionTreeTransformation.h"

#include "KVGIS_CoordinateSystem.h"
#include "KV_FileName.h"
#include "KV_Map.h"

// One rule that moves values out of the new valid range: a lower rule takes low <= v < high, an
// upper rule low < v <= high.
struct SRBGF_ThresholdRemappingStruct {
    double LowEnd = 0;
    double HighEnd = 0;
    double NewValue = 0;
    bool Changed = false;
};

// Tours the tree being changed (first pass: collects its grid names and remaps its values in place)
// and then the second tree (copies its grids in, renamed, moved and remapped).
class SRBGF_ReadWriteSectionVisitor_GridMerger : public SRBGF_ReadOnlySectionVisitor {
public:
    SRBGF_ReadWriteSectionVisitor_GridMerger(SRBGF_SectionTree &tree, const KV_String &nameSuffix,
                                             const KVGIS_CoordinateSystemTransformation &transformation,
                                             SRBGF_ThresholdRemappingStruct &firstLower,
                                             SRBGF_ThresholdRemappingStruct &firstUpper,
                                             SRBGF_ThresholdRemappingStruct &secondLower,
                                             SRBGF_ThresholdRemappingStruct &secondUpper);

    void SetFirstPass(bool firstPass) { FirstPass = firstPass; }
    void VisitSection_DPAL(const SRBGF_Section_DPAL &section) override;
    void VisitSection_GRID(const SRBGF_Section_GRID &section) override;
    void VisitSection_SUBG(const SRBGF_Section_SUBG &section) override;

    // The name a second-tree grid's copy gets: its own when free, else with the suffix and a number.
    KV_String FindTranslatedGridName(const KV_String &name);

private:
    // The first pass remaps the tree's own section in place; the second adds a copy of the second
    // tree's section, adjusted and then remapped, before the ENDF section.
    template <class Section, class Adjust> void MergeSection(const Section &section, Adjust adjustCopy);

    bool FirstPass = true;
    SRBGF_Section_ENDF &ENDF;
    KV_Map<KV_String, int32_t> TakenNames;
    KV_Map<KV_String, KV_String> NameTranslation;
    KV_String NameSuffix;
    SRBGF_ThresholdRemappingStruct &FirstLower;
    SRBGF_ThresholdRemappingStruct &FirstUpper;
    SRBGF_ThresholdRemappingStruct &SecondLower;
    SRBGF_ThresholdRemappingStruct &SecondUpper;
    KVGIS_CoordinateSystemTransformation Transformation;
};

class SRBGF_SectionTreeTransformation_MergeGrids : public virtual SRBGF_SectionTreeTransformation {
public:
    explicit SRBGF_SectionTreeTransformation_MergeGrids(const KV_FileName &secondGridFileName)
        : SecondGridFileName(secondGridFileName) {}

    const KV_FileName &GetSecondGridFileName() const { return SecondGridFileName; }
    void SetSecondGridFileName(const KV_FileName &name) { SecondGridFileName = name; }

    KV_String GetName() const override;
    bool CanTransform(const SRBGF_SectionTree &) const override { return true; }
    void Transform(SRBGF_SectionTree &tree) override;

private:
    KV_FileName SecondGridFileName;
};
