// BMP images decoded by the imaging kit.
#include "FuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return FuzzImageLoad(data, size, [](const KV_String &bytes) { KVIMG_LoadFromBuffer_BMP(bytes); });
}
