#pragma once
// Acoustics shared by the noise-data preprocessors: the standard slant-distance list, the
// atmospheric absorption of SAE ARP 866A and its standard-day table, the excess ground
// attenuation table, and the single-event spectrum metrics (perceived noise level by the noy
// method, tone correction, A-weighted level). All arithmetic is single precision, as the
// databases and decks were produced that way.
//
// Band arrays are indexed by band number 1 to 31 (10 Hz to 10 kHz; element 0 is unused) and
// distance arrays by distance index 1 to 22, so that the code reads like the formulas.

#include <array>

inline constexpr int Zephal_NumBands = 31;
inline constexpr int Zephal_NumDistances = 22;
inline constexpr float Zephal_NoData = 9999.0f;      // written for a level without data
inline constexpr float Zephal_NoDataLimit = 9990.0f; // a level at or above this has no data

using Zephal_Bands = std::array<float, Zephal_NumBands + 1>;
using Zephal_Distances = std::array<float, Zephal_NumDistances + 1>;

// Standard slant distances 10^((i+22)/10) ft, i = 1..22 (about 199.5 ft to 25119 ft), unrounded.
const Zephal_Distances &Zephal_StandardDistances();
// Nominal labels of the standard distances as printed in decks and listings (200 ... 25000 ft).
const std::array<int, Zephal_NumDistances + 1> &Zephal_NominalDistances();

// Weight of the tone correction carried to distance index i (1..22): 1 up to 3150 ft (index 13),
// falling by 0.2 an index to 0 at 10000 ft (index 18) and beyond.
float Zephal_ToneFade(int i);

// Absorption at 59 F and 70 % relative humidity, dB per 1000 ft, per band.
const Zephal_Bands &Zephal_ALPHASTD();
// Absorption by SAE ARP 866A for temperature T (F) and relative humidity H (%), dB per 1000 ft.
Zephal_Bands Zephal_ALPHA(float temperatureF, float humidityPercent);

// Polynomial interpolation of the given order through order+1 consecutive table points around
// x (Aitken-Neville on the offsets from x). xs must ascend; n >= order + 1.
float Zephal_ATKN(float x, const float *xs, const float *ys, int n, int order);

// Excess ground attenuation (dB) of band n (1..31; bands below 8 use the row of band 8) at
// standard distance index i (1..22).
float Zephal_GroundAttenuation(int band, int distanceIndex);

// A-weighting tables rounded to 0.1 dB. The flight table holds -1.1 dB at 10 kHz, the static
// table the IEC 61672 value -2.5 dB; each preprocessor keeps its own.
const Zephal_Bands &Zephal_AWeightingFlight();
const Zephal_Bands &Zephal_AWeightingStatic();

// Perceived noisiness (noys) of a band level; position 1 is the 50 Hz band, 24 the 10 kHz band.
float Zephal_NOY(float level, int position);

// Perceived noise level of a spectrum over the bands from max(8, firstBand) to 31; 9999 when a
// band exceeds 150 dB or 2048 noys, or when the noys sum to 0.0001 or less.
float Zephal_PNLCAL(const Zephal_Bands &levels, int firstBand);

// Tone correction of a spectrum over bands 10 (80 Hz) to 31. A run of bands of at least 20 dB
// around the loudest band shorter than minRunBands gives 0. toneBand receives the band that
// gives the correction (0 when none).
float Zephal_TONCOR(const Zephal_Bands &levels, int firstBand, int minRunBands, int *toneBand = nullptr);

// A-weighted level over the bands firstBand..31 whose level is within [-100, 9990]; 9999 when
// the energy sum is below 0.000001.
float Zephal_ALCAL(const Zephal_Bands &levels, int firstBand, const Zephal_Bands &weighting);
