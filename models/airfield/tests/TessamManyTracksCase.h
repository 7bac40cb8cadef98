#pragma once
// A case of many small flight profiles, each on a track of its own: the airfield model's tests of
// its cut-off and its benchmark of the same case build it here.

#include "TESSAM_Data.h"
#include "TESSAM_Text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace tessam::test {

// The points of every profile: distances along the track (ft) and heights above the field (ft) of
// the departures and of the arrivals, one per segment.
struct ManyTracksSegments {
    std::vector<float> dist, departureAlt, arrivalAlt;
};

// `profiles` flight profiles of 0.55 operations a day of the case's one flight aircraft, each on a
// track of its own from the first runway: departures and arrivals in turn, each turning off the
// runway line by its own angle, from 150 degrees left to 150 degrees right. Their noise data "TO"
// and "AP" (the first two flight entries, which must exist) carry far: where the tracks part, each
// profile alone is below the DNL cut-off and their sum far above it.
inline void addManyTrackProfiles(TESSAM_Program &p, int profiles, const ManyTracksSegments &segments) {
    TESSAM_Case &c = p.cs;
    c.nTracks = profiles;
    c.nFlightAircraft = 1;
    c.flightAc[1] = {};
    c.flightAc[1].firstProfile = 1;
    c.flightAc[1].lastProfile = profiles;
    c.flightAc[1].firstNoise = 1;
    c.flightAc[1].lastNoise = 2;
    c.nFlightProfiles = profiles;
    const size_t points = segments.dist.size();
    for (int i = 1; i <= profiles; ++i) {
        const bool departure = i % 2 == 1;
        char name[12];
        std::snprintf(name, sizeof name, "T%03d", i);
        const std::string id = fixedWidth(name, 10);
        TESSAM_Track &t = c.tracks[static_cast<size_t>(i)];
        t.id = id;
        t.type = departure ? kDeparture : kArrival;
        (departure ? t.rwyId : t.secId) = c.runways[1].id;
        t.nSegments = 3;
        t.value = {8000, 5000, 30000};
        t.angle = {0, static_cast<float>(-150.0 + 300.0 * (i - 1) / std::max(profiles - 1, 1)), 0};
        TESSAM_FlightProfile &f = c.flightProf[static_cast<size_t>(i)];
        f.id = id;
        f.trackType = t.type;
        f.trackId = id;
        f.type = departure ? kCivilian : kBased;
        f.day = 0.55f;
        f.evening = f.night = 0;
        f.nSegments = static_cast<int>(points);
        const std::vector<float> &alt = departure ? segments.departureAlt : segments.arrivalAlt;
        for (size_t j = 0; j < points; ++j) {
            f.seg[j].dist = segments.dist[j];
            f.seg[j].alt = alt[j];
            f.seg[j].speed = j == 0 && departure ? 0.0f : 160.0f;
            f.seg[j].power = 90;
            f.seg[j].noiseId = fixedWidth(departure ? "TO" : "AP", 10);
        }
    }
    for (int k = 1; k <= 2; ++k) {
        p.noise.flightIds[static_cast<size_t>(k)] = fixedWidth(k == 1 ? "TO" : "AP", 10);
        for (int m = 1; m <= kDistances; ++m) {
            const double d = std::pow(10.0, (22.0 + m) / 10.0);
            p.noise.flightLevel(m, k, 0) =
                static_cast<float>((k == 1 ? 120.0 : 114.0) - 20 * std::log10(d / 200) - 5e-4 * d);
            p.noise.flightLevel(m, k, 1) = p.noise.flightLevel(m, k, 0) - 4;
        }
    }
}

} // namespace tessam::test
