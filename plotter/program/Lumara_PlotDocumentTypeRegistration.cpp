// The plot document type joins the plotter here, as the first of its document types, together
// with the grid document's way of making a new plot of a grid.

#include "Lumara_ApplicationShell.h"

#include "Lumara_ContourAreas.h"
#include "Lumara_GridDocument.h"
#include "Lumara_PlotDocumentType.h"

namespace {
void CreatePlotOfGridDocument(const LumaraGridDocumentInstance *grid) {
    Lumara_CreateNewPlotOfGridInstance(grid);
}
} // namespace

void Lumara_AddPlotDocumentType(KVF_PLUGIN_DocumentManagerGlyph *manager) {
    Lumara_RegisterPlotDocumentType(manager);
    LumaraGridDocument_SetCreatePlotFunction(&CreatePlotOfGridDocument);
}
