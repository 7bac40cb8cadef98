/*
 * Loads an ARC/INFO shapefile and its dBase rows into arrays of points, lines and areas in the
 * dataset's coordinate system, or hands each element to the caller's callbacks. The constructor
 * checks the main file, then LoadFromFile runs a one-use Reader, which walks the records in file
 * order, gives each a bounded cursor, and pairs it with the next attribute row. The Reader moves
 * its arrays into the dataset at the end of the walk, so a failed load leaves no partial geometry
 * there. Handles come from a cache keyed by the load options, and the bounding box is computed on
 * first request and dropped whenever geometry is replaced.
 */
#include "KVGIS_ShapefileFileDataset.h"

#include "KVGIS_CoordinateSystemTransformation.h"
#include "KVGIS_ShapefileFormat.h"

#include "KVDBF_Utils.h"

#include "KV_Assert.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FieldList.h"
#include "KV_FileStreamSource.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_MD4.h"
#include "KV_ProgressReportService.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace KVGIS_ShapefileFormat;

namespace {
constexpr char SourceFile[] = "lib/KVGIS_ShapefileFileDataset";
// The title of a reported read error and equally the name of the exception LoadFromFile throws, so
// both ways of failing read the same.
const char *const ReadErrorTitle = "Error reading ARC/INFO Shapefile";

// Keyed by the load options through their equality and hash, so requests with equal options share
// one loaded dataset.
KV_CachedDataManager<KVGIS_ShapefileLoadOptions, KVGIS_ShapefileFileDataset>
    ShapefileDatasetCachedDataManager;

// The Z and M data after the x/y data of a record are never read: every record ends where its
// content length says, so a Z record without measures cannot shift the records after it.
bool IsPointType(int32_t t) {
    return t == Shape_Point || t == Shape_PointZ || t == Shape_PointM;
}
// These three kinds start alike, with a 32-byte box, a count and the x/y pairs, so ReadMultiPoint
// serves them all.
bool IsMultiPointType(int32_t t) {
    return t == Shape_MultiPoint || t == Shape_MultiPointZ || t == Shape_MultiPointM;
}
bool IsLineType(int32_t t) {
    return t == Shape_PolyLine || t == Shape_PolyLineZ || t == Shape_PolyLineM;
}
bool IsAreaType(int32_t t) {
    return t == Shape_Polygon || t == Shape_PolygonZ || t == Shape_PolygonM;
}

// Takes an offset from the start of the main file, not from the record. It does not return, so the
// checks that call it need no path of their own afterwards.
[[noreturn]] void ThrowCorrupt(int64_t fileOffset) {
    KV_Exception e("Corrupt Shapefile", "The shapefile is corrupt.");
    e.AppendToDescription(KV_Format("The damage was found at byte {$1} of the main file.", fileOffset));
    throw e;
}

// A bounded view of one record's content: every read is checked against the record's end, which
// was itself checked against the end of the file.
class ContentCursor {
public:
    // fileOffset is where data[0] lies in the main file; it serves error messages and plays no
    // part in the reading.
    ContentCursor(const unsigned char *data, int64_t size, int64_t fileOffset)
        : Data(data), Size(size), FileOffset(fileOffset) {}

    // Compares with what is left instead of adding n to the position, so a huge n cannot overflow
    // the test. With a size of 20 and a position of 4, Need(16) passes and Need(17) throws, naming
    // the byte at FileOffset + 4. A negative n is refused too, so the cursor cannot move
    // backwards.
    void Need(int64_t n) const {
        if (n < 0 || Size - Position < n)
            ThrowCorrupt(FileOffset + Position);
    }
    void Skip(int64_t n) {
        Need(n);
        Position += n;
    }
    // Record contents are little-endian, while the file code and the record headers are
    // big-endian; Run reads those with ReadInt32BE.
    int32_t Int32LE() {
        Need(4);
        const int32_t v = ReadInt32LE(Data + Position);
        Position += 4;
        return v;
    }
    KV_Point<double> Point() {
        Need(16);
        KV_Point<double> p(ReadDoubleLE(Data + Position), ReadDoubleLE(Data + Position + 8));
        Position += 16;
        return p;
    }
    // A point of an array already checked with Need, by its index from the cursor's position.
    KV_Point<double> PointAt(int64_t index) const {
        const unsigned char *p = Data + Position + 16 * index;
        return KV_Point<double>(ReadDoubleLE(p), ReadDoubleLE(p + 8));
    }
    int64_t GetRemaining() const { return Size - Position; }
    int64_t GetFileOffset() const { return FileOffset + Position; }

private:
    // Not owned: it points into the source's raw data or into the Reader's RecordBuffer, which the
    // next record overwrites, so a cursor is good for its own record only.
    const unsigned char *Data;
    int64_t Size;
    int64_t Position = 0;
    int64_t FileOffset;
};

KV_String ShapefileAbsolutePath(const KV_FileName &name) {
    return name.GetShortestPathName();
}
} // namespace

// --- load options ---

bool KVGIS_ShapefileLoadOptions::operator==(const KVGIS_ShapefileLoadOptions &other) const {
    // ReportErrors and ShapefileLoadCallbacks take no part: options that differ only in them are
    // equal, and so are the same cache key.
    return Filename == other.Filename && ResolvedFilename == other.ResolvedFilename &&
           CoordinateSystem == other.CoordinateSystem && LoadAttributeData == other.LoadAttributeData;
}

// Covers the same four fields as operator==. A field added to one must be added to the other, or
// options that hash apart could compare equal.
KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_ShapefileLoadOptions &options) {
    return h << options.Filename << options.ResolvedFilename << options.CoordinateSystem
             << static_cast<uint8_t>(options.LoadAttributeData ? 1 : 0);
}

uint32_t KV_Quick32BitHash(const KVGIS_ShapefileLoadOptions &options) {
    KV_Hasher h;
    h << options;
    return h.GetHash().GetLower32Bits();
}

// --- the reader ---

// Reads one main file (and its dBase file) into a dataset or into the options' callbacks.
class KVGIS_ShapefileFileDataset::Reader {
public:
    // Keeps references to both arguments, which must outlive it. The counters and arrays start
    // empty here and are not reset by Run, so a Reader serves one load.
    Reader(KVGIS_ShapefileFileDataset &dataset, const KVGIS_ShapefileLoadOptions &options)
        : Dataset(dataset), Options(options), Callbacks(options.ShapefileLoadCallbacks) {}

    void Run();

private:
    KVGIS_ShapefileFileDataset &Dataset;
    const KVGIS_ShapefileLoadOptions &Options;
    KVGIS_ShapefileLoadCallbacksType *Callbacks;
    KVGIS_CoordinateSystemTransformation Transformation;
    // Set in Run when the transformation is the identity; ToLongLat then returns vertices bit for
    // bit as the file has them.
    bool IdentityTransformation = false;
    KVADT_Table AttributeTable;
    // Has no rows until OpenAttributeTable sets it, and steps forward once per record from then
    // on.
    KV_ReadOnlyIterator<KVADT_Record> AttributeRows{nullptr};
    KV_FileName DBFName;
    KV_AutosizeArray<KVGIS_ShapefileFileDataset_PointInfoStruct> Points;
    KV_AutosizeArray<KVGIS_ShapefileFileDataset_LineInfoStruct> Lines;
    KV_AutosizeArray<KVGIS_ShapefileFileDataset_AreaInfoStruct> Areas;
    // How many elements of the growing arrays are really filled; Finish cuts the arrays to these
    // counts. They stay zero when callbacks take the elements.
    int32_t NumPoints = 0, NumLines = 0, NumAreas = 0;
    // Used when the source offers no raw data; kept between records so that its memory is reused.
    std::vector<unsigned char> RecordBuffer;
    // The record being read, counted from 1 as the file lists them.
    int64_t RecordNumber = 0;

    void OpenAttributeTable();
    KVADT_Record TakeAttributeRecord(bool shapeNeedsOne);
    // A vertex of the record being read, checked as it is read: a coordinate that is not a number, or
    // one beyond what the file's coordinate system holds, has no place on the earth and would end
    // the transformations of every layer drawn from it.
    KV_Point<double> ToLongLat(const KV_Point<double> &p) const;
    // The text of why completes a sentence after "which", as in "is not a finite number".
    [[noreturn]] void ThrowVertexRefused(const KV_Point<double> &p, const char *why) const;
    void ReadRecord(int32_t shapeType, ContentCursor &content);
    void ReadPoint(ContentCursor &content);
    void ReadMultiPoint(ContentCursor &content);
    // The parts of a line or area record, built into one segment per part.
    void ReadParts(ContentCursor &content, KVCG_Line &into, bool closeRings);
    void AddPoint(const KV_Point<double> &p, const KVADT_Record &record);
    void Finish();
};

void KVGIS_ShapefileFileDataset::Reader::OpenAttributeTable() {
    DBFName = Options.ResolvedFilename;
    // The dBase file is looked for beside the resolved file, under the same name with its
    // extension replaced, while the messages name the file as the caller gave it.
    DBFName.SetExtension(GetDBFFileExtension(), KV_FileName::ReplaceExisting);
    if (!KV_FileUtils::FileExists(DBFName))
        throw KV_Exception("", "The dBase file " + DBFName.GetPathName() +
                                   ", which should contain the attribute data associated with shape file " +
                                   Options.Filename.GetPathName() + ", could not be found.");
    KV_SeekableStreamSource source = KV_CreateFileStreamSource(DBFName.GetPathName(), 0);
    if (!KVDBF_Utils::IsDBFFile(source))
        throw KV_Exception("", "The file " + DBFName.GetPathName() +
                                   ", which should be a dBase file containing the attribute data associated "
                                   "with shapefile " +
                                   Options.Filename.GetPathName() + ", is not a valid dBase file.");
    // The check before this may have moved the position, and the table must be read from its first
    // byte.
    source.SetPosition(0, KV_SeekableStreamSource::PositionReferencePoint_Start);
    AttributeTable = KVDBF_Utils::ReadTable(source, DBFName.GetPathName());
    AttributeRows = AttributeTable.GetReadOnlyRecordIterator();
    // Written straight into the dataset before any record is read, so the schema is already there
    // when callbacks receive their first element.
    Dataset.AttributeRecordSchema = AttributeTable.GetRecordSchema();
    Dataset.AttributeDataFlag = true;
}

// The dBase file pairs its rows with the main file's records by position, so every record takes
// its row, also one that yields no shape (a null record); only a record that yields a shape needs
// one to exist.
KVADT_Record KVGIS_ShapefileFileDataset::Reader::TakeAttributeRecord(bool shapeNeedsOne) {
    // Without attribute data the iterator was never set up, so this test must come before any use
    // of it.
    if (!Options.LoadAttributeData)
        return KVADT_Record();
    if (!AttributeRows.IsValid()) {
        if (!shapeNeedsOne)
            return KVADT_Record();
        throw KV_Exception("", "The dBase file " + DBFName.GetPathName() +
                                   ", which should contain the attribute data associated with shape file " +
                                   Options.ResolvedFilename.GetPathName() +
                                   ", does not contain enough records.");
    }
    KVADT_Record record = AttributeRows.Value();
    AttributeRows.Increment();
    return record;
}

void KVGIS_ShapefileFileDataset::Reader::ThrowVertexRefused(const KV_Point<double> &p,
                                                            const char *why) const {
    throw KV_Exception("",
                       KV_Format("Record {$1} of the shapefile holds the vertex ({$2}, {$3}), which {$4}.",
                                 RecordNumber, KV_FieldNumberText(p.x), KV_FieldNumberText(p.y), why));
}

KV_Point<double> KVGIS_ShapefileFileDataset::Reader::ToLongLat(const KV_Point<double> &p) const {
    // Must come before the bound below: a NaN compares false with everything, so the bound alone
    // would let it through.
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        ThrowVertexRefused(p, "is not a finite number");
    // A long/lat file is held to the same bound, not to the longitudes and latitudes: the shapefiles
    // the exports write hold projected coordinates, read back as long/lat unchanged.
    if (std::fabs(p.x) > KVGIS_MostCoordinateOfAFile || std::fabs(p.y) > KVGIS_MostCoordinateOfAFile)
        ThrowVertexRefused(p, "lies beyond what its coordinate system holds");
    if (IdentityTransformation)
        return p;
    const KV_Point<double> mapped = Transformation.Transform(p);
    // A finite vertex within the bound can still fall outside what the projection can invert, so
    // the result is checked as well. The message gives the vertex as the file holds it, not the
    // mapped one.
    if (!std::isfinite(mapped.x) || !std::isfinite(mapped.y))
        ThrowVertexRefused(p, "lies beyond what its coordinate system holds");
    return mapped;
}

// The one place where both point and multipoint records deliver their points, either to the
// callbacks or to the next free place of the growing array.
void KVGIS_ShapefileFileDataset::Reader::AddPoint(const KV_Point<double> &p, const KVADT_Record &record) {
    KVGIS_ShapefileFileDataset_PointInfoStruct element{p, record};
    if (Callbacks)
        Callbacks->ProcessPoint(element);
    else
        Points[NumPoints++] = std::move(element);
}

void KVGIS_ShapefileFileDataset::Reader::ReadPoint(ContentCursor &content) {
    const KV_Point<double> p = ToLongLat(content.Point());
    AddPoint(p, TakeAttributeRecord(true));
}

// Each point becomes an element of its own, and all of them carry the record's single attribute
// row: a record of 3 points uses 1 row and adds 3 elements.
void KVGIS_ShapefileFileDataset::Reader::ReadMultiPoint(ContentCursor &content) {
    content.Skip(32);
    const int32_t count = content.Int32LE();
    // Dividing avoids a product that could overflow: with 50 bytes left, 50 / 16 is 3, so a count
    // of 3 passes and 4 is corrupt. The reported offset goes back 4 bytes to the count itself.
    if (count < 0 || content.GetRemaining() / 16 < count)
        ThrowCorrupt(content.GetFileOffset() - 4);
    // Taken once, before the loop, to keep rows and records in step. An empty multipoint still
    // uses up its row but does not fail when the rows have run out.
    const KVADT_Record record = TakeAttributeRecord(count > 0);
    for (int32_t i = 0; i < count; ++i)
        AddPoint(ToLongLat(content.Point()), record);
}

// Checks both counts and all part starts before it reads a vertex, so neither can size an
// allocation or index a point beyond the record. Empty parts are dropped; a record with no parts
// gives empty geometry, which its caller still stores with its row.
void KVGIS_ShapefileFileDataset::Reader::ReadParts(ContentCursor &content, KVCG_Line &into, bool closeRings) {
    content.Skip(32);
    const int64_t countsOffset = content.GetFileOffset();
    const int32_t numParts = content.Int32LE();
    const int32_t numPoints = content.Int32LE();
    // The sizes are computed in 64 bits, since 16 times a large 32-bit count would overflow. 2
    // parts and 9 points need 4 * 2 + 16 * 9 = 152 bytes.
    if (numParts < 0 || numPoints < 0 ||
        content.GetRemaining() < 4 * static_cast<int64_t>(numParts) + 16 * static_cast<int64_t>(numPoints))
        ThrowCorrupt(countsOffset);
    // One entry more than there are parts: the last holds the point count, so each part ends where
    // the next begins. Starts 0 and 5 with 9 points give 0, 5, 9, hence parts of 5 and 4 points.
    std::vector<int32_t> starts(static_cast<size_t>(numParts) + 1);
    for (int32_t i = 0; i < numParts; ++i) {
        const int64_t at = content.GetFileOffset();
        starts[i] = content.Int32LE();
        // Starts may repeat, which makes an empty part, but may not decrease, or a part would have
        // a negative length.
        if (starts[i] < 0 || starts[i] > numPoints || (i > 0 && starts[i] < starts[i - 1]))
            ThrowCorrupt(at);
    }
    starts[numParts] = numPoints;
    // From here PointAt reads without checks of its own; this covers every index the loop uses,
    // since no start exceeds numPoints.
    content.Need(16 * static_cast<int64_t>(numPoints));
    // Room for one place per part beyond its points, and a second one for the closing point of a
    // ring: 2 rings with 9 points in all give 2 * 2 + 9 = 13.
    into = KVCG_Line(numParts * (closeRings ? 2 : 1) + numPoints);
    for (int32_t part = 0; part < numParts; ++part) {
        const int32_t n = starts[part + 1] - starts[part];
        if (n == 0)
            continue; // an empty part would make an empty segment, which the geometry does not hold
        // A ring may gain one vertex, when its last point differs from its first, so room for n +
        // 1 is asked for.
        into.BeginSegment_Fast(closeRings ? n + 1 : n);
        for (int32_t k = starts[part]; k < starts[part + 1]; ++k)
            into.AddPoint(ToLongLat(content.PointAt(k)));
        if (closeRings)
            static_cast<KVCG_Polygon &>(into).InsureLastPointEqualsFirst();
        into.EndSegment();
    }
    content.Skip(16 * static_cast<int64_t>(numPoints));
}

// Every branch that returns normally asks for the record's attribute row exactly once. A new
// branch must do the same, or all later shapes get the row of another record.
void KVGIS_ShapefileFileDataset::Reader::ReadRecord(int32_t shapeType, ContentCursor &content) {
    if (IsPointType(shapeType)) {
        ReadPoint(content);
    } else if (IsMultiPointType(shapeType)) {
        ReadMultiPoint(content);
    } else if (IsLineType(shapeType)) {
        KVGIS_ShapefileFileDataset_LineInfoStruct element;
        ReadParts(content, element.Line, false);
        element.Record = TakeAttributeRecord(true);
        if (Callbacks)
            Callbacks->ProcessLine(element);
        else
            Lines[NumLines++] = std::move(element);
    } else if (IsAreaType(shapeType)) {
        KVGIS_ShapefileFileDataset_AreaInfoStruct element;
        ReadParts(content, element.Area, true);
        element.Record = TakeAttributeRecord(true);
        if (Callbacks)
            Callbacks->ProcessArea(element);
        else
            Areas[NumAreas++] = std::move(element);
    } else if (shapeType < Shape_Null || shapeType > LastShapeType) {
        // Numbers outside the format's range are refused as damage, while numbers within it that
        // none of the branches above reads are passed over below.
        throw KV_Exception("", KV_Format("Record {$1} of the shapefile has the shape type {$2}, which no "
                                         "shapefile holds.",
                                         RecordNumber, shapeType));
    } else {
        TakeAttributeRecord(false); // null and unsupported records keep their own row
    }
}

// Walks the main file from header to end by the content lengths, without the index file. Attribute
// data is opened first, so a problem with the dBase file ends the load before any element is
// delivered.
void KVGIS_ShapefileFileDataset::Reader::Run() {
    if (Options.LoadAttributeData)
        OpenAttributeTable();

    KV_SeekableStreamSource source = KV_CreateFileStreamSource(Options.ResolvedFilename.GetPathName(), 0);
    const int64_t length = source.GetLength();
    const auto *raw = static_cast<const unsigned char *>(source.GetRawSourceData());
    unsigned char header[HeaderSize];
    if (length < 4)
        ThrowCorrupt(0);
    // The code is read and judged before the rest of the header, so a short file of another kind
    // is reported as not being a shapefile instead of as corrupt.
    source.Get(header, 4);
    if (ReadInt32BE(header) != FileCode)
        throw KV_Exception("", "Improper file code - this file is not a valid ARC/INFO shapefile.");
    if (length < HeaderSize)
        ThrowCorrupt(4);
    source.Get(header + 4, HeaderSize - 4);

    // Must be set before the first record, since ToLongLat applies it to each vertex.
    Transformation = KVGIS_GetTransformation(Options.CoordinateSystem, GetDatasetCoordinateSystem());
    IdentityTransformation = dynamic_cast<const KVGIS_IdentityCoordinateSystemTransformationReference *>(
                                 Transformation.GetReference()) != nullptr;

    // Progress is counted in bytes and held at INT32_MAX, because the task counts in 32 bits while
    // a file's length may exceed them.
    KV_ProgressReportService_Task task("Loading ARC/INFO Shapefile " + Options.Filename.GetFileName(),
                                       static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX)));
    int64_t position = HeaderSize;
    while (position < length) {
        task.UpdateNumStepsComplete(static_cast<int32_t>(std::min<int64_t>(position, INT32_MAX)));
        unsigned char recordHeader[RecordHeaderSize];
        if (length - position < RecordHeaderSize)
            ThrowCorrupt(position);
        source.Get(recordHeader, RecordHeaderSize);
        // The length is in 16-bit words and leaves out the record header. A plain point has 4 + 16
        // = 20 bytes, stored as 10; at position 100 with an 8-byte header its content starts at
        // 108 and the next record at 128. The record number in the header's first 4 bytes is not
        // used.
        const int32_t contentWords = ReadInt32BE(recordHeader + 4);
        const int64_t contentSize = 2 * static_cast<int64_t>(contentWords);
        // Every record holds at least its shape type, and ends within the file.
        if (contentWords < 2 || contentSize > length - position - RecordHeaderSize)
            ThrowCorrupt(position);
        const int64_t contentStart = position + RecordHeaderSize;
        const unsigned char *content = nullptr;
        // When the source can show its data directly, the content is read in place without a copy;
        // otherwise it goes through the buffer.
        if (raw) {
            content = raw + contentStart;
        } else {
            RecordBuffer.resize(static_cast<size_t>(contentSize));
            source.Get(RecordBuffer.data(), static_cast<int32_t>(contentSize));
            content = RecordBuffer.data();
        }
        ContentCursor cursor(content, contentSize, contentStart);
        ++RecordNumber;
        // The shape type is read before ReadRecord runs, so the cursor it receives stands just
        // after the type.
        ReadRecord(cursor.Int32LE(), cursor);
        // Computed from the content length, not from how far the cursor got, so unread Z and M
        // data or padding is stepped over.
        position = contentStart + contentSize;
        // In the raw case the source has moved past the record header only; in the buffered case
        // Get has already moved it past the content.
        if (raw)
            source.SetPosition(position, KV_SeekableStreamSource::PositionReferencePoint_Start);
    }
    Finish();
}

// Reached only when every record was read. With callbacks the counts are zero and the dataset
// receives empty arrays.
void KVGIS_ShapefileFileDataset::Reader::Finish() {
    Points.SetLength(NumPoints, KVGIS_ShapefileFileDataset_PointInfoStruct());
    Lines.SetLength(NumLines, KVGIS_ShapefileFileDataset_LineInfoStruct());
    Areas.SetLength(NumAreas, KVGIS_ShapefileFileDataset_AreaInfoStruct());
    Dataset.PointInfo = std::move(Points);
    Dataset.LineInfo = std::move(Lines);
    Dataset.AreaInfo = std::move(Areas);
    Dataset.BoundingBoxCacheValid = false;
}

// --- the dataset ---

KVGIS_ShapefileFileDataset::KVGIS_ShapefileFileDataset(const KVGIS_ShapefileLoadOptions &options) {
    KV_String title, message;
    if (!KV_FileUtils::FileExists(options.ResolvedFilename)) {
        title = "Cannot Open Shapefile";
        message =
            "The ARC/INFO Shapefile '" + ShapefileAbsolutePath(options.Filename) + "' could not be found.\n";
    } else if (!ContainsShapefileData(options.ResolvedFilename)) {
        title = "Cannot Read Shapefile";
        message = "The file '" + ShapefileAbsolutePath(options.Filename) +
                  "' does not appear to be a valid ARC/INFO Shapefile (SHP) file.\n";
    } else {
        LoadFromFile(options);
        return;
    }
    if (options.ReportErrors)
        KV_ReportError(title, message, KV_ReportErrorLevel_Error);
    else
        throw KV_Exception(title, message);
}

void KVGIS_ShapefileFileDataset::Clear() {
    PointInfo = KV_Array<KVGIS_ShapefileFileDataset_PointInfoStruct>();
    LineInfo = KV_Array<KVGIS_ShapefileFileDataset_LineInfoStruct>();
    AreaInfo = KV_Array<KVGIS_ShapefileFileDataset_AreaInfoStruct>();
    BoundingBoxCacheValid = false;
    BoundingBox = KV_Rectangle<double>();
}

// Replaces whatever geometry the dataset held. Elements already handed to callbacks before a
// failure are not taken back. The path is added to the description for both the report and the
// thrown exception.
void KVGIS_ShapefileFileDataset::LoadFromFile(const KVGIS_ShapefileLoadOptions &options) {
    BoundingBoxCacheValid = false;
    Clear();
    try {
        Reader(*this, options).Run();
    } catch (KV_Exception &e) {
        e.AppendToDescription("This error occurred while attempting to load the ARC/INFO Shapefile \"" +
                              options.Filename.GetPathName() + "\".");
        Clear();
        if (options.ReportErrors) {
            KV_ReportError(ReadErrorTitle, e.GetDescription(), KV_ReportErrorLevel_Error);
            return;
        }
        e.SetName(ReadErrorTitle);
        throw KV_Exception(e.GetName(), e.GetDescription());
    }
}

void KVGIS_ShapefileFileDataset::SetPointInfo(
    const KV_Array<KVGIS_ShapefileFileDataset_PointInfoStruct> &points) {
    PointInfo = points;
    BoundingBoxCacheValid = false;
}

void KVGIS_ShapefileFileDataset::SetLineInfo(
    const KV_Array<KVGIS_ShapefileFileDataset_LineInfoStruct> &lines) {
    LineInfo = lines;
    BoundingBoxCacheValid = false;
}

void KVGIS_ShapefileFileDataset::SetAreaInfo(
    const KV_Array<KVGIS_ShapefileFileDataset_AreaInfoStruct> &areas) {
    AreaInfo = areas;
    BoundingBoxCacheValid = false;
}

const KVADT_RecordSchema &KVGIS_ShapefileFileDataset::GetAttributeRecordSchema() const {
    KV_AssertText(HasAttributeData(), "HasAttributeData()", SourceFile);
    return AttributeRecordSchema;
}

// The schema must be set while the dataset holds no elements, since existing records would belong
// to another schema; the Set functions for points, lines and areas come afterwards.
void KVGIS_ShapefileFileDataset::SetAttributeRecordSchema(const KVADT_RecordSchema &schema) {
    KV_AssertText(PointInfo.GetLength() == 0, "PointInfo .GetLength() == 0", SourceFile);
    KV_AssertText(LineInfo.GetLength() == 0, "LineInfo .GetLength() == 0", SourceFile);
    KV_AssertText(AreaInfo.GetLength() == 0, "AreaInfo .GetLength() == 0", SourceFile);
    BoundingBoxCacheValid = false;
    AttributeDataFlag = true;
    AttributeRecordSchema = schema;
}

KV_Rectangle<double> KVGIS_ShapefileFileDataset::GetBoundingBox() const {
    if (!BoundingBoxCacheValid)
        ValidateBoundingBoxCache();
    return BoundingBox;
}

// Runs from const GetBoundingBox when the cache is out of date. A dataset without geometry gives
// the default rectangle.
void KVGIS_ShapefileFileDataset::ValidateBoundingBoxCache() const {
    KV_AssertText(!BoundingBoxCacheValid, "not BoundingBoxCacheValid", SourceFile);
    KV_Rectangle<double> box;
    bool first = true;
    auto add = [&](const KV_Rectangle<double> &r) {
        // The first rectangle replaces the default one instead of being joined to it, so the
        // default cannot stretch the result. Points (10, 20) and (30, 50) give a box from 10 to 30
        // by 20 to 50, without the origin.
        box = first ? r : KV_Union(box, r);
        first = false;
    };
    for (int32_t i = 0; i < PointInfo.GetLength(); ++i)
        add(KV_Rectangle<double>(PointInfo[i].Point.x, PointInfo[i].Point.y, 0, 0));
    // Empty lines, and empty areas below, can come from records without parts and have no extent
    // to add.
    for (int32_t i = 0; i < LineInfo.GetLength(); ++i)
        if (!LineInfo[i].Line.IsEmpty())
            add(LineInfo[i].Line.GetBoundingBox());
    for (int32_t i = 0; i < AreaInfo.GetLength(); ++i)
        if (!AreaInfo[i].Area.IsEmpty())
            add(AreaInfo[i].Area.GetBoundingBox());
    BoundingBox = box;
    BoundingBoxCacheValid = true;
}

// Looks at the file code alone, so true does not promise that the records can be read; Run checks
// those. A file that cannot be opened or read gives false instead of an exception.
bool KVGIS_ShapefileFileDataset::ContainsShapefileData(const KV_FileName &fileName) {
    try {
        KV_SeekableStreamSource source = KV_CreateFileStreamSource(fileName.GetPathName(), 0);
        if (source.GetLength() - source.GetPosition() < 4)
            return false;
        unsigned char code[4];
        source.Get(code, 4);
        return ReadInt32BE(code) == FileCode;
    } catch (const KV_Exception &) {
        return false;
    }
}

void KVGIS_ShapefileFileDataset::LoadShapefileUsingCallbacks(const KVGIS_ShapefileLoadOptions &options) {
    KV_AssertText(options.ShapefileLoadCallbacks, "LoadOptions.ShapefileLoadCallbacks", SourceFile);
    if (!options.ShapefileLoadCallbacks)
        return;
    // The constructor does the whole load and the callbacks take the elements, so the object has
    // nothing to keep. It goes around the cache, where a dataset already loaded for equal options
    // would mean no callbacks at all.
    KVGIS_ShapefileFileDataset discarded(options);
}

bool KVGIS_ShapefileFileDataset_ContainsShapefileData(const KV_FileName &fileName) {
    return KVGIS_ShapefileFileDataset::ContainsShapefileData(fileName);
}

KVGIS_ShapefileFileDatasetHandle
KVGIS_ShapefileFileDataset_GetHandle(const KVGIS_ShapefileLoadOptions &options) {
    return ShapefileDatasetCachedDataManager.GetHandle(options);
}

int32_t KVGIS_ShapefileFileDataset_GetNumCachedDatasets() {
    return ShapefileDatasetCachedDataManager.GetNumEntries();
}
