#pragma once
// The flight preprocessor's listing beyond its messages: the summary of inputs and outputs of
// every aircraft group, and with the full-listing switch the report pages (cover page, the
// normalized spectrum of every dataset, and per power setting the band-level spectra, the metric
// tables and the single-event charts).

#include "Zephal10_Data.h"
#include "Zephal10_InputDeck.h"
#include "ZephalShared_Report.h"

#include <array>

inline constexpr const char *Zephal10_VersionDigit = "9";

struct Zephal10_GroupResults {
    int count = 0; // number of power settings (or datasets in all-datasets mode)
    std::array<Zephal10_Result, Zephal10_MaxDatasets + 1> r{};
};

void Zephal10_WriteSummary(const Zephal10_Header &header, const Zephal10_Group &group,
                           const Zephal10_Aircraft &aircraft, const Zephal10_GroupResults &results,
                           Zephal_Report &report);

// Full listing: cover page and the normalized-spectrum page of every dataset.
void Zephal10_WriteCover(const Zephal10_Header &header, const Zephal10_Group &group,
                         const Zephal10_Aircraft &aircraft, Zephal_Report &report);
// Full listing: the pages of power setting i (in all-datasets mode dataset i), per path: the band
// levels at the standard distances on two pages (tables I and J, ground-to-ground M and N), the
// metrics at each distance (K, O) and the single-event chart (H, L).
void Zephal10_WriteSettingPages(const Zephal10_Header &header, const Zephal10_Group &group,
                                const Zephal10_Aircraft &aircraft, int i, const Zephal10_Result &r,
                                Zephal_Report &report);
