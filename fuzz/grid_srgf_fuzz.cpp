// Version 2 grid files, binary and ASCII forms.
#include "FuzzGrid.h"
#include "SRBGF_StreamReader_SRGFFormat.h"

// Runs the fuzzed bytes through the version 2 recognition and, when it accepts them, through the
// reader that fills the section tree.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return FuzzGridRead(data, size, [](KV_SeekableStreamSource &s, SRBGF_SectionTree &tree) {
        if (SRBGF_IsStreamInSRGFFormat(s))
            SRBGF_ReadFromSRGFFormatStream(s, KV_FileName("fuzz.grd"), tree);
    });
}
