#pragma once
// A chart as a whole: it owns its components (component 0 is always the default body), initialises
// them once (legend hints, legend contents, scale hints, automatic tick marks), lays them out edge
// to edge inside a rectangle of a canvas and renders them in fixed passes (backgrounds, bodies,
// areas, lines, points, borders). Components stacked across the layout direction share one size,
// fixed components get what they ask for and relative ones share the rest in proportion. The
// layout is kept until the canvas's size-relevant properties or the rectangle change.

#include "KVGRAPH_Core.h"
#include "KVPIC_Types.h"
#include "KVR_Color.h"
#include "KV_UID.h"

#include <cstdint>
#include <vector>

class KVGRAPH_Body;
class KVGRAPH_GraphComponent;
class KVPIC_Canvas;

class KVGRAPH_Graph {
public:
    // The sizes of one path of stacks: absolute + relative x k when each relative unit gets k.
    struct CoefficientType {
        double Absolute = 0;
        double Relative = 0;
        bool operator==(const CoefficientType &) const = default;
    };

    KVGRAPH_Graph();
    KVGRAPH_Graph(const KVGRAPH_Graph &) = delete;
    KVGRAPH_Graph &operator=(const KVGRAPH_Graph &) = delete;
    virtual ~KVGRAPH_Graph();

    virtual void RenderPicture(KVPIC_Canvas &canvas, const KVPIC_BBox &rectangle);

    void SetBackgroundColor(KVR_Color color);
    void SetBackgroundTransparent() { BackgroundOpaque = false; }
    void SetMargin(double margin);

    void SetDefaultBody(KVGRAPH_Body *body, double relativeWidth, double relativeHeight);
    KVGRAPH_Body *GetDefaultBody();
    void AddNewComponent(KVGRAPH_GraphComponent *component);
    // Keeps a component that could not be linked, so that it is deleted with the graph.
    void AdoptRejectedComponent(KVGRAPH_GraphComponent *component) { Rejected.push_back(component); }
    int32_t GetNumComponents() const { return static_cast<int32_t>(Components.size()); }

    void InsureUpToDate(KVPIC_Canvas &canvas, const KVPIC_BBox &rectangle);
    void InsureInitialized();
    bool IsInitialized() const { return Initialized; }
    // How many times the components were laid out.
    int32_t GetLayoutCount() const { return LayoutCount; }

    // Sorts the coefficients in [start, end) and keeps those that can be the longest path for some
    // k >= 0; returns the new end.
    static int32_t RemoveRedundantCoefficients(std::vector<CoefficientType> &coefficients, int32_t start,
                                               int32_t end);

private:
    struct LayoutContextType;

    void Initialize();
    void InsureLayoutUpToDate(KVPIC_Canvas &canvas, const KVPIC_BBox &rectangle);
    void LayoutComponents(KVPIC_Canvas &canvas, const KVPIC_BBox &rectangle);
    void ComputeComponentSizes(KVPIC_Canvas &canvas, const KVPIC_BBox &rectangle,
                               KVGRAPH_DimensionType dimension);
    void MarkAllUnvisited();
    std::vector<KVGRAPH_GraphComponent *> StackOf(KVGRAPH_GraphComponent *component,
                                                  const LayoutContextType &context) const;
    bool IsDownstreamEndpoint(KVGRAPH_GraphComponent *component, const LayoutContextType &context) const;
    CoefficientType ComputeLocalComponentCoefficients(const std::vector<KVGRAPH_GraphComponent *> &stack,
                                                      LayoutContextType &context);
    void ComputeLayoutCoefficients(KVGRAPH_GraphComponent *component, LayoutContextType &context);
    void ComputeRelativeSize(KVGRAPH_GraphComponent *component, double k, LayoutContextType &context);
    void ComputeLayoutOrigins(const KVPIC_BBox &rectangle, LayoutContextType &context);
    void ComputeNeighborOrigins(KVGRAPH_GraphComponent *component, LayoutContextType &context);

    std::vector<KVGRAPH_GraphComponent *> Components;
    std::vector<KVGRAPH_GraphComponent *> Rejected;
    bool Initialized = false;
    KV_UID LayoutChecksum;
    double LeftMargin = 5.0;
    double RightMargin = 5.0;
    double TopMargin = 5.0;
    double BottomMargin = 5.0;
    bool BackgroundOpaque = true;
    KVR_Color BackgroundColor = KVR_White;
    int32_t LayoutCount = 0;
};
