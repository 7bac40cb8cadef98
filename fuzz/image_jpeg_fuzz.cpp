// JPEG images decoded by the imaging kit.
#include "FuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return FuzzImageLoad(data, size, [](const KV_String &bytes) { KVIMGIO_LoadFromBuffer_JPG(bytes); });
}
