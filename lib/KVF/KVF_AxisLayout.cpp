#include "KVF_AxisLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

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
    for (size_t i = 0; i < delta.size() && error != 0; ++i) {
        if (roundedDown[i] == fromDown) {
            delta[i] += step;
            error -= step;
        }
    }
}
} // namespace

void KVF_ProcessAxisLayout(KVF_Coordinate length, KVF_Coordinate crossLength, int justification,
                           KVF_Coordinate margin, std::vector<KVF_AxisLayoutItem> &items) {
    const int32_t count = static_cast<int32_t>(items.size());
    if (count <= 0)
        return;
    margin = KVF_UsableLayoutMargin(margin);
    const int32_t gaps = margin >= 1 ? GapCount(items) : 0;
    const int64_t available = std::max<int64_t>(int64_t(length) - int64_t(gaps) * margin, 0);
    double naturalSum = 0;
    for (const KVF_AxisLayoutItem &item : items)
        naturalSum += item.Natural;

    // Per child the pixels moved from its natural length; positive grows it.
    std::vector<KVF_Coordinate> delta(count, 0);
    if (double(available) != naturalSum) {
        const bool shrink = double(available) < naturalSum;
        std::vector<double> range(count);
        double rangeSum = 0;
        for (int32_t i = 0; i < count; ++i) {
            const KVF_AxisLayoutItem &item = items[i];
            range[i] = shrink ? double(item.Natural) - item.Minimum : double(item.Maximum) - item.Natural;
            rangeSum += range[i];
        }
        if (rangeSum > 0) {
            const double amount = std::min(rangeSum, std::fabs(double(available) - naturalSum));
            std::vector<bool> roundedDown(count);
            int64_t moved = 0;
            for (int32_t i = 0; i < count; ++i) {
                const double share = range[i] * amount / rangeSum;
                const double rounded = std::ceil(share - 0.5);
                roundedDown[i] = share > rounded;
                delta[i] = static_cast<KVF_Coordinate>(rounded);
                moved += delta[i];
            }
            CorrectRounding(delta, roundedDown, static_cast<int64_t>(amount) - moved);
            if (shrink)
                for (KVF_Coordinate &d : delta)
                    d = -d;
        }
    }

    int64_t p = 0;
    bool placedPositive = false;
    for (int32_t i = 0; i < count; ++i) {
        KVF_AxisLayoutItem &item = items[i];
        if (item.Natural > 0) {
            if (placedPositive)
                p += margin;
            placedPositive = true;
        }
        item.Length = item.Natural + delta[i];
        item.CrossLength = std::min(crossLength, item.CrossMaximum);
        const KVF_Coordinate slack = crossLength - item.CrossLength;
        item.CrossOffset = justification == 1 ? slack / 2 : justification == 2 ? slack : 0;
        item.Position = static_cast<KVF_Coordinate>(p);
        p += item.Length;
    }
}
