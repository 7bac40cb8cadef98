#include "Dravik_Chunk_FlightProfile.h"

#include "Dravik_LinkedChunkText.h"

#include "Dravik_Aircraft.h"
#include "Dravik_ChunkLinks.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_FlightDispersionBoundary.h"
#include "Dravik_FlightProfileSegmentInformation.h"
#include "Dravik_Model.h"
#include "Dravik_RunUtils.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_Symbols.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "TESSAM_Checksum.h"

namespace {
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

const Dravik_ChunkType_FlightProfile ChunkType_FlightProfile;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_FlightProfile::GetChunkLinkFields() const {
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
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    const Dravik_NoiseModelIdSet models =
        aCase ? Dravik_GetSelectedNoiseModels(*aCase) : Dravik_NoiseModelIdSet();
    if (models.Contains(Dravik_NoiseModelId_Tessam))
        return Dravik_GetDefaultTessamAircraft_Flyover();
    if (models.Contains(Dravik_NoiseModelId_Kaldo) && !Dravik_GetDefaultKaldoAircraft_Flyover().IsEmpty())
        return Dravik_GetDefaultKaldoAircraft_Flyover();
    if (models.Contains(Dravik_NoiseModelId_Orvat) && !Dravik_GetDefaultOrvatAircraft_Flyover().IsEmpty())
        return Dravik_GetDefaultOrvatAircraft_Flyover();
    return Dravik_GetDefaultTessamAircraft_Flyover();
}

KV_String GetDefaultValue_Engine(const KV_String &aircraft) {
    return Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, aircraft);
}

KV_String GetDefaultValue_PowerUnits(const KV_String &aircraft, const KV_String &engine) {
    return Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Tessam, aircraft, engine);
}

using SegmentWriter = void (*)(KV_RegistryFolder *, const KV_String &, const Dravik_FlightProfileSegment &);
// The sequence element writer of each class, in class order.
const SegmentWriter SegmentWriters[] = {
    Dravik_SetFlightProfileSegment_FlightProfileClass_TessamFixedWing,
    Dravik_SetFlightProfileSegment_FlightProfileClass_TessamHelicopter,
    Dravik_SetFlightProfileSegment_FlightProfileClass_Kaldo,
    Dravik_SetFlightProfileSegment_FlightProfileClass_Orvat_Helicopter,
    Dravik_SetFlightProfileSegment_FlightProfileClass_Orvat_TiltRotor,
    Dravik_SetFlightProfileSegment_FlightProfileClass_Orvat_FixedWing,
    Dravik_SetFlightProfileSegment_FlightProfileClass_Orvat_FixedWingVectoredThrust,
    Dravik_SetFlightProfileSegment_FlightProfileClass_Unrecognized,
};

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_Chunk_FlightProfile::SegmentArray &segments) {
    h << segments.GetNumElements();
    for (int32_t i = 0; i < segments.GetNumElements(); ++i)
        h << segments[i];
    return h;
}

const Dravik_Chunk_FlightTrack *LinkedTrack(const Dravik_Chunk_FlightProfile &profile) {
    Dravik_Case *aCase = profile.GetContainingCase();
    return aCase ? Dravik_GetFlightTrack(profile.GetFlightTrack(), *aCase) : nullptr;
}
} // namespace

Dravik_Chunk_FlightProfile::Dravik_Chunk_FlightProfile()
    : NumOperations_Day(0.0), NumOperations_Evening(0.0), NumOperations_Night(0.0),
      Aircraft(GetDefaultValue_Aircraft()), Engine(GetDefaultValue_Engine(Aircraft)),
      PowerUnits(GetDefaultValue_PowerUnits(Aircraft, Engine)), Displacement_Takeoff(0.0),
      Displacement_Landing(0.0), RunupDuration(0.0) {}

void Dravik_Chunk_FlightProfile::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    for (KV_Hasher *h : {&undo, &full})
        *h << NumOperations_Day << NumOperations_Evening << NumOperations_Night;
    for (KV_Hasher *h : {&undo, &list, &full}) {
        *h << GetLinkedChunk();
        TESSAM_HashText(*h, Aircraft);
        TESSAM_HashText(*h, Engine);
    }
    for (KV_Hasher *h : {&undo, &full}) {
        TESSAM_HashText(*h, PowerUnits);
        *h << Displacement_Takeoff << Displacement_Landing << RunupDuration;
        *h << Segments << LocalTrackTableOptions << LocalProfileTableOptions;
    }
}

void Dravik_Chunk_FlightProfile::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    KV_SetDouble(folder, "NumOperations_Day", NumOperations_Day);
    KV_SetDouble(folder, "NumOperations_Evening", NumOperations_Evening);
    KV_SetDouble(folder, "NumOperations_Night", NumOperations_Night);
    KV_SetString(folder, "Aircraft", Aircraft);
    KV_SetString(folder, "Engine", Engine);
    KV_SetString(folder, "PowerUnits", PowerUnits);
    KV_SetDouble(folder, "Displacement_Takeoff", Displacement_Takeoff);
    KV_SetDouble(folder, "Displacement_Landing", Displacement_Landing);
    KV_SetDouble(folder, "RunupDuration", RunupDuration);
    Dravik_Case *aCase = GetContainingCase();
    if (!aCase) {
        KV_AssertFailed("GetContainingCase()", SourceFile);
        return;
    }
    Dravik_SetChunkId(folder, GetLinkKey(), GetLinkedChunk(), GetPreviousLinkedChunkName(), *aCase);
    if (!LocalTrackTableOptions.AllOptionsSetToDefault())
        Dravik_SetObjectSpecificTableDisplayOptions(folder, "LocalTrackTableOptions", LocalTrackTableOptions);
    if (!LocalProfileTableOptions.AllOptionsSetToDefault())
        Dravik_SetObjectSpecificTableDisplayOptions(folder, "LocalProfileTableOptions",
                                                    LocalProfileTableOptions);
    const Dravik_Chunk_FlightProfileClassType profileClass = GetDravik_Chunk_FlightProfileClass(Aircraft);
    if (profileClass < 0 || profileClass > Dravik_Chunk_FlightProfileClass_Unrecognized) {
        KV_AssertFailed("false", SourceFile);
        return;
    }
    KV_SetSequence<Dravik_FlightProfileSegment>(
        folder, "Segments", SegmentWriters[profileClass],
        KV_ReadOnlyIterator<Dravik_FlightProfileSegment>(
            new KV_AccumulatingIteratorReference<Dravik_FlightProfileSegment>(Segments)));
}

void Dravik_Chunk_FlightProfile::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_LinkingOperationChunk::LoadFromFolder(folder);
    NumOperations_Day = KV_GetDouble(folder, "NumOperations_Day", 0.0);
    NumOperations_Evening = KV_GetDouble(folder, "NumOperations_Evening", 0.0);
    NumOperations_Night = KV_GetDouble(folder, "NumOperations_Night", 0.0);
    Displacement_Takeoff = KV_GetDouble(folder, "Displacement_Takeoff", 0.0);
    Displacement_Landing = KV_GetDouble(folder, "Displacement_Landing", 0.0);
    RunupDuration = KV_GetDouble(folder, "RunupDuration", 0.0);
    const Dravik_ObjectSpecificTableDisplayOptions defaultOptions;
    LocalTrackTableOptions =
        Dravik_GetObjectSpecificTableDisplayOptions(folder, "LocalTrackTableOptions", defaultOptions);
    LocalProfileTableOptions =
        Dravik_GetObjectSpecificTableDisplayOptions(folder, "LocalProfileTableOptions", defaultOptions);
    SegmentArray segments;
    KV_GetSequence<Dravik_FlightProfileSegment>(folder, "Segments", Dravik_GetFlightProfileSegment,
                                                Dravik_FlightProfileSegment(), segments);
    Segments = segments;
    Aircraft = KV_GetString(folder, "Aircraft", GetDefaultValue_Aircraft());
    Engine = KV_GetString(folder, "Engine", GetDefaultValue_Engine(Aircraft));
    PowerUnits = KV_GetString(folder, "PowerUnits", GetDefaultValue_PowerUnits(Aircraft, Engine));
    ConvertTessamFixedWingOrvatPowerSettings();
}

// A Tessam fixed-wing profile carries, in each point's Orvat power, the number its noise-database
// power shows, so that changing the aircraft to an Orvat one starts from the same power.
void Dravik_Chunk_FlightProfile::ConvertTessamFixedWingOrvatPowerSettings() {
    if (GetDravik_Chunk_FlightProfileClass(Aircraft) != Dravik_Chunk_FlightProfileClass_TessamFixedWing)
        return;
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(Aircraft);
    const bool runup = Dravik_FirstSegmentIsStaticRunup(this);
    for (int32_t i = 0; i < Segments.GetNumElements(); ++i) {
        const Dravik_NoisefilePowerSettingToken &token = Segments[i].GetNoisefilePowerSetting();
        const bool isStatic = i == 0 && runup;
        Segments[i].SetOrvatPowerSetting(token.GetPowerSettingValueToDisplay(
            Dravik_NoisefileFlavor_Tessam,
            isStatic ? Dravik_Noisefile_RecordType_Static : Dravik_Noisefile_RecordType_Flyover, resolved,
            Engine, isStatic ? Dravik_Noisefile_GetNoiseSuppressorName_None() : KV_String(), PowerUnits));
    }
}

KV_String Dravik_Chunk_FlightProfile::GetSortingAndFilteringKeyValue(const KV_UID &key, Dravik_Case &aCase,
                                                                     bool showPrevious) const {
    const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(GetFlightTrack(), aCase);
    if (key == Dravik_GetSortingAndFilteringKey_RunwayOrPadName()) {
        if (!track)
            return KV_String();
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
    if (key == Dravik_GetSortingAndFilteringKey_AircraftName())
        return Aircraft;
    if (key == Dravik_GetSortingAndFilteringKey_EngineName())
        return Engine;
    if (key == Dravik_GetSortingAndFilteringKey_NoiseModelName()) {
        // Tessam first here, unlike the profile class, which tries Kaldo first.
        const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(Aircraft);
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
    return Dravik_GetDisplacementToUse_Takeoff(LinkedTrack(*this), Displacement_Takeoff);
}

double Dravik_Chunk_FlightProfile::GetDisplacementToUse_Landing() const {
    return Dravik_GetDisplacementToUse_Landing(LinkedTrack(*this), Displacement_Landing);
}

namespace {
std::vector<Dravik_FlightDispersionPoint>
DispersionPoints(const Dravik_Chunk_FlightProfile::SegmentArray &segments) {
    std::vector<Dravik_FlightDispersionPoint> points;
    for (int32_t i = 0; i < segments.GetNumElements(); ++i)
        points.push_back({segments[i].GetDistance(), segments[i].GetLeftDispersionWidth(),
                          segments[i].GetRightDispersionWidth()});
    return points;
}
} // namespace

bool Dravik_Chunk_FlightProfile::UsesFlightDispersion() const {
    return Dravik_UsesFlightDispersion(
        Dravik_IsOrvatAircraft_Flyover(Dravik_Aircraft_ResolveSubstitutions(Aircraft)),
        DispersionPoints(Segments));
}

KVCG_Line
Dravik_Chunk_FlightProfile::GetFlightDispersionBoundaryLine(Dravik_FlightDispersionSideType side) const {
    return Dravik_ComputeFlightDispersionBoundaryLine(LinkedTrack(*this), Displacement_Takeoff,
                                                      Displacement_Landing, DispersionPoints(Segments), side);
}

const KV_Vector<Dravik_FlightProfileSegmentInformation> &
Dravik_Chunk_FlightProfile::GetSegmentInformation() const {
    const KV_UID checksum = GetFullChecksum();
    const Dravik_Chunk_FlightTrack *track = LinkedTrack(*this);
    const bool arrival = track && Dravik_PlaneInbound(track->GetFlightTrackType());
    Dravik_Case *aCase = GetContainingCase();
    const Dravik_Chunk_Site *site = aCase ? Dravik_GetSite(*aCase) : nullptr;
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
    return Dravik_AddFlightProfile(KV_UID(), aCase);
}

Dravik_Chunk_FlightProfile *Dravik_AddFlightProfile(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_FlightProfile>(ChunkType_FlightProfile.GetId(), instanceId,
                                                                aCase, "NewFlightProfile");
}

Dravik_Chunk_FlightProfile *Dravik_GetFlightProfile(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_FlightProfile>(instanceId, aCase);
}

Dravik_Chunk_FlightProfile *Dravik_GetFlightProfile(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_FlightProfile>(ChunkType_FlightProfile.GetId(), name,
                                                                 aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_FlightProfile *> Dravik_GetFlightProfiles(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_FlightProfile>(
        aCase.GetChunksByTypeId(ChunkType_FlightProfile.GetId()));
}
