#pragma once
// KVF_SimpleTextReportDialogBox shows a text the user can read, select and copy: a multi-line
// edit (read-only unless editing is allowed) sized to hold the text, with a button that copies the
// selection or, with nothing selected, the whole text. Carriage returns are dropped and tabs
// expanded first; optional blank margins frame the text. A text wider than the screen allows
// scrolls sideways, a text taller than three quarters of it up and down. The edit outlives the
// window, so an edited text is read with GetValue after Run has returned.

#include "KVF_StandardDialogBox.h"
#include "KV_String.h"

#include <cstdint>

class KVF_StoredAttributeTextEditGlyph;

class KVF_SimpleTextReportDialogBox : public KVF_SimpleDialogBox {
public:
    enum OptionsType : uint32_t {
        Options_FixedWidthFont = 1,
        Options_AddMargins = 2,
        Options_ShowCancelButton = 4,
        Options_AllowEditing = 8,
    };

    KVF_SimpleTextReportDialogBox(const KV_String &text, const KV_String &title, uint32_t options);
    ~KVF_SimpleTextReportDialogBox() override;

    // The edited text; only for a report that allows editing.
    KV_String GetValue() const;
    // The text as the report shows it: without carriage returns, tabs expanded, and with the
    // margins when the options ask for them.
    static KV_String FormatReportText(const KV_String &text, uint32_t options);

    void Init_AddClients() override;
    void Init_AddButtons() override;
    KVF_ControlGlyph *Init_GetInitiallySelectedControl() override;
    KVF_StoredAttributeTextEditGlyph *GetTextEdit() const { return TextEdit; }

private:
    void CopyToClipboard();
    void SizeTextEditToHoldText();

    KV_String Text;
    uint32_t Options;
    KVF_StoredAttributeTextEditGlyph *TextEdit = nullptr;
};
