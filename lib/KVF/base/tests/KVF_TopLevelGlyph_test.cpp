// The top-level glyph: the standard shortcuts become update and command messages, a close request
// from the tree becomes a close-window command, mnemonics in label texts, the help service's
// availability, the caret around painting, and the capture of a glyph that is deleted.

#include "KVFTestSupport.h"

#include "KVF_ActionQueue.h"
#include "KVF_ApplicationMetrics.h"
#include "KVF_Caret.h"
#include "KVF_Help.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_StandardCommands.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <typeinfo>

namespace {

// Declares every standard command enabled (unless told otherwise) and notes the commands.
class CommandProbe : public KVF_NullDrawableGlyph {
public:
    // On the second try, or while AnswerUpdates is false, the message goes back unhandled and no
    // command is declared enabled; the unclaimed Ctrl+P case relies on this to see no Print
    // command.
    void HandleUpdate(KVF_UpdateMessage &m, bool secondTry) override {
        if (secondTry || !AnswerUpdates)
            return;
        if (auto *u = dynamic_cast<KVF_StandardCommandUpdateMessage *>(&m)) {
            u->Enabled = true;
            u->SetHandled();
        }
    }
    void HandleCommand(KVF_CommandMessage &m, bool secondTry) override {
        // A command is offered again on the second try, so without this return one left unhandled,
        // such as close-window, could be noted twice.
        if (secondTry)
            return;
        // typeid on the reference gives the dynamic type. A name such as
        // "23KVF_PrintCommandMessage" has b = 2 and e = 11, so the 5 characters from position 6
        // are noted: "cmd:Print".
        std::string name = typeid(m).name();
        // The class name without its mangling: the text between "KVF_" and "CommandMessage".
        const size_t b = name.find("KVF_"), e = name.find("CommandMessage");
        // A type name lacking either piece is not noted, which also keeps npos out of the
        // subtraction.
        if (b != std::string::npos && e != std::string::npos)
            Note("cmd:" + name.substr(b + 4, e - b - 4));
        // Close-window is noted but stays unhandled, so that it travels on past the probe; the
        // traces expect the closing stages after it. The other standard commands end here.
        if (dynamic_cast<KVF_StandardCommandMessage *>(&m) &&
            !dynamic_cast<KVF_CloseWindowCommandMessage *>(&m))
            m.SetHandled();
    }
    // Notes which kind of help was asked for, once per request, and leaves the answer to the base
    // class on both tries.
    void HandleHelp(KVF_HelpMessage &m, bool secondTry) override {
        if (!secondTry)
            Note(dynamic_cast<KVF_MouseHelpMessage *>(&m) ? "help:mouse" : "help:key");
        KVF_NullDrawableGlyph::HandleHelp(m, secondTry);
    }
    bool AnswerUpdates = true;
};

// Set while stage 4 runs and null before that, so it is used from steps and not while a script is
// being put together.
CommandProbe *TheCommandProbe = nullptr;

// Builds a program with the probe as client and on the focus path. The closing step is added here,
// so callers pass just their own steps and each such program ends with a close-window command.
ProgramScript CommandProgram(std::vector<std::function<void()>> steps) {
    ProgramScript script;
    script.AtStage4 = [](KVF_Application &app) {
        TheCommandProbe = new CommandProbe;
        app.SetClient(TheCommandProbe);
        TheCommandProbe->PutOnFocusPath();
    };
    steps.push_back(CloseMainWindowFromTheCloseBox);
    script.Steps = std::move(steps);
    return script;
}

// The modifiers go down before the key is typed and come up after it. An empty list types the bare
// key, as the F1 case does.
void Chord(std::vector<UINT> modifiers, UINT key) {
    for (UINT m : modifiers)
        W32SI_PressKey(m, TRUE);
    W32SI_TypeKey(key);
    // A modifier left down would change the keys of later steps: the help test types plain Escape
    // and F1 after Shift+F1.
    for (UINT m : modifiers)
        W32SI_PressKey(m, FALSE);
}

// One row of the shortcut table. Name also becomes part of the test's name, so it has to be unique
// and made of letters, digits and underscores.
struct ShortcutCase {
    const char *Name;
    std::vector<UINT> Modifiers;
    UINT Key;
    bool Answered; // whether the probe declares the commands enabled
    // The piece of the trace between "stage7;" and the closing command, with its own semicolon, or
    // empty when the keys must cause no command.
    const char *Expected;
};

// Lets gtest print a failing case by its name instead of as raw bytes; it is found because it sits
// in the same namespace as the type.
std::ostream &operator<<(std::ostream &os, const ShortcutCase &c) {
    return os << c.Name;
}

class KVF_TopLevelShortcuts : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(KVF_TopLevelShortcuts, BecomeTheStandardCommands) {
    RUN_IN_A_FRESH_PROCESS();
    const ShortcutCase c = GetParam();
    // The lambda stands in extra parentheses so that its commas do not split the macro's
    // arguments. The expected text is searched for in the child's stderr; it runs unbroken from
    // stage7 to stage8, so a stray command in between fails the match even when Expected is empty.
    EXPECT_EXIT(([&] {
                    ProgramScript script = CommandProgram({[&c] {
                        // Set inside the step because the probe does not exist until the program
                        // has passed stage 4. The reference to c holds, since c stays in scope
                        // while RunProgram runs.
                        TheCommandProbe->AnswerUpdates = c.Answered;
                        Chord(c.Modifiers, c.Key);
                    }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0),
                std::string("stage7;") + c.Expected + "cmd:CloseWindow;stage8;");
}

INSTANTIATE_TEST_SUITE_P(
    Shortcuts, KVF_TopLevelShortcuts,
    ::testing::Values(ShortcutCase{"ctrl_p_prints", {VK_CONTROL}, 'P', true, "cmd:Print;"},
                      ShortcutCase{"ctrl_p_unclaimed_does_nothing", {VK_CONTROL}, 'P', false, ""},
                      ShortcutCase{
                          "ctrl_shift_p_page_setup", {VK_CONTROL, VK_SHIFT}, 'P', true, "cmd:PageSetup;"},
                      ShortcutCase{"ctrl_alt_p_nothing", {VK_CONTROL, VK_MENU}, 'P', true, ""},
                      ShortcutCase{"ctrl_c_copies", {VK_CONTROL}, 'C', true, "cmd:Copy;"},
                      ShortcutCase{"ctrl_shift_x_cuts", {VK_CONTROL, VK_SHIFT}, 'X', true, "cmd:Cut;"},
                      ShortcutCase{"ctrl_v_pastes", {VK_CONTROL}, 'V', true, "cmd:Paste;"},
                      ShortcutCase{"ctrl_a_selects_all", {VK_CONTROL}, 'A', true, "cmd:SelectAll;"},
                      ShortcutCase{"ctrl_w_previews", {VK_CONTROL}, 'W', true, "cmd:PrintPreview;"},
                      ShortcutCase{"shift_insert_pastes", {VK_SHIFT}, VK_INSERT, true, "cmd:Paste;"},
                      ShortcutCase{"ctrl_insert_copies", {VK_CONTROL}, VK_INSERT, true, "cmd:Copy;"},
                      ShortcutCase{"ctrl_shift_insert_nothing", {VK_CONTROL, VK_SHIFT}, VK_INSERT, true, ""},
                      ShortcutCase{"shift_delete_cuts", {VK_SHIFT}, VK_DELETE, true, "cmd:Cut;"},
                      // Without a help file F1 does nothing.
                      ShortcutCase{"f1_without_help", {}, VK_F1, true, ""}),
    [](const auto &p) { return std::string(p.param.Name); });

TEST(KVF_TopLevelGlyph, BorderCloseRequestBecomesACloseWindowCommand) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    // Written out instead of using CommandProgram, whose added closing step would
                    // end the program anyway. Here the request alone has to bring it through to
                    // stage10.
                    ProgramScript script;
                    script.AtStage4 = [](KVF_Application &app) {
                        TheCommandProbe = new CommandProbe;
                        app.SetClient(TheCommandProbe);
                        TheCommandProbe->PutOnFocusPath();
                    };
                    script.Steps = {[] {
                        // The window border's close button sends this request up from inside.
                        KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([] {
                            KVF_ContainerCloseRequestNotificationMessage request;
                            TheCommandProbe->Dispatch(request);
                        }));
                        // Steps that type or click leave this call out; this one makes no input
                        // and just queues an action.
                        KeepGoing();
                    }};
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "stage7;cmd:CloseWindow;stage8;stage9;stage10;");
}

struct MnemonicCase {
    const char *Text;
    char Mnemonic;
    bool Contains;
};

TEST(KVF_MnemonicQueryMessage, FindsTheMarkedCharacterOnly) {
    // A doubled ampersand is a literal one and marks nothing, so in "A&&b" the b is unmarked,
    // while in "Save && &Quit" the single ampersand marks the Q. Case does not matter: 'f' and 'F'
    // both match "&File".
    const MnemonicCase cases[] = {
        {"&File", 'f', true},          {"&File", 'F', true}, {"Save && &Quit", 'q', true},
        {"Save && &Quit", 's', false}, {"A&&b", 'b', false}, {"No mark", 'n', false},
    };
    for (const MnemonicCase &c : cases)
        EXPECT_EQ(KVF_MnemonicQueryMessage(c.Mnemonic).ContainsMnemonic(c.Text), c.Contains)
            << c.Text << " / " << c.Mnemonic;
}

TEST(KVF_MnemonicQueryMessage, RemovesTheMarksAsTheLabelShowsThem) {
    EXPECT_EQ(KVF_MnemonicQueryMessage::RemoveMenomics("Save && &Quit"), KV_String("Save & Quit"));
    // Read from the left, the first two ampersands give one literal "&" and the third marks the x
    // and disappears, which leaves "&x".
    EXPECT_EQ(KVF_MnemonicQueryMessage::RemoveMenomics("&&&x"), KV_String("&x"));
    EXPECT_EQ(KVF_MnemonicQueryMessage::RemoveMenomics("plain"), KV_String("plain"));
}

// The folder beside the test program where the help file of the metrics named so lies: one of its
// own for each test, so that tests running side by side use different files, and the test removes
// it once its program has ended (HelpFolderRemoval), so that nothing stays beside the program.
std::string HelpFolderName(const char *name) {
    return std::string("help-of-") + name;
}

// Metrics with a name of the test's own, and their help file in the test's own folder.
class NamedMetrics : public KVF_ApplicationMetrics {
public:
    // Keeps the pointer and not a copy, so the text must outlive the object; the tests pass string
    // literals.
    explicit NamedMetrics(const char *name) : Name(name) {}
    KV_String GetAppName() const override { return Name; }
    // For "WhatsThisTest" this gives "help-of-WhatsThisTest/WhatsThisTest Users Guide.rxl".
    KV_String GetHelpFileName() const override {
        return KV_String((HelpFolderName(Name) + "/").c_str()) + GetAppName() + " Users Guide.rxl";
    }
    const char *Name;
};

// Removes the help folder of the metrics named so when the test ends.
struct HelpFolderRemoval {
    const char *Name;
    // The tests create this object outside EXPECT_EXIT, so it runs in the parent process after the
    // child has ended, and also when the expectation failed. The child leaves through _exit and
    // runs no destructors of its own.
    ~HelpFolderRemoval() {
        // With an error code, remove_all reports a failure without throwing, and a folder that was
        // never made counts as no error.
        std::error_code ignored;
        std::filesystem::remove_all(
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / HelpFolderName(Name), ignored);
    }
};

// The help file, beside the test program.
std::filesystem::path HelpFile() {
    // The name comes from the help service itself, so a test puts the file where the service will
    // look. Each test constructs its metrics before the first call, since the name depends on
    // them.
    return sondrel_test::SystemPath(KVF_Help_GetHelpFileName().GetCharPtr());
}

TEST(KVF_Help, AvailabilityFollowsTheHelpFileAndNestedDisabling) {
    const HelpFolderRemoval removal{"HelpAvailabilityTest"};
    // No whole program runs here. The statement has a child process to itself, so neither the
    // disabling count nor the remembered answer reaches another test.
    EXPECT_EXIT(([] {
                    static NamedMetrics metrics("HelpAvailabilityTest");
                    // fopen with "w" creates the file but not its folder, so the folder has to
                    // come first. An empty file is enough for help to count as available.
                    std::filesystem::create_directories(HelpFile().parent_path());
                    std::FILE *f = std::fopen(HelpFile().c_str(), "w");
                    std::fclose(f);
                    Note(KVF_Help_HelpAvailable() ? "available" : "unavailable");
                    // Disabling nests: after two pushes and one pop one push is still open and
                    // help stays unavailable; the second pop brings it back.
                    KVF_Help_DisableHelpPush();
                    KVF_Help_DisableHelpPush();
                    KVF_Help_DisableHelpPop();
                    Note(KVF_Help_HelpAvailable() ? "available" : "unavailable");
                    KVF_Help_DisableHelpPop();
                    Note(KVF_Help_HelpAvailable() ? "available" : "unavailable");
                    // The answer of the first look holds for the rest of the run.
                    std::filesystem::remove(HelpFile());
                    Note(KVF_Help_HelpAvailable() ? "available" : "unavailable");
                    // EXPECT_EXIT reads the child's stderr, so the trace is printed by hand before
                    // leaving. stderr is unbuffered, so _exit, which flushes nothing, does not
                    // lose it.
                    std::fprintf(stderr, "TRACE:%s\n", ProgramTrace().c_str());
                    _exit(0);
                })(),
                ::testing::ExitedWithCode(0), "TRACE:available;unavailable;available;available;");
}

TEST(KVF_Help, MissingFileStaysMissingForTheRun) {
    const HelpFolderRemoval removal{"HelpMissingTest"};
    EXPECT_EXIT(([] {
                    static NamedMetrics metrics("HelpMissingTest");
                    // A file left by an interrupted run would turn the first answer into
                    // "available". Removing a file that is not there is no error.
                    std::filesystem::remove(HelpFile());
                    Note(KVF_Help_HelpAvailable() ? "available" : "unavailable");
                    // Made after the first question on purpose: the second answer must still be
                    // the remembered one.
                    std::filesystem::create_directories(HelpFile().parent_path());
                    std::fclose(std::fopen(HelpFile().c_str(), "w"));
                    Note(KVF_Help_HelpAvailable() ? "available" : "unavailable");
                    std::filesystem::remove(HelpFile());
                    std::fprintf(stderr, "TRACE:%s\n", ProgramTrace().c_str());
                    _exit(0);
                })(),
                ::testing::ExitedWithCode(0), "TRACE:unavailable;unavailable;");
}

TEST(KVF_TopLevelGlyph, WhatsThisModeAsksTheClickedGlyphAndEscapeEndsIt) {
    RUN_IN_A_FRESH_PROCESS();
    const HelpFolderRemoval removal{"WhatsThisTest"};
    EXPECT_EXIT(([] {
                    static NamedMetrics metrics("WhatsThisTest");
                    // The file has to exist before the first help question, because a first look
                    // that finds nothing would hold for the whole run.
                    std::filesystem::create_directories(HelpFile().parent_path());
                    std::fclose(std::fopen(HelpFile().c_str(), "w"));
                    // The point is in client coordinates and the click takes screen coordinates,
                    // hence the conversion.
                    auto clickClient = [] {
                        POINT p = {20, 20};
                        ClientToScreen(MainWindowHandle(), &p);
                        W32SI_Click(p.x, p.y, VK_LBUTTON);
                    };
                    // Shift+F1 starts the mode twice: once ended by a click, which asks for mouse
                    // help, and once by Escape. The "clicking" notes mark each click, so
                    // "clicking;help:key" shows that the click after Escape asked for nothing and
                    // the plain F1 did.
                    ProgramScript script = CommandProgram({[] { Chord({VK_SHIFT}, VK_F1); },
                                                           [clickClient] {
                                                               Note("clicking");
                                                               clickClient();
                                                           },
                                                           [] { Chord({VK_SHIFT}, VK_F1); },
                                                           [] {
                                                               Note("escape");
                                                               W32SI_TypeKey(VK_ESCAPE);
                                                           },
                                                           [clickClient] {
                                                               Note("clicking");
                                                               clickClient();
                                                           },
                                                           [] {
                                                               // Availability was settled by the first
                                                               // question.
                                                               std::filesystem::remove(HelpFile());
                                                               W32SI_TypeKey(VK_F1);
                                                           }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "stage7;clicking;help:mouse;escape;clicking;help:key;");
}

TEST(KVF_Caret, WaitsForPaintingToEndAndGoesWhenTurnedOffMeanwhile) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    ProgramScript script = CommandProgram({[] {
                        HWND h = MainWindowHandle();
                        // Between this call and EnableAfterPainting, TurnOn just records the
                        // request: IsShown stays false and the caret appears when painting ends.
                        KVF_Caret::DisableBeforePainting();
                        KVF_Caret::TurnOn(h, KV_Point<int32_t>(5, 6), KV_Point<int32_t>(2, 14));
                        Note(KVF_Caret::IsShown() ? "shown-while-painting" : "hidden-while-painting");
                        KVF_Caret::EnableAfterPainting();
                        POINT p{};
                        // GetCaretPos answers in client coordinates, so it must give back the 5,6
                        // handed to TurnOn.
                        GetCaretPos(&p);
                        Note((KVF_Caret::IsShown() ? "shown-at:" : "hidden-at:") + std::to_string(p.x) + "," +
                             std::to_string(p.y));
                        // The reverse case: a caret that was showing when painting began is turned
                        // off meanwhile, and the end of painting must not bring it back.
                        KVF_Caret::DisableBeforePainting();
                        KVF_Caret::TurnOff();
                        KVF_Caret::EnableAfterPainting();
                        Note(KVF_Caret::IsShown() ? "shown" : "gone");
                        KeepGoing();
                    }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "hidden-while-painting;shown-at:5,6;gone;");
}

// A pressed glyph deleted from its own handler must stop receiving the mouse.
TEST(KVF_WindowCapture, DeletedCapturingGlyphIsNoLongerTheTarget) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    ProgramScript script = CommandProgram({[] {
                        auto *pressed = new KVF_NullDrawableGlyph(10);
                        // Added beside the probe, so that deleting it leaves the probe and the
                        // rest of the tree in place.
                        TheCommandProbe->GetParent()->AddChild(pressed);
                        pressed->CaptureMouse();
                        // Destroys the glyph while it still holds the capture; the pointer must
                        // not be used from here on.
                        TheCommandProbe->GetParent()->DeleteChild(pressed);
                        Note(KVF_Window::GetMouseCapturer() ? "captured" : "released");
                        // SendMessage returns after the window has handled the press, so a capture
                        // still naming the deleted glyph would be used before the next note is
                        // made.
                        SendMessageA(MainWindowHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
                        Note("press-survived");
                        KeepGoing();
                    }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "released;press-survived;");
}

} // namespace
