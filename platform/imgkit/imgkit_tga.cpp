// TGA files by name: colour-mapped, true-colour and gray images, plain or run-length encoded;
// written as 24-bit true colour.

#include "imgkit_internal.h"
#include "w32_kernel.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace imgkit_detail;

namespace {

// Header fields in file order, without the origin, which is skipped. In type, 1, 2 and 3 are
// indexed, true-colour and gray, and adding 8 gives the run-length form of each.
struct Header {
    uint8_t id_length = 0, map_type = 0, type = 0;
    uint16_t map_first = 0, map_length = 0;
    uint8_t map_entry_bits = 0;
    uint16_t width = 0, height = 0;
    uint8_t bits = 0, descriptor = 0;
};

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};

// Finds the length by seeking to the end and refuses an over-large file before out is sized. An
// empty file gives an empty vector and IMGKIT_OK; parse_header then rejects it at the first byte.
int read_file(const char *name, std::vector<uint8_t> &out) {
    if (!name)
        return IMGKIT_BAD_OPEN;
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(W32SI_SystemPath(name).c_str(), "rb"));
    if (!f)
        return IMGKIT_BAD_OPEN;
    if (std::fseek(f.get(), 0, SEEK_END) != 0)
        return IMGKIT_BAD_READ;
    long size = std::ftell(f.get());
    if (size < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0)
        return IMGKIT_BAD_READ;
    if (size > IMGKIT_MAX_FILE_BYTES)
        return IMGKIT_TOO_LARGE;
    out.resize(size_t(size));
    if (size && std::fread(out.data(), 1, out.size(), f.get()) != out.size())
        return IMGKIT_BAD_READ;
    return IMGKIT_OK;
}

// Writes a whole file: into a new temporary file beside it, flushed, then renamed over the
// name, so an existing file is never left half written.
int write_file_replacing(const char *name, const std::vector<uint8_t> &bytes) {
    // Exclusive create with the usual permissions (the umask applies); a name taken is skipped.
    static unsigned counter = 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The name is the target's own plus a suffix, so both lie in one directory and the rename
        // doesn't have to cross file systems.
        temp = W32SI_SystemPath(name) + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return IMGKIT_BAD_OPEN;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    // fsync comes before the rename so that the name is not switched to data still waiting to
    // reach the disk.
    bool ok = done == bytes.size() && ::fsync(fd) == 0;
    // close stands left of && so that the descriptor is closed even when a write or fsync has
    // failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), W32SI_SystemPath(name).c_str()) != 0) {
        ::unlink(temp.c_str());
        return IMGKIT_BAD_WRITE;
    }
    return IMGKIT_OK;
}

// Reads and checks the header and skips the image id; r is then at the colour map.
int parse_header(Reader &r, Header &h) {
    // The order of these calls is the file's layout, 18 bytes in all; skip(4) passes over the x
    // and y origin, which decoding ignores.
    if (!r.u8(h.id_length) || !r.u8(h.map_type) || !r.u8(h.type) || !r.u16(h.map_first) ||
        !r.u16(h.map_length) || !r.u8(h.map_entry_bits) || !r.skip(4) || !r.u16(h.width) ||
        !r.u16(h.height) || !r.u8(h.bits) || !r.u8(h.descriptor))
        return IMGKIT_BAD_FORMAT;
    if (h.map_type > 1)
        return IMGKIT_BAD_FORMAT;
    switch (h.type) {
    case 1:
    case 9:
        if (h.map_type != 1 || h.bits != 8)
            return IMGKIT_BAD_DATA;
        break;
    case 2:
    case 10:
        if (h.bits != 15 && h.bits != 16 && h.bits != 24 && h.bits != 32)
            return IMGKIT_BAD_BPP;
        break;
    case 3:
    case 11:
        if (h.bits != 8)
            return IMGKIT_BAD_BPP;
        break;
    default:
        return IMGKIT_BAD_FORMAT;
    }
    // A map is checked even when the pixels don't use it, because decode needs its entry size to
    // step over it.
    if (h.map_type == 1 && h.map_entry_bits != 15 && h.map_entry_bits != 16 && h.map_entry_bits != 24 &&
        h.map_entry_bits != 32)
        return IMGKIT_BAD_DATA;
    int rc = check_decoded_size(h.width, h.height);
    if (rc)
        return rc;
    if (!r.skip(h.id_length))
        return IMGKIT_BAD_DATA;
    return IMGKIT_OK;
}

// One colour of 15, 16, 24 or 32 bits, as BGRA.
void read_color(const uint8_t *p, int bits, uint8_t *bgra) {
    if (bits <= 16) {
        // Little-endian, five bits a channel with blue lowest; the top bit is ignored. Multiplying
        // by 255 before dividing by 31 spreads 0..31 over 0..255: bytes 00 42 give v = 0x4200, so
        // blue is 0, and green and red are 16, which becomes 131.
        unsigned v = unsigned(p[0] | p[1] << 8);
        bgra[0] = uint8_t((v & 31) * 255 / 31);
        bgra[1] = uint8_t(((v >> 5) & 31) * 255 / 31);
        bgra[2] = uint8_t(((v >> 10) & 31) * 255 / 31);
        bgra[3] = 255;
    } else {
        bgra[0] = p[0];
        bgra[1] = p[1];
        bgra[2] = p[2];
        bgra[3] = bits == 32 ? p[3] : 255;
    }
}

int info_from(const std::vector<uint8_t> &bytes, IMGKIT_FILEINFO *info) {
    Reader r(bytes.data(), bytes.size());
    Header h;
    int rc = parse_header(r, h);
    if (rc)
        return rc;
    info->width = h.width;
    info->height = h.height;
    info->bits_per_pixel = h.bits == 15 ? 16 : h.bits;
    info->colors = h.map_type == 1 ? h.map_length : 0;
    info->compression = h.type;
    info->has_alpha = h.bits == 32;
    return IMGKIT_OK;
}

int decode(const std::vector<uint8_t> &bytes, IMGKIT_IMAGE *img) {
    Reader r(bytes.data(), bytes.size());
    Header h;
    int rc = parse_header(r, h);
    if (rc)
        return rc;
    // The caller's image must already have the file's dimensions, which imgkit_tgainfo reports;
    // nothing is resized here.
    if (h.width != imgkit_width(img) || h.height != imgkit_height(img))
        return IMGKIT_SIZE_MISMATCH;

    // The colour map (entries from map_first on are what pixel values index).
    IMGKIT_RGBQUAD pal[256] = {};
    // Rounded up to whole bytes: 15 bits give (15 + 7) / 8 = 2.
    const size_t entry = (size_t(h.map_entry_bits) + 7) / 8;
    if (h.map_type == 1) {
        const uint8_t *m = r.here();
        // The whole map is passed over, even for true-colour pixels, so that r stands at the pixel
        // data; m keeps the start for the loop below.
        if (!r.skip(entry * h.map_length))
            return IMGKIT_BAD_DATA;
        for (int i = 0; i < h.map_length; ++i) {
            // An 8-bit index can't reach past 255: with map_first 250 and 10 entries, 250 to 255
            // are filled and the other four dropped.
            int at = h.map_first + i;
            if (at > 255)
                break;
            uint8_t c[4];
            read_color(m + entry * size_t(i), h.map_entry_bits, c);
            pal[at] = IMGKIT_RGBQUAD{c[0], c[1], c[2], 0};
        }
    }
    // Gray pixels go the same way as indices, with a gray ramp put in place of whatever map the
    // file had.
    const bool indexed = h.type == 1 || h.type == 9 || h.type == 3 || h.type == 11;
    const bool gray = h.type == 3 || h.type == 11;
    if (gray)
        gray_ramp(pal, 256);
    const bool rle = h.type >= 9;
    const size_t px = (size_t(h.bits) + 7) / 8;
    const size_t count = size_t(h.width) * h.height;

    // Expand the pixels in file order.
    std::vector<uint8_t> raw(count * px);
    if (!rle) {
        if (!r.bytes(raw.data(), raw.size()))
            return IMGKIT_BAD_DATA;
    } else {
        size_t done = 0;
        while (done < count) {
            uint8_t head;
            if (!r.u8(head))
                return IMGKIT_BAD_DATA;
            // The low seven bits hold the pixel count less one and the high bit marks a repeat:
            // 0x83 means one stored pixel used four times, 0x03 four stored pixels. Packets may
            // run over a row end, since only the total is checked.
            size_t n = size_t(head & 0x7F) + 1;
            // Keeps both branches below inside raw, which holds exactly count pixels.
            if (n > count - done)
                return IMGKIT_BAD_DATA;
            if (head & 0x80) {
                const uint8_t *v = r.here();
                if (!r.skip(px))
                    return IMGKIT_BAD_DATA;
                for (size_t k = 0; k < n; ++k)
                    std::memcpy(&raw[(done + k) * px], v, px);
            } else if (!r.bytes(&raw[done * px], n * px)) {
                return IMGKIT_BAD_DATA;
            }
            done += n;
        }
    }

    // img is first written to from here on, so the data errors above leave it as it was.
    RowSink sink;
    rc = indexed ? sink.begin_indexed(img, pal, 256, gray) : sink.begin_color(img);
    if (rc)
        return rc;
    const bool top_down = h.descriptor & 0x20, right_left = h.descriptor & 0x10;
    const int32_t w = h.width;
    std::vector<uint8_t> line(size_t(w) * 4);
    for (int32_t y = 0; y < h.height; ++y) {
        // y counts from the bottom row, so a top-down file is read from its last row: with height
        // 3, y = 0 takes row 2.
        const uint8_t *s = &raw[size_t(top_down ? h.height - 1 - y : y) * size_t(w) * px];
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t *p = s + size_t(right_left ? w - 1 - x : x) * px;
            if (indexed)
                line[size_t(x)] = p[0];
            else
                read_color(p, h.bits, &line[size_t(x) * 4]);
        }
        if (indexed)
            sink.store_indices(y, line.data());
        else
            sink.store_bgra(y, line.data());
    }
    return IMGKIT_OK;
}

// Encodes one row of BGR pixels as run-length packets of up to 128 pixels.
void encode_row(const uint8_t *p, int32_t w, Writer &out) {
    auto same = [&](int32_t a, int32_t b) { return std::memcmp(p + 3 * a, p + 3 * b, 3) == 0; };
    int32_t i = 0;
    while (i < w) {
        int32_t run = 1;
        // A run stops at 128 because the count less one must fit in seven bits.
        while (i + run < w && run < 128 && same(i, i + run))
            ++run;
        if (run >= 2) {
            out.u8(0x80 | unsigned(run - 1));
            out.put(p + 3 * i, 3);
            i += run;
            continue;
        }
        int32_t j = i + 1;
        // A literal ends before a pixel that equals its successor, leaving that pair to start a
        // run. For A B C C C, j stops at 2: the literal has head 1 with A B, then comes 0x82 with
        // C.
        while (j < w && j - i < 128 && !(j + 1 < w && same(j, j + 1)))
            ++j;
        out.u8(unsigned(j - i - 1));
        out.put(p + 3 * i, size_t(j - i) * 3);
        i = j;
    }
}

} // namespace

// info is cleared before the file is read and filled only on success, so a failed read or parse
// leaves the defaults.
int imgkit_tgainfo(const char *filename, IMGKIT_FILEINFO *info) {
    if (!info)
        return IMGKIT_BAD_VALUE;
    *info = IMGKIT_FILEINFO{};
    std::vector<uint8_t> bytes;
    int rc = read_file(filename, bytes);
    if (rc)
        return rc;
    IMGKIT_FILEINFO out;
    rc = info_from(bytes, &out);
    if (!rc)
        *info = out;
    return rc;
}

int imgkit_loadtga(const char *filename, IMGKIT_IMAGE *img) {
    if (!valid(img))
        return IMGKIT_BAD_IMAGE;
    std::vector<uint8_t> bytes;
    int rc = read_file(filename, bytes);
    if (rc)
        return rc;
    return decode(bytes, img);
}

int imgkit_savetga(const char *filename, const IMGKIT_IMAGE *img, int compression) {
    int rc = check_one(img, DEPTH_24);
    if (rc)
        return rc;
    if (compression != IMGKIT_TGA_NONE && compression != IMGKIT_TGA_RLE)
        return IMGKIT_BAD_VALUE;
    const int32_t w = imgkit_width(img), h = imgkit_height(img);
    // The header holds each dimension in 16 bits.
    if (w > 65535 || h > 65535)
        return IMGKIT_BAD_DIMENSIONS;
    if (!filename)
        return IMGKIT_BAD_OPEN;
    Writer f;
    f.u8(0);
    f.u8(0);
    f.u8(compression == IMGKIT_TGA_RLE ? 10 : 2);
    f.put("\0\0\0\0\0", 5); // no colour map
    f.u16(0);               // origin
    f.u16(0);
    f.u16(unsigned(w));
    f.u16(unsigned(h));
    f.u8(24);
    f.u8(0); // bottom-left origin, rows as the image stores them
    // Rows are encoded one at a time, so no packet crosses a row end; the plain form writes w * 3
    // bytes a row and so leaves out any row padding.
    for (int32_t y = 0; y < h; ++y) {
        if (compression == IMGKIT_TGA_RLE)
            encode_row(row(img, y), w, f);
        else
            f.put(row(img, y), size_t(w) * 3);
    }
    return write_file_replacing(filename, f.bytes);
}
