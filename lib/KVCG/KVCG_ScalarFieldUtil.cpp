#include "KVCG_ScalarFieldUtil.h"

#include "KVCG_ArbitraryPointScalarField.h"
#include "KV_Assert.h"

#include <deque>
#include <unordered_set>
#include <vector>

namespace {

const char *const SourceFile = "lib/KVCG/KVCG_ScalarFieldUtil";

// A missing corner takes the nearest present value by Chebyshev distance, in a fixed search order.
void SetCornerIfNecessary(KVCG_RegularGridScalarField &Field, KVCG_Scalar Marker, int32_t i, int32_t j) {
    if (Field.GetPoint(i, j) != Marker)
        return;
    const int32_t NI = Field.GetNI(), NJ = Field.GetNJ();
    const int32_t maxD = std::max(NI, NJ);
    for (int32_t d = 1; d <= maxD; ++d) {
        auto tryPoint = [&](int32_t r, int32_t c) {
            const double v = Field.GetPoint(r, c);
            if (v == Marker)
                return false;
            Field.SetPoint(i, j, v);
            return true;
        };
        for (int32_t r = i - d; r <= i + d; ++r) {
            if (r < 0 || r >= NI)
                continue;
            if (j - d >= 0 && tryPoint(r, j - d))
                return;
            if (j + d < NJ && tryPoint(r, j + d))
                return;
        }
        for (int32_t c = j - d + 1; c <= j + d - 1; ++c) {
            if (c < 0 || c >= NJ)
                continue;
            if (i - d >= 0 && tryPoint(i - d, c))
                return;
            if (i + d < NI && tryPoint(i + d, c))
                return;
        }
    }
}

void ProcessContigiousMissingValueSet(KVCG_RegularGridScalarField &Field, KVCG_Scalar MissingDataValue,
                                      int32_t Initiali, int32_t Initialj) {
    KV_AssertText(Field.GetPoint(Initiali, Initialj) == MissingDataValue,
                  "Field.GetPoint (Initiali, Initialj) == MissingDataValue", SourceFile);
    const int32_t NI = Field.GetNI(), NJ = Field.GetNJ();
    KVCG_ArbitraryPointScalarField interpolator(10000000.0);
    auto key = [NJ](int32_t i, int32_t j) { return int64_t(i) * NJ + j; };
    std::deque<std::pair<int32_t, int32_t>> queue;
    std::unordered_set<int64_t> seen;
    std::vector<std::pair<int32_t, int32_t>> members;
    queue.emplace_back(Initiali, Initialj);
    seen.insert(key(Initiali, Initialj));
    members.emplace_back(Initiali, Initialj);
    while (!queue.empty()) {
        const auto [pi, pj] = queue.front();
        queue.pop_front();
        const double v = Field.GetPoint(pi, pj);
        if (v != MissingDataValue) {
            interpolator.AddPoint(KVCG_Point(pi, pj), v);
            continue;
        }
        for (int32_t i = pi - 1; i <= pi + 1; ++i)
            for (int32_t j = pj - 1; j <= pj + 1; ++j) {
                if (i < 0 || i >= NI || j < 0 || j >= NJ || !seen.insert(key(i, j)).second)
                    continue;
                queue.emplace_back(i, j);
                members.emplace_back(i, j);
            }
    }
    for (const auto &[i, j] : members)
        if (Field.GetPoint(i, j) == MissingDataValue)
            Field.SetPoint(i, j, interpolator.ComputeFieldValue(KVCG_Point(i, j)));
}

} // namespace

int32_t KVCG_RegularGridScalarField_Util_InterpolateMissingData(KVCG_RegularGridScalarField &Field,
                                                                KVCG_Scalar MissingDataValue) {
    const int32_t NI = Field.GetNI(), NJ = Field.GetNJ();
    if (NI == 0 || NJ == 0)
        return 0;
    bool anyMissing = false, anyPresent = false;
    for (int32_t i = 0; i < NI; ++i)
        for (int32_t j = 0; j < NJ; ++j) {
            if (Field.GetPoint(i, j) == MissingDataValue)
                anyMissing = true;
            else
                anyPresent = true;
        }
    if (!anyMissing || !anyPresent)
        return anyMissing ? -1 : 0;
    SetCornerIfNecessary(Field, MissingDataValue, 0, 0);
    SetCornerIfNecessary(Field, MissingDataValue, NI - 1, 0);
    SetCornerIfNecessary(Field, MissingDataValue, NI - 1, NJ - 1);
    SetCornerIfNecessary(Field, MissingDataValue, 0, NJ - 1);
    for (int32_t i = 0; i < NI; ++i)
        for (int32_t j = 0; j < NJ; ++j)
            if (Field.GetPoint(i, j) == MissingDataValue)
                ProcessContigiousMissingValueSet(Field, MissingDataValue, i, j);
    return 1;
}

KVCG_Polygon KVCG_DiscretePointScalarField_Util_Partition_ContourPolyDifference(KVCG_Polygon Outer,
                                                                                KVCG_Polygon Inner) {
    for (KVCG_PolygonIterator it = Inner.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        Outer.BeginSegment();
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            // The info of the copied edges is kept where the outer polygon has room for it.
            if (Outer.HasInfo())
                Outer.AddPoint(it.GetPoint(), Inner.HasInfo() ? it.GetInfo() : nullptr);
            else
                Outer.AddPoint(it.GetPoint());
        }
        Outer.InsureLastPointEqualsFirst();
        Outer.EndSegment();
    }
    return Outer;
}
