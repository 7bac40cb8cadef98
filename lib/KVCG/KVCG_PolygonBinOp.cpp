#include "KVCG_PolygonBinOp.h"

#include "KVCG_PolygonClip.h"
#include "KV_Assert.h"

#include <cmath>
#include <crt.h>
#include <vector>

using namespace KVCG_PolygonClip;
using KVCG_PolygonBinOp::BinOpType;

namespace {

const char *const SourceFile = "lib/KVCG/KVCG_PolygonBinOp";

const double AttemptRotationAngle[4] = {0.388059449298443, 0.248986128298492, 0.288819398194029,
                                        0.893869444012932};
const double AttemptTweekMagnitude[8] = {1e-8,         1e-7,        1e-6,        1e-5,
                                         1.0119287e-5, 1.029938e-5, 1.034325e-5, 1.043827e-5};
constexpr int32_t MaxNumAttempts = 127;
constexpr uint32_t GeneratorSeed = 2870170285u;
const KVCG_Point OffsetTweak(1.5984523492734057, 2.385728191932);
const KVCG_Point RecenterOffset(0.83573841, 0.73967395);

// The rotation of an attempt's working frame.
struct Frame {
    double CosTheta = 1;
    double SinTheta = 0;
};

// [operation * 4 + first reversed * 2 + second reversed]: the sweep's shape code (0 intersection,
// 1 union, 2 first minus second, 3 second minus first) and the result's interior-reversed flag.
const unsigned char ShapeCodeTable[12] = {0, 2, 3, 1, 1, 3, 2, 0, 2, 0, 1, 3};
const bool ResultInteriorReversedTable[12] = {false, false, false, true,  false, true,
                                              true,  true,  false, false, true,  false};

// Runs an attempt with the floating-point exceptions masked and rounding to nearest, and tells
// afterwards whether an invalid operation, a division by zero or an overflow happened: such a
// fault fails the attempt as a trap would, without a signal. The caller's control word comes back.
class AttemptFloatingPointScope {
public:
    AttemptFloatingPointScope() {
        _clearfp();
        Saved = _control87(0, 0);
        _control87(_MCW_EM | _RC_NEAR, _MCW_EM | _MCW_RC);
    }
    ~AttemptFloatingPointScope() {
        _clearfp();
        _control87(Saved, _MCW_EM | _MCW_RC);
    }
    AttemptFloatingPointScope(const AttemptFloatingPointScope &) = delete;
    AttemptFloatingPointScope &operator=(const AttemptFloatingPointScope &) = delete;
    bool Faulted() const { return (_statusfp() & (_SW_INVALID | _SW_ZERODIVIDE | _SW_OVERFLOW)) != 0; }

private:
    unsigned int Saved;
};

struct PoolClearer {
    PoolClearer() = default;
    PoolClearer(const PoolClearer &) = delete;
    PoolClearer &operator=(const PoolClearer &) = delete;
    ~PoolClearer() { ClearPools(); }
};

void KVCG_PolygonToPolygonObj(const KVCG_Polygon &polygon, bool withInfo, const Frame &f, PolygonObj &out) {
    KVCG_LineIterator it(polygon);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        const int32_t n = it.GetNumPointsInCurrentSegment();
        if (n < 4)
            continue;
        PolygonCurveObj *curve = PolygonObj::NewCurve();
        // Every stored point but the closing one.
        for (int32_t k = 0; k < n - 1; ++k, it.NextPoint()) {
            const KVCG_Point p = it.GetPoint();
            const double x = f.CosTheta * p.x - f.SinTheta * p.y + OffsetTweak.x;
            const double y = f.SinTheta * p.x + f.CosTheta * p.y + OffsetTweak.y;
            if (!std::isfinite(x) || !std::isfinite(y))
                throw KVCG_PolygonBinopAttemptFailureException(0);
            CurveNode *node = curve->AddToEnd(x, y);
            if (withInfo)
                node->Info = it.GetInfo();
        }
        out.Add(curve);
    }
    if (!out.VerifyAllSegmentsAreNotDegenerate())
        throw KVCG_PolygonBinopAttemptFailureException(0);
}

void PolygonObjToKVCG_Polygon(const PolygonObj &out, bool withInfo, const Frame &f, KVCG_Polygon &result) {
    const double tweak = CurrentState().TweekMagnitude;
    if (withInfo)
        result.AddUninitializedInfo();
    // Two points closer than the frame's perturbation can warrant are one point of the result. A
    // point where the info changes (a contour meeting the boundary it was clipped to) comes out of
    // the sweep once for each of the two curves, each perturbed on its own; kept apart, the edges
    // on either side of them could cross, so they are merged into the first, which takes the info
    // of the edge that follows.
    const auto close = [tweak](const KVCG_Point &p, const KVCG_Point &q) {
        const double m = std::fmax(std::fabs(p.x), std::fabs(p.y));
        const double d = KV_Distance(p, q);
        return m < 2 * Delta ? d < 10 * tweak : d < 10 * tweak * m;
    };
    struct Kept {
        KVCG_Point P;
        KVCG_Info Info;
    };
    std::vector<Kept> ring;
    for (const PolygonCurveObj *curve = out.Head; curve; curve = curve->Next) {
        if (!curve->Head || curve->Head == curve->Tail || curve->Head->Next == curve->Tail)
            continue;
        ring.clear();
        for (const CurveNode *node = curve->Head; node; node = node->Next) {
            const double dx = node->x - OffsetTweak.x, dy = node->y - OffsetTweak.y;
            const KVCG_Point p(f.CosTheta * dx + f.SinTheta * dy, f.CosTheta * dy - f.SinTheta * dx);
            const KVCG_Info info = withInfo ? node->Info : nullptr;
            if (!ring.empty() && close(p, ring.back().P)) {
                ring.back().Info = info;
                continue;
            }
            ring.push_back({p, info});
        }
        // The closing point is the first one again: a last point beside it goes.
        while (ring.size() > 1 && close(ring.back().P, ring.front().P))
            ring.pop_back();
        // A ring of two points has no area and goes, unless its edges carry infos: a line clipped
        // through this operation comes back as such a flat ring, and the line is read off the edges
        // whose info is the line's own.
        if (ring.size() < (withInfo ? 2u : 3u))
            continue;
        result.BeginSegment();
        for (const Kept &k : ring) {
            if (withInfo)
                result.AddPoint(k.P, k.Info);
            else
                result.AddPoint(k.P);
        }
        result.InsureLastPointEqualsFirst();
        result.EndSegment();
    }
}

void AttemptPerformBinaryOperation(const KVCG_Polygon &p, const KVCG_Polygon &q, BinOpType op, const Frame &f,
                                   KVCG_Polygon &result) {
    result = KVCG_Polygon();
    const int32_t index = op * 4 + (p.GetInteriorReversed() ? 2 : 0) + (q.GetInteriorReversed() ? 1 : 0);
    const unsigned char shape = ShapeCodeTable[index];
    CurrentState().ReverseSubjectInside = shape == 3;
    CurrentState().ReverseClipInside = shape == 2;
    const PolygonOperationCodeType code = shape == 1 ? Operation_Union : Operation_Intersection;
    const bool withInfo = p.HasInfo() && q.HasInfo();

    const PoolClearer clearer;
    PolygonObj subject, clip, output;
    KVCG_PolygonToPolygonObj(p, withInfo, f, subject);
    KVCG_PolygonToPolygonObj(q, withInfo, f, clip);
    PerformPolygonBinaryOperation(subject, clip, code, output);
    PolygonObjToKVCG_Polygon(output, withInfo, f, result);
    result.FreeExcessCapacity();
    result.SetInteriorReversed(ResultInteriorReversedTable[index]);
}

KVCG_Polygon PerformOnPolys(const KV_Array<KVCG_Polygon> &polygons, int32_t n1, int32_t n2, BinOpType op,
                            uint32_t options) {
    KV_Assert(n1 <= n2, SourceFile);
    if (n1 >= n2)
        return polygons[n1];
    const int32_t middle = (n1 + n2) / 2;
    const KVCG_Polygon first = PerformOnPolys(polygons, n1, middle, op, options);
    const KVCG_Polygon second = PerformOnPolys(polygons, middle + 1, n2, op, options);
    return KVCG_PerformBinaryOperation(first, second, op, options);
}

// The combination of no polygons: nothing, or for an intersection the whole plane.
KVCG_Polygon EmptyCombination(BinOpType op) {
    KVCG_Polygon result;
    if (op == KVCG_PolygonBinOp::BinOp_Intersection)
        result.SetInteriorReversed(true);
    return result;
}

} // namespace

KVCG_PolygonBinOpExcessiveAttemptCountErrorException::KVCG_PolygonBinOpExcessiveAttemptCountErrorException()
    : KV_Exception("Polygon Operation Failed",
                   "The polygon operation could not be completed: every attempt met an inconsistency.") {}

KVCG_Polygon KVCG_PerformBinaryOperation(KVCG_Polygon p, KVCG_Polygon q, BinOpType op, uint32_t options) {
    const bool recenter = (options & KVCG_PolygonBinOp::BinOpOption_Recenter) != 0;
    KVCG_Point centre(0, 0);
    if (recenter) {
        bool any = false;
        KVCG_BBox joined;
        for (const KVCG_Polygon *polygon : {&p, &q}) {
            const KVCG_BBox box = polygon->GetBoundingBox();
            if (box.width == 0)
                continue;
            joined = any ? KV_Union(joined, box) : box;
            any = true;
        }
        if (any && joined.width != 0)
            centre = joined.GetCenter() + RecenterOffset;
        p -= centre;
        q -= centre;
    }

    // The sweep's pools, generator and settings belong to this call alone.
    const SweepScope sweep;
    CurrentState().RandomNumberGenerator.SetSeed(GeneratorSeed);
    KVCG_Polygon result;
    bool completed = false;
    int32_t attempt = 0;
    for (; attempt <= MaxNumAttempts; ++attempt) {
        const double theta = AttemptRotationAngle[(attempt / 4) % 4];
        Frame frame;
        frame.CosTheta = std::cos(theta);
        frame.SinTheta = std::sin(theta);
        CurrentState().TweekMagnitude = AttemptTweekMagnitude[(attempt / 16) % 8];
        const AttemptFloatingPointScope scope;
        try {
            AttemptPerformBinaryOperation(p, q, op, frame, result);
            completed = !scope.Faulted();
        } catch (const KVCG_PolygonBinopAttemptFailureException &) {
        } catch (const KV_Exception &) {
            // A failed consistency check inside the attempt: the next frame is tried.
        }
        if (completed)
            break;
    }
    // Running out of attempts is reached by data (a shape from a damaged file, coordinates beyond
    // what the sweep can rotate), not only by a fault of the code: it is an ordinary error that the
    // caller's action reports, never an assertion that would end the program. Whatever a failed
    // attempt left is not the result; a last attempt that completed stands unless the caller asked
    // for the error whenever the limit is reached.
    if (!completed ||
        (attempt >= MaxNumAttempts && (options & KVCG_PolygonBinOp::BinOpOption_ThrowOnExcessiveAttempts)))
        throw KVCG_PolygonBinOpExcessiveAttemptCountErrorException();
    if (recenter)
        result += centre;
    return result;
}

KVCG_Polygon KVCG_PerformBinaryOperation(const KV_Array<KVCG_Polygon> &polygons, int32_t n, BinOpType op,
                                         uint32_t options) {
    if (n <= 0)
        return EmptyCombination(op);
    return PerformOnPolys(polygons, 0, n - 1, op, options);
}

KVCG_Polygon KVCG_PerformBinaryOperation(KV_ReadOnlyIterator<KVCG_Polygon> polygons, BinOpType op,
                                         uint32_t options) {
    KV_Assert(op != KVCG_PolygonBinOp::BinOp_Difference, SourceFile);
    const int32_t n = KV_CountElements(polygons);
    KV_Array<KVCG_Polygon> array(n);
    for (int32_t k = 0; k < n && polygons.IsValid(); ++k, polygons.Increment())
        array[k] = polygons.Value();
    return KVCG_PerformBinaryOperation(array, n, op, options);
}

KVCG_Polygon KVCG_Union(const KVCG_Polygon &p, const KVCG_Polygon &q, uint32_t options) {
    return KVCG_PerformBinaryOperation(p, q, KVCG_PolygonBinOp::BinOp_Union, options);
}

KVCG_Polygon KVCG_Intersection(const KVCG_Polygon &p, const KVCG_Polygon &q, uint32_t options) {
    return KVCG_PerformBinaryOperation(p, q, KVCG_PolygonBinOp::BinOp_Intersection, options);
}

KVCG_Polygon KVCG_Difference(const KVCG_Polygon &p, const KVCG_Polygon &q, uint32_t options) {
    return KVCG_PerformBinaryOperation(p, q, KVCG_PolygonBinOp::BinOp_Difference, options);
}

KVCG_Polygon KVCG_Union(const KV_ReadOnlyIterator<KVCG_Polygon> &polygons, uint32_t options) {
    return KVCG_PerformBinaryOperation(polygons, KVCG_PolygonBinOp::BinOp_Union, options);
}

KVCG_Polygon KVCG_Intersection(const KV_ReadOnlyIterator<KVCG_Polygon> &polygons, uint32_t options) {
    return KVCG_PerformBinaryOperation(polygons, KVCG_PolygonBinOp::BinOp_Intersection, options);
}

KVCG_Polygon KVCG_RemoveIntersections(const KVCG_Polygon &p) {
    return KVCG_Union(p, KVCG_Polygon(), 0);
}
