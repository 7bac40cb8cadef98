#pragma once
// What the unit inputs' tests share: a small distance category ("m", "km", "ft"), and the user's
// hand on a control of a whole program: a click in a glyph's middle, the text of a number field
// replaced as typed, a drop-down's choice by its first letter.

#include "../../KVF/tests/KVFDialogTestSupport.h"
#include "KVF_NumericInputGlyph.h"
#include "KVPU_PhysicalUnits.h"

#include <string>

// "m" (format "0,"), "km" (1000, "2,"), "ft" (0.3048, "0,"); base and default "m".
inline void FillDistanceCategory(KVPU_PhysicalUnitsCategory &category) {
    category.SetCategoryName("Distance");
    category.SetBaseUnitsName("m");
    category.AddStandardUnit("m", 1, "0,");
    category.AddStandardUnit("km", 1000, "2,");
    category.AddStandardUnit("ft", 0.3048, "0,");
}

inline void ClickOn(KVF_Glyph *glyph) {
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
}

// Clicks into the field, selects its line and types the text over it.
inline void TypeInto(KVF_TextEditGlyph *edit, const char *text) {
    ClickOn(edit);
    W32SI_TypeKey(VK_HOME);
    W32SI_PressKey(VK_SHIFT, TRUE);
    W32SI_TypeKey(VK_END);
    W32SI_PressKey(VK_SHIFT, FALSE);
    W32SI_TypeText(text);
    KeepGoing();
}

// Opens the drop-down with a click; the next step picks by letter.
inline void OpenDropdown(KVF_Glyph *dropdown) {
    ClickOn(dropdown);
    KeepGoing();
}

// In the open list: the first choice with the letter, then Enter.
inline void PickByLetter(char letter) {
    W32SI_TypeKey(UINT(letter));
    W32SI_TypeKey(VK_RETURN);
    KeepGoing();
}
