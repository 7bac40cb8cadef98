/*
 * Computes the colour appearance correlates of a tristimulus value, and the tristimulus value from
 * J, C and h. Both directions first derive the same Conditions from the white, background,
 * luminance and surround, so a round trip needs the same arguments both ways. Forward, a colour is
 * adapted to the white, taken to cone space, compressed, and split into an achromatic part and the
 * opponent pair a, b. Backward, those steps are undone in the opposite order. Nothing is kept
 * between calls.
 */
#include "KVR_CIECAM02.h"

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Chromatic adaptation transform CAT02 and its inverse.
constexpr double MCAT02[3][3] = {
    {0.7328, 0.4296, -0.1624}, {-0.7036, 1.6975, 0.0061}, {0.0030, 0.0136, 0.9834}};
constexpr double MCAT02Inverse[3][3] = {
    {1.096124, -0.278869, 0.182745}, {0.454369, 0.473533, 0.072098}, {-0.009628, -0.005698, 1.015326}};
// Hunt-Pointer-Estevez cone space.
constexpr double MHPE[3][3] = {{0.38971, 0.68898, -0.07868}, {-0.22981, 1.18340, 0.04641}, {0.0, 0.0, 1.0}};
// The inverse of MHPE, rounded; followed by MCAT02 it takes cone responses back to CAT02 space.
constexpr double MHPEInverse[3][3] = {
    {1.9102, -1.11212, 0.20191}, {0.37095, 0.62905, -0.00001}, {0.0, 0.0, 1.0}};

// The arrays in and out must differ, because out[0] is written before in[0] is read for the later
// rows.
void Multiply(const double m[3][3], const double in[3], double out[3]) {
    for (int i = 0; i < 3; ++i)
        out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
}

// The viewing-condition parameters shared by both directions.
struct Conditions {
    double D, FL, n, Nbb, z, Aw;
    double RGBw[3];
};

Conditions MakeConditions(double Xw, double Yw, double Zw, double Yb, double La, double F) {
    Conditions v;
    // The degree of adaptation: with La = 4 and F = 1 the exponential is exp(-0.5) = 0.607, giving
    // D = 0.832.
    v.D = F * (1.0 - (1.0 / 3.6) * std::exp((-La - 42.0) / 92.0));
    const double k = 1.0 / (5.0 * La + 1.0);
    const double k4 = k * k * k * k;
    // With La = 4, k is 1/21 and k4 is nearly zero, so the cube root term dominates and FL is
    // about 0.271.
    v.FL = 0.2 * k4 * (5.0 * La) + 0.1 * (1.0 - k4) * (1.0 - k4) * std::cbrt(5.0 * La);
    // Yw must not be zero. A background of 20 against a white of 100 gives n = 0.2, Nbb = 1.0003
    // and z = 1.927.
    v.n = Yb / Yw;
    v.Nbb = 0.725 * std::pow(v.n, -0.2);
    v.z = 1.48 + std::sqrt(v.n);
    const double white[3] = {Xw, Yw, Zw};
    Multiply(MCAT02, white, v.RGBw);
    // Comes last because it needs D, FL and Nbb from the lines above.
    v.Aw = achromatic_response_to_white(Xw, Yw, Zw, v.D, v.FL, v.Nbb);
    return v;
}

// Post-adaptation non-linear compression; the sign of a negative response is kept.
double Compress(double x, double FL) {
    // The magnitude is used because a fractional power of a negative number is NaN; the sign
    // returns below.
    const double p = std::pow(FL * std::fabs(x) / 100.0, 0.42);
    const double r = 400.0 * p / (p + 27.13);
    return (x < 0 ? -r : r) + 0.1;
}

// Adapted cone responses R'a, G'a, B'a of a tristimulus value.
void AdaptedResponses(const double xyz[3], const double RGBw[3], double Yw, double D, double FL,
                      double out[3]) {
    double rgb[3], rgbc[3], xyzc[3], hpe[3];
    Multiply(MCAT02, xyz, rgb);
    for (int i = 0; i < 3; ++i)
        rgbc[i] = (Yw * D / RGBw[i] + 1.0 - D) * rgb[i];
    Multiply(MCAT02Inverse, rgbc, xyzc);
    Multiply(MHPE, xyzc, hpe);
    for (int i = 0; i < 3; ++i)
        out[i] = Compress(hpe[i], FL);
}

// Stays between 0.7 and 1.2, as the cosine moves 3.8 by at most one. The hue is in degrees, but
// the 2.0 added to it is in radians.
double Eccentricity(double hDegrees) {
    return (std::cos(hDegrees * Pi / 180.0 + 2.0) + 3.8) / 4.0;
}

} // namespace

double achromatic_response_to_white(double Xw, double Yw, double Zw, double D, double FL, double Nbb) {
    const double white[3] = {Xw, Yw, Zw};
    double rgbw[3], a[3];
    Multiply(MCAT02, white, rgbw);
    AdaptedResponses(white, rgbw, Yw, D, FL, a);
    // The 0.305 removes the 0.1 that Compress adds to a response: 2 * 0.1 + 0.1 + 0.1 / 20 =
    // 0.305. Black therefore gives zero. The forward conversion must use the same formula for A,
    // or white would miss J = 100.
    return (2.0 * a[0] + a[1] + a[2] / 20.0 - 0.305) * Nbb;
}

void xyz2jchqms_ciecam02(double *J, double *C, double *h, double *Q, double *M, double *s, double X, double Y,
                         double Z, double Xw, double Yw, double Zw, double Yb, double La, double F, double c,
                         double Nc) {
    const Conditions v = MakeConditions(Xw, Yw, Zw, Yb, La, F);
    const double xyz[3] = {X, Y, Z};
    double r[3];
    AdaptedResponses(xyz, v.RGBw, Yw, v.D, v.FL, r);
    const double a = r[0] - 12.0 * r[1] / 11.0 + r[2] / 11.0;
    const double b = (r[0] + r[1] - 2.0 * r[2]) / 9.0;
    // atan2 yields -180 to 180 degrees; a negative angle is moved up a turn, so -30 becomes 330.
    double hue = std::atan2(b, a) * 180.0 / Pi;
    if (hue < 0)
        hue += 360.0;
    const double A = (2.0 * r[0] + r[1] + r[2] / 20.0 - 0.305) * v.Nbb;
    const double lightness = 100.0 * std::pow(A / v.Aw, c * v.z);
    const double Ncb = v.Nbb;
    const double t = (50000.0 / 13.0 * Nc * Ncb * Eccentricity(hue) * std::sqrt(a * a + b * b)) /
                     (r[0] + r[1] + 21.0 / 20.0 * r[2]);
    const double chroma =
        std::pow(t, 0.9) * std::sqrt(lightness / 100.0) * std::pow(1.64 - std::pow(0.29, v.n), 0.73);
    const double brightness = (4.0 / c) * std::sqrt(lightness / 100.0) * (v.Aw + 4.0) * std::pow(v.FL, 0.25);
    const double colourfulness = chroma * std::pow(v.FL, 0.25);
    if (J)
        *J = lightness;
    if (C)
        *C = chroma;
    if (h)
        *h = hue;
    if (Q)
        *Q = brightness;
    if (M)
        *M = colourfulness;
    if (s)
        *s = 100.0 * std::sqrt(colourfulness / brightness);
}

void xyz2jch_ciecam02(double *J, double *C, double *h, double X, double Y, double Z, double Xw, double Yw,
                      double Zw, double Yb, double La, double F, double c, double Nc) {
    xyz2jchqms_ciecam02(J, C, h, nullptr, nullptr, nullptr, X, Y, Z, Xw, Yw, Zw, Yb, La, F, c, Nc);
}

void jch2xyz_ciecam02(double *X, double *Y, double *Z, double J, double C, double h, double Xw, double Yw,
                      double Zw, double Yb, double La, double F, double c, double Nc) {
    const Conditions v = MakeConditions(Xw, Yw, Zw, Yb, La, F);
    // Inverts J = 100 * (A / Aw) ^ (c * z).
    const double A = v.Aw * std::pow(J / 100.0, 1.0 / (c * v.z));
    // Undoes the chroma formula. J must be above zero, since its square root is a divisor here.
    const double t =
        std::pow(C / (std::sqrt(J / 100.0) * std::pow(1.64 - std::pow(0.29, v.n), 0.73)), 1.0 / 0.9);
    const double Ncb = v.Nbb;
    const double p1 = (50000.0 / 13.0) * Nc * Ncb * Eccentricity(h) / t;
    const double p2 = A / v.Nbb + 0.305;
    const double hr = h * Pi / 180.0;
    const double sh = std::sin(hr), ch = std::cos(hr);
    // The response shared by all three cones when a and b are zero: the weights 2, 1 and 1/20 sum
    // to 3.05, and 1 / 3.05 = 0.32787.
    const double u = 0.32787 * p2;
    const double w = 3.05 * u;
    double a, b;
    // Dividing by the larger of sine and cosine keeps the quotient within one in magnitude and
    // avoids a zero divisor: at hue 0 the sine is zero and the other branch runs.
    if (std::fabs(sh) >= std::fabs(ch)) {
        b = w / (0.4782705 * ch / sh + p1 / sh + 4.695659);
        a = b * ch / sh;
    } else {
        a = w / (4.695659 * sh / ch + p1 / ch + 0.4782705);
        b = a * sh / ch;
    }
    const double ra[3] = {u + 0.32145 * a + 0.20527 * b, u - 0.63507 * a - 0.18603 * b,
                          u - 0.15681 * a - 4.49038 * b};
    double hpe[3], xyzc[3], rgbc[3], rgb[3], xyz[3];
    for (int i = 0; i < 3; ++i) {
        // Inverts Compress: after the 0.1 is taken off, r = 400p / (p + 27.13) is solved as p =
        // 27.13r / (400 - r).
        const double d = std::fabs(ra[i] - 0.1);
        hpe[i] = (100.0 / v.FL) * std::pow(27.13 * d / (400.0 - d), 1.0 / 0.42);
    }
    Multiply(MHPEInverse, hpe, xyzc);
    Multiply(MCAT02, xyzc, rgbc);
    for (int i = 0; i < 3; ++i)
        rgb[i] = rgbc[i] / (Yw * v.D / v.RGBw[i] + 1.0 - v.D);
    Multiply(MCAT02Inverse, rgb, xyz);
    *X = xyz[0];
    *Y = xyz[1];
    *Z = xyz[2];
}
