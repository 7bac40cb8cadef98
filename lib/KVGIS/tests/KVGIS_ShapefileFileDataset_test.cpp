/*
 * Builds small shapefiles in memory, writes them to disk and loads them through
 * KVGIS_ShapefileFileDataset, then checks the shape lists, attribute rows, error texts, callbacks
 * and cache. AllKindsFile supplies the bytes for the loading, truncation and callback tests, so a
 * change to its records changes what all of those expect. Errors that are reported rather than
 * thrown collect in the shared ReportedErrors list, which has to be cleared between loads within
 * one test for the counts to mean anything. ExpectCorrupt holds the checks common to damaged and
 * truncated files. The last test has ogr2ogr write the files instead, so the reader is also tried
 * on bytes this code did not produce.
 */
#include "KVGISShapefileTestSupport.h"
#include "KVGIS_ExternalTools.h"

#include "KVGIS_CoordinateSystemReference_UTM.h"

#include "KV_MD4.h"

#include <cmath>

using namespace KVGISShapefileTest;

namespace {

// Collects the points of one segment, counted from 0; an index past the last segment gives an
// empty vector. The area tests pass polygons here too, whose rings come out as segments.
std::vector<Pt> PointsOf(const KVCG_Line &line, int32_t segment) {
    std::vector<Pt> out;
    KVCG_LineIterator it(line);
    // The outer loop goes on after the wanted segment, but only the matching one has its points
    // read.
    for (int32_t s = 0; it.IsAnotherSegment(); it.NextSegment(), ++s)
        if (s == segment)
            for (; it.IsAnotherPoint(); it.NextPoint())
                out.push_back({it.GetPoint().x, it.GetPoint().y});
    return out;
}
int32_t NumSegments(const KVCG_Line &line) {
    int32_t n = 0;
    KVCG_LineIterator it(line);
    for (; it.IsAnotherSegment(); it.NextSegment())
        ++n;
    return n;
}
// Compares exactly, with no tolerance, so a coordinate must survive loading unchanged to the last
// bit. The sizes are compared first, which keeps b[i] within bounds in the loop.
bool Same(const std::vector<Pt> &a, const std::vector<Pt> &b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

// Five points, the first repeated at the end, so this ring is already closed and must come back
// with five points, not six. It runs clockwise, as an outer ring does in a shapefile, while
// HoleOpen runs the other way. The four points of HoleOpen must come back as five.
const std::vector<Pt> Square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
const std::vector<Pt> HoleOpen = {{2, 2}, {4, 2}, {4, 4}, {2, 4}}; // last point differs from the first

// Every record kind the reader knows, with a null record, a MultiPatch and a type up to the
// MultiPatch's that no kind has among them, and a PolyLineZ without its measures before a point that must not
// move.
std::string AllKindsFile() {
    // The order of the Add calls matters beyond this function: the callback test spells it out as
    // a string of letters, and the loading test expects each list in this order.
    ShpBuilder b(1);
    b.Add(PointContent(1, {1, 2}));
    b.Add(NullContent());
    b.Add(PointContent(11, {3, 4}, 2));
    b.Add(PointContent(21, {5, 6}, 1));
    b.Add(MultiPointContent({{7, 8}, {9, 10}, {11, 12}}));
    b.Add(PolyContent(3, {{{0, 0}, {1, 1}}, {{2, 2}, {3, 3}, {4, 4}}}));
    // The two PolyLineZ records differ only in whether the measures are present. If the reader
    // assumed they were there, it would run past the end of the second record, and the point (13,
    // 14) added next would come out wrong.
    b.Add(PolyContent(13, {{{5, 5}, {6, 6}}}, true));
    b.Add(PolyContent(13, {{{7, 7}, {8, 8}}}, false));
    b.Add(PointContent(1, {13, 14}));
    b.Add(PolyContent(5, {Square, HoleOpen}));
    std::string multipatch;
    // Only the type and 40 zero bytes follow, not a real MultiPatch body. The record is to be
    // passed over by its length, so its content need not make sense.
    PutLE32(multipatch, 31);
    multipatch += std::string(40, '\0');
    b.Add(multipatch);
    std::string unknown;
    // This record is nothing but its 4-byte type, the shortest content a record may have.
    PutLE32(unknown, 30);
    b.Add(unknown);
    b.Add(PolyContent(25, {{{20, 20}, {21, 20}, {21, 21}, {20, 20}}}));
    return b.Finish();
}
// Must equal the number of Add calls in AllKindsFile. The truncation test compares it with the
// records it finds by walking the bytes, so adding a record there means raising it here.
constexpr int32_t AllKindsNumRecords = 13;

TEST_F(ShapefileTest, EveryRecordKindLoadsIntoItsList) {
    WriteFile("all.shp", AllKindsFile());
    KVGIS_ShapefileFileDataset d(Options("all.shp"));
    // The streamed ReportedErrors()[0] is evaluated only when the expectation fails, which is when
    // the list has an element, so a passing run does not index an empty vector.
    EXPECT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];

    // Five records give these seven points: the plain, Z and M points one each, the multipoint
    // three, and the point after the lines one. The multipoint is flattened into separate elements
    // in its own order.
    const std::vector<Pt> points = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}};
    ASSERT_EQ(d.GetPointInfo().GetLength(), static_cast<int32_t>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(d.GetPointInfo()[i].Point.x, points[i].x) << i;
        EXPECT_EQ(d.GetPointInfo()[i].Point.y, points[i].y) << i;
    }

    ASSERT_EQ(d.GetLineInfo().GetLength(), 3);
    // A polyline of two parts stays one element of the line list with two segments; it is not
    // split into two lines. That is why three records give three lines.
    EXPECT_EQ(NumSegments(d.GetLineInfo()[0].Line), 2);
    EXPECT_TRUE(Same(PointsOf(d.GetLineInfo()[0].Line, 1), {{2, 2}, {3, 3}, {4, 4}}));
    EXPECT_TRUE(Same(PointsOf(d.GetLineInfo()[1].Line, 0), {{5, 5}, {6, 6}}));
    EXPECT_TRUE(Same(PointsOf(d.GetLineInfo()[2].Line, 0), {{7, 7}, {8, 8}}));

    ASSERT_EQ(d.GetAreaInfo().GetLength(), 2);
    const KVCG_Polygon &area = d.GetAreaInfo()[0].Area;
    EXPECT_EQ(NumSegments(area), 2);
    EXPECT_TRUE(Same(PointsOf(area, 0), Square)) << "a closed ring keeps its points";
    EXPECT_TRUE(Same(PointsOf(area, 1), {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}}))
        << "an open ring is closed";
    EXPECT_TRUE(Same(PointsOf(d.GetAreaInfo()[1].Area, 0), {{20, 20}, {21, 20}, {21, 21}, {20, 20}}));

    // The box spans all shapes together: the lowest corner 0, 0 comes from the first polyline and
    // the square, the highest 21, 21 from the last polygon. Width and height are therefore 21 - 0.
    const KV_Rectangle<double> box = d.GetBoundingBox();
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.width, 21);
    EXPECT_EQ(box.height, 21);
    EXPECT_FALSE(d.HasAttributeData());
    // Without attribute data the Record of a shape can still be asked for, and has no fields.
    EXPECT_TRUE(d.GetPointInfo()[0].Record.GetNumFields() == 0);
}

// A file with a header and nothing after it is valid input, not an error: three empty lists, and a
// box of zeros rather than one left at extreme starting values.
TEST_F(ShapefileTest, AHeaderWithoutRecordsIsAnEmptyDatasetWithAZeroBox) {
    WriteFile("empty.shp", ShpBuilder(0).Finish());
    KVGIS_ShapefileFileDataset d(Options("empty.shp"));
    EXPECT_TRUE(ReportedErrors().empty());
    EXPECT_EQ(d.GetPointInfo().GetLength() + d.GetLineInfo().GetLength() + d.GetAreaInfo().GetLength(), 0);
    const KV_Rectangle<double> box = d.GetBoundingBox();
    EXPECT_EQ(box.x + box.y + box.width + box.height, 0);
}

TEST_F(ShapefileTest, EveryRecordTakesItsOwnRowSoANullRecordDoesNotShiftTheAttributes) {
    ShpBuilder b(1);
    b.Add(PointContent(1, {1, 1}));
    b.Add(NullContent());
    b.Add(MultiPointContent({{2, 2}, {3, 3}}));
    b.Add(PolyContent(3, {{{0, 0}, {1, 0}}}));
    WriteFile("attr.shp", b.Finish());
    // Five rows for four records. Row n belongs to record n, with null records counted: 100 to the
    // point, 200 to the null record, 300 to the multipoint and 400 to the line. The fifth row has
    // no record and must not cause an error.
    WriteTable("attr.dbf", IdTable({100, 200, 300, 400, 500}));

    KVGIS_ShapefileFileDataset d(Options("attr.shp", true));
    ASSERT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];
    ASSERT_TRUE(d.HasAttributeData());
    EXPECT_EQ(StdString(d.GetAttributeRecordSchema().GetFieldName(0)), "ID");
    ASSERT_EQ(d.GetPointInfo().GetLength(), 3);
    EXPECT_EQ(NumericField(d.GetPointInfo()[0].Record, 0), 100);
    // If rows were handed out per shape loaded instead of per record, the first multipoint point
    // would get 200 here.
    EXPECT_EQ(NumericField(d.GetPointInfo()[1].Record, 0), 300) << "the null record kept row 200";
    EXPECT_EQ(NumericField(d.GetPointInfo()[2].Record, 0), 300) << "a multipoint's points share its row";
    ASSERT_EQ(d.GetLineInfo().GetLength(), 1);
    EXPECT_EQ(NumericField(d.GetLineInfo()[0].Record, 0), 400) << "extra rows are ignored";
}

TEST_F(ShapefileTest, AttributeFileFailuresNameBothFiles) {
    ShpBuilder b(1);
    b.Add(PointContent(1, {1, 1})).Add(PointContent(1, {2, 2}));
    WriteFile("a.shp", b.Finish());
    const std::string shp = Path("a.shp"), dbf = Path("a.dbf");
    struct Case {
        const char *name;
        std::string dbfBytes; // empty: no dBase file
        std::string expected;
    };
    // "one row" is a marker, not file content: the loop below turns it into a valid table with a
    // single row, one fewer than the two points in a.shp. The 80 letters x are written as they
    // stand.
    const Case cases[] = {
        {"missing", "",
         "The dBase file " + dbf + ", which should contain the attribute data associated with shape file " +
             shp + ", could not be found."},
        {"not a dBase file", std::string(80, 'x'),
         "The file " + dbf + ", which should be a dBase file containing the attribute data associated with " +
             "shapefile " + shp + ", is not a valid dBase file."},
        {"too few rows", "one row",
         "The dBase file " + dbf + ", which should contain the attribute data associated with shape file " +
             shp + ", does not contain enough records."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the table of the case before it, so an empty dbfBytes really
        // means that no dBase file is there.
        std::filesystem::remove(dbf);
        if (c.dbfBytes == "one row")
            WriteTable("a.dbf", IdTable({1}));
        else if (!c.dbfBytes.empty())
            WriteFile("a.dbf", c.dbfBytes);
        ReportedErrors().clear();
        KVGIS_ShapefileFileDataset d(Options("a.shp", true));
        ASSERT_EQ(ReportedErrors().size(), 1u);
        // A reported error is stored as its title, a bar and its message. The reason comes first,
        // then a blank line and the sentence naming the shapefile, so the user sees both file
        // names.
        EXPECT_EQ(ReportedErrors()[0], "Error reading ARC/INFO Shapefile|" + c.expected +
                                           "\n\nThis error occurred while attempting to load the ARC/INFO "
                                           "Shapefile \"" +
                                           shp + "\".");
        // The shapes themselves are readable, yet the dataset is left empty: a failure of the
        // attribute file fails the whole load.
        EXPECT_EQ(d.GetPointInfo().GetLength(), 0);
    }
    // Without attribute data the dBase file is never looked at.
    ReportedErrors().clear();
    // The one-row table of the last case is still on disk and would fail this load if it were
    // read, so two points and no report show that it was not.
    KVGIS_ShapefileFileDataset d(Options("a.shp", false));
    EXPECT_TRUE(ReportedErrors().empty());
    EXPECT_EQ(d.GetPointInfo().GetLength(), 2);
}

TEST_F(ShapefileTest, AMissingFileAndAFileOfAnotherKindAreReportedOrThrown) {
    WriteFile("text.shp", "this is no shapefile at all");
    struct Case {
        const char *file;
        std::string title, message;
    };
    const Case cases[] = {
        {"none.shp", "Cannot Open Shapefile",
         "The ARC/INFO Shapefile '" + Path("none.shp") + "' could not be found.\n"},
        {"text.shp", "Cannot Read Shapefile",
         "The file '" + Path("text.shp") +
             "' does not appear to be a valid ARC/INFO Shapefile (SHP) file.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ReportedErrors().clear();
        // With errors reported, the constructor returns normally and leaves a usable object. With
        // ReportErrors off, the same file must throw, carrying the same title and message in the
        // exception.
        KVGIS_ShapefileFileDataset reported(Options(c.file));
        ASSERT_EQ(ReportedErrors().size(), 1u);
        EXPECT_EQ(ReportedErrors()[0], c.title + "|" + c.message);

        KVGIS_ShapefileLoadOptions o = Options(c.file);
        o.ReportErrors = false;
        try {
            KVGIS_ShapefileFileDataset thrown(o);
            ADD_FAILURE() << "no exception";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(StdString(e.GetName()), c.title);
            EXPECT_EQ(StdString(e.GetDescription()), c.message);
        }
    }
    EXPECT_FALSE(KVGIS_ShapefileFileDataset_ContainsShapefileData(KV_FileName(Path("none.shp").c_str())));
    // The length is given because the bytes are zeros; without it the string would end at the
    // first one and be empty. Two bytes are too few for the 4-byte code at the start of a
    // shapefile.
    WriteFile("short.shp", std::string("\0\0", 2));
    EXPECT_FALSE(KVGIS_ShapefileFileDataset::ContainsShapefileData(KV_FileName(Path("short.shp").c_str())));
}

// Damaged files, each read both ways: reported once with an empty dataset, or thrown with the
// reading title; the description begins with the corruption and ends naming the file.
void ExpectCorrupt(ShapefileTest &t, const KVGIS_ShapefileLoadOptions &options, const std::string &file) {
    ReportedErrors().clear();
    KVGIS_ShapefileFileDataset d(options);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    const std::string &report = ReportedErrors()[0];
    // Searching backwards from position 0 can match only at 0, so this tests for a prefix without
    // scanning the rest of the report.
    EXPECT_EQ(report.rfind("Error reading ARC/INFO Shapefile|The shapefile is corrupt.\n\n", 0), 0u)
        << report;
    const std::string tail =
        "This error occurred while attempting to load the ARC/INFO Shapefile \"" + file + "\".";
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
    // Shapes read before the damage must not remain, so a caller never sees half a file as if it
    // were the whole.
    EXPECT_EQ(d.GetPointInfo().GetLength() + d.GetLineInfo().GetLength() + d.GetAreaInfo().GetLength(), 0);
    (void)t;
}

TEST_F(ShapefileTest, DamagedRecordsAreReportedWithoutCrashOrHugeAllocation) {
    // In the decreasing list the second part would start at point 3 and end at point 1, a negative
    // count. In pastTheEnd the second part starts at point 9 of a shape with four points.
    const std::vector<int32_t> decreasing = {0, 3, 1};
    const std::vector<int32_t> pastTheEnd = {0, 9};
    const std::vector<int32_t> negativeStart = {-1};
    struct Case {
        const char *name;
        std::string content;
        int32_t declaredWords;
    };
    const std::vector<std::vector<Pt>> twoParts = {{{0, 0}, {1, 1}}, {{2, 2}, {3, 3}}};
    // The first five cases lie about the record's length in its header. The others, with
    // INT32_MIN, have the damage inside the content. The huge counts, at 16 bytes a point, give a
    // size that no longer fits 32 bits, so a check that multiplies first in 32 bits could wrap
    // round and accept them.
    const Case cases[] = {
        {"content length below 2 words", NullContent(), 1},
        {"content length 0", NullContent(), 0},
        {"negative content length", NullContent(), -4},
        {"content length past the end", PointContent(1, {1, 1}), 1000},
        {"huge content length", PointContent(1, {1, 1}), INT32_MAX},
        {"point shorter than its coordinates", PointContent(1, {1, 1}).substr(0, 12), INT32_MIN},
        {"negative multipoint count", MultiPointContent({{1, 1}}, -1), INT32_MIN},
        {"huge multipoint count", MultiPointContent({{1, 1}}, INT32_MAX), INT32_MIN},
        {"negative point count", PolyContent(3, twoParts, true, nullptr, -5), INT32_MIN},
        {"huge point count", PolyContent(3, twoParts, true, nullptr, 0x7FFFFFF0), INT32_MIN},
        {"decreasing part indexes", PolyContent(3, {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}}, true, &decreasing),
         INT32_MIN},
        {"part index past the points", PolyContent(5, twoParts, true, &pastTheEnd), INT32_MIN},
        {"negative part index", PolyContent(3, twoParts, true, &negativeStart), INT32_MIN},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShpBuilder b(1);
        // The good point before the damaged record shows that shapes already read are dropped. The
        // one after it gives a reader that trusted a wrong length more bytes to misread.
        b.Add(PointContent(1, {5, 5}));
        b.Add(c.content, c.declaredWords);
        b.Add(PointContent(1, {6, 6}));
        WriteFile("bad.shp", b.Finish());
        ExpectCorrupt(*this, Options("bad.shp"), Path("bad.shp"));
    }
}

// A vertex word spoilt: every X and Y of every kind of record, one at a time, made NaN, infinite or
// far beyond the earth. The file is refused naming the record, and no assertion of a transformation
// is reached (they throw here), in long/lat and through a UTM zone.
TEST_F(ShapefileTest, AVertexThatIsNotANumberOrBeyondTheEarthIsRefusedNamingTheRecord) {
    struct Record {
        const char *Kind;
        std::string Content;
        std::vector<size_t> VertexWords; // offsets of the coordinates in the content
    };
    // A point has its type in 4 bytes, then X at 4 and Y at 12. A multipoint has the type, a
    // 32-byte box and a 4-byte count first, so its points begin at 40. Lines and areas add a
    // second count and one part index, 4 bytes each, which moves the first X to 48. Offsets then
    // go up by 8.
    const std::vector<Record> records = {
        {"point", PointContent(1, {5, 6}), {4, 12}},
        {"point with Z", PointContent(11, {5, 6}, 2), {4, 12}},
        {"multipoint", MultiPointContent({{1, 2}, {3, 4}}), {40, 48, 56, 64}},
        {"line", PolyContent(3, {{{0, 0}, {1, 1}, {2, 0}}}), {48, 56, 64, 72, 80, 88}},
        {"area", PolyContent(5, {{{0, 0}, {0, 1}, {1, 1}, {0, 0}}}), {48, 56, 64, 72, 80, 88, 96, 104}},
    };
    // 1e308 is finite, so a test for NaN and infinity alone would let it through; it needs a limit
    // on the range as well.
    const double spoilt[] = {std::nan(""), INFINITY, -INFINITY, 1e308, -1e308};
    const std::pair<const char *, KVGIS_CoordinateSystem> systems[] = {
        {"long/lat", KVGIS_CreateCoordinateSystem_LongLat()}, {"UTM zone 31", UtmZone(31)}};
    // There are 22 coordinate words, tried with 5 values in 2 systems, so the file is written and
    // loaded 220 times. The trace names the combination, without which a failure could not be
    // placed.
    for (const auto &[systemName, system] : systems)
        for (const Record &record : records)
            for (size_t word : record.VertexWords)
                for (double value : spoilt) {
                    SCOPED_TRACE(std::string(systemName) + ", " + record.Kind + ", word at " +
                                 std::to_string(word) + " = " + std::to_string(value));
                    std::string content = record.Content;
                    std::string bytes;
                    PutDouble(bytes, value);
                    // Eight bytes replace eight bytes, so the record keeps its length and its
                    // counts, and the coordinate is the only thing that can be refused.
                    content.replace(word, 8, bytes);
                    ShpBuilder b(1);
                    b.Add(PointContent(1, {1, 1}));
                    b.Add(content);
                    WriteFile("spoilt.shp", b.Finish());
                    KVGIS_ShapefileLoadOptions options = Options("spoilt.shp");
                    options.CoordinateSystem = system;
                    ReportedErrors().clear();
                    KVGIS_ShapefileFileDataset d(options);
                    ASSERT_EQ(ReportedErrors().size(), 1u);
                    const std::string &report = ReportedErrors()[0];
                    // Records are numbered from 1, and the good point is the first. The prefix
                    // stops at the opening bracket because the text after it depends on the spoilt
                    // value.
                    EXPECT_EQ(
                        report.rfind("Error reading ARC/INFO Shapefile|Record 2 of the shapefile holds the "
                                     "vertex (",
                                     0),
                        0u)
                        << report;
                    EXPECT_NE(report.find(Path("spoilt.shp")), std::string::npos) << report;
                    EXPECT_EQ(d.GetPointInfo().GetLength() + d.GetLineInfo().GetLength() +
                                  d.GetAreaInfo().GetLength(),
                              0);
                }
}

// A shape type beyond the format's (a negative one, one past the MultiPatch, the largest) is named
// with its record; those up to the MultiPatch's that no kind has are read as no shape.
TEST_F(ShapefileTest, AShapeTypeNoShapefileHoldsIsRefusedNamingTheRecordAndTheType) {
    for (int32_t type : {-1, 32, 99, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(type);
        std::string content;
        PutLE32(content, type);
        // Zero bytes after the type give the record a plausible body, so that the type is the only
        // reason to refuse it.
        content += std::string(16, '\0');
        ShpBuilder b(1);
        b.Add(PointContent(1, {1, 1}));
        b.Add(content);
        WriteFile("type.shp", b.Finish());
        ReportedErrors().clear();
        KVGIS_ShapefileFileDataset d(Options("type.shp"));
        ASSERT_EQ(ReportedErrors().size(), 1u);
        EXPECT_EQ(
            ReportedErrors()[0].rfind("Error reading ARC/INFO Shapefile|Record 2 of the shapefile has the "
                                      "shape type " +
                                          std::to_string(type) + ", which no shapefile holds.",
                                      0),
            0u)
            << ReportedErrors()[0];
    }
}

TEST_F(ShapefileTest, EveryTruncationOfAFileEitherLoadsWholeRecordsOrIsReported) {
    const std::string whole = AllKindsFile();
    std::vector<size_t> recordEnds; // byte offsets at which a record ends
    // Walks the records as a reader does: after the 100-byte file header, each has an 8-byte
    // header whose second half is the content length, big-endian and in 16-bit words. A plain
    // point has 20 bytes of content, stored as 10, so the first record ends at 100 + 8 + 2 * 10 =
    // 128.
    for (size_t at = 100; at < whole.size(); at += 8 + 2 * static_cast<size_t>(GetBE32(whole, at + 4)))
        recordEnds.push_back(at + 8 + 2 * static_cast<size_t>(GetBE32(whole, at + 4)));
    ASSERT_EQ(recordEnds.size(), static_cast<size_t>(AllKindsNumRecords));
    // Starts at 4 bytes, the size of the code that marks a shapefile; a shorter file is not
    // recognised as one and would fail under another title. The full length is left out, as it is
    // not a truncation.
    for (size_t length = 4; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        WriteFile("cut.shp", whole.substr(0, length));
        // A cut right after the file header or right after a record leaves a shorter file made of
        // whole records, which loads without a report. A cut anywhere else falls inside a header
        // or a record and counts as corruption.
        const bool atRecordEnd =
            length == 100 || std::find(recordEnds.begin(), recordEnds.end(), length) != recordEnds.end();
        if (atRecordEnd) {
            ReportedErrors().clear();
            KVGIS_ShapefileFileDataset d(Options("cut.shp"));
            EXPECT_TRUE(ReportedErrors().empty());
        } else {
            ExpectCorrupt(*this, Options("cut.shp"), Path("cut.shp"));
        }
    }
}

TEST_F(ShapefileTest, ADamagedFileThrowsWithTheReadingTitleWhenAsked) {
    // The first record ends at byte 128, so 130 bytes leave 2 of the 8 bytes of the second
    // record's header.
    WriteFile("cut.shp", AllKindsFile().substr(0, 130));
    KVGIS_ShapefileLoadOptions o = Options("cut.shp");
    o.ReportErrors = false;
    try {
        KVGIS_ShapefileFileDataset d(o);
        ADD_FAILURE() << "no exception";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(StdString(e.GetName()), "Error reading ARC/INFO Shapefile");
        EXPECT_EQ(StdString(e.GetDescription()).rfind("The shapefile is corrupt.", 0), 0u);
    }
    // An error that is thrown must not also be reported, or the user would be told twice.
    EXPECT_TRUE(ReportedErrors().empty());
}

// Keeps one letter per call in the order of the calls, which lets a test compare the whole
// sequence as a string. The shapes passed in are not kept.
struct Collector : KVGIS_ShapefileLoadCallbacksType {
    std::vector<char> Kinds;
    void ProcessPoint(const KVGIS_ShapefileFileDataset_PointInfoStruct &) override { Kinds.push_back('P'); }
    void ProcessLine(const KVGIS_ShapefileFileDataset_LineInfoStruct &) override { Kinds.push_back('L'); }
    void ProcessArea(const KVGIS_ShapefileFileDataset_AreaInfoStruct &) override { Kinds.push_back('A'); }
};

TEST_F(ShapefileTest, CallbacksReceiveEveryShapeInFileOrderAndTheListsStayEmpty) {
    WriteFile("all.shp", AllKindsFile());
    Collector collector;
    KVGIS_ShapefileLoadOptions o = Options("all.shp");
    o.ShapefileLoadCallbacks = &collector;
    KVGIS_ShapefileFileDataset d(o);
    // The null record, the MultiPatch and type 30 leave no letter, and the multipoint leaves
    // three. So P, P, P and PPP make the first six, then come three lines, the later point and two
    // areas.
    EXPECT_EQ(std::string(collector.Kinds.begin(), collector.Kinds.end()), "PPPPPPLLLPAA");
    EXPECT_EQ(d.GetPointInfo().GetLength() + d.GetLineInfo().GetLength() + d.GetAreaInfo().GetLength(), 0);

    Collector again;
    o.ShapefileLoadCallbacks = &again;
    // Gives the same sequence of calls without a dataset object. With no callbacks set the shapes
    // would have nowhere to go, so that is an exception.
    KVGIS_ShapefileFileDataset::LoadShapefileUsingCallbacks(o);
    EXPECT_EQ(again.Kinds, collector.Kinds);
    o.ShapefileLoadCallbacks = nullptr;
    EXPECT_THROW(KVGIS_ShapefileFileDataset::LoadShapefileUsingCallbacks(o), KV_Exception);
}

TEST_F(ShapefileTest, CoordinatesAreTakenFromTheNamedSystemIntoLongLat) {
    ShpBuilder b(1);
    // UTM gives the central meridian of a zone the easting 500000, and the equator is northing 0
    // in the north. Zone 31 has its central meridian at 31 * 6 - 183 = 3 degrees east, so this
    // point must become 3, 0.
    b.Add(PointContent(1, {500000, 0}));
    WriteFile("utm.shp", b.Finish());
    KVGIS_ShapefileLoadOptions o = Options("utm.shp");
    o.CoordinateSystem = UtmZone(31);
    KVGIS_ShapefileFileDataset d(o);
    ASSERT_EQ(d.GetPointInfo().GetLength(), 1);
    EXPECT_NEAR(d.GetPointInfo()[0].Point.x, 3.0, 1e-9) << "the central meridian of zone 31";
    EXPECT_NEAR(d.GetPointInfo()[0].Point.y, 0.0, 1e-9);
}

// Equality and hash must leave out the same two fields, since options that compare equal have to
// hash equal. The cache test depends on this when a request that differs only in ReportErrors gets
// the dataset already loaded.
TEST_F(ShapefileTest, LoadOptionsIgnoreHowErrorsAreDeliveredAndWhereShapesGo) {
    Collector c;
    KVGIS_ShapefileLoadOptions a = Options("x.shp"), b = a;
    b.ReportErrors = false;
    b.ShapefileLoadCallbacks = &c;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(KV_Quick32BitHash(a), KV_Quick32BitHash(b));
    // Each copy changes one field that decides what is loaded: the file name, the resolved name,
    // the coordinate system or the attribute flag. If one of them were left out of the comparison,
    // two different loads would count as the same.
    KVGIS_ShapefileLoadOptions keyed[4] = {a, a, a, a};
    keyed[0].Filename = KV_FileName(Path("y.shp").c_str());
    keyed[1].ResolvedFilename = KV_FileName(Path("y.shp").c_str());
    keyed[2].CoordinateSystem = UtmZone(31, KVGIS_Datum_StandardType(0));
    keyed[3].LoadAttributeData = !a.LoadAttributeData;
    for (const auto &k : keyed) {
        EXPECT_TRUE(k != a);
        EXPECT_NE(KV_Quick32BitHash(k), KV_Quick32BitHash(a));
    }
}

TEST_F(ShapefileTest, TheCacheSharesOneLoadAndReadsTheFileAgainAfterTheLastRelease) {
    ShpBuilder one(1);
    one.Add(PointContent(1, {1, 1}));
    WriteFile("c.shp", one.Finish());
    // Counts are taken relative to this value, so datasets already held elsewhere do not upset the
    // test.
    const int32_t before = KVGIS_ShapefileFileDataset_GetNumCachedDatasets();
    {
        // The handles live in a block of their own because the dataset leaves the cache when the
        // last of them is destroyed at its end.
        KVGIS_ShapefileFileDatasetHandle a = KVGIS_ShapefileFileDataset_GetHandle(Options("c.shp"));
        KVGIS_ShapefileLoadOptions quiet = Options("c.shp");
        quiet.ReportErrors = false;
        KVGIS_ShapefileFileDatasetHandle b = KVGIS_ShapefileFileDataset_GetHandle(quiet);
        EXPECT_EQ(a.GetReference(), b.GetReference());
        EXPECT_EQ(KVGIS_ShapefileFileDataset_GetNumCachedDatasets(), before + 1);
        ShpBuilder two(1);
        two.Add(PointContent(1, {1, 1})).Add(PointContent(1, {2, 2}));
        // The file now has two points while a and b still hold the dataset with one. The third
        // handle must see one point, as the cache goes by the options and does not look at the
        // file again.
        WriteFile("c.shp", two.Finish());
        KVGIS_ShapefileFileDatasetHandle c = KVGIS_ShapefileFileDataset_GetHandle(Options("c.shp"));
        EXPECT_EQ(c.GetDataset().GetPointInfo().GetLength(), 1) << "held datasets are not read again";
    }
    EXPECT_EQ(KVGIS_ShapefileFileDataset_GetNumCachedDatasets(), before);
    // Nothing holds the dataset any more, so this request reads the file anew and finds both
    // points.
    KVGIS_ShapefileFileDatasetHandle fresh = KVGIS_ShapefileFileDataset_GetHandle(Options("c.shp"));
    EXPECT_EQ(fresh.GetDataset().GetPointInfo().GetLength(), 2);

    // A failed load stays cached while held: reported once, not on every request.
    ReportedErrors().clear();
    // m1 has to stay alive while m2 is requested; if it were released first, the second request
    // would try the file again and report a second error.
    KVGIS_ShapefileFileDatasetHandle m1 = KVGIS_ShapefileFileDataset_GetHandle(Options("missing.shp"));
    KVGIS_ShapefileFileDatasetHandle m2 = KVGIS_ShapefileFileDataset_GetHandle(Options("missing.shp"));
    EXPECT_EQ(ReportedErrors().size(), 1u);
}

// Files written by GDAL from text tables of well-known text: every shape must arrive with its own
// row, the null geometry's row included, and the Z records with and without measures must not
// shift the records after them.
TEST_F(ShapefileTest, ShapefilesWrittenByGdalLoadWithEveryShapePairedWithItsRow) {
    if (!KVGIS_TestToolAvailable("ogr2ogr"))
        GTEST_SKIP() << "ogr2ogr is not installed";
    struct Case {
        const char *name, *geometryType;
        std::vector<std::string> rows; // well-known text, empty for a null geometry
        int32_t points, lines, areas;
        std::vector<int32_t> idsInListOrder; // the ID of every element: points, then lines, then areas
    };
    // The second row of every case is the null geometry, so the expected IDs skip 2. A reader that
    // gave rows only to shapes would produce 2 where 3 is expected. The multipoint case has 1
    // three times because its points share a row.
    const Case cases[] = {
        {"points", "POINT", {"POINT (1 2)", "", "POINT (3 4)"}, 2, 0, 0, {1, 3}},
        {"multipoints",
         "MULTIPOINT",
         {"MULTIPOINT ((1 1),(2 2),(3 3))", "", "MULTIPOINT ((4 4))"},
         4,
         0,
         0,
         {1, 1, 1, 3}},
        {"lines",
         "MULTILINESTRING",
         {"MULTILINESTRING ((0 0,1 1),(2 2,3 3))", "", "LINESTRING (5 5,6 6)"},
         0,
         2,
         0,
         {1, 3}},
        {"polygons with holes",
         "POLYGON",
         {"POLYGON ((0 0,0 10,10 10,10 0,0 0),(2 2,4 2,4 4,2 4,2 2))", "",
          "POLYGON ((20 20,20 21,21 21,20 20))"},
         0,
         0,
         2,
         {1, 3}},
        {"PolyLineZ with measures",
         "LINESTRINGZM",
         {"LINESTRING ZM (0 0 1 5,1 1 2 6)", "", "LINESTRING ZM (2 2 1 5,3 3 2 6)"},
         0,
         2,
         0,
         {1, 3}},
        {"PolyLineZ without measures",
         "LINESTRING25D",
         {"LINESTRING Z (0 0 1,1 1 2)", "", "LINESTRING Z (2 2 1,3 3 2)"},
         0,
         2,
         0,
         {1, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string csv = "WKT,ID\n";
        // The geometry text contains commas, so it is quoted; a null geometry is an empty field.
        // IDs count from 1 in row order.
        for (size_t i = 0; i < c.rows.size(); ++i)
            csv += (c.rows[i].empty() ? std::string() : "\"" + c.rows[i] + "\"") + "," +
                   std::to_string(i + 1) + "\n";
        WriteFile("in.csv", csv);
        // With the old file gone, the check for existence below shows that this run of ogr2ogr
        // wrote the file, not the case before it.
        std::filesystem::remove(System("gdal.shp"));
        // Type detection makes the ID column numeric instead of text, which NumericField needs.
        // The geometry type is forced, so that Z and measures are written as the case says.
        KVGIS_TestRunTool("ogr2ogr",
                          {"-f", "ESRI Shapefile", "-oo", "AUTODETECT_TYPE=YES", "-nlt", c.geometryType,
                           System("gdal.shp").string(), System("in.csv").string()},
                          "");
        ASSERT_TRUE(std::filesystem::exists(System("gdal.shp")));
        ReportedErrors().clear();
        KVGIS_ShapefileFileDataset d(Options("gdal.shp", true));
        ASSERT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];
        ASSERT_EQ(d.GetPointInfo().GetLength(), c.points);
        ASSERT_EQ(d.GetLineInfo().GetLength(), c.lines);
        ASSERT_EQ(d.GetAreaInfo().GetLength(), c.areas);
        // Looked up by name, so the test does not depend on which other columns ogr2ogr writes or
        // in what order.
        const int32_t idField = d.GetAttributeRecordSchema().GetFieldIndex("ID");
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < c.points; ++i)
            ids.push_back(static_cast<int32_t>(NumericField(d.GetPointInfo()[i].Record, idField)));
        for (int32_t i = 0; i < c.lines; ++i)
            ids.push_back(static_cast<int32_t>(NumericField(d.GetLineInfo()[i].Record, idField)));
        for (int32_t i = 0; i < c.areas; ++i)
            ids.push_back(static_cast<int32_t>(NumericField(d.GetAreaInfo()[i].Record, idField)));
        EXPECT_EQ(ids, c.idsInListOrder);
        // Only the "lines" case has a name with a small l, and its last line ends at x = 6; both
        // PolyLineZ cases end at 3. If the first Z record were read with the wrong length, this
        // last line would start at the wrong byte and its box would differ.
        if (c.lines > 0) {
            EXPECT_EQ(d.GetLineInfo()[c.lines - 1].Line.GetBoundingBox().GetX2(), c.name[0] == 'l' ? 6 : 3)
                << "the last record is read where it begins";
        }
        // The first polygon has an outer ring and a hole, which must arrive as two segments of one
        // area rather than as two areas.
        if (c.areas > 0) {
            EXPECT_EQ(NumSegments(d.GetAreaInfo()[0].Area), 2);
        }
    }
}

} // namespace
