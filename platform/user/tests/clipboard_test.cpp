// The clipboard as the graphics resources use it: text and a packed DIB put under their formats
// and read back, formats registered by name, and the errors of a clipboard that is not open, is
// open elsewhere, or lacks the format asked for.

#include "UserTestSupport.h"

#include <cstring>
#include <thread>

namespace {

using namespace usertest;

class Clipboard : public UserTest {
protected:
    // Puts a copy of the bytes under the format, as the framework does: a moveable block, the
    // clipboard opened with no owner, emptied, the block handed over, the clipboard closed.
    static void Put(UINT format, const void *data, size_t size) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        ASSERT_NE(block, nullptr);
        std::memcpy(GlobalLock(block), data, size);
        GlobalUnlock(block);
        ASSERT_TRUE(OpenClipboard(nullptr));
        ASSERT_TRUE(EmptyClipboard());
        ASSERT_EQ(SetClipboardData(format, block), block);
        ASSERT_TRUE(CloseClipboard());
    }

    static std::string Get(UINT format) {
        EXPECT_TRUE(OpenClipboard(nullptr));
        std::string out;
        HANDLE block = GetClipboardData(format);
        if (block) {
            const char *p = static_cast<const char *>(GlobalLock(block));
            out.assign(p, GlobalSize(block));
            GlobalUnlock(block);
        }
        EXPECT_TRUE(CloseClipboard());
        return out;
    }
};

TEST_F(Clipboard, TextAndADibComeBackByteForByte) {
    Put(CF_TEXT, "ab\r\ncd", 7);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_EQ(Get(CF_TEXT), std::string("ab\r\ncd", 7));

    // A 2 x 1 pixel, 24-bit packed DIB: the 40-byte header, then one row padded to 8 bytes.
    unsigned char dib[48] = {40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
    const unsigned char row[8] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0, 0};
    std::memcpy(dib + 40, row, sizeof row);
    Put(CF_DIB, dib, sizeof dib);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)); // emptied before the DIB went in
    EXPECT_EQ(Get(CF_DIB), std::string(reinterpret_cast<const char *>(dib), sizeof dib));
}

TEST_F(Clipboard, RegisteredFormatsKeepTheirNumberAndHoldData) {
    const UINT chunk = RegisterClipboardFormatA("Dravik Chunk");
    EXPECT_GE(chunk, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatA("DRAVIK CHUNK"), chunk);
    EXPECT_NE(RegisterClipboardFormatA("Another"), chunk);
    SetLastError(0);
    EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    Put(chunk, "12345", 5);
    EXPECT_EQ(Get(chunk), "12345");
}

TEST_F(Clipboard, EmptyingFreesTheDataAndSettingAgainReplacesIt) {
    Put(CF_TEXT, "old", 4);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE old = GetClipboardData(CF_TEXT);
    HGLOBAL replacement = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_EQ(SetClipboardData(CF_TEXT, replacement), replacement);
    SetLastError(0);
    EXPECT_EQ(GlobalSize(old), 0u); // the clipboard freed the block it owned
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    SetLastError(0);
    EXPECT_EQ(GlobalSize(replacement), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    // Only global memory can be handed over for a memory format.
    int notABlock = 0;
    EXPECT_EQ(SetClipboardData(CF_TEXT, &notABlock), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    ASSERT_TRUE(CloseClipboard());
}

TEST_F(Clipboard, FailuresOfAClosedBusyOrEmptyClipboard) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 1);
    for (auto call : {+[] { return EmptyClipboard() == FALSE; }, +[] { return CloseClipboard() == FALSE; },
                      +[] { return GetClipboardData(CF_TEXT) == nullptr; }}) {
        SetLastError(0);
        EXPECT_TRUE(call());
        EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    }
    SetLastError(0);
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    GlobalFree(block);

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr); // no text on it
    BOOL openedElsewhere = TRUE;
    DWORD errorElsewhere = 0;
    std::thread other([&] {
        openedElsewhere = OpenClipboard(nullptr);
        errorElsewhere = GetLastError();
    });
    other.join();
    EXPECT_FALSE(openedElsewhere);
    EXPECT_EQ(errorElsewhere, ERROR_ACCESS_DENIED);
    ASSERT_TRUE(CloseClipboard());
}

} // namespace
