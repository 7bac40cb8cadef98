#include "Dravik_Chunk_FlightTrackEditingOptions.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"

#include "KV_Registry.h"

namespace {
const KV_UID &OptionsTypeId() {
    static const KV_UID id(KV_String("0012-ffac-0000-cddd-0366-6e71-5694-634c"));
    return id;
}

class Dravik_ChunkType_FlightTrackEditingOptions : public Dravik_ChunkType {
public:
    Dravik_ChunkType_FlightTrackEditingOptions()
        : Dravik_ChunkType(OptionsTypeId(), "Flight Track Editing Options", "Flight Track Editing Options",
                           InstanceNumber_Single, Category_System, Dravik_NoiseModelIdSet(~0u), 0,
                           KV_String(), 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_FlightTrackEditingOptions; }
};

const Dravik_ChunkType_FlightTrackEditingOptions ChunkType_FlightTrackEditingOptions;
} // namespace

Dravik_Chunk_FlightTrackEditingOptions::~Dravik_Chunk_FlightTrackEditingOptions() = default;

void Dravik_Chunk_FlightTrackEditingOptions::SetExtensionMethod(ExtensionMethodType value) {
    NoteUpdate();
    ExtensionMethod = value;
}

void Dravik_Chunk_FlightTrackEditingOptions::SetRadius(double value) {
    NoteUpdate();
    Radius = value;
}

void Dravik_Chunk_FlightTrackEditingOptions::SetStraight_Distance(double value) {
    NoteUpdate();
    Straight_Distance = value;
}

void Dravik_Chunk_FlightTrackEditingOptions::SetTurn_Angle(double value) {
    NoteUpdate();
    Turn_Angle = value;
}

void Dravik_Chunk_FlightTrackEditingOptions::SetTurnTo_Heading(double value) {
    NoteUpdate();
    TurnTo_Heading = value;
}

void Dravik_Chunk_FlightTrackEditingOptions::Hash(KV_Hasher &, KV_Hasher &, KV_Hasher &full) const {
    full << static_cast<int32_t>(ExtensionMethod) << Radius << Straight_Distance << Turn_Angle
         << TurnTo_Heading;
}

void Dravik_Chunk_FlightTrackEditingOptions::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    KV_SetInt32(folder, "ExtensionMethod", ExtensionMethod);
    KV_SetDouble(folder, "Radius", Radius);
    KV_SetDouble(folder, "Straight_Distance", Straight_Distance);
    KV_SetDouble(folder, "Turn_Angle", Turn_Angle);
    KV_SetDouble(folder, "TurnTo_Heading", TurnTo_Heading);
}

void Dravik_Chunk_FlightTrackEditingOptions::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    NoteUpdate();
    ExtensionMethod = static_cast<ExtensionMethodType>(KV_GetInt32(folder, "ExtensionMethod", 0));
    Radius = KV_GetDouble(folder, "Radius", 1524);
    Straight_Distance = KV_GetDouble(folder, "Straight_Distance", 3048);
    Turn_Angle = KV_GetDouble(folder, "Turn_Angle", 90);
    TurnTo_Heading = KV_GetDouble(folder, "TurnTo_Heading", 0);
}

KV_UID Dravik_GetFlightTrackEditingOptionsChunkTypeId() {
    return OptionsTypeId();
}

Dravik_Chunk_FlightTrackEditingOptions *Dravik_GetFlightTrackEditingOptions(Dravik_Case &aCase) {
    return dynamic_cast<Dravik_Chunk_FlightTrackEditingOptions *>(
        aCase.GetChunkByInstanceId(OptionsTypeId()));
}
