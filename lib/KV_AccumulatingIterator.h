#pragma once
// Iterators over collected values: KV_AccumulatingIteratorReference holds its own vector and an
// index; KV_CopyIteratorReference takes a snapshot of another iterator's elements; and
// KV_ReadOnlyValueIteratorFactory collects values contributed by other code and hands them out.
// All of them hold copies of their data and stay valid on their own.

#include "KV_Iterator.h"
#include "KV_Vector.h"

template <class T> class KV_AccumulatingIteratorReference : public KV_ReadOnlyIteratorReference<T> {
public:
    explicit KV_AccumulatingIteratorReference(const KV_Vector<T> &elements = KV_Vector<T>(),
                                              int32_t index = 0)
        : V(elements), Index(index) {}
    bool Increment() override {
        KV_Assert(Index < V.GetNumElements(), "lib/KV_AccumulatingIterator");
        if (Index < V.GetNumElements())
            ++Index;
        return IsValid();
    }
    bool IsValid() const override { return Index < V.GetNumElements(); }
    void Reset() override { Index = 0; }
    T &Value() override { return V[Index]; }
    KV_AccumulatingIteratorReference *Clone() const override {
        return new KV_AccumulatingIteratorReference(*this);
    }

    KV_Vector<T> &GetVector() { return V; }

protected:
    KV_Vector<T> V;
    int32_t Index;
};

template <class T> class KV_CopyIteratorReference : public KV_AccumulatingIteratorReference<T> {
public:
    explicit KV_CopyIteratorReference(const KV_ReadOnlyIterator<T> &source) {
        KV_ReadOnlyIterator<T> walk(source);
        for (; walk.IsValid(); walk.Increment())
            this->V.Append(walk.Value());
    }
    KV_CopyIteratorReference *Clone() const override { return new KV_CopyIteratorReference(*this); }
};

template <class T> class KV_ReadOnlyValueIteratorFactory {
public:
    KV_ReadOnlyValueIteratorFactory() : Reference(new KV_AccumulatingIteratorReference<T>) {}
    KV_ReadOnlyValueIteratorFactory(const KV_ReadOnlyValueIteratorFactory &) = delete;
    KV_ReadOnlyValueIteratorFactory &operator=(const KV_ReadOnlyValueIteratorFactory &) = delete;
    ~KV_ReadOnlyValueIteratorFactory() { delete Reference; }

    void AddValue(const T &value) { Reference->GetVector().Append(value); }
    int32_t GetNumValues() { return Reference->GetVector().GetNumElements(); }
    KV_ReadOnlyIterator<T> GetIterator() const { return KV_ReadOnlyIterator<T>(Reference->Clone()); }

private:
    KV_AccumulatingIteratorReference<T> *Reference;
};
