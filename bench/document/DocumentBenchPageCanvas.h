#pragma once
// The page canvas the document benchmarks lay out on: one A4 page at 300 dots per inch in memory,
// measured as a printer page, with the drawing kit started for its lifetime.

#include "KVFO_ImageDC.h"
#include "KVIMG_Image.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "w32_gdiplus.h"

#include <memory>

namespace document_bench {

constexpr int Dpi = 300;
constexpr double MillimetersPerInch = 25.4; // the inch, exactly

// A memory canvas of one A4 page at 300 dots per inch, as the layout measures on it.
class PageCanvas {
public:
    PageCanvas() {
        Canvas = std::make_unique<KVPIC_DeviceContextCanvas>(
            DC.Get(), KV_Rectangle<int32_t>(0, 0, Width, Height), KVPIC_Canvas::Destination_Printer,
            KV_Point<double>(Width * MillimetersPerInch / Dpi, Height * MillimetersPerInch / Dpi), true);
        Canvas->Initialize();
    }
    ~PageCanvas() {
        Canvas.reset();
        Gdiplus::GdiplusShutdown(Token);
    }
    static constexpr int Width = 2480, Height = 3508;
    std::unique_ptr<KVPIC_DeviceContextCanvas> Canvas;

private:
    static ULONG_PTR StartGdiplus() {
        Gdiplus::GdiplusStartupInput in;
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartup(&token, &in, nullptr);
        return token;
    }
    ULONG_PTR Token = StartGdiplus();
    KVIMG_Image Page{KVIMG_Size(Width, Height), 24};
    KVFO_ImageDC DC{Page};
};

} // namespace document_bench
