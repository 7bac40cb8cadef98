#pragma once
// Reading lines back in the geometry tests: every point of every segment, in order.

#include "KVCG_Line.h"

#include <vector>

namespace TestPoints {

inline std::vector<KVCG_Point> AllPoints(const KVCG_Line &line) {
    std::vector<KVCG_Point> out;
    for (KVCG_LineIterator it = line.GetIterator(); it.IsAnotherSegment(); it.NextSegment())
        for (; it.IsAnotherPoint(); it.NextPoint())
            out.push_back(it.GetPoint());
    return out;
}

} // namespace TestPoints
