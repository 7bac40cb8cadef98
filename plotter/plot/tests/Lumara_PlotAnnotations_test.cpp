// The grid file's features on the cone plot: rule matching, records and labels on the GIS exports,
// and picking among grid points, features and contours.

#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_DXFVectorExportFilter.h"
#include "KVGIS_ExportFilter.h"
#include "KVGIS_ShapefileVectorExportFilter.h"
#include "KV_StringSubroutines.h"
#include "LumaraDrawingTestSupport.h"
#include "Lumara_PlotDrawers.h"
#include "SRBGF_SectionUtil.h"
#include "SRBGF_Section_Attributes.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

using namespace lumara_test;
using Set = LumaraPlotOptionsSet;

// Feature positions below are offsets in metres from the cone's peak. The level falls 10 dB every
// 200 m there, so the 90, 80 and 70 dB contours are circles of 200, 400 and 600 m about this
// point.
constexpr double E = Cone::CentreEasting, N = Cone::CentreNorthing;

bool HaveOgrinfo() {
    return sondrel_test::HaveProgram("ogrinfo");
}

// Hands back the same pointer with its own section type, so a call can sit inside
// AddBeforeENDFSection or the caller can go on adding children after the name.
template <class S> S *Named(S *section, const char *name) {
    section->AddAsLastChild(new SRBGF_Section_DESS(name));
    return section;
}

KVCG_Line Segment(double x0, double y0, double x1, double y1) {
    KVCG_Line l;
    l.BeginSegment();
    l.AddPoint(KVCG_Point(x0, y0));
    l.AddPoint(KVCG_Point(x1, y1));
    l.EndSegment();
    return l;
}

// The cone with one feature of each kind, named, some with headings and attributes.
SRBGF_SectionTree FeatureTree() {
    SRBGF_SectionTree tree = MakeConeTree();
    // The school stands about 424 m from the peak (300 m east and 300 m north), so the 80 dB
    // contour passes some 24 m away from it.
    auto *school =
        Named(new SRBGF_Section_PNTS("Point of Interest", KV_Point<double>(E + 300, N + 300)), "School");
    // Each heading gives one drawn symbol, so this single section has to come out as two records
    // in the shapefile test.
    school->AddAsLastChild(new SRBGF_Section_HEAD(4));
    school->AddAsLastChild(new SRBGF_Section_HEAD(95));
    // The order of these two children matters: the shapefile test expects Pupils before District
    // in the record.
    school->AddAsLastChild(new SRBGF_Section_ATRI("Pupils", 420));
    school->AddAsLastChild(new SRBGF_Section_ATRS("District", "North"));
    tree.AddBeforeENDFSection(school);
    // Same category as the school but in capitals, with a name that the "Hidden *" rule from SetUp
    // takes. The shapefile test expects no trace of it.
    tree.AddBeforeENDFSection(Named(
        new SRBGF_Section_PNTS("POINT OF INTEREST", KV_Point<double>(E - 300, N + 300)), "Hidden School"));
    // Two positions share one section and one name. The count given to the constructor has to
    // equal the size of this array.
    KV_Array<KV_Point<double>> towers(2);
    towers[0] = KV_Point<double>(E - 500, N - 500);
    towers[1] = KV_Point<double>(E - 450, N - 500);
    tree.AddBeforeENDFSection(Named(new SRBGF_Section_PNTM("Navigational Aid", 2, towers), "Towers"));
    // The line is drawn from west to east, so its first end is the western one at E - 400. The end
    // label test looks for ink beyond that end.
    auto *runway =
        Named(new SRBGF_Section_LINS("Runway", Segment(E - 400, N - 800, E + 400, N - 800)), "RW 09/27");
    // One attribute each of integer, float and string type, so the export test sees how all three
    // are written to a record.
    runway->AddAsLastChild(new SRBGF_Section_ATRI("Length", 800));
    runway->AddAsLastChild(new SRBGF_Section_ATRF("Width", 45.5));
    runway->AddAsLastChild(new SRBGF_Section_ATRS("Surface", "Concrete"));
    tree.AddBeforeENDFSection(runway);
    tree.AddBeforeENDFSection(
        Named(new SRBGF_Section_LINS("rUnWaY", Segment(E - 400, N - 900, E + 400, N - 900)), "RW 2"));
    // One letter more than "Runway", and placed north of the peak, away from the two real runways,
    // so that their labels cannot be mistaken for its own.
    tree.AddBeforeENDFSection(
        Named(new SRBGF_Section_LINS("Runways", Segment(E - 400, N + 900, E + 400, N + 900)), "Plural"));
    // The track passes 61 m outside the 70 dB contour, which has a radius of 600 m. PickingOrder
    // clicks on either side of it and depends on this exact offset.
    tree.AddBeforeENDFSection(Named(
        new SRBGF_Section_LINM("Flight Track", Segment(E + 661, N - 300, E + 661, N + 300)), "Track 1"));
    // This track is described by a start point and a list of commands instead of points. It shares
    // its category with Track 1, so both fall under the same rule and layer.
    KV_Array<SRBGF_Section_LINC::SRBGF_LINC_Command> commands(1);
    commands[0].Code = SRBGF_Section_LINC::DSTR;
    commands[0].Number1 = 200;
    tree.AddBeforeENDFSection(Named(new SRBGF_Section_LINC("Flight Track", SRBGF_Section_LINC::Unit_Meters,
                                                           KV_Point<double>(E - 900, N), 0, 1, commands),
                                    "Turtle"));
    // Covers E + 100 to E + 400 and N - 600 to N - 400; the colour check in DrawnOverTheCone
    // samples its centre.
    KVCG_Polygon lake(KVCG_BBox(E + 100, N - 600, 300, 200));
    tree.AddBeforeENDFSection(Named(new SRBGF_Section_AREM("Water", lake), "Lake"));
    tree.AddBeforeENDFSection(
        Named(new SRBGF_Section_ARES("Site Boundary", KVCG_Polygon(KVCG_BBox(E - 950, N - 950, 1900, 1900))),
              "Site"));
    return tree;
}

// Writes the feature grid to a temporary folder and sets rules that show some features and hide
// others. Each test gets a new fixture, so options changed in one test do not reach the next.
class FeaturePlot : public GdiplusSession {
protected:
    void SetUp() override {
        GdiplusSession::SetUp();
        Set &o = Plot.AccessPlotOptionsSet_ReadWrite();
        o.SetPrimaryGridFilename(WriteGrid(Folder, "features.grd", FeatureTree()));
        // Fixed levels keep the contours at known radii, which the distances in the picking tests
        // are worked out from.
        o.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
        Set::ContourLevels_ManualExact_LevelsListType levels;
        levels.AddToTail({"70, 80, 90", Set::GetContourStyleID_Primary()});
        o.SetContourLevels_ManualExact_Levels(levels);
        // Contours start unsmoothed; the test on contour areas switches smoothing on itself for
        // its second pass.
        o.SetContourSmoothing_SmoothContours(false);
        // A hidden rule before a showing one for the same category.
        Set::PointAnnotations_RuleListType points = o.GetPointAnnotations_Rules();
        // Copies the first default rule, with its category filter and Show value, so the list must
        // not be empty. Only the name filter is changed.
        Set::PointAnnotations_RuleStruct hidden = points.GetHead()->Value;
        hidden.NameFilter = "Hidden *";
        // Rules are tried from the head and the first match decides, so this one has to stand
        // before the general rule for the category, or that rule would show the hidden school.
        points.AddToHead(hidden);
        for (auto *l = points.GetHead()->Next; l; l = l->Next)
            l->Value.Show = l->Value.CategoryFilter == "Point of Interest" ||
                            l->Value.CategoryFilter == "Navigational Aid";
        // The loop above begins at the second rule, so the one put in front keeps the Show value
        // it was copied with. The edits were made on a local list and take effect only when it is
        // set here.
        o.SetPointAnnotations_Rules(points);
        Set::LineAnnotations_RuleListType lines = o.GetLineAnnotations_Rules();
        // Every line rule gets a label, but Show is set only for flight tracks and the "*" rule.
        // The runway rule keeps the Show value it came with.
        for (auto *l = lines.GetHead(); l; l = l->Next) {
            l->Value.ShowLabel = true;
            l->Value.LabelFont = KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_Arial, 10, 400,
                                                  KVR_AbstractFont::ItalicStyle_Normal, 0);
            if (l->Value.CategoryFilter == "Flight Track") {
                l->Value.Show = true;
                l->Value.WidthInMillimeters = 0;
                l->Value.Color = KVR_Blue;
            }
            if (l->Value.CategoryFilter == "*")
                l->Value.Show = true;
        }
        o.SetLineAnnotations_Rules(lines);
        Set::AreaAnnotations_RuleListType areas = o.GetAreaAnnotations_Rules();
        for (auto *l = areas.GetHead(); l; l = l->Next) {
            // Assigns Show on every area rule, so categories other than these two are switched off
            // even if they were shown by default.
            l->Value.Show = l->Value.CategoryFilter == "Water" || l->Value.CategoryFilter == "Site Boundary";
            // Only the site boundary gets an outline. The maroon set below goes to all rules but
            // matters just where an outline is drawn.
            l->Value.DrawOutline = l->Value.CategoryFilter == "Site Boundary";
            l->Value.OutlineColor = KVR_Maroon;
        }
        o.SetAreaAnnotations_Rules(areas);
        o.SetHomeView(Set::HomeView_ManuallySpecifiedArea);
        // A square of 2200 m centred on the peak. It leaves 150 m around the site boundary, which
        // reaches 950 m from the peak on each side.
        o.SetHomeViewManuallySpecifiedArea(KV_Rectangle<double>(E - 1100, N - 1100, 2200, 2200));
    }
    // Builds the picture anew from Plot at each call, so options changed before the call are in
    // the export. The output goes into Folder under the given base name.
    void Export(const KVGIS_ExportFilterType &type, const std::string &file) {
        LumaraPicture picture(Plot);
        KVGIS_ExportFilter::SharedOptionsType o;
        o.DestinationBaseFile = Folder.File(file);
        o.OutputCoordinateSystem = KVGIS_CreateCoordinateSystem_UTM(
            KVGIS_CoordinateSystemOptions_UTM(18, 500000, 0),
            KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
        // CreateNew hands over a filter that the caller owns; the unique_ptr deletes it after the
        // export.
        std::unique_ptr<KVGIS_ExportFilter> filter(type.CreateNew());
        filter->PerformExport(picture, o);
    }
    // The name part is compared with its letter case and the extension includes its dot. Directory
    // order is unspecified, so the part should fit just one file. An empty string means that none
    // was found.
    std::string Find(const std::string &part, const std::string &extension) const {
        for (const auto &entry : std::filesystem::directory_iterator(Folder.Path("")))
            if (entry.path().extension() == extension &&
                entry.path().filename().string().find(part) != std::string::npos)
                return entry.path().string();
        return {};
    }
    // Takes a position in the grid's coordinates and moves it to the projection, where picking
    // works. The radius is passed on as it is, in projection units. An empty result means nothing
    // was within reach.
    KV_String PickAt(double x, double y, double radius = 60) const {
        const KVGIS_Point p = KVGIS_Transform(KVGIS_Point(x, y), Plot.GetSectionTreeCoordinateSystem(),
                                              Plot.GetProjectionCoordinateSystem());
        return Lumara_Plot_FindPropertiesAtPoint(p, radius, Lumara_PickRadiusInMillimeters, Plot);
    }

    // Declared before Plot and therefore destroyed after it, so the folder with the grid file
    // outlasts the plot that reads it.
    TemporaryFolder Folder;
    LumaraPlot Plot;
};

TEST_F(FeaturePlot, DrawnOverTheCone) {
    const DrawnPlot drawn = DrawOnImage(Plot);
    SaveDemoPicture(drawn.Image, "cone-features.png");
    const KVGIS_CoordinateSystem utm = Plot.GetSectionTreeCoordinateSystem();
    // The lake is filled blue, the runway dark grey, the track blue.
    EXPECT_TRUE(Near(drawn.ColorAt(KVGIS_Point(E + 250, N - 500), utm), KVR_Blue, 40));
    // Samples the midpoint of the 800 m runway, with the same colour tolerance of 40 as for the
    // lake.
    EXPECT_TRUE(Near(drawn.ColorAt(KVGIS_Point(E, N - 800), utm), KVR_DarkGray, 40));
}

TEST_F(FeaturePlot, ShapefileRecordsFollowTheFirstMatchingRule) {
    if (!HaveOgrinfo())
        GTEST_SKIP() << "ogrinfo is not installed";
    Export(KVGIS_ShapefileVectorExportFilterType::GetInstance(), "features.shp");
    // The exporter writes a shapefile for each layer and puts the layer name in the file name,
    // which is how Find locates it. With -al, ogrinfo prints every record with its fields.
    const std::string points = RunCommand({"ogrinfo", "-q", "-al", Find("PointsofInterest", ".shp")});
    // Two headings: drawn twice. The hidden school is not drawn at all.
    size_t count = 0;
    // Each search starts one character after the last hit, so the loop ends. "Hidden School" would
    // not be counted here, because "School" has to follow the equals sign directly.
    for (size_t at = points.find("Name (String) = School"); at != std::string::npos;
         at = points.find("Name (String) = School", at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << points;
    EXPECT_EQ(points.find("Hidden"), std::string::npos);
    // The record: category, name, then the attributes in child order. (The shapefile writer keeps
    // the grid file's integer and float attribute types as text fields.)
    const size_t category = points.find("Category (String) = Point of Interest");
    const size_t pupils = points.find("Pupils (String) = 420");
    const size_t district = points.find("District (String) = North");
    // A missing text gives npos, the largest size_t, and the order checks below could then pass by
    // accident. These assertions stop the test before that.
    ASSERT_NE(category, std::string::npos) << points;
    ASSERT_NE(pupils, std::string::npos) << points;
    ASSERT_NE(district, std::string::npos) << points;
    EXPECT_LT(category, pupils);
    EXPECT_LT(pupils, district);

    const std::string runways = RunCommand({"ogrinfo", "-q", "-al", Find("Runways", ".shp")});
    EXPECT_NE(runways.find("Length (String) = 800"), std::string::npos) << runways;
    EXPECT_NE(runways.find("Width (String) = 45.5"), std::string::npos) << runways;
    EXPECT_NE(runways.find("Surface (String) = Concrete"), std::string::npos) << runways;
    const std::string towers = RunCommand({"ogrinfo", "-q", "-al", Find("NavigationalAids", ".shp")});
    EXPECT_NE(towers.find("Name (String) = Towers"), std::string::npos) << towers;
    EXPECT_FALSE(Find("Water", ".shp").empty());
}

// The runway label stands just beyond the first end, whatever the category's letter case; a
// category that is not exactly "runway" is labelled along the line instead.
TEST_F(FeaturePlot, RunwaysGetTheEndLabel) {
    // With contours and areas off, lines, points and labels are what is left of the plot to put
    // ink in the sampled boxes.
    Plot.AccessPlotOptionsSet_ReadWrite().SetShowContours(false);
    Plot.AccessPlotOptionsSet_ReadWrite().SetAreaAnnotations_Show(false);
    const DrawnPlot drawn = DrawOnImage(Plot);
    SaveDemoPicture(drawn.Image, "cone-runway-labels.png");
    const KVGIS_CoordinateSystem utm = Plot.GetSectionTreeCoordinateSystem();
    // Ink in a box west of the line's first end, where only an end label can be.
    const auto inkWestOf = [&](double x, double y) {
        int ink = 0;
        // Samples every 2 m from 10 to 150 m west of the end and 20 m to each side, 71 by 21
        // positions. Starting 10 m out keeps the end of the line itself from being counted.
        for (double dx = 10; dx <= 150; dx += 2)
            for (double dy = -20; dy <= 20; dy += 2) {
                const KVR_Color c = drawn.ColorAt(KVGIS_Point(x - dx, y + dy), utm);
                // Anything with red below 200 counts as ink, so the white background does not,
                // while dark or blue drawing does.
                ink += c.GetRed() < 200;
            }
        return ink;
    };
    // The two runways lie 100 m apart and each box is 40 m high, so a box does not reach the line
    // of the other runway and each label is judged separately.
    EXPECT_GT(inkWestOf(E - 400, N - 800), 10) << "Runway";
    EXPECT_GT(inkWestOf(E - 400, N - 900), 10) << "rUnWaY";
    EXPECT_EQ(inkWestOf(E - 400, N + 900), 0) << "Runways";
}

// The DXF export keeps every feature line on its rule's layer.
TEST_F(FeaturePlot, DXFLayersOfTheFeatures) {
    if (!HaveOgrinfo())
        GTEST_SKIP() << "ogrinfo is not installed";
    Export(KVGIS_DXFVectorExportFilterType::GetInstance(), "features.dxf");
    // A DXF file opens in ogrinfo as one table named entities with the layer as a field, so
    // grouping by that field lists each layer once.
    const std::string layers =
        RunCommand({"ogrinfo", "-q", "-dialect", "sqlite", "-sql",
                    "SELECT Layer, COUNT(*) AS N FROM entities GROUP BY Layer", Folder.Path("features.dxf")});
    // The line break added to each name makes the match run to the end of the value, so a longer
    // layer name starting with the same letters does not pass.
    for (const char *layer :
         {"Runways", "FlightTracks", "PointsofInterest", "NavigationalAids", "Water", "SiteBoundaries"})
        EXPECT_NE(layers.find(std::string("Layer (String) = ") + layer + "\n"), std::string::npos)
            << layer << "\n"
            << layers;
}

// Clicks at chosen distances from grid points, contours and features to fix which one is reported
// when several are in reach. The options are changed along the way, so the order of the steps
// matters.
TEST_F(FeaturePlot, PickingOrder) {
    // The grid point 20 columns east of the peak lies on the 80 dB contour.
    const double x = E + 400, y = N;
    Plot.AccessPlotOptionsSet_ReadWrite().SetGridPoints_Show(true);
    // Columns are 20 m apart, so 400 m east is 20 columns: the peak has indices [51, 51] and this
    // point [71, 51]. The grid point is reported although the contour runs through the same place.
    EXPECT_NE(Str(PickAt(x, y)).find("Primary grid point\n\nIndices = [71, 51]"), std::string::npos)
        << Str(PickAt(x, y));
    // With grid points no longer shown, the same click falls through to the contour below it.
    Plot.AccessPlotOptionsSet_ReadWrite().SetGridPoints_Show(false);
    const std::string contour = Str(PickAt(x, y));
    EXPECT_NE(contour.find(" Level = 80 dB\n"), std::string::npos) << contour;
    EXPECT_NE(contour.find("inside the 80 dB contour"), std::string::npos) << contour;
    // As nested rings, the area of a level ends where the next higher level begins, so the wording
    // changes from inside 80 dB to between 80 and 90 dB.
    Plot.AccessPlotOptionsSet_ReadWrite().SetContourTopology(Set::ContourTopology_AdjacentNestedRings);
    EXPECT_NE(Str(PickAt(x, y)).find("between the 80 and 90 dB contours"), std::string::npos);
    // No level lies above 90 dB to bound the ring on its inner side, so the wording stays
    // "inside".
    EXPECT_NE(Str(PickAt(E + 200, N)).find("inside the 90 dB contour"), std::string::npos)
        << "the highest level";

    // The 70 dB contour (600 m) is 30 m from the click, the track a metre farther: the contour is
    // reported; on the other side of the track the track is.
    EXPECT_NE(Str(PickAt(E + 630, N)).find(" Contour"), std::string::npos) << Str(PickAt(E + 630, N));
    // Here the track is 9 m away and the 70 dB contour 70 m, beyond the default radius of 60 m.
    EXPECT_NE(Str(PickAt(E + 670, N)).find("Line Geographic Feature"), std::string::npos);
    // A point feature wins over a nearer contour.
    EXPECT_NE(Str(PickAt(E + 300, N + 300, 100)).find("Point Geographic Feature"), std::string::npos);
    // Nothing within the radius: no report.
    EXPECT_TRUE(PickAt(E + 500, N + 100, 20).IsEmpty());
}

// The contour's properties say which area they give when the plot smooths its contours: the area
// before smoothing, where Display Contour Areas gives the smoothed one an export records.
TEST_F(FeaturePlot, AContoursPropertiesSayWhichAreaTheyGive) {
    const std::string note = " Area of the contour before smoothing.  Plot > Display Contour Areas gives the "
                             "areas of the smoothed contours, as an export records them.\n";
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth);
        Plot.AccessPlotOptionsSet_ReadWrite().SetContourSmoothing_SmoothContours(smooth);
        const std::string contour = Str(PickAt(E + 400, N));
        // Makes sure a contour was reported at all; otherwise the unsmoothed pass would succeed on
        // an empty text, which lacks the note as well.
        ASSERT_NE(contour.find(" Level = 80 dB\n"), std::string::npos) << contour;
        // Comparing with smooth checks both directions: the note must be present when smoothing is
        // on and absent when it is off.
        EXPECT_EQ(contour.find(note) != std::string::npos, smooth) << contour;
    }
}

// A plot view outside any window, of the size of a small map control.
class PlacedPlotGlyph : public LumaraGISPictureGlyph {
public:
    using LumaraGISPictureGlyph::LumaraGISPictureGlyph;
    // AcceptLayout is given no rectangle, so the box has to be stored before the call.
    void Place(const KVF_Rectangle &r) {
        BoundingBox = r;
        AcceptLayout();
    }
};

// The pick radius is 6 mm on the screen whatever the zoom: in ground metres it halves with each
// finer level, and a contour just inside it is reported while one just beyond it is not.
// The shipped plot of annotations draws the points of interest its grid holds ("Village school"),
// not only their lines and areas.
TEST(ShippedAnnotationsPlot, DrawsThePointsOfInterestOfItsGrid) {
    // This test uses no fixture, so it has to initialize the framework itself before reading the
    // plot and grid.
    lumara_test::EnsureFrameworkInitialized();
    const std::string folder = sondrel_test::ProgramText(SONDREL_BINARY_DIR) + "/suite/lumara/";
    LumaraPlot plot;
    plot.ReadFromLumara4PlotFormatFile(KV_FileName((folder + "Sample Plot - Annotations.lmr").c_str()));
    SRBGF_SectionTree grid;
    SRBGF_ReadGridFromFile(KV_FileName((folder + "Sample Grid - Airport Noise.grd").c_str()), grid);
    // Collects pointers to the point sections met on the tour. They point into grid, which must
    // stay alive and unchanged while they are used.
    struct Points : SRBGF_ReadOnlySectionVisitor {
        std::vector<const SRBGF_Section_PNTS *> Found;
        void VisitSection_PNTS(const SRBGF_Section_PNTS &s) override { Found.push_back(&s); }
    } points;
    grid.TourTopLevelSections(points);
    int ofInterest = 0;
    // White space is removed only for this comparison; the rule check below gets the category as
    // the grid spells it.
    for (const SRBGF_Section_PNTS *p : points.Found)
        if (KV_StringSubs::RemoveWhiteSpace(p->Category) == "PointofInterest") {
            ++ofInterest;
            const KV_String name = SRBGF_SectionUtil_GetProperName(*p);
            // Asks the plot's rules whether the feature would be drawn, by category and name,
            // without rendering anything.
            EXPECT_TRUE(Lumara_Plot_DrawsPointFeature(plot, p->Category, name)) << Str(name);
        }
    // Without this check a grid holding no points of interest would pass, as the loop would have
    // nothing to test.
    EXPECT_GT(ofInterest, 0);
}

TEST_F(FeaturePlot, ThePickRadiusStaysSixMillimetresOnTheScreenAtEveryZoom) {
    LumaraPicture picture(Plot);
    PlacedPlotGlyph glyph(&picture);
    // The glyph gets its size before the loop sets zoom levels and asks for scales.
    glyph.Place(KVF_Rectangle(0, 0, 404, 304));
    const KVGIS_CoordinateSystem projection = Plot.GetProjectionCoordinateSystem();
    const auto toProjection = [&](double x, double y) {
        return KVGIS_Transform(KVGIS_Point(x, y), Plot.GetSectionTreeCoordinateSystem(), projection);
    };
    // Zero marks the first pass, where there is no coarser radius to compare with yet.
    double coarser = 0;
    for (double zoom : {15.0, 16.0, 17.0}) {
        glyph.SetZoomLevel(zoom);
        // West of the 90 dB contour (200 m about the peak), towards the peak.
        const KVGIS_Point onContour = toProjection(E + 200, N);
        const double radius = glyph.GetPickRadiusInProjectionUnits(onContour);
        // The scale ratio is ground length over screen length, so 6 mm at 1:10000 is 0.006 * 10000
        // = 60 m. The tolerance is one percent of the radius.
        EXPECT_NEAR(radius, 0.006 * glyph.GetCurrentScale().GetScaleRatio(), 0.01 * radius) << zoom;
        if (coarser > 0) {
            EXPECT_NEAR(coarser / radius, 2, 0.02) << zoom;
        }
        coarser = radius;
        // Moves the click west from the contour towards the peak. As long as it stays east of the
        // peak, the nearest part of the circle is as far away as the click was moved. The radius
        // is worked out again at the moved position.
        const auto pick = [&](double metresInside) {
            const KVGIS_Point at(onContour.x - metresInside, onContour.y);
            return Str(Lumara_Plot_FindPropertiesAtPoint(at, glyph.GetPickRadiusInProjectionUnits(at),
                                                         Lumara_PickRadiusInMillimeters, Plot));
        };
        // With a radius of 60, a click 48 inside the contour finds it, and one 75 inside reports
        // nothing.
        EXPECT_NE(pick(0.8 * radius).find(" Level = 90 dB\n"), std::string::npos) << zoom;
        EXPECT_EQ(pick(1.25 * radius), "") << zoom;
    }
}

// Headings turn point symbols in steps of 10 degrees: 4 degrees draws as 0, 5 as 10.
class HeadingPlot : public GdiplusSession {
protected:
    // Builds a new grid and plot on each call and overwrites the same file, so two pictures can
    // differ only through the heading.
    KVIMG_Image DrawWithHeading(double heading) {
        SRBGF_SectionTree tree = MakeConeTree();
        auto *tower = Named(new SRBGF_Section_PNTS("Point of Interest", KV_Point<double>(E, N)), "Tower");
        tower->AddAsLastChild(new SRBGF_Section_HEAD(heading));
        tree.AddBeforeENDFSection(tower);
        LumaraPlot plot;
        Set &o = plot.AccessPlotOptionsSet_ReadWrite();
        o.SetPrimaryGridFilename(WriteGrid(Folder, "heading.grd", tree));
        // Leaves the symbol without contours behind it, since every pixel that is not white is
        // counted as ink.
        o.SetShowContours(false);
        Set::PointAnnotations_RuleListType points = o.GetPointAnnotations_Rules();
        for (auto *l = points.GetHead(); l; l = l->Next)
            l->Value.Show = l->Value.CategoryFilter == "Point of Interest";
        o.SetPointAnnotations_Rules(points);
        o.SetHomeView(Set::HomeView_ManuallySpecifiedArea);
        // A view of 40 m centred on the tower, so the symbol is in the middle and turning it
        // changes pixels without moving it out of the picture.
        o.SetHomeViewManuallySpecifiedArea(KV_Rectangle<double>(E - 20, N - 20, 40, 40));
        return DrawOnImage(plot, 120, 120).Image;
    }
    // Counts pixels that are not exactly equal. The loops follow the size of the first image, so
    // the second must be at least as large; here all are 120 by 120.
    static int32_t DifferingPixels(const KVIMG_Image &a, const KVIMG_Image &b) {
        int32_t n = 0;
        for (int32_t y = 0; y < a.GetHeight(); ++y)
            for (int32_t x = 0; x < a.GetWidth(); ++x)
                n += !(a.GetPixelColor(x, y) == b.GetPixelColor(x, y));
        return n;
    }
    static int32_t InkPixels(const KVIMG_Image &a) {
        int32_t n = 0;
        for (int32_t y = 0; y < a.GetHeight(); ++y)
            for (int32_t x = 0; x < a.GetWidth(); ++x)
                n += !(a.GetPixelColor(x, y) == KVR_White);
        return n;
    }

    TemporaryFolder Folder;
};

// Headings are rounded to the nearest ten with halves going up: 4 becomes 0 and 5 becomes 10, so
// the pictures must match pixel for pixel.
TEST_F(HeadingPlot, FourDegreesDrawUnrotatedAndFiveDegreesTurnByTen) {
    const KVIMG_Image north = DrawWithHeading(0), four = DrawWithHeading(4), five = DrawWithHeading(5),
                      ten = DrawWithHeading(10);
    SaveDemoPicture(five, "point-heading-5.png");
    // Two blank pictures would also have no differing pixels, so the symbol must be seen to exist
    // before the comparisons mean anything.
    ASSERT_GT(InkPixels(north), 20) << "the symbol is drawn";
    EXPECT_EQ(DifferingPixels(four, north), 0);
    EXPECT_EQ(DifferingPixels(five, ten), 0);
    EXPECT_GT(DifferingPixels(five, north), 10) << "the symbol turned";
}

} // namespace
