/*
 * Reads the table of contents of a CADRG map into an array of boundary rectangles and an array of
 * frame files, and draws the frames that a canvas's clipping area touches. FileParser finds the
 * RPF header, settles the byte order and hands typed values to the loader. Rectangles are read
 * before frames, since a frame takes its position and size from its rectangle, which in turn maps
 * its grid cells to frame indices. An error in the table empties the dataset and is reported, and
 * an empty dataset draws nothing. Frame images are loaded when first drawn.
 */
#include "KVGIS_CADRGDataset.h"
#include "KVGIS_CADRGLocationSection.h"

#include "KVGIS_CoordinateSystemReference_LongLat.h"

#include "KVLOW_Char.h"
#include "KVPORT_EndianToggle.h"

#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_StringStream.h"

#include <cmath>
#include <cstring>

namespace {

constexpr char NITFTag[] = "NITF";
constexpr char RPFHeaderTag[] = "RPFHDR";
// The length field that follows the RPF header tag in the NITF user-defined data.
constexpr int32_t RPFHeaderTagLengthFieldSize = 5;
// In the units of the corners, degrees. It serves both as the allowed mismatch between corners and
// as the size a rectangle must exceed to be drawn.
constexpr double CornerTolerance = 1e-8;
// The bytes ReadBoundaryRectangle consumes: 28 of text (5 + 5 + 12 + 1 + 5), 64 for eight corner
// values, 32 for resolution and interval and 8 for the two counts. Change it together with the
// reads.
constexpr int32_t BoundaryRectangleRecordSize = 132;
// Three 2-byte numbers, a 4-byte path offset and a 12-byte name: 6 + 4 + 12 = 22.
constexpr int32_t FrameIndexRecordSize = 22; // the fields read of each index record

// Locations gathered from the location section. -1 means not found, as 0 could be a position in
// the file.
struct ComponentLocations {
    int64_t BoundaryRectangleSectionSubheader = -1;
    int64_t BoundaryRectangleTable = -1;
    int64_t FrameFileIndexSectionSubheader = -1;
    int64_t FrameFileIndexSubsection = -1;
};

// Each rectangle's four corners as the file gives them, offsets applied.
struct Corners {
    double NWLat, NWLon, SWLat, SWLon, NELat, NELon, SELat, SELon;
};

} // namespace

// --- load options ---

bool KVGIS_CADRGLoadOptions::operator==(const KVGIS_CADRGLoadOptions &o) const {
    return TableOfContentsFile == o.TableOfContentsFile && BrightnessAmount == o.BrightnessAmount &&
           ContrastAmount == o.ContrastAmount &&
           CorrectionOffsetInLongLat.x == o.CorrectionOffsetInLongLat.x &&
           CorrectionOffsetInLongLat.y == o.CorrectionOffsetInLongLat.y;
}

// Hashes the same fields that operator== compares, so equal options get equal hashes. A new option
// has to be added to both.
uint32_t KV_Quick32BitHash(const KVGIS_CADRGLoadOptions &o) {
    KV_Hasher h;
    h << o.TableOfContentsFile << o.BrightnessAmount << o.ContrastAmount << o.CorrectionOffsetInLongLat;
    return h.GetHash().GetLower32Bits();
}

// --- the RPF value reader ---

KVGIS_CADRGDataset::FileParser::FileParser(const KV_String &fileName)
    : FileName(fileName), Source(KV_CreateFileStreamSource(fileName, 0)), Parser(Source) {
    // The byte order mark is the first byte of the RPF header, so any NITF wrapping has to be
    // skipped before it is read. No multi-byte value may be read until ByteSwap is set.
    SkipNITFHeaderIfNecessary();
    // 0 marks a big-endian file; anything else is little-endian, as this machine stores values.
    ByteSwap = GetUint1() == 0;
}

// Leaves the source at the first byte of the RPF header. A file that does not begin with the NITF
// tag is taken to start with that header and is rewound to 0; otherwise the bytes are searched for
// the RPF tag and the length field after it is skipped.
void KVGIS_CADRGDataset::FileParser::SkipNITFHeaderIfNecessary() {
    char head[4];
    Parser.Get(head, 4);
    if (std::memcmp(head, NITFTag, 4) != 0) {
        Source.SetPosition(0, KV_SeekableStreamSource::PositionReferencePoint_Start);
        return;
    }
    const int32_t tagLength = static_cast<int32_t>(std::strlen(RPFHeaderTag));
    int32_t matched = 0;
    while (matched < tagLength) {
        if (!Source.IsDataAvailable())
            RaiseError("Could not find the \"RPFHDR\" NITF user-defined field tag");
        const char c = static_cast<char>(Parser.GetUint8());
        // After a mismatch only the current byte can start a new match, because the letter R does
        // not recur within the first five of the tag. In "RPRPFHDR" the second R sets the count
        // from 2 back to 1 and the match then completes.
        if (c == RPFHeaderTag[matched])
            ++matched;
        else
            matched = c == RPFHeaderTag[0] ? 1 : 0;
    }
    Advance(RPFHeaderTagLengthFieldSize);
}

uint8_t KVGIS_CADRGDataset::FileParser::GetUint1() {
    return Parser.GetUint8();
}

uint16_t KVGIS_CADRGDataset::FileParser::GetUint2() {
    const uint16_t v = Parser.GetUint16();
    return ByteSwap ? KVPORT_EndianToggle(v) : v;
}

uint32_t KVGIS_CADRGDataset::FileParser::GetUint4() {
    const uint32_t v = Parser.GetUint32();
    // The toggle is called on a signed value; the casts there and back keep the bit pattern.
    return ByteSwap ? static_cast<uint32_t>(KVPORT_EndianToggle(static_cast<int32_t>(v))) : v;
}

double KVGIS_CADRGDataset::FileParser::GetReal8() {
    const double v = Parser.GetDouble();
    return ByteSwap ? KVPORT_EndianToggle(v) : v;
}

// Reads a field of fixed width and drops the blanks that pad it. A length of 0 or less reads
// nothing and gives an empty string, which also keeps s[0] from being addressed in an empty
// string.
KV_String KVGIS_CADRGDataset::FileParser::GetAsci(int32_t n) {
    KV_String s;
    if (n > 0) {
        s.SetLength(n);
        Parser.Get(&s[0], n);
    }
    return KV_Strip(s, Strip_Both, ' ');
}

// Never returns, and callers rely on that: the code after a failed check assumes that the check
// held. The location in the text is where the parser stands now, which for a check made after
// reading lies past the field concerned.
void KVGIS_CADRGDataset::FileParser::RaiseError(const KV_String &message) const {
    KV_String text = message;
    if (!text.EndsWith("."))
        text += ".";
    text +=
        KV_Format("\n\nThis error occurred at location {$1} in the file \"{$2}\".", GetPosition(), FileName);
    throw KV_Exception("Error loading CADRG map", text);
}

void KVGIS_CADRGDataset::FileParser::SetPosition(int64_t position) {
    // A position equal to the length is allowed, so a table without records may begin at the very
    // end of the file.
    if (position < 0 || position > GetLength())
        RaiseError(KV_Format("The location {$1} lies outside the file of {$2} bytes", position, GetLength()));
    Source.SetPosition(position, KV_SeekableStreamSource::PositionReferencePoint_Start);
}

void KVGIS_CADRGDataset::FileParser::GetBlock(uint8_t *buffer, int32_t count, const KV_String &message) {
    // Checked before any byte is copied, so a short file raises the caller's message and leaves
    // the buffer untouched.
    if (count < 0 || GetRemaining() < count)
        RaiseError(message);
    const uint8_t *raw = GetRawSourceData();
    if (raw) {
        std::memcpy(buffer, raw + GetPosition(), static_cast<size_t>(count));
        // Copying from memory does not move the parser, so the position is advanced by hand;
        // Parser.Get in the other branch reads from the stream itself.
        Advance(count);
    } else {
        Parser.Get(buffer, count);
    }
}

// --- the dataset ---

namespace {
KV_CachedDataManager<KVGIS_CADRGLoadOptions, KVGIS_CADRGDataset> CADRGDatasetCachedDataManager;
} // namespace

KVGIS_CADRGDatasetHandle KVGIS_CADRGDataset_GetHandle(const KVGIS_CADRGLoadOptions &options) {
    return CADRGDatasetCachedDataManager.GetHandle(options);
}

KVIMG_Image KVGIS_CADRGDataset::PlaceholderImage() {
    // The size must not be 0, because DrawFrame divides by the width and height of a frame's
    // image.
    return KVIMG_Image(KVIMG_Size(2, 2), 24);
}

// A missing file is reported and leaves the dataset as Clear made it, so a later Draw finds an
// empty bounding box and returns.
KVGIS_CADRGDataset::KVGIS_CADRGDataset(const KVGIS_CADRGLoadOptions &options) : Options(options) {
    Clear();
    if (KV_FileUtils::FileExists(Options.TableOfContentsFile)) {
        Load();
        return;
    }
    KV_StringStream text;
    text << "The CADRG table of contents file \"" << Options.TableOfContentsFile << "\" does not exist."
         << nl;
    KV_ReportError("Cannot open CADRG table of contents file", text, KV_ReportErrorLevel_Error);
}

void KVGIS_CADRGDataset::Clear() {
    BoundaryRectangles.SetLength_Destructive(0);
    FrameFiles.SetLength_Destructive(0);
    NumBoundaryRectangles = 0;
    NumFrameFiles = 0;
    BoundingBox = KV_Rectangle<double>();
}

KV_String KVGIS_CADRGDataset::GetMapFolder() const {
    return Options.TableOfContentsFile.GetPath();
}

void KVGIS_CADRGDataset::ReportMapError(KV_Exception &e) const {
    e.AppendToDescription("This error occurred while attempting to read the CADRG map \"" + GetMapFolder() +
                          "\".");
    KV_ReportError("Error reading CADRG map", e.GetDescription(), KV_ReportErrorLevel_Error);
}

void KVGIS_CADRGDataset::Load() {
    Clear();
    try {
        LoadTableOfContentsFile();
    } catch (KV_Exception &e) {
        // The exception may come midway, with rectangles read and only some frames filled in, so
        // the partial tables are dropped before the error is reported.
        Clear();
        ReportMapError(e);
    }
}

namespace {

// The file stores latitude before longitude, in the corner order northwest, southwest, northeast,
// southeast. Each read moves the parser, so the statements must keep this order. The offset's y
// goes to latitudes and its x to longitudes.
Corners ReadCorners(KVGIS_CADRGDataset::FileParser &parser, KV_Point<double> offset) {
    Corners c;
    c.NWLat = parser.GetReal8() + offset.y;
    c.NWLon = parser.GetReal8() + offset.x;
    c.SWLat = parser.GetReal8() + offset.y;
    c.SWLon = parser.GetReal8() + offset.x;
    c.NELat = parser.GetReal8() + offset.y;
    c.NELon = parser.GetReal8() + offset.x;
    c.SELat = parser.GetReal8() + offset.y;
    c.SELon = parser.GetReal8() + offset.x;
    return c;
}

// The four checks that a rectangle's corners make a rectangle, in the order the messages are
// tested; both the table of contents and the frame files make them.
void CheckCorners(const KVGIS_CADRGDataset::FileParser &parser, const Corners &c) {
    if (std::fabs(c.NWLat - c.NELat) > CornerTolerance)
        parser.RaiseError("Northwest and northeast latitude mismatch");
    if (std::fabs(c.SWLat - c.SELat) > CornerTolerance)
        parser.RaiseError("Southwest and southeast latitude mismatch");
    if (std::fabs(c.NWLon - c.SWLon) > CornerTolerance)
        parser.RaiseError("Northwest and southwest longitude mismatch");
    if (std::fabs(c.NELon - c.SELon) > CornerTolerance)
        parser.RaiseError("Northeast and southeast longitude mismatch");
}

// Expects an upper-case letter; the caller converts it. Characters outside the two ranges, such as
// '9' or 'J', are not drawn.
bool IsDrawnZone(char zone) {
    return (zone >= '1' && zone <= '8') || (zone >= 'A' && zone <= 'H');
}

// Whether a frame path stays inside the map's folder: relative, and never climbing.
bool StaysInsideMapFolder(const KV_String &path) {
    const int32_t n = path.GetLength();
    if (n == 0)
        return true;
    if (path[0] == '/' || path[0] == '\\')
        return false;
    if (n >= 2 && path[1] == ':')
        return false;
    int32_t start = 0;
    // Runs one step past the last character so that the final component is checked too. In
    // "x/../y" the component from 2 to 4 is "..", and the path is refused; names that merely
    // contain dots, such as "a..b", pass.
    for (int32_t i = 0; i <= n; ++i) {
        if (i == n || path[i] == '/' || path[i] == '\\') {
            if (i - start == 2 && path[start] == '.' && path[start + 1] == '.')
                return false;
            start = i + 1;
        }
    }
    return true;
}

// Refuses a record count whose records cannot all lie in what is left of the file, before any
// array is sized from it.
void CheckRecordsFit(const KVGIS_CADRGDataset::FileParser &parser, int64_t count, int64_t recordLength,
                     int64_t fieldsRead, const char *what) {
    // Records shorter than their fields would overlap, and so could be counted without end.
    if (count > 0 && recordLength < fieldsRead)
        parser.RaiseError(
            KV_Format("The {$1} records are {$2} bytes long, shorter than the {$3} bytes of each", what,
                      recordLength, fieldsRead));
    // Counts the full record length for all records but the last, and for that one the fields
    // read: 3 records of 40 bytes with 22 read need 2 * 40 + 22 = 102 bytes. The callers pass a
    // count of at most 32 bits and a length of 16, so the product fits in 64 bits.
    if (count > 0 && (count - 1) * recordLength + fieldsRead > parser.GetRemaining())
        parser.RaiseError(
            KV_Format("The {$1} holds {$2} records of {$3} bytes, which run past the end of the file", what,
                      count, recordLength));
}

} // namespace

void KVGIS_CADRGDataset::ReadBoundaryRectangle(FileParser &parser, BoundaryRectangleType &r) {
    r.ProductDataType = parser.GetAsci(5);
    r.CompressionRatio = parser.GetAsci(5);
    r.Scale = parser.GetAsci(12);
    const KV_String zone = parser.GetAsci(1);
    r.Producer = parser.GetAsci(5);
    const Corners c = ReadCorners(parser, Options.CorrectionOffsetInLongLat);
    r.Resolution.y = parser.GetReal8();
    r.Resolution.x = parser.GetReal8();
    r.Interval.y = parser.GetReal8();
    r.Interval.x = parser.GetReal8();
    const uint32_t rows = parser.GetUint4();
    const uint32_t columns = parser.GetUint4();

    CheckCorners(parser, c);
    // The smaller longitude and latitude become the origin, so width and height are not negative
    // whichever way round the corners are given. Longitudes 10 and 12 with latitudes 41 and 40
    // give origin (10, 40), width 2 and height 1.
    const double west = std::fmin(c.SWLon, c.SELon);
    const double south = std::fmin(c.NWLat, c.SWLat);
    r.BoundingBox = KV_Rectangle<double>(west, south, std::fmax(c.SWLon, c.SELon) - west,
                                         std::fmax(c.NWLat, c.SWLat) - south);

    // Widened before multiplying, since 70000 by 70000 frames is 4.9 billion and would wrap in 32
    // bits. The limit applies to the whole map: FrameCells adds up the rectangles accepted so far,
    // and the comparison is with what remains.
    const uint64_t cells = static_cast<uint64_t>(rows) * columns;
    if (cells > static_cast<uint64_t>(MaxFrameCells - FrameCells))
        parser.RaiseError(
            KV_Format("A boundary rectangle of {$1} by {$2} frames makes the map larger than the "
                      "{$3} frames it may hold",
                      columns, rows, MaxFrameCells));
    FrameCells += static_cast<int64_t>(cells);
    r.NumColumns = static_cast<int32_t>(columns);
    r.NumRows = static_cast<int32_t>(rows);
    r.Frames.clear();

    const char z = zone.IsEmpty() ? '-' : KVLOW_Char::ToUpperCase(zone[0]);
    // An absent or undrawn zone is stored as '-', which also turns IsUsed off below.
    r.Zone = IsDrawnZone(z) ? z : '-';
    const KV_Rectangle<double> &b = r.BoundingBox;
    // A rectangle that is not used still keeps its place in the array, because index records refer
    // to rectangles by number.
    r.IsUsed = r.Zone != '-' && b.width > CornerTolerance && b.height > CornerTolerance && b.x >= -180 &&
               b.x <= 180 && b.y >= -90 && b.y <= 90;
    // A width of 0 means that no used rectangle has been seen yet. The first one then replaces the
    // box instead of being united with an empty one; used rectangles are wider than the tolerance,
    // so the test holds only until then.
    if (r.IsUsed)
        BoundingBox = BoundingBox.width == 0 ? b : KV_Union(BoundingBox, b);
}

void KVGIS_CADRGDataset::ReadFrameFileIndexRecord(FileParser &parser, int64_t indexSubsectionLocation,
                                                  FrameFileType &frame) {
    const uint16_t rectangle = parser.GetUint2();
    const uint16_t row = parser.GetUint2();
    const uint16_t column = parser.GetUint2();
    const uint32_t pathOffset = parser.GetUint4();
    const KV_String name = parser.GetAsci(12);

    // The path lies elsewhere in the index subsection, at an offset from its start. The parser
    // goes there and then returns to the end of this record's fields.
    const int64_t resume = parser.GetPosition();
    parser.SetPosition(indexSubsectionLocation + pathOffset);
    const uint16_t pathLength = parser.GetUint2();
    KV_String path = parser.GetAsci(pathLength);
    parser.SetPosition(resume);

    // Makes the path relative and ready for the name to be appended. "./A" becomes "./A/", then
    // "/A/", then "A/"; an empty path becomes "/" and then empty again, leaving the bare name. The
    // slash has to be added first for the empty case to work out.
    if (!path.EndsWith("/") && !path.EndsWith("\\"))
        path += "/";
    if (path.BeginsWith("."))
        path = path.Remainder(1);
    if (path.BeginsWith("/") || path.BeginsWith("\\"))
        path = path.Remainder(1);
    frame.FileName = path + name;

    // These checks must precede the uses they guard: the rectangle number indexes an array, and a
    // column and row within range imply counts of at least 1, so the divisions below are not by 0.
    if (rectangle >= NumBoundaryRectangles)
        parser.RaiseError("Illegal BoundaryRectangleIndex");
    const BoundaryRectangleType &r = BoundaryRectangles[rectangle];
    if (column >= r.NumColumns)
        parser.RaiseError("Illegal FF.FrameLocationColumn");
    if (row >= r.NumRows)
        parser.RaiseError("Illegal FF.FrameLocationRow");
    frame.BoundaryRectangleIndex = rectangle;
    frame.FrameLocationRow = row;
    frame.FrameLocationColumn = column;
    frame.Width = r.BoundingBox.width / r.NumColumns;
    frame.Height = r.BoundingBox.height / r.NumRows;
    // Columns count from the west edge and rows from the south. With 4 columns across 8 degrees
    // from longitude 10, each frame is 2 degrees wide and column 3 starts at 16.
    frame.West = column * frame.Width + r.BoundingBox.x;
    frame.South = row * frame.Height + r.BoundingBox.y;
}

void KVGIS_CADRGDataset::LoadTableOfContentsFile() {
    FileParser parser(Options.TableOfContentsFile.GetPathName());

    const uint16_t headerLength = parser.GetUint2();
    if (headerLength < KVGIS_CADRGMinimumHeaderSectionLength)
        parser.RaiseError(KV_Format("TOC header section length of {$1} is too short", headerLength));
    parser.Advance(KVGIS_CADRGHeaderFieldsBeforeLocationSection);
    const int64_t locationSection = parser.GetUint4();

    // The components may be listed in any order; ids that are not needed fall through to the
    // default. All four locations must be known before the tables are read.
    ComponentLocations at;
    KVGIS_ReadCADRGLocationSection(parser, locationSection, [&](uint16_t id, int64_t location) {
        switch (id) {
        case Component_BoundaryRectangleSectionSubheader:
            at.BoundaryRectangleSectionSubheader = location;
            break;
        case Component_BoundaryRectangleTable:
            at.BoundaryRectangleTable = location;
            break;
        case Component_FrameFileIndexSectionSubheader:
            at.FrameFileIndexSectionSubheader = location;
            break;
        case Component_FrameFileIndexSubsection:
            at.FrameFileIndexSubsection = location;
            break;
        default:
            break;
        }
    });
    if (at.BoundaryRectangleSectionSubheader < 0)
        parser.RaiseError("Missing boundary rectangle section subheader location");
    if (at.BoundaryRectangleTable < 0)
        parser.RaiseError("Missing boundary rectangle table location");
    if (at.FrameFileIndexSectionSubheader < 0)
        parser.RaiseError("Frame file index section subheader location");
    if (at.FrameFileIndexSubsection < 0)
        parser.RaiseError("Missing frame file index subsection location");

    // Boundary rectangles.
    parser.SetPosition(at.BoundaryRectangleSectionSubheader);
    const uint32_t rectangleTableOffset = parser.GetUint4();
    const uint16_t numRectangles = parser.GetUint2();
    const uint16_t rectangleRecordLength = parser.GetUint2();
    // The offset counts from the start of the table component, not from the subheader it was read
    // from.
    parser.SetPosition(at.BoundaryRectangleTable + rectangleTableOffset);
    CheckRecordsFit(parser, numRectangles, rectangleRecordLength, BoundaryRectangleRecordSize,
                    "boundary rectangle table");
    BoundaryRectangles.SetLength_Destructive(numRectangles);
    // ReadBoundaryRectangle adds to this total, so it must start at 0 for each load.
    FrameCells = 0;
    NumBoundaryRectangles = numRectangles;
    BoundingBox = KV_Rectangle<double>();
    for (int32_t i = 0; i < NumBoundaryRectangles; ++i) {
        const int64_t start = parser.GetPosition();
        ReadBoundaryRectangle(parser, BoundaryRectangles[i]);
        // Steps by the record length the file states, not by the bytes read, so extra fields at
        // the end of longer records are skipped: with 140-byte records, 8 bytes each.
        parser.SetPosition(start + rectangleRecordLength);
    }

    // Frame file index.
    parser.SetPosition(at.FrameFileIndexSectionSubheader);
    parser.GetUint1(); // highest security classification
    const uint32_t indexTableOffset = parser.GetUint4();
    const uint32_t numIndexRecords = parser.GetUint4();
    parser.GetUint2(); // number of path name records
    const uint16_t indexRecordLength = parser.GetUint2();
    parser.SetPosition(at.FrameFileIndexSubsection + indexTableOffset);
    CheckRecordsFit(parser, numIndexRecords, indexRecordLength, FrameIndexRecordSize, "frame file index");
    FrameFiles.SetLength_Destructive(static_cast<int32_t>(numIndexRecords));
    NumFrameFiles = static_cast<int32_t>(numIndexRecords);

    KV_StringStream refused;
    for (int32_t i = 0; i < NumFrameFiles; ++i) {
        const int64_t start = parser.GetPosition();
        FrameFileType &frame = FrameFiles[i];
        ReadFrameFileIndexRecord(parser, at.FrameFileIndexSubsection, frame);
        BoundaryRectangleType &rectangle = BoundaryRectangles[frame.BoundaryRectangleIndex];
        // Stores the frame's index in FrameFiles under its cell. If two records name the same
        // cell, the later one takes it.
        rectangle.Frames[rectangle.FrameKey(frame.FrameLocationColumn, frame.FrameLocationRow)] = i;
        if (!StaysInsideMapFolder(frame.FileName)) {
            // Never opened: the frame shows the placeholder, as one that failed to decode.
            frame.Loaded = true;
            refused << "\n\"" << frame.FileName << "\"";
        }
        parser.SetPosition(start + indexRecordLength);
    }
    if (!KV_String(refused).IsEmpty()) {
        // Built only to carry the message and not thrown: a throw would make Load empty the
        // dataset, whereas here the other frames stay available.
        KV_Exception e("Error reading CADRG map",
                       "The table of contents names frame files outside the folder of the map; they are not "
                       "read:" +
                           KV_String(refused));
        ReportMapError(e);
    }
}

// --- drawing ---

const KVGIS_CADRGDataset::FrameFileType *KVGIS_CADRGDataset::GetFrameAt(const BoundaryRectangleType &r,
                                                                        int32_t column, int32_t row) const {
    if (column < 0 || column >= r.NumColumns || row < 0 || row >= r.NumRows)
        return nullptr;
    // Cells without a frame file are simply absent from the map, and the caller skips them on a
    // null result.
    const auto found = r.Frames.find(r.FrameKey(column, row));
    return found == r.Frames.end() ? nullptr : &FrameFiles[found->second];
}

void KVGIS_CADRGDataset::Draw(KVGIS_Canvas &canvas) const {
    const KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84);
    // Asked for in WGS84 long-lat, so that it can be compared directly with the bounding boxes
    // from the table.
    const KVGIS_BBox area = canvas.GetRoughClippingArea(longLat);
    if (BoundingBox.width == 0 || !BoundingBox.Overlaps(area))
        return;
    // The default state and the coordinate system set next would otherwise stay on the caller's
    // canvas; the pop at the end restores what was there.
    const int32_t state = canvas.PushGraphicsState();
    canvas.SetToDefaultGraphicsState();
    canvas.SetCoordinateSystem(longLat);
    for (int32_t i = 0; i < NumBoundaryRectangles; ++i)
        if (BoundaryRectangles[i].IsUsed)
            DrawBoundaryRectangle(canvas, BoundaryRectangles[i], area);
    canvas.PopGraphicsState(state);
}

namespace {
// The cell of an edge coordinate, clamped to the grid. Coordinates far outside (an unbounded view)
// are clamped before they become integers.
int32_t CellOf(double coordinate, double origin, double extent, int32_t count) {
    // Coordinate 13 on a grid of 4 cells over 8 degrees from 10 gives floor(3 * 4 / 8) = cell 1.
    // The far edge, 18, gives 4 and is brought back to cell 3.
    const double cell = std::floor((coordinate - origin) * count / extent);
    // Written as a negation so that NaN, for which every comparison is false, also gives cell 0.
    if (!(cell > 0))
        return 0;
    return cell >= count - 1 ? count - 1 : static_cast<int32_t>(cell);
}
} // namespace

void KVGIS_CADRGDataset::DrawBoundaryRectangle(KVGIS_Canvas &canvas, const BoundaryRectangleType &r,
                                               const KVGIS_BBox &area) const {
    const KV_Rectangle<double> &box = r.BoundingBox;
    if (!area.Overlaps(box) || r.NumColumns <= 0 || r.NumRows <= 0)
        return;
    // Both ends are inclusive, and clamping keeps them on the grid. Used rectangles have a width
    // and height above the tolerance, so CellOf does not divide by 0.
    const int32_t firstColumn = CellOf(area.x, box.x, box.width, r.NumColumns);
    const int32_t lastColumn = CellOf(area.GetX2(), box.x, box.width, r.NumColumns);
    const int32_t firstRow = CellOf(area.y, box.y, box.height, r.NumRows);
    const int32_t lastRow = CellOf(area.GetY2(), box.y, box.height, r.NumRows);
    for (int32_t column = firstColumn; column <= lastColumn; ++column)
        for (int32_t row = firstRow; row <= lastRow; ++row)
            if (const FrameFileType *frame = GetFrameAt(r, column, row))
                DrawFrame(canvas, *frame);
}

void KVGIS_CADRGDataset::DrawFrame(KVGIS_Canvas &canvas, const FrameFileType &frame) const {
    // Loading has to come first because the overlap below depends on the size of the image. Frames
    // refused while the table was read are already marked as loaded, so they are not opened here.
    if (!frame.Loaded)
        LoadFrameFile(frame);
    // Converts the overlap from image pixels to degrees: a frame 2 degrees wide with an image 1000
    // pixels across has 0.002 degrees per pixel. The frame grows by this much on each side, so
    // neighbouring frames overlap instead of leaving seams.
    const double dx = FrameOverlapInPixels * frame.Width / frame.Image.GetWidth();
    const double dy = FrameOverlapInPixels * frame.Height / frame.Image.GetHeight();
    canvas.Draw(frame.Image, KVGIS_Point(frame.West - dx, frame.South - dy),
                KVGIS_Point(frame.West + frame.Width + dx, frame.South + frame.Height + dy),
                KVIMG_ImageDrawOptions_Default);
}
