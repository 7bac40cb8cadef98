/*
 * Hands out fixed-size elements from malloc'ed blocks using two linked lists that need no extra
 * storage. Blocks are chained through their first 8 bytes, and free elements through their own
 * first bytes. Allocate pops the free list and adds a block when it is empty; releasing pushes an
 * element back, so the latest released is reused first.
 */
#include "KV_MemoryPool.h"

#include "KV_Assert.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr char SourceFile[] = "lib/KV_MemoryPool";
constexpr int32_t LinkSize = 8;

void *&LinkOf(void *p) {
    return *static_cast<void **>(p);
}

} // namespace

KV_MemoryPool::KV_MemoryPool(int32_t elementSize, int32_t elementsPerBlock, bool zeroMemory)
    : ElementSize(elementSize), ElementsPerBlock(elementsPerBlock), ZeroMemory(zeroMemory) {
    KV_Assert(ElementSize >= 8, SourceFile);
    KV_Assert(ElementsPerBlock > 0, SourceFile);
    // A smaller element could not hold its link; the pool never writes outside an element.
    if (ElementSize < LinkSize)
        ElementSize = LinkSize;
    if (ElementsPerBlock < 1)
        ElementsPerBlock = 1;
}

KV_MemoryPool::~KV_MemoryPool() {
    Clear();
}

int32_t KV_MemoryPool::GetBlockSize() const {
    return ElementsPerBlock * ElementSize + LinkSize;
}

int32_t KV_MemoryPool::CountBlocks() const {
    int32_t count = 0;
    for (void *block = Blocks; block; block = LinkOf(block))
        ++count;
    return count;
}

// With 16-byte elements, 4 per block, the block takes 72 bytes and its elements start at offsets
// 8, 24, 40 and 56.
void KV_MemoryPool::AddBlock() {
    char *block = static_cast<char *>(std::malloc(static_cast<size_t>(GetBlockSize())));
    if (!block)
        throw std::bad_alloc();
    LinkOf(block) = Blocks;
    Blocks = block;
    // Thread in address order: the lowest element links to the old head, the highest is next out.
    char *element = block + LinkSize;
    for (int32_t i = 0; i < ElementsPerBlock; ++i, element += ElementSize)
        InsertIntoFreeElementList(element);
}

void *KV_MemoryPool::Allocate() {
    if (!FreeList)
        AddBlock();
    void *element = FreeList;
    FreeList = LinkOf(element);
    // Zeroing must follow the read of the link, which it wipes out along with any old content.
    if (ZeroMemory)
        std::memset(element, 0, static_cast<size_t>(ElementSize));
    return element;
}

void KV_MemoryPool::InsertIntoFreeElementList(void *element) {
    LinkOf(element) = FreeList;
    FreeList = element;
}

void KV_MemoryPool::Clear() {
    while (Blocks) {
        // The link lives inside the block, so it is read before the block is freed.
        void *next = LinkOf(Blocks);
        std::free(Blocks);
        Blocks = next;
    }
    FreeList = nullptr;
}
