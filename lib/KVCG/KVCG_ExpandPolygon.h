#pragma once
// Growing and shrinking a polygon by a distance, and filling its holes. Expansion and contraction
// build a capsule around every edge (the edge widened by the distance with half circles at both
// ends), unite the capsules and unite the result with the polygon or subtract it; no offset curve is
// computed. Options: bits 0-3 give the chords per half circle (0: the turtle's own arc rule), any of
// bits 8-11 runs the boolean operations centred near the origin.

#include "KVCG_Line.h"

#include <cstdint>

KVCG_Polygon KVCG_ExpandPolygon(KVCG_Polygon Polygon, double Radius, uint32_t Options);
KVCG_Polygon KVCG_ContractPolygon(KVCG_Polygon Polygon, double Radius, uint32_t Options);
// Every ring taken as a filled polygon of its own, all united.
KVCG_Polygon KVCG_RemoveInteriorIslandsFromPolygon(const KVCG_Polygon &Polygon, uint32_t Options);
