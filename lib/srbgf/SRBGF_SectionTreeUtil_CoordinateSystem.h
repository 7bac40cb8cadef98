#pragma once
// Where a grid file's coordinates lie: the datum used for every coordinate system of a file and the
// section tree coordinate system, in which grid origins, data points, the defined area and features
// are given (the CART's local X-Y system, else the UTMC's UTM zone, else longitude and latitude).

#include "SRBGF_SectionTree.h"

#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_Datum.h"

// Always the application's default datum; the tree is not consulted.
KVGIS_Datum SRBGF_SectionTreeUtil_GetDatum(const SRBGF_SectionTree &tree);
// Built on every call.
KVGIS_CoordinateSystem SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(const SRBGF_SectionTree &tree);
