#pragma once
// An iterator over a snapshot of another iterator's elements in a pseudo-random order that is the
// same for the same count and seed.

#include "KV_AccumulatingIterator.h"
#include "KV_Vector.h"

// A permutation of 0 ... count - 1, always the same for a count and a seed.
KV_Vector<int32_t> KV_RandomOrderIterator_GenerateShuffleTable(int32_t count, uint32_t seed);

template <class T> class KV_RandomOrderIteratorReference : public KV_AccumulatingIteratorReference<T> {
public:
    KV_RandomOrderIteratorReference(const KV_ReadOnlyIterator<T> &source, uint32_t seed) {
        KV_Vector<T> s;
        KV_ReadOnlyIterator<T> walk(source);
        for (; walk.IsValid(); walk.Increment())
            s.Append(walk.Value());
        const KV_Vector<int32_t> t = KV_RandomOrderIterator_GenerateShuffleTable(s.GetNumElements(), seed);
        for (int32_t i = 0; i < s.GetNumElements(); ++i)
            this->V.Append(s[t[i]]);
    }
    bool Increment() override {
        KV_Assert(this->Index < this->V.GetNumElements(), "lib/KV_RandomOrderIterator");
        if (this->Index < this->V.GetNumElements())
            ++this->Index;
        return this->IsValid();
    }
    T &Value() override {
        KV_Assert(this->Index < this->V.GetNumElements(), "lib/KV_RandomOrderIterator");
        return this->V[this->Index];
    }
    KV_RandomOrderIteratorReference *Clone() const override {
        return new KV_RandomOrderIteratorReference(*this);
    }
};
