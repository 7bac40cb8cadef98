#pragma once
// Flight noise computation: carries each dataset's normalized spectrum from its reference
// distance to the standard slant distances for the group's weather along the air-to-ground and
// ground-to-ground paths, forms the seven single-event metrics, chooses the reference datasets
// of every requested power setting, and interpolates or extrapolates their tables in power
// setting (limited to 5 dB of extrapolation) and adjusts them to the requested airspeed.

#include "Zephal10_Data.h"
#include "ZephalShared_Report.h"

// Band values of 990 or more become 0; sets the aircraft's lowest band in use.
void Zephal10_PrepareSpectra(Zephal10_Aircraft &aircraft);

// Index of the last standard distance of the grid within 1 % of the reference distance, or 0.
int Zephal10_ReferenceDistanceStatus(int dref, const Zephal10_Grid &grid = Zephal10_AirfieldGrid());

// Recomputes AL (and with the tone metrics C, ALT, PNL and PNLT) from the reference spectrum.
void Zephal10_RecomputeReferenceValues(Zephal10_Dataset &ds, int firstBand, bool toneMetrics);

// Level-versus-distance tables of every needed dataset, both paths. Returns false (after the
// message, with the error flag set) when a dataset's reference distance is not a standard one.
bool Zephal10_ComputeTables(const Zephal10_Group &group, Zephal10_Aircraft &aircraft, Zephal_Report &report);

// Reference record of requested power setting i (1-based; in all-datasets mode dataset i) and
// marks the datasets it needs. Writes the messages of a setting without references.
void Zephal10_ChooseReference(const Zephal10_Group &group, Zephal10_Aircraft &aircraft, int i,
                              Zephal10_Result &result, Zephal_Report &report);

// The spectra of a power setting at the standard distances, both paths, and per distance the band
// that determines the tone correction (0 when no band gives one).
struct Zephal10_Spectra {
    Zephal10_Levels levels[2]{};
    std::array<int, Zephal10_MaxDistances + 1> toneBand[2]{};
};

// The band levels of an interpolated result: its reference datasets' levels carried to its power
// setting as the maximum metrics are (no airspeed term). Call after Zephal10_Interpolate; the
// datasets' levels come from Zephal10_ComputeTables.
void Zephal10_SettingSpectra(const Zephal10_Group &group, const Zephal10_Aircraft &aircraft,
                             const Zephal10_Result &result, Zephal10_Spectra &spectra);

// Interpolates (or copies) the reference tables to the result's power setting, applying the
// extrapolation limit and the airspeed term. Requires the tables of the needed datasets.
void Zephal10_Interpolate(const Zephal10_Group &group, const Zephal10_Aircraft &aircraft,
                          Zephal10_Result &result);
