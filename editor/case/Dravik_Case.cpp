#include "Dravik_Case.h"

#include "Dravik_ChunkLinks.h"
#include "Dravik_ChunkType.h"

#include "KV_Assert.h"
#include "KV_MD4.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace {
constexpr char SourceFile[] = "editor/case/Dravik_Case";

uint64_t NextCaseSerial() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}
} // namespace

void Dravik_ChecksumSum::Add(const KV_UID &checksum) {
    const uint64_t lower = Lower + checksum.GetLower64Bits();
    Upper += checksum.GetUpper64Bits() + (lower < Lower ? 1 : 0);
    Lower = lower;
}

void Dravik_ChecksumSum::Subtract(const KV_UID &checksum) {
    const uint64_t lower = Lower - checksum.GetLower64Bits();
    Upper -= checksum.GetUpper64Bits() + (lower > Lower ? 1 : 0);
    Lower = lower;
}

KV_UID Dravik_ChecksumSum::AsUID() const {
    return KV_UID(uint32_t(Upper >> 32), uint32_t(Upper), uint32_t(Lower >> 32), uint32_t(Lower));
}

bool Dravik_SortedChunkRef::operator<(const Dravik_SortedChunkRef &other) const {
    const int order = Dravik_NameCompare(Chunk->GetInstanceName(), other.Chunk->GetInstanceName());
    if (order != 0)
        return order < 0;
    return Chunk->GetInstanceId() < other.Chunk->GetInstanceId();
}

Dravik_CaseDelta::~Dravik_CaseDelta() {
    if (!OwnsChunks)
        return;
    for (auto it = ChunkDeltaRecords.GetIterator(); it.IsValid(); it.Increment())
        delete it.Value().Chunk;
}

Dravik_Chunk *Dravik_CaseDelta::Hold(const Dravik_Chunk *chunk) const {
    return OwnsChunks ? chunk->Clone() : const_cast<Dravik_Chunk *>(chunk);
}

Dravik_Case::Dravik_Case() : Serial(NextCaseSerial()) {
    EnterTypesAndSettings();
}

void Dravik_Case::EnterTypesAndSettings() {
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment()) {
        auto *manager = new Dravik_TypeInstanceManager;
        manager->ChunkType = it.Value();
        TypeIdToTypeInstanceManagerMap.AddNew(it.Value()->GetId(), manager);
    }
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment())
        if (!it.Value()->IsMultipleInstance())
            AddChunk(it.Value()->GetId(), KV_UID());
}

Dravik_Case::~Dravik_Case() {
    for (auto it = TypeIdToTypeInstanceManagerMap.GetValueIterator(); it.IsValid(); it.Increment())
        delete it.Value();
    for (auto it = InstanceIdToInstanceMap.GetValueIterator(); it.IsValid(); it.Increment())
        delete it.Value();
}

Dravik_TypeInstanceManager *Dravik_Case::GetManager(const KV_UID &typeId) const {
    Dravik_TypeInstanceManager *manager = nullptr;
    const bool found = TypeIdToTypeInstanceManagerMap.GetValue(typeId, manager);
    KV_AssertText(found, "MatchingLink", SourceFile);
    return manager;
}

void Dravik_Case::EnterChunk(Dravik_Chunk *chunk, Dravik_TypeInstanceManager *manager) {
    InstanceIdToInstanceMap.AddNew(chunk->InstanceId, chunk);
    manager->InstanceNameToInstanceMap.AddOrUpdate(chunk->InstanceName, chunk);
    ++manager->InstanceNameCounts[chunk->InstanceName];
    manager->InstanceList.AddToTail(Dravik_SortedChunkRef{chunk});
    chunk->ContainingTypeInstanceManager = manager;
    chunk->CountedInTypeSums = false;
    manager->UncountedChunks.insert(chunk);
    manager->Cache_Checksum_Dirty = true;
    manager->InstanceListSorted = false;
    Cache_Checksum_Dirty = true;
    NoteInstanceChanged(chunk->InstanceId);
}

Dravik_Chunk *Dravik_Case::CreateChunk(KV_UID typeId, KV_UID instanceId,
                                       Dravik_TypeInstanceManager *&manager) {
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(typeId);
    KV_AssertText(type, "ChunkType", SourceFile);
    manager = type ? GetManager(typeId) : nullptr;
    if (!manager)
        return nullptr;
    if (type->IsMultipleInstance()) {
        if (instanceId.IsNull())
            instanceId = KV_UID::GenerateUnique();
        const bool unused = !InstanceIdToInstanceMap.ContainsKey(instanceId);
        KV_AssertText(unused, "not InstanceIdToInstanceMap.ContainsKey (InstanceId)", SourceFile);
        if (!unused)
            return nullptr;
    } else {
        KV_AssertText(instanceId.IsNull(), "InstanceId.IsNull()", SourceFile);
        instanceId = typeId;
        const bool unused = !InstanceIdToInstanceMap.ContainsKey(instanceId);
        KV_AssertText(unused, "not FindMatchingLink (Table [TableIndex], Key)", SourceFile);
        if (!unused)
            return nullptr;
    }
    Dravik_Chunk *chunk = type->CreateNewInstance();
    chunk->ChunkType = type;
    chunk->ContainingCase = this;
    chunk->InstanceId = instanceId;
    if (!type->IsMultipleInstance())
        chunk->InstanceName = type->GetName();
    else if (chunk->InstanceName.GetLength() == 0)
        chunk->InstanceName = "unnamed";
    return chunk;
}

Dravik_Chunk *Dravik_Case::AddChunk(KV_UID typeId, KV_UID instanceId) {
    Dravik_TypeInstanceManager *manager = nullptr;
    Dravik_Chunk *chunk = CreateChunk(typeId, instanceId, manager);
    if (chunk)
        EnterChunk(chunk, manager);
    return chunk;
}

// Renaming an entered chunk takes its first name out of the name map and counts. Where no other
// chunk of the type bears that name, that leaves the holder as entering the chunk under its new
// name does, so the chunk is named before it is entered (which changes nothing but the chunk);
// otherwise the name map's entry for the first name changes hands, so the chunk is renamed once
// entered.
Dravik_Chunk *Dravik_Case::AddNamedChunk(KV_UID typeId, KV_UID instanceId, const KV_String &name) {
    Dravik_TypeInstanceManager *manager = nullptr;
    Dravik_Chunk *chunk = CreateChunk(typeId, instanceId, manager);
    if (!chunk)
        return nullptr;
    const bool firstNameBorne = manager->InstanceNameCounts.ContainsKey(chunk->InstanceName);
    if (!firstNameBorne)
        chunk->SetInstanceName(name);
    EnterChunk(chunk, manager);
    if (firstNameBorne)
        chunk->SetInstanceName(name);
    return chunk;
}

Dravik_Chunk *Dravik_Case::DuplicateChunk(KV_UID instanceId) {
    Dravik_Chunk *original = GetChunkByInstanceId(instanceId);
    KV_AssertText(original, "ChunkToDuplicate", SourceFile);
    if (!original)
        return nullptr;
    const Dravik_ChunkType *type = original->ChunkType;
    KV_AssertText(
        type->IsMultipleInstance(),
        "ChunkToDuplicate->ChunkType->GetInstanceNumber() == Dravik_ChunkType::InstanceNumber_Multiple",
        SourceFile);
    if (!type->IsMultipleInstance())
        return nullptr;
    Dravik_Chunk *copy = original->Clone();
    KV_AssertText(copy->ChunkType == type, "NewChunk->ChunkType == ChunkToDuplicate->ChunkType", SourceFile);
    KV_AssertText(copy->ContainingCase == this, "NewChunk->ContainingCase == this", SourceFile);
    KV_AssertText(
        copy->ContainingTypeInstanceManager == original->ContainingTypeInstanceManager,
        "NewChunk->ContainingTypeInstanceManager == ChunkToDuplicate->ContainingTypeInstanceManager",
        SourceFile);
    Dravik_TypeInstanceManager *manager = original->ContainingTypeInstanceManager;
    copy->ChunkType = type;
    copy->ContainingCase = this;
    copy->ContainingTypeInstanceManager = manager;
    copy->InstanceId = KV_UID::GenerateUnique();
    // The copy is not in the maps yet, so marking it changed must not reach the holder's lists.
    copy->CacheDirty = true;
    copy->InstanceName = NextDuplicateName(*type, *manager, original->InstanceName);
    EnterChunk(copy, manager);
    return copy;
}

KV_String Dravik_Case::NextDuplicateName(const Dravik_ChunkType &type,
                                         const Dravik_TypeInstanceManager &manager,
                                         const KV_String &originalName) {
    KV_String name;
    for (int32_t n = 2;; ++n) {
        std::string suffix(1, GetDuplicateNameSuffixDelimiter());
        suffix += std::to_string(n);
        const int32_t keep = type.GetMaxNameLength() - static_cast<int32_t>(suffix.size());
        name = originalName.GetLength() > keep ? originalName.Left(keep) : originalName;
        name.Append(suffix.c_str());
        if (!manager.InstanceNameToInstanceMap.ContainsKey(name))
            return name;
    }
}

KV_String Dravik_Case::GetFreeInstanceName(const KV_UID &typeId, const KV_String &wanted) const {
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(typeId);
    const Dravik_TypeInstanceManager *manager = type ? GetManager(typeId) : nullptr;
    if (!manager || !manager->InstanceNameToInstanceMap.ContainsKey(wanted))
        return wanted;
    return NextDuplicateName(*type, *manager, wanted);
}

void Dravik_Case::DeleteChunk(KV_UID instanceId) {
    Dravik_Chunk *chunk = GetChunkByInstanceId(instanceId);
    KV_AssertText(chunk, "ChunkToDelete", SourceFile);
    if (!chunk)
        return;
    Dravik_TypeInstanceManager *manager = chunk->ContainingTypeInstanceManager;
    InstanceIdToInstanceMap.RemoveExisting(instanceId);
    UncountChunk(manager, chunk);
    manager->UncountedChunks.erase(chunk);
    NoteInstanceChanged(instanceId);
    manager->Cache_Checksum_Dirty = true;
    manager->InstanceListSorted = false;
    Cache_Checksum_Dirty = true;
    manager->InstanceList.RemoveByValue(Dravik_SortedChunkRef{chunk});
    --manager->InstanceNameCounts[chunk->InstanceName];
    RemoveInstanceName(manager, chunk->InstanceName);
    delete chunk;
}

Dravik_Chunk *Dravik_Case::GetChunkByInstanceId(const KV_UID &id) const {
    Dravik_Chunk *chunk = nullptr;
    InstanceIdToInstanceMap.GetValue(id, chunk);
    return chunk;
}

Dravik_Chunk *Dravik_Case::GetChunkByInstanceName(const KV_UID &typeId, const KV_String &name) const {
    Dravik_TypeInstanceManager *manager = GetManager(typeId);
    Dravik_Chunk *chunk = nullptr;
    if (manager)
        manager->InstanceNameToInstanceMap.GetValue(name, chunk);
    return chunk;
}

Dravik_Chunk *Dravik_Case::GetAnyChunkOfType(const KV_UID &typeId) const {
    Dravik_TypeInstanceManager *manager = GetManager(typeId);
    if (!manager || manager->InstanceList.IsEmpty())
        return nullptr;
    return manager->InstanceList.GetHead()->Value.Chunk;
}

KV_ReadOnlyIterator<Dravik_SortedChunkRef> Dravik_Case::GetChunksByTypeId(const KV_UID &typeId) {
    static const KV_List<Dravik_SortedChunkRef> none;
    Dravik_TypeInstanceManager *manager = GetManager(typeId);
    if (!manager)
        return none.GetIterator();
    if (!manager->InstanceListSorted) {
        SortInstanceList(manager);
        manager->InstanceListSorted = true;
    }
    return manager->InstanceList.GetIterator();
}

// A case file lists each type's chunks in this order, so the list of a loaded case is in order
// already: one pass finds that and leaves out the sort. The sort keeps equal elements in order and
// the order is total, so a list in order is left exactly as the sort would leave it.
void Dravik_Case::SortInstanceList(Dravik_TypeInstanceManager *manager) {
    const auto *head = manager->InstanceList.GetHead();
    if (!head || !head->Next)
        return;
    for (const auto *link = head; link->Next; link = link->Next)
        if (link->Next->Value < link->Value) {
            KV_Sort(manager->InstanceList);
            return;
        }
}

void Dravik_Case::UncountChunk(Dravik_TypeInstanceManager *manager, Dravik_Chunk *chunk) {
    if (!chunk->CountedInTypeSums)
        return;
    chunk->CountedInTypeSums = false;
    --manager->CountedChunks;
    manager->UndoSum.Subtract(chunk->Cache_UndoChecksum);
    manager->ListSum.Subtract(chunk->Cache_ListChecksum);
    manager->FullSum.Subtract(chunk->Cache_FullChecksum);
}

void Dravik_Case::NoteChunkChanged(Dravik_Chunk *chunk) {
    Dravik_TypeInstanceManager *manager = chunk->ContainingTypeInstanceManager;
    // A chunk not entered yet (being added or duplicated) is counted when it is entered.
    if (manager && chunk->CountedInTypeSums) {
        UncountChunk(manager, chunk);
        manager->UncountedChunks.insert(chunk);
    }
    if (manager)
        manager->Cache_Checksum_Dirty = true;
    Cache_Checksum_Dirty = true;
    NoteInstanceChanged(chunk->InstanceId);
}

// The instance's entry is looked up once; the new change number is the highest, so the journal
// takes it at its end.
void Dravik_Case::NoteInstanceChanged(const KV_UID &instanceId) {
    ++ChangeNumber;
    if (uint64_t *last = LastChangeOfInstance.GetPointerToValue(instanceId)) {
        InstanceOfChange.erase(*last);
        *last = ChangeNumber;
    } else {
        LastChangeOfInstance.AddNew(instanceId, ChangeNumber);
    }
    InstanceOfChange.emplace_hint(InstanceOfChange.end(), ChangeNumber, instanceId);
}

void Dravik_Case::AddInstancesChangedSince(uint64_t changeNumber, std::vector<KV_UID> &ids) const {
    for (auto it = InstanceOfChange.upper_bound(changeNumber); it != InstanceOfChange.end(); ++it)
        ids.push_back(it->second);
}

// Two cases were equal when one was last made a copy of the other; since then every chunk added,
// removed or changed in either is in its journal, so the chunks journalled since are the only
// ones that can differ. False when neither case is such a copy of the other.
bool Dravik_Case::ChangedSinceCommonCopy(const Dravik_Case &other, std::vector<KV_UID> &ids) const {
    const Dravik_Case *copy = nullptr;
    if (LastCopySource.Serial == other.Serial)
        copy = this;
    else if (other.LastCopySource.Serial == Serial)
        copy = &other;
    if (!copy)
        return false;
    const Dravik_Case &source = copy == this ? other : *this;
    copy->AddInstancesChangedSince(copy->LastCopySource.OwnChangeNumber, ids);
    source.AddInstancesChangedSince(copy->LastCopySource.ItsChangeNumber, ids);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return true;
}

void Dravik_Case::RemoveInstanceName(Dravik_TypeInstanceManager *manager, const KV_String &name) {
    manager->InstanceNameToInstanceMap.RemoveImp(name, false);
    int32_t bearers = 0;
    manager->InstanceNameCounts.GetValue(name, bearers);
    if (bearers <= 0) {
        manager->InstanceNameCounts.RemoveImp(name, false);
        return;
    }
    for (auto it = manager->InstanceList.GetIterator(); it.IsValid(); it.Increment())
        if (it.Value().Chunk->InstanceName == name) {
            manager->InstanceNameToInstanceMap.AddNew(name, it.Value().Chunk);
            return;
        }
}

void Dravik_Case::NoteChunksNewName(Dravik_TypeInstanceManager *manager, Dravik_Chunk *chunk,
                                    const KV_String &oldName, const KV_String &newName) {
    if (oldName == newName || !manager)
        return;
    --manager->InstanceNameCounts[oldName];
    ++manager->InstanceNameCounts[newName];
    RemoveInstanceName(manager, oldName);
    manager->InstanceNameToInstanceMap.AddOrUpdate(newName, chunk);
    manager->InstanceListSorted = false;
}

KV_UID Dravik_Case::GetUndoChecksum() {
    InsureChecksumCacheClean();
    return Cache_UndoChecksum;
}

KV_UID Dravik_Case::GetListChecksum() {
    InsureChecksumCacheClean();
    return Cache_ListChecksum;
}

KV_UID Dravik_Case::GetFullChecksum() {
    InsureChecksumCacheClean();
    return Cache_FullChecksum;
}

KV_UID Dravik_Case::GetFullChecksumForTypeInstances(const KV_UID &typeId) {
    InsureChecksumCacheClean();
    Dravik_TypeInstanceManager *manager = GetManager(typeId);
    return manager ? manager->Cache_FullChecksum : KV_UID();
}

void Dravik_Case::ComputeTypeInstanceManagerChecksums(Dravik_TypeInstanceManager *manager) {
    KV_AssertText(manager->Cache_Checksum_Dirty, "TypeInstanceManager->Cache_Checksum_Dirty", SourceFile);
    manager->Cache_Checksum_Dirty = false;
    if (!manager->InstanceListSorted) {
        SortInstanceList(manager);
        manager->InstanceListSorted = true;
    }
    for (Dravik_Chunk *chunk : manager->UncountedChunks) {
        manager->UndoSum.Add(chunk->GetUndoChecksum());
        manager->ListSum.Add(chunk->GetListChecksum());
        manager->FullSum.Add(chunk->GetFullChecksum());
        chunk->CountedInTypeSums = true;
        ++manager->CountedChunks;
    }
    manager->UncountedChunks.clear();
    KV_Hasher undo, list, full;
    undo << manager->ChunkType->GetId() << manager->CountedChunks << manager->UndoSum.AsUID();
    list << manager->ChunkType->GetId() << manager->CountedChunks << manager->ListSum.AsUID();
    full << manager->ChunkType->GetId() << manager->CountedChunks << manager->FullSum.AsUID();
    manager->Cache_UndoChecksum = undo.GetHash();
    manager->Cache_ListChecksum = list.GetHash();
    manager->Cache_FullChecksum = full.GetHash();
}

void Dravik_Case::InsureChecksumCacheClean() {
    if (!Cache_Checksum_Dirty)
        return;
    Cache_Checksum_Dirty = false;
    KV_Hasher undo, list, full;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment()) {
        const KV_UID &typeId = it.Value()->GetId();
        undo << typeId;
        list << typeId;
        full << typeId;
        Dravik_TypeInstanceManager *manager = GetManager(typeId);
        if (manager->Cache_Checksum_Dirty)
            ComputeTypeInstanceManagerChecksums(manager);
        undo << manager->Cache_UndoChecksum;
        list << manager->Cache_ListChecksum;
        full << manager->Cache_FullChecksum;
    }
    Cache_UndoChecksum = undo.GetHash();
    Cache_ListChecksum = list.GetHash();
    Cache_FullChecksum = full.GetHash();
}

void Dravik_Case::AddDeltaRecordsForType(Dravik_CaseDelta &delta, Dravik_TypeInstanceManager *mine,
                                         Dravik_TypeInstanceManager *theirs, Dravik_Case &other) {
    auto &records = delta.ChunkDeltaRecords;
    if (!mine->ChunkType->IsMultipleInstance()) {
        const bool one1 = theirs->InstanceList.GetHead() && !theirs->InstanceList.GetHead()->Next;
        const bool one2 = mine->InstanceList.GetHead() && !mine->InstanceList.GetHead()->Next;
        KV_AssertText(one1, "TypeInstanceManager1->InstanceList.ContainsExactlyOneElement()", SourceFile);
        KV_AssertText(one2, "TypeInstanceManager2->InstanceList.ContainsExactlyOneElement()", SourceFile);
        if (one1 && one2)
            records.AddToTail({Dravik_CaseDelta::ChunkDelta_Replace,
                               delta.Hold(theirs->InstanceList.GetHead()->Value.Chunk)});
        return;
    }
    for (auto it = theirs->InstanceList.GetIterator(); it.IsValid(); it.Increment()) {
        const Dravik_Chunk *chunk = it.Value().Chunk;
        if (!GetChunkByInstanceId(chunk->GetInstanceId()))
            records.AddToTail({Dravik_CaseDelta::ChunkDelta_Add, delta.Hold(chunk)});
    }
    for (auto it = mine->InstanceList.GetIterator(); it.IsValid(); it.Increment()) {
        const Dravik_Chunk *chunk = it.Value().Chunk;
        if (const Dravik_Chunk *counterpart = other.GetChunkByInstanceId(chunk->GetInstanceId())) {
            if (counterpart->GetFullChecksum() != chunk->GetFullChecksum())
                records.AddToTail({Dravik_CaseDelta::ChunkDelta_Replace, delta.Hold(counterpart)});
        } else {
            records.AddToTail({Dravik_CaseDelta::ChunkDelta_Remove, delta.Hold(chunk)});
        }
    }
}

// The records for one type from the chunks that may differ, in the order a walk of the two sorted
// lists gives them: the additions in the other case's order, then this case's replacements and
// removals in its own.
void Dravik_Case::AddDeltaRecordsForChanges(Dravik_CaseDelta &delta, const Dravik_ChunkType *type,
                                            const std::vector<KV_UID> &changed, Dravik_Case &other) {
    std::vector<Dravik_SortedChunkRef> added, mineChanged;
    for (const KV_UID &id : changed) {
        Dravik_Chunk *mine = GetChunkByInstanceId(id);
        Dravik_Chunk *theirs = other.GetChunkByInstanceId(id);
        if (mine && mine->ChunkType == type) {
            if (!theirs || theirs->GetFullChecksum() != mine->GetFullChecksum())
                mineChanged.push_back({mine});
        } else if (!mine && theirs && theirs->ChunkType == type) {
            added.push_back({theirs});
        }
    }
    std::sort(added.begin(), added.end());
    std::sort(mineChanged.begin(), mineChanged.end());
    auto &records = delta.ChunkDeltaRecords;
    for (const Dravik_SortedChunkRef &ref : added)
        records.AddToTail({Dravik_CaseDelta::ChunkDelta_Add, delta.Hold(ref.Chunk)});
    for (const Dravik_SortedChunkRef &ref : mineChanged)
        if (const Dravik_Chunk *counterpart = other.GetChunkByInstanceId(ref.Chunk->GetInstanceId()))
            records.AddToTail({Dravik_CaseDelta::ChunkDelta_Replace, delta.Hold(counterpart)});
        else
            records.AddToTail({Dravik_CaseDelta::ChunkDelta_Remove, delta.Hold(ref.Chunk)});
}

KV_CountedPtr<Dravik_CaseDelta> Dravik_Case::GetDelta(Dravik_Case &other) {
    KV_CountedPtr<Dravik_CaseDelta> delta(new Dravik_CaseDelta);
    AddDeltaRecords(*delta, other);
    return delta;
}

void Dravik_Case::AddDeltaRecords(Dravik_CaseDelta &delta, Dravik_Case &other) {
    GetFullChecksum();
    other.GetFullChecksum();
    std::vector<KV_UID> changed;
    const bool fromJournals = ChangedSinceCommonCopy(other, changed);
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment()) {
        Dravik_TypeInstanceManager *theirs = other.GetManager(it.Value()->GetId());
        Dravik_TypeInstanceManager *mine = GetManager(it.Value()->GetId());
        KV_AssertText(!theirs->Cache_Checksum_Dirty, "not TypeInstanceManager1->Cache_Checksum_Dirty",
                      SourceFile);
        KV_AssertText(!mine->Cache_Checksum_Dirty, "not TypeInstanceManager2->Cache_Checksum_Dirty",
                      SourceFile);
        if (theirs->Cache_FullChecksum == mine->Cache_FullChecksum)
            continue;
        if (fromJournals && mine->ChunkType->IsMultipleInstance())
            AddDeltaRecordsForChanges(delta, mine->ChunkType, changed, other);
        else
            AddDeltaRecordsForType(delta, mine, theirs, other);
    }
}

void Dravik_Case::UndoDelta(KV_CountedPtr<Dravik_CaseDelta> delta) {
    if (!delta || delta->ChunkDeltaRecords.IsEmpty())
        return;
    Cache_Checksum_Dirty = true;
    for (auto it = delta->ChunkDeltaRecords.GetIterator(); it.IsValid(); it.Increment()) {
        const Dravik_CaseDelta::ChunkDeltaRecordType &record = it.Value();
        switch (record.DeltaType) {
        case Dravik_CaseDelta::ChunkDelta_Remove:
            DeleteChunk(record.Chunk->GetInstanceId());
            continue;
        case Dravik_CaseDelta::ChunkDelta_Replace:
            ReplaceChunk(record.Chunk->Clone());
            continue;
        case Dravik_CaseDelta::ChunkDelta_Add:
            break;
        default:
            KV_AssertFailed("false", SourceFile);
            continue;
        }
        if (InstanceIdToInstanceMap.ContainsKey(record.Chunk->GetInstanceId())) {
            KV_AssertText(false, "not FindMatchingLink (Table [TableIndex], Key)", SourceFile);
            continue;
        }
        Dravik_Chunk *copy = record.Chunk->Clone();
        copy->ContainingCase = this;
        EnterChunk(copy, GetManager(copy->GetTypeId()));
    }
}

// A replacement of the same name takes the old chunk's place in the sorted list, so the list
// stays sorted; one that renames is removed and entered again.
void Dravik_Case::ReplaceChunk(Dravik_Chunk *copy) {
    const Dravik_Chunk &replacement = *copy;
    Dravik_Chunk *old = GetChunkByInstanceId(replacement.GetInstanceId());
    Dravik_TypeInstanceManager *manager = old ? old->ContainingTypeInstanceManager : nullptr;
    Dravik_SortedChunkRef *place =
        manager && old->InstanceName == replacement.InstanceName && old->ChunkType == replacement.ChunkType
            ? manager->InstanceList.FindValueIfContains(Dravik_SortedChunkRef{old})
            : nullptr;
    if (!place) {
        DeleteChunk(replacement.GetInstanceId());
        if (InstanceIdToInstanceMap.ContainsKey(replacement.GetInstanceId())) {
            KV_AssertText(false, "not FindMatchingLink (Table [TableIndex], Key)", SourceFile);
            delete copy;
            return;
        }
        copy->ContainingCase = this;
        EnterChunk(copy, GetManager(copy->GetTypeId()));
        return;
    }
    copy->ContainingCase = this;
    copy->ContainingTypeInstanceManager = manager;
    copy->CountedInTypeSums = false;
    UncountChunk(manager, old);
    manager->UncountedChunks.erase(old);
    manager->UncountedChunks.insert(copy);
    place->Chunk = copy;
    InstanceIdToInstanceMap.AddOrUpdate(copy->InstanceId, copy);
    manager->InstanceNameToInstanceMap.AddOrUpdate(copy->InstanceName, copy);
    manager->Cache_Checksum_Dirty = true;
    Cache_Checksum_Dirty = true;
    NoteInstanceChanged(copy->InstanceId);
    delete old;
}

void Dravik_Case::Copy(Dravik_Case &other) {
    UndoDelta(GetDelta(other));
    GetFullChecksum();
    LastCopySource = CopySource{other.Serial, other.ChangeNumber, ChangeNumber};
    KeptFileParts = other.KeptFileParts;
}

// The delta's records point at the two cases' own chunks: this case's for removals, the other's
// for additions and replacements, which change hands instead of being cloned. The records are
// those a delta would hold, in its order, but found by a walk of each type's two sorted lists: a
// chunk only one case holds needs no checksum, so a file read into a new case computes none here.
// The checksums are computed when they are first asked for. The chunks of a type this case lacks
// come over with their holder.
void Dravik_Case::Take(Dravik_Case &other) {
    Dravik_CaseDelta borrowed;
    borrowed.OwnsChunks = false;
    // The chunks taken one by one, which the other's holders still list; those of a holder taken
    // whole leave the other with it.
    std::unordered_set<Dravik_Chunk *> taken;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment()) {
        const KV_UID &typeId = it.Value()->GetId();
        Dravik_TypeInstanceManager *theirs = other.GetManager(typeId);
        Dravik_TypeInstanceManager *mine = GetManager(typeId);
        if (mine->InstanceList.IsEmpty() && theirs->InstanceList.IsEmpty())
            continue;
        // A type this case holds no chunk of takes the other's holder whole, lists, name maps and
        // sums, where that changes nothing a chunk-by-chunk addition would give: every name is
        // borne once (so the name map does not depend on the order of entry) and no UID is in use
        // here. The holders change places, so the other is left this one's empty holder.
        if (mine->InstanceList.IsEmpty() && it.Value()->IsMultipleInstance()) {
            int32_t chunks = 0;
            bool idsFree = true;
            for (auto c = theirs->InstanceList.GetIterator(); c.IsValid() && idsFree; c.Increment(), ++chunks)
                idsFree = !InstanceIdToInstanceMap.ContainsKey(c.Value().Chunk->InstanceId);
            if (idsFree && theirs->InstanceNameToInstanceMap.GetNumElements() == chunks) {
                for (auto c = theirs->InstanceList.GetIterator(); c.IsValid(); c.Increment()) {
                    Dravik_Chunk *chunk = c.Value().Chunk;
                    chunk->ContainingCase = this;
                    InstanceIdToInstanceMap.AddNew(chunk->InstanceId, chunk);
                    NoteInstanceChanged(chunk->InstanceId);
                }
                *TypeIdToTypeInstanceManagerMap.GetPointerToValue(typeId) = theirs;
                *other.TypeIdToTypeInstanceManagerMap.GetPointerToValue(typeId) = mine;
                Cache_Checksum_Dirty = true;
                continue;
            }
        }
        AddTakeRecordsForType(borrowed, mine, theirs, other);
    }
    if (!borrowed.ChunkDeltaRecords.IsEmpty())
        Cache_Checksum_Dirty = true;
    for (auto it = borrowed.ChunkDeltaRecords.GetIterator(); it.IsValid(); it.Increment()) {
        Dravik_Chunk *chunk = it.Value().Chunk;
        switch (it.Value().DeltaType) {
        case Dravik_CaseDelta::ChunkDelta_Remove:
            DeleteChunk(chunk->GetInstanceId());
            continue;
        case Dravik_CaseDelta::ChunkDelta_Replace:
            taken.insert(chunk);
            ReplaceChunk(chunk);
            continue;
        case Dravik_CaseDelta::ChunkDelta_Add:
            taken.insert(chunk);
            chunk->ContainingCase = this;
            EnterChunk(chunk, GetManager(chunk->GetTypeId()));
            continue;
        }
    }
    other.EmptyAfterTake(taken);
    // The other case is a new one now, so nothing is a copy of what it was.
    LastCopySource = CopySource{};
    KeptFileParts = std::move(other.KeptFileParts);
    other.KeptFileParts.reset();
}

// The records of one type for Take: the other case's chunks this one lacks, in its sorted order,
// then this case's chunks that the other lacks or holds changed, in this one's. Only a chunk both
// hold has its checksum computed.
void Dravik_Case::AddTakeRecordsForType(Dravik_CaseDelta &delta, Dravik_TypeInstanceManager *mine,
                                        Dravik_TypeInstanceManager *theirs, Dravik_Case &other) {
    for (Dravik_TypeInstanceManager *manager : {mine, theirs})
        if (!manager->InstanceListSorted) {
            SortInstanceList(manager);
            manager->InstanceListSorted = true;
        }
    auto &records = delta.ChunkDeltaRecords;
    for (auto it = theirs->InstanceList.GetIterator(); it.IsValid(); it.Increment()) {
        Dravik_Chunk *chunk = it.Value().Chunk;
        if (!GetChunkByInstanceId(chunk->GetInstanceId()))
            records.AddToTail({Dravik_CaseDelta::ChunkDelta_Add, chunk});
    }
    for (auto it = mine->InstanceList.GetIterator(); it.IsValid(); it.Increment()) {
        Dravik_Chunk *chunk = it.Value().Chunk;
        if (Dravik_Chunk *counterpart = other.GetChunkByInstanceId(chunk->GetInstanceId())) {
            if (counterpart->GetFullChecksum() != chunk->GetFullChecksum())
                records.AddToTail({Dravik_CaseDelta::ChunkDelta_Replace, counterpart});
        } else {
            records.AddToTail({Dravik_CaseDelta::ChunkDelta_Remove, chunk});
        }
    }
}

// Every chunk of the case stands in its type's holder's list: a chunk the holders list that was not
// taken is this case's to delete.
void Dravik_Case::EmptyAfterTake(const std::unordered_set<Dravik_Chunk *> &taken) {
    InstanceIdToInstanceMap.Clear();
    for (auto it = TypeIdToTypeInstanceManagerMap.GetValueIterator(); it.IsValid(); it.Increment()) {
        for (auto c = it.Value()->InstanceList.GetIterator(); c.IsValid(); c.Increment())
            if (!taken.count(c.Value().Chunk))
                delete c.Value().Chunk;
        delete it.Value();
    }
    TypeIdToTypeInstanceManagerMap.Clear();
    Serial = NextCaseSerial();
    ChangeNumber = 0;
    LastChangeOfInstance.Clear();
    InstanceOfChange.clear();
    LastCopySource = CopySource{};
    Cache_Checksum_Dirty = true;
    EnterTypesAndSettings();
}

Dravik_Case *Dravik_GetCurrentCase() {
    static Dravik_Case currentCase;
    return &currentCase;
}
