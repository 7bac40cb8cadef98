#pragma once
// Canvases for the document engine's tests: a device-context canvas over a 24-bit memory bitmap
// of 300 dots per inch, as a screen, a printer or a palette screen. The palette screen lacks true
// colour and shows only the sixteen standard colours, so colour mapping can be seen.

#include "KVPIC_DeviceContextCanvas.h"

#include <memory>

#include "w32_gdi_functions.h"
#include "w32_gdiplus.h"

namespace kvfo_test {

enum class CanvasKind { Screen, Printer, PaletteScreen };

// The nearest of the sixteen standard colours (squared distance; the first of equals).
KVR_Color NearestStandardColor(KVR_Color color);

class TestCanvas {
public:
    static constexpr int Dpi = 300;
    static constexpr int Width = 600, Height = 400;

    explicit TestCanvas(CanvasKind kind);
    ~TestCanvas();
    TestCanvas(const TestCanvas &) = delete;
    TestCanvas &operator=(const TestCanvas &) = delete;

    KVPIC_Canvas &Canvas() { return *Drawing; }

private:
    ULONG_PTR GdiplusToken = 0;
    HBITMAP Bitmap = nullptr;
    HDC DC = nullptr;
    HGDIOBJ Old = nullptr;
    std::unique_ptr<KVPIC_DeviceContextCanvas> Drawing;
};

} // namespace kvfo_test
