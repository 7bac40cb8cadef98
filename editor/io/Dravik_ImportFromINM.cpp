/*
 * Imports an INM study, held as dBASE tables, into the current case as points of interest,
 * waypoints, navaids, runways, flight tracks and flight profiles. The command loads the aircraft
 * code table, settles and stores the options, then runs an importer whose steps depend on their
 * order: runway ends supply the threshold displacements that tracks need, and profiles look up
 * tracks and their displacements by name. A table's columns are checked before its records are
 * read, and all lengths are turned into metres on the way in. Many problems only add a warning and
 * drop the objects concerned; an exception ends the run, and the command then copies back the case
 * it saved at the start.
 */
#include "Dravik_ImportFromINM.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_HistoryEventType.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_Model.h"
#include "Dravik_Noisefile.h"
#include "Dravik_Question.h"
#include "Dravik_SubsystemManager.h"

#include "KVDBF_Utils.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KVLOW_Char.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_FortranStyleTextStreamParser.h"
#include "KV_Set.h"
#include "KV_UnitFactors.h"
#include "KV_Vector.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace {
KV_String Quoted(const KV_FileName &file) {
    return "\"" + file.GetAbsolutePathName() + "\"";
}

// --- the aircraft code table ---

void ReadCodeTable(Dravik_INMToTessamAircraftCodeTable &table) {
    // Rows are read by fixed character positions: INM code in 5 to 14, aircraft in 67 to 86,
    // engine in 89 to 108, power units in 111 to 120. The names are checked against the Tessam
    // noise data from the widest to the narrowest, so the error raised concerns the first name
    // that does not match.
    const Dravik_Noisefile &db = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
    KV_FortranStyleTextStreamParser p(Dravik_GetINMToTessamAircraftCodeTableFileName(), KV_String(), 0);
    for (; p.DataAvailable(); p.AdvanceToNextLine()) {
        // A "#" in column 1 marks a remark, and a row with nothing in columns 1 to 10 counts as
        // blank. Both are passed over before the checks below, which would otherwise raise an
        // error on them.
        if (p.GetString(1, 1) == "#" || p.GetString(1, 10).IsEmpty())
            continue;
        const KV_String code = p.GetString(5, 14);
        // The code is the key of the lookup and can lead to one element only, so a second row with
        // the same code is an error and does not replace the first.
        if (table.ContainsKey(code))
            p.RaiseError("INM Aircraft Code " + code + " is repeated");
        Dravik_INMToTessamAircraftCodeTableElement e;
        e.Aircraft = p.GetString(67, 86);
        if (!db.ContainsRecords_Flyover(e.Aircraft, KV_String()))
            p.RaiseError("Noisefile does not contain any records for flyover aircraft \"" + e.Aircraft +
                         "\".");
        e.Engine = p.GetString(89, 108);
        if (!db.ContainsRecords_Flyover(e.Aircraft, e.Engine))
            p.RaiseError("Noisefiles does not contain any records for flyover aircraft \"" + e.Aircraft +
                         "\" and engine \"" + e.Engine + "\".");
        e.PowerUnits = p.GetString(111, 120);
        if (!db.IsPowerUnits_Flyover(e.Aircraft, e.Engine, e.PowerUnits))
            p.RaiseError("\"" + e.PowerUnits +
                         "\" are not valid power units for Noisefile flyover aircraft \"" + e.Aircraft +
                         "\" and engine \"" + e.Engine + "\".");
        table.AddNew(code, e);
    }
}

// --- the options ---

KV_RegistryFolder *ConfigFolder() {
    // May give no folder. Loading and saving both return quietly then, and the values in memory
    // stay in force.
    return KV_AppConfigRegistry_GetDialogBoxConfigFolder(Dravik_ImportFromINM_OptionsFolderName);
}

// The origin of the study's XY plane, given in the WGS84 long/lat system. It keeps its value
// between runs in one session, and GetStudyOrigin hands out a reference to this same variable.
KV_Point<double> StudyOrigin(0.0, 0.0);

void LoadOptionsFromAppConfigRegistry() {
    const KV_RegistryFolder *folder = ConfigFolder();
    if (!folder)
        return;
    // The value now in memory goes into each lookup as the one to fall back on, so an entry that
    // was never stored leaves the present setting as it is.
    GetSystemProfPtsFile() = KV_GetFileName(folder, "SystemProfPtsFile", GetSystemProfPtsFile());
    GetCaseOpsCalcFile() = KV_GetFileName(folder, "CaseOpsCalcFile", GetCaseOpsCalcFile());
    StudyOrigin = Dravik_GetPoint(folder, "StudyOrigin", StudyOrigin);
}

// Runs after the options are settled and before the import starts, so the answers are kept even
// when the import then fails.
void SaveOptionsToAppConfigRegistry() {
    KV_RegistryFolder *folder = ConfigFolder();
    if (!folder)
        return;
    KV_SetFileName(folder, "SystemProfPtsFile", GetSystemProfPtsFile());
    KV_SetFileName(folder, "CaseOpsCalcFile", GetCaseOpsCalcFile());
    Dravik_SetPoint(folder, "StudyOrigin", StudyOrigin);
}

// Only the text is put into lower case, so the tail must be passed in lower case already:
// "C:\INM\SYS_DATA" ends with "sys_data", but no text would match "SYS_DATA". The length is
// compared first, so that Right is not asked for more characters than the text has.
bool EndsWithIgnoringCase(KV_String text, const char *tail) {
    text.ToLower();
    const KV_String t(tail);
    return text.GetLength() >= t.GetLength() && text.Right(t.GetLength()) == t;
}

// The name without its folder, in lower case, so that it can be compared with a lower-case
// literal: "OPS_CALC.DBF" and "ops_calc.dbf" give the same result.
KV_String LowerFileName(const KV_FileName &file) {
    KV_String name = KV_FileName(file.GetAbsolutePathName()).GetFileName();
    name.ToLower();
    return name;
}

// The options of the run as the question's answer; without a dialog to answer, a fault of the
// stored options ends the command.
void AskOptions() {
    Dravik_ImportFromINM_Options options{GetSystemProfPtsFile(), GetCaseOpsCalcFile(), StudyOrigin};
    // The check is made here only when the question returns false. The stored options are then
    // used as they stand, and a file that has since been moved or deleted has to be found before
    // the importer opens it.
    if (!Dravik_AskQuestion(options))
        if (const std::optional<Dravik_ImportFromINM_OptionsFault> fault =
                Dravik_CheckImportFromINMOptions(options))
            throw KV_Exception(fault->Title, fault->Text);
    // Reached only when no fault was thrown, so a refused set of options leaves the earlier
    // settings untouched.
    GetSystemProfPtsFile() = options.SystemProfPtsFile;
    GetCaseOpsCalcFile() = options.CaseOpsCalcFile;
    StudyOrigin = options.StudyOrigin;
}

// --- reading the tables ---

// One INM table opened with its schema read; the records are read only once its columns passed.
struct INMTable {
    // The order of these three members matters: C++ initialises members in the order of their
    // declaration, and Schema is loaded from Source.
    KV_FileName File;
    KV_SeekableStreamSource Source;
    KVADT_RecordSchema Schema;

    explicit INMTable(const KV_FileName &file)
        : File(file), Source(KV_CreateFileStreamSource(file, 0)), Schema(LoadSchema(Source, file)) {}

    // Throws when the column is missing, so an index returned from here can be used without a
    // further test, unlike one from OptionalField.
    int32_t Field(const char *column) const { return SafeGetFieldIndex(File, Schema, column); }
    // An absent optional column is -1.
    int32_t OptionalField(const char *column) const { return Schema.GetFieldIndexIfExists(column); }
    // A negative index passes, so that a missing optional column does not fail the type check of
    // its table. Required columns never reach this point with a negative index, since Field has
    // thrown by then.
    bool Is(int32_t field, const KVADT_Datatype &datatype) const {
        return field < 0 || Schema.GetFieldDatatype(field) == datatype;
    }
    // Fills Unreadable while it reads. Until this has run, IsUnreadable finds nothing and
    // RequireReadable lets every cell pass.
    KVADT_Table Read() { return KVDBF_Utils::ReadTable(Source, File.GetAbsolutePathName(), &Unreadable); }
    // A cell of the table read whose text is no number: the reader's marker (-9999) stands there.
    bool IsUnreadable(int32_t record, int32_t field) const {
        // Looks the cell up in the list made by Read instead of comparing its value with the
        // marker, so a genuine -9999 in the table is not taken for an unreadable cell. Records
        // count from 0 here.
        return std::any_of(Unreadable.begin(), Unreadable.end(), [&](const KVDBF_Utils_UnreadableCell &c) {
            return c.RecordIndex == record && c.FieldIndex == field;
        });
    }
    // Refuses the import where a record gives a value the case cannot hold, the message saying which.
    auto Refusal(int32_t record) const {
        // Gives back a function that the range checks call with their own message; it adds the
        // record and the table in front. The function keeps a pointer to this table and must not
        // outlive it. Record 0 is shown to the user as record 1.
        return [this, record](const KV_String &message) {
            throw KV_Exception("Damaged INM Table",
                               KV_Format("Record {$1} of the INM table \"{$2}\" cannot be imported.  ",
                                         record + 1, File.GetAbsolutePathName()) +
                                   message);
        };
    }
    // Refuses the import where a value the case cannot do without is unreadable.
    void RequireReadable(int32_t record, int32_t field, const char *column) const {
        // Must come before the value is used: the marker is an ordinary number, and a sum or a
        // conversion to metres would carry it on unnoticed.
        if (IsUnreadable(record, field))
            throw KV_Exception(
                "Damaged INM Table",
                KV_Format("Record {$1} of the INM table \"{$2}\" holds no number in its \"{$3}\" "
                          "field, which the import cannot do without.",
                          record + 1, File.GetAbsolutePathName(), column));
    }

private:
    KVDBF_Utils_UnreadableCells Unreadable;

    // The import reads tables the user never picked (the study's loc_pts.dbf beside its case
    // file): a table that is no dBASE file is named, which the reader's own error may not do.
    static KVADT_RecordSchema LoadSchema(KV_SeekableStreamSource source, const KV_FileName &file) {
        // Static because it runs in the constructor's initialiser list, where the object is not
        // yet complete; all it needs comes in as arguments.
        const KV_String path = file.GetAbsolutePathName();
        try {
            return KVDBF_Utils::LoadRecordSchema(source, nullptr, path);
        } catch (KV_Exception &e) {
            // The sentence with the path is added only when the description does not hold the path
            // already, so the user sees it once. The exception is caught by reference and passed
            // on with a bare throw, which keeps the added text.
            if (e.GetDescription().FindIndexOfFirstOccurrence(path.GetCharPtr()) < 0)
                e.AppendToDescription("The INM table \"" + path + "\" cannot be read.");
            throw;
        }
    }
};

// This and the two readers below take a field of exactly their own type. The type check of the
// table has to have passed first, and an optional column has to be tested for -1 before it is
// read.
KV_String Text(const KVADT_Record &r, int32_t field) {
    return KVADT_StringDatatype::GetValue(r, field);
}
double Real(const KVADT_Record &r, int32_t field) {
    return KVADT_DoubleDatatype::GetValue(r, field);
}
int32_t Whole(const KVADT_Record &r, int32_t field) {
    return KVADT_Int32Datatype::GetValue(r, field);
}

// The consequence brings its own leading line break, so "track.dbf" gives "Unrecognized column
// types in track.dbf." followed by "Flight tracks will not be loaded." on a second line.
KV_String UnrecognizedColumnTypes(const char *table, const char *consequence) {
    return KV_String("Unrecognized column types in ") + table + "." + consequence;
}

// A segment or point number gives a place in an array of its table's size at most: a number below
// 1, or beyond the number of records (which no sound table needs), is left out.
bool NumberFits(int32_t number, int32_t numRecords) {
    // In a table of 40 records the numbers 1 to 40 fit, while 0 and 41 do not. The marker of an
    // unreadable cell is negative and fails here too. The bound matters because the highest number
    // sizes an array: one stray number of two thousand million would otherwise ask for that many
    // elements.
    return number >= 1 && number <= numRecords;
}

// Names the table but not the record, so the text comes out the same for each bad record of one
// table.
KV_String BadNumberWarning(const char *what, const KV_FileName &file) {
    return KV_String("Some ") + what + " in " + Quoted(file) +
           "\nhave numbers below 1 or beyond the number of records of the table;\nthey were not imported.";
}

// The point categories of loc_pts.dbf.
enum class PointKind { PointOfInterest, Waypoint, NavAid };
// Which of the last two members counts depends on Kind: Notes is used for points of interest, and
// NavAidType is called for navaids alone. It is null in the other rows.
struct PointCategory {
    char Letter;
    PointKind Kind;
    const char *Notes;             // points of interest
    // A function and not a stored id, so the id is fetched when a navaid is imported and not while
    // static objects are being set up.
    const KV_UID &(*NavAidType)(); // navigational aids
};
// Letters stand in upper case because ImportPoints raises the table's letter before the search.
// 'X' also serves for a record whose category is blank.
const PointCategory PointCategories[] = {
    {'A', PointKind::PointOfInterest, "", nullptr},
    {'B', PointKind::PointOfInterest, "Building", nullptr},
    {'C', PointKind::PointOfInterest, "Church, religious building", nullptr},
    {'H', PointKind::PointOfInterest, "Hospital, medical facility", nullptr},
    {'S', PointKind::PointOfInterest, "School, college, university", nullptr},
    {'X', PointKind::PointOfInterest, "", nullptr},
    {'F', PointKind::Waypoint, "", nullptr},
    {'M', PointKind::NavAid, "", &Dravik_GetGroupItemId_NavAidType_NDB_DME},
    {'N', PointKind::NavAid, "", &Dravik_GetGroupItemId_NavAidType_NDB},
    {'T', PointKind::NavAid, "", &Dravik_GetGroupItemId_NavAidType_TACAN},
    {'U', PointKind::NavAid, "", &Dravik_GetGroupItemId_NavAidType_VOR},
    {'V', PointKind::NavAid, "", &Dravik_GetGroupItemId_NavAidType_VORTAC},
    {'W', PointKind::NavAid, "", &Dravik_GetGroupItemId_NavAidType_VOR_DME},
};

// Returns null for a letter outside the list. The caller then passes over the point without a
// warning.
const PointCategory *FindPointCategory(char letter) {
    for (const PointCategory &c : PointCategories)
        if (c.Letter == letter)
            return &c;
    return nullptr;
}

// The profile points columns; an absent optional column is -1.
struct ProfilePointColumns {
    // Field indexes within one profile points table, not values. One set, taken from the study's
    // table, later reads the records of both tables.
    int32_t AircraftId, OpType, ProfileId1, ProfileId2, PointNumber, Distance, Altitude, Speed, ThrustSetting,
        CurveType, OpMode;
    // Compares all eleven indexes, the optional ones included: a table with CURVE_TYPE and one
    // without it (-1) count as different layouts.
    bool operator==(const ProfilePointColumns &) const = default;
};

// The values are placed by position, so their order must follow the declaration of
// ProfilePointColumns exactly. All members are plain integers, and the compiler would not notice
// two that were swapped.
ProfilePointColumns FindProfilePointColumns(const INMTable &t) {
    return {t.Field("ACFT_ID"),        t.Field("OP_TYPE"),
            t.Field("PROF_ID1"),       t.Field("PROF_ID2"),
            t.Field("PT_NUM"),         t.Field("DISTANCE"),
            t.Field("ALTITUDE"),       t.Field("SPEED"),
            t.Field("THR_SET"),        t.OptionalField("CURVE_TYPE"),
            t.OptionalField("OP_MODE")};
}

// PT_NUM must be a whole number because it becomes an array index. CURVE_TYPE and OP_MODE pass
// when they are absent.
bool ProfilePointTypesPass(const INMTable &t, const ProfilePointColumns &c) {
    return t.Is(c.AircraftId, KVADT_String) && t.Is(c.OpType, KVADT_String) &&
           t.Is(c.ProfileId1, KVADT_String) && t.Is(c.ProfileId2, KVADT_String) &&
           t.Is(c.PointNumber, KVADT_Int32) && t.Is(c.Distance, KVADT_Double) &&
           t.Is(c.Altitude, KVADT_Double) && t.Is(c.Speed, KVADT_Double) &&
           t.Is(c.ThrustSetting, KVADT_Double) && t.Is(c.CurveType, KVADT_String) &&
           t.Is(c.OpMode, KVADT_String);
}

// Builds the key that joins operations to profile points, such as "747100~A~STANDARD~1". Both
// sides must build it from the same four columns in the same order, or an operation finds no
// points.
KV_String GetFlightProfileINMIdName(const KVADT_Record &r, int32_t aircraftId, int32_t opType,
                                    int32_t profileId1, int32_t profileId2) {
    return Text(r, aircraftId) + "~" + Text(r, opType) + "~" + Text(r, profileId1) + "~" +
           Text(r, profileId2);
}

// A number of a profile point as the case holds it: its column, the unit the table gives it in
// (none for a power) and the factor from that unit to the case's, and the limits the case holds it
// to, in the case's unit. A DISTANCE's sign says on which side of the runway's end the point lies
// (an approach's points count towards it): the profile holds its size, which the limits bound.
struct PointNumberField {
    // A pointer to a member, so the description of a number does not depend on where a given table
    // keeps the column; PointNumber joins it with the indexes of the table at hand.
    int32_t ProfilePointColumns::*Column;
    const char *Name, *Unit;
    double CaseUnitsPerTableUnit;
    double Lowest, Highest;
    // When set, the sign is dropped before the limits are applied, and a refusal shows the limits
    // as a range on both sides of zero.
    bool SizeOnly;
};

// The numbers of a point, their limits read when an import reads them. An altitude is a height
// above the ground, which a point flies no lower than; in metres, as the case holds them, 100000 ft
// is the highest height exactly and 10000000 ft the farthest distance.
struct PointNumberFields {
    PointNumberField Distance, Altitude, Speed, ThrustSetting;
};

// Speed and power have the factor 1.0, so they are stored as the table gives them. The empty unit
// of THR_SET tells PointNumber to leave the unit out of its message.
PointNumberFields GetPointNumberFields() {
    return {
        {&ProfilePointColumns::Distance, "DISTANCE", "ft", KV_MetersPerFoot, Dravik_GetMinTrackDistance(),
         Dravik_GetMaxTrackDistance(), true},
        {&ProfilePointColumns::Altitude, "ALTITUDE", "ft", KV_MetersPerFoot, Dravik_LowestHeightAboveGround,
         Dravik_GetMaxHeightOrAltitude(), false},
        {&ProfilePointColumns::Speed, "SPEED", "kt", 1.0, Dravik_GetMinAirspeed(), Dravik_GetMaxAirspeed(),
         false},
        {&ProfilePointColumns::ThrustSetting, "THR_SET", "", 1.0, Dravik_GetMinNoisefilePowerLevel(),
         Dravik_GetMaxNoisefilePowerLevel(), false},
    };
}

// One record of a profile points table with the names a refusal of it gives.
struct PointRecordAt {
    // Holds references only. It is made for a single call, and the table and the profile name must
    // last as long as that call.
    const INMTable &Table;
    int32_t Index;
    const KV_String &Profile;
};

// The point's number of the field in the case's unit, taken as the table gives it: a cell that
// holds no number, or a number beyond the case's limits, stops the import at its record, naming the
// profile, the point, the value in the table's unit and the limits, as the case written from it
// would be refused.
double PointNumber(const KVADT_Record &r, const ProfilePointColumns &c, const PointNumberField &f,
                   const PointRecordAt &at) {
    // The four columns described by GetPointNumberFields are required ones, so the index is never
    // -1 here.
    const int32_t column = c.*f.Column;
    at.Table.RequireReadable(at.Index, column, f.Name);
    const double read = Real(r, column);
    // A DISTANCE of -1000 ft becomes 304.8 m; an ALTITUDE of -1000 ft keeps its sign and goes to
    // the range check as -304.8 m.
    const double value = (f.SizeOnly ? std::fabs(read) : read) * f.CaseUnitsPerTableUnit;
    // Written as the negation of "within the limits", so that a value that is not a number, for
    // which both comparisons are false, is refused as well.
    if (!(value >= f.Lowest && value <= f.Highest)) {
        const double toTable = 1.0 / f.CaseUnitsPerTableUnit;
        // The limits are turned back into the table's unit, so the user can compare them with the
        // cell. With the sign dropped, a farthest distance of 10000000 ft is shown as a range
        // starting at -10000000 ft.
        const double lowest = f.SizeOnly ? -f.Highest * toTable : f.Lowest * toTable;
        const KV_String unit = *f.Unit ? KV_String(" ") + f.Unit : KV_String();
        at.Table.Refusal(at.Index)(
            KV_Format("In the profile \"{$1}\", point {$2}, the {$3} {$4}{$5} is out of range: {$6}{$7}.",
                      at.Profile, Whole(r, c.PointNumber), f.Name, Dravik_NumberText(read), unit,
                      Dravik_LimitsText(lowest, f.Highest * toTable), unit));
    }
    return value;
}

Dravik_FlightProfileSegment SegmentFromPoint(const KVADT_Record &r, const ProfilePointColumns &c,
                                             const PointRecordAt &at) {
    const PointNumberFields fields = GetPointNumberFields();
    Dravik_FlightProfileSegment s;
    // The numbers are read one statement at a time: distance, altitude, speed, power. A record
    // with several bad numbers is therefore refused for the first of them in that order.
    s.SetDistance(PointNumber(r, c, fields.Distance, at));
    s.SetAltitude(Dravik_Altitude(PointNumber(r, c, fields.Altitude, at), Dravik_AltitudeReference_AGL));
    s.SetAirspeed(PointNumber(r, c, fields.Speed, at));
    using Token = Dravik_NoisefilePowerSettingToken;
    // Variable is the default. A CURVE_TYPE of "A" makes the power fixed, and an OP_MODE of "A" or
    // "X" then overrides that choice, while other modes leave it alone. CURVE_TYPE "A" with
    // OP_MODE "A" thus ends as parallel, and with a blank OP_MODE as fixed.
    Token::InterpolationCodeType code = Token::InterpolationCode_Variable;
    if (c.CurveType >= 0 && Text(r, c.CurveType) == "A")
        code = Token::InterpolationCode_Fixed;
    if (c.OpMode >= 0) {
        const KV_String mode = Text(r, c.OpMode);
        if (mode == "A")
            code = Token::InterpolationCode_Parallel;
        else if (mode == "X")
            code = Token::InterpolationCode_Fixed;
    }
    s.SetNoisefilePowerSetting(
        Token(PointNumber(r, c, fields.ThrustSetting, at), Token::OperationPowerCode_Unknown, code));
    return s;
}

// A point of a profile with the record it was read from: the record's index in its table, or -1
// for a point number that no record supplies.
struct ProfilePoint {
    Dravik_FlightProfileSegment Segment;
    // Borrowed: points to one of the two file names held by ImportFlightProfiles, and is valid
    // only while that method runs.
    const KV_FileName *Table = nullptr;
    int32_t Record = -1;
};

// Points in falling distance are turned round; then leading points farther than their successor
// are dropped, so the profile begins at its nearest point.
void OrderAndTrim(std::vector<ProfilePoint> &points) {
    // Only the first two points decide the direction. The distances have lost their sign by now,
    // so an approach listed as 30000, 20000, 500, 2000 is turned round to 2000, 500, 20000, 30000.
    // The leading 2000 is farther than its successor and goes, which leaves 500, 20000, 30000.
    const auto distance = [&](size_t i) { return points[i].Segment.GetDistance(); };
    if (points.size() >= 2 && distance(0) > distance(1))
        std::reverse(points.begin(), points.end());
    // Stops at the first pair that does not fall, equal distances included, and leaves at least
    // one point of a list that was not empty. Later falls in the list are not looked at.
    size_t first = 0;
    while (points.size() - first >= 2 && distance(first) > distance(first + 1))
        ++first;
    points.erase(points.begin(), points.begin() + std::ptrdiff_t(first));
}

// Gathers what belongs to one INM profile. Several operations can fly the same profile, so one
// list of points serves many flight profiles of the case.
struct ProfileInfo {
    std::vector<ProfilePoint> Points;
    // The case owns these chunks. ImportFlightProfiles may delete one in its last pass over this
    // list, after which that pointer is not used again.
    std::vector<Dravik_Chunk_FlightProfile *> FlightProfiles;
    // The largest usable point number found for the profile. It must be final before Points is
    // sized, since point n is stored at index n - 1.
    int32_t HighestPointNumber = 0;
};

// A power given fixed runs at a fixed setting of the profile's noise data: a point at a level that
// none has would run at another power than the table gives, so the profile is not imported. The
// warning names the profile, the point, the record and its table and the settings the data holds.
std::optional<KV_String> FixedPowerWarning(const Dravik_Chunk_FlightProfile &profile,
                                           const std::vector<ProfilePoint> &points) {
    // Point i of the list must be segment i of the profile, so the profile has to have its
    // segments and aircraft set before the call. The first refused point ends the search, and
    // nothing is returned when no point is refused.
    for (int32_t i = 0; i < int32_t(points.size()); ++i)
        if (const std::optional<KV_String> refusal =
                profile.GetTessamFixedPowerRefusal(i, profile.GetAircraft())) {
            const ProfilePoint &point = points[size_t(i)];
            // The point is given by its place after ordering and trimming, counted from 1, which
            // can differ from its PT_NUM. The record number is the one that leads back to the row
            // in the table.
            return KV_Format("In the flight profile \"{$1}\", point {$2} (record {$3} of the INM table "
                             "\"{$4}\"): ",
                             profile.GetInstanceName(), i + 1, point.Record + 1,
                             point.Table->GetAbsolutePathName()) +
                   *refusal + ".\nThe flight profile will not be imported.";
        }
    return std::nullopt;
}

// Added as the first warning of each import, so the user sees it even when nothing else went
// wrong.
const char *const ImportNote =
    "There are a number of differences between the ways that Tessam and INM represent\n"
    "noise cases.  For example, some INM flight tracks are point-to-point tracks\n"
    "(p-tracks), while all Tessam flight tracks are represented using vectors.\n"
    "\n"
    "Because of these differences, the typical INM cases will have data that Dravik\n"
    "cannot import.  Using Dravik's \"Import INM Case\" feature should be viewed as\n"
    "merely the first step in converting an INM case into a Tessam case.  You should\n"
    "carefully check all imported INM cases to ensure that no differences were\n"
    "introduced by the importation process.";

// Takes off one separator at most: "C:\Study\Case1\" becomes "C:\Study\Case1", which serves as the
// case name in the report and in the title of the warnings. An empty path stays empty.
KV_String WithoutTrailingSeparator(KV_String path) {
    if (path.GetLength() > 0 && (path.Right(1) == "\\" || path.Right(1) == "/"))
        path = path.Left(path.GetLength() - 1);
    return path;
}
} // namespace

// --- the aircraft code table ---

Dravik_INMToTessamAircraftCodeTable &Dravik_GetINMToTessamAircraftCodeTable() {
    static Dravik_INMToTessamAircraftCodeTable INMToTessamAircraftCodeTable;
    // The number of elements doubles as the mark of a loaded table: once it holds a row, the file
    // is not read again, and while it is empty each call reads the file anew.
    if (INMToTessamAircraftCodeTable.GetNumElements() > 0)
        return INMToTessamAircraftCodeTable;
    try {
        ReadCodeTable(INMToTessamAircraftCodeTable);
    } catch (...) {
        // Rows read before the error are thrown away. If they stayed, the next call would find the
        // table not empty and would take the part that was read for the whole.
        INMToTessamAircraftCodeTable = Dravik_INMToTessamAircraftCodeTable();
        throw;
    }
    return INMToTessamAircraftCodeTable;
}

// Used for reading the table and also in the warning about an unknown aircraft, so the user is
// sent to the very file that the import reads.
KV_FileName Dravik_GetINMToTessamAircraftCodeTableFileName() {
    return KV_FileName(Dravik_GetINMDirectory() + "INM-to-Tessam Aircraft Code Table.txt");
}

// Returns false for an unknown code and leaves the three results as they were. The first call may
// have to read the code table, so errors in that file can come out of here too.
bool Dravik_ConvertAircraftFromINMToTessam(KV_String inmAircraft, KV_String &aircraft, KV_String &engine,
                                           KV_String &powerUnits) {
    const auto *e = Dravik_GetINMToTessamAircraftCodeTable().GetPointerToValue(inmAircraft);
    if (!e)
        return false;
    aircraft = e->Aircraft;
    engine = e->Engine;
    powerUnits = e->PowerUnits;
    return true;
}

// --- the options ---

KV_FileName &GetSystemProfPtsFile() {
    // Kept as a static behind a reference, so loading the stored options and taking over the
    // answers both assign straight through this function. The bare file name stands until one of
    // them replaces it.
    static KV_FileName file("prof_pts.dbf");
    return file;
}

KV_FileName &GetCaseOpsCalcFile() {
    static KV_FileName file("ops_calc.dbf");
    return file;
}

KV_Point<double> &GetStudyOrigin() {
    return StudyOrigin;
}

// Reports the first fault only, with the field it belongs to, or nothing when both files pass. The
// case file is tested before the system file, and for each the existence comes before the name.
std::optional<Dravik_ImportFromINM_OptionsFault>
Dravik_CheckImportFromINMOptions(const Dravik_ImportFromINM_Options &options) {
    using Field = Dravik_ImportFromINM_OptionsField;
    const KV_FileName &caseFile = options.CaseOpsCalcFile;
    if (!KV_FileUtils::FileExists(caseFile))
        return Dravik_ImportFromINM_OptionsFault{"Illegal ops_calc.dbf file",
                                                 "The file " + Quoted(caseFile) + " does not exist.",
                                                 Field::CaseOpsCalcFile};
    // A file that exists can still be the wrong table. The letter case is ignored, so
    // "OPS_CALC.DBF" is accepted.
    if (LowerFileName(caseFile) != "ops_calc.dbf")
        return Dravik_ImportFromINM_OptionsFault{
            "Illegal ops_calc.dbf file",
            "Select the file named \"ops_calc.dbf\".  You may need to run the "
            "INM case to create this file.",
            Field::CaseOpsCalcFile};
    const KV_FileName &systemFile = options.SystemProfPtsFile;
    if (!KV_FileUtils::FileExists(systemFile))
        return Dravik_ImportFromINM_OptionsFault{"Illegal prof_pts.dbf file",
                                                 "The file " + Quoted(systemFile) + " does not exist.",
                                                 Field::SystemProfPtsFile};
    if (LowerFileName(systemFile) != "prof_pts.dbf")
        return Dravik_ImportFromINM_OptionsFault{
            "Illegal prof_pts.dbf file", "Select the file named \"prof_pts.dbf\".", Field::SystemProfPtsFile};
    // The separator at the end has to go before the last folder name can be compared:
    // "C:\INM\SYS_DATA\" would not end with "sys_data" otherwise.
    KV_String folder = systemFile.GetAbsolutePath();
    if (folder.GetLength() > 0 && (folder.Right(1) == "\\" || folder.Right(1) == "/"))
        folder = folder.Left(folder.GetLength() - 1);
    if (!EndsWithIgnoringCase(folder, "sys_data"))
        return Dravik_ImportFromINM_OptionsFault{
            "Illegal prof_pts.dbf file",
            "The \"prof_pts.dbf\" file must be located in INM's \"sys_data\" subdirectory.",
            Field::SystemProfPtsFile};
    return std::nullopt;
}

// --- the importer ---

KV_String CreateDravikFlightTrackName(KV_String runwayId, KV_String opType, KV_String trackId1,
                                      KV_String trackId2) {
    // Runway "09L", operation "D", track "TR1" and sub-track "0" give "09LDTR1"; sub-track "2"
    // gives "09LDTR1-2". Operation "T" is written as "C". Tracks, segments and operations are
    // matched through this name, so a change here affects all three steps.
    KV_String name = runwayId + (opType == "T" ? KV_String("C") : opType) + trackId1;
    if (trackId2 != "0")
        name = name + "-" + trackId2;
    return name;
}

// Turns a missing column into an error that names both the table and the column, before an index
// of -1 can be used to read a record.
int32_t SafeGetFieldIndex(const KV_FileName &table, const KVADT_RecordSchema &schema,
                          const KV_String &column) {
    const int32_t index = schema.GetFieldIndexIfExists(column);
    if (index < 0)
        throw KV_Exception("Missing INM Table Field", "The INM table " + Quoted(table) +
                                                          " does not contain the \"" + column +
                                                          "\" field.  This field is required.");
    return index;
}

// CaseName comes from the folder of the operations file, not from a field in a table.
Dravik_Importer_INM::Dravik_Importer_INM(Dravik_Case &aCase, const KV_FileName &systemProfPtsFile,
                                         const KV_FileName &caseOpsCalcFile,
                                         const KV_Point<double> &studyOrigin)
    : CaseName(WithoutTrailingSeparator(caseOpsCalcFile.GetAbsolutePath())), Case(aCase),
      SystemDirectory(systemProfPtsFile.GetAbsolutePath()), CaseDirectory(caseOpsCalcFile.GetAbsolutePath()),
      SystemProfPtsFile(systemProfPtsFile), CaseOpsCalcFile(caseOpsCalcFile) {
    // Resolves the parent of the case folder by asking for the folder of a made-up file "x" in it;
    // no such file has to exist. From "C:\INM\Study\Case1\" it gives "C:\INM\Study\". The file
    // names of the study's tables are later appended directly, so the path must keep its separator
    // at the end.
    StudyDirectory = KV_FileName(CaseDirectory + "..\\x").GetAbsolutePath();
    const KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84);
    // Places the INM plane, measured in nautical miles, around the study origin. Runway ends go
    // through this system, while the points of loc_pts.dbf are in longitude and latitude already
    // and use the other transformation.
    const KVGIS_CoordinateSystemOptions_XY xyOptions(studyOrigin, longLat, "INM XY Coord Sys",
                                                     KVGIS_Point(0, 0),
                                                     KVGIS_CoordinateSystem::GetNauticalMileUnits());
    const KVGIS_CoordinateSystem inmXY = KVGIS_CreateCoordinateSystem_XY(
        xyOptions, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
    LongLatToStorageTransformation = KVGIS_GetTransformation(longLat, Dravik_GetStoreageCoordinateSystem());
    INMXYToStorageTransformation = KVGIS_GetTransformation(inmXY, Dravik_GetStoreageCoordinateSystem());

    ImportReport << "Importing from INM case " << CaseName << "\n\n";
    ImportReport << "System Directory = " << SystemDirectory << "\n";
    ImportReport << "Case Directory = " << CaseDirectory << "\n";
    ImportReport << "Study Directory = " << StudyDirectory << "\n\n";
    ImportReport << "Study Origin = (" << studyOrigin.x << ", " << studyOrigin.y << ")\n\n\n";
    // Ends the heading of the report. The import steps append their lines below it, so this has to
    // be written before any of them runs.
    ImportReport << "The following objects were imported\n\n";
}

void Dravik_Importer_INM::Import() {
    Warnings.AddWarning(ImportNote);
    // A step that cannot open a file or finds a wrong column type adds a warning and returns, and
    // the next step still runs. A missing required column throws instead and ends the whole
    // import.
    ImportPoints();
    ImportRunways();
    ImportFlightTracks();
    ImportFlightProfiles();
    // Reached only when no step has thrown, so the collected warnings and the history event belong
    // to an import that ran to its end.
    Warnings.DisplayWarnings("importing INM case \"" + CaseName + "\"");
    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_ImportINM, ImportReport);
}

void Dravik_Importer_INM::ImportPoints() {
    const char *consequence = "\nCase points (navaids, points of interest, etc.) will not be loaded.";
    const KV_FileName file(StudyDirectory + "loc_pts.dbf");
    if (!KV_FileUtils::FileExists(file)) {
        Warnings.AddWarning("Local point file " + Quoted(file) + " cannot be opened." + consequence);
        return;
    }
    INMTable t(file);
    const int32_t id = t.Field("POINT_ID"), category = t.Field("POINT_CAT"), latitude = t.Field("LATITUDE"),
                  longitude = t.Field("LONGITUDE"), height = t.Field("HEIGHT");
    // HEIGHT must be a whole-number column and the coordinates must be real ones. A mismatch skips
    // all points, because a reader for one type cannot be used on a field of another.
    if (!t.Is(id, KVADT_String) || !t.Is(category, KVADT_String) || !t.Is(latitude, KVADT_Double) ||
        !t.Is(longitude, KVADT_Double) || !t.Is(height, KVADT_Int32)) {
        Warnings.AddWarning(UnrecognizedColumnTypes("loc_pts.dbf", consequence));
        return;
    }
    const KVADT_Table table = t.Read();
    int32_t record = 0;
    // The counter is raised in the loop header, so the "continue" for an unknown category does not
    // put it out of step with the records, and a refusal names the right one.
    for (auto it = table.GetReadOnlyRecordIterator(); it.IsValid(); it.Increment(), ++record) {
        const KVADT_Record &r = it.Value();
        const KV_String name = Text(r, id);
        const KV_String categoryText = Text(r, category);
        // A place the case could not hold stops the import, the case put back as it was.
        const auto refuse = t.Refusal(record);
        // The angles are checked before the category is looked at, so an impossible place stops
        // the import even in a record that would have been skipped. The check also has to come
        // before the transformation, which expects real coordinates.
        Dravik_CheckImportedAngle("LONGITUDE", Real(r, longitude), -Dravik_MaxLongitude, Dravik_MaxLongitude,
                                  refuse);
        Dravik_CheckImportedAngle("LATITUDE", Real(r, latitude), -Dravik_MaxLatitude, Dravik_MaxLatitude,
                                  refuse);
        const KV_Point<double> location =
            LongLatToStorageTransformation.Transform(KVGIS_Point(Real(r, longitude), Real(r, latitude)));
        // Only the first character counts, in either letter case: "hospital" is treated as 'H'. An
        // empty category is taken as 'X', a point of interest without notes.
        const char letter = categoryText.IsEmpty() ? 'X' : KVLOW_Char::ToUpperCase(categoryText[0]);
        const PointCategory *c = FindPointCategory(letter);
        if (!c)
            continue;
        switch (c->Kind) {
        case PointKind::PointOfInterest: {
            ImportReport << "Point of interest " << name << "\n";
            // The chunk is added before HEIGHT is checked. If that check throws, the half-filled
            // point is still in the case, and it is the command's copying back that removes it.
            Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(Case);
            point->SetInstanceName(name);
            point->SetLocation(location);
            // A height in feet above the ground, which lies no lower than the ground.
            Dravik_CheckImportedValue("HEIGHT", Whole(r, height),
                                      Dravik_LowestHeightAboveGround * KV_FeetPerMeter,
                                      Dravik_GetMaxHeightOrAltitude() * KV_FeetPerMeter, refuse);
            // The height is cut to whole metres, not rounded: 100 ft is 30.48 m and is stored as
            // 30.
            point->SetHeight(std::trunc(Whole(r, height) * KV_MetersPerFoot));
            point->SetNotes(c->Notes);
            break;
        }
        case PointKind::Waypoint: {
            ImportReport << "Fix (i.e., waypoint) " << name << "\n";
            Dravik_Chunk_Waypoint *point = Dravik_AddWaypoint(Case);
            point->SetInstanceName(name);
            point->SetLocation(location);
            break;
        }
        case PointKind::NavAid: {
            ImportReport << "Navaid " << name << "\n";
            Dravik_Chunk_NavAid *point = Dravik_AddNavAid(Case);
            point->SetInstanceName(name);
            point->SetLocation(location);
            // The whole map is fetched, one entry is changed and the map is set again, so the
            // settings of other groups stay as they are.
            KV_Map<KV_UID, KV_UID> groups = point->GetGroupSettings();
            groups[Dravik_GetGroupId_NavAidType()] = c->NavAidType();
            point->SetGroupSettings(groups);
            break;
        }
        }
    }
}

void Dravik_Importer_INM::ImportRunways() {
    const char *consequence = "\nCase runways will not be loaded.";
    const KV_FileName runwayFile(StudyDirectory + "runway.dbf");
    const KV_FileName endFile(StudyDirectory + "rwy_end.dbf");
    if (!KV_FileUtils::FileExists(runwayFile)) {
        Warnings.AddWarning("Local runway file " + Quoted(runwayFile) + " cannot be opened." + consequence);
        return;
    }
    if (!KV_FileUtils::FileExists(endFile)) {
        Warnings.AddWarning("Local runway endpoints file " + Quoted(endFile) + " cannot be opened." +
                            consequence);
        return;
    }
    INMTable runways(runwayFile);
    INMTable ends(endFile);
    const int32_t id1 = runways.Field("RWY_ID1"), id2 = runways.Field("RWY_ID2"),
                  width = runways.Field("WIDTH");
    const int32_t endId = ends.Field("RWY_ID"), x = ends.Field("X_COORD"), y = ends.Field("Y_COORD"),
                  takeoff = ends.Field("DIS_TH_TKO"), approach = ends.Field("DIS_TH_APP");
    if (!runways.Is(id1, KVADT_String) || !runways.Is(id2, KVADT_String) || !runways.Is(width, KVADT_Int32)) {
        Warnings.AddWarning(UnrecognizedColumnTypes("runway.dbf", consequence));
        return;
    }
    if (!ends.Is(endId, KVADT_String) || !ends.Is(x, KVADT_Double) || !ends.Is(y, KVADT_Double) ||
        !ends.Is(takeoff, KVADT_Int32) || !ends.Is(approach, KVADT_Int32)) {
        Warnings.AddWarning(UnrecognizedColumnTypes("rwy_end.dbf", consequence));
        return;
    }
    // Neither table is read until the columns of both have passed, so a bad schema in one of them
    // leaves the case without any runway from the other.
    const KVADT_Table runwayTable = runways.Read();
    const KVADT_Table endTable = ends.Read();
    int32_t record = 0;
    // The ends are stored first because the runway table refers to them by id. The same table
    // later gives ImportFlightTracks the threshold displacements. An end listed twice keeps the
    // values of its last record.
    for (auto it = endTable.GetReadOnlyRecordIterator(); it.IsValid(); it.Increment(), ++record) {
        const KVADT_Record &r = it.Value();
        Dravik_RunwayInfoTableElement e;
        e.RunwayId = Text(r, endId);
        // Displacements are whole feet in the table and metres from here on: 300 ft is kept as
        // 91.44 m.
        e.Displacement_Takeoff = Whole(r, takeoff) * KV_MetersPerFoot;
        e.Displacement_Approach = Whole(r, approach) * KV_MetersPerFoot;
        // The study's nautical miles, and the place they give, as the case can hold them.
        const auto refuse = ends.Refusal(record);
        // The limit is held in metres but the coordinates come in nautical miles. Converting the
        // limit lets the check and its message work in the unit of the table.
        const double most = Dravik_MaxImportedPlaneCoordinateMeters / KV_MetersPerNauticalMile;
        Dravik_CheckImportedValue("X_COORD", Real(r, x), -most, most, refuse);
        Dravik_CheckImportedValue("Y_COORD", Real(r, y), -most, most, refuse);
        // A second check, on the transformed place: coordinates that are within range in the plane
        // must also give a place that the case can hold.
        e.Location = Dravik_CheckImportedPlace(
            INMXYToStorageTransformation.Transform(KVGIS_Point(Real(r, x), Real(r, y))), refuse);
        RunwayInfoTable.AddOrUpdate(e.RunwayId, e);
    }
    int32_t row = 0;
    for (auto it = runwayTable.GetReadOnlyRecordIterator(); it.IsValid(); it.Increment()) {
        const KVADT_Record &r = it.Value();
        // Raised before use and so counted from 1, ready for the message, unlike the record
        // counters elsewhere that count from 0. It comes before the "continue" lines, so skipped
        // rows are counted too.
        ++row;
        const KV_String first = Text(r, id1), second = Text(r, id2);
        const Dravik_RunwayInfoTableElement *end1 = RunwayInfoTable.GetPointerToValue(first);
        const Dravik_RunwayInfoTableElement *end2 = RunwayInfoTable.GetPointerToValue(second);
        // Both ends are needed for the two locations. When both are missing the warning names the
        // first one.
        if (!end1 || !end2) {
            Warnings.AddWarning("Local runway endpoints file " + Quoted(endFile) +
                                "\ndoes not contain runway endpoint \"" + (end1 ? second : first) +
                                "\".\nSome runways will not be imported.");
            continue;
        }
        // A width no runway can have (a blank cell reads as -9999) would be taken as it is here and
        // cut to the runway's limits when the case is read again.
        const double metres = Whole(r, width) * KV_MetersPerFoot;
        // A width of 150 ft is 45.72 m. The test is made in metres, the message gives the limits
        // in feet rounded to whole numbers, and the row is dropped before any runway is added.
        if (!(metres >= Dravik_GetMinRunwayWidth() && metres <= Dravik_GetMaxRunwayWidth())) {
            Warnings.AddWarning(
                KV_Format("Record {$1} of the local runway file {$2} gives the width {$3} ft, "
                          "which a runway cannot have: it must be {$4} to {$5} ft.\nRunways "
                          "\"{$6}\" and \"{$7}\" will not be imported.",
                          row, Quoted(runwayFile), Whole(r, width),
                          static_cast<int32_t>(std::lround(Dravik_GetMinRunwayWidth() * KV_FeetPerMeter)),
                          static_cast<int32_t>(std::lround(Dravik_GetMaxRunwayWidth() * KV_FeetPerMeter)),
                          first, second));
            continue;
        }
        // One row describes a strip that is used in both directions and so becomes two runways.
        // They have the same width and swapped ends: with "09" and "27", runway "09" runs from the
        // end "09" to the end "27", and runway "27" the other way.
        Dravik_Chunk_Runway *a = Dravik_AddRunway(Case);
        Dravik_Chunk_Runway *b = Dravik_AddRunway(Case);
        ImportReport << "Runway " << first << "\n";
        ImportReport << "Runway " << second << "\n";
        a->SetInstanceName(first);
        b->SetInstanceName(second);
        a->SetLocation_End1(end1->Location);
        a->SetLocation_End2(end2->Location);
        b->SetLocation_End1(end2->Location);
        b->SetLocation_End2(end1->Location);
        a->SetWidth(metres);
        b->SetWidth(metres);
    }
}

// Works in four passes: tracks become chunks and their displacements are stored; the highest
// segment number of each name is found; the segments are filled in; then arrivals are turned round
// and the displacements applied. The passes cannot be merged, since a path is sized before it is
// filled and has to be complete before it can be reversed.
void Dravik_Importer_INM::ImportFlightTracks() {
    const char *consequence = "\nFlight tracks will not be loaded.";
    const KV_FileName trackFile(StudyDirectory + "track.dbf");
    const KV_FileName segmentFile(StudyDirectory + "trk_segs.dbf");
    if (!KV_FileUtils::FileExists(trackFile)) {
        Warnings.AddWarning("Track file " + Quoted(trackFile) + " cannot be opened." + consequence);
        return;
    }
    if (!KV_FileUtils::FileExists(segmentFile)) {
        Warnings.AddWarning("Track segments file " + Quoted(segmentFile) + " cannot be opened." +
                            consequence);
        return;
    }
    INMTable tracks(trackFile);
    INMTable segments(segmentFile);
    const int32_t tRunway = tracks.Field("RWY_ID"), tOpType = tracks.Field("OP_TYPE"),
                  tTrack1 = tracks.Field("TRK_ID1"), tTrack2 = tracks.Field("TRK_ID2"),
                  tType = tracks.Field("TRK_TYPE"), tDistance = tracks.Field("DISTANCE");
    const int32_t sRunway = segments.Field("RWY_ID"), sOpType = segments.Field("OP_TYPE"),
                  sTrack1 = segments.Field("TRK_ID1"), sTrack2 = segments.Field("TRK_ID2"),
                  sNumber = segments.Field("SEG_NUM"), sType = segments.Field("SEG_TYPE"),
                  sParam1 = segments.Field("PARAM1"), sParam2 = segments.Field("PARAM2");
    if (!tracks.Is(tRunway, KVADT_String) || !tracks.Is(tOpType, KVADT_String) ||
        !tracks.Is(tTrack1, KVADT_String) || !tracks.Is(tTrack2, KVADT_String) ||
        !tracks.Is(tType, KVADT_String) || !tracks.Is(tDistance, KVADT_Double)) {
        Warnings.AddWarning(UnrecognizedColumnTypes("track.dbf", consequence));
        return;
    }
    if (!segments.Is(sRunway, KVADT_String) || !segments.Is(sOpType, KVADT_String) ||
        !segments.Is(sTrack1, KVADT_String) || !segments.Is(sTrack2, KVADT_String) ||
        !segments.Is(sNumber, KVADT_Int32) || !segments.Is(sType, KVADT_String) ||
        !segments.Is(sParam1, KVADT_Double) || !segments.Is(sParam2, KVADT_Double)) {
        Warnings.AddWarning(UnrecognizedColumnTypes("trk_segs.dbf", consequence));
        return;
    }
    const KVADT_Table trackTable = tracks.Read();
    const KVADT_Table segmentTable = segments.Read();
    const int32_t maxNameLength = Dravik_GetFlightTrackChunkType()->GetMaxNameLength();

    for (auto it = trackTable.GetReadOnlyRecordIterator(); it.IsValid(); it.Increment()) {
        const KVADT_Record &r = it.Value();
        const KV_String runwayId = Text(r, tRunway), opType = Text(r, tOpType);
        const KV_String name = KV_Truncate(
            CreateDravikFlightTrackName(runwayId, opType, Text(r, tTrack1), Text(r, tTrack2)), maxNameLength);
        // Stays 0 for a runway id that the runway step did not store. Arrivals use the approach
        // displacement of that end, all other operations the takeoff one.
        double threshold = 0.0;
        if (const Dravik_RunwayInfoTableElement *end = RunwayInfoTable.GetPointerToValue(runwayId))
            threshold = opType == "A" ? end->Displacement_Approach : end->Displacement_Takeoff;
        // Adds the track's own DISTANCE to the threshold, in metres: 500 ft and a threshold of 300
        // ft give 152.4 + 91.44 = 243.84. The last pass and the profile step read this sum by
        // track name. It is stored before the track is judged, so tracks refused below have an
        // entry as well.
        FlightTrackDisplacementTable.AddOrUpdate(name, Real(r, tDistance) * KV_MetersPerFoot + threshold);

        Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(Case);
        track->SetInstanceName(name);
        // A track whose runway is not in the case is still imported, only without a runway.
        if (const Dravik_Chunk_Runway *runway = Dravik_GetRunway(runwayId, Case))
            track->SetRunwayOrPad(runway->GetInstanceId());
        // Empty means accepted. The track type is examined only when the operation type was
        // accepted, so a track gets one warning at most, for its first cause.
        KV_String refusal;
        if (opType == "A")
            track->SetFlightTrackType(Dravik_FlightTrackType_Arrival);
        else if (opType == "D")
            track->SetFlightTrackType(Dravik_FlightTrackType_Departure);
        else if (opType == "T")
            track->SetFlightTrackType(Dravik_FlightTrackType_ClosedPattern);
        else if (opType == "V")
            refusal = "Overflight tracks are not loaded; they are not supported by Dravik";
        else
            refusal = "Unrecognized operation type code \"" + opType + "\".  Some flight tracks not loaded.";
        if (refusal.IsEmpty()) {
            const KV_String trackType = Text(r, tType);
            if (trackType == "P")
                refusal =
                    "Tessam does not support points-type tracks (P-tracks).  Some flight tracks not loaded.";
            else if (trackType != "V")
                refusal =
                    "Unrecognized track type code \"" + trackType + "\".  Some flight tracks not loaded.";
        }
        if (!refusal.IsEmpty()) {
            Warnings.AddWarning(refusal);
            // The chunk was added before the decision, so a refused track has to be taken out
            // again. Its segments then find no track under that name and are skipped in the later
            // passes.
            Case.DeleteChunk(track->GetInstanceId());
            continue;
        }
        ImportReport << "Flight Track " << name << "\n";
    }

    const int32_t numSegmentRecords = segmentTable.GetNumRecords();
    auto segmentName = [&](const KVADT_Record &r) {
        return CreateDravikFlightTrackName(Text(r, sRunway), Text(r, sOpType), Text(r, sTrack1),
                                           Text(r, sTrack2));
    };
    KV_Map<KV_String, int32_t> segmentCounts;
    for (auto it = segmentTable.GetReadOnlyRecordIterator(); it.IsValid(); it.Increment()) {
        const KVADT_Record &r = it.Value();
        const int32_t number = Whole(r, sNumber);
        if (!NumberFits(number, numSegmentRecords)) {
            Warnings.AddWarning(BadNumberWarning("segments", segmentFile));
            continue;
        }
        // The highest number sizes the path, not the count of records, so segments may be listed
        // in any order: 3, 1, 2 gives a path of three.
        int32_t &count = segmentCounts[segmentName(r)];
        count = std::max(count, number);
    }
    // Gives the path its full length before any segment is set. Names for which the case has no
    // track, such as refused ones, are passed over.
    for (auto it = segmentCounts.GetKeyIterator(); it.IsValid(); it.Increment())
        if (Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(it.Value(), Case))
            track->SetPath(Dravik_Path(segmentCounts.GetExistingValue(it.Value())));

    // Starts at -1 because it is raised as the first step of the loop body; record 0 is therefore
    // numbered 0, and the "continue" lines further down do not upset the count.
    int32_t record = -1;
    for (auto it = segmentTable.GetReadOnlyRecordIterator(); it.IsValid(); it.Increment()) {
        ++record;
        const KVADT_Record &r = it.Value();
        const int32_t number = Whole(r, sNumber);
        // The same test as in the counting pass, without a second warning. It keeps "number - 1"
        // below within the length the path was given.
        if (!NumberFits(number, numSegmentRecords))
            continue;
        Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(segmentName(r), Case);
        const KV_String type = Text(r, sType);
        if (!track || (type != "S" && type != "L" && type != "R"))
            continue;
        // A turn or a length of -9999 (the marker of an unreadable cell) is no segment.
        segments.RequireReadable(record, sParam1, "PARAM1");
        // A straight segment needs PARAM1 alone, so an unreadable PARAM2 is accepted there. A turn
        // uses both.
        if (type != "S")
            segments.RequireReadable(record, sParam2, "PARAM2");
        const double param1 = Real(r, sParam1), param2 = Real(r, sParam2);
        // In a straight segment PARAM1 is the length in nautical miles, so 2 becomes 3704 m with
        // no turn. In a turn PARAM1 is the angle and PARAM2 is the figure converted from nautical
        // miles.
        Dravik_PathSegment segment(param1 * KV_MetersPerNauticalMile, 0.0);
        // The letter alone decides the side. The sign of the angle in the table is dropped, and
        // then "R" gives a positive angle to the right and "L" a negative one.
        if (type == "R")
            segment = Dravik_PathSegment(param2 * KV_MetersPerNauticalMile, std::fabs(param1));
        else if (type == "L")
            segment = Dravik_PathSegment(param2 * KV_MetersPerNauticalMile, -std::fabs(param1));
        // The path is copied, changed and set back. Segment number 1 of the table is index 0 of
        // the path.
        Dravik_Path path = track->GetPath();
        path.SetSegment(number - 1, segment);
        track->SetPath(path);
    }

    for (auto it = segmentCounts.GetKeyIterator(); it.IsValid(); it.Increment()) {
        Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(it.Value(), Case);
        // An interfacility track was in the case before; the adjustments have no rule for it.
        if (!track || track->GetFlightTrackType() == Dravik_FlightTrackType_Interfacility)
            continue;
        const Dravik_FlightTrackTypeType type = track->GetFlightTrackType();
        Dravik_Path path = track->GetPath();
        const int32_t n = path.GetNumSegments();
        if (type == Dravik_FlightTrackType_Arrival) {
            // Walking a path backwards reverses the order of its segments and changes the side of
            // its turns. A straight 5 km followed by 2 km with 90 to the right becomes 2 km with
            // 90 to the left, then the straight 5 km.
            Dravik_Path reversed(n);
            for (int32_t i = 0; i < n; ++i) {
                const Dravik_PathSegment &s = path.GetSegment(n - 1 - i);
                // A straight segment gets exactly 0.0; negating its zero would give -0.0, and a
                // tiny rounding remainder would be kept as a turn.
                const bool curved = std::fabs(s.GetAngleToRight()) >= 1e-12;
                reversed.SetSegment(i,
                                    Dravik_PathSegment(s.GetDistance(), curved ? -s.GetAngleToRight() : 0.0));
            }
            path = reversed;
        }
        // A path without segments has no first or last one to adjust.
        if (n > 0) {
            double d = 0.0;
            FlightTrackDisplacementTable.GetValue(it.Value(), d);
            // Changes the length alone and keeps the turn of the segment as it was.
            auto setDistance = [&path](int32_t i, double distance) {
                path.SetSegment(i, Dravik_PathSegment(distance, path.GetSegment(i).GetAngleToRight()));
            };
            // A displacement longer than the segment would leave a zero or negative length, so a
            // shortened segment never goes below this minimum.
            const double minimum = Dravik_GetMinTrackSegmentDistance();
            if (type == Dravik_FlightTrackType_Arrival) {
                // The path has been reversed above, so segment 0 is the table's last one. It is
                // shortened by the displacement: 1000 m with 243.84 m becomes 756.16 m. This must
                // stay after the reversal, or the wrong end would be shortened.
                setDistance(0, std::max(path.GetSegment(0).GetDistance() - d, minimum));
            } else {
                // Other tracks are lengthened at their start. A closed pattern also gives up the
                // same amount at its end; when it has a single segment, the two changes act on
                // that one and cancel out unless the minimum steps in.
                setDistance(0, path.GetSegment(0).GetDistance() + d);
                if (type == Dravik_FlightTrackType_ClosedPattern)
                    setDistance(n - 1, std::max(path.GetSegment(n - 1).GetDistance() - d, minimum));
            }
        }
        track->SetPath(path);
    }
}

// Numbers the profiles of one aircraft and operation: "747100-D01", "747100-D02" and so on, with
// "C" written for "T". Numbers from 10 up get no leading zero.
KV_String Dravik_Importer_INM::CreateDravikFlightProfileName(const KV_String &aircraftId,
                                                             const KV_String &opType) {
    const KV_String base = aircraftId + "-" + (opType == "T" ? KV_String("C") : opType);
    int32_t &count = ProfileNameCountTable[base];
    // The number is used up as soon as the name is made. A profile that is dropped later leaves a
    // gap in the sequence.
    ++count;
    KV_StringStream digits;
    if (count < 10)
        digits << "0";
    digits << count;
    return KV_Truncate(base + digits, Dravik_GetFlightProfileChunkType()->GetMaxNameLength());
}

// Each operations record becomes a flight profile, and profiles that fly the same INM profile are
// gathered under one key. The points of the study and system tables are then sorted into those
// keys by point number, ordered once, and set on all flight profiles of the key.
void Dravik_Importer_INM::ImportFlightProfiles() {
    const char *consequence = "\nFlight profiles will not be loaded.";
    const KV_FileName opsFile = CaseOpsCalcFile;
    const KV_FileName studyFile(StudyDirectory + "prof_pts.dbf");
    const KV_FileName systemFile = SystemProfPtsFile;
    if (!KV_FileUtils::FileExists(opsFile)) {
        Warnings.AddWarning("Operations file " + Quoted(opsFile) + " cannot be opened." + consequence);
        return;
    }
    if (!KV_FileUtils::FileExists(studyFile)) {
        Warnings.AddWarning("Local profile points file " + Quoted(studyFile) + " cannot be opened." +
                            consequence);
        return;
    }
    if (!KV_FileUtils::FileExists(systemFile)) {
        Warnings.AddWarning("System profile points file " + Quoted(systemFile) + " cannot be opened." +
                            consequence);
        return;
    }
    INMTable ops(opsFile);
    INMTable study(studyFile);
    INMTable system(systemFile);
    const int32_t oAircraft = ops.Field("ACFT_ID"), oOpType = ops.Field("OP_TYPE"),
                  oProfile1 = ops.Field("PROF_ID1"), oProfile2 = ops.Field("PROF_ID2"),
                  oRunway = ops.Field("RWY_ID"), oTrack1 = ops.Field("TRK_ID1"),
                  oTrack2 = ops.Field("TRK_ID2"), oDay = ops.Field("OPS_DAY"),
                  oEvening = ops.Field("OPS_EVE"), oNight = ops.Field("OPS_NIGHT");
    const ProfilePointColumns studyColumns = FindProfilePointColumns(study);
    const ProfilePointColumns systemColumns = FindProfilePointColumns(system);
    if (!ops.Is(oAircraft, KVADT_String) || !ops.Is(oOpType, KVADT_String) ||
        !ops.Is(oProfile1, KVADT_String) || !ops.Is(oProfile2, KVADT_String) ||
        !ops.Is(oRunway, KVADT_String) || !ops.Is(oTrack1, KVADT_String) || !ops.Is(oTrack2, KVADT_String) ||
        !ops.Is(oDay, KVADT_Double) || !ops.Is(oEvening, KVADT_Double) || !ops.Is(oNight, KVADT_Double)) {
        Warnings.AddWarning("Unrecognized column types in " + Quoted(opsFile) + "." + consequence);
        return;
    }
    if (!ProfilePointTypesPass(study, studyColumns)) {
        Warnings.AddWarning("Unrecognized column types in " + Quoted(studyFile) + "." + consequence);
        return;
    }
    if (!ProfilePointTypesPass(system, systemColumns)) {
        Warnings.AddWarning("Unrecognized column types in " + Quoted(systemFile) + "." + consequence);
        return;
    }
    // The records of both tables are read with the study's indexes further down. If the layouts
    // differed, a system record would give its values from the wrong columns, so nothing is
    // imported then.
    if (!(studyColumns == systemColumns)) {
        Warnings.AddWarning(
            KV_String(
                "Mismatched column indexes in study and system profile points files. This can occur if the "
                "INM case being imported was created with a version of INM that is different from the "
                "version of INM currently installed on your computer.") +
            consequence);
        return;
    }
    const KVADT_Table opsTable = ops.Read();
    const KVADT_Table studyTable = study.Read();
    const KVADT_Table systemTable = system.Read();

    KV_Map<KV_String, ProfileInfo> profiles;
    std::vector<KV_UID> imported; // in the order of the operations
    int32_t opsRecord = 0;
    for (auto it = opsTable.GetReadOnlyRecordIterator(); it.IsValid(); it.Increment(), ++opsRecord) {
        const KVADT_Record &r = it.Value();
        // A count of -9999 (the marker of an unreadable cell) is no number of operations.
        ops.RequireReadable(opsRecord, oDay, "OPS_DAY");
        ops.RequireReadable(opsRecord, oEvening, "OPS_EVE");
        ops.RequireReadable(opsRecord, oNight, "OPS_NIGHT");
        const KV_String aircraftId = Text(r, oAircraft), opType = Text(r, oOpType);
        Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(Case);
        // The name is made before the aircraft is looked up, and so counts records whose aircraft
        // is unknown too.
        profile->SetInstanceName(CreateDravikFlightProfileName(aircraftId, opType));
        const KV_String trackName =
            CreateDravikFlightTrackName(Text(r, oRunway), opType, Text(r, oTrack1), Text(r, oTrack2));
        // A track that was refused or never listed leaves the profile without a flight track; the
        // profile itself is kept.
        if (const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(trackName, Case))
            profile->SetFlightTrack(track->GetInstanceId());
        profile->SetNumOperations_Day(Real(r, oDay));
        profile->SetNumOperations_Evening(Real(r, oEvening));
        profile->SetNumOperations_Night(Real(r, oNight));
        KV_String aircraft, engine, powerUnits;
        if (!Dravik_ConvertAircraftFromINMToTessam(aircraftId, aircraft, engine, powerUnits)) {
            Warnings.AddWarning(
                "Unrecognized INM aircraft id " + aircraftId +
                "\n\nFlight profiles that reference this aircraft will not be imported.\n\n"
                "If you want these flight profiles to be imported, edit file\n" +
                Quoted(Dravik_GetINMToTessamAircraftCodeTableFileName()) +
                " and \nadd the unrecognized aircraft id.  Then import the INM case again.\n");
            // The profile was added before its aircraft was known to convert. It leaves the case
            // here, before it gets into "imported" or "profiles", so no later pass meets it.
            Case.DeleteChunk(profile->GetInstanceId());
            continue;
        }
        profile->SetAircraft(aircraft);
        profile->SetEngine(engine);
        profile->SetPowerUnits(powerUnits);
        // Zero stands when no track of this name was stored. The same displacement is set for
        // takeoff and landing.
        double displacement = 0.0;
        FlightTrackDisplacementTable.GetValue(trackName, displacement);
        profile->SetDisplacement_Takeoff(displacement);
        profile->SetDisplacement_Landing(displacement);
        // Ids are kept and not pointers, because the fixed power check may delete some of these
        // profiles before the report is written.
        imported.push_back(profile->GetInstanceId());
        profiles[GetFlightProfileINMIdName(r, oAircraft, oOpType, oProfile1, oProfile2)]
            .FlightProfiles.push_back(profile);
    }

    // The points of a profile come wholly from the study's table when it has any, else from the system's.
    const ProfilePointColumns &c = studyColumns;
    // Carries the record together with its origin, so that one list can hold the points of both
    // tables. Table also tells the two apart by address in the passes below.
    struct PointRecord {
        KVADT_Record Record;
        const KV_FileName *Table;
        int32_t Index;
    };
    std::vector<PointRecord> points;
    KV_Set<KV_String> studyProfiles;
    int32_t index = 0;
    for (auto it = studyTable.GetReadOnlyRecordIterator(); it.IsValid(); it.Increment()) {
        points.push_back({it.Value(), &studyFile, index++});
        // The key is noted before the point number is judged. A single study record, even one with
        // an unusable number, therefore keeps all system points of that profile out.
        studyProfiles.Add(
            GetFlightProfileINMIdName(it.Value(), c.AircraftId, c.OpType, c.ProfileId1, c.ProfileId2));
    }
    index = 0;
    // The index is raised in the loop header, also for records that are left out, so it remains
    // the record's true place in the system table for later messages.
    for (auto it = systemTable.GetReadOnlyRecordIterator(); it.IsValid(); it.Increment(), ++index)
        if (!studyProfiles.Contains(
                GetFlightProfileINMIdName(it.Value(), c.AircraftId, c.OpType, c.ProfileId1, c.ProfileId2)))
            points.push_back({it.Value(), &systemFile, index});

    // The bound is the size of the table the point came from, not the length of the joined list.
    // Each failed test adds a warning.
    auto fits = [&](const PointRecord &point, int32_t number) {
        const bool fromStudy = point.Table == &studyFile;
        if (NumberFits(number, fromStudy ? studyTable.GetNumRecords() : systemTable.GetNumRecords()))
            return true;
        Warnings.AddWarning(BadNumberWarning("profile points", *point.Table));
        return false;
    };
    // Remembers the result of the first pass, so the second pass skips the same points without
    // testing them again and doubling the warnings.
    std::vector<bool> usable(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const KVADT_Record &r = points[i].Record;
        const int32_t number = Whole(r, c.PointNumber);
        usable[i] = fits(points[i], number);
        if (!usable[i])
            continue;
        // Finds nothing for a profile that no operation uses, and creates no entry for it. Such
        // points play no further part.
        ProfileInfo *info = profiles.GetPointerToValue(
            GetFlightProfileINMIdName(r, c.AircraftId, c.OpType, c.ProfileId1, c.ProfileId2));
        if (info)
            info->HighestPointNumber = std::max(info->HighestPointNumber, number);
    }
    for (auto it = profiles.GetKeyIterator(); it.IsValid(); it.Increment()) {
        ProfileInfo &info = profiles.GetExistingValue(it.Value());
        // Done after all points have been seen, because only then is the highest number final. A
        // profile without any usable point gets an empty list.
        info.Points.assign(size_t(info.HighestPointNumber), ProfilePoint());
    }
    for (size_t i = 0; i < points.size(); ++i) {
        if (!usable[i])
            continue;
        const KVADT_Record &r = points[i].Record;
        const KV_String name =
            GetFlightProfileINMIdName(r, c.AircraftId, c.OpType, c.ProfileId1, c.ProfileId2);
        ProfileInfo *info = profiles.GetPointerToValue(name);
        // A refusal names its table, so the point has to be paired with the one it was read from.
        const INMTable &table = points[i].Table == &studyFile ? study : system;
        // Only points that an operation needs are converted, so a bad number in an unused profile
        // does not stop the import. When two records give the same point number, the later one
        // replaces the earlier.
        if (info)
            info->Points[size_t(Whole(r, c.PointNumber) - 1)] = {
                SegmentFromPoint(r, c, {table, points[i].Index, name}), points[i].Table, points[i].Index};
    }
    for (auto it = profiles.GetKeyIterator(); it.IsValid(); it.Increment()) {
        ProfileInfo &info = profiles.GetExistingValue(it.Value());
        // No points were found for this key. Its flight profiles stay in the case without segments
        // being set here.
        if (info.Points.empty())
            continue;
        // Comes before the segments are built, so that a position in info.Points and in the
        // profile's segments means the same point. FixedPowerWarning relies on that.
        OrderAndTrim(info.Points);
        Dravik_Chunk_FlightProfile::SegmentArray segments;
        for (const ProfilePoint &point : info.Points)
            segments.Append(point.Segment);
        for (Dravik_Chunk_FlightProfile *profile : info.FlightProfiles) {
            profile->SetSegments(segments);
            // The check asks the profile about its own segments, so they must have been set just
            // before. A refused profile is deleted and the others of the key go on.
            if (const std::optional<KV_String> warning = FixedPowerWarning(*profile, info.Points)) {
                Warnings.AddWarning(*warning);
                Case.DeleteChunk(profile->GetInstanceId());
            }
        }
    }
    // Reports the profiles in the order of the operations and not by key. A profile deleted since
    // then is no longer found by its id and is left out.
    for (const KV_UID &id : imported)
        if (const Dravik_Chunk *profile = Case.GetChunkByInstanceId(id))
            ImportReport << "Flight Profile " << profile->GetInstanceName() << "\n";
}

// --- the command ---

void Dravik_ImportFromINM() {
    // Has to be matched by the "After" call with the same action, which is why that call stands on
    // both the normal and the failing way out.
    Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
    Dravik_Case &current = *Dravik_GetCurrentCase();
    // The steps add to the case as they read: a failure part way puts back the case the command
    // began with, so that no half-imported case is left outside undo.
    Dravik_Case before;
    before.Copy(current);
    try {
        // Loaded ahead of the options, so that an error in the code table ends the command before
        // the user is asked anything.
        Dravik_GetINMToTessamAircraftCodeTable();
        LoadOptionsFromAppConfigRegistry();
        AskOptions();
        SaveOptionsToAppConfigRegistry();
        Dravik_Importer_INM importer(current, GetSystemProfPtsFile(), GetCaseOpsCalcFile(), StudyOrigin);
        importer.Import();
    } catch (...) {
        // Restores the contents of the current case in place. The options that were already stored
        // are not taken back, so the next run starts from them.
        current.Copy(before);
        Dravik_NoteUserAction_After(Dravik_UserAction_Command);
        // The error goes on to the caller once the case is restored and the action closed.
        throw;
    }
    Dravik_NoteUserAction_After(Dravik_UserAction_Command);
}
