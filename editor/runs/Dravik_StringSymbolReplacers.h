#pragma once
// The labels of flight-profile points and training-route segment points on the map: a replacer
// fills a label template such as "{Distance} {DistanceUnits}" for one point. It works out every text once,
// when it is made, from the current case, and answers from those texts afterwards: a snapshot of the point.

#include "KV_Iterator.h"
#include "KV_String.h"
#include "KV_StringSymbolReplacer.h"
#include "KV_UID.h"

#include <cstdint>

class Dravik_StringSymbolReplacers_FlightProfileSegmentContext : public KV_AbstractStringSymbolReplacer {
public:
    // The profile must be in the current case and the index one of its points.
    Dravik_StringSymbolReplacers_FlightProfileSegmentContext(const KV_UID &profileId, int32_t segmentIndex);

    // The symbols for pickers, in the order they list them.
    static KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> GetSymbolInfoIterator();

    bool ProcessSymbol(KV_String &SymbolText, const KV_String &Arguments) override;

private:
    friend struct Dravik_FlightProfileSegmentSymbols;

    // One text per symbol; a value that does not apply to the point's aircraft stays empty.
    KV_String SequenceLetter, Distance, DistanceUnits, LeftDispersionWidth, RightDispersionWidth,
        DispersionWidthUnits, Height, HeightUnits, Power, PowerWithoutUnits, PowerNumber, PowerUnits,
        PowerDescription, AircraftConfiguration, Notes, Airspeed, AirspeedUnits, YawAngle, AngleOfAttack,
        RollAngle, NacelleAngle, ThrustVectorAngle, AngleUnits;

    void FillAngles(const class Dravik_FlightProfileSegment &point, const KV_String &aircraft,
                    int32_t profileClass);
    void FillPower(const class Dravik_Chunk_FlightProfile &profile, int32_t segmentIndex,
                   const KV_String &aircraft, int32_t profileClass);
};

class Dravik_StringSymbolReplacers_MilitaryTrainingRouteSegmentContext
    : public KV_AbstractStringSymbolReplacer {
public:
    // The route must be in the current case and the index one of its segments.
    Dravik_StringSymbolReplacers_MilitaryTrainingRouteSegmentContext(const KV_UID &routeId,
                                                                     int32_t segmentIndex);

    // The symbols for pickers, in the order they list them.
    static KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> GetSymbolInfoIterator();

    bool ProcessSymbol(KV_String &SymbolText, const KV_String &Arguments) override;

private:
    friend struct Dravik_MilitaryTrainingRouteSegmentSymbols;

    // One text per symbol.
    KV_String Location, TurnRadius, TurnRadiusUnits, LeftWidth, RightWidth, WidthUnits, WidthVariation,
        WidthVariationIfNotConstant, Floor, TurnExitFloor, FloorUnits, TurnExitFloorUnits, FloorVariation,
        FloorVariationIfNotConstant, Notes;
};
