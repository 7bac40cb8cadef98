#pragma once
// The static preprocessor's listing beyond its messages: the summary of input and output of
// every profile (IOSUM) and, on request, the title page, the normalized spectra of the datasets
// in use, the result tables and the plot of level against angle.

#include "Zephal11_Data.h"
#include "Zephal11_InputDeck.h"
#include "ZephalShared_Report.h"

inline constexpr int Zephal11_VersionDigit = 5;

void Zephal11_IOSUM(const Zephal11_Header &header, const Zephal11_Profile &profile,
                    const Zephal11_Aircraft &aircraft, const Zephal11_Pairs &pairs, Zephal_Report &report);

// TITLE: the framed title page; the first of the job starts without a form feed.
void Zephal11_TITLE(const Zephal11_Header &header, const Zephal11_Profile &profile,
                    const Zephal11_Aircraft &aircraft, bool firstOfJob, Zephal_Report &report);

// The normalized spectrum page of dataset k (page counter advanced).
void Zephal11_SpectrumPage(const Zephal11_Header &header, const Zephal11_Profile &profile,
                           const Zephal11_Aircraft &aircraft, int k, int &page, Zephal_Report &report);

// The four result tables (PNL, PNLT, AL, ALT) of one position and attenuation case.
void Zephal11_ResultTables(const Zephal11_Header &header, const Zephal11_Profile &profile,
                           const Zephal11_Aircraft &aircraft, const Zephal11_Pairs &pairs, int pos,
                           int attenuationCase, const Zephal11_Tables &tables, int page,
                           Zephal_Report &report);

// ANGPLT: levels at 250 ft against angle for one position and attenuation case.
void Zephal11_ANGPLT(const Zephal11_Header &header, const Zephal11_Profile &profile,
                     const Zephal11_Aircraft &aircraft, const Zephal11_Pairs &pairs, int pos,
                     int attenuationCase, const Zephal11_Tables &tables, int page, Zephal_Report &report);
