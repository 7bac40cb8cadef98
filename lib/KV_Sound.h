#pragma once
// Wave sounds from a file or from the program's resources, stopping them, and the message beep.
// Sound failures never reach the user: a sound that cannot play turns into a beep, and a beep that
// fails is ignored. Sounds play on after the call unless the caller asks to wait.

#include "KV_FileName.h"
#include "KV_String.h"

#include <cstdint>

enum : uint32_t {
    // The call returns only when the sound has finished.
    KV_PlaySound_WaitUntilFinished = 1,
};

void KV_PlaySoundInFile(const KV_FileName &soundFile, uint32_t options);
void KV_PlaySoundInResource(const KV_String &resourceName, uint32_t options);
void KV_StopPlayingSound();
void KV_Beep();
