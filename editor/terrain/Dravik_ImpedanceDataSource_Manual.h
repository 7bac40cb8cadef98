#pragma once
// Manually entered ground impedance rings: the points form closed rings (a flagged point begins a
// new one), the source covers their even-odd area and gives one impedance everywhere inside.

#include "Dravik_ImpedanceValue.h"
#include "Dravik_TerrainDataSource.h"

#include <vector>

struct Dravik_Impedance_ManualPoint {
    KV_Point<double> Location{0.0, 0.0}; // storage coordinates
    bool StartsNewPolygon = false;
};

class Dravik_ImpedanceDataSourceImp_Manual : public Dravik_ImpedanceDataSourceImp {
public:
    Dravik_ImpedanceDataSourceImp_Manual()
        : Dravik_ImpedanceDataSourceImp(Dravik_TerrainDataSourceTypeId_Manual) {}
    Dravik_ImpedanceDataSourceImp_Manual(const Dravik_ImpedanceDataSourceImp_Manual &other) = default;

    Dravik_ImpedanceDataSourceImp *Clone() const override {
        return new Dravik_ImpedanceDataSourceImp_Manual(*this);
    }
    KV_String GetDescription() const override;
    KVCG_Polygon GetBoundingPolygonInStoreageCoords() const override;
    double ComputeValue(const KV_Point<double> &) const override { return Impedance.GetMagnitude(); }
    KV_String GetSelectedItemMapName(int32_t sourceIndex) const override;
    // The set's options dialog; a cancel throws and changes nothing.
    void DisplayEditDialogBox() override;
    void Hash(KV_Hasher &h) const override;
    void SaveState(KV_RegistryFolder *folder, Dravik_Case *aCase) const override;
    void LoadState(const KV_RegistryFolder *folder, Dravik_Case *aCase) override;
    void FindValuesOutsideLimits(const KV_String &key, const Dravik_PageLimitsFinder &finder) const override;

    const KV_String &GetName() const { return Name; }
    void SetName(const KV_String &name) { Name = name; }
    const Dravik_ImpedanceValue &GetImpedance() const { return Impedance; }
    void SetImpedance(const Dravik_ImpedanceValue &value) { Impedance = value; }
    const std::vector<Dravik_Impedance_ManualPoint> &GetPointTable() const { return PointTable; }
    void SetPointTable(std::vector<Dravik_Impedance_ManualPoint> points);
    int32_t GetSelectedPointIndex() const { return SelectedPointIndex; }
    void SetSelectedPointIndex(int32_t index) const { SelectedPointIndex = index; }
    // The rings in plane coordinates, as the map fills them.
    KVCG_Polygon GetPlaneBoundingPolygon() const;

private:
    void InsureBoundingPolygonCacheClean() const;

    KV_String Name;
    Dravik_ImpedanceValue Impedance = Dravik_ImpedanceValue_GetDefaultGroundCover();
    std::vector<Dravik_Impedance_ManualPoint> PointTable;
    mutable int32_t SelectedPointIndex = 0;
    mutable bool BoundingPolygonCacheDirty = true;
    mutable KVCG_Polygon BoundingPolygonCache;
    mutable KVCG_Polygon PlaneBoundingPolygonCache;
};

// "ManualImpedanceDataSource~<source>~Point~<point>".
KV_String Dravik_ImpedanceDataSource_Manual_GetItemMapName(int32_t sourceIndex, int32_t pointIndex);
