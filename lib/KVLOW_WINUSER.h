#pragma once
// Wrappers of the window-manager family. Only the calls that the kernel stand-in already provides
// are here yet; the window, painting, menu, clipboard and cursor wrappers join them with the
// window-layer stand-in.

#include <w32_kernel_types.h>

class KVLOW_WINUSER {
public:
    KVLOW_WINUSER() = delete;

    // Passes the call through.
    static DWORD GetCurrentProcessId();
};
