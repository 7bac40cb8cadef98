// The walk-through runner under the headless display: a script drives the test program through
// every kind of step, and each step that cannot be carried out ends the run with the script's
// name, the line and the step, and the runner's exit status.

#include <gtest/gtest.h>

#include "WalkthroughTestSupport.h"
#include "w32si_walkthrough.h"

namespace {

using walktest::LinesInOrder;
using walktest::Outcome;
using walktest::TempFolder;

// Runs the walk-through test program once per script and judges it from outside, by its exit
// status, its log, its error text and the PNG shots it leaves. RunScript writes the script into
// the test's own TempFolder, points the environment at it and returns the Outcome. Tests of runs
// that succeed look for expected log lines or sample pixels of the shots, while a table of failing
// scripts feeds one parameterized test. Two tests call RunProgram themselves, because one needs a
// program argument and the other a script that does not exist.
Outcome RunScript(const TempFolder &folder, const std::string &script, bool shotsFolder = true) {
    walktest::WriteText(folder / "script.txt", script);
    walktest::Environment env{{"SONDREL_DISPLAY", "headless"},
                              {"SONDREL_WALKTHROUGH", folder / "script.txt"}};
    // The entry is in the list either way; without a shots folder it carries nullopt in place of a
    // path.
    env.emplace_back("SONDREL_WALKTHROUGH_SHOTS",
                     shotsFolder ? std::optional<std::string>(folder / "shots") : std::nullopt);
    return walktest::RunProgram(WALKTHROUGH_PROGRAM, env, folder);
}

// Fills that the shot tests sample: "Walk test", "Over" and "Edge" in that order. The window that
// comes late shows the edge colour too, which is how its arrival is seen in the pictures.
constexpr uint32_t kMainColour = 0xF0E6C8, kOverColour = 0x3C78C8, kEdgeColour = 0x50B45A;

TEST(Walkthrough, EveryKindOfStepReachesTheProgram) {
    TempFolder folder;
    // An answer stands before the key that brings up its dialog, so that it is waiting when the
    // dialog asks. The two waits are split around a shot on purpose: 400 ms after key L the late
    // window is still due, and at 600 ms it is up, so "Lat*" can be expected and the two screen
    // shots differ.
    const Outcome o = RunScript(folder, R"(# every kind of step, in the order the program logs them
expect window "Walk test"
click "Walk test" 20 30
click "Walk test" 5 6 right     # a comment after a step
doubleclick "Walk test" 40 50
drag "Walk test" 10 10 50 30
wheel "Walk test" 20 20 -2

key Ctrl+A
type "Hi! \"z\""
answer open "/data/case 1.txt"
key O
answer save cancel
key S
answer colour 10 20 30
key C
answer font "DejaVu Sans" 12 bold
key F
answer print 3
key P
answer pagesetup
key G
answer message No
key M
key L
wait 400
shot before
wait 200
expect window "Lat*"
idle
shot screen
shot main "Walk test"
close "Over"
)");
    EXPECT_EQ(o.status, 0) << o.errors;
    // Several values are worked out from the script's. The drag from 10 10 to 50 30 passes its
    // midpoint, 30 20. Two wheel notches down are 2 * -120 = -240. Colour 10 20 30 is a COLORREF,
    // blue in the high byte, so 0A, 14, 1E read 1E140A. The 12 point font is 120 tenths of a point
    // and -(12 * 96 / 72) = -16 pixels high, with 700 for bold. The button No is IDNO, 7. An
    // answer of cancel gives result 0 and an empty name.
    EXPECT_TRUE(LinesInOrder(o.output, {
                                           "environment taken",
                                           "down 20 30",
                                           "up 20 30",
                                           "rdown 5 6",
                                           "down 40 50",
                                           "up 40 50",
                                           "double 40 50",
                                           "up 40 50",
                                           "down 10 10",
                                           "drag 30 20",
                                           "drag 50 30",
                                           "up 50 30",
                                           "wheel -240",
                                           "key 11 ctrl",
                                           "key 41 ctrl",
                                           "char H",
                                           "char i",
                                           "char !",
                                           "char \"",
                                           "char z",
                                           "open 1 /data/case 1.txt",
                                           "save 0 ",
                                           "colour 1 1E140A",
                                           "font 1 DejaVu Sans 120 -16 700 0",
                                           "print 1 3",
                                           "pagesetup 1",
                                           "message 7",
                                           "later shown",
                                           "close other",
                                           // the script is done: the runner closes what is left
                                           "close main",
                                       }));
    // Half a second of display time passes between the key and the window it brings.
    const walktest::Picture before = walktest::ReadPng(folder / "shots/before.png");
    const walktest::Picture screen = walktest::ReadPng(folder / "shots/screen.png");
    // ASSERT ends the test here, before a pixel is sampled from a picture whose size is wrong.
    ASSERT_EQ(screen.width, 1920);
    ASSERT_EQ(before.height, 1080);
    // The same point is read in both shots: the late window covers it in the second one and is not
    // there yet in the first.
    EXPECT_NE(before.At(690, 150), kEdgeColour);
    EXPECT_EQ(screen.At(690, 150), kEdgeColour);
    EXPECT_EQ(screen.At(150, 150), kMainColour);
    EXPECT_EQ(screen.At(350, 250), kOverColour);
    // A window's shot is its rectangle.
    const walktest::Picture main = walktest::ReadPng(folder / "shots/main.png");
    // Pixels of a window's shot count from the window's own corner, not the screen's. The point
    // 100 100 keeps clear of the lower right part, where "Over" lies on top.
    EXPECT_EQ(main.width, 300);
    EXPECT_EQ(main.height, 200);
    EXPECT_EQ(main.At(100, 100), kMainColour);
}

// The script is UTF-8; what it types, the names it answers with and the titles it looks for reach
// the program in the code page, a letter a US keyboard lacks as a letter of another layout comes.
TEST(Walkthrough, TextsReachTheProgramInItsCodePage) {
    TempFolder folder;
    const Outcome o = RunScript(folder, "expect window \"Walk test\"\n"
                                        "click \"Walk test\" 1 1\n"
                                        "type \"\u00E4\u20AC\"\n"
                                        "answer open \"/data/M\u00FCller's \u20AC.txt\"\n"
                                        "key O\n"
                                        "answer save \"/data/\u00C5se/case.dravik\"\n"
                                        "key S\n"
                                        "answer save \"/data/Kopie \\\"Isl\\\"/case.dravik\"\n"
                                        "key S\n"
                                        "answer font \"Fr\u00E4ktur\" 10\n"
                                        "key F\n");
    EXPECT_EQ(o.status, 0) << o.errors;
    // E7 is VK_PACKET, the key code that carries a character no key of the layout has; the
    // character itself follows, E4 for a with diaeresis and 80 for the euro sign. The 10 point
    // font gives 10 * 96 / 72 = 13.3, hence -13, and weight 400 without bold. A \x escape swallows
    // all hex digits after it: \xFCller ends in time because l is none, but a name like \xFCber
    // would need its literal split after the escape.
    EXPECT_TRUE(LinesInOrder(o.output, {
                                           "down 1 1",
                                           "key E7",
                                           "char \xE4",
                                           "key E7",
                                           "char \x80",
                                           "open 1 /data/M\xFCller's \x80.txt",
                                           "save 1 /data/\xC5se/case.dravik",
                                           // A name's double quote is a letter of it.
                                           "save 1 /data/Kopie \x81Isl\x81/case.dravik",
                                           "font 1 Fr\xE4ktur 100 -13 400 0",
                                       }));
}

// Keys held through a drag are down from before the press until after the release, and only then.
TEST(Walkthrough, ADragHoldsItsModifiersFromThePressToTheRelease) {
    TempFolder folder;
    const Outcome o = RunScript(folder, R"(drag "Walk test" 10 10 50 30 holding Shift
drag "Walk test" 20 20 60 40 holding Ctrl+Shift
drag "Walk test" 30 30 40 40
)");
    EXPECT_EQ(o.status, 0) << o.errors;
    // Keys go down in the order the script names them and come up in reverse: for Ctrl+Shift 11,
    // 10 and then 10, 11. The mouse lines give shift before ctrl all the same. The third drag has
    // no modifier in its lines, which shows that the second one's keys were let go. The list gives
    // the midpoint for the first drag only; those of the others, 40 30 and 35 35, are left out.
    EXPECT_TRUE(LinesInOrder(o.output, {
                                           "key 10",
                                           "down 10 10 shift",
                                           "drag 30 20 shift",
                                           "drag 50 30 shift",
                                           "up 50 30 shift",
                                           "keyup 10",
                                           "key 11 ctrl",
                                           "key 10 ctrl",
                                           "down 20 20 shift ctrl",
                                           "drag 60 40 shift ctrl",
                                           "up 60 40 shift ctrl",
                                           "keyup 10",
                                           "keyup 11",
                                           "down 30 30",
                                           "drag 40 40",
                                           "up 40 40",
                                       }));
}

TEST(Walkthrough, ShotsGoBesideTheScriptWithoutAFolderOfTheirOwn) {
    TempFolder folder;
    // One name is given with its extension and one without. Both files must end in a single .png,
    // so the extension is added just where it is lacking.
    const Outcome o = RunScript(folder, "shot first.png\nshot edge \"Edge\"\n", false);
    EXPECT_EQ(o.status, 0) << o.errors;
    EXPECT_EQ(walktest::ReadPng(folder / "first.png").width, 1920);
    // Partly off the screen: only the part on it.
    const walktest::Picture edge = walktest::ReadPng(folder / "edge.png");
    // The window's visible part sets the size, so the picture has no filler for what lies beyond
    // the screen, and 50 40 is the middle of that part.
    EXPECT_EQ(edge.width, 100);
    EXPECT_EQ(edge.height, 80);
    EXPECT_EQ(edge.At(50, 40), kEdgeColour);
}

// One script that must fail, with the error it must give. For a fault found before anything runs,
// the message has the reason first and then the line's text, if it quotes it; for a step that
// fails while running, the step comes first and the reason after it.
struct Failure {
    // Also the source of the test's name, so it must stay distinct from the others in its letters
    // and digits alone.
    const char *what;
    const char *script;
    const char *message; // the line's place and text, then the reason
    bool stepsRun;       // whether the program saw the steps before the failing one
};

const Failure kFailures[] = {
    {"a malformed line is found before anything runs",
     "click \"Walk test\" 1 1\n# fine so far\nclick \"Walk test\" 1\n",
     "script.txt:3: expected 3 word(s) after \"click\": click \"Walk test\" 1", false},
    {"an unknown step", "jump 3\n", "script.txt:1: \"jump\" is not a step: jump 3", false},
    {"an unknown key", "\n\nkey Ctrl+Banana\n", "script.txt:3: \"Banana\" is not a key name: key Ctrl+Banana",
     false},
    {"an unclosed quote", "type \"abc\n", "script.txt:1: a quoted text is not closed", false},
    {"a drag holding a key that is not a modifier", "drag \"Walk test\" 1 1 5 5 holding Ctrl+A\n",
     "script.txt:1: only Ctrl, Shift and Alt can be held during a drag", false},
    {"a drag holding nothing named", "drag \"Walk test\" 1 1 5 5 holding\n",
     "script.txt:1: expected \"drag\", a title, four numbers and perhaps \"holding\" and the keys held",
     false},
    {"a shot's name that is a path", "shot ../up\n", "script.txt:1: a shot's name is a plain file name",
     false},
    {"a missing window", "click \"Walk test\" 1 1\nclick \"Nope\" 1 1\n",
     "script.txt:2: click \"Nope\" 1 1: no window \"Nope\" is shown", true},
    {"a window that never comes", "click \"Walk test\" 1 1\nexpect window \"Never\"\n",
     "script.txt:2: expect window \"Never\": no window \"Never\" was shown within 10 s", true},
    {"an unanswered file dialog", "click \"Walk test\" 1 1\nkey O\n",
     "script.txt:2: key O: a file open dialog was shown and the script does not answer it", true},
    {"an unanswered message box", "click \"Walk test\" 1 1\nkey M\n",
     "script.txt:2: key M: a message box \"Walk test\" (\"Keep the changes?\") was shown and the script "
     "does not answer it",
     true},
    {"an answer that is not a button of the box", "click \"Walk test\" 1 1\nanswer message Retry\nkey M\n",
     "script.txt:3: key M: the script's answer is not a button of the message box \"Walk test\"", true},
    {"a control character no key types", "click \"Walk test\" 1 1\ntype \"a\x01\"\n",
     "script.txt:2: type \"a\x01\": the text has a control character that no key types", true},
    // The programs would be handed another name, or none.
    {"a name the programs' code page cannot hold",
     "click \"Walk test\" 1 1\nanswer open \"/data/\u4E2D.txt\"\n",
     "script.txt:2: \"/data/\u4E2D.txt\" holds what the programs' code page cannot: the character \u4E2D "
     "(U+4E2D), which Windows-1252 cannot hold",
     false},
    {"a text that is not UTF-8", "type \"caf\xE9\"\n",
     "script.txt:1: \"caf<0xE9>\" holds what the programs' code page cannot: the byte 0xE9, which is not "
     "UTF-8",
     false},
    {"input that changes nothing on the screen",
     "key L\nwait 600\nclick \"Walk test\" 1 1\nidle\nshot second\n",
     "script.txt:5: shot second: the picture is the one before the step of line 3 (click \"Walk test\" 1 1): "
     "that "
     "step changed nothing on the screen",
     true},
    {"the program ends before the script", "click \"Walk test\" 1 1\nkey Q\nidle\n",
     "script.txt:3: idle: the program ended before this step", true},
};

class WalkthroughFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(WalkthroughFailure, EndsTheRunNamingTheLine) {
    TempFolder folder;
    const Failure &f = GetParam();
    const Outcome o = RunScript(folder, f.script);
    EXPECT_EQ(o.status, W32SI_WALKTHROUGH_FAILED) << o.output << o.errors;
    // The text is searched for, not compared whole, so a row's message may stop before the end of
    // the real one. It must still start right after the folder's path, which ties it to the
    // script's name and line.
    EXPECT_NE(o.errors.find("walkthrough: " + folder.Path() + "/" + f.message), std::string::npos)
        << o.errors;
    // Compares two truths, so it checks both ways: the click must be logged where earlier steps
    // run, and must be missing where the script is refused as a whole.
    EXPECT_EQ(o.output.find("down 1 1") != std::string::npos, f.stepsRun) << o.output;
}

INSTANTIATE_TEST_SUITE_P(Steps, WalkthroughFailure, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<Failure> &param) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and wants them unique. "an unknown key" becomes
                             // "anunknownkey"; two rows that differ just in blanks or punctuation
                             // would clash.
                             std::string name;
                             // The cast keeps a char above 0x7F from reaching isalnum as a
                             // negative number, which is undefined.
                             for (const char *p = param.param.what; *p; ++p)
                                 if (std::isalnum((unsigned char)*p))
                                     name += *p;
                             return name;
                         });

// A timer's tick that falls due during a wait is handled by the program's own loop, not by the
// runner: when the tick waits in a loop of its own, the script's next key reaches that loop.
TEST(Walkthrough, ATickDueDuringAWaitTakesTheNextStepsInALoopOfItsOwn) {
    TempFolder folder;
    // Key N leads to the timer and the wait of 300 ms makes its tick fall due. Were the tick run
    // inside the wait, its loop would be waiting for key A, a step that cannot come before the
    // wait is over.
    const Outcome o = RunScript(folder, "expect window \"Walk test\"\nkey N\nwait 300\nkey A\nkey B\n");
    EXPECT_EQ(o.status, 0) << o.errors;
    EXPECT_TRUE(LinesInOrder(o.output, {"key 4E", "tick waits", "tick loop key 41", "key 42"})) << o.output;
    // A list of expected lines cannot show that a line is missing, so this is checked apart.
    EXPECT_EQ(o.output.find("tick loop ended"), std::string::npos) << o.output;
}

// Answers that open the script are queued as it starts: a box the program shows before its
// message loop first waits is answered, and the steps after it run.
TEST(Walkthrough, AnAnswerThatOpensTheScriptAnswersABoxShownBeforeTheFirstWait) {
    TempFolder folder;
    walktest::WriteText(folder / "script.txt", "answer message OK\nclick \"Walk test\" 1 1\n");
    // RunScript passes no arguments to the program, and "box" is what makes it show the message
    // box at its start.
    const Outcome o = walktest::RunProgram(
        WALKTHROUGH_PROGRAM,
        {{"SONDREL_DISPLAY", "headless"}, {"SONDREL_WALKTHROUGH", folder / "script.txt"}}, folder, {"box"});
    EXPECT_EQ(o.status, 0) << o.output << o.errors;
    // rfind with position 0 tests for a prefix: the box's result, IDOK = 1, must be the very first
    // line, ahead of all that the click logs.
    EXPECT_EQ(o.output.rfind("message 1\n", 0), 0u) << o.output;
    EXPECT_NE(o.output.find("down 1 1"), std::string::npos) << o.output;
}

TEST(Walkthrough, AScriptThatCannotBeReadIsAnErrorAtStartUp) {
    TempFolder folder;
    const Outcome o = walktest::RunProgram(
        WALKTHROUGH_PROGRAM,
        {{"SONDREL_DISPLAY", "headless"}, {"SONDREL_WALKTHROUGH", folder / "missing.txt"}}, folder);
    // A script that cannot be opened gives the same exit status as a failing step, so callers need
    // the error text to tell them apart.
    EXPECT_EQ(o.status, W32SI_WALKTHROUGH_FAILED);
    // The / binds tighter than +, so the folder and the file name are joined first and the quotes
    // put around the whole path.
    EXPECT_NE(o.errors.find("cannot read the walk-through script \"" + folder / "missing.txt" + "\""),
              std::string::npos)
        << o.errors;
    EXPECT_EQ(o.output, ""); // not even a window was made
}

} // namespace
