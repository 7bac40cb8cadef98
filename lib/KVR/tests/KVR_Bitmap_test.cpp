/*
 * Checks bitmaps, brushes, transparent drawing, alignment and image conversion pixel by pixel.
 * Pictures are written as rows of letters, one letter for a pixel with k for black; MakeBitmap
 * turns them into a bitmap and ReadBitmap turns a bitmap back into letters, so a test compares
 * whole pictures. Calls that must be refused are expected to throw KV_Exception. The last test
 * builds its own monochrome resources in memory and registers them before loading them by name.
 */
#include "KVR_Bitmap.h"
#include "KVR_BitmapUtils.h"
#include "KVR_Brush.h"
#include "KVR_TestBitmaps.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

using namespace kvr_test;

namespace {

class KVRBitmap : public AssertThrows {};

// As a size, (-1, -1) means the full extent of the bitmap; the raster operation cases rely on it
// to cover all four pixels.
const KVR_Bitmap::PointType Whole(-1, -1), Origin(0, 0);

TEST_F(KVRBitmap, DefaultIsNullMonochrome) {
    const KVR_Bitmap b;
    EXPECT_TRUE(b.IsNull());
    EXPECT_TRUE(b.IsMonochrome());
    EXPECT_FALSE(b.IsColor());
    EXPECT_EQ(b.GetNumColorPlanes(), 1);
    EXPECT_EQ(b.GetBitsPerPixel(), 1);
}

TEST_F(KVRBitmap, MissingResourceIsNullOrThrows) {
    // Starts as the opposite of the expected answer, so the check passes only if the load writes
    // the flag.
    bool found = true;
    const KVR_Bitmap b = KVR_Bitmap::LoadBitmapFromResource("KVR_NoSuchBitmap", found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(b.IsNull());
    // The constructors have no flag to report through, so a missing name throws here.
    EXPECT_THROW(KVR_Bitmap(KV_String("KVR_NoSuchBitmap")), KV_Exception);
    EXPECT_THROW(KVR_Brush(KV_String("KVR_NoSuchBitmap")), KV_Exception);
}

TEST_F(KVRBitmap, CheckerboardResourceLoadsMonochromeWithTopLeftBlack) {
    bool found = false;
    const KVR_Bitmap b = KVR_Bitmap::LoadBitmapFromResource("KVR_FineCheckerboardBitmap", found);
    ASSERT_TRUE(found);
    EXPECT_TRUE(b.IsMonochrome());
    EXPECT_EQ(b.GetSize(), KVR_Bitmap::PointType(8, 8));
    const Picture rows = ReadBitmap(b);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(rows[y], y % 2 ? "wkwkwkwk" : "kwkwkwkw");
}

TEST_F(KVRBitmap, DrawingIntoACopyLeavesTheOriginal) {
    KVR_Bitmap first = MakeBitmap({"rg", "bw"});
    KVR_Bitmap second = first;
    EXPECT_TRUE(first == second);
    // Writing through second must first part it from first: r becomes b in second alone, and the
    // two stop comparing equal.
    second.ReplaceColor(KVR_Red, KVR_Blue, nullptr);
    EXPECT_TRUE(first != second);
    EXPECT_EQ(ReadBitmap(first), (Picture{"rg", "bw"}));
    EXPECT_EQ(ReadBitmap(second), (Picture{"bg", "bw"}));
}

TEST_F(KVRBitmap, ReplaceColorOfAnAbsentColorChangesNothing) {
    KVR_Bitmap b = MakeBitmap({"rgb", "wkm"});
    b.ReplaceColor(KVR_Color(0, 255, 255), KVR_Red, nullptr);
    EXPECT_EQ(ReadBitmap(b), (Picture{"rgb", "wkm"}));
}

TEST_F(KVRBitmap, MonochromeMaskMarksExactlyTheColor) {
    const KVR_Bitmap b = MakeBitmap({"rgb", "wkm", "bbb"});
    const KVR_Bitmap mask = b.CreateMonochrome(KVR_Magenta, nullptr);
    EXPECT_TRUE(mask.IsMonochrome());
    // The mask is white where the pixel has the colour and black elsewhere; magenta is only the
    // last pixel of the second row.
    EXPECT_EQ(ReadBitmap(mask), (Picture{"kkk", "kkw", "kkk"}));
    EXPECT_EQ(ReadBitmap(b.CreateMonochrome(KVR_Blue, nullptr)), (Picture{"kkw", "kkk", "www"}));
}

TEST_F(KVRBitmap, MonochromeRecoloursZeroAndOneBits) {
    bool found = false;
    const KVR_Bitmap checker = KVR_Bitmap::LoadBitmapFromResource("KVR_FineCheckerboardBitmap", found);
    // The first colour replaces the 0 bits (black) and the second the 1 bits (white), so "kwkw"
    // becomes "rbrb".
    const Picture rows = ReadBitmap(checker.CreateColor(KVR_Red, KVR_Blue, nullptr));
    EXPECT_EQ(rows[0], "rbrbrbrb");
    EXPECT_EQ(rows[1], "brbrbrbr");
    // A colour bitmap has no 0 and 1 bits to recolour, so the call is refused.
    EXPECT_THROW(MakeBitmap({"rg"}).CreateColor(KVR_Red, KVR_Blue, nullptr), KV_Exception);
}

TEST_F(KVRBitmap, ScreenCompatibleBitmapFilledWithColor) {
    const KVR_Bitmap b = KVR_Bitmap::CreateScreenCompatiableBitmap({3, 2}, KVR_Magenta);
    EXPECT_TRUE(b.IsColor());
    EXPECT_EQ(ReadBitmap(b), (Picture{"mmm", "mmm"}));
}

TEST_F(KVRBitmap, ResizedToOwnSizeSharesTheBody) {
    const KVR_Bitmap b = MakeBitmap({"rg", "bw"});
    // Asking for the present size hands back the same body instead of a stretched copy.
    EXPECT_TRUE(b.CreateResized({2, 2}, KVR_Bitmap::ResizeMethod_1, nullptr) == b);
    const KVR_Bitmap big = b.CreateResized({4, 4}, KVR_Bitmap::ResizeMethod_1, nullptr);
    // Doubling turns each pixel into a 2 x 2 block, with no blended colours between them.
    EXPECT_EQ(ReadBitmap(big), (Picture{"rrgg", "rrgg", "bbww", "bbww"}));
}

TEST_F(KVRBitmap, BlitsWithRasterOperations) {
    struct Case {
        uint32_t rop;
        Picture expected;
    };
    // Destination "rw/kb", source "wk/wk" (white column, black column).
    const Case cases[] = {
        {SRCCOPY, {"wk", "wk"}},    {SRCAND, {"rk", "kk"}},   {SRCPAINT, {"ww", "wb"}},
        {MERGEPAINT, {"rw", "kw"}}, {0x220326, {"kw", "kb"}}, {BLACKNESS, {"kk", "kk"}},
        {WHITENESS, {"ww", "ww"}},
    };
    for (const Case &c : cases) {
        // Made afresh for each case, since the blit overwrites it.
        KVR_Bitmap dest = MakeBitmap({"rw", "kb"});
        dest.BitBlt(MakeBitmap({"wk", "wk"}), c.rop, KVR_Black, KVR_White, KVR_Brush(), Origin, Whole, Origin,
                    Whole, nullptr);
        EXPECT_EQ(ReadBitmap(dest), c.expected) << std::hex << c.rop;
    }
}

TEST_F(KVRBitmap, BlitFromItselfShiftsThePicture) {
    KVR_Bitmap b = MakeBitmap({"rgb", "wkm"});
    const KVR_Bitmap keep = b;
    // Source columns 0 and 1 overlap destination columns 1 and 2. A plain left-to-right copy would
    // read pixels it had just written and turn "rgb" into "rrr" instead of "rrg". The handle keep
    // must also hold on to the old picture.
    b.BitBlt(b, SRCCOPY, KVR_Black, KVR_White, KVR_Brush(), {1, 0}, {2, 2}, Origin, {2, 2}, nullptr);
    EXPECT_EQ(ReadBitmap(b), (Picture{"rrg", "wwk"}));
    EXPECT_EQ(ReadBitmap(keep), (Picture{"rgb", "wkm"}));
}

TEST_F(KVRBitmap, DrawAtNaturalAndDoubleSize) {
    const KVR_Bitmap source = MakeBitmap({"rg", "bw"});
    // A size of (0, 0) draws at the source's own 2 x 2 and leaves the rest of the canvas black;
    // (4, 4) stretches it over the whole canvas.
    for (const auto &[size, expected] :
         {std::pair{KVR_Bitmap::PointType(0, 0), Picture{"rgkk", "bwkk", "kkkk", "kkkk"}},
          std::pair{KVR_Bitmap::PointType(4, 4), Picture{"rrgg", "rrgg", "bbww", "bbww"}}}) {
        KVR_Bitmap dest = MakeBitmap({"kkkk", "kkkk", "kkkk", "kkkk"});
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, dest.GetBitmapHandle());
        source.Draw(dc, Origin, size, SRCCOPY);
        // GDI lets a bitmap be selected into only one context at a time, so it is taken out before
        // the context is deleted and the picture read.
        SelectObject(dc, old);
        DeleteDC(dc);
        EXPECT_EQ(ReadBitmap(dest), expected);
    }
}

TEST_F(KVRBitmap, PatBltWithSolidBrush) {
    KVR_Bitmap b = MakeBitmap({"rgb", "wkm"});
    // The 2 x 1 area at (1, 0) covers "gb" in the top row; the b was blue already, so only the g
    // visibly changes.
    b.PatBlt(PATCOPY, KVR_Brush(KVR_Blue), {1, 0}, {2, 1}, nullptr);
    EXPECT_EQ(ReadBitmap(b), (Picture{"rbb", "wkm"}));
}

TEST_F(KVRBitmap, TransparentBitmapShowsBackgroundWhereTransparent) {
    const KVR_Bitmap picture = MakeBitmap({"mgm", "bmw"});
    const KVR_TransparentBitmap t(picture, KVR_Magenta, nullptr);
    EXPECT_EQ(ReadBitmap(picture), (Picture{"mgm", "bmw"})) << "the caller's bitmap is kept";
    // Transparent pixels are black in the primary and white in the mask. Drawing can then keep the
    // destination under white and put the picture under black, which is how "mgm" over "rrr" ends
    // as "rgr".
    EXPECT_EQ(ReadBitmap(t.GetPrimary()), (Picture{"kgk", "bkw"}));
    EXPECT_EQ(ReadBitmap(t.GetMask()), (Picture{"wkw", "kwk"}));
    EXPECT_EQ(t.GetSize(), KVR_Bitmap::PointType(3, 2));

    KVR_Bitmap dest = MakeBitmap({"rrr", "rrr"});
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dest.GetBitmapHandle());
    // GDI takes the colours for a monochrome source from the context's text and background
    // colours. Setting an unusual text colour shows that Draw leaves the caller's setting as it
    // was.
    SetTextColor(dc, KVR_Blue.GetPackedValue());
    t.Draw(dc, Origin, {0, 0});
    EXPECT_EQ(GetTextColor(dc), KVR_Blue.GetPackedValue());
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_EQ(ReadBitmap(dest), (Picture{"rgr", "brw"}));
}

TEST_F(KVRBitmap, BrushPreconditions) {
    EXPECT_THROW(KVR_Brush(KVR_Bitmap::CreateMonochromeBitmap({16, 16})), KV_Exception);
    // Win32 numbers these stock brushes 0 to 5, and 6 is already a pen, so the cast value must be
    // refused.
    EXPECT_THROW(KVR_Brush(KVR_Brush::StockBrushCodeType(6)), KV_Exception);
    const KVR_Brush white(KVR_Brush::StockBrushCode_White), dflt;
    EXPECT_TRUE(white == dflt);
    // The plain number is taken as a stock code; 4 is BLACK_BRUSH in Win32.
    EXPECT_TRUE(KVR_Brush(KVR_Brush::StockBrushCode_Black) == KVR_Brush(4));
    const KVR_Brush solid(KVR_Red), copy = solid;
    EXPECT_TRUE(solid == copy);
}

TEST_F(KVRBitmap, DrawOnAlignments) {
    struct Case {
        KVR_BitmapUtils::BitmapDrawAlignmentType alignment;
        int sourceSize;
        int x, y;
    };
    // On the 10 x 10 canvas, centring puts a source of 4 at (10 - 4) / 2 = 3 and one of 5 at 2,
    // rounding down. Right and bottom alignment start at 10 - 4 = 6.
    const Case cases[] = {
        {KVR_BitmapUtils::BitmapDrawAlignment_Center, 4, 3, 3},
        {KVR_BitmapUtils::BitmapDrawAlignment_BottomRight, 4, 6, 6},
        {KVR_BitmapUtils::BitmapDrawAlignment_Center, 5, 2, 2},
        {KVR_BitmapUtils::BitmapDrawAlignment_TopRight, 4, 6, 0},
        {KVR_BitmapUtils::BitmapDrawAlignment_CenterLeft, 4, 0, 3},
    };
    for (const Case &c : cases) {
        KVR_Bitmap dest = KVR_Bitmap::CreateScreenCompatiableBitmap({10, 10}, KVR_White);
        const KVR_Bitmap source =
            KVR_Bitmap::CreateScreenCompatiableBitmap({c.sourceSize, c.sourceSize}, KVR_Red);
        KVR_BitmapUtils::DrawOn(dest, source, c.alignment);
        const Picture rows = ReadBitmap(dest);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                // The far edges are exclusive: a source of 4 placed at 6 covers 6 to 9.
                const bool in = x >= c.x && x < c.x + c.sourceSize && y >= c.y && y < c.y + c.sourceSize;
                ASSERT_EQ(rows[y][x], in ? 'r' : 'w') << c.alignment << " at " << x << "," << y;
            }
    }
}

TEST_F(KVRBitmap, DrawOnWithTransparentColorKeepsSource) {
    KVR_Bitmap dest = MakeBitmap({"yyyy", "yyyy"});
    const KVR_Bitmap source = MakeBitmap({"mr", "bm"});
    // Right alignment starts at column 4 - 2 = 2. The magenta pixels let the yellow through, so
    // "mr" lands as "yr" and "bm" as "by".
    KVR_BitmapUtils::DrawOn(dest, source, KVR_BitmapUtils::BitmapDrawAlignment_CenterRight, KVR_Magenta);
    EXPECT_EQ(ReadBitmap(dest), (Picture{"yyyr", "yyby"}));
    EXPECT_EQ(ReadBitmap(source), (Picture{"mr", "bm"}));
}

TEST_F(KVRBitmap, SpeckleColoursTheWhiteSquares) {
    const KVR_Bitmap white = KVR_Bitmap::CreateScreenCompatiableBitmap({8, 8}, KVR_White);
    // The pattern's black squares keep the original pixel and its white squares take the colour,
    // so the top row "kwkw" gives "wbwb" on white.
    const KVR_Bitmap speckled = KVR_BitmapUtils::Speckle(white, KVR_Blue);
    EXPECT_EQ(ReadBitmap(white)[0], "wwwwwwww") << "the argument is taken by value";
    const Picture rows = ReadBitmap(speckled);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(rows[y], y % 2 ? "bwbwbwbw" : "wbwbwbwb");
}

TEST_F(KVRBitmap, DisabledLookEmbossesTheOutline) {
    const KVR_Bitmap source = MakeBitmap({
        "wwww",
        "wkkw",
        "wkkw",
        "wwww",
    });
    // The first colour fills whatever is no edge, including the inside of the picture: (1, 1) has
    // picture at (2, 2), so it turns white, while (2, 1) has background at (3, 2) and turns blue.
    const KVR_Bitmap disabled = KVR_BitmapUtils::CreateDisabled(source, KVR_White, KVR_Red, KVR_Blue);
    // Outer edge (red): background pixels whose lower-right neighbour is picture; inner edge
    // (blue): picture pixels whose lower-right neighbour is background.
    EXPECT_EQ(ReadBitmap(disabled), (Picture{
                                        "rrww",
                                        "rwbw",
                                        "wbbw",
                                        "wwww",
                                    }));
}

} // namespace

#include "KVIMG_Image.h"

namespace {

TEST_F(KVRBitmap, ImagesAndBitmapsConvertBothWays) {
    const KVR_Bitmap bitmap = MakeBitmap({"rgb", "wkm"});
    const KVIMG_Image image = KVIMG_BitmapToImage(bitmap, 24);
    EXPECT_EQ(image.GetSize(), KVIMG_Size(3, 2));
    EXPECT_EQ(image.GetBitsPerPixel(), 24);
    // The conversion returns an image that nothing else holds.
    EXPECT_EQ(image.GetReferenceCount(), 1);
    const KVR_Bitmap back = KVIMG_ImageToBitmap(image, nullptr);
    EXPECT_TRUE(back.IsColor());
    EXPECT_EQ(ReadBitmap(back), (Picture{"rgb", "wkm"}));

    bool found = false;
    const KVR_Bitmap checker = KVR_Bitmap::LoadBitmapFromResource("KVR_FineCheckerboardBitmap", found);
    // A depth of 0 leaves the choice to the conversion, which gives 24 bits even for a monochrome
    // bitmap.
    const KVIMG_Image fromMono = KVIMG_BitmapToImage(checker, 0);
    EXPECT_EQ(fromMono.GetBitsPerPixel(), 24);
    EXPECT_EQ(ReadBitmap(KVIMG_ImageToBitmap(fromMono, nullptr))[0], "kwkwkwkw");

    EXPECT_THROW(KVIMG_BitmapToImage(bitmap, 32), KV_Exception);
}

} // namespace

#include <w32si_resources.h>

#include <cstring>

namespace {

// A packed DIB of 8 x 2 pixels at 1 bit, with the given palette and rows (top row first).
std::vector<unsigned char> MonochromeDIB(bool whiteFirst, unsigned char top, unsigned char bottom) {
    // Zeroing leaves biCompression at BI_RGB, meaning uncompressed; the positive height set below
    // means bottom-up rows.
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = 8;
    h.biHeight = 2;
    h.biPlanes = 1;
    h.biBitCount = 1;
    h.biClrUsed = 2;
    std::vector<unsigned char> dib(sizeof h);
    std::memcpy(dib.data(), &h, sizeof h);
    const unsigned char black[4] = {0, 0, 0, 0}, white[4] = {255, 255, 255, 0};
    // The order decides what a bit means: with white first, a 0 bit is white and a 1 bit is black.
    // The two entries take 8 bytes.
    for (const unsigned char *entry : {whiteFirst ? white : black, whiteFirst ? black : white})
        dib.insert(dib.end(), entry, entry + 4);
    for (unsigned char row : {bottom, top}) // rows are stored bottom-up, each padded to 4 bytes
        dib.insert(dib.end(), {row, 0, 0, 0});
    return dib;
}

TEST_F(KVRBitmap, MonochromeResourcesFollowTheirPalette) {
    // The vectors are static because the resource entries hold bare pointers into them, which must
    // stay valid after registration.
    static const std::vector<unsigned char> blackFirst = MonochromeDIB(false, 0xF0, 0x0F);
    static const std::vector<unsigned char> whiteFirst = MonochromeDIB(true, 0xF0, 0x0F);
    // A full DIB is 40 + 8 + 8 = 56 bytes. Dropping 3 leaves the header and palette whole but cuts
    // into the last row.
    static const std::vector<unsigned char> cut(blackFirst.begin(), blackFirst.end() - 3);
    static const W32SI_ResourceEntry entries[] = {
        {"KVRTest_BlackFirst", "BITMAP", blackFirst.data(), blackFirst.size()},
        {"KVRTest_WhiteFirst", "BITMAP", whiteFirst.data(), whiteFirst.size()},
        {"KVRTest_Cut", "BITMAP", cut.data(), cut.size()},
    };
    // The static initialiser registers the entries once, even when the test is repeated in the
    // same process.
    static const bool registered = (W32SI_RegisterResources(entries, 3), true);
    ASSERT_TRUE(registered);

    bool found = false;
    const KVR_Bitmap plain = KVR_Bitmap::LoadBitmapFromResource("KVRTest_BlackFirst", found);
    ASSERT_TRUE(found);
    EXPECT_TRUE(plain.IsMonochrome());
    // 0xF0 is 11110000, so with black first the top row is four white pixels, then four black.
    EXPECT_EQ(ReadBitmap(plain), (Picture{"wwwwkkkk", "kkkkwwww"}));
    const KVR_Bitmap inverted = KVR_Bitmap::LoadBitmapFromResource("KVRTest_WhiteFirst", found);
    ASSERT_TRUE(found);
    EXPECT_EQ(ReadBitmap(inverted), (Picture{"kkkkwwww", "wwwwkkkk"})) << "1 bits are the brighter entry";
    // Recolouring follows the brightness, not the stored bits: the top row's stored 1 bits mean
    // black here, so they take the first colour, red.
    EXPECT_EQ(ReadBitmap(inverted.CreateColor(KVR_Red, KVR_Blue, nullptr)),
              (Picture{"rrrrbbbb", "bbbbrrrr"}));

    // The flag is still true from the load before, so the refusal has to clear it.
    const KVR_Bitmap damaged = KVR_Bitmap::LoadBitmapFromResource("KVRTest_Cut", found);
    EXPECT_FALSE(found) << "a resource shorter than its bits is refused";
    EXPECT_TRUE(damaged.IsNull());
}

} // namespace
