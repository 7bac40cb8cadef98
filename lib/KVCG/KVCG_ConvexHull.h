#pragma once
// KVCG_ConvexHull collects points and gives their convex hull as one closed, counter-clockwise ring
// of corner points (points on hull edges and repeats left out), starting at the point of smallest x
// (largest y among equals). The hull is computed lazily by the monotone-chain method and kept until
// more points are added. Fewer than three points give an empty polygon.

#include "KVCG_Line.h"
#include "KV_Iterator.h"

#include <cstdint>

class KVCG_ConvexHull {
public:
    KVCG_ConvexHull();

    void Add(const KVCG_Point &p);
    void Add(const KVCG_Line &line);
    void Add(KV_Iterator<KV_Point<double>> iterator);

    KVCG_Polygon GetConvexHull() const;

private:
    void ComputeConvexHull() const;

    mutable KVCG_Line Points;
    int32_t TotalNumPoints = 0;
    mutable KVCG_Polygon Hull;
    mutable bool HullComputed = false;
};
