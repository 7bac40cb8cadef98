#pragma once
// Preparation of the weapon's band spectrum for the calculation loop: the per-band atmospheric
// absorption from the run's temperature and humidity (ATMABS) and the cutoff distance beyond which a
// firing point is too far from a grid receiver to matter (CUTDIST).

#include "Gunnery_Absorption.h"
#include "Gunnery_Types.h"

#include <vector>

namespace gunnery {

// Fills the absorption (dB per metre) of every band from the temperature (degrees Fahrenheit) and
// the relative humidity (percent). With a relative humidity of 0 or less the bands keep their
// absorption (0 as read), that is no air absorption.
void ATMABS(std::vector<Band> &bands, float temperatureF, float relativeHumidity, AbsorptionMemory &memory);

// Distance in metres at which the source level, taken as the level at 100 m and attenuated by air
// absorption, falls to within 0.5 dB of the cutoff level; searched by bisection between 1 km and
// 1000 km. A source quieter than the cutoff even at 1 km gives 1 km.
float CUTDIST(const std::vector<Band> &bands, float cutoff);

} // namespace gunnery
