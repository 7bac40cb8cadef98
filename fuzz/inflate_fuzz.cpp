// Deflated data (compressed case files and registry streams), inflated under the size cap.
#include "FuzzSupport.h"
#include "KVZIP_ZLib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool capped = [] {
        ZLib_SetMaximumInflatedSize(int64_t(64) << 20);
        return true;
    }();
    (void)capped;
    FuzzRead([&] { ZLib_Inflate(FuzzText(data, size)); });
    return 0;
}
