#pragma once
// Building, keeping and writing the case's elevation and impedance grids. Both are built by the
// same steps from their chunk's source list; Dravik_ElevationGrid.h and Dravik_ImpedanceGrid.h give
// the two families' entry points.

#include "Dravik_Chunk.h"
#include "Dravik_TerrainDataSource.h"

#include "KVCG_RegularGridScalarField.h"
#include "KV_Array.h"

#include "KV_FileName.h"
#include "KV_UID.h"
#include <map>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

// What building needs of the model runs: where the grid files lie beside the case. The run
// support fills it in.
struct Dravik_TerrainGridHooks {
    // The grid file of the case: its folder and base name with the extension "elv" or "imp"; a
    // null name while the case has no file.
    std::function<KV_FileName(Dravik_TerrainFamily)> GetGridFileName;
};
Dravik_TerrainGridHooks &Dravik_GetTerrainGridHooks();

// The grid last built (or loaded) of one family, process-wide. The grid counts as current only
// while OptionsChecksum is not null.
struct Dravik_TerrainGridCache {
    std::unique_ptr<KVCG_RegularGridScalarField> ScalarField;
    double MinValue = 0.0;
    double MaxValue = 0.0;
    KV_UID OptionsChecksum;
    // Grid file checksums whose file is known not to load.
    std::set<KV_UID> FailedFileLoadChecksums;
    // Elevation: contour lines by exact level. Impedance: the last band table and the digest of
    // the level list it was made for (null whenever the grid changes).
    std::map<double, KVCG_Line> ContourLines;
    KV_Array<KVCG_Polygon> PartitionPolyTable;
    KV_UID PartitionKey;
    // How often a contour or band table was computed rather than taken from the cache.
    int32_t NumComputations = 0;
};
Dravik_TerrainGridCache &Dravik_GetTerrainGridCache(Dravik_TerrainFamily family);

// The node layout a grid area and a requested spacing give: the extent over the spacing rounded to
// whole cells (halves down), at least 3 nodes each way, spacings that span the area exactly.
struct Dravik_TerrainGridLayout {
    int32_t NI = 0;
    int32_t NJ = 0;
    double DI = 0.0;
    double DJ = 0.0;
};
// Refuses, naming the chunk and the setting, an area or spacing that is not positive and a node
// count that the file or the memory cannot hold.
Dravik_TerrainGridLayout Dravik_ComputeTerrainGridLayout(const Dravik_BBox &area, double spacing,
                                                         const char *chunkName);

Dravik_BBox Dravik_TerrainGrid_ComputeGridBBoxInPlaneCoords(Dravik_Case &aCase, Dravik_TerrainFamily family);
// The node layout of the family's grid from the case's present options; refuses as
// Dravik_ComputeTerrainGridLayout does, and a case without the family's chunk.
Dravik_TerrainGridLayout Dravik_TerrainGrid_ComputeGridLayout(Dravik_Case &aCase,
                                                              Dravik_TerrainFamily family);
// The inputs a grid is built from: the chunk's full checksum, the reference point elevation
// (elevation only), its location, and the noise grid's full checksum when the area follows it.
KV_UID Dravik_TerrainGrid_GetOptionsChecksum(Dravik_Case &aCase, Dravik_TerrainFamily family);
// The options checksum, then the grid file's absolute path in upper case.
KV_UID Dravik_TerrainGrid_GetFileChecksum(Dravik_Case &aCase, Dravik_TerrainFamily family);
// Builds, keeps and writes the grid of the current case. On any failure the grid file is deleted,
// the grid is left unavailable and the error passes on unchanged.
void Dravik_TerrainGrid_CreateGrid(Dravik_TerrainFamily family);
// The tagged 1.x grid file of a built grid, as bytes.
std::string Dravik_TerrainGrid_FormatFile(Dravik_Case &aCase, Dravik_TerrainFamily family,
                                          const KVCG_RegularGridScalarField &grid,
                                          const KV_UID &optionsChecksum);

// Whether the grid in memory, or failing that the grid file, was built from the case's present
// options. A missing, foreign or corrupt file answers false, and is not read again for these options
// and this file.
bool Dravik_TerrainGrid_IsGridAvailable(Dravik_TerrainFamily family);
// Reads the grid file into the cache; a file that does not load leaves the options checksum null.
void Dravik_TerrainGrid_LoadGrid(Dravik_TerrainFamily family);
// The value at a point in storage coordinates: elevation interpolated, impedance of the nearest
// node (a point midway goes to the west or south node); the case's default outside the grid or
// without an available grid.
double Dravik_TerrainGrid_GetValueAtPoint(Dravik_TerrainFamily family, const KV_Point<double> &storagePoint);
// Elevation: the contour line at the level, computed once until the grid changes.
KVCG_Line Dravik_ElevationGrid_GetContourLine(double level);
// Elevation: the contour lines of many levels, element k that of levels[k]; the levels not cached
// yet are computed together.
std::vector<KVCG_Line> Dravik_ElevationGrid_GetContourLines(const std::vector<double> &levels);
// Impedance: the grid split into bands by the levels, kept for the caller's level list in its order.
const KV_Array<KVCG_Polygon> &Dravik_ImpedanceGrid_GetPartitionPolyTable(const KV_Array<double> &levels);
