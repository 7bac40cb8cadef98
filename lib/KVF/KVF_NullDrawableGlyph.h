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

    // These write the request in place and neither resize nor redraw.
    void SetColor(const KVF_Color &color) { Color = color; }
    void SetNaturalWidth(int32_t w) { DesiredSize.Natural.x = DesiredSize.IsValid() ? w : ~w; }
    void SetNaturalHeight(int32_t h) { DesiredSize.Natural.y = h; }
    void SetMinimumWidth(int32_t w) { DesiredSize.Minimum.x = w; }
    void SetMinimumHeight(int32_t h) { DesiredSize.Minimum.y = h; }
    void SetMaximumWidth(int32_t w) { DesiredSize.Maximum.x = w; }
    void SetMaximumHeight(int32_t h) { DesiredSize.Maximum.y = h; }
    void UpdateMyDesiredSize() override;
    void DrawSelf(KVF_Canvas &canvas) override;

private:
    KVF_Color Color = KVF_ColorMetric_DialogBackground;
};
