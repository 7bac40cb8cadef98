// The browser's button pictures as the program carries them.

#include "KVTUTTestSupport.h"

#include <gtest/gtest.h>
#include <w32si_resources.h>

#include <cstdint>
#include <cstring>
#include <set>

namespace {

// The bytes are copied out rather than read through a cast pointer, because the resource data is a
// plain byte array with no promise of alignment for T.
template <class T> T At(const unsigned char *data, size_t offset) {
    T value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

} // namespace

TEST(KVTUT_Resources, TheButtonPicturesAreBlackOnLightGreyAtTheirSizes) {
    const struct {
        const char *Name;
        int32_t Width;
    } pictures[] = {
        {"KVTUT_ToolbarButtonBitmap_LessonIndexButton", 65},
        {"KVTUT_ToolbarButtonBitmap_LastStepButton", 111},
        {"KVTUT_ToolbarButtonBitmap_NextStepButton_FirstPage", 115},
        {"KVTUT_ToolbarButtonBitmap_NextStepButton_NextPage", 115},
        {"KVTUT_ToolbarButtonBitmap_NextStepButton_Done", 115},
    };
    for (const auto &p : pictures) {
        const W32SI_ResourceEntry *entry = W32SI_FindResource(p.Name, "BITMAP");
        ASSERT_NE(entry, nullptr) << p.Name;
        const unsigned char *dib = entry->data;
        EXPECT_EQ(At<int32_t>(dib, 4), p.Width) << p.Name;
        EXPECT_EQ(At<int32_t>(dib, 8), 17) << p.Name;
        ASSERT_EQ(At<uint16_t>(dib, 14), 4) << p.Name;
        // The palette follows the 40-byte header with four bytes for each colour, so 16 colours
        // would put the pixels at 40 + 64 = 104.
        const uint32_t colours = At<uint32_t>(dib, 32);
        const size_t pixelsAt = 40 + 4 * size_t(colours);
        // Rows are padded to whole 32-bit units: 65 pixels of 4 bits are 260 bits, which round up
        // to 9 units or 36 bytes.
        const size_t stride = (size_t(p.Width) * 4 + 31) / 32 * 4;
        // This has to hold before the loop below, which reads up to the last row without further
        // checks.
        ASSERT_EQ(entry->size, pixelsAt + stride * 17) << p.Name;
        std::set<int> used;
        for (size_t y = 0; y < 17; ++y)
            for (size_t x = 0; x < size_t(p.Width); ++x) {
                const unsigned char byte = dib[pixelsAt + y * stride + x / 2];
                // The high half of a byte is the left pixel of its pair, so even x takes the upper
                // four bits.
                used.insert(x % 2 ? byte & 15 : byte >> 4);
            }
        // Index 0 is black, 7 the light grey the button face replaces.
        EXPECT_EQ(used, (std::set<int>{0, 7})) << p.Name;
        // Palette entries are stored blue, green, red, reserved; the mask drops the reserved byte.
        EXPECT_EQ(At<uint32_t>(dib, 40 + 4 * 7) & 0xFFFFFF, 0xC0C0C0u) << p.Name;
    }
}
