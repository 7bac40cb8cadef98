/*
 * Adds to the base class's damage score the weighted length of drawn lines that fall inside a
 * candidate polygon. ComputeDamageIndex builds one clipper from the polygon and passes it to three
 * methods, which clip their own set of lines and scale the result. The medium and low priority
 * lines are owned copies fixed at construction, whereas the recorder is a borrowed pointer that
 * must outlive this object.
 */
#include "Dravik_CanvasDamageAccessor.h"

#include "KVPIC_CanvasPreciousRecorders.h"

#include <utility>

namespace {
constexpr double PreciousLineWeight = 10;
constexpr double MediumPriorityWeight = 5;
constexpr double LowPriorityWeight = 1;

// Sums |dx| + |dy| over the clipped segments, so a covered stretch 3 across and 4 down counts 7,
// not 5.
double CoveredLength(const KVCG_Clipper &clipper, const KVCG_Line &lines) {
    return clipper.Clip(lines).CalculateAxisAlignedSegmentLength();
}
} // namespace

Dravik_CanvasDamageAccessor::Dravik_CanvasDamageAccessor(const KVPIC_Canvas &canvas,
                                                         const KVPIC_CanvasPreciousLineRecorder *recorder,
                                                         KVCG_Line mediumPriorityLines,
                                                         KVCG_Line lowPriorityLines)
    : KVPIC_CanvasDamageAccessor(canvas), Recorder(recorder),
      MediumPriorityLines(std::move(mediumPriorityLines)), LowPriorityLines(std::move(lowPriorityLines)) {}

double Dravik_CanvasDamageAccessor::ComputeDamageIndex(const KVCG_Polygon &polygon) const {
    const double base = KVPIC_CanvasDamageAccessor::ComputeDamageIndex(polygon);
    if (base >= InfiniteDamageScore)
        return base;
    const KVCG_Clipper clipper(polygon, 0);
    return base + ComputePreciousLineDamageIndex(clipper) + ComputeMediumPriorityDamageIndex(clipper) +
           ComputeLowPriorityDamageIndex(clipper);
}

double Dravik_CanvasDamageAccessor::ComputePreciousLineDamageIndex(KVCG_Clipper clipper) const {
    // A null recorder is allowed and adds nothing to the score.
    if (!Recorder)
        return 0;
    return PreciousLineWeight * CoveredLength(clipper, Recorder->GetPreciousLineInCanvasCoords());
}

double Dravik_CanvasDamageAccessor::ComputeMediumPriorityDamageIndex(KVCG_Clipper clipper) const {
    return MediumPriorityWeight * CoveredLength(clipper, MediumPriorityLines);
}

double Dravik_CanvasDamageAccessor::ComputeLowPriorityDamageIndex(KVCG_Clipper clipper) const {
    return LowPriorityWeight * CoveredLength(clipper, LowPriorityLines);
}
