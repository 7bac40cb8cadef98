#pragma once
// Asks the system to log the user off, power the computer off, restart it or shut it down. The
// request goes through the throwing Win32 wrappers, so a refusal raises their "Function ... Failed"
// exception and nothing is ended.

#include <cstdint>

enum KV_ShutDownMethodType : int32_t {
    KV_ShutDownMethod_LogOff = 0,
    KV_ShutDownMethod_PowerOff = 1,
    KV_ShutDownMethod_Restart = 2,
    KV_ShutDownMethod_ShutDown = 3,
};

enum KV_Shutdown_ForceType : int32_t {
    // Applications are closed without being asked.
    KV_Shutdown_Force = 0,
    // Only applications that do not respond are closed without being asked.
    KV_Shutdown_ForceIfHung = 1,
    KV_Shutdown_DoNotForce = 2,
};

// On the NT family the process first enables its shutdown privilege.
void KV_ShutDown(KV_ShutDownMethodType method, KV_Shutdown_ForceType force);
