// Geometric symbols: the table and its lookups, the image sizes that follow from size, line width
// and halo, transparency outside the shape and halo, colours, alpha and the error-mode image.
#include "KVPICDeviceTestSupport.h"
#include "KVPICTestSupport.h"
#include "KVPIC_GeometricSymbol.h"

#include "KVIMGIO_ImageFile.h"
#include "KV_Exception.h"
#include "SondrelProgramText.h"

#include <set>

namespace {
using GeometricSymbol = GdiplusSessionTest;

// Alpha and colour of a pixel, row 0 at the top.
uint8_t AlphaAt(const KVIMG_Image &image, int x, int yFromTop) {
    return image.Get32BPPScanLine_ReadOnly(image.GetHeight() - 1 - yFromTop)[4 * x + 3];
}
KVR_Color ColorAt(const KVIMG_Image &image, int x, int yFromTop) {
    return image.GetPixelColor(x, image.GetHeight() - 1 - yFromTop);
}
} // namespace

TEST(GeometricSymbolTable, HoldsTheShapesInOrderWithTheirIds) {
    ASSERT_EQ(KVPIC_GetNumGeometricSymbols(), 27);
    struct Case {
        int32_t index;
        int32_t id;
        const char *name;
    };
    for (const Case &c : {Case{0, 0, "Hollow Square"}, Case{3, 3, "Square with Diagonal Cross"},
                          Case{13, 13, "Hollow Triangle"}, Case{17, 24, "Peak"}, Case{18, 17, "Cross"},
                          Case{21, 20, "Asterisk"}, Case{22, 25, "Solid Right-facing Ramp"},
                          Case{24, 21, "Round Target"}, Case{26, 23, "Survey Target 2"}}) {
        EXPECT_EQ(KVPIC_GetGeometricSymbolByIndex(c.index).Id, c.id) << c.index;
        EXPECT_STREQ(KVPIC_GetGeometricSymbolByIndex(c.index).Name, c.name);
        EXPECT_EQ(KVPIC_GetGeometricSymbolIndexById(c.id), c.index);
    }
    std::set<int32_t> ids;
    for (int32_t i = 0; i < 27; ++i)
        ids.insert(KVPIC_GetGeometricSymbolByIndex(i).Id);
    EXPECT_EQ(ids.size(), 27u);
    EXPECT_EQ(*ids.rbegin(), 26);
    EXPECT_EQ(KVPIC_GetGeometricSymbolIndexById(27), -1);
    EXPECT_EQ(KVPIC_GetGeometricSymbolIndexById(-1), -1);
    ScopedAssertAction throwing(KV_BadAssertAction_ThrowException);
    EXPECT_THROW(KVPIC_GetGeometricSymbolByIndex(27), KV_Exception);
    EXPECT_THROW(KVPIC_GetGeometricSymbolByIndex(-1), KV_Exception);
}

TEST(GeometricSymbolTable, CirclesAreArcsOfRoundedPoints) {
    // The hollow circle: one polyline of 65 points from the top clockwise round to the top.
    const int16_t *p = KVPIC_GetGeometricSymbolByIndex(9).DrawingProgram;
    ASSERT_EQ(p[0], 65);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 1000);
    EXPECT_EQ(p[1 + 2 * 16], 1000); // bearing 90: east
    EXPECT_EQ(p[2 + 2 * 16], 0);
    EXPECT_EQ(p[1 + 2 * 8], 707); // bearing 45
    EXPECT_EQ(p[1 + 2 * 64], 0);
    EXPECT_EQ(p[2 + 2 * 64], 1000);
    EXPECT_EQ(p[1 + 2 * 65], 0); // the end
    // The solid circle fills the same points.
    EXPECT_EQ(KVPIC_GetGeometricSymbolByIndex(10).DrawingProgram[0], -65);
}

TEST_F(GeometricSymbol, ImageSizesFollowSizeLineWidthAndHalo) {
    struct Case {
        int32_t id, size, line, halo;
        int32_t width, height;
    };
    for (const Case &c : {
             Case{0, 8, 2, 3, 26, 26},    // 2000 * 8 / 1000 + (2 + 6 + 2)
             Case{0, 8, 2, 0, 20, 20},    // no halo
             Case{13, 10, 1, 1, 25, 27},  // triangles: 2.232 S tall
             Case{7, 25, 2, 3, 35, 60},   // narrow diamond, oversampled by 3
             Case{9, 60, 2, 3, 130, 130}, // no oversampling
             Case{23, 45, 3, 0, 95, 95},  // oversampled by 2
             Case{26, 10, 1, 1, 29, 25},  // the cascade runs 1.2 S to each side
         }) {
        SCOPED_TRACE(c.id);
        const KVIMG_Image image =
            KVPIC_RenderGeometricSymbolImage(c.id, c.size, c.line, c.halo, KVR_Black, KVR_White, 255);
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        EXPECT_EQ(image.GetBitsPerPixel(), 32);
    }
}

TEST_F(GeometricSymbol, AHollowSquareIsOpaqueOnItsOutlineAndHaloOnlyAndTakesItsColours) {
    const KVR_Color red(255, 0, 0), yellow(255, 255, 0);
    const KVIMG_Image image = KVPIC_RenderGeometricSymbolImage(0, 8, 2, 3, red, yellow, 255);
    ASSERT_EQ(image.GetWidth(), 26);
    // The corners of the image lie outside the halo's rounded ends; the centre is inside the square.
    for (auto [x, y] : {std::pair{0, 0}, {25, 0}, {0, 25}, {25, 25}, {13, 13}, {12, 12}})
        EXPECT_EQ(AlphaAt(image, x, y), 0) << x << "," << y;
    // The outline (8 pixels from the centre) in the shape colour, the halo beside it in the halo colour.
    EXPECT_EQ(AlphaAt(image, 13, 5), 255);
    EXPECT_EQ(ColorAt(image, 13, 5), red);
    EXPECT_EQ(AlphaAt(image, 13, 2), 255);
    EXPECT_EQ(ColorAt(image, 13, 2), yellow);
    EXPECT_EQ(AlphaAt(image, 13, 8), 255);
    EXPECT_EQ(ColorAt(image, 13, 8), yellow);
    // Symmetric about the centre.
    EXPECT_EQ(AlphaAt(image, 5, 13), AlphaAt(image, 20, 13));
    EXPECT_EQ(AlphaAt(image, 13, 5), AlphaAt(image, 13, 20));
}

TEST_F(GeometricSymbol, AlphaScalesTheWholePremultipliedImage) {
    const KVIMG_Image opaque = KVPIC_RenderGeometricSymbolImage(1, 8, 2, 3, KVR_Black, KVR_White, 255);
    const KVIMG_Image faint = KVPIC_RenderGeometricSymbolImage(1, 8, 2, 3, KVR_Black, KVR_White, 128);
    EXPECT_EQ(AlphaAt(opaque, 13, 13), 255);
    EXPECT_NEAR(AlphaAt(faint, 13, 13), 128, 1);
    // The white halo, premultiplied: its colour channels follow the alpha.
    const uint8_t *halo = faint.Get32BPPScanLine_ReadOnly(faint.GetHeight() - 1 - 2) + 4 * 13;
    EXPECT_NEAR(halo[3], 128, 1);
    EXPECT_NEAR(halo[0], halo[3], 1);
}

TEST_F(GeometricSymbol, AnIdOutsideTheTableRendersTheErrorModeImage) {
    const KVIMG_Image image = KVPIC_RenderGeometricSymbolImage(27, 8, 2, 3, KVR_Black, KVR_White, 255);
    EXPECT_EQ(image.GetWidth(), 22);
    EXPECT_EQ(image.GetHeight(), 22);
    EXPECT_EQ(image.GetBitsPerPixel(), 24);
    // Our own pictogram: a red frame about a white field with a red cross.
    EXPECT_EQ(ColorAt(image, 0, 0), KVR_Color(220, 0, 0));
    EXPECT_EQ(ColorAt(image, 3, 10), KVR_White);
    EXPECT_EQ(ColorAt(image, 10, 10), KVR_Color(220, 0, 0));
}

TEST_F(GeometricSymbol, SheetOfAllShapes) {
    // Every shape in red with a light halo on one sheet, for a person to look at.
    const int32_t cell = 40;
    KVIMG_Image sheet(KVIMG_Size(cell * 9, cell * 3), 32);
    sheet.SetToColorAndAlpha(KVR_White, 255);
    for (int32_t i = 0; i < KVPIC_GetNumGeometricSymbols(); ++i) {
        const KVIMG_Image image =
            KVPIC_RenderGeometricSymbolImage(KVPIC_GetGeometricSymbolByIndex(i).Id, 12, 2, 2,
                                             KVR_Color(200, 0, 0), KVR_Color(255, 220, 120), 255);
        ASSERT_LE(image.GetWidth(), cell);
        ASSERT_LE(image.GetHeight(), cell);
        for (int32_t y = 0; y < image.GetHeight(); ++y) {
            const uint8_t *src = image.Get32BPPScanLine_ReadOnly(y);
            uint8_t *dst = sheet.Get32BPPScanLine_ReadWrite(sheet.GetHeight() - 1 - (i / 9) * cell -
                                                            (image.GetHeight() - 1 - y)) +
                           4 * ((i % 9) * cell);
            for (int32_t x = 0; x < image.GetWidth(); ++x)
                for (int ch = 0; ch < 3; ++ch) // premultiplied over white
                    dst[4 * x + ch] = static_cast<uint8_t>(src[4 * x + ch] + (255 - src[4 * x + 3]));
        }
    }
    KVIMGIO_SaveToFile_PNG(
        sheet,
        KV_FileName(
            sondrel_test::ProgramText(std::string(SONDREL_BINARY_DIR) + "/geometric_symbols.png").c_str()));
}
