// The airfield model's run file, as the case editor reads it back. The reader reads from a file, so
// the bytes go to one scratch file of this process first.
#include "FuzzSupport.h"
#include "TESSAM_RunDatasetFile.h"

#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path = (FuzzScratchFolder() / "run_file.run").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    const KV_FileName fileName(FuzzProgramName(path).c_str());
    TESSAM::ContainsRunDataset(fileName);
    FuzzRead([&] { TESSAM::ReadRunDataset(fileName); });
    return 0;
}
