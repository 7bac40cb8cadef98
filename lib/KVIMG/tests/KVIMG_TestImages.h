#pragma once
// Small hand-made images for the image tests.

#include "KVIMG_Image.h"

#include <functional>

// A 24- or 32-bit image whose pixel (x, y), y from the bottom, is colour(x, y) (alpha 255).
inline KVIMG_Image MakeRGBImage(int32_t w, int32_t h,
                                const std::function<KVR_Color(int32_t, int32_t)> &colour, int32_t bits = 24) {
    KVIMG_Image image(KVIMG_Size(w, h), bits);
    const int32_t B = bits / 8;
    for (int32_t y = 0; y < h; ++y) {
        uint8_t *row = bits == 24 ? image.Get24BPPScanLine_ReadWrite(y) : image.Get32BPPScanLine_ReadWrite(y);
        for (int32_t x = 0; x < w; ++x) {
            const KVR_Color c = colour(x, y);
            row[B * x] = c.GetBlue();
            row[B * x + 1] = c.GetGreen();
            row[B * x + 2] = c.GetRed();
            if (B == 4)
                row[B * x + 3] = 255;
        }
    }
    return image;
}

// An 8-bit image with the palette given and index(x, y) at each pixel.
inline KVIMG_Image MakeIndexedImage(int32_t w, int32_t h, const KVIMG_Palette &palette,
                                    const std::function<uint8_t(int32_t, int32_t)> &index) {
    KVIMG_Image image(KVIMG_Size(w, h), 8);
    image.SetPalette(palette);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t *row = image.Get8BPPScanLine_ReadWrite(y);
        for (int32_t x = 0; x < w; ++x)
            row[x] = index(x, y);
    }
    return image;
}

inline KVIMG_Palette MakePalette(std::initializer_list<KVR_Color> colours) {
    KVIMG_Palette palette(int32_t(colours.size()));
    int32_t i = 0;
    for (KVR_Color c : colours)
        palette[i++] = c;
    return palette;
}

#include "KV_Assert.h"

// Sets the assertion action for the life of the object.
class KVIMG_AssertActionScope {
public:
    explicit KVIMG_AssertActionScope(KV_BadAssertActionType action) : Saved(KV_GetBadAssertAction()) {
        KV_SetBadAssertAction(action);
    }
    ~KVIMG_AssertActionScope() { KV_SetBadAssertAction(Saved); }

private:
    KV_BadAssertActionType Saved;
};
