// The start of the installed plotter as a user meets it: a plot named on the command line that
// cannot be opened is told in the ordinary error box and on standard error, and the plotter goes on
// to its empty window; no fatal-error report is written anywhere. A run writes nothing beside the
// program: its settings go to the desktop's configuration folder, its log to the state folder.

#include "WalkthroughTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// The plotter's folder copied into a folder of the test's own, with the desktop's folders beside
// it; the program runs there on a script.
class PlotterCopy {
public:
    PlotterCopy() { fs::copy(fs::path(LUMARA_PROGRAM).parent_path(), Folder(), fs::copy_options::recursive); }

    fs::path Folder() const { return fs::path(Temp.Path()) / "lumara"; }
    fs::path Config() const { return fs::path(Temp.Path()) / "config"; }
    fs::path State() const { return fs::path(Temp.Path()) / "state"; }
    fs::path Log() const { return State() / "sondrel" / "lumara.log"; }

    walktest::Outcome Run(const std::vector<std::string> &script,
                          const std::vector<std::string> &arguments) const {
        std::string text;
        for (const std::string &line : script)
            text += line + "\n";
        walktest::WriteText(Temp / "script.txt", text);
        const fs::path before = fs::current_path();
        fs::current_path(Folder());
        const walktest::Outcome o = walktest::RunProgram((Folder() / "lumara").string(),
                                                         {{"SONDREL_DISPLAY", "headless"},
                                                          {"SONDREL_WALKTHROUGH", Temp / "script.txt"},
                                                          {"SONDREL_WALKTHROUGH_SHOTS", Temp / "shots"},
                                                          {"XDG_CONFIG_HOME", Config().string()},
                                                          {"XDG_STATE_HOME", State().string()}},
                                                         Temp, arguments);
        fs::current_path(before);
        return o;
    }

    walktest::TempFolder Temp;
};

std::string WithFile(std::string text, const fs::path &file) {
    const size_t at = text.find("FILE");
    return at == std::string::npos ? text : text.replace(at, 4, file.string());
}

TEST(LumaraStartUp, ACommandLinePlotThatCannotBeOpenedIsToldAndThePlotterGoesOn) {
    const struct {
        const char *What;
        const char *Name;
        const char *Bytes; // null: no file
        const char *Title; // the error box's
        const char *Said;  // the error's text, with FILE for the file's full name
    } cases[] = {
        {"missing", "no-such.lmr", nullptr, "File does not exist",
         "An attempt to read the file \"FILE\" was made, but this file does not exist."},
        {"garbage", "damaged.lmr", "\x01\x02 this is no plot file at all \xff\xfe\n",
         "File has unrecognized format",
         "The file 'FILE' cannot be opened.  Lumara cannot read files of this type."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        PlotterCopy copy;
        const fs::path file = fs::path(copy.Temp.Path()) / c.Name;
        if (c.Bytes)
            walktest::WriteText(file.string(), c.Bytes);
        const std::map<std::string, std::string> before = walktest::FilesWithSizeAndTime(copy.Folder());
        const walktest::Outcome o =
            copy.Run({"answer message OK", "idle", "expect window \"Lumara*\""}, {file.string()});
        ASSERT_EQ(o.status, 0) << o.errors << o.output;
        // Standard error: the error as one line; then the headless display's account of the box,
        // which showed the same error as File Open reports it.
        const std::string line = o.errors.substr(0, o.errors.find('\n'));
        EXPECT_EQ(line, "lumara: " + std::string(c.Title) + ": " + WithFile(c.Said, file));
        EXPECT_NE(o.errors.find("\nMessage box \"" + std::string(c.Title) + "\" (answered OK by script):\n" +
                                WithFile(c.Said, file)),
                  std::string::npos)
            << o.errors;
        const std::string log = walktest::ReadText(copy.Log().string());
        EXPECT_EQ(log.find("F A T A L"), std::string::npos) << log;
        EXPECT_EQ(walktest::FatalErrorReports(copy.Temp.Path()), std::vector<std::string>());
        // The plotter went on to its window and ended as the user closed it, its settings saved in
        // the desktop's folder and nothing written beside the program.
        EXPECT_TRUE(fs::exists(copy.Config() / "sondrel" / "Lumara.cfg"));
        EXPECT_EQ(walktest::FilesWithSizeAndTime(copy.Folder()), before);
        if (c.Bytes) {
            EXPECT_EQ(walktest::ReadText(file.string()), c.Bytes);
        }
    }
}

// A run leaves the plotter's folder as it was: its settings go to the desktop's configuration
// folder, a log (when anything is logged) to the state folder.
TEST(LumaraStartUp, ARunWritesNothingBesideTheProgram) {
    PlotterCopy copy;
    const std::map<std::string, std::string> before = walktest::FilesWithSizeAndTime(copy.Folder());
    const walktest::Outcome o = copy.Run({"expect window \"Lumara*\"", "idle"}, {});
    ASSERT_EQ(o.status, 0) << o.errors << o.output;
    EXPECT_EQ(walktest::FilesWithSizeAndTime(copy.Folder()), before);
    EXPECT_TRUE(fs::exists(copy.Config() / "sondrel" / "Lumara.cfg"));
    // A run that logs nothing leaves no log, in the state folder or elsewhere.
    EXPECT_FALSE(fs::exists(copy.Log()));
    EXPECT_FALSE(fs::exists(copy.Folder() / "lumara.log"));
}

} // namespace
