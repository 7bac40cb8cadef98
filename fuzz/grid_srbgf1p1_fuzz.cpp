// Version 1.0 and 1.1 binary grid files (terrain grids, older model output).
#include "FuzzGrid.h"
#include "SRBGF_StreamReader_SRBGF1p1Format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return FuzzGridRead(data, size, [](KV_SeekableStreamSource &s, SRBGF_SectionTree &tree) {
        if (SRBGF_IsStreamInSRBGF1p1Format(s))
            SRBGF_ReadFromSRBGF1p1FormatStream(s, tree, SRBGF_ReadFromSRBGF1p1FormatStream_LoadOptions());
    });
}
