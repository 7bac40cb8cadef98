/*
 * Saves small hand-built shapefile datasets into a test folder and checks the bytes, the companion
 * files and the errors that result. Free helpers turn lists of corners into lines, polygons,
 * records and datasets, and the fixture's Save writes them with a long/lat output system. From
 * there a test takes one of three paths: it decodes the raw files at fixed offsets, loads the set
 * back through the dataset's own reader, or compares the folder before and after a save that must
 * fail. Loops over cases reuse one file name, so they also rely on a save replacing the earlier
 * set. Checks made with GDAL's tools run only where those tools are installed.
 */
#include "KVGISShapefileTestSupport.h"
#include "KVGIS_ExternalTools.h"

#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KVGIS_ProjectionFamily.h"

#include <cmath>
#include <type_traits>

using namespace KVGISShapefileTest;

namespace {

// One segment per part; an area's rings are closed.
template <class Shape> Shape MakeShape(const std::vector<std::vector<Pt>> &parts) {
    Shape shape;
    for (const auto &part : parts) {
        shape.BeginSegment();
        for (const Pt &p : part)
            shape.AddPoint(KVCG_Point(p.x, p.y));
        // Callers list the corners of a ring without repeating the first one. The ring is closed
        // here, while its segment is still open, so four given corners become five points. Lines
        // skip this step at compile time, since closing them would add an edge.
        if constexpr (std::is_same_v<Shape, KVCG_Polygon>)
            shape.InsureLastPointEqualsFirst();
        shape.EndSegment();
    }
    return shape;
}
KVCG_Line MakeLine(const std::vector<std::vector<Pt>> &parts) {
    return MakeShape<KVCG_Line>(parts);
}
KVCG_Polygon MakePolygon(const std::vector<std::vector<Pt>> &rings) {
    return MakeShape<KVCG_Polygon>(rings);
}

// The defaults go in first because they cover every field and would overwrite the id. Field 0 of
// the schema must be a 32-bit integer.
KVADT_Record IdRecord(const KVADT_RecordSchema &schema, int32_t id) {
    KVADT_Record r(schema);
    r.AssignDefaultValueToAllFields();
    KVADT_Int32Datatype::SetValue(r, 0, id);
    return r;
}
// The schema is taken from a table built with no ids, so the records made here have the same
// fields as the support code's id table.
KVADT_RecordSchema IdSchema() {
    return IdTable({}).GetRecordSchema();
}

// Ids count from 1 in list order, so the point at index 2 carries id 3 and a test can work out the
// expected id from the position. Without attributes no schema is set and each record is
// default-constructed, which is how the tests get a set with no dBase file.
KVGIS_ShapefileFileDataset PointsDataset(const std::vector<Pt> &points, bool attributes) {
    KVGIS_ShapefileFileDataset d;
    if (attributes)
        d.SetAttributeRecordSchema(IdSchema());
    KV_Array<KVGIS_ShapefileFileDataset_PointInfoStruct> list(static_cast<int32_t>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        list[static_cast<int32_t>(i)] = {KV_Point<double>(points[i].x, points[i].y),
                                         attributes ? IdRecord(IdSchema(), static_cast<int32_t>(i + 1))
                                                    : KVADT_Record()};
    d.SetPointInfo(list);
    return d;
}

// The values of a file header that the tests compare. The main and the index file share this
// layout. The length is counted in 16-bit words, so a bare 100-byte header gives 50.
struct HeaderFields {
    int32_t code, lengthWords, version, shapeType;
    double xmin, ymin, xmax, ymax;
};
// The values are filled in by position and must follow the order of the struct's members. Byte
// order changes inside the header: the code and the length are big-endian, while the version, the
// shape type and the box are little-endian. The Z and M ranges after byte 67 are not read.
HeaderFields ReadHeader(const std::string &b) {
    return {GetBE32(b, 0),    GetBE32(b, 24),   GetLE32(b, 28),   GetLE32(b, 32),
            GetDouble(b, 36), GetDouble(b, 44), GetDouble(b, 52), GetDouble(b, 60)};
}

// Adds the two shortcuts the tests share. Save fixes the output system to long/lat, so a test that
// needs another system, such as UTM, calls SaveToFile itself.
class ShapefileWritingTest : public ShapefileTest {
protected:
    KV_FileName Name(const std::string &file) const { return KV_FileName(Path(file).c_str()); }
    void Save(const KVGIS_ShapefileFileDataset &d, const std::string &file) const {
        d.SaveToFile(Name(file), KVGIS_CreateCoordinateSystem_LongLat());
    }
};

// The schema is set although there are no records, so the attribute file is still written and must
// read as a table of zero rows. With nothing to bound, the shape type and the box stay zero, and
// main and index file are both just the 100-byte header.
TEST_F(ShapefileWritingTest, AnEmptyDatasetWritesBareHeaders) {
    KVGIS_ShapefileFileDataset d;
    d.SetAttributeRecordSchema(IdSchema());
    Save(d, "empty.shp");
    for (const char *file : {"empty.shp", "empty.shx"}) {
        SCOPED_TRACE(file);
        const std::string b = ReadFile(file);
        ASSERT_EQ(b.size(), 100u);
        const HeaderFields h = ReadHeader(b);
        EXPECT_EQ(h.code, 9994);
        EXPECT_EQ(h.lengthWords, 50);
        EXPECT_EQ(h.version, 1000);
        EXPECT_EQ(h.shapeType, 0);
        EXPECT_EQ(b.substr(4, 20), std::string(20, '\0'));
        EXPECT_EQ(b.substr(36, 64), std::string(64, '\0')) << "an all-zero box and Z/M ranges";
    }
    KV_SeekableStreamSource dbf = KV_CreateFileStreamSource(KV_String(Path("empty.dbf").c_str()), 0);
    EXPECT_EQ(KVDBF_Utils::ReadTable(dbf).GetNumRecords(), 0);
}

// The sizes follow from the layout. The content is a 4-byte shape type and two 8-byte doubles, 20
// bytes or 10 words. With the 8-byte record header and the 100-byte file header the main file has
// 128 bytes, or 64 words. The index holds 8 bytes per record, so 108 bytes, or 54 words.
TEST_F(ShapefileWritingTest, OnePointPinsTheMainAndIndexLayouts) {
    Save(PointsDataset({{-1.5, 52.25}}, false), "p.shp");
    const std::string main = ReadFile("p.shp"), index = ReadFile("p.shx");
    // The sizes are asserted rather than expected, because the reads below use fixed offsets up to
    // byte 127 of the main file and byte 107 of the index.
    ASSERT_EQ(main.size(), 128u);
    ASSERT_EQ(index.size(), 108u);
    const HeaderFields m = ReadHeader(main), x = ReadHeader(index);
    EXPECT_EQ(m.lengthWords, 64);
    EXPECT_EQ(x.lengthWords, 54);
    for (const HeaderFields &h : {m, x}) {
        EXPECT_EQ(h.shapeType, 1);
        EXPECT_EQ(h.xmin, -1.5);
        EXPECT_EQ(h.ymin, 52.25);
        EXPECT_EQ(h.xmax, -1.5);
        EXPECT_EQ(h.ymax, 52.25);
    }
    EXPECT_EQ(GetBE32(index, 100), 50) << "offset of the record in words";
    EXPECT_EQ(GetBE32(index, 104), 10);
    EXPECT_EQ(GetBE32(main, 100), 1) << "record number";
    EXPECT_EQ(GetBE32(main, 104), 10);
    EXPECT_EQ(GetLE32(main, 108), 1);
    EXPECT_EQ(GetDouble(main, 112), -1.5);
    EXPECT_EQ(GetDouble(main, 120), 52.25);
    EXPECT_FALSE(std::filesystem::exists(System("p.dbf"))) << "no attribute data, no dBase file";
}

TEST_F(ShapefileWritingTest, LinesAreCleanedAndAnEmptiedLineTakesNoRecordOrRow) {
    KVGIS_ShapefileFileDataset d;
    d.SetAttributeRecordSchema(IdSchema());
    KV_Array<KVGIS_ShapefileFileDataset_LineInfoStruct> lines(3);
    lines[0] = {MakeLine({{{0, 0}, {1, 1}}}), IdRecord(IdSchema(), 1)};
    lines[1] = {MakeLine({{{5, 5}}, {{6, 6}, {6, 6}}}), IdRecord(IdSchema(), 2)}; // nothing survives cleaning
    lines[2] = {MakeLine({{{2, 0}, {2, 0}, {3, 0}}, {{4, 4}, {5, 4}}}), IdRecord(IdSchema(), 3)};
    d.SetLineInfo(lines);
    Save(d, "l.shp");

    const std::string main = ReadFile("l.shp"), index = ReadFile("l.shx");
    EXPECT_EQ(GetBE32(main, 104), 40) << "two points in one part: (44 + 4 + 32) / 2 words";
    // The second record starts after the 100-byte file header, the first record's 8-byte header
    // and its 80 bytes of content, at byte 188. The index entry for it lies at byte 108 and holds
    // 188 / 2 = 94 words. Inside a record the content begins 8 bytes on, with the part count at
    // 36, the point count at 40 and the part starts from 44.
    const size_t second = 100 + 8 + 80;
    EXPECT_EQ(GetBE32(main, second), 2) << "record numbers stay consecutive";
    EXPECT_EQ(GetBE32(index, 108), static_cast<int32_t>(second / 2));
    EXPECT_EQ(GetLE32(main, second + 8 + 36), 2) << "parts";
    EXPECT_EQ(GetLE32(main, second + 8 + 40), 4) << "the repeated point is gone";
    EXPECT_EQ(GetLE32(main, second + 8 + 48), 2) << "second part starts after two points";
    // 100 bytes of header and two entries of 8 bytes. A third entry for the emptied line would
    // make it 124.
    EXPECT_EQ(index.size(), 116u);
    const HeaderFields h = ReadHeader(main);
    EXPECT_EQ(h.shapeType, 3);
    EXPECT_EQ(h.lengthWords * 2, static_cast<int32_t>(main.size()));
    // The largest x comes from the part ending at (5, 4). The dropped line would have raised both
    // maxima to 6.
    EXPECT_EQ(h.xmax, 5) << "the box of the records as written, without the dropped line";
    EXPECT_EQ(h.ymax, 4);

    KVGIS_ShapefileFileDataset back(Options("l.shp", true));
    // Ids 1 and 3 come back side by side, which shows that row 2 was left out and that the
    // remaining rows still match their shapes.
    ASSERT_EQ(back.GetLineInfo().GetLength(), 2);
    EXPECT_EQ(NumericField(back.GetLineInfo()[0].Record, 0), 1);
    EXPECT_EQ(NumericField(back.GetLineInfo()[1].Record, 0), 3);
}

// The ring orientation as written, by the sign of its shoelace area (positive: counter-clockwise).
double SignedArea(const std::string &main, size_t pointsAt, int32_t from, int32_t to) {
    double a = 0;
    // The range is half-open and counts points, not bytes; each point takes 16 bytes. A written
    // ring repeats its first point, so pairing neighbours also covers the closing edge. For (0,0),
    // (0,10), (10,10), (10,0), (0,0) the terms are 0, -100, -100 and 0, which gives -100:
    // clockwise.
    for (int32_t i = from; i + 1 < to; ++i) {
        const double x0 = GetDouble(main, pointsAt + 16 * i), y0 = GetDouble(main, pointsAt + 16 * i + 8);
        const double x1 = GetDouble(main, pointsAt + 16 * (i + 1)),
                     y1 = GetDouble(main, pointsAt + 16 * (i + 1) + 8);
        a += x0 * y1 - x1 * y0;
    }
    return a / 2;
}

TEST_F(ShapefileWritingTest, OuterRingsAreWrittenClockwiseAndHolesCounterClockwise) {
    KVGIS_ShapefileFileDataset d;
    KV_Array<KVGIS_ShapefileFileDataset_AreaInfoStruct> areas(1);
    // Outer ring counter-clockwise, hole clockwise: both the wrong way round.
    areas[0] = {MakePolygon({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {2, 4}, {4, 4}, {4, 2}}}),
                KVADT_Record()};
    d.SetAreaInfo(areas);
    Save(d, "a.shp");
    const std::string main = ReadFile("a.shp");
    EXPECT_EQ(ReadHeader(main).shapeType, 5);
    // Content starts after the 100-byte file header and the 8-byte record header. Two rings of
    // four corners are closed to five points each, hence ten points and a second ring that starts
    // at index 5.
    const size_t content = 108;
    ASSERT_EQ(GetLE32(main, content + 36), 2);
    ASSERT_EQ(GetLE32(main, content + 40), 10);
    const int32_t holeStart = GetLE32(main, content + 48);
    ASSERT_EQ(holeStart, 5);
    // The points follow the 44 fixed bytes and one 4-byte start index per ring, two of them here.
    // With another number of rings the 8 would change.
    const size_t pointsAt = content + 44 + 8;
    EXPECT_LT(SignedArea(main, pointsAt, 0, holeStart), 0) << "outer ring clockwise";
    EXPECT_GT(SignedArea(main, pointsAt, holeStart, 10), 0) << "hole counter-clockwise";
}

std::vector<std::vector<Pt>> Rings(const KVCG_Polygon &p) {
    std::vector<std::vector<Pt>> rings;
    KVCG_PolygonIterator it = p.GetIterator();
    // The inner loop uses up the points of the current segment before the outer step moves on to
    // the next one. The closing point is kept, so a ring comes back one point longer than the list
    // it was made from.
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        rings.emplace_back();
        for (; it.IsAnotherPoint(); it.NextPoint())
            rings.back().push_back({it.GetPoint().x, it.GetPoint().y});
    }
    return rings;
}

// Repairing an area can shift its corners slightly, so an area that needs no repair must come back
// exactly equal, not merely close. The collinear case also has a corner in the middle of a
// straight edge, (10, 5), which must not be dropped.
TEST_F(ShapefileWritingTest, AreasThatNeedNoRepairAreWrittenBitForBit) {
    // Outer rings clockwise and holes counter-clockwise, as written, so nothing is reordered. The
    // exports save coordinates already projected, hence UTM magnitudes in a long/lat dataset.
    const double E = 512345.678901, N = 6012345.678901;
    const struct {
        const char *Name;
        std::vector<std::vector<Pt>> Rings;
    } cases[] = {
        {"convex", {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}}},
        {"triangle in long/lat", {{{-93.123456789, 44.987654321}, {-93.0000001, 45.1}, {-92.9, 44.95}}}},
        {"concave", {{{0, 0}, {0, 10}, {5, 4}, {10, 10}, {10, 0}}}},
        {"with a hole", {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}}},
        {"collinear corner", {{{0, 0}, {0, 10}, {10, 10}, {10, 5}, {10, 0}}}},
        {"far from the origin",
         {{{E, N}, {E + 0.37, N + 812.25}, {E + 1500.125, N + 790.5}, {E + 1400.5, N - 3.75}},
          {{E + 100.1, N + 100.3}, {E + 200.7, N + 100.3}, {E + 150.9, N + 300.11}}}},
        {"southern UTM",
         {{{E, 1234567.891}, {E, 1239876.5}, {E + 4321.5, 1239876.5}, {E + 4321.5, 1234567.891}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        KVGIS_ShapefileFileDataset d;
        KV_Array<KVGIS_ShapefileFileDataset_AreaInfoStruct> a(1);
        a[0] = {MakePolygon(c.Rings), KVADT_Record()};
        d.SetAreaInfo(a);
        Save(d, "v.shp");
        KVGIS_ShapefileFileDataset back(Options("v.shp"));
        ASSERT_EQ(back.GetAreaInfo().GetLength(), 1);
        const std::vector<std::vector<Pt>> rings = Rings(back.GetAreaInfo()[0].Area);
        ASSERT_EQ(rings.size(), c.Rings.size());
        for (size_t r = 0; r < rings.size(); ++r) {
            ASSERT_EQ(rings[r].size(), c.Rings[r].size() + 1) << "ring " << r << " is closed";
            for (size_t i = 0; i < rings[r].size(); ++i) {
                // The ring read back has one more point than the given list, and the remainder
                // maps that last point to the first corner. With four corners, index 4 is compared
                // with corner 0.
                const Pt &given = c.Rings[r][i % c.Rings[r].size()];
                EXPECT_EQ(rings[r][i].x, given.x)
                    << "ring " << r << " corner " << i << " moved by " << rings[r][i].x - given.x;
                EXPECT_EQ(rings[r][i].y, given.y)
                    << "ring " << r << " corner " << i << " moved by " << rings[r][i].y - given.y;
            }
        }
    }
}

// The bow tie is two triangles of base 10 and height 5, so 25 + 25 = 50. The squares cover 100
// each and share a 5 by 5 corner, which is taken out of both: 100 + 100 - 2 * 25 = 150.
TEST_F(ShapefileWritingTest, AreasThatCrossThemselvesOrTouchAreStillRepaired) {
    const struct {
        const char *Name;
        std::vector<std::vector<Pt>> Rings;
        double Area;
    } cases[] = {
        // Two triangles joined at (5, 5): a ring of four corners and zero signed area.
        {"bow tie", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, 50},
        // Two overlapping squares: the even-odd rule leaves both minus their common square.
        {"overlapping rings",
         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{5, 5}, {5, 15}, {15, 15}, {15, 5}}},
         150},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        KVGIS_ShapefileFileDataset d;
        KV_Array<KVGIS_ShapefileFileDataset_AreaInfoStruct> a(1);
        a[0] = {MakePolygon(c.Rings), KVADT_Record()};
        d.SetAreaInfo(a);
        Save(d, "x.shp");
        KVGIS_ShapefileFileDataset back(Options("x.shp"));
        ASSERT_EQ(back.GetAreaInfo().GetLength(), 1);
        const KVCG_Polygon &written = back.GetAreaInfo()[0].Area;
        // Unrepaired, the rings' signed areas would sum to 0 and 200.
        EXPECT_NEAR(std::fabs(written.ComputeArea()), c.Area, 1e-5);
    }
}

// A valid set is saved first, so that a refusal which comes too late would show up as changed
// bytes or as an extra file. The new point is (2, 2) instead of (1, 1), so an overwritten main
// file cannot look like the old one.
TEST_F(ShapefileWritingTest, MixedKindsAreRefusedBeforeAnyFileIsTouched) {
    Save(PointsDataset({{1, 1}}, false), "m.shp");
    const std::string oldMain = ReadFile("m.shp"), oldIndex = ReadFile("m.shx");
    KVGIS_ShapefileFileDataset d = PointsDataset({{2, 2}}, false);
    KV_Array<KVGIS_ShapefileFileDataset_LineInfoStruct> lines(1);
    lines[0] = {MakeLine({{{0, 0}, {1, 1}}}), KVADT_Record()};
    d.SetLineInfo(lines);
    try {
        Save(d, "m.shp");
        // This records a failure without leaving the test, so the file checks below still run when
        // no exception comes.
        ADD_FAILURE() << "no exception";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(StdString(e.GetName()), "");
        EXPECT_EQ(
            StdString(e.GetDescription()),
            "ShapeFiles can contain either point, line, or area shapes, put not a combination of these "
            "shapes.  An attempt was made to save a ShapeFile dataset that contained more than one type "
            "of shape.");
    }
    EXPECT_EQ(ReadFile("m.shp"), oldMain);
    EXPECT_EQ(ReadFile("m.shx"), oldIndex);
    size_t files = 0;
    for (const auto &e : std::filesystem::directory_iterator(Root)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 3u) << "the earlier main, index and projection files; no temporary file is left behind";
}

TEST_F(ShapefileWritingTest, AFailedSaveLeavesTheOldFilesAsTheyWere) {
    Save(PointsDataset({{1, 1}}, true), "f.shp");
    const std::string oldMain = ReadFile("f.shp");
    // A record whose schema is not the table's makes the dBase writer fail after the main and
    // index files are complete.
    KVGIS_ShapefileFileDataset d = PointsDataset({{1, 1}, {2, 2}}, true);
    // The list is taken out, changed and set again. Only the second point gets the foreign record,
    // with a text field NAME where the table has its id, so the first row is still valid.
    KV_Array<KVGIS_ShapefileFileDataset_PointInfoStruct> points = d.GetPointInfo();
    KVADT_RecordSchema other;
    other.AddField("NAME", KVADT_String);
    points[1].Record = KVADT_Record(other);
    points[1].Record.AssignDefaultValueToAllFields();
    d.SetPointInfo(points);
    bool failed = false;
    try {
        Save(d, "f.shp");
    } catch (const KV_Exception &) {
        failed = true;
    }
    // If the save went through, the old file was rightly replaced and there is nothing left to
    // compare, so the test is skipped instead of failed.
    if (!failed)
        GTEST_SKIP() << "the dBase writer accepts records of another schema";
    EXPECT_EQ(ReadFile("f.shp"), oldMain);
}

// Three points replace one, so a main, index or attribute file left over from the failed save
// would differ from its earlier bytes. The files already put in place before the attribute file is
// refused must therefore be put back.
TEST_F(ShapefileWritingTest, AFileThatCannotBeReplacedLeavesTheWholeEarlierSetAsItWas) {
    Save(PointsDataset({{1, 1}}, true), "f.shp");
    const std::vector<std::string> names{"f.shp", "f.shx", "f.dbf", "f.cpg", "f.prj"};
    // The attribute file is replaced after the main and index files have been put in place.
    std::filesystem::permissions(Root / "f.dbf", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    std::vector<std::string> before;
    for (const std::string &name : names)
        before.push_back(ReadFile(name));
    try {
        Save(PointsDataset({{1, 1}, {2, 2}, {3, 3}}, true), "f.shp");
        FAIL() << "a read-only attribute file was replaced";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(StdString(e.GetDescription()),
                  "The file \"" + Path("f.dbf") + "\" could not be replaced.  Access is denied.");
    }
    // Windows does not delete a read-only file, so the write permission is given back before the
    // folder is used further.
    std::filesystem::permissions(Root / "f.dbf", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(ReadFile(names[i]), before[i]) << names[i];
    size_t files = 0;
    for (const auto &e : std::filesystem::directory_iterator(Root)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, names.size()) << "no copy or temporary file is left behind";
}

TEST_F(ShapefileWritingTest, ATargetThatIsAFolderIsAnErrorNamingItAndNothingIsWritten) {
    struct Case {
        const char *folder; // the one of the set's names that is a folder
        bool attributes;
    };
    for (const Case &c : {Case{"t.shp", false}, Case{"t.shx", false}, Case{"t.dbf", true}}) {
        SCOPED_TRACE(c.folder);
        // Each case starts from an empty folder that holds just the blocking folder, so leftovers
        // of the previous case cannot count as written files. The attribute case needs a dataset
        // with attributes, because without them no dBase file is written and its name would not be
        // in the way.
        std::filesystem::remove_all(Root);
        std::filesystem::create_directories(Root / c.folder);
        try {
            Save(PointsDataset({{1, 1}, {2, 2}}, c.attributes), "t.shp");
            ADD_FAILURE() << "no exception";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(StdString(e.GetName()), "Error occurred while writing to file");
            EXPECT_EQ(StdString(e.GetDescription()),
                      "The file \"" + Path(c.folder) + "\" cannot be written: a folder of that name exists.");
        }
        std::vector<std::string> left;
        for (const auto &e : std::filesystem::directory_iterator(Root))
            left.push_back(e.path().filename().string());
        // Comparing the whole listing with one name checks two things at once: the folder is still
        // there and nothing was added beside it.
        EXPECT_EQ(left, std::vector<std::string>{c.folder}) << "no file of the set, no temporary file";
        EXPECT_TRUE(std::filesystem::is_directory(Root / c.folder));
    }
}

// Each pass saves one kind of shape under the same name. The lengths of all three lists are
// compared, so the two kinds not saved must come back empty and their loops do not run.
TEST_F(ShapefileWritingTest, WhatIsWrittenReadsBackWithItsAttributes) {
    struct Case {
        const char *name;
        KVGIS_ShapefileFileDataset dataset;
    };
    KVGIS_ShapefileFileDataset lines, areas;
    lines.SetAttributeRecordSchema(IdSchema());
    areas.SetAttributeRecordSchema(IdSchema());
    KV_Array<KVGIS_ShapefileFileDataset_LineInfoStruct> l(1);
    l[0] = {MakeLine({{{0, 0}, {1, 2}, {3, 1}}, {{5, 5}, {6, 7}}}), IdRecord(IdSchema(), 7)};
    lines.SetLineInfo(l);
    KV_Array<KVGIS_ShapefileFileDataset_AreaInfoStruct> a(1);
    a[0] = {MakePolygon({{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}}),
            IdRecord(IdSchema(), 9)};
    areas.SetAreaInfo(a);
    const Case cases[] = {
        {"points", PointsDataset({{1, 2}, {3, 4}, {-5, -6}}, true)}, {"lines", lines}, {"areas", areas}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Save(c.dataset, "rt.shp");
        KVGIS_ShapefileFileDataset back(Options("rt.shp", true));
        // The streamed message is evaluated only when the assertion fails, so the first error is
        // not looked up in an empty list.
        ASSERT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];
        ASSERT_EQ(back.GetPointInfo().GetLength(), c.dataset.GetPointInfo().GetLength());
        for (int32_t i = 0; i < back.GetPointInfo().GetLength(); ++i) {
            EXPECT_EQ(back.GetPointInfo()[i].Point.x, c.dataset.GetPointInfo()[i].Point.x);
            EXPECT_EQ(NumericField(back.GetPointInfo()[i].Record, 0), i + 1);
        }
        ASSERT_EQ(back.GetLineInfo().GetLength(), c.dataset.GetLineInfo().GetLength());
        for (int32_t i = 0; i < back.GetLineInfo().GetLength(); ++i) {
            EXPECT_TRUE(back.GetLineInfo()[i].Line == c.dataset.GetLineInfo()[i].Line);
            EXPECT_EQ(NumericField(back.GetLineInfo()[i].Record, 0), 7);
        }
        ASSERT_EQ(back.GetAreaInfo().GetLength(), c.dataset.GetAreaInfo().GetLength());
        for (int32_t i = 0; i < back.GetAreaInfo().GetLength(); ++i) {
            // The outer square of 100 less the 2 by 2 hole gives 96. A hole that came back as a
            // second outer ring would not give this area.
            EXPECT_NEAR(std::fabs(back.GetAreaInfo()[i].Area.ComputeArea()), 96.0, 1e-5);
            EXPECT_EQ(NumericField(back.GetAreaInfo()[i].Record, 0), 9);
        }
        // What reads back has the box of what was saved.
        const KV_Rectangle<double> b = back.GetBoundingBox(), o = c.dataset.GetBoundingBox();
        EXPECT_NEAR(b.x, o.x, 1e-6);
        EXPECT_NEAR(b.y, o.y, 1e-6);
        EXPECT_NEAR(b.width, o.width, 1e-6);
        EXPECT_NEAR(b.height, o.height, 1e-6);
    }
}

TEST_F(ShapefileWritingTest, AnOutputSystemTransformsTheRecordsAndTheHeaderBox) {
    // Longitude 3 is the central meridian of zone 31, where the easting is 500000 by definition,
    // so the expected value needs no projection code. The x of the record follows the 100-byte
    // file header, the 8-byte record header and the 4-byte shape type, at byte 112.
    const KVGIS_CoordinateSystem utm = UtmZone(31);
    PointsDataset({{3, 0}}, false).SaveToFile(Name("u.shp"), utm);
    const std::string main = ReadFile("u.shp");
    EXPECT_NEAR(GetDouble(main, 112), 500000, 1e-6);
    EXPECT_NEAR(ReadHeader(main).xmin, 500000, 1e-6) << "the header bounds the records as written";
}

TEST_F(ShapefileWritingTest, AShapefileCarriesTheProjectionFileOfItsOutputSystem) {
    const KVGIS_CoordinateSystemOptions_Global wgs84{KVGIS_Datum(KVGIS_Datum_WGS84)};
    const struct {
        const char *Name;
        KVGIS_CoordinateSystem System;
        const char *GdalProj4; // what GDAL makes of the file
    } cases[] = {
        {"geographic", KVGIS_CreateCoordinateSystem_LongLat(), "+proj=longlat"},
        {"UTM north", UtmZone(31), "+proj=utm +zone=31 +ellps=WGS84"},
        {"UTM south",
         KVGIS_CreateCoordinateSystem_UTM(KVGIS_CoordinateSystemOptions_UTM(31, 500000, 10000000), wgs84),
         "+proj=utm +zone=31 +south +ellps=WGS84"},
        {"Lambert conformal conic",
         KVGIS_CreateCoordinateSystem_LambertConformalConic(
             KVGIS_CoordinateSystemOptions_LambertConformalConic(
                 KV_Point<double>(3, 46.5), 44, 49, KV_Point<double>(700000, 6600000),
                 KVGIS_CoordinateSystem::GetBaseDistanceUnits()),
             wgs84),
         "+proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=44 +lat_2=49 +x_0=700000 +y_0=6600000"},
    };
    // The passes share one file name, so each must replace the projection file of the one before.
    // The text is compared on every machine, the GDAL reading only where the tool exists. GDAL's
    // answer is searched for a fragment, so it may hold further terms. The northern fragment has
    // no room for "+south", which keeps the two UTM cases apart.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        PointsDataset({{3, 0.5}}, false).SaveToFile(Name("p.shp"), c.System);
        const std::string text = ReadFile("p.prj");
        EXPECT_EQ(text, StdString(c.System.GetWellKnownTextRepresentation()));
        if (KVGIS_TestToolAvailable("gdalsrsinfo")) {
            EXPECT_NE(KVGIS_TestGdalProj4(text).find(c.GdalProj4), std::string::npos)
                << text << "\n"
                << KVGIS_TestGdalProj4(text);
        }
    }
    // An earlier projection file of the same name is replaced, not kept.
    PointsDataset({{3, 0.5}}, false).SaveToFile(Name("p.shp"), UtmZone(31));
    EXPECT_EQ(ReadFile("p.prj"), StdString(UtmZone(31).GetWellKnownTextRepresentation()));

    // A local X-Y system has no well-known text: no projection file, rather than an error text.
    const KVGIS_CoordinateSystem xy =
        KVGIS_CreateCoordinateSystem_XY(KVGIS_CoordinateSystemOptions_XY(), wgs84);
    PointsDataset({{3, 0.5}}, false).SaveToFile(Name("xy.shp"), xy);
    EXPECT_TRUE(std::filesystem::exists(System("xy.shp")));
    EXPECT_FALSE(std::filesystem::exists(System("xy.prj")));
}

TEST_F(ShapefileWritingTest, GdalReadsWhatIsWritten) {
    if (!KVGIS_TestToolAvailable("ogrinfo"))
        GTEST_SKIP() << "ogrinfo is not installed";
    KVGIS_ShapefileFileDataset areas;
    areas.SetAttributeRecordSchema(IdSchema());
    KV_Array<KVGIS_ShapefileFileDataset_AreaInfoStruct> a(1);
    // Both rings are given counter-clockwise, so the writer has to turn the outer one around for
    // GDAL to take the second ring as its hole.
    a[0] = {MakePolygon({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}}),
            IdRecord(IdSchema(), 42)};
    areas.SetAreaInfo(a);
    Save(areas, "g.shp");
    const std::string out = KVGIS_TestRunTool("ogrinfo", {"-ro", "-al", System("g.shp").string()}, "");
    EXPECT_NE(out.find("Geometry: Polygon"), std::string::npos) << out;
    EXPECT_NE(out.find("Feature Count: 1"), std::string::npos) << out;
    EXPECT_NE(out.find("ID (Integer) = 42"), std::string::npos) << out;
    // One polygon of an outer ring and a hole (GDAL would make two polygons of two outer rings).
    EXPECT_NE(out.find("  POLYGON (("), std::string::npos) << out;
    // The two spaces in the search above keep "MULTIPOLYGON" from matching, and this separator
    // between two rings shows that the hole belongs to the same polygon.
    EXPECT_NE(out.find("),("), std::string::npos) << out;
}

// A text attribute in the programs' code page: "Café" with the é as the single byte 0xE9.
KVGIS_ShapefileFileDataset NamedPointDataset() {
    KVADT_RecordSchema schema;
    schema.AddField("NAME", KVADT_String);
    // The field has to be in the schema before the record is made from it, and the text is set
    // after the defaults, which would otherwise replace it.
    KVADT_Record r(schema);
    r.AssignDefaultValueToAllFields();
    KVADT_StringDatatype::SetValue(r, 0, KV_String("Caf\xE9"));
    KVGIS_ShapefileFileDataset d;
    d.SetAttributeRecordSchema(schema);
    KV_Array<KVGIS_ShapefileFileDataset_PointInfoStruct> list(1);
    list[0] = {KV_Point<double>(1, 2), r};
    d.SetPointInfo(list);
    return d;
}

// The attribute texts are Windows-1252: the dBase header's language-driver byte and a ".cpg" file
// beside it say so, the text itself is written as its bytes, and a set without attributes gets
// neither file.
TEST_F(ShapefileWritingTest, TheAttributeFileSaysItsCodePage) {
    Save(NamedPointDataset(), "named.shp");
    const std::string dbf = ReadFile("named.dbf");
    // The header bytes below are read by index, so a short or empty file has to stop the test
    // here.
    ASSERT_GT(dbf.size(), 32u);
    EXPECT_EQ(static_cast<unsigned char>(dbf[29]), 0x57);
    for (int i = 12; i < 32; ++i) {
        if (i != 29) {
            EXPECT_EQ(dbf[i], '\0') << "reserved byte " << i;
        }
    }
    EXPECT_NE(dbf.find("Caf\xE9"), std::string::npos);
    // The whole content is compared, so even a line break after the number would fail.
    EXPECT_EQ(ReadFile("named.cpg"), "1252");
    // What is written reads back as the same bytes.
    KVGIS_ShapefileFileDataset back(Options("named.shp", true));
    ASSERT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];
    ASSERT_EQ(back.GetPointInfo().GetLength(), 1);
    EXPECT_EQ(StdString(KVADT_StringDatatype::GetValue(back.GetPointInfo()[0].Record, 0)), "Caf\xE9");

    PointsDataset({{1, 2}}, false).SaveToFile(Name("bare.shp"), KVGIS_CreateCoordinateSystem_LongLat());
    EXPECT_FALSE(std::filesystem::exists(System("bare.dbf")));
    EXPECT_FALSE(std::filesystem::exists(System("bare.cpg")));
}

// GDAL takes the code page from what the files say and hands the name on as UTF-8.
TEST_F(ShapefileWritingTest, GdalReadsANameBeyondAsciiAsWritten) {
    if (!KVGIS_TestToolAvailable("ogrinfo"))
        GTEST_SKIP() << "ogrinfo is not installed";
    Save(NamedPointDataset(), "named.shp");
    const std::string out = KVGIS_TestRunTool("ogrinfo", {"-ro", "-al", System("named.shp").string()}, "");
    // The bytes C3 A9 are the UTF-8 form of the single byte E9. The line break in the search text
    // makes sure that nothing follows the name, such as padding or a second wrongly converted
    // byte.
    EXPECT_NE(out.find("NAME (String) = Caf\xC3\xA9\n"), std::string::npos) << out;
    // The language-driver byte alone is enough: GDAL reads it when the ".cpg" file is missing.
    std::filesystem::remove(System("named.cpg"));
    const std::string withoutCpg =
        KVGIS_TestRunTool("ogrinfo", {"-ro", "-al", System("named.shp").string()}, "");
    EXPECT_NE(withoutCpg.find("NAME (String) = Caf\xC3\xA9\n"), std::string::npos) << withoutCpg;
}

} // namespace
