// GDI+ drawing on a printer page: solid fills and strokes go into the page's PDF as vectors
// through the GDI stand-in's vector page, beside the raster the graphics object draws; texture
// fills and images, which viewers would resample their own way, as patches of that raster.
// Figures come in the context's bitmap pixels, whose centres lie at integer coordinates.

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "gdi_print_page.h"
#include "gdiplus_internal.h"

using namespace Gdiplus;

namespace w32gdip {

namespace {

// Figures as a cairo path in device pixels, whose edges lie at integer coordinates. Snapped, the
// points move to the nearest pixel edge: a plain fill covers the pixels whose centres are inside,
// so its horizontal and vertical edges lie on those pixel edges, and fills that meet there join
// without a seam in viewers that antialias.
void addFigures(cairo_t *cr, const w32gdi::DC &dc, const std::vector<Figure> &figures, bool closeAll,
                bool snap) {
    double dx = 0.5 - dc.origin.x, dy = 0.5 - dc.origin.y;
    auto at = [&](double v) { return snap ? std::ceil(v - 0.5) : v; };
    for (const Figure &f : figures) {
        for (size_t i = 0; i < f.points.size(); ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, at(f.points[i].first + dx),
                                                     at(f.points[i].second + dy));
        if (closeAll || f.closed)
            cairo_close_path(cr);
    }
}

void setArgb(cairo_t *cr, ARGB c) {
    cairo_set_source_rgba(cr, (c >> 16 & 255) / 255.0, (c >> 8 & 255) / 255.0, (c & 255) / 255.0,
                          (c >> 24) / 255.0);
}

} // namespace

void printFill(const w32gdi::DC &dc, const std::vector<Figure> &figures, FillMode mode, const GpBrush &brush,
               bool antialiased) {
    w32gdi::VectorPage *vp = w32gdi::vectorPage(dc);
    auto *solid = dynamic_cast<const SolidFillImpl *>(&brush);
    if (!vp)
        return;
    if (!solid) {
        // Viewers resample repeating patterns, so texels would not stay on the printer's pixels:
        // a texture fill goes on the page as the pixels it gave.
        double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
        for (const Figure &f : figures) {
            for (const PointD &p : f.points) {
                l = std::min(l, p.first), r = std::max(r, p.first);
                t = std::min(t, p.second), b = std::max(b, p.second);
            }
        }
        if (r >= l && b >= t) {
            w32gdi::printCall(dc, "GdipFillPath");
            // A pixel beyond the points on every side holds antialiased edges.
            auto lo = [](double v) { return (int64_t)std::floor(std::max(v, -1e15)) - 1; };
            auto hi = [](double v) { return (int64_t)std::ceil(std::min(v, 1e15)) + 1; };
            w32gdi::noteRasterBox(dc, lo(l), lo(t), hi(r) - lo(l), hi(b) - lo(t));
        }
        return;
    }
    cairo_t *cr = vp->begin(dc);
    addFigures(cr, dc, figures, true, !antialiased);
    uint32_t c = solid->color, a = c >> 24;
    // Back to straight colour for cairo's source.
    auto ch = [&](int shift) { return a ? std::min(255u, ((c >> shift & 255) * 255 + a / 2) / a) : 0u; };
    setArgb(cr, a << 24 | ch(16) << 16 | ch(8) << 8 | ch(0));
    cairo_set_fill_rule(cr, mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    vp->end();
}

void printStroke(const w32gdi::DC &dc, const std::vector<Figure> &figures, const GpPen &pen, double width) {
    w32gdi::VectorPage *vp = w32gdi::vectorPage(dc);
    if (!vp)
        return;
    cairo_t *cr = vp->begin(dc);
    addFigures(cr, dc, figures, false, false);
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

void printImage(const w32gdi::DC &dc, double x0, double y0, double x1, double y1) {
    // Viewers enlarge images each in their own way, none like the bilinear filter here: the
    // image goes on the page as the printer's pixels it gave.
    w32gdi::printCall(dc, "GdipDrawImageRectI");
    int64_t l = (int64_t)std::floor(x0), t = (int64_t)std::floor(y0);
    w32gdi::noteRasterBox(dc, l, t, (int64_t)std::ceil(x1) - l, (int64_t)std::ceil(y1) - t);
}

} // namespace w32gdip
