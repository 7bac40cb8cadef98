#pragma once
// The base of every rectangular part of a chart: bodies, axes, labels, spaces and legends. A
// component knows its neighbours on four sides (chains grow outwards from a body), the body it
// serves and the side on which that body lies, its bounding box (set by the graph's layout), an
// optional background and border, and relative sizes that share out what fixed sizes leave. The
// graph calls the virtual operations in fixed passes when it initialises, lays out and renders.

#include "KVGRAPH_Core.h"
#include "KVPIC_Types.h"
#include "KVR_Color.h"

#include <cstdint>

class KVGRAPH_Body;
class KVGRAPH_Graph;
class KVPIC_Canvas;

class KVGRAPH_GraphComponent {
public:
    // Bits of the border sides.
    enum BorderSideType : uint8_t {
        BorderSide_Top = 1,
        BorderSide_Bottom = 2,
        BorderSide_Right = 4,
        BorderSide_Left = 8,
    };
    static constexpr double NoRelativeSize = -1.0;

    KVGRAPH_GraphComponent() = default;
    KVGRAPH_GraphComponent(const KVGRAPH_GraphComponent &) = delete;
    KVGRAPH_GraphComponent &operator=(const KVGRAPH_GraphComponent &) = delete;
    virtual ~KVGRAPH_GraphComponent() = default;

    virtual void Render_Background(KVPIC_Canvas &canvas);
    virtual void Render_Body(KVPIC_Canvas &) {}
    virtual void Render_Areas(KVPIC_Canvas &) {}
    virtual void Render_Lines(KVPIC_Canvas &) {}
    virtual void Render_Points(KVPIC_Canvas &) {}
    virtual void Render_Border(KVPIC_Canvas &canvas);
    virtual double CalculateWidth(KVPIC_Canvas &) { return 10.0; }
    virtual double CalculateHeight(KVPIC_Canvas &) { return 10.0; }
    virtual bool IsBody() const { return false; }
    virtual void NoteConnection() {}
    virtual void NoteNewLayout() {}
    virtual void ApplyLegendHints() {}
    virtual void Initialize() {}
    virtual void ApplyScaleHints() {}
    virtual void AddAutomaticAxisTickMarks() {}

    // Links the component on the given side of this one and returns it; the graph takes it over.
    KVGRAPH_GraphComponent *AddNeighbor(KVGRAPH_GraphComponent *component, KVGRAPH_DirectionType direction,
                                        double relativeSize = 0.0);
    KVGRAPH_GraphComponent *AddToLeft(KVGRAPH_GraphComponent *component, double relativeSize = 0.0) {
        return AddNeighbor(component, KVGRAPH_Direction_Left, relativeSize);
    }
    KVGRAPH_GraphComponent *AddToRight(KVGRAPH_GraphComponent *component, double relativeSize = 0.0) {
        return AddNeighbor(component, KVGRAPH_Direction_Right, relativeSize);
    }
    KVGRAPH_GraphComponent *AddAbove(KVGRAPH_GraphComponent *component, double relativeSize = 0.0) {
        return AddNeighbor(component, KVGRAPH_Direction_Above, relativeSize);
    }
    KVGRAPH_GraphComponent *AddBelow(KVGRAPH_GraphComponent *component, double relativeSize = 0.0) {
        return AddNeighbor(component, KVGRAPH_Direction_Below, relativeSize);
    }

    void SetBackgroundColor(KVR_Color color);
    void SetBorderColor(KVR_Color color) { BorderColor = color; }
    void SetBorderThickness(double millimeters) { BorderThickness = millimeters; }
    void SetShowBorders() {
        BorderSides = BorderSide_Top | BorderSide_Bottom | BorderSide_Right | BorderSide_Left;
    }
    void SetShowTopBorder() { BorderSides |= BorderSide_Top; }
    void SetShowBottomBorder() { BorderSides |= BorderSide_Bottom; }
    void SetShowLeftBorder() { BorderSides |= BorderSide_Left; }
    void SetShowRightBorder() { BorderSides |= BorderSide_Right; }
    void SetDirectionToAssociatedBody(KVGRAPH_DirectionType direction);
    KVGRAPH_DirectionType GetDirectionToAssociatedBody() const { return DirectionToAssociatedBody; }

    double GetRelativeDimension(KVGRAPH_DimensionType dimension) const;
    double ComputeDimension(KVPIC_Canvas &canvas, KVGRAPH_DimensionType dimension);
    void SetDimension(KVGRAPH_DimensionType dimension, double size);
    bool HasRelativeSizes() const { return RelativeSizesGiven; }

    bool HasBeenAddedToGraph() const { return Graph != nullptr; }
    KVGRAPH_Body *GetAssociatedBody() const { return AssociatedBody; }
    KVGRAPH_GraphComponent *GetNeighbor(KVGRAPH_DirectionType direction) const {
        return Neighbors[direction];
    }
    const KVPIC_BBox &GetBoundingBox() const { return BoundingBox; }
    void SetBoundingBox(const KVPIC_BBox &box) { BoundingBox = box; }
    void SetOrigin(double x, double y) {
        BoundingBox.x = x;
        BoundingBox.y = y;
    }

    // Layout scratch of the graph.
    bool Visited = false;
    int32_t FirstCoefficient = 0;
    int32_t EndCoefficient = 0;

protected:
    friend class KVGRAPH_Graph;

    // The default body's sizes, given by the graph.
    void SetRelativeSizes(double relativeWidth, double relativeHeight);

    KVGRAPH_GraphComponent *Neighbors[KVGRAPH_NumDirections] = {nullptr, nullptr, nullptr, nullptr};
    KVGRAPH_Graph *Graph = nullptr;
    KVGRAPH_Body *AssociatedBody = nullptr;
    KVPIC_BBox BoundingBox{0, 0, 50, 50};
    bool BackgroundColorSet = false;
    KVR_Color BackgroundColor{0u};
    KVR_Color BorderColor = KVR_Black;
    double BorderThickness = 0.5;
    uint8_t BorderSides = 0;
    bool RelativeSizesGiven = false;
    double RelativeWidth = NoRelativeSize;
    double RelativeHeight = NoRelativeSize;
    KVGRAPH_DirectionType DirectionToAssociatedBody = KVGRAPH_Direction_Left;
    bool DirectionSetExplicitly = false;
};
