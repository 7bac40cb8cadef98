#pragma once
// What the grid file benchmarks share: the 2000 x 2000 grid they write, and the peer's writing of
// its values as the library writes them, floats row by row for the binary form and one value a line
// at the grid's indent as "%.8g" of the float for the ASCII form. The peer does the work of the
// library's file write and no more: the values go into one buffer of BlockBytes, written with one
// call each time it fills (16 calls for the binary grid's 16 MB), into a new file beside the target
// that is flushed to the disk and renamed over it.

#include "KV_Array2D.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace gridfile_bench {

constexpr int32_t N = 2000;
constexpr size_t BlockBytes = 1 << 20;

inline KV_Array2D<double> MakeValues() {
    KV_Array2D<double> v(N, N);
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j)
            v(i, j) = 40.0 + (i * 7 + j * 13) % 600 / 8.0 + j * 1e-4;
    return v;
}

// The peer's buffer, written whole whenever a value might not fit, and at the end.
class PeerBlockWriter {
public:
    explicit PeerBlockWriter(int fd) : Fd(fd), Block(BlockBytes) {}
    PeerBlockWriter(const PeerBlockWriter &) = delete;
    PeerBlockWriter &operator=(const PeerBlockWriter &) = delete;

    // Room for at least `bytes` more, writing the block out first when needed.
    char *Reserve(size_t bytes) {
        if (Fill + bytes > Block.size())
            Flush();
        return Block.data() + Fill;
    }
    void Commit(char *end) { Fill = static_cast<size_t>(end - Block.data()); }
    // Writes what the block holds; false when the system refused some of it.
    bool Flush() {
        const char *p = Block.data();
        size_t left = Fill;
        while (left > 0) {
            const ssize_t n = write(Fd, p, left);
            if (n <= 0) {
                Failed = true;
                return false;
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        Fill = 0;
        return !Failed;
    }

private:
    int Fd;
    std::vector<char> Block;
    size_t Fill = 0;
    bool Failed = false;
};

// The binary form's values: the rows narrowed to floats.
inline void PeerPutBinaryValues(PeerBlockWriter &out, const KV_Array2D<double> &values) {
    for (int32_t i = 0; i < N; ++i) {
        const double *row = &values(i, 0);
        int32_t j = 0;
        while (j < N) {
            // As many values of the row as the block has room for.
            const int32_t part = std::min<int32_t>(N - j, static_cast<int32_t>(BlockBytes / 4));
            auto *to = reinterpret_cast<float *>(out.Reserve(static_cast<size_t>(part) * 4));
            for (int32_t k = 0; k < part; ++k)
                to[k] = static_cast<float>(row[j + k]);
            out.Commit(reinterpret_cast<char *>(to + part));
            j += part;
        }
    }
}

// The ASCII form's values, through std::to_chars straight into the block.
inline void PeerPutAsciiValues(PeerBlockWriter &out, const KV_Array2D<double> &values) {
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j) {
            char *p = out.Reserve(48);
            std::memcpy(p, "\r\n    ", 6);
            p = std::to_chars(p + 6, p + 48, static_cast<double>(static_cast<float>(values(i, j))),
                              std::chars_format::general, 8)
                    .ptr;
            out.Commit(p);
        }
}

// The peer's whole file write; false when any step failed.
inline bool PeerWriteFile(bool binary, const KV_Array2D<double> &values, const std::string &path) {
    const std::string temporary = path + "~peer";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    bool ok = false;
    {
        PeerBlockWriter out(fd);
        if (binary)
            PeerPutBinaryValues(out, values);
        else
            PeerPutAsciiValues(out, values);
        ok = out.Flush() && fsync(fd) == 0;
    }
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        std::remove(temporary.c_str());
    return ok;
}

} // namespace gridfile_bench
