#include "KVF_RedTintContainerGlyph.h"

#include "KVF_Canvas.h"
#include "KVF_Metrics.h"

KVF_RedTintContainerGlyph::~KVF_RedTintContainerGlyph() = default;

void KVF_RedTintContainerGlyph::ShadeRed(KVIMG_Image &image, bool LowColorDisplay) {
    KVIMG_InsureDistinct(image);
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        auto *pixel = reinterpret_cast<KVIMG_RGB24Struct *>(image.Get24BPPScanLine_ReadWrite(y));
        for (int32_t x = 0; x < image.GetWidth(); ++x, ++pixel) {
            if (LowColorDisplay) {
                pixel->Green >>= 2;
                pixel->Blue >>= 2;
            } else {
                pixel->Red = uint8_t((pixel->Red >> 1) | 0x80);
                pixel->Green >>= 1;
                pixel->Blue >>= 1;
            }
        }
    }
}

void KVF_RedTintContainerGlyph::DrawChildren(KVF_Canvas &canvas) {
    KVF_NullContainerGlyph::DrawChildren(canvas);
    canvas.SetOrigin(BoundingBox.GetP1());
    const KVR_Bitmap drawn = canvas.GetAsBitmap(GetBorderRect());
    const bool lowColor = drawn.GetBitsPerPixel() <= 8;
    KVIMG_Image image = KVIMG_BitmapToImage(drawn, 24);
    ShadeRed(image, lowColor);
    KVR_DeviceContext dc = KVF_GetMetricDC();
    canvas.Draw(KVIMG_ImageToBitmap(image, dc.GetDC()), KVF_Point(0, 0),
                KVF_Point(BoundingBox.width, BoundingBox.height));
}
