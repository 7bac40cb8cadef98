#include "Dravik_Chunk_Impedance.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkType.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_ToString.h"
#include "KV_Vector.h"

namespace {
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

void SetLibrary(KV_RegistryFolder *folder, const KV_String &key,
                const KV_List<Dravik_ImpedanceValue> &library) {
    KV_Vector<Dravik_ImpedanceValue> values;
    for (auto it = library.GetIterator(); it.IsValid(); it.Increment())
        values.Append(it.Value());
    KV_SetSequence<Dravik_ImpedanceValue>(
        folder, key, Dravik_SetImpedanceValue,
        KV_ReadOnlyIterator<Dravik_ImpedanceValue>(
            new KV_AccumulatingIteratorReference<Dravik_ImpedanceValue>(values)));
}

// A missing sequence gives the default library; a stored one, even an empty one, is kept. A cover's
// impedance beyond the limits of its input is read as stored, and the case check names it by the
// cover's place.
KV_List<Dravik_ImpedanceValue> GetLibrary(const KV_RegistryFolder *folder, const KV_String &key,
                                          const KV_List<Dravik_ImpedanceValue> &defaultLibrary) {
    KV_Vector<Dravik_ImpedanceValue> values;
    if (!KV_GetSequenceReadInPlace<Dravik_ImpedanceValue>(
            folder, key, Dravik_PlaceNamingGetter(key, Dravik_GetImpedanceValue),
            Dravik_ImpedanceValue_GetDefaultGroundCover(), values))
        return defaultLibrary;
    KV_List<Dravik_ImpedanceValue> library;
    for (int32_t i = 0; i < values.GetNumElements(); ++i)
        library.AddToTail(values[i]);
    return library;
}

// The number of covers, then each.
void HashLibrary(KV_Hasher &h, const KV_List<Dravik_ImpedanceValue> &library) {
    int32_t entries = 0;
    for (auto it = library.GetIterator(); it.IsValid(); it.Increment())
        ++entries;
    h << entries;
    for (auto it = library.GetIterator(); it.IsValid(); it.Increment())
        h << it.Value();
}

const KV_FieldKind<KV_List<Dravik_ImpedanceValue>> FieldKind_Library =
    KV_FieldKind_List<Dravik_ImpedanceValue>(SetLibrary, GetLibrary, HashLibrary);

// The default impedance is held to the limits of its input as the covers are.
const KV_FieldKind<Dravik_ImpedanceValue> FieldKind_Impedance{
    Dravik_SetImpedanceValue, Dravik_GetImpedanceValue, KV_HashWithOperator<Dravik_ImpedanceValue>, nullptr,
    [](const Dravik_ImpedanceValue &v) {
        return Dravik_ImpedanceValue(v.GetMagnitude() + 1.5, v.GetName());
    }};
} // namespace

const KV_List<Dravik_ImpedanceValue> &GetDefaultValue_GroundCoverLibrary() {
    static KV_List<Dravik_ImpedanceValue> library;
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
    return dynamic_cast<Dravik_Chunk_Impedance *>(aCase.GetChunkByInstanceId(ImpedanceTypeId()));
}

// The library is hashed first and stored last.
const KV_FieldList<Dravik_Chunk_Impedance> &Dravik_Chunk_Impedance::GetFieldList() {
    using Impedance = Dravik_Chunk_Impedance;
    static const Dravik_ChunkFieldList<Impedance> list([](KV_FieldList<Impedance> &l) {
        l.Add(
             "GroundCoverLibrary", &Impedance::GroundCoverLibrary, FieldKind_Library,
             [](const Impedance &) { return GetDefaultValue_GroundCoverLibrary(); },
             KV_FieldChecksum_UndoAndFull)
            // The covers are listed, added and deleted in the default impedance's input.
            .Label("&Default Ground Impedance")
            .SavedInStage(1)
            .Limits(Dravik_GetMinImpedance(), Dravik_GetMaxImpedance());
        l.Add(
             "DefaultImpedance", &Impedance::DefaultImpedance, FieldKind_Impedance,
             [](const Impedance &) { return Dravik_ImpedanceValue_GetDefaultGroundCover(); },
             KV_FieldChecksum_UndoAndFull)
            .Label("&Default Ground Impedance")
            .Limits(Dravik_GetMinImpedance(), Dravik_GetMaxImpedance());
        Dravik_AddCaseField(l, "ImpedanceDataSourceList", &Impedance::ImpedanceDataSourceList,
                            Dravik_CaseFieldKind<Dravik_ImpedanceDataSourceList>{
                                Dravik_SetImpedanceDataSourceList, Dravik_GetImpedanceDataSourceList},
                            KV_FieldChecksum_UndoAndFull)
            .Label("Impedance Data Sources");
        Dravik_AddTerrainGridOptionFields(l, &Impedance::GridOptions);
        // A cover's magnitude and the default's are held to their fields' limits.
        Dravik_AddValuesOutsideLimitsWalk<Impedance>([](const Impedance &c,
                                                        const Dravik_PageLimitsFinder &finder) {
            const KV_FieldInfo &library = Dravik_DeclarationOf<Impedance>("GroundCoverLibrary");
            int32_t i = 0;
            for (auto it = c.GroundCoverLibrary.GetIterator(); it.IsValid(); it.Increment(), ++i)
                Dravik_FindImpedanceOutsideLimits("GroundCoverLibrary/" + KV_ToString(i + 1), it.Value(),
                                                  library, finder);
            Dravik_FindImpedanceOutsideLimits("DefaultImpedance", c.DefaultImpedance,
                                              Dravik_DeclarationOf<Impedance>("DefaultImpedance"), finder);
            c.ImpedanceDataSourceList.FindValuesOutsideLimits(
                "ImpedanceDataSourceList", Dravik_ImpedanceDataSourcesSequenceName, finder);
        });
    });
    return list;
}

Dravik_Chunk_Impedance::Dravik_Chunk_Impedance() {
    GetFieldList().SetToDefaults(*this);
}

void Dravik_Chunk_Impedance::SetGroundCoverLibrary(const KV_List<Dravik_ImpedanceValue> &library) {
    NoteUpdate();
    GroundCoverLibrary = library;
}

void Dravik_Chunk_Impedance::SetDefaultImpedance(const Dravik_ImpedanceValue &value) {
    NoteUpdate();
    DefaultImpedance = value;
}

Dravik_BBox Dravik_Chunk_Impedance::GetDefaultHomeView() const {
    Dravik_Case *aCase = GetContainingCase();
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

void Dravik_Chunk_Impedance::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_Impedance::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_Impedance::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    GetFieldList().Load(*this, folder);
}
