// The flight profile's case check: the rules the noise models impose on a flight operation. Texts
// that speak of "the following flight profiles" name no profile, so the message set merges them
// into one message listing every profile that raised them.

#include "Dravik_Chunk_FlightProfile.h"

#include "Dravik_Aircraft.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_NoiseSignificanceBoundary.h"
#include "Dravik_NoisefilePowerSetting.h"
#include "Dravik_OperationsInRun.h"
#include "Dravik_RunConventions.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_Set.h"
#include "KV_ToString.h"

#include <OPS_FlightPath.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr char SourceFile[] = "editor/chunks/Dravik_FlightProfileCheck";

// 100.51 feet: segments of 100 feet entered in feet stay below it after conversion.
constexpr double ShortTessamSegmentLength = 30.635448;
constexpr double DistanceTolerance = 0.001;
constexpr double AirspeedTolerance = 0.001;
constexpr double TrackEndTolerance = 1.0;
constexpr double MinOrvatRunupDuration = 1.0;
constexpr double RollAngleTolerance = 0.001;
// How far past a point the roll check looks for the turn the point flies into (metres).
constexpr double RollLookAhead = 1.6;

// What the rules know of the profile's aircraft and track.
struct CheckContext {
    const Dravik_Chunk_FlightProfile &Profile;
    Dravik_MessageSetGenerator &Generator;
    Dravik_Case *Case;
    KV_String Resolved;
    KV_String AircraftText{};
    bool IsTessam = false, IsKaldo = false, IsOrvat = false;
    const Dravik_Chunk_FlightTrack *Track = nullptr;

    // A message about the profile; with a field's key, the message's link leads to that field
    // ("Engine", or a point's field by the point's place, "Segments/3/Power"). A text that names
    // no profile is merged for every profile that raises it, so its key must name the same field
    // of each.
    void Error(const KV_String &text, const KV_String &fieldKey = KV_String()) const {
        Generator.AddError(text, Profile.GetInstanceId());
        About(fieldKey);
    }
    void Warning(const KV_String &text, const KV_String &fieldKey = KV_String()) const {
        Generator.AddWarning(text, Profile.GetInstanceId());
        About(fieldKey);
    }
    void About(const KV_String &fieldKey) const {
        if (!fieldKey.IsEmpty())
            Generator.SetFieldKeyOfLastMessage(fieldKey);
    }
    int32_t NumSegments() const { return Profile.GetSegments().GetNumElements(); }
    double Distance(int32_t i) const { return Profile.GetSegments()[i].GetDistance(); }
};

// The key of a field (Dravik_FlightProfileSegment::FieldType) of the point at the index, counted
// from zero.
KV_String PointFieldKey(int32_t index, uint32_t field) {
    return Dravik_Chunk_FlightProfile::GetSegmentsKey() + "/" + KV_ToString(index + 1) + "/" +
           Dravik_FlightProfileSegmentKeyOfField(field);
}

// A distance in the case's long-distance units, as the track-length message shows it.
KV_String LongDistanceText(double metres, Dravik_Case &aCase) {
    const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase);
    if (!metrics)
        return KV_ToString(metres, "#7-e");
    const KVPU_PhysicalUnitsCategory &units = metrics->GetUnits_LongDistance();
    return KV_ToString(units.BaseToDefault(metres), "#7-e") + " " + units.GetDefaultUnitsName();
}

// A length as the case's long-distance unit shows it (the profile page's track length, the track
// page's lengths): a distance typed as a length is shown names that length. A text that does not read
// back leaves the length as it is.
double ShownLongDistance(double metres, Dravik_Case &aCase) {
    const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase);
    if (!metrics)
        return metres;
    const KVPU_PhysicalUnitsCategory &units = metrics->GetUnits_LongDistance();
    bool error = false;
    const double shown = KV_StringSubs::StringToDouble(units.Format(metres, false), error);
    return error ? metres : units.DefaultToBase(shown);
}

void CheckSelectedModels(const CheckContext &c) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(*c.Case);
    const Dravik_NoiseModelIdSet models = site ? site->GetNoiseModels() : Dravik_NoiseModelIdSet();
    const struct {
        bool Known;
        Dravik_NoiseModelIdType Model;
    } rules[] = {{c.IsTessam, Dravik_NoiseModelId_Tessam},
                 {c.IsKaldo, Dravik_NoiseModelId_Kaldo},
                 {c.IsOrvat, Dravik_NoiseModelId_Orvat}};
    for (const auto &rule : rules)
        if (rule.Known && !models.Contains(rule.Model))
            c.Generator.AddError(
                "Aircraft " + c.AircraftText +
                    " is not supported by the selected noise model(s).  Either go to the \"Case\" "
                    "window and select the " +
                    Dravik_NoiseModelIdToName(rule.Model) +
                    " noise model, or else go to the flight profile and select another aircraft.",
                Dravik_GetSiteChunkTypeId(), c.Profile.GetInstanceId());
}

void CheckEngineAndPowerUnits(const CheckContext &c) {
    const KV_String &engine = c.Profile.GetEngine();
    if (engine.IsEmpty()) {
        c.Error("The following flight profiles have no engine.", "Engine");
        return;
    }
    if (!Dravik_IsEngine_Flyover(Dravik_NoisefileFlavor_Tessam, c.Resolved, engine)) {
        c.Error(engine + " is not in the library of recognized engines for aircraft " + c.AircraftText + ".",
                "Engine");
        return;
    }
    if (!Dravik_IsPowerUnits_Flyover(Dravik_NoisefileFlavor_Tessam, c.Resolved, engine,
                                     c.Profile.GetPowerUnits()))
        c.Error(c.Profile.GetPowerUnits() + " is not in the library of recognized power units for aircraft " +
                    c.AircraftText + " and engine " + engine + ".",
                "PowerUnits");
}

void CheckOrderAndSpacing(const CheckContext &c) {
    for (int32_t i = 1; i < c.NumSegments(); ++i) {
        const double step = c.Distance(i) - c.Distance(i - 1);
        if (step < 0 || (step == 0 && !c.IsKaldo && !c.IsOrvat)) {
            c.Error("The segments of the following flight profiles are not ordered by increasing track "
                    "distance.");
            return;
        }
        if (c.IsTessam && step <= ShortTessamSegmentLength)
            c.Warning(
                "Some of the segments in the following flight profiles are 100 feet or less in length.  This "
                "can sometimes cause the Tessam noise model to crash.  Consider increasing the length of "
                "these short flight segments.");
    }
}

void CheckFirstSegment(const CheckContext &c) {
    const Dravik_FlightTrackTypeType type = c.Track->GetFlightTrackType();
    if (type != Dravik_FlightTrackType_Arrival && std::fabs(c.Distance(0)) > DistanceTolerance)
        c.Error(
            "The first segment of each of the following flight profiles has a non-zero track distance. All "
            "non-arrival flight profiles must begin with a segment that has a track distance of zero.",
            PointFieldKey(0, Dravik_FlightProfileSegment::Field_Distance));
    if (type == Dravik_FlightTrackType_Departure && c.IsTessam &&
        std::fabs(c.Profile.GetSegments()[0].GetAirspeed()) > AirspeedTolerance &&
        !Dravik_IsTessamHelicopter_Flyover(c.Resolved))
        c.Error(
            "The first segment of each of the following flight profiles has a non-zero airspeed. All Tessam "
            "departure flight profiles must begin with a segment that has an airspeed of zero.",
            PointFieldKey(0, Dravik_FlightProfileSegment::Field_Airspeed));
}

Dravik_PathProperties DisplacedPath(const CheckContext &c) {
    return c.Track->GetDisplacedPathProperties(c.Profile.GetDisplacement_Takeoff(),
                                               c.Profile.GetDisplacement_Landing());
}

void CheckTrackLength(const CheckContext &c) {
    if (!c.Track->IsRunwayOrPadSet() || c.NumSegments() == 0)
        return;
    // The track ends where its length is shown to end when that is further on.
    const double exact = DisplacedPath(c).GetLength();
    const double length = std::max(exact, ShownLongDistance(exact, *c.Case));
    const double last = c.Distance(c.NumSegments() - 1);
    if (last - length > TrackEndTolerance)
        c.Error("The last segment of flight profile " + c.Profile.GetInstanceName() +
                    " has a track distance of " + LongDistanceText(last, *c.Case) +
                    ", which extends beyond the end of flight track " + c.Track->GetInstanceName() +
                    ".  The maximum allowable flight track distance is " + LongDistanceText(length, *c.Case) +
                    ".",
                PointFieldKey(c.NumSegments() - 1, Dravik_FlightProfileSegment::Field_Distance));
}

// How Tessam flies a track of the kind.
OPS_PathKind PathKindOf(Dravik_FlightTrackTypeType type) {
    switch (type) {
    case Dravik_FlightTrackType_Departure:
        return OPS_PathKind::Departure;
    case Dravik_FlightTrackType_ClosedPattern:
        return OPS_PathKind::Pattern;
    case Dravik_FlightTrackType_Interfacility:
        return OPS_PathKind::Interfacility;
    default:
        return OPS_PathKind::Arrival;
    }
}

// Refuses a profile whose merged flight path Tessam's table cannot hold, under the case's metric.
// A profile without operations is left out of every run's deck (a scenario that gives it some is
// checked as the scenario's case).
void CheckTessamMergedPath(const CheckContext &c) {
    if (!Dravik_RunFlightProfile(&c.Profile))
        return;
    const Dravik_Chunk_Site *site = Dravik_GetSite(*c.Case);
    const Dravik_Chunk_Run *run = Dravik_GetRun(*c.Case);
    if (!site || !site->GetNoiseModels().Contains(Dravik_NoiseModelId_Tessam) || !run)
        return;
    const KV_String metric = KV_ToUpper(run->GetNoiseMetricRunFileCode());
    const int32_t points =
        c.Profile.GetTessamMergedPathPoints(OPS_TrackLayout::TurnLayoutOf(metric.GetCharPtr()));
    const int32_t limit = OPS_FlightPath::MaxPoints;
    if (points <= limit)
        return;
    c.Error(
        KV_Format("The flight profile {$1} has too many points in its merged flight path: {$2} under the "
                  "noise metric {$3}, where Tessam flies its track's turns in pieces of at most one "
                  "radian and adds a point wherever the power setting changes.  Tessam imposes an upper "
                  "limit of {$4} points per merged flight path.  Use fewer or smaller turns on its track, "
                  "fewer changes of power setting, or another noise metric.",
                  c.Profile.GetInstanceName(), points, metric, limit),
        "Segments");
}

// The end of the run-up's data messages: which data is missing and why it is needed.
KV_String StaticDataNeededText(const KV_String &engine, const KV_String &suppressor) {
    return ", engine " + engine + ", and noise suppressor " + suppressor +
           ".  Static data for this aircraft/engine pair is needed for the pre-flight runup calculations.";
}

void CheckStaticRunup(const CheckContext &c) {
    if (!Dravik_FirstSegmentIsStaticRunup(&c.Profile))
        return;
    const KV_String &engine = c.Profile.GetEngine();
    if (c.IsTessam) {
        const Dravik_Noisefile &noisefile = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
        const KV_String suppressor = Dravik_Noisefile_GetNoiseSuppressorName_None();
        // A run-up of no time still starts the departure from the static data: said, so that a
        // duration of 0 s is not taken for a way around it.
        const KV_String noTime = c.Profile.GetRunupDuration() <= 0
                                     ? KV_String("  Tessam starts every departure of this aircraft with its "
                                                 "static runup, also one of 0 seconds.")
                                     : KV_String();
        if (!noisefile.ContainsRecords_Static(c.Resolved, engine, suppressor))
            c.Error(Dravik_GetNoStaticRecordsText(c.AircraftText, engine, suppressor) + noTime);
        if (!noisefile.IsPowerUnits_Static(c.Resolved, engine, suppressor, c.Profile.GetPowerUnits()))
            c.Error("\"" + c.Profile.GetPowerUnits() +
                        "\" are not recognized static power units for aircraft " + c.AircraftText +
                        StaticDataNeededText(engine, suppressor) + noTime,
                    "PowerUnits");
        return;
    }
    KV_AssertText(c.IsOrvat, "IsOrvat", SourceFile);
    if (c.Profile.GetRunupDuration() < MinOrvatRunupDuration)
        c.Error("Orvat does not allow a value of zero for the runup duration.  The runup duration must be at "
                "least 1 second.",
                "RunupDuration");
}

} // namespace

KV_String Dravik_GetNoStaticRecordsText(const KV_String &aircraftText, const KV_String &engine,
                                        const KV_String &suppressor) {
    return "Noisefile does not contain any static records for aircraft " + aircraftText +
           StaticDataNeededText(engine, suppressor);
}

std::vector<KV_String> Dravik_GetFlightProfileErrors(const Dravik_Chunk_FlightProfile &profile) {
    Dravik_MessageSetGenerator generator;
    profile.CheckCase(generator);
    std::vector<KV_String> errors;
    const Dravik_MessageSet set = generator.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        if (it.Value().Category == Dravik_MessageCategory_Error)
            errors.push_back(it.Value().Description);
    return errors;
}

namespace {
// The first segment the model flies with the aircraft's flyover data (after a static run-up), or -1
// when the profile's engine or power units take no flyover data.
int32_t FirstFlyoverSegment(const CheckContext &c) {
    const KV_String &engine = c.Profile.GetEngine();
    if (!Dravik_IsEngine_Flyover(Dravik_NoisefileFlavor_Tessam, c.Resolved, engine) ||
        !Dravik_IsPowerUnits_Flyover(Dravik_NoisefileFlavor_Tessam, c.Resolved, engine,
                                     c.Profile.GetPowerUnits()))
        return -1;
    return Dravik_FirstSegmentIsStaticRunup(&c.Profile) ? 1 : 0;
}

// Whether the level is one the token matches to the nearest record: no operation power code and
// no interpolation code chooses the record.
bool IsMatchedByLevelAlone(const Dravik_NoisefilePowerSettingToken &token) {
    using Token = Dravik_NoisefilePowerSettingToken;
    return token.GetPowerLevel() != Token::PowerLevel_None &&
           token.GetOperationPowerCode() == Token::OperationPowerCode_Unknown &&
           token.GetInterpolationCode() == Token::InterpolationCode_Unspecified;
}

// A power outside what the aircraft's noise data cover is held to their range by the model without
// a word: the check names it, so that the user knows which power the model uses. A power given
// alone beyond every record is matched to the nearest, and where that is a fixed record (100000
// %NC became the afterburner's 104) the model uses the record's power in its place.
void CheckPowersWithinTheData(const CheckContext &c) {
    using Token = Dravik_NoisefilePowerSettingToken;
    const KV_String &engine = c.Profile.GetEngine();
    const KV_String &units = c.Profile.GetPowerUnits();
    const int32_t first = FirstFlyoverSegment(c);
    if (first < 0)
        return;
    const Token::PowerRangeType data = Dravik_GetNoisefileRecordsPowerRange(
        Dravik_NoisefileFlavor_Tessam, Dravik_Noisefile_RecordType_Flyover, c.Resolved, engine, KV_String(),
        units);
    for (int32_t i = first; i < c.NumSegments(); ++i) {
        const Token &token = c.Profile.GetSegments()[i].GetNoisefilePowerSetting();
        const Token::PowerRangeType range =
            token.GetPowerRange(Dravik_NoisefileFlavor_Tessam, Dravik_Noisefile_RecordType_Flyover,
                                c.Resolved, engine, KV_String(), units);
        double asked = range.Value, lowest = range.Lowest, highest = range.Highest, used = range.Value;
        if (range.Bounded) {
            if (asked >= lowest && asked <= highest)
                continue;
            used = asked < lowest ? lowest : highest;
        } else {
            asked = token.GetPowerLevel();
            if (!data.Bounded || !IsMatchedByLevelAlone(token) ||
                (asked >= data.Lowest && asked <= data.Highest))
                continue;
            lowest = data.Lowest;
            highest = data.Highest;
        }
        c.Warning(
            KV_Format("The power {$1} {$2} of segment {$3} of the flight profile \"{$4}\" lies outside "
                      "the {$5} to {$6} {$2} that the noise data of {$7} cover: the model uses {$8} {$2}.",
                      Dravik_NumberText(asked), units, KV_ToString(i + 1), c.Profile.GetInstanceName(),
                      Dravik_NumberText(lowest), Dravik_NumberText(highest), c.AircraftText,
                      Dravik_NumberText(used)),
            PointFieldKey(i, Dravik_FlightProfileSegment::Field_NoisefilePowerSetting));
    }
}

// A fixed power runs at a fixed setting of the noise data: a level that none has would run at
// another power than the point gives.
void CheckFixedPowers(const CheckContext &c) {
    for (int32_t i = 0; i < c.NumSegments(); ++i)
        if (const std::optional<KV_String> refusal = c.Profile.GetTessamFixedPowerRefusal(i, c.AircraftText))
            c.Error(KV_Format("In point {$1} of the flight profile \"{$2}\", ", i + 1,
                              c.Profile.GetInstanceName()) +
                        *refusal + ".",
                    PointFieldKey(i, Dravik_FlightProfileSegment::Field_NoisefilePowerSetting));
}

void CheckRollAngles(const CheckContext &c, const Dravik_PathProperties &path, bool inbound) {
    for (int32_t i = 0; i < c.NumSegments(); ++i) {
        const double roll = c.Profile.GetSegments()[i].GetRollAngle();
        if (!(std::fabs(roll) > RollAngleTolerance))
            continue;
        const double at = c.Distance(i) + (inbound ? -RollLookAhead : RollLookAhead);
        const Dravik_PathSegment &segment =
            path.GetSegmentProperties(path.GetSegmentIndexFromPathDistance(at)).Segment;
        if (segment.IsStraight())
            continue;
        const double angle = inbound ? -segment.GetAngleToRight() : segment.GetAngleToRight();
        if (angle < 0 && roll < 0)
            c.Warning("A negative roll angle is used in a left turn.");
        else if (angle >= 0 && roll > 0)
            c.Warning("A positive roll angle is used in a right turn.");
    }
}

void CheckKaldoAndOrvatGeometry(const CheckContext &c) {
    if (!c.Track->IsRunwayOrPadSet())
        return;
    const Dravik_PathProperties path = DisplacedPath(c);
    const bool inbound = Dravik_PlaneInbound(c.Track->GetFlightTrackType());
    // Both tests need a path with segments. A track with an anchor but no segments yet is reported
    // by its own check, so an empty path is passed over here rather than failing an assertion.
    if (path.IsEmpty())
        return;
    const Dravik_FlightTrackTypeType type = c.Track->GetFlightTrackType();
    if (c.IsOrvat && c.NumSegments() >= 2 &&
        (type == Dravik_FlightTrackType_Arrival || type == Dravik_FlightTrackType_Departure)) {
        const Dravik_PathCursor end = path.GetCursorFromPathDistance(c.Distance(c.NumSegments() - 1));
        const KV_Point<double> &at = end.GetLocation();
        if (Dravik_GetNoiseSignificanceBoundary().Contains(at))
            c.Warning(
                "The following Orvat flight profile(s) terminate within the noise significance boundary, a " +
                KV_ToString(GetNoiseSignificanceBoundaryRadius_Feet(), ",") +
                "-foot margin (corresponding to a 10 dB noise delta) around the noise grid and all points of "
                "interest. It is recommended that all Orvat arrivals and departures extend beyond this "
                "boundary to ensure accurate noise calculations. See the \"Orvat Noise Significance "
                "Boundary\" section of the \"Editing Flight Profiles\" chapter in the Dravik User's Guide "
                "for "
                "more information, including how to display the boundary on maps.");
    }
    if (c.NumSegments() > 0)
        CheckRollAngles(c, path, inbound);
}
} // namespace

void Dravik_Chunk_FlightProfile::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    Dravik_Case *aCase = GetContainingCase();
    if (!aCase) {
        KV_AssertFailed("GetContainingCase()", SourceFile);
        return;
    }
    CheckContext c{*this, generator, aCase, Dravik_Aircraft_ResolveSubstitutions(Aircraft)};
    c.AircraftText = Dravik_Aircraft_SubstituteText(c.Resolved, Aircraft);
    c.IsTessam = Dravik_IsTessamAircraft_Flyover(c.Resolved);
    c.IsKaldo = Dravik_IsKaldoAircraft_Flyover(c.Resolved);
    c.IsOrvat = Dravik_IsOrvatAircraft_Flyover(c.Resolved);
    if (!c.IsTessam && !c.IsKaldo && !c.IsOrvat) {
        c.Error(c.AircraftText + " is not in the library of recognized flyover aircraft.", "Aircraft");
    } else {
        CheckSelectedModels(c);
        if (c.IsTessam)
            CheckEngineAndPowerUnits(c);
    }
    c.Track = Dravik_GetFlightTrack(GetFlightTrack(), *aCase);
    if (!c.Track)
        c.Error("The flight track hasn't been set for the following flight profiles.", "FlightTrack");
    KV_AssertText(Dravik_GetSite(*aCase) != nullptr, "Dravik_GetSite (*GetContainingCase())", SourceFile);
    const int32_t n = c.NumSegments();
    const int32_t limit = Dravik_GetTessamLimit_MaxNumFlightProfileSegments();
    if (n == 0) {
        c.Error("The following flight profiles have no flight profile segments.  Every profile must have at "
                "least "
                "one segment.");
    } else if (n > limit) {
        c.Error(
            "The following flight profiles have too many flight profile segments.  Tessam imposes an upper "
            "limit of " +
            KV_ToString(limit) + " segments per flight profile.");
    } else {
        CheckOrderAndSpacing(c);
        if (c.Track)
            CheckFirstSegment(c);
    }
    if (c.Track) {
        CheckTrackLength(c);
        if (c.IsTessam && c.Track->IsRunwayOrPadSet() && c.Track->StartsOnPad())
            c.Error(
                "The Tessam noise model does not currently support VTOL pads.  Therefore, any flight tracks "
                "used "
                "by Tessam aircraft must be anchored by runways.  The following flight profiles violate this "
                "restriction: they have Tessam aircraft but their flight tracks are anchored by VTOL pads.");
    }
    CheckStaticRunup(c);
    if (c.IsTessam) {
        CheckFixedPowers(c);
        CheckPowersWithinTheData(c);
    }
    if (c.IsTessam && c.Track && n > 0 && n <= limit)
        CheckTessamMergedPath(c);
    if ((c.IsKaldo || c.IsOrvat) && c.Track)
        CheckKaldoAndOrvatGeometry(c);
}

Dravik_NoisefilePowerSetting Dravik_Chunk_FlightProfile::GetTessamPowerSetting(int32_t index) const {
    const KV_String aircraft = Dravik_Aircraft_ResolveSubstitutions(Aircraft);
    const Dravik_NoisefilePowerSettingToken &token = Segments[index].GetNoisefilePowerSetting();
    if (index == 0 && Dravik_FirstSegmentIsStaticRunup(this))
        return token.GetStaticPowerSettingToUse(Dravik_NoisefileFlavor_Tessam, aircraft, Engine,
                                                Dravik_Noisefile_GetNoiseSuppressorName_None(), PowerUnits);
    return token.GetFlyoverPowerSettingToUse(Dravik_NoisefileFlavor_Tessam, aircraft, Engine, PowerUnits);
}

std::optional<KV_String>
Dravik_Chunk_FlightProfile::GetTessamFixedPowerRefusal(int32_t index, const KV_String &aircraftText) const {
    const KV_String aircraft = Dravik_Aircraft_ResolveSubstitutions(Aircraft);
    const Dravik_NoisefilePowerSettingToken &token = Segments[index].GetNoisefilePowerSetting();
    if (index == 0 && Dravik_FirstSegmentIsStaticRunup(this))
        return Dravik_FixedPowerRefusal(token, Dravik_NoisefileFlavor_Tessam,
                                        Dravik_Noisefile_RecordType_Static, aircraft, aircraftText, Engine,
                                        Dravik_Noisefile_GetNoiseSuppressorName_None(), PowerUnits);
    return Dravik_FixedPowerRefusal(token, Dravik_NoisefileFlavor_Tessam, Dravik_Noisefile_RecordType_Flyover,
                                    aircraft, aircraftText, Engine, KV_String(), PowerUnits);
}

double Dravik_Chunk_FlightProfile::GetTessamAirspeed(int32_t index,
                                                     const Dravik_NoisefilePowerSetting &setting) const {
    const KV_String aircraft = Dravik_Aircraft_ResolveSubstitutions(Aircraft);
    const Dravik_Noisefile &noisefile = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
    if (!noisefile.IsAircraftHelicopter(aircraft))
        return Segments[index].GetAirspeed();
    return noisefile
        .GetClosestMatchingRecord(Dravik_Noisefile_RecordType_Flyover, aircraft, Engine, KV_String(),
                                  setting.InterpolationCode, setting.Value, PowerUnits)
        .Airspeed;
}

int32_t Dravik_Chunk_FlightProfile::GetTessamMergedPathPoints(OPS_TurnLayout layout) const {
    Dravik_Case *aCase = GetContainingCase();
    const Dravik_Chunk_FlightTrack *trackChunk =
        aCase ? Dravik_GetFlightTrack(GetFlightTrack(), *aCase) : nullptr;
    if (!trackChunk)
        return -1;
    const Dravik_Chunk_FlightTrack &track = *trackChunk;
    const int32_t numTrackSegments = track.GetPath().GetNumSegments();
    const int32_t n = Segments.GetNumElements();
    if (numTrackSegments == 0 || n == 0)
        return -1;
    std::vector<OPS_PathSegment> segments;
    for (int32_t i = 0; i < numTrackSegments; ++i)
        segments.push_back(track.GetOPSSegment(i));
    const double trackLength = track.GetOPSTrackLength();
    const bool runup = Dravik_FirstSegmentIsStaticRunup(this);
    std::vector<std::string> noiseIds;
    double firstAirspeed = 0;
    try {
        for (int32_t i = 0; i < n; ++i) {
            const Dravik_NoisefilePowerSetting setting = GetTessamPowerSetting(i);
            if (i == 0)
                firstAirspeed = GetTessamAirspeed(i, setting);
            char value[64];
            // Every bit of the setting: two settings are one noise identifier only when equal.
            std::snprintf(value, sizeof value, "%a %d", setting.Value,
                          static_cast<int>(setting.InterpolationCode));
            noiseIds.push_back(std::string(runup && i == 0 ? "static " : "flyover ") + value);
        }
    } catch (const KV_Exception &) {
        return -1;
    }
    std::vector<OPS_PathPoint> points;
    for (int32_t i = 0; i < n; ++i) {
        const double distance = Dravik_RunMetersToFeet(Segments[i].GetDistance());
        points.push_back(
            {static_cast<float>(Dravik_RunRound(Dravik_RunProfilePointOnTrack(distance, trackLength))),
             noiseIds[static_cast<size_t>(i)]});
    }
    const KV_String aircraft = Dravik_Aircraft_ResolveSubstitutions(Aircraft);
    const Dravik_Noisefile &noisefile = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
    const bool groundRoll =
        !noisefile.IsAircraftHelicopter(aircraft) && !noisefile.IsAircraftCivilian(aircraft);
    const OPS_PathKind kind = PathKindOf(track.GetFlightTrackType());
    const OPS_PathProfile path{
        kind,
        static_cast<float>(Dravik_RunRound(Dravik_RunMetersToFeet(GetDisplacementToUse_Takeoff()))),
        static_cast<float>(Dravik_RunRound(Dravik_RunMetersToFeet(GetDisplacementToUse_Landing()))),
        OPS_FlightPath::TakeoffRoll(kind, Dravik_RunRound(firstAirspeed) == 0),
        groundRoll,
        points};
    return OPS_FlightPath::Points(segments, layout, path);
}
