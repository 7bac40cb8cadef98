// GDI+ drawing on a printer page as vectors: fills, strokes and images go into the page's PDF
// through the GDI stand-in's vector page, beside the raster the graphics object draws. Figures
// come in the context's bitmap pixels, whose centres lie at integer coordinates.

#include <algorithm>

#include <cairo.h>

#include "gdi_print_page.h"
#include "gdiplus_internal.h"

using namespace Gdiplus;

namespace w32gdip {

namespace {

// Figures as a cairo path in device pixels, whose edges lie at integer coordinates.
void addFigures(cairo_t *cr, const w32gdi::DC &dc, const std::vector<Figure> &figures, bool closeAll) {
    double dx = 0.5 - dc.origin.x, dy = 0.5 - dc.origin.y;
    for (const Figure &f : figures) {
        for (size_t i = 0; i < f.points.size(); ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, f.points[i].first + dx, f.points[i].second + dy);
        if (closeAll || f.closed)
            cairo_close_path(cr);
    }
}

void setArgb(cairo_t *cr, ARGB c) {
    cairo_set_source_rgba(cr, (c >> 16 & 255) / 255.0, (c >> 8 & 255) / 255.0, (c & 255) / 255.0,
                          (c >> 24) / 255.0);
}

// Premultiplied 0xAARRGGBB pixels as a cairo image.
cairo_surface_t *imageOf(int w, int h, const auto &premultipliedAt) {
    cairo_surface_t *img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char *data = cairo_image_surface_get_data(img);
    int stride = cairo_image_surface_get_stride(img);
    for (int y = 0; y < h && data; ++y) {
        auto *row = reinterpret_cast<uint32_t *>(data + (size_t)y * (size_t)stride);
        for (int x = 0; x < w; ++x)
            row[x] = premultipliedAt(x, y);
    }
    cairo_surface_mark_dirty(img);
    return img;
}

// A texture brush as the source: texel (i, j) covers the pixels whose indices map to it, from
// pixel edge i * sx + ox on.
void setTexture(cairo_t *cr, const w32gdi::DC &dc, const TextureImpl &tex, const PixelMapping &m) {
    cairo_surface_t *img =
        imageOf(tex.width, tex.height, [&](int x, int y) { return tex.texels[(size_t)y * tex.width + x]; });
    cairo_pattern_t *p = cairo_pattern_create_for_surface(img);
    cairo_matrix_t mat;
    cairo_matrix_init_scale(&mat, 1 / m.sx, 1 / m.sy);
    cairo_matrix_translate(&mat, -(m.ox - dc.origin.x), -(m.oy - dc.origin.y));
    cairo_pattern_set_matrix(p, &mat);
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(p, tex.wrap == WrapModeClamp  ? CAIRO_EXTEND_NONE
                                : tex.wrap == WrapModeTile ? CAIRO_EXTEND_REPEAT
                                                           : CAIRO_EXTEND_REFLECT);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_surface_destroy(img);
}

} // namespace

void printFill(const w32gdi::DC &dc, const std::vector<Figure> &figures, FillMode mode, const GpBrush &brush,
               const PixelMapping &m) {
    w32gdi::VectorPage *vp = w32gdi::vectorPage(dc);
    if (!vp)
        return;
    cairo_t *cr = vp->begin(dc);
    addFigures(cr, dc, figures, true);
    if (auto *solid = dynamic_cast<const SolidFillImpl *>(&brush)) {
        uint32_t c = solid->color, a = c >> 24;
        // Back to straight colour for cairo's source.
        auto ch = [&](int shift) { return a ? std::min(255u, ((c >> shift & 255) * 255 + a / 2) / a) : 0u; };
        setArgb(cr, a << 24 | ch(16) << 16 | ch(8) << 8 | ch(0));
    } else {
        setTexture(cr, dc, static_cast<const TextureImpl &>(brush), m);
    }
    cairo_set_fill_rule(cr, mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    vp->end();
}

void printStroke(const w32gdi::DC &dc, const std::vector<Figure> &figures, const GpPen &pen, double width) {
    w32gdi::VectorPage *vp = w32gdi::vectorPage(dc);
    if (!vp)
        return;
    cairo_t *cr = vp->begin(dc);
    addFigures(cr, dc, figures, false);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, pen.startCap == LineCapRound    ? CAIRO_LINE_CAP_ROUND
                           : pen.startCap == LineCapSquare ? CAIRO_LINE_CAP_SQUARE
                                                           : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, pen.join == LineJoinRound   ? CAIRO_LINE_JOIN_ROUND
                            : pen.join == LineJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                                                        : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, 10.0);
    setArgb(cr, pen.color);
    cairo_stroke(cr);
    vp->end();
}

void printImage(const w32gdi::DC &dc, const BitmapImpl &bm, double x0, double y0, double x1, double y1,
                bool flipX, bool flipY) {
    w32gdi::VectorPage *vp = w32gdi::vectorPage(dc);
    if (!vp)
        return;
    cairo_surface_t *img =
        imageOf(bm.width, bm.height, [&](int x, int y) { return bm.premultipliedAt(x, y); });
    w32gdi::drawImage(vp->begin(dc), img, x0 - dc.origin.x, y0 - dc.origin.y, x1 - x0, y1 - y0, flipX, flipY,
                      true, 1.0);
    vp->end();
    cairo_surface_destroy(img);
}

} // namespace w32gdip
