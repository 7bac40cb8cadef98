// Propagation over terrain: the terrain factor of a source-receptor pair from a cut through the
// elevation and ground-impedance grids, reduced to its key points and evaluated with the flat-ground,
// valley or ridge model for hard and soft ground, blended where the cut crosses both.
#pragma once

namespace tessam {

struct TESSAM_Program;

// Energy factor of the largest terrain effect over up to three source positions; a position with
// a height below -998 is absent (positions 2 and 3 are optional, 3 only with 2).
double TERFAC(TESSAM_Program &p, double x1, double y1, double z1, double x2, double y2, double z2, double x3,
              double y3, double z3, double xr, double yr, double zr);

// Ground-effect models (metres, radians; ground type 0 soft, 1 hard), in dB.
double LEVEL(TESSAM_Program &p, double hs, double hr, double d, int type);
double UPVAL(TESSAM_Program &p, double hs, double hr, double D, double D1, double psi, int type);
double VARYSURF(TESSAM_Program &p, const double *d, const int *hard, int m, double hs, double hr, double soft,
                double hardValue);
double RIDGE(TESSAM_Program &p, const double *gx, const double *gz, double hs, double hr, int type);
double SLOPEANG(double x1, double z1, double x2, double z2, double x3, double z3, double h);

// Terrain effect in dB of one cut from the source (height hs above ground) to the receptor.
double CUTPROF(TESSAM_Program &p, double xs, double ys, double hs, double xr, double yr, double hr);

} // namespace tessam
