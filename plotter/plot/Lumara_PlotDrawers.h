#pragma once
// The layer drawers of a plot. The plot's drawing calls all of them for every stage, in a fixed
// order (background maps, area annotations, colour gradient, grid points, line annotations, point
// annotations, contours, contouring cells); each decides from the stage and its show option
// whether it draws.

#include "KVCG_Line.h"
#include "KVPIC_DrawStageType.h"
#include "KV_String.h"

class KVGIS_Canvas;
class LumaraPlot;

void Lumara_Plot_DrawBackgroundMaps(KVGIS_Canvas &canvas, const LumaraPlot &plot, KVPIC_DrawStageType stage);
void Lumara_Plot_DrawAreaAnnotations(KVGIS_Canvas &canvas, const LumaraPlot &plot, KVPIC_DrawStageType stage);
void Lumara_Plot_DrawColorGradient(KVGIS_Canvas &canvas, const LumaraPlot &plot, KVPIC_DrawStageType stage);
void Lumara_Plot_DrawGridPoints(KVGIS_Canvas &canvas, const LumaraPlot &plot, KVPIC_DrawStageType stage);
void Lumara_Plot_DrawLineAnnotations(KVGIS_Canvas &canvas, const LumaraPlot &plot, KVPIC_DrawStageType stage);
void Lumara_Plot_DrawPointAnnotations(KVGIS_Canvas &canvas, const LumaraPlot &plot,
                                      KVPIC_DrawStageType stage);
// Whether the plot draws a point feature of the category and proper name: its point annotations
// are shown and the first rule matching the feature shows it.
bool Lumara_Plot_DrawsPointFeature(const LumaraPlot &plot, const KV_String &category, const KV_String &name);
void Lumara_Plot_DrawContours(KVGIS_Canvas &canvas, const LumaraPlot &plot, KVPIC_DrawStageType stage);
void Lumara_Plot_DrawContouringCells(KVGIS_Canvas &canvas, const LumaraPlot &plot, KVPIC_DrawStageType stage);

// The band between a level and the next: the contour with every ring of the next level's contour
// appended. Relies on the next region lying inside this one and on even-odd filling, so that the
// appended rings become holes.
KVCG_Polygon Lumara_ContourPolyDifference(KVCG_Polygon contourPoly, KVCG_Polygon nextContourPoly);
