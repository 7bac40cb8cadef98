/*
 * Keeps the options in two maps that fill on demand: asking for a missing type stores its default
 * and returns it. The hash and the registry writer do not read the maps directly but go through
 * the two iterators, which ask for each listed type in turn. Reading gathers the stored sequences
 * into vectors and enters them into a new set under the type each element carries. Entries of
 * unlisted types can be set and asked for, but are neither hashed nor written.
 */
#include "Dravik_SortingAndFilteringOptionsSet.h"

#include "Dravik_ChunkFieldChecks.h"

#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Group.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_Vector.h"

namespace {
constexpr char SourceFile[] = "editor/chunks/Dravik_SortingAndFilteringOptionsSet";

// Both iterators take their order from here, and through them the hash and the stored sequences,
// so listing other types or another order changes the hash of the same options.
KV_Vector<KV_UID> ListedTypes() {
    KV_Vector<KV_UID> types;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes_User_MultipleInstance(); it.IsValid(); it.Increment())
        if (it.Value()->GetId() != Dravik_GetGroupChunkTypeId())
            types.Append(it.Value()->GetId());
    return types;
}

template <class T> KV_ReadOnlyIterator<T> IteratorOver(const KV_Vector<T> &values) {
    return KV_ReadOnlyIterator<T>(new KV_AccumulatingIteratorReference<T>(values));
}
} // namespace

const Dravik_SortingOptions &
Dravik_SortingAndFilteringOptionsSet::GetSortingOptions(const KV_UID &chunkTypeId) const {
    // The entry is added only when the lookup fails. This const call can therefore write to the
    // mutable map.
    if (Dravik_SortingOptions *found = SortingOptions.GetPointerToValue(chunkTypeId))
        return *found;
    return SortingOptions.AddNew(chunkTypeId, Dravik_SortingOptions(chunkTypeId));
}

void Dravik_SortingAndFilteringOptionsSet::SetSortingOptions(const KV_UID &chunkTypeId,
                                                             const Dravik_SortingOptions &options) {
    // The reader enters each stored element under the type the options name themselves, so a value
    // kept here under another type would come back in a different place.
    KV_AssertText(options.GetChunkTypeId() == chunkTypeId, "Options.GetChunkTypeId() == ChunkTypeId",
                  SourceFile);
    SortingOptions.AddOrUpdate(chunkTypeId, options);
}

const Dravik_FilteringOptions &
Dravik_SortingAndFilteringOptionsSet::GetFilteringOptions(const KV_UID &chunkTypeId) const {
    if (Dravik_FilteringOptions *found = FilteringOptions.GetPointerToValue(chunkTypeId))
        return *found;
    // The default filter passes all chunks, so a type that was never filtered shows its full list.
    return FilteringOptions.AddNew(
        chunkTypeId, Dravik_FilteringOptions(chunkTypeId, Dravik_FilteringOptions::FilterMethod_PassAll));
}

void Dravik_SortingAndFilteringOptionsSet::SetFilteringOptions(const KV_UID &chunkTypeId,
                                                               const Dravik_FilteringOptions &options) {
    KV_AssertText(options.GetChunkTypeId() == chunkTypeId, "Options.GetChunkTypeId() == ChunkTypeId",
                  SourceFile);
    FilteringOptions.AddOrUpdate(chunkTypeId, options);
}

KV_ReadOnlyIterator<Dravik_SortingOptions>
Dravik_SortingAndFilteringOptionsSet::GetSortingOptionsIterator() const {
    // There are always as many entries as listed types: with three listed and only the second set,
    // the result is default, set value, default.
    KV_Vector<Dravik_SortingOptions> entries;
    const KV_Vector<KV_UID> types = ListedTypes();
    for (int32_t i = 0; i < types.GetNumElements(); ++i)
        entries.Append(GetSortingOptions(types[i]));
    return IteratorOver(entries);
}

KV_ReadOnlyIterator<Dravik_FilteringOptions>
Dravik_SortingAndFilteringOptionsSet::GetFilteringOptionsIterator() const {
    KV_Vector<Dravik_FilteringOptions> entries;
    const KV_Vector<KV_UID> types = ListedTypes();
    for (int32_t i = 0; i < types.GetNumElements(); ++i)
        entries.Append(GetFilteringOptions(types[i]));
    return IteratorOver(entries);
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_SortingAndFilteringOptionsSet &set) {
    // All sorting values go in before the filtering values; the hash depends on this order, so
    // swapping the loops would change it for an unchanged set.
    for (auto it = set.GetSortingOptionsIterator(); it.IsValid(); it.Increment())
        h << it.Value();
    for (auto it = set.GetFilteringOptionsIterator(); it.IsValid(); it.Increment())
        h << it.Value();
    return h;
}

void Dravik_SetSortingAndFilteringOptionsSet(KV_RegistryFolder *folder, const KV_String &key,
                                             const Dravik_SortingAndFilteringOptionsSet &set,
                                             Dravik_Case *aCase) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    // The lambda carries the case along, since the sequence writer hands its callback only a
    // folder, a key and a value.
    KV_SetSequence<Dravik_SortingOptions>(
        sub, "SortingOptions",
        [aCase](KV_RegistryFolder *f, const KV_String &k, const Dravik_SortingOptions &o) {
            Dravik_SetSortingOptions(f, k, o, aCase);
        },
        set.GetSortingOptionsIterator());
    KV_SetSequence<Dravik_FilteringOptions>(
        sub, "FilteringOptions",
        [aCase](KV_RegistryFolder *f, const KV_String &k, const Dravik_FilteringOptions &o) {
            Dravik_SetFilteringOptions(f, k, o, aCase);
        },
        set.GetFilteringOptionsIterator());
}

Dravik_SortingAndFilteringOptionsSet
Dravik_GetSortingAndFilteringOptionsSet(const KV_RegistryFolder *folder, const KV_String &key,
                                        const Dravik_SortingAndFilteringOptionsSet &defaultSet,
                                        Dravik_Case *aCase) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultSet;
    Dravik_SortingAndFilteringOptionsSet set;
    KV_Vector<Dravik_SortingOptions> sorting;
    // The two sequences fall back separately: if only "SortingOptions" is stored, the sorting
    // comes from the registry and the filters from the default set.
    if (!KV_GetSequenceReadInPlace<Dravik_SortingOptions>(
            sub, "SortingOptions",
            [aCase](const KV_RegistryFolder *f, const KV_String &k, const Dravik_SortingOptions &d) {
                return Dravik_GetSortingOptions(f, k, d, aCase);
            },
            Dravik_SortingOptions(), sorting))
        for (auto it = defaultSet.GetSortingOptionsIterator(); it.IsValid(); it.Increment())
            sorting.Append(it.Value());
    // The set starts empty, so a type that a stored sequence does not mention gets its built-in
    // default when first asked for, not the entry of defaultSet. If a type occurs twice, the later
    // element wins.
    for (int32_t i = 0; i < sorting.GetNumElements(); ++i)
        set.SetSortingOptions(sorting[i].GetChunkTypeId(), sorting[i]);
    KV_Vector<Dravik_FilteringOptions> filtering;
    // A damaged field of a filter is named by the filter's place below the set's key
    // ("SortingAndFilteringOptions/FilteringOptions/3/FilterMethod").
    const KV_String filteringKey("FilteringOptions");
    const auto getFilter = [aCase](const KV_RegistryFolder *f, const KV_String &k,
                                   const Dravik_FilteringOptions &d) {
        return Dravik_GetFilteringOptions(f, k, d, aCase);
    };
    bool stored = false;
    try {
        stored = KV_GetSequenceReadInPlace<Dravik_FilteringOptions>(
            sub, filteringKey, Dravik_PlaceNamingGetter<decltype(getFilter)>(filteringKey, getFilter),
            Dravik_FilteringOptions(), filtering);
    } catch (const Dravik_DamagedFieldException &e) {
        // The caught key starts at the sequence's name, so the set's own key is put before it to
        // give the full place. Exceptions of other types pass through unchanged.
        Dravik_ThrowDamagedField(key + "/" + e.Key, e.Value, e.Expected);
    }
    if (!stored)
        for (auto it = defaultSet.GetFilteringOptionsIterator(); it.IsValid(); it.Increment())
            filtering.Append(it.Value());
    for (int32_t i = 0; i < filtering.GetNumElements(); ++i)
        set.SetFilteringOptions(filtering[i].GetChunkTypeId(), filtering[i]);
    return set;
}
