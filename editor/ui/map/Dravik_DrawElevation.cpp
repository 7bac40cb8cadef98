/*
 * Draws the elevation chunk as source areas or as contours, whichever its display mode asks for.
 * Contour levels are worked out in display units, from a round spacing and a start at or below the
 * grid's minimum, then converted to base units, in which the grid traces the lines. The lines come
 * back in the order of the levels, and colour, width and label are chosen level by level while
 * drawing.
 */
#include "Dravik_DrawElevation.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_DrawTerrainSupport.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_Picture.h"

#include "KVGIS_Canvas.h"
#include "KV_Assert.h"
#include "KV_Math.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
const char *const SourceFile = "editor/ui/map/Dravik_DrawElevation";

constexpr double FlatRangeInDisplayUnits = 1e-6;
// Widens the range a little so that N levels always fit between min and max.
constexpr double RangeWidening = 1.00000001;
constexpr double Ln10 = 2.302585092994046;
// The counts of primary levels that the plot options dialog offers.
constexpr int32_t MinNumPrimaryLevels = 2;
constexpr int32_t MaxNumPrimaryLevels = 100;

const char *const MissingGridText = "An up-to-date elevation grid is not available.\n"
                                    "Edit the elevation data sources (if necessary),\n"
                                    "then press the \"Create Elevation Grid\" button.";

// 1, 2, 5 or 10 times the power of ten, by the leading factor of the raw spacing.
double RoundSpacing(double rawSpacing) {
    // The logarithm needs a positive value. Dravik_ComputeElevationContourLevels passes at least
    // 1e-6 / 100, since it drops flatter ranges and limits the count to 100.
    if (rawSpacing <= 0)
        KV_Math_RaiseLogError();
    // Floor, not truncation, keeps spacings below one right: 0.04 has logarithm -1.4, so e is -2,
    // p is 0.01, c1 is 4 and the result is 0.05.
    const int32_t e = static_cast<int32_t>(std::floor(std::log10(rawSpacing)));
    const double p = std::exp(e * Ln10);
    const double c1 = rawSpacing / p;
    KV_AssertText(c1 >= 1.0 && c1 < 10.0, "C1 >= 1.0 and C1 < 10.0", SourceFile);
    if (c1 < 1.5)
        return p;
    if (c1 < 3)
        return 2 * p;
    if (c1 < 7.5)
        return 5 * p;
    return 10 * p;
}

// The highest primary level at or below min, from the multiple of the spacing nearest to min
// rounded to a whole display unit.
double LowestPrimaryLevel(double min, double spacing) {
    // With min 130 and spacing 50, k is 3 and level 150, and the loop below steps down to 100.
    // With min 0.68 and spacing 0.1, rounding gives 1, the correction brings it to 0.7 and the
    // loop to 0.6.
    const double k = std::ceil(min / spacing - 0.5);
    double level = std::ceil(k * spacing - 0.5);
    // Rounding to a whole unit can move far from min when the spacing is below one unit.
    if (level - spacing > min)
        level -= std::floor((level - min) / spacing) * spacing;
    while (level > min) {
        const double lower = level - spacing;
        // Stops when the spacing is too small to change a double of this size; the loop would
        // otherwise never end.
        if (!(lower < level))
            break;
        level = lower;
    }
    KV_AssertText(level <= min, "LowestPrimaryContourLevel_DisplayUnits <= MinValue_DisplayUnits",
                  SourceFile);
    return level;
}

// A chunk outside a case takes the current case's units, and the default units serve when there is
// no case or no metrics.
const KVPU_PhysicalUnitsCategory &ShortDistanceUnits(const Dravik_Chunk_Elevation *chunk) {
    Dravik_Case *aCase = chunk->GetContainingCase();
    if (!aCase)
        aCase = Dravik_GetCurrentCase();
    const Dravik_Chunk_Metrics *metrics = aCase ? Dravik_GetMetrics(*aCase) : nullptr;
    return metrics ? metrics->GetUnits_ShortDistance() : GetDefaultValue_Units_ShortDistance();
}

void DrawSources(const Dravik_Chunk_Elevation *chunk, Dravik_ChunkDrawContext &context) {
    const Dravik_Chunk_PlotOptions *o = context.PlotOptions;
    std::vector<KVCG_Polygon> polygons;
    for (const Dravik_ElevationDataSource &source : chunk->GetElevationDataSourceList().GetSources())
        polygons.push_back(source.GetBoundingPolygonInStoreageCoords());
    Dravik_DrawTerrainSourceAreas(
        context, Dravik_GetElevationDefaultHomeView(), polygons,
        {o->GetElevation_GridArea_FillColor(), o->GetElevation_GridArea_FillOpacity(),
         o->GetElevation_DataSourceArea_FillColor(), o->GetElevation_DataSourceArea_FillOpacity()});
}

void DrawContours(const Dravik_Chunk_Elevation *chunk, Dravik_ChunkDrawContext &context) {
    const Dravik_Chunk_PlotOptions *o = context.PlotOptions;
    const KVPU_PhysicalUnitsCategory &units = ShortDistanceUnits(chunk);
    const std::vector<ContourLevelInfoStruct> levels = Dravik_ComputeElevationContourLevels(
        units.BaseToDefault(Dravik_ElevationGrid_GetMinValue()),
        units.BaseToDefault(Dravik_ElevationGrid_GetMaxValue()), o->GetElevation_NumPrimaryContourLevels(),
        o->GetElevation_NumSecondaryContourLevels());
    // A flat grid ends here, before any canvas setting is changed.
    if (levels.empty())
        return;

    KVGIS_Canvas &canvas = context.Canvas;
    canvas.SetTextColor(o->GetElevation_PrimaryContourColor());
    canvas.SetFont(o->GetElevation_ContourLabelFont());
    if (o->GetElevation_SmoothContours())
        canvas.TurnSmoothingOn();
    else
        canvas.TurnSmoothingOff();
    const bool label = o->GetElevation_LabelContours();
    // Must be matched by the End call after the loop, so nothing in between may return.
    if (label)
        canvas.BeginClippingLinesFromTextAreas();
    std::vector<double> meterLevels;
    for (const ContourLevelInfoStruct &level : levels)
        meterLevels.push_back(units.DefaultToBase(level.Value));
    // The drawing loop pairs lines[k] with levels[k], so meterLevels must keep the order and
    // length of levels.
    const std::vector<KVCG_Line> lines = Dravik_ElevationGrid_GetContourLines(meterLevels);
    for (size_t k = 0; k < levels.size(); ++k) {
        const ContourLevelInfoStruct &level = levels[k];
        const double meters = meterLevels[k];
        canvas.SetDrawingColor(level.IsPrimary ? o->GetElevation_PrimaryContourColor()
                                               : o->GetElevation_SecondaryContourColor());
        canvas.SetLineWidthInMillimeters(level.IsPrimary
                                             ? o->GetElevation_PrimaryContourThicknessInMillimeters()
                                             : o->GetElevation_SecondaryContourThicknessInMillimeters());
        // Labelling is turned off for each secondary level, which would otherwise follow a primary
        // one with its label text still set.
        if (label && level.IsPrimary)
            canvas.SetLineLabelText(units.Format(meters, true));
        else
            canvas.TurnLineLabelingOff();
        canvas.ProjectionDraw(context.PlaneToProjection.Transform(lines[k]));
    }
    if (label)
        canvas.EndClippingLinesFromTextAreas();
}
} // namespace

std::vector<ContourLevelInfoStruct>
Dravik_ComputeElevationContourLevels(double min, double max, int32_t numPrimary, int32_t numSecondary) {
    std::vector<ContourLevelInfoStruct> levels;
    // Written as a negation so that a NaN limit also gives no levels.
    if (!(max - min >= FlatRangeInDisplayUnits))
        return levels;
    const int32_t n = std::clamp(numPrimary, MinNumPrimaryLevels, MaxNumPrimaryLevels);
    // For 130 to 870 and 10 primary levels the raw spacing is 74, which rounds to 50; with 4
    // secondary levels those are 10 apart.
    const double spacing = RoundSpacing((max - min) * RangeWidening / n);
    const double secondarySpacing = spacing / (numSecondary + 1);
    // The start can lie several spacings below min: 0.43 with spacing 0.05 gives 0, which the step
    // below lifts to 0.40.
    double level = LowestPrimaryLevel(min, spacing);
    // Groups that lie wholly below min add nothing; start at the last of them.
    if (level + spacing <= min)
        level += std::floor((min - level) / spacing) * spacing;
    // Each pass adds a primary level and then its secondaries, which keeps the list ascending. The
    // first primary is often below min and left out, yet its secondaries may count: from 130 with
    // spacing 50, 100 is dropped but 140 is kept.
    while (level <= max) {
        if (min < level && level < max)
            levels.push_back({level, true});
        for (int32_t j = 1; j <= numSecondary; ++j) {
            const double secondary = level + j * secondarySpacing;
            if (min < secondary && secondary < max)
                levels.push_back({secondary, false});
        }
        const double next = level + spacing;
        if (!(next > level))
            break;
        level = next;
    }
    return levels;
}

void Dravik_DrawElevation(const Dravik_Chunk_Elevation *chunk, Dravik_ChunkDrawContext &context) {
    if (!context.PlotOptions)
        return;
    switch (chunk->GetMapDisplayMode()) {
    case Dravik_Chunk_Elevation::MapDisplayMode_DataSources:
        DrawSources(chunk, context);
        return;
    case Dravik_Chunk_Elevation::MapDisplayMode_Grid:
        // The missing-grid message is requested in whatever stage is being drawn, the contours
        // only in the lines stage.
        if (!Dravik_ElevationGrid_IsGridAvailable())
            Dravik_DrawMissingTerrainGridMessage(context, MissingGridText);
        else if (context.DrawStage == KVPIC_DrawStage_Lines)
            DrawContours(chunk, context);
        return;
    }
    KV_AssertFailed("false", SourceFile);
}
