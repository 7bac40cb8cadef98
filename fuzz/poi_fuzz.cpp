// Points-of-interest files: the summary table and the ranked event tables read from the fuzzed bytes.
#include "FuzzSupport.h"
#include "KV_StringStreamSource.h"
#include "TESSAM_PointOfInterestFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzRead([&] {
        KV_SeekableStreamSource source = KV_CreateStringStreamSource(FuzzText(data, size));
        TESSAM_ReadPointOfInterestDataset(source);
    });
    return 0;
}
