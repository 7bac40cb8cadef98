// The set of noise models: membership, its readable list in display order and its registry form.

#include "DravikTestSupport.h"
#include "Dravik_NoiseModelIdSet.h"

#include <gtest/gtest.h>

// Checks the noise model set as a bit mask in which each model owns one bit: membership,
// intersection, the readable list and the registry form. Sets are built straight from numbers, so
// 3 holds the models of bits 1 and 2, and 17 those of bits 16 and 1.
TEST(NoiseModelIdSet, ContainsAndContainsAllWorkOnTheModelBits) {
    const Dravik_NoiseModelIdSet tessamRivvel(3), tessam(1), empty(0), tessamBrisan(17);
    EXPECT_TRUE(tessamRivvel.ContainsAll(Dravik_NoiseModelIdSet(2)));
    EXPECT_FALSE(tessam.ContainsAll(tessamBrisan));
    EXPECT_TRUE(empty.ContainsAll(empty));
    // One shared bit is enough for Contains: 3 and the set's 1 have bit 1 in common.
    EXPECT_TRUE(tessam.Contains(static_cast<Dravik_NoiseModelIdType>(3)));
    EXPECT_FALSE(Dravik_NoiseModelIdSet(32).IsAnySupportedModelSelected());
    EXPECT_TRUE(Dravik_NoiseModelIdSet(16).IsAnySupportedModelSelected());
    EXPECT_EQ((tessamRivvel & tessamBrisan).GetBits(), 1u);
    EXPECT_EQ(Dravik_NoiseModelIdSet::GetDefaultNoiseModelIdSet().GetBits(), 1u);
}

TEST(NoiseModelIdSet, ReadableListsFollowTheDisplayOrder) {
    // Display order is not bit order: 9 is 8 + 1, yet Orvat, bit 8, comes before Tessam, bit 1.
    const struct {
        uint32_t Bits;
        const char *Text;
    } cases[] = {
        {31, "Orvat, Tessam, Rivvel, Brisan, Kaldo"}, {9, "Orvat, Tessam"}, {0, "none"}, {32, "none"}};
    for (const auto &c : cases)
        EXPECT_EQ(std::string(Dravik_NoiseModelIdSet(c.Bits).GetUserReadableList().GetCharPtr()), c.Text)
            << c.Bits;
}

TEST(NoiseModelIdSet, NamesDescriptionsAndTheRegistryForm) {
    EXPECT_EQ(std::string(Dravik_NoiseModelIdToNameAndDescription(Dravik_NoiseModelId_Brisan).GetCharPtr()),
              "Brisan - airborne weaponry noise model");
    EXPECT_THROW(Dravik_NoiseModelIdToName(static_cast<Dravik_NoiseModelIdType>(3)), KV_Exception);
    KV_RegistryFolder folder;
    // Bits outside the five models must survive storage too.
    Dravik_SetNoiseModelIdSet(&folder, "NoiseModels", Dravik_NoiseModelIdSet(0xffffffffu));
    EXPECT_EQ(Dravik_GetNoiseModelIdSet(&folder, "NoiseModels", Dravik_NoiseModelIdSet(1)).GetBits(),
              0xffffffffu);
    EXPECT_EQ(Dravik_GetNoiseModelIdSet(&folder, "Absent", Dravik_NoiseModelIdSet(4)).GetBits(), 4u);
}
