#pragma once
// Operating-area noise: aircraft flying freely inside MOAs are spread over thin altitude sub-bands and,
// per sub-band, uniformly over the part of the areas open at that altitude, with a density that ramps
// up over the mission's standoff distance from the edge. Gives the level grid (dB, floor 35), per-area
// results, per-set values at the specific points and avoidance areas, and events above the cutoff.

#include "RIV_LevelTables.h"
#include "RIV_Polygon.h"
#include "RIV_State.h"
#include "offbitmap.h"

namespace rivvel {

// The whole operating-area stage; writes the level grid (nx x ny of the run's grid).
void MOAMAP(Run &run, offbitmap::Kit &kit, LevelGrid &level);

// Cell window (1-based, inclusive) of area k: its vertices' bounding box widened by 50000 ft.
void AREAWINDOW(const Run &run, int k, int &ilo, int &ihi, int &jlo, int &jhi);
// Relative level of every cell of area k's window for one sub-band, and the flown area (sq ft).
void AREASUM(const Run &run, std::vector<double> &relative, double &A, const Mask &mask, double s, int k,
             double z, const Table201 &R1, const Table201 &R2);
// Events above the cutoff T for area k and at the specific points.
void AREAEVENTS(Run &run, const Mask &mask, double A, double N, double z, double T, const Mission &m, int k,
                double D, bool lmax);
// Events above the cutoff at the avoidance area centres.
void AVOIDEVENTS(Run &run, const Mask &mask, double A, double N, double z, double T, const Mission &m, int k,
                 double D, bool lmax);

} // namespace rivvel
