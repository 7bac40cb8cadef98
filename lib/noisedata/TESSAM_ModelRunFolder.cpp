#include "TESSAM_ModelRunFolder.h"

#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Process.h"
#include "KV_SystemPath.h"
#include "KV_Utf8Text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

#include <w32_platform.h>
#include <w32si_codepage.h>
#include <w32si_fileflush.h>

namespace {
namespace fs = std::filesystem;

constexpr char RunFolderStem[] = "sondrel-";
constexpr char KeepRunFilesVariable[] = "SONDREL_KEEP_RUN_FILES";
// The comdeck the route preprocessor writes in its current folder: a run's own file, never linked
// from the install.
constexpr char RoutePreprocessorComdeck[] = "in";

// A model folder held by this process: the number of holds, its run folder, and the topmost folder
// made for it in the process's run folder, which goes with it.
struct HeldRunFolder {
    int Holds = 0;
    fs::path Folder;
    fs::path Top;
};

// The held model folders, by their absolute names.
std::map<std::string, HeldRunFolder> &HeldModelFolders() {
    static std::map<std::string, HeldRunFolder> held;
    return held;
}

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

fs::path ModelFolderPath(const KV_String &modelFolder) {
    fs::path folder = fs::absolute(KV_SystemPath(modelFolder)).lexically_normal();
    if (!folder.has_filename())
        folder = folder.parent_path();
    return folder;
}

// "<temporary folder>/sondrel-<user id>-<process id>": the user's id keeps one user's folder
// from meeting another's in a shared temporary folder.
fs::path ProcessRunFolder() {
    return KV_SystemPath(KV_FileUtils::GetTemporaryDirectory()) /
           (RunFolderStem + std::to_string(::getuid()) + "-" + std::to_string(KV_GetCurrentProcessId()));
}

KV_Exception RunFolderCannotBeMade(const fs::path &folder, const std::string &reason) {
    return KV_Exception("Run Folder Cannot Be Made",
                        KV_String("The folder \"") + KV_PathForMessage(folder) +
                            "\" for the run's temporary files cannot "
                            "be made (" +
                            KV_Utf8FileTextToCodePage(KV_String(reason.c_str())) +
                            ").  A run writes the models' input and output files there; set TMPDIR to a "
                            "folder you can write.");
}

// Makes the process's run folder, readable by its user alone. A folder of that name left by a run
// of this user that died (whose process id this one has now) is removed first; one that is not a
// folder of this user's is refused rather than written into.
void MakeProcessRunFolder(const fs::path &folder) {
    static std::set<std::string> made;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (fs::exists(status)) {
        struct stat info {};
        if (!fs::is_directory(status) || ::lstat(folder.c_str(), &info) != 0 || info.st_uid != ::getuid())
            throw RunFolderCannotBeMade(folder, "it exists and is not a folder of this user's");
        if (made.count(folder.string()))
            return;
        fs::remove_all(folder, error);
    }
    if (!fs::create_directories(folder, error) && error)
        throw RunFolderCannotBeMade(folder, error.message());
    fs::permissions(folder, fs::perms::owner_all, error);
    made.insert(folder.string());
    // Everything in it goes when the run ends: this process and the models it starts flush
    // nothing there.
    W32SI_SetScratchFolder(folder.c_str());
}

// Links every entry of the model folder into the run folder, but the run's own files (named from
// the lower-case temporary stem, and the comdeck) and the entry named to be left out.
void LinkInstalledEntries(const fs::path &modelFolder, const fs::path &runFolder,
                          const std::string &temporaryStem, const std::string &leftOut = std::string()) {
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(modelFolder, error)) {
        const std::string name = entry.path().filename().string(), lower = LowerCase(name);
        if (lower.rfind(temporaryStem, 0) == 0 || lower == RoutePreprocessorComdeck || name == leftOut)
            continue;
        const fs::path link = runFolder / name;
        std::error_code linkError;
        if (fs::exists(fs::symlink_status(link, linkError)))
            continue;
        fs::create_symlink(entry.path(), link, linkError);
        if (linkError)
            throw RunFolderCannotBeMade(runFolder, "the link \"" + link.string() +
                                                       "\" to the installed file \"" + entry.path().string() +
                                                       "\": " + linkError.message());
    }
}

void RemoveRunFolder(const fs::path &top) {
    std::error_code error;
    // Only the links go, never what they name.
    fs::remove_all(top, error);
    const fs::path process = top.parent_path();
    if (fs::is_empty(process, error))
        fs::remove(process, error);
}

// The model folder's path below the suite tree's root ("tessam", "orvat/bin"), or its name alone
// for a folder outside the tree.
fs::path PathInSuite(const KV_String &suiteFolder, const fs::path &modelFolder) {
    const fs::path root = ModelFolderPath(suiteFolder);
    const fs::path relative = modelFolder.lexically_relative(root);
    if (relative.empty() || *relative.begin() == ".." || relative == ".")
        return modelFolder.filename();
    return relative;
}

KV_String WithSeparator(const fs::path &folder) {
    return KV_ProgramPathName(folder) + W32SI_PathSeparatorString;
}

fs::path ModelRunFolderPath(const KV_String &suiteFolder, const KV_String &modelFolder) {
    return ProcessRunFolder() / PathInSuite(suiteFolder, ModelFolderPath(modelFolder));
}
} // namespace

KV_String TESSAM_GetModelRunFolder(const KV_String &suiteFolder, const KV_String &modelFolder) {
    return WithSeparator(ModelRunFolderPath(suiteFolder, modelFolder));
}

KV_String TESSAM_GetModelWorkFolder(const KV_String &modelFolder) {
    const auto held = HeldModelFolders().find(ModelFolderPath(modelFolder).string());
    return held == HeldModelFolders().end() ? modelFolder : WithSeparator(held->second.Folder);
}

TESSAM_ModelRunFolder::TESSAM_ModelRunFolder(const KV_String &suiteFolder, const KV_String &modelFolder,
                                             const KV_String &temporaryBaseName)
    : Key(ModelFolderPath(modelFolder).string()) {
    HeldRunFolder &held = HeldModelFolders()[Key];
    if (held.Holds == 0) {
        try {
            const std::string temporaryStem = LowerCase(temporaryBaseName.GetCharPtr());
            // Without its trailing separator, so that its parent is the process's run folder.
            const fs::path folder = ModelRunFolderPath(suiteFolder, modelFolder);
            MakeProcessRunFolder(ProcessRunFolder());
            std::error_code error;
            // A folder on the way down may stand in the run folder as a link, made when another
            // model's run linked its parent folder's entries: the way down must be folders of the
            // run's own, so the link gives way (the folder's entries are linked below instead).
            const fs::path inSuite = PathInSuite(suiteFolder, fs::path(Key));
            fs::path down = ProcessRunFolder();
            for (const fs::path &part : inSuite) {
                down /= part;
                if (fs::is_symlink(fs::symlink_status(down, error)))
                    fs::remove(down, error);
            }
            // Only once no link stands on the way down: removing through one would remove the
            // installed folder it names.
            if (!TESSAM_KeepModelRunFiles())
                fs::remove_all(folder, error);
            if (!fs::create_directories(folder, error) && error)
                throw RunFolderCannotBeMade(folder, error.message());
            LinkInstalledEntries(Key, folder, temporaryStem);
            // A model in a folder below another of its own ("orvat/bin") may read that folder's files
            // by "../": each folder between the tree's root and the model's is linked in too, but
            // the way down to the model.
            fs::path installed = fs::path(Key), mirrored = folder;
            for (auto part = std::prev(inSuite.end()); part != inSuite.begin(); --part) {
                installed = installed.parent_path();
                mirrored = mirrored.parent_path();
                LinkInstalledEntries(installed, mirrored, temporaryStem, part->string());
            }
            held.Folder = folder;
            held.Top = ProcessRunFolder() / *inSuite.begin();
        } catch (...) {
            HeldModelFolders().erase(Key);
            throw;
        }
    }
    ++held.Holds;
    RunFolder = WithSeparator(held.Folder);
}

TESSAM_ModelRunFolder::~TESSAM_ModelRunFolder() {
    auto it = HeldModelFolders().find(Key);
    if (it == HeldModelFolders().end() || --it->second.Holds > 0)
        return;
    const fs::path top = it->second.Top;
    HeldModelFolders().erase(it);
    if (!TESSAM_KeepModelRunFiles())
        RemoveRunFolder(top);
}

void TESSAM_InsureModelRunFoldersCanBeMade() {
    const fs::path folder = ProcessRunFolder();
    MakeProcessRunFolder(folder);
    std::error_code error;
    if (HeldModelFolders().empty() && fs::is_empty(folder, error))
        fs::remove(folder, error);
}

bool TESSAM_KeepModelRunFiles() {
    const char *keep = std::getenv(KeepRunFilesVariable);
    return keep && *keep && std::string(keep) != "0";
}
