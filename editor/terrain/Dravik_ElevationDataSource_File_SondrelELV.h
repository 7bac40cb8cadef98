#pragma once
// The suite's own first-generation grid files as terrain sources: elevation grids (".elv", values
// in feet, given out in metres) and ground-impedance grids (".imp", flow resistivity as stored).
// A file without a longitude-latitude record places its reference point at the source's default.

#include "Dravik_ElevationDataSource_File.h"

template <Dravik_TerrainFamily F>
class Dravik_TerrainDataSourceImp_File_SuiteGrid : public Dravik_TerrainDataSourceImp_File<F> {
public:
    using FileBase = Dravik_TerrainDataSourceImp_File<F>;
    using typename FileBase::ScalarFieldHandle;
    static constexpr int32_t TypeId = 2;

    Dravik_TerrainDataSourceImp_File_SuiteGrid() : FileBase(TypeId) {}

    Dravik_TerrainDataSourceImp<F> *Clone() const override {
        return new Dravik_TerrainDataSourceImp_File_SuiteGrid(*this);
    }
    void SetUserOptionsToDefault() override;
    void Hash(KV_Hasher &h) const override;
    void SaveState(KV_RegistryFolder *folder, Dravik_Case *aCase) const override;
    void LoadState(const KV_RegistryFolder *folder, Dravik_Case *aCase) override;

    KV_String GetFileTypeName() const override;
    KV_String GetDefaultFileExtension() const override;
    void LoadFile(const KV_FileName &fileName, KVCG_Polygon &boundingPolygon, ScalarFieldHandle &scalarField,
                  KVGIS_CoordinateSystem &coordinateSystem, bool loadScalarField) const override;

    // Longitude (x) and latitude (y), degrees.
    const KV_Point<double> &GetDefaultReferencePointLocation() const { return DefaultReferencePointLocation; }
    void SetDefaultReferencePointLocation(const KV_Point<double> &p) { DefaultReferencePointLocation = p; }

private:
    KV_Point<double> DefaultReferencePointLocation{-90.0, 40.0};
};

using Dravik_ElevationDataSourceImp_File_SondrelELV =
    Dravik_TerrainDataSourceImp_File_SuiteGrid<Dravik_TerrainFamily::Elevation>;
