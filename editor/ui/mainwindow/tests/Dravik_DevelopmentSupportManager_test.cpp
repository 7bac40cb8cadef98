// The editor's release manager in a fake development tree made by the test, inside the editor's
// program on the headless display (for its configuration store): the suite's distribution list in
// its order, the release folder filled from it, the plotter's installer unpacked into the release's
// "lumara" folder by a double of the unpacking tool started with "-d" and the installer's path,
// the current folder given back, and each way the plotter step fails ending with a clear error.
#include "DravikEditorWindowTestSupport.h"

#include "Dravik_DevelopmentSupportManager.h"

#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Registry.h"
#include "KV_StringStream.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace dravik_window_test;

namespace {
namespace fs = std::filesystem;

fs::path Root() {
    static const fs::path root = fs::temp_directory_path() / ("dravik-release-" + std::to_string(getpid()));
    return root;
}

// The editor's manager with its develop folder in the fake tree.
class FakeTreeManager : public Dravik_DevelopmentSupportManager {
public:
    KV_String GetDevelopDirectory() const override {
        return KV_String(sondrel_test::ProgramPath(Root() / "Suite/Dravik/").c_str());
    }
};

void WriteFile(const fs::path &file, const std::string &text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::string ReadFile(const fs::path &file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void SetSetting(const char *key, const std::string &value) {
    KV_SetString(KV_AppConfigRegistry_GetNamedTopicConfigFolder(KVF_DevelopmentSupportSettings::TopicName),
                 key, KV_String(sondrel_test::ProgramText(value).c_str()));
}

fs::path Web() {
    return Root() / "webs/sondrel";
}

// The develop tree with a few of the listed files, the web site with one plotter build, and the
// unpacking double configured.
void MakeFakeTree(const std::string &history) {
    fs::remove_all(Root());
    WriteFile(Root() / "Suite/Dravik/Dravik.exe", "editor");
    WriteFile(Root() / "Suite/Dravik" / history, "history");
    WriteFile(Root() / "Suite/Dravik/Tutorial/Lesson1.xml", "lesson");
    WriteFile(Root() / "Suite/Cases/Brandt Field/Brandt Field.dravik", "case");
    WriteFile(Root() / "Suite/Unlisted.txt", "not shipped");
    WriteFile(Web() / "lumara_build12/Install_Lumara.exe",
              "Lumara.exe\tplotter\nDefault.plot\tplot options\n");
    fs::create_directories(Root() / "elsewhere");
    SetSetting("ReleasedWebSitesDirectory", (Root() / "webs").string());
    SetSetting("ReleaseDirectoryName", "sondrel");
    SetSetting("UnpackingProgram", FAKE_UNPACKING_TOOL);
    setenv("SONDREL_FAKE_RECORD", (Root() / "record.txt").c_str(), 1);
}

std::string CurrentFolder() {
    return fs::current_path().string();
}

// The editor's text as the system's, to compare with paths and UTF-8 texts.
std::string SystemStr(const KV_String &s) {
    return sondrel_test::SystemText(s.GetCharPtr());
}

// What the plotter step of the release does, or the error that ended it.
std::string CopyToRelease() {
    fs::current_path(Root() / "elsewhere");
    std::string outcome = "done";
    try {
        FakeTreeManager manager;
        manager.CopyFilesToReleaseDirectory();
    } catch (const KV_Exception &e) {
        outcome = SystemStr(e.GetName()) + ": " + SystemStr(e.GetDescription());
    }
    return outcome + (CurrentFolder() == (Root() / "elsewhere").string() ? "" : " (folder not restored)");
}

} // namespace

TEST(DevelopmentSupportManager, ReleaseListsTheSuiteAndUnpacksThePlotterIntoItsFolder) {
    RUN_IN_A_FRESH_PROCESS();
    // Named before the program's process starts, so that both sides name the same folder.
    Root();
    const Records r = RunEditor(
        [] {
            FakeTreeManager manager;
            const std::string history = SystemStr(manager.GetHistoryFileName());
            MakeFakeTree(history);
            KV_StringStream list(0);
            manager.WriteReleaseFiles(list);
            Record("list", Str(KV_String(list)));
            Record("history", history);
            Record("names", SystemStr(manager.GetInstallationFileFilename()) + " " +
                                SystemStr(manager.GetDefaultInstallationRootDirectory()) + " " +
                                SystemStr(manager.GetReleaseFilesRootDirectory()));
            Record("release folder", SystemStr(manager.GetReleaseDirectory()));
            Record("outcome", CopyToRelease());
            Record("record", ReadFile(Root() / "record.txt"));
        },
        {});
    const fs::path release = Root() / "Suite/Release";
    const std::string history = r.at("history");
    // The editor and its history file lead, then the editor's own folders, the sample cases, the
    // models and the plotter, in that order.
    const std::string list = r.at("list");
    EXPECT_EQ(
        list.rfind("Dravik/Dravik.exe\nDravik/" + history +
                       "\nDravik/Default.MapFormattingScheme\nDravik/Documentation/*\nDravik/Tutorial/*\n"
                       "Dravik/Tutorial/Storeage/*\nCases/",
                   0),
        0u)
        << list;
    size_t last = 0;
    for (const char *folder :
         {"\nCases/", "\nTessam/", "\nRivvel/", "\nLumara/", "\nINM/", "\nKaldo/", "\nBrisan/", "\nOrvat/"}) {
        const size_t at = list.find(folder);
        EXPECT_NE(at, std::string::npos) << folder;
        EXPECT_GT(at, last) << folder << " out of order";
        last = at;
    }
    EXPECT_EQ(r.at("names"),
              "install_sondrel.exe c:\\Sondrel " + (Root() / "Suite/Dravik/").string() + "../");
    EXPECT_EQ(fs::path(r.at("release folder")).lexically_normal(), release / "");
    EXPECT_EQ(r.at("outcome"), "done");
    // Listed files are copied below the suite's root, the rest is not.
    EXPECT_EQ(ReadFile(release / "Dravik/Dravik.exe"), "editor");
    EXPECT_EQ(ReadFile(release / "Dravik" / history), "history");
    EXPECT_EQ(ReadFile(release / "Dravik/Tutorial/Lesson1.xml"), "lesson");
    EXPECT_EQ(ReadFile(release / "Cases/Brandt Field/Brandt Field.dravik"), "case");
    EXPECT_FALSE(fs::exists(release / "Unlisted.txt"));
    // The double ran once, in the release's plotter folder, with "-d" and the installer's path.
    EXPECT_EQ(r.at("record"), "unpack [" + fs::weakly_canonical(release / "lumara").string() + "] -d | " +
                                  (Web() / "lumara_build12/Install_Lumara.exe").string() + "\n");
    EXPECT_EQ(ReadFile(release / "lumara/Lumara.exe"), "plotter");
    EXPECT_EQ(ReadFile(release / "lumara/Default.plot"), "plot options");
    fs::remove_all(Root());
}

TEST(DevelopmentSupportManager, APlotterStepThatCannotBeDoneEndsTheReleaseWithItsError) {
    RUN_IN_A_FRESH_PROCESS();
    Root();
    struct FailureCase {
        const char *Name;
        std::function<void()> Damage;
        const char *Error;
    };
    const std::vector<FailureCase> cases = {
        {"no plotter build", [] { fs::remove_all(Web() / "lumara_build12"); }, "Plotter build not found"},
        {"two plotter builds",
         [] { WriteFile(Web() / "lumara_build13/Install_Lumara.exe", "Lumara.exe\tplotter\n"); },
         "Plotter build not found"},
        {"unpacking fails", [] { WriteFile(Web() / "lumara_build12/Install_Lumara.exe", "FAIL\n"); },
         "Outside program failed"},
        {"installer missing", [] { fs::remove(Web() / "lumara_build12/Install_Lumara.exe"); },
         "Outside program failed"},
        {"tool named without a path", [] { SetSetting("UnpackingProgram", "wzunzip"); },
         "Outside program not configured"},
    };
    const Records r = RunEditor(
        [&cases] {
            const std::string history = Str(FakeTreeManager().GetHistoryFileName());
            for (const FailureCase &c : cases) {
                MakeFakeTree(history);
                c.Damage();
                Record(c.Name, CopyToRelease());
            }
        },
        {});
    for (const FailureCase &c : cases) {
        const std::string outcome = r.at(c.Name);
        EXPECT_EQ(outcome.rfind(std::string(c.Error) + ": ", 0), 0u) << c.Name << ": " << outcome;
        EXPECT_EQ(outcome.find("(folder not restored)"), std::string::npos) << c.Name << ": " << outcome;
    }
    EXPECT_NE(r.at("two plotter builds").find(Web().string()), std::string::npos)
        << r.at("two plotter builds");
    fs::remove_all(Root());
}
