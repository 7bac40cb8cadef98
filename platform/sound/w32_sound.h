#pragma once
// The Win32 sound calls of the suite: PlaySoundA (a wave sound from a file or a resource) and
// MessageBeep. This machine has no audio output: the stand-in checks each request (the file or
// resource exists and holds a RIFF wave) and then fails it with ERROR_NOT_READY, so every caller
// takes its no-sound path and nothing is reported as played. Stopping (a null sound) succeeds.

#include <w32_kernel_types.h>

inline constexpr DWORD SND_SYNC = 0x0000;
inline constexpr DWORD SND_ASYNC = 0x0001;
inline constexpr DWORD SND_NODEFAULT = 0x0002;
inline constexpr DWORD SND_MEMORY = 0x0004;
inline constexpr DWORD SND_LOOP = 0x0008;
inline constexpr DWORD SND_NOSTOP = 0x0010;
inline constexpr DWORD SND_PURGE = 0x0040;
inline constexpr DWORD SND_FILENAME = 0x00020000;
inline constexpr DWORD SND_RESOURCE = 0x00040004;

inline constexpr UINT MB_SIMPLEBEEP = 0xFFFFFFFF;

BOOL PlaySoundA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);
BOOL MessageBeep(UINT uType);

// Stand-in extras for tests: how many beeps and play requests were made since the start.
DWORD W32SI_CountMessageBeepRequests();
DWORD W32SI_CountPlaySoundRequests();
