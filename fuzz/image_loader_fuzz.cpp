// The image loader above the decoders: the format guessed from the fuzzed bytes, the image's
// description, and the decode through whichever decoder the guess chose.
#include "FuzzSupport.h"
#include "KVIMGIO_ImageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const KV_String buffer = FuzzText(data, size);
    FuzzRead([&] { KVIMG_GetImageInfo(buffer); });
    FuzzRead([&] { KVIMGIO_LoadFromBuffer(buffer, 0, KVIMGIO_ImageFormatBestGuess_None); });
    return 0;
}
