/*
 * Holds elements in raw storage, where the first NumElements slots are constructed and the rest,
 * up to Capacity, are bare memory. Growth goes through SetCapacity, which moves the elements to a
 * new block, so pointers and references to them do not survive it.
 */
#pragma once
// KV_Vector, the growable array: capacity 4 on the first append, then doubled. Indexing outside
// the elements raises the bound-check error and never reads or writes outside them.

#include "KV_Array.h"
#include "KV_Assert.h"
#include "KV_Iterator.h"

#include <cstdint>
#include <new>
#include <utility>

void KV_Vector_RaiseBoundCheckError();

template <class T> class KV_Vector {
public:
    KV_Vector() = default;
    // A count of zero or less gives an empty vector without storage.
    explicit KV_Vector(int32_t n) {
        if (n > 0) {
            SetCapacity(n);
            for (; NumElements < n; ++NumElements)
                new (Elements + NumElements) T();
        }
    }
    // As a copy constructor is declared and no move constructor, std::move on a vector still
    // copies it.
    KV_Vector(const KV_Vector &other) {
        if (other.NumElements > 0) {
            SetCapacity(other.NumElements);
            for (; NumElements < other.NumElements; ++NumElements)
                new (Elements + NumElements) T(other.Elements[NumElements]);
        }
    }
    explicit KV_Vector(KV_ReadOnlyIterator<T> iterator) {
        const int32_t n = KV_CountElements(iterator);
        if (n > 0) {
            SetCapacity(n);
            for (; NumElements < n && iterator.IsValid(); ++NumElements, iterator.Increment())
                new (Elements + NumElements) T(iterator.Value());
        }
    }
    KV_Vector &operator=(const KV_Vector &other) {
        if (this == &other)
            return *this;
        // The copy is made first, so if copying throws, this vector is unchanged. After the swap,
        // the old elements are destroyed with the local.
        KV_Vector copy(other);
        Swap(copy);
        return *this;
    }
    ~KV_Vector() { Clear(); }

    int32_t GetNumElements() const { return NumElements; }
    int32_t GetCapacity() const { return Capacity; }
    T *GetElements() { return Elements; }
    const T *GetElements() const { return Elements; }

    void Append(const T &value) {
        if (NumElements == Capacity) {
            T copy(value); // the value may lie in this vector's storage
            SetCapacity(NumElements == 0 ? 4 : 2 * NumElements);
            new (Elements + NumElements) T(std::move(copy));
        } else {
            new (Elements + NumElements) T(value);
        }
        ++NumElements;
    }
    void Append(T &&value) {
        if (NumElements == Capacity) {
            // The value may be an element of this vector, which SetCapacity would move from and
            // destroy, so it is taken out first.
            T moved(std::move(value));
            SetCapacity(NumElements == 0 ? 4 : 2 * NumElements);
            new (Elements + NumElements) T(std::move(moved));
        } else {
            new (Elements + NumElements) T(std::move(value));
        }
        ++NumElements;
    }

    T &operator[](int32_t index) {
        // One unsigned comparison covers both ends: -1 becomes 4294967295 and fails. If the error
        // call returns, the caller gets the dummy element.
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(NumElements)) {
            KV_Vector_RaiseBoundCheckError();
            return KV_ContainerDummyElement<T>();
        }
        return Elements[index];
    }
    const T &operator[](int32_t index) const { return const_cast<KV_Vector &>(*this)[index]; }

    // Sets the capacity exactly, up or down, but not below the number of elements. Zero frees the
    // storage.
    void SetCapacity(int32_t NewCapacity) {
        if (NewCapacity == Capacity)
            return;
        KV_Assert(NewCapacity >= NumElements, "lib/KV_Vector");
        if (NewCapacity < NumElements)
            return;
        T *fresh = NewCapacity
                       ? static_cast<T *>(::operator new(sizeof(T) * static_cast<std::size_t>(NewCapacity)))
                       : nullptr;
        for (int32_t i = 0; i < NumElements; ++i) {
            new (fresh + i) T(std::move(Elements[i]));
            Elements[i].~T();
        }
        ::operator delete(Elements);
        Elements = fresh;
        Capacity = NewCapacity;
    }

    // Gives the storage back too, so the next Append starts again at capacity 4.
    void Clear() {
        for (int32_t i = 0; i < NumElements; ++i)
            Elements[i].~T();
        ::operator delete(Elements);
        Elements = nullptr;
        NumElements = 0;
        Capacity = 0;
    }

    KV_Iterator<T> GetIterator() {
        return KV_Iterator<T>(new KV_ArrayIteratorReference<T>(Elements, NumElements));
    }

private:
    void Swap(KV_Vector &other) {
        std::swap(Elements, other.Elements);
        std::swap(NumElements, other.NumElements);
        std::swap(Capacity, other.Capacity);
    }

    T *Elements = nullptr;
    int32_t NumElements = 0;
    int32_t Capacity = 0;
};
