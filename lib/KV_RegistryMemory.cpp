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
// 64 KB: each thread that makes items holds one partly used block, and larger blocks (huge pages of
// 2 MB were tried) raised the peak of a large case's load by an eighth without making it faster.
// The memory's benchmark builds this unit again with another size to compare the two.
#ifdef KV_REGISTRY_MEMORY_BLOCK_BYTES
constexpr std::size_t BlockBytes = KV_REGISTRY_MEMORY_BLOCK_BYTES;
#else
constexpr std::size_t BlockBytes = std::size_t(64) << 10;
#endif
// The system's huge page: blocks of this size or more are aligned to it and asked of the system as
// huge pages (only a hint: where it gives none, they stay in small ones).
constexpr std::size_t HugePageBytes = std::size_t(2) << 20;
constexpr std::uintptr_t PageBytes = 4096;

struct FreeElement {
    FreeElement *Next;
};

// Each thread's free lists and the rest of its current block. Constant-initialised and trivially
// destroyed, so it may be used before and after any constructor or destructor has run; what a
// finished thread held stays inside the blocks, unused.
struct ThreadLists {
    FreeElement *Free[NumClasses];
    char *Next;
    char *End;
};
thread_local ThreadLists Lists = {};

// Every block, reachable from here for the program's life.
struct alignas(Granule) BlockHeader {
    BlockHeader *Next;
};
std::mutex BlocksMutex;
BlockHeader *Blocks = nullptr;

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

void TakeNewBlock(ThreadLists &lists) {
    void *memory = nullptr;
    if constexpr (BlockBytes >= HugePageBytes) {
        memory = ::operator new(BlockBytes, std::align_val_t(HugePageBytes));
        madvise(memory, BlockBytes, MADV_HUGEPAGE);
    } else {
        memory = ::operator new(BlockBytes);
        Prefault(memory, BlockBytes);
    }
    auto *block = static_cast<BlockHeader *>(memory);
    {
        const std::lock_guard<std::mutex> lock(BlocksMutex);
        block->Next = Blocks;
        Blocks = block;
    }
    lists.Next = reinterpret_cast<char *>(block + 1);
    lists.End = reinterpret_cast<char *>(block) + BlockBytes;
}

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / Granule;
}

} // namespace

void *KV_RegistryMemory::Allocate(std::size_t size) {
    if (!Pooled || size > LargestPooled)
        return ::operator new(size);
    ThreadLists &lists = Lists;
    const std::size_t c = ClassOf(size);
    if (FreeElement *element = lists.Free[c]) {
        // A list refilled by a tree's teardown runs through memory in no order: the element the
        // next allocation of the class takes is fetched now, while this one is being filled.
        FreeElement *next = element->Next;
        lists.Free[c] = next;
        __builtin_prefetch(next, 1);
        return element;
    }
    const std::size_t bytes = (c + 1) * Granule;
    if (std::size_t(lists.End - lists.Next) < bytes)
        TakeNewBlock(lists);
    void *memory = lists.Next;
    lists.Next += bytes;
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
    element->Next = lists.Free[c];
    lists.Free[c] = element;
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
    const std::size_t mapped = 2 * TableBlockBytes;
    void *memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    const auto begin = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t aligned = (begin + TableBlockBytes - 1) & ~std::uintptr_t(TableBlockBytes - 1);
    if (aligned > begin)
        munmap(memory, aligned - begin);
    if (aligned + TableBlockBytes < begin + mapped)
        munmap(reinterpret_cast<void *>(aligned + TableBlockBytes),
               begin + mapped - aligned - TableBlockBytes);
    return reinterpret_cast<void *>(aligned);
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
