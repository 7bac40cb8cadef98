#pragma once
// Pairing of a static profile's requested power settings with the run-up datasets: a fixed
// setting must match a fixed dataset within 0.1 %, a variable one matches a variable dataset or
// lies between two of them. Also the profile's level adjustment of the datasets in use and the
// linear interpolation of a pair's tables in power setting.

#include "Zephal11_Data.h"
#include "ZephalShared_Report.h"

// A profile without settings: every loaded dataset becomes one setting.
void Zephal11_AllDatasets(Zephal11_Profile &profile, const Zephal11_Aircraft &aircraft,
                          Zephal11_Pairs &pairs);

// Pairs the requested settings (status 0), or writes the message of status 1 to 4 and sets the
// error flag. Swaps the datasets' units columns so that the profile's units come first.
int Zephal11_RANK(const Zephal11_Profile &profile, Zephal11_Aircraft &aircraft, Zephal11_Pairs &pairs,
                  Zephal_Report &report);

// Brings the levels of every dataset in use to the profile's adjustment DELN.
void Zephal11_ApplyDeln(const Zephal11_Profile &profile, Zephal11_Aircraft &aircraft,
                        const Zephal11_Pairs &pairs);

// True when dataset k stands in a pair.
bool Zephal11_InUse(const Zephal11_Pairs &pairs, int k);

// Interpolates the two slots' tables to value v (PNL only when withPnl).
void Zephal11_Interpolate(const Zephal11_Tables &t1, const Zephal11_Tables &t2, float ps1, float ps2, float v,
                          bool withPnl, Zephal11_Tables &out);
