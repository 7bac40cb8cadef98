#pragma once
// The pages of the options dialog of the import from a noise case file.

#include "Dravik_ImportFromNoiseCaseFile.h"

class KVF_PLUGIN_OptionsHierarchyDialogBox;

namespace Dravik_ImportFromNoiseCaseFile {

// Adds the pages of the import options dialog: names and notes, linked objects, the values of the
// current case's groups the imported case lacks (only when there are such groups), one page per
// importable type under "Import", and the summary. The pages read the imported case and move the
// options between their controls and the folder.
void AddImportOptionsPages(KVF_PLUGIN_OptionsHierarchyDialogBox &dialog, Dravik_Case &importedCase,
                           const KV_FileName &fileName, KV_RegistryFolder *folder = GetOptionsFolder());

} // namespace Dravik_ImportFromNoiseCaseFile
