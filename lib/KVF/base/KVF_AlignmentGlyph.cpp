/*
 * Works out what a row or column asks for and later fills the rectangle it is given.
 * UtilImp_UpdateDesiredSize folds the children's requests into the glyph's own;
 * UtilImp_AcceptLayout copies the same requests into items, lets ProcessAcceptLayout share out the
 * length, and places each child. Children must have current requests before either runs. Both
 * sides count gaps by the same rule, between children of positive natural length, and must go on
 * agreeing or a glyph given its natural length would not fit its children at theirs.
 */
#include "KVF_AlignmentGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KV_Assert.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
const char *const SourceFile = "lib/KVF/KVF_AlignmentGlyph";

// Sums are formed in 64 bits and capped here, so that unlimited requests add up to unlimited and
// the later cast to 32 bits cannot overflow.
int64_t Saturated(int64_t sum) {
    return std::min<int64_t>(sum, KVF_UnlimitedSize);
}

// The component of a point along or across an axis.
int32_t &Along(KVF_Point &p, bool horizontal) {
    return horizontal ? p.x : p.y;
}
int32_t AlongOf(const KVF_Point &p, bool horizontal) {
    return horizontal ? p.x : p.y;
}

// A negative margin is taken as none, in the request and in the layout alike, so that the length
// a glyph asks for is the length its layout fills.
KVF_Coordinate UsableLayoutMargin(KVF_Coordinate margin) {
    return margin > 0 ? margin : 0;
}

// Naturals 10, 0 and 10 give one gap, not two; with no positive item the result is 0 rather than
// -1.
int32_t GapCount(const std::vector<KVF_AxisLayoutItem> &items) {
    int32_t positive = 0;
    for (const auto &item : items)
        if (item.Natural > 0)
            ++positive;
    return std::max(positive - 1, 0);
}

// Moves the rounding error E back one pixel per child, first ones first: the children whose
// share was rounded down when pixels are missing, the others when too many were moved.
void CorrectRounding(std::vector<KVF_Coordinate> &delta, const std::vector<bool> &roundedDown,
                     int64_t error) {
    const bool fromDown = error > 0;
    const int step = fromDown ? 1 : -1;
    // Two shares of 2.5 are both rounded down to 2, leaving an error of 1; the first child takes
    // it and the result is 3 and 2.
    for (size_t i = 0; i < delta.size() && error != 0; ++i) {
        if (roundedDown[i] == fromDown) {
            delta[i] += step;
            error -= step;
        }
    }
}
} // namespace

KVF_AlignmentGlyph::~KVF_AlignmentGlyph() = default;

void KVF_AlignmentGlyph::ProcessAcceptLayout(
    KVF_Coordinate length, KVF_Coordinate crossLength, int32_t count, int justification,
    KVF_Coordinate margin, const KV_Array<KVF_Coordinate> &naturals, const KV_Array<KVF_Coordinate> &minimums,
    const KV_Array<KVF_Coordinate> &maximums, const KV_Array<KVF_Coordinate> &crossMaximums,
    KV_Array<KVF_Coordinate> &positions, KV_Array<KVF_Coordinate> &lengths,
    KV_Array<KVF_Coordinate> &crossOffsets, KV_Array<KVF_Coordinate> &crossLengths) {
    if (count <= 0)
        return;
    // All eight arrays are checked before anything is written, so a refused call leaves the output
    // arrays as they were.
    for (const KV_Array<KVF_Coordinate> *a : std::initializer_list<const KV_Array<KVF_Coordinate> *>{
             &naturals, &minimums, &maximums, &crossMaximums, &positions, &lengths, &crossOffsets,
             &crossLengths}) {
        const bool fits = a->GetLength() >= count;
        KV_AssertText(fits, "count <= array length", SourceFile);
        if (!fits)
            return;
    }
    std::vector<KVF_AxisLayoutItem> items(count);
    for (int32_t i = 0; i < count; ++i) {
        items[i].Natural = naturals[i];
        items[i].Minimum = minimums[i];
        items[i].Maximum = maximums[i];
        items[i].CrossMaximum = crossMaximums[i];
    }
    ProcessAcceptLayout(length, crossLength, justification, margin, items);
    for (int32_t i = 0; i < count; ++i) {
        positions[i] = items[i].Position;
        lengths[i] = items[i].Length;
        crossOffsets[i] = items[i].CrossOffset;
        crossLengths[i] = items[i].CrossLength;
    }
}

void KVF_AlignmentGlyph::ProcessAcceptLayout(KVF_Coordinate length, KVF_Coordinate crossLength,
                                             int justification, KVF_Coordinate margin,
                                             std::vector<KVF_AxisLayoutItem> &items) {
    const int32_t count = static_cast<int32_t>(items.size());
    if (count <= 0)
        return;
    margin = UsableLayoutMargin(margin);
    const int32_t gaps = margin >= 1 ? GapCount(items) : 0;
    // Margins are taken off first and are not squeezed; when they alone exceed the length, the
    // children share 0.
    const int64_t available = std::max<int64_t>(int64_t(length) - int64_t(gaps) * margin, 0);
    double naturalSum = 0;
    for (const KVF_AxisLayoutItem &item : items)
        naturalSum += item.Natural;

    // Per child the pixels moved from its natural length; positive grows it.
    std::vector<KVF_Coordinate> delta(count, 0);
    // For example, length 110 with margin 5 and naturals 20, 30 and 40 leaves 100 available
    // against a sum of 90, so 10 pixels are to be added. If each child can grow by 10, each share
    // is 3.33, rounded to 3; the missing pixel goes to the first, giving lengths 24, 33 and 43 at
    // positions 0, 29 and 67.
    if (double(available) != naturalSum) {
        const bool shrink = double(available) < naturalSum;
        std::vector<double> range(count);
        double rangeSum = 0;
        for (int32_t i = 0; i < count; ++i) {
            const KVF_AxisLayoutItem &item = items[i];
            // The range is how far the child can move in the needed direction. It is computed in
            // double so that large maximums cannot overflow the sum or the product below.
            range[i] = shrink ? double(item.Natural) - item.Minimum : double(item.Maximum) - item.Natural;
            rangeSum += range[i];
        }
        // When no child has room to move, all keep their natural lengths, whatever the available
        // length is.
        if (rangeSum > 0) {
            // The children's total range caps the change: two children of natural 20 and maximum
            // 30 in a length of 100 become 30 each, and the last 40 pixels stay empty.
            const double amount = std::min(rangeSum, std::fabs(double(available) - naturalSum));
            std::vector<bool> roundedDown(count);
            int64_t moved = 0;
            for (int32_t i = 0; i < count; ++i) {
                const double share = range[i] * amount / rangeSum;
                // Rounds to the nearest pixel with exact halves going down, so 2.5 becomes 2 and
                // counts as rounded down.
                const double rounded = std::ceil(share - 0.5);
                roundedDown[i] = share > rounded;
                delta[i] = static_cast<KVF_Coordinate>(rounded);
                moved += delta[i];
            }
            CorrectRounding(delta, roundedDown, static_cast<int64_t>(amount) - moved);
            // The shares were computed as positive amounts in both directions; the sign is turned
            // only after the rounding error is settled, as CorrectRounding expects.
            if (shrink)
                for (KVF_Coordinate &d : delta)
                    d = -d;
        }
    }

    int64_t p = 0;
    bool placedPositive = false;
    for (int32_t i = 0; i < count; ++i) {
        KVF_AxisLayoutItem &item = items[i];
        // The margin goes in front of each positive child but the first. A child of natural length
        // 0 may still grow, as a spacer does, but adds no gap: naturals 10, 0 and 10 with margin 5
        // and a spacer grown to 20 start at 0, 10 and 35.
        if (item.Natural > 0) {
            if (placedPositive)
                p += margin;
            placedPositive = true;
        }
        item.Length = item.Natural + delta[i];
        item.CrossLength = std::min(crossLength, item.CrossMaximum);
        const KVF_Coordinate slack = crossLength - item.CrossLength;
        // With a cross length of 20 and a cross maximum of 13 the slack is 7: centring gives
        // offset 3, the end gives 7, and other values give 0.
        item.CrossOffset = justification == 1 ? slack / 2 : justification == 2 ? slack : 0;
        item.Position = static_cast<KVF_Coordinate>(p);
        p += item.Length;
    }
}

void KVF_AlignmentGlyph::UtilImp_UpdateDesiredSize(Axis axis, bool crossStretchable) {
    const bool h = axis == Axis::Horizontal;
    int64_t natural = 0, minimum = 0, maximum = 0;
    int32_t positive = 0;
    KVF_Coordinate crossNatural = 0, crossMinimum = 0;
    // Each start value is neutral for its method, the cap for taking minimums and 0 for taking
    // maximums. A glyph without children keeps it.
    int64_t crossMaximum = LayoutMethod == LayoutMethod_SmallestMaximum ? KVF_UnlimitedSize : 0;
    for (KVF_Glyph *c = FirstChild; c; c = GetNextChild(c)) {
        const GlyphSizeRequest &r = c->GetDesiredSize();
        r.AssertValid();
        r.AssertLegal();
        natural = Saturated(natural + AlongOf(r.Natural, h));
        minimum = Saturated(minimum + AlongOf(r.Minimum, h));
        maximum = Saturated(maximum + AlongOf(r.Maximum, h));
        if (AlongOf(r.Natural, h) > 0)
            ++positive;
        crossNatural = std::max(crossNatural, AlongOf(r.Natural, !h));
        crossMinimum = std::max(crossMinimum, AlongOf(r.Minimum, !h));
        const KVF_Coordinate m = AlongOf(r.Maximum, !h);
        crossMaximum = LayoutMethod == LayoutMethod_SmallestMaximum ? std::min<int64_t>(crossMaximum, m)
                                                                    : std::max<int64_t>(crossMaximum, m);
    }
    // The gaps are added to the minimum and maximum as well as the natural length, because the
    // layout keeps margins at full size.
    const int64_t gapLength = int64_t(std::max(positive - 1, 0)) * UsableLayoutMargin(InterglyphMargin);
    Along(DesiredSize.Natural, h) = static_cast<int32_t>(Saturated(natural + gapLength));
    Along(DesiredSize.Minimum, h) = static_cast<int32_t>(Saturated(minimum + gapLength));
    Along(DesiredSize.Maximum, h) = static_cast<int32_t>(Saturated(maximum + gapLength));
    Along(DesiredSize.Natural, !h) = crossNatural;
    Along(DesiredSize.Minimum, !h) = crossMinimum;
    // The smallest maximum can lie below another child's natural size: maximums 10 and 50 with
    // naturals 10 and 30 give 10, so the maximum is raised to 30.
    Along(DesiredSize.Maximum, !h) =
        crossStretchable && crossMaximum >= crossNatural ? static_cast<int32_t>(crossMaximum) : crossNatural;
}

void KVF_AlignmentGlyph::UtilImp_AcceptLayout(Axis axis, int justification) {
    const bool h = axis == Axis::Horizontal;
    std::vector<KVF_AxisLayoutItem> items;
    items.reserve(CountNumberOfDirectChildren());
    for (KVF_Glyph *c = FirstChild; c; c = GetNextChild(c)) {
        const GlyphSizeRequest &r = c->GetDesiredSize();
        KVF_AxisLayoutItem &item = items.emplace_back();
        item.Natural = AlongOf(r.Natural, h);
        item.Minimum = AlongOf(r.Minimum, h);
        item.Maximum = AlongOf(r.Maximum, h);
        item.CrossMaximum = AlongOf(r.Maximum, !h);
    }
    const KVF_Point extent(BoundingBox.width, BoundingBox.height);
    ProcessAcceptLayout(AlongOf(extent, h), AlongOf(extent, !h), justification, InterglyphMargin, items);
    int32_t i = 0;
    // This walk pairs children with items by order alone, so the child list must be the same as in
    // the walk above. Positions count from 0, since just the box's width and height entered the
    // layout.
    for (KVF_Glyph *c = FirstChild; c; c = GetNextChild(c), ++i) {
        KVF_Point origin, size;
        Along(origin, h) = items[i].Position;
        Along(origin, !h) = items[i].CrossOffset;
        Along(size, h) = items[i].Length;
        Along(size, !h) = items[i].CrossLength;
        LayoutChild(c, origin, size);
    }
}
