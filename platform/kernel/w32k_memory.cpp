// Memory: file mappings and their views, the global and local heap with fixed and moveable
// blocks, and the memory snapshot.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

#include "w32k_internal.h"

using namespace w32k;

namespace {

constexpr DWORD kAllocationGranularity = 65536;

struct MappingObject : KernelObject {
    MappingObject() : KernelObject(Kind::Mapping) {}
    ~MappingObject() override { Close(); }
    BOOL Close() override {
        if (fd >= 0)
            close(fd);
        fd = -1;
        return TRUE;
    }
    int fd = -1; // -1 with anonymous true: memory not backed by a file
    bool anonymous = false;
    bool writable = false;
    uint64_t size = 0;
};

struct ViewRecord {
    size_t length = 0;
    // A shared view's pages can be dropped from the process and read again unchanged; a
    // copy-on-write view's written pages exist nowhere else.
    bool shared = false;
};

std::mutex gViewsMutex;
std::map<const void *, ViewRecord> &Views() {
    static auto *views = new std::map<const void *, ViewRecord>;
    return *views;
}

} // namespace

HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD flProtect, DWORD dwMaximumSizeHigh,
                          DWORD dwMaximumSizeLow, LPCSTR lpName) {
    if (lpName) {
        // Mappings shared between processes by name are not part of this stand-in.
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    DWORD protect = flProtect & 0xFF;
    bool writable = protect == PAGE_READWRITE || protect == PAGE_EXECUTE_READWRITE;
    if (protect != PAGE_READONLY && protect != PAGE_READWRITE && protect != PAGE_WRITECOPY &&
        protect != PAGE_EXECUTE_READ && protect != PAGE_EXECUTE_READWRITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    uint64_t size = (uint64_t(dwMaximumSizeHigh) << 32) | dwMaximumSizeLow;
    auto mapping = std::make_shared<MappingObject>();
    mapping->writable = writable;
    if (hFile == INVALID_HANDLE_VALUE) {
        if (size == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        mapping->anonymous = true;
        mapping->size = size;
        SetLastError(ERROR_SUCCESS);
        return InsertHandle(mapping);
    }
    LARGE_INTEGER fileSize;
    if (!GetFileSizeEx(hFile, &fileSize))
        return nullptr;
    // The mapping keeps the file open after its handle is closed, as on Windows.
    int fd = DuplicateFileDescriptor(hFile, true, writable);
    if (fd < 0)
        return nullptr;
    if (size == 0)
        size = uint64_t(fileSize.QuadPart);
    if (size == 0) {
        close(fd);
        SetLastError(ERROR_FILE_INVALID); // an empty file cannot be mapped
        return nullptr;
    }
    if (size > uint64_t(fileSize.QuadPart)) {
        if (!writable) {
            close(fd);
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        if (ftruncate(fd, off_t(size)) != 0) {
            int e = errno;
            close(fd);
            W32SI_SetLastErrorFromErrno(e);
            return nullptr;
        }
    }
    mapping->fd = fd;
    mapping->size = size;
    SetLastError(ERROR_SUCCESS);
    return InsertHandle(mapping);
}

LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                     DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap) {
    auto mapping = Lookup<MappingObject>(hFileMappingObject, KernelObject::Kind::Mapping);
    if (!mapping)
        return nullptr;
    uint64_t offset = (uint64_t(dwFileOffsetHigh) << 32) | dwFileOffsetLow;
    if (offset % kAllocationGranularity != 0) {
        SetLastError(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    if (offset > mapping->size || (dwNumberOfBytesToMap && dwNumberOfBytesToMap > mapping->size - offset)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    size_t length = dwNumberOfBytesToMap ? dwNumberOfBytesToMap : size_t(mapping->size - offset);
    if (length == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool copy = (dwDesiredAccess & FILE_MAP_COPY) && !(dwDesiredAccess & FILE_MAP_WRITE);
    bool write = (dwDesiredAccess & FILE_MAP_WRITE) || copy;
    if ((dwDesiredAccess & FILE_MAP_WRITE) && !mapping->writable) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    int prot = PROT_READ | (write ? PROT_WRITE : 0);
    int flags = mapping->anonymous ? (MAP_SHARED | MAP_ANONYMOUS) : (copy ? MAP_PRIVATE : MAP_SHARED);
    void *view = mmap(nullptr, length, prot, flags, mapping->anonymous ? -1 : mapping->fd, off_t(offset));
    if (view == MAP_FAILED) {
        W32SI_SetLastErrorFromErrno(errno);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(gViewsMutex);
    Views()[view] = {length, (flags & MAP_SHARED) != 0};
    return view;
}

BOOL UnmapViewOfFile(LPCVOID lpBaseAddress) {
    size_t length = 0;
    {
        std::lock_guard<std::mutex> lock(gViewsMutex);
        auto it = Views().find(lpBaseAddress);
        if (it == Views().end())
            return Fail(ERROR_INVALID_ADDRESS);
        length = it->second.length;
        Views().erase(it);
    }
    if (munmap(const_cast<void *>(lpBaseAddress), length) != 0)
        return FailErrno(errno);
    return TRUE;
}

// No page is ever locked here, so VirtualUnlock always answers ERROR_NOT_LOCKED, and, as for
// unlocked pages on Windows, takes the whole pages of the range out of the process's working set:
// those of shared views are unmapped and read again from the file or mapping on the next touch.
// Other memory stays resident, since dropping it would lose its contents.
BOOL VirtualUnlock(LPVOID lpAddress, SIZE_T dwSize) {
    const uintptr_t begin = reinterpret_cast<uintptr_t>(lpAddress);
    const uintptr_t end = begin + dwSize;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    std::lock_guard<std::mutex> lock(gViewsMutex);
    auto it = Views().upper_bound(lpAddress);
    if (dwSize > 0 && it != Views().begin()) {
        --it;
        const uintptr_t viewBegin = reinterpret_cast<uintptr_t>(it->first);
        const uintptr_t viewEnd = viewBegin + it->second.length;
        const uintptr_t first = (std::max(begin, viewBegin) + page - 1) / page * page;
        const uintptr_t last = std::min(end, viewEnd) / page * page;
        if (it->second.shared && begin < viewEnd && first < last)
            madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED);
    }
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
}

// ---- global and local memory ----
//
// A fixed block's handle is its address. A moveable block gets a handle of its own that is not an
// address, and its address is had by locking it; blocks never actually move.

namespace {

struct Block {
    void *data;
    SIZE_T size;
    bool moveable;
    DWORD locks = 0;
};

struct Heap {
    std::mutex mutex;
    std::unordered_map<uintptr_t, Block> blocks; // by handle
    uintptr_t nextMoveable = 0x10;               // moveable handles: small odd-free numbers, never addresses
};

Heap &TheHeap() {
    static auto *heap = new Heap;
    return *heap;
}

HGLOBAL Alloc(UINT flags, SIZE_T bytes) {
    void *data = (flags & GMEM_ZEROINIT) ? calloc(1, bytes ? bytes : 1) : malloc(bytes ? bytes : 1);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Heap &h = TheHeap();
    std::lock_guard<std::mutex> lock(h.mutex);
    bool moveable = flags & GMEM_MOVEABLE;
    uintptr_t handle = moveable ? (h.nextMoveable += 0x10) : reinterpret_cast<uintptr_t>(data);
    h.blocks[handle] = Block{data, bytes, moveable};
    return reinterpret_cast<HGLOBAL>(handle);
}

LPVOID LockBlock(HGLOBAL mem) {
    Heap &h = TheHeap();
    std::lock_guard<std::mutex> lock(h.mutex);
    auto it = h.blocks.find(reinterpret_cast<uintptr_t>(mem));
    if (it == h.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (it->second.moveable)
        ++it->second.locks;
    return it->second.data;
}

BOOL UnlockBlock(HGLOBAL mem) {
    Heap &h = TheHeap();
    std::lock_guard<std::mutex> lock(h.mutex);
    auto it = h.blocks.find(reinterpret_cast<uintptr_t>(mem));
    if (it == h.blocks.end())
        return Fail(ERROR_INVALID_HANDLE);
    if (!it->second.moveable || it->second.locks == 0)
        return Fail(ERROR_NOT_LOCKED);
    // Answers whether the block is still locked; unlocked at last, it answers 0 with no error.
    if (--it->second.locks == 0)
        return Fail(ERROR_SUCCESS);
    return TRUE;
}

HGLOBAL FreeBlock(HGLOBAL mem) {
    Heap &h = TheHeap();
    void *data = nullptr;
    {
        std::lock_guard<std::mutex> lock(h.mutex);
        auto it = h.blocks.find(reinterpret_cast<uintptr_t>(mem));
        if (it == h.blocks.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return mem;
        }
        data = it->second.data;
        h.blocks.erase(it);
    }
    free(data);
    return nullptr;
}

SIZE_T SizeOfBlock(HGLOBAL mem) {
    Heap &h = TheHeap();
    std::lock_guard<std::mutex> lock(h.mutex);
    auto it = h.blocks.find(reinterpret_cast<uintptr_t>(mem));
    if (it == h.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return it->second.size;
}

} // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    return Alloc(uFlags, dwBytes);
}
LPVOID GlobalLock(HGLOBAL hMem) {
    return LockBlock(hMem);
}
BOOL GlobalUnlock(HGLOBAL hMem) {
    return UnlockBlock(hMem);
}
HGLOBAL GlobalFree(HGLOBAL hMem) {
    return FreeBlock(hMem);
}
SIZE_T GlobalSize(HGLOBAL hMem) {
    return SizeOfBlock(hMem);
}
HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes) {
    return Alloc(uFlags, uBytes);
}
LPVOID LocalLock(HLOCAL hMem) {
    return LockBlock(hMem);
}
BOOL LocalUnlock(HLOCAL hMem) {
    return UnlockBlock(hMem);
}
HLOCAL LocalFree(HLOCAL hMem) {
    return hMem ? FreeBlock(hMem) : nullptr;
}
SIZE_T LocalSize(HLOCAL hMem) {
    return SizeOfBlock(hMem);
}

// A "Name: value kB" line of a /proc file.
static bool ProcValueKb(const char *file, const char *name, uint64_t *kb) {
    FILE *f = fopen(file, "re");
    if (!f)
        return false;
    char line[256];
    bool found = false;
    size_t length = strlen(name);
    while (!found && fgets(line, sizeof line, f)) {
        unsigned long long value;
        if (strncmp(line, name, length) == 0 && sscanf(line + length, "%llu", &value) == 1) {
            *kb = value;
            found = true;
        }
    }
    fclose(f);
    return found;
}

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX lpBuffer) {
    if (!lpBuffer || lpBuffer->dwLength != sizeof(MEMORYSTATUSEX))
        return Fail(ERROR_INVALID_PARAMETER);
    struct sysinfo si;
    if (sysinfo(&si) != 0)
        return FailErrno(errno);
    uint64_t unit = si.mem_unit ? si.mem_unit : 1;
    uint64_t total = uint64_t(si.totalram) * unit;
    uint64_t available = (uint64_t(si.freeram) + uint64_t(si.bufferram)) * unit;
    // MemAvailable also counts the page cache that can be given back; prefer it when known.
    uint64_t kb = 0;
    if (ProcValueKb("/proc/meminfo", "MemAvailable:", &kb))
        available = kb * 1024;
    uint64_t swapTotal = uint64_t(si.totalswap) * unit;
    uint64_t swapFree = uint64_t(si.freeswap) * unit;
    lpBuffer->dwMemoryLoad = total ? DWORD((total - std::min(available, total)) * 100 / total) : 0;
    lpBuffer->ullTotalPhys = total;
    lpBuffer->ullAvailPhys = available;
    lpBuffer->ullTotalPageFile = total + swapTotal;
    lpBuffer->ullAvailPageFile = available + swapFree;
    lpBuffer->ullTotalVirtual = 0x00007FFFFFFEFFFFull; // the user address space of a 64-bit process
    lpBuffer->ullAvailVirtual = lpBuffer->ullTotalVirtual;
    if (ProcValueKb("/proc/self/status", "VmSize:", &kb) && kb * 1024 < lpBuffer->ullTotalVirtual)
        lpBuffer->ullAvailVirtual = lpBuffer->ullTotalVirtual - kb * 1024;
    lpBuffer->ullAvailExtendedVirtual = 0;
    return TRUE;
}
