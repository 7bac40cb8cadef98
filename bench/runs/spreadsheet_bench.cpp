// The static operations spreadsheet of a large case: 5,000 static profiles of three segments on
// 20 pads (20,000 rows of 16 cells). Timed: the export (prologue, hierarchy walk, escaping, number
// forms, the save through a temporary file), reading the written workbook back into rows and
// cells (normalizing its text, parsing, numbering), and the whole import of it (reading, checking
// every row, reconciling 5,000 names, the report, replacing the segments), run inside a program
// on the headless display whose script answers the report with OK. The peer writes the same number of cells
// of the same form with snprintf into one string and saves it with fwrite, the least any writer of this text
// costs.

#include "Dravik_Case.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_ExportStaticOperationsToSpreadsheet.h"
#include "Dravik_ImportStaticOperationsFromSpreadsheet.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_SpreadsheetFile.h"
#include "Dravik_StaticProfileSegment.h"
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
constexpr int NumSegments = 3;
constexpr int NumPads = 20;
constexpr int NumColumns = 16;

struct BuiltSuiteTree {
    BuiltSuiteTree() {
        W32SI_SetProgramPath((std::string(SONDREL_SUITE_DIR) + "/dravik/spreadsheet_bench").c_str());
    }
};
__attribute__((init_priority(101))) BuiltSuiteTree Tree;

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BuildCase(Dravik_Case &aCase) {
    Dravik_InsureRequiredChunksPresent(aCase);
    KV_UID pads[NumPads];
    for (int p = 0; p < NumPads; ++p) {
        Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(aCase);
        pad->SetInstanceName(("Pad " + std::to_string(p)).c_str());
        pads[p] = pad->GetInstanceId();
    }
    KV_Array<Dravik_StaticProfileSegment> segments;
    segments.SetLength(NumSegments, Dravik_StaticProfileSegment());
    for (int i = 0; i < NumProfiles; ++i) {
        Dravik_Chunk_StaticProfile *profile = Dravik_AddStaticProfile(aCase);
        profile->SetInstanceName(("Run-up " + std::to_string(i)).c_str());
        profile->SetAircraft(i % 2 ? "FX-16" : "TX-38");
        profile->SetStaticPad(pads[i % NumPads]);
        profile->SetHeading(i % 360);
        for (int s = 0; s < NumSegments; ++s) {
            segments[s].SetNumOperations_Day(1.0 + i % 7 + s / 3.0);
            segments[s].SetNumOperations_Night(0.25 * s);
            segments[s].SetDuration(30 + s * 15);
            segments[s].SetNotes("run-up & check");
            // A power the import accepts for the airfield model's aircraft.
            segments[s].SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
                80 + s, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
                Dravik_NoisefilePowerSettingToken::InterpolationCode_Fixed));
        }
        profile->SetSegments(segments);
    }
}

double Peer(const fs::path &file) {
    const auto start = std::chrono::steady_clock::now();
    std::string text;
    char cell[128];
    for (int r = 0; r < NumProfiles * (NumSegments + 1); ++r) {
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
    const fs::path folder = fs::temp_directory_path() / ("spreadsheet-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    BuildCase(aCase);
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(
        KV_FileName((folder / "Bench.dvk").c_str()));
    auto start = std::chrono::steady_clock::now();
    Dravik_ExportStaticOperationsToSpreadsheet_Write();
    const double exportSeconds = Seconds(start);
    const fs::path written =
        Dravik_ExportStaticOperationsToSpreadsheet_GetFileName().GetPathName().GetCharPtr();
    start = std::chrono::steady_clock::now();
    const Dravik_SpreadsheetReader reader(KV_FileName(written.c_str()));
    const double readSeconds = Seconds(start);
    double importSeconds = 0;
    RunProgramHere([] { return new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left); },
                   {[&] {
                        RunLater([&] {
                            const auto started = std::chrono::steady_clock::now();
                            Dravik_ImportStaticOperationsFromSpreadsheet_Read();
                            importSeconds = Seconds(started);
                        });
                    },
                    [] { dravik_dialog_test::ClickDialogButton("  &OK  "); }});
    const double peerSeconds = Peer(folder / "peer.xml");
    std::printf("static profiles %d x %d segments: %zu rows, %.1f MB\n", NumProfiles, NumSegments,
                reader.GetRows().size(), fs::file_size(written) / 1e6);
    // The import's time includes showing its report, up to the script's OK.
    std::printf("export %.3f s, read %.3f s, whole import %.3f s, snprintf peer %.3f s, export/peer %.1f\n",
                exportSeconds, readSeconds, importSeconds, peerSeconds, exportSeconds / peerSeconds);
    fs::remove_all(folder);
    return 0;
}
