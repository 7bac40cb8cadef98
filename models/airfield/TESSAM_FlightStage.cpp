#include "TESSAM_FlightStage.h"

#include "TESSAM_Accumulate.h"
#include "TESSAM_Data.h"
#include "TESSAM_Event.h"
#include "TESSAM_Flight.h"
#include "TESSAM_Flyover.h"
#include "TESSAM_Output.h"
#include "TESSAM_Runway.h"
#include "TESSAM_Setup.h"
#include "TESSAM_StageRing.h"
#include "TESSAM_Text.h"

#include <ModelCommon_Threads.h>

#include <Metric_Support.h>
#include <algorithm>
#include <memory>

namespace tessam {

namespace {

// What a worker leaves for the main program from one flight item, besides what every stage's does.
struct ItemResult : TESSAM_ItemResult {
    int track = 0;
    long long evaluations = 0;
    // The profile's working state as it ends, which the main program keeps after the stage (the
    // flight work area itself is taken from the worker once, after the last profile).
    TESSAM_RunwayGeometry rwy;
    int ns = 0;
    double eventEnergy = 0, closestSlant = 0, closestAlt = 0;
};

void computeProfile(TESSAM_Program &w, const TESSAM_FlightItem &item, ItemResult &result) {
    const TESSAM_Case &c = w.cs;
    const int i = item.profile;
    const TESSAM_FlightProfile &f = w.flightProfiles()[static_cast<size_t>(i)];
    const int track = TESSAM_FindById(w.tracks(), c.nTracks, f.trackId);
    if (!track)
        ERRMSG(w, kComputeError, 0, "Flight track ID not found among flight profiles");
    const TESSAM_Track &t = w.tracks()[static_cast<size_t>(track)];
    const int runway = TESSAM_FindById(c.runways, c.nRunways, t.type == kArrival ? t.secId : t.rwyId);
    if (!runway)
        ERRMSG(w, kComputeError, 0, "Runway ID not found among flight tracks");
    RWYGEOM(w, runway, i);
    w.out->console(item.consoleLine);
    w.out->log(item.logLine);
    FLTTRK(w, i, track);
    result.track = track;
    FPRFSTOR(w, i);
    FLYOVER(w, item.aircraft, i);
}

// Computes one item on the worker's program `w`. Every item starts from the aircraft's noise data
// prepared afresh, so that no profile depends on which profiles the worker computed before it.
void computeItem(TESSAM_Program &w, const TESSAM_FlightItem &item, const TESSAM_StageStart &start,
                 bool gridInPlace, ItemResult &result) {
    result.record.keepsGrid = !gridInPlace;
    // A profile adds to each receptor at most once in its grid pass, so its record is sized once
    // instead of growing by copies (only the part it fills takes memory).
    if (item.profile && !gridInPlace)
        result.record.grid.reserve(w.grid.nodes());
    const long long before = w.fw.evaluations;
    TESSAM_ComputeItem(w, start, result, [&] {
        FLTPREP(w, item.aircraft);
        if (item.profile)
            computeProfile(w, item, result);
    });
    result.evaluations = w.fw.evaluations - before;
    result.rwy = w.rwy;
    result.ns = w.fw.ns;
    result.eventEnergy = w.fw.eventEnergy;
    result.closestSlant = w.fw.closestSlant;
    result.closestAlt = w.fw.closestAlt;
}

// Folds one computed item into the main program.
void commitItem(TESSAM_Program &p, const TESSAM_FlightItem &item, ItemResult &result) {
    TESSAM_CommitItem(p, item.profile != 0, result, [&] {
        p.fw.evaluations += result.evaluations;
        p.fw.receptorSegments += result.evaluations * std::max(result.ns - 1, 0);
        // The ranked lists take each point's own closest approach and event level.
        for (const TESSAM_PoiEvent &e : result.record.points) {
            p.fw.eventEnergy = e.eventEnergy;
            p.fw.closestSlant = e.closestSlant;
            p.fw.closestAlt = e.closestAlt;
            if (p.run.paFlag)
                LOADEM(p, e.point, e.value, item.profile, e.power, e.speed);
            else
                UPFLSP(p, e.point, e.value, item.profile, e.power, e.speed);
        }
        p.fw.eventEnergy = result.eventEnergy;
        p.fw.closestSlant = result.closestSlant;
        p.fw.closestAlt = result.closestAlt;
        p.rwy = result.rwy;
        if (p.run.singleEvent)
            p.run.selTrack = result.track;
        if (p.run.metric.compare(0, Metric_TessamWords::ALM.size(), Metric_TessamWords::ALM) == 0)
            p.run.almTrack = result.track;
    });
}

template <TESSAM_GridRule Rule> void foldInto(double *layer, const TESSAM_GridAdditions &grid) {
    grid.forEach(
        [layer](size_t node, double value) { layer[node] = TESSAM_Combine(Rule, layer[node], value); });
}

} // namespace

void TESSAM_FoldGrid(TESSAM_Program &p, const TESSAM_FlightRecord &record) {
    // The rule is chosen once for the whole record: a loop per rule keeps the additions free of it.
    double *layer = p.grid.layer1.data();
    if (TESSAM_Layer1Rule(p.switches) == TESSAM_GridRule::Largest)
        foldInto<TESSAM_GridRule::Largest>(layer, record.grid);
    else
        foldInto<TESSAM_GridRule::Sum>(layer, record.grid);
}

namespace {

// Leaves in the program only what a worker reads, for as long as it lives, and puts the rest back
// after: of the case's largest tables (profiles and tracks), the noise tables and the terrain
// grids, which a worker reads from the main program in place, nothing; of the energy set, which
// holds room for the most entries an aircraft may have, only the entries in use (the preparations
// grow a copy as they fill it); of the ranked-event lists, which a worker leaves to the main
// program, nothing. Copying what no worker reads cost every copy its pages afresh. Layer 2 of the
// receptor grid is read only by the counting metrics; for the others it stays with the main program
// as well. Layer 1 is read by no worker that records its additions for the main program (one of
// several), and stays behind for them too. The grid's heights are only read: the copies read the
// main program's (TESSAM_MakeWorkerCopies).
class WorkerView {
public:
    WorkerView(TESSAM_Program &p, bool recording)
        : p_(p), recording_(recording), flightProf_(std::exchange(p.cs.flightProf, {})),
          staticProf_(std::exchange(p.cs.staticProf, {})), tracks_(std::exchange(p.cs.tracks, {})),
          noise_(std::exchange(p.noise, {})), elevation_(std::exchange(p.elevation, {})),
          impedance_(std::exchange(p.impedance, {})),
          flightEnergy_(trim(p.energy.flight, std::max(p.energy.nFlight, 1))),
          staticEnergy_(trim(p.energy.statics, std::max({p.energy.nStatic, p.energy.nStaticRef, 1}))),
          flightEvents_(std::exchange(p.flightEvents, {})), staticEvents_(std::exchange(p.staticEvents, {})),
          layer1_(recording ? std::exchange(p.grid.layer1, {}) : std::vector<double>{}),
          layer2_(p.switches.counting ? std::vector<double>{} : std::exchange(p.grid.layer2, {})),
          height_(std::exchange(p.grid.height, {})) {}
    ~WorkerView() {
        p_.cs.flightProf = std::move(flightProf_);
        p_.cs.staticProf = std::move(staticProf_);
        p_.cs.tracks = std::move(tracks_);
        p_.noise = std::move(noise_);
        p_.elevation = std::move(elevation_);
        p_.impedance = std::move(impedance_);
        p_.energy.flight = std::move(flightEnergy_);
        p_.energy.statics = std::move(staticEnergy_);
        p_.flightEvents = std::move(flightEvents_);
        p_.staticEvents = std::move(staticEvents_);
        if (recording_)
            p_.grid.layer1 = std::move(layer1_);
        if (!p_.switches.counting)
            p_.grid.layer2 = std::move(layer2_);
        p_.grid.height = std::move(height_);
    }
    WorkerView(const WorkerView &) = delete;
    WorkerView &operator=(const WorkerView &) = delete;

private:
    // Takes the whole table and leaves entries 0 to `count` in its place.
    template <class T> static std::vector<T> trim(std::vector<T> &table, int count) {
        std::vector<T> whole = std::move(table);
        const size_t used = std::min(whole.size(), static_cast<size_t>(std::max(count, 0)) + 1);
        table.assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(used));
        return whole;
    }

    TESSAM_Program &p_;
    bool recording_;
    std::vector<TESSAM_FlightProfile> flightProf_;
    std::vector<TESSAM_StaticProfile> staticProf_;
    std::vector<TESSAM_Track> tracks_;
    TESSAM_NoiseTables noise_;
    TESSAM_TerrainGrid elevation_, impedance_;
    std::vector<TESSAM_FlightEnergy> flightEnergy_;
    std::vector<TESSAM_StaticEnergy> staticEnergy_;
    TESSAM_EventList flightEvents_, staticEvents_;
    std::vector<double> layer1_, layer2_;
    std::vector<float> height_;
};

// Copies the entries of `from` over those of `to` (growing it where `from` holds more).
template <class T> void copyEntries(const std::vector<T> &from, std::vector<T> &to) {
    if (to.size() < from.size())
        to.resize(from.size());
    std::copy(from.begin(), from.end(), to.begin());
}

} // namespace

void TESSAM_TakeEnergy(TESSAM_EnergySet &to, const TESSAM_EnergySet &from) {
    copyEntries(from.flight, to.flight);
    copyEntries(from.statics, to.statics);
    to.nFlight = from.nFlight;
    to.nStaticRef = from.nStaticRef;
    to.nStatic = from.nStatic;
    to.angle = from.angle;
    to.directivity = from.directivity;
}

std::vector<std::unique_ptr<TESSAM_Program>> TESSAM_MakeWorkerCopies(TESSAM_Program &p, size_t items,
                                                                     int threads, bool layerInPlace) {
    const size_t nWorkers = std::min(items, static_cast<size_t>(std::max(threads, 1)));
    std::vector<std::unique_ptr<TESSAM_Program>> workers(nWorkers);
    // Taken out before the copy is made, so that the one worker's layer 1 is the program's own
    // rather than a copy of it.
    std::vector<double> layer1;
    if (layerInPlace && nWorkers == 1)
        layer1 = std::exchange(p.grid.layer1, {});
    // A worker records its points' events instead of ranking them. Several workers record their grid
    // additions for the main program to fold: they mark a pass's nodes without a layer 1.
    const bool recording = nWorkers > 1;
    const bool marksOfTheirOwn = recording && !p.switches.counting;
    {
        const WorkerView view(p, recording);
        model::ParallelFor(static_cast<int>(nWorkers), nWorkers, [&](int, size_t w) {
            workers[w] = std::make_unique<TESSAM_Program>(p);
            workers[w]->marked.clear();
            if (marksOfTheirOwn)
                workers[w]->grid.passMarks.assign(p.grid.nodes(), 0);
        });
    }
    // The program keeps its heights, tables and terrain grids in place until the workers are
    // released.
    for (const std::unique_ptr<TESSAM_Program> &w : workers) {
        w->grid.sharedHeight = &p.grid.heights();
        w->mainProgram = &p;
    }
    if (layerInPlace && nWorkers == 1)
        workers.front()->grid.layer1 = std::move(layer1);
    return workers;
}

void TESSAM_FlightStage(TESSAM_Program &p, const std::vector<TESSAM_FlightItem> &items, int threads) {
    if (items.empty())
        return;
    TESSAM_DecideSwitches(p);
    // The profiles that fly share the cut-off, so that their sum is counted where each is quiet.
    int flown = 0;
    for (const TESSAM_FlightItem &item : items) {
        if (!item.profile)
            continue;
        const TESSAM_FlightProfile &f = p.flightProfiles()[static_cast<size_t>(item.profile)];
        flown += f.day + f.evening + f.night > 0;
    }
    p.metric.flightCutoff = TESSAM_CutoffShare(p.metric, flown);
    // Fewer profiles than threads: one worker takes the items in turn and its grid passes share their
    // columns with copies of the program on the other threads, which keeps every thread busy.
    const size_t profiles = static_cast<size_t>(std::count_if(
        items.begin(), items.end(), [](const TESSAM_FlightItem &item) { return item.profile; }));
    const bool nodesShared = threads > 1 && profiles < static_cast<size_t>(threads);
    std::vector<std::unique_ptr<TESSAM_Program>> workers =
        TESSAM_MakeWorkerCopies(p, items.size(), nodesShared ? 1 : threads, true);
    TESSAM_LentLayer lent(p, workers.size() == 1 ? workers.front().get() : nullptr);
    std::vector<std::unique_ptr<TESSAM_Program>> helpers;
    if (nodesShared) {
        helpers = TESSAM_MakeWorkerCopies(p, static_cast<size_t>(threads - 1), threads - 1);
        for (const std::unique_ptr<TESSAM_Program> &h : helpers)
            workers.front()->passHelpers.push_back(h.get());
    }
    const size_t nWorkers = workers.size();
    // One worker computes every profile in the stage's order, starting from the program's own
    // layer 1: its layer 1 ends as the folds would leave the program's, so it is taken whole at the
    // end instead of recording and folding every addition.
    const bool gridInPlace = nWorkers == 1;
    const TESSAM_StageStart start(p);
    int lastProfileWorker = -1;
    TESSAM_RunStageItems<ItemResult>(
        p, workers, items,
        [&](TESSAM_Program &w, const TESSAM_FlightItem &item, ItemResult &r) {
            computeItem(w, item, start, gridInPlace, r);
        },
        [&](const TESSAM_FlightItem &item, ItemResult &r) {
            commitItem(p, item, r);
            if (item.profile)
                lastProfileWorker = r.worker;
        });
    lent.takeBack();
    // The last profile's flight work area stays in place too, as the last aircraft's noise data do:
    // its worker computed no profile after it (each worker takes its items in increasing order),
    // and preparing noise data leaves the area alone.
    // The counts and the last event's results are the main program's own.
    if (lastProfileWorker >= 0) {
        const long long evaluations = p.fw.evaluations, segments = p.fw.receptorSegments;
        const double energy = p.fw.eventEnergy, slant = p.fw.closestSlant, alt = p.fw.closestAlt;
        p.fw = workers[static_cast<size_t>(lastProfileWorker)]->fw;
        p.fw.evaluations = evaluations;
        p.fw.receptorSegments = segments;
        p.fw.eventEnergy = energy;
        p.fw.closestSlant = slant;
        p.fw.closestAlt = alt;
    }
    TESSAM_ReleaseWorkers(workers);
    TESSAM_ReleaseWorkers(helpers);
}

} // namespace tessam
