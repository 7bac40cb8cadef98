// Lines, polygons, rectangles and paths. One-pixel cosmetic pens are drawn by the stand-in's own
// line stepper (the last pixel of each line left out, styles counted along the line); wide and
// geometric pens are stroked through cairo without antialiasing. Fills sample pixel centres, so
// right and bottom edges are left out.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <cairo.h>

#include "gdi_internal.h"
#include "gdi_print_page.h"

namespace w32gdi {

namespace {

using Poly = std::vector<std::pair<double, double>>;

struct Edge {
    double x0, y0, x1, y1;
    int dir;
};

} // namespace

void rasterPolygons(const std::vector<Poly> &polys, int mode, Spans *out, int top, int bottom) {
    std::vector<Edge> edges;
    double minY = 1e300, maxY = -1e300;
    for (const Poly &p : polys) {
        for (size_t i = 0; i < p.size(); ++i) {
            auto a = p[i], b = p[(i + 1) % p.size()];
            if (a.second == b.second)
                continue;
            edges.push_back(a.second < b.second ? Edge{a.first, a.second, b.first, b.second, 1}
                                                : Edge{b.first, b.second, a.first, a.second, -1});
            minY = std::min(minY, std::min(a.second, b.second));
            maxY = std::max(maxY, std::max(a.second, b.second));
        }
    }
    if (edges.empty())
        return;
    std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) { return a.y0 < b.y0; });
    // Rows whose centre y + 0.5 lies in [minY, maxY).
    int y0 = (int)std::ceil(std::max(minY, (double)top) - 0.5);
    int y1 = (int)std::ceil(std::min(maxY, (double)bottom) - 0.5);
    std::vector<const Edge *> active;
    std::vector<std::pair<double, int>> xs;
    size_t next = 0;
    for (int y = y0; y < y1; ++y) {
        double yc = y + 0.5;
        while (next < edges.size() && edges[next].y0 <= yc)
            active.push_back(&edges[next++]);
        active.erase(std::remove_if(active.begin(), active.end(), [&](const Edge *e) { return e->y1 <= yc; }),
                     active.end());
        xs.clear();
        for (const Edge *e : active) {
            if (e->y0 > yc)
                continue;
            xs.emplace_back(e->x0 + (yc - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0), e->dir);
        }
        std::sort(xs.begin(), xs.end());
        auto pixelFrom = [](double x) { return (int)std::ceil(std::clamp(x, -1e9, 1e9) - 0.5); };
        if (mode == WINDING) {
            int wind = 0;
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                wind += xs[i].second;
                if (wind != 0)
                    out->add(y, pixelFrom(xs[i].first), pixelFrom(xs[i + 1].first));
            }
        } else {
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                out->add(y, pixelFrom(xs[i].first), pixelFrom(xs[i + 1].first));
            }
        }
    }
}

std::vector<int> cosmeticPattern(const Pen &pen) {
    switch (pen.style) {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
        return {9, 3, 3, 3, 3, 3};
    case PS_USERSTYLE:
        return std::vector<int>(pen.userStyle.begin(), pen.userStyle.end());
    default:
        return {};
    }
}

namespace {

// Steps one-pixel lines and sorts their pixels into those of the pen and those of the gaps.
// Lines far longer than the visible area are stepped only where they cross it.
class LineStepper {
public:
    LineStepper(const Pen &pen, const DC &dc) : pattern_(cosmeticPattern(pen)) {
        for (int v : pattern_)
            total_ += std::max(0, v);
        if (total_ == 0)
            pattern_.clear();
        hasClip_ = visibleDeviceBox(dc, &clip_);
    }
    // The line from (x0, y0) up to but not including (x1, y1), device pixels.
    void line(int x0, int y0, int x1, int y1) {
        int64_t n = std::max(std::abs((int64_t)x1 - x0), std::abs((int64_t)y1 - y0));
        if (n <= kLongLine) {
            step(x0, y0, x1, y1);
            return;
        }
        // Parameters where the line is inside the visible box grown by two pixels.
        double t0 = 0, t1 = 1;
        double d[2] = {(double)x1 - x0, (double)y1 - y0}, p[2] = {(double)x0, (double)y0};
        double lo[2] = {clip_.x1 - 2.0, clip_.y1 - 2.0}, hi[2] = {clip_.x2 + 2.0, clip_.y2 + 2.0};
        for (int k = 0; k < 2 && hasClip_; ++k) {
            if (d[k] == 0) {
                if (p[k] < lo[k] || p[k] > hi[k])
                    t1 = -1;
                continue;
            }
            double a = (lo[k] - p[k]) / d[k], b = (hi[k] - p[k]) / d[k];
            t0 = std::max(t0, std::min(a, b));
            t1 = std::min(t1, std::max(a, b));
        }
        if (!hasClip_ || t1 <= t0) {
            phase_ += n;
            return;
        }
        int64_t i0 = std::max<int64_t>(0, (int64_t)std::floor(t0 * n) - 1);
        int64_t i1 = std::min<int64_t>(n, (int64_t)std::ceil(t1 * n) + 1);
        auto at = [&](int64_t i, int a, int b) { return (int)(a + std::llround((double)i * (b - a) / n)); };
        phase_ += i0;
        step(at(i0, x0, x1), at(i0, y0, y1), at(i1, x0, x1), at(i1, y0, y1));
        phase_ += n - i1;
    }
    Spans on, gaps;

private:
    static constexpr int64_t kLongLine = 1 << 15;
    void step(int x0, int y0, int x1, int y1) {
        int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
        int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int n = std::max(dx, dy);
        int err = (dx > dy ? dx : -dy) / 2;
        int x = x0, y = y0;
        for (int i = 0; i < n; ++i) {
            plot(x, y);
            int e = err;
            if (e > -dx) {
                err -= dy;
                x += sx;
            }
            if (e < dy) {
                err += dx;
                y += sy;
            }
        }
    }
    void plot(int x, int y) {
        bool draw = true;
        if (!pattern_.empty()) {
            int p = (int)(phase_ % total_), k = 0;
            while (p >= pattern_[(size_t)k])
                p -= pattern_[(size_t)k++];
            draw = (k % 2) == 0;
            ++phase_;
        }
        (draw ? on : gaps).add(y, x, x + 1);
    }
    std::vector<int> pattern_;
    int total_ = 0;
    int64_t phase_ = 0;
    bool hasClip_ = false;
    pixman_box32_t clip_{0, 0, 0, 0};
};

// Logical to device coordinates, kept within a range where no later sum overflows.
POINT toDevice(const DC &dc, int x, int y) {
    auto clamp = [](int64_t v) {
        return (LONG)std::clamp<int64_t>(v, -(int64_t(1) << 30), int64_t(1) << 30);
    };
    return {clamp((int64_t)x + dc.viewportOrg.x), clamp((int64_t)y + dc.viewportOrg.y)};
}

// Polylines of device pixels as path figures through the pixel centres.
void appendLines(std::vector<PathSegment> &path, const std::vector<std::vector<POINT>> &lines, bool close) {
    for (const auto &l : lines) {
        for (size_t i = 0; i < l.size(); ++i) {
            path.push_back(
                {i == 0 ? PathSegment::Move : PathSegment::Line, {l[i].x + 0.5, 0, 0}, {l[i].y + 0.5, 0, 0}});
        }
        if (close && !l.empty())
            path.push_back({PathSegment::Close, {0, 0, 0}, {0, 0, 0}});
    }
}

void paintSpans(DC &dc, const Spans &spans, const PatternSource &src, int rop2) {
    if (spans.boxes.empty())
        return;
    pixman_region32_t rgn;
    spansToRegion(spans, &rgn);
    paintRegion(dc, &rgn, src, rop2);
    pixman_region32_fini(&rgn);
}

// The pen's lines on a vector page; false when the raster operation has no vector form.
bool printLines(DC &dc, const std::vector<std::vector<POINT>> &lines, bool closed) {
    VectorPage *vp = vectorPage(dc);
    const Pen &pen = *dc.pen;
    COLORREF color, gap;
    bool draws;
    if (vp && vp->recording)
        return true; // part of a figure already drawn
    if (!vp || !rop2Color(dc.rop2, pen.color, &color, &draws) ||
        !rop2Color(dc.rop2, dc.bkColor, &gap, &draws))
        return false;
    if (!draws || pen.style == PS_NULL)
        return true;
    cairo_t *cr = vp->begin(dc);
    if (pen.wide() || pen.geometric) {
        std::vector<PathSegment> path;
        appendLines(path, lines, closed);
        strokeWidePen(cr, path, pen, color);
    } else {
        strokeCosmetic(cr, pen, lines, color, dc.bkMode == OPAQUE ? &gap : nullptr);
    }
    vp->end();
    return true;
}

// Filled polygons and their outline on a vector page; false when the raster operation or the
// brush has no vector form.
bool printFigures(DC &dc, const std::vector<std::vector<POINT>> &closed, const std::vector<Poly> &fill) {
    VectorPage *vp = vectorPage(dc);
    const Brush &brush = *dc.brush;
    COLORREF color;
    bool draws;
    // Pattern brushes go down as patches: viewers resample repeating patterns.
    if (!vp || !rop2Color(dc.rop2, brush.color, &color, &draws) || brush.style == BS_PATTERN)
        return false;
    if (!draws)
        return true;
    cairo_t *cr = vp->begin(dc);
    if (brush.style != BS_NULL) {
        setColor(cr, color);
        for (const Poly &p : fill) {
            for (size_t i = 0; i < p.size(); ++i)
                (i == 0 ? cairo_move_to : cairo_line_to)(cr, p[i].first, p[i].second);
            cairo_close_path(cr);
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    }
    vp->end();
    return printLines(dc, closed, true);
}

double strokeReach(const Pen &pen);

// Whether a wide stroke of the polylines can reach the visible area: lines wholly outside it (most
// of a map when only a strip of it is drawn) are passed over before a path is made of them.
bool strokeMayShow(const DC &dc, const std::vector<std::vector<POINT>> &lines, const Pen &pen) {
    pixman_box32_t vis;
    if (!visibleDeviceBox(dc, &vis))
        return false;
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    for (const auto &l : lines)
        for (const POINT &p : l) {
            x0 = std::min<int64_t>(x0, p.x);
            y0 = std::min<int64_t>(y0, p.y);
            x1 = std::max<int64_t>(x1, p.x);
            y1 = std::max<int64_t>(y1, p.y);
        }
    const int64_t reach = (int64_t)std::ceil(strokeReach(pen)) + 1;
    return x0 <= x1 && x0 - reach < vis.x2 && x1 + reach >= vis.x1 && y0 - reach < vis.y2 &&
           y1 + reach >= vis.y1;
}

// Paints a wide stroke of the path straight from its coverage on a bitmap whose visible area is one
// rectangle, in the pen's colour through the raster operation; false (nothing painted) on other
// contexts, whose strokes go through a region like any other painting.
bool paintWideStroke(DC &dc, const std::vector<PathSegment> &path, const Pen &pen);

// Polylines in device pixels, drawn with the selected pen (or added to the open path).
void drawPolylines(DC &dc, const std::vector<std::vector<POINT>> &lines) {
    const Pen &pen = *dc.pen;
    if (dc.pathOpen) {
        appendLines(dc.path, lines, false);
        return;
    }
    if (pen.style == PS_NULL || !dc.bitmap)
        return;
    VectorScope scope(dc, printLines(dc, lines, false));
    if (pen.wide() || pen.geometric) {
        if (!strokeMayShow(dc, lines, pen))
            return;
        std::vector<PathSegment> path;
        appendLines(path, lines, false);
        if (paintWideStroke(dc, path, pen))
            return;
        flushBatch();
        Spans spans;
        strokeSpans(dc, path, pen, &spans);
        paintSpans(dc, spans, solidSource(dc, pen.color), dc.rop2);
        return;
    }
    flushBatch();
    for (const auto &l : lines) {
        LineStepper st(pen, dc);
        for (size_t i = 0; i + 1 < l.size(); ++i)
            st.line(l[i].x, l[i].y, l[i + 1].x, l[i + 1].y);
        if (dc.bkMode == OPAQUE)
            paintSpans(dc, st.gaps, solidSource(dc, dc.bkColor), dc.rop2);
        paintSpans(dc, st.on, solidSource(dc, pen.color), dc.rop2);
    }
}

// Fills polygons with the selected brush, leaving out the pixels the outline covers so that
// no pixel is combined twice.
void fillPolygons(DC &dc, const std::vector<Poly> &polys, int mode, const pixman_region32_t *outline) {
    PatternSource src;
    pixman_box32_t vis;
    if (!dc.bitmap || !visibleDeviceBox(dc, &vis) || !brushSource(dc, *dc.brush, &src))
        return;
    Spans spans;
    rasterPolygons(polys, mode, &spans, vis.y1, vis.y2);
    pixman_region32_t rgn;
    spansToRegion(spans, &rgn);
    if (outline)
        pixman_region32_subtract(&rgn, &rgn, const_cast<pixman_region32_t *>(outline));
    paintRegion(dc, &rgn, src, dc.rop2);
    pixman_region32_fini(&rgn);
}

// Outline of closed figures: draws the pen first into a region to know which pixels it covers,
// then the fill, then the outline.
void drawClosedFigures(DC &dc, const std::vector<std::vector<POINT>> &rings, const std::vector<Poly> &fill) {
    if (dc.pathOpen) {
        appendLines(dc.path, rings, true);
        return;
    }
    std::vector<std::vector<POINT>> closed;
    for (auto ring : rings) {
        if (ring.empty())
            continue;
        ring.push_back(ring.front());
        closed.push_back(std::move(ring));
    }
    VectorScope scope(dc, dc.bitmap && printFigures(dc, closed, fill));
    // The outline's pixels, found without drawing by stepping (or stroking) into a region.
    pixman_region32_t outline;
    pixman_region32_init(&outline);
    const Pen &pen = *dc.pen;
    if (pen.style != PS_NULL && dc.bitmap) {
        if (pen.wide() || pen.geometric) {
            std::vector<PathSegment> path;
            appendLines(path, closed, true);
            pixman_region32_fini(&outline);
            strokeWithCairo(dc, path, pen, &outline);
        } else {
            Spans all;
            for (const auto &l : closed) {
                LineStepper st(pen, dc);
                for (size_t i = 0; i + 1 < l.size(); ++i)
                    st.line(l[i].x, l[i].y, l[i + 1].x, l[i + 1].y);
                all.boxes.insert(all.boxes.end(), st.on.boxes.begin(), st.on.boxes.end());
                all.boxes.insert(all.boxes.end(), st.gaps.boxes.begin(), st.gaps.boxes.end());
            }
            pixman_region32_fini(&outline);
            spansToRegion(all, &outline);
        }
    }
    fillPolygons(dc, fill, ALTERNATE, &outline);
    if (pen.style != PS_NULL && dc.bitmap) {
        if (pen.wide() || pen.geometric) {
            paintRegion(dc, &outline, solidSource(dc, pen.color), dc.rop2);
        } else {
            drawPolylines(dc, closed);
        }
    }
    pixman_region32_fini(&outline);
}

} // namespace

namespace {

// An image surface kept from one use to the next, made again only when a larger one is asked for.
class KeptImageSurface {
public:
    explicit KeptImageSurface(cairo_format_t format) : Format(format) {}
    KeptImageSurface(const KeptImageSurface &) = delete;
    KeptImageSurface &operator=(const KeptImageSurface &) = delete;
    ~KeptImageSurface() {
        if (Surface)
            cairo_surface_destroy(Surface);
    }
    // A surface of at least the size (new ones zeroed), or null when none can be made.
    cairo_surface_t *Reserve(int width, int height) {
        if (Surface && width <= Width && height <= Height)
            return Surface;
        if (Surface)
            cairo_surface_destroy(Surface);
        Width = std::max(width, Width);
        Height = std::max(height, Height);
        Surface = cairo_image_surface_create(Format, Width, Height);
        if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(Surface);
            Surface = nullptr;
            Width = Height = 0;
        }
        return Surface;
    }

private:
    cairo_format_t Format;
    cairo_surface_t *Surface = nullptr;
    int Width = 0, Height = 0;
};

// The coverage mask wide strokes are rasterised into, kept from one stroke to the next. It is all
// zero between strokes: a stroke clears exactly the runs it scanned, so no stroke allocates or
// clears a mask of its whole box (a long diagonal track over a large map has a box of most of
// the map and covers a sliver of it).
thread_local KeptImageSurface ScratchMask(CAIRO_FORMAT_A8);

// How far from its centre line a stroke of the pen can reach: half the width, to the corner of a
// square cap, to the tip of a mitred join at the miter limit; with a pixel and a half for cairo's
// polygon approximation of round joins and for the pixel a covered centre belongs to.
double strokeReach(const Pen &pen) {
    constexpr double MiterLimit = 10.0, SquareCorner = 1.41421356237309505, Slack = 1.5;
    const double half = 0.5 * std::max(1, pen.width);
    const double factor = pen.join == PS_JOIN_MITER        ? MiterLimit
                          : pen.endCap == PS_ENDCAP_SQUARE ? SquareCorner
                                                           : 1.0;
    return half * factor + Slack;
}

// Per band of rows of a box of device pixels, the runs of columns a stroke of the path can touch:
// each piece of the path adds the columns it can reach in each band it crosses, and a band's runs
// are merged, so that a looping track whose box spans the map scans only the columns near it.
// Bands of a few rows keep the bookkeeping small against the rows' scan.
class RowReach {
public:
    static constexpr int BandRows = 4;

    // The columns [Lo, Hi) of a band (relative to the box).
    struct Run {
        int Band, Lo, Hi;
    };

    RowReach(int left, int top, int width, int height, double reach)
        : Left(left), Top(top), Width(width), Height(height), Reach(reach),
          Newest((size_t)((height + BandRows - 1) / BandRows), -1) {}

    void AddPath(const std::vector<PathSegment> &path) {
        double cx = 0, cy = 0, sx = 0, sy = 0;
        for (const PathSegment &s : path) {
            switch (s.op) {
            case PathSegment::Move:
                cx = sx = s.x[0];
                cy = sy = s.y[0];
                AddSegment(cx, cy, cx, cy);
                break;
            case PathSegment::Line:
                AddSegment(cx, cy, s.x[0], s.y[0]);
                cx = s.x[0];
                cy = s.y[0];
                break;
            case PathSegment::Curve: {
                // A curve lies inside the hull of its control points.
                double x0 = cx, x1 = cx, y0 = cy, y1 = cy;
                for (int k = 0; k < 3; ++k) {
                    x0 = std::min(x0, s.x[k]);
                    x1 = std::max(x1, s.x[k]);
                    y0 = std::min(y0, s.y[k]);
                    y1 = std::max(y1, s.y[k]);
                }
                AddBox(x0, y0, x1, y1);
                cx = s.x[2];
                cy = s.y[2];
                break;
            }
            case PathSegment::Close:
                AddSegment(cx, cy, sx, sy);
                cx = sx;
                cy = sy;
                break;
            }
        }
        MergeRuns();
    }
    bool Any() const { return !Runs.empty(); }
    // The mask rows the stroke can touch (relative to the box).
    int FirstRow() const { return Runs.front().Band * BandRows; }
    int LastRow() const { return std::min(Runs.back().Band * BandRows + BandRows - 1, Height - 1); }
    // Disjoint runs in order of band, then of column.
    const std::vector<Run> &GetRuns() const { return Runs; }
    // The mask rows [first, last) of a band.
    int BandFirstRow(int band) const { return band * BandRows; }
    int BandEndRow(int band) const { return std::min(band * BandRows + BandRows, Height); }

private:
    // The bands whose pixels a centre line within [y0, y1] can reach.
    bool Bands(double y0, double y1, int &b0, int &b1) const {
        const double a = std::floor(y0 - Reach) - Top, b = std::floor(y1 + Reach) - Top;
        if (!(b >= 0 && a < Height))
            return false;
        b0 = (int)std::max(a, 0.0) / BandRows;
        b1 = (int)std::min(b, double(Height - 1)) / BandRows;
        return true;
    }
    // Floors of coordinates (bounded first, as device coordinates are) without a call to floor.
    static int64_t Floor(double v) {
        v = std::clamp(v, -1e15, 1e15);
        const int64_t t = (int64_t)v;
        return t - (int64_t)((double)t > v);
    }
    // Adds the columns to the band: to its newest run when they overlap it or nearly do, as the
    // next piece of a line mostly does, else as a run of their own.
    void Widen(int band, double x0, double x1) {
        const int64_t a = Floor(x0 - Reach) - Left, b = -Floor(-(x1 + Reach)) + 1 - Left;
        if (!(b > 0 && a < Width))
            return;
        const int lo = (int)std::max<int64_t>(a, 0), hi = (int)std::min<int64_t>(b, Width);
        int &newest = Newest[(size_t)band];
        if (newest >= 0) {
            Run &r = Added[(size_t)newest];
            if (lo <= r.Hi + Gap && hi + Gap >= r.Lo) {
                r.Lo = std::min(r.Lo, lo);
                r.Hi = std::max(r.Hi, hi);
                return;
            }
        }
        Added.push_back({band, lo, hi});
        Before.push_back(newest);
        newest = (int)Added.size() - 1;
    }
    void AddBox(double x0, double y0, double x1, double y1) {
        int b0, b1;
        if (!Bands(y0, y1, b0, b1))
            return;
        for (int b = b0; b <= b1; ++b)
            Widen(b, x0, x1);
    }
    void AddSegment(double ax, double ay, double bx, double by) {
        if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
            return;
        if (ay > by) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        int b0, b1;
        if (!Bands(ay, by, b0, b1))
            return;
        if (b0 == b1 || by - ay < 1) {
            AddBox(std::min(ax, bx), ay, std::max(ax, bx), by);
            return;
        }
        const double slope = (bx - ax) / (by - ay);
        for (int b = b0; b <= b1; ++b) {
            // The part of the centre line whose stroke can reach the band's pixels.
            const double y = Top + b * BandRows;
            const double u0 = std::max(ay, y - Reach), u1 = std::min(by, y + BandRows + Reach);
            if (u0 > u1)
                continue;
            const double x0 = ax + (u0 - ay) * slope, x1 = ax + (u1 - ay) * slope;
            Widen(b, std::min(x0, x1), std::max(x0, x1));
        }
    }
    // A band's runs in order of column, joined where they overlap or lie closer than a few words
    // of the mask, whose separate scans would cost more than scanning the gap.
    void MergeRuns() {
        std::vector<Run> band;
        for (size_t b = 0; b < Newest.size(); ++b) {
            band.clear();
            for (int k = Newest[b]; k >= 0; k = Before[(size_t)k])
                band.push_back(Added[(size_t)k]);
            std::sort(band.begin(), band.end(), [](const Run &x, const Run &y) { return x.Lo < y.Lo; });
            const size_t first = Runs.size();
            for (const Run &r : band) {
                if (Runs.size() > first && r.Lo <= Runs.back().Hi + Gap)
                    Runs.back().Hi = std::max(Runs.back().Hi, r.Hi);
                else
                    Runs.push_back(r);
            }
        }
    }

    static constexpr int Gap = 32;
    int Left, Top, Width, Height;
    double Reach;
    // The runs as added, each with the band's run added before it (or -1), and each band's newest.
    std::vector<Run> Added;
    std::vector<int> Before, Newest;
    std::vector<Run> Runs;
};

// Rasterises a wide stroke of the path into the scratch mask over a box of bitmap pixels (the
// visible area's extents, or rows of them) and calls run(y, x0, x1) for every run of covered pixels
// of the box (device pixels, in order of row, then of column), clearing the mask behind it.
template <class Run>
void strokeRuns(const pixman_box32_t &ext, POINT origin, const std::vector<PathSegment> &path, const Pen &pen,
                Run run) {
    if (path.empty() || ext.x2 <= ext.x1 || ext.y2 <= ext.y1)
        return;
    const int left = ext.x1 - origin.x, top = ext.y1 - origin.y;
    const int w = ext.x2 - ext.x1, h = ext.y2 - ext.y1;
    RowReach reach(left, top, w, h, strokeReach(pen));
    reach.AddPath(path);
    if (!reach.Any())
        return;
    // A spare row below the box, so that a word read at the end of its last row stays inside.
    cairo_surface_t *mask = ScratchMask.Reserve(w, h + 1);
    if (!mask)
        return;
    cairo_t *cr = cairo_create(mask);
    // Only the rows the reach covers, so that nothing is drawn where no scan clears it.
    cairo_rectangle(cr, 0, reach.FirstRow(), w, reach.LastRow() + 1 - reach.FirstRow());
    cairo_clip(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_translate(cr, -left, -top);
    addPath(cr, path);
    setPen(cr, pen);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    unsigned char *data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    // Most of a row's reach is empty: the runs are found eight pixels at a time (a pixel counts as
    // covered when its high bit is set), the first pixel of the other kind from the word's lowest
    // set bit. A word may reach past the end of the run: what lies there (other runs' pixels, the
    // next row, the mask's spare row) only ever ends the search at the run's end.
    static_assert(std::endian::native == std::endian::little, "the mask's words are read low byte first");
    constexpr uint64_t HighBits = 0x8080808080808080ull;
    // The first pixel from x on, before hi, that is covered (flip 0) or not covered (flip HighBits).
    const auto next = [](const unsigned char *r, int x, int hi, uint64_t flip) {
        for (; x < hi; x += 8) {
            uint64_t v;
            std::memcpy(&v, r + x, sizeof v);
            v = (v & HighBits) ^ flip;
            if (v != 0)
                return std::min(hi, x + std::countr_zero(v) / 8);
        }
        return hi;
    };
    const std::vector<RowReach::Run> &runs = reach.GetRuns();
    for (size_t first = 0; first < runs.size();) {
        // The runs of one band, scanned row by row so that the spans come in order of row.
        const int band = runs[first].Band;
        size_t end = first;
        while (end < runs.size() && runs[end].Band == band)
            ++end;
        for (int y = reach.BandFirstRow(band); y < reach.BandEndRow(band); ++y) {
            unsigned char *r = data + (size_t)y * (size_t)stride;
            for (size_t k = first; k < end; ++k) {
                const int lo = runs[k].Lo, hi = runs[k].Hi;
                for (int x = next(r, lo, hi, 0); x < hi;) {
                    const int start = x;
                    x = next(r, x, hi, HighBits);
                    run(top + y, left + start, left + x);
                    x = next(r, x, hi, 0);
                }
                std::memset(r + lo, 0, (size_t)(hi - lo));
            }
        }
        first = end;
    }
    cairo_surface_mark_dirty(mask);
}

} // namespace

void strokeSpans(const DC &dc, const std::vector<PathSegment> &path, const Pen &pen, Spans *spans) {
    if (!dc.bitmap)
        return;
    // The area that can be drawn bounds the mask.
    pixman_region32_t vis;
    const bool any = visibleRegion(dc, &vis);
    const pixman_box32_t ext = *pixman_region32_extents(&vis);
    pixman_region32_fini(&vis);
    if (any)
        strokeRuns(ext, dc.origin, path, pen, [spans](int y, int x0, int x1) { spans->add(y, x0, x1); });
}

namespace {

// A wide stroke to paint: what it needs of its context when it is drawn later.
struct HeldStroke {
    std::vector<PathSegment> Path;
    std::shared_ptr<Pen> ThePen; // a pen never changes once made
    pixman_box32_t Visible;      // the visible area's extents (bitmap pixels)
    pixman_box32_t Box;          // the same, cut to what the stroke can reach
    POINT Origin;
    uint32_t Value; // the pen's colour in the bitmap's pixels
    int Rop2;
};

// The lines of a solid pen's path that can reach the device rows [top, bottom): a line whose ends
// both lie farther above or below the rows than the pen reaches is left out, and the path goes on
// from the next line kept. The cap that starts it again and the join it replaces lie within the
// pen's reach of such an end, so they cover no pixel of the rows: the rows are those of the whole
// path, and the stroker is spared the rest of it. Dashes follow the length drawn before them, so
// dashed paths, and paths of other than lines, are kept whole (false).
bool cutToRows(const std::vector<PathSegment> &path, const Pen &pen, double top, double bottom,
               std::vector<PathSegment> *out) {
    if (pen.style != PS_SOLID)
        return false;
    const double reach = strokeReach(pen) + 1;
    out->clear();
    double cx = 0, cy = 0;
    bool joined = false; // the last line kept ends at the current point
    for (const PathSegment &s : path) {
        if (s.op == PathSegment::Move) {
            cx = s.x[0];
            cy = s.y[0];
            joined = false;
            continue;
        }
        if (s.op != PathSegment::Line)
            return false;
        const double y0 = std::min(cy, s.y[0]), y1 = std::max(cy, s.y[0]);
        if (y0 - reach < bottom && y1 + reach > top) {
            if (!joined)
                out->push_back({PathSegment::Move, {cx, 0, 0}, {cy, 0, 0}});
            out->push_back(s);
            joined = true;
        } else {
            joined = false;
        }
        cx = s.x[0];
        cy = s.y[0];
    }
    return true;
}

// The stroke's path cut to the rows of the box when the box leaves out some of the stroke's own.
const std::vector<PathSegment> &pathForRows(const HeldStroke &s, const pixman_box32_t &box,
                                            std::vector<PathSegment> &cut) {
    const bool part = (box.y1 > s.Box.y1 || box.y2 < s.Box.y2) &&
                      cutToRows(s.Path, *s.ThePen, box.y1 - s.Origin.y, box.y2 - s.Origin.y, &cut);
    return part ? cut : s.Path;
}

// Paints the stroke's covered pixels of a box (a part of its own box) into the bitmap.
void paintHeldStroke(Bitmap &b, const HeldStroke &s, const pixman_box32_t &box) {
    const uint32_t p = s.Value, mask = b.valueMask();
    const int rop2 = s.Rop2;
    const POINT origin = s.Origin;
    thread_local std::vector<PathSegment> cut;
    strokeRuns(box, origin, pathForRows(s, box, cut), *s.ThePen, [&](int y, int x0, int x1) {
        y += origin.y;
        x0 += origin.x;
        x1 += origin.x;
        if (rop2 == R2_COPYPEN && b.bpp == 32) {
            // A stroke's runs are a few pixels long: stored in place, not through a call.
            uint32_t *row = reinterpret_cast<uint32_t *>(b.row(y));
            for (int x = x0; x < x1; ++x)
                row[x] = p;
            return;
        }
        if (rop2 == R2_COPYPEN) {
            fillRow(b, y, x0, x1, p);
            return;
        }
        for (int x = x0; x < x1; ++x)
            b.set(x, y, applyRop2(rop2, p, b.get(x, y)) & mask);
    });
}

// Whether cairo may stroke the held stroke alone onto a surface of its own: a copy of the pen's
// colour onto 32-bit pixels, which the last stroke to cover a pixel decides.
bool strokesAlone(const Bitmap &b, const HeldStroke &s) {
    return b.bpp == 32 && s.Rop2 == R2_COPYPEN;
}

// A surface that strokes are drawn into by their number in the batch (one more than the index, in
// the pixel's 24 colour bits, opaque), so that a pixel holds the latest of them that covers it.
// Each part of a batch's strokes, on its own thread, draws into a surface of its own over one box of
// the bitmap; merged, the latest number over the surfaces gives the pixel its stroke's colour.
class NumberSurface {
public:
    static constexpr size_t Numbers = 0x00FFFFFF;
    NumberSurface() = default;
    NumberSurface(const NumberSurface &) = delete;
    NumberSurface &operator=(const NumberSurface &) = delete;
    // Begins drawing over the bitmap pixels [left, right) x [top, bottom); false when no surface
    // of the size can be made.
    bool Begin(int left, int top, int right, int bottom) {
        Left = left;
        Top = top;
        Drawn = Nothing;
        if (!Reserve(right - left, bottom - top))
            return false;
        Cairo = cairo_create(Surface);
        cairo_set_antialias(Cairo, CAIRO_ANTIALIAS_NONE);
        return true;
    }
    // Strokes the batch's stroke of the index inside its box.
    void Stroke(const HeldStroke &s, size_t index) {
        const pixman_box32_t &box = s.Box;
        cairo_save(Cairo);
        cairo_rectangle(Cairo, box.x1 - Left, box.y1 - Top, box.x2 - box.x1, box.y2 - box.y1);
        cairo_clip(Cairo);
        cairo_translate(Cairo, s.Origin.x - Left, s.Origin.y - Top);
        addPath(Cairo, s.Path);
        setPen(Cairo, *s.ThePen);
        const size_t number = index + 1;
        const auto channel = [number](int shift) { return double((number >> shift) & 0xFF) / 255.0; };
        cairo_set_source_rgb(Cairo, channel(16), channel(8), channel(0));
        cairo_stroke(Cairo);
        cairo_restore(Cairo);
        Drawn = {std::min(Drawn.x1, box.x1), std::min(Drawn.y1, box.y1), std::max(Drawn.x2, box.x2),
                 std::max(Drawn.y2, box.y2)};
    }
    // Lets go of the context; the pixels stay to be merged.
    void End() {
        if (!Cairo)
            return;
        cairo_destroy(Cairo);
        Cairo = nullptr;
        cairo_surface_flush(Surface);
    }
    // Raises best[x - left] to the numbers of the row's pixels [left, right) and clears them.
    void TakeRow(int y, int left, int right, uint32_t *best) {
        if (y < Drawn.y1 || y >= Drawn.y2)
            return;
        const int x0 = std::max(left, Drawn.x1), x1 = std::min(right, Drawn.x2);
        uint32_t *row = reinterpret_cast<uint32_t *>(cairo_image_surface_get_data(Surface) +
                                                     (size_t)(y - Top) *
                                                         (size_t)cairo_image_surface_get_stride(Surface)) -
                        Left;
        for (int x = x0; x < x1; ++x) {
            best[x - left] = std::max(best[x - left], row[x] & 0x00FFFFFFu);
            row[x] = 0;
        }
    }
    const pixman_box32_t &GetDrawn() const { return Drawn; }
    // Marks the surface's pixels as changed behind cairo's back.
    void Cleared() {
        if (Surface)
            cairo_surface_mark_dirty(Surface);
        Drawn = Nothing;
    }

private:
    static constexpr pixman_box32_t Nothing{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    bool Reserve(int width, int height) {
        Surface = Image.Reserve(width, height);
        return Surface != nullptr;
    }

    KeptImageSurface Image{CAIRO_FORMAT_ARGB32};
    // The image's surface while one is reserved.
    cairo_surface_t *Surface = nullptr;
    cairo_t *Cairo = nullptr;
    int Left = 0, Top = 0;
    pixman_box32_t Drawn = Nothing;
};

// Threads that draw bands of rows of a batch of strokes: the calling thread and helpers, as many
// as SONDREL_THREADS says (all cores when unset), at most eight.
class BandWorkers {
public:
    static BandWorkers &Get() {
        static BandWorkers workers(ThreadCount());
        return workers;
    }
    int Size() const { return (int)Threads.size() + 1; }
    // The helpers serve one thread's drawing at a time: a thread draws with them while it holds
    // the claim, and alone when another thread holds it.
    std::unique_lock<std::mutex> TryClaim() { return std::unique_lock<std::mutex>(Claim, std::try_to_lock); }
    // Runs job(band) for the bands [0, count) and returns when all are done.
    void Run(int count, const std::function<void(int)> &job) {
        Start(count, job);
        Wait();
    }
    // Lets the helpers begin job(band) for the bands [0, count); the job lives until Wait.
    void Start(int count, const std::function<void(int)> &job) {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Job = &job;
            Count = count;
            Next = Done = 0;
            ++Generation;
        }
        Wake.notify_all();
    }
    // Takes the bands no helper has taken and returns when all are done.
    void Wait() {
        Work();
        std::unique_lock<std::mutex> lock(Mutex);
        Finished.wait(lock, [this] { return Done == Count; });
        Job = nullptr;
    }
    ~BandWorkers() {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Stop = true;
        }
        Wake.notify_all();
        for (std::thread &t : Threads)
            t.join();
    }

private:
    explicit BandWorkers(int threads) {
        for (int i = 1; i < threads; ++i)
            Threads.emplace_back([this] { Loop(); });
    }
    static int ThreadCount() {
        int n = (int)std::thread::hardware_concurrency();
        if (const char *v = std::getenv("SONDREL_THREADS"); v && std::atoi(v) > 0)
            n = std::atoi(v);
        return std::clamp(n, 1, 8);
    }
    // Takes bands until none is left.
    void Work() {
        for (;;) {
            int band;
            const std::function<void(int)> *job;
            {
                std::lock_guard<std::mutex> lock(Mutex);
                if (!Job || Next >= Count)
                    return;
                band = Next++;
                job = Job;
            }
            (*job)(band);
            std::lock_guard<std::mutex> lock(Mutex);
            if (++Done == Count)
                Finished.notify_all();
        }
    }
    void Loop() {
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(Mutex);
                Wake.wait(lock, [&] { return Stop || Generation != seen; });
                if (Stop)
                    return;
                seen = Generation;
            }
            Work();
        }
    }

    std::vector<std::thread> Threads;
    std::mutex Claim, Mutex;
    std::condition_variable Wake, Finished;
    const std::function<void(int)> *Job = nullptr;
    int Count = 0, Next = 0, Done = 0;
    uint64_t Generation = 0;
    bool Stop = false;
};

// Rows of a batch below which its strokes are drawn on the calling thread alone.
constexpr int MinBandRows = 64;

// Held strokes that copy their colour onto a 32-bit bitmap, numbered on surfaces over the visible
// area while they are held: once a run holds many strokes, parts on the helper threads take them a
// few at a time as they come, and at the end the holding thread takes what is left, then bands of
// rows merge the surfaces into the bitmap, each pixel in the colour of its latest stroke. A stroke
// is drawn once, however many rows it crosses, and the drawing overlaps the work of the thread
// that holds the strokes.
class NumberedRun {
public:
    // A part takes a few strokes at a time; the helpers are woken for many more, since waking them
    // costs the holding thread more than a stroke.
    static constexpr size_t StrokesATake = 4, StrokesAWaking = 32;
    // The most bytes the surfaces of a run take together: a larger area has fewer parts.
    static constexpr double SurfaceBytes = 128.0 * 1024 * 1024;
    // The strokes a run holds before the helpers join it. Each of their parts costs a surface the
    // size of the whole area, which a run of a few long strokes (a plot's contour lines, a hundred
    // or so over a window) does not repay: it is drawn as fast by the holding thread alone.
    static constexpr size_t StrokesForHelpers = 160;
    ~NumberedRun() {
        if (Running) {
            Close();
            if (Parts > 1)
                BandWorkers::Get().Wait();
        }
    }
    bool Active() const { return Running; }
    size_t Size() const { return Strokes.size(); }
    // Whether the run's surfaces hold the box of bitmap pixels.
    bool Covers(const pixman_box32_t &box) const {
        return box.x1 >= Area.x1 && box.y1 >= Area.y1 && box.x2 <= Area.x2 && box.y2 <= Area.y2;
    }
    // Begins a run over the box of bitmap pixels; false when it has no surface of its size.
    // Begins a run over the box of bitmap pixels, in the holding thread's part alone; false when
    // it has no surface of its size.
    bool Begin(const pixman_box32_t &area) {
        Claim = BandWorkers::Get().TryClaim();
        Area = area;
        Parts = 0;
        if (!BeginParts(1)) {
            if (Claim.owns_lock())
                Claim.unlock();
            return false;
        }
        Published = Next = 0;
        Closed = false;
        Running = true;
        return true;
    }
    // Holds the stroke; the helpers may take it.
    void Add(HeldStroke &&s) {
        bool more = false;
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Strokes.push_back(std::move(s));
            if (Strokes.size() - Published >= StrokesAWaking) {
                Published = Strokes.size();
                more = true;
            }
        }
        // No helper runs before they join, so the parts may change here.
        if (Parts == 1 && Claim.owns_lock() && Strokes.size() == StrokesForHelpers)
            JoinHelpers();
        if (more)
            More.notify_all();
    }
    // Draws what is left and merges the run into the bitmap.
    void Finish(Bitmap &target) {
        Close();
        Draw(Parts - 1);
        BandWorkers &workers = BandWorkers::Get();
        if (Parts > 1)
            workers.Wait();
        pixman_box32_t drawn{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (size_t part = 0; part < Parts; ++part) {
            NumberSurface *surface = Surfaces[part].get();
            surface->End();
            const pixman_box32_t &d = surface->GetDrawn();
            drawn = {std::min(drawn.x1, d.x1), std::min(drawn.y1, d.y1), std::max(drawn.x2, d.x2),
                     std::max(drawn.y2, d.y2)};
        }
        if (drawn.x1 < drawn.x2 && drawn.y1 < drawn.y2) {
            const int bands =
                Claim.owns_lock() ? std::clamp((drawn.y2 - drawn.y1) / MinBandRows, 1, workers.Size()) : 1;
            const std::function<void(int)> merge = [&](int k) {
                Merge(target, drawn.x1, drawn.x2,
                      drawn.y1 + (int)((int64_t)(drawn.y2 - drawn.y1) * k / bands),
                      drawn.y1 + (int)((int64_t)(drawn.y2 - drawn.y1) * (k + 1) / bands));
            };
            if (bands == 1)
                merge(0);
            else
                workers.Run(bands, merge);
        }
        for (size_t part = 0; part < Parts; ++part)
            Surfaces[part]->Cleared();
        Strokes.clear();
        Running = false;
        if (Claim.owns_lock())
            Claim.unlock();
    }

private:
    // Begins the surfaces of the parts [Parts, count) over the run's area and takes them on; false,
    // with them ended, when one cannot be made.
    bool BeginParts(size_t count) {
        if (Surfaces.size() < count)
            Surfaces.resize(count);
        for (size_t part = Parts; part < count; ++part) {
            if (!Surfaces[part])
                Surfaces[part] = std::make_unique<NumberSurface>();
            if (!Surfaces[part]->Begin(Area.x1, Area.y1, Area.x2, Area.y2)) {
                for (size_t started = Parts; started < part; ++started)
                    Surfaces[started]->End();
                return false;
            }
        }
        Parts = count;
        return true;
    }
    // Gives the helpers parts of their own, as many as the area's surfaces allow, and starts them on
    // the strokes held so far; the holding thread's part becomes the last.
    void JoinHelpers() {
        BandWorkers &workers = BandWorkers::Get();
        const double bytes = 4.0 * (Area.x2 - Area.x1) * (Area.y2 - Area.y1);
        const size_t parts =
            (size_t)std::clamp(SurfaceBytes / std::max(bytes, 1.0), 1.0, (double)workers.Size());
        if (parts > 1 && BeginParts(parts))
            workers.Start((int)Parts - 1, DrawJob);
    }
    void Close() {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Published = Strokes.size();
            Closed = true;
        }
        More.notify_all();
    }
    // The part's strokes, a few at a time as they come, until the run is closed and all are taken.
    void Draw(size_t part) {
        NumberSurface &surface = *Surfaces[part];
        for (;;) {
            const HeldStroke *taken[StrokesATake];
            size_t first, count;
            {
                std::unique_lock<std::mutex> lock(Mutex);
                More.wait(lock, [this] { return Next < Published || Closed; });
                if (Next >= Published)
                    return;
                first = Next;
                count = std::min(StrokesATake, Published - Next);
                Next += count;
                for (size_t i = 0; i < count; ++i)
                    taken[i] = &Strokes[first + i];
            }
            for (size_t i = 0; i < count; ++i)
                if (taken[i]->Box.x1 < taken[i]->Box.x2 && taken[i]->Box.y1 < taken[i]->Box.y2)
                    surface.Stroke(*taken[i], first + i);
        }
    }
    // The surfaces' rows [top, bottom) and columns [left, right) into the bitmap.
    void Merge(Bitmap &target, int left, int right, int top, int bottom) {
        thread_local std::vector<uint32_t> best;
        best.assign((size_t)(right - left), 0);
        for (int y = top; y < bottom; ++y) {
            for (size_t part = 0; part < Parts; ++part)
                Surfaces[part]->TakeRow(y, left, right, best.data());
            uint32_t *row = reinterpret_cast<uint32_t *>(target.row(y));
            // Neighbouring pixels mostly come from one stroke: its colour is looked up once.
            uint32_t seen = 0, value = 0;
            for (int x = left; x < right; ++x) {
                uint32_t &number = best[(size_t)(x - left)];
                if (number) {
                    if (number != seen) {
                        seen = number;
                        value = Strokes[number - 1].Value;
                    }
                    row[x] = value;
                    number = 0;
                }
            }
        }
    }

    std::vector<std::unique_ptr<NumberSurface>> Surfaces; // one a part, kept from run to run
    size_t Parts = 0;                                     // the surfaces of the running run
    pixman_box32_t Area{};
    std::deque<HeldStroke> Strokes; // references stay put while strokes are added
    std::mutex Mutex;
    std::condition_variable More;
    size_t Published = 0, Next = 0; // the strokes the parts may take, and the next to take
    bool Closed = false, Running = false;
    std::unique_lock<std::mutex> Claim; // of the helpers, while they draw the run
    const std::function<void(int)> DrawJob = [this](int part) { Draw((size_t)part); };
};

// The wide strokes a thread holds back while its batch limit is above one, all on one bitmap, all
// numbered or all drawn in bands at the end.
struct StrokeBatch {
    DWORD Limit = 1;
    std::shared_ptr<Bitmap> Target;
    std::vector<HeldStroke> Strokes;
    NumberedRun Numbered;
    size_t Size() const { return Strokes.size() + Numbered.Size(); }
};
thread_local StrokeBatch Batch;

} // namespace

namespace {

// The strokes [first, last) of a batch, each drawn with its own pixels: in bands of rows, each band
// drawing every stroke that reaches it, in order, inside its own rows, so that a pixel is drawn by
// one band only, by the strokes in the order they came.
void paintInBands(Bitmap &target, const std::vector<HeldStroke> &strokes, size_t first, size_t last) {
    int top = INT32_MAX, bottom = INT32_MIN;
    for (size_t i = first; i < last; ++i) {
        top = std::min(top, strokes[i].Box.y1);
        bottom = std::max(bottom, strokes[i].Box.y2);
    }
    BandWorkers &workers = BandWorkers::Get();
    const std::unique_lock<std::mutex> claim = workers.TryClaim();
    const int bands = claim.owns_lock() ? std::clamp((bottom - top) / MinBandRows, 1, workers.Size()) : 1;
    const std::function<void(int)> band = [&](int k) {
        const int y0 = top + (int)((int64_t)(bottom - top) * k / bands);
        const int y1 = top + (int)((int64_t)(bottom - top) * (k + 1) / bands);
        for (size_t i = first; i < last; ++i) {
            pixman_box32_t box = strokes[i].Box;
            box.y1 = std::max(box.y1, y0);
            box.y2 = std::min(box.y2, y1);
            if (box.y1 < box.y2)
                paintHeldStroke(target, strokes[i], box);
        }
    };
    if (bands == 1)
        band(0);
    else
        workers.Run(bands, band);
}

} // namespace

void flushBatch() {
    if (!Batch.Target)
        return;
    const std::shared_ptr<Bitmap> target = std::move(Batch.Target);
    Batch.Target.reset();
    if (Batch.Numbered.Active())
        Batch.Numbered.Finish(*target);
    if (Batch.Strokes.empty())
        return;
    const std::vector<HeldStroke> strokes = std::move(Batch.Strokes);
    Batch.Strokes.clear();
    paintInBands(*target, strokes, 0, strokes.size());
}

namespace {

bool paintWideStroke(DC &dc, const std::vector<PathSegment> &path, const Pen &pen) {
    pixman_region32_t vis;
    const bool simple = visibleRegion(dc, &vis) && pixman_region32_n_rects(&vis) == 1 && !vectorPage(dc);
    const pixman_box32_t visible = *pixman_region32_extents(&vis);
    pixman_box32_t ext = visible;
    pixman_region32_fini(&vis);
    if (!simple)
        return false;
    // The rows and columns the stroke can reach.
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (const PathSegment &s : path)
        for (int k = 0; k < (s.op == PathSegment::Curve ? 3 : s.op == PathSegment::Close ? 0 : 1); ++k) {
            x0 = std::min(x0, s.x[k]);
            x1 = std::max(x1, s.x[k]);
            y0 = std::min(y0, s.y[k]);
            y1 = std::max(y1, s.y[k]);
        }
    const double reach = strokeReach(pen) + 1;
    if (y0 <= y1) {
        ext.y1 = (int32_t)std::clamp(std::floor(y0 - reach) + dc.origin.y, (double)ext.y1, (double)ext.y2);
        ext.y2 = (int32_t)std::clamp(std::ceil(y1 + reach) + 1 + dc.origin.y, (double)ext.y1, (double)ext.y2);
        ext.x1 = (int32_t)std::clamp(std::floor(x0 - reach) + dc.origin.x, (double)ext.x1, (double)ext.x2);
        ext.x2 = (int32_t)std::clamp(std::ceil(x1 + reach) + 1 + dc.origin.x, (double)ext.x1, (double)ext.x2);
    }
    HeldStroke held{path, dc.pen, visible, ext, dc.origin, solidSource(dc, pen.color).tile[0], dc.rop2};
    if (Batch.Limit <= 1) {
        paintHeldStroke(*dc.bitmap, held, held.Box);
        return true;
    }
    // A batch holds strokes of one kind: numbered, or drawn in bands.
    const bool numbered = strokesAlone(*dc.bitmap, held);
    if (Batch.Target != dc.bitmap ||
        (numbered ? !Batch.Strokes.empty() || (Batch.Numbered.Active() && !Batch.Numbered.Covers(held.Box))
                  : Batch.Numbered.Active()))
        flushBatch();
    Batch.Target = dc.bitmap;
    if (numbered && (Batch.Numbered.Active() || Batch.Numbered.Begin(held.Visible)))
        Batch.Numbered.Add(std::move(held));
    else
        Batch.Strokes.push_back(std::move(held));
    if (Batch.Size() >= Batch.Limit || Batch.Numbered.Size() >= NumberSurface::Numbers)
        flushBatch();
    return true;
}

} // namespace

void strokeWithCairo(const DC &dc, const std::vector<PathSegment> &path, const Pen &pen,
                     pixman_region32_t *out) {
    Spans spans;
    strokeSpans(dc, path, pen, &spans);
    spansToRegion(spans, out);
}

} // namespace w32gdi

using namespace w32gdi;

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
    auto dc = lookupDCKeepingBatch(hdc);
    if (!dc)
        return FALSE;
    if (lppt)
        *lppt = dc->currentPos;
    dc->currentPos = {x, y};
    if (dc->pathOpen) {
        POINT d = toDevice(*dc, x, y);
        dc->path.push_back({PathSegment::Move, {d.x + 0.5, 0, 0}, {d.y + 0.5, 0, 0}});
    }
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    auto dc = lookupDCKeepingBatch(hdc);
    if (!dc)
        return FALSE;
    printCall(*dc, "LineTo");
    POINT a = toDevice(*dc, dc->currentPos.x, dc->currentPos.y), b = toDevice(*dc, x, y);
    if (dc->pathOpen) {
        if (dc->path.empty())
            dc->path.push_back({PathSegment::Move, {a.x + 0.5, 0, 0}, {a.y + 0.5, 0, 0}});
        dc->path.push_back({PathSegment::Line, {b.x + 0.5, 0, 0}, {b.y + 0.5, 0, 0}});
    } else {
        drawPolylines(*dc, {{a, b}});
    }
    dc->currentPos = {x, y};
    return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT *apt, const DWORD *asz, DWORD csz) {
    auto dc = lookupDCKeepingBatch(hdc);
    if (!dc)
        return FALSE;
    printCall(*dc, "PolyPolyline");
    if (!apt || !asz) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<std::vector<POINT>> lines;
    const POINT *p = apt;
    for (DWORD i = 0; i < csz; ++i) {
        if (asz[i] < 2) {
            failWith(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::vector<POINT> l;
        for (DWORD k = 0; k < asz[i]; ++k, ++p)
            l.push_back(toDevice(*dc, p->x, p->y));
        lines.push_back(std::move(l));
    }
    drawPolylines(*dc, lines);
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT *apt, int cpt) {
    if (cpt < 2) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD n = (DWORD)cpt;
    return PolyPolyline(hdc, apt, &n, 1);
}

BOOL PolyPolygon(HDC hdc, const POINT *apt, const INT *asz, int csz) {
    auto dc = lookupDC(hdc);
    if (!dc)
        return FALSE;
    printCall(*dc, "PolyPolygon");
    if (!apt || !asz || csz <= 0) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<std::vector<POINT>> rings;
    std::vector<Poly> fill;
    const POINT *p = apt;
    for (int i = 0; i < csz; ++i) {
        if (asz[i] < 2) {
            failWith(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::vector<POINT> ring;
        Poly poly;
        for (int k = 0; k < asz[i]; ++k, ++p) {
            POINT d = toDevice(*dc, p->x, p->y);
            ring.push_back(d);
            poly.emplace_back(d.x, d.y);
        }
        rings.push_back(std::move(ring));
        fill.push_back(std::move(poly));
    }
    drawClosedFigures(*dc, rings, fill);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = lookupDC(hdc);
    if (!dc)
        return FALSE;
    printCall(*dc, "Rectangle");
    POINT a = toDevice(*dc, std::min(left, right), std::min(top, bottom));
    POINT b = toDevice(*dc, std::max(left, right), std::max(top, bottom));
    if (b.x - a.x < 2 || b.y - a.y < 2)
        return TRUE;
    // The frame runs through the outermost pixels, right and bottom edges left out; the
    // interior fill stops one pixel short of them too.
    std::vector<POINT> ring{{a.x, a.y}, {b.x - 1, a.y}, {b.x - 1, b.y - 1}, {a.x, b.y - 1}};
    Poly fill{{a.x, a.y}, {b.x - 1.0, a.y}, {b.x - 1.0, b.y - 1.0}, {a.x, b.y - 1.0}};
    drawClosedFigures(*dc, {ring}, {fill});
    return TRUE;
}

int FillRect(HDC hDC, const RECT *lprc, HBRUSH hbr) {
    auto dc = lookupDC(hDC);
    auto brush = lookup<Brush>(hbr, Kind::Brush);
    if (!dc || !brush)
        return 0;
    printCall(*dc, "FillRect");
    if (!lprc) {
        failWith(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto saved = dc->brush;
    dc->brush = brush;
    stretchBlit(*dc, lprc->left, lprc->top, lprc->right - lprc->left, lprc->bottom - lprc->top, nullptr, 0, 0,
                0, 0, PATCOPY, false);
    dc->brush = saved;
    return 1;
}

BOOL DrawFocusRect(HDC hDC, const RECT *lprc) {
    auto dc = lookupDC(hDC);
    if (!dc)
        return FALSE;
    printCall(*dc, "DrawFocusRect");
    if (!lprc) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    POINT a = toDevice(*dc, lprc->left, lprc->top), b = toDevice(*dc, lprc->right, lprc->bottom);
    if (b.x <= a.x || b.y <= a.y)
        return TRUE;
    // Every other pixel of the frame is inverted, so drawing it twice removes it.
    pixman_region32_t frame, inner;
    pixman_region32_init_rect(&frame, a.x, a.y, (unsigned)(b.x - a.x), (unsigned)(b.y - a.y));
    pixman_region32_init(&inner);
    if (b.x - a.x > 2 && b.y - a.y > 2) {
        pixman_region32_fini(&inner);
        pixman_region32_init_rect(&inner, a.x + 1, a.y + 1, (unsigned)(b.x - a.x - 2),
                                  (unsigned)(b.y - a.y - 2));
    }
    pixman_region32_subtract(&frame, &frame, &inner);
    Spans dots;
    int n = 0;
    const pixman_box32_t *boxes = pixman_region32_rectangles(&frame, &n);
    for (int i = 0; i < n; ++i) {
        for (int y = boxes[i].y1; y < boxes[i].y2; ++y) {
            for (int x = boxes[i].x1; x < boxes[i].x2; ++x) {
                if (((x + y) & 1) == 0)
                    dots.add(y, x, x + 1);
            }
        }
    }
    paintSpans(*dc, dots, solidSource(*dc, 0), R2_NOT);
    pixman_region32_fini(&frame);
    pixman_region32_fini(&inner);
    return TRUE;
}

// Paths.

BOOL BeginPath(HDC hdc) {
    auto dc = lookupDC(hdc);
    if (!dc)
        return FALSE;
    dc->path.clear();
    dc->pathOpen = true;
    dc->pathReady = false;
    return TRUE;
}

BOOL EndPath(HDC hdc) {
    auto dc = lookupDC(hdc);
    if (!dc)
        return FALSE;
    if (!dc->pathOpen) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    dc->pathOpen = false;
    dc->pathReady = true;
    return TRUE;
}

BOOL AbortPath(HDC hdc) {
    auto dc = lookupDC(hdc);
    if (!dc)
        return FALSE;
    dc->path.clear();
    dc->pathOpen = dc->pathReady = false;
    return TRUE;
}

BOOL StrokePath(HDC hdc) {
    auto dc = lookupDC(hdc);
    if (!dc)
        return FALSE;
    printCall(*dc, "StrokePath");
    if (!dc->pathReady) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (dc->pen->style != PS_NULL) {
        COLORREF color;
        bool draws;
        VectorPage *vp = vectorPage(*dc);
        bool printed = vp && rop2Color(dc->rop2, dc->pen->color, &color, &draws);
        if (printed && draws) {
            strokeWidePen(vp->begin(*dc), dc->path, *dc->pen, color);
            vp->end();
        }
        VectorScope scope(*dc, printed);
        pixman_region32_t rgn;
        strokeWithCairo(*dc, dc->path, *dc->pen, &rgn);
        paintRegion(*dc, &rgn, solidSource(*dc, dc->pen->color), dc->rop2);
        pixman_region32_fini(&rgn);
    }
    dc->path.clear();
    dc->pathReady = false;
    return TRUE;
}

DWORD GdiSetBatchLimit(DWORD dw) {
    flushBatch();
    const DWORD old = Batch.Limit;
    Batch.Limit = dw == 0 ? 1 : dw;
    return old;
}

BOOL GdiFlush() {
    flushBatch();
    return TRUE;
}
