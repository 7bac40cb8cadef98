#pragma once
// A piecewise-linear interpolator over (independent, dependent) pairs added in non-decreasing order
// of the independent value, with the bracket search KVBisectionSearch_Hunt that starts from the
// last bracket found (constant time when consecutive keys fall in the same or a neighbouring
// bracket). Outside the range the first or last dependent value is given, or a set range value.

#include "KV_Assert.h"

#include <cstddef>
#include <cstdint>
#include <vector>

template <class I, class D> struct KVBisectionSearch_InterpolatorContainerStruct {
    I IndependentValue{};
    D DependentValue{};
};

// The j with X[j] <= key <= X[j + 1]; -1 at or below the first value, N at or above the last.
template <class I, class D>
int32_t KVBisectionSearch_Hunt(const KVBisectionSearch_InterpolatorContainerStruct<I, D> *X, int32_t N,
                               const KVBisectionSearch_InterpolatorContainerStruct<I, D> &key,
                               int32_t guess) {
    KV_AssertText(N > 0, "N > 0", "lib/KVCG/KVCG_BisectionSearch_Interpolator");
    if (N <= 0)
        return -1;
    const I k = key.IndependentValue;
    // A decreasing array is searched as the mirror image of an increasing one.
    const bool increasing = !(X[0].IndependentValue > X[N - 1].IndependentValue);
    auto ge = [&](int32_t i) { return increasing ? k >= X[i].IndependentValue : k <= X[i].IndependentValue; };
    auto gt = [&](int32_t i) { return increasing ? k > X[i].IndependentValue : k < X[i].IndependentValue; };
    auto le = [&](int32_t i) { return !gt(i); };
    if (le(0))
        return -1;
    if (ge(N - 1))
        return N;
    int32_t lo, hi;
    if (guess < 0 || guess >= N) {
        lo = -1;
        hi = N;
    } else if (ge(guess)) {
        lo = guess;
        hi = guess + 1;
        int32_t step = 1;
        while (hi < N && ge(hi)) {
            lo = hi;
            step *= 2;
            hi += step;
        }
        if (hi > N)
            hi = N;
    } else {
        hi = guess;
        lo = guess - 1;
        int32_t step = 1;
        while (!ge(lo)) {
            step *= 2;
            hi = lo;
            lo -= step;
            if (lo < 0) {
                lo = -1;
                break;
            }
        }
    }
    while (hi - lo != 1) {
        const int32_t m = (hi + lo) / 2;
        if (gt(m))
            lo = m;
        else
            hi = m;
    }
    return lo;
}

template <class I, class D, class W> class KVBisectionSearch_Interpolator {
public:
    using AverageFunctionType = void (*)(const D &V1, const D &V2, W weight, D &result);
    static void DefaultLinearInterpolatorAverage(const D &V1, const D &V2, W weight, D &result) {
        result = (1 - weight) * V2 + V1 * weight;
    }

    void Add(I x, const D &y) { Pairs.push_back({x, y}); }
    int32_t GetNumPairs() const { return int32_t(Pairs.size()); }

    bool IsInRange(I x) const {
        if (Pairs.empty()) {
            KV_AssertText(UseBelowRangeValue, "UseBelowRangeValue",
                          "lib/KVCG/KVCG_BisectionSearch_Interpolator");
            return false;
        }
        return Pairs.front().IndependentValue <= x && x <= Pairs.back().IndependentValue;
    }

    D Interpolate(I x) const {
        if (Pairs.empty()) {
            KV_AssertText(UseBelowRangeValue, "UseBelowRangeValue",
                          "lib/KVCG/KVCG_BisectionSearch_Interpolator");
            return BelowRangeValue;
        }
        KVBisectionSearch_InterpolatorContainerStruct<I, D> SearchKey;
        SearchKey.IndependentValue = x;
        const int32_t n = int32_t(Pairs.size());
        const int32_t j = KVBisectionSearch_Hunt(Pairs.data(), n, SearchKey, LastIndex);
        LastIndex = j;
        if (j < 0)
            return UseBelowRangeValue ? BelowRangeValue : Pairs.front().DependentValue;
        if (j >= n)
            return UseAboveRangeValue ? AboveRangeValue : Pairs.back().DependentValue;
        const auto &p1 = Pairs[std::size_t(j)], &p2 = Pairs[std::size_t(j) + 1];
        KV_AssertText((p1.IndependentValue <= x) && (x <= p2.IndependentValue),
                      "(IV1 <= IndependentValue) and (IndependentValue <= IV2)",
                      "lib/KVCG/KVCG_BisectionSearch_Interpolator");
        if (p2.IndependentValue - p1.IndependentValue == 0)
            return p1.DependentValue;
        const W weight = (p2.IndependentValue - x) / (p2.IndependentValue - p1.IndependentValue);
        D result{};
        AverageFunction(p1.DependentValue, p2.DependentValue, weight, result);
        return result;
    }

    AverageFunctionType AverageFunction = DefaultLinearInterpolatorAverage;
    D BelowRangeValue{};
    D AboveRangeValue{};
    bool UseBelowRangeValue = false;
    bool UseAboveRangeValue = false;

private:
    std::vector<KVBisectionSearch_InterpolatorContainerStruct<I, D>> Pairs;
    mutable int32_t LastIndex = 0;
};
