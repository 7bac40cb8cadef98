// The plot's contours: filled bands between consecutive levels, contour lines with their labels,
// the layer names and attribute records that travel with them on GIS exports, and the contour
// nearest to a clicked point with its report.

#include "KVADT_Record.h"
#include "KVCG_Smooth.h"
#include "KVGIS_Canvas.h"
#include "KVGIS_GeodesicSupport.h"
#include "KVPIC_Brush.h"
#include "KV_ProgressReportService.h"
#include "KV_StringStream.h"
#include "KV_TextStreamFormatter.h"
#include "KV_ToString.h"
#include "Lumara_ClosestObjectManager.h"
#include "Lumara_ExportOptions.h"
#include "Lumara_PhysicalUnits.h"
#include "Lumara_Plot.h"
#include "Lumara_PlotDrawers.h"
#include "Lumara_StringSymbolReplacers.h"

#include <cmath>
#include <vector>

namespace {

using Set = LumaraPlotOptionsSet;
using LevelLink = KV_List<LumaraPlot::ContourLevelInfoType>::Link;

// Areas are computed only for canvases that export records; others see this marker.
constexpr double AreaNotComputed = -9.987654321e99;

// Positions in the record, in the order ContourAttributeRecord adds its fields. A field added,
// removed or moved in one of the two must change in the other as well, or values land in the wrong
// column.
enum ContourRecordField : int32_t {
    Field_Level,
    Field_LevelUnits,
    Field_Area,
    Field_AreaUnits,
    Field_Topology
};

// Built on the first call and then shared: the caller gets a reference to the one record, which
// still holds the previous level's values. RealizeContourStyle therefore sets all five fields
// before passing it to the canvas, and a new field needs its own SetValue there.
KVADT_Record &ContourAttributeRecord() {
    static KVADT_Record record = [] {
        KVADT_RecordSchema schema;
        schema.AddField("Level", KVADT_Double);
        schema.AddField("LevelUnits", KVADT_String);
        schema.AddField("Area", KVADT_Double);
        schema.AddField("AreaUnits", KVADT_String);
        schema.AddField("Topology", KVADT_String);
        return KVADT_Record(schema);
    }();
    return record;
}

const char *TopologyName(Set::ContourTopologyType topology) {
    return topology == Set::ContourTopology_AdjacentNestedRings ? "Adjacent Nested Rings"
                                                                : "Overlapping Polygons";
}

// The level with as many digits as it has, so that a layer name, the only place a DXF file holds
// the level, tells 72.2 from 72.25 and 102.5 from 102.
KV_String WholeLevelText(double level) {
    return Lumara_StringSymbolReplacers_ContourContext::FormatLevel(level);
}

// Whether any level's style draws lines, fills, or carries a label.
struct StyleSurvey {
    bool Lines = false;
    bool Fills = false;
    bool Labels = false;
};

// Looks only at styles that some level uses. With no levels all three flags stay false, so
// Lumara_Plot_DrawContours leaves before computing anything. Labels depends on the label text
// alone, not on the label method.
StyleSurvey SurveyStyles(const LumaraPlot &plot) {
    StyleSurvey survey;
    const Set &options = plot.AccessPlotOptionsSet_ReadOnly();
    for (const LevelLink *l = plot.GetContourLevelList().GetHead(); l; l = l->Next) {
        const Set::ContourStyleType &style = options.GetStyleByID(l->Value.StyleID);
        survey.Lines |= style.DrawOutline;
        survey.Fills |= style.FillContour;
        survey.Labels |= !style.Label.IsEmpty();
    }
    return survey;
}

// Puts one level's style on the canvas, so it has to run before that level's Draw or Fill. The
// area is in square metres, and is read only when the canvas takes records.
void RealizeContourStyle(KVGIS_Canvas &canvas, const LumaraPlot &plot, const Set::ContourStyleType &style,
                         double level, double area) {
    const Set &options = plot.AccessPlotOptionsSet_ReadOnly();
    canvas.SetDrawingColor(style.Color);
    canvas.SetLineWidthInMillimeters(style.WidthInMillimeters);
    canvas.SetDashLinePattern(style.DashLinePattern);
    if (options.GetContourLabelMethod() != Set::ContourLabelMethod_None) {
        canvas.SetTextColor(style.Color);
        canvas.SetFont(style.LabelFont);
        Lumara_StringSymbolReplacers_ContourContext contour(level);
        Lumara_StringSymbolReplacers_PlotContext plotContext(plot);
        // Contour symbols are replaced first, and the plot's symbols are then looked for in the
        // result.
        canvas.SetLineLabelText(plotContext.Process(contour.Process(style.Label)));
    } else {
        canvas.TurnLineLabelingOff();
    }
    // With no fill, the brush of an earlier level stays on the canvas. That does no harm, because
    // DrawLevel fills only under this same condition.
    if (style.FillContour)
        canvas.SetBrush(KVPIC_Brush(style.FillColor, static_cast<int32_t>(style.FillOpacity)));
    const bool takesRecords = canvas.GetCapability(KVGIS_Canvas::Capability_RecordAttribute);
    if (canvas.GetCapability(KVGIS_Canvas::Capability_LayerNameAttribute)) {
        KV_String lineLayer = style.ContourLineLayerName;
        KV_String labelLayer = style.ContourLabelsLayerName;
        // A canvas that takes records has the level in its Level field, so its layer names stay as
        // the style gives them. Otherwise the level follows the name directly: a layer "Conc" at
        // level 72.25 becomes "Conc72.25". Many levels can share a style, so the suffix goes onto
        // local copies.
        if (Lumara_GetEncodeContourLevelsInLayerNames() && !takesRecords) {
            const KV_String suffix = WholeLevelText(level);
            lineLayer += suffix;
            labelLayer += suffix;
        }
        canvas.SetDrawLayer(lineLayer);
        canvas.SetTextLayer(labelLayer);
    }
    if (takesRecords) {
        KVADT_Record &record = ContourAttributeRecord();
        KVADT_DoubleDatatype::SetValue(record, Field_Level, level);
        KVADT_StringDatatype::SetValue(record, Field_LevelUnits, plot.GetGridMetricUnit());
        // DrawLevel tests the same capability before it computes the area, so AreaNotComputed does
        // not reach a record.
        KVADT_DoubleDatatype::SetValue(record, Field_Area, Lumara_PhysicalUnit_Area.BaseToDefault(area));
        KVADT_StringDatatype::SetValue(record, Field_AreaUnits,
                                       Lumara_PhysicalUnit_Area.GetDefaultUnitsName());
        KVADT_StringDatatype::SetValue(record, Field_Topology, TopologyName(options.GetContourTopology()));
        canvas.SetAttributeRecord(record);
    }
}

// Every level's contour, computed together (a regular grid is scanned once for all of them) and
// cached by the grid library, so that the calls for single levels that follow find them.
void ComputeAllContours(const LumaraPlot &plot) {
    std::vector<double> levels;
    for (const LevelLink *l = plot.GetContourLevelList().GetHead(); l; l = l->Next)
        levels.push_back(l->Value.Level);
    if (!levels.empty())
        plot.ComputeContours(levels);
}

// Every level's contour once, under a progress display: this is where the expensive contouring
// runs.
void PrecomputeContours(const LumaraPlot &plot) {
    int32_t count = 0;
    for (const LevelLink *l = plot.GetContourLevelList().GetHead(); l; l = l->Next)
        ++count;
    // The levels are computed in a single call, so the display goes from no steps done straight to
    // all of them.
    KV_ProgressReportService_Task task("Computing contours", count);
    ComputeAllContours(plot);
    task.UpdateNumStepsComplete(count);
}

// Draws one level for one stage, using the next link in the list as the inner limit of its band.
// The contour, its area and the style depend on each other's order here: area from the whole
// contour first, then the cut, then the style with that area, then the drawing.
void DrawLevel(KVGIS_Canvas &canvas, const LumaraPlot &plot, KVPIC_DrawStageType stage,
               const LevelLink *link) {
    const Set &options = plot.AccessPlotOptionsSet_ReadOnly();
    const bool takesRecords = canvas.GetCapability(KVGIS_Canvas::Capability_RecordAttribute);
    const bool adjacentRings = options.GetContourTopology() == Set::ContourTopology_AdjacentNestedRings;
    const KVGIS_CoordinateSystem cartesian = plot.GetGridStandardCartesianCoordinateSystem();
    const double level = link->Value.Level;
    // The area a record carries is that of the outline the canvas writes, smoothed as it smooths.
    const auto drawnArea = [&](const KVCG_Polygon &polygon) {
        return KVGIS_ComputeAreaInSquareMeters(canvas.GetPolygonAsDrawn(polygon), cartesian);
    };
    KVCG_Polygon contour = plot.ComputeContour(level);
    // Measured before the next contour may be joined to the polygon below. With adjacent rings the
    // next contour's area is subtracted separately: 500 for this level and 200 for the next record
    // 300, while overlapping polygons record 500. The last level has no next one and keeps its
    // whole area.
    double area = takesRecords ? drawnArea(contour) : AreaNotComputed;
    if (link->Next) {
        const KVCG_Polygon next = plot.ComputeContour(link->Next->Value.Level);
        if (adjacentRings && takesRecords)
            area -= drawnArea(next);
        // An exported polygon has the shape its topology names: a ring with the next contour cut
        // out, or the whole contour. Elsewhere the topology does not matter to the picture: fills
        // are cut to bands so that translucent colours do not add up where contours nest, and the
        // lines stage keeps the contour alone, since a cut one would draw the next level's outline
        // in this level's style too.
        if (canvas.GetDestination() == KVPIC_Canvas::Destination_VectorExport) {
            if (adjacentRings)
                contour = Lumara_ContourPolyDifference(contour, next);
        } else if (stage == KVPIC_DrawStage_Areas) {
            contour = Lumara_ContourPolyDifference(contour, next);
        }
    }
    const Set::ContourStyleType &style = options.GetStyleByID(link->Value.StyleID);
    RealizeContourStyle(canvas, plot, style, level, area);
    if (stage == KVPIC_DrawStage_Lines && style.DrawOutline) {
        // Null info marks the pieces that run along the grid's edge. Removing them leaves open
        // lines that stop at the edge; the fill below still uses the closed polygon, which needs
        // those pieces.
        if (options.GetClipContoursAtEdgeOfGrid())
            canvas.Draw(KVCG_RemoveSegmentsWithMatchingInfo(contour, nullptr));
        else
            canvas.Draw(contour);
    } else if (stage == KVPIC_DrawStage_Areas && style.FillContour) {
        canvas.Fill(contour, false);
    }
}

// Whether the polygon runs along the edge of the grid's defined area anywhere.
bool HasGridEdgePieces(const KVCG_Polygon &polygon) {
    // A polygon without info has no marks to look for and counts as having no edge pieces.
    return polygon.HasInfo() && polygon.ContainsInfo(nullptr);
}

// Keeps its own copies of what the report needs, so the text can be made after the search has
// moved on to other contours.
class ProcessUserPropertiesAtPoint_UserObjectAdaptor_Contour
    : public Lumara_Plot_ProcessUserPropertiesAtPoint_UserObjectAdaptor {
public:
    ProcessUserPropertiesAtPoint_UserObjectAdaptor_Contour(double level, double boundingLevel,
                                                           KV_String unitsSuffix, double area,
                                                           bool notEnclosed, bool smoothed,
                                                           KV_String topologyNote)
        : Level(level), BoundingLevel(boundingLevel), UnitsSuffix(std::move(unitsSuffix)), Area(area),
          NotEnclosed(notEnclosed), Smoothed(smoothed), TopologyNote(std::move(topologyNote)) {}

    KV_String GenerateReport() const override {
        KV_StringStream s;
        s << " Contour\n\n";
        s << " Level = " << Level << UnitsSuffix << "\n";
        s << " Area  = " << Lumara_PhysicalUnit_Area.Format(Area, true) << " ";
        // An exact comparison is enough: Lumara_Plot_SearchForNearestContour passes the level
        // itself when no next contour was subtracted. Levels 10 and 20 with the suffix " m" give
        // "between the 10 and 20 m contours"; 10 and 10 give "inside the 10 m contour".
        if (BoundingLevel == Level)
            s << "inside the " << Level << UnitsSuffix << " contour\n";
        else
            s << "between the " << Level << " and " << BoundingLevel << UnitsSuffix << " contours\n";
        if (NotEnclosed)
            s << "\n Warning: Contour not enclosed by grid.\n";
        // The plot draws smoothed outlines, but the area here is the contour's own: the smoothed
        // outline's area depends on the scale it is drawn at, which the report of the contour areas
        // takes from an export.
        if (Smoothed)
            s << "\n Area of the contour before smoothing.  Plot > Display Contour Areas gives the "
                 "areas of the smoothed contours, as an export records them.\n";
        s << "\n" << TopologyNote << "\n\n";
        return s;
    }

private:
    double Level;
    double BoundingLevel;
    // Empty, or the unit with a space in front, so it can follow a number directly.
    KV_String UnitsSuffix;
    // In square metres; the next contour's area is already taken off where the topology is
    // adjacent rings.
    double Area;
    bool NotEnclosed;
    bool Smoothed;
    KV_String TopologyNote;
};

} // namespace

// Appends the next contour's segments to the first polygon; no intersection is computed and no
// point is moved. The result is a difference only where the next contour lies inside the first and
// nested segments are filled as holes. Both polygons are passed by value, so the caller's stay as
// they were, and an empty next contour returns the first unchanged.
KVCG_Polygon Lumara_ContourPolyDifference(KVCG_Polygon contourPoly, KVCG_Polygon nextContourPoly) {
    for (KVCG_PolygonIterator it = nextContourPoly.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        contourPoly.BeginSegment();
        // The points below are added with an info value, so the polygon must carry info before the
        // first of them.
        if (!contourPoly.HasInfo())
            contourPoly.AddUninitializedInfo();
        // Carrying the info over keeps the grid-edge pieces of the inner outline recognizable when
        // edges are clipped or labels skipped.
        for (; it.IsAnotherPoint(); it.NextPoint())
            contourPoly.AddPoint(it.GetPoint(), nextContourPoly.HasInfo() ? it.GetInfo() : nullptr);
        contourPoly.InsureLastPointEqualsFirst();
        contourPoly.EndSegment();
    }
    return contourPoly;
}

// Runs once per stage and acts only on areas and lines. Canvas settings come first, then the
// contours are computed, then the levels are drawn in list order, so a later level lies over an
// earlier one.
void Lumara_Plot_DrawContours(KVGIS_Canvas &canvas, const LumaraPlot &plot, KVPIC_DrawStageType stage) {
    const Set &options = plot.AccessPlotOptionsSet_ReadOnly();
    if ((stage != KVPIC_DrawStage_Areas && stage != KVPIC_DrawStage_Lines) || !options.GetShowContours())
        return;
    const StyleSurvey survey = SurveyStyles(plot);
    // Leaving here spares the contouring when no level would draw anything in this stage.
    if ((stage == KVPIC_DrawStage_Lines && !survey.Lines) ||
        (stage == KVPIC_DrawStage_Areas && !survey.Fills))
        return;
    // Has to come before the settings below, which a later reset would undo.
    canvas.SetToDefaultGraphicsState();
    canvas.SetLineLabelSpacingInMillimeters(options.GetContourLabelAutomaticSpacing());
    // A contour closed along the grid's edge is labelled only where it is a contour: along the
    // edge, which every level reaching it shares, the labels of all those levels would pile up.
    canvas.SetLineLabelSkippedInfo(nullptr);
    if (options.GetContourSmoothing_SmoothContours())
        canvas.TurnSmoothingOn(KVCG_SmoothingParametersType(
            options.GetContourSmoothing_MinimumSegmentLength(), options.GetContourSmoothing_MaximumAngle(),
            options.GetContourSmoothing_Tension(), SmoothFlag_SmoothWhereDifferent, nullptr));
    else
        canvas.TurnSmoothingOff();
    PrecomputeContours(plot);
    // LumaraPlot::Draw already has such a pair open around its stages, so this one nests inside
    // it. Begin and End test the same flag and must stay matched.
    if (survey.Labels)
        canvas.BeginClippingLinesFromTextAreas();
    canvas.SetCoordinateSystem(plot.GetGridStandardCartesianCoordinateSystem());
    for (const LevelLink *l = plot.GetContourLevelList().GetHead(); l; l = l->Next)
        DrawLevel(canvas, plot, stage, l);
    if (survey.Labels)
        canvas.EndClippingLinesFromTextAreas();
}

// Offers the manager each contour that is near enough to be a candidate, and the manager keeps the
// closest. Hidden contours cannot be picked.
void Lumara_Plot_SearchForNearestContour(
    const LumaraPlot &plot, Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &manager) {
    const Set &options = plot.AccessPlotOptionsSet_ReadOnly();
    if (!options.GetShowContours())
        return;
    const KVGIS_CoordinateSystem cartesian = plot.GetGridStandardCartesianCoordinateSystem();
    const KVGIS_CoordinateSystem projection = plot.GetProjectionCoordinateSystem();
    const bool adjacentRings = options.GetContourTopology() == Set::ContourTopology_AdjacentNestedRings;
    const KV_String unit = plot.GetGridMetricUnit();
    const KV_String unitsSuffix = unit.IsEmpty() ? KV_String() : " " + unit;
    ComputeAllContours(plot);
    for (const LevelLink *l = plot.GetContourLevelList().GetHead(); l; l = l->Next) {
        const KVCG_Polygon contour = plot.ComputeContour(l->Value.Level);
        // The distance is measured in the projection, where the clicked point is given, while
        // areas are computed from the Cartesian contour.
        const double d = KVGIS_Transform(contour, cartesian, projection).CalculateDistanceTo(manager.Point);
        // Tested before the areas, so that they are computed only for contours that may win.
        if (!manager.IsCandidate(d))
            continue;
        double area = KVGIS_ComputeAreaInSquareMeters(contour, cartesian);
        // Stays equal to the level unless a next contour is subtracted below; the report reads
        // that equality as "inside" rather than "between".
        double bounding = l->Value.Level;
        if (adjacentRings && l->Next) {
            bounding = l->Next->Value.Level;
            area -= KVGIS_ComputeAreaInSquareMeters(plot.ComputeContour(bounding), cartesian);
        }
        manager.SetClosestObject(d,
                                 new ProcessUserPropertiesAtPoint_UserObjectAdaptor_Contour(
                                     l->Value.Level, bounding, unitsSuffix, area, HasGridEdgePieces(contour),
                                     options.GetContourSmoothing_SmoothContours(),
                                     options.GetContourAreaTopologyDescription()));
    }
}
