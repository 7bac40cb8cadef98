// RWYGEOM: the geometry of the runway that a flight profile uses (heading, first end, takeoff and
// landing points), set before the profile's track is laid out.
#pragma once

namespace tessam {

struct TESSAM_Program;

// Sets p.rwy for the runway `runway` and the displacements of flight profile `profile`.
void RWYGEOM(TESSAM_Program &p, int runway, int profile);

} // namespace tessam
