#pragma once
// Reader of the static noise database: loads the run-up datasets (35 records each) of the
// current aircraft, at most 8 distinct operation power codes, leaving out fixed datasets when
// the profile asks only for variable settings, and finds the lowest band with data.

#include "Zephal11_Data.h"
#include "ZephalShared_Report.h"

#include <string>

// Loads the datasets of profile.code from the open database unit. Status 0 success; 1 a band
// record with a wrong band number; 2 no dataset; 3 more than 8 power codes; 4 fixed settings
// requested but no fixed dataset; 5 an unreadable record. A status above 0 sets the error flag.
int Zephal11_RDSTAT(const Zephal11_Profile &profile, Zephal11_Aircraft &aircraft, Zephal_Report &report);

// Opens the database, loads the aircraft and closes the database again.
int Zephal11_LoadAircraft(const std::string &database, const Zephal11_Profile &profile,
                          Zephal11_Aircraft &aircraft, Zephal_Report &report);
