#pragma once
// A fixed-length array of flags, one byte per cell. The length is set at construction and changes
// only by assignment; indexes outside the set are failed assertions and never touch memory.

#include <cstdint>

class KV_BoolSet {
public:
    explicit KV_BoolSet(int32_t InitialSize = 0, bool initialValue = false);
    KV_BoolSet(const KV_BoolSet &other);
    KV_BoolSet &operator=(const KV_BoolSet &other);
    ~KV_BoolSet();

    int32_t GetLength() const { return N; }
    bool operator[](int32_t Index) const;
    // Writing through the reference sets the cell (1 or 0).
    bool &operator[](int32_t Index);
    bool GetCell(int32_t Index) const;
    void SetCell(int32_t Index, bool value);
    void SetCellToTrue(int32_t Index) { SetCell(Index, true); }
    void SetCellToFalse(int32_t Index) { SetCell(Index, false); }
    void SetCells(int32_t Index, int32_t Length, bool value);
    void SetCellsToTrue(int32_t Index, int32_t Length) { SetCells(Index, Length, true); }
    void SetCellsToFalse(int32_t Index, int32_t Length) { SetCells(Index, Length, false); }
    void SetAllCells(bool value);
    void SetAllCellsToTrue() { SetAllCells(true); }
    void SetAllCellsToFalse() { SetAllCells(false); }

private:
    bool *Cells = nullptr;
    int32_t N = 0;

    bool IndexInRange(int32_t Index) const;
};

bool operator==(const KV_BoolSet &a, const KV_BoolSet &b);
inline bool operator!=(const KV_BoolSet &a, const KV_BoolSet &b) {
    return !(a == b);
}
