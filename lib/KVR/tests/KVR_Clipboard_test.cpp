/*
 * Puts text and registered formats on the clipboard, reads them back, and checks that device
 * contexts are given back once. User state is reset before and after each test, so contents,
 * windows and formats do not carry over. ClipboardIsClosed tries to close the clipboard itself:
 * CloseClipboard fails when the caller does not have it open, so a failure shows that the call
 * before it closed up.
 */
#include "KVR_Clipboard.h"
#include "KVR_DeviceContext.h"
#include "KVR_TestBitmaps.h"

#include "KV_Exception.h"

#include <w32_user_api.h>

#include <gtest/gtest.h>

using namespace kvr_test;

namespace {

class KVRClipboard : public AssertThrows {
protected:
    void SetUp() override {
        AssertThrows::SetUp();
        W32SI_ResetUserState();
    }
    void TearDown() override {
        W32SI_ResetUserState();
        AssertThrows::TearDown();
    }
    // The clipboard is closed when another caller can open it.
    static bool ClipboardIsClosed() { return ::CloseClipboard() == FALSE; }
};

TEST_F(KVRClipboard, TextComesBackWithoutItsNul) {
    KVR_Clipboard::SetContents(KV_String("ab"));
    EXPECT_TRUE(KVR_Clipboard::ContentsAvailableAsText());
    const KV_String raw = KVR_Clipboard::GetContents(KVR_Clipboard::Format_Text);
    // The raw block includes the NUL, and Windows may round a block up, so the length is at least
    // 3 and not exactly 3.
    ASSERT_GE(raw.GetLength(), 3);
    EXPECT_EQ(raw.GetCharPtr()[2], '\0');
    EXPECT_EQ(KVR_Clipboard::GetContentsAsText(), KV_String("ab"));
    EXPECT_TRUE(ClipboardIsClosed());
}

TEST_F(KVRClipboard, CarriageReturnsAreRemoved) {
    KVR_Clipboard::SetContents(KV_String("one\r\ntwo\r\n"));
    EXPECT_EQ(KVR_Clipboard::GetContentsAsText(), KV_String("one\ntwo\n"));
}

TEST_F(KVRClipboard, TextWithoutNulEndsAtTheBlock) {
    // With no NUL in the data, the reader has to stop at the block's end.
    KVR_Clipboard::SetContents(KVR_Clipboard::Format_Text, "xyz", 3);
    EXPECT_EQ(KVR_Clipboard::GetContentsAsText(), KV_String("xyz"));
}

TEST_F(KVRClipboard, RegisteredFormat) {
    const uint32_t code = KVR_Clipboard::GetFormatCode("Sondrel Chunks");
    EXPECT_EQ(code, KVR_Clipboard::GetFormatCode("Sondrel Chunks"));
    EXPECT_FALSE(KVR_Clipboard::ContentsAvailable("Sondrel Chunks"));
    // The zero byte in the middle makes the explicit length necessary; read as a C string, the
    // data would end after two bytes.
    KVR_Clipboard::SetContents("Sondrel Chunks", "\x01\x02\x00\x03\x04", 5);
    EXPECT_TRUE(KVR_Clipboard::ContentsAvailable("Sondrel Chunks"));
    EXPECT_FALSE(KVR_Clipboard::ContentsAvailableAsText()) << "setting replaces the contents";
    const KV_String back = KVR_Clipboard::GetContents("Sondrel Chunks");
    ASSERT_GE(back.GetLength(), 5);
    EXPECT_EQ(KV_String(back.GetCharPtr(), 5), KV_String("\x01\x02\x00\x03\x04", 5));

    KVR_Clipboard::SetContents("Sondrel Chunks", KV_String("abc"));
    EXPECT_EQ(KV_String(KVR_Clipboard::GetContents(code).GetCharPtr(), 3), KV_String("abc"));
}

// A registered format with its text beside it: both are there at once, and the next put replaces
// both.
TEST_F(KVRClipboard, ARegisteredFormatWithItsText) {
    // Setting normally replaces the contents, so both formats must go in under a single emptying,
    // or the second would erase the first.
    KVR_Clipboard::SetContentsWithText("Sondrel Chunks", KV_String("<doc/>"), KV_String("RW09\nRW27"));
    EXPECT_TRUE(KVR_Clipboard::ContentsAvailable("Sondrel Chunks"));
    EXPECT_EQ(KV_String(KVR_Clipboard::GetContents("Sondrel Chunks").GetCharPtr(), 6), KV_String("<doc/>"));
    EXPECT_EQ(KVR_Clipboard::GetContentsAsText(), KV_String("RW09\nRW27"));
    EXPECT_TRUE(ClipboardIsClosed());
    KVR_Clipboard::SetContents(KV_String("plain"));
    EXPECT_FALSE(KVR_Clipboard::ContentsAvailable("Sondrel Chunks"));
}

TEST_F(KVRClipboard, MissingFormatFailsAndLeavesTheClipboardClosed) {
    // The failing path must close the clipboard too; left open, it would block other programs.
    EXPECT_THROW(KVR_Clipboard::GetContentsAsText(), KV_Exception);
    EXPECT_TRUE(ClipboardIsClosed());
    EXPECT_THROW(KVR_Clipboard::GetContents(KVR_Clipboard::Format_DIB), KV_Exception);
    EXPECT_TRUE(ClipboardIsClosed());
}

TEST_F(KVRClipboard, DeviceContextsAreGivenBackOnce) {
    { const KVR_DeviceContext none; }

    HDC created = CreateCompatibleDC(nullptr);
    {
        KVR_DeviceContext first(created, DeleteMethod_DeleteDC, nullptr);
        const KVR_DeviceContext second = first;
        // The first body drops from 2 handles to 1, so its context must survive.
        first = KVR_DeviceContext();
        EXPECT_NE(GetDeviceCaps(created, LOGPIXELSY), 0) << "the copy keeps the context alive";
        EXPECT_EQ(second.GetDC(), created);
    }
    // Deleting again fails only because the handle has already deleted the context.
    EXPECT_EQ(DeleteDC(created), FALSE) << "deleted with the last handle";

    WNDCLASSA cls{};
    cls.lpfnWndProc = DefWindowProcA;
    cls.lpszClassName = "KVRDeviceContextTest";
    ASSERT_NE(RegisterClassA(&cls), 0);
    HWND window =
        CreateWindowExA(0, "KVRDeviceContextTest", "", 0, 0, 0, 50, 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    HDC windowDC = GetDC(window);
    ASSERT_NE(windowDC, nullptr);
    { const KVR_DeviceContext held(windowDC, DeleteMethod_ReleaseDC, window); }
    // ReleaseDC returns 0 when there is nothing left to release.
    EXPECT_EQ(ReleaseDC(window, windowDC), 0) << "released to its window with the last handle";
}

} // namespace
