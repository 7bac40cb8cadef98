// GIF files through giflib: the first image of a file, and single-image files without
// transparency or interlace.

#include "imgkit_internal.h"

#include <gif_lib.h>

#include <algorithm>
#include <vector>

using namespace imgkit_detail;

namespace {

// Reads and writes GIF data in memory by giving giflib callbacks that work on a Reader or a
// Writer. The info and load calls check the signature, open a Decoder and take the size from the
// logical screen; loading then places the first image on a canvas of palette indices and passes
// that canvas, bottom row first, to a RowSink. Saving builds a colour table, encodes the rows from
// the top and hands the collected bytes to the caller's block. The read callback returns a short
// count at the end of the data, which giflib treats as a failed read.
int read_fn(GifFileType *gif, GifByteType *out, int n) {
    auto *r = static_cast<Reader *>(gif->UserData);
    size_t take = std::min(size_t(n < 0 ? 0 : n), r->remaining());
    r->bytes(out, take);
    return int(take);
}

int write_fn(GifFileType *gif, const GifByteType *data, int n) {
    static_cast<Writer *>(gif->UserData)->put(data, size_t(n));
    return n;
}

bool has_signature(const void *buf, size_t size) {
    const auto *p = static_cast<const uint8_t *>(buf);
    // The size test comes before the byte tests, so a shorter buffer is never read past its end.
    // Both GIF87a and GIF89a are accepted.
    return buf && size >= 6 && p[0] == 'G' && p[1] == 'I' && p[2] == 'F' && p[3] == '8' &&
           (p[4] == '7' || p[4] == '9') && p[5] == 'a';
}

// An open decoder, closed by the destructor.
struct Decoder {
    Reader reader;
    GifFileType *gif = nullptr;
    Decoder(const void *buf, size_t size) : reader(buf, size) {
        int err = 0;
        // DGifOpen reads the signature and the screen descriptor at once through read_fn, so
        // reader has to be initialised by then, and the screen size is known as soon as gif is
        // non-null.
        gif = DGifOpen(&reader, read_fn, &err);
    }
    ~Decoder() {
        int err = 0;
        if (gif)
            DGifCloseFile(gif, &err);
    }
};

int screen_info(GifFileType *gif, IMGKIT_FILEINFO *info) {
    int rc = check_decoded_size(gif->SWidth, gif->SHeight);
    if (rc)
        return rc;
    int colors = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
    info->width = gif->SWidth;
    info->height = gif->SHeight;
    info->colors = colors;
    // Only a global table of exactly two colours is reported as 1 bit. A file with no global table
    // has colors = 0 and is reported as 8 bits.
    info->bits_per_pixel = colors == 2 ? 1 : 8;
    return IMGKIT_OK;
}

} // namespace

int imgkit_gifinfofrombuffer(const void *buf, size_t size, IMGKIT_FILEINFO *info) {
    if (!info)
        return IMGKIT_BAD_VALUE;
    *info = IMGKIT_FILEINFO{};
    if (!has_signature(buf, size))
        return IMGKIT_BAD_FORMAT;
    Decoder d(buf, size);
    if (!d.gif)
        return IMGKIT_GIF_ERROR;
    IMGKIT_FILEINFO out;
    int rc = screen_info(d.gif, &out);
    if (!rc)
        *info = out;
    return rc;
}

int imgkit_loadgiffrombuffer(const void *buf, size_t size, IMGKIT_IMAGE *img) {
    if (!valid(img))
        return IMGKIT_BAD_IMAGE;
    if (!has_signature(buf, size))
        return IMGKIT_BAD_FORMAT;
    Decoder d(buf, size);
    if (!d.gif)
        return IMGKIT_GIF_ERROR;
    GifFileType *gif = d.gif;
    IMGKIT_FILEINFO info;
    int rc = screen_info(gif, &info);
    if (rc)
        return rc;
    const int32_t w = info.width, h = info.height;
    if (w != imgkit_width(img) || h != imgkit_height(img))
        return IMGKIT_SIZE_MISMATCH;

    // Skip extensions up to the first image; every step consumes input, so this ends.
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return IMGKIT_GIF_ERROR;
        if (type == IMAGE_DESC_RECORD_TYPE)
            break;
        if (type == TERMINATE_RECORD_TYPE)
            return IMGKIT_BAD_DATA;
        if (type == EXTENSION_RECORD_TYPE) {
            int code;
            GifByteType *ext;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR)
                return IMGKIT_GIF_ERROR;
            // An extension is a chain of data blocks; giflib sets ext to null after the last one.
            // The chain has to be read to its end before the next record type can be read.
            while (ext)
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR)
                    return IMGKIT_GIF_ERROR;
        }
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return IMGKIT_GIF_ERROR;
    const GifImageDesc &desc = gif->Image;
    if (desc.Width <= 0 || desc.Height <= 0 || desc.Left < 0 || desc.Top < 0 ||
        int64_t(desc.Width) * desc.Height > IMGKIT_MAX_DECODED_PIXELS)
        return IMGKIT_BAD_DATA;
    // The image's own colour table takes precedence over the global one. It can be larger than the
    // table screen_info looked at, so the depth test below uses this count.
    const ColorMapObject *map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    IMGKIT_RGBQUAD pal[256] = {};
    int ncolors = 256;
    if (map && map->ColorCount > 0 && map->ColorCount <= 256) {
        ncolors = map->ColorCount;
        for (int i = 0; i < ncolors; ++i)
            pal[i] = IMGKIT_RGBQUAD{map->Colors[i].Blue, map->Colors[i].Green, map->Colors[i].Red, 0};
    } else {
        gray_ramp(pal, 256);
    }
    // A two-colour file may load into a 1-bit image; a larger palette needs 8 bits.
    if (imgkit_bits(img) == 1 && ncolors > 2)
        return IMGKIT_BAD_BPP;

    // The canvas starts at the background colour; the image is placed on it, clipped.
    int bg = gif->SBackGroundColor < ncolors ? gif->SBackGroundColor : 0;
    // The canvas has the size of the logical screen, which may be larger or smaller than the image
    // placed on it. Its rows run from the top.
    std::vector<uint8_t> canvas(size_t(w) * size_t(h), uint8_t(bg));
    std::vector<GifPixelType> line(size_t(desc.Width));
    std::vector<int> order;
    if (desc.Interlace) {
        // Interlaced lines arrive in four passes. For a height of 10 the order is 0,8, then 4,
        // then 2,6, then 1,3,5,7,9.
        static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < desc.Height; y += step[pass])
                order.push_back(y);
    } else {
        for (int y = 0; y < desc.Height; ++y)
            order.push_back(y);
    }
    for (int y : order) {
        if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
            return IMGKIT_BAD_DATA;
        // A line below the canvas is dropped only after it has been decoded: the data is one
        // continuous stream, and with interlacing a later line can be visible again.
        int64_t cy = int64_t(desc.Top) + y;
        if (cy >= h)
            continue;
        for (int x = 0; x < desc.Width; ++x) {
            int64_t cx = int64_t(desc.Left) + x;
            if (cx < w)
                canvas[size_t(cy) * size_t(w) + size_t(cx)] = line[size_t(x)];
        }
    }
    RowSink sink;
    rc = sink.begin_indexed(img, pal, ncolors, map == nullptr || is_gray_ramp(pal, ncolors));
    if (rc)
        return rc;
    for (int32_t y = 0; y < h; ++y)
        sink.store_indices(y, canvas.data() + size_t(h - 1 - y) * size_t(w));
    return IMGKIT_OK;
}

int imgkit_savegiftobuffer(const IMGKIT_IMAGE *img, IMGKIT_BLOCK *out) {
    int rc = begin_save(img, DEPTH_1 | DEPTH_8, out);
    if (rc)
        return rc;
    const int bits = imgkit_bits(img);
    const int32_t w = imgkit_width(img), h = imgkit_height(img);
    // GIF stores width and height in 16-bit fields.
    if (w > 65535 || h > 65535)
        return IMGKIT_BAD_DIMENSIONS;

    // The colour table is a power of two that holds the palette and every index used.
    int used = colors_to_write(img);
    int size = 2;
    // Doubling from 2 gives the smallest table that fits: 1 used colour gives 2 entries, 5 give 8.
    // The entries beyond the used ones stay black.
    while (size < used)
        size *= 2;
    std::vector<GifColorType> colors(size_t(size), GifColorType{0, 0, 0});
    for (int i = 0; i < used; ++i)
        colors[size_t(i)] =
            GifColorType{img->palette[i].rgbRed, img->palette[i].rgbGreen, img->palette[i].rgbBlue};
    ColorMapObject *map = GifMakeMapObject(size, colors.data());
    if (!map)
        return IMGKIT_NO_MEMORY;

    Writer wr;
    int err = 0;
    GifFileType *gif = EGifOpen(&wr, write_fn, &err);
    if (!gif) {
        GifFreeMapObject(map);
        return IMGKIT_GIF_ERROR;
    }
    // The number of bits that address the table, for example 3 for 8 entries.
    int depth = GifBitSize(size);
    bool ok = EGifPutScreenDesc(gif, w, h, depth, 0, map) != GIF_ERROR &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) != GIF_ERROR;
    std::vector<GifPixelType> line(static_cast<size_t>(w));
    // Rows are written from the top of the picture, which is the last row in memory. The loop
    // stops at the first failed line.
    for (int32_t y = h - 1; ok && y >= 0; --y) {
        const uint8_t *r = row(img, y);
        for (int32_t x = 0; x < w; ++x)
            line[size_t(x)] = bits == 1 ? GifPixelType(bit_at(r, x)) : r[x];
        ok = EGifPutLine(gif, line.data(), w) != GIF_ERROR;
    }
    // Closing writes the file's trailer and releases the encoder, so it runs after a failure too
    // and has to come before the bytes are handed over. An error here fails the save as well.
    if (EGifCloseFile(gif, &err) == GIF_ERROR)
        ok = false;
    GifFreeMapObject(map);
    if (!ok)
        return IMGKIT_GIF_ERROR;
    return to_block(wr.bytes, out);
}
