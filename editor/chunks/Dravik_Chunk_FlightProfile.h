#pragma once
// The flight profile chunk type: one aircraft, with its engine and power units, flying one flight
// track so many times by day, evening and night, along a list of profile points in order of track
// distance. The aircraft's profile class decides which point fields apply and are stored. The
// profile also derives its leg figures (duration, climb rate and angle between points), kept in a
// cache keyed by what they depend on.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_FlightDispersionBoundary.h"
#include "Dravik_FlightProfileSegment.h"
#include "Dravik_FlightProfileSegmentInformation.h"
#include "Dravik_ObjectSpecificTableDisplayOptions.h"
#include "Dravik_OperationChunk.h"

#include "KV_FieldList.h"
#include "KV_Vector.h"

#include <OPS_TrackLayout.h>

#include <vector>

class Dravik_Chunk_FlightProfile : public Dravik_LinkingOperationChunk {
public:
    using SegmentArray = KV_Vector<Dravik_FlightProfileSegment>;

    // Aircraft, engine and power units default from the current case's site.
    Dravik_Chunk_FlightProfile();
    // Every stored field in hashing order: its key, default, limits and checksums.
    static const KV_FieldList<Dravik_Chunk_FlightProfile> &GetFieldList();
    // The key the profile's points are stored under, which names a point's field ("Segments/3/Distance").
    static const KV_String &GetSegmentsKey();
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_FlightProfile(*this); }
    const char *GetLinkKey() const override { return "FlightTrack"; }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    KV_String GetSortingAndFilteringKeyValue(const KV_UID &key, Dravik_Case &aCase,
                                             bool showPrevious) const override;
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    std::optional<KV_String> GetPowerTheRunUses(const KV_String &path) const override;
    bool ProcessPlainTextSymbol(KV_String &text, const KV_String &argument, bool includeUnits) const override;
    bool ProcessFlowObjectSymbol(const KV_String &text, const KV_String &argument,
                                 KVFO_DocumentStream &stream) const override;

    KV_UID GetFlightTrack() const { return GetLinkedChunk(); }
    void SetFlightTrack(const KV_UID &id) { SetLinkedChunk(id); }

#define DRAVIK_FLIGHT_PROFILE_ACCESSORS(type, field)                                                         \
    const type &Get##field() const {                                                                         \
        return field;                                                                                        \
    }                                                                                                        \
    void Set##field(const type &value) {                                                                     \
        NoteUpdate();                                                                                        \
        field = value;                                                                                       \
    }
    DRAVIK_FLIGHT_PROFILE_ACCESSORS(double, NumOperations_Day)
    DRAVIK_FLIGHT_PROFILE_ACCESSORS(double, NumOperations_Evening)
    DRAVIK_FLIGHT_PROFILE_ACCESSORS(double, NumOperations_Night)
    DRAVIK_FLIGHT_PROFILE_ACCESSORS(KV_String, Aircraft)
    DRAVIK_FLIGHT_PROFILE_ACCESSORS(KV_String, Engine)
    DRAVIK_FLIGHT_PROFILE_ACCESSORS(KV_String, PowerUnits)
    DRAVIK_FLIGHT_PROFILE_ACCESSORS(double, Displacement_Takeoff)
    DRAVIK_FLIGHT_PROFILE_ACCESSORS(double, Displacement_Landing)
    DRAVIK_FLIGHT_PROFILE_ACCESSORS(double, RunupDuration)
    DRAVIK_FLIGHT_PROFILE_ACCESSORS(SegmentArray, Segments)
    DRAVIK_FLIGHT_PROFILE_ACCESSORS(Dravik_ObjectSpecificTableDisplayOptions, LocalTrackTableOptions)
    DRAVIK_FLIGHT_PROFILE_ACCESSORS(Dravik_ObjectSpecificTableDisplayOptions, LocalProfileTableOptions)
#undef DRAVIK_FLIGHT_PROFILE_ACCESSORS

    // One record per segment, brought up to date first: legs run in the order of flight (from the
    // last point to the first on an arrival). Valid until the next call on this profile.
    const KV_Vector<Dravik_FlightProfileSegmentInformation> &GetSegmentInformation() const;

    // The displacement that applies to the linked track's kind: take-off except on an arrival,
    // landing on an arrival; 0 without a track.
    double GetDisplacementToUse_Takeoff() const;
    double GetDisplacementToUse_Landing() const;

    // How Tessam's operations deck gives the point at the index: its power setting (a run-up's
    // first point at its static setting) and its airspeed (knots; a helicopter's from its noise
    // record at that power). Either raises a KV_Exception for an aircraft without the data.
    Dravik_NoisefilePowerSetting GetTessamPowerSetting(int32_t index) const;
    // What is wrong with the power of the point at the index, counted from zero, that the run
    // would not take as given (Dravik_FixedPowerRefusal; a run-up's first point against the static
    // settings), with the aircraft as aircraftText names it; nothing for a power it takes.
    std::optional<KV_String> GetTessamFixedPowerRefusal(int32_t index, const KV_String &aircraftText) const;
    double GetTessamAirspeed(int32_t index, const Dravik_NoisefilePowerSetting &setting) const;

    // The points of the profile's merged flight path as Tessam counts it from the operations deck
    // the case writes, with its track's turns laid out so: the track's segments, the
    // displacements, the points where the deck places them, and each point's noise identifier (a
    // new one for each power setting of the aircraft and engine, the run-up's static one apart).
    // -1 where the deck cannot be written (no track, no points, no noise data: the check names why).
    int32_t GetTessamMergedPathPoints(OPS_TurnLayout layout) const;

    // An Orvat aircraft with two points or more, some with a dispersion width.
    bool UsesFlightDispersion() const;
    // The side's boundary line along the displaced track in plane coordinates; empty without one.
    KVCG_Line GetFlightDispersionBoundaryLine(Dravik_FlightDispersionSideType side) const;

private:
    double NumOperations_Day;
    double NumOperations_Evening;
    double NumOperations_Night;
    KV_String Aircraft;
    KV_String Engine;
    KV_String PowerUnits;
    double Displacement_Takeoff;
    double Displacement_Landing;
    double RunupDuration;
    SegmentArray Segments;
    Dravik_ObjectSpecificTableDisplayOptions LocalTrackTableOptions;
    Dravik_ObjectSpecificTableDisplayOptions LocalProfileTableOptions;

    // The leg figures and what they were computed for: the full checksum, whether the track was
    // an arrival, and the site's reference-point elevation that AGL heights stand on.
    struct SegmentInformationCacheType {
        KV_Vector<Dravik_FlightProfileSegmentInformation> Information;
        KV_UID Checksum;
        bool Arrival = false;
        double ReferenceElevation = 0.0;
    };
    mutable SegmentInformationCacheType SegmentInformationCache;

    void ConvertTessamFixedWingOrvatPowerSettings();
};

KV_UID Dravik_GetFlightProfileChunkTypeId();
const Dravik_ChunkType *Dravik_GetFlightProfileChunkType();
Dravik_Chunk_FlightProfile *Dravik_AddFlightProfile(Dravik_Case &aCase);
Dravik_Chunk_FlightProfile *Dravik_AddFlightProfile(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_FlightProfile *Dravik_GetFlightProfile(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_FlightProfile *Dravik_GetFlightProfile(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_FlightProfile *> Dravik_GetFlightProfiles(Dravik_Case &aCase);

// The profile's own case check, the one a run makes first, reduced to its errors' texts in the
// order given: what a run would refuse about the profile, for its page to show as it is edited.
std::vector<KV_String> Dravik_GetFlightProfileErrors(const Dravik_Chunk_FlightProfile &profile);
// The error of a run-up whose aircraft and engine have no static data in the noise file.
KV_String Dravik_GetNoStaticRecordsText(const KV_String &aircraftText, const KV_String &engine,
                                        const KV_String &suppressor);
