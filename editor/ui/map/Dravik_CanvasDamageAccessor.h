#pragma once
// Rates a candidate label, callout or table outline on the map by how much of the lines already
// drawn it would cover: 10 per millimetre of the shown object's own lines (those recorded so far in
// the single-instance pass, read afresh at each call), 5 per millimetre of the multiple-instance
// pass's lines and 1 per millimetre of the annotation pass's lines, lengths measured axis-aligned
// (|dx| + |dy|) in canvas millimetres. An outline leaving the canvas costs the framework's infinite
// score and nothing more.

#include "KVCG_Clipper.h"
#include "KVCG_Line.h"
#include "KVPIC_CanvasDamageAccessor.h"

class KVPIC_CanvasPreciousLineRecorder;

class Dravik_CanvasDamageAccessor : public KVPIC_CanvasDamageAccessor {
public:
    Dravik_CanvasDamageAccessor(const KVPIC_Canvas &canvas, const KVPIC_CanvasPreciousLineRecorder *recorder,
                                KVCG_Line mediumPriorityLines, KVCG_Line lowPriorityLines);

    double ComputeDamageIndex(const KVCG_Polygon &polygon) const override;

    double ComputePreciousLineDamageIndex(KVCG_Clipper clipper) const;
    double ComputeMediumPriorityDamageIndex(KVCG_Clipper clipper) const;
    double ComputeLowPriorityDamageIndex(KVCG_Clipper clipper) const;

private:
    const KVPIC_CanvasPreciousLineRecorder *Recorder;
    KVCG_Line MediumPriorityLines;
    KVCG_Line LowPriorityLines;
};
