// The release procedure: the build-number lines and the version history on their own, and whole
// releases of a small framework program started with "-DevelopmentSupport release" inside a fake
// development tree, with doubles of the installer builder and the file-time tool and Info-ZIP's
// zip as the archiver; unzip, pdfinfo and xmllint check what it published when they are present.

#include "KVF_DevelopmentSupport.h"
#include "KVRPT_GetReportDTD.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Exception.h"
#include "tests/KVTestSupport.h"

#include <gtest/gtest.h>

#include <w32_kernel.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps carriage returns and tabs as they are in the file. A file that cannot be
// opened reads as empty text, so a missing report or record shows up as a failed comparison
// instead of an exception.
std::string ReadText(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the parent folders first and replaces a file that is already there. The temporary stream
// closes at the end of its statement, so the bytes are in the file before a program started
// afterwards reads it.
void WriteText(const fs::path &p, const std::string &text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A manager whose history and build lines can be driven without files.
class TestManager : public KVF_DevelopmentSupportManager {
public:
    // The update edits its argument in place, so it works on a copy and the changed copy is the
    // answer. The same call collects the notes that GetWhatIsNewText gives afterwards.
    std::string History(const std::string &text) {
        KV_String t(text.c_str());
        UpdateHistoryFile_IncrementReleaseLine(t);
        return Str(t);
    }
};

// One history text and both results of updating it. WhatIsNew loses the first note's indentation
// on each line: after "    Faster." with four blanks, "      Indented more." with six keeps two.
// After has no line ends at its end once a release line was written, but a text with only a
// heading comes back unchanged, its blank lines included. Name becomes part of the test's name, so
// it must be unique and made of letters, digits and underscores.
struct HistoryCase {
    const char *Name;
    const char *Before;
    const char *After;
    const char *WhatIsNew;
};

// GoogleTest prints a failing case's parameter with this operator; without it the struct would be
// shown as raw bytes.
std::ostream &operator<<(std::ostream &os, const HistoryCase &c) {
    return os << c.Name;
}

// The application's version is "1.0" under the test program's default metrics.
const HistoryCase HistoryCases[] = {
    {"ReleaseLineReplacedAndNotesCollected",
     "History\n\nVersion 3.1.0\n\n    Faster.\n      Indented more.\n\nVersion 3.0.0\n\n    First.\n",
     "History\n\nVersion 1.0\n\n    Faster.\n      Indented more.\n\nVersion 3.0.0\n\n    First.",
     "Faster.\n  Indented more."},
    {"NoReleaseLineYet", "History\n\n  Note one.\nNote two.\n",
     "History\n\nVersion 1.0\n\n  Note one.\nNote two.", "Note one.\nNote two."},
    {"NotesDirectlyUnderTheReleaseLineBelongToItsHeader", "History\n\nVersion 3.1.0\n(beta)\n\n  Kept.\n",
     "History\n\nVersion 1.0\n\n  Kept.", "Kept."},
    {"OnlyTheHeadingGetsNoReleaseLine", "\n\nHistory\nof Fakeapp\n\n\n", "\n\nHistory\nof Fakeapp\n\n\n", ""},
    {"CarriageReturnsDroppedAndTabLinesAreNotBlank", "History\r\n\r\nVersion 2\r\n\t\r\n\r\n  A\r\n",
     "History\n\nVersion 1.0\n\n  A", "A"},
    // Only blanks are taken off: a line indented less than the first note keeps all its text.
    {"LessIndentedLinesLoseOnlyTheirBlanks", "H\n\n    Four.\n x\nNo indent\n",
     "H\n\nVersion 1.0\n\n    Four.\n x\nNo indent", "Four.\nx\nNo indent"},
};

class KVF_DevelopmentSupportHistory : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(KVF_DevelopmentSupportHistory, TopReleaseLineNamesTheReleaseAndItsNotesBecomeWhatIsNew) {
    TestManager manager;
    // This must come before the next check, since the update is what fills the what-is-new text.
    EXPECT_EQ(manager.History(GetParam().Before), GetParam().After);
    EXPECT_EQ(Str(manager.GetWhatIsNewText()), GetParam().WhatIsNew);
}

INSTANTIATE_TEST_SUITE_P(Cases, KVF_DevelopmentSupportHistory, ::testing::ValuesIn(HistoryCases),
                         [](const auto &param) { return std::string(param.param.Name); });

// Both numbers sit in one text, so raising one must leave the other alone: 1203 becomes 1205 and
// 77 becomes 79, while the three blanks, the tab and the trailing comment stay.
TEST(KVF_DevelopmentSupportBuildNumber, ParsedAndRaisedByTwoWithTheRestOfTheLineKept) {
    TestManager manager;
    KV_String text = "// v\n#define AppBuildNumber   1203 // build\n#define LibraryBuildNumber\t77\n";
    // The prefix "App" selects the AppBuildNumber line, and the parse function stores the number
    // found there in the manager. It is checked before the lines are raised.
    manager.ProcessBuildNumberLine(text, "App", KVF_DevelopmentSupportManager::ParseBuildNumber);
    EXPECT_EQ(manager.GetBuildNumber(), 1203);
    manager.IncrementAppBuildNumberLine(text);
    manager.IncrementLibraryBuildNumberLine(text);
    EXPECT_EQ(Str(text), "// v\n#define AppBuildNumber   1205 // build\n#define LibraryBuildNumber\t79\n");
}

TEST(KVF_DevelopmentSupportBuildNumber, MissingOrUnreadableLineIsTheReleasesFailure) {
    TestManager manager;
    // In turn: no build number line at all, a letter before the digits, eleven digits, which is
    // more than 32 bits hold, and digits followed by a fraction.
    for (const char *text : {"#define AppVersion 3\n", "#define AppBuildNumber x12\n",
                             "#define AppBuildNumber 99999999999\n", "#define AppBuildNumber 12.5\n"}) {
        KV_String t(text);
        EXPECT_THROW(
            manager.ProcessBuildNumberLine(t, "App", KVF_DevelopmentSupportManager::ParseBuildNumber),
            KV_Exception)
            << text;
        // A failed parse must leave the text as it was.
        EXPECT_EQ(Str(t), text);
    }
    // The same manager went through all four failures, so this also shows that none of them left a
    // number behind.
    EXPECT_THROW(manager.GetBuildNumber(), KV_Exception); // never read
}

TEST(KVF_DevelopmentSupportWebSymbols, ReplacedBetweenEveryMarkerPairAndTheMarkersKept) {
    // The page holds a filled Build pair, an empty one, a pair of another symbol and a Build
    // marker with no end marker after it. Only the first two may change; the last has no end to
    // replace up to, so its "x" stays.
    KV_String page =
        "a<!--[Build]-->old<!--[]-->b<!--[Build]--><!--[]-->c<!--[Version]-->v<!--[]--><!--[Build]-->x";
    KVF_DevelopmentSupportManager::ReplaceWebSymbol(page, "Build", "1205");
    EXPECT_EQ(Str(page), "a<!--[Build]-->1205<!--[]-->b<!--[Build]-->1205<!--[]-->c<!--[Version]-->v<!--[]-->"
                         "<!--[Build]-->x");
}

// ---- whole releases in a fake development tree ----

class ReleaseTree {
public:
    // Lays out a program's development folder, its library and a web site with earlier releases
    // under one temporary root. The file contents are chosen for the checks below, so a change
    // here usually needs a change in the expected texts and file lists there.
    ReleaseTree() {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/kvf-release-XXXXXX";
        Root = mkdtemp(pattern);
        Develop = Root / "develop";
        Library = Root / "kvlib";
        fs::create_directories(Develop);
        // A hard link keeps the tree cheap; the program finds its folder through its own path.
        std::error_code ec;
        // With an error code the call reports failure instead of throwing, for example when the
        // temporary folder is on another file system, and the copy takes over.
        fs::create_hard_link(DEVELOPMENT_SUPPORT_HOST, Develop / "Fakeapp.exe", ec);
        if (ec)
            fs::copy_file(DEVELOPMENT_SUPPORT_HOST, Develop / "Fakeapp.exe");
        WriteText(Develop / "source/Fakeapp_Version.h",
                  "// version\n#define AppBuildNumber   1203 // build\n");
        // The tabs are there for the source archive check, which expects none in the published
        // copy.
        WriteText(Develop / "source/main.cpp", "int\tmain() {\n\treturn 0;\n}\n");
        // Neither this file nor the next may reach the source archive: here the file's own name
        // carries the private mark, there a folder's name does.
        WriteText(Develop / "source/Fakeapp_Extension_Private.h", "secret\n");
        WriteText(Develop / "source/Private/Extension_Private_Notes/notes.h", "secret\n");
        WriteText(Develop / "Fakeapp.mak", "all:\n");
        WriteText(
            Develop / "Fakeapp_VersionHistory.txt",
            "Fakeapp version history\n\nVersion 3.1.0\n\n    Faster contours.\n    Fixed the <legend> & "
            "key.\n\nVersion 3.0.0\n\n    First.\n");
        WriteText(Develop / "ReadMe_Fakeapp.txt", "Read me.\n");
        WriteText(Develop / "Documentation/Guide.txt", "guide\n");
        // One folder deeper than the guide, so that the installer check can show that subfolders
        // of Documentation are left out.
        WriteText(Develop / "Documentation/Old/Older.txt", "older\n");
        WriteText(Library / "KV_LibraryInfo.cpp", "int x;\n#define LibraryBuildNumber 77\n");
        WriteText(Library / "KV_String.h", "#pragma once\n\tint y;\n");
        WriteText(Library / "docs/KV_ReleaseNotificationEmail.rxl",
                  "<?xml version='1.0' encoding='UTF-8'?>\n<section><title>Release</title><para>New in this "
                  "build:</para>&what_is_new;</section>\n");
        // Earlier releases, one with a subfolder and one empty, which the new release has to
        // remove. Their capital letters differ from the "fakeapp_build1203" of the new one, so the
        // match must not depend on case.
        fs::create_directories(Web() / "Fakeapp_Build1199/sub");
        fs::create_directories(Web() / "Fakeapp_Build1201");
        // Begins like a release folder's name but is a file, and must stay, as must the other
        // program's folder below.
        WriteText(Web() / "Fakeapp_Build.html", "keep\n");
        WriteText(Web() / "OtherApp_Build7/x", "keep\n");
        const std::string fakes = FAKE_TOOLS_DIR;
        // One "setting name value" line each. Run writes the text beside the program, so a test
        // can still change it between construction and Run.
        Settings = "setting LibrarySourceDirectory " + Library.string() + "\n" +
                   "setting ReleasedWebPageTemplatesDirectory " + (Root / "www/templates").string() + "\n" +
                   "setting ReleasedWebSitesDirectory " + (Root / "www/webs").string() + "\n" +
                   "setting ReleaseDirectoryName fakeapp\n" + "setting ArchiverProgram " + fakes +
                   "/zip_archiver_adapter\n" + "setting InstallerBuilderProgram " + fakes +
                   "/fake_installer_builder\n" + "setting FileTimeProgram " + fakes +
                   "/fake_file_time_tool\n";
    }
    // The error code keeps a failed removal from throwing out of the destructor, which would end
    // the whole test program.
    ~ReleaseTree() {
        std::error_code ec;
        fs::remove_all(Root, ec);
    }

    fs::path Web() const { return Root / "www/webs/fakeapp"; }
    // 1203 is the number in the version file before the release; the raise to 1205 comes
    // afterwards and names no folder of this release.
    fs::path WebRelease() const { return Web() / "fakeapp_build1203"; }
    fs::path Templates() const { return Root / "www/templates/fakeapp/released"; }
    // What the doubles of the outside programs wrote down, in the file that Run names to them
    // through the environment.
    std::string Record() const { return ReadText(Root / "record.txt"); }
    std::string ErrorReport() const { return ReadText(Develop / "DevelopmentSupportErrorReport.txt"); }

    // Runs the program with the given option parameter; answers its exit code.
    int Run(const std::string &parameter = "release") {
        WriteText(Develop / "DevelopmentSupportHost.txt", Settings);
        const std::string record = (Root / "record.txt").string();
        const pid_t pid = fork();
        if (pid == 0) {
            // Only the child changes its folder and environment, so the test process keeps its
            // own. Code 126 means the folder could not be entered and 127 that the program could
            // not be started. _exit leaves without running the exit handlers or flushing the
            // output buffers inherited from the test process.
            if (chdir(Develop.c_str()) != 0)
                _exit(126);
            setenv("SONDREL_FAKE_RECORD", record.c_str(), 1);
            const std::string program = (Develop / "Fakeapp.exe").string();
            execl(program.c_str(), program.c_str(), "-DevelopmentSupport", parameter.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A program ended by a signal answers -1, so a crash is not taken for the exit code 1 of a
        // failed release.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path Root, Develop, Library;
    std::string Settings;
};

// Picks the entry rows out of an "unzip -l" listing: size, date, time, name. The heading and the
// dashes do not begin with a digit, and a total such as "48  6 files" has only three words, so the
// fourth read fails. A name is read up to its first blank, so the tree's file names must have
// none.
std::vector<std::string> ListedNames(const std::string &listing) {
    std::vector<std::string> names;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string size, date, time, name;
        if (words >> size >> date >> time >> name && std::isdigit(static_cast<unsigned char>(size[0])) &&
            date.find('-') != std::string::npos)
            names.push_back(name);
    }
    return names;
}

// The command's standard output; empty when the command could not be started. The bytes are
// appended by count, so zero bytes in them do not cut the text short.
std::string Output(const std::string &command) {
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, p))
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// The shell's "command -v" ends with 0 only when it finds the tool.
bool Have(const char *tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(KVF_DevelopmentSupportRelease, ReleasesTheTreeAndRaisesTheBuildNumbersAfterwards) {
    ReleaseTree tree;
    // Spelled with a capital here and in small letters in Run's default, so both spellings must
    // start a release. The error report is printed on failure, since the exit code alone does not
    // tell which step failed.
    ASSERT_EQ(tree.Run("Release"), 0) << tree.ErrorReport();
    EXPECT_FALSE(fs::exists(tree.Develop / "DevelopmentSupportErrorReport.txt"));

    // Build numbers raised by two, the rest of the lines kept; the release itself carries 1203.
    EXPECT_EQ(ReadText(tree.Develop / "source/Fakeapp_Version.h"),
              "// version\n#define AppBuildNumber   1205 // build\n");
    EXPECT_EQ(ReadText(tree.Library / "KV_LibraryInfo.cpp"), "int x;\n#define LibraryBuildNumber 79\n");
    EXPECT_EQ(
        ReadText(tree.Develop / "Fakeapp_VersionHistory.txt"),
        "Fakeapp version history\n\nVersion 3.2.0\n\n    Faster contours.\n    Fixed the <legend> & key.\n\n"
        "Version 3.0.0\n\n    First.");

    // The web release folder of this build only; files and other programs' folders stay.
    std::vector<std::string> web;
    for (const auto &e : fs::directory_iterator(tree.Web()))
        web.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted; capitals come before small
    // letters, which puts "fakeapp_build1203" last.
    std::sort(web.begin(), web.end());
    EXPECT_EQ(web, (std::vector<std::string>{"Fakeapp_Build.html", "OtherApp_Build7", "fakeapp_build1203"}));
    std::vector<std::string> published;
    for (const auto &e : fs::directory_iterator(tree.WebRelease()))
        published.push_back(e.path().filename().string());
    std::sort(published.begin(), published.end());
    EXPECT_EQ(published, (std::vector<std::string>{"FakeappSource.zip", "Fakeapp_VersionHistory.txt",
                                                   "Install_Fakeapp.exe", "ReadMe_Fakeapp.txt"}));
    EXPECT_FALSE(fs::exists(tree.Root / "Release")) << "the release folder is removed at the end";

    // The outside programs, each from its argument vector in its folder.
    const std::string record = tree.Record();
    // A record line has the tool, its working folder in brackets and its arguments parted by " |
    // ". The "*" arrives as an argument of its own, not expanded into file names.
    EXPECT_NE(record.find("archiver [" + (tree.Root / "Release").string() + "] -rP | temp.zip | *\n"),
              std::string::npos)
        << record;
    EXPECT_NE(record.find("installer-builder [" + (tree.Root / "Release").string() +
                          "] temp.zip | @TempRes342x.dat\n"),
              std::string::npos)
        << record;
    EXPECT_NE(record.find("] -D | -s | *\n"), std::string::npos) << record;
    EXPECT_NE(record.find("] -rP | FakeappSource.zip | FakeappSource/*\n"), std::string::npos) << record;
    // Four response lines without an icon.
    EXPECT_NE(record.find("@TempRes342x.dat\nresponse: -win32\nresponse: -d c:\\Fakeapp\n"
                          "response: -st \"Installing Fakeapp\"\nresponse: -overwrite\n"),
              std::string::npos)
        << record;

    // The source archive: both trees, tabs expanded, no private extension.
    if (Have("unzip")) {
        const std::vector<std::string> names =
            ListedNames(Output("unzip -l '" + (tree.WebRelease() / "FakeappSource.zip").string() + "'"));
        std::vector<std::string> files;
        // Folder entries end in "/" and are dropped; only the files are compared. A listed name
        // has at least one character, so back() is valid.
        for (const std::string &n : names)
            if (n.back() != '/')
                files.push_back(n);
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{
                             "FakeappSource/Fakeapp.mak", "FakeappSource/Fakeapp/Fakeapp_Version.h",
                             "FakeappSource/Fakeapp/main.cpp", "FakeappSource/KVLib/KV_LibraryInfo.cpp",
                             "FakeappSource/KVLib/KV_String.h",
                             "FakeappSource/KVLib/docs/KV_ReleaseNotificationEmail.rxl"}));
        const std::string main = Output("unzip -p '" + (tree.WebRelease() / "FakeappSource.zip").string() +
                                        "' FakeappSource/Fakeapp/main.cpp");
        EXPECT_EQ(main.find('\t'), std::string::npos) << main;
    } else {
        std::printf("unzip is not installed: the archive contents were not checked\n");
    }
}

TEST(KVF_DevelopmentSupportRelease, TheInstallerCarriesTheReleaseFolderWithItsFoldersAndTheIcon) {
    ReleaseTree tree;
    // Has to be there before the run: the icon's presence alone adds the "-i" line between the
    // title and "-overwrite".
    WriteText(tree.Develop / "source/icons/Fakeapp_MainIcon.ico", "icon");
    ASSERT_EQ(tree.Run(), 0) << tree.ErrorReport();
    // Five response lines with the icon.
    const std::string record = tree.Record();
    EXPECT_NE(record.find("response: -win32\nresponse: -d c:\\Fakeapp\nresponse: -st \"Installing Fakeapp\"\n"
                          "response: -i \"" +
                          (tree.Develop / "source/icons/Fakeapp_MainIcon.ico").string() +
                          "\"\nresponse: -overwrite\n"),
              std::string::npos)
        << record;
    // Comes after the checks of the record, so those count even where the archive cannot be
    // listed.
    if (!Have("unzip"))
        GTEST_SKIP() << "unzip is not installed";
    // Plain files of the Documentation folder only, with their folder.
    std::vector<std::string> names =
        ListedNames(Output("unzip -l '" + (tree.WebRelease() / "Install_Fakeapp.exe").string() + "'"));
    std::sort(names.begin(), names.end());
    // Here the folder entry stays in the list, to show that the guide is packed together with its
    // folder. Older.txt must be missing.
    EXPECT_EQ(names, (std::vector<std::string>{"Documentation/", "Documentation/Guide.txt", "Fakeapp.exe",
                                               "Fakeapp_VersionHistory.txt", "ReadMe_Fakeapp.txt"}));
}

TEST(KVF_DevelopmentSupportRelease, FailedStepWritesTheReportAndEndsWithExitCodeOne) {
    ReleaseTree tree;
    // Replaces the version file from the constructor, so the release fails at reading the build
    // number.
    WriteText(tree.Develop / "source/Fakeapp_Version.h", "// no build number here\n");
    EXPECT_EQ(tree.Run(), 1);
    // The report gives what was being done, the error's title and its explanation, one line each.
    EXPECT_EQ(tree.ErrorReport(),
              "Error occurred while releasing application\nBuild number line missing\n"
              "The line \"#define AppBuildNumber\" followed by the build number was not found.\n");
    // The failure must come before anything is published for this build.
    EXPECT_FALSE(fs::exists(tree.WebRelease()));
}

} // namespace
