#pragma once
// Diffraction of weapon noise over a terrain crest (HILLLEV) and through a valley (VALLEYLEV). The
// terrain is taken as a wedge whose faces carry the ground impedance; the field diffracted at the
// edge (a four-term wedge diffraction coefficient with Fresnel transition functions) is combined with
// the geometric rays that reach the receiver. Single precision, propagation factors e^(+ikR)/R;
// results are excess levels in dB relative to free-field spreading over the direct distance.

#include <complex>

namespace gunnery {

// A point in the vertical plane of a path: distance along the path and elevation, metres.
struct ProfilePoint {
    float x = 0.0f;
    float z = 0.0f;
};

// Integral from x to infinity of e^(it^2) dt for x >= 0, from the rational approximations of the
// Fresnel auxiliary functions (Abramowitz and Stegun 7.3.32 and 7.3.33).
std::complex<float> FRESNELAUX(float x);

// One term of the wedge diffraction coefficient: total path length r, reduced length Lp, angle
// beta, sign s (+1 or -1), wedge index n (n*pi is the open-air angle around the edge), wavenumber k.
std::complex<float> WEDGETERM(float r, float Lp, float beta, float s, float n, float k);

// Excess level over a crest C with the source-side foot PK0 and receiver-side foot PK2, the path's
// end ground points P1 and PN, the source S, the receiver R and their images Sp, Rp in the end
// planes; ground of flow resistivity sigma, frequency f.
float HILLLEV(ProfilePoint P1, ProfilePoint PK0, ProfilePoint C, ProfilePoint PK2, ProfilePoint PN,
              ProfilePoint S, ProfilePoint Sp, ProfilePoint R, ProfilePoint Rp, float sigma, float f);
// The same for a ground of impedance Z = DBIMPED(f, sigma).
float HILLLEV(ProfilePoint P1, ProfilePoint PK0, ProfilePoint C, ProfilePoint PK2, ProfilePoint PN,
              ProfilePoint S, ProfilePoint Sp, ProfilePoint R, ProfilePoint Rp, std::complex<float> Z,
              float f);

// Excess level through a valley: slant lengths L1 and L2 of the two sides to the vertex, heights HS
// and HR of source and receiver above their sides, ground angle W at the vertex.
float VALLEYLEV(float L1, float L2, float HS, float HR, float W, float sigma, float f);
float VALLEYLEV(float L1, float L2, float HS, float HR, float W, std::complex<float> Z, float f);

} // namespace gunnery
