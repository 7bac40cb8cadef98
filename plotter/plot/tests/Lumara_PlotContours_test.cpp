#include "LumaraDrawingTestSupport.h"
#include "Lumara_Plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace lumara_test;
using Set = LumaraPlotOptionsSet;

// A plot's picture that keeps every text drawn on its canvas, with the map from the projection to
// the canvas, so that labels are read where the plot put them rather than from pixels.
struct LabelledPicture : LumaraPicture {
    using LumaraPicture::LumaraPicture;
    struct Text {
        std::string Text;
        KVPIC_Point Anchor; // canvas millimetres
    };
    struct Recorder : KVPIC_CanvasHook {
        Recorder(KVPIC_Canvas &canvas, std::vector<Text> &texts) : KVPIC_CanvasHook(canvas), Texts(texts) {}
        void CanvasTextDrawn(const KV_String &text, const KVPIC_Point &anchor) override {
            Texts.push_back({Str(text), anchor});
        }
        std::vector<Text> &Texts;
    };
    void RenderGISPicture(KVGIS_Canvas &canvas) const override {
        ProjectionToCanvas = canvas.GetProjectionToCanvasTransformation();
        Recorder recorder(canvas.GetPictureCanvas(), Texts);
        LumaraPicture::RenderGISPicture(canvas);
    }
    mutable KVCG_AffineTransformation ProjectionToCanvas;
    mutable std::vector<Text> Texts;
};

struct Label {
    double Level;
    KVGIS_Point Where;    // in the grid's standard cartesian system
    KVPIC_Point OnCanvas; // canvas millimetres
};

// The contour labels of a plot drawn on a 600 x 600 pixel image, and the map from the grid's
// standard cartesian system to the canvas.
struct DrawnLabels {
    explicit DrawnLabels(const LumaraPlot &plot)
        : Cartesian(plot.GetGridStandardCartesianCoordinateSystem()),
          Projection(plot.GetProjectionCoordinateSystem()) {
        LabelledPicture picture(plot);
        KVGIS_StandardGISPictureAdaptor adaptor(picture);
        KVPIC_PictureUtils_DrawOnImage::OptionsType o;
        o.SetImageSizeInPixels(KV_Point<int32_t>(600, 600), PixelsPerInch);
        o.SetInitialBackgroundColor(KVR_White);
        o.SetClearCanvas(true);
        KVPIC_PictureUtils_DrawOnImage::DrawOnImage(adaptor, o);
        ProjectionToCanvas = picture.ProjectionToCanvas;
        const KVCG_AffineTransformation toProjection = ProjectionToCanvas.GetInverse();
        for (const LabelledPicture::Text &t : picture.Texts) {
            char *end = nullptr;
            const double level = std::strtod(t.Text.c_str(), &end);
            if (t.Text.empty() || *end != '\0')
                continue; // the legend's texts
            Labels.push_back(
                {level, KVGIS_Transform(toProjection.Transform(t.Anchor), Projection, Cartesian), t.Anchor});
        }
    }
    KVPIC_Point OnCanvas(const KVGIS_Point &cartesian) const {
        return ProjectionToCanvas.Transform(KVGIS_Transform(cartesian, Cartesian, Projection));
    }
    std::vector<Label> Of(double level) const {
        std::vector<Label> of;
        for (const Label &l : Labels)
            if (l.Level == level)
                of.push_back(l);
        return of;
    }

    KVGIS_CoordinateSystem Cartesian, Projection;
    KVCG_AffineTransformation ProjectionToCanvas;
    std::vector<Label> Labels;
};

// A 1000 m square grid of 21 x 21 nodes whose value falls eastwards from 90 dB at its west edge by
// 1 dB every 50 m: each level is a straight line from the south edge to the north edge, and its
// region runs along the west edge and parts of the south and north edges, which all levels share.
SRBGF_SectionTree SlopeTree(bool longLat) {
    SRBGF_SectionTree tree;
    if (!longLat)
        tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    const int32_t n = 21;
    KV_Array2D<double> values(n, n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            values(i, j) = 90 - i;
    const KV_Point<double> origin =
        longLat ? KV_Point<double>(-75.2, 40.1) : KV_Point<double>(500000, 4400000);
    tree.AddBeforeENDFSection(
        new SRBGF_Section_GRID("Slope", n, n, 50, 50, SRBGF_Section_GRID::Unit_Meters, origin, 0, values));
    return tree;
}

constexpr double Spacing = 40; // mm between labels

// The slope plotted at 75, 80 and 85 dB, every contour drawn and labelled with its level.
void OpenSlope(LumaraPlot &plot, const TemporaryFolder &folder, bool longLat) {
    Set &o = plot.AccessPlotOptionsSet_ReadWrite();
    o.SetPrimaryGridFilename(WriteGrid(folder, longLat ? "slope-ll.grd" : "slope.grd", SlopeTree(longLat)));
    o.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
    Set::ContourLevels_ManualExact_LevelsListType levels;
    levels.AddToTail({"75, 80, 85", Set::GetContourStyleID_Primary()});
    o.SetContourLevels_ManualExact_Levels(levels);
    Set::ContourStyleListType styles = o.GetContourStyles();
    for (auto *l = styles.GetHead(); l; l = l->Next) {
        l->Value.DrawOutline = true;
        l->Value.Label = "{Level}";
    }
    o.SetContourStyles(styles);
    o.SetContourLabelMethod(Set::ContourLabelMethod_Automatic);
    o.SetContourLabelAutomaticSpacing(Spacing);
}

// Where a level's contour runs inside the grid.
KVCG_Line ContourPieces(const LumaraPlot &plot, double level) {
    return KVCG_RemoveSegmentsWithMatchingInfo(plot.ComputeContour(level), nullptr);
}

// Where it runs along the grid's edge: the edges whose first point carries no contour marker.
KVCG_Line EdgePieces(const LumaraPlot &plot, double level) {
    const KVCG_Polygon contour = plot.ComputeContour(level);
    KVCG_Line edge;
    for (KVCG_LineIterator it = contour.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        bool fromEdge = false;
        KVCG_Point from;
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            if (fromEdge) {
                edge.BeginSegment();
                edge.AddPoint(from);
                edge.AddPoint(it.GetPoint());
                edge.EndSegment();
            }
            fromEdge = it.GetInfo() == nullptr;
            from = it.GetPoint();
        }
    }
    return edge;
}

class SlopePlot : public GdiplusSession {};

// Every level that reaches the grid's edge runs along it, so labels placed there pile up, all
// levels' on the one edge: each label stands on its own contour, a third of the spacing from where
// the contour leaves the edge and then every spacing, whether the contour is drawn closed along
// the edge or open.
TEST_F(SlopePlot, LabelsStandOnTheirOwnContoursNeverOnTheSharedEdge) {
    struct Case {
        const char *name;
        bool longLat;
        bool clipAtEdge;
        bool smooth;
        double offLine;        // metres a label may lie off its contour
        double alongTolerance; // millimetres a label may lie off its place along the contour
    };
    const Case cases[] = {
        {"UTM, closed along the edge", false, false, false, 1, 0.1},
        {"UTM, open at the edge", false, true, false, 1, 0.1},
        // Smoothing bends the line where it meets the edge, which moves its end a little.
        {"UTM, closed and smoothed", false, false, true, 5, 1},
        {"long-lat, closed along the edge", true, false, false, 1, 0.1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        LumaraPlot plot;
        OpenSlope(plot, folder, c.longLat);
        Set &o = plot.AccessPlotOptionsSet_ReadWrite();
        o.SetClipContoursAtEdgeOfGrid(c.clipAtEdge);
        o.SetContourSmoothing_SmoothContours(c.smooth);
        const DrawnLabels drawn(plot);
        for (double level : {75.0, 80.0, 85.0}) {
            SCOPED_TRACE(level);
            const KVCG_Line contour = ContourPieces(plot, level), edge = EdgePieces(plot, level);
            ASSERT_GT(edge.GetSize(), 0) << "the fixture's contours run along the grid's edge";
            const std::vector<Label> mine = drawn.Of(level);
            ASSERT_GE(mine.size(), 3u);
            for (const Label &l : mine) {
                EXPECT_LT(contour.CalculateDistanceTo(l.Where), c.offLine);
                EXPECT_GT(edge.CalculateDistanceTo(l.Where), 50);
            }
            // Along the line from whichever end the walk began: a third of the spacing, then the
            // spacing each time.
            std::vector<double> fromStart, fromEnd;
            KVCG_LineIterator it = contour.GetIterator();
            ASSERT_TRUE(it.IsAnotherSegment() && it.IsAnotherPoint());
            const KVPIC_Point start = drawn.OnCanvas(it.GetPoint());
            KVGIS_Point last;
            for (; it.IsAnotherPoint(); it.NextPoint())
                last = it.GetPoint();
            const KVPIC_Point end = drawn.OnCanvas(last);
            it.NextSegment();
            ASSERT_FALSE(it.IsAnotherSegment()) << "one line across the grid";
            for (const Label &l : mine) {
                fromStart.push_back(KV_Distance(start, l.OnCanvas));
                fromEnd.push_back(KV_Distance(end, l.OnCanvas));
            }
            std::sort(fromStart.begin(), fromStart.end());
            std::sort(fromEnd.begin(), fromEnd.end());
            const std::vector<double> &along =
                std::abs(fromStart[0] - Spacing / 3) < std::abs(fromEnd[0] - Spacing / 3) ? fromStart
                                                                                          : fromEnd;
            for (size_t i = 0; i < along.size(); ++i)
                EXPECT_NEAR(along[i], Spacing / 3 + Spacing * double(i), c.alongTolerance) << i;
        }
        // Never piled up: no two labels within a label's width of each other.
        const std::vector<Label> &labels = drawn.Labels;
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_GT(KV_Distance(labels[i].OnCanvas, labels[j].OnCanvas), 10)
                    << labels[i].Level << " and " << labels[j].Level;
    }
}

// The contour drawn closed along the edge is labelled exactly as the same contour drawn open.
TEST_F(SlopePlot, ClosedAndOpenContoursCarryTheSameLabels) {
    TemporaryFolder folder;
    LumaraPlot plot;
    OpenSlope(plot, folder, false);
    Set &o = plot.AccessPlotOptionsSet_ReadWrite();
    o.SetContourSmoothing_SmoothContours(false);
    o.SetClipContoursAtEdgeOfGrid(true);
    const std::vector<Label> open = DrawnLabels(plot).Labels;
    o.SetClipContoursAtEdgeOfGrid(false);
    const std::vector<Label> closed = DrawnLabels(plot).Labels;
    ASSERT_EQ(closed.size(), open.size());
    ASSERT_GE(open.size(), 9u);
    for (size_t i = 0; i < open.size(); ++i) {
        EXPECT_EQ(closed[i].Level, open[i].Level) << i;
        EXPECT_NEAR(KV_Distance(closed[i].OnCanvas, open[i].OnCanvas), 0, 1e-6) << i;
    }
}

} // namespace
