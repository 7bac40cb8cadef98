#include "KV_Sound.h"

#include "KVLOW_MMSYSTEM.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"
#include "KV_StackTrace.h"

#include <w32_sound.h>

namespace {

DWORD SoundFlags(uint32_t options) {
    return ((options & KV_PlaySound_WaitUntilFinished) ? SND_SYNC : SND_ASYNC) | SND_NODEFAULT;
}

// Whatever still plays stops when the program's units shut down.
void StopSoundAtShutdown(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_DeinitializeTranslationUnit)
        KV_StopPlayingSound();
}

struct RegisterSoundShutdown {
    RegisterSoundShutdown() { KV_InitializationService::Register(&StopSoundAtShutdown); }
} TheSoundShutdownRegistration;

} // namespace

void KV_PlaySoundInFile(const KV_FileName &soundFile, uint32_t options) {
    KV_TRACE("void KV_PlaySoundInFile(const KV_FileName&, uint32)");
    KV_TRACE_NOTE("System call", "PlaySoundA");
    const KV_String path = soundFile.GetAbsolutePathName();
    if (!KVLOW_MMSYSTEM::PlaySound_DoNotThrowException(path.GetCharPtr(), nullptr,
                                                       SND_FILENAME | SoundFlags(options)))
        KV_Beep();
}

void KV_PlaySoundInResource(const KV_String &resourceName, uint32_t options) {
    KV_TRACE("void KV_PlaySoundInResource(const KV_String&, uint32)");
    KV_TRACE_NOTE("System call", "PlaySoundA");
    if (!KVLOW_MMSYSTEM::PlaySound_DoNotThrowException(
            resourceName.GetCharPtr(), KVLOW_WIN_GetInstanceHandle(), SND_RESOURCE | SoundFlags(options)))
        KV_Beep();
}

void KV_StopPlayingSound() {
    KVLOW_MMSYSTEM::PlaySound_DoNotThrowException(nullptr, nullptr, 0);
}

void KV_Beep() {
    ::MessageBeep(0);
}
