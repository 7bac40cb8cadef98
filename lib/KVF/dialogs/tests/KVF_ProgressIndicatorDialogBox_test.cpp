// The progress dialog in a whole program on the virtual clock: one bar per active task (the upper
// row for a nested task), a disabled bar and no estimate without a fraction, the remaining time
// after five seconds of a task and restarted by a new task, "Canceling operation" and the cancel
// flag from the button, Enter and Escape, no button and no keys when cancel is disallowed, and the
// display hook and flag given back when the dialog is destroyed.

#include "KVF_ProgressIndicatorDialogBox.h"

#include "KVFControlTestSupport.h"
#include "KVF_AnimationDisplayGlyph.h"
#include "KVF_LEDBarGraphGlyph.h"
#include "KVF_MessageLogDisplayGlyph.h"
#include "KVF_NullDrawableGlyph.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Dialog = KVF_ProgressIndicatorDialogBox;

// Copies the characters, so the result does not depend on the KV_String staying alive.
std::string Text(const KV_String &s) {
    return s.GetCharPtr();
}

// "lower task [bar] | upper task [bar] or - | remaining time | frame".
std::string Describe(const Dialog &d) {
    // Adding a half before the cut to int rounds to the nearest percent, so a fraction stored
    // slightly under 0.6 still reads 60%. A disabled bar prints [off] and its value is not read.
    auto bar = [](KVF_LEDBarGraphGlyph *b) {
        return b->IsEnabled() ? " [" + std::to_string(int(b->GetDisplayedValue() * 100 + 0.5)) + "%]"
                              : " [off]";
    };
    std::string s = Text(d.GetLowerTaskText()) + bar(d.GetLowerBarGraph()) + " | ";
    s += d.IsUpperRowShown() ? Text(d.GetUpperTaskText()) + bar(d.GetUpperBarGraph()) : "-";
    // An empty remaining time leaves two spaces between its separators, as in "Writing [50%] | - |
    // | 7".
    s += " | " + Text(d.GetRemainingTimeText()) + " | " + std::to_string(d.GetAnimation()->GetCurrentFrame());
    return s;
}

TEST(KVF_ProgressIndicatorDialogBox, BarsPerTaskAndTheRemainingTimeOnTheVirtualClock) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<std::string> seen;
    KV_ProgressReportService_DisplayHook *hookDuring = nullptr, *hookAfter = nullptr;
    const int32_t code = RunProgramHere([] { return new KVF_NullDrawableGlyph; }, {[&] {
                                            auto dialog = std::make_unique<Dialog>("Computing");
                                            dialog->Run();
                                            // Taken while the dialog is running, to set against
                                            // the value read after it is destroyed.
                                            hookDuring = KV_ProgressReportService_Manager::PrimaryDisplayHook;
                                            // The order is clock, update, snapshot: the update has
                                            // to happen at the new time, and the snapshot has to
                                            // show what that update changed.
                                            auto step = [&](DWORD ms, const std::function<void()> &f) {
                                                W32SI_AdvanceVirtualClock(ms);
                                                f();
                                                seen.push_back(Describe(*dialog));
                                            };
                                            {
                                                KV_ProgressReportService_Task a("Reading cases", 100);
                                                step(200, [&] { a.UpdateNumStepsComplete(10); });
                                                // This is 4.8 s after the first update. The label is
                                                // still expected to be empty, although 5 s have
                                                // passed since the task was made, because the time
                                                // counts from the first update.
                                                step(4800, [&] { a.UpdateNumStepsComplete(20); });
                                                // 20 s after the first update, half way.
                                                step(15200, [&] { a.UpdateNumStepsComplete(50); });
                                                {
                                                    // Made without a number of steps, so there is no
                                                    // fraction and its bar is off, while the outer task
                                                    // keeps its 50% in the lower row.
                                                    KV_ProgressReportService_Task b("Inner step");
                                                    step(200, [&] { b.Update(); });
                                                    // A third level of nesting, but there are two rows:
                                                    // the upper one passes from "Inner step" to this
                                                    // innermost task, where 1 of 4 steps is 25%.
                                                    KV_ProgressReportService_Task c("Innermost", 4);
                                                    step(200, [&] { c.UpdateNumStepsComplete(1); });
                                                }
                                                // Both inner tasks ended at the brace, so the upper
                                                // row is gone again. The label is expected to stay
                                                // at 0:20, although 20.6 s at 60% would work out at
                                                // 20.6 x 0.4 / 0.6 = 13.7 s: it is not recomputed on
                                                // every update.
                                                step(200, [&] { a.UpdateNumStepsComplete(60); });
                                            }
                                            {
                                                // A new task starts its estimate afresh.
                                                KV_ProgressReportService_Task d("Writing", 10);
                                                step(300, [&] { d.UpdateNumStepsComplete(5); });
                                                // Only 4 s since this task's first update, so there
                                                // is no estimate yet; the next step brings it to 6
                                                // s.
                                                step(4000, [&] { d.UpdateNumStepsComplete(6); });
                                                step(2000, [&] { d.UpdateNumStepsComplete(8); });
                                            }
                                            // The dialog goes once the operation's tasks have ended.
                                            dialog.reset();
                                            // Read only after the reset, since the destructor is
                                            // what gives the hook back.
                                            hookAfter = KV_ProgressReportService_Manager::PrimaryDisplayHook;
                                            KeepGoing();
                                        }});
    EXPECT_EQ(code, 0);
    EXPECT_NE(hookDuring, nullptr);
    EXPECT_EQ(hookAfter, nullptr);
    // One row for each call of step, in order. In the third, 20 s at 50% leaves 20 x 0.5 / 0.5 =
    // 20 s. The last column is the animation frame, which moves on by one with each update.
    const std::vector<std::string> expected = {
        "Reading cases [10%] | - |  | 1",
        "Reading cases [20%] | - |  | 2",
        "Reading cases [50%] | - | Remaining time: 0:20 | 3",
        "Reading cases [50%] | Inner step [off] | Remaining time: 0:20 | 4",
        "Reading cases [50%] | Innermost [25%] | Remaining time: 0:20 | 5",
        "Reading cases [60%] | - | Remaining time: 0:20 | 6",
        // The animation's eight frames go round.
        "Writing [50%] | - |  | 7",
        "Writing [60%] | - |  | 0",
        // 6 s into the task at 80 %: 6 x 0.2 / 0.8 = 1.5 s.
        "Writing [80%] | - | Remaining time: 0:01 | 1",
    };
    EXPECT_EQ(seen, expected);
}

TEST(KVF_ProgressIndicatorDialogBox, ATaskWithoutFractionShowsADisabledBarAndNoEstimate) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<std::string> seen;
    RunProgramHere([] { return new KVF_NullDrawableGlyph; }, {[&] {
                       Dialog dialog("Searching");
                       dialog.Run();
                       // Declared after the dialog, so it is destroyed first and the dialog
                       // outlives its task.
                       KV_ProgressReportService_Task task("Looking everywhere");
                       for (int i = 0; i < 3; ++i) {
                           // The second and third updates come 6 s and 12 s after the first, well
                           // past the five-second wait, so the empty label is due to the missing
                           // fraction and not to too little time.
                           W32SI_AdvanceVirtualClock(6000);
                           task.Update();
                           seen.push_back(Describe(dialog));
                       }
                       KeepGoing();
                   }});
    const std::vector<std::string> expected = {
        "Looking everywhere [off] | - |  | 1",
        "Looking everywhere [off] | - |  | 2",
        "Looking everywhere [off] | - |  | 3",
    };
    EXPECT_EQ(seen, expected);
}

// The dialog and its task live across the script's steps, as a long operation's would.
struct CancelScript {
    // Declared before the task, so that destroying the struct also ends the task first, the same
    // order Finish uses.
    std::unique_ptr<Dialog> dialog;
    std::unique_ptr<KV_ProgressReportService_Task> task;
    std::vector<std::string> notes;

    void Start(bool allowCancel) {
        dialog = std::make_unique<Dialog>("Copying");
        // Decided before Run. With false there is no default button, so PressButton may only
        // follow Start(true).
        dialog->SetAllowCancel(allowCancel);
        dialog->Run();
        task = std::make_unique<KV_ProgressReportService_Task>("Copying files", 10);
        W32SI_AdvanceVirtualClock(200);
        task->UpdateNumStepsComplete(1);
        KeepGoing();
    }
    void Note() {
        W32SI_AdvanceVirtualClock(200);
        // The return value carries the cancel request back to the working code. The step count
        // stays at 2 because only this answer matters here.
        const bool cancelAnswered = task->UpdateNumStepsComplete(2);
        // Joins three separate signs: the dialog's own state, the program-wide flag and the answer
        // to the update. A complete cancel reads "cancelling flag answered".
        notes.push_back(std::string(dialog->IsCancelling() ? "cancelling" : "running") +
                        (KV_CurrentOperationCanceled() ? " flag" : "") + (cancelAnswered ? " answered" : ""));
        KeepGoing();
    }
    void Finish() {
        // The operation unwinds: its task ends, then its owner destroys the dialog.
        task.reset();
        dialog.reset();
        // Checked after the dialog is gone: a flag left set would make the next operation look
        // cancelled from its start.
        notes.push_back(KV_CurrentOperationCanceled() ? "flag left" : "flag cleared");
        KeepGoing();
    }
    void PressButton() const {
        KVF_ButtonGlyph *b = dialog->GetDefaultButton();
        // The click needs a screen position, while the border rectangle is in the button's own
        // coordinates.
        const KVF_Point p = b->GlyphToScreen(Centre(b->GetBorderRect()));
        W32SI_Click(p.x, p.y, VK_LBUTTON);
    }
};

TEST(KVF_ProgressIndicatorDialogBox, CancelShowsCancelingOperationAndSetsTheFlag) {
    RUN_IN_A_FRESH_PROCESS();
    // One script object serves three rounds: button, Escape, Enter. Only the first round also
    // notes the state before cancelling, which makes 3 + 2 + 2 = 7 notes.
    CancelScript s;
    std::string label;
    RunProgramHere([] { return new KVF_NullDrawableGlyph; },
                   {[&] { s.Start(true); }, [&] { s.Note(); }, [&] { s.PressButton(); }, [&] { s.Note(); },
                    [&] { s.Finish(); },
                    // Escape and Enter (the only button is the default) cancel too.
                    [&] { s.Start(true); }, [] { W32SI_TypeKey(VK_ESCAPE); }, [&] { s.Note(); },
                    [&] { s.Finish(); }, [&] { s.Start(true); }, [] { W32SI_TypeKey(VK_RETURN); },
                    [&] { s.Note(); }, [&] { s.Finish(); }});
    const std::vector<std::string> expected = {
        "running",      "cancelling flag answered", "flag cleared", "cancelling flag answered",
        "flag cleared", "cancelling flag answered", "flag cleared",
    };
    EXPECT_EQ(s.notes, expected);
}

TEST(KVF_ProgressIndicatorDialogBox, WithCancelDisallowedThereIsNoButtonAndKeysDoNothing) {
    RUN_IN_A_FRESH_PROCESS();
    CancelScript s;
    // Starts as true so that the check below fails if the first step never runs.
    bool hasButton = true;
    RunProgramHere([] { return new KVF_NullDrawableGlyph; },
                   {[&] {
                        s.Start(false);
                        hasButton = s.dialog->GetDefaultButton() != nullptr;
                    },
                    [] { W32SI_TypeKey(VK_ESCAPE); }, [] { W32SI_TypeKey(VK_RETURN); }, [&] { s.Note(); },
                    [&] {
                        // A direct call is refused too, not only the keys, so the second note is
                        // still "running" with no flag.
                        s.dialog->CancelOperation();
                        s.Note();
                    },
                    [&] { s.Finish(); }});
    EXPECT_FALSE(hasButton);
    const std::vector<std::string> expected = {"running", "running", "flag cleared"};
    EXPECT_EQ(s.notes, expected);
}

TEST(KVF_ProgressIndicatorDialogBox, StatusLogAndAdditionalClientAreShownBelowTheBars) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<std::string> rows;
    std::string reported;
    RunProgramHere([] { return new KVF_NullDrawableGlyph; }, {[&] {
                       Dialog dialog("Running");
                       KV_TextStreamFormatter log = dialog.ShowStatusLog();
                       auto *client = new KVF_NullDrawableGlyph(KVF_Point(50, 20));
                       dialog.SetAdditionalClient(client);
                       // The second call is deliberate: a dialog takes one additional client, and
                       // the text of the assertion this raises is kept for the check at the end.
                       reported = ReportedAssertions([&] { dialog.SetAdditionalClient(client); });
                       dialog.Run();
                       // The second line is split between the formatter and AddTextToStatusLog to
                       // show that both write to the same unfinished line. The result is two rows,
                       // "Started" and "Half way".
                       log << "Started\nHalf";
                       dialog.AddTextToStatusLog(" way\n");
                       // Gathers the index of each row and not its text, so the test checks how
                       // many rows there are and their order.
                       for (KVF_ListGlyphElement *e = dialog.GetStatusLog()->GetFirst(); e;
                            e = dialog.GetStatusLog()->GetNext(e, KVF_ListGlyph::Subset_All))
                           rows.push_back(std::to_string(
                               dialog.GetStatusLog()->ComputeIndex(e, KVF_ListGlyph::Subset_All)));
                       // The log and the client lie below the remaining-time label.
                       EXPECT_GT(dialog.GetStatusLog()->GetBoundingBox().y,
                                 dialog.GetLowerBarGraph()->GetBoundingBox().y);
                       // Since y grows downwards, this and the check before it give the order bar,
                       // log, client.
                       EXPECT_GT(client->GetBoundingBox().y, dialog.GetStatusLog()->GetBoundingBox().y);
                       // A log that was never given room could still pass the position checks, so
                       // its height is checked as well.
                       EXPECT_GT(dialog.GetStatusLog()->GetBoundingBox().height, 0);
                       KeepGoing();
                   }});
    EXPECT_NE(reported.find("AdditionalClient == nullptr"), std::string::npos);
    // Exactly two rows: the newline that ends the text does not open a third, empty one.
    EXPECT_EQ(rows, (std::vector<std::string>{"0", "1"}));
}

} // namespace
