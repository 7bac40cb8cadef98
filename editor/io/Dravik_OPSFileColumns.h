#pragma once
// The columns of the operations file (OPS): for each record of the deck, each field's first column,
// its width and what it holds, as the run's writer (`Dravik_OPSFileCreator`) writes them and the
// import (`Dravik_ImportCase_OPS`) reads them back. The airfield model Tessam reads the same deck
// with its own reader, which a test holds to these columns. Columns are 1-based; texts stand
// left-justified in their field, numbers right-justified.
//
// The import reads some fields in other columns than the writer writes, and keeps doing so:
// - Wider (`ReadFrom` before `First`): the day, evening and night operations of a flight profile
//   (32-40, 42-50, 52-60 against the written 33-40, 43-50, 53-60), the power setting of a fixed-wing
//   segment, the speed of a flight segment, the run-up duration of a flight profile and the POINT
//   record count. Such a field also accepts a deck whose value starts a column or more earlier than
//   the writer would put it (a deck written by hand or by another tool); every deck the writer
//   writes reads the same either way, since the writer leaves those columns blank.
// - Narrower (`ReadFrom` after `First`): the description line counts, the segment counts and the
//   other sections' record counts, of which only the last columns are read. Every count the
//   writer's limits allow fits those columns.
// The long names of runways and pads are read only: the writer leaves their columns blank.

#include <cstdint>

struct Dravik_OPSField {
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
    // The same columns under another name, for a field that stands on several lines.
    constexpr Dravik_OPSField Naming(const char *holds) const {
        Dravik_OPSField field = *this;
        field.Holds = holds;
        return field;
    }
};

namespace Dravik_OPSColumns {

// Description blocks (notes, long names): one line each after their record.
namespace Description {
inline constexpr Dravik_OPSField Line{11, 60, "description"};
} // namespace Description

// A section's keyword line: the keyword and the number of records that follow. The writer writes
// every count in 15-20; the import reads each section's count from its own first column.
namespace Keyword {
inline constexpr Dravik_OPSField Word{.First = 1, .Width = 14, .Holds = "keyword", .ReadTo = 15};
inline constexpr Dravik_OPSField Count{15, 6, "record count"};
constexpr Dravik_OPSField CountReadFrom(int32_t readFrom) {
    return {.First = Count.First, .Width = Count.Width, .Holds = Count.Holds, .ReadFrom = readFrom};
}
inline constexpr Dravik_OPSField PointCount = CountReadFrom(12);
inline constexpr Dravik_OPSField NavAidCount = CountReadFrom(18);
inline constexpr Dravik_OPSField RunwayCount = CountReadFrom(18);
inline constexpr Dravik_OPSField VTOLPadCount = CountReadFrom(18);
inline constexpr Dravik_OPSField StaticPadCount = CountReadFrom(18);
inline constexpr Dravik_OPSField TrackCount = CountReadFrom(16);
inline constexpr Dravik_OPSField FlightProfileCount = CountReadFrom(16);
inline constexpr Dravik_OPSField StaticProfileCount = CountReadFrom(17);
inline constexpr Dravik_OPSField AircraftCount = CountReadFrom(18);
} // namespace Keyword

// The CASE section: the file line, then the case name line and the case notes.
namespace Case {
inline constexpr Dravik_OPSField FileName{1, 12, "file name"};
inline constexpr Dravik_OPSField Version{27, 3, "version"};
inline constexpr Dravik_OPSField Date{31, 11, "date"};
inline constexpr Dravik_OPSField Time{43, 8, "time"};
inline constexpr Dravik_OPSField NumDescriptionLines{
    .First = 55, .Width = 6, .Holds = "number", .ReadFrom = 59};
inline constexpr Dravik_OPSField Name{11, 60, "case name"};
} // namespace Case

// The AIRFIELD section: the site name line, the reference point line, its name line, the
// declination line with the site notes, the weather data line and the thirteen weather lines.
namespace Airfield {
inline constexpr Dravik_OPSField SiteName{11, 60, "site name"};
inline constexpr Dravik_OPSField ReferencePointLabel{2, 9, "label"};
inline constexpr Dravik_OPSField X{11, 10, "X"};
inline constexpr Dravik_OPSField Y{21, 10, "Y"};
inline constexpr Dravik_OPSField Elevation{31, 10, "reference point elevation"};
inline constexpr Dravik_OPSField Position{41, 40, "position"};
inline constexpr Dravik_OPSField ReferencePointName{11, 60, "reference point name"};
inline constexpr Dravik_OPSField Declination{4, 6, "magnetic declination"};
inline constexpr Dravik_OPSField DeclinationLetter{10, 1, "declination letter"};
inline constexpr Dravik_OPSField NumDailyPeriods{19, 2, "number of daily periods"};
inline constexpr Dravik_OPSField NumDescriptionLines{
    .First = 25, .Width = 6, .Holds = "number", .ReadFrom = 29};
// The weather data line, written as one text of these columns.
inline constexpr Dravik_OPSField WeatherData{1, 41, "weather data"};
} // namespace Airfield

// A weather line of the AIRFIELD section: the modelled conditions, then one line a month.
namespace Weather {
inline constexpr Dravik_OPSField Label{3, 8, "label"};
inline constexpr Dravik_OPSField Temperature{16, 4, "temperature"};
inline constexpr Dravik_OPSField TemperatureUnit{20, 1, "temperature unit"};
inline constexpr Dravik_OPSField Humidity{24, 4, "relative humidity"};
inline constexpr Dravik_OPSField HumidityUnit{28, 3, "humidity unit"};
inline constexpr Dravik_OPSField Pressure{32, 5, "pressure"};
inline constexpr Dravik_OPSField PressureUnit{37, 4, "pressure unit"};
} // namespace Weather

// A point of interest (POINT), a navigational aid (NAVAID), a VTOL pad (VTOLPAD) or a static pad
// (STATICPAD): one line each. A position is two halves of 20 columns, each an absolute angle in 19
// columns (the first always blank) and its hemisphere letter.
namespace Place {
inline constexpr Dravik_OPSField Name{1, 10, "name"};
inline constexpr Dravik_OPSField X{11, 10, "X"};
inline constexpr Dravik_OPSField Y{21, 10, "Y"};
inline constexpr Dravik_OPSField Height{31, 10, "height"};
inline constexpr Dravik_OPSField Elevation{31, 10, "elevation"};
inline constexpr Dravik_OPSField Position{41, 40, "position"};
inline constexpr Dravik_OPSField PointLongName{82, 36, "long name"};
inline constexpr Dravik_OPSField NoiseReductionOpen{119, 2, "noise reduction with windows open"};
inline constexpr Dravik_OPSField NoiseReductionClosed{122, 2, "noise reduction with windows closed"};
inline constexpr Dravik_OPSField NavAidLongName{82, 42, "long name"};
// Read only.
inline constexpr Dravik_OPSField PadLongName{82, 42, "long name"};
} // namespace Place

// A runway (RUNWAY): a line of both ends' positions in feet, then one of their geographic
// positions and the width.
namespace Runway {
inline constexpr Dravik_OPSField Name{1, 10, "name"};
inline constexpr Dravik_OPSField X1{11, 10, "X of end 1"};
inline constexpr Dravik_OPSField Y1{21, 10, "Y of end 1"};
inline constexpr Dravik_OPSField Elevation1{31, 10, "elevation of end 1"};
inline constexpr Dravik_OPSField X2{41, 10, "X of end 2"};
inline constexpr Dravik_OPSField Y2{51, 10, "Y of end 2"};
inline constexpr Dravik_OPSField Elevation2{61, 10, "elevation of end 2"};
// Read only.
inline constexpr Dravik_OPSField LongName{82, 42, "long name"};
inline constexpr Dravik_OPSField Position1{1, 40, "position of end 1"};
inline constexpr Dravik_OPSField Position2{41, 40, "position of end 2"};
inline constexpr Dravik_OPSField Width{81, 3, "width"};
} // namespace Runway

// A flight track (TRACK): its line, its description block and one line a segment.
namespace Track {
inline constexpr Dravik_OPSField Name{1, 10, "name"};
inline constexpr Dravik_OPSField Type{18, 3, "track type"};
inline constexpr Dravik_OPSField Runway{21, 10, "runway or pad name"};
inline constexpr Dravik_OPSField SecondRunway{31, 10, "runway or pad name"};
inline constexpr Dravik_OPSField PadHeading{45, 6, "initial pad heading"};
inline constexpr Dravik_OPSField NumDescriptionLines{
    .First = 55, .Width = 6, .Holds = "number", .ReadFrom = 59};
inline constexpr Dravik_OPSField NumSegments{
    .First = 65, .Width = 6, .Holds = "number of segments", .ReadFrom = 69};
// A segment line.
inline constexpr Dravik_OPSField SegmentDistance{11, 10, "segment distance"};
inline constexpr Dravik_OPSField SegmentAngle{24, 6, "segment angle"};
inline constexpr Dravik_OPSField SegmentTurn{30, 1, "turn letter"};
inline constexpr Dravik_OPSField SegmentLength{31, 10, "segment length"};
inline constexpr Dravik_OPSField TrackLength{41, 10, "track length"};
} // namespace Track

// An aircraft line of FLIGHTAC, STATICAC and the outside models' aircraft sections; the import
// passes these lines over.
namespace Aircraft {
inline constexpr Dravik_OPSField Id{1, 10, "aircraft id"};
inline constexpr Dravik_OPSField Name{11, 20, "aircraft name"};
inline constexpr Dravik_OPSField Engine{31, 20, "engine name"};
inline constexpr Dravik_OPSField NoiseSuppressor{51, 20, "noise suppressor name"};
} // namespace Aircraft

// A flight profile (FLIGHTPROF, ROTARYWINGPROF, FIXEDWINGPROF): its line, its operations line,
// its description block and one line a segment.
namespace FlightProfile {
inline constexpr Dravik_OPSField Name{1, 10, "name"};
inline constexpr Dravik_OPSField Category{11, 10, "aircraft category"};
inline constexpr Dravik_OPSField AircraftId{21, 10, "aircraft id"};
inline constexpr Dravik_OPSField StaticAircraftId{31, 10, "static aircraft id"};
inline constexpr Dravik_OPSField RunupDuration{
    .First = 48, .Width = 3, .Holds = "run-up duration", .ReadFrom = 46};
inline constexpr Dravik_OPSField RunupDurationUnit{52, 7, "duration unit"};
inline constexpr Dravik_OPSField PowerUnits{61, 10, "power units"};
// The operations line.
inline constexpr Dravik_OPSField Track{1, 10, "flight track name"};
inline constexpr Dravik_OPSField TakeoffDisplacement{11, 10, "takeoff displacement"};
inline constexpr Dravik_OPSField LandingDisplacement{21, 10, "landing displacement"};
inline constexpr Dravik_OPSField DayOperations{
    .First = 33, .Width = 8, .Holds = "day operations", .ReadFrom = 32};
inline constexpr Dravik_OPSField EveningOperations{
    .First = 43, .Width = 8, .Holds = "evening operations", .ReadFrom = 42};
inline constexpr Dravik_OPSField NightOperations{
    .First = 53, .Width = 8, .Holds = "night operations", .ReadFrom = 52};
inline constexpr Dravik_OPSField NumDescriptionLines{
    .First = 65, .Width = 6, .Holds = "number", .ReadFrom = 68};
inline constexpr Dravik_OPSField NumSegments{
    .First = 75, .Width = 6, .Holds = "number of segments", .ReadFrom = 78};
// Every segment line begins with these.
inline constexpr Dravik_OPSField SegmentDistance{11, 10, "segment distance"};
inline constexpr Dravik_OPSField SegmentHeight{21, 10, "segment height"};
} // namespace FlightProfile

// The rest of a FLIGHTPROF segment line.
namespace FlightSegment {
inline constexpr Dravik_OPSField PowerSetting{32, 9, "power setting"};
inline constexpr Dravik_OPSField Interpolation{43, 8, "interpolation"};
inline constexpr Dravik_OPSField Speed{.First = 58, .Width = 3, .Holds = "speed", .ReadFrom = 57};
inline constexpr Dravik_OPSField GroupId{71, 10, "group id"};
} // namespace FlightSegment

// The rest of a ROTARYWINGPROF segment line.
namespace RotaryWingSegment {
inline constexpr Dravik_OPSField Airspeed{31, 10, "airspeed"};
inline constexpr Dravik_OPSField YawAngle{41, 10, "yaw angle"};
inline constexpr Dravik_OPSField AngleOfAttack{51, 10, "angle of attack"};
inline constexpr Dravik_OPSField RollAngle{61, 10, "roll angle"};
inline constexpr Dravik_OPSField NacelleAngle{71, 10, "nacelle angle"};
inline constexpr Dravik_OPSField LeftDispersionWidth{101, 10, "left dispersion width"};
inline constexpr Dravik_OPSField RightDispersionWidth{111, 10, "right dispersion width"};
} // namespace RotaryWingSegment

// The rest of a FIXEDWINGPROF segment line.
namespace FixedWingSegment {
inline constexpr Dravik_OPSField PowerSetting{
    .First = 32, .Width = 9, .Holds = "power setting", .ReadFrom = 31};
inline constexpr Dravik_OPSField AircraftConfiguration{41, 10, "aircraft configuration"};
inline constexpr Dravik_OPSField Airspeed{51, 10, "airspeed"};
inline constexpr Dravik_OPSField YawAngle{61, 10, "yaw angle"};
inline constexpr Dravik_OPSField AngleOfAttack{71, 10, "angle of attack"};
inline constexpr Dravik_OPSField RollAngle{81, 10, "roll angle"};
inline constexpr Dravik_OPSField ThrustVectorAngle{91, 10, "thrust vector angle"};
inline constexpr Dravik_OPSField LeftDispersionWidth{101, 10, "left dispersion width"};
inline constexpr Dravik_OPSField RightDispersionWidth{111, 10, "right dispersion width"};
} // namespace FixedWingSegment

// A static profile (STATICPROF): its line, its description block and one line a segment.
namespace StaticProfile {
inline constexpr Dravik_OPSField Name{1, 10, "name"};
inline constexpr Dravik_OPSField AircraftId{11, 10, "static aircraft id"};
inline constexpr Dravik_OPSField StaticPad{21, 10, "static pad name"};
inline constexpr Dravik_OPSField Heading{35, 6, "heading"};
inline constexpr Dravik_OPSField NumDescriptionLines{49, 2, "number"};
inline constexpr Dravik_OPSField NumSegments{
    .First = 54, .Width = 7, .Holds = "number of segments", .ReadFrom = 59};
inline constexpr Dravik_OPSField SegmentsLabel{62, 8, "label"};
inline constexpr Dravik_OPSField PowerUnits{71, 10, "power units"};
// A segment line.
inline constexpr Dravik_OPSField PowerSetting{12, 9, "power setting"};
inline constexpr Dravik_OPSField NumEngines{23, 2, "number of engines"};
inline constexpr Dravik_OPSField Interpolation{27, 8, "interpolation"};
inline constexpr Dravik_OPSField DayOperations{37, 8, "day operations"};
inline constexpr Dravik_OPSField EveningOperations{47, 8, "evening operations"};
inline constexpr Dravik_OPSField NightOperations{57, 8, "night operations"};
inline constexpr Dravik_OPSField Duration{70, 5, "duration"};
inline constexpr Dravik_OPSField GroupId{85, 10, "group id"};
} // namespace StaticProfile

// Orvat's run-up sections (ROTARYWINGSTATICAC, ROTARYWINGSTATICPROF, FIXEDWINGSTATICAC,
// FIXEDWINGSTATICPROF), which only the writer knows: their keyword lines, whose longer keywords
// move the count, a profile's line, and the segment lines of either kind. Their aircraft lines are
// those of the other aircraft sections, their segments' operations and duration those of STATICPROF.
namespace OrvatStatic {
inline constexpr Dravik_OPSField Keyword{1, 23, "keyword"};
inline constexpr Dravik_OPSField AircraftCount{24, 4, "record count"};
inline constexpr Dravik_OPSField ProfileCount{28, 3, "record count"};
inline constexpr Dravik_OPSField Name{1, 10, "name"};
inline constexpr Dravik_OPSField AircraftId{11, 10, "aircraft id"};
inline constexpr Dravik_OPSField StaticPad{21, 10, "static pad name"};
inline constexpr Dravik_OPSField Heading{35, 6, "heading"};
inline constexpr Dravik_OPSField NumDescriptionLines{49, 2, "number"};
inline constexpr Dravik_OPSField NumSegments{59, 2, "number of segments"};
inline constexpr Dravik_OPSField SegmentsLabel{62, 8, "label"};
inline constexpr Dravik_OPSField PowerUnits{71, 10, "power units"};
inline constexpr Dravik_OPSField NumEngines{22, 2, "number of engines"};
// A fixed-wing segment line.
inline constexpr Dravik_OPSField PowerSetting{12, 9, "power setting"};
inline constexpr Dravik_OPSField AircraftConfiguration{25, 2, "aircraft configuration"};
inline constexpr Dravik_OPSField ThrustVectorAngle{28, 8, "thrust vector angle"};
// A rotary-wing segment line.
inline constexpr Dravik_OPSField Speed{13, 8, "speed"};
inline constexpr Dravik_OPSField NacelleAngle{27, 8, "nacelle angle"};
} // namespace OrvatStatic

} // namespace Dravik_OPSColumns
