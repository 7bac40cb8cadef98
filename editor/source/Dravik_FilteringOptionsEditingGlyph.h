#pragma once
// The editor of the filtering options of one chunk type: a choice of every chunk of the type, the
// chunks that match a pattern for each of the type's keys, and (on request) none of them. The
// choices' texts start with a verb ("Scale", "Delete") and name the chunks in the plural.

#include "Dravik_FilteringOptions.h"

#include "KVF_ColumnGlyph.h"
#include "KV_UID.h"

#include <vector>

class Dravik_Case;
class KVF_ExclusiveAlternativeControlGroupGlyph;
class KVF_TextEditGlyph;

class Dravik_FilteringOptionsEditingGlyph : public KVF_ColumnGlyph {
public:
    enum DefaultFilterType : int32_t {
        DefaultFilter_PassAll = 0,
        // Also offers a choice that passes no chunk.
        DefaultFilter_PassAllOrNone = 1,
    };

    // An empty plural text stands for the type's lower-case plural name.
    Dravik_FilteringOptionsEditingGlyph(const KV_UID &chunkTypeId, Dravik_Case &aCase, DefaultFilterType type,
                                        const KV_String &verb, const KV_String &plural);

    void SetValue(const Dravik_FilteringOptions &options);
    Dravik_FilteringOptions GetValue() const;

    KVF_ExclusiveAlternativeControlGroupGlyph *GetChoices() const { return Choices; }
    // The pattern field of the type's key, or null.
    KVF_TextEditGlyph *GetTestInput(const KV_UID &key) const;

private:
    struct KeyInput {
        KV_UID Key;
        KVF_TextEditGlyph *Input;
    };
    KV_UID ChunkTypeId;
    DefaultFilterType Type;
    KVF_ExclusiveAlternativeControlGroupGlyph *Choices;
    std::vector<KeyInput> Inputs;
};
