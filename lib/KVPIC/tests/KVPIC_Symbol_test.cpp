// Point symbols: decoding library names, copy on write, range checks, heading rounding, checksums,
// the symbol images of every kind with their hotspots, the cached variants for headings and the
// drawing colour, and a fixture sheet drawn onto an image.
#include "KVPICDeviceTestSupport.h"
#include "KVPICTestSupport.h"
#include "KVPIC_Canvas.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KVPIC_Symbol.h"
#include "SondrelProgramText.h"

#include "KVIMGIO_ImageFile.h"
#include "KVIMG_ImageTransformations.h"
#include "KV_Exception.h"

#include <filesystem>
#include <functional>

namespace {
using PointSymbol = GdiplusSessionTest;
using DOI = KVPIC_PictureUtils_DrawOnImage;

// The image and hotspot a symbol draws with, on a canvas of a small image.
struct Drawn {
    // Needs some valid image to begin with; GetSymbolAndHotspotToUse replaces it.
    KVIMG_Image Image{KVIMG_Size(1, 1), 24};
    KV_Point<double> Hotspot;
};
// Asks a symbol for its image from inside a drawing, because the question needs a canvas and one
// exists only while DrawOnImage runs. The image being drawn is thrown away; the answer comes out
// through d, captured by reference. The options are taken by value, so HeadingToUse can be worked
// out here without changing the caller's.
Drawn ImageToUse(const KVPIC_Symbol &symbol, KVPIC_SymbolDrawOptions options, KVR_Color drawing = KVR_Black) {
    Drawn d;
    options.UpdateHeadingToUse();
    FunctionDrawnPicture picture([&](KVPIC_Canvas &c) {
        // Matters only for options with UseDrawingColor set, which take the colour from the
        // canvas.
        c.SetDrawingColor(drawing);
        symbol.GetSymbolAndHotspotToUse(c, options, d.Image, d.Hotspot);
    });
    DOI::OptionsType o;
    o.SetImageSizeInPixels(KV_Point<int32_t>(20, 20), 90);
    DOI::DrawOnImage(picture, o);
    return d;
}

// Sets the wanted heading only. UpdateHeadingToUse must follow before the options are used, as
// ImageToUse and the fixture sheet do.
KVPIC_SymbolDrawOptions Heading(double heading) {
    KVPIC_SymbolDrawOptions o;
    o.Heading = heading;
    return o;
}

// Premultiplied pixel of a 32-bit image, row 0 at the top: b, g, r, a.
const uint8_t *Pixel(const KVIMG_Image &image, int x, int yFromTop) {
    // The pointer leads into the image's own rows, so the image must outlive it and must have 32
    // bits, four bytes a pixel.
    return image.Get32BPPScanLine_ReadOnly(image.GetHeight() - 1 - yFromTop) + 4 * x;
}
} // namespace

// The size is the number after the last dash, with or without spaces, and a bracketed ending after
// it is dropped. Without a number there the whole text is the name, brackets included, and the
// size is 24.
TEST(PointSymbolNames, LibraryTextsDecodeIntoNameAndSize) {
    struct Case {
        const char *text;
        const char *id;
        int32_t size;
    };
    for (const Case &c : {Case{"Airplane - 24", "Airplane", 24}, Case{"Marker - 50", "Marker", 50},
                          Case{"Spring - wide halo", "Spring - wide halo", 24},
                          Case{"Spring - wide halo - 36", "Spring - wide halo", 36},
                          Case{"Hospital-18", "Hospital", 18}, Case{"Bar Two - 36 [bold]", "Bar Two", 36},
                          Case{"Bar Two -   [x]", "Bar Two -   [x]", 24}, Case{"Zoo", "Zoo", 24}}) {
        KV_String id;
        // Starts at 0, so the 24 in the cases without a number must have been set by the decoder.
        int32_t size = 0;
        KVPIC_Symbol::DecodeLibrarySymbolIdAndSize(c.text, id, size);
        EXPECT_EQ(Str(id), c.id) << c.text;
        EXPECT_EQ(size, c.size) << c.text;
    }
    ScopedAssertAction throwing(KV_BadAssertAction_ThrowException);
    // 300 and 0 decode well enough but lie outside the allowed 1 to 255, and the constructor
    // checks the decoded size.
    EXPECT_THROW(KVPIC_Symbol("Airplane - 300", KVR_Black, KVR_White), KV_Exception);
    EXPECT_THROW(KVPIC_Symbol("Airplane - 0", KVR_Black, KVR_White), KV_Exception);
}

TEST(PointSymbolValue, TheDefaultIsABlackHollowSquareWithAWhiteHalo) {
    const KVPIC_Symbol s;
    EXPECT_EQ(s.GetSymbolCategoryId(), KVPIC_SymbolCategoryId_Geometric);
    EXPECT_EQ(s.GetGeometricSymbolId(), 0);
    EXPECT_EQ(s.GetGeometricSymbolSize(), 8);
    EXPECT_EQ(s.GetGeometricSymbolLineWidth(), 2);
    EXPECT_EQ(s.GetGeometricSymbolHaloWidth(), 3);
    // A symbol carries the attributes of the other kinds too, each with its default, even though
    // this one is geometric.
    EXPECT_EQ(Str(s.GetLibrarySymbolId()), "Marker");
    EXPECT_EQ(s.GetLibrarySymbolRequestedSize(), 24);
    // -9999 stands for the middle of the image in that direction; the image tests below show it
    // turned into a pixel.
    EXPECT_EQ(s.GetHotspot(), KV_Point<int32_t>(-9999, -9999));
    EXPECT_EQ(s.GetAlpha(), 255);
    EXPECT_EQ(s.GetRecolorNewColor1(), KVR_Black);
    EXPECT_EQ(s.GetRecolorNewColor2(), KVR_White);
    EXPECT_EQ(s, KVPIC_Symbol(0, 8, KVR_Black, KVR_White, 2, 3));
}

// Copies share one body until a setter is called, which gives its own handle a separate body
// first. Without that step b would change along with a.
TEST(PointSymbolValue, SettersChangeOnlyTheirOwnHandle) {
    KVPIC_Symbol a(4, 8, KVR_Black, KVR_White, 1, 1);
    const KVPIC_Symbol b = a;
    EXPECT_EQ(a.GetReference(), b.GetReference());
    a.SetGeometricSymbolSize(12);
    a.SetRecolorNewColor1(KVR_Color(255, 0, 0));
    EXPECT_EQ(b.GetGeometricSymbolSize(), 8);
    EXPECT_EQ(b.GetRecolorNewColor1(), KVR_Black);
    EXPECT_EQ(a.GetGeometricSymbolSize(), 12);
    EXPECT_NE(a, b);
    // The shared default body is never changed in place.
    KVPIC_Symbol d;
    d.SetAlpha(10);
    EXPECT_EQ(KVPIC_Symbol().GetAlpha(), 255);
    d.SetOpacityInPercent(50);
    // 255 * 50 / 100 = 127.5 is cut to 127. The opacity replaces the alpha of 10 set before and is
    // not multiplied with it.
    EXPECT_EQ(d.GetAlpha(), 127);
    KVPIC_Symbol r("pictures/pin.png", KV_Point<int32_t>(3, 4));
    // Only the new colours are given; the old ones they replace stay black and white.
    r.SetRecoloring(KVR_Color(0, 0, 255), KVR_Color(0, 255, 0));
    EXPECT_TRUE(r.GetShouldRecolor());
    EXPECT_EQ(r.GetRecolorOldColor1(), KVR_Black);
    EXPECT_EQ(r.GetRecolorOldColor2(), KVR_White);
    EXPECT_EQ(r.GetRecolorNewColor2(), KVR_Color(0, 255, 0));
}

// A value out of range fails a check, and what happens next depends on the assert action. When
// failures are ignored, the nearest valid value is stored; when they throw, the setter does not
// return.
TEST(PointSymbolValue, RangesAreCheckedAndOutOfRangeValuesClamped) {
    ScopedAssertAction ignoring(KV_BadAssertAction_Ignore);
    struct Case {
        std::function<void(KVPIC_Symbol &)> set;
        std::function<int32_t(const KVPIC_Symbol &)> get;
        int32_t expected;
    };
    // The lower limits differ: a size or line width is at least 1, but a halo may be 0, which
    // means none.
    const Case cases[] = {
        {[](KVPIC_Symbol &s) { s.SetGeometricSymbolSize(0); }, &KVPIC_Symbol::GetGeometricSymbolSize, 1},
        {[](KVPIC_Symbol &s) { s.SetGeometricSymbolSize(256); }, &KVPIC_Symbol::GetGeometricSymbolSize, 255},
        {[](KVPIC_Symbol &s) { s.SetGeometricSymbolLineWidth(0); },
         &KVPIC_Symbol::GetGeometricSymbolLineWidth, 1},
        {[](KVPIC_Symbol &s) { s.SetGeometricSymbolHaloWidth(-1); },
         &KVPIC_Symbol::GetGeometricSymbolHaloWidth, 0},
        {[](KVPIC_Symbol &s) { s.SetLibrarySymbolRequestedSize(999); },
         &KVPIC_Symbol::GetLibrarySymbolRequestedSize, 255},
        {[](KVPIC_Symbol &s) { s.SetAlpha(300); }, &KVPIC_Symbol::GetAlpha, 255},
        {[](KVPIC_Symbol &s) { s.SetOpacityInPercent(-5); }, &KVPIC_Symbol::GetAlpha, 0},
    };
    for (const Case &c : cases) {
        KVPIC_Symbol s;
        c.set(s);
        EXPECT_EQ(c.get(s), c.expected);
    }
    // Takes over from the ignoring action for the rest of the test.
    ScopedAssertAction throwing(KV_BadAssertAction_ThrowException);
    KVPIC_Symbol s;
    EXPECT_THROW(s.SetGeometricSymbolSize(0), KV_Exception);
    EXPECT_THROW(s.SetAlpha(256), KV_Exception);
    // The constructors check their arguments like the setters: first a line width of 0, then a
    // halo of 256.
    EXPECT_THROW(KVPIC_Symbol(0, 8, KVR_Black, KVR_White, 0, 1), KV_Exception);
    EXPECT_THROW(KVPIC_Symbol(0, 8, KVR_Black, KVR_White, 1, 256), KV_Exception);
    KVPIC_SymbolDrawOptions o;
    EXPECT_THROW(o.SetOpacityInPercent(101), KV_Exception);
}

// The heading is rounded to a multiple of the increment and brought into 0 to 359. 355 by 10
// rounds to 360, which becomes 0; -90 is 270; 725 is 5 past two full turns, and the half rounds up
// to 10.
TEST(PointSymbolDrawOptions, HeadingsRoundToTheIncrementHalvesUp) {
    struct Case {
        double heading;
        int32_t increment;
        int32_t expected;
    };
    for (const Case &c :
         {Case{14.9, 10, 10}, Case{15, 10, 20}, Case{354.9, 10, 350}, Case{355, 10, 0}, Case{-90, 10, 270},
          Case{725, 10, 10}, Case{44, 45, 45}, Case{0, 10, 0}, Case{90, 10, 90}}) {
        KVPIC_SymbolDrawOptions o = Heading(c.heading);
        o.HeadingIncrement = c.increment;
        o.UpdateHeadingToUse();
        EXPECT_EQ(o.HeadingToUse, c.expected) << c.heading << " by " << c.increment;
    }
    KVPIC_SymbolDrawOptions a, b;
    EXPECT_EQ(a.GetDisplayTimeSymbolModificationParameterChecksum(),
              b.GetDisplayTimeSymbolModificationParameterChecksum());
    b.Heading = 90;
    // The options are compared after the rounding, when HeadingToUse has followed Heading.
    b.UpdateHeadingToUse();
    EXPECT_NE(a.GetDisplayTimeSymbolModificationParameterChecksum(),
              b.GetDisplayTimeSymbolModificationParameterChecksum());
    // Two ready-made options: one takes the drawing colour from the canvas, the other keeps the
    // symbol's own colours.
    EXPECT_TRUE(KVPIC_SymbolDrawOptions_QueryCanvasForColor.UseDrawingColor);
    EXPECT_EQ(KVPIC_SymbolDrawOptions_QueryCanvasForColor.Alpha, 255);
    EXPECT_FALSE(KVPIC_SymbolDrawOptions_Default.UseDrawingColor);
}

TEST(PointSymbolValue, ChecksumsFollowTheAttributesOfTheKind) {
    // Built by different constructors, but equal once the text has been split into the same name
    // and size.
    EXPECT_EQ(KVPIC_Symbol("Marker", 24, KVR_Black, KVR_White),
              KVPIC_Symbol("Marker - 24", KVR_Black, KVR_White));
    EXPECT_NE(KVPIC_Symbol("Marker", 24, KVR_Black, KVR_White),
              KVPIC_Symbol("Marker", 36, KVR_Black, KVR_White));
    // A geometric symbol's library name is not part of it.
    KVPIC_Symbol g;
    // The name is stored, yet it does not count while the symbol is geometric, so the two still
    // compare equal.
    g.SetLibrarySymbolId("Zoo");
    EXPECT_EQ(g, KVPIC_Symbol());
    // Image symbols are equal only when they share their image.
    KVIMG_Image image(KVIMG_Size(4, 4), 24);
    image.SetToColor(KVR_White);
    // The same pixels and the same hotspot are not enough: two symbols built separately from one
    // image differ, while a copy of a symbol equals it.
    const KVPIC_Symbol i1(image, KV_Point<int32_t>(0, 0)), i2(image, KV_Point<int32_t>(0, 0));
    EXPECT_NE(i1, i2);
    EXPECT_EQ(i1, KVPIC_Symbol(i1));
}

TEST_F(PointSymbol, GeometricSymbolsAreRenderedOnceAndServedFromTheCache) {
    // The cache lasts longer than one test, so these attributes must not be drawn by another test
    // first, or the count below would not rise.
    const KVPIC_Symbol s(9, 11, KVR_Color(0, 0, 200), KVR_White, 2, 1);
    // The counter runs on from earlier drawings, so only the difference means anything.
    const int64_t before = KVPIC_GetNumSymbolImagesMade();
    const Drawn first = ImageToUse(s, KVPIC_SymbolDrawOptions_Default);
    // A second symbol built from the same values, not a copy of s: the cache must find the image
    // by the attributes, not by the handle.
    const Drawn second = ImageToUse(KVPIC_Symbol(9, 11, KVR_Color(0, 0, 200), KVR_White, 2, 1),
                                    KVPIC_SymbolDrawOptions_Default);
    EXPECT_EQ(KVPIC_GetNumSymbolImagesMade(), before + 1);
    // Twice the size, the line width, the halo on both sides and 2 more: 22 + 2 + 2 + 2 = 28. The
    // hotspot is the middle, 14.
    EXPECT_EQ(first.Image.GetWidth(), 2 * 11 + 2 + 2 * 1 + 2);
    EXPECT_EQ(first.Hotspot, KV_Point<double>(14, 14));
    EXPECT_TRUE(KVIMG_VisuallyIdentical(first.Image, second.Image));
}

// A library picture comes in fixed sizes and the nearest is taken. 40 is 4 from 36 and 10 from 50,
// so it gives 36; 43 is midway between them and gives the larger.
TEST_F(PointSymbol, LibrarySymbolsStandOnTheirHotspotsAndUnknownNamesDrawTheErrorImage) {
    const Drawn marker =
        ImageToUse(KVPIC_Symbol("Marker", 40, KVR_Black, KVR_White), KVPIC_SymbolDrawOptions_Default);
    EXPECT_EQ(marker.Image.GetHeight(), 36);
    // Not the middle of the picture: the marker's hotspot lies at its tip, near the bottom of the
    // 36 rows.
    EXPECT_EQ(marker.Hotspot, KV_Point<double>(10, 31));
    const Drawn big =
        ImageToUse(KVPIC_Symbol("Marker", 43, KVR_Black, KVR_White), KVPIC_SymbolDrawOptions_Default);
    EXPECT_EQ(big.Image.GetHeight(), 50);
    // Library names are case sensitive, so "airplane" is unknown. The error image is drawn in its
    // place, with a hotspot of its own.
    const Drawn unknown =
        ImageToUse(KVPIC_Symbol("airplane", 24, KVR_Black, KVR_White), KVPIC_SymbolDrawOptions_Default);
    EXPECT_TRUE(KVIMG_VisuallyIdentical(unknown.Image, KVPIC_GetErrorModeSymbolImage()));
    EXPECT_EQ(unknown.Hotspot, KV_Point<double>(11, 11));
}

TEST_F(PointSymbol, TheDrawingColourTakesThePlaceOfBlackAndNewColourTwoOfWhite) {
    const KVPIC_Symbol airplane("Airplane", 24, KVR_Black, KVR_Color(0, 255, 0));
    // The symbol's first colour is black, so red can only have come from the canvas.
    const Drawn red = ImageToUse(airplane, KVPIC_SymbolDrawOptions_QueryCanvasForColor, KVR_Color(255, 0, 0));
    ASSERT_EQ(red.Image.GetBitsPerPixel(), 32);
    // This pixel is black in the library picture. The bytes run blue, green, red, alpha, so index
    // 2 is red.
    const uint8_t *edge = Pixel(red.Image, 2, 12);
    EXPECT_EQ(edge[3], 255);
    EXPECT_EQ(edge[2], 255); // red
    EXPECT_EQ(edge[1], 0);
    const uint8_t *heart = Pixel(red.Image, 12, 12);
    EXPECT_EQ(heart[1], 255); // green where the picture is white
    EXPECT_EQ(heart[2], 0);
    // Outside the airplane the picture must stay transparent; recolouring may not fill the
    // background.
    EXPECT_EQ(Pixel(red.Image, 0, 0)[3], 0);
    // Another drawing colour is another cached variant.
    const Drawn blue =
        ImageToUse(airplane, KVPIC_SymbolDrawOptions_QueryCanvasForColor, KVR_Color(0, 0, 255));
    // Index 0 is blue. If the cache left the drawing colour out of its key, the red image would
    // come back here.
    EXPECT_EQ(Pixel(blue.Image, 2, 12)[0], 255);
}

TEST_F(PointSymbol, HeadingsTurnThePictureClockwiseAndCarryTheHotspot) {
    // The arrow points north; at heading 90 it points east.
    const KVPIC_Symbol arrow(19, 10, KVR_Black, KVR_White, 2, 0);
    const Drawn east = ImageToUse(arrow, Heading(90));
    const Drawn north = ImageToUse(arrow, Heading(0));
    // A quarter turn exchanges width and height.
    EXPECT_EQ(east.Image.GetWidth(), north.Image.GetHeight());
    EXPECT_EQ(east.Hotspot, KV_Point<double>(east.Image.GetWidth() / 2, east.Image.GetHeight() / 2));
    // The arrow head's barbs lie at the east end: more ink right of the centre than left.
    auto ink = [](const KVIMG_Image &img, int x0, int x1) {
        int sum = 0;
        for (int y = 0; y < img.GetHeight(); ++y)
            for (int x = x0; x < x1; ++x)
                sum += Pixel(img, x, y)[3];
        return sum;
    };
    const int w = east.Image.GetWidth();
    // The centre column belongs to neither side. The right must have at least half as much ink
    // again as the left; a turn the wrong way would put the barbs on the left and fail.
    EXPECT_GT(ink(east.Image, w / 2 + 1, w), ink(east.Image, 0, w / 2) * 3 / 2);
    // The marker, standing on its tip at (10, 31) of 21 x 36, turned a quarter: the tip is now at
    // the left, half way down.
    const Drawn turned = ImageToUse(KVPIC_Symbol("Marker", 36, KVR_Black, KVR_White), Heading(90));
    EXPECT_EQ(turned.Image.GetWidth(), 36);
    EXPECT_EQ(turned.Image.GetHeight(), 21);
    // Turned clockwise, a pixel (x, y) of a picture 36 high goes to (35 - y, x), so (10, 31)
    // becomes (4, 10). One pixel of tolerance allows for rounding.
    EXPECT_NEAR(turned.Hotspot.x, 4, 1);
    EXPECT_NEAR(turned.Hotspot.y, 10, 1);
}

TEST_F(PointSymbol, ImageFileSymbolsLoadRecolourAndFallBackToTheErrorImage) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kvpic_symbol_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const KV_FileName file(sondrel_test::ProgramPath(folder / "pin.png").c_str());
    // The folder has just been made and the file is not in it yet. Drawing the symbol now puts the
    // error image into the cache under these attributes.
    const KVPIC_Symbol missing(file, KV_Point<int32_t>(1, 2));
    EXPECT_TRUE(KVIMG_VisuallyIdentical(ImageToUse(missing, KVPIC_SymbolDrawOptions_Default).Image,
                                        KVPIC_GetErrorModeSymbolImage()));
    KVIMG_Image picture(KVIMG_Size(6, 4), 24);
    picture.SetToColor(KVR_Black);
    // Saved only after the first drawing, so the next check can tell a cached image from a newly
    // loaded one.
    KVIMGIO_SaveToFile_PNG(picture, file);
    // The missing file's stand-in stays cached under the same attributes.
    EXPECT_TRUE(KVIMG_VisuallyIdentical(
        ImageToUse(KVPIC_Symbol(file, KV_Point<int32_t>(1, 2)), KVPIC_SymbolDrawOptions_Default).Image,
        KVPIC_GetErrorModeSymbolImage()));
    // A different hotspot and recolouring make this another cache entry, so the file is really
    // read this time. The -9999 becomes the middle of the 4 rows, 2.
    KVPIC_Symbol recoloured(file, KV_Point<int32_t>(1, -9999));
    recoloured.SetRecoloring(KVR_Color(0, 0, 255), KVR_White);
    const Drawn d = ImageToUse(recoloured, KVPIC_SymbolDrawOptions_Default);
    EXPECT_EQ(d.Image.GetWidth(), 6);
    EXPECT_EQ(d.Hotspot, KV_Point<double>(1, 2));
    // The file is all black, and black is the old colour that gives way to the first new one.
    EXPECT_EQ(d.Image.GetPixelColor(3, 2), KVR_Color(0, 0, 255));
    // An empty name is a white 16 x 16 square.
    const Drawn empty =
        ImageToUse(KVPIC_Symbol(KV_FileName(), KV_Point<int32_t>(0, 0)), KVPIC_SymbolDrawOptions_Default);
    EXPECT_EQ(empty.Image.GetWidth(), 16);
    EXPECT_EQ(empty.Image.GetPixelColor(5, 5), KVR_White);
    std::filesystem::remove_all(folder);
}

// A setter on a shared symbol makes a new body, and the image has to be carried over into it. Both
// handles are then drawn: the changed one and the one that still has the first body.
TEST_F(PointSymbol, ImageSymbolsKeepTheirImageThroughTheSetters) {
    KVIMG_Image image(KVIMG_Size(8, 6), 24);
    image.SetToColor(KVR_Color(10, 200, 30));
    KVPIC_Symbol s(image, KV_Point<int32_t>(-9999, 5));
    const KVPIC_Symbol shared = s;
    s.SetAlpha(100);
    // Means nothing to an image symbol, but it goes through the same copying as the other setters.
    s.SetGeometricSymbolSize(20);
    for (const KVPIC_Symbol &symbol : {s, shared}) {
        const Drawn d = ImageToUse(symbol, KVPIC_SymbolDrawOptions_Default);
        EXPECT_EQ(d.Image.GetWidth(), 8);
        // Alpha 100 on s does not change the colours of the image handed out.
        EXPECT_EQ(d.Image.GetPixelColor(1, 1), KVR_Color(10, 200, 30));
        // The hotspot's x of -9999 is the middle of 8 columns, 4; the 5 is used as given.
        EXPECT_EQ(d.Hotspot, KV_Point<double>(4, 5));
    }
}

TEST_F(PointSymbol, FixtureSheetPutsEveryHotspotOnItsPoint) {
    // Rows of geometric, library, image-file and image symbols at headings 0, 90, 180 and 270, in the
    // drawing colour and at half opacity; a small cross of another colour marks each point.
    KVIMG_Image pin(KVIMG_Size(9, 9), 32);
    pin.SetToColorAndAlpha(KVR_Color(0, 120, 0), 255);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kvpic_sheet_" + std::to_string(getpid()) + ".png");
    // Has to be on disk before the sheet is drawn, or the error image would be cached for the file
    // symbol.
    KVIMGIO_SaveToFile_PNG(pin, KV_FileName(sondrel_test::ProgramPath(file).c_str()));
    // The order is the order of the rows. The checks below rely on the marker being row 2 and the
    // image file row 4.
    const std::vector<KVPIC_Symbol> symbols = {
        KVPIC_Symbol(19, 10, KVR_Black, KVR_White, 2, 1),
        KVPIC_Symbol(13, 8, KVR_Color(0, 0, 200), KVR_White, 2, 2),
        KVPIC_Symbol("Marker", 36, KVR_Black, KVR_White),
        KVPIC_Symbol("Airplane - 24", KVR_Color(150, 0, 0), KVR_White),
        KVPIC_Symbol(KV_FileName(sondrel_test::ProgramPath(file).c_str()), KV_Point<int32_t>(0, 8)),
        KVPIC_Symbol(pin, KV_Point<int32_t>(8, 0)),
    };
    const double headings[] = {0, 90, 180, 270};
    // Filled row by row with six columns each, so the point of a cell is at row * 6 + column.
    std::vector<KV_Point<double>> points;
    FunctionDrawnPicture picture([&](KVPIC_Canvas &c) {
        c.Clear(KVR_White);
        c.SetDrawingColor(KVR_Color(200, 0, 200));
        for (size_t row = 0; row < symbols.size(); ++row)
            for (int col = 0; col < 6; ++col) {
                // Columns 0 to 3 are the four headings, column 4 uses the drawing colour and
                // column 5 half opacity, both of these without a heading.
                KVPIC_SymbolDrawOptions o =
                    col < 4 ? Heading(headings[col]) : KVPIC_SymbolDrawOptions_Default;
                if (col == 4)
                    o.UseDrawingColor = true;
                if (col == 5)
                    o.SetOpacityInPercent(50);
                // Has to come after the options are set and before Draw, because the drawing goes
                // by HeadingToUse.
                o.UpdateHeadingToUse();
                // In pixels from the top left. The last cell is at (40 + 300, 35 + 275) = (340,
                // 310), inside the 400 x 350 sheet.
                const KV_Point<double> p(40 + 60.0 * col, 35 + 55.0 * row);
                symbols[row].Draw(c, p, o);
                points.push_back(p);
            }
    });
    DOI::OptionsType o;
    o.SetImageSizeInPixels(KV_Point<int32_t>(400, 350), 90);
    KVIMG_Image sheet = DOI::DrawOnImage(picture, o);
    // Marker at heading 0 stands on its tip: ink just above the point, none just below.
    const KV_Point<double> markerAt = points[2 * 6];
    // The points count downwards and the image rows upwards, so the y is turned over: 3 above the
    // point at y = 145 is 142 from the top, row 350 - 1 - 142 = 207.
    EXPECT_NE(sheet.GetPixelColor(markerAt.x, sheet.GetHeight() - 1 - (markerAt.y - 3)), KVR_White);
    // The tip is in row 31 of 36, so the marker's image ends 4 rows below the point; 6 below is
    // outside it.
    EXPECT_EQ(sheet.GetPixelColor(markerAt.x, sheet.GetHeight() - 1 - (markerAt.y + 6)), KVR_White);
    // The image-file symbol's hotspot is its bottom-left pixel: ink to the upper right only.
    const KV_Point<double> fileAt = points[4 * 6];
    // With hotspot (0, 8) the 9 x 9 square covers x 40 to 48 and y 247 to 255 for the point (40,
    // 255). The three checks look at (44, 251) inside it, (37, 251) to its left and (44, 258)
    // below it.
    EXPECT_EQ(sheet.GetPixelColor(fileAt.x + 4, sheet.GetHeight() - 1 - (fileAt.y - 4)),
              KVR_Color(0, 120, 0));
    EXPECT_EQ(sheet.GetPixelColor(fileAt.x - 3, sheet.GetHeight() - 1 - (fileAt.y - 4)), KVR_White);
    EXPECT_EQ(sheet.GetPixelColor(fileAt.x + 4, sheet.GetHeight() - 1 - (fileAt.y + 3)), KVR_White);
    // Cyan ticks beside each point, for the eye.
    for (const KV_Point<double> &p : points)
        for (int d = 3; d <= 5; ++d)
            for (auto [x, y] : {std::pair{p.x + d, p.y}, {p.x - d, p.y}, {p.x, p.y + d}, {p.x, p.y - d}}) {
                // Painted only after the checks, since a tick 3 above the marker's point would
                // cover the very pixel tested there. The sheet has 24 bits, three bytes a pixel in
                // the order blue, green, red.
                uint8_t *px = sheet.Get24BPPScanLine_ReadWrite(sheet.GetHeight() - 1 - static_cast<int>(y)) +
                              3 * static_cast<int>(x);
                px[0] = 255, px[1] = 200, px[2] = 0;
            }
    // The sheet is kept for looking at and is not compared with anything; only the temporary pin
    // file is deleted.
    KVIMGIO_SaveToFile_PNG(
        sheet,
        KV_FileName(
            sondrel_test::ProgramText(std::string(SONDREL_BINARY_DIR) + "/point_symbols_sheet.png").c_str()));
    std::filesystem::remove(file);
}
