// A report of a case of 2000 flight profiles: a summary table and a detail chapter of the
// profiles. Timed: writing the markup, reading it into a document, and the document's text
// export, each per profile; the text export is the peer the markup is compared with.

#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_ReportGenerator.h"
#include "Dravik_RequiredChunks.h"

#include "KVFO_ExportDocumentToText.h"
#include "KVLOW_WIN_Core.h"

#include "w32_kernel.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {
constexpr int NumProfiles = 2000;

// The editor finds the aircraft databases beside the built suite's model programs.
struct BuiltSuiteTree {
    BuiltSuiteTree() {
        W32SI_SetProgramPath((std::string(SONDREL_SUITE_DIR) + "/dravik/report_generator_bench").c_str());
    }
};
__attribute__((init_priority(101))) BuiltSuiteTree Tree;

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

int main() {
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_InsureRequiredChunksPresent(aCase);
    for (int i = 0; i < NumProfiles; ++i) {
        Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(aCase);
        profile->SetInstanceName(("P" + std::to_string(i)).c_str());
        profile->SetLongName(("Profile <" + std::to_string(i % 7) + "> & co").c_str());
    }
    KV_Array<Dravik_ReportGeneratorSection> sections(2);
    sections[0] = Dravik_ReportGeneratorSection(
        Dravik_CreateReportSection_ObjectTables(Dravik_GetFlightProfileChunkTypeId(), ShowMethod_Summary));
    sections[1] = Dravik_ReportGeneratorSection(
        Dravik_CreateReportSection_ObjectTables(Dravik_GetFlightProfileChunkTypeId(), ShowMethod_Details));
    Dravik_ReportGenerator generator;
    generator.SetSections(sections);
    Dravik_ReportOptions options;
    options.ReportName = "Bench";

    auto start = std::chrono::steady_clock::now();
    const KV_String markup = generator.GenerateMarkup(options);
    const double markupMs = MillisecondsSince(start);
    start = std::chrono::steady_clock::now();
    const KVFO_Document document = generator.GenerateDocument(options);
    const double documentMs = MillisecondsSince(start) - markupMs;
    start = std::chrono::steady_clock::now();
    const KV_String text = KV_ConvertDocumentToText(document);
    const double textMs = MillisecondsSince(start);
    std::printf("%d flight profiles, summary and details: markup %.1f ms (%.1f us per profile, %d bytes), "
                "document %.1f ms, text export %.1f ms (%d bytes); markup/text-export time ratio %.2f\n",
                NumProfiles, markupMs, 1000.0 * markupMs / NumProfiles, markup.GetLength(), documentMs,
                textMs, text.GetLength(), markupMs / textMs);
    return 0;
}
