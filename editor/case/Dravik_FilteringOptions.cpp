/*
 * Decides whether a filter passes everything, puts it into words, and carries it to and from a
 * registry folder and a hash. The tests build on each other: the pair tests judge one pattern, the
 * whole-filter test combines them, and the description relies on that result to know that a real
 * test is left to name. Storing and loading mirror each other: both handle the chunk type and
 * method first, then run the pairs through a sequence callback that shares one context. With a
 * case at hand, the key's name travels beside its id and helps to settle the key on loading.
 */
#include "Dravik_FilteringOptions.h"

#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkType.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_Vector.h"
#include "TESSAM_Checksum.h"

namespace {
// Only the blank is stripped, never a tab.
KV_String StripBlanks(const KV_String &text) {
    return KV_Strip(text, Strip_Both, ' ');
}

// What the sequence callbacks need beyond the pair itself. The lambdas capture it by reference, so
// it must live until the sequence call returns. A null Case means that key names are neither
// stored nor looked up.
struct PairIOContext {
    KV_UID ChunkTypeId;
    Dravik_Case *Case;
};

void SetPair(KV_RegistryFolder *folder, const KV_String &key, const Dravik_FilteringOptions_KeyTestPair &pair,
             const PairIOContext &context) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetUID(sub, "FilteringKey", pair.Key);
    KV_SetString(sub, "TestRegularExpression", pair.Test);
    if (context.Case)
        KV_SetString(sub, "FilteringKeyName",
                     Dravik_GetSortingAndFilteringKeyName(pair.Key, context.ChunkTypeId, *context.Case));
}

Dravik_FilteringOptions_KeyTestPair GetPair(const KV_RegistryFolder *folder, const KV_String &key,
                                            const Dravik_FilteringOptions_KeyTestPair &defaultPair,
                                            const PairIOContext &context) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultPair;
    // The stored id stands as the result when there is no case. With one, the stored name, empty
    // if absent, goes along with it so that the key can be resolved for this chunk type.
    Dravik_FilteringOptions_KeyTestPair pair{Dravik_GetStoredUID(sub, "FilteringKey", KV_UID()),
                                             KV_GetString(sub, "TestRegularExpression", KV_String())};
    if (context.Case)
        pair.Key = Dravik_ResolveSortingAndFilteringKeyByName(
            pair.Key, KV_GetString(sub, "FilteringKeyName", KV_String()), context.ChunkTypeId, *context.Case);
    return pair;
}
} // namespace

bool Dravik_FilteringOptions_KeyTestPair::IsAllTest() const {
    // The comparison is exact once the outer blanks are gone: "  * " counts as all, "**" does not.
    return StripBlanks(Test) == "*";
}

bool Dravik_FilteringOptions_KeyTestPair::IsBlankTest() const {
    // Stripping one end is enough, since a text of blanks alone loses them all from either side. A
    // tab counts as content.
    return KV_Strip(Test, Strip_Trailing, ' ').GetLength() == 0;
}

bool Dravik_FilteringOptions_KeyTestPair::IsAllOrBlankTest() const {
    const KV_String stripped = StripBlanks(Test);
    return stripped.GetLength() == 0 || stripped == "*";
}

bool operator==(const Dravik_FilteringOptions_KeyTestPair &a, const Dravik_FilteringOptions_KeyTestPair &b) {
    // Texts are compared as typed, so "*" and " *" are unequal although both let everything pass.
    return a.Key == b.Key && a.Test == b.Test;
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_FilteringOptions_KeyTestPair &pair) {
    h << pair.Key;
    return TESSAM_HashText(h, pair.Test);
}

bool Dravik_FilteringOptions::IsPassAllFilter() const {
    if (FilterMethod == FilterMethod_PassAll)
        return true;
    if (FilterMethod != FilterMethod_PassMatching)
        return false;
    // A matching filter passes all when none of its pairs restricts anything. Without pairs the
    // loop does not run and the answer is true; a single pair with the test "A*" makes it false.
    for (int32_t i = 0; i < KeyTestPairs.GetLength(); ++i)
        if (!KeyTestPairs[i].IsAllOrBlankTest())
            return false;
    return true;
}

KV_String Dravik_FilteringOptions::GetDescription(Dravik_Case &aCase) const {
    if (IsPassNoneFilter())
        return " where Name = none";
    if (IsPassAllFilter())
        return KV_String();
    KV_String text;
    for (int32_t i = 0; i < KeyTestPairs.GetLength(); ++i) {
        const Dravik_FilteringOptions_KeyTestPair &pair = KeyTestPairs[i];
        if (pair.IsAllOrBlankTest())
            continue;
        // The text so far, not the index, picks the joining word, because skipped pairs may come
        // first. Tests "*", "A*" and "B*" on keys named K1, K2 and K3 give " where K2 matches A*
        // and K3 matches B*".
        text.Append(text.GetLength() == 0 ? " where " : " and ");
        text.Append(Dravik_GetSortingAndFilteringKeyName(pair.Key, ChunkTypeId, aCase));
        text.Append(" matches ");
        text.Append(pair.Test);
    }
    return text;
}

bool operator==(const Dravik_FilteringOptions &a, const Dravik_FilteringOptions &b) {
    if (a.ChunkTypeId != b.ChunkTypeId || a.FilterMethod != b.FilterMethod ||
        a.KeyTestPairs.GetLength() != b.KeyTestPairs.GetLength())
        return false;
    // Pairs are compared by position and under every method, so two pass-all filters with
    // different leftover pairs are unequal, as are the same pairs in another order.
    for (int32_t i = 0; i < a.KeyTestPairs.GetLength(); ++i)
        if (!(a.KeyTestPairs[i] == b.KeyTestPairs[i]))
            return false;
    return true;
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_FilteringOptions &options) {
    const auto &pairs = options.GetKeyTestPairs();
    // The number of pairs goes in ahead of them, so that the hashed data also tells where the list
    // ends.
    h << options.GetChunkTypeId() << static_cast<int32_t>(options.GetFilterMethod()) << pairs.GetLength();
    for (int32_t i = 0; i < pairs.GetLength(); ++i)
        h << pairs[i];
    return h;
}

void Dravik_SetFilteringOptions(KV_RegistryFolder *folder, const KV_String &key,
                                const Dravik_FilteringOptions &options, Dravik_Case *aCase) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetUID(sub, "ChunkType", options.GetChunkTypeId());
    KV_SetInt32(sub, "FilterMethod", options.GetFilterMethod());
    const PairIOContext context{options.GetChunkTypeId(), aCase};
    KV_Array<Dravik_FilteringOptions_KeyTestPair> pairs(options.GetKeyTestPairs());
    KV_SetSequence<Dravik_FilteringOptions_KeyTestPair>(
        sub, "KeyTestPairs",
        [&context](KV_RegistryFolder *f, const KV_String &k,
                   const Dravik_FilteringOptions_KeyTestPair &pair) { SetPair(f, k, pair, context); },
        pairs.GetIterator());
}

Dravik_FilteringOptions Dravik_GetFilteringOptions(const KV_RegistryFolder *folder, const KV_String &key,
                                                   const Dravik_FilteringOptions &defaultOptions,
                                                   Dravik_Case *aCase) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultOptions;
    // A method beyond the list would pass what no choice says: a damaged field, named below the
    // options' key ("FilteringOptions/FilterMethod").
    Dravik_FilteringOptions::FilterMethodType method = Dravik_FilteringOptions::FilterMethod_PassAll;
    try {
        method = Dravik_GetChoice(sub, "FilterMethod", Dravik_FilteringOptions::FilterMethod_PassAll,
                                  Dravik_FilteringOptions::FilterMethod_PassAll,
                                  Dravik_FilteringOptions::FilterMethod_PassNone);
    } catch (const Dravik_DamagedFieldException &e) {
        // The exception names the field relative to the sub-folder; it is thrown again with the
        // folder's key in front, keeping the value and the expectation.
        Dravik_ThrowDamagedField(key + "/" + e.Key, e.Value, e.Expected);
    }
    Dravik_FilteringOptions options(KV_GetUID(sub, "ChunkType", KV_UID()), method);
    // Built only after the chunk type has been read, because resolving a pair's key by name
    // depends on that type.
    const PairIOContext context{options.GetChunkTypeId(), aCase};
    KV_Vector<Dravik_FilteringOptions_KeyTestPair> pairs;
    KV_GetSequenceReadInPlace<Dravik_FilteringOptions_KeyTestPair>(
        sub, "KeyTestPairs",
        [&context](const KV_RegistryFolder *f, const KV_String &k,
                   const Dravik_FilteringOptions_KeyTestPair &d) { return GetPair(f, k, d, context); },
        Dravik_FilteringOptions_KeyTestPair{}, pairs);
    // The sequence is collected in a growing vector, as its length is not known beforehand, then
    // copied in the same order into the array type that the options hold.
    KV_Array<Dravik_FilteringOptions_KeyTestPair> array;
    array.SetLength(pairs.GetNumElements(), Dravik_FilteringOptions_KeyTestPair{});
    for (int32_t i = 0; i < pairs.GetNumElements(); ++i)
        array[i] = pairs[i];
    options.SetKeyTestPairs(array);
    return options;
}
