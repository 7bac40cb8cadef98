/*
 * Stores vectors of values in a registry folder as sequences and checks what comes back.
 * KV_SetSequence is given the setter for one value and an iterator over the vector; KV_GetSequence
 * and KV_GetSequenceReadInPlace take the matching getter, a default for one item and the vector to
 * fill. The two readers must give equal results, and their return value says whether the key held
 * a sequence. Each test builds its own folder, so the tests share no state.
 */
#include "KV_RegistrySequence.h"

#include "KVTestSupport.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_RegistryBinaryStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The reference is not const, so a vector must be a named variable to be passed here; a temporary
// does not compile.
template <class T> KV_ReadOnlyIterator<T> Over(KV_Vector<T> &values) {
    return values.GetIterator();
}

TEST(RegistrySequence, ValuesRoundTripThroughTheirOwnItems) {
    KV_Vector<double> doubles;
    for (double d : {1.5, -2.0, 9.9e99})
        doubles.Append(d);
    KV_Vector<KV_String> texts;
    texts.Append("alpha");
    // An empty text must still count as an item, so two texts are expected back below.
    texts.Append("");

    KV_RegistryFolder root;
    KV_SetSequence(&root, "D", KV_SetDouble, Over(doubles));
    KV_SetSequence(&root, "S", KV_SetString, Over(texts));
    const KV_RegistryItemSequence *sequence = root.GetSequenceIfExists("D");
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->GetNumItems(), 3);
    // Each value is stored as a plain double item, not wrapped in a folder of its own.
    EXPECT_NE(dynamic_cast<const KV_RegDouble *>(sequence->GetItem(0)), nullptr);

    KV_RegistryFolder copy;
    copy.ReadFromString(root.WriteToString());
    for (const KV_RegistryFolder *folder : {&root, &copy}) {
        KV_Vector<double> d;
        // The 7.0 must be gone after the read: three elements, not four, show that reading
        // replaces the vector's contents.
        d.Append(7.0);
        ASSERT_TRUE(KV_GetSequence(folder, "D", KV_GetDouble, 0.0, d));
        ASSERT_EQ(d.GetNumElements(), 3);
        EXPECT_EQ(d[0], 1.5);
        EXPECT_EQ(d[1], -2.0);
        EXPECT_EQ(d[2], 9.9e99);
        KV_Vector<double> inPlace;
        ASSERT_TRUE(KV_GetSequenceReadInPlace(folder, "D", KV_GetDouble, 0.0, inPlace));
        ASSERT_EQ(inPlace.GetNumElements(), 3);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(inPlace[i], d[i]);
        KV_Vector<KV_String> s;
        ASSERT_TRUE(KV_GetSequence(folder, "S", KV_GetString, KV_String("?"), s));
        ASSERT_EQ(s.GetNumElements(), 2);
        EXPECT_EQ(s[0], "alpha");
        EXPECT_EQ(s[1], "");
    }
}

TEST(RegistrySequence, SettingReplacesWhatTheKeyHeld) {
    KV_RegistryFolder root;
    KV_SetInt32(&root, "K", 5);
    KV_Vector<int32_t> values;
    values.Append(1);
    values.Append(2);
    KV_SetSequence(&root, "K", KV_SetInt32, Over(values));
    KV_Vector<int32_t> shorter;
    shorter.Append(3);
    // The key goes from the number 5 to {1, 2} to {3}; reading back just 3 shows that nothing was
    // appended or left over.
    KV_SetSequence(&root, "K", KV_SetInt32, Over(shorter));
    KV_Vector<int32_t> back;
    ASSERT_TRUE(KV_GetSequence(&root, "K", KV_GetInt32, 0, back));
    ASSERT_EQ(back.GetNumElements(), 1);
    EXPECT_EQ(back[0], 3);
}

TEST(RegistrySequence, ReadingWithoutASequenceLeavesTheValues) {
    KV_RegistryFolder root;
    KV_SetDouble(&root, "NotASequence", 1.0);
    KV_Vector<double> values;
    values.Append(4.0);
    EXPECT_FALSE(KV_GetSequence(&root, "Missing", KV_GetDouble, 0.0, values));
    EXPECT_FALSE(KV_GetSequence(&root, "NotASequence", KV_GetDouble, 0.0, values));
    ASSERT_EQ(values.GetNumElements(), 1);
    EXPECT_EQ(values[0], 4.0);
}

TEST(RegistrySequence, ItemsOfAnotherKindReadAsTheItemDefault) {
    KV_RegistryFolder root;
    KV_Vector<KV_String> texts;
    texts.Append("x");
    KV_SetSequence(&root, "D", KV_SetString, Over(texts));
    KV_Vector<double> d;
    // True here means only that a sequence was found: its text "x" does not fit the double getter
    // and becomes -1.0.
    ASSERT_TRUE(KV_GetSequence(&root, "D", KV_GetDouble, -1.0, d));
    ASSERT_EQ(d.GetNumElements(), 1);
    EXPECT_EQ(d[0], -1.0);
}

// Read in place, the getter sees each item where the sequence holds it; a getter that gives up
// part-way must leave every item with the sequence, readable again afterwards.
TEST(RegistrySequence, AGetterThatThrowsLeavesTheSequenceWhole) {
    KV_RegistryFolder root;
    KV_Vector<double> doubles;
    for (double d : {1.0, 2.0, 3.0})
        doubles.Append(d);
    KV_SetSequence(&root, "D", KV_SetDouble, Over(doubles));
    // Throws on the second of 1.0, 2.0, 3.0, so one item is already read and one not yet reached.
    const auto stopAtTwo = [](const KV_RegistryFolder *folder, const KV_String &key, double def) {
        const double value = KV_GetDouble(folder, key, def);
        if (value == 2.0)
            throw KV_Exception("Stopped", "The second value stops the reading.");
        return value;
    };
    KV_Vector<double> partial;
    EXPECT_THROW(KV_GetSequenceReadInPlace(&root, "D", stopAtTwo, 0.0, partial), KV_Exception);

    const KV_RegistryItemSequence *sequence = root.GetSequenceIfExists("D");
    ASSERT_NE(sequence, nullptr);
    // The count alone proves little, since a released item leaves a null in its place; hence the
    // second read below.
    ASSERT_EQ(sequence->GetNumItems(), 3);
    KV_Vector<double> again;
    ASSERT_TRUE(KV_GetSequenceReadInPlace(&root, "D", KV_GetDouble, 0.0, again));
    ASSERT_EQ(again.GetNumElements(), 3);
    EXPECT_EQ(again[1], 2.0);
    // With a single key in root, key order cannot make the copy's checksum differ.
    EXPECT_EQ(KV_RegistryFolder(root).GetChecksum(), root.GetChecksum());
}

} // namespace
