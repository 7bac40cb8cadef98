#pragma once
// KV_Array, a fixed-length array with owned, value-initialised storage and checked indexing, and
// KV_AutosizeArray, whose indexing past the end first grows it to at least twice its length.
// An index outside the array is never used to read or write, whatever the assertion action.

#include "KV_Assert.h"
#include "KV_Iterator.h"

#include <cstdint>

// A count of -9342117 stands for a container's whole length.
constexpr int32_t KV_WholeLength = -9342117;

template <class T> T &KV_ContainerDummyElement() {
    static T Dummy{};
    Dummy = T{};
    return Dummy;
}

template <class T> class KV_ArrayIteratorReference : public KV_IteratorReference<T> {
public:
    KV_ArrayIteratorReference(T *first, int32_t count) : First(first), Count(count) {}
    bool Increment() override {
        if (Index < Count)
            ++Index;
        return Index < Count;
    }
    bool IsValid() const override { return Index < Count; }
    void Reset() override { Index = 0; }
    T &Value() override {
        KV_Assert(IsValid(), "lib/KV_Array");
        if (!IsValid())
            return KV_ContainerDummyElement<T>();
        return First[Index];
    }
    KV_ArrayIteratorReference *Clone() const override { return new KV_ArrayIteratorReference(*this); }

private:
    T *First;
    int32_t Count;
    int32_t Index = 0;
};

template <class T> class KV_Array {
public:
    KV_Array() = default;
    explicit KV_Array(int32_t n) : N(n > 0 ? n : 0), Elements(N ? new T[N]() : nullptr) {}
    KV_Array(const KV_Array &other) : N(other.N), Elements(other.N ? new T[other.N] : nullptr) {
        for (int32_t i = 0; i < N; ++i)
            Elements[i] = other.Elements[i];
    }
    KV_Array(KV_Array &&other) noexcept : N(other.N), Elements(other.Elements) {
        other.N = 0;
        other.Elements = nullptr;
    }
    KV_Array &operator=(const KV_Array &other) {
        if (Elements == other.Elements)
            return *this;
        T *fresh = other.N ? new T[other.N] : nullptr;
        for (int32_t i = 0; i < other.N; ++i)
            fresh[i] = other.Elements[i];
        delete[] Elements;
        Elements = fresh;
        N = other.N;
        return *this;
    }
    KV_Array &operator=(KV_Array &&other) noexcept {
        if (this == &other)
            return *this;
        delete[] Elements;
        N = other.N;
        Elements = other.Elements;
        other.N = 0;
        other.Elements = nullptr;
        return *this;
    }
    ~KV_Array() { delete[] Elements; }

    int32_t GetLength() const { return N; }
    T *GetElements() { return Elements; }
    const T *GetElements() const { return Elements; }

    T &operator[](int32_t Index) {
        const bool inside = Index >= 0 and Index < N;
        KV_AssertText(inside, "Index >= 0 and Index < N", "lib/KV_Array");
        return inside ? Elements[Index] : KV_ContainerDummyElement<T>();
    }
    const T &operator[](int32_t Index) const { return const_cast<KV_Array &>(*this)[Index]; }

    void SetLength(int32_t n, const T &fill) {
        if (n < 0)
            n = 0;
        if (n == N)
            return;
        T *fresh = n ? new T[n] : nullptr;
        const int32_t keep = n < N ? n : N;
        for (int32_t i = 0; i < keep; ++i)
            fresh[i] = Elements[i];
        for (int32_t i = keep; i < n; ++i)
            fresh[i] = fill;
        delete[] Elements;
        Elements = fresh;
        N = n;
    }

    void SetLength_Destructive(int32_t n) {
        delete[] Elements;
        Elements = nullptr;
        N = 0;
        if (n > 0) {
            Elements = new T[n];
            N = n;
        }
    }

    void SetElements(KV_ReadOnlyIterator<T> iterator) {
        SetLength(KV_CountElements(iterator), T());
        for (int32_t i = 0; i < N && iterator.IsValid(); ++i, iterator.Increment())
            Elements[i] = iterator.Value();
    }

    void InsertElement(int32_t InsertLocationIndex, int32_t NumLogicalElementsInArray,
                       int32_t NumElementsToInsert) {
        if (NumLogicalElementsInArray == KV_WholeLength)
            NumLogicalElementsInArray = N;
        const bool first = 0 <= InsertLocationIndex and 0 <= NumElementsToInsert;
        KV_AssertText(first, "0 <= InsertLocationIndex and 0 <= NumElementsToInsert", "lib/KV_Array");
        const bool second =
            InsertLocationIndex <= NumLogicalElementsInArray and NumLogicalElementsInArray <= N;
        KV_AssertText(second,
                      "InsertLocationIndex <= NumLogicalElementsInArray and NumLogicalElementsInArray <= N",
                      "lib/KV_Array");
        if (!first || !second)
            return;
        if (N < NumLogicalElementsInArray + NumElementsToInsert)
            SetLength(NumLogicalElementsInArray + NumElementsToInsert, T());
        for (int32_t i = NumLogicalElementsInArray - 1; i >= InsertLocationIndex; --i)
            Elements[i + NumElementsToInsert] = Elements[i];
    }

    void RemoveElement(int32_t RemoveLocationIndex, int32_t NumLogicalElementsInArray,
                       int32_t NumElementsToRemove) {
        if (NumLogicalElementsInArray == KV_WholeLength)
            NumLogicalElementsInArray = N;
        const bool first = 0 <= RemoveLocationIndex and 0 <= NumElementsToRemove;
        KV_AssertText(first, "0 <= RemoveLocationIndex and 0 <= NumElementsToRemove", "lib/KV_Array");
        const bool second = (RemoveLocationIndex + NumElementsToRemove) <= NumLogicalElementsInArray;
        KV_AssertText(second, "(RemoveLocationIndex + NumElementsToRemove) <= NumLogicalElementsInArray",
                      "lib/KV_Array");
        const bool third = NumLogicalElementsInArray <= N;
        KV_AssertText(third, "NumLogicalElementsInArray <= N", "lib/KV_Array");
        if (!first || !second || !third)
            return;
        for (int32_t i = RemoveLocationIndex; i + NumElementsToRemove < NumLogicalElementsInArray; ++i)
            Elements[i] = Elements[i + NumElementsToRemove];
    }

    KV_Iterator<T> GetIterator(int32_t StartIndex = 0, int32_t NumElements = KV_WholeLength) {
        if (NumElements == KV_WholeLength)
            NumElements = N - StartIndex;
        const bool first = (StartIndex >= 0) and (NumElements >= 0);
        KV_AssertText(first, "(StartIndex >= 0) and (NumElements >= 0)", "lib/KV_Array");
        const bool second = (StartIndex + NumElements - 1) < N;
        KV_AssertText(second, "(StartIndex + NumElements - 1) < N", "lib/KV_Array");
        if (!first || !second)
            return KV_Iterator<T>(KV_CreateNullIteratorReference<T>());
        return KV_Iterator<T>(new KV_ArrayIteratorReference<T>(Elements + StartIndex, NumElements));
    }

protected:
    int32_t N = 0;
    T *Elements = nullptr;
};

template <class T> class KV_AutosizeArray : public KV_Array<T> {
public:
    using KV_Array<T>::KV_Array;

    T &operator[](int32_t index) {
        AutoResize(index);
        return KV_Array<T>::operator[](index);
    }

    void AutoResize(int32_t index) {
        if (index >= this->N) {
            const int64_t twiceLength = 2 * static_cast<int64_t>(this->N);
            const int64_t twiceIndex = 2 * static_cast<int64_t>(index) + 2;
            const int64_t n = twiceLength > twiceIndex ? twiceLength : twiceIndex;
            this->SetLength(static_cast<int32_t>(n > INT32_MAX ? INT32_MAX : n), T());
        }
    }
};
