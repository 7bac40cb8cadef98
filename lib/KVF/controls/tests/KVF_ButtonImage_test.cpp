// Button images: the placeholders replaced by the colours asked for (exactly or blended), the
// greyed form, the cache of the last colours shared by copies, equality by name or pixels.

#include "KVF_ButtonImage.h"

#include "KVFTestSupport.h"
#include "KVIMG_ImageTransformations.h"

#include <gtest/gtest.h>

namespace {

const KVR_Color Grey(192, 192, 192), Black(0, 0, 0), Red(200, 0, 0), Blue(0, 0, 200), Mid(96, 96, 96);

// A 3 x 1 picture: the first placeholder, the second, and a colour half way between them.
KVIMG_Image ThreePixels() {
    KVIMG_Image image(KVIMG_Size(3, 1), 24);
    uint8_t *row = image.Get24BPPScanLine_ReadWrite(0);
    const KVR_Color colors[] = {Grey, Black, Mid};
    for (int i = 0; i < 3; ++i) {
        row[3 * i] = colors[i].GetBlue();
        row[3 * i + 1] = colors[i].GetGreen();
        row[3 * i + 2] = colors[i].GetRed();
    }
    return image;
}

TEST(KVF_ButtonImage, NormalImageReplacesThePlaceholdersExactlyOrBlended) {
    EnsureFrameworkInitialized();
    KVF_ButtonImage image(ThreePixels(), Grey, Black);
    const KVIMG_Image &exact = image.GetNormalImage(Red, Blue, false);
    EXPECT_EQ(exact.GetPixelColor(0, 0), Red);
    EXPECT_EQ(exact.GetPixelColor(1, 0), Blue);
    // Only the two placeholders change.
    EXPECT_EQ(exact.GetPixelColor(2, 0), Mid);

    const KVIMG_Image &blended = image.GetNormalImage(Red, Blue, true);
    EXPECT_EQ(blended.GetPixelColor(0, 0), Red);
    EXPECT_EQ(blended.GetPixelColor(1, 0), Blue);
    // Half way from grey to black lands half way from red to blue.
    const KVR_Color between = blended.GetPixelColor(2, 0);
    EXPECT_NEAR(between.GetRed(), 100, 2);
    EXPECT_NEAR(between.GetBlue(), 100, 2);
}

TEST(KVF_ButtonImage, RenderingsAreCachedForTheLastColoursAndSharedByCopies) {
    EnsureFrameworkInitialized();
    KVF_ButtonImage image(ThreePixels(), Grey, Black);
    const KVIMG_Image first = image.GetNormalImage(Red, Blue, false);
    const KVIMG_Image disabled = image.GetDisabledImage(Red, Blue, false);
    // The same colours give the same images (the same bodies), also through a copy.
    KVF_ButtonImage copy = image;
    EXPECT_TRUE(copy.GetNormalImage(Red, Blue, false) == first);
    EXPECT_TRUE(copy.GetDisabledImage(Red, Blue, false) == disabled);
    // Other colours discard both renderings.
    image.GetNormalImage(Blue, Red, false);
    EXPECT_FALSE(image.GetNormalImage(Red, Blue, false) == first);
    EXPECT_FALSE(copy.GetDisabledImage(Red, Blue, false) == disabled);
}

TEST(KVF_ButtonImage, DisabledImageIsTheGreyedFormOfTheRendering) {
    EnsureFrameworkInitialized();
    KVF_ButtonImage image(ThreePixels(), Grey, Black);
    const KVIMG_Image expected = KVIMG_CreateDisabled(image.GetNormalImage(Red, Blue, false), Red,
                                                      KVF_GetColorMetric(KVF_ColorMetric_3DShadow),
                                                      KVF_GetColorMetric(KVF_ColorMetric_3DHighlight));
    EXPECT_TRUE(KVIMG_VisuallyIdentical(image.GetDisabledImage(Red, Blue, false), expected));
    // The first pixel is background; the second, the shape, takes the shadow colour.
    EXPECT_EQ(image.GetDisabledImage(Red, Blue, false).GetPixelColor(1, 0),
              KVF_GetColorMetric(KVF_ColorMetric_3DShadow));
}

TEST(KVF_ButtonImage, EqualityBySourcePixelsOrByResourceName) {
    EnsureFrameworkInitialized();
    EXPECT_TRUE(KVF_ButtonImage("KVF_ScrollBarUpArrowBitmap", Grey, Black) ==
                KVF_ButtonImage("KVF_ScrollBarUpArrowBitmap", Grey, Black));
    EXPECT_TRUE(KVF_ButtonImage("KVF_ScrollBarUpArrowBitmap", Grey, Black) !=
                KVF_ButtonImage("KVF_ScrollBarDownArrowBitmap", Grey, Black));
    EXPECT_TRUE(KVF_ButtonImage(ThreePixels(), Grey, Black) == KVF_ButtonImage(ThreePixels(), Grey, Black));
    EXPECT_TRUE(KVF_ButtonImage(ThreePixels(), Grey, Black) !=
                KVF_ButtonImage("KVF_ScrollBarUpArrowBitmap", Grey, Black));
    EXPECT_EQ(KV_Quick32BitHash(KVF_ButtonImage("KVF_ScrollBarUpArrowBitmap", Grey, Black)),
              KV_String("KVF_ScrollBarUpArrowBitmap").Hash(KV_String::CaseCompare_Sensitive));
}

TEST(KVF_ButtonImage, SizesOfTheDefaultAndOfAResource) {
    EnsureFrameworkInitialized();
    EXPECT_EQ(KVF_ButtonImage().GetSize(), KV_Point<int32_t>(2, 2));
    EXPECT_EQ(KVF_ButtonImage("KVF_ScrollBarLeftArrowBitmap", Grey, Black).GetSize(),
              KV_Point<int32_t>(7, 7));
    // The resource's light grey and black become the colours asked for.
    KVF_ButtonImage arrow("KVF_ScrollBarUpArrowBitmap", Grey, Black);
    const KVIMG_Image &shown = arrow.GetNormalImage(Red, Blue, false);
    EXPECT_EQ(shown.GetPixelColor(0, 0), Red);
    // Row 2 from the top holds the arrow's tip at x = 3 (rows count from the bottom).
    EXPECT_EQ(shown.GetPixelColor(3, 6 - 2), Blue);
}

} // namespace
