/*
 * Takes over a heap-allocated graph, deletes it on destruction and draws it over the canvas's
 * bounding box; a null graph is reported on construction and draws nothing.
 */
#include "KVGRAPH_GraphPicture.h"

#include "KVGRAPH_Graph.h"
#include "KVPIC_Canvas.h"
#include "KV_Assert.h"

namespace {
constexpr char SourceFile[] = "lib/KVGRAPH/KVGRAPH_GraphPicture";
}

KVGRAPH_GraphPicture::KVGRAPH_GraphPicture(KVGRAPH_Graph *aGraph) : Graph(aGraph) {
    KV_Assert(aGraph, SourceFile);
}

KVGRAPH_GraphPicture::~KVGRAPH_GraphPicture() {
    delete Graph;
}

void KVGRAPH_GraphPicture::RenderPicture(KVPIC_Canvas &canvas) const {
    if (Graph)
        Graph->RenderPicture(canvas, canvas.GetCanvasBoundingBoxInCanvasCoords());
}
