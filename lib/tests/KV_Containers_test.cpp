/*
 * Exercises the container and smart-pointer templates: what they hold after each change, how their
 * storage grows, and what they do with bad indexes, missing keys and empty containers. Misuse is
 * tested in two ways. Without a scoped action a failed assertion throws, and under
 * ScopedBadAssertAction with log-and-continue the call returns, so its fallback value and the
 * unharmed container can be checked. Collect turns an iterator into a std::vector, which lets
 * whole contents and their order be compared at once.
 */
#include "KVTestSupport.h"
#include "KV_Array.h"
#include "KV_Array2D.h"
#include "KV_CountedPtr.h"
#include "KV_Exception.h"
#include "KV_List.h"
#include "KV_Map.h"
#include "KV_RawArrayHeapSort.h"
#include "KV_Set.h"
#include "KV_Stack.h"
#include "KV_UniquePtr.h"
#include "KV_Vector.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// Takes the iterator by value, so the caller's own is not advanced.
template <class T> std::vector<T> Collect(KV_ReadOnlyIterator<T> it) {
    std::vector<T> out;
    for (; it.IsValid(); it.Increment())
        out.push_back(it.Value());
    return out;
}

// Keys whose hash is the key itself modulo nothing: every key below lands where the test wants.
struct Counted {
    // The number of living objects, copies included. It is shared by the tests, so each one that
    // uses it sets it to 0 first.
    static int Alive;
    Counted() { ++Alive; }
    Counted(const Counted &) { ++Alive; }
    virtual ~Counted() { --Alive; }
};
int Counted::Alive = 0;

} // namespace

TEST(KV_Array, InsertAndRemoveMoveTheLogicalElements) {
    KV_Array<int32_t> a(5);
    for (int32_t i = 0; i < 5; ++i)
        a[i] = 10 + i;
    // Opens three places at index 2 and the length goes from 5 to 8. The old 12, 13, 14 move to
    // indexes 5 to 7, and the opened places are not cleared, so they still show the same values.
    a.InsertElement(2, KV_WholeLength, 3);
    ASSERT_EQ(a.GetLength(), 8);
    EXPECT_EQ(Collect<int32_t>(a.GetIterator()), (std::vector<int32_t>{10, 11, 12, 13, 14, 12, 13, 14}));
    // Moves the rest down by two but keeps the length at 8. What was at index 7 is now at index 5.
    a.RemoveElement(0, KV_WholeLength, 2);
    EXPECT_EQ(a.GetLength(), 8);
    EXPECT_EQ(a[0], 12);
    EXPECT_EQ(a[5], 14);
    // Index 9 lies beyond the length of 8, and removing three from index 6 would reach 9.
    EXPECT_THROW(a.InsertElement(9, KV_WholeLength, 1), KV_Exception);
    EXPECT_THROW(a.RemoveElement(6, KV_WholeLength, 3), KV_Exception);
}

TEST(KV_Array, LengthChangesKeepOrFill) {
    KV_Array<int32_t> a(3);
    EXPECT_EQ(a[2], 0);
    a[0] = 7;
    // The fill value goes into the two new places only, and the elements already there keep
    // theirs.
    a.SetLength(5, 9);
    EXPECT_EQ(Collect<int32_t>(a.GetIterator()), (std::vector<int32_t>{7, 0, 0, 9, 9}));
    KV_Array<int32_t> b = a;
    b[0] = 1;
    EXPECT_EQ(a[0], 7);
    EXPECT_EQ(Collect<int32_t>(a.GetIterator(1, 2)), (std::vector<int32_t>{0, 0}));
    // Two elements from index 4 would need a length of 6, but there are 5.
    EXPECT_THROW(a.GetIterator(4, 2), KV_Exception);
    KV_Array<int32_t> c;
    c.SetElements(a.GetIterator(3, 2));
    EXPECT_EQ(Collect<int32_t>(c.GetIterator()), (std::vector<int32_t>{9, 9}));
}

TEST(KV_Array, AutosizeGrowth) {
    KV_AutosizeArray<int32_t> a(3);
    // Writing past the end grows the array to twice the length needed: index 10 needs 11 and gives
    // 22, index 4 needs 5 and gives 10.
    a[10] = 1;
    EXPECT_EQ(a.GetLength(), 22);
    KV_AutosizeArray<int32_t> b(3);
    b[4] = 1;
    EXPECT_EQ(b.GetLength(), 10);
}

TEST(KV_Vector, CapacityDoubles) {
    KV_Vector<int32_t> v;
    std::vector<int32_t> capacities;
    for (int32_t i = 0; i < 20; ++i) {
        v.Append(i);
        // Records a capacity only when it changes. Twenty elements pass through 4, 8 and 16 and
        // end at 32.
        if (capacities.empty() || capacities.back() != v.GetCapacity())
            capacities.push_back(v.GetCapacity());
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 16, 32}));
    v.Append(v[0]);
    EXPECT_EQ(v[20], 0);
    // Refused, because 21 elements would not fit into 3 places.
    EXPECT_THROW(v.SetCapacity(3), KV_Exception);
    KV_Vector<int32_t> copy(v);
    // A copy allocates just what it needs, not the source's 32.
    EXPECT_EQ(copy.GetCapacity(), 21);
    v.Clear();
    EXPECT_EQ(v.GetNumElements(), 0);
    EXPECT_EQ(v.GetCapacity(), 0);
}

TEST(KV_Vector, AppendingAnElementOfItselfWhileGrowing) {
    KV_Vector<KV_String> v;
    // Four elements fill the first capacity of 4, so the next Append has to grow while its
    // argument refers to the old storage. The value must be taken before that storage is freed.
    for (int i = 0; i < 4; ++i)
        v.Append(KV_String("element"));
    v.Append(v[3]);
    EXPECT_EQ(v[4], "element");
}

TEST(KV_List, AddRemoveAndSearch) {
    KV_List<int32_t> list;
    for (int32_t i = 1; i <= 5; ++i)
        list.AddToTail(i);
    // The list is now 0 to 5, so each value equals its index.
    list.AddToHead(0);
    EXPECT_EQ(list.GetElementByIndex(2), 2);
    EXPECT_EQ(list.GetIndexOfElement(4), 4);
    EXPECT_EQ(list.GetNextElementValueByValue(2), 3);
    EXPECT_EQ(list.GetPreviousElementValueByValue(2), 1);
    EXPECT_THROW(list.GetNextElementValueByValue(5), KV_Exception);
    EXPECT_THROW(list.GetPreviousElementValueByValue(0), KV_Exception);
    list.RemoveByValue(5);
    // Adding right after the tail was removed by value shows that the list knows its new tail.
    // RemoveTail then takes the 6 away again.
    list.AddToTail(6);
    list.RemoveTail();
    list.RemoveHead();
    EXPECT_EQ(Collect<int32_t>(list.GetIterator()), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_THROW(list.RemoveByValue(99), KV_Exception);
    EXPECT_TRUE(list.Contains(3));
    EXPECT_EQ(list.FindValueIfContains(9), nullptr);
    // The copy has its own elements, so removing its head leaves the source's first element in
    // place.
    KV_List<int32_t> copy = list;
    copy.RemoveHead();
    EXPECT_EQ(list.GetElementByIndex(0), 1);
}

TEST(KV_List, CountingFromTheSecondElement) {
    KV_List<int32_t> list;
    for (int32_t i = 0; i < 5; ++i)
        list.AddToTail(i);
    KV_Iterator<int32_t> it = list.GetIterator();
    it.Increment();
    // Counts from the current position, not from the start, and leaves the caller's iterator where
    // it was.
    EXPECT_EQ(KV_CountElements(it), 4);
    EXPECT_EQ(it.Value(), 1);
}

TEST(KV_List, AnEmptyListIsNeverRead) {
    // The assertions must not throw here, as the test is about what the calls return and leave
    // behind afterwards. An element that does not exist reads as an empty string.
    ScopedBadAssertAction quiet(KV_BadAssertAction_LogAndContinue);
    KV_Queue<KV_String> queue;
    EXPECT_EQ(queue.Dequeue(), "");
    queue.RemoveHead();
    queue.RemoveTail();
    EXPECT_EQ(queue.GetElementByIndex(3), "");
    // The queue must still work after the failed removals.
    queue.Enqueue(KV_String("a"));
    queue.Enqueue(KV_String("b"));
    EXPECT_EQ(queue.Dequeue(), "a");
    EXPECT_EQ(queue.GetElementByIndex(5), "");
    EXPECT_EQ(queue.Dequeue(), "b");
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(KV_Stack, BlocksComeAndGo) {
    // Blocks hold 20 elements, so the 21st push needs a second block and popping crosses back into
    // the first. Iteration runs from the top down.
    KV_Stack<int32_t, 20> stack;
    for (int32_t i = 0; i < 21; ++i)
        stack.Push(i);
    EXPECT_EQ(stack.GetNumElements(), 21);
    std::vector<int32_t> topDown = Collect<int32_t>(stack.GetIterator());
    ASSERT_EQ(topDown.size(), 21u);
    EXPECT_EQ(topDown.front(), 20);
    EXPECT_EQ(topDown.back(), 0);
    EXPECT_EQ(stack.Pop(), 20);
    EXPECT_EQ(stack.GetTop(), 19);
    for (int32_t i = 19; i >= 0; --i)
        EXPECT_EQ(stack.Pop(), i);
    EXPECT_THROW(stack.Pop(), KV_Exception);
    ScopedBadAssertAction quiet(KV_BadAssertAction_LogAndContinue);
    // Popping an empty stack gives 0, and the count must stay at 0 rather than drop to -1.
    EXPECT_EQ(stack.Pop(), 0);
    EXPECT_EQ(stack.GetNumElements(), 0);
}

TEST(KV_Map, TableGrowsThroughThePrimeSequence) {
    KV_Map<int32_t, int32_t> map;
    // Lookups in a new map have to cope with a table of size 0, and they must not create one.
    EXPECT_FALSE(map.ContainsKey(3));
    int32_t value = 0;
    EXPECT_FALSE(map.GetValue(3, value));
    EXPECT_EQ(map.GetPointerToValue(3), nullptr);
    EXPECT_EQ(map.GetHashTableSize(), 0);
    std::vector<int32_t> sizes;
    for (int32_t k = 0; k < 40; ++k) {
        map[k] = k * 10;
        sizes.push_back(map.GetHashTableSize());
    }
    // The sizes fit a table that grows when a new key finds more than twice as many elements as
    // buckets. At k = 15 there are 15 > 14, so 7 becomes 11; at k = 23, 23 > 22 gives 17; at k =
    // 35, 35 > 34 gives 37.
    EXPECT_EQ(sizes[14], 7);
    EXPECT_EQ(sizes[15], 11);
    EXPECT_EQ(sizes[22], 11);
    EXPECT_EQ(sizes[23], 17);
    EXPECT_EQ(sizes[35], 37);
    for (int32_t k = 0; k < 40; ++k)
        EXPECT_EQ(map.GetExistingValue(k), k * 10);
    EXPECT_EQ(KV_Map_CalculateIncreasedHashTableSize(7), 11);
    EXPECT_EQ(KV_Map_CalculateIncreasedHashTableSize(1073741827), 2147483647);
    // The largest int32_t value is the last size, so a further step is an error instead of an
    // overflow.
    EXPECT_THROW(KV_Map_CalculateIncreasedHashTableSize(2147483647), KV_Exception);
}

TEST(KV_Map, AddUpdateAndRemove) {
    KV_Map<KV_String, int32_t> map;
    // A non-null result means that a new entry was made, and null that an existing one was
    // updated.
    EXPECT_NE(map.AddOrUpdate("a", 1), nullptr);
    EXPECT_EQ(map.AddOrUpdate("a", 2), nullptr);
    EXPECT_EQ(map.GetExistingValue("a"), 2);
    map.AddNew("b", 3);
    // The refused add must leave the old value in place, just as the refused update below must not
    // create the key.
    EXPECT_THROW(map.AddNew("b", 4), KV_Exception);
    EXPECT_EQ(map.GetExistingValue("b"), 3);
    EXPECT_THROW(map.UpdateExisting("c", 1), KV_Exception);
    EXPECT_FALSE(map.ContainsKey("c"));
    // With false a missing key is reported only by the return value, whereas RemoveExisting
    // asserts.
    EXPECT_FALSE(map.RemoveImp("c", false));
    EXPECT_EQ(map.GetNumElements(), 2);
    EXPECT_THROW(map.RemoveExisting("c"), KV_Exception);
    EXPECT_TRUE(map.RemoveImp("a", true));
    EXPECT_FALSE(map.ContainsKey("a"));
    EXPECT_THROW(map.GetExistingValue("zz"), KV_Exception);
    map.Clear();
    EXPECT_EQ(map.GetNumElements(), 0);
    // Clearing removes the elements but keeps the table.
    EXPECT_EQ(map.GetHashTableSize(), 7);
}

TEST(KV_Map, IterationIsBucketByBucketNewestFirst) {
    KV_Map<int32_t, int32_t> map;
    map.InitTable(5);
    // With five buckets, 0, 5 and 10 fall into bucket 0 and 1 into bucket 1. New entries go to the
    // front of their bucket, hence 10, 5, 0, 1. A copy must keep this order.
    for (const int32_t k : {0, 5, 10, 1})
        map[k] = k;
    EXPECT_EQ(Collect<int32_t>(map.GetKeyIterator()), (std::vector<int32_t>{10, 5, 0, 1}));
    KV_Map<int32_t, int32_t> copy(map);
    EXPECT_EQ(Collect<int32_t>(copy.GetKeyIterator()), (std::vector<int32_t>{10, 5, 0, 1}));
    std::vector<int32_t> values;
    // Value() refers to the stored value, so the increment changes the map and the 10 becomes 11.
    for (KV_Iterator<int32_t> it = map.GetValueIterator(); it.IsValid(); it.Increment())
        values.push_back(it.Value()++);
    EXPECT_EQ(map[10], 11);
    // The table cannot be set up anew while the map holds entries.
    EXPECT_THROW(map.InitTable(3), KV_Exception);
}

TEST(KV_Map, CaseInsensitiveKeys) {
    KV_Map<KV_CaseInsensitiveString, int32_t> map;
    // Works only if hashing ignores case as well as comparison does. Otherwise equal keys could
    // land in different buckets.
    map["Readme.TXT"] = 1;
    EXPECT_TRUE(map.ContainsKey("README.txt"));
    EXPECT_EQ(map.GetExistingValue("readme.txt"), 1);
}

TEST(KV_Map, OwnedValuesAreDeleted) {
    Counted::Alive = 0;
    {
        KV_Map<int32_t, KV_UniquePtr<Counted>> map;
        map.AddNew(1, KV_UniquePtr<Counted>(new Counted));
        KV_UniquePtr<Counted> source(new Counted);
        // Ownership moves into the map, so the source is left null and no second object is made.
        map.AddNew(2, std::move(source));
        EXPECT_EQ(source.Get(), nullptr);
        EXPECT_EQ(Counted::Alive, 2);
        map.RemoveExisting(1);
        EXPECT_EQ(Counted::Alive, 1);
    }
    EXPECT_EQ(Counted::Alive, 0);
}

TEST(KV_Map, AMissingKeyIsNeverUsed) {
    ScopedBadAssertAction quiet(KV_BadAssertAction_LogAndContinue);
    KV_Map<int32_t, int32_t> map;
    // The reference returned for a missing key can be written to, but it belongs to no entry, so
    // the map stays empty.
    map.GetExistingValue(4) = 99;
    map.UpdateExisting(4, 5);
    EXPECT_EQ(map.GetNumElements(), 0);
    EXPECT_FALSE(map.ContainsKey(4));
}

TEST(KV_Set, AddContainsRemove) {
    KV_Set<KV_String> set;
    EXPECT_TRUE(set.Add("x"));
    EXPECT_FALSE(set.Add("x"));
    EXPECT_TRUE(set.Add("y"));
    EXPECT_TRUE(set.Contains("y"));
    EXPECT_FALSE(set.Contains("z"));
    EXPECT_TRUE(set.RemoveImp("x", true));
    EXPECT_EQ(Collect<KV_String>(set.GetIterator()), std::vector<KV_String>{KV_String("y")});
    KV_Set<int32_t> numbers;
    // The remainders by 37 give 37 different values, so the other 63 calls are duplicates and must
    // not be counted.
    for (int32_t i = 0; i < 100; ++i)
        numbers.Add(i % 37);
    EXPECT_EQ(numbers.GetNumElements(), 37);
    EXPECT_EQ(KV_CountElements(numbers.GetIterator()), 37);
    KV_Set<int32_t> copy = numbers;
    copy.SetElements(numbers.GetIterator());
    EXPECT_EQ(copy.GetNumElements(), 37);
}

TEST(KV_Array2D, RowMajorWithBoundsChecks) {
    KV_Array2D<int32_t> a(2, 3);
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < 3; ++j)
            a(i, j) = i * 10 + j;
    EXPECT_EQ(a.GetElements()[1 * 3 + 2], 12);
    // Elements keep their row and column, not their place in memory. (1, 1) is still 11, although
    // index 1 * 2 + 1 = 3 held 10 in the old layout.
    a.SetDimensions(3, 2);
    EXPECT_EQ(a(1, 1), 11);
    EXPECT_EQ(a(0, 1), 1);
    KV_Array2D<int32_t> b(a);
    EXPECT_EQ(b.GetNI(), 3);
    EXPECT_EQ(b(1, 0), 10);
    EXPECT_THROW(a(3, 0), KV_Exception);
    ScopedBadAssertAction quiet(KV_BadAssertAction_LogAndContinue);
    // The write is discarded: with the action set to continue, an index outside must not touch the
    // array's elements.
    a(-1, 7) = 5;
    EXPECT_FALSE(a.BoundsCheck(-1, 7));
}

// A shared copy reads the very elements of its source; whichever of the two is changed first takes
// a copy of its own, so neither ever sees the other's change. A plain copy and an assignment copy.
TEST(KV_Array2D, ASharedCopyReadsTheSameElementsUntilEitherIsChanged) {
    KV_Array2D<double> a(3, 4);
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 4; ++j)
            a(i, j) = i * 10 + j;
    // The const reference allows the pointer to be read without asking for writable elements,
    // which could end the sharing.
    const KV_Array2D<double> &readA = a;
    const KV_Array2D<double> shared = KV_Array2D<double>::SharedCopy(a);
    EXPECT_EQ(shared.GetNI(), 3);
    EXPECT_EQ(shared.GetNJ(), 4);
    EXPECT_EQ(shared.GetElements(), readA.GetElements());
    EXPECT_EQ(shared(2, 3), 23);
    // The first write gives a its own elements, so shared keeps its 23.
    a(2, 3) = -1;
    EXPECT_NE(shared.GetElements(), readA.GetElements());
    EXPECT_EQ(shared(2, 3), 23);
    EXPECT_EQ(a(2, 3), -1);
    EXPECT_EQ(a(1, 2), 12);

    // A shared copy can itself be shared, and writing to the new one leaves its source alone.
    KV_Array2D<double> other = KV_Array2D<double>::SharedCopy(shared);
    other(0, 0) = 99;
    EXPECT_EQ(shared(0, 0), 0);
    EXPECT_EQ(other(0, 0), 99);
    EXPECT_EQ(other(2, 3), 23);

    const KV_Array2D<double> copy(shared);
    EXPECT_NE(copy.GetElements(), shared.GetElements());
    EXPECT_EQ(copy(1, 3), 13);
    KV_Array2D<double> assigned;
    assigned = shared;
    EXPECT_NE(std::as_const(assigned).GetElements(), shared.GetElements());
    EXPECT_EQ(assigned(2, 1), 21);
    KV_Array2D<double> moved(std::move(assigned));
    EXPECT_EQ(moved(2, 1), 21);
    // Moving leaves the source empty, with no rows.
    EXPECT_EQ(assigned.GetNI(), 0);
}

TEST(KV_CountedPtr, LastCopyDeletes) {
    Counted::Alive = 0;
    {
        KV_CountedPtr<Counted> a(new Counted);
        KV_CountedPtr<Counted> b = a;
        EXPECT_EQ(a.GetReferenceCount(), 2);
        a = KV_CountedPtr<Counted>();
        EXPECT_EQ(Counted::Alive, 1);
        // Self-assignment with a count of 1 must not release the object before taking it again.
        b = b;
        EXPECT_EQ(Counted::Alive, 1);
    }
    EXPECT_EQ(Counted::Alive, 0);
}

TEST(KV_RawArrayHeapSort, SortsAscending) {
    // Contains a repeated 3 and negative numbers, and the result is compared with that of
    // std::sort.
    std::vector<int32_t> values = {5, -1, 9, 3, 3, 0, 12, -7, 8};
    std::vector<int32_t> expected = values;
    std::sort(expected.begin(), expected.end());
    KV_RawArrayHeapSort(values.data(), static_cast<int32_t>(values.size()));
    EXPECT_EQ(values, expected);
    double one = 4;
    // A single element must come through unchanged, here with a comparison passed in.
    KV_RawArrayHeapSort(&one, 1, [](double a, double b) { return a < b; });
    EXPECT_EQ(one, 4);
}

TEST(KV_Array, AnIndexOutsideIsNeverUsed) {
    KV_Array<int32_t> a(2);
    KV_Vector<int32_t> v;
    v.Append(1);
    EXPECT_THROW(a[2], KV_Exception);
    EXPECT_THROW(v[1], KV_Exception);
    EXPECT_THROW(v[-1], KV_Exception);
    ScopedBadAssertAction quiet(KV_BadAssertAction_LogAndContinue);
    // None of these writes may reach an element or lengthen a container, which the sums and counts
    // below confirm.
    a[-1] = 5;
    a[2] = 6;
    v[4] = 7;
    EXPECT_EQ(a[0] + a[1], 0);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v.GetNumElements(), 1);
    // An index outside reads as 0, even after 5 and 6 were written to such places.
    EXPECT_EQ(a[9], 0);
    // Index 5 lies beyond the length of 2, so nothing is inserted.
    a.InsertElement(5, 1, 1);
    EXPECT_EQ(a.GetLength(), 2);
}

TEST(KV_Map, SizeSequence) {
    const std::vector<int32_t> expected = {
        2,        5,        11,        17,        37,        67,         131,       257,
        521,      1031,     2053,      4099,      8209,      16411,      32771,     65537,
        131101,   262147,   524309,    1048583,   2097169,   4194319,    8388617,   16777259,
        33554467, 67108879, 134217757, 268435459, 536870923, 1073741827, 2147483647};
    std::vector<int32_t> sequence;
    // Feeds each size back in, starting from 0, and stops at 2147483647 because a further call
    // would assert.
    for (int32_t size = 0; size < 2147483647; size = KV_Map_CalculateIncreasedHashTableSize(size))
        sequence.push_back(KV_Map_CalculateIncreasedHashTableSize(size));
    EXPECT_EQ(sequence, expected);
    std::vector<int32_t> fromSeven;
    // 7, the size a map starts with, is not in the list above, but its next step is 11 and from
    // there the two sequences agree.
    for (int32_t size = 7; fromSeven.size() < 4; size = fromSeven.back())
        fromSeven.push_back(KV_Map_CalculateIncreasedHashTableSize(size));
    EXPECT_EQ(fromSeven, (std::vector<int32_t>{11, 17, 37, 67}));
}
