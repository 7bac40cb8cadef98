#pragma once
// What the user-scenario tests of the installed case editor share: a copy of the suite tree in a
// temporary folder (the program's files hard-linked, the cases copied, a fresh configuration),
// the program run on it by walk-through scripts, and a case read back through the case model by a
// copy of the test program inside the suite copy (the case model finds the suite's aircraft data
// beside the program that reads), which writes the case's XML form for the parent to look into.
// The XML form is also what a user hand-edits, so the damaged-value tests start from it.
#include "DravikSuiteCopy.h"
#include "WalkthroughTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace dravik_scenario {

namespace fs = std::filesystem;

using Script = std::vector<std::string>;

inline Script Then(Script start, const Script &steps) {
    start.insert(start.end(), steps.begin(), steps.end());
    return start;
}

// A step repeated.
inline Script Times(int n, const std::string &step) {
    return Script(size_t(n), step);
}

// The first start asks for the contact information; "Create a new case" (the third choice of
// "Starting Dravik") names the case file "Scenario.dravik" in the suite's cases folder.
inline Script NewCase() {
    return {"expect window \"Welcome to Dravik\"",
            "key Enter",
            "expect window \"Starting Dravik\"",
            "key Down",
            "key Down",
            "answer save \"../cases/Scenario.dravik\"",
            "key Enter",
            "expect window \"Site Location\"",
            "key Enter",
            "idle"};
}

// The sample case's folder in the suite tree.
inline constexpr const char *SampleFolder = "Sample Case - Kestrel Field";

// The first start opens the sample case, which "Starting Dravik" preselects.
inline Script SampleCase() {
    return {"expect window \"Welcome to Dravik\"", "key Enter", "expect window \"Starting Dravik\"",
            "key Enter", "idle"};
}

// A later start opens the last case worked on, which "Starting Dravik" preselects.
inline Script LastCase() {
    return {"expect window \"Starting Dravik\"", "key Enter", "idle"};
}

// A user action refused by a page's input: its message box is shown (and shot), then closed.
inline Script Refused(const std::string &shot) {
    return {"expect window \"Dravik: *\"", "shot " + shot, "key Enter", "idle"};
}

using dravik_session::ListType;

class SuiteCopy {
public:
    SuiteCopy() {
        dravik_session::CopySuiteTree(Root());
        dravik_session::CopyUserCases(Root(), Desktop());
    }

    fs::path Root() const { return fs::path(Folder.Path()) / "suite"; }
    fs::path Program() const { return Root() / "dravik" / "dravik"; }
    fs::path CaseFile() const { return Root() / "cases" / "Scenario.dravik"; }
    fs::path Shots() const { return fs::path(Folder.Path()) / "shots"; }
    // The desktop's folders of the runs: the configuration and the log are there.
    dravik_session::DesktopFolders Desktop() const { return {fs::path(Folder.Path()) / "desktop"}; }

    // Runs the program in its own folder on the script with the arguments, on the headless
    // display unless the environment names another; its screenshots go to the folder "shots".
    walktest::Outcome Run(const Script &script,
                          walktest::Environment display = {{"SONDREL_DISPLAY", "headless"}},
                          const std::vector<std::string> &arguments = {}) const {
        std::string text;
        for (const std::string &line : script)
            text += line + "\n";
        walktest::WriteText(Folder / "script.txt", text);
        fs::create_directories(Shots());
        display.push_back({"SONDREL_WALKTHROUGH", Folder / "script.txt"});
        display.push_back({"SONDREL_WALKTHROUGH_SHOTS", Shots().string()});
        for (const auto &variable : Desktop().Environment())
            display.push_back(variable);
        const fs::path before = fs::current_path();
        fs::current_path(Program().parent_path());
        walktest::Outcome o = walktest::RunProgram(Program().string(), display, Folder, arguments);
        fs::current_path(before);
        return o;
    }

    // The case file read through the case model and written in its XML form by the reader (the
    // test "ScenarioCaseReader" of the test program); empty when it cannot be read.
    std::string ReadCase(const fs::path &file) const {
        const fs::path reader = Root() / "dravik" / "scenario-case-reader";
        if (!fs::exists(reader)) {
            std::error_code ec;
            fs::create_hard_link(fs::read_symlink("/proc/self/exe"), reader, ec);
            if (ec)
                fs::copy_file("/proc/self/exe", reader);
        }
        const std::string out = Folder / "case.xml";
        fs::remove(out);
        const walktest::Outcome o = walktest::RunProgram(reader.string(),
                                                         {{"DRAVIK_SCENARIO_READ_CASE", file.string()},
                                                          {"DRAVIK_SCENARIO_READ_CASE_OUTPUT", out},
                                                          {"GTEST_FILTER", "ScenarioCaseReader.*"}},
                                                         Folder);
        if (o.status != 0)
            return std::string();
        return walktest::ReadText(out);
    }

    // The lines of the program's log that report a failed assertion.
    std::vector<std::string> FailedAssertions() const {
        std::vector<std::string> lines;
        std::istringstream in(walktest::ReadText(Desktop().Log().string()));
        for (std::string line; std::getline(in, line);)
            if (line.find("Assertion") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    walktest::TempFolder Folder;
};

// One field of a case as read back, beside the value the scenario set.
struct Field {
    const char *What;
    std::string Stored, Expected;
};

inline void ExpectFields(const std::vector<Field> &fields) {
    for (const Field &f : fields)
        EXPECT_EQ(f.Stored, f.Expected) << f.What;
}

// The sample case's file in a suite copy: the user's copy, which the runs open.
inline fs::path SampleCaseFile(const SuiteCopy &suite) {
    return suite.Desktop().UserCases() / SampleFolder / "Kestrel Field.dravik";
}

// A screenshot kept in the build's demo folder under the name, for a person to look at.
void KeepForALook(const fs::path &shot, const std::string &name);

// Pieces of a case's XML form, each from its opening tag to the end of its closing tag; empty
// when missing. Only folders and sequences hold other elements.
//
// The folder or sequence of this name directly or deeper inside the piece (the first one).
std::string Section(const std::string &xml, const std::string &name);
// The folders directly inside a sequence (or folder), in order.
std::vector<std::string> Children(const std::string &section);
// The folder of a sequence whose item "Name" is the name.
std::string Named(const std::vector<std::string> &folders, const std::string &name);
// The value of the first item of this name in a piece, as the system's text (references and
// entities resolved); "(none)" when it is missing.
std::string Item(const std::string &xml, const std::string &key);
// The values of a sequence of unnamed items, as the system's text.
std::vector<std::string> Values(const std::string &section);
// A stored floating-point value rounded to six significant digits, as the pages show them.
std::string Rounded(const std::string &value);

// The case's XML form without what a start or a page visit changes by design (the view state, the
// history and the case check's messages), so that two forms compare by content.
std::string WithoutSessionState(const std::string &xml);
// The form with every identifier written as "(id)": two cases built alike in two runs differ in
// the identifiers of their objects alone.
std::string WithoutIds(const std::string &xml);
// The text with the first occurrence of each piece replaced; a piece that is missing fails the
// test that asked.
std::string Replaced(std::string text, const std::vector<std::pair<std::string, std::string>> &pieces);

// The case's XML form shown in the fixed UTM zone given (northern hemisphere).
std::string InAFixedZone(const std::string &xml, int zone);
// Whether two texts hold the same lines; else the first line that differs.
::testing::AssertionResult SameLines(const std::string &a, const std::string &b);

// A hand edit of the case's XML form to a value that reads but lies beyond what its page can
// take, written beside the case as "Damaged.dravik" and named on the command line of two later
// starts. The first only opens it, and the file keeps its bytes. The second checks the case
// (Ctrl+K) and saves it (Ctrl+S): the case read back through the case model (empty when the case
// did not open and so was not saved) holds the check's messages and still the value as stored.
struct CheckedOpen {
    walktest::Outcome Opened, Check;
    bool FileKept = false;
    std::string Checked;
};

inline CheckedOpen OpenAndCheck(const SuiteCopy &suite, const std::string &damagedXml) {
    const fs::path file = suite.Root() / "cases" / "Damaged.dravik";
    walktest::WriteText(file.string(), damagedXml);
    CheckedOpen checked;
    checked.Opened = suite.Run({"idle"}, {{"SONDREL_DISPLAY", "headless"}}, {file.string()});
    checked.FileKept = walktest::ReadText(file.string()) == damagedXml;
    checked.Check = suite.Run({"idle", "key Ctrl+K", "idle", "key Ctrl+S", "idle"},
                              {{"SONDREL_DISPLAY", "headless"}}, {file.string()});
    if (checked.Check.status == 0)
        checked.Checked = suite.ReadCase(file);
    return checked;
}

// The same hand edit to a value that cannot be read as stored, named on the command line of a
// later start: the question "Damaged Dravik case" asks whether to open it with the field at its
// default (the question's text, each field with its value and default, is the case reader's own,
// pinned by its tests); declined (Cancel), nothing opens and the start goes on to the last case.
// Answers whether the question was asked and declined so, and whether the damaged file kept its
// bytes.
struct DeclinedOpen {
    walktest::Outcome Declined;
    bool FileKept = false;
};

inline DeclinedOpen OpenDeclined(const SuiteCopy &suite, const std::string &damagedXml) {
    const fs::path file = suite.Root() / "cases" / "Damaged.dravik";
    walktest::WriteText(file.string(), damagedXml);
    DeclinedOpen declined;
    declined.Declined = suite.Run({"expect window \"Damaged Dravik case\"", "key Alt+C",
                                   "expect window \"Starting Dravik\"", "key Enter", "idle"},
                                  {{"SONDREL_DISPLAY", "headless"}}, {file.string()});
    declined.FileKept = walktest::ReadText(file.string()) == damagedXml;
    return declined;
}

// The text of the XML form with its character entities resolved, so a message it holds compares
// with the program's text.
inline std::string WithEntitiesResolved(std::string xml) {
    for (const auto &[entity, character] :
         std::vector<std::pair<std::string, std::string>>{{"&#34;", "\""},
                                                          {"&quot;", "\""},
                                                          {"&#39;", "'"},
                                                          {"&apos;", "'"},
                                                          {"&lt;", "<"},
                                                          {"&gt;", ">"},
                                                          {"&amp;", "&"},
                                                          {"&#176;", "\xB0"}})
        for (size_t at = xml.find(entity); at != std::string::npos; at = xml.find(entity, at + 1))
            xml.replace(at, entity.size(), character);
    return xml;
}

// How a hand edit beyond what its page can take opens: as stored, the case check naming it, or,
// for a value that cannot be read as stored, behind the question that offers its default.
enum class DamagedOpen { NamedByTheCheck, OfferedTheDefault };

// The hand edit opened as `how` says, with what a user then meets: the file keeps its bytes; a
// value offered its default is declined; a value named by the check opens, the check's error is
// `said` followed by the advice to correct it, and the stored text is still in the case.
inline void ExpectDamagedOpen(const SuiteCopy &suite, const std::string &damagedXml,
                              const std::string &storedText, DamagedOpen how, const std::string &said) {
    if (how == DamagedOpen::OfferedTheDefault) {
        const DeclinedOpen declined = OpenDeclined(suite, damagedXml);
        EXPECT_EQ(declined.Declined.status, 0) << declined.Declined.errors;
        EXPECT_TRUE(declined.FileKept);
        return;
    }
    const CheckedOpen checked = OpenAndCheck(suite, damagedXml);
    EXPECT_EQ(checked.Opened.status, 0) << checked.Opened.errors;
    EXPECT_TRUE(checked.FileKept);
    EXPECT_EQ(checked.Check.status, 0) << checked.Check.errors;
    EXPECT_NE(WithEntitiesResolved(checked.Checked)
                  .find(said + "  Correct it on the page before running the case."),
              std::string::npos)
        << checked.Checked;
    EXPECT_NE(WithoutSessionState(checked.Checked).find(storedText), std::string::npos);
}

// "Starting Dravik" opens the case it preselects (the last case, or on a first start the sample
// case), which holds values the reader cannot read as stored: the box "Damaged Dravik case" asks
// whether to open it with those fields at their defaults. Declined (Cancel), nothing opens and the
// start goes back to "Starting Dravik", where the user cancels, so the program ends without a
// case. The script that brings up "Starting Dravik" comes first.
inline Script RepairDeclinedAtTheStart(const Script &toStartingDravik) {
    return Then(toStartingDravik,
                {"expect window \"Starting Dravik\"", "key Enter", "expect window \"Damaged Dravik case\"",
                 "key Alt+C", "expect window \"Starting Dravik\"", "key Escape"});
}

// The same question taken (OK): the case opens with those fields at their defaults.
inline Script RepairTakenAtTheStart(const Script &toStartingDravik) {
    return Then(toStartingDravik, {"expect window \"Starting Dravik\"", "key Enter",
                                   "expect window \"Damaged Dravik case\"", "key Alt+O", "idle", "idle"});
}

// Builds the case with the script, then presses undo more times than it has steps (those beyond
// the new case do nothing): the case is then a new case's; and the same with as many redos
// (Ctrl+Shift+Z, and again Ctrl+Y) after the undos: the case is then the one built, which
// expectFields checks.
void ExpectUndoToTheNewCaseAndRedoBack(const Script &build, int steps,
                                       const std::function<void(const std::string &)> &expectFields);

// A file's bytes as they were when this was made. Kept() tells whether the file still holds them
// byte for byte; else it says how it changed (missing, its sizes and the first byte that differs).
class FileBytes {
public:
    explicit FileBytes(const fs::path &file) : File(file), Bytes(walktest::ReadText(file.string())) {}

    const std::string &Before() const { return Bytes; }
    const fs::path &Path() const { return File; }

    ::testing::AssertionResult Kept() const {
        if (!fs::exists(File))
            return ::testing::AssertionFailure() << File << " is gone";
        const std::string now = walktest::ReadText(File.string());
        if (now == Bytes)
            return ::testing::AssertionSuccess();
        size_t at = 0;
        while (at < now.size() && at < Bytes.size() && now[at] == Bytes[at])
            ++at;
        return ::testing::AssertionFailure() << File << " was rewritten: " << Bytes.size() << " bytes became "
                                             << now.size() << ", the first difference at byte " << at;
    }

private:
    fs::path File;
    std::string Bytes;
};

// A run that opened a hand-damaged case at the start, as RepairDeclinedAtTheStart goes: the
// question "Damaged Dravik case" was asked and declined, the program went on to its end without
// the case, and the file kept its bytes.
inline void ExpectRepairDeclinedAtTheStart(const walktest::Outcome &o, const FileBytes &file) {
    EXPECT_EQ(o.status, 0) << o.errors;
    EXPECT_TRUE(file.Kept());
}

} // namespace dravik_scenario
