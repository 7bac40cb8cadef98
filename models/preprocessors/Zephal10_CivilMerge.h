#pragma once
// Merge of the civil special-case data: civil aircraft whose flight datasets carry no spectra
// take their SEL and EPNL against distance from the integrated-noise-model database. Those are
// standard-day values; other weather is noted in a notice file and not applied.

#include "Zephal10_Data.h"
#include "ZephalShared_Report.h"

#include <string>

// Unit of the weather notice file.
inline constexpr int Zephal10_NoticeUnit = 8;
inline constexpr const char *Zephal10_NoticeFile = "INM10SEL.ERR";

// True when the group takes the civil data: its code begins with "C" and the first dataset
// has no level records.
bool Zephal10_UsesCivilData(const Zephal10_Group &group, const Zephal10_Aircraft &aircraft);

// Interpolates values given at ascending file distances to the 22 standard distances. Returns
// false (after the message) when a standard distance lies beyond the file distances.
bool Zephal10_FINTP(const float *x, const float *y, int n, Zephal_Distances &out, Zephal_Report &report);

// Reads the civil file and fills the SEL and EPNL tables of every dataset (the other metrics
// hold -1.0). Returns false, after its message, when the group produces nothing.
bool Zephal10_MergeCivilData(const std::string &civilFile, Zephal10_Group &group, Zephal10_Aircraft &aircraft,
                             Zephal_Report &report);
