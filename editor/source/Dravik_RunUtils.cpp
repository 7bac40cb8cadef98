#include "Dravik_RunUtils.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_TrainingProfile.h"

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
