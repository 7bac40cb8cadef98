#pragma once
// The case's one "Flight Track Editing Options" chunk: what the last request to extend a flight
// track asked for (a straight leg, a turn by an angle, a turn to a heading), so that the "Extend
// Track" dialog opens with it and a turn typed without a radius reuses the last radius. The options
// are not an undo step: they enter only the chunk's full checksum.

#include "Dravik_Chunk.h"

#include "KV_FieldList.h"
#include "KV_UID.h"

#include <cstdint>

class Dravik_Case;

class Dravik_Chunk_FlightTrackEditingOptions : public Dravik_Chunk {
public:
    enum ExtensionMethodType : int32_t {
        ExtensionMethod_Straight = 0,
        ExtensionMethod_Turn = 1,
        ExtensionMethod_TurnToHeading = 2,
    };

    ~Dravik_Chunk_FlightTrackEditingOptions() override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_FlightTrackEditingOptions(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    static const KV_FieldList<Dravik_Chunk_FlightTrackEditingOptions> &GetFieldList();

    // As stored: a value outside the table is kept.
    ExtensionMethodType GetExtensionMethod() const { return ExtensionMethod; }
    void SetExtensionMethod(ExtensionMethodType value);
    // Metres.
    double GetRadius() const { return Radius; }
    void SetRadius(double value);
    // Metres.
    double GetStraight_Distance() const { return Straight_Distance; }
    void SetStraight_Distance(double value);
    // Degrees, positive to the right.
    double GetTurn_Angle() const { return Turn_Angle; }
    void SetTurn_Angle(double value);
    // Degrees magnetic.
    double GetTurnTo_Heading() const { return TurnTo_Heading; }
    void SetTurnTo_Heading(double value);

private:
    ExtensionMethodType ExtensionMethod = ExtensionMethod_Straight;
    double Radius = 1524;
    double Straight_Distance = 3048;
    double Turn_Angle = 90;
    double TurnTo_Heading = 0;
};

KV_UID Dravik_GetFlightTrackEditingOptionsChunkTypeId();
Dravik_Chunk_FlightTrackEditingOptions *Dravik_GetFlightTrackEditingOptions(Dravik_Case &aCase);
