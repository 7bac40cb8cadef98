#include "Dravik_RunUtils.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Noisefile.h"
#include "Dravik_Orvat.h"

namespace {
// Whether the model computes a static operation of the aircraft: the airfield model and the
// outside acoustic model have static aircraft; the others compute only flights.
bool ComputesStatic(Dravik_NoiseModelIdType model, const KV_String &aircraft) {
    return (model == Dravik_NoiseModelId_Tessam && Dravik_IsTessamAircraft_Static(aircraft)) ||
           (model == Dravik_NoiseModelId_Orvat && Dravik_IsOrvatAircraft_Static(aircraft));
}
} // namespace

bool Dravik_ComputeScenarioHasOperations(Dravik_Case &aCase, Dravik_NoiseModelIdType model) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    if (!site || !site->GetNoiseModels().Contains(model))
        return false;
    for (auto it = Dravik_GetFlightProfiles(aCase); it.IsValid(); it.Increment())
        if (Dravik_GetSupportingNoiseModels_Flyover(
                Dravik_Aircraft_ResolveSubstitutions(it.Value()->GetAircraft()))
                .Contains(model))
            return true;
    for (auto it = Dravik_GetStaticProfiles(aCase); it.IsValid(); it.Increment())
        if (ComputesStatic(model, Dravik_Aircraft_ResolveSubstitutions(it.Value()->GetAircraft())))
            return true;
    // The gunnery model computes the attack runs of its aircraft.
    if (model == Dravik_NoiseModelId_Brisan)
        for (auto it = Dravik_GetAttackRuns(aCase); it.IsValid(); it.Increment())
            if (Dravik_IsBrisanAircraft_Flyover(
                    Dravik_Aircraft_ResolveSubstitutions(it.Value()->GetAircraft())))
                return true;
    // The route model computes the airspace profiles of its aircraft.
    if (model == Dravik_NoiseModelId_Rivvel)
        for (auto it = Dravik_GetTrainingProfiles(aCase); it.IsValid(); it.Increment())
            if (Dravik_IsRivvelAircraft_Flyover(
                    Dravik_Aircraft_ResolveSubstitutions(it.Value()->GetAircraft())))
                return true;
    return false;
}

bool Dravik_FirstSegmentIsStaticRunup(Dravik_FlightTrackTypeType trackType, const KV_String &aircraft,
                                      double firstAirspeed) {
    const bool startsStill = trackType == Dravik_FlightTrackType_Departure ||
                             (trackType == Dravik_FlightTrackType_Interfacility && firstAirspeed <= 0.0001);
    if (!startsStill)
        return false;
    const KV_String name = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    if (Dravik_IsTessamAircraft_Flyover(name)) {
        const Dravik_Noisefile &noisefile = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
        if (noisefile.IsAircraftHelicopter(name) || noisefile.IsAircraftCivilian(name))
            return false;
        return Dravik_IsTessamAircraft_Static(name);
    }
    if (Dravik_IsOrvatAircraft_Flyover(name)) {
        const int32_t category = Dravik_Orvat_GetAircraftInfo(name).AircraftCategory;
        return category == Dravik_Orvat_AircraftCategory_FixedWing ||
               category == Dravik_Orvat_AircraftCategory_FixedWingVectoredThrust;
    }
    return false;
}

bool Dravik_FirstSegmentIsStaticRunup(const Dravik_Chunk_FlightProfile *profile) {
    Dravik_Case *aCase = profile ? profile->GetContainingCase() : nullptr;
    const Dravik_Chunk_FlightTrack *track =
        aCase ? Dravik_GetFlightTrack(profile->GetFlightTrack(), *aCase) : nullptr;
    if (!track)
        return false;
    const auto &segments = profile->GetSegments();
    // Without points an interfacility profile has no first point standing still.
    const double firstAirspeed = segments.GetNumElements() > 0 ? segments[0].GetAirspeed() : 1.0;
    return Dravik_FirstSegmentIsStaticRunup(track->GetFlightTrackType(), profile->GetAircraft(),
                                            firstAirspeed);
}
