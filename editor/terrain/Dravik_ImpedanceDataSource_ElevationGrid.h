#pragma once
// Ground impedance taken from the case's elevation grid: where the grid's elevation is at or below
// the analyst's threshold the ground is water (1,000,000); elsewhere this source has no value, so
// the next source or the chunk's default applies. The elevation grid must be built first; the
// source holds no file.

#include "Dravik_TerrainDataSource.h"

#include "KV_Rectangle.h"

class Dravik_ImpedanceDataSourceImp_ElevationGrid : public Dravik_ImpedanceDataSourceImp {
public:
    static constexpr int32_t TypeId = 5;

    Dravik_ImpedanceDataSourceImp_ElevationGrid() : Dravik_ImpedanceDataSourceImp(TypeId) {}
    Dravik_ImpedanceDataSourceImp *Clone() const override {
        return new Dravik_ImpedanceDataSourceImp_ElevationGrid(*this);
    }

    void SetUserOptionsToDefault() override { ThresholdElevation = 0.0; }
    KV_String GetDescription() const override { return "Calculate Ground Impedance from Elevation Grid"; }
    KVCG_Polygon GetBoundingPolygonInStoreageCoords() const override;
    void BeginQuerySession() const override;
    double ComputeValue(const KV_Point<double> &location) const override;
    void Hash(KV_Hasher &h) const override;
    void SaveState(KV_RegistryFolder *folder, Dravik_Case *aCase) const override;
    void LoadState(const KV_RegistryFolder *folder, Dravik_Case *aCase) override;

    // The elevation grid's rectangle in plane coordinates, enlarged by 0.1 m on every side.
    KV_Rectangle<double> CalculateGridBBoxInPlaneCoords() const;

    // Metres.
    double GetThresholdElevation() const { return ThresholdElevation; }
    void SetThresholdElevation(double metres) { ThresholdElevation = metres; }

private:
    double ThresholdElevation = 0.0;
    mutable KV_Rectangle<double> GridBBox{0, 0, 0, 0};
};
