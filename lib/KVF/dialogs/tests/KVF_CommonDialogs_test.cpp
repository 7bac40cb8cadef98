// The framework's own common dialogs, installed as the stand-in's provider and driven by typed
// keys: a typed file name and Enter come back as the dialog's answer, Escape is the common
// dialogs' cancel (FALSE with no extended error), and the colour, print and page-setup dialogs
// return what was typed into their fields. A scripted answer still wins over the provider.

#include "KVF_CommonDialogs.h"

#include "KVFDialogTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>

#include "SondrelLiterally.h"

#include <cstring>
#include <string>

namespace {

void Later(std::function<void()> work) {
    static std::vector<std::function<void()>> queued;
    queued.push_back(std::move(work));
    const size_t index = queued.size() - 1;
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([index] { queued[index](); }));
    KeepGoing();
}

void TypeText(const char *text) {
    W32SI_TypeText(text);
}

void Erase(int count) {
    for (int i = 0; i < count; ++i)
        W32SI_TypeKey(VK_BACK);
}

[[noreturn]] void RunWithProvider(std::function<void()> ask, std::vector<std::function<void()>> user) {
    ProgramScript script;
    script.Steps.push_back([ask] {
        KVF_InstallCommonDialogs();
        Later([ask] {
            ask();
            KeepGoing();
        });
    });
    for (auto &step : user)
        script.Steps.push_back(step);
    script.Steps.push_back(CloseMainWindowFromTheCloseBox);
    RunProgram(script);
}

void AskOpen() {
    char buffer[4096] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = sizeof buffer;
    ofn.lpstrInitialDir = "/cases";
    ofn.lpstrDefExt = "txt";
    const BOOL ok = GetOpenFileNameA(&ofn);
    Note(ok ? "chose " + std::string(buffer) : "cancelled, error " + std::to_string(CommDlgExtendedError()));
}

} // namespace

TEST(KVF_CommonDialogs, TypedFileNameAndEnterAreTheAnswer) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunWithProvider(AskOpen, {[] { TypeText("report"); }, [] { W32SI_TypeKey(VK_RETURN); }}),
                ::testing::ExitedWithCode(0), "stage7;chose /cases/report.txt;stage8;");
}

TEST(KVF_CommonDialogs, EscapeIsTheCommonDialogCancel) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunWithProvider(AskOpen, {[] { TypeText("report"); }, [] { W32SI_TypeKey(VK_ESCAPE); }}),
                ::testing::ExitedWithCode(0), "stage7;cancelled, error 0;stage8;");
}

TEST(KVF_CommonDialogs, ColourComesBackAsTyped) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunWithProvider(
                    [] {
                        COLORREF custom[16] = {};
                        CHOOSECOLORA cc{};
                        cc.lStructSize = sizeof cc;
                        cc.lpCustColors = custom;
                        cc.Flags = CC_RGBINIT;
                        cc.rgbResult = RGB(1, 2, 3);
                        Note(ChooseColorA(&cc) ? "colour " + std::to_string(GetRValue(cc.rgbResult)) + "," +
                                                     std::to_string(GetGValue(cc.rgbResult)) + "," +
                                                     std::to_string(GetBValue(cc.rgbResult))
                                               : "no colour");
                    },
                    {// Red: 1 becomes 200; green stays 2; blue 3 becomes 4 (Tab selects the field's
                     // text, which the typing replaces).
                     [] {
                         Erase(1);
                         TypeText("200");
                     },
                     [] {
                         W32SI_TypeKey(VK_TAB);
                         W32SI_TypeKey(VK_TAB);
                         TypeText("4");
                     },
                     [] { W32SI_TypeKey(VK_RETURN); }}),
                ::testing::ExitedWithCode(0), "stage7;colour 200,2,4;stage8;");
}

TEST(KVF_CommonDialogs, ScriptedAnswersWinOverTheProvider) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunWithProvider(
                    [] {
                        W32SI_CommonDialogAnswer a;
                        a.kind = W32SI_DIALOG_OPENFILE;
                        a.fileName = "/scripted.txt";
                        W32SI_QueueCommonDialogAnswer(&a);
                        AskOpen();
                    },
                    {}),
                ::testing::ExitedWithCode(0), "stage7;chose /scripted.txt;stage8;");
}

namespace {

void AskCopies() {
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.nCopies = 1;
    pd.Flags = PD_HIDEPRINTTOFILE;
    Note(PrintDlgA(&pd) ? "copies " + std::to_string(pd.nCopies) : "no print");
}

void WithControl(UINT vk) {
    W32SI_PressKey(VK_CONTROL, TRUE);
    W32SI_TypeKey(vk);
    W32SI_PressKey(VK_CONTROL, FALSE);
}

} // namespace

// The Copies field is an ordinary edit: Ctrl+A selects its text, Home and Left move the caret, so
// a number typed over the one shown replaces it or goes where the caret is.
TEST(KVF_CommonDialogs, TheCopiesFieldSelectsAndMovesItsCaretAsAnEditDoes) {
    RUN_IN_A_FRESH_PROCESS();
    const struct {
        const char *Name;
        std::function<void()> Keys;
        const char *Typed;
        const char *Expected;
    } cases[] = {
        {"Ctrl+A then 3", [] { WithControl('A'); }, "3", "copies 3"},
        {"End, Home then 2",
         [] {
             W32SI_TypeKey(VK_END);
             W32SI_TypeKey(VK_HOME);
         },
         "2", "copies 21"},
        {"End, Left then 4",
         [] {
             W32SI_TypeKey(VK_END);
             W32SI_TypeKey(VK_LEFT);
         },
         "4", "copies 41"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const char *text = c.Typed;
        EXPECT_EXIT(RunWithProvider(AskCopies,
                                    {c.Keys, [text] { TypeText(text); }, [] { W32SI_TypeKey(VK_RETURN); }}),
                    ::testing::ExitedWithCode(0), std::string("stage7;") + c.Expected + ";stage8;");
    }
}

namespace {

struct PageSetupCase {
    const char *Name;
    DWORD UnitFlag;
    RECT Margins;
    const char *Typed; // over the left margin
    bool Refused;      // the range message, then back in the dialog, where Escape cancels
    const char *Expected;
};

void AskMargins(const PageSetupCase &c) {
    PAGESETUPDLGA psd{};
    psd.lStructSize = sizeof psd;
    psd.Flags = PSD_MARGINS | c.UnitFlag;
    psd.rtMargin = c.Margins;
    const BOOL ok = PageSetupDlgA(&psd);
    GlobalFree(psd.hDevMode);
    GlobalFree(psd.hDevNames);
    Note(ok ? "stored " + std::to_string(psd.rtMargin.left) + "," + std::to_string(psd.rtMargin.top) + "," +
                  std::to_string(psd.rtMargin.right) + "," + std::to_string(psd.rtMargin.bottom)
            : "cancelled");
}

// The front dialog's title, then each label and its field's text.
void NoteFields() {
    KVF_DialogBox *d = FrontDialog();
    std::string text = d ? Str(d->GetTitle()) : "no dialog";
    std::vector<KVF_StoredTextClientLabelGlyph *> labels;
    if (d)
        FindAll(d->GetClientGlyph(), labels);
    for (auto *label : labels) {
        auto *field = dynamic_cast<KVF_TextEditGlyph *>(label->GetClient());
        text += "|" + Str(label->GetLabelText()) + " " + (field ? Str(field->GetText()) : "?");
    }
    Note(text);
    KeepGoing();
}

} // namespace

// The margins are asked for in the unit a person types (inches or millimetres, as the record's
// flag says) and come back in the record's own unit; a margin beyond 100 inches is refused with the
// framework's range message and the dialog stays open.
TEST(KVF_CommonDialogs, PageSetupMarginsAreTypedInInchesOrMillimetres) {
    RUN_IN_A_FRESH_PROCESS();
    const PageSetupCase cases[] = {
        {"inches", PSD_INTHOUSANDTHSOFINCHES, RECT{1000, 500, 1250, 0}, "0.75", false,
         "Page Setup|&Left (in): 1|&Top (in): 0.5|&Right (in): 1.25|&Bottom (in): 0;stored 750,500,1250,0;"},
        {"millimetres", PSD_INHUNDREDTHSOFMILLIMETERS, RECT{2540, 1000, 5, 0}, "12.34", false,
         "Page Setup|&Left (mm): 25.4|&Top (mm): 10|&Right (mm): 0.05|&Bottom (mm): 0;stored 1234,1000,5,0;"},
        {"beyond 100 in", PSD_INTHOUSANDTHSOFINCHES, RECT{1000, 1000, 1000, 1000}, "101", true,
         "Page Setup|&Left (in): 1|&Top (in): 1|&Right (in): 1|&Bottom (in): 1;The number 101 is too large.  "
         "Please enter a value between 0 and 100.;Page Setup|&Left "
         "(in): 101|&Top (in): 1|&Right (in): 1|&Bottom (in): 1;cancelled;"},
    };
    for (const PageSetupCase &c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::function<void()>> user = {NoteFields,
                                                   [&c] {
                                                       WithControl('A');
                                                       TypeText(c.Typed);
                                                   },
                                                   [] { W32SI_TypeKey(VK_RETURN); }};
        if (c.Refused) {
            user.push_back([] {
                KVF_DialogBox *d = FrontDialog();
                std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
                if (d)
                    FindAll(d->GetClientGlyph(), texts);
                Note(texts.empty() ? "no message" : Str(texts[0]->GetText()));
                W32SI_TypeKey(VK_RETURN);
            });
            user.push_back(NoteFields);
            user.push_back([] { W32SI_TypeKey(VK_ESCAPE); });
        }
        EXPECT_EXIT(RunWithProvider([c] { AskMargins(c); }, user), ::testing::ExitedWithCode(0),
                    sondrel_test::Literally(std::string("stage7;") + c.Expected + "stage8;"));
    }
}
