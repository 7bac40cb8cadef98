/*
 * Sizes the flat arrays behind the noise tables, event lists and receptor grid, replacing earlier
 * contents with zeros or blanks.
 */
#include "TESSAM_Data.h"

namespace tessam {

void TESSAM_NoiseTables::create(int n1, int n2) {
    nFlight = n1;
    nStatic = n2;
    // Identifiers are indexed from 1, leaving slot 0 spare; the level arrays subtract 1 instead.
    flightIds.assign(static_cast<size_t>(n1) + 1, std::string(10, ' '));
    staticIds.assign(static_cast<size_t>(n2) + 1, std::string(10, ' '));
    flight.assign(static_cast<size_t>(n1) * kDistances * 2, 0.0f);
    statics.assign(static_cast<size_t>(n2) * kDistances * kAngles, 0.0f);
}

void TESSAM_EventList::create(int nEntries, int valuesPerEntry, int labelsPerEntry) {
    entries = nEntries;
    nValues = valuesPerEntry;
    nLabels = labelsPerEntry;
    const size_t n = static_cast<size_t>(kEventPoints) * static_cast<size_t>(nEntries);
    // With 5 entries of 3 values, point 2's first value sits at (1 * 5 + 0) * 3 = 15.
    values.assign(n * static_cast<size_t>(valuesPerEntry), 0.0);
    labels.assign(n * static_cast<size_t>(labelsPerEntry), std::string(10, ' '));
    count.assign(kEventPoints + 1, 0);
}

void TESSAM_ReceptorGrid::create(int nxIn, int nyIn) {
    nx = nxIn;
    ny = nyIn;
    // Widened before multiplying, so the product is not limited to the range of int.
    const size_t n = static_cast<size_t>(nx) * static_cast<size_t>(ny);
    layer1.assign(n, 0.0);
    layer2.assign(n, 0.0);
    height.assign(n, 0.0f);
}

} // namespace tessam
