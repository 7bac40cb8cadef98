#pragma once
// KVF_NullDrawableGlyph is a placeholder that fills its rectangle with one colour and asks for a
// size its owner sets directly; invalidating the request never loses it. Containers use it for
// empty panes and slots, the application for the main window's client until a program sets one.

#include "KVF_Glyph.h"
#include "KVF_Metrics.h"

class KVF_NullDrawableGlyph : public KVF_DrawableGlyph {
public:
    // A filler that stretches and shrinks freely.
    KVF_NullDrawableGlyph();
    // A fixed square of side n.
    explicit KVF_NullDrawableGlyph(int32_t n);
    explicit KVF_NullDrawableGlyph(KVF_Point size);

    void SetColor(const KVF_Color &color) { Color = color; }
    void UpdateMyDesiredSize() override;
    void DrawSelf(KVF_Canvas &canvas) override;

private:
    KVF_Color Color = KVF_ColorMetric_DialogBackground;
};
