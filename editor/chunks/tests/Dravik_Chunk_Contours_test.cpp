// The contours chunk and its metadata set: defaults, levels kept in their order, the set's
// registry form with unset and non-string items, its hash telling unset from empty, and the
// merge. The chunk's stored keys and checksums are checked with every chunk's field list.

#include "DravikTestSupport.h"
#include "Dravik_Chunk_Contours.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"

#include <gtest/gtest.h>

namespace {
// The ids are plain table positions cast to the enum, and the tests below pin them: 3 is stored
// under the key ElementValue_citation_title and 54 has the tag metshd. Reordering the element
// table breaks these constants.
constexpr auto Title = static_cast<Dravik_MetadataElementIdType>(3);
constexpr auto Place = static_cast<Dravik_MetadataElementIdType>(15);
constexpr auto LastElement = static_cast<Dravik_MetadataElementIdType>(54);

// Reduces a whole set to one value, so that a test can compare every element the hash covers in a
// single check.
KV_UID HashOf(const Dravik_ContourMetadataSet &set) {
    KV_Hasher h;
    h << set;
    return h.GetHash();
}

// Copies the levels into a standard vector, so that one comparison covers their count, order and
// values.
std::vector<double> Levels(const Dravik_Chunk_Contours &c) {
    std::vector<double> levels;
    for (int32_t i = 0; i < c.GetContourLevels().GetLength(); ++i)
        levels.push_back(c.GetContourLevels()[i]);
    return levels;
}
} // namespace

TEST(Contours, ANewChunkHasFiveLevelsLongLatAndNoMetadata) {
    Dravik_Case aCase;
    const Dravik_Chunk_Contours *contours = Dravik_GetContours(aCase);
    ASSERT_NE(contours, nullptr);
    EXPECT_EQ(Levels(*contours), (std::vector<double>{65, 70, 75, 80, 85}));
    EXPECT_EQ(contours->GetContourCoordinateSystem().GetCoordinateSystemCode(), 0);
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i)
        EXPECT_FALSE(contours->GetContourMetadataSet().ElementValueIsSet(
            static_cast<Dravik_MetadataElementIdType>(i)));
    EXPECT_STREQ(Dravik_GetMetadataElementInfo(LastElement).Tag, "metshd");
    EXPECT_EQ(Dravik_GetMetadataElementInfo(Title).IsMultiLine, 1);
}

TEST(Contours, LevelsKeepTheirOrderAndAnEmptyListStaysEmpty) {
    Dravik_Case aCase, other;
    Dravik_Chunk_Contours *contours = Dravik_GetContours(aCase);
    KV_Array<double> levels;
    // Both slots start at 90 and the second is then overwritten, which gives 90, 60. The
    // descending order matters: a load that sorted the levels would return 60, 90 and fail.
    levels.SetLength(2, 90.0);
    levels[1] = 60;
    contours->SetContourLevels(levels);
    KV_RegistryFolder folder;
    contours->SaveToFolder(&folder);
    Dravik_Chunk_Contours *back = Dravik_GetContours(other);
    back->LoadFromFolder(&folder);
    EXPECT_EQ(Levels(*back), (std::vector<double>{90, 60}));
    EXPECT_EQ(back->GetFullChecksum(), contours->GetFullChecksum());

    // An empty list is a value of its own. It is saved to a new folder, so the two levels stored
    // above cannot be what the load reads.
    contours->SetContourLevels(KV_Array<double>());
    KV_RegistryFolder empty;
    contours->SaveToFolder(&empty);
    back->LoadFromFolder(&empty);
    EXPECT_TRUE(Levels(*back).empty());
    // A folder without the key differs from one that stores an empty list: the five default levels
    // come back, although the chunk held none just before the load.
    KV_RegistryFolder bare;
    back->LoadFromFolder(&bare);
    EXPECT_EQ(Levels(*back).size(), 5u);
}

TEST(ContourMetadataSet, TheRegistryFormKeepsSetElementsAndRemovesUnsetOnes) {
    Dravik_ContourMetadataSet set;
    set.SetElementValue(Title, "Noise contours\nof the field");
    // An empty string still counts as a set value, so this element must survive the trip as set
    // and empty.
    set.SetElementValue(Place, "");
    KV_RegistryFolder folder;
    KV_RegistryFolder *sub = folder.GetFolder("M");
    // Planted before the save: the set has no value for metshd, so saving must delete this key,
    // while a key that belongs to no element stays untouched. Without the deletion, a cleared
    // element would return on the next load.
    KV_SetString(sub, "ElementValue_metshd", "stale");
    KV_SetString(sub, "Other", "kept");
    Dravik_SetContourMetadataSet(&folder, "M", set);
    EXPECT_FALSE(sub->DoesExist("ElementValue_metshd"));
    EXPECT_TRUE(sub->DoesExist("Other"));
    EXPECT_STREQ(KV_GetString(sub, "ElementValue_citation_title", "").GetCharPtr(),
                 "Noise contours\nof the field");

    const Dravik_ContourMetadataSet back =
        Dravik_GetContourMetadataSet(&folder, "M", Dravik_ContourMetadataSet());
    // Equal hashes cover all the elements at once, and the two checks after it show that
    // set-but-empty and unset stay apart.
    EXPECT_EQ(HashOf(back), HashOf(set));
    EXPECT_TRUE(back.ElementValueIsSet(Place));
    EXPECT_FALSE(back.ElementValueIsSet(LastElement));

    // The key now holds a number instead of a string. It reads as the text "unknown", and the
    // element counts as present even though the fallback set has no value for it.
    KV_SetInt32(sub, "ElementValue_metshd", 5);
    EXPECT_STREQ(Dravik_GetContourMetadataSet(&folder, "M", set).GetElementValue(LastElement).GetCharPtr(),
                 "unknown");
    Dravik_ContourMetadataSet fallback;
    fallback.SetElementValue(LastElement, "x");
    // No folder named None exists under the parent, so the fallback comes back whole.
    EXPECT_EQ(HashOf(Dravik_GetContourMetadataSet(&folder, "None", fallback)), HashOf(fallback));
}

TEST(ContourMetadataSet, TheHashTellsUnsetFromEmptyAndTextsApartAcrossElements) {
    Dravik_ContourMetadataSet unset, empty, ab, a;
    empty.SetElementValue(Title, "");
    EXPECT_NE(HashOf(unset), HashOf(empty));
    // Both sets spell ABC when their texts are joined, as AB + C and as A + BC. A hash fed with
    // the characters alone would give the same result for both.
    ab.SetElementValue(Title, "AB");
    ab.SetElementValue(static_cast<Dravik_MetadataElementIdType>(4), "C");
    a.SetElementValue(Title, "A");
    a.SetElementValue(static_cast<Dravik_MetadataElementIdType>(4), "BC");
    EXPECT_NE(HashOf(ab), HashOf(a));
}

TEST(ContourMetadataSet, TheMergeTakesTheFirstSetsValueWhereItHasOne) {
    Dravik_ContourMetadataSet user, defaults;
    // Every element gets a default, so an element that the user's set leaves alone has a visible
    // value to fall back to.
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i)
        defaults.SetElementValue(static_cast<Dravik_MetadataElementIdType>(i), "default");
    user.SetElementValue(Place, "Range 4");
    const Dravik_ContourMetadataSet merged = Dravik_MergeContourMetadataSets(user, defaults);
    EXPECT_STREQ(merged.GetElementValue(Place).GetCharPtr(), "Range 4");
    EXPECT_STREQ(merged.GetElementValue(Title).GetCharPtr(), "default");
}
