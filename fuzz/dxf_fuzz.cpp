// DXF drawings: the whole read of the fuzzed bytes and the box of what was read. The reader reads
// from a file, so the bytes go to one scratch file of this process first.
#include "FuzzSupport.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_DXFFileDataset.h"

#include "KV_ErrorReport.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {
void Ignore(const KV_Exception &, KV_ReportErrorLevelType) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path = (FuzzScratchFolder() / "dxf.dxf").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char *>(data), size);
    KV_SetErrorReportFunction(&Ignore);
    FuzzRead([&] {
        const KVGIS_DXFFileDataset dataset(KVGIS_DXFLoadOptions(KV_FileName(FuzzProgramName(path).c_str()),
                                                                KVGIS_CreateCoordinateSystem_LongLat()));
        dataset.GetBoundingBox();
    });
    return 0;
}
