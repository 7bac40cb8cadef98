#pragma once
// A printed page written as vector drawing: what the GDI (and the GDI+ stand-in) draw on a
// printer context is drawn into cairo's PDF surface too, in the printer's device pixels, while
// the page's raster keeps the same drawing for reading back. Drawing with no exact vector form
// (raster operations that read the page) is copied from the raster as an image patch covering
// only the pixels it changed.

#include <string>
#include <vector>

#include <cairo.h>

#include "gdi_internal.h"

namespace w32gdi {

class VectorPage {
public:
    // A page of a PDF surface; device pixel (0, 0) lies at the device's printable offset.
    VectorPage(cairo_surface_t *pdf, const DeviceInfo &dev);
    ~VectorPage();
    VectorPage(const VectorPage &) = delete;
    VectorPage &operator=(const VectorPage &) = delete;

    // Starts a vector drawing on the context's page: patches still pending are put down first
    // (they come earlier in the drawing order), then the state is saved and the drawing clipped
    // to the context's clipping region. The context returned works in device pixels.
    cairo_t *begin(const DC &dc);
    void end();

    // Raster painting of the page that no vector drawing stands for (device pixels): it goes on
    // the page as a patch copied from the raster.
    void damage(const pixman_region32_t *deviceRgn);
    // The call being made on the context, named by the debug log when a page falls back whole.
    void setCall(const char *name) { call_ = name; }

    // Puts down what is pending and ends the page; writes a debug-log line when patches covered
    // all of it.
    void finish(const Bitmap &page, int pageNumber, const std::string &file);

    // Above zero while a vector drawing stands for the raster painting that follows it.
    int recording = 0;

private:
    void flush(const Bitmap &page);

    cairo_t *cr_ = nullptr;
    const Bitmap *raster_ = nullptr; // the page's raster, known from the first drawing
    int width_, height_;
    pixman_region32_t pending_; // device pixels not yet put down
    pixman_region32_t patched_; // everything put down as patches on this page
    std::vector<std::string> patchCalls_;
    const char *call_ = "drawing";
};

// The vector page a printer context is drawing on, or null (raster pages, other contexts).
VectorPage *vectorPage(const DC &dc);

// Marks the raster painting that follows as drawn in vectors already, for as long as it lives.
class VectorScope {
public:
    VectorScope(const DC &dc, bool drawn) : page_(drawn ? vectorPage(dc) : nullptr) {
        if (page_)
            ++page_->recording;
    }
    ~VectorScope() {
        if (page_)
            --page_->recording;
    }
    VectorScope(const VectorScope &) = delete;
    VectorScope &operator=(const VectorScope &) = delete;

private:
    VectorPage *page_;
};

// Raster painting of a box of a context's bitmap pixels that no vector drawing stands for: on a
// vector page its visible part becomes a patch.
void noteRasterBox(const DC &dc, int64_t x, int64_t y, int64_t w, int64_t h);

// Names the call being made on a printer context for the debug log.
void printCall(const DC &dc, const char *name);

// Drawing helpers shared by the vector forms of the calls, all in device pixels.
void setColor(cairo_t *cr, COLORREF c);
void addPath(cairo_t *cr, const std::vector<PathSegment> &path);
void addRegion(cairo_t *cr, const pixman_region32_t *rgn);
// The colour a binary raster operation gives a pen or brush colour, when it does not depend on
// what is on the page; false otherwise (R2_NOP gives true and *draws false).
bool rop2Color(int rop2, COLORREF in, COLORREF *out, bool *draws);
// A wide or geometric pen's stroke as GDI draws it: width, caps, joins, miter limit, dashes.
void setPen(cairo_t *cr, const Pen &pen);
// Strokes the path with a wide or geometric pen as GDI does: its width, caps, joins and styles.
void strokeWidePen(cairo_t *cr, const std::vector<PathSegment> &path, const Pen &pen, COLORREF color);
// Strokes one-pixel polylines (device pixels, last pixel of each left out) with a cosmetic pen;
// the gaps of a styled pen in gapColor when there is one.
void strokeCosmetic(cairo_t *cr, const Pen &pen, const std::vector<std::vector<POINT>> &lines, COLORREF color,
                    const COLORREF *gapColor);
// Draws an image (premultiplied ARGB) into a destination rectangle of device pixels; the image
// is mirrored where flipX / flipY say, sampled nearest unless smooth.
void drawImage(cairo_t *cr, cairo_surface_t *image, double x, double y, double w, double h, bool flipX,
               bool flipY, bool smooth, double alpha);

} // namespace w32gdi
