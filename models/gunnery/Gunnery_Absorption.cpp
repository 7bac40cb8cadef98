/*
 * HUMID supplies the percentage that ABSCOEF takes as h, and ABSCOEF keeps the relaxation
 * frequencies it derives in the caller's AbsorptionMemory, so a sweep over frequencies at one
 * state of the air needs only one full evaluation.
 */
#include "Gunnery_Absorption.h"

#include <cmath>

namespace gunnery {

namespace {
constexpr float kReferencePressure = 101.325f; // kPa
constexpr float kTriplePoint = 273.16f;        // K
constexpr float kReferenceTemperature = 293.15f;
} // namespace

// At T = 273.16 tau is 1 and only the last constant is left: psatRatio = 10^-2.2195983, about
// 0.00603, so RH = 50 at 101.325 kPa gives about 0.30 percent.
float HUMID(float RH, float p, float T) {
    const float tau = T / kTriplePoint;
    const float logRatio = 10.79586f * (1.0f - 1.0f / tau) - 5.02808f * std::log10(tau) +
                           1.50474e-4f * (1.0f - std::pow(10.0f, -8.29692f * (tau - 1.0f))) +
                           4.2873e-4f * (std::pow(10.0f, 4.76955f * (1.0f - 1.0f / tau)) - 1.0f) - 2.2195983f;
    const float psatRatio = std::pow(10.0f, logRatio);
    return RH * psatRatio / (p / kReferencePressure);
}

float ABSCOEF(float f, float p, float T, float h, float WORK[4], AbsorptionMemory &memory) {
    const float t = T / kReferenceTemperature;
    const float q = p / kReferencePressure;
    // frO and frN depend on p, T and h but not on f. A negative h is therefore valid only after a
    // call with h >= 0 at the same p and T.
    if (h >= 0.0f) {
        memory.frO = q * (24.0f + 44100.0f * h * (0.05f + h) / (0.391f + h));
        memory.frN =
            q / std::sqrt(t) * (9.0f + 350.0f * h * std::exp(-6.142f * (std::pow(t, -1.0f / 3.0f) - 1.0f)));
    }
    const float frO = memory.frO;
    const float frN = memory.frN;
    const float tPow = std::pow(t, -2.5f);
    const float f2 = f * f;
    const float c1 = 1.84e-11f * std::sqrt(t) / q;
    const float c2 = tPow * 0.01278f * std::exp(-2239.1f / T) / (frO + f2 / frO);
    const float c3 = tPow * 0.1068f * std::exp(-3352.0f / T) / (frN + f2 / frN);
    WORK[0] = c1;
    WORK[1] = c2;
    WORK[2] = c3;
    WORK[3] = c1 + c2 + c3;
    return f2 * (c1 + c2 + c3);
}

} // namespace gunnery
