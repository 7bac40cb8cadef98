#pragma once
// A plain list of the option sets that a block tree uses, filled when the tree is asked to report
// them; the HTML export reads it back.

#include "KVFO_FormattingOptions.h"
#include "KV_Array.h"
#include "KV_Iterator.h"

#include <cstdint>

// The option sets a block tree reports, in the order added, duplicates included.
class KVFO_FormattingOptionsCollector {
public:
    void Add(const KVFO_FormattingOptions &options) { OptionSets[NumOptionSets++] = options; }
    KV_ReadOnlyIterator<KVFO_FormattingOptions> GetOptionSets() const {
        return const_cast<KV_AutosizeArray<KVFO_FormattingOptions> &>(OptionSets)
            .GetIterator(0, NumOptionSets);
    }

private:
    KV_AutosizeArray<KVFO_FormattingOptions> OptionSets;
    int32_t NumOptionSets = 0;
};
