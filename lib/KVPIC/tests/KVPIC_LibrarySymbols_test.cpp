// Library symbols: the compiled resource's layout, the directory and metadata, and choosing the
// stored size nearest a requested one.
#include "KVPICTestSupport.h"
#include "KVPIC_LibrarySymbols.h"

#include "KV_ResourceStreamSource.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {
// Copying the four bytes avoids a misaligned read, since the offset lies in a plain char buffer;
// the value comes out in the machine's own byte order.
int32_t Int32At(const char *data, int offset) {
    int32_t v;
    std::memcpy(&v, data + offset, 4);
    return v;
}
} // namespace

TEST(LibrarySymbolsResource, HeaderGivesTheCountAndTheAreas) {
    const char *data = nullptr;
    int32_t length = 0;
    KV_GetPointerToResource("KVPIC_LibrarySymbolsCompiledResources", data, length);
    // The header read here is six 4-byte fields, the last at offset 20, so fewer than 24 bytes
    // would make the reads below run off the end.
    ASSERT_GE(length, 24);
    EXPECT_EQ(static_cast<uint32_t>(Int32At(data, 0)), 0x4E9839BAu);
    EXPECT_EQ(Int32At(data, 4), 134);
    EXPECT_EQ(Int32At(data, 8), 24);
    // 1096 is 24 + 134 * 8: the area that starts at 24 has room for eight bytes per symbol.
    EXPECT_EQ(Int32At(data, 12), 1096);
    EXPECT_EQ(Int32At(data, 16), 2531);
    EXPECT_GT(Int32At(data, 20), 2531);
    EXPECT_LT(Int32At(data, 20), length);
}

TEST(LibrarySymbolsResource, MetadataListsEveryNameWithItsSizesAndKeywords) {
    KV_Array<KVPIC_LibrarySymbolMetadataType> all;
    KVPIC_GetMetadataForAllLibrarySymbols(all);
    // Fatal on a mismatch, because the fixed indexes below reach up to 133.
    ASSERT_EQ(all.GetLength(), 134);
    EXPECT_EQ(all[0].Name, "Airplane");
    EXPECT_EQ(all[0].Keywords,
              "aircraft airport jet transportation tourism tourist travel ground runup static pad");
    EXPECT_EQ(all[133].Name, "Zoo");
    struct Case {
        int32_t index;
        const char *name;
        std::vector<long> sizes;
    };
    for (const Case &c : {Case{0, "Airplane", {24, 36}}, Case{65, "Marker", {24, 36, 50}},
                          Case{74, "Parking", {18}}, Case{90, "Power Station", {24, 36, 48}},
                          Case{93, "Rest Area", {24}}, Case{111, "Spring - wide halo", {24, 36}},
                          Case{118, "Toilets", {18}}, Case{127, "Viewpoint", {18, 21, 24, 36}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(all[c.index].Name, c.name);
        // Must hold before the loop, which reads one entry of Sizes for each expected size.
        ASSERT_EQ(all[c.index].NumSizes, static_cast<int32_t>(c.sizes.size()));
        for (size_t k = 0; k < c.sizes.size(); ++k)
            EXPECT_EQ(all[c.index].Sizes[static_cast<int32_t>(k)], c.sizes[k]);
        EXPECT_FALSE(all[c.index].Keywords.IsEmpty());
    }
    // The total over the whole directory notices a size lost or added in a symbol that the cases
    // above do not sample.
    int32_t images = 0;
    for (int32_t i = 0; i < all.GetLength(); ++i)
        images += all[i].NumSizes;
    EXPECT_EQ(images, 269);
}

TEST(LibrarySymbolsResource, TheNearestStoredSizeWinsAndATieGoesToTheLaterOne) {
    struct Case {
        const char *name;
        long requested;
        int32_t height;
        int32_t hotspotX, hotspotY;
    };
    // Marker is stored at 24, 36 and 50: 40 is 4 from 36 and 10 from 50, so 36 wins; 43 is 7 from
    // both, so the later, 50, wins. Airplane ties at 30 between 24 and 36, while 29 falls to 24.
    // Requests of 1 and 255 lie beyond the stored sizes and get the end one. Marker's hotspot
    // changes with the chosen size; -9999 is expected in both coordinates for the others.
    for (const Case &c :
         {Case{"Marker", 40, 36, 10, 31}, Case{"Marker", 43, 50, 15, 48}, Case{"Marker", 1, 24, 7, 20},
          Case{"Airplane", 30, 36, -9999, -9999}, Case{"Airplane", 29, 24, -9999, -9999},
          Case{"Parking", 255, 18, -9999, -9999}, Case{"Viewpoint", 20, 21, -9999, -9999}}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.requested));
        KVPIC_LibrarySymbolAndSizeImageInfoType info;
        ASSERT_TRUE(KVPIC_GetLibrarySymbolAndSizeImageInfo(c.name, c.requested, info));
        EXPECT_EQ(info.Image.GetHeight(), c.height);
        EXPECT_EQ(info.HotspotX, c.hotspotX);
        EXPECT_EQ(info.HotspotY, c.hotspotY);
    }
}

TEST(LibrarySymbolsResource, NamesMatchExactly) {
    KVPIC_LibrarySymbolAndSizeImageInfoType info;
    // Differences of case, a trailing space, an empty name and a mere prefix of a stored name must
    // all fail.
    for (const char *name : {"airplane", "AIRPLANE", "Airplane ", "", "Spring - wide"})
        EXPECT_FALSE(KVPIC_GetLibrarySymbolAndSizeImageInfo(name, 24, info)) << name;
    // The full name succeeds at the same size, so the prefix above failed because of its name.
    EXPECT_TRUE(KVPIC_GetLibrarySymbolAndSizeImageInfo("Spring - wide halo", 24, info));
}

TEST(LibrarySymbolsResource, PicturesKeepTheirAlphaAndTheBitmapsLoadToo) {
    KVPIC_LibrarySymbolAndSizeImageInfoType info;
    ASSERT_TRUE(KVPIC_GetLibrarySymbolAndSizeImageInfo("Airplane", 24, info));
    EXPECT_EQ(info.Image.GetBitsPerPixel(), 32);
    EXPECT_EQ(info.Image.GetWidth(), 24);
    // Transparent in the corner, opaque black at the edge of the badge, white at its heart.
    const uint8_t *top = info.Image.Get32BPPScanLine_ReadOnly(23);
    // Scan lines count from the bottom, so 23 is the top row of 24; byte 3 of a pixel is its
    // alpha.
    EXPECT_EQ(top[3], 0);
    EXPECT_EQ(info.Image.GetPixelColor(2, 12), KVR_Black);
    EXPECT_EQ(info.Image.GetPixelColor(12, 12), KVR_White);
    // The same info is filled again, so the checks below also show that the 32-bit picture was
    // replaced.
    ASSERT_TRUE(KVPIC_GetLibrarySymbolAndSizeImageInfo("Rest Area", 24, info));
    EXPECT_EQ(info.Image.GetBitsPerPixel(), 24);
    EXPECT_EQ(info.Image.GetWidth(), 24);
}
