/*
 * Builds the contact form once, in the constructor, and afterwards only moves text between its
 * entries and a contact record. The edit controls are created first, then placed by a table
 * creator working on this column, so the order of the table calls sets the layout. The compact
 * flag matters only during construction. SetValue and GetValue expand the same field list, so both
 * cover the same fields.
 */
#include "Dravik_ContactInfoInputGlyph.h"

#include "Dravik_View.h"

#include "KVF_TextEditGlyph.h"

namespace {
// The width counts only in compact form; otherwise it is ignored and the entry keeps the control's
// own sizing.
KVF_TextEditGlyph *Entry(bool compact, int32_t widthInCharacters) {
    auto *entry = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    if (compact)
        entry->SetFixedSize(widthInCharacters, 1, KVF_TextEditGlyph::HorizontallyFixed,
                            KVF_TextEditGlyph::VerticallyFixed);
    return entry;
}
} // namespace

Dravik_ContactInfoInputGlyph::Dravik_ContactInfoInputGlyph(bool compact)
    : KVF_ColumnGlyph(ColumnJustify_Left) {
    Control_Name = Entry(compact, 15);
    Control_Position = Entry(compact, 15);
    Control_Organization = Entry(compact, 15);
    Control_Address = Entry(compact, 15);
    Control_City = Entry(compact, 15);
    Control_State = Entry(compact, 10);
    Control_PostalCode = Entry(compact, 10);
    Control_Country = Entry(compact, 15);
    Control_Telephone = Entry(compact, 15);
    Control_Fax = Entry(compact, 15);
    Control_Email = Entry(compact, 15);
    Control_Notes = new KVF_TextEditGlyph(compact ? KVF_TextEditGlyph::LineMode_MultiLine
                                                  : KVF_TextEditGlyph::LineMode_AutoResizingMultiLine);
    if (compact)
        Control_Notes->SetFixedSize(30, 3, KVF_TextEditGlyph::HorizontallyFixed,
                                    KVF_TextEditGlyph::VerticallyFixed);

    Dravik_TableCreator table(this);
    table.Add("Name", Control_Name);
    table.Add("Position/Title", Control_Position);
    table.Add("Organization", Control_Organization);
    table.Add("Address", Control_Address);
    if (compact) {
        // The welcome dialog's fields are sized in the font's widest characters: City, State and
        // Zip on one row would be wider than a 1024-pixel screen, so the city has a row of its own.
        table.Add("City", Control_City);
        table.AddLabel("State/Province");
        table.AddControl_Start();
    } else {
        // Both branches leave a control group open after the State/Province label. The state and
        // postal code entries below go into that group, and the shared AddControl_End closes it.
        table.AddLabel("City");
        table.AddControl_Start();
        table.AddControl_AddControl(Control_City);
        table.AddControl_AddSpace();
        table.AddControl_AddLabel("State/Province  ");
    }
    table.AddControl_AddControl(Control_State);
    table.AddControl_AddSpace();
    table.AddControl_AddLabel("Zip/Postal Code  ");
    table.AddControl_AddControl(Control_PostalCode);
    table.AddControl_End();
    table.Add("Country", Control_Country);
    table.AddLabel("Phone");
    table.AddControl_Start();
    table.AddControl_AddControl(Control_Telephone);
    table.AddControl_AddSpace();
    table.AddControl_AddLabel("Fax  ");
    table.AddControl_AddControl(Control_Fax);
    table.AddControl_End();
    table.Add("E-mail", Control_Email);
    table.AddSpace_SingleLine();
    table.Add("Notes", Control_Notes);
}

Dravik_ContactInfoInputGlyph::~Dravik_ContactInfoInputGlyph() = default;

void Dravik_ContactInfoInputGlyph::SetValue(const Dravik_ContactInfo &info) {
// The member and getter names are pasted from the field's name. A field added to the list gets its
// pointer declared by the header, but that pointer stays null, and this call would go through it,
// until the constructor creates the control.
#define DRAVIK_CONTACTINFO_PUT(field, label) Control_##field->SetValue(info.Get##field());
    DRAVIK_CONTACTINFO_FIELDS(DRAVIK_CONTACTINFO_PUT)
#undef DRAVIK_CONTACTINFO_PUT
}

Dravik_ContactInfo Dravik_ContactInfoInputGlyph::GetValue() const {
    // Starts from a default record, so anything outside the field list keeps its default.
    Dravik_ContactInfo info;
#define DRAVIK_CONTACTINFO_TAKE(field, label) info.Set##field(Control_##field->GetValue());
    DRAVIK_CONTACTINFO_FIELDS(DRAVIK_CONTACTINFO_TAKE)
#undef DRAVIK_CONTACTINFO_TAKE
    return info;
}
