#pragma once
// KVF_RedTintContainerGlyph draws its one child and then tints the drawn area red: the error
// message dialog splices one around each glyph whose input is invalid while it shows its message.
// ShadeRed is the tint: on a display of 8 bits or fewer per pixel green and blue lose two bits
// and red stays; otherwise every channel is halved and red gets its top bit.

#include "KVF_NullContainerGlyph.h"
#include "KVIMG_Image.h"

class KVF_RedTintContainerGlyph : public KVF_NullContainerGlyph {
public:
    explicit KVF_RedTintContainerGlyph(KVF_Glyph *child) : KVF_NullContainerGlyph(child) {}
    ~KVF_RedTintContainerGlyph() override;
    bool IsDrawable() const override { return true; }
    void DrawChildren(KVF_Canvas &canvas) override;

    // Tints a 24-bit image in place.
    static void ShadeRed(KVIMG_Image &image, bool LowColorDisplay);
};
