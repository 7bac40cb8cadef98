#pragma once
// The image targets: one decode of the fuzzed bytes by an imaging-kit reader. The kit reports
// damage through its return code; the decoded image is freed either way.

#include "imgkit.h"

#include <cstddef>
#include <cstdint>

template <class Load> int FuzzImageLoad(const uint8_t *data, size_t size, Load load) {
    static const bool started = imgkit_initialize(nullptr) == 0;
    (void)started;
    IMGKIT_IMAGE image{};
    if (load(data, size, &image) == 0)
        imgkit_freeimage(&image);
    return 0;
}
