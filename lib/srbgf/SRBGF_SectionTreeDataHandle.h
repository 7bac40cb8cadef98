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
