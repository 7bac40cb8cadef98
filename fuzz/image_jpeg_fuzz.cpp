// JPEG images decoded by the imaging kit.
#include "FuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return FuzzImageLoad(data, size, [](const void *buf, size_t n, IMGKIT_IMAGE *img) {
        return imgkit_loadjpgfrombuffer(buf, n, img);
    });
}
