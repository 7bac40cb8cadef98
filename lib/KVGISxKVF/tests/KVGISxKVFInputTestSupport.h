#pragma once
// What the GIS input tests share: a description of a glyph tree's labels and controls in
// reading order (tables row by row), and the user's way of replacing the text of an edit or
// choosing an entry of a dropdown with the injected mouse and keys of the headless display.

#include "../../KVF/tests/KVFDialogTestSupport.h"
#include "KVF_LabelGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"

#include <string>

// Labels in quotes, "F" a float input, "I" an integer input, a dropdown as its entries between
// brackets; a table's rows end in " /".
inline std::string DescribeTree(const KVF_Glyph *glyph) {
    std::string out;
    const auto add = [&out](const std::string &item) { out += (out.empty() ? "" : " ") + item; };
    if (auto *label = dynamic_cast<const KVF_StoredLabelGlyph *>(glyph))
        return "'" + Str(label->GetLabelText()) + "'";
    if (dynamic_cast<const KVF_FloatInputGlyph *>(glyph))
        return "F";
    if (dynamic_cast<const KVF_IntegerInputGlyph *>(glyph))
        return "I";
    if (auto *choice = dynamic_cast<const KVF_ParameterizedStringListDropdownGlyph<KV_String> *>(glyph)) {
        std::string entries;
        for (auto i = choice->GetElementIterator(); i.IsValid(); i.Increment())
            entries += (entries.empty() ? "" : "|") + Str(i.Value());
        return "[" + entries + "]";
    }
    if (auto *table = dynamic_cast<const KVF_TableLayoutGlyph *>(glyph)) {
        auto *t = const_cast<KVF_TableLayoutGlyph *>(table);
        for (int32_t r = 0; r < t->GetNumRows(); ++r) {
            for (int32_t c = 0; c < t->GetNumColumns(); ++c)
                if (KVF_Glyph *cell = t->GetClient(r, c))
                    add(DescribeTree(cell));
            add("/");
        }
        return out;
    }
    for (KVF_Glyph *c = glyph->GetFirstChild(); c; c = glyph->GetNextChild(c))
        if (std::string part = DescribeTree(c); !part.empty())
            add(part);
    return out;
}

// Clicks into the edit, selects its whole text and types the new one.
inline void ReplaceText(KVF_Glyph *edit, const char *text) {
    const KVF_Rectangle r = edit->GlyphToScreen(edit->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
    W32SI_TypeKey(VK_HOME);
    W32SI_PressKey(VK_SHIFT, TRUE);
    W32SI_TypeKey(VK_END);
    W32SI_PressKey(VK_SHIFT, FALSE);
    W32SI_TypeText(text);
    KeepGoing();
}

// Clicks the glyph's centre.
inline void ClickOn(KVF_Glyph *glyph) {
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
    KeepGoing();
}

// A placing recorder that asks for a window wide enough for the long input rows.
class WidePlacingRecorder : public PlacingRecorder {
public:
    void UpdateMyDesiredSize() override {
        DesiredSize.SetHorizontal(900, 10, 0x20000000);
        DesiredSize.SetVertical(500, 10, 0x20000000);
    }
};
