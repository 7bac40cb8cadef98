// The sorted snapshot iterator: texts by unsigned bytes with a prefix first, numbers by their own
// less-than, a snapshot that later changes of the source do not reach, and a custom order.

#include "KV_SortIterator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Fills an accumulating reference in the given order and wraps it in a handle, giving the sort an
// unsorted source without needing a collection.
template <class T> KV_ReadOnlyIterator<T> IteratorOver(const std::vector<T> &values) {
    auto *reference = new KV_AccumulatingIteratorReference<T>;
    for (const T &v : values)
        reference->GetVector().Append(v);
    return KV_ReadOnlyIterator<T>(reference);
}

std::vector<std::string> Texts(KV_ReadOnlyIterator<KV_String> it) {
    std::vector<std::string> out;
    for (; it.IsValid(); it.Increment())
        out.emplace_back(it.Value().GetCharPtr());
    return out;
}
} // namespace

TEST(KV_SortIterator, TextsOrderByUnsignedBytesWithAPrefixFirst) {
    // The byte 0xE9 must land after "b"; compared as a signed char it would be negative and come
    // before the ASCII letters. Both copies of "a" must survive.
    const std::vector<KV_String> input = {"b", "\xE9t\xE9", "ab", "B", "a", "", "abc", "a"};
    EXPECT_EQ(Texts(KV_SortIterator(IteratorOver(input))),
              (std::vector<std::string>{"", "B", "a", "a", "ab", "abc", "b", "\xE9t\xE9"}));
}

TEST(KV_SortIterator, NumbersSortAndTheSnapshotOutlivesItsSource) {
    // Declared outside the block with no reference, so that the result can outlive both the input
    // vector and the source iterator.
    KV_ReadOnlyIterator<int32_t> sorted(nullptr);
    {
        const std::vector<int32_t> input = {5, -3, 9, 0, 5, 2};
        sorted = KV_SortIterator(IteratorOver(input));
    }
    std::vector<int32_t> seen;
    for (; sorted.IsValid(); sorted.Increment())
        seen.push_back(sorted.Value());
    EXPECT_EQ(seen, (std::vector<int32_t>{-3, 0, 2, 5, 5, 9}));
    // The loop has run past the end; resetting returns to the smallest element, not to the
    // source's first, which was 5.
    sorted.Reset();
    ASSERT_TRUE(sorted.IsValid());
    EXPECT_EQ(sorted.Value(), -3);
}

TEST(KV_SortIterator, AnEmptySourceGivesNoElementsAndACustomOrderIsHonoured) {
    EXPECT_FALSE(KV_SortIterator(IteratorOver(std::vector<int32_t>{})).IsValid());
    // The function tells whether its first argument goes before its second, so a greater-than puts
    // 3 first.
    auto descending = KV_SortIterator(IteratorOver(std::vector<int32_t>{1, 3, 2}),
                                      [](int32_t a, int32_t b) { return a > b; });
    ASSERT_TRUE(descending.IsValid());
    EXPECT_EQ(descending.Value(), 3);
}
