#include "Gunnery_Spectrum.h"

#include <cmath>

namespace gunnery {

void ATMABS(std::vector<Band> &bands, float temperatureF, float relativeHumidity, AbsorptionMemory &memory) {
    const float p = 101.325f;
    const float T = (temperatureF - 32.0f) / 1.8f + 273.15f;
    if (!(relativeHumidity > 0.0f) || bands.empty()) {
        return;
    }
    const float h = HUMID(relativeHumidity, p, T);
    float work[4];
    bands[0].absorption = 8.68589f * ABSCOEF(bands[0].frequency, p, T, h, work, memory);
    for (size_t b = 1; b < bands.size(); ++b) {
        bands[b].absorption = 8.69f * ABSCOEF(bands[b].frequency, p, T, -1.0f, work, memory);
    }
}

float CUTDIST(const std::vector<Band> &bands, float cutoff) {
    float nearR = 1000.0f;
    float farR = 1000000.0f;
    for (;;) {
        const float R = (nearR + farR) * 0.5f;
        float energy = 0.0f;
        for (const Band &band : bands) {
            energy += std::pow(10.0f, (band.level - band.absorption * R) / 10.0f);
        }
        const float L = 10.0f * std::log10(energy) + 20.0f * std::log10(100.0f / R);
        if (L > cutoff + 0.5f) {
            nearR = R;
        } else if (L < cutoff - 0.5f) {
            farR = R;
        } else {
            return R;
        }
        if (R == 1000000.0f) {
            return R;
        }
        // The interval can shrink no further in single precision: the level stays on one side of
        // the cutoff band all the way to this end of the range (a source quieter than the cutoff
        // even at 1 km, or no bands at all).
        if ((nearR + farR) * 0.5f == R) {
            return R;
        }
    }
}

} // namespace gunnery
