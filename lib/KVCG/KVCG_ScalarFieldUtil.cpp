#include "KVCG_ScalarFieldUtil.h"

#include "KVCG_ArbitraryPointScalarField.h"
#include "KV_Assert.h"
#include "KV_ProgressReportService.h"

#include <cmath>
#include <deque>
#include <vector>

namespace {

const char *const SourceFile = "lib/KVCG/KVCG_ScalarFieldUtil";

// A missing corner takes the nearest present value by Chebyshev distance, in a fixed search order.
template <class IsMissing>
void SetCornerIfNecessary(KVCG_RegularGridScalarField &Field, const IsMissing &missing, int32_t i,
                          int32_t j) {
    if (!missing(Field.GetPoint(i, j)))
        return;
    const int32_t NI = Field.GetNI(), NJ = Field.GetNJ();
    const int32_t maxD = std::max(NI, NJ);
    for (int32_t d = 1; d <= maxD; ++d) {
        auto tryPoint = [&](int32_t r, int32_t c) {
            const double v = Field.GetPoint(r, c);
            if (missing(v))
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

// The 8-connected set of missing points that holds the first one, with its rim of present points,
// is found breadth first; the rim is triangulated and every point of the set takes the rim's value
// at its indices. Seen has a flag per grid point, all clear on entry and left clear on return, so
// that one table serves every set of a large grid. A large void takes seconds, so the display is
// kept alive on the way.
template <class IsMissing>
void ProcessContigiousMissingValueSet(KVCG_RegularGridScalarField &Field, const IsMissing &missing,
                                      std::vector<bool> &seen,
                                      KV_ProgressReportService_LoopThrottle &throttle, int32_t Initiali,
                                      int32_t Initialj) {
    KV_AssertText(missing(Field.GetPoint(Initiali, Initialj)),
                  "Field.GetPoint (Initiali, Initialj) == MissingDataValue", SourceFile);
    const int32_t NI = Field.GetNI(), NJ = Field.GetNJ();
    KVCG_ArbitraryPointScalarField interpolator(10000000.0);
    auto key = [NJ](int32_t i, int32_t j) { return size_t(i) * size_t(NJ) + size_t(j); };
    std::deque<std::pair<int32_t, int32_t>> queue;
    std::vector<std::pair<int32_t, int32_t>> members;
    queue.emplace_back(Initiali, Initialj);
    seen[key(Initiali, Initialj)] = true;
    members.emplace_back(Initiali, Initialj);
    while (!queue.empty()) {
        const auto [pi, pj] = queue.front();
        queue.pop_front();
        if (throttle.Due())
            KV_ProgressReportService_Update();
        const double v = Field.GetPoint(pi, pj);
        if (!missing(v)) {
            interpolator.AddPoint(KVCG_Point(pi, pj), v);
            continue;
        }
        for (int32_t i = pi - 1; i <= pi + 1; ++i)
            for (int32_t j = pj - 1; j <= pj + 1; ++j) {
                if (i < 0 || i >= NI || j < 0 || j >= NJ || seen[key(i, j)])
                    continue;
                seen[key(i, j)] = true;
                queue.emplace_back(i, j);
                members.emplace_back(i, j);
            }
    }
    for (const auto &[i, j] : members) {
        if (throttle.Due())
            KV_ProgressReportService_Update();
        seen[key(i, j)] = false;
        if (missing(Field.GetPoint(i, j)))
            Field.SetPoint(i, j, interpolator.ComputeFieldValue(KVCG_Point(i, j)));
    }
}

template <class IsMissing>
int32_t InterpolateMissingData(KVCG_RegularGridScalarField &Field, const IsMissing &missing) {
    const int32_t NI = Field.GetNI(), NJ = Field.GetNJ();
    if (NI == 0 || NJ == 0)
        return 0;
    bool anyMissing = false, anyPresent = false;
    for (int32_t i = 0; i < NI; ++i)
        for (int32_t j = 0; j < NJ; ++j) {
            if (missing(Field.GetPoint(i, j)))
                anyMissing = true;
            else
                anyPresent = true;
        }
    if (!anyMissing || !anyPresent)
        return anyMissing ? -1 : 0;
    SetCornerIfNecessary(Field, missing, 0, 0);
    SetCornerIfNecessary(Field, missing, NI - 1, 0);
    SetCornerIfNecessary(Field, missing, NI - 1, NJ - 1);
    SetCornerIfNecessary(Field, missing, 0, NJ - 1);
    std::vector<bool> seen(size_t(NI) * size_t(NJ));
    KV_ProgressReportService_LoopThrottle throttle;
    for (int32_t i = 0; i < NI; ++i)
        for (int32_t j = 0; j < NJ; ++j)
            if (missing(Field.GetPoint(i, j)))
                ProcessContigiousMissingValueSet(Field, missing, seen, throttle, i, j);
    return 1;
}

} // namespace

int32_t KVCG_RegularGridScalarField_Util_InterpolateMissingData(KVCG_RegularGridScalarField &Field,
                                                                KVCG_Scalar MissingDataValue) {
    return InterpolateMissingData(Field, [MissingDataValue](double v) { return v == MissingDataValue; });
}

int32_t KVCG_RegularGridScalarField_Util_InterpolateValuesNotNumbers(KVCG_RegularGridScalarField &Field) {
    return InterpolateMissingData(Field, [](double v) { return std::isnan(v); });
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
