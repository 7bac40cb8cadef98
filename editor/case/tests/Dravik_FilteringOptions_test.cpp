// Filtering options: which filters pass everything, their description, and their registry form
// with the key names that let a stored filter find its key again.

#include "DravikTestSupport.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_FilteringOptions.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KV_AccumulatingIterator.h"
#include "KV_RegistrySequence.h"

#include <gtest/gtest.h>

namespace {
Dravik_FilteringOptions Matching(std::initializer_list<Dravik_FilteringOptions_KeyTestPair> pairs) {
    Dravik_FilteringOptions options(Dravik_GetFlightProfileChunkTypeId(),
                                    Dravik_FilteringOptions::FilterMethod_PassMatching);
    KV_Array<Dravik_FilteringOptions_KeyTestPair> array;
    array.SetLength(int32_t(pairs.size()), Dravik_FilteringOptions_KeyTestPair{});
    int32_t i = 0;
    for (const auto &p : pairs)
        array[i++] = p;
    options.SetKeyTestPairs(array);
    return options;
}
} // namespace

TEST(FilteringOptions, PassAllAndDescriptionsFollowTheTests) {
    Dravik_Case aCase;
    const KV_UID aircraft = Dravik_GetSortingAndFilteringKey_AircraftName(),
                 name = Dravik_GetSortingAndFilteringKey_Name();
    const struct {
        Dravik_FilteringOptions Options;
        bool PassAll;
        const char *Description;
    } cases[] = {
        {Dravik_FilteringOptions(KV_UID(), Dravik_FilteringOptions::FilterMethod_PassAll), true, ""},
        {Dravik_FilteringOptions(KV_UID(), Dravik_FilteringOptions::FilterMethod_PassNone), false,
         " where Name = none"},
        {Matching({}), true, ""},
        {Matching({{aircraft, " * "}, {name, "  "}}), true, ""},
        {Matching({{aircraft, "F-16"}}), false, " where Aircraft Name matches F-16"},
        {Matching({{aircraft, "\t"}, {name, "D*"}, {aircraft, "F-16"}}), false,
         " where Aircraft Name matches \t and Flight Profile Name matches D* and Aircraft Name matches F-16"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.Options.IsPassAllFilter(), c.PassAll) << c.Description;
        EXPECT_EQ(std::string(c.Options.GetDescription(aCase).GetCharPtr()), c.Description);
    }
}

TEST(FilteringOptions, RoundTripAndAnUnknownKeyIsFoundByItsStoredName) {
    Dravik_Case aCase;
    const Dravik_FilteringOptions options =
        Matching({{Dravik_GetSortingAndFilteringKey_EngineName(), "J79"}});
    KV_RegistryFolder folder;
    Dravik_SetFilteringOptions(&folder, "Filter", options, &aCase);
    EXPECT_TRUE(Dravik_GetFilteringOptions(&folder, "Filter", Dravik_FilteringOptions(), &aCase) == options);
    EXPECT_TRUE(Dravik_GetFilteringOptions(&folder, "Absent", options, &aCase) == options);

    // A stored key this program does not know, with the name of one it does.
    KV_RegistryFolder stored;
    KV_RegistryFolder *sub = stored.GetFolder("Filter");
    KV_SetUID(sub, "ChunkType", Dravik_GetFlightProfileChunkTypeId());
    KV_SetInt32(sub, "FilterMethod", Dravik_FilteringOptions::FilterMethod_PassMatching);
    KV_Vector<int32_t> one(1);
    KV_SetSequence<int32_t>(
        sub, "KeyTestPairs",
        [](KV_RegistryFolder *f, const KV_String &k, int32_t) {
            KV_RegistryFolder *pair = f->GetFolder(k);
            KV_SetUID(pair, "FilteringKey", KV_UID(9, 9, 9, 9));
            KV_SetString(pair, "TestRegularExpression", "J79");
            KV_SetString(pair, "FilteringKeyName", "Engine Name");
        },
        KV_ReadOnlyIterator<int32_t>(new KV_AccumulatingIteratorReference<int32_t>(one)));
    EXPECT_TRUE(Dravik_GetFilteringOptions(&stored, "Filter", Dravik_FilteringOptions(), &aCase) == options);
    const Dravik_FilteringOptions withoutCase =
        Dravik_GetFilteringOptions(&stored, "Filter", Dravik_FilteringOptions(), nullptr);
    EXPECT_EQ(withoutCase.GetKeyTestPairs()[0].Key, KV_UID(9, 9, 9, 9));
}
