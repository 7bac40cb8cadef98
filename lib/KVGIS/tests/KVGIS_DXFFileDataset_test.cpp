// DXF file reading: the hand-made sections fixture, coordinates from a named system, and damaged or
// foreign files reported once with nothing kept.

#include "KVGISDXFTestSupport.h"
#include "KVGISExportTestSupport.h"
#include "KVGISShapefileTestSupport.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_DXFFileDataset.h"

#include <gtest/gtest.h>

namespace {

using namespace KVGISShapefileTest;
using namespace KVGISDXFTest;

std::string Fixture(const std::string &name) {
    return FileContent(
        sondrel_test::ProgramText(std::string(SONDREL_SOURCE_DIR) + "/lib/KVGIS/tests/data/" + name));
}

TEST_F(DXFTest, SectionsFixtureReadsItsPointsLinesAndAreas) {
    WriteFile("sections.dxf", Fixture("sections.dxf"));
    const KVGIS_DXFFileDataset d = Load("sections.dxf");
    ASSERT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];

    // Blanks around a value are ignored, Z and elevation are not read, a missing X is 0; the
    // lower-case "point", the TEXT whose value is POINT and the LWPOLYLINE add nothing.
    ASSERT_EQ(d.GetPointInfo().GetLength(), 2);
    EXPECT_EQ(d.GetPointInfo()[0].Point, KVCG_Point(12.5, 3.25));
    EXPECT_EQ(d.GetPointInfo()[1].Point, KVCG_Point(0, 7));

    // The block's LINE (with Z at both ends), the open POLYLINE (bulge ignored) and the last LINE,
    // in file order; the INSERT places nothing.
    ASSERT_EQ(d.GetLineInfo().GetLength(), 3);
    EXPECT_EQ(Points(d.GetLineInfo()[0].Line), (std::vector<KVCG_Point>{{100, 200}, {101, 201}}));
    EXPECT_EQ(Points(d.GetLineInfo()[1].Line), (std::vector<KVCG_Point>{{0, 0}, {10, 0}, {10, 5}}));
    EXPECT_EQ(Points(d.GetLineInfo()[2].Line), (std::vector<KVCG_Point>{{-4, -5}, {6, 7}}));

    ASSERT_EQ(d.GetAreaInfo().GetLength(), 1);
    EXPECT_EQ(Points(d.GetAreaInfo()[0].Area),
              (std::vector<KVCG_Point>{{20, 20}, {30, 20}, {25, 28}, {20, 20}}));

    const KV_Rectangle<double> box = d.GetBoundingBox();
    EXPECT_EQ(box, KV_Rectangle<double>(-4, -5, 105, 206));
}

TEST_F(DXFTest, CoordinatesAreTakenFromTheNamedSystem) {
    WriteFile("utm.dxf",
              "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n 10\n500000\n 20\n0\n  0\nENDSEC\n  0\nEOF\n");
    KVGIS_CoordinateSystemOptions_UTM utm;
    utm.SetZone(31);
    utm.SetZoneFixed(true);
    const KVGIS_DXFFileDataset d(
        KVGIS_DXFLoadOptions(KV_FileName(Path("utm.dxf").c_str()),
                             KVGIS_CreateCoordinateSystem_UTM(utm, KVGIS_CoordinateSystemOptions_Global())));
    ASSERT_EQ(d.GetPointInfo().GetLength(), 1);
    EXPECT_NEAR(d.GetPointInfo()[0].Point.x, 3.0, 1e-9); // zone 31's central meridian
    EXPECT_NEAR(d.GetPointInfo()[0].Point.y, 0.0, 1e-9);
}

TEST_F(DXFTest, DamagedAndForeignFilesAreReportedOnceAndLeaveNothing) {
    const std::string entities = "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n 10\n1\n 20\n2\n";
    struct Case {
        const char *What;
        std::string Text;
        const char *Title;
        const char *Says;
    };
    const Case cases[] = {
        {"no end group", entities + "  0\nENDSEC\n", "Error reading AutoCAD DXF File",
         "Unexpected end of file"},
        {"negative group code", entities + " -1\nX\n  0\nEOF\n", "Error reading AutoCAD DXF File", ""},
        {"letters for a group code", entities + "  A\nX\n  0\nEOF\n", "Error reading AutoCAD DXF File", ""},
        {"bad number", "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n 10\n1.2.3\n  0\nEOF\n",
         "Error reading AutoCAD DXF File", ""},
        // A coordinate that is not finite, and numbers too large for their 32 bits, are damage too.
        {"coordinate not a number", "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n 10\nnan\n 20\n2\n  0\nEOF\n",
         "Error reading AutoCAD DXF File", "The number NAN is out of range.  The value must be between"},
        // A coordinate far beyond the earth reached the transformations of the layer drawn from it.
        {"coordinate beyond the earth",
         "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n 10\n1e308\n 20\n2\n  0\nEOF\n",
         "Error reading AutoCAD DXF File",
         "The point (1e+308, 2) lies beyond what the file's coordinate system holds."},
        {"line end beyond the earth",
         "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n-2e9\n  0\nEOF\n",
         "Error reading AutoCAD DXF File", "The point (3, -2000000000) lies beyond"},
        {"group code past 32 bits", entities + "2147483648\nX\n  0\nEOF\n", "Error reading AutoCAD DXF File",
         "The number '2147483648' does not fit in a 32-bit integer"},
        {"integer value past 32 bits", entities + " 70\n2147483648\n  0\nEOF\n",
         "Error reading AutoCAD DXF File", "The number '2147483648' does not fit in a 32-bit integer"},
        {"binary or unindented", "0\nSECTION\n", "Cannot read DXF file",
         "does not appear to be a valid DXF file."},
        {"too short", "  ", "Cannot read DXF file", "does not appear to be a valid DXF file."},
    };
    for (const Case &c : cases) {
        WriteFile("bad.dxf", c.Text);
        ReportedErrors().clear();
        const KVGIS_DXFFileDataset d = Load("bad.dxf");
        ASSERT_EQ(ReportedErrors().size(), 1u) << c.What;
        EXPECT_EQ(ReportedErrors()[0].rfind(std::string(c.Title) + "|", 0), 0u) << ReportedErrors()[0];
        EXPECT_NE(ReportedErrors()[0].find(c.Says), std::string::npos) << ReportedErrors()[0];
        if (std::string(c.Title) == "Error reading AutoCAD DXF File") {
            EXPECT_NE(
                ReportedErrors()[0].find("This error occurred while attempting to read AutoCAD DXF file \"" +
                                         Path("bad.dxf") + "\"."),
                std::string::npos)
                << ReportedErrors()[0];
        }
        EXPECT_TRUE(IsEmpty(d)) << c.What;
        EXPECT_EQ(d.GetBoundingBox(), KV_Rectangle<double>()) << c.What;
    }
    ReportedErrors().clear();
    EXPECT_TRUE(IsEmpty(Load("missing.dxf")));
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0],
              "Cannot open file|The DXF file '" + Path("missing.dxf") + "' could not be found.\n");
}

TEST_F(DXFTest, EntitiesBeforeAnEndWithoutEndsecAreKept) {
    WriteFile("open.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n 10\n1\n 20\n2\n  0\nEOF\n");
    const KVGIS_DXFFileDataset d = Load("open.dxf");
    EXPECT_TRUE(ReportedErrors().empty());
    ASSERT_EQ(d.GetPointInfo().GetLength(), 1);
    // A lower-case section name is not a section of entities.
    WriteFile("lower.dxf",
              "  0\nSECTION\n  2\nentities\n  0\nPOINT\n 10\n1\n 20\n2\n  0\nENDSEC\n  0\nEOF\n");
    EXPECT_TRUE(IsEmpty(Load("lower.dxf")));
}

} // namespace
