#include "Dravik_Subsystem_SaveAndLoad.h"

#include "Dravik_Case.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_Case_IO.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_ContactInfo.h"
#include "Dravik_ElevationDataSource_File.h"
#include "Dravik_Model.h"
#include "Dravik_Symbols.h"

#include "KV_DateAndTime.h"
#include "KV_DesktopFolders.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FileReplacement.h"
#include "KV_FileUtils.h"
#include "KV_LockFile.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_SystemPath.h"

#include <w32_kernel.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Dravik_SaveAndLoad {
const char SampleSiteName[] = "Kestrel Field";
}

namespace {
// What the case file's name takes while a write goes through the file beside it.
const char TemporarySaveSuffix[] = ".temp_save";
} // namespace

namespace {
using namespace Dravik_SaveAndLoad;

constexpr double DefaultMaxAutosaveInterval_Sec = 180;

// Why the current case is open read-only; None while it is locked and written as usual. A
// read-only case holds no lock, and nothing is ever written to its file.
// UnknownParts: the file holds parts no reader knows that a save could not keep.
enum class ReadOnlyReason { None, FolderNotWritable, FileReadOnly, UnknownParts };

KV_ElapsedTime IntervalOf(double seconds) {
    return KV_ElapsedTime(static_cast<int64_t>(seconds * 1000));
}

struct PendingNotice {
    KV_String Text, Title;
    Dravik_NoticeType Type;
};

struct ModuleState {
    KV_FileName CurrentCaseFileName;
    KV_FileName LastStartupCaseFileName;
    KV_UID FullSaveChecksumAtLastSave;
    KV_UID UndoSaveChecksumAtLastSave;
    bool ErrorOccurredDuringLastCaseSave = false;
    bool InhibitSaveFlag = false;
    ReadOnlyReason ReadOnly = ReadOnlyReason::None;
    // The case was opened with fields at their defaults in place of values its file holds that
    // could not be read: the file keeps those bytes until the user says to write over them.
    bool RepairsAwaitTheUsersWord = false;
    KV_String DefaultedKeysNotice;
    // The same notice for a batch run, one line a key; empty when the file lacked none.
    std::vector<KV_String> DefaultedKeysNoteLines;
    // The notices of a case opened inside an open or start-up action wait for the action's end,
    // when the window shows the case they are about.
    bool NoticesWaitForTheWindow = false;
    std::vector<PendingNotice> PendingNotices;
    double MaxAutosaveInterval_Sec = DefaultMaxAutosaveInterval_Sec;
    KV_TimeIntervalTest AutosaveTimeTest{IntervalOf(DefaultMaxAutosaveInterval_Sec)};
    // Replaced only once a new lock is held, so the open case is never left unlocked; a case open
    // read-only holds none.
    std::unique_ptr<KV_LockFile> CaseLock;
};

ModuleState &State() {
    static ModuleState state;
    return state;
}

void ShowPendingNotices() {
    ModuleState &s = State();
    s.NoticesWaitForTheWindow = false;
    std::vector<PendingNotice> notices;
    notices.swap(s.PendingNotices);
    for (const PendingNotice &notice : notices)
        Dravik_GetCaseUserInterface().ShowNotice(notice.Text, notice.Title, notice.Type);
}

void TellAboutTheOpenedCase(const KV_String &text, const KV_String &title, Dravik_NoticeType type) {
    if (State().NoticesWaitForTheWindow)
        State().PendingNotices.push_back({text, title, type});
    else
        Dravik_GetCaseUserInterface().ShowNotice(text, title, type);
}

KV_UID ChecksumWithFileName(const KV_UID &caseChecksum) {
    KV_Hasher hasher;
    hasher << caseChecksum << State().CurrentCaseFileName;
    return hasher.GetHash();
}

// What the full-save check compares: every chunk's full checksum, except that of the view state
// only its sorting and filtering options count. Where the user stands in the editor (the view
// shown, the last view of each type, the lists' scroll and open state) is written with the case
// whenever the case is written, but never causes a write of its own: a case that was only opened
// and looked at, a hand-edited or a damaged one included, keeps its file byte for byte.
KV_UID ComputeCurrentSavedContentChecksum() {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    const KV_UID viewStateTypeId = Dravik_GetViewStateChunkTypeId();
    KV_Hasher hasher;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment()) {
        const KV_UID &typeId = it.Value()->GetId();
        hasher << typeId;
        if (typeId != viewStateTypeId)
            hasher << current.GetFullChecksumForTypeInstances(typeId);
        else if (const Dravik_Chunk_ViewState *viewState = Dravik_GetViewState(current))
            hasher << viewState->GetSortingAndFilteringOptionsSet();
    }
    return hasher.GetHash();
}

KV_UID ComputeCurrentFullSaveChecksum() {
    return ChecksumWithFileName(ComputeCurrentSavedContentChecksum());
}

KV_UID ComputeCurrentUndoSaveChecksum() {
    return ChecksumWithFileName(Dravik_GetCurrentCase()->GetUndoChecksum());
}

void NoteCaseWritten() {
    ModuleState &s = State();
    s.FullSaveChecksumAtLastSave = ComputeCurrentFullSaveChecksum();
    s.UndoSaveChecksumAtLastSave = ComputeCurrentUndoSaveChecksum();
    s.AutosaveTimeTest.Reset();
}

bool SameFile(const KV_FileName &a, const KV_FileName &b) {
    return KV_ToUpper(a.GetAbsolutePathName()) == KV_ToUpper(b.GetAbsolutePathName());
}

KV_Exception CannotWriteToFile(const KV_String &absoluteName) {
    return KV_Exception("Cannot Write to File", "Cannot write to file \"" + absoluteName + "\".");
}

bool IsReadOnlyFile(const KV_String &absoluteName) {
    const DWORD attributes = ::GetFileAttributesA(absoluteName.GetCharPtr());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// A rename here replaces even a read-only file, which the user meant to keep: such a file
// refuses the write as a delete of it would.
void InsureReplaceable(const KV_String &absoluteName) {
    if (IsReadOnlyFile(absoluteName))
        throw CannotWriteToFile(absoluteName);
}

KV_String FolderOf(const KV_FileName &fileName) {
    return KV_FileName(fileName.GetAbsolutePathName()).GetPath();
}

KV_Exception CannotWriteToFolder(const KV_FileName &caseFileName, const KV_String &consequence) {
    return KV_Exception("Cannot Write to Folder",
                        "The folder \"" + FolderOf(caseFileName) + "\" cannot be written, " + consequence);
}

KV_Exception FolderDoesNotExist(const KV_FileName &caseFileName) {
    return KV_Exception("Folder Not Found", "The folder \"" + FolderOf(caseFileName) +
                                                "\" does not exist.  The Dravik case \"" +
                                                caseFileName.GetFileName() +
                                                "\" cannot be saved there; choose a folder that exists, "
                                                "or make this one first.");
}

// Why a write of the read-only case is refused.
KV_Exception ReadOnlyCaseNotWritten(ReadOnlyReason reason, const KV_FileName &caseFileName) {
    if (reason == ReadOnlyReason::FileReadOnly)
        return CannotWriteToFile(caseFileName.GetAbsolutePathName());
    if (reason == ReadOnlyReason::UnknownParts)
        return KV_Exception(
            "Case Opened Read-Only",
            "The Dravik case \"" + caseFileName.GetFileName() +
                "\" holds parts this version of Dravik does not know inside a list, which a save "
                "would leave out, so it was opened read-only and is not written back.");
    return CannotWriteToFolder(caseFileName, "so the Dravik case \"" + caseFileName.GetFileName() +
                                                 "\" was opened read-only and cannot be saved there.");
}

KV_String MakeOpenedReadOnlyText(ReadOnlyReason reason, const KV_FileName &caseFileName) {
    const KV_String name = "\"" + caseFileName.GetFileName() + "\"";
    if (reason == ReadOnlyReason::FileReadOnly)
        return "The Dravik case file " + name + " is read-only, so the case has been opened read-only.  " +
               "Changes cannot be saved to this file; to keep them, choose Save As from the File menu and " +
               "save the case to another file.";
    return "The folder \"" + FolderOf(caseFileName) + "\" cannot be written, so the Dravik case " + name +
           " has been opened read-only.  Changes cannot be saved in this folder; to keep them, choose " +
           "Save As from the File menu and save the case in another folder.";
}

// The new file is made beside the case under the temporary name, flushed and renamed over it, and
// the folder flushed at once, even within a run: the case file on disk is at every moment either
// the old case or the new one, crash of the machine or not. A case file that is a link is written
// into the file the link names, and the link stays.
void WriteCaseFile(const KV_FileName &caseFileName) {
    const KV_String target = caseFileName.GetAbsolutePathName();
    InsureReplaceable(target);
    // A leftover of an interrupted write is removed (a link is removed, not followed).
    ::DeleteFileA(GetTemporarySaveFileName(caseFileName).GetAbsolutePathName().GetCharPtr());
    KV_FileReplacementOptions options;
    options.FlushFolderNow = true;
    options.TemporarySuffix = TemporarySaveSuffix;
    KV_FileReplacement replacement(target, options);
    Dravik_WriteCaseToReplacement(replacement, *Dravik_GetCurrentCase());
    if (!replacement.Replace())
        throw CannotWriteToFile(target);
}

// Saving follows the user's actions in every program that links the case side, with windows or
// without; the terrain's file sources find the open case's folder here, and the {CaseFilename}
// symbol of titles and report tables the open case's name.
const struct HandlerInstallation {
    HandlerInstallation() {
        Dravik_SetUserActionHandler(Dravik_SubsystemType::SaveAndLoad,
                                    {Dravik_Subsystem_SaveAndLoad_NoteUserAction_Before,
                                     Dravik_Subsystem_SaveAndLoad_NoteUserAction_After});
        Dravik_SetTerrainFileCaseFileNameSource(&Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName);
        Dravik_SetOpenCaseFileNameSource(&Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName);
    }
} TheHandlerInstallation;
} // namespace

KV_FileName Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName() {
    return State().CurrentCaseFileName;
}

void Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(const KV_FileName &fileName) {
    State().CurrentCaseFileName = fileName;
}

void Dravik_Subsystem_SaveAndLoad_SetInhibitSaveFlag(bool inhibit) {
    State().InhibitSaveFlag = inhibit;
}

void Dravik_Subsystem_SaveAndLoad_NoteUserAction_Before(Dravik_UserActionType action) {
    // Notices still waiting belong to an open that stopped before its end.
    ShowPendingNotices();
    State().NoticesWaitForTheWindow =
        action == Dravik_UserAction_OpenCase || action == Dravik_UserAction_Startup;
    switch (action) {
    case Dravik_UserAction_NewCase:
    case Dravik_UserAction_OpenCase:
    case Dravik_UserAction_RunCase:
        SaveCaseIfFullSaveChecksumHasChanged();
        break;
    case Dravik_UserAction_SaveCaseAs:
        // After a failed write, from a read-only case and from a repaired one, the user saves
        // elsewhere without writing the old file.
        if (!State().ErrorOccurredDuringLastCaseSave && State().ReadOnly == ReadOnlyReason::None &&
            !State().RepairsAwaitTheUsersWord)
            SaveCaseIfFullSaveChecksumHasChanged();
        break;
    default:
        break;
    }
}

void Dravik_Subsystem_SaveAndLoad_NoteUserAction_After(Dravik_UserActionType action) {
    // The panes show the case now: what the open has to tell stands over it.
    ShowPendingNotices();
    switch (action) {
    case Dravik_UserAction_NewCase:
    case Dravik_UserAction_SaveCaseAs:
    case Dravik_UserAction_Exit:
        SaveCaseIfFullSaveChecksumHasChanged();
        break;
    case Dravik_UserAction_AddObject:
    case Dravik_UserAction_DeleteObjects:
    case Dravik_UserAction_GoToView:
    case Dravik_UserAction_ChangeData:
    case Dravik_UserAction_UndoRedo:
        SaveCaseIfUndoSaveChecksumHasChanged();
        break;
    default:
        break;
    }
}

namespace Dravik_SaveAndLoad {

KV_FileName GetLockFileName(const KV_FileName &caseFileName) {
    return KV_SetExtension(caseFileName, "lock");
}

KV_FileName GetTemporarySaveFileName(const KV_FileName &caseFileName) {
    // Beside the file a write replaces: for a case file that is a link, the file the link names.
    return KV_FileName(KV_FileReplacement::GetFinalTarget(caseFileName.GetAbsolutePathName()) +
                       TemporarySaveSuffix);
}

KV_FileName GetDefaultNewCaseFileName() {
    return KV_FileName(Dravik_GetDravikDirectory() + "New Case Model." +
                       Dravik_GetFileExtension_DravikCase());
}

KV_FileName GetDefaultLastStartupCaseFileName() {
    return KV_FileName(Dravik_GetUserCasesDirectory() + "Sample Case - " + SampleSiteName + "/" +
                       SampleSiteName + "." + Dravik_GetFileExtension_DravikCase());
}

KV_String CopySampleCasesToUserFolder() {
    namespace fs = std::filesystem;
    const fs::path installed = KV_SystemPath(Dravik_GetCasesDirectory());
    std::error_code error;
    if (!fs::is_directory(installed, error))
        return KV_String();
    const fs::path user = KV_SystemPath(Dravik_GetUserCasesDirectory());
    std::string problems;
    for (const fs::directory_entry &entry : fs::directory_iterator(installed, error)) {
        const fs::path target = user / entry.path().filename();
        if (fs::exists(fs::symlink_status(target, error)))
            continue;
        // Copied under a name of this program's own first, then moved without replacing: a copy cut
        // short is never taken for the sample, and another start of the editor copying at the same
        // time neither takes this copy away nor is replaced by it.
        const fs::path partial =
            user / (entry.path().filename().string() + ".copying-" + std::to_string(GetCurrentProcessId()));
        std::error_code copyError;
        fs::remove_all(partial, copyError);
        fs::copy(entry.path(), partial, fs::copy_options::recursive, copyError);
        std::string problem = copyError ? copyError.message() : std::string();
        if (!copyError) {
            try {
                KV_FileUtils::Move(KV_FileName(KV_ProgramPathName(partial)),
                                   KV_FileName(KV_ProgramPathName(target)));
            } catch (const KV_Exception &e) {
                // Refused where the name is taken: another start moved its whole copy there first.
                if (!fs::exists(fs::symlink_status(target, error)))
                    problem = e.GetDescription().GetCharPtr();
            }
        }
        std::error_code ignored;
        fs::remove_all(partial, ignored);
        if (!problem.empty())
            problems += "\"" + std::string(KV_PathForMessage(entry.path()).GetCharPtr()) +
                        "\" could not be copied to \"" + KV_PathForMessage(target).GetCharPtr() +
                        "\": " + problem + "\n";
    }
    return KV_String(problems.c_str());
}

namespace {

// The file's path below the folder, links resolved where they can be; empty when it lies outside.
std::filesystem::path PathBelow(const KV_String &folder, const KV_FileName &fileName) {
    namespace fs = std::filesystem;
    if (fileName.IsNull())
        return fs::path();
    const auto resolved = [](const KV_String &path) {
        std::error_code error;
        const fs::path absolute = fs::absolute(KV_SystemPath(path)).lexically_normal();
        const fs::path canonical = fs::weakly_canonical(absolute, error);
        return error ? absolute : canonical;
    };
    const fs::path relative = resolved(fileName.GetAbsolutePathName()).lexically_relative(resolved(folder));
    if (relative.empty() || *relative.begin() == "..")
        return fs::path();
    return relative;
}

} // namespace

bool IsInSuiteTree(const KV_FileName &fileName) {
    return !PathBelow(Dravik_GetSondrelDirectory(), fileName).empty();
}

KV_FileName UserCopyOfShippedCase(const KV_FileName &fileName) {
    const std::filesystem::path shipped = PathBelow(Dravik_GetCasesDirectory(), fileName);
    if (shipped.empty())
        return fileName;
    const std::filesystem::path copy = KV_SystemPath(Dravik_GetUserCasesDirectory()) / shipped;
    std::error_code error;
    if (!std::filesystem::is_regular_file(copy, error))
        return fileName;
    return KV_FileName(KV_ProgramPathName(copy));
}

KV_FileName GetCurrentCaseFileName() {
    return State().CurrentCaseFileName;
}

KV_FileName GetLastStartupCaseFileName() {
    return State().LastStartupCaseFileName;
}

void SetLastStartupCaseFileName(const KV_FileName &fileName) {
    State().LastStartupCaseFileName = fileName;
}

KV_String MakeCaseAlreadyOpenText(const KV_FileName &caseFileName, const KV_String &lockerIdInformation) {
    KV_String text = "The Dravik case \"" + caseFileName.GetFileName() +
                     "\" has already been opened by another copy of Dravik.\n";
    if (!lockerIdInformation.IsEmpty()) {
        text += "\nThe following contact information is associated with the copy of Dravik that has already "
                "opened this case.\n\n";
        KV_String indented;
        bool lineStart = true;
        for (int32_t i = 0; i < lockerIdInformation.GetLength(); ++i) {
            const char c = lockerIdInformation[i];
            if (lineStart && c != '\n' && c != '\r')
                indented += "    ";
            indented += c;
            lineStart = c == '\n';
        }
        if (!lineStart)
            indented += "\n";
        text += indented;
    }
    text +=
        "\nDravik marks a case as open by creating a lock file that has the same name as the Dravik case, "
        "but "
        "the extension \".lock\".  In rare circumstances, if Dravik is forced to shut down unexpectedly, it "
        "may not delete this lock file.  If you believe that this has happened, then manually delete the "
        "lock file associated with the case you are attempting to open.  The full name of this lock file is "
        "\"" +
        GetLockFileName(caseFileName).GetAbsolutePathName() +
        "\".  But use caution: if a case is simultaneously opened by two copies of Dravik, data loss can "
        "occur.\n";
    return text;
}

namespace {

// Makes the name the current case file; the lock, if any, is already in place.
void Adopt(const KV_FileName &fileName, ReadOnlyReason readOnly) {
    ModuleState &s = State();
    s.ReadOnly = readOnly;
    s.RepairsAwaitTheUsersWord = false;
    // Kept absolute, so the case is written where it was opened whatever the current folder.
    s.CurrentCaseFileName = KV_FileName(fileName.GetAbsolutePathName());
    KV_FileUtils::SetStandardSearchDirectories(KV_FileName(fileName.GetAbsolutePathName()).GetPath(), ';');
}

// A case that is only to be read and cannot be written where it is: opened without a lock.
void AdoptReadOnly(const KV_FileName &fileName, ReadOnlyReason reason) {
    State().CaseLock.reset();
    Adopt(fileName, reason);
}

} // namespace

void SetCurrentCaseFileNameIfNotAlreadyOpen(const KV_FileName &fileName, AdoptionType adoption) {
    ModuleState &s = State();
    if (s.CurrentCaseFileName.IsNotNull() && SameFile(fileName, s.CurrentCaseFileName))
        return;
    // A file the save would refuse to replace is opened as it is, never touched.
    if (adoption == AdoptionType::ForReading && IsReadOnlyFile(fileName.GetAbsolutePathName())) {
        AdoptReadOnly(fileName, ReadOnlyReason::FileReadOnly);
        return;
    }
    // The lock is made beside the case: in a folder that is not there it would fail as a system
    // call, which says nothing the user can act on.
    if (!KV_FileUtils::DirectoryExists(FolderOf(fileName)))
        throw FolderDoesNotExist(fileName);
    const KV_FileName lockFileName = GetLockFileName(fileName);
    const KV_String lockerId = Dravik_GetDefaultContactInfo().GetContactInformationDescription();
    // A lock object of its own: the open case keeps its lock until the new one is held.
    auto lock = std::make_unique<KV_LockFile>();
    switch (lock->TryLock(lockFileName, lockerId)) {
    case KV_LockFile::Outcome::Locked:
        break;
    case KV_LockFile::Outcome::FolderNotWritable:
        // No lock can be made where nothing can be written: a case there can be read, but no
        // case can be written there.
        if (adoption == AdoptionType::ForWriting)
            throw CannotWriteToFolder(fileName,
                                      "so the Dravik case \"" + fileName.GetFileName() +
                                          "\" cannot be saved there.  Choose a folder you can write to.");
        AdoptReadOnly(fileName, ReadOnlyReason::FolderNotWritable);
        return;
    case KV_LockFile::Outcome::HeldElsewhere:
    case KV_LockFile::Outcome::Failed:
        Dravik_GetCaseUserInterface().ShowNotice(
            MakeCaseAlreadyOpenText(fileName, KV_LockFile::GetLockerIdInformation(lockFileName)),
            "Case already open", Dravik_NoticeType::Warning);
        throw KV_CancelCurrentOperationException();
    }
    s.CaseLock = std::move(lock);
    // With the lock held no other copy writes this case: a temporary file beside it is what a
    // copy that died while writing left behind.
    ::DeleteFileA(GetTemporarySaveFileName(fileName).GetAbsolutePathName().GetCharPtr());
    Adopt(fileName, ReadOnlyReason::None);
}

namespace {
// The folders a recovery copy of the case goes to, in the order they are tried: beside the case,
// then the desktop's state folder. A state folder that cannot be made holds no copy and takes
// none; the case's own folder is still looked in and written to.
std::vector<KV_FileName> RecoveryFileNames(const KV_FileName &caseFileName) {
    std::vector<KV_FileName> names{GetRecoveryFileName(caseFileName, FolderOf(caseFileName))};
    try {
        names.push_back(GetRecoveryFileName(caseFileName, KV_GetStateDirectory()));
    } catch (const KV_Exception &) {
    }
    return names;
}

// The recovery copy that an end without the display left of the case; a null name when none.
KV_FileName FindRecoveryCopy(const KV_FileName &caseFileName) {
    for (const KV_FileName &copy : RecoveryFileNames(caseFileName))
        if (KV_FileUtils::FileExists(copy))
            return copy;
    return KV_FileName();
}

// Offers the recovery copy of the case just opened. Used, the copy's case replaces the one read
// and is saved to the case file, and the copy is removed once that save succeeded; discarded, the
// copy is removed; a cancel, or a copy that cannot be read, leaves it for the next open.
void OfferRecoveryCopy(const KV_FileName &caseFileName) {
    const KV_FileName copy = FindRecoveryCopy(caseFileName);
    if (copy.IsNull())
        return;
    const KV_String copyName = copy.GetAbsolutePathName();
    int32_t choice = 0;
    try {
        choice = Dravik_GetCaseUserInterface().ChooseOne(
            "Recover the Dravik case \"" + caseFileName.GetFileName() + "\"", KV_String(),
            {"Use the recovery copy \"" + copyName +
                 "\", which holds the changes made before Dravik last ended without its display",
             "Discard the recovery copy and keep the case as it was last saved"});
    } catch (const KV_CancelCurrentOperationException &) {
        return;
    }
    if (choice != 0) {
        ::DeleteFileA(copyName.GetCharPtr());
        return;
    }
    Dravik_Case recovered;
    try {
        Dravik_LoadCase(copy, recovered);
    } catch (const KV_Exception &e) {
        Dravik_GetCaseUserInterface().ShowNotice(KV_ErrorAsOneLine(e) +
                                                     "  The recovery copy is left where it is.",
                                                 "Recovery Copy Not Read", Dravik_NoticeType::Warning);
        return;
    }
    Dravik_GetCurrentCase()->Take(recovered);
    try {
        SaveCase();
    } catch (const KV_CancelCurrentOperationException &) {
    }
    if (!HasUnsavedChanges())
        ::DeleteFileA(copyName.GetCharPtr());
}

// Names a recovery copy of the case that a batch open leaves where it is.
void TellOfRecoveryCopyLeft(const KV_FileName &caseFileName) {
    const KV_FileName copy = FindRecoveryCopy(caseFileName);
    if (copy.IsNull())
        return;
    Dravik_GetCaseUserInterface().ShowNotice(
        "The recovery copy \"" + copy.GetAbsolutePathName() + "\" of the Dravik case \"" +
            caseFileName.GetAbsolutePathName() +
            "\" is left where it is, and the case is used as it was last saved.  Open the case in Dravik "
            "to use or discard the copy.",
        "Recovery Copy Left", Dravik_NoticeType::Warning);
}
} // namespace

namespace {
// Reads the case file; a value that cannot be read as stored refuses it, unless the user, asked
// with each such field named, takes the case with those fields at their defaults (answered true).
bool ReadCaseFile(const KV_FileName &fileName, Dravik_Case &loaded, Dravik_CaseFileReadReport &report,
                  UnreadableValuesOnOpen unreadable) {
    try {
        Dravik_LoadCase(fileName, loaded, &report);
        return false;
    } catch (const Dravik_DamagedFieldException &) {
        if (unreadable != UnreadableValuesOnOpen::OfferDefaults)
            throw;
        const std::exception_ptr refusal = std::current_exception();
        Dravik_Case repaired;
        Dravik_CaseFileReadReport repairedReport;
        try {
            Dravik_LoadCase(fileName, repaired, &repairedReport, Dravik_UnreadableValues::TakeDefaults);
        } catch (const KV_Exception &) {
            // Damaged beyond what defaults can stand for: the first refusal says why.
            std::rethrow_exception(refusal);
        }
        if (repairedReport.RepairedValues.empty())
            std::rethrow_exception(refusal);
        if (Dravik_GetCaseUserInterface().AskOKOrCancel(
                Dravik_DescribeRepairedValues(repairedReport, fileName), "Damaged Dravik case",
                Dravik_NoticeType::Warning, Dravik_Answer::Cancel) != Dravik_Answer::OK)
            throw KV_CancelCurrentOperationException();
        loaded.Take(repaired);
        report = std::move(repairedReport);
        return true;
    }
}
} // namespace

void LoadCase(const KV_FileName &fileName, UnreadableValuesOnOpen unreadable) {
    // Said in the user's words before the read would say it as a failed system call.
    if (!KV_FileUtils::FileExists(fileName))
        throw KV_Exception("Missing Case File",
                           "The case file \"" + fileName.GetAbsolutePathName() + "\" does not exist.");
    Dravik_Case loaded;
    Dravik_CaseFileReadReport report;
    const bool repaired = ReadCaseFile(fileName, loaded, report, unreadable);
    SetCurrentCaseFileNameIfNotAlreadyOpen(fileName, AdoptionType::ForReading);
    // The chunks read change hands instead of being copied: the loaded case is dropped anyway.
    Dravik_GetCurrentCase()->Take(loaded);
    NoteCaseWritten();
    // The fields at their defaults are changes the file does not hold; the file is written over
    // only when the user says so (SaveRepairedCase), never by a save of its own.
    if (repaired)
        State().FullSaveChecksumAtLastSave = KV_UID();
    State().RepairsAwaitTheUsersWord = repaired;
    State().DefaultedKeysNotice = Dravik_DescribeDefaultedKeys(report, fileName);
    State().DefaultedKeysNoteLines = Dravik_DefaultedKeysNoteLines(report, fileName);
    const Dravik_KeptFileParts *unknown = Dravik_GetCurrentCase()->GetKeptFileParts().get();
    if (unknown && !unknown->AllKept && State().ReadOnly == ReadOnlyReason::None)
        State().ReadOnly = ReadOnlyReason::UnknownParts;
    UpdateTitleBar();
    // Told once the case is in the window, so that the notice stands over the case it is about.
    if (unknown)
        TellAboutTheOpenedCase(Dravik_DescribeUnknownFileParts(*unknown, fileName), "Unknown Parts in Case",
                               Dravik_NoticeType::Warning);
    // A batch open (which refuses what it cannot read rather than ask) leaves the notice to the
    // run's messages, where the batch driver writes it among them on standard output.
    if (!State().DefaultedKeysNotice.IsEmpty() && unreadable == UnreadableValuesOnOpen::OfferDefaults)
        TellAboutTheOpenedCase(State().DefaultedKeysNotice, "Keys Read with Their Defaults",
                               Dravik_NoticeType::Information);
    if (State().ReadOnly != ReadOnlyReason::None && State().ReadOnly != ReadOnlyReason::UnknownParts)
        TellAboutTheOpenedCase(MakeOpenedReadOnlyText(State().ReadOnly, fileName), "Case Opened Read-Only",
                               Dravik_NoticeType::Warning);
    // Using a recovery copy writes it over the case file, which only the user's word does: a batch
    // open runs the case as last saved and leaves the copy for the editor to offer.
    if (unreadable == UnreadableValuesOnOpen::OfferDefaults)
        OfferRecoveryCopy(State().CurrentCaseFileName);
    else
        TellOfRecoveryCopyLeft(State().CurrentCaseFileName);
}

KV_String GetDefaultedKeysNotice() {
    return State().DefaultedKeysNotice;
}

KV_String GetDefaultedKeysNote(const KV_String &done) {
    const std::vector<KV_String> &lines = State().DefaultedKeysNoteLines;
    KV_String note;
    for (size_t i = 0; i < lines.size(); ++i)
        note += "Note: " + lines[i] + (i == 0 ? "; " + done + "." : KV_String()) + "\n";
    return note;
}

void SaveCase() {
    ModuleState &s = State();
    if (s.InhibitSaveFlag) {
        s.ErrorOccurredDuringLastCaseSave = false;
        return;
    }
    try {
        if (s.ReadOnly != ReadOnlyReason::None)
            throw ReadOnlyCaseNotWritten(s.ReadOnly, s.CurrentCaseFileName);
        WriteCaseFile(s.CurrentCaseFileName);
        NoteCaseWritten();
        s.ErrorOccurredDuringLastCaseSave = false;
        s.RepairsAwaitTheUsersWord = false;
    } catch (KV_Exception &e) {
        s.ErrorOccurredDuringLastCaseSave = true;
        e.AppendToDescription(
            "This error occurred while attempting to save a Dravik case to the file \"" +
            s.CurrentCaseFileName.GetAbsolutePathName() +
            "\".  Try saving the case to another file (choose Save As from the File menu).");
        KV_ReportError(e, KV_ReportErrorLevel_Error);
        throw KV_CancelCurrentOperationException();
    } catch (...) {
        s.ErrorOccurredDuringLastCaseSave = true;
        throw;
    }
}

void SaveCaseIfFullSaveChecksumHasChanged() {
    if (State().RepairsAwaitTheUsersWord)
        return;
    if (ComputeCurrentFullSaveChecksum() != State().FullSaveChecksumAtLastSave)
        SaveCase();
}

void SaveCaseIfUndoSaveChecksumHasChanged() {
    // The timed save of a read-only case would only repeat its refusal after every edit.
    if (State().ReadOnly != ReadOnlyReason::None || State().RepairsAwaitTheUsersWord ||
        !State().AutosaveTimeTest.HasIntervalElapsed())
        return;
    if (ComputeCurrentUndoSaveChecksum() != State().UndoSaveChecksumAtLastSave)
        SaveCase();
}

void ClearSavedChecksums() {
    State().FullSaveChecksumAtLastSave = KV_UID();
    State().UndoSaveChecksumAtLastSave = KV_UID();
}

bool IsCaseOpenReadOnly() {
    return State().ReadOnly != ReadOnlyReason::None;
}

bool RepairsAwaitTheUsersWord() {
    return State().RepairsAwaitTheUsersWord;
}

void SaveRepairedCase() {
    State().RepairsAwaitTheUsersWord = false;
    try {
        SaveCase();
    } catch (...) {
        State().RepairsAwaitTheUsersWord = true;
        throw;
    }
}

bool HasUnsavedChanges() {
    return ComputeCurrentFullSaveChecksum() != State().FullSaveChecksumAtLastSave;
}

void DiscardUnsavedChanges() {
    NoteCaseWritten();
}

KV_FileName GetRecoveryFileName(const KV_FileName &caseFileName, const KV_String &folder) {
    KV_FileName name(folder + caseFileName.GetBase() + " (recovered)" + caseFileName.GetExtension());
    return KV_FileName(name.GetAbsolutePathName());
}

void SaveCaseBeforeTheProgramEnds() {
    ModuleState &s = State();
    if (s.InhibitSaveFlag || s.CurrentCaseFileName.IsNull() || !HasUnsavedChanges())
        return;
    // Where the case file takes no write, the recovery copy, which the next open of the case offers.
    std::vector<KV_FileName> targets;
    if (s.ReadOnly == ReadOnlyReason::None && !s.RepairsAwaitTheUsersWord)
        targets.push_back(s.CurrentCaseFileName);
    for (const KV_FileName &copy : RecoveryFileNames(s.CurrentCaseFileName))
        targets.push_back(copy);
    KV_String why;
    for (const KV_FileName &target : targets) {
        try {
            WriteCaseFile(target);
            if (SameFile(target, s.CurrentCaseFileName))
                NoteCaseWritten();
            KV_WriteStandardErrorLine("The Dravik case was saved to \"" + target.GetAbsolutePathName() +
                                      "\".");
            return;
        } catch (const KV_Exception &e) {
            // The first failure, the case file's own, says most.
            if (why.IsEmpty())
                why = KV_ErrorAsOneLine(e);
        }
    }
    KV_WriteStandardErrorLine("The Dravik case could not be saved: " + why);
}

bool ErrorOccurredDuringLastCaseSave() {
    return State().ErrorOccurredDuringLastCaseSave;
}

void UpdateTitleBar() {
    Dravik_GetCaseUserInterface().NoteCurrentCaseFileName(State().CurrentCaseFileName);
}

double GetMaxAutosaveInterval() {
    return State().MaxAutosaveInterval_Sec;
}

void SetMaxAutosaveInterval(double seconds) {
    State().MaxAutosaveInterval_Sec = seconds;
    State().AutosaveTimeTest.Reset(IntervalOf(seconds));
}

void ResetForTest() {
    ModuleState &s = State();
    s.CaseLock.reset();
    s.CurrentCaseFileName = KV_FileName();
    s.LastStartupCaseFileName = KV_FileName();
    ClearSavedChecksums();
    s.ErrorOccurredDuringLastCaseSave = false;
    s.InhibitSaveFlag = false;
    s.ReadOnly = ReadOnlyReason::None;
    s.RepairsAwaitTheUsersWord = false;
    s.NoticesWaitForTheWindow = false;
    s.PendingNotices.clear();
    s.DefaultedKeysNotice = KV_String();
    s.DefaultedKeysNoteLines.clear();
    SetMaxAutosaveInterval(DefaultMaxAutosaveInterval_Sec);
}

} // namespace Dravik_SaveAndLoad
