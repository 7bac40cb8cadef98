#pragma once
// The Win32 GDI functions of the suite under their Win32 names and signatures (ANSI forms):
// memory, screen and printer device contexts, bitmaps and DIB sections, raster operations, pens,
// brushes, regions and clipping, paths, fonts and text, and print jobs written as PDF files.
// FillRect, DrawFocusRect and DrawTextA, window-manager functions that only draw, are here too.
// Failures return the documented failure value and set the thread's last-error code; the
// stand-in's own additions (printer settings, surfaces for other stand-ins) carry W32SI_.
//
// Fonts are found by fontconfig through the suite's font configuration: the file named by
// $SONDREL_FONTS_CONF, else sondrel-fonts.conf beside the program, else fonts/sondrel-fonts.conf
// of this folder. Glyphs are rendered unhinted, in greyscale on bitmaps of 16 bits or more and in
// monochrome on palette bitmaps or for NONANTIALIASED_QUALITY fonts, so the same text always
// gives the same pixels.

#include "w32_gdi.h"

// Device contexts.
HDC CreateCompatibleDC(HDC hdc);
HDC CreateDCA(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszPort, const DEVMODEA *pdm);
HDC CreateICA(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszPort, const DEVMODEA *pdm);
BOOL DeleteDC(HDC hdc);
int GetDeviceCaps(HDC hdc, int index);

// Batching: while the calling thread's limit is above one (it is one unless set), wide-pen lines
// on bitmaps are held back, up to the limit, and drawn on several threads (lines that copy their
// colour onto 32-bit pixels already while they are held), all before any other call on a device
// context or a bitmap and at GdiFlush. The pixels are those of drawing each line at once. One
// thread's batch at a time draws on the helper threads; another's meanwhile draws on its own
// thread. 0 sets the limit back to one; the old limit is returned.
DWORD GdiSetBatchLimit(DWORD dw);
BOOL GdiFlush();

// Objects.
HGDIOBJ GetStockObject(int i);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
BOOL DeleteObject(HGDIOBJ ho);
int GetObjectA(HANDLE h, int c, LPVOID pv);

// Attributes.
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint);
COLORREF GetNearestColor(HDC hdc, COLORREF color);

// Palettes (true-colour devices: selection is recorded, realization maps nothing).
HPALETTE CreatePalette(const LOGPALETTE *plpal);
HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
UINT RealizePalette(HDC hdc);

// Bitmaps.
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void *lpBits);
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO *pbmi, UINT usage, void **ppvBits, HANDLE hSection,
                         DWORD offset);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER *pbmih, DWORD flInit, const void *pjBits,
                       const BITMAPINFO *pbmi, UINT iUsage);
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage);
int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                  int SrcWidth, int SrcHeight, const void *lpBits, const BITMAPINFO *lpbmi, UINT iUsage,
                  DWORD rop);
UINT SetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, const RGBQUAD *prgbq);
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);

// Blits.
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                int wSrc, int hSrc, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
BOOL AlphaBlend(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc,
                int xoriginSrc, int yoriginSrc, int wSrc, int hSrc, BLENDFUNCTION ftn);

// Pens and brushes.
HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
HPEN ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH *plbrush, DWORD cStyle, const DWORD *pstyle);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP hbm);

// Lines and shapes.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT *apt, int cpt);
BOOL PolyPolyline(HDC hdc, const POINT *apt, const DWORD *asz, DWORD csz);
BOOL PolyPolygon(HDC hdc, const POINT *apt, const INT *asz, int csz);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
int FillRect(HDC hDC, const RECT *lprc, HBRUSH hbr);
BOOL DrawFocusRect(HDC hDC, const RECT *lprc);

// Paths.
BOOL BeginPath(HDC hdc);
BOOL EndPath(HDC hdc);
BOOL AbortPath(HDC hdc);
BOOL StrokePath(HDC hdc);

// Regions and clipping. Regions are in device pixels; clipping is not moved by the viewport
// origin.
HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
HRGN CreatePolyPolygonRgn(const POINT *pptl, const INT *pc, int cPoly, int iMode);
int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
int OffsetRgn(HRGN hrgn, int x, int y);
int GetRgnBox(HRGN hrgn, LPRECT lprc);
BOOL PtInRegion(HRGN hrgn, int x, int y);
int SelectClipRgn(HDC hdc, HRGN hrgn);
int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode);
int GetClipRgn(HDC hdc, HRGN hrgn);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT *lprect);

// Fonts and text. Text is Windows-1252 bytes.
HFONT CreateFontIndirectA(const LOGFONTA *lplf);
BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm);
BOOL GetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer);
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT *lprect, LPCSTR lpString, UINT c,
                 const INT *lpDx);
// Without DT_NOPREFIX an "&" is hidden and the character after it underlined; "&&" shows "&".
int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);
// One character outside the code page, by its code point, in the selected font: the letter a
// person typed or pasted that the programs could not take, shown to them as they gave it. On
// screen and memory bitmaps only (not a printer, not into a path). Both answer FALSE, and draw
// nothing, when the font has no glyph of its own for the character, so it is never shown as a
// placeholder box. The extent is the advance and the font's height; x and y place it as TextOutA
// places text.
BOOL W32SI_GetCharacterExtent(HDC hdc, uint32_t codePoint, LPSIZE psizl);
BOOL W32SI_DrawCharacter(HDC hdc, int x, int y, uint32_t codePoint);

// Printing.
int StartDocA(HDC hdc, const DOCINFOA *lpdi);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
int StartPage(HDC hdc);
int EndPage(HDC hdc);

// The virtual printer. There is one printer, the default, named W32SI_DEFAULT_PRINTER_NAME; its
// settings (paper, orientation, resolution, where jobs without an output file go) are held by
// the stand-in and handed to the print dialogs as DEVMODE and DEVNAMES.
inline constexpr const char *W32SI_DEFAULT_PRINTER_NAME = "Sondrel Virtual Printer";
inline constexpr const char *W32SI_PRINTER_DRIVER_NAME = "winspool";
inline constexpr const char *W32SI_PRINTER_PORT_NAME = "FILE:";

struct W32SI_PaperSize {
    short dmPaperSize;  // DMPAPER_* code
    const char *name;   // the form name shown by the dialogs
    int widthTenthsMm;  // portrait width
    int heightTenthsMm; // portrait height
};

// The paper sizes the printer offers, in the order dialogs list them; *count receives their number.
const W32SI_PaperSize *W32SI_GetPrinterPaperSizes(int *count);
// The printer's current settings as a DEVMODE (name, paper, orientation, resolution, copies).
void W32SI_GetPrinterDefaults(DEVMODEA *devmode);
// Replaces the printer's current settings by those fields of a DEVMODE that dmFields names; FALSE
// (ERROR_INVALID_PARAMETER) for an unknown paper size or a resolution outside 72-600 dpi.
BOOL W32SI_SetPrinterDefaults(const DEVMODEA *devmode);
// Fills a DEVNAMES block (record and names) for the default printer; returns the bytes needed,
// and writes only when size is at least that.
DWORD W32SI_GetPrinterDevNames(void *buffer, DWORD size);
// The folder where jobs whose DOCINFO names no output file are written (the document name with
// ".pdf"); initially $SONDREL_PRINT_FOLDER or the current folder.
void W32SI_SetPrintOutputFolder(LPCSTR folder);
// Whether such a folder was set ($SONDREL_PRINT_FOLDER or W32SI_SetPrintOutputFolder); without one
// a program asks the user where each job goes.
BOOL W32SI_HasPrintOutputFolder(void);
// Whether print jobs started from now on write their pages as vector drawing (the default) or as
// one raster image each, at the printer's resolution.
void W32SI_SetPrinterVectorOutput(BOOL vector);

// Surfaces for other stand-ins. A surface device context draws into a bitmap that its creator
// owns (a window's part of the virtual screen): device (0, 0) is the bitmap pixel at origin, and
// drawing is limited to the rectangle limit (bitmap pixels). It is deleted with DeleteDC.
HDC W32SI_CreateSurfaceDC(HBITMAP surface, POINT origin, const RECT *limit);

// The screen that display, memory and surface contexts describe (1920 x 1080, 32 bits, 96 dots
// per inch until the window stand-in sets its own); contexts made later report it.
BOOL W32SI_SetScreenDevice(int width, int height, int bitsPerPixel, int dpi);
// The screen's dots per inch, as the screen's contexts report it (LOGPIXELSY).
int W32SI_GetScreenDpi();
// A function that learns the real screen's size in pixels and dots per inch (FALSE when it cannot),
// called once when the screen is first read, so that every reader gets the display's screen and
// not the default; never called once the screen was set with W32SI_SetScreenDevice.
typedef BOOL (*W32SI_ScreenProbe)(int *width, int *height, int *dpi);
void W32SI_SetScreenDeviceProbe(W32SI_ScreenProbe probe);

// Direct pixel access for the GDI+ stand-in and tests: the bitmap a device context draws into,
// its first-row address, signed stride (negative for bottom-up rows), size and depth, and the
// device origin within it. FALSE for a device context without pixels (information contexts).
struct W32SI_SurfaceInfo {
    BYTE *topRow;
    int stride;
    int width;
    int height;
    int bitsPerPixel;
    POINT origin;
    RECT limit;
};
BOOL W32SI_GetSurfaceInfo(HDC hdc, W32SI_SurfaceInfo *info);
