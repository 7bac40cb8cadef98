#pragma once
// The texts that kvfo_field elements show, by field name: the page sequence generator fills it
// before each page's frames are laid out and the field flow objects read it.

#include "KV_Map.h"
#include "KV_String.h"

class KVFO_TextFixupDictionary {
public:
    KVFO_TextFixupDictionary();
    // Adds the pair, or replaces the text of a name already present.
    void AddFixup(const KV_String &name, const KV_String &text);
    // A name never added is an assertion "Found" and gives the empty text.
    KV_String GetFixupText(const KV_String &name) const;

private:
    KV_Map<KV_String, KV_String> Fixups;
};
