/*
 * Makes the controls for the form's kinds of row and places finished rows down a column. Make sets
 * a new control up from the row's own values, not from a record; the record's value arrives later
 * through Show, and Take reads it back. Lists tie an index to the order of their captions or
 * entries. The column layout puts a control in place alone or with its label and unit.
 */
#include "KVF_FormRows.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_FormLayout.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_RowGlyph.h"

KVF_TextEditGlyph *KVF_TextRow::Make() const {
    auto *edit = new KVF_TextEditGlyph(LineMode);
    // Zero or a negative count leaves the edit's own limit alone.
    if (MaxNumCharacters > 0)
        edit->SetMaxNumCharacters(MaxNumCharacters);
    return edit;
}

KVF_IntegerInputGlyph *KVF_IntegerRow::Make() const {
    return new KVF_IntegerInputGlyph(Initial, Minimum, Maximum, NumDigits);
}

KVF_FloatInputGlyph *KVF_FloatRow::Make() const {
    return new KVF_FloatInputGlyph(Initial, NumSignificantDigits, Minimum, Maximum, Flags);
}

KVF_CheckBoxGlyph *KVF_CheckRow::Make() const {
    auto *box = new KVF_CheckBoxGlyph(Caption);
    box->SetWrapsLabel(true);
    return box;
}

KVF_ColorInputGlyph *KVF_ColorRow::Make() const {
    return new KVF_ColorInputGlyph(Initial);
}

KVF_FontInputGlyph *KVF_FontRow::Make() const {
    return new KVF_FontInputGlyph(Initial);
}

KVF_FileNameInputGlyph *KVF_FileNameRow::Make() const {
    return new KVF_FileNameInputGlyph(KV_FileName());
}

KVF_CheckBoxContainerGlyph *KVF_CheckListRow::Make() const {
    auto *boxes = new KVF_CheckBoxContainerGlyph();
    for (int32_t i = 0; i < int32_t(Captions.size()); ++i) {
        boxes->AddToBottom(Captions[i], nullptr);
        boxes->GetCheckBoxByIndex(i)->SetWrapsLabel(true);
    }
    return boxes;
}

std::vector<bool> KVF_CheckListRow::Take(const Control &control) {
    std::vector<bool> flags;
    // Children that are not check boxes are skipped; with the captions A, B and C and only B
    // ticked, the result is false, true, false.
    for (KVF_Glyph *child = control.GetFirstChild(); child; child = control.GetNextChild(child))
        if (const auto *box = dynamic_cast<const KVF_CheckBoxGlyph *>(child))
            flags.push_back(box->GetValue());
    return flags;
}

KVF_CheckBoxContainerGlyph *KVF_SwitchRow::Make() const {
    KVF_Glyph *client = Client ? Client() : nullptr;
    KVF_CheckBoxContainerGlyph *box;
    if (!TopClientMargin) {
        box = new KVF_CheckBoxContainerGlyph(Caption, client);
    } else {
        // The margin is taken when the client is added.
        box = new KVF_CheckBoxContainerGlyph(KV_String(), nullptr);
        box->SetTopClientMarginThickness(TopClientMargin);
        box->AddToBottom(Caption, client);
    }
    // Show and Take address box 0 as well, so the caption's box has to stay first.
    box->GetCheckBoxByIndex(0)->SetWrapsLabel(true);
    return box;
}

KVF_ChoiceRow::Control *KVF_ChoiceRow::Make() const {
    // Show turns the field's value into an index, so 2 selects the third entry; reordering Entries
    // changes what stored values mean.
    auto *dropdown = new Control(Control::Width_WidestElement);
    for (const KV_String &entry : Entries)
        dropdown->AddElement(entry);
    return dropdown;
}

void KVF_FormColumnLayout::AddRow(const Placing &row, KVF_Glyph *control) {
    // A row with a unit but no label goes on below and is laid out under an empty caption.
    if (row.Label.IsEmpty() && row.Unit.IsEmpty()) {
        Column->AddToBottom(control);
        return;
    }
    KVF_Glyph *shown = control;
    if (!row.Unit.IsEmpty()) {
        auto *line = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        line->AddToRightEdge(control);
        // With the unit "mm", Trailing shows "  mm" and Beside shows "mm".
        const KV_String text =
            row.Placement == UnitPlacement::Trailing ? KV_String("  ") + row.Unit : row.Unit;
        line->AddToRightEdge(new KVF_InlineStoredLabelGlyph(text));
        shown = line;
    }
    KVF_FormLayout::AddLabelledAbove(Column, shown, row.Label);
}

void KVF_FormColumnLayout::AddSpace() {
    KVF_FormLayout::AddGap(Column, KVF_SizeMetric_Space16);
}

void KVF_FormColumnLayout::AddSection(const KV_String &label) {
    Column->AddToBottom(new KVF_InlineStoredLabelGlyph(label));
}
