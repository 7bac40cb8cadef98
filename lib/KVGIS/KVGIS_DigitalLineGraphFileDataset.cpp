/*
 * Loads fixed-column line-graph files into arrays of nodes, lines and areas, and hands the
 * resulting datasets out through a cache. The constructor first runs the loader, which checks the
 * header records, converts each point from UTM to longitude/latitude and fills the arrays. It then
 * runs the topology step, which works from the finished line array and so has to come second.
 * Nodes and areas end up holding indices into the line array, and the border polygon of an area is
 * built later from those indices, on request. Errors of the file's format are reported inside the
 * loader, while library exceptions travel on to the constructor, which reports them and empties
 * the dataset.
 */
#include "KVGIS_DigitalLineGraphFileDataset.h"

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_CoordinateSystemTransformation.h"

#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FieldList.h"
#include "KV_FileStreamSource.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_ProgressReportService.h"
#include "KV_ToString.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The list records below use the first 72 of these columns: 6 codes of 12 columns, or 3 pairs of
// 24.
constexpr int32_t RecordLength = 80;

// Codes per attribute record, ids per id record, coordinate pairs per coordinate record.
constexpr int32_t CodesPerRecord = 6;
constexpr int32_t IdsPerRecord = 12;
constexpr int32_t PairsPerRecord = 3;

// The records a list of n entries occupies, n entries to a record.
int64_t RecordsForList(int32_t n, int32_t perRecord) {
    // Zero needs its own case because the division truncates: (0 - 1) / 12 + 1 would give one
    // record for an empty list. Otherwise this rounds up: 12 ids give 11 / 12 + 1 = 1 record, 13
    // ids give 12 / 12 + 1 = 2.
    return n == 0 ? 0 : (static_cast<int64_t>(n) - 1) / perRecord + 1;
}

// A stop of the load that has its own report; the loader catches it and reports it once.
struct DLGLoadError {
    KV_String Message;
    // True leaves the elements read so far in place for the topology step; false makes the loader
    // empty the dataset after reporting.
    bool KeepElementsRead;
};

// The 80-column logical records of a file held in memory.
class DLGRecordReader {
public:
    DLGRecordReader(std::string data, KV_String pathName)
        : Data(std::move(data)), PathName(std::move(pathName)) {
        std::fill(Record, Record + RecordLength, ' ');
    }

    // Up to three characters are read looking for one that is not a line end; the last one read
    // becomes column 1 whatever it is. A line end within the next 79 columns ends the record, and
    // so does the end of the file, so that a last line without its line end still counts.
    void GetRecord() {
        char c = Next();
        // A full 80-column record leaves its line end unread, so a carriage return and line feed
        // may both come first here. Three reads cover that pair and still reach the next record's
        // first character.
        for (int32_t tries = 1; (c == '\r' || c == '\n') && tries < 3; ++tries)
            c = Next();
        Record[0] = c;
        int32_t column = 1;
        for (; column < RecordLength && Position < Data.size(); ++column) {
            c = Data[Position++];
            // The line end is consumed here, so after a carriage return at most the line feed is
            // left for the next call to skip.
            if (c == '\r' || c == '\n')
                break;
            Record[column] = c;
        }
        // Short lines are padded with blanks; otherwise the tail of the previous record would be
        // read as fields of this one.
        std::fill(Record + column, Record + RecordLength, ' ');
        ++RecordNumber;
    }

    // Goes through GetRecord because records vary in length, so no byte offset can be computed.
    // The last record skipped stays in the buffer, and its fields can be read without another
    // GetRecord.
    void SkipRecords(int64_t n) {
        for (int64_t i = 0; i < n; ++i)
            GetRecord();
    }

    // Columns are 1-based and inclusive.
    int32_t GetInteger(int32_t first, int32_t last) const {
        // A blank field counts as zero and never reaches the number parser.
        int32_t n = 0;
        const char *text = Trimmed(first, last, n);
        return n == 0 ? 0 : KV_StringSubs::StringToInt32(text, n, 10);
    }
    double GetFloat(int32_t first, int32_t last) const {
        int32_t n = 0;
        const char *text = Trimmed(first, last, n);
        return n == 0 ? 0.0 : KV_StringSubs::StringToDouble(text, n);
    }
    char GetKind() const { return Record[0]; }

    // A list of n entries needs that many records, and every record takes at least one byte, so a
    // count the rest of the file cannot hold is refused before anything is sized by it.
    void CheckListFits(int32_t n, int32_t perRecord) const {
        // The negative test comes first, since a negative count would give a small or negative
        // record number and pass. As an example, 25 coordinate pairs need 24 / 3 + 1 = 9 records,
        // so at least 9 bytes must remain.
        if (n < 0 || RecordsForList(n, perRecord) > static_cast<int64_t>(Data.size() - Position))
            throw DLGLoadError{KV_Format("Record {$1} announces more entries than the file holds.",
                                         KV_ToString(RecordNumber)),
                               false};
    }

    int64_t GetRecordNumber() const { return RecordNumber; }

private:
    // The end of the file raises a KV_Exception rather than a DLGLoadError, so the loader adds the
    // record number and passes it on to the constructor.
    char Next() {
        if (Position >= Data.size())
            throw KV_Exception(
                "Error occurred while reading from file",
                KV_Format("An error occurred while reading from the file \"{$1}\".", PathName));
        return Data[Position++];
    }
    const char *Trimmed(int32_t first, int32_t last, int32_t &n) const {
        // Columns 7 to 12 become Record[6] up to, but not including, Record[12]. The pointer
        // returned leads into the record buffer, so the text is gone after the next GetRecord.
        const char *b = Record + first - 1;
        const char *e = Record + last;
        while (b < e && (*b == ' ' || *b == '\0'))
            ++b;
        while (e > b && (e[-1] == ' ' || e[-1] == '\0'))
            --e;
        n = static_cast<int32_t>(e - b);
        return b;
    }

    std::string Data;
    // Offset of the next unread byte. It never passes Data.size(), which keeps the unsigned
    // subtraction in CheckListFits from wrapping.
    size_t Position = 0;
    KV_String PathName;
    char Record[RecordLength];
    // Number of the record in the buffer, counted from 1 for use in messages; 0 until the first
    // one has been read.
    int64_t RecordNumber = 0;
};

// If loading the file as one string fails for whatever reason, the bytes are read through a stream
// instead. An exception from that second attempt reaches the caller.
std::string LoadFileBytes(const KV_FileName &fileName) {
    try {
        const KV_String text = KV_LoadFileIntoString(fileName.GetPathName());
        return std::string(text.GetCharPtr(), text.GetLength());
    } catch (...) {
        KV_SeekableStreamSource source = KV_CreateFileStreamSource(fileName, 0);
        // A negative length is raised to zero before the cast, which would otherwise turn it into
        // a huge unsigned size.
        std::string bytes(static_cast<size_t>(std::max<int64_t>(source.GetLength(), 0)), '\0');
        source.Get(bytes.data(), static_cast<int32_t>(bytes.size()));
        return bytes;
    }
}

// The ids themselves are dropped, because the topology step derives the same kind of connections
// from the line records. The records still have to be passed over to reach what follows them.
void SkipElementIDList(DLGRecordReader &reader, int32_t n) {
    reader.CheckListFits(n, IdsPerRecord);
    reader.SkipRecords(RecordsForList(n, IdsPerRecord));
}

void SkipCoordinateList(DLGRecordReader &reader, int32_t n) {
    reader.CheckListFits(n, PairsPerRecord);
    reader.SkipRecords(RecordsForList(n, PairsPerRecord));
}

void ReadAttributeList(DLGRecordReader &reader, int32_t n,
                       KVGIS_MapDisplayScheme_DLGAttributeCodeList &codes) {
    // Has to come before the array is sized, so that a wild count in the file cannot cause a huge
    // allocation.
    reader.CheckListFits(n, CodesPerRecord);
    codes.SetLength_Destructive(n);
    for (int32_t i = 0; i < n; ++i) {
        // Slot within the current record; slot 0 fetches a new one. Code i = 7 has k = 1 in the
        // list's second record, with Major in columns 13 to 18 and Minor in columns 19 to 24.
        const int32_t k = i % CodesPerRecord;
        if (k == 0)
            reader.GetRecord();
        codes[i].Major = reader.GetInteger(12 * k + 1, 12 * k + 6);
        codes[i].Minor = reader.GetInteger(12 * k + 7, 12 * k + 12);
    }
}

struct Extent {
    // The limits start out inverted, so the first point added sets all four. If they are still
    // inverted at the end, no point was added, which the loader tests before it sets the bounding
    // box.
    double MinX = 9.9e99, MinY = 9.9e99, MaxX = -9.9e99, MaxY = -9.9e99;
    void Add(double x, double y) {
        MinX = std::min(MinX, x);
        MinY = std::min(MinY, y);
        MaxX = std::max(MaxX, x);
        MaxY = std::max(MaxY, y);
    }
};

// Checks an element index read from a line record against the array it indexes.
bool Inside(int32_t index, int32_t count) {
    return index >= 0 && index < count;
}

} // namespace

// Takes in the same two fields that operator== compares. A field added to one belongs in the other
// too, or loads that differ could not be told apart by their hash.
KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_DLGLoadOptions &options) {
    return h << options.Filename << options.Datum;
}

uint32_t KV_Quick32BitHash(const KVGIS_DLGLoadOptions &options) {
    KV_Hasher h;
    h << options;
    return h.GetHash().GetLower32Bits();
}

bool KVGIS_DigitalLineGraphFileDataset_AreaInfoStruct::IsOutsideArea() const {
    return AttributeCodes.GetLength() == 1 && AttributeCodes[0].Major == 0 && AttributeCodes[0].Minor == 0;
}

KVCG_Polygon KVGIS_DigitalLineGraphFileDataset_AreaInfoStruct::GetBorderPolygon(
    const KV_Array<KVGIS_DigitalLineGraphFileDataset_LineInfoStruct> &lines) const {
    // Once built, the polygon is returned without looking at the lines argument, which must be the
    // line array that BorderLines indexes.
    if (!BorderPolygonCache.IsEmpty())
        return BorderPolygonCache;
    const int32_t n = std::min(NumBorderLines, BorderLines.GetLength());
    std::vector<char> used(static_cast<size_t>(std::max(n, 0)), 0);
    KVCG_Polygon polygon;
    auto lineOf = [&](int32_t b) -> const KVGIS_DigitalLineGraphFileDataset_LineInfoStruct & {
        return lines[BorderLines.GetElements()[b]];
    };
    // Adds one line's points to the open ring. When lines are chained, the first point is left
    // out, because it is the node at which the previous line ended.
    auto appendPoints = [&](const KVCG_Line &line, bool reversed, bool skipFirst) {
        std::vector<KVCG_Point> points;
        for (KVCG_LineIterator it = line.GetIterator(); it.IsAnotherSegment(); it.NextSegment())
            for (; it.IsAnotherPoint(); it.NextPoint())
                points.push_back(it.GetPoint());
        if (reversed)
            std::reverse(points.begin(), points.end());
        for (size_t i = skipFirst ? 1 : 0; i < points.size(); ++i)
            polygon.AddPoint(points[i]);
    };
    for (int32_t remaining = n; remaining > 0;) {
        int32_t first = 0;
        // This search needs no bound: remaining is above zero, so at least one line is still
        // unused.
        while (used[static_cast<size_t>(first)])
            ++first;
        used[static_cast<size_t>(first)] = 1;
        --remaining;
        polygon.BeginSegment();
        const KVGIS_DigitalLineGraphFileDataset_LineInfoStruct &start = lineOf(first);
        appendPoints(start.Coordinates, false, false);
        int32_t current = start.EndNode;
        for (;;) {
            int32_t next = -1;
            bool reversed = false;
            for (int32_t b = 0; b < n && next < 0; ++b) {
                if (used[static_cast<size_t>(b)])
                    continue;
                if (lineOf(b).StartNode == current) {
                    next = b;
                } else if (lineOf(b).EndNode == current) {
                    next = b;
                    reversed = true;
                }
            }
            if (next < 0)
                break;
            used[static_cast<size_t>(next)] = 1;
            --remaining;
            const KVGIS_DigitalLineGraphFileDataset_LineInfoStruct &line = lineOf(next);
            appendPoints(line.Coordinates, reversed, true);
            current = reversed ? line.StartNode : line.EndNode;
        }
        // The chain ends when no unused line touches the current node, which need not be the
        // starting node. This closes the ring in either case.
        polygon.InsureLastPointEqualsFirst();
        polygon.EndSegment();
    }
    // The outside area lies around the others, so its interior is on the far side of the rings.
    if (IsOutsideArea())
        polygon.ReverseInterior();
    if (polygon.IsEmpty()) {
        // One empty ring marks the polygon as built.
        polygon.BeginSegment();
        polygon.EndSegment();
    }
    BorderPolygonCache = polygon;
    return polygon;
}

KVGIS_DigitalLineGraphFileDataset::KVGIS_DigitalLineGraphFileDataset(const KVGIS_DLGLoadOptions &options) {
    if (!KV_FileUtils::FileExists(options.Filename)) {
        KV_ReportError("Cannot open file",
                       KV_String("The Digital Line Graph file '") + options.Filename.GetPathName() +
                           "' could not be found.\n",
                       KV_ReportErrorLevel_Error);
        // The arrays are still empty here, so a missing file leaves a valid dataset without
        // elements.
        return;
    }
    try {
        LoadStateFromFile(options);
        // Also runs after the loader has reported a format error itself, since it then returns
        // normally. The arrays are empty in that case, or partly filled after an unknown record
        // type.
        ComputeTopologicalConnections();
    } catch (const KV_Exception &e) {
        KV_ReportError(e, KV_ReportErrorLevel_Error);
        Clear();
    }
}

void KVGIS_DigitalLineGraphFileDataset::LoadStateFromFile(const KVGIS_DLGLoadOptions &options) {
    const KV_String title = KV_String("Error reading ") + options.Filename.GetFileName();
    DLGRecordReader reader(LoadFileBytes(options.Filename), options.Filename.GetPathName());
    try {
        // Leaves the fourth record in the buffer, and the header fields below are read from it.
        reader.SkipRecords(4);
        struct HeaderCheck {
            bool Failed;
            const char *Message;
        };
        const int32_t zone = reader.GetInteger(13, 18);
        // All conditions are evaluated from the same record, and the loop below reports the first
        // that failed, so the order of the rows decides which message is shown.
        const HeaderCheck header[] = {
            {reader.GetInteger(1, 6) != 3, "This is not a level 3 DLG file."},
            {reader.GetInteger(7, 12) != 1, "The coordinate system is not UTM."},
            {!KVGIS_IsLegalUTMZone(zone), "The UTM zone number is illegal."},
            {reader.GetInteger(49, 54) != 0, "The file contains accuracy records."},
            {reader.GetInteger(61, 66) != 1, "The file contains more than one category."},
        };
        for (const HeaderCheck &check : header)
            if (check.Failed)
                throw DLGLoadError{check.Message, false};
        // Must be taken now, because skipping on to the later header records overwrites the
        // buffer.
        const int32_t controlPoints = reader.GetInteger(55, 60);

        KVGIS_CoordinateSystemOptions_UTM utm;
        utm.SetZone(zone);
        utm.SetZoneFixed(true);
        utm.SetFalseEastingMethod(KVGIS_CoordinateSystemOptions_UTM::FalseEasting_Default);
        utm.SetFalseNorthingMethod(
            KVGIS_CoordinateSystemOptions_UTM::FalseNorthing_NorthernHemisphereDefault);
        const KVGIS_CoordinateSystem from =
            KVGIS_CreateCoordinateSystem_UTM(utm, KVGIS_CoordinateSystemOptions_Global(options.Datum));
        const KVGIS_CoordinateSystemTransformation toLongLat =
            KVGIS_GetTransformation(from, KVGIS_CreateCoordinateSystem_LongLat());
        // A point that is not a number, or that no place of the earth has in the file's zone, is
        // refused naming its record: drawn, it would reach the transformations of the layer.
        const auto longLatOf = [&](double easting, double northing) {
            // Does not return, so the code after each call deals with a point that passed the
            // check.
            const auto refuse = [&](const char *why) {
                throw DLGLoadError{KV_Format("Record {$1} holds the point ({$2}, {$3}), which {$4}.",
                                             KV_ToString(reader.GetRecordNumber()),
                                             KV_FieldNumberText(easting), KV_FieldNumberText(northing), why),
                                   false};
            };
            if (!std::isfinite(easting) || !std::isfinite(northing))
                refuse("is not a finite number");
            const KVGIS_Point point(easting, northing);
            // Tested on the UTM coordinates, before the transformation is given the point.
            if (!KVGIS_HasAPlaceOnTheEarth(point, from))
                refuse("lies beyond what its coordinate system holds");
            return toLongLat.Transform(point);
        };

        reader.SkipRecords(6);
        // CheckListFits would refuse a negative count as well, but it would name the record now in
        // the buffer, the tenth, instead of the fourth, where the count stands.
        if (controlPoints < 0)
            throw DLGLoadError{"Record 4 announces a negative number of control points.", false};
        reader.CheckListFits(controlPoints, 1);
        reader.SkipRecords(controlPoints);
        // This record holds the element counts. With 4 control points it is record 4 + 6 + 4 + 1 =
        // 15.
        reader.GetRecord();
        // Each pair of numbers has to agree, because lines refer to nodes and areas by id and the
        // loader uses id minus 1 directly as an array index.
        const HeaderCheck counts[] = {
            {reader.GetInteger(25, 30) != reader.GetInteger(31, 36),
             "The nodes are not numbered contiguously."},
            {reader.GetInteger(41, 46) != reader.GetInteger(47, 52),
             "The areas are not numbered contiguously."},
            {reader.GetInteger(57, 62) != reader.GetInteger(63, 68),
             "The lines are not numbered contiguously."},
        };
        for (const HeaderCheck &check : counts)
            if (check.Failed)
                throw DLGLoadError{check.Message, false};
        const int32_t numNodes = reader.GetInteger(31, 36);
        const int32_t numAreas = reader.GetInteger(47, 52);
        const int32_t numLines = reader.GetInteger(63, 68);
        // Each element takes at least one record, so the counts are bounded by what remains.
        reader.CheckListFits(numNodes, 1);
        reader.CheckListFits(numAreas, 1);
        reader.CheckListFits(numLines, 1);
        // The sum is checked too, since counts can fit one by one but not together: three counts
        // of 10 pass with 20 bytes left, while their sum of 30 does not. It is formed in 64 bits
        // and capped, so it cannot overflow the check's argument.
        const int64_t numElements = static_cast<int64_t>(numNodes) + numAreas + numLines;
        reader.CheckListFits(static_cast<int32_t>(std::min<int64_t>(numElements, INT32_MAX)), 1);

        // The arrays get their final size before any element is read, as the loop below fills them
        // through references and checks line indices against these counts.
        Nodes.SetLength_Destructive(numNodes);
        Lines.SetLength_Destructive(numLines);
        Areas.SetLength_Destructive(numAreas);

        KV_ProgressReportService_Task task(KV_String("Loading Digital Line Graph file ") +
                                               options.Filename.GetFileName(),
                                           static_cast<int32_t>(numElements), 0);
        Extent extent;
        // Next free index of each kind. The three kinds may be mixed in the file, because each
        // keeps its own position.
        int32_t node = 0, line = 0, area = 0;
        auto beyondCount = [&](const char *kind) {
            return DLGLoadError{KV_Format("Record {$1} is one {$2} record more than the file announces.",
                                          KV_ToString(reader.GetRecordNumber()), kind),
                                false};
        };
        // No kind may exceed its own count, and the loop runs for the sum of the counts, so
        // reaching the end means that each array is completely filled.
        for (int64_t done = 0; done < numElements; ++done) {
            task.UpdateNumStepsComplete(static_cast<int32_t>(done));
            reader.GetRecord();
            switch (reader.GetKind()) {
            case 'N':
            case 'n': {
                if (node >= numNodes)
                    throw beyondCount("node");
                // The element's id is not read from the record: the first node record gets index
                // 0, the second index 1, and so on in file order. Areas and lines are stored the
                // same way.
                KVGIS_DigitalLineGraphFileDataset_NodeInfoStruct &n = Nodes[node++];
                const KVGIS_Point p = longLatOf(reader.GetFloat(7, 18), reader.GetFloat(19, 30));
                n.Location = p;
                // The list lengths are read before any list is skipped, since skipping replaces
                // the record they stand in.
                const int32_t areaIds = reader.GetInteger(31, 36);
                const int32_t lineIds = reader.GetInteger(37, 42);
                const int32_t codes = reader.GetInteger(49, 54);
                SkipElementIDList(reader, areaIds);
                SkipElementIDList(reader, lineIds);
                ReadAttributeList(reader, codes, n.AttributeCodes);
                extent.Add(p.x, p.y);
                break;
            }
            case 'L':
            case 'l': {
                if (line >= numLines)
                    throw beyondCount("line");
                const int64_t record = reader.GetRecordNumber();
                KVGIS_DigitalLineGraphFileDataset_LineInfoStruct &l = Lines[line++];
                // Id 1 becomes index 0. A blank or zero field becomes -1, which the check below
                // refuses for a node.
                l.StartNode = reader.GetInteger(7, 12) - 1;
                l.EndNode = reader.GetInteger(13, 18) - 1;
                l.LeftArea = reader.GetInteger(19, 24) - 1;
                l.RightArea = reader.GetInteger(25, 30) - 1;
                // The areas are not checked when both sides are the same, because the topology
                // step then never uses them as indices.
                if (!Inside(l.StartNode, numNodes) || !Inside(l.EndNode, numNodes) ||
                    (l.LeftArea != l.RightArea &&
                     (!Inside(l.LeftArea, numAreas) || !Inside(l.RightArea, numAreas))))
                    throw DLGLoadError{
                        KV_Format("Record {$1} refers to a node or area that the file does not hold.",
                                  KV_ToString(record)),
                        false};
                const int32_t pairs = reader.GetInteger(43, 48);
                const int32_t codes = reader.GetInteger(49, 54);
                // Keeps the coordinate line below from being sized by a count that the file cannot
                // hold.
                reader.CheckListFits(pairs, PairsPerRecord);
                KVCG_Line coordinates(std::max(pairs, 1) + 1);
                coordinates.BeginSegment();
                for (int32_t i = 0; i < pairs; ++i) {
                    // Pair i = 4 has k = 1 in the second coordinate record, with the easting in
                    // columns 25 to 36 and the northing in columns 37 to 48.
                    const int32_t k = i % PairsPerRecord;
                    if (k == 0)
                        reader.GetRecord();
                    const KVGIS_Point p = longLatOf(reader.GetFloat(24 * k + 1, 24 * k + 12),
                                                    reader.GetFloat(24 * k + 13, 24 * k + 24));
                    coordinates.AddPoint(p);
                    extent.Add(p.x, p.y);
                }
                coordinates.EndSegment();
                l.Coordinates = coordinates;
                ReadAttributeList(reader, codes, l.AttributeCodes);
                break;
            }
            case 'A':
            case 'a': {
                if (area >= numAreas)
                    throw beyondCount("area");
                KVGIS_DigitalLineGraphFileDataset_AreaInfoStruct &a = Areas[area++];
                const int32_t nodeIds = reader.GetInteger(31, 36);
                const int32_t lineIds = reader.GetInteger(37, 42);
                const int32_t pairs = reader.GetInteger(43, 48);
                const int32_t codes = reader.GetInteger(49, 54);
                // The skips follow the order of the lists in the file: node ids, line ids,
                // coordinates, then codes. A change of order would take records of one list for
                // another.
                SkipElementIDList(reader, nodeIds);
                SkipElementIDList(reader, lineIds);
                SkipCoordinateList(reader, pairs);
                ReadAttributeList(reader, codes, a.AttributeCodes);
                break;
            }
            default:
                // Without a known type, the number of records that follow is unknown too, so
                // reading stops here, but the elements already read are kept.
                throw DLGLoadError{"Unrecognized record type code.", true};
            }
        }
        // Without any node or line point the inverted limits fail this test, and the bounding box
        // keeps its default. Points of area records are skipped and do not count towards it.
        if (extent.MaxX >= extent.MinX)
            BoundingBox = KV_Rectangle<double>(extent.MinX, extent.MinY, extent.MaxX - extent.MinX,
                                               extent.MaxY - extent.MinY);
    } catch (const DLGLoadError &error) {
        // The error ends here and is not thrown on, so it is reported once.
        KV_ReportError(title, error.Message, KV_ReportErrorLevel_Error);
        if (!error.KeepElementsRead)
            Clear();
    } catch (KV_Exception &e) {
        // A field that does not read as a number, or the file's end within a record.
        e.AppendToDescription(KV_Format("This error occurred while reading record {$1} of the Digital Line "
                                        "Graph file \"{$2}\".",
                                        KV_ToString(reader.GetRecordNumber()),
                                        options.Filename.GetPathName()));
        // The constructor reports the extended message and empties the dataset.
        throw;
    }
}

void KVGIS_DigitalLineGraphFileDataset::ComputeTopologicalConnections() {
    const int32_t numNodes = Nodes.GetLength();
    const int32_t numAreas = Areas.GetLength();
    // The counters double as append positions, so they have to start from zero before lines are
    // handed out.
    for (int32_t i = 0; i < numNodes; ++i)
        Nodes[i].NumConnectedLines = 0;
    for (int32_t i = 0; i < numAreas; ++i)
        Areas[i].NumBorderLines = 0;
    auto appendToNode = [&](int32_t index, int32_t j) {
        // Lines left unread after an unrecognized record keep index 0, which an empty array lacks.
        if (!Inside(index, numNodes))
            return;
        KVGIS_DigitalLineGraphFileDataset_NodeInfoStruct &n = Nodes[index];
        n.ConnectedLines[n.NumConnectedLines++] = j;
    };
    auto appendToArea = [&](int32_t index, int32_t j) {
        if (!Inside(index, numAreas))
            return;
        KVGIS_DigitalLineGraphFileDataset_AreaInfoStruct &a = Areas[index];
        a.BorderLines[a.NumBorderLines++] = j;
    };
    for (int32_t j = 0; j < Lines.GetLength(); ++j) {
        const KVGIS_DigitalLineGraphFileDataset_LineInfoStruct &l = Lines[j];
        appendToNode(l.StartNode, j);
        // A line that returns to its starting node is listed there once, not twice.
        if (l.EndNode != l.StartNode)
            appendToNode(l.EndNode, j);
        if (l.LeftArea != l.RightArea) {
            appendToArea(l.LeftArea, j);
            appendToArea(l.RightArea, j);
        }
    }
    // Cuts each list to the number of entries written, so that its length and its counter agree.
    for (int32_t i = 0; i < numNodes; ++i)
        Nodes[i].ConnectedLines.SetLength(Nodes[i].NumConnectedLines, 0);
    for (int32_t i = 0; i < numAreas; ++i)
        Areas[i].BorderLines.SetLength(Areas[i].NumBorderLines, 0);
}

KVGIS_CoordinateSystem KVGIS_DigitalLineGraphFileDataset::GetCoordinateSystem() const {
    // Matches the stored points, which the loader has already converted, and not the UTM system of
    // the file.
    return KVGIS_CreateCoordinateSystem_LongLat();
}

void KVGIS_DigitalLineGraphFileDataset::Hash(KV_Hasher &h) const {
    h << static_cast<int32_t>(1);
}

void KVGIS_DigitalLineGraphFileDataset::Clear() {
    Nodes.SetLength_Destructive(0);
    Lines.SetLength_Destructive(0);
    Areas.SetLength_Destructive(0);
}

namespace {
// Visible in this file alone, so other code gets at the cached datasets through the functions
// below.
KV_CachedDataManager<KVGIS_DLGLoadOptions, KVGIS_DigitalLineGraphFileDataset> DLGDatasetCachedDataManager;
}

bool KVGIS_DigitalLineGraphFileDataset_ContainsDLGData(const KV_FileName &) {
    return true;
}

KVGIS_DigitalLineGraphFileDatasetHandle
KVGIS_DigitalLineGraphFileDataset_GetHandle(const KVGIS_DLGLoadOptions &options) {
    return DLGDatasetCachedDataManager.GetHandle(options);
}

int32_t KVGIS_DigitalLineGraphFileDataset_GetNumCachedDatasets() {
    return DLGDatasetCachedDataManager.GetNumEntries();
}
