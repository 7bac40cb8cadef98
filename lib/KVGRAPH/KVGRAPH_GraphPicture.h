#pragma once
// A chart as a picture, so that any picture consumer (a picture glyph, an image, a printed page)
// can draw it: the graph fills the canvas's whole area. The picture owns the graph.

#include "KVPIC_Picture.h"

class KVGRAPH_Graph;

class KVGRAPH_GraphPicture : public KVPIC_Picture {
public:
    explicit KVGRAPH_GraphPicture(KVGRAPH_Graph *aGraph);
    KVGRAPH_GraphPicture(const KVGRAPH_GraphPicture &) = delete;
    KVGRAPH_GraphPicture &operator=(const KVGRAPH_GraphPicture &) = delete;
    ~KVGRAPH_GraphPicture() override;

    void RenderPicture(KVPIC_Canvas &canvas) const override;
    KVGRAPH_Graph *GetGraph() const { return Graph; }

private:
    KVGRAPH_Graph *Graph;
};
