#pragma once
// The receiver grid of the deck the case editor writes for each attack run of the gunnery models
// Brisan and Felmark: NX and NY, each right-aligned in CountWidth columns after its 3-character label.
// The most points a side the deck carries is what those columns hold; the models read the counts
// from them, the editor's writer and its run step hold the grid to them, and the editor's check
// names a grid beyond them before any model runs.

#include <cstdint>

namespace Gunnery_DeckGrid {

inline constexpr int32_t CountWidth = 4;

constexpr int32_t LargestOfDigits(int32_t digits) {
    int32_t n = 0;
    for (int32_t i = 0; i < digits; ++i)
        n = n * 10 + 9;
    return n;
}
inline constexpr int32_t MaxPointsASide = LargestOfDigits(CountWidth);
static_assert(MaxPointsASide == 9999);

} // namespace Gunnery_DeckGrid
