/*
 * Opens case files for the editor and for batch starts, converts files of formats no longer used,
 * and carries a run's grid files along to a case's new place. An open request goes through
 * Dravik_LoadOrImportCase, which turns away unreadable and empty files first, then gives a Dravik
 * case to LoadCase and a file of another kind to ImportCase. An import fills a local case and
 * replaces the shared current case after the file has been read and the user has agreed. Failures
 * to open or import leave as exceptions through the Dravik_AsUserAction wrapper, while a grid that
 * cannot be copied leads to a notice and the work goes on.
 */
#include "Dravik_CaseFileCommands.h"

#include "Dravik_Case.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Case_IO_Import_DVK.h"
#include "Dravik_Case_IO_Import_OPS.h"
#include "Dravik_Case_IO_Import_Rivvel2.h"
#include "Dravik_Case_IO_Import_Rivvel3.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_Model.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_FileUtils.h"
#include "KV_SeekableStreamSource.h"

#include <algorithm>
#include <vector>

namespace {
using namespace Dravik_SaveAndLoad;

// A file format the editor converts into a case, in the order the formats are tried.
struct ImportFormat {
    // Contains decides whether a file is of this format, and Import then fills the given case from
    // it. FormatName appears in the notices and in the history event.
    bool (*Contains)(const KV_FileName &);
    void (*Import)(const KV_FileName &, Dravik_Case &);
    const char *FormatName;
};

// The importer takes a third argument and so does not fit the table's function pointer; this
// wrapper supplies it.
void ImportOPS(const KV_FileName &fileName, Dravik_Case &aCase) {
    Dravik_ImportCase_OPS(fileName, aCase, 0);
}

// The first row whose Contains accepts the file wins, so the order matters for a file that two
// formats would accept.
const ImportFormat ImportFormats[] = {
    {Dravik_ContainsCase_OPS, ImportOPS, ".ops\\.opx"},
    {Dravik_ContainsCase_DVK, Dravik_ImportCase_DVK, ".dvk"},
    {Dravik_ContainsCase_Rivvel2, Dravik_ImportCase_Rivvel2, ".inp"},
    {Dravik_ContainsCase_Rivvel3, Dravik_ImportCase_Rivvel3, ".ins\\.inx"},
};

KV_String Quoted(const KV_String &text) {
    return Dravik_QuotedFileText(text);
}

KV_String CaseExtension() {
    return Dravik_GetFileExtension_DravikCase();
}

// OK goes on, Cancel throws the user's cancel. A batch run answers it on its console.
void ShowNotice(const KV_String &text, const KV_String &title) {
    Dravik_ConfirmOrCancel(text, title, Dravik_NoticeType::Information);
}
// Converts a file into a case beside it, or opens the result of an earlier conversion. The current
// case is not touched until the import has succeeded and the notice has been accepted.
void ImportCase(const KV_FileName &source) {
    const KV_FileName converted = KV_SetExtension(source, CaseExtension());
    // The second condition is for an unrecognised file that already has the case extension. There
    // the converted name is the source itself, and without the condition the file would be offered
    // as its own earlier conversion.
    if (KV_FileUtils::FileExists(converted) && !(converted == source)) {
        ShowNotice("The Dravik " + source.GetExtension() + " file " + Quoted(source.GetFileName()) +
                       " was previously converted into a new-format ." + CaseExtension() + " file named " +
                       Quoted(converted.GetFileName()) + ".  Therefore, " + Quoted(converted.GetFileName()) +
                       " will be opened instead.",
                   "Opening " + converted.GetFileName() + " Instead of " + source.GetFileName());
        LoadCase(converted);
        return;
    }
    // A local case takes the import, so a file that fails halfway leaves the current case as it
    // was.
    Dravik_Case imported;
    Dravik_StartNewCase(imported);
    const ImportFormat *format = nullptr;
    try {
        for (const ImportFormat &f : ImportFormats)
            if (f.Contains(source)) {
                format = &f;
                break;
            }
        if (!format)
            throw KV_Exception("Error Importing Dravik Case",
                               "Dravik cannot recognize the type of this file.");
        format->Import(source, imported);
    } catch (KV_Exception &e) {
        // Adds the path and passes the same exception on. This covers the unrecognised type thrown
        // just above as well as errors from inside an importer.
        e.AppendToDescription("This error occurred while attempting to import a Dravik case from the file " +
                              Quoted(source.GetAbsolutePathName()) + ".");
        throw;
    }
    const KV_String formatName = format->FormatName;
    // Cancel throws from here, before the current case or its file name has changed and before
    // anything is written.
    ShowNotice(
        "You are opening the " + formatName + " file " + Quoted(source.GetFileName()) + ".  The " +
            formatName +
            " format is no longer used to store Dravik cases.  Therefore, Dravik will convert this file "
            "into a new-format ." +
            CaseExtension() + " file named " + Quoted(converted.GetFileName()) + ".",
        "Converting " + source.GetFileName() + " to " + converted.GetFileName());
    // Comes before the copy, so an exception from it leaves the contents of the current case in
    // place.
    SetCurrentCaseFileNameIfNotAlreadyOpen(converted);
    Dravik_GetCurrentCase()->Copy(imported);
    UpdateTitleBar();
    // Has to precede the closing save, which goes by whether a checksum has changed. The history
    // event is recorded before that save too.
    ClearSavedChecksums();
    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_CreateCase,
                              "Create new Dravik case " + Quoted(converted.GetFileName()) +
                                  "\n\nThis case was created by importing the " + formatName + " file " +
                                  Quoted(source.GetFileName()));
    SaveCaseIfFullSaveChecksumHasChanged();
}

// Writes the current case beside its own file with the extension "xml". The case's file name is
// left alone here, so it goes on under the old one.
void WriteCaseAsXML() {
    Dravik_SaveCase(KV_SetExtension(GetCurrentCaseFileName(), "xml"), *Dravik_GetCurrentCase(),
                    Dravik_CaseFileFormat_XML);
}
} // namespace

// Meant for text shown to the user: quotation marks inside the text are not escaped.
KV_String Dravik_QuotedFileText(const KV_String &text) {
    return "\"" + text + "\"";
}

// Loads the user's model case if there is one, then adds the required chunks that are still
// lacking. In this order the model's own scenario and groups are kept; without a model file the
// case starts from the required chunks alone.
void Dravik_StartNewCase(Dravik_Case &aCase) {
    const KV_FileName model = GetDefaultNewCaseFileName();
    if (KV_FileUtils::FileExists(model))
        Dravik_LoadCase(model, aCase);
    Dravik_InsureRequiredChunksPresent(aCase);
}

namespace {
// A file the user may not read is said as that, with the system's reason, before the size or the
// format is asked of it (which would name a system call instead).
void RefuseUnreadableFile(const KV_FileName &fileName) {
    // A missing file is not this function's concern and goes on to LoadCase.
    if (!KV_FileUtils::FileExists(fileName))
        return;
    try {
        // Opening is the whole test; the stream is dropped at once and nothing is read from it.
        KV_CreateFileStreamSource(fileName.GetPathName(), 2);
    } catch (const KV_Exception &e) {
        // Keeps the first line of the system's reason. The outer line breaks go first, since a
        // leading one would otherwise leave an empty reason: "\nA\nB" becomes "A\nB" and then "A".
        KV_String reason = KV_Strip(e.GetDescription(), Strip_Both, '\n');
        const int32_t lineEnd = reason.FindIndexOfFirstOccurrence('\n');
        if (lineEnd >= 0)
            reason = reason.Left(lineEnd);
        throw KV_Exception("Cannot Read Case File",
                           "The file " + Quoted(fileName.GetAbsolutePathName()) +
                               " cannot be read: " + reason +
                               "  Check that you may read it, or open a copy of it that you can read.");
    }
}
} // namespace

// The order of the checks matters. Reading rights come first, because the size and the format need
// the file; emptiness comes next, because an empty file would otherwise be reported as an unknown
// type.
void Dravik_LoadOrImportCase(const KV_FileName &fileName,
                             Dravik_SaveAndLoad::UnreadableValuesOnOpen unreadable) {
    RefuseUnreadableFile(fileName);
    // An empty file is no case of any format: said as what it is, not as a format not recognised.
    if (KV_FileUtils::FileExists(fileName) && KV_FileUtils::GetFileSize(fileName) == 0)
        throw KV_Exception("Empty Case File", "The file " + Quoted(fileName.GetAbsolutePathName()) +
                                                  " is empty: it holds no Dravik case.  It may have been cut "
                                                  "short while it was copied; open an earlier copy of the "
                                                  "case if you have one.");
    // A missing file goes to LoadCase as well, since ImportCase would say that its type cannot be
    // recognised.
    if (!KV_FileUtils::FileExists(fileName) || Dravik_ContainsCase(fileName))
        LoadCase(fileName, unreadable);
    else
        ImportCase(fileName);
}

namespace {
// A file the run reads from beside the case, as the Run page names it.
struct RunFileField {
    // The getter and setter are held as member pointers, so one loop serves both grids, and What
    // names the grid in the notices.
    KV_FileName (Dravik_Chunk_Run::*Get)() const;
    void (Dravik_Chunk_Run::*Set)(const KV_FileName &);
    const char *What;
};
const RunFileField RunFileFields[] = {
    {&Dravik_Chunk_Run::GetElevation_File, &Dravik_Chunk_Run::SetElevation_File, "elevation grid"},
    {&Dravik_Chunk_Run::GetImpedance_File, &Dravik_Chunk_Run::SetImpedance_File, "ground impedance grid"},
};

// Whether the two files hold the same bytes.
bool SameBytes(const KV_FileName &a, const KV_FileName &b) {
    // Different sizes settle the question without opening either file. Two empty files are equal,
    // as the loop below does not run.
    const int64_t size = KV_FileUtils::GetFileSize(a);
    if (size != KV_FileUtils::GetFileSize(b))
        return false;
    KV_SeekableStreamSource first = KV_CreateFileStreamSource(a, 0);
    KV_SeekableStreamSource second = KV_CreateFileStreamSource(b, 0);
    // Compares in blocks of 65536 bytes, so large grids are not held in memory whole. A file of
    // 100000 bytes takes two rounds, 65536 and then 34464.
    std::vector<char> one(1 << 16), other(1 << 16);
    for (int64_t left = size; left > 0;) {
        const auto n = static_cast<int32_t>(std::min<int64_t>(left, static_cast<int64_t>(one.size())));
        first.Get(one.data(), n);
        second.Get(other.data(), n);
        if (!std::equal(one.begin(), one.begin() + n, other.begin()))
            return false;
        left -= n;
    }
    return true;
}

// The name the file takes beside the new case: a file named by the case's name takes the new
// case's name, any other keeps its own.
KV_FileName NameBesideTheNewCase(const KV_FileName &named, const KV_FileName &from, const KV_FileName &to) {
    // Names are compared without regard to case. When case "Old" becomes "New", "OLD.grd" turns
    // into "New.grd", while "terrain.grd" and a name with a folder part stay as they are.
    if (named.HasPath() || KV_ToUpper(named.GetBase()) != KV_ToUpper(from.GetBase()))
        return named;
    return KV_FileName(to.GetBase() + named.GetExtension());
}
} // namespace

// Copies the run's grids from the folder of the old case to that of the new one and updates the
// names in the run of the current case. Without a run, or without an old file name, there is
// nothing to take along.
void Dravik_TakeTheCasesOwnFilesAlong(const KV_FileName &from, const KV_FileName &to) {
    Dravik_Chunk_Run *run = Dravik_GetRun(*Dravik_GetCurrentCase());
    if (!run || from.IsNull())
        return;
    // Made absolute first, so that a case given by its bare file name still yields a folder.
    const KV_String fromFolder = KV_FileName(from.GetAbsolutePathName()).GetPath();
    const KV_String toFolder = KV_FileName(to.GetAbsolutePathName()).GetPath();
    for (const RunFileField &field : RunFileFields) {
        const KV_FileName named = (run->*field.Get)();
        // A file named with its whole path is read from there wherever the case is.
        if (named.IsNull() || named.IsPathAbsolute())
            continue;
        KV_FileName source = named;
        // A relative name counts from the folder of the case, not from the program's working
        // folder.
        source.MakeAbsolute(fromFolder);
        const KV_FileName renamed = NameBesideTheNewCase(named, from, to);
        KV_FileName target = renamed;
        target.MakeAbsolute(toFolder);
        // Passes over a grid that is not there, and one whose source and target are the same path,
        // which would mean copying a file onto itself. Paths differing only in case count as the
        // same.
        if (!KV_FileUtils::FileExists(source) ||
            KV_ToUpper(source.GetAbsolutePathName()) == KV_ToUpper(target.GetAbsolutePathName()))
            continue;
        // The name the run will get, replaced below if the grid has to take a free one. When an
        // identical file already lies at the target neither branch copies, but the run still takes
        // this name.
        KV_FileName taken = renamed;
        try {
            // A file of that name already there (an earlier version of the case, another terrain,
            // something else altogether) is the user's: it is kept, and unless it is this very grid
            // the grid goes beside it under a name of its own.
            if (KV_FileUtils::FileExists(target) && !SameBytes(source, target)) {
                // Should something else take the free name before the copy is made, the copy fails
                // instead of overwriting it, and the handler below reports that.
                const KV_FileName free = KV_FileUtils::InsureFilenameIsUnique(target);
                KV_FileUtils::Copy(source, free, KV_FileUtils::ActionIfDestExists_Fail);
                taken = KV_FileName(free.GetFileName());
                Dravik_GetCaseUserInterface().ShowNotice(
                    "The folder " + Quoted(toFolder) + " already holds a file named " +
                        Quoted(renamed.GetFileName()) + ", which is not this case's " + field.What +
                        ".  That file is kept as it is, and the case's own " + field.What + " " +
                        Quoted(source.GetAbsolutePathName()) + " was copied beside the case as " +
                        Quoted(taken.GetFileName()) + ", which the \"Run\" page now names.",
                    "Grid Copied Under Another Name", Dravik_NoticeType::Information);
            } else if (!KV_FileUtils::FileExists(target)) {
                KV_FileUtils::Copy(source, target, KV_FileUtils::ActionIfDestExists_Fail);
            }
        } catch (const KV_Exception &e) {
            Dravik_GetCaseUserInterface().ShowNotice("The file " + Quoted(source.GetAbsolutePathName()) +
                                                         " that the case's run reads could not be "
                                                         "copied beside the case to " +
                                                         Quoted(target.GetAbsolutePathName()) + ": " +
                                                         KV_ErrorAsOneLine(e) +
                                                         "  Copy it there before running the case.",
                                                     "File Not Copied", Dravik_NoticeType::Warning);
            // The run keeps its former name for this grid, and the loop still goes on to the next
            // one.
            continue;
        }
        // Reached after a copy or when an identical file was already in place, so the run is not
        // given a name whose copy failed.
        if (!(taken == named))
            (run->*field.Set)(taken);
    }
}

void Dravik_Subsystem_SaveAndLoad_RespondToOpenExistingCaseRequest(const KV_FileName &fileName) {
    Dravik_AsUserAction(Dravik_UserAction_OpenCase, [&] { Dravik_LoadOrImportCase(fileName); });
}

void Dravik_Subsystem_SaveAndLoad_RespondToWriteCaseAsXMLRequest() {
    Dravik_AsUserAction(Dravik_UserAction_SaveCaseAs, WriteCaseAsXML);
}

void Dravik_Subsystem_SaveAndLoad_RespondToBatchStartRequest(const KV_FileName &fileName) {
    // A batch run never asks: a value that cannot be read refuses the case.
    Dravik_AsUserAction(Dravik_UserAction_Startup, [&] {
        Dravik_LoadOrImportCase(fileName, Dravik_SaveAndLoad::UnreadableValuesOnOpen::Refuse);
    });
}
