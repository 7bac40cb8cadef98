#pragma once
// The absorption of pure tones in air, as ANSI S1.26 gives it (the absorption formula of ISO
// 9613-1, with S1.26's saturation vapour pressure of water), and the choice of the month whose
// absorption at a frequency is the sixth smallest of twelve, which the weather chunk uses as the
// case's typical month. Temperatures in degrees Celsius, relative humidity in percent, pressure in
// millibars, frequency in hertz.

#include "KV_Array.h"

#include <cstdint>

// One month and its coefficient; ordered by the coefficient alone.
struct Dravik_SoundAbsorptionCoefficient_HelperStruct {
    int32_t MonthIndex = 0;
    double Coefficient = 0;
};

// In decibels per metre. At or below absolute zero, or at a pressure of 0 or less, the formula has
// no value: the answer is NaN.
double Dravik_ComputeSoundAbsorptionCoefficientInDecibelsPerM(double temperature, double relativeHumidity,
                                                              double pressure, double frequency);

// The month (0 for January) whose coefficient is the sixth smallest; twelve values in each array.
// A month whose coefficient is NaN counts as larger than every number.
long Dravik_ComputeMonthIndexWithSixthSmallestSoundAbsorptionCoefficient(
    const KV_Array<double> &monthlyTemperatures, const KV_Array<double> &monthlyHumidities,
    const KV_Array<double> &monthlyPressures, double frequency);
