/*
 * Holds the memory items of the caches in a doubly linked list between two sentinel items, most
 * recently used first, beside a table that finds them by identifier. Whenever the counted size
 * exceeds the limit, trimming evicts from the tail. List, table and size must change together,
 * which CheckIntegrity verifies. The pool also decides the disk cache root folder and turns the
 * disk cache off at the first reported error.
 */
#include "KVCACHE_Pool.h"

#include "KVCACHE_Cache.h"

#include "KVLOW_SHLOBJ.h"
#include "KV_Assert.h"
#include "KV_DeveloperTest.h"
#include "KV_ErrorReport.h"
#include "KV_FileUtils.h"
#include "KV_FilenameIterator.h"
#include "KV_Timer.h"

#include <w32_kernel.h>
#include <w32_shell.h>

namespace {
const char *const SourceFile = "KVCACHE_Pool.cpp";

const char *const DefaultDescriptionOfHowToChangeDiskCacheRootDirectory =
    "To change the disk cache directory, choose \"Application Options\" from the \"Options\" menu, then go "
    "to "
    "the \"Cache\" page of the \"Application Options\" dialog box.";

// Gives the tick count the plain signature that CleaningChunkClock points to. The count wraps to
// zero after about 49.7 days.
uint32_t SystemTickCount() {
    return ::GetTickCount();
}

// Paths are built by appending directly to the root, so it must end in a separator: "D:/Cache"
// becomes "D:/Cache/", and "D:/Cache/" stays. An empty text becomes "/".
KV_String WithTrailingSeparator(KV_String directory) {
    if (directory.IsEmpty() || (directory.GetLastChar() != '/' && directory.GetLastChar() != '\\'))
        directory += "/";
    return directory;
}

KV_String WithoutTrailingSeparator(const KV_String &directory) {
    if (!directory.IsEmpty() && (directory.GetLastChar() == '/' || directory.GetLastChar() == '\\'))
        return directory.Left(directory.GetLength() - 1);
    return directory;
}
} // namespace

KVCACHE_Pool::KVCACHE_Pool()
    : DiskCacheRootDirectory(GetDefaultDiskCacheRootDirectory()), ItemListHead(new KVCACHE_PoolItem),
      ItemListTail(new KVCACHE_PoolItem),
      DescriptionOfHowToChangeDiskCacheRootDirectory(DefaultDescriptionOfHowToChangeDiskCacheRootDirectory),
      CleaningChunkClock(&SystemTickCount) {
    // With both sentinels in place, each real item has a neighbour on either side, so linking and
    // unlinking need no null tests.
    ItemListHead->Next = ItemListTail;
    ItemListTail->Prev = ItemListHead;
}

KVCACHE_Pool::~KVCACHE_Pool() {
    // The timer goes first, so that its callback cannot run on a pool whose items are being
    // deleted.
    CleaningTimer.reset();
    // Starts at the head sentinel and ends after the tail one, whose Next is null, so both
    // sentinels are deleted too.
    for (KVCACHE_PoolItem *Item = ItemListHead; Item != nullptr;) {
        KVCACHE_PoolItem *Next = Item->Next;
        delete Item;
        Item = Next;
    }
}

KVCACHE_Pool &KVCACHE_GetPool() {
    // Created on first use, so caches that are static objects can register in any order of
    // initialization. It is never deleted, so their destructors can still unregister at exit.
    static KVCACHE_Pool *Pool = new KVCACHE_Pool;
    return *Pool;
}

void KVCACHE_Pool::SetMemoryCacheSizeLimit(int64_t aMemoryCacheSizeLimit) {
    KV_AssertText(aMemoryCacheSizeLimit > 0, "aMemoryCacheSizeLimit > 0", SourceFile);
    if (aMemoryCacheSizeLimit <= 0)
        return;
    MemoryCacheSizeLimit = aMemoryCacheSizeLimit;
    TrimMemoryCacheItems();
}

// The item must be linked and must not be a sentinel, since both neighbours are dereferenced.
void KVCACHE_Pool::Unlink(KVCACHE_PoolItem *item) {
    item->Prev->Next = item->Next;
    item->Next->Prev = item->Prev;
    item->Next = item->Prev = nullptr;
}

void KVCACHE_Pool::LinkAtHead(KVCACHE_PoolItem *item) {
    item->Prev = ItemListHead;
    item->Next = ItemListHead->Next;
    // The old first item is reached through ItemListHead->Next, so it must be updated before that
    // pointer is overwritten.
    ItemListHead->Next->Prev = item;
    ItemListHead->Next = item;
}

// Evicts the least recently used items until the size fits. With a limit of 100, a size of 130 and
// last items of 20 and 15, the size falls to 110 and then 95, where it stops.
void KVCACHE_Pool::TrimMemoryCacheItems() {
    while (MemoryCacheSize > MemoryCacheSizeLimit) {
        KVCACHE_PoolItem *PoolItem = ItemListTail->Prev;
        KV_AssertText(PoolItem != ItemListHead, "PoolItem != ItemListHead", SourceFile);
        // An empty list with a size still above the limit means that the count is out of step;
        // setting it to zero ends the loop without touching the head sentinel.
        if (PoolItem == ItemListHead) {
            MemoryCacheSize = 0;
            return;
        }
        Unlink(PoolItem);
        MemoryCacheSize -= PoolItem->SizeInCache;
        KV_AssertText(MemoryCacheSize >= 0, "MemoryCacheSize >= 0", SourceFile);
        // The identifier and size are read from the item, so it is deleted last.
        ItemIdtoItemTable.RemoveExisting(PoolItem->ItemId);
        delete PoolItem;
    }
}

// Takes the exception by value because advice for the user is appended to it. The flag is set
// first, so code that runs during the report already finds the disk cache off.
void KVCACHE_Pool::ReportDiskCacheError(KV_Exception exception) const {
    DiskCacheUnavailable = true;
    exception.AppendToDescription(
        "Make sure that the disk is not full, and that the disk cache directory, \"" +
        WithoutTrailingSeparator(DiskCacheRootDirectory) + "\", exists and can be written to.");
    if (!DescriptionOfHowToChangeDiskCacheRootDirectory.IsEmpty())
        exception.AppendToDescription(DescriptionOfHowToChangeDiskCacheRootDirectory);
    exception.AppendToDescription("Note that program functionality will be severely impacted as long as the "
                                  "disk cache remains unavailable.");
    KV_ReportError(exception, KV_ReportErrorLevel_Error);
}

// The memory figures come from counters, but the disk figures need a walk over the folders. They
// cover all files with the item extension, including those of other programs and caches.
KVCACHE_Pool::PoolStatsType KVCACHE_Pool::CalculatePoolStats() const {
    PoolStatsType Stats;
    Stats.NumMemoryItems = ItemIdtoItemTable.GetNumElements();
    Stats.MemoryCacheSize = MemoryCacheSize;
    if (!KV_FileUtils::DirectoryExists(DiskCacheRootDirectory))
        return Stats;
    for (auto Dir = KV_GetFilenameIterator(DiskCacheRootDirectory,
                                           KV_String(KVCACHE_DiskCacheSubdirectoryPrefix) + "*",
                                           KV_FilenameIterator_DirectoriesOnly);
         Dir.IsValid(); Dir.Increment()) {
        for (auto File = KV_GetFilenameIterator(Dir.Value().GetName().GetPathName(),
                                                KV_String("*") + KVCACHE_DiskCacheFileExtension,
                                                KV_FilenameIterator_FilesOnly);
             File.IsValid(); File.Increment()) {
            ++Stats.NumDiskItems;
            Stats.DiskCacheSize += File.Value().GetSize();
        }
    }
    return Stats;
}

// Call it only between complete operations: after AddPoolItem and before AddToMemoryCacheSize, the
// sum of item sizes differs from MemoryCacheSize.
void KVCACHE_Pool::CheckIntegrity() const {
    KV_AssertText(ItemListHead, "ItemListHead", SourceFile);
    KV_AssertText(ItemListTail, "ItemListTail", SourceFile);
    if (!ItemListHead || !ItemListTail)
        return;
    KV_AssertText(ItemListHead->SizeInCache == 0, "ItemListHead->SizeInCache == 0", SourceFile);
    KV_AssertText(ItemListTail->SizeInCache == 0, "ItemListTail->SizeInCache == 0", SourceFile);
    KV_AssertText(ItemListHead->ItemId.IsNull(), "ItemListHead->ItemId.IsNull()", SourceFile);
    KV_AssertText(ItemListTail->ItemId.IsNull(), "ItemListTail->ItemId.IsNull()", SourceFile);
    KV_AssertText(ItemListHead->Prev == nullptr, "ItemListHead->Prev == nullptr", SourceFile);
    KV_AssertText(ItemListTail->Next == nullptr, "ItemListTail->Next == nullptr", SourceFile);
    KV_AssertText(ItemListHead->Next, "ItemListHead->Next", SourceFile);
    KV_AssertText(ItemListTail->Prev, "ItemListTail->Prev", SourceFile);
    KV_AssertText(ItemListHead != ItemListTail, "ItemListHead != ItemListTail", SourceFile);
    int64_t ItemSizeInCacheSum = 0;
    int32_t ItemListCount = 0;
    for (KVCACHE_PoolItem *P = ItemListHead->Next; P != ItemListTail; P = P->Next) {
        KV_AssertText(P, "P", SourceFile);
        // Ends the walk at a broken link if the assertion returns, instead of dereferencing null.
        if (!P)
            break;
        KV_AssertText(P->SizeInCache >= 0, "P->SizeInCache >= 0", SourceFile);
        KV_AssertText(not P->ItemId.IsNull(), "not P->ItemId.IsNull()", SourceFile);
        KV_AssertText(ItemIdtoItemTable.ContainsKey(P->ItemId), "ItemIdtoItemTable.ContainsKey (P->ItemId)",
                      SourceFile);
        KVCACHE_PoolItem *const *Entry = ItemIdtoItemTable.GetPointerToValue(P->ItemId);
        KV_AssertText(Entry && *Entry == P, "ItemIdtoItemTable [P->ItemId] == P", SourceFile);
        KV_AssertText(P->Prev->Next == P, "P->Prev->Next == P", SourceFile);
        KV_AssertText(P->Next->Prev == P, "P->Next->Prev == P", SourceFile);
        ItemSizeInCacheSum += P->SizeInCache;
        ++ItemListCount;
    }
    KV_AssertText(MemoryCacheSizeLimit > 0, "MemoryCacheSizeLimit > 0", SourceFile);
    KV_AssertText(MemoryCacheSize >= 0, "MemoryCacheSize >= 0", SourceFile);
    KV_AssertText(MemoryCacheSize <= MemoryCacheSizeLimit, "MemoryCacheSize <= MemoryCacheSizeLimit",
                  SourceFile);
    KV_AssertText(MemoryCacheSize == ItemSizeInCacheSum, "MemoryCacheSize == ItemSizeInCacheSum", SourceFile);
    // Each listed item was found in the table above, so equal counts show that the table holds no
    // item missing from the list.
    KV_AssertText(ItemListCount == ItemIdtoItemTable.GetNumElements(),
                  "ItemListCount == ItemIdtoItemTable.GetNumElements()", SourceFile);
    for (auto I = CacheIdNameToCacheTable.GetIterator(); I.IsValid(); I.Increment()) {
        const KVCACHE_Cache *Cache = I.Value().Value;
        KV_AssertText(Cache, "Cache", SourceFile);
        if (!Cache)
            continue;
        KV_AssertText(&(Cache->Pool) == this, "&(Cache->Pool) == this", SourceFile);
        KV_AssertText(CacheIdNameToCacheTable.ContainsKey(Cache->CacheIdName),
                      "CacheIdNameToCacheTable.ContainsKey (Cache->CacheIdName)", SourceFile);
        KVCACHE_Cache *const *Entry = CacheIdNameToCacheTable.GetPointerToValue(Cache->CacheIdName);
        KV_AssertText(Entry && *Entry == Cache, "CacheIdNameToCacheTable [Cache->CacheIdName] == Cache",
                      SourceFile);
        KV_AssertText(Cache->ExpirationDuration_sec > 0, "Cache->ExpirationDuration_sec > 0", SourceFile);
    }
}

// In development mode the folder lies under the user's profile. If the profile path cannot be
// obtained or is empty, the ordinary default below applies.
KV_String KVCACHE_Pool::GetDefaultDiskCacheRootDirectory() {
    if (KV_InDevelopmentMode()) {
        // A folder of the developer's own, never a fixed name in a folder that other users share.
        char Profile[MAX_PATH + 1] = {};
        if (KVLOW_SHLOBJ::SHGetFolderPathA(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, Profile) ==
                S_OK &&
            Profile[0] != 0)
            return WithTrailingSeparator(Profile) + "Scratch/Cache/";
    }
    return WithTrailingSeparator(KV_FileUtils::GetHomeDirectory()) + "Cache/";
}

// Affects paths built from now on; existing files are not moved. ProcessScopeFiles keeps full
// paths, so files written under the former root are still deleted at shut-down.
void KVCACHE_Pool::SetDiskCacheRootDirectory(const KV_String &aDirectory) {
    DiskCacheRootDirectory =
        aDirectory.IsEmpty() ? GetDefaultDiskCacheRootDirectory() : WithTrailingSeparator(aDirectory);
}

void KVCACHE_Pool::SetDescriptionOfHowToChangeDiskCacheRootDirectory(const KV_String &aText) {
    DescriptionOfHowToChangeDiskCacheRootDirectory = aText;
}

const KV_String &KVCACHE_Pool::GetProcessScopeText() {
    // Generated at the first call and then constant, so the process finds its own files again
    // while another process, with its own text, uses different names.
    static const KV_String Scope = KV_UID::GenerateUnique().GetTextRepresentation();
    return Scope;
}
