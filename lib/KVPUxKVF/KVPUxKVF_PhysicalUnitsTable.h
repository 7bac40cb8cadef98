#pragma once
// The two-column table shared by the editors of unit choices (the physical-units options page and
// the unit-set input): a centred header row "Measurement Category" and "Physical Unit" with a
// wider gap below it, then one row per category, its name right-aligned beside its unit chooser.

#include "KV_String.h"

#include <cstdint>

class KVF_Glyph;
class KVF_TableLayoutGlyph;

// A new table holding the header row.
KVF_TableLayoutGlyph *KVPUxKVF_CreatePhysicalUnitsTable();
// The category's name and its chooser (which the table then owns) in the row, counted from 1
// below the header.
void KVPUxKVF_SetPhysicalUnitsTableRow(KVF_TableLayoutGlyph *table, int32_t row,
                                       const KV_String &categoryName, KVF_Glyph *chooser);
