// Brisan, the gunnery noise model: computes for one attack run the cumulative sound exposure of
// weapon firing over a receiver grid spanning the terrain grid and at the points of interest, and
// writes it as a grid file. The case editor starts it in the folder that holds the deck.

#include "Gunnery_Deck.h"
#include "Gunnery_Loop.h"
#include "Gunnery_ProbFile.h"
#include "Gunnery_SourceFile.h"
#include "Gunnery_Spectrum.h"
#include "Gunnery_TerrainGrid.h"
#include "Gunnery_Types.h"

#include <SRGF_Tags.h>

#include <fortrt.h>

using namespace gunnery;

namespace {

// Flow resistivity of the ground where no ground-impedance grid exists.
constexpr float kDefaultFlowResistivity = 200.0f;

int runBrisan() {
    BrisanRun run;
    run.maximumLevel = false;
    const GunneryDeck deck = readGunneryDeck(deckPathArgument());
    run.maximumLevel = deck.maximumLevel;
    requireGridSize(deck);

    ProbabilityFile pf = RDPROBFILE(deck.probabilityFile);
    run.target = pf.target;
    run.firingPoints = std::move(pf.firingPoints);

    // Metres per unit of the grid files, set by their unit sections.
    float unitFactor = 1.0f;
    readTerrainGrid(pf.elevationFile, SRGF_Tags::ZALT, unitFactor, run.elevation, run.reference);
    requireAboveGround(run.firingPoints, pf.firingPointZLines, run.elevation, deck.probabilityFile);
    if (!pf.impedanceFile.empty() && fortrt::inquire_exists(pf.impedanceFile)) {
        readTerrainGrid(pf.impedanceFile, SRGF_Tags::FLOW, unitFactor, run.flow, run.reference);
    } else {
        run.flow.hdr = run.elevation.hdr;
        run.flow.values.assign(run.elevation.values.size(), kDefaultFlowResistivity);
    }

    WeaponSource source = RDSOURCE(pf.sourceFile);
    run.directivity = source.directivity;
    run.bands = std::move(source.bands);
    if (!pf.receiverFile.empty() && fortrt::inquire_exists(pf.receiverFile)) {
        run.points = RDPOI(pf.receiverFile);
    }

    AbsorptionMemory absorption;
    ATMABS(run.bands, deck.temperature, deck.relativeHumidity, absorption);
    const float RMAX = CUTDIST(run.bands, deck.cutoff);

    std::vector<float> G;
    GUNLOOP(run, RMAX, G, deck.NX, deck.NY, deck.outputFile);
    // Only a calculation that has written its grid is marked complete: the mark is what tells the
    // file's readers the run went through.
    markComplete(deck.probabilityFile, pf);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    fortrt::init(argc, argv);
    fortrt::set_console_carriage_control(true);
    try {
        return runBrisan();
    } catch (const RunStop &stop) {
        fortrt::stop(stop.what(), stop.status());
    }
}
