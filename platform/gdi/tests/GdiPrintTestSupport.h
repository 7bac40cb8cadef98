#pragma once
// Helpers of the tests of printed pages: poppler's tools run when present, pages they render read
// back as RGB pictures, and renderings compared with a raster of the same drawing, where
// antialiasing may differ at edges only.

#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline bool havePoppler() {
    return sondrel_test::ProgramOnPath("pdftoppm") && sondrel_test::ProgramOnPath("pdftotext") &&
           sondrel_test::ProgramOnPath("pdffonts");
}

#define SKIP_WITHOUT_POPPLER()                                                                               \
    do {                                                                                                     \
        if (!havePoppler())                                                                                  \
            GTEST_SKIP()                                                                                     \
                << "poppler-utils (pdftoppm, pdftotext, pdffonts) not installed: PDF checks skipped";        \
    } while (0)

inline std::string readFile(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a poppler tool writes to its standard output.
inline std::string run(const std::vector<std::string> &arguments) {
    return sondrel_test::StandardOutput(arguments);
}

inline int countOf(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// An RGB picture read from a binary PPM.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    const unsigned char *at(int x, int y) const { return &rgb[((size_t)y * (size_t)w + (size_t)x) * 3]; }
};

inline Picture readPpm(const std::filesystem::path &p) {
    Picture pic;
    std::ifstream in(p, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> pic.w >> pic.h >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255 || pic.w <= 0 || pic.h <= 0)
        return {};
    pic.rgb.resize((size_t)pic.w * (size_t)pic.h * 3);
    in.read(reinterpret_cast<char *>(pic.rgb.data()), (std::streamsize)pic.rgb.size());
    return pic;
}

// Pixels of two renderings that differ by more than the tolerance: all of them, and those not at
// an edge of the raster rendering (whose 3 x 3 neighbourhood is of one colour); and the number of
// edge pixels.
struct Difference {
    int differing = 0;
    int awayFromEdges = 0;
    int edges = 0;
};

inline Difference compare(const Picture &raster, const Picture &vector, int offset) {
    Difference d;
    constexpr int kTolerance = 48;
    for (int y = 1; y + 1 < raster.h; ++y) {
        for (int x = 1; x + 1 < raster.w; ++x) {
            const unsigned char *a = raster.at(x, y), *b = vector.at(x + offset, y + offset);
            bool uniform = true;
            for (int v = -1; v <= 1; ++v) {
                for (int u = -1; u <= 1; ++u)
                    uniform = uniform && std::memcmp(raster.at(x + u, y + v), a, 3) == 0;
            }
            d.edges += !uniform;
            int diff = 0;
            for (int c = 0; c < 3; ++c)
                diff = std::max(diff, std::abs(a[c] - b[c]));
            if (diff > kTolerance) {
                ++d.differing;
                d.awayFromEdges += uniform;
            }
        }
    }
    return d;
}
