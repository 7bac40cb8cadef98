// The route model's log file: the points of interest and their levels read back from the fuzzed bytes.
#include "FuzzSupport.h"
#include "KV_StringStreamSource.h"
#include "TESSAM_RivvelLogFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzRead([&] {
        KV_SeekableStreamSource source = KV_CreateStringStreamSource(FuzzText(data, size));
        TESSAM_ReadPointOfInterestDatasetFromRivvelLogFile(source);
    });
    return 0;
}
