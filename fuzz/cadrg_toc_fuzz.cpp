// CADRG tables of contents: the whole read of the fuzzed bytes as an "A.TOC" (rectangles, frame
// index, paths) and the map's box. The reader reads from a file, so the bytes go to one scratch
// file of this process first; no frame file is opened.
#include "FuzzSupport.h"
#include "KVGIS_CADRGDataset.h"

#include "KV_ErrorReport.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {
void Ignore(const KV_Exception &, KV_ReportErrorLevelType) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::filesystem::path folder = FuzzScratchFolder() / "cadrg_toc";
    static const std::string path = [] {
        std::filesystem::create_directories(folder);
        return (folder / "A.TOC").string();
    }();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char *>(data), size);
    KV_SetErrorReportFunction(&Ignore);
    FuzzRead([&] {
        KVGIS_CADRGLoadOptions options;
        options.TableOfContentsFile = KV_FileName(FuzzProgramName(path).c_str());
        const KVGIS_CADRGDataset dataset(options);
        dataset.GetBoundingBox();
        for (int32_t i = 0; i < dataset.GetNumBoundaryRectangles(); ++i) {
            const auto &r = dataset.GetBoundaryRectangle(i);
            for (int32_t c = 0; c < r.NumColumns && c < 4; ++c)
                for (int32_t j = 0; j < r.NumRows && j < 4; ++j)
                    dataset.GetFrameAt(r, c, j);
        }
    });
    return 0;
}
