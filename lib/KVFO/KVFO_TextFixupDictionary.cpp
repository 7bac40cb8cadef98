/*
 * Keeps one text for each field name in a map initialised by the constructor; adding a name again
 * replaces its text for later lookups.
 */
#include "KVFO_TextFixupDictionary.h"

#include "KV_Assert.h"

KVFO_TextFixupDictionary::KVFO_TextFixupDictionary() {
    Fixups.InitTable(401);
}

void KVFO_TextFixupDictionary::AddFixup(const KV_String &name, const KV_String &text) {
    Fixups.AddOrUpdate(name, text);
}

KV_String KVFO_TextFixupDictionary::GetFixupText(const KV_String &name) const {
    KV_String text;
    const bool Found = Fixups.GetValue(name, text);
    KV_AssertText(Found, "Found", "KVFO_TextFixup");
    return text;
}
