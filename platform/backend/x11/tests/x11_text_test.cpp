// The text conversions between the window manager's Windows-1252 and other X programs.

#include <gtest/gtest.h>

#include "x11_text.h"

namespace x11 {
namespace {

struct Utf8Case {
    const char *name;
    std::string utf8;
    std::string cp1252;
};

TEST(X11Text, Utf8ToWindows1252) {
    const Utf8Case cases[] = {
        {"ascii", "plain text", "plain text"},
        {"latin letter", "caf\xC3\xA9", "caf\xE9"},
        {"euro and quotes from the high half", "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D", "\x80 \x93q\x94"},
        {"character without a byte", "\xE2\x88\x9E", "?"},
        {"four-byte character", "\xF0\x9F\x98\x80", "?"},
        {"C1 control is not a character here", "\xC2\x81", "?"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"truncated at the end", "a\xE2\x82", "a??"},
        {"stray continuation", "\x80z", "?z"},
    };
    for (const Utf8Case &c : cases)
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.name;
}

TEST(X11Text, EveryWindows1252ByteSurvivesUtf8BothWays) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        if (!(c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)) // unassigned in Windows-1252
            all += char(c);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
    EXPECT_EQ(Cp1252ToUtf8("\xE9"), "\xC3\xA9");
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
}

TEST(X11Text, Latin1SharesAllButTheHighHalf) {
    EXPECT_EQ(SharedLatin1("caf\xE9 \x80\x9F\xA0\xFF"), "caf\xE9 ??\xA0\xFF");
}

TEST(X11Text, LineEnds) {
    struct Case {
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
