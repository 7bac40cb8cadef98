// PNG images (with their alpha channel) decoded by the imaging kit.
#include "FuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    IMGKIT_IMAGE alpha{};
    FuzzImageLoad(data, size, [&](const void *buf, size_t n, IMGKIT_IMAGE *img) {
        const int st = imgkit_loadpngfrombufferwithalpha(buf, n, img, &alpha);
        if (st == 0)
            imgkit_freeimage(&alpha);
        return st;
    });
    return 0;
}
