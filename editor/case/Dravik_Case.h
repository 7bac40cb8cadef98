#pragma once
// Dravik_Case, the in-memory case: it owns every chunk, holds them per chunk type, finds them by
// instance UID or name, adds, duplicates and deletes them, keeps each type's chunks in one stable
// sorted order and folds the chunks' checksums into three case checksums. Deltas between cases
// and whole-case copies rest on those checksums; the editor works on one current case.
// A change costs what the changed chunks need: a type's checksums are kept up to date from the
// changed chunks alone, and a case made a copy of another finds the delta back to it from the
// chunks either has changed since.

#include "Dravik_Chunk.h"
#include "Dravik_KeptFileParts.h"

#include "KV_CountedPtr.h"
#include "KV_Iterator.h"
#include "KV_List.h"
#include "KV_Map.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

class Dravik_ChunkType;

// Sorts chunks by name in natural order, chunks of equal names by instance UID.
struct Dravik_SortedChunkRef {
    Dravik_Chunk *Chunk;
    bool operator<(const Dravik_SortedChunkRef &other) const;
    bool operator==(const Dravik_SortedChunkRef &other) const { return Chunk == other.Chunk; }
};

// The word-wise sum of checksums: it does not depend on the order of its terms, so one term is
// taken out and another put in without visiting the rest.
struct Dravik_ChecksumSum {
    uint64_t Upper = 0;
    uint64_t Lower = 0;
    void Add(const KV_UID &checksum);
    void Subtract(const KV_UID &checksum);
    KV_UID AsUID() const;
};

// The case's holder of the chunks of one type.
struct Dravik_TypeInstanceManager {
    const Dravik_ChunkType *ChunkType = nullptr;
    KV_Map<KV_String, Dravik_Chunk *> InstanceNameToInstanceMap;
    // How many chunks bear each name, so that a name no other chunk bears is dropped at once
    // instead of by a walk of the whole list.
    KV_Map<KV_String, int32_t> InstanceNameCounts;
    KV_List<Dravik_SortedChunkRef> InstanceList;
    bool InstanceListSorted = false;
    bool Cache_Checksum_Dirty = true;
    KV_UID Cache_UndoChecksum;
    KV_UID Cache_ListChecksum;
    KV_UID Cache_FullChecksum;
    // The checksums of the counted chunks summed, and the chunks held but not counted yet (new
    // ones, and those changed since they were counted).
    int32_t CountedChunks = 0;
    Dravik_ChecksumSum UndoSum;
    Dravik_ChecksumSum ListSum;
    Dravik_ChecksumSum FullSum;
    std::unordered_set<Dravik_Chunk *> UncountedChunks;
};

// The additions, removals and replacements that turn one case into another.
class Dravik_CaseDelta {
public:
    enum ChunkDeltaType : int32_t { ChunkDelta_Remove = 0, ChunkDelta_Add = 1, ChunkDelta_Replace = 2 };
    struct ChunkDeltaRecordType {
        ChunkDeltaType DeltaType;
        // A copy that keeps the identity of the chunk it copies; owned by the delta.
        Dravik_Chunk *Chunk;
    };

    Dravik_CaseDelta() = default;
    Dravik_CaseDelta(const Dravik_CaseDelta &) = delete;
    Dravik_CaseDelta &operator=(const Dravik_CaseDelta &) = delete;
    ~Dravik_CaseDelta();

    KV_List<ChunkDeltaRecordType> ChunkDeltaRecords;
    // A delta made only to be applied at once may point at the cases' own chunks instead.
    bool OwnsChunks = true;

    // The chunk as the record keeps it: a copy, or the chunk itself when the delta owns none.
    Dravik_Chunk *Hold(const Dravik_Chunk *chunk) const;
};

class Dravik_Case {
public:
    Dravik_Case();
    Dravik_Case(const Dravik_Case &) = delete;
    Dravik_Case &operator=(const Dravik_Case &) = delete;
    ~Dravik_Case();

    Dravik_Chunk *AddChunk(KV_UID typeId, KV_UID instanceId);
    // Leaves the case as AddChunk and then SetInstanceName(name) on the new chunk do.
    Dravik_Chunk *AddNamedChunk(KV_UID typeId, KV_UID instanceId, const KV_String &name);
    Dravik_Chunk *DuplicateChunk(KV_UID instanceId);
    // The name an object of the type arriving under `wanted` (pasted, say) takes: `wanted` itself
    // when no object of the type bears it, otherwise the duplicate's name, the first free of
    // "<wanted>_2", "<wanted>_3" ... cut to the type's longest name.
    KV_String GetFreeInstanceName(const KV_UID &typeId, const KV_String &wanted) const;
    void DeleteChunk(KV_UID instanceId);

    Dravik_Chunk *GetChunkByInstanceId(const KV_UID &id) const;
    Dravik_Chunk *GetChunkByInstanceName(const KV_UID &typeId, const KV_String &name) const;
    Dravik_Chunk *GetAnyChunkOfType(const KV_UID &typeId) const;
    // The type's chunks in sorted order; not to be used across a change of that type's chunks.
    KV_ReadOnlyIterator<Dravik_SortedChunkRef> GetChunksByTypeId(const KV_UID &typeId);
    int32_t GetNumChunks() const { return InstanceIdToInstanceMap.GetNumElements(); }

    KV_UID GetUndoChecksum();
    KV_UID GetListChecksum();
    KV_UID GetFullChecksum();
    KV_UID GetFullChecksumForTypeInstances(const KV_UID &typeId);

    static char GetDuplicateNameSuffixDelimiter() { return '_'; }

    // Called by a chunk whose checksummed fields are about to change; its cached checksums are
    // still those of its old state.
    void NoteChunkChanged(Dravik_Chunk *chunk);
    void NoteChunksNewName(Dravik_TypeInstanceManager *manager, Dravik_Chunk *chunk, const KV_String &oldName,
                           const KV_String &newName);

    // The delta that, applied to this case with UndoDelta, makes it equal to the other one.
    KV_CountedPtr<Dravik_CaseDelta> GetDelta(Dravik_Case &other);
    void UndoDelta(KV_CountedPtr<Dravik_CaseDelta> delta);
    // Makes this case equal to the other, keeping the chunks that are equal already.
    void Copy(Dravik_Case &other);
    // The same, moving the other's chunks over instead of copying them: the other is left a new,
    // empty case. For a case built only to become this one (a file read into a scratch case).
    void Take(Dravik_Case &other);

    // What the file the case was read from held that no reader knew; null when it held nothing
    // unknown. A copy of the case shares them; they are written back by every save.
    const std::shared_ptr<const Dravik_KeptFileParts> &GetKeptFileParts() const { return KeptFileParts; }
    void SetKeptFileParts(std::shared_ptr<const Dravik_KeptFileParts> parts) {
        KeptFileParts = std::move(parts);
    }

private:
    std::shared_ptr<const Dravik_KeptFileParts> KeptFileParts;
    KV_Map<KV_UID, Dravik_Chunk *> InstanceIdToInstanceMap;
    KV_Map<KV_UID, Dravik_TypeInstanceManager *> TypeIdToTypeInstanceManagerMap;
    bool Cache_Checksum_Dirty = true;
    KV_UID Cache_UndoChecksum;
    KV_UID Cache_ListChecksum;
    KV_UID Cache_FullChecksum;

    // The journal of changes: every chunk added, removed or changed gets the next change number.
    // A copy remembers whose copy it is and both change numbers when it was made, so that the
    // delta between the two is found among the chunks journalled since.
    struct CopySource {
        uint64_t Serial = 0;
        uint64_t ItsChangeNumber = 0;
        uint64_t OwnChangeNumber = 0;
    };
    uint64_t Serial;
    uint64_t ChangeNumber = 0;
    KV_Map<KV_UID, uint64_t> LastChangeOfInstance;
    std::map<uint64_t, KV_UID> InstanceOfChange;
    CopySource LastCopySource;

    void NoteInstanceChanged(const KV_UID &instanceId);
    void AddInstancesChangedSince(uint64_t changeNumber, std::vector<KV_UID> &ids) const;
    bool ChangedSinceCommonCopy(const Dravik_Case &other, std::vector<KV_UID> &ids) const;
    void AddDeltaRecordsForChanges(Dravik_CaseDelta &delta, const Dravik_ChunkType *type,
                                   const std::vector<KV_UID> &changed, Dravik_Case &other);
    // Puts the replacement, which the case then owns, in the place of the chunk of its UID.
    void ReplaceChunk(Dravik_Chunk *replacement);
    void AddDeltaRecords(Dravik_CaseDelta &delta, Dravik_Case &other);
    void EnterTypesAndSettings();
    void EmptyAfterTake(const std::unordered_set<Dravik_Chunk *> &taken);
    void UncountChunk(Dravik_TypeInstanceManager *manager, Dravik_Chunk *chunk);

    Dravik_TypeInstanceManager *GetManager(const KV_UID &typeId) const;
    // The first "<name>_<n>" from n = 2 that no chunk of the type bears, cut to the type's longest name.
    static KV_String NextDuplicateName(const Dravik_ChunkType &type,
                                       const Dravik_TypeInstanceManager &manager,
                                       const KV_String &originalName);
    // A new chunk of the type for AddChunk, bearing its first name and not entered yet, with its
    // type's holder; null when the type or the UID cannot take one.
    Dravik_Chunk *CreateChunk(KV_UID typeId, KV_UID instanceId, Dravik_TypeInstanceManager *&manager);
    void EnterChunk(Dravik_Chunk *chunk, Dravik_TypeInstanceManager *manager);
    void RemoveInstanceName(Dravik_TypeInstanceManager *manager, const KV_String &name);
    static void SortInstanceList(Dravik_TypeInstanceManager *manager);
    void InsureChecksumCacheClean();
    static void ComputeTypeInstanceManagerChecksums(Dravik_TypeInstanceManager *manager);
    void AddDeltaRecordsForType(Dravik_CaseDelta &delta, Dravik_TypeInstanceManager *mine,
                                Dravik_TypeInstanceManager *theirs, Dravik_Case &other);
    void AddTakeRecordsForType(Dravik_CaseDelta &delta, Dravik_TypeInstanceManager *mine,
                               Dravik_TypeInstanceManager *theirs, Dravik_Case &other);
};

// The one current case of the editor.
Dravik_Case *Dravik_GetCurrentCase();
