#pragma once
// The base of what a chart body draws inside its box (the line series is the one kind). An element
// belongs to one body, draws in three passes (areas, lines, points) so that every area of the body
// lies under every line and every line under the points, tells the body's legend how it looks and
// hints its extreme values to the body's scales chosen by its two axis ids.

#include "KVGRAPH_Scale.h"

#include <cstdint>

class KVGRAPH_Body;
class KVGRAPH_Legend;
class KVPIC_Canvas;

class KVGRAPH_BodyElement {
public:
    KVGRAPH_BodyElement() = default;
    KVGRAPH_BodyElement(const KVGRAPH_BodyElement &) = delete;
    KVGRAPH_BodyElement &operator=(const KVGRAPH_BodyElement &) = delete;
    virtual ~KVGRAPH_BodyElement() = default;

    virtual void Render_Areas(KVPIC_Canvas &) {}
    virtual void Render_Lines(KVPIC_Canvas &) {}
    virtual void Render_Points(KVPIC_Canvas &) {}
    virtual void ApplyLegendHints(KVGRAPH_Legend *) {}
    // The extremes go to the X and the Y scale.
    virtual void ApplyScaleHints();
    virtual void ComputeExtremePoints(double &minX, double &minY, double &maxX, double &maxY);

    void SetXAxisId(int32_t id) { XAxisId = id; }
    void SetYAxisId(int32_t id) { YAxisId = id; }
    KVGRAPH_Scale GetXScale() const;
    KVGRAPH_Scale GetYScale() const;
    KVGRAPH_Body *GetAssociatedBody() const { return AssociatedBody; }

protected:
    friend class KVGRAPH_Body;

    int32_t XAxisId = 0;
    int32_t YAxisId = 0;
    KVGRAPH_Body *AssociatedBody = nullptr;
};
