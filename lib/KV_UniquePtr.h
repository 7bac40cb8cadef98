#pragma once
// KV_UniquePtr owns one object (or none) and deletes it through its virtual destructor; moving
// transfers the object and leaves the source null; it cannot be copied.

#include "KV_Assert.h"

#include <utility>

template <class T> class KV_UniquePtr {
public:
    KV_UniquePtr() = default;
    explicit KV_UniquePtr(T *object) : Pointer(object) {}
    KV_UniquePtr(const KV_UniquePtr &) = delete;
    KV_UniquePtr &operator=(const KV_UniquePtr &) = delete;
    KV_UniquePtr(KV_UniquePtr &&other) noexcept : Pointer(other.Pointer) { other.Pointer = nullptr; }
    template <class U> KV_UniquePtr(KV_UniquePtr<U> &&other) noexcept : Pointer(other.Release()) {}
    KV_UniquePtr &operator=(KV_UniquePtr &&other) noexcept {
        if (this != &other) {
            delete Pointer;
            Pointer = other.Pointer;
            other.Pointer = nullptr;
        }
        return *this;
    }
    ~KV_UniquePtr() { delete Pointer; }

    T *Get() const { return Pointer; }
    T *operator->() const {
        KV_Assert(Pointer, "lib/KV_UniquePtr");
        return Pointer;
    }
    T &operator*() const {
        KV_Assert(Pointer, "lib/KV_UniquePtr");
        return *Pointer;
    }
    explicit operator bool() const { return Pointer != nullptr; }
    // Gives the object up without deleting it.
    T *Release() {
        T *p = Pointer;
        Pointer = nullptr;
        return p;
    }
    void Reset(T *object = nullptr) {
        if (object == Pointer)
            return;
        delete Pointer;
        Pointer = object;
    }

private:
    T *Pointer = nullptr;
};
