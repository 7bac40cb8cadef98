// The run's progress dialog on the headless display: its labels, the cancel question and how a
// confirmed cancel reaches the run, the display hook it borrows, and a child process that a cancel
// ends while the run waits for it.

#include "DravikDialogTestSupport.h"
#include "DravikRunTestSupport.h"
#include "DravikTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_Chunk_Run.h"
#include "Dravik_RunProgressIndicator.h"
#include "Dravik_RunUtils.h"

#include "KV_Exception.h"
#include "KV_ProgressReportService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {
using namespace dravik_dialog_test;

std::vector<std::string> Notes;

// Adds the text and drives the steps on, so it can end a step by itself. The tests compare the
// whole list, and an extra or missing note fails as much as a wrong one.
void Note(const std::string &text) {
    Notes.push_back(text);
    KeepGoing();
}

std::string Label(const KV_String &text) {
    return text.GetCharPtr();
}

// The front dialog's text button whose text, without its surrounding blanks, is the text.
KVF_StandardTextButtonGlyph *Button(const std::string &text, std::string *seen = nullptr) {
    // Without a front dialog the list of buttons stays empty and the result is null. Ampersands
    // are kept in the comparison, so callers pass "&Cancel" and not "Cancel". The optional string
    // collects, in brackets, the labels that were passed over, for use in a failure message.
    KVF_DialogBox *dialog = FrontDialog();
    std::vector<KVF_StandardTextButtonGlyph *> buttons;
    if (dialog)
        FindAll<KVF_StandardTextButtonGlyph>(dialog->GetTopLevelGlyph(), buttons);
    for (KVF_StandardTextButtonGlyph *b : buttons) {
        const std::string label = Str(KV_Strip(b->GetText(), Strip_Both, ' '));
        if (label == text)
            return b;
        if (seen)
            *seen += "[" + label + "]";
    }
    return nullptr;
}

// A missing button is reported as a failure that names the labels found, but the steps still go
// on, so the program can reach its end instead of waiting for a click.
void Press(const std::string &text) {
    std::string seen;
    if (KVF_StandardTextButtonGlyph *b = Button(text, &seen))
        ClickOn(b);
    else
        ADD_FAILURE() << "no button " << text << " among " << seen;
    KeepGoing();
}

// Whether a start of the next step throws the run's cancel.
std::string StepStart(const char *name) {
    // Turns the cancel exception into a word that can be noted. Other exceptions pass through to
    // the caller.
    try {
        Dravik_RunProgressIndicator_NoteStepRunStart(name);
        return "went on";
    } catch (const KV_CancelCurrentOperationException &) {
        return "cancelled";
    }
}

KVF_Glyph *MakeClient() {
    EnsureFrameworkInitialized();
    return new PlacingRecorder;
}

// Does nothing when called. The test uses it as the hook that was registered before the run, and
// later compares its address to see whether it was put back.
class DummyHook : public KV_ProgressReportService_DisplayHook {
public:
    void Display() override {}
    void Erase() override {}
    void Update(const KV_ProgressReportService_Status &) override {}
};

// No run start is noted here, so no dialog exists. The functions that the run calls along the way
// must then do nothing harmful: none of them may throw, the end of the run included.
TEST(RunProgressIndicator, WithoutADialogEverythingIsQuiet) {
    FreshCurrentCase();
    EXPECT_FALSE(Dravik_RunProgressIndicator_GetState().Exists);
    EXPECT_NO_THROW(Dravik_RunProgressIndicator_NoteScenarioRunStart("S"));
    EXPECT_NO_THROW(Dravik_RunProgressIndicator_NoteStepRunStart("Run Tessam"));
    EXPECT_NO_THROW(Dravik_RunProgressIndicator_UpdateIfNecessary());
    // The second pair of parentheses calls the callback that was returned, so the callback is
    // tested and not just the getter.
    EXPECT_NO_THROW(Dravik_GetModelProgramRunCallback()());
    EXPECT_NO_THROW(Dravik_RunProgressIndicator_NoteRunEnd());
}

TEST(RunProgressIndicator, ChildSettingsFollowTheRunChunk) {
    using Run = Dravik_Chunk_Run;
    using P = KV_ProcessStartupParameters;
    // Pairs the run chunk's window states with those of the child process. Two keep their name,
    // while a minimized start becomes minimized and inactive.
    const struct {
        Run::ProcessInitialWindowStateType State;
        P::WindowStateType Child;
    } states[] = {{Run::ProcessInitialWindowState_Normal, P::WindowState_Normal},
                  {Run::ProcessInitialWindowState_Minimized, P::WindowState_MinimizedAndInactive},
                  {Run::ProcessInitialWindowState_Hidden, P::WindowState_Hidden}};
    for (const auto &row : states) {
        // The getter takes no case and must read the current one. A fresh case for each row keeps
        // the previous row's setting from carrying over.
        Dravik_GetRun(FreshCurrentCase())->SetProcessInitialWindowState(row.State);
        EXPECT_EQ(Dravik_GetModelProgramInitialWindowState(), row.Child);
    }
    Dravik_GetRun(FreshCurrentCase())->SetProcessInitialPriority(Run::ProcessInitialPriority_BelowNormal);
    EXPECT_EQ(Dravik_GetModelProgramInitialPriority(), P::Priority_BelowNormal);
    Dravik_GetRun(FreshCurrentCase())->SetProcessInitialPriority(Run::ProcessInitialPriority_Normal);
    EXPECT_EQ(Dravik_GetModelProgramInitialPriority(), P::Priority_Normal);
}

TEST(RunProgressIndicator, LabelsNoAndYesAndTheBorrowedDisplayHook) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    FreshCurrentCase();
    // Static because the steps capture nothing and because the registered address must stay valid
    // until the original hook is back.
    static DummyHook previous;
    static KV_ProgressReportService_DisplayHook *original = nullptr;
    static bool originalBlock = false;
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    RunProgramHere(
        MakeClient,
        {[] {
             // Registering returns the hook that was there before, which is kept to be put back at
             // the end. It has to happen before the run start, so that the hook the dialog borrows
             // from is the dummy.
             original = KV_ProgressReportService_RegisterPrimaryDisplayHook(&previous);
             // The flag is set to false first, so the "blocked" noted below can only come from the
             // start of the run. The old value is kept for the end.
             originalBlock = KV_ProgressReportService_Manager::SetBlockSecondaryDisplayHooks(false);
             Dravik_RunProgressIndicator_NoteRunStart("Airfield", 2);
             // Each scenario start counts one further against the total of 2 given above: "Day" is
             // the first and "Night" the second, so the label ends as "scenario 2 of 2".
             Dravik_RunProgressIndicator_NoteScenarioRunStart("Day");
             Dravik_RunProgressIndicator_NoteScenarioRunStart("Night");
             Dravik_RunProgressIndicator_NoteStepRunStart("Run Zephal 10 and 11 for Tessam Operations");
             const Dravik_RunProgressIndicatorState s = Dravik_RunProgressIndicator_GetState();
             // The three labels are joined into one note, leading blanks included, so their
             // spacing is checked as well.
             Note(Label(s.CaseLabel) + "|" + Label(s.ScenarioLabel) + "|" + Label(s.StepLabel));
             Note(KV_ProgressReportService_Manager::BlockSecondaryDisplayHooks ? "blocked" : "open");
         },
         [] { Screenshot("dravik-run-progress.png"); }, [] { Press("&Cancel"); },
         [] { Note(Str(FrontDialog()->GetTitle())); }, [] { Press("&No"); },
         [] { Note(StepStart("after no")); }, [] { Press("&Cancel"); }, [] { Press("&Yes"); },
         [] {
             // The confirmed cancel is thrown at the next step start and used up by it. The first
             // call gives "cancelled" and the second "went on".
             Note(StepStart("after yes"));
             Note(StepStart("once more"));
             // A scenario start after the cancel must leave the label alone. It still reads "2 of
             // 2" with "Night", where counting on would have given a third scenario of two.
             Dravik_RunProgressIndicator_NoteScenarioRunStart("Late");
             Note(Label(Dravik_RunProgressIndicator_GetState().ScenarioLabel));
             Dravik_RunProgressIndicator_NoteRunEnd();
             // Checked after the run end, which must give the borrowed hook back. The comparison
             // is by address.
             Note(KV_ProgressReportService_Manager::PrimaryDisplayHook == &previous ? "hook back"
                                                                                    : "hook lost");
             Note(KV_ProgressReportService_Manager::BlockSecondaryDisplayHooks ? "blocked" : "open");
             // Both globals go back to their values from before the test, and only after the notes
             // above have read them.
             KV_ProgressReportService_RegisterPrimaryDisplayHook(original);
             KV_ProgressReportService_Manager::SetBlockSecondaryDisplayHooks(originalBlock);
         }});
    EXPECT_EQ(Notes,
              (std::vector<std::string>{
                  "Running case \"Airfield\"|        Running scenario 2 of 2 - \"Night\"|                "
                  "Running step \"Run Zephal 10 and 11 for Tessam Operations\"",
                  "blocked", "Cancel Dravik Run?", "went on", "cancelled", "went on",
                  "        Running scenario 2 of 2 - \"Night\"", "hook back", "open"}));
}

TEST(RunProgressIndicator, YesEndsTheChildTheRunWaitsFor) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    FreshCurrentCase();
    // These are static so that the steps can share them without captures. The time starts at -1,
    // which stays if the cancel is never thrown.
    static std::chrono::steady_clock::time_point answered;
    static double secondsToEnd = -1;
    static std::string folder;
    // The tree is made once the program has read its databases at start-up.
    static std::unique_ptr<SuiteTreeScope> tree;
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    RunProgramHere(
        MakeClient,
        {[] {
             tree = std::make_unique<SuiteTreeScope>();
             const std::filesystem::path program = tree->Tessam() / "Zephal10";
             // Stands in for the model program and sleeps for 60 seconds, far longer than the test
             // allows. A cancel that does not reach the child shows as a wrong note or a late end.
             WriteFileBytes(program, "#!/bin/sh\nsleep 60\n");
             // A newly written file is not executable by default, so the script could not be
             // started without this.
             std::filesystem::permissions(program, std::filesystem::perms::owner_all);
             // The trailing slash is added because the folder and the program name are passed
             // separately below.
             folder = sondrel_test::ProgramPath(tree->Tessam()) + "/";
             Dravik_RunProgressIndicator_NoteRunStart("Airfield", 1);
             KeepGoing();
         },
         [] {
             // The click waits in the queue until the run's wait lets the
             // dialog see it; the question then runs the next step.
             if (KVF_StandardTextButtonGlyph *b = Button("&Cancel"))
                 ClickOn(b);
             // Answered from the question's own loop, which this step's wait
             // enters when the dialog sees the click.
             RunLater([] {
                 // The time is taken before the click, so the measured span includes closing the
                 // question as well as ending the child.
                 answered = std::chrono::steady_clock::now();
                 Press("&Yes");
             });
             try {
                 // Does not return until the child has ended or the cancel is thrown. The click
                 // and the answer are therefore queued beforehand and handled inside this wait.
                 Dravik_RunModelProgram(folder.c_str(), "Zephal10", {"a", "b", "c"}, true);
                 Note("the child ran to its end");
             } catch (const KV_CancelCurrentOperationException &) {
                 secondsToEnd =
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - answered).count();
                 Note("cancelled");
             }
             // Placed after the try block so that the run is ended on both paths, with or without
             // the cancel.
             Dravik_RunProgressIndicator_NoteRunEnd();
             // The tree is static and would otherwise last until the process exits. It is released
             // here, after the wait for the child whose script lies in it is over.
             tree.reset();
         }});
    EXPECT_EQ(Notes, (std::vector<std::string>{"cancelled"}));
    // Fails on the initial -1, that is when no cancel was thrown and no time was taken.
    EXPECT_GE(secondsToEnd, 0.0);
    // The next update comes two polls (95 ms) after the answer; the child is then ended at once.
    EXPECT_LT(secondsToEnd, 0.5) << "the child was not ended at the next update";
    std::printf("child ended %.0f ms after the answer\n", secondsToEnd * 1000.0);
}

} // namespace
