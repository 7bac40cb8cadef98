#include "Dravik_RunNoiseModels.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_FixedColumnLines.h"
#include "Dravik_Message.h"
#include "Dravik_RunConventions.h"

#include "KV_DateAndTime.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_Stack.h"
#include "KV_StringStream.h"
#include "TESSAM_NoiseMetric.h"

#include <string>

namespace {

// Columns of a permanent name after its 8.3 copy, and of the impedance name after the elevation's.
constexpr int32_t PermanentNameStart = 81;
constexpr int32_t PermanentNameEnd = 330;
constexpr int32_t SecondPermanentNameStart = 331;
constexpr int32_t SecondPermanentNameEnd = 580;
constexpr int32_t NoteLineEnd = 500;

struct Dravik_RUNFileCreator_NestLevelGridIdPairStruct {
    int32_t NestLevel = 0;
    int32_t GridId = 0;
};

const char *const MissingProfileChecks = "  Things to check:\nHas a profile been selected on Dravik' Run "
                                         "page?\nDoes the profile belong to the noise "
                                         "model you are trying to run?\nWas the profile deleted by a "
                                         "scenario?\nDoes the profile have zero operations?";

// Composes the run file line by line into memory; the file is written only once it is complete.
class Dravik_RUNFileCreator {
public:
    static constexpr int32_t MaxLineLength = 4096;

    Dravik_RUNFileCreator(Dravik_NoiseModelIdType model, Dravik_Case &aCase, const KV_FileName &runFile,
                          const Dravik_RunFileNames &names, Dravik_MessageSetGenerator &messageSetGenerator)
        : Model(model), Case(aCase), RunFile(runFile), Names(names),
          MessageSetGenerator(messageSetGenerator) {}

    void CreateRUNFile();
    // Ends the last line and writes the file under its name.
    void SaveRUNFile() {
        StartNewLine();
        KV_SaveStringAsFile(Lines.GetText(), RunFile.GetPathName());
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
    void PutPermanentName(const KV_FileName &name, int32_t StartColumn, int32_t EndColumn, const char *field);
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
    throw KV_CancelCurrentOperationException();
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
        PutText(name.GetAbsolutePathName(), StartColumn, EndColumn, field);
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

void Dravik_RUNFileCreator::WriteGridArea() {
    const Dravik_Chunk_Grid *grid = Dravik_GetGrid(Case);
    const double cx = Dravik_RunMetersToFeet(grid->GetCenterLocation().x);
    const double cy = Dravik_RunMetersToFeet(grid->GetCenterLocation().y);
    const double sx = Dravik_RunMetersToFeet(grid->GetSpacing().x);
    const double sy = Dravik_RunMetersToFeet(grid->GetSpacing().y);
    const double hx = (grid->GetNumPoints().x - 1) * sx * 0.5;
    const double hy = (grid->GetNumPoints().y - 1) * sy * 0.5;
    StartNewLine();
    PutInt(Dravik_RunRoundToInteger(cx - hx), 1, 10, "grid minimum x");
    PutInt(Dravik_RunRoundToInteger(cy - hy), 11, 20, "grid minimum y");
    PutInt(Dravik_RunRoundToInteger(cx + hx), 21, 30, "grid maximum x");
    PutInt(Dravik_RunRoundToInteger(cy + hy), 31, 40, "grid maximum y");
    StartNewLine();
    PutInt(Dravik_RunRoundToInteger(sx), 1, 10, "grid spacing x");
    PutInt(Dravik_RunRoundToInteger(sy), 11, 20, "grid spacing y");
    PutText("  0W", 27, 30);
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
            throw KV_CancelCurrentOperationException();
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
        Names.Operations.Permanent.GetAbsolutePathName() + ".",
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
    PutText(RunFile.GetFileName(), 1, 12, "run file name");
    PutText("7.0", 27, 29);
    PutText(KV_ToUpper(now.Format("{Day2Digit}-{MonthAbbrev3Char}-{Year}")), 31, 41, "date");
    PutText(now.Format("{24Hour2Digit}:{Minute}:{Second}"), 43, 50, "time");
    PutInt(1, 55, 60);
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
    PutText(run->GetPointOfInterest_Compute() ? "COMPUTEPOI" : "IGNOREPOI", 1, 10);
    PutText(Names.PointsOfInterest.Temporary, 21, 32, "point-of-interest file name");
    PutText(run->GetPointOfInterest_Ranking() == PointOfInterestRanking_Daily ? "DAILY" : "EVENT", 46, 50);
    PutInt(0, 55, 60);
    PutPermanentName(Names.PointsOfInterest.Permanent, PermanentNameStart, PermanentNameEnd,
                     "point-of-interest file name");
    StartNewLine();
    PutText(run->GetElevationAndImpedance_Use() ? "COMPUTETOP" : "IGNORETOP", 1, 10);
    PutText(Names.Elevation.Temporary, 21, 32, "elevation file name");
    PutText(Names.Impedance.Temporary, 41, 52, "impedance file name");
    PutPermanentName(Names.Elevation.Permanent, PermanentNameStart, PermanentNameEnd, "elevation file name");
    PutPermanentName(Names.Impedance.Permanent, SecondPermanentNameStart, SecondPermanentNameEnd,
                     "impedance file name");

    const KV_String metricCode = TESSAM_GetNoiseMetricRunFileCode(
        run->GetNoiseMetric(), run->GetNoiseMetric_AdditionalIntegerParameter(),
        run->GetNoiseMetric_AdditionalHourParameter());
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
    PutText("MAP", 1, 3);
    PutInt(0, 15, 20);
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
