#pragma once
// The twelve entries of a contact record as a labelled table: one row each for name, position,
// organization and address; city with state and postal code on one row; country; phone with fax;
// e-mail; an empty line; notes. The compact form gives every entry a fixed size, for a dialog.

#include "Dravik_ContactInfo.h"

#include "KVF_ColumnGlyph.h"

class KVF_TextEditGlyph;

class Dravik_ContactInfoInputGlyph : public KVF_ColumnGlyph {
public:
    explicit Dravik_ContactInfoInputGlyph(bool compact);
    ~Dravik_ContactInfoInputGlyph() override;

    void SetValue(const Dravik_ContactInfo &info);
    // The entries' texts, unchanged.
    Dravik_ContactInfo GetValue() const;

#define DRAVIK_CONTACTINFO_ENTRY(field, label) KVF_TextEditGlyph *Control_##field = nullptr;
    DRAVIK_CONTACTINFO_FIELDS(DRAVIK_CONTACTINFO_ENTRY)
#undef DRAVIK_CONTACTINFO_ENTRY
};
