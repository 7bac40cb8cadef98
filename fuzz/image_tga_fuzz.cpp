// TGA images decoded by the imaging kit, which reads them from a file only: the bytes go to a
// scratch file of this process first.
#include "FuzzImage.h"
#include "FuzzScratch.h"
#include "KV_FileName.h"

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path = (FuzzScratchFolder() / "image.tga").string();
    if (std::FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return FuzzImageLoad(data, size, [](const KV_String &) {
        KVIMGIO_LoadFromFile_TGA(KV_FileName(KV_String(FuzzProgramName(path).c_str())));
    });
}
