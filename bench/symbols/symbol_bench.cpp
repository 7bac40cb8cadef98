// Draws 100,000 point symbols (a geometric arrow, a library marker and a hollow circle) at 36
// headings onto a 4000 x 3000 image through the device-context canvas, so that every variant is
// made once and then served from the symbol image cache; then cairo paints the very same
// premultiplied images at the same points onto an image surface, the fairest peer for the blending.

#include "KVLOW_WIN_Core.h"
#include "KVPIC_Canvas.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KVPIC_Symbol.h"
#include "w32_gdiplus.h"
#include <w32_kernel.h>

#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {
// Measures the cost of drawing many small symbols with two drawing libraries from one shared list
// of placements. One picture object walks that list on the canvas. A second then uses a canvas to
// pull out each symbol at each heading with its hotspot, filling a table that the cairo loop
// indexes. The canvas passes must come before that extraction, or the first pass would not be the
// one that fills the cache.
constexpr int Width = 4000, Height = 3000;
constexpr int NumSymbols = 100000;
constexpr int NumHeadings = 36;

struct Placement {
    KV_Point<double> Point;
    int Symbol;
    int Heading;
};

std::vector<Placement> Placements() {
    std::vector<Placement> all;
    uint32_t seed = 12345;
    // Unsigned arithmetic wraps at 2^32, so the fixed seed yields the same sequence on each run:
    // the first draw is 87628868, which modulo 4000 gives 868.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < NumSymbols; ++i)
        all.push_back({KV_Point<double>(next() % Width, next() % Height), i % 3,
                       static_cast<int>(next() % NumHeadings)});
    return all;
}

struct SymbolPicture : KVPIC_Picture {
    const std::vector<KVPIC_Symbol> &Symbols;
    const std::vector<Placement> &Where;
    SymbolPicture(const std::vector<KVPIC_Symbol> &s, const std::vector<Placement> &w)
        : Symbols(s), Where(w) {}
    void RenderPicture(KVPIC_Canvas &canvas) const override {
        for (const Placement &p : Where) {
            KVPIC_SymbolDrawOptions o;
            // The index becomes degrees, so 35 gives 350. Heading is set before
            // UpdateHeadingToUse, and Collect does the same, so that both sides ask for matching
            // images.
            o.Heading = p.Heading * 10.0;
            o.UpdateHeadingToUse();
            Symbols[p.Symbol].Draw(canvas, p.Point, o);
        }
    }
};

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

int main() {
    KVLOW_WIN_SetInstanceHandle(::GetModuleHandleA(nullptr));
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
        std::fprintf(stderr, "GDI+ did not start\n");
        return 1;
    }
    // The position in this vector is Placement::Symbol. A fourth entry would also need the i % 3
    // in Placements, the 3 * NumHeadings table size and the s < 3 loop changed.
    const std::vector<KVPIC_Symbol> symbols = {KVPIC_Symbol(19, 10, KVR_Black, KVR_White, 2, 1),
                                               KVPIC_Symbol("Marker", 36, KVR_Color(160, 0, 0), KVR_White),
                                               KVPIC_Symbol(9, 8, KVR_Color(0, 0, 160), KVR_White, 2, 2)};
    const std::vector<Placement> where = Placements();
    KVPIC_PictureUtils_DrawOnImage::OptionsType options;
    options.SetImageSizeInPixels(KV_Point<int32_t>(Width, Height), 96);

    // Overwritten by each pass, so the final report uses the second pass, when the images are
    // already cached.
    double canvasSeconds = 0;
    for (int pass = 0; pass < 2; ++pass) { // the first pass also fills the cache
        const auto start = std::chrono::steady_clock::now();
        KVPIC_PictureUtils_DrawOnImage::DrawOnImage(SymbolPicture(symbols, where), options);
        canvasSeconds = Seconds(start);
        std::printf("canvas pass %d: %.3f s, symbol images made so far %lld\n", pass + 1, canvasSeconds,
                    static_cast<long long>(KVPIC_GetNumSymbolImagesMade()));
    }

    // The same images as cairo surfaces, made outside the timing.
    struct Variant {
        cairo_surface_t *Surface;
        KV_Point<double> Hotspot;
        // The surface points straight into this buffer without copying it, so the vector must not
        // be resized or freed while Surface is in use.
        std::vector<uint8_t> Pixels;
    };
    // Sized once to 108 entries and indexed as symbol * 36 + heading, so symbol 2 at heading 5 is
    // entry 77.
    std::vector<Variant> variants(3 * NumHeadings);
    {
        // GetSymbolAndHotspotToUse takes a canvas, and a picture receives one in RenderPicture.
        // That method is const but can still fill Out, which is a reference.
        struct Collect : KVPIC_Picture {
            const std::vector<KVPIC_Symbol> &Symbols;
            std::vector<Variant> &Out;
            Collect(const std::vector<KVPIC_Symbol> &s, std::vector<Variant> &o) : Symbols(s), Out(o) {}
            void RenderPicture(KVPIC_Canvas &canvas) const override {
                for (int s = 0; s < 3; ++s)
                    for (int h = 0; h < NumHeadings; ++h) {
                        KVPIC_SymbolDrawOptions o;
                        o.Heading = h * 10.0;
                        o.UpdateHeadingToUse();
                        KVIMG_Image image(KVIMG_Size(1, 1), 24);
                        Variant &v = Out[s * NumHeadings + h];
                        Symbols[s].GetSymbolAndHotspotToUse(canvas, o, image, v.Hotspot);
                        const int w = image.GetWidth(), ht = image.GetHeight();
                        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
                        v.Pixels.assign(static_cast<size_t>(stride) * ht, 0);
                        for (int y = 0; y < ht; ++y)
                            for (int x = 0; x < w; ++x) {
                                // Rows are flipped: cairo stores the top row first, so its row 0
                                // comes from image row ht - 1.
                                const KVR_Color c = image.GetPixelColor(x, ht - 1 - y);
                                const uint8_t a = image.GetBitsPerPixel() == 32
                                                      ? image.Get32BPPScanLine_ReadOnly(ht - 1 - y)[4 * x + 3]
                                                      : 255;
                                uint8_t *p = &v.Pixels[static_cast<size_t>(y) * stride + 4 * x];
                                // CAIRO_FORMAT_ARGB32 is a native-endian word with premultiplied
                                // colour, which a little-endian machine stores as blue, green,
                                // red, alpha. The colours are copied without a second
                                // multiplication.
                                p[0] = c.GetBlue(), p[1] = c.GetGreen(), p[2] = c.GetRed(), p[3] = a;
                            }
                        v.Surface = cairo_image_surface_create_for_data(v.Pixels.data(), CAIRO_FORMAT_ARGB32,
                                                                        w, ht, stride);
                    }
            }
        };
        KVPIC_PictureUtils_DrawOnImage::OptionsType small;
        // The 8 x 8 image serves only to obtain a canvas, with the same 96 setting as the timed
        // drawing.
        small.SetImageSizeInPixels(KV_Point<int32_t>(8, 8), 96);
        KVPIC_PictureUtils_DrawOnImage::DrawOnImage(Collect(symbols, variants), small);
    }
    cairo_surface_t *target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
    cairo_t *cr = cairo_create(target);
    const auto start = std::chrono::steady_clock::now();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const Placement &p : where) {
        const Variant &v = variants[p.Symbol * NumHeadings + p.Heading];
        // Shifts the image so that its hotspot lands on the point: a point at (100, 50) with
        // hotspot (8, 6) puts the image corner at (92, 44).
        cairo_set_source_surface(cr, v.Surface, p.Point.x - v.Hotspot.x, p.Point.y - v.Hotspot.y);
        cairo_paint(cr);
    }
    cairo_surface_flush(target);
    const double cairoSeconds = Seconds(start);
    std::printf(
        "%d symbols at %d headings on %d x %d: canvas %.3f s (%.2f us/symbol), cairo %.3f s, ratio %.2f\n",
        NumSymbols, NumHeadings, Width, Height, canvasSeconds, canvasSeconds * 1e6 / NumSymbols, cairoSeconds,
        canvasSeconds / cairoSeconds);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    // The surfaces go first, while variants still owns the pixels they point to.
    for (Variant &v : variants)
        cairo_surface_destroy(v.Surface);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
