// The shapefile export filter: one shapefile per layer and shape kind named after the output file
// and the layer, merged attribute schemas, the coordinates of the output system, file names made
// from layer names (and kept apart when they clean up alike), the type's description and its
// registration at start-up. GDAL's ogrinfo reads the files back when it is installed.

#include "../../KVPIC/tests/KVPICTestSupport.h"
#include "KVGISExportTestSupport.h"
#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KVGIS_DXFVectorExportFilter.h"
#include "KVGIS_ExternalTools.h"
#include "KVGIS_ShapefileFileDataset.h"
#include "KVGIS_ShapefileVectorExportFilter.h"

#include "KVADT_Record.h"
#include "KVPIC_Symbol.h"
#include "KV_Exception.h"
#include "KV_InitializationService.h"
#include "SondrelRingCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>

namespace {

using KVGIS_Filter = KVGIS_ShapefileVectorExportFilter;

const KVGIS_CoordinateSystem &LongLat() {
    return KVGIS_GetWGS84LongLatCoordinateSystem();
}

struct FieldValue {
    const char *Name;
    const KVADT_Datatype *Type;
    double Number;
    const char *Text;
};

KVADT_Record RecordOf(std::initializer_list<FieldValue> fields) {
    KVADT_RecordSchema schema;
    for (const FieldValue &f : fields)
        schema.AddField(f.Name, *f.Type);
    KVADT_Record r(schema);
    r.AssignDefaultValueToAllFields();
    int32_t i = 0;
    for (const FieldValue &f : fields) {
        if (*f.Type == KVADT_String)
            KVADT_StringDatatype::SetValue(r, i, f.Text);
        else if (*f.Type == KVADT_Int32)
            KVADT_Int32Datatype::SetValue(r, i, int32_t(f.Number));
        else
            KVADT_DoubleDatatype::SetValue(r, i, f.Number);
        ++i;
    }
    return r;
}

// A field read back from a dBase file as text: numbers without trailing zeros.
std::string FieldText(const KVADT_Record &r, const char *name) {
    const int32_t i = r.GetRecordSchema().GetFieldIndexIfExists(KV_String(name));
    if (i < 0)
        return "<missing>";
    const KVADT_Datatype &type = r.GetRecordSchema().GetFieldDatatype(i);
    if (type == KVADT_String)
        return Str(KVADT_StringDatatype::GetValue(r, i));
    char text[64];
    const double v =
        type == KVADT_Int32 ? KVADT_Int32Datatype::GetValue(r, i) : KVADT_DoubleDatatype::GetValue(r, i);
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

KVGIS_ShapefileFileDataset Load(const std::string &path, const KVGIS_CoordinateSystem &fileSystem,
                                bool attributes = true) {
    KVGIS_ShapefileLoadOptions o;
    o.LoadAttributeData = attributes;
    o.Filename = KV_FileName(KV_String(path.c_str()));
    o.ResolvedFilename = o.Filename;
    o.CoordinateSystem = fileSystem;
    o.ReportErrors = false;
    return KVGIS_ShapefileFileDataset(o);
}

// Sites drawn as points, contours as lines whose records differ in schema, and a lake with an
// island, on two named layers and the unnamed one; all given in long-lat.
struct NoiseMap {
    KVGIS_Point SiteA{-97.42, 35.31}, SiteB{-97.38, 35.29}, Unnamed{-97.40, 35.25};
    KVCG_Line Contour65{KVGIS_Point(-97.5, 35.22), KVGIS_Point(-97.3, 35.22)};
    KVCG_Line Contour70{KVGIS_Point(-97.5, 35.35), KVGIS_Point(-97.4, 35.37)};
    KVCG_Polygon Lake = SquareWithHole(-97.46, 35.24, 0.04);

    FunctionGISPicture Picture() const {
        return FunctionGISPicture(
            UtmZone(14), KVCG_Polygon(KVGIS_BBox(-97.53, 35.2, 0.26, 0.2)), [this](KVGIS_Canvas &c) {
                c.SetCoordinateSystem(LongLat());
                c.Draw(KVPIC_Symbol(), Unnamed, KVPIC_SymbolDrawOptions_Default);
                c.SetDrawLayer("Noise Sites");
                c.SetAttributeRecord(
                    RecordOf({{"Id", &KVADT_Int32, 1, ""}, {"Name", &KVADT_String, 0, "Tower"}}));
                c.Draw(KVPIC_Symbol(), SiteA, KVPIC_SymbolDrawOptions_Default);
                c.SetAttributeRecord(
                    RecordOf({{"Id", &KVADT_Int32, 2, ""}, {"Name", &KVADT_String, 0, "School"}}));
                c.Draw(KVPIC_Symbol(), SiteB, KVPIC_SymbolDrawOptions_Default);
                c.SetDrawLayer("Noise Contours");
                c.SetAttributeRecord(RecordOf({{"Level", &KVADT_Double, 65, ""}}));
                c.Draw(Contour65);
                c.SetAttributeRecord(
                    RecordOf({{"Level", &KVADT_Double, 70.5, ""}, {"Metric", &KVADT_String, 0, "DNL"}}));
                c.Draw(Contour70);
                c.ClearAttributeRecord();
                c.Fill(Lake);
            });
    }
};

void ExpectSamePoints(const KVCG_Line &actual, const KVCG_Line &expected, double tolerance) {
    const auto a = PartsOf(actual), e = PartsOf(expected);
    ASSERT_EQ(a.size(), e.size());
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].size(), e[i].size());
        for (size_t k = 0; k < a[i].size(); ++k) {
            EXPECT_NEAR(a[i][k].x, e[i][k].x, tolerance);
            EXPECT_NEAR(a[i][k].y, e[i][k].y, tolerance);
        }
    }
}

// The number of points and the box of each ring of an area: the writer may turn a ring round to
// give it the file's orientation.
struct RingShape {
    size_t NumPoints;
    KVGIS_BBox Box;
};
std::vector<RingShape> RingsOf(const KVCG_Line &area) {
    std::vector<RingShape> rings;
    for (const std::vector<KVGIS_Point> &ring : PartsOf(area)) {
        KVCG_Line line;
        line.BeginSegment();
        for (const KVGIS_Point &p : ring)
            line.AddPoint(p);
        line.EndSegment();
        rings.push_back({ring.size(), line.GetBoundingBox()});
    }
    return rings;
}

// The extent that ogrinfo's summary reports, or an empty box when it reports none.
KVGIS_BBox ReportedExtent(const std::string &summary) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const size_t at = summary.find("Extent: (");
    if (at == std::string::npos ||
        std::sscanf(summary.c_str() + at, "Extent: (%lf, %lf) - (%lf, %lf)", &x0, &y0, &x1, &y1) != 4)
        return KVGIS_BBox(0, 0, 0, 0);
    return KVGIS_BBox(x0, y0, x1 - x0, y1 - y0);
}

// The box of the lines' points in another system.
KVGIS_BBox BoxIn(std::initializer_list<KVCG_Line> lines, const KVGIS_CoordinateSystem &system) {
    KVCG_Line all;
    for (const KVCG_Line &line : lines)
        for (const std::vector<KVGIS_Point> &part : PartsOf(KVGIS_Transform(line, LongLat(), system))) {
            all.BeginSegment();
            for (const KVGIS_Point &p : part)
                all.AddPoint(p);
            all.EndSegment();
        }
    return all.GetBoundingBox();
}

} // namespace

KVGIS_CoordinateSystem UtmZoneSouth(int32_t zone) {
    return KVGIS_CreateCoordinateSystem_UTM(
        KVGIS_CoordinateSystemOptions_UTM(zone, 500000, 10000000),
        KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
}

const char *const ExportedShapefiles[] = {"map_NoiseContours_Areas.shp", "map_NoiseContours_Lines.shp",
                                          "map_NoiseSites_Points.shp", "map_Points.shp"};

std::string WithExtension(const std::string &file, const char *extension) {
    return file.substr(0, file.rfind('.') + 1) + extension;
}

TEST(KVGIS_ShapefileVectorExportFilter, AMapExportsOneShapefilePerLayerAndKindInTheOutputSystem) {
    struct Case {
        KVGIS_CoordinateSystem Output;
        const char *GdalProj4;    // what GDAL makes of the projection file
        const char *GdalLayerSrs; // what ogrinfo names as each layer's coordinate system
    } cases[] = {
        {LongLat(), "+proj=longlat +ellps=WGS84", "GEOGCRS[\"GCS WGS 84\""},
        {UtmZone(14), "+proj=utm +zone=14 +ellps=WGS84 +units=m", "CONVERSION[\"UTM zone 14N\""},
        {UtmZoneSouth(14), "+proj=utm +zone=14 +south +ellps=WGS84 +units=m", "CONVERSION[\"UTM zone 14S\""}};
    const NoiseMap map;
    const FunctionGISPicture picture = map.Picture();
    for (const Case &c : cases) {
        ScratchFolder folder;
        KVGIS_ExportFilter::SharedOptionsType o;
        o.DestinationBaseFile = KV_FileName(KV_String((folder / "map.shp").c_str()));
        o.OutputCoordinateSystem = c.Output;
        std::unique_ptr<KVGIS_ExportFilter> filter(
            KVGIS_ShapefileVectorExportFilterType::GetInstance().CreateNew());
        filter->PerformExport(picture, o);

        // Each shapefile has its projection file; the base name has none.
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"map_NoiseContours_Areas.cpg",
                                                            "map_NoiseContours_Areas.dbf",
                                                            "map_NoiseContours_Areas.prj",
                                                            "map_NoiseContours_Areas.shp",
                                                            "map_NoiseContours_Areas.shx",
                                                            "map_NoiseContours_Lines.cpg",
                                                            "map_NoiseContours_Lines.dbf",
                                                            "map_NoiseContours_Lines.prj",
                                                            "map_NoiseContours_Lines.shp",
                                                            "map_NoiseContours_Lines.shx",
                                                            "map_NoiseSites_Points.cpg",
                                                            "map_NoiseSites_Points.dbf",
                                                            "map_NoiseSites_Points.prj",
                                                            "map_NoiseSites_Points.shp",
                                                            "map_NoiseSites_Points.shx",
                                                            "map_Points.cpg",
                                                            "map_Points.dbf",
                                                            "map_Points.prj",
                                                            "map_Points.shp",
                                                            "map_Points.shx"}));
        // A GIS finds a shapefile's coordinate system in the projection file of its own name.
        for (const char *shapefile : ExportedShapefiles)
            EXPECT_EQ(FileContent(folder / WithExtension(shapefile, "prj")),
                      Str(c.Output.GetWellKnownTextRepresentation()))
                << shapefile;

        // Read back as files of the output system, into long-lat. The picture's projection lies
        // between: what its canvas's inverse transformation keeps of UTM coordinates at 1:24000 is
        // good to some centimetres.
        const double tolerance = 2e-6;
        const KVGIS_ShapefileFileDataset sites = Load(folder / "map_NoiseSites_Points.shp", c.Output);
        ASSERT_EQ(sites.GetPointInfo().GetLength(), 2);
        EXPECT_NEAR(sites.GetPointInfo()[0].Point.x, map.SiteA.x, tolerance);
        EXPECT_NEAR(sites.GetPointInfo()[1].Point.y, map.SiteB.y, tolerance);
        EXPECT_EQ(FieldText(sites.GetPointInfo()[0].Record, "Id"), "1");
        EXPECT_EQ(FieldText(sites.GetPointInfo()[1].Record, "Name"), "School");

        const KVGIS_ShapefileFileDataset contours = Load(folder / "map_NoiseContours_Lines.shp", c.Output);
        ASSERT_EQ(contours.GetLineInfo().GetLength(), 2);
        ExpectSamePoints(contours.GetLineInfo()[0].Line, map.Contour65, tolerance);
        ExpectSamePoints(contours.GetLineInfo()[1].Line, map.Contour70, tolerance);
        // One dBase file for both schemas; the first contour lacks the metric.
        EXPECT_EQ(contours.GetAttributeRecordSchema().GetNumFields(), 2);
        EXPECT_EQ(FieldText(contours.GetLineInfo()[0].Record, "Level"), "65");
        EXPECT_EQ(FieldText(contours.GetLineInfo()[0].Record, "Metric"), "");
        EXPECT_EQ(FieldText(contours.GetLineInfo()[1].Record, "Level"), "70.5");
        EXPECT_EQ(FieldText(contours.GetLineInfo()[1].Record, "Metric"), "DNL");

        // The dBase file of records without attributes has no fields (a header of 33 bytes) and one
        // row a shape; the dataset reader takes only files with fields, so the shapes are read alone.
        const std::string lakeTable = FileContent(folder / "map_NoiseContours_Areas.dbf");
        ASSERT_EQ(lakeTable.size(), 33u + 1 + 1);
        EXPECT_EQ(lakeTable[4], 1);
        EXPECT_EQ(lakeTable[8], 33);
        const KVGIS_ShapefileFileDataset lake = Load(folder / "map_NoiseContours_Areas.shp", c.Output, false);
        ASSERT_EQ(lake.GetAreaInfo().GetLength(), 1);
        const auto rings = RingsOf(lake.GetAreaInfo()[0].Area), drawn = RingsOf(map.Lake);
        ASSERT_EQ(rings.size(), 2u);
        for (size_t r = 0; r < 2; ++r) {
            EXPECT_EQ(rings[r].NumPoints, drawn[r].NumPoints);
            EXPECT_NEAR(rings[r].Box.x, drawn[r].Box.x, tolerance);
            EXPECT_NEAR(rings[r].Box.y, drawn[r].Box.y, tolerance);
            EXPECT_NEAR(rings[r].Box.width, drawn[r].Box.width, tolerance);
            EXPECT_NEAR(rings[r].Box.height, drawn[r].Box.height, tolerance);
        }

        if (!KVGIS_TestToolAvailable("ogrinfo")) {
            std::printf("ogrinfo is not installed: GDAL's reading of the export is skipped\n");
            continue;
        }
        EXPECT_NE(KVGIS_TestGdalProj4(FileContent(folder / "map_Points.prj")).find(c.GdalProj4),
                  std::string::npos);
        struct Expected {
            const char *File;
            std::vector<std::string> Texts;
        } expected[] = {
            {"map_NoiseSites_Points.shp",
             {"Geometry: Point", "Feature Count: 2", "Id: Integer", "Name: String"}},
            {"map_NoiseContours_Lines.shp",
             {"Geometry: Line String", "Feature Count: 2", "Level: Real", "Metric: String"}},
            {"map_NoiseContours_Areas.shp", {"Geometry: Polygon", "Feature Count: 1"}},
            {"map_Points.shp", {"Geometry: Point", "Feature Count: 1"}},
        };
        for (const Expected &e : expected) {
            const std::string summary =
                KVGIS_TestRunTool("ogrinfo", {"-al", "-so", folder.System(e.File).string()}, "");
            for (const std::string &text : e.Texts)
                EXPECT_NE(summary.find(text), std::string::npos) << e.File << " lacks " << text << "\n"
                                                                 << summary;
            EXPECT_NE(summary.find(c.GdalLayerSrs), std::string::npos) << e.File << "\n" << summary;
            EXPECT_EQ(KVGIS_TestGdalProj4(FileContent(folder / WithExtension(e.File, "prj"))),
                      KVGIS_TestGdalProj4(FileContent(folder / "map_Points.prj")))
                << e.File;
        }
        // The extent, printed to 6 decimals: degrees or metres of the output system.
        const KVGIS_BBox extent = ReportedExtent(KVGIS_TestRunTool(
            "ogrinfo", {"-al", "-so", folder.System("map_NoiseContours_Lines.shp").string()}, ""));
        const KVGIS_BBox drawnBox = BoxIn({map.Contour65, map.Contour70}, c.Output);
        const double extentTolerance = c.Output.IsLongLat() ? 1e-5 : 0.5;
        EXPECT_NEAR(extent.x, drawnBox.x, extentTolerance);
        EXPECT_NEAR(extent.y, drawnBox.y, extentTolerance);
        EXPECT_NEAR(extent.width, drawnBox.width, extentTolerance);
        EXPECT_NEAR(extent.height, drawnBox.height, extentTolerance);
        const std::string lines =
            KVGIS_TestRunTool("ogrinfo", {"-al", folder.System("map_NoiseContours_Lines.shp").string()}, "");
        EXPECT_NE(lines.find("Metric (String) = DNL"), std::string::npos) << lines;
        EXPECT_NE(lines.find("Level (Real) = 70.5"), std::string::npos) << lines;
        const std::string areas =
            KVGIS_TestRunTool("ogrinfo", {"-al", folder.System("map_NoiseContours_Areas.shp").string()}, "");
        EXPECT_NE(areas.find("POLYGON (("), std::string::npos) << areas;
        EXPECT_NE(areas.find("),("), std::string::npos) << "the island is a hole\n" << areas;
    }
}

// The ring of a map about 179.93 E comes back from the shapefiles with no step round the globe and
// simple, its longitudes carried on past 180; the shapefile's own box is the ring's.
TEST(KVGIS_ShapefileVectorExportFilter, LongLatShapefilesAcrossTheAntimeridianHaveNoSegmentRoundTheGlobe) {
    const AntimeridianMap map;
    ScratchFolder folder;
    KVGIS_ExportFilter::SharedOptionsType o;
    o.DestinationBaseFile = KV_FileName(KV_String((folder / "map.shp").c_str()));
    o.OutputCoordinateSystem = LongLat();
    std::unique_ptr<KVGIS_ExportFilter> filter(
        KVGIS_ShapefileVectorExportFilterType::GetInstance().CreateNew());
    filter->PerformExport(map.Picture(), o);
    const KVGIS_ShapefileFileDataset lines = Load(folder / "map_Contours_Lines.shp", LongLat(), false);
    const KVGIS_ShapefileFileDataset areas = Load(folder / "map_Areas_Areas.shp", LongLat(), false);
    const KVGIS_ShapefileFileDataset sites = Load(folder / "map_Sites_Points.shp", LongLat(), false);
    ASSERT_EQ(lines.GetLineInfo().GetLength(), 1);
    ASSERT_EQ(areas.GetAreaInfo().GetLength(), 1);
    ASSERT_EQ(sites.GetPointInfo().GetLength(), 1);
    for (const KVCG_Line *item :
         {&lines.GetLineInfo()[0].Line, static_cast<const KVCG_Line *>(&areas.GetAreaInfo()[0].Area)}) {
        EXPECT_EQ(WideLongitudeStep(*item, 0.003), "");
        EXPECT_EQ(sondrel_test::FirstInvalidRing(*item), "");
        EXPECT_GT(item->GetBoundingBox().x, 179.7);
        EXPECT_LT(item->GetBoundingBox().x + item->GetBoundingBox().width, 180.1);
    }
    EXPECT_NEAR(sites.GetPointInfo()[0].Point.x, 180.024, 0.001);
    // The file header's box, west and east at bytes 36 and 52.
    const std::string shp = FileContent(folder / "map_Contours_Lines.shp");
    double west = 0, east = 0;
    std::memcpy(&west, shp.data() + 36, sizeof west);
    std::memcpy(&east, shp.data() + 52, sizeof east);
    EXPECT_NEAR(west, 179.93 - 0.1417, 0.002);
    EXPECT_NEAR(east, 179.93 + 0.1417, 0.002);
}

TEST(KVGIS_ShapefileVectorExportFilter, LayerNamesBecomeFileNamesInsideTheOutputFolderAndNeverCollide) {
    struct Case {
        std::vector<const char *> Layers; // each draws one line, in this order
        std::vector<std::string> Files;   // the ".shp" files written
    } cases[] = {
        {{"Noise Contours"}, {"map_NoiseContours_Lines.shp"}},
        {{""}, {"map_Lines.shp"}},
        {{" \t "}, {"map__Lines.shp"}},
        {{"a/b\\c:d*?<>|\"e"}, {"map_abcde_Lines.shp"}},
        {{"../../escape"}, {"map_....escape_Lines.shp"}},
        {{"Road A", "RoadA", "roada", "RoadA_2"},
         {"map_RoadA_Lines.shp", "map_RoadA_2_Lines.shp", "map_roada_3_Lines.shp",
          "map_RoadA_2_2_Lines.shp"}},
    };
    for (const Case &c : cases) {
        ScratchFolder folder;
        const FunctionGISPicture picture(
            UtmZone(14), KVCG_Polygon(KVGIS_BBox(-97.5, 35.2, 0.2, 0.2)), [&](KVGIS_Canvas &canvas) {
                canvas.SetCoordinateSystem(LongLat());
                double y = 35.21;
                for (const char *layer : c.Layers) {
                    canvas.SetDrawLayer(layer);
                    canvas.Draw(KVCG_Line(KVGIS_Point(-97.49, y), KVGIS_Point(-97.31, y)));
                    y += 0.01;
                }
            });
        KVGIS_ExportFilter::SharedOptionsType o;
        o.DestinationBaseFile = KV_FileName(KV_String((folder / "map.out").c_str()));
        KVGIS_Filter filter;
        filter.Export(picture, o);
        std::vector<std::string> shp;
        for (const std::string &name : folder.Names())
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".shp") == 0)
                shp.push_back(name);
        std::vector<std::string> expected = c.Files;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shp, expected) << c.Layers[0];
        // Shapefile, index, dBase, code page and projection files; no map.prj from Export alone.
        EXPECT_EQ(folder.Names().size(), 5 * expected.size());
        const std::vector<std::string> names = folder.Names();
        EXPECT_EQ(std::count(names.begin(), names.end(), "map.prj"), 0);
        // The later layers kept their own lines.
        for (size_t i = 0; i < c.Files.size(); ++i) {
            const KVGIS_ShapefileFileDataset d = Load(folder / c.Files[i], LongLat(), false);
            ASSERT_EQ(d.GetLineInfo().GetLength(), 1) << c.Files[i];
            EXPECT_NEAR(PartsOf(d.GetLineInfo()[0].Line)[0][0].y, 35.21 + 0.01 * i, 1e-7) << c.Files[i];
        }
    }
}

TEST(KVGIS_ShapefileVectorExportFilter, KindsALayerDoesNotDrawGiveNoFiles) {
    ScratchFolder folder;
    const FunctionGISPicture picture(
        UtmZone(14), KVCG_Polygon(KVGIS_BBox(-97.5, 35.2, 0.2, 0.2)), [](KVGIS_Canvas &c) {
            c.SetCoordinateSystem(LongLat());
            c.SetDrawLayer("Quiet");
            c.SetDrawLayer("Areas only");
            c.Fill(RingThrough({{-97.45, 35.25}, {-97.35, 35.25}, {-97.4, 35.3}}));
        });
    KVGIS_ExportFilter::SharedOptionsType o;
    o.DestinationBaseFile = KV_FileName(KV_String((folder / "map.shp").c_str()));
    KVGIS_Filter().Export(picture, o);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"map_Areasonly_Areas.cpg", "map_Areasonly_Areas.dbf",
                                                        "map_Areasonly_Areas.prj", "map_Areasonly_Areas.shp",
                                                        "map_Areasonly_Areas.shx"}));
}

TEST(KVGIS_ShapefileVectorExportFilter, AFolderThatCannotBeWrittenFailsTheExport) {
    const NoiseMap map;
    KVGIS_ExportFilter::SharedOptionsType o;
    o.DestinationBaseFile = KV_FileName("/nonexistent-folder-of-the-export-test/map.shp");
    KVGIS_Filter filter;
    EXPECT_THROW(filter.Export(map.Picture(), o), KV_Exception);
}

// A lines' file name too long for the file systems fails the export; neither the projection file
// nor any set is left.
TEST(KVGIS_ShapefileVectorExportFilter, AnExportThatFailsPartWayLeavesNoPartialSet) {
    ScratchFolder folder;
    const FunctionGISPicture picture(
        UtmZone(14), KVCG_Polygon(KVGIS_BBox(-97.5, 35.2, 0.2, 0.2)), [](KVGIS_Canvas &c) {
            c.SetCoordinateSystem(LongLat());
            c.SetDrawLayer("Sites");
            c.Draw(KVPIC_Symbol(), KVGIS_Point(-97.42, 35.31), KVPIC_SymbolDrawOptions_Default);
            c.SetDrawLayer(KV_String(std::string(300, 'L').c_str()));
            c.Draw(KVCG_Line(KVGIS_Point(-97.5, 35.22), KVGIS_Point(-97.3, 35.22)));
        });
    KVGIS_ExportFilter::SharedOptionsType o;
    o.DestinationBaseFile = KV_FileName(KV_String((folder / "map.shp").c_str()));
    std::unique_ptr<KVGIS_ExportFilter> filter(
        KVGIS_ShapefileVectorExportFilterType::GetInstance().CreateNew());
    EXPECT_THROW(filter->PerformExport(picture, o), KV_Exception);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{});
}

// A layer's target that is a folder fails the export with an error naming it, after the points set
// was written; neither the points set nor the projection file is left, the folder stays.
TEST(KVGIS_ShapefileVectorExportFilter, ALayerFileThatIsAFolderFailsTheExportWithAnErrorNamingIt) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.System("map_Roads_Lines.shp"));
    const FunctionGISPicture picture(
        UtmZone(14), KVCG_Polygon(KVGIS_BBox(-97.5, 35.2, 0.2, 0.2)), [](KVGIS_Canvas &c) {
            c.SetCoordinateSystem(LongLat());
            c.SetDrawLayer("Sites");
            c.Draw(KVPIC_Symbol(), KVGIS_Point(-97.42, 35.31), KVPIC_SymbolDrawOptions_Default);
            c.SetDrawLayer("Roads");
            c.Draw(KVCG_Line(KVGIS_Point(-97.5, 35.22), KVGIS_Point(-97.3, 35.22)));
        });
    KVGIS_ExportFilter::SharedOptionsType o;
    o.DestinationBaseFile = KV_FileName(KV_String((folder / "map.shp").c_str()));
    std::unique_ptr<KVGIS_ExportFilter> filter(
        KVGIS_ShapefileVectorExportFilterType::GetInstance().CreateNew());
    try {
        filter->PerformExport(picture, o);
        ADD_FAILURE() << "no exception";
    } catch (const KV_Exception &e) {
        EXPECT_NE(Str(e.GetDescription()).find(folder / "map_Roads_Lines.shp"), std::string::npos)
            << Str(e.GetDescription());
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"map_Roads_Lines.shp"});
}

// The names and bytes of the files of a folder; a folder in it stands as "<folder>".
std::map<std::string, std::string> FolderContent(const ScratchFolder &folder) {
    std::map<std::string, std::string> content;
    for (const std::string &name : folder.Names())
        content[name] =
            std::filesystem::is_directory(folder.System(name)) ? "<folder>" : FileContent(folder / name);
    return content;
}

// Points on "Sites", then a line on "Roads": the lines' set is written after the points' one.
FunctionGISPicture SitesThenRoads() {
    return FunctionGISPicture(
        UtmZone(14), KVCG_Polygon(KVGIS_BBox(-97.5, 35.2, 0.2, 0.2)), [](KVGIS_Canvas &c) {
            c.SetCoordinateSystem(LongLat());
            c.SetDrawLayer("Sites");
            c.Draw(KVPIC_Symbol(), KVGIS_Point(-97.42, 35.31), KVPIC_SymbolDrawOptions_Default);
            c.SetDrawLayer("Roads");
            c.Draw(KVCG_Line(KVGIS_Point(-97.5, 35.22), KVGIS_Point(-97.3, 35.22)));
        });
}

// A user's files of the names an export writes, and a folder where a later file of the export
// must go: the export fails, and every file of the folder is left as it was, byte for byte, with
// no temporary file beside them. A stale projection file stays too when the export is flat-earth.
TEST(KVGIS_ShapefileVectorExportFilter, AFailedExportLeavesTheUsersFilesOfTheSameNamesAsTheyWere) {
    const KVGIS_CoordinateSystem xy = KVGIS_CreateCoordinateSystem_XY(KVGIS_CoordinateSystemOptions_XY(),
                                                                      KVGIS_CoordinateSystemOptions_Global());
    struct Case {
        const char *Name;
        const KVGIS_ExportFilterType &Type;
        KVGIS_CoordinateSystem Output;
        const char *Blocked; // a folder where the export's later file goes
    } cases[] = {
        {"shapefile, UTM", KVGIS_ShapefileVectorExportFilterType::GetInstance(), UtmZone(14),
         "map_Roads_Lines.shp"},
        {"shapefile, X-Y", KVGIS_ShapefileVectorExportFilterType::GetInstance(), xy, "map_Roads_Lines.shp"},
        {"DXF, UTM", KVGIS_DXFVectorExportFilterType::GetInstance(), UtmZone(14), "map.dxf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ScratchFolder folder;
        for (const char *name : {"map.prj", "map_Sites_Points.shp", "map_Sites_Points.shx",
                                 "map_Sites_Points.dbf", "map_Sites_Points.prj"})
            std::ofstream(folder.System(name), std::ios::binary) << "the user's own " << name;
        std::filesystem::create_directories(folder.System(c.Blocked));
        const std::map<std::string, std::string> before = FolderContent(folder);

        KVGIS_ExportFilter::SharedOptionsType o;
        o.DestinationBaseFile = KV_FileName(KV_String((folder / "map.shp").c_str()));
        o.OutputCoordinateSystem = c.Output;
        std::unique_ptr<KVGIS_ExportFilter> filter(c.Type.CreateNew());
        EXPECT_THROW(filter->PerformExport(SitesThenRoads(), o), KV_Exception);
        EXPECT_EQ(FolderContent(folder), before);
        EXPECT_TRUE(filter->GetFilesWritten().empty());
    }
}

// An export over an earlier set of the same names writes exactly what it writes into an empty
// folder, and leaves no temporary file.
TEST(KVGIS_ShapefileVectorExportFilter, AnExportOverOlderFilesWritesWhatItWritesIntoAnEmptyFolder) {
    for (const KVGIS_ExportFilterType *type :
         {static_cast<const KVGIS_ExportFilterType *>(&KVGIS_ShapefileVectorExportFilterType::GetInstance()),
          static_cast<const KVGIS_ExportFilterType *>(&KVGIS_DXFVectorExportFilterType::GetInstance())}) {
        SCOPED_TRACE(Str(type->GetName()));
        ScratchFolder empty, used;
        const auto exportTo = [type](const ScratchFolder &folder) {
            KVGIS_ExportFilter::SharedOptionsType o;
            o.DestinationBaseFile = KV_FileName(KV_String((folder / "map.shp").c_str()));
            o.OutputCoordinateSystem = UtmZone(14);
            std::unique_ptr<KVGIS_ExportFilter> filter(type->CreateNew());
            filter->PerformExport(SitesThenRoads(), o);
            return filter->GetFilesWritten().size();
        };
        const size_t written = exportTo(empty);
        const std::map<std::string, std::string> expected = FolderContent(empty);
        ASSERT_EQ(expected.size(), written);
        for (const auto &[name, content] : expected)
            std::ofstream(used.System(name), std::ios::binary) << "an older " << name;
        EXPECT_EQ(exportTo(used), written);
        EXPECT_EQ(FolderContent(used), expected);
    }
}

// A local flat-earth system has no well-known text: the export writes no projection file (and takes
// away the one an earlier export in another system left), never one of error text, and says so.
TEST(KVGIS_ShapefileVectorExportFilter, AFlatEarthExportWritesNoProjectionFile) {
    const NoiseMap map;
    ScratchFolder folder;
    const KVGIS_CoordinateSystem xy = KVGIS_CreateCoordinateSystem_XY(KVGIS_CoordinateSystemOptions_XY(),
                                                                      KVGIS_CoordinateSystemOptions_Global());
    KVGIS_ExportFilter::SharedOptionsType o;
    o.DestinationBaseFile = KV_FileName(KV_String((folder / "map.shp").c_str()));
    o.OutputCoordinateSystem = UtmZone(14);
    KVGIS_Filter first;
    first.PerformExport(map.Picture(), o);
    EXPECT_TRUE(first.WroteProjectionFile());
    ASSERT_TRUE(std::filesystem::exists(folder.System("map_Points.prj")));
    EXPECT_FALSE(std::filesystem::exists(folder.System("map.prj")));

    o.OutputCoordinateSystem = xy;
    KVGIS_Filter filter;
    filter.PerformExport(map.Picture(), o);
    EXPECT_FALSE(filter.WroteProjectionFile());
    for (const std::string &name : folder.Names())
        EXPECT_NE(name.substr(name.size() - 4), ".prj") << name;
    EXPECT_TRUE(std::filesystem::exists(folder.System("map_Points.shp")));
    const std::string text = Str(KVGIS_ExportFilter::GetNoProjectionFileText(
        xy, KVGIS_ExportFilter::GetProjectionFileName(o.DestinationBaseFile)));
    EXPECT_NE(text.find("\"" + folder / "map.prj" + "\""), std::string::npos) << text;
    EXPECT_NE(text.find(Str(xy.GetName())), std::string::npos) << text;
    EXPECT_EQ(text.find("Error:"), std::string::npos) << text;
}

TEST(KVGIS_ShapefileVectorExportFilter, ABaseFileInAMissingFolderIsRefusedBeforeAnythingIsWritten) {
    const NoiseMap map;
    ScratchFolder folder;
    for (const char *base : {"missing/map.shp", "c:\\output"}) {
        SCOPED_TRACE(base);
        KVGIS_ExportFilter::SharedOptionsType o;
        o.DestinationBaseFile = KV_FileName(KV_String((folder / base).c_str()));
        try {
            KVGIS_Filter().PerformExport(map.Picture(), o);
            ADD_FAILURE() << "the export went ahead";
        } catch (const KV_Exception &e) {
            EXPECT_NE(std::string(e.GetDescription().GetCharPtr()).find("does not exist"), std::string::npos)
                << e.GetDescription().GetCharPtr();
        }
        EXPECT_TRUE(folder.Names().empty());
    }
}

// A base name that fits but grows too long with a layer's endings refuses the export with the
// file's name and the limit before any layer's file is written; one that fits with them exports.
TEST(KVGIS_ShapefileVectorExportFilter, AFileNameTooLongWithItsEndingsIsRefusedWithTheLimit) {
    const std::string endings = "_ContourLine_Lines.shp";
    struct Case {
        size_t BaseLength; // letters of the base name before ".shp"
        bool Refused;
    } cases[] = {
        {KVGIS_ExportFilter::LongestExportedFileName - endings.size(), false},
        {KVGIS_ExportFilter::LongestExportedFileName - endings.size() + 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.BaseLength);
        ScratchFolder folder;
        const std::string base(c.BaseLength, 'b');
        const FunctionGISPicture picture(
            UtmZone(14), KVCG_Polygon(KVGIS_BBox(-97.5, 35.2, 0.2, 0.2)), [](KVGIS_Canvas &canvas) {
                canvas.SetCoordinateSystem(LongLat());
                canvas.SetDrawLayer("Sites");
                canvas.Draw(KVPIC_Symbol(), KVGIS_Point(-97.42, 35.31), KVPIC_SymbolDrawOptions_Default);
                canvas.SetDrawLayer("ContourLine");
                canvas.Draw(KVCG_Line(KVGIS_Point(-97.5, 35.22), KVGIS_Point(-97.3, 35.22)));
            });
        KVGIS_ExportFilter::SharedOptionsType o;
        o.DestinationBaseFile = KV_FileName(KV_String((folder / (base + ".shp")).c_str()));
        std::unique_ptr<KVGIS_ExportFilter> filter(
            KVGIS_ShapefileVectorExportFilterType::GetInstance().CreateNew());
        if (!c.Refused) {
            filter->PerformExport(picture, o);
            EXPECT_TRUE(std::filesystem::exists(folder.System(base + endings)));
            continue;
        }
        try {
            filter->PerformExport(picture, o);
            ADD_FAILURE() << "the export went ahead";
        } catch (const KV_Exception &e) {
            const std::string name = base + endings;
            EXPECT_EQ(Str(e.GetDescription()),
                      "The export would write the file \"" + name + "\", whose name is " +
                          std::to_string(name.size()) +
                          " characters long; an exported file's name may have at most 246.  Give the "
                          "exported files a shorter name.");
        }
        EXPECT_EQ(folder.Names(), std::vector<std::string>{});
    }
}

TEST(KVGIS_ShapefileVectorExportFilterType, DescribesItselfAndRegistersAtTheGlobalStage) {
    const KVGIS_ShapefileVectorExportFilterType &type = KVGIS_ShapefileVectorExportFilterType::GetInstance();
    EXPECT_EQ(Str(type.GetName()), "ESRI ARC/INFO Shapefile (SHP)");
    EXPECT_EQ(Str(type.GetRegistryKeyName()), "Shapefile");
    EXPECT_TRUE(type.Cust_GetSupportsLayerNameAttribute());
    EXPECT_TRUE(type.Cust_GetSupportsRecordAttribute());
    std::unique_ptr<KVGIS_ExportFilter> filter(type.CreateNew());
    EXPECT_EQ(&filter->GetExportFilterType(), &type);

    ScratchFolder folder;
    const std::string d = sondrel_test::ProgramPath(folder.Path);
    EXPECT_EQ(Str(type.GetExampleOutputFileDescription(KV_FileName(KV_String((folder / "map.shp").c_str())))),
              d + "/map_{LayerName}_{Points,Lines,Areas}.shp\n" + d +
                  "/map_{LayerName}_{Points,Lines,Areas}.shx\n" + d +
                  "/map_{LayerName}_{Points,Lines,Areas}.dbf");

    using IS = KV_InitializationService;
    const auto registered = [] {
        std::vector<const KVGIS_ExportFilterType *> types;
        for (KV_ReadOnlyIterator<const KVGIS_ExportFilterType *> it =
                 KVGIS_ExportFilterType::GetRegisteredFilters();
             it.IsValid(); it.Increment())
            types.push_back(it.Value());
        return types;
    };
    // Types a test registered by hand may be listed already; the shapefile type joins them at the
    // global stage, once. Stages that other tests of this process ran already are not run again.
    if (IS::GetMostRecentStageCompleted() >= IS::Stage_InitializeGlobal) {
        const std::vector<const KVGIS_ExportFilterType *> now = registered();
        EXPECT_EQ(std::count(now.begin(), now.end(), &type), 1);
        return;
    }
    const std::vector<const KVGIS_ExportFilterType *> before = registered();
    for (IS::StageType stage :
         {IS::Stage_InitializeDefinition, IS::Stage_InitializeTranslationUnit, IS::Stage_InitializePackage}) {
        if (IS::GetMostRecentStageCompleted() >= stage)
            continue;
        IS::PerformStage(stage);
        EXPECT_EQ(registered(), before) << stage;
    }
    EXPECT_EQ(std::count(before.begin(), before.end(), &type), 0);
    IS::PerformStage(IS::Stage_InitializeGlobal);
    // Other filter types of the library (DXF) register at the same stage.
    const std::vector<const KVGIS_ExportFilterType *> after = registered();
    ASSERT_GE(after.size(), before.size() + 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    EXPECT_EQ(std::count(after.begin(), after.end(), &type), 1);
    EXPECT_EQ(std::count(after.begin(), after.end(), &KVGIS_DXFVectorExportFilterType::GetInstance()), 1);
}
