#include "Dravik_ImportStaticOperationsFromSpreadsheet.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_ExportStaticOperationsToSpreadsheet.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_Model.h"
#include "Dravik_NoisefilePowerSetting.h"
#include "Dravik_SpreadsheetCommand.h"
#include "Dravik_SpreadsheetFile.h"
#include "Dravik_SpreadsheetImport.h"
#include "Dravik_SpreadsheetOptions.h"
#include "Dravik_StaticProfileSegment.h"
#include "Dravik_SubsystemManager.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {
constexpr char SourceFile[] = "editor/spreadsheets/Dravik_ImportStaticOperationsFromSpreadsheet";
// The title of every refusal of the import's rows.
constexpr char RefusalTitle[] = "Error importing static profiles";
constexpr char ProfileKind[] = "static profile";

const KV_UID &OptionsTypeId() {
    static const KV_UID id(KV_String("0018-2294-0000-e060-043f-2d48-5547-1f68"));
    return id;
}

using Options = Dravik_StaticOperationsImportOptions;

const Dravik_SpreadsheetOptionsLayout<Options> &Layout() {
    static const Dravik_SpreadsheetOptionsLayout<Options> layout{
        Dravik_GetDefaultStaticOperationsSpreadsheetSuffix,
        "ImportFilenameMethod",
        {{"ProfileMissingFromCaseAction", &Options::ProfileMissingFromCaseAction},
         {"ProfileMissingFromSpreadsheetAction", &Options::ProfileMissingFromSpreadsheetAction}}};
    return layout;
}

using Dravik_Chunk_SpreadsheetImportOptions = Dravik_SpreadsheetOptionsChunk<Options, Layout>;

const Dravik_SpreadsheetOptionsChunkType<Dravik_Chunk_SpreadsheetImportOptions>
    ChunkType_SpreadsheetImportOptions(OptionsTypeId(), "Spreadsheet Static Op Import Options", SourceFile);

// ---- Reading the sheet ----

constexpr double NoHeading = -9999.0;

// The export's columns, in the order it writes them; "Num Evening" only with three daily periods,
// the later columns one place further left without it. A row of the export's headings says where
// each column stands in the rows below it.
enum ColumnType {
    Column_Aircraft,
    Column_Engine,
    Column_NoiseSuppressor,
    Column_Profile,
    Column_LongName,
    Column_Pad,
    Column_Heading,
    Column_Power,
    Column_Units,
    Column_Configuration,
    Column_Angle,
    Column_NumDay,
    Column_NumEvening,
    Column_NumNight,
    Column_Duration,
    Column_NumEngines,
    Column_Notes,
    NumColumns
};

static_assert(static_cast<int32_t>(Dravik_StaticSheetColumn::Notes) == Column_Notes,
              "the import's columns are the export's");

int32_t ColumnNumber(ColumnType column, bool threePeriods) {
    if (column < Column_NumEvening)
        return column + 1;
    if (column == Column_NumEvening)
        return threePeriods ? Column_NumEvening + 1 : 0;
    return threePeriods ? column + 1 : column;
}

struct ImportRecordStruct {
    int64_t RowNumber = 0;
    KV_String ProfileName;
    KV_String LongName;
    KV_String PadName;
    double Heading = NoHeading;
    KV_String Aircraft;
    KV_String Engine;
    KV_String NoiseSuppressor;
    KV_String PowerUnits;
    std::vector<Dravik_StaticProfileSegment> Segments;
    // The case's profile the row updates, matched by its name and aircraft; null for a new one.
    KV_UID ProfileId;
};

struct Range {
    double Min, Max;
    bool Contains(double v) const { return v >= Min && v <= Max; }
    // The limits as written in the sheet, every digit: 9999999, not 1E7.
    KV_String Text() const {
        return Dravik_FormatSpreadsheetNumber(Min) + " to " + Dravik_FormatSpreadsheetNumber(Max);
    }
};

// A cell read whole as a base-10 integer within 32 bits; "2.0" and an empty cell are not.
bool ReadInteger(const KV_String &text, int32_t &value) {
    if (text.IsEmpty())
        return false;
    const std::string s(text.GetCharPtr(), text.GetLength());
    errno = 0;
    char *end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (end != s.c_str() + s.size() || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

class SheetReader {
public:
    SheetReader(const KV_FileName &fileName, bool threePeriods) : File(fileName), ThreePeriods(threePeriods) {
        for (int32_t c = 0; c < NumColumns; ++c)
            Columns[c] = ColumnNumber(ColumnType(c), ThreePeriods);
        // The evening's heading is looked for in a case of two periods too, so that a count under
        // it is refused and not dropped.
        for (const Dravik_StaticSheetColumnInfo &column : Dravik_StaticSheetColumns(true)) {
            const auto type = static_cast<ColumnType>(column.Type);
            if (type == Column_NumEvening)
                EveningLabel = column.Header;
            Headings.push_back(type == Column_NumEvening
                                   ? Dravik_SpreadsheetEveningHeading(column.Header, ThreePeriods)
                                   : Dravik_SpreadsheetHeading{column.Header, KV_String()});
            HeadingColumns.push_back(type);
        }
    }

    void Read(const Dravik_SpreadsheetReader &reader) {
        // In a sheet that heads its columns, a profile's row above every row of headings has no
        // heading to read it by.
        const std::optional<size_t> firstHeadingRow =
            Dravik_FirstSpreadsheetHeadingRow(reader.GetRows(), Headings);
        for (size_t i = 0; i < reader.GetRows().size(); ++i) {
            AboveEveryHeadingRow = firstHeadingRow && i < *firstHeadingRow;
            ReadRow(reader.GetRows()[i]);
        }
        CompleteProfile();
    }

    std::vector<ImportRecordStruct> Records;
    // Each profile's name and aircraft.
    std::set<std::string> Names;
    // The headings of the columns the import reads.
    const std::vector<Dravik_SpreadsheetHeading> &GetHeadings() const { return Headings; }

private:
    // Whether the row read stands above every row of headings of a sheet that has one.
    bool AboveEveryHeadingRow = false;

    // The heading of the profiles' names.
    KV_String ProfileHeading() const {
        for (size_t k = 0; k < HeadingColumns.size(); ++k)
            if (HeadingColumns[k] == Column_Profile)
                return Headings[k].Label;
        return KV_String();
    }
    [[noreturn]] void Fail(const KV_String &message) const {
        Dravik_RefuseSpreadsheetRow(RefusalTitle, message, RowNumber, File);
    }
    KV_String Cell(ColumnType column) const { return Texts[column]; }
    // Refuses the cell: the rule it breaks (a sentence, its full stop left out), then what it held
    // and the profile whose row it is.
    [[noreturn]] void FailCell(ColumnType column, const KV_String &rule) const {
        Fail(Dravik_SpreadsheetValueRefusal(rule.Right(1) == "." ? rule.Left(rule.GetLength() - 1) : rule,
                                            ProfileKind, Current.ProfileName, Cell(column)));
    }
    double Number(ColumnType column, const Range &range, const char *notNumber,
                  const char *outOfRange) const {
        double value = 0;
        if (!Dravik_ReadSpreadsheetNumber(Cell(column), value))
            FailCell(column, notNumber);
        if (!range.Contains(value))
            FailCell(column, outOfRange + range.Text());
        return value;
    }
    int32_t Integer(ColumnType column, const char *notInteger) const {
        int32_t value = 0;
        if (!ReadInteger(Cell(column), value))
            FailCell(column, notInteger);
        return value;
    }

    void ReadRow(const Dravik_SpreadsheetRow &row) {
        RowNumber = row.GetRowNumber();
        if (Dravik_IsSpreadsheetHeadingRow(row, Headings)) {
            const std::vector<int32_t> found = Dravik_SpreadsheetHeadingColumns(row, Headings);
            for (size_t k = 0; k < found.size(); ++k)
                Columns[HeadingColumns[k]] = found[k];
            return;
        }
        for (int32_t c = 0; c < NumColumns; ++c) {
            const int32_t number = Columns[c];
            Texts[c] = number > 0 && row.HasCell(number) ? KV_Strip(row.GetCellText(number), Strip_Both, ' ')
                                                         : KV_String();
        }
        if (Cell(Column_NumDay).IsEmpty())
            return;
        if (KV_ToLower(Cell(Column_Aircraft)) == "aircraft")
            return;
        if (AboveEveryHeadingRow)
            Fail(Dravik_SpreadsheetRowAboveHeadingsRefusal(ProfileKind, Cell(Column_Profile),
                                                           ProfileHeading()));
        if (Cell(Column_Profile).IsEmpty()) {
            if (!Reading)
                Fail("Static profile name not specified");
        } else {
            StartProfile();
        }
        ReadSegment();
    }

    void CompleteProfile() {
        if (!Reading)
            return;
        Records.push_back(Current);
        Reading = false;
    }

    void StartProfile() {
        CompleteProfile();
        const KV_String name = Cell(Column_Profile);
        // Two profiles of one name are told apart by their aircraft.
        const KV_String aircraft = Cell(Column_Aircraft);
        if (!Names
                 .insert(std::string(name.GetCharPtr(), name.GetLength()) + '\0' +
                         std::string(aircraft.GetCharPtr(), aircraft.GetLength()))
                 .second)
            Fail(Dravik_SpreadsheetSecondRowRefusal(ProfileKind, name));
        Current = ImportRecordStruct();
        Current.RowNumber = RowNumber;
        Current.ProfileName = name;
        Current.LongName = Cell(Column_LongName);
        Current.PadName = Cell(Column_Pad);
        Current.Aircraft = Cell(Column_Aircraft);
        Current.Engine = Cell(Column_Engine);
        Current.NoiseSuppressor = Cell(Column_NoiseSuppressor);
        Current.PowerUnits = Cell(Column_Units);
        if (!Cell(Column_Heading).IsEmpty())
            Current.Heading = Number(Column_Heading, {Dravik_GetMinHeading(), Dravik_GetMaxHeading()},
                                     "The heading must be a number.", "Headings must be in the range of ");
        Reading = true;
    }

    void ReadPowerAndConfiguration(Dravik_StaticProfileSegment &segment, uint32_t fields) const {
        using S = Dravik_StaticProfileSegment;
        using Token = Dravik_NoisefilePowerSettingToken;
        if (fields & S::Field_PowerSetting) {
            const double power =
                Number(Column_Power, {Dravik_GetMinNoisefilePowerLevel(), Dravik_GetMaxNoisefilePowerLevel()},
                       "Power must be a number.", "Power must be in the range of ");
            static const struct {
                const char *Keyword;
                Token::InterpolationCodeType Code;
            } keywords[] = {{"variable", Token::InterpolationCode_Variable},
                            {"parallel", Token::InterpolationCode_Parallel},
                            {"fixed", Token::InterpolationCode_Fixed},
                            {"unknown", Token::InterpolationCode_Unspecified}};
            const KV_String configuration = KV_ToLower(Cell(Column_Configuration));
            for (const auto &k : keywords)
                if (configuration == k.Keyword) {
                    const Token token(power, Token::OperationPowerCode_Unknown, k.Code);
                    // A fixed power runs at a fixed setting of the noise data, so a level that none
                    // has would run at another power than the row gives.
                    if (const std::optional<KV_String> refusal = Dravik_FixedPowerRefusal(
                            token, Dravik_NoisefileFlavor_Tessam, Dravik_Noisefile_RecordType_Static,
                            Current.Aircraft, Current.Aircraft, Current.Engine, Current.NoiseSuppressor,
                            Current.PowerUnits))
                        Fail(KV_Format("In the {$1} \"{$2}\", {$3}.", ProfileKind, Current.ProfileName,
                                       *refusal));
                    segment.SetNoisefilePowerSetting(token);
                    return;
                }
            const int32_t code = Integer(Column_Configuration, "Configuration must be an integer number.");
            segment.SetNoisefilePowerSetting(Token(power, code, Token::InterpolationCode_Unspecified));
            return;
        }
        if (fields & S::Field_OrvatAircraftConfiguration)
            segment.SetOrvatAircraftConfiguration(static_cast<Dravik_Orvat_AircraftConfigurationType>(
                Integer(Column_Configuration, "Configuration must be an integer number.")));
        if (fields & S::Field_OrvatPowerSetting)
            segment.SetOrvatPowerSetting(
                Number(Column_Power, {Dravik_GetMinOrvatPowerLevel(), Dravik_GetMaxOrvatPowerLevel()},
                       "Power must be a number.", "Power must be in the range of "));
        // The power column carries a rotorcraft's speed.
        if (fields & S::Field_Speed)
            segment.SetSpeed(Number(Column_Power, {Dravik_GetMinAirspeed(), Dravik_GetMaxAirspeed()},
                                    "Power must be a number.", "Power must be in the range of "));
    }

    void ReadSegment() {
        using S = Dravik_StaticProfileSegment;
        S segment;
        const uint32_t fields = S::GetFields(GetDravik_Chunk_StaticProfileClass(Current.Aircraft));
        if (fields & S::Field_NacelleAngle)
            segment.SetNacelleAngle(
                Number(Column_Angle, {Dravik_GetMinNacelleAngle(), Dravik_GetMaxNacelleAngle()},
                       "Angle must be a number.", "Nacelle angles must be in the range of "));
        else if (fields & S::Field_ThrustVectorAngle)
            segment.SetThrustVectorAngle(
                Number(Column_Angle, {Dravik_GetMinThrustVectorAngle(), Dravik_GetMaxThrustVectorAngle()},
                       "Angle must be a number.", "Thrust vector angles must be in the range of "));
        ReadPowerAndConfiguration(segment, fields);
        const Range operations{Dravik_GetMinNumOperations(), Dravik_GetMaxNumOperations()};
        segment.SetNumOperations_Day(Number(Column_NumDay, operations, "Number of Day Ops must be a number.",
                                            "Number of Day Ops must be in the range of "));
        segment.SetNumOperations_Night(Number(Column_NumNight, operations,
                                              "Number of Night Ops must be a number.",
                                              "Number of Night Ops must be in the range of "));
        if (ThreePeriods) {
            segment.SetNumOperations_Evening(Number(Column_NumEvening, operations,
                                                    "Number of Evening Ops must be a number.",
                                                    "Number of Evening Ops must be in the range of "));
        } else {
            const KV_String refusal = Dravik_SpreadsheetEveningRefusal(
                EveningLabel, ProfileKind, Current.ProfileName, Cell(Column_NumEvening));
            if (!refusal.IsEmpty())
                Fail(refusal);
        }
        segment.SetDuration(Number(Column_Duration, {Dravik_GetMinRunupTime(), Dravik_GetMaxRunupTime()},
                                   "Duration must be a number.", "Duration must be in the range of "));
        const int32_t engines = Integer(Column_NumEngines, "Num Engines must be an integer number.");
        if (engines < Dravik_GetMinNumEngines() || engines > Dravik_GetMaxNumEngines())
            FailCell(Column_NumEngines, "Num Engines must be in the range of " +
                                            KV_ToString(Dravik_GetMinNumEngines()) + " to " +
                                            KV_ToString(Dravik_GetMaxNumEngines()));
        segment.SetNumEngines(engines);
        segment.SetNotes(Cell(Column_Notes));
        Current.Segments.push_back(segment);
    }

    KV_FileName File;
    bool ThreePeriods;
    // Where each column stands: the export's places until a row of headings names them.
    int32_t Columns[NumColumns];
    std::vector<Dravik_SpreadsheetHeading> Headings;
    std::vector<ColumnType> HeadingColumns; // the column of each heading
    KV_String EveningLabel;
    int64_t RowNumber = 0;
    KV_String Texts[NumColumns];
    bool Reading = false;
    ImportRecordStruct Current;
};

// ---- Reconciling with the case ----

KV_String WriteReport(const Dravik_Chunk_SpreadsheetImportOptions &options, const KV_String &shortName,
                      const Dravik_SpreadsheetProfileComparison &profiles) {
    KV_StringStream report;
    report << "Importing static profiles from the spreadsheet file\n\"" << shortName << "\"\n\n";
    Dravik_AppendImportActionSection(
        report,
        {"The following static profiles appear in the Dravik case, but not in the", "spreadsheet file.", ""},
        {{"These static profiles will be left unchanged."}, Dravik_SpreadsheetDeletionLines()},
        options.ProfileMissingFromSpreadsheetAction, profiles.CaseOnly);
    Dravik_AppendImportActionSection(
        report,
        {"The following static profiles appear in the spreadsheet file, but not in the", "Dravik case.", ""},
        {{"New static profiles with these names will be added to the Dravik case.",
          "These new profiles will be initialized with data read from the spreadsheet."},
         {"These profiles will not be imported from the spreadsheet file."}},
        options.ProfileMissingFromCaseAction, profiles.SheetOnly);
    Dravik_AppendImportReportSection(
        report,
        {"The following static profiles appear in both the Dravik case and the", "spreadsheet file.", "",
         "These existing static profiles will be updated with data read from", "the spreadsheet."},
        profiles.Both);
    return report;
}

void ApplyRecord(const ImportRecordStruct &r, const Dravik_Chunk_SpreadsheetImportOptions &options,
                 Dravik_Case &aCase) {
    Dravik_Chunk_StaticProfile *profile =
        r.ProfileId.IsNull()
            ? nullptr
            : dynamic_cast<Dravik_Chunk_StaticProfile *>(aCase.GetChunkByInstanceId(r.ProfileId));
    if (!profile && r.ProfileId.IsNull() && options.ProfileMissingFromCaseAction == 0) {
        profile = Dravik_AddStaticProfile(aCase);
        profile->SetInstanceName(r.ProfileName);
    }
    if (!profile)
        return;
    profile->SetLongName(r.LongName);
    profile->SetHeading(r.Heading);
    profile->SetAircraft(r.Aircraft);
    profile->SetEngine(r.Engine);
    profile->SetNoiseSuppressor(r.NoiseSuppressor);
    profile->SetPowerUnits(r.PowerUnits);
    KV_Array<Dravik_StaticProfileSegment> segments(static_cast<int32_t>(r.Segments.size()));
    for (size_t i = 0; i < r.Segments.size(); ++i)
        segments[static_cast<int32_t>(i)] = r.Segments[i];
    profile->SetSegments(segments);
    // A pad name that names no pad leaves the profile's pad as it was.
    if (const Dravik_Chunk_StaticPad *pad = Dravik_GetStaticPad(r.PadName, aCase))
        profile->SetStaticPad(pad->GetInstanceId());
}

void ImportOperations(Dravik_Chunk_SpreadsheetImportOptions &options) {
    const KV_FileName fileName = options.GetFileNameToUse();
    const Dravik_SpreadsheetReader reader(fileName, RefusalTitle);
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const bool threePeriods = Dravik_SpreadsheetNumDailyPeriods(aCase) == 3;
    SheetReader sheet(fileName, threePeriods);
    sheet.Read(reader);
    // The rows are set against the case's profiles by name and aircraft, as the flight rows are.
    std::vector<Dravik_SpreadsheetOperationsRecord> matched;
    for (const ImportRecordStruct &r : sheet.Records) {
        Dravik_SpreadsheetOperationsRecord record;
        record.RowNumber = r.RowNumber;
        record.ProfileName = r.ProfileName;
        record.Aircraft = r.Aircraft;
        matched.push_back(record);
    }
    const Dravik_SpreadsheetProfileComparison profiles =
        Dravik_MatchSpreadsheetProfiles(matched,
                                        {Dravik_GetStaticProfileChunkTypeId(),
                                         [](const Dravik_Chunk &profile) {
                                             const auto *stat =
                                                 dynamic_cast<const Dravik_Chunk_StaticProfile *>(&profile);
                                             return stat ? stat->GetAircraft() : KV_String();
                                         },
                                         ProfileKind, fileName, RefusalTitle},
                                        aCase);
    for (size_t i = 0; i < matched.size(); ++i)
        sheet.Records[i].ProfileId = matched[i].ProfileId;
    const KV_String shortName = fileName.GetFileName();
    const KV_String report = WriteReport(options, shortName, profiles);
    Dravik_FinishSpreadsheetImport(
        report, "Importing static profiles from spreadsheet file " + shortName,
        [&] {
            for (const ImportRecordStruct &r : sheet.Records)
                ApplyRecord(r, options, aCase);
        },
        profiles, options.ProfileMissingFromSpreadsheetAction, Dravik_HistoryEvent_ImportStaticOps, aCase,
        Dravik_SpreadsheetColumnsNotReadText(reader.GetRows(), sheet.GetHeadings()));
}
} // namespace

KV_UID Dravik_GetStaticSpreadsheetImportOptionsChunkTypeId() {
    return OptionsTypeId();
}

void Dravik_ImportStaticOperationsFromSpreadsheet_Read() {
    ImportOperations(ChunkType_SpreadsheetImportOptions.GetCurrent());
}

void Dravik_ImportStaticOperationsFromSpreadsheet() {
    Dravik_RunSpreadsheetOptionsCommand(ChunkType_SpreadsheetImportOptions, ImportOperations);
}
