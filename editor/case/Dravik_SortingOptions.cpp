/*
 * Compares and hashes the keys by which one chunk type's list is grouped, and keeps them in the
 * registry. The stored form holds the key UIDs and, when a case is given, their names; reading
 * passes each UID with its name to Dravik_ResolveSortingAndFilteringKeyByName. Key order counts
 * throughout, since it sets how the groups nest.
 */
#include "Dravik_SortingOptions.h"

#include "Dravik_SortingAndFilteringKeys.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_Vector.h"

bool operator==(const Dravik_SortingOptions &a, const Dravik_SortingOptions &b) {
    if (a.ChunkTypeId != b.ChunkTypeId || a.SortingKeys.GetLength() != b.SortingKeys.GetLength())
        return false;
    // The lengths matched above, so the index is in range for both; the same keys in another order
    // compare unequal.
    for (int32_t i = 0; i < a.SortingKeys.GetLength(); ++i)
        if (a.SortingKeys[i] != b.SortingKeys[i])
            return false;
    return true;
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_SortingOptions &options) {
    const KV_Array<KV_UID> &keys = options.GetSortingKeys();
    h << options.GetChunkTypeId() << static_cast<int32_t>(keys.GetLength());
    for (int32_t i = 0; i < keys.GetLength(); ++i)
        h << keys[i];
    return h;
}

void Dravik_SetSortingOptions(KV_RegistryFolder *folder, const KV_String &key,
                              const Dravik_SortingOptions &options, Dravik_Case *aCase) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetUID(sub, "ChunkType", options.GetChunkTypeId());
    KV_Array<KV_UID> keys(options.GetSortingKeys());
    KV_SetSequence<KV_UID>(sub, "SortingKeys", KV_SetUID, keys.GetIterator());
    // Group names live in the case, so without one this call writes the UIDs alone.
    if (!aCase)
        return;
    KV_Vector<KV_String> names;
    for (int32_t i = 0; i < keys.GetLength(); ++i)
        names.Append(Dravik_GetSortingAndFilteringKeyName(keys[i], options.GetChunkTypeId(), *aCase));
    KV_SetSequence<KV_String>(
        sub, "SortingKeyNames", KV_SetString,
        KV_ReadOnlyIterator<KV_String>(new KV_AccumulatingIteratorReference<KV_String>(names)));
}

Dravik_SortingOptions Dravik_GetSortingOptions(const KV_RegistryFolder *folder, const KV_String &key,
                                               const Dravik_SortingOptions &defaultOptions,
                                               Dravik_Case *aCase) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    // The caller's default stands in for a missing sub-folder as a whole; a sub-folder that has no
    // keys gives options without keys.
    if (!sub)
        return defaultOptions;
    Dravik_SortingOptions options(KV_GetUID(sub, "ChunkType", KV_UID()));
    KV_Vector<KV_UID> keys;
    KV_GetSequence<KV_UID>(sub, "SortingKeys", KV_GetUID, KV_UID(), keys);
    KV_Vector<KV_String> names;
    if (aCase)
        KV_GetSequence<KV_String>(sub, "SortingKeyNames", KV_GetString, KV_String(), names);
    // The names help only when they stand beside the keys one for one.
    const bool useNames =
        aCase && names.GetNumElements() == keys.GetNumElements() && keys.GetNumElements() > 0;
    KV_Array<KV_UID> array;
    array.SetLength(keys.GetNumElements(), KV_UID());
    // With 3 keys and 2 names useNames is false and the 3 UIDs stay as stored; with 3 and 3,
    // names[1] helps to find keys[1].
    for (int32_t i = 0; i < keys.GetNumElements(); ++i)
        array[i] = useNames ? Dravik_ResolveSortingAndFilteringKeyByName(keys[i], names[i],
                                                                         options.GetChunkTypeId(), *aCase)
                            : keys[i];
    options.SetSortingKeys(array);
    return options;
}
