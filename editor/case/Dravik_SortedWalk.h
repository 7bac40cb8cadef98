#pragma once
// Walks of the case model's UID-keyed maps and sets in ascending KV_UID order. The hash tables
// walk in an order that depends on how they were filled, so whatever reaches a case file or a
// checksum goes through these walks: equal maps and sets then write and hash alike.

#include "KV_Map.h"
#include "KV_RawArrayHeapSort.h"
#include "KV_Set.h"
#include "KV_UID.h"
#include "KV_Vector.h"

// The map's entries, ascending by key. The pointers stay valid until the map changes.
template <class V>
KV_Vector<const KV_MapKeyValuePair<KV_UID, V> *> Dravik_GetEntriesInKeyOrder(const KV_Map<KV_UID, V> &map) {
    KV_Vector<const KV_MapKeyValuePair<KV_UID, V> *> entries;
    for (auto it = map.GetIterator(); it.IsValid(); it.Increment())
        entries.Append(&it.Value());
    KV_RawArrayHeapSort(entries.GetElements(), entries.GetNumElements(),
                        [](const KV_MapKeyValuePair<KV_UID, V> *a, const KV_MapKeyValuePair<KV_UID, V> *b) {
                            return a->Key < b->Key;
                        });
    return entries;
}

// The set's elements, ascending.
inline KV_Vector<KV_UID> Dravik_GetElementsInOrder(const KV_Set<KV_UID> &set) {
    KV_Vector<KV_UID> elements;
    for (auto it = set.GetIterator(); it.IsValid(); it.Increment())
        elements.Append(it.Value());
    KV_RawArrayHeapSort(elements.GetElements(), elements.GetNumElements(),
                        [](const KV_UID &a, const KV_UID &b) { return a < b; });
    return elements;
}
