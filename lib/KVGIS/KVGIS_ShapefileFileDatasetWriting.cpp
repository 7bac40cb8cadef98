// Saving a shapefile dataset as main, index and dBase files.

#include "KVGIS_CoordinateSystemTransformation.h"
#include "KVGIS_ShapefileFileDataset.h"
#include "KVGIS_ShapefileFormat.h"

#include "KVCG_PolygonBinOp.h"
#include "KVDBF_Utils.h"

#include "KVLOW_WINBASE.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileStreamSink.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"

#include <w32_kernel.h>

#include <cstdint>
#include <vector>

using namespace KVGIS_ShapefileFormat;

namespace {
constexpr char SourceFile[] = "lib/KVGIS_ShapefileFileDataset";
constexpr double RedundantPointTolerance = 9e-8; // degrees of long/lat
constexpr size_t SinkBufferSize = 1 << 20;
// A file length and a content length are counts of 16-bit words in a signed 32-bit field.
constexpr int64_t MaxWords = INT32_MAX;

// A file sink written in large blocks: records are assembled in memory and the sink sees one
// write per megabyte, not one per number.
class BlockSink {
public:
    explicit BlockSink(const KV_String &fileName) : Sink(KV_CreateFileStreamSink(fileName, 0)) {
        Buffer.reserve(SinkBufferSize);
    }
    unsigned char *Append(size_t n) {
        if (Buffer.size() + n > SinkBufferSize)
            FlushBuffer();
        const size_t at = Buffer.size();
        Buffer.resize(at + n);
        return Buffer.data() + at;
    }
    int64_t GetPosition() const { return Written + static_cast<int64_t>(Buffer.size()); }
    void FlushBuffer() {
        if (!Buffer.empty())
            Sink.Put(Buffer.data(), static_cast<int32_t>(Buffer.size()));
        Written += static_cast<int64_t>(Buffer.size());
        Buffer.clear();
    }
    // Writes bytes at the start of the file after everything else has been written.
    void Rewrite(const unsigned char *data, int32_t count) {
        FlushBuffer();
        Sink.SetPosition(0, KV_SeekableStreamSink::PositionReferencePoint_Start);
        Sink.Put(data, count);
        Sink.SetPosition(0, KV_SeekableStreamSink::PositionReferencePoint_End);
    }
    void Close() {
        FlushBuffer();
        Sink.Flush();
        Sink = KV_SeekableStreamSink();
    }

private:
    KV_SeekableStreamSink Sink;
    std::vector<unsigned char> Buffer;
    int64_t Written = 0;
};

// A target that names a folder could not be replaced; it is refused before anything is written.
void RefuseFolderTarget(const KV_FileName &target) {
    if (KV_FileUtils::DirectoryExists(target.GetPathName()))
        throw KV_Exception("Error occurred while writing to file",
                           KV_Format("The file \"{$1}\" cannot be written: a folder of that name exists.",
                                     target.GetAbsolutePathName()));
}

[[noreturn]] void ThrowTooLarge(const KV_FileName &fileName) {
    throw KV_Exception("Shapefile too large",
                       "The shapefile " + fileName.GetPathName() +
                           " cannot be written: its data exceed the 4 GB that a shapefile's 32-bit lengths "
                           "can describe.");
}

// Files written under temporary names beside their targets; the destructor removes whatever was
// not moved into place.
class TemporaryFiles {
public:
    ~TemporaryFiles() {
        for (const KV_FileName &name : Names)
            KVLOW_WINBASE::DeleteFile_DoNotThrowException(name.GetPathName().GetCharPtr());
    }
    KV_FileName Create(const KV_FileName &target) {
        KV_FileName name =
            KV_FileUtils::GetTemporaryFileName(target.GetBase() + "~", "tmp", target.GetPath());
        Names.push_back(name);
        Targets.push_back(target);
        return name;
    }
    // Renames every file over its target, in creation order. The rename is the system's own call,
    // whose failure the wrapper layer would report as a fatal error; here it is an ordinary error.
    // When one fails, the files of this set already moved are taken away again, so that no new
    // main file stands beside an index it does not match.
    void MoveIntoPlace() {
        std::vector<KV_FileName> moved;
        while (!Names.empty()) {
            if (!::MoveFileExA(Names.front().GetPathName().GetCharPtr(),
                               Targets.front().GetPathName().GetCharPtr(), MOVEFILE_REPLACE_EXISTING)) {
                for (const KV_FileName &name : moved)
                    KVLOW_WINBASE::DeleteFile_DoNotThrowException(name.GetPathName().GetCharPtr());
                throw KV_Exception("Error occurred while writing to file",
                                   KV_Format("The file \"{$1}\" could not be replaced.",
                                             Targets.front().GetAbsolutePathName()));
            }
            moved.push_back(Targets.front());
            Names.erase(Names.begin());
            Targets.erase(Targets.begin());
        }
    }

private:
    std::vector<KV_FileName> Names;
    std::vector<KV_FileName> Targets;
};
} // namespace

// Writes the records of one save; the main and index files grow together, the header box is that
// of the records as written.
class KVGIS_ShapefileFileDataset::Writer {
public:
    Writer(const KVGIS_ShapefileFileDataset &dataset, const KV_FileName &fileName, BlockSink &main,
           BlockSink &index)
        : Dataset(dataset), FileName(fileName), Main(main), Index(index) {}

    void WriteFileHeader(int32_t shapeType);
    void WritePoints(KVGIS_CoordinateSystemTransformation transformation, int32_t &recordNumber,
                     KVADT_Table &attributeTable);
    void WriteLines(KVGIS_CoordinateSystemTransformation transformation, int32_t &recordNumber,
                    KVADT_Table &attributeTable);
    void WriteAreas(KVGIS_CoordinateSystemTransformation transformation, int32_t &recordNumber,
                    KVADT_Table &attributeTable);
    // Rewrites both headers with the files' final lengths and the records' box.
    void FixUpHeaderFileLength();

private:
    const KVGIS_ShapefileFileDataset &Dataset;
    const KV_FileName &FileName;
    BlockSink &Main;
    BlockSink &Index;
    int32_t ShapeType = Shape_Null;
    KV_Rectangle<double> Box;
    bool BoxStarted = false;

    void Header(unsigned char *h, int64_t lengthBytes) const;
    void AddToBox(const KV_Rectangle<double> &r) {
        Box = BoxStarted ? KV_Union(Box, r) : r;
        BoxStarted = true;
    }
    // The index entry and the main record header; answers where the content goes.
    unsigned char *BeginRecord(int32_t &recordNumber, int64_t contentBytes);
    void WritePoly(const KVCG_Line &shape, int32_t type, int32_t &recordNumber);
};

void KVGIS_ShapefileFileDataset::Writer::Header(unsigned char *h, int64_t lengthBytes) const {
    unsigned char *p = PutInt32BE(h, FileCode);
    for (int i = 0; i < 5; ++i)
        p = PutInt32BE(p, 0);
    p = PutInt32BE(p, static_cast<int32_t>(lengthBytes / 2));
    p = PutInt32LE(p, Version);
    p = PutInt32LE(p, ShapeType);
    p = PutDoubleLE(p, Box.x);
    p = PutDoubleLE(p, Box.y);
    p = PutDoubleLE(p, Box.x + Box.width);
    p = PutDoubleLE(p, Box.y + Box.height);
    for (int i = 0; i < 4; ++i)
        p = PutDoubleLE(p, 0.0);
}

void KVGIS_ShapefileFileDataset::Writer::WriteFileHeader(int32_t shapeType) {
    ShapeType = shapeType;
    Header(Main.Append(HeaderSize), 0);
    Header(Index.Append(HeaderSize), 0);
}

void KVGIS_ShapefileFileDataset::Writer::FixUpHeaderFileLength() {
    unsigned char h[HeaderSize];
    Header(h, Main.GetPosition());
    Main.Rewrite(h, HeaderSize);
    Header(h, Index.GetPosition());
    Index.Rewrite(h, HeaderSize);
}

unsigned char *KVGIS_ShapefileFileDataset::Writer::BeginRecord(int32_t &recordNumber, int64_t contentBytes) {
    const int64_t contentWords = contentBytes / 2;
    const int64_t at = Main.GetPosition();
    if (contentWords > MaxWords || (at + RecordHeaderSize + contentBytes) / 2 > MaxWords)
        ThrowTooLarge(FileName);
    unsigned char *ix = Index.Append(IndexRecordSize);
    ix = PutInt32BE(ix, static_cast<int32_t>(at / 2));
    PutInt32BE(ix, static_cast<int32_t>(contentWords));
    unsigned char *p = Main.Append(static_cast<size_t>(RecordHeaderSize + contentBytes));
    p = PutInt32BE(p, ++recordNumber);
    return PutInt32BE(p, static_cast<int32_t>(contentWords));
}

void KVGIS_ShapefileFileDataset::Writer::WritePoints(KVGIS_CoordinateSystemTransformation transformation,
                                                     int32_t &recordNumber, KVADT_Table &attributeTable) {
    const auto &points = Dataset.GetPointInfo();
    for (int32_t i = 0; i < points.GetLength(); ++i) {
        const KV_Point<double> p = transformation.Transform(points[i].Point);
        if (Dataset.HasAttributeData())
            attributeTable.AppendRecord(points[i].Record);
        unsigned char *c = BeginRecord(recordNumber, 2 * PointContentWords);
        c = PutInt32LE(c, Shape_Point);
        c = PutDoubleLE(c, p.x);
        PutDoubleLE(c, p.y);
        AddToBox(KV_Rectangle<double>(p.x, p.y, 0, 0));
    }
}

void KVGIS_ShapefileFileDataset::Writer::WritePoly(const KVCG_Line &shape, int32_t type,
                                                   int32_t &recordNumber) {
    int64_t numParts = 0, numPoints = 0;
    {
        KVCG_LineIterator it(shape);
        for (; it.IsAnotherSegment(); it.NextSegment()) {
            ++numParts;
            numPoints += it.GetNumPointsInCurrentSegment();
        }
    }
    const KV_Rectangle<double> box = shape.GetBoundingBox();
    unsigned char *c = BeginRecord(recordNumber, PolyContentFixedSize + 4 * numParts + 16 * numPoints);
    c = PutInt32LE(c, type);
    c = PutDoubleLE(c, box.x);
    c = PutDoubleLE(c, box.y);
    c = PutDoubleLE(c, box.x + box.width);
    c = PutDoubleLE(c, box.y + box.height);
    c = PutInt32LE(c, static_cast<int32_t>(numParts));
    c = PutInt32LE(c, static_cast<int32_t>(numPoints));
    int32_t start = 0;
    KVCG_LineIterator it(shape);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        c = PutInt32LE(c, start);
        start += it.GetNumPointsInCurrentSegment();
    }
    KVCG_LineIterator pts(shape);
    for (; pts.IsAnotherSegment(); pts.NextSegment())
        for (; pts.IsAnotherPoint(); pts.NextPoint()) {
            const KVCG_Point p = pts.GetPoint();
            c = PutDoubleLE(c, p.x);
            c = PutDoubleLE(c, p.y);
        }
    AddToBox(box);
}

void KVGIS_ShapefileFileDataset::Writer::WriteLines(KVGIS_CoordinateSystemTransformation transformation,
                                                    int32_t &recordNumber, KVADT_Table &attributeTable) {
    const auto &lines = Dataset.GetLineInfo();
    for (int32_t i = 0; i < lines.GetLength(); ++i) {
        const KVCG_Line cleaned =
            KVCG_RemoveDegenerateSegments(KVCG_RemoveRedundantPoints(lines[i].Line, RedundantPointTolerance));
        const KVCG_Line shape = transformation.Transform(cleaned);
        if (shape.IsEmpty())
            continue;
        if (Dataset.HasAttributeData())
            attributeTable.AppendRecord(lines[i].Record);
        WritePoly(shape, Shape_PolyLine, recordNumber);
    }
}

void KVGIS_ShapefileFileDataset::Writer::WriteAreas(KVGIS_CoordinateSystemTransformation transformation,
                                                    int32_t &recordNumber, KVADT_Table &attributeTable) {
    const auto &areas = Dataset.GetAreaInfo();
    for (int32_t i = 0; i < areas.GetLength(); ++i) {
        KVCG_Polygon cleaned = KVCG_RemoveDegenerateSegments(
            KVCG_RemoveIntersections(KVCG_RemoveRedundantPoints(areas[i].Area, RedundantPointTolerance)));
        // Outer rings clockwise and holes counter-clockwise (y north): the interior on the right.
        cleaned.SetInteriorWindingDirection(KVCG_Polygon::Interior_OnRight);
        const KVCG_Polygon shape = transformation.Transform(cleaned);
        if (shape.IsEmpty())
            continue;
        if (Dataset.HasAttributeData())
            attributeTable.AppendRecord(areas[i].Record);
        WritePoly(shape, Shape_Polygon, recordNumber);
    }
}

void KVGIS_ShapefileFileDataset::SaveToFile(const KV_FileName &fileName,
                                            const KVGIS_CoordinateSystem &outputSystem) const {
    // A shapefile holds one kind of shape; refused before any file is touched.
    const int32_t numKinds =
        (PointInfo.GetLength() > 0) + (LineInfo.GetLength() > 0) + (AreaInfo.GetLength() > 0);
    if (numKinds > 1)
        throw KV_Exception("",
                           "ShapeFiles can contain either point, line, or area shapes, put not a combination "
                           "of these shapes.  An attempt was made to save a ShapeFile dataset that contained "
                           "more than one type of shape.");
    const int32_t shapeType = PointInfo.GetLength() > 0  ? Shape_Point
                              : LineInfo.GetLength() > 0 ? Shape_PolyLine
                              : AreaInfo.GetLength() > 0 ? Shape_Polygon
                                                         : Shape_Null;

    KV_FileName indexName = fileName, dbfName = fileName;
    indexName.SetExtension(GetSHXFileExtension(), KV_FileName::ReplaceExisting);
    dbfName.SetExtension(GetDBFFileExtension(), KV_FileName::ReplaceExisting);
    RefuseFolderTarget(fileName);
    RefuseFolderTarget(indexName);
    if (HasAttributeData())
        RefuseFolderTarget(dbfName);
    const KVGIS_CoordinateSystemTransformation transformation =
        KVGIS_GetTransformation(GetDatasetCoordinateSystem(), outputSystem);
    KVADT_Table attributeTable(
        AttributeRecordSchema, "Attributes",
        HasAttributeData() ? PointInfo.GetLength() + LineInfo.GetLength() + AreaInfo.GetLength() : 0);

    TemporaryFiles temporaries;
    {
        BlockSink main(temporaries.Create(fileName).GetPathName());
        BlockSink index(temporaries.Create(indexName).GetPathName());
        Writer writer(*this, fileName, main, index);
        writer.WriteFileHeader(shapeType);
        int32_t recordNumber = 0;
        writer.WritePoints(transformation, recordNumber, attributeTable);
        writer.WriteLines(transformation, recordNumber, attributeTable);
        writer.WriteAreas(transformation, recordNumber, attributeTable);
        writer.FixUpHeaderFileLength();
        main.Close();
        index.Close();
        if (HasAttributeData()) {
            KV_AssertText(recordNumber == attributeTable.GetNumRecords(),
                          "RecordNumber == AttributeTable.GetNumRecords()", SourceFile);
            KV_SeekableStreamSink dbf = KV_CreateFileStreamSink(temporaries.Create(dbfName).GetPathName(), 0);
            KVDBF_Utils::WriteTable(dbf, attributeTable);
            dbf.Flush();
        }
    }
    temporaries.MoveIntoPlace();
}
