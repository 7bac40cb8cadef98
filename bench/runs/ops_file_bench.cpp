// The Tessam operations file of a large airfield case: 20 departure and arrival tracks, N flight
// profiles of 20 segments each (N = 200 and 2,000) of the FX-16 and TX-38 at varying powers, and
// 500 static profiles of four segments on 10 pads. Timed, medians of five rounds: collecting the
// preprocessor request set and writing the OPS file (into a temporary file, flushed to the disk and
// renamed). The peer formats the same number of lines of the same width with snprintf into one
// string, the least any fixed-column writer costs.
//
// A whole file's time over its flight profiles is not the cost of a flight profile: the 500 static
// profiles, the file's fixed parts and its flush to the disk are in it too, and weigh most at 200.
// The cost of one more flight profile is the difference between the two sizes over the 1,800
// profiles between them; that is the figure to compare. The machine's load and the kind of build
// are printed with the figures.

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_CreateOPSFile.h"
#include "Dravik_Message.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_ZephalRecords.h"

#include "w32_kernel.h"

#include "BenchPeerTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int NumTracks = 20;
constexpr int NumSegments = 20;
constexpr int NumStaticProfiles = 500;
constexpr int NumPads = 10;

// The editor finds the aircraft databases beside the built suite's model programs.
struct BuiltSuiteTree {
    BuiltSuiteTree() {
        W32SI_SetProgramPath((std::string(SONDREL_SUITE_DIR) + "/dravik/ops_file_bench").c_str());
    }
};
__attribute__((init_priority(101))) BuiltSuiteTree Tree;

using Token = Dravik_NoisefilePowerSettingToken;

void BuildCase(Dravik_Case &aCase, int numProfiles) {
    Dravik_InsureRequiredChunksPresent(aCase);
    const KVGIS_CoordinateSystemTransformation fromFeet = Dravik_GetOPSFileXYToStoreageTransformation(aCase);
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    runway->SetLocation_End1(fromFeet.Transform(KV_Point<double>(0, 0)));
    runway->SetLocation_End2(fromFeet.Transform(KV_Point<double>(8000, 0)));
    Dravik_Chunk_FlightTrack *tracks[NumTracks];
    for (int t = 0; t < NumTracks; ++t) {
        tracks[t] = Dravik_AddFlightTrack(aCase);
        tracks[t]->SetFlightTrackType(t % 2 ? Dravik_FlightTrackType_Arrival
                                            : Dravik_FlightTrackType_Departure);
        tracks[t]->SetRunwayOrPad(runway->GetInstanceId());
        Dravik_Path path(4);
        for (int s = 0; s < 4; ++s)
            path.SetSegment(s, s % 2 ? Dravik_PathSegment(1500, 20 + t) : Dravik_PathSegment(6000, 0));
        tracks[t]->SetPath(path);
    }
    for (int p = 0; p < numProfiles; ++p) {
        const bool fx16 = p % 2 == 0;
        Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(aCase);
        profile->SetAircraft(fx16 ? "FX-16" : "TX-38");
        profile->SetEngine(fx16 ? "RT-220 TURBOFAN" : "J-85 TURBOJET");
        profile->SetPowerUnits(fx16 ? "%NC" : "%RPM");
        profile->SetFlightTrack(tracks[p % NumTracks]->GetInstanceId());
        profile->SetNumOperations_Day(1 + p % 7);
        profile->SetNumOperations_Night(0.25);
        profile->SetRunupDuration(30);
        Dravik_Chunk_FlightProfile::SegmentArray segments;
        for (int s = 0; s < NumSegments; ++s) {
            Dravik_FlightProfileSegment segment;
            segment.SetDistance(1000.0 * s);
            segment.SetAltitude(Dravik_Altitude(30 + 150.0 * s, Dravik_AltitudeReference_MSL));
            segment.SetAirspeed(160 + 5 * s);
            // Up to 40 distinct powers per aircraft, well inside a request group.
            const double power = (fx16 ? 80 : 75) + 0.5 * ((p / 2 + s) % 40);
            segment.SetNoisefilePowerSetting(
                Token(power, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Unspecified));
            segments.Append(segment);
        }
        profile->SetSegments(segments);
    }
    Dravik_Chunk_StaticPad *pads[NumPads];
    for (int i = 0; i < NumPads; ++i) {
        pads[i] = Dravik_AddStaticPad(aCase);
        pads[i]->SetLocation(fromFeet.Transform(KV_Point<double>(1000.0 * i, -1500)));
    }
    for (int p = 0; p < NumStaticProfiles; ++p) {
        Dravik_Chunk_StaticProfile *profile = Dravik_AddStaticProfile(aCase);
        profile->SetAircraft("FX-16");
        profile->SetEngine("RT-220 TURBOFAN");
        profile->SetNoiseSuppressor("NONE");
        profile->SetPowerUnits("%NC");
        profile->SetStaticPad(pads[p % NumPads]->GetInstanceId());
        profile->SetHeading(p % 360);
        KV_Array<Dravik_StaticProfileSegment> segments;
        for (int s = 0; s < 4; ++s) {
            Dravik_StaticProfileSegment segment;
            segment.SetNoisefilePowerSetting(Token(70 + 5 * s + 0.5 * (p % 20),
                                                   Token::OperationPowerCode_Unknown,
                                                   Token::InterpolationCode_Unspecified));
            segment.SetNumOperations_Day(1);
            segment.SetDuration(60 * (s + 1));
            segments.SetLength(segments.GetLength() + 1, segment);
        }
        profile->SetSegments(segments);
    }
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The peer: as many lines of 80 columns, each a name, four integers and two decimals.
double PeerSeconds(size_t numLines, size_t &bytes) {
    const auto start = std::chrono::steady_clock::now();
    std::string text;
    char line[160];
    for (size_t i = 0; i < numLines; ++i) {
        const int n = std::snprintf(line, sizeof line, "%-10s%10ld%10ld%9.3f%8.2f  %-8s%10ld%10s\n", "DEP09",
                                    static_cast<long>(i % 30000), static_cast<long>(i % 7000), 12.0 + i % 5,
                                    80.5, "VARIABLE", static_cast<long>(i % 300), "FM0160000");
        text.append(line, static_cast<size_t>(n));
    }
    bytes = text.size();
    return Seconds(start);
}

// The medians of the rounds of one case size.
struct Figures {
    double RequestSeconds = 0;
    double OpsSeconds = 0;
    double PeerSeconds = 0;
    size_t Lines = 0;
    uintmax_t Bytes = 0;
};

constexpr int Rounds = 5;

Figures Run(int numProfiles, const fs::path &folder) {
    Dravik_Case aCase;
    BuildCase(aCase, numProfiles);
    const fs::path file = folder / ("bench" + std::to_string(numProfiles) + ".ops");
    std::vector<double> requestTimes, opsTimes, peerTimes;
    Figures f;
    for (int r = 0; r < Rounds; ++r) {
        Dravik_MessageSetGenerator messages;
        auto start = std::chrono::steady_clock::now();
        Dravik_ZephalRecordSet requests(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
        requestTimes.push_back(Seconds(start));
        start = std::chrono::steady_clock::now();
        Dravik_CreateOPSFile(KV_FileName(file.string().c_str()), Dravik_OPSFileTarget_Tessam, aCase, requests,
                             messages);
        opsTimes.push_back(Seconds(start));
        if (r == 0) {
            f.Bytes = fs::file_size(file);
            FILE *in = std::fopen(file.string().c_str(), "rb");
            for (int c; in && (c = std::fgetc(in)) != EOF;)
                f.Lines += c == '\n';
            if (in)
                std::fclose(in);
        }
        size_t peerBytes = 0;
        peerTimes.push_back(PeerSeconds(f.Lines, peerBytes));
    }
    f.RequestSeconds = BenchMedian(requestTimes);
    f.OpsSeconds = BenchMedian(opsTimes);
    f.PeerSeconds = BenchMedian(peerTimes);
    std::printf(
        "%5d flight profiles (+%d static): request set %.4f s, OPS file %.4f s (%zu lines, %ju bytes; "
        "whole file over flight profiles %.1f us); snprintf peer %.4f s, ratio %.1f\n",
        numProfiles, NumStaticProfiles, f.RequestSeconds, f.OpsSeconds, f.Lines, f.Bytes,
        1e6 * f.OpsSeconds / numProfiles, f.PeerSeconds, f.OpsSeconds / std::max(f.PeerSeconds, 1e-9));
    return f;
}
} // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "runs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    const fs::path folder(pattern);
    BenchPrintMachineLoad("before");
    const Figures small = Run(200, folder), large = Run(2000, folder);
    const double extra = 1800;
    std::printf(
        "each further flight profile: request set %.1f us, OPS file %.1f us (snprintf peer %.1f us)\n",
        1e6 * (large.RequestSeconds - small.RequestSeconds) / extra,
        1e6 * (large.OpsSeconds - small.OpsSeconds) / extra,
        1e6 * (large.PeerSeconds - small.PeerSeconds) / extra);
    BenchPrintMachineLoad("after");
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
