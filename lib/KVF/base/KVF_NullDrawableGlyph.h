#pragma once
// KVF_NullDrawableGlyph is a placeholder that fills its rectangle with one colour and asks for
// exactly the size its caller set: containers use it for empty panes and empty slots, the
// application for the main window's client until a program sets one. The request is never
// recomputed, so it survives every invalidation of the tree.

#include "KVF_Glyph.h"
#include "KVF_Metrics.h"

class KVF_NullDrawableGlyph : public KVF_DrawableGlyph {
public:
    // A filler that stretches and shrinks freely.
    KVF_NullDrawableGlyph();
    // A fixed square of side n.
    explicit KVF_NullDrawableGlyph(KVF_Coordinate n);
    // A fixed rectangle.
    explicit KVF_NullDrawableGlyph(KVF_Point size);
    ~KVF_NullDrawableGlyph() override;

    // The setters write in place and neither resize nor repaint.
    void SetColor(const KVF_Color &color) { Color = color; }
    const KVF_Color &GetColor() const { return Color; }
    // A request marked invalid stays marked, so that the next size pass still visits it.
    void SetNaturalWidth(KVF_Coordinate w) { DesiredSize.Natural.x = DesiredSize.IsValid() ? w : ~w; }
    void SetNaturalHeight(KVF_Coordinate h) { DesiredSize.Natural.y = h; }
    void SetMinimumWidth(KVF_Coordinate w) { DesiredSize.Minimum.x = w; }
    void SetMinimumHeight(KVF_Coordinate h) { DesiredSize.Minimum.y = h; }
    void SetMaximumWidth(KVF_Coordinate w) { DesiredSize.Maximum.x = w; }
    void SetMaximumHeight(KVF_Coordinate h) { DesiredSize.Maximum.y = h; }

    void DrawSelf(KVF_Canvas &canvas) override;
    // Only takes back the invalid mark: the request the caller set stands.
    void UpdateMyDesiredSize() override;

private:
    KVF_NullDrawableGlyph(KVF_Point natural, KVF_Point minimum, KVF_Point maximum);

    KVF_Color Color = KVF_ColorMetric_DialogBackground;
};
