/*
 * Draws a contour plot of a cone-shaped noise grid into an image and checks single pixels against
 * positions and colours worked out from the cone's geometry. The fixture writes the grid, sets
 * styles, levels and a fixed view, and the tests then change the options and draw again. Points
 * are given as metres from the peak, turned into eastings and northings, and looked up in the
 * image through the plot's coordinate system. A small test layer that fills the canvas with one
 * colour shows layer order and what a cancelled drawing leaves behind. The last tests ask the
 * picture and its glyph directly, without drawing.
 */
#include "LumaraDrawingTestSupport.h"
#include "Lumara_Plot.h"

#include "KVGIS_MapLayer.h"
#include "KVGIS_MapLayerList.h"
#include "KVGIS_SlippyMapMapLayer.h"
#include "KVPIC_Brush.h"
#include "KV_MD4.h"
#include "KV_ProgressReportService.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace lumara_test;
using Set = LumaraPlotOptionsSet;

const KVR_Color RedFill(230, 40, 40), BlueFill(40, 60, 220);

// A style that draws neither outline nor fill until the caller turns one on. The ID is built from
// the name and three fixed numbers plus id, so styles that must be told apart need different id
// values.
Set::ContourStyleType Style(const char *name, uint32_t id) {
    Set::ContourStyleType s;
    s.ID = KV_NamedUID(name, KV_UID(0x4c756d61, 0x72615465, 0x73740000, id));
    s.DrawOutline = false;
    s.FillContour = false;
    s.LabelFont = KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_Arial, 10, 400,
                                   KVR_AbstractFont::ItalicStyle_Normal, 0);
    s.ContourLineLayerName = "ContourLine";
    s.ContourLabelsLayerName = "ContourLabel";
    return s;
}

// The cone at 60, 70, 80 and 90 dB: red bands at 60 and 80, blue at 70 and 90, black lines; the
// view a little larger than the grid, which ends 1000 m from the peak.
class ConePlot : public GdiplusSession {
protected:
    // The base class is set up first, then the grid is written and named as the primary grid. The
    // styles are stored before the levels, which refer to them by ID.
    void SetUp() override {
        GdiplusSession::SetUp();
        Plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(
            WriteGrid(Folder, "cone.grd", MakeConeTree()));
        Set &o = Plot.AccessPlotOptionsSet_ReadWrite();
        Set::ContourStyleType red = Style("Red band", 1), blue = Style("Blue band", 2);
        red.FillContour = blue.FillContour = true;
        red.FillColor = RedFill;
        blue.FillColor = BlueFill;
        red.FillOpacity = blue.FillOpacity = 37.9;
        Set::ContourStyleListType styles;
        styles.AddToTail(red);
        styles.AddToTail(blue);
        o.SetContourStyles(styles);
        // The two styles take alternate levels, so neighbouring bands differ in colour and each
        // boundary can be seen.
        SetLevels({{"60, 80", red.ID}, {"70, 90", blue.ID}});
        // Smoothing is off because the tests compare line positions with the cone's exact radii.
        o.SetContourSmoothing_SmoothContours(false);
        o.SetContourLabelMethod(Set::ContourLabelMethod_None);
        o.SetHomeView(Set::HomeView_ManuallySpecifiedArea);
        // Corner, then width and height: the view runs from 1100 m west and south of the peak to
        // 1100 m east and north, which leaves a 100 m margin around the grid.
        o.SetHomeViewManuallySpecifiedArea(
            KV_Rectangle<double>(Cone::CentreEasting - 1100, Cone::CentreNorthing - 1100, 2200, 2200));
    }
    // Replaces the whole level list and switches to manual exact levels. Each entry pairs a text,
    // which may name several levels, with the ID of the style that draws them.
    void SetLevels(std::initializer_list<Set::ContourLevels_ManualExact_LevelType> levels) {
        Set &o = Plot.AccessPlotOptionsSet_ReadWrite();
        o.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
        Set::ContourLevels_ManualExact_LevelsListType list;
        for (const auto &l : levels)
            list.AddToTail(l);
        o.SetContourLevels_ManualExact_Levels(list);
    }
    // Every style draws black lines of 0.2 mm and no fill.
    void LinesOnly() {
        Set &o = Plot.AccessPlotOptionsSet_ReadWrite();
        // The edits are made on a local list and take effect when it is stored again below. A
        // style appended after this call is not touched and must set its own outline.
        Set::ContourStyleListType styles = o.GetContourStyles();
        for (auto *l = styles.GetHead(); l; l = l->Next) {
            l->Value.FillContour = false;
            l->Value.DrawOutline = true;
            l->Value.WidthInMillimeters = 0.2;
        }
        o.SetContourStyles(styles);
    }
    // The angle runs counterclockwise from east: 0 lies due east of the peak and 90 due north.
    KVGIS_Point AtRadius(double r, double angleDegrees = 30) const {
        const double a = angleDegrees * M_PI / 180;
        return KVGIS_Point(Cone::CentreEasting + r * std::cos(a), Cone::CentreNorthing + r * std::sin(a));
    }
    KVGIS_CoordinateSystem Utm() const { return Plot.GetSectionTreeCoordinateSystem(); }
    // The radii, in metres from the peak, of the dark pixels along a ray.
    std::vector<double> DarkRadiiAlong(const DrawnPlot &drawn, double angleDegrees) const {
        // Samples every half metre and records the middle of each dark run: first dark at 499.5
        // and light again at 502.5 gives 501. The radii come out in ascending order. A run still
        // dark at 1100 m is not recorded.
        std::vector<double> radii;
        bool inDark = false;
        double start = 0;
        for (double r = 0; r <= 1100; r += 0.5) {
            const KVR_Color c = drawn.ColorAt(AtRadius(r, angleDegrees), Utm());
            // All three channels must be low, so the red and blue fills do not count as dark: each
            // has one channel above 200.
            const bool dark = c.GetRed() < 128 && c.GetGreen() < 128 && c.GetBlue() < 128;
            if (dark && !inDark)
                start = r;
            if (!dark && inDark)
                radii.push_back((start + r) / 2);
            inDark = dark;
        }
        return radii;
    }

    // Members are destroyed in reverse order, so the folder object outlives the plot whose grid
    // was written into it.
    TemporaryFolder Folder;
    LumaraPlot Plot;
};

TEST_F(ConePlot, FilledBandsNeverOverlapAndCarryTheirStylesFill) {
    const DrawnPlot drawn = DrawOnImage(Plot);
    // A band painted over another would show clearly. With ordinary blending, blue alone leaves
    // green at about 183 (255 - 195 * 0.37), while blue over red would bring it down to about 133.
    SaveDemoPicture(drawn.Image, "cone-bands.png");
    // 37.9 % is drawn as 37 %: one layer of each band's colour over the white background.
    const KVR_Color red = OverWhite(RedFill, 37), blue = OverWhite(BlueFill, 37);
    // One radius inside each band, so the boundaries fall between neighbours: level 90 between 100
    // m and 300 m, level 80 between 300 m and 500 m, and so on outwards.
    const struct {
        double Radius;
        KVR_Color Expected;
        const char *Where;
    } cases[] = {
        {100, blue, "inside 90, the highest level's whole region"},
        {300, red, "between 80 and 90"},
        {500, blue, "between 70 and 80"},
        {700, red, "between 60 and 70"},
        {900, KVR_White, "below 60"},
    };
    for (const auto &c : cases)
        for (double angle : {0.0, 30.0, 135.0, 250.0}) {
            const KVR_Color got = drawn.ColorAt(AtRadius(c.Radius, angle), Utm());
            EXPECT_TRUE(Near(got, c.Expected))
                << c.Where << " at " << angle << " degrees: " << int(got.GetRed()) << ","
                << int(got.GetGreen()) << "," << int(got.GetBlue());
        }
}

TEST_F(ConePlot, ContourLinesLieOnTheCirclesWithinAPixel) {
    LinesOnly();
    const DrawnPlot drawn = DrawOnImage(Plot);
    SaveDemoPicture(drawn.Image, "cone-lines.png");
    const double pixel = drawn.MetersPerPixel();
    for (double angle : {10.0, 80.0, 200.0, 300.0}) {
        const std::vector<double> radii = DarkRadiiAlong(drawn, angle);
        // A fatal check, because the loop below indexes four radii. A missing or extra line ends
        // the test here, and the remaining angles are not tried.
        ASSERT_EQ(radii.size(), 4u) << angle;
        // The ray starts at the peak, so the highest level is met first. Index 2, for example, is
        // level 70, as the message works out from 90 - 10 * 2.
        const double expected[] = {Cone::Radius(90), Cone::Radius(80), Cone::Radius(70), Cone::Radius(60)};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(radii[i], expected[i], pixel) << "level " << 90 - 10 * int(i) << " at " << angle;
    }
}

// Level 45 reaches beyond the grid's edge (1000 m from the peak) in the middle of each side.
TEST_F(ConePlot, ContoursAtTheGridEdgeAreOpenWhenClippedAndClosedAlongItOtherwise) {
    LinesOnly();
    SetLevels({{"45", Set::GetContourStyleID_Primary()}});
    Set::ContourStyleListType styles = Plot.AccessPlotOptionsSet_ReadOnly().GetContourStyles();
    Set::ContourStyleType primary = Style("Primary Contours", 0);
    // Replaces the ID made by Style, so that the level set above finds this style.
    primary.ID = Set::GetContourStyleID_Primary();
    primary.DrawOutline = true;
    primary.WidthInMillimeters = 0.3;
    styles.AddToTail(primary);
    Plot.AccessPlotOptionsSet_ReadWrite().SetContourStyles(styles);
    // One metre inside the grid's east edge and well inside the level 45 circle, so a line can be
    // here only if the contour is closed along the edge.
    const KVGIS_Point edgeMiddle(Cone::CentreEasting + 999, Cone::CentreNorthing);
    // Towards a corner the square grid reaches farther than 1000 m, so here the circle itself lies
    // on the grid and is drawn in both modes.
    const KVGIS_Point onCircle = AtRadius(Cone::Radius(45), 45);
    // Any dark pixel within one pixel of the point.
    const auto dark = [&](const DrawnPlot &d, const KVGIS_Point &p) {
        // Looks at a block of three by three pixels to absorb rounding. Red alone is enough, since
        // these drawings hold black lines on white.
        const KV_Point<int32_t> px = d.PixelOf(p, Utm());
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (d.Image.GetPixelColor(px.x + dx, px.y + dy).GetRed() < 128)
                    return true;
        return false;
    };

    Plot.AccessPlotOptionsSet_ReadWrite().SetClipContoursAtEdgeOfGrid(false);
    const DrawnPlot closed = DrawOnImage(Plot);
    SaveDemoPicture(closed.Image, "cone-edge-closed.png");
    EXPECT_TRUE(dark(closed, edgeMiddle)) << "closed along the edge";
    EXPECT_TRUE(dark(closed, onCircle));

    Plot.AccessPlotOptionsSet_ReadWrite().SetClipContoursAtEdgeOfGrid(true);
    const DrawnPlot open = DrawOnImage(Plot);
    SaveDemoPicture(open.Image, "cone-edge-open.png");
    EXPECT_FALSE(dark(open, edgeMiddle)) << "open at the edge";
    // Shows that the contour is still drawn, so the empty edge above comes from clipping and not
    // from a lost line.
    EXPECT_TRUE(dark(open, onCircle));
}

TEST_F(ConePlot, LabelsOnlyWithALabelMethod) {
    LinesOnly();
    Set::ContourStyleListType styles = Plot.AccessPlotOptionsSet_ReadOnly().GetContourStyles();
    for (auto *l = styles.GetHead(); l; l = l->Next)
        l->Value.Label = "{Level}";
    Plot.AccessPlotOptionsSet_ReadWrite().SetContourStyles(styles);
    Plot.AccessPlotOptionsSet_ReadWrite().SetContourLabelAutomaticSpacing(40);
    // Dark pixels more than two pixels away from every circle: label text.
    const auto offCircleInk = [&](const DrawnPlot &d) {
        const double pixel = d.MetersPerPixel();
        int ink = 0;
        for (int y = 0; y < d.Image.GetHeight(); y += 1)
            for (int x = 0; x < d.Image.GetWidth(); x += 1) {
                const KVR_Color c = d.Image.GetPixelColor(x, y);
                if (c.GetRed() > 100)
                    continue;
                // Back from the pixel to metres from the peak.
                const KV_Point<int32_t> centre =
                    d.PixelOf(KVGIS_Point(Cone::CentreEasting, Cone::CentreNorthing), Utm());
                // The pixel offset from the peak times the scale: 30 across and 40 down is 50
                // pixels, or 100 m at 2 m per pixel. The sign of y does not matter.
                const double r = std::hypot(x - centre.x, y - centre.y) * pixel;
                double nearest = 1e9;
                for (double level : {60.0, 70.0, 80.0, 90.0})
                    nearest = std::min(nearest, std::fabs(r - Cone::Radius(level)));
                // Adds one for a dark pixel more than three pixels from the nearest of the four
                // circles, which leaves room for the width of the lines.
                ink += nearest > 3 * pixel;
            }
        return ink;
    };
    Plot.AccessPlotOptionsSet_ReadWrite().SetContourLabelMethod(Set::ContourLabelMethod_None);
    // The zero shows that the lines alone never count as label ink, so whatever is counted in the
    // next drawing comes from the labels.
    EXPECT_EQ(offCircleInk(DrawOnImage(Plot)), 0);
    Plot.AccessPlotOptionsSet_ReadWrite().SetContourLabelMethod(Set::ContourLabelMethod_Automatic);
    const DrawnPlot labelled = DrawOnImage(Plot);
    SaveDemoPicture(labelled.Image, "cone-labels.png");
    EXPECT_GT(offCircleInk(labelled), 50);
}

// A plot with the default options labels its main contours with their levels, on the screen as in
// print: more dark ink away from the contour lines than the same plot drawn without labels.
TEST_F(ConePlot, DefaultOptionsLabelTheMainContours) {
    // A new plot, so that the fixture's styles, levels and label method do not apply. It gets just
    // the grid, the view and unsmoothed contours; the label method stays at its default, which is
    // what is tested.
    LumaraPlot fresh;
    Set &o = fresh.AccessPlotOptionsSet_ReadWrite();
    o.SetPrimaryGridFilename(Plot.AccessPlotOptionsSet_ReadOnly().GetPrimaryGridFilename());
    o.SetHomeView(Set::HomeView_ManuallySpecifiedArea);
    o.SetHomeViewManuallySpecifiedArea(
        KV_Rectangle<double>(Cone::CentreEasting - 1100, Cone::CentreNorthing - 1100, 2200, 2200));
    o.SetContourSmoothing_SmoothContours(false);
    std::vector<double> levels;
    // The levels are read from the plot, since the default options choose them. The list must not
    // be empty: with no level to compare, the nearest distance would stay at 1e9 and all dark
    // pixels would count as label ink.
    for (auto *l = fresh.GetContourLevelList().GetHead(); l; l = l->Next)
        levels.push_back(l->Value.Level);
    ASSERT_FALSE(levels.empty());
    const auto offContourInk = [&](const DrawnPlot &drawn) {
        const double pixel = drawn.MetersPerPixel();
        const KV_Point<int32_t> centre =
            drawn.PixelOf(KVGIS_Point(Cone::CentreEasting, Cone::CentreNorthing), Utm());
        int ink = 0;
        for (int y = 0; y < drawn.Image.GetHeight(); ++y)
            for (int x = 0; x < drawn.Image.GetWidth(); ++x) {
                const KVR_Color c = drawn.Image.GetPixelColor(x, y);
                if (c.GetRed() > 100 || c.GetGreen() > 100 || c.GetBlue() > 100)
                    continue;
                const double r = std::hypot(x - centre.x, y - centre.y) * pixel;
                double nearest = 1e9;
                for (double level : levels)
                    nearest = std::min(nearest, std::fabs(r - Cone::Radius(level)));
                ink += nearest > 4 * pixel;
            }
        return ink;
    };
    const DrawnPlot labelled = DrawOnImage(fresh);
    SaveDemoPicture(labelled.Image, "cone-default-labels.png");
    // The labelled drawing is already made, so this affects just the second one. Comparing the two
    // cancels out dark ink that both share, and the margin of 50 pixels must come from labels.
    o.SetContourLabelMethod(Set::ContourLabelMethod_None);
    EXPECT_GT(offContourInk(labelled), offContourInk(DrawOnImage(fresh)) + 50);
}

TEST_F(ConePlot, ColourGradientStaysInsideTheDefinedArea) {
    // Contours are hidden, so the colours sampled below come from the gradient and not from filled
    // bands.
    Plot.AccessPlotOptionsSet_ReadWrite().SetShowContours(false);
    Plot.AccessPlotOptionsSet_ReadWrite().SetColorGradient_Show(true);
    const DrawnPlot drawn = DrawOnImage(Plot);
    SaveDemoPicture(drawn.Image, "cone-gradient.png");
    // These points lie 50 m beyond the grid's edge but still inside the 1100 m view; the last is
    // past two edges at once. The point at 950 m below checks that the gradient does reach close
    // to the edge.
    for (const KVGIS_Point &outside : {KVGIS_Point(Cone::CentreEasting + 1050, Cone::CentreNorthing),
                                       KVGIS_Point(Cone::CentreEasting, Cone::CentreNorthing - 1050),
                                       KVGIS_Point(Cone::CentreEasting - 1050, Cone::CentreNorthing + 1050)})
        EXPECT_TRUE(drawn.ColorAt(outside, Utm()) == KVR_White);
    EXPECT_FALSE(drawn.ColorAt(KVGIS_Point(Cone::CentreEasting + 950, Cone::CentreNorthing), Utm()) ==
                 KVR_White);
    EXPECT_FALSE(drawn.ColorAt(KVGIS_Point(Cone::CentreEasting, Cone::CentreNorthing), Utm()) == KVR_White);
}

TEST_F(ConePlot, WithEveryShowOptionOffOnlyTheBackgroundIsDrawn) {
    Set &o = Plot.AccessPlotOptionsSet_ReadWrite();
    o.SetShowContours(false);
    o.SetPointAnnotations_Show(false);
    o.SetLineAnnotations_Show(false);
    o.SetAreaAnnotations_Show(false);
    o.SetBackgroundColor(KVR_Color(10, 200, 30));
    const DrawnPlot drawn = DrawOnImage(Plot, 120, 120);
    // Steps of 7 from 0 end at 119, so the last row and column are sampled too. The check is
    // fatal, so one wrong pixel ends the test instead of reporting hundreds.
    for (int y = 0; y < 120; y += 7)
        for (int x = 0; x < 120; x += 7)
            ASSERT_TRUE(drawn.Image.GetPixelColor(x, y) == KVR_Color(10, 200, 30)) << x << "," << y;
}

// A background layer that paints the whole canvas in one colour in the area stage and, when asked,
// then cancels the current operation as a user's cancel would.
struct ColourLayerType : KVGIS_MapLayerType {
    KV_String GetTypeName() const override { return "Test Colour"; }
    int32_t GetTypeCode() const override { return 990017; }
    // Defined after ColourLayer, because the body needs the complete class.
    KVGIS_MapLayerRef *CreateNewRef() const override;
};
const ColourLayerType TheColourLayerType;

struct ColourLayer : KVGIS_MapLayerRef {
    ColourLayer(KVR_Color colour, bool cancel)
        : KVGIS_MapLayerRef(TheColourLayerType), Colour(colour), Cancel(cancel) {}
    KVGIS_MapLayerRef *Clone() const override { return new ColourLayer(*this); }
    KV_String GetName() const override { return "colour"; }
    void DisplayOptionsDialogBox() override {}
    // An empty answer for any coordinate system; the drawing does not depend on it, since Draw
    // takes its area from the canvas.
    KVGIS_BBox GetBoundingBox(const KVGIS_CoordinateSystem &) const override { return KVGIS_BBox(); }
    void Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const override {
        // Acting in one stage alone also means that the cancel comes after the area fill and
        // before the line stage.
        if (stage != KVPIC_DrawStage_Areas)
            return;
        canvas.SetBrush(KVPIC_Brush(Colour, 100));
        canvas.CanvasFill(KVCG_Polygon(canvas.GetCanvasBoundingBoxInCanvasCoords()), false);
        // The cancel follows the fill, so the layer's colour is already on the canvas when the
        // operation is cancelled.
        if (Cancel)
            KV_CancelCurrentOperation();
    }
    // Neither the state nor the registry methods store anything, so a layer made by CreateNewRef
    // and then loaded stays white and does not cancel.
    void PutState(KV_BinaryStreamFormatter &) const override {}
    void GetState(KV_BinaryStreamParser &) override {}
    void SaveTo(KV_RegistryFolder *) const override {}
    void LoadFrom(const KV_RegistryFolder *) override {}
    // Both fields go in, so two layers of the same colour that differ just in Cancel do not feed
    // the hash the same data.
    void Hash(KV_Hasher &h) const override { h << Colour << Cancel; }
    KVR_Color Colour;
    bool Cancel;
};
KVGIS_MapLayerRef *ColourLayerType::CreateNewRef() const {
    return new ColourLayer(KVR_White, false);
}

KVGIS_MapLayerListElement ColourLayerElement(KVR_Color colour, bool cancel = false, bool show = true) {
    KVGIS_MapLayerListElement e;
    e.Show = show;
    e.Layer = KVGIS_MapLayer(new ColourLayer(colour, cancel));
    return e;
}

TEST_F(ConePlot, ACancelAfterTheAreaStageLeavesTheLinesUndrawn) {
    LinesOnly();
    Set::ContourStyleListType styles = Plot.AccessPlotOptionsSet_ReadOnly().GetContourStyles();
    // Thicker lines, because the test reads the colour at a single point on the circle and needs a
    // line that surely covers it.
    for (auto *l = styles.GetHead(); l; l = l->Next)
        l->Value.WidthInMillimeters = 0.6;
    Plot.AccessPlotOptionsSet_ReadWrite().SetContourStyles(styles);
    const KVGIS_Point onLine = AtRadius(Cone::Radius(70), 20);
    const KVGIS_Point offLine = AtRadius(Cone::Radius(75), 20);
    KV_List<KVGIS_MapLayerListElement> layers;
    layers.AddToTail(ColourLayerElement(KVR_Yellow, false));
    Plot.AccessPlotOptionsSet_ReadWrite().SetBackgroundMaps_Layers(layers);
    const DrawnPlot whole = DrawOnImage(Plot);
    // The control drawing: yellow has full red, so a low red proves that a line crosses this point
    // when nothing is cancelled.
    EXPECT_LT(whole.ColorAt(onLine, Utm()).GetRed(), 100);

    // Starts a new list, so the cancelling layer replaces the earlier one instead of joining it.
    layers = KV_List<KVGIS_MapLayerListElement>();
    layers.AddToTail(ColourLayerElement(KVR_Yellow, true));
    Plot.AccessPlotOptionsSet_ReadWrite().SetBackgroundMaps_Layers(layers);
    const DrawnPlot cut = DrawOnImage(Plot);
    // The cancelled state outlasts the drawing, as the last part of this test relies on, so it
    // must be reset before anything else is drawn.
    KV_ResetCancelCurrentOperation();
    EXPECT_TRUE(cut.ColorAt(offLine, Utm()) == KVR_Yellow) << "the area stage was drawn";
    EXPECT_TRUE(cut.ColorAt(onLine, Utm()) == KVR_Yellow) << "the line stage was not";

    // An operation cancelled before the drawing leaves the canvas untouched, not even cleared.
    Plot.AccessPlotOptionsSet_ReadWrite().SetBackgroundColor(KVR_Blue);
    KV_CancelCurrentOperation();
    const DrawnPlot none = DrawOnImage(Plot, 100, 100);
    KV_ResetCancelCurrentOperation();
    // White is neither the blue background nor the yellow layer, so neither was painted.
    EXPECT_TRUE(none.Image.GetPixelColor(50, 50) == KVR_White);
}

TEST_F(ConePlot, TheFirstShownBackgroundLayerLiesOnTop) {
    Plot.AccessPlotOptionsSet_ReadWrite().SetShowContours(false);
    const KVGIS_Point centre(Cone::CentreEasting, Cone::CentreNorthing);
    // Both layers fill the canvas at full opacity, so the pixel shows the top one unmixed. With
    // both shown the first in the list wins; with the first hidden the second shows through.
    const struct {
        std::vector<KVGIS_MapLayerListElement> Layers;
        KVR_Color Expected;
    } cases[] = {
        {{ColourLayerElement(KVR_Red), ColourLayerElement(KVR_Blue)}, KVR_Red},
        {{ColourLayerElement(KVR_Red, false, false), ColourLayerElement(KVR_Blue)}, KVR_Blue},
    };
    for (const auto &c : cases) {
        KV_List<KVGIS_MapLayerListElement> layers;
        for (const auto &e : c.Layers)
            layers.AddToTail(e);
        Plot.AccessPlotOptionsSet_ReadWrite().SetBackgroundMaps_Layers(layers);
        EXPECT_TRUE(DrawOnImage(Plot, 100, 100).ColorAt(centre, Utm()) == c.Expected);
    }
}

} // namespace

namespace {

TEST(LumaraPicture, ReadsThePlotItShows) {
    LumaraPlot plot;
    // The picture is made before the options change, so the angles below show that it reads the
    // plot at each call and keeps no copy of the rotation.
    LumaraPicture picture(plot);
    plot.AccessPlotOptionsSet_ReadWrite().SetRotationCategory(
        LumaraPlotOptionsSet::RotationCategory_NorthRight);
    EXPECT_EQ(picture.GetAxisRotationInDegreesCounterclockwise(), -90);
    plot.AccessPlotOptionsSet_ReadWrite().SetRotationCategory(LumaraPlotOptionsSet::RotationCategory_Custom);
    plot.AccessPlotOptionsSet_ReadWrite().SetRotationCustomAngle(12.5);
    // The custom angle comes back with its sign turned, 12.5 as -12.5, because the getter counts
    // counterclockwise.
    EXPECT_EQ(picture.GetAxisRotationInDegreesCounterclockwise(), -12.5);
}

} // namespace

namespace {

TEST_F(ConePlot, WebTileZoomLevelsBindTheViewOnlyWhileTheBackgroundMapsShow) {
    KV_List<KVGIS_MapLayerListElement> layers;
    KVGIS_MapLayerListElement tiles;
    tiles.Layer = KVGIS_GetSlippyMapMapLayer(KVGIS_SlippyMapMapLayerOptions());
    layers.AddToTail(tiles);
    Plot.AccessPlotOptionsSet_ReadWrite().SetBackgroundMaps_Layers(layers);
    LumaraPicture picture(Plot);
    // One glyph answers both questions, so its answer must follow the option as it changes. The
    // tile layer stays in the list throughout; hiding the background maps as a whole is enough to
    // lift the constraint.
    LumaraGISPictureGlyph glyph(&picture);
    EXPECT_TRUE(glyph.ConstrainToSlippyMapZoomLevels());
    Plot.AccessPlotOptionsSet_ReadWrite().SetBackgroundMaps_Show(false);
    EXPECT_FALSE(glyph.ConstrainToSlippyMapZoomLevels());
}

} // namespace
