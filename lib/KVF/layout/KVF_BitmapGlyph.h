#pragma once
// KVF_BitmapGlyph shows a bitmap resource whose light grey is transparent over the dialog face,
// at its own size or stretched to its space.

#include "KVF_Glyph.h"
#include "KVR_Bitmap.h"
#include "KV_String.h"

class KVF_BitmapGlyph : public KVF_DrawableGlyph {
public:
    KVF_BitmapGlyph(const KVR_TransparentBitmap &bitmap, bool stretchable);
    KVF_BitmapGlyph(const KV_String &resourceName, bool stretchable);
    ~KVF_BitmapGlyph() override;

    // Store only: no redraw, no new size.
    void SetBitmap(const KVR_TransparentBitmap &bitmap) { Bitmap = bitmap; }
    void SetBitmap(const KV_String &resourceName);
    void SetBitmapIsInPseudoPixels(bool pseudoPixels) { BitmapIsInPseudoPixels = pseudoPixels; }

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;

private:
    KVR_TransparentBitmap Bitmap;
    bool Stretchable;
    bool BitmapIsInPseudoPixels = true;
};
