/*
 * Decides from counts, aircraft and track whether an operation takes part in a run. HasOperations
 * judges the three daily counts for flight profiles and static segments alike. The whole-profile
 * and single-segment tests for static profiles share the same aircraft and segment checks, so they
 * cannot disagree. Nothing is cached: each call reads the case as it stands.
 */
#include "Dravik_OperationsInRun.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Noisefile.h"
#include "Dravik_Orvat.h"

#include "KV_Assert.h"

namespace {
const char *const SourceFile = "Dravik_OperationsInRun";

// Evening operations count only in a case with three daily periods. Counts of 0, 2, 0 give true
// there and false elsewhere, while 0, 2, 1 give true everywhere because of the night. Without a
// case the evening is ignored.
bool HasOperations(Dravik_Case *aCase, double day, double evening, double night) {
    return day > 0 || night > 0 || (evening > 0 && aCase && Dravik_ConsiderEveningOperations(*aCase));
}

// The substitution comes first, so the aircraft that replaces the named one is looked up.
bool IsRunStaticAircraft(const Dravik_Chunk_StaticProfile *profile) {
    const KV_String aircraft = Dravik_Aircraft_ResolveSubstitutions(profile->GetAircraft());
    return Dravik_IsTessamAircraft_Static(aircraft) || Dravik_IsOrvatAircraft_Static(aircraft);
}

// Both parts are needed: a segment with 5 day operations and a duration of 0 does not run.
bool SegmentRuns(const Dravik_Chunk_StaticProfile *profile, const Dravik_StaticProfileSegment &segment) {
    return HasOperations(profile->GetContainingCase(), segment.GetNumOperations_Day(),
                         segment.GetNumOperations_Evening(), segment.GetNumOperations_Night()) &&
           segment.GetDuration() > 0;
}
} // namespace

bool Dravik_ComputeScenarioHasOperations(Dravik_Case &aCase, Dravik_NoiseModelIdType model) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    if (!site || !site->GetNoiseModels().Contains(model))
        return false;
    // Each model computes the operations of its own kinds of chunk: flights and run-ups for the
    // airfield models, airspace profiles for the route model, flights for the helicopter model and
    // attack runs for the gunnery model.
    auto anyAircraft = [](auto it, auto test) {
        // Stops at the first aircraft the model knows. The operation counts are not read, so a
        // profile with all counts at 0 is enough for true.
        for (; it.IsValid(); it.Increment())
            if (test(Dravik_Aircraft_ResolveSubstitutions(it.Value()->GetAircraft())))
                return true;
        return false;
    };
    switch (model) {
    case Dravik_NoiseModelId_Tessam:
        return anyAircraft(Dravik_GetFlightProfiles(aCase), Dravik_IsTessamAircraft_Flyover) ||
               anyAircraft(Dravik_GetStaticProfiles(aCase), Dravik_IsTessamAircraft_Static);
    case Dravik_NoiseModelId_Rivvel:
        return anyAircraft(Dravik_GetTrainingProfiles(aCase), Dravik_IsRivvelAircraft_Flyover);
    case Dravik_NoiseModelId_Kaldo:
        return anyAircraft(Dravik_GetFlightProfiles(aCase), Dravik_IsKaldoAircraft_Flyover);
    case Dravik_NoiseModelId_Orvat:
        return anyAircraft(Dravik_GetFlightProfiles(aCase), Dravik_IsOrvatAircraft_Flyover) ||
               anyAircraft(Dravik_GetStaticProfiles(aCase), Dravik_IsOrvatAircraft_Static);
    case Dravik_NoiseModelId_Brisan:
        return anyAircraft(Dravik_GetAttackRuns(aCase), Dravik_IsBrisanAircraft_Flyover);
    }
    // Reached only by a model value outside the five cases, since each of them returns.
    return false;
}

bool Dravik_FirstSegmentIsStaticRunup(Dravik_FlightTrackTypeType trackType, const KV_String &aircraft,
                                      double firstAirspeed) {
    // A departure starts still whatever its airspeed. An interfacility profile does so at 0.00005
    // knots but not at 1 knot, and other track types never do.
    const bool startsStill = trackType == Dravik_FlightTrackType_Departure ||
                             (trackType == Dravik_FlightTrackType_Interfacility && firstAirspeed <= 0.0001);
    if (!startsStill)
        return false;
    const KV_String name = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    // This branch returns either way, so an aircraft that both Tessam and Orvat know is judged by
    // the Tessam data alone.
    if (Dravik_IsTessamAircraft_Flyover(name)) {
        const Dravik_Noisefile &noisefile = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
        if (noisefile.IsAircraftHelicopter(name) || noisefile.IsAircraftCivilian(name))
            return false;
        return Dravik_IsTessamAircraft_Static(name);
    }
    if (Dravik_IsOrvatAircraft_Flyover(name)) {
        // Only these two categories have a run-up; an Orvat aircraft of another category gives
        // false.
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
    // One test covers three cases: a null profile, a profile outside a case and a link that finds
    // no track.
    if (!track)
        return false;
    const auto &segments = profile->GetSegments();
    // Without points the airspeed is 0, which is under the 0.0001 limit, so an interfacility
    // profile without points counts as starting still.
    const double firstAirspeed = segments.GetNumElements() > 0 ? segments[0].GetAirspeed() : 0.0;
    return Dravik_FirstSegmentIsStaticRunup(track->GetFlightTrackType(), profile->GetAircraft(),
                                            firstAirspeed);
}

bool Dravik_ConsiderEveningOperations(Dravik_Case &aCase) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    return site && site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_3;
}

// The profile must not be null, unlike in Dravik_FirstSegmentIsStaticRunup.
bool Dravik_RunFlightProfile(const Dravik_Chunk_FlightProfile *profile) {
    return HasOperations(profile->GetContainingCase(), profile->GetNumOperations_Day(),
                         profile->GetNumOperations_Evening(), profile->GetNumOperations_Night());
}

bool Dravik_RunStaticProfile(const Dravik_Chunk_StaticProfile *profile) {
    // The aircraft is the same for all segments, so it is tested once before the loop.
    if (!IsRunStaticAircraft(profile))
        return false;
    const auto &segments = profile->GetSegments();
    for (int32_t i = 0; i < segments.GetLength(); ++i)
        if (SegmentRuns(profile, segments[i]))
            return true;
    return false;
}

bool Dravik_RunStaticProfileSegment(const Dravik_Chunk_StaticProfile *profile, int32_t SegmentIndex) {
    const auto &segments = profile->GetSegments();
    const int32_t NumSegments = segments.GetLength();
    // The range test below repeats the upper bound and adds the lower one, so an index of -1
    // answers false before the segments are read.
    KV_Assert(SegmentIndex < NumSegments, SourceFile);
    if (SegmentIndex < 0 || SegmentIndex >= NumSegments)
        return false;
    return IsRunStaticAircraft(profile) && SegmentRuns(profile, segments[SegmentIndex]);
}
