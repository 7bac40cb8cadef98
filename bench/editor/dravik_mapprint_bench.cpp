// Printed maps of flight profiles as the case grows: the maps of 10 and 100 profiles of 50 points
// each (one shared track) printed from the list pane's document through the virtual printer into
// one PDF, timed from the document's building to the file written, per page, with the file's size;
// and the print preview's first page (the document laid out and its first page drawn at the
// preview's screen size), beside building the document alone.

#include "../../lib/tests/KVPrintingProgramTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_MapPrinting.h"

#include "KVFO_ImageDocumentRenderer.h"
#include "KVFO_PrintDocument.h"
#include "KV_AccumulatingIterator.h"
#include "w32_gdiplus.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

constexpr int PointsPerProfile = 50;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The profiles' ids, in the order made.
KV_Vector<KV_UID> BuildCase(int profiles) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_FlightTrack *track = AddTrack(aCase, Dravik_FlightTrackType_Departure, "D1", {{30000, 0}});
    std::vector<Dravik_FlightProfileSegment> points;
    for (int s = 0; s < PointsPerProfile; ++s)
        points.push_back(Point({s * 500.0, s * 30.0, 160.0 + s}));
    KV_Vector<KV_UID> ids;
    for (int p = 0; p < profiles; ++p) {
        Dravik_Chunk_FlightProfile *profile = AddProfile(aCase, example::TessamFixedWing, points, track);
        profile->SetInstanceName(("P" + std::to_string(p)).c_str());
        ids.Append(profile->GetInstanceId());
    }
    return ids;
}

KV_ReadOnlyIterator<KV_UID> Iterator(const KV_Vector<KV_UID> &ids) {
    return KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(ids));
}

} // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() / ("dravik_mapprint_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    kv_print_test::StartProgram(folder.string());
    Gdiplus::GdiplusStartupInput in;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &in, nullptr);

    std::printf("%-8s %12s %12s %14s %12s %16s\n", "profiles", "document s", "print s", "per page ms",
                "PDF bytes", "preview page s");
    for (int profiles : {10, 100}) {
        const KV_Vector<KV_UID> ids = BuildCase(profiles);

        auto start = std::chrono::steady_clock::now();
        const KVFO_Document built = Dravik_CreateChunkMapsDocument(Iterator(ids));
        const double document = Seconds(start);

        const fs::path pdf = folder / ("maps_" + std::to_string(profiles) + ".pdf");
        KVFO_PrintDocumentOptions options;
        options.DisplayPrintDialogBox = false;
        options.DocumentSubset = KVFO_PrintDocumentOptions::DocumentSubset_AllPages;
        options.OutputFile = KV_FileName(pdf.c_str());
        start = std::chrono::steady_clock::now();
        KVFO_PrintDocument(Dravik_CreateChunkMapsDocument(Iterator(ids)), options);
        const double print = Seconds(start);
        const int pages = kv_print_test::PdfInfoPages(pdf.string());

        // The preview shows a letter page about 850 pixels wide at first.
        start = std::chrono::steady_clock::now();
        {
            KVFO_ImageDocumentRenderer preview(Dravik_CreateChunkMapsDocument(Iterator(ids)),
                                               KV_Point<int32_t>(850, 1100), KV_Point<double>(215.9, 279.4),
                                               1);
            preview.GetPageImage(0);
        }
        const double previewPage = Seconds(start);

        std::printf("%-8d %12.3f %12.3f %14.1f %12lld %16.3f  (pdfinfo: %d pages)\n", profiles, document,
                    print, pages > 0 ? print * 1000 / pages : 0.0, static_cast<long long>(fs::file_size(pdf)),
                    previewPage, pages);
    }
    Gdiplus::GdiplusShutdown(token);
    fs::remove_all(folder);
    return 0;
}
