/*
 * Turns a sectioned text file into the chunks of a case by running one reader function per
 * section, in a fixed order, over a shared parser and a shared context. The header gives the
 * record counts the later sections loop over, and the first runway sets the transformation that
 * places X-Y points on the globe. Tracks then find their runway by name, and profiles their track
 * or pad. The power profile sections come after the profiles and complete them through tables of
 * chunk ids kept in the context. Bad numbers and unknown names stop the import through the parser,
 * while a profile that does not fit the noise data is deleted and described in a warning.
 */
#include "Dravik_Case_IO_Import_DVK.h"
#include "w32_kernel.h"

#include "Dravik_Altitude.h"
#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_Model.h"
#include "Dravik_Noisefile.h"
#include "Dravik_NoisefilePowerSetting.h"
#include "Dravik_Path.h"
#include "Dravik_WarningSet.h"

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KVGIS_Datum.h"
#include "KV_Array.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_FreeFormatTextStreamParser.h"
#include "KV_Map.h"
#include "KV_Math.h"
#include "KV_StringSubroutines.h"
#include "KV_ToString.h"
#include "KV_UnitFactors.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

namespace {
using Parser = KV_FreeFormatTextStreamParser;

// Compared byte for byte with the start of a file, so case and blanks count. The header section
// asks less: its first line need only contain "DRAVIK SOURCE".
constexpr char DetectionText[] = "/* DRAVIK SOURCE file";
// With its negative it spans the finite doubles, for numbers whose limits are tested elsewhere or
// which are read only to get past them.
constexpr double AnyDouble = std::numeric_limits<double>::max();
// The lowest bound is written as -AnyInt - 1, which gives -2147483648 without overflow.
constexpr int32_t AnyInt = std::numeric_limits<int32_t>::max();
constexpr int32_t NumMonths = 12;

// Lives for one import. Earlier sections fill it and later ones read it, so a field is meaningful
// only once its section has been read.
struct DVXReadingContextInfoType {
    KV_String FileName; // absolute, for the warnings that name a line of the file
    int32_t NumSpecificPoints = 0;
    int32_t NumNavigationalAids = 0;
    int32_t NumRunways = 0;
    int32_t NumRunupPads = 0;
    int32_t NumFlightTracks = 0;
    int32_t NumFlightProfiles = 0;
    int32_t NumFlightPowerProfiles = 0;
    int32_t NumRunupProfiles = 0;
    int32_t NumRunupPowerProfiles = 0;
    // Set by the first runway alone. The specific points, navigational aids and runup pads are
    // placed with it and so have to be read after the runways.
    KVGIS_CoordinateSystemTransformation XYToStorageTransformation;
    // Displacements in metres by runway id. A flight profile reaches them through its track's
    // runway and holds them itself.
    KV_Map<KV_UID, double> RunwayIdToTakeoffDisplacementTable;
    KV_Map<KV_UID, double> RunwayIdToLandingDisplacementTable;
    // Pad headings in degrees, kept here until the runup profiles that use the pad copy them.
    KV_Map<KV_UID, double> RunupPadIdToHeadingTable;
    // The two name tables serve only the wording of warnings; the aircraft themselves are found by
    // code.
    KV_Map<int32_t, KV_String> FlightAircraftCodeToNameTable;
    KV_Map<int32_t, KV_String> RunupAircraftCodeToNameTable;
    // Profiles waiting for their power profile, by its name. Several profiles may share one name,
    // and an id stays listed after its chunk is deleted, so a reader has to allow for a chunk that
    // is gone.
    KV_Map<KV_String, std::vector<KV_UID>> FlightPowerProfileNameToFlightProfileIdsTable;
    KV_Map<KV_String, std::vector<KV_UID>> RunupPowerProfileNameToStaticProfileIdsTable;
    Dravik_WarningSet Warnings;
};

// The next number, which the case holds to its page's limits: beyond them the import stops at it,
// as the case written from it would be refused when next opened.
double GetWithinLimits(Parser &p, const char *field, double lowest, double highest) {
    // The parser reads with the widest range so that the limits are judged by the check, which can
    // name the field; its message still goes out through the parser's RaiseError.
    return Dravik_CheckImportedValue(field, p.GetDouble(-AnyDouble, AnyDouble), lowest, highest,
                                     [&p](const KV_String &message) { p.RaiseError(message); });
}

// The same for an angle in degrees, named with its degree sign.
double GetAngleWithinLimits(Parser &p, const char *field, double lowest, double highest) {
    return Dravik_CheckImportedAngle(field, p.GetDouble(-AnyDouble, AnyDouble), lowest, highest,
                                     [&p](const KV_String &message) { p.RaiseError(message); });
}

// The value of a map entry, or the type's default when there is none.
template <class K, class V> V Lookup(const KV_Map<K, V> &map, const K &key) {
    // Gives 0 for a displacement or heading, an empty string for a name and an empty list for
    // profile ids. Unlike the subscript operator, it adds no entry for a key that is absent.
    V value{};
    map.GetValue(key, value);
    return value;
}

// A length in feet, range-tested in feet against the metre limits and answered in metres.
double GetFeetAsMetres(Parser &p, double minMetres, double maxMetres) {
    // The limits are turned into feet so that the number is tested as it stands in the file. With
    // a limit of 100 m, about 328 feet, an entry of 300 passes and is answered as about 91.4 m.
    return p.GetDouble(minMetres * KV_FeetPerMeter, maxMetres * KV_FeetPerMeter) * KV_MetersPerFoot;
}

double GetHeightAsMetres(Parser &p) {
    return GetFeetAsMetres(p, Dravik_GetMinHeightOrAltitude(), Dravik_GetMaxHeightOrAltitude());
}

// A height above the ground, which lies no lower than the ground.
double GetHeightAboveGroundAsMetres(Parser &p) {
    return GetFeetAsMetres(p, Dravik_LowestHeightAboveGround, Dravik_GetMaxHeightOrAltitude());
}

// Zero is a valid count and makes the loop or notes block that uses it empty; a negative count is
// refused.
int32_t GetCount(Parser &p) {
    return p.GetInt32(0, AnyInt);
}

double GetNumOperations(Parser &p) {
    return p.GetDouble(Dravik_GetMinNumOperations(), Dravik_GetMaxNumOperations());
}

// No unit conversion takes place: the units are a text of the power profile record and are checked
// later against the noise data of each aircraft.
double GetPowerLevel(Parser &p) {
    return p.GetDouble(Dravik_GetMinNoisefilePowerLevel(), Dravik_GetMaxNoisefilePowerLevel());
}

// Removes blanks only; tabs and other white space stay.
KV_String StripBlanks(const KV_String &text) {
    return KV_Strip(text, Strip_Both, ' ');
}

// From the current position, the rest of the line and then whole lines are looked at; a marker
// line begins with a slash and holds the section's name. The parser is left at the start of the
// line after it. With wrapping, a section whose marker stands before the current position is
// found on a second pass from the start of the file.
bool FindDVKFileSection(Parser &p, const char *sectionName, bool wrap) {
    // The first slash line that contains the name is taken, which works because no section name
    // used here is part of another: "FLIGHT PROFILE SECTION" does not occur in "FLIGHT POWER
    // PROFILE SECTION". A new section name has to keep to this.
    while (p.DataAvailable()) {
        const KV_String line = p.GetRestOfLine();
        if (line.GetLength() > 0 && line.GetCharPtr()[0] == '/' && line.Contains(sectionName))
            return true;
    }
    if (!wrap)
        return false;
    // The second pass runs without wrapping, so the search ends after it. When the section is
    // missing the parser is left at the end of the file, and the next search with wrapping starts
    // over from the top.
    p.Rewind();
    return FindDVKFileSection(p, sectionName, false);
}

// The next n lines, trailing blanks removed, joined with line feeds; line feeds at both ends of
// the whole are dropped. Lines past the end of the file would all read as empty, and empty lines
// at the end are dropped anyway, so reading stops there.
KV_String GetMultilineTextBlock(Parser &p, int32_t n) {
    // For n = 3 the lines "A  ", "" and "B" give "A\n\nB", while "A", "" and "" give just "A". For
    // n = 0 nothing is read.
    KV_String text;
    for (int32_t i = 0; i < n && p.DataAvailable(); ++i) {
        // The separator goes before each line but the first, so empty lines inside the block keep
        // their place.
        if (i > 0)
            text += '\n';
        text += KV_Strip(p.GetRestOfLine(), Strip_Trailing, ' ');
    }
    return KV_Strip(text, Strip_Both, '\n');
}

// The case keeps no place beyond a half turn of longitude or a quarter of latitude.
KV_Point<double> CheckPlace(Parser &p, const KV_Point<double> &place) {
    return Dravik_CheckImportedPlace(place, [&p](const KV_String &message) { p.RaiseError(message); });
}

// An X or Y in the file's feet that can name a place on the globe.
double GetPlaneCoordinate(Parser &p, const char *field) {
    // One limit serves both signs, as points may lie on either side of the system's origin.
    const double limit = Dravik_MaxImportedPlaneCoordinateFeet;
    return GetWithinLimits(p, field, -limit, limit);
}

// X and Y are read in statements of their own because C++ leaves the order in which function
// arguments are evaluated open; two reads inside one call could come out swapped.
KV_Point<double> GetLocation(Parser &p, const DVXReadingContextInfoType &context) {
    const double x = GetPlaneCoordinate(p, "X coordinate");
    const double y = GetPlaneCoordinate(p, "Y coordinate");
    return CheckPlace(p, context.XYToStorageTransformation.Transform(KVGIS_Point(x, y)));
}

// The rest of the line skipped, then the notes block; its first line is the long name.
void ReadNotes(Parser &p, Dravik_Chunk &chunk, int32_t numNoteLines) {
    // The caller must already have taken the fields it needs from the record's line, the note
    // count among them. With a count of 0 only the rest of that line is passed over, and the long
    // name and the notes become empty.
    p.SkipRestOfLine();
    const KV_String notes = GetMultilineTextBlock(p, numNoteLines);
    chunk.SetLongName(KV_StringSubs::StripWhiteSpace(KV_StringSubs::GetFirstLine(notes), Strip_Both));
    // The notes keep their first line although it also serves as the long name.
    chunk.SetNotes(notes);
}

//
// Header and site
//

void ProcessHeaderSection(Parser &p, DVXReadingContextInfoType &context, Dravik_Case &aCase) {
    // No search is made here: the section has to open the file, so this reader must run first,
    // while the parser is still at the start.
    const KV_String marker = p.GetRestOfLine();
    if (!marker.Contains("DRAVIK SOURCE"))
        p.RaiseError("The DVK file does not start with a DRAVIK SOURCE section.");
    // Name and notes are taken as whole lines, so blanks within them survive. The counts that
    // follow are read as free-format numbers.
    const KV_String name = p.GetRestOfLine();
    const KV_String notes = p.GetRestOfLine();
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    site->SetCaseName(name);
    // The name is repeated as the first line of the notes: "North Field" and "Summer" give "North
    // Field\nSummer".
    site->SetCaseNotes(name + "\n" + notes);
    // The order of this list is the order of the counts in the file. Moving an entry would give a
    // section the number of records of another.
    for (int32_t *count :
         {&context.NumSpecificPoints, &context.NumNavigationalAids, &context.NumRunways,
          &context.NumRunupPads, &context.NumFlightTracks, &context.NumFlightProfiles,
          &context.NumFlightPowerProfiles, &context.NumRunupProfiles, &context.NumRunupPowerProfiles})
        *count = GetCount(p);
}

void ProcessAirfieldSection(Parser &p, DVXReadingContextInfoType &, Dravik_Case &aCase) {
    // A missing section is no error; the site and weather then keep the values they already have.
    if (!FindDVKFileSection(p, "AIRFIELD SECTION", true))
        return;
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    Dravik_Chunk_Weather *weather = Dravik_GetWeather(aCase);
    // Fields are known by position alone, so the two that are not used still have to be stepped
    // over.
    p.SkipSymbol();
    p.SkipSymbol();
    site->SetReferencePointElevation(GetHeightAsMetres(p));
    const double declination = GetAngleWithinLimits(
        p, "magnetic declination", Dravik_GetMinMagneticDeclination(), Dravik_GetMaxMagneticDeclination());
    // The file gives the size and the direction of the declination apart: 12.5 with a flag of 1 is
    // stored as -12.5, and with any other integer as 12.5. The limits were tested on the value as
    // written.
    const bool reversed = p.GetInt32(-AnyInt - 1, AnyInt) == 1;
    site->SetMagneticDeclination(reversed ? -declination : declination);
    // As with lengths, the case's limits are converted to the file's unit for the test and the
    // value is converted afterwards: 59 °F becomes (59 - 32) / 1.8 = 15 °C.
    const double fahrenheit = p.GetDouble(KV_ConvertDegreesCToF(Dravik_GetMinAtmosphericTemperature()),
                                          KV_ConvertDegreesCToF(Dravik_GetMaxAtmosphericTemperature()));
    const double celsius = (fahrenheit - 32.0) / 1.8;
    const double humidity =
        p.GetDouble(Dravik_GetMinAtmosphericHumidity(), Dravik_GetMaxAtmosphericHumidity());
    // The file has one temperature and one humidity. They become the manual values in force, and
    // the monthly tables are filled with the same numbers so that the two sets agree.
    weather->SetWeatherConditionsMethod(Dravik_Chunk_Weather::WeatherConditionsMethod_Manual);
    weather->SetManualTemperature(celsius);
    weather->SetManualHumidity(humidity);
    KV_Array<double> temperatures(NumMonths), humidities(NumMonths);
    for (int32_t month = 0; month < NumMonths; ++month) {
        temperatures[month] = celsius;
        humidities[month] = humidity;
    }
    weather->SetMonthlyTemperatures(temperatures);
    weather->SetMonthlyHumidities(humidities);
    // The count comes before the period flag, but the notes begin only on the next line, so it is
    // held until the rest of this line has been skipped.
    const int32_t numNoteLines = GetCount(p);
    // A flag of 0 means two daily periods; any other integer means three.
    const bool twoPeriods = p.GetInt32(-AnyInt - 1, AnyInt) == 0;
    site->SetNumDailyPeriods(twoPeriods ? Dravik_Chunk_Site::NumDailyPeriods_2
                                        : Dravik_Chunk_Site::NumDailyPeriods_3);
    p.SkipRestOfLine();
    site->SetSiteName("Unknown");
    site->SetSiteNotes(GetMultilineTextBlock(p, numNoteLines));
}

// The file's X-Y feet are measured from the first runway's end 1, which has the X-Y coordinates
// given on its own line.

void ProcessRunwaySection(Parser &p, DVXReadingContextInfoType &context, Dravik_Case &aCase) {
    // The search comes before the test of the count, so the parser moves even when there are no
    // records. Later sections are not affected, as their own search wraps round.
    if (!FindDVKFileSection(p, "RUNWAY SECTION", true) || context.NumRunways == 0)
        return;
    // These limits are in metres; GetFeetAsMetres converts them for the test.
    const double minD = Dravik_GetMinDisplacement(), maxD = Dravik_GetMaxDisplacement();
    for (int32_t i = 0; i < context.NumRunways; ++i) {
        Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
        runway->SetInstanceName(p.GetSymbol());
        // The first runway's X and Y place the file's X-Y system: beyond the globe they left no
        // system to place anything in.
        const double x = GetPlaneCoordinate(p, "X coordinate");
        const double y = GetPlaneCoordinate(p, "Y coordinate");
        // Two numbers the case has no use for, read only to reach the displacements behind them.
        // Each must still be a number.
        p.GetDouble(-AnyDouble, AnyDouble);
        p.GetDouble(-AnyDouble, AnyDouble);
        const double takeoff = GetFeetAsMetres(p, minD, maxD);
        const double landing = GetFeetAsMetres(p, minD, maxD);
        // The record continues on a second line, whose first symbol is not used.
        p.SkipRestOfLine();
        p.SkipSymbol();
        KV_Point<double> end1, end2;
        // Unlike the X and Y above, these ends are already in the case's own coordinates and need
        // no transformation. They are read without limits because CheckPlace judges each as a
        // whole.
        end1.x = p.GetDouble(-AnyDouble, AnyDouble);
        end1.y = p.GetDouble(-AnyDouble, AnyDouble);
        end2.x = p.GetDouble(-AnyDouble, AnyDouble);
        end2.y = p.GetDouble(-AnyDouble, AnyDouble);
        runway->SetLocation_End1(CheckPlace(p, end1));
        runway->SetLocation_End2(CheckPlace(p, end2));
        // Put aside by runway id, since a flight profile names a track, not a runway, and is read
        // only later.
        context.RunwayIdToTakeoffDisplacementTable[runway->GetInstanceId()] = takeoff;
        context.RunwayIdToLandingDisplacementTable[runway->GetInstanceId()] = landing;
        // The first runway ties the two coordinate systems together by pairing its end 1 with its
        // X and Y. If these are (1000, 2000), a point given as (1500, 2000) lies 500 feet along X
        // from that end. Later runways leave the reference point and the transformation alone.
        if (i == 0) {
            Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
            site->SetReferencePointLocation(end1);
            site->SetReferencePointName("Beginning of Runway " + runway->GetInstanceName());
            context.XYToStorageTransformation = Dravik_GetFileFeetXYToStoreageTransformation(
                end1, KV_Point<double>(x, y), "X-Y coordinate system");
        }
    }
}

// The count stands in the section itself, not in the header. If the section is missing the table
// stays empty, and the warnings show the bare code.
void ProcessAircraftNameSection(Parser &p, const char *sectionName, KV_Map<int32_t, KV_String> &table) {
    if (!FindDVKFileSection(p, sectionName, true))
        return;
    const int32_t count = GetCount(p);
    p.SkipRestOfLine();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t code = p.GetInt32(-AnyInt - 1, AnyInt);
        // The rest of the line is the name, so it may contain blanks. A code given twice keeps the
        // later name.
        table[code] = StripBlanks(p.GetRestOfLine());
    }
}

// The unused case parameter stays because the import calls the sections through one function type.
void ProcessFlightAircraftSection(Parser &p, DVXReadingContextInfoType &context, Dravik_Case &) {
    ProcessAircraftNameSection(p, "FLIGHT AIRCRAFT SECTION", context.FlightAircraftCodeToNameTable);
}

void ProcessRunupAircraftSection(Parser &p, DVXReadingContextInfoType &context, Dravik_Case &) {
    ProcessAircraftNameSection(p, "RUNUP AIRCRAFT SECTION", context.RunupAircraftCodeToNameTable);
}

// Name and X-Y location, one record a line.
template <class Chunk>
void ProcessLocatedSection(Parser &p, DVXReadingContextInfoType &context, const char *sectionName,
                           int32_t count, Chunk *(*add)(Dravik_Case &), Dravik_Case &aCase,
                           KV_Map<KV_UID, double> *headings) {
    // The caller supplies the function that adds the chunk, and a table for headings only if its
    // records have one; a null table means that no heading is read.
    if (!FindDVKFileSection(p, sectionName, true) || count == 0)
        return;
    for (int32_t i = 0; i < count; ++i) {
        Chunk *chunk = add(aCase);
        chunk->SetInstanceName(p.GetSymbol());
        chunk->SetLocation(GetLocation(p, context));
        // The heading follows the location on the line, so it has to be read after it and before
        // the rest of the line is skipped.
        if (headings)
            (*headings)[chunk->GetInstanceId()] =
                GetAngleWithinLimits(p, "runup pad heading", Dravik_GetMinHeading(), Dravik_GetMaxHeading());
        p.SkipRestOfLine();
    }
}

void ProcessSpecificPointSection(Parser &p, DVXReadingContextInfoType &context, Dravik_Case &aCase) {
    ProcessLocatedSection(p, context, "SPECIFIC POINT SECTION", context.NumSpecificPoints,
                          Dravik_AddPointOfInterest, aCase, nullptr);
}

void ProcessNavigationalAidSection(Parser &p, DVXReadingContextInfoType &context, Dravik_Case &aCase) {
    ProcessLocatedSection(p, context, "NAVIGATIONAL AID SECTION", context.NumNavigationalAids,
                          Dravik_AddNavAid, aCase, nullptr);
}

void ProcessRunupPadSection(Parser &p, DVXReadingContextInfoType &context, Dravik_Case &aCase) {
    ProcessLocatedSection(p, context, "RUNUP PAD SECTION", context.NumRunupPads, Dravik_AddStaticPad, aCase,
                          &context.RunupPadIdToHeadingTable);
}

//
// Tracks and profiles
//

void ProcessFlightTrackSection(Parser &p, DVXReadingContextInfoType &context, Dravik_Case &aCase) {
    if (!FindDVKFileSection(p, "FLIGHT TRACK SECTION", true) || context.NumFlightTracks == 0)
        return;
    // Indexed by the number in the file: 0 is an arrival, 1 a closed pattern, 2 a departure and 3
    // an interfacility track. The order belongs to the file format, and an entry inserted or moved
    // would change what existing files mean.
    static const Dravik_FlightTrackTypeType TrackTypes[] = {
        Dravik_FlightTrackType_Arrival, Dravik_FlightTrackType_ClosedPattern,
        Dravik_FlightTrackType_Departure, Dravik_FlightTrackType_Interfacility};
    for (int32_t i = 0; i < context.NumFlightTracks; ++i) {
        Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(aCase);
        track->SetInstanceName(p.GetSymbol());
        const KV_String runwayName = p.GetSymbol();
        // The name is looked up among the runways already in the case, so the runway section has
        // to come first. The lines below use the pointer without a further test and rely on
        // RaiseError not returning.
        const Dravik_Chunk_Runway *runway = Dravik_GetRunway(runwayName, aCase);
        if (!runway)
            p.RaiseError("Runway \"" + runwayName +
                         "\" was not defined in the Runway section of the DVK file.");
        track->SetRunwayOrPad(runway->GetInstanceId());
        // A record names a single runway, which serves as both the primary and the secondary one.
        track->SetSecondaryDestinationRunwayOrPad(runway->GetInstanceId());
        // The range 0 to 3 keeps the index inside the table.
        track->SetFlightTrackType(TrackTypes[p.GetInt32(0, 3)]);
        // A track needs at least one segment; a count of 0 stops the import.
        const int32_t numSegments = p.GetInt32(1, AnyInt);
        const int32_t numNoteLines = GetCount(p);
        // The path grows with the values read, so a count far beyond the file ends at its end.
        std::vector<Dravik_PathSegment> segments;
        for (int32_t s = 0; s < numSegments; ++s) {
            const double distance =
                GetFeetAsMetres(p, Dravik_GetMinTrackSegmentDistance(), Dravik_GetMaxTrackSegmentDistance());
            const double angle = GetAngleWithinLimits(
                p, "track segment angle", Dravik_GetMinTrackSegmentAngle(), Dravik_GetMaxTrackSegmentAngle());
            segments.push_back(Dravik_PathSegment(distance, angle));
        }
        // The path takes its size when it is made, so it is built only after the segments have
        // been gathered.
        Dravik_Path path(int32_t(segments.size()));
        for (int32_t s = 0; s < int32_t(segments.size()); ++s)
            path.SetSegment(s, segments[size_t(s)]);
        track->SetPath(path);
        ReadNotes(p, *track, numNoteLines);
    }
}

// The caller admits 0 to 3; codes 0 and 3 both fall to the default, Based.
const KV_UID &AircraftCategoryItem(int32_t code) {
    switch (code) {
    case 1:
        return Dravik_GetGroupItemId_AircraftCategory_Transient();
    case 2:
        return Dravik_GetGroupItemId_AircraftCategory_Civilian();
    default:
        return Dravik_GetGroupItemId_AircraftCategory_Based();
    }
}

// The line that names the code table in the unrecognised-code warnings.
KV_String CodeTableLine() {
    // The text ends in "and " because the sentence runs on in the next line of the warning.
    return "\"" + Dravik_GetOldToNewAircraftCodeTableFileName().GetAbsolutePathName() + "\" and ";
}

// Each entry ends in a line feed, the last one too, so an empty entry makes a blank line.
KV_String JoinLines(std::initializer_list<KV_String> lines) {
    KV_String text;
    for (const KV_String &line : lines)
        text += line + "\n";
    return text;
}

// The code 57 gives "Unrecognized flyover aircraft code 57", followed by the name in brackets when
// the file's name table has one. The word for the profiles comes in capitalised, as it opens one
// sentence, and is put in lower case inside another.
KV_String UnrecognizedCodeWarning(const char *kind, const char *profiles, int32_t code,
                                  const KV_Map<int32_t, KV_String> &names) {
    KV_String first = KV_String("Unrecognized ") + kind + " aircraft code " + KV_ToString(code);
    const KV_String name = Lookup(names, code);
    if (!name.IsEmpty())
        first += " (" + name + ")";
    return JoinLines(
        {first, "", KV_String(profiles) + " that reference this aircraft will not be imported.", "",
         KV_String("If you want these ") + KV_ToLower(KV_String(profiles)) + " to be imported, edit file",
         CodeTableLine(), KV_String("add the unrecognized ") + kind + " aircraft code.  Then load the DVK",
         "file again."});
}

void ProcessFlightProfileSection(Parser &p, DVXReadingContextInfoType &context, Dravik_Case &aCase) {
    if (!FindDVKFileSection(p, "FLIGHT PROFILE SECTION", true) || context.NumFlightProfiles == 0)
        return;
    for (int32_t i = 0; i < context.NumFlightProfiles; ++i) {
        Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(aCase);
        profile->SetInstanceName(p.GetSymbol());
        // The settings are copied, changed in one entry and set again, so that the profile's other
        // groups keep theirs.
        KV_Map<KV_UID, KV_UID> settings = profile->GetGroupSettings();
        settings[Dravik_GetGroupId_AircraftCategory()] = AircraftCategoryItem(p.GetInt32(0, 3));
        profile->SetGroupSettings(settings);
        const int32_t code = p.GetInt32(-AnyInt - 1, AnyInt);
        KV_String aircraft, engine;
        // An unknown code does not end the record here. The remaining fields are still read, which
        // brings the parser to the next record, and the profile is deleted only after that.
        const bool recognized = Dravik_UpdateTessam6xFlyoverAircraftCode(code, aircraft, engine);
        if (recognized) {
            profile->SetAircraft(aircraft);
            profile->SetEngine(engine);
        }
        const KV_String trackName = p.GetSymbol();
        const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(trackName, aCase);
        if (!track)
            p.RaiseError("Flight track \"" + trackName +
                         "\" was not defined in the Flight Track section of the DVK file.");
        profile->SetFlightTrack(track->GetInstanceId());
        profile->SetNumOperations_Day(GetNumOperations(p));
        profile->SetNumOperations_Evening(GetNumOperations(p));
        profile->SetNumOperations_Night(GetNumOperations(p));
        // Only a name at this point: the power profile itself stands in a later section, which
        // finds the profile through the table filled below.
        const KV_String powerProfileName = p.GetSymbol();
        const int32_t numNoteLines = GetCount(p);
        ReadNotes(p, *profile, numNoteLines);
        // Both displacements come from the track's runway and are 0 when the table has no entry
        // for it.
        profile->SetDisplacement_Takeoff(
            Lookup(context.RunwayIdToTakeoffDisplacementTable, track->GetRunwayOrPad()));
        profile->SetDisplacement_Landing(
            Lookup(context.RunwayIdToLandingDisplacementTable, track->GetRunwayOrPad()));
        // Only a profile that stays in the case is entered for its power profile; one with an
        // unknown code is reported and removed.
        if (recognized) {
            context.FlightPowerProfileNameToFlightProfileIdsTable[powerProfileName].push_back(
                profile->GetInstanceId());
        } else {
            context.Warnings.AddWarning(UnrecognizedCodeWarning("flyover", "Flight profiles", code,
                                                                context.FlightAircraftCodeToNameTable));
            aCase.DeleteChunk(profile->GetInstanceId());
        }
    }
}

// A leading runup duration in seconds is split off the power units text.
void PerformRunupDurationFixup(KV_String &units, double &duration) {
    units = StripBlanks(units);
    duration = 0.0;
    const char *s = units.GetCharPtr();
    int32_t n = 0;
    // strchr also finds the terminating zero of its list, so the zero character needs the test of
    // its own to end the scan.
    while (n < units.GetLength() && std::strchr("0123456789+-.Ee", s[n]) != nullptr && s[n] != '\0')
        ++n;
    // No number at the front, or one of 256 characters or more, leaves the text as units with a
    // duration of 0.
    if (n == 0 || n >= 256)
        return;
    bool error = true;
    const double value = KV_StringSubs::StringToDouble(s, n, error);
    if (error)
        return;
    duration = value;
    units = KV_Strip(units.Right(units.GetLength() - n), Strip_Leading, ' ');
}

// A flight power segment as read, before its power is resolved against an aircraft's records.
struct FlightPowerSegmentType {
    // Has no noise setting yet: one power profile may serve profiles of different aircraft, and
    // the setting is worked out for each of them.
    Dravik_FlightProfileSegment Segment;
    int32_t OperationPowerCode = 0;
    double Power = 0.0;
};

// The record of the aircraft and engine whose power in the units lies nearest the segment's,
// among those of the segment's operation power code when there are any; of equal distances the
// first in the database's order. Records without a setting in the units take no part.
const Dravik_Noisefile_Record *FindNearestRecord(const Dravik_Noisefile &db, const KV_String &aircraft,
                                                 const KV_String &engine, const KV_String &units,
                                                 const FlightPowerSegmentType &segment) {
    // The first pass takes only records of the segment's own operation power code, the second
    // takes all of them. With a power of 80 and records of the same code at 70 and 95, the one at
    // 70 wins, even if a record of another code stands at exactly 80.
    for (const bool sameCode : {true, false}) {
        const Dravik_Noisefile_Record *best = nullptr;
        double bestDifference = 9.9e99;
        for (auto it = db.GetMatchingRecords_Flyover(aircraft, engine); it.IsValid(); it.Increment()) {
            const Dravik_Noisefile_Record &record = it.Value();
            if (sameCode && record.OperationPowerCode != segment.OperationPowerCode)
                continue;
            const Dravik_Noisefile_Record::PowerSettingType *setting = record.FindPowerSetting(units);
            if (!setting)
                continue;
            const double difference = std::fabs(setting->Value - segment.Power);
            // The strict comparison keeps the earlier of two records at equal distance, and the
            // starting value is far larger than a real difference.
            if (difference < bestDifference) {
                bestDifference = difference;
                best = &record;
            }
        }
        if (best)
            return best;
    }
    // Reached when no record of the aircraft and engine has a setting in these units.
    return nullptr;
}

Dravik_NoisefilePowerSettingToken ResolvePowerSetting(const Dravik_Noisefile &db, const KV_String &aircraft,
                                                      const KV_String &engine, const KV_String &units,
                                                      const FlightPowerSegmentType &segment) {
    const Dravik_Noisefile_Record *record = FindNearestRecord(db, aircraft, engine, units, segment);
    // Without a record the file's power is kept as it is, marked with an unknown operation power
    // code and as variable.
    if (!record)
        return Dravik_NoisefilePowerSettingToken(
            segment.Power, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
            Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable);
    double power = segment.Power;
    // A fixed record can run only at its own setting: a power of 80 whose nearest record is fixed
    // at 82 becomes 82, while a variable record leaves it at 80. The setting cannot be null here,
    // as FindNearestRecord passes over records without one in these units.
    if (record->InterpolationCode == Dravik_Noisefile_InterpolationCode_Fixed)
        power = record->FindPowerSetting(units)->Value;
    // The cast needs the two interpolation enumerations to use the same numbers.
    return Dravik_NoisefilePowerSettingToken(
        power, record->OperationPowerCode,
        Dravik_NoisefilePowerSettingToken::InterpolationCodeType(record->InterpolationCode));
}

KV_String Quoted(const KV_String &text) {
    return "\"" + text + "\"";
}

void ProcessFlightPowerProfileSection(Parser &p, DVXReadingContextInfoType &context, Dravik_Case &aCase) {
    if (!FindDVKFileSection(p, "FLIGHT POWER PROFILE SECTION", true) || context.NumFlightPowerProfiles == 0)
        return;
    const Dravik_Noisefile &db = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
    for (int32_t i = 0; i < context.NumFlightPowerProfiles; ++i) {
        const KV_String name = p.GetSymbol();
        // Used only in the warning about units.
        const int32_t oldId = p.GetInt32(-AnyInt - 1, AnyInt);
        const int32_t numSegments = p.GetInt32(1, AnyInt);
        KV_String units = StripBlanks(p.GetRestOfLine());
        double duration = 0.0;
        PerformRunupDurationFixup(units, duration);
        // A record without a duration is tested as 0.
        if (duration < Dravik_GetMinFlightProfileRunupDuration() ||
            duration > Dravik_GetMaxFlightProfileRunupDuration())
            p.RaiseError("Runup duration out of range");
        // The whole record is read before any profile is looked up, so the parser stands at the
        // next record even if no profile uses this name.
        std::vector<FlightPowerSegmentType> segments;
        for (int32_t s = 0; s < numSegments; ++s) {
            FlightPowerSegmentType segment;
            segment.OperationPowerCode = p.GetInt32(-AnyInt - 1, AnyInt);
            segment.Segment.SetDistance(GetFeetAsMetres(p, 0.0, Dravik_GetMaxTrackDistance()));
            segment.Segment.SetAltitude(
                Dravik_Altitude(GetHeightAboveGroundAsMetres(p), Dravik_AltitudeReference_AGL));
            segment.Power = GetPowerLevel(p);
            segment.Segment.SetAirspeed(p.GetDouble(Dravik_GetMinAirspeed(), Dravik_GetMaxAirspeed()));
            segments.push_back(segment);
        }
        for (const KV_UID &id : Lookup(context.FlightPowerProfileNameToFlightProfileIdsTable, name)) {
            // A name given twice finds the profiles its first record deleted.
            Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfile(id, aCase);
            if (!profile)
                continue;
            profile->SetRunupDuration(duration);
            const KV_String aircraft = profile->GetAircraft(), engine = profile->GetEngine();
            // Units are judged for each profile, since the aircraft differ: one record may suit
            // one profile and cause another to be deleted.
            if (!db.IsPowerUnits_Flyover(aircraft, engine, units)) {
                context.Warnings.AddWarning(
                    JoinLines({Quoted(units) + " are not valid power units for flyover aircraft",
                               Quoted(aircraft) + " and engine " + Quoted(engine) + ".", "",
                               "The old Dravik aircraft ID is " + KV_ToString(oldId) + ".", "",
                               "Affected flight profiles will not be imported."}));
                aCase.DeleteChunk(id);
                // The pointer must not be used once the chunk is deleted, so the loop goes
                // straight on to the next id.
                continue;
            }
            profile->SetPowerUnits(units);
            Dravik_Chunk_FlightProfile::SegmentArray resolved;
            for (const FlightPowerSegmentType &segment : segments) {
                // A copy takes the resolved setting, which leaves the segments as read for the
                // next profile of the list.
                Dravik_FlightProfileSegment s = segment.Segment;
                s.SetNoisefilePowerSetting(ResolvePowerSetting(db, aircraft, engine, units, segment));
                resolved.Append(s);
            }
            profile->SetSegments(resolved);
        }
    }
}

void ProcessRunupProfileSection(Parser &p, DVXReadingContextInfoType &context, Dravik_Case &aCase) {
    if (!FindDVKFileSection(p, "RUNUP PROFILE SECTION", true) || context.NumRunupProfiles == 0)
        return;
    for (int32_t i = 0; i < context.NumRunupProfiles; ++i) {
        Dravik_Chunk_StaticProfile *profile = Dravik_AddStaticProfile(aCase);
        profile->SetInstanceName(p.GetSymbol());
        const int32_t code = p.GetInt32(-AnyInt - 1, AnyInt);
        KV_String aircraft, engine, suppressor;
        // Static noise data depends on a noise suppressor as well, so the code gives three names
        // here instead of two.
        const bool recognized = Dravik_UpdateTessam6xStaticAircraftCode(code, aircraft, engine, suppressor);
        if (recognized) {
            profile->SetAircraft(aircraft);
            profile->SetEngine(engine);
            profile->SetNoiseSuppressor(suppressor);
        }
        const KV_String padName = p.GetSymbol();
        // Pads are found by name among those already in the case, so their section has to be read
        // before this one.
        const Dravik_Chunk_StaticPad *pad = Dravik_GetStaticPad(padName, aCase);
        if (!pad)
            p.RaiseError("Runup pad \"" + padName +
                         "\" was not defined in the Runup Pad section of the DVK file.");
        profile->SetStaticPad(pad->GetInstanceId());
        const KV_String powerProfileName = p.GetSymbol();
        const int32_t numNoteLines = GetCount(p);
        ReadNotes(p, *profile, numNoteLines);
        // The record has no heading of its own; the profile takes that of its pad.
        profile->SetHeading(Lookup(context.RunupPadIdToHeadingTable, pad->GetInstanceId()));
        if (recognized) {
            context.RunupPowerProfileNameToStaticProfileIdsTable[powerProfileName].push_back(
                profile->GetInstanceId());
        } else {
            context.Warnings.AddWarning(UnrecognizedCodeWarning("runup (static)", "Runup profiles", code,
                                                                context.RunupAircraftCodeToNameTable));
            aCase.DeleteChunk(profile->GetInstanceId());
        }
    }
}

// A run-up power step as read, with the line its power stands on.
struct RunupPowerStepType {
    Dravik_StaticProfileSegment Segment;
    // Needed only to point to the step in a warning.
    int32_t Line = 0;
};

// A power given fixed runs at a fixed setting of the profile's noise data: a step at a level that
// none has would run at another power than the file gives, so the profile is not brought over.
std::optional<KV_String> FixedPowerWarning(const DVXReadingContextInfoType &context,
                                           const Dravik_Chunk_StaticProfile &profile, const KV_String &units,
                                           const std::vector<RunupPowerStepType> &steps) {
    // The first refused step ends the search, so a warning names one step even if several would be
    // refused. Steps are counted from 1 for the reader: index 0 is shown as step 1.
    for (size_t s = 0; s < steps.size(); ++s)
        if (const std::optional<KV_String> refusal = Dravik_FixedPowerRefusal(
                steps[s].Segment.GetNoisefilePowerSetting(), Dravik_NoisefileFlavor_Tessam,
                Dravik_Noisefile_RecordType_Static, profile.GetAircraft(), profile.GetAircraft(),
                profile.GetEngine(), profile.GetNoiseSuppressor(), units))
            return JoinLines(
                {KV_Format("In the static profile \"{$1}\", step {$2} (line {$3} of \"{$4}\"): ",
                           profile.GetInstanceName(), int32_t(s) + 1, steps[s].Line, context.FileName) +
                     *refusal + ".",
                 "", "The static profile will not be imported."});
    return std::nullopt;
}

void ProcessRunupPowerProfileSection(Parser &p, DVXReadingContextInfoType &context, Dravik_Case &aCase) {
    if (!FindDVKFileSection(p, "RUNUP POWER PROFILE SECTION", true) || context.NumRunupPowerProfiles == 0)
        return;
    const Dravik_Noisefile &db = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
    for (int32_t i = 0; i < context.NumRunupPowerProfiles; ++i) {
        const KV_String name = p.GetSymbol();
        const int32_t oldId = p.GetInt32(-AnyInt - 1, AnyInt);
        // Zero steps are accepted here, whereas a flight power profile needs at least one segment.
        const int32_t numSegments = GetCount(p);
        // No duration is split off these units, as each step has its own duration field.
        const KV_String units = StripBlanks(p.GetRestOfLine());
        std::vector<RunupPowerStepType> read;
        for (int32_t s = 0; s < numSegments; ++s) {
            RunupPowerStepType step;
            Dravik_StaticProfileSegment &segment = step.Segment;
            const double power = GetPowerLevel(p);
            int32_t column = 0;
            // Asked for between the power and the next value, because the parser moves on with
            // each read and a later call could give a following line. The column is not used but
            // the call requires it.
            p.ComputeLineAndColumn(p.GetCurrentPosition(), step.Line, column);
            // 1 means a fixed power and 0 a variable one; other numbers are refused.
            const bool fixed = p.GetInt32(0, 1) == 1;
            // The power is kept exactly as given, with no nearest record sought as for flight
            // profiles. Whether a fixed power exists in the noise data is tested below for each
            // profile.
            segment.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
                power, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
                fixed ? Dravik_NoisefilePowerSettingToken::InterpolationCode_Fixed
                      : Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable));
            segment.SetNumOperations_Day(GetNumOperations(p));
            segment.SetNumOperations_Evening(GetNumOperations(p));
            segment.SetNumOperations_Night(GetNumOperations(p));
            segment.SetDuration(p.GetDouble(Dravik_GetMinRunupTime(), Dravik_GetMaxRunupTime()));
            read.push_back(step);
        }
        KV_Array<Dravik_StaticProfileSegment> segments(int32_t(read.size()));
        for (int32_t s = 0; s < int32_t(read.size()); ++s)
            segments[s] = read[size_t(s)].Segment;
        // The list is a copy, so deleting chunks inside the loop does not disturb it.
        for (const KV_UID &id : Lookup(context.RunupPowerProfileNameToStaticProfileIdsTable, name)) {
            Dravik_Chunk_StaticProfile *profile = Dravik_GetStaticProfile(id, aCase);
            if (!profile)
                continue;
            const KV_String aircraft = profile->GetAircraft(), engine = profile->GetEngine();
            const KV_String suppressor = profile->GetNoiseSuppressor();
            // Units come first because the fixed power test compares powers in these units. A
            // profile failing here gets only the warning about units.
            if (!db.IsPowerUnits_Static(aircraft, engine, suppressor, units)) {
                context.Warnings.AddWarning(
                    JoinLines({Quoted(units) + " are not valid power units for static aircraft",
                               Quoted(aircraft) + " and engine " + Quoted(engine) + " and",
                               "noise suppressor " + Quoted(suppressor) + ".", "",
                               "The old Dravik aircraft ID is " + KV_ToString(oldId) + ".", "",
                               "Affected runup profiles will not be imported."}));
                aCase.DeleteChunk(id);
                continue;
            }
            if (const std::optional<KV_String> warning = FixedPowerWarning(context, *profile, units, read)) {
                context.Warnings.AddWarning(*warning);
                aCase.DeleteChunk(id);
                continue;
            }
            // Reached only by a profile that passed both tests, and all the profiles of this name
            // receive the same steps.
            profile->SetPowerUnits(units);
            profile->SetSegments(segments);
        }
    }
}

// An error raised part way leaves the case partly filled, with the chunks added up to that point.
void Imp_ImportCase_DVK(const KV_FileName &fileName, Dravik_Case &aCase, Dravik_WarningSet &warnings) {
    Parser p(fileName, KV_String(), KV_AbstractTextStreamParser::Option_NoProgressTask);
    // Quotation marks are ordinary characters in this format, so a name containing one is not read
    // on to a closing mark.
    p.SetStringDelimiter(Parser::StringDelimiter_None);
    DVXReadingContextInfoType context;
    context.FileName = fileName.GetAbsolutePathName();
    using Reader = void (*)(Parser &, DVXReadingContextInfoType &, Dravik_Case &);
    // The order matters more than the file's own order, since sections are searched for with
    // wrapping. The counts come first, runways before anything placed by X and Y, runways and pads
    // before what names them, and profiles before the power profiles that complete them.
    for (const Reader read :
         {ProcessHeaderSection, ProcessAirfieldSection, ProcessRunwaySection, ProcessFlightAircraftSection,
          ProcessRunupAircraftSection, ProcessSpecificPointSection, ProcessNavigationalAidSection,
          ProcessRunupPadSection, ProcessFlightTrackSection, ProcessFlightProfileSection,
          ProcessFlightPowerProfileSection, ProcessRunupProfileSection, ProcessRunupPowerProfileSection})
        read(p, context, aCase);
    // Handed over only when all sections have been read; after an error the caller's set is as it
    // was.
    warnings = context.Warnings;
}
} // namespace

// A file that cannot be opened, or is shorter than the marker, answers false, and so does any
// exception on the way.
bool Dravik_ContainsCase_DVK(const KV_FileName &fileName) {
    try {
        // Binary mode keeps the bytes as they are on disk for the comparison.
        std::ifstream in(W32SI_SystemPath(fileName.GetAbsolutePathName().GetCharPtr()), std::ios::binary);
        // The size of the array counts its terminating zero, which the file does not have.
        constexpr size_t n = sizeof DetectionText - 1;
        char head[n] = {};
        if (!in.read(head, n))
            return false;
        return std::memcmp(head, DetectionText, n) == 0;
    } catch (...) {
        return false;
    }
}

// Hands the warnings to the caller and displays nothing, unlike Dravik_ImportCase_DVK.
void Dravik_ReadCase_DVK(const KV_FileName &fileName, Dravik_Case &aCase, Dravik_WarningSet &warnings) {
    Imp_ImportCase_DVK(fileName, aCase, warnings);
}

void Dravik_ImportCase_DVK(const KV_FileName &fileName, Dravik_Case &aCase) {
    Dravik_WarningSet warnings;
    Imp_ImportCase_DVK(fileName, aCase, warnings);
    // Shown once, after the whole file is read. An error in the import leaves this function
    // earlier, and the warnings gathered until then are not displayed.
    warnings.DisplayWarnings("reading file \"" + fileName.GetAbsolutePathName() + "\"");
}
