// Dialog boxes through whole programs: a modal dialog disables every other window but open
// modeless dialogs and enables them again, the title bar's close makes Run throw the user's
// cancel, the first place of the window (centred, remembered, or ignored when saved at another
// resolution or outside the work area), and the search for a place clear of precious areas.

#include "KVF_DialogBox.h"

#include "KVFTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_Tooltips.h"
#include "KVF_WindowBorderGlyph.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A dialog whose client tree is one glyph of a given size, so a test controls how large the window
// wants to be. Size is set after the base constructor has run, so the tree can only be built by a
// later call, not during construction.
class TestDialog : public KVF_DialogBox {
public:
    explicit TestDialog(ModalType type, KVF_Point size = KVF_Point(200, 100))
        : KVF_DialogBox(type, "Test"), Size(size) {}
    KVF_Glyph *Init_CreateClientGlyphTree() override { return new FixedGlyph(Size); }
    KVF_Point Size;
};

// Needs a dialog whose window exists, since the containing window is dereferenced unchecked. Ask
// before Close, not after it.
std::string Enabled(KVF_DialogBox &d) {
    return IsWindowEnabled(d.GetContainingWindow()->GetWindowHandle()) ? "on" : "off";
}

std::string MainEnabled() {
    return IsWindowEnabled(MainWindowHandle()) ? "on" : "off";
}

// The order is x, y, width, height, the same order in which the expected texts below spell
// rectangles, such as "100,120,300,200".
std::string RectText(const KV_Rectangle<int32_t> &r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

// Runs the work from the program's idle processing: a modal loop started inside a script step
// would wait for the very driver that runs it.
void Later(std::function<void()> work) {
    // Static, because the work runs after this function has returned. The callback holds an index
    // and not a reference: a later push_back may move the elements, while an index stays good as
    // nothing is ever erased.
    static std::vector<std::function<void()>> queued;
    queued.push_back(std::move(work));
    const size_t index = queued.size() - 1;
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([index] { queued[index](); }));
    KeepGoing();
}

// Runs a dialog, noting how Run ended.
void RunNoting(KVF_DialogBox &d) {
    // For a modal dialog the note is written only once the dialog has closed, so its place among
    // the other notes shows when Run ended. Exceptions other than the cancel pass through.
    try {
        d.Run();
        Note("returned");
    } catch (const KV_CancelCurrentOperationException &) {
        Note("cancel");
    }
}

// Clicks the middle of the glyph in screen coordinates: a 20 x 20 glyph at 100,50 is clicked at
// 110,60. The glyph must be laid out in an open window for its rectangle to mean anything.
void ClickOn(KVF_Glyph *glyph) {
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
}

// The dialogs that the steps of one script share. The steps are lambdas without captures, so they
// reach the dialogs through TheDialogs().
struct Dialogs {
    std::unique_ptr<TestDialog> Modal, Modeless, Parent, Passing;
};
// Made on first use. As a static it would live until process exit, so the scripts assign an empty
// Dialogs to destroy the dialogs while the program is still running.
Dialogs &TheDialogs() {
    static Dialogs d;
    return d;
}

} // namespace

// The second and third steps run inside the modal Run that the first step's queued work started.
// That is why the notes taken while the dialog is up precede "returned", and the notes about
// windows being enabled again follow it.
TEST(KVF_DialogBox, ModalDialogDisablesOtherWindowsUntilItCloses) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        ([] {
            ProgramScript script;
            script.Steps = {[] {
                                Later([] {
                                    Dialogs &d = TheDialogs();
                                    d.Modeless = std::make_unique<TestDialog>(KVF_DialogBox::Modeless);
                                    d.Parent = std::make_unique<TestDialog>(KVF_DialogBox::Modeless);
                                    d.Passing = std::make_unique<TestDialog>(KVF_DialogBox::Modeless);
                                    d.Modal = std::make_unique<TestDialog>(KVF_DialogBox::Modal);
                                    // Run of a modeless dialog returns at once, so three can be
                                    // opened in a row before the modal one starts.
                                    d.Modeless->Run();
                                    d.Parent->Run();
                                    d.Passing->Run();
                                    // Comes after the parent's Run, so that there is an open
                                    // window to pass. Being the requested parent makes a
                                    // difference: this modeless dialog is disabled under the modal
                                    // one, while the other modeless dialog stays enabled.
                                    d.Modal->SetRequestedParentWindow(d.Parent->GetContainingWindow());
                                    // Blocks here until a later step closes the modal dialog.
                                    RunNoting(*d.Modal);
                                    // Leaves out the modal dialog and the passing one, as both are
                                    // closed by now and have no window to ask about.
                                    Note("main:" + MainEnabled() + " modeless:" + Enabled(*d.Modeless) +
                                         " parent:" + Enabled(*d.Parent));
                                    d.Modeless->Close();
                                    d.Parent->Close();
                                    KeepGoing();
                                });
                            },
                            [] {
                                Dialogs &d = TheDialogs();
                                // Taken while the modal loop runs. Expected are main off, modeless
                                // on, parent off and modal on.
                                Note("main:" + MainEnabled() + " modeless:" + Enabled(*d.Modeless) +
                                     " parent:" + Enabled(*d.Parent) + " modal:" + Enabled(*d.Modal));
                                // A window that goes away while the dialog runs is skipped when the
                                // dialog enables what it disabled.
                                d.Passing->Close();
                                KeepGoing();
                            },
                            [] {
                                TheDialogs().Modal->Close();
                                KeepGoing();
                            },
                            [] {
                                // Destroys the dialogs first, then closes the main window, which
                                // ends the program.
                                TheDialogs() = Dialogs();
                                CloseMainWindowFromTheCloseBox();
                            }};
            RunProgram(script);
        })(),
        ::testing::ExitedWithCode(0),
        "stage7;main:off modeless:on parent:off modal:on;returned;main:on modeless:on parent:on;stage8;");
}

// Runs one dialog object twice to tell the two ways of closing apart: a click on the close button
// ends the first Run with the cancel exception, and a call of Close ends the second one normally.
TEST(KVF_DialogBox, TitleBarCloseIsTheUsersCancel) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    ProgramScript script;
                    script.Steps = {
                        [] {
                            Later([] {
                                TheDialogs().Modal = std::make_unique<TestDialog>(KVF_DialogBox::Modal);
                                RunNoting(*TheDialogs().Modal);
                                // The client tree outlives the window.
                                Note(TheDialogs().Modal->GetClientGlyph() && !TheDialogs().Modal->IsOpen()
                                         ? "kept"
                                         : "lost");
                                // The same object opens a window again, with the client tree it
                                // kept from the first Run.
                                RunNoting(*TheDialogs().Modal);
                                KeepGoing();
                            });
                        },
                        [] {
                            // The border is looked up while the dialog is up. Steps that end by
                            // injecting mouse input, like this one, do not call KeepGoing; a step
                            // that only calls Close does.
                            KVF_WindowBorderGlyph *border = TheDialogs().Modal->GetWindowBorderGlyph();
                            ClickOn(border->GetCloseButton());
                        },
                        [] {
                            TheDialogs().Modal->Close();
                            KeepGoing();
                        },
                        [] {
                            TheDialogs() = Dialogs();
                            CloseMainWindowFromTheCloseBox();
                        }};
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "stage7;cancel;kept;returned;stage8;");
}

// Opens one modeless dialog per case, each with its own remembered layout, and compares the
// window's rectangle with the centred place over the main window. The results are gathered into a
// single note.
TEST(KVF_DialogBox, FirstPlaceOfTheWindow) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    ProgramScript script;
                    script.Steps = {[] {
                        KV_RegistryFolder store;
                        // Read once, as the reference for the centred check in every case.
                        const KV_Rectangle<int32_t> main =
                            KVF_ApplicationInstance->GetMainWindow()->GetWindowRectangle();
                        struct Case {
                            const char *what;
                            int32_t dpi; // 0: nothing remembered
                            KV_Rectangle<int32_t> remembered;
                        };
                        // 96 is the current resolution, which the check after Close confirms, so
                        // 120 counts as another one. In the work area case 1800 + 300 ends at
                        // 2100, past a width of 1920. The window below the minimum keeps its
                        // remembered position but not its size, so the expected text accepts any
                        // number there.
                        const Case cases[] = {
                            {"nothing remembered", 0, {}},
                            {"remembered", 96, {100, 120, 300, 200}},
                            {"another resolution", 120, {100, 120, 300, 200}},
                            {"outside the work area", 96, {1800, 120, 300, 200}},
                            {"smaller than the minimum", 96, {100, 120, 50, 40}},
                            {"no width", 96, {100, 120, 0, 200}},
                        };
                        std::string notes;
                        for (const Case &c : cases) {
                            // Both cases starting with "n" share the folder "n". The second, "no
                            // width", finds what the first saved on closing, but overwrites both
                            // values before its dialog opens. A further "n" case with a dpi of 0
                            // would start from leftovers.
                            KV_RegistryFolder *folder =
                                store.GetFolder(c.what[0] == 'n' ? KV_String("n") : KV_String(c.what));
                            if (c.dpi) {
                                KV_SetRectangle(folder, "InitialDialogBoxWindowLayout", c.remembered);
                                KV_SetInt32(folder, "InitialDialogBoxWindowLayoutDPI", c.dpi);
                            }
                            TestDialog d(KVF_DialogBox::Modeless);
                            // Must precede Run, which uses the folder to place the window.
                            d.SetUserConfigurationFolder(folder);
                            d.Run();
                            // Read while the window is open; the same rectangle is compared with
                            // the saved one after Close.
                            const KV_Rectangle<int32_t> r = d.GetContainingWindow()->GetWindowRectangle();
                            // Compares the middles with each half rounded down separately: a main
                            // window at x 100, 800 wide, and a dialog 300 wide give 100 + 400 -
                            // 150 = 350.
                            const bool centred = r.x == main.x + main.width / 2 - r.width / 2 &&
                                                 r.y == main.y + main.height / 2 - r.height / 2;
                            notes += std::string(c.what) + "=" + (centred ? "centred" : RectText(r)) + ";";
                            d.Close();
                            // Closing remembers the place at the current resolution.
                            if (KV_GetInt32(folder, "InitialDialogBoxWindowLayoutDPI", 0) != 96 ||
                                !(KV_GetRectangle(folder, "InitialDialogBoxWindowLayout",
                                                  KV_Rectangle<int32_t>()) == r))
                                notes += "not-saved;";
                        }
                        // The text already ends in a semicolon and Note adds its own, hence the
                        // ";;" in the expected output. A "not-saved;" between two cases would
                        // break the match.
                        Note(notes);
                        CloseMainWindowFromTheCloseBox();
                    }};
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0),
                "stage7;nothing remembered=centred;remembered=100,120,300,200;another "
                "resolution=centred;outside the work "
                "area=centred;smaller than the minimum=100,120,[0-9]+,[0-9]+;no width=centred;;stage8;");
}

// Calls the search directly on dialogs that are never run, so no script is needed. The expected
// places hold only for this work area, which is therefore asserted first.
TEST(KVF_DialogBox, PlaceClearOfPreciousAreas) {
    EnsureFrameworkInitialized();
    ASSERT_EQ(KVF_GetAreaMetric(KVF_AreaMetric_WorkArea), KV_Rectangle<int32_t>(0, 0, 1920, 1080));
    // One search: the preferred corner and size of the window, the precious area, how many times
    // that area is added, and the place that must come out.
    struct Case {
        const char *what;
        KV_Point<int32_t> preferred, size;
        KV_Rectangle<int32_t> area;
        int copies;
        KV_Rectangle<int32_t> expected;
    };
    // In the last case the enlarged area ends at 980 + 16 = 996 and a 900 wide window can start at
    // 1020 at most, so only a start from 996 to 1020 is clear. At the preferred place each copy
    // overlaps by 900 x 500 = 450,000; sixty copies times 100 make 2,700,000,000, more than a
    // signed 32-bit integer holds.
    const Case cases[] = {
        // The first column right of the enlarged area (816) is 43 x 19.
        {"left part taken", {0, 0}, {400, 300}, {0, 0, 800, 1080}, 1, {817, 0, 400, 300}},
        // Every candidate overlaps as much: the one nearest the preferred place wins.
        {"everything taken", {500, 300}, {900, 500}, {0, 0, 1920, 1080}, 1, {497, 300, 900, 500}},
        // As large as the area: all candidates coincide at its origin.
        {"window fills the area", {30, 40}, {1920, 1080}, {0, 0, 10, 10}, 1, {0, 0, 1920, 1080}},
        // Sixty large overlaps: 100 times their sum is beyond 32 bits; the clear place still wins.
        {"large overlaps", {0, 0}, {900, 500}, {0, 0, 980, 1080}, 60, {1007, 0, 900, 500}},
    };
    for (const Case &c : cases) {
        TestDialog d(KVF_DialogBox::Modal);
        for (int i = 0; i < c.copies; ++i)
            d.AddPreciousArea(c.area);
        // AddPreciousArea stores the area grown by 16 on each side: 0,0,800,1080 becomes
        // -16,-16,832,1112, with its right edge at 816. The head is enough to check, as the copies
        // are equal.
        EXPECT_EQ(d.GetPreciousAreas().GetHead()->Value,
                  KV_Rectangle<int32_t>(c.area.x - 16, c.area.y - 16, c.area.width + 32, c.area.height + 32));
        const KV_Rectangle<int32_t> r =
            d.DetermineWindowPositionWhileAvoidingPreciousAreas(c.preferred, c.size, &d.GetPreciousAreas());
        // Compared as text so that a failure prints readable numbers along with the case's name.
        EXPECT_EQ(RectText(r), RectText(c.expected)) << c.what;
    }
}

// The main window closing under a modal dialog takes the dialog's window with it: the dialog
// lets go of the window, its Run returns and its client tree is kept.
TEST(KVF_DialogBox, WindowDestroyedWithItsOwner) {
    // The main window is closed while the modal loop is still running. The notes "stage8" and
    // "stage9" therefore come before "returned", and "returned" instead of "cancel" shows that
    // this way of closing throws nothing.
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    ProgramScript script;
                    script.Steps = {
                        [] {
                            Later([] {
                                TheDialogs().Modal = std::make_unique<TestDialog>(KVF_DialogBox::Modal);
                                RunNoting(*TheDialogs().Modal);
                                Note(!TheDialogs().Modal->IsOpen() && TheDialogs().Modal->GetClientGlyph()
                                         ? "let-go"
                                         : "holding");
                                // Runs after the modal loop has ended, when no script step is left
                                // to release the dialogs.
                                TheDialogs() = Dialogs();
                            });
                        },
                        CloseMainWindowFromTheCloseBox};
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "stage7;stage8;stage9;returned;let-go;");
}

// The title bar moves the dialog by a drag; a title made longer than its area after the window
// opened shows whole as a tooltip when the mouse rests on it.
TEST(KVF_DialogBox, TitleBarDragMovesTheWindowAndALongTitleShowsAsATip) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    // Static, because later steps use both values after the step that set them has
                    // returned.
                    static KV_Rectangle<int32_t> before;
                    static KVF_Point grab;
                    ProgramScript script;
                    script.Steps = {
                        [] {
                            TheDialogs().Modeless = std::make_unique<TestDialog>(KVF_DialogBox::Modeless);
                            TheDialogs().Modeless->Run();
                            before = TheDialogs().Modeless->GetContainingWindow()->GetWindowRectangle();
                            KVF_WindowBorderGlyph *border = TheDialogs().Modeless->GetWindowBorderGlyph();
                            KVF_WindowBorderLayoutRectsStruct r;
                            border->CalculateLayoutRectangles(r);
                            // A point 10 right and 5 down inside the title bar, in screen
                            // coordinates, so it stays fixed while the window moves under the
                            // pointer.
                            grab =
                                border->GlyphToScreen(KVF_Point(r.TitleBarRect.x + 10, r.TitleBarRect.y + 5));
                            // The pointer has to be on the title bar before the button goes down.
                            // Press, move and release are separate steps, so the program runs
                            // between them.
                            W32SI_MovePointer(grab.x, grab.y);
                            W32SI_PressButton(VK_LBUTTON, TRUE);
                        },
                        [] { W32SI_MovePointer(grab.x + 60, grab.y + 40); },
                        [] { W32SI_PressButton(VK_LBUTTON, FALSE); },
                        [] {
                            const KV_Rectangle<int32_t> after =
                                TheDialogs().Modeless->GetContainingWindow()->GetWindowRectangle();
                            // The window must have moved by exactly the pointer's way, 60 and 40.
                            Note("moved " + std::to_string(after.x - before.x) + "," +
                                 std::to_string(after.y - before.y));
                            // The caption is also the window's title, for the desktop.
                            const HWND hwnd = TheDialogs().Modeless->GetContainingWindow()->GetWindowHandle();
                            // Room for the long title below, which has 59 characters and a
                            // terminator.
                            char text[80] = {};
                            GetWindowTextA(hwnd, text, sizeof text);
                            Note(std::string("title ") + text);
                            TheDialogs().Modeless->SetTitle(
                                "A title far too long for the title bar of this small window");
                            GetWindowTextA(hwnd, text, sizeof text);
                            Note(std::string("title ") + text);
                            // The window followed the drag, so this point is 12 right and 5 down
                            // inside the title bar, still over the title. Moving by 2 gives the
                            // window a mouse move after the title has changed.
                            W32SI_MovePointer(grab.x + 62, grab.y + 40);
                        },
                        [] {
                            // Moves the virtual clock on instead of waiting, which lets the
                            // resting pointer bring up the tooltip.
                            W32SI_AdvanceVirtualClock(600);
                            KVF_Window *tip = KVF_Tooltips_GetTooltipWindow();
                            Note(tip ? "tip" : "no tip");
                            // Closed only after the tooltip has been looked at, and destroyed in
                            // the next step.
                            TheDialogs().Modeless->Close();
                            KeepGoing();
                        },
                        [] {
                            TheDialogs() = Dialogs();
                            CloseMainWindowFromTheCloseBox();
                        }};
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0),
                "stage7;moved 60,40;title Test;title A title far too long for the "
                "title bar of this small window;tip;stage8;");
}
