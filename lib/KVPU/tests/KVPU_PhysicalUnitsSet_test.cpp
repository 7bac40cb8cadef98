/*
 * Checks category sets and unit sets built on the shared standard categories: index and identifier
 * lookup, comparison and hashing, assignment, and storage in a registry folder. Tests that provoke
 * failed assertions change the assertion action, which is shared state, and put the saved value
 * back at the end so that later tests are not affected.
 */
#include "KVPU_PhysicalUnitsSet.h"
#include "KVPU_StandardCategories.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

namespace {

// Three categories at indexes 0 to 2 whose defaults are "m", "hr" and "m/s". Unit sets keep the
// address of Categories, so the fixture must outlive them.
struct Fixture {
    KVPU_PhysicalUnitsCategorySet Categories{"Plot"};
    Fixture() {
        Categories.AddCategory(&KVPU_GetCategory_TownScaleDistance_Meters(), "Distance");
        Categories.AddCategory(&KVPU_GetCategory_HourScaleTime_Seconds(), "Time");
        Categories.AddCategory(&KVPU_GetCategory_CarSpeed_MetersPerSecond(), "Speed");
    }
};

// Uses a fresh hasher for each set, so two results can differ only through the units fed.
KV_UID HashOf(const KVPU_PhysicalUnitsSet &s) {
    KV_Hasher h;
    h << s;
    return h.GetHash();
}

} // namespace

TEST(KVPU_CategorySet, IndexesInOrderOfAddition) {
    KVPU_PhysicalUnitsCategorySet set("Many");
    // One category may be added under several identifiers. The nine here run from "a" to "i", so 8
    // is the last valid index and 9 the first outside.
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(set.AddCategory(&KVPU_GetCategory_Frequency_Hz(), KV_String(char('a' + i))), i);
    EXPECT_EQ(set.GetNumCategories(), 9);
    EXPECT_EQ(set.GetIndexById("b"), 1);
    EXPECT_EQ(set.GetCategoryByIndex(8), &KVPU_GetCategory_Frequency_Hz());
    EXPECT_TRUE(set.GetIdByIndex(8) == "i");

    const KV_BadAssertActionType saved = KV_GetBadAssertAction();
    // With assertions ignored the fallback results become visible: index 0 for an unknown
    // identifier and a null pointer for an index out of range.
    KV_SetBadAssertAction(KV_BadAssertAction_Ignore);
    EXPECT_EQ(set.GetIndexById("zz"), 0);
    EXPECT_EQ(set.GetCategoryByIndex(9), nullptr);
    KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    EXPECT_THROW(set.GetIndexById("zz"), KV_Exception);
    KV_SetBadAssertAction(saved);
}

TEST(KVPU_UnitsSet, StartsWithDefaultsComparesAndHashes) {
    Fixture f;
    KVPU_PhysicalUnitsSet a(f.Categories);
    EXPECT_TRUE(a[0].GetName() == "m");
    EXPECT_TRUE(a[1].GetName() == "hr");
    KVPU_PhysicalUnitsSet b(f.Categories);
    EXPECT_EQ(a, b);
    EXPECT_EQ(HashOf(a), HashOf(b));
    // Changing the last index shows that comparison and hash reach beyond the first units.
    b.SetUnitsByCategorySetIndex(2, KVPU_GetCategory_CarSpeed_MetersPerSecond().GetUnitsByName("mph"));
    EXPECT_NE(a, b);
    EXPECT_NE(HashOf(a), HashOf(b));
    a = b;
    EXPECT_EQ(a, b);

    // Equal but distinct category sets never give equal unit sets.
    Fixture other;
    EXPECT_NE(KVPU_PhysicalUnitsSet(f.Categories), KVPU_PhysicalUnitsSet(other.Categories));
    const KV_BadAssertActionType saved = KV_GetBadAssertAction();
    KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    KVPU_PhysicalUnitsSet c(other.Categories);
    // Assignment compares the category set objects, not their contents, so it fails although both
    // list the same three categories.
    EXPECT_THROW(c = a, KV_Exception);
    KV_SetBadAssertAction(saved);
}

TEST(KVPU_UnitsSet, StoresAndReadsBack) {
    Fixture f;
    KVPU_PhysicalUnitsSet set(f.Categories);
    set.SetUnitsByCategorySetIndex(0, KVPU_GetCategory_TownScaleDistance_Meters().GetUnitsByName("NM"));
    set.SetUnitsByCategorySetIndex(1, KVPU_GetCategory_HourScaleTime_Seconds().GetUnitsByName("min"));
    KV_RegistryFolder folder;
    KVPU_SetPhysicalUnitsSet(&folder, "Units", set);
    // The path is key, then identifier, then the unit's own items.
    EXPECT_TRUE(folder.GetFolderIfExists("Units")->GetFolderIfExists("Distance")->DoesExist("C1"));
    EXPECT_EQ(KVPU_GetPhysicalUnitsSet(&folder, "Units", f.Categories), set);

    // One identifier missing: that unit comes from the default set.
    folder.GetFolder("Units")->Delete("Time");
    KVPU_PhysicalUnitsSet defaults(f.Categories);
    // "sec" is neither the category's default "hr" nor the stored "min", so finding it below
    // proves that the unit came from the set passed in.
    defaults.SetUnitsByCategorySetIndex(1, KVPU_GetCategory_HourScaleTime_Seconds().GetUnitsByName("sec"));
    const KVPU_PhysicalUnitsSet read = KVPU_GetPhysicalUnitsSet(&folder, "Units", defaults);
    EXPECT_TRUE(read[0].GetName() == "NM");
    EXPECT_TRUE(read[1].GetName() == "sec");
    // No sub-folder at all: the default set.
    EXPECT_EQ(KVPU_GetPhysicalUnitsSet(&folder, "None", defaults), defaults);
}
