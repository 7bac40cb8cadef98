// PlaySoundA and MessageBeep without an audio device: requests are validated, counted and failed.

#include "w32_sound.h"

#include <w32_kernel.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

DWORD BeepRequests = 0;
DWORD PlayRequests = 0;

bool IsRiffWave(const char *data, size_t length) {
    return length >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

BOOL FailWith(DWORD error) {
    SetLastError(error);
    return FALSE;
}

} // namespace

BOOL PlaySoundA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound) {
    // A null sound, or a purge, stops what plays: nothing ever plays here.
    if (!pszSound || (fdwSound & SND_PURGE))
        return TRUE;
    ++PlayRequests;
    if ((fdwSound & SND_RESOURCE) == SND_RESOURCE) {
        HRSRC info = FindResourceA(hmod, pszSound, "WAVE");
        if (!info)
            return FailWith(ERROR_RESOURCE_NAME_NOT_FOUND);
        HGLOBAL loaded = LoadResource(hmod, info);
        const char *data = loaded ? static_cast<const char *>(LockResource(loaded)) : nullptr;
        if (!data || !IsRiffWave(data, SizeofResource(hmod, info)))
            return FailWith(ERROR_BAD_FORMAT);
        return FailWith(ERROR_NOT_READY);
    }
    if (fdwSound & SND_MEMORY)
        return FailWith(IsRiffWave(pszSound, 12) ? ERROR_NOT_READY : ERROR_BAD_FORMAT);
    // A file name (also without SND_FILENAME: the system would try the name as a file last).
    std::ifstream in(W32SI_SystemPath(pszSound), std::ios::binary);
    if (!in)
        return FailWith(ERROR_FILE_NOT_FOUND);
    char header[12];
    in.read(header, sizeof header);
    if (!IsRiffWave(header, static_cast<size_t>(in.gcount())))
        return FailWith(ERROR_BAD_FORMAT);
    return FailWith(ERROR_NOT_READY);
}

BOOL MessageBeep(UINT) {
    ++BeepRequests;
    return FailWith(ERROR_NOT_READY);
}

DWORD W32SI_CountMessageBeepRequests() {
    return BeepRequests;
}

DWORD W32SI_CountPlaySoundRequests() {
    return PlayRequests;
}
