#pragma once
// A control that finds its content unacceptable throws KVF_ValidationFailureException naming the
// problem and the offending glyphs. KVF_InsureValidated (KVF_MessageDialogBox.h) validates a glyph
// tree and turns such a failure into an error dialog pointing at them, followed by the user's
// cancel, so the caller's operation (OK, Apply, a page switch) stops cleanly.

#include "KV_Iterator.h"
#include "KV_List.h"
#include "KV_String.h"

class KVF_Glyph;

class KVF_ValidationFailureException {
public:
    KVF_ValidationFailureException(const KV_String &name, const KV_String &description, KVF_Glyph *first,
                                   KVF_Glyph *second = nullptr);

    const KV_String &GetName() const { return Name; }
    const KV_String &GetDescription() const { return Description; }
    void SetName(const KV_String &name) { Name = name; }
    void SetDescription(const KV_String &description) { Description = description; }
    // At least one glyph must be named.
    KV_Iterator<KVF_Glyph *> GetInvalidGlyphs() const;
    void SetInvalidGlyph(KVF_Glyph *glyph);
    void AddInvalidGlyph(KVF_Glyph *glyph);

private:
    KV_String Name;
    KV_String Description;
    KV_List<KVF_Glyph *> InvalidGlyphs;
};
