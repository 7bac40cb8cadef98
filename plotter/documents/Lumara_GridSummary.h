#pragma once
// The written summary of a grid: a formatted document (the document engine's markup) that tells
// in sentences and lists what a grid file holds: its description, metric, coordinate system,
// contact, creation time and program, attributes, valid value limits, point statistics, warnings
// and geographic features. Every text taken from the grid is escaped before it enters the markup,
// so a grid file cannot break the document or add markup of its own.

#include "KV_String.h"

class KVFO_DocumentStream;
class SRBGF_SectionTree;

// Writes the whole summary document; the name is the grid's display name, shown in the title.
void Lumara_WriteGridSummary(KVFO_DocumentStream &stream, const SRBGF_SectionTree &tree,
                             const KV_String &displayName);

// The list text of a section description: cut to 250 characters and "...", line feeds as blanks,
// carriage returns dropped.
KV_String Lumara_GridSectionListText(const KV_String &tag, const KV_String &description);
