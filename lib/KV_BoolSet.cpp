#include "KV_BoolSet.h"

#include "KV_Assert.h"

#include <algorithm>

namespace {
constexpr char SourceFile[] = "lib/KV_BoolSet";
} // namespace

KV_BoolSet::KV_BoolSet(int32_t InitialSize, bool initialValue) {
    KV_Assert(InitialSize >= 0, SourceFile);
    if (InitialSize > 0) {
        N = InitialSize;
        Cells = new bool[static_cast<size_t>(N)];
        std::fill(Cells, Cells + N, initialValue);
    }
}

KV_BoolSet::KV_BoolSet(const KV_BoolSet &other) : N(other.N) {
    if (N > 0) {
        Cells = new bool[static_cast<size_t>(N)];
        std::copy(other.Cells, other.Cells + N, Cells);
    }
}

KV_BoolSet &KV_BoolSet::operator=(const KV_BoolSet &other) {
    if (this != &other) {
        bool *cells = other.N > 0 ? new bool[static_cast<size_t>(other.N)] : nullptr;
        std::copy(other.Cells, other.Cells + other.N, cells);
        delete[] Cells;
        Cells = cells;
        N = other.N;
    }
    return *this;
}

KV_BoolSet::~KV_BoolSet() {
    delete[] Cells;
}

bool KV_BoolSet::IndexInRange(int32_t Index) const {
    KV_Assert(0 <= Index and Index < N, SourceFile);
    return 0 <= Index && Index < N;
}

bool KV_BoolSet::operator[](int32_t Index) const {
    return IndexInRange(Index) && Cells[Index];
}

bool &KV_BoolSet::operator[](int32_t Index) {
    static bool Dummy;
    if (!IndexInRange(Index)) {
        Dummy = false;
        return Dummy;
    }
    return Cells[Index];
}

bool KV_BoolSet::GetCell(int32_t Index) const {
    return (*this)[Index];
}

void KV_BoolSet::SetCell(int32_t Index, bool value) {
    if (IndexInRange(Index))
        Cells[Index] = value;
}

void KV_BoolSet::SetCells(int32_t Index, int32_t Length, bool value) {
    const int64_t LastIndexPlusOne = int64_t{Index} + Length;
    KV_Assert(0 <= Index and 0 <= Length and LastIndexPlusOne <= N, SourceFile);
    if (0 <= Index && 0 <= Length && LastIndexPlusOne <= N)
        std::fill(Cells + Index, Cells + LastIndexPlusOne, value);
}

void KV_BoolSet::SetAllCells(bool value) {
    std::fill(Cells, Cells + N, value);
}

bool operator==(const KV_BoolSet &a, const KV_BoolSet &b) {
    if (a.GetLength() != b.GetLength())
        return false;
    for (int32_t i = 0; i < a.GetLength(); ++i)
        if (a.GetCell(i) != b.GetCell(i))
            return false;
    return true;
}
