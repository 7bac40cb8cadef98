// The text pane in a program of its own on the headless display, the workspace as the main window's
// client and a form page of a target shown: typing into a field becomes one change-data user action
// once the focus leaves the field, not one per keystroke, and the typed text is then in the case.
#include "DravikDialogTestSupport.h"
#include "DravikTestPages.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_ViewId.h"
#include "Dravik_Workspace.h"
#include "KVF_DialogActionGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int &ChangeDataActions() {
    static int count = 0;
    return count;
}

KV_UID &TargetId() {
    static KV_UID id;
    return id;
}

std::string TargetName() {
    const Dravik_Chunk *target = Dravik_GetCurrentCase()->GetChunkByInstanceId(TargetId());
    return target ? target->GetInstanceName().GetCharPtr() : "(none)";
}

void ShowFormPageOfNewTarget() {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_NoteUserAction_Before(Dravik_UserAction_AddObject);
    Dravik_Chunk *target = current.AddChunk(Dravik_GetTargetChunkTypeId(), KV_UID());
    target->SetInstanceName("T");
    TargetId() = target->GetInstanceId();
    Dravik_GetViewState(current)->SetViewId(Dravik_ViewId(dravik_test_pages::FormPageTypeId(), TargetId()));
    Dravik_NoteUserAction_After(Dravik_UserAction_AddObject);
}

// How many change-data actions began, the target's name in the case, and whether the field still
// has the focus.
void NoteState(const char *when) {
    KVF_TextEditGlyph *field = dravik_test_pages::Controls().Name;
    Note(std::string(when) + " " + std::to_string(ChangeDataActions()) + " " + TargetName() +
         (field && field->IsOnFocusPath() ? " focused" : ""));
}

} // namespace

TEST(TextPane, TypingIsOneChangeDataActionWhenTheFocusLeavesTheField) {
    SKIP_UNLESS_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    Dravik_SetUserActionTestHook([](bool before, Dravik_UserActionType action) {
                        if (before && action == Dravik_UserAction_ChangeData)
                            ++ChangeDataActions();
                    });
                    ProgramScript script;
                    // As the editor's personality places it: keyboard navigation comes from the dialog-action
                    // glyph.
                    script.AtStage4 = [](KVF_Application &app) {
                        app.SetClient(new KVF_DialogActionGlyph(Dravik_GetPanesWorkspace()));
                    };
                    script.Steps = {
                        [] {
                            ShowFormPageOfNewTarget();
                            KeepGoing();
                        },
                        [] { dravik_dialog_test::ClickOn(dravik_test_pages::Controls().Name); },
                        [] {
                            W32SI_TypeKey(VK_END);
                            W32SI_TypeText("abc");
                            KeepGoing();
                        },
                        [] {
                            NoteState("typed");
                            W32SI_TypeKey(VK_TAB);
                            KeepGoing();
                        },
                        [] {
                            NoteState("left");
                            KeepGoing();
                        },
                        [] {
                            NoteState("idle");
                            CloseMainWindowFromTheCloseBox();
                        },
                    };
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "typed 0 T focused;left 1 Tabc;idle 1 Tabc;");
}
