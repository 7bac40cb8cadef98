#pragma once
// The first number below a registry item (a folder read from a file, say) that is not finite: an
// infinity or a NaN, which no stored value of a record can mean. Readers of files that hold
// registry documents refuse such a file as damaged, naming the key by its path below the item
// ("Legend_Form/RootElement/Height/AbsoluteSize"; a sequence's elements are numbered from 1).

#include "KV_Registry.h"
#include "KV_String.h"

#include <optional>

struct KV_NonFiniteRegistryNumber {
    double Value = 0;
    KV_String Path;
    // The folder that holds the number under Key; null when the number is an element of a
    // sequence.
    const KV_RegistryFolder *Folder = nullptr;
    KV_String Key;
};

// Walks folders and sequences depth first, in their stored order, and marks no item consulted;
// builds text only for the number found.
std::optional<KV_NonFiniteRegistryNumber> KV_FindNonFiniteNumber(const KV_RegistryItem &item);

// Whether the registry readers of this thread read an infinite or NaN number while the watch
// lived: a tree read under a watch that saw none holds none, and needs no walk.
class KV_NonFiniteNumberWatch {
public:
    KV_NonFiniteNumberWatch() : Start(KV_NonFiniteNumbersReadOnThisThread()) {}
    bool AnyRead() const { return KV_NonFiniteNumbersReadOnThisThread() != Start; }

private:
    uint64_t Start;
};
