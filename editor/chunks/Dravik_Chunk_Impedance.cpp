/*
 * Holds a case's ground impedance settings: a library of named ground covers, a default impedance,
 * a list of data sources and the options of the grid. A constant type object describes the chunk
 * to the editor and creates its instances, while the free functions find the type or the one chunk
 * in a case. The setters call NoteUpdate and then write a single member. Hash, SaveToFolder and
 * LoadFromFolder each walk the same four members, so a new member has to be added to all three.
 */
#include "Dravik_Chunk_Impedance.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_Vector.h"

namespace {
// The id lives in a function so that it is built on first use. ChunkType_Impedance is constructed
// during static initialization and needs it then, whatever the order of the other statics.
const KV_UID &ImpedanceTypeId() {
    static const KV_UID id(KV_String("00fd-32b4-0000-d702-03b3-af4c-fe75-3897"));
    return id;
}

class Dravik_ChunkType_Impedance : public Dravik_ChunkType {
public:
    Dravik_ChunkType_Impedance()
        : Dravik_ChunkType(ImpedanceTypeId(), "Ground Impedance", "Ground Impedance", InstanceNumber_Single,
                           Category_User, Dravik_NoiseModelIdSet(29), 303,
                           "Dravik_ElevationAndImpedanceChunks_id", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Impedance; }
};

const Dravik_ChunkType_Impedance ChunkType_Impedance;
} // namespace

const KV_List<Dravik_ImpedanceValue> &GetDefaultValue_GroundCoverLibrary() {
    static KV_List<Dravik_ImpedanceValue> library;
    // The static list is filled on the first call only, since later calls find it non-empty. All
    // callers get a reference to this one list. The default ground cover is taken from its own
    // function, so the library entry matches the value the constructor gives DefaultImpedance.
    if (library.IsEmpty())
        for (const Dravik_ImpedanceValue &value :
             {Dravik_ImpedanceValue(30.0, "Snow"), Dravik_ImpedanceValue(50.0, "Forest"),
              Dravik_ImpedanceValue_GetDefaultGroundCover(), Dravik_ImpedanceValue(650.0, "Loose Dirt"),
              Dravik_ImpedanceValue(1650.0, "Packed Sand"), Dravik_ImpedanceValue(3000.0, "Hard Packed Dirt"),
              Dravik_ImpedanceValue(6000.0, "Exposed Dirt/Rock"),
              Dravik_ImpedanceValue(30000.0, "Asphalt/Concrete"), Dravik_ImpedanceValue(1000000.0, "Water")})
            library.AddToTail(value);
    return library;
}

KV_UID Dravik_GetImpedanceChunkTypeId() {
    return ImpedanceTypeId();
}
const Dravik_ChunkType *Dravik_GetImpedanceChunkType() {
    return &ChunkType_Impedance;
}
Dravik_Chunk_Impedance *Dravik_GetImpedance(Dravik_Case &aCase) {
    // The type id doubles as the instance id, which works because the type is declared
    // InstanceNumber_Single. The cast gives null for a null pointer or a chunk of another class,
    // so callers have to test the result.
    return dynamic_cast<Dravik_Chunk_Impedance *>(aCase.GetChunkByInstanceId(ImpedanceTypeId()));
}

Dravik_Chunk_Impedance::Dravik_Chunk_Impedance()
    : GroundCoverLibrary(GetDefaultValue_GroundCoverLibrary()),
      DefaultImpedance(Dravik_ImpedanceValue_GetDefaultGroundCover()) {}

void Dravik_Chunk_Impedance::SetGroundCoverLibrary(const KV_List<Dravik_ImpedanceValue> &library) {
    // NoteUpdate comes before the write here and in the setters below, and is called even when the
    // new value equals the old.
    NoteUpdate();
    GroundCoverLibrary = library;
}

void Dravik_Chunk_Impedance::SetDefaultImpedance(const Dravik_ImpedanceValue &value) {
    NoteUpdate();
    DefaultImpedance = value;
}

Dravik_BBox Dravik_Chunk_Impedance::GetDefaultHomeView() const {
    Dravik_Case *aCase = GetContainingCase();
    // The grid area can only be computed against a case, so a chunk that belongs to none answers
    // with a default-constructed box.
    return aCase ? GridOptions.ComputeGridArea(*aCase) : Dravik_BBox();
}

void Dravik_Chunk_Impedance::SetImpedanceDataSourceList(const Dravik_ImpedanceDataSourceList &list) {
    NoteUpdate();
    ImpedanceDataSourceList = list;
}
void Dravik_Chunk_Impedance::SetGridSpacing_Manual(double spacing) {
    NoteUpdate();
    GridOptions.GridSpacing_Manual = spacing;
}
void Dravik_Chunk_Impedance::SetGridAreaMethod(GridAreaMethodType method) {
    NoteUpdate();
    GridOptions.GridAreaMethod = method;
}
void Dravik_Chunk_Impedance::SetGridArea_Manual_CenterLocation(KV_Point<double> location) {
    NoteUpdate();
    GridOptions.GridArea_Manual_CenterLocation = location;
}
void Dravik_Chunk_Impedance::SetGridArea_Manual_Extent(KV_Point<double> extent) {
    NoteUpdate();
    GridOptions.GridArea_Manual_Extent = extent;
}
void Dravik_Chunk_Impedance::SetMapDisplayMode(MapDisplayModeType mode) {
    NoteUpdate();
    GridOptions.MapDisplayMode = mode;
}

void Dravik_Chunk_Impedance::Hash(KV_Hasher &undo, KV_Hasher &, KV_Hasher &full) const {
    // Both checksums take the same values, so every setting counts as an undoable edit. The
    // unnamed middle hasher receives nothing.
    for (KV_Hasher *h : {&undo, &full}) {
        // The count goes in ahead of the entries because DefaultImpedance, which follows them, has
        // the same type. Without it the values A, B, C could be three entries or two entries and a
        // default.
        int32_t entries = 0;
        for (auto it = GroundCoverLibrary.GetIterator(); it.IsValid(); it.Increment())
            ++entries;
        *h << entries;
        for (auto it = GroundCoverLibrary.GetIterator(); it.IsValid(); it.Increment())
            *h << it.Value();
        *h << DefaultImpedance << ImpedanceDataSourceList;
        GridOptions.Hash(*h);
    }
}

void Dravik_Chunk_Impedance::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    Dravik_SetImpedanceValue(folder, "DefaultImpedance", DefaultImpedance);
    Dravik_SetImpedanceDataSourceList(folder, "ImpedanceDataSourceList", ImpedanceDataSourceList,
                                      GetContainingCase());
    GridOptions.Save(folder);
    // The sequence writer is given an iterator over this vector, so the vector has to stay alive
    // until KV_SetSequence returns.
    KV_Vector<Dravik_ImpedanceValue> library;
    for (auto it = GroundCoverLibrary.GetIterator(); it.IsValid(); it.Increment())
        library.Append(it.Value());
    KV_SetSequence<Dravik_ImpedanceValue>(
        folder, "GroundCoverLibrary", Dravik_SetImpedanceValue,
        KV_ReadOnlyIterator<Dravik_ImpedanceValue>(
            new KV_AccumulatingIteratorReference<Dravik_ImpedanceValue>(library)));
}

void Dravik_Chunk_Impedance::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    NoteUpdate();
    DefaultImpedance =
        Dravik_GetImpedanceValue(folder, "DefaultImpedance", Dravik_ImpedanceValue_GetDefaultGroundCover());
    ImpedanceDataSourceList = Dravik_GetImpedanceDataSourceList(
        folder, "ImpedanceDataSourceList", Dravik_ImpedanceDataSourceList(), GetContainingCase());
    GridOptions.Load(folder);
    KV_Vector<Dravik_ImpedanceValue> library;
    // A false result brings back the built-in library. A sequence that is read successfully but
    // holds no elements leaves the library empty instead.
    if (!KV_GetSequence<Dravik_ImpedanceValue>(folder, "GroundCoverLibrary", Dravik_GetImpedanceValue,
                                               Dravik_ImpedanceValue_GetDefaultGroundCover(), library)) {
        GroundCoverLibrary = GetDefaultValue_GroundCoverLibrary();
        // The library is read last, so this return skips nothing else. Reads of further members
        // belong above it.
        return;
    }
    // Starting from a fresh list makes the stored entries replace the ones the constructor put in,
    // rather than follow them.
    GroundCoverLibrary = KV_List<Dravik_ImpedanceValue>();
    for (int32_t i = 0; i < library.GetNumElements(); ++i)
        GroundCoverLibrary.AddToTail(library[i]);
}
