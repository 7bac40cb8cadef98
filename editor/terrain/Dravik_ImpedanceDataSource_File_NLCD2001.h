#pragma once
// National Land Cover Data 2001 rasters as impedance sources. A raster is three files of one base
// name: the cells (".bil", one byte of land-cover class per cell, rows from north to south), an
// ESRI header (".hdr") and an ArcInfo projection file (".prj") giving its Albers equal-area
// coordinates. Each class becomes a flow resistivity through the source's own code table; a class
// the table does not list has no value, so the next source or the chunk's default applies.

#include "Dravik_ElevationDataSource_File.h"

#include "KV_Array.h"

class Dravik_ImpedanceDataSourceImp_File_NLCD2001 : public Dravik_ImpedanceDataSourceImp_File {
public:
    static constexpr int32_t TypeId = 4;

    struct GroundCoverCodeStruct {
        GroundCoverCodeStruct() = default;
        GroundCoverCodeStruct(int32_t code, double impedance, const KV_String &description)
            : CodeValue(code), ImpedanceValue(impedance), CodeDescription(description) {}
        int32_t CodeValue = 0;
        double ImpedanceValue = 0.0;
        KV_String CodeDescription;
    };

    Dravik_ImpedanceDataSourceImp_File_NLCD2001();
    Dravik_ImpedanceDataSourceImp *Clone() const override {
        return new Dravik_ImpedanceDataSourceImp_File_NLCD2001(*this);
    }

    void SetUserOptionsToDefault() override;
    void Hash(KV_Hasher &h) const override;
    void SaveState(KV_RegistryFolder *folder, Dravik_Case *aCase) const override;
    void LoadState(const KV_RegistryFolder *folder, Dravik_Case *aCase) override;

    KV_String GetFileTypeName() const override { return "National Land Cover Data (NLCD) 2001 .bil File"; }
    KV_String GetDefaultFileExtension() const override { return "bil"; }
    void LoadFile(const KV_FileName &fileName, KVCG_Polygon &boundingPolygon, ScalarFieldHandle &scalarField,
                  KVGIS_CoordinateSystem &coordinateSystem, bool loadScalarField) const override;

    // The impedance of each class code 0 to 255; -1 for a code the table does not list. A later
    // row with the same code wins; a row whose code lies outside 0 to 255 is left out.
    KV_Array<double> CreateGroundCoverCodeToImpedanceValueLookupTable() const;

    const std::vector<GroundCoverCodeStruct> &GetGroundCoverCodes() const { return GroundCoverCodes; }
    void SetGroundCoverCodes(std::vector<GroundCoverCodeStruct> codes) {
        GroundCoverCodes = std::move(codes);
    }
    static const std::vector<GroundCoverCodeStruct> &GetDefaultValue_GroundCoverCodes();

private:
    std::vector<GroundCoverCodeStruct> GroundCoverCodes;
};

KV_Hasher &operator<<(KV_Hasher &h,
                      const Dravik_ImpedanceDataSourceImp_File_NLCD2001::GroundCoverCodeStruct &code);

// An angle of the projection file from its degrees as written, minutes and seconds: the sign is
// the written degrees' (so "-0 30 0" is -0.5 and "0 30 0" is 0.5).
double Dravik_NLCD2001_AngleFromDegreesMinutesSeconds(const KV_String &degreesText, double degrees,
                                                      double minutes, double seconds);
