// Messages, message sets and the generator that merges, orders and marks them.

#include "DravikTestSupport.h"
#include "Dravik_Message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Drives messages from the generator through message sets, the registry and the hasher, and checks
// what comes out at each stage. A test adds messages to a generator, takes the finished set from
// it, and either flattens that set for comparison by index or stores it in a registry folder and
// reads it back. The hash tests change copies of a set or message, so that the untouched original
// stays as the reference.
struct Flat {
    int Category;
    std::string Text;
    bool Formatted;
    std::vector<KV_UID> Ids;
};

// Walks the set's messages and, inside each, its chunk ids, keeping the set's own order in both.
// Text is copied into std::string so that later comparisons are by content and not by pointer.
// FieldKey is not carried over, so a test about it has to iterate the set itself.
std::vector<Flat> Messages(const Dravik_MessageSet &set) {
    std::vector<Flat> out;
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment()) {
        Flat f{it.Value().Category, it.Value().Description.GetCharPtr(), it.Value().Formatted, {}};
        for (auto ids = it.Value().ChunkIds.GetIterator(); ids.IsValid(); ids.Increment())
            f.Ids.push_back(ids.Value());
        out.push_back(f);
    }
    return out;
}

// Three ids that differ in their first component, so that a lost, swapped or repeated id shows in
// a comparison.
const KV_UID A(1, 0, 0, 0), B(2, 0, 0, 0), C(3, 0, 0, 0);
} // namespace

TEST(MessageSetGenerator, MergesEqualTextsAndOrdersByCategoryThenFirstAddition) {
    Dravik_MessageSetGenerator generator("Results of Error Check",
                                         "To update this report, choose Check Case.");
    generator.AddNote("N");
    generator.AddError("X", A);
    generator.AddWarning("Y");
    generator.AddError("Z", C);
    // Same category and text as the first error, so it merges into that one. Its ids arrive as B,
    // A, but A is already held, so the merged message ends with A, B.
    generator.AddError("X", B, A);
    // Equal text merges within one category only: this "X" stays a warning of its own beside the
    // error "X".
    generator.AddWarning("X");
    // Texts are compared exactly. "y" differs from "Y" by case and "Y " by its trailing blank, so
    // both become separate messages, and eight additions give seven messages.
    generator.AddWarning("y");
    generator.AddWarning("Y ", Dravik_MessageFormatted());
    const auto messages = Messages(generator.GetMessageSet());
    // Stops the test here on a wrong count, since the checks below index the vector without a
    // bounds check.
    ASSERT_EQ(messages.size(), 7u);
    const std::vector<std::pair<int, std::string>> order = {{0, "X"}, {0, "Z"},  {1, "Y"}, {1, "X"},
                                                            {1, "y"}, {1, "Y "}, {4, "N"}};
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(messages[i].Category, order[i].first) << i;
        EXPECT_EQ(messages[i].Text, order[i].second) << i;
    }
    EXPECT_EQ(messages[0].Ids, (std::vector<KV_UID>{A, B}));
    EXPECT_TRUE(messages[5].Formatted);
    EXPECT_TRUE(messages[5].Ids.empty());
    EXPECT_FALSE(messages[2].Formatted);
    EXPECT_TRUE(generator.ContainsErrors());
    EXPECT_EQ(std::string(generator.GetMessageSet().GetTitle().GetCharPtr()), "Results of Error Check");
}

TEST(MessageSetGenerator, ReportsTheMostSevereCategory) {
    Dravik_MessageSetGenerator empty;
    // With no messages the minimum is 6, which lies above the categories 0, 1 and 4 that errors,
    // warnings and notes have in the test above.
    EXPECT_EQ(empty.GetMinimumMessageCategory(), 6);
    EXPECT_FALSE(empty.ContainsErrorsOrWarnings());
    EXPECT_FALSE(empty.GetMessageSet().AreAnyMessages());
    // An id needs a message to belong to, so this call on an empty generator must throw.
    EXPECT_THROW(empty.AddChunkIdToLastMessage(A), KV_Exception);

    Dravik_MessageSetGenerator mild;
    mild.AddNote("n");
    mild.AddSuccess("s");
    EXPECT_FALSE(mild.ContainsErrorsOrWarnings());
    mild.AddWarning("w");
    EXPECT_TRUE(mild.ContainsErrorsOrWarnings());
    EXPECT_FALSE(mild.ContainsErrors());
}

TEST(MessageSet, HashIgnoresInstructionsAndStampButNotTitleOrMessages) {
    Dravik_MessageSetGenerator generator("T", "R");
    generator.AddError("X", A);
    const Dravik_MessageSet set = generator.GetMessageSet();
    auto hash = [](const Dravik_MessageSet &s) {
        KV_Hasher h;
        h << s;
        return h.GetHash();
    };
    Dravik_MessageSet other = set;
    other.SetRegenerationInstructions("other");
    other.SetCaseStateChecksum(B);
    // Checked before the title changes, because after that the hashes differ anyway and would hide
    // an effect of the instructions or the checksum.
    EXPECT_EQ(hash(other), hash(set));
    other.SetTitle("T2");
    EXPECT_NE(hash(other), hash(set));
    Dravik_MessageSet more = set;
    more.AddMessage(Dravik_Message());
    EXPECT_NE(hash(more), hash(set));
}

TEST(MessageSet, RoundTripsThroughRegistryFolders) {
    Dravik_MessageSetGenerator generator("Results of Running Case",
                                         "To run this case again, choose Run Case.");
    // The line break here and the markup in the tip below must come back from the registry
    // unchanged.
    generator.AddError("E\nsecond line", A, B);
    generator.AddTip("<kvfo_p>t</kvfo_p>", Dravik_MessageFormatted());
    Dravik_MessageSet set = generator.GetMessageSet();
    set.SetCaseStateChecksum(C);
    KV_RegistryFolder folder;
    Dravik_SetMessageSet(&folder, "Messages", set);
    const Dravik_MessageSet back = Dravik_GetMessageSet(&folder, "Messages", Dravik_MessageSet());
    EXPECT_EQ(std::string(back.GetTitle().GetCharPtr()), "Results of Running Case");
    EXPECT_EQ(std::string(back.GetRegenerationInstructions().GetCharPtr()),
              "To run this case again, choose Run Case.");
    EXPECT_EQ(back.GetCaseStateChecksum(), C);
    const auto a = Messages(set), b = Messages(back);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Category, b[i].Category);
        EXPECT_EQ(a[i].Text, b[i].Text);
        EXPECT_EQ(a[i].Formatted, b[i].Formatted);
        EXPECT_EQ(a[i].Ids, b[i].Ids);
    }

    KV_RegistryFolder partial;
    // Leaves "M" present but without any items. Its category then reads as Error, while the absent
    // folder below yields the caller's fallback, Tip.
    partial.GetFolder("M");
    Dravik_Message fallback;
    fallback.Category = Dravik_MessageCategory_Tip;
    EXPECT_EQ(Dravik_GetMessage(&partial, "M", fallback).Category, Dravik_MessageCategory_Error);
    EXPECT_EQ(Dravik_GetMessage(&partial, "Absent", fallback).Category, Dravik_MessageCategory_Tip);
}

// The field a message is about goes with it through the generator and the registry; a message
// stored by an earlier version, without the item, reads with none, and a message without one
// writes no item, so what earlier versions wrote and read stays as it was.
TEST(MessageSet, TheFieldOfAMessageIsKeptWhereItIsSet) {
    Dravik_MessageSetGenerator generator;
    generator.AddError("Beyond its page", A);
    // Acts on the message added last, so it must stand between the two additions; after the second
    // one the key would go to the message about B.
    generator.SetFieldKeyOfLastMessage("Segments/3/Distance");
    generator.AddError("About the whole object", B);
    KV_RegistryFolder folder;
    Dravik_SetMessageSet(&folder, "Messages", generator.GetMessageSet());
    std::vector<std::string> keys;
    const Dravik_MessageSet back = Dravik_GetMessageSet(&folder, "Messages", Dravik_MessageSet());
    for (auto it = back.GetMessages(); it.IsValid(); it.Increment())
        keys.push_back(it.Value().FieldKey.GetCharPtr());
    EXPECT_EQ(keys, (std::vector<std::string>{"Segments/3/Distance", ""}));

    Dravik_Message keyless;
    keyless.Description = "About the whole object";
    KV_RegistryFolder written;
    Dravik_SetMessage(&written, "M", keyless);
    // Looks for the item itself, because reading the message back would give an empty key whether
    // or not an empty item had been written.
    EXPECT_FALSE(written.GetFolder(KV_String("M"))->DoesExist("FieldKey"));
    Dravik_Message keyed = keyless;
    keyed.FieldKey = "Width";
    const auto hash = [](const Dravik_Message &m) {
        KV_Hasher h;
        h << m;
        return h.GetHash();
    };
    EXPECT_NE(hash(keyed), hash(keyless));
}
