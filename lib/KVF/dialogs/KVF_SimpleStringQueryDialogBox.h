#pragma once
// KVF_SimpleStringQueryDialogBox asks the user for one string: a labelled text edit, one line by
// default or a larger multi-line block, with OK and Cancel. The edit outlives the dialog's window,
// so the answer is read with GetValue after Run has returned; Cancel makes Run throw the user's
// cancel.

#include "KVF_StandardDialogBox.h"
#include "KV_String.h"

#include <cstdint>

class KVF_TextEditGlyph;

class KVF_SimpleStringQueryDialogBox : public KVF_SimpleDialogBox {
public:
    enum OptionsType : uint32_t {
        Options_MultipleLines = 1,
    };

    KVF_SimpleStringQueryDialogBox(const KV_String &title, const KV_String &label,
                                   const KV_String &initialValue, uint32_t options);
    ~KVF_SimpleStringQueryDialogBox() override;

    KV_String GetValue() const;
    void SetValue(const KV_String &value);
    KVF_TextEditGlyph *GetTextEdit() const { return TextEdit; }

private:
    KVF_TextEditGlyph *TextEdit;
};
