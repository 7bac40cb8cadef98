#include "KV_Sleep.h"

#include "KVLOW_WINBASE.h"
#include "KV_Assert.h"

void KV_Sleep(const KV_ElapsedTime &SleepTime) {
    KV_Assert(SleepTime.GetAsMilliseconds() >= 0, "lib/KV_Sleep");
    const int64_t milliseconds = SleepTime.GetAsMilliseconds();
    // A negative time would wrap to weeks as an unsigned count; it does not sleep at all. The
    // longest sleep stops short of the system's "forever".
    if (milliseconds < 0)
        return;
    KVLOW_WINBASE::Sleep(milliseconds < 0xFFFFFFFF ? static_cast<DWORD>(milliseconds) : 0xFFFFFFFE);
}
