#pragma once
// Reader of the flight noise datasets that follow the input deck in Rivvel's input file, from the
// "FLIGHTNOISE" line on: per aircraft a header, then per power setting a profile line and 25 rows of
// exposure, perceived and maximum levels (air-to-ground and ground-to-ground) at the standard distances.

#include <string>

#include "RIV_State.h"

namespace rivvel {

// Reads the datasets of file (a file that does not exist reads as empty) into run.datasets.
void ReadNoiseData(Run &run, const std::string &file);

} // namespace rivvel
