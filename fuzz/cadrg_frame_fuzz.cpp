// CADRG frame files: the whole decoding of the fuzzed bytes as the frame of the synthetic test map
// whose seed is its south-west frame (west 10, south 50, 0.25 by 0.2 degrees), and the image made.
// The decoder reads from a file, so the bytes go to one scratch file of this process first.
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
    static const std::string path = (FuzzScratchFolder() / "cadrg_frame.tl1").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char *>(data), size);
    KV_SetErrorReportFunction(&Ignore);
    FuzzRead([&] {
        // A dataset without a table of contents: the frame's name is the whole path.
        const KVGIS_CADRGDataset dataset;
        KVGIS_CADRGDataset::FrameFileType frame;
        frame.FileName = FuzzProgramName(path).c_str();
        frame.West = 10;
        frame.South = 50;
        frame.Width = 0.25;
        frame.Height = 0.2;
        dataset.ParseFrameFile(frame);
        frame.Image.GetWidth();
    });
    return 0;
}
