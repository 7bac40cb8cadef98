#pragma once
// Static noise propagation: moves a run-up dataset's normalized spectra from 250 ft and standard
// weather to the 22 standard distances under the profile's weather, with or without excess
// ground attenuation, and forms PNL, PNLT, AL and ALT at every angle and distance. The tone
// correction of each angle is taken at 251 ft and faded out beyond 3150 ft.

#include "Zephal11_Data.h"

// Impedance ratio of the profile's air to standard air.
float Zephal11_ImpedanceRatio(int temperatureF, float pressureInHg);

// The profile's propagation constant K0 = 10 log10(R) + 20 log10(250).
float Zephal11_PropagationConstant(const Zephal11_Profile &profile);

// Computes the tables of one dataset for attenuation case 1 (with excess ground attenuation) or 2.
void Zephal11_PROPAG(const Zephal11_Profile &profile, const Zephal11_Aircraft &aircraft, int k,
                     int attenuationCase, Zephal11_Tables &out);
