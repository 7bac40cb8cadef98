#pragma once
// Manually entered elevation points: the source covers the convex hull of its points and gives the
// elevation interpolated linearly in the triangle of their Delaunay triangulation.

#include "Dravik_TerrainDataSource.h"

#include "KVCG_ArbitraryPointScalarField.h"

#include <memory>
#include <vector>

struct Dravik_Elevation_ManualPoint {
    KV_Point<double> Location{0.0, 0.0}; // storage coordinates
    float Elevation = 0.0f;              // metres above mean sea level
};

class Dravik_ElevationDataSourceImp_Manual : public Dravik_ElevationDataSourceImp {
public:
    Dravik_ElevationDataSourceImp_Manual()
        : Dravik_ElevationDataSourceImp(Dravik_TerrainDataSourceTypeId_Manual) {}
    Dravik_ElevationDataSourceImp_Manual(const Dravik_ElevationDataSourceImp_Manual &other);

    Dravik_ElevationDataSourceImp *Clone() const override {
        return new Dravik_ElevationDataSourceImp_Manual(*this);
    }
    KV_String GetDescription() const override;
    KVCG_Polygon GetBoundingPolygonInStoreageCoords() const override;
    void BeginQuerySession() const override;
    double ComputeValue(const KV_Point<double> &location) const override;
    void EndQuerySession() const override;
    KV_String GetSelectedItemMapName(int32_t sourceIndex) const override;
    // The set's options dialog; a cancel throws and changes nothing.
    void DisplayEditDialogBox() override;
    void Hash(KV_Hasher &h) const override;
    void SaveState(KV_RegistryFolder *folder, Dravik_Case *aCase) const override;
    void LoadState(const KV_RegistryFolder *folder, Dravik_Case *aCase) override;
    void FindValuesOutsideLimits(const KV_String &key, const Dravik_PageLimitsFinder &finder) const override;

    const KV_String &GetName() const { return Name; }
    void SetName(const KV_String &name) { Name = name; }
    const std::vector<Dravik_Elevation_ManualPoint> &GetPointTable() const { return PointTable; }
    void SetPointTable(std::vector<Dravik_Elevation_ManualPoint> points);
    // Transient: shared by every value sharing the implementation, never hashed nor stored.
    int32_t GetSelectedPointIndex() const { return SelectedPointIndex; }
    void SetSelectedPointIndex(int32_t index) const { SelectedPointIndex = index; }

private:
    KV_String Name;
    std::vector<Dravik_Elevation_ManualPoint> PointTable;
    mutable int32_t SelectedPointIndex = 0;
    mutable bool BoundingPolygonCacheDirty = true;
    mutable KVCG_Polygon BoundingPolygonCache;
    mutable std::unique_ptr<KVCG_ArbitraryPointScalarField> ArbitraryPointScalarField;
};

// "ManualElevationDataSource~<source>~Point~<point>".
KV_String Dravik_ElevationDataSource_Manual_GetItemMapName(int32_t sourceIndex, int32_t pointIndex);
