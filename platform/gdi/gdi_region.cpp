// Regions (pixman regions in device pixels) and the clipping region of device contexts.

#include <algorithm>

#include "gdi_internal.h"

namespace w32gdi {

// The answer follows pixman's decomposition into rectangles: an L-shaped area needs two, so it
// reports COMPLEXREGION.
int regionType(const pixman_region32_t *r) {
    int n = pixman_region32_n_rects(const_cast<pixman_region32_t *>(r));
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

namespace {

// Corners may come in any order: x values 10 and 2 give columns 2 to 9, the far edge being
// exclusive. Zero width or height leaves the region empty, as constructed.
std::shared_ptr<Region> newRectRegion(int x1, int y1, int x2, int y2) {
    auto r = std::make_shared<Region>();
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (x2 > x1 && y2 > y1) {
        // The new Region already holds an initialised pixman region; it is released first because
        // the init call overwrites the structure without freeing anything.
        pixman_region32_fini(&r->rgn);
        pixman_region32_init_rect(&r->rgn, x1, y1, (unsigned)(x2 - x1), (unsigned)(y2 - y1));
    }
    return r;
}

// The whole device surface in device pixels: what clipping starts from when a context has no
// clipping region yet.
void deviceRegion(const DC &dc, pixman_region32_t *out) {
    // Subtracting the origin turns bitmap pixels into device pixels: with origin.x 30, bitmap
    // column 0 becomes device column -30.
    if (dc.bitmap) {
        RECT r = surfaceRect(dc);
        pixman_region32_init_rect(out, r.left - dc.origin.x, r.top - dc.origin.y,
                                  (unsigned)(r.right - r.left), (unsigned)(r.bottom - r.top));
    } else {
        pixman_region32_init_rect(out, 0, 0, (unsigned)dc.device.width, (unsigned)dc.device.height);
    }
}

// The clipping region, or the whole surface when there is none (device pixels).
void currentClip(const DC &dc, pixman_region32_t *out) {
    // Both branches initialise out, so callers pass a raw structure and must call fini on it
    // afterwards.
    if (dc.hasClip) {
        pixman_region32_init(out);
        pixman_region32_copy(out, &dc.clip);
    } else {
        deviceRegion(dc, out);
    }
}

// hasClip also records whether dc.clip is initialised, so init runs only on the change from no
// clip. An empty region still sets hasClip: it clips everything away, whereas having no clip
// allows the whole surface.
void setClip(DC &dc, const pixman_region32_t *rgn) {
    if (!dc.hasClip)
        pixman_region32_init(&dc.clip);
    pixman_region32_copy(&dc.clip, rgn);
    dc.hasClip = true;
}

// After fini the clip structure must not be read; resetting hasClip is what keeps the other
// functions off it.
void clearClip(DC &dc) {
    if (dc.hasClip)
        pixman_region32_fini(&dc.clip);
    dc.hasClip = false;
}

// dst must already be initialised. Any mode without a case, RGN_COPY included, yields a and
// ignores b.
void combine(pixman_region32_t *dst, const pixman_region32_t *a, const pixman_region32_t *b, int mode) {
    auto *pa = const_cast<pixman_region32_t *>(a);
    auto *pb = const_cast<pixman_region32_t *>(b);
    switch (mode) {
    case RGN_AND:
        pixman_region32_intersect(dst, pa, pb);
        break;
    case RGN_OR:
        pixman_region32_union(dst, pa, pb);
        break;
    case RGN_DIFF:
        pixman_region32_subtract(dst, pa, pb);
        break;
    // pixman has no exclusive-or, so it is the union of both differences: columns 0-9 and 5-14
    // give 0-4 and 10-14.
    case RGN_XOR: {
        pixman_region32_t ab, ba;
        pixman_region32_init(&ab);
        pixman_region32_init(&ba);
        pixman_region32_subtract(&ab, pa, pb);
        pixman_region32_subtract(&ba, pb, pa);
        pixman_region32_union(dst, &ab, &ba);
        pixman_region32_fini(&ab);
        pixman_region32_fini(&ba);
        break;
    }
    default:
        pixman_region32_copy(dst, pa);
        break;
    }
}

} // namespace

} // namespace w32gdi

using namespace w32gdi;

HRGN CreateRectRgn(int x1, int y1, int x2, int y2) {
    return (HRGN)registerObject(newRectRegion(x1, y1, x2, y2));
}

// pptl holds the points of all polygons back to back, and pc says how many belong to each, so p
// runs on across polygons. Each ring is closed implicitly from its last point to its first.
HRGN CreatePolyPolygonRgn(const POINT *pptl, const INT *pc, int cPoly, int iMode) {
    if (!pptl || !pc || cPoly <= 0 || (iMode != ALTERNATE && iMode != WINDING)) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<std::vector<std::pair<double, double>>> polys;
    const POINT *p = pptl;
    for (int i = 0; i < cPoly; ++i) {
        // Counts of 0 or 1 are accepted and simply contribute no edges.
        if (pc[i] < 0) {
            failWith(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        std::vector<std::pair<double, double>> poly;
        for (int k = 0; k < pc[i]; ++k, ++p)
            poly.emplace_back(p->x, p->y);
        polys.push_back(std::move(poly));
    }
    Spans spans;
    rasterPolygons(polys, iMode, &spans);
    auto r = std::make_shared<Region>();
    // spansToRegion initialises its output itself, so the constructor's region is released
    // beforehand.
    pixman_region32_fini(&r->rgn);
    spansToRegion(spans, &r->rgn);
    return (HRGN)registerObject(r);
}

// The destination must be an existing region, and it may also be one of the sources, since the
// result is built in a temporary.
int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
    auto dst = lookup<Region>(hrgnDst, Kind::Region);
    auto a = lookup<Region>(hrgnSrc1, Kind::Region);
    if (!dst || !a)
        return ERROR;
    if (iMode < RGN_AND || iMode > RGN_COPY) {
        failWith(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    std::shared_ptr<Region> b;
    if (iMode != RGN_COPY && !(b = lookup<Region>(hrgnSrc2, Kind::Region)))
        return ERROR;
    pixman_region32_t result;
    pixman_region32_init(&result);
    // For RGN_COPY b is null and hrgnSrc2 is never looked up; the first source stands in as an
    // operand that combine ignores.
    combine(&result, &a->rgn, b ? &b->rgn : &a->rgn, iMode);
    pixman_region32_copy(&dst->rgn, &result);
    pixman_region32_fini(&result);
    return regionType(&dst->rgn);
}

int OffsetRgn(HRGN hrgn, int x, int y) {
    auto r = lookup<Region>(hrgn, Kind::Region);
    if (!r)
        return ERROR;
    pixman_region32_translate(&r->rgn, x, y);
    return regionType(&r->rgn);
}

int GetRgnBox(HRGN hrgn, LPRECT lprc) {
    auto r = lookup<Region>(hrgn, Kind::Region);
    if (!r || !lprc)
        return ERROR;
    // An empty region gives a zeroed rectangle and NULLREGION; otherwise the box bounds all the
    // parts, with right and bottom exclusive.
    if (!pixman_region32_not_empty(&r->rgn)) {
        *lprc = {0, 0, 0, 0};
        return NULLREGION;
    }
    const pixman_box32_t *e = pixman_region32_extents(&r->rgn);
    *lprc = {e->x1, e->y1, e->x2, e->y2};
    return regionType(&r->rgn);
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
    auto r = lookup<Region>(hrgn, Kind::Region);
    // A region spanning 0 to 10 both ways contains (9, 9) but not (10, 10). A failed lookup gives
    // FALSE.
    return r && pixman_region32_contains_point(&r->rgn, x, y, nullptr) ? TRUE : FALSE;
}

// The region is taken as device pixels, without the viewport origin, and copied, so later changes
// to hrgn do not affect the context.
int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
    auto dc = lookupDC(hdc);
    if (!dc)
        return ERROR;
    if (mode < RGN_AND || mode > RGN_COPY) {
        failWith(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    // A null region means "remove the clipping" and so makes sense only with RGN_COPY.
    if (!hrgn) {
        if (mode != RGN_COPY) {
            failWith(ERROR_INVALID_PARAMETER);
            return ERROR;
        }
        clearClip(*dc);
        return SIMPLEREGION;
    }
    auto r = lookup<Region>(hrgn, Kind::Region);
    if (!r)
        return ERROR;
    pixman_region32_t current, result;
    // Without a clip the operand is the whole surface, so RGN_DIFF then leaves the surface minus
    // the region.
    currentClip(*dc, &current);
    pixman_region32_init(&result);
    // Copy cannot go through combine here: it would return its first operand, the current clip,
    // instead of the new region.
    if (mode == RGN_COPY) {
        pixman_region32_copy(&result, &r->rgn);
    } else {
        combine(&result, &current, &r->rgn, mode);
    }
    setClip(*dc, &result);
    pixman_region32_fini(&current);
    pixman_region32_fini(&result);
    return regionType(&dc->clip);
}

int SelectClipRgn(HDC hdc, HRGN hrgn) {
    return ExtSelectClipRgn(hdc, hrgn, RGN_COPY);
}

// Returns -1 on a failed lookup, 0 when there is no clip (hrgn is left untouched) and 1 when the
// clip was copied, even an empty one.
int GetClipRgn(HDC hdc, HRGN hrgn) {
    auto dc = lookupDC(hdc);
    auto r = lookup<Region>(hrgn, Kind::Region);
    if (!dc || !r)
        return -1;
    if (!dc->hasClip)
        return 0;
    pixman_region32_copy(&r->rgn, &dc->clip);
    return 1;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = lookupDC(hdc);
    if (!dc)
        return ERROR;
    // The rectangle is in logical coordinates; the clipping region in device pixels.
    auto r = newRectRegion(left + dc->viewportOrg.x, top + dc->viewportOrg.y, right + dc->viewportOrg.x,
                           bottom + dc->viewportOrg.y);
    pixman_region32_t current;
    currentClip(*dc, &current);
    // pixman allows the destination to be a source. On a context without a clip this starts from
    // the surface and so creates one.
    pixman_region32_intersect(&current, &current, &r->rgn);
    setClip(*dc, &current);
    pixman_region32_fini(&current);
    return regionType(&dc->clip);
}

int OffsetClipRgn(HDC hdc, int x, int y) {
    auto dc = lookupDC(hdc);
    if (!dc)
        return ERROR;
    // With no clip there is nothing to move, and none is created.
    if (!dc->hasClip)
        return SIMPLEREGION;
    // Logical and device coordinates differ only by a shift, so a distance needs no conversion.
    pixman_region32_translate(&dc->clip, x, y);
    return regionType(&dc->clip);
}

BOOL RectVisible(HDC hdc, const RECT *lprect) {
    auto dc = lookupDC(hdc);
    if (!dc || !lprect)
        return FALSE;
    int l = std::min(lprect->left, lprect->right) + dc->viewportOrg.x;
    int t = std::min(lprect->top, lprect->bottom) + dc->viewportOrg.y;
    int r = std::max(lprect->left, lprect->right) + dc->viewportOrg.x;
    int b = std::max(lprect->top, lprect->bottom) + dc->viewportOrg.y;
    // An empty rectangle counts as invisible wherever it lies.
    if (r <= l || b <= t)
        return FALSE;
    pixman_region32_t area;
    currentClip(*dc, &area);
    pixman_box32_t box{l, t, r, b};
    // Partial overlap is enough. Edges are half-open, so a rectangle starting at column 10 misses
    // a clip ending at 10.
    bool visible = pixman_region32_contains_rectangle(&area, &box) != PIXMAN_REGION_OUT;
    pixman_region32_fini(&area);
    return visible ? TRUE : FALSE;
}
