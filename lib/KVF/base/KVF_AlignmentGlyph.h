#pragma once
// KVF_AlignmentGlyph is the base of the one-dimensional layout glyphs (rows and columns) and owns
// the framework's one distribution routine, ProcessAcceptLayout, which shares a length among
// children by their natural, minimum and maximum lengths. Tables and grids use the routine too.

#include "KVF_Glyph.h"
#include "KV_Array.h"

#include <cstdint>
#include <vector>

// One item's part in a layout along an axis: what it asks for, and where the layout puts it.
struct KVF_AxisLayoutItem {
    KVF_Coordinate Natural = 0, Minimum = 0, Maximum = 0;
    // The most the item takes across the axis.
    KVF_Coordinate CrossMaximum = 0;
    // Set by the layout: the item's start and length along the axis, and its offset and length
    // across it.
    KVF_Coordinate Position = 0, Length = 0, CrossOffset = 0, CrossLength = 0;
};

class KVF_AlignmentGlyph : public KVF_OrganizationalGlyph {
public:
    enum LayoutMethodType : int32_t {
        LayoutMethod_SmallestMaximum = 0,
        LayoutMethod_LargestMaximum = 1,
    };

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

    // Shares `length` among the items and places them along the axis: what the naturals leave
    // over or lack is spread by each item's range to its maximum or minimum, rounded to whole
    // pixels with the error given back first ones first, and items with a positive natural length
    // are `margin` apart (a margin below 1 leaves no gaps). Across the axis each item gets
    // `crossLength` up to its cross maximum, placed by `justification` (0 start, 1 centre, 2 end).
    static void ProcessAcceptLayout(KVF_Coordinate length, KVF_Coordinate crossLength, int justification,
                                    KVF_Coordinate margin, std::vector<KVF_AxisLayoutItem> &items);

    // The same over parallel arrays of `count` children; arrays shorter than `count` are refused
    // whole.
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
