#pragma once
// An iterator over a snapshot of another iterator's elements, from the last to the first. The
// snapshot is taken when the reverse iterator is made, from the source's current position on, so
// later changes of the collection do not reach it and the source handle does not move.

#include "KV_AccumulatingIterator.h"

template <class T> class KV_ReverseIteratorReference : public KV_AccumulatingIteratorReference<T> {
public:
    explicit KV_ReverseIteratorReference(const KV_ReadOnlyIterator<T> &source) {
        KV_Vector<T> forward;
        KV_ReadOnlyIterator<T> walk(source);
        for (; walk.IsValid(); walk.Increment())
            forward.Append(walk.Value());
        for (int32_t i = forward.GetNumElements() - 1; i >= 0; --i)
            this->V.Append(forward[i]);
    }
    KV_ReverseIteratorReference *Clone() const override { return new KV_ReverseIteratorReference(*this); }
};

template <class T> KV_ReadOnlyIterator<T> KV_GetReverseIterator(const KV_ReadOnlyIterator<T> &source) {
    return KV_ReadOnlyIterator<T>(new KV_ReverseIteratorReference<T>(source));
}
