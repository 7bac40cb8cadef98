#pragma once
// Atmospheric absorption of sound by the ANSI S1.26-1978 method: the molar concentration of water
// vapour from relative humidity (HUMID) and the absorption coefficient at one frequency, classical
// absorption plus the relaxation of oxygen and nitrogen (ABSCOEF). Single precision throughout.

namespace gunnery {

// The relaxation frequencies of ABSCOEF's last full evaluation, reused when it is called with a
// negative humidity. One instance lives for the whole run.
struct AbsorptionMemory {
    float frO = 0.0f;
    float frN = 0.0f;
};

// Molar concentration of water vapour in percent from relative humidity RH (percent), pressure p
// (kPa) and temperature T (kelvin).
float HUMID(float RH, float p, float T);

// Absorption coefficient in nepers per metre at frequency f (Hz), pressure p (kPa), temperature T
// (kelvin) and molar concentration h (percent); a negative h reuses the relaxation frequencies kept
// in memory. WORK receives the classical, oxygen and nitrogen terms and their sum, per hertz squared.
float ABSCOEF(float f, float p, float T, float h, float WORK[4], AbsorptionMemory &memory);

} // namespace gunnery
