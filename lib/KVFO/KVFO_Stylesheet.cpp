/*
 * Gives each stylesheet its own table of standard colours, filled from fixed defaults, with one
 * range check guarding both reading and writing.
 */
#include "KVFO_Stylesheet.h"

#include "KV_Assert.h"

namespace {

// Indexed by StandardColorType, so the order must follow that enumeration: entry 8, ErrorText, is
// the red one.
const KVR_Color DefaultColors[KVFO_Stylesheet::NumStandardColors] = {
    KVR_Color(0, 0, 0),   KVR_Color(255, 255, 255), KVR_Color(0, 0, 0),       KVR_Color(192, 192, 192),
    KVR_Color(0, 0, 0),   KVR_Color(240, 240, 240), KVR_Color(0, 0, 0),       KVR_Color(128, 128, 128),
    KVR_Color(255, 0, 0), KVR_Color(0, 0, 0),       KVR_Color(255, 255, 228),
};

} // namespace

KVFO_Stylesheet::KVFO_Stylesheet() : StandardColors(NumStandardColors) {
    for (int32_t i = 0; i < NumStandardColors; ++i)
        StandardColors[i] = DefaultColors[i];
}

bool KVFO_Stylesheet::IsStandardColor(StandardColorType which) {
    // An enumeration variable can hold numbers outside its named values, so both ends are checked
    // before indexing.
    const bool inside = which >= 0 && which < NumStandardColors;
    KV_AssertText(inside, "Index >= 0 and Index < N", "KVFO_Stylesheet");
    return inside;
}

void KVFO_Stylesheet::SetStandardColor(StandardColorType which, KVR_Color color) {
    if (IsStandardColor(which))
        StandardColors[which] = color;
}

KVR_Color KVFO_Stylesheet::GetStandardColor(StandardColorType which) const {
    return IsStandardColor(which) ? StandardColors[which] : KVR_Black;
}
