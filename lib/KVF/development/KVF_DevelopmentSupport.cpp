/*
 * Runs the release of a program from its own start-up: a callback registered during static
 * initialization looks for the command-line option and hands over to the operation runner. The
 * runner creates one manager, calls Release on it and leaves by an exception whether the release
 * succeeded or not. Release calls the steps in a fixed order, and they share the build number and
 * the what's-new text held in the manager. Steps report failure by throwing, which skips the
 * remaining steps and ends in the error report file and exit code. Paths are put together by plain
 * concatenation, which works because the folder getters end their results with a slash.
 */
#include "KVF_DevelopmentSupport.h"

#include "KVF_DevelopmentSupportText.h"

#include "KVF_Application.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Array.h"
#include "KV_CommandLine.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_InitializationService.h"
#include "KV_ProgressReportService.h"
#include "KV_Registry.h"

#include <cctype>
#include <charconv>
#include <string>
#include <vector>

namespace {
using namespace KVF_DevelopmentSupportText;
using IS = KV_InitializationService;
using Settings = KVF_DevelopmentSupportSettings;

KV_OneParameterFlagCommandLineElement DevelopmentSupportCommandLineOption("DevelopmentSupport", "");

KVF_DevelopmentSupportManager *DefaultCreateManagerCallback() {
    return new KVF_DevelopmentSupportManager;
}

// Initialized with a constant address, so it is set before any constructor of a static object
// runs. A program can therefore replace it from its own static initializer without the default
// being put back later.
KVF_DevelopmentSupportManager *(*CreateManagerCallback)() = &DefaultCreateManagerCallback;

// The verb completes the sentence "Error occurred while ... application" in the error report. A
// new operation needs its own case, as anything that leaves the switch reads as "releasing".
const char *OperationVerb(KVF_DevelopmentSupportOperationType operation) {
    switch (operation) {
    case KVF_DevelopmentSupport_ReleaseOperation:
        break;
    }
    return "releasing";
}

// Either separator, and the separator at the end.
KV_String AsDirectory(KV_String folder) {
    // An empty folder stays empty instead of turning into "/", which would be the file system's
    // root. For example, "C:\work" becomes "C:/work/", and "/work/" comes back unchanged.
    std::string s = Str(folder);
    for (char &c : s)
        if (c == '\\')
            c = '/';
    if (!s.empty() && s.back() != '/')
        s += '/';
    return Kv(s);
}

// Only spaces count as blank, and an empty line is blank too. A line holding a tab is text and
// therefore does not end a paragraph of the history file.
bool IsBlankLine(const std::string &line) {
    for (char c : line)
        if (c != ' ')
            return false;
    return true;
}

// Deliberately wider than an integer needs: the whole run of such characters is collected and must
// then parse completely. So "12.5" is rejected as a unit instead of being read as 12. The cast is
// needed because isdigit is undefined for negative char values.
bool IsNumberChar(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' || c == 'E' ||
           c == 'e';
}

} // namespace

void KVF_DevelopmentSupport_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    // The service calls this for its stages in turn, so other stages have to pass through
    // untouched. At the right stage a parameter other than "release", compared without regard to
    // case, also does nothing and start-up goes on.
    if (stage != IS::Stage_InitializeInteractive || !DevelopmentSupportCommandLineOption.WasPresent())
        return;
    KV_String parameter = DevelopmentSupportCommandLineOption.GetFirstParameterText();
    parameter.ToLower();
    // This call does not return; it ends in an exception that has to travel up through the
    // initialization service.
    if (parameter == "release")
        KVF_PerformDevelopmentSupportOperation(KVF_DevelopmentSupport_ReleaseOperation);
}

namespace {
// Registered during static initialization, together with the command-line option.
struct RegisterAtStaticInitialization {
    RegisterAtStaticInitialization() { IS::Register(&KVF_DevelopmentSupport_InitializationServiceCallback); }
} TheRegistration;
} // namespace

// --- settings ----------------------------------------------------------------------------------

KV_String KVF_DevelopmentSupportSettings::Get(const Setting &setting) {
    // A key present in the store wins over the computed defaults below. When the store is not
    // usable, or lacks the key, the lookup falls through to them.
    if (KV_ApplicationConfigurationRegistryUsable()) {
        const KV_RegistryFolder *folder = KV_AppConfigRegistry_GetNamedTopicConfigFolder(TopicName);
        if (folder->DoesExist(setting.Key))
            return KV_GetString(folder, setting.Key, setting.Default);
    }
    // The setting is recognized by its address, not its key, so callers must pass the static
    // member itself. A copy of ReleaseDirectoryName would miss this test and yield its empty
    // default.
    if (&setting == &ReleaseDirectoryName)
        return KV_GetApplicationMetrics()->GetAppWebName();
    if (&setting == &DesktopDirectory)
        return KV_FileUtils::GetDesktopDirectory();
    return setting.Default;
}

KV_String KVF_DevelopmentSupportSettings::GetDirectory(const Setting &setting) {
    return AsDirectory(Get(setting));
}

KV_String KVF_DevelopmentSupportSettings::GetProgram(const Setting &setting, const KV_String &purpose) {
    const KV_String program = Get(setting);
    // The emptiness test comes first so that the first character is read only when there is one.
    // Requiring a leading slash keeps the result independent of the current folder and of any
    // search path.
    if (program.IsEmpty() || program[0] != '/')
        throw KV_Exception("Outside program not configured",
                           KV_Format("The {$1} is not configured: the setting \"{$2}\" of the options topic "
                                     "\"{$3}\" must give the program's absolute path (it reads \"{$4}\").",
                                     purpose, setting.Key, TopicName, program));
    if (!KV_FileUtils::FileExists(KV_FileName(program)))
        throw KV_Exception(
            "Outside program not found",
            KV_Format("The {$1} \"{$2}\" (setting \"{$3}\") does not exist.", purpose, program, setting.Key));
    return program;
}

// --- the manager's data and folders --------------------------------------------------------------

KV_String KVF_DevelopmentSupportManager::GetAppName() const {
    return KV_GetApplicationMetrics()->GetAppName();
}

KV_String KVF_DevelopmentSupportManager::GetAppVersion() const {
    return KV_GetApplicationMetrics()->GetAppVersion();
}

int32_t KVF_DevelopmentSupportManager::GetBuildNumber() const {
    // The number starts at -999, so asking for it before ParseAppBuildNumber or SetBuildNumber has
    // supplied a positive one ends in this exception instead of a wrong number in a released file.
    if (BuildNumber <= 0)
        throw KV_Exception("Build number not read",
                           KV_Format("The build number {$1} is not a released build's number.", BuildNumber));
    return BuildNumber;
}

KV_String KVF_DevelopmentSupportManager::GetDevelopDirectory() const {
    return AsDirectory(KV_GetApplicationMetrics()->GetHomeDirectory());
}

// The release folder is a sibling of the develop folder: "/work/demo/" gives
// "/work/demo/../Release/". The ".." stays in the text, so this path should not be compared as a
// string with one written without it.
KV_String KVF_DevelopmentSupportManager::GetReleaseDirectory() const {
    return AsDirectory(GetDevelopDirectory() + "../Release/");
}

KV_String KVF_DevelopmentSupportManager::GetProjectSpecificSourceDirectory() const {
    return GetDevelopDirectory() + "source/";
}

KV_String KVF_DevelopmentSupportManager::GetProjectSpecificDocsSourceDirectory() const {
    return GetProjectSpecificSourceDirectory() + "docs/";
}

KV_String KVF_DevelopmentSupportManager::GetProjectSpecificIconDirectory() const {
    return GetProjectSpecificSourceDirectory() + "icons/";
}

KV_String KVF_DevelopmentSupportManager::GetLibrarySourceDirectory() const {
    return Settings::GetDirectory(Settings::LibrarySourceDirectory);
}

KV_String KVF_DevelopmentSupportManager::GetLibraryDocsSourceDirectory() const {
    return GetLibrarySourceDirectory() + "docs/";
}

// With the default root and the web name "demo" this gives "/work/www/templates/demo/released/".
// The release directory name is a single setting shared with GetReleasedWebSiteDirectory, so
// changing it moves both.
KV_String KVF_DevelopmentSupportManager::GetReleasedWebPageTemplatesDirectory() const {
    return Settings::GetDirectory(Settings::ReleasedWebPageTemplatesRoot) +
           AsDirectory(Settings::Get(Settings::ReleaseDirectoryName)) + "released/";
}

KV_String KVF_DevelopmentSupportManager::GetReleasedWebSiteDirectory() const {
    return Settings::GetDirectory(Settings::ReleasedWebSitesRoot) +
           AsDirectory(Settings::Get(Settings::ReleaseDirectoryName));
}

KV_String KVF_DevelopmentSupportManager::GetUsersGuideSourcePathName() const {
    return GetProjectSpecificDocsSourceDirectory() + GetAppName() + " Users Guide.rxl";
}

KV_String KVF_DevelopmentSupportManager::GetRequiredHardDriveSpaceFilePathName() const {
    return GetProjectSpecificDocsSourceDirectory() + GetAppName() + "_RequiredHardDriveSpace_Text.rxl";
}

KV_String KVF_DevelopmentSupportManager::GetAppIconFilePathName() const {
    return GetProjectSpecificIconDirectory() + GetAppName() + "_MainIcon.ico";
}

KV_String KVF_DevelopmentSupportManager::GetReadmeFileName() const {
    return KV_GetApplicationMetrics()->GetReadMeFileName();
}

KV_String KVF_DevelopmentSupportManager::GetHistoryFileName() const {
    return KV_GetApplicationMetrics()->GetVersionHistoryFileName();
}

KV_String KVF_DevelopmentSupportManager::GetReleasedUsersGuideFileName_TextFormat() const {
    return GetAppName() + "_users_guide.txt";
}

KV_String KVF_DevelopmentSupportManager::GetReleasedUsersGuideFileName_PDFFormat() const {
    return GetAppName() + "_users_guide.pdf";
}

KV_String KVF_DevelopmentSupportManager::GetWebReleaseDirectoryNamePrefix() {
    return GetAppName() + "_Build";
}

// For the application "Demo" and build 118 the name is "Demo_Build118". It depends on the build
// number, which is why the number has to be parsed before any step asks for the web release
// folder.
KV_String KVF_DevelopmentSupportManager::GetWebReleaseDirectoryName() {
    return GetWebReleaseDirectoryNamePrefix() + KV_Format("{$1}", BuildNumber);
}

KV_String KVF_DevelopmentSupportManager::GetWebReleaseDirectory() {
    return GetReleasedWebSiteDirectory() + GetWebReleaseDirectoryName() + "/";
}

KV_String KVF_DevelopmentSupportManager::LowerCasedBelow(const KV_String &path, const KV_String &folder) {
    // A path outside the folder is returned unchanged, which can happen when a derived manager
    // overrides one of the two getters. Otherwise only the tail changes:
    // "/webs/Demo/Demo_Build118/" below "/webs/Demo/" becomes "/webs/Demo/demo_build118/".
    if (!path.BeginsWith(folder))
        return path;
    KV_String below = path.Remainder(folder.GetLength());
    below.ToLower();
    return folder + below;
}

KV_String KVF_DevelopmentSupportManager::GetLowerCasedWebReleaseDirectory() {
    return LowerCasedBelow(GetWebReleaseDirectory(), GetReleasedWebSiteDirectory());
}

KV_String KVF_DevelopmentSupportManager::GetReleasedWebPageTemplatePathName(const KV_String &name) const {
    KV_String lower = name;
    lower.ToLower();
    return GetReleasedWebPageTemplatesDirectory() + lower;
}

KV_String KVF_DevelopmentSupportManager::GetReleaseFilesRootDirectory() const {
    return GetDevelopDirectory();
}

KV_String KVF_DevelopmentSupportManager::GetInstallationFileFilename() {
    return "Install_" + GetAppName() + ".exe";
}

// Unlike the folder getters, this names a folder with a backslash and has no separator at its end,
// so a file name cannot simply be appended to it.
KV_String KVF_DevelopmentSupportManager::GetDefaultInstallationRootDirectory() {
    return "c:\\" + GetAppName();
}

KV_String KVF_DevelopmentSupportManager::GetSourceCodeFileName() const {
    return GetAppName() + "Source.zip";
}

KV_String KVF_DevelopmentSupportManager::GetAppBuildNumberFileName() {
    return GetProjectSpecificSourceDirectory() + GetAppName() + "_Version.h";
}

KV_String KVF_DevelopmentSupportManager::GetLibraryBuildNumberFileName() {
    return GetLibrarySourceDirectory() + "KV_LibraryInfo.cpp";
}

KV_ReadOnlyIterator<KV_AbsoluteURI> KVF_DevelopmentSupportManager::GetContextSourceSearchPath() {
    // The list is built on the first call and kept. The flag prevents a second call from appending
    // the folders again, which could also move the vector's storage while an earlier iterator
    // still points into it. Folder settings changed after the first call have no effect on this
    // manager.
    if (!ContextSourceSearchPathBuilt) {
        for (const KV_String &folder :
             {GetProjectSpecificSourceDirectory(), GetProjectSpecificDocsSourceDirectory(),
              GetLibrarySourceDirectory(), GetLibraryDocsSourceDirectory()})
            ContextSourceSearchPath.push_back(KV_AbsoluteURI(KV_FileName(folder + "dummy.txt")));
        ContextSourceSearchPathBuilt = true;
    }
    return KV_ReadOnlyIterator<KV_AbsoluteURI>(new KV_ArrayIteratorReference<KV_AbsoluteURI>(
        ContextSourceSearchPath.data(), int32_t(ContextSourceSearchPath.size())));
}

// --- the release procedure ------------------------------------------------------------------

void KVF_DevelopmentSupportManager::Release() {
    // Parsing comes first because later folder names contain the number. The history update
    // follows, since it rewrites the history file and sets the what's-new text that
    // GetWhatIsNewText returns. An exception in a step before the increments leaves both
    // build-number files as they were, so a repeated run releases under the same number.
    ParseAppBuildNumber();
    UpdateHistoryFile();
    DeleteReleaseDirectory();
    RemoveOldWebReleaseDirectory();
    CreateNewWebReleaseDirectory();
    CopyFilesToReleaseDirectory();
    UpdateInstallationFile();
    CopyReadmeFileToWebSite();
    CopyHistoryFileToWebSite();
    CopyUsersGuideToWebSite();
    if (SourceCodeShouldBeReleased())
        ReleaseSourceCode();
    UpdateWebPage();
    PrepareReleaseNotificationEmail();
    // The build number is raised only once everything is written, so the released build carries
    // the number the version header held at the start.
    IncrementAppBuildNumber();
    IncrementLibraryBuildNumber();
    if (!KeepReleaseDirectory())
        DeleteReleaseDirectory();
}

// --- build numbers ----------------------------------------------------------------------------

void KVF_DevelopmentSupportManager::ProcessBuildNumberLine(KV_String &text, const KV_String &name,
                                                           BuildNumberLineActionType action) {
    // The first occurrence of the key counts. The name is "App" or "Library", giving for instance
    // "#define AppBuildNumber"; the two files are told apart by it.
    const std::string key = "#define " + Str(name) + "BuildNumber";
    std::string s = Str(text);
    const size_t at = s.find(key);
    // A file without the line cannot be released; this is the release's failure, reported in its
    // error report, not an assertion that might end the program without one.
    if (at == std::string::npos)
        throw KV_Exception(
            "Build number line missing",
            KV_Format("The line \"{$1}\" followed by the build number was not found.", Kv(key)));
    size_t begin = at + key.size();
    // Line ends are skipped along with blanks, so the number may also stand on a following line.
    while (begin < s.size() && (s[begin] == ' ' || s[begin] == '\t' || s[begin] == '\n' || s[begin] == '\r'))
        ++begin;
    size_t end = begin;
    while (end < s.size() && IsNumberChar(s[end]))
        ++end;
    int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(s.data() + begin, s.data() + end, value, 10);
    // Three cases fail here: no number characters at all, a value outside 32 bits, and characters
    // left over after the digits. A leading plus sign fails as well, because from_chars does not
    // accept one.
    if (begin == end || ec != std::errc() || ptr != s.data() + end)
        throw KV_Exception("Build number unreadable",
                           KV_Format("The build number \"{$1}\" after \"{$2}\" is not a 32-bit integer.",
                                     Kv(s.substr(begin, end - begin)), Kv(key)));
    // Parsing stores the value in the manager and leaves the text alone. Incrementing does the
    // reverse: BuildNumber keeps the released number, so names computed after the increment still
    // refer to this release.
    if (action == ParseBuildNumber) {
        BuildNumber = value;
        return;
    }
    // The sum is formed in 64 bits so that a value near the 32-bit limit does not overflow. Only
    // the digits are replaced; everything around them in the file is kept.
    s.replace(begin, end - begin, std::to_string(int64_t(value) + 2));
    text = Kv(s);
}

void KVF_DevelopmentSupportManager::ParseAppBuildNumber() {
    KV_ProgressReportService_Task task("Parse app build number");
    KV_String text = KV_LoadFileIntoString(GetAppBuildNumberFileName());
    ProcessBuildNumberLine(text, "App", ParseBuildNumber);
}

void KVF_DevelopmentSupportManager::IncrementAppBuildNumberLine(KV_String &text) {
    ProcessBuildNumberLine(text, "App", IncrementBuildNumber);
}

void KVF_DevelopmentSupportManager::IncrementLibraryBuildNumberLine(KV_String &text) {
    ProcessBuildNumberLine(text, "Library", IncrementBuildNumber);
}

void KVF_DevelopmentSupportManager::IncrementAppBuildNumber() {
    KV_ProgressReportService_Task task("Incrementing app build number");
    const KV_String file = GetAppBuildNumberFileName();
    // The file is read again instead of reusing the text from the parse step, so changes made to
    // it during the release are not overwritten with older content.
    KV_String text = KV_LoadFileIntoString(file);
    IncrementAppBuildNumberLine(text);
    KV_SaveStringAsFile(text, file);
}

void KVF_DevelopmentSupportManager::IncrementLibraryBuildNumber() {
    KV_ProgressReportService_Task task("Incrementing library build number");
    const KV_String file = GetLibraryBuildNumberFileName();
    KV_String text = KV_LoadFileIntoString(file);
    IncrementLibraryBuildNumberLine(text);
    KV_SaveStringAsFile(text, file);
}

// --- the version history ------------------------------------------------------------------------

bool KVF_DevelopmentSupportManager::UpdateHistoryFile_IsReleaseLine(const KV_String &line) {
    // The trailing space matters: "Versioning changed" is a note, "Version 1.2" is a header. The
    // match is at the start of the line, so an indented note beginning with the word is not taken
    // for a header.
    return line.BeginsWith("Version ");
}

// An override must write a first line that UpdateHistoryFile_IsReleaseLine accepts and no blank
// line within the header. Otherwise the next release neither finds where its notes end nor removes
// this header completely.
void KVF_DevelopmentSupportManager::UpdateHistoryFile_WriteReleaseLines(KV_StringStream &s) {
    s << "Version " << GetAppVersion() << "\n";
}

void KVF_DevelopmentSupportManager::UpdateHistoryFile() {
    KV_ProgressReportService_Task task("Updating history file");
    const KV_String file = GetDevelopDirectory() + GetHistoryFileName();
    // A program without a history file is still released; its what's-new text then stays empty.
    if (!KV_FileUtils::FileExists(KV_FileName(file)))
        return;
    KV_String text = KV_LoadFileIntoString(file);
    UpdateHistoryFile_IncrementReleaseLine(text);
    KV_SaveStringAsFile(text, file);
}

void KVF_DevelopmentSupportManager::UpdateHistoryFile_IncrementReleaseLine(KV_String &text) {
    // Suppose the file holds "History", a blank line, "  - New", a blank line and "Version 1.0",
    // and the version is now 1.1. The result has "Version 1.1" and a blank line inserted above "
    // - New", and the what's-new text is "- New".
    const std::vector<std::string> lines = SplitLines(Str(text));
    KV_StringStream out;
    size_t i = 0;
    auto copyWhile = [&](bool blank) {
        for (; i < lines.size() && IsBlankLine(lines[i]) == blank; ++i)
            out << Kv(lines[i]) << "\n";
    };
    copyWhile(true);  // leading blank lines
    copyWhile(false); // the heading paragraph
    copyWhile(true);
    if (i < lines.size()) {
        // A header directly below the heading means no notes were added above it since, so it is
        // replaced rather than stacked. Repeating a release therefore does not add a second
        // header. The whole paragraph goes, up to the next blank line.
        if (UpdateHistoryFile_IsReleaseLine(Kv(lines[i]))) {
            // The previous release's header and the blank lines after it.
            for (++i; i < lines.size() && !IsBlankLine(lines[i]); ++i) {
            }
            for (; i < lines.size() && IsBlankLine(lines[i]); ++i) {
            }
        }
        UpdateHistoryFile_WriteReleaseLines(out);
        out << "\n";
    }
    // The notes up to the previous release become the what's-new text, without the indentation
    // of the first note.
    std::string whatIsNew;
    size_t indentation = std::string::npos;
    bool inNotes = true;
    for (size_t first = i; i < lines.size(); ++i) {
        // The line break is written before every line but the first, so none is added after the
        // last one.
        if (i > first)
            out << "\n";
        out << Kv(lines[i]);
        // From the next older header on, lines are still copied to the file but no longer to the
        // what's-new text.
        if (inNotes && UpdateHistoryFile_IsReleaseLine(Kv(lines[i])))
            inNotes = false;
        if (!inNotes)
            continue;
        // The first note sets the indentation for all. With two spaces there, a continuation line
        // indented by four keeps two, and one indented by a single space loses just that one.
        if (indentation == std::string::npos) {
            indentation = 0;
            while (indentation < lines[i].size() && lines[i][indentation] == ' ')
                ++indentation;
        }
        // Only the blanks of the indentation go: a note indented less than the first keeps its text.
        size_t blanks = 0;
        while (blanks < indentation && blanks < lines[i].size() && lines[i][blanks] == ' ')
            ++blanks;
        whatIsNew += lines[i].substr(blanks) + "\n";
    }
    while (!whatIsNew.empty() && std::isspace(static_cast<unsigned char>(whatIsNew.back())))
        whatIsNew.pop_back();
    WhatIsNewText = Kv(whatIsNew);
    text = out;
}

// --- the operation runner -------------------------------------------------------------------------

void KVF_DevelopmentSupport_SetCreateManagerCallback(KVF_DevelopmentSupportManager *(*callback)()) {
    // Passing null restores the default. The runner deletes the manager the callback returns, so
    // it must come from new and must not be shared.
    CreateManagerCallback = callback ? callback : &DefaultCreateManagerCallback;
}

void KVF_PerformDevelopmentSupportOperation(KVF_DevelopmentSupportOperationType operation) {
    const KV_FileName reportFile(AsDirectory(KV_GetApplicationMetrics()->GetHomeDirectory()) +
                                 "DevelopmentSupportErrorReport.txt");
    // A report left from an earlier run is removed first, so that one found afterwards belongs to
    // this run.
    KV_FileUtils::SafeDelete(reportFile);
    KV_String errorText;
    try {
        KVF_DevelopmentSupportManager *manager = CreateManagerCallback();
        {
            KV_ProgressReportService_Task task("Releasing project");
            try {
                // The manager is a plain pointer, so it is deleted here on failure and below on
                // success. Rethrowing keeps the original exception for the outer handlers, which
                // turn it into the report text.
                manager->Release();
            } catch (...) {
                delete manager;
                throw;
            }
        }
        delete manager;
    } catch (const KV_Exception &e) {
        errorText = KV_Format("Error occurred while {$1} application\n{$2}\n{$3}\n", OperationVerb(operation),
                              e.GetName(), e.GetDescription());
    } catch (...) {
        errorText = KV_Format("Unknown error occurred while {$1} application\n", OperationVerb(operation));
    }
    if (!errorText.IsEmpty()) {
        KV_SaveStringAsFile(errorText, reportFile.GetPathName());
        // The report file alone would be the only sign of a failed release: the program's exit
        // code says it too.
        KVF_SetStartUpCancelExitCode(1);
    }
    // Thrown outside the try block, so the handlers above cannot mistake it for a failed release.
    // It is reached after success as well, which keeps the interactive program from starting.
    throw KV_CancelCurrentOperationException();
}
