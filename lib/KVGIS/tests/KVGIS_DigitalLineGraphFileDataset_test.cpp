// Line-graph files: the three record framings, counts, codes and coordinates of the lakes fixture,
// the topology and border polygons, the header checks, and damaged files (cut records, counts the
// file cannot hold, references outside the arrays), each reported once without reading or writing
// outside the arrays.

#include "KVGISShapefileTestSupport.h"
#include "KVGIS_DigitalLineGraphFileDataset.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace KVGISShapefileTest;

// Reads in binary mode so that the line ends of the CRLF fixture survive. A file that cannot be
// opened gives an empty string.
std::string Fixture(const std::string &name) {
    std::ifstream in(std::string(SONDREL_SOURCE_DIR) + "/lib/KVGIS/tests/data/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits the LF fixture into records without their line ends. Record n of the file is element n -
// 1 here.
std::vector<std::string> FixtureRecords() {
    std::vector<std::string> records;
    std::istringstream in(Fixture("lakes_lf.dlg"));
    for (std::string line; std::getline(in, line);)
        records.push_back(line);
    return records;
}

// The last record gets a line end too; a test that wants none has to remove it.
std::string Joined(const std::vector<std::string> &records) {
    std::string text;
    for (const std::string &r : records)
        text += r + "\n";
    return text;
}

// Puts a right-justified number into columns first to last (1-based) of a record.
void SetField(std::vector<std::string> &records, size_t record, int first, int last,
              const std::string &value) {
    // Record numbers count from 1, like the columns. A short record is first padded with blanks up
    // to the last column, and a longer one keeps its length. For example, "10" in columns 7 to 12
    // becomes four blanks and "10", written from offset 6.
    std::string &r = records[record - 1];
    r.resize(std::max<size_t>(r.size(), static_cast<size_t>(last)), ' ');
    // The value must fit the field: if it is longer, the unsigned subtraction below wraps round
    // and the string constructor throws.
    const size_t width = static_cast<size_t>(last - first + 1);
    r.replace(static_cast<size_t>(first - 1), width, std::string(width - value.size(), ' ') + value);
}

// The first record whose text begins with the given prefix, 1-based.
size_t RecordStarting(const std::vector<std::string> &records, const std::string &prefix) {
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].compare(0, prefix.size(), prefix) == 0)
            return i + 1;
    // ADD_FAILURE lets the function go on and return a value, which the ASSERT macros cannot do
    // here. Record 1 keeps the caller's indexing inside the vector.
    ADD_FAILURE() << "no record " << prefix;
    return 1;
}

// Both numbers count from 1, as SetField expects. The tests below use these columns of the header
// record: level in 1 to 6, coordinate system in 7 to 12, UTM zone in 13 to 18, accuracy in 49 to
// 54, control points in 55 to 60 and categories in 61 to 66.
constexpr size_t HeaderRecord = 4;
// Holds the element counts. The nodes have two of them, in columns 25 to 30 and 31 to 36; the
// areas start at column 41 and the lines at 57.
constexpr size_t CategoryRecord = 15;

// Gives the tests a way to load a file, or changed text, with the result in long/lat on WGS 84.
// Tests that load several times clear ReportedErrors before a load, so that the count they check
// belongs to that load alone.
class DLGTest : public ShapefileTest {
protected:
    // Constructs the dataset directly and not through GetHandle, whose handles share one load per
    // file and datum. A file rewritten under the same name is therefore read again.
    KVGIS_DigitalLineGraphFileDataset Load(const std::string &name) {
        return KVGIS_DigitalLineGraphFileDataset(
            KVGIS_DLGLoadOptions(KV_FileName(Path(name).c_str()), KVGIS_Datum(KVGIS_Datum_WGS84)));
    }
    // Writes to one fixed name and overwrites it on each call, which is why the expected messages
    // name damaged.dlg.
    KVGIS_DigitalLineGraphFileDataset LoadText(const std::string &text) {
        WriteFile("damaged.dlg", text);
        return Load("damaged.dlg");
    }
    // Looks at the three element arrays only; the bounding box has to be checked apart from this.
    static bool IsEmpty(const KVGIS_DigitalLineGraphFileDataset &d) {
        return d.GetNodeInfo().GetLength() == 0 && d.GetLineInfo().GetLength() == 0 &&
               d.GetAreaInfo().GetLength() == 0;
    }
};

TEST_F(DLGTest, TheThreeRecordFramingsLoadAlike) {
    for (const char *name : {"lakes_crlf.dlg", "lakes_lf.dlg", "lakes_80.dlg"})
        WriteFile(name, Fixture(name));
    const KVGIS_DigitalLineGraphFileDataset lf = Load("lakes_lf.dlg");
    for (const char *name : {"lakes_crlf.dlg", "lakes_80.dlg"}) {
        const KVGIS_DigitalLineGraphFileDataset other = Load(name);
        // Stops on different lengths, because the loop below indexes both datasets by the length
        // of one.
        ASSERT_EQ(other.GetLineInfo().GetLength(), lf.GetLineInfo().GetLength()) << name;
        // The coordinates are compared exactly: the same digits go through the same
        // transformation, so the framing must not alter a single bit.
        for (int32_t j = 0; j < lf.GetLineInfo().GetLength(); ++j)
            EXPECT_TRUE(other.GetLineInfo()[j].Coordinates == lf.GetLineInfo()[j].Coordinates) << name << j;
        EXPECT_TRUE(other.GetBoundingBox() == lf.GetBoundingBox()) << name;
        EXPECT_TRUE(other.GetNodeInfo()[8].AttributeCodes[6] == lf.GetNodeInfo()[8].AttributeCodes[6])
            << name;
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(DLGTest, LakesFixtureLoadsWithCountsCodesAndLongLatCoordinates) {
    WriteFile("lakes.dlg", Fixture("lakes_lf.dlg"));
    const KVGIS_DigitalLineGraphFileDataset d = Load("lakes.dlg");
    // The streamed text is evaluated only when the assertion fails, so element 0 is not touched
    // while the list is empty.
    ASSERT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];
    ASSERT_EQ(d.GetNodeInfo().GetLength(), 9);
    ASSERT_EQ(d.GetAreaInfo().GetLength(), 3);
    ASSERT_EQ(d.GetLineInfo().GetLength(), 9);

    // Easting 500000 is zone 17's central meridian; northing 3873000 lies near 35 degrees north.
    EXPECT_DOUBLE_EQ(d.GetNodeInfo()[0].Location.x, -81.0);
    // A thousandth of a degree is about 110 m of northing, enough for a northing that is only near
    // 35 degrees.
    EXPECT_NEAR(d.GetNodeInfo()[0].Location.y, 35.0, 0.001);
    EXPECT_GT(d.GetNodeInfo()[1].Location.x, -81.0);

    // Seven codes on two attribute records; the lower-case area record is read too.
    const auto &spring = d.GetNodeInfo()[8].AttributeCodes;
    // Has to stop the test on a wrong length, since elements 0 and 6 are read next.
    ASSERT_EQ(spring.GetLength(), 7);
    EXPECT_EQ(spring[0], (KVGIS_MapDisplayScheme_DLGAttributeCode{50, 300}));
    EXPECT_EQ(spring[6], (KVGIS_MapDisplayScheme_DLGAttributeCode{50, 306}));
    // The first area of the file is the one outside the lakes. The topology and border tests below
    // rely on it being element 0.
    EXPECT_TRUE(d.GetAreaInfo()[0].IsOutsideArea());
    EXPECT_FALSE(d.GetAreaInfo()[1].IsOutsideArea());
    ASSERT_EQ(d.GetAreaInfo()[2].AttributeCodes.GetLength(), 1);
    EXPECT_EQ(d.GetAreaInfo()[2].AttributeCodes[0], (KVGIS_MapDisplayScheme_DLGAttributeCode{50, 421}));

    const auto &road = d.GetLineInfo()[7];
    EXPECT_EQ(road.Coordinates.GetSize(), 4 + 1); // four points behind one segment prefix
    // Indices count from 0 while ids in the file count from 1, so 6 and 7 are the nodes with ids 7
    // and 8, and area 0 has id 1.
    EXPECT_EQ(road.StartNode, 6);
    EXPECT_EQ(road.EndNode, 7);
    EXPECT_EQ(road.LeftArea, 0);
    ASSERT_EQ(road.AttributeCodes.GetLength(), 1);
    EXPECT_EQ(road.AttributeCodes[0], (KVGIS_MapDisplayScheme_DLGAttributeCode{170, 201}));

    // The box spans the nodes and line points: from the road's western end (south of it, by the
    // grid's convergence, lies the road's eastern end) to the trail point.
    const KV_Rectangle<double> box = d.GetBoundingBox();
    // The x and y of the box are its south-western corner, and width and height reach to the
    // north-eastern one, here the trail point at node 8.
    EXPECT_DOUBLE_EQ(box.x, -81.0);
    EXPECT_DOUBLE_EQ(box.y, d.GetNodeInfo()[7].Location.y);
    EXPECT_LT(box.y, d.GetNodeInfo()[6].Location.y);
    EXPECT_DOUBLE_EQ(box.x + box.width, d.GetNodeInfo()[8].Location.x);
    EXPECT_DOUBLE_EQ(box.y + box.height, d.GetNodeInfo()[8].Location.y);
}

// Copies the array into a vector, which compares by content and is printed in full when a check
// fails.
std::vector<int32_t> ListOf(const KV_AutosizeArray<int32_t> &a) {
    return std::vector<int32_t>(a.GetElements(), a.GetElements() + a.GetLength());
}

TEST_F(DLGTest, TopologyListsLinesAtNodesAndAreaBorders) {
    WriteFile("lakes.dlg", Fixture("lakes_lf.dlg"));
    const KVGIS_DigitalLineGraphFileDataset d = Load("lakes.dlg");
    // The lists hold line indices from 0 in ascending order, so they can be compared without
    // sorting.
    EXPECT_EQ(ListOf(d.GetNodeInfo()[0].ConnectedLines), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(ListOf(d.GetNodeInfo()[1].ConnectedLines), (std::vector<int32_t>{0, 1, 4}));
    // The one-point trail starts and ends at one node and is listed there once.
    EXPECT_EQ(ListOf(d.GetNodeInfo()[8].ConnectedLines), (std::vector<int32_t>{8}));
    EXPECT_EQ(d.GetNodeInfo()[8].NumConnectedLines, 1);
    // The road has the outside area on both sides and borders nothing.
    EXPECT_EQ(ListOf(d.GetAreaInfo()[0].BorderLines), (std::vector<int32_t>{0, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ListOf(d.GetAreaInfo()[1].BorderLines), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(ListOf(d.GetAreaInfo()[2].BorderLines), (std::vector<int32_t>{1, 4, 5, 6}));
}

// Puts the points of all rings into one list and returns the number of rings through the second
// parameter, which starts from 0 on each call and so can be reused.
std::vector<KVCG_Point> RingPoints(const KVCG_Polygon &p, int32_t &rings) {
    std::vector<KVCG_Point> points;
    rings = 0;
    for (KVCG_PolygonIterator it = p.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        // Counts the ring before looking at its points, so that a ring without points is counted
        // too.
        ++rings;
        for (; it.IsAnotherPoint(); it.NextPoint())
            points.push_back(it.GetPoint());
    }
    return points;
}

TEST_F(DLGTest, BorderPolygonsJoinLinesEndToEndAndReverseTheOutsideArea) {
    WriteFile("lakes.dlg", Fixture("lakes_lf.dlg"));
    const KVGIS_DigitalLineGraphFileDataset d = Load("lakes.dlg");
    const auto &nodes = d.GetNodeInfo();
    int32_t rings = 0;

    // The east lake's lines run N2-N3 (against the ring), N2-N5, N5-N6, N6-N3.
    const KVCG_Polygon east = d.GetAreaInfo()[2].GetBorderPolygon(d.GetLineInfo());
    const std::vector<KVCG_Point> eastPoints = RingPoints(east, rings);
    EXPECT_EQ(rings, 1);
    const std::vector<KVCG_Point> expectedEast = {nodes[1].Location, nodes[2].Location, nodes[5].Location,
                                                  nodes[4].Location, nodes[1].Location};
    EXPECT_EQ(eastPoints, expectedEast);
    EXPECT_FALSE(east.GetInteriorReversed());
    // Asking again must give an equal polygon, so the first call may leave nothing behind that
    // changes the answer.
    EXPECT_TRUE(d.GetAreaInfo()[2].GetBorderPolygon(d.GetLineInfo()) == east);

    const KVCG_Polygon outside = d.GetAreaInfo()[0].GetBorderPolygon(d.GetLineInfo());
    const std::vector<KVCG_Point> outsidePoints = RingPoints(outside, rings);
    EXPECT_EQ(rings, 1);
    // One ring runs round both lakes together. The dividing line N2-N3 is not part of it, though
    // both of its end nodes are.
    const std::vector<KVCG_Point> expectedOutside = {nodes[0].Location, nodes[1].Location, nodes[4].Location,
                                                     nodes[5].Location, nodes[2].Location, nodes[3].Location,
                                                     nodes[0].Location};
    EXPECT_EQ(outsidePoints, expectedOutside);
    // The outside area is what lies beyond the ring, so its polygon carries the reversed flag and
    // the lake's does not.
    EXPECT_TRUE(outside.GetInteriorReversed());
}

TEST_F(DLGTest, AnAreaWithoutBorderLinesHasOneEmptyRing) {
    std::vector<std::string> r = FixtureRecords();
    // The west lake's lines now have it on both sides, so it borders nothing.
    for (int m = 1; m <= 4; ++m)
        SetField(r, RecordStarting(r, "L" + std::string(4, ' ') + std::to_string(m)), 25, 30, "2");
    const KVGIS_DigitalLineGraphFileDataset d = LoadText(Joined(r));
    ASSERT_EQ(d.GetAreaInfo().GetLength(), 3);
    EXPECT_EQ(d.GetAreaInfo()[1].NumBorderLines, 0);
    const KVCG_Polygon p = d.GetAreaInfo()[1].GetBorderPolygon(d.GetLineInfo());
    // A polygon with one ring and no points is not empty in the sense of IsEmpty. Code that calls
    // GetBorderPolygon cannot use IsEmpty to recognise an area without borders.
    EXPECT_FALSE(p.IsEmpty());
    int32_t rings = 0;
    EXPECT_TRUE(RingPoints(p, rings).empty());
    EXPECT_EQ(rings, 1);
}

TEST_F(DLGTest, HeaderChecksReportTheirMessageAndLeaveAnEmptyDataset) {
    struct Case {
        size_t Record;
        int First, Last;
        const char *Value;
        const char *Message; // null: the file loads
    };
    // The zone is tried on both sides of its limits: 0 and 61 are refused, 1 and 60 accepted. The
    // category cases make a count disagree with the rest of the file: 10 against nine nodes, 4
    // against three areas and 8 against nine lines.
    const Case cases[] = {
        {HeaderRecord, 1, 6, "2", "This is not a level 3 DLG file."},
        {HeaderRecord, 7, 12, "2", "The coordinate system is not UTM."},
        {HeaderRecord, 13, 18, "0", "The UTM zone number is illegal."},
        {HeaderRecord, 13, 18, "61", "The UTM zone number is illegal."},
        {HeaderRecord, 13, 18, "1", nullptr},
        {HeaderRecord, 13, 18, "60", nullptr},
        {HeaderRecord, 49, 54, "1", "The file contains accuracy records."},
        {HeaderRecord, 61, 66, "0", "The file contains more than one category."},
        {HeaderRecord, 61, 66, "2", "The file contains more than one category."},
        {CategoryRecord, 25, 30, "10", "The nodes are not numbered contiguously."},
        {CategoryRecord, 41, 46, "4", "The areas are not numbered contiguously."},
        {CategoryRecord, 57, 62, "8", "The lines are not numbered contiguously."},
        {HeaderRecord, 61, 66, "1 1", "string"},
    };
    for (const Case &c : cases) {
        // Starts from a fresh copy so that one case's change does not reach the next.
        std::vector<std::string> r = FixtureRecords();
        SetField(r, c.Record, c.First, c.Last, c.Value);
        ReportedErrors().clear();
        const KVGIS_DigitalLineGraphFileDataset d = LoadText(Joined(r));
        if (!c.Message) {
            EXPECT_TRUE(ReportedErrors().empty()) << c.Value;
            EXPECT_EQ(d.GetLineInfo().GetLength(), 9);
            continue;
        }
        // A single message is part of the contract: a failed check must end the load and not lead
        // to further reports.
        ASSERT_EQ(ReportedErrors().size(), 1u) << c.Message;
        EXPECT_TRUE(IsEmpty(d)) << c.Message;
        EXPECT_TRUE(d.GetBoundingBox() == KV_Rectangle<double>()) << c.Message;
        // For the field "1 1", which is no number, the wording is left open. Only the single
        // report and the empty dataset are checked.
        if (std::string(c.Message) != "string") {
            EXPECT_EQ(ReportedErrors()[0], std::string("Error reading damaged.dlg|") + c.Message);
        }
    }
}

TEST_F(DLGTest, AFileCutAtAnyRecordIsReportedOnceAndLeavesNothing) {
    const std::vector<std::string> r = FixtureRecords();
    // Starts at 0, so an empty file is covered, and ends one record short of the complete file.
    for (size_t kept = 0; kept < r.size(); ++kept) {
        std::vector<std::string> cut(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(kept));
        std::string text = Joined(cut);
        // Also cut inside the next element record, keeping its first few columns (a header record
        // so cut may well read as a valid one, such as a category record announcing nothing).
        for (const std::string &tail : {std::string(), r[kept].substr(0, 3) + "\n"}) {
            // r[kept] is record kept + 1, so with kept = 15 the record cut short is record 16, the
            // first one after the category record. Below that the tail would be a header record.
            if (!tail.empty() && (kept < CategoryRecord || kept + 1 == r.size()))
                continue; // the last record, even cut short, completes the file
            ReportedErrors().clear();
            const KVGIS_DigitalLineGraphFileDataset d = LoadText(text + tail);
            ASSERT_EQ(ReportedErrors().size(), 1u) << kept;
            // The reason differs with the place of the cut, so only the file name is looked for.
            EXPECT_NE(ReportedErrors()[0].find("damaged.dlg"), std::string::npos) << ReportedErrors()[0];
            EXPECT_TRUE(IsEmpty(d)) << kept;
        }
    }
    // The complete file without its last line end loads.
    std::string whole = Joined(r);
    // Removes the line end that Joined put after the last record.
    whole.pop_back();
    ReportedErrors().clear();
    EXPECT_EQ(LoadText(whole).GetLineInfo().GetLength(), 9);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(DLGTest, CountsAndReferencesBeyondTheFileAreReportedOnce) {
    const std::vector<std::string> base = FixtureRecords();
    // The prefixes include the blanks that right-justify the id, so "N    9" finds the node with
    // id 9. The last area's record has a lower-case letter in the fixture, and the search tells
    // the cases apart.
    const size_t springNode = RecordStarting(base, "N    9");
    const size_t road = RecordStarting(base, "L    8");
    const size_t lastArea = RecordStarting(base, "a    3");
    struct Case {
        const char *What;
        size_t Record;
        int First, Last;
        const char *Value;
        const char *Says;
    };
    // The counts are either negative or far larger than this small file could hold, and must be
    // refused before they size an array or steer a loop. The ids lie just outside their ranges: 10
    // with nine nodes, 4 with three areas, and 0, because ids start at 1.
    const Case cases[] = {
        {"huge attribute count", springNode, 49, 54, "999999", "announces more entries"},
        {"negative attribute count", springNode, 49, 54, "-1", "announces more entries"},
        {"huge line-id count", springNode, 37, 42, "999999", "announces more entries"},
        {"huge coordinate count", road, 43, 48, "999999", "announces more entries"},
        {"negative coordinate count", road, 43, 48, "-3", "announces more entries"},
        {"area coordinate count", lastArea, 43, 48, "999999", "announces more entries"},
        {"huge node count", CategoryRecord, 25, 36, "999999999999", "announces more entries"},
        {"start node past the nodes", road, 7, 12, "10", "refers to a node or area"},
        {"end node of id 0", road, 13, 18, "0", "refers to a node or area"},
        {"left area past the areas", road, 19, 24, "4", "refers to a node or area"},
        {"right area of id -5", road, 25, 30, "-5", "refers to a node or area"},
        {"huge control-point count", HeaderRecord, 55, 60, "999999", "announces more entries"},
        {"negative control-point count", HeaderRecord, 55, 60, "-1", "negative number of control points"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> r = base;
        // Columns 25 to 36 are two neighbouring six-column counts. Both get the same value,
        // because counts that differ are refused as not contiguous, with another message.
        if (c.First == 25 && c.Last == 36) {
            SetField(r, c.Record, 25, 30, "999999");
            SetField(r, c.Record, 31, 36, "999999");
        } else {
            SetField(r, c.Record, c.First, c.Last, c.Value);
        }
        ReportedErrors().clear();
        const KVGIS_DigitalLineGraphFileDataset d = LoadText(Joined(r));
        ASSERT_EQ(ReportedErrors().size(), 1u) << c.What;
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(ReportedErrors()[0].rfind("Error reading damaged.dlg|", 0), 0u) << ReportedErrors()[0];
        EXPECT_NE(ReportedErrors()[0].find(c.Says), std::string::npos) << ReportedErrors()[0];
        EXPECT_TRUE(IsEmpty(d)) << c.What;
    }
}

// A node's place or a line's point that is not a finite number, or that no place of the earth has in
// the file's UTM zone, is refused naming the file and the record it stands in, before it reaches
// the transformation to long/lat or anything drawn from it; so is a number that does not read.
TEST_F(DLGTest, ACoordinateWithNoPlaceOnTheEarthIsRefusedNamingTheRecord) {
    const std::vector<std::string> base = FixtureRecords();
    // The node with id 2. Its easting stands in columns 7 to 18 and its northing in 19 to 30.
    const size_t node = RecordStarting(base, "N    2");
    // The road's points begin on the record after its own. They are numbers of twelve columns
    // each, six to a record, so columns 13 to 24 hold the second number and 61 to 72 the sixth.
    const size_t roadPoints = RecordStarting(base, "L    8") + 1;
    struct Case {
        const char *What;
        size_t Record;
        int First, Last;
        const char *Value;
        const char *Says;
    };
    // The values nan and inf do read as numbers, so they need a check of their own. The finite
    // ones go down from 1e308 to 9e8, which is no overflow but still an easting of 900000 km, far
    // beyond the size of the earth.
    const Case cases[] = {
        {"node easting NaN", node, 7, 18, "nan", "is not a finite number"},
        {"node northing infinite", node, 19, 30, "inf", "is not a finite number"},
        {"node easting -infinite", node, 7, 18, "-inf", "is not a finite number"},
        {"node easting 1e308", node, 7, 18, "1e308", "lies beyond what its coordinate system holds"},
        {"node northing -1e308", node, 19, 30, "-1e308", "lies beyond what its coordinate system holds"},
        {"node northing 1e10", node, 19, 30, "1e10", "lies beyond what its coordinate system holds"},
        {"node easting past the earth", node, 7, 18, "9e8", "lies beyond what its coordinate system holds"},
        {"line point NaN", roadPoints, 13, 24, "nan", "is not a finite number"},
        {"line point 1e308", roadPoints, 25, 36, "1e308", "lies beyond what its coordinate system holds"},
        {"line point infinite", roadPoints, 61, 72, "inf", "is not a finite number"},
        {"node easting no number", node, 7, 18, "50x000.00", "record"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::string> r = base;
        SetField(r, c.Record, c.First, c.Last, c.Value);
        ReportedErrors().clear();
        const KVGIS_DigitalLineGraphFileDataset d = LoadText(Joined(r));
        ASSERT_EQ(ReportedErrors().size(), 1u);
        const std::string said = ReportedErrors()[0];
        EXPECT_NE(said.find("damaged.dlg"), std::string::npos) << said;
        EXPECT_NE(said.find(c.Says), std::string::npos) << said;
        // Leaves out the first letter so that both "Record" and "record" match. The number counts
        // from 1, as in SetField, and for a line's point it is that of the coordinate record, not
        // of the line's own record.
        EXPECT_NE(said.find("ecord " + std::to_string(c.Record)), std::string::npos) << said;
        EXPECT_TRUE(IsEmpty(d));
    }
}

TEST_F(DLGTest, RecordsBeyondTheAnnouncedKindCountEndTheLoad) {
    std::vector<std::string> r = FixtureRecords();
    // Eight nodes announced, nine present: the ninth node record is an element too many of its kind.
    SetField(r, CategoryRecord, 25, 36, "     8     8");
    ReportedErrors().clear();
    // Both node counts say 8, so they agree with each other and the load gets as far as the ninth
    // node record.
    const KVGIS_DigitalLineGraphFileDataset d = LoadText(Joined(r));
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_NE(ReportedErrors()[0].find("is one node record more than the file announces"), std::string::npos)
        << ReportedErrors()[0];
    EXPECT_TRUE(IsEmpty(d));
}

TEST_F(DLGTest, AnUnrecognizedRecordKeepsTheElementsReadBefore) {
    std::vector<std::string> r = FixtureRecords();
    // RecordStarting counts from 1, hence the - 1. Only the type letter changes; the rest of the
    // record stays valid.
    r[RecordStarting(r, "L    1") - 1][0] = 'X';
    const KVGIS_DigitalLineGraphFileDataset d = LoadText(Joined(r));
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0], "Error reading damaged.dlg|Unrecognized record type code.");
    // Unlike the damage in the tests above, which leaves an empty dataset, this keeps the arrays
    // at their announced lengths, filled as far as the reading came.
    ASSERT_EQ(d.GetNodeInfo().GetLength(), 9);
    EXPECT_DOUBLE_EQ(d.GetNodeInfo()[0].Location.x, -81.0);
    EXPECT_EQ(d.GetAreaInfo()[2].AttributeCodes.GetLength(), 1);
    EXPECT_TRUE(d.GetBoundingBox() == KV_Rectangle<double>());
    // Unread lines keep index 0 everywhere and join node 0 and no area.
    EXPECT_EQ(d.GetNodeInfo()[0].NumConnectedLines, 9);
    // An unread line has area 0 on both sides and so borders nothing, like the road in the intact
    // file. It also starts and ends at node 0 and is counted there once, like the trail, which
    // makes nine for nine lines.
    EXPECT_EQ(d.GetAreaInfo()[0].NumBorderLines, 0);
}

TEST_F(DLGTest, AMissingFileIsReportedAndHandlesShareOneLoadPerFileAndDatum) {
    const KVGIS_DigitalLineGraphFileDataset missing = Load("nothing.dlg");
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0], "Cannot open file|The Digital Line Graph file '" + Path("nothing.dlg") +
                                       "' could not be found.\n");
    // The answer is true for a file that does not exist, so true does not mean that the file can
    // be loaded.
    EXPECT_TRUE(KVGIS_DigitalLineGraphFileDataset_ContainsDLGData(KV_FileName(Path("nothing.dlg").c_str())));

    WriteFile("lakes.dlg", Fixture("lakes_lf.dlg"));
    const KV_FileName name(Path("lakes.dlg").c_str());
    // The cache belongs to the whole process, so the checks compare with the count found here and
    // not with 0.
    const int32_t before = KVGIS_DigitalLineGraphFileDataset_GetNumCachedDatasets();
    {
        // The handles live only inside this block. Their end releases the cached datasets, which
        // the last check relies on.
        auto a = KVGIS_DigitalLineGraphFileDataset_GetHandle(
            KVGIS_DLGLoadOptions(name, KVGIS_Datum(KVGIS_Datum_WGS84)));
        auto b = KVGIS_DigitalLineGraphFileDataset_GetHandle(
            KVGIS_DLGLoadOptions(name, KVGIS_Datum(KVGIS_Datum_WGS84)));
        auto c = KVGIS_DigitalLineGraphFileDataset_GetHandle(
            KVGIS_DLGLoadOptions(name, KVGIS_Datum(KVGIS_Datum_StandardType(2))));
        EXPECT_EQ(a.GetReference(), b.GetReference());
        // The datum is part of the cache key because the stored coordinates are already on it. The
        // same file on datum 2 is a second dataset, which makes two new entries for three handles.
        EXPECT_NE(a.GetReference(), c.GetReference());
        EXPECT_EQ(KVGIS_DigitalLineGraphFileDataset_GetNumCachedDatasets(), before + 2);
        EXPECT_NE(a.GetDataset().GetNodeInfo()[1].Location, c.GetDataset().GetNodeInfo()[1].Location);
    }
    EXPECT_EQ(KVGIS_DigitalLineGraphFileDataset_GetNumCachedDatasets(), before);
}

} // namespace
