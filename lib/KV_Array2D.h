#pragma once
// A two-dimensional array of NI by NJ elements stored row-major: element (i, j) lies at i * NJ + j.
// BoundsCheck reports an index outside the array; element access never reads or writes outside it.
// A copy is a copy of the elements; SharedCopy hands out an array that reads the same elements
// until either of them is changed, when the changed one takes a copy of its own first (the values
// of a large grid, say, read by a second holder without a second copy in memory).

#include "KV_Array.h"

#include <memory>

template <class T> class KV_Array2D {
public:
    KV_Array2D() = default;
    KV_Array2D(int32_t ni, int32_t nj) { SetDimensions(ni, nj); }
    KV_Array2D(const KV_Array2D &other) : NI(other.NI), NJ(other.NJ), Storage(CopyOf(other)) {}
    KV_Array2D(KV_Array2D &&other) noexcept : NI(other.NI), NJ(other.NJ), Storage(std::move(other.Storage)) {
        other.NI = other.NJ = 0;
    }
    KV_Array2D &operator=(const KV_Array2D &other) {
        if (this == &other)
            return *this;
        Storage = CopyOf(other);
        NI = other.NI;
        NJ = other.NJ;
        return *this;
    }
    KV_Array2D &operator=(KV_Array2D &&other) noexcept {
        if (this == &other)
            return *this;
        Storage = std::move(other.Storage);
        NI = other.NI;
        NJ = other.NJ;
        other.NI = other.NJ = 0;
        return *this;
    }
    ~KV_Array2D() = default;

    // An array of the same elements, shared until one of the two is changed.
    static KV_Array2D SharedCopy(const KV_Array2D &other) {
        KV_Array2D shared;
        shared.NI = other.NI;
        shared.NJ = other.NJ;
        shared.Storage = other.Storage;
        return shared;
    }

    int32_t GetNI() const { return NI; }
    int32_t GetNJ() const { return NJ; }

    // Keeps the overlapping top-left block; new elements are not initialized.
    void SetDimensions(int32_t ni, int32_t nj) {
        if (ni < 0)
            ni = 0;
        if (nj < 0)
            nj = 0;
        if (ni == NI && nj == NJ)
            return;
        std::shared_ptr<T[]> fresh = Allocate(ni, nj);
        const int32_t mi = ni < NI ? ni : NI;
        const int32_t mj = nj < NJ ? nj : NJ;
        for (int32_t i = 0; i < mi; ++i)
            for (int32_t j = 0; j < mj; ++j)
                fresh[static_cast<int64_t>(i) * nj + j] = Storage[static_cast<int64_t>(i) * NJ + j];
        Storage = std::move(fresh);
        NI = ni;
        NJ = nj;
    }

    // Reports each violated bound; answers whether (i, j) lies inside.
    bool BoundsCheck(int32_t i, int32_t j) const {
        KV_Assert(i < NI, "lib/KV_Array2D");
        KV_Assert(j < NJ, "lib/KV_Array2D");
        KV_Assert(i >= 0, "lib/KV_Array2D");
        KV_Assert(j >= 0, "lib/KV_Array2D");
        return i >= 0 && i < NI && j >= 0 && j < NJ;
    }

    T &operator()(int32_t i, int32_t j) {
        if (!BoundsCheck(i, j))
            return KV_ContainerDummyElement<T>();
        return GetElements()[static_cast<int64_t>(i) * NJ + j];
    }
    const T &operator()(int32_t i, int32_t j) const {
        if (!BoundsCheck(i, j))
            return KV_ContainerDummyElement<T>();
        return Storage[static_cast<int64_t>(i) * NJ + j];
    }
    // The elements, row-major; the changeable ones are this array's own.
    T *GetElements() {
        if (Storage.use_count() > 1)
            Storage = CopyOf(*this);
        return Storage.get();
    }
    const T *GetElements() const { return Storage.get(); }

private:
    static std::shared_ptr<T[]> Allocate(int32_t ni, int32_t nj) {
        const int64_t n = static_cast<int64_t>(ni) * nj;
        return n > 0 ? std::shared_ptr<T[]>(new T[n]) : nullptr;
    }
    static std::shared_ptr<T[]> CopyOf(const KV_Array2D &other) {
        std::shared_ptr<T[]> fresh = Allocate(other.NI, other.NJ);
        for (int64_t k = 0; k < static_cast<int64_t>(other.NI) * other.NJ; ++k)
            fresh[k] = other.Storage[k];
        return fresh;
    }
    int32_t NI = 0;
    int32_t NJ = 0;
    std::shared_ptr<T[]> Storage;
};
