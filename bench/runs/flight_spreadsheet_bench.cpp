// The flight operations spreadsheet of a large case: 5,000 flight profiles of 10 aircraft on 40
// tracks of the four kinds, each aircraft on two kinds (20 groups, each with its subtotal row). Timed: the
// export (column list, grouping tree, escaping, number forms, formulas, the save through a
// temporary file), then the import of the written workbook (reading, reconciling 5,000 names,
// the report, applying the counts), run inside a program on the headless display whose script
// answers the report with OK. The peer writes the same number of cells of the same form with snprintf into
// one string and saves it with fwrite, the least any writer of this text costs.

#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_ExportOperationsToSpreadsheet.h"
#include "Dravik_ImportOperationsFromSpreadsheet.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_SpreadsheetFile.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "DravikDialogTestSupport.h"

#include "KVF_ColumnGlyph.h"

#include "w32_kernel.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr int NumProfiles = 5000;
constexpr int NumTracks = 40;
constexpr int NumAircraft = 10;
constexpr int NumColumns = 10;

struct BuiltSuiteTree {
    BuiltSuiteTree() {
        W32SI_SetProgramPath((std::string(SONDREL_SUITE_DIR) + "/dravik/flight_spreadsheet_bench").c_str());
    }
};
__attribute__((init_priority(101))) BuiltSuiteTree Tree;

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BuildCase(Dravik_Case &aCase) {
    Dravik_InsureRequiredChunksPresent(aCase);
    KV_UID tracks[NumTracks];
    for (int t = 0; t < NumTracks; ++t) {
        Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(aCase);
        track->SetInstanceName(("Track " + std::to_string(t)).c_str());
        track->SetFlightTrackType(static_cast<Dravik_FlightTrackTypeType>(t % 4));
        tracks[t] = track->GetInstanceId();
    }
    for (int i = 0; i < NumProfiles; ++i) {
        Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(aCase);
        profile->SetInstanceName(("Profile & " + std::to_string(i)).c_str());
        profile->SetAircraft(("FX-" + std::to_string(i % NumAircraft)).c_str());
        profile->SetFlightTrack(tracks[i % NumTracks]);
        profile->SetNumOperations_Day(1.0 + i % 7 / 3.0);
        profile->SetNumOperations_Night(0.25 * (i % 5));
    }
}

double Peer(const fs::path &file) {
    const auto start = std::chrono::steady_clock::now();
    std::string text;
    char cell[128];
    for (int r = 0; r < NumProfiles; ++r) {
        text += "   <Row>\n";
        for (int c = 0; c < NumColumns; ++c) {
            std::snprintf(cell, sizeof cell, "    <Cell><Data ss:Type=\"Number\">%.8g</Data></Cell>\n",
                          r * 0.37 + c);
            text += cell;
        }
        text += "   </Row>\n";
    }
    FILE *f = std::fopen(file.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return Seconds(start);
}
} // namespace

int main() {
    setenv("SONDREL_DISPLAY", "headless", 1);
    const fs::path folder =
        fs::temp_directory_path() / ("flight-spreadsheet-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    BuildCase(aCase);
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(
        KV_FileName((folder / "Bench.dvk").c_str()));
    auto start = std::chrono::steady_clock::now();
    Dravik_ExportOperationsToSpreadsheet_Write();
    const double exportSeconds = Seconds(start);
    const fs::path written = Dravik_ExportOperationsToSpreadsheet_GetFileName().GetPathName().GetCharPtr();
    start = std::chrono::steady_clock::now();
    const Dravik_SpreadsheetReader reader(KV_FileName(written.c_str()));
    const double readSeconds = Seconds(start);
    double importSeconds = 0;
    RunProgramHere([] { return new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left); },
                   {[&] {
                        RunLater([&] {
                            const auto started = std::chrono::steady_clock::now();
                            Dravik_ImportOperationsFromSpreadsheet_Read();
                            importSeconds = Seconds(started);
                        });
                    },
                    [] { dravik_dialog_test::ClickDialogButton("  &OK  "); }});
    const double peerSeconds = Peer(folder / "peer.xml");
    std::printf("flight profiles %d: %zu rows, %.1f MB\n", NumProfiles, reader.GetRows().size(),
                fs::file_size(written) / 1e6);
    // The import's time includes showing its report, up to the script's OK.
    std::printf("export %.3f s, read %.3f s, whole import %.3f s, snprintf peer %.3f s, export/peer %.1f\n",
                exportSeconds, readSeconds, importSeconds, peerSeconds, exportSeconds / peerSeconds);
    fs::remove_all(folder);
    return 0;
}
