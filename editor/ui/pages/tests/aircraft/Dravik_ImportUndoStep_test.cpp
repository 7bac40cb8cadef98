// The undo steps and history entries of the imports, each run as the user runs it (the spreadsheet
// commands whole, the case-file import as its command reads and copies once the questions are
// answered) on a source that holds one value unlike the case's: a workbook an export wrote, another
// case file. The first import changes that value and leaves one step and one entry; the same
// import again finds nothing to change, leaves neither and says so; undo and redo then take back
// and bring back the first import's value; a check of the case adds no step.
#include "Dravik_ImportAirspaceOperationsFromSpreadsheet.h"
#include "Dravik_ImportFromNoiseCaseFile.h"
#include "Dravik_ImportOperationsFromSpreadsheet.h"
#include "Dravik_ImportStaticOperationsFromSpreadsheet.h"

#include "AircraftTestSupport.h"
#include "DravikCaseUserInterfaceTestSupport.h"
#include "DravikSpreadsheetTestSupport.h"
#include "SondrelOwnProcess.h"
#include "SondrelProgramText.h"
#include "StaticProfileTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Case_IO.h"
#include "Dravik_CheckCase.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_ExportAirspaceOperationsToSpreadsheet.h"
#include "Dravik_ExportOperationsToSpreadsheet.h"
#include "Dravik_ExportStaticOperationsToSpreadsheet.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_SpreadsheetCommand.h"
#include "Dravik_SpreadsheetOptions.h"
#include "Dravik_StaticProfileSegment.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "Dravik_Subsystem_Undo.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;
using namespace Dravik_ImportFromNoiseCaseFile;

Dravik_Case &Current() {
    return *Dravik_GetCurrentCase();
}

std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The history entries of imports the current case holds.
int ImportEntries() {
    int n = 0;
    for (auto it = Dravik_GetHistoryEvents(Current()); it.IsValid(); it.Increment())
        n += Dravik_GetHistoryEventSubject(it.Value()->GetEventType()) == Dravik_HistoryEventSubject::Changes;
    return n;
}

// The case file lies in the scratch folder, so the default workbooks do too.
void StartCase(const fs::path &folder) {
    Dravik_Case fresh;
    Current().Copy(fresh);
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(
        KV_FileName(sondrel_test::ProgramPath(folder / "Base.dvk").c_str()));
}

// Flight profiles: the workbook holds 12 day operations of "Alpha", the case 5.
void PrepareFlight(const fs::path &folder) {
    StartCase(folder);
    Dravik_Chunk_FlightProfile *alpha = Dravik_AddFlightProfile(Current());
    alpha->SetInstanceName("Alpha");
    alpha->SetAircraft("F-16C");
    alpha->SetEngine("F110");
    alpha->SetNumOperations_Day(12);
    alpha->SetNumOperations_Night(4.25);
    Dravik_ExportOperationsToSpreadsheet_Write();
    alpha->SetNumOperations_Day(5);
}
std::string FlightValue() {
    return Number(Dravik_GetFlightProfile(KV_String("Alpha"), Current())->GetNumOperations_Day());
}

// Airspace profiles: the workbook holds 12 day operations of "Alpha", the case 5.
void PrepareAirspace(const fs::path &folder) {
    StartCase(folder);
    Dravik_Chunk_TrainingProfile *alpha = Dravik_AddTrainingProfile(Current());
    alpha->SetInstanceName("Alpha");
    alpha->SetNumOperations_Day(12);
    alpha->SetNumOperations_Night(0.25);
    Dravik_ExportAirspaceOperationsToSpreadsheet_Write();
    alpha->SetNumOperations_Day(5);
}
std::string AirspaceValue() {
    return Number(Dravik_GetTrainingProfile(KV_String("Alpha"), Current())->GetNumOperations_Day());
}

// Static profiles: the workbook holds a segment of 2 day operations of "Keep", the case 5.
void SetStaticDayOperations(double day) {
    Dravik_Chunk_StaticProfile *keep = Dravik_GetStaticProfile(KV_String("Keep"), Current());
    KV_Array<Dravik_StaticProfileSegment> segments(1);
    using Token = Dravik_NoisefilePowerSettingToken;
    segments[0].SetNoisefilePowerSetting(
        Token(80, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Parallel));
    segments[0].SetNumOperations_Day(day);
    segments[0].SetDuration(60);
    segments[0].SetNumEngines(2);
    keep->SetSegments(segments);
}
void PrepareStatic(const fs::path &folder) {
    StartCase(folder);
    Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(Current());
    pad->SetInstanceName("South pad");
    Dravik_Chunk_StaticProfile *keep = Dravik_AddStaticProfile(Current());
    keep->SetInstanceName("Keep");
    keep->SetAircraft("SH-6");
    keep->SetEngine("E1");
    keep->SetPowerUnits("%RPM");
    keep->SetStaticPad(pad->GetInstanceId());
    SetStaticDayOperations(2);
    Dravik_ExportStaticOperationsToSpreadsheet_Write();
    SetStaticDayOperations(5);
}
std::string StaticValue() {
    const KV_Array<Dravik_StaticProfileSegment> &segments =
        Dravik_GetStaticProfile(KV_String("Keep"), Current())->GetSegments();
    return segments.GetLength() == 1 ? Number(segments[0].GetNumOperations_Day()) : "no single segment";
}

// Another case file: it holds a manual temperature of 30, the case 15; the weather is chosen, or
// nothing is.
fs::path OtherCaseFile(const fs::path &folder) {
    return folder / "other.dravik";
}
KV_RegistryFolder &CaseFileImportOptions() {
    static KV_RegistryFolder options;
    return options;
}
fs::path &CaseFileFolder() {
    static fs::path folder;
    return folder;
}
// The command with its file and options answered: the other file read, then copied from with the
// options as one command.
void ImportFromOtherCase() {
    Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
    Dravik_Case other;
    LoadImportCase(KV_FileName(sondrel_test::ProgramPath(OtherCaseFile(CaseFileFolder())).c_str()), other);
    AddImportedChunksToCurrentCase(other, &CaseFileImportOptions());
    Dravik_NoteUserAction_After(Dravik_UserAction_Command);
}
void PrepareCaseFile(const fs::path &folder, bool chooseWeather) {
    StartCase(folder);
    Dravik_Case other;
    other.Copy(Current());
    Dravik_GetWeather(other)->SetManualTemperature(30);
    Dravik_SaveCase(KV_FileName(sondrel_test::ProgramPath(OtherCaseFile(folder)).c_str()), other,
                    Dravik_CaseFileFormat_Binary);
    Dravik_GetWeather(Current())->SetManualTemperature(15);
    CaseFileImportOptions().DeleteAll();
    SetSingleInstanceChunkImportOptions({chooseWeather}, Dravik_GetWeatherChunkTypeId(),
                                        &CaseFileImportOptions());
    CaseFileFolder() = folder;
}
void PrepareWeather(const fs::path &folder) {
    PrepareCaseFile(folder, true);
}
void PrepareNothingChosen(const fs::path &folder) {
    PrepareCaseFile(folder, false);
}
std::string WeatherValue() {
    return Number(Dravik_GetWeather(Current())->GetManualTemperature());
}

// The spreadsheet imports' options dialogs closed with OK on the options as stored.
template <class Options> struct StoredSpreadsheetOptions {
    StoredSpreadsheetOptions() : Dialog(Dravik_SetSpreadsheetOptionsQuery<Options>({})) {}
    ~StoredSpreadsheetOptions() { Dravik_SetSpreadsheetOptionsQuery<Options>(Dialog); }
    Dravik_SpreadsheetOptionsQuery<Options> Dialog;
};

struct ImportRow {
    const char *Name;
    void (*Prepare)(const fs::path &folder);
    void (*Import)();
    std::string (*Value)();
    const char *Before;
    // After the first import; the same as Before when it has nothing to change.
    const char *After;
};

const ImportRow Imports[] = {
    {"flight operations", PrepareFlight, Dravik_ImportOperationsFromSpreadsheet, FlightValue, "5", "12"},
    {"airspace operations", PrepareAirspace, Dravik_ImportAirspaceOperationsFromSpreadsheet, AirspaceValue,
     "5", "12"},
    {"static operations", PrepareStatic, Dravik_ImportStaticOperationsFromSpreadsheet, StaticValue, "5", "2"},
    {"the weather of another case", PrepareWeather, ImportFromOtherCase, WeatherValue, "15", "30"},
    {"nothing chosen from another case", PrepareNothingChosen, ImportFromOtherCase, WeatherValue, "15", "15"},
};
} // namespace

TEST(ImportUndoStep, AnImportThatChangesNothingLeavesNoStepAndNoEntry) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    InstallStaticProfileAircraft();
    // The flight export lists the aircraft of every model.
    WriteSuiteFile("brisan/sources/Aircraft.csv", "");
    WriteSuiteFile("kaldo/Kaldo Aircraft.txt", "");
    WriteSuiteFile("rivvel/Flight02.dat", ReadTextFile(std::string(AIRCRAFT_FIXTURE_DIR) + "/Flight02.dat"));
    Dravik_Subsystem_SaveAndLoad_SetInhibitSaveFlag(true);
    Dravik_Subsystem_Undo_SetEnabled(true);
    for (const ImportRow &row : Imports) {
        SCOPED_TRACE(row.Name);
        SpreadsheetScratchFolder scratch;
        StoredSpreadsheetOptions<Dravik_FlightOperationsImportOptions> flightOptions;
        StoredSpreadsheetOptions<Dravik_AirspaceOperationsImportOptions> airspaceOptions;
        StoredSpreadsheetOptions<Dravik_StaticOperationsImportOptions> staticOptions;
        row.Prepare(scratch.Path());
        Dravik_NoteUserAction_Before(Dravik_UserAction_Startup);
        Dravik_NoteUserAction_After(Dravik_UserAction_Startup);
        const int steps = std::string(row.Before) == row.After ? 0 : 1;

        DravikAnsweringCaseUserInterface first(Dravik_Answer::OK);
        row.Import();
        EXPECT_EQ(row.Value(), row.After);
        EXPECT_EQ(Dravik_Subsystem_Undo_GetNumUndoSteps(), steps);
        EXPECT_EQ(ImportEntries(), steps);
        EXPECT_EQ(first.GetOutput().find(Dravik_GetUnchangedByImportText()) != std::string::npos, steps == 0)
            << first.GetOutput();

        DravikAnsweringCaseUserInterface again(Dravik_Answer::OK);
        row.Import();
        EXPECT_EQ(row.Value(), row.After);
        EXPECT_EQ(Dravik_Subsystem_Undo_GetNumUndoSteps(), steps);
        EXPECT_EQ(ImportEntries(), steps);
        EXPECT_NE(again.GetOutput().find(Dravik_GetUnchangedByImportText()), std::string::npos)
            << again.GetOutput();

        Dravik_CheckCurrentCase();
        EXPECT_EQ(Dravik_Subsystem_Undo_GetNumUndoSteps(), steps);
        if (steps == 0)
            continue;
        // The step on top is still the first import's.
        Dravik_Subsystem_Undo_Undo();
        EXPECT_EQ(row.Value(), row.Before);
        EXPECT_EQ(ImportEntries(), 0);
        EXPECT_EQ(Dravik_Subsystem_Undo_GetNumUndoSteps(), 0);
        Dravik_Subsystem_Undo_Redo();
        EXPECT_EQ(row.Value(), row.After);
        EXPECT_EQ(ImportEntries(), 1);
        EXPECT_EQ(Dravik_Subsystem_Undo_GetNumUndoSteps(), 1);
    }
}
