/*
 * Maps the paired values of two variables through the body's scales and draws the result.
 * ComputeCanvasRuns does the mapping and cuts the points into runs, and the area, line and point
 * renderers each compute those runs afresh, so a changed scale or variable shows at the next
 * render. ComputeExtremePoints and ApplyLegendHints work from the variables and settings alone,
 * without the runs.
 */
#include "KVGRAPH_LineBodyElement.h"

#include "KVCG_Line.h"
#include "KVCG_Smooth.h"
#include "KVGRAPH_Legend.h"
#include "KVPIC_Canvas.h"
#include "KV_Assert.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr char SourceFile[] = "lib/KVGRAPH/KVGRAPH_LineBodyElement";
// Tags the area outline's edges between data points, the stretches its smoothing may bend.
const char DataEdgeMarker = 0;

// The nullptr is the same value that the untagged edges of the area outline carry as their info.
KVCG_SmoothingParametersType SmoothingParameters(KVCG_SmoothFlagMeaningType meaning) {
    return KVCG_SmoothingParametersType(0.1, 3.0, 1.0, meaning, nullptr);
}

} // namespace

KVGRAPH_LineBodyElement::KVGRAPH_LineBodyElement(const KVGRAPH_Variable &x, const KVGRAPH_Variable &y)
    : X(x), Y(y), Point_Symbol(KVPIC_GetSmallSquareSymbol()) {
    // SetX and SetY replace one variable at a time, so the lengths may differ between the two
    // calls; Render_Points checks them again.
    KV_AssertText(X.GetNumPoints() == Y.GetNumPoints(), "X.GetNumPoints() == Y.GetNumPoints()", SourceFile);
}

int32_t KVGRAPH_LineBodyElement::GetNumDrawablePoints() const {
    // Series of unequal lengths are drawn over the shorter one.
    return std::min(X.GetNumPoints(), Y.GetNumPoints());
}

namespace {

// The extremes of the positive values: what a logarithmic scale can show.
void PositiveExtremes(const KVGRAPH_Variable &v, double &lo, double &hi) {
    // The limits start crossed: without a positive value lo stays above hi, the same result an
    // empty variable gives.
    lo = std::numeric_limits<double>::max();
    hi = -std::numeric_limits<double>::max();
    for (int32_t i = 0; i < v.GetNumPoints(); ++i) {
        const double p = v.GetPoint(i);
        if (p > 0) {
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
    }
}

} // namespace

void KVGRAPH_LineBodyElement::ComputeExtremePoints(double &minX, double &minY, double &maxX, double &maxY) {
    minX = X.GetMinValue();
    maxX = X.GetMaxValue();
    minY = Y.GetMinValue();
    maxY = Y.GetMaxValue();
    // Points a logarithmic scale cannot place are left out of the drawing, so they do not widen
    // the scale to limits it cannot take either.
    if (GetXScale().GetLogarithmic())
        PositiveExtremes(X, minX, maxX);
    if (GetYScale().GetLogarithmic())
        PositiveExtremes(Y, minY, maxY);
}

void KVGRAPH_LineBodyElement::ApplyLegendHints(KVGRAPH_Legend *Legend) {
    KV_Assert(Legend, SourceFile);
    // Repeats the asserted condition so that a null legend returns here if the assertion lets
    // execution go on. A series without a Y name gets no entry.
    if (!Legend || Y.GetName().GetLength() == 0)
        return;
    if (Point_Draw)
        Legend->Hint_VariablePoints(Y.GetName(), Y.GetCategory(), Point_Color, Point_Symbol);
    if (Line_Draw)
        Legend->Hint_VariableLines(Y.GetName(), Y.GetCategory(), Line_Color, Line_Thickness, Line_Pattern);
    if (Area_Fill)
        Legend->Hint_VariableAreas(Y.GetName(), Y.GetCategory(), Area_Color);
}

std::vector<std::vector<KVPIC_Point>> KVGRAPH_LineBodyElement::ComputeCanvasRuns() const {
    const KVGRAPH_Scale xs = GetXScale();
    const KVGRAPH_Scale ys = GetYScale();
    const bool xLog = xs.GetLogarithmic(), yLog = ys.GetLogarithmic();
    std::vector<std::vector<KVPIC_Point>> runs(1);
    const int32_t n = GetNumDrawablePoints();
    runs.back().reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const double x = X.GetPoint(i), y = Y.GetPoint(i);
        // A logarithmic scale cannot place values that are not positive; such points break the run.
        const bool placeable = (!xLog || x > 0) && (!yLog || y > 0);
        // Only placeable values are mapped, so a logarithmic scale is not asked for zero or
        // negative data; the finite test then catches NaN and infinite results.
        const KVPIC_Point p = placeable ? KVPIC_Point(xs.DataToCanvas(x), ys.DataToCanvas(y)) : KVPIC_Point();
        if (!placeable || !std::isfinite(p.x) || !std::isfinite(p.y)) {
            // A new run opens only after a non-empty one, so neighbouring gaps add no empty runs.
            // On a logarithmic y scale the values 1, 10, 0, -5, 100 give the runs (1, 10) and
            // (100): 0 opens the second run and -5 finds it still empty.
            if (!runs.back().empty())
                runs.emplace_back();
            continue;
        }
        runs.back().push_back(p);
    }
    // A gap at the end, or a series with no placeable point, leaves an empty last run; without it
    // the renderers get only runs of one point or more.
    if (runs.back().empty())
        runs.pop_back();
    return runs;
}

void KVGRAPH_LineBodyElement::Render_Areas(KVPIC_Canvas &canvas) {
    if (!Area_Fill || X.GetNumPoints() < 2)
        return;
    canvas.SetBrush(Area_Color, 100.0);
    for (const std::vector<KVPIC_Point> &run : ComputeCanvasRuns()) {
        if (run.size() < 2)
            continue;
        // For three data points the outline is base, p0, p1, p2, base and the closing point. Only
        // p0 and p1 carry the marker, since info belongs to the edge that starts at its point; the
        // edges to and along the base stay untagged.
        KVCG_Polygon outline(static_cast<int32_t>(run.size()) + 4);
        outline.AddUninitializedInfo();
        outline.BeginSegment();
        outline.AddPoint(KVCG_Point(run.front().x, AreaBaseCanvasY), nullptr);
        for (size_t i = 0; i < run.size(); ++i)
            outline.AddPoint(run[i], i + 1 < run.size() ? &DataEdgeMarker : nullptr);
        outline.AddPoint(KVCG_Point(run.back().x, AreaBaseCanvasY), nullptr);
        outline.InsureLastPointEqualsFirst();
        outline.EndSegment();
        if (Line_Smooth)
            outline = KVCG_Smooth(outline, SmoothingParameters(SmoothFlag_SmoothWhereDifferent));
        canvas.CanvasFill(outline, false);
    }
}

void KVGRAPH_LineBodyElement::Render_Lines(KVPIC_Canvas &canvas) {
    if (!Line_Draw)
        return;
    canvas.SetDrawingColor(Line_Color);
    canvas.SetLineWidthInMillimeters(Line_Thickness);
    canvas.SetLineEndcapStyle(KVPIC_Canvas::LineEndcap_Round);
    canvas.SetDashLinePattern(Line_Pattern);
    for (const std::vector<KVPIC_Point> &run : ComputeCanvasRuns()) {
        KVCG_Line line(static_cast<int32_t>(run.size()));
        line.BeginSegment();
        for (const KVPIC_Point &p : run)
            line.AddPoint(p);
        line.EndSegment();
        if (Line_Smooth && run.size() >= 2)
            line = KVCG_Smooth(line, SmoothingParameters(SmoothFlag_Ignore));
        canvas.CanvasDraw(line);
    }
}

void KVGRAPH_LineBodyElement::Render_Points(KVPIC_Canvas &canvas) {
    KV_AssertText(X.GetNumPoints() == Y.GetNumPoints(), "X.GetNumPoints() == Y.GetNumPoints()", SourceFile);
    if (!Point_Draw)
        return;
    // The symbols query the canvas for their colour, so it has to be set before they are drawn.
    canvas.SetDrawingColor(Point_Color);
    for (const std::vector<KVPIC_Point> &run : ComputeCanvasRuns())
        for (const KVPIC_Point &p : run)
            canvas.CanvasDraw(Point_Symbol, p, KVPIC_SymbolDrawOptions_QueryCanvasForColor);
}
