#pragma once
// The GDI+ flat calls that the canvas uses, under their GDI+ names and signatures: start-up and
// shut-down, graphics objects on a GDI device context, pens, paths, solid and texture brushes and
// bitmaps in memory. Drawing lands in the pixels of the device context exactly where GDI would
// put it (viewport origin and clipping region applied); pixel centres are at integer coordinates.
//
// Every call returns a Status; before GdiplusStartup (or after the last GdiplusShutdown) every
// call fails with GdiplusNotInitialized, except the delete and dispose calls, which always free
// what they are given so that nothing leaks past a shut-down.

#include "w32_gdi.h"

namespace Gdiplus {

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    NotImplemented = 6,
    Win32Error = 7,
    ValueOverflow = 11,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
};

typedef float REAL;
// A colour with straight (not premultiplied) alpha: 0xAARRGGBB.
typedef DWORD ARGB;
typedef INT PixelFormat;

// The pixel formats of bitmaps in memory.
inline constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
inline constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
inline constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
inline constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

enum Unit {
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6
};

enum SmoothingMode {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};

enum LineCap { LineCapFlat = 0, LineCapSquare = 1, LineCapRound = 2 };
enum DashCap { DashCapFlat = 0, DashCapRound = 2 };
enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2 };
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
enum WrapMode {
    WrapModeTile = 0,
    WrapModeTileFlipX = 1,
    WrapModeTileFlipY = 2,
    WrapModeTileFlipXY = 3,
    WrapModeClamp = 4
};

struct Point {
    INT X;
    INT Y;
};

typedef void(WINAPI *DebugEventProc)(INT level, CHAR *message);
typedef Status(WINAPI *NotificationHookProc)(ULONG_PTR *token);
typedef void(WINAPI *NotificationUnhookProc)(ULONG_PTR token);

struct GdiplusStartupInput {
    uint32_t GdiplusVersion = 1; // only version 1 is offered
    DebugEventProc DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

// The stand-in runs no background thread, so the hooks it hands out do nothing.
struct GdiplusStartupOutput {
    NotificationHookProc NotificationHook;
    NotificationUnhookProc NotificationUnhook;
};

// Start-ups nest: each successful one hands out a token, and the library stays usable until every
// token has been given back to GdiplusShutdown.
Status WINAPI GdiplusStartup(ULONG_PTR *token, const GdiplusStartupInput *input,
                             GdiplusStartupOutput *output);
void WINAPI GdiplusShutdown(ULONG_PTR token);

} // namespace Gdiplus

typedef Gdiplus::Status GpStatus;
typedef Gdiplus::Unit GpUnit;
typedef Gdiplus::LineCap GpLineCap;
typedef Gdiplus::DashCap GpDashCap;
typedef Gdiplus::LineJoin GpLineJoin;
typedef Gdiplus::FillMode GpFillMode;
typedef Gdiplus::WrapMode GpWrapMode;
typedef Gdiplus::Point GpPoint;

// The objects behind the flat calls; what they hold is the stand-in's own. Brushes and images
// are families, so a solid fill or a texture passes where a brush is asked for and a bitmap
// where an image is.
struct GpGraphics;
struct GpPen;
struct GpPath;
struct GpBrush {
    virtual ~GpBrush() = default;

protected:
    GpBrush() = default;
};
struct GpSolidFill : GpBrush {};
struct GpTexture : GpBrush {};
struct GpImage {
    virtual ~GpImage() = default;

protected:
    GpImage() = default;
};
struct GpBitmap : GpImage {};

// Graphics objects on a device context. The page unit says what world units are (pixels by
// default, hundredths of an inch on a printer); smoothing high quality or antialias turns on
// antialiasing, the other modes draw exactly the pixels whose centres are inside.
GpStatus WINAPI GdipCreateFromHDC(HDC hdc, GpGraphics **graphics);
GpStatus WINAPI GdipDeleteGraphics(GpGraphics *graphics);
GpStatus WINAPI GdipSetPageUnit(GpGraphics *graphics, GpUnit unit);
GpStatus WINAPI GdipSetSmoothingMode(GpGraphics *graphics, Gdiplus::SmoothingMode smoothingMode);

// Pens: a width of 0 draws lines one pixel wide.
GpStatus WINAPI GdipCreatePen1(Gdiplus::ARGB color, Gdiplus::REAL width, GpUnit unit, GpPen **pen);
GpStatus WINAPI GdipSetPenLineCap197819(GpPen *pen, GpLineCap startCap, GpLineCap endCap, GpDashCap dashCap);
GpStatus WINAPI GdipSetPenLineJoin(GpPen *pen, GpLineJoin lineJoin);
GpStatus WINAPI GdipDeletePen(GpPen *pen);

// Paths: lines extend the open figure, a polygon is a closed figure of its own.
GpStatus WINAPI GdipCreatePath(GpFillMode brushMode, GpPath **path);
GpStatus WINAPI GdipAddPathLine2I(GpPath *path, const GpPoint *points, INT count);
GpStatus WINAPI GdipAddPathPolygonI(GpPath *path, const GpPoint *points, INT count);
GpStatus WINAPI GdipDeletePath(GpPath *path);
GpStatus WINAPI GdipDrawPath(GpGraphics *graphics, GpPen *pen, GpPath *path);
GpStatus WINAPI GdipFillPath(GpGraphics *graphics, GpBrush *brush, GpPath *path);

// Brushes. A texture brush keeps its own copy of the image, its pixel (0, 0) at world (0, 0).
GpStatus WINAPI GdipCreateSolidFill(Gdiplus::ARGB color, GpSolidFill **brush);
GpStatus WINAPI GdipCreateTexture(GpImage *image, GpWrapMode wrapMode, GpTexture **texture);
GpStatus WINAPI GdipDeleteBrush(GpBrush *brush);

// Bitmaps. A bitmap made over the caller's pixels (scan0 not null) reads and writes them in
// place, row 0 at scan0 and each next row stride bytes further (a negative stride walks a
// bottom-up image); without scan0 the bitmap owns zeroed pixels. A bitmap made from a GDI bitmap
// is an opaque copy of its pixels.
GpStatus WINAPI GdipCreateBitmapFromScan0(INT width, INT height, INT stride, Gdiplus::PixelFormat format,
                                          BYTE *scan0, GpBitmap **bitmap);
GpStatus WINAPI GdipCreateBitmapFromHBITMAP(HBITMAP hbm, HPALETTE hpal, GpBitmap **bitmap);
GpStatus WINAPI GdipDisposeImage(GpImage *image);
GpStatus WINAPI GdipGetImageWidth(GpImage *image, UINT *width);
GpStatus WINAPI GdipGetImageHeight(GpImage *image, UINT *height);
GpStatus WINAPI GdipBitmapSetPixel(GpBitmap *bitmap, INT x, INT y, Gdiplus::ARGB color);
// The whole image stretched into the rectangle, interpolated bilinearly.
GpStatus WINAPI GdipDrawImageRectI(GpGraphics *graphics, GpImage *image, INT x, INT y, INT width, INT height);
