// The DXF export filter's file: byte for byte on the worked example, number and layer-name forms,
// short parts left out, read back by our reader and by GDAL, and the old file kept on failure.

#include "KVGISDXFTestSupport.h"
#include "KVGISExportTestSupport.h"
#include "KVGISShapefileTestSupport.h"
#include "KVGIS_DXFFileDataset.h"
#include "KVGIS_DXFVectorExportFilter.h"
#include "KVGIS_ExportFilter.h"
#include "KVGIS_ExternalTools.h"
#include "SondrelRingCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace KVGISShapefileTest;
using namespace KVGISDXFTest;

// The worked example of the DXF export, one line a group.
const char WorkedExample[] = "  0\nSECTION\n  2\nENTITIES\n"
                             "  0\nPOINT\n  8\nSites\n 10\n12.5\n 20\n3.25\n"
                             "  0\nPOLYLINE\n  8\nContour65\n 70\n     0\n 66\n     1\n"
                             "  0\nVERTEX\n  8\nContour65\n 10\n0\n 20\n0\n"
                             "  0\nVERTEX\n  8\nContour65\n 10\n10.5\n 20\n2.75\n"
                             "  0\nSEQEND\n  0\nENDSEC\n  0\nEOF\n";

// Each part becomes one segment, even one of a single point, so that a test can hand the filter
// parts it has to leave out.
KVCG_Line LineOf(std::initializer_list<std::vector<KVCG_Point>> parts) {
    KVCG_Line line;
    for (const auto &part : parts) {
        line.BeginSegment();
        for (const KVCG_Point &p : part)
            line.AddPoint(p);
        line.EndSegment();
    }
    return line;
}

// Each test starts with an export already begun, with long/lat on both sides, so coordinates are
// written as given. A test calls SetLayerName and Put, then Finish; another export on the same
// filter needs BeginExportOperation again.
class DXFExportTest : public DXFTest {
protected:
    void SetUp() override {
        DXFTest::SetUp();
        // The base name ends in .shp while the result is read from map.dxf: the filter puts its
        // own extension in place.
        Options.DestinationBaseFile = KV_FileName(Path("map.shp").c_str());
        Options.OutputCoordinateSystem = KVGIS_CreateCoordinateSystem_LongLat();
        Filter.BeginExportOperation(&Options, KVGIS_CreateCoordinateSystem_LongLat());
    }
    // The file is read after the export is finished, since only then does the temporary file
    // become the output.
    std::string Finish() {
        Filter.FinishExportOperation();
        return ReadFile("map.dxf");
    }
    KVGIS_ExportFilter::SharedOptionsType Options;
    KVGIS_DXFVectorExportFilter Filter;
};

TEST_F(DXFExportTest, WorkedExampleComesOutByteForByteAndReadsBack) {
    Filter.SetLayerName("Sites");
    Filter.Put(KVGIS_Point(12.5, 3.25));
    // The blank is dropped on writing, so the file has Contour65. A layer name applies to what is
    // put after it.
    Filter.SetLayerName("Contour 65");
    Filter.Put(LineOf({{{0, 0}, {10.5, 2.75}}}));
    EXPECT_EQ(Finish(), WorkedExample);

    const KVGIS_DXFFileDataset back = Load("map.dxf");
    ASSERT_TRUE(ReportedErrors().empty());
    ASSERT_EQ(back.GetPointInfo().GetLength(), 1);
    EXPECT_EQ(back.GetPointInfo()[0].Point, KVCG_Point(12.5, 3.25));
    ASSERT_EQ(back.GetLineInfo().GetLength(), 1);
    EXPECT_EQ(Points(back.GetLineInfo()[0].Line), (std::vector<KVCG_Point>{{0, 0}, {10.5, 2.75}}));

    // The skip comes after the byte comparison and our own reader's checks, so those run without
    // GDAL too. GDAL is a second reader, able to show a mistake that our writer and reader have in
    // common.
    if (!KVGIS_TestToolAvailable("ogrinfo"))
        GTEST_SKIP() << "ogrinfo is not installed";
    const std::string info = KVGIS_TestRunTool("ogrinfo", {"-al", System("map.dxf").string()}, "");
    EXPECT_NE(info.find("Layer (String) = Sites"), std::string::npos) << info;
    EXPECT_NE(info.find("POINT (12.5 3.25)"), std::string::npos) << info;
    EXPECT_NE(info.find("Layer (String) = Contour65"), std::string::npos) << info;
    EXPECT_NE(info.find("LINESTRING (0 0,10.5 2.75)"), std::string::npos) << info;
}

// The ring of a map about 179.93 E comes back from the drawing with no step round the globe and
// simple, its longitudes carried on past 180.
TEST_F(DXFExportTest, ALongLatDrawingAcrossTheAntimeridianHasNoSegmentRoundTheGlobe) {
    const AntimeridianMap map;
    KVGIS_ExportFilter::SharedOptionsType o;
    o.DestinationBaseFile = KV_FileName(Path("map.dxf").c_str());
    o.OutputCoordinateSystem = KVGIS_GetWGS84LongLatCoordinateSystem();
    std::unique_ptr<KVGIS_ExportFilter> filter(KVGIS_DXFVectorExportFilterType::GetInstance().CreateNew());
    filter->PerformExport(map.Picture(), o);
    const KVGIS_DXFFileDataset back = Load("map.dxf");
    ASSERT_EQ(back.GetLineInfo().GetLength(), 1);
    ASSERT_EQ(back.GetAreaInfo().GetLength(), 1);
    // The polygon is taken as its KVCG_Line base so that the line and the area go through the same
    // checks.
    for (const KVCG_Line *item :
         {&back.GetLineInfo()[0].Line, static_cast<const KVCG_Line *>(&back.GetAreaInfo()[0].Area)}) {
        EXPECT_EQ(WideLongitudeStep(*item, 0.003), "");
        EXPECT_EQ(sondrel_test::FirstInvalidRing(*item), "");
        // A point at 179.95 W is expected as 180.05. Written as -179.95, it would pull the left
        // edge of the box far below 179.7.
        EXPECT_GT(item->GetBoundingBox().x, 179.7);
        EXPECT_LT(item->GetBoundingBox().x + item->GetBoundingBox().width, 180.1);
    }
}

TEST_F(DXFExportTest, AreasAndMultiPartLinesReadBackAsWritten) {
    KVCG_Polygon square;
    square.BeginSegment();
    for (const KVCG_Point &p : std::vector<KVCG_Point>{{0, 0}, {4, 0}, {4, 4}, {0, 0}})
        square.AddPoint(p);
    square.EndSegment();
    Filter.SetLayerName("Lake shore");
    Filter.Put(square);
    Filter.SetLayerName("Roads");
    Filter.Put(LineOf({{{1, 1}, {2, 2}}, {{3, 3}}, {{5, 5}, {6, 6}, {7, 5}}}));
    const std::string text = Finish();
    // The 1 in group 70 marks the polyline as closed, which makes it an area when read; the open
    // line of the worked example has 0 there.
    EXPECT_NE(text.find("  8\nLakeshore\n 70\n     1\n"), std::string::npos);

    const KVGIS_DXFFileDataset back = Load("map.dxf");
    ASSERT_EQ(back.GetAreaInfo().GetLength(), 1);
    EXPECT_EQ(Points(back.GetAreaInfo()[0].Area), (std::vector<KVCG_Point>{{0, 0}, {4, 0}, {4, 4}, {0, 0}}));
    // The one-point part is left out; the others come back one line each in part order.
    ASSERT_EQ(back.GetLineInfo().GetLength(), 2);
    EXPECT_EQ(Points(back.GetLineInfo()[1].Line), (std::vector<KVCG_Point>{{5, 5}, {6, 6}, {7, 5}}));
}

TEST_F(DXFExportTest, NumbersLayerNamesAndShortPartsAreWrittenAsTheFormatWants) {
    struct Case {
        double Value;
        const char *Written;
    };
    // Nine significant digits are kept, so 123456789.25 loses its fraction and 0.000123456789012
    // its last three digits; trailing zeros go as well. A value of about 1.2e-4 is still written
    // in plain decimals, while 5e-5 takes the exponent form, with no padding in the exponent.
    const Case numbers[] = {{35.3, "35.3"},
                            {-97.4, "-97.4"},
                            {1.50, "1.5"},
                            {0, "0"},
                            {5e-5, "5E-5"},
                            {123456789.25, "123456789"},
                            {0.000123456789012, "0.000123456789"}};
    for (const Case &c : numbers)
        Filter.Put(KVGIS_Point(c.Value, 1));
    Filter.Put(LineOf({{{0, 0}}})); // one point: left out
    KVCG_Polygon triangle;          // three points without the closing one: left out
    triangle.BeginSegment();
    for (const KVCG_Point &p : std::vector<KVCG_Point>{{0, 0}, {1, 0}, {0, 1}})
        triangle.AddPoint(p);
    triangle.EndSegment();
    Filter.Put(triangle);
    // Removing the blanks leaves this name empty, yet it does not become "Default" as a truly
    // empty name does: the choice depends on the name as given.
    Filter.SetLayerName("   ");
    Filter.Put(LineOf({{{0, 0}, {1, 1}}}));
    const std::string text = Finish();
    // No layer name was set for these points, so group 8 holds an empty line. Matching the groups
    // on both sides keeps a short value such as 0 from being found inside another number.
    for (const Case &c : numbers)
        EXPECT_NE(text.find("  0\nPOINT\n  8\n\n 10\n" + std::string(c.Written) + "\n 20\n1\n"),
                  std::string::npos)
            << c.Written << "\n"
            << text;
    // An empty layer name is "Default" for lines, blanks only are written as an empty line.
    EXPECT_EQ(text.find("Default"), std::string::npos);
    // Among the words written here only POLYLINE has a Y, and just one, and the layer names are
    // empty, so the letter counts polylines. The one-point line or the unclosed triangle would
    // raise the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), 'Y'), 1); // one POLYLINE
    EXPECT_NE(text.find("  0\nPOLYLINE\n  8\n\n 70\n     0\n"), std::string::npos);
}

TEST_F(DXFExportTest, AnEmptyExportReplacesAnOlderFileWithTheBareDrawing) {
    // Longer than the new drawing, so a file overwritten in place without being cut would show
    // leftover x characters.
    WriteFile("map.dxf", std::string(10000, 'x'));
    EXPECT_EQ(Finish(), "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
    // Nothing else is left in the folder: the temporary file became the output.
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(Root))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);

    Filter.BeginExportOperation(&Options, KVGIS_CreateCoordinateSystem_LongLat());
    Filter.SetLayerName("");
    Filter.Put(LineOf({{{0, 0}, {1, 1}}}));
    EXPECT_NE(Finish().find("  8\nDefault\n"), std::string::npos);

    const KVGIS_DXFVectorExportFilterType &type = KVGIS_DXFVectorExportFilterType::GetInstance();
    EXPECT_EQ(StdString(type.GetName()), "AutoCAD Drawing Interchange Format (DXF)");
    EXPECT_EQ(StdString(type.GetRegistryKeyName()), "DXF");
    EXPECT_EQ(StdString(type.GetExampleOutputFileDescription(KV_FileName(Path("plot").c_str()))),
              Path("plot.dxf"));
    EXPECT_EQ(*KVGIS_DXFVectorExportFilter_LinkAnchorReference(), 0);
}

TEST_F(DXFExportTest, AnOutputFolderThatCannotBeWrittenThrowsAndKeepsTheOldFile) {
    WriteFile("map.dxf", "old");
    Options.DestinationBaseFile = KV_FileName(Path("no such folder/map").c_str());
    // This replaces the destination begun in SetUp. The call stands outside EXPECT_THROW, so the
    // missing folder is expected to be reported on finishing, not here.
    Filter.BeginExportOperation(&Options, KVGIS_CreateCoordinateSystem_LongLat());
    EXPECT_THROW(Filter.FinishExportOperation(), KV_Exception);
    EXPECT_EQ(ReadFile("map.dxf"), "old");
}

// A program outside its message loop has the wrapper layer end it on a failed call; a target
// that is a folder must still be an ordinary error naming the file, with no temporary file left.
TEST_F(DXFExportTest, ATargetThatIsAFolderIsAnErrorNamingItEvenWhereFailedCallsAreFatal) {
    std::filesystem::create_directories(Root / "map.dxf");
    Filter.BeginExportOperation(&Options, KVGIS_CreateCoordinateSystem_LongLat());
    // With this setting a failed wrapped call would end the test program, so the filter has to
    // recognise the folder before making one. Exceptions are switched back on after the catch and
    // ahead of the checks, so later tests do not run with the fatal setting.
    KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_FatalError);
    // Stays empty when nothing is thrown, and the comparison below then fails.
    std::string description;
    try {
        Filter.FinishExportOperation();
    } catch (const KV_Exception &e) {
        description = StdString(e.GetDescription());
    }
    KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
    EXPECT_EQ(description, "The file \"" + Path("map.dxf") + "\" could not be replaced.  \"" +
                               Path("map.dxf") + "\" is a folder, not a file.");
    std::vector<std::string> left;
    for (const auto &e : std::filesystem::directory_iterator(Root))
        left.push_back(e.path().filename().string());
    // Unlike the count in the empty export test, this list takes in folders too, so the one name
    // left is the folder itself.
    EXPECT_EQ(left, std::vector<std::string>{"map.dxf"});
}

} // namespace
