#pragma once
// What the route model Rivvel holds of a case beyond what the pages hold: its tables' sizes
// (RIV_TableSizes.h) and how coarse the grid may be for the operating areas it is to catch. In a case
// that runs Rivvel, the check names each object beyond them with the count or the area and the
// model's limit, before any model runs, so that a run never stops in Rivvel after the other models
// have run.

#include "KVGIS_CoordinateSystemTransformation.h"
#include "KV_Point.h"

#include <cstdint>
#include <functional>

class Dravik_Case;
class Dravik_Chunk;
class Dravik_Chunk_Grid;
class Dravik_MessageSetGenerator;

// The grid as Rivvel's input file gives it (ft): its edges rounded to whole feet, and the points a
// side; the model takes its spacing from the edges.
struct Dravik_RivvelDeckGrid {
    double LeftX, RightX, LowerY, UpperY;
    int32_t NX, NY;
    double SpacingX() const { return (RightX - LeftX) / (NX - 1); }
    double SpacingY() const { return (UpperY - LowerY) / (NY - 1); }
};
Dravik_RivvelDeckGrid Dravik_GetRivvelDeckGrid(const Dravik_Chunk_Grid &grid);

// A location as Rivvel's input file gives it: its X and Y (ft, from Dravik_GetStoreageToINSFileXY-
// Transformation) rounded to whole feet.
KV_Point<double> Dravik_GetRivvelDeckXY(const KVGIS_CoordinateSystemTransformation &storageToDeck,
                                        const KV_Point<double> &location);

// The objects that hold a value beyond their page, which are not laid out.
using Dravik_BeyondPageLimitsTest = std::function<bool(const Dravik_Chunk *)>;

// The number of each kind of object Rivvel is given, and the points of each area's boundary, each
// route's layout and each airspace profile's altitude bands, against the tables that hold them.
void Dravik_CheckRouteModelTables(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator,
                                  const Dravik_BeyondPageLimitsTest &beyondLimits);

// Each operating area must cover at least the share of a grid cell that Rivvel asks of it, or the
// grid's spacing is too large to catch it: the area and the cell as the input file gives them, in
// whole feet, so that an area at the limit is judged as the model judges it.
void Dravik_CheckGridCatchesOperatingAreas(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator,
                                           const Dravik_BeyondPageLimitsTest &beyondLimits);

// The altitude bands of each airspace profile flown on a route, as Rivvel takes them
// (RIV_DeckLimits::BandEdgeFeet of the heights the input file gives), must run upwards in their
// order, each beginning where the one before it ends, and each below the highest must hold at least
// one step: Rivvel stops on bands that overlap or leave a gap along a route, and on a band of no
// thickness below another (RIV_DeckLimits::BandHasNoThickness).
void Dravik_CheckAltitudeBandsMeet(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator,
                                   const Dravik_BeyondPageLimitsTest &beyondLimits);

// Along a route, an airspace profile's effective altitude at a point of the route's layout whose floor
// Rivvel takes as the ground (RIV_DeckLimits::FloorFeet of the height the input file gives) is the
// ground itself when the profile's bands, as Rivvel takes them, hold no share of its operations
// between that floor and the highest altitude Rivvel counts (RIV_DeckLimits::ShareWithin,
// EffectiveAltitudeCeilingFeet): Rivvel then stops on a leg of the route that is not spread across
// its width, and computes a flight along the ground on one that is. A profile without operations is
// not computed.
void Dravik_CheckRouteProfilesLeaveTheGround(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator,
                                             const Dravik_BeyondPageLimitsTest &beyondLimits);
