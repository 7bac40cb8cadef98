#pragma once
// The columns of the operations file (OPS, the operations part of the airfield model's OPX deck):
// for each record of the deck, each field's first column, its width and what it holds. The case
// editor's run writer (`Dravik_OPSFileCreator`) writes them, its import (`Dravik_Case_IO_Import_OPS`)
// reads them back, and the airfield model Tessam reads the deck by them. Columns are 1-based; texts
// stand left-justified in their field, numbers right-justified.
//
// The import reads some fields in other columns than the writer writes, and keeps doing so:
// - Wider (`ReadFrom` before `First`): the day, evening and night operations of a flight profile
//   (32-40, 42-50, 52-60 against the written 33-40, 43-50, 53-60), the power setting of a fixed-wing
//   segment, the speed of a flight segment, the run-up duration of a flight profile and the POINT
//   record count. Such a field also accepts a deck whose value starts a column or more earlier than
//   the writer would put it (a deck written by hand or by another tool); every deck the writer
//   writes reads the same either way, since the writer leaves those columns blank.
// - Narrower (`ReadFrom` after `First`): the description line counts, the segment counts and the
//   other sections' record counts: their last columns alone hold every count the writer's limits
//   allow, and the readers take the whole field (below).
// The long names of runways and pads are read only: the writer leaves their columns blank.
//
// Tessam reads every number from its field at its full width (`FullWidth`: the speed of a flight
// segment from 57-60, a section's count from 15-20, the POINT count from 12), and the import every
// count, so that no digit the writer or the import may put there is left unread; a character in a
// blank column just beside a number is refused. Tessam reads the weather data line by its file,
// date and time.

#include <cstdint>

struct OPS_DeckField {
    int32_t First = 0;
    int32_t Width = 0;
    // What the field holds, as the writer's errors name it.
    const char *Holds = "";
    // The columns the import reads, where they are not the written ones (0: the written one).
    int32_t ReadFrom = 0;
    int32_t ReadTo = 0;

    constexpr int32_t Last() const { return First + Width - 1; }
    constexpr int32_t ReadFirst() const { return ReadFrom ? ReadFrom : First; }
    constexpr int32_t ReadLast() const { return ReadTo ? ReadTo : Last(); }
    // The field at its full width, the written columns and the read ones together, as a field of its
    // own: where the model reads a right-justified count, so that no digit of it is left unread.
    constexpr OPS_DeckField FullWidth() const {
        const int32_t first = ReadFirst() < First ? ReadFirst() : First;
        const int32_t last = ReadLast() > Last() ? ReadLast() : Last();
        return {first, last - first + 1, Holds};
    }
    // A position field's halves, the longitude's, then the latitude's: each an absolute angle and, in
    // the half's last column, its hemisphere letter.
    constexpr OPS_DeckField Angle(bool latitude) const {
        return {First + (latitude ? Width / 2 : 0), Width / 2 - 1, latitude ? "latitude" : "longitude"};
    }
    constexpr OPS_DeckField Hemisphere(bool latitude) const {
        return {First + (latitude ? Width : Width / 2) - 1, 1, "hemisphere"};
    }
    // The same columns under another name, for a field that stands on several lines.
    constexpr OPS_DeckField Naming(const char *holds) const {
        OPS_DeckField field = *this;
        field.Holds = holds;
        return field;
    }
};

namespace OPS_DeckColumns {

// Description blocks (notes, long names): one line each after their record.
namespace Description {
inline constexpr OPS_DeckField Line{11, 60, "description"};
} // namespace Description

// A section's keyword line: the keyword and the number of records that follow. The writer writes
// every count in 15-20; the import reads each section's count from its own first column.
namespace Keyword {
inline constexpr OPS_DeckField Word{.First = 1, .Width = 14, .Holds = "keyword", .ReadTo = 15};
inline constexpr OPS_DeckField Count{15, 6, "record count"};
constexpr OPS_DeckField CountReadFrom(int32_t readFrom) {
    return {.First = Count.First, .Width = Count.Width, .Holds = Count.Holds, .ReadFrom = readFrom};
}
inline constexpr OPS_DeckField PointCount = CountReadFrom(12);
inline constexpr OPS_DeckField NavAidCount = CountReadFrom(18);
inline constexpr OPS_DeckField RunwayCount = CountReadFrom(18);
inline constexpr OPS_DeckField VTOLPadCount = CountReadFrom(18);
inline constexpr OPS_DeckField StaticPadCount = CountReadFrom(18);
inline constexpr OPS_DeckField TrackCount = CountReadFrom(16);
inline constexpr OPS_DeckField FlightProfileCount = CountReadFrom(16);
inline constexpr OPS_DeckField StaticProfileCount = CountReadFrom(17);
inline constexpr OPS_DeckField AircraftCount = CountReadFrom(18);
} // namespace Keyword

// The CASE section: the file line, then the case name line and the case notes.
namespace Case {
inline constexpr OPS_DeckField FileName{1, 12, "file name"};
inline constexpr OPS_DeckField Version{27, 3, "version"};
inline constexpr OPS_DeckField Date{31, 11, "date"};
inline constexpr OPS_DeckField Time{43, 8, "time"};
inline constexpr OPS_DeckField NumDescriptionLines{
    .First = 55, .Width = 6, .Holds = "number", .ReadFrom = 59};
inline constexpr OPS_DeckField Name{11, 60, "case name"};
} // namespace Case

// The AIRFIELD section: the site name line, the reference point line, its name line, the
// declination line with the site notes, the weather data line and the thirteen weather lines.
namespace Airfield {
inline constexpr OPS_DeckField SiteName{11, 60, "site name"};
inline constexpr OPS_DeckField ReferencePointLabel{2, 9, "label"};
inline constexpr OPS_DeckField X{11, 10, "X"};
inline constexpr OPS_DeckField Y{21, 10, "Y"};
inline constexpr OPS_DeckField Elevation{31, 10, "reference point elevation"};
inline constexpr OPS_DeckField Position{41, 40, "position"};
inline constexpr OPS_DeckField ReferencePointName{11, 60, "reference point name"};
inline constexpr OPS_DeckField Declination{4, 6, "magnetic declination"};
inline constexpr OPS_DeckField DeclinationLetter{10, 1, "declination letter"};
inline constexpr OPS_DeckField NumDailyPeriods{19, 2, "number of daily periods"};
inline constexpr OPS_DeckField NumDescriptionLines{
    .First = 25, .Width = 6, .Holds = "number", .ReadFrom = 29};
// The weather data line, written as one text of these columns.
inline constexpr OPS_DeckField WeatherData{1, 41, "weather data"};
// Within it: the weather file's name, date and time.
inline constexpr OPS_DeckField WeatherDataFile{1, 12, "weather data file"};
inline constexpr OPS_DeckField WeatherDataDate{21, 11, "weather data date"};
inline constexpr OPS_DeckField WeatherDataTime{33, 8, "weather data time"};
} // namespace Airfield

// A weather line of the AIRFIELD section: the modelled conditions, then one line a month.
namespace Weather {
inline constexpr OPS_DeckField Label{3, 8, "label"};
inline constexpr OPS_DeckField Temperature{16, 4, "temperature"};
inline constexpr OPS_DeckField TemperatureUnit{20, 1, "temperature unit"};
inline constexpr OPS_DeckField Humidity{24, 4, "relative humidity"};
inline constexpr OPS_DeckField HumidityUnit{28, 3, "humidity unit"};
inline constexpr OPS_DeckField Pressure{32, 5, "pressure"};
inline constexpr OPS_DeckField PressureUnit{37, 4, "pressure unit"};
} // namespace Weather

// A point of interest (POINT), a navigational aid (NAVAID), a VTOL pad (VTOLPAD) or a static pad
// (STATICPAD): one line each. A position is two halves of 20 columns, each an absolute angle in 19
// columns (the first always blank) and its hemisphere letter.
namespace Place {
inline constexpr OPS_DeckField Name{1, 10, "name"};
inline constexpr OPS_DeckField X{11, 10, "X"};
inline constexpr OPS_DeckField Y{21, 10, "Y"};
inline constexpr OPS_DeckField Height{31, 10, "height"};
inline constexpr OPS_DeckField Elevation{31, 10, "elevation"};
inline constexpr OPS_DeckField Position{41, 40, "position"};
inline constexpr OPS_DeckField PointLongName{82, 36, "long name"};
inline constexpr OPS_DeckField NoiseReductionOpen{119, 2, "noise reduction with windows open"};
inline constexpr OPS_DeckField NoiseReductionClosed{122, 2, "noise reduction with windows closed"};
inline constexpr OPS_DeckField NavAidLongName{82, 42, "long name"};
// Read only.
inline constexpr OPS_DeckField PadLongName{82, 42, "long name"};
} // namespace Place

// A runway (RUNWAY): a line of both ends' positions in feet, then one of their geographic
// positions and the width.
namespace Runway {
inline constexpr OPS_DeckField Name{1, 10, "name"};
inline constexpr OPS_DeckField X1{11, 10, "X of end 1"};
inline constexpr OPS_DeckField Y1{21, 10, "Y of end 1"};
inline constexpr OPS_DeckField Elevation1{31, 10, "elevation of end 1"};
inline constexpr OPS_DeckField X2{41, 10, "X of end 2"};
inline constexpr OPS_DeckField Y2{51, 10, "Y of end 2"};
inline constexpr OPS_DeckField Elevation2{61, 10, "elevation of end 2"};
// Read only.
inline constexpr OPS_DeckField LongName{82, 42, "long name"};
inline constexpr OPS_DeckField Position1{1, 40, "position of end 1"};
inline constexpr OPS_DeckField Position2{41, 40, "position of end 2"};
inline constexpr OPS_DeckField Width{81, 3, "width"};
} // namespace Runway

// A flight track (TRACK): its line, its description block and one line a segment.
namespace Track {
inline constexpr OPS_DeckField Name{1, 10, "name"};
inline constexpr OPS_DeckField Type{18, 3, "track type"};
inline constexpr OPS_DeckField Runway{21, 10, "runway or pad name"};
inline constexpr OPS_DeckField SecondRunway{31, 10, "runway or pad name"};
inline constexpr OPS_DeckField PadHeading{45, 6, "initial pad heading"};
inline constexpr OPS_DeckField NumDescriptionLines{
    .First = 55, .Width = 6, .Holds = "number", .ReadFrom = 59};
inline constexpr OPS_DeckField NumSegments{
    .First = 65, .Width = 6, .Holds = "number of segments", .ReadFrom = 69};
// A segment line.
inline constexpr OPS_DeckField SegmentDistance{11, 10, "segment distance"};
inline constexpr OPS_DeckField SegmentAngle{24, 6, "segment angle"};
inline constexpr OPS_DeckField SegmentTurn{30, 1, "turn letter"};
inline constexpr OPS_DeckField SegmentLength{31, 10, "segment length"};
inline constexpr OPS_DeckField TrackLength{41, 10, "track length"};
} // namespace Track

// An aircraft line of FLIGHTAC, STATICAC and the outside models' aircraft sections; the import
// passes these lines over.
namespace Aircraft {
inline constexpr OPS_DeckField Id{1, 10, "aircraft id"};
inline constexpr OPS_DeckField Name{11, 20, "aircraft name"};
inline constexpr OPS_DeckField Engine{31, 20, "engine name"};
inline constexpr OPS_DeckField NoiseSuppressor{51, 20, "noise suppressor name"};
} // namespace Aircraft

// A flight profile (FLIGHTPROF, ROTARYWINGPROF, FIXEDWINGPROF): its line, its operations line,
// its description block and one line a segment.
namespace FlightProfile {
inline constexpr OPS_DeckField Name{1, 10, "name"};
inline constexpr OPS_DeckField Category{11, 10, "aircraft category"};
inline constexpr OPS_DeckField AircraftId{21, 10, "aircraft id"};
inline constexpr OPS_DeckField StaticAircraftId{31, 10, "static aircraft id"};
inline constexpr OPS_DeckField RunupDuration{
    .First = 48, .Width = 3, .Holds = "run-up duration", .ReadFrom = 46};
inline constexpr OPS_DeckField RunupDurationUnit{52, 7, "duration unit"};
inline constexpr OPS_DeckField PowerUnits{61, 10, "power units"};
// The operations line.
inline constexpr OPS_DeckField Track{1, 10, "flight track name"};
inline constexpr OPS_DeckField TakeoffDisplacement{11, 10, "takeoff displacement"};
inline constexpr OPS_DeckField LandingDisplacement{21, 10, "landing displacement"};
inline constexpr OPS_DeckField DayOperations{
    .First = 33, .Width = 8, .Holds = "day operations", .ReadFrom = 32};
inline constexpr OPS_DeckField EveningOperations{
    .First = 43, .Width = 8, .Holds = "evening operations", .ReadFrom = 42};
inline constexpr OPS_DeckField NightOperations{
    .First = 53, .Width = 8, .Holds = "night operations", .ReadFrom = 52};
inline constexpr OPS_DeckField NumDescriptionLines{
    .First = 65, .Width = 6, .Holds = "number", .ReadFrom = 68};
inline constexpr OPS_DeckField NumSegments{
    .First = 75, .Width = 6, .Holds = "number of segments", .ReadFrom = 78};
// Every segment line begins with these.
inline constexpr OPS_DeckField SegmentDistance{11, 10, "segment distance"};
inline constexpr OPS_DeckField SegmentHeight{21, 10, "segment height"};
} // namespace FlightProfile

// The rest of a FLIGHTPROF segment line.
namespace FlightSegment {
inline constexpr OPS_DeckField PowerSetting{32, 9, "power setting"};
inline constexpr OPS_DeckField Interpolation{43, 8, "interpolation"};
inline constexpr OPS_DeckField Speed{.First = 58, .Width = 3, .Holds = "speed", .ReadFrom = 57};
inline constexpr OPS_DeckField GroupId{71, 10, "group id"};
} // namespace FlightSegment

// The rest of a ROTARYWINGPROF segment line.
namespace RotaryWingSegment {
inline constexpr OPS_DeckField Airspeed{31, 10, "airspeed"};
inline constexpr OPS_DeckField YawAngle{41, 10, "yaw angle"};
inline constexpr OPS_DeckField AngleOfAttack{51, 10, "angle of attack"};
inline constexpr OPS_DeckField RollAngle{61, 10, "roll angle"};
inline constexpr OPS_DeckField NacelleAngle{71, 10, "nacelle angle"};
inline constexpr OPS_DeckField LeftDispersionWidth{101, 10, "left dispersion width"};
inline constexpr OPS_DeckField RightDispersionWidth{111, 10, "right dispersion width"};
} // namespace RotaryWingSegment

// The rest of a FIXEDWINGPROF segment line.
namespace FixedWingSegment {
inline constexpr OPS_DeckField PowerSetting{
    .First = 32, .Width = 9, .Holds = "power setting", .ReadFrom = 31};
inline constexpr OPS_DeckField AircraftConfiguration{41, 10, "aircraft configuration"};
inline constexpr OPS_DeckField Airspeed{51, 10, "airspeed"};
inline constexpr OPS_DeckField YawAngle{61, 10, "yaw angle"};
inline constexpr OPS_DeckField AngleOfAttack{71, 10, "angle of attack"};
inline constexpr OPS_DeckField RollAngle{81, 10, "roll angle"};
inline constexpr OPS_DeckField ThrustVectorAngle{91, 10, "thrust vector angle"};
inline constexpr OPS_DeckField LeftDispersionWidth{101, 10, "left dispersion width"};
inline constexpr OPS_DeckField RightDispersionWidth{111, 10, "right dispersion width"};
} // namespace FixedWingSegment

// A static profile (STATICPROF): its line, its description block and one line a segment.
namespace StaticProfile {
inline constexpr OPS_DeckField Name{1, 10, "name"};
inline constexpr OPS_DeckField AircraftId{11, 10, "static aircraft id"};
inline constexpr OPS_DeckField StaticPad{21, 10, "static pad name"};
inline constexpr OPS_DeckField Heading{35, 6, "heading"};
inline constexpr OPS_DeckField NumDescriptionLines{49, 2, "number"};
inline constexpr OPS_DeckField NumSegments{
    .First = 54, .Width = 7, .Holds = "number of segments", .ReadFrom = 59};
inline constexpr OPS_DeckField SegmentsLabel{62, 8, "label"};
inline constexpr OPS_DeckField PowerUnits{71, 10, "power units"};
// A segment line.
inline constexpr OPS_DeckField PowerSetting{12, 9, "power setting"};
inline constexpr OPS_DeckField NumEngines{23, 2, "number of engines"};
inline constexpr OPS_DeckField Interpolation{27, 8, "interpolation"};
inline constexpr OPS_DeckField DayOperations{37, 8, "day operations"};
inline constexpr OPS_DeckField EveningOperations{47, 8, "evening operations"};
inline constexpr OPS_DeckField NightOperations{57, 8, "night operations"};
inline constexpr OPS_DeckField Duration{70, 5, "duration"};
inline constexpr OPS_DeckField GroupId{85, 10, "group id"};
} // namespace StaticProfile

// Each record line's fields, in order, at the columns the readers take them from: the columns
// between them are blank, so a character there is a damaged line (a digit a field beside it would
// leave out). The deck sweeps of the readers' tests take the blank columns from here.
namespace Lines {
inline constexpr OPS_DeckField CaseHeader[] = {Case::FileName, Case::Version, Case::Date, Case::Time,
                                               Case::NumDescriptionLines.FullWidth()};
inline constexpr OPS_DeckField AirfieldPlace[] = {Airfield::ReferencePointLabel, Airfield::X, Airfield::Y,
                                                  Airfield::Elevation, Airfield::Position};
inline constexpr OPS_DeckField AirfieldSettings[] = {Airfield::Declination, Airfield::DeclinationLetter,
                                                     Airfield::NumDailyPeriods,
                                                     Airfield::NumDescriptionLines.FullWidth()};
inline constexpr OPS_DeckField Point[] = {Place::Name,
                                          Place::X,
                                          Place::Y,
                                          Place::Height,
                                          Place::Position,
                                          Place::PointLongName,
                                          Place::NoiseReductionOpen,
                                          Place::NoiseReductionClosed};
inline constexpr OPS_DeckField Pad[] = {Place::Name,   Place::X,        Place::Y,
                                        Place::Height, Place::Position, Place::PadLongName};
inline constexpr OPS_DeckField RunwayEnds[] = {Runway::Name,       Runway::X1,      Runway::Y1,
                                               Runway::Elevation1, Runway::X2,      Runway::Y2,
                                               Runway::Elevation2, Runway::LongName};
inline constexpr OPS_DeckField TrackHeader[] = {Track::Name,
                                                Track::Type,
                                                Track::Runway,
                                                Track::SecondRunway,
                                                Track::PadHeading,
                                                Track::NumDescriptionLines.FullWidth(),
                                                Track::NumSegments.FullWidth()};
inline constexpr OPS_DeckField TrackSegment[] = {Track::SegmentDistance, Track::SegmentAngle,
                                                 Track::SegmentTurn, Track::SegmentLength,
                                                 Track::TrackLength};
inline constexpr OPS_DeckField FlightProfileHeader[] = {FlightProfile::Name,
                                                        FlightProfile::Category,
                                                        FlightProfile::AircraftId,
                                                        FlightProfile::StaticAircraftId,
                                                        FlightProfile::RunupDuration.FullWidth(),
                                                        FlightProfile::RunupDurationUnit,
                                                        FlightProfile::PowerUnits};
inline constexpr OPS_DeckField FlightProfileOperations[] = {FlightProfile::Track,
                                                            FlightProfile::TakeoffDisplacement,
                                                            FlightProfile::LandingDisplacement,
                                                            FlightProfile::DayOperations.FullWidth(),
                                                            FlightProfile::EveningOperations.FullWidth(),
                                                            FlightProfile::NightOperations.FullWidth(),
                                                            FlightProfile::NumDescriptionLines.FullWidth(),
                                                            FlightProfile::NumSegments.FullWidth()};
inline constexpr OPS_DeckField FlightPoint[] = {
    FlightProfile::SegmentDistance, FlightProfile::SegmentHeight,     FlightSegment::PowerSetting,
    FlightSegment::Interpolation,   FlightSegment::Speed.FullWidth(), FlightSegment::GroupId};
inline constexpr OPS_DeckField StaticProfileHeader[] = {
    StaticProfile::Name,          StaticProfile::AircraftId,          StaticProfile::StaticPad,
    StaticProfile::Heading,       StaticProfile::NumDescriptionLines, StaticProfile::NumSegments.FullWidth(),
    StaticProfile::SegmentsLabel, StaticProfile::PowerUnits};
inline constexpr OPS_DeckField StaticSetting[] = {
    StaticProfile::PowerSetting,      StaticProfile::NumEngines,
    StaticProfile::Interpolation,     StaticProfile::DayOperations,
    StaticProfile::EveningOperations, StaticProfile::NightOperations,
    StaticProfile::Duration,          StaticProfile::GroupId};
} // namespace Lines

// Orvat's run-up sections (ROTARYWINGSTATICAC, ROTARYWINGSTATICPROF, FIXEDWINGSTATICAC,
// FIXEDWINGSTATICPROF), which only the writer knows: their keyword lines, whose longer keywords
// move the count, a profile's line, and the segment lines of either kind. Their aircraft lines are
// those of the other aircraft sections, their segments' operations and duration those of STATICPROF.
namespace OrvatStatic {
inline constexpr OPS_DeckField Keyword{1, 23, "keyword"};
inline constexpr OPS_DeckField AircraftCount{24, 4, "record count"};
inline constexpr OPS_DeckField ProfileCount{28, 3, "record count"};
inline constexpr OPS_DeckField Name{1, 10, "name"};
inline constexpr OPS_DeckField AircraftId{11, 10, "aircraft id"};
inline constexpr OPS_DeckField StaticPad{21, 10, "static pad name"};
inline constexpr OPS_DeckField Heading{35, 6, "heading"};
inline constexpr OPS_DeckField NumDescriptionLines{49, 2, "number"};
inline constexpr OPS_DeckField NumSegments{59, 2, "number of segments"};
inline constexpr OPS_DeckField SegmentsLabel{62, 8, "label"};
inline constexpr OPS_DeckField PowerUnits{71, 10, "power units"};
inline constexpr OPS_DeckField NumEngines{22, 2, "number of engines"};
// A fixed-wing segment line.
inline constexpr OPS_DeckField PowerSetting{12, 9, "power setting"};
inline constexpr OPS_DeckField AircraftConfiguration{25, 2, "aircraft configuration"};
inline constexpr OPS_DeckField ThrustVectorAngle{28, 8, "thrust vector angle"};
// A rotary-wing segment line.
inline constexpr OPS_DeckField Speed{13, 8, "speed"};
inline constexpr OPS_DeckField NacelleAngle{27, 8, "nacelle angle"};
} // namespace OrvatStatic

} // namespace OPS_DeckColumns
