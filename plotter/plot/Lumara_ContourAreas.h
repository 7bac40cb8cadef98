#pragma once
// The contour-area report: the area inside each contour level of a plot, as a fixed-width table
// headed by the grid's metric and unit, with the area in the user's default area unit. Under the
// "Adjacent Nested Rings" topology each row but the highest is the ring between a level and the
// next; a level whose contour runs along the edge of the grid's defined area is marked "  ***" and
// a warning follows the table.

#include "KV_String.h"

class KVGIS_MapScale;
class LumaraPlot;

namespace Lumara_ContourAreas {
// The report's text, one line per line end. Where the plot smooths its contours, an export writes
// the smoothed outlines, smoothed in millimetres at the export's scale: given that scale, the areas
// are those of the outlines smoothed so, the areas an export at that scale records; without it,
// those of the contours before smoothing. A line below the table says which.
KV_String GenerateReport(const LumaraPlot &plot, const KVGIS_MapScale *exportScale = nullptr);
} // namespace Lumara_ContourAreas

// Shows the report in a modal text report dialog titled "Contour Areas".
void Lumara_DisplayContourAreas(const LumaraPlot &plot, const KVGIS_MapScale *exportScale = nullptr);
