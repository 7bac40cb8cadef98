// The release steps that assemble and publish files: the release folder, the distribution archive
// and the installer, the web release folder, the read-me, history and users-guide copies, and the
// source archive. Outside programs are started from argument vectors and found by the paths their
// settings give; folders the release deletes are checked first, so that a wrong setting or a
// planted link cannot make it remove the developer's own tree.

#include "KVF_DevelopmentSupport.h"

#include "KVF_DevelopmentSupportText.h"

#include "KVFO_ExportDocumentToText.h"
#include "KVFO_PrintDocument.h"
#include "KVF_DevelopmentSupport_TabWidthParser.h"
#include "KVF_Help.h"
#include "KVF_HelpFormattingDoc.h"
#include "KVF_MessageDialogBox.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_FilenameIterator.h"
#include "KV_Format.h"
#include "KV_Process.h"
#include "KV_ProgressReportService.h"
#include "KV_RandomGenerator.h"
#include "KV_Sleep.h"
#include "KV_SystemPath.h"
#include "KV_Utf8Text.h"

#include <w32_kernel.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {
using namespace KVF_DevelopmentSupportText;
using Settings = KVF_DevelopmentSupportSettings;

bool EndsWithSeparator(const KV_String &s) {
    return !s.IsEmpty() && (s.GetLastChar() == '/' || s.GetLastChar() == '\\');
}

// The folder's real location, links and ".." resolved as far as the folder exists.
fs::path RealPath(const fs::path &p) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? fs::absolute(p).lexically_normal() : real;
}

// Whether the folder is the other one or lies above it.
bool Contains(const fs::path &folder, const fs::path &other) {
    auto f = folder.begin(), o = other.begin();
    for (; f != folder.end(); ++f, ++o) {
        if (f->empty())
            continue;
        if (o == other.end() || *f != *o)
            return false;
    }
    return true;
}

void Delete(const KV_FileName &file) {
    KV_FileUtils::SafeDelete(file);
}

// Every file whose name matches the pattern anywhere under the folder.
std::vector<KV_FileName> FilesUnder(const KV_String &folder, const KV_String &pattern) {
    std::vector<KV_FileName> files;
    if (!KV_FileUtils::DirectoryExists(folder))
        return files;
    for (auto it = KV_GetFilenameIterator(folder, pattern,
                                          KV_FilenameIterator_Recursive | KV_FilenameIterator_FilesOnly);
         it.IsValid(); it.Increment())
        files.push_back(it.Value().GetName());
    return files;
}

// The source staging folder: made with an exclusive create, so nothing planted under a predictable
// name is ever used.
KV_String CreateStagingDirectory() {
    const fs::path temporary = KV_SystemPath(KV_FileUtils::GetTemporaryDirectory());
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const uint32_t n = KV_Random(1000000u);
        const fs::path candidate = temporary / ("Source" + std::to_string(n) + ".tmp");
        std::error_code ec;
        if (fs::create_directory(candidate, ec) && !ec)
            return KV_ProgramPathName(candidate) + "/";
    }
    throw KV_Exception("Cannot create folder",
                       KV_Format("No new source staging folder could be made in \"{$1}\".",
                                 KV_FileUtils::GetTemporaryDirectory()));
}
} // namespace

// --- checked deletion and outside programs ------------------------------------------------------

void KVF_DevelopmentSupportManager::DeleteComputedDirectory(const KV_String &directory) {
    if (directory.IsEmpty())
        throw KV_Exception("Refused to delete folder",
                           "The release computed an empty folder name to delete.");
    fs::path path = fs::absolute(KV_SystemPath(directory)).lexically_normal();
    if (!path.has_filename())
        path = path.parent_path();
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status))
        return; // deleting never fails: nothing there is nothing to delete
    if (fs::is_symlink(status)) {
        fs::remove(path, ec); // the link itself, never what it points to
        return;
    }
    const fs::path real = RealPath(path);
    const char *home = std::getenv("HOME");
    const fs::path develop = RealPath(KV_SystemPath(GetDevelopDirectory()));
    const fs::path program = RealPath(KV_SystemPath(KV_GetContainingExecutableFileName().GetPathName()));
    const bool refused = real == real.root_path() || (home && *home && real == RealPath(home)) ||
                         Contains(real, develop) || Contains(real, program);
    if (refused)
        throw KV_Exception(
            "Refused to delete folder",
            KV_Format("The folder \"{$1}\" is a root, the home folder, or holds the develop folder "
                      "or the running program, and is not deleted.",
                      KV_PathForMessage(real)));
    // remove_all removes links found inside the tree and does not follow them.
    fs::remove_all(path, ec);
}

void KVF_DevelopmentSupportManager::RunOutsideProgram(const KV_String &program,
                                                      const std::vector<KV_String> &arguments) {
    std::vector<std::string> argv{Str(program)};
    for (const KV_String &a : arguments)
        argv.push_back(Str(a));
    const int32_t returnCode = KV_ExecuteProcess(Kv(W32SI_BuildCommandLine(argv)));
    if (returnCode != 0)
        throw KV_Exception("Outside program failed",
                           KV_Format("\"{$1}\" ended with the exit code {$2} in \"{$3}\".", program,
                                     returnCode, KV_FileUtils::GetCurrentDirectoryA()));
}

// --- copying ------------------------------------------------------------------------------------

void KVF_DevelopmentSupportManager::CopyFiles(const KV_String &patternText, KV_String from, KV_String to) {
    KV_String pattern = patternText;
    const int32_t slash =
        std::max(pattern.FindIndexOfLastOccurrence('/'), pattern.FindIndexOfLastOccurrence('\\'));
    if (slash >= 0) {
        if (!from.IsEmpty() && !EndsWithSeparator(from))
            from += "/";
        if (!to.IsEmpty() && !EndsWithSeparator(to))
            to += "/";
        const KV_String folder = pattern.Left(slash + 1);
        from += folder;
        to += folder;
        pattern = pattern.Remainder(slash + 1);
    }
    std::vector<KV_FilenameIterator_FileInfo> files;
    if (KV_FileUtils::DirectoryExists(from))
        for (auto it = KV_GetFilenameIterator(from, pattern, KV_FilenameIterator_FilesOnly); it.IsValid();
             it.Increment())
            files.push_back(it.Value());
    KV_ProgressReportService_Task task("Copying " + patternText + " from " + from + " to " + to,
                                       int32_t(files.size()));
    for (const KV_FilenameIterator_FileInfo &file : files) {
        KV_FileName destination(to + file.GetName().GetFileName());
        KV_FileUtils::SafeCopy(file.GetName(), destination);
        task.IncrementNumStepsComplete();
    }
}

void KVF_DevelopmentSupportManager::ReleaseFiles(const KV_String &pattern) {
    CopyFiles(pattern, GetReleaseFilesRootDirectory(), GetReleaseDirectory());
}

void KVF_DevelopmentSupportManager::ChangeToDevelopDirectory() {
    KV_FileUtils::SetCurrentDirectoryA(GetDevelopDirectory());
}

void KVF_DevelopmentSupportManager::ChangeToReleaseDirectory() {
    KV_FileUtils::SafeCreateDirectory(GetReleaseDirectory());
    KV_FileUtils::SetCurrentDirectoryA(GetReleaseDirectory());
}

// --- the release folder ---------------------------------------------------------------------------

void KVF_DevelopmentSupportManager::DeleteReleaseDirectory() {
    KV_ProgressReportService_Task task("Deleting release directory");
    ChangeToDevelopDirectory();
    DeleteComputedDirectory(GetReleaseDirectory());
}

void KVF_DevelopmentSupportManager::RemoveOldWebReleaseDirectory() {
    KV_ProgressReportService_Task task("Remove old web release directory");
    const KV_String site = GetReleasedWebSiteDirectory();
    if (!KV_FileUtils::DirectoryExists(site))
        return;
    std::vector<KV_String> old;
    for (auto it = KV_GetFilenameIterator(site, GetWebReleaseDirectoryNamePrefix() + "*",
                                          KV_FilenameIterator_DirectoriesOnly);
         it.IsValid(); it.Increment())
        old.push_back(it.Value().GetName().GetPathName());
    for (const KV_String &folder : old)
        DeleteComputedDirectory(folder);
}

void KVF_DevelopmentSupportManager::CreateNewWebReleaseDirectory() {
    KV_FileUtils::CreateDirectoryChain(GetLowerCasedWebReleaseDirectory(), KV_FileUtils::ActionIfError_Throw);
}

void KVF_DevelopmentSupportManager::WriteReleaseFiles_ApplicationFile(KV_StringStream &s) {
    s << GetAppName() << ".exe\n";
}

void KVF_DevelopmentSupportManager::WriteReleaseFiles_ReadmeFile(KV_StringStream &s) {
    s << GetReadmeFileName() << "\n";
}

void KVF_DevelopmentSupportManager::WriteReleaseFiles_HistoryFile(KV_StringStream &s) {
    s << GetHistoryFileName() << "\n";
}

void KVF_DevelopmentSupportManager::WriteReleaseFiles_Documentation(KV_StringStream &s) {
    s << "Documentation/*\n";
}

void KVF_DevelopmentSupportManager::WriteReleaseFiles(KV_StringStream &s) {
    WriteReleaseFiles_ApplicationFile(s);
    WriteReleaseFiles_ReadmeFile(s);
    WriteReleaseFiles_HistoryFile(s);
    WriteReleaseFiles_Documentation(s);
}

void KVF_DevelopmentSupportManager::CopyFilesToReleaseDirectory() {
    KV_StringStream patterns;
    WriteReleaseFiles(patterns);
    const std::vector<std::string> lines = SplitLines(Str(patterns));
    KV_ProgressReportService_Task task("Copying files to release directory", int32_t(lines.size()));
    for (const std::string &line : lines) {
        if (!line.empty()) // an empty line names no files
            ReleaseFiles(Kv(line));
        task.IncrementNumStepsComplete();
    }
}

// --- the distribution archive and the installer -------------------------------------------------

KV_String KVF_DevelopmentSupportManager::CreateDistributionZipFile() {
    KV_ProgressReportService_Task task("Creating distribution zip file");
    RunOutsideProgram(Settings::GetProgram(Settings::ArchiverProgram, "archiver"), {"-rP", "temp.zip", "*"});
    return "temp.zip";
}

void KVF_DevelopmentSupportManager::UpdateInstallationFile() {
    KV_ProgressReportService_Task task("Updating installation file");
    ChangeToReleaseDirectory();
    const KV_String archive = CreateDistributionZipFile();
    const KV_String installer = GetInstallationFileFilename();
    CreateInstallationFile(archive, installer);
    KV_FileUtils::SafeCopy(KV_FileName(installer),
                           KV_FileName(GetLowerCasedWebReleaseDirectory() + installer));
    Delete(KV_FileName(archive));
    Delete(KV_FileName(installer));
}

void KVF_DevelopmentSupportManager::CreateInstallationFile(const KV_String &zipFile,
                                                           const KV_String &installFile) {
    KV_ProgressReportService_Task task("Creating self-extracting installation file");
    const KV_String responseFile = "TempRes342x.dat";
    KV_StringStream response;
    response << "-win32\n";
    response << "-d " << GetDefaultInstallationRootDirectory() << "\n";
    response << "-st \"Installing " << GetAppName() << "\"\n";
    if (KV_FileUtils::FileExists(KV_FileName(GetAppIconFilePathName())))
        response << "-i \"" << GetAppIconFilePathName() << "\"\n";
    response << "-overwrite\n";
    // The response file carries the builder's command line, whose names the system reads in UTF-8.
    KV_SaveStringAsFile(KV_CodePageTextToUtf8(response), responseFile);
    RunOutsideProgram(Settings::GetProgram(Settings::InstallerBuilderProgram, "installer builder"),
                      {zipFile, "@" + responseFile});
    KV_FileName built(zipFile);
    built.SetExtension("exe");
    KV_FileUtils::SafeCopy(built, KV_FileName(installFile));
    Delete(KV_FileName(zipFile));
    if (built.GetPathName() != KV_FileName(installFile).GetPathName())
        Delete(built);
    Delete(KV_FileName(responseFile));
}

// --- copies for the web release folder ------------------------------------------------------------

void KVF_DevelopmentSupportManager::CopyReadmeFileToWebSite() {
    KV_ProgressReportService_Task task("Copying readme file to website");
    const KV_FileName file(GetReleaseDirectory() + GetReadmeFileName());
    if (KV_FileUtils::FileExists(file))
        KV_FileUtils::SafeCopy(file, KV_FileName(GetLowerCasedWebReleaseDirectory() + GetReadmeFileName()));
}

void KVF_DevelopmentSupportManager::CopyHistoryFileToWebSite() {
    KV_ProgressReportService_Task task("Copying history file to website");
    const KV_FileName file(GetReleaseDirectory() + GetHistoryFileName());
    if (KV_FileUtils::FileExists(file))
        KV_FileUtils::SafeCopy(file, KV_FileName(GetLowerCasedWebReleaseDirectory() + GetHistoryFileName()));
}

void KVF_DevelopmentSupportManager::CopyUsersGuideToWebSite() {
    if (!KVF_Help_HelpAvailable())
        return;
    KV_ProgressReportService_Task task("Copying users guide to website");
    const KVFO_Document guide = KVF_Help_GetHelpFormattingDoc();
    WriteDocument_TextFormat(guide, KV_FileName(GetLowerCasedWebReleaseDirectory() +
                                                Lower(GetReleasedUsersGuideFileName_TextFormat())));
    WriteDocument_PDFFormat(guide, KV_FileName(GetLowerCasedWebReleaseDirectory() +
                                               Lower(GetReleasedUsersGuideFileName_PDFFormat())));
}

void KVF_DevelopmentSupportManager::WriteDocument_TextFormat(const KVFO_Document &document,
                                                             const KV_FileName &file) {
    KV_ProgressReportService_Task task("Creating text version of document");
    KVFO_ExportDocumentToText(document, file);
}

void KVF_DevelopmentSupportManager::WriteDocument_PDFFormat(const KVFO_Document &document,
                                                            const KV_FileName &file) {
    KV_ProgressReportService_Task task("Creating PDF version of document");
    const KV_FileName temporary(Settings::GetDirectory(Settings::DesktopDirectory) + "kvdev_temp.pdf");
    KVF_MessageDialogBox box("When print dialog box appears, create a PDF document on the desktop named \"" +
                                 temporary.GetPathName() + "\".",
                             "Preparing to Create PDF Version of Document",
                             KVF_SimpleMessageDialogBox::PredefinedBitmap_Information,
                             KVF_MessageDialogBox::SelectedButton_OK, false);
    box.Run();
    // The print job itself names the temporary file as its output, and the file must be a PDF
    // before it is published: a cancelled or failed print never publishes stale contents.
    Delete(temporary);
    KVFO_PrintDocumentOptions options;
    options.OutputFile = temporary;
    KVFO_PrintDocument(document, options);
    const double limitSeconds = std::atof(Settings::Get(Settings::PrintedDocumentWaitSeconds).GetCharPtr());
    const uint64_t start = GetTickCount64();
    while (!KV_FileUtils::CanBeOpenedForReading(temporary)) {
        if (double(GetTickCount64() - start) / 1000.0 >= limitSeconds)
            throw KV_Exception("Printed document missing",
                               KV_Format("The printed document \"{$1}\" did not appear within {$2} seconds.",
                                         temporary.GetPathName(), limitSeconds));
        KV_Sleep(KV_ElapsedTime(1000));
        task.Update();
    }
    if (!KV_LoadFileIntoString(temporary).BeginsWith("%PDF-"))
        throw KV_Exception(
            "Printed document is no PDF",
            KV_Format("The printed document \"{$1}\" is not a PDF file.", temporary.GetPathName()));
    KV_FileUtils::SafeCopy(temporary, file);
}

// --- the source release ---------------------------------------------------------------------------

KV_String KVF_DevelopmentSupportManager::GetSourceCodeHeader(SourceCodeFileGroupType) const {
    return KV_String();
}

void KVF_DevelopmentSupportManager::AddSourceCodeHeader(KV_String &text, SourceCodeFileGroupType group) {
    text = GetSourceCodeHeader(group) + text;
}

KV_String KVF_DevelopmentSupportManager::CreateStandardSourceCodeHeader(const KV_String &firstYear,
                                                                        const KV_String &holder) const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const KV_String thisYear = KV_Format("{$1}", local.tm_year + 1900);
    const KV_String years = firstYear == thisYear ? thisYear : firstYear + "-" + thisYear;
    return "\n// Copyright (c) " + years + " " + holder + ". All rights reserved.\n\n";
}

void KVF_DevelopmentSupportManager::ExpandTabs(KV_String &text, const KV_String &extension) {
    text = KVF_DevelopmentSupport_TabWidthParser::GetAssociatedParser(extension).ExpandTabs(text);
}

void KVF_DevelopmentSupportManager::ProcessReleaseSourceCodeFile(const KV_FileName &file,
                                                                 SourceCodeFileGroupType group) {
    KV_String text = KV_LoadFileIntoString(file);
    AddSourceCodeHeader(text, group);
    KV_String extension = file.GetExtension();
    if (extension.BeginsWith("."))
        extension = extension.Remainder(1);
    ExpandTabs(text, extension);
    KV_SaveStringAsFile(text, file.GetPathName());
}

void KVF_DevelopmentSupportManager::ReleaseSourceCode() {
    KV_ProgressReportService_Task task("Releasing source code");
    const KV_String staging = CreateStagingDirectory();
    const KV_String tree = staging + GetAppName() + "Source/";
    try {
        KV_FileUtils::SafeCopyDirectory(GetLibrarySourceDirectory(), tree + "KVLib");
        KV_FileUtils::SafeCopyDirectory(GetProjectSpecificSourceDirectory(), tree + GetAppName());
        CopyFiles("*.mak,*.kvdevprj", GetDevelopDirectory(), tree);
        // Private extensions never leave the developer's machine.
        std::vector<fs::path> privateEntries;
        for (const auto &entry : fs::recursive_directory_iterator(KV_SystemPath(tree)))
            if (entry.path().filename().string().find("Extension_Private") != std::string::npos)
                privateEntries.push_back(entry.path());
        for (const fs::path &p : privateEntries) {
            std::error_code ec;
            fs::remove_all(p, ec);
        }
        const std::vector<KV_FileName> libraryFiles = FilesUnder(tree + "KVLib", "*.cpp,*.cc,*.h");
        const std::vector<KV_FileName> projectFiles = FilesUnder(tree + GetAppName(), "*.cpp,*.cc,*.h");
        {
            KV_ProgressReportService_Task files("Releasing source code - processing files",
                                                int32_t(libraryFiles.size() + projectFiles.size()));
            for (const KV_FileName &f : libraryFiles) {
                ProcessReleaseSourceCodeFile(f, LibrarySourceFile);
                files.IncrementNumStepsComplete();
            }
            for (const KV_FileName &f : projectFiles) {
                ProcessReleaseSourceCodeFile(f, ProjectSourceFile);
                files.IncrementNumStepsComplete();
            }
        }
        const KV_String previous = KV_FileUtils::GetCurrentDirectoryA();
        KV_FileUtils::SetCurrentDirectoryA(staging);
        try {
            RunOutsideProgram(Settings::GetProgram(Settings::FileTimeProgram, "file-time tool"),
                              {"-D", "-s", "*"});
            KV_ProgressReportService_Task zip("Releasing source code - creating zip file");
            RunOutsideProgram(Settings::GetProgram(Settings::ArchiverProgram, "archiver"),
                              {"-rP", GetSourceCodeFileName(), GetAppName() + "Source/*"});
        } catch (...) {
            KV_FileUtils::SetCurrentDirectoryA(previous);
            throw;
        }
        KV_FileUtils::SetCurrentDirectoryA(previous);
        KV_FileUtils::SafeCopy(KV_FileName(staging + GetSourceCodeFileName()),
                               KV_FileName(GetLowerCasedWebReleaseDirectory() + GetSourceCodeFileName()));
    } catch (...) {
        DeleteComputedDirectory(staging);
        throw;
    }
    DeleteComputedDirectory(staging);
}
