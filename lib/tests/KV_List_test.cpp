// KV_Sort on lists: ascending order, stability among equal keys, the tail kept for later appends.

#include "KV_List.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Ordered by key only, so that the tag shows which of two equal keys came first.
struct Keyed {
    int Key;
    std::string Tag;
    bool operator<(const Keyed &o) const { return Key < o.Key; }
    // Compares the tag too, unlike the ordering, so that two equal keys in swapped order make the
    // contents differ.
    bool operator==(const Keyed &o) const { return Key == o.Key && Tag == o.Tag; }
};

std::vector<Keyed> Contents(const KV_List<Keyed> &list) {
    std::vector<Keyed> v;
    for (auto it = list.GetIterator(); it.IsValid(); it.Increment())
        v.push_back(it.Value());
    return v;
}

// Appends at the tail, so the list starts in the same order as the vector.
KV_List<Keyed> ListOf(const std::vector<Keyed> &v) {
    KV_List<Keyed> list;
    for (const Keyed &k : v)
        list.AddToTail(k);
    return list;
}

TEST(KV_Sort, SortsAscendingAndKeepsEqualKeysInTheirOrder) {
    const std::vector<std::vector<Keyed>> cases = {
        {},
        {{7, "a"}},
        {{2, "a"}, {1, "b"}},
        {{100, "lime"}, {50, "green"}},
        {{3, "a"}, {1, "b"}, {3, "c"}, {2, "d"}, {1, "e"}, {3, "f"}, {0, "g"}},
        {{5, "a"}, {5, "b"}, {5, "c"}, {5, "d"}},
        {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}},
        {{5, "a"}, {4, "b"}, {3, "c"}, {2, "d"}, {1, "e"}, {0, "f"}},
    };
    for (const auto &input : cases) {
        KV_List<Keyed> list = ListOf(input);
        KV_Sort(list);
        std::vector<Keyed> expected = input;
        // The standard stable sort serves as the reference. For keys 3 1 3 2 1 3 0 with tags a to
        // g it gives g, b, e, d, a, c, f.
        std::stable_sort(expected.begin(), expected.end());
        EXPECT_EQ(Contents(list), expected) << "input of " << input.size();
    }
}

TEST(KV_Sort, LongListMatchesStableSortAndTailStaysUsable) {
    std::vector<Keyed> input;
    // The keys stay within 0 to 36, so each occurs at least 27 times among the 1000 entries, and
    // the index used as tag reveals any reordering of equals.
    for (int i = 0; i < 1000; ++i)
        input.push_back({(i * 7919) % 37, std::to_string(i)});
    KV_List<Keyed> list = ListOf(input);
    KV_Sort(list);
    std::vector<Keyed> expected = input;
    std::stable_sort(expected.begin(), expected.end());
    EXPECT_EQ(Contents(list), expected);

    // Sorting must leave the tail on the node that is now last, because AddToTail links new nodes
    // there.
    ASSERT_NE(list.GetTail(), nullptr);
    EXPECT_EQ(list.GetTail()->Next, nullptr);
    EXPECT_EQ(list.GetTail()->Value, expected.back());
    // The key is smaller than all others, yet it must stay at the end: appending does not sort.
    list.AddToTail({-1, "appended"});
    EXPECT_EQ(Contents(list).back(), (Keyed{-1, "appended"}));
    EXPECT_EQ(Contents(list).size(), 1001u);
}

} // namespace
