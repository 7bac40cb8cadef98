#pragma once
// The questions asked of a whole grid file: where its data are defined (the DAPY polygon, else the
// union of its GRID rectangles and of the hulls of its in-range DPAL points), how many valid points
// it has, its smallest and largest valid values, and the contour polygon of a level clipped to the
// defined area. Point counts are cached under the grid checksum, contours under the tree checksum.

#include "SRBGF_SectionTree.h"

#include "KVCG_Line.h"

#include <vector>

struct SRBGF_SectionTreeUtil_ExtremeGridPointsStruct {
    double Minimum = 0;
    double Maximum = 0;
};

// In the section tree coordinate system.
KVCG_Polygon SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(const SRBGF_SectionTree &tree);
void SRBGF_SectionTreeUtil_SetDefinedAreaPolygon(SRBGF_SectionTree &tree, const KVCG_Polygon &polygon);
int32_t SRBGF_SectionTreeUtil_GetNumGridPoints(const SRBGF_SectionTree &tree);
// Whether the tree holds at least one valid data point, as the count would find it: the walk stops
// at the first, so that a grid of data answers at once.
bool SRBGF_SectionTreeUtil_HasGridPoints(const SRBGF_SectionTree &tree);
// Without valid points the minimum stays the largest float and the maximum the lowest.
SRBGF_SectionTreeUtil_ExtremeGridPointsStruct
SRBGF_SectionTreeUtil_FindExtremeGridPoints(const SRBGF_SectionTree &tree);
// Whether the grid's defined area encloses any area, so that its data can have contours: a grid of
// one row or one column of nodes, or of points on one line, encloses none.
bool SRBGF_SectionTreeUtil_CanBeContoured(const SRBGF_SectionTree &tree);
// In the standard Cartesian coordinate system; empty for a grid that cannot be contoured.
KVCG_Polygon SRBGF_SectionTreeUtil_ComputeContour(const SRBGF_SectionTree &tree, SRBGF_Float level);
// Element k is SRBGF_SectionTreeUtil_ComputeContour of levels[k]; the levels not cached yet are
// contoured together, in one pass over a regular grid.
std::vector<KVCG_Polygon> SRBGF_SectionTreeUtil_ComputeContours(const SRBGF_SectionTree &tree,
                                                                const std::vector<SRBGF_Float> &levels);
