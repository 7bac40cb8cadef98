/*
 * Composes whole pictures out of KVR_Bitmap blits: aligned and optionally transparent drawing, a
 * checkerboard tint and an embossed disabled look. The work is done with monochrome masks and
 * raster operations, not by visiting pixels. Null contexts are passed throughout, so the blits use
 * screen-compatible memory contexts.
 */
#include "KVR_BitmapUtils.h"

#include "KV_Assert.h"

namespace {

const char *const SourceFile = "KVR_BitmapUtils.cpp";

constexpr uint32_t DestinationAndNotPattern = 0x0A0329;
constexpr uint32_t DestinationOrPattern = 0xFA0089;
// Where the source is 1 the destination stays, where it is 0 the pattern is taken.
constexpr uint32_t PatternWhereSourceIsZero = 0xB8074A;

const KVR_Bitmap::PointType Whole(-1, -1);
const KVR_Bitmap::PointType Origin(0, 0);

// The offset of one extent inside another for an alignment column or row (0 start, 1 centre, 2 end).
int32_t AlignedOffset(int32_t outer, int32_t inner, int32_t place) {
    // With outer 100 and inner 40 the offsets are 0, 30 and 60. An inner extent larger than the
    // outer gives a negative offset for centre and end.
    return place == 0 ? 0 : place == 1 ? (outer - inner) / 2 : outer - inner;
}

} // namespace

void KVR_BitmapUtils::DrawOn(KVR_Bitmap &destination, const KVR_Bitmap &source,
                             BitmapDrawAlignmentType alignment) {
    Imp_DrawOn(destination, source, alignment, nullptr);
}

void KVR_BitmapUtils::DrawOn(KVR_Bitmap &destination, const KVR_Bitmap &source,
                             BitmapDrawAlignmentType alignment, KVR_Color transparentColor) {
    Imp_DrawOn(destination, source, alignment, &transparentColor);
}

void KVR_BitmapUtils::Imp_DrawOn(KVR_Bitmap &destination, const KVR_Bitmap &source,
                                 BitmapDrawAlignmentType alignment, const KVR_Color *transparentColor) {
    // The alignment counts row by row through a 3 by 3 grid: 5 gives column 5 % 3 = 2 (right) and
    // row 5 / 3 = 1 (middle).
    int32_t place = alignment;
    if (place < 0 || place > 8) {
        KV_AssertFailed("false", SourceFile);
        place = 0;
    }
    const KVR_Bitmap::PointType outer = destination.GetSize(), inner = source.GetSize();
    const KVR_Bitmap::PointType offset(AlignedOffset(outer.x, inner.x, place % 3),
                                       AlignedOffset(outer.y, inner.y, place / 3));
    if (!transparentColor) {
        destination.BitBlt(source, SRCCOPY, KVR_Black, KVR_White, KVR_Brush(), offset, Whole, Origin, Whole,
                           nullptr);
        return;
    }
    // The mask is white at the transparent colour, so SRCAND keeps the destination there and
    // blackens the rest; SRCPAINT then adds the picture, whose transparent pixels were made black
    // so that they add nothing.
    const KVR_Bitmap mask = source.CreateMonochrome(*transparentColor, nullptr);
    KVR_Bitmap picture = source;
    picture.ReplaceColor(*transparentColor, KVR_Black, nullptr);
    destination.BitBlt(mask, SRCAND, KVR_Black, KVR_White, KVR_Brush(), offset, Whole, Origin, Whole,
                       nullptr);
    destination.BitBlt(picture, SRCPAINT, KVR_Black, KVR_White, KVR_Brush(), offset, Whole, Origin, Whole,
                       nullptr);
}

// The bitmap comes in by value and is copied on write, so the caller's picture stays unchanged.
KVR_Bitmap KVR_BitmapUtils::Speckle(KVR_Bitmap bitmap, KVR_Color color) {
    const KVR_Bitmap checkerboard(KV_String("KVR_FineCheckerboardBitmap"));
    // Blackens the pixels under the white squares of the pattern, so that the colour can be ORed
    // in there unmixed.
    bitmap.PatBlt(DestinationAndNotPattern, KVR_Brush(checkerboard), Origin, Whole, nullptr);
    // Has the checkerboard's size, so both patterns tile alike and the colour falls on the
    // blackened pixels.
    KVR_Bitmap colored = KVR_Bitmap::CreateScreenCompatiableBitmap(checkerboard.GetSize());
    colored.BitBlt(checkerboard, SRCCOPY, KVR_Black, color, KVR_Brush(), Origin, Whole, Origin, Whole,
                   nullptr);
    bitmap.PatBlt(DestinationOrPattern, KVR_Brush(colored), Origin, Whole, nullptr);
    return bitmap;
}

// Only the edges of the picture are drawn; its inside takes the background colour. For a single
// picture pixel at (3, 3), outerEdgeColor goes to (2, 2) and innerEdgeColor to (3, 3).
KVR_Bitmap KVR_BitmapUtils::CreateDisabled(const KVR_Bitmap &source, KVR_Color backgroundColor,
                                           KVR_Color outerEdgeColor, KVR_Color innerEdgeColor) {
    const KVR_Bitmap::PointType size = source.GetSize();
    const KVR_Bitmap::PointType inner(size.x - 1, size.y - 1), one(1, 1);
    // The operations given this brush use no pattern, so its colour has no effect.
    const KVR_Brush white;

    // A: 0 exactly at background pixels whose lower-right neighbour is picture.
    KVR_Bitmap outerMask = KVR_Bitmap::CreateMonochromeBitmap(size);
    // The shifted copy does not reach the last row and column, which have no lower-right
    // neighbour; starting from 1 keeps them out of the edge.
    outerMask.PatBlt(WHITENESS, white, Origin, Whole, nullptr);
    if (inner.x > 0 && inner.y > 0)
        outerMask.BitBlt(source, SRCCOPY, KVR_Black, backgroundColor, white, Origin, inner, one, inner,
                         nullptr);
    // MERGEPAINT ORs in the inverted source, which sets picture pixels to 1 and leaves a 0 only on
    // background.
    outerMask.BitBlt(source, MERGEPAINT, KVR_Black, backgroundColor, white, Origin, Whole, Origin, Whole,
                     nullptr);

    // B: 0 exactly at picture pixels whose lower-right neighbour is background.
    KVR_Bitmap innerMask = KVR_Bitmap::CreateMonochromeBitmap(size);
    innerMask.BitBlt(source, SRCCOPY, KVR_Black, backgroundColor, white, Origin, Whole, Origin, Whole,
                     nullptr);
    // Sets 1 where the lower-right neighbour is picture. The last row and column are not reached,
    // so picture pixels there count as edge.
    if (inner.x > 0 && inner.y > 0)
        innerMask.BitBlt(source, MERGEPAINT, KVR_Black, backgroundColor, white, Origin, inner, one, inner,
                         nullptr);

    KVR_Bitmap result = KVR_Bitmap::CreateScreenCompatiableBitmap(size);
    result.PatBlt(PATCOPY, KVR_Brush(backgroundColor), Origin, Whole, nullptr);
    // One mask marks picture pixels and the other background pixels, so the two edges never
    // overlap.
    result.BitBlt(innerMask, PatternWhereSourceIsZero, KVR_Black, KVR_White, KVR_Brush(innerEdgeColor),
                  Origin, Whole, Origin, Whole, nullptr);
    result.BitBlt(outerMask, PatternWhereSourceIsZero, KVR_Black, KVR_White, KVR_Brush(outerEdgeColor),
                  Origin, Whole, Origin, Whole, nullptr);
    return result;
}
