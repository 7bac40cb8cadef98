#include "KVLOW_MMSYSTEM.h"

BOOL KVLOW_MMSYSTEM::PlaySound_DoNotThrowException(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound) {
    return ::PlaySoundA(pszSound, hmod, fdwSound);
}
