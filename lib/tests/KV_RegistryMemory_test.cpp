#include "KV_RegistryMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// A block of memory filled with a pattern of its own, so that any two blocks handed out over
// each other, or memory shorter than asked for, show as a changed pattern.
struct Filled {
    unsigned char *Memory;
    std::size_t Size;
    unsigned char Pattern;
};

// The registry's memory for items and entries, or for bucket tables.
struct Memory {
    void *(*Allocate)(std::size_t);
    void (*Release)(void *, std::size_t) noexcept;
    std::size_t Largest, Step;
};
const Memory Items{&KV_RegistryMemory::Allocate, &KV_RegistryMemory::Release, 300, 1};
// Tables of 1 to 1100 buckets: within blocks and beyond them.
const Memory Tables{&KV_RegistryMemory::AllocateTable, &KV_RegistryMemory::ReleaseTable, 8800, 8};

std::vector<Filled> AllocateEverySize(int round, const Memory &kind = Items) {
    std::vector<Filled> blocks;
    for (std::size_t size = kind.Step; size <= kind.Largest; size += kind.Step)
        for (int copy = 0; copy < 3; ++copy) {
            auto *memory = static_cast<unsigned char *>(kind.Allocate(size));
            const auto pattern =
                static_cast<unsigned char>(size * 7 + std::size_t(copy) * 31 + std::size_t(round));
            std::memset(memory, pattern, size);
            blocks.push_back({memory, size, pattern});
        }
    return blocks;
}

void ExpectIntact(const std::vector<Filled> &blocks) {
    for (const Filled &b : blocks) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.Memory) % alignof(std::max_align_t), 0u) << b.Size;
        for (std::size_t i = 0; i < b.Size; ++i)
            if (b.Memory[i] != b.Pattern) {
                ADD_FAILURE() << "a block of " << b.Size << " bytes was overwritten at byte " << i;
                break;
            }
    }
}

void ReleaseAll(const std::vector<Filled> &blocks, const Memory &kind = Items) {
    for (const Filled &b : blocks)
        kind.Release(b.Memory, b.Size);
}

// Count blocks of one size, each filled with a pattern of the round's.
std::vector<Filled> AllocateMany(const Memory &kind, std::size_t size, int count, int round) {
    std::vector<Filled> made;
    for (int i = 0; i < count; ++i) {
        auto *memory = static_cast<unsigned char *>(kind.Allocate(size));
        const auto pattern = static_cast<unsigned char>(round * 16 + i);
        std::memset(memory, pattern, size);
        made.push_back({memory, size, pattern});
    }
    return made;
}

} // namespace

TEST(KV_RegistryMemory, BlocksOfEverySizeNeverOverlap) {
    const std::vector<Filled> first = AllocateEverySize(0);
    ExpectIntact(first);
    // Released memory comes back for later blocks, which must still be apart from the live ones.
    std::vector<Filled> half;
    for (std::size_t i = 0; i < first.size(); ++i)
        if (i % 2 == 0)
            KV_RegistryMemory::Release(first[i].Memory, first[i].Size);
        else
            half.push_back(first[i]);
    const std::vector<Filled> second = AllocateEverySize(1);
    ExpectIntact(half);
    ExpectIntact(second);
    ReleaseAll(half);
    ReleaseAll(second);
}

TEST(KV_RegistryMemory, MemoryMadeOnOneThreadMayBeReleasedOnAnother) {
    std::vector<Filled> made;
    std::thread maker([&] { made = AllocateEverySize(2); });
    maker.join();
    ExpectIntact(made);
    // Released on a second thread, which then reuses it while the first made more of its own.
    std::vector<Filled> reused;
    std::vector<Filled> fresh;
    std::thread releaser([&] {
        ReleaseAll(made);
        reused = AllocateEverySize(3);
    });
    std::thread other([&] { fresh = AllocateEverySize(4); });
    releaser.join();
    other.join();
    ExpectIntact(reused);
    ExpectIntact(fresh);
    ReleaseAll(reused);
    ReleaseAll(fresh);
}

// Bucket tables never overlap, whether released in the order made or not, on the thread that made
// them or another, and blocks emptied and given back serve the tables that follow.
TEST(KV_RegistryMemory, TablesOfEverySizeNeverOverlapWhereverTheyAreReleased) {
    const std::vector<Filled> first = AllocateEverySize(5, Tables);
    ExpectIntact(first);
    std::vector<Filled> half;
    for (std::size_t i = 0; i < first.size(); ++i)
        if (i % 2 == 0)
            Tables.Release(first[i].Memory, first[i].Size);
        else
            half.push_back(first[i]);
    const std::vector<Filled> second = AllocateEverySize(6, Tables);
    ExpectIntact(half);
    ExpectIntact(second);
    std::vector<Filled> made;
    std::thread maker([&] {
        made = AllocateEverySize(7, Tables);
        ReleaseAll(half, Tables);
    });
    maker.join();
    ExpectIntact(made);
    ExpectIntact(second);
    ReleaseAll(made, Tables);
    ReleaseAll(second, Tables);
    const std::vector<Filled> after = AllocateEverySize(8, Tables);
    ExpectIntact(after);
    ReleaseAll(after, Tables);
}

// A thread's current block of tables, with tables of it released on another thread while it goes
// on carving: emptied, it is carved again from its start only once every table is back, and once
// no longer current it stays while any table of it is held, whichever thread releases them.
TEST(KV_RegistryMemory, ABlockOfTablesReleasedOnTwoThreadsServesNoTableTwice) {
    constexpr std::size_t size = 256;
    constexpr int perBlock = (64 << 10) / size;
    const auto make = [](int count, int round) { return AllocateMany(Tables, size, count, round); };
    // Two released elsewhere, the last here: the block is empty again.
    const std::vector<Filled> first = make(3, 2);
    std::thread([&] { ReleaseAll({first[0], first[1]}, Tables); }).join();
    ReleaseAll({first[2]}, Tables);
    // Two released elsewhere, one here: three are still held.
    const std::vector<Filled> tables = make(6, 3);
    std::thread([&] { ReleaseAll({tables[0], tables[1]}, Tables); }).join();
    ReleaseAll({tables[2]}, Tables);
    const std::vector<Filled> held(tables.begin() + 3, tables.end());
    // More than a block's worth: the block the held ones lie in is carved on and then retired.
    const std::vector<Filled> more = make(2 * perBlock, 8);
    ExpectIntact(held);
    // Released on both threads, the retired block's tables leave it to serve what comes next.
    std::thread([&] { ReleaseAll({held[0]}, Tables); }).join();
    ReleaseAll(more, Tables);
    const std::vector<Filled> kept(held.begin() + 1, held.end());
    const std::vector<Filled> after = AllocateEverySize(9, Tables);
    ExpectIntact(kept);
    ExpectIntact(after);
    ReleaseAll(after, Tables);
    ReleaseAll(kept, Tables);
}

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ItemsPooled = false;
#else
constexpr bool ItemsPooled = true;
#endif
} // namespace

// A tree torn down in no order (a folder drops its entries bucket by bucket) gives its memory back
// so that the next tree is carved through it in order again, not handed it scattered.
TEST(KV_RegistryMemory, ItemsReleasedInNoOrderComeBackInTheOrderCarved) {
    if (!ItemsPooled)
        GTEST_SKIP() << "items go to the heap under the address sanitizer";
    constexpr std::size_t size = 48;
    // Several blocks' worth, on a thread of its own so that the blocks are its own.
    constexpr int count = 6000;
    std::vector<std::uintptr_t> again;
    std::thread([&] {
        std::vector<void *> items;
        for (int i = 0; i < count; ++i)
            items.push_back(KV_RegistryMemory::Allocate(size));
        // Every seventh from the middle, wrapping: no two neighbours in turn.
        for (int i = 0, at = count / 2; i < count; ++i, at = (at + 7) % count)
            KV_RegistryMemory::Release(items[std::size_t(at)], size);
        for (int i = 0; i < count; ++i)
            again.push_back(reinterpret_cast<std::uintptr_t>(KV_RegistryMemory::Allocate(size)));
        for (std::uintptr_t item : again)
            KV_RegistryMemory::Release(reinterpret_cast<void *>(item), size);
    }).join();
    int inTurn = 0;
    for (std::size_t i = 1; i < again.size(); ++i)
        inTurn += again[i] == again[i - 1] + size;
    // Only the block being carved at the teardown keeps its free list; every other comes back whole.
    EXPECT_GT(inTurn, count * 3 / 4);
}

// An item released on another thread than the one that carved it serves that thread, so its block
// must not be carved again over it while the carver reuses the rest.
TEST(KV_RegistryMemory, AnItemReleasedElsewhereKeepsItsBlockFromBeingCarvedAgain) {
    constexpr std::size_t size = 64;
    constexpr int count = 3000;
    std::vector<Filled> first;
    const auto make = [](int n, int round) { return AllocateMany(Items, size, n, round); };
    std::vector<Filled> second;
    std::vector<Filled> elsewhere;
    std::thread([&] {
        first = make(count, 1);
        // The first item goes to another thread, which releases it and takes it again as its own.
        std::thread([&] {
            KV_RegistryMemory::Release(first[0].Memory, size);
            elsewhere = make(1, 2);
        }).join();
        for (std::size_t i = 1; i < first.size(); ++i)
            KV_RegistryMemory::Release(first[i].Memory, size);
        second = make(count, 3);
        ExpectIntact(elsewhere);
        ExpectIntact(second);
        ReleaseAll(second);
    }).join();
    ReleaseAll(elsewhere);
}
