// The Debug submenu: its entries in order, the debug command sent to the main window's glyphs
// (compared without regard to case, an unknown one beeping and still offered the next time, a
// cancel sending nothing), the system information in a fixed-width report, and the warning entry
// reporting through the installed report function while the program goes on; the test function
// writes to the debug log. (The timing entry measures by the clock until 100 ms have passed, which
// the headless display's virtual clock never lets happen inside one call, so it is not run here.)

#include "KVF_DebugMenu.h"

#include "KVFDialogTestSupport.h"
#include "KVF_MenuElement.h"
#include "KVF_SimpleStringQueryDialogBox.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVF_WindowBorderGlyph.h"
#include "KV_DebugLog.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_StringStream.h"
#include "w32_sound.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The entries' texts, a submenu's entries in brackets after its text.
std::string EntryTexts(KVF_MenuElement *parent) {
    std::string out;
    for (KVF_MenuElement *e = parent->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!out.empty())
            out += "|";
        if (auto *item = dynamic_cast<KVF_StandardTextMenuElement *>(e))
            out += Str(item->GetText());
        else if (auto *submenu = dynamic_cast<KVF_SubmenuParentMenuElement *>(e))
            out += Str(submenu->GetText()) + "[" + EntryTexts(submenu) + "]";
    }
    return out;
}

KVF_StandardTextMenuElement *FindEntry(KVF_MenuElement *parent, const std::string &text) {
    for (KVF_MenuElement *e = parent->GetFirstChild(); e; e = e->GetNextSibling()) {
        if (auto *item = dynamic_cast<KVF_StandardTextMenuElement *>(e); item && Str(item->GetText()) == text)
            return item;
        if (KVF_StandardTextMenuElement *found = FindEntry(e, text))
            return found;
    }
    return nullptr;
}

TEST(KVF_DebugMenu, EntriesInOrder) {
    EnsureFrameworkInitialized();
    KVF_GroupMenuElement group;
    KVF_AddDebugMenuElements(&group);
    EXPECT_EQ(EntryTexts(&group),
              "&Display System Information...|&KVF_Glyph Browser...|&Execute Test Function|"
              "&Send Debug Command...|Execute Ti&ming Function|&Time Drawing Speed|"
              "Error Generation[Cause Assertion Failure Error|Cause Divide by Zero Error|"
              "Cause GPF Error|Cause Math Library Error|Cause Exception System Error|"
              "Cause bad_alloc Error|Cause bad_cast Error|Cause KV_ReportError Error|"
              "Cause KV_ReportError Warning]");
}

TEST(KVF_DebugMenu, DebugCommandsIgnoreCase) {
    KVF_Debug_ExecuteDebugCommandCommandMessage message("timepicdraw");
    EXPECT_TRUE(message.DebugCommandEquals("TimePicDraw"));
    EXPECT_FALSE(message.DebugCommandEquals("TimePicDrawing"));
    EXPECT_EQ(Str(message.GetDebugCommand()), "timepicdraw");
}

// A glyph of the main window that understands one debug command and notes what reaches it.
class PictureLikeGlyph : public PlacingRecorder {
public:
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override {
        auto *debug = dynamic_cast<KVF_Debug_ExecuteDebugCommandCommandMessage *>(&message);
        if (secondTry || !debug)
            return;
        Heard.push_back(Str(debug->GetDebugCommand()));
        if (debug->DebugCommandEquals("TimePicDraw"))
            message.SetHandled();
    }
    static std::vector<std::string> Heard;
};
std::vector<std::string> PictureLikeGlyph::Heard;

// The debug group inside a menu root, as a program's menu holds it.
struct MenuState {
    std::unique_ptr<KVF_RootGroupMenuElement> Group;
    std::vector<std::string> Offered;
    DWORD BeepsBefore = 0;
    std::vector<DWORD> Beeps;
};
MenuState &Menu() {
    static MenuState state;
    return state;
}

void MakeDebugMenu() {
    Menu().Group = std::make_unique<KVF_RootGroupMenuElement>();
    auto *debug = new KVF_GroupMenuElement;
    KVF_AddDebugMenuElements(debug);
    Menu().Group->Add(debug, KVF_MenuElement::AddPosition_LastChild);
}

void Choose(const std::string &text) {
    RunLater([text] {
        KVF_StandardTextMenuElement *entry = FindEntry(Menu().Group.get(), text);
        try {
            entry->RespondToSelection(entry->GetMenuID());
        } catch (const KV_CancelCurrentOperationException &) {
            Note("cancelled");
        }
        Menu().Beeps.push_back(W32SI_CountMessageBeepRequests() - Menu().BeepsBefore);
        KeepGoing();
    });
}

// In the debug command dialog: notes the text offered, then replaces it by the given one and
// presses Enter, or presses Escape when there is none.
void AnswerCommand(const char *text) {
    auto *query = dynamic_cast<KVF_SimpleStringQueryDialogBox *>(FrontDialog());
    Menu().Offered.push_back(query ? Str(query->GetValue()) : "no query");
    if (!text) {
        TypeKeyAndGoOn(VK_ESCAPE);
        return;
    }
    W32SI_TypeKey(VK_END);
    for (int i = 0; i < 20; ++i)
        W32SI_TypeKey(VK_BACK);
    W32SI_TypeText(text);
    TypeKeyAndGoOn(VK_RETURN);
}

TEST(KVF_DebugMenu, SendDebugCommandReachesAGlyphAndRemembersTheCommand) {
    RUN_IN_A_FRESH_PROCESS();
    RunProgramHere(
        [] {
            MakeDebugMenu();
            return new PictureLikeGlyph;
        },
        {
            [] {
                Menu().BeepsBefore = W32SI_CountMessageBeepRequests();
                Choose("&Send Debug Command...");
            },
            [] { AnswerCommand("timepicdraw"); },
            [] { Choose("&Send Debug Command..."); },
            [] { AnswerCommand("NoSuchCommand"); },
            [] { Choose("&Send Debug Command..."); },
            [] { AnswerCommand(nullptr); },
            [] { Choose("&Send Debug Command..."); },
            [] { AnswerCommand(nullptr); },
            [] {
                Menu().Group.reset();
                KeepGoing();
            },
        });
    EXPECT_EQ(Joined(PictureLikeGlyph::Heard), "timepicdraw NoSuchCommand");
    // First nothing, then the last command sent; a cancel leaves it as it was.
    ASSERT_EQ(Menu().Offered.size(), 4u);
    EXPECT_EQ(Menu().Offered[0], "");
    EXPECT_EQ(Menu().Offered[1], "timepicdraw");
    EXPECT_EQ(Menu().Offered[2], "NoSuchCommand");
    EXPECT_EQ(Menu().Offered[3], "NoSuchCommand");
    // Beeps counted from the start after each choice: none for the known command, one for the
    // unknown one, none for the cancels.
    ASSERT_EQ(Menu().Beeps.size(), 4u);
    EXPECT_EQ(Menu().Beeps[0], 0u);
    EXPECT_EQ(Menu().Beeps[1], 1u);
    EXPECT_EQ(Menu().Beeps[2], 1u);
    EXPECT_EQ(Menu().Beeps[3], 1u);
    EXPECT_NE(ProgramTrace().find("cancelled;cancelled;"), std::string::npos);
}

struct ReportedError {
    std::string Name, Description;
    KV_ReportErrorLevelType Level;
};
std::vector<ReportedError> &Reported() {
    static std::vector<ReportedError> reported;
    return reported;
}
void RecordReport(const KV_Exception &e, KV_ReportErrorLevelType level) {
    Reported().push_back({Str(e.GetName()), Str(e.GetDescription()), level});
}

TEST(KVF_DebugMenu, SystemInformationAndTheWarningEntry) {
    RUN_IN_A_FRESH_PROCESS();
    static std::string title, fixedFont, reportText, afterWarning, testFunctionLog;
    static std::unique_ptr<DebugLogCapture> log;
    RunProgramHere(
        [] {
            MakeDebugMenu();
            return new PlacingRecorder;
        },
        {
            [] { Choose("&Display System Information..."); },
            [] {
                auto *report = dynamic_cast<KVF_SimpleTextReportDialogBox *>(FrontDialog());
                if (report) {
                    title = Str(report->GetWindowBorderGlyph()->GetOptions()->GetTitleBarText());
                    fixedFont =
                        report->GetTextEdit()->Cust_GetFont(0) == KVF_GetFontMetric(KVF_FontMetric_FixedPitch)
                            ? "fixed"
                            : "proportional";
                    reportText = Str(report->GetTextEdit()->GetText());
                }
                TypeKeyAndGoOn(VK_RETURN);
            },
            [] {
                log = std::make_unique<DebugLogCapture>();
                Choose("&Execute Test Function");
            },
            [] {
                testFunctionLog = log->Text();
                KV_SetErrorReportFunction(&RecordReport);
                Choose("Cause KV_ReportError Warning");
            },
            [] {
                afterWarning = FrontDialog() ? "a dialog" : "going on";
                Menu().Group.reset();
                KeepGoing();
            },
        });
    EXPECT_EQ(title, "Debug Stats");
    EXPECT_EQ(fixedFont, "fixed");
    KV_StringStream expected;
    KV_Debug_DumpStandardDebugInformation(expected);
    // The first line of the standard information, as the report shows it.
    const std::string first = Str(KVF_SimpleTextReportDialogBox::FormatReportText(expected, 0));
    EXPECT_EQ(reportText.substr(0, reportText.find('\n')), first.substr(0, first.find('\n')));
    EXPECT_FALSE(reportText.empty());
    ASSERT_EQ(Reported().size(), 1u);
    EXPECT_EQ(Reported()[0].Name, "Test Warning");
    EXPECT_EQ(Reported()[0].Description, "Test Warning Description");
    EXPECT_EQ(Reported()[0].Level, KV_ReportErrorLevel_Warning);
    EXPECT_EQ(afterWarning, "going on");
    EXPECT_NE(testFunctionLog.find("Entering MainTestFunction"), std::string::npos);
}

// A glyph whose every drawing takes one second on the display's virtual clock.
class SlowGlyph : public PlacingRecorder {
public:
    void DrawSelf(KVF_Canvas &canvas) override {
        PlacingRecorder::DrawSelf(canvas);
        ++Draws;
        if (Measuring)
            W32SI_AdvanceVirtualClock(1000);
    }
    static int Draws;
    static bool Measuring;
};
int SlowGlyph::Draws = 0;
bool SlowGlyph::Measuring = false;

// "Time Drawing Speed" times the next paint: the tree is drawn until 10 seconds have passed and
// the rate is shown in a message and written to the debug log.
TEST(KVF_DebugMenu, TimeDrawingSpeedTimesTheNextPaint) {
    RUN_IN_A_FRESH_PROCESS();
    static std::string message, logged;
    static int drawsBefore = 0, drawsAfter = 0;
    static std::unique_ptr<DebugLogCapture> log;
    RunProgramHere(
        [] {
            MakeDebugMenu();
            return new SlowGlyph;
        },
        {
            [] {
                log = std::make_unique<DebugLogCapture>();
                drawsBefore = SlowGlyph::Draws;
                SlowGlyph::Measuring = true;
                Choose("&Time Drawing Speed");
            },
            [] {
                SlowGlyph::Measuring = false;
                drawsAfter = SlowGlyph::Draws;
                auto *box =
                    dynamic_cast<DialogBoxTopLevelGlyph *>(KVF_Window::GetFocusWindow()->GetTopLevelGlyph());
                message =
                    box ? Str(box->GetDialogBox()->GetWindowBorderGlyph()->GetOptions()->GetTitleBarText())
                        : "no dialog";
                logged = log->Text();
                TypeKeyAndGoOn(VK_RETURN);
            },
            [] {
                Menu().Group.reset();
                KeepGoing();
            },
        });
    // Ten timed drawings of one second each while the message shows; the ordinary drawing of the
    // paint follows when it is closed.
    EXPECT_EQ(drawsAfter - drawsBefore, 10);
    EXPECT_NE(logged.find("Total time = 10 s\nNumber of times drawn = 10\nDraw speed = 1 Hz"),
              std::string::npos)
        << logged;
    EXPECT_NE(message, "no dialog");
}

} // namespace
