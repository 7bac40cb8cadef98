#pragma once
// A cache of datasets built from load options, shared by every holder of equal options: the first
// GetHandle for an options value builds the dataset, later requests with an equal value get a
// handle on the same one, and the dataset is destroyed when the last handle on it is released.
// Map layers hold such handles, so a file drawn by several layers (or by copies of a layer list)
// is parsed once. GUI thread only: the counts and the map are unguarded.

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Map.h"

#include <cstdint>

template <class OptionsType, class DatasetType> class KV_CachedDataManager;

namespace KV_CachedDataManagerDetail {
inline constexpr char SourceFile[] = "lib/KV_CachedDataManager";
}

// One cached dataset with the options it was made from and the count of handles on it. It is in
// its manager's map from its creation until the count drops back to zero, then deletes itself.
template <class OptionsType, class DatasetType> class KV_CachedDataHandleReference {
public:
    using ManagerType = KV_CachedDataManager<OptionsType, DatasetType>;

    KV_CachedDataHandleReference(const OptionsType &options, ManagerType *manager)
        : Options(options), Dataset(Options), Manager(manager) {}
    KV_CachedDataHandleReference(const KV_CachedDataHandleReference &) = delete;
    KV_CachedDataHandleReference &operator=(const KV_CachedDataHandleReference &) = delete;

    void IncrementReferenceCount() { ++ReferenceCount; }
    void DecrementReferenceCount() {
        KV_AssertText(ReferenceCount > 0, "ReferenceCount > 0", KV_CachedDataManagerDetail::SourceFile);
        if (ReferenceCount <= 0)
            return;
        if (--ReferenceCount == 0) {
            Manager->RemoveEntry(Options);
            delete this;
        }
    }
    int32_t GetReferenceCount() const { return ReferenceCount; }
    const OptionsType &GetOptions() const { return Options; }
    const DatasetType &GetDataset() const { return Dataset; }

private:
    int32_t ReferenceCount = 0;
    OptionsType Options;
    DatasetType Dataset;
    ManagerType *Manager;
};

// What callers hold: one counted pointer to a cached entry, or none (the default).
template <class OptionsType, class DatasetType> class KV_CachedDataHandle {
public:
    using ReferenceType = KV_CachedDataHandleReference<OptionsType, DatasetType>;

    KV_CachedDataHandle() = default;
    explicit KV_CachedDataHandle(ReferenceType *ref) : Ref(ref) {
        KV_AssertText(Ref, "Ref", KV_CachedDataManagerDetail::SourceFile);
        if (Ref)
            Ref->IncrementReferenceCount();
    }
    KV_CachedDataHandle(const KV_CachedDataHandle &other) : Ref(other.Ref) {
        if (Ref)
            Ref->IncrementReferenceCount();
    }
    // The incoming entry is counted before the old one is released, so assigning a handle on the
    // same dataset (or the handle itself) never frees it.
    KV_CachedDataHandle &operator=(const KV_CachedDataHandle &other) {
        if (other.Ref)
            other.Ref->IncrementReferenceCount();
        ReferenceType *old = Ref;
        Ref = other.Ref;
        if (old)
            old->DecrementReferenceCount();
        return *this;
    }
    ~KV_CachedDataHandle() {
        if (Ref)
            Ref->DecrementReferenceCount();
    }

    bool IsNull() const { return Ref == nullptr; }
    const DatasetType &GetDataset() const { return CheckedRef()->GetDataset(); }
    const OptionsType &GetOptions() const { return CheckedRef()->GetOptions(); }
    // The entry itself, for tests of sharing: two handles on one dataset answer the same pointer.
    const ReferenceType *GetReference() const { return Ref; }

private:
    ReferenceType *Ref = nullptr;

    const ReferenceType *CheckedRef() const {
        KV_AssertText(Ref, "Ref", KV_CachedDataManagerDetail::SourceFile);
        if (!Ref)
            // Never read through a null entry, whatever the assertion action.
            throw KV_Exception("Empty dataset handle", "A dataset was taken from an empty handle.");
        return Ref;
    }
};

// The map from options to their live entries. Each kind of cached data has one static manager,
// private to its source file.
template <class OptionsType, class DatasetType> class KV_CachedDataManager {
public:
    using ReferenceType = KV_CachedDataHandleReference<OptionsType, DatasetType>;
    using HandleType = KV_CachedDataHandle<OptionsType, DatasetType>;

    KV_CachedDataManager() = default;
    KV_CachedDataManager(const KV_CachedDataManager &) = delete;
    KV_CachedDataManager &operator=(const KV_CachedDataManager &) = delete;

    // Builds the dataset when no equal options value is cached. A dataset constructor that throws
    // leaves nothing behind; the exception goes on to the caller.
    HandleType GetHandle(const OptionsType &options) {
        ReferenceType *ref = nullptr;
        if (!Map.GetValue(options, ref)) {
            ref = new ReferenceType(options, this);
            Map.AddNew(options, ref);
        }
        return HandleType(ref);
    }

    int32_t GetNumEntries() const { return Map.GetNumElements(); }

private:
    friend ReferenceType;
    KV_Map<OptionsType, ReferenceType *> Map;

    void RemoveEntry(const OptionsType &options) { Map.RemoveExisting(options); }
};
