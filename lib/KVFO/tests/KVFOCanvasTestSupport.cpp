/*
 * Sets up an in-memory drawing surface for tests: a 24-bit bitmap selected into a memory device
 * context, with a canvas on top. The requested kind decides which destination the canvas reports
 * and whether colours go through a sixteen-entry table. The constructor acquires GDI+, bitmap,
 * device context and canvas in that order, and the destructor releases them so that nothing is
 * freed while something still uses it.
 */
#include "KVFOCanvasTestSupport.h"

namespace kvfo_test {

namespace {

// The order settles ties, because the search keeps the earlier entry.
const KVR_Color Standard16[] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

class PaletteScreenCanvas : public KVPIC_DeviceContextCanvas {
public:
    using KVPIC_DeviceContextCanvas::KVPIC_DeviceContextCanvas;
    bool Imp_GetCapability(CapabilityCodesType code) override {
        // Only true colour is denied; other capabilities are answered as by the plain canvas.
        return code == Capability_TrueColor ? false : KVPIC_DeviceContextCanvas::Imp_GetCapability(code);
    }
    KVR_Color Imp_GetClosestColor(KVR_Color color) override { return NearestStandardColor(color); }
};

} // namespace

KVR_Color NearestStandardColor(KVR_Color color) {
    KVR_Color best = Standard16[0];
    // The start value exceeds the largest possible distance, 3 * 255 * 255 = 195075, so the first
    // entry is always accepted.
    int bestDistance = 1 << 30;
    for (const KVR_Color &c : Standard16) {
        const int dr = c.GetRed() - color.GetRed(), dg = c.GetGreen() - color.GetGreen(),
                  db = c.GetBlue() - color.GetBlue();
        const int distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the first of equals: (64, 0, 0) lies 4096 from both black
        // and (128, 0, 0), and stays black.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = c;
        }
    }
    return best;
}

TestCanvas::TestCanvas(CanvasKind kind) {
    Gdiplus::GdiplusStartupInput in;
    Gdiplus::GdiplusStartup(&GdiplusToken, &in, nullptr);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = Width;
    bmi.bmiHeader.biHeight = Height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    bmi.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    Bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    DC = CreateCompatibleDC(nullptr);
    Old = SelectObject(DC, Bitmap);
    const KV_Rectangle<int32_t> device(0, 0, Width, Height);
    // Pixels to millimetres: 600 * 25.4 / 300 = 50.8 wide and about 33.87 high.
    const KV_Point<double> extent(Width * 25.4 / Dpi, Height * 25.4 / Dpi);
    if (kind == CanvasKind::PaletteScreen)
        Drawing =
            std::make_unique<PaletteScreenCanvas>(DC, device, KVPIC_Canvas::Destination_Screen, extent, true);
    else
        Drawing = std::make_unique<KVPIC_DeviceContextCanvas>(
            DC, device,
            kind == CanvasKind::Screen ? KVPIC_Canvas::Destination_Screen : KVPIC_Canvas::Destination_Printer,
            extent, true);
    Drawing->Initialize();
}

TestCanvas::~TestCanvas() {
    // The canvas draws through the device context, so it goes first. GDI does not delete a bitmap
    // that is still selected, hence the old object is put back before the deletions.
    Drawing.reset();
    SelectObject(DC, Old);
    DeleteDC(DC);
    DeleteObject(Bitmap);
    Gdiplus::GdiplusShutdown(GdiplusToken);
}

} // namespace kvfo_test
