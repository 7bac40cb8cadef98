#pragma once
// The ground model of the weapon-noise propagation: the Delany-Bazley normalised impedance of the
// ground from its flow resistivity, the complex error function, the spherical-wave reflection
// coefficient and the excess level of a path over flat ground. The flat-ground chain computes in
// double precision with e^(-ikR) propagation; the variants used by the hill and valley models compute
// in single precision with e^(+ikR), hence the reactance of opposite sign.

#include <array>
#include <complex>
#include <cstddef>
#include <vector>

namespace gunnery {

// Speed of sound used by every propagation routine, m/s.
inline constexpr float kSoundSpeed = 340.0f;

// Normalised ground impedance at frequency f (Hz) for flow resistivity sigma; double variant with
// negative reactance (flat-ground chain).
std::complex<double> DBIMPED(double f, double sigma);
// Single variant with positive reactance (diffraction chain).
std::complex<float> DBIMPED(float f, float sigma);

// Faddeeva function w(z) = exp(-z^2) erfc(-iz): a three-term rational approximation far from the
// origin and the Matta-Reichel series (step 0.8, five terms) near it, extended to all quadrants by
// the function's symmetries. Absolute error is a few units in 1e-5 or better.
std::complex<double> FADDEEVA(std::complex<double> z);
std::complex<float> FADDEEVA(std::complex<float> z);

// Spherical-wave reflection coefficient for flat ground (double variant): horizontal distance D,
// source and receiver heights hs and hr, frequency f, impedance Z.
std::complex<double> REFLCOEF(double D, double hs, double hr, double f, std::complex<double> Z);
// Single variant for the wedge faces: range R, height h, wavenumber k, impedance Z. Ground with an
// impedance whose real part is 1000 or more is taken as perfectly hard (Q = 1).
std::complex<float> REFLCOEF(float R, float h, float k, std::complex<float> Z);

// Excess level in dB of a path of horizontal length D between a source at height HS and a receiver
// at height HR over flat ground of flow resistivity sigma, at frequency f.
float FLATLEV(float D, float HS, float HR, float sigma, float f);
// The same for a ground of impedance Z = DBIMPED(double(f), double(sigma)).
float FLATLEV(float D, float HS, float HR, std::complex<double> Z, float f);

// Both variants of the ground impedance of one flow resistivity at one band's frequency.
struct GroundImpedance {
    std::complex<double> flat; // DBIMPED(double f, double sigma)
    std::complex<float> wedge; // DBIMPED(float f, float sigma)
};

// The ground impedances a run meets, kept per band and flow resistivity: they depend on nothing
// else, while every path needs them for each band, and a run's paths see few distinct
// resistivities. Each band keeps the last few resistivities it was asked for (compared exactly, so a
// kept value is the one DBIMPED gives). One cache belongs to one thread.
class ImpedanceCache {
public:
    const GroundImpedance &get(size_t band, float f, float sigma);

private:
    static constexpr size_t kKept = 4;
    struct Band {
        std::array<float, kKept> sigma{};
        std::array<float, kKept> frequency{};
        std::array<GroundImpedance, kKept> value{};
        size_t used = 0, next = 0;
    };
    std::vector<Band> bands_;
};

} // namespace gunnery
