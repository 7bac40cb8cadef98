#pragma once
// The text symbols of case objects, written "{Name}" in report, table and label templates: the
// records every object answers, and the list of each chunk type in the order its pickers and
// object tables offer them. This is the one place the records are defined; the chunk types hand
// out their list from here and the chunks match the symbols they are given against the same
// records.

#include "Dravik_SymbolInfo.h"

#include "KV_AccumulatingIterator.h"

#include <span>

class Dravik_ChunkType;

// The symbols every object answers, whatever its type. They are in no type's list, so pickers
// never offer them; they work when typed into a template.
extern const Dravik_SymbolInfo Dravik_Symbol_ObjectTypeName;
extern const Dravik_SymbolInfo Dravik_Symbol_ObjectTypePluralName;
extern const Dravik_SymbolInfo Dravik_Symbol_ObjectTypeNameAndObjectName;
extern const Dravik_SymbolInfo Dravik_Symbol_ObjectName;
extern const Dravik_SymbolInfo Dravik_Symbol_ObjectLongName;
extern const Dravik_SymbolInfo Dravik_Symbol_ObjectNames;
extern const Dravik_SymbolInfo Dravik_Symbol_ObjectNotes;

// AircraftSubstitution
extern const Dravik_SymbolInfo Dravik_Symbol_AircraftSubstitution_NewAircraftName;
extern const Dravik_SymbolInfo Dravik_Symbol_AircraftSubstitution_SubstitutionAircraft;
extern const Dravik_SymbolInfo Dravik_Symbol_AircraftSubstitution_Notes;
// PointOfInterest
extern const Dravik_SymbolInfo Dravik_Symbol_PointOfInterest_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_PointOfInterest_LongName;
extern const Dravik_SymbolInfo Dravik_Symbol_PointOfInterest_Names;
extern const Dravik_SymbolInfo Dravik_Symbol_PointOfInterest_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_PointOfInterest_Height;
extern const Dravik_SymbolInfo Dravik_Symbol_PointOfInterest_Location;
extern const Dravik_SymbolInfo Dravik_Symbol_PointOfInterest_NoiseReduction_WindowsOpen;
extern const Dravik_SymbolInfo Dravik_Symbol_PointOfInterest_NoiseReduction_WindowsClosed;
// NavAid
extern const Dravik_SymbolInfo Dravik_Symbol_NavAid_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_NavAid_LongName;
extern const Dravik_SymbolInfo Dravik_Symbol_NavAid_Names;
extern const Dravik_SymbolInfo Dravik_Symbol_NavAid_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_NavAid_Location;
// Target
extern const Dravik_SymbolInfo Dravik_Symbol_Target_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_Target_LongName;
extern const Dravik_SymbolInfo Dravik_Symbol_Target_Names;
extern const Dravik_SymbolInfo Dravik_Symbol_Target_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_Target_Height;
extern const Dravik_SymbolInfo Dravik_Symbol_Target_Location;
// Waypoint
extern const Dravik_SymbolInfo Dravik_Symbol_Waypoint_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_Waypoint_LongName;
extern const Dravik_SymbolInfo Dravik_Symbol_Waypoint_Names;
extern const Dravik_SymbolInfo Dravik_Symbol_Waypoint_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_Waypoint_Location;
// Radial
extern const Dravik_SymbolInfo Dravik_Symbol_Radial_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_Radial_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_Radial_NavAidName;
extern const Dravik_SymbolInfo Dravik_Symbol_Radial_NavAidNames;
extern const Dravik_SymbolInfo Dravik_Symbol_Radial_Heading;
// Arc
extern const Dravik_SymbolInfo Dravik_Symbol_Arc_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_Arc_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_Arc_NavAidName;
extern const Dravik_SymbolInfo Dravik_Symbol_Arc_NavAidNames;
extern const Dravik_SymbolInfo Dravik_Symbol_Arc_Heading;
extern const Dravik_SymbolInfo Dravik_Symbol_Arc_Angle;
extern const Dravik_SymbolInfo Dravik_Symbol_Arc_Radius;
// AvoidanceArea
extern const Dravik_SymbolInfo Dravik_Symbol_AvoidanceArea_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_AvoidanceArea_LongName;
extern const Dravik_SymbolInfo Dravik_Symbol_AvoidanceArea_Names;
extern const Dravik_SymbolInfo Dravik_Symbol_AvoidanceArea_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_AvoidanceArea_Location;
extern const Dravik_SymbolInfo Dravik_Symbol_AvoidanceArea_Radius;
extern const Dravik_SymbolInfo Dravik_Symbol_AvoidanceArea_Ceiling;
// Runway
extern const Dravik_SymbolInfo Dravik_Symbol_Runway_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_Runway_LongName;
extern const Dravik_SymbolInfo Dravik_Symbol_Runway_Names;
extern const Dravik_SymbolInfo Dravik_Symbol_Runway_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_Runway_Width;
extern const Dravik_SymbolInfo Dravik_Symbol_Runway_Length;
extern const Dravik_SymbolInfo Dravik_Symbol_Runway_Heading;
extern const Dravik_SymbolInfo Dravik_Symbol_Runway_StartLocation;
extern const Dravik_SymbolInfo Dravik_Symbol_Runway_EndLocation;
extern const Dravik_SymbolInfo Dravik_Symbol_Runway_StartElevation;
extern const Dravik_SymbolInfo Dravik_Symbol_Runway_EndElevation;
// VTOLPad
extern const Dravik_SymbolInfo Dravik_Symbol_VTOLPad_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_VTOLPad_LongName;
extern const Dravik_SymbolInfo Dravik_Symbol_VTOLPad_Names;
extern const Dravik_SymbolInfo Dravik_Symbol_VTOLPad_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_VTOLPad_Location;
extern const Dravik_SymbolInfo Dravik_Symbol_VTOLPad_Elevation;
// FlightTrack
extern const Dravik_SymbolInfo Dravik_Symbol_FlightTrack_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightTrack_LongName;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightTrack_Names;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightTrack_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightTrack_TrackType;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightTrack_RunwayOrPadName;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightTrack_RunwayOrPadNames;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightTrack_TrackSegmentTable;
// FlightProfile
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_LongName;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_Names;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_DayOps;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_EveningOps;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_NightOps;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_Aircraft;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_Engine;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_PowerUnits;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_RunwayOrPadName;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_RunwayOrPadNames;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_TrackName;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_TrackNames;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_TakeoffRollRunupTime;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_TakeoffRollRunupTimeDescription;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_TakeoffDisplacement;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_LandingDisplacement;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_TrackSegmentTable;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_ProfileSegmentTable;
// MilitaryOperatingArea
extern const Dravik_SymbolInfo Dravik_Symbol_MilitaryOperatingArea_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_MilitaryOperatingArea_LongName;
extern const Dravik_SymbolInfo Dravik_Symbol_MilitaryOperatingArea_Names;
extern const Dravik_SymbolInfo Dravik_Symbol_MilitaryOperatingArea_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_MilitaryOperatingArea_Floor;
extern const Dravik_SymbolInfo Dravik_Symbol_MilitaryOperatingArea_Ceiling;
extern const Dravik_SymbolInfo Dravik_Symbol_MilitaryOperatingArea_Area;
// MilitaryTrainingRoute
extern const Dravik_SymbolInfo Dravik_Symbol_MilitaryTrainingRoute_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_MilitaryTrainingRoute_LongName;
extern const Dravik_SymbolInfo Dravik_Symbol_MilitaryTrainingRoute_Names;
extern const Dravik_SymbolInfo Dravik_Symbol_MilitaryTrainingRoute_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_MilitaryTrainingRoute_Length;
// TrainingProfile
extern const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_LongName;
extern const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_Names;
extern const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_DayOps;
extern const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_EveningOps;
extern const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_NightOps;
extern const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_Aircraft;
extern const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_Engine;
extern const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_PowerUnits;
extern const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_PowerSetting;
extern const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_Airspeed;
extern const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_Type;
extern const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_AreaOrRouteName;
extern const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_AreaOrRouteNames;
extern const Dravik_SymbolInfo Dravik_Symbol_TrainingProfile_AltitudeBandTable;
// AttackRun
extern const Dravik_SymbolInfo Dravik_Symbol_AttackRun_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_AttackRun_LongName;
extern const Dravik_SymbolInfo Dravik_Symbol_AttackRun_Names;
extern const Dravik_SymbolInfo Dravik_Symbol_AttackRun_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_AttackRun_TargetName;
extern const Dravik_SymbolInfo Dravik_Symbol_AttackRun_TargetNames;
extern const Dravik_SymbolInfo Dravik_Symbol_AttackRun_Aircraft;
extern const Dravik_SymbolInfo Dravik_Symbol_AttackRun_Munition;
// StaticPad
extern const Dravik_SymbolInfo Dravik_Symbol_StaticPad_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticPad_LongName;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticPad_Names;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticPad_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticPad_Location;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticPad_Elevation;
// StaticProfile
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_LongName;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Names;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Aircraft;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Engine;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_NoiseSuppressor;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_PadName;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_PadNames;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Location;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Heading;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_ProfileSegmentTable;
// HistoryEvent
extern const Dravik_SymbolInfo Dravik_Symbol_HistoryEvent_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_HistoryEvent_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_HistoryEvent_EventType;
extern const Dravik_SymbolInfo Dravik_Symbol_HistoryEvent_EventDate;
extern const Dravik_SymbolInfo Dravik_Symbol_HistoryEvent_EventTime;
extern const Dravik_SymbolInfo Dravik_Symbol_HistoryEvent_EventDateAndTime;
extern const Dravik_SymbolInfo Dravik_Symbol_HistoryEvent_EventContact;

// The chunk types that have symbols of their own; every other type offers the group symbols alone.
enum class Dravik_SymbolListId {
    AircraftSubstitution,
    PointOfInterest,
    NavAid,
    Target,
    Waypoint,
    Radial,
    Arc,
    AvoidanceArea,
    Runway,
    VTOLPad,
    FlightTrack,
    FlightProfile,
    MilitaryOperatingArea,
    MilitaryTrainingRoute,
    TrainingProfile,
    AttackRun,
    StaticPad,
    StaticProfile,
    HistoryEvent
};

// One type's list. A null entry marks where the symbols of the case's groups go.
struct Dravik_SymbolList {
    Dravik_SymbolListId Id;
    std::span<const Dravik_SymbolInfo *const> Entries;
};

// The lists of all types with symbols of their own, in the order of the enumeration.
std::span<const Dravik_SymbolList> Dravik_GetSymbolLists();
const Dravik_SymbolList &Dravik_GetSymbolList(Dravik_SymbolListId id);
// The generic records in the order the object tables' field page lists them.
std::span<const Dravik_SymbolInfo *const> Dravik_GetGenericSymbols();

// Appends copies of the type's records in list order, with the group symbols that apply to the
// type (built by the base chunk type from the current case) at their place.
void Dravik_AddTypeSymbols(Dravik_SymbolListId id, const Dravik_ChunkType &type,
                           KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols);

// The compilers of document content: they answer the symbols of templates for report tables, map
// titles and printed maps.

#include "KVFO_DocumentStreamContentCompiler.h"
#include "KV_FileName.h"

class Dravik_Case;
class Dravik_Chunk;

// Answers every question for one chunk, which knows its symbols. With units on, a value that has
// units is written as the number, a blank and the units name; otherwise as the bare number.
class Dravik_DocumentStreamContentCompiler_ObjectContext : public KVFO_DocumentStreamContentCompiler {
public:
    // The chunk is not owned, must not be null and must outlive the compiler.
    Dravik_DocumentStreamContentCompiler_ObjectContext(const Dravik_Chunk *chunk, bool includeUnits);

    // The type's list for pickers, made anew from the current case's groups at every call.
    static KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType>
    GetSymbols(const Dravik_ChunkType *type);

protected:
    KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> ImpGetSymbolInfoIterator() const override;
    bool ImpProcessPlainTextSymbol(KV_String &symbol, const KV_String &argument) override;
    bool ImpProcessFlowObjectSymbol(const KV_String &symbol, const KV_String &argument,
                                    KVFO_DocumentStream &stream) override;

private:
    const Dravik_Chunk *Chunk;
    bool IncludeUnits;
};

// Answers the case-wide symbols of the case that is current when it is made: the case and site
// texts, the case's unit names, the case file name, today's date, the time and the program.
class Dravik_DocumentStreamContentCompiler_CurrentCaseContext : public KVFO_DocumentStreamContentCompiler {
public:
    Dravik_DocumentStreamContentCompiler_CurrentCaseContext();

    // The 17 case symbols, the file name, date and time each followed by their ready-made formats.
    static KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> GetSymbols();

protected:
    KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> ImpGetSymbolInfoIterator() const override;
    bool ImpProcessPlainTextSymbol(KV_String &symbol, const KV_String &argument) override;

private:
    Dravik_Case *Case;
};

// Where the case context finds the file name of the open case; the save-and-load subsystem sets
// it to the case it opened or saved last. Without one the name is empty.
void Dravik_SetOpenCaseFileNameSource(KV_FileName (*source)());
