/*
 * Keeps the values last asked for when extending a flight track, as a single chunk per case. A
 * static chunk type object describes the chunk and creates it, and its type id doubles as the
 * instance id by which the finder at the end looks the chunk up in a case. Hashing, saving and
 * loading all go through one field list, so a field added there takes part in all three. The
 * setters note the update and then store the value as given.
 */
#include "Dravik_Chunk_FlightTrackEditingOptions.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Model.h"

#include "KV_Registry.h"

namespace {
// A function-local static is built on first use, so the id is ready for the constructor of the
// static type object below, whatever order the translation units are initialised in.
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
    // No field here holds another chunk's id, so there is no link to report.
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_FlightTrackEditingOptions; }
    // These values prefill a dialog and are no input to a run, so editing them need not make
    // results stale.
    bool ChangesRunResults() const override { return false; }
};

const Dravik_ChunkType_FlightTrackEditingOptions ChunkType_FlightTrackEditingOptions;
} // namespace

Dravik_Chunk_FlightTrackEditingOptions::~Dravik_Chunk_FlightTrackEditingOptions() = default;

// Like the setters after it, this checks no range: limits are declared in the field list instead.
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

// The last request's values: what the editor remembers between requests, not an edit to undo.
const KV_FieldList<Dravik_Chunk_FlightTrackEditingOptions> &
Dravik_Chunk_FlightTrackEditingOptions::GetFieldList() {
    using Options = Dravik_Chunk_FlightTrackEditingOptions;
    static const Dravik_ChunkFieldList<Options> list([](KV_FieldList<Options> &l) {
        // The choice runs from the first enumerator to the last, 0 to 2; a method added after
        // TurnToHeading needs the upper bound moved.
        l.Add("ExtensionMethod", &Options::ExtensionMethod,
              Dravik_FieldKind_Choice<ExtensionMethodType, ExtensionMethod_Straight,
                                      ExtensionMethod_TurnToHeading>(),
              ExtensionMethod_Straight, KV_FieldChecksum_Full);
        // A length or angle the request's dialog would refuse is read as stored and named by the case
        // check; a turn is stored signed, negative to the left.
        const double shortest = Dravik_GetMinTrackExtensionDistance();
        // One pair of limits, in metres, serves both the radius and the straight distance. The
        // defaults in this list repeat the member initialisers in the header, so change the two
        // together.
        const double longest = Dravik_GetMaxTrackExtensionDistance();
        Dravik_HoldToPageLimits(
            l.Add("Radius", &Options::Radius, KV_FieldKind_Double, 1524.0, KV_FieldChecksum_Full)
                .Units("m")
                .Quantity("LongDistance"),
            shortest, longest);
        Dravik_HoldToPageLimits(l.Add("Straight_Distance", &Options::Straight_Distance, KV_FieldKind_Double,
                                      3048.0, KV_FieldChecksum_Full)
                                    .Units("m")
                                    .Quantity("LongDistance"),
                                shortest, longest);
        // The lower limit is the negated upper one, so left and right turns may be equally sharp.
        Dravik_HoldToPageLimits(
            l.Add("Turn_Angle", &Options::Turn_Angle, KV_FieldKind_Double, 90.0, KV_FieldChecksum_Full)
                .Units("deg")
                .Quantity("Angle"),
            -Dravik_GetMaxTrackExtensionTurnAngle(), Dravik_GetMaxTrackExtensionTurnAngle());
        Dravik_HoldToPageLimits(
            l.Add("TurnTo_Heading", &Options::TurnTo_Heading, KV_FieldKind_Double, 0.0, KV_FieldChecksum_Full)
                .Units("deg")
                .Quantity("Heading"),
            Dravik_GetMinHeading(), Dravik_GetMaxHeading());
    });
    return list;
}

void Dravik_Chunk_FlightTrackEditingOptions::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_FlightTrackEditingOptions::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

// The field list writes the members without going through the setters, so the update is noted
// here.
void Dravik_Chunk_FlightTrackEditingOptions::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    NoteUpdate();
    GetFieldList().Load(*this, folder);
}

KV_UID Dravik_GetFlightTrackEditingOptionsChunkTypeId() {
    return OptionsTypeId();
}

// The cast gives null for a null pointer or a chunk of another type, so callers must test the
// result.
Dravik_Chunk_FlightTrackEditingOptions *Dravik_GetFlightTrackEditingOptions(Dravik_Case &aCase) {
    return dynamic_cast<Dravik_Chunk_FlightTrackEditingOptions *>(
        aCase.GetChunkByInstanceId(OptionsTypeId()));
}
