#include "KVFOTestSupport.h"

#include "KVFO_ErrorImage.h"
#include "KV_ResourceStreamSource.h"

#include <gtest/gtest.h>

namespace {

TEST(KVFO_ErrorImage, OneSmallImageForTheProcess) {
    const KVIMG_Image &image = KVFO_GetErrorImage();
    EXPECT_EQ(&image, &KVFO_GetErrorImage());
    EXPECT_EQ(image.GetWidth(), 14);
    EXPECT_EQ(image.GetHeight(), 16);
    // A black outline round a white page with its top-right corner folded, crossed in red (rows
    // count from the bottom).
    EXPECT_EQ(image.GetPixelColor(0, 8), KVR_Color(0, 0, 0));
    EXPECT_EQ(image.GetPixelColor(1, 8), KVR_Color(255, 255, 255));
    EXPECT_EQ(image.GetPixelColor(6, 15 - 9), KVR_Color(255, 0, 0));
    EXPECT_EQ(image.GetPixelColor(13, 15), KVR_Color(255, 255, 255));
    EXPECT_EQ(image.GetPixelColor(13, 0), KVR_Color(0, 0, 0));
}

TEST(KVFO_ErrorImage, ResourceIsASmallFourBitBMPFile) {
    const std::string file = kvfo_test::Str(KV_LoadResourceIntoString("KVFO_DefaultErrorImage", KV_String()));
    ASSERT_EQ(file.size(), 246u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(file[28], 4); // bits per pixel
}

TEST(KVFO_ErrorImage, ProxyColors) {
    EXPECT_EQ(KVFO_GetStandardBackgroundProxyColor(), KVR_Color(255, 192, 255));
    EXPECT_EQ(KVFO_GetStandardForegroundProxyColor(), KVR_Color(64, 0, 64));
}

} // namespace
