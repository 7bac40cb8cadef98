// Noise-data reading: the index that counts the flight and static entries of the noise-data decks
// in the OPX file, and the two readers that fill the flight and static noise tables and link each
// aircraft to its run of entries. Which levels are read depends on the run's metric and on whether
// terrain is computed.
#pragma once

#include <string>

namespace tessam {

struct TESSAM_Program;

// Level family of the flight deck for a metric text: 1 SEL, 2 EPNL, 3 ALM, 4 PNLT, 0 none.
int TESSAM_FlightFamily(const std::string &metric9);
// Table group of the static deck: 1 ALM, 2 PNLT, 0 none.
int TESSAM_StaticGroup(const std::string &metric9);

// Sets p.noise.nFlight and p.noise.nStatic from the decks' announced counts.
void TESSAM_NoiseIndex(TESSAM_Program &p);
// Fill the flight and static noise tables (created with the index's counts).
void TESSAM_ReadFlightNoise(TESSAM_Program &p);
void TESSAM_ReadStaticNoise(TESSAM_Program &p);

} // namespace tessam
