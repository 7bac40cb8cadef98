#pragma once
// The save-and-load system: the one current case file, its lock against a second copy of the
// editor, and the automatic writing of the case at the user-action boundaries. There is no plain
// Save: the case is written when its checksum changed, before New, Open and a run, after New and
// Save As, at exit, and after ordinary edits once the autosave interval has passed since the last
// write. Where the user stands in the editor (the view shown, the lists' state) is written with
// the case but never causes a write: a case only opened and looked at keeps its file as it was.
// Every write goes to the case file name with ".temp_save" appended and is renamed over the case
// file, so the old file stays whole until the new one is; a case file that is a symbolic link is
// written through the name of the file the link names, which it replaces, and the link stays. The user's New,
// Open, import, Save As and start-up requests (Dravik_CaseCommands) stand on the operations below; the
// editor's start and end, with the options, are in Dravik_Subsystem_SaveAndLoadStartup.

#include "Dravik_SubsystemManager.h"
#include "KV_FileName.h"
#include "KV_String.h"

// The file of the case open in the editor; null before the first case.
KV_FileName Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName();

// Makes a name the current case file without locking or loading it. Runs outside the editor (tests,
// batch runs) name the case file this way; the editor adopts a file through opening or creating a case.
void Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(const KV_FileName &fileName);

// Switches writing the case off for good (the batch flag that writes model inputs sets it).
void Dravik_Subsystem_SaveAndLoad_SetInhibitSaveFlag(bool inhibit);

void Dravik_Subsystem_SaveAndLoad_NoteUserAction_Before(Dravik_UserActionType action);
void Dravik_Subsystem_SaveAndLoad_NoteUserAction_After(Dravik_UserActionType action);

// The module's operations, for the case commands and for tests.
namespace Dravik_SaveAndLoad {

// The case file's companions: the lock, its locker-id file, and the file a write goes through.
KV_FileName GetLockFileName(const KV_FileName &caseFileName);
KV_FileName GetTemporarySaveFileName(const KV_FileName &caseFileName);

// "New Case Model.dravik" in the editor's folder: when it exists, new cases and imports start
// from it.
KV_FileName GetDefaultNewCaseFileName();
// The user's copy of the shipped sample case, in the user's own folder of cases
// (Dravik_GetUserCasesDirectory), never the one in the suite tree, which may be shared or
// read-only.
KV_FileName GetDefaultLastStartupCaseFileName();
// The first start of a user: copies every case folder and file the suite tree's cases folder ships
// into the user's own folder of cases, where it is not there already. A copy that fails part way
// leaves nothing under its name; the reason is answered, empty when every copy was made.
KV_String CopySampleCasesToUserFolder();
// Whether the file lies in the installed suite tree, which the editor only reads.
bool IsInSuiteTree(const KV_FileName &fileName);
// For a case the suite tree's cases folder ships (a last case from before the samples were the
// user's own), the user's copy of it where the first start made one; any other file as it is, a
// case the user saved in the suite tree included.
KV_FileName UserCopyOfShippedCase(const KV_FileName &fileName);
// The name of the sample site, which names the sample case's folder and file.
extern const char SampleSiteName[];

KV_FileName GetCurrentCaseFileName();
KV_FileName GetLastStartupCaseFileName();
void SetLastStartupCaseFileName(const KV_FileName &fileName);

// What the case file is adopted for: to be written (New, Save As, an import's converted case), or
// to be read first (Open), which a folder or file that cannot be written does not prevent.
enum class AdoptionType { ForWriting, ForReading };

// Locks the file and makes it the current case file; nothing when it already is. When another
// copy holds the lock, shows "Case already open" and throws the user's cancel; the current file
// and its lock stay as they were. A lock left by a copy that died is taken over, and the temporary
// file it may have left is removed. A case adopted for reading in a folder that cannot be written,
// or whose file is read-only, is opened read-only: without a lock, with a notice saying so, and
// every write of it refused (Save As elsewhere ends that). Adopted for writing, such a folder is an
// error and the current file stays as it was.
void SetCurrentCaseFileNameIfNotAlreadyOpen(const KV_FileName &fileName,
                                            AdoptionType adoption = AdoptionType::ForWriting);
// What an open does with a case file holding values that cannot be read as stored: the editor
// offers to open it with those fields at their defaults, each named in the question; a batch run
// refuses it as damaged.
enum class UnreadableValuesOnOpen { OfferDefaults, Refuse };

// Loads a native case file into the current case and adopts it; a failure to read leaves the
// current case and file untouched. Keys the file lacks take their defaults and are named in one
// notice (shown by the editor's open, inside an open or start-up action once the action ends and
// the window shows the case; a batch open keeps it for the run's messages). A case opened
// with values at their defaults in place of those that could not be read is marked changed, its file
// left as it was until the user says to write over it (SaveRepairedCase) or saves the case
// elsewhere: no save of its own writes it, and the end without a display writes its recovery copy
// instead.
void LoadCase(const KV_FileName &fileName,
              UnreadableValuesOnOpen unreadable = UnreadableValuesOnOpen::OfferDefaults);
// The notice of the keys that the case file last opened lacked, with the defaults they took;
// empty when it lacked none.
KV_String GetDefaultedKeysNotice();
// The same notice as a batch run writes it before it starts, one line a key, each beginning "Note: "
// and ending in a line feed: done says what the run does with the defaults ("the case is run with
// those defaults"). Empty when the file lacked none.
KV_String GetDefaultedKeysNote(const KV_String &done);
// Writes the current case to the current file. A failure, or a case open read-only, is reported
// with advice and throws the user's cancel; the old file stays as last written.
void SaveCase();
void SaveCaseIfFullSaveChecksumHasChanged();
void SaveCaseIfUndoSaveChecksumHasChanged();
// Makes the next full-save check write the case.
void ClearSavedChecksums();
bool ErrorOccurredDuringLastCaseSave();
// The current case was opened read-only: it holds no lock, the timed save skips it and every other
// write is refused with the reason and the advice to save it elsewhere.
bool IsCaseOpenReadOnly();
// The current case was opened with fields at their defaults and its file still holds the values
// that could not be read: it is written over only by SaveRepairedCase.
bool RepairsAwaitTheUsersWord();
// The user's word to write the repaired case over its file: SaveCase, and from then on the case is
// saved as any other.
void SaveRepairedCase();
// The case holds changes its file does not: the full-save check would write it.
bool HasUnsavedChanges();
// The user let the changes go (at exit from a case open read-only): the checks take the case as
// written, and nothing is written; the case in memory is left as it is.
void DiscardUnsavedChanges();
void UpdateTitleBar();

// The autosave interval in seconds (10 to 10000 on the options page); setting it restarts the
// timer.
double GetMaxAutosaveInterval();
void SetMaxAutosaveInterval(double seconds);

// The lines of the "Case already open" message for a case file and the other copy's contact text.
KV_String MakeCaseAlreadyOpenText(const KV_FileName &caseFileName, const KV_String &lockerIdInformation);

// The program ends at once, with no window to ask or tell anything in (its display is gone): a
// case with changes is written as the exit would write it. A case open read-only, whose file takes
// no write, is written as its recovery copy instead (GetRecoveryFileName), beside its file or, in a
// folder that cannot be written, in the desktop's state folder. Standard error says where the case
// went, or why it could not be written; nothing is thrown.
void SaveCaseBeforeTheProgramEnds();
// "<case base name> (recovered).<extension>" in the folder given.
KV_FileName GetRecoveryFileName(const KV_FileName &caseFileName, const KV_String &folder);
// For tests: gives up the lock and forgets the file, the checksums and the error, and restarts the
// timer with 180 s, as at program start.
void ResetForTest();

} // namespace Dravik_SaveAndLoad
