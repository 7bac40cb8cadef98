/*
 * Turns flow resistivity and frequency into ground impedance, and impedance and geometry into a
 * spherical-wave reflection coefficient. That coefficient combines the plane-wave value with a
 * correction built from the numerical distance and the Faddeeva function. FLATLEV adds the direct
 * and reflected waves to get a level over flat ground, while the single-precision variants serve
 * the wedge models. Templates keep the arithmetic of the two precisions alike, and ImpedanceCache
 * spares repeated power evaluations.
 */
#include "Gunnery_Ground.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gunnery {

namespace {

template <class T> std::complex<T> impedance(T f, T sigma, T reactanceSign) {
    const T r = sigma / f;
    return {T(1) + T(9.08) * std::pow(r, T(0.75)), reactanceSign * T(11.9) * std::pow(r, T(0.73))};
}

template <class T> std::complex<T> faddeeva(std::complex<T> z) {
    const T x = z.real();
    const T y = z.imag();
    const T X = std::fabs(x);
    const T Y = std::fabs(y);
    std::complex<T> w;
    if (X > T(3.9) || Y > T(3.0)) {
        static constexpr T a[3] = {T(0.4613135), T(0.09999216), T(0.002883894)};
        static constexpr T b[3] = {T(0.1901635), T(1.7844927), T(5.5253437)};
        T re = 0;
        T im = 0;
        for (int k = 0; k < 3; ++k) {
            const T u = X * X - Y * Y - b[k];
            const T v = T(2) * X * Y;
            const T den = u * u + v * v;
            re += a[k] * Y * (X * X + Y * Y + b[k]) / den;
            im += a[k] * X * (X * X + Y * Y - b[k]) / den;
        }
        w = {re, im};
    } else {
        constexpr T h = T(0.8);
        constexpr T pi = std::numbers::pi_v<T>;
        static constexpr T nh2[5] = {T(0.64), T(2.56), T(5.76), T(10.24), T(16.0)};
        const std::complex<T> zeta(X, Y);
        const std::complex<T> zeta2 = zeta * zeta;
        std::complex<T> sum = T(1) / zeta;
        for (int n = 0; n < 5; ++n) {
            sum += std::exp(-nh2[n]) * T(2) * zeta / (zeta2 - nh2[n]);
        }
        w = std::complex<T>(0, h / pi) * sum;
        constexpr T poleLimit = pi / h;
        if (Y <= poleLimit) {
            const std::complex<T> i(0, 1);
            std::complex<T> pole = T(2) * std::exp(-zeta2) / (T(1) - std::exp(T(-2) * pi * i * zeta / h));
            if (Y == poleLimit) {
                pole *= T(0.5);
            }
            w += pole;
        }
    }
    // The value so far belongs to the first quadrant. Conjugating for negative x must come first,
    // because the step for negative y uses w(z) = 2 exp(-z^2) - w(-z) and obtains w(-z) as the
    // conjugate of the value already corrected for x.
    if (x < 0) {
        w = std::conj(w);
    }
    if (y < 0) {
        w = T(2) * std::exp(-z * z) - std::conj(w);
    }
    return w;
}

// Plane-wave reflection coefficient (Zc - 1)/(Zc + 1) for the cosine c of the incidence angle.
template <class T> std::complex<T> planeWave(std::complex<T> Z, T c) {
    // B is |Zc + 1|^2, from multiplying through by the conjugate of the denominator. Z = 3 with c
    // = 1 gives 8/16 = 0.5, and grazing incidence, c = 0, gives -1.
    const T B = (T(1) + Z.real() * c) * (T(1) + Z.real() * c) + (Z.imag() * c) * (Z.imag() * c);
    return {(c * c * std::norm(Z) - T(1)) / B, T(2) * Z.imag() * c / B};
}

// Numerical distance s(1 + i)(c + beta) with s = sqrt(k R / 4) and beta = 1/Z.
template <class T> std::complex<T> numericalDistance(T kR, T c, std::complex<T> Z) {
    const std::complex<T> beta = T(1) / Z;
    const T s = std::sqrt(kR * T(0.25));
    return {s * (c + beta.real() - beta.imag()), s * (c + beta.real() + beta.imag())};
}

} // namespace

std::complex<double> DBIMPED(double f, double sigma) {
    return impedance(f, sigma, -1.0);
}
std::complex<float> DBIMPED(float f, float sigma) {
    return impedance(f, sigma, 1.0f);
}

std::complex<double> FADDEEVA(std::complex<double> z) {
    return faddeeva(z);
}
std::complex<float> FADDEEVA(std::complex<float> z) {
    return faddeeva(z);
}

std::complex<double> REFLCOEF(double D, double hs, double hr, double f, std::complex<double> Z) {
    // Repeats the value of kSoundSpeed as a double; the two must stay equal for the flat and wedge
    // models to agree.
    const double k = 2.0 * std::numbers::pi * f / 340.0;
    const double H = hs + hr;
    const double R2 = std::sqrt(D * D + H * H);
    const double c = H / R2;
    const std::complex<double> Rp = planeWave(Z, c);
    const std::complex<double> nu = numericalDistance(k * R2, c, Z);
    const std::complex<double> G = FADDEEVA(std::complex<double>(0.0, 1.0) * nu);
    const std::complex<double> F = 1.0 - 1.7724538509055159 * G * nu;
    return Rp + (1.0 - Rp) * F;
}

std::complex<float> REFLCOEF(float R, float h, float k, std::complex<float> Z) {
    if (Z.real() >= 1000.0f) {
        return {1.0f, 0.0f};
    }
    // Callers pass height differences of either sign, so h = -3 with R = 5 gives c = 0.6. R must
    // not be 0.
    const float c = std::fabs(h) / R;
    const std::complex<float> Rp = planeWave(Z, c);
    const std::complex<float> nu = numericalDistance(k * R, c, Z);
    const std::complex<float> G = FADDEEVA(nu);
    // This is the conjugate form of the double variant's F, matching e^(+ikR) and the positive
    // reactance. A large numerical distance drives F towards 0 and leaves the plane-wave
    // coefficient; a distance of 0 gives F = 1 and a result of 1.
    const std::complex<float> F = 1.0f + std::complex<float>(0.0f, 1.7724539f) * G * nu;
    return Rp + (1.0f - Rp) * F;
}

// The returned reference is short-lived: a later call may enlarge bands_ and move its contents, or
// overwrite the slot.
const GroundImpedance &ImpedanceCache::get(size_t band, float f, float sigma) {
    if (band >= bands_.size())
        bands_.resize(band + 1);
    Band &b = bands_[band];
    for (size_t i = 0; i < b.used; ++i)
        if (b.sigma[i] == sigma && b.frequency[i] == f)
            return b.value[i];
    // Slots are refilled in turn, and a hit does not change the turn, so a fifth distinct pair in
    // a band replaces slot 0. The used count keeps the search off slots not yet filled.
    const size_t slot = b.next;
    b.next = (b.next + 1) % kKept;
    b.used = std::max(b.used, slot + 1);
    b.sigma[slot] = sigma;
    b.frequency[slot] = f;
    b.value[slot] = {DBIMPED(static_cast<double>(f), static_cast<double>(sigma)), DBIMPED(f, sigma)};
    return b.value[slot];
}

float FLATLEV(float D, float HS, float HR, float sigma, float f) {
    return FLATLEV(D, HS, HR, DBIMPED(static_cast<double>(f), static_cast<double>(sigma)), f);
}

float FLATLEV(float D, float HS, float HR, std::complex<double> Z, float f) {
    const double d = D;
    const double hs = HS;
    const double hr = HR;
    const double k = 2.0 * std::numbers::pi * f / 340.0;
    const double R1 = std::sqrt((hs - hr) * (hs - hr) + d * d);
    const double R2 = std::sqrt((hs + hr) * (hs + hr) + d * d);
    if (R1 == 0.0) {
        // Source and receiver coincide: the reflected wave vanishes against the direct one, whose
        // own spreading is the reference, so the excess level tends to 0 dB.
        return 0.0f;
    }
    const std::complex<double> Q = REFLCOEF(d, hs, hr, static_cast<double>(f), Z);
    const std::complex<double> i(0.0, 1.0);
    const std::complex<double> p =
        (std::exp(-i * k * R1) / R1 + Q * std::exp(-i * k * R2) / R2) / (4.0 * std::numbers::pi);
    // The factor 16 pi^2 R1^2 removes the 1/(4 pi R1) of the direct wave, leaving the ratio to
    // free field. With Q = 1 and R1 = R2 the pressure doubles and the result is about 6.02 dB.
    return static_cast<float>(4.3429 *
                              std::log(std::norm(p) * 16.0 * std::numbers::pi * std::numbers::pi * R1 * R1));
}

} // namespace gunnery
