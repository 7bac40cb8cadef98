#pragma once
// Dravik_FilteringOptions, the filter that selects which chunks of one type take part in a list,
// a map or a report: all of them, none, or those whose key values match a pattern for each of
// several keys. This unit holds the value, its pass tests, its registry form and its hash.

#include "KV_Array.h"
#include "KV_MD4.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

class Dravik_Case;
class KV_RegistryFolder;

struct Dravik_FilteringOptions_KeyTestPair {
    KV_UID Key;
    // A pattern of the framework's simple pattern language, as the user typed it.
    KV_String Test;

    bool IsAllTest() const;
    bool IsBlankTest() const;
    bool IsAllOrBlankTest() const;
};

bool operator==(const Dravik_FilteringOptions_KeyTestPair &a, const Dravik_FilteringOptions_KeyTestPair &b);
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_FilteringOptions_KeyTestPair &pair);

class Dravik_FilteringOptions {
public:
    enum FilterMethodType : int32_t {
        FilterMethod_PassAll = 0,
        FilterMethod_PassMatching = 1,
        FilterMethod_PassNone = 2,
    };

    Dravik_FilteringOptions() : FilterMethod(FilterMethod_PassAll) {}
    Dravik_FilteringOptions(const KV_UID &chunkTypeId, FilterMethodType method)
        : ChunkTypeId(chunkTypeId), FilterMethod(method) {}

    const KV_UID &GetChunkTypeId() const { return ChunkTypeId; }
    void SetChunkTypeId(const KV_UID &id) { ChunkTypeId = id; }
    // As stored: a number read from a file is kept even when it names no method.
    FilterMethodType GetFilterMethod() const { return FilterMethod; }
    void SetFilterMethod(FilterMethodType method) { FilterMethod = method; }
    const KV_Array<Dravik_FilteringOptions_KeyTestPair> &GetKeyTestPairs() const { return KeyTestPairs; }
    void SetKeyTestPairs(const KV_Array<Dravik_FilteringOptions_KeyTestPair> &pairs) { KeyTestPairs = pairs; }

    bool IsPassNoneFilter() const { return FilterMethod == FilterMethod_PassNone; }
    bool IsPassAllFilter() const;
    // A phrase to append to a sentence about the chunks: empty when all pass, " where Name = none"
    // when none does, else " where <key name> matches <test>" for each real test, joined by " and ".
    KV_String GetDescription(Dravik_Case &aCase) const;

    friend bool operator==(const Dravik_FilteringOptions &a, const Dravik_FilteringOptions &b);

private:
    KV_UID ChunkTypeId;
    FilterMethodType FilterMethod;
    KV_Array<Dravik_FilteringOptions_KeyTestPair> KeyTestPairs;
};

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_FilteringOptions &options);

// The options as the sub-folder named by the key: "ChunkType", "FilterMethod" and the sequence
// "KeyTestPairs". With a case, each pair also stores its key's name, so that a filter whose key
// is unknown to a later program can be matched by name.
void Dravik_SetFilteringOptions(KV_RegistryFolder *folder, const KV_String &key,
                                const Dravik_FilteringOptions &options, Dravik_Case *aCase);
// An absent sub-folder gives the default.
Dravik_FilteringOptions Dravik_GetFilteringOptions(const KV_RegistryFolder *folder, const KV_String &key,
                                                   const Dravik_FilteringOptions &defaultOptions,
                                                   Dravik_Case *aCase);
