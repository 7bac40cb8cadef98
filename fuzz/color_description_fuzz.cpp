// Colour descriptions (a standard name, "r,g,b" in decimal, "#rgb" or "#rrggbb") as documents and
// settings give them: the fuzzed bytes parsed as one description.
#include "FuzzSupport.h"
#include "KVR_Color.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzRead([&] {
        bool error = false;
        KVR_ParseColorDescription(FuzzText(data, size), &error);
    });
    return 0;
}
