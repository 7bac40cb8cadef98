#pragma once
// A pool of fixed-size elements carved from large blocks, for algorithms that make and drop very
// many small nodes. Allocation and release are a few pointer moves; memory goes back to the heap
// only block by block, in Clear and the destructor. Elements are raw memory: no constructor or
// destructor runs.

#include <cstdint>

class KV_MemoryPool {
public:
    // The element size must be at least 8 bytes, since a free element holds the link to the next.
    KV_MemoryPool(int32_t elementSize, int32_t elementsPerBlock, bool zeroMemory);
    ~KV_MemoryPool();
    KV_MemoryPool(const KV_MemoryPool &) = delete;
    KV_MemoryPool &operator=(const KV_MemoryPool &) = delete;

    void *Allocate();
    void Release(void *element) { InsertIntoFreeElementList(element); }
    void InsertIntoFreeElementList(void *element);
    // Frees every block; every element handed out becomes invalid.
    void Clear();

    bool GetZeroMemory() const { return ZeroMemory; }
    void SetZeroMemory(bool zeroMemory) { ZeroMemory = zeroMemory; }
    // Elements per block times the element size, plus the block link.
    int32_t GetBlockSize() const;
    int32_t CountBlocks() const;
    void AddBlock();

private:
    int32_t ElementSize;
    int32_t ElementsPerBlock;
    bool ZeroMemory;
    void *Blocks = nullptr;
    void *FreeList = nullptr;
};
