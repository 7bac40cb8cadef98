#pragma once
// A two-dimensional array of NI by NJ elements stored row-major: element (i, j) lies at i * NJ + j.
// BoundsCheck reports an index outside the array; element access never reads or writes outside it.

#include "KV_Array.h"

template <class T> class KV_Array2D {
public:
    KV_Array2D() = default;
    KV_Array2D(int32_t ni, int32_t nj) { SetDimensions(ni, nj); }
    KV_Array2D(const KV_Array2D &other) : NI(other.NI), NJ(other.NJ), Elements(Allocate(other.NI, other.NJ)) {
        for (int64_t k = 0; k < static_cast<int64_t>(NI) * NJ; ++k)
            Elements[k] = other.Elements[k];
    }
    KV_Array2D &operator=(const KV_Array2D &other) {
        if (this == &other)
            return *this;
        T *fresh = Allocate(other.NI, other.NJ);
        for (int64_t k = 0; k < static_cast<int64_t>(other.NI) * other.NJ; ++k)
            fresh[k] = other.Elements[k];
        delete[] Elements;
        Elements = fresh;
        NI = other.NI;
        NJ = other.NJ;
        return *this;
    }
    ~KV_Array2D() { delete[] Elements; }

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
        T *fresh = Allocate(ni, nj);
        const int32_t mi = ni < NI ? ni : NI;
        const int32_t mj = nj < NJ ? nj : NJ;
        for (int32_t i = 0; i < mi; ++i)
            for (int32_t j = 0; j < mj; ++j)
                fresh[static_cast<int64_t>(i) * nj + j] = Elements[static_cast<int64_t>(i) * NJ + j];
        delete[] Elements;
        Elements = fresh;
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
        return Elements[static_cast<int64_t>(i) * NJ + j];
    }
    const T &operator()(int32_t i, int32_t j) const { return const_cast<KV_Array2D &>(*this)(i, j); }
    T *GetElements() { return Elements; }

private:
    static T *Allocate(int32_t ni, int32_t nj) {
        const int64_t n = static_cast<int64_t>(ni) * nj;
        return n > 0 ? new T[n] : nullptr;
    }
    int32_t NI = 0;
    int32_t NJ = 0;
    T *Elements = nullptr;
};
