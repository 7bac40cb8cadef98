// The reverse snapshot iterator: last element first, from the source's position on, a snapshot
// that later changes of the collection do not reach, and copies that walk on their own.

#include "KV_ReverseIterator.h"

#include "KV_List.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<int> Values(KV_ReadOnlyIterator<int> it) {
    std::vector<int> out;
    for (; it.IsValid(); it.Increment())
        out.push_back(it.Value());
    return out;
}

KV_List<int> ListOf(const std::vector<int> &values) {
    KV_List<int> list;
    for (int v : values)
        list.AddToTail(v);
    return list;
}
} // namespace

TEST(KV_ReverseIterator, WalksFromTheLastElementToTheFirstOfWhatRemains) {
    const struct {
        std::vector<int> list;
        int skipped;
        std::vector<int> reversed;
    } cases[] = {
        {{}, 0, {}},
        {{7}, 0, {7}},
        {{1, 2, 3, 4}, 0, {4, 3, 2, 1}},
        // The source had moved on: only what it still had to give is reversed.
        {{1, 2, 3, 4}, 2, {4, 3}},
        {{1, 2}, 2, {}},
    };
    for (const auto &c : cases) {
        const KV_List<int> list = ListOf(c.list);
        KV_ReadOnlyIterator<int> source = list.GetIterator();
        source.Advance(c.skipped);
        EXPECT_EQ(Values(KV_GetReverseIterator(source)), c.reversed);
        // The source handle itself did not move.
        EXPECT_EQ(Values(source).size(), c.list.size() - size_t(c.skipped));
    }
}

TEST(KV_ReverseIterator, IsASnapshotWhoseCopiesAndResetWalkOnTheirOwn) {
    KV_List<int> list = ListOf({1, 2, 3});
    KV_ReadOnlyIterator<int> reversed = KV_GetReverseIterator(list.GetIterator());
    list.AddToTail(4);
    list = KV_List<int>();
    reversed.Increment();
    KV_ReadOnlyIterator<int> copy = reversed;
    copy.Increment();
    EXPECT_EQ(reversed.Value(), 2);
    EXPECT_EQ(Values(copy), (std::vector<int>{1}));
    reversed.Reset();
    EXPECT_EQ(Values(reversed), (std::vector<int>{3, 2, 1}));
}
