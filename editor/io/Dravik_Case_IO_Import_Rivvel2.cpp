/*
 * Turns a version-2 Rivvel text deck into case objects, reading fixed columns line by line and
 * stopping at the first field that fails a check. The table that maps old aircraft codes to noise
 * records is loaded first, and one pass over the whole deck finds the standoff distance. The setup
 * and location sections then follow in fixed order, since the location settles the coordinate
 * transformation that later sections need. After them a loop hands each keyword line to its
 * section reader. The readers share one context object: missions are kept there and become
 * training profiles when an operations section names them, so specifications and missions must
 * stand before the operations that use them.
 */
#include "Dravik_Case_IO_Import_Rivvel2.h"
#include "w32_kernel.h"

#include "Dravik_Altitude.h"
#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_ImportFieldTests.h"
#include "Dravik_Model.h"
#include "Dravik_NoisefilePowerSetting.h"
#include "Dravik_RunConventions.h"
#include "Dravik_WarningSet.h"
#include "Metric_Support.h"

#include "KVCG_TurtleCursor.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_Datum.h"
#include "KV_Array.h"
#include "KV_DateAndTime.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_FortranStyleTextStreamParser.h"
#include "KV_Math.h"
#include "KV_ToString.h"
#include "KV_UnitFactors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string_view>
#include <vector>

namespace {
using Parser = KV_FortranStyleTextStreamParser;

// Stands for "no upper bound" in integer fields; -AnyInt - 1 is the matching lowest 32-bit value.
constexpr int32_t AnyInt = std::numeric_limits<int32_t>::max();

KV_String Quoted(const KV_String &text) {
    return "\"" + text + "\"";
}

// A comment line has "#" in column 1; a blank line only blanks in columns 1 to 10.
bool IsCommentOrBlankLine(Parser &p) {
    // The column is read unstripped, so a "#" further along does not make a comment. A usable
    // entry has its old code in columns 5 to 7, so it can never pass for a blank line in columns 1
    // to 10.
    if (p.GetString(1, 1, Parser::StringStripping_None) == "#")
        return true;
    return p.GetString(1, 10, Parser::StringStripping_Both).IsEmpty();
}

// The starting value is never returned for an unknown name, because RaiseError does not return.
Dravik_Noisefile_InterpolationCodeType GetInterpolationCode(Parser &p) {
    const KV_String text = p.GetString(133, 140, Parser::StringStripping_Both);
    Dravik_Noisefile_InterpolationCodeType code = Dravik_Noisefile_InterpolationCode_Variable;
    if (!Dravik_RivvelInterpolationCodeOfName(text, code))
        p.RaiseError(Dravik_RivvelInterpolationCodeNameMessage(text));
    return code;
}

// The checks narrow from aircraft to engine to power code to units, so the message names the first
// field for which no record is left. The entry is returned only when all of them hold, and later
// code uses its texts without testing them again.
OldToNewAircraftTableEntryType ReadEntry(Parser &p, const Dravik_Noisefile &db,
                                         const Dravik_RivvelOldToNewAircraftCodeTable &table) {
    OldToNewAircraftTableEntryType entry;
    entry.OldCode = p.GetInt32(5, 7, -AnyInt - 1, AnyInt);
    // Tested before the rest of the line is read, because the caller stores by this code and a
    // second entry would silently replace the first.
    if (table.ContainsKey(entry.OldCode))
        p.RaiseError("Old AC Code " + KV_ToString(entry.OldCode) + " is repeated");
    entry.Aircraft = p.GetString(73, 92, Parser::StringStripping_Both);
    if (!db.ContainsRecords_Flyover(entry.Aircraft, KV_String()))
        p.RaiseError("There are no NOISEFILE flyover records for aircraft " + Quoted(entry.Aircraft) + ".");
    entry.Engine = p.GetString(95, 114, Parser::StringStripping_Both);
    if (!db.ContainsRecords_Flyover(entry.Aircraft, entry.Engine))
        p.RaiseError("There are no NOISEFILE flyover records for aircraft " + Quoted(entry.Aircraft) +
                     " and engine " + Quoted(entry.Engine) + ".");
    entry.OperationalPowerCode = p.GetInt32(122, 123, 0, AnyInt);
    const KV_String codeNames = "aircraft " + Quoted(entry.Aircraft) + ", engine " + Quoted(entry.Engine) +
                                ", and Operational Power Code " + KV_ToString(entry.OperationalPowerCode) +
                                ".";
    // The units further down are compared with this one record, not with every record of the
    // aircraft and engine.
    const Dravik_Noisefile_Record *record =
        Dravik_FindRivvelFlyoverRecord(db, entry.Aircraft, entry.Engine, entry.OperationalPowerCode);
    if (!record)
        p.RaiseError("There are no NOISEFILE flyover records for " + codeNames);
    entry.InterpolationCode = GetInterpolationCode(p);
    entry.PowerUnits = p.GetString(145, 150, Parser::StringStripping_Both);
    if (!Dravik_RivvelRecordHasPowerUnits(*record, entry.PowerUnits))
        p.RaiseError("The power units " + Quoted(entry.PowerUnits) + " are not recognized for " + codeNames);
    return entry;
}
} // namespace

// Returns the first record, in the iterator's order, that has the power code. Null means there is
// none, and the caller must test for it.
const Dravik_Noisefile_Record *Dravik_FindRivvelFlyoverRecord(const Dravik_Noisefile &db,
                                                              const KV_String &aircraft,
                                                              const KV_String &engine, int32_t code) {
    for (auto it = db.GetMatchingRecords_Flyover(aircraft, engine); it.IsValid(); it.Increment())
        if (it.Value().OperationPowerCode == code)
            return &it.Value();
    return nullptr;
}

namespace {
// Both the name lookup and the error message draw on this list, but the message picks its entries
// by index 0 to 2. A fourth code added here would be accepted by the lookup and yet not named in
// the message.
constexpr Dravik_Noisefile_InterpolationCodeType InterpolationCodes[] = {
    Dravik_Noisefile_InterpolationCode_Variable, Dravik_Noisefile_InterpolationCode_Parallel,
    Dravik_Noisefile_InterpolationCode_Fixed};
} // namespace

// Letter case is ignored. When no name matches, the caller's code keeps the value it had.
bool Dravik_RivvelInterpolationCodeOfName(const KV_String &text,
                                          Dravik_Noisefile_InterpolationCodeType &code) {
    for (const Dravik_Noisefile_InterpolationCodeType candidate : InterpolationCodes)
        if (KV_ToUpper(text) == KV_ToUpper(Dravik_Noisefile_InterpolationCodeToName(candidate))) {
            code = candidate;
            return true;
        }
    return false;
}

KV_String Dravik_RivvelInterpolationCodeNameMessage(const KV_String &text) {
    return "The text " + Quoted(text) +
           " is not a valid interpolation code name.  Expected one of the following: " +
           Quoted(Dravik_Noisefile_InterpolationCodeToName(InterpolationCodes[0])) + ", " +
           Quoted(Dravik_Noisefile_InterpolationCodeToName(InterpolationCodes[1])) + ", or " +
           Quoted(Dravik_Noisefile_InterpolationCodeToName(InterpolationCodes[2])) + ".";
}

// One power setting with these units is enough, and letter case is ignored. A record without
// settings has no units and gives false.
bool Dravik_RivvelRecordHasPowerUnits(const Dravik_Noisefile_Record &record, const KV_String &units) {
    for (int32_t i = 0; i < record.PowerSettings.GetNumElements(); ++i)
        if (KV_ToUpper(record.PowerSettings[i].Units) == KV_ToUpper(units))
            return true;
    return false;
}

// The file name is joined to the directory text as it stands, with no separator put between. The
// warning about unknown aircraft codes shows the same path, so users edit the file that is really
// read.
KV_FileName GetRivvelOldToNewAircraftCodeTableFileName() {
    return KV_FileName(Dravik_GetRivvelDirectory() + "Rivvel Old-to-New Aircraft Code Table.txt");
}

// Adds to the table without clearing it, so a code already there on entry counts as repeated. An
// exception at a bad line leaves the entries before it in the table.
void LoadRivvelOldToNewAircraftCodeTable(const KV_FileName &fileName,
                                         Dravik_RivvelOldToNewAircraftCodeTable &table) {
    const Dravik_Noisefile &db = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Rivvel);
    Parser p(fileName, KV_String(), 0);
    while (p.DataAvailable()) {
        if (!IsCommentOrBlankLine(p)) {
            const OldToNewAircraftTableEntryType entry = ReadEntry(p, db, table);
            table[entry.OldCode] = entry;
        }
        p.AdvanceToNextLine();
    }
}

void LoadRivvelOldToNewAircraftCodeTable(Dravik_RivvelOldToNewAircraftCodeTable &table) {
    LoadRivvelOldToNewAircraftCodeTable(GetRivvelOldToNewAircraftCodeTableFileName(), table);
}

//
// The version-2 input
//

namespace {

// North American 1927 (contiguous United States), the datum of the format's UTM coordinates.
constexpr KVGIS_Datum_StandardType NorthAmerican1927Datum = KVGIS_Datum_StandardType(110);
constexpr double AnyDouble = std::numeric_limits<double>::max();
// One point is added along a turn per 30 degrees or part of them.
constexpr double TurnPointSpacingDegrees = 30.0;

// A mission as read, held outside the case. It has no object of its own there: its values are
// copied into a profile for each operation line and place that use it.
struct MissionInfoType {
    KV_String Name;
    int32_t AircraftCode = 0;
    double Airspeed = 0; // knots
    // Carries no units of its own; the profile takes them from the code table's entry for the
    // aircraft.
    double PowerSetting = 0;
    KV_Array<Dravik_TrainingProfileAltitudeBand> AltitudeBands;
};

// What one section leaves behind for later ones, living for a single read. The warnings are held
// by reference, so the caller's set must outlive this object.
struct ReadingContextInfoType {
    double GridSpacing = 0;      // metres
    double StandoffDistance = 0; // metres
    bool MetricGiven = false;    // a metric keyword line was read
    // Keyed without regard to letter case, so "Low Pass" and "LOW PASS" are the same mission.
    KV_Map<KV_CaseInsensitiveString, MissionInfoType> Missions;
    Dravik_RivvelOldToNewAircraftCodeTable AircraftCodeTable;
    Dravik_WarningSet &Warnings;
    // Not set up until the LOCATION section calls SetUTMZone; the readers of places depend on it.
    KVGIS_CoordinateSystemTransformation XYToStoreage;

    explicit ReadingContextInfoType(Dravik_WarningSet &warnings) : Warnings(warnings) {}

    // One zone serves the X and Y values of the whole deck, so it is set once, before the first
    // body section is read.
    void SetUTMZone(int32_t zone) {
        KVGIS_CoordinateSystemOptions_UTM options;
        options.SetZone(zone);
        options.SetZoneFixed(true);
        const KVGIS_CoordinateSystemOptions_Global global{KVGIS_Datum(NorthAmerican1927Datum)};
        XYToStoreage = KVGIS_GetTransformation(KVGIS_CreateCoordinateSystem_UTM(options, global),
                                               KVGIS_CreateCoordinateSystem_LongLat(NorthAmerican1927Datum));
    }
    // The file's feet; the long-lat on North American 1927 is used as storage coordinates as it is.
    KV_Point<double> RivvelXYToStoreage(const KV_Point<double> &feet) const {
        // UTM works in metres, so the feet are converted before the transformation; 1000 ft enters
        // it as 304.8.
        return XYToStoreage.Transform(KV_Point<double>(feet.x * KV_MetersPerFoot, feet.y * KV_MetersPerFoot));
    }
};

// Columns 1 to 30, trailing blanks removed, upper-cased.
KV_String KeywordOf(Parser &p) {
    // Leading blanks are kept, so a keyword must start in column 1. Dropping the trailing ones
    // lets the callers compare whole keywords with a plain equality test.
    return KV_ToUpper(p.GetString(1, 30, Parser::StringStripping_Trailing));
}

// The next line of a section body; a body that runs past the end of the file is refused rather
// than read as empty lines.
void AdvanceWithinBody(Parser &p, const char *section) {
    p.AdvanceToNextLine();
    if (!p.DataAvailable())
        p.RaiseError(KV_String("The file ends inside a ") + section + " section.");
}

// The number fields of a section's lines, as the section readers read them. Every count of the
// format and every line of corners, heights, bands and aircraft begins with a number in columns 1
// to 10; the records of the other sections carry their numbers further along.
struct Columns {
    // Columns are counted from 1 and both ends belong to the field, so {21, 30} is ten characters
    // wide.
    int32_t First, Last;
};
// The size of the array in each layout; a record with more listed numbers needs this raised.
constexpr int32_t MaxNumberFields = 4;
struct RecordLayout {
    const char *Holds; // what a line of this layout is, for the message
    int32_t NumNumbers;
    Columns Numbers[MaxNumberFields];
};
constexpr RecordLayout CountLine{"a count or a line of numbers of a section", 1, {{1, 10}}};
constexpr RecordLayout AvoidanceRecord{"an AVOIDANCE record", 4, {{21, 30}, {31, 40}, {41, 50}, {51, 60}}};
constexpr RecordLayout SpecificPointRecord{"a SPECIFIC POINT record", 2, {{21, 30}, {31, 40}}};
// Columns 41 to 50 are left out on purpose of the match: they hold a right width only for points
// of width type W, and listing them would keep a type S point from being recognized by this
// layout.
constexpr RecordLayout TrackPointRecord{"a TRACK SPEC point", 4, {{11, 20}, {21, 30}, {31, 40}, {51, 60}}};
// The air time in columns 41 to 50 is not listed, since it is read for MOA OPS but not for TRACK
// OPS, and this layout has to match lines of both.
constexpr RecordLayout OperationRecord{
    "an operation line of a MOA OPS or TRACK OPS section", 3, {{11, 20}, {21, 30}, {31, 40}}};
// Lines of these layouts never stand between sections: one that does is a record whose section's
// title line is missing, or one more than the count before it says. Skipped, it would leave the
// case without it.
constexpr const RecordLayout *SectionLineLayouts[] = {&CountLine, &AvoidanceRecord, &SpecificPointRecord,
                                                      &TrackPointRecord, &OperationRecord};

// A layout matches when all its listed columns hold numbers, and the first match in the list
// decides the wording of the message. Null means the line looks like no record and may be skipped.
const RecordLayout *SectionLineLayoutOf(Parser &p) {
    for (const RecordLayout *layout : SectionLineLayouts) {
        bool all = true;
        for (int32_t i = 0; i < layout->NumNumbers && all; ++i)
            all = Dravik_ColumnsHoldNumber(p, layout->Numbers[i].First, layout->Numbers[i].Last);
        if (all)
            return layout;
    }
    return nullptr;
}

// A line between sections is passed over, unless it reads as a line of a section.
void PassOverLineBetweenSections(Parser &p) {
    if (const RecordLayout *layout = SectionLineLayoutOf(p))
        p.RaiseError(KV_String("This line reads as ") + layout->Holds +
                     ", but stands outside any section: the title line of its section is missing, or the "
                     "count before it is smaller than the lines that follow.");
}

// Zero is allowed and leaves the section without records. A count that is too large is not noticed
// here: the reader runs on into the lines that follow, until a field fails its check or
// AdvanceWithinBody meets the end of the file.
int32_t GetCount(Parser &p) {
    return p.GetInt32(CountLine.Numbers[0].First, CountLine.Numbers[0].Last, 0, AnyInt);
}

// Sets no range of its own; the limit checks below use it to fetch the raw number before testing
// it.
double GetAny(Parser &p, int32_t first, int32_t last) {
    return p.GetDouble(first, last, -AnyDouble, AnyDouble);
}

double GetNonNegative(Parser &p, int32_t first, int32_t last) {
    return p.GetDouble(first, last, 0, AnyDouble);
}

// The number in the columns, in the file's unit, which the case holds to its page's limits in the
// case's unit (the case's value is the file's times toCase): beyond them the import stops at it,
// naming the limits in the file's unit, as the case written from it would be refused when next
// opened.
double GetWithinLimits(Parser &p, int32_t first, int32_t last, const char *field, double toCase,
                       double lowest, double highest) {
    // The limits are divided by the factor because they are held in the case's unit: a limit of
    // 304.8 m with a factor of 0.3048 m per foot is tested and reported as 1000 ft. The result is
    // still in the file's unit, so callers convert it themselves. The factor must be positive, or
    // the two limits would change places.
    return Dravik_CheckImportedValue(field, GetAny(p, first, last), lowest / toCase, highest / toCase,
                                     [&p](const KV_String &message) { p.RaiseError(message); });
}

Dravik_Altitude GetHeightAGL(Parser &p, int32_t first, int32_t last) {
    return Dravik_Altitude(GetWithinLimits(p, first, last, "height", KV_MetersPerFoot,
                                           Dravik_GetMinHeightOrAltitude(), Dravik_GetMaxHeightOrAltitude()) *
                               KV_MetersPerFoot,
                           Dravik_AltitudeReference_AGL);
}

// A floor, in feet above ground, which lies no lower than the ground.
Dravik_Altitude GetFloorAGL(Parser &p, int32_t first, int32_t last) {
    return Dravik_Altitude(GetWithinLimits(p, first, last, "height", KV_MetersPerFoot,
                                           Dravik_LowestHeightAboveGround, Dravik_GetMaxHeightOrAltitude()) *
                               KV_MetersPerFoot,
                           Dravik_AltitudeReference_AGL);
}

// The floor and then the ceiling in the columns, the floor no higher than the ceiling.
std::pair<Dravik_Altitude, Dravik_Altitude> GetFloorAndCeiling(Parser &p, Dravik_Case &aCase) {
    // The floor is read in a statement of its own before the ceiling, so with two bad fields the
    // left one is reported. A floor equal to the ceiling is not above it. Both are in metres by
    // now and go back to feet for the message.
    const Dravik_Altitude floor = GetFloorAGL(p, 1, 10);
    const Dravik_Altitude ceiling = GetHeightAGL(p, 11, 20);
    if (Dravik_FloorLiesAboveCeiling(floor, ceiling, aCase))
        p.RaiseError(Dravik_FloorAboveCeilingRefusal(floor.GetMagnitude() * KV_FeetPerMeter,
                                                     ceiling.GetMagnitude() * KV_FeetPerMeter, "ft"));
    return {floor, ceiling};
}

// An X or Y in the file's feet that can name a place on the globe.
double GetPlaneCoordinate(Parser &p, int32_t first, int32_t last, const char *field) {
    // The factor is 1 because the value stays in feet. This stops absurd numbers before they reach
    // the map projection; PlaceOf then tests the place that comes out.
    const double limit = Dravik_MaxImportedPlaneCoordinateFeet;
    return GetWithinLimits(p, first, last, field, 1.0, -limit, limit);
}

// The place of the file's feet in the case, which must lie on the globe.
KV_Point<double> PlaceOf(Parser &p, const ReadingContextInfoType &context, const KV_Point<double> &feet) {
    return Dravik_CheckImportedPlace(context.RivvelXYToStoreage(feet),
                                     [&p](const KV_String &message) { p.RaiseError(message); });
}

KV_Point<double> GetXY(Parser &p, const ReadingContextInfoType &context, int32_t firstColumn) {
    // X and Y sit in neighbouring fields of ten columns: a first column of 21 gives X in 21 to 30
    // and Y in 31 to 40. Separate statements fix the order, so a bad X is reported before a bad Y.
    const double x = GetPlaneCoordinate(p, firstColumn, firstColumn + 9, "X coordinate");
    const double y = GetPlaneCoordinate(p, firstColumn + 10, firstColumn + 19, "Y coordinate");
    return PlaceOf(p, context, KV_Point<double>(x, y));
}

// The TAPER line may stand anywhere in the deck, even after the operations whose profiles need the
// distance, so it is looked for in a pass of its own. The first such line counts and later ones
// are ignored; with none the distance stays 0. The number follows the six characters of the
// keyword and is in nautical miles, so the limit is converted for the check and the result back to
// metres.
void SearchForTaperSection(Parser &p, ReadingContextInfoType &context) {
    while (p.DataAvailable()) {
        if (KeywordOf(p).BeginsWith("TAPER ")) {
            context.StandoffDistance =
                p.GetDouble(7, 20, 0, Dravik_GetMaxRivvelStandoffDistance() / KV_MetersPerNauticalMile) *
                KV_MetersPerNauticalMile;
            break;
        }
        p.AdvanceToNextLine();
    }
    // The pass may have stopped anywhere, and the setup section is expected on the first line.
    p.Rewind();
}

// The next of the setup section's fixed lines. A file that ends among them would have its blank
// lines read as numbers; it is refused as ending before its LOCATION lines.
void AdvanceWithinSetup(Parser &p) {
    p.AdvanceToNextLine();
    if (!p.DataAvailable())
        p.RaiseError("The file ends inside its SETUP PARAMETERS section, before the LOCATION lines that "
                     "should follow it.");
}

void ProcessSetupParametersSection(Parser &p, ReadingContextInfoType &context, Dravik_Case &aCase) {
    if (!KeywordOf(p).BeginsWith("SETUP PARA"))
        p.RaiseError("The Rivvel input file must start with the SETUP PARAMETERS section.");
    AdvanceWithinSetup(p);
    AdvanceWithinSetup(p);
    // The lower bound of 1 ft keeps the later division of the grid's extent by this spacing away
    // from zero. The value is kept in metres.
    context.GridSpacing = p.GetDouble(1, 10, 1, 1000000) * KV_MetersPerFoot;
    for (int i = 0; i < 3; ++i)
        AdvanceWithinSetup(p);
    // The case's limits are in Celsius and the file in Fahrenheit, so the limits are converted for
    // the check and the value afterwards; 59 in the file is stored as 15.
    const double fahrenheit = p.GetDouble(1, 10, KV_ConvertDegreesCToF(Dravik_GetMinAtmosphericTemperature()),
                                          KV_ConvertDegreesCToF(Dravik_GetMaxAtmosphericTemperature()));
    const double humidity =
        p.GetDouble(11, 20, Dravik_GetMinAtmosphericHumidity(), Dravik_GetMaxAtmosphericHumidity());
    const double flyingDays = GetAny(p, 21, 30);
    Dravik_Chunk_Weather *weather = Dravik_GetWeather(aCase);
    weather->SetWeatherConditionsMethod(Dravik_Chunk_Weather::WeatherConditionsMethod_Manual);
    weather->SetManualTemperature(KV_ConvertDegreesFToC(fahrenheit));
    weather->SetManualHumidity(humidity);
    Dravik_GetSite(aCase)->SetAverageFlyingDaysPerMonth(flyingDays);
    AdvanceWithinSetup(p);
    Dravik_GetRun(aCase)->SetRivvelNoiseCalculationCutoff(GetAny(p, 1, 10));
    p.AdvanceToNextLine();
    if (!p.DataAvailable())
        p.RaiseError("The file ends where its LOCATION lines should begin.");
}

// Takes sixteen columns: degrees in three, minutes in two, seconds in seven and a capital
// direction letter, with one column between each. "083 30 36.0000 W" gives 36/3600 + 30/60 + 83 =
// 83.51, returned as -83.51 because west and south are negative.
double ReadLongOrLat(Parser &p, int32_t startColumn, int32_t endColumn) {
    KV_AssertText(endColumn - startColumn + 1 >= 16, "(EndColumn - StartColumn + 1) >= 16",
                  "Dravik_Case_IO_Import_Rivvel2");
    const int32_t degrees = p.GetInt32(startColumn, startColumn + 2, 0, 180);
    const int32_t minutes = p.GetInt32(startColumn + 4, startColumn + 5, 0, 60);
    const double seconds = p.GetDouble(startColumn + 7, startColumn + 13, 0, 60);
    const KV_String direction = p.GetString(startColumn + 15, startColumn + 15, Parser::StringStripping_None);
    const double value = seconds / 3600 + minutes / 60.0 + degrees;
    if (direction == "W" || direction == "S")
        return -value;
    if (direction == "E" || direction == "N")
        return value;
    p.RaiseError("'N', 'S', 'E', or 'W' expected as the direction of a latitude or longitude");
}

// NX - 1 is the extent in spacings rounded to the nearest whole number, a half down. A count the
// grid cannot have is refused before it is converted.
int32_t NumGridPoints(Parser &p, double extent, double spacing) {
    // An extent of 10000 m at 304.8 m is 32.8 spacings, rounded to 33, which makes 34 points.
    const double spacings = Dravik_RunRound(extent / spacing);
    // Written as a negated "at most" so that a value that is not a number is refused as well;
    // converting one to an integer would be undefined.
    if (!(spacings + 1 <= Dravik_GetMaxNumGridPoints()))
        p.RaiseError(KV_Format("The grid spacing of {$1} ft gives more than {$2} grid points across the "
                               "LOCATION area.",
                               Dravik_NumberText(spacing * KV_FeetPerMeter), Dravik_GetMaxNumGridPoints()));
    return static_cast<int32_t>(spacings) + 1;
}

// Reads two opposite corners and the elevation, then derives from them the UTM zone, the site's
// reference point and the grid. The setup section must have run, because its spacing decides the
// number of grid points.
void ProcessLocationSection(Parser &p, ReadingContextInfoType &context, Dravik_Case &aCase) {
    if (!KeywordOf(p).BeginsWith("LOCATION"))
        p.RaiseError("The second section in the Rivvel input file must be the LOCATION section.");
    p.AdvanceToNextLine();
    const double latitudeA = ReadLongOrLat(p, 1, 16), longitudeA = ReadLongOrLat(p, 21, 36);
    p.AdvanceToNextLine();
    const double latitudeB = ReadLongOrLat(p, 1, 16), longitudeB = ReadLongOrLat(p, 21, 36);
    p.AdvanceToNextLine();
    const double elevation = p.GetDouble(1, 10, Dravik_GetMinHeightOrAltitude() * KV_FeetPerMeter,
                                         Dravik_GetMaxHeightOrAltitude() * KV_FeetPerMeter);
    p.AdvanceToNextLine();
    // The corners may come in either order. Longitudes -83 and -84 give a low of -84, a high of
    // -83 and a middle of -83.5, which lies in UTM zone 17.
    const KV_Point<double> low(std::min(longitudeA, longitudeB), std::min(latitudeA, latitudeB));
    const KV_Point<double> high(std::max(longitudeA, longitudeB), std::max(latitudeA, latitudeB));
    const KV_Point<double> middle((low.x + high.x) / 2, (low.y + high.y) / 2);
    context.SetUTMZone(KVGIS_LongitudeToUTMZone(middle.x));
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    site->SetReferencePointLocation(middle);
    site->SetReferencePointName("Center of imported Rivvel case's grid");
    site->SetReferencePointElevation(elevation * KV_MetersPerFoot);

    // Asked for after the site's reference point has been set, because the transformation is taken
    // from the case as it stands at this moment.
    const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(aCase);
    const KV_Point<double> p1 = toPlane.Transform(low), p2 = toPlane.Transform(high);
    const double dx = std::fabs(p2.x - p1.x), dy = std::fabs(p2.y - p1.y), s = context.GridSpacing;
    const int32_t nx = NumGridPoints(p, dx, s), ny = NumGridPoints(p, dy, s);
    // A direction of a single point has no spacing of its own: the other direction's, or the
    // file's when both have one point.
    double spacing = s;
    // The counts were rounded, so the spacing is worked out again to span the extents. With 304.8
    // m, extents of 10000 m and 5000 m give 34 and 17 points, hence 10000/33 = 303.03 and 5000/16
    // = 312.5, and the grid takes their mean of about 307.8 m in both directions. Testing for more
    // than one point also avoids dividing by zero.
    if (nx > 1 && ny > 1)
        spacing = (dx / (nx - 1) + dy / (ny - 1)) / 2;
    else if (nx > 1)
        spacing = dx / (nx - 1);
    else if (ny > 1)
        spacing = dy / (ny - 1);
    Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    // The grid is placed about the plane's origin, with the reference point set above at the
    // middle of the corners.
    grid->SetCenterLocation(KV_Point<double>(0, 0));
    grid->SetSpacing(KV_Point<double>(spacing, spacing));
    grid->SetNumPoints(KV_Point<int32_t>(nx, ny));
}

// Shows the pattern of the section readers: it starts on the line after the title, advances before
// each record rather than after it, and finally steps to the line after the section. That last
// step is a plain advance because the file may rightly end there.
void ProcessAvoidanceSection(Parser &p, ReadingContextInfoType &context, Dravik_Case &aCase) {
    const int32_t count = GetCount(p);
    for (int32_t i = 0; i < count; ++i) {
        AdvanceWithinBody(p, "AVOIDANCE");
        Dravik_Chunk_AvoidanceArea *area = Dravik_AddAvoidanceArea(aCase);
        const Columns *numbers = AvoidanceRecord.Numbers;
        // The name takes the columns before the first number, 1 to 20, and is derived from the
        // layout so that the two stay in step.
        area->SetInstanceName(p.GetString(1, numbers[0].First - 1));
        area->SetLocation(GetXY(p, context, numbers[0].First));
        area->SetRadius(GetAny(p, numbers[2].First, numbers[2].Last) * KV_MetersPerFoot);
        area->SetCeiling(GetHeightAGL(p, numbers[3].First, numbers[3].Last));
    }
    p.AdvanceToNextLine();
}

void ProcessSpecificPointSection(Parser &p, ReadingContextInfoType &context, Dravik_Case &aCase) {
    const int32_t count = GetCount(p);
    for (int32_t i = 0; i < count; ++i) {
        AdvanceWithinBody(p, "SPECIFIC POINT");
        Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(aCase);
        const int32_t x = SpecificPointRecord.Numbers[0].First;
        point->SetInstanceName(p.GetString(1, x - 1));
        point->SetLocation(GetXY(p, context, x));
    }
    p.AdvanceToNextLine();
}

// The line after the title names the area. Then come the number of corners, one corner per line,
// and a last line with floor and ceiling. The name is what MOA OPS sections look the area up by.
void ProcessMOASpecificationSection(Parser &p, ReadingContextInfoType &context, Dravik_Case &aCase) {
    Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(aCase);
    area->SetInstanceName(p.GetString(1, 30));
    AdvanceWithinBody(p, "MOA SPEC");
    const int32_t count = GetCount(p);
    // Corners are compared after the transformation, where equal feet give equal places, so an
    // exact comparison finds a closed ring. Corners A, B, C, D, A are stored as four points.
    std::vector<KV_Point<double>> corners;
    for (int32_t i = 0; i < count; ++i) {
        AdvanceWithinBody(p, "MOA SPEC");
        corners.push_back(GetXY(p, context, 1));
    }
    // A closed ring is stored open.
    if (corners.size() >= 2 && corners.front() == corners.back())
        corners.pop_back();
    // Sized from the list and not from the count in the file, as the closing corner may have been
    // dropped.
    KV_Array<KV_Point<double>> points(static_cast<int32_t>(corners.size()));
    for (size_t i = 0; i < corners.size(); ++i)
        points[static_cast<int32_t>(i)] = corners[i];
    area->SetPoints(points);
    AdvanceWithinBody(p, "MOA SPEC");
    const auto [floor, ceiling] = GetFloorAndCeiling(p, aCase);
    area->SetFloor(floor);
    area->SetCeiling(ceiling);
    p.AdvanceToNextLine();
}

// One line of a TRACK SPEC section, with lengths kept in feet so that turn points can be worked
// out in the file's own plane; conversion to metres comes when the route's segments are made.
struct TrackPoint {
    char PointType = 'L';
    char WidthType = 'W';
    KV_Point<double> XY; // feet
    double LeftWidth = 0, RightWidth = 0;
    double Floor = 0;
    // Both stay 0 unless the point is of type T. The angle is in degrees, positive for a turn to
    // the right.
    double TurnRadius = 0, TurnAngle = 0;
};

TrackPoint ReadTrackPoint(Parser &p) {
    TrackPoint point;
    const KV_String pointType = KV_ToUpper(p.GetString(1, 1, Parser::StringStripping_None));
    // N makes width and floor vary linearly, while L and T keep them constant; T also brings a
    // turn radius and angle. The letters are upper-cased first, so small ones are accepted.
    if (pointType != "L" && pointType != "N" && pointType != "T")
        p.RaiseError("Flag in column 1 should be either 'L', 'T', or 'N'");
    const KV_String widthType = KV_ToUpper(p.GetString(2, 2, Parser::StringStripping_None));
    if (widthType != "W" && widthType != "S")
        p.RaiseError("Flag in column 2 should be either 'W' or 'S'");
    point.PointType = pointType[0];
    point.WidthType = widthType[0];
    const Columns *numbers = TrackPointRecord.Numbers;
    point.XY = KV_Point<double>(GetPlaneCoordinate(p, numbers[0].First, numbers[0].Last, "X coordinate"),
                                GetPlaneCoordinate(p, numbers[1].First, numbers[1].Last, "Y coordinate"));
    // Widths and the floor as the route's page holds them.
    const double lowest = Dravik_GetMinRivvelMilitaryTrainingRouteWidth(),
                 highest = Dravik_GetMaxRivvelMilitaryTrainingRouteWidth();
    if (point.WidthType == 'W') {
        point.LeftWidth =
            GetWithinLimits(p, numbers[2].First, numbers[2].Last, "width", KV_MetersPerFoot, lowest, highest);
        point.RightWidth = GetWithinLimits(p, 41, 50, "width", KV_MetersPerFoot, lowest, highest);
    } else {
        // Type S gives one total width, which is split evenly: 10000 ft becomes 5000 ft on each
        // side. The limits are doubled for the check so that each half stays within the limits for
        // one side.
        point.LeftWidth = point.RightWidth = GetWithinLimits(p, numbers[2].First, numbers[2].Last, "width",
                                                             KV_MetersPerFoot, 2 * lowest, 2 * highest) /
                                             2;
    }
    // The helper checks the floor and returns metres, so the value goes back to feet to match the
    // other fields of the point.
    point.Floor = GetFloorAGL(p, numbers[3].First, numbers[3].Last).GetMagnitude() * KV_FeetPerMeter;
    if (point.PointType == 'T') {
        // A radius of 0 is accepted, and the point then gets no turn points.
        point.TurnRadius =
            GetWithinLimits(p, 71, 80, "turn radius", 1.0, 0, Dravik_MaxImportedPlaneCoordinateFeet);
        // The format sets no bound; the case's own track segment angle limits (ten turns either
        // way) keep a very long run of turn points from a damaged angle out of the route.
        point.TurnAngle = Dravik_CheckImportedAngle(
            "turn angle", GetAny(p, 81, 90), Dravik_GetMinTrackSegmentAngle(),
            Dravik_GetMaxTrackSegmentAngle(), [&p](const KV_String &message) { p.RaiseError(message); });
    }
    return point;
}

// The points of a turn: m points at most 30 degrees apart along the arc of the turn's radius that
// leaves the point tangent to the leg from the previous point, the last at the whole angle.
void AddTurnPoints(Parser &p, const TrackPoint &previous, const TrackPoint &point,
                   const Dravik_MilitaryTrainingRouteSegment &template_,
                   const ReadingContextInfoType &context,
                   std::vector<Dravik_MilitaryTrainingRouteSegment> &segments) {
    KVCG_TurtleCursor cursor(KVCG_Point(point.XY.x, point.XY.y), 0, false);
    // Facing the previous point and then turning half round with radius 0 leaves the cursor on the
    // point, heading the way the incoming leg was going.
    cursor.TurnToFacePoint(KVCG_Point(previous.XY.x, previous.XY.y), 0);
    cursor.TurnLeft(180, 0);
    const double angle = std::fabs(point.TurnAngle);
    // An angle of 75 degrees gives ceil(2.5) = 3 points, 25 degrees apart, at 25, 50 and 75. The
    // angle must not be 0: m would be 0 and the step below 0/0, which is why the caller tests it
    // first.
    const int32_t m = static_cast<int32_t>(std::ceil(angle / TurnPointSpacingDegrees));
    const double step = angle / m;
    for (int32_t k = 1; k <= m; ++k) {
        // Each point is reached from a fresh copy of the cursor by its full angle, so rounding
        // does not build up from one point to the next.
        KVCG_TurtleCursor turned = cursor;
        if (point.TurnAngle > 0)
            turned.TurnRight(k * step, point.TurnRadius);
        else
            turned.TurnLeft(k * step, point.TurnRadius);
        // Carries the widths, floor and variations of the turn's own point over to the new one;
        // only the location differs.
        Dravik_MilitaryTrainingRouteSegment segment = template_;
        segment.SetLocation(
            PlaceOf(p, context, KV_Point<double>(turned.GetLocation().x, turned.GetLocation().y)));
        segments.push_back(segment);
    }
}

// Each line gives one segment point, and a turn adds more points directly after its own, so the
// route can end up with more points than the file's count. The name on the first line is what
// TRACK OPS sections look the route up by.
void ProcessTrackSpecificationSection(Parser &p, ReadingContextInfoType &context, Dravik_Case &aCase) {
    Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_AddMilitaryTrainingRoute(aCase);
    route->SetInstanceName(p.GetString(1, 30));
    AdvanceWithinBody(p, "TRACK SPEC");
    const int32_t count = GetCount(p);
    std::vector<TrackPoint> points;
    std::vector<Dravik_MilitaryTrainingRouteSegment> segments;
    // Each point's places are found while its line is read, so that one beyond the globe is named
    // with its line.
    for (int32_t i = 0; i < count; ++i) {
        AdvanceWithinBody(p, "TRACK SPEC");
        points.push_back(ReadTrackPoint(p));
        // The reference is good until the next push_back to this vector, which may move its
        // elements. AddTurnPoints adds to the segments, not to the points, so it does not disturb
        // it.
        const TrackPoint &point = points[i];
        const Dravik_Chunk_MilitaryTrainingRoute_VariationType variation =
            point.PointType == 'N' ? Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear
                                   : Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant;
        Dravik_MilitaryTrainingRouteSegment segment;
        segment.SetLocation(PlaceOf(p, context, point.XY));
        segment.SetLeftWidth(point.LeftWidth * KV_MetersPerFoot);
        segment.SetRightWidth(point.RightWidth * KV_MetersPerFoot);
        segment.SetWidthVariation(variation);
        segment.SetFloorVariation(variation);
        segment.SetFloor(Dravik_Altitude(point.Floor * KV_MetersPerFoot, Dravik_AltitudeReference_AGL));
        segments.push_back(segment);
        // The first point has no incoming leg to leave along, so a turn there adds nothing. An
        // angle or radius of 0 describes no arc.
        if (i > 0 && point.PointType == 'T' && point.TurnAngle != 0 && point.TurnRadius > 0) {
            // The point itself is already in the list as a copy, so this takes the label off the
            // added turn points alone.
            segment.SetLabelTextMethod(Dravik_MilitaryTrainingRouteSegment::LabelText_None);
            AddTurnPoints(p, points[i - 1], point, segment, context, segments);
        }
    }
    KV_Array<Dravik_MilitaryTrainingRouteSegment> list(static_cast<int32_t>(segments.size()));
    for (size_t i = 0; i < segments.size(); ++i)
        list[static_cast<int32_t>(i)] = segments[i];
    route->SetSegments(list);
    p.AdvanceToNextLine();
}

// An unknown code is a warning and not an error, so the rest of the deck is still imported. The
// text tells the user which operations will be absent and how to add the code.
void AddUnknownAircraftCodeWarning(ReadingContextInfoType &context, int32_t code) {
    context.Warnings.AddWarning(
        "Unrecognized aircraft code " + KV_ToString(code) +
        "\nMISSIONs that reference this aircraft code will not be imported.\n"
        "MOA OPS and TRACK OPS that reference those MISSIONs will, in turn,\n"
        "not be imported.  To import this data, edit file\n" +
        Quoted(GetRivvelOldToNewAircraftCodeTableFileName().GetPathName()) +
        " and \nadd the unrecognized aircraft code.  Then attempt to open the\nRivvel .inp file again.\n");
}

// Reads the name, then a line with aircraft code, airspeed and power setting, then the counted
// altitude bands. Nothing goes into the case here; the mission waits in the context for the
// operations sections.
void ProcessMissionSection(Parser &p, ReadingContextInfoType &context, Dravik_Case &aCase) {
    MissionInfoType mission;
    mission.Name = p.GetString(1, 30);
    // Without this check the assignment at the end would replace the earlier mission, and later
    // operations would fly with the wrong values.
    if (context.Missions.ContainsKey(KV_CaseInsensitiveString(mission.Name)))
        p.RaiseError("Mission " + Quoted(mission.Name) + " is defined more than once.");
    AdvanceWithinBody(p, "MISSION");
    mission.AircraftCode = p.GetInt32(1, 10, 0, AnyInt);
    // A mission of an aircraft the table does not know makes no profiles: its airspeed reaches no
    // case, and is not held to the case's limits.
    const bool makesProfiles = context.AircraftCodeTable.ContainsKey(mission.AircraftCode);
    if (!makesProfiles)
        AddUnknownAircraftCodeWarning(context, mission.AircraftCode);
    mission.Airspeed = makesProfiles
                           ? GetWithinLimits(p, 11, 20, "airspeed", 1, Dravik_GetMinRivvelAirspeed(),
                                             Dravik_GetMaxRivvelAirspeed())
                           : GetNonNegative(p, 11, 20);
    mission.PowerSetting =
        makesProfiles ? GetWithinLimits(p, 21, 30, "power setting", 1, Dravik_GetMinNoisefilePowerLevel(),
                                        Dravik_GetMaxNoisefilePowerLevel())
                      : GetNonNegative(p, 21, 30);
    AdvanceWithinBody(p, "MISSION");
    // The bands are held to the case's limits even for a mission of an unknown aircraft, unlike
    // its airspeed and power setting.
    std::vector<Dravik_TrainingProfileAltitudeBand> bands;
    const int32_t count = GetCount(p);
    for (int32_t i = 0; i < count; ++i) {
        AdvanceWithinBody(p, "MISSION");
        Dravik_TrainingProfileAltitudeBand band;
        const auto [floor, ceiling] = GetFloorAndCeiling(p, aCase);
        band.SetFloor(floor);
        band.SetCeiling(ceiling);
        band.SetRelativeUtilization(GetWithinLimits(p, 21, 30, "utilization", 1,
                                                    Dravik_GetMinRelativeUtilization(),
                                                    Dravik_GetMaxRelativeUtilization()));
        bands.push_back(band);
    }
    mission.AltitudeBands = KV_Array<Dravik_TrainingProfileAltitudeBand>(static_cast<int32_t>(bands.size()));
    for (size_t i = 0; i < bands.size(); ++i)
        mission.AltitudeBands[static_cast<int32_t>(i)] = bands[i];
    // Stored for unknown aircraft too, so that operations naming the mission are passed over
    // instead of being refused as undefined.
    context.Missions[KV_CaseInsensitiveString(mission.Name)] = mission;
    p.AdvanceToNextLine();
}

// What the two kinds of operation set differ in.
struct OperationsKind {
    const char *Section;
    const char *Join; // between the mission's and the place's names
    // When true, columns 41 to 50 of an operation line are read as minutes and set as the
    // profile's air time; otherwise those columns are not looked at.
    bool HasAirTime;
    // Looks the name up among the objects already in the case, so the specification must come
    // earlier in the deck. Null leads to the error built from the two texts below.
    Dravik_Chunk *(*FindPlace)(const KV_String &name, Dravik_Case &aCase);
    const char *Undefined;    // "Undefined MOA "
    const char *UndefinedEnd; // ".  This MOA should have been ..."
};

const OperationsKind MOAOps{"MOA OPS",
                            " in ",
                            true,
                            [](const KV_String &name, Dravik_Case &aCase) -> Dravik_Chunk * {
                                return Dravik_GetMilitaryOperatingArea(name, aCase);
                            },
                            "Undefined MOA ",
                            ".  This MOA should have been defined by a previous MOA SPEC section."};
const OperationsKind TrackOps{"TRACK OPS",
                              " on ",
                              false,
                              [](const KV_String &name, Dravik_Case &aCase) -> Dravik_Chunk * {
                                  return Dravik_GetMilitaryTrainingRoute(name, aCase);
                              },
                              "Undefined track ",
                              ".  This track should have been defined by a previous TRACK SPEC section."};

// Points to an object of the case without owning it. It must stay valid while AddProfiles adds
// profiles to the same case.
struct Place {
    const Dravik_Chunk *Chunk;
    double Fraction;
};

// Makes one profile per place for a single operation line. The array holds day, evening and night
// operations and then the air time in minutes.
void AddProfiles(const OperationsKind &kind, const ReadingContextInfoType &context,
                 const KV_String &missionName, const MissionInfoType &mission, const double operations[4],
                 const std::vector<Place> &places, Dravik_Case &aCase) {
    OldToNewAircraftTableEntryType entry;
    if (!context.AircraftCodeTable.GetValue(mission.AircraftCode, entry))
        return; // announced by the mission's warning
    for (const Place &place : places) {
        Dravik_Chunk_TrainingProfile *profile = Dravik_AddTrainingProfile(aCase);
        profile->SetInstanceName(missionName + kind.Join + place.Chunk->GetInstanceName());
        // The operations are shared out by the place's fraction: 40 day operations with 25 percent
        // at this place become 10. The air time further down is not divided.
        profile->SetNumOperations_Day(operations[0] * place.Fraction);
        profile->SetNumOperations_Evening(operations[1] * place.Fraction);
        profile->SetNumOperations_Night(operations[2] * place.Fraction);
        // The link is by the object's id, while the name serves only for finding it in the deck
        // and for the profile's title.
        profile->SetAreaOrRoute(place.Chunk->GetInstanceId());
        profile->SetAircraft(entry.Aircraft);
        profile->SetEngine(entry.Engine);
        profile->SetPowerUnits(entry.PowerUnits);
        // Joins the mission's number with the power code and interpolation code of the table
        // entry. The cast relies on the two interpolation enumerations having the same values.
        profile->SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
            mission.PowerSetting, entry.OperationalPowerCode,
            static_cast<Dravik_NoisefilePowerSettingToken::InterpolationCodeType>(entry.InterpolationCode)));
        profile->SetAirspeed(mission.Airspeed);
        profile->SetStandoffDistance(context.StandoffDistance);
        if (kind.HasAirTime)
            profile->SetAirTime(operations[3] * KV_SecondsPerMinute);
        profile->SetAltitudeBands(mission.AltitudeBands);
    }
}

// The places and their percentages come first, then the operation lines, and each line is applied
// to every place: three places and two lines give six profiles if the aircraft codes are known.
void ProcessOpsSection(Parser &p, const OperationsKind &kind, ReadingContextInfoType &context,
                       Dravik_Case &aCase) {
    const int32_t numPlaces = GetCount(p);
    std::vector<Place> places;
    for (int32_t i = 0; i < numPlaces; ++i) {
        AdvanceWithinBody(p, kind.Section);
        const KV_String name = p.GetString(1, 30);
        const Dravik_Chunk *chunk = kind.FindPlace(name, aCase);
        if (!chunk)
            p.RaiseError(kind.Undefined + Quoted(name) + kind.UndefinedEnd);
        // The file gives a percentage, so 25 is kept as 0.25.
        places.push_back({chunk, GetNonNegative(p, 31, 40) / 100});
    }
    AdvanceWithinBody(p, kind.Section);
    const int32_t numLines = GetCount(p);
    for (int32_t i = 0; i < numLines; ++i) {
        AdvanceWithinBody(p, kind.Section);
        const KV_String name = p.GetString(1, 10);
        // A mission of an unknown aircraft is found here and makes no profiles; a name without any
        // earlier MISSION section is an error. The pointer leads into the map, which is not
        // changed while it is used.
        const MissionInfoType *mission = context.Missions.GetPointerToValue(KV_CaseInsensitiveString(name));
        if (!mission)
            p.RaiseError("Undefined mission " + Quoted(name) +
                         ".  This mission should have been defined by a previous MISSION section.");
        const auto sorties = [&p](int32_t first, const char *field) {
            return GetWithinLimits(p, first, first + 9, field, 1, Dravik_GetMinNumOperations(),
                                   Dravik_GetMaxNumOperations());
        };
        const Columns *numbers = OperationRecord.Numbers;
        // A braced list is evaluated from left to right, so the leftmost bad field is the one
        // reported. The last element stays 0 where the kind has no air time.
        double operations[4] = {sorties(numbers[0].First, "number of day operations"),
                                sorties(numbers[1].First, "number of evening operations"),
                                sorties(numbers[2].First, "number of night operations"), 0};
        if (kind.HasAirTime)
            operations[3] = GetWithinLimits(p, 41, 50, "air time", KV_SecondsPerMinute,
                                            Dravik_GetMinRivvelAirTime(), Dravik_GetMaxRivvelAirTime());
        AddProfiles(kind, context, name, *mission, operations, places, aCase);
    }
    p.AdvanceToNextLine();
}

// The metric a keyword line names: the words the editor writes into Rivvel's deck.
KV_String RivvelWordText(TESSAM_NoiseMetricType metric) {
    // A view need not end in a null character, so the text is passed on with its length.
    const std::string_view word = Metric_Supports::ByMetric[metric].RivvelWord;
    return KV_String(word.data(), static_cast<int32_t>(word.size()));
}

bool ProcessNoiseMetricSpecification(const KV_String &keyword, ReadingContextInfoType &context,
                                     Dravik_Case &aCase) {
    for (int32_t m = 0; m < TESSAM_NoiseMetric_Num; ++m) {
        const auto metric = static_cast<TESSAM_NoiseMetricType>(m);
        // Metrics without a word are left out. An empty word would equal the keyword of a blank
        // line, and that line would then set the metric. The whole keyword has to match, and if
        // several metric lines occur the last one counts.
        if (!Metric_Supports::ByMetric[m].RivvelWord.empty() && keyword == RivvelWordText(metric)) {
            Dravik_GetRun(aCase)->SetNoiseMetric(metric);
            context.MetricGiven = true;
            return true;
        }
    }
    return false;
}

// The metric is the deck's own: without its line the case would run with whatever metric the case
// held before, and every level would change without a word.
void CheckMetricGiven(Parser &p, const ReadingContextInfoType &context) {
    if (context.MetricGiven)
        return;
    KV_String names;
    for (int32_t m = 0; m < TESSAM_NoiseMetric_Num; ++m)
        if (!Metric_Supports::ByMetric[m].RivvelWord.empty())
            names += KV_String(names.IsEmpty() ? "" : ", ") +
                     RivvelWordText(static_cast<TESSAM_NoiseMetricType>(m));
    p.RaiseError("The Rivvel input file names no noise metric: a line holding one of " + names +
                 " was expected before this line.");
}

// The grid set by the LOCATION section stays in the case; it is just not computed, and levels are
// worked out at the points of interest instead.
void ProcessNoGridSection(Dravik_Case &aCase) {
    Dravik_GetRun(aCase)->SetPointOfInterest_Compute(true);
    Dravik_GetRun(aCase)->SetGrid_Compute(false);
}

using SectionReader = void (*)(Parser &, ReadingContextInfoType &, Dravik_Case &);

// The body sections by keyword, in the order they are tested.
struct BodySection {
    // No keyword in the table begins with another, so at most one entry can match a line. A new
    // keyword that extends an existing prefix entry would have to stand before it, because the
    // first match is taken.
    const char *Keyword;
    bool Equal; // else: the keyword line begins with it
    SectionReader Read;
};
const BodySection BodySections[] = {
    {"AVOIDANCE", true, ProcessAvoidanceSection},
    {"SPECIFIC POINT", true, ProcessSpecificPointSection},
    {"MOA SPEC", false, ProcessMOASpecificationSection},
    {"TRACK SPEC", false, ProcessTrackSpecificationSection},
    {"MISSION", false, ProcessMissionSection},
    {"MOA OPS", false,
     [](Parser &p, ReadingContextInfoType &c, Dravik_Case &a) { ProcessOpsSection(p, MOAOps, c, a); }},
    {"TRACK OPS", false,
     [](Parser &p, ReadingContextInfoType &c, Dravik_Case &a) { ProcessOpsSection(p, TrackOps, c, a); }},
};

// Reads the section that the keyword line starts, leaving the parser after its body; answers false
// at "END".
bool ProcessSection(Parser &p, ReadingContextInfoType &context, Dravik_Case &aCase) {
    // Read before the parser moves on, as the section's body starts on the next line and the title
    // is not looked at again.
    const KV_String keyword = KeywordOf(p);
    for (const BodySection &section : BodySections)
        if (section.Equal ? keyword == section.Keyword : keyword.BeginsWith(section.Keyword)) {
            p.AdvanceToNextLine();
            section.Read(p, context, aCase);
            return true;
        }
    if (keyword == "END") {
        CheckMetricGiven(p, context);
        return false;
    }
    // What is left are statements of a single line, so one advance at the end serves them all.
    // TAPER lines are skipped here because the earlier pass has read the distance. An unknown line
    // is passed over unless it looks like a stray record.
    const bool noGrid = keyword.BeginsWith("ONLY SPECIFIC POINT") || keyword.BeginsWith("NO GRID");
    if (noGrid)
        ProcessNoGridSection(aCase);
    else if (!ProcessNoiseMetricSpecification(keyword, context, aCase) && !keyword.BeginsWith("TAPER "))
        PassOverLineBetweenSections(p);
    p.AdvanceToNextLine();
    return true;
}

void Imp_ReadCase_Rivvel2(const KV_FileName &fileName, Dravik_Case &aCase, Dravik_WarningSet &warnings) {
    Parser p(fileName, KV_String(), 0);
    // A blank number field reads as 0, which must then lie in the field's range: a blank spacing
    // read as 0 divided the grid's extent.
    p.SetBlankNumbersRefused(true);
    ReadingContextInfoType context(warnings);
    // Must come before the MISSION sections, which test their aircraft codes against this table,
    // and a bad table line ends the import before anything in the case is changed.
    LoadRivvelOldToNewAircraftCodeTable(context.AircraftCodeTable);
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    // Rivvel is added to the site's set of models, so those already chosen stay.
    Dravik_NoiseModelIdSet models = site->GetNoiseModels();
    models.Add(Dravik_NoiseModelId_Rivvel);
    site->SetNoiseModels(models);
    SearchForTaperSection(p, context);
    ProcessSetupParametersSection(p, context, aCase);
    ProcessLocationSection(p, context, aCase);
    bool ended = false;
    // Lines after END are not read. Each call moves the parser on or answers false, so the loop
    // comes to an end.
    while (p.DataAvailable() && !ended)
        ended = !ProcessSection(p, context, aCase);
    // ProcessSection makes this check at END; a deck that simply stops without that line needs it
    // here.
    if (!ended)
        CheckMetricGiven(p, context);
}

} // namespace

// Compares the first sixteen bytes exactly, capitals included. The import itself is more lenient:
// it ignores letter case and asks for "SETUP PARA" alone.
bool Dravik_ContainsCase_Rivvel2(const KV_FileName &fileName) {
    static const char Marker[] = "SETUP PARAMETERS";
    try {
        std::ifstream in(W32SI_SystemPath(fileName.GetPathName().GetCharPtr()), std::ios::binary);
        // The marker's closing null character is not part of the file, so it is left out of the
        // size.
        char start[sizeof Marker - 1];
        // A file shorter than the marker, or one that could not be opened, fails here and is
        // reported as no such deck.
        if (!in.read(start, sizeof start))
            return false;
        return std::memcmp(start, Marker, sizeof start) == 0;
    } catch (...) {
        // The question is a plain yes or no, so any exception on the way, for instance from
        // converting the path, counts as no.
        return false;
    }
}

void Dravik_ReadCase_Rivvel2(const KV_FileName &fileName, Dravik_Case &aCase, Dravik_WarningSet &warnings) {
    Imp_ReadCase_Rivvel2(fileName, aCase, warnings);
}

// The warnings are shown after a complete read. If the read throws, those gathered so far are not
// displayed, and the case keeps whatever was put into it before the failure.
void Dravik_ImportCase_Rivvel2(const KV_FileName &fileName, Dravik_Case &aCase) {
    Dravik_WarningSet warnings;
    Dravik_ReadCase_Rivvel2(fileName, aCase, warnings);
    warnings.DisplayWarnings("reading file " + Quoted(fileName.GetAbsolutePathName()));
}
