// The document-view test program as a user meets it: documents named on its command line, the
// File menu's New, Open, Close, Save As and Print, the save question when a view or the main
// window closes, the file dialogs answered by script and the questions by keys. Each test links
// the program (and the model note when it wants one) into a temporary folder, runs it there and
// reads the events it logged. The program is built with the sanitizers, so a document or view
// touched after it was closed ends the run with an error.

#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"
#include <gtest/gtest.h>

#include "SondrelTempFolder.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class ProgramFolder {
public:
    explicit ProgramFolder(bool withModel = false) {
        std::string pattern = sondrel_test::TempPattern("kvf-docview-XXXXXX");
        Root = sondrel_test::MadeTempFolder(pattern);
        Link(DOCUMENT_VIEW_TEST_HOST, "docview");
        if (withModel)
            Link(fs::path(DOCUMENT_VIEW_FIXTURES) / "default.note", "default.note");
    }
    ~ProgramFolder() {
        std::error_code ec;
        fs::remove_all(Root, ec);
    }

    // Runs the program in its folder with the script and the arguments; answers its exit code.
    int Run(const Strings &script, const Strings &arguments = {}) {
        std::ofstream out(Root / "docview-script.txt");
        for (const std::string &line : script)
            out << line << '\n';
        out.close();
        fs::remove(Root / "events.txt");
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(Root.c_str()) != 0)
                _exit(126);
            setenv("SONDREL_DISPLAY", "headless", 1);
            // The desktop's folders are the program folder's own.
            setenv("XDG_CONFIG_HOME", (Root / "config").c_str(), 1);
            setenv("XDG_STATE_HOME", (Root / "state").c_str(), 1);
            if (!std::freopen((Root / "stderr.txt").c_str(), "w", stderr))
                _exit(126);
            std::vector<char *> argv{const_cast<char *>("./docview")};
            for (const std::string &a : arguments)
                argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv("./docview", argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void Write(const std::string &name, const std::string &bytes) const {
        std::ofstream(Root / name, std::ios::binary) << bytes;
    }
    std::string Text(const std::string &name) const {
        std::ifstream in(Root / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    Strings Events() const {
        Strings lines;
        std::istringstream in(Text("events.txt"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The events that begin with the word, without it, in order.
    Strings Events(const std::string &word) const {
        Strings found;
        for (const std::string &line : Events())
            if (line.rfind(word + " ", 0) == 0)
                found.push_back(line.substr(word.size() + 1));
        return found;
    }
    // The position of the first event equal to the text, or -1.
    int IndexOf(const std::string &event) const {
        const Strings all = Events();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == event)
                return int(i);
        return -1;
    }
    std::string Path(const std::string &name) const { return (Root / name).string(); }
    // A file of the folder as the program names it in its events.
    std::string Named(const std::string &name) const { return sondrel_test::ProgramPath(Root / name); }

    fs::path Root;

private:
    void Link(const fs::path &from, const std::string &name) {
        std::error_code ec;
        fs::create_hard_link(from, Root / name, ec);
        if (ec)
            fs::copy_file(from, Root / name);
    }
};

// The File menu as the program shows it when no file is modified and a view has the focus.
const char *const FileMenuTwoTypes =
    "+&New[+&note|+&list]|+&Open...|+&Close|-&Save|+Save &As...|-|+Page Set&up...|"
    "+Print Pre&view|+&Print...|-|+E&xit";

TEST(KVF_DocumentViewProgram, DocumentsNamedOnTheCommandLineOpenInOrderAtStageSix) {
    ProgramFolder program;
    program.Write("a.note", "NOTE\nalpha");
    // A name that begins with a minus sign is a document when such a file exists.
    program.Write("-b.note", "NOTE\nbeta");
    ASSERT_EQ(program.Run({"report", "edit changed", "report"}, {"a.note", "-b.note"}), 0);
    EXPECT_EQ(program.Events("read"), (Strings{"NOTE a.note", "NOTE -b.note"}));
    const int stage5 = program.IndexOf("stage 5"), stage6 = program.IndexOf("stage 6");
    EXPECT_LT(stage5, program.IndexOf("read NOTE a.note"));
    EXPECT_LT(program.IndexOf("read NOTE -b.note"), stage6);
    const Strings docs = program.Events("doc");
    ASSERT_EQ(docs.size(), 4u);
    EXPECT_EQ(docs[0], "a.note|0|1|note|alpha");
    EXPECT_EQ(docs[1], "-b.note|0|1|note|beta");
    EXPECT_EQ(docs[3], "-b.note|1|1|note|changed");
    EXPECT_EQ(program.Events("focus"), (Strings{"-b.note#2", "-b.note#2"}));
    const Strings menus = program.Events("file-menu");
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0], FileMenuTwoTypes);
    // Save is enabled only while the focused document has unsaved changes.
    EXPECT_NE(menus[1].find("|+&Save|"), std::string::npos) << menus[1];
}

// A document named on the command line that cannot be opened is no fault of the program: it is
// told as File Open tells it, and on standard error for whoever started the program, and the start
// goes on with the other documents; nothing is written to the desktop's state folder.
TEST(KVF_DocumentViewProgram, ACommandLineDocumentThatCannotBeOpenedIsToldAndTheStartGoesOn) {
    ProgramFolder program;
    program.Write("a.note", "NOTE\nalpha");
    EXPECT_EQ(program.Run({"report"}, {"missing.note", "a.note"}), 0);
    const std::string told = "An attempt to read the file \"" + program.Named("missing.note") +
                             "\" was made, but this file does not exist.";
    const Strings errors = program.Events("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "File does not exist|" + told);
    // The first line on standard error; the headless display's account of the box follows it.
    const std::string errorOutput = program.Text("stderr.txt");
    EXPECT_EQ(errorOutput.substr(0, errorOutput.find('\n')),
              "docview: File does not exist: " + sondrel_test::SystemText(told));
    EXPECT_NE(errorOutput.find("Message box \"File does not exist\""), std::string::npos) << errorOutput;
    EXPECT_EQ(program.Events("read"), Strings{"NOTE a.note"});
    ASSERT_FALSE(program.Events("doc").empty());
    EXPECT_EQ(program.Events("doc")[0], "a.note|0|1|note|alpha");
    EXPECT_FALSE(fs::exists(program.Path("state/sondrel/docview Fatal Error Report.txt")));
}

// The option is refused before the program starts: nothing is read, no fatal-error report.
TEST(KVF_DocumentViewProgram, ATrailingOptionThatNamesNoFileIsReportedAsAnUnknownOption) {
    ProgramFolder program;
    program.Write("a.note", "NOTE\nalpha");
    EXPECT_EQ(program.Run({"report"}, {"a.note", "-nofile"}), 2);
    EXPECT_EQ(program.Events("read"), Strings{});
    EXPECT_NE(program.Text("stderr.txt").find("unknown option '-nofile'"), std::string::npos)
        << program.Text("stderr.txt");
    EXPECT_EQ(program.Text("state/sondrel/docview Fatal Error Report.txt"), "");
}

struct NewCase {
    const char *Name;
    bool WithModel;
    const char *Text;
};

class KVF_DocumentViewProgramNew : public ::testing::TestWithParam<NewCase> {};

TEST_P(KVF_DocumentViewProgramNew, NewStartsFromTheModelFileOrEmptyAndNumbersTheNames) {
    const NewCase &c = GetParam();
    ProgramFolder program(c.WithModel);
    ASSERT_EQ(program.Run({"one-type", "menu &File/&New note", "menu &File/&New note", "menu &File/&New note",
                           "report"}),
              0);
    const std::string text = c.Text;
    EXPECT_EQ(program.Events("doc"),
              (Strings{"Unnamed.note|0|1|note|" + text, "Unnamed1.note|0|1|note|" + text,
                       "Unnamed2.note|0|1|note|" + text}));
    EXPECT_EQ(program.Events("read").size(), c.WithModel ? 3u : 0u);
    const Strings menus = program.Events("file-menu");
    ASSERT_EQ(menus.size(), 1u);
    // With one type the New entry names it.
    EXPECT_EQ(menus[0].rfind("+&New note|+&Open...|", 0), 0u) << menus[0];
}

INSTANTIATE_TEST_SUITE_P(Models, KVF_DocumentViewProgramNew,
                         ::testing::Values(NewCase{"with_model", true, "Started from the model note."},
                                           NewCase{"without_model", false, ""}),
                         [](const auto &p) { return std::string(p.param.Name); });

TEST(KVF_DocumentViewProgram, ADamagedModelFileIsReportedAndNewStartsEmpty) {
    ProgramFolder program;
    program.Write("default.note", "NOTE\n<unreadable>");
    ASSERT_EQ(program.Run({"one-type", "menu &File/&New note", "dialog", "key return", "report"}), 0);
    EXPECT_EQ(program.Events("doc"), Strings{"Unnamed.note|0|1|note|"});
    const Strings errors = program.Events("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Bad note|The note is damaged.", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(program.Named("default.note")), std::string::npos) << errors[0];
    // The error is shown once the New request is done.
    EXPECT_EQ(program.Events("dialog"), errors);
}

TEST(KVF_DocumentViewProgram, OpenListsTheFormatsKeepsTheChosenFilterAndFindsOpenFilesUnderAnyCase) {
    ProgramFolder program;
    program.Write("a.note", "NOTE\nalpha");
    program.Write("b.note", "LIST\nitems");
    program.Write("plain.note", "no header");
    ASSERT_EQ(
        program.Run({"open-answer a.note 2", "menu &File/&Open...", "open-answer A.NOTE",
                     "menu &File/&Open...", "report", "open-answer b.note", "menu &File/&Open...",
                     "open-answer plain.note", "menu &File/&Open...", "dialog", "key return", "report"}),
        0);
    // An open file is found again whatever the case, and is not read twice.
    EXPECT_EQ(program.Events("read"), (Strings{"NOTE a.note", "LIST b.note"}));
    EXPECT_EQ(program.Events("focus")[0], "a.note#1");
    const Strings dialogs = program.Events("file-dialog");
    ASSERT_EQ(dialogs.size(), 4u);
    const std::string filters =
        "All recognized file types|*.note;*.list|Note file|*.note|List file|*.list|All files|*.*||";
    EXPECT_EQ(dialogs[0], "1|Open File||0|" + filters);
    // The filter chosen last is preselected for the rest of the run.
    EXPECT_EQ(dialogs[1], "1|Open File||2|" + filters);
    EXPECT_EQ(dialogs[3], "1|Open File||2|" + filters);
    // The content decides the reader: the list in a ".note" file is a list.
    const Strings docs = program.Events("doc");
    ASSERT_EQ(docs.size(), 3u);
    EXPECT_EQ(docs[2], "b.note|0|1|list|items");
    const std::string unrecognized =
        "File has unrecognized format|The file '" + program.Named("plain.note") +
        "' cannot be opened.  Document View Test Host cannot read files of this type.";
    EXPECT_EQ(program.Events("error"), Strings{unrecognized});
    EXPECT_EQ(program.Events("dialog"), Strings{unrecognized});
}

TEST(KVF_DocumentViewProgram, YesInTheSaveQuestionSavesAsAndACancelledSaveAsKeepsTheDocumentOpen) {
    ProgramFolder program;
    ASSERT_EQ(
        program.Run({"one-type", "menu &File/&New note", "edit hello", "save-answer kept",
                     "menu &File/&Close", "dialog", "key y", "report", "menu &File/&New note", "edit keep me",
                     "save-cancel", "menu &File/&Close", "key y", "report", "close-window", "key n"}),
        0);
    EXPECT_EQ(
        program.Events("dialog"),
        Strings{"Save?|The note Unnamed.note has been changed, but the changes have not been saved.  Do you "
                "want to save the changes before closing this note?"});
    EXPECT_EQ(program.Text("kept.note"), "NOTE\nhello");
    const Strings dialogs = program.Events("file-dialog");
    // Both questions' Save As dialogs, the second cancelled.
    const std::string saveAs = "2|Save Note As|Unnamed.note|1|Note file|*.note|Plain text|*.txt||";
    EXPECT_EQ(dialogs, (Strings{saveAs, saveAs}));
    // The folder is remembered for the next run's file dialogs.
    EXPECT_NE(
        program.Text("config/sondrel/Document View Test Host.cfg").find("KVF_PLUGIN_DocumentManagerGlyph"),
        std::string::npos);
    EXPECT_NE(program.Text("config/sondrel/Document View Test Host.cfg")
                  .find(sondrel_test::InXmlAttribute(sondrel_test::ProgramPath(program.Root) + "/")),
              std::string::npos);
    // The first document went once saved; the second stays, changed, after its Save As was cancelled.
    EXPECT_EQ(program.Events("doc"), Strings{"Unnamed.note|1|1|note|keep me"});
    EXPECT_EQ(program.Events("write"), Strings{"NOTE kept.note"});
}

TEST(KVF_DocumentViewProgram, ClosingTheWindowAsksOncePerChangedDocumentInOrderAndStopsAtCancel) {
    ProgramFolder program;
    program.Write("a.note", "NOTE\nalpha");
    program.Write("b.note", "NOTE\nbeta");
    ASSERT_EQ(program.Run({"focus 1", "edit A2", "focus 2", "edit B2", "close-window", "dialog", "key n",
                           "dialog", "key c", "report", "close-window", "dialog", "key n"},
                          {"a.note", "b.note"}),
              0);
    const Strings asked = program.Events("dialog");
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_NE(asked[0].find("The note a.note has been changed"), std::string::npos);
    EXPECT_NE(asked[1].find("The note b.note has been changed"), std::string::npos);
    EXPECT_NE(asked[2].find("The note b.note has been changed"), std::string::npos);
    // After the cancel the window stayed open with the second document.
    EXPECT_EQ(program.Events("doc"), Strings{"b.note|1|1|note|B2"});
    EXPECT_EQ(program.Text("a.note"), "NOTE\nalpha");
    EXPECT_EQ(program.Text("b.note"), "NOTE\nbeta");
    EXPECT_TRUE(program.Events("write").empty());
    EXPECT_NE(program.IndexOf("stage 13"), -1);
}

TEST(KVF_DocumentViewProgram, ViewsCloseFromTheirTitleBarAndFromTheCloseCommand) {
    ProgramFolder program;
    program.Write("a.note", "NOTE\nalpha");
    program.Write("b.note", "NOTE\nbeta");
    ASSERT_EQ(program.Run({"edit B2", "close-box", "dialog", "key n", "menu &File/&Close", "report"},
                          {"a.note", "b.note"}),
              0);
    EXPECT_EQ(program.Events("dialog").size(), 1u);
    EXPECT_EQ(program.Events("view gone"), (Strings{"b.note#2", "a.note#1"}));
    EXPECT_TRUE(program.Events("doc").empty());
    EXPECT_EQ(program.Events("focus"), Strings{"none"});
    // Without a view Save and Save As have nobody to answer them; New and Open stay.
    EXPECT_EQ(program.Events("file-menu")[0].rfind(
                  "+&New[+&note|+&list]|+&Open...|-&Close|-&Save|-Save &As...|", 0),
              0u)
        << program.Events("file-menu")[0];
}

// The PDF is named after the document, without the quotes of its display name or its extension;
// the host's printer writes into the program's folder.
TEST(KVF_DocumentViewProgram, PrintWritesTheDocumentThroughTheVirtualPrinterIntoAPdf) {
    ProgramFolder program;
    fs::create_directories(program.Root / "notes");
    program.Write("notes/a note.note", "NOTE\nA note to print.");
    ASSERT_EQ(program.Run({"print-answer", "menu &File/&Print..."}, {"notes/a note.note"}), 0);
    ASSERT_TRUE(fs::exists(program.Root / "a note.pdf"));
    EXPECT_EQ(program.Text("a note.pdf").rfind("%PDF-", 0), 0u);
    if (!sondrel_test::ProgramOnPath("pdfinfo"))
        GTEST_SKIP() << "pdfinfo is not installed; the file was checked by its header only";
    const sondrel_test::ProgramResult info =
        sondrel_test::RunProgram({"pdfinfo", program.Path("a note.pdf")}, sondrel_test::Stream::Capture,
                                 sondrel_test::Stream::Capture);
    ASSERT_EQ(info.ExitCode, 0) << info.Output;
    std::istringstream lines(info.Output);
    std::string pages;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Pages:", 0) == 0)
            pages = line.substr(line.find_first_not_of(' ', 6));
    EXPECT_EQ(pages, "1") << program.Text("info.txt");
}

TEST(KVF_DocumentViewProgram, PrintPreviewShowsTheDocumentUnderItsName) {
    ProgramFolder program;
    program.Write("a.note", "NOTE\nalpha");
    ASSERT_EQ(program.Run({"menu &File/Print Pre&view", "dialog", "key escape", "report"}, {"a.note"}), 0);
    EXPECT_EQ(program.Events("dialog"), Strings{"Document View Test Host 1.0 - Print Preview - a.note"});
    EXPECT_EQ(program.Events("doc"), Strings{"a.note|0|1|note|alpha"});
}

} // namespace
