/*
 * Answers two questions about a case before a run, whether a noise model finds an aircraft it
 * computes and whether a flight profile begins with a static run-up, and builds the paths of the
 * run's files. Aircraft names pass through Dravik_Aircraft_ResolveSubstitutions before a model is
 * asked about them, so a substituted aircraft is judged by its replacement. The run-up test has
 * two forms: the one taking a profile looks up the track and first airspeed, then hands them to
 * the one taking plain values. The public file name functions differ only in the extension and tag
 * they give CreateFileName, which starts from the current case's file name.
 */
#include "Dravik_RunUtils.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Model.h"
#include "Dravik_Noisefile.h"
#include "Dravik_Orvat.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

namespace {
// Whether the model computes a static operation of the aircraft: the airfield model and the
// outside acoustic model have static aircraft; the others compute only flights.
bool ComputesStatic(Dravik_NoiseModelIdType model, const KV_String &aircraft) {
    // The aircraft name must already be resolved, because this test applies no substitutions
    // itself. For a model other than these two both comparisons fail, so the answer is false
    // whatever the aircraft.
    return (model == Dravik_NoiseModelId_Tessam && Dravik_IsTessamAircraft_Static(aircraft)) ||
           (model == Dravik_NoiseModelId_Orvat && Dravik_IsOrvatAircraft_Static(aircraft));
}
} // namespace

bool Dravik_ComputeScenarioHasOperations(Dravik_Case &aCase, Dravik_NoiseModelIdType model) {
    // A case without a site runs no model, so it counts as having no operations. The same answer
    // comes when the site does not list the model, even if there are profiles the model could
    // compute.
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    if (!site || !site->GetNoiseModels().Contains(model))
        return false;
    // One matching profile settles the answer and ends the search. Only the aircraft is examined
    // here; the profile's track, points and operation counts play no part.
    for (auto it = Dravik_GetFlightProfiles(aCase); it.IsValid(); it.Increment())
        if (Dravik_GetSupportingNoiseModels_Flyover(
                Dravik_Aircraft_ResolveSubstitutions(it.Value()->GetAircraft()))
                .Contains(model))
            return true;
    // Static profiles can only match for Tessam and Orvat, through ComputesStatic. For the other
    // models this loop runs to its end without a match, and the model's own chunks below decide.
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
    // A departure counts as standing still whatever its first airspeed, while an interfacility
    // track depends on it: 0 passes, 0.0001 still passes and 5 does not. The small margin lets a
    // value that is nearly zero count as zero. Other track types never begin with a run-up.
    const bool startsStill = trackType == Dravik_FlightTrackType_Departure ||
                             (trackType == Dravik_FlightTrackType_Interfacility && firstAirspeed <= 0.0001);
    if (!startsStill)
        return false;
    // Both the Tessam and the Orvat lookups below need the substituted name, so it is resolved
    // once here and the original is not used again.
    const KV_String name = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    // Tessam is asked first and its answer is final: an aircraft that both models know for
    // flyovers never reaches the Orvat test. Changing the order would change the result for such
    // aircraft.
    if (Dravik_IsTessamAircraft_Flyover(name)) {
        const Dravik_Noisefile &noisefile = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
        // Helicopters and civilian aircraft are ruled out before the static data is consulted, so
        // having static data does not give them a run-up.
        if (noisefile.IsAircraftHelicopter(name) || noisefile.IsAircraftCivilian(name))
            return false;
        return Dravik_IsTessamAircraft_Static(name);
    }
    if (Dravik_IsOrvatAircraft_Flyover(name)) {
        // Orvat decides by category alone and, unlike the Tessam branch, does not ask for static
        // data. Any category other than the two fixed-wing ones gives false.
        const int32_t category = Dravik_Orvat_GetAircraftInfo(name).AircraftCategory;
        return category == Dravik_Orvat_AircraftCategory_FixedWing ||
               category == Dravik_Orvat_AircraftCategory_FixedWingVectoredThrust;
    }
    return false;
}

bool Dravik_FirstSegmentIsStaticRunup(const Dravik_Chunk_FlightProfile *profile) {
    // The track is looked up in the case that contains the profile, not in the current case. A
    // null profile, a profile outside any case and a missing track all end at the same test below
    // and give false.
    Dravik_Case *aCase = profile ? profile->GetContainingCase() : nullptr;
    const Dravik_Chunk_FlightTrack *track =
        aCase ? Dravik_GetFlightTrack(profile->GetFlightTrack(), *aCase) : nullptr;
    if (!track)
        return false;
    const auto &segments = profile->GetSegments();
    // Without points an interfacility profile has no first point standing still.
    const double firstAirspeed = segments.GetNumElements() > 0 ? segments[0].GetAirspeed() : 1.0;
    // The aircraft name is passed as the profile stores it; the called form resolves the
    // substitutions.
    return Dravik_FirstSegmentIsStaticRunup(track->GetFlightTrackType(), profile->GetAircraft(),
                                            firstAirspeed);
}

namespace {
// Both name parts are taken by value because they are rewritten here with their separator. With
// the case base "Base", the suffix "Night" and the tag "Tessam - Zephal10", the base becomes "Base
// - Night - Tessam - Zephal10"; with an empty suffix it becomes "Base - Tessam - Zephal10".
KV_FileName CreateFileName(KV_String scenarioSuffix, const KV_String &fileExtension,
                           KV_String optionalSuffix) {
    // The separator is added only to a part that has text, so an omitted part leaves no dangling "
    // - " in the name.
    if (!scenarioSuffix.IsEmpty())
        scenarioSuffix = KV_String(" - ") + scenarioSuffix;
    if (!optionalSuffix.IsEmpty())
        optionalSuffix = KV_String(" - ") + optionalSuffix;
    // This is a local copy, so changing its extension and base leaves the file name of the current
    // case as it is. The folder is not touched, which keeps the run's files beside the case.
    KV_FileName name = Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName();
    name.SetExtension(fileExtension);
    name.SetBase(name.GetBase() + scenarioSuffix + optionalSuffix);
    return KV_FileName(name.GetAbsolutePathName());
}
} // namespace

KV_FileName Dravik_GetFilename_Tessam_Zephal10_Input(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Zephal10Input(), "Tessam - Zephal10");
}
KV_FileName Dravik_GetFilename_Tessam_Zephal10_Output(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Zephal10Output(), "Tessam - Zephal10");
}
// The log extension is shared by every log here, so the tag alone separates this file from the
// Zephal11 log and from Tessam's own log. Two logs with the same tag would overwrite each other.
KV_FileName Dravik_GetFilename_Tessam_Zephal10_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Tessam - Zephal10");
}
KV_FileName Dravik_GetFilename_Tessam_Zephal11_Input(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Zephal11Input(), "Tessam - Zephal11");
}
KV_FileName Dravik_GetFilename_Tessam_Zephal11_Output(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Zephal11Output(), "Tessam - Zephal11");
}
KV_FileName Dravik_GetFilename_Tessam_Zephal11_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Tessam - Zephal11");
}
// From here on Tessam's files carry the plain model tag; the longer tags above belong to its
// Zephal10 and Zephal11 files.
KV_FileName Dravik_GetFilename_Tessam_OPS(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_OPS(), "Tessam");
}
KV_FileName Dravik_GetFilename_Tessam_OPX(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_OPX(), "Tessam");
}
KV_FileName Dravik_GetFilename_Tessam_Run(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Run(), "Tessam");
}
KV_FileName Dravik_GetFilename_Tessam_Grid(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Grid(), "Tessam");
}
KV_FileName Dravik_GetFilename_Tessam_PointsOfInterest(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_PointsOfInterest(), "Tessam");
}
KV_FileName Dravik_GetFilename_Tessam_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Tessam");
}
KV_FileName Dravik_GetFilename_Tessam_Plot(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_LumaraPlot(), "Tessam");
}
// Rivvel uses the same Zephal10 extensions as Tessam, so the model name in the tag has to stay for
// both models to run on one scenario without sharing files.
KV_FileName Dravik_GetFilename_Rivvel_Zephal10_Input(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Zephal10Input(), "Rivvel - Zephal10");
}
KV_FileName Dravik_GetFilename_Rivvel_Zephal10_Output(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Zephal10Output(), "Rivvel - Zephal10");
}
KV_FileName Dravik_GetFilename_Rivvel_Zephal10_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Rivvel - Zephal10");
}
KV_FileName Dravik_GetFilename_Rivvel_INS(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_INS(), "Rivvel");
}
KV_FileName Dravik_GetFilename_Rivvel_INX(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_INX(), "Rivvel");
}
KV_FileName Dravik_GetFilename_Rivvel_Grid(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Grid(), "Rivvel");
}
KV_FileName Dravik_GetFilename_Rivvel_PointsOfInterest(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_PointsOfInterest(), "Rivvel");
}
KV_FileName Dravik_GetFilename_Rivvel_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Rivvel");
}
// Kaldo, Orvat and Tessam all write OPS, run, grid, log and plot files with common extensions and
// differ only in the tag.
KV_FileName Dravik_GetFilename_Kaldo_OPS(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_OPS(), "Kaldo");
}
KV_FileName Dravik_GetFilename_Kaldo_Run(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Run(), "Kaldo");
}
KV_FileName Dravik_GetFilename_Kaldo_Grid(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Grid(), "Kaldo");
}
KV_FileName Dravik_GetFilename_Kaldo_PointsOfInterest(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_PointsOfInterest(), "Kaldo");
}
KV_FileName Dravik_GetFilename_Kaldo_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Kaldo");
}
KV_FileName Dravik_GetFilename_Kaldo_Plot(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_LumaraPlot(), "Kaldo");
}
KV_FileName Dravik_GetFilename_Orvat_OPS(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_OPS(), "Orvat");
}
KV_FileName Dravik_GetFilename_Orvat_Run(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Run(), "Orvat");
}
KV_FileName Dravik_GetFilename_Orvat_Grid(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Grid(), "Orvat");
}
KV_FileName Dravik_GetFilename_Orvat_PointsOfInterest(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_PointsOfInterest(), "Orvat");
}
KV_FileName Dravik_GetFilename_Orvat_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Orvat");
}
KV_FileName Dravik_GetFilename_Orvat_Plot(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_LumaraPlot(), "Orvat");
}
KV_FileName Dravik_GetFilename_Brisan_Receiver(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Receiver(), "Brisan");
}
KV_FileName Dravik_GetFilename_Brisan_Grid(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Grid(), "Brisan");
}
// The combined files reuse the extensions of the per-model grid, point-of-interest and plot files.
KV_FileName Dravik_GetFilename_Combined_Grid(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Grid(), "");
}
KV_FileName Dravik_GetFilename_Combined_PointsOfInterest(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_PointsOfInterest(), "");
}
KV_FileName Dravik_GetFilename_Combined_Plot(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_LumaraPlot(), "");
}
// With neither suffix nor tag, CreateFileName adds nothing to the case's base name, so this grid
// and the impedance grid differ only in their extension.
KV_FileName Dravik_GetFilename_ElevationGrid() {
    return CreateFileName(KV_String(), Dravik_GetFileExtension_Elevation(), KV_String());
}
KV_FileName Dravik_GetFilename_ImpedanceGrid() {
    return CreateFileName(KV_String(), Dravik_GetFileExtension_Impedance(), KV_String());
}
