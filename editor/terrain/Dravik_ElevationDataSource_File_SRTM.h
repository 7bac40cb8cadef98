#pragma once
// Shuttle Radar Topography Mission tiles as elevation sources. A tile is one file per one-degree
// cell, named after the cell's south-west corner (N33W107): n x n big-endian 16-bit samples in
// metres, n = 1201 or 3601, rows from north to south, the outermost rows and columns on the cell's
// edges. -32768 marks a missing sample, which is filled from its neighbours.

#include "Dravik_ElevationDataSource_File.h"

class Dravik_ElevationDataSourceImp_File_SRTM : public Dravik_ElevationDataSourceImp_File {
public:
    static constexpr int32_t TypeId = 3;

    Dravik_ElevationDataSourceImp_File_SRTM() : Dravik_ElevationDataSourceImp_File(TypeId) {}
    Dravik_ElevationDataSourceImp *Clone() const override {
        return new Dravik_ElevationDataSourceImp_File_SRTM(*this);
    }

    KV_String GetFileTypeName() const override { return "Shuttle Radar Topography Mission File"; }
    KV_String GetDefaultFileExtension() const override { return "hgt"; }
    void LoadFile(const KV_FileName &fileName, KVCG_Polygon &boundingPolygon, ScalarFieldHandle &scalarField,
                  KVGIS_CoordinateSystem &coordinateSystem, bool loadScalarField) const override;
};

// The south-west corner (longitude, latitude, whole degrees) a tile's base name gives; throws the
// name error, quoting the name as written, when it does not follow the convention.
KV_Point<double> Dravik_SRTM_ParseTileName(const KV_String &baseName);
