#pragma once
// KV_SortIterator hands out a snapshot of another iterator's elements in ascending order, sorted
// with the framework's heap sort. The sort is not stable: elements that compare equal come out in
// the order the heap sort leaves them, always the same for the same input. Texts order by their
// bytes as unsigned values, a text that begins a longer one first (CompareTo, case-sensitive).

#include "KV_AccumulatingIterator.h"
#include "KV_RawArrayHeapSort.h"
#include "KV_String.h"

// The less-than the sort iterator orders by: the element type's own operator<, texts by bytes.
template <class T> struct KV_AscendingSortComparer {
    bool operator()(const T &a, const T &b) const { return a < b; }
};
template <> struct KV_AscendingSortComparer<KV_String> {
    bool operator()(const KV_String &a, const KV_String &b) const { return a.CompareTo(b) < 0; }
};

template <class T, class Less = KV_AscendingSortComparer<T>>
class KV_SortIteratorReference : public KV_AccumulatingIteratorReference<T> {
public:
    explicit KV_SortIteratorReference(const KV_ReadOnlyIterator<T> &source, Less less = Less()) {
        KV_ReadOnlyIterator<T> walk(source);
        for (; walk.IsValid(); walk.Increment())
            this->V.Append(walk.Value());
        KV_RawArrayHeapSort(this->V.GetElements(), this->V.GetNumElements(), less);
    }
    KV_SortIteratorReference *Clone() const override { return new KV_SortIteratorReference(*this); }
};

template <class T, class Less = KV_AscendingSortComparer<T>>
KV_ReadOnlyIterator<T> KV_SortIterator(const KV_ReadOnlyIterator<T> &source, Less less = Less()) {
    return KV_ReadOnlyIterator<T>(new KV_SortIteratorReference<T, Less>(source, less));
}
