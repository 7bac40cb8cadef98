#pragma once
// What the grid file benchmarks share: the 2000 x 2000 grid they write, and the peer's writing of
// its values as the library writes them, floats row by row for the binary form and one value a line
// at the grid's indent as "%.8g" of the float for the ASCII form.

#include "KV_Array2D.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace gridfile_bench {

constexpr int32_t N = 2000;

inline KV_Array2D<double> MakeValues() {
    KV_Array2D<double> v(N, N);
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j)
            v(i, j) = 40.0 + (i * 7 + j * 13) % 600 / 8.0 + j * 1e-4;
    return v;
}

// The binary form's values: the rows narrowed to floats and written with fwrite, row by row.
inline void PeerWriteBinaryValues(FILE *f, const KV_Array2D<double> &values) {
    std::vector<float> row(N);
    for (int32_t i = 0; i < N; ++i) {
        for (int32_t j = 0; j < N; ++j)
            row[static_cast<size_t>(j)] = static_cast<float>(values(i, j));
        std::fwrite(row.data(), 4, N, f);
    }
}

// The ASCII form's values, through std::to_chars into a buffer written with fwrite.
inline void PeerWriteAsciiValues(FILE *f, const KV_Array2D<double> &values) {
    std::vector<char> buffer(1 << 16);
    char *out = buffer.data();
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j) {
            if (out + 48 > buffer.data() + buffer.size()) {
                std::fwrite(buffer.data(), 1, static_cast<size_t>(out - buffer.data()), f);
                out = buffer.data();
            }
            std::memcpy(out, "\r\n    ", 6);
            out += 6;
            const double v = static_cast<float>(values(i, j));
            out = std::to_chars(out, out + 32, v, std::chars_format::general, 8).ptr;
        }
    std::fwrite(buffer.data(), 1, static_cast<size_t>(out - buffer.data()), f);
}

} // namespace gridfile_bench
