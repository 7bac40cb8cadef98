/*
 * Supplies the parts of the release process that are particular to this suite, on top of a
 * framework base class that does the general work. Loading the program registers an initialization
 * callback, which in turn gives the framework a factory for the manager. The manager then answers
 * with folders and names, writes the list of files to ship, and adds its own copying after the
 * base class's. The steps share the release directory: the plotter is unpacked into it, and the
 * web site's history file is taken from it, so it must be filled before that copy is made.
 */
#include "Dravik_DevelopmentSupportManager.h"

#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_FilenameIterator.h"
#include "KV_Format.h"
#include "KV_ProgressReportService.h"
#include "KV_TemporaryDirectoryChange.h"
#include "KV_URI.h"

#include <vector>

namespace {

// What the suite's distribution holds, relative to the release files' root folder, in the order
// the installer lists them; "*" stands for every file of a folder. The editor's history file
// follows its program.
const char *const EditorFilesBeforeHistory[] = {"Dravik/Dravik.exe"};
// Entries are written out exactly as they stand, one to a line, so each must be a path from the
// release files' root with forward slashes. The list is kept apart from the one above only so that
// the history file's name, known at run time, can go between them.
const char *const DistributionFilesAfterHistory[] = {
    "Dravik/Default.MapFormattingScheme",
    "Dravik/Documentation/*",
    "Dravik/Tutorial/*",
    "Dravik/Tutorial/Storeage/*",
    // The sample cases, each in a folder of its own.
    "Cases/Brandt Field/Brandt Field.dravik",
    "Cases/Brandt Field/Brandt Field.plot",
    "Cases/Brandt Field/Maps/*",
    "Cases/Korsa Range/Korsa Range.dravik",
    "Cases/Korsa Range/Korsa Range.plot",
    "Cases/Korsa Range/Maps/*",
    "Cases/Velden Heliport/Velden Heliport.dravik",
    "Cases/Velden Heliport/Velden Heliport.elv",
    "Cases/Velden Heliport/Velden Heliport.imp",
    "Cases/Mireth Route/Mireth Route.dravik",
    "Cases/Tessa Training Area/Tessa Training Area.dravik",
    // The airfield model.
    "Tessam/Tessam.exe",
    "Tessam/Zephal10.exe",
    "Tessam/Zephal11.exe",
    "Tessam/Flight01.dat",
    "Tessam/Static01.dat",
    "Tessam/OutsideDatabase.sel",
    "Tessam/AircraftCodes.cnv",
    "Tessam/Samples/*.inp",
    "Tessam/Samples/*.elv",
    "Tessam/Samples/*.bat",
    "Tessam/ReadMe.txt",
    "Tessam/Documentation/Tessam Users Guide.pdf",
    "Tessam/Documentation/Zephal Users Guide.pdf",
    "Tessam/Utilities/*",
    // The route model.
    "Rivvel/Rivvel.exe",
    "Rivvel/Zephal10R.exe",
    "Rivvel/Flight02.dat",
    "Rivvel/AircraftCodes.cnv",
    "Rivvel/Documentation/Rivvel Users Guide.pdf",
    // The plotter.
    "Lumara/Default.plot",
    "Lumara/ReadMe.txt",
    // INM data.
    "INM/INMToTessamAircraftCodes.txt",
    "INM/ReadMe.txt",
    // The outside acoustic model.
    "Kaldo/DefaultAircraftList.txt",
    "Kaldo/ReadMe.txt",
    // The gunnery models.
    "Brisan/Brisan.exe",
    "Brisan/Felmark.exe",
    "Brisan/Sources/*",
    "Brisan/Brisan Users Guide.pdf",
    "Brisan/Felmark Users Guide.pdf",
    // The outside rotorcraft model.
    "Orvat/AircraftList.txt",
};

const char *const EditorWebTemplates[] = {"Dravik_WhatIsDravik_Section.rxl",
                                          "Dravik_WhatCanDravikDo_Section.rxl"};

KVF_DevelopmentSupportManager *CreateManagerCallback() {
    return new Dravik_DevelopmentSupportManager;
}

// The comma expression calls Register for its effect and yields true, which gives a
// namespace-scope constant something to hold. The call thus happens during static initialization,
// with no explicit call from elsewhere.
const bool CallbackRegistered =
    (KV_InitializationService::Register(&Dravik_DevelopmentSupport_InitializationServiceCallback), true);

} // namespace

// Acts in the package stage alone and ignores the others. It only hands over the factory; no
// manager is created here.
void Dravik_DevelopmentSupport_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializePackage)
        KVF_DevelopmentSupport_SetCreateManagerCallback(&CreateManagerCallback);
}

KV_String Dravik_DevelopmentSupportManager::GetReleaseFilesRootDirectory() const {
    // Goes one folder above the framework's root, because the listed paths start with sibling
    // folders such as Dravik, Cases and Tessam. The base path must end in a separator:
    // "d:/work/editor/" becomes "d:/work/editor/../", which is "d:/work/".
    return KVF_DevelopmentSupportManager::GetReleaseFilesRootDirectory() + "../";
}

KV_String Dravik_DevelopmentSupportManager::GetInstallationFileFilename() {
    return "install_sondrel.exe";
}

KV_String Dravik_DevelopmentSupportManager::GetDefaultInstallationRootDirectory() {
    return "c:\\Sondrel";
}

void Dravik_DevelopmentSupportManager::WriteReleaseFiles(KV_StringStream &s) {
    for (const char *file : EditorFilesBeforeHistory)
        s << file << "\n";
    s << "Dravik/" << GetHistoryFileName() << "\n";
    for (const char *file : DistributionFilesAfterHistory)
        s << file << "\n";
}

// Returns the path of the installer inside the single published build folder, or throws. A web
// site folder that does not exist leaves the list empty and so ends in the same exception as one
// without a build.
KV_String Dravik_DevelopmentSupportManager::FindPlotterInstaller() {
    const KV_String site = GetReleasedWebSiteDirectory();
    std::vector<KV_FileName> builds;
    if (KV_FileUtils::DirectoryExists(site))
        for (auto it = KV_GetFilenameIterator(site, "lumara_build*", KV_FilenameIterator_DirectoriesOnly);
             it.IsValid(); it.Increment())
            builds.push_back(it.Value().GetName());
    // The release must take exactly the one plotter build published: with none there is nothing to
    // ship, with several the choice would be a guess.
    if (builds.size() != 1)
        throw KV_Exception("Plotter build not found",
                           KV_Format(builds.empty() ? "The folder \"{$1}\" holds no \"lumara_build*\" folder."
                                                    : "The folder \"{$1}\" holds more than one "
                                                      "\"lumara_build*\" folder.",
                                     site));
    // The parts are joined as they are, so the site path must end in a separator. With "w:/site/"
    // and a folder "lumara_build12" the result is "w:/site/lumara_build12/Install_Lumara.exe".
    return site + builds.front().GetBase() + "/Install_Lumara.exe";
}

void Dravik_DevelopmentSupportManager::CopyFilesToReleaseDirectory() {
    KVF_DevelopmentSupportManager::CopyFilesToReleaseDirectory();
    KV_ProgressReportService_Task task("Copying Lumara files to release directory");
    // The installer and the unpacking program are both looked up before the lumara folder is made,
    // so a failure in either leaves no empty folder behind. The base class's files have been
    // copied by then.
    const KV_String installer = FindPlotterInstaller();
    const KV_String program = KVF_DevelopmentSupportSettings::GetProgram(UnpackingProgram, "unpacking tool");
    const KV_String destination = GetReleaseDirectory() + "lumara";
    // The folder must exist before the directory change below can enter it.
    KV_FileUtils::CreateDirectoryChain(destination, KV_FileUtils::ActionIfError_Throw);
    // The previous folder comes back on every way out, a failed unpack included.
    KV_TemporaryDirectoryChange into(destination);
    // The tool is given no destination; it runs with the lumara folder as its current directory.
    // The installer's path must therefore still be valid when seen from that folder.
    RunOutsideProgram(program, {"-d", installer});
}

// Copies from the release directory and not from the sources, so the web site shows the same
// history file that ships. The path matches the entry WriteReleaseFiles puts in the list.
void Dravik_DevelopmentSupportManager::CopyHistoryFileToWebSite() {
    KV_FileUtils::SafeCopy(KV_FileName(GetReleaseDirectory() + "Dravik/" + GetHistoryFileName()),
                           KV_FileName(GetLowerCasedWebReleaseDirectory() + GetHistoryFileName()));
}

void Dravik_DevelopmentSupportManager::ReleaseProjectSpecificReleasedWebTemplateFiles() {
    KVF_DevelopmentSupportManager::ReleaseProjectSpecificReleasedWebTemplateFiles();
    for (const char *name : EditorWebTemplates)
        ReleaseWebTemplateFile(KV_URI(KV_String(name), 0), KVF_ReleaseWebTemplateFileOptions());
}
