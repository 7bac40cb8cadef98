#include "KV_RegistryMemory.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

#include <sys/mman.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Pooled = false;
#else
constexpr bool Pooled = true;
#endif

// Steps of the heap's own alignment, so that any object fits its class.
constexpr std::size_t Granule = 16;
constexpr std::size_t LargestPooled = 128;
constexpr std::size_t NumClasses = LargestPooled / Granule;
static_assert(NumClasses <= 8, "a block marks the classes it is listed for in eight bits");
// 64 KB: each thread that makes items holds one partly used block, and larger blocks (huge pages of
// 2 MB were tried) raised the peak of a large case's load by an eighth without making it faster.
// The memory's benchmark builds this unit again with another size to compare the two.
#ifdef KV_REGISTRY_MEMORY_BLOCK_BYTES
constexpr std::size_t BlockBytes = KV_REGISTRY_MEMORY_BLOCK_BYTES;
#else
constexpr std::size_t BlockBytes = std::size_t(64) << 10;
#endif
// The system's huge page: blocks of this size or more are asked of the system as huge pages (only a
// hint: where it gives none, they stay in small ones).
constexpr std::size_t HugePageBytes = std::size_t(2) << 20;
constexpr std::uintptr_t PageBytes = 4096;

struct FreeElement {
    FreeElement *Next;
};

// A block of items, aligned to its size so that an item's block is found from its address. Each
// block keeps its own free list of each class and counts the items it has out (carved or taken
// from its lists, and not released into them since): when none are, the block is carved again
// from its start. A tree read from a file then takes its memory in the order it was carved, where
// free lists filled by the last tree's teardown would hand it out scattered, each allocation
// waiting on the read of the element before it; and the items of one block serve each other,
// rather than memory all over the pool. Only the thread that carved the block (its owner) works
// its lists and count; an item of it released on another thread serves that thread instead, and
// keeps the block from being carved again.
struct alignas(Granule) BlockHeader {
    uint64_t Owner;
    // Items out, carved or taken from the lists, and not released into them since.
    uint32_t Out;
    // The classes for which the block is on its owner's list of blocks with free items.
    uint8_t Listed;
    FreeElement *Free[NumClasses];
    BlockHeader *NextListed[NumClasses];
    BlockHeader *NextEmptied;
};

// Each thread's lists: items of other threads' blocks released here, the blocks with free items of
// each class (a block emptied since may still be listed, with no free items: it is passed over
// then), the block being carved and the rest of it, and the blocks emptied to carve again.
// Constant-initialised and trivially destroyed, so it may be used before and after any constructor
// or destructor has run; what a finished thread held stays inside its blocks, unused.
struct ThreadLists {
    FreeElement *Foreign[NumClasses];
    BlockHeader *Listed[NumClasses];
    BlockHeader *Carving;
    char *Next;
    char *End;
    BlockHeader *Emptied;
    uint64_t Id;
};
thread_local ThreadLists Lists = {};
// Owners are numbered from 1 and never reused, so that a finished thread's blocks are nobody's.
std::atomic<uint64_t> LastOwner{0};

// Guards the mapping of blocks, which threads share.
std::mutex BlocksMutex;

// The whole pages of a block just taken get their memory in one call rather than by a fault each
// when first written: a block is carved to its end, and a fault costs more than the page it maps.
void Prefault(void *memory, std::size_t bytes) noexcept {
    const auto begin = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = (begin + PageBytes - 1) & ~(PageBytes - 1);
    const std::uintptr_t last = (begin + bytes) & ~(PageBytes - 1);
    // Only a hint: a system without it leaves the pages to their faults.
#ifdef MADV_POPULATE_WRITE
    if (first < last)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)first;
    (void)last;
#endif
}

static_assert((BlockBytes & (BlockBytes - 1)) == 0, "a block is found by masking an item's address");

BlockHeader *BlockOf(void *memory) {
    return reinterpret_cast<BlockHeader *>(reinterpret_cast<std::uintptr_t>(memory) & ~(BlockBytes - 1));
}

uint64_t OwnerId(ThreadLists &lists) {
    if (lists.Id == 0)
        lists.Id = LastOwner.fetch_add(1, std::memory_order_relaxed) + 1;
    return lists.Id;
}

// Blocks are mapped from the system in runs of this many, apart from the heap: aligned blocks taken
// from the heap left it a gap beside each, and the load of a large case peaked 2 % higher; mapped
// one by one, each would be a mapping of its own, and a case of a million operations would near
// the system's limit on a process's mappings.
constexpr std::size_t BlocksMappedAtOnce = 16;
char *MappedNext = nullptr;
char *MappedEnd = nullptr;

// Memory of the size mapped from the system on its own, aligned to the alignment (a power of two).
void *MapAligned(std::size_t bytes, std::size_t alignment) {
    const std::size_t mapped = bytes + alignment;
    void *memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    const auto begin = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t aligned = (begin + alignment - 1) & ~std::uintptr_t(alignment - 1);
    if (aligned > begin)
        munmap(memory, aligned - begin);
    if (aligned + bytes < begin + mapped)
        munmap(reinterpret_cast<void *>(aligned + bytes), begin + mapped - aligned - bytes);
    return reinterpret_cast<void *>(aligned);
}

// A new block's memory, from the run mapped last or a new one; blocks are never unmapped. Called
// with BlocksMutex held.
void *MapBlock() {
    if (MappedNext == MappedEnd) {
        const std::size_t run = BlocksMappedAtOnce * BlockBytes;
        MappedNext = static_cast<char *>(MapAligned(run, BlockBytes));
        MappedEnd = MappedNext + run;
    }
    void *memory = MappedNext;
    MappedNext += BlockBytes;
    return memory;
}

BlockHeader *NewBlock(ThreadLists &lists) {
    void *memory = nullptr;
    {
        const std::lock_guard<std::mutex> lock(BlocksMutex);
        memory = MapBlock();
    }
    if constexpr (BlockBytes >= HugePageBytes)
        madvise(memory, BlockBytes, MADV_HUGEPAGE);
    else
        Prefault(memory, BlockBytes);
    auto *block = new (memory) BlockHeader{};
    block->Owner = OwnerId(lists);
    return block;
}

// Every item of the block is back in its lists: they are dropped, and the block waits to be carved
// again from its start. It may stay on the thread's lists of blocks with free items, to be passed
// over there.
[[gnu::noinline]] void Empty(ThreadLists &lists, BlockHeader *block) noexcept {
    for (FreeElement *&free : block->Free)
        free = nullptr;
    block->NextEmptied = lists.Emptied;
    lists.Emptied = block;
}

// Out of line, so that carving within a block stays a few instructions.
[[gnu::noinline]] void TakeBlockToCarve(ThreadLists &lists) {
    BlockHeader *previous = lists.Carving;
    BlockHeader *block = lists.Emptied;
    if (block)
        lists.Emptied = block->NextEmptied;
    else
        block = NewBlock(lists);
    lists.Carving = block;
    lists.Next = reinterpret_cast<char *>(block + 1);
    lists.End = reinterpret_cast<char *>(block) + BlockBytes;
    if (previous && previous->Out == 0)
        Empty(lists, previous);
}

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / Granule;
}

void Unlist(ThreadLists &lists, BlockHeader *block, std::size_t c) noexcept {
    lists.Listed[c] = block->NextListed[c];
    block->Listed = uint8_t(block->Listed & ~(1u << c));
}

} // namespace

void *KV_RegistryMemory::Allocate(std::size_t size) {
    if (!Pooled || size > LargestPooled)
        return ::operator new(size);
    ThreadLists &lists = Lists;
    const std::size_t c = ClassOf(size);
    while (BlockHeader *block = lists.Listed[c]) {
        if (FreeElement *element = block->Free[c]) {
            block->Free[c] = element->Next;
            ++block->Out;
            if (!element->Next)
                Unlist(lists, block, c);
            return element;
        }
        // Emptied since it was listed.
        Unlist(lists, block, c);
    }
    if (FreeElement *element = lists.Foreign[c]) {
        lists.Foreign[c] = element->Next;
        return element;
    }
    // Before the first block, Next and End are both null.
    const std::size_t bytes = (c + 1) * Granule;
    if (std::size_t(lists.End - lists.Next) < bytes)
        TakeBlockToCarve(lists);
    void *memory = lists.Next;
    lists.Next += bytes;
    ++lists.Carving->Out;
    return memory;
}

void KV_RegistryMemory::Release(void *memory, std::size_t size) noexcept {
    if (memory == nullptr)
        return;
    if (!Pooled || size > LargestPooled) {
        ::operator delete(memory);
        return;
    }
    ThreadLists &lists = Lists;
    const std::size_t c = ClassOf(size);
    auto *element = static_cast<FreeElement *>(memory);
    BlockHeader *block = BlockOf(memory);
    // The owner is set before any item of the block is handed out, and never changes.
    if (block->Owner != lists.Id) {
        element->Next = lists.Foreign[c];
        lists.Foreign[c] = element;
        return;
    }
    element->Next = block->Free[c];
    block->Free[c] = element;
    if (!(block->Listed & (1u << c))) {
        block->NextListed[c] = lists.Listed[c];
        lists.Listed[c] = block;
        block->Listed = uint8_t(block->Listed | (1u << c));
    }
    if (--block->Out == 0 && block != lists.Carving)
        Empty(lists, block);
}

namespace {

constexpr std::size_t TableBlockBytes = std::size_t(64) << 10;
constexpr std::size_t LargestBlockTable = std::size_t(4) << 10;
// What a block's tables still held comes to: its thread counts the tables it carves from its
// current block and releases into it in Held, without an atomic operation; State counts down the
// tables of the block released on other threads, and, once the block is no longer current, every
// release. Retiring the block adds to State what the thread held and RetiredBit, so that State
// then holds the tables still out, with RetiredBit.
constexpr uint32_t RetiredBit = uint32_t(1) << 31;
struct alignas(Granule) TableBlock {
    std::atomic<uint32_t> State;
};
struct ThreadTables {
    TableBlock *Current;
    char *Next;
    char *End;
    uint32_t Held;
};
thread_local ThreadTables Tables = {};

TableBlock *TableBlockOf(void *memory) {
    return reinterpret_cast<TableBlock *>(reinterpret_cast<std::uintptr_t>(memory) & ~(TableBlockBytes - 1));
}

// A block of tables is mapped from the system on its own, aligned to its size, and unmapped when
// its last table is released. Taken from the heap, the blocks given back stayed with the heap, and
// a case made, saved and loaded peaked 4 % above the same with every table from the heap.
void *MapTableBlock() {
    return MapAligned(TableBlockBytes, TableBlockBytes);
}

void FreeTableBlock(TableBlock *block) noexcept {
    block->~TableBlock();
    munmap(block, TableBlockBytes);
}

void RetireTableBlock(TableBlock *block, uint32_t held) noexcept {
    if (block->State.fetch_add(held + RetiredBit, std::memory_order_acq_rel) + held == 0)
        FreeTableBlock(block);
}

} // namespace

void *KV_RegistryMemory::AllocateTable(std::size_t size) {
    if (!Pooled || size > LargestBlockTable)
        return ::operator new(size);
    ThreadTables &tables = Tables;
    const std::size_t bytes = (size + Granule - 1) / Granule * Granule;
    if (!tables.Current || std::size_t(tables.End - tables.Next) < bytes) {
        if (tables.Current)
            RetireTableBlock(tables.Current, tables.Held);
        void *memory = MapTableBlock();
        Prefault(memory, TableBlockBytes);
        tables.Current = new (memory) TableBlock{0};
        tables.Next = static_cast<char *>(memory) + sizeof(TableBlock);
        tables.End = static_cast<char *>(memory) + TableBlockBytes;
        tables.Held = 0;
    }
    void *memory = tables.Next;
    tables.Next += bytes;
    ++tables.Held;
    return memory;
}

void KV_RegistryMemory::ReleaseTable(void *memory, std::size_t size) noexcept {
    if (memory == nullptr)
        return;
    if (!Pooled || size > LargestBlockTable) {
        ::operator delete(memory);
        return;
    }
    TableBlock *block = TableBlockOf(memory);
    ThreadTables &tables = Tables;
    if (block == tables.Current) {
        // A block is current on the one thread that carves it.
        --tables.Held;
        // Empty again, the releases on other threads counted in: carved anew from its start. No
        // other thread holds one of its tables to release meanwhile.
        if (tables.Held + block->State.load(std::memory_order_acquire) == 0) {
            block->State.store(0, std::memory_order_relaxed);
            tables.Held = 0;
            tables.Next = reinterpret_cast<char *>(block) + sizeof(TableBlock);
        }
        return;
    }
    if (block->State.fetch_sub(1, std::memory_order_acq_rel) == RetiredBit + 1)
        FreeTableBlock(block);
}
