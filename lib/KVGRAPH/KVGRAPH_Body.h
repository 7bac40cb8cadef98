#pragma once
// The plotting area of a chart. A body owns its elements and draws them inside its box, and keeps
// its scales by dimension and axis id, made on first request. Bodies stacked above or below each
// other share their X scales, bodies side by side their Y scales, so stacked charts line up. The
// first legend placed beside a body becomes its default legend and collects its elements' hints.

#include "KVGRAPH_BodyElement.h"
#include "KVGRAPH_GraphComponent.h"
#include "KVGRAPH_Scale.h"

#include <cstdint>
#include <map>
#include <vector>

class KVGRAPH_Legend;

class KVGRAPH_Body : public KVGRAPH_GraphComponent {
public:
    using ScaleMapType = std::map<int32_t, KVGRAPH_Scale>;

    KVGRAPH_Body() = default;
    ~KVGRAPH_Body() override;

    void Render_Body(KVPIC_Canvas &canvas) override;
    bool IsBody() const override { return true; }
    void NoteConnection() override;
    void NoteNewLayout() override;
    void ApplyLegendHints() override;
    void ApplyScaleHints() override;

    // The body takes the element over.
    void AddElement(KVGRAPH_BodyElement *element);
    KVGRAPH_Scale GetScale(KVGRAPH_DimensionType dimension, int32_t axisId);
    KVGRAPH_Scale GetPrimaryXScale() { return GetScale(KVGRAPH_Dimension_X, 0); }
    KVGRAPH_Scale GetSecondaryXScale() { return GetScale(KVGRAPH_Dimension_X, 1); }
    KVGRAPH_Scale GetPrimaryYScale() { return GetScale(KVGRAPH_Dimension_Y, 0); }
    KVGRAPH_Scale GetSecondaryYScale() { return GetScale(KVGRAPH_Dimension_Y, 1); }

    void SetDefaultLegend(KVGRAPH_Legend *legend) { DefaultLegend = legend; }
    KVGRAPH_Legend *GetDefaultLegend() const { return DefaultLegend; }

    // The farthest body reached through neighbours in the direction, or this body.
    KVGRAPH_Body *Util_GetLastBody(KVGRAPH_DirectionType direction);

private:
    ScaleMapType XScales;
    ScaleMapType YScales;
    std::vector<KVGRAPH_BodyElement *> Elements;
    KVGRAPH_Legend *DefaultLegend = nullptr;
};
