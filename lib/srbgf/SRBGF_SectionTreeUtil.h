#pragma once
// The simple questions and edits of a whole grid file: the first top-level section of a kind, the
// grid's descriptions and string attributes from its source section, the warning that two grids
// measure different metrics, the record of a modification, the valid-value limits and a value they
// exclude, and the appending of a GRID under a name no other GRID has.

#include "SRBGF_SectionTree.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"

// Each finds the first top-level section of its tag; nested sections are never found.
const SRBGF_Section_CART *SRBGF_SectionTreeUtil_FindSection_CART(const SRBGF_SectionTree &tree);
const SRBGF_Section_DAPY *SRBGF_SectionTreeUtil_FindSection_DAPY(const SRBGF_SectionTree &tree);
SRBGF_Section_DAPY *SRBGF_SectionTreeUtil_FindSection_DAPY(SRBGF_SectionTree &tree);
const SRBGF_Section_GRID *SRBGF_SectionTreeUtil_FindSection_GRID(const SRBGF_SectionTree &tree);
const SRBGF_Section_GTSH *SRBGF_SectionTreeUtil_FindSection_GTSH(const SRBGF_SectionTree &tree);
SRBGF_Section_GTSH *SRBGF_SectionTreeUtil_FindSection_GTSH(SRBGF_SectionTree &tree);
const SRBGF_Section_MTRC *SRBGF_SectionTreeUtil_FindSection_MTRC(const SRBGF_SectionTree &tree);
SRBGF_Section_MTRC *SRBGF_SectionTreeUtil_FindSection_MTRC(SRBGF_SectionTree &tree);
const SRBGF_Section_SORC *SRBGF_SectionTreeUtil_FindSection_SORC(const SRBGF_SectionTree &tree);
SRBGF_Section_SORC *SRBGF_SectionTreeUtil_FindSection_SORC(SRBGF_SectionTree &tree);
const SRBGF_Section_UTMC *SRBGF_SectionTreeUtil_FindSection_UTMC(const SRBGF_SectionTree &tree);
// The first PROG directly below the first top-level SORC.
const SRBGF_Section_PROG *SRBGF_SectionTreeUtil_FindSection_SORC_PROG(const SRBGF_SectionTree &tree);

KV_String SRBGF_SectionTreeUtil_GetGridShortDescription(const SRBGF_SectionTree &tree);
KV_String SRBGF_SectionTreeUtil_GetGridLongDescription(const SRBGF_SectionTree &tree);
KV_String SRBGF_SectionTreeUtil_GetStringAttribute(const SRBGF_SectionTree &tree, const KV_String &name);
// Creates a SORC "Modified" after TITL when the tree has none.
void SRBGF_SectionTreeUtil_SetStringAttribute(SRBGF_SectionTree &tree, const KV_String &name,
                                              const KV_String &value);

// Adds a "Grids have different metrics" warning to the first tree when both have an MTRC and the
// measured texts or the units differ (blanks at both ends do not count).
void SRBGF_SectionTreeUtil_IssueDifferentMetricsWarningIfNecessary(SRBGF_SectionTree &tree,
                                                                   const SRBGF_SectionTree &second);

// A new SORC of the category takes the place of the first top-level SORC, which moves inside it
// after the descriptions; then the extra section (owned by the tree), TIME, DATE and PROG follow.
SRBGF_Section_SORC *SRBGF_SectionTreeUtil_RecordSectionTreeModification(SRBGF_SectionTree &tree,
                                                                        const KV_String &category,
                                                                        const KV_String &shortDescription,
                                                                        const KV_String &longDescription,
                                                                        SRBGF_Section *extra);

void SRBGF_SectionTreeUtil_GridThresholds_Set(SRBGF_SectionTree &tree, SRBGF_Float minimum,
                                              SRBGF_Float maximum);
// A value below the minimum valid value that a 32-bit float still holds, so that every walk skips a
// point holding it; gives the tree a GTSH first when it has none.
SRBGF_Float SRBGF_SectionTreeUtil_GridThresholds_GetIllegalValue(SRBGF_SectionTree &tree);

// Adds the grid before ENDF; with a base name (or a name another GRID has) it gets a generated name.
KV_String SRBGF_SectionTreeUtil_AppendSection_GRID(SRBGF_SectionTree &tree, SRBGF_Section_GRID *grid,
                                                   KV_String baseName);
