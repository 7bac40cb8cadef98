/*
 * Holds the text symbols of case objects and of the case as a whole, and the contexts that put
 * text in their place. The object symbols are global records; per-type lists point to them, with a
 * null entry where Dravik_ChunkType's own symbols belong, and Dravik_AddTypeSymbols walks such a
 * list to fill a factory. The object context passes a symbol on to its chunk, while the case
 * context finds it in CaseSymbols and answers from the site, the metrics, the open file's name,
 * the clock or the application. Both tables are indexed by enum value, so rows must keep enum
 * order.
 */
#include "Dravik_Symbols.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Site.h"

#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_DateAndTime.h"

#include <cassert>

namespace {
// Default columns: S of summary tables, D of detail tables.
constexpr uint32_t S = Dravik_SymbolInfo::IncludeInSummaryTableFlag;
constexpr uint32_t D = Dravik_SymbolInfo::IncludeInDetailTableFlag;
// 1 | 2 gives 3, so IncludeInSummaryTable() and IncludeInDetailTable() both answer true. A record
// with flags 0 is still listed for its type; it is just not a default column of either table.
constexpr uint32_t SD = S | D;
} // namespace

// The seven generic records have flags 0, so none is a default column. No per-type list below
// names them: they are handed out together by Dravik_GetGenericSymbols. Their "Object" prefix
// keeps them apart from a type's own "Name" or "Notes".
const Dravik_SymbolInfo Dravik_Symbol_ObjectTypeName("ObjectTypeName",
                                                     "Type of object (\"Runway\", \"Flight Track\", etc.)", 0,
                                                     "Object Type Name");
const Dravik_SymbolInfo
    Dravik_Symbol_ObjectTypePluralName("ObjectTypePluralName",
                                       "Plural form of object type (\"Runways\", \"Flight Tracks\", etc.)", 0,
                                       "Object Type Plural Name");
const Dravik_SymbolInfo Dravik_Symbol_ObjectTypeNameAndObjectName(
    "ObjectTypeNameAndObjectName", "Type and name of object (\"Runway 32R\", \"Flight Track 16A1\", etc.)", 0,
    "Object Type Name and Object Name");
const Dravik_SymbolInfo Dravik_Symbol_ObjectName("ObjectName", "Name of object", 0, "Object Name");
const Dravik_SymbolInfo Dravik_Symbol_ObjectLongName("ObjectLongName", "Long name of object", 0,
                                                     "Object Long Name");
// Has the same heading as ObjectName, so a heading does not identify a symbol; the symbol text
// does.
const Dravik_SymbolInfo Dravik_Symbol_ObjectNames("ObjectNames", "Name and long name of object", 0,
                                                  "Object Name");
const Dravik_SymbolInfo Dravik_Symbol_ObjectNotes("ObjectNotes", "Object notes", 0, "Object Notes");

// A line break in a heading stacks its words, here "New" above "Aircraft", which keeps the column
// narrow; the description holds the wording for a single line. The three symbols of this type are
// flagged SD, so they are defaults of both tables.
const Dravik_SymbolInfo Dravik_Symbol_AircraftSubstitution_NewAircraftName("NewAircraft", "New aircraft", SD,
                                                                           "New\nAircraft");
const Dravik_SymbolInfo Dravik_Symbol_AircraftSubstitution_SubstitutionAircraft("SubstitutionAircraft",
                                                                                "Substitution aircraft", SD,
                                                                                "Substitution\nAircraft");
const Dravik_SymbolInfo Dravik_Symbol_AircraftSubstitution_Notes("Notes", "Notes", SD, "Notes");

// Symbol texts are unique within a type, not across types: "Name" comes back in nearly every block
// below. A text therefore has to be looked up in the list of the right type, and the type is part
// of the C++ name to keep the records apart.
const Dravik_SymbolInfo Dravik_Symbol_PointOfInterest_Name("Name", "Name", 0, "Name");
const Dravik_SymbolInfo Dravik_Symbol_PointOfInterest_LongName("LongName", "Long name", 0, "Long Name");
// Name and Names share the heading "Name", and just one of them has the S flag, so the default
// summary table gets a single name column. Here it is the form with the long name. No record for
// an object's own name has the D flag, in this block or the later ones.
const Dravik_SymbolInfo Dravik_Symbol_PointOfInterest_Names("Names", "Name and long name", S, "Name");
const Dravik_SymbolInfo Dravik_Symbol_PointOfInterest_Notes("Notes", "Notes", D, "Notes");
// The units are themselves a symbol in braces. The case context further down answers
// ShortDistanceUnits with the name of the metrics' default unit, so the unit follows the case's
// settings: where that name is "ft", the heights are labelled "ft".
const Dravik_SymbolInfo Dravik_Symbol_PointOfInterest_Height("Height", "Height", SD, "Height",
                                                             "{ShortDistanceUnits}");
const Dravik_SymbolInfo Dravik_Symbol_PointOfInterest_Location("Location", "Location", D, "Location");
// The units here are the fixed text "dB", not a symbol in braces, so the case's metrics have no
// influence on them. The heading falls into four lines: "Noise", "Reduction,", "Windows" and
// "Open".
const Dravik_SymbolInfo
    Dravik_Symbol_PointOfInterest_NoiseReduction_WindowsOpen("NoiseReductionWindowsOpen",
                                                             "Noise reduction, windows open", D,
                                                             "Noise\nReduction,\nWindows\nOpen", "dB");
const Dravik_SymbolInfo
    Dravik_Symbol_PointOfInterest_NoiseReduction_WindowsClosed("NoiseReductionWindowsClosed",
                                                               "Noise reduction, windows closed", D,
                                                               "Noise\nReduction,\nWindows\nClosed", "dB");

// Differs from the point of interest in having no height, and its location is a default of the
// summary table as well as of the detail table.
const Dravik_SymbolInfo Dravik_Symbol_NavAid_Name("Name", "Name", 0, "Name");
const Dravik_SymbolInfo Dravik_Symbol_NavAid_LongName("LongName", "Long name", 0, "Long Name");
const Dravik_SymbolInfo Dravik_Symbol_NavAid_Names("Names", "Name and long name", S, "Name");
const Dravik_SymbolInfo Dravik_Symbol_NavAid_Notes("Notes", "Notes", D, "Notes");
const Dravik_SymbolInfo Dravik_Symbol_NavAid_Location("Location", "Location", SD, "Location");

// The same texts and flags as for a point of interest, without the two noise reductions: the
// height is in both default tables, the location in the detail table.
const Dravik_SymbolInfo Dravik_Symbol_Target_Name("Name", "Name", 0, "Name");
const Dravik_SymbolInfo Dravik_Symbol_Target_LongName("LongName", "Long name", 0, "Long Name");
const Dravik_SymbolInfo Dravik_Symbol_Target_Names("Names", "Name and long name", S, "Name");
const Dravik_SymbolInfo Dravik_Symbol_Target_Notes("Notes", "Notes", D, "Notes");
const Dravik_SymbolInfo Dravik_Symbol_Target_Height("Height", "Height", SD, "Height", "{ShortDistanceUnits}");
const Dravik_SymbolInfo Dravik_Symbol_Target_Location("Location", "Location", D, "Location");

// These records match those of the navigational aid in text, flags and heading, yet stay separate,
// since each list points to its own type's records. A flag changed here leaves the default columns
// of navigational aids as they are.
const Dravik_SymbolInfo Dravik_Symbol_Waypoint_Name("Name", "Name", 0, "Name");
const Dravik_SymbolInfo Dravik_Symbol_Waypoint_LongName("LongName", "Long name", 0, "Long Name");
const Dravik_SymbolInfo Dravik_Symbol_Waypoint_Names("Names", "Name and long name", S, "Name");
const Dravik_SymbolInfo Dravik_Symbol_Waypoint_Notes("Notes", "Notes", D, "Notes");
const Dravik_SymbolInfo Dravik_Symbol_Waypoint_Location("Location", "Location", SD, "Location");

// A radial has no long-name symbol, so there is no Names form either, and Name itself carries the
// S flag.
const Dravik_SymbolInfo Dravik_Symbol_Radial_Name("Name", "Name", S, "Name");
const Dravik_SymbolInfo Dravik_Symbol_Radial_Notes("Notes", "Notes", D, "Notes");
// An object that refers to another offers the other's name in two forms under one heading. The
// short form is flagged S and the form with the long name D, so each default table shows one
// "NavAid" column. Flagging either SD would put two columns with the same heading side by side in
// one of the tables.
const Dravik_SymbolInfo Dravik_Symbol_Radial_NavAidName("NavAidName", "Navigational aid name", S, "NavAid");
const Dravik_SymbolInfo Dravik_Symbol_Radial_NavAidNames("NavAidNames", "Navigational aid name and long name",
                                                         D, "NavAid");
// The escape is the byte B0, the degree sign in Latin-1. A hex escape takes in as many hex digits
// as follow it, so a text that went straight on with a digit or a letter from a to f would be read
// as part of the escape; here the space ends it.
const Dravik_SymbolInfo Dravik_Symbol_Radial_Heading("Heading", "Heading", SD, "Heading", "\xB0 mag");

const Dravik_SymbolInfo Dravik_Symbol_Arc_Name("Name", "Name", S, "Name");
const Dravik_SymbolInfo Dravik_Symbol_Arc_Notes("Notes", "Notes", D, "Notes");
const Dravik_SymbolInfo Dravik_Symbol_Arc_NavAidName("NavAidName", "Navigational aid name", S, "NavAid");
const Dravik_SymbolInfo Dravik_Symbol_Arc_NavAidNames("NavAidNames", "Navigational aid name and long name", D,
                                                      "NavAid");
const Dravik_SymbolInfo Dravik_Symbol_Arc_Heading("Heading", "Heading", SD, "Heading", "\xB0 mag");
// The heading above is a direction and is marked "mag"; the angle is a plain size in degrees, so
// its units are the degree sign alone.
const Dravik_SymbolInfo Dravik_Symbol_Arc_Angle("Angle", "Angle", SD, "Angle", "\xB0");
const Dravik_SymbolInfo Dravik_Symbol_Arc_Radius("Radius", "Radius", SD, "Radius", "{LongDistanceUnits}");

const Dravik_SymbolInfo Dravik_Symbol_AvoidanceArea_Name("Name", "Name", 0, "Name");
const Dravik_SymbolInfo Dravik_Symbol_AvoidanceArea_LongName("LongName", "Long name", 0, "Long Name");
const Dravik_SymbolInfo Dravik_Symbol_AvoidanceArea_Names("Names", "Name and long name", S, "Name");
const Dravik_SymbolInfo Dravik_Symbol_AvoidanceArea_Notes("Notes", "Notes", D, "Notes");
const Dravik_SymbolInfo Dravik_Symbol_AvoidanceArea_Location("Location", "Location", SD, "Location");
// One table can mix units: the radius is in long distance units and the ceiling, just below, in
// short ones. Each column carries its own units symbol, so a change of one default unit in the
// metrics leaves the other column as it is.
const Dravik_SymbolInfo Dravik_Symbol_AvoidanceArea_Radius("Radius", "Radius", SD, "Radius",
                                                           "{LongDistanceUnits}");
const Dravik_SymbolInfo Dravik_Symbol_AvoidanceArea_Ceiling("Ceiling", "Ceiling", SD, "Ceiling",
                                                            "{ShortDistanceUnits}");

// For a runway the S flag sits on Name and not on Names, the reverse of the pads and points above
// and below, so the default summary shows the short name alone. To show the long name too, move
// the flag; setting it on both gives two columns headed "Name".
const Dravik_SymbolInfo Dravik_Symbol_Runway_Name("Name", "Name", S, "Name");
const Dravik_SymbolInfo Dravik_Symbol_Runway_LongName("LongName", "Long name", 0, "Long Name");
const Dravik_SymbolInfo Dravik_Symbol_Runway_Names("Names", "Name and long name", 0, "Name");
const Dravik_SymbolInfo Dravik_Symbol_Runway_Notes("Notes", "Notes", D, "Notes");
// Width and length are both in short distance units, unlike the length of a military training
// route, which is in long ones. The same symbol text can thus stand for different units in
// different types.
const Dravik_SymbolInfo Dravik_Symbol_Runway_Width("Width", "Width", SD, "Width", "{ShortDistanceUnits}");
const Dravik_SymbolInfo Dravik_Symbol_Runway_Length("Length", "Length", SD, "Length", "{ShortDistanceUnits}");
const Dravik_SymbolInfo Dravik_Symbol_Runway_Heading("Heading", "Heading", SD, "Heading", "\xB0 mag");
// Locations and elevations of the two ends are flagged D, so by default the summary table keeps to
// width, length and heading beside the name.
const Dravik_SymbolInfo Dravik_Symbol_Runway_StartLocation("StartLocation", "Start location", D,
                                                           "Start\nLocation");
const Dravik_SymbolInfo Dravik_Symbol_Runway_EndLocation("EndLocation", "End location", D, "End\nLocation");
const Dravik_SymbolInfo Dravik_Symbol_Runway_StartElevation("StartElevation", "Start elevation", D,
                                                            "Start\nElevation", "{ShortDistanceUnits}");
const Dravik_SymbolInfo Dravik_Symbol_Runway_EndElevation("EndElevation", "End elevation", D,
                                                          "End\nElevation", "{ShortDistanceUnits}");

// Back to the pattern of a point: Names is in the summary table, Name and LongName are there to be
// chosen. The pad has one location and one elevation, both defaults of both tables, where a runway
// has a pair of each for the detail table.
const Dravik_SymbolInfo Dravik_Symbol_VTOLPad_Name("Name", "Name", 0, "Name");
const Dravik_SymbolInfo Dravik_Symbol_VTOLPad_LongName("LongName", "Long name", 0, "Long Name");
const Dravik_SymbolInfo Dravik_Symbol_VTOLPad_Names("Names", "Name and long name", S, "Name");
const Dravik_SymbolInfo Dravik_Symbol_VTOLPad_Notes("Notes", "Notes", D, "Notes");
const Dravik_SymbolInfo Dravik_Symbol_VTOLPad_Location("Location", "Location", SD, "Location");
const Dravik_SymbolInfo Dravik_Symbol_VTOLPad_Elevation("Elevation", "Elevation", SD, "Elevation",
                                                        "{ShortDistanceUnits}");

const Dravik_SymbolInfo Dravik_Symbol_FlightTrack_Name("Name", "Name", S, "Name");
const Dravik_SymbolInfo Dravik_Symbol_FlightTrack_LongName("LongName", "Long name", 0, "Long Name");
const Dravik_SymbolInfo Dravik_Symbol_FlightTrack_Names("Names", "Name and long name", 0, "Name");
const Dravik_SymbolInfo Dravik_Symbol_FlightTrack_Notes("Notes", "Notes", D, "Notes");
// The text in brackets belongs to the description alone; the symbol to write is "TrackType".
const Dravik_SymbolInfo Dravik_Symbol_FlightTrack_TrackType("TrackType",
                                                            "Track type (arrival, departure, etc.)", SD,
                                                            "Track\nType");
// One symbol serves tracks from runways and from VTOL pads, so a table of flight tracks needs one
// column for both. As with the radial's navigational aid, the short form is for the summary and
// the long form for the detail table.
const Dravik_SymbolInfo Dravik_Symbol_FlightTrack_RunwayOrPadName("RunwayOrPadName",
                                                                  "Runway or VTOL pad name", S, "Runway/Pad");
const Dravik_SymbolInfo Dravik_Symbol_FlightTrack_RunwayOrPadNames("RunwayOrPadNames",
                                                                   "Runway or VTOL pad name and long name", D,
                                                                   "Runway/Pad");
// The value of this symbol is a whole table inside one cell, which is why it is flagged for the
// detail table and not for the summary.
const Dravik_SymbolInfo Dravik_Symbol_FlightTrack_TrackSegmentTable("TrackSegmentTable",
                                                                    "Flight track segment table", D,
                                                                    "Track\nSegments");

const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_Name("Name", "Name", S, "Name");
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_LongName("LongName", "Long name", 0, "Long Name");
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_Names("Names", "Name and long name", 0, "Name");
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_Notes("Notes", "Notes", D, "Notes");
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_DayOps("DayOps", "Number of day operations", SD,
                                                           "Day\nOps");
// Day and night operations are default columns but evening operations are not, here and for the
// training profile. The symbol has to be asked for by name, and a default table does not show that
// evening figures exist.
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_EveningOps("EveningOps", "Number of evening operations",
                                                               0, "Evening\nOps");
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_NightOps("NightOps", "Number of night operations", SD,
                                                             "Night\nOps");
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_Aircraft("Aircraft", "Aircraft", SD, "Aircraft");
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_Engine("Engine", "Engine", D, "Engine");
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_PowerUnits("PowerUnits", "Power units", 0,
                                                               "Power\nUnits");
// Flags 0, although the flight track has the same symbol as a summary default: the profile's
// summary names the track instead. In the detail table the runway or pad and the track both
// appear, in their long forms.
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_RunwayOrPadName("RunwayOrPadName",
                                                                    "Runway or VTOL pad name", 0,
                                                                    "Runway/Pad");
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_RunwayOrPadNames("RunwayOrPadNames",
                                                                     "Runway or VTOL pad name and long name",
                                                                     D, "Runway/Pad");
// The C++ name says TrackName while the symbol text is "FlightTrackName". The text is what
// documents contain, so the variable can be renamed freely but a changed text would leave existing
// documents with a symbol that is no longer found.
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_TrackName("FlightTrackName", "Flight track name", S,
                                                              "Track");
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_TrackNames("FlightTrackNames",
                                                               "Flight track name and long name", D, "Track");
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_TakeoffRollRunupTime("TakeoffRollRunupTime",
                                                                         "Takeoff roll runup time", D,
                                                                         "Runup\nTime", "{ElapsedTimeUnits}");
// Shares its heading with TakeoffRollRunupTime but gives a description in words, so it has no
// units of its own. With flags 0 it stays out of the default tables, and the heading "Runup Time"
// appears once there.
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_TakeoffRollRunupTimeDescription(
    "TakeoffRollRunupTimeDescription",
    "Description of takeoff roll runup time: displayed only for departures", 0, "Runup\nTime");
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_TakeoffDisplacement("TakeoffDisplacement",
                                                                        "Takeoff displacement", D,
                                                                        "Takeoff\nDisplacement",
                                                                        "{ShortDistanceUnits}");
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_LandingDisplacement("LandingDisplacement",
                                                                        "Landing displacement", D,
                                                                        "Landing\nDisplacement",
                                                                        "{ShortDistanceUnits}");
// The flight track has the same symbol flagged D, the profile has it with flags 0. A profile's
// default detail table therefore shows the profile's own segments, from the next symbol, and the
// track's segments only on request.
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_TrackSegmentTable("TrackSegmentTable",
                                                                      "Flight track segment table", 0,
                                                                      "Track\nSegments");
const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_ProfileSegmentTable("ProfileSegmentTable",
                                                                        "Flight profile segment table", D,
                                                                        "Profile Segments");

// Floor, ceiling and area are defaults of both tables. The two heights use the short distance unit
// and the area has a unit symbol of its own, so the three columns draw on two settings of the
// metrics.
const Dravik_SymbolInfo Dravik_Symbol_MilitaryOperatingArea_Name("Name", "Name", 0, "Name");
const Dravik_SymbolInfo Dravik_Symbol_MilitaryOperatingArea_LongName("LongName", "Long name", 0, "Long Name");
const Dravik_SymbolInfo Dravik_Symbol_MilitaryOperatingArea_Names("Names", "Name and long name", S, "Name");
const Dravik_SymbolInfo Dravik_Symbol_MilitaryOperatingArea_Notes("Notes", "Notes", D, "Notes");
const Dravik_SymbolInfo Dravik_Symbol_MilitaryOperatingArea_Floor("Floor", "Floor", SD, "Floor",
                                                                  "{ShortDistanceUnits}");
const Dravik_SymbolInfo Dravik_Symbol_MilitaryOperatingArea_Ceiling("Ceiling", "Ceiling", SD, "Ceiling",
                                                                    "{ShortDistanceUnits}");
const Dravik_SymbolInfo Dravik_Symbol_MilitaryOperatingArea_Area("Area", "Area", SD, "Area", "{AreaUnits}");

const Dravik_SymbolInfo Dravik_Symbol_MilitaryTrainingRoute_Name("Name", "Name", 0, "Name");
const Dravik_SymbolInfo Dravik_Symbol_MilitaryTrainingRoute_LongName("LongName", "Long name", 0, "Long Name");
const Dravik_SymbolInfo Dravik_Symbol_MilitaryTrainingRoute_Names("Names", "Name and long name", S, "Name");
const Dravik_SymbolInfo Dravik_Symbol_MilitaryTrainingRoute_Notes("Notes", "Notes", D, "Notes");
// Long distance units, where a runway's length has short ones, though symbol, description and
// heading are the same.
const Dravik_SymbolInfo Dravik_Symbol_MilitaryTrainingRoute_Length("Length", "Length", SD, "Length",
                                                                   "{LongDistanceUnits}");

const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_Name("Name", "Name", S, "Name");
const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_LongName("LongName", "Long name", 0, "Long Name");
const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_Names("Names", "Name and long name", 0, "Name");
const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_Notes("Notes", "Notes", D, "Notes");
// The symbol is "DayOps", as for a flight profile, but the number is annual. The heading says so
// on a line of its own, "Annual", "Day", "Ops", because the symbol text does not tell the two
// apart.
const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_DayOps("DayOps", "Number of annual day operations", SD,
                                                             "Annual\nDay\nOps");
const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_EveningOps("EveningOps",
                                                                 "Number of annual evening operations", 0,
                                                                 "Annual\nEvening\nOps");
const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_NightOps("NightOps",
                                                               "Number of annual night operations", SD,
                                                               "Annual\nNight\nOps");
const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_Aircraft("Aircraft", "Aircraft", SD, "Aircraft");
const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_Engine("Engine", "Engine", D, "Engine");
const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_PowerUnits("PowerUnits", "Power units", 0,
                                                                 "Power\nUnits");
// The value already includes its units, as the description says, so the record passes none; a
// units text here would name the unit twice. The airspeed below is the opposite case: a bare
// number with its units in the record.
const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_PowerSetting("PowerSetting",
                                                                   "Power setting, including units", SD,
                                                                   "Power\nSetting");
const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_Airspeed("Airspeed", "Airspeed", SD, "Airspeed",
                                                               "{AirspeedUnits}");
const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_Type("ProfileType", "Profile type (MOA or MTR)", SD,
                                                           "Profile\nType");
// Military operating areas and training routes share this column, and ProfileType before it tells
// which of the two a name belongs to. Short form in the summary, long form in the detail table, as
// for other links.
const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_AreaOrRouteName("AreaOrRouteName", "Area or Route name",
                                                                      S, "Area or\nRoute");
const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_AreaOrRouteNames("AreaOrRouteNames",
                                                                       "Area or Route name and long name", D,
                                                                       "Area or\nRoute");
const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_AltitudeBandTable("AltitudeBandTable",
                                                                        "Altitude band table", D,
                                                                        "Altitude\nBands");

const Dravik_SymbolInfo Dravik_Symbol_AttackRun_Name("Name", "Name", S, "Name");
const Dravik_SymbolInfo Dravik_Symbol_AttackRun_LongName("LongName", "Long name", 0, "Long Name");
const Dravik_SymbolInfo Dravik_Symbol_AttackRun_Names("Names", "Name and long name", 0, "Name");
const Dravik_SymbolInfo Dravik_Symbol_AttackRun_Notes("Notes", "Notes", D, "Notes");
// The link to the target follows the pattern of the other links: TargetName for the summary,
// TargetNames for the detail table, one heading for both.
const Dravik_SymbolInfo Dravik_Symbol_AttackRun_TargetName("TargetName", "Target name", S, "Target");
const Dravik_SymbolInfo Dravik_Symbol_AttackRun_TargetNames("TargetNames", "Target name and long name", D,
                                                            "Target");
const Dravik_SymbolInfo Dravik_Symbol_AttackRun_Aircraft("Aircraft", "Aircraft", SD, "Aircraft");
const Dravik_SymbolInfo Dravik_Symbol_AttackRun_Munition("Munition", "Munition", SD, "Munition");

// Texts, flags and units are those of the VTOL pad, held in records of their own so that either
// type can change without the other.
const Dravik_SymbolInfo Dravik_Symbol_StaticPad_Name("Name", "Name", 0, "Name");
const Dravik_SymbolInfo Dravik_Symbol_StaticPad_LongName("LongName", "Long name", 0, "Long Name");
const Dravik_SymbolInfo Dravik_Symbol_StaticPad_Names("Names", "Name and long name", S, "Name");
const Dravik_SymbolInfo Dravik_Symbol_StaticPad_Notes("Notes", "Notes", D, "Notes");
const Dravik_SymbolInfo Dravik_Symbol_StaticPad_Location("Location", "Location", SD, "Location");
const Dravik_SymbolInfo Dravik_Symbol_StaticPad_Elevation("Elevation", "Elevation", SD, "Elevation",
                                                          "{ShortDistanceUnits}");

const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Name("Name", "Name", S, "Name");
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_LongName("LongName", "Long name", 0, "Long Name");
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Names("Names", "Name and long name", 0, "Name");
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Notes("Notes", "Notes", D, "Notes");
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Aircraft("Aircraft", "Aircraft", SD, "Aircraft");
// For a static profile the engine is a default of the summary too; flight and training profiles
// keep it to the detail table.
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Engine("Engine", "Engine", SD, "Engine");
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_NoiseSuppressor("NoiseSuppressor", "Noise suppressor", SD,
                                                                    "Suppressor");
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_PadName("PadName", "Static pad name", S, "Pad");
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_PadNames("PadNames", "Static pad name and long name", D,
                                                             "Pad");
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Location("Location", "Location", 0, "Location");
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Heading("Heading", "Heading", SD, "Heading", "\xB0 mag");
const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_ProfileSegmentTable("ProfileSegmentTable",
                                                                        "Static profile segment table", D,
                                                                        "Profile\nSegments");

// An event's Name is no default column, and the type has no long-name or Names symbol. The default
// summary tells events apart by type, date and contact.
const Dravik_SymbolInfo Dravik_Symbol_HistoryEvent_Name("Name", "Name", 0, "Name");
const Dravik_SymbolInfo Dravik_Symbol_HistoryEvent_Notes("Notes", "Notes", D, "Notes");
const Dravik_SymbolInfo Dravik_Symbol_HistoryEvent_EventType("EventType", "Event type", S, "Event\nType");
const Dravik_SymbolInfo Dravik_Symbol_HistoryEvent_EventDate("EventDate", "Event date", S, "Event\nDate");
// The time alone, and the date with the time, are offered with flags 0; by default the summary
// gives the date without the time.
const Dravik_SymbolInfo Dravik_Symbol_HistoryEvent_EventTime("EventTime", "Event time", 0, "Event\nTime");
const Dravik_SymbolInfo Dravik_Symbol_HistoryEvent_EventDateAndTime("EventDateAndTime", "Event date and time",
                                                                    0, "Event\nDate\\Time");
const Dravik_SymbolInfo Dravik_Symbol_HistoryEvent_EventContact("EventContact", "Event contact", SD,
                                                                "Event\nContact");

namespace {
// The null entry in a list is a marker, not an end: Dravik_AddTypeSymbols puts Dravik_ChunkType's
// own symbols in its place and then goes on. Each of the 19 lists has exactly one. Without it a
// type would lose those symbols, and a second one would add them twice. Here it stands last, so
// they follow the type's own.
const Dravik_SymbolInfo *const List_AircraftSubstitution[] = {
    &Dravik_Symbol_AircraftSubstitution_NewAircraftName,
    &Dravik_Symbol_AircraftSubstitution_SubstitutionAircraft, &Dravik_Symbol_AircraftSubstitution_Notes,
    nullptr};
// The order of the entries is the order in which symbols are added: the four name and notes
// symbols, then those of Dravik_ChunkType, then height, location and noise reductions. A loop that
// took the null for the end would lose the last four.
const Dravik_SymbolInfo *const List_PointOfInterest[] = {
    &Dravik_Symbol_PointOfInterest_Name,
    &Dravik_Symbol_PointOfInterest_LongName,
    &Dravik_Symbol_PointOfInterest_Names,
    &Dravik_Symbol_PointOfInterest_Notes,
    nullptr,
    &Dravik_Symbol_PointOfInterest_Height,
    &Dravik_Symbol_PointOfInterest_Location,
    &Dravik_Symbol_PointOfInterest_NoiseReduction_WindowsOpen,
    &Dravik_Symbol_PointOfInterest_NoiseReduction_WindowsClosed};
const Dravik_SymbolInfo *const List_NavAid[] = {&Dravik_Symbol_NavAid_Name,
                                                &Dravik_Symbol_NavAid_LongName,
                                                &Dravik_Symbol_NavAid_Names,
                                                &Dravik_Symbol_NavAid_Notes,
                                                nullptr,
                                                &Dravik_Symbol_NavAid_Location};
const Dravik_SymbolInfo *const List_Target[] = {&Dravik_Symbol_Target_Name,
                                                &Dravik_Symbol_Target_LongName,
                                                &Dravik_Symbol_Target_Names,
                                                &Dravik_Symbol_Target_Notes,
                                                nullptr,
                                                &Dravik_Symbol_Target_Height,
                                                &Dravik_Symbol_Target_Location};
const Dravik_SymbolInfo *const List_Waypoint[] = {&Dravik_Symbol_Waypoint_Name,
                                                  &Dravik_Symbol_Waypoint_LongName,
                                                  &Dravik_Symbol_Waypoint_Names,
                                                  &Dravik_Symbol_Waypoint_Notes,
                                                  nullptr,
                                                  &Dravik_Symbol_Waypoint_Location};
// The marker is last, as in the list for arcs, so heading and link come ahead of
// Dravik_ChunkType's symbols. A symbol added behind the null would land after those.
const Dravik_SymbolInfo *const List_Radial[] = {
    &Dravik_Symbol_Radial_Name,        &Dravik_Symbol_Radial_Notes,   &Dravik_Symbol_Radial_NavAidName,
    &Dravik_Symbol_Radial_NavAidNames, &Dravik_Symbol_Radial_Heading, nullptr};
const Dravik_SymbolInfo *const List_Arc[] = {&Dravik_Symbol_Arc_Name,       &Dravik_Symbol_Arc_Notes,
                                             &Dravik_Symbol_Arc_NavAidName, &Dravik_Symbol_Arc_NavAidNames,
                                             &Dravik_Symbol_Arc_Heading,    &Dravik_Symbol_Arc_Angle,
                                             &Dravik_Symbol_Arc_Radius,     nullptr};
const Dravik_SymbolInfo *const List_AvoidanceArea[] = {&Dravik_Symbol_AvoidanceArea_Name,
                                                       &Dravik_Symbol_AvoidanceArea_LongName,
                                                       &Dravik_Symbol_AvoidanceArea_Names,
                                                       &Dravik_Symbol_AvoidanceArea_Notes,
                                                       nullptr,
                                                       &Dravik_Symbol_AvoidanceArea_Location,
                                                       &Dravik_Symbol_AvoidanceArea_Radius,
                                                       &Dravik_Symbol_AvoidanceArea_Ceiling};
// A record defined above is not offered until it is also entered here. The order is free of the
// flags: Names is listed beside Name and LongName although it is no default for runways.
const Dravik_SymbolInfo *const List_Runway[] = {&Dravik_Symbol_Runway_Name,
                                                &Dravik_Symbol_Runway_LongName,
                                                &Dravik_Symbol_Runway_Names,
                                                &Dravik_Symbol_Runway_Notes,
                                                nullptr,
                                                &Dravik_Symbol_Runway_Width,
                                                &Dravik_Symbol_Runway_Length,
                                                &Dravik_Symbol_Runway_Heading,
                                                &Dravik_Symbol_Runway_StartLocation,
                                                &Dravik_Symbol_Runway_EndLocation,
                                                &Dravik_Symbol_Runway_StartElevation,
                                                &Dravik_Symbol_Runway_EndElevation};
const Dravik_SymbolInfo *const List_VTOLPad[] = {&Dravik_Symbol_VTOLPad_Name,
                                                 &Dravik_Symbol_VTOLPad_LongName,
                                                 &Dravik_Symbol_VTOLPad_Names,
                                                 &Dravik_Symbol_VTOLPad_Notes,
                                                 nullptr,
                                                 &Dravik_Symbol_VTOLPad_Location,
                                                 &Dravik_Symbol_VTOLPad_Elevation};
// The track type stands before the marker, so five of the track's own symbols come first and the
// runway and segment symbols follow Dravik_ChunkType's.
const Dravik_SymbolInfo *const List_FlightTrack[] = {&Dravik_Symbol_FlightTrack_Name,
                                                     &Dravik_Symbol_FlightTrack_LongName,
                                                     &Dravik_Symbol_FlightTrack_Names,
                                                     &Dravik_Symbol_FlightTrack_Notes,
                                                     &Dravik_Symbol_FlightTrack_TrackType,
                                                     nullptr,
                                                     &Dravik_Symbol_FlightTrack_RunwayOrPadName,
                                                     &Dravik_Symbol_FlightTrack_RunwayOrPadNames,
                                                     &Dravik_Symbol_FlightTrack_TrackSegmentTable};
// Ten symbols stand before the marker, down to PowerUnits, and ten after it. Runway, track,
// takeoff, landing and segment symbols thus come after Dravik_ChunkType's.
const Dravik_SymbolInfo *const List_FlightProfile[] = {
    &Dravik_Symbol_FlightProfile_Name,
    &Dravik_Symbol_FlightProfile_LongName,
    &Dravik_Symbol_FlightProfile_Names,
    &Dravik_Symbol_FlightProfile_Notes,
    &Dravik_Symbol_FlightProfile_DayOps,
    &Dravik_Symbol_FlightProfile_EveningOps,
    &Dravik_Symbol_FlightProfile_NightOps,
    &Dravik_Symbol_FlightProfile_Aircraft,
    &Dravik_Symbol_FlightProfile_Engine,
    &Dravik_Symbol_FlightProfile_PowerUnits,
    nullptr,
    &Dravik_Symbol_FlightProfile_RunwayOrPadName,
    &Dravik_Symbol_FlightProfile_RunwayOrPadNames,
    &Dravik_Symbol_FlightProfile_TrackName,
    &Dravik_Symbol_FlightProfile_TrackNames,
    &Dravik_Symbol_FlightProfile_TakeoffRollRunupTime,
    &Dravik_Symbol_FlightProfile_TakeoffRollRunupTimeDescription,
    &Dravik_Symbol_FlightProfile_TakeoffDisplacement,
    &Dravik_Symbol_FlightProfile_LandingDisplacement,
    &Dravik_Symbol_FlightProfile_TrackSegmentTable,
    &Dravik_Symbol_FlightProfile_ProfileSegmentTable};
const Dravik_SymbolInfo *const List_MilitaryOperatingArea[] = {&Dravik_Symbol_MilitaryOperatingArea_Name,
                                                               &Dravik_Symbol_MilitaryOperatingArea_LongName,
                                                               &Dravik_Symbol_MilitaryOperatingArea_Names,
                                                               &Dravik_Symbol_MilitaryOperatingArea_Notes,
                                                               nullptr,
                                                               &Dravik_Symbol_MilitaryOperatingArea_Floor,
                                                               &Dravik_Symbol_MilitaryOperatingArea_Ceiling,
                                                               &Dravik_Symbol_MilitaryOperatingArea_Area};
const Dravik_SymbolInfo *const List_MilitaryTrainingRoute[] = {&Dravik_Symbol_MilitaryTrainingRoute_Name,
                                                               &Dravik_Symbol_MilitaryTrainingRoute_LongName,
                                                               &Dravik_Symbol_MilitaryTrainingRoute_Names,
                                                               &Dravik_Symbol_MilitaryTrainingRoute_Notes,
                                                               nullptr,
                                                               &Dravik_Symbol_MilitaryTrainingRoute_Length};
// Twelve symbols stand before the marker, the first ten with the same symbol texts as in the
// flight profile's list, then power setting and airspeed. Type, area or route and altitude bands
// follow it.
const Dravik_SymbolInfo *const List_TrainingProfile[] = {&Dravik_Symbol_TrainingProfile_Name,
                                                         &Dravik_Symbol_TrainingProfile_LongName,
                                                         &Dravik_Symbol_TrainingProfile_Names,
                                                         &Dravik_Symbol_TrainingProfile_Notes,
                                                         &Dravik_Symbol_TrainingProfile_DayOps,
                                                         &Dravik_Symbol_TrainingProfile_EveningOps,
                                                         &Dravik_Symbol_TrainingProfile_NightOps,
                                                         &Dravik_Symbol_TrainingProfile_Aircraft,
                                                         &Dravik_Symbol_TrainingProfile_Engine,
                                                         &Dravik_Symbol_TrainingProfile_PowerUnits,
                                                         &Dravik_Symbol_TrainingProfile_PowerSetting,
                                                         &Dravik_Symbol_TrainingProfile_Airspeed,
                                                         nullptr,
                                                         &Dravik_Symbol_TrainingProfile_Type,
                                                         &Dravik_Symbol_TrainingProfile_AreaOrRouteName,
                                                         &Dravik_Symbol_TrainingProfile_AreaOrRouteNames,
                                                         &Dravik_Symbol_TrainingProfile_AltitudeBandTable};
const Dravik_SymbolInfo *const List_AttackRun[] = {&Dravik_Symbol_AttackRun_Name,
                                                   &Dravik_Symbol_AttackRun_LongName,
                                                   &Dravik_Symbol_AttackRun_Names,
                                                   &Dravik_Symbol_AttackRun_Notes,
                                                   &Dravik_Symbol_AttackRun_TargetName,
                                                   &Dravik_Symbol_AttackRun_TargetNames,
                                                   &Dravik_Symbol_AttackRun_Aircraft,
                                                   &Dravik_Symbol_AttackRun_Munition,
                                                   nullptr};
const Dravik_SymbolInfo *const List_StaticPad[] = {&Dravik_Symbol_StaticPad_Name,
                                                   &Dravik_Symbol_StaticPad_LongName,
                                                   &Dravik_Symbol_StaticPad_Names,
                                                   &Dravik_Symbol_StaticPad_Notes,
                                                   nullptr,
                                                   &Dravik_Symbol_StaticPad_Location,
                                                   &Dravik_Symbol_StaticPad_Elevation};
// Unlike the other two profile lists, this one has its marker straight after the notes, so
// aircraft and engine come after Dravik_ChunkType's symbols and not before them.
const Dravik_SymbolInfo *const List_StaticProfile[] = {&Dravik_Symbol_StaticProfile_Name,
                                                       &Dravik_Symbol_StaticProfile_LongName,
                                                       &Dravik_Symbol_StaticProfile_Names,
                                                       &Dravik_Symbol_StaticProfile_Notes,
                                                       nullptr,
                                                       &Dravik_Symbol_StaticProfile_Aircraft,
                                                       &Dravik_Symbol_StaticProfile_Engine,
                                                       &Dravik_Symbol_StaticProfile_NoiseSuppressor,
                                                       &Dravik_Symbol_StaticProfile_PadName,
                                                       &Dravik_Symbol_StaticProfile_PadNames,
                                                       &Dravik_Symbol_StaticProfile_Location,
                                                       &Dravik_Symbol_StaticProfile_Heading,
                                                       &Dravik_Symbol_StaticProfile_ProfileSegmentTable};
const Dravik_SymbolInfo *const List_HistoryEvent[] = {
    &Dravik_Symbol_HistoryEvent_Name,         &Dravik_Symbol_HistoryEvent_Notes,
    &Dravik_Symbol_HistoryEvent_EventType,    &Dravik_Symbol_HistoryEvent_EventDate,
    &Dravik_Symbol_HistoryEvent_EventTime,    &Dravik_Symbol_HistoryEvent_EventDateAndTime,
    &Dravik_Symbol_HistoryEvent_EventContact, nullptr};

// Row n must be the list whose Dravik_SymbolListId has the value n, because Dravik_GetSymbolList
// uses the id as the index. A new type needs its enum value and its row at the same position; a
// row put in elsewhere shifts the ones behind it.
const Dravik_SymbolList Lists[] = {
    {Dravik_SymbolListId::AircraftSubstitution, List_AircraftSubstitution},
    {Dravik_SymbolListId::PointOfInterest, List_PointOfInterest},
    {Dravik_SymbolListId::NavAid, List_NavAid},
    {Dravik_SymbolListId::Target, List_Target},
    {Dravik_SymbolListId::Waypoint, List_Waypoint},
    {Dravik_SymbolListId::Radial, List_Radial},
    {Dravik_SymbolListId::Arc, List_Arc},
    {Dravik_SymbolListId::AvoidanceArea, List_AvoidanceArea},
    {Dravik_SymbolListId::Runway, List_Runway},
    {Dravik_SymbolListId::VTOLPad, List_VTOLPad},
    {Dravik_SymbolListId::FlightTrack, List_FlightTrack},
    {Dravik_SymbolListId::FlightProfile, List_FlightProfile},
    {Dravik_SymbolListId::MilitaryOperatingArea, List_MilitaryOperatingArea},
    {Dravik_SymbolListId::MilitaryTrainingRoute, List_MilitaryTrainingRoute},
    {Dravik_SymbolListId::TrainingProfile, List_TrainingProfile},
    {Dravik_SymbolListId::AttackRun, List_AttackRun},
    {Dravik_SymbolListId::StaticPad, List_StaticPad},
    {Dravik_SymbolListId::StaticProfile, List_StaticProfile},
    {Dravik_SymbolListId::HistoryEvent, List_HistoryEvent},
};

// No null marker here, unlike the per-type lists, so a caller may follow each pointer without a
// test. Adding one would break that.
const Dravik_SymbolInfo *const GenericSymbols[] = {&Dravik_Symbol_ObjectTypeName,
                                                   &Dravik_Symbol_ObjectTypePluralName,
                                                   &Dravik_Symbol_ObjectTypeNameAndObjectName,
                                                   &Dravik_Symbol_ObjectName,
                                                   &Dravik_Symbol_ObjectLongName,
                                                   &Dravik_Symbol_ObjectNames,
                                                   &Dravik_Symbol_ObjectNotes};
} // namespace

// The span refers to a constant array that lasts as long as the program, so callers may keep it.
std::span<const Dravik_SymbolList> Dravik_GetSymbolLists() {
    return Lists;
}

// The id is used as the row number, without a search. The assert compares the row's own id with
// the one asked for, which catches a table out of step with the enum in builds that keep asserts;
// the id has to be one of the listed types.
const Dravik_SymbolList &Dravik_GetSymbolList(Dravik_SymbolListId id) {
    const Dravik_SymbolList &list = Lists[static_cast<size_t>(id)];
    assert(list.Id == id);
    return list;
}

std::span<const Dravik_SymbolInfo *const> Dravik_GetGenericSymbols() {
    return GenericSymbols;
}

// Adds a type's symbols to the factory in list order. For a navigational aid that means Name,
// LongName, Names and Notes, then whatever Dravik_ChunkType adds, then Location. The factory is
// not cleared, so what it held before stays.
void Dravik_AddTypeSymbols(Dravik_SymbolListId id, const Dravik_ChunkType &type,
                           KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) {
    for (const Dravik_SymbolInfo *entry : Dravik_GetSymbolList(id).Entries) {
        // The qualified call in the null branch runs Dravik_ChunkType's own
        // AddTypeSpecificSymbols, even where the type's class overrides it. An override that fills
        // its symbols through this function would otherwise call itself without end.
        if (entry)
            symbols.AddValue(*entry);
        else
            type.Dravik_ChunkType::AddTypeSpecificSymbols(symbols);
    }
}

// The context works through the pointer it is given and does not test it, so the chunk must not be
// null and must outlive the context. includeUnits affects the plain-text symbols and nothing else
// here.
Dravik_DocumentStreamContentCompiler_ObjectContext::Dravik_DocumentStreamContentCompiler_ObjectContext(
    const Dravik_Chunk *chunk, bool includeUnits)
    : Chunk(chunk), IncludeUnits(includeUnits) {}

// Needs a type and no chunk, so the symbols of a type can be listed before any object of it
// exists. It calls the type's own AddTypeSpecificSymbols, overrides included.
KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType>
Dravik_DocumentStreamContentCompiler_ObjectContext::GetSymbols(const Dravik_ChunkType *type) {
    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> records;
    type->AddTypeSpecificSymbols(records);
    KV_Vector<KV_StringSymbolReplacer_SymbolInfoType> symbols;
    // Appending to a vector of the base type copies just the base part of each record: symbol and
    // description stay, while column heading, units and flags are dropped. Code that builds table
    // columns needs the Dravik_SymbolInfo records themselves.
    for (auto it = records.GetIterator(); it.IsValid(); it.Increment())
        symbols.Append(it.Value());
    return KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType>(
        new KV_AccumulatingIteratorReference<KV_StringSymbolReplacer_SymbolInfoType>(symbols));
}

// The list depends on the chunk's type alone, so two chunks of one type offer the same symbols
// whatever their data.
KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType>
Dravik_DocumentStreamContentCompiler_ObjectContext::ImpGetSymbolInfoIterator() const {
    return GetSymbols(Chunk->GetChunkType());
}

// Both the text left in symbol and the result are the chunk's. IncludeUnits goes along so that the
// chunk can decide how to write a value with units.
bool Dravik_DocumentStreamContentCompiler_ObjectContext::ImpProcessPlainTextSymbol(
    KV_String &symbol, const KV_String &argument) {
    return Chunk->ProcessPlainTextSymbol(symbol, argument, IncludeUnits);
}

// For symbols whose replacement is more than plain text: the chunk writes to the stream, and
// symbol is const because nothing is returned through it. The units choice is not passed on here.
bool Dravik_DocumentStreamContentCompiler_ObjectContext::ImpProcessFlowObjectSymbol(
    const KV_String &symbol, const KV_String &argument, KVFO_DocumentStream &stream) {
    return Chunk->ProcessFlowObjectSymbol(symbol, argument, stream);
}

namespace {
using CaseSymbol = KV_StringSymbolReplacer_SymbolInfoType;

// The case-wide symbols, in the order pickers list them.
enum class CaseSymbolId {
    // The values are row numbers of CaseSymbols, starting at 0, and both have 17 entries. The
    // order also decides who answers: up to NoiseModels the site, from ShortDistanceUnits to
    // ElapsedTimeUnits the metrics, and after that neither of them.
    CaseName,
    CaseAbstract,
    CasePurpose,
    CaseNotes,
    SiteName,
    SiteNotes,
    // The last symbol answered by the site; ProcessCaseChunkSymbol compares against it. A new site
    // symbol has to go before this one, or it would be sought in the metrics and fall into the
    // default there, giving the elapsed time units.
    NoiseModels,
    ShortDistanceUnits,
    LongDistanceUnits,
    AreaUnits,
    AirspeedUnits,
    ElapsedTimeUnits,
    // From here on the symbols need no case chunk. ImpProcessPlainTextSymbol has a case label for
    // each of these five, so a further one needs its own label there too, or it would reach the
    // metrics.
    CaseFilename,
    CurrentDate,
    CurrentTime,
    AppName,
    AppVersion,
};

// Each row gives the symbol and the description shown to the user. Rows are found by text when a
// symbol is replaced and by number through CaseSymbolOf, so a row may not move without its enum
// value.
const CaseSymbol CaseSymbols[] = {
    {"CaseName", "Case name"},
    {"CaseAbstract", "Case abstract"},
    {"CasePurpose", "Case purpose"},
    {"CaseNotes", "Case notes"},
    {"SiteName", "Site name"},
    {"SiteNotes", "Site notes"},
    {"NoiseModels", "Noise models used by this case (\"Tessam\", \"Kaldo\", etc.)"},
    {"ShortDistanceUnits", "Short distance units (\"ft\", \"m\", etc.)"},
    {"LongDistanceUnits", "Long distance units (\"ft\", \"NN\", etc.)"},
    {"AreaUnits", "Area units (\"acres\", \"sq. km\", etc.)"},
    {"AirspeedUnits", "Airspeed units"},
    {"ElapsedTimeUnits", "Elapsed time units (\"sec\", \"min\", etc.)"},
    {"CaseFilename", "Filename of Dravik case"},
    {"CurrentDate", "Current date"},
    {"CurrentTime", "Current time"},
    {"AppName", "Application name"},
    {"AppVersion", "Application version"},
};

// Stands in until a source is set and gives an empty file name, so that asking for the open case's
// file works in a program that has no notion of one.
KV_FileName NoOpenCase() {
    return KV_FileName();
}
// Starts as NoOpenCase and is changed in one place, Dravik_SetOpenCaseFileNameSource, which turns
// null into NoOpenCase. It is therefore never null and is called without a test.
KV_FileName (*OpenCaseFileName)() = NoOpenCase;

const CaseSymbol &CaseSymbolOf(CaseSymbolId id) {
    return CaseSymbols[static_cast<size_t>(id)];
}

// The site's texts and the metrics' unit names; false without the chunk that holds them.
bool ProcessCaseChunkSymbol(Dravik_Case &aCase, CaseSymbolId id, KV_String &symbol) {
    // Compares positions in the enum: SiteNotes is 5 and NoiseModels 6, so it belongs to the site;
    // AreaUnits is 9 and goes on to the metrics. Just the chunk that is needed is looked up, so a
    // missing site does not stop the unit symbols.
    if (id <= CaseSymbolId::NoiseModels) {
        const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
        if (!site)
            return false;
        switch (id) {
        case CaseSymbolId::CaseName:
            symbol = site->GetCaseName();
            break;
        case CaseSymbolId::CaseAbstract:
            symbol = site->GetCaseAbstract();
            break;
        case CaseSymbolId::CasePurpose:
            symbol = site->GetCasePurpose();
            break;
        case CaseSymbolId::CaseNotes:
            symbol = site->GetCaseNotes();
            break;
        case CaseSymbolId::SiteName:
            symbol = site->GetSiteName();
            break;
        case CaseSymbolId::SiteNotes:
            symbol = site->GetSiteNotes();
            break;
        // NoiseModels is the one value up to the limit without a label above, so it is what the
        // default handles. The set of models becomes a readable list.
        default:
            symbol = site->GetNoiseModels().GetUserReadableList();
            break;
        }
        return true;
    }
    // Reached for the five unit symbols alone, since the caller deals with file name, date, time
    // and application beforehand.
    const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase);
    if (!metrics)
        return false;
    switch (id) {
    case CaseSymbolId::ShortDistanceUnits:
        // This name is what replaces "{ShortDistanceUnits}" wherever it appears as the units of an
        // object symbol, such as a runway's width.
        symbol = metrics->GetUnits_ShortDistance().GetDefaultUnitsName();
        break;
    case CaseSymbolId::LongDistanceUnits:
        symbol = metrics->GetUnits_LongDistance().GetDefaultUnitsName();
        break;
    case CaseSymbolId::AreaUnits:
        symbol = metrics->GetUnits_Area().GetDefaultUnitsName();
        break;
    case CaseSymbolId::AirspeedUnits:
        symbol = metrics->GetUnits_Airspeed().GetDefaultUnitsName();
        break;
    // Stands for ElapsedTimeUnits, the last of the five. A new unit symbol needs its own label
    // above, or it would get this unit's name.
    default:
        symbol = metrics->GetUnits_ElapsedTime().GetDefaultUnitsName();
        break;
    }
    return true;
}
} // namespace

// Null puts NoOpenCase back, so a caller can withdraw its source. The function is kept, not its
// result: the name is asked for again at each replacement and follows the case that is open then.
void Dravik_SetOpenCaseFileNameSource(KV_FileName (*source)()) {
    OpenCaseFileName = source ? source : NoOpenCase;
}

// The current case is taken once, here. If another becomes current later, this context goes on
// with the one it started with, so it should not be kept beyond that case. With no case open the
// pointer is null, and date, time and application symbols still work.
Dravik_DocumentStreamContentCompiler_CurrentCaseContext::
    Dravik_DocumentStreamContentCompiler_CurrentCaseContext()
    : Case(Dravik_GetCurrentCase()) {}

KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType>
Dravik_DocumentStreamContentCompiler_CurrentCaseContext::GetSymbols() {
    static KV_StringSymbolReplacer_SymbolInfoListType SymbolInfo;
    static bool FirstPass = true;
    // The list is built on the first call and shared by later ones; without the flag a second call
    // would append the symbols again. That works because the symbols on offer do not depend on
    // which case is open.
    if (FirstPass) {
        FirstPass = false;
        // The file name, date and time each come with the framework's ready-made formats.
        for (const CaseSymbol &symbol : CaseSymbols) {
            // The row is recognised by its address, which works because the loop variable is a
            // reference into CaseSymbols. Were it a copy, none of the three tests would match and
            // file name, date and time would be listed without their formats.
            if (&symbol == &CaseSymbolOf(CaseSymbolId::CaseFilename))
                KV_StringSymbolReplacer_FileNameDatatype::AppendStandardFormats(SymbolInfo, symbol);
            else if (&symbol == &CaseSymbolOf(CaseSymbolId::CurrentDate))
                KV_StringSymbolReplacer_DateDatatype::AppendStandardFormats(SymbolInfo, symbol);
            else if (&symbol == &CaseSymbolOf(CaseSymbolId::CurrentTime))
                KV_StringSymbolReplacer_TimeDatatype::AppendStandardFormats(SymbolInfo, symbol);
            else
                SymbolInfo.Append(symbol);
        }
    }
    return KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType>(
        new KV_AccumulatingIteratorReference<KV_StringSymbolReplacer_SymbolInfoType>(SymbolInfo));
}

// Same list for each context, even one without a case: what is offered does not promise that a
// value can be given.
KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType>
Dravik_DocumentStreamContentCompiler_CurrentCaseContext::ImpGetSymbolInfoIterator() const {
    return GetSymbols();
}

bool Dravik_DocumentStreamContentCompiler_CurrentCaseContext::ImpProcessPlainTextSymbol(
    KV_String &symbol, const KV_String &argument) {
    const CaseSymbol *found = nullptr;
    // The comparison is with the upper-case form, so the symbol is expected in upper case:
    // "CASENAME" finds the row "CaseName".
    for (const CaseSymbol &candidate : CaseSymbols)
        if (candidate.SymbolUpperCase == symbol) {
            found = &candidate;
            break;
        }
    // symbol is left untouched when the name is not one of the case's.
    if (!found)
        return false;
    // The distance from the start of the table is the row number and so the enum value: a match in
    // row 13 gives CurrentDate.
    const auto id = static_cast<CaseSymbolId>(found - CaseSymbols);
    switch (id) {
    case CaseSymbolId::CaseFilename:
        // symbol came in as the name and now takes the replacing text. The argument goes to the
        // same helper class that listed the standard formats in GetSymbols.
        symbol = KV_StringSymbolReplacer_FileNameDatatype::ProcessSymbol(OpenCaseFileName(), argument);
        return true;
    case CaseSymbolId::CurrentDate:
        // The date is read when the symbol is replaced, not when the context is made, and is the
        // local one; the time below is handled alike.
        symbol =
            KV_StringSymbolReplacer_DateDatatype::ProcessSymbol(KV_Date::GetCurrentLocalDate(), argument);
        return true;
    case CaseSymbolId::CurrentTime:
        symbol =
            KV_StringSymbolReplacer_TimeDatatype::ProcessSymbol(KV_Time::GetCurrentLocalTime(), argument);
        return true;
    case CaseSymbolId::AppName:
        // Name and version come from the application and take no format, so the argument is not
        // used.
        symbol = KV_GetApplicationMetrics()->GetAppName();
        return true;
    case CaseSymbolId::AppVersion:
        symbol = KV_GetApplicationMetrics()->GetAppVersion();
        return true;
    // Site texts and unit names, rows 0 to 11, end up here. Case is tested first, so a context
    // made with no case open answers false before the pointer is followed.
    default:
        // Without the site or metrics chunk the case does not answer, and the symbol is dropped.
        return Case && ProcessCaseChunkSymbol(*Case, id, symbol);
    }
}
