/*
 * Draws even-odd polygons and discs into in-memory bitmaps of colour numbers by testing pixel
 * centres. Callers start the kit, create a bitmap, select it, set area, units and colour as
 * needed, then draw and read back. Selecting resets area and units, so those two must be set after
 * it. Each figure becomes one or more world x intervals per row, which SetSpan turns into columns.
 * Apart from ErrorStatus, the operations leave through Fail, so a success overwrites the recorded
 * error too.
 */
#include "offbitmap.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

namespace offbitmap {

namespace {

bool Finite(double v) {
    return std::isfinite(v);
}

// Largest bitmap the kit allocates (1 GiB of pixels).
constexpr std::size_t MaxPixels = std::size_t(1) << 28;

} // namespace

const char *ErrorText(int code) {
    switch (code) {
    case ErrNone:
        return "no error";
    case ErrNotStarted:
        return "the bitmap kit has not been started";
    case ErrBadSize:
        return "bitmap width and height must be positive";
    case ErrNoMemory:
        return "not enough memory for the bitmap";
    case ErrBadHandle:
        return "no bitmap has this handle";
    case ErrNoTarget:
        return "no bitmap is selected for drawing";
    case ErrBadArea:
        return "the drawing area is empty or outside the bitmap";
    case ErrBadUnits:
        return "the world units have an empty extent";
    case ErrBadColourModel:
        return "unsupported colour model";
    case ErrBadFillStyle:
        return "unsupported fill style";
    case ErrBadFigure:
        return "invalid polygon or circle";
    case ErrBadBuffer:
        return "the pixel array is smaller than the bitmap";
    case ErrBadTarget:
        return "unknown drawing target";
    default:
        return "unknown bitmap kit error";
    }
}

// A failed call followed by a successful one reads back as ErrNone, so the status must be asked
// for before the next operation.
int Kit::Fail(int code) {
    lastError_ = code;
    return code;
}

int Kit::Start() {
    started_ = true;
    return Fail(ErrNone);
}

// Creating and drawing test only started_, so they work with the window closed as well.
int Kit::OpenWindow(int /*flags*/) {
    if (!started_)
        return Fail(ErrNotStarted);
    windowOpen_ = true;
    return Fail(ErrNone);
}

int Kit::CloseWindow() {
    if (!started_)
        return Fail(ErrNotStarted);
    windowOpen_ = false;
    return Fail(ErrNone);
}

int Kit::ErrorStatus(int clear) {
    int code = lastError_;
    if (clear != 0)
        lastError_ = ErrNone;
    return code;
}

// The pointer goes into bitmaps_ and holds only until a bitmap is created or destroyed.
Kit::Bitmap *Kit::Find(int handle) {
    for (Bitmap &b : bitmaps_)
        if (b.handle == handle)
            return &b;
    return nullptr;
}

// Looks the selection up by handle each time, because a stored pointer would dangle once bitmaps_
// grows. Handles start at 1, which leaves 0 free to mean no selection.
Kit::Bitmap *Kit::Target() {
    return target_ == 0 ? nullptr : Find(target_);
}

int Kit::BitmapCreate(int &handle, int width, int height, int /*flags*/) {
    // Cleared first, so every failure below leaves the caller with 0, which no bitmap has.
    handle = 0;
    if (!started_)
        return Fail(ErrNotStarted);
    if (width <= 0 || height <= 0)
        return Fail(ErrBadSize);
    // Both sides are positive here, so the conversions keep their values. 16384 x 16384 is exactly
    // the limit and still passes.
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > MaxPixels)
        return Fail(ErrNoMemory);
    Bitmap b;
    b.width = width;
    b.height = height;
    try {
        b.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    } catch (const std::bad_alloc &) {
        return Fail(ErrNoMemory);
    } catch (const std::length_error &) {
        return Fail(ErrNoMemory);
    }
    // Numbered only after the pixels exist, so a failed creation uses up no handle. Destroying a
    // bitmap does not give its number back.
    b.handle = nextHandle_++;
    handle = b.handle;
    bitmaps_.push_back(std::move(b));
    return Fail(ErrNone);
}

int Kit::BitmapDestroy(int handle) {
    auto it =
        std::find_if(bitmaps_.begin(), bitmaps_.end(), [&](const Bitmap &b) { return b.handle == handle; });
    if (it == bitmaps_.end())
        return Fail(ErrBadHandle);
    bitmaps_.erase(it);
    // Without this the selection would keep naming a destroyed bitmap.
    if (target_ == handle)
        target_ = 0;
    return Fail(ErrNone);
}

int Kit::Select(int target, int handle) {
    if (target != TargetBitmap)
        return Fail(ErrBadTarget);
    Bitmap *b = Find(handle);
    if (b == nullptr)
        return Fail(ErrBadHandle);
    // Reached only when both checks pass, so a refused selection keeps the old target, area and
    // units. A 10 x 4 bitmap gets units 0..10 and 0..4, one per pixel.
    target_ = handle;
    area_[0] = 0.0;
    area_[1] = 0.0;
    area_[2] = 1.0;
    area_[3] = 1.0;
    units_[0] = 0.0;
    units_[1] = 0.0;
    units_[2] = b->width;
    units_[3] = b->height;
    return Fail(ErrNone);
}

int Kit::Area(double x1, double y1, double x2, double y2) {
    if (Target() == nullptr)
        return Fail(ErrNoTarget);
    // A NaN fails each of these comparisons, so it is refused along with fractions outside 0..1.
    bool inRange = x1 >= 0.0 && y1 >= 0.0 && x2 <= 1.0 && y2 <= 1.0;
    if (!inRange || !(x1 < x2) || !(y1 < y2))
        return Fail(ErrBadArea);
    area_[0] = x1;
    area_[1] = y1;
    area_[2] = x2;
    area_[3] = y2;
    return Fail(ErrNone);
}

int Kit::Units(double left, double bottom, double right, double top) {
    if (Target() == nullptr)
        return Fail(ErrNoTarget);
    // Only equal edges are refused. Left may be greater than right, or bottom greater than top,
    // which mirrors the drawing.
    if (!Finite(left) || !Finite(bottom) || !Finite(right) || !Finite(top) || left == right || bottom == top)
        return Fail(ErrBadUnits);
    units_[0] = left;
    units_[1] = bottom;
    units_[2] = right;
    units_[3] = top;
    return Fail(ErrNone);
}

int Kit::ColourModel(int model) {
    if (model != ColourModel24)
        return Fail(ErrBadColourModel);
    colourModel_ = model;
    return Fail(ErrNone);
}

int Kit::Colour(int32_t number) {
    if (number < 0 || number > 0xFFFFFF)
        return Fail(ErrBadFigure);
    colour_ = number;
    return Fail(ErrNone);
}

int Kit::FillStyle(int style) {
    if (style != FillSolid)
        return Fail(ErrBadFillStyle);
    fillStyle_ = style;
    return Fail(ErrNone);
}

bool Kit::Viewport(const Bitmap &b, int &c0, int &c1, int &r0, int &r1) const {
    c0 = static_cast<int>(std::lround(area_[0] * b.width));
    c1 = static_cast<int>(std::lround(area_[2] * b.width));
    r0 = static_cast<int>(std::lround((1.0 - area_[3]) * b.height));
    r1 = static_cast<int>(std::lround((1.0 - area_[1]) * b.height));
    return c0 < c1 && r0 < r1;
}

// The 0.5 moves from the pixel's edge to its centre: with 4 columns over 0..8, column 1 lies at
// 1.5 * 8 / 4 = 3. The range must not be empty, which Viewport checks beforehand.
double Kit::CentreX(int c, int c0, int c1) const {
    return units_[0] + (c - c0 + 0.5) * (units_[2] - units_[0]) / (c1 - c0);
}

// Measured down from the top edge because row numbers grow downwards: with 4 rows over 0..8, row 0
// lies at 8 - 1 = 7.
double Kit::CentreY(int r, int r0, int r1) const {
    return units_[3] - (r - r0 + 0.5) * (units_[3] - units_[1]) / (r1 - r0);
}

// Sets the pixels of one row whose centres x satisfy xa <= x < xb, xa <= xb in world coordinates (the
// units may run right to left, so the test is made on the actual centre coordinates).
void Kit::SetSpan(Bitmap &b, int row, double xa, double xb, int c0, int c1) const {
    double step = (units_[2] - units_[0]) / (c1 - c0);
    // Candidate first column from the linear mapping, then corrected on the exact centre values so that
    // rounding never moves a centre that lies on an edge to the wrong side.
    auto inside = [&](int c) {
        double xc = CentreX(c, c0, c1);
        return xc >= xa && xc < xb;
    };
    // Inverts CentreX to get fractional columns counted from c0. With 4 columns over 0..4, the
    // span 1.5..2.5 gives 1 and 2; column 1 is kept and column 2, centred on the open end, is not.
    // A negative step swaps the two ends, hence the min and max.
    double fa = (xa - units_[0]) / step - 0.5;
    double fb = (xb - units_[0]) / step - 0.5;
    double lo = std::min(fa, fb);
    double hi = std::max(fa, fb);
    if (hi < -1.0 || lo > (c1 - c0) + 1.0)
        return;
    // The bounds are clamped while still doubles, since converting a value beyond the range of int
    // is undefined. The extra column on each side leaves the decision to inside.
    int first = c0 + std::max(0, static_cast<int>(std::floor(std::max(lo, -1.0))) - 1);
    int last = c0 + std::min(c1 - c0 - 1, static_cast<int>(std::ceil(std::min(hi, double(c1 - c0)))) + 1);
    int32_t *px = b.pixels.data() + static_cast<std::size_t>(row) * b.width;
    for (int c = std::max(first, c0); c <= last && c < c1; ++c)
        if (inside(c))
            px[c] = colour_;
}

int Kit::PolygonFill(const double *x, const double *y, int n) {
    if (!started_)
        return Fail(ErrNotStarted);
    Bitmap *b = Target();
    if (b == nullptr)
        return Fail(ErrNoTarget);
    if (n < 0 || (n > 0 && (x == nullptr || y == nullptr)))
        return Fail(ErrBadFigure);
    for (int k = 0; k < n; ++k)
        if (!Finite(x[k]) || !Finite(y[k]))
            return Fail(ErrBadFigure);
    int c0, c1, r0, r1;
    if (!Viewport(*b, c0, c1, r0, r1))
        return Fail(ErrBadArea);
    // Fewer than three vertices enclose nothing, which is a success, but only once target and area
    // have been checked.
    if (n < 3)
        return Fail(ErrNone);
    std::vector<double> crossings;
    crossings.reserve(static_cast<std::size_t>(n));
    for (int r = r0; r < r1; ++r) {
        double yc = CentreY(r, r0, r1);
        crossings.clear();
        for (int i = 0; i < n; ++i) {
            // Wraps round so that the last vertex is joined to the first.
            int j = (i + 1) % n;
            // Half-open in y: an edge counts when exactly one end lies above the centre line, so a
            // centre on a lower edge is inside and one on an upper edge is outside.
            bool ai = y[i] > yc;
            bool aj = y[j] > yc;
            if (ai == aj)
                continue;
            // The ends lie on different sides of the centre line, so the divisor is never zero;
            // horizontal edges were skipped above.
            double t = (yc - y[i]) / (y[j] - y[i]);
            crossings.push_back(x[i] + t * (x[j] - x[i]));
        }
        std::sort(crossings.begin(), crossings.end());
        // A closed outline crosses the line an even number of times, so the sorted crossings pair
        // up as enter and leave. Crossings 1, 3, 5, 8 fill 1..3 and 5..8 and leave the gap alone.
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
            SetSpan(*b, r, crossings[k], crossings[k + 1], c0, c1);
    }
    return Fail(ErrNone);
}

int Kit::Circle(double cx, double cy, double radius) {
    if (!started_)
        return Fail(ErrNotStarted);
    Bitmap *b = Target();
    if (b == nullptr)
        return Fail(ErrNoTarget);
    if (!Finite(cx) || !Finite(cy) || !Finite(radius) || radius < 0.0)
        return Fail(ErrBadFigure);
    int c0, c1, r0, r1;
    if (!Viewport(*b, c0, c1, r0, r1))
        return Fail(ErrBadArea);
    for (int r = r0; r < r1; ++r) {
        double dy = CentreY(r, r0, r1) - cy;
        // Half-open like the polygon's edges, so radius 0 covers nothing. It also keeps dy within
        // the radius for the square root: radius 5 and dy 3 give a half width of 4.
        if (!(dy >= -radius && dy < radius))
            continue;
        double w = std::sqrt(radius * radius - dy * dy);
        SetSpan(*b, r, cx - w, cx + w, c0, c1);
    }
    return Fail(ErrNone);
}

int Kit::GetPixels(int handle, int32_t *pixels, std::size_t count) {
    Bitmap *b = Find(handle);
    if (b == nullptr)
        return Fail(ErrBadHandle);
    // A short array is refused before anything is written; in a longer one the values past the
    // bitmap stay untouched.
    if (pixels == nullptr || count < b->pixels.size())
        return Fail(ErrBadBuffer);
    std::copy(b->pixels.begin(), b->pixels.end(), pixels);
    return Fail(ErrNone);
}

} // namespace offbitmap
