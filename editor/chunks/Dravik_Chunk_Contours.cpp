#include "Dravik_Chunk_Contours.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"

#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_Vector.h"

namespace {
const KV_UID &ContoursTypeId() {
    static const KV_UID id(KV_String("0012-c2dc-0000-cf61-0417-6ac2-8c35-b6e3"));
    return id;
}

class Dravik_ChunkType_Contours : public Dravik_ChunkType {
public:
    Dravik_ChunkType_Contours()
        : Dravik_ChunkType(ContoursTypeId(), "Contours", "Contours", InstanceNumber_Single, Category_User,
                           Dravik_NoiseModelIdSet(~0u), 308, "Dravik_RunningCases_id;Dravik_ContoursChunk_id",
                           99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Contours; }
};

const Dravik_ChunkType_Contours ChunkType_Contours;

const KV_Array<double> &DefaultContourLevels() {
    static const KV_Array<double> levels = [] {
        KV_Array<double> a;
        a.SetLength(5, 0.0);
        for (int32_t i = 0; i < 5; ++i)
            a[i] = 65.0 + 5 * i;
        return a;
    }();
    return levels;
}

const KVGIS_CoordinateSystemInputToken &DefaultContourCoordinateSystem() {
    static const KVGIS_CoordinateSystemInputToken token;
    return token;
}

const Dravik_ContourMetadataSet &DefaultContourMetadataSet() {
    static const Dravik_ContourMetadataSet set;
    return set;
}
} // namespace

KV_UID Dravik_GetContoursChunkTypeId() {
    return ContoursTypeId();
}

Dravik_Chunk_Contours *Dravik_GetContours(Dravik_Case &aCase) {
    return dynamic_cast<Dravik_Chunk_Contours *>(aCase.GetChunkByInstanceId(ContoursTypeId()));
}

Dravik_Chunk_Contours::Dravik_Chunk_Contours()
    : ContourLevels(DefaultContourLevels()), ContourCoordinateSystem(DefaultContourCoordinateSystem()),
      ContourMetadataSet(DefaultContourMetadataSet()) {}

void Dravik_Chunk_Contours::SetContourLevels(const KV_Array<double> &levels) {
    NoteUpdate();
    ContourLevels = levels;
}

void Dravik_Chunk_Contours::SetContourCoordinateSystem(const KVGIS_CoordinateSystemInputToken &token) {
    NoteUpdate();
    ContourCoordinateSystem = token;
}

void Dravik_Chunk_Contours::SetContourMetadataSet(const Dravik_ContourMetadataSet &set) {
    NoteUpdate();
    ContourMetadataSet = set;
}

void Dravik_Chunk_Contours::Hash(KV_Hasher &undo, KV_Hasher &, KV_Hasher &full) const {
    for (KV_Hasher *h : {&undo, &full}) {
        *h << ContourLevels.GetLength();
        for (int32_t i = 0; i < ContourLevels.GetLength(); ++i)
            *h << ContourLevels[i];
        *h << ContourCoordinateSystem << ContourMetadataSet;
    }
}

void Dravik_Chunk_Contours::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    KV_Array<double> levels(ContourLevels);
    KV_SetSequence<double>(folder, "ContourLevels", KV_SetDouble, levels.GetIterator());
    KVGIS_SetCoordinateSystemInputToken(folder, "ContourCoordinateSystem", ContourCoordinateSystem,
                                        KVGIS_CoordinateSystemInputToken_SaveCurrentOptions);
    Dravik_SetContourMetadataSet(folder, "ContourMetadataSet", ContourMetadataSet);
}

void Dravik_Chunk_Contours::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    NoteUpdate();
    KV_Vector<double> levels;
    if (KV_GetSequence<double>(folder, "ContourLevels", KV_GetDouble, 0.0, levels)) {
        ContourLevels.SetLength(levels.GetNumElements(), 0.0);
        for (int32_t i = 0; i < levels.GetNumElements(); ++i)
            ContourLevels[i] = levels[i];
    } else {
        ContourLevels = DefaultContourLevels();
    }
    ContourCoordinateSystem = KVGIS_GetCoordinateSystemInputToken(folder, "ContourCoordinateSystem",
                                                                  DefaultContourCoordinateSystem());
    ContourMetadataSet =
        Dravik_GetContourMetadataSet(folder, "ContourMetadataSet", DefaultContourMetadataSet());
}
