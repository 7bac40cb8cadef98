// The generated case of the airfield model's benchmarks: one runway, a departure turning right and
// an arrival with a left base turn, N flight profiles alternating between them and N run-up
// profiles of two segments on two pads, over an n x n receptor grid covering 60000 ft square, with
// an optional terrain. Shared by the timing and the memory benchmarks. A second case spreads many
// small profiles, each on a track of its own, over the same ground.
#pragma once

#include "TESSAM_Data.h"
#include "TESSAM_Output.h"
#include "TESSAM_Setup.h"
#include "TESSAM_Text.h"
#include "TessamManyTracksCase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace airfield_bench {

using namespace tessam;

// A 101 x 101 node terrain over the grid: a plain with a ridge north of the runway, soft ground.
inline void addTerrain(TESSAM_Program &p) {
    p.run.topoSwitch = fixedWidth("COMPUTETOP", 10);
    for (TESSAM_TerrainGrid *g : {&p.elevation, &p.impedance}) {
        g->nx = g->ny = 101;
        g->dx = g->dy = 600;
        g->x0 = g->y0 = -30000;
        g->values.assign(101 * 101, 0.0f);
    }
    for (int i = 1; i <= 101; ++i)
        for (int j = 1; j <= 101; ++j) {
            const double y = -30000 + (j - 1) * 600.0;
            p.elevation.at(i, j) = static_cast<float>(100 + 200 * std::exp(-std::pow((y - 8000) / 1500, 2)));
            p.impedance.at(i, j) = 150;
        }
}

// Run-up profiles of two segments each on two pads beside the runway, headings all round; one
// static noise entry falling 20 dB per decade, louder behind the aircraft. Run by the run-up stage.
inline void addRunups(TESSAM_Program &p, int profiles) {
    TESSAM_Case &c = p.cs;
    c.nStaticPads = 2;
    for (int k = 1; k <= 2; ++k) {
        TESSAM_Site &pad = c.staticPads[static_cast<size_t>(k)];
        pad.id = fixedWidth(k == 1 ? "PAD1" : "PAD2", 10);
        pad.x = k == 1 ? 2000.0f : -3000.0f;
        pad.y = k == 1 ? -1500.0f : 1200.0f;
        pad.z = 100;
    }
    c.nStaticAircraft = 1;
    c.staticAc[1].firstProfile = 1;
    c.staticAc[1].lastProfile = profiles;
    c.staticAc[1].firstNoise = c.staticAc[1].lastNoise = 1;
    c.nStaticProfiles = profiles;
    for (int i = 1; i <= profiles; ++i) {
        TESSAM_StaticProfile &sp = c.staticProf[static_cast<size_t>(i)];
        sp.padId = c.staticPads[static_cast<size_t>(1 + i % 2)].id;
        sp.heading = static_cast<float>(37 * i % 360);
        sp.nSegments = 2;
        for (TESSAM_StaticSegment &seg : sp.seg) {
            seg.power = 80;
            seg.nEngines = 2;
            seg.day = 1;
            seg.evening = 0.5f;
            seg.night = 0.2f;
            seg.duration = 10;
            seg.noiseId = fixedWidth("RU1", 10);
        }
    }
    p.noise.staticIds[1] = fixedWidth("RU1", 10);
    for (int a = 1; a <= kAngles; ++a)
        for (int m = 1; m <= kDistances; ++m) {
            const double d = std::pow(10.0, (22.0 + m) / 10.0);
            p.noise.staticLevel(a, m, 1) =
                static_cast<float>(125.0 + 0.05 * a - 20 * std::log10(d / 200) - 2e-3 * d);
        }
}

inline std::unique_ptr<TESSAM_Program> makeCase(int profiles, int n, bool withTerrain, TESSAM_Output &out) {
    auto prog = std::make_unique<TESSAM_Program>();
    TESSAM_Program &p = *prog;
    p.out = &out;
    TESSAM_Run &r = p.run;
    r.metric = fixedWidth("DNL", 9);
    r.gridSwitch = fixedWidth("COMPUTEGRD", 10);
    r.topoSwitch = fixedWidth("IGNORETOP", 10);
    r.poiSwitch = fixedWidth("IGNOREPOI", 10);
    r.xmin = r.ymin = -30000;
    r.dx = r.dy = 60000.0f / static_cast<float>(n - 1);
    r.nx = r.ny = n;
    p.grid.create(n, n);
    p.cs.airfield.elevation = 100;
    p.cs.nRunways = 1;
    p.cs.runways[1].x1 = -4000;
    p.cs.runways[1].x2 = 4000;
    p.cs.runways[1].z1 = p.cs.runways[1].z2 = 100;
    // Tracks: a departure turning right and an arrival with a left base turn.
    p.cs.nTracks = 2;
    // The stage finds a profile's track and runway by their identifiers.
    p.cs.runways[1].id = fixedWidth("RW09", 10);
    TESSAM_Track &dep = p.cs.tracks[1];
    dep.id = fixedWidth("DEP", 10);
    dep.rwyId = p.cs.runways[1].id;
    dep.type = kDeparture;
    dep.nSegments = 3;
    dep.value = {12000, 6000, 20000};
    dep.angle = {0, 90, 0};
    TESSAM_Track &arr = p.cs.tracks[2];
    arr.id = fixedWidth("ARR", 10);
    arr.secId = p.cs.runways[1].id;
    arr.type = kArrival;
    arr.nSegments = 3;
    arr.value = {15000, 5000, 15000};
    arr.angle = {0, -90, 0};
    p.cs.nFlightAircraft = 1;
    p.cs.flightAc[1].firstProfile = 1;
    p.cs.flightAc[1].lastProfile = profiles;
    p.cs.flightAc[1].firstNoise = 1;
    p.cs.flightAc[1].lastNoise = 2;
    p.cs.nFlightProfiles = profiles;
    for (int i = 1; i <= profiles; ++i) {
        TESSAM_FlightProfile &f = p.cs.flightProf[static_cast<size_t>(i)];
        const bool departure = i % 2 == 1;
        f.trackType = departure ? kDeparture : kArrival;
        f.trackId = departure ? dep.id : arr.id;
        // Departures are civil (their start of roll comes from the flight data), arrivals based.
        f.type = departure ? kCivilian : kBased;
        f.day = 1 + i % 7;
        f.evening = 0.5;
        f.night = 0.2;
        f.nSegments = 4;
        const float dist[4] = {0, 6000, 25000, 60000};
        const float alt[4] = {departure ? 100.0f : 100.0f, departure ? 100.0f : 400.0f,
                              departure ? 3100.0f : 1600.0f, departure ? 8000.0f : 3500.0f};
        for (size_t j = 0; j < 4; ++j) {
            f.seg[j].dist = dist[j];
            f.seg[j].alt = alt[j];
            f.seg[j].speed = j == 0 && departure ? 0.0f : 160.0f;
            f.seg[j].power = 90;
            f.seg[j].noiseId = fixedWidth(departure ? "TO" : "AP", 10);
        }
    }
    p.noise.create(2, 1);
    p.noise.flightIds[1] = fixedWidth("TO", 10);
    p.noise.flightIds[2] = fixedWidth("AP", 10);
    addRunups(p, profiles);
    for (int k = 1; k <= 2; ++k)
        for (int m = 1; m <= kDistances; ++m) {
            const double d = std::pow(10.0, (22.0 + m) / 10.0);
            const float level =
                static_cast<float>((k == 1 ? 112.0 : 102.0) - 20 * std::log10(d / 200) - 2e-3 * d);
            p.noise.flightLevel(m, k, 0) = level;
            p.noise.flightLevel(m, k, 1) = level - 4;
        }
    if (withTerrain)
        addTerrain(p);
    INTLZE(p);
    return prog;
}

// The profiles of addManyTrackProfiles, flying four segments, over the n x n grid of makeCase.
inline std::unique_ptr<TESSAM_Program> makeManyTracksCase(int profiles, int n, TESSAM_Output &out) {
    std::unique_ptr<TESSAM_Program> prog = makeCase(0, n, false, out);
    TESSAM_Program &p = *prog;
    p.cs.nStaticAircraft = 0;
    p.cs.nStaticProfiles = 0;
    test::addManyTrackProfiles(p, profiles,
                               {{0, 6000, 25000, 60000}, {100, 100, 3100, 8000}, {100, 400, 1600, 3500}});
    INTLZE(p);
    return prog;
}

} // namespace airfield_bench
