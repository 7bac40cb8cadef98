// Vector pages of the virtual printer: the cairo context of a PDF page in device pixels, the
// drawing helpers the vector forms of the GDI calls share, and the raster patches for drawing
// that has no vector form.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gdi_print_page.h"
#include "gdi_printer.h"

namespace w32gdi {

namespace {

// Patches made of few rectangles go down one image per rectangle; scattered ones (the pixels of
// a slanted line) as one image of their extents, clipped to them.
constexpr int kPatchBoxes = 32;

// Copies one box of the page's raster into the PDF at the place it came from. The box must lie
// within the page, which damage() ensures by cutting regions to the page before they become
// pending.
void putImage(cairo_t *cr, const Bitmap &page, const pixman_box32_t &box) {
    int w = box.x2 - box.x1, h = box.y2 - box.y1;
    cairo_surface_t *img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
        unsigned char *data = cairo_image_surface_get_data(img);
        int stride = cairo_image_surface_get_stride(img);
        for (int y = 0; y < h; ++y) {
            auto *out = reinterpret_cast<uint32_t *>(data + (size_t)y * (size_t)stride);
            for (int x = 0; x < w; ++x)
                out[x] = page.get(box.x1 + x, box.y1 + y) & 0xFFFFFF;
        }
        // cairo needs to be told that the pixels were written behind its back, or it may use an
        // earlier state of the surface.
        cairo_surface_mark_dirty(img);
        // Source and destination are the same size, so the mapping is one to one and nearest
        // sampling puts each raster pixel on exactly one device pixel.
        drawImage(cr, img, box.x1, box.y1, w, h, false, false, false, 1.0);
    }
    // cairo returns a surface object even when creation fails, so it is released on both paths.
    cairo_surface_destroy(img);
}

} // namespace

VectorPage::VectorPage(cairo_surface_t *pdf, const DeviceInfo &dev) : width_(dev.width), height_(dev.height) {
    cr_ = cairo_create(pdf);
    double sx = 72.0 / dev.dpiX, sy = 72.0 / dev.dpiY;
    // PDF units are 1/72 inch. At 300 dpi a pixel is 0.24 units and a 75-pixel offset becomes 18.
    // The translation comes before the scale because the offset has already been converted; after
    // it, the offset would be scaled twice.
    cairo_translate(cr_, dev.offsetX * sx, dev.offsetY * sy);
    cairo_scale(cr_, sx, sy);
    pixman_region32_init(&pending_);
    pixman_region32_init(&patched_);
}

VectorPage::~VectorPage() {
    cairo_destroy(cr_);
    pixman_region32_fini(&pending_);
    pixman_region32_fini(&patched_);
}

cairo_t *VectorPage::begin(const DC &dc) {
    // The raster is read at this moment: what is painted on it after this call does not get into
    // the patches put down here.
    raster_ = dc.bitmap.get();
    if (raster_)
        flush(*raster_);
    cairo_save(cr_);
    // Region boxes are in device pixels, the units of the context. A clipping region with no boxes
    // gives an empty path, and clipping to that hides the whole drawing.
    if (dc.hasClip) {
        addRegion(cr_, &dc.clip);
        cairo_clip(cr_);
    }
    return cr_;
}

// Pairs with begin(): the restore takes off the clip and the line, dash and colour settings made
// since, so the next drawing or patch starts from the plain page transform.
void VectorPage::end() {
    cairo_restore(cr_);
}

void VectorPage::damage(const pixman_region32_t *deviceRgn) {
    pixman_region32_t r;
    pixman_region32_init_rect(&r, 0, 0, (unsigned)width_, (unsigned)height_);
    // Cutting to the page keeps the pending boxes inside the raster that putImage() reads. The
    // cast is there because pixman takes non-const pointers.
    pixman_region32_intersect(&r, &r, const_cast<pixman_region32_t *>(deviceRgn));
    if (pixman_region32_not_empty(&r)) {
        pixman_region32_union(&pending_, &pending_, &r);
        // The search compares text, not pointers, so a call is listed once per page, in the order
        // of first use.
        if (std::find(patchCalls_.begin(), patchCalls_.end(), call_) == patchCalls_.end())
            patchCalls_.emplace_back(call_);
    }
    pixman_region32_fini(&r);
}

// Damage from several calls gathers in pending_ and goes down together, since the raster already
// holds their combined result. It has to go down before a vector drawing starts, or it would cover
// that drawing.
void VectorPage::flush(const Bitmap &page) {
    if (!pixman_region32_not_empty(&pending_))
        return;
    int n = 0;
    const pixman_box32_t *boxes = pixman_region32_rectangles(&pending_, &n);
    if (n <= kPatchBoxes) {
        for (int i = 0; i < n; ++i)
            putImage(cr_, page, boxes[i]);
    } else {
        cairo_save(cr_);
        addRegion(cr_, &pending_);
        cairo_clip(cr_);
        // One image of the extents also holds pixels outside the region; the clip keeps those from
        // covering vector drawing already on the page.
        putImage(cr_, page, *pixman_region32_extents(&pending_));
        cairo_restore(cr_);
    }
    // patched_ remembers the area for the whole page, for the test in finish(), while pending_
    // starts empty again so that no patch is put down twice.
    pixman_region32_union(&patched_, &patched_, &pending_);
    pixman_region32_clear(&pending_);
}

void VectorPage::finish(const Bitmap &page, int pageNumber, const std::string &file) {
    flush(page);
    pixman_box32_t all{0, 0, width_, height_};
    // PIXMAN_REGION_IN means the whole rectangle is covered; a page patched in part writes no
    // message.
    if (pixman_region32_contains_rectangle(&patched_, &all) == PIXMAN_REGION_IN) {
        std::string calls;
        for (const std::string &c : patchCalls_)
            calls += (calls.empty() ? "" : ", ") + c;
        std::fprintf(stderr, "gdi: page %d of %s printed as a raster image: %s has no vector form\n",
                     pageNumber, file.c_str(), calls.c_str());
    }
    cairo_show_page(cr_);
}

// Needs a job and a page bitmap as well as a printer context. In a raster job the page pointer is
// null, so that is what callers get.
VectorPage *vectorPage(const DC &dc) {
    if (dc.dcKind != DCKind::Printer || !dc.job || !dc.bitmap)
        return nullptr;
    return dc.job->page.get();
}

void noteRasterBox(const DC &dc, int64_t x, int64_t y, int64_t w, int64_t h) {
    VectorPage *vp = vectorPage(dc);
    // While a VectorScope is alive the painting is already on the page as vectors; a patch would
    // put its pixels over them.
    if (!vp || vp->recording || w <= 0 || h <= 0)
        return;
    pixman_region32_t vis;
    if (visibleRegion(dc, &vis)) {
        const pixman_box32_t *e = pixman_region32_extents(&vis);
        // The sums are made in 64 bits and cut to the visible extents before the casts to int.
        // With extents from 0 to 2400, x = -10 and w = 30 give x1 = 0 and x2 = 20, a box 20 pixels
        // wide.
        int64_t x1 = std::max<int64_t>(x, e->x1), y1 = std::max<int64_t>(y, e->y1);
        int64_t x2 = std::min<int64_t>(x + w, e->x2), y2 = std::min<int64_t>(y + h, e->y2);
        if (x2 > x1 && y2 > y1) {
            pixman_region32_intersect_rect(&vis, &vis, (int)x1, (int)y1, (unsigned)(x2 - x1),
                                           (unsigned)(y2 - y1));
            vp->damage(&vis);
        }
    }
    pixman_region32_fini(&vis);
}

void printCall(const DC &dc, const char *name) {
    if (VectorPage *vp = vectorPage(dc))
        vp->setCall(name);
}

// cairo takes each channel from 0 to 1, so 255 becomes 1.0.
void setColor(cairo_t *cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

void addPath(cairo_t *cr, const std::vector<PathSegment> &path) {
    for (const PathSegment &s : path) {
        switch (s.op) {
        case PathSegment::Move:
            cairo_move_to(cr, s.x[0], s.y[0]);
            break;
        case PathSegment::Line:
            cairo_line_to(cr, s.x[0], s.y[0]);
            break;
        case PathSegment::Curve:
            cairo_curve_to(cr, s.x[0], s.y[0], s.x[1], s.y[1], s.x[2], s.y[2]);
            break;
        case PathSegment::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

// Adds the boxes to the current path without filling or clipping; the caller decides what to do
// with them.
void addRegion(cairo_t *cr, const pixman_region32_t *rgn) {
    int n = 0;
    const pixman_box32_t *boxes = pixman_region32_rectangles(const_cast<pixman_region32_t *>(rgn), &n);
    for (int i = 0; i < n; ++i)
        cairo_rectangle(cr, boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1, boxes[i].y2 - boxes[i].y1);
}

bool rop2Color(int rop2, COLORREF in, COLORREF *out, bool *draws) {
    *draws = true;
    switch (rop2) {
    case R2_COPYPEN:
        *out = plainColor(in);
        return true;
    case R2_NOTCOPYPEN:
        *out = plainColor(~in);
        return true;
    case R2_BLACK:
        *out = 0;
        return true;
    case R2_WHITE:
        *out = 0xFFFFFF;
        return true;
    case R2_NOP:
        *draws = false;
        return true;
    // The other operations mix the colour with the page's pixels, so the caller cannot draw them
    // as a plain colour.
    default:
        return false;
    }
}

void setPen(cairo_t *cr, const Pen &pen) {
    // A width of zero or below still draws a line one unit wide.
    double width = std::max(1, pen.width);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, pen.endCap == PS_ENDCAP_FLAT     ? CAIRO_LINE_CAP_BUTT
                           : pen.endCap == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE
                                                            : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, pen.join == PS_JOIN_BEVEL   ? CAIRO_LINE_JOIN_BEVEL
                            : pen.join == PS_JOIN_MITER ? CAIRO_LINE_JOIN_MITER
                                                        : CAIRO_LINE_JOIN_ROUND);
    cairo_set_miter_limit(cr, 10.0);
    std::vector<double> dashes;
    if (pen.style == PS_USERSTYLE) {
        for (DWORD v : pen.userStyle)
            dashes.push_back(v); // logical units
    } else {
        static const std::vector<double> styles[] = {{}, {3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};
        // The built-in patterns count in pen widths: PS_DASH at width 4 gives dashes of 12 and
        // gaps of 4. Other styles leave the list empty and so draw solid. The table's index is the
        // style value itself, from PS_DASH (1) to PS_DASHDOTDOT (4).
        if (pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT) {
            for (double v : styles[pen.style])
                dashes.push_back(v * width);
        }
    }
    double sum = 0;
    for (double d : dashes)
        sum += d;
    // cairo puts the context into an error state when given dashes that are all zero, and then
    // ignores later drawing, so such a pattern is drawn solid.
    if (sum > 0)
        cairo_set_dash(cr, dashes.data(), (int)dashes.size(), 0);
    else
        cairo_set_dash(cr, nullptr, 0, 0);
}

void strokeWidePen(cairo_t *cr, const std::vector<PathSegment> &path, const Pen &pen, COLORREF color) {
    // cairo_save() and cairo_restore() do not cover the path, so anything left from earlier
    // drawing is dropped first.
    cairo_new_path(cr);
    addPath(cr, path);
    setPen(cr, pen);
    setColor(cr, color);
    cairo_stroke(cr);
}

void strokeCosmetic(cairo_t *cr, const Pen &pen, const std::vector<std::vector<POINT>> &lines, COLORREF color,
                    const COLORREF *gapColor) {
    std::vector<int> pattern = cosmeticPattern(pen);
    std::vector<double> dashes(pattern.begin(), pattern.end());
    double total = 0;
    for (double d : dashes)
        total += std::max(0.0, d);
    // A line covers the pixels from its first point up to its last, that one left out: from
    // the first pixel's outer edge to the last pixel's inner edge, through the pixel centres.
    for (const auto &l : lines) {
        if (l.size() < 2)
            continue;
        auto centre = [](const POINT &p) { return std::make_pair(p.x + 0.5, p.y + 0.5); };
        auto backOff = [](std::pair<double, double> p, const POINT &from, const POINT &to) {
            // Half a pixel along the major axis, as the line stepper counts pixels.
            double dx = to.x - from.x, dy = to.y - from.y, major = std::max(std::abs(dx), std::abs(dy));
            if (major > 0) {
                // From (10,5) to (14,5) major is 4 and k is 0.125: the first point moves from 10.5
                // to 10.0 and the last from 14.5 to 14.0, which covers pixels 10 to 13. With equal
                // points major is 0, and the test above avoids the division.
                double k = 0.5 / major;
                p.first -= dx * k;
                p.second -= dy * k;
            }
            return p;
        };
        auto first = backOff(centre(l[0]), l[0], l[1]);
        auto last = backOff(centre(l.back()), l[l.size() - 2], l.back());
        cairo_new_path(cr);
        cairo_move_to(cr, first.first, first.second);
        for (size_t i = 1; i + 1 < l.size(); ++i)
            cairo_line_to(cr, l[i].x + 0.5, l[i].y + 0.5);
        cairo_line_to(cr, last.first, last.second);
        cairo_set_line_width(cr, 1.0);
        // Flat caps keep the ends where backOff() put them; any other cap would cover the pixel
        // that is to be left out.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        // The gap colour goes down as a solid line first and the dashes over it, so the path has
        // to survive the first stroke. The dash is cleared because the previous polyline may have
        // left it set.
        if (total > 0 && gapColor) {
            setColor(cr, *gapColor);
            cairo_set_dash(cr, nullptr, 0, 0);
            cairo_stroke_preserve(cr);
        }
        if (total > 0)
            cairo_set_dash(cr, dashes.data(), (int)dashes.size(), 0);
        setColor(cr, color);
        cairo_stroke(cr);
    }
    cairo_set_dash(cr, nullptr, 0, 0);
}

void drawImage(cairo_t *cr, cairo_surface_t *image, double x, double y, double w, double h, bool flipX,
               bool flipY, bool smooth, double alpha) {
    int iw = cairo_image_surface_get_width(image), ih = cairo_image_surface_get_height(image);
    if (iw <= 0 || ih <= 0 || w <= 0 || h <= 0)
        return;
    cairo_pattern_t *p = cairo_pattern_create_for_surface(image);
    // From device pixels to image pixels.
    cairo_matrix_t m;
    // cairo applies the translation below before this scale. An image 10 wide drawn at x = 100
    // with w = 20 maps 100 to 0 and 120 to 10; mirrored, the origin is x + w and the scale
    // negative, so 100 maps to 10 and 120 to 0.
    cairo_matrix_init_scale(&m, iw / w * (flipX ? -1 : 1), ih / h * (flipY ? -1 : 1));
    cairo_matrix_translate(&m, -(flipX ? x + w : x), -(flipY ? y + h : y));
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_filter(p, smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    // Outside the image the pattern is transparent, so edge pixels are not repeated.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_NONE);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source(cr, p);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_pattern_destroy(p);
}

} // namespace w32gdi
