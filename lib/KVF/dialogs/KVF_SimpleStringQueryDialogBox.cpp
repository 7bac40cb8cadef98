#include "KVF_SimpleStringQueryDialogBox.h"

#include "KVF_TextEditGlyph.h"

namespace {

// The room the edit offers: a block for multi-line texts, one stretchable line otherwise.
constexpr int32_t MultiLineColumns = 60;
constexpr int32_t MultiLineLines = 20;
constexpr int32_t SingleLineColumns = 40;

} // namespace

KVF_SimpleStringQueryDialogBox::KVF_SimpleStringQueryDialogBox(const KV_String &title, const KV_String &label,
                                                               const KV_String &initialValue,
                                                               uint32_t options)
    : KVF_SimpleDialogBox(title, ButtonsBelowRight, false) {
    const bool multiLine = (options & Options_MultipleLines) != 0;
    TextEdit = new KVF_TextEditGlyph(multiLine ? KVF_TextEditGlyph::LineMode_MultiLine
                                               : KVF_TextEditGlyph::LineMode_SingleLine);
    TextEdit->SetValue(initialValue);
    if (multiLine)
        TextEdit->SetFixedSize(MultiLineColumns, MultiLineLines, KVF_TextEditGlyph::HorizontallyStretchable,
                               KVF_TextEditGlyph::VerticallyStretchable);
    else
        TextEdit->SetFixedSize(SingleLineColumns, 1, KVF_TextEditGlyph::HorizontallyStretchable,
                               KVF_TextEditGlyph::VerticallyFixed);
    // The dialog owns the edit from here on, in its tree or, before Run, by itself.
    AddToClientArea(TextEdit, label);
}

KVF_SimpleStringQueryDialogBox::~KVF_SimpleStringQueryDialogBox() = default;

KV_String KVF_SimpleStringQueryDialogBox::GetValue() const {
    return TextEdit->GetValue();
}

void KVF_SimpleStringQueryDialogBox::SetValue(const KV_String &value) {
    TextEdit->SetValue(value);
}
