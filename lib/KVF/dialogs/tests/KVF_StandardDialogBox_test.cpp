// Standard and message dialogs through whole programs, driven by injected keys: OK runs validate,
// save, close and apply in that order, Apply keeps the dialog open, Cancel after Apply restores
// what was applied and applies nothing, Tab cycles and Enter presses the focused button, a failed validation
// shows an error titled with the program's name over the red-tinted control and keeps the dialog open with
// the focus on that control, and the message dialogs answer with the button pressed. Buttons close
// their dialogs from inside their own notifications, watched by the sanitizers.

#include "KVF_StandardDialogBox.h"

#include "KVFTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_RedTintContainerGlyph.h"
#include "KVF_ScrollingContainerGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KVF_WindowBorderGlyph.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_ToString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

void Later(std::function<void()> work) {
    static std::vector<std::function<void()>> queued;
    queued.push_back(std::move(work));
    const size_t index = queued.size() - 1;
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([index] { queued[index](); }));
    KeepGoing();
}

void Type(UINT vk) {
    W32SI_TypeKey(vk);
}
void WithShift(UINT vk) {
    W32SI_PressKey(VK_SHIFT, TRUE);
    W32SI_TypeKey(vk);
    W32SI_PressKey(VK_SHIFT, FALSE);
}
void WithAlt(UINT vk) {
    W32SI_PressKey(VK_MENU, TRUE);
    W32SI_TypeKey(vk);
    W32SI_PressKey(VK_MENU, FALSE);
}

// The dialog whose window has the focus.
KVF_DialogBox *FrontDialog() {
    KVF_Window *w = KVF_Window::GetFocusWindow();
    auto *top = w ? dynamic_cast<DialogBoxTopLevelGlyph *>(w->GetTopLevelGlyph()) : nullptr;
    return top ? top->GetDialogBox() : nullptr;
}

// The colour on the screen at a glyph's centre, as "red" when red stands out, else "white" or "other".
std::string ColourAtCentreOf(KVF_Glyph *glyph) {
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    W32SI_GetScreenPixels(&pixels, &w, &h);
    const int x = r.x + r.width / 2, y = r.y + r.height / 2;
    if (x < 0 || y < 0 || x >= w || y >= h)
        return "outside";
    const uint32_t p = pixels[size_t(y) * size_t(w) + size_t(x)];
    const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
    if (red == 255 && green == 255 && blue == 255)
        return "white";
    return red > green + 40 && red > blue + 40 ? "red" : "other";
}

std::string FrontTitle() {
    KVF_DialogBox *d = FrontDialog();
    return d ? Str(d->GetWindowBorderGlyph()->GetOptions()->GetTitleBarText()) : "no dialog";
}

// A control that refuses its content while told to.
class CheckedControl : public KVF_ControlGlyph {
public:
    void UpdateMyDesiredSize() override {
        DesiredSize.SetHorizontal(120, 120, 120), DesiredSize.SetVerticallyRigid(30);
    }
    void DrawSelf(KVF_Canvas &canvas) override { canvas.Fill(GetBorderRect(), KVR_Color(255, 255, 255)); }
    void ValidateSelf() override {
        if (Invalid)
            throw KVF_ValidationFailureException("Bad Value", "The value is out of range.", this);
    }
    bool Invalid = false;
};

class OptionsDialog : public KVF_StandardDialogBox {
public:
    OptionsDialog() : KVF_StandardDialogBox(Modal, "Options", ButtonsBelowRight, false) {}
    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override {
        Grid = new KVF_CheckBoxGlyph("&Grid");
        Checked = new CheckedControl;
        organizer->AddToEnd(Grid);
        organizer->AddToEnd(Checked);
    }
    void Init_AddButtons() override {
        AddOKButton(nullptr, true, KV_Functor<void>());
        AddCancelButton(nullptr, false, KV_Functor<void>());
        AddApplyButton(nullptr, false, KV_Functor<void>());
    }
    void SaveData() override { Note("save-data"); }
    void LoadControls() override { Note("load"); }
    void ValidateControls() override {
        Note("validate");
        KVF_StandardDialogBox::ValidateControls();
    }
    void SaveControls() override { Note("save"); }
    void Apply() override { Note("apply"); }
    void RestoreData() override { Note("restore"); }
    void Close() override {
        if (IsOpen())
            Note("close");
        KVF_StandardDialogBox::Close();
    }
    KVF_CheckBoxGlyph *Grid = nullptr;
    CheckedControl *Checked = nullptr;
};

std::unique_ptr<OptionsDialog> &TheDialog() {
    static std::unique_ptr<OptionsDialog> d;
    return d;
}

void RunOptions() {
    Later([] {
        TheDialog() = std::make_unique<OptionsDialog>();
        try {
            TheDialog()->Run();
            Note("returned");
        } catch (const KV_CancelCurrentOperationException &) {
            Note("cancel");
        }
        KeepGoing();
    });
}

std::string FocusedName() {
    KVF_DialogBoxManagerGlyph *m = TheDialog()->GetDialogBoxManager();
    KVF_ControlGlyph *c = m->GetCurrentControl();
    if (!c)
        return "none";
    if (c == TheDialog()->Grid)
        return "grid";
    if (c == TheDialog()->Checked)
        return "checked";
    if (auto *b = dynamic_cast<KVF_StandardTextButtonGlyph *>(c))
        return Str(KVF_MnemonicQueryMessage::RemoveMenomics(b->GetText()));
    return "other";
}

void NoteFocus() {
    Note("focus=" + FocusedName());
    KeepGoing();
}

[[noreturn]] void RunScript(std::vector<std::function<void()>> steps) {
    ProgramScript script;
    steps.insert(steps.begin(), RunOptions);
    steps.push_back([] {
        TheDialog().reset();
        CloseMainWindowFromTheCloseBox();
    });
    script.Steps = std::move(steps);
    RunProgram(script);
}

} // namespace

TEST(KVF_StandardDialogBox, OkValidatesSavesClosesAndApplies) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunScript({NoteFocus, [] { Type(VK_RETURN); }}), ::testing::ExitedWithCode(0),
                "stage7;save-data;load;focus=grid;validate;save;close;apply;returned;stage8;");
}

// A mouse click on OK closes the dialog from inside the button's own notification, while the
// click is still being routed through the dialog's window.
TEST(KVF_StandardDialogBox, ClickOnOkClosesFromItsOwnNotification) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunScript({[] {
                    KVF_Glyph *ok = TheDialog()->GetDefaultDefaultButton();
                    const KVF_Rectangle r = ok->GlyphToScreen(ok->GetBorderRect());
                    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
                }}),
                ::testing::ExitedWithCode(0),
                "stage7;save-data;load;validate;save;close;apply;returned;stage8;");
}

TEST(KVF_StandardDialogBox, StandardButtonTextsWithAndWithoutMnemonics) {
    EnsureFrameworkInitialized();
    for (bool mnemonics : {true, false}) {
        OptionsDialog d;
        d.SetAddMenomicsToStandardButtons(mnemonics);
        std::unique_ptr<KVF_Glyph> tree(d.Init_CreateClientGlyphTree());
        auto *ok = static_cast<KVF_StandardTextButtonGlyph *>(d.GetDefaultDefaultButton());
        EXPECT_EQ(Str(ok->GetText()), mnemonics ? "  &OK  " : "  OK  ");
    }
}

// Apply takes what it applied as the data Cancel gives back; Cancel then applies nothing, so what
// Apply did stays. Cancel once applied the opening data again, undoing the Apply.
TEST(KVF_StandardDialogBox, ApplyKeepsItOpenAndCancelAfterApplyKeepsWhatWasApplied) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunScript({[] { WithAlt('A'); },
                           [] {
                               Note(TheDialog()->IsOpen() ? "open" : "closed");
                               Type(VK_ESCAPE);
                           }}),
                ::testing::ExitedWithCode(0),
                "stage7;save-data;load;validate;save;apply;save-data;open;restore;close;cancel;stage8;");
}

TEST(KVF_StandardDialogBox, CancelWithoutApplyAppliesNothing) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunScript({[] { Type(VK_ESCAPE); }}), ::testing::ExitedWithCode(0),
                "stage7;save-data;load;restore;close;cancel;stage8;");
}

TEST(KVF_StandardDialogBox, TitleBarCloseIsCancel) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunScript({[] {
                    KVF_Glyph *close = TheDialog()->GetWindowBorderGlyph()->GetCloseButton();
                    const KVF_Rectangle r = close->GlyphToScreen(close->GetBorderRect());
                    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
                }}),
                ::testing::ExitedWithCode(0), "stage7;save-data;load;restore;close;cancel;stage8;");
}

TEST(KVF_StandardDialogBox, TabCyclesAndEnterPressesTheFocusedButton) {
    RUN_IN_A_FRESH_PROCESS();
    auto tab = [] { Type(VK_TAB); };
    auto back = [] { WithShift(VK_TAB); };
    // The first client control starts with the focus; Enter there presses the default button
    // (the other test); with Cancel focused, Enter presses Cancel.
    EXPECT_EXIT(
        RunScript({NoteFocus, tab, NoteFocus, tab, NoteFocus, tab, NoteFocus, tab, NoteFocus, tab, NoteFocus,
                   back, NoteFocus, back, NoteFocus, [] { Type(VK_RETURN); }}),
        ::testing::ExitedWithCode(0),
        "stage7;save-data;load;focus=grid;focus=checked;focus=  OK  ;focus=  Cancel  ;focus=  Apply  ;"
        "focus=grid;focus=  Apply  ;focus=  Cancel  ;restore;close;cancel;stage8;");
}

TEST(KVF_StandardDialogBox, FailedValidationShowsTheErrorOverTheTintedControl) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        RunScript(
            {[] {
                 TheDialog()->Checked->Invalid = true;
                 Type(VK_RETURN);
             },
             [] {
                 // The error dialog is in front; the control wears the red tint.
                 Note(FrontTitle() == Str(KVF_GetAppName()) + ": Bad Value" ? "error-title" : FrontTitle());
                 Note(dynamic_cast<KVF_RedTintContainerGlyph *>(TheDialog()->Checked->GetParent()) ? "tinted"
                                                                                                   : "plain");
                 Note(ColourAtCentreOf(TheDialog()->Checked));
                 Type(VK_RETURN);
             },
             [] {
                 Note(TheDialog()->IsOpen() ? "open" : "closed");
                 Note(dynamic_cast<KVF_RedTintContainerGlyph *>(TheDialog()->Checked->GetParent()) ? "tinted"
                                                                                                   : "plain");
                 Note(ColourAtCentreOf(TheDialog()->Checked));
                 NoteFocus();
                 TheDialog()->Checked->Invalid = false;
                 Type(VK_TAB);
                 Type(VK_RETURN);
             }}),
        ::testing::ExitedWithCode(0),
        "stage7;save-data;load;validate;error-title;tinted;red;open;plain;white;focus=checked;validate;save;"
        "close;"
        "apply;returned;stage8;");
}

namespace {
struct MessageCase {
    const char *Name;
    std::function<void()> Run; // runs the dialog, noting its answer
    std::vector<std::function<void()>> Steps;
    const char *Expected;
};

// The front dialog's title; and a word where it would offer to be minimized or maximized, by the
// buttons of its own title bar or by the boxes of its window's style, which a message never does.
void NoteTitle() {
    Note("title=" + FrontTitle());
    if (KVF_DialogBox *d = FrontDialog()) {
        const KVF_WindowBorderGlyph *border = d->GetWindowBorderGlyph();
        const LONG style = GetWindowLongA(d->GetContainingWindow()->GetWindowHandle(), GWL_STYLE);
        const bool boxes = (style & WS_SYSMENU) && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
        if (border->GetMinimizeButton() || border->GetMaximizeButton() || boxes)
            Note("offers-minimize-or-maximize");
    }
    KeepGoing();
}

[[noreturn]] void RunMessage(const MessageCase &c) {
    ProgramScript script;
    std::function<void()> run = c.Run;
    script.Steps.push_back([run] {
        Later([run] {
            try {
                run();
            } catch (const KV_CancelCurrentOperationException &) {
                Note("cancel");
            }
            KeepGoing();
        });
    });
    for (const auto &s : c.Steps)
        script.Steps.push_back(s);
    script.Steps.push_back(CloseMainWindowFromTheCloseBox);
    RunProgram(script);
}

const MessageCase MessageCases[] = {
    {"message_enter",
     [] {
         KVF_MessageDialogBox box("Saved.", "", KVF_SimpleMessageDialogBox::PredefinedBitmap_Information,
                                  KVF_MessageDialogBox::SelectedButton_OK, true);
         box.Run();
         Note("pressed=" + std::to_string(box.GetButtonPressed()));
     },
     {NoteTitle, [] { Type(VK_RETURN); }},
     "title=Generic Application;pressed=0;"},
    {"message_escape",
     [] {
         KVF_MessageDialogBox box("Saved.", "Done", KVF_SimpleMessageDialogBox::PredefinedBitmap_Information,
                                  KVF_MessageDialogBox::SelectedButton_OK, false);
         box.Run();
     },
     {NoteTitle, [] { Type(VK_ESCAPE); }},
     "title=Done;cancel;"},
    {"yes_no_mnemonic",
     [] {
         KVF_YesOrNoDialogBox box("Replace it?", "Replace", KVF_YesOrNoDialogBox::SelectedButton_Yes, true,
                                  "&Yes", "&No", "&Cancel");
         box.Run();
         Note(box.AnswerWasNo() ? "no" : box.AnswerWasYes() ? "yes" : "other");
     },
     {[] { Type('N'); }},
     "no;"},
    {"yes_default_no_no_button",
     [] {
         KVF_YesOrNoDialogBox box("Keep it?", "Keep", KVF_YesOrNoDialogBox::SelectedButton_Yes, true, "&Yes",
                                  "", "&Cancel");
         box.Run();
         Note(box.AnswerWasYes() ? "yes" : "other");
     },
     // Without a No button 'n' finds nobody; Enter takes the default.
     {[] { Type('N'); }, [] { Type(VK_RETURN); }},
     "yes;"},
    {"confirmation_title",
     [] {
         KVF_ConfirmAction("Delete", "Delete the case?", "");
         Note("confirmed");
     },
     {NoteTitle, [] { Type(VK_RETURN); }},
     "title=Delete\\?;confirmed;"},
    {"confirmation_cancel",
     [] { KVF_ConfirmAction("Delete", "Delete the case?", ""); },
     {[] { Type(VK_ESCAPE); }},
     "cancel;"},
};

class KVF_MessageDialogs : public ::testing::TestWithParam<MessageCase> {};

std::string CaseName(const ::testing::TestParamInfo<MessageCase> &info) {
    return info.param.Name;
}
} // namespace

TEST_P(KVF_MessageDialogs, AnswerWithTheButtonPressed) {
    RUN_IN_A_FRESH_PROCESS();
    const MessageCase &c = GetParam();
    EXPECT_EXIT(RunMessage(c), ::testing::ExitedWithCode(0), std::string("stage7;") + c.Expected + "stage8;");
}

INSTANTIATE_TEST_SUITE_P(Cases, KVF_MessageDialogs, ::testing::ValuesIn(MessageCases), CaseName);

namespace {
// Texts that hold what a template or a shell would read as markup: a path with a dollar sign (a
// checkout or home folder so named), the framework's own format codes, printf codes, a mnemonic
// mark, and a letter of the code page beyond ASCII.
struct AwkwardText {
    const char *Title;
    const char *Text;
};
const AwkwardText AwkwardTexts[] = {
    {"Error running Rivvel",
     "The log file, /home/a$b/new comer's $HOME/x/lumara Rivvel run.log, holds errors."},
    {"Cost in $", "{$1} {$2} {1} {} { $HOME } ${x} $$ $"},
    {"100 %", "%s %d %1 %% %n"},
    {"Tom & Jerry", "&OK && &"},
    {"F\xe4lle", "C:\\Users\\F\xe4lle\\a.grd\nsecond line\ttab"},
};

// The texts of the wrapped-text glyphs below the glyph, in tree order.
std::string WrappedTexts(KVF_Glyph *glyph) {
    std::string text;
    if (auto *wrapped = dynamic_cast<KVF_SimpleBreakingTextDisplayGlyph *>(glyph))
        text += Str(wrapped->GetText());
    for (KVF_Glyph *c = glyph->GetFirstChild(); c; c = glyph->GetNextChild(c))
        text += WrappedTexts(c);
    return text;
}

// The front dialog's title and text against the ones given; "same" when both are shown as given.
void NoteShownAsGiven(const AwkwardText &t) {
    KVF_DialogBox *d = FrontDialog();
    const std::string text = d ? WrappedTexts(d->GetClientGlyph()) : std::string();
    const bool title = FrontTitle() == Str(KVF_GetAppName()) + ": " + t.Title;
    Note(!d ? "no dialog" : title && text == t.Text ? "same" : "differs");
    if (d)
        Type(VK_RETURN);
    KeepGoing();
}
} // namespace

TEST(KVF_MessageDialogs, AnErrorBoxShowsAnyTextAsGiven) {
    RUN_IN_A_FRESH_PROCESS();
    ProgramScript script;
    std::string expected;
    for (const AwkwardText &t : AwkwardTexts) {
        script.Steps.push_back([t] {
            Later([t] {
                KVF_ErrorMessageDialogBox box(t.Title, t.Text, nullptr,
                                              KVF_SimpleMessageDialogBox::PredefinedBitmap_Error,
                                              KVF_MessageDialogBox::SelectedButton_OK);
                box.Run();
                Note("pressed=" + std::to_string(box.GetButtonPressed()));
                KeepGoing();
            });
        });
        script.Steps.push_back([t] { NoteShownAsGiven(t); });
        expected += "same;pressed=0;";
    }
    script.Steps.push_back(CloseMainWindowFromTheCloseBox);
    EXPECT_EXIT(RunProgram(script), ::testing::ExitedWithCode(0), "stage7;" + expected + "stage8;");
}

TEST(KVF_MessageDialogs, MisuseAsserts) {
    EnsureFrameworkInitialized();
    EXPECT_NE(ReportedAssertions([] {
                  KVF_MessageDialogBox box("x", "y", KVF_SimpleMessageDialogBox::PredefinedBitmap_Error,
                                           KVF_MessageDialogBox::SelectedButton_Cancel, false);
              }).find("ShowCancelButton or (InitiallySelectedButton != SelectedButton_Cancel)"),
              std::string::npos);
    EXPECT_NE(ReportedAssertions([] {
                  KVF_SimpleMessageDialogBox box;
                  box.SetBitmap(KVF_SimpleMessageDialogBox::PredefinedBitmapType(4));
              }).find("false"),
              std::string::npos);
    EXPECT_NE(ReportedAssertions([] {
                  KVF_ValidationFailureException failure("n", "d", nullptr);
                  failure.GetInvalidGlyphs();
              }).find("not InvalidGlyphs.IsEmpty()"),
              std::string::npos);
}

TEST(KVF_StandardErrorReportingFun, ReportedErrorsShowAsMessagesAndAreLogged) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    ProgramScript script;
                    script.Steps = {
                        [] {
                            Later([] {
                                DebugLogCapture log;
                                KV_ReportError(KV_Exception("Disk Full", "No room left."),
                                               KV_ReportErrorLevel_Warning);
                                const std::string text = log.Text();
                                Note(text.find("Error Occurred\nName = 'Disk Full'\nDescription = 'No "
                                               "room left.'\n") != std::string::npos
                                         ? "logged"
                                         : "not logged: " + text);
                                KeepGoing();
                            });
                        },
                        NoteTitle, [] { Type(VK_RETURN); }, CloseMainWindowFromTheCloseBox};
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "stage7;title=Disk Full;logged;stage8;");
}

namespace {
// A long scrolling list of check boxes; the last one answers to "z".
class LongDialog : public KVF_StandardDialogBox {
public:
    LongDialog() : KVF_StandardDialogBox(Modal, "Layers", ButtonsBelowCentred, true) {}
    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override {
        for (int i = 0; i < 79; ++i)
            organizer->AddToEnd(new KVF_CheckBoxGlyph(KV_String("Layer ") + KV_ToString(int32_t(i))));
        Last = new KVF_CheckBoxGlyph("&Zoning");
        organizer->AddToEnd(Last);
    }
    KVF_CheckBoxGlyph *Last = nullptr;
};
std::unique_ptr<LongDialog> &TheLongDialog() {
    static std::unique_ptr<LongDialog> d;
    return d;
}
} // namespace

// A control reached from the keyboard in a scrolling client area is scrolled into view.
TEST(KVF_StandardDialogBox, ScrollingClientAreaShowsTheSelectedControl) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        ([] {
            ProgramScript script;
            script.Steps = {
                [] {
                    Later([] {
                        TheLongDialog() = std::make_unique<LongDialog>();
                        try {
                            TheLongDialog()->Run();
                        } catch (const KV_CancelCurrentOperationException &) {
                            Note("cancel");
                        }
                        TheLongDialog().reset();
                        KeepGoing();
                    });
                },
                [] {
                    KVF_ScrollingContainerGlyph *scroller = TheLongDialog()->GetClientControlScroller();
                    Note(scroller->VerticalScrollBarVisible() ? "bar" : "no bar");
                    Note("scrolled=" + std::to_string(scroller->GetAmountScrolled().y));
                    W32SI_TypeKey('Z');
                },
                [] {
                    LongDialog &d = *TheLongDialog();
                    KVF_ScrollingContainerGlyph *scroller = d.GetClientControlScroller();
                    const KVF_Rectangle view = scroller->GetViewportGlyph()->GetBoundingBox();
                    Note(d.GetDialogBoxManager()->GetCurrentControl() == d.Last ? "focused" : "elsewhere");
                    const KVF_Rectangle last = d.Last->GetBoundingBox();
                    const bool inView = last.y >= view.y && last.y + last.height <= view.y + view.height;
                    Note(scroller->GetAmountScrolled().y > 0 && inView ? "shown" : "hidden");
                    W32SI_TypeKey(VK_ESCAPE);
                },
                CloseMainWindowFromTheCloseBox};
            RunProgram(script);
        })(),
        ::testing::ExitedWithCode(0), "stage7;bar;scrolled=0;focused;shown;cancel;stage8;");
}

namespace {
// A dialog whose controls cannot be made: the error reaches the caller of Run.
class FailingControlsDialog : public KVF_StandardDialogBox {
public:
    FailingControlsDialog() : KVF_StandardDialogBox(Modal, "Failing", ButtonsBelowRight, false) {}
    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override {
        organizer->AddToEnd(new KVF_CheckBoxGlyph("&Grid"));
        throw KV_Exception("Invalid File", "The dialog's file cannot be read.");
    }
};
} // namespace

// The glyphs made before the failure go with it (the leak checker of the sanitizer build sees any
// left behind), and the dialog can be destroyed afterwards.
TEST(KVF_StandardDialogBox, ControlsThatFailToBuildLeaveNothingBehind) {
    EnsureFrameworkInitialized();
    FailingControlsDialog dialog;
    EXPECT_THROW(dialog.Run(), KV_Exception);
    EXPECT_EQ(dialog.GetDialogBoxManager(), nullptr);
}
