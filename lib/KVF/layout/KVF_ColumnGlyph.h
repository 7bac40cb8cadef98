#pragma once
// KVF_ColumnGlyph stacks its children from top to bottom, sharing its height by their requests; a
// child narrower than the column is placed at the left, centre or right. Drawing skips the children
// above and below the clipping region, so long columns draw in time of their visible part.

#include "KVF_AlignmentGlyph.h"

class KVF_ColumnGlyph : public KVF_AlignmentGlyph {
public:
    enum JustificationType : int32_t {
        ColumnJustify_Left = 0,
        ColumnJustify_Center = 1,
        ColumnJustify_Right = 2,
    };

    explicit KVF_ColumnGlyph(JustificationType justification) : Justification(justification) {}
    ~KVF_ColumnGlyph() override;

    void SetJustification(JustificationType justification) { Justification = justification; }
    void SetHorizontallyStretchable(bool stretchable) { HorizontallyStretchable = stretchable; }

    void AddToTop(KVF_Glyph *glyph) { AddToBeginning(glyph); }
    void AddToBottom(KVF_Glyph *glyph) { AddToEnd(glyph); }
    void AddAbove(KVF_Glyph *newGlyph, KVF_Glyph *existing) { AddBefore(newGlyph, existing); }
    void AddBelow(KVF_Glyph *newGlyph, KVF_Glyph *existing) { AddAfter(newGlyph, existing); }

    void UpdateMyDesiredSize() override {
        UtilImp_UpdateDesiredSize(Axis::Vertical, HorizontallyStretchable);
    }
    void AcceptLayout() override { UtilImp_AcceptLayout(Axis::Vertical, Justification); }
    // Draws only the children that meet the clipping region's enclosing rectangle; the layout
    // stacks them top to bottom in child order.
    void DrawChildren(KVF_Canvas &canvas) override;

private:
    JustificationType Justification;
    bool HorizontallyStretchable = true;
};
