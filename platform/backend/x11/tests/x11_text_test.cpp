// The text conversions between the window manager's Windows-1252 and other X programs.

#include <gtest/gtest.h>

#include "x11_text.h"

namespace x11 {
namespace {

struct Utf8Case {
    const char *name;
    std::string utf8;
    std::string cp1252; // empty: refused
};

TEST(X11Text, Utf8ToWindows1252TakesWhatTheCodePageHoldsAndRefusesTheRest) {
    // The C1 row matters because C2 80 decodes to U+0080, while byte 0x80 in Windows-1252 is the
    // euro sign; copying the value across would change the character.
    const Utf8Case cases[] = {
        {"ascii", "plain text", "plain text"},
        {"latin letter", "caf\xC3\xA9", "caf\xE9"},
        {"euro and quotes from the high half", "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D", "\x80 \x93q\x94"},
        {"character without a byte", "a\xE2\x88\x9E", ""},
        {"four-byte character", "\xF0\x9F\x98\x80", ""},
        {"C1 control is not a character here", "\xC2\x80", ""},
        {"overlong slash", "\xC0\xAF", ""},
        {"truncated at the end", "a\xE2\x82", ""},
    };
    for (const Utf8Case &c : cases) {
        // Set afresh for each row, so that a refused conversion is seen to leave the caller's
        // string untouched.
        std::string out = "kept";
        W32SI_TextProblem problem;
        const bool taken = Utf8ToCp1252(c.utf8, &out, &problem);
        EXPECT_EQ(taken, !c.cp1252.empty()) << c.name;
        EXPECT_EQ(out, taken ? c.cp1252 : "kept") << c.name;
    }
}

TEST(X11Text, Latin1FromAnotherProgramKeepsItsLettersAndRefusesC1Controls) {
    std::string out;
    W32SI_TextProblem problem;
    ASSERT_TRUE(Latin1ToCp1252("caf\xE9 \xA0\xFF", &out, &problem));
    EXPECT_EQ(out, "caf\xE9 \xA0\xFF");
    // 0x80 is a C1 control in Latin-1. The offset counts from zero, so the byte after 'a' is at 1.
    EXPECT_FALSE(Latin1ToCp1252("a\x80", &out, &problem));
    EXPECT_EQ(problem.codePoint, 0x80u);
    EXPECT_EQ(problem.offset, 1u);
}

TEST(X11Text, Latin1OfferedToOthersLacksOnlyTheHighHalf) {
    // 0x80 and 0x9F each become one '?', since Latin-1 has no such characters; from 0xA0 up both
    // sets agree and the bytes pass unchanged.
    EXPECT_EQ(SharedLatin1("caf\xE9 \x80\x9F\xA0\xFF"), "caf\xE9 ??\xA0\xFF");
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
}

TEST(X11Text, LineEnds) {
    struct Case {
        // The text, its LF form, and that form converted back. A CR without LF is no line end and
        // stays as it is in both directions.
        std::string windows, unix, windowsAgain;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n", "a\r\nb\r\n"},
        {"lone\rcr", "lone\rcr", "lone\rcr"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ToUnixLineEnds(c.windows), c.unix);
        EXPECT_EQ(ToWindowsLineEnds(c.unix), c.windowsAgain);
    }
    // Text from another program that already has CR LF keeps it as it is.
    EXPECT_EQ(ToWindowsLineEnds("x\r\ny\n"), "x\r\ny\r\n");
}

} // namespace
} // namespace x11
