#pragma once
// Unique names of the form base name plus number (Grid1, Grid2 ...) that avoid the names already
// in use: a used name counts when it is the base name followed only by digits.

#include "KV_Iterator.h"
#include "KV_Set.h"
#include "KV_String.h"

#include <cstdint>

class KV_UniqueNameGenerator {
public:
    enum CaseSensitivityType : int32_t { CaseSensitive = 0, CaseInsensitive = 1 };

    KV_UniqueNameGenerator(const KV_String &BaseName, CaseSensitivityType caseSensitivity);

    KV_String GenerateName();
    void AddUsedName(const KV_String &name);
    void AddUsedNames(KV_ReadOnlyIterator<KV_String> names);

private:
    int32_t LastNumber = 0;
    KV_String BaseName;
    KV_Set<int32_t> UsedNumbers;
    bool IgnoreCase;
};
