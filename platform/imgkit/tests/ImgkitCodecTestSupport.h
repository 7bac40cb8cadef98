/*
 * Lets a test pick an in-memory codec by name and call its info, load and save steps through one
 * set of signatures. codec finds the entry, encode runs its save on a test image and returns the
 * bytes, and those can go straight back to info or load. For code that takes paths, temp_path
 * makes a name, and write_file and read_file move whole byte vectors to and from disk.
 */
#pragma once
// The kit's in-memory codecs behind one table, for tests that run every format the same way,
// and file helpers for the TGA functions and the outside reader. The helpers' names are the
// system's; the TGA functions take the program's (ProgramText).

#include "ImgkitTestSupport.h"
#include "SondrelProgramText.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace imgkit_test {

struct Codec {
    const char *name;
    int (*info)(const void *, size_t, IMGKIT_FILEINFO *);
    int (*load)(const void *, size_t, IMGKIT_IMAGE *);
    int (*save)(const IMGKIT_IMAGE *, IMGKIT_BLOCK *);
};

inline const Codec &codec(const std::string &name) {
    // Static, so the reference handed back stays valid after the call.
    static const Codec codecs[] = {
        {"BMP", imgkit_bmpinfofrombuffer, imgkit_loadbmpfrombuffer,
         [](const IMGKIT_IMAGE *i, IMGKIT_BLOCK *b) {
             return imgkit_savebmptobuffer(i, IMGKIT_BMP_NONE, b);
         }},
        {"RLE8", imgkit_bmpinfofrombuffer, imgkit_loadbmpfrombuffer,
         [](const IMGKIT_IMAGE *i, IMGKIT_BLOCK *b) {
             // Only the save differs from the BMP entry; the same reader takes both forms.
             return imgkit_savebmptobuffer(i, IMGKIT_BMP_RLE8, b);
         }},
        {"GIF", imgkit_gifinfofrombuffer, imgkit_loadgiffrombuffer, imgkit_savegiftobuffer},
        {"JPEG", imgkit_jpeginfofrombuffer, imgkit_loadjpgfrombuffer,
         [](const IMGKIT_IMAGE *i, IMGKIT_BLOCK *b) { return imgkit_savejpgtobuffer(i, 90, b); }},
        {"PNG", imgkit_pnginfofrombuffer,
         [](const void *p, size_t n, IMGKIT_IMAGE *i) {
             return imgkit_loadpngfrombufferwithalpha(p, n, i, nullptr);
         },
         imgkit_savepngtobuffer},
        {"TIFF", imgkit_tiffinfofrombuffer, imgkit_loadtiffrombuffer, imgkit_savetiftobuffer},
    };
    for (const Codec &c : codecs)
        if (name == c.name)
            return c;
    // Marks the test failed but goes on; the first entry is returned so that the caller still has
    // a codec.
    ADD_FAILURE() << "no codec " << name;
    return codecs[0];
}

inline std::vector<uint8_t> encode(const Codec &c, const Image &img) {
    IMGKIT_BLOCK b;
    EXPECT_EQ(IMGKIT_OK, c.save(img.p(), &b)) << c.name;
    return block_bytes(b);
}

// The same name gives the same path, so tests that may run together need different names.
inline std::string temp_path(const std::string &name) {
    return ::testing::TempDir() + "imgkit_" + name;
}

inline void write_file(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that can't be opened gives an empty vector, not a failure.
inline std::vector<uint8_t> read_file(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

} // namespace imgkit_test
