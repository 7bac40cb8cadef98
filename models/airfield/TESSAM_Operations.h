// The operations file reader: walks the operations part of the OPX file (from "CASE" to
// "ENDOPS") keyword by keyword and fills the case tables, checking every count against its fixed
// table size and the aircraft and track identifiers between sections. The first problem found
// ends the run as an OPX read error quoting the offending line.
#pragma once

#include <ModelCommon_Limits.h>
#include <OPS_DeckColumns.h>
#include <OPS_DeckKeywords.h>

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace tessam {

struct TESSAM_Program;

// The keyword lines of the operations part, each beginning a section (or, ENDOPS, ending the part).
// A keyword followed by a number gives the count of the section's records; a line that is neither a
// keyword line nor one of a section's records is refused, so a missing keyword line or a count that
// says fewer records than follow is an input error rather than a section lost.
namespace OpsKw = OPS_DeckKeywords;
inline constexpr const char *TESSAM_OpxKeywords[] = {
    OpsKw::Case,           OpsKw::Airfield,      OpsKw::Point, OpsKw::NavAid,         OpsKw::Runway,
    OpsKw::VTOLPad,        OpsKw::StaticPad,     OpsKw::Track, OpsKw::FlightAircraft, OpsKw::FlightProfile,
    OpsKw::StaticAircraft, OpsKw::StaticProfile, OpsKw::EndOps};

// A number of an operations record that the reader holds to a range: the columns it reads (1-based,
// inclusive, the deck's field at its full width, so that no digit the writer or the import may put
// there is left unread), the range, its name in messages, its implied decimals (a
// field written without a point) and whether it must be whole.
struct TESSAM_OpsField {
    constexpr TESSAM_OpsField(const OPS_DeckField &field, model::Range range_, const char *name_,
                              int implied_ = 0, bool whole_ = false, bool blankIsZero_ = false)
        : c1(field.FullWidth().First), c2(field.FullWidth().Last()), range(range_), name(name_),
          implied(implied_), whole(whole_), blankIsZero(blankIsZero_) {}
    int c1, c2;
    model::Range range;
    const char *name;
    int implied = 0;
    bool whole = false;
    // The deck may leave the field blank for 0 (a track that starts from no pad has no pad heading);
    // any other field left blank is refused naming the line, since a blank reads as 0 without a word.
    bool blankIsZero = false;
};
namespace OpsCol = OPS_DeckColumns;

// The records of the operations part that hold such numbers.
enum class TESSAM_OpsRecord {
    CaseHeader,              // the line after CASE
    AirfieldPlace,           // the AIRFIELD section's reference point
    AirfieldSettings,        // its declination, periods and description count
    Place,                   // a point's or a site's place (POINT, NAVAID, VTOLPAD, STATICPAD)
    PointReductions,         // a point's noise reductions
    RunwayEnds,              // a runway's first line
    Track,                   // a track's first line
    TrackSegment,            // one segment of a track
    FlightProfileRunup,      // a flight profile's first line
    FlightProfileOperations, // its second line
    FlightPoint,             // one point of a flight profile
    StaticProfile,           // a static profile's first line
    StaticSetting,           // one power setting of a static profile
};

// Each record's ranged fields, as members named for what they hold: the reader takes every ranged
// number from them by name. `all()` lists the members for whatever walks every field of a record
// (TESSAM_ForEachOpsField, below), which holds the list to the members: every one listed, once.
struct TESSAM_CaseHeaderRecord {
    static constexpr TESSAM_OpsRecord record = TESSAM_OpsRecord::CaseHeader;
    TESSAM_OpsField descriptionCount{OpsCol::Case::NumDescriptionLines, model::kCount,
                                     "number of description lines", 0, true};
    constexpr auto all() const { return std::array{&descriptionCount}; }
};
struct TESSAM_AirfieldPlaceRecord {
    static constexpr TESSAM_OpsRecord record = TESSAM_OpsRecord::AirfieldPlace;
    TESSAM_OpsField x{OpsCol::Airfield::X, model::kPlaneFeet, "reference point X (ft)"};
    TESSAM_OpsField y{OpsCol::Airfield::Y, model::kPlaneFeet, "reference point Y (ft)"};
    TESSAM_OpsField elevation{OpsCol::Airfield::Elevation, model::kHeightFeet, "airfield elevation (ft)"};
    constexpr auto all() const { return std::array{&x, &y, &elevation}; }
};
struct TESSAM_AirfieldSettingsRecord {
    static constexpr TESSAM_OpsRecord record = TESSAM_OpsRecord::AirfieldSettings;
    TESSAM_OpsField declination{OpsCol::Airfield::Declination, model::kDeclinationDegrees,
                                "magnetic declination (deg)", 2};
    TESSAM_OpsField periods{OpsCol::Airfield::NumDailyPeriods, model::kDailyPeriods,
                            "number of daily periods", 0, true};
    TESSAM_OpsField descriptionCount{OpsCol::Airfield::NumDescriptionLines, model::kCount,
                                     "number of description lines"};
    constexpr auto all() const { return std::array{&declination, &periods, &descriptionCount}; }
};
struct TESSAM_PlaceRecord {
    static constexpr TESSAM_OpsRecord record = TESSAM_OpsRecord::Place;
    TESSAM_OpsField x{OpsCol::Place::X, model::kPlaneFeet, "X (ft)"};
    TESSAM_OpsField y{OpsCol::Place::Y, model::kPlaneFeet, "Y (ft)"};
    TESSAM_OpsField height{OpsCol::Place::Height, model::kHeightFeet, "height (ft)"};
    constexpr auto all() const { return std::array{&x, &y, &height}; }
};
struct TESSAM_PointReductionsRecord {
    static constexpr TESSAM_OpsRecord record = TESSAM_OpsRecord::PointReductions;
    // Blank for a point without a building's noise reduction.
    TESSAM_OpsField open{OpsCol::Place::NoiseReductionOpen,
                         model::kNoiseReductionDb,
                         "noise reduction, windows open (dB)",
                         0,
                         true,
                         true};
    TESSAM_OpsField closed{OpsCol::Place::NoiseReductionClosed,
                           model::kNoiseReductionDb,
                           "noise reduction, windows closed (dB)",
                           0,
                           true,
                           true};
    constexpr auto all() const { return std::array{&open, &closed}; }
};
struct TESSAM_RunwayEndsRecord {
    static constexpr TESSAM_OpsRecord record = TESSAM_OpsRecord::RunwayEnds;
    TESSAM_OpsField x1{OpsCol::Runway::X1, model::kPlaneFeet, "first end's X (ft)"};
    TESSAM_OpsField y1{OpsCol::Runway::Y1, model::kPlaneFeet, "first end's Y (ft)"};
    TESSAM_OpsField z1{OpsCol::Runway::Elevation1, model::kHeightFeet, "first end's elevation (ft)"};
    TESSAM_OpsField x2{OpsCol::Runway::X2, model::kPlaneFeet, "second end's X (ft)"};
    TESSAM_OpsField y2{OpsCol::Runway::Y2, model::kPlaneFeet, "second end's Y (ft)"};
    TESSAM_OpsField z2{OpsCol::Runway::Elevation2, model::kHeightFeet, "second end's elevation (ft)"};
    constexpr auto all() const { return std::array{&x1, &y1, &z1, &x2, &y2, &z2}; }
};
struct TESSAM_TrackRecord {
    static constexpr TESSAM_OpsRecord record = TESSAM_OpsRecord::Track;
    TESSAM_OpsField padHeading{
        OpsCol::Track::PadHeading, model::kHeadingDegrees, "pad heading (deg)", 2, false, true};
    TESSAM_OpsField comments{OpsCol::Track::NumDescriptionLines, model::kCount, "number of comment lines", 0,
                             true};
    TESSAM_OpsField segments{OpsCol::Track::NumSegments, model::kCount, "number of segments", 0, true};
    constexpr auto all() const { return std::array{&padHeading, &comments, &segments}; }
};
// A track segment: the angle is held to its range on every segment, the first (always straight
// along the runway) included.
struct TESSAM_TrackSegmentRecord {
    static constexpr TESSAM_OpsRecord record = TESSAM_OpsRecord::TrackSegment;
    TESSAM_OpsField distance{OpsCol::Track::SegmentDistance, model::kTrackSegmentFeet,
                             "segment length or turn radius (ft)"};
    TESSAM_OpsField angle{OpsCol::Track::SegmentAngle, model::kTurnAngleDegrees, "turn angle (deg)", 1};
    constexpr auto all() const { return std::array{&distance, &angle}; }
};
struct TESSAM_FlightProfileRunupRecord {
    static constexpr TESSAM_OpsRecord record = TESSAM_OpsRecord::FlightProfileRunup;
    // Blank for a profile without a run-up.
    TESSAM_OpsField duration{
        OpsCol::FlightProfile::RunupDuration, model::kRunupSeconds, "run-up duration (s)", 0, true, true};
    constexpr auto all() const { return std::array{&duration}; }
};
struct TESSAM_FlightProfileOperationsRecord {
    static constexpr TESSAM_OpsRecord record = TESSAM_OpsRecord::FlightProfileOperations;
    TESSAM_OpsField takeoffDisplacement{OpsCol::FlightProfile::TakeoffDisplacement, model::kPlaneFeet,
                                        "takeoff displacement (ft)"};
    TESSAM_OpsField landingDisplacement{OpsCol::FlightProfile::LandingDisplacement, model::kPlaneFeet,
                                        "landing displacement (ft)"};
    TESSAM_OpsField day{OpsCol::FlightProfile::DayOperations, model::kOperations, "day operations", 3};
    TESSAM_OpsField evening{OpsCol::FlightProfile::EveningOperations, model::kOperations,
                            "evening operations", 3};
    TESSAM_OpsField night{OpsCol::FlightProfile::NightOperations, model::kOperations, "night operations", 3};
    TESSAM_OpsField comments{OpsCol::FlightProfile::NumDescriptionLines, model::kCount,
                             "number of comment lines", 0, true};
    TESSAM_OpsField segments{OpsCol::FlightProfile::NumSegments, model::kCount, "number of segments", 0,
                             true};
    constexpr auto all() const {
        return std::array{
            &takeoffDisplacement, &landingDisplacement, &day, &evening, &night, &comments, &segments};
    }
};
struct TESSAM_FlightPointRecord {
    static constexpr TESSAM_OpsRecord record = TESSAM_OpsRecord::FlightPoint;
    TESSAM_OpsField distance{OpsCol::FlightProfile::SegmentDistance, model::kPlaneFeet,
                             "distance flown (ft)"};
    TESSAM_OpsField altitude{OpsCol::FlightProfile::SegmentHeight, model::kHeightFeet, "altitude (ft)"};
    TESSAM_OpsField power{OpsCol::FlightSegment::PowerSetting, model::kPower, "power setting", 2};
    TESSAM_OpsField speed{OpsCol::FlightSegment::Speed, model::kFlightSpeedKnots, "airspeed (knots)"};
    constexpr auto all() const { return std::array{&distance, &altitude, &power, &speed}; }
};
struct TESSAM_StaticProfileRecord {
    static constexpr TESSAM_OpsRecord record = TESSAM_OpsRecord::StaticProfile;
    TESSAM_OpsField heading{OpsCol::StaticProfile::Heading, model::kHeadingDegrees, "heading (deg)", 2};
    TESSAM_OpsField comments{OpsCol::StaticProfile::NumDescriptionLines, model::kCount,
                             "number of comment lines", 0, true};
    TESSAM_OpsField segments{OpsCol::StaticProfile::NumSegments, model::kCount, "number of segments", 0,
                             true};
    constexpr auto all() const { return std::array{&heading, &comments, &segments}; }
};
struct TESSAM_StaticSettingRecord {
    static constexpr TESSAM_OpsRecord record = TESSAM_OpsRecord::StaticSetting;
    TESSAM_OpsField power{OpsCol::StaticProfile::PowerSetting, model::kPower, "power setting", 2};
    TESSAM_OpsField engines{OpsCol::StaticProfile::NumEngines, model::kEngines, "number of engines", 0, true};
    TESSAM_OpsField day{OpsCol::StaticProfile::DayOperations, model::kOperations, "day operations", 3};
    TESSAM_OpsField evening{OpsCol::StaticProfile::EveningOperations, model::kOperations,
                            "evening operations", 3};
    TESSAM_OpsField night{OpsCol::StaticProfile::NightOperations, model::kOperations, "night operations", 3};
    TESSAM_OpsField duration{OpsCol::StaticProfile::Duration, model::kRunupSeconds, "duration (s)"};
    constexpr auto all() const { return std::array{&power, &engines, &day, &evening, &night, &duration}; }
};

inline constexpr TESSAM_CaseHeaderRecord TESSAM_CaseHeaderFields{};
inline constexpr TESSAM_AirfieldPlaceRecord TESSAM_AirfieldPlaceFields{};
inline constexpr TESSAM_AirfieldSettingsRecord TESSAM_AirfieldSettingsFields{};
inline constexpr TESSAM_PlaceRecord TESSAM_PlaceFields{};
inline constexpr TESSAM_PointReductionsRecord TESSAM_PointReductionsFields{};
inline constexpr TESSAM_RunwayEndsRecord TESSAM_RunwayEndsFields{};
inline constexpr TESSAM_TrackRecord TESSAM_TrackFields{};
inline constexpr TESSAM_TrackSegmentRecord TESSAM_TrackSegmentFields{};
inline constexpr TESSAM_FlightProfileRunupRecord TESSAM_FlightProfileRunupFields{};
inline constexpr TESSAM_FlightProfileOperationsRecord TESSAM_FlightProfileOperationsFields{};
inline constexpr TESSAM_FlightPointRecord TESSAM_FlightPointFields{};
inline constexpr TESSAM_StaticProfileRecord TESSAM_StaticProfileFields{};
inline constexpr TESSAM_StaticSettingRecord TESSAM_StaticSettingFields{};

// Whether a record's `all()` lists each of its members once and leaves none out: a record of
// nothing but fields is as large as that many fields.
template <class Record> constexpr bool TESSAM_ListsEveryField() {
    const Record fields{};
    const auto all = fields.all();
    if (sizeof(Record) != all.size() * sizeof(TESSAM_OpsField))
        return false;
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (all[i] == all[j])
                return false;
    return true;
}

// Calls visit(record kind, field) for every ranged field of every record, record by record.
template <class Visit> void TESSAM_ForEachOpsField(Visit &&visit) {
    const auto walk = [&]<class Record>(const Record &fields) {
        static_assert(TESSAM_ListsEveryField<Record>(), "a field of the record is not listed in its all()");
        for (const TESSAM_OpsField *f : fields.all())
            visit(Record::record, *f);
    };
    walk(TESSAM_CaseHeaderFields);
    walk(TESSAM_AirfieldPlaceFields);
    walk(TESSAM_AirfieldSettingsFields);
    walk(TESSAM_PlaceFields);
    walk(TESSAM_PointReductionsFields);
    walk(TESSAM_RunwayEndsFields);
    walk(TESSAM_TrackFields);
    walk(TESSAM_TrackSegmentFields);
    walk(TESSAM_FlightProfileRunupFields);
    walk(TESSAM_FlightProfileOperationsFields);
    walk(TESSAM_FlightPointFields);
    walk(TESSAM_StaticProfileFields);
    walk(TESSAM_StaticSettingFields);
}

// The fields of a record's line, as the deck declares them (for a place, a point's; a pad's blank
// columns beside its numbers are the same).
std::span<const OPS_DeckField> TESSAM_OpsRecordLine(TESSAM_OpsRecord record);

// Reads the file `I/O path` + `opsfil` up to its "ENDOPS" line.
void TESSAM_ReadOperations(TESSAM_Program &p);

// The track and profile type codes of their texts (0 when the text is not known).
int TESSAM_TrackTypeCode(const std::string &text3);
int TESSAM_ProfileTypeCode(const std::string &text10);

} // namespace tessam
