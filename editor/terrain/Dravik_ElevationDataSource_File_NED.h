#pragma once
// National Elevation Dataset GridFloat pairs as elevation sources: a raw file of 32-bit floats in
// metres (".flt") with a text header of the same name (".hdr") giving the size, the rectangle, the
// byte order and the no-data value. The samples are placed from edge to edge of the header's
// rectangle, so the field's spacing is width / (ncols - 1), not the cell size: a sample sits at
// most half a cell from the centre of its cell, where the format itself puts it.

#include "Dravik_ElevationDataSource_File.h"

class Dravik_ElevationDataSourceImp_File_NED : public Dravik_ElevationDataSourceImp_File {
public:
    static constexpr int32_t TypeId = 4;

    Dravik_ElevationDataSourceImp_File_NED() : Dravik_ElevationDataSourceImp_File(TypeId) {}
    Dravik_ElevationDataSourceImp *Clone() const override {
        return new Dravik_ElevationDataSourceImp_File_NED(*this);
    }

    KV_String GetFileTypeName() const override { return "National Elevation Dataset GridFloat File"; }
    KV_String GetDefaultFileExtension() const override { return "flt"; }
    void LoadFile(const KV_FileName &fileName, KVCG_Polygon &boundingPolygon, ScalarFieldHandle &scalarField,
                  KVGIS_CoordinateSystem &coordinateSystem, bool loadScalarField) const override;
};

// What a GridFloat header holds.
struct Dravik_GridFloatHeader {
    int32_t NCols = 0;
    int32_t NRows = 0;
    double XLLCorner = 0.0;
    double YLLCorner = 0.0;
    double CellSize = 0.0;
    bool MostSignificantByteFirst = false;
    double NoDataValue = -9999.0;
};

// Reads the header file; errors name the file and the line.
Dravik_GridFloatHeader Dravik_ReadGridFloatHeader(const KV_FileName &headerFileName);
