// The export filters and the buffering vector export: the shared options, the projection file
// written before the export, the filter registry, and what the recording canvas keeps of a
// picture: points, lines and areas in the output system with their layer names and records, and
// nothing of text or images.

#include "../../KVPIC/tests/KVPICTestSupport.h"
#include "KVGISExportTestSupport.h"
#include "KVGIS_BufferingVectorExportFilterCanvas.h"
#include "SondrelRingCheck.h"

#include "KVADT_Record.h"
#include "KVPIC_Symbol.h"
#include "KVR_Bitmap.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const KVGIS_CoordinateSystem &LongLat() {
    return KVGIS_GetWGS84LongLatCoordinateSystem();
}

// Declared ahead because the filter type creates the filter while the filter returns the type;
// CreateNew is defined once both are complete.
class RecordingFilter;

// The two flags are plain members read at each call, so a test can change what the type supports
// after a filter or canvas exists.
struct RecordingFilterType : KVGIS_ExportFilterType {
    KV_String GetName() const override { return "Recording"; }
    KV_String GetRegistryKeyName() const override { return "Recording"; }
    KVGIS_ExportFilter *CreateNew() const override;
    bool Cust_GetSupportsLayerNameAttribute() const override { return LayerNames; }
    bool Cust_GetSupportsRecordAttribute() const override { return Records; }
    bool LayerNames = true;
    bool Records = false;
};

// One object shared by the tests of this program: a test that changes its flags has to set them
// back, or later tests see the change.
RecordingFilterType TheRecordingFilterType;

// Keeps what it was given when the export finished.
class RecordingFilter : public KVGIS_BufferingVectorExportFilter {
public:
    const KVGIS_ExportFilterType &GetExportFilterType() const override { return TheRecordingFilterType; }
    // Counts before calling OnFinish, so a callback that throws is still counted. The base
    // declares this step const, hence the mutable counter. An empty std::function would throw when
    // called, so it is tested first.
    void Imp_FinishExportOperation() const override {
        ++Finished;
        if (OnFinish)
            OnFinish();
    }
    mutable int Finished = 0;
    std::function<void()> OnFinish;
};

KVGIS_ExportFilter *RecordingFilterType::CreateNew() const {
    return new RecordingFilter;
}

// A record of the single field "Id", at index 0. Different ids give the items of a test records
// that can be told apart.
KVADT_Record RecordOf(int32_t id) {
    KVADT_RecordSchema schema;
    schema.AddField("Id", KVADT_Int32);
    KVADT_Record r(schema);
    r.AssignDefaultValueToAllFields();
    KVADT_Int32Datatype::SetValue(r, 0, id);
    return r;
}

// Copies the items out, so they can be indexed and are still there after the filter has started
// another export.
template <class T> std::vector<T> Listed(const KV_List<T> &list) {
    std::vector<T> items;
    for (KV_Iterator<T> it = list.GetIterator(); it.IsValid(); it.Increment())
        items.push_back(it.Value());
    return items;
}

// The tolerance is in the units of the points compared: degrees for long-lat, metres for UTM.
void ExpectNear(const KVGIS_Point &actual, const KVGIS_Point &expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// What a round trip through long-lat keeps: the UTM series are good to about 0.3 mm.
constexpr double MetersTolerance = 1e-3;
// About 1.1 mm along a meridian, so close to the tolerance in metres above.
constexpr double DegreesTolerance = 1e-8;

// About 24 km of UTM zone 14 around 35.3 N, 97.4 W.
KVCG_Polygon StudyArea() {
    // The box is given as corner, width and height: longitudes -97.53 to -97.27 and latitudes 35.2
    // to 35.4.
    return KVCG_Polygon(KVGIS_BBox(-97.53, 35.2, 0.26, 0.2));
}

} // namespace

TEST(KVGIS_ExportFilter, SharedOptionsStartAsOutputOutInLongLatAtOneTo24000) {
    const KVGIS_ExportFilter::SharedOptionsType o;
    EXPECT_EQ(Str(o.DestinationBaseFile.GetPathName()), "output.out");
    EXPECT_EQ(o.OutputCoordinateSystem, KVGIS_CreateCoordinateSystem_LongLat());
    EXPECT_EQ(o.ExportScale, KVGIS_MapScale(24000));
    EXPECT_EQ(o.FilterSpecificOptions, nullptr);
    EXPECT_NE(TheRecordingFilterType.GetDefaultFilterSpecificOptions(), nullptr);
    EXPECT_EQ(TheRecordingFilterType.GetDefaultFilterSpecificOptions(),
              TheRecordingFilterType.GetDefaultFilterSpecificOptions());
}

// Each case runs one filter twice over the same folder, first with a finish step that throws, then
// with one that succeeds. The base name without an extension shows that .prj is appended, the
// other that it takes the place of .shp.
TEST(KVGIS_ExportFilter, TheProjectionFileHoldsTheWellKnownTextAndAFailedExportKeepsTheOlderOne) {
    struct Case {
        const char *Base, *Projection;
        KVGIS_CoordinateSystem Output;
        const char *WellKnownText;
    } cases[] = {
        {"area.shp", "area.prj", KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84),
         "GEOGCS[\"GCS WGS 84\",DATUM[\"WGS 84\",SPHEROID[\"WGS 84\",6378137.0,298.25722356]],"
         "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]"},
        {"noextension", "noextension.prj", UtmZone(14),
         "PROJCS[\"UTM zone 14\",GEOGCS[\"WGS 84\",DATUM[\"WGS 84\",SPHEROID[\"WGS "
         "84\",6378137.0,298.25722356]],"
         "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]],PROJECTION[\"Transverse Mercator\"],"
         "PARAMETER[\"central_meridian\",-99.0000000000],PARAMETER[\"latitude_of_origin\",0.0000000000],"
         "PARAMETER[\"false_easting\",500000.0000000000],PARAMETER[\"false_northing\",0.0000000000],"
         "PARAMETER[\"scale_factor\",0.9996],UNIT[\"m\",1.0]]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Base);
        ScratchFolder folder;
        // The older file has the very name the export will write, so its content tells whether it
        // was kept or replaced.
        std::ofstream(folder.System(c.Projection)) << "an older projection file";
        RecordingFilter filter;
        filter.OnFinish = [] { throw KV_Exception("Export", "The export failed."); };
        KVGIS_ExportFilter::SharedOptionsType o;
        o.DestinationBaseFile = KV_FileName(KV_String((folder / c.Base).c_str()));
        o.OutputCoordinateSystem = c.Output;
        // The picture draws nothing, as the projection file depends on the output system and not
        // on the items.
        const FunctionGISPicture picture(UtmZone(14), StudyArea(), [](KVGIS_Canvas &) {});
        EXPECT_THROW(filter.PerformExport(picture, o), KV_Exception);
        // A failed export leaves the older file as it was, and nothing beside it.
        EXPECT_EQ(FileContent(folder / c.Projection), "an older projection file");
        // The whole folder is compared, so a temporary file left behind by the failed export would
        // show up here.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{c.Projection});

        filter.OnFinish = [] {};
        // The same filter is used again, so an export that threw must not leave it stuck in
        // progress.
        filter.PerformExport(picture, o);
        EXPECT_EQ(FileContent(folder / c.Projection), std::string(c.WellKnownText));
        EXPECT_EQ(folder.Names(), std::vector<std::string>{c.Projection});
        // One file after two runs: the failed one adds nothing to the list.
        EXPECT_EQ(filter.GetFilesWritten().size(), 1u);
    }
}

TEST(KVGIS_ExportFilter, TheBaseExampleNamesTheBaseFileWithExtensionXyzInFull) {
    ScratchFolder folder;
    const KV_String example = TheRecordingFilterType.GetExampleOutputFileDescription(
        KV_FileName(KV_String((folder / "area.shp").c_str())));
    EXPECT_EQ(Str(example), folder / "area.xyz");
}

TEST(KVGIS_ExportFilter, RegisteredTypesAreListedInRegistrationOrder) {
    // Registered types live as long as the program.
    static RecordingFilterType second;
    // The registry is shared by the whole program and may already hold types, so the new ones are
    // looked for relative to this count.
    const int32_t before = KV_CountElements(KVGIS_ExportFilterType::GetRegisteredFilters());
    KVGIS_ExportFilterType::RegisterFilter(&TheRecordingFilterType);
    KVGIS_ExportFilterType::RegisterFilter(&second);
    std::vector<const KVGIS_ExportFilterType *> listed;
    for (KV_ReadOnlyIterator<const KVGIS_ExportFilterType *> it =
             KVGIS_ExportFilterType::GetRegisteredFilters();
         it.IsValid(); it.Increment())
        listed.push_back(it.Value());
    // Must stop the test on failure, since the lines below index the list up to before + 1.
    ASSERT_EQ(listed.size(), size_t(before + 2));
    EXPECT_EQ(listed[before], &TheRecordingFilterType);
    EXPECT_EQ(listed[before + 1], &second);
}

namespace {

// All coordinates are long-lat degrees. The picture made from these shapes refers to them by
// reference, so a Drawn has to outlive every export of that picture.
struct Drawn {
    KVGIS_Point Site{-97.4, 35.3};
    KVCG_Line Road{KVGIS_Point(-97.5, 35.25), KVGIS_Point(-97.3, 35.35)};
    KVCG_Polygon Lake = SquareWithHole(-97.45, 35.22, 0.04);
};

// Draws a site, a road and a lake with an island in long-lat on three layers, each with a record
// of its own, and a label, a bitmap and an image that the export leaves out.
FunctionGISPicture ThreeLayerMap(const Drawn &d, const KVADT_Record &site, const KVADT_Record &road) {
    // The shapes are captured by reference but the records by value, so only the shapes have to be
    // kept alive by the caller. The drawing runs when the picture is exported, not here.
    return FunctionGISPicture(UtmZone(14), StudyArea(), [&d, site, road](KVGIS_Canvas &c) {
        c.SetCoordinateSystem(KVGIS_GetWGS84LongLatCoordinateSystem());
        // Layer and record are canvas state: they apply to whatever is drawn next until they are
        // set again, so they must come before the Draw calls they tag.
        c.SetDrawLayer("Sites");
        c.SetAttributeRecord(site);
        c.Draw(KVPIC_Symbol(), d.Site, KVPIC_SymbolDrawOptions_Default);
        c.Draw("Site label", d.Site);
        c.Draw(KVR_Bitmap(), d.Site, KVGIS_Point(d.Site.x + 0.01, d.Site.y + 0.01));
        c.Draw(KVIMG_Image(KVIMG_Size(2, 2), 24), d.Site, KVIMG_ImageDrawOptions_Default);
        c.SetDrawLayer("Roads");
        c.SetAttributeRecord(road);
        c.Draw(d.Road);
        c.SetDrawLayer("Lakes");
        // Without this the lake would carry the road's record, as changing the layer leaves the
        // record in place.
        c.ClearAttributeRecord();
        c.Fill(d.Lake);
    });
}

// Parts and points are compared in order, so a ring that is reversed or starts at another vertex
// counts as different. A failed ASSERT leaves only this helper, and the calling test goes on.
void ExpectSameParts(const KVCG_Line &actual, const KVCG_Line &expected, double tolerance) {
    const auto a = PartsOf(actual), e = PartsOf(expected);
    ASSERT_EQ(a.size(), e.size());
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].size(), e[i].size()) << "part " << i;
        for (size_t k = 0; k < a[i].size(); ++k)
            ExpectNear(a[i][k], e[i][k], tolerance);
    }
}

} // namespace

// The same map is exported once into the system it is drawn in and once into UTM zone 15, which is
// neither that system nor the picture's own zone 14. Expected coordinates come from transforming
// the shapes directly.
TEST(KVGIS_BufferingVectorExportFilter, PointsLinesAndAreasAreRecordedInTheOutputSystemWithTheirTags) {
    const Drawn d;
    const KVADT_Record site = RecordOf(1), road = RecordOf(2);
    const FunctionGISPicture picture = ThreeLayerMap(d, site, road);
    struct Case {
        KVGIS_CoordinateSystem Output;
        double Tolerance;
    } cases[] = {{LongLat(), DegreesTolerance}, {UtmZone(15), MetersTolerance}};
    for (const Case &c : cases) {
        RecordingFilter filter;
        KVGIS_ExportFilter::SharedOptionsType o;
        o.OutputCoordinateSystem = c.Output;
        filter.Export(picture, o);
        EXPECT_EQ(filter.Finished, 1);
        EXPECT_FALSE(filter.IsExportInProgress());

        const auto points = Listed(filter.GetPoints());
        ASSERT_EQ(points.size(), 1u); // the label, the bitmap and the image left nothing
        ExpectNear(points[0].Point, KVGIS_Transform(d.Site, LongLat(), c.Output), c.Tolerance);
        EXPECT_EQ(Str(points[0].LayerName), "Sites");
        // The record is kept although the filter type reports no support for records at this
        // point: recording does not depend on that flag.
        EXPECT_EQ(points[0].Record, site);

        const auto lines = Listed(filter.GetLines());
        ASSERT_EQ(lines.size(), 1u);
        ExpectSameParts(lines[0].Line, KVGIS_Transform(d.Road, LongLat(), c.Output), c.Tolerance);
        EXPECT_EQ(Str(lines[0].LayerName), "Roads");
        EXPECT_EQ(lines[0].Record, road);

        const auto areas = Listed(filter.GetAreas());
        ASSERT_EQ(areas.size(), 1u);
        ExpectSameParts(areas[0].Area, KVGIS_Transform(d.Lake, LongLat(), c.Output), c.Tolerance);
        EXPECT_EQ(Str(areas[0].LayerName), "Lakes");
        // An item drawn without a record has one equal to a default-made record.
        EXPECT_EQ(areas[0].Record, KVADT_Record());
    }
}

// In long-lat a ring about a site at 179.93 E jumps from 179.99 to -179.99; the output keeps its
// longitudes going on past 180, so that each step is as short as on the ground and the ring stays
// one simple ring, and every item lies on the same side of the antimeridian.
TEST(KVGIS_BufferingVectorExportFilter, LongLatOutputAcrossTheAntimeridianHasNoSegmentRoundTheGlobe) {
    const AntimeridianMap map;
    RecordingFilter filter;
    KVGIS_ExportFilter::SharedOptionsType o;
    o.OutputCoordinateSystem = LongLat();
    filter.Export(map.Picture(), o);
    const auto lines = Listed(filter.GetLines());
    const auto areas = Listed(filter.GetAreas());
    const auto points = Listed(filter.GetPoints());
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(areas.size(), 1u);
    ASSERT_EQ(points.size(), 1u);
    // One degree of the 361 is 262 m of the ring: 0.0025 degrees of longitude at most.
    for (const KVCG_Line *item : {&lines[0].Line, static_cast<const KVCG_Line *>(&areas[0].Area)}) {
        // The limit of 0.003 leaves a little room above the largest true step, while a jump from
        // 179.99 to -179.99 would exceed it by far.
        EXPECT_EQ(WideLongitudeStep(*item, 0.003), "");
        EXPECT_EQ(sondrel_test::FirstInvalidRing(*item), "");
        const KVCG_BBox box = item->GetBoundingBox();
        // 15 km is 0.1417 degrees of longitude at 17.75 S.
        EXPECT_NEAR(box.x, 179.93 - 0.1417, 0.002);
        // The right edge lies near 180.07. Had the longitudes been wrapped at 180, the box would
        // be almost 360 degrees wide instead of about 0.28.
        EXPECT_NEAR(box.x + box.width, 179.93 + 0.1417, 0.002);
    }
    // The point 10 km east of the site, at 179.976 W, carried on to 180.024.
    EXPECT_NEAR(points[0].Point.x, 180.024, 0.001);
    // A longitude past 180 must still name the same place: taken back to the map's zone, the point
    // is again 10 km east of the site.
    ExpectNear(KVGIS_Transform(points[0].Point, LongLat(), map.Zone),
               KVGIS_Point(map.Site.x + 10000, map.Site.y), MetersTolerance);

    // A projected output keeps its coordinates as they are.
    o.OutputCoordinateSystem = map.Zone;
    // The filter is used a second time, so the first line listed has to come from this export and
    // not from the long-lat one before it.
    filter.Export(map.Picture(), o);
    ExpectSameParts(Listed(filter.GetLines())[0].Line, map.Ring(), MetersTolerance);
}

// On paper 24000 m at 1:24000 is 1 m, or 1000 mm, and 12000 m is 500 mm. The scale is not set
// here; it comes from the default shared options.
TEST(KVGIS_BufferingVectorExportFilter, TheCanvasIsThePicturesSizeOnPaperAtTheExportScale) {
    // 24 km by 12 km of UTM zone 14 at 1:24000: 1000 by 500 mm.
    const KVGIS_Point lowerLeft(630000, 3900000);
    KVPIC_Size extent;
    double scale = 0;
    const FunctionGISPicture picture(
        UtmZone(14), KVCG_Polygon(KVGIS_BBox(lowerLeft.x, lowerLeft.y, 24000, 12000)),
        [&](KVGIS_Canvas &c) {
            // The canvas exists only while the picture is being drawn, so its size and scale are
            // copied into locals and checked after the export.
            extent = c.GetCanvasExtentInMillimeters();
            scale = c.GetScale().GetScaleRatio();
            // Takes the point in the picture's projection, here zone 14, whereas Draw uses the
            // coordinate system set on the canvas.
            c.ProjectionDraw(KVPIC_Symbol(), lowerLeft, KVPIC_SymbolDrawOptions_Default);
            // From here on coordinates are millimetres on the canvas. (0, 0) is the lower left
            // corner of the area and (1000, 500) the upper right, so the diagonal must come back
            // as 24000 m by 12000 m.
            c.SetCoordinateSystem(KVGIS_Canvas::CoordinateSystem_Canvas);
            c.Draw(KVCG_Line(KVGIS_Point(0, 0), KVGIS_Point(1000, 500))); // the canvas diagonal
        },
        UtmZone(14));
    RecordingFilter filter;
    KVGIS_ExportFilter::SharedOptionsType o;
    o.OutputCoordinateSystem = UtmZone(14);
    filter.Export(picture, o);
    EXPECT_NEAR(extent.x, 1000, 1e-9);
    EXPECT_NEAR(extent.y, 500, 1e-9);
    EXPECT_NEAR(scale, 24000, 1e-6);
    const auto points = Listed(filter.GetPoints());
    ASSERT_EQ(points.size(), 1u);
    ExpectNear(points[0].Point, lowerLeft, MetersTolerance);
    const auto lines = Listed(filter.GetLines());
    ASSERT_EQ(lines.size(), 1u);
    ExpectSameParts(lines[0].Line,
                    KVCG_Line(lowerLeft, KVGIS_Point(lowerLeft.x + 24000, lowerLeft.y + 12000)),
                    MetersTolerance);
}

// A picture around a single point has a box of no width, from which no ordinary canvas size
// follows. The export must still convert coordinates correctly, and keep the line whole although
// it runs 0.1 degrees beyond the picture.
TEST(KVGIS_BufferingVectorExportFilter, APictureWithoutExtentStillExportsWhatItDraws) {
    const KVGIS_Point only(-97.4, 35.3);
    const FunctionGISPicture picture(UtmZone(14), RingThrough({only}), [&](KVGIS_Canvas &c) {
        c.SetCoordinateSystem(LongLat());
        c.Draw(KVPIC_Symbol(), only, KVPIC_SymbolDrawOptions_Default);
        c.Draw(KVCG_Line(only, KVGIS_Point(only.x + 0.1, only.y)));
    });
    // Checks the premise of the test: with any width at all, the special case would not be
    // reached.
    ASSERT_EQ(picture.GetAxisAlignedBoundingBoxInUserCoords().width, 0);
    RecordingFilter filter;
    filter.Export(picture, KVGIS_ExportFilter::SharedOptionsType());
    const auto points = Listed(filter.GetPoints());
    ASSERT_EQ(points.size(), 1u);
    ExpectNear(points[0].Point, only, DegreesTolerance);
    const auto lines = Listed(filter.GetLines());
    ASSERT_EQ(lines.size(), 1u);
    ExpectSameParts(lines[0].Line, KVCG_Line(only, KVGIS_Point(only.x + 0.1, only.y)), DegreesTolerance);
}

TEST(KVGIS_BufferingVectorExportFilter, EachExportStartsEmptyWithoutTags) {
    // Captured by reference, so clearing it between the exports changes what the same picture
    // draws.
    bool drawTagged = true;
    const FunctionGISPicture picture(UtmZone(14), StudyArea(), [&](KVGIS_Canvas &c) {
        c.SetCoordinateSystem(LongLat());
        c.Draw(KVPIC_Symbol(), KVGIS_Point(-97.4, 35.3), KVPIC_SymbolDrawOptions_Default);
        if (drawTagged) {
            c.SetDrawLayer("Tagged");
            c.SetAttributeRecord(RecordOf(5));
            c.Draw(KVPIC_Symbol(), KVGIS_Point(-97.41, 35.3), KVPIC_SymbolDrawOptions_Default);
        }
    });
    RecordingFilter filter;
    const KVGIS_ExportFilter::SharedOptionsType o;
    // This export ends with a layer and a record still set. The next one must begin without them,
    // and without the points already kept.
    filter.Export(picture, o);
    auto points = Listed(filter.GetPoints());
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(Str(points[0].LayerName), "");
    EXPECT_EQ(points[0].Record, KVADT_Record());
    EXPECT_EQ(Str(points[1].LayerName), "Tagged");

    drawTagged = false;
    filter.Export(picture, o);
    points = Listed(filter.GetPoints());
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(Str(points[0].LayerName), "");
    EXPECT_EQ(points[0].Record, KVADT_Record());
    // The count belongs to the filter and is not reset between exports, unlike the recorded items.
    EXPECT_EQ(filter.Finished, 2);

    // The tags set by hand reach Put until they are set again.
    filter.BeginExportOperation(&o, LongLat());
    // Put takes the layer name that is current at the call. The two equal points on layer A are
    // both kept, so the filter does not merge duplicates, and the three items can still be read
    // after the export is finished.
    filter.SetLayerName("A");
    filter.Put(KVGIS_Point(1, 2));
    filter.Put(KVGIS_Point(1, 2));
    filter.SetLayerName("B");
    filter.Put(KVGIS_Point(1, 2));
    filter.FinishExportOperation();
    points = Listed(filter.GetPoints());
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], points[1]);
    EXPECT_NE(points[1], points[2]); // equal points on other layers are other items
}

// Exporting an empty picture is not an error and does not skip the finish step, in which a filter
// does its writing.
TEST(KVGIS_BufferingVectorExportFilter, APictureThatDrawsNothingStillHasTheFilterWrite) {
    RecordingFilter filter;
    filter.Export(FunctionGISPicture(UtmZone(14), StudyArea(), [](KVGIS_Canvas &) {}),
                  KVGIS_ExportFilter::SharedOptionsType());
    EXPECT_EQ(filter.Finished, 1);
    EXPECT_TRUE(filter.GetPoints().IsEmpty());
    EXPECT_TRUE(filter.GetLines().IsEmpty());
    EXPECT_TRUE(filter.GetAreas().IsEmpty());
}

// Put is tried with no export begun, under both ways of handling a bad assertion: thrown, it must
// name the broken condition; ignored, the call goes on and must still keep nothing.
TEST(KVGIS_BufferingVectorExportFilter, PutOutsideARecordingIsRefusedAndKeepsNothing) {
    RecordingFilter filter;
    {
        ScopedAssertAction throwing;
        try {
            filter.Put(KVGIS_Point(1, 2));
            // Reached only if Put returned without throwing.
            ADD_FAILURE();
        } catch (const KV_Exception &e) {
            EXPECT_NE(Str(e.GetDescription()).find("ExportInProgress"), std::string::npos);
        }
    }
    ScopedAssertAction ignoring(KV_BadAssertAction_Ignore);
    filter.Put(KVGIS_Point(1, 2));
    filter.Put(KVCG_Line(KVGIS_Point(1, 2), KVGIS_Point(3, 4)));
    // A ring, so that after the point and the line the area list is tried as well.
    filter.Put(RingThrough({{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_TRUE(filter.GetPoints().IsEmpty());
    EXPECT_TRUE(filter.GetLines().IsEmpty());
    EXPECT_TRUE(filter.GetAreas().IsEmpty());
}

TEST(KVGIS_BufferingVectorExportFilterCanvas, CapabilitiesFollowTheFilterType) {
    RecordingFilter filter;
    // The canvas is made directly on a filter with no export running, as only its answers are
    // examined and nothing is drawn.
    KVGIS_BufferingVectorExportFilterCanvas canvas(filter, KVPIC_Size(100, 50));
    canvas.Initialize();
    EXPECT_EQ(canvas.GetDestination(), KVPIC_Canvas::Destination_VectorExport);
    EXPECT_EQ(canvas.GetRenderOptions(), 7u);
    EXPECT_TRUE(canvas.IsRoughClippingAreaInfinite());
    struct Case {
        bool LayerNames, Records;
    } cases[] = {{true, false}, {false, true}};
    for (const Case &c : cases) {
        // The flags change while the canvas already exists, so it has to ask the filter type at
        // each call; answers stored at creation would fail one of the two cases.
        TheRecordingFilterType.LayerNames = c.LayerNames;
        TheRecordingFilterType.Records = c.Records;
        EXPECT_FALSE(canvas.GetCapability(KVPIC_Canvas::Capability_BitmapTransfer));
        EXPECT_FALSE(canvas.GetCapability(KVPIC_Canvas::Capability_RasterPrinter));
        EXPECT_EQ(canvas.GetCapability(KVPIC_Canvas::Capability_LayerNameAttribute), c.LayerNames);
        EXPECT_EQ(canvas.GetCapability(KVPIC_Canvas::Capability_RecordAttribute), c.Records);
        EXPECT_TRUE(canvas.GetCapability(KVPIC_Canvas::Capability_TrueColor));
        EXPECT_FALSE(canvas.GetCapability(KVPIC_Canvas::Capability_Unassigned5));
    }
    // Puts the shared type back to its initial flags for the tests that follow. A failed EXPECT
    // does not leave the test, so this is reached in that case too.
    TheRecordingFilterType.LayerNames = true;
    TheRecordingFilterType.Records = false;

    ScopedAssertAction throwing;
    // The clipping area was reported as infinite above, so asking for its bounds is a misuse that
    // must raise an assertion, turned into an exception here.
    EXPECT_THROW(canvas.Imp_GetRoughClipAreaInDeviceCoords(), KV_Exception);
}
