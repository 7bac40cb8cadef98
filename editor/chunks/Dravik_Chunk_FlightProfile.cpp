/*
 * Holds one flight profile: its operation counts, aircraft, engine, power units, displacements,
 * points and the link to a flight track. One static field list gives the defaults and does the
 * hashing, saving and loading, and its order matters because later fields depend on the aircraft.
 * Loading ends by checking the points of an unknown aircraft and deriving the Orvat powers from
 * the loaded values. The linked track is looked up whenever it is needed, so displacements,
 * dispersion and sort values follow its present state. The figures for the points are costlier and
 * are cached in the profile.
 */
#include "Dravik_Chunk_FlightProfile.h"

#include "Dravik_LinkedChunkText.h"

#include "Dravik_Aircraft.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkLinks.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_FlightDispersionBoundary.h"
#include "Dravik_FlightProfileSegmentInformation.h"
#include "Dravik_Model.h"
#include "Dravik_NoisefilePowerSettingResolution.h"
#include "Dravik_OperationsInRun.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_Symbols.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "TESSAM_Checksum.h"

#include <optional>
#include <tuple>

namespace {
// The sort keys are passed as functions and not as values, so none of them has to exist while this
// object is being constructed. GetSortingAndFilteringKeyValue answers each of the six itself; a
// key added here needs a branch there, or it falls to the base class.
class Dravik_ChunkType_FlightProfile : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_FlightProfile()
        : Dravik_OperationChunkType(
              "0012-f2f0-0000-cdec-04e9-50fc-9d8d-a83b", "Flight Profile", "Flight Profiles", 13, 80,
              "Dravik_PrintingSelectedObject_id;Dravik_FlightProfileChunk_id", 99999,
              {Dravik_GetSortingAndFilteringKey_RunwayOrPadName,
               Dravik_GetSortingAndFilteringKey_FlightTrackName,
               Dravik_GetSortingAndFilteringKey_FlightTrackType,
               Dravik_GetSortingAndFilteringKey_AircraftName, Dravik_GetSortingAndFilteringKey_EngineName,
               Dravik_GetSortingAndFilteringKey_NoiseModelName}) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_FlightProfile; }
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override {
        Dravik_AddTypeSymbols(Dravik_SymbolListId::FlightProfile, *this, symbols);
    }
};

// The one type object, whose id and address the accessors at the end hand out.
const Dravik_ChunkType_FlightProfile ChunkType_FlightProfile;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_FlightProfile::GetChunkLinkFields() const {
    // A profile has a single link, to its flight track. The record is built on the first call,
    // because it needs the flight track type's id from another file, whose static objects may not
    // exist yet during start-up.
    static const Dravik_ChunkType_ChunkLinkFieldInfoType field{
        0,
        "Flight Track",
        "Flight Tracks",
        Dravik_GetSortingAndFilteringKey_FlightTrackName(),
        Dravik_GetFlightTrackChunkTypeId(),
        KV_UID()};
    return Dravik_OneChunkLinkField(field);
}

namespace {
constexpr char SourceFile[] = "editor/chunks/Dravik_Chunk_FlightProfile";

// The first model of the current case's site that has a default aircraft: Tessam, then Kaldo,
// then Orvat; the Tessam default when none has.
KV_String GetDefaultValue_Aircraft() {
    // The current case decides here, not the profile's own, since a profile under construction has
    // not yet been put in a case. With no current case no model is selected and the last line
    // applies.
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    const Dravik_NoiseModelIdSet models =
        aCase ? Dravik_GetSelectedNoiseModels(*aCase) : Dravik_NoiseModelIdSet();
    // Tessam needs no test for an empty name, as the fallback would return the same value. If
    // Kaldo is selected but has no default aircraft, the search goes on to Orvat.
    if (models.Contains(Dravik_NoiseModelId_Tessam))
        return Dravik_GetDefaultTessamAircraft_Flyover();
    if (models.Contains(Dravik_NoiseModelId_Kaldo) && !Dravik_GetDefaultKaldoAircraft_Flyover().IsEmpty())
        return Dravik_GetDefaultKaldoAircraft_Flyover();
    if (models.Contains(Dravik_NoiseModelId_Orvat) && !Dravik_GetDefaultOrvatAircraft_Flyover().IsEmpty())
        return Dravik_GetDefaultOrvatAircraft_Flyover();
    return Dravik_GetDefaultTessamAircraft_Flyover();
}

KV_String GetDefaultValue_Engine(const KV_String &aircraft) {
    // The Tessam noise data is asked whichever model the aircraft belongs to; the same holds for
    // the power units below.
    return Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, aircraft);
}

KV_String GetDefaultValue_PowerUnits(const KV_String &aircraft, const KV_String &engine) {
    return Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Tessam, aircraft, engine);
}

void HashSegments(const Dravik_Chunk_FlightProfile &p, KV_Hasher &h) {
    const Dravik_Chunk_FlightProfile::SegmentArray &segments = p.GetSegments();
    // The count is hashed before the points, so that the end of the list is part of the hash.
    h << segments.GetNumElements();
    for (int32_t i = 0; i < segments.GetNumElements(); ++i)
        h << segments[i];
}

// Reduces the points to one id for comparing two profiles. It must cover the same data as
// HashSegments, or equality and the checksums would disagree.
KV_UID SegmentsChecksum(const Dravik_Chunk_FlightProfile::SegmentArray &segments) {
    KV_Hasher h;
    h << segments.GetNumElements();
    for (int32_t i = 0; i < segments.GetNumElements(); ++i)
        h << segments[i];
    return h.GetHash();
}

// Gives null for a profile outside a case. GetSegmentInformation tests for that; the displacement
// and dispersion methods hand the pointer on as it is.
const Dravik_Chunk_FlightTrack *LinkedTrack(const Dravik_Chunk_FlightProfile &profile) {
    Dravik_Case *aCase = profile.GetContainingCase();
    return aCase ? Dravik_GetFlightTrack(profile.GetFlightTrack(), *aCase) : nullptr;
}
} // namespace

// The field list, the limits walk and the loading check all take the key from here.
// GetPowerTheRunUses spells the same word out in its path, so the two have to change together.
const KV_String &Dravik_Chunk_FlightProfile::GetSegmentsKey() {
    static const KV_String key("Segments");
    return key;
}

const KV_FieldList<Dravik_Chunk_FlightProfile> &Dravik_Chunk_FlightProfile::GetFieldList() {
    using Profile = Dravik_Chunk_FlightProfile;
    // Aircraft, engine and power units have to be added in this order: the engine's default reads
    // the aircraft, and the units' default reads both.
    static const Dravik_ChunkFieldList<Profile> list([](KV_FieldList<Profile> &l) {
        AddDailyOperationFields(l, &Profile::NumOperations_Day, &Profile::NumOperations_Evening,
                                &Profile::NumOperations_Night);
        // The link is saved in stage 1 and the points in stage 2.
        AddLinkField(l, "FlightTrack", "Flight Track").SavedInStage(1);
        // Aircraft and engine count in all the checksums, while the power units below count only
        // in undo and full.
        l.Add(
             "Aircraft", &Profile::Aircraft, KV_FieldKind_Text,
             [](const Profile &) { return GetDefaultValue_Aircraft(); }, KV_FieldChecksum_All)
            .Label("Aircraft");
        l.Add(
             "Engine", &Profile::Engine, KV_FieldKind_Text,
             [](const Profile &p) { return GetDefaultValue_Engine(p.Aircraft); }, KV_FieldChecksum_All)
            .Label("Engine");
        l.Add(
             "PowerUnits", &Profile::PowerUnits, KV_FieldKind_Text,
             [](const Profile &p) { return GetDefaultValue_PowerUnits(p.Aircraft, p.Engine); },
             KV_FieldChecksum_UndoAndFull)
            .Label("Power Units");
        // The stored displacement is not always the one in effect: GetDisplacementToUse_Takeoff
        // passes it through the linked track first, and the landing value below is treated
        // likewise.
        Dravik_HoldToPageLimits(l.Add("Displacement_Takeoff", &Profile::Displacement_Takeoff,
                                      KV_FieldKind_Double, 0.0, KV_FieldChecksum_UndoAndFull)
                                    .Label("&Displacement")
                                    .Units("m")
                                    .Quantity("ShortDistance"),
                                Dravik_GetMinDisplacement(), Dravik_GetMaxDisplacement());
        Dravik_HoldToPageLimits(l.Add("Displacement_Landing", &Profile::Displacement_Landing,
                                      KV_FieldKind_Double, 0.0, KV_FieldChecksum_UndoAndFull)
                                    .Label("&Displacement")
                                    .Units("m")
                                    .Quantity("ShortDistance"),
                                Dravik_GetMinDisplacement(), Dravik_GetMaxDisplacement());
        Dravik_HoldToPageLimits(l.Add("RunupDuration", &Profile::RunupDuration, KV_FieldKind_Double, 0.0,
                                      KV_FieldChecksum_UndoAndFull)
                                    .Label("Runup")
                                    .Units("s")
                                    .Quantity("ElapsedTime"),
                                Dravik_GetMinFlightProfileRunupDuration(),
                                Dravik_GetMaxFlightProfileRunupDuration());
        // Stored with the fields the aircraft's profile class keeps, so after the aircraft.
        l.AddRecordField(
             GetSegmentsKey().GetCharPtr(),
             {[](const Profile &p, KV_RegistryFolder *folder, const KV_String &key) {
                  // The class follows from the aircraft and is handed to the writer of each point,
                  // so the same points can be stored differently after a change of aircraft.
                  const Dravik_Chunk_FlightProfileClassType profileClass =
                      GetDravik_Chunk_FlightProfileClass(p.Aircraft);
                  // An unrecognized aircraft is still a valid class, and its points are saved.
                  // Only a value outside the enumeration's range fails the assertion, and then no
                  // points are written.
                  if (profileClass < 0 || profileClass > Dravik_Chunk_FlightProfileClass_Unrecognized) {
                      KV_AssertFailed("false", SourceFile);
                      return;
                  }
                  // The profile's keys follow its own case's site, whichever case is current.
                  Dravik_Case *own = p.GetContainingCase();
                  // The site is null when the profile is in no case, and the writer of the points
                  // receives it that way.
                  const Dravik_Chunk_Site *site = own ? Dravik_GetSite(*own) : nullptr;
                  KV_SetSequence<Dravik_FlightProfileSegment>(
                      folder, key,
                      [profileClass, site](KV_RegistryFolder *f, const KV_String &k,
                                           const Dravik_FlightProfileSegment &segment) {
                          Dravik_SetFlightProfileSegment(f, k, segment, profileClass, site);
                      },
                      KV_ReadOnlyIterator<Dravik_FlightProfileSegment>(
                          new KV_AccumulatingIteratorReference<Dravik_FlightProfileSegment>(p.Segments)));
              },
              [](Profile &p, const KV_RegistryFolder *folder, const KV_String &key) {
                  // The points are read into a local array and then handed over through
                  // SetSegments, as the copy, reset and alter functions below also do, so every
                  // replacement of the whole list takes the same path.
                  SegmentArray segments;
                  Dravik_GetFlightProfileSegments(folder, key, segments);
                  p.SetSegments(segments);
              },
              HashSegments,
              [](const Profile &a, const Profile &b) {
                  // Compares hashes and not members, so a difference counts only if the points'
                  // hash covers it.
                  return SegmentsChecksum(a.Segments) == SegmentsChecksum(b.Segments);
              },
              [](Profile &to, const Profile &from) { to.SetSegments(from.Segments); },
              [](Profile &p) { p.SetSegments(SegmentArray()); },
              [](Profile &p) {
                  // One point fewer, or one default point on an empty profile.
                  SegmentArray segments;
                  // Writing i + 1 < count leaves out the last point: of three points, 0 and 1 are
                  // copied, and of one point none. With the empty case below the number of points
                  // always changes, so the result never equals the old value.
                  for (int32_t i = 0; i + 1 < p.Segments.GetNumElements(); ++i)
                      segments.Append(p.Segments[i]);
                  if (p.Segments.GetNumElements() == 0)
                      segments.Append(Dravik_FlightProfileSegment());
                  p.SetSegments(segments);
              }},
             KV_FieldChecksum_UndoAndFull)
            .Label("Profile Points")
            .SavedInStage(2);
        Dravik_AddValuesOutsideLimitsWalk<Profile>(
            [](const Profile &p, const Dravik_PageLimitsFinder &finder) {
                // Looks at every point of the profile, under the same key the points are stored
                // with.
                Dravik_FindFlightProfileSegmentsOutsideLimits(GetSegmentsKey(), p.Segments, finder);
            });
        // These display options are part of the undo and full checksums too, so changing how a
        // table looks also changes the profile's full checksum.
        l.Add("LocalTrackTableOptions", &Profile::LocalTrackTableOptions, Dravik_FieldKind_ObjectTableOptions,
              Dravik_ObjectSpecificTableDisplayOptions(), KV_FieldChecksum_UndoAndFull)
            .SavedInStage(1);
        l.Add("LocalProfileTableOptions", &Profile::LocalProfileTableOptions,
              Dravik_FieldKind_ObjectTableOptions, Dravik_ObjectSpecificTableDisplayOptions(),
              KV_FieldChecksum_UndoAndFull)
            .SavedInStage(1);
    });
    return list;
}

Dravik_Chunk_FlightProfile::Dravik_Chunk_FlightProfile() {
    // The default aircraft is taken from the case that is current at this moment, and the engine
    // and units follow from it. Clone copies an existing profile and does not come through here.
    GetFieldList().SetToDefaults(*this);
}

void Dravik_Chunk_FlightProfile::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    // The hashers go in the order undo, list, full, and each field's checksum setting decides
    // which of them it counts in.
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_FlightProfile::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_FlightProfile::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_LinkingOperationChunk::LoadFromFolder(folder);
    GetFieldList().Load(*this, folder);
    // This has to follow the field list's load, since the test reads the aircraft just loaded. The
    // helper receives the folder as well, so it can look at what was stored and not only at what
    // was read.
    if (GetDravik_Chunk_FlightProfileClass(Aircraft) == Dravik_Chunk_FlightProfileClass_Unrecognized)
        Dravik_CheckPointsStoredForUnknownAircraft(*this, *folder, GetSegmentsKey(), "Aircraft", Aircraft);
    // Comes last because it needs the loaded aircraft, engine, units and points.
    ConvertTessamFixedWingOrvatPowerSettings();
}

// Finds the point whose power a folder path names and gives the power a run would take for it. The
// result is empty when the path names no point's power or when the noise data has no fitting
// record.
std::optional<KV_String> Dravik_Chunk_FlightProfile::GetPowerTheRunUses(const KV_String &path) const {
    for (int32_t i = 0; i < Segments.GetNumElements(); ++i) {
        // Paths count from 1 and the array from 0, so "Segments/1/Power" is element 0 and
        // "Segments/3/Power" is element 2.
        if (!Dravik_IsPowerFolderPath(path, "Segments/" + KV_ToString(i + 1) + "/Power"))
            continue;
        const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(Aircraft);
        const Dravik_NoisefilePowerSettingToken &token = Segments[i].GetNoisefilePowerSetting();
        try {
            // Only the first point can be a static run-up. It is looked up in the static records,
            // with the name for no noise suppressor; all other points use the flyover records.
            return Dravik_PowerTheRunUsesText(
                i == 0 && Dravik_FirstSegmentIsStaticRunup(this)
                    ? token.GetStaticPowerSettingToUse(Dravik_NoisefileFlavor_Tessam, resolved, Engine,
                                                       Dravik_Noisefile_GetNoiseSuppressorName_None(),
                                                       PowerUnits)
                    : token.GetFlyoverPowerSettingToUse(Dravik_NoisefileFlavor_Tessam, resolved, Engine,
                                                        PowerUnits),
                PowerUnits, path);
        } catch (const KV_Exception &) {
            // No record of the noise data fits: the run refuses the profile, and its check says so.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// A Tessam fixed-wing profile carries, in each point's Orvat power, the number its noise-database
// power shows, so that changing the aircraft to an Orvat one starts from the same power.
void Dravik_Chunk_FlightProfile::ConvertTessamFixedWingOrvatPowerSettings() {
    // For every other class the Orvat powers stay as they were loaded.
    if (GetDravik_Chunk_FlightProfileClass(Aircraft) != Dravik_Chunk_FlightProfileClass_TessamFixedWing)
        return;
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(Aircraft);
    const bool runup = Dravik_FirstSegmentIsStaticRunup(this);
    // The records are looked up once for the points in flight and once for a static run-up.
    std::optional<Dravik_NoisefilePowerSettingResolution> flyover, runupStatic;
    for (int32_t i = 0; i < Segments.GetNumElements(); ++i) {
        const bool isStatic = i == 0 && runup;
        // Binds to one of the two slots, so that filling it below keeps the records for later
        // points. A profile of five points that starts with a run-up builds the static records at
        // i = 0 and the flyover records at i = 1, and the last three points reuse the latter.
        std::optional<Dravik_NoisefilePowerSettingResolution> &records = isStatic ? runupStatic : flyover;
        // Nothing is looked up for a kind that does not occur: an empty profile builds neither,
        // and one without a run-up builds only the flyover records.
        if (!records)
            records.emplace(
                Dravik_NoisefileFlavor_Tessam,
                isStatic ? Dravik_Noisefile_RecordType_Static : Dravik_Noisefile_RecordType_Flyover, resolved,
                Engine, isStatic ? Dravik_Noisefile_GetNoiseSuppressorName_None() : KV_String(), PowerUnits);
        // Replaces whatever Orvat power the file held for this point; the noise-database power
        // itself is left unchanged.
        Segments[i].SetOrvatPowerSetting(
            records->GetPowerSettingValueToDisplay(Segments[i].GetNoisefilePowerSetting()));
    }
}

// Gives the text by which a list sorts or filters this profile for one key. Links are looked up in
// the case passed in, not in the containing case.
KV_String Dravik_Chunk_FlightProfile::GetSortingAndFilteringKeyValue(const KV_UID &key, Dravik_Case &aCase,
                                                                     bool showPrevious) const {
    // The track may be null. The runway and track type branches then give an empty text, while the
    // track name branch leaves it to the helper, which also gets the previous name.
    const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(GetFlightTrack(), aCase);
    if (key == Dravik_GetSortingAndFilteringKey_RunwayOrPadName()) {
        if (!track)
            return KV_String();
        // The track holds one id for either a runway or a pad, so both kinds are tried, and an id
        // that fits neither gives an empty text.
        if (const Dravik_Chunk *runway = Dravik_GetRunway(track->GetRunwayOrPad(), aCase))
            return runway->GetInstanceName();
        if (const Dravik_Chunk *pad = Dravik_GetVTOLPad(track->GetRunwayOrPad(), aCase))
            return pad->GetInstanceName();
        return KV_String();
    }
    if (key == Dravik_GetSortingAndFilteringKey_FlightTrackName()) {
        return Dravik_LinkedChunkSortingValue(track, GetPreviousLinkedChunkName(), showPrevious);
    }
    if (key == Dravik_GetSortingAndFilteringKey_FlightTrackType())
        return track ? Dravik_FlightTrackTypeToName(track->GetFlightTrackType()) : KV_String();
    // The aircraft is shown under its stored name; only the noise model branch below resolves
    // substitutions first.
    if (key == Dravik_GetSortingAndFilteringKey_AircraftName())
        return Aircraft;
    if (key == Dravik_GetSortingAndFilteringKey_EngineName())
        return Engine;
    if (key == Dravik_GetSortingAndFilteringKey_NoiseModelName()) {
        // Tessam first here, unlike the profile class, which tries Kaldo first.
        const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(Aircraft);
        // An aircraft known to more than one model is listed under the first match, so one in both
        // Tessam and Orvat shows as Tessam.
        if (Dravik_IsTessamAircraft_Flyover(resolved))
            return Dravik_NoiseModelIdToName(Dravik_NoiseModelId_Tessam);
        if (Dravik_IsKaldoAircraft_Flyover(resolved))
            return Dravik_NoiseModelIdToName(Dravik_NoiseModelId_Kaldo);
        if (Dravik_IsOrvatAircraft_Flyover(resolved))
            return Dravik_NoiseModelIdToName(Dravik_NoiseModelId_Orvat);
        return Dravik_GetNoiseModelName_Unknown();
    }
    return Dravik_Chunk::GetSortingAndFilteringKeyValue(key, aCase, showPrevious);
}

double Dravik_Chunk_FlightProfile::GetDisplacementToUse_Takeoff() const {
    // The result depends on the linked track as well as on the stored value, so it can change
    // without any change to this profile.
    return Dravik_GetDisplacementToUse_Takeoff(LinkedTrack(*this), Displacement_Takeoff);
}

double Dravik_Chunk_FlightProfile::GetDisplacementToUse_Landing() const {
    return Dravik_GetDisplacementToUse_Landing(LinkedTrack(*this), Displacement_Landing);
}

namespace {
std::vector<Dravik_FlightDispersionPoint>
DispersionPoints(const Dravik_Chunk_FlightProfile::SegmentArray &segments) {
    std::vector<Dravik_FlightDispersionPoint> points;
    // The braces fill the point by position: distance, then left width, then right width. Swapping
    // the last two would mirror the dispersion.
    for (int32_t i = 0; i < segments.GetNumElements(); ++i)
        points.push_back({segments[i].GetDistance(), segments[i].GetLeftDispersionWidth(),
                          segments[i].GetRightDispersionWidth()});
    return points;
}
} // namespace

// The aircraft and the points' widths decide together. Substitutions are resolved first, so that a
// substitute name is tested as the aircraft it stands for.
bool Dravik_Chunk_FlightProfile::UsesFlightDispersion() const {
    return Dravik_UsesFlightDispersion(
        Dravik_IsOrvatAircraft_Flyover(Dravik_Aircraft_ResolveSubstitutions(Aircraft)),
        DispersionPoints(Segments));
}

KVCG_Line
Dravik_Chunk_FlightProfile::GetFlightDispersionBoundaryLine(Dravik_FlightDispersionSideType side) const {
    // Takes the stored displacements along with the track, not the results of the
    // GetDisplacementToUse methods.
    return Dravik_ComputeFlightDispersionBoundaryLine(LinkedTrack(*this), Displacement_Takeoff,
                                                      Displacement_Landing, DispersionPoints(Segments), side);
}

// Returns the computed figures for the points, from the cache while nothing they depend on has
// changed. The reference points into the cache, so a later call that recomputes replaces what an
// earlier caller still holds; copy the figures to keep them.
const KV_Vector<Dravik_FlightProfileSegmentInformation> &
Dravik_Chunk_FlightProfile::GetSegmentInformation() const {
    // The points are part of the full checksum, so editing one of them makes the cached figures
    // stale.
    const KV_UID checksum = GetFullChecksum();
    const Dravik_Chunk_FlightTrack *track = LinkedTrack(*this);
    // The direction belongs to the track and has to be compared separately: turning a departure
    // track into an arrival changes the figures without touching the profile's own fields. With no
    // track the profile counts as not arriving.
    const bool arrival = track && Dravik_PlaneInbound(track->GetFlightTrackType());
    Dravik_Case *aCase = GetContainingCase();
    const Dravik_Chunk_Site *site = aCase ? Dravik_GetSite(*aCase) : nullptr;
    // Without a case or a site the ground is taken to be at elevation 0.
    const double elevation = site ? site->GetReferencePointElevation() : 0.0;
    SegmentInformationCacheType &cache = SegmentInformationCache;
    // The elevation is part of the key: AGL points stand on it, so a changed site changes the
    // heights the figures compare although the profile's own checksum stays the same.
    if (cache.Checksum == checksum && cache.Arrival == arrival && cache.ReferenceElevation == elevation &&
        !cache.Checksum.IsNull())
        return cache.Information;
    cache.Checksum = checksum;
    cache.Arrival = arrival;
    cache.ReferenceElevation = elevation;
    // Reached when any of the three values differs, and on every call while the checksum is null,
    // since a null checksum never counts as a match.
    cache.Information = Dravik_ComputeFlightProfileSegmentInformation(Segments, arrival, aCase);
    return cache.Information;
}

KV_UID Dravik_GetFlightProfileChunkTypeId() {
    return ChunkType_FlightProfile.GetId();
}
const Dravik_ChunkType *Dravik_GetFlightProfileChunkType() {
    return &ChunkType_FlightProfile;
}

Dravik_Chunk_FlightProfile *Dravik_AddFlightProfile(Dravik_Case &aCase) {
    // Hands over to the overload below, so both ways of adding a profile share one path.
    return Dravik_AddFlightProfile(KV_UID(), aCase);
}

Dravik_Chunk_FlightProfile *Dravik_AddFlightProfile(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_FlightProfile>(ChunkType_FlightProfile.GetId(), instanceId,
                                                                aCase, "NewFlightProfile");
}

Dravik_Chunk_FlightProfile *Dravik_GetFlightProfile(const KV_UID &instanceId, Dravik_Case &aCase) {
    // The instance id is enough here, whereas the search by name below also passes the type id.
    return Dravik_FindOperationChunk<Dravik_Chunk_FlightProfile>(instanceId, aCase);
}

Dravik_Chunk_FlightProfile *Dravik_GetFlightProfile(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_FlightProfile>(ChunkType_FlightProfile.GetId(), name,
                                                                 aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_FlightProfile *> Dravik_GetFlightProfiles(Dravik_Case &aCase) {
    // The cast relies on chunks under this type id being flight profiles, which is the only class
    // the type object creates.
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_FlightProfile>(
        aCase.GetChunksByTypeId(ChunkType_FlightProfile.GetId()));
}
