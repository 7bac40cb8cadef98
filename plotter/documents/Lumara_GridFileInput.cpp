/*
 * Gives a file name input its two filters and a default extension that matches the first of them.
 */
#include "Lumara_GridFileInput.h"

#include "KVF_FileNameInputGlyph.h"

const char *const Lumara_PrimaryGridFileInputOptionsFolderName = "Lumara_PlotOptions_PrimaryGrid";

void Lumara_AddGridFileFilters(KVF_FileNameInputGlyph &input) {
    input.AddFilter("Grid files", "grd", nullptr, true);
    input.AddFilter("All files", "*", nullptr, false);
    input.SetDefaultExtension("grd");
}
