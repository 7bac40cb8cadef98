// Buttons driven by the mouse and the keyboard in a whole program: the state machine of one-,
// two- and three-state buttons, autorepeat on the virtual clock, a button destroyed by its own
// notification while it autorepeats; and, in a plain tree, next states, preconditions, sizes,
// tooltips and the grid's question.

#include "KVF_ButtonGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_GridGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_Tooltips.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using B = KVF_ButtonGlyph;

const KVF_Rectangle ButtonPlace(40, 30, 120, 40);
// Objects at namespace scope in one file are initialized in the order of their definitions, so
// ButtonPlace has to stay above this line.
const KVF_Point Over = Centre(ButtonPlace);
// Beyond the button's rectangle both across and down, so a pointer here is off the button
// whichever way it left.
const KVF_Point Off(300, 200);

// One user action on the button.
enum Action { Press, MoveOff, MoveBack, Release, SpaceDown, SpaceUp, EnterDown, EnterUp };

// Press brings the pointer to the button's centre itself, so it works wherever the previous action
// left the pointer. Release does not move it: {Press, MoveOff, Release} therefore lets go at Off,
// and {Press, MoveOff, MoveBack, Release} lets go over the button.
void Perform(Action a) {
    switch (a) {
    case Press:
        MovePointerInClient(Over.x, Over.y);
        W32SI_PressButton(VK_LBUTTON, TRUE);
        break;
    case MoveOff:
        MovePointerInClient(Off.x, Off.y);
        break;
    case MoveBack:
        // Five to the right of the centre: still on the button, but not the very point of the
        // press.
        MovePointerInClient(Over.x + 5, Over.y);
        break;
    case Release:
        W32SI_PressButton(VK_LBUTTON, FALSE);
        break;
    case SpaceDown:
    case SpaceUp:
        // Both cases share the call: the comparison is true for SpaceDown and false for SpaceUp. A
        // repeated SpaceDown without a SpaceUp between them plays a held key.
        W32SI_PressKey(VK_SPACE, a == SpaceDown);
        break;
    case EnterDown:
    case EnterUp:
        W32SI_PressKey(VK_RETURN, a == EnterDown);
        break;
    }
}

// Rows are written as positional initializer lists, so reordering these members would silently
// shift the meaning of the tables, above all where neighbouring values convert to one another.
struct Row {
    B::ToggleModeType mode;
    B::StateType initial;
    bool cancelOnLeaving;
    std::vector<Action> actions;
    // The digit is the numeric state: 0 for State_Up, 1 for State_Down, 2 for State_Unknown. A
    // two-state button clicked from State_Up gives "down up1".
    const char *notifications; // as the parent heard them: "down", "up<new state>"
    // "final" is special in C++ only in certain positions of a declaration, so it is a valid
    // member name.
    B::StateType final;
};

// Plays every row on a fresh button of the row's kind; answers what each row's parent heard.
struct StateMachineRun {
    // The three vectors run in parallel: the closing step of each row appends one entry to each,
    // so index i belongs to row i.
    std::vector<std::string> heard;
    std::vector<int> finalStates;
    std::vector<int> pressedAtEnd;
};

// Flattens the rows into one list of steps for a single program: a setup step, one step for each
// action and a closing step. A row {Press, Release} thus becomes four steps. The run has to be
// over before this returns, because the steps refer to the local result and to the caller's rows.
StateMachineRun PlayRows(const std::vector<Row> &rows) {
    StateMachineRun run;
    // Being static, recorder and button can be used in the lambdas without capture and keep their
    // values from step to step.
    static PlacingRecorder *recorder = nullptr;
    static B *button = nullptr;
    std::vector<std::function<void()>> steps;
    for (const Row &row : rows) {
        // Captures a reference to the element inside rows, not to a copy, so it stays valid after
        // the loop moves on.
        steps.push_back([&row] {
            // Starting from an empty log keeps one row's notifications out of the next row's
            // result.
            recorder->Log.clear();
            // Null only for the first row; later rows remove the button of the row before, so two
            // buttons never share the place.
            if (button)
                recorder->DeleteChild(button);
            button = new KVF_StandardTextButtonGlyph("&Button", row.mode, row.initial);
            button->SetCancelPressOnMouseLeavingButton(row.cancelOnLeaving);
            recorder->Add(button, ButtonPlace);
            recorder->Places = {ButtonPlace};
            recorder->Resize();
            // The Space and Enter rows click no mouse button first, so the button has to be given
            // the focus for the keys to reach it.
            button->PutOnFocusPath();
            KeepGoing();
        });
        // The action is captured by value, because the loop variable is gone by the time the step
        // runs.
        for (Action a : row.actions)
            steps.push_back([a] { Perform(a); });
        // Reads the button while it still exists, since the setup step of the next row deletes it.
        steps.push_back([&run] {
            run.heard.push_back(Joined(recorder->Log));
            run.finalStates.push_back(button->GetState());
            run.pressedAtEnd.push_back(button->IsPressed());
            // The next row puts its button at the same place; moving away lets that button start
            // without the pointer over it.
            MovePointerInClient(Off.x, Off.y);
        });
    }
    const int32_t code = RunProgramHere(
        [] {
            recorder = new PlacingRecorder;
            return recorder;
        },
        steps);
    EXPECT_EQ(code, 0);
    // The static pointer would outlast the program that held the button. Left set, a later call in
    // the same process would ask its new recorder to delete a glyph of the finished run. The
    // recorder needs no such reset, as the factory assigns it anew.
    button = nullptr;
    return run;
}

TEST(KVF_ButtonGlyph, StateMachineByMouseAndKeyboard) {
    RUN_IN_A_FRESH_PROCESS();
    const std::vector<Row> rows = {
        // A click: down at the press, the up notification with the next state at the release.
        {B::ToggleMode_OneState, B::State_Up, false, {Press, Release}, "down up0", B::State_Up},
        {B::ToggleMode_TwoState, B::State_Up, false, {Press, Release}, "down up1", B::State_Down},
        {B::ToggleMode_TwoState, B::State_Down, false, {Press, Release}, "down up0", B::State_Up},
        {B::ToggleMode_ThreeState, B::State_Up, false, {Press, Release}, "down up1", B::State_Down},
        {B::ToggleMode_ThreeState, B::State_Down, false, {Press, Release}, "down up2", B::State_Unknown},
        {B::ToggleMode_ThreeState, B::State_Unknown, false, {Press, Release}, "down up0", B::State_Up},
        // Released off the button: one down notification and no click.
        {B::ToggleMode_OneState, B::State_Up, false, {Press, MoveOff, Release}, "down", B::State_Up},
        {B::ToggleMode_TwoState, B::State_Up, false, {Press, MoveOff, Release}, "down", B::State_Up},
        // Off and back: pressed again, and the release clicks, still with one down notification.
        {B::ToggleMode_OneState,
         B::State_Up,
         false,
         {Press, MoveOff, MoveBack, Release},
         "down up0",
         B::State_Up},
        {B::ToggleMode_TwoState,
         B::State_Up,
         false,
         {Press, MoveOff, MoveBack, Release},
         "down up1",
         B::State_Down},
        // Leaving cancels the press: coming back and releasing does nothing.
        {B::ToggleMode_TwoState, B::State_Up, true, {Press, MoveOff, MoveBack, Release}, "down", B::State_Up},
        // Space and Enter press while down and click at their release.
        {B::ToggleMode_OneState, B::State_Up, false, {SpaceDown, SpaceUp}, "down up0", B::State_Up},
        {B::ToggleMode_TwoState, B::State_Up, false, {SpaceDown, SpaceUp}, "down up1", B::State_Down},
        {B::ToggleMode_ThreeState, B::State_Down, false, {EnterDown, EnterUp}, "down up2", B::State_Unknown},
        // Space held: the keyboard's repeat repeats down notifications; the release clicks once.
        {B::ToggleMode_OneState,
         B::State_Up,
         false,
         {SpaceDown, SpaceDown, SpaceDown, SpaceUp},
         "down down down up0",
         B::State_Up},
    };
    const StateMachineRun run = PlayRows(rows);
    // ASSERT and not EXPECT: a mismatch ends the test here, before the loop indexes the results by
    // row number.
    ASSERT_EQ(run.heard.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(run.heard[i], rows[i].notifications) << "row " << i;
        EXPECT_EQ(run.finalStates[i], rows[i].final) << "row " << i;
        // Zero means not pressed. This holds for the rows that release off the button too, where
        // no up notification marks the end of the press.
        EXPECT_EQ(run.pressedAtEnd[i], 0) << "row " << i;
    }
}

// One button lives through four clicks here, so its state carries over from click to click: 0 to
// 1, 1 to 2, 2 back to 0, then 0 to 1 again. The fourth click shows that the cycle goes on after
// the wrap.
TEST(KVF_ButtonGlyph, ThreeStateButtonClickedFourTimesCyclesUpDownUnknownUpDown) {
    RUN_IN_A_FRESH_PROCESS();
    const std::vector<Row> rows = {{B::ToggleMode_ThreeState,
                                    B::State_Up,
                                    false,
                                    {Press, Release, Press, Release, Press, Release, Press, Release},
                                    "down up1 down up2 down up0 down up1",
                                    B::State_Down}};
    const StateMachineRun run = PlayRows(rows);
    ASSERT_EQ(run.heard.size(), 1u);
    EXPECT_EQ(run.heard[0], rows[0].notifications);
}

// An autorepeating button at the place; the parent hears its notifications.
struct RepeatProgram {
    // Returns a reference to the static pointer itself, so that Make can assign through the call
    // and the steps can read the same pointer without capturing it.
    static PlacingRecorder *&Recorder() {
        static PlacingRecorder *r = nullptr;
        return r;
    }
    static B *&Button() {
        static B *b = nullptr;
        return b;
    }
    // Recorder() has to be assigned before Add is called through it, and the hook in
    // DeleteOnNotification relies on both pointers being set when this returns.
    static KVF_Glyph *Make(B::MouseAutorepeatModeType mode) {
        Recorder() = new PlacingRecorder;
        Button() = new KVF_ButtonGlyph(B::ToggleMode_OneState, B::State_Up, mode);
        Recorder()->Add(Button(), ButtonPlace);
        return Recorder();
    }
};

// The times of the notifications after the press, in milliseconds from it.
std::vector<DWORD> SincePress(const PlacingRecorder &r) {
    // Times of 1000, 1350 and 1400 give 0, 350 and 400. With no times the loop body never runs, so
    // front() is not called on an empty list. The unsigned subtraction also stays right if the
    // tick count wraps between two entries.
    std::vector<DWORD> out;
    for (DWORD t : r.Times)
        out.push_back(t - r.Times.front());
    return out;
}

// The clock runs 349 + 1 + 120 = 470 ms after the press. The first repeat comes at 350 and the
// next at 400 and 450, which with the press makes four downs; the one due at 500 is not reached.
TEST(KVF_ButtonGlyph, AutorepeatStartsAfterTheDelayRepeatsAtTheIntervalAndStopsForGoodOffTheButton) {
    RUN_IN_A_FRESH_PROCESS();
    std::string heard, afterRelease;
    std::vector<DWORD> times;
    // Starts false, so the expectation at the end also fails if the step that reads the timer
    // never runs.
    bool timerGoneOff = false;
    RunProgramHere([] { return RepeatProgram::Make(B::MouseAutorepeatMode_Down); },
                   {[] { Perform(Press); }, [] { LetTimePass(349); }, [] { LetTimePass(1); },
                    [] { LetTimePass(120); },
                    [&] {
                        // Log and times are copied before the pointer leaves, so that what happens
                        // afterwards cannot alter them.
                        heard = Joined(RepeatProgram::Recorder()->Log);
                        times = SincePress(*RepeatProgram::Recorder());
                        Perform(MoveOff);
                    },
                    [&] {
                        timerGoneOff = B::GetAutorepeatingButton() == nullptr;
                        // 500 ms is longer than the 350 ms delay, so a timer that was still
                        // running or had started over would show in the log. The same wait follows
                        // the move back.
                        LetTimePass(500);
                    },
                    [] { Perform(MoveBack); }, [] { LetTimePass(500); }, [] { Perform(Release); },
                    [&] {
                        afterRelease = Joined(RepeatProgram::Recorder()->Log);
                        KeepGoing();
                    }});
    EXPECT_EQ(heard, "down down down down");
    EXPECT_EQ(times, (std::vector<DWORD>{0, 350, 400, 450}));
    EXPECT_TRUE(timerGoneOff);
    // No repeat after the move off, even back over the button; the release there still clicks.
    EXPECT_EQ(afterRelease, "down down down down up0");
}

// With the first repeat at 350 ms and the next at 400, the 400 ms wait takes in both. Each adds
// "up0 down" to the press's "down", and the release adds the last "up0".
TEST(KVF_ButtonGlyph, UpAndDownAutorepeatSendsAnUpBeforeEachRepeatedDown) {
    RUN_IN_A_FRESH_PROCESS();
    std::string heard;
    RunProgramHere([] { return RepeatProgram::Make(B::MouseAutorepeatMode_UpAndDown); },
                   {[] { Perform(Press); }, [] { LetTimePass(400); }, [] { Perform(Release); },
                    [&] {
                        heard = Joined(RepeatProgram::Recorder()->Log);
                        KeepGoing();
                    }});
    // The repeated up notifications leave the state alone.
    EXPECT_EQ(heard, "down up0 down up0 down up0");
}

// The button is deleted by the parent when it hears the n-th notification.
void DeleteOnNotification(size_t n, B::MouseAutorepeatModeType mode, std::string &heard, bool &timerGone) {
    RunProgramHere(
        [n, mode] {
            // Make has to run first, because it creates the recorder that the next line hooks
            // into.
            KVF_Glyph *client = RepeatProgram::Make(mode);
            RepeatProgram::Recorder()->OnNotification = [n](KVF_NotificationMessage &) {
                PlacingRecorder *r = RepeatProgram::Recorder();
                // The notification is already in the log when the hook runs, so the size equals n
                // at the n-th one. The check of Button() keeps the deletion from happening twice.
                if (r->Log.size() == n && RepeatProgram::Button()) {
                    // The button is destroyed while it is still sending this notification, so its
                    // code must not touch its own members once the call returns.
                    r->DeleteChild(RepeatProgram::Button());
                    RepeatProgram::Button() = nullptr;
                }
            };
            return client;
        },
        {[] { Perform(Press); }, [] { LetTimePass(1000); },
         [&] {
             // By now 1000 ms have passed, in which a button left alive would have repeated 14
             // times, at 350, 400 and so on up to 1000.
             timerGone = B::GetAutorepeatingButton() == nullptr;
             // Lets go of the mouse with no button left to hear it; the log read in the next step
             // shows that this adds nothing.
             Perform(Release);
         },
         [&] {
             heard = Joined(RepeatProgram::Recorder()->Log);
             KeepGoing();
         }});
}

// Each case is a program of its own, so each runs in its own process.
TEST(KVF_ButtonGlyph, ButtonDeletedByThePressesOwnDownNotificationStartsNoTimer) {
    RUN_IN_A_FRESH_PROCESS();
    std::string heard;
    bool timerGone = false;
    DeleteOnNotification(1, B::MouseAutorepeatMode_Down, heard, timerGone);
    EXPECT_EQ(heard, "down");
    EXPECT_TRUE(timerGone);
}

TEST(KVF_ButtonGlyph, ButtonDeletedAtItsFirstRepeatStopsItsTimer) {
    RUN_IN_A_FRESH_PROCESS();
    std::string heard;
    bool timerGone = false;
    // In this mode the second notification is the repeated down at 350 ms, so the deletion happens
    // inside the timer's own work and not inside the press.
    DeleteOnNotification(2, B::MouseAutorepeatMode_Down, heard, timerGone);
    EXPECT_EQ(heard, "down down");
    EXPECT_TRUE(timerGone);
}

TEST(KVF_ButtonGlyph, ButtonDeletedAtARepeatedUpNotificationSendsNoDownAfterIt) {
    RUN_IN_A_FRESH_PROCESS();
    std::string heard;
    bool timerGone = false;
    // Here the second notification is the up that opens the first repeat. The down that would
    // follow it in the same repeat must not be sent, hence the log ends at "up0".
    DeleteOnNotification(2, B::MouseAutorepeatMode_UpAndDown, heard, timerGone);
    EXPECT_EQ(heard, "down up0");
    EXPECT_TRUE(timerGone);
}

// --- in a plain tree -------------------------------------------------------------------------------

TEST(KVF_ButtonGlyph, ConstructionPreconditions) {
    EnsureFrameworkInitialized();
    struct Case {
        B::ToggleModeType mode;
        B::StateType state;
        const char *reported; // empty: no report
    } cases[] = {
        {B::ToggleMode_OneState, B::State_Up, ""},
        {B::ToggleMode_OneState, B::State_Down,
         "(aInitialState == State_Up) or (ToggleMode != ToggleMode_OneState)"},
        {B::ToggleMode_TwoState, B::State_Down, ""},
        {B::ToggleMode_TwoState, B::State_Unknown,
         "(aInitialState != State_Unknown) or (ToggleMode == ToggleMode_ThreeState)"},
        {B::ToggleMode_ThreeState, B::State_Unknown, ""},
    };
    for (const Case &c : cases) {
        // The button lives only inside the lambda, so the report covers both its construction and
        // its destruction.
        const std::string report =
            ReportedAssertions([&] { B button(c.mode, c.state, B::MouseAutorepeatMode_None); });
        // Where a report is expected, finding the condition in it is enough, as other text may
        // surround it. The other cases need exact equality, since a search for no text would
        // succeed in any report.
        if (*c.reported)
            EXPECT_NE(report.find(c.reported), std::string::npos) << report;
        else
            EXPECT_EQ(report, "");
    }
}

// The silent call already puts the button in State_Down, so neither of the two later calls changes
// anything; both still notify, which gives "up1 up1".
TEST(KVF_ButtonGlyph, SetStateNotifiesOnlyWhenAskedAndEvenWithoutAChange) {
    FocusRoot root;
    auto *recorder = new PlacingRecorder;
    root.AddChild(recorder);
    auto *button = new B(B::ToggleMode_TwoState, B::State_Up, B::MouseAutorepeatMode_None);
    recorder->AddChild(button);
    button->SetState(B::State_Down, false);
    EXPECT_EQ(Joined(recorder->Log), "");
    button->SetState(B::State_Down, true);
    button->SetState(B::State_Down, true);
    EXPECT_EQ(Joined(recorder->Log), "up1 up1");
}

TEST(KVF_ButtonGlyph, ButtonsAlwaysTakeThePressInAGridCell) {
    FocusRoot root;
    auto *button = new B(B::ToggleMode_OneState, B::State_Up, B::MouseAutorepeatMode_None);
    auto *focused = new KVF_Glyph;
    root.AddChild(button);
    root.AddChild(focused);
    root.LayoutChild(button, KVF_Rectangle(0, 0, 20, 20));
    // The focus is put on another glyph, so the answer cannot depend on the button having it. The
    // last check shows that being asked does not move the focus to the button either.
    focused->PutOnFocusPath();
    KVF_LeftDownMouseMessage press(KVF_Point(5, 5));
    KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage q(press);
    // Preset to the opposite of the expected answer, so LetCellAct can only come from the handling
    // of the message.
    q.Answer = KVF_GridGlyph_ContainingGridInteractionQueryMessage::LetGridAct;
    root.Dispatch(q);
    EXPECT_TRUE(q.IsHandled());
    EXPECT_EQ(q.Answer, KVF_GridGlyph_ContainingGridInteractionQueryMessage::LetCellAct);
    EXPECT_FALSE(button->IsOnFocusPath());
}

TEST(KVF_ButtonGlyph, StandardButtonAnswersTooltipsOnlyWithAText) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *button = new KVF_StandardTextButtonGlyph("OK");
    root.AddChild(button);
    KVF_TooltipsMessage empty;
    button->Dispatch(empty);
    EXPECT_FALSE(empty.IsHandled());
    button->SetTooltipMessageText("Accept the changes");
    // A new message is used because the first one's unhandled result belongs to the button without
    // a text.
    KVF_TooltipsMessage tip;
    button->Dispatch(tip);
    EXPECT_TRUE(tip.IsHandled());
    // Wrapped in std::string so that the characters are compared and not the two pointers.
    EXPECT_EQ(std::string(tip.GetMessageText().GetCharPtr()), "Accept the changes");
}

} // namespace
