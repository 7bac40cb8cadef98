/*
 * Turns a plot's contour levels into a fixed-width table of areas and shows it in a dialog. The
 * levels are sorted, contoured in one call, measured by ExportedArea and turned into finished text
 * rows; only then is the table laid out, because the column widths depend on the longest text.
 * Areas are those of smoothed contours when the plot smooths and an export scale is given. The
 * note below the table makes the same test again, so the two places must change together.
 */
#include "Lumara_ContourAreas.h"

#include "KVCG_AffineTransformation.h"
#include "KVCG_Smooth.h"
#include "KVF_PLUGIN_DocumentManager.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVGIS_CoordinateSystemTransformation.h"
#include "KVGIS_GeodesicSupport.h"
#include "KVGIS_MapScale.h"
#include "KV_Assert.h"
#include "KV_ProgressReportService.h"
#include "KV_ToString.h"
#include "Lumara_PhysicalUnits.h"
#include "Lumara_Plot.h"
#include "Lumara_StringSymbolReplacers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The cells are finished text, since the layout measures the strings themselves.
struct ReportRowType {
    std::string Label;
    std::string Area;
    bool NotEnclosed = false;
};

// The length is passed along, so the copy does not stop at a zero byte.
std::string Bytes(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// The text centred in the width; the odd blank goes to the left. A text wider than the field
// stands as it is.
std::string Centred(const std::string &text, size_t width) {
    // This return also keeps the unsigned subtraction below from wrapping round.
    if (text.size() >= width)
        return text;
    const size_t extra = width - text.size();
    // For "Area" in a width of 9, extra is 5 and right is 2, which leaves 3 blanks on the left.
    const size_t right = extra / 2;
    return std::string(extra - right, ' ') + text + std::string(right, ' ');
}

// An area in the user's unit, never in E-notation: five significant digits, but whole units at
// or above 100,000 (a field of square metres), the digits grouped by thousands.
std::string AreaText(double area) {
    // The magnitude is compared, so a negative difference between two contours is formatted by the
    // same rule. An area of 123456.7 is rounded to 123457 before it is grouped.
    if (std::fabs(area) >= 100000)
        return Bytes(KV_ToString(static_cast<long long>(std::llround(area)), ","));
    return Bytes(KV_ToString(area, "[precision=5][showexponent=never],"));
}

std::string LevelText(double level) {
    return Bytes(Lumara_StringSymbolReplacers_ContourContext::FormatLevel(level));
}

// Whether the polygon runs along the edge of the grid's defined area somewhere: the contouring
// marks such pieces with empty segment information.
bool RunsAlongGridEdge(const KVCG_Polygon &polygon) {
    // A polygon without segment information counts as not touching the edge; the null entry is
    // looked for only when there is information to search.
    return polygon.HasInfo() && polygon.ContainsInfo(nullptr);
}

bool SmoothsContours(const LumaraPlot &plot) {
    return plot.AccessPlotOptionsSet_ReadOnly().GetContourSmoothing_SmoothContours();
}

// The area of a contour as an export at the scale records it: the contour is drawn in the plot's
// projection, in millimetres at the scale, where the canvas smooths it with the plot's parameters.
class ExportedArea {
public:
    // Smooth needs both a scale and the plot's smoothing option. Without them the transformations
    // stay as default-constructed, and the call operator returns before it would use them.
    ExportedArea(const LumaraPlot &plot, const KVGIS_MapScale *exportScale)
        : Cartesian(plot.GetGridStandardCartesianCoordinateSystem()),
          Smooth(exportScale && SmoothsContours(plot)),
          Parameters(SmoothingParameters(plot.AccessPlotOptionsSet_ReadOnly())) {
        if (!Smooth)
            return;
        ToProjection = KVGIS_GetTransformation(Cartesian, plot.GetProjectionCoordinateSystem());
        FromProjection = KVGIS_GetTransformation(plot.GetProjectionCoordinateSystem(), Cartesian);
        // At a scale ratio of 25000 this is 1000 / 25000 = 0.04, so 500 projection units become 20
        // mm on the drawing.
        const double millimetersPerUnit = 1000 / exportScale->GetScaleRatio();
        ToMillimeters = KVCG_AffineTransformation(0, millimetersPerUnit, 0, 0, 0, millimetersPerUnit);
        FromMillimeters =
            KVCG_AffineTransformation(0, 1 / millimetersPerUnit, 0, 0, 0, 1 / millimetersPerUnit);
    }
    // Both branches measure in the grid's Cartesian system, so smoothed and unsmoothed areas are
    // comparable. The smoothing itself has to happen in millimetres, because its minimum segment
    // length would mean a different distance in ground units. Afterwards the two conversions are
    // undone in reverse order: millimetres first, then the projection.
    double operator()(const KVCG_Polygon &contour) const {
        if (!Smooth)
            return KVGIS_ComputeAreaInSquareMeters(contour, Cartesian);
        const KVCG_Polygon drawn = FromProjection.Transform(FromMillimeters.Transform(
            KVCG_Smooth(ToMillimeters.Transform(ToProjection.Transform(contour)), Parameters)));
        return KVGIS_ComputeAreaInSquareMeters(drawn, Cartesian);
    }

private:
    // The parameters with which the plot's drawing turns the canvas's smoothing on.
    static KVCG_SmoothingParametersType SmoothingParameters(const LumaraPlotOptionsSet &o) {
        return KVCG_SmoothingParametersType(
            o.GetContourSmoothing_MinimumSegmentLength(), o.GetContourSmoothing_MaximumAngle(),
            o.GetContourSmoothing_Tension(), SmoothFlag_SmoothWhereDifferent, nullptr);
    }

    KVGIS_CoordinateSystem Cartesian;
    bool Smooth;
    KVCG_SmoothingParametersType Parameters;
    KVGIS_CoordinateSystemTransformation ToProjection, FromProjection;
    KVCG_AffineTransformation ToMillimeters, FromMillimeters;
};

// Under nested rings a row is its own contour's area less that of the next higher level. Levels
// 10, 20 and 30 with contour areas 500, 300 and 100 give "10 to 20" with 200, "20 to 30" with 200
// and "> 30" with 100. Without rings each row keeps its whole contour area.
std::vector<ReportRowType> ComputeRows(const LumaraPlot &plot, const KVGIS_MapScale *exportScale) {
    const ExportedArea areaOf(plot, exportScale);
    const bool rings = plot.AccessPlotOptionsSet_ReadOnly().GetContourTopology() ==
                       LumaraPlotOptionsSet::ContourTopology_AdjacentNestedRings;
    std::vector<LumaraPlot::ContourLevelInfoType> levels;
    for (auto *l = plot.GetContourLevelList().GetHead(); l; l = l->Next)
        levels.push_back(l->Value);
    // Sorting comes before the values are collected, so that levels, values and contours share one
    // index. The ring subtraction also needs entry i + 1 to be the next higher level.
    std::sort(levels.begin(), levels.end());
    KV_ProgressReportService_Task task("Computing contours", int32_t(levels.size()));
    std::vector<double> values;
    for (const LumaraPlot::ContourLevelInfoType &level : levels)
        values.push_back(level.Level);
    // Every level from one call: a regular grid finds them all in one pass over the grid.
    const std::vector<KVCG_Polygon> contours = plot.ComputeContours(values);
    std::vector<ReportRowType> rows;
    for (size_t i = 0; i < levels.size(); ++i) {
        const double level = levels[i].Level;
        const KVCG_Polygon &contour = contours[i];
        double area = areaOf(contour);
        ReportRowType row;
        // For a ring, only the contour of its lower level is tested.
        row.NotEnclosed = RunsAlongGridEdge(contour);
        // The highest level has no next contour to subtract, so it falls to the "> level" form
        // even under rings.
        if (rings && i + 1 < levels.size()) {
            const double next = levels[i + 1].Level;
            row.Label = LevelText(level) + " to " + LevelText(next);
            area -= areaOf(contours[i + 1]);
        } else {
            row.Label = "> " + LevelText(level);
        }
        // The areas are in square metres up to here; the conversion to the user's unit comes after
        // the subtraction.
        row.Area = AreaText(Lumara_PhysicalUnit_Area.BaseToDefault(area));
        rows.push_back(row);
        task.UpdateNumStepsComplete(int32_t(i + 1));
    }
    KV_AssertText(rows.size() == levels.size(), "NumContours == ContourCount", "Lumara_ContourAreas");
    return rows;
}

} // namespace

// The rows are walked twice: first to find the column widths and whether a mark is needed, then to
// write them.
KV_String Lumara_ContourAreas::GenerateReport(const LumaraPlot &plot, const KVGIS_MapScale *exportScale) {
    const std::string metricType = Bytes(plot.GetGridMetricType());
    const std::string metricUnit = Bytes(plot.GetGridMetricUnit());
    const std::string areaHeading = "Area";
    const std::string areaUnit = Bytes(Lumara_PhysicalUnit_Area.GetDefaultUnitsName());
    const std::vector<ReportRowType> rows = ComputeRows(plot, exportScale);

    size_t w1 = std::max(metricType.size(), metricUnit.size());
    size_t w2 = std::max(areaHeading.size(), areaUnit.size());
    bool anyNotEnclosed = false;
    for (const ReportRowType &row : rows) {
        w1 = std::max(w1, row.Label.size());
        w2 = std::max(w2, row.Area.size());
        anyNotEnclosed = anyNotEnclosed || row.NotEnclosed;
    }
    // The marks of levels not enclosed take five more columns.
    const size_t width = w1 + w2 + 5 + (anyNotEnclosed ? 5 : 0);

    std::string text = "\n";
    text += " " + Centred("Contour Areas", width) + "\n\n";
    text += "  " + Centred(metricType, w1) + "   " + Centred(areaHeading, w2) + "\n";
    text += "  " + Centred(metricUnit, w1) + "   " + Centred(areaUnit, w2) + "\n";
    // The rule starts after one blank and overhangs the rows by a column on each side. With w1 =
    // 8, w2 = 7 and no marks, the width is 20: rows take 2 + 8 + 3 + 7 = 20 characters, while the
    // rule ends in column 21.
    text += " " + std::string(width, '-') + "\n";
    for (const ReportRowType &row : rows)
        text += "  " + Centred(row.Label, w1) + "   " + Centred(row.Area, w2) +
                (row.NotEnclosed ? "  ***" : "") + "\n";
    if (anyNotEnclosed)
        text += "\n *** Warning: Contour(s) not enclosed by grid.\n";
    // A plot that does not smooth gets no note, as its contours have only one form.
    if (SmoothsContours(plot))
        text += exportScale ? "\n Areas of the smoothed contours, as an export at a scale of 1:" +
                                  Bytes(KV_ToString(exportScale->GetScaleRatio(), "[precision=10]")) +
                                  " smooths them.\n"
                            : std::string("\n Areas of the contours before smoothing.\n");
    text += "\n" + Bytes(plot.AccessPlotOptionsSet_ReadOnly().GetContourAreaTopologyDescription()) + "\n\n";
    return KV_String(text.c_str());
}

void Lumara_DisplayContourAreas(const LumaraPlot &plot, const KVGIS_MapScale *exportScale) {
    const KV_String report = Lumara_ContourAreas::GenerateReport(plot, exportScale);
    KVF_SimpleTextReportDialogBox dialog(report, "Contour Areas",
                                         KVF_SimpleTextReportDialogBox::Options_FixedWidthFont);
    dialog.AddHelpTopic("Lumara_DisplayingContourAreas_id", 0);
    dialog.Run();
}
