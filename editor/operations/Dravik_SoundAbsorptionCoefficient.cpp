/*
 * Computes how much sound of one frequency the air absorbs per metre, from temperature in Celsius,
 * relative humidity in percent and pressure in millibars, and uses it to choose a month from
 * twelve monthly averages. The inputs are first turned into kelvins, a pressure ratio and a water
 * vapour concentration, on which the absorption formula works. Conditions it cannot handle give
 * NaN, which the month choice sorts behind every number.
 */
#include "Dravik_SoundAbsorptionCoefficient.h"

#include "KV_Assert.h"
#include "KV_RawArrayHeapSort.h"

#include <cmath>
#include <limits>

namespace {
constexpr char SourceFile[] = "editor/operations/Dravik_SoundAbsorptionCoefficient";
constexpr double ZeroCelsiusInKelvin = 273.15;
constexpr double TriplePointTemperature = 273.16; // T01, K
constexpr double ReferenceTemperature = 293.15;   // T0, K
constexpr double ReferencePressure = 101.325;     // pr, kPa
constexpr double KilopascalsPerMillibar = 0.1;
constexpr double Ln10 = 2.302585092994046;

double PowerOf10(double x) {
    return std::exp(x * Ln10);
}

// psat / pr by the formula of ANSI S1.26.
double SaturationVaporPressureRatio(double kelvin) {
    // At the triple point every term but the last vanishes, leaving -2.2195983 and a ratio of
    // about 0.00603.
    const double log10Ratio = 10.79586 * (1 - TriplePointTemperature / kelvin) -
                              5.02808 * std::log10(kelvin / TriplePointTemperature) +
                              1.50474e-4 * (1 - PowerOf10(-8.29692 * (kelvin / TriplePointTemperature - 1))) +
                              0.42873e-3 * (PowerOf10(4.76955 * (1 - TriplePointTemperature / kelvin)) - 1) -
                              2.2195983;
    return PowerOf10(log10Ratio);
}

double ComputeMolarConcentrationOfWaterVaporInPercent(double relativeHumidity, double kelvin,
                                                      double pressureRatio) {
    // The result is a percentage because the humidity is: 50 at the triple point and a pressure
    // ratio of 1 gives about 0.30.
    return relativeHumidity * SaturationVaporPressureRatio(kelvin) / pressureRatio;
}
} // namespace

double Dravik_ComputeSoundAbsorptionCoefficientInDecibelsPerM(double temperature, double relativeHumidity,
                                                              double pressure, double frequency) {
    const double t = temperature + ZeroCelsiusInKelvin;
    const double pa = KilopascalsPerMillibar * pressure;
    // The logarithms below need both positive; a damaged case file can hold anything.
    if (!(t > 0) || !(pa > 0))
        return std::numeric_limits<double>::quiet_NaN();
    // 1013.25 millibars become 101.325 kPa and a ratio of 1.
    const double ratio = pa / ReferencePressure;
    const double h = ComputeMolarConcentrationOfWaterVaporInPercent(relativeHumidity, t, ratio);
    const double tr = t / ReferenceTemperature;
    // The relaxation frequencies of oxygen and nitrogen. In dry air at 20 degrees and a ratio of 1
    // they are 24 and 9.
    const double frO = ratio * (24 + 4.04e4 * h * (0.02 + h) / (0.391 + h));
    const double frN =
        ratio * std::pow(tr, -0.5) * (9 + 280 * h * std::exp(-4.17 * (std::pow(tr, -1.0 / 3) - 1)));
    const double f2 = frequency * frequency;
    // The factor 8.686 turns nepers into decibels; the sum adds the two relaxation losses to the
    // classical one.
    return 8.686 * f2 *
           (1.84e-11 / ratio * std::sqrt(tr) +
            std::pow(tr, -2.5) * (0.01275 * std::exp(-2239.1 / t) * frO / (frO * frO + f2) +
                                  0.1068 * std::exp(-3352.0 / t) * frN / (frN * frN + f2)));
}

long Dravik_ComputeMonthIndexWithSixthSmallestSoundAbsorptionCoefficient(
    const KV_Array<double> &monthlyTemperatures, const KV_Array<double> &monthlyHumidities,
    const KV_Array<double> &monthlyPressures, double frequency) {
    const bool t = monthlyTemperatures.GetLength() == 12, h = monthlyHumidities.GetLength() == 12,
               p = monthlyPressures.GetLength() == 12;
    KV_AssertText(t, "MonthlyTemperatures .GetLength() == 12", SourceFile);
    KV_AssertText(h, "MonthlyHumidities .GetLength() == 12", SourceFile);
    KV_AssertText(p, "MonthlyPressures .GetLength() == 12", SourceFile);
    // The fallback 0 is also the index of the first month, so a caller cannot tell it from a real
    // answer.
    if (!t || !h || !p)
        return 0;
    Dravik_SoundAbsorptionCoefficient_HelperStruct months[12];
    for (int32_t m = 0; m < 12; ++m)
        months[m] = {m, Dravik_ComputeSoundAbsorptionCoefficientInDecibelsPerM(
                            monthlyTemperatures[m], monthlyHumidities[m], monthlyPressures[m], frequency)};
    KV_RawArrayHeapSort(months, 12,
                        [](const Dravik_SoundAbsorptionCoefficient_HelperStruct &a,
                           const Dravik_SoundAbsorptionCoefficient_HelperStruct &b) {
                            // NaN counts as larger than any number and equal to another NaN. A
                            // bare "<" would make it equal to everything, and the sort would have
                            // no consistent order.
                            if (std::isnan(a.Coefficient))
                                return false;
                            return std::isnan(b.Coefficient) || a.Coefficient < b.Coefficient;
                        });
    // Index 5 is the sixth smallest; it is a NaN month only when fewer than six months could be
    // computed.
    return months[5].MonthIndex;
}
