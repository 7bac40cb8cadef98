#pragma once
// Dravik_SortingOptionsEditingGlyph edits the sorting options of one chunk type: a column of
// dropdowns, one per key the chunks can be grouped by (every available key but the name, since
// the innermost level always lists the chunks themselves). The first row reads "Display flight
// profiles sorted by...", the later ones "...then by..."; a row left at "None" is skipped. A type
// without such keys shows a sentence saying the chunks are sorted by name.

#include "Dravik_SortingOptions.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_StringListDropdownGlyph.h"

#include "KV_Vector.h"

class Dravik_Case;
class Dravik_ChunkType;

class Dravik_SortingOptionsEditingGlyph : public KVF_ColumnGlyph {
public:
    // The verb opens the first row's label ("display"); an empty object name is the type's
    // lower-case plural name.
    Dravik_SortingOptionsEditingGlyph(const KV_UID &chunkTypeId, Dravik_Case &aCase, const KV_String &verb,
                                      const KV_String &objectName);
    ~Dravik_SortingOptionsEditingGlyph() override;

    // Whether the type has a key other than the name to sort by.
    static bool AreAnySortingKeysAvailable(const KV_UID &chunkTypeId, Dravik_Case &aCase);

    Dravik_SortingOptions GetValue();
    void SetValue(const Dravik_SortingOptions &options);
    // Refuses a key chosen in two rows.
    void ValidateSelf() override;

    const KV_Vector<KVF_ParameterizedStringListDropdownGlyph<KV_String> *> &GetDropdowns() const {
        return Dropdowns;
    }

private:
    KV_UID ChunkTypeId;
    const Dravik_ChunkType *ChunkType;
    Dravik_Case &Case;
    Dravik_SortingOptions Value;
    KV_Vector<KV_UID> Keys;
    KV_Vector<KV_String> LongNames;
    KV_Vector<KVF_ParameterizedStringListDropdownGlyph<KV_String> *> Dropdowns;
};
