#pragma once
// An empty chart component of fixed thickness, to keep other components apart. Its thickness counts
// across the side of the body it lies on: a space beside a body is wide, one above or below is tall.

#include "KVGRAPH_GraphComponent.h"

class KVGRAPH_Space : public KVGRAPH_GraphComponent {
public:
    explicit KVGRAPH_Space(double thickness) : Thickness(thickness) {}
    ~KVGRAPH_Space() override = default;

    void SetThickness(double thickness) { Thickness = thickness; }
    double CalculateWidth(KVPIC_Canvas &canvas) override;
    double CalculateHeight(KVPIC_Canvas &canvas) override;

private:
    double Thickness;
};
