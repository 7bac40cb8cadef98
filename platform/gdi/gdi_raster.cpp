// Raster operations: visible regions, fill sources, the ternary and binary raster operations,
// blits with format mapping, pattern blits and alpha blending.

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "gdi_internal.h"
#include "gdi_print_page.h"

namespace w32gdi {

RECT surfaceRect(const DC &dc) {
    RECT r{0, 0, dc.bitmap->width, dc.bitmap->height};
    if (dc.limit) {
        r.left = std::max(r.left, dc.limit->left);
        r.top = std::max(r.top, dc.limit->top);
        r.right = std::min(r.right, dc.limit->right);
        r.bottom = std::min(r.bottom, dc.limit->bottom);
    }
    return r;
}

bool visibleRegion(const DC &dc, pixman_region32_t *out) {
    pixman_region32_init(out);
    if (!dc.bitmap)
        return false;
    RECT r = surfaceRect(dc);
    if (r.right <= r.left || r.bottom <= r.top)
        return false;
    pixman_region32_fini(out);
    pixman_region32_init_rect(out, r.left, r.top, (unsigned)(r.right - r.left), (unsigned)(r.bottom - r.top));
    if (dc.hasClip) {
        pixman_region32_t clip;
        pixman_region32_init(&clip);
        pixman_region32_copy(&clip, &dc.clip);
        pixman_region32_translate(&clip, dc.origin.x, dc.origin.y);
        pixman_region32_intersect(out, out, &clip);
        pixman_region32_fini(&clip);
    }
    return pixman_region32_not_empty(out);
}

bool visibleDeviceBox(const DC &dc, pixman_box32_t *out) {
    pixman_region32_t vis;
    bool any = visibleRegion(dc, &vis);
    if (any) {
        const pixman_box32_t *e = pixman_region32_extents(&vis);
        *out = {e->x1 - dc.origin.x, e->y1 - dc.origin.y, e->x2 - dc.origin.x, e->y2 - dc.origin.y};
    }
    pixman_region32_fini(&vis);
    return any;
}

uint32_t applyRop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
    switch (rop) {
    case 0xCC:
        return s;
    case 0xF0:
        return p;
    case 0x00:
        return 0;
    case 0xFF:
        return 0xFFFFFFFFu;
    case 0x88:
        return s & d;
    case 0xEE:
        return s | d;
    case 0x66:
        return s ^ d;
    case 0x5A:
        return p ^ d;
    default:
        break;
    }
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if ((rop >> i) & 1)
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r;
}

uint32_t applyRop2(int rop2, uint32_t p, uint32_t d) {
    if (rop2 == R2_COPYPEN)
        return p;
    int table = rop2 - 1;
    uint32_t r = 0;
    for (int i = 0; i < 4; ++i) {
        if ((table >> i) & 1)
            r |= ((i & 2) ? p : ~p) & ((i & 1) ? d : ~d);
    }
    return r;
}

PatternSource solidSource(const DC &dc, COLORREF c) {
    PatternSource s;
    s.tile[0] = dc.bitmap ? dc.bitmap->fromColor(c) : 0;
    return s;
}

bool brushSource(const DC &dc, const Brush &brush, PatternSource *out) {
    if (brush.style == BS_NULL)
        return false;
    if (brush.style != BS_PATTERN || !brush.pattern || !dc.bitmap) {
        *out = solidSource(dc, brush.color);
        return true;
    }
    const Bitmap &p = *brush.pattern;
    const Bitmap &d = *dc.bitmap;
    out->w = p.width;
    out->h = p.height;
    out->tile.assign((size_t)p.width * (size_t)p.height, 0);
    out->originX = dc.origin.x;
    out->originY = dc.origin.y;
    bool same = p.samePixelFormat(d);
    uint32_t fg = d.fromColor(dc.textColor), bg = d.fromColor(dc.bkColor);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            uint32_t v = p.get(x, y);
            uint32_t t = (p.bpp == 1 && d.bpp != 1) ? (v ? bg : fg) : same ? v : d.fromColor(p.toColor(v));
            out->tile[(size_t)y * (size_t)p.width + (size_t)x] = t;
        }
    }
    return true;
}

void spansToRegion(const Spans &spans, pixman_region32_t *out) {
    pixman_region32_init_rects(out, spans.boxes.data(), (int)spans.boxes.size());
}

// Sets the pixels [x0, x1) of a row to one value: a plain store for the depths that take whole
// bytes, the bitmap's own setter for the others.
void fillRow(Bitmap &b, int y, int x0, int x1, uint32_t v) {
    BYTE *r = b.row(y);
    switch (b.bpp) {
    case 32:
        if (x1 > x0)
            std::fill_n(reinterpret_cast<uint32_t *>(r) + x0, x1 - x0, v);
        return;
    case 24: {
        // Four pixels are three words: the run is stored twelve bytes at a time.
        BYTE four[12];
        for (int k = 0; k < 12; k += 3) {
            four[k] = (BYTE)v;
            four[k + 1] = (BYTE)(v >> 8);
            four[k + 2] = (BYTE)(v >> 16);
        }
        BYTE *p = r + 3 * (size_t)x0;
        int n = x1 - x0;
        for (; n >= 4; n -= 4, p += 12)
            std::memcpy(p, four, 12);
        for (; n > 0; --n, p += 3)
            std::memcpy(p, four, 3);
        return;
    }
    default:
        for (int x = x0; x < x1; ++x)
            b.set(x, y, v);
        return;
    }
}

void paintRegion(DC &dc, const pixman_region32_t *deviceRgn, const PatternSource &src, int rop2) {
    pixman_region32_t vis, rgn;
    if (!visibleRegion(dc, &vis)) {
        pixman_region32_fini(&vis);
        return;
    }
    pixman_region32_init(&rgn);
    pixman_region32_copy(&rgn, deviceRgn);
    pixman_region32_translate(&rgn, dc.origin.x, dc.origin.y);
    pixman_region32_intersect(&rgn, &rgn, &vis);
    if (VectorPage *vp = vectorPage(dc); vp && !vp->recording)
        vp->damage(&rgn); // a printer page's bitmap pixels are its device pixels
    Bitmap &b = *dc.bitmap;
    uint32_t mask = b.valueMask();
    int n = 0;
    const pixman_box32_t *boxes = pixman_region32_rectangles(&rgn, &n);
    const bool solidCopy = rop2 == R2_COPYPEN && src.w == 1 && src.h == 1;
    for (int i = 0; i < n; ++i) {
        for (int y = boxes[i].y1; y < boxes[i].y2; ++y) {
            if (solidCopy) {
                fillRow(b, y, boxes[i].x1, boxes[i].x2, src.tile[0]);
                continue;
            }
            for (int x = boxes[i].x1; x < boxes[i].x2; ++x) {
                uint32_t p = src.at(x, y);
                b.set(x, y, rop2 == R2_COPYPEN ? p : (applyRop2(rop2, p, b.get(x, y)) & mask));
            }
        }
    }
    pixman_region32_fini(&rgn);
    pixman_region32_fini(&vis);
}

namespace {

bool ropUsesSource(uint8_t r) {
    return ((r & 0xCC) >> 2) != (r & 0x33);
}
bool ropUsesPattern(uint8_t r) {
    return ((r & 0xF0) >> 4) != (r & 0x0F);
}
bool ropUsesDest(uint8_t r) {
    return ((r & 0xAA) >> 1) != (r & 0x55);
}

// Maps source pixel values into destination pixel values.
class SourceMapper {
public:
    SourceMapper(const DC &dst, const DC &src, bool keepColorTable) : d_(*dst.bitmap), s_(*src.bitmap) {
        if (s_.bpp == 1 && d_.bpp != 1 && !keepColorTable) {
            mode_ = Mono;
            fg_ = d_.fromColor(dst.textColor);
            bg_ = d_.fromColor(dst.bkColor);
        } else if (s_.bpp != 1 && d_.bpp == 1) {
            mode_ = ToMono;
            srcBk_ = s_.fromColor(src.bkColor);
        } else if (s_.samePixelFormat(d_)) {
            mode_ = Raw;
        }
    }
    uint32_t operator()(uint32_t v) {
        switch (mode_) {
        case Raw:
            return v;
        case Mono:
            return v ? bg_ : fg_;
        case ToMono:
            return v == srcBk_ ? 1u : 0u;
        default:
            break;
        }
        auto it = cache_.find(v);
        if (it != cache_.end())
            return it->second;
        uint32_t r = d_.fromColor(s_.toColor(v));
        if (cache_.size() < 4096)
            cache_.emplace(v, r);
        return r;
    }

private:
    enum Mode { Raw, Mono, ToMono, Convert } mode_ = Convert;
    const Bitmap &d_;
    const Bitmap &s_;
    uint32_t fg_ = 0, bg_ = 0, srcBk_ = 0;
    std::unordered_map<uint32_t, uint32_t> cache_;
};

// A rectangle of logical coordinates in bitmap pixels, made positive; flip tells whether it
// was given mirrored. 64-bit, so that no coordinate the caller passes overflows.
struct Extent {
    int64_t x, y, w, h;
    bool flipX = false, flipY = false;
};

Extent toBitmapExtent(const DC &dc, int x, int y, int w, int h) {
    Extent e{(int64_t)x + dc.viewportOrg.x + dc.origin.x, (int64_t)y + dc.viewportOrg.y + dc.origin.y, w, h};
    if (e.w < 0) {
        e.x += e.w;
        e.w = -e.w;
        e.flipX = true;
    }
    if (e.h < 0) {
        e.y += e.h;
        e.h = -e.h;
        e.flipY = true;
    }
    return e;
}

// Source index for destination offset i of n, from a source extent of m (nearest sample).
inline int64_t mapIndex(int64_t i, int64_t n, int64_t m, bool flip) {
    if (flip)
        i = n - 1 - i;
    return (2 * i + 1) * m / (2 * n);
}

// Runs fn(dx, dy, sx, sy) for every destination pixel of the blit whose source pixel exists.
template <class F>
void forEachBlitPixel(const DC &dst, const Extent &de, const DC *src, const Extent &se, F fn) {
    pixman_region32_t vis;
    if (!visibleRegion(dst, &vis) || de.w == 0 || de.h == 0) {
        pixman_region32_fini(&vis);
        return;
    }
    // The destination rectangle cut to what is visible before it becomes a region.
    const pixman_box32_t *ext = pixman_region32_extents(&vis);
    int64_t x1 = std::max<int64_t>(de.x, ext->x1), y1 = std::max<int64_t>(de.y, ext->y1);
    int64_t x2 = std::min<int64_t>(de.x + de.w, ext->x2), y2 = std::min<int64_t>(de.y + de.h, ext->y2);
    if (x2 <= x1 || y2 <= y1) {
        pixman_region32_fini(&vis);
        return;
    }
    pixman_region32_t rgn;
    pixman_region32_init_rect(&rgn, (int)x1, (int)y1, (unsigned)(x2 - x1), (unsigned)(y2 - y1));
    pixman_region32_intersect(&rgn, &rgn, &vis);
    RECT sb = src ? surfaceRect(*src) : RECT{0, 0, 0, 0};
    bool flipX = de.flipX != se.flipX, flipY = de.flipY != se.flipY;
    // The source column of each destination column, worked out once for all rows rather than with
    // a division at every pixel.
    std::vector<int64_t> columns(src ? size_t(x2 - x1) : 0);
    for (size_t k = 0; k < columns.size(); ++k)
        columns[k] = se.x + mapIndex(x1 + int64_t(k) - de.x, de.w, se.w, flipX);
    int n = 0;
    const pixman_box32_t *boxes = pixman_region32_rectangles(&rgn, &n);
    for (int i = 0; i < n; ++i) {
        for (int y = boxes[i].y1; y < boxes[i].y2; ++y) {
            int64_t sy = src ? se.y + mapIndex(y - de.y, de.h, se.h, flipY) : 0;
            if (src && (sy < sb.top || sy >= sb.bottom))
                continue;
            for (int x = boxes[i].x1; x < boxes[i].x2; ++x) {
                int64_t sx = src ? columns[size_t(x - x1)] : 0;
                if (src && (sx < sb.left || sx >= sb.right))
                    continue;
                fn(x, y, (int)sx, (int)sy);
            }
        }
    }
    pixman_region32_fini(&rgn);
    pixman_region32_fini(&vis);
}

// The visible runs of an unscaled blit's destination rows whose source pixels lie on the source's
// surface: fn(y, x0, x1, sourceX0, sourceY), the source running along with the destination.
template <typename F>
void forEachBlitRow(const DC &dst, const Extent &de, const DC *src, const Extent &se, F fn) {
    pixman_region32_t vis;
    if (!visibleRegion(dst, &vis) || de.w == 0 || de.h == 0) {
        pixman_region32_fini(&vis);
        return;
    }
    pixman_region32_t rgn;
    const pixman_box32_t *ext = pixman_region32_extents(&vis);
    int64_t x1 = std::max<int64_t>(de.x, ext->x1), y1 = std::max<int64_t>(de.y, ext->y1);
    int64_t x2 = std::min<int64_t>(de.x + de.w, ext->x2), y2 = std::min<int64_t>(de.y + de.h, ext->y2);
    if (src) {
        // Destination columns and rows whose source lies on the source's surface.
        const RECT sb = surfaceRect(*src);
        x1 = std::max<int64_t>(x1, de.x + (sb.left - se.x));
        x2 = std::min<int64_t>(x2, de.x + (sb.right - se.x));
        y1 = std::max<int64_t>(y1, de.y + (sb.top - se.y));
        y2 = std::min<int64_t>(y2, de.y + (sb.bottom - se.y));
    }
    if (x2 <= x1 || y2 <= y1) {
        pixman_region32_fini(&vis);
        return;
    }
    pixman_region32_init_rect(&rgn, (int)x1, (int)y1, (unsigned)(x2 - x1), (unsigned)(y2 - y1));
    pixman_region32_intersect(&rgn, &rgn, &vis);
    int n = 0;
    const pixman_box32_t *boxes = pixman_region32_rectangles(&rgn, &n);
    for (int i = 0; i < n; ++i)
        for (int y = boxes[i].y1; y < boxes[i].y2; ++y)
            fn(y, boxes[i].x1, boxes[i].x2, (int)(se.x + (boxes[i].x1 - de.x)), (int)(se.y + (y - de.y)));
    pixman_region32_fini(&rgn);
    pixman_region32_fini(&vis);
}

// Pixels the source gives a blit, in the destination's colours, as a premultiplied image of the
// source rectangle; pixels outside the source's surface are left transparent.
cairo_surface_t *blitImage(const Bitmap &s, const Extent &se, RECT sb, SourceMapper &map, const Bitmap &d) {
    cairo_surface_t *img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (int)se.w, (int)se.h);
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS)
        return img;
    unsigned char *data = cairo_image_surface_get_data(img);
    int stride = cairo_image_surface_get_stride(img);
    for (int64_t y = 0; y < se.h; ++y) {
        auto *out = reinterpret_cast<uint32_t *>(data + (size_t)y * (size_t)stride);
        int64_t sy = se.y + y;
        for (int64_t x = 0; x < se.w; ++x) {
            int64_t sx = se.x + x;
            if (sx < sb.left || sx >= sb.right || sy < sb.top || sy >= sb.bottom) {
                out[x] = 0;
                continue;
            }
            COLORREF c = d.toColor(map(s.get((int)sx, (int)sy)));
            out[x] = 0xFF000000u | (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c);
        }
    }
    cairo_surface_mark_dirty(img);
    return img;
}

// Images larger than this are put down as raster patches of the page instead.
constexpr int64_t kMaxBlitImagePixels = int64_t(1) << 26;

// A blit on a vector page: plain copies of the source, of a solid brush, black and white are
// drawn as images and filled rectangles; false for raster operations that read the page or
// combine sources, for pattern brushes, and for shrinking that combines source pixels other than
// by averaging.
bool printBlit(DC &dst, const Extent &de, const Bitmap *s, const Extent &se, RECT sb, SourceMapper *map,
               uint8_t code, bool combine) {
    VectorPage *vp = vectorPage(dst);
    if (!vp || (code != 0xCC && code != 0xF0 && code != 0x00 && code != 0xFF))
        return false;
    if (code == 0xF0 && dst.brush->style == BS_PATTERN)
        return false; // viewers resample repeating patterns: a patch keeps the brush's pixels
    if (code == 0xF0 && dst.brush->style == BS_NULL)
        return true;
    if (code == 0xCC && ((combine && dst.stretchMode != HALFTONE) || se.w * se.h > kMaxBlitImagePixels))
        return false;
    double x = (double)(de.x - dst.origin.x), y = (double)(de.y - dst.origin.y);
    cairo_t *cr = vp->begin(dst);
    if (code == 0xCC) {
        cairo_surface_t *img = blitImage(*s, se, sb, *map, *dst.bitmap);
        drawImage(cr, img, x, y, (double)de.w, (double)de.h, de.flipX != se.flipX, de.flipY != se.flipY,
                  combine, 1.0);
        cairo_surface_destroy(img);
    } else {
        cairo_rectangle(cr, x, y, (double)de.w, (double)de.h);
        setColor(cr, code == 0xF0 ? dst.brush->color : code == 0x00 ? 0 : 0xFFFFFF);
        cairo_fill(cr);
    }
    vp->end();
    return true;
}

// AlphaBlend on a vector page: the source rectangle as a premultiplied image drawn with the
// constant alpha.
bool printAlphaBlend(DC &dst, const Extent &de, const Bitmap &s, const Extent &se, bool perPixel,
                     unsigned k) {
    VectorPage *vp = vectorPage(dst);
    if (!vp || se.w * se.h > kMaxBlitImagePixels)
        return false;
    cairo_surface_t *img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (int)se.w, (int)se.h);
    unsigned char *data = cairo_image_surface_get_data(img);
    int stride = cairo_image_surface_get_stride(img);
    for (int64_t y = 0; y < se.h && data; ++y) {
        auto *out = reinterpret_cast<uint32_t *>(data + (size_t)y * (size_t)stride);
        for (int64_t x = 0; x < se.w; ++x) {
            uint32_t sv = s.get((int)(se.x + x), (int)(se.y + y));
            COLORREF c = s.toColor(sv);
            // The source is premultiplied already; a colour above its alpha is cut to it.
            uint32_t a = perPixel ? (sv >> 24) : 255;
            auto ch = [&](uint32_t v) { return std::min(v, a); };
            out[x] = a << 24 | ch(GetRValue(c)) << 16 | ch(GetGValue(c)) << 8 | ch(GetBValue(c));
        }
    }
    cairo_surface_mark_dirty(img);
    drawImage(vp->begin(dst), img, (double)(de.x - dst.origin.x), (double)(de.y - dst.origin.y), (double)de.w,
              (double)de.h, de.flipX != se.flipX, de.flipY != se.flipY, false, k / 255.0);
    vp->end();
    cairo_surface_destroy(img);
    return true;
}

} // namespace

bool stretchBlit(DC &dst, int xd, int yd, int wd, int hd, DC *src, int xs, int ys, int ws, int hs, DWORD rop,
                 bool srcKeepsColorTable) {
    uint8_t code = (uint8_t)((rop >> 16) & 0xFF);
    bool useS = ropUsesSource(code), useP = ropUsesPattern(code), useD = ropUsesDest(code);
    if (useS && (!src || !src->bitmap)) {
        failWith(ERROR_INVALID_HANDLE);
        return false;
    }
    if (!dst.bitmap)
        return true; // a device without pixels of its own: nothing to draw
    if (!useS)
        src = nullptr;
    if (src && (ws == 0 || hs == 0))
        return true;
    PatternSource pat;
    if (useP && !brushSource(dst, *dst.brush, &pat))
        return true; // a null brush draws nothing
    Extent de = toBitmapExtent(dst, xd, yd, wd, hd);
    Extent se = src ? toBitmapExtent(*src, xs, ys, ws, hs) : Extent{0, 0, 0, 0};
    Bitmap &d = *dst.bitmap;
    // Reading from the bitmap being written: read from a copy.
    std::shared_ptr<Bitmap> snapshot;
    const Bitmap *s = src ? src->bitmap.get() : nullptr;
    if (s == &d) {
        snapshot = std::make_shared<Bitmap>();
        snapshot->width = d.width;
        snapshot->height = d.height;
        snapshot->bpp = d.bpp;
        snapshot->topDown = d.topDown;
        snapshot->rgb565 = d.rgb565;
        snapshot->stride = d.stride;
        snapshot->palette = d.palette;
        snapshot->storage.assign(d.bits, d.bits + (size_t)d.stride * (size_t)d.height);
        snapshot->bits = snapshot->storage.data();
        s = snapshot.get();
    }
    std::optional<SourceMapper> map;
    if (src)
        map.emplace(dst, *src, srcKeepsColorTable);
    uint32_t mask = d.valueMask();
    // Shrinking in the stretch modes other than COLORONCOLOR combines every source pixel that
    // falls on a destination pixel: AND keeps black, OR keeps white, HALFTONE averages.
    bool combine = src && dst.stretchMode != COLORONCOLOR && (se.w > de.w || se.h > de.h);
    RECT sb = src ? surfaceRect(*src) : RECT{0, 0, 0, 0};
    auto sourceRange = [](int64_t i, int64_t n, int64_t m, bool flip, int64_t *a, int64_t *b) {
        if (flip)
            i = n - 1 - i;
        *a = i * m / n;
        *b = std::max(*a + 1, (i + 1) * m / n);
    };
    auto combined = [&](int x, int y) {
        int64_t x0, x1, y0, y1;
        sourceRange(x - de.x, de.w, se.w, de.flipX != se.flipX, &x0, &x1);
        sourceRange(y - de.y, de.h, se.h, de.flipY != se.flipY, &y0, &y1);
        uint32_t acc = dst.stretchMode == BLACKONWHITE ? mask : 0;
        uint64_t r = 0, g = 0, b = 0, n = 0;
        for (int64_t yy = std::max<int64_t>(se.y + y0, sb.top); yy < std::min<int64_t>(se.y + y1, sb.bottom);
             ++yy) {
            for (int64_t xx = std::max<int64_t>(se.x + x0, sb.left);
                 xx < std::min<int64_t>(se.x + x1, sb.right); ++xx) {
                uint32_t v = (*map)(s->get((int)xx, (int)yy));
                if (dst.stretchMode == BLACKONWHITE) {
                    acc &= v;
                } else if (dst.stretchMode == WHITEONBLACK) {
                    acc |= v;
                } else {
                    COLORREF c = d.toColor(v);
                    r += GetRValue(c), g += GetGValue(c), b += GetBValue(c), ++n;
                }
            }
        }
        if (dst.stretchMode == HALFTONE && n > 0)
            acc = d.fromColor(RGB((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n));
        return acc;
    };
    if (!printBlit(dst, de, s, se, sb, map ? &*map : nullptr, code, combine))
        noteRasterBox(dst, de.x, de.y, de.w, de.h);
    // The two blits every window paint makes, a plain copy between bitmaps of one format and a fill
    // with one colour, go a row at a time.
    const int pixelBytes = d.bpp / 8;
    const bool unscaled = !src || (se.w == de.w && se.h == de.h && !se.flipX && !se.flipY && !de.flipX &&
                                   !de.flipY && !combine);
    const bool plainCopy = src && unscaled && code == 0xCC && d.bpp >= 8 && s->samePixelFormat(d);
    const bool plainFill = !src && code == 0xF0 && pat.w == 1 && pat.h == 1;
    if (plainCopy || plainFill) {
        forEachBlitRow(dst, de, src, se, [&](int y, int x0, int x1, int sx0, int sy) {
            if (plainFill)
                fillRow(d, y, x0, x1, pat.tile[0] & mask);
            else
                std::memmove(d.row(y) + (size_t)x0 * pixelBytes, s->row(sy) + (size_t)sx0 * pixelBytes,
                             (size_t)(x1 - x0) * pixelBytes);
        });
        return true;
    }
    forEachBlitPixel(dst, de, src, se, [&](int x, int y, int sx, int sy) {
        uint32_t sv = !src ? 0 : combine ? combined(x, y) : (*map)(s->get(sx, sy));
        uint32_t pv = useP ? pat.at(x, y) : 0;
        uint32_t dv = useD ? d.get(x, y) : 0;
        d.set(x, y, applyRop3(code, pv, sv, dv) & mask);
    });
    return true;
}

} // namespace w32gdi

using namespace w32gdi;

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    auto dst = lookupDC(hdc);
    if (!dst)
        return FALSE;
    printCall(*dst, "BitBlt");
    std::shared_ptr<DC> src;
    if (hdcSrc && !(src = lookupDC(hdcSrc)))
        return FALSE;
    return stretchBlit(*dst, x, y, cx, cy, src.get(), x1, y1, cx, cy, rop, false) ? TRUE : FALSE;
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                int wSrc, int hSrc, DWORD rop) {
    auto dst = lookupDC(hdcDest);
    if (!dst)
        return FALSE;
    printCall(*dst, "StretchBlt");
    std::shared_ptr<DC> src;
    if (hdcSrc && !(src = lookupDC(hdcSrc)))
        return FALSE;
    return stretchBlit(*dst, xDest, yDest, wDest, hDest, src.get(), xSrc, ySrc, wSrc, hSrc, rop, false)
               ? TRUE
               : FALSE;
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    auto dst = lookupDC(hdc);
    if (!dst)
        return FALSE;
    printCall(*dst, "PatBlt");
    uint8_t code = (uint8_t)((rop >> 16) & 0xFF);
    if (ropUsesSource(code)) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return stretchBlit(*dst, x, y, w, h, nullptr, 0, 0, 0, 0, rop, false) ? TRUE : FALSE;
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                  int SrcWidth, int SrcHeight, const void *lpBits, const BITMAPINFO *lpbmi, UINT iUsage,
                  DWORD rop) {
    auto dst = lookupDC(hdc);
    if (!dst)
        return 0;
    printCall(*dst, "StretchDIBits");
    auto bm = wrapDibBits(lpbmi, iUsage, lpBits);
    if (!bm) {
        failWith(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DC src;
    src.bitmap = bm;
    // DIB source coordinates count rows from the bottom of a bottom-up DIB.
    int top = bm->topDown ? ySrc : bm->height - ySrc - SrcHeight;
    if (!stretchBlit(*dst, xDest, yDest, DestWidth, DestHeight, &src, xSrc, top, SrcWidth, SrcHeight, rop,
                     true)) {
        return 0;
    }
    return SrcHeight < 0 ? -SrcHeight : SrcHeight;
}

BOOL AlphaBlend(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc,
                int xoriginSrc, int yoriginSrc, int wSrc, int hSrc, BLENDFUNCTION ftn) {
    auto dst = lookupDC(hdcDest);
    auto src = lookupDC(hdcSrc);
    if (!dst || !src)
        return FALSE;
    printCall(*dst, "AlphaBlend");
    if (!src->bitmap || wDest < 0 || hDest < 0 || wSrc < 0 || hSrc < 0 || ftn.BlendOp != AC_SRC_OVER) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Extent se = toBitmapExtent(*src, xoriginSrc, yoriginSrc, wSrc, hSrc);
    RECT sb = surfaceRect(*src);
    if (se.x < sb.left || se.y < sb.top || se.x + se.w > sb.right || se.y + se.h > sb.bottom) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!dst->bitmap || wDest == 0 || hDest == 0 || wSrc == 0 || hSrc == 0)
        return TRUE;
    Extent de = toBitmapExtent(*dst, xoriginDest, yoriginDest, wDest, hDest);
    Bitmap &d = *dst->bitmap;
    const Bitmap &s = *src->bitmap;
    bool perPixel = (ftn.AlphaFormat & AC_SRC_ALPHA) && s.bpp == 32;
    unsigned k = ftn.SourceConstantAlpha;
    if (!printAlphaBlend(*dst, de, s, se, perPixel, k))
        noteRasterBox(*dst, de.x, de.y, de.w, de.h);
    auto div255 = [](unsigned v) { return (v + 127) / 255; };
    // Source colours are premultiplied by their own alpha; the constant alpha scales all. One
    // channel over the destination's, for a source of alpha a after the constant alpha.
    auto over = [&](unsigned source, unsigned destination, unsigned a) {
        return std::min(255u, div255(source * k) + div255(destination * (255 - a)));
    };
    if (s.bpp == 32 && (d.bpp == 24 || d.bpp == 32)) {
        // Bytes in place for the usual formats, blue first. A transparent source pixel (all zero,
        // with per-pixel alpha) leaves the destination pixel exactly as it was.
        const int size = d.bpp / 8;
        forEachBlitPixel(*dst, de, src.get(), se, [&](int x, int y, int sx, int sy) {
            const BYTE *sp = s.row(sy) + 4 * sx;
            if (perPixel && (sp[0] | sp[1] | sp[2] | sp[3]) == 0)
                return;
            BYTE *dp = d.row(y) + size * x;
            const unsigned a = div255((perPixel ? sp[3] : 255u) * k);
            dp[0] = BYTE(over(sp[0], dp[0], a));
            dp[1] = BYTE(over(sp[1], dp[1], a));
            dp[2] = BYTE(over(sp[2], dp[2], a));
            if (size == 4)
                dp[3] = BYTE(std::min(255u, a + div255(dp[3] * (255 - a))));
        });
        return TRUE;
    }
    forEachBlitPixel(*dst, de, src.get(), se, [&](int x, int y, int sx, int sy) {
        uint32_t sv = s.get(sx, sy);
        COLORREF sc = s.toColor(sv);
        unsigned sa = perPixel ? (sv >> 24) : 255;
        unsigned a = div255(sa * k);
        uint32_t dv = d.get(x, y);
        COLORREF dc = d.toColor(dv);
        uint32_t out =
            d.fromColor(RGB(over(GetRValue(sc), GetRValue(dc), a), over(GetGValue(sc), GetGValue(dc), a),
                            over(GetBValue(sc), GetBValue(dc), a)));
        if (d.bpp == 32)
            out |= (std::min(255u, a + div255((dv >> 24) * (255 - a)))) << 24;
        d.set(x, y, out);
    });
    return TRUE;
}
