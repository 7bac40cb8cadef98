/*
 * Moves cached items between the pool's memory and item files on disk. The caches on one pool
 * share its state: the table from item identifier to item, the access list with the most recently
 * used item first, and the running memory size. An item is first linked with AddPoolItem and then
 * counted with AddToMemoryCacheSize, which may evict items. The methods that open, test or delete
 * item files first ask whether the disk cache is available, and hand a KV_Exception to the pool
 * instead of letting it reach the user of the cache.
 */
#include "KVCACHE_Cache.h"

#include "KVLOW_Char.h"
#include "KVLOW_WINBASE.h"
#include "KV_FileStreamSink.h"
#include "KV_FileStreamSource.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_StringSubroutines.h"

#include <w32_kernel.h>

#include <utility>

namespace {
const char *const SourceFile = "KVCACHE_Cache.cpp";
} // namespace

// Leaves ItemPathName null, so IsOpen is false and both Commit and the destructor do nothing.
KVCACHE_DiskCacheOutputStream::KVCACHE_DiskCacheOutputStream() : Formatter(KV_StreamSink()) {}

// Formatter starts on an empty sink because Sink is opened only in the body, and is then rebuilt
// on it. If opening throws, the destructor does not run and the unique_ptr releases Item.
KVCACHE_DiskCacheOutputStream::KVCACHE_DiskCacheOutputStream(const KV_FileName &aItemPathName)
    : Formatter(KV_StreamSink()) {
    KV_FileReplacementOptions options;
    options.TemporaryExtension = KVCACHE_DiskCacheFileExtension;
    Item = std::make_unique<KV_FileReplacement>(aItemPathName.GetPathName(), options);
    Sink = Item->OpenSink();
    Formatter = KV_BinaryStreamFormatter(Sink);
    // Named only once the file exists, so that a failed opening leaves nothing to discard.
    ItemPathName = aItemPathName;
}

// Formatter is built on this object's own Sink, which is declared before it and so is already
// initialized. The source loses its name and counts as committed, so its destructor leaves the
// temporary file to the new owner.
KVCACHE_DiskCacheOutputStream::KVCACHE_DiskCacheOutputStream(KVCACHE_DiskCacheOutputStream &&other) noexcept
    : ItemPathName(std::move(other.ItemPathName)), Item(std::move(other.Item)), Sink(other.Sink),
      Formatter(Sink), Committed(other.Committed) {
    other.ItemPathName = KV_FileName();
    other.Committed = true;
}

KVCACHE_DiskCacheOutputStream::~KVCACHE_DiskCacheOutputStream() {
    if (IsOpen() && !Committed)
        Discard();
}

void KVCACHE_DiskCacheOutputStream::Commit() {
    if (!IsOpen() || Committed)
        return;
    // Set before the replacement is tried, so that a failure is not followed by a Discard in the
    // destructor and a second Commit does nothing.
    Committed = true;
    // Sink and Formatter let go of the temporary file before Replace renames it.
    Sink = KV_SeekableStreamSink();
    Formatter = KV_BinaryStreamFormatter(Sink);
    const bool replaced = Item->Replace();
    Item.reset();
    if (!replaced)
        throw KV_Exception(
            "Error occurred while writing to file",
            KV_Format("The disk cache file \"{$1}\" could not be replaced.", ItemPathName.GetPathName()));
}

void KVCACHE_DiskCacheOutputStream::Discard() {
    Committed = true;
    Sink = KV_SeekableStreamSink();
    Formatter = KV_BinaryStreamFormatter(Sink);
    Item.reset();
}

KVCACHE_DiskCacheInputStream::KVCACHE_DiskCacheInputStream() : Parser(KV_StreamSource()) {}

// Parser reads from the member Source, so Source must stay declared before Parser.
KVCACHE_DiskCacheInputStream::KVCACHE_DiskCacheInputStream(const KV_SeekableStreamSource &aSource)
    : Source(aSource), Parser(Source), Open(true) {}

KVCACHE_Cache::KVCACHE_Cache(const KV_String &aCacheIdName, DiskPersistenceType aDiskPersistence,
                             int32_t aExpirationDuration_sec)
    : KVCACHE_Cache(KVCACHE_GetPool(), aCacheIdName, aDiskPersistence, aExpirationDuration_sec) {}

// The name must be unique within the pool because it enters both the item identifiers and the item
// file names: two caches of one name would reach each other's items for equal keys.
KVCACHE_Cache::KVCACHE_Cache(KVCACHE_Pool &aPool, const KV_String &aCacheIdName,
                             DiskPersistenceType aDiskPersistence, int32_t aExpirationDuration_sec)
    : Pool(aPool), CacheIdName(aCacheIdName), DiskPersistence(aDiskPersistence),
      ExpirationDuration_sec(aExpirationDuration_sec) {
    KV_AssertText(not aCacheIdName.IsEmpty(), "aCacheIdName.IsNotNull()", SourceFile);
    KV_AssertText(KV_StringSubs::ContainsOnly(aCacheIdName, KVLOW_Char::CharClass_LowerCaseLetter |
                                                                KVLOW_Char::CharClass_Digit),
                  "KV_StringSubs::ContainsOnly (aCacheIdName, KVLOW_Char::CharClass_LowerCaseLetter | "
                  "KVLOW_Char::CharClass_Digit)",
                  SourceFile);
    KV_AssertText(aExpirationDuration_sec > 0, "aExpirationDuration_sec > 0", SourceFile);
    // Looked up before the table is written, so that the first cache of a name keeps its entry if
    // the assertion returns.
    const bool Duplicate = Pool.CacheIdNameToCacheTable.ContainsKey(aCacheIdName);
    KV_AssertText(not Duplicate, "not Pool.CacheIdNameToCacheTable.ContainsKey (aCacheIdName)", SourceFile);
    if (not Duplicate)
        Pool.CacheIdNameToCacheTable[aCacheIdName] = this;
}

KVCACHE_Cache::~KVCACHE_Cache() {
    // The entry is removed only if it points to this cache, so destroying a duplicate leaves the
    // first one registered. The cache's items stay in the pool.
    KVCACHE_Cache **Entry = Pool.CacheIdNameToCacheTable.GetPointerToValue(CacheIdName);
    if (Entry && *Entry == this)
        Pool.CacheIdNameToCacheTable.RemoveExisting(CacheIdName);
}

// Counts as a use: the item found moves to the head of the access list and so is evicted later.
KVCACHE_PoolItem *KVCACHE_Cache::AccessPoolItemIfExists(const KV_UID &aItemId) {
    KVCACHE_PoolItem *const *Entry = Pool.ItemIdtoItemTable.GetPointerToValue(aItemId);
    if (!Entry)
        return nullptr;
    SendItemToHeadOfPoolAccessList(*Entry);
    return *Entry;
}

// The pool owns the item from here on and deletes it. The identifier must not be in the table yet,
// and the caller must count the size afterwards with AddToMemoryCacheSize.
void KVCACHE_Cache::AddPoolItem(KVCACHE_PoolItem *aItem, const KV_UID &aItemId) {
    Pool.ItemIdtoItemTable.AddNew(aItemId, aItem);
    Pool.LinkAtHead(aItem);
}

void KVCACHE_Cache::SendItemToHeadOfPoolAccessList(KVCACHE_PoolItem *aItem) {
    if (Pool.ItemListHead->Next == aItem)
        return;
    KVCACHE_Pool::Unlink(aItem);
    Pool.LinkAtHead(aItem);
}

// The change may be negative: replacing a value of size 100 by one of 40 passes -60. Trimming can
// delete even the item just added, when it alone exceeds the limit, so item pointers must not be
// used after this call.
void KVCACHE_Cache::AddToMemoryCacheSize(int64_t aSizeChange) {
    Pool.MemoryCacheSize += aSizeChange;
    if (Pool.MemoryCacheSize > Pool.MemoryCacheSizeLimit)
        Pool.TrimMemoryCacheItems();
}

// Leaves the access order as it is, unlike AccessPoolItemIfExists. The disk is consulted only when
// memory has no such item and the cache persists.
bool KVCACHE_Cache::ContainsItem(const KV_UID &aItemId) const {
    if (Pool.ItemIdtoItemTable.ContainsKey(aItemId))
        return true;
    return PersistsToDisk() && DiskCacheFileExists(aItemId);
}

bool KVCACHE_Cache::DiskCacheFileExists(const KV_UID &aItemId) const {
    if (!Pool.IsDiskCacheAvailable())
        return false;
    try {
        return KV_FileUtils::FileExists(GetDiskCacheItemPathName(aItemId));
    } catch (const KV_Exception &Exception) {
        Pool.ReportDiskCacheError(Exception);
        return false;
    }
}

void KVCACHE_Cache::RemoveFromMemoryCacheIfExists(const KV_UID &aItemId) {
    KVCACHE_PoolItem *Item = nullptr;
    if (!Pool.ItemIdtoItemTable.GetValue(aItemId, Item))
        return;
    // The item leaves the list, the table and the size count before it is deleted, since its links
    // and its size are read on the way.
    KVCACHE_Pool::Unlink(Item);
    Pool.ItemIdtoItemTable.RemoveExisting(aItemId);
    Pool.MemoryCacheSize -= Item->SizeInCache;
    KV_AssertText(Pool.MemoryCacheSize >= 0, "Pool.MemoryCacheSize >= 0", SourceFile);
    delete Item;
}

void KVCACHE_Cache::RemoveDiskCacheFileIfExists(const KV_UID &aItemId) {
    if (!Pool.IsDiskCacheAvailable())
        return;
    const KV_FileName PathName = GetDiskCacheItemPathName(aItemId);
    if (DiskPersistence == DiskPersistence_Process)
        Pool.ProcessScopeFiles.RemoveImp(PathName, false);
    try {
        if (KV_FileUtils::FileExists(PathName))
            KV_FileUtils::Delete(PathName, KV_FileUtils::ActionIfError_Throw);
    } catch (const KV_Exception &Exception) {
        Pool.ReportDiskCacheError(Exception);
    }
}

// For a cache "thumbs" and an identifier ending in "3f", the file lies in the subfolder whose name
// is the prefix plus "3f", and its name starts with "thumbs". GetDiskCacheSubdirectory must build
// the same folder names, or the timed cleaning would miss the files.
KV_FileName KVCACHE_Cache::GetDiskCacheItemPathName(const KV_UID &aItemId) const {
    const KV_String IdText = aItemId.GetTextRepresentation();
    const KV_String Scope = DiskPersistence == DiskPersistence_Process
                                ? KVCACHE_Pool::GetProcessScopeText()
                                : KV_String(KVCACHE_DiskCacheFileGlobalScopeKeyword);
    return KV_FileName(Pool.GetDiskCacheRootDirectory() + KVCACHE_DiskCacheSubdirectoryPrefix +
                       IdText.Right(2) + "/" + CacheIdName + KVCACHE_DiskCacheFileNameItemSeparatorText +
                       IdText + KVCACHE_DiskCacheFileNameItemSeparatorText + Scope +
                       KVCACHE_DiskCacheFileExtension);
}

// Returns a stream that is not open when the disk cache is out of use or a step fails, so callers
// test IsOpen before writing.
KVCACHE_DiskCacheOutputStream KVCACHE_Cache::CreateDiskCacheOutputStream(const KV_UID &aItemId) {
    if (!Pool.IsDiskCacheAvailable())
        return KVCACHE_DiskCacheOutputStream();
    try {
        const KV_String &Root = Pool.GetDiskCacheRootDirectory();
        if (!KV_FileUtils::DirectoryExists(Root))
            KV_FileUtils::CreateDirectoryChain(Root, KV_FileUtils::ActionIfError_Throw);
        const KV_FileName PathName = GetDiskCacheItemPathName(aItemId);
        if (!KV_FileUtils::DirectoryExists(PathName.GetPath()))
            KV_FileUtils::CreateDirectoryA(PathName.GetPath(), KV_FileUtils::ActionIfError_Throw);
        // The path is listed for deletion at shut-down only after the stream has opened.
        KVCACHE_DiskCacheOutputStream Output(PathName);
        if (DiskPersistence == DiskPersistence_Process)
            Pool.ProcessScopeFiles.Add(PathName);
        return Output;
    } catch (const KV_Exception &Exception) {
        Pool.ReportDiskCacheError(Exception);
        return KVCACHE_DiskCacheOutputStream();
    }
}

// An exception on opening marks the whole disk cache unavailable, which is why GetIfExists first
// asks whether the file exists.
KVCACHE_DiskCacheInputStream KVCACHE_Cache::CreateDiskCacheInputStream(const KV_UID &aItemId) {
    if (!Pool.IsDiskCacheAvailable())
        return KVCACHE_DiskCacheInputStream();
    try {
        return KVCACHE_DiskCacheInputStream(
            KV_CreateFileStreamSource(GetDiskCacheItemPathName(aItemId).GetPathName(), 0));
    } catch (const KV_Exception &Exception) {
        Pool.ReportDiskCacheError(Exception);
        return KVCACHE_DiskCacheInputStream();
    }
}

KVCACHE_Cache::TestDataStruct KVCACHE_Cache::GetTestDataById(const KV_UID &aItemId) const {
    TestDataStruct Data;
    Data.InMemory = Pool.ItemIdtoItemTable.ContainsKey(aItemId);
    Data.DiskFileExists = DiskCacheFileExists(aItemId);
    int32_t Position = 0;
    // Runs to the tail even after a match, because the final count is also the list length: with
    // the second of three items wanted, the position is 2 and the length 3.
    for (KVCACHE_PoolItem *P = Pool.ItemListHead->Next; P != Pool.ItemListTail; P = P->Next) {
        ++Position;
        if (P->ItemId == aItemId)
            Data.AccessListPosition = Position;
    }
    Data.AccessListLength = Position;
    return Data;
}
