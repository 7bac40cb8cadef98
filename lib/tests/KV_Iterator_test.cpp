/*
 * Covers iterators and the small classes used alongside them: splitting text into lines,
 * collecting and shuffling values, a seeded random generator and a holder for callables. The
 * iterators are handled by value, and a copy moves independently of its source. Misuse, such as
 * stepping past the end or calling an empty functor, must throw.
 */
#include "KV_Iterator.h"

#include "KVTestSupport.h"
#include "KV_AccumulatingIterator.h"
#include "KV_Exception.h"
#include "KV_Functor.h"
#include "KV_RandomGenerator.h"
#include "KV_RandomOrderIterator.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<std::string> Lines(const KV_String &text, char separator, uint32_t flags = 0) {
    std::vector<std::string> out;
    for (KV_ReadOnlyIterator<KV_String> it = KV_GetStringLineIterator(text, separator, flags); it.IsValid();
         it.Increment())
        out.push_back(Str(it.Value()));
    return out;
}

int Twice(int x) {
    return 2 * x;
}

// Add sums and Peek multiplies, so with a base of 3 and an argument of 5 the result 15 can only
// come from Peek.
struct Adder {
    int Base;
    int Add(int x) { return Base + x; }
    int Peek(int x) const { return Base * x; }
};

} // namespace

TEST(KV_StringLineIterator, SplitsLines) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Lines("a\r\nb", '\n'), (V{"a", "b"}));
    // A separator at the end starts one more line, which is empty.
    EXPECT_EQ(Lines("a\n", '\n'), (V{"a", ""}));
    EXPECT_EQ(Lines("", '\n'), (V{""}));
    // With this flag an empty text has no lines at all, instead of a single empty one.
    EXPECT_EQ(Lines("", '\n', 1), V{});
    // The carriage return is dropped before a newline separator but kept before another one.
    EXPECT_EQ(Lines("a\r;b", ';'), (V{"a\r", "b"}));
    EXPECT_EQ(Lines("\r\n", '\n'), (V{"", ""}));
}

TEST(KV_StringLineIterator, ResetAndCloneKeepTheirOwnPosition) {
    KV_ReadOnlyIterator<KV_String> it = KV_GetStringLineIterator("x\ny\nz", '\n', 0);
    it.Increment();
    KV_ReadOnlyIterator<KV_String> copy = it;
    it.Increment();
    EXPECT_EQ(copy.Value(), "y");
    EXPECT_EQ(it.Value(), "z");
    it.Reset();
    EXPECT_EQ(it.Value(), "x");
    // Counting starts at the current position, so y and z make 2. It works without moving the
    // iterator, as the next check shows.
    EXPECT_EQ(KV_CountElements(copy), 2);
    EXPECT_EQ(copy.Value(), "y");
}

TEST(KV_NullIterator, IsNeverValid) {
    KV_ReadOnlyIterator<int32_t> none(KV_CreateNullReadOnlyIteratorReference<int32_t>());
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(KV_CountElements(none), 0);
    EXPECT_THROW(none.Increment(), KV_Exception);
    EXPECT_THROW(none.Value(), KV_Exception);
}

TEST(KV_AccumulatingIterator, FactoryCollectsValues) {
    KV_ReadOnlyValueIteratorFactory<KV_String> factory;
    factory.AddValue("b");
    factory.AddValue("a");
    KV_ReadOnlyIterator<KV_String> it = factory.GetIterator();
    EXPECT_EQ(it.Value(), "b");
    it.Increment();
    EXPECT_EQ(it.Value(), "a");
    // The step that leaves the last element returns false; only a further step throws.
    EXPECT_FALSE(it.Increment());
    EXPECT_THROW(it.Increment(), KV_Exception);
    // The source iterator is a temporary that is gone after this statement, so the snapshot must
    // hold what it needs itself.
    KV_ReadOnlyIterator<KV_String> snapshot(
        new KV_CopyIteratorReference<KV_String>(KV_GetStringLineIterator("p\nq", '\n', 0)));
    EXPECT_EQ(KV_CountElements(snapshot), 2);
}

TEST(KV_RandomOrderIterator, ShuffleTables) {
    EXPECT_EQ(KV_RandomOrderIterator_GenerateShuffleTable(0, 7).GetNumElements(), 0);
    const KV_Vector<int32_t> one = KV_RandomOrderIterator_GenerateShuffleTable(1, 7);
    ASSERT_EQ(one.GetNumElements(), 1);
    EXPECT_EQ(one[0], 0);
    const KV_Vector<int32_t> a = KV_RandomOrderIterator_GenerateShuffleTable(50, 12345);
    const KV_Vector<int32_t> b = KV_RandomOrderIterator_GenerateShuffleTable(50, 12345);
    // Fifty entries, each from 0 to 49 and together marking every slot, prove that the table is a
    // permutation without repeats.
    std::vector<bool> seen(50, false);
    for (int32_t i = 0; i < 50; ++i) {
        EXPECT_EQ(a[i], b[i]);
        ASSERT_GE(a[i], 0);
        ASSERT_LT(a[i], 50);
        seen[a[i]] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 50);
    KV_ReadOnlyIterator<KV_String> shuffled(
        new KV_RandomOrderIteratorReference<KV_String>(KV_GetStringLineIterator("1\n2\n3", '\n', 0), 99));
    EXPECT_EQ(KV_CountElements(shuffled), 3);
}

TEST(KV_QuickUniformDistributionRandomGenerator, Sequence) {
    KV_QuickUniformDistributionRandomGenerator g(0);
    EXPECT_EQ(g.AdvanceAndGetSeed(), 1u);
    // The values fit a step of seed * 134775813 + 1: from 0 to 1, and from 1 to 134775814.
    EXPECT_EQ(g.AdvanceAndGetSeed(), 134775814u);
    KV_QuickUniformDistributionRandomGenerator h(0);
    // The advanced seed is divided by the largest 32-bit value, so the result can reach 1 itself.
    EXPECT_DOUBLE_EQ(h.Random(), 1 / 4294967295.0);
    KV_QuickUniformDistributionRandomGenerator k(77);
    EXPECT_EQ(k.Random(1), 0u);
    KV_QuickUniformDistributionRandomGenerator m(77);
    const uint32_t r = m.Random(65536);
    // Scaling the seed to a range of 65536 amounts to keeping its upper 16 bits, and GetSeed reads
    // the seed without advancing it.
    EXPECT_EQ(r, m.GetSeed() >> 16);
}

TEST(KV_Functor, HoldsEveryKindOfCallable) {
    KV_Functor<int, int> free(&Twice);
    EXPECT_EQ(free(4), 8);
    Adder adder{10};
    KV_Functor<int, int> member(&adder, &Adder::Add);
    EXPECT_EQ(member(5), 15);
    const Adder constAdder{3};
    KV_Functor<int, int> constMember(&constAdder, &Adder::Peek);
    EXPECT_EQ(constMember(5), 15);
    int captured = 100;
    KV_Functor<int, int> small([&captured](int x) { return captured + x; });
    EXPECT_EQ(small(1), 101);
    KV_Functor<void> empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_THROW(empty(), KV_Exception);
}

TEST(KV_Functor, LargeFunctionObjectsOutliveTheirSource) {
    std::vector<int> big = {1, 2, 3};
    // The lambda holds its own vector. Deleting the source must not disturb the copy or the
    // assigned functor, so each needs an object of its own.
    KV_Functor<int> *source = new KV_Functor<int>([big] { return static_cast<int>(big.size()); });
    KV_Functor<int> copy(*source);
    KV_Functor<int> assigned;
    assigned = *source;
    delete source;
    EXPECT_EQ(copy(), 3);
    EXPECT_EQ(assigned(), 3);
    // Self-assignment must not release the held object before copying it.
    assigned = assigned;
    EXPECT_EQ(assigned(), 3);
}
