// Felmark, the sonic boom model of the gunnery package: computes for one attack run the sonic boom
// of a supersonic munition fired from every firing point at the target, and writes a CSEL grid
// (probability-weighted exposure) and a Peak grid (highest peak level) over the terrain grid's
// extent, each with the values at the points of interest.

#include "Boom_Geometry.h"
#include "Boom_Levels.h"
#include "Gunnery_Deck.h"
#include "Gunnery_OutputGrid.h"
#include "Gunnery_PathLevel.h"
#include "Gunnery_ProbFile.h"
#include "Gunnery_SourceFile.h"
#include "Gunnery_TerrainGrid.h"
#include "Gunnery_Types.h"

#include <SRGF_Tags.h>

#include <fortrt.h>

#include <cmath>

using namespace gunnery;

namespace {

// Height by which the atmosphere is raised above the target plane, metres.
constexpr float kAtmosphereOffset = 15.24f;
constexpr float kEnergyStart = 1.0e-10f;
constexpr float kPeakStart = -99.9f;

// A path less its last 4 characters (the extension with its point) followed by suffix.
std::string replaceExtension(const std::string &path, const char *suffix) {
    return (path.size() > 4 ? path.substr(0, path.size() - 4) : std::string()) + suffix;
}

void FELMARK_MAIN() {
    const GunneryDeck deck = readGunneryDeck(deckPathArgument());
    fortrt::write_record(fortrt::star, " Sonic boom analysis for: " + deck.probabilityFile);
    fortrt::write_record(fortrt::star, "");
    requireGridSize(deck);

    const size_t nodes = static_cast<size_t>(deck.NX) * static_cast<size_t>(deck.NY);
    std::vector<float> E(nodes, kEnergyStart);
    std::vector<float> K(nodes, kPeakStart);
    const std::string cselName = replaceExtension(deck.outputFile, "_boom.grd");

    const ProbabilityFile pf = RDBOOMPROB(deck.probabilityFile);
    std::vector<PointOfInterest> points;
    if (!pf.receiverFile.empty() && fortrt::inquire_exists(pf.receiverFile)) {
        points = RDPOI(pf.receiverFile);
    }
    std::vector<float> Epoi(points.size(), kEnergyStart);
    std::vector<float> Kpoi(points.size(), kPeakStart);

    BoomFrame frame;
    GridReference reference;
    RDGRID(pf.elevationFile, frame.terrain, reference);
    // The firing points' z are altitudes above sea level; the trajectory is flown in the attack
    // frame, whose heights are measured up from the ground at the target.
    float targetGround = 0.0f;
    {
        // The firing points Brisan refuses, refused here too: a point below the ground.
        Grid elevation;
        GridReference unused;
        float unitFactor = 1.0f;
        readTerrainGrid(pf.elevationFile, SRGF_Tags::ZALT, unitFactor, elevation, unused);
        requireAboveGround(pf.firingPoints, pf.firingPointZLines, elevation, deck.probabilityFile);
        GridInterpMemory memory;
        targetGround = GRIDINTERP(elevation, pf.target.x, pf.target.y, memory);
    }
    frame.targetX = pf.target.x;
    frame.targetY = pf.target.y;
    const ProjectileData projectile = RDPROJFILE(pf.sourceFile);

    static const fortrt::Format progressFmt("(' Calculating firing point ',I6,' out of ',I6,'.')");
    const int N = static_cast<int>(pf.firingPoints.size());
    ArrivalMesh mesh;
    int counter = 0;
    for (int k = 1; k <= N; ++k) {
        ++counter;
        const FiringPoint &fp = pf.firingPoints[static_cast<size_t>(k - 1)];
        const float dx = fp.x - pf.target.x;
        const float dy = fp.y - pf.target.y;
        const float a = std::atan2(-dy, -dx);
        const float xf = dx * std::cos(a) + dy * std::sin(a);
        FIREGEOM(xf, fp.z - targetGround, kAtmosphereOffset, projectile, mesh);
        BOOMGRID(mesh, frame, E, K, deck.NX, deck.NY, xf, a, fp.probability);
        BOOMPOI(mesh, frame, points, Epoi, Kpoi, xf, a, fp.probability);
        if (counter > 48 && k < N) {
            fortrt::write(fortrt::star, progressFmt, k + 1, N);
            counter = -1;
        }
    }

    for (float &e : E) {
        e = 10.0f * std::log10(e);
    }
    for (float &e : Epoi) {
        e = 10.0f * std::log10(e);
    }
    GridFileSets sets;
    sets.reference = reference;
    sets.X0 = frame.terrain.X0;
    sets.Y0 = frame.terrain.Y0;
    sets.target = &pf.target;
    sets.points = &points;
    sets.firingPoints = &pf.firingPoints;
    WRBOOMGRID(cselName, E, deck.NX, deck.NY, Epoi, "CSEL", frame.terrain, sets);
    WRBOOMGRID(replaceExtension(cselName, "_peak.grd"), K, deck.NX, deck.NY, Kpoi, "Peak", frame.terrain,
               sets);
}

} // namespace

int main(int argc, char **argv) {
    fortrt::init(argc, argv);
    fortrt::set_console_carriage_control(true);
    try {
        FELMARK_MAIN();
        return 0;
    } catch (const RunStop &stop) {
        fortrt::stop(stop.what(), stop.status());
    }
}
