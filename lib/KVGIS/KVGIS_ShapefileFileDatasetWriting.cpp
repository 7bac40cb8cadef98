// Saving a shapefile dataset as main, index and dBase files.

#include "KVGIS_CoordinateSystemTransformation.h"
#include "KVGIS_ShapefileFileDataset.h"
#include "KVGIS_ShapefileFormat.h"

#include "KVCG_PolygonBinOp.h"
#include "KVDBF_Utils.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileReplacement.h"
#include "KV_FileStreamSink.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"

#include <w32_kernel.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace KVGIS_ShapefileFormat;

namespace {
constexpr char SourceFile[] = "lib/KVGIS_ShapefileFileDataset";
constexpr double RedundantPointTolerance = 9e-8; // degrees of long/lat
constexpr size_t SinkBufferSize = 1 << 20;
// A file length and a content length are counts of 16-bit words in a signed 32-bit field.
constexpr int64_t MaxWords = INT32_MAX;

// ---- Recognising an area whose rings cross nowhere ----
//
// Removing self-intersections runs the polygon engine, which works in a rotated and perturbed
// frame and so moves every corner by about 1e-8 of its magnitude (centimetres at UTM northings).
// An area whose rings neither cross nor touch needs no repair and is written exactly as given.
// The test is conservative: an orientation too close to call counts as touching, which only sends
// the area through the engine as before.

struct AreaEdge {
    KVCG_Point A, B;
    double MinX, MaxX, MinY, MaxY;
    int32_t Ring, Index, RingSize;
};

// The sign of the turn a -> b -> c: +1 left, -1 right, 0 when rounding could change the answer.
int Orientation(const KVCG_Point &a, const KVCG_Point &b, const KVCG_Point &c) {
    const double left = (b.x - a.x) * (c.y - a.y), right = (b.y - a.y) * (c.x - a.x);
    const double det = left - right;
    const double bound = 1e-15 * (std::fabs(left) + std::fabs(right));
    return det > bound ? 1 : det < -bound ? -1 : 0;
}

bool AreConsecutive(const AreaEdge &e, const AreaEdge &f) {
    if (e.Ring != f.Ring)
        return false;
    const int32_t d = std::abs(e.Index - f.Index);
    return d == 1 || d == e.RingSize - 1;
}

// Consecutive edges meet at their shared corner; they may not fold back along each other.
bool ConsecutiveEdgesOverlap(const AreaEdge &e, const AreaEdge &f) {
    const bool fFollowsE = e.B.x == f.A.x && e.B.y == f.A.y;
    const AreaEdge &first = fFollowsE ? e : f, &second = fFollowsE ? f : e;
    const KVCG_Point &a = first.A, &b = first.B, &c = second.B;
    if (Orientation(a, b, c) != 0)
        return false;
    return (a.x - b.x) * (c.x - b.x) + (a.y - b.y) * (c.y - b.y) >= 0;
}

bool EdgesMeet(const AreaEdge &e, const AreaEdge &f) {
    const int o1 = Orientation(e.A, e.B, f.A), o2 = Orientation(e.A, e.B, f.B);
    const int o3 = Orientation(f.A, f.B, e.A), o4 = Orientation(f.A, f.B, e.B);
    return o1 * o2 <= 0 && o3 * o4 <= 0;
}

// The edges of every ring, closing edge included; false when a ring has a repeated corner in a
// row or fewer than three edges.
bool CollectEdges(const KVCG_Polygon &area, std::vector<AreaEdge> &edges) {
    KVCG_PolygonIterator it = area.GetIterator();
    int32_t ring = 0;
    for (; it.IsAnotherSegment(); it.NextSegment(), ++ring) {
        std::vector<KVCG_Point> corners;
        for (; it.IsAnotherPoint(); it.NextPoint())
            corners.push_back(it.GetPoint());
        if (corners.size() > 1 && corners.front().x == corners.back().x &&
            corners.front().y == corners.back().y)
            corners.pop_back();
        const int32_t n = static_cast<int32_t>(corners.size());
        if (n < 3)
            return false;
        for (int32_t i = 0; i < n; ++i) {
            const KVCG_Point &a = corners[i], &b = corners[(i + 1) % n];
            if (a.x == b.x && a.y == b.y)
                return false;
            edges.push_back({a, b, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                             std::max(a.y, b.y), ring, i, n});
        }
    }
    return !edges.empty();
}

bool IsSimpleArea(const KVCG_Polygon &area) {
    if (area.GetInteriorReversed())
        return false;
    std::vector<AreaEdge> edges;
    if (!CollectEdges(area, edges))
        return false;
    // Sweep in x: only edges whose x ranges overlap are compared.
    std::sort(edges.begin(), edges.end(),
              [](const AreaEdge &e, const AreaEdge &f) { return e.MinX < f.MinX; });
    for (size_t i = 0; i < edges.size(); ++i) {
        const AreaEdge &e = edges[i];
        for (size_t j = i + 1; j < edges.size() && edges[j].MinX <= e.MaxX; ++j) {
            const AreaEdge &f = edges[j];
            if (f.MinY > e.MaxY || f.MaxY < e.MinY)
                continue;
            if (AreConsecutive(e, f) ? ConsecutiveEdgesOverlap(e, f) : EdgesMeet(e, f))
                return false;
        }
    }
    return true;
}

// A file sink written in large blocks: records are assembled in memory and the sink sees one
// write per megabyte, not one per number.
class BlockSink {
public:
    explicit BlockSink(const KV_SeekableStreamSink &sink) : Sink(sink) { Buffer.reserve(SinkBufferSize); }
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
    // The file reaches the disk when its replacement puts it in place.
    void Close() {
        FlushBuffer();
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
        const KVCG_Polygon pruned = KVCG_RemoveRedundantPoints(areas[i].Area, RedundantPointTolerance);
        KVCG_Polygon cleaned =
            KVCG_RemoveDegenerateSegments(IsSimpleArea(pruned) ? pruned : KVCG_RemoveIntersections(pruned));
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
    SaveToFile(fileName, outputSystem, outputSystem);
}

void KVGIS_ShapefileFileDataset::SaveToFile(const KV_FileName &fileName,
                                            const KVGIS_CoordinateSystem &outputSystem,
                                            const KVGIS_CoordinateSystem &recordsSystem) const {
    KV_FileReplacementSet files;
    SaveToFile(files, fileName, outputSystem, recordsSystem);
    files.MoveIntoPlace();
}

void KVGIS_ShapefileFileDataset::SaveToFile(KV_FileReplacementSet &temporaries, const KV_FileName &fileName,
                                            const KVGIS_CoordinateSystem &outputSystem,
                                            const KVGIS_CoordinateSystem &recordsSystem) const {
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

    KV_FileName indexName = fileName, dbfName = fileName, codePageName = fileName, projectionName = fileName;
    indexName.SetExtension(GetSHXFileExtension(), KV_FileName::ReplaceExisting);
    dbfName.SetExtension(GetDBFFileExtension(), KV_FileName::ReplaceExisting);
    codePageName.SetExtension(GetCPGFileExtension(), KV_FileName::ReplaceExisting);
    projectionName.SetExtension(GetPRJFileExtension(), KV_FileName::ReplaceExisting);
    const bool hasProjectionText = recordsSystem.GetCoordinateSystemCode() != KVGIS_CoordinateSystemCode_XY;
    RefuseFolderTarget(fileName);
    RefuseFolderTarget(indexName);
    if (HasAttributeData()) {
        RefuseFolderTarget(dbfName);
        RefuseFolderTarget(codePageName);
    }
    if (hasProjectionText)
        RefuseFolderTarget(projectionName);
    const KVGIS_CoordinateSystemTransformation transformation =
        KVGIS_GetTransformation(GetDatasetCoordinateSystem(), outputSystem);
    KVADT_Table attributeTable(
        AttributeRecordSchema, "Attributes",
        HasAttributeData() ? PointInfo.GetLength() + LineInfo.GetLength() + AreaInfo.GetLength() : 0);

    {
        BlockSink main(temporaries.Create(fileName));
        BlockSink index(temporaries.Create(indexName));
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
            KV_SeekableStreamSink dbf = temporaries.Create(dbfName);
            KVDBF_Utils::WriteTable(dbf, attributeTable);
            const char *codePage = KVDBF_Utils::GetCodePageName();
            temporaries.Create(codePageName).Put(codePage, static_cast<int32_t>(std::strlen(codePage)));
        }
        if (hasProjectionText) {
            const KV_String text = recordsSystem.GetWellKnownTextRepresentation();
            temporaries.Create(projectionName).Put(text.GetCharPtr(), text.GetLength());
        }
    }
    temporaries.CloseFiles();
    // A projection file an earlier save in another system left would place these records wrongly.
    if (!hasProjectionText)
        temporaries.RemoveWhenInPlace(projectionName);
}
