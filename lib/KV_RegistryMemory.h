#pragma once
// The memory of registry items and folder entries. A tree read from a file makes and later drops
// tens of thousands of these small objects at once, more than the heap's per-thread caches hold,
// so they are carved, by size class (in steps of 16 bytes, up to 128), from 64 KB blocks that keep
// a free list of each class; a block whose objects are all released is carved again from its
// start. Blocks are never returned: they stay for the program's life and are reused for the next
// tree. An object may be released on another thread than the one that made it (its memory then
// serves that thread). Larger sizes, and builds with the address sanitizer (so that it still sees
// every use after release), go to the heap.

#include <cstddef>

namespace KV_RegistryMemory {
void *Allocate(std::size_t size);
// Size is the one given to Allocate.
void Release(void *memory, std::size_t size) noexcept;

// The bucket tables of folders. A tree read from a file takes tens of thousands, and the heap's
// own took a twentieth of the load. They are carved from 64 KB blocks of their own, one current
// per thread, each mapped from the system apart from the heap and unmapped as soon as every table
// carved from it is released (and the block is no longer current), so that the memory of a tree's
// tables serves whatever follows it. Large tables, and builds with the address sanitizer, go to
// the heap.
void *AllocateTable(std::size_t size);
// Size is the one given to AllocateTable.
void ReleaseTable(void *memory, std::size_t size) noexcept;
} // namespace KV_RegistryMemory
