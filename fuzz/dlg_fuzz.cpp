// Digital Line Graph files: the whole load of the fuzzed bytes, topology and every area's border
// polygon. The reader reads from a file, so the bytes go to one scratch file of this process first.
#include "FuzzSupport.h"
#include "KVGIS_DigitalLineGraphFileDataset.h"

#include "KV_ErrorReport.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {
void Ignore(const KV_Exception &, KV_ReportErrorLevelType) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path = (FuzzScratchFolder() / "dlg.dlg").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char *>(data), size);
    KV_SetErrorReportFunction(&Ignore);
    FuzzRead([&] {
        const KVGIS_DigitalLineGraphFileDataset dataset(
            KVGIS_DLGLoadOptions(KV_FileName(FuzzProgramName(path).c_str()), KVGIS_Datum(KVGIS_Datum_WGS84)));
        for (int32_t a = 0; a < dataset.GetAreaInfo().GetLength(); ++a)
            dataset.GetAreaInfo()[a].GetBorderPolygon(dataset.GetLineInfo());
    });
    return 0;
}
