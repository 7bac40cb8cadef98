#pragma once
// Named caches over the process's pool. KVCACHE_Cache is the untyped building block: it registers a
// name, a disk persistence and an expiration with the pool and moves items between memory and the
// item files. KVCACHE_CacheBase is the typed cache a user derives from: it turns keys into 128-bit
// item identifiers, measures values and reads and writes them through binary streams.

#include "KVCACHE_Pool.h"

#include "KV_Assert.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_FileReplacement.h"
#include "KV_MD4.h"
#include "KV_SeekableStreamSink.h"
#include "KV_SeekableStreamSource.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>
#include <memory>

// An item file being written: the bytes go to a temporary file beside the item, which Commit renames
// over the item, so a reader in this or another program never meets half a file. Destroyed without
// Commit, the temporary file is deleted and the item keeps its previous content.
class KVCACHE_DiskCacheOutputStream {
public:
    KVCACHE_DiskCacheOutputStream();
    // Writes the item file through a file beside it, which ends like an item file so that cleaning and
    // emptying also remove one a crash left behind.
    explicit KVCACHE_DiskCacheOutputStream(const KV_FileName &aItemPathName);
    KVCACHE_DiskCacheOutputStream(const KVCACHE_DiskCacheOutputStream &) = delete;
    KVCACHE_DiskCacheOutputStream &operator=(const KVCACHE_DiskCacheOutputStream &) = delete;
    KVCACHE_DiskCacheOutputStream(KVCACHE_DiskCacheOutputStream &&other) noexcept;
    ~KVCACHE_DiskCacheOutputStream();

    // False for the stream on no sink that stands for a disk cache out of use.
    bool IsOpen() const { return ItemPathName.IsNotNull(); }
    KV_BinaryStreamFormatter &GetFormatter() { return Formatter; }
    // Flushes, closes and renames the temporary file over the item; raises a KV_Exception on failure.
    void Commit();

private:
    KV_FileName ItemPathName;
    std::unique_ptr<KV_FileReplacement> Item;
    KV_SeekableStreamSink Sink;
    KV_BinaryStreamFormatter Formatter;
    bool Committed = false;

    void Discard();
};

// An item file being read; a parser on no source when the disk cache is out of use or opening failed.
class KVCACHE_DiskCacheInputStream {
public:
    KVCACHE_DiskCacheInputStream();
    explicit KVCACHE_DiskCacheInputStream(const KV_SeekableStreamSource &aSource);

    bool IsOpen() const { return Open; }
    KV_BinaryStreamParser &GetParser() { return Parser; }

private:
    KV_SeekableStreamSource Source;
    KV_BinaryStreamParser Parser;
    bool Open = false;
};

class KVCACHE_Cache {
public:
    enum DiskPersistenceType : int32_t {
        DiskPersistence_None = 0,
        // Item files shared by every program and run.
        DiskPersistence_Global = 1,
        // Item files of this process only, deleted at shut-down.
        DiskPersistence_Process = 2,
    };

    struct TestDataStruct {
        bool InMemory = false;
        bool DiskFileExists = false;
        int32_t AccessListLength = 0;
        // Counted from the most recently used end, starting at 1; 0 when the item is not in memory.
        int32_t AccessListPosition = 0;
    };

    // Registers with the process's pool; caches are static objects living for the whole process.
    KVCACHE_Cache(const KV_String &aCacheIdName, DiskPersistenceType aDiskPersistence,
                  int32_t aExpirationDuration_sec);
    // Registers with the given pool instead, which must outlive the cache.
    KVCACHE_Cache(KVCACHE_Pool &aPool, const KV_String &aCacheIdName, DiskPersistenceType aDiskPersistence,
                  int32_t aExpirationDuration_sec);
    KVCACHE_Cache(const KVCACHE_Cache &) = delete;
    KVCACHE_Cache &operator=(const KVCACHE_Cache &) = delete;
    virtual ~KVCACHE_Cache();

    const KV_String &GetCacheIdName() const { return CacheIdName; }
    DiskPersistenceType GetDiskPersistence() const { return DiskPersistence; }
    int32_t GetExpirationDuration_sec() const { return ExpirationDuration_sec; }
    KVCACHE_Pool &GetPool() const { return Pool; }

    KVCACHE_PoolItem *AccessPoolItemIfExists(const KV_UID &aItemId);
    void AddPoolItem(KVCACHE_PoolItem *aItem, const KV_UID &aItemId);
    void SendItemToHeadOfPoolAccessList(KVCACHE_PoolItem *aItem);
    bool ContainsItem(const KV_UID &aItemId) const;
    bool DiskCacheFileExists(const KV_UID &aItemId) const;
    void RemoveFromMemoryCacheIfExists(const KV_UID &aItemId);
    void RemoveDiskCacheFileIfExists(const KV_UID &aItemId);
    KV_FileName GetDiskCacheItemPathName(const KV_UID &aItemId) const;
    KVCACHE_DiskCacheOutputStream CreateDiskCacheOutputStream(const KV_UID &aItemId);
    KVCACHE_DiskCacheInputStream CreateDiskCacheInputStream(const KV_UID &aItemId);
    TestDataStruct GetTestDataById(const KV_UID &aItemId) const;

    friend class KVCACHE_Pool;

protected:
    bool PersistsToDisk() const { return DiskPersistence != DiskPersistence_None; }
    // Adds a made or read value's size to the pool and trims it back under its limit.
    void AddToMemoryCacheSize(int64_t aSizeChange);

    KVCACHE_Pool &Pool;
    KV_String CacheIdName;
    DiskPersistenceType DiskPersistence;
    int32_t ExpirationDuration_sec;
};

template <class KeyType, class ValueType> class KVCACHE_CacheBase : public KVCACHE_Cache {
public:
    using KVCACHE_Cache::KVCACHE_Cache;

    virtual void HashItemKey(KV_Hasher &, const KeyType &) const {}
    virtual int64_t CalculateSizeInCache(const ValueType &aValue) const = 0;
    virtual void WriteToStream(KV_BinaryStreamFormatter &, const ValueType &) const {
        KV_AssertFailed("false", "KVCACHE_Cache.h");
    }
    virtual void ReadFromStream(KV_BinaryStreamParser &, ValueType &) const {
        KV_AssertFailed("false", "KVCACHE_Cache.h");
    }
    virtual KV_UID CalculateItemId(const KeyType &aKey) const {
        KV_Hasher Hasher;
        Hasher << CacheIdName;
        HashItemKey(Hasher, aKey);
        return Hasher.GetHash();
    }

    // The value from memory, else from the item file (promoted into memory); false when neither has it.
    bool GetIfExists(const KeyType &aKey, ValueType &aValue) {
        const KV_UID ItemId = CalculateItemId(aKey);
        if (auto *Item = dynamic_cast<KVCACHE_PoolItemBase<ValueType> *>(AccessPoolItemIfExists(ItemId))) {
            aValue = Item->Value;
            return true;
        }
        if (not PersistsToDisk() or not Pool.IsDiskCacheAvailable() or not DiskCacheFileExists(ItemId))
            return false;
        KVCACHE_DiskCacheInputStream Input = CreateDiskCacheInputStream(ItemId);
        if (not Input.IsOpen() or not Pool.IsDiskCacheAvailable())
            return false;
        try {
            ReadFromStream(Input.GetParser(), aValue);
        } catch (const KV_Exception &Exception) {
            Pool.ReportDiskCacheError(Exception);
            return false;
        }
        const int64_t Size = CalculateSizeInCache(aValue);
        AddPoolItem(new KVCACHE_PoolItemBase<ValueType>(aValue, ItemId, Size), ItemId);
        AddToMemoryCacheSize(Size);
        return true;
    }

    // Stores the value in memory and, for a persistent cache, writes its item file again.
    void Set(const KeyType &aKey, const ValueType &aValue) {
        const KV_UID ItemId = CalculateItemId(aKey);
        const int64_t Size = CalculateSizeInCache(aValue);
        if (auto *Item = dynamic_cast<KVCACHE_PoolItemBase<ValueType> *>(AccessPoolItemIfExists(ItemId))) {
            Item->Value = aValue;
            const int64_t OldSize = Item->SizeInCache;
            Item->SizeInCache = Size;
            AddToMemoryCacheSize(Size - OldSize);
        } else {
            // An item of another value type under the same identifier gives way to this one.
            RemoveFromMemoryCacheIfExists(ItemId);
            AddPoolItem(new KVCACHE_PoolItemBase<ValueType>(aValue, ItemId, Size), ItemId);
            AddToMemoryCacheSize(Size);
        }
        if (not PersistsToDisk() or not Pool.IsDiskCacheAvailable())
            return;
        KVCACHE_DiskCacheOutputStream Output = CreateDiskCacheOutputStream(ItemId);
        if (not Output.IsOpen() or not Pool.IsDiskCacheAvailable())
            return;
        try {
            WriteToStream(Output.GetFormatter(), aValue);
            Output.Commit();
        } catch (const KV_Exception &Exception) {
            Pool.ReportDiskCacheError(Exception);
        }
    }

    // Drops the memory item and, for a persistent cache, the item file.
    void Remove(const KeyType &aKey) {
        const KV_UID ItemId = CalculateItemId(aKey);
        RemoveFromMemoryCacheIfExists(ItemId);
        if (PersistsToDisk())
            RemoveDiskCacheFileIfExists(ItemId);
    }

    // Whether memory or the item file holds the key's value; the file is not read.
    bool ContainsKey(const KeyType &aKey) const { return ContainsItem(CalculateItemId(aKey)); }
};
