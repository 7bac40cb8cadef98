#pragma once
// The read-only text display of one grid file section, as a grid viewer shows it beside its list
// of sections.

class KVF_Glyph;
class SRBGF_Section;

// The section's pane description in a fixed-pitch, borderless, fixed-size read-only text; the
// caller owns the glyph.
KVF_Glyph *SRBGFxKVF_SectionUtil_CreatePaneDisplayGlyph(const SRBGF_Section *section);
