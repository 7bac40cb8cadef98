#pragma once
// Dravik_Chunk, the base of every object of a case: its type and identity (instance UID and
// name), long name and notes, a manual home view for maps, its choices in the case's groups and
// its map-annotation filters, and three cached checksums. List = what a list of chunks shows,
// undo = every undoable edit, full = undo plus view-like state; equal full checksums are taken to
// mean equal chunks, which is what deltas, copies and automatic saving rely on.

#include "Dravik_FilteringOptions.h"

#include "KVCG_Line.h"
#include "KV_MD4.h"
#include "KV_Map.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <optional>
#include <vector>

class Dravik_Case;
class Dravik_ChunkDrawContext;
class Dravik_ChunkType;
class Dravik_MessageSetGenerator;
struct Dravik_ChunkType_ChunkLinkFieldInfoType;
struct Dravik_TypeInstanceManager;
class KV_RegistryFolder;
class KVFO_DocumentStream;

// A rectangle in the case's plane coordinates: lower-left x and y, width and height.
using Dravik_BBox = KV_Rectangle<double>;
// A point of the map's storage, plane or canvas coordinates.
using Dravik_Point = KV_Point<double>;

class Dravik_Chunk {
public:
    Dravik_Chunk();
    Dravik_Chunk(const Dravik_Chunk &other);
    Dravik_Chunk &operator=(const Dravik_Chunk &) = delete;
    virtual ~Dravik_Chunk() = default;

    // The map side's drawer of the chunk's class supplies both (Dravik_ChunkDrawer.h); a class may
    // give a home view of its own that the case alone decides.
    virtual Dravik_BBox GetDefaultHomeView() const;
    virtual void Draw(Dravik_ChunkDrawContext &context) const;
    virtual bool ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument, bool flag) const;
    // The notes and the chunk's choices in groups, written as document markup.
    virtual bool ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                         KVFO_DocumentStream &stream) const;
    virtual KV_String GetSortingAndFilteringKeyValue(const KV_UID &key, Dravik_Case &aCase, bool flag) const;
    virtual KV_UID GetLinkedFieldChunkId(const Dravik_ChunkType_ChunkLinkFieldInfoType &field) const;
    virtual void SetLinkedFieldChunkId(const Dravik_ChunkType_ChunkLinkFieldInfoType &field,
                                       const KV_UID &id);
    virtual void CheckCase(Dravik_MessageSetGenerator &generator) const;
    // The places on the ground the chunk stores, in storage coordinates; none for a chunk without a
    // place of its own (flight tracks and profiles lie where their runway or pad is). The case
    // check holds each of them to the reach of the case's plane coordinates.
    virtual std::vector<KV_Point<double>> GetStoredLocations() const { return {}; }
    // The power a run uses for the power setting at the path below the chunk's folder (its power
    // folder, or a key of it), as the notice of a key taken with its default says it; nothing for
    // another path or a chunk without power settings.
    virtual std::optional<KV_String> GetPowerTheRunUses(const KV_String &path) const;
    // The choice held under the key as its page names it ("DNL"), where the page shows a name
    // rather than the stored number; nothing for another key.
    virtual std::optional<KV_String> GetChoiceAsShown(const KV_String &key) const;
    virtual void SaveToFolder(KV_RegistryFolder *folder) const;
    virtual void LoadFromFolder(const KV_RegistryFolder *folder);
    virtual Dravik_Chunk *Clone() const = 0;
    virtual void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const = 0;

    const Dravik_ChunkType *GetChunkType() const { return ChunkType; }
    const KV_UID &GetTypeId() const;
    const KV_String &GetTypeName() const;
    const KV_UID &GetInstanceId() const { return InstanceId; }
    const KV_String &GetInstanceName() const { return InstanceName; }
    const KV_String &GetLongName() const { return LongName; }
    const KV_String &GetNotes() const { return Notes; }
    Dravik_Case *GetContainingCase() const;
    // Whether the chunk belongs to a case yet: one just made, not yet added to a case, does not.
    bool IsInCase() const { return ContainingCase != nullptr; }

    // Subclasses call this before changing a checksummed field.
    void NoteUpdate();
    void SetCacheDirty();
    bool IsCacheDirty() const { return CacheDirty; }

    void SetInstanceName(const KV_String &name);
    void SetLongName(const KV_String &text);
    void SetNotes(const KV_String &text);

    // The manual home view, or the default one in storage coordinates.
    KVCG_Polygon GetHomeView() const;
    bool IsManualHomeViewSet() const { return !ManualHomeView.IsEmpty(); }
    // These two do not mark the chunk changed: the view enters the checksums with the next change.
    void SetManualHomeView(const KVCG_Polygon &view) { ManualHomeView = view; }
    void ResetManualHomeView();
    const KVCG_Polygon &GetManualHomeView() const { return ManualHomeView; }

    const KV_Map<KV_UID, KV_UID> &GetGroupSettings() const { return GroupSettings; }
    void SetGroupSettings(const KV_Map<KV_UID, KV_UID> &settings);
    const KV_Map<KV_UID, Dravik_FilteringOptions> &GetMapAnnotations() const { return MapAnnotations; }
    void SetMapAnnotations(const KV_Map<KV_UID, Dravik_FilteringOptions> &annotations);
    bool AreMapAnnotationsFilterOptionsSetToPassNone(const KV_UID &chunkTypeId) const;
    Dravik_FilteringOptions GetMapAnnotationsFilterOptions(const KV_UID &chunkTypeId) const;
    void SetMapAnnotationsFilterOptions(const KV_UID &chunkTypeId, const Dravik_FilteringOptions &options);

    KV_UID GetUndoChecksum() const;
    KV_UID GetListChecksum() const;
    KV_UID GetFullChecksum() const;
    void InsureCacheClean() const;

    // Adds the warning for a location farther from the site's reference point than a case
    // should reach; for the checks of located chunks.
    // Each line escaped as document text, with a line break element between lines.
    static void ProcessMultipleLineFlowObjectSymbol(const KV_String &text, KVFO_DocumentStream &stream);

    void Util_CheckCase_CheckDistanceFromReferencePoint(Dravik_MessageSetGenerator &generator,
                                                        const KV_Point<double> &location) const;

protected:
    // For subclass constructors: the initial name, with surrounding blanks removed.
    void ConstructorSetInitialInstanceName(const KV_String &name);

private:
    friend class Dravik_Case;

    const Dravik_ChunkType *ChunkType = nullptr;
    Dravik_Case *ContainingCase = nullptr;
    Dravik_TypeInstanceManager *ContainingTypeInstanceManager = nullptr;
    KV_UID InstanceId;
    KV_String InstanceName;
    KV_String LongName;
    KV_String Notes;
    KVCG_Polygon ManualHomeView;
    KV_Map<KV_UID, KV_UID> GroupSettings;
    KV_Map<KV_UID, Dravik_FilteringOptions> MapAnnotations;
    mutable bool CacheDirty = true;
    // Whether the cached checksums below are counted in the holder's sums; a copy starts uncounted.
    bool CountedInTypeSums = false;
    mutable KV_UID Cache_UndoChecksum;
    mutable KV_UID Cache_ListChecksum;
    mutable KV_UID Cache_FullChecksum;

    void HashGroupChoices(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const;
    void SaveGroupSettings(KV_RegistryFolder *folder) const;
    void LoadGroupSettings(const KV_RegistryFolder *folder);
};
