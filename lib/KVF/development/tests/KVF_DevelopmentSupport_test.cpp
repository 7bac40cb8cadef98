// The release procedure: the build-number lines and the version history on their own, and whole
// releases of a small framework program started with "-DevelopmentSupport release" inside a fake
// development tree, with doubles of the installer builder and the file-time tool and Info-ZIP's
// zip as the archiver; unzip, pdfinfo and xmllint check what it published when they are present.

#include "KVF_DevelopmentSupport.h"
#include "KVLOW_WIN_Core.h"
#include "KVRPT_GetReportDTD.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Exception.h"
#include "KV_ResourceStreamSource.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"
#include "tests/KVTestSupport.h"

#include <gtest/gtest.h>

#include <w32_kernel.h>

#include "SondrelTempFolder.h"
#include <algorithm>
#include <cctype>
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

// A file that cannot be opened reads as an empty string, so Record and ErrorReport also answer an
// empty text when nothing was written.
std::string ReadText(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the missing folders first, so a test can name a file deep in a tree that does not exist
// yet. Earlier content is replaced, and binary mode keeps the line ends as given.
void WriteText(const fs::path &p, const std::string &text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A manager whose history and build lines can be driven without files.
class TestManager : public KVF_DevelopmentSupportManager {
public:
    std::string History(const std::string &text) {
        KV_String t(text.c_str());
        UpdateHistoryFile_IncrementReleaseLine(t);
        return Str(t);
    }
};

// Before is the history file as found, After the same text with the release line set, and
// WhatIsNew the top release's notes without the indentation of the first note. In the first case
// that indentation is 4 blanks, so a line indented by 6 keeps 2 of them.
struct HistoryCase {
    const char *Name;
    const char *Before;
    const char *After;
    const char *WhatIsNew;
};

// GoogleTest prints a failing parameter through this operator, so the report shows the case's
// name.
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
    EXPECT_EQ(manager.History(GetParam().Before), GetParam().After);
    // Must follow the History call on the same manager, because the notes are collected while the
    // release line is being set.
    EXPECT_EQ(Str(manager.GetWhatIsNewText()), GetParam().WhatIsNew);
}

// The names become parts of test names, so each must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, KVF_DevelopmentSupportHistory, ::testing::ValuesIn(HistoryCases),
                         [](const auto &param) { return std::string(param.param.Name); });

TEST(KVF_DevelopmentSupportBuildNumber, ParsedAndRaisedByTwoWithTheRestOfTheLineKept) {
    TestManager manager;
    KV_String text = "// v\n#define AppBuildNumber   1203 // build\n#define LibraryBuildNumber\t77\n";
    // The prefix "App" selects the AppBuildNumber line, and the callback reads its number into the
    // manager. The two calls after the check then rewrite the text in place, 1203 to 1205 and 77
    // to 79, while the blanks, the tab and the trailing comment stay as they are.
    manager.ProcessBuildNumberLine(text, "App", KVF_DevelopmentSupportManager::ParseBuildNumber);
    EXPECT_EQ(manager.GetBuildNumber(), 1203);
    manager.IncrementAppBuildNumberLine(text);
    manager.IncrementLibraryBuildNumberLine(text);
    EXPECT_EQ(Str(text), "// v\n#define AppBuildNumber   1205 // build\n#define LibraryBuildNumber\t79\n");
}

TEST(KVF_DevelopmentSupportBuildNumber, MissingOrUnreadableLineIsTheReleasesFailure) {
    TestManager manager;
    // Four ways to have no usable number: the line is missing, the value does not begin with a
    // digit, it is too large for 32 bits, or it has a fraction.
    for (const char *text : {"#define AppVersion 3\n", "#define AppBuildNumber x12\n",
                             "#define AppBuildNumber 99999999999\n", "#define AppBuildNumber 12.5\n"}) {
        KV_String t(text);
        EXPECT_THROW(
            manager.ProcessBuildNumberLine(t, "App", KVF_DevelopmentSupportManager::ParseBuildNumber),
            KV_Exception)
            << text;
        // The text is unchanged after the exception, so a failed step leaves nothing half edited
        // behind.
        EXPECT_EQ(Str(t), text);
    }
    // None of the failed attempts counts as a reading, and the getter throws instead of answering
    // some default number.
    EXPECT_THROW(manager.GetBuildNumber(), KV_Exception); // never read
}

TEST(KVF_DevelopmentSupportWebSymbols, ReplacedBetweenEveryMarkerPairAndTheMarkersKept) {
    KV_String page =
        "a<!--[Build]-->old<!--[]-->b<!--[Build]--><!--[]-->c<!--[Version]-->v<!--[]--><!--[Build]-->x";
    // Both complete Build pairs receive 1205, the empty one too. The Version pair keeps its "v",
    // and the last opening marker has no closing one, so the "x" after it stays.
    KVF_DevelopmentSupportManager::ReplaceWebSymbol(page, "Build", "1205");
    EXPECT_EQ(Str(page), "a<!--[Build]-->1205<!--[]-->b<!--[Build]-->1205<!--[]-->c<!--[Version]-->v<!--[]-->"
                         "<!--[Build]-->x");
}

// A manager whose folders lie in a temporary tree, for the steps run in this process.
class FolderManager : public KVF_DevelopmentSupportManager {
public:
    explicit FolderManager(fs::path root) : Root(std::move(root)) {}
    // The root is kept as a system path, so it is converted to the program's code page here; both
    // overrides answer a folder name that ends with a slash.
    KV_String GetDevelopDirectory() const override {
        return KV_String(sondrel_test::ProgramPath(Root / "develop").c_str()) + "/";
    }
    KV_String GetReleasedWebPageTemplatesDirectory() const override {
        return KV_String(sondrel_test::ProgramPath(Root / "templates").c_str()) + "/";
    }
    fs::path Root;
};

struct TempFolder {
    TempFolder() {
        // Capitals: the case of folders counts; a letter beyond ASCII: the release names its folders
        // in the program's code page, the system in UTF-8.
        std::string pattern = sondrel_test::TempPattern("kvf-DevSupport-F\xC3\xA4lle-XXXXXX");
        Path = sondrel_test::MadeTempFolder(pattern);
    }
    // The form with an error code keeps a failed removal from throwing a file system error out of
    // the destructor.
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(Path, ec);
    }
    fs::path Path;
};

TEST(KVF_DevelopmentSupportDeletion, RefusesFoldersWhoseLossCannotBeRepairedAndRemovesLinksThemselves) {
    TempFolder temp;
    FolderManager manager(temp.Path);
    WriteText(temp.Path / "develop/source/a.h", "a");
    WriteText(temp.Path / "outside/keep.txt", "keep");
    // True only for the refusal itself: a deletion that goes through, or a KV_Exception of another
    // name, counts as not refused.
    const auto refused = [&](const std::string &folder) {
        try {
            manager.DeleteComputedDirectory(sondrel_test::ProgramText(folder).c_str());
        } catch (const KV_Exception &e) {
            return Str(e.GetName()) == "Refused to delete folder";
        }
        return false;
    };
    // HOME may be unset where the tests run; "/root" is then tried as the home folder.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/root";
    // The same folder must be refused however it is spelled: "develop", "develop/" and
    // "develop/source/.." all name the develop folder, and the temporary folder is refused because
    // it contains it. The last entry is the folder of the running test program.
    for (const std::string &folder :
         {std::string(), std::string("/"), home, (temp.Path / "develop").string(),
          (temp.Path / "develop/").string(), temp.Path.string(), (temp.Path / "develop/source/..").string(),
          sondrel_test::SystemText(Str(KV_GetContainingExecutableFileName().GetPath()))})
        EXPECT_TRUE(refused(folder)) << "'" << folder << "'";
    // A refusal has to come before anything is removed, so a file deep inside the develop folder
    // must have survived all the calls above.
    EXPECT_TRUE(fs::exists(temp.Path / "develop/source/a.h"));

    // A link in the folder's place, and links inside a folder being deleted, go; their targets stay.
    fs::create_directory_symlink(temp.Path / "outside", temp.Path / "Release");
    manager.DeleteComputedDirectory(sondrel_test::ProgramPath(temp.Path / "Release").c_str());
    // symlink_status examines the link itself. A plain exists would follow the link, and would
    // also answer false for a link left behind whose target had been deleted.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp.Path / "Release")));
    WriteText(temp.Path / "web/Fakeapp_Build7/index.html", "old");
    fs::create_directory_symlink(temp.Path / "outside", temp.Path / "web/Fakeapp_Build7/linked");
    fs::create_symlink(temp.Path / "outside/keep.txt", temp.Path / "web/Fakeapp_Build7/file-link");
    // This name ends with a slash and the one above does not; both forms are accepted. The folder
    // holds a plain file, a link to a folder and a link to a file, so each kind of entry is met.
    manager.DeleteComputedDirectory(sondrel_test::ProgramPath(temp.Path / "web/Fakeapp_Build7/").c_str());
    EXPECT_FALSE(fs::exists(temp.Path / "web/Fakeapp_Build7"));
    EXPECT_EQ(ReadText(temp.Path / "outside/keep.txt"), "keep");
    // Deleting what is not there is no error.
    EXPECT_NO_THROW(
        manager.DeleteComputedDirectory(sondrel_test::ProgramPath(temp.Path / "missing").c_str()));
}

TEST(KVF_DevelopmentSupportWebTemplates, ReleasedNamesKeepLettersDigitsUnderscoresAndPoints) {
    TempFolder temp;
    FolderManager manager(temp.Path);
    // Only the released name is lower-cased, not the configured folder above it.
    const std::string prefix =
        sondrel_test::ProgramPath(temp.Path / "templates") + "/generic application_released_";
    // "My Guide (2nd).rxl" loses its blanks and parentheses and is lower-cased to
    // "myguide2nd.rxl". Of the resource path "Pictures/Big-Map.BMP" only the last part is kept,
    // without its hyphen and behind "intres_". A resource without an extension gets ".png", while
    // the others keep their own.
    const struct {
        KV_AbsoluteURI Uri;
        std::string Expected;
    } cases[] = {
        {KV_AbsoluteURI(KV_FileName("/data/My Guide (2nd).rxl")), "myguide2nd.rxl"},
        {KV_AbsoluteURI("intres:logo", 0), "intres_logo.png"},
        {KV_AbsoluteURI("intres:Pictures/Big-Map.BMP", 0), "intres_bigmap.bmp"},
        {KV_AbsoluteURI(KV_FileName("/data/Disk_Space.v2.PNG")), "disk_space.v2.png"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Str(manager.ReleaseWebTemplateFile_GetDestPathName(c.Uri).GetPathName()),
                  prefix + c.Expected)
            << Str(c.Uri.GetURI());
}

TEST(KVF_DevelopmentSupportWebTemplates, LinkTargetsAreEscapedAttributeValues) {
    TempFolder temp;
    FolderManager manager(temp.Path);
    // Set before the link is written, because the build number is part of the target's folder
    // name.
    manager.SetBuildNumber(12);
    // Link text and target stand in single quotes, so an apostrophe left as it is would end the
    // value; it is written as a character reference. The target is lower-cased, while the link
    // text keeps its capitals.
    manager.WriteSynthesizedReleasedWebTemplateFile_FileLink("Notes", "Bob's <notes> & more",
                                                             "Bob's Notes.txt", "");
    EXPECT_EQ(ReadText(temp.Path / "templates/generic application_released_notes.rxl"),
              "[-defdefine linktext 'Bob&#39;s &#60;notes&#62; &#38; more'-]<link "
              "target='generic application_build12/bob&#39;s notes.txt'>&linktext;</link>");
}

// ---- whole releases in a fake development tree ----

class ReleaseTree {
public:
    // Builds a develop folder with program, sources, documents and history, a library folder
    // beside it, and web folders left by earlier releases. The program starts at build 1203 and
    // the library at 77. Nothing runs yet, so a test can still add or overwrite files before it
    // calls Run.
    ReleaseTree() {
        std::string pattern = sondrel_test::TempPattern("kvf-release-F\xC3\xA4lle-XXXXXX");
        Root = sondrel_test::MadeTempFolder(pattern);
        Develop = Root / "develop";
        Library = Root / "kvlib";
        fs::create_directories(Develop);
        // A hard link keeps the tree cheap; the program finds its folder through its own path.
        std::error_code ec;
        fs::create_hard_link(DEVELOPMENT_SUPPORT_HOST, Develop / "Fakeapp.exe", ec);
        // A hard link cannot cross file systems, so a copy takes its place where linking fails.
        if (ec)
            fs::copy_file(DEVELOPMENT_SUPPORT_HOST, Develop / "Fakeapp.exe");
        WriteText(Develop / "source/Fakeapp_Version.h",
                  "// version\n#define AppBuildNumber   1203 // build\n");
        WriteText(Develop / "source/main.cpp", "int\tmain() {\n\treturn 0;\n}\n");
        // This file is private by its own name and the next one by the name of its folder; neither
        // may appear in the source archive.
        WriteText(Develop / "source/Fakeapp_Extension_Private.h", "secret\n");
        WriteText(Develop / "source/Private/Extension_Private_Notes/notes.h", "secret\n");
        WriteText(Develop / "Fakeapp.mak", "all:\n");
        // The top release line says 3.1.0 while the program is released as 3.2.0, which makes the
        // replaced line visible. The angle brackets and the ampersand in the second note are there
        // for the escaping in the e-mail.
        WriteText(
            Develop / "Fakeapp_VersionHistory.txt",
            "Fakeapp version history\n\nVersion 3.1.0\n\n    Faster contours.\n    Fixed the <legend> & "
            "key.\n\nVersion 3.0.0\n\n    First.\n");
        WriteText(Develop / "ReadMe_Fakeapp.txt", "Read me.\n");
        WriteText(Develop / "Documentation/Guide.txt", "guide\n");
        WriteText(Develop / "Documentation/Old/Older.txt", "older\n");
        WriteText(Library / "KV_LibraryInfo.cpp", "int x;\n#define LibraryBuildNumber 77\n");
        WriteText(Library / "KV_String.h", "#pragma once\n\tint y;\n");
        // The entity what_is_new marks the place where the release puts the notes taken from the
        // version history.
        WriteText(Library / "docs/KV_ReleaseNotificationEmail.rxl",
                  "<?xml version='1.0' encoding='UTF-8'?>\n<section><title>Release</title><para>New in this "
                  "build:</para>&what_is_new;</section>\n");
        // Folders of two earlier builds, which a release removes. The next two entries only
        // resemble them, one being a file without a number and the other a folder of another
        // program, and must stay.
        fs::create_directories(Web() / "Fakeapp_Build1199/sub");
        fs::create_directories(Web() / "Fakeapp_Build1201");
        WriteText(Web() / "Fakeapp_Build.html", "keep\n");
        WriteText(Web() / "OtherApp_Build7/x", "keep\n");
        const std::string fakes = FAKE_TOOLS_DIR;
        // Run writes these lines to DevelopmentSupportHost.txt just before each start, so a test
        // can append further settings until then. The folders all lie inside the temporary tree,
        // which keeps a release away from the real ones.
        Settings = "setting LibrarySourceDirectory " + Library.string() + "\n" +
                   "setting ReleasedWebPageTemplatesDirectory " + (Root / "www/templates").string() + "\n" +
                   "setting ReleasedWebSitesDirectory " + (Root / "www/webs").string() + "\n" +
                   "setting ReleaseDirectoryName fakeapp\n" + "setting ArchiverProgram " + fakes +
                   "/zip_archiver_adapter\n" + "setting InstallerBuilderProgram " + fakes +
                   "/fake_installer_builder\n" + "setting FileTimeProgram " + fakes +
                   "/fake_file_time_tool\n";
    }
    ~ReleaseTree() {
        std::error_code ec;
        fs::remove_all(Root, ec);
    }

    fs::path Web() const { return Root / "www/webs/fakeapp"; }
    // The number is the one the constructor writes to the version header. The release lower-cases
    // the folder's name, unlike the older folders made above.
    fs::path WebRelease() const { return Web() / "fakeapp_build1203"; }
    fs::path Templates() const { return Root / "www/templates/fakeapp/released"; }
    std::string Record() const { return ReadText(Root / "record.txt"); }
    std::string ErrorReport() const { return ReadText(Develop / "DevelopmentSupportErrorReport.txt"); }

    // Runs the program with the given option parameter; answers its exit code.
    int Run(const std::string &parameter = "release") {
        WriteText(Develop / "DevelopmentSupportHost.txt", Settings);
        const std::string record = (Root / "record.txt").string();
        // The release runs in a child process, so its working folder, environment and exit code
        // stay apart from those of the tests.
        const pid_t pid = fork();
        if (pid == 0) {
            // The codes 126 and 127 mark a child that could not enter the folder or start the
            // program. _exit is used so that the child does not run the exit handlers it inherited
            // from the test process.
            if (chdir(Develop.c_str()) != 0)
                _exit(126);
            // Names the file in which the tools' calls are noted; Record reads it afterwards.
            setenv("SONDREL_FAKE_RECORD", record.c_str(), 1);
            const std::string program = (Develop / "Fakeapp.exe").string();
            execl(program.c_str(), program.c_str(), "-DevelopmentSupport", parameter.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A program ended by a signal gives -1, so a crash cannot pass for an expected 0 or 1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path Root, Develop, Library;
    std::string Settings;
};

// Picks the names out of an "unzip -l" listing, whose entry lines hold size, date, time and name.
// The heading and the ruled lines fail the digit test, and the line with the totals has too few
// words. A name is read up to its first blank, so names with blanks would be cut.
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

bool Have(const char *tool) {
    return sondrel_test::ProgramOnPath(tool);
}

TEST(KVF_DevelopmentSupportRelease, ReleasesTheTreeAndRaisesTheBuildNumbersAfterwards) {
    ReleaseTree tree;
    // Written with a capital here, while Run's default is in lower case; both must start a
    // release.
    ASSERT_EQ(tree.Run("Release"), 0) << tree.ErrorReport();
    EXPECT_FALSE(fs::exists(tree.Develop / "DevelopmentSupportErrorReport.txt"));

    // Build numbers raised by two, the rest of the lines kept; the release itself carries 1203.
    EXPECT_EQ(ReadText(tree.Develop / "source/Fakeapp_Version.h"),
              "// version\n#define AppBuildNumber   1205 // build\n");
    EXPECT_EQ(ReadText(tree.Library / "KV_LibraryInfo.cpp"), "int x;\n#define LibraryBuildNumber 79\n");
    // Only the top release line changes, from 3.1.0 to 3.2.0, and the line break at the end of the
    // file is dropped, as in the history cases above.
    EXPECT_EQ(
        ReadText(tree.Develop / "Fakeapp_VersionHistory.txt"),
        "Fakeapp version history\n\nVersion 3.2.0\n\n    Faster contours.\n    Fixed the <legend> & key.\n\n"
        "Version 3.0.0\n\n    First.");

    // The web release folder of this build only; files and other programs' folders stay.
    std::vector<std::string> web;
    for (const auto &e : fs::directory_iterator(tree.Web()))
        web.push_back(e.path().filename().string());
    std::sort(web.begin(), web.end());
    // The folders of builds 1199 and 1201 are gone. The sort goes by character code, so the
    // capitalised names come before the lower-case one.
    EXPECT_EQ(web, (std::vector<std::string>{"Fakeapp_Build.html", "OtherApp_Build7", "fakeapp_build1203"}));
    std::vector<std::string> published;
    for (const auto &e : fs::directory_iterator(tree.WebRelease()))
        published.push_back(e.path().filename().string());
    std::sort(published.begin(), published.end());
    // The published files keep their capitals although their folder is lower-cased. No guide is
    // among them, because this tree has no users guide document.
    EXPECT_EQ(published, (std::vector<std::string>{"FakeappSource.zip", "Fakeapp_VersionHistory.txt",
                                                   "Install_Fakeapp.exe", "ReadMe_Fakeapp.txt"}));
    EXPECT_FALSE(fs::exists(tree.Root / "Release")) << "the release folder is removed at the end";

    // The outside programs, each from its argument vector in its folder.
    const std::string record = tree.Record();
    // A record line gives the tool, its working folder in brackets and its arguments parted by
    // bars. The release folder is first packed into temp.zip, and the installer builder then works
    // on that archive with its options in a response file.
    EXPECT_NE(record.find("archiver [" + (tree.Root / "Release").string() + "] -rP | temp.zip | *\n"),
              std::string::npos)
        << record;
    EXPECT_NE(record.find("installer-builder [" + (tree.Root / "Release").string() +
                          "] temp.zip | @TempRes342x.dat\n"),
              std::string::npos)
        << record;
    // This search and the next begin at the closing bracket, so they check the arguments but leave
    // open in which folder the tools ran.
    EXPECT_NE(record.find("] -D | -s | *\n"), std::string::npos) << record;
    EXPECT_NE(record.find("] -rP | FakeappSource.zip | FakeappSource/*\n"), std::string::npos) << record;
    // Four response lines without an icon.
    EXPECT_NE(record.find("@TempRes342x.dat\nresponse: -win32\nresponse: -d c:\\Fakeapp\n"
                          "response: -st \"Installing Fakeapp\"\nresponse: -overwrite\n"),
              std::string::npos)
        << record;

    // The source archive: both trees, tabs expanded, no private extension.
    if (Have("unzip")) {
        const std::vector<std::string> names = ListedNames(sondrel_test::StandardOutput(
            {"unzip", "-l", (tree.WebRelease() / "FakeappSource.zip").string()}));
        // Folder entries end with a slash and are left out. The call to back needs a name that is
        // not empty, which reading with the stream operator in ListedNames guarantees.
        std::vector<std::string> files;
        for (const std::string &n : names)
            if (n.back() != '/')
                files.push_back(n);
        std::sort(files.begin(), files.end());
        // The program's source folder appears as Fakeapp and the library's as KVLib, both under
        // FakeappSource, with the makefile beside them.
        EXPECT_EQ(files, (std::vector<std::string>{
                             "FakeappSource/Fakeapp.mak", "FakeappSource/Fakeapp/Fakeapp_Version.h",
                             "FakeappSource/Fakeapp/main.cpp", "FakeappSource/KVLib/KV_LibraryInfo.cpp",
                             "FakeappSource/KVLib/KV_String.h",
                             "FakeappSource/KVLib/docs/KV_ReleaseNotificationEmail.rxl"}));
        const std::string main =
            sondrel_test::StandardOutput({"unzip", "-p", (tree.WebRelease() / "FakeappSource.zip").string(),
                                          "FakeappSource/Fakeapp/main.cpp"});
        // main.cpp was written with two tabs, so finding none shows that the released copy went
        // through the expansion.
        EXPECT_EQ(main.find('\t'), std::string::npos) << main;
    } else {
        std::printf("unzip is not installed: the archive contents were not checked\n");
    }
}

TEST(KVF_DevelopmentSupportRelease, TheInstallerCarriesTheReleaseFolderWithItsFoldersAndTheIcon) {
    ReleaseTree tree;
    // The icon file is the only difference from the tree of the test above, and its presence alone
    // adds the "-i" line to the response file.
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
    // The check of the response lines needs no outside program, so it comes before this skip.
    if (!Have("unzip"))
        GTEST_SKIP() << "unzip is not installed";
    // Plain files of the Documentation folder only, with their folder.
    std::vector<std::string> names = ListedNames(
        sondrel_test::StandardOutput({"unzip", "-l", (tree.WebRelease() / "Install_Fakeapp.exe").string()}));
    std::sort(names.begin(), names.end());
    // The installer made here can be listed like a zip archive. Older.txt is absent because it
    // lies in a folder below Documentation, and the icon is not installed as a file of its own.
    EXPECT_EQ(names, (std::vector<std::string>{"Documentation/", "Documentation/Guide.txt", "Fakeapp.exe",
                                               "Fakeapp_VersionHistory.txt", "ReadMe_Fakeapp.txt"}));
}

// Each section brings its own case: a title with surplus blanks, a nested section, an appendix
// with an id, a web name and an untidy web file name, and a section with an explicit default type.
// logo.png is used twice and the third picture comes from the program's resources.
const char *const GuideText =
    "<?xml version='1.0' encoding='UTF-8'?>\n"
    "<section webpagetype='contents'><title>Fakeapp Guide</title><para><img src='logo.png'/></para>\n"
    "<section><title>Getting   Started</title><para>Start <img src='logo.png'/> here.</para>\n"
    "<section><title>First steps</title><para>x</para></section></section>\n"
    "<section id='keys' type='appendix' webname='Keys' webfilename='  Key-Table.HTM '><title>Key "
    "<bold>Table</bold></title><para><img src='intres:KVRPT_NoteIcon_Tip'/></para></section>\n"
    "<section type='default'><title>Results</title><para>y</para></section>\n"
    "</section>\n";

// The report DTD with the program's entities, for xmllint.
fs::path WriteReportDTD(const fs::path &folder) {
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    WriteText(folder / "report.dtd", Str(KVRPT_GetReportDTDTextWithRunTimeEntities()));
    return folder / "report.dtd";
}

TEST(KVF_DevelopmentSupportRelease, ReleasesTheGuideAndTheDiskSpaceTextWithTheirImagesForTheDownloadPage) {
    ReleaseTree tree;
    WriteText(tree.Develop / "source/docs/Fakeapp Users Guide.rxl", GuideText);
    // The bytes are not a real picture; the release has to hand them on unchanged, which the
    // comparison of the released logo.png shows.
    WriteText(tree.Develop / "source/docs/logo.png", "a picture");
    WriteText(tree.Develop / "source/docs/Fakeapp_RequiredHardDriveSpace_Text.rxl",
              "<?xml version='1.0' encoding='UTF-8'?>\n<section id='space'><title>Space</title><para>"
              "<img src='logo.png'/> 20 "
              "MB</para><section><title>Details</title><para>d</para></section></section>\n");
    // A page with this program's prefix, left from an earlier release, has to go, while the page
    // below with another prefix has to stay.
    WriteText(tree.Root / "www/templates/fakeapp/released/fakeapp_released_stale.rxl", "old");
    WriteText(tree.Root / "www/templates/fakeapp/released/other_released_page.rxl", "keep");
    ASSERT_EQ(tree.Run(), 0) << tree.ErrorReport();

    std::vector<std::string> released;
    for (const auto &e : fs::directory_iterator(tree.Templates()))
        released.push_back(e.path().filename().string());
    std::sort(released.begin(), released.end());
    const std::string p = "fakeapp_released_";
    // The list is complete, so the stale page is shown to be gone, and logo.png occurs once
    // although the guide uses it twice and the disk space text once more.
    EXPECT_EQ(
        released,
        (std::vector<std::string>{
            p + "build.rxl", p + "fakeapp_requiredharddrivespace_text.rxl", p + "fakeappusersguide.rxl",
            p + "installprogramlink.rxl", p + "installprogramsize.rxl", p + "intres_kvrpt_noteicon_tip.png",
            p + "logo.png", p + "pdfusersguidelink.rxl", p + "pdfusersguidesize.rxl", p + "readmelink.rxl",
            p + "releasedate.rxl", p + "releasenotificationemail.rxl", p + "sourcecodelink.rxl",
            p + "sourcecodesize.rxl", p + "textusersguidelink.rxl", p + "textusersguidesize.rxl",
            p + "version.rxl", p + "versionhistorylink.rxl", "other_released_page.rxl"}));
    const auto symbol = [&](const std::string &name) {
        return ReadText(tree.Templates() / (p + name + ".rxl"));
    };
    EXPECT_EQ(symbol("version"), "3.2.0");
    EXPECT_EQ(symbol("build"), "1203");
    EXPECT_EQ(symbol("versionhistorylink"),
              "[-defdefine linktext 'What&#39;s New?'-]<link "
              "target='fakeapp_build1203/fakeapp_versionhistory.txt'>&linktext;</link>");
    EXPECT_EQ(symbol("installprogramlink"),
              "[-defdefine linktext 'Download Fakeapp'-]<link "
              "target='fakeapp_build1203/install_fakeapp.exe'>&linktext;</link>");
    EXPECT_EQ(symbol("pdfusersguidesize"), "?????"); // no help file, so no guide was printed
    const std::string installerSize = symbol("installprogramsize");
    // The size depends on the program that was packed, so only the non-breaking space inside the
    // text is looked for, not a number.
    EXPECT_NE(installerSize.find("&nbsp;"), std::string::npos) << installerSize;
    EXPECT_EQ(ReadText(tree.Templates() / (p + "logo.png")), "a picture");
    // The second to fourth bytes of a PNG file are the letters "PNG", so this shows that the
    // resource image was written as a real picture file.
    EXPECT_EQ(ReadText(tree.Templates() / (p + "intres_kvrpt_noteicon_tip.png")).substr(1, 3), "PNG");

    // The guide: images side by side, ids from the run's counter, sections retitled for the web.
    const std::string guide = ReadText(tree.Templates() / (p + "fakeappusersguide.rxl"));
    EXPECT_NE(guide.find("<img src='" + p + "logo.png'/>"), std::string::npos) << guide;
    EXPECT_NE(guide.find("<img src='" + p + "intres_kvrpt_noteicon_tip.png'/>"), std::string::npos) << guide;
    // Four of the guide's five sections have no id, the outermost included, and receive the
    // numbers ending in 581 to 584; the appendix keeps "keys". The appendix is lettered and uses
    // up no chapter number, so Results is Chapter 2. Its web file name is trimmed, lower-cased and
    // prefixed, and the nested section keeps its plain title.
    for (const char *expected :
         {"id='Fakeapp7829581_id'", "id='Fakeapp7829582_id'", "id='Fakeapp7829583_id'",
          "id='Fakeapp7829584_id'", "id='keys'",
          "<title>Fakeapp User&apos;s Guide, Chapter 1: Getting Started</title>",
          "webtitle='Fakeapp User&apos;s Guide, Chapter 1: Getting Started'", "reftitle='Getting Started'",
          "webname='Getting Started'", "tocname='Chapter 1: Getting Started'",
          "webfilename='fakeapp_usersguide_gettingstarted.htm'",
          "<title>Fakeapp User&apos;s Guide, Appendix A: Key Table</title>", "tocname='Appendix A: Keys'",
          "webfilename='fakeapp_usersguide_key-table.htm'", "Chapter 2: Results",
          "<title>First steps</title>"}) {
        std::string e = expected;
        if (guide.find(e) == std::string::npos) {
            // Apostrophes may be written as a character reference.
            for (size_t at = e.find("&apos;"); at != std::string::npos; at = e.find("&apos;"))
                e.replace(at, 6, "&#39;");
        }
        EXPECT_NE(guide.find(e), std::string::npos) << expected << "\n" << guide;
    }
    const std::string space = ReadText(tree.Templates() / (p + "fakeapp_requiredharddrivespace_text.rxl"));
    EXPECT_NE(space.find("id='space'"), std::string::npos) << space;
    // The outer section has its own id, so only Details needs one. It gets the number after the
    // guide's four, which keeps the ids unique across the documents of one run.
    EXPECT_NE(space.find("id='Fakeapp7829585_id'"), std::string::npos) << "the counter goes on\n" << space;
    // The chapter titles and web attributes are given to the guide alone.
    EXPECT_EQ(space.find("webtitle"), std::string::npos) << "plain options\n" << space;

    // The e-mail: the notes inside pre, markup characters as references.
    const std::string mail = symbol("releasenotificationemail");
    // The notes stand indented by four blanks in the history and arrive here without them, the
    // line break between them kept.
    EXPECT_NE(mail.find("<pre>Faster contours.\nFixed the &#60;legend&#62; &#38; key.</pre>"),
              std::string::npos)
        << mail;

    if (!sondrel_test::HaveProgram("xmllint"))
        GTEST_SKIP() << "xmllint is not installed: the released documents were not validated";
    const fs::path dtd = WriteReportDTD(tree.Root);
    for (const std::string name : {"fakeappusersguide.rxl", "fakeapp_requiredharddrivespace_text.rxl",
                                   "releasenotificationemail.rxl"}) {
        const fs::path document = tree.Templates() / (p + name);
        const sondrel_test::ProgramResult result = sondrel_test::XmllintCheck(document, dtd);
        // The output is compared as well as the exit code, so a message that leaves the code at 0
        // still fails the test.
        EXPECT_EQ(result.Output, "") << document.string();
        EXPECT_EQ(result.ExitCode, 0) << document.string();
    }
}

TEST(KVF_DevelopmentSupportRelease, TwoImagesThatWouldShareAReleasedNameEndTheRelease) {
    ReleaseTree tree;
    // Released names lose their blanks, so "a b.png" and "ab.png" both come to
    // "fakeapp_released_ab.png". One picture would replace the other, so the release has to stop.
    WriteText(tree.Develop / "source/docs/Fakeapp Users Guide.rxl",
              "<?xml version='1.0' encoding='UTF-8'?>\n<section webpagetype='contents'><title>G</title><para>"
              "<img src='a b.png'/><img src='ab.png'/></para></section>\n");
    WriteText(tree.Develop / "source/docs/a b.png", "one");
    WriteText(tree.Develop / "source/docs/ab.png", "two");
    EXPECT_EQ(tree.Run(), 1);
    const std::string report = tree.ErrorReport();
    EXPECT_NE(report.find("Web template name clash"), std::string::npos) << report;
    // The report names both images. The first appears as a URI, in which its blank is written as
    // "%20".
    EXPECT_NE(report.find("a%20b.png"), std::string::npos) << report;
    EXPECT_NE(report.find("ab.png\" would both be released as"), std::string::npos) << report;
}

TEST(KVF_DevelopmentSupportRelease, PublishesTheUsersGuideAsTextAndAsThePrintedPDF) {
    ReleaseTree tree;
    // The guide lies in Documentation here, not in source/docs as in the download page test. From
    // this place it is published as a text file and as a printed PDF file.
    WriteText(tree.Develop / "Documentation/Fakeapp Users Guide.rxl", GuideText);
    WriteText(tree.Develop / "Documentation/logo.png", "not read by the formatter");
    // The line "print" lets the print go through in the started program; the test of the cancelled
    // print leaves it out.
    tree.Settings += "setting DesktopDirectory " + (tree.Root / "Desktop").string() + "\nprint\n";
    fs::create_directories(tree.Root / "Desktop");
    ASSERT_EQ(tree.Run(), 0) << tree.ErrorReport();
    const std::string text = ReadText(tree.WebRelease() / "fakeapp_users_guide.txt");
    EXPECT_NE(text.find("Getting Started"), std::string::npos) << text;
    const std::string pdf = ReadText(tree.WebRelease() / "fakeapp_users_guide.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // The published guide must equal the temporary print in the desktop folder byte for byte.
    EXPECT_EQ(pdf, ReadText(tree.Root / "Desktop/kvdev_temp.pdf")) << "the temporary file stays";
    if (sondrel_test::HaveProgram("pdfinfo", "-v")) {
        const std::string info = sondrel_test::StandardOutput(
            {"pdfinfo", (tree.WebRelease() / "fakeapp_users_guide.pdf").string()});
        EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
    }
}

TEST(KVF_DevelopmentSupportRelease, ACancelledPrintPublishesNoGuideAndFailsTheRelease) {
    ReleaseTree tree;
    WriteText(tree.Develop / "Documentation/Fakeapp Users Guide.rxl", GuideText);
    tree.Settings += "setting DesktopDirectory " + (tree.Root / "Desktop").string() + "\n";
    // A file left under the name of the temporary print must not be taken for this release's guide
    // when no new print is made.
    WriteText(tree.Root / "Desktop/kvdev_temp.pdf", "%PDF- an old print of another document");
    EXPECT_EQ(tree.Run(), 1);
    EXPECT_FALSE(fs::exists(tree.WebRelease() / "fakeapp_users_guide.pdf"));
    // The cancelled print leaves only this general sentence in the report, without the name and
    // description that the report of a failed step carries.
    EXPECT_EQ(tree.ErrorReport(), "Unknown error occurred while releasing application\n");
    // The build number is raised only after a whole release.
    EXPECT_EQ(ReadText(tree.Develop / "source/Fakeapp_Version.h"),
              "// version\n#define AppBuildNumber   1203 // build\n");
}

TEST(KVF_DevelopmentSupportRelease, FailedStepWritesTheReportAndEndsWithExitCodeOne) {
    ReleaseTree tree;
    // Overwrites the header made by the constructor, so that reading the build number fails.
    WriteText(tree.Develop / "source/Fakeapp_Version.h", "// no build number here\n");
    EXPECT_EQ(tree.Run(), 1);
    // A fixed first line is followed by the exception's name and then its description, each on a
    // line of its own.
    EXPECT_EQ(tree.ErrorReport(),
              "Error occurred while releasing application\nBuild number line missing\n"
              "The line \"#define AppBuildNumber\" followed by the build number was not found.\n");
    // The build number is needed for the web folder's name, and the release ended before any such
    // folder was made.
    EXPECT_FALSE(fs::exists(tree.WebRelease()));
}

} // namespace
