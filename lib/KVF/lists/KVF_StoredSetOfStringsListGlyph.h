#pragma once
// KVF_StoredSetOfStringsListGlyph lets the user choose a subset of a set of distinct strings: a
// flat list of check-box rows, one per string, optionally with buttons below that tick every row,
// untick every row or invert the ticks. The code that fills it addresses rows by their string,
// compared with or without regard to case, never by position.

#include "KVF_ColumnGlyph.h"
#include "KV_Map.h"
#include "KV_String.h"

#include <cstdint>

class KVF_ListGlyph;
class KVF_StoredStringCheckboxAndStringElement;

class KVF_StoredSetOfStringsListGlyph : public KVF_ColumnGlyph {
public:
    enum CaseSensitivityType : int32_t {
        CaseSensitive = 0,
        CaseInsensitive = 1,
    };
    // Bit 0 of the constructor's flags adds the three selection buttons below the list.
    enum FlagsType : uint32_t {
        Flags_SelectionButtons = 1,
    };

    explicit KVF_StoredSetOfStringsListGlyph(unsigned long flags);
    ~KVF_StoredSetOfStringsListGlyph() override;

    // Stores only: set it before the first string is added.
    void SetCaseSensitivity(CaseSensitivityType sensitivity) { CaseSensitivity = sensitivity; }
    // Appends a row; the first row added is focused and selected.
    void AddElement(const KV_String &text, long state);
    void SetElementState(const KV_String &text, long state);
    long GetElementState(const KV_String &text);
    KVF_StoredStringCheckboxAndStringElement *FindExistingElement(const KV_String &text) const;
    void SelectAll();
    void SelectNone();
    void InvertSelection();

    KVF_ListGlyph *GetList() const { return List; }

private:
    KV_String KeyOf(const KV_String &text) const;
    void SetEveryState(long (*next)(long state));

    KVF_ListGlyph *List;
    KV_Map<KV_String, KVF_StoredStringCheckboxAndStringElement *> Elements;
    CaseSensitivityType CaseSensitivity = CaseSensitive;
};
