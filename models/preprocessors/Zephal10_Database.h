#pragma once
// Reader of the flight noise database: finds the consecutive datasets (five lines each, the
// first with "F" in column 10) of one aircraft code, keeps their descriptions, reference values
// and normalized spectra, and chooses for each the power-setting group in the requested units.

#include "Zephal10_Data.h"
#include "ZephalShared_Report.h"

#include <string>

// Reads the group's aircraft from the database file. Returns false when the group produces
// nothing (no dataset, units not found, or an unreadable record); more than 15 datasets is
// reported and the first 15 are kept. In all-datasets mode with blank units the group takes
// the units of dataset 1.
bool Zephal10_ReadAircraft(const std::string &database, Zephal10_Group &group, Zephal10_Aircraft &aircraft,
                           Zephal_Report &report);

// The power-setting group (0 to 2) of a dataset whose units equal the group's units (all ten
// characters), group 0 when firstGroup; -1 when none matches.
int Zephal10_UnitsGroup(const std::string (&units)[3], const std::string &groupUnits, bool firstGroup);

// The message of a dataset whose units do not match; unitsWidth characters of each of the
// dataset's units are shown. It sets the error flag when setsError.
void Zephal10_UnitsMessage(const Zephal10_Group &group, const std::string &opc, const std::string (&units)[3],
                           int unitsWidth, bool setsError, Zephal_Report &report);
