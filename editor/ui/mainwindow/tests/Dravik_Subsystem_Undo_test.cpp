// Undo and redo, back and forward, driven by sequences of user actions on a case of two runways:
// edits, imports, view changes, drags, deletes, a check, a run and actions refused in Before.
// After each sequence the table pins the runways' names, the view shown and the sizes of the four
// stacks.

#include "DravikTestSupport.h"
#include "RecordingCaseUserInterface.h"

#include "Dravik_Case.h"
#include "Dravik_CheckCase.h"
#include "Dravik_Chunk.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_BackButton.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "Dravik_Subsystem_Undo.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Fetched anew at each use, so no helper below keeps a reference to the case from one action to
// the next.
Dravik_Case &Current() {
    return *Dravik_GetCurrentCase();
}

// The case: runways "A" and "B" (by their ids, whatever their names become), shown on A.
struct TwoRunways {
    // Keyed by the names the runways start with, and not changed after the setup: "A" still finds
    // the first runway once it is called "x". Lookups use operator[], so a misspelt key would add
    // an entry with a default id instead of failing.
    std::map<std::string, KV_UID> Ids;
    // Good for one refusal: the "refuse" step sets it, and the hook clears it at the next Before,
    // whichever action that belongs to.
    bool RefuseNext = false;

    // The current case, the stacks and the hook are shared by the whole process, so the setup
    // builds its starting state itself and relies on nothing an earlier sequence left.
    TwoRunways() {
        Dravik_Subsystem_SaveAndLoad_SetInhibitSaveFlag(true);
        Dravik_Subsystem_Undo_SetEnabled(true);
        Dravik_Case fresh;
        Current().Copy(fresh);
        Dravik_InsureRequiredChunksPresent(Current());
        for (const char *name : {"A", "B"})
            Ids[name] = Current().AddChunk(Dravik_GetRunwayChunkTypeId(), KV_UID())->GetInstanceId();
        Current().GetChunkByInstanceId(Ids["A"])->SetInstanceName("A");
        Current().GetChunkByInstanceId(Ids["B"])->SetInstanceName("B");
        // Set outside any action and ahead of Startup, because the expected back counts start from
        // zero with A already on view.
        View("A");
        // The throw leaves through Dravik_NoteUserAction_Before, so the caller of the refused
        // action sees it. The flag has to be cleared before the throw, or the following actions
        // would be refused too.
        Dravik_SetUserActionTestHook([this](bool before, Dravik_UserActionType) {
            if (before && RefuseNext) {
                RefuseNext = false;
                throw KV_CancelCurrentOperationException();
            }
        });
        // Comes last, when the runways are in place: the table counts its steps from here, and one
        // edit followed by an undo must lead back to "A,B", not to a case without runways.
        Action(Dravik_UserAction_Startup, [] {});
    }
    // The hook holds a pointer to this fixture, so it must be gone before the fixture is; a later
    // action would otherwise call into a destroyed object.
    ~TwoRunways() { Dravik_SetUserActionTestHook(nullptr); }

    // Changes the view without noting an action. Steps that should count as a view change wrap it
    // in Action.
    void View(const std::string &runway) {
        Dravik_GetViewState(Current())->SetViewId(Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), Ids[runway]));
    }
    // A refusal in Before skips both the work and After, so a refused step neither touches the
    // case nor closes an action that never began. Only the cancel exception is caught, and only
    // from Before; anything thrown by the work reaches the test.
    template <class Work> void Action(Dravik_UserActionType type, Work work) {
        try {
            Dravik_NoteUserAction_Before(type);
        } catch (const KV_CancelCurrentOperationException &) {
            return;
        }
        work();
        Dravik_NoteUserAction_After(type);
    }
    // The runway must still be in the case, as the lookup's result is used unchecked: no sequence
    // may rename B after deleting it.
    void Rename(const std::string &runway, const std::string &name) {
        Current().GetChunkByInstanceId(Ids[runway])->SetInstanceName(name.c_str());
    }
    // For undo, redo, back and forward, which are called without Action because the refusal comes
    // out of the calls themselves. Swallowing it here lets the sequence go on to compare the
    // stacks.
    void Guarded(void (*step)()) {
        try {
            step();
        } catch (const KV_CancelCurrentOperationException &) {
        }
    }

    // One step of a sequence: "edit A=x", "drag A=x" (three moves and the drop), "go B", "delete B",
    // "none" (a command that changes nothing), "import A=x" (an import that names A x and records
    // its history entry: nothing to change when A is already named so), "check" (Check Case), "run"
    // (a run that records its entry), "saveas A=x" (Save As under a new name, renaming A),
    // "xml" (the case written as XML beside itself), "undo", "redo", "back", "forward", "refuse"
    // (the next action is refused in Before).
    void Do(const std::string &step) {
        // Extraction splits at white space, so an argument can't contain any. "edit A=x" gives the
        // verb "edit" and the argument "A=x", then the runway "A" and the value "x".
        std::istringstream in(step);
        std::string verb, argument;
        in >> verb >> argument;
        const std::string runway = argument.substr(0, argument.find('='));
        // "go B" has no equals sign. Without the test, npos + 1 would wrap to 0 and the value
        // would become "B".
        const std::string value =
            argument.find('=') == std::string::npos ? "" : argument.substr(argument.find('=') + 1);
        if (verb == "edit")
            Action(Dravik_UserAction_ChangeData, [&] { Rename(runway, value); });
        else if (verb == "drag") {
            // "drag A=m" names the runway m1, m2, m3 and finally m. The row expects a single undo
            // to lead past all four to "A".
            for (int move = 1; move <= 3; ++move)
                Action(Dravik_UserAction_ChangeDataWhileDragging,
                       [&] { Rename(runway, value + std::to_string(move)); });
            Action(Dravik_UserAction_ChangeData, [&] { Rename(runway, value); });
        } else if (verb == "go")
            Action(Dravik_UserAction_GoToView, [&] { View(runway); });
        else if (verb == "delete")
            Action(Dravik_UserAction_DeleteObjects, [&] {
                // The view moves to A within the same action, so the case isn't left showing the
                // runway about to be deleted. This suits deleting B only.
                View("A");
                Current().DeleteChunk(Ids[runway]);
            });
        else if (verb == "none")
            Action(Dravik_UserAction_Command, [] {});
        else if (verb == "import")
            Action(Dravik_UserAction_Command, [&] {
                RecordingCaseUserInterface ui;
                Rename(runway, value);
                // Recorded even when the rename changes nothing. The row "edit A=x", "import A=x",
                // "undo" expects u0 r1, so a history entry alone must not count as a step.
                Dravik_RecordHistoryEvent(Dravik_HistoryEvent_ImportFlightOps, "report");
            });
        else if (verb == "check") {
            RecordingCaseUserInterface ui;
            Dravik_CheckCurrentCase();
        } else if (verb == "run")
            Action(Dravik_UserAction_RunCase,
                   [] { Dravik_RecordHistoryEvent(Dravik_HistoryEvent_RunCase, "summary"); });
        else if (verb == "undo")
            Guarded(Dravik_Subsystem_Undo_Undo);
        else if (verb == "redo")
            Guarded(Dravik_Subsystem_Undo_Redo);
        else if (verb == "back")
            Guarded(Dravik_Subsystem_BackButton_GoBack);
        else if (verb == "forward")
            Guarded(Dravik_Subsystem_BackButton_GoForward);
        else if (verb == "saveas")
            // Saved under another name, with a field renamed as the copy's grids are.
            Action(Dravik_UserAction_SaveCaseAs, [&] {
                // Static, so the number keeps rising across sequences and each Save As really
                // changes the file name. The "xml" step notes the same action type but changes no
                // name, and its row expects the steps to survive.
                static int copies = 0;
                Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(
                    KV_FileName(("/saved/as/Copy " + std::to_string(++copies) + ".dravik").c_str()));
                Rename(runway, value);
            });
        else if (verb == "xml")
            Action(Dravik_UserAction_SaveCaseAs, [] {});
        else if (verb == "refuse")
            RefuseNext = true;
        else
            ADD_FAILURE() << "unknown step " << step;
    }

    // "names A,B view A stacks u0 r0 b0 f0"
    std::string State() {
        std::string names;
        // The expected strings have the names in sorted order, not in the order of the runways:
        // after "edit A=x" they read "B,x".
        for (const std::string &n : ChunkNames(Current(), Dravik_GetRunwayChunkTypeId()))
            names += (names.empty() ? "" : ",") + n;
        std::string view = "?";
        const KV_UID shown = Dravik_GetViewState(Current())->GetViewId().GetInstanceId();
        // Reports the runway's key, not its present name, so a renamed A still shows as "view A".
        // A view of neither runway leaves "?".
        for (const auto &[key, id] : Ids)
            if (id == shown)
                view = key;
        return "names " + names + " view " + view + " stacks u" +
               std::to_string(Dravik_Subsystem_Undo_GetNumUndoSteps()) + " r" +
               std::to_string(Dravik_Subsystem_Undo_GetNumRedoSteps()) + " b" +
               std::to_string(Dravik_Subsystem_BackButton_GetNumBackSteps()) + " f" +
               std::to_string(Dravik_Subsystem_BackButton_GetNumForwardSteps());
    }
};

struct Sequence {
    const char *Name;
    std::vector<std::string> Steps;
    // Compared with State() as a whole, so spacing and order must match exactly.
    const char *Expected;
};

// In the row with the deleted object, "go B" and "go A" leave A and B on the back stack. Once B is
// deleted, "back" passes over it and lands on A, giving b0 but only f1. In the first row with a
// save under another name, the last undo and redo find empty stacks and must do nothing, which
// leaves "x,z".
const Sequence Sequences[] = {
    {"an edit is one step", {"edit A=x"}, "names B,x view A stacks u1 r0 b0 f0"},
    {"undo restores the value and redo brings it back",
     {"edit A=x", "undo"},
     "names A,B view A stacks u0 r1 b0 f0"},
    {"redo", {"edit A=x", "undo", "redo"}, "names B,x view A stacks u1 r0 b0 f0"},
    {"undo twice, redo twice",
     {"edit A=x", "edit A=y", "undo", "undo", "redo", "redo"},
     "names B,y view A stacks u2 r0 b0 f0"},
    {"a new change empties the redo stack",
     {"edit A=x", "undo", "edit B=z"},
     "names A,z view A stacks u1 r0 b0 f0"},
    {"an action that changes nothing records nothing",
     {"edit A=x", "undo", "none"},
     "names A,B view A stacks u0 r1 b0 f0"},
    {"an import that changes nothing leaves the step before it on top",
     {"edit A=x", "import A=x", "undo"},
     "names A,B view A stacks u0 r1 b0 f0"},
    {"an import of one value is one step",
     {"import A=x", "undo", "redo"},
     "names B,x view A stacks u1 r0 b0 f0"},
    {"a check and a run leave no step",
     {"edit A=x", "check", "run", "undo"},
     "names A,B view A stacks u0 r1 b0 f0"},
    {"undo returns to the view of the change",
     {"go B", "edit B=z", "go A", "undo"},
     "names A,B view B stacks u0 r1 b2 f0"},
    {"a drag of several moves is one step", {"drag A=m", "undo"}, "names A,B view A stacks u0 r1 b0 f0"},
    {"back and forward walk the views", {"go B", "back"}, "names A,B view A stacks u0 r0 b0 f1"},
    {"forward after back", {"go B", "back", "forward"}, "names A,B view B stacks u0 r0 b1 f0"},
    {"a new view change empties the forward stack",
     {"go B", "back", "go A", "go B"},
     "names A,B view B stacks u0 r0 b1 f0"},
    {"undo and redo leave back and forward alone",
     {"go B", "edit B=z", "undo", "redo"},
     "names A,z view B stacks u1 r0 b1 f0"},
    {"back skips a deleted object",
     {"go B", "go A", "delete B", "back"},
     "names A view A stacks u1 r0 b0 f1"},
    {"a refused undo keeps both stacks",
     {"edit A=x", "refuse", "undo"},
     "names B,x view A stacks u1 r0 b0 f0"},
    {"a refused redo keeps both stacks",
     {"edit A=x", "undo", "refuse", "redo"},
     "names A,B view A stacks u0 r1 b0 f0"},
    {"a refused back keeps both stacks", {"go B", "refuse", "back"}, "names A,B view B stacks u0 r0 b1 f0"},
    {"a refused forward keeps both stacks",
     {"go B", "back", "refuse", "forward"},
     "names A,B view A stacks u0 r0 b0 f1"},
    {"a refused edit records nothing", {"refuse", "edit A=x"}, "names A,B view A stacks u0 r0 b0 f0"},
    {"a save under another name leaves neither its renaming nor the edits before it to undo",
     {"edit B=z", "edit B=y", "undo", "saveas A=x", "undo", "redo"},
     "names x,z view A stacks u0 r0 b0 f0"},
    {"after a save under another name an undo takes back the edit made since",
     {"saveas A=x", "edit B=z", "undo"},
     "names B,x view A stacks u0 r1 b0 f0"},
    {"writing the case as XML beside it keeps the steps",
     {"edit B=z", "xml", "undo"},
     "names A,B view A stacks u0 r1 b0 f0"},
};

TEST(UndoAndBack, SequencesOfActions) {
    for (const Sequence &sequence : Sequences) {
        SCOPED_TRACE(sequence.Name);
        // Built anew for each row, so no sequence sees the names or stacks of the one before.
        TwoRunways aCase;
        for (const std::string &step : sequence.Steps)
            aCase.Do(step);
        EXPECT_EQ(aCase.State(), sequence.Expected);
    }
}

TEST(UndoAndBack, TheBackStackKeepsTheNewest250Views) {
    TwoRunways aCase;
    // The fixture starts on A, so beginning with B makes each of the 300 steps a real change of
    // view.
    for (int i = 0; i < 300; ++i)
        aCase.Do(i % 2 == 0 ? "go B" : "go A");
    EXPECT_EQ(Dravik_Subsystem_BackButton_GetNumBackSteps(), 250);
    // Runs 50 times more than there are entries: going back on an empty stack must leave the view
    // and the forward count alone.
    for (int i = 0; i < 300; ++i)
        Dravik_Subsystem_BackButton_GoBack();
    EXPECT_EQ(Dravik_Subsystem_BackButton_GetNumBackSteps(), 0);
    EXPECT_EQ(Dravik_Subsystem_BackButton_GetNumForwardSteps(), 250);
    // The oldest entry kept is the start of the 51st change, which began on A.
    EXPECT_EQ(aCase.State(), "names A,B view A stacks u0 r0 b0 f250");
}

TEST(UndoAndBack, ManyStepsUndoToTheStartAndSwitchingOffReleasesEverything) {
    TwoRunways aCase;
    // Each value differs from the one before, so each edit is a step of its own, v0 to v44.
    for (int i = 0; i < 45; ++i)
        aCase.Do("edit A=v" + std::to_string(i));
    EXPECT_EQ(Dravik_Subsystem_Undo_GetNumUndoSteps(), 45);
    while (Dravik_Subsystem_Undo_CanUndo())
        Dravik_Subsystem_Undo_Undo();
    EXPECT_EQ(aCase.State(), "names A,B view A stacks u0 r45 b0 f0");
    // Switching off must drop the 45 redo steps that the loop above has just built up.
    Dravik_Subsystem_Undo_SetEnabled(false);
    EXPECT_FALSE(Dravik_Subsystem_Undo_CanRedo());
    // The edit still reaches the case while undo is off; it just leaves no step.
    aCase.Do("edit A=off");
    EXPECT_EQ(Dravik_Subsystem_Undo_GetNumUndoSteps(), 0);
    // Switched on again, it starts from the case as it is.
    Dravik_Subsystem_Undo_SetEnabled(true);
    aCase.Do("edit A=on");
    aCase.Do("undo");
    // The undo leads back to "off", the name given while undo was off, and not to "A".
    EXPECT_EQ(aCase.State(), "names B,off view A stacks u0 r1 b0 f0");
}
} // namespace
