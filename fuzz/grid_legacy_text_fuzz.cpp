// The legacy text grid ("/* GRID VALUES").
#include "FuzzGrid.h"
#include "SRBGF_StreamReader_Sondrel6p3Format.h"

// Offers the fuzzed bytes to the legacy text grid reader, which fills the section tree only after
// the recognition accepts the stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return FuzzGridRead(data, size, [](KV_SeekableStreamSource &s, SRBGF_SectionTree &tree) {
        if (SRBGF_IsStreamInSondrel6p3Format(s))
            SRBGF_ReadFromSondrel6p3FormatStream(s, KV_FileName("fuzz.grd"), tree);
    });
}
