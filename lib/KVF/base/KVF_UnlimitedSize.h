#pragma once
// KVF_UnlimitedSize is the length a size request gives for "as much room as there is". It is
// twice the length at which an axis counts as stretchable (GlyphSizeRequest::StretchableSize), so
// that an unlimited maximum less any border or margin still stretches. Sums of lengths are taken
// in 64 bits and clamped back to it, since four unlimited lengths would overflow 32 bits; a glyph
// that adds its border to an unlimited length stays well inside 32 bits.

#include "KVF_Glyph.h"

inline constexpr KVF_Coordinate KVF_UnlimitedSize = 2 * KVF_Glyph::GlyphSizeRequest::StretchableSize;
