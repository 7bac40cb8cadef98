#pragma once
// KVF_RowGlyph places its children side by side from left to right, sharing its width by their
// requests; a child lower than the row is placed at the top, centre or bottom.

#include "KVF_AlignmentGlyph.h"

class KVF_RowGlyph : public KVF_AlignmentGlyph {
public:
    enum JustificationType : int32_t {
        RowJustify_Top = 0,
        RowJustify_Center = 1,
        RowJustify_Bottom = 2,
    };

    explicit KVF_RowGlyph(JustificationType justification) : Justification(justification) {}
    ~KVF_RowGlyph() override;

    void SetJustification(JustificationType justification) { Justification = justification; }
    void SetVerticallyStretchable(bool stretchable) { VerticallyStretchable = stretchable; }

    void AddToLeftEdge(KVF_Glyph *glyph) { AddToBeginning(glyph); }
    void AddToRightEdge(KVF_Glyph *glyph) { AddToEnd(glyph); }
    void AddToLeftOf(KVF_Glyph *newGlyph, KVF_Glyph *existing) { AddBefore(newGlyph, existing); }
    void AddToRightOf(KVF_Glyph *newGlyph, KVF_Glyph *existing) { AddAfter(newGlyph, existing); }

    void UpdateMyDesiredSize() override {
        UtilImp_UpdateDesiredSize(Axis::Horizontal, VerticallyStretchable);
    }
    void AcceptLayout() override { UtilImp_AcceptLayout(Axis::Horizontal, Justification); }

private:
    JustificationType Justification;
    bool VerticallyStretchable = true;
};
