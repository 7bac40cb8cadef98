// The tutorial browser in a whole program: the test host, copied beside a "Tutorial" folder of the
// fixture lessons, is driven by keys and clicks on the headless display.

#include "../../KVF/tests/KVFHostTestSupport.h"
#include "KVTUTTestSupport.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char *HostConfiguration = "Tutorial Test Host.cfg";

// The host in a folder of its own, with the fixture lessons beside it.
class TutorialHost : public HostFolder {
public:
    // Every test gets its own copy of the fixtures, so a test may add lessons or let commands
    // change the folder without touching the originals.
    TutorialHost() {
        fs::copy(kvtut_test::FixtureTutorialFolder(), Root / "Tutorial", fs::copy_options::recursive);
    }
    fs::path Tutorial(const std::string &name = "") const { return Root / "Tutorial" / name; }
    // The stream is a temporary, so the file is flushed and closed before the caller goes on to
    // start the host. Binary mode keeps the bytes exactly as the test spells them.
    void WriteLesson(const std::string &name, const std::string &text) const {
        std::ofstream(Tutorial(name), std::ios::binary) << text;
    }
};

bool Contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(KVTUT_TutorialBrowser, TheHelpMenuOffersTheTutorialOnlyWhenLessonFilesExist) {
    TutorialHost host;
    ASSERT_EQ(host.Run({"help-menu"}), 0);
    // The count is asserted first because the next line indexes the list, and an empty report
    // would otherwise be read out of bounds.
    ASSERT_EQ(host.Reported("help-menu").size(), 1u);
    EXPECT_TRUE(Contains(host.Reported("help-menu")[0], "&Tutorial")) << host.Reported("help-menu")[0];

    // A plain HostFolder has no Tutorial folder beside the program. The search leaves out the
    // ampersand, so it would find the menu entry with or without its mnemonic.
    HostFolder bare;
    ASSERT_EQ(bare.Run({"help-menu"}), 0);
    ASSERT_EQ(bare.Reported("help-menu").size(), 1u);
    EXPECT_FALSE(Contains(bare.Reported("help-menu")[0], "Tutorial")) << bare.Reported("help-menu")[0];
}

TEST(KVTUT_TutorialBrowser, TheIndexListsTheGoodLessonsAndTheBrokenOneIsLogged) {
    TutorialHost host;
    ASSERT_EQ(host.Run({"open", "state"}), 0);
    const std::vector<std::string> states = host.Reported("state");
    ASSERT_EQ(states.size(), 1u) << host.Text("report.txt");
    // No lesson has been opened yet, hence lesson=-1. Lessons are numbered by their place among
    // the loaded ones, and the progress list names only maps and points, as the broken
    // Lesson_3.rxl takes no place. Progress digits are 0 for not taken, 1 for in progress and 2
    // for completed.
    EXPECT_EQ(states[0], "index lesson=-1 step=0 next=1 enabled=000 progress=maps:0,points:0 "
                         "title=Tutorial Test Host Tutorial - Lesson Index");
    // Each state command reports a text line too, so both lists share their indexes. The text of
    // neighbouring blocks is joined without a separator, which is why status and lesson title run
    // together; \xa0 is the no-break space inside the status.
    EXPECT_EQ(
        host.Reported("text")[0],
        "Lesson IndexClick on the lesson you wish to take, then proceed through the lesson using the buttons "
        "at the bottom of this window.StatusLessonNot\xa0TakenWorking with MapsNot\xa0TakenPoints & <Grids>");
    const std::string log = host.DebugLog();
    EXPECT_TRUE(
        Contains(log, "\n=====  Tutorial File Error  =====\n" + host.Tutorial("Lesson_3.rxl").string()))
        << log;
}

TEST(KVTUT_TutorialBrowser, KeysWalkTheStepsAndTheIndex) {
    TutorialHost host;
    // The script passes through the three steps, goes back one, returns to the index, tries a key
    // there, then opens the lesson again and finishes it. Each "state" adds one entry, so the
    // seven of them are s[0] to s[6] in this order.
    ASSERT_EQ(host.Run({"open", "click points", "state", "key enter", "state", "key n", "state", "key l",
                        "state", "key i", "state", "key enter", "state", "click points", "key space",
                        "key space", "key space", "state"}),
              0);
    const std::vector<std::string> s = host.Reported("state");
    const std::vector<std::string> text = host.Reported("text");
    ASSERT_EQ(s.size(), 7u) << host.Text("report.txt");
    const std::string title = " title=Tutorial Test Host Tutorial - Points & <Grids>";
    // Opening a lesson starts it at step 0 and marks it in progress. The middle digit of enabled
    // is 0 only here among the steps, since there is no earlier step to go back to. In the index
    // all three are 0.
    EXPECT_EQ(s[0], "lesson lesson=1 step=0 next=2 enabled=101 progress=maps:0,points:1" + title);
    EXPECT_EQ(text[0], "Adding a point Click on the map.");
    EXPECT_EQ(s[1], "lesson lesson=1 step=1 next=3 enabled=111 progress=maps:0,points:1" + title);
    EXPECT_EQ(text[1], "Naming the point Type a name.");
    // Arriving at the last step completes the lesson: points goes from 1 to 2 here, before
    // anything is pressed on that step. The next value runs 2, 3, 4 for the first, a middle and
    // the last step.
    EXPECT_EQ(s[2], "lesson lesson=1 step=2 next=4 enabled=111 progress=maps:0,points:2" + title);
    EXPECT_EQ(text[2], "Saving the case Press Ctrl+S.");
    // Back a step: the lesson stays completed.
    EXPECT_EQ(s[3], "lesson lesson=1 step=1 next=3 enabled=111 progress=maps:0,points:2" + title);
    // Going to the index does not clear the current lesson and step; only the view, the buttons
    // and the title change.
    EXPECT_EQ(s[4], "index lesson=1 step=1 next=1 enabled=000 progress=maps:0,points:2 "
                    "title=Tutorial Test Host Tutorial - Lesson Index");
    EXPECT_TRUE(Contains(text[4], "CompletedPoints & <Grids>")) << text[4];
    // In the index the keys do nothing.
    EXPECT_EQ(s[5], s[4]);
    // Finishing the lesson returns to the index.
    EXPECT_TRUE(Contains(s[6], "index lesson=1 step=2 next=1 enabled=000 progress=maps:0,points:2")) << s[6];
}

TEST(KVTUT_TutorialBrowser, TheButtonsDoWhatTheKeysDo) {
    TutorialHost host;
    // The maps lesson has two steps, so a single "button next" reaches the last one. That gives
    // next=4 and progress 2 at once, and "button last" then goes back to step 0 without taking the
    // completion away.
    ASSERT_EQ(host.Run({"open", "click maps", "button next", "state", "button last", "state", "button index",
                        "state"}),
              0);
    const std::vector<std::string> s = host.Reported("state");
    ASSERT_EQ(s.size(), 3u) << host.Text("report.txt");
    EXPECT_TRUE(Contains(s[0], "lesson lesson=0 step=1 next=4 enabled=111 progress=maps:2")) << s[0];
    EXPECT_TRUE(Contains(s[1], "lesson lesson=0 step=0 next=2 enabled=101 progress=maps:2")) << s[1];
    EXPECT_TRUE(Contains(s[2], "index")) << s[2];
}

TEST(KVTUT_TutorialBrowser, OnloadCommandsPrepareTheWorkingFolderInsideTheTutorialFolder) {
    TutorialHost host;
    // Scratch is filled beforehand with a folder that itself holds a file, so the lesson's
    // insuredirectoryexistsandisempty command must clear a tree and not just loose files.
    fs::create_directories(host.Tutorial("Scratch/Old"));
    std::ofstream(host.Tutorial("Scratch/Old/left.txt")) << "old";
    ASSERT_EQ(host.Run({"open", "click maps", "state"}), 0);
    // The commands run in document order: createdirectory makes Work\A\B, and with it the Work
    // folder into which the following copyfile puts Case1.txt.
    EXPECT_TRUE(fs::is_directory(host.Tutorial("Work/A/B")));
    EXPECT_EQ(host.Text("Tutorial/Work/Case1.txt"), "Noise case one\r\n");
    EXPECT_TRUE(fs::is_directory(host.Tutorial("Scratch")));
    // The folder must outlive its contents, so existence and emptiness are checked separately.
    EXPECT_TRUE(fs::is_empty(host.Tutorial("Scratch")));
    // The first step is on screen.
    EXPECT_EQ(host.Reported("text")[0], "Opening a map Choose Open from the File menu.");
}

TEST(KVTUT_TutorialBrowser, OpenLessonsShowOnPaleYellowAndFinishedOnesOnTheWindowBackground) {
    TutorialHost host;
    // Three Enter keys take points from step 0 to 1, to 2 and then back to the index, where the
    // rows are shown. maps is never opened and so keeps the colour of an open lesson.
    ASSERT_EQ(host.Run({"open", "click points", "key enter", "key enter", "key enter", "row-colour maps",
                        "row-colour points"}),
              0);
    EXPECT_EQ(host.Reported("row-colour"), (std::vector<std::string>{"maps ffffe0", "points ffffff"}))
        << host.Text("report.txt");
}

TEST(KVTUT_TutorialBrowser, CompletedSurvivesARestart) {
    TutorialHost host;
    // Two Enter keys reach the last of three steps, which is enough for completion; the lesson is
    // then left by closing the browser and not by finishing it.
    ASSERT_EQ(host.Run({"open", "click points", "key enter", "key enter", "key escape"}), 0);
    // A second Run in the same folder starts the program anew, so the progress seen here can only
    // come from what the first run stored.
    ASSERT_EQ(host.Run({"open", "state"}), 0);
    ASSERT_EQ(host.Reported("state").size(), 1u) << host.Text("report.txt");
    EXPECT_TRUE(Contains(host.Reported("state")[0], "progress=maps:0,points:2")) << host.Reported("state")[0];
    EXPECT_TRUE(Contains(host.Reported("text")[0], "CompletedPoints & <Grids>")) << host.Reported("text")[0];
}

TEST(KVTUT_TutorialBrowser, ProgressIsWrittenWhenTheProgramClosesWithTheBrowserOpen) {
    TutorialHost host;
    // The script ends without Escape or close-box, so the browser is still open when the program
    // shuts down and the progress has to be written on that path as well.
    ASSERT_EQ(host.Run({"open", "click maps"}), 0);
    ASSERT_EQ(host.Run({"open", "state"}), 0);
    EXPECT_TRUE(Contains(host.Reported("state")[0], "progress=maps:1,points:0")) << host.Text("report.txt");
}

TEST(KVTUT_TutorialBrowser, OpeningTwiceGivesOneFreshBrowserThatKeepsTheProgress) {
    TutorialHost host;
    // The first state shows that reopening starts at the index with lesson=-1 while maps stays at
    // 1. The second follows a single close-box and must be "closed", which would not fit a second
    // browser left behind by the reopening.
    ASSERT_EQ(host.Run({"open", "click maps", "reopen", "state", "close-box", "state"}), 0);
    const std::vector<std::string> s = host.Reported("state");
    ASSERT_EQ(s.size(), 2u) << host.Text("report.txt");
    EXPECT_TRUE(Contains(s[0], "index lesson=-1 step=0 next=1 enabled=000 progress=maps:1,points:0")) << s[0];
    EXPECT_EQ(s[1], "closed");
}

TEST(KVTUT_TutorialBrowser, EscapeClosesTheBrowser) {
    TutorialHost host;
    ASSERT_EQ(host.Run({"open", "key escape", "state"}), 0);
    EXPECT_EQ(host.Reported("state"), std::vector<std::string>{"closed"});
}

TEST(KVTUT_TutorialBrowser, AOneStepLessonBeginsAndFinishesOnItsOnlyStep) {
    TutorialHost host;
    host.WriteLesson("Lesson_5.rxl",
                     "<?xml version='1.0'?>\n<section id='one'><title>One</title>"
                     "<section id='only'><title>Only step</title><para>p</para></section></section>\n");
    ASSERT_EQ(host.Run({"open", "click one", "state", "key enter", "state"}), 0);
    const std::vector<std::string> s = host.Reported("state");
    ASSERT_EQ(s.size(), 2u) << host.Text("report.txt");
    // The only step is both first and last. The first-step value next=2 wins over 4, yet the
    // lesson counts as completed as soon as it opens, and the next key finishes it. It is lesson 2
    // because maps and points come before it and the broken Lesson_3.rxl is not counted.
    EXPECT_TRUE(Contains(s[0], "lesson lesson=2 step=0 next=2 enabled=101 progress=maps:0,points:0,one:2"))
        << s[0];
    EXPECT_TRUE(Contains(s[1], "index")) << s[1];
}

TEST(KVTUT_TutorialBrowser, CommandsThatLeaveTheTutorialFolderChangeNothingAndAreLogged) {
    TutorialHost host;
    // The file sits one level below Victim, so emptying Victim, following the link to it or
    // emptying its Inner folder would each destroy it.
    fs::create_directories(host.File("Victim/Inner"));
    std::ofstream(host.File("Victim/Inner/precious.txt")) << "keep";
    // The path is spelled the system's way for the checks here and goes through ProgramText for
    // the lesson, which needs it as the programs write it.
    const std::string absolute = host.File("Absolute").string();
    // The link's name is an ordinary relative path inside the tutorial folder; only where it leads
    // puts it outside. The commands name it directly and as the start of a longer path.
    fs::create_directory_symlink(host.File("Victim"), host.Tutorial("VictimLink"));
    host.WriteLesson("Lesson_6.rxl",
                     "<?xml version='1.0'?>\n<section id='hostile'><title>Hostile</title>\n"
                     "<?onload insuredirectoryexistsandisempty ..\\Victim?>\n"
                     "<?onload insuredirectoryexistsandisempty \"\"?>\n"
                     "<?onload insuredirectoryexistsandisempty VictimLink?>\n"
                     "<?onload createdirectory \"" +
                         sondrel_test::ProgramText(absolute) +
                         "\"?>\n"
                         "<?onload copyfile \"Samples\\Case 1.txt\" ..\\stolen.txt?>\n"
                         "<?onload copyfile ..\\Victim\\Inner\\precious.txt Taken.txt?>\n"
                         "<?onload insuredirectoryexistsandisempty VictimLink\\Inner?>\n"
                         "<section id='h1'><title>H</title><para>p</para></section></section>\n");
    ASSERT_EQ(host.Run({"open", "click hostile", "state"}), 0);
    // Refused commands do not keep the lesson from opening.
    EXPECT_TRUE(Contains(host.Reported("state")[0], "lesson")) << host.Text("report.txt");
    EXPECT_EQ(host.Text("Victim/Inner/precious.txt"), "keep");
    EXPECT_FALSE(fs::exists(absolute));
    EXPECT_FALSE(fs::exists(host.File("stolen.txt")));
    // This copy has a proper destination and a source outside the folder, the reverse of the copy
    // to stolen.txt. Both parameters of copyfile must therefore be checked.
    EXPECT_FALSE(fs::exists(host.Tutorial("Taken.txt")));
    // The lesson file is still there, so no command emptied the tutorial folder itself.
    EXPECT_TRUE(fs::exists(host.Tutorial("Lesson_6.rxl")));
    EXPECT_TRUE(fs::is_symlink(host.Tutorial("VictimLink")));
    // One line for each refused command.
    const std::string log = host.DebugLog();
    // The lesson holds seven commands and each is refused with one line. A copyfile counts once
    // although it has two paths, and a refusal does not stop the commands after it, or the count
    // would fall short of 7.
    size_t refused = 0;
    for (size_t at = log.find("refused: the path"); at != std::string::npos;
         at = log.find("refused: the path", at + 1))
        ++refused;
    EXPECT_EQ(refused, 7u) << log;
}

TEST(KVTUT_TutorialBrowser, AFailedCopyIsLoggedAndTheNextCommandsRun) {
    TutorialHost host;
    // The missing source lies inside the tutorial folder, so the path is accepted and it is the
    // copying itself that fails. Unlike a command that does not parse, this leaves the rest of the
    // list running, and the folder Made appears.
    host.WriteLesson("Lesson_7.rxl", "<?xml version='1.0'?>\n<section id='copy'><title>Copy</title>\n"
                                     "<?onload copyfile Samples\\Missing.txt Work\\Missing.txt?>\n"
                                     "<?onload createdirectory Made?>\n"
                                     "<section id='c1'><title>C</title><para>p</para></section></section>\n");
    ASSERT_EQ(host.Run({"open", "click copy"}), 0);
    EXPECT_TRUE(fs::is_directory(host.Tutorial("Made")));
    EXPECT_TRUE(Contains(host.DebugLog(), "Tutorial command \"copyfile\": failed: ")) << host.DebugLog();
}

TEST(KVTUT_TutorialBrowser, TwoLessonsWithOneIdAreBothOpenedAndTheLastStaysShown) {
    TutorialHost host;
    // Both lessons carry the id "twin", but their names, step ids and created folders differ by
    // number, so the checks can tell which of them ran.
    for (const char *n : {"5", "6"})
        host.WriteLesson(std::string("Lesson_") + n + ".rxl",
                         std::string("<?xml version='1.0'?>\n<section id='twin'><title>Twin ") + n +
                             "</title><?onload createdirectory Made" + n + "?><section id='t" + n +
                             "'><title>Step of twin " + n + "</title><para>p</para></section></section>\n");
    ASSERT_EQ(host.Run({"open", "click twin", "state"}), 0);
    EXPECT_TRUE(fs::is_directory(host.Tutorial("Made5")));
    EXPECT_TRUE(fs::is_directory(host.Tutorial("Made6")));
    ASSERT_EQ(host.Reported("state").size(), 1u) << host.Text("report.txt");
    // The index link names a lesson by id, and both lessons with that id are opened in turn, each
    // running its onload commands. The later one stays: maps is 0, points 1, the twins 2 and 3.
    EXPECT_TRUE(Contains(host.Reported("state")[0], "lesson lesson=3 step=0")) << host.Reported("state")[0];
    EXPECT_EQ(host.Reported("text")[0], "Step of twin 6 p");
}

TEST(KVTUT_TutorialBrowser, ACommandThatDoesNotParseIsReportedAndEndsTheLessonsCommands) {
    TutorialHost host;
    // The second command opens a quoted string that never ends. The command before it has its
    // effect, the one after it is never run, and the lesson is still shown at its first step.
    host.WriteLesson("Lesson_5.rxl", "<?xml version='1.0'?>\n<section id='q'><title>Q</title>"
                                     "<?onload createdirectory One?><?onload copyfile \"a b?>"
                                     "<?onload createdirectory Three?>"
                                     "<section id='q1'><title>S</title><para>p</para></section></section>\n");
    ASSERT_EQ(host.Run({"open", "click q", "state"}), 0);
    EXPECT_TRUE(fs::is_directory(host.Tutorial("One")));
    EXPECT_FALSE(fs::exists(host.Tutorial("Three")));
    EXPECT_TRUE(Contains(host.DebugLog(),
                         "The \" character indicating the end of a text string was not found.  "
                         "Note that text strings cannot span lines."))
        << host.DebugLog();
    ASSERT_EQ(host.Reported("state").size(), 1u) << host.Text("report.txt");
    EXPECT_TRUE(Contains(host.Reported("state")[0], "lesson lesson=2 step=0")) << host.Reported("state")[0];
}

TEST(KVTUT_TutorialBrowser, LessonFilesAreFilesNamedLikeLessonAndADigitInAnyCase) {
    TutorialHost host;
    const std::string lesson = "<?xml version='1.0'?>\n<section id='eight'><title>Eight</title>"
                               "<section id='e1'><title>E</title><para>p</para></section></section>\n";
    // Only this name fits, differing from the usual spelling in case alone. The others have no
    // digit, go on after .rxl, belong to a folder, or lie in a sub-folder, which is not searched.
    host.WriteLesson("lesson_8.RXL", lesson);
    host.WriteLesson("Lesson_.rxl", lesson);
    host.WriteLesson("Lesson_9.rxl.txt", lesson);
    fs::create_directories(host.Tutorial("Lesson_7.rxl"));
    fs::create_directories(host.Tutorial("Sub"));
    std::ofstream(host.Tutorial("Sub/Lesson_6.rxl")) << lesson;
    ASSERT_EQ(host.Run({"open", "state"}), 0);
    ASSERT_EQ(host.Reported("state").size(), 1u) << host.Text("report.txt");
    // The blank after eight:0 belongs to the text looked for: it marks the end of the progress
    // list. As the files share one lesson, a wrongly accepted one would add a further entry after
    // a comma and break the match.
    EXPECT_TRUE(Contains(host.Reported("state")[0], "progress=maps:0,points:0,eight:0 "))
        << host.Reported("state")[0];
}

TEST(KVTUT_TutorialBrowser, ALessonThatFailsAfterItsCommandsLeavesNoCommandToTheNext) {
    TutorialHost host;
    // The onload command is well formed and the lesson is turned down only for having no step, so
    // its command has been met by the time loading fails.
    host.WriteLesson("Lesson_4.rxl", "<?xml version='1.0'?>\n<section id='stepless'><title>No steps</title>"
                                     "<?onload createdirectory Leaked?><para>p</para></section>\n");
    host.WriteLesson("Lesson_5.rxl", "<?xml version='1.0'?>\n<section id='next'><title>Next</title>"
                                     "<section id='n1'><title>N</title><para>p</para></section></section>\n");
    ASSERT_EQ(host.Run({"open", "click next", "state"}), 0);
    // Lesson_4 is absent from the list, and next already stands at 2 because its only step is also
    // its last. Had the command been carried over to the following lesson, opening that one would
    // have created Leaked.
    EXPECT_TRUE(Contains(host.Reported("state")[0], "progress=maps:0,points:0,next:2 "))
        << host.Reported("state")[0];
    EXPECT_FALSE(fs::exists(host.Tutorial("Leaked")));
    EXPECT_TRUE(Contains(host.DebugLog(),
                         "=====  Tutorial File Error  =====\n" + host.Tutorial("Lesson_4.rxl").string()))
        << host.DebugLog();
}
