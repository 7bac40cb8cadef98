#pragma once
// USGS Digital Line Graph files (level 3, optional distribution format, UTM coordinates) read into
// nodes, lines and areas with their attribute codes, every coordinate in longitude/latitude. The
// dataset also joins lines to their nodes and areas and builds an area's border polygon on demand.
// Datasets are shared through a cache keyed by file name and datum; GUI thread only.

#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_Datum.h"
#include "KVGIS_MapDisplayScheme_Condition.h"

#include "KVCG_Line.h"

#include "KV_Array.h"
#include "KV_CachedDataManager.h"
#include "KV_FileName.h"
#include "KV_MD4.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"

#include <cstdint>

struct KVGIS_DLGLoadOptions {
    KVGIS_DLGLoadOptions() : Datum(KVGIS_Datum_Default) {}
    KVGIS_DLGLoadOptions(const KV_FileName &filename, const KVGIS_Datum &datum)
        : Filename(filename), Datum(datum) {}

    bool operator==(const KVGIS_DLGLoadOptions &other) const {
        return Filename == other.Filename && Datum == other.Datum;
    }
    bool operator!=(const KVGIS_DLGLoadOptions &other) const { return !(*this == other); }

    KV_FileName Filename;
    // The horizontal datum of the file's UTM coordinates.
    KVGIS_Datum Datum;
};

KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_DLGLoadOptions &options);
uint32_t KV_Quick32BitHash(const KVGIS_DLGLoadOptions &options);

struct KVGIS_DigitalLineGraphFileDataset_NodeInfoStruct {
    KV_Point<double> Location{0, 0};
    KVGIS_MapDisplayScheme_DLGAttributeCodeList AttributeCodes;
    int32_t NumConnectedLines = 0;
    // Lines that start or end here; filled by the topology step.
    KV_AutosizeArray<int32_t> ConnectedLines;
};

struct KVGIS_DigitalLineGraphFileDataset_LineInfoStruct {
    KVGIS_DigitalLineGraphFileDataset_LineInfoStruct() {}

    // One segment with the line's points in file order.
    KVCG_Line Coordinates;
    KVGIS_MapDisplayScheme_DLGAttributeCodeList AttributeCodes;
    // Element indices (the file's id minus 1, so -1 stands for none).
    int32_t StartNode = 0;
    int32_t EndNode = 0;
    int32_t LeftArea = 0;
    int32_t RightArea = 0;
};

struct KVGIS_DigitalLineGraphFileDataset_AreaInfoStruct {
    KVGIS_DigitalLineGraphFileDataset_AreaInfoStruct() {}

    KVGIS_MapDisplayScheme_DLGAttributeCodeList AttributeCodes;
    int32_t NumBorderLines = 0;
    // Lines with this area on exactly one side; filled by the topology step.
    KV_AutosizeArray<int32_t> BorderLines;

    // The area around all others carries the single code 0 0.
    bool IsOutsideArea() const;
    // The border lines joined into closed rings, built on the first call and kept.
    KVCG_Polygon
    GetBorderPolygon(const KV_Array<KVGIS_DigitalLineGraphFileDataset_LineInfoStruct> &lines) const;

private:
    mutable KVCG_Polygon BorderPolygonCache;
};

class KVGIS_DigitalLineGraphFileDataset {
public:
    // Loads the file; problems are reported, never thrown, and leave the dataset empty or partial.
    explicit KVGIS_DigitalLineGraphFileDataset(const KVGIS_DLGLoadOptions &options);

    const KV_Array<KVGIS_DigitalLineGraphFileDataset_NodeInfoStruct> &GetNodeInfo() const { return Nodes; }
    const KV_Array<KVGIS_DigitalLineGraphFileDataset_LineInfoStruct> &GetLineInfo() const { return Lines; }
    const KV_Array<KVGIS_DigitalLineGraphFileDataset_AreaInfoStruct> &GetAreaInfo() const { return Areas; }
    const KV_Rectangle<double> &GetBoundingBox() const { return BoundingBox; }
    KVGIS_CoordinateSystem GetCoordinateSystem() const;
    // Every dataset hashes alike; a layer's checksum combines this with its scheme's digest.
    void Hash(KV_Hasher &h) const;
    void Clear();

private:
    void LoadStateFromFile(const KVGIS_DLGLoadOptions &options);
    void ComputeTopologicalConnections();

    KV_Array<KVGIS_DigitalLineGraphFileDataset_NodeInfoStruct> Nodes;
    KV_Array<KVGIS_DigitalLineGraphFileDataset_LineInfoStruct> Lines;
    KV_Array<KVGIS_DigitalLineGraphFileDataset_AreaInfoStruct> Areas;
    KV_Rectangle<double> BoundingBox;
};

using KVGIS_DigitalLineGraphFileDatasetHandle =
    KV_CachedDataHandle<KVGIS_DLGLoadOptions, KVGIS_DigitalLineGraphFileDataset>;

// Any name may hold line-graph data; only loading judges the content.
bool KVGIS_DigitalLineGraphFileDataset_ContainsDLGData(const KV_FileName &fileName);
KVGIS_DigitalLineGraphFileDatasetHandle
KVGIS_DigitalLineGraphFileDataset_GetHandle(const KVGIS_DLGLoadOptions &options);
// The number of datasets the cache holds.
int32_t KVGIS_DigitalLineGraphFileDataset_GetNumCachedDatasets();
