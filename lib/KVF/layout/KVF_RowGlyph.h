#pragma once
// KVF_RowGlyph places its children side by side from left to right, sharing its width by their
// requests; a child lower than the row is placed at the top, centre or bottom. A wrapping row
// that is given less than its natural width breaks into lines instead, as a paragraph breaks
// between words, so that a row of controls fits a narrow pane.

#include "KVF_AlignmentGlyph.h"

#include <vector>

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
    // A wrapping row asks for no more width than its widest child. Narrower than its children's
    // minimums together it puts each child at its natural width on the current line while it fits
    // there and on a new line otherwise (a child wider than the row gets the row's width), skips
    // glue at the start of a line, and asks for the height of the lines it took at the width it
    // was last given; with room for every child's minimum it is an ordinary row.
    void SetWrapping(bool wrapping) { Wrapping = wrapping; }
    bool GetWrapping() const { return Wrapping; }

    void AddToLeftEdge(KVF_Glyph *glyph) { AddToBeginning(glyph); }
    void AddToRightEdge(KVF_Glyph *glyph) { AddToEnd(glyph); }
    void AddToLeftOf(KVF_Glyph *newGlyph, KVF_Glyph *existing) { AddBefore(newGlyph, existing); }
    void AddToRightOf(KVF_Glyph *newGlyph, KVF_Glyph *existing) { AddAfter(newGlyph, existing); }

    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;

private:
    // Where the lines of a wrapped row of the width put the children (relative to the row), how
    // high they are together and how many there are.
    struct Flow {
        std::vector<KVF_Rectangle> Places;
        KVF_Coordinate Height = 0;
        int32_t Lines = 0;
    };
    Flow FlowInto(KVF_Coordinate width) const;

    JustificationType Justification;
    bool VerticallyStretchable = true;
    bool Wrapping = false;
    // The lines the request was made for: 1 for an ordinary row.
    int32_t RequestedLines = 1;
    // The least width the row takes as an ordinary row: its children's minimums and the gaps.
    KVF_Coordinate OrdinaryMinimum = 0;
};
