/*
 * Exercises colour reduction on small synthetic images whose palettes can be worked out by hand,
 * then the exact replacement of colours by pairs. The octree tests feed colours in, fetch the
 * palette, and then ask for the leaf count or the index of a colour. The conversion tests compare
 * image objects with == to see whether the argument itself came back, and use
 * KVIMG_VisuallyIdentical or single pixels where just the visible colours matter.
 */
#include "KVIMG_ColorQuantization.h"
#include "KVIMG_ImageTransformations.h"
#include "KVIMG_TestImages.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Every pixel of the 8-bit result shows the colour of the source pixel's palette entry.
std::set<uint32_t> DistinctColours(const KVIMG_Image &image) {
    // Colours are read through the palette, so two entries holding the same colour count once, and
    // entries that no pixel uses don't count.
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        for (int32_t x = 0; x < image.GetWidth(); ++x)
            colours.insert(image.GetPixelColor(x, y).GetPackedValue());
    return colours;
}

TEST(KVIMGOctree, FewColoursAreKeptExactly) {
    const KVR_Color colours[] = {KVR_Red, KVR_Lime, KVR_Navy, KVR_Cream, KVR_Charcoal};
    // The sum x + y runs from 0 to 12, so all five colours occur.
    const KVIMG_Image image = MakeRGBImage(10, 4, [&](int32_t x, int32_t y) { return colours[(x + y) % 5]; });
    // Room for 256 leaves is far more than five colours need, so nothing has to be merged and the
    // result can match the source exactly.
    KVIMG_ColorQuantization_Octree octree(256);
    octree.AddImage(image);
    const KVIMG_Image eight = octree.ConvertTo8Bit(image);
    EXPECT_EQ(eight.GetBitsPerPixel(), 8);
    EXPECT_EQ(eight.GetPalette().GetNumColors(), 5);
    EXPECT_TRUE(KVIMG_VisuallyIdentical(eight, image));
    // Depth first from the root, children in order: black-ish corner first.
    EXPECT_EQ(eight.GetPalette()[0], KVR_Charcoal);
}

// The palette is filled up to two entries even for a single colour. The black filler sits at index
// 1, and the index bytes must all stay 0 so that no pixel shows it.
TEST(KVIMGOctree, OneColourGivesTwoEntries) {
    const KVIMG_Image image = MakeRGBImage(3, 3, [](int32_t, int32_t) { return KVR_Orange; });
    const KVIMG_Image eight = KVIMG_ColorQuantization_Octree_ConvertTo8Bit(image);
    const KVIMG_Palette p = eight.GetPalette();
    ASSERT_EQ(p.GetNumColors(), 2);
    EXPECT_EQ(p[0], KVR_Orange);
    EXPECT_EQ(p[1], KVR_Black);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(eight.Get8BPPScanLine_ReadOnly(y)[x], 0);
}

TEST(KVIMGOctree, BitZeroIsIgnoredAndAveraged) {
    KVIMG_ColorQuantization_Octree octree(16);
    // Three pixels of (100, 50, 20) and one of (101, 51, 21): one leaf, average in integers.
    for (int i = 0; i < 3; ++i)
        octree.AddColor(KVR_Color(100, 50, 20));
    // Differs from the other three in bit 0 of each channel alone (100 is 01100100, 101 is
    // 01100101), so it falls into the same leaf and shifts the sums but adds no leaf.
    octree.AddColor(KVR_Color(101, 51, 21));
    const KVIMG_Palette p = octree.GetPalette();
    EXPECT_EQ(octree.GetNumLeaves(), 1);
    EXPECT_EQ(p[0], KVR_Color(100, 50, 20)); // 401 / 4, 201 / 4, 81 / 4
    EXPECT_EQ(octree.QuantizeColor(KVR_Color(101, 51, 21)), 0);
}

TEST(KVIMGOctree, ReducesToTheTarget) {
    // 4096 distinct colours.
    const KVIMG_Image image = MakeRGBImage(64, 64, [](int32_t x, int32_t y) {
        // Red fixes x and green fixes y, so no two pixels share a colour. The largest value is 63
        // * 4 = 252, which fits a byte, and steps of 4 keep the colours apart even though bit 0 is
        // ignored.
        return KVR_Color(uint8_t(x * 4), uint8_t(y * 4), uint8_t((x ^ y) * 4));
    });
    for (int32_t target : {2, 16, 256}) {
        KVIMG_ColorQuantization_Octree octree(target);
        octree.AddImage(image);
        const KVIMG_Palette p = octree.GetPalette();
        EXPECT_LE(octree.GetNumLeaves(), target);
        // With fewer than two leaves the palette would still have two entries, hence the lower
        // bound of 2 instead of a plain comparison with the leaf count.
        EXPECT_EQ(p.GetNumColors(), std::max(2, octree.GetNumLeaves()));
        // Every colour added finds a leaf.
        for (int32_t y = 0; y < 64; y += 7)
            for (int32_t x = 0; x < 64; x += 5) {
                // The strides of 7 and 5 sample 10 rows by 13 columns, 130 colours per target.
                // After merging, an index must still lie inside the reduced palette.
                const int32_t index = octree.QuantizeColor(image.GetPixelColor(x, y));
                EXPECT_GE(index, 0);
                EXPECT_LT(index, p.GetNumColors());
            }
    }
    const KVIMG_Image eight = KVIMG_ConvertTo8Bit(image, KVIMG_PaletteDetermination_Optimized);
    EXPECT_EQ(eight.GetBitsPerPixel(), 8);
    EXPECT_LE(DistinctColours(eight).size(), 256u);
    // The upper bound alone would also pass for an image reduced to a handful of colours; this one
    // catches merging that goes much too far.
    EXPECT_GT(DistinctColours(eight).size(), 100u);
}

TEST(KVIMGConvertTo8Bit, Methods) {
    // Channel values stop at 7 * 30 = 210, so the casts don't wrap and the image has 64 distinct
    // colours.
    const KVIMG_Image image = MakeRGBImage(
        8, 8, [](int32_t x, int32_t y) { return KVR_Color(uint8_t(x * 30), uint8_t(y * 30), uint8_t(100)); });
    for (auto method : {KVIMG_PaletteDetermination_Optimized, KVIMG_PaletteDetermination_Octree,
                        KVIMG_PaletteDetermination_Selected, KVIMG_PaletteDetermination_WebPalette,
                        KVIMG_PaletteDetermination_WebPaletteDithered,
                        KVIMG_PaletteDetermination_ColorScatter, KVIMG_PaletteDetermination_Grayscale}) {
        const KVIMG_Image eight = KVIMG_ConvertTo8Bit(image, method);
        EXPECT_EQ(eight.GetBitsPerPixel(), 8) << method;
        EXPECT_EQ(eight.GetSize(), image.GetSize()) << method;
    }
    // The web cube: entry 36r + 6g + b, nearest colour.
    const KVIMG_Image web =
        KVIMG_ConvertTo8Bit(MakeRGBImage(1, 1, [](int32_t, int32_t) { return KVR_Color(50, 110, 250); }),
                            KVIMG_PaletteDetermination_WebPalette);
    EXPECT_EQ(web.GetPalette().GetNumColors(), 216);
    // The cube's levels are multiples of 51: 50 is nearest to 51 (level 1), 110 to 102 (level 2)
    // and 250 to 255 (level 5), which gives entry 36 + 12 + 5 = 53.
    EXPECT_EQ(web.GetPalette()[36 * 1 + 6 * 2 + 5], KVR_Color(51, 102, 255));
    EXPECT_EQ(web.GetPixelColor(0, 0), KVR_Color(51, 102, 255));

    const KVIMG_Image gray = KVIMG_ConvertTo8Bit(image, KVIMG_PaletteDetermination_Grayscale);
    for (uint32_t c : DistinctColours(gray)) {
        const KVR_Color colour(c);
        EXPECT_TRUE(colour.GetRed() == colour.GetGreen() && colour.GetGreen() == colour.GetBlue());
    }

    // An 8-bit image is returned itself whatever the method, even when not gray.
    const KVIMG_Image indexed = MakeIndexedImage(2, 2, MakePalette({KVR_Red, KVR_Blue}),
                                                 [](int32_t x, int32_t) { return uint8_t(x); });
    EXPECT_TRUE(KVIMG_ConvertTo8Bit(indexed, KVIMG_PaletteDetermination_Grayscale) == indexed);

    // A 1-bit image keeps its two colours.
    KVIMG_Image one(KVIMG_Size(8, 1), 1);
    one.SetPalette(MakePalette({KVR_Red, KVR_Blue}));
    // Raw bytes are written next, so the body must belong to this image alone; otherwise the write
    // would show in every image sharing it.
    KVIMG_InsureDistinct(one);
    // The high bit is the leftmost pixel: 00001111 gives pixels 0 to 3 index 0 (red) and pixels 4
    // to 7 index 1 (blue).
    one.GetRawImageData()[0] = 0x0F;
    const KVIMG_Image from1 = KVIMG_ConvertTo8Bit(one, KVIMG_PaletteDetermination_WebPalette);
    EXPECT_EQ(from1.GetBitsPerPixel(), 8);
    EXPECT_EQ(from1.GetPixelColor(0, 0), KVR_Red);
    EXPECT_EQ(from1.GetPixelColor(7, 0), KVR_Blue);

    // A 32-bit image loses its alpha on the way.
    EXPECT_EQ(KVIMG_ConvertTo8Bit(KVIMG_Insure32Bits(image, 10), KVIMG_PaletteDetermination_Optimized)
                  .GetBitsPerPixel(),
              8);
}

TEST(KVIMGConvertTo8Bit, UserSpecifiedPalette) {
    const KVIMG_Palette palette = MakePalette({KVR_Black, KVR_White, KVR_Red});
    // Each pixel lies near one entry without equalling it. For (200, 30, 20) the squared distance
    // to red is 55² + 30² + 20² = 4325, against 41300 to black, so index 2 is expected.
    const KVIMG_Image image = MakeRGBImage(3, 1, [](int32_t x, int32_t) {
        return x == 0 ? KVR_Color(20, 10, 10) : x == 1 ? KVR_Color(250, 240, 245) : KVR_Color(200, 30, 20);
    });
    const KVIMG_Image eight = KVIMG_ConvertTo8BitWithUserSpecifiedPalette(image, palette);
    EXPECT_EQ(eight.GetPalette(), palette);
    EXPECT_EQ(eight.Get8BPPScanLine_ReadOnly(0)[0], 0);
    EXPECT_EQ(eight.Get8BPPScanLine_ReadOnly(0)[1], 1);
    EXPECT_EQ(eight.Get8BPPScanLine_ReadOnly(0)[2], 2);
    // An 8-bit image that already has the requested palette comes back as itself, while a
    // different palette must yield another image.
    EXPECT_TRUE(KVIMG_ConvertTo8BitWithUserSpecifiedPalette(eight, palette) == eight);
    EXPECT_FALSE(KVIMG_ConvertTo8BitWithUserSpecifiedPalette(eight, MakePalette({KVR_Black, KVR_White})) ==
                 eight);
}

TEST(KVIMGColorTransformation, PairsAndImages) {
    KVIMG_ColorTransformation t(1);
    EXPECT_EQ(t.GetCapacity(), 1);
    const KVIMG_Image image = MakeRGBImage(3, 1, [](int32_t x, int32_t) {
        return x == 0 ? KVR_Red : x == 1 ? KVR_Lime : KVR_Blue;
    });
    // Without pairs there is nothing to replace, so the same body comes back.
    EXPECT_TRUE(t.Transform(image) == image);
    t.AddPair(KVR_Red, KVR_Lime);
    t.AddPair(KVR_Lime, KVR_Blue);
    EXPECT_EQ(t.GetCapacity(), 4); // max(2 x 1, 2 x 1 + 2)
    // The pair has no effect on pixels but is still stored: the comparison and the hash below
    // count three pairs.
    t.AddPair(KVR_Red, KVR_White); // never used: the first pair wins

    const KVIMG_Image out = t.Transform(image);
    EXPECT_EQ(out.GetPixelColor(0, 0), KVR_Lime); // not cascaded on to blue
    EXPECT_EQ(out.GetPixelColor(1, 0), KVR_Blue);
    EXPECT_EQ(out.GetPixelColor(2, 0), KVR_Blue);
    EXPECT_EQ(image.GetPixelColor(0, 0), KVR_Red);

    KVIMG_Image rgba = KVIMG_Insure32Bits(image, 77);
    const KVIMG_Image outA = t.Transform(rgba);
    EXPECT_EQ(outA.GetPixelColor(0, 0), KVR_Lime);
    // Byte 3 of a 32-bit pixel is its alpha, which recolouring must carry over.
    EXPECT_EQ(outA.Get32BPPScanLine_ReadOnly(0)[3], 77);

    const KVIMG_Image indexed = MakeIndexedImage(2, 1, MakePalette({KVR_Red, KVR_Black}),
                                                 [](int32_t x, int32_t) { return uint8_t(x); });
    // For an indexed image the palette entry changes from red to lime and the index bytes stay.
    // The source keeps its red entry, so the change has to be made on a separate body.
    const KVIMG_Image outP = t.Transform(indexed);
    EXPECT_EQ(outP.GetPalette(), MakePalette({KVR_Lime, KVR_Black}));
    EXPECT_EQ(outP.Get8BPPScanLine_ReadOnly(0)[0], 0);
    EXPECT_EQ(indexed.GetPalette()[0], KVR_Red);
    // Nothing to change: the palette is not set again and the body is shared.
    const KVIMG_Image untouched = MakeIndexedImage(2, 1, MakePalette({KVR_Navy, KVR_Black}),
                                                   [](int32_t x, int32_t) { return uint8_t(x); });
    EXPECT_TRUE(t.Transform(untouched) == untouched);

    // Starts from capacity 0 where t started from 1, so the equality and hash checks show that
    // capacity plays no part in either.
    KVIMG_ColorTransformation u(0);
    u.AddPair(KVR_Red, KVR_Lime);
    u.AddPair(KVR_Lime, KVR_Blue);
    u.AddPair(KVR_Red, KVR_White);
    EXPECT_TRUE(t == u);
    KV_Hasher ht, hu, hv;
    ht << t;
    hu << u;
    // Spells out the hashed sequence: the pair count as int32_t, then the from and to colours of
    // each pair in the order added. A change of type or order here changes the hash.
    hv << int32_t(3) << KVR_Red << KVR_Lime << KVR_Lime << KVR_Blue << KVR_Red << KVR_White;
    const KV_UID a = ht.GetHash();
    EXPECT_EQ(a, hu.GetHash());
    EXPECT_EQ(a, hv.GetHash());
    // Mapping black to itself alters no pixel, yet it counts as a pair and makes the two unequal.
    u.AddPair(KVR_Black, KVR_Black);
    EXPECT_TRUE(t != u);
}

} // namespace
