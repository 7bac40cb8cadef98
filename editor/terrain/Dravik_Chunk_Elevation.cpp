#include "Dravik_Chunk_Elevation.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkType.h"

#include "KV_Registry.h"

namespace {
const KV_UID &ElevationTypeId() {
    static const KV_UID id(KV_String("0012-dfb4-0000-d643-03f0-6ab9-ddf8-f134"));
    return id;
}

class Dravik_ChunkType_Elevation : public Dravik_ChunkType {
public:
    Dravik_ChunkType_Elevation()
        : Dravik_ChunkType(ElevationTypeId(), "Elevation", "Elevation", InstanceNumber_Single, Category_User,
                           Dravik_NoiseModelIdSet(29), 302, "Dravik_ElevationAndImpedanceChunks_id", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Elevation; }
};

const Dravik_ChunkType_Elevation ChunkType_Elevation;
} // namespace

KV_UID Dravik_GetElevationChunkTypeId() {
    return ElevationTypeId();
}
const Dravik_ChunkType *Dravik_GetElevationChunkType() {
    return &ChunkType_Elevation;
}
Dravik_Chunk_Elevation *Dravik_GetElevation(Dravik_Case &aCase) {
    return dynamic_cast<Dravik_Chunk_Elevation *>(aCase.GetChunkByInstanceId(ElevationTypeId()));
}

const KV_FieldList<Dravik_Chunk_Elevation> &Dravik_Chunk_Elevation::GetFieldList() {
    using Elevation = Dravik_Chunk_Elevation;
    static const Dravik_ChunkFieldList<Elevation> list([](KV_FieldList<Elevation> &l) {
        Dravik_AddCaseField(l, "ElevationDataSourceList", &Elevation::ElevationDataSourceList,
                            Dravik_CaseFieldKind<Dravik_ElevationDataSourceList>{
                                Dravik_SetElevationDataSourceList, Dravik_GetElevationDataSourceList},
                            KV_FieldChecksum_UndoAndFull)
            .Label("Elevation Data Sources");
        Dravik_AddTerrainGridOptionFields(l, &Elevation::GridOptions);
        Dravik_AddValuesOutsideLimitsWalk<Elevation>(
            [](const Elevation &c, const Dravik_PageLimitsFinder &finder) {
                c.ElevationDataSourceList.FindValuesOutsideLimits(
                    "ElevationDataSourceList", Dravik_ElevationDataSourcesSequenceName, finder);
            });
    });
    return list;
}

Dravik_Chunk_Elevation::Dravik_Chunk_Elevation() {
    GetFieldList().SetToDefaults(*this);
}

Dravik_BBox Dravik_Chunk_Elevation::GetDefaultHomeView() const {
    Dravik_Case *aCase = GetContainingCase();
    return aCase ? GridOptions.ComputeGridArea(*aCase) : Dravik_BBox();
}

void Dravik_Chunk_Elevation::SetElevationDataSourceList(const Dravik_ElevationDataSourceList &list) {
    NoteUpdate();
    ElevationDataSourceList = list;
}
void Dravik_Chunk_Elevation::SetGridSpacing_Manual(double spacing) {
    NoteUpdate();
    GridOptions.GridSpacing_Manual = spacing;
}
void Dravik_Chunk_Elevation::SetGridAreaMethod(GridAreaMethodType method) {
    NoteUpdate();
    GridOptions.GridAreaMethod = method;
}
void Dravik_Chunk_Elevation::SetGridArea_Manual_CenterLocation(KV_Point<double> location) {
    NoteUpdate();
    GridOptions.GridArea_Manual_CenterLocation = location;
}
void Dravik_Chunk_Elevation::SetGridArea_Manual_Extent(KV_Point<double> extent) {
    NoteUpdate();
    GridOptions.GridArea_Manual_Extent = extent;
}
void Dravik_Chunk_Elevation::SetMapDisplayMode(MapDisplayModeType mode) {
    NoteUpdate();
    GridOptions.MapDisplayMode = mode;
}

void Dravik_Chunk_Elevation::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_Elevation::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_Elevation::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    GetFieldList().Load(*this, folder);
}
