// The layer drawers that come straight from the grid and the background: the background map
// layers, the colour gradient of the grid metric, the grid's data points (and the search for the
// nearest one) and the cells the contouring works on.

#include "KVADT_Record.h"
#include "KVGIS_Canvas.h"
#include "KVGIS_MapLayerList.h"
#include "KVPIC_DashLinePattern.h"
#include "KVPIC_Symbol.h"
#include "KV_ProgressReportService.h"
#include "KV_StringStream.h"
#include "Lumara_ClosestObjectManager.h"
#include "Lumara_Plot.h"
#include "Lumara_PlotDrawers.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_SectionTreeUtil_GridPointApplicator.h"
#include "SRBGF_SectionTreeUtil_GridScalarField.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

using Set = LumaraPlotOptionsSet;

// How a grid's points are thinned. BeginGrid picks one of these for the grid being visited, and
// ComputeShouldDraw applies it point by point.
enum GridPointActionType : int32_t {
    GridPointAction_None = 0,
    GridPointAction_All = 1,
    GridPointAction_IndexMultiples = 2,
    GridPointAction_EveryNth = 3
};

// A grid index rounded to the nearest whole number, exact halves going down.
double RoundIndex(double index) {
    return std::ceil(index - 0.5);
}

// Which points of the grids the drawing and the search take: by nesting level, step and kind.
class GridPointChooser {
public:
    explicit GridPointChooser(const Set &options)
        : MaxNesting(options.GetGridPoints_MaxSubgridNestingLevelToShow()),
          Step(options.GetGridPoints_GridPointStep()) {}

    // Must run before the points of a grid are tested, because it sets the action and restarts the
    // count for that grid. A step below 2, including zero or a negative value, means no thinning,
    // so the fmod and % in ComputeShouldDraw never see a step smaller than 2.
    void BeginGrid(const SRBGF_GridInfoStruct &grid) {
        // The nesting limit applies to subgrids alone. With a limit of 1, a subgrid at level 2
        // contributes no points, while grids of the other kinds pass whatever their level.
        if (grid.Kind == SRBGF_GridKind_SUBG && grid.Level > MaxNesting)
            Action = GridPointAction_None;
        else if (Step < 2)
            Action = GridPointAction_All;
        else
            Action =
                grid.Kind == SRBGF_GridKind_GRID ? GridPointAction_IndexMultiples : GridPointAction_EveryNth;
        // Without the reset, the first point taken in a subgrid would depend on how many points
        // were counted in the grids before it.
        Counter = 0;
    }

    // Not a pure test: under GridPointAction_EveryNth each call advances the counter, so call it
    // exactly once per point and in traversal order.
    bool ComputeShouldDraw(const KV_Point<double> &location) {
        switch (Action) {
        case GridPointAction_None:
            return false;
        case GridPointAction_All:
            return true;
        case GridPointAction_IndexMultiples:
            // Both zero-based indices must be multiples of the step, which leaves a regular
            // lattice. With a step of 5 the point (10, 15) is taken and (10, 16) is not. Rounding
            // comes first because a location a hair off a whole number would give a nonzero
            // remainder.
            return std::fmod(RoundIndex(location.x), Step) == 0 &&
                   std::fmod(RoundIndex(location.y), Step) == 0;
        case GridPointAction_EveryNth:
            // Takes the first point and then one per step: with a step of 3, the counts 1, 4, 7
            // give remainder 1. A step of 1 would never give remainder 1, which is why BeginGrid
            // sends it to GridPointAction_All.
            return ++Counter % Step == 1;
        }
        return false;
    }

private:
    int32_t MaxNesting;
    int32_t Step;
    // Until BeginGrid has been called no point is accepted.
    GridPointActionType Action = GridPointAction_None;
    int32_t Counter = 0;
};

// Receives the traversal's callbacks: ProcessGrid switches the canvas and the chooser to a grid,
// then ProcessPoint draws the points of that grid. It keeps a reference to the canvas, which must
// outlive it.
class GridPointDrawer {
public:
    GridPointDrawer(KVGIS_Canvas &canvas, const Set &options)
        : Canvas(canvas), Chooser(options), Label(options.GetGridPoints_Label()),
          Symbol(options.GetGridPoints_Symbol()),
          TakesRecords(canvas.GetCapability(KVGIS_Canvas::Capability_RecordAttribute)),
          Clipper(canvas.GetRoughClipper()), Progress("Drawing grid points") {
        const KV_Rectangle<double> box = Symbol.GetSymbolBoundingBoxInMillimeters(
            canvas.GetPictureCanvas(), KVPIC_SymbolDrawOptions_Default);
        // The label hangs 1 mm below the bottom of the symbol's box, relying on the top
        // justification set by Lumara_Plot_DrawGridPoints. A box reaching from -1 to 1 mm gives an
        // offset of -2 mm.
        LabelOffset = box.y - 1.0;
        // This is field 0, the index ProcessPoint writes the value to.
        Schema.AddField("Value", KVADT_Double);
    }

    void ProcessGrid(const SRBGF_GridInfoStruct &grid) {
        // Point locations are given in the grid's own coordinates, so GeographicToCanvas in
        // ProcessPoint depends on this call.
        Canvas.SetCoordinateSystem(grid.CoordinateSystem);
        Chooser.BeginGrid(grid);
    }

    void ProcessPoint(const SRBGF_GridPointInfoStruct &point) {
        // Once canceled, the flag short-circuits the test, so the remaining callbacks return at
        // once without asking the progress task again. The chooser runs before the clipping test
        // so that points off the canvas still count; otherwise the choice of every nth point would
        // shift with the visible area.
        if (Canceled || (Canceled = Progress.Update()) || !Chooser.ComputeShouldDraw(point.Location))
            return;
        const KVGIS_Point at = Canvas.GeographicToCanvas(point.Location);
        if (!Clipper.IsInsideClippingArea(at))
            return;
        if (Label) {
            KV_StringStream text;
            text << double(point.Value);
            Canvas.CanvasDraw(text, KVGIS_Point(at.x, at.y + LabelOffset));
        }
        // The record is set after the label is drawn and cleared after the symbol, so the value is
        // attached to the symbol alone.
        if (TakesRecords) {
            KVADT_Record record(Schema);
            KVADT_DoubleDatatype::SetValue(record, 0, point.Value);
            Canvas.SetAttributeRecord(record);
        }
        // The symbol takes its colour from the canvas, which the caller has set beforehand.
        Canvas.CanvasDraw(Symbol, at, KVPIC_SymbolDrawOptions_QueryCanvasForColor);
        if (TakesRecords)
            Canvas.ClearAttributeRecord();
    }

private:
    KVGIS_Canvas &Canvas;
    GridPointChooser Chooser;
    bool Label;
    KVPIC_Symbol Symbol;
    bool TakesRecords;
    KVCG_Clipper Clipper;
    KV_ProgressReportService_Task Progress;
    double LabelOffset = 0;
    KVADT_RecordSchema Schema;
    bool Canceled = false;
};

// Holds what is needed to describe one found grid point, so the report can be written after the
// traversal has moved on to other grids.
class ProcessUserPropertiesAtPoint_UserObjectAdaptor_GridPoint
    : public Lumara_Plot_ProcessUserPropertiesAtPoint_UserObjectAdaptor {
public:
    ProcessUserPropertiesAtPoint_UserObjectAdaptor_GridPoint(double value, KV_Point<double> position,
                                                             KV_String gridName, int32_t kind,
                                                             int32_t nesting)
        : Value(value), Position(position), GridName(std::move(gridName)), Kind(kind), Nesting(nesting) {}

    KV_String GenerateReport() const override {
        KV_StringStream s;
        const auto indices = [&] {
            // Indices are reported counting from 1, while the stored position counts from 0: the
            // position (4, 9) is shown as [5, 10].
            s << "Indices = [" << RoundIndex(Position.x) + 1 << ", " << RoundIndex(Position.y) + 1 << "]\n";
        };
        // These points have no row or column, so the raw location is printed in place of indices.
        if (Kind == SRBGF_GridKind_DPAL) {
            s << "Non-grid data point\n\nLocation = " << Position << "\n";
        } else if (Kind == SRBGF_GridKind_GRID) {
            s << "Primary grid point\n\n";
            indices();
            s << "Grid name = " << GridName << "\n";
        } else {
            s << "Subgrid point\n\n";
            indices();
            s << "Subgrid name = " << GridName << "\n";
            s << "Subgrid is nested " << Nesting << " level(s) deep\n";
        }
        s << "Value = " << Value << "\n";
        return s;
    }

private:
    double Value;
    // In the grid's own coordinates, not the projection used for measuring the distance.
    KV_Point<double> Position;
    KV_String GridName;
    int32_t Kind;
    int32_t Nesting;
};

// Walks the same points as the drawing, through the same chooser, and offers the nearer ones to
// the manager. The grid's name, kind and nesting are remembered in ProcessGrid because
// ProcessPoint needs them for the report.
class GridPointSearch {
public:
    GridPointSearch(const LumaraPlot &plot,
                    Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &manager)
        : Manager(manager), Chooser(plot.AccessPlotOptionsSet_ReadOnly()),
          Projection(plot.GetProjectionCoordinateSystem()) {}

    void ProcessGrid(const SRBGF_GridInfoStruct &grid) {
        Chooser.BeginGrid(grid);
        // Each grid can have its own coordinate system, so the transformation is renewed per grid.
        ToProjection = KVGIS_GetTransformation(grid.CoordinateSystem, Projection);
        GridName = grid.GridName;
        Kind = grid.Kind;
        Nesting = grid.Level;
    }

    void ProcessPoint(const SRBGF_GridPointInfoStruct &point) {
        // A point that thinning or the nesting limit leaves out of the drawing cannot be found
        // either.
        if (!Chooser.ComputeShouldDraw(point.Location))
            return;
        const KVGIS_Point p = ToProjection.Transform(point.Location);
        // Distances are measured in the projection, so points from differently placed grids can be
        // compared with each other.
        const double d = std::hypot(p.x - Manager.Point.x, p.y - Manager.Point.y);
        // The adaptor is built only for a distance the manager accepts, which spares an allocation
        // for the other points.
        if (Manager.IsCandidate(d))
            Manager.SetClosestObject(d, new ProcessUserPropertiesAtPoint_UserObjectAdaptor_GridPoint(
                                            point.Value, point.Location, GridName, Kind, Nesting));
    }

private:
    Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &Manager;
    GridPointChooser Chooser;
    KVGIS_CoordinateSystem Projection;
    KVGIS_CoordinateSystemTransformation ToProjection;
    KV_String GridName;
    int32_t Kind = 0;
    int32_t Nesting = 0;
};

// A printed gradient is built for the part of the grid on the page at the printer's own resolution,
// so that no scale stretches a few pixels of the screen's picture over the page; its pixel count
// stays at most about this, whatever the paper and the printer (some 200 pixels per inch over a
// full A4 page).
constexpr double MaxPrintedGradientPixels = 4.0e6;

// The printed part of the grid's defined area (in the projection) as the picture to draw; none
// when nothing of the grid is on the page.
std::optional<KVGIS_GeoreferencedRastorImage> PrintedGradientImage(const KVGIS_Canvas &canvas,
                                                                   const LumaraPlot &plot, KVGIS_BBox area) {
    // With no finite clipping area the whole defined area is used.
    if (!canvas.IsRoughClippingAreaInfinite())
        area = KV_Intersection(area, canvas.GetRoughClippingAreaInProjectionCoords());
    // Written as a negated comparison so that a NaN extent is turned away along with an empty one.
    if (!(area.width > 0) || !(area.height > 0))
        return std::nullopt;
    // The area's extent on the page, in millimetres, then in the printer's pixels.
    const KV_Rectangle<double> page = canvas.GetProjectionToCanvasTransformation().TransformBoundingBox(area);
    const KVPIC_Size perMillimeter = canvas.GetPictureCanvas().GetCanvasToDeviceLengthConversionFactor();
    const double width = page.width * perMillimeter.x, height = page.height * perMillimeter.y;
    if (!(width > 0) || !(height > 0))
        return std::nullopt;
    // The factor scales both sides, hence the square root: 4000 by 4000 pixels is 16 million, four
    // times the limit, so the factor is 0.5 and 2000 by 2000 remain. The cap of 1 keeps a small
    // picture from being enlarged.
    const double shrink = std::min(1.0, std::sqrt(MaxPrintedGradientPixels / (width * height)));
    // The resolution counts pixels along the longer side: 8000 by 2000 pixels shrinks by 0.5 and
    // gives 4000. It is never below 2, even for a sliver of the grid.
    const int32_t resolution = std::max(2, int32_t(std::lround(std::max(width, height) * shrink)));
    return plot.GetFieldGradientRastorImage(
        KVGIS_TransformBoundingBox(area, plot.GetProjectionCoordinateSystem(),
                                   plot.GetGridStandardCartesianCoordinateSystem()),
        resolution);
}

} // namespace

// The stage is not tested here but passed on, so each layer decides what it draws in it.
void Lumara_Plot_DrawBackgroundMaps(KVGIS_Canvas &canvas, const LumaraPlot &plot, KVPIC_DrawStageType stage) {
    const Set &options = plot.AccessPlotOptionsSet_ReadOnly();
    if (!options.GetBackgroundMaps_Show())
        return;
    // The first layer of the list is the top one, so it is drawn last.
    std::vector<const KVGIS_MapLayerListElement *> layers;
    // The list is walked forwards by its Next links, and the collected pointers then allow the
    // reverse pass.
    for (auto *l = options.GetBackgroundMaps_Layers().GetHead(); l; l = l->Next)
        layers.push_back(&l->Value);
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if ((*it)->Show)
            (*it)->Layer.Draw(canvas, stage);
}

void Lumara_Plot_DrawColorGradient(KVGIS_Canvas &canvas, const LumaraPlot &plot, KVPIC_DrawStageType stage) {
    if (stage != KVPIC_DrawStage_Areas || !plot.AccessPlotOptionsSet_ReadOnly().GetColorGradient_Show())
        return;
    canvas.SetToDefaultGraphicsState();
    const KVGIS_CoordinateSystem projection = plot.GetProjectionCoordinateSystem();
    canvas.SetCoordinateSystem(projection);
    const KVCG_Polygon definedArea = KVGIS_Transform(
        SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(plot.AccessPrimaryGridSectionTree_ReadOnly()),
        plot.GetSectionTreeCoordinateSystem(), projection);
    // On a printer the picture is built for the visible part of the page; any other destination
    // uses the plot's own picture.
    const std::optional<KVGIS_GeoreferencedRastorImage> image =
        canvas.GetPictureCanvas().GetDestination() == KVPIC_Canvas::Destination_Printer
            ? PrintedGradientImage(canvas, plot, definedArea.GetBoundingBox())
            : plot.GetFieldGradientRastorImage();
    // Leaving before the clipping region is pushed keeps the pushes and pops paired.
    if (!image)
        return;
    // The picture is clipped to the polygon because the defined area need not fill its bounding
    // box.
    canvas.ProjectionPushClippingRegion(definedArea);
    try {
        image->Draw(canvas);
    } catch (...) {
        // The region is popped on failure too, so the caller's canvas is not left clipped when the
        // exception goes on.
        canvas.PopClippingRegion();
        throw;
    }
    canvas.PopClippingRegion();
}

void Lumara_Plot_DrawGridPoints(KVGIS_Canvas &canvas, const LumaraPlot &plot, KVPIC_DrawStageType stage) {
    const Set &options = plot.AccessPlotOptionsSet_ReadOnly();
    if (stage != KVPIC_DrawStage_Points || !options.GetGridPoints_Show() ||
        !plot.AreGridPointSettingsUsable())
        return;
    // The reset comes first, as it would otherwise undo the colours, font and justification set
    // below.
    canvas.SetToDefaultGraphicsState();
    canvas.SetDrawingColor(options.GetGridPoints_Color());
    canvas.SetTextColor(options.GetGridPoints_Color());
    canvas.SetFont(options.GetGridPoints_LabelFont());
    canvas.SetHorizontalJustification(KVGIS_Canvas::HorizontalJustification_Center);
    canvas.SetVerticalJustification(KVGIS_Canvas::VerticalJustification_Top);
    if (canvas.GetCapability(KVGIS_Canvas::Capability_LayerNameAttribute)) {
        canvas.SetDrawLayer("Grid Data Points");
        canvas.SetTextLayer("Grid Data Point Labels");
    }
    GridPointDrawer drawer(canvas, options);
    // The grid callback must reach the drawer before that grid's points do, since it sets both the
    // coordinate system and the thinning.
    SRBGF_SectionTreeUtil_ApplyToGridPoints(
        plot.AccessPrimaryGridSectionTree_ReadOnly(),
        SRBGF_ConstGridInfoStructFunctor(&drawer, &GridPointDrawer::ProcessGrid),
        SRBGF_ConstGridPointInfoStructFunctor(&drawer, &GridPointDrawer::ProcessPoint));
}

void Lumara_Plot_SearchForNearestGridPoint(
    const LumaraPlot &plot, Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &manager) {
    // Matches the conditions for drawing, so hidden points are not found. The manager is then left
    // untouched.
    if (!plot.AccessPlotOptionsSet_ReadOnly().GetGridPoints_Show() || !plot.AreGridPointSettingsUsable())
        return;
    GridPointSearch search(plot, manager);
    SRBGF_SectionTreeUtil_ApplyToGridPoints(
        plot.AccessPrimaryGridSectionTree_ReadOnly(),
        SRBGF_ConstGridInfoStructFunctor(&search, &GridPointSearch::ProcessGrid),
        SRBGF_ConstGridPointInfoStructFunctor(&search, &GridPointSearch::ProcessPoint));
}

void Lumara_Plot_DrawContouringCells(KVGIS_Canvas &canvas, const LumaraPlot &plot,
                                     KVPIC_DrawStageType stage) {
    const Set &options = plot.AccessPlotOptionsSet_ReadOnly();
    if (stage != KVPIC_DrawStage_Lines || !options.GetContourCells_Show())
        return;
    canvas.SetToDefaultGraphicsState();
    const KVGIS_CoordinateSystem cartesian = plot.GetGridStandardCartesianCoordinateSystem();
    canvas.SetCoordinateSystem(cartesian);
    canvas.SetLineWidthInMillimeters(0.1);
    // Taken in the same Cartesian system as the cell points, so the two can be compared directly.
    const KVGIS_BBox clip = canvas.GetRoughClippingArea(cartesian);
    const auto inside = [&clip](const KV_Point<double> &p) {
        return p.x >= clip.x && p.x <= clip.x + clip.width && p.y >= clip.y && p.y <= clip.y + clip.height;
    };
    const SRBGF_GridScalarFieldHandle field =
        SRBGF_SectionTreeUtil_GetGridScalarField(plot.AccessPrimaryGridSectionTree_ReadOnly());
    // Edges are gathered by kind over all cells, so each kind is drawn in one call with one colour
    // and dash pattern.
    KVCG_Line active, inactive;
    for (auto cells = field->GetContourCellInfo(); cells.IsValid(); cells.Increment()) {
        const KVCG_DiscretePointScalarField::ContourCellInfoType *cell = cells.Value();
        const int32_t k = cell->GetNumPoints();
        for (int32_t i = 0; i < k; ++i) {
            // Starts with the closing edge: for four points the edges are 3-0, 0-1, 1-2 and 2-3.
            // An edge is numbered by its starting point, which is why from is also passed to
            // IsEdgeActive.
            const int32_t from = i == 0 ? k - 1 : i - 1;
            const auto a = cell->GetPoint(from), b = cell->GetPoint(i);
            const KV_Point<double> pa = a.Location, pb = b.Location;
            if (!inside(pa) && !inside(pb))
                continue;
            KVCG_Line &target = cell->IsEdgeActive(from) ? active : inactive;
            // Each edge is a segment of its own, so no line joins it to the edge added before.
            target.BeginSegment();
            target.AddPoint(pa);
            target.AddPoint(pb);
            target.EndSegment();
        }
    }
    canvas.SetDrawingColor(options.GetContourCells_Color_ActiveEdge());
    canvas.Draw(active);
    // Set after the active edges are drawn, so they stay solid and the inactive ones are dotted.
    canvas.SetDashLinePattern(KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dot));
    canvas.SetDrawingColor(options.GetContourCells_Color_InactiveEdge());
    canvas.Draw(inactive);
    // Restores solid lines so the dots do not carry over to later drawing on this canvas.
    canvas.SetSolidDashPattern();
}
