#pragma once
// The sections that carry a grid file's data values: a rectangular grid (GRID), a nested subgrid at
// half the spacing of its parent (SUBG), data points at arbitrary locations (DPAL) and the limits of
// valid values (GTSH). The classes keep what they are given; readers and writers check consistency.

#include "SRBGF_Core.h"
#include "SRBGF_SectionVisitor.h"

#include "KV_Array2D.h"
#include "KV_Point.h"

#include <utility>

class SRBGF_Section_GRID : public SRBGF_Section {
public:
    enum UnitType : int32_t { Unit_Feet = 0, Unit_Meters = 1 };

    SRBGF_Section_GRID() = default;
    SRBGF_Section_GRID(const KV_String &name, int32_t ni, int32_t nj, double di, double dj, UnitType unit,
                       const KV_Point<double> &origin, double rotation, KV_Array2D<double> values)
        : Name(name), NI(ni), NJ(nj), DI(di), DJ(dj), Unit(unit), Origin(origin), Rotation(rotation),
          Values(std::move(values)) {}
    SRBGF_SECTION_COMMON_MEMBERS(GRID, "Define a Rectangular Grid of Data Points")
    KV_String GetInstanceDescription() const override { return "Primary Rectangular Grid - Name = " + Name; }
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;
    void SetName(const KV_String &v) { SRBGF_SECTION_SET_FIELD(Name, v); }

    KV_String Name;
    int32_t NI = 0, NJ = 0;
    double DI = 0, DJ = 0;
    UnitType Unit = Unit_Feet;
    KV_Point<double> Origin{0, 0};
    double Rotation = 0;
    KV_Array2D<double> Values;
};

class SRBGF_Section_SUBG : public SRBGF_Section {
public:
    SRBGF_Section_SUBG() = default;
    SRBGF_Section_SUBG(const KV_String &name, const KV_String &parent, int32_t i0, int32_t j0, int32_t ni,
                       int32_t nj, const KV_Array<double> &values)
        : Name(name), Parent(parent), I0(i0), J0(j0), NI(ni), NJ(nj), Values(values) {}
    SRBGF_SECTION_COMMON_MEMBERS(SUBG, "Define a Nested Subgrid of Data Points")
    KV_String GetInstanceDescription() const override {
        return "Rectangular Subgrid - Name = " + Name + ", Parent Grid = " + Parent;
    }
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;
    void SetName(const KV_String &v) { SRBGF_SECTION_SET_FIELD(Name, v); }
    void SetParent(const KV_String &v) { SRBGF_SECTION_SET_FIELD(Parent, v); }

    // Points with both indices even coincide with parent points and carry no value.
    static bool IsIncludedGridPoint(int32_t i, int32_t j) { return (i % 2) != 0 || (j % 2) != 0; }
    // The number of stored values, (3 NI NJ - NI - NJ - 1) / 4 in 32-bit arithmetic; exact for odd sizes.
    static int32_t CalculateN(int32_t ni, int32_t nj);
    int32_t GetN() const { return CalculateN(NI, NJ); }

    KV_String Name;
    KV_String Parent;
    int32_t I0 = 0, J0 = 0, NI = 0, NJ = 0;
    KV_Array<double> Values;
};

class SRBGF_Section_DPAL : public SRBGF_Section {
public:
    SRBGF_Section_DPAL() = default;
    SRBGF_Section_DPAL(int32_t numberOfPoints, const KV_Array<KV_Point<double>> &locations,
                       const KV_Array<double> &values)
        : NumberOfPoints(numberOfPoints), Locations(locations), Values(values) {}
    SRBGF_SECTION_COMMON_MEMBERS(DPAL, "Define Data Points with Arbitrary Locations")
    KV_String GetInstanceDescription() const override;
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;

    int32_t NumberOfPoints = 0;
    KV_Array<KV_Point<double>> Locations;
    KV_Array<double> Values;
};

class SRBGF_Section_GTSH : public SRBGF_Section {
public:
    SRBGF_Section_GTSH() = default;
    SRBGF_Section_GTSH(double minimum, double maximum)
        : MinimumValidValue(minimum), MaximumValidValue(maximum) {}
    SRBGF_SECTION_COMMON_MEMBERS(GTSH, "Specify Valid Data Point Value Limits")
    KV_String GetInstanceDescription() const override;
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;

    double MinimumValidValue = 0;
    double MaximumValidValue = 0;
};

// Whether a data point holds a value: one within the valid limits. A value that is not a number is
// missing data, like one outside them, wherever a grid is read or sampled (walks, scalar fields,
// combinations), so that a NaN node never reaches a contour, an export or an interpolation.
inline bool SRBGF_IsValidDataPointValue(double value, double minimum, double maximum) {
    return minimum <= value && value <= maximum;
}
