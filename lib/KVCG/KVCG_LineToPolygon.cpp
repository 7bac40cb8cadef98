/*
 * Builds an area from a line by walking a turtle around each edge and uniting the rectangles, and
 * separately sorts a line's stretches into new lines keyed by edge info. The two functions don't
 * call each other. Both skip segments of fewer than two points, which have no edge, and gather
 * their results in a vector before wrapping it in an iterator.
 */
#include "KVCG_LineToPolygon.h"

#include "KVCG_PolygonBinOp.h"
#include "KVCG_TurtleCursor.h"
#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_Vector.h"

#include <unordered_map>
#include <vector>

namespace {

const char *const SourceFile = "lib/KVCG/KVCG_LineToPolygon";

} // namespace

KVCG_Polygon KVCG_LineToPolygon(const KVCG_Line &aLine, KVCG_Dist w) {
    KV_Vector<KVCG_Polygon> rectangles;
    for (KVCG_LineIterator it = aLine.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        if (it.GetNumPointsInCurrentSegment() < 2)
            continue;
        KVCG_Point C = it.GetPoint();
        for (it.NextPoint(); it.IsAnotherPoint(); it.NextPoint()) {
            const KVCG_Point D = it.GetPoint();
            // Coincident points give the turtle no direction to face, so they add no rectangle.
            if (C.x != D.x || C.y != D.y) {
                KVCG_PolygonTurtleCursor t(C, 0);
                t.TurnToFacePoint(D, 0);
                t.TurnRight(180, 0);
                t.GoForward(w);
                t.TurnRight(90, 0);
                t.GoForward(w);
                t.TurnRight(90, 0);
                // Drawing starts only here, at the corner w behind C and w to the side. For a
                // 10-long edge with w = 1 the walk draws 12, 2 and 12.
                t.TogglePenDown();
                const double length = KV_Distance(C, D);
                t.GoForward(length + 2 * w);
                t.TurnRight(90, 0);
                t.GoForward(2 * w);
                t.TurnRight(90, 0);
                t.GoForward(length + 2 * w);
                rectangles.Append(t.GetPolygon());
            }
            C = D;
        }
    }
    const KV_ReadOnlyIterator<KVCG_Polygon> all(
        new KV_AccumulatingIteratorReference<KVCG_Polygon>(rectangles));
    // With no rectangles the union is an empty polygon; it throws if every attempt fails.
    return KVCG_Union(all, 1);
}

KV_ReadOnlyIterator<KVCG_SplitLineOnInfoResultType> KVCG_SplitLineOnInfo(const KVCG_Line &Line) {
    KV_AssertText(Line.HasInfo(), "Line.HasInfo()", SourceFile);
    const bool infos = Line.HasInfo();
    std::unordered_map<KVCG_Info, KVCG_Line> map;
    auto lineFor = [&](KVCG_Info info) -> KVCG_Line & {
        auto it = map.find(info);
        if (it == map.end()) {
            it = map.emplace(info, KVCG_Line()).first;
            // Without an info array, AddPoint would report the info and not store it.
            it->second.AddUninitializedInfo();
        }
        return it->second;
    };
    // ProcessSegment
    for (KVCG_LineIterator it = Line.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        const int32_t n = it.GetNumPointsInCurrentSegment();
        if (n < 2)
            continue;
        KVCG_Info previous = infos ? it.GetInfo() : nullptr;
        // The pointer survives later insertions, since unordered_map keeps its elements in place
        // when it rehashes.
        KVCG_Line *current = &lineFor(previous);
        current->BeginSegment();
        for (int32_t i = 1; i <= n; ++i, it.NextPoint()) {
            const KVCG_Point p = it.GetPoint();
            const KVCG_Info info = infos ? it.GetInfo() : nullptr;
            current->AddPoint(p, info);
            // The point where the info changes goes to both lines: infos A, A, B, B give A points
            // 1 to 3 and B points 3 and 4. The last point starts no edge, so its info never opens
            // a stretch.
            if (i < n && info != previous) {
                current->EndSegment();
                current = &lineFor(info);
                current->BeginSegment();
                current->AddPoint(p, info);
            }
            previous = info;
        }
        current->EndSegment();
    }
    KV_Vector<KVCG_SplitLineOnInfoResultType> result;
    // The map's iteration order is unspecified, so callers can't rely on the order of the results.
    for (const auto &[info, line] : map) {
        KVCG_SplitLineOnInfoResultType r;
        r.Info = info;
        r.Line = line;
        result.Append(r);
    }
    return KV_ReadOnlyIterator<KVCG_SplitLineOnInfoResultType>(
        new KV_AccumulatingIteratorReference<KVCG_SplitLineOnInfoResultType>(result));
}
