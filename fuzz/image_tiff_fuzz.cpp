// TIFF images decoded by the imaging kit (16-bit gray through its conversion to 8 bits).
#include "FuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return FuzzImageLoad(data, size, [](const KV_String &bytes) { KVIMGIO_LoadFromBuffer_TIF(bytes); });
}
