#pragma once
// The contents of one ESRI shapefile held in memory: its points, lines and areas, each with an
// optional attribute record from the companion dBase file, with the coordinates read from a file
// converted to long/lat. Datasets are read from the main and dBase files (the index and projection
// files are not read; the caller names the file's coordinate system in the load options), shared
// through the dataset cache by equal load options, streamed shape by shape to callbacks, or built
// in memory and saved as main, index and dBase files. Every count, length and part index of a file
// is checked against what remains of its record before it is used.

#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"

#include "KVADT_Record.h"
#include "KVADT_Table.h"
#include "KVCG_Line.h"

#include "KV_Array.h"
#include "KV_CachedDataManager.h"
#include "KV_FileName.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"
#include "KV_SeekableStreamSink.h"

#include <cstdint>

class KV_FileReplacementSet;
class KVGIS_CoordinateSystemTransformation;
class KVGIS_ShapefileFileDataset;
struct KVGIS_ShapefileFileDataset_PointInfoStruct;
struct KVGIS_ShapefileFileDataset_LineInfoStruct;
struct KVGIS_ShapefileFileDataset_AreaInfoStruct;

// Receives the shapes of a file in file order instead of the dataset storing them.
class KVGIS_ShapefileLoadCallbacksType {
public:
    virtual ~KVGIS_ShapefileLoadCallbacksType() = default;
    virtual void ProcessPoint(const KVGIS_ShapefileFileDataset_PointInfoStruct &point) = 0;
    virtual void ProcessLine(const KVGIS_ShapefileFileDataset_LineInfoStruct &line) = 0;
    virtual void ProcessArea(const KVGIS_ShapefileFileDataset_AreaInfoStruct &area) = 0;
};

// What to load and how. Only the file names, the coordinate system and LoadAttributeData tell two
// cache entries apart; how errors are delivered and where shapes go do not.
struct KVGIS_ShapefileLoadOptions {
    KV_FileName Filename;         // as the user gave it; named in messages
    KV_FileName ResolvedFilename; // the ".shp" file opened; the ".dbf" name is derived from it
    KVGIS_CoordinateSystem CoordinateSystem = KVGIS_CreateCoordinateSystem_LongLat();
    bool LoadAttributeData = true;
    bool ReportErrors = true; // report and leave the dataset empty; false: throw
    KVGIS_ShapefileLoadCallbacksType *ShapefileLoadCallbacks = nullptr; // not owned

    bool operator==(const KVGIS_ShapefileLoadOptions &other) const;
    bool operator!=(const KVGIS_ShapefileLoadOptions &other) const { return !(*this == other); }
};
KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_ShapefileLoadOptions &options);
uint32_t KV_Quick32BitHash(const KVGIS_ShapefileLoadOptions &options);

struct KVGIS_ShapefileFileDataset_PointInfoStruct {
    KV_Point<double> Point;
    KVADT_Record Record; // empty without attribute data
};

struct KVGIS_ShapefileFileDataset_LineInfoStruct {
    KVGIS_ShapefileFileDataset_LineInfoStruct() {}
    KVGIS_ShapefileFileDataset_LineInfoStruct(const KVCG_Line &line, const KVADT_Record &record)
        : Line(line), Record(record) {}
    KVCG_Line Line; // one segment per part of the file
    KVADT_Record Record;
};

struct KVGIS_ShapefileFileDataset_AreaInfoStruct {
    KVGIS_ShapefileFileDataset_AreaInfoStruct() {}
    KVGIS_ShapefileFileDataset_AreaInfoStruct(const KVCG_Polygon &area, const KVADT_Record &record)
        : Area(area), Record(record) {}
    KVCG_Polygon Area; // one closed segment per ring, in file order and orientation
    KVADT_Record Record;
};

using KVGIS_ShapefileFileDatasetHandle =
    KV_CachedDataHandle<KVGIS_ShapefileLoadOptions, KVGIS_ShapefileFileDataset>;

class KVGIS_ShapefileFileDataset {
public:
    KVGIS_ShapefileFileDataset() = default;
    // Loads the file; failures are reported or thrown as the options say.
    explicit KVGIS_ShapefileFileDataset(const KVGIS_ShapefileLoadOptions &options);

    // Empties the three lists; the attribute flag and schema stay.
    void Clear();
    void LoadFromFile(const KVGIS_ShapefileLoadOptions &options);

    const KV_Array<KVGIS_ShapefileFileDataset_PointInfoStruct> &GetPointInfo() const { return PointInfo; }
    const KV_Array<KVGIS_ShapefileFileDataset_LineInfoStruct> &GetLineInfo() const { return LineInfo; }
    const KV_Array<KVGIS_ShapefileFileDataset_AreaInfoStruct> &GetAreaInfo() const { return AreaInfo; }
    void SetPointInfo(const KV_Array<KVGIS_ShapefileFileDataset_PointInfoStruct> &points);
    void SetLineInfo(const KV_Array<KVGIS_ShapefileFileDataset_LineInfoStruct> &lines);
    void SetAreaInfo(const KV_Array<KVGIS_ShapefileFileDataset_AreaInfoStruct> &areas);

    static KVGIS_CoordinateSystem GetDatasetCoordinateSystem() {
        return KVGIS_CreateCoordinateSystem_LongLat();
    }
    KV_Rectangle<double> GetBoundingBox() const;

    bool HasAttributeData() const { return AttributeDataFlag; }
    const KVADT_RecordSchema &GetAttributeRecordSchema() const;
    // Only while the dataset holds no shapes; records added afterwards must have the schema.
    void SetAttributeRecordSchema(const KVADT_RecordSchema &schema);

    static const char *GetSHPFileExtension() { return "shp"; }
    static const char *GetSHXFileExtension() { return "shx"; }
    static const char *GetDBFFileExtension() { return "dbf"; }
    static const char *GetPRJFileExtension() { return "prj"; }
    // The code page file written beside the attribute file.
    static const char *GetCPGFileExtension() { return "cpg"; }

    // Whether the file begins with the shapefile file code; never throws.
    static bool ContainsShapefileData(const KV_FileName &fileName);
    // Hands every shape of the file to the options' callbacks; nothing is kept.
    static void LoadShapefileUsingCallbacks(const KVGIS_ShapefileLoadOptions &options);

    // Writes the main, index and (with attribute data) dBase files of a dataset holding one kind
    // of shape. Each file is written beside its target under a temporary name and all of them are
    // renamed over the targets only once complete, so a failed save leaves the old files as they
    // were. Beside them goes the projection file (".prj", the well-known text) of the output
    // system, which is where a GIS looks for a shapefile's coordinate system; a local X-Y system
    // has no such text and gets none.
    void SaveToFile(const KV_FileName &fileName, const KVGIS_CoordinateSystem &outputSystem) const;
    // As above, for coordinates that are already in recordsSystem though held as long/lat (as the
    // exports hold them): transformed to outputSystem, with the projection file of recordsSystem.
    void SaveToFile(const KV_FileName &fileName, const KVGIS_CoordinateSystem &outputSystem,
                    const KVGIS_CoordinateSystem &recordsSystem) const;
    // As above, with the files written into a set the caller puts in place, with files of its own,
    // once all of them are written; a stale projection file goes only then.
    void SaveToFile(KV_FileReplacementSet &files, const KV_FileName &fileName,
                    const KVGIS_CoordinateSystem &outputSystem,
                    const KVGIS_CoordinateSystem &recordsSystem) const;

private:
    KV_Array<KVGIS_ShapefileFileDataset_PointInfoStruct> PointInfo;
    KV_Array<KVGIS_ShapefileFileDataset_LineInfoStruct> LineInfo;
    KV_Array<KVGIS_ShapefileFileDataset_AreaInfoStruct> AreaInfo;
    bool AttributeDataFlag = false;
    KVADT_RecordSchema AttributeRecordSchema;
    mutable bool BoundingBoxCacheValid = false;
    mutable KV_Rectangle<double> BoundingBox;

    class Reader;
    class Writer;

    void ValidateBoundingBoxCache() const;
};

bool KVGIS_ShapefileFileDataset_ContainsShapefileData(const KV_FileName &fileName);
KVGIS_ShapefileFileDatasetHandle
KVGIS_ShapefileFileDataset_GetHandle(const KVGIS_ShapefileLoadOptions &options);
// The number of datasets the shapefile cache holds now; for tests of sharing.
int32_t KVGIS_ShapefileFileDataset_GetNumCachedDatasets();
