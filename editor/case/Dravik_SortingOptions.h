#pragma once
// Dravik_SortingOptions, by which keys the chunks of one type are grouped when they are listed:
// the first key makes the top level of groups, the next the groups inside those, and so on;
// within the innermost group the chunks keep the case's order. This unit holds the value, its
// hash and its registry form.

#include "KV_Array.h"
#include "KV_MD4.h"
#include "KV_String.h"
#include "KV_UID.h"

class Dravik_Case;
class KV_RegistryFolder;

class Dravik_SortingOptions {
public:
    Dravik_SortingOptions() = default;
    // The default sorting of the type: no keys.
    explicit Dravik_SortingOptions(const KV_UID &chunkTypeId) : ChunkTypeId(chunkTypeId) {}

    const KV_UID &GetChunkTypeId() const { return ChunkTypeId; }
    void SetChunkTypeId(const KV_UID &id) { ChunkTypeId = id; }
    const KV_Array<KV_UID> &GetSortingKeys() const { return SortingKeys; }
    void SetSortingKeys(const KV_Array<KV_UID> &keys) { SortingKeys = keys; }

    friend bool operator==(const Dravik_SortingOptions &a, const Dravik_SortingOptions &b);

private:
    KV_UID ChunkTypeId;
    KV_Array<KV_UID> SortingKeys;
};

// The type, the number of keys (32 bits) and the keys in order.
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_SortingOptions &options);

// The sub-folder named by the key: "ChunkType" and the sequence "SortingKeys"; with a case also
// the sequence "SortingKeyNames", by which a later program finds keys it does not know.
void Dravik_SetSortingOptions(KV_RegistryFolder *folder, const KV_String &key,
                              const Dravik_SortingOptions &options, Dravik_Case *aCase);
// An absent sub-folder gives the default.
Dravik_SortingOptions Dravik_GetSortingOptions(const KV_RegistryFolder *folder, const KV_String &key,
                                               const Dravik_SortingOptions &defaultOptions,
                                               Dravik_Case *aCase);
