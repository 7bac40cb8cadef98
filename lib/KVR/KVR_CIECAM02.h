#pragma once
// The CIECAM02 colour appearance model: forward from tristimulus values to lightness J, chroma C
// and hue angle h (with brightness Q, colourfulness M and saturation s on request) and back, for a
// given white, background, adapting luminance and surround. The colour value uses it for its
// perceptual lightness-chroma-hue form.

// The achromatic response Aw of the white under the degree of adaptation D, the luminance-level
// adaptation factor FL and the background induction factor Nbb.
double achromatic_response_to_white(double Xw, double Yw, double Zw, double D, double FL, double Nbb);

void xyz2jch_ciecam02(double *J, double *C, double *h, double X, double Y, double Z, double Xw, double Yw,
                      double Zw, double Yb, double La, double F, double c, double Nc);

// As xyz2jch_ciecam02, adding Q, M and s; any output pointer may be null.
void xyz2jchqms_ciecam02(double *J, double *C, double *h, double *Q, double *M, double *s, double X, double Y,
                         double Z, double Xw, double Yw, double Zw, double Yb, double La, double F, double c,
                         double Nc);

void jch2xyz_ciecam02(double *X, double *Y, double *Z, double J, double C, double h, double Xw, double Yw,
                      double Zw, double Yb, double La, double F, double c, double Nc);
