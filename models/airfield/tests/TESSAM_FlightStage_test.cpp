// The flight and run-up stages on several threads: every metric family, with and without terrain,
// gives the same grid file, report, log and console on one thread as on several, and a profile that
// ends the run does so after the lines of the profiles before it, as on one thread.
#include "TESSAM_FlightStage.h"
#include "TESSAM_RunupStage.h"
#include "TESSAM_Setup.h"
#include "TessamManyTracksCase.h"
#include "TessamTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tessam;
using namespace tessam::test;

namespace {

class FlightStage : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *f : {"demo.run", "demotop.run", "demo.opx", "demo.elv", "demo.imp"})
            dir.copyFixture(f);
        setenv("SONDREL_FIXED_TIME", "2024-01-05 07:08:09", 1);
    }
    void TearDown() override {
        unsetenv("SONDREL_THREADS");
        unsetenv("SONDREL_FIXED_TIME");
    }

    // Everything a run leaves: exit status, console and the files it writes.
    struct Outcome {
        int status = 0;
        std::string console, log, grid, report;
    };
    Outcome run(const std::string &runFile, int threads) {
        setenv("SONDREL_THREADS", std::to_string(threads).c_str(), 1);
        const std::string stem = runFile.substr(0, runFile.find('.'));
        for (const char *ext : {".log", ".grd", ".poi"})
            std::filesystem::remove(dir.file(stem + ext));
        Outcome o;
        o.status = runInstalled(dir.path(), {runFile}, o.console);
        o.log = readText(dir.file(stem + ".log"));
        o.grid = readText(dir.file(stem + ".grd"));
        o.report = readText(dir.file(stem + ".poi"));
        return o;
    }
    void expectSame(const Outcome &one, const Outcome &many) {
        EXPECT_EQ(one.status, many.status);
        EXPECT_EQ(one.console, many.console);
        EXPECT_EQ(one.log, many.log);
        EXPECT_TRUE(one.grid == many.grid) << "grid files differ";
        EXPECT_EQ(one.report, many.report);
    }

    ScratchDir dir;
};

} // namespace

TEST_F(FlightStage, EveryMetricGivesTheSameOutputsOnAnyNumberOfThreads) {
    struct Case {
        const char *runFile, *metric, *profile;
    } cases[] = {
        {"demo.run", "DNL", ""},       {"demo.run", "CNEL", ""},         {"demo.run", "NEF", ""},
        {"demo.run", "NA065ALM", ""},  {"demo.run", "NA065SEL", ""},     {"demo.run", "TA065ALM", ""},
        {"demo.run", "ALM", "JETDEP"}, {"demo.run", "SEL", "JETARR"},    {"demo.run", "PA", ""},
        {"demotop.run", "DNL", ""},    {"demotop.run", "ALM", "JETDEP"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.runFile) + " " + c.metric + " " + c.profile);
        std::vector<std::string> lines = readLines(fixture(c.runFile));
        const size_t grid = lineStarting(lines, "COMPUTEGRD");
        lines[grid] = put(put(lines[grid], 46, fixedWidth(c.metric, 9)), 55, fixedWidth(c.profile, 10));
        writeLines(dir.file(c.runFile), lines);
        const Outcome one = run(c.runFile, 1);
        ASSERT_EQ(one.status, 0) << one.console;
        ASSERT_FALSE(one.report.empty());
        for (int threads : {2, 4, 8})
            expectSame(one, run(c.runFile, threads));
    }
}

TEST_F(FlightStage, GridPassesSharedAmongThreadsGiveTheOutputsOfOneThread) {
    // The demo's three flight profiles and two run-up segments: on four threads and more each flight
    // pass shares its columns among them, on three and more each run-up pass its rows. The run-up
    // pad (2000, -1500) lies inside the grid and beyond each of its edges, so that its passes walk
    // rows from the pad, take whole rows upwards or downwards, or whole columns rightwards or
    // leftwards. The grids of 801 columns are computed by the flight passes many columns at a
    // time, in both directions, and the arrival's footprint leaves out part of the grid.
    const char *const whole = "  -10000.0  -10000.0   30000.0   10000.0";
    const char *const fine = "     200.0     100.0";
    const char *const columns = "      50.0    1000.0";
    struct Case {
        const char *name, *window, *spacing, *metric, *profile;
    } cases[] = {
        {"inside", whole, fine, "DNL", ""},
        {"inside, counted", whole, fine, "NA065ALM", ""},
        {"inside, time above", whole, fine, "TA065ALM", ""},
        {"west of the grid", "    5000.0  -10000.0   30000.0   10000.0", fine, "DNL", ""},
        {"east of the grid", "  -10000.0  -10000.0       0.0   10000.0", fine, "DNL", ""},
        {"north of the grid", "  -10000.0  -10000.0   30000.0   -5000.0", fine, "DNL", ""},
        {"south of the grid", "  -10000.0       0.0   30000.0   10000.0", fine, "DNL", ""},
        {"many columns", whole, columns, "CNEL", ""},
        {"many columns, the arrival alone", whole, columns, "SEL", "JETARR"},
        {"many columns, the largest event", whole, columns, "ALM", "JETDEP"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = readLines(fixture("demo.run"));
        const size_t grid = lineStarting(lines, "COMPUTEGRD");
        lines[grid] = put(put(lines[grid], 46, fixedWidth(c.metric, 9)), 55, fixedWidth(c.profile, 10));
        lines[grid + 1] = c.window;
        lines[grid + 2] = put(lines[grid + 2], 1, c.spacing);
        writeLines(dir.file("demo.run"), lines);
        const Outcome one = run("demo.run", 1);
        ASSERT_EQ(one.status, 0) << one.console;
        ASSERT_FALSE(one.grid.empty());
        for (const int threads : {2, 3, 4, 8}) {
            SCOPED_TRACE(threads);
            expectSame(one, run("demo.run", threads));
        }
    }
}

namespace {

// FNV-1a of a file's bytes.
uint64_t fileHash(const std::string &text) {
    uint64_t hash = 1469598103934665603ULL;
    for (const unsigned char b : text)
        hash = (hash ^ b) * 1099511628211ULL;
    return hash;
}

} // namespace

TEST_F(FlightStage, GridAndReportKeepTheirRecordedBytesOnOneAndEightThreads) {
    // Hashes of the grid file and the report as this model wrote them before its workers were made
    // leaner: what a worker is given may change, what the run writes may not. (The grids of the
    // DNL and CNEL rows, of three flight profiles that share the cut-off, are those written since
    // they share it.) The fine grid is 201 x
    // 201 nodes, where every profile adds to nearly every node.
    struct Case {
        const char *runFile, *metric, *profile;
        bool fine;
        uint64_t grid, report;
    } cases[] = {
        {"demo.run", "DNL", "", false, 0x2ea4c88f1c4351efULL, 0x22543a2490098281ULL},
        {"demo.run", "DNL", "", true, 0x1064eff4cbab8c56ULL, 0x22543a2490098281ULL},
        // The counts since they take JETDEP's start of roll into its event, as its SEL does.
        {"demo.run", "NA065SEL", "", true, 0x7d6a0773c44b4de2ULL, 0x4a154c39f08568d0ULL},
        {"demo.run", "TA065ALM", "", false, 0xfc94d0727d773592ULL, 0x45d7f968de06556aULL},
        {"demo.run", "ALM", "JETDEP", true, 0x4cd1b820d0bb967fULL, 0xc1bf7735da7e68bcULL},
        // No grid file for the probability of awakening: its hash is that of no bytes.
        {"demo.run", "PA", "", false, 0x14650fb0739d0383ULL, 0x96697850e1d24401ULL},
        // 42 nodes of the first profile's footprint at the west edge lie in two bands beyond a
        // quiet stretch of their column: recorded anew when the grid pass came to compute them.
        {"demotop.run", "CNEL", "", true, 0x15aee5367589f8adULL, 0x3a95577619521719ULL},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.runFile) + " " + c.metric + " " + c.profile + (c.fine ? " fine" : ""));
        std::vector<std::string> lines = readLines(fixture(c.runFile));
        const size_t grid = lineStarting(lines, "COMPUTEGRD");
        lines[grid] = put(put(lines[grid], 46, fixedWidth(c.metric, 9)), 55, fixedWidth(c.profile, 10));
        if (c.fine)
            lines[grid + 2] = put(lines[grid + 2], 1, "     200.0     100.0");
        writeLines(dir.file(c.runFile), lines);
        for (const int threads : {1, 8}) {
            SCOPED_TRACE(threads);
            const Outcome o = run(c.runFile, threads);
            ASSERT_EQ(o.status, 0) << o.console;
            EXPECT_EQ(fileHash(o.grid), c.grid) << std::hex << fileHash(o.grid);
            EXPECT_EQ(fileHash(o.report), c.report) << std::hex << fileHash(o.report);
        }
    }
}

TEST_F(FlightStage, ACaseOfOneProfileKeepsItsRecordedBytes) {
    // The demo case with only JETDEP flying: the other profiles and the run-up segments have no
    // operations. Hashes as the model wrote them when each profile's pass took the metric's whole
    // cut-off.
    std::vector<std::string> opx = readLines(dir.file("demo.opx"));
    for (const char *profile : {"JETARR", "PROPDEP"}) {
        const size_t at = lineStarting(opx, profile) + 1;
        opx[at] = put(opx[at], 31, "     0.000     0.000     0.000");
    }
    const size_t runup = lineStarting(opx, "RUNUP1");
    for (size_t segment = runup + 1; segment <= runup + 2; ++segment)
        opx[segment] = put(opx[segment], 35, "     0.000     0.000     0.000");
    writeLines(dir.file("demo.opx"), opx);
    for (const int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        const Outcome o = run("demo.run", threads);
        ASSERT_EQ(o.status, 0) << o.console;
        EXPECT_EQ(fileHash(o.grid), 0xfbc2f989ee63afb7ULL) << std::hex << fileHash(o.grid);
        EXPECT_EQ(fileHash(o.report), 0xf067f4691e6722c7ULL) << std::hex << fileHash(o.report);
    }
}

TEST_F(FlightStage, AProfileThatEndsTheRunDoesSoAfterTheProfilesBeforeIt) {
    // The last profile's start of roll names a static noise entry the noise data lack, which its
    // grid pass finds only when it comes to it.
    std::vector<std::string> opx = readLines(dir.file("demo.opx"));
    const size_t profile = lineStarting(opx, "PROPDEP");
    opx[profile + 2] = put(opx[profile + 2], 70, "RIDL99");
    writeLines(dir.file("demo.opx"), opx);

    const Outcome one = run("demo.run", 1);
    ASSERT_EQ(one.status, 1) << one.console;
    const size_t last = one.console.find("PROPDEP");
    const size_t error = one.console.find("IRDECK is zero in RUP.");
    ASSERT_NE(last, std::string::npos) << one.console;
    ASSERT_NE(error, std::string::npos) << one.console;
    EXPECT_LT(one.console.find("JETARR"), last);
    EXPECT_LT(last, error);
    expectSame(one, run("demo.run", 4));
}

TEST_F(FlightStage, ARunupOnAnUnknownPadEndsTheRunAfterTheFlightStage) {
    std::vector<std::string> opx = readLines(dir.file("demo.opx"));
    const size_t profile = lineStarting(opx, "RUNUP1");
    opx[profile] = put(opx[profile], 21, "PADX");
    writeLines(dir.file("demo.opx"), opx);

    const Outcome one = run("demo.run", 1);
    ASSERT_EQ(one.status, 1) << one.console;
    const size_t flights = one.console.find("100% of the flight profiles completed!");
    const size_t error = one.console.find("Runup Pad ID not found among runup profiles");
    ASSERT_NE(flights, std::string::npos) << one.console;
    ASSERT_NE(error, std::string::npos) << one.console;
    EXPECT_LT(flights, error);
    EXPECT_EQ(one.console.find("RUNUP1"), std::string::npos) << "no segment line before the error";
    expectSame(one, run("demo.run", 4));
}

TEST(WorkerCopies, TakeOnlyTheLayersTheirItemsRead) {
    // Layer 2 only for a counting metric; layer 1 only for a worker alone, which computes into it in
    // place; several workers record their additions and mark a pass's nodes apart (a counting
    // metric marks layer 2, which they have).
    for (const bool counting : {false, true}) {
        for (const int threads : {1, 2}) {
            SCOPED_TRACE(std::string(counting ? "counting, " : "not counting, ") + std::to_string(threads));
            ProgramUnderTest t;
            TESSAM_Program &p = *t.p;
            p.grid.create(3, 2);
            for (size_t k = 0; k < p.grid.layer2.size(); ++k) {
                p.grid.layer1[k] = 1.0 + static_cast<double>(k);
                p.grid.layer2[k] = 10.0 + static_cast<double>(k);
            }
            p.switches.counting = counting;
            const TESSAM_ReceptorGrid before = p.grid;

            const auto workers = TESSAM_MakeWorkerCopies(p, 4, threads);
            ASSERT_EQ(workers.size(), static_cast<size_t>(threads));
            const bool alone = threads == 1;
            for (const auto &w : workers) {
                EXPECT_EQ(w->grid.layer1, alone ? before.layer1 : std::vector<double>{});
                EXPECT_EQ(w->grid.layer2, counting ? before.layer2 : std::vector<double>{});
                EXPECT_EQ(w->grid.passMarks,
                          alone || counting ? std::vector<uint8_t>{} : std::vector<uint8_t>(6, 0));
                // The heights are the program's own, read in place.
                EXPECT_TRUE(w->grid.height.empty());
                EXPECT_EQ(&w->grid.heights(), &p.grid.height);
            }
            EXPECT_EQ(p.grid.layer1, before.layer1);
            EXPECT_EQ(p.grid.layer2, before.layer2);
            EXPECT_EQ(p.grid.height, before.height);
        }
    }
}

TEST(WorkerCopies, ReadTheProgramsTablesAndTerrainInPlaceTakeTheEnergyInUseAndNoRankedLists) {
    ProgramUnderTest t;
    TESSAM_Program &p = *t.p;
    TESSAM_Case &c = p.cs;
    c.nFlightProfiles = 3;
    c.nStaticProfiles = 2;
    c.nTracks = 4;
    c.flightProf[5].id = fixedWidth("LAST", 10);
    c.staticProf[2].heading = 270;
    c.tracks[4].id = fixedWidth("T4", 10);
    const size_t wholeProfiles = c.flightProf.size(), wholeStatic = c.staticProf.size(),
                 wholeTracks = c.tracks.size();
    p.flightEvents.create(3, 9, 5);
    p.staticEvents.create(2, 11, 4);
    p.flightEvents.label(1, 1, 1) = "RANKED";
    p.staticEvents.value(2, 1, 1) = 7;
    const TESSAM_EventList flightEvents = p.flightEvents, staticEvents = p.staticEvents;
    // The energy set's entries in use: two flight entries, three static ones.
    p.energy.nFlight = 2;
    p.energy.nStatic = 3;
    p.energy.nStaticRef = 1;
    p.energy.flight[2].ag[4] = 42;
    p.energy.statics[3].v[1][2] = 43;
    const size_t wholeEnergy = p.energy.flight.size();
    p.noise.create(2, 3);
    p.elevation.values.assign(50, 7.0f);

    const auto workers = TESSAM_MakeWorkerCopies(p, 10, 3);
    ASSERT_EQ(workers.size(), 3u);
    for (const auto &w : workers) {
        EXPECT_TRUE(w->cs.flightProf.empty() && w->cs.staticProf.empty() && w->cs.tracks.empty());
        EXPECT_EQ(&w->flightProfiles(), &c.flightProf);
        EXPECT_EQ(&w->staticProfiles(), &c.staticProf);
        EXPECT_EQ(&w->tracks(), &c.tracks);
        EXPECT_TRUE(w->noise.flight.empty() && w->noise.statics.empty());
        EXPECT_EQ(&w->noiseTables(), &p.noise);
        EXPECT_EQ(&w->elevationGrid(), &p.elevation);
        EXPECT_EQ(&w->impedanceGrid(), &p.impedance);
        ASSERT_EQ(w->energy.flight.size(), 3u);
        ASSERT_EQ(w->energy.statics.size(), 4u);
        EXPECT_EQ(w->energy.flight[2].ag[4], 42);
        EXPECT_EQ(w->energy.statics[3].v[1][2], 43);
        EXPECT_TRUE(w->flightEvents.values.empty() && w->flightEvents.labels.empty());
        EXPECT_TRUE(w->staticEvents.values.empty() && w->staticEvents.labels.empty());
    }
    EXPECT_EQ(c.flightProf.size(), wholeProfiles);
    EXPECT_EQ(c.staticProf.size(), wholeStatic);
    EXPECT_EQ(c.tracks.size(), wholeTracks);
    EXPECT_EQ(trimRight(workers.front()->flightProfiles()[5].id), "LAST");
    EXPECT_EQ(workers.front()->staticProfiles()[2].heading, 270);
    EXPECT_EQ(trimRight(workers.front()->tracks()[4].id), "T4");
    EXPECT_EQ(p.energy.flight.size(), wholeEnergy);
    EXPECT_EQ(p.energy.statics.size(), wholeEnergy);
    EXPECT_EQ(p.energy.statics[3].v[1][2], 43);
    EXPECT_EQ(p.noise.statics.size(), 3u * kDistances * kAngles);
    EXPECT_EQ(p.elevation.values, std::vector<float>(50, 7.0f));
    EXPECT_EQ(p.flightEvents.values, flightEvents.values);
    EXPECT_EQ(p.flightEvents.labels, flightEvents.labels);
    EXPECT_EQ(p.staticEvents.values, staticEvents.values);
    EXPECT_EQ(p.staticEvents.entries, staticEvents.entries);
}

TEST(WorkerCopies, EnergyPreparedInACopyGrowsItAndGoesBackWhole) {
    // A copy made with one static entry in use prepares an aircraft of three (the preparation grows
    // it); the main program then takes that set and keeps its room and the entries past it.
    ProgramUnderTest t;
    TESSAM_Program &p = *t.p;
    p.noise.create(0, 3);
    for (int n = 1; n <= 3; ++n) {
        p.noise.staticIds[static_cast<size_t>(n)] = fixedWidth("S" + std::to_string(n), 10);
        for (int a = 1; a <= kAngles; ++a)
            for (int m = 1; m <= kDistances; ++m)
                p.noise.staticLevel(a, m, n) = static_cast<float>(50 + 10 * n);
    }
    p.cs.nStaticAircraft = 1;
    p.cs.staticAc[1].firstNoise = 1;
    p.cs.staticAc[1].lastNoise = 3;
    p.energy.statics[5].id = fixedWidth("KEPT", 10);
    const size_t whole = p.energy.statics.size();

    auto workers = TESSAM_MakeWorkerCopies(p, 1, 1);
    TESSAM_Program &w = *workers.front();
    ASSERT_EQ(w.energy.statics.size(), 2u);
    STATPREP(w, 1);
    ASSERT_EQ(w.energy.nStatic, 3);
    ASSERT_EQ(w.energy.statics.size(), 4u);
    EXPECT_EQ(w.energy.statics[3].id, fixedWidth("S3", 10));

    TESSAM_TakeEnergy(p.energy, w.energy);
    EXPECT_EQ(p.energy.nStatic, 3);
    ASSERT_EQ(p.energy.statics.size(), whole);
    EXPECT_EQ(p.energy.statics[3].id, fixedWidth("S3", 10));
    EXPECT_NEAR(p.energy.statics[3].v[18][21], 1e8, 1e-3);
    EXPECT_EQ(trimRight(p.energy.statics[5].id), "KEPT");
}

namespace {

// The profiles of addManyTrackProfiles over an n x n grid of 750 ft spacing about the runway,
// flying three segments. Far out, where the tracks part, each profile alone is below the DNL
// cut-off and their sum is far above it: when each profile's pass took the whole cut-off, 1302 of
// the 5625 nodes 10 dB above it read 0.5 to 3.7 dB low.
void manyTracksCase(TESSAM_Program &p, int profiles, int n) {
    TESSAM_Run &r = p.run;
    r.metric = fixedWidth("DNL", 9);
    r.gridSwitch = fixedWidth("COMPUTEGRD", 10);
    r.topoSwitch = fixedWidth("IGNORETOP", 10);
    r.poiSwitch = fixedWidth("IGNOREPOI", 10);
    r.xmin = r.ymin = -750.0f * static_cast<float>(n - 1) / 2;
    r.dx = r.dy = 750;
    r.nx = r.ny = n;
    p.grid.create(n, n);
    TESSAM_Case &c = p.cs;
    c.nRunways = 1;
    c.runways[1].id = fixedWidth("RW09", 10);
    c.runways[1].x1 = -4000;
    c.runways[1].x2 = 4000;
    p.noise.create(2, 0);
    addManyTrackProfiles(p, profiles, {{0, 6000, 40000}, {0, 0, 6000}, {0, 300, 2500}});
    INTLZE(p);
}

std::vector<TESSAM_FlightItem> allProfiles(int profiles) {
    std::vector<TESSAM_FlightItem> items = {{1, 0, {}, {}}};
    for (int i = 1; i <= profiles; ++i)
        items.push_back({1, i, {}, {}});
    return items;
}

} // namespace

TEST(CutoffShare, ManySmallProfilesSumToWhatEachGivesWithEveryNodeComputed) {
    // What each profile leaves out at a node is below its share of the cut-off, so a node reads
    // at most the cut-off energy low: under 0.5 dB wherever it is 10 dB above the cut-off.
    const int profiles = 200, n = 81;
    ProgramUnderTest computed, everywhere;
    manyTracksCase(*computed.p, profiles, n);
    manyTracksCase(*everywhere.p, profiles, n);
    // No cut-off: every node of every profile's pass is computed.
    everywhere.p->metric.cutoff = {0.0, 0.0};
    everywhere.p->metric.flightCutoff = 0.0;
    TESSAM_FlightStage(*computed.p, allProfiles(profiles), 8);
    TESSAM_FlightStage(*everywhere.p, allProfiles(profiles), 8);

    const double cutoffLevel = 10.0 * std::log10(computed.p->metric.cutoff[0]);
    int loud = 0, low = 0;
    double worst = 0;
    for (size_t k = 0; k < computed.p->grid.layer1.size(); ++k) {
        const double due = 10.0 * std::log10(everywhere.p->grid.layer1[k]);
        const double got = 10.0 * std::log10(computed.p->grid.layer1[k]);
        if (due < cutoffLevel + 10.0)
            continue;
        ++loud;
        low += got < due - 0.5;
        worst = std::max(worst, due - got);
    }
    EXPECT_GT(loud, 1000);
    EXPECT_EQ(low, 0) << "worst " << worst << " dB low of " << loud << " nodes";
}

namespace {

// Run-up profiles of one segment each, 0.1 a day, on one pad at the grid's centre, headings all
// round, on the grid of manyTracksCase. When each segment's pass took the whole cut-off, 4492 of
// the 5585 nodes 10 dB above it read low, most of them 0 dB.
void manyRunupsCase(TESSAM_Program &p, int profiles, int n) {
    manyTracksCase(p, 2, n);
    TESSAM_Case &c = p.cs;
    c.nFlightAircraft = 0;
    c.nFlightProfiles = 0;
    c.nStaticPads = 1;
    c.staticPads[1].id = fixedWidth("PAD1", 10);
    c.nStaticAircraft = 1;
    c.staticAc[1].firstProfile = 1;
    c.staticAc[1].lastProfile = profiles;
    c.staticAc[1].firstNoise = c.staticAc[1].lastNoise = 1;
    c.nStaticProfiles = profiles;
    for (int i = 1; i <= profiles; ++i) {
        TESSAM_StaticProfile &sp = c.staticProf[static_cast<size_t>(i)];
        sp.padId = c.staticPads[1].id;
        sp.heading = static_cast<float>(360.0 * i / profiles);
        sp.nSegments = 1;
        TESSAM_StaticSegment &seg = sp.seg[0];
        seg.power = 80;
        seg.nEngines = 1;
        seg.day = 0.1f;
        seg.duration = 10;
        seg.noiseId = fixedWidth("RU1", 10);
    }
    p.noise.create(0, 1);
    p.noise.staticIds[1] = fixedWidth("RU1", 10);
    for (int a = 1; a <= kAngles; ++a)
        for (int m = 1; m <= kDistances; ++m) {
            const double d = std::pow(10.0, (22.0 + m) / 10.0);
            p.noise.staticLevel(a, m, 1) =
                static_cast<float>(125.0 + 0.5 * a - 20 * std::log10(d / 200) - 5e-4 * d);
        }
    INTLZE(p);
}

} // namespace

TEST(CutoffShare, ManySmallRunupsSumToWhatEachGivesWithEveryNodeComputed) {
    const int profiles = 200, n = 81;
    ProgramUnderTest computed, everywhere;
    manyRunupsCase(*computed.p, profiles, n);
    manyRunupsCase(*everywhere.p, profiles, n);
    everywhere.p->metric.cutoff = {0.0, 0.0};
    everywhere.p->metric.runupCutoff = 0.0;
    std::vector<TESSAM_RunupItem> items = {{1, 0, 0, 0, {}, {}}};
    for (int i = 1; i <= profiles; ++i)
        items.push_back({1, i, 1, 1, {}, {}});
    TESSAM_RunupStage(*computed.p, items, 8);
    TESSAM_RunupStage(*everywhere.p, items, 8);

    const double cutoffLevel = 10.0 * std::log10(computed.p->metric.cutoff[0]);
    int loud = 0, low = 0;
    double worst = 0;
    for (size_t k = 0; k < computed.p->grid.layer1.size(); ++k) {
        const double due = 10.0 * std::log10(everywhere.p->grid.layer1[k]);
        const double got = 10.0 * std::log10(computed.p->grid.layer1[k]);
        if (due < cutoffLevel + 10.0)
            continue;
        ++loud;
        low += got < due - 0.5;
        worst = std::max(worst, due - got);
    }
    EXPECT_GT(loud, 1000);
    EXPECT_EQ(low, 0) << "worst " << worst << " dB low of " << loud << " nodes";
}
