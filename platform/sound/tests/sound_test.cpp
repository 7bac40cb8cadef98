/*
 * Checks that the sound calls refuse each kind of request with its own error code and still count
 * it. Files written to the temporary folder serve as a wave and as a plain text. The counters run
 * for the whole process, so the tests compare them with a value taken beforehand.
 */
#include "SondrelProgramText.h"
#include "w32_sound.h"

#include <w32_kernel.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Writes a file in the temporary folder; answers its name as the program spells it.
std::string WriteFile(const std::string &name, const std::string &bytes) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return sondrel_test::ProgramPath(path);
}

} // namespace

TEST(PlaySound, StoppingSucceeds) {
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
    EXPECT_TRUE(PlaySoundA("x", nullptr, SND_PURGE));
}

TEST(PlaySound, RequestsAreCheckedAndFailHonestly) {
    // The length is given because the bytes contain NULs: a plain C string would end after 5
    // bytes, short of the 12 that the header check needs.
    const std::string wave = WriteFile("w32_sound_test.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
    const std::string text = WriteFile("w32_sound_test.txt", "not a sound");
    const struct {
        const char *Sound;
        DWORD Flags;
        DWORD Error;
    } cases[] = {
        {wave.c_str(), SND_FILENAME | SND_ASYNC, ERROR_NOT_READY},
        {text.c_str(), SND_FILENAME | SND_SYNC, ERROR_BAD_FORMAT},
        {"/nonexistent/a.wav", SND_FILENAME, ERROR_FILE_NOT_FOUND},
        {"NoSuchSound", SND_RESOURCE, ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    const DWORD before = W32SI_CountPlaySoundRequests();
    for (const auto &c : cases) {
        EXPECT_FALSE(PlaySoundA(c.Sound, nullptr, c.Flags)) << c.Sound;
        EXPECT_EQ(GetLastError(), c.Error) << c.Sound;
    }
    // All four count, as the counter goes up before the request is checked.
    EXPECT_EQ(W32SI_CountPlaySoundRequests(), before + 4);
    std::filesystem::remove(sondrel_test::SystemPath(wave));
    std::filesystem::remove(sondrel_test::SystemPath(text));
}

TEST(MessageBeep, CountedAndReportedAsNotPlayed) {
    const DWORD before = W32SI_CountMessageBeepRequests();
    EXPECT_FALSE(MessageBeep(0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
    EXPECT_EQ(W32SI_CountMessageBeepRequests(), before + 1);
}
