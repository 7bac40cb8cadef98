#pragma once
// KV_CountedPtr shares one object among its copies; the last copy to go deletes it through its
// virtual destructor. The count lives in a small block beside the object.

#include "KV_Assert.h"

#include <cstdint>

template <class T> class KV_CountedPtr {
public:
    KV_CountedPtr() = default;
    explicit KV_CountedPtr(T *object) : Pointer(object), Count(object ? new int32_t(1) : nullptr) {}
    KV_CountedPtr(const KV_CountedPtr &other) : Pointer(other.Pointer), Count(other.Count) {
        if (Count)
            ++*Count;
    }
    KV_CountedPtr &operator=(const KV_CountedPtr &other) {
        T *pointer = other.Pointer;
        int32_t *count = other.Count;
        if (count)
            ++*count;
        Release();
        Pointer = pointer;
        Count = count;
        return *this;
    }
    ~KV_CountedPtr() { Release(); }

    T *Get() const { return Pointer; }
    T *operator->() const {
        KV_Assert(Pointer, "lib/KV_CountedPtr");
        return Pointer;
    }
    T &operator*() const {
        KV_Assert(Pointer, "lib/KV_CountedPtr");
        return *Pointer;
    }
    explicit operator bool() const { return Pointer != nullptr; }
    int32_t GetReferenceCount() const { return Count ? *Count : 0; }

private:
    void Release() {
        if (Count && --*Count == 0) {
            delete Pointer;
            delete Count;
        }
        Pointer = nullptr;
        Count = nullptr;
    }
    T *Pointer = nullptr;
    int32_t *Count = nullptr;
};
