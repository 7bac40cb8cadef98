// The same physical case written two ways gives the same grids: cases drawn by a seeded generator
// from the corpus list, each run by the built runcase as it stands and as its twin (its track's and
// its route's straight legs cut into collinear pieces, its profile's lines cut by more points, its
// site lifted with its ground, its lengths under the other system's units, its file saved again by
// the case library, a scenario's scaling against its counts multiplied, its X-Y system against UTM,
// its airfield operations or its route model's case imported from the deck the first run wrote,
// whose lines naming the case the twin's deck repeats), every grid both write compared node by node
// within the tolerance the pair states, where both give a level the reports count (a node below the
// models' floor in either is where a footprint's edge fell, not a level), and beyond what a
// contribution the twin carries across a model's cut-off can move a node.

#include "CorpusCases.h"

#include "DravikRunTestSupport.h"
#include "KV_UnitFactors.h"
#include "RunCaseProgram.h"
#include "TESSAM_Data.h"
#include "TESSAM_NoiseMetric.h"
#include "TESSAM_Setup.h"

#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_StreamReader_SRGFFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

using corpus::Draw;

// One way of writing a case again: which corpus cases it applies to, how it makes the pair (the
// case drawn, changed or not, and its twin, a copy of it until changed), and how far apart the two
// grids may lie, with the reason.
struct Twin {
    const char *Name;
    std::function<bool(const corpus::Case &)> Applies;
    std::function<void(corpus::Case &one, corpus::Case &two, Draw &)> Make;
    double ToleranceDb;
    const char *Reason;
    // The lowest level compared: below it in either grid a node lies where a footprint's edge fell
    // (the models' cut-off), or where the gunnery models' accumulators hold their starting value.
    double (*FloorDb)(const corpus::Case &);
    // The most energy (10^(L/10)) that the change may carry across a model's cut-off at one node,
    // 0 when none: a node of energy E may then lie a further 10 log10(E / (E - carried)) apart,
    // and a node of no more than twice that lies where a footprint's edge fell.
    double CarriedEnergy = 0;
    // The deck of the first run (its name less the case's base) that the twin's operations are
    // imported from, or none, and the twin's field that names it.
    const char *DeckOfTheRun = nullptr;
    std::filesystem::path corpus::Case::*ImportedFrom = nullptr;
};

bool Ordinary(const corpus::Case &c) {
    return c.Size == corpus::Limits::Ordinary && c.Count != corpus::Counts::Zero &&
           c.Form == corpus::FileForm::Xml && c.Letters == corpus::Names::Plain;
}

constexpr uint32_t BothGunnery = corpus::Gunnery | corpus::GunnerySupersonic;
// The operations of each family of models: the airfield model's, the route model's, the gunnery
// models'.
constexpr uint32_t ModelFamilies[] = {corpus::Flights | corpus::Runups, corpus::Routes | corpus::Areas,
                                      BothGunnery};

// The lifts of a site with its ground, metres, and the most they move the airfield model's levels:
// its elevation adjustment over the largest lift.
constexpr double SiteLifts[] = {1, 30, 300, -30};
constexpr double SiteLiftAdjustmentDb = *std::max_element(std::begin(SiteLifts), std::end(SiteLifts)) /
                                        KV_MetersPerFoot * tessam::kElevationAdjustmentDbPerFoot;

// The airfield and route models leave out what lies below the cut-off of 35 dB (the route model's,
// as every corpus case sets it); the gunnery models' accumulators start far below any level.
double Cutoff(const corpus::Case &) {
    return 35.0;
}
double GunneryStart(const corpus::Case &) {
    return -50.0;
}
// A metric that counts events or minutes has no cut-off level: every node is compared.
double FloorOfItsModels(const corpus::Case &c) {
    if (TESSAM_GetNoiseMetricUnits(c.Metric) != KV_String("dB"))
        return -std::numeric_limits<double>::infinity();
    return (c.Models & ~BothGunnery) ? Cutoff(c) : GunneryStart(c);
}

// The central meridian of the UTM zone that holds the longitude.
double CentralMeridianOf(double longitude) {
    return std::floor((longitude + 180.0) / 6.0) * 6.0 - 177.0;
}

// A level in decibels: a count of events above a level moves by whole events where a piece's level
// crosses it, which no tolerance in decibels states.
bool InDecibels(const corpus::Case &c) {
    return TESSAM_GetNoiseMetricUnits(c.Metric) == KV_String("dB");
}

const Twin Twins[] = {
    {"a track's straight legs cut into collinear pieces",
     // A flight track's legs (not the one of the airfield model's count of segments, which a cut
     // takes past it) and a training route's.
     [](const corpus::Case &c) {
         return Ordinary(c) && InDecibels(c) &&
                (((c.Models & corpus::Flights) && c.Path != corpus::Track::AtSegmentLimit) ||
                 (c.Models & corpus::Routes));
     },
     [](corpus::Case &, corpus::Case &two, Draw &draw) {
         two.LegPieces = 2 + static_cast<int>(draw.Below(20));
     },
     // Each piece seen off its end near the ground takes its own end correction, and each is
     // attenuated at its own closest point (higher up a climb than the whole leg's): the formulas'
     // own, largest beside the climb and the take-off roll (measured up to 3.05 dB there over twelve
     // draws of each pair). The route model's pieces each take their own segment's ends: 0.6 dB
     // at most over fourteen draws.
     3.5, "end corrections and attenuation of each piece at its own height", Cutoff},
    {"a profile's lines cut into more points",
     // Up to the airfield model's table of a profile's points.
     [](const corpus::Case &c) { return Ordinary(c) && InDecibels(c) && (c.Models & corpus::Flights); },
     [](corpus::Case &, corpus::Case &two, Draw &draw) {
         const int most = (tessam::kMaxFlightSegments - 1) / corpus::ProfileLines(two);
         two.ProfileLinePieces = 2 + static_cast<int>(draw.Below(static_cast<size_t>(most - 1)));
     },
     // Each piece seen off its end takes its own end correction and is attenuated at its own
     // closest point and height, and the airspeed adjustment is taken at every point: largest
     // right under a low ground run, where the pieces are short against the height (measured up to
     // 6.8 dB under a touch-and-go's run at 50 ft, 4.4 dB beside a departure's climb, over 26
     // draws). The take-off roll stays whole, the model laying its ground-roll excess out over the
     // profile's first line.
     7.0, "end corrections, attenuation and airspeed adjustment of each piece", Cutoff},
    {"a range lifted with its ground",
     [](const corpus::Case &c) {
         return Ordinary(c) && (c.Models & BothGunnery) && !(c.Models & ~BothGunnery) &&
                c.Place.ElevationMetres >= 0 && c.Place.ElevationMetres <= 1500;
     },
     [](corpus::Case &, corpus::Case &two, Draw &draw) {
         const double lifts[] = {1, 1700 - two.Place.ElevationMetres, 1500, -30};
         two.Place.ElevationMetres += lifts[draw.Below(4)];
     },
     // Every height above the ground is the same: only the single precision of altitudes some
     // thousand metres up.
     0.01, "single precision of the altitudes", GunneryStart},
    {"a site lifted with its ground",
     // The metrics whose grid is a level added as energies, whose cut-off is their level family's.
     [](const corpus::Case &c) {
         return Ordinary(c) && !(c.Models & BothGunnery) &&
                TESSAM_GetNoiseMetricGridCombiningMethod(c.Metric) ==
                    TESSAM_NoiseMetricGridCombiningMethod_AddNoiseDecibels &&
                c.Place.ElevationMetres >= 0 && c.Place.ElevationMetres <= 1500;
     },
     [](corpus::Case &, corpus::Case &two, Draw &draw) {
         two.Place.ElevationMetres += SiteLifts[draw.Below(std::size(SiteLifts))];
     },
     // The airfield model lowers its noise tables by its elevation adjustment for each foot of the
     // site's elevation, and the operations file writes the site's elevation and the profiles'
     // altitudes in whole feet above sea level, so that a height above the ground may round to
     // another foot (measured up to 0.01 dB with the adjustment left out). Moved by the adjustment, a
     // contribution at the cut-off crosses it: the airfield model's flight and run-up stages each
     // leave out less than the cut-off energy at a node.
     SiteLiftAdjustmentDb + 0.05,
     "the elevation adjustment, and heights written in whole feet above sea level", Cutoff,
     2 * *std::max_element(tessam::kCutoffByFamily.begin(), tessam::kCutoffByFamily.end())},
    {"a case in feet and in metres",
     // The same lengths, the terrain grids' spacing included, under the other system's units
     // setting: what the models read is in their own units whatever the case shows.
     [](const corpus::Case &c) { return Ordinary(c); },
     [](corpus::Case &, corpus::Case &two, Draw &) { two.OtherUnitsSetting = true; }, 0.0,
     "the units setting changes only what the case shows", FloorOfItsModels},
    {"a case saved and reopened", [](const corpus::Case &c) { return Ordinary(c); },
     [](corpus::Case &, corpus::Case &two, Draw &draw) {
         const corpus::Reopened forms[] = {corpus::Reopened::AsBinary, corpus::Reopened::AsXml,
                                           corpus::Reopened::AsBinaryThenXml};
         two.Resaved = forms[draw.Below(std::size(forms))];
     },
     0.0, "both files hold the same numbers", FloorOfItsModels},
    {"a scenario scaling and its counts multiplied",
     // The scenarios scale flight, run-up and airspace profiles; an attack run has no scaling.
     [](const corpus::Case &c) { return Ordinary(c) && !(c.Models & BothGunnery); },
     [](corpus::Case &one, corpus::Case &two, Draw &draw) {
         const double factors[] = {2, 3, 10, 0.5};
         const double k = factors[draw.Below(std::size(factors))];
         one.ScenarioFactor = k;
         two.CountFactor = k;
     },
     0.0, "the scenario's copy holds the multiplied counts", FloorOfItsModels},
    {"a local X-Y case and its UTM twin",
     // Both on the central meridian of the site's zone, where grid north is true north.
     [](const corpus::Case &c) {
         return Ordinary(c) && (c.Positions == corpus::Coordinates::LocalFeet ||
                                c.Positions == corpus::Coordinates::LocalMetres);
     },
     [](corpus::Case &one, corpus::Case &two, Draw &) {
         one.Place.Longitude = two.Place.Longitude = CentralMeridianOf(one.Place.Longitude);
         two.Positions = corpus::Coordinates::UtmOwnZone;
     },
     0.0, "the same site on its zone's central meridian", FloorOfItsModels},
    {"an operations deck the run wrote, imported back",
     [](const corpus::Case &c) { return Ordinary(c) && !(c.Models & ~(corpus::Flights | corpus::Runups)); },
     [](corpus::Case &, corpus::Case &, Draw &) {}, 0.0, "the deck holds what the airfield model read",
     FloorOfItsModels, 0, " - Baseline - Tessam.ops", &corpus::Case::OperationsDeck},
    {"a route deck the run wrote, imported back",
     [](const corpus::Case &c) { return Ordinary(c) && !(c.Models & ~(corpus::Routes | corpus::Areas)); },
     [](corpus::Case &, corpus::Case &, Draw &) {}, 0.0, "the deck holds what the route model read",
     FloorOfItsModels, 0, " - Baseline - Rivvel.ins", &corpus::Case::RouteDeck},
};

// The twins drawn for each kind, seeded: a sample in CI.
constexpr int PairsPerTwin = 6, MaxAttempts = 40;
constexpr uint64_t Seed = 0x51DE0195u;

// Every grid a run wrote, by its name less the case's base, as its nodes (i outer).
std::map<std::string, std::vector<double>> Grids(const fs::path &folder, const std::string &base) {
    std::map<std::string, std::vector<double>> grids;
    for (const auto &entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".grd" || name.rfind(base, 0) != 0)
            continue;
        SRBGF_SectionTree tree;
        SRBGF_ReadGridFromFile(Name(entry.path()), tree);
        const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(tree);
        if (!grid)
            continue;
        std::vector<double> &nodes = grids[name.substr(base.size())];
        for (int32_t i = 0; i < grid->NI; ++i)
            for (int32_t j = 0; j < grid->NJ; ++j)
                nodes.push_back(grid->Values(i, j));
    }
    return grids;
}

// The lines of a file that hold the text, in order; none when the file is not there.
std::vector<std::string> LinesNaming(const fs::path &file, const std::string &text) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos)
            lines.push_back(line);
    return lines;
}

// A suite tree with the built airfield and route models, Brisan and Felmark with the stand-in
// Quorlin, and the stand-ins of the outside models.
class Runs {
public:
    Runs() {
        Tree.InstallFakeOutsideModels();
        const fs::path built(SONDREL_SUITE_DIR);
        fs::copy(built / "brisan", Tree.Root() / "brisan", fs::copy_options::recursive);
        fs::copy_file(fs::path(SONDREL_BINARY_DIR) / "tests/fakes/quorlin/Quorlin",
                      Tree.Root() / "brisan/Quorlin");
    }
    // Writes the case, runs it, and answers its grids, runcase's exit code and its output. When
    // asked, keeps the file the run wrote under the name `keep` (less the case's base) in a folder of
    // the tree's own, and answers in `kept` where it lies (empty when the run wrote none).
    std::map<std::string, std::vector<double>> Run(const corpus::Case &c, const std::string &base,
                                                   int &exitCode, std::string &output,
                                                   const char *keep = nullptr, fs::path *kept = nullptr) {
        const fs::path folder = Tree.Cases() / base;
        fs::create_directories(folder);
        const fs::path file = corpus::WriteCase(c, folder, base);
        const Outcome run =
            StartAndWait({RUNCASE_PROGRAM, "--suite", Tree.Root().string(), file.string()}, folder);
        exitCode = run.ExitCode;
        output = run.Output + run.Errors;
        auto grids = Grids(folder, base);
        if (keep && kept) {
            kept->clear();
            const fs::path written = folder / (base + keep);
            if (fs::exists(written)) {
                fs::create_directories(Tree.Cases() / "kept");
                *kept = Tree.Cases() / "kept" / written.filename();
                fs::copy_file(written, *kept, fs::copy_options::overwrite_existing);
            }
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        return grids;
    }

private:
    SuiteTreeScope Tree;
};

} // namespace

TEST(CorpusInvariance, TheSameCaseWrittenTwoWaysGivesTheSameGrids) {
    const std::vector<corpus::Case> cases = corpus::AllCases();
    Runs runs;
    Draw draw(Seed);
    for (const Twin &twin : Twins) {
        // The cases the twin applies to, by each family of models they hold, so that the pairs
        // take the families in turn: every model the twin applies to is drawn.
        std::vector<std::vector<const corpus::Case *>> candidates;
        for (const uint32_t family : ModelFamilies) {
            std::vector<const corpus::Case *> ofFamily;
            for (const corpus::Case &c : cases)
                if ((c.Models & family) && twin.Applies(c))
                    ofFamily.push_back(&c);
            if (!ofFamily.empty())
                candidates.push_back(std::move(ofFamily));
        }
        ASSERT_FALSE(candidates.empty()) << twin.Name;
        // A case the suite refuses (a metric none of its models computes) has no twin to compare,
        // nor has one whose metric writes no grid (the points' probability of awakening): another
        // is drawn.
        int pairs = 0;
        for (int attempt = 0; attempt < MaxAttempts && pairs < PairsPerTwin; ++attempt) {
            const std::vector<const corpus::Case *> &family =
                candidates[static_cast<size_t>(attempt) % candidates.size()];
            const corpus::Case &c = *family[draw.Below(family.size())];
            corpus::Case one = c, other = c;
            twin.Make(one, other, draw);
            int exitOne = -1, exitOther = -1;
            std::string outputOne, outputOther;
            fs::path deck;
            const auto gridsOne = runs.Run(one, "one", exitOne, outputOne, twin.DeckOfTheRun, &deck);
            if (exitOne != 0 || gridsOne.empty())
                continue;
            ++pairs;
            if (twin.DeckOfTheRun) {
                ASSERT_FALSE(deck.empty())
                    << twin.Name << ": " << corpus::Describe(one) << " wrote no " << twin.DeckOfTheRun;
                other.*twin.ImportedFrom = deck;
            }
            SCOPED_TRACE(std::string(twin.Name) + ": " + corpus::Describe(one) + " and " +
                         corpus::Describe(other));
            fs::path deckTwo;
            const auto gridsTwo = runs.Run(other, "two", exitOther, outputOther, twin.DeckOfTheRun, &deckTwo);
            ASSERT_EQ(exitOther, 0) << outputOther;
            // The deck read back names the case as the first run's deck did: its lines that hold the
            // case's name are the same in the deck the twin's run writes.
            if (twin.DeckOfTheRun) {
                EXPECT_FALSE(LinesNaming(deck, "Corpus ").empty()) << twin.DeckOfTheRun;
                EXPECT_EQ(LinesNaming(deckTwo, "Corpus "), LinesNaming(deck, "Corpus ")) << twin.DeckOfTheRun;
            }
            const double floor = twin.FloorDb(c);
            for (const auto &[name, nodes] : gridsOne) {
                const auto found = gridsTwo.find(name);
                ASSERT_NE(found, gridsTwo.end()) << name;
                ASSERT_EQ(found->second.size(), nodes.size()) << name;
                double worst = 0;
                size_t compared = 0;
                for (size_t k = 0; k < nodes.size(); ++k) {
                    const double a = nodes[k], b = found->second[k];
                    if (std::min(a, b) < floor)
                        continue;
                    double carried = 0;
                    if (twin.CarriedEnergy > 0) {
                        const double louder = std::pow(10.0, std::max(a, b) / 10);
                        if (louder <= 2 * twin.CarriedEnergy)
                            continue;
                        carried = 10 * std::log10(louder / (louder - twin.CarriedEnergy));
                    }
                    worst = std::max(worst, std::fabs(b - a) - carried);
                    ++compared;
                }
                EXPECT_GT(compared, 0u) << name;
                EXPECT_LE(worst, twin.ToleranceDb) << name << " (" << twin.Reason << ")";
            }
        }
        EXPECT_EQ(pairs, PairsPerTwin) << twin.Name;
    }
}
