// Damaged files: truncated, with bytes changed, and with headers that lie. Each gives the kit's
// error (or, for a cut that leaves the image whole, the right image), never a crash or a hang;
// headers that ask for too many pixels are refused before anything is allocated.

#include "ImgkitCodecTestSupport.h"

#include <zlib.h>

#include <cstring>

using namespace imgkit_test;

namespace {

struct Sample {
    const char *codec;
    int bits;
};

void PrintTo(const Sample &s, std::ostream *os) {
    *os << s.codec << " " << s.bits;
}

// Loads a buffer as the header says: returns the code, and on success the image in out.
int load_as_header_says(const Codec &k, const std::vector<uint8_t> &file, size_t size, Image &out) {
    IMGKIT_FILEINFO info;
    int rc = k.info(file.data(), size, &info);
    if (rc) {
        EXPECT_EQ(0, info.width); // a failed information call leaves nothing behind
        return rc;
    }
    // The depth is brought to 1, 8, 24 or 32: 4 bits become 8 and 16 become 24, while 1 and 32
    // stay.
    int bits = info.bits_per_pixel == 1    ? 1
               : info.bits_per_pixel <= 8  ? 8
               : info.bits_per_pixel == 32 ? 32
                                           : 24;
    // out must come in empty, as its descriptor is filled here. EXPECT is used because ASSERT
    // returns without a value, which a function returning int can't do.
    EXPECT_EQ(IMGKIT_OK, imgkit_allocimage(&out.d, info.width, info.height, bits));
    return k.load(file.data(), size, out.p());
}

} // namespace

class ImgkitDamaged : public ::testing::TestWithParam<Sample> {};

TEST_P(ImgkitDamaged, EveryTruncationFailsOrGivesTheWholeImage) {
    const Codec &k = codec(GetParam().codec);
    Image src(12, 7, GetParam().bits);
    fill_pattern(src, 16);
    std::vector<uint8_t> file = encode(k, src);
    // The reference is the decoded whole file and not src, because JPEG is lossy and even an
    // undamaged file need not give src back.
    Image whole(12, 7, GetParam().bits);
    ASSERT_EQ(IMGKIT_OK, k.load(file.data(), file.size(), whole.p()));
    for (size_t cut = 0; cut < file.size(); ++cut) {
        std::vector<uint8_t> part(file.begin(),
                                  file.begin() + long(cut)); // exact size, so ASan sees overreads
        Image out;
        int rc = load_as_header_says(k, part, part.size(), out);
        // A cut may lose just bytes that no pixel depends on, such as an end marker. The load may
        // then succeed, but only with the same picture.
        if (rc == IMGKIT_OK) {
            ASSERT_EQ(0, count_differences(whole, out)) << "cut at " << cut << " of " << file.size();
        } else {
            ASSERT_LT(rc, 0);
            // -1 to -69 is the range of the kit's own codes, so a library's raw error number
            // outside it must not come through.
            ASSERT_GE(rc, -69);
            ASSERT_NE(nullptr, imgkit_error_text(rc));
        }
        if (cut < file.size() / 2) {
            ASSERT_NE(IMGKIT_OK, rc) << "cut at " << cut;
        }
    }
}

TEST_P(ImgkitDamaged, ChangedBytesNeverCrash) {
    const Codec &k = codec(GetParam().codec);
    Image src(12, 7, GetParam().bits);
    fill_pattern(src, 16);
    const std::vector<uint8_t> file = encode(k, src);
    uint32_t seed = 12345;
    // A fixed seed makes each run damage the same bytes, so a failure can be repeated. The low 8
    // bits are dropped because they repeat after few steps in this kind of generator. The first
    // draw is 13884438, and 1 + 13884438 % 4 gives three changes.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (int trial = 0; trial < 1000; ++trial) {
        std::vector<uint8_t> bad = file;
        int changes = 1 + int(next() % 4);
        for (int c = 0; c < changes; ++c) {
            // Mostly in the headers, where counts and offsets live.
            size_t at = next() % 2 ? next() % std::min<size_t>(bad.size(), 64) : next() % bad.size();
            // About two in three changes write a random byte; the rest write 0xFF, which pushes
            // counts and sizes to an extreme.
            bad[at] = next() % 3 ? uint8_t(next()) : uint8_t(0xFF);
        }
        Image out;
        int rc = load_as_header_says(k, bad, bad.size(), out);
        // Success is allowed: a changed pixel or palette byte can leave a file that is still
        // valid.
        ASSERT_LE(rc, 0);
        ASSERT_GE(rc, -69);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ImgkitDamaged,
                         ::testing::Values(Sample{"BMP", 8}, Sample{"BMP", 24}, Sample{"RLE8", 8},
                                           Sample{"GIF", 8}, Sample{"JPEG", 24}, Sample{"PNG", 8},
                                           Sample{"PNG", 24}, Sample{"TIFF", 1}, Sample{"TIFF", 24}),
                         [](const ::testing::TestParamInfo<Sample> &i) {
                             return std::string(i.param.codec) + "_" + std::to_string(i.param.bits);
                         });

namespace {

void put32(std::vector<uint8_t> &v, size_t at, uint32_t x) {
    // Lowest byte first, as BMP and little-endian TIFF store numbers: 100000 is 0x000186A0 and
    // becomes A0 86 01 00. The four bytes must already exist in v.
    for (int i = 0; i < 4; ++i)
        v[at + size_t(i)] = uint8_t(x >> (8 * i));
}
void put16(std::vector<uint8_t> &v, size_t at, unsigned x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
}

std::vector<uint8_t> small_bmp(int bits, int compression = IMGKIT_BMP_NONE) {
    Image img(6, 4, bits);
    fill_pattern(img, 4);
    IMGKIT_BLOCK b;
    EXPECT_EQ(IMGKIT_OK, imgkit_savebmptobuffer(img.p(), compression, &b));
    return block_bytes(b);
}

struct BmpCase {
    const char *what;
    int bits;
    int compression;
    void (*damage)(std::vector<uint8_t> &);
    int code;
};

} // namespace

TEST(ImgkitDamagedHeaders, Bmp) {
    // The offsets are those of a 14-byte file header and a 40-byte info header: 10 is the pixel
    // offset, 14 the header size, 18 the width, 22 the height, 28 the bit count, 30 the
    // compression and 46 the colour count.
    const BmpCase cases[] = {
        {"huge size", 24, 0, [](std::vector<uint8_t> &v) { put32(v, 18, 100000), put32(v, 22, 100000); },
         IMGKIT_TOO_LARGE},
        {"zero width", 24, 0, [](std::vector<uint8_t> &v) { put32(v, 18, 0); }, IMGKIT_BAD_DIMENSIONS},
        {"height INT32_MIN", 24, 0, [](std::vector<uint8_t> &v) { put32(v, 22, 0x80000000u); },
         IMGKIT_BAD_DIMENSIONS},
        {"bit count 7", 24, 0, [](std::vector<uint8_t> &v) { put16(v, 28, 7); }, IMGKIT_BAD_BPP},
        {"unknown compression", 24, 0, [](std::vector<uint8_t> &v) { put32(v, 30, 9); },
         IMGKIT_BAD_COMPRESSION},
        {"RLE8 at 24 bits", 24, 0, [](std::vector<uint8_t> &v) { put32(v, 30, 1); }, IMGKIT_BAD_DATA},
        {"pixel offset past the end", 24, 0, [](std::vector<uint8_t> &v) { put32(v, 10, 0x7FFFFFFF); },
         IMGKIT_BAD_DATA},
        {"pixel offset near the end", 24, 0,
         [](std::vector<uint8_t> &v) { put32(v, 10, uint32_t(v.size() - 4)); }, IMGKIT_BAD_DATA},
        {"300 colours", 8, 0, [](std::vector<uint8_t> &v) { put32(v, 46, 300); }, IMGKIT_BAD_DATA},
        {"colour table past the end", 8, 0,
         [](std::vector<uint8_t> &v) {
             // 256 colours need bytes 54 to 1077, but the file now ends after 154.
             put32(v, 46, 256);
             v.resize(54 + 100);
         },
         IMGKIT_BAD_DATA},
        {"header size 1000", 24, 0, [](std::vector<uint8_t> &v) { put32(v, 14, 1000); }, IMGKIT_BAD_DATA},
        {"header size 20", 24, 0, [](std::vector<uint8_t> &v) { put32(v, 14, 20); }, IMGKIT_BAD_FORMAT},
        {"not BM", 24, 0, [](std::vector<uint8_t> &v) { v[0] = 'X'; }, IMGKIT_BAD_FORMAT},
        {"RLE8 without its end mark", 8, 1, [](std::vector<uint8_t> &v) { v.resize(v.size() - 2); },
         IMGKIT_BAD_DATA},
        {"RLE8 literal past the end", 8, 1,
         [](std::vector<uint8_t> &v) {
             // The literal goes in front of the two-byte end mark, which is then cut off. The file
             // ends in a literal of 200 pixels with one byte of data.
             v.insert(v.end() - 2, {0, 200, 1});
             v.resize(v.size() - 2);
         },
         IMGKIT_BAD_DATA},
    };
    for (const BmpCase &c : cases) {
        std::vector<uint8_t> v = small_bmp(c.bits, c.compression);
        c.damage(v);
        IMGKIT_FILEINFO info;
        int rc = imgkit_bmpinfofrombuffer(v.data(), v.size(), &info);
        // Some damage shows in the header and some only in the pixel data, so the load runs when
        // the information call has passed, and its code is then the one compared.
        if (rc == IMGKIT_OK) {
            Image img(info.width, info.height, c.bits);
            rc = imgkit_loadbmpfrombuffer(v.data(), v.size(), img.p());
        }
        EXPECT_EQ(c.code, rc) << c.what;
    }
}

TEST(ImgkitDamagedHeaders, RunLengthMovesOutsideTheImageAreClipped) {
    // 4 × 2, 8-bit RLE: a delta far to the right, a run that overflows the row, then the end.
    std::vector<uint8_t> v = small_bmp(8, IMGKIT_BMP_RLE8);
    put32(v, 18, 4);
    put32(v, 22, 2);
    // Two of the offset's four bytes are enough for a file this small. Header and colour table
    // stay, and the pixel data is replaced.
    size_t off = v[10] | v[11] << 8;
    v.resize(off);
    // 0 2 200 0 moves 200 columns right, 9 7 writes nine pixels of value 7 out there, 0 0 ends the
    // row, 0 2 0 5 moves five rows up and 0 1 ends the picture. Nothing lands inside, so both
    // corners checked below stay 0.
    v.insert(v.end(), {0, 2, 200, 0, 9, 7, 0, 0, 0, 2, 0, 5, 0, 1});
    Image img(4, 2, 8);
    ASSERT_EQ(IMGKIT_OK, imgkit_loadbmpfrombuffer(v.data(), v.size(), img.p()));
    EXPECT_EQ(0u, img.get(0, 0));
    EXPECT_EQ(0u, img.get(3, 1));
}

namespace {

// Rewrites the IHDR of a PNG (width and height at bytes 16 and 20) with a valid checksum.
void set_png_size(std::vector<uint8_t> &v, uint32_t w, uint32_t h) {
    for (int i = 0; i < 4; ++i) {
        v[16 + size_t(i)] = uint8_t(w >> (24 - 8 * i));
        v[20 + size_t(i)] = uint8_t(h >> (24 - 8 * i));
    }
    // The checksum covers the 4 type bytes and 13 data bytes from offset 12, and is stored behind
    // them at 29. With the old one, the file could be refused as corrupt before its size is looked
    // at.
    uint32_t crc = uint32_t(crc32(0, v.data() + 12, 17));
    for (int i = 0; i < 4; ++i)
        v[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
}

} // namespace

TEST(ImgkitDamagedHeaders, HugeSizesAreRefusedBeforeAllocation) {
    Image src(6, 4, 8);
    std::vector<uint8_t> png = encode(codec("PNG"), src), gif = encode(codec("GIF"), src),
                         tif = encode(codec("TIFF"), src), jpg = encode(codec("JPEG"), src);
    IMGKIT_FILEINFO info;
    set_png_size(png, 60000, 60000);
    EXPECT_EQ(IMGKIT_TOO_LARGE, imgkit_pnginfofrombuffer(png.data(), png.size(), &info));
    put16(gif, 6, 65535);
    put16(gif, 8, 65535);
    EXPECT_EQ(IMGKIT_TOO_LARGE, imgkit_gifinfofrombuffer(gif.data(), gif.size(), &info));
    // The TIFF's width and length tags: find them in the directory and enlarge them.
    uint32_t ifd = uint32_t(tif[4] | tif[5] << 8 | tif[6] << 16 | tif[7] << 24);
    unsigned n = tif[ifd] | tif[ifd + 1] << 8;
    for (unsigned i = 0; i < n; ++i) {
        // Entries are 12 bytes each after the 2-byte count, with the value at offset 8. Tag 256 is
        // the width and 257 the length.
        size_t e = ifd + 2 + 12 * i;
        unsigned tag = tif[e] | tif[e + 1] << 8, type = tif[e + 2] | tif[e + 3] << 8;
        if (tag == 256 || tag == 257) {
            // Type 3 is a 16-bit value, and 60000 still fits in one; another type gets four bytes.
            if (type == 3)
                put16(tif, e + 8, 60000);
            else
                put32(tif, e + 8, 60000);
        }
    }
    EXPECT_EQ(IMGKIT_TOO_LARGE, imgkit_tiffinfofrombuffer(tif.data(), tif.size(), &info));
    // JPEG: the frame header's height and width follow the SOF0 marker's length and precision.
    for (size_t i = 2; i + 8 < jpg.size(); ++i)
        if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {
            // 0x4E20 is 20000, highest byte first; the height starts at i + 5 and the width at i +
            // 7.
            jpg[i + 5] = jpg[i + 7] = 0x4E; // 20000 × 20000
            jpg[i + 6] = jpg[i + 8] = 0x20;
            break;
        }
    EXPECT_EQ(IMGKIT_TOO_LARGE, imgkit_jpeginfofrombuffer(jpg.data(), jpg.size(), &info));
}

TEST(ImgkitDamagedHeaders, SignaturesAlone) {
    const std::vector<uint8_t> gif_sig = {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<uint8_t> jpg_sig = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F',
                                          'I',  'F',  0,    1,    1, 0,  0,   1};
    const std::vector<uint8_t> png_sig = {137, 'P', 'N', 'G', 13,  10,  26,  10,
                                          0,   0,   0,   13,  'I', 'H', 'D', 'R'};
    // The directory offset is 200, far behind the 16 bytes there are.
    const std::vector<uint8_t> tif_sig = {'I', 'I', 42, 0, 200, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<uint8_t> rubbish = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o',
                                          'r', 'l', 'd', 0,   0,   0,   0,   0};
    IMGKIT_FILEINFO info;
    Image img(4, 4, 24);
    // The GIF signature with rubbish after it may pass for a header, but never loads.
    Image gif;
    EXPECT_NE(IMGKIT_OK, load_as_header_says(codec("GIF"), gif_sig, gif_sig.size(), gif));
    // With the right signature the error is the codec's own; without it, as for the rubbish below,
    // it is IMGKIT_BAD_FORMAT.
    EXPECT_EQ(IMGKIT_JPEG_ERROR, imgkit_jpeginfofrombuffer(jpg_sig.data(), jpg_sig.size(), &info));
    EXPECT_EQ(IMGKIT_PNG_ERROR, imgkit_pnginfofrombuffer(png_sig.data(), png_sig.size(), &info));
    EXPECT_EQ(IMGKIT_TIFF_ERROR, imgkit_tiffinfofrombuffer(tif_sig.data(), tif_sig.size(), &info));
    for (const Codec *k : {&codec("BMP"), &codec("GIF"), &codec("JPEG"), &codec("PNG"), &codec("TIFF")}) {
        EXPECT_EQ(IMGKIT_BAD_FORMAT, k->info(rubbish.data(), rubbish.size(), &info)) << k->name;
        EXPECT_EQ(IMGKIT_BAD_FORMAT, k->load(rubbish.data(), rubbish.size(), img.p())) << k->name;
        EXPECT_EQ(IMGKIT_BAD_FORMAT, k->info(nullptr, 0, &info)) << k->name;
    }
}

TEST(ImgkitDamagedHeaders, LoadIntoTheWrongSizeOrDepth) {
    Image src(6, 4, 24);
    for (const char *name : {"BMP", "JPEG", "PNG", "TIFF"}) {
        std::vector<uint8_t> file = encode(codec(name), src);
        // One column too narrow, and the right size at the wrong depth. For the depth just the
        // failure is tested, not which code it gives.
        Image small(5, 4, 24), idx(6, 4, 8);
        EXPECT_EQ(IMGKIT_SIZE_MISMATCH, codec(name).load(file.data(), file.size(), small.p())) << name;
        EXPECT_NE(IMGKIT_OK, codec(name).load(file.data(), file.size(), idx.p())) << name;
    }
}

TEST(ImgkitDamagedHeaders, Tga) {
    Image src(5, 3, 24);
    fill_pattern(src);
    const std::string path = temp_path("damaged.tga");
    ASSERT_EQ(IMGKIT_OK, imgkit_savetga(sondrel_test::ProgramText(path).c_str(), src.p(), IMGKIT_TGA_RLE));
    const std::vector<uint8_t> good = read_file(path);
    struct Case {
        const char *what;
        void (*damage)(std::vector<uint8_t> &);
        int code;
    };
    // The TGA header is 18 bytes: id length at 0, colour map type at 1, image type at 2, map
    // length at 5, entry size at 7, width at 12, height at 14 and depth at 16. Byte 18 starts the
    // first packet, where 0xFF means a run of 128 pixels in an image of 15.
    const Case cases[] = {
        {"truncated", [](std::vector<uint8_t> &v) { v.resize(v.size() - 3); }, IMGKIT_BAD_DATA},
        {"header only", [](std::vector<uint8_t> &v) { v.resize(18); }, IMGKIT_BAD_DATA},
        {"short header", [](std::vector<uint8_t> &v) { v.resize(10); }, IMGKIT_BAD_FORMAT},
        {"packet past the last pixel", [](std::vector<uint8_t> &v) { v[18] = 0xFF; }, IMGKIT_BAD_DATA},
        {"image type 7", [](std::vector<uint8_t> &v) { v[2] = 7; }, IMGKIT_BAD_FORMAT},
        {"12 bits", [](std::vector<uint8_t> &v) { v[16] = 12; }, IMGKIT_BAD_BPP},
        {"id longer than the file",
         [](std::vector<uint8_t> &v) {
             v[0] = 255;
             v.resize(100);
         },
         IMGKIT_BAD_DATA},
        {"colour map past the end",
         [](std::vector<uint8_t> &v) {
             // An 8-bit image with a map of 256 entries of 3 bytes needs 768 bytes after the
             // header, more than this small file has.
             v[1] = 1;
             v[2] = 1;
             v[7] = 24;
             put16(v, 5, 256);
             v[16] = 8;
         },
         IMGKIT_BAD_DATA},
        {"zero width", [](std::vector<uint8_t> &v) { put16(v, 12, 0); }, IMGKIT_BAD_DIMENSIONS},
        {"huge",
         [](std::vector<uint8_t> &v) {
             put16(v, 12, 65535);
             put16(v, 14, 65535);
         },
         IMGKIT_TOO_LARGE},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> v = good;
        c.damage(v);
        // The TGA calls take a path and not a buffer, so each damaged copy has to be written out
        // first.
        write_file(path, v);
        IMGKIT_FILEINFO info;
        int rc = imgkit_tgainfo(sondrel_test::ProgramText(path).c_str(), &info);
        if (rc == IMGKIT_OK) {
            Image img(info.width, info.height, 24);
            rc = imgkit_loadtga(sondrel_test::ProgramText(path).c_str(), img.p());
        }
        EXPECT_EQ(c.code, rc) << c.what;
    }
    std::remove(path.c_str());
    IMGKIT_FILEINFO info;
    EXPECT_EQ(IMGKIT_BAD_OPEN,
              imgkit_tgainfo(sondrel_test::ProgramText(temp_path("missing.tga")).c_str(), &info));
    Image img(5, 3, 24);
    EXPECT_EQ(IMGKIT_BAD_OPEN,
              imgkit_loadtga(sondrel_test::ProgramText(temp_path("missing.tga")).c_str(), img.p()));
}
