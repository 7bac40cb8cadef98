/*
 * Exercises the image value type, its palette and the function that turns image kit return codes
 * into exceptions. Copies of an image share one pixel buffer until one of them is written, and
 * several tests keep a second copy alive to prove that a write stays with the image written. Scan
 * lines hold blue, green, red and, at 32 bits, alpha, with row 0 at the bottom. What a broken
 * precondition does depends on the assertion action, which two fixtures set for the length of a
 * test.
 */
#include "KVIMG_Image.h"
#include "KVIMG_TestImages.h"
#include "KVIMG_VictorErrorCheck.h"

#include "KV_Assert.h"
#include "KV_Exception.h"

#include "imgkit.h"

#include <gtest/gtest.h>

namespace {

// -70 and 7 are codes without a text of their own, one negative and one positive; both still
// throw, with the fallback description. The try block is there because the name and the text of
// the exception are compared, not just its type.
TEST(KVIMGVictorErrorCheck, KitTextsAndUnknownCodes) {
    EXPECT_NO_THROW(KVIMG_VictorErrorCheck(0));
    struct Case {
        int code;
        const char *text;
    } cases[] = {{-1, "Range error"},
                 {-5, "Non-dimensional variable out of range"},
                 {-26, "Bits per pixel not supported"},
                 {-70, "Unknown error in Victor image processing library"},
                 {7, "Unknown error in Victor image processing library"}};
    for (const Case &c : cases) {
        try {
            KVIMG_VictorErrorCheck(c.code);
            ADD_FAILURE() << c.code;
        } catch (const KV_Exception &e) {
            EXPECT_EQ(e.GetName(), "Error processing bitmap image");
            EXPECT_EQ(e.GetDescription(), c.text) << c.code;
        }
    }
}

TEST(KVIMGImage, NewImages) {
    // The bytes per pixel are bits / 8, which leaves 0 for a 1-bit image, so pixel offsets cannot
    // be computed from them at that depth.
    struct Case {
        int32_t bits, bytes;
        bool palette;
    } cases[] = {{1, 0, true}, {8, 1, true}, {24, 3, false}, {32, 4, false}};
    for (const Case &c : cases) {
        KVIMG_Image image(KVIMG_Size(5, 3), c.bits);
        EXPECT_EQ(image.GetSize(), KVIMG_Size(5, 3));
        EXPECT_EQ(image.GetBitsPerPixel(), c.bits);
        EXPECT_EQ(image.GetBytesPerPixel(), c.bytes);
        EXPECT_EQ(image.IsPaletteImage(), c.palette);
        EXPECT_EQ(image.GetRawImageDataStride() % 4, 0);
        EXPECT_EQ(image.GetRawImageDataSize(), image.GetRawImageDataStride() * 3);
        for (int32_t i = 0; i < image.GetRawImageDataSize(); ++i)
            ASSERT_EQ(image.GetRawImageData()[i], 0);
        if (c.palette) {
            const KVIMG_Palette p = image.GetPalette();
            EXPECT_EQ(p.GetNumColors(), 1 << c.bits);
            EXPECT_EQ(p[0], KVR_Black);
            EXPECT_EQ(p[p.GetNumColors() - 1], KVR_White);
        }
    }
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 3 bytes take 15 and become 16; 33 bits
    // take 5 bytes and become 8.
    EXPECT_EQ(KVIMG_Image(KVIMG_Size(5, 1), 24).GetRawImageDataStride(), 16);
    EXPECT_EQ(KVIMG_Image(KVIMG_Size(33, 1), 1).GetRawImageDataStride(), 8);
}

TEST(KVIMGImage, CopiesShareUntilWritten) {
    KVIMG_Image a =
        MakeRGBImage(3, 2, [](int32_t x, int32_t y) { return KVR_Color(uint8_t(x), uint8_t(y), 9); });
    KVIMG_Image b = a;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetReferenceCount(), 2);
    EXPECT_EQ(a.GetQuick32BitHash(), b.GetQuick32BitHash());
    // Asking for a writable scan line detaches b first. Byte 0 of row 1 is the blue of pixel (0,
    // 1), so b shows 200 there while a keeps its 9 and falls back to one reference.
    b.Get24BPPScanLine_ReadWrite(1)[0] = 200;
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a.GetReferenceCount(), 1);
    EXPECT_EQ(a.GetPixelColor(0, 1), KVR_Color(0, 1, 9));
    EXPECT_EQ(b.GetPixelColor(0, 1), KVR_Color(0, 1, 200));
    EXPECT_EQ(b.GetPixelColor(2, 0), KVR_Color(2, 0, 9));

    KVIMG_Image c = a;
    c.SetToWhite();
    EXPECT_EQ(a.GetPixelColor(0, 0), KVR_Color(0, 0, 9));
    EXPECT_EQ(c.GetPixelColor(0, 0), KVR_White);

    KVIMG_Image p(KVIMG_Size(2, 2), 8);
    KVIMG_Image q = p;
    // Setting a palette counts as a write: q gets its own two entries while p keeps the default
    // 256. The pixels are still index 0, hence red.
    q.SetPalette(MakePalette({KVR_Red, KVR_Blue}));
    EXPECT_EQ(p.GetPalette().GetNumColors(), 256);
    EXPECT_EQ(q.GetPalette(), MakePalette({KVR_Red, KVR_Blue}));
    EXPECT_EQ(q.GetPixelColor(1, 1), KVR_Red);

    KVIMG_Image &self = a;
    // Assigning an image to itself must neither drop the pixels nor count a reference twice.
    a = self;
    EXPECT_EQ(a.GetReferenceCount(), 1);
    EXPECT_EQ(a.GetPixelColor(1, 1), KVR_Color(1, 1, 9));
}

TEST(KVIMGImage, PixelColours) {
    KVIMG_Image one(KVIMG_Size(9, 2), 1);
    one.SetPalette(MakePalette({KVR_Red, KVR_Blue}));
    KVIMG_InsureDistinct(one);
    one.GetRawImageData()[one.GetRawImageDataStride()] = 0x80; // row 1, leftmost pixel set
    // A 1-bit pixel is reported as white or black by its bit alone; the red and blue palette plays
    // no part.
    EXPECT_EQ(one.GetPixelColor(0, 1), KVR_White);
    EXPECT_EQ(one.GetPixelColor(1, 1), KVR_Black);
    EXPECT_EQ(one.GetPixelColor(0, 0), KVR_Black);

    const KVIMG_Image idx = MakeIndexedImage(2, 2, MakePalette({KVR_Red, KVR_Lime, KVR_Navy}),
                                             [](int32_t x, int32_t y) { return uint8_t(x + y); });
    EXPECT_EQ(idx.GetPixelColor(0, 0), KVR_Red);
    EXPECT_EQ(idx.GetPixelColor(1, 1), KVR_Navy);

    const KVIMG_Image rgba = MakeRGBImage(
        2, 2, [](int32_t x, int32_t) { return x ? KVR_Teal : KVR_Olive; }, 32);
    EXPECT_EQ(rgba.GetPixelColor(1, 0), KVR_Teal);

    for (const KVIMG_Image &image : {idx, MakeRGBImage(2, 2, [](int32_t, int32_t) { return KVR_Red; })}) {
        try {
            // x = 2 is one past the end of a width of 2. Palette and RGB images refuse it alike,
            // with the same text as kit code -1.
            image.GetPixelColor(2, 0);
            ADD_FAILURE();
        } catch (const KV_Exception &e) {
            EXPECT_EQ(e.GetDescription(), "Range error");
        }
    }
}

class KVIMGAssertThrows : public ::testing::Test {
    // As a fixture member this outlives the test body, so the earlier action returns even when the
    // body ends early.
    KVIMG_AssertActionScope Scope{KV_BadAssertAction_ThrowException};
};

class KVIMGAssertIgnored : public ::testing::Test {
    KVIMG_AssertActionScope Scope{KV_BadAssertAction_Ignore};
};

// In order: a zero width, an unsupported depth, scan line access at the wrong depth, a row equal
// to the height, a palette asked of a 24-bit image and an alpha given to one.
TEST_F(KVIMGAssertThrows, Preconditions) {
    EXPECT_THROW(KVIMG_Image(KVIMG_Size(0, 3), 24), KV_Exception);
    EXPECT_THROW(KVIMG_Image(KVIMG_Size(3, 3), 16), KV_Exception);
    KVIMG_Image image(KVIMG_Size(3, 3), 24);
    EXPECT_THROW(image.Get8BPPScanLine_ReadOnly(0), KV_Exception);
    EXPECT_THROW(image.Get24BPPScanLine_ReadOnly(3), KV_Exception);
    EXPECT_THROW(image.GetPalette(), KV_Exception);
    EXPECT_THROW(image.SetToColorAndAlpha(KVR_Red, 3), KV_Exception);
}

// With the assertion action set to go on, a bad row or column is still never touched.
TEST_F(KVIMGAssertIgnored, OutOfBoundsNeverTouchesMemory) {
    KVIMG_Image image(KVIMG_Size(3, 3), 24);
    uint8_t buffer[16] = {};
    EXPECT_THROW(image.GetRow(buffer, 3), KV_Exception);
    EXPECT_THROW(image.PutColumn(buffer, -1), KV_Exception);
    EXPECT_THROW(image.Get24BPPScanLine_ReadWrite(-1), KV_Exception);
    EXPECT_THROW(image.GetPixelColor(5, 5), KV_Exception);
    KVIMG_Image one(KVIMG_Size(2, 2), 1);
    EXPECT_THROW(one.SetPalette(KVIMG_Palette(3)), KV_Exception); // a 1-bit table has 2 entries
}

TEST(KVIMGImage, RowsAndColumns) {
    KVIMG_Image image =
        MakeRGBImage(3, 2, [](int32_t x, int32_t y) { return KVR_Color(uint8_t(10 * x + y), 0, 0); });
    uint8_t row[9], column[6];
    image.GetRow(row, 1);
    EXPECT_EQ(row[2], 1);
    EXPECT_EQ(row[5], 11);
    EXPECT_EQ(row[8], 21);
    image.GetColumn(column, 2);
    EXPECT_EQ(column[2], 20);
    EXPECT_EQ(column[5], 21);
    KVIMG_Image copy = image;
    // Gives copy a buffer of its own before the column is put, so image keeps its red of 1 at (0,
    // 1).
    KVIMG_InsureDistinct(copy);
    column[5] = 99;
    copy.PutColumn(column, 0);
    EXPECT_EQ(copy.GetPixelColor(0, 1), KVR_Color(99, 0, 0));
    EXPECT_EQ(image.GetPixelColor(0, 1), KVR_Color(1, 0, 0));
}

TEST(KVIMGImage, Fills) {
    KVIMG_Image eight(KVIMG_Size(3, 2), 8);
    eight.SetToWhite();
    EXPECT_EQ(eight.Get8BPPScanLine_ReadOnly(1)[2], 255);
    eight.SetToBlack();
    EXPECT_EQ(eight.Get8BPPScanLine_ReadOnly(1)[2], 0);

    KVIMG_Image rgba(KVIMG_Size(2, 2), 32);
    rgba.SetToBlack();
    EXPECT_EQ(rgba.Get32BPPScanLine_ReadOnly(1)[7], 255);
    rgba.SetToColorAndAlpha(KVR_Color(10, 20, 30), 40);
    const uint8_t *p = rgba.Get32BPPScanLine_ReadOnly(0);
    EXPECT_EQ(p[0], 30);
    EXPECT_EQ(p[1], 20);
    EXPECT_EQ(p[2], 10);
    EXPECT_EQ(p[3], 40);
    rgba.SetAlpha(7);
    EXPECT_EQ(rgba.Get32BPPScanLine_ReadOnly(1)[3], 7);
    EXPECT_EQ(rgba.GetPixelColor(1, 1), KVR_Color(10, 20, 30));
}

TEST(KVIMGImage, AlphaPremultiplication) {
    KVIMG_Image image(KVIMG_Size(3, 1), 32);
    uint8_t *p = image.Get32BPPScanLine_ReadWrite(0);
    const uint8_t start[12] = {200, 100, 50, 0, 200, 100, 50, 255, 200, 100, 50, 128};
    std::copy(start, start + 12, p);
    KVIMG_Image premultiplied = image;
    // A colour byte becomes byte * alpha / 255, cut down: 200 * 128 / 255 = 100.4 gives 100. Alpha
    // 0 clears the colours, alpha 255 leaves them as they are.
    premultiplied.PremultiplyRGBChannelsByAlphaChannel();
    const uint8_t *q = premultiplied.Get32BPPScanLine_ReadOnly(0);
    const uint8_t want[12] = {0, 0, 0, 0, 200, 100, 50, 255, 100, 50, 25, 128};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(q[i], want[i]) << i;
    EXPECT_EQ(image.Get32BPPScanLine_ReadOnly(0)[0], 200); // the original is untouched
    // The way back is not exact: 100 * 255 / 128 = 199.2 gives 199. The pixel with alpha 0 stays
    // zero, as no colour is left to recover. The pointer q may be read again because premultiplied
    // is the sole owner of its pixels by now, so the call works in place.
    premultiplied.ReversePremultiplyRGBChannelsByAlphaChannel();
    const uint8_t back[12] = {0, 0, 0, 0, 200, 100, 50, 255, 199, 99, 49, 128};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(q[i], back[i]) << i;

    // A colour byte above its alpha (not premultiplied data) saturates instead of wrapping.
    KVIMG_Image odd(KVIMG_Size(1, 1), 32);
    uint8_t *o = odd.Get32BPPScanLine_ReadWrite(0);
    o[0] = 200, o[3] = 100;
    // 200 * 255 / 100 = 510, which would wrap to 254 as a byte.
    odd.ReversePremultiplyRGBChannelsByAlphaChannel();
    EXPECT_EQ(odd.Get32BPPScanLine_ReadOnly(0)[0], 255);

    KVIMG_Image g = image;
    // Offsets 4 to 7 are the pixel that starts with alpha 255. Without premultiplication the
    // global alpha scales the alpha alone; with it the colours have to scale too, 200 becoming
    // 100.
    g.MultiplyByGlobalAlpha(128, KVIMG_Image::AlphaNotPremultiplied);
    EXPECT_EQ(g.Get32BPPScanLine_ReadOnly(0)[4], 200);
    EXPECT_EQ(g.Get32BPPScanLine_ReadOnly(0)[7], 128);
    g = image;
    g.MultiplyByGlobalAlpha(128, KVIMG_Image::AlphaPremultiplied);
    EXPECT_EQ(g.Get32BPPScanLine_ReadOnly(0)[4], 100);
    EXPECT_EQ(g.Get32BPPScanLine_ReadOnly(0)[7], 128);

    KVIMG_Image rgb(KVIMG_Size(1, 1), 24);
    rgb.SetToColor(KVR_Red);
    // A 24-bit image has no alpha, so this call and the next leave the picture as it is.
    rgb.PremultiplyRGBChannelsByAlphaChannel();
    rgb.SetAlpha(0);
    EXPECT_EQ(rgb.GetPixelColor(0, 0), KVR_Red);
}

TEST(KVIMGImage, Hashing) {
    auto colour = [](int32_t x, int32_t y) { return KVR_Color(uint8_t(x * 7), uint8_t(y * 5), 3); };
    const KVIMG_Image a = MakeRGBImage(5, 3, colour), b = MakeRGBImage(5, 3, colour);
    KVIMG_Image c = MakeRGBImage(5, 3, colour);
    // Offset 14 is the red of the last pixel in the top row, 3 * 4 + 2. One byte changes from 28
    // to 1, and the hash must notice.
    c.Get24BPPScanLine_ReadWrite(2)[14] = 1;
    KV_Hasher ha, hb, hc;
    ha << a;
    hb << b;
    hc << c;
    EXPECT_EQ(ha.GetHash(), hb.GetHash());
    EXPECT_NE(ha.GetHash(), hc.GetHash());

    // A 1-bit image feeds its pixel colours.
    KVIMG_Image one(KVIMG_Size(2, 1), 1);
    KV_Hasher h1, h2;
    h1 << one;
    // Spells out by hand what the image feeds to the hasher. The order is part of the result, so a
    // change of order in the image's operator shows up here.
    h2 << int32_t(1) << int32_t(2) << int32_t(1) << uint8_t(1) << one.GetPalette() << KVR_Black << KVR_Black;
    EXPECT_EQ(h1.GetHash(), h2.GetHash());

    KVIMG_Image d = a;
    const uint32_t before = d.GetQuick32BitHash();
    EXPECT_EQ(before, a.GetQuick32BitHash());
    // The quick hash has been taken once already, so a value kept from that call would fail the
    // next check.
    d.SetToWhite();
    EXPECT_NE(d.GetQuick32BitHash(), a.GetQuick32BitHash());

    KV_Hasher p1, p2;
    p1 << MakePalette({KVR_Red, KVR_Blue});
    p2 << int32_t(2) << KVR_Red << KVR_Blue;
    EXPECT_EQ(p1.GetHash(), p2.GetHash());
}

TEST(KVIMGPalette, Value) {
    KVIMG_Palette p(3);
    EXPECT_EQ(p[2], KVR_Black);
    p[1] = KVR_Red;
    KVIMG_Palette q = p;
    EXPECT_EQ(p, q);
    // Growing keeps the old entries and adds black ones at the end.
    q.SetNumColors(5);
    EXPECT_NE(p, q);
    EXPECT_EQ(q[1], KVR_Red);
    EXPECT_EQ(q[4], KVR_Black);
    EXPECT_FALSE(KVIMG_Palette::IsLegalNumColors(1));
    EXPECT_TRUE(KVIMG_Palette::IsLegalNumColors(256));
    EXPECT_FALSE(KVIMG_Palette::IsLegalNumColors(257));
}

} // namespace
