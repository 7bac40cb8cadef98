#pragma once
// The drawing of an ASCII AutoCAD DXF file as points, open lines and closed areas in long/lat: the
// POINT, LINE and POLYLINE entities of its BLOCKS and ENTITIES sections, X and Y only, taken from a
// coordinate system the caller names. Everything else in the file is passed over. Datasets are
// shared through a cache keyed by file name and coordinate system; GUI thread only.

#include "KVGIS_CoordinateSystem.h"

#include "KVCG_Line.h"

#include "KV_Array.h"
#include "KV_CachedDataManager.h"
#include "KV_FileName.h"
#include "KV_MD4.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"

#include <cstdint>

struct KVGIS_DXFLoadOptions {
    KVGIS_DXFLoadOptions();
    KVGIS_DXFLoadOptions(const KV_FileName &filename, const KVGIS_CoordinateSystem &coordinateSystem)
        : Filename(filename), CoordinateSystem(coordinateSystem) {}

    bool operator==(const KVGIS_DXFLoadOptions &other) const {
        return Filename == other.Filename && CoordinateSystem == other.CoordinateSystem;
    }
    bool operator!=(const KVGIS_DXFLoadOptions &other) const { return !(*this == other); }

    KV_FileName Filename;
    // The system of the file's X and Y values.
    KVGIS_CoordinateSystem CoordinateSystem;
};

uint32_t KV_Quick32BitHash(const KVGIS_DXFLoadOptions &options);

struct KVGIS_DXFFileDataset_PointInfoStruct {
    KV_Point<double> Point;
};

struct KVGIS_DXFFileDataset_LineInfoStruct {
    KVGIS_DXFFileDataset_LineInfoStruct() {}
    explicit KVGIS_DXFFileDataset_LineInfoStruct(const KVCG_Line &line) : Line(line) {}
    KVCG_Line Line;
};

struct KVGIS_DXFFileDataset_AreaInfoStruct {
    KVGIS_DXFFileDataset_AreaInfoStruct() {}
    explicit KVGIS_DXFFileDataset_AreaInfoStruct(const KVCG_Polygon &area) : Area(area) {}
    KVCG_Polygon Area;
};

class KVGIS_DXFFileDataset {
public:
    KVGIS_DXFFileDataset() = default;
    // Reads the file; a missing, foreign or damaged file is reported and leaves the dataset empty.
    explicit KVGIS_DXFFileDataset(const KVGIS_DXFLoadOptions &options);

    void LoadFromFile(const KVGIS_DXFLoadOptions &options);
    void Clear();

    const KV_Array<KVGIS_DXFFileDataset_PointInfoStruct> &GetPointInfo() const { return PointInfo; }
    const KV_Array<KVGIS_DXFFileDataset_LineInfoStruct> &GetLineInfo() const { return LineInfo; }
    const KV_Array<KVGIS_DXFFileDataset_AreaInfoStruct> &GetAreaInfo() const { return AreaInfo; }
    void SetPointInfo(const KV_Array<KVGIS_DXFFileDataset_PointInfoStruct> &points);
    void SetLineInfo(const KV_Array<KVGIS_DXFFileDataset_LineInfoStruct> &lines);
    void SetAreaInfo(const KV_Array<KVGIS_DXFFileDataset_AreaInfoStruct> &areas);
    // In degrees; computed on the first request after a change.
    KV_Rectangle<double> GetBoundingBox() const;

    // True when the file begins with the right-aligned group code "  0" of an ASCII DXF file.
    static bool ContainsDXFData(const KV_FileName &fileName);
    static KV_String GetDXFFileExtension() { return "dxf"; }

private:
    void ValidateBoundingBoxCache() const;

    KV_Array<KVGIS_DXFFileDataset_PointInfoStruct> PointInfo;
    KV_Array<KVGIS_DXFFileDataset_LineInfoStruct> LineInfo;
    KV_Array<KVGIS_DXFFileDataset_AreaInfoStruct> AreaInfo;
    mutable bool BoundingBoxCacheValid = false;
    mutable KV_Rectangle<double> BoundingBoxCache;
};

using KVGIS_DXFFileDatasetHandle = KV_CachedDataHandle<KVGIS_DXFLoadOptions, KVGIS_DXFFileDataset>;

bool KVGIS_DXFFileDataset_ContainsDXFData(const KV_FileName &fileName);
KVGIS_DXFFileDatasetHandle KVGIS_DXFFileDataset_GetHandle(const KVGIS_DXFLoadOptions &options);
