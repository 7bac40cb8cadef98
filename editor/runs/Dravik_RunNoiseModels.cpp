#include "Dravik_RunNoiseModels.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_FixedColumnLines.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_RunConventions.h"
#include "Dravik_RunUtils.h"

#include "KVXML_Tree.h"
#include "KV_Assert.h"
#include "KV_DateAndTime.h"
#include "KV_Exception.h"
#include "KV_FileStreamSink.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_Stack.h"
#include "KV_StringStream.h"
#include "ModelCommon_Metrics.h"
#include "OPS_RunFileColumns.h"
#include "TESSAM_NoiseMetric.h"
#include "TESSAM_PointOfInterestFile.h"
#include "TESSAM_RivvelLogFile.h"

#include <w32_cp1252.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

namespace RunCol = OPS_RunFileColumns;

// Columns of a permanent name after its 8.3 copy, and of the impedance name after the elevation's.
constexpr int32_t PermanentNameStart = 81;
constexpr int32_t PermanentNameEnd = 330;
constexpr int32_t SecondPermanentNameStart = 331;
constexpr int32_t SecondPermanentNameEnd = 580;
constexpr int32_t NoteLineEnd = 500;

// A file's full name as the user finds it: the long names of a run file are for the user, so a
// double quote or backslash of a folder's name is written as itself, not as the byte the programs
// hold it by. The model passes over these columns.
KV_String ShownName(const KV_FileName &name) {
    std::string shown = name.GetAbsolutePathName().GetCharPtr();
    for (char &c : shown)
        if (const char letter = W32SI_NameLetterOfByte(static_cast<unsigned char>(c)))
            c = letter;
    return KV_String(shown.c_str());
}

struct Dravik_RUNFileCreator_NestLevelGridIdPairStruct {
    int32_t NestLevel = 0;
    int32_t GridId = 0;
};

const char *const MissingProfileChecks = "  Things to check:\nHas a profile been selected on Dravik's Run "
                                         "page?\nDoes the profile belong to the noise "
                                         "model you are trying to run?\nWas the profile deleted by a "
                                         "scenario?\nDoes the profile have zero operations?";

// Composes the run file line by line into memory; the file is written only once it is complete.
class Dravik_RUNFileCreator {
public:
    static constexpr int32_t MaxLineLength = 4096;
    // The most decimals a length in feet is written with.
    static constexpr int32_t MaxFeetDecimals = 6;

    Dravik_RUNFileCreator(Dravik_NoiseModelIdType model, Dravik_Case &aCase, const KV_FileName &runFile,
                          const Dravik_RunFileNames &names, Dravik_MessageSetGenerator &messageSetGenerator)
        : Model(model), Case(aCase), RunFile(runFile), Names(names),
          MessageSetGenerator(messageSetGenerator) {}

    void CreateRUNFile();
    // Ends the last line and writes the file under its name. The run file is the model's scratch
    // input in its own folder (the case keeps a copy), so it is not flushed to the disk.
    void SaveRUNFile() {
        StartNewLine();
        KV_SaveStringAsFile(Lines.GetText(), RunFile.GetPathName(), KV_FileStreamSinkOption_Temporary);
    }

private:
    Dravik_NoiseModelIdType Model;
    Dravik_Case &Case;
    KV_FileName RunFile;
    const Dravik_RunFileNames &Names;
    Dravik_MessageSetGenerator &MessageSetGenerator;
    Dravik_FixedColumnLines Lines{MaxLineLength};

    void StartNewLine() { Lines.StartNewLine(); }
    void PutText(const KV_String &X, int32_t StartColumn, int32_t EndColumn, const char *field = "text");
    void PutInt(int64_t value, int32_t StartColumn, int32_t EndColumn, const char *field = "number");
    // A declared field of the run file, named by what it holds.
    void PutText(const KV_String &X, const OPS_DeckField &f) { PutText(X, f.First, f.Last(), f.Holds); }
    void PutInt(int64_t value, const OPS_DeckField &f) { PutInt(value, f.First, f.Last(), f.Holds); }
    void PutPermanentName(const KV_FileName &name, int32_t StartColumn, int32_t EndColumn, const char *field);
    // A length in feet: Tessam reads the grid's corners and spacing as reals, and is given them with
    // the decimals that keep its nodes on the case's own grid whatever unit the case was laid out
    // in; the other models read whole feet.
    void PutFeet(double feet, int32_t StartColumn, int32_t EndColumn, const char *field);
    void PutFeet(double feet, const OPS_DeckField &f) { PutFeet(feet, f.First, f.Last(), f.Holds); }
    void CheckField(const KV_String &text, int32_t StartColumn, int32_t EndColumn, const char *field);
    KV_String GetProfileParameter(const KV_String &metricCode) const;
    void WriteGridArea();
    void WriteSubgrids();
    void WriteNote();
};

void Dravik_RUNFileCreator::CheckField(const KV_String &text, int32_t StartColumn, int32_t EndColumn,
                                       const char *field) {
    if (Lines.Fits(text, StartColumn, EndColumn))
        return;
    MessageSetGenerator.AddError(KV_Format("The {$1} \"{$2}\" does not fit columns {$3}-{$4} of the run file "
                                           "\"{$5}\": it may hold at most {$6} characters.",
                                           field, text, StartColumn, EndColumn, RunFile.GetPathName(),
                                           EndColumn - StartColumn + 1));
    throw Dravik_RunStoppedException();
}

void Dravik_RUNFileCreator::PutText(const KV_String &X, int32_t StartColumn, int32_t EndColumn,
                                    const char *field) {
    CheckField(X, StartColumn, EndColumn, field);
    Lines.PutLeft(X, StartColumn);
}

void Dravik_RUNFileCreator::PutInt(int64_t value, int32_t StartColumn, int32_t EndColumn, const char *field) {
    const KV_String text(std::to_string(value).c_str());
    CheckField(text, StartColumn, EndColumn, field);
    Lines.PutRight(text, EndColumn);
}

void Dravik_RUNFileCreator::PutPermanentName(const KV_FileName &name, int32_t StartColumn, int32_t EndColumn,
                                             const char *field) {
    if (!name.GetPathName().IsEmpty())
        PutText(ShownName(name), StartColumn, EndColumn, field);
}

KV_String Dravik_RUNFileCreator::GetProfileParameter(const KV_String &metricCode) const {
    const Dravik_Chunk_Run *run = Dravik_GetRun(Case);
    const TESSAM_NoiseMetricType metric = run->GetNoiseMetric();
    KV_String parameter;
    if (TESSAM_DoesNoiseMetricHaveAdditionalFlightProfileParameter(metric)) {
        parameter = run->GetNoiseMetric_AdditionalFlightProfileParameterAsName();
        if (parameter.IsEmpty())
            throw KV_Exception(
                "Missing Profile",
                KV_Format("The {$1} noise metric was selected, but the selected flight profile "
                          "could not be found.",
                          metricCode) +
                    MissingProfileChecks);
    }
    if (TESSAM_DoesNoiseMetricHaveAdditionalFlightOrStaticProfileParameter(metric)) {
        parameter = run->GetNoiseMetric_AdditionalFlightOrStaticProfileParameterAsName();
        if (parameter.IsEmpty())
            throw KV_Exception(
                "Missing Profile",
                KV_Format("The {$1} noise metric was selected, but the selected flight or static "
                          "profile could not be found.",
                          metricCode) +
                    MissingProfileChecks);
    }
    return KV_Truncate(parameter, 10);
}

void Dravik_RUNFileCreator::PutFeet(double feet, int32_t StartColumn, int32_t EndColumn, const char *field) {
    if (Model != Dravik_NoiseModelId_Tessam) {
        PutInt(Dravik_RunRoundToInteger(feet, field), StartColumn, EndColumn, field);
        return;
    }
    // A value no integer holds is refused as it is for the other models.
    const int64_t whole = Dravik_RunRoundToInteger(feet, field);
    // As many decimals as the field holds beside a leading blank, the sign, the whole feet and the
    // point: a hundredth of a foot even for a corner a hundred thousand feet out.
    const int32_t width = EndColumn - StartColumn + 1;
    const int32_t wholeWidth =
        static_cast<int32_t>(std::to_string(whole < 0 ? -whole : whole).size()) + (feet < 0);
    const int32_t decimals = std::clamp(width - wholeWidth - 2, 0, MaxFeetDecimals);
    // A grid laid out in feet stays in whole feet, as the other models have it.
    if (std::fabs(feet - static_cast<double>(whole)) < 0.5 * std::pow(10.0, -decimals)) {
        PutInt(whole, StartColumn, EndColumn, field);
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", static_cast<int>(decimals), feet);
    CheckField(KV_String(text), StartColumn, EndColumn, field);
    Lines.PutRight(KV_String(text), EndColumn);
}

void Dravik_RUNFileCreator::WriteGridArea() {
    const Dravik_Chunk_Grid *grid = Dravik_GetGrid(Case);
    const double cx = Dravik_RunMetersToFeet(grid->GetCenterLocation().x);
    const double cy = Dravik_RunMetersToFeet(grid->GetCenterLocation().y);
    const double sx = Dravik_RunMetersToFeet(grid->GetSpacing().x);
    const double sy = Dravik_RunMetersToFeet(grid->GetSpacing().y);
    const double hx = (grid->GetNumPoints().x - 1) * sx * 0.5;
    const double hy = (grid->GetNumPoints().y - 1) * sy * 0.5;
    StartNewLine();
    PutFeet(cx - hx, RunCol::Grid::MinimumX);
    PutFeet(cy - hy, RunCol::Grid::MinimumY);
    PutFeet(cx + hx, RunCol::Grid::MaximumX);
    PutFeet(cy + hy, RunCol::Grid::MaximumY);
    StartNewLine();
    PutFeet(sx, RunCol::Grid::SpacingX);
    PutFeet(sy, RunCol::Grid::SpacingY);
    // The grid is not turned: a declination of 0, west.
    PutText("  0", RunCol::Grid::Declination);
    PutText("W", RunCol::Grid::DeclinationLetter);
}

void Dravik_RUNFileCreator::WriteSubgrids() {
    const KV_Array<Dravik_Subgrid> &subgrids = Dravik_GetGrid(Case)->GetSubgrids();
    if (Model != Dravik_NoiseModelId_Orvat || subgrids.GetLength() == 0)
        return;
    StartNewLine();
    PutText("SUBGRIDS", 1, 8);
    PutInt(subgrids.GetLength(), 11, 20, "number of subgrids");
    KV_Stack<Dravik_RUNFileCreator_NestLevelGridIdPairStruct> ParentStack;
    ParentStack.Push({0, 0});
    for (int32_t i = 1; i <= subgrids.GetLength(); ++i) {
        const Dravik_Subgrid &subgrid = subgrids[i - 1];
        const int32_t ThisSubgridNestLevel = subgrid.GetNestLevel();
        while (!ParentStack.IsEmpty() && ParentStack.GetTop().NestLevel >= ThisSubgridNestLevel)
            ParentStack.Pop();
        // Each subgrid follows its parent, its descendants directly after it: a level that skips
        // one has no parent to name.
        if (ParentStack.IsEmpty() || ParentStack.GetTop().NestLevel != ThisSubgridNestLevel - 1) {
            MessageSetGenerator.AddError(
                KV_Format(
                    "Subgrid {$1} of the grid has the nesting level {$2} but follows no subgrid of level "
                    "{$3}, so the run file cannot name its parent grid.",
                    i, ThisSubgridNestLevel, ThisSubgridNestLevel - 1),
                Dravik_GetGridChunkTypeId());
            throw Dravik_RunStoppedException();
        }
        const int32_t parent = ParentStack.GetTop().GridId;
        ParentStack.Push({ThisSubgridNestLevel, i});
        StartNewLine();
        PutInt(i, 1, 10, "subgrid number");
        PutInt(parent, 11, 20, "parent grid number");
        PutInt(subgrid.GetOriginInParent().x, 21, 30, "subgrid origin x");
        PutInt(subgrid.GetOriginInParent().y, 31, 40, "subgrid origin y");
        PutInt(subgrid.GetNumPoints().x, 41, 50, "subgrid number of points in x");
        PutInt(subgrid.GetNumPoints().y, 51, 60, "subgrid number of points in y");
    }
}

void Dravik_RUNFileCreator::WriteNote() {
    const KV_String N = Dravik_NoiseModelIdToName(Model);
    const KV_String lines[] = {
        "Note: This " + N + " RUN file was created by Dravik. It cannot be used to run " + N,
        "directly.  This is because Dravik supports long file names, but the RUN file",
        "format only supports DOS-style 8.3 file names.  Therefore, when Dravik runs " + N + ",",
        "it must use temporary 8.3 file names (" + Names.Operations.Temporary + ", " + Names.Log.Temporary +
            ", etc.) for",
        "all input and output files.",
        "",
        "If you wish to use this RUN file to run " + N + " independently of Dravik, you will",
        "need to manage these temporary files manually.  To help you with this task, the",
        "long name of the permanent file associated with each of the temporary files is",
        "included in this RUN file, beginning in column 81.  For example, " + Names.Operations.Temporary,
        "is the temporary file used for the permanent OPX file ",
        ShownName(Names.Operations.Permanent) + ".",
        N + " will ignore these long file names when it reads this file.",
        "",
        "If you run " + N + " from within Dravik, you can ignore this whole issue, as Dravik",
        "automatically manages the temporary files.",
    };
    for (const KV_String &line : lines) {
        StartNewLine();
        PutText(line, 1, NoteLineEnd, "note line");
    }
}

void Dravik_RUNFileCreator::CreateRUNFile() {
    const Dravik_Chunk_Run *run = Dravik_GetRun(Case);
    const KV_PointInTime now = KV_PointInTime::GetCurrentLocal();
    StartNewLine();
    PutText("RUN", 1, 3);
    StartNewLine();
    PutText(RunFile.GetFileName(), RunCol::Name::FileName);
    PutText("7.0", RunCol::Name::Version);
    PutText(KV_ToUpper(now.Format("{Day2Digit}-{MonthAbbrev3Char}-{Year}")), RunCol::Name::Date);
    PutText(now.Format("{24Hour2Digit}:{Minute}:{Second}"), RunCol::Name::Time);
    PutInt(1, RunCol::Name::NumDescriptionLines);
    StartNewLine();
    PutText("Dravik run file", 1, 60);
    // The folder line stays empty: every file of the run lies in the model's current folder.
    StartNewLine();
    StartNewLine();
    PutText(Names.Operations.Temporary, 1, 12, "operations file name");
    PutPermanentName(Names.Operations.Permanent, PermanentNameStart, PermanentNameEnd,
                     "operations file name");
    StartNewLine();
    PutText(Names.Log.Temporary, 1, 12, "log file name");
    PutPermanentName(Names.Log.Permanent, PermanentNameStart, PermanentNameEnd, "log file name");
    StartNewLine();
    PutText(run->GetPointOfInterest_Compute() ? "COMPUTEPOI" : "IGNOREPOI", RunCol::Points::Switch);
    PutText(Names.PointsOfInterest.Temporary, RunCol::Points::File);
    PutText(run->GetPointOfInterest_Ranking() == PointOfInterestRanking_Daily ? "DAILY" : "EVENT",
            RunCol::Points::ReportMode);
    PutInt(0, RunCol::Points::NumAlternativePoints);
    PutPermanentName(Names.PointsOfInterest.Permanent, PermanentNameStart, PermanentNameEnd,
                     "point-of-interest file name");
    StartNewLine();
    PutText(run->GetElevationAndImpedance_Use() ? "COMPUTETOP" : "IGNORETOP", 1, 10);
    PutText(Names.Elevation.Temporary, 21, 32, "elevation file name");
    PutText(Names.Impedance.Temporary, 41, 52, "impedance file name");
    PutPermanentName(Names.Elevation.Permanent, PermanentNameStart, PermanentNameEnd, "elevation file name");
    PutPermanentName(Names.Impedance.Permanent, SecondPermanentNameStart, SecondPermanentNameEnd,
                     "impedance file name");

    const KV_String metricCode = run->GetNoiseMetricRunFileCode();
    const KV_String profile = GetProfileParameter(metricCode);

    StartNewLine();
    if (run->GetGrid_Compute()) {
        PutText("COMPUTEGRD", 1, 10);
        PutText(Names.Grid.Temporary, 21, 32, "grid file name");
        PutText(metricCode, 46, 54, "noise metric code");
        PutText(profile, 55, 64, "profile name");
        PutPermanentName(Names.Grid.Permanent, PermanentNameStart, PermanentNameEnd, "grid file name");
        WriteGridArea();
        WriteSubgrids();
    } else {
        PutText("IGNOREGRD", 1, 10);
        PutText(metricCode, 46, 54, "noise metric code");
        PutText(profile, 55, 64, "profile name");
    }
    StartNewLine();
    PutText("MAP", RunCol::Map::Keyword);
    PutInt(0, RunCol::Map::NumMapFiles);
    StartNewLine();
    PutText("ENDRUN", 1, 6);
    StartNewLine();
    WriteNote();
}

} // namespace

void Dravik_WriteRunFile(Dravik_NoiseModelIdType model, Dravik_Case &aCase, const KV_FileName &runFile,
                         const Dravik_RunFileNames &names, Dravik_MessageSetGenerator &messageSetGenerator) {
    Dravik_RUNFileCreator creator(model, aCase, runFile, names, messageSetGenerator);
    creator.CreateRUNFile();
    creator.SaveRUNFile();
}

namespace {
const char *const SourceFile = "Dravik_RunNoiseModels";
// What KVXML_EncodeSpecialCharacters is given for paths and quoted log text.
// The completion markers must lie in this many last characters of the log.
constexpr int32_t CompletionMarkerWindow = 1000;
// A position past the end of any log: the excerpt is then the log's last lines.
constexpr int32_t PastTheEndOfTheLog = 999999999;
const char *const ErrorPattern = "ERROR";
const char *const TemporaryRunFile = "tempdrvk.run";
const char *const TemporaryGridFile = "tempdrvk.grd";
const char *const TemporaryPointsOfInterestFile = "tempdrvk.poi";
const char *const TemporaryElevationFile = "tempdrvk.elv";
const char *const TemporaryImpedanceFile = "tempdrvk.imp";

// What differs from one noise model to the next.
struct NoiseModelRunInfo {
    Dravik_NoiseModelIdType Model;
    KV_String (*Folder)();
    KV_String (*ProgramName)();
    // Null where the run does not test that the model is installed.
    KV_FileName (*ProgramFileName)();
    const char *Input;
    const char *Log;
    std::vector<const char *> CompletionMarkers;
    // Whether the model is one of the suite's own, whose non-zero exit status reports a failure.
    bool ExitStatusReportsFailure;
    const char *NotInstalledHint;
};

const NoiseModelRunInfo &GetRunInfo(Dravik_NoiseModelIdType model) {
    static const NoiseModelRunInfo tessam{Dravik_NoiseModelId_Tessam,
                                          Dravik_GetTessamDirectory,
                                          Dravik_GetTessamProgramName,
                                          nullptr,
                                          "tempdrvk.opx",
                                          "tempdrvk.log",
                                          {"TESSAM Completed"},
                                          true,
                                          ""};
    static const NoiseModelRunInfo rivvel{Dravik_NoiseModelId_Rivvel,
                                          Dravik_GetRivvelDirectory,
                                          Dravik_GetRivvelProgramName,
                                          Dravik_GetRivvelProgramFileName,
                                          "tempdrvk.inx",
                                          "tempdrvk.txt",
                                          {"Total Running Time", "Stop Time"},
                                          true,
                                          ""};
    static const NoiseModelRunInfo kaldo{
        Dravik_NoiseModelId_Kaldo,
        Dravik_GetKaldoDirectory,
        Dravik_GetKaldoProgramName,
        Dravik_GetKaldoProgramFileName,
        "tempdrvk.ops",
        "tempdrvk.txt",
        {"Stop Date", "Stop Time"},
        false,
        "\nIf you wish to run Dravik cases involving Kaldo aircraft, you must first install Kaldo in the "
        "Sondrel\\Kaldo directory."};
    static const NoiseModelRunInfo orvat{
        Dravik_NoiseModelId_Orvat,
        Dravik_GetOrvatBinDirectory,
        Dravik_GetOrvatProgramName,
        Dravik_GetOrvatProgramFileName,
        "tempdrvk.ops",
        "tempdrvk.txt",
        {"Stop Date", "Stop Time"},
        false,
        "\nIf you wish to run Dravik cases involving Orvat aircraft, you must first install Orvat in the "
        "Sondrel\\Orvat directory."};
    switch (model) {
    case Dravik_NoiseModelId_Tessam:
        return tessam;
    case Dravik_NoiseModelId_Rivvel:
        return rivvel;
    case Dravik_NoiseModelId_Kaldo:
        return kaldo;
    case Dravik_NoiseModelId_Orvat:
        return orvat;
    default:
        break;
    }
    KV_AssertFailed("false", SourceFile);
    return tessam;
}

KV_String Escape(const KV_String &text) {
    return KVXML_EncodeSpecialCharacters(text, Dravik_RunMessageEscapeOptions);
}

KV_String QuotedLogMessage(const KV_String &opening, const KV_FileName &logFile, const KV_String &closing,
                           const KV_String &excerpt) {
    return "<kvfo_para>" + opening + " log file \"" + Escape(logFile.GetAbsolutePathName()) + "\"" + closing +
           "</kvfo_para>\n" +
           "<kvfo_para font_family='monospace' font_height='10 pt' line_preformatted='true'>" +
           Escape(excerpt) + "</kvfo_para>\n";
}

// The case's texts that a run writes into the models' inputs and that the models echo into their
// logs: the case and site names, the name of every object and the aircraft the profiles fly.
std::set<std::string> EchoedCaseTexts(Dravik_Case &aCase) {
    std::set<std::string> texts;
    const auto add = [&texts](const KV_String &text) {
        if (text.Contains(ErrorPattern))
            texts.insert(std::string(text.GetCharPtr(), text.GetLength()));
    };
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    add(site->GetCaseName());
    add(site->GetSiteName());
    for (auto type = Dravik_ChunkType::GetRegisteredTypes(); type.IsValid(); type.Increment())
        for (auto chunk = aCase.GetChunksByTypeId(type.Value()->GetId()); chunk.IsValid(); chunk.Increment())
            add(chunk.Value().Chunk->GetInstanceName());
    for (auto profile = Dravik_GetFlightProfiles(aCase); profile.IsValid(); profile.Increment()) {
        add(profile.Value()->GetAircraft());
        add(Dravik_Aircraft_ResolveSubstitutions(profile.Value()->GetAircraft()));
    }
    for (auto profile = Dravik_GetStaticProfiles(aCase); profile.IsValid(); profile.Increment()) {
        add(profile.Value()->GetAircraft());
        add(Dravik_Aircraft_ResolveSubstitutions(profile.Value()->GetAircraft()));
    }
    return texts;
}

// The first "ERROR" of the model's own in the log: the echoed case texts are blanked first (with as
// many blanks, so that positions stay), since a case named "ERROR STUDY" is no error of the model.
int32_t FindModelError(std::string text, const std::set<std::string> &echoed) {
    for (const std::string &name : echoed)
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + name.size()))
            text.replace(at, name.size(), name.size(), ' ');
    const size_t at = text.find(ErrorPattern);
    return at == std::string::npos ? -1 : static_cast<int32_t>(at);
}

void ScanNoiseModelLogForErrors(const KV_FileName &logFile, Dravik_MessageSetGenerator &messages,
                                Dravik_NoiseModelIdType model, Dravik_Case &aCase, const KV_String &console) {
    const NoiseModelRunInfo &info = GetRunInfo(model);
    const KV_String name = Dravik_NoiseModelIdToName(model);
    const KV_String log = KV_LoadFileIntoString(logFile.GetPathName());
    const std::string text(log.GetCharPtr(), log.GetLength());
    const int32_t error = FindModelError(text, EchoedCaseTexts(aCase));
    if (error >= 0) {
        messages.AddError(QuotedLogMessage("An error was found in the " + name, logFile,
                                           ". The relevant portion of the log file is...",
                                           ExtractSurroundingLines(log, error)),
                          Dravik_MessageFormatted(), KV_UID());
        throw Dravik_RunStoppedException();
    }
    const std::string tail = text.substr(text.size() - std::min<size_t>(text.size(), CompletionMarkerWindow));
    const bool complete =
        std::all_of(info.CompletionMarkers.begin(), info.CompletionMarkers.end(),
                    [&tail](const char *marker) { return tail.find(marker) != std::string::npos; });
    if (complete)
        return;
    messages.AddError(
        QuotedLogMessage("The " + name, logFile,
                         " is not complete. This indicates that an error occurred while running " + name +
                             ".  The last few lines of the log file are...",
                         ExtractSurroundingLines(log, PastTheEndOfTheLog)) +
            Dravik_ModelSaidParagraphs(console),
        Dravik_MessageFormatted(), KV_UID());
    throw Dravik_RunStoppedException();
}

KV_Exception ModelFailed(Dravik_NoiseModelIdType model, const char *what, const KV_String &console) {
    const KV_String name = Dravik_NoiseModelIdToName(model);
    return KV_Exception(name + " Failed",
                        name + what + "  This indicates that something went wrong while attempting to run " +
                            name + "." + Dravik_ModelSaid(console));
}

void InsureInstalled(const NoiseModelRunInfo &info) {
    if (!info.ProgramFileName)
        return;
    const KV_FileName program = info.ProgramFileName();
    if (KV_FileUtils::FileExists(program))
        return;
    const KV_String name = Dravik_NoiseModelIdToName(info.Model);
    throw KV_Exception(name + " Not Installed",
                       "The file \"" + program.GetAbsolutePathName() + "\" is missing. Apparently, the " +
                           name + " noise model has not been installed." + info.NotInstalledHint);
}

// The suite's own models end with a non-zero status exactly when they stop on an error or are
// killed; a log that looks complete does not make such a run a success.
void InsureExitStatusReportsSuccess(const NoiseModelRunInfo &info, const Dravik_ModelProgramOutcome &outcome,
                                    const KV_FileName &logFile) {
    const int32_t exitCode = outcome.ExitCode;
    if (!info.ExitStatusReportsFailure || exitCode == 0)
        return;
    const KV_String name = Dravik_NoiseModelIdToName(info.Model);
    throw KV_Exception(
        name + " Failed",
        name + " ended with the exit status " + KV_String(std::to_string(exitCode).c_str()) +
            ", which reports an error.  The last few lines of its log file \"" +
            logFile.GetAbsolutePathName() + "\" are...\n" +
            ExtractSurroundingLines(KV_LoadFileIntoString(logFile.GetPathName()), PastTheEndOfTheLog) +
            Dravik_ModelSaid(outcome.Console));
}

KV_FileName InFolder(const KV_String &folder, const char *name) {
    return KV_FileName(folder + name);
}

Dravik_ModelProgramOutcome StartAndWait(const NoiseModelRunInfo &info, const KV_String &folder,
                                        const char *argument) {
    return Dravik_RunModelProgram(folder, info.ProgramName(), {argument}, false);
}

// Copies the log back and scans it; a missing log is the model's failure.
void CopyBackAndScanLog(const NoiseModelRunInfo &info, const KV_String &folder,
                        const Dravik_ModelProgramOutcome &outcome, const KV_FileName &logFile,
                        Dravik_MessageSetGenerator &messages, Dravik_Case &aCase) {
    const KV_FileName log = InFolder(folder, info.Log);
    if (!KV_FileUtils::FileExists(log))
        throw ModelFailed(info.Model, " did not create a log file.", outcome.Console);
    Dravik_CopyRunFileWhole(log, logFile);
    ScanNoiseModelLogForErrors(logFile, messages, info.Model, aCase, outcome.Console);
    InsureExitStatusReportsSuccess(info, outcome, logFile);
}

void RunNoiseModel(Dravik_NoiseModelIdType model, Dravik_Case &aCase, Dravik_MessageSetGenerator &messages,
                   const KV_FileName &operationsFile, const KV_FileName &runFile, const KV_FileName &gridFile,
                   const KV_FileName &pointsOfInterestFile, const KV_FileName &logFile) {
    KV_AssertText(
        (model == Dravik_NoiseModelId_Tessam) || (model == Dravik_NoiseModelId_Kaldo) ||
            (model == Dravik_NoiseModelId_Orvat),
        "(NoiseModel == Dravik_NoiseModelId_Tessam) or (NoiseModel == Dravik_NoiseModelId_Kaldo) or "
        "(NoiseModel == Dravik_NoiseModelId_Orvat)",
        SourceFile);
    const NoiseModelRunInfo &info = GetRunInfo(model);
    InsureInstalled(info);
    Dravik_InsureNoiseMetricSupported(model, aCase);
    const KV_String programFolder = info.Folder();
    const KV_String caseFolder = KV_FileName(operationsFile.GetAbsolutePathName()).GetPath();
    const Dravik_ModelRunFolder runFolder(programFolder);
    const KV_String folder = runFolder.GetFolder();

    for (const char *temporary :
         {TemporaryRunFile, TemporaryGridFile, TemporaryPointsOfInterestFile, info.Log})
        KV_FileUtils::SafeDelete(InFolder(folder, temporary));
    for (const KV_FileName *permanent : {&runFile, &gridFile, &pointsOfInterestFile, &logFile})
        KV_FileUtils::SafeDelete(*permanent);
    KV_FileUtils::Copy(operationsFile, InFolder(folder, info.Input),
                       KV_FileUtils::ActionIfDestExists_Overwrite);

    const Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    KV_FileName elevation, impedance;
    if (run->GetElevationAndImpedance_Use()) {
        elevation = run->GetElevation_File();
        elevation.MakeAbsolute(caseFolder);
        impedance = run->GetImpedance_File();
        impedance.MakeAbsolute(caseFolder);
        if (!KV_FileUtils::FileExists(elevation))
            throw KV_Exception(
                "Missing Elevation File",
                "The elevation file \"" + elevation.GetAbsolutePathName() +
                    "\" cannot be found.  \nIf you were using Dravik to create the elevation file, "
                    "did you remember to press the \"Create Elevation Grid\" button at the bottom "
                    "of the \"Elevation\" page?\nIs the correct elevation file name specified on "
                    "the \"Run\" page?");
        if (!KV_FileUtils::FileExists(impedance))
            throw KV_Exception(
                "Missing Ground Impedance File",
                "The ground impedance file \"" + impedance.GetAbsolutePathName() +
                    "\" cannot be found.  \nIf you were using Dravik to create the ground "
                    "impedance file, did you remember to press the \"Create Ground Impedance "
                    "Grid\" button at the bottom of the \"Ground Impedance\" page?\nIs the correct "
                    "ground impedance file name specified on the \"Run\" page?");
        KV_FileUtils::Copy(elevation, InFolder(folder, TemporaryElevationFile),
                           KV_FileUtils::ActionIfDestExists_Overwrite);
        KV_FileUtils::Copy(impedance, InFolder(folder, TemporaryImpedanceFile),
                           KV_FileUtils::ActionIfDestExists_Overwrite);
    } else {
        KV_FileUtils::SafeDelete(InFolder(folder, TemporaryElevationFile));
        KV_FileUtils::SafeDelete(InFolder(folder, TemporaryImpedanceFile));
    }

    const Dravik_RunFileNames names{{info.Input, operationsFile},
                                    {TemporaryGridFile, gridFile},
                                    {TemporaryPointsOfInterestFile, pointsOfInterestFile},
                                    {info.Log, logFile},
                                    {TemporaryElevationFile, elevation},
                                    {TemporaryImpedanceFile, impedance}};
    Dravik_WriteRunFile(model, aCase, InFolder(folder, TemporaryRunFile), names, messages);
    Dravik_CopyRunFileWhole(InFolder(folder, TemporaryRunFile), runFile);

    const Dravik_ModelProgramOutcome outcome = StartAndWait(info, programFolder, TemporaryRunFile);
    CopyBackAndScanLog(info, folder, outcome, logFile, messages, aCase);

    // A run that lacks its grid fails before any of its results stands beside the case.
    const bool gridMade = KV_FileUtils::FileExists(InFolder(folder, TemporaryGridFile));
    if (run->GetGrid_Compute() && !gridMade &&
        !TESSAM_DoesNoiseMetricInhibitCreationOfGridFile(run->GetNoiseMetric()))
        throw ModelFailed(model, " appeared to run succesfully, but the grid file was not created.",
                          outcome.Console);
    if (run->GetPointOfInterest_Compute() &&
        KV_FileUtils::FileExists(InFolder(folder, TemporaryPointsOfInterestFile)))
        Dravik_CopyRunFileWhole(InFolder(folder, TemporaryPointsOfInterestFile), pointsOfInterestFile);
    if (run->GetGrid_Compute() && gridMade)
        Dravik_CopyRunFileWhole(InFolder(folder, TemporaryGridFile), gridFile);
}
} // namespace

void Dravik_RunTessam(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages, const KV_FileName &opxFile,
                      const KV_FileName &runFile, const KV_FileName &gridFile,
                      const KV_FileName &pointsOfInterestFile, const KV_FileName &logFile) {
    RunNoiseModel(Dravik_NoiseModelId_Tessam, aCase, messages, opxFile, runFile, gridFile,
                  pointsOfInterestFile, logFile);
}

void Dravik_RunKaldo(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages, const KV_FileName &opsFile,
                     const KV_FileName &runFile, const KV_FileName &gridFile,
                     const KV_FileName &pointsOfInterestFile, const KV_FileName &logFile) {
    RunNoiseModel(Dravik_NoiseModelId_Kaldo, aCase, messages, opsFile, runFile, gridFile,
                  pointsOfInterestFile, logFile);
}

void Dravik_RunOrvat(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages, const KV_FileName &opsFile,
                     const KV_FileName &runFile, const KV_FileName &gridFile,
                     const KV_FileName &pointsOfInterestFile, const KV_FileName &logFile) {
    RunNoiseModel(Dravik_NoiseModelId_Orvat, aCase, messages, opsFile, runFile, gridFile,
                  pointsOfInterestFile, logFile);
}

namespace {

// The time weight the route model gives a route's yearly day, evening and night operations under
// the metric, as it weighs them: their monthly counts (the evening as the day but under CNEL), the
// metric's weights of the periods, over the seconds of a month's flying days; 1 under the metrics
// of one event's exposure. 0 where the level is no exposure that the weight scales: a maximum
// level, or one with the onset-rate adjustment.
double RouteTimeWeight(TESSAM_NoiseMetricType metric, const Dravik_Chunk_TrainingProfile &profile,
                       double flyingDaysPerMonth) {
    const double day = profile.GetNumOperations_Day(), evening = profile.GetNumOperations_Evening(),
                 night = profile.GetNumOperations_Night();
    double weighted = 0;
    switch (metric) {
    case TESSAM_NoiseMetric_SELALL:
    case TESSAM_NoiseMetric_SELU:
        return 1.0;
    case TESSAM_NoiseMetric_DNL:
        weighted = day + evening + model::kNightWeight * night;
        break;
    case TESSAM_NoiseMetric_CNEL:
        weighted = day + model::kCnelEveningWeight * evening + model::kNightWeight * night;
        break;
    case TESSAM_NoiseMetric_LEQ24:
        weighted = day + evening + night;
        break;
    default:
        return 0;
    }
    return weighted / model::kMonthsPerYear / (flyingDaysPerMonth * model::kSecondsPerDay);
}

// The route model's log names each event by its airspace and mission and gives no counts: each
// event takes the day, evening and night operations of one flying day of the case's profile that
// flies that mission in that airspace. An event whose names more than one profile of the case could
// give keeps none. An event on a training route also takes the exposure of one pass (SEL): its level less the
// time weight of its counts, where the metric's level is such an exposure weighted. An operating area's level
// is the sorties' exposure spread over the area and their time in it, which the model itself gives no SEL
// ("SEL Invalid for MOA Ops"): its events keep none, as does one below the log's floor.
void GiveRouteEventsTheirCountsAndExposure(TESSAM_PointOfInterestDataset &points, Dravik_Case &aCase) {
    struct Flown {
        KV_String Airspace, Mission;
        const Dravik_Chunk_TrainingProfile *Profile;
        bool OnRoute;
    };
    std::vector<Flown> flown;
    for (auto it = Dravik_GetTrainingProfiles(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_TrainingProfile *profile = it.Value();
        const Dravik_Chunk *areaOrRoute = aCase.GetChunkByInstanceId(profile->GetAreaOrRoute());
        if (areaOrRoute)
            flown.push_back({TESSAM_RivvelLogEventNameOf(areaOrRoute->GetInstanceName()),
                             TESSAM_RivvelLogEventNameOf(profile->GetInstanceName()), profile,
                             areaOrRoute->GetTypeId() == Dravik_GetMilitaryTrainingRouteChunkTypeId()});
    }
    const TESSAM_NoiseMetricType metric = TESSAM_NoiseMetricRunFileCodeToType(points.GetMetric());
    const double flyingDays = Dravik_GetSite(aCase)->GetAverageFlyingDaysPerMonth();
    // The profile's yearly operations on one flying day, as the model's echo lists them daily and
    // the airfield model's rows list an average day's.
    const double flyingDaysPerYear = model::kMonthsPerYear * flyingDays;
    bool exposures = false;
    KV_List<TESSAM_PointOfInterest> list = points.GetPoints();
    for (auto *link = list.GetHead(); link; link = link->Next) {
        KV_Array<TESSAM_PointOfInterest_FlightEvent> events = link->Value.GetFlightEvents();
        for (int32_t i = 0; i < events.GetLength(); ++i) {
            TESSAM_PointOfInterest_FlightEvent &event = events[i];
            const Flown *match = nullptr;
            int32_t matches = 0;
            for (const Flown &f : flown)
                if (f.Airspace == event.TrackID && f.Mission == event.ProfileID) {
                    match = &f;
                    ++matches;
                }
            if (matches != 1)
                continue;
            const Dravik_Chunk_TrainingProfile &profile = *match->Profile;
            event.NumDaytimeEvents = profile.GetNumOperations_Day() / flyingDaysPerYear;
            event.NumEveningEvents = profile.GetNumOperations_Evening() / flyingDaysPerYear;
            event.NumNighttimeEvents = profile.GetNumOperations_Night() / flyingDaysPerYear;
            const double weight = RouteTimeWeight(metric, profile, flyingDays);
            if (match->OnRoute && weight > 0 && event.PrimaryMetricValue > 0) {
                event.ExtraColumn1Value = event.PrimaryMetricValue - 10.0 * std::log10(weight);
                exposures = true;
            }
        }
        link->Value.SetFlightEvents(events);
    }
    points.SetPoints(list);
    if (exposures) {
        points.SetFlightEventsExtraColumn1ValueName("SEL");
        points.SetFlightEventsExtraColumn1ValueUnits("dB");
    }
}

} // namespace

void Dravik_RunRivvel(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages, const KV_FileName &inxFile,
                      const KV_FileName &gridFile, const KV_FileName &pointsOfInterestFile,
                      const KV_FileName &logFile) {
    const NoiseModelRunInfo &info = GetRunInfo(Dravik_NoiseModelId_Rivvel);
    InsureInstalled(info);
    Dravik_InsureNoiseMetricSupported(Dravik_NoiseModelId_Rivvel, aCase);
    const KV_String programFolder = info.Folder();
    const Dravik_ModelRunFolder runFolder(programFolder);
    const KV_String folder = runFolder.GetFolder();
    for (const char *temporary : {TemporaryGridFile, TemporaryPointsOfInterestFile, info.Log})
        KV_FileUtils::SafeDelete(InFolder(folder, temporary));
    for (const KV_FileName *permanent : {&gridFile, &pointsOfInterestFile, &logFile})
        KV_FileUtils::SafeDelete(*permanent);
    KV_FileUtils::Copy(inxFile, InFolder(folder, info.Input), KV_FileUtils::ActionIfDestExists_Overwrite);

    const Dravik_ModelProgramOutcome outcome = StartAndWait(info, programFolder, info.Input);
    CopyBackAndScanLog(info, folder, outcome, logFile, messages, aCase);

    const Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    // A run that lacks its grid fails before any of its results stands beside the case.
    if (run->GetGrid_Compute() && !KV_FileUtils::FileExists(InFolder(folder, TemporaryGridFile)))
        throw ModelFailed(Dravik_NoiseModelId_Rivvel,
                          " appeared to run succesfully, but the grid file was not created.",
                          outcome.Console);
    if (run->GetPointOfInterest_Compute()) {
        // The points and their levels come from the log; the model's own points file is not read.
        TESSAM_PointOfInterestDataset points;
        if (Dravik_GetPointsOfInterest(aCase).IsValid()) {
            points = TESSAM_ReadPointOfInterestDatasetFromRivvelLogFile(InFolder(folder, info.Log));
            GiveRouteEventsTheirCountsAndExposure(points, aCase);
        }
        TESSAM_WritePointOfInterestDataset(points, pointsOfInterestFile);
    }
    if (run->GetGrid_Compute())
        Dravik_CopyRunFileWhole(InFolder(folder, TemporaryGridFile), gridFile);
}
