#pragma once
// Union, intersection and difference of polygons, of lists of polygons, and the removal of
// self-intersections. The even-odd rule and the interior-reversed flag are honoured, so holes and
// complements need no special cases. Each operation runs the scan-beam sweep in a rotated, shifted
// and slightly perturbed frame (every point moves by up to 1e-8 relative in the first attempts);
// when an attempt meets an inconsistency or a floating-point fault it is repeated in another frame,
// up to 128 attempts, and when they run out the failure is raised as an ordinary error
// (KVCG_PolygonBinOpExcessiveAttemptCountErrorException), never as a failed assertion: shapes from
// a user's file reach it, and the action that met it reports it and the program goes on, since
// assertions are kept for faults only code can reach. Draws are reseeded at the start
// of every operation, so one input always gives the same bytes. Not reentrant: one operation at a
// time in a process.

#include "KVCG_Line.h"
#include "KV_Array.h"
#include "KV_Exception.h"
#include "KV_Iterator.h"

#include <cstdint>

namespace KVCG_PolygonBinOp {
enum BinOpType : int32_t { BinOp_Intersection = 0, BinOp_Union = 1, BinOp_Difference = 2 };
// Compute near the origin: the inputs are shifted to the middle of their boxes first.
constexpr uint32_t BinOpOption_Recenter = 1;
// Throw KVCG_PolygonBinOpExcessiveAttemptCountErrorException also when the last attempt completed.
constexpr uint32_t BinOpOption_ThrowOnExcessiveAttempts = 2;
} // namespace KVCG_PolygonBinOp

// The attempts ran out: no frame gave a consistent sweep.
class KVCG_PolygonBinOpExcessiveAttemptCountErrorException : public KV_Exception {
public:
    KVCG_PolygonBinOpExcessiveAttemptCountErrorException();
};

KVCG_Polygon KVCG_PerformBinaryOperation(KVCG_Polygon p, KVCG_Polygon q, KVCG_PolygonBinOp::BinOpType op,
                                         uint32_t options);
KVCG_Polygon KVCG_PerformBinaryOperation(const KV_Array<KVCG_Polygon> &polygons, int32_t n,
                                         KVCG_PolygonBinOp::BinOpType op, uint32_t options);
KVCG_Polygon KVCG_PerformBinaryOperation(KV_ReadOnlyIterator<KVCG_Polygon> polygons,
                                         KVCG_PolygonBinOp::BinOpType op, uint32_t options);

KVCG_Polygon KVCG_Union(const KVCG_Polygon &p, const KVCG_Polygon &q, uint32_t options);
KVCG_Polygon KVCG_Intersection(const KVCG_Polygon &p, const KVCG_Polygon &q, uint32_t options);
KVCG_Polygon KVCG_Difference(const KVCG_Polygon &p, const KVCG_Polygon &q, uint32_t options);
KVCG_Polygon KVCG_Union(const KV_ReadOnlyIterator<KVCG_Polygon> &polygons, uint32_t options);
KVCG_Polygon KVCG_Intersection(const KV_ReadOnlyIterator<KVCG_Polygon> &polygons, uint32_t options);
// Rings that cross themselves or each other become non-crossing rings by the even-odd rule.
KVCG_Polygon KVCG_RemoveIntersections(const KVCG_Polygon &p);
