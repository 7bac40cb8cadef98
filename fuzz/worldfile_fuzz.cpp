// World files: the search beside an image and the read of the six numbers from the fuzzed bytes.
// The reader finds the file by the image's name, so the bytes go to one scratch world file of this
// process first; the image itself is never opened.
#include "FuzzSupport.h"
#include "KVGIS_RasterMapLayer.h"

#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string base = (FuzzScratchFolder() / "worldfile").string();
    std::ofstream(base + ".wld", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), size);
    FuzzRead([&] {
        const std::string image = base + ".png";
        KVGIS_RasterMapLayer_ReadWorldFile(KV_FileName(FuzzProgramName(image).c_str()), 100, 100);
    });
    return 0;
}
