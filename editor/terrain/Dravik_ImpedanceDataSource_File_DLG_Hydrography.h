#pragma once
// The areas of a Digital Line Graph hydrography file as an impedance source. Each area gets a flow
// resistivity from its attribute codes (open water, marsh, glacier and the like); a query answers
// the first area, in the file's order, that contains the point, and no value elsewhere. The file
// is read through the shared line-graph dataset cache, keyed by the file name and the datum.

#include "Dravik_TerrainDataSource.h"

#include "KVGIS_CoordinateSystemTransformation.h"
#include "KVGIS_Datum.h"
#include "KVGIS_DigitalLineGraphFileDataset.h"
#include "KV_FileName.h"

#include <memory>
#include <vector>

class Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography : public Dravik_ImpedanceDataSourceImp {
public:
    static constexpr int32_t TypeId = 3;

    struct AreaInfoType {
        KVCG_Polygon BorderPolygon; // the dataset's coordinate system
        double Impedance = 0.0;
    };

    Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography();
    Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography(
        const Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography &other);
    Dravik_ImpedanceDataSourceImp *Clone() const override {
        return new Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography(*this);
    }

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

    KV_String GetFileTypeName() const { return "Digital Line Graph (DLG) Hydrography (HYF) File"; }
    KV_String GetDefaultFileExtension() const { return "dlg"; }
    // Reads the already expanded file; a failure leaves an empty polygon and no dataset.
    void LoadFile(const KV_FileName &fileName, KVCG_Polygon &boundingPolygon,
                  KVGIS_DigitalLineGraphFileDatasetHandle &dataset, KVGIS_CoordinateSystem &coordinateSystem,
                  bool loadDataset) const;

    // The flow resistivity of an area with these codes; -1 when they give none.
    static double ComputeImpedanceFromAttributes(const KVGIS_MapDisplayScheme_DLGAttributeCodeList &codes);

    const KV_FileName &GetFileName() const { return FileName; }
    void SetFileName(const KV_FileName &fileName) { FileName = fileName; }
    const KVGIS_Datum &GetDatum() const { return Datum; }
    void SetDatum(const KVGIS_Datum &datum) { Datum = datum; }

private:
    KV_FileName FileName;
    KVGIS_Datum Datum;
    mutable KVCG_Polygon CachedBoundingPolygon;
    mutable std::unique_ptr<std::vector<AreaInfoType>> AreaInfoTable;
    mutable KVGIS_CoordinateSystemTransformation QueryTransformation;
};
