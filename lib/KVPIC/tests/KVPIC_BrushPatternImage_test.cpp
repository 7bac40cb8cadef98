/*
 * Pins down the tile images that brushes produce, mostly by turning them into rows of characters
 * that can be compared with a drawn mask. The tests build a brush, change it through its setters
 * and ask for its pattern image, so they cover both how the tile is made and how later settings
 * alter it. A brush whose pattern can't be made is expected to answer with a recognisable error
 * tile, which IsErrorModePattern detects. Tiles with transparency or opacity come back as 32-bit
 * images with their scan lines in reverse order, so row numbers in those tests are mirrored.
 */
#include "KVPIC_Brush.h"

#include "KVPICTestSupport.h"

#include "KVIMGIO_ImageFile.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Exception.h"

#include "SondrelProgramText.h"
#include <gtest/gtest.h>
#include <w32_kernel.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Resources are found through the program's instance handle.
class ProgramInstance : public ::testing::Environment {
public:
    // A null module name yields the handle of the running program. The environment is registered
    // while static variables are initialised, and the test framework, which then owns it, runs
    // this before the first test, so the library brushes can find their resources.
    void SetUp() override { KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr)); }
};
::testing::Environment *const TheProgramInstance = ::testing::AddGlobalTestEnvironment(new ProgramInstance);

// A 24-bit image as rows of '#' (black) and '.' (white), scan line 0 first; other colours '?'.
std::vector<std::string> MaskOf(const KVIMG_Image &image) {
    // Works for 24-bit images only, as it steps three bytes a pixel. The pointer is fetched anew
    // for each scan line, so padding at the end of a line does no harm.
    std::vector<std::string> rows;
    for (int32_t r = 0; r < image.GetHeight(); ++r) {
        const uint8_t *p = image.Get24BPPScanLine_ReadOnly(r);
        std::string row;
        for (int32_t c = 0; c < image.GetWidth(); ++c, p += 3)
            row += (p[0] == 0 && p[1] == 0 && p[2] == 0)         ? '#'
                   : (p[0] == 255 && p[1] == 255 && p[2] == 255) ? '.'
                                                                 : '?';
        rows.push_back(row);
    }
    return rows;
}

// The fields are int rather than bytes so that they print as numbers and so that a computed value
// such as 255 - grey can stand in braces without a narrowing error.
struct BGRA {
    int b, g, r, a;
    bool operator==(const BGRA &o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
};

// Neither index is checked here; callers pass positions inside a 32-bit image.
BGRA Pixel32(const KVIMG_Image &image, int32_t scanLine, int32_t pixel) {
    const uint8_t *p = image.Get32BPPScanLine_ReadOnly(scanLine) + 4 * pixel;
    return {p[0], p[1], p[2], p[3]};
}

// The test framework finds this through the type's own namespace, so it has to stay beside BGRA.
void PrintTo(const BGRA &p, std::ostream *os) {
    *os << "(b " << p.b << ", g " << p.g << ", r " << p.r << ", a " << p.a << ")";
}

// The order of the comparisons matters: size and depth come first, so the masks are read only from
// images of the right depth and pixel (19, 19) is known to exist. The mask shows every colour but
// black and white as '?', so the colour of that central pixel is compared as well.
bool IsErrorModePattern(const KVIMG_Image &image) {
    const KVIMG_Image error = KVPIC_GetErrorModeBrushPatternImage();
    return image.GetSize() == error.GetSize() && image.GetBitsPerPixel() == error.GetBitsPerPixel() &&
           MaskOf(image) == MaskOf(error) && image.GetPixelColor(19, 19) == error.GetPixelColor(19, 19);
}

TEST(BrushPatternImage, GeometricPatterns) {
    struct Case {
        KVPIC_GeometricPatternIdType id;
        int32_t size, spacingX, spacingY;
        std::vector<std::string> mask;
    };
    // In the line patterns a tile's side is size plus spacing, for instance 1 + 2 = 3 for the
    // horizontal lines. Where spacingY is 0 the tile is square; the repeating squares give their
    // own, so 2 + 3 by 2 + 1 makes a tile 5 wide and 3 high.
    const Case cases[] = {
        {KVPIC_GeometricPatternId_HorizontalLines, 1, 2, 0, {"###", "...", "..."}},
        {KVPIC_GeometricPatternId_VerticalLines, 2, 3, 0, {"##...", "##...", "##...", "##...", "##..."}},
        {KVPIC_GeometricPatternId_CrosshatchedLines,
         2,
         4,
         0,
         {"######", "######", "##....", "##....", "##....", "##...."}},
        {KVPIC_GeometricPatternId_ForwardDiagonalLines, 1, 2, 0, {"..#", "#..", ".#."}},
        {KVPIC_GeometricPatternId_BackwardDiagonalLines, 1, 2, 0, {"#..", "..#", ".#."}},
        {KVPIC_GeometricPatternId_DiagonalCrosshatchedLines, 1, 2, 0, {"#.#", "#.#", ".#."}},
        // The checkerboard's size becomes even and its spacing is dropped.
        {KVPIC_GeometricPatternId_Checkerboard, 3, 9, 0, {"##..", "##..", "..##", "..##"}},
        {KVPIC_GeometricPatternId_RepeatingSquares, 2, 3, 1, {"##...", "##...", "....."}},
        // The diamond's size becomes odd: 4 is drawn as 5 in a 9 x 9 image.
        {KVPIC_GeometricPatternId_RepeatingDiamonds,
         4,
         4,
         0,
         {"..#......", ".###.....", "#####....", ".###.....", "..#......", ".........", ".........",
          ".........", "........."}},
    };
    for (const Case &c : cases) {
        const KVIMG_Image image = KVPIC_Brush(c.id, c.size, c.spacingX, c.spacingY).GetPatternImage();
        EXPECT_EQ(image.GetBitsPerPixel(), 24) << c.id;
        EXPECT_EQ(MaskOf(image), c.mask) << c.id;
    }
}

TEST(BrushPatternImage, HorizontalLinesOfTheDefaultSpacing) {
    const KVIMG_Image image =
        KVPIC_Brush(KVPIC_GeometricPatternId_HorizontalLines, 4, 10, 0).GetPatternImage();
    // The side is 4 + 10 = 14. A fatal check, because the loop below indexes 14 rows of the mask.
    ASSERT_EQ(image.GetSize(), KVIMG_Size(14, 14));
    const std::vector<std::string> mask = MaskOf(image);
    for (int32_t r = 0; r < 14; ++r)
        EXPECT_EQ(mask[r], std::string(14, r < 4 ? '#' : '.')) << r;
}

TEST(BrushPatternImage, CirclesAreDrawnLargeAndReduced) {
    // Size 2 becomes 3: a disc of 9 pixels in a 15 x 15 image, reduced to 5 x 5.
    const KVIMG_Image image =
        KVPIC_Brush(KVPIC_GeometricPatternId_RepeatingCircles, 2, 2, 0).GetPatternImage();
    ASSERT_EQ(image.GetSize(), KVIMG_Size(5, 5));
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x) {
            // Pixels at the rim of the disc can mix black with white when the image is reduced, so
            // inside it only a dark value is required. The blocks outside the disc hold nothing
            // but white and must stay exactly white.
            if (x < 3 && y < 3)
                EXPECT_LT(image.GetPixelColor(x, y).GetRed(), 128) << x << " " << y << " inside the disc";
            else
                EXPECT_EQ(image.GetPixelColor(x, y), KVR_Color(255, 255, 255)) << x << " " << y;
        }
}

TEST(BrushPatternImage, UnknownGeometricIdGivesTheErrorModePattern) {
    KVPIC_Brush brush(KVPIC_GeometricPatternId_HorizontalLines, 2, 2, 0);
    // The id is replaced after construction, so it is the making of the image that has to cope
    // with a value it doesn't know.
    brush.SetGeometricPatternId(10);
    EXPECT_TRUE(IsErrorModePattern(brush.GetPatternImage()));
}

TEST(BrushPatternImage, ErrorModePattern) {
    // IsErrorModePattern compares against this very image, so a blank one would match itself
    // unnoticed; the fixed size and colours here rule that out.
    const KVIMG_Image error = KVPIC_GetErrorModeBrushPatternImage();
    EXPECT_EQ(error.GetSize(), KVIMG_Size(38, 38));
    EXPECT_EQ(error.GetBitsPerPixel(), 24);
    EXPECT_EQ(error.GetPixelColor(19, 19), KVR_Color(220, 0, 0)) << "the red cross";
    EXPECT_EQ(error.GetPixelColor(19, 4), KVR_Color(255, 240, 0)) << "on yellow";
}

TEST(BrushPatternImage, StaggerSchedules) {
    // One black column at pixel 0 of a 10-pixel pattern shows each band's shift.
    struct Case {
        int32_t schedule;
        std::vector<int32_t> shifts;
    };
    // Each shift stands for one copy of the tile, stacked downwards. Schedule 1 moves the second
    // copy by half the width and gives 10 x 20 pixels, schedule 2 gives 10 x 40, and the schedules
    // 3 and -1 leave a single unshifted tile.
    const Case cases[] = {{0, {0}}, {1, {0, 5}}, {2, {0, 7, 2, 5}}, {3, {0}}, {-1, {0}}};
    for (const Case &c : cases) {
        KVPIC_Brush brush(KVPIC_GeometricPatternId_VerticalLines, 1, 9, 0);
        brush.SetStaggerScheduleId(c.schedule);
        const KVIMG_Image image = brush.GetPatternImage();
        const int32_t bands = static_cast<int32_t>(c.shifts.size());
        // Fatal, since the loops below read ten mask rows for every band.
        ASSERT_EQ(image.GetSize(), KVIMG_Size(10, 10 * bands)) << c.schedule;
        const std::vector<std::string> mask = MaskOf(image);
        for (int32_t k = 0; k < bands; ++k)
            for (int32_t r = k * 10; r < k * 10 + 10; ++r) {
                std::string want(10, '.');
                // For schedule 2 and band 1 this puts the black pixel at column 7 of rows 10 to
                // 19.
                want[c.shifts[k]] = '#';
                ASSERT_EQ(mask[r], want) << "schedule " << c.schedule << " band " << k;
            }
    }
}

TEST(BrushPatternImage, WhiteIsTransparentGivesBlackWithOpacity) {
    KVPIC_Brush brush(KVPIC_GeometricPatternId_HorizontalLines, 1, 2, 0);
    brush.SetWhiteIsTransparent(true);
    const KVIMG_Image image = brush.GetPatternImage();
    ASSERT_EQ(image.GetBitsPerPixel(), 32);
    // Flipped: the black scan line 0 is now the last one.
    EXPECT_EQ(Pixel32(image, 2, 0), (BGRA{0, 0, 0, 255}));
    // White has turned into alpha 0, and its colour bytes are 0 too, so no white is left to shine
    // through.
    EXPECT_EQ(Pixel32(image, 0, 0), (BGRA{0, 0, 0, 0}));
}

TEST(BrushPatternImage, OpacityOfAPlainPatternGivesAFlippedPremultipliedImage) {
    KVPIC_Brush brush(KVPIC_GeometricPatternId_HorizontalLines, 1, 2, 0);
    brush.SetOpacityInPercent(50);
    const KVIMG_Image image = brush.GetPatternImage();
    ASSERT_EQ(image.GetBitsPerPixel(), 32);
    EXPECT_EQ(Pixel32(image, 2, 1), (BGRA{0, 0, 0, 127}));
    // Half of 255 is 127.5, cut to 127. Premultiplied, white becomes 255 * 127 / 255 = 127 in each
    // colour byte, while black stays 0 and shows its opacity in the alpha alone.
    EXPECT_EQ(Pixel32(image, 0, 1), (BGRA{127, 127, 127, 127})) << "white at alpha 127, premultiplied";
}

TEST(BrushPatternImage, RecoloringMapsTheOldColoursOntoTheNew) {
    KVPIC_Brush brush(KVPIC_GeometricPatternId_HorizontalLines, 1, 2, 0);
    brush.SetRecoloring(KVR_Color(200, 0, 0), KVR_Color(0, 0, 200));
    const KVIMG_Image image = brush.GetPatternImage();
    EXPECT_EQ(image.GetPixelColor(0, 0), KVR_Color(200, 0, 0)) << "black became new 1";
    EXPECT_EQ(image.GetPixelColor(0, image.GetHeight() - 1), KVR_Color(0, 0, 200)) << "white became new 2";
}

TEST(BrushPatternImage, LibraryPatterns) {
    struct Case {
        KVPIC_LibraryBrushIdType id;
        int32_t width, height;
    };
    const Case cases[] = {
        {KVPIC_LibraryBrushId_Mine, 40, 40},       {KVPIC_LibraryBrushId_Cemetery, 40, 40},
        {KVPIC_LibraryBrushId_Cemetery2, 40, 40},  {KVPIC_LibraryBrushId_Forest, 27, 32},
        {KVPIC_LibraryBrushId_Forest2, 40, 40},    {KVPIC_LibraryBrushId_Forest3, 64, 47},
        {KVPIC_LibraryBrushId_Grassland, 37, 20},  {KVPIC_LibraryBrushId_Wetlands, 125, 125},
        {KVPIC_LibraryBrushId_Marsh, 67, 39},      {KVPIC_LibraryBrushId_Gravel, 72, 72},
        {KVPIC_LibraryBrushId_Gravel2, 128, 128},  {KVPIC_LibraryBrushId_Gravel3, 256, 256},
        {KVPIC_LibraryBrushId_Sand, 125, 125},     {KVPIC_LibraryBrushId_Earth, 300, 300},
        {KVPIC_LibraryBrushId_Alluvial, 500, 334}, {KVPIC_LibraryBrushId_Water, 50, 17},
        {KVPIC_LibraryBrushId_Clouds, 256, 256},   {KVPIC_LibraryBrushId_Fire, 40, 40},
    };
    // Ties the table to the library: a brush added there fails this test until its size is listed
    // here.
    ASSERT_EQ(std::size(cases), size_t(KVPIC_GetNumLibraryBrushes()));
    for (const Case &c : cases) {
        const KVIMG_Image image = KVPIC_Brush(c.id).GetPatternImage();
        EXPECT_EQ(image.GetSize(), KVIMG_Size(c.width, c.height)) << c.id;
        EXPECT_EQ(image.GetBitsPerPixel(), 24) << c.id;
        // A resource that can't be loaded would come back as the error tile, and this says so more
        // plainly than a wrong size does.
        EXPECT_FALSE(IsErrorModePattern(image)) << c.id;
        // A pattern, not a blank: more than one colour.
        bool varied = false;
        const KVR_Color first = image.GetPixelColor(0, 0);
        // Both loops stop at the first pixel that differs from the corner, so a full scan happens
        // only for a blank image.
        for (int32_t y = 0; y < c.height && !varied; ++y)
            for (int32_t x = 0; x < c.width && !varied; ++x)
                varied = image.GetPixelColor(x, y) != first;
        EXPECT_TRUE(varied) << c.id;
    }
}

TEST(BrushPatternImage, LibraryPatternsTakeStaggerAndGreyLevelTransparency) {
    KVPIC_Brush brush(KVPIC_LibraryBrushId_Water);
    brush.SetStaggerScheduleId(1);
    // Two bands of a 50 x 17 tile, hence 50 x 34.
    EXPECT_EQ(brush.GetPatternImage().GetSize(), KVIMG_Size(50, 34));
    // The forest is green: its pixels count by their grey level, without a failed assertion.
    ScopedAssertAction throwOnAssert;
    // From here on a failed assertion throws and so fails the test, which is how the coloured
    // pixels are shown to be accepted.
    KVPIC_Brush forest(KVPIC_LibraryBrushId_Forest);
    forest.SetWhiteIsTransparent(true);
    const KVIMG_Image image = forest.GetPatternImage();
    ASSERT_EQ(image.GetBitsPerPixel(), 32);
    const KVIMG_Image plain = KVPIC_Brush(KVPIC_LibraryBrushId_Forest).GetPatternImage();
    // Scan line r of the plain image is scan line H - 1 - r of the flipped one.
    for (int32_t r = 0; r < plain.GetHeight(); ++r)
        for (int32_t c = 0; c < plain.GetWidth(); ++c) {
            const KVR_Color colour = plain.GetPixelColor(c, r);
            // The mean is an integer division. White gives 765 / 3 = 255 and so alpha 0, black
            // gives alpha 255, and colours in between become black of partial opacity.
            const int grey = (colour.GetRed() + colour.GetGreen() + colour.GetBlue()) / 3;
            ASSERT_EQ(Pixel32(image, plain.GetHeight() - 1 - r, c), (BGRA{0, 0, 0, 255 - grey}))
                << r << " " << c;
        }
}

TEST(BrushPatternImage, MissingPatternsGiveTheErrorModePattern) {
    // Three ways to have no pattern are tried: a library id that is out of range, a file that
    // doesn't exist and an unknown brush category. All must end in the same error tile.
    KVPIC_Brush library(KVPIC_LibraryBrushId_Fire);
    library.SetLibraryBrushId(18);
    EXPECT_TRUE(IsErrorModePattern(library.GetPatternImage()));
    EXPECT_TRUE(IsErrorModePattern(KVPIC_Brush(KV_FileName("/nonexistent/pattern.png")).GetPatternImage()));
    KVPIC_Brush unknownKind;
    unknownKind.SetBrushCategoryId(7);
    EXPECT_TRUE(IsErrorModePattern(unknownKind.GetPatternImage()));
}

class PatternFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture don't share files within a
        // run. Creating the folder also succeeds when an earlier run left it behind.
        Folder = std::filesystem::temp_directory_path() /
                 ("kvpic_pattern_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Folder);
    }
    // Runs after a failed check in the test body too, so the files are removed either way.
    void TearDown() override { std::filesystem::remove_all(Folder); }
    // A file of the folder as the brushes name it.
    KV_FileName Path(const char *name) const {
        return KV_FileName(sondrel_test::ProgramPath(Folder / name).c_str());
    }
    std::filesystem::path Folder;
};

TEST_F(PatternFile, ImageFilesLoadWithTheirAlphaAndColours) {
    KVIMG_Image source(KVIMG_Size(2, 1), 24);
    uint8_t *p = source.Get24BPPScanLine_ReadWrite(0);
    // Six bytes for the two pixels of the single scan line; the bytes of a pixel are stored in
    // reverse of the order that KVR_Color takes.
    const uint8_t pixels[] = {90, 60, 30, 255, 255, 255}; // (30, 60, 90) and white, as blue-green-red
    std::copy(std::begin(pixels), std::end(pixels), p);
    KVIMGIO_SaveToFile_PNG(source, Path("p.png"));

    const KVIMG_Image plain = KVPIC_Brush(Path("p.png")).GetPatternImage();
    EXPECT_EQ(plain.GetSize(), KVIMG_Size(2, 1));
    EXPECT_EQ(plain.GetPixelColor(0, 0), KVR_Color(30, 60, 90));

    ScopedAssertAction throwOnAssert;
    KVPIC_Brush transparent(Path("p.png"));
    transparent.SetWhiteIsTransparent(true);
    const KVIMG_Image image = transparent.GetPatternImage();
    // (30 + 60 + 90) / 3 = 60, and 255 - 60 = 195. The image has a single scan line, so the
    // reversal of lines doesn't change the index here.
    EXPECT_EQ(Pixel32(image, 0, 0), (BGRA{0, 0, 0, 195})) << "grey level 60 of a coloured pixel";
    EXPECT_EQ(Pixel32(image, 0, 1), (BGRA{0, 0, 0, 0}));
}

TEST_F(PatternFile, UnreadableAndEmptyNames) {
    std::FILE *f = std::fopen((Folder / "bad.png").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not an image", f);
    // Closing writes the buffered text to disk before the brush tries to read it.
    std::fclose(f);
    EXPECT_TRUE(IsErrorModePattern(KVPIC_Brush(Path("bad.png")).GetPatternImage()));
    // A default file name is not treated as a failure: the brush gives a blank white tile of 16 x
    // 16 instead of the error tile.
    const KVIMG_Image empty = KVPIC_Brush(KV_FileName()).GetPatternImage();
    EXPECT_EQ(empty.GetSize(), KVIMG_Size(16, 16));
    EXPECT_EQ(MaskOf(empty), std::vector<std::string>(16, std::string(16, '.')));
}

TEST(BrushPatternImage, MadeOncePerBodyAndRemadeAfterAChange) {
    KVPIC_Brush brush(KVPIC_GeometricPatternId_HorizontalLines, 1, 2, 0);
    const KVIMG_Image first = brush.GetPatternImage();
    EXPECT_EQ(brush.GetPatternImage(), first) << "the same image body";
    // The copy is made after the image, and must hand out that same image rather than make its
    // own.
    const KVPIC_Brush copy = brush;
    EXPECT_EQ(copy.GetPatternImage(), first);
    // Changing the size has to discard the stored image of this brush alone. The new tile is 2 + 2
    // = 4 pixels a side, while the copy still answers with the 3 x 3 one.
    brush.SetGeometricPatternSize(2);
    EXPECT_NE(brush.GetPatternImage(), first);
    EXPECT_EQ(brush.GetPatternImage().GetSize(), KVIMG_Size(4, 4));
    EXPECT_EQ(copy.GetPatternImage(), first) << "the copy keeps its own";
}

TEST(BrushPatternImage, ImageBrushesKeepTheirImageThroughChanges) {
    KVIMG_Image image(KVIMG_Size(3, 2), 24);
    image.SetToColor(KVR_Color(1, 2, 3));
    const KVPIC_Brush original(image);
    EXPECT_EQ(original.GetPatternImage(), image);
    KVPIC_Brush changed = original;
    ScopedAssertAction throwOnAssert;
    // On a geometric brush this schedule doubles the height. A brush made from an image ignores
    // it, so the size stays 3 x 2 and not 3 x 4.
    changed.SetStaggerScheduleId(1);
    const KVIMG_Image after = changed.GetPatternImage();
    EXPECT_EQ(after.GetSize(), KVIMG_Size(3, 2));
    EXPECT_EQ(after.GetPixelColor(0, 0), KVR_Color(1, 2, 3));
}

TEST(BrushPatternImage, SolidBrushesHaveNoPattern) {
    {
        // The same call is tried under two assertion actions. Asking a solid brush for a pattern
        // fails an assertion, which throws here; once the block has ended and failures are
        // ignored, the call carries on and returns the error tile.
        ScopedAssertAction throwOnAssert;
        EXPECT_THROW(KVPIC_Brush().GetPatternImage(), KV_Exception);
    }
    ScopedAssertAction ignore(KV_BadAssertAction_Ignore);
    EXPECT_TRUE(IsErrorModePattern(KVPIC_Brush().GetPatternImage()));
}

} // namespace
