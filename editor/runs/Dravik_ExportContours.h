#pragma once
// The "Export Contours" step of a scenario run: the scenario's combined grid becomes GIS contour
// files beside it. For a grid "Base.grd" they are the polyline shapefile "Base - Contours.shp" with
// its ".shx" index and ".dbf" table (one line per contour level, with the fields "Level" and
// "LevelUnits"), the metadata file "Base - Contours.shp.xml" and the projection file
// "Base - Contours.prj" in the coordinate system chosen for contours. In long-lat, contours across
// the antimeridian are not cut there: their longitudes run on past ±180° about the grid's centre,
// so consecutive vertices stay a grid cell apart and every ring stays one simple ring; the
// metadata's box is the contours' own, its west and east bounds within [-180, 180] (the east one
// below the west one for a box across 180°).

#include "KV_FileName.h"
#include "KV_String.h"

#include <vector>

class Dravik_Case;
class Dravik_MessageSetGenerator;

// Writes the contour files of the grid. With the run options computing no grid, the earlier files
// (all but the projection file) are deleted and nothing is written. Throws a KV_Exception when the
// grid is missing, when the contours settings hold no levels, and on any failure of reading or
// writing. A UTM system whose zone is not fixed (it follows each point's longitude) cannot hold one
// set of lines: the set is written in the zone of the grid's centre, which a note in the messages
// (when given) names. Answers whether the projection file was written: not for a contour
// coordinate system that a .prj file cannot express, the local flat-earth one (an older
// projection file goes).
bool Dravik_ExportContours(Dravik_Case &aCase, const KV_FileName &gridFile,
                           Dravik_MessageSetGenerator *messages = nullptr);

// Deletes the contour files an earlier export left beside the grid, all but the projection file.
void Dravik_DeleteContourFiles(const KV_FileName &gridFile);
// The files Dravik_DeleteContourFiles deletes, whether they exist or not.
std::vector<KV_FileName> Dravik_GetContourFileNames(const KV_FileName &gridFile);

// A file of the grid's contour set: the grid's name with the base "<grid base> - Contours" and the
// extension given.
KV_FileName Dravik_GetContourFileName(const KV_FileName &gridFile, const KV_String &extension);
