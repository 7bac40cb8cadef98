// The text pane in a program of its own on the headless display, the workspace as the main window's
// client and a form page of a target shown: typing into a field becomes one change-data user action
// once the focus leaves the field, not one per keystroke, and the typed text is then in the case; a
// value outside its field's limits refuses that action with the validation dialog, and the case
// keeps its value.
#include "DravikDialogTestSupport.h"
#include "DravikEditorWindowTestSupport.h"
#include "DravikTestPages.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_ListPaneChunkOperations.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_ViewId.h"
#include "Dravik_Workspace.h"
#include "KVF_DialogActionGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int &ChangeDataActions() {
    static int count = 0;
    return count;
}

// Change-data actions that got through (their After ran).
int &CompletedChangeDataActions() {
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

double TargetHeight() {
    const auto *target =
        dynamic_cast<const Dravik_Chunk_Target *>(Dravik_GetCurrentCase()->GetChunkByInstanceId(TargetId()));
    return target ? target->GetHeight() : -1;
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
    RUN_IN_A_FRESH_PROCESS();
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

TEST(TextPane, InvalidInputRefusesTheActionWithTheValidationDialog) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    Dravik_SetUserActionTestHook([](bool before, Dravik_UserActionType action) {
                        if (!before && action == Dravik_UserAction_ChangeData)
                            ++CompletedChangeDataActions();
                    });
                    ProgramScript script;
                    script.AtStage4 = [](KVF_Application &app) {
                        app.SetClient(new KVF_DialogActionGlyph(Dravik_GetPanesWorkspace()));
                    };
                    script.Steps = {
                        [] {
                            ShowFormPageOfNewTarget();
                            KeepGoing();
                        },
                        [] { dravik_dialog_test::ClickOn(dravik_test_pages::Controls().Height); },
                        [] {
                            // The height's limits are -1000 to 10000 m; digits before it make it too high.
                            W32SI_TypeKey(VK_HOME);
                            W32SI_TypeText("9999");
                            KeepGoing();
                        },
                        [] { TypeKeyAndGoOn(VK_TAB); },
                        // Leaving the field asks for the change-data action; its validation shows the dialog.
                        [] {
                            KVF_DialogBox *dialog = FrontDialog();
                            Note(std::string("dialog ") + (dialog ? "shown" : "missing"));
                            TypeKeyAndGoOn(VK_RETURN);
                        },
                        [] {
                            // The target keeps its height of 1.524 m.
                            Note("completed " + std::to_string(CompletedChangeDataActions()) + " height " +
                                 std::to_string(int(TargetHeight())) + (FrontDialog() ? " dialog open" : ""));
                            CloseMainWindowFromTheCloseBox();
                        },
                    };
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "dialog shown;completed 0 height 1;");
}

// Numbers the field refuses from their first character on (a sign where only heights above -1000 m
// go, a word), which never send a change, are refused as the field is left by Tab or Return with
// the validation dialog, as a number typed too large is; the target keeps its height.
TEST(TextPane, ATypedValueRefusedFromItsFirstCharacterIsRefusedAsTheFieldIsLeft) {
    RUN_IN_A_FRESH_PROCESS();
    struct Typed {
        const char *Text;
        UINT Key;
    };
    static const Typed cases[] = {
        {"-5000", VK_TAB}, {"-5000", VK_RETURN}, {"abc", VK_TAB}, {"20000", VK_TAB}};
    for (const Typed &c : cases) {
        SCOPED_TRACE(c.Text);
        static const Typed *typed = nullptr;
        typed = &c;
        EXPECT_EXIT(([] {
                        ProgramScript script;
                        script.AtStage4 = [](KVF_Application &app) {
                            app.SetClient(new KVF_DialogActionGlyph(Dravik_GetPanesWorkspace()));
                        };
                        script.Steps = {
                            [] {
                                ShowFormPageOfNewTarget();
                                KeepGoing();
                            },
                            [] { dravik_dialog_test::ClickOn(dravik_test_pages::Controls().Height); },
                            [] {
                                W32SI_TypeKey(VK_HOME);
                                W32SI_PressKey(VK_SHIFT, TRUE);
                                W32SI_TypeKey(VK_END);
                                W32SI_PressKey(VK_SHIFT, FALSE);
                                W32SI_TypeText(typed->Text);
                                KeepGoing();
                            },
                            [] { TypeKeyAndGoOn(typed->Key); },
                            [] {
                                char title[256] = "";
                                if (FrontDialog())
                                    GetWindowTextA(GetForegroundWindow(), title, sizeof title);
                                Note(std::string("dialog ") + (FrontDialog() ? title : "missing"));
                                TypeKeyAndGoOn(VK_RETURN);
                            },
                            [] {
                                Note("height " + std::to_string(int(TargetHeight())));
                                CloseMainWindowFromTheCloseBox();
                            },
                        };
                        RunProgram(script);
                    })(),
                    ::testing::ExitedWithCode(0), "dialog [^m;][^;]*;height 1;");
    }
}

namespace {
using dravik_window_test::Record;
using dravik_window_test::Records;

KV_UID &PointId() {
    static KV_UID id;
    return id;
}

const Dravik_Chunk_PointOfInterest *StoredPoint() {
    return dynamic_cast<const Dravik_Chunk_PointOfInterest *>(
        Dravik_GetCurrentCase()->GetChunkByInstanceId(PointId()));
}

// The title of the window in front, or "(none)" when the main window is.
std::string FrontTitle() {
    return FrontDialog() ? dravik_window_test::FrontWindowTitle() : "(none)";
}
} // namespace

// A point whose stored height lies beyond its page's field (a hand-edited case, an import from a
// case elsewhere) keeps nobody on its page: each way out goes ahead without a refusal box, and the
// point keeps its height through them. The ways are the user's own: another page, Ctrl+Z,
// the delete command with its question answered Yes, Ctrl+O, and the close box (the run's end).
TEST(TextPane, AStoredValueBeyondItsFieldKeepsNobodyOnThePage) {
    RUN_IN_A_FRESH_PROCESS();
    using dravik_window_test::Then;
    const auto showPoint = [] {
        Dravik_GoToView(Dravik_ViewId(Dravik_GetPointOfInterestChunkTypeId(), PointId()));
        KeepGoing();
    };
    const Records r = dravik_window_test::RunEditor(
        [] {
            Dravik_Case &current = *Dravik_GetCurrentCase();
            Dravik_NoteUserAction_Before(Dravik_UserAction_AddObject);
            Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(current);
            point->SetInstanceName("High");
            point->SetHeight(40000);
            PointId() = point->GetInstanceId();
            Dravik_GetViewState(current)->SetViewId(
                Dravik_ViewId(Dravik_GetPointOfInterestChunkTypeId(), PointId()));
            Dravik_NoteUserAction_After(Dravik_UserAction_AddObject);
        },
        {
            Then([] {
                Record("page", Dravik_GetViewState(*Dravik_GetCurrentCase())->GetViewId() ==
                                       Dravik_ViewId(Dravik_GetPointOfInterestChunkTypeId(), PointId())
                                   ? "point"
                                   : "other");
            }),
            [] {
                Dravik_GoToView(Dravik_ViewId(Dravik_GetSiteChunkTypeId(), KV_UID()));
                KeepGoing();
            },
            Then([] {
                Record("leave", FrontTitle());
                Record("left to the site",
                       Dravik_GetViewState(*Dravik_GetCurrentCase())->GetViewId().GetViewTypeId() ==
                               Dravik_GetSiteChunkTypeId()
                           ? "yes"
                           : "no");
            }),
            showPoint,
            dravik_window_test::OpenCaseOptions,
            Then([] { Record("case options", FrontTitle()); }),
            [] { TypeKeyAndGoOn(VK_ESCAPE); },
            Then([] {
                Record("height", StoredPoint() ? std::to_string(int(StoredPoint()->GetHeight())) : "gone");
            }),
            // A rename to undo, made as a command of its own.
            Then([] {
                Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
                Dravik_GetCurrentCase()->GetChunkByInstanceId(PointId())->SetInstanceName("Renamed");
                Dravik_NoteUserAction_After(Dravik_UserAction_Command);
            }),
            showPoint,
            dravik_window_test::Undo,
            Then([] {
                Record("undo", FrontTitle());
                Record("name after undo", StoredPoint() ? Str(StoredPoint()->GetInstanceName()) : "gone");
            }),
            showPoint,
            [] {
                Dravik_ListPaneSelection selection;
                selection.CurrentView = Dravik_ViewId(Dravik_GetPointOfInterestChunkTypeId(), PointId());
                selection.SelectedIds = {PointId()};
                selection.Description = "point of interest High";
                selection.ViewAfterDelete = Dravik_ViewId(Dravik_GetSiteChunkTypeId(), KV_UID());
                RunLater([selection] { Dravik_DeleteChunks(selection, true); });
            },
            Then([] { Record("delete asks", FrontTitle()); }),
            [] { dravik_dialog_test::ClickDialogButton("&Yes"); },
            Then([] {
                Record("after delete", FrontTitle());
                Record("point", StoredPoint() ? "kept" : "deleted");
            }),
        });
    EXPECT_EQ(r.at("page"), "point");
    EXPECT_EQ(r.at("leave"), "(none)");
    EXPECT_EQ(r.at("left to the site"), "yes");
    EXPECT_EQ(r.at("undo"), "(none)");
    EXPECT_EQ(r.at("name after undo"), "High");
    EXPECT_EQ(r.at("case options"), "Dravik Case Options");
    EXPECT_EQ(r.at("height"), "40000") << "the stored height is kept";
    EXPECT_EQ(r.at("delete asks").find("Delete"), 0u) << r.at("delete asks");
    EXPECT_EQ(r.at("after delete"), "(none)");
    EXPECT_EQ(r.at("point"), "deleted");
}
