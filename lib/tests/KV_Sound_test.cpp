#include "KV_Sound.h"

#include "KVTestSupport.h"
#include "KV_Sleep.h"

#include <fstream>
#include <gtest/gtest.h>
#include <w32_sound.h>

TEST(KV_Sound, AFailedSoundBeepsOnceAndRaisesNothing) {
    TemporaryFolder folder;
    // The explicit length of 16 is needed because the literal contains zero bytes, which would
    // otherwise end the string after five characters.
    std::ofstream(folder.Path("ding.wav"), std::ios::binary) << std::string("RIFF\x24\0\0\0WAVEfmt ", 16);
    const struct {
        std::string File;
        uint32_t Options;
    } cases[] = {{folder.ProgramPath("missing.wav"), 0},
                 {folder.ProgramPath("ding.wav"), 0},
                 {folder.ProgramPath("ding.wav"), 1}};
    for (const auto &c : cases) {
        // The counters keep running across calls, so each case compares against values read just
        // before it.
        const DWORD beeps = W32SI_CountMessageBeepRequests();
        const DWORD plays = W32SI_CountPlaySoundRequests();
        KV_PlaySoundInFile(KV_FileName(c.File.c_str()), c.Options);
        EXPECT_EQ(W32SI_CountPlaySoundRequests(), plays + 1) << c.File;
        // Nothing can play on this machine, so every request ends in the beep.
        EXPECT_EQ(W32SI_CountMessageBeepRequests(), beeps + 1) << c.File;
    }
    const DWORD beeps = W32SI_CountMessageBeepRequests();
    KV_PlaySoundInResource("KVTest_NoSuchSound", 0);
    EXPECT_EQ(W32SI_CountMessageBeepRequests(), beeps + 1);
    KV_StopPlayingSound();
    KV_Beep();
    // One beep comes from the missing resource and one from the direct call; stopping playback
    // adds none.
    EXPECT_EQ(W32SI_CountMessageBeepRequests(), beeps + 2);
}

TEST(KV_Sleep, ZeroReturnsAndNegativeIsAsserted) {
    KV_Sleep(KV_ElapsedTime(0));
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture log;
    KV_Sleep(KV_ElapsedTime(-5)); // returns at once instead of sleeping for weeks
    EXPECT_NE(log.Text().find("SleepTime.GetAsMilliseconds() >= 0"), std::string::npos);
}
