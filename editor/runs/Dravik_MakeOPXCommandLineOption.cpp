#include "Dravik_MakeOPXCommandLineOption.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_RunConventions.h"
#include "Dravik_RunCurrentCase.h"
#include "Dravik_RunSteps.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KV_CommandLine.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FatalError.h"
#include "KV_StringStream.h"

#include "w32si_codepage.h"

#include <iostream>
#include <string>

namespace {

KV_SimpleFlagCommandLineElement MakeOPXCommandLineFlag("makeopx", false);
KV_SimpleFlagCommandLineElement QuellanMakeOPXCommandLineFlag("quellanmakeopx", false);
bool QuellanMode = false;

// Run every scenario, and of the steps exactly those that write the model inputs.
void SetRunOptions() {
    Dravik_Chunk_Run &run = *Dravik_GetRun(*Dravik_GetCurrentCase());
    run.SetScenariosToRunSelectionMethod(Dravik_Chunk_Run::ScenariosToRunSelectionMethod_All);
    run.SetStepsToRunSelectionMethod(Dravik_Chunk_Run::StepsToRunSelectionMethod_Manual);
    // Only the steps' own bits: the case check refuses a mask that holds any other.
    run.SetManualStepsToSkip(Dravik_GetMaxRunStepsToSkip() &
                             ~Dravik_GetIdsOfRunStepsToRunForMakeOPXCommandLineParameter());
}

// The keys the case file lacked, which took their defaults, named on standard output before the
// inputs are written from those defaults, a line a key.
void WriteDefaultedKeysNote() {
    const KV_String note = Dravik_SaveAndLoad::GetDefaultedKeysNote(
        QuellanMode
            ? "the model inputs and the grid parameters file are written with those defaults, and the "
              "case file is left as it is"
            : "the model inputs are written with those defaults, and the case file is left as it is");
    std::cout << W32SI_CodePageToUtf8(std::string_view(note.GetCharPtr(), size_t(note.GetLength())))
              << std::flush;
}

void WriteGridParameters() {
    KV_SaveStringAsFile(Dravik_FormatGridParameters(*Dravik_GetCurrentCase()),
                        Dravik_GetGridParametersFileName());
}

[[noreturn]] void MakeOPX() {
    KV_EnterBatchErrorMode();
    WriteDefaultedKeysNote();
    // The run options below are for this run only: they never reach the case file.
    Dravik_Subsystem_SaveAndLoad_SetInhibitSaveFlag(true);
    Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
    SetRunOptions();
    Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
    if (QuellanMode)
        WriteGridParameters();
    KV_String messages;
    if (Dravik_RunCurrentCaseInBatchMode(&messages))
        throw KV_Exception("Command Line Error",
                           messages +
                               "\n\nThis error occurred while processing the following Dravik case:\n" +
                               Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName().GetAbsolutePathName());
    throw KV_CancelCurrentOperationException();
}

} // namespace

// A run that cannot write the inputs is a failed batch run, not a fault of the editor.
void Dravik_HandleMakeOPXCommandLineOptionIfNecessary() {
    if (!Dravik_IsMakeOPXCommandLineOptionPresent())
        return;
    QuellanMode = QuellanMakeOPXCommandLineFlag.WasPresent();
    try {
        MakeOPX();
    } catch (const KV_Exception &error) {
        KV_EndBatchRunWithError(error);
    }
}

bool Dravik_IsMakeOPXCommandLineOptionPresent() {
    return MakeOPXCommandLineFlag.WasPresent() || QuellanMakeOPXCommandLineFlag.WasPresent();
}

KV_FileName Dravik_GetGridParametersFileName() {
    KV_FileName file(Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName().GetAbsolutePathName());
    file.SetBase(file.GetBase() + " - Grid Parameters");
    file.SetExtension("dat");
    return file;
}

KV_String Dravik_FormatGridParameters(Dravik_Case &aCase) {
    const Dravik_Chunk_Grid &grid = *Dravik_GetGrid(aCase);
    const KV_Point<double> reference = Dravik_GetSite(aCase)->GetReferencePointLocation();
    KV_StringStream text;
    text << Dravik_RunMetersToFeet(grid.GetCenterLocation().x) << nl
         << Dravik_RunMetersToFeet(grid.GetCenterLocation().y) << nl
         << Dravik_RunMetersToFeet(grid.GetSpacing().x) << nl << Dravik_RunMetersToFeet(grid.GetSpacing().y)
         << nl << grid.GetNumPoints().x << nl << grid.GetNumPoints().y << nl;
    text << KV_TextFormatterAttributeType_Precision(10) << reference.x << nl << reference.y << nl;
    return text;
}
