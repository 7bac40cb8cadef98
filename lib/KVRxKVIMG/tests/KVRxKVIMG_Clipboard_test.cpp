// Images through the clipboard: an image put there comes back pixel for pixel, and taking one from
// an empty clipboard fails and leaves the clipboard closed.

#include "KVRxKVIMG_Clipboard.h"

#include "KVIMG_Image.h"
#include "KVLOW_WIN_Core.h"
#include "KVR_Clipboard.h"
#include "KV_Assert.h"
#include "KV_Exception.h"

#include <w32_user_api.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ClipboardImages : public ::testing::Test {
protected:
    void SetUp() override {
        Saved = KV_GetBadAssertAction();
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
        W32SI_ResetUserState();
    }
    void TearDown() override {
        W32SI_ResetUserState();
        KV_SetBadAssertAction(Saved);
    }
    // The clipboard is closed when another caller can open it.
    static bool ClipboardIsClosed() { return ::CloseClipboard() == FALSE; }
    KV_BadAssertActionType Saved{};
};

TEST_F(ClipboardImages, ImageComesBackEqual) {
    KVIMG_Image image(KVIMG_Size(3, 2), 24);
    const uint8_t rows[2][9] = {{0, 0, 255, 255, 0, 0, 255, 255, 255}, {0, 0, 0, 255, 0, 255, 3, 2, 1}};
    for (int y = 0; y < 2; ++y)
        std::memcpy(image.Get24BPPScanLine_ReadWrite(y), rows[y], 9);
    KVRxKVIMG_SetClipboardContents(image);
    EXPECT_TRUE(KVR_Clipboard::ContentsAvailableAsImage());
    const KVIMG_Image back = KVRxKVIMG_GetClipboardContentsAsImage();
    EXPECT_EQ(back.GetSize(), KVIMG_Size(3, 2));
    EXPECT_EQ(back.GetBitsPerPixel(), 24);
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(std::memcmp(back.Get24BPPScanLine_ReadOnly(y), rows[y], 9), 0) << "row " << y;
    EXPECT_TRUE(ClipboardIsClosed());
}

TEST_F(ClipboardImages, NoImageFailsAndLeavesTheClipboardClosed) {
    KVR_Clipboard::SetContents(KV_String("text only"));
    EXPECT_FALSE(KVR_Clipboard::ContentsAvailableAsImage());
    EXPECT_THROW(KVRxKVIMG_GetClipboardContentsAsImage(), KV_Exception);
    EXPECT_TRUE(ClipboardIsClosed());
}

} // namespace
