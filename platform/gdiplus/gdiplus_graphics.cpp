// Graphics objects on GDI device contexts: filling and stroking paths and drawing bitmaps into
// the context's pixels. A shape is first turned into a coverage mask over the part of the
// context's bitmap it can touch (cairo for antialiased fills and for strokes, the GDI stand-in's
// own centre-sampling rasteriser for plain fills, so plain fills cover exactly the pixels GDI
// would), then the brush is composited through the mask and the context's visible region. A
// 32-bit bitmap is treated as premultiplied ARGB, so alpha builds up where GDI+ draws; other
// depths keep their colour and are blended as opaque.

#include <algorithm>
#include <cmath>
#include <memory>

#include <cairo.h>

#include "gdi_internal.h"
#include "gdiplus_internal.h"

using namespace Gdiplus;
using namespace w32gdip;

namespace {

// Device pixels per unit on a device of the given resolution.
double pixelsPerUnit(Unit u, const w32gdi::DeviceInfo &dev, bool vertical) {
    double dpi = vertical ? dev.dpiY : dev.dpiX;
    switch (u) {
    case UnitDisplay:
        return dev.technology == DT_RASPRINTER ? dpi / 100.0 : 1.0;
    case UnitPoint:
        return dpi / 72.0;
    case UnitInch:
        return dpi;
    case UnitDocument:
        return dpi / 300.0;
    case UnitMillimeter:
        return dpi / 25.4;
    default:
        return 1.0;
    }
}

// Where a graphics object draws: the bitmap of its device context, the part of it that drawing
// may touch (bitmap pixels: the surface cut to the clipping region), and the mapping of world
// coordinates to bitmap pixels, whose centres are at integer coordinates.
struct Target {
    Target() { pixman_region32_init(&visible); }
    ~Target() { pixman_region32_fini(&visible); }
    Target(const Target &) = delete;
    Target &operator=(const Target &) = delete;

    std::shared_ptr<w32gdi::DC> dc;
    pixman_region32_t visible;
    double sx = 1, sy = 1;
    double ox = 0, oy = 0;

    PointD toPixel(const PointD &p) const { return {p.first * sx + ox, p.second * sy + oy}; }
};

// Opens the target of a graphics object; *any is false when nothing of the bitmap can be drawn.
GpStatus openTarget(const GpGraphics &g, Target *t, bool *any) {
    t->dc = w32gdi::lookupDC(g.hdc);
    if (!t->dc)
        return Win32Error;
    const w32gdi::DC &dc = *t->dc;
    pixman_region32_fini(&t->visible);
    *any = w32gdi::visibleRegion(dc, &t->visible);
    t->sx = pixelsPerUnit(g.pageUnit, dc.device, false);
    t->sy = pixelsPerUnit(g.pageUnit, dc.device, true);
    t->ox = (double)dc.viewportOrg.x + dc.origin.x;
    t->oy = (double)dc.viewportOrg.y + dc.origin.y;
    return Ok;
}

bool antialiased(const GpGraphics &g) {
    return g.smoothing == SmoothingModeHighQuality || g.smoothing == SmoothingModeAntiAlias;
}

// Coverage of a shape, 0 to 255, over a box of bitmap pixels; rows padded as cairo wants them.
struct Mask {
    int x0 = 0, y0 = 0, w = 0, h = 0, stride = 0;
    std::vector<unsigned char> a;
    unsigned char at(int x, int y) const { return a[(size_t)(y - y0) * (size_t)stride + (size_t)(x - x0)]; }
};

// Sets up a mask over the pixels of the visible area whose centres lie within the shape's box
// (bitmap pixels) grown by a margin; false when there are none.
bool allocateMask(const Target &t, double minX, double minY, double maxX, double maxY, double margin,
                  Mask *m) {
    const pixman_box32_t *e = pixman_region32_extents(&t.visible);
    double l = std::max((double)e->x1, std::floor(minX - margin));
    double r = std::min((double)e->x2, std::ceil(maxX + margin) + 1);
    double tp = std::max((double)e->y1, std::floor(minY - margin));
    double b = std::min((double)e->y2, std::ceil(maxY + margin) + 1);
    if (!(r > l && b > tp))
        return false;
    m->x0 = (int)l;
    m->y0 = (int)tp;
    m->w = (int)(r - l);
    m->h = (int)(b - tp);
    m->stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, m->w);
    m->a.assign((size_t)m->stride * (size_t)m->h, 0);
    return true;
}

// Figures in bitmap pixels and their box.
struct Shape {
    std::vector<Figure> figures;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
};

Shape toPixels(const Target &t, const GpPath &path) {
    Shape s;
    for (const Figure &f : path.figures) {
        Figure out;
        out.closed = f.closed;
        for (const PointD &p : f.points) {
            PointD q = t.toPixel(p);
            out.points.push_back(q);
            s.minX = std::min(s.minX, q.first);
            s.maxX = std::max(s.maxX, q.first);
            s.minY = std::min(s.minY, q.second);
            s.maxY = std::max(s.maxY, q.second);
        }
        s.figures.push_back(std::move(out));
    }
    return s;
}

// The box, in mask coordinates, beyond which nothing of a shape can show; cairo's fixed-point
// coordinates overflow far outside it, so shapes are cut to it first.
struct Guard {
    double l, t, r, b;
    bool inside(const PointD &p) const {
        return p.first >= l && p.first <= r && p.second >= t && p.second <= b;
    }
};

// Cuts a ring to the guard box (one edge of the box at a time); what is inside the box fills
// exactly as before.
std::vector<PointD> cutRing(std::vector<PointD> ring, const Guard &g) {
    auto cutBy = [&](auto inside, auto cross) {
        std::vector<PointD> out;
        for (size_t i = 0; i < ring.size(); ++i) {
            const PointD &a = ring[i], &b = ring[(i + 1) % ring.size()];
            bool ina = inside(a), inb = inside(b);
            if (ina)
                out.push_back(a);
            if (ina != inb)
                out.push_back(cross(a, b));
        }
        ring = std::move(out);
    };
    auto atX = [](const PointD &a, const PointD &b, double x) {
        return PointD{x, a.second + (b.second - a.second) * (x - a.first) / (b.first - a.first)};
    };
    auto atY = [](const PointD &a, const PointD &b, double y) {
        return PointD{a.first + (b.first - a.first) * (y - a.second) / (b.second - a.second), y};
    };
    cutBy([&](const PointD &p) { return p.first >= g.l; }, [&](auto &a, auto &b) { return atX(a, b, g.l); });
    cutBy([&](const PointD &p) { return p.first <= g.r; }, [&](auto &a, auto &b) { return atX(a, b, g.r); });
    cutBy([&](const PointD &p) { return p.second >= g.t; }, [&](auto &a, auto &b) { return atY(a, b, g.t); });
    cutBy([&](const PointD &p) { return p.second <= g.b; }, [&](auto &a, auto &b) { return atY(a, b, g.b); });
    return ring;
}

// Cuts a segment to the guard box; false when none of it is inside.
bool cutSegment(PointD *a, PointD *b, const Guard &g) {
    double t0 = 0, t1 = 1;
    double d[2] = {b->first - a->first, b->second - a->second}, p[2] = {a->first, a->second};
    double lo[2] = {g.l, g.t}, hi[2] = {g.r, g.b};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) {
            if (p[k] < lo[k] || p[k] > hi[k])
                return false;
            continue;
        }
        double u = (lo[k] - p[k]) / d[k], v = (hi[k] - p[k]) / d[k];
        t0 = std::max(t0, std::min(u, v));
        t1 = std::min(t1, std::max(u, v));
    }
    if (t1 < t0)
        return false;
    PointD s = *a;
    *a = {s.first + t0 * d[0], s.second + t0 * d[1]};
    *b = {s.first + t1 * d[0], s.second + t1 * d[1]};
    return true;
}

// A cairo context drawing coverage into the mask; bitmap pixel (x, y) has its centre at
// (x - x0 + 0.5, y - y0 + 0.5) there.
struct MaskContext {
    explicit MaskContext(Mask &m, bool aa) : mask(m) {
        surface = cairo_image_surface_create_for_data(m.a.data(), CAIRO_FORMAT_A8, m.w, m.h, m.stride);
        cr = cairo_create(surface);
        cairo_set_antialias(cr, aa ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
    }
    ~MaskContext() {
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
    MaskContext(const MaskContext &) = delete;
    MaskContext &operator=(const MaskContext &) = delete;
    PointD local(const PointD &p) const { return {p.first - mask.x0 + 0.5, p.second - mask.y0 + 0.5}; }
    bool ok() const { return cairo_status(cr) == CAIRO_STATUS_SUCCESS; }

    Mask &mask;
    cairo_surface_t *surface;
    cairo_t *cr;
};

Guard guardFor(const Mask &m, double margin) {
    return {-margin - 2, -margin - 2, m.w + margin + 2, m.h + margin + 2};
}

bool fillMask(const Shape &s, FillMode mode, bool aa, Mask *m) {
    if (!aa) {
        // Rows and columns are sampled at their centres, GDI's way, half a pixel off GDI+'s.
        std::vector<std::vector<PointD>> polys;
        for (const Figure &f : s.figures) {
            std::vector<PointD> ring;
            for (const PointD &p : f.points)
                ring.emplace_back(p.first + 0.5, p.second + 0.5);
            polys.push_back(std::move(ring));
        }
        w32gdi::Spans spans;
        w32gdi::rasterPolygons(polys, mode == FillModeWinding ? WINDING : ALTERNATE, &spans, m->y0,
                               m->y0 + m->h);
        for (const pixman_box32_t &b : spans.boxes) {
            int l = std::max(b.x1, m->x0), r = std::min(b.x2, m->x0 + m->w);
            if (r > l)
                std::fill_n(&m->a[(size_t)(b.y1 - m->y0) * (size_t)m->stride + (size_t)(l - m->x0)], r - l,
                            255);
        }
        return true;
    }
    MaskContext mc(*m, true);
    Guard g = guardFor(*m, 0);
    for (const Figure &f : s.figures) {
        std::vector<PointD> ring;
        for (const PointD &p : f.points)
            ring.push_back(mc.local(p));
        ring = cutRing(std::move(ring), g);
        for (size_t i = 0; i < ring.size(); ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(mc.cr, ring[i].first, ring[i].second);
        cairo_close_path(mc.cr);
    }
    cairo_set_fill_rule(mc.cr, mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(mc.cr);
    return mc.ok();
}

double strokeMargin(double width, const GpPen &pen) {
    return (pen.join == LineJoinMiter ? 5.0 : 1.0) * width + 2.0;
}

bool strokeMask(const Shape &s, const GpPen &pen, double width, bool aa, Mask *m) {
    MaskContext mc(*m, aa);
    Guard g = guardFor(*m, strokeMargin(width, pen));
    for (const Figure &f : s.figures) {
        std::vector<PointD> pts;
        for (const PointD &p : f.points)
            pts.push_back(mc.local(p));
        if (pts.size() < 2)
            continue;
        if (std::all_of(pts.begin(), pts.end(), [&](const PointD &p) { return g.inside(p); })) {
            for (size_t i = 0; i < pts.size(); ++i)
                (i == 0 ? cairo_move_to : cairo_line_to)(mc.cr, pts[i].first, pts[i].second);
            if (f.closed)
                cairo_close_path(mc.cr);
            continue;
        }
        // Parts of the figure lie far outside: each segment is cut on its own and the pieces that
        // still meet are chained, so joins stay where they can be seen.
        size_t n = f.closed ? pts.size() : pts.size() - 1;
        bool chained = false;
        for (size_t i = 0; i < n; ++i) {
            PointD a = pts[i], b = pts[(i + 1) % pts.size()];
            PointD origEnd = b;
            if (!cutSegment(&a, &b, g)) {
                chained = false;
                continue;
            }
            if (!chained)
                cairo_move_to(mc.cr, a.first, a.second);
            cairo_line_to(mc.cr, b.first, b.second);
            chained = b == origEnd;
        }
    }
    cairo_set_line_width(mc.cr, width);
    cairo_set_line_cap(mc.cr, pen.startCap == LineCapRound    ? CAIRO_LINE_CAP_ROUND
                              : pen.startCap == LineCapSquare ? CAIRO_LINE_CAP_SQUARE
                                                              : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(mc.cr, pen.join == LineJoinRound   ? CAIRO_LINE_JOIN_ROUND
                               : pen.join == LineJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                                                           : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(mc.cr, 10.0);
    cairo_stroke(mc.cr);
    return mc.ok();
}

// Composites one premultiplied colour over a pixel of the bitmap.
inline void blendPixel(w32gdi::Bitmap &b, int x, int y, uint32_t s) {
    if (b.bpp == 32) {
        uint32_t *p = reinterpret_cast<uint32_t *>(b.row(y)) + x;
        *p = over(s, *p);
    } else if (b.bpp == 24) {
        BYTE *p = b.row(y) + 3 * x;
        uint32_t d = 0xFF000000u | (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
        uint32_t o = over(s, d);
        p[0] = (BYTE)o;
        p[1] = (BYTE)(o >> 8);
        p[2] = (BYTE)(o >> 16);
    } else {
        COLORREF c = b.toColor(b.get(x, y));
        uint32_t o =
            over(s, 0xFF000000u | (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c));
        b.set(x, y, b.fromColor(RGB(o >> 16 & 255, o >> 8 & 255, o & 255)));
    }
}

// Calls f(x0, x1, y) for every row of visible bitmap pixels [x0, x1) of a box.
template <class F> void forEachVisibleRow(const Target &t, int x0, int y0, int w, int h, F f) {
    pixman_region32_t r;
    pixman_region32_init(&r);
    pixman_region32_intersect_rect(&r, const_cast<pixman_region32_t *>(&t.visible), x0, y0, (unsigned)w,
                                   (unsigned)h);
    int n = 0;
    const pixman_box32_t *boxes = pixman_region32_rectangles(&r, &n);
    for (int i = 0; i < n; ++i) {
        for (int y = boxes[i].y1; y < boxes[i].y2; ++y)
            f(boxes[i].x1, boxes[i].x2, y);
    }
    pixman_region32_fini(&r);
}

// Calls f(x, y) for every visible bitmap pixel of a box.
template <class F> void forEachVisible(const Target &t, int x0, int y0, int w, int h, F f) {
    forEachVisibleRow(t, x0, y0, w, h, [&f](int l, int r, int y) {
        for (int x = l; x < r; ++x)
            f(x, y);
    });
}

// The brush's premultiplied colour at a bitmap pixel; false where it paints nothing.
bool brushAt(const GpBrush &brush, const Target &t, int x, int y, uint32_t *out) {
    if (auto *solid = dynamic_cast<const SolidFillImpl *>(&brush)) {
        *out = solid->color;
        return true;
    }
    const auto &tex = static_cast<const TextureImpl &>(brush);
    return tex.at((int64_t)std::floor((x - t.ox) / t.sx), (int64_t)std::floor((y - t.oy) / t.sy), out);
}

// The bitmap's value for an opaque premultiplied colour, the value blendPixel stores for it.
uint32_t opaqueValue(const w32gdi::Bitmap &b, uint32_t s) {
    if (b.bpp == 32)
        return s;
    if (b.bpp == 24)
        return s & 0xFFFFFFu;
    return b.fromColor(RGB(s >> 16 & 255, s >> 8 & 255, s & 255));
}

void composite(const Target &t, const Mask &m, const GpBrush &brush) {
    w32gdi::Bitmap &b = *t.dc->bitmap;
    const auto *solid = dynamic_cast<const SolidFillImpl *>(&brush);
    // An opaque colour replaces what it fully covers: such runs (a whole clear, the inside of a
    // plain fill) are stored a row at a time.
    const bool opaque = solid && (solid->color >> 24) == 255;
    const uint32_t value = opaque ? opaqueValue(b, solid->color) : 0;
    forEachVisibleRow(t, m.x0, m.y0, m.w, m.h, [&](int x0, int x1, int y) {
        for (int x = x0; x < x1; ++x) {
            unsigned char c = m.at(x, y);
            uint32_t s;
            if (c == 0)
                continue;
            if (opaque && c == 255) {
                int end = x + 1;
                while (end < x1 && m.at(end, y) == 255)
                    ++end;
                w32gdi::fillRow(b, y, x, end, value);
                x = end - 1;
                continue;
            }
            if (solid)
                s = solid->color;
            else if (!brushAt(brush, t, x, y, &s))
                continue;
            s = scaleBy(s, c);
            if (s != 0)
                blendPixel(b, x, y, s);
        }
    });
}

// A pen's width in device pixels; thinner pens, width 0 among them, draw one pixel wide.
double penWidth(const Target &t, const GpPen &pen) {
    double scale = pen.unit == UnitWorld ? t.sx : pixelsPerUnit(pen.unit, t.dc->device, false);
    return std::max(1.0, pen.width * scale);
}

// Turns a path into coverage over the pixels it can reach (margin: how far beyond its points)
// and composites the brush through it.
template <class Margin, class Cover>
GpStatus renderPath(const GpGraphics &g, const GpPath &path, const GpBrush &brush, Margin margin,
                    Cover cover) {
    Target t;
    bool any = false;
    GpStatus st = openTarget(g, &t, &any);
    if (st != Ok || !any || path.figures.empty())
        return st;
    Shape s = toPixels(t, path);
    Mask m;
    if (!allocateMask(t, s.minX, s.minY, s.maxX, s.maxY, margin(t), &m))
        return Ok;
    if (!cover(t, s, &m))
        return OutOfMemory;
    composite(t, m, brush);
    return Ok;
}

} // namespace

// Graphics objects.

GpStatus WINAPI GdipCreateFromHDC(HDC hdc, GpGraphics **graphics) {
    if (!isStarted())
        return GdiplusNotInitialized;
    if (!hdc || !graphics)
        return InvalidParameter;
    if (!w32gdi::lookupDC(hdc))
        return Win32Error;
    auto *g = new (std::nothrow) GpGraphics;
    if (!g)
        return OutOfMemory;
    g->hdc = hdc;
    *graphics = g;
    return Ok;
}

GpStatus WINAPI GdipDeleteGraphics(GpGraphics *graphics) {
    if (!graphics)
        return InvalidParameter;
    delete graphics;
    return Ok;
}

GpStatus WINAPI GdipSetPageUnit(GpGraphics *graphics, GpUnit unit) {
    if (!isStarted())
        return GdiplusNotInitialized;
    if (!graphics || unit < UnitDisplay || unit > UnitMillimeter)
        return InvalidParameter;
    graphics->pageUnit = unit;
    return Ok;
}

GpStatus WINAPI GdipSetSmoothingMode(GpGraphics *graphics, SmoothingMode smoothingMode) {
    if (!isStarted())
        return GdiplusNotInitialized;
    if (!graphics || smoothingMode < SmoothingModeDefault || smoothingMode > SmoothingModeAntiAlias)
        return InvalidParameter;
    graphics->smoothing = smoothingMode;
    return Ok;
}

// Drawing.

GpStatus WINAPI GdipFillPath(GpGraphics *graphics, GpBrush *brush, GpPath *path) {
    if (!isStarted())
        return GdiplusNotInitialized;
    if (!graphics || !brush || !path)
        return InvalidParameter;
    return renderPath(
        *graphics, *path, *brush, [](const Target &) { return 1.0; },
        [&](const Target &t, const Shape &s, Mask *m) {
            printFill(*t.dc, s.figures, path->fillMode, *brush, antialiased(*graphics));
            return fillMask(s, path->fillMode, antialiased(*graphics), m);
        });
}

GpStatus WINAPI GdipDrawPath(GpGraphics *graphics, GpPen *pen, GpPath *path) {
    if (!isStarted())
        return GdiplusNotInitialized;
    if (!graphics || !pen || !path)
        return InvalidParameter;
    SolidFillImpl ink;
    ink.color = premultiply(pen->color);
    return renderPath(
        *graphics, *path, ink, [&](const Target &t) { return strokeMargin(penWidth(t, *pen), *pen); },
        [&](const Target &t, const Shape &s, Mask *m) {
            printStroke(*t.dc, s.figures, *pen, penWidth(t, *pen));
            return strokeMask(s, *pen, penWidth(t, *pen), antialiased(*graphics), m);
        });
}

GpStatus WINAPI GdipDrawImageRectI(GpGraphics *graphics, GpImage *image, INT x, INT y, INT width,
                                   INT height) {
    if (!isStarted())
        return GdiplusNotInitialized;
    auto *bm = dynamic_cast<BitmapImpl *>(image);
    if (!graphics || !bm)
        return InvalidParameter;
    Target t;
    bool any = false;
    GpStatus st = openTarget(*graphics, &t, &any);
    if (st != Ok || !any || width == 0 || height == 0)
        return st;
    // The destination rectangle in bitmap pixels; a negative extent mirrors the image.
    double x0 = x * t.sx + t.ox, x1 = ((double)x + width) * t.sx + t.ox;
    double y0 = y * t.sy + t.oy, y1 = ((double)y + height) * t.sy + t.oy;
    bool flipX = x1 < x0, flipY = y1 < y0;
    if (flipX)
        std::swap(x0, x1);
    if (flipY)
        std::swap(y0, y1);
    const pixman_box32_t *e = pixman_region32_extents(&t.visible);
    double l = std::max((double)e->x1, std::ceil(x0)), r = std::min((double)e->x2, std::ceil(x1));
    double tp = std::max((double)e->y1, std::ceil(y0)), b = std::min((double)e->y2, std::ceil(y1));
    if (!(r > l && b > tp))
        return Ok;
    printImage(*t.dc, x0, y0, x1, y1);
    const double kx = bm->width / (x1 - x0), ky = bm->height / (y1 - y0);
    w32gdi::Bitmap &dst = *t.dc->bitmap;
    forEachVisible(t, (int)l, (int)tp, (int)(r - l), (int)(b - tp), [&](int px, int py) {
        // Bilinear interpolation of premultiplied texels, edges repeated.
        double u = (px - x0 + 0.5) * kx - 0.5, v = (py - y0 + 0.5) * ky - 0.5;
        if (flipX)
            u = bm->width - 1 - u;
        if (flipY)
            v = bm->height - 1 - v;
        double fu = std::floor(u), fv = std::floor(v);
        double wu = u - fu, wv = v - fv;
        auto clampTo = [](double c, int n) { return (int)std::clamp(c, 0.0, (double)(n - 1)); };
        int u0 = clampTo(fu, bm->width), u1 = clampTo(fu + 1, bm->width);
        int v0 = clampTo(fv, bm->height), v1 = clampTo(fv + 1, bm->height);
        uint32_t p00 = bm->premultipliedAt(u0, v0), p10 = bm->premultipliedAt(u1, v0);
        uint32_t p01 = bm->premultipliedAt(u0, v1), p11 = bm->premultipliedAt(u1, v1);
        uint32_t s = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            auto ch = [&](uint32_t p) { return (double)((p >> shift) & 255); };
            double top = ch(p00) + (ch(p10) - ch(p00)) * wu, bottom = ch(p01) + (ch(p11) - ch(p01)) * wu;
            s |= (uint32_t)std::lround(top + (bottom - top) * wv) << shift;
        }
        if (s != 0)
            blendPixel(dst, px, py, s);
    });
    return Ok;
}
