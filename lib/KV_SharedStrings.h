#pragma once
// A table of short strings by their bytes, for readers that meet the same few texts again and
// again (the keys of a registry stream or document): a text the table holds already comes back as
// the table's string, sharing its characters, instead of as a new copy. The table is open
// addressed, so that a text it holds is found with one hash of its bytes and one comparison, and
// nothing is allocated per look-up. The table is for one thread.

#include "KV_String.h"

#include <cstdint>
#include <vector>

class KV_SharedStrings {
public:
    // Texts longer than this are not kept.
    static constexpr int32_t MaximumLength = 64;

    // The held string of these bytes, made and kept on first sight (n at most MaximumLength).
    const KV_String &Get(const char *bytes, int32_t n);

private:
    // A held string and the hash of its bytes; an empty text marks a free slot (the empty text
    // itself is answered apart).
    struct Slot {
        uint32_t Hash = 0;
        KV_String Text;
    };
    // A power of two, at most half of it used.
    std::vector<Slot> Slots;
    int32_t Count = 0;
    KV_String Empty;

    void Grow();
};
