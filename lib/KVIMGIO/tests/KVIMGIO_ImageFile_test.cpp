/*
 * Exercises the image front end by building small images and hand-made files in memory, saving and
 * loading them, and comparing pixels, depths and error texts. The builders at the top give known
 * patterns, and SamePixels compares colours only, so tests check bit depth separately. Tests that
 * touch the disk run in a fixture that gives each one a scratch folder of its own. Where the
 * library cannot write a needed input itself, such as a PNG with alpha or a 16-bit gray TIFF,
 * helpers assemble the file byte by byte. Row 0 of an image is its bottom row, which the hand-made
 * DIB and TIFF expectations depend on.
 */
#include "KVIMGIO_ImageFile.h"

#include "KVIMG_ImageTransformations.h"

#include "KV_Exception.h"
#include "KV_StringStream.h"

#include "KVLOW_WIN_Core.h"

#include "imgkit.h"

#include <gtest/gtest.h>

#include "SondrelProgramText.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Gives neighbouring pixels different colours, so a shifted row or swapped channel shows up in a
// comparison. The casts wrap modulo 256: x = 12 gives 37 * 12 = 444, stored as red 188.
KVR_Color Pattern(int32_t x, int32_t y) {
    return KVR_Color(uint8_t(37 * x), uint8_t(61 * y), uint8_t(x * y * 11 + 3));
}

// Takes 24 or 32 bits, since it writes whole bytes in blue, green, red order. At 32 bits the
// fourth byte is alpha, 20 * x + y, which differs between pixels so that a test can tell whether
// it survived.
KVIMG_Image MakeRGB(int32_t w, int32_t h, int32_t bits = 24) {
    KVIMG_Image image(KVIMG_Size(w, h), bits);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Rows are stepped by the stride and not by width times pixel size, because a row may
            // end in padding bytes.
            uint8_t *p = image.GetRawImageData() + y * image.GetRawImageDataStride() + x * (bits / 8);
            const KVR_Color c = Pattern(x, y);
            p[0] = c.GetBlue(), p[1] = c.GetGreen(), p[2] = c.GetRed();
            if (bits == 32)
                p[3] = uint8_t(20 * x + y);
        }
    return image;
}

// Makes an 8-bit image whose palette has just five entries, far fewer than an 8-bit index can
// address. Row 0 holds 0, 1, 2, 3, 4, 0, ... and each further row starts two indices later, so two
// neighbours in a row never match and run-length savers get no long runs to work with.
KVIMG_Image MakeIndexed(int32_t w, int32_t h) {
    KVIMG_Palette palette(5);
    const KVR_Color colours[5] = {KVR_Red, KVR_Teal, KVR_Cream, KVR_Charcoal, KVR_Orange};
    for (int32_t i = 0; i < 5; ++i)
        palette[i] = colours[i];
    KVIMG_Image image(KVIMG_Size(w, h), 8);
    image.SetPalette(palette);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            image.Get8BPPScanLine_ReadWrite(y)[x] = uint8_t((x + 2 * y) % 5);
    return image;
}

// Sets the pixels where x + y is a multiple of 3. The leftmost pixel of a byte is its highest bit:
// x = 10 falls in byte 1 of the row with mask 0x80 >> 2 = 0x20. The OR changes that one bit and
// leaves the other seven pixels of the byte alone.
KVIMG_Image MakeOneBit(int32_t w, int32_t h) {
    KVIMG_Image image(KVIMG_Size(w, h), 1);
    KVIMG_InsureDistinct(image);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if ((x + y) % 3 == 0)
                image.GetRawImageData()[y * image.GetRawImageDataStride() + x / 8] |=
                    uint8_t(0x80 >> (x % 8));
    return image;
}

// Compares resolved colours, so images of different depths or palettes can be equal, as an indexed
// image and its 24-bit TGA copy are. The size check comes first so that the loops stay inside both
// images.
bool SamePixels(const KVIMG_Image &a, const KVIMG_Image &b) {
    if (a.GetSize() != b.GetSize())
        return false;
    for (int32_t y = 0; y < a.GetHeight(); ++y)
        for (int32_t x = 0; x < a.GetWidth(); ++x)
            if (a.GetPixelColor(x, y) != b.GetPixelColor(x, y))
                return false;
    return true;
}

class KVIMGIOFiles : public ::testing::Test {
protected:
    // Runs before each test of the fixture. A failed ASSERT here makes the test framework skip the
    // test body, so no test runs without its folder.
    void SetUp() override {
        // As in the window programs: a failed system call raises an exception.
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
        // mkdtemp creates the folder and overwrites the six X characters in place, so the pattern
        // must be a writable string and Dir can be set only afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "kvimgio-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
    }
    // Deletes the scratch folder with everything in it, also after a test that failed or returned
    // early.
    void TearDown() override { std::filesystem::remove_all(Dir); }
    // A file of the scratch folder as the image functions name it.
    KV_FileName Path(const char *name) const {
        return KV_FileName(sondrel_test::ProgramPath(Dir / name).c_str());
    }
    // The folder as the host's file system names it. Checks through std::filesystem use it
    // directly, while names handed to the image functions go through Path.
    std::filesystem::path Dir;
};

// Saves each image in each lossless format that keeps its depth, then loads it twice: by file
// name, where the extension supplies a guess, and from the bare bytes, where no name can help.
TEST_F(KVIMGIOFiles, LosslessFormatsRoundTripPixelExact) {
    // The odd widths make rows end off a 4-byte boundary: 13 pixels of 24 bits take 39 bytes, 9
    // indices take 9, and 19 single bits take 3 bytes with 5 bits left over. A saver or loader
    // that mishandled row padding would fail here.
    const KVIMG_Image rgb = MakeRGB(13, 7), indexed = MakeIndexed(9, 5), one = MakeOneBit(19, 3);
    struct Case {
        const char *name;
        KVIMG_Image image;
        int32_t bits; // the depth read back
        // One signature for all savers. The BMP saver needs a compression argument as well, so its
        // cases wrap it in a lambda, while the others fit as they are.
        std::function<void(const KVIMG_Image &, const KV_FileName &)> save;
    } cases[] = {
        {"a.bmp", rgb, 24, [](auto &i, auto &f) { KVIMG_SaveToFile_BMP(i, f, KVIMG_BMPCompression_None); }},
        {"b.bmp", indexed, 8,
         [](auto &i, auto &f) { KVIMG_SaveToFile_BMP(i, f, KVIMG_BMPCompression_None); }},
        {"c.bmp", indexed, 8,
         [](auto &i, auto &f) { KVIMG_SaveToFile_BMP(i, f, KVIMG_BMPCompression_RLE8); }},
        {"d.bmp", one, 1, [](auto &i, auto &f) { KVIMG_SaveToFile_BMP(i, f, KVIMG_BMPCompression_None); }},
        {"e.png", rgb, 24, KVIMGIO_SaveToFile_PNG},
        {"f.png", indexed, 8, KVIMGIO_SaveToFile_PNG},
        {"g.png", one, 1, KVIMGIO_SaveToFile_PNG},
        {"h.tif", rgb, 24, KVIMGIO_SaveToFile_TIF},
        {"i.tif", indexed, 8, KVIMGIO_SaveToFile_TIF},
        {"j.tif", one, 1, KVIMGIO_SaveToFile_TIF},
        {"k.gif", indexed, 8, KVIMGIO_SaveToFile_GIF},
        {"l.gif", one, 1, KVIMGIO_SaveToFile_GIF},
    };
    for (const Case &c : cases) {
        const KV_FileName file = Path(c.name);
        c.save(c.image, file);
        const KVIMG_Image back = KVIMGIO_LoadFromFile(file, 0, KVIMGIO_ImageFormatBestGuess_None);
        // Needed beside the pixel comparison, which would also pass if an indexed image came back
        // as 24-bit.
        EXPECT_EQ(back.GetBitsPerPixel(), c.bits) << c.name;
        EXPECT_TRUE(SamePixels(back, c.image)) << c.name;
        // Detection is by content alone.
        EXPECT_TRUE(SamePixels(KVIMGIO_LoadFromBuffer(KV_LoadFileIntoString(file.GetPathName()), 0,
                                                      KVIMGIO_ImageFormatBestGuess_None),
                               c.image))
            << c.name;
    }

    // A 32-bit BMP keeps its alpha.
    const KVIMG_Image rgba = MakeRGB(4, 3, 32);
    const KVIMG_Image back32 =
        KVIMG_LoadFromBuffer_BMP(KVIMG_SaveToBuffer_BMP(rgba, KVIMG_BMPCompression_None));
    EXPECT_EQ(back32.GetBitsPerPixel(), 32);
    // Byte 4 * 3 + 3 is the alpha of the pixel at x = 3 in row 2, which MakeRGB set to 20 * 3 + 2
    // = 62.
    EXPECT_EQ(back32.Get32BPPScanLine_ReadOnly(2)[4 * 3 + 3], 62);

    // TGA through its own functions, plain and run-length.
    for (auto compression : {KVIMGIO_TGACompression_None, KVIMGIO_TGACompression_RLE}) {
        const KV_FileName file = Path(compression ? "rle.tga" : "plain.tga");
        KVIMGIO_SaveToFile_TGA(indexed, file, compression);
        const KVIMG_Image back = KVIMGIO_LoadFromFile_TGA(file);
        // The indexed image comes back from TGA as 24-bit, with its palette colours resolved into
        // the pixels.
        EXPECT_EQ(back.GetBitsPerPixel(), 24);
        EXPECT_TRUE(SamePixels(back, indexed));
    }
}

TEST_F(KVIMGIOFiles, JpegIsClose) {
    // Uses slow gradients, because JPEG is lossy and sharp changes would raise the error: blue
    // runs from 100 to 160 across, green from 50 to 95 upwards, and red stays at 180.
    KVIMG_Image flat(KVIMG_Size(16, 16), 24);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            uint8_t *p = flat.Get24BPPScanLine_ReadWrite(y) + 3 * x;
            p[0] = uint8_t(100 + 4 * x), p[1] = uint8_t(50 + 3 * y), p[2] = 180;
        }
    const KV_FileName file = Path("a.jpg");
    KVIMGIO_SaveToFile_JPG(flat, file, 100);
    const KVIMG_Image back = KVIMGIO_LoadFromFile_JPG(file);
    EXPECT_EQ(back.GetBitsPerPixel(), 24);
    EXPECT_EQ(back.GetSize(), flat.GetSize());
    // Holds the largest difference found in any one channel of any pixel, so a single bad pixel is
    // enough to exceed the limit of 8.
    int worst = 0;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            const KVR_Color a = back.GetPixelColor(x, y), b = flat.GetPixelColor(x, y);
            worst = std::max({worst, std::abs(a.GetRed() - b.GetRed()), std::abs(a.GetGreen() - b.GetGreen()),
                              std::abs(a.GetBlue() - b.GetBlue())});
        }
    EXPECT_LE(worst, 8);
    // A gray image is written gray and read back at 8 bits.
    KVIMG_Image gray(KVIMG_Size(8, 8), 8);
    gray.SetToWhite();
    EXPECT_EQ(KVIMGIO_LoadFromBuffer_JPG(KVIMGIO_SaveToBuffer_JPG(gray, 90)).GetBitsPerPixel(), 8);
}

TEST_F(KVIMGIOFiles, DamagedFileRaisesTheKitsError) {
    KV_String png = KVIMGIO_SaveToBuffer_PNG(MakeRGB(40, 40));
    // The first half still begins with the PNG signature, so the format is recognized and the
    // failure comes from decoding. That is why the title expected below differs from the one for
    // an unrecognized format.
    KV_String damaged = png.Left(png.GetLength() / 2);
    const KV_FileName file = Path("damaged.png");
    KV_SaveStringAsFile(damaged, file.GetPathName());
    try {
        KVIMGIO_LoadFromFile(file, 0, KVIMGIO_ImageFormatBestGuess_None);
        // Reached only if the load did not throw. FAIL records the failure and returns from the
        // test, so the checks in the handler are not run.
        FAIL();
    } catch (const KV_Exception &e) {
        EXPECT_EQ(e.GetName(), "Error processing bitmap image");
        const KV_String description = e.GetDescription();
        bool kitText = false;
        // Tries the kit's error codes from -1 down to -69, skipping those without a text, and
        // accepts the description if it begins with any of them. The test thus does not depend on
        // which error the decoder reports first.
        for (int code = -1; code >= -69; --code)
            if (const char *text = imgkit_error_text(code))
                kitText |= description.BeginsWith(text);
        EXPECT_TRUE(kitText) << description.GetCharPtr();
        EXPECT_TRUE(description.Contains(
            (KV_String("This error occurred while processing file \"") + file.GetPathName() + "\".")
                .GetCharPtr()));
    }

    // A BMP whose pixels are cut off, and a missing file, through the BMP reader.
    KV_String bmp = KVIMG_SaveToBuffer_BMP(MakeRGB(20, 20), KVIMG_BMPCompression_None);
    // The image needs 20 rows of 60 bytes, 1200 in all, so its pixels cannot fit into the 100
    // bytes kept.
    KV_SaveStringAsFile(bmp.Left(100), Path("short.bmp").GetPathName());
    EXPECT_THROW(KVIMG_LoadFromFile_BMP(Path("short.bmp")), KV_Exception);
    try {
        KVIMG_LoadFromFile_BMP(Path("missing.bmp"));
        FAIL();
    } catch (const KV_Exception &e) {
        EXPECT_TRUE(e.GetDescription().Contains("This error occurred while processing file"));
    }
    // Six GIF signature bytes followed by rubbish are a GIF that fails to load.
    const KV_String rubbish = KV_String("GIF89a") + KV_String('x', 40);
    // Detection looks at the signature and not at what follows, so 40 bytes of filler do not
    // matter, while "GIF89" is refused for being one byte short. The load below therefore fails in
    // the decoder and carries the processing title.
    EXPECT_TRUE(KVIMGIO_BufferContainsImage_GIF(rubbish));
    EXPECT_FALSE(KVIMGIO_BufferContainsImage_GIF(KV_String("GIF89")));
    try {
        KVIMGIO_LoadFromBuffer(rubbish, 0, KVIMGIO_ImageFormatBestGuess_None);
        FAIL();
    } catch (const KV_Exception &e) {
        EXPECT_EQ(e.GetName(), "Error processing bitmap image");
    }
}

TEST(KVIMGIO, UnrecognizedFormat) {
    try {
        // The PNG guess is wrong on purpose: a guess must not force a format onto bytes that do
        // not match it.
        KVIMGIO_LoadFromBuffer(KV_String('z', 100), 0, KVIMGIO_ImageFormatBestGuess_PNG);
        FAIL();
    } catch (const KV_Exception &e) {
        EXPECT_EQ(e.GetName(), "Error loading image");
        // The message is compared whole, including its two spaces and the order of the formats, so
        // a change to the supported depths or formats has to be made here too.
        EXPECT_EQ(
            e.GetDescription(),
            "An attempt was made to load an image that is stored in an unrecognized format.  The following "
            "formats are recognized...\nBMP (1, 4, 8, 16, 24, & 32-bit)\nJPG (8 & 24-bit)\nPNG (1, 4, 8, 16, "
            "24, 32, & 64-bit)\nGIF (1 & 8-bit)\nTIF (1, 8, & 24-bit, uncompressed)");
    }
    EXPECT_FALSE(KVIMGIO_BufferContainsImage(KV_String('z', 100)));
    // Asking for header information about unknown bytes reports IsValid false, where loading them
    // throws.
    EXPECT_FALSE(KVIMG_GetImageInfo(KV_String('z', 100)).IsValid);
}

TEST_F(KVIMGIOFiles, GuessesAndDetection) {
    // A PNG named .jpg: the JPEG guess is refused by its detector and PNG found in order.
    const KVIMG_Image image = MakeRGB(5, 4);
    const KV_FileName file = Path("really-png.jpg");
    KVIMGIO_SaveToFile_PNG(image, file);
    EXPECT_TRUE(SamePixels(KVIMGIO_LoadFromFile(file, 0, KVIMGIO_ImageFormatBestGuess_None), image));

    const KV_String png = KVIMGIO_SaveToBuffer_PNG(image);
    const KV_String tif = KVIMGIO_SaveToBuffer_TIF(image);
    // GIF holds at most 256 colours, which a 5 x 4 image with its 20 pixels cannot exceed.
    const KV_String gif = KVIMGIO_SaveToBuffer_GIF(image);
    const KV_String bmp = KVIMG_SaveToBuffer_BMP(image, KVIMG_BMPCompression_None);
    const KV_String jpg = KVIMGIO_SaveToBuffer_JPG(image, 80);
    EXPECT_TRUE(KVIMGIO_BufferContainsImage_PNG(png));
    EXPECT_TRUE(KVIMGIO_BufferContainsImage_TIF(tif));
    EXPECT_TRUE(KVIMGIO_BufferContainsImage_JPG(jpg));
    EXPECT_TRUE(KVIMG_BufferContainsImage_BMP(bmp));
    EXPECT_FALSE(KVIMG_BufferContainsImage_BMP(png));
    EXPECT_FALSE(KVIMGIO_BufferContainsImage_JPG(png));
    for (const KV_String *buffer : {&tif, &bmp, &jpg, &gif}) {
        const KVIMG_ImageInfo info = KVIMG_GetImageInfo(*buffer);
        EXPECT_TRUE(info.IsValid);
        EXPECT_EQ(info.Width, 5);
        EXPECT_EQ(info.Height, 4);
    }
    EXPECT_EQ(KVIMG_GetImageInfo_BMP(bmp).BitsPerPixel, 24);
    // Width and height lie in the first 33 bytes of a PNG, the 8-byte signature and the 25-byte
    // IHDR chunk, yet a buffer cut at 103 bytes is expected to be refused.
    EXPECT_FALSE(KVIMG_GetImageInfo_PNG(png.Left(103)).IsValid);
    // A 32-bit image saved as GIF is quantized to 8 bits.
    const KVIMG_Image fromGif = KVIMGIO_LoadFromBuffer_GIF(KVIMGIO_SaveToBuffer_GIF(MakeRGB(6, 6, 32)));
    EXPECT_EQ(fromGif.GetBitsPerPixel(), 8);
    EXPECT_TRUE(SamePixels(fromGif, MakeRGB(6, 6))); // fewer than 256 colours: exact
}

// A packed DIB as a bitmap resource or the clipboard holds it: information header, a full
// 256-entry colour table, then 3 x 2 pixels of 8 bits (rows padded to 4 bytes, bottom row first).
KV_String MakePackedDIB() {
    // The zeroed fields matter: compression 0 means plain pixels, and a colour count of 0 means
    // the full table of 256 entries for 8 bits. The positive height makes the rows run from the
    // bottom up.
    IMGKIT_BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = 3;
    h.biHeight = 2;
    h.biPlanes = 1;
    h.biBitCount = 8;
    KV_String dib(reinterpret_cast<const char *>(&h), 40);
    for (int i = 0; i < 256; ++i) {
        // The fields are blue, green, red and reserved, so entry 200 is blue 200, green 55, red
        // 100.
        const IMGKIT_RGBQUAD q{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
        dib.Append(reinterpret_cast<const char *>(&q), 4);
    }
    // Each row is three indices and one padding byte. With the 40-byte header and 1024 bytes of
    // colours the whole DIB is 1072 bytes.
    const uint8_t pixels[8] = {0, 1, 2, 0, 200, 100, 50, 0};
    dib.Append(reinterpret_cast<const char *>(pixels), 8);
    return dib;
}

TEST(KVIMGIO, PackedDIB) {
    const KV_String dib = MakePackedDIB();
    // There is no "BM" file header in front, so the detector has to accept the information header
    // by itself.
    EXPECT_TRUE(KVIMG_BufferContainsImage_BMP(dib));
    const KVIMG_ImageInfo info = KVIMG_GetImageInfo_BMP(dib);
    EXPECT_TRUE(info.IsValid);
    EXPECT_EQ(info.BitsPerPixel, 8);
    // Both loaders must give the same image. Binding by reference adds no copy of the image before
    // its reference count is read.
    for (const KVIMG_Image &image : {KVIMG_LoadFromBuffer_BMP(dib),
                                     KVIMG_LoadFromInMemoryDIB(dib.GetCharPtr(), size_t(dib.GetLength()))}) {
        EXPECT_EQ(image.GetBitsPerPixel(), 8);
        EXPECT_EQ(image.GetReferenceCount(), 1);
        EXPECT_EQ(image.GetPixelColor(1, 0), KVR_Color(0, 254, 1)); // index 1: red 0, green 254, blue 1
        // The first pixel of the second stored row has index 200, and that row is y = 1.
        EXPECT_EQ(image.GetPixelColor(0, 1), KVR_Color(100, 55, 200));
    }
    // 30 bytes cannot hold the 40-byte header. The next check keeps header and colours but cuts
    // off the whole second pixel row.
    EXPECT_THROW(KVIMG_LoadFromInMemoryDIB(dib.GetCharPtr(), 30), KV_Exception);
    EXPECT_THROW(KVIMG_LoadFromInMemoryDIB(dib.GetCharPtr(), size_t(dib.GetLength() - 4)), KV_Exception);
}

// A hand-made PNG of 2 x 1 pixels, 8-bit RGBA (colour type 6): an uncompressed ("stored") zlib
// stream in the one IDAT chunk, checksums computed here.
uint32_t Crc32(const uint8_t *p, size_t n, uint32_t crc = 0) {
    // Inverting on entry and on exit is part of the checksum PNG uses. It also lets an earlier
    // result be passed in as crc to continue over further bytes.
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // Handles one bit per turn, lowest first. 0u - (crc & 1) is all ones when the low bit is
        // set and zero otherwise, so the polynomial is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// PNG stores its integers with the highest byte first, whatever the order of the host.
void PutBE32(KV_String &s, uint32_t v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    s.Append(b, 4);
}

// The length counts the data alone, but the checksum covers the type and the data. An empty chunk
// such as IEND still gets a checksum over its four type letters.
void PutChunk(KV_String &png, const char *type, const KV_String &data) {
    PutBE32(png, uint32_t(data.GetLength()));
    const KV_String typed = KV_String(type) + data;
    png.Append(typed);
    PutBE32(png, Crc32(reinterpret_cast<const uint8_t *>(typed.GetCharPtr()), size_t(typed.GetLength())));
}

KV_String MakeRGBAPng() {
    KV_String png("\x89PNG\r\n\x1a\n", 8);
    KV_String ihdr;
    PutBE32(ihdr, 2);
    PutBE32(ihdr, 1);
    // Completes the 13-byte IHDR after width and height: 8 bits per channel, colour type 6, then
    // standard compression and filtering and no interlacing. The length is passed explicitly
    // because the array contains zeros.
    const char rest[5] = {8, 6, 0, 0, 0};
    ihdr.Append(rest, 5);
    PutChunk(png, "IHDR", ihdr);
    const uint8_t raw[9] = {0, 10, 20, 30, 40, 50, 60, 70, 255}; // filter 0, two RGBA pixels
    // The two-byte zlib header must be a multiple of 31 when read as one number: 0x7801 is 30721,
    // or 31 * 991.
    KV_String z("\x78\x01", 2);
    // The length 9 is stored low byte first and followed by its complement, 0xFFF6, which a
    // decoder compares with it. Changing the size of raw means changing both.
    const char stored[5] = {1, 9, 0, char(0xF6), char(0xFF)}; // final stored block of 9 bytes
    z.Append(stored, 5);
    z.Append(reinterpret_cast<const char *>(raw), 9);
    // The Adler-32 checksum that ends a zlib stream, taken over the nine raw bytes and not over
    // the block header. Here a ends at 1 + 535 = 536 and b at 1384; b goes into the upper half.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw)
        a = (a + c) % 65521, b = (b + a) % 65521;
    PutBE32(z, (b << 16) | a);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", KV_String());
    return png;
}

TEST(KVIMGIO, PngAlphaOption) {
    const KV_String png = MakeRGBAPng();
    // Without the option the alpha channel is dropped and the image comes back as 24-bit.
    const KVIMG_Image plain = KVIMGIO_LoadFromBuffer_PNG(png, 0);
    EXPECT_EQ(plain.GetBitsPerPixel(), 24);
    EXPECT_EQ(plain.GetPixelColor(1, 0), KVR_Color(50, 60, 70));
    const KVIMG_Image withAlpha =
        KVIMGIO_LoadFromBuffer(png, KVIMGIO_LoadOption_Alpha, KVIMGIO_ImageFormatBestGuess_None);
    ASSERT_EQ(withAlpha.GetBitsPerPixel(), 32);
    EXPECT_EQ(withAlpha.GetPixelColor(0, 0), KVR_Color(10, 20, 30));
    // Bytes 3 and 7 of the row are the alphas of the first and second pixel.
    EXPECT_EQ(withAlpha.Get32BPPScanLine_ReadOnly(0)[3], 40);
    EXPECT_EQ(withAlpha.Get32BPPScanLine_ReadOnly(0)[7], 255);
    // Written back, the alpha is dropped.
    EXPECT_EQ(KVIMGIO_LoadFromBuffer_PNG(KVIMGIO_SaveToBuffer_PNG(withAlpha), KVIMGIO_LoadOption_Alpha)
                  .GetBitsPerPixel(),
              24);
}

// A hand-made little-endian TIFF of 3 x 2 pixels of 16-bit gray, one uncompressed strip.
KV_String MakeGray16Tiff() {
    // The explicit length keeps the final zero, which belongs to the four-byte signature.
    KV_String t("II*\0", 4);
    // Copies the bytes as they lie in memory, so the output matches the little-endian "II" mark
    // only on a little-endian host.
    auto put16 = [&t](uint16_t v) { t.Append(reinterpret_cast<const char *>(&v), 2); };
    auto put32 = [&t](uint32_t v) { t.Append(reinterpret_cast<const char *>(&v), 4); };
    put32(8); // the directory follows the header
    // One directory entry takes 12 bytes, and the entries must stay in ascending tag order. Small
    // values sit in the value field itself: width 3, height 2, 16 bits, no compression, zero
    // meaning black, one sample per pixel, two rows per strip, and 3 * 2 * 2 = 12 bytes of pixels.
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    } entries[] = {{256, 3, 1, 3}, {257, 3, 1, 2}, {258, 3, 1, 16}, {259, 3, 1, 1}, {262, 3, 1, 1},
                   {273, 4, 1, 0}, {277, 3, 1, 1}, {278, 3, 1, 2},  {279, 4, 1, 12}};
    // Header, entry count, nine entries and the link to the next directory: 8 + 2 + 108 + 4 = 122.
    // It replaces the 0 given for tag 273, the strip offset, so adding an entry means changing
    // both nines.
    const uint32_t pixelsAt = 8 + 2 + 9 * 12 + 4;
    put16(9);
    for (Entry e : entries) {
        put16(e.tag);
        put16(e.type);
        put32(e.count);
        put32(e.tag == 273 ? pixelsAt : e.value);
    }
    // A zero link marks this as the last directory.
    put32(0);
    for (uint16_t v : {0, 0x8000, 0xFFFF, 0x1000, 0x4000, 0xC000}) // top row first
        put16(v);
    return t;
}

TEST(KVIMGIO, SixteenBitGrayTiffBecomesEightBitGray) {
    const KV_String tif = MakeGray16Tiff();
    ASSERT_TRUE(KVIMGIO_BufferContainsImage_TIF(tif));
    // The header information reports the depth stored in the file, while the loaded image below
    // has 8 bits.
    EXPECT_EQ(KVIMG_GetImageInfo(tif).BitsPerPixel, 16);
    const KVIMG_Image image = KVIMGIO_LoadFromBuffer(tif, 0, KVIMGIO_ImageFormatBestGuess_None);
    ASSERT_EQ(image.GetBitsPerPixel(), 8);
    // The first row in the file is the top one, which is y = 1 here: 0, 0x8000 and 0xFFFF become
    // black, middle gray and white.
    EXPECT_EQ(image.GetPixelColor(0, 1), KVR_Black);
    EXPECT_EQ(image.GetPixelColor(2, 1), KVR_White);
    const KVR_Color mid = image.GetPixelColor(1, 1);
    // 0x8000 scales to 127.5 of 255, or to 128 by taking the high byte, so the tolerance of 1
    // allows either way of reducing.
    EXPECT_NEAR(mid.GetRed(), 128, 1);
    EXPECT_EQ(mid.GetRed(), mid.GetBlue());
    EXPECT_LT(image.GetPixelColor(0, 0).GetRed(), image.GetPixelColor(2, 0).GetRed());
    // Cut inside the pixels, the file is refused with the kit's error.
    try {
        // The file is 134 bytes long, so the directory stays whole and the strip keeps 7 of the 12
        // bytes it promises.
        KVIMGIO_LoadFromBuffer_TIF(tif.Left(tif.GetLength() - 5));
        FAIL();
    } catch (const KV_Exception &e) {
        EXPECT_EQ(e.GetName(), "Error processing bitmap image");
    }
}

TEST_F(KVIMGIOFiles, UrisAndResources) {
    const KV_FileName file = Path("u.png");
    KVIMGIO_SaveToFile_PNG(MakeRGB(4, 4), file);
    const KV_AbsoluteURI uri(file);
    EXPECT_TRUE(SamePixels(KVIMGIO_LoadFromURI(uri, 0, KVIMGIO_ImageFormatBestGuess_None), MakeRGB(4, 4)));
    // The .png name does not help here, since the content matches no format. The resulting error
    // must name the URI.
    KV_SaveStringAsFile(KV_String("not an image"), Path("bad.png").GetPathName());
    const KV_AbsoluteURI bad(Path("bad.png"));
    try {
        KVIMGIO_LoadFromURI(bad, 0, KVIMGIO_ImageFormatBestGuess_None);
        FAIL();
    } catch (const KV_Exception &e) {
        EXPECT_EQ(e.GetName(), "Error loading image");
        EXPECT_TRUE(e.GetDescription().Contains(
            (KV_String("This error occurred while processing \"") + bad.GetURI(false) + "\".").GetCharPtr()));
    }
    EXPECT_THROW(KVIMGIO_LoadFromResource("NO_SUCH_PICTURE", 0, KVIMGIO_ImageFormatBestGuess_None),
                 KV_Exception);
}

TEST(KVIMGIO, FormatTable) {
    const char *names[] = {"BMP", "GIF", "JPG", "PNG", "TIF"};
    int i = 0;
    for (auto it = KVIMGIO_GetSupportedImageFormatInformationIterator(); it.IsValid(); it.Increment(), ++i)
        EXPECT_EQ(it.Value().Name, names[i]);
    EXPECT_EQ(i, 5);
    // The joined list follows the order of the table and, within JPG, the order of its own
    // extensions.
    EXPECT_EQ(KVIMGIO_GetAllSupportedImageExtensions(), "bmp, gif, jpg, jpeg, jif, jiff, png, tif, tiff");
    const KVIMGIO_SupportedImageFormatInformation jpg =
        KVIMGIO_WriteOptionsToken::GetImageFormatInformation(KVIMGIO_WriteOptionsToken::Format_JPG);
    EXPECT_EQ(jpg.GetDefaultExtension(), "jpg");
    const char *extensions[] = {"jpg", "jpeg", "jif", "jiff"};
    i = 0;
    for (auto it = jpg.GetExtensionsIterator(); it.IsValid(); it.Increment(), ++i)
        EXPECT_EQ(it.Value(), extensions[i]);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(
        KVIMGIO_WriteOptionsToken::GetImageFormatInformation(KVIMGIO_WriteOptionsToken::Format_TIF).BitDepths,
        "1, 8 and 24-bit, uncompressed");
    EXPECT_EQ(KVIMGIO_WriteOptionsToken::FormatIndexToFormat(4), KVIMGIO_WriteOptionsToken::Format_GIF);
}

TEST_F(KVIMGIOFiles, WriteOptionsToken) {
    KVIMGIO_WriteOptionsToken token;
    EXPECT_EQ(token.GetFormat(), KVIMGIO_WriteOptionsToken::Format_PNG);
    EXPECT_EQ(token.GetOption_JPG_Quality(), 95);
    EXPECT_EQ(token.GetFileName().GetPathName(), "output");

    KV_RegistryFolder folder;
    // The folder has no "Export" entry yet, so the default token comes back.
    EXPECT_EQ(KVIMGIO_GetWriteOptionsToken(&folder, "Export", token).GetOption_JPG_Quality(), 95);
    KVIMGIO_WriteOptionsToken chosen;
    chosen.SetFormat(KVIMGIO_WriteOptionsToken::Format_JPG);
    chosen.SetOption_JPG_Quality(40);
    chosen.SetFileName(Path("shot"));
    KVIMGIO_SetWriteOptionsToken(&folder, "Export", chosen);
    // The format is stored as its enum number, JPG being 1, so renumbering FormatType would change
    // the meaning of choices already stored.
    EXPECT_EQ(KV_GetInt32(folder.GetFolderIfExists("Export"), "Format", -1), 1);
    // The default passed in is PNG with quality 95, so a value that was not read back would show
    // as the default.
    const KVIMGIO_WriteOptionsToken back = KVIMGIO_GetWriteOptionsToken(&folder, "Export", token);
    EXPECT_EQ(back.GetFormat(), KVIMGIO_WriteOptionsToken::Format_JPG);
    EXPECT_EQ(back.GetOption_JPG_Quality(), 40);
    EXPECT_EQ(back.GetFileName().GetPathName(), Path("shot").GetPathName());

    // The default extension is added; one already there is kept, whatever the format.
    KVIMGIO_WriteOptionsToken png;
    png.SetFileName(Path("output"));
    KVIMGIO_SaveToFile(MakeRGB(3, 3), png);
    EXPECT_TRUE(std::filesystem::exists(Dir / "output.png"));
    png.SetFileName(Path("named.bmp"));
    KVIMGIO_SaveToFile(MakeRGB(3, 3), png);
    // The token's format decides what is written, so the file named .bmp holds a PNG.
    EXPECT_TRUE(KVIMGIO_BufferContainsImage_PNG(KV_LoadFileIntoString(Path("named.bmp").GetPathName())));

    try {
        // The folder does not exist, so the file cannot be created and the saver has to report the
        // name it was given.
        KVIMGIO_SaveToFile_PNG(MakeRGB(2, 2), Path("no-such-folder/x.png"));
        FAIL();
    } catch (const KV_Exception &e) {
        EXPECT_TRUE(e.GetDescription().Contains("This error occurred while saving to file \""));
    }
    try {
        KVIMG_SaveToFile_BMP(MakeRGB(2, 2), Path("no-such-folder/x.bmp"), KVIMG_BMPCompression_None);
        FAIL();
    } catch (const KV_Exception &e) {
        // The BMP saver puts a single quote before the file name where the PNG saver puts a double
        // one, so the two expected texts are not interchangeable.
        EXPECT_TRUE(e.GetDescription().Contains("This error occurred while saving to file '"));
    }
}

} // namespace
