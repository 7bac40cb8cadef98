#pragma once
// The multimedia wrapper: playing a wave sound. Its one function passes the call through and
// reports nothing, because a sound that cannot play is never an error: the caller falls back
// to a beep.

#include <w32_kernel_types.h>
#include <w32_sound.h>

class KVLOW_MMSYSTEM {
public:
    KVLOW_MMSYSTEM() = delete;

    static BOOL PlaySound_DoNotThrowException(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);
};
