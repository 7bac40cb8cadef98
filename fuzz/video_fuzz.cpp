// Screen videos: the header and index read and checked, then every frame decoded in order and a
// few seeks backwards, each from the latest key frame. Damage shows the error frame and is no
// finding; a crash, a hang or an unbounded allocation is.
#include "FuzzSupport.h"
#include "KVSAF_VideoReader.h"
#include "KVZIP_ZLib.h"

#include <w32_kernel.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool configured = [] {
        KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
        ZLib_SetMaximumInflatedSize(int64_t(64) << 20);
        return true;
    }();
    (void)configured;
    FuzzRead([&] {
        KVSAF_VideoReader reader(FuzzText(data, size), "fuzz.kvsaf");
        reader.Read();
        const int32_t frames = reader.IsVideoDataValid() ? reader.GetNumFrames() : 0;
        for (int32_t i = 1; i < frames && reader.IsVideoDataValid(); ++i)
            reader.ShowFrame(i);
        for (int32_t i = frames - 2; i >= 0 && reader.IsVideoDataValid(); i -= 3)
            reader.ShowFrame(i);
        if (reader.IsVideoDataValid())
            reader.GetFrameIndexFromVideoTime(reader.GetVideoDurationInMilliseconds() / 2);
    });
    return 0;
}
