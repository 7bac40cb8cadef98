#pragma once
// Dravik_SortingAndFilteringOptionsSet, one sorting and one filtering options value per chunk
// type: what the chunk lists of a case show and in which order. The case's view state keeps one.
// Its listed types, which its registry form and hash cover, are the user types with several
// instances other than the groups, in the registry's order; asking for a type fills in its
// defaults, so a fresh set hashes like one whose entries were set to the defaults.

#include "Dravik_FilteringOptions.h"
#include "Dravik_SortingOptions.h"

#include "KV_Iterator.h"
#include "KV_MD4.h"
#include "KV_Map.h"

class Dravik_SortingAndFilteringOptionsSet {
public:
    // Logically const: a type without an entry gets its default entry first.
    const Dravik_SortingOptions &GetSortingOptions(const KV_UID &chunkTypeId) const;
    void SetSortingOptions(const KV_UID &chunkTypeId, const Dravik_SortingOptions &options);
    const Dravik_FilteringOptions &GetFilteringOptions(const KV_UID &chunkTypeId) const;
    void SetFilteringOptions(const KV_UID &chunkTypeId, const Dravik_FilteringOptions &options);

    // The entries of the listed types, in the listed order.
    KV_ReadOnlyIterator<Dravik_SortingOptions> GetSortingOptionsIterator() const;
    KV_ReadOnlyIterator<Dravik_FilteringOptions> GetFilteringOptionsIterator() const;

private:
    mutable KV_Map<KV_UID, Dravik_SortingOptions> SortingOptions;
    mutable KV_Map<KV_UID, Dravik_FilteringOptions> FilteringOptions;
};

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_SortingAndFilteringOptionsSet &set);

// The sub-folder named by the key with the sequences "SortingOptions" and "FilteringOptions", one
// element per listed type. With a case the keys' names are stored too, and read keys are found
// again by name.
void Dravik_SetSortingAndFilteringOptionsSet(KV_RegistryFolder *folder, const KV_String &key,
                                             const Dravik_SortingAndFilteringOptionsSet &set,
                                             Dravik_Case *aCase);
// An absent sub-folder gives a copy of the default; an absent sequence, the default's entries.
Dravik_SortingAndFilteringOptionsSet
Dravik_GetSortingAndFilteringOptionsSet(const KV_RegistryFolder *folder, const KV_String &key,
                                        const Dravik_SortingAndFilteringOptionsSet &defaultSet,
                                        Dravik_Case *aCase);
