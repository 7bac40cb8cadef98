/*
 * Turns one dataset's normalized band levels into noise tables over all angles and distances. The
 * impedance ratio must already be stored in the profile, since the propagation constant is taken
 * from it. For each distance one correction per band is formed and added to the spectrum of every
 * angle, and the shared acoustics routines reduce the result to single levels.
 */
#include "Zephal11_Propagation.h"

#include "ZephalShared_Acoustics.h"

#include <cmath>

namespace {
constexpr int kMinToneRun = 10;
constexpr int kToneDistance = 2;
} // namespace

// At 59 F and 29.92 inHg tc is 15, the root is 1 and the ratio is 1, which adds 0 dB to the
// propagation constant.
float Zephal11_ImpedanceRatio(int temperatureF, float pressureInHg) {
    const float tc = (static_cast<float>(temperatureF) - 32.0f) * 0.5555556f;
    return std::sqrt(288.0f / (tc + 273.0f)) * pressureInHg / 29.92f;
}

float Zephal11_PropagationConstant(const Zephal11_Profile &p) {
    return 10.0f * std::log10(p.impedanceRatio) + 20.0f * std::log10(Zephal11_ReferenceDistance);
}

void Zephal11_PROPAG(const Zephal11_Profile &p, const Zephal11_Aircraft &a, int k, int attenuationCase,
                     Zephal11_Tables &out) {
    const Zephal_Distances &D = Zephal_StandardDistances();
    const Zephal_Bands &A0 = Zephal_ALPHASTD();
    const Zephal_Bands &W = Zephal_AWeightingStatic();
    const float k0 = Zephal11_PropagationConstant(p);
    const Zephal11_Levels &L = a.ds[k].L;
    Zephal_Bands delta{};
    Zephal_Bands lp{};
    for (int n = 1; n <= Zephal_NumDistances; ++n) {
        const float s = k0 - 20.0f * std::log10(D[n]);
        for (int j = a.jfirst; j <= Zephal_NumBands; ++j) {
            const float g = attenuationCase == 1 ? Zephal_GroundAttenuation(j, n) : 0.0f;
            // The absorption over the reference distance is added back at the standard-day rate
            // because the normalized levels already contain it.
            delta[j] =
                s - g - (D[n] / 1000.0f) * p.absorption[j] + (Zephal11_ReferenceDistance / 1000.0f) * A0[j];
        }
        for (int i = 1; i <= Zephal11_NumAngles; ++i) {
            for (int j = a.jfirst; j <= Zephal_NumBands; ++j)
                lp[j] = L[i][j] + delta[j];
            float pnl = Zephal_PNLCAL(lp, a.jfirst);
            // Continues the line through the two nearer distances: 62 and 58 give 54. This relies
            // on n rising, and if both nearer values are 9999 the result is 9999 again.
            if (pnl >= Zephal_NoDataLimit && n > 2)
                pnl = 2.0f * out.PNL[i][n - 1] - out.PNL[i][n - 2];
            out.PNL[i][n] = pnl;
            if (n == kToneDistance)
                out.C[i] = Zephal_TONCOR(lp, a.jfirst, kMinToneRun);
            out.AL[i][n] = Zephal_ALCAL(lp, a.jfirst, W);
        }
    }
    // A separate pass is needed because distance 1 also uses the tone correction, which is found
    // only at distance 2.
    for (int n = 1; n <= Zephal_NumDistances; ++n)
        for (int i = 1; i <= Zephal11_NumAngles; ++i) {
            out.ALT[i][n] = out.AL[i][n] + Zephal_ToneFade(n) * out.C[i];
            out.PNLT[i][n] = out.PNL[i][n] >= Zephal_NoDataLimit
                                 ? Zephal_NoData
                                 : out.PNL[i][n] + Zephal_ToneFade(n) * out.C[i];
        }
}
