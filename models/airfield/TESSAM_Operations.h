// The operations file reader: walks the operations part of the OPX file (from "CASE" to
// "ENDOPS") keyword by keyword and fills the case tables, checking every count against its fixed
// table size and the aircraft and track identifiers between sections. The first problem found
// ends the run as an OPX read error quoting the offending line.
#pragma once

#include <ModelCommon_Limits.h>
#include <OPS_DeckColumns.h>

#include <cstddef>
#include <string>

namespace tessam {

struct TESSAM_Program;

// The keyword lines of the operations part, each beginning a section (or, ENDOPS, ending the part).
// A keyword followed by a number gives the count of the section's records; a line that is neither a
// keyword line nor one of a section's records is refused, so a missing keyword line or a count that
// says fewer records than follow is an input error rather than a section lost.
inline constexpr const char *TESSAM_OpxKeywords[] = {
    "CASE",  "AIRFIELD", "POINT",      "NAVAID",   "RUNWAY",     "VTOLPAD", "STATICPAD",
    "TRACK", "FLIGHTAC", "FLIGHTPROF", "STATICAC", "STATICPROF", "ENDOPS"};

// A number of an operations record that the reader holds to a range: the columns it reads (1-based,
// inclusive, those of the deck's field), the range, its name in messages, its implied decimals (a
// field written without a point) and whether it must be whole.
struct TESSAM_OpsField {
    constexpr TESSAM_OpsField(const OPS_DeckField &field, model::Range range_, const char *name_,
                              int implied_ = 0, bool whole_ = false)
        : c1(field.First), c2(field.Last()), range(range_), name(name_), implied(implied_), whole(whole_) {}
    int c1, c2;
    model::Range range;
    const char *name;
    int implied = 0;
    bool whole = false;
};
namespace OpsCol = OPS_DeckColumns;

// The records of the operations part that hold such numbers, each with its fields below. The reader
// takes every ranged number from these tables, and the tests' deck sweep reads them too.
enum class TESSAM_OpsRecord {
    CaseHeader,              // the line after CASE
    AirfieldPlace,           // the AIRFIELD section's reference point
    AirfieldSettings,        // its declination, periods and description count
    Place,                   // a point's or a site's place (POINT, NAVAID, VTOLPAD, STATICPAD)
    PointReductions,         // a point's noise reductions
    RunwayEnds,              // a runway's first line
    Track,                   // a track's first line
    FlightProfileRunup,      // a flight profile's first line
    FlightProfileOperations, // its second line
    FlightPoint,             // one point of a flight profile
    StaticProfile,           // a static profile's first line
    StaticSetting,           // one power setting of a static profile
};

enum TESSAM_CaseHeaderField { TESSAM_CaseDescriptionCount };
inline constexpr TESSAM_OpsField TESSAM_CaseHeaderFields[] = {
    {OpsCol::Case::NumDescriptionLines.LastColumns(2), model::kCount, "number of description lines", 0, true},
};
enum TESSAM_AirfieldPlaceField { TESSAM_AirfieldX, TESSAM_AirfieldY, TESSAM_AirfieldElevation };
inline constexpr TESSAM_OpsField TESSAM_AirfieldPlaceFields[] = {
    {OpsCol::Airfield::X, model::kPlaneFeet, "reference point X (ft)"},
    {OpsCol::Airfield::Y, model::kPlaneFeet, "reference point Y (ft)"},
    {OpsCol::Airfield::Elevation, model::kHeightFeet, "airfield elevation (ft)"},
};
enum TESSAM_AirfieldSettingsField { TESSAM_AirfieldDescriptionCount };
inline constexpr TESSAM_OpsField TESSAM_AirfieldSettingsFields[] = {
    {OpsCol::Airfield::NumDescriptionLines.LastColumns(2), model::kCount, "number of description lines"},
};
enum TESSAM_PlaceField { TESSAM_PlaceX, TESSAM_PlaceY, TESSAM_PlaceHeight };
inline constexpr TESSAM_OpsField TESSAM_PlaceFields[] = {
    {OpsCol::Place::X, model::kPlaneFeet, "X (ft)"},
    {OpsCol::Place::Y, model::kPlaneFeet, "Y (ft)"},
    {OpsCol::Place::Height, model::kHeightFeet, "height (ft)"},
};
enum TESSAM_PointReductionsField { TESSAM_ReductionOpen, TESSAM_ReductionClosed };
inline constexpr TESSAM_OpsField TESSAM_PointReductionsFields[] = {
    {OpsCol::Place::NoiseReductionOpen, model::kNoiseReductionDb, "noise reduction, windows open (dB)", 0,
     true},
    {OpsCol::Place::NoiseReductionClosed, model::kNoiseReductionDb, "noise reduction, windows closed (dB)", 0,
     true},
};
enum TESSAM_RunwayEndsField {
    TESSAM_RunwayX1,
    TESSAM_RunwayY1,
    TESSAM_RunwayZ1,
    TESSAM_RunwayX2,
    TESSAM_RunwayY2,
    TESSAM_RunwayZ2
};
inline constexpr TESSAM_OpsField TESSAM_RunwayEndsFields[] = {
    {OpsCol::Runway::X1, model::kPlaneFeet, "first end's X (ft)"},
    {OpsCol::Runway::Y1, model::kPlaneFeet, "first end's Y (ft)"},
    {OpsCol::Runway::Elevation1, model::kHeightFeet, "first end's elevation (ft)"},
    {OpsCol::Runway::X2, model::kPlaneFeet, "second end's X (ft)"},
    {OpsCol::Runway::Y2, model::kPlaneFeet, "second end's Y (ft)"},
    {OpsCol::Runway::Elevation2, model::kHeightFeet, "second end's elevation (ft)"},
};
enum TESSAM_TrackField { TESSAM_TrackPadHeading, TESSAM_TrackComments, TESSAM_TrackSegments };
inline constexpr TESSAM_OpsField TESSAM_TrackFields[] = {
    {OpsCol::Track::PadHeading, model::kHeadingDegrees, "pad heading (deg)", 2},
    {OpsCol::Track::NumDescriptionLines.LastColumns(2), model::kCount, "number of comment lines", 0, true},
    {OpsCol::Track::NumSegments.LastColumns(2), model::kCount, "number of segments", 0, true},
};
enum TESSAM_FlightProfileRunupField { TESSAM_RunupDuration };
inline constexpr TESSAM_OpsField TESSAM_FlightProfileRunupFields[] = {
    {OpsCol::FlightProfile::RunupDuration, model::kRunupSeconds, "run-up duration (s)", 0, true},
};
enum TESSAM_FlightProfileOperationsField {
    TESSAM_TakeoffDisplacement,
    TESSAM_LandingDisplacement,
    TESSAM_FlightDay,
    TESSAM_FlightEvening,
    TESSAM_FlightNight,
    TESSAM_FlightComments,
    TESSAM_FlightSegments,
};
inline constexpr TESSAM_OpsField TESSAM_FlightProfileOperationsFields[] = {
    {OpsCol::FlightProfile::TakeoffDisplacement, model::kPlaneFeet, "takeoff displacement (ft)"},
    {OpsCol::FlightProfile::LandingDisplacement, model::kPlaneFeet, "landing displacement (ft)"},
    {OpsCol::FlightProfile::DayOperations, model::kOperations, "day operations", 3},
    {OpsCol::FlightProfile::EveningOperations, model::kOperations, "evening operations", 3},
    {OpsCol::FlightProfile::NightOperations, model::kOperations, "night operations", 3},
    {OpsCol::FlightProfile::NumDescriptionLines.LastColumns(2), model::kCount, "number of comment lines", 0,
     true},
    {OpsCol::FlightProfile::NumSegments.LastColumns(2), model::kCount, "number of segments", 0, true},
};
enum TESSAM_FlightPointField {
    TESSAM_PointDistance,
    TESSAM_PointAltitude,
    TESSAM_PointPower,
    TESSAM_PointSpeed
};
inline constexpr TESSAM_OpsField TESSAM_FlightPointFields[] = {
    {OpsCol::FlightProfile::SegmentDistance, model::kPlaneFeet, "distance flown (ft)"},
    {OpsCol::FlightProfile::SegmentHeight, model::kHeightFeet, "altitude (ft)"},
    {OpsCol::FlightSegment::PowerSetting, model::kPower, "power setting", 2},
    {OpsCol::FlightSegment::Speed, model::kFlightSpeedKnots, "airspeed (knots)"},
};
enum TESSAM_StaticProfileField { TESSAM_StaticHeading, TESSAM_StaticComments, TESSAM_StaticSegments };
inline constexpr TESSAM_OpsField TESSAM_StaticProfileFields[] = {
    {OpsCol::StaticProfile::Heading, model::kHeadingDegrees, "heading (deg)", 2},
    {OpsCol::StaticProfile::NumDescriptionLines, model::kCount, "number of comment lines", 0, true},
    {OpsCol::StaticProfile::NumSegments.LastColumns(2), model::kCount, "number of segments", 0, true},
};
enum TESSAM_StaticSettingField {
    TESSAM_SettingPower,
    TESSAM_SettingEngines,
    TESSAM_SettingDay,
    TESSAM_SettingEvening,
    TESSAM_SettingNight,
    TESSAM_SettingDuration,
};
inline constexpr TESSAM_OpsField TESSAM_StaticSettingFields[] = {
    {OpsCol::StaticProfile::PowerSetting, model::kPower, "power setting", 2},
    {OpsCol::StaticProfile::NumEngines, model::kEngines, "number of engines", 0, true},
    {OpsCol::StaticProfile::DayOperations, model::kOperations, "day operations", 3},
    {OpsCol::StaticProfile::EveningOperations, model::kOperations, "evening operations", 3},
    {OpsCol::StaticProfile::NightOperations, model::kOperations, "night operations", 3},
    {OpsCol::StaticProfile::Duration, model::kRunupSeconds, "duration (s)"},
};

// Every record with its ranged fields.
struct TESSAM_OpsRecordFields {
    TESSAM_OpsRecord record;
    const TESSAM_OpsField *fields;
    std::size_t count;
};
template <std::size_t N>
constexpr TESSAM_OpsRecordFields TESSAM_OpsFieldsOf(TESSAM_OpsRecord record,
                                                    const TESSAM_OpsField (&fields)[N]) {
    return {record, fields, N};
}
inline constexpr TESSAM_OpsRecordFields TESSAM_OpsRecords[] = {
    TESSAM_OpsFieldsOf(TESSAM_OpsRecord::CaseHeader, TESSAM_CaseHeaderFields),
    TESSAM_OpsFieldsOf(TESSAM_OpsRecord::AirfieldPlace, TESSAM_AirfieldPlaceFields),
    TESSAM_OpsFieldsOf(TESSAM_OpsRecord::AirfieldSettings, TESSAM_AirfieldSettingsFields),
    TESSAM_OpsFieldsOf(TESSAM_OpsRecord::Place, TESSAM_PlaceFields),
    TESSAM_OpsFieldsOf(TESSAM_OpsRecord::PointReductions, TESSAM_PointReductionsFields),
    TESSAM_OpsFieldsOf(TESSAM_OpsRecord::RunwayEnds, TESSAM_RunwayEndsFields),
    TESSAM_OpsFieldsOf(TESSAM_OpsRecord::Track, TESSAM_TrackFields),
    TESSAM_OpsFieldsOf(TESSAM_OpsRecord::FlightProfileRunup, TESSAM_FlightProfileRunupFields),
    TESSAM_OpsFieldsOf(TESSAM_OpsRecord::FlightProfileOperations, TESSAM_FlightProfileOperationsFields),
    TESSAM_OpsFieldsOf(TESSAM_OpsRecord::FlightPoint, TESSAM_FlightPointFields),
    TESSAM_OpsFieldsOf(TESSAM_OpsRecord::StaticProfile, TESSAM_StaticProfileFields),
    TESSAM_OpsFieldsOf(TESSAM_OpsRecord::StaticSetting, TESSAM_StaticSettingFields),
};

// Reads the file `I/O path` + `opsfil` up to its "ENDOPS" line.
void TESSAM_ReadOperations(TESSAM_Program &p);

// The track and profile type codes of their texts (0 when the text is not known).
int TESSAM_TrackTypeCode(const std::string &text3);
int TESSAM_ProfileTypeCode(const std::string &text10);

} // namespace tessam
