// The sorting and filtering options set: defaults filled in on first use, the stored sequences of
// the listed types with and without key names, and the reading rules for absent and repeated
// entries.

#include "DravikTestSupport.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SortingAndFilteringOptionsSet.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"

#include <gtest/gtest.h>

namespace {
// Reduces a set to one id through its stream operator, so two sets can be compared as a whole
// without naming their types one by one.
KV_UID Hash(const Dravik_SortingAndFilteringOptionsSet &set) {
    KV_Hasher h;
    h << set;
    return h.GetHash();
}

// Builds sorting options whose keys stand in the order given. The array gets its full length
// first, filled with null ids, because the loop then writes by index; an empty list leaves it
// empty.
Dravik_SortingOptions Keys(const KV_UID &type, std::initializer_list<KV_UID> keys) {
    Dravik_SortingOptions options(type);
    KV_Array<KV_UID> array;
    array.SetLength(static_cast<int32_t>(keys.size()), KV_UID());
    int32_t i = 0;
    for (const KV_UID &key : keys)
        array[i++] = key;
    options.SetSortingKeys(array);
    return options;
}

// Counts the registered multiple-instance user types, leaving out the groups. As the number comes
// from the registry, a newly registered type raises the expected count by itself.
int32_t NumListedTypes() {
    int32_t n = 0;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes_User_MultipleInstance(); it.IsValid(); it.Increment())
        n += it.Value()->GetId() == Dravik_GetGroupChunkTypeId() ? 0 : 1;
    return n;
}
} // namespace

// Compares an untouched set with one whose radial options were set to the defaults by hand, then
// with one that has a sorting key.
TEST(SortingAndFilteringOptionsSet, AFreshSetHashesLikeExplicitDefaultsAndAKeyChangesTheHash) {
    const Dravik_SortingAndFilteringOptionsSet fresh;
    Dravik_SortingAndFilteringOptionsSet explicitDefaults;
    const KV_UID radial = Dravik_GetRadialChunkTypeId();
    // Options made from the type alone carry no keys, which is the default order; the default
    // filter passes everything.
    explicitDefaults.SetSortingOptions(radial, Dravik_SortingOptions(radial));
    explicitDefaults.SetFilteringOptions(
        radial, Dravik_FilteringOptions(radial, Dravik_FilteringOptions::FilterMethod_PassAll));
    // Hashed before any option of the fresh set is read, so the match does not depend on a getter
    // having filled in the defaults beforehand.
    EXPECT_EQ(Hash(fresh), Hash(explicitDefaults));
    EXPECT_EQ(fresh.GetFilteringOptions(radial).GetFilterMethod(),
              Dravik_FilteringOptions::FilterMethod_PassAll);
    Dravik_SortingAndFilteringOptionsSet sorted;
    sorted.SetSortingOptions(radial, Keys(radial, {Dravik_GetSortingAndFilteringKey_NavAidName()}));
    EXPECT_NE(Hash(sorted), Hash(fresh));
}

// Writes one set twice, with and without a case, then checks the element counts, the key names and
// the way back.
TEST(SortingAndFilteringOptionsSet, StoresOneElementPerListedTypeAndKeyNamesOnlyWithACase) {
    Dravik_Case aCase;
    Dravik_SortingAndFilteringOptionsSet set;
    const KV_UID radial = Dravik_GetRadialChunkTypeId();
    set.SetSortingOptions(radial, Keys(radial, {Dravik_GetSortingAndFilteringKey_NavAidName(),
                                                Dravik_GetSortingAndFilteringKey_Name()}));
    // Kept in memory, never stored: the groups and single-instance types are not listed.
    set.SetSortingOptions(Dravik_GetSiteChunkTypeId(), Dravik_SortingOptions(Dravik_GetSiteChunkTypeId()));
    KV_RegistryFolder withCase, without;
    // The case pointer decides whether key names go beside the key ids. With nullptr the ids are
    // written alone.
    Dravik_SetSortingAndFilteringOptionsSet(&withCase, "S", set, &aCase);
    Dravik_SetSortingAndFilteringOptionsSet(&without, "S", set, nullptr);
    const KV_RegistryItemSequence *sorting = withCase.GetFolder("S")->GetSequenceIfExists("SortingOptions");
    // The lookup gives null when the sequence is absent, and the next line dereferences it, hence
    // an ASSERT.
    ASSERT_NE(sorting, nullptr);
    EXPECT_EQ(sorting->GetNumItems(), NumListedTypes());
    EXPECT_EQ(without.GetFolder("S")->GetSequenceIfExists("FilteringOptions")->GetNumItems(),
              NumListedTypes());
    // The strings are built from pointer and length, so the search covers the whole written text
    // even if it held a zero byte.
    const KV_String a = withCase.WriteToString(), b = without.WriteToString();
    EXPECT_NE(std::string(a.GetCharPtr(), a.GetLength()).find("SortingKeyNames"), std::string::npos);
    EXPECT_EQ(std::string(b.GetCharPtr(), b.GetLength()).find("SortingKeyNames"), std::string::npos);

    // Both folders give back the same keys and the same hash, so reading rests on the ids and can
    // do without the names. The hash also matches although the site's options were not stored,
    // since they were the defaults.
    for (KV_RegistryFolder *folder : {&withCase, &without}) {
        const Dravik_SortingAndFilteringOptionsSet back = Dravik_GetSortingAndFilteringOptionsSet(
            folder, "S", Dravik_SortingAndFilteringOptionsSet(), &aCase);
        EXPECT_TRUE(back.GetSortingOptions(radial) == set.GetSortingOptions(radial));
        EXPECT_EQ(Hash(back), Hash(set));
    }
}

// First reads a folder with nothing under "S", then one whose sorting sequence names the runways
// twice.
TEST(SortingAndFilteringOptionsSet, ReadingFallsBackToTheDefaultAndTheLaterOfTwoEntriesWins) {
    const KV_UID runway = Dravik_GetRunwayChunkTypeId();
    Dravik_SortingAndFilteringOptionsSet fallback;
    fallback.SetSortingOptions(runway, Keys(runway, {Dravik_GetSortingAndFilteringKey_LongName()}));
    KV_RegistryFolder empty;
    // With nothing stored the whole fallback comes back, its runway key included.
    EXPECT_EQ(Hash(Dravik_GetSortingAndFilteringOptionsSet(&empty, "S", fallback, nullptr)), Hash(fallback));

    // Two stored elements for the runways and none for the other types.
    KV_RegistryFolder folder;
    KV_RegistryFolder *sub = folder.GetFolder("S");
    KV_Vector<Dravik_SortingOptions> elements;
    elements.Append(Keys(runway, {Dravik_GetSortingAndFilteringKey_Name()}));
    elements.Append(
        Keys(runway, {Dravik_GetSortingAndFilteringKey_LongName(), Dravik_GetSortingAndFilteringKey_Name()}));
    // Saving a set writes one element per listed type, so a repeated entry has to be written as a
    // sequence by hand.
    KV_SetSequence<Dravik_SortingOptions>(
        sub, "SortingOptions",
        [](KV_RegistryFolder *f, const KV_String &k, const Dravik_SortingOptions &o) {
            Dravik_SetSortingOptions(f, k, o, nullptr);
        },
        KV_ReadOnlyIterator<Dravik_SortingOptions>(
            new KV_AccumulatingIteratorReference<Dravik_SortingOptions>(elements)));
    const Dravik_SortingAndFilteringOptionsSet back =
        Dravik_GetSortingAndFilteringOptionsSet(&folder, "S", fallback, nullptr);
    // The lengths tell the outcomes apart: the first entry has one key, the second two, and the
    // fallback one. Two keys means the later entry replaced the earlier; merging by appending
    // would have given three.
    EXPECT_EQ(back.GetSortingOptions(runway).GetSortingKeys().GetLength(), 2);
    const KV_UID radial = Dravik_GetRadialChunkTypeId();
    // The radials have no element here and come out with no keys. The folder holds no
    // "FilteringOptions" sequence at all, and their filter still passes everything.
    EXPECT_EQ(back.GetSortingOptions(radial).GetSortingKeys().GetLength(), 0);
    EXPECT_EQ(back.GetFilteringOptions(radial).GetFilterMethod(),
              Dravik_FilteringOptions::FilterMethod_PassAll);
}
