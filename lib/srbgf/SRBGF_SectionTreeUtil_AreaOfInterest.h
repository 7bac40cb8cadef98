#pragma once
// Where a grid file lies as a whole: the rectangle of a given coordinate system that covers its data
// (its grids, else its defined-area polygon, else its geographic features, else the unit square), and
// the standard Cartesian coordinate system, the metric, unrotated X-Y system in which scalar fields,
// contours and grid areas are built. The latter is centred on the CART reference point, or on the
// centre of the area of interest, and cached on the tree.

#include "SRBGF_SectionTree.h"

#include "KVGIS_CoordinateSystem.h"

KVGIS_BBox SRBGF_SectionTreeUtil_FindAreaOfInterest(const SRBGF_SectionTree &tree,
                                                    const KVGIS_CoordinateSystem &target);
// The three sources of that rectangle on their own; each answers false when the tree has none.
bool SRBGF_SectionTreeUtil_FindAreaOfInterest_UseGrids(const SRBGF_SectionTree &tree,
                                                       const KVGIS_CoordinateSystem &target, KVGIS_BBox &box);
bool SRBGF_SectionTreeUtil_FindAreaOfInterest_UseDefinedAreaPolygon(const SRBGF_SectionTree &tree,
                                                                    const KVGIS_CoordinateSystem &treeSystem,
                                                                    const KVGIS_CoordinateSystem &target,
                                                                    KVGIS_BBox &box);
bool SRBGF_SectionTreeUtil_FindAreaOfInterest_UseGeographicFeatures(const SRBGF_SectionTree &tree,
                                                                    const KVGIS_CoordinateSystem &target,
                                                                    KVGIS_BBox &box);
KVGIS_CoordinateSystem
SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(const SRBGF_SectionTree &tree);
