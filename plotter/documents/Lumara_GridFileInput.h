#pragma once
// The grid file input of the options dialog's grid page and of the New Plot dialog: the
// configuration folder they share and the file filters they offer.

class KVF_FileNameInputGlyph;

// The options folder of the grid file inputs, shared with the New Plot dialog.
extern const char *const Lumara_PrimaryGridFileInputOptionsFolderName;
// Adds the grid file filters ("Grid files", the default, and "All files") to a file name input.
void Lumara_AddGridFileFilters(KVF_FileNameInputGlyph &input);
