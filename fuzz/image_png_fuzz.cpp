// PNG images decoded by the imaging kit, with their alpha channel where the file has one.
#include "FuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return FuzzImageLoad(data, size, [](const KV_String &bytes) {
        KVIMGIO_LoadFromBuffer_PNG(bytes, KVIMGIO_LoadOption_Alpha);
    });
}
