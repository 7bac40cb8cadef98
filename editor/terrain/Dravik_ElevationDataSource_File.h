#pragma once
// Terrain sources whose values come from a file the analyst names. The base keeps the file name as
// chosen (a relative name is resolved against the open case's folder each time the file is read),
// the area the file covers as found by the last load (stored with the case, so that drawing and
// grid building never open the file), the query session that loads the file into a field and
// answers through it and the edit protocol: the kind's dialog, then a trial load only when the
// source's hash changed. A kind adds its name, its extension and its loader; the editor registers
// its dialog and the map its drawing of the covered area. The elevation and impedance bases are one
// template over the family.

#include "Dravik_TerrainDataSource.h"

#include "KVCG_ScalarField.h"
#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_CoordinateSystemTransformation.h"
#include "KV_CountedPtr.h"
#include "KV_FileName.h"

#include <functional>

template <Dravik_TerrainFamily F> struct Dravik_TerrainFileTraits;
template <> struct Dravik_TerrainFileTraits<Dravik_TerrainFamily::Elevation> {
    static constexpr const char *DefaultFileName = "ElevationData";
};
template <> struct Dravik_TerrainFileTraits<Dravik_TerrainFamily::Impedance> {
    static constexpr const char *DefaultFileName = "GroundImpedanceData";
};

template <Dravik_TerrainFamily F>
class Dravik_TerrainDataSourceImp_File : public Dravik_TerrainDataSourceImp<F> {
public:
    using Base = Dravik_TerrainDataSourceImp<F>;
    using ScalarFieldHandle = KV_CountedPtr<KVCG_DiscretePointScalarField>;

    explicit Dravik_TerrainDataSourceImp_File(int32_t typeId)
        : Base(typeId), FileName(Dravik_TerrainFileTraits<F>::DefaultFileName) {}
    Dravik_TerrainDataSourceImp_File(const Dravik_TerrainDataSourceImp_File &other) = default;

    virtual KV_String GetFileTypeName() const = 0;
    virtual KV_String GetDefaultFileExtension() const = 0;
    // Reads the already expanded file; always sets the polygon (storage coordinates) and, when
    // loadScalarField, the field and the system its points are in. A failure leaves an empty
    // polygon and a null field and passes the exception on.
    virtual void LoadFile(const KV_FileName &fileName, KVCG_Polygon &boundingPolygon,
                          ScalarFieldHandle &scalarField, KVGIS_CoordinateSystem &coordinateSystem,
                          bool loadScalarField) const = 0;

    void SetUserOptionsToDefault() override;
    KV_String GetDescription() const override;
    KVCG_Polygon GetBoundingPolygonInStoreageCoords() const override { return CachedBoundingPolygon; }
    void BeginQuerySession() const override;
    double ComputeValue(const KV_Point<double> &location) const override;
    void EndQuerySession() const override;
    void Hash(KV_Hasher &h) const override;
    void SaveState(KV_RegistryFolder *folder, Dravik_Case *aCase) const override;
    void LoadState(const KV_RegistryFolder *folder, Dravik_Case *aCase) override;
    void DisplayEditDialogBox() override;

    // The name made absolute against the folder of the current case file.
    static KV_FileName ExpandFileName(const KV_FileName &fileName);

    const KV_FileName &GetFileName() const { return FileName; }
    void SetFileName(const KV_FileName &fileName) { FileName = fileName; }

protected:
    // Runs a loader's body so that any failure leaves an empty polygon and a null field.
    static void LoadGuarded(KVCG_Polygon &boundingPolygon, ScalarFieldHandle &scalarField,
                            const std::function<void()> &body);

private:
    KV_FileName FileName;
    mutable KVCG_Polygon CachedBoundingPolygon;
    mutable ScalarFieldHandle ScalarField;
    mutable KVGIS_CoordinateSystemTransformation QueryTransformation;
};

using Dravik_ElevationDataSourceImp_File = Dravik_TerrainDataSourceImp_File<Dravik_TerrainFamily::Elevation>;
using Dravik_ImpedanceDataSourceImp_File = Dravik_TerrainDataSourceImp_File<Dravik_TerrainFamily::Impedance>;

// A rectangle of longitude (x) and latitude (y) on the default datum as a closed polygon (south-west,
// south-east, north-east, north-west, south-west) in storage coordinates.
KVCG_Polygon Dravik_TerrainFile_LongLatRectangleInStoreageCoords(const KV_Rectangle<double> &rectangle);
// The area a terrain file covers, a polygon in the file's own coordinate system, in storage
// coordinates; a corner that is not a number, or that lies beyond what the system holds (no place on
// the earth: a latitude beyond a pole, a projected coordinate far beyond the earth's), is refused
// naming the file and the corner, before the transformation of the area is asked for.
KVCG_Polygon Dravik_TerrainFile_AreaInStoreageCoords(const KVCG_Polygon &area,
                                                     const KVGIS_CoordinateSystem &system,
                                                     const KV_FileName &fileName);

// The "<first><absolute path><second>" text of a loader's error about one file.
KV_String Dravik_TerrainFileErrorText(const char *before, const KV_FileName &fileName, const char *after);

// The file name of the open case, whose folder a new file source starts in and a relative file
// name is read from. The case's file handling, above the terrain, installs it at start-up; without
// it there is no open case.
void Dravik_SetTerrainFileCaseFileNameSource(KV_FileName (*source)());
// The folder of the open case's file, with its separator, where a relative file name is read
// from; empty while no case file is open.
KV_String Dravik_TerrainFile_CaseFolder();
