// Preparing a scenario's case copy whose N flight profiles (N = 200 and 2,000) have long names that
// share their first 8 characters, so that every one is renamed and the k-th renaming tries k short
// names before it finds a free one. Timed: the whole preparation, per profile. The peer shortens the
// same names with a std::unordered_set of lower-cased names, the least the renaming itself costs.

#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Message.h"
#include "Dravik_PrepareCaseForRunning.h"
#include "Dravik_RequiredChunks.h"

#include "w32_kernel.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

namespace {
// The editor finds the aircraft lists beside the built suite's model programs.
struct BuiltSuiteTree {
    BuiltSuiteTree() {
        W32SI_SetProgramPath((std::string(SONDREL_SUITE_DIR) + "/dravik/prepare_case_bench").c_str());
    }
};
__attribute__((init_priority(101))) BuiltSuiteTree Tree;

std::string ProfileName(int p) {
    return "Departure profile " + std::to_string(p);
}

void BuildCase(Dravik_Case &aCase, int numProfiles) {
    Dravik_InsureRequiredChunksPresent(aCase);
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(aCase);
    track->SetFlightTrackType(Dravik_FlightTrackType_Departure);
    track->SetRunwayOrPad(runway->GetInstanceId());
    track->SetInstanceName("D09");
    for (int p = 0; p < numProfiles; ++p) {
        Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(aCase);
        profile->SetInstanceName(ProfileName(p).c_str());
        profile->SetAircraft("FX-16");
        profile->SetFlightTrack(track->GetInstanceId());
        profile->SetNumOperations_Day(1);
    }
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double PeerSeconds(int numProfiles) {
    const auto start = std::chrono::steady_clock::now();
    std::unordered_set<std::string> used;
    size_t total = 0;
    for (int p = 0; p < numProfiles; ++p) {
        const std::string name = ProfileName(p);
        for (int k = 1;; ++k) {
            const std::string suffix = "~" + std::to_string(k);
            std::string candidate = name.substr(0, 10 - suffix.size()) + suffix;
            std::transform(candidate.begin(), candidate.end(), candidate.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (used.insert(candidate).second) {
                total += candidate.size();
                break;
            }
        }
    }
    const double seconds = Seconds(start);
    std::printf("%s", total == 0 ? "(no names)\n" : "");
    return seconds;
}

void Measure(int numProfiles) {
    // The profiles' operation tests read the current case's site, so the current case is prepared.
    Dravik_Case built;
    BuildCase(built, numProfiles);
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    aCase.Copy(built);
    Dravik_MessageSetGenerator messages;
    const auto start = std::chrono::steady_clock::now();
    Dravik_PrepareCaseForRunning(aCase, messages);
    const double seconds = Seconds(start);
    const double peer = PeerSeconds(numProfiles);
    std::printf(
        "%5d flight profiles renamed: preparation %.3f s (%.1f us/profile); unordered_set peer %.3f s, "
        "ratio %.1f\n",
        numProfiles, seconds, 1e6 * seconds / numProfiles, peer, seconds / peer);
}
} // namespace

int main() {
    for (int n : {200, 2000})
        Measure(n);
    return 0;
}
