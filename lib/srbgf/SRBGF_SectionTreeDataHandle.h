#pragma once
// Grid files as framework documents: a grid opened by file name is loaded once and shared by every
// handle on that name, and is saved again in the form, binary or ASCII, in which it was read.

#include "SRBGF_SectionTree.h"

#include "KVEX_DataHandle.h"
#include "KV_FileName.h"

// The form in which a grid document was read and will be written: 0 binary, 1 ASCII.
typedef int32_t SRBGF_SectionTreeHandle_FormatInfoType;

typedef KVEX_DataView<SRBGF_SectionTree, SRBGF_SectionTreeHandle_FormatInfoType> SRBGF_SectionTreeHandle;

// Options: bit 1 reports a read error and answers an empty grid instead of throwing; bit 2 makes a
// missing file an error.
SRBGF_SectionTreeHandle SRBGF_GetSectionTreeHandle(const KV_FileName &fileName, uint32_t options);
bool SRBGF_ContainsSectionTree(const KV_FileName &fileName);

// Which grid a tool that names a file should use when that file is open in the program with changes
// that have not been saved: the grid as it is open, or the file as it was saved.
enum SRBGF_UnsavedGridChoiceType : int32_t {
    SRBGF_UnsavedGridChoice_UseFile = 0,
    SRBGF_UnsavedGridChoice_UseOpenGrid = 1,
};
// Asks the user; a cancel throws KV_CancelCurrentOperationException. The user interface installs it
// at start-up; without one the file is used.
using SRBGF_UnsavedGridChoiceHook = SRBGF_UnsavedGridChoiceType (*)(const KV_FileName &fileName);
void SRBGF_SetUnsavedGridChoiceHook(SRBGF_UnsavedGridChoiceHook hook);
// Whether the grid of the name is open with unsaved changes.
bool SRBGF_IsSectionTreeChangedInMemory(const KV_FileName &fileName);
// The grid a tool names by its file: the file's contents (a missing file is an error), or, where the
// file is open with unsaved changes and the user chooses so, the open grid. An open grid without
// changes is shared rather than read again.
SRBGF_SectionTree SRBGF_GetSectionTreeOfNamedFile(const KV_FileName &fileName);
// A handle on the grid a document or plot names by its file, as SRBGF_GetSectionTreeHandle: where
// the file is open with unsaved changes and the user chooses the file, a handle of its own on the
// file's contents, which leaves the open grid as it is.
SRBGF_SectionTreeHandle SRBGF_GetSectionTreeHandleOfNamedFile(const KV_FileName &fileName, uint32_t options);
// Asks the hook, when the grid of the name is open with unsaved changes, which to use.
SRBGF_UnsavedGridChoiceType SRBGF_ChooseBetweenOpenGridAndFile(const KV_FileName &fileName);
