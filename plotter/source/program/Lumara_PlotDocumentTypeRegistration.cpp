// The plot document type joins the plotter here, as the first of its document types, together
// with the grid document's way of making a new plot of a grid
// (LumaraGridDocument_SetCreatePlotFunction). Until the plot document exists the plotter has the
// grid and map formatting scheme types only.

#include "Lumara_ApplicationShell.h"

void Lumara_AddPlotDocumentType(KVF_PLUGIN_DocumentManagerGlyph *) {}
