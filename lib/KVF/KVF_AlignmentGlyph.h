#pragma once
// KVF_AlignmentGlyph is the base of the one-dimensional layout glyphs (rows and columns) and owns
// the framework's one distribution routine, ProcessAcceptLayout, which shares a length among
// children by their natural, minimum and maximum lengths. Tables and grids use the routine too.

#include "KVF_Glyph.h"
#include "KV_Array.h"

#include <cstdint>

class KVF_AlignmentGlyph : public KVF_OrganizationalGlyph {
public:
    enum LayoutMethodType : int32_t {
        LayoutMethod_SmallestMaximum = 0,
        LayoutMethod_LargestMaximum = 1,
    };

    // Sums of lengths stop here: the length that stands for "unlimited".
    static constexpr KVF_Coordinate UnlimitedSize = 0x20000000;

    KVF_AlignmentGlyph() = default;
    ~KVF_AlignmentGlyph() override;

    virtual void AddToBeginning(KVF_Glyph *glyph) { AddChild(glyph, Position_Beginning); }
    virtual void AddToEnd(KVF_Glyph *glyph) { AddChild(glyph, Position_End); }
    virtual void AddBefore(KVF_Glyph *newGlyph, KVF_Glyph *existing) { AddBeforeChild(newGlyph, existing); }
    virtual void AddAfter(KVF_Glyph *newGlyph, KVF_Glyph *existing) { AddAfterChild(newGlyph, existing); }

    KVF_Coordinate GetInterglyphMargin() const { return InterglyphMargin; }
    void SetInterglyphMargin(KVF_Coordinate margin) { InterglyphMargin = margin; }
    LayoutMethodType GetLayoutMethod() const { return LayoutMethod; }
    void SetLayoutMethod(LayoutMethodType method) { LayoutMethod = method; }

    // Shares `length` among `count` children and places them along the axis; across it each child
    // gets the cross length up to its cross maximum, placed by `justification` (0 start, 1 centre,
    // 2 end). A margin below 1 leaves no gaps. Arrays shorter than `count` are refused whole.
    static void
    ProcessAcceptLayout(KVF_Coordinate length, KVF_Coordinate crossLength, int32_t count, int justification,
                        KVF_Coordinate margin, const KV_Array<KVF_Coordinate> &naturals,
                        const KV_Array<KVF_Coordinate> &minimums, const KV_Array<KVF_Coordinate> &maximums,
                        const KV_Array<KVF_Coordinate> &crossMaximums, KV_Array<KVF_Coordinate> &positions,
                        KV_Array<KVF_Coordinate> &lengths, KV_Array<KVF_Coordinate> &crossOffsets,
                        KV_Array<KVF_Coordinate> &crossLengths);

protected:
    enum class Axis { Horizontal, Vertical };
    // The request of a row (Horizontal) or column (Vertical) from its children's requests.
    void UtilImp_UpdateDesiredSize(Axis axis, bool crossStretchable);
    // Lays the children out along the axis within the glyph's rectangle.
    void UtilImp_AcceptLayout(Axis axis, int justification);

private:
    KVF_Coordinate InterglyphMargin = 0;
    LayoutMethodType LayoutMethod = LayoutMethod_LargestMaximum;
};
