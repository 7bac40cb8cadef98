#pragma once
// The installed case editor started as a child on the headless display from a copy of the suite
// tree in a temporary folder (the program's files hard-linked, the cases copied, so the build's own
// sample case is never written), driven by a walk-through script; and the sample case that a run
// left, read back through the case model by a copy of the test program inside the suite copy.

#include "WalkthroughTestSupport.h"

#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace dravik_session {

namespace fs = std::filesystem;

// The desktop's folders of the runs of one test, inside its folder: the settings in
// config/sondrel/, the log and error reports in state/sondrel/. Every suite copy starts with none,
// and no run sees the settings of the person running the tests.
struct DesktopFolders {
    fs::path Root;

    fs::path Config() const { return Root / "config"; }
    fs::path State() const { return Root / "state"; }
    fs::path Data() const { return Root / "data"; }
    // The user's own cases, where the first start copies the suite's sample cases.
    fs::path UserCases() const { return Data() / "sondrel"; }
    fs::path Configuration() const { return Config() / "sondrel" / "Dravik.cfg"; }
    fs::path Log() const { return State() / "sondrel" / "dravik.log"; }
    // The variables that give a program these folders.
    walktest::Environment Environment() const {
        return {{"XDG_CONFIG_HOME", Config().string()},
                {"XDG_STATE_HOME", State().string()},
                {"XDG_DATA_HOME", Data().string()}};
    }
};

// Copies the built suite tree to the root: the cases copied, so that the build's own sample case
// is never written, everything else hard-linked (copied where a link cannot be made); the
// configuration and log that runs of an earlier version left in the build's own tree are left
// behind.
inline void CopySuiteTree(const std::filesystem::path &root) {
    namespace fs = std::filesystem;
    const fs::path suite = SONDREL_SUITE_DIR;
    for (const auto &entry : fs::recursive_directory_iterator(suite)) {
        const fs::path relative = fs::relative(entry.path(), suite);
        const fs::path target = root / relative;
        if (entry.is_directory()) {
            fs::create_directories(target);
            continue;
        }
        const bool isCase = *relative.begin() == "cases";
        std::error_code ec;
        if (!isCase)
            fs::create_hard_link(entry.path(), target, ec);
        if (isCase || ec)
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
    for (const char *name : {"Dravik.cfg", "dravik.log"})
        fs::remove(root / "dravik" / name);
}

// Gives the user the suite copy's cases as the editor's first start does, so that a test's runs
// open, and the test reads, the user's copy of the sample case (the first start keeps a case the
// user already has).
inline void CopyUserCases(const std::filesystem::path &root, const DesktopFolders &desktop) {
    namespace fs = std::filesystem;
    fs::create_directories(desktop.UserCases());
    for (const auto &entry : fs::directory_iterator(root / "cases"))
        fs::copy(entry.path(), desktop.UserCases() / entry.path().filename(), fs::copy_options::recursive);
}

class SuiteCopy {
public:
    SuiteCopy() {
        CopySuiteTree(Root());
        CopyUserCases(Root(), Desktop());
    }

    fs::path Root() const { return fs::path(Folder.Path()) / "suite"; }
    fs::path Program() const { return Root() / "dravik" / "dravik"; }
    DesktopFolders Desktop() const { return {fs::path(Folder.Path()) / "desktop"}; }
    fs::path Configuration() const { return Desktop().Configuration(); }
    fs::path Shots() const { return fs::path(Folder.Path()) / "shots"; }
    fs::path SampleCaseFile() const {
        return Desktop().UserCases() / "Sample Case - Kestrel Field" / "Kestrel Field.dravik";
    }

    // Runs the program in its own folder with the script's lines (a relative file name a script
    // answers a dialog with is taken from there, as the demo runs it); its screenshots go to the
    // folder "shots".
    walktest::Outcome Run(const std::vector<std::string> &script) const {
        std::string text;
        for (const std::string &line : script)
            text += line + "\n";
        walktest::WriteText(Folder / "script.txt", text);
        fs::create_directories(Shots());
        const fs::path before = fs::current_path();
        fs::current_path(Program().parent_path());
        walktest::Environment environment = Desktop().Environment();
        environment.push_back({"SONDREL_DISPLAY", "headless"});
        environment.push_back({"SONDREL_WALKTHROUGH", Folder / "script.txt"});
        environment.push_back({"SONDREL_WALKTHROUGH_SHOTS", Shots().string()});
        // The virtual printer writes into the program's folder without asking, as the demo gives it
        // a print folder of its own.
        environment.push_back({"SONDREL_PRINT_FOLDER", Program().parent_path().string()});
        walktest::Outcome o = walktest::RunProgram(Program().string(), environment, Folder);
        fs::current_path(before);
        return o;
    }

    // Runs the tests of the filter in a copy of this test program inside the suite copy (the case
    // model finds the suite's aircraft data beside the program that reads), with the environment;
    // returns what the reader wrote to the file that DRAVIK_SESSION_OUTPUT names.
    std::string Read(const std::string &filter,
                     const std::vector<std::pair<std::string, std::string>> &env) const {
        const fs::path reader = Root() / "dravik" / "session-reader";
        if (!fs::exists(reader)) {
            std::error_code ec;
            fs::create_hard_link(fs::read_symlink("/proc/self/exe"), reader, ec);
            if (ec)
                fs::copy_file("/proc/self/exe", reader);
        }
        const std::string out = Folder / "session.txt";
        fs::remove(out);
        const pid_t pid = fork();
        if (pid == 0) {
            for (const auto &[name, value] : env)
                setenv(name.c_str(), value.c_str(), 1);
            setenv("DRAVIK_SESSION_OUTPUT", out.c_str(), 1);
            const std::string gtestFilter = "--gtest_filter=" + filter;
            execl(reader.c_str(), reader.c_str(), gtestFilter.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return fs::exists(out) ? walktest::ReadText(out) : std::string();
    }

    walktest::TempFolder Folder;
};

// The first start asks for the contact information and then offers the sample case; a later start
// offers the case opened last.
inline const std::vector<std::string> FirstStart = {"expect window \"Welcome to Dravik\"", "key Enter",
                                                    "expect window \"Starting Dravik\"", "key Enter", "idle"};
inline const std::vector<std::string> LaterStart = {"expect window \"Starting Dravik\"", "key Enter", "idle"};

inline std::vector<std::string> Then(std::vector<std::string> start, const std::vector<std::string> &steps) {
    start.insert(start.end(), steps.begin(), steps.end());
    return start;
}

// A type chosen in the list pane's type selector by its initial letter, pressed n times. The
// selector is reached from the list (Alt+L) with Shift+Tab: Alt+T opens the Tools menu, since the
// menu bar's letters win over those of the panes and pages. From a type of another letter the
// first press takes the first type of that letter, and each further press the next one, wrapping
// round. A letter lands on the same type when the case's
// noise models add or take away types of other letters, which steps counted through the whole
// list do not.
inline std::vector<std::string> ListType(char letter, int n = 1) {
    std::vector<std::string> steps = {"key Alt+L", "key Shift+Tab"};
    for (int i = 0; i < n; ++i) {
        steps.push_back(std::string("key ") + letter);
        steps.push_back("idle");
    }
    return steps;
}

// The lines of a text, in order.
inline std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    return lines;
}

} // namespace dravik_session
