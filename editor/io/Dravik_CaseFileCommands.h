#pragma once
// The case-file requests that need no window: opening a case by name (a file of another format is
// imported into a new case file beside it), Write Case as XML, the start-up of a batch run, and the
// start of a new case that File New and the imports share. Each request is one user action; a
// cancel or an error inside it leaves the current case, its file and its lock as they were and
// skips the action's After. The requests that ask for a file name are the editor's
// (Dravik_CaseCommands).

#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KV_FileName.h"
#include "KV_String.h"

class Dravik_Case;

void Dravik_Subsystem_SaveAndLoad_RespondToOpenExistingCaseRequest(const KV_FileName &fileName);
void Dravik_Subsystem_SaveAndLoad_RespondToWriteCaseAsXMLRequest();
// The start-up of a batch run: the named case opened as the command line's case is, without asking
// for anything.
void Dravik_Subsystem_SaveAndLoad_RespondToBatchStartRequest(const KV_FileName &fileName);

// A new case as File New and the imports start it: the model case when there is one, with the
// chunks every case holds.
void Dravik_StartNewCase(Dravik_Case &aCase);
// Opens a native case file (or a name that does not exist, which fails as opening it does), or
// imports a file of another format into a new case file of the same name beside it: when that file
// exists already it is opened instead. Both say so in a notice first. A native case file holding
// values that cannot be read is offered with those fields at their defaults, or refused as
// unreadable says.
void Dravik_LoadOrImportCase(const KV_FileName &fileName,
                             Dravik_SaveAndLoad::UnreadableValuesOnOpen unreadable =
                                 Dravik_SaveAndLoad::UnreadableValuesOnOpen::OfferDefaults);

// Save As to another name or folder: the files beside the case that its run reads (the elevation
// and ground impedance grids the Run page names) are copied beside the new case file, so that the
// case runs where it is saved. A grid named by the case's name takes the new case's name, and the
// Run page names it so. A file the new place already holds is never written over: when it holds
// other bytes than the grid, the grid is copied beside it under the first free name ("KF2~2.elv"),
// which the Run page then names, and a notice says so; the run never reads a file Save As did not
// write. A file that cannot be copied is said in a notice, and the case check names it as missing
// before a run.
void Dravik_TakeTheCasesOwnFilesAlong(const KV_FileName &from, const KV_FileName &to);

// The text in double quotes, as the case-file messages name files.
KV_String Dravik_QuotedFileText(const KV_String &text);

// The one bracket of every request: Before, the work, After.
template <class Work> void Dravik_AsUserAction(Dravik_UserActionType action, Work work) {
    Dravik_NoteUserAction_Before(action);
    work();
    Dravik_NoteUserAction_After(action);
}
