#pragma once
// The image targets: one decode of the fuzzed bytes by an imaging-kit reader, reached the way the
// framework's image files reach it. The kit's loaders decode into an image the caller has already
// made at the file's size and a depth the format yields (an empty image is refused at once), so the
// bytes go through the framework's per-format load, which reads the header, prepares that image and
// then decodes. A KV_Exception is the reader's answer to damaged bytes.

#include "FuzzSupport.h"
#include "KVIMGIO_ImageFile.h"
#include "imgkit.h"

#include <cstddef>
#include <cstdint>

template <class Load> int FuzzImageLoad(const uint8_t *data, size_t size, Load load) {
    static const bool started = imgkit_initialize(nullptr) == 0;
    (void)started;
    const KV_String buffer = FuzzText(data, size);
    FuzzRead([&] { load(buffer); });
    return 0;
}
