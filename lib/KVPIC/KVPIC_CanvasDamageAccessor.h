#pragma once
// Rates a candidate label polygon by how much it would damage what a canvas shows. This base
// accessor only forbids labels that leave the canvas; map panes derive accessors that also rate
// candidates against the recorded precious line and area.

#include "KVCG_Line.h"
#include "KVPIC_Canvas.h"

class KVPIC_CanvasDamageAccessor {
public:
    static constexpr double InfiniteDamageScore = 1e9;

    explicit KVPIC_CanvasDamageAccessor(const KVPIC_Canvas &aCanvas) : Canvas(aCanvas) {}
    virtual ~KVPIC_CanvasDamageAccessor() = default;

    // 0 for a polygon on the canvas, InfiniteDamageScore for one that leaves it.
    virtual double ComputeDamageIndex(const KVCG_Polygon &polygon) const;
    bool ExtendsBeyondCanvasEdge(const KVCG_Polygon &polygon) const;
    const KVPIC_Canvas &GetCanvas() const { return Canvas; }

protected:
    const KVPIC_Canvas &Canvas;
};
