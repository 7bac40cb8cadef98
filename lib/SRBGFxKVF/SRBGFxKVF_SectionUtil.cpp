/*
 * Builds a section's text display in two steps: the section writes its own description into a
 * local stream, then a heap-allocated glyph takes that text.
 */
#include "SRBGFxKVF_SectionUtil.h"

#include "SRBGF_Core.h"

#include "KVF_StandardFixedSizeReadOnlyTextEditGlyph.h"
#include "KV_StringStream.h"

KVF_Glyph *SRBGFxKVF_SectionUtil_CreatePaneDisplayGlyph(const SRBGF_Section *section) {
    KV_StringStream text;
    section->WritePaneDisplayDescription(text);
    using Edit = KVF_StandardFixedSizeReadOnlyTextEditGlyph;
    return new Edit(text, Edit::FontSpacing_Fixed, Edit::HorizontallyFixed, Edit::VerticallyFixed,
                    KVF_Canvas::Border_None);
}
