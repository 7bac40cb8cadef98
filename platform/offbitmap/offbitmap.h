#pragma once
// An off-screen bitmap kit: integer colour-number bitmaps that filled polygons and discs are drawn on
// in world coordinates and whose pixels are read back as an array. It serves programs that rasterise
// figures into a cell mask. Every operation returns an error code (0 on success) and also records it as
// the kit's last error, so a caller can check each call or ask for the status afterwards.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace offbitmap {

// Error codes returned by every operation.
enum Error : int {
    ErrNone = 0,
    ErrNotStarted = 1,     // the kit has not been started
    ErrBadSize = 2,        // bitmap width or height not positive
    ErrNoMemory = 3,       // the bitmap's pixels could not be allocated
    ErrBadHandle = 4,      // no bitmap has this handle
    ErrNoTarget = 5,       // drawing without a selected bitmap
    ErrBadArea = 6,        // drawing area fractions outside 0..1 or empty
    ErrBadUnits = 7,       // world units with an empty extent
    ErrBadColourModel = 8, // colour model other than 24-bit colour numbers
    ErrBadFillStyle = 9,   // unknown fill style
    ErrBadFigure = 10,     // polygon with a negative vertex count, negative radius, non-finite coordinate
    ErrBadBuffer = 11,     // read-back array smaller than the bitmap
    ErrBadTarget = 12,     // unknown drawing target kind
};

// Text of an error code, for messages.
const char *ErrorText(int code);

// Target kind of Select: drawing goes to an off-screen bitmap.
constexpr int TargetBitmap = 2;
// Fill style of solid figures, the only style the kit draws.
constexpr int FillSolid = 4;
// Colour model of 24-bit colour numbers.
constexpr int ColourModel24 = 24;

class Kit {
public:
    // Starts the kit (no settings file) and opens or closes its main window. The window is not shown
    // anywhere; it exists so that callers run through the same sequence as with a screen.
    int Start();
    int OpenWindow(int flags);
    int CloseWindow();
    bool Started() const { return started_; }
    bool WindowOpen() const { return windowOpen_; }

    // Last error code; with clear != 0 the status is reset to ErrNone after reading.
    int ErrorStatus(int clear);

    // Creates a width x height bitmap whose pixels are all 0; handles are positive.
    int BitmapCreate(int &handle, int width, int height, int flags);
    int BitmapDestroy(int handle);

    // Sends later drawing to a bitmap (target kind TargetBitmap). The drawing area becomes the whole
    // bitmap and the world units its pixel extent until Area and Units say otherwise.
    int Select(int target, int handle);
    // Drawing area as fractions of the target, (x1, y1) lower left and (x2, y2) upper right.
    int Area(double x1, double y1, double x2, double y2);
    // World coordinates of the drawing area's left, bottom, right and top edges.
    int Units(double left, double bottom, double right, double top);

    int ColourModel(int model);
    int Colour(int32_t number);
    int FillStyle(int style);

    // Filled polygon (closed implicitly) and filled disc in world coordinates, in the current colour.
    // A pixel is covered when its centre lies inside the figure (even-odd rule; a centre on a left or
    // lower edge counts as inside, on a right or upper edge as outside).
    int PolygonFill(const double *x, const double *y, int n);
    int Circle(double cx, double cy, double radius);

    // Copies the bitmap's colour numbers row by row, top row first, into pixels (count values).
    int GetPixels(int handle, int32_t *pixels, std::size_t count);

private:
    struct Bitmap {
        int handle = 0;
        int width = 0;
        int height = 0;
        std::vector<int32_t> pixels;
    };

    int Fail(int code);
    Bitmap *Find(int handle);
    Bitmap *Target();
    // Pixel-centre world coordinates of column c and row r (row 0 at the top) of the target.
    double CentreX(int c, int c0, int c1) const;
    double CentreY(int r, int r0, int r1) const;
    // Column range [c0, c1) of the drawing area, and row range [r0, r1).
    bool Viewport(const Bitmap &b, int &c0, int &c1, int &r0, int &r1) const;
    void SetSpan(Bitmap &b, int row, double xa, double xb, int c0, int c1) const;

    bool started_ = false;
    bool windowOpen_ = false;
    int lastError_ = ErrNone;
    int nextHandle_ = 1;
    std::vector<Bitmap> bitmaps_;
    int target_ = 0;
    double area_[4] = {0.0, 0.0, 1.0, 1.0};
    double units_[4] = {0.0, 0.0, 1.0, 1.0};
    int colourModel_ = ColourModel24;
    int32_t colour_ = 0;
    int fillStyle_ = FillSolid;
};

} // namespace offbitmap
