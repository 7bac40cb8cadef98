// Options hierarchy dialogs through whole programs, driven by injected keys and mouse clicks: the
// application options dialog lists the active registered page types in registration order and
// opens on the page that had the focus when it was last closed; a page that fails validation keeps
// the list on itself; "Undo Page" restores only the page on screen; Cancel after Apply restores
// every page; a page that always rebuilds gets a new client each time it is shown; the dialog's
// window stays within the work area although a page asks for four thirds of its width.

#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "SondrelDemoShot.h"

#include "KVFDialogTestSupport.h"
#include "KVFHostTestSupport.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_RedTintContainerGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_WindowBorderGlyph.h"
#include "KV_Exception.h"
#include "KV_ToString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

// The settings the pages edit, by page label.
std::map<std::string, bool> &Settings() {
    static std::map<std::string, bool> settings;
    return settings;
}

// Pages that refuse to be left while their label is in this set.
std::map<std::string, bool> &Refusing() {
    static std::map<std::string, bool> refusing;
    return refusing;
}

// A page with one check box bound to its setting.
class CheckPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    CheckPage(const std::string &label, KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent = nullptr)
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(label.c_str(), parent), Name(label) {}
    void AddClientControls(KVF_ColumnGlyph *column) override {
        ++Builds;
        Box = new KVF_CheckBoxGlyph(("&" + Name).c_str());
        column->AddToEnd(Box);
    }
    void LoadControls() const override {
        Box->SetState(Settings()[Name] ? KVF_ButtonGlyph::State_Down : KVF_ButtonGlyph::State_Up, false);
    }
    void SaveControls() override { Settings()[Name] = Box->GetState() == KVF_ButtonGlyph::State_Down; }
    void SaveData() override { Saved = Settings()[Name]; }
    void RestoreData() override { Settings()[Name] = Saved; }
    void ValidatePage() override {
        if (Refusing()[Name]) {
            Note("refused");
            ReportPageValidationError("Bad Page", "This page refuses to be left.", nullptr, Box);
        }
    }

    std::string Name;
    KVF_CheckBoxGlyph *Box = nullptr;
    bool Saved = false;
    int Builds = 0;
};

class RebuiltPage : public CheckPage {
public:
    using CheckPage::CheckPage;
    bool Cust_AlwaysRebuildClientUponFocusGain() const override { return true; }
};

// ---- Registered page types of the application options dialog, in this order ----

template <class Page> class LabelledType : public KVF_PLUGIN_ApplicationOptionsDialogBoxPageType {
public:
    LabelledType(const char *label, bool active = true, bool makesPage = true)
        : Label(label), Active(active), MakesPage(makesPage) {}
    bool IsActive() const override { return Active; }
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *CreateEditPage() override {
        return MakesPage ? new Page(Label) : nullptr;
    }

private:
    std::string Label;
    bool Active, MakesPage;
};

LabelledType<CheckPage> ZetaType("Zeta");
LabelledType<CheckPage> HiddenType("Hidden", false);
LabelledType<CheckPage> AlphaType("Alpha");
LabelledType<CheckPage> NothingType("Nothing", true, false);
LabelledType<CheckPage> MiddleType("Middle");

// ---- A dialog of its own: a validating page, a parent with a child, a page that rebuilds ----

struct Pages {
    CheckPage *General, *Display, *Colours;
    RebuiltPage *Rebuilt;
};

class TestOptionsDialog : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    TestOptionsDialog() : KVF_PLUGIN_OptionsHierarchyDialogBox("Test Options") {
        P.General = new CheckPage("General");
        P.Display = new CheckPage("Display");
        P.Colours = new CheckPage("Colours", P.Display);
        P.Rebuilt = new RebuiltPage("Rebuilt");
        for (KVF_PLUGIN_OptionsHierarchyDialogBoxPage *p :
             std::initializer_list<KVF_PLUGIN_OptionsHierarchyDialogBoxPage *>{P.General, P.Display,
                                                                               P.Colours, P.Rebuilt})
            AddPage(p);
    }
    bool Cust_ShowApplyButton() const override { return true; }
    void Apply() override { Note("apply"); }
    Pages P{};
};

std::unique_ptr<TestOptionsDialog> &TheDialog() {
    static std::unique_ptr<TestOptionsDialog> d;
    return d;
}

void RunTestDialog(std::function<void(TestOptionsDialog &)> setUp = nullptr) {
    RunLater([setUp] {
        TheDialog() = std::make_unique<TestOptionsDialog>();
        if (setUp)
            setUp(*TheDialog());
        try {
            TheDialog()->Run();
            Note("ok");
        } catch (const KV_CancelCurrentOperationException &) {
            Note("cancel");
        }
        KeepGoing();
    });
}

// The test's own dialog while it exists, else the options dialog in front.
KVF_PLUGIN_OptionsHierarchyDialogBox *FrontOptions() {
    if (TheDialog())
        return TheDialog().get();
    return dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
}

std::string CurrentLabel() {
    KVF_PLUGIN_OptionsHierarchyDialogBox *d = FrontOptions();
    if (!d)
        return "no options dialog";
    return d->GetCurrentPage() ? Str(d->GetCurrentPage()->GetPageLabel()) : "none";
}

void NoteCurrent() {
    KVF_PLUGIN_OptionsHierarchyDialogBox *d = FrontOptions();
    Note("page=" + CurrentLabel() + (d ? " title=" + Str(d->GetPageTitleLabel()->GetLabelText()) : ""));
    KeepGoing();
}

void Click(KVF_Glyph *glyph) {
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
}

// The text button of that text as shown (without its mnemonic's mark).
KVF_ButtonGlyph *FindButton(KVF_Glyph *root, const std::string &text) {
    if (auto *b = dynamic_cast<KVF_StandardTextButtonGlyph *>(root))
        if (Str(KVF_MnemonicQueryMessage::RemoveMenomics(b->GetText())) == text)
            return b;
    for (KVF_Glyph *c = root->GetFirstChild(); c; c = root->GetNextChild(c))
        if (KVF_ButtonGlyph *found = FindButton(c, text))
            return found;
    return nullptr;
}

void ClickButton(const std::string &text) {
    KVF_ButtonGlyph *b = FindButton(FrontOptions()->GetClientGlyph(), text);
    ASSERT_NE(b, nullptr) << text;
    Click(b);
}

// Down in the page list, then the list's delayed change notification.
void NextPage() {
    TypeKeyAndGoOn(VK_DOWN);
}
void LetTheListNotify() {
    LetTimePass(2000);
}

// A click on the page's row of the list.
void ClickRow(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page) {
    KVF_PLUGIN_OptionsHierarchyDialogBox *d = FrontOptions();
    ClickListElement(d->GetPageList(), d->GetPageElement(page));
    KeepGoing();
}

// A click on the shown page's check box, then one on the page's row of the list, which takes the
// keyboard focus back to the list.
void ToggleShownBox() {
    KVF_PLUGIN_OptionsHierarchyDialogBox *d = FrontOptions();
    auto *page = dynamic_cast<CheckPage *>(d->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    Click(page->Box);
    ClickRow(page);
}

void NoteSettings() {
    std::string s = "settings";
    for (const char *name : {"General", "Display", "Colours", "Rebuilt"})
        s += std::string(" ") + name + "=" + (Settings()[name] ? "1" : "0");
    Note(s);
    KeepGoing();
}

[[noreturn]] void RunScript(std::vector<std::function<void()>> steps) {
    ProgramScript script;
    steps.push_back([] {
        TheDialog().reset();
        CloseMainWindowFromTheCloseBox();
    });
    script.Steps = std::move(steps);
    RunProgram(script);
}

} // namespace

TEST(KVF_PLUGIN_ApplicationOptionsDialogBox, ListsTheActiveTypesInRegistrationOrder) {
    RUN_IN_A_FRESH_PROCESS();
    auto listed = [] {
        std::string s = "list";
        KVF_ListGlyph *list = FrontOptions()->GetPageList();
        for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, KVF_ListGlyph::Subset_All))
            s += " " + Str(static_cast<KVF_StringListGlyphElement *>(e)->GetText());
        Note(s);
        Note(Str(FrontDialog()->GetTitle()) == Str(KVF_GetAppName()) + " Application Options"
                 ? "app-title"
                 : "other-title");
        NoteCurrent();
    };
    EXPECT_EXIT(RunScript({[] { RunLater([] { KVF_PLUGIN_ApplicationOptionsDialogBox_Display(); }); }, listed,
                           [] { TypeKeyAndGoOn(VK_ESCAPE); }}),
                ::testing::ExitedWithCode(0),
                "stage7;list Zeta Alpha Middle;app-title;page=Zeta title=Zeta Options;stage8;");
}

// The page that had the focus opens next time; a requested first page wins over it, and a
// label no page has leaves the remembered page in effect.
TEST(KVF_PLUGIN_ApplicationOptionsDialogBox, OpensOnThePageThatHadTheFocus) {
    RUN_IN_A_FRESH_PROCESS();
    auto open = [] { RunLater([] { KVF_PLUGIN_ApplicationOptionsDialogBox_Display(); }); };
    auto escape = [] { TypeKeyAndGoOn(VK_ESCAPE); };
    EXPECT_EXIT(
        RunScript({open, NextPage, NextPage, LetTheListNotify, NoteCurrent, escape, open, NoteCurrent, escape,
                   [] { RunLater([] { KVF_PLUGIN_ApplicationOptionsDialogBox_Display(AlphaType); }); },
                   NoteCurrent, escape, open, NoteCurrent, escape}),
        ::testing::ExitedWithCode(0),
        "stage7;page=Middle title=Middle Options;page=Middle title=Middle Options;"
        "page=Alpha title=Alpha Options;page=Alpha title=Alpha Options;stage8;");
}

// A label no page has leaves the initial page chosen before; a child's title names its parent.
TEST(KVF_PLUGIN_OptionsHierarchyDialogBox, InitialPageByAnUnknownLabelChangesNothing) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunScript({[] {
                               RunTestDialog([](TestOptionsDialog &d) {
                                   d.SetInitialPage(KV_String("Colours"));
                                   d.SetInitialPage(KV_String("No Such Page"));
                               });
                           },
                           NoteCurrent, [] { TypeKeyAndGoOn(VK_ESCAPE); }}),
                ::testing::ExitedWithCode(0),
                "stage7;page=Colours title=Display - Colours Options;cancel;stage8;");
}

TEST(KVF_PLUGIN_OptionsHierarchyDialogBox, ChildBeforeItsParentAsserts) {
    EnsureFrameworkInitialized();
    KVF_PLUGIN_OptionsHierarchyDialogBox d("Orphans");
    auto *parent = new CheckPage("Parent");
    auto *child = new CheckPage("Child", parent);
    EXPECT_NE(ReportedAssertions([&] { d.AddPage(child); }).find("OptionsPageMap.ContainsKey (ParentPage)"),
              std::string::npos);
    d.AddPage(parent);
}

// The refusing page keeps the list's selection and the page; once it agrees, the move goes on.
TEST(KVF_PLUGIN_OptionsHierarchyDialogBox, AFailedValidationKeepsThePage) {
    RUN_IN_A_FRESH_PROCESS();
    auto noteSelection = [] {
        KVF_PLUGIN_OptionsHierarchyDialogBox *d = FrontOptions();
        KVF_ListGlyphElement *general = d->GetPageElement(TheDialog()->P.General);
        KVF_ListGlyphElement *display = d->GetPageElement(TheDialog()->P.Display);
        Note(std::string("selected") + (general->IsSelected() ? " general" : "") +
             (display->IsSelected() ? " display" : ""));
        NoteCurrent();
    };
    EXPECT_EXIT(RunScript({[] { RunTestDialog(); },
                           [] {
                               Refusing()["General"] = true;
                               ClickRow(TheDialog()->P.Display);
                           },
                           [] {
                               // The error is up, over the page's red-tinted check box; Escape
                               // closes it (Enter's key-up would reach the options dialog's OK).
                               Note(dynamic_cast<KVF_RedTintContainerGlyph *>(
                                        TheDialog()->P.General->Box->GetParent())
                                        ? "error-over-tinted-box"
                                        : "no-error");
                               TypeKeyAndGoOn(VK_ESCAPE);
                           },
                           noteSelection,
                           [] {
                               // The focus went back to the refused check box.
                               Refusing()["General"] = false;
                               // Past the double-click time of the first click on that row.
                               W32SI_AdvanceVirtualClock(2000);
                               ClickRow(TheDialog()->P.Display);
                           },
                           noteSelection, [] { TypeKeyAndGoOn(VK_ESCAPE); }}),
                ::testing::ExitedWithCode(0),
                "stage7;refused;error-over-tinted-box;selected general;page=General title=General Options;"
                "selected display;page=Display title=Display Options;cancel;stage8;");
}

// Ctrl+Tab goes through every page in the list's order, into a closed parent's child and round
// from the last to the first, wherever the focus is; Ctrl+Shift+Tab goes back.
TEST(KVF_PLUGIN_OptionsHierarchyDialogBox, CtrlTabGoesToEachPageInTurn) {
    RUN_IN_A_FRESH_PROCESS();
    const auto ctrlTab = [](bool shift) {
        return [shift] {
            W32SI_PressKey(VK_CONTROL, TRUE);
            if (shift)
                W32SI_PressKey(VK_SHIFT, TRUE);
            W32SI_TypeKey(VK_TAB);
            if (shift)
                W32SI_PressKey(VK_SHIFT, FALSE);
            W32SI_PressKey(VK_CONTROL, FALSE);
            KeepGoing();
        };
    };
    std::vector<std::function<void()>> steps = {[] { RunTestDialog(); },
                                                // The focus in the first page's check box.
                                                [] {
                                                    Click(TheDialog()->P.General->Box);
                                                    KeepGoing();
                                                }};
    for (int i = 0; i < 4; ++i) {
        steps.push_back(ctrlTab(false));
        steps.push_back(NoteCurrent);
    }
    steps.push_back(ctrlTab(true));
    steps.push_back(NoteCurrent);
    steps.push_back([] { TypeKeyAndGoOn(VK_ESCAPE); });
    EXPECT_EXIT(RunScript(steps), ::testing::ExitedWithCode(0),
                "stage7;page=Display title=Display Options;page=Colours title=Display - Colours Options;"
                "page=Rebuilt title=Rebuilt Options;page=General title=General Options;"
                "page=Rebuilt title=Rebuilt Options;cancel;stage8;");
}

// Undo Page brings back the page on screen as it was at opening and leaves the others' edits.
TEST(KVF_PLUGIN_OptionsHierarchyDialogBox, UndoPageRestoresOnlyThatPage) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunScript({[] { RunTestDialog(); }, ToggleShownBox, NextPage, LetTheListNotify,
                           ToggleShownBox, [] { ClickButton("Undo Page"); },
                           [] {
                               Note(TheDialog()->P.Display->Box->GetState() == KVF_ButtonGlyph::State_Up
                                        ? "display-undone"
                                        : "display-kept");
                               ClickButton("  OK  ");
                           },
                           NoteSettings}),
                ::testing::ExitedWithCode(0),
                "stage7;display-undone;apply;ok;settings General=1 Display=0 Colours=0 Rebuilt=0;stage8;");
}

// Apply saves every shown page and takes every page, shown or not, as it was applied; Cancel then
// restores every page to what was applied and applies nothing, so what Apply did stays.
TEST(KVF_PLUGIN_OptionsHierarchyDialogBox, CancelAfterApplyRestoresEveryPage) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunScript({[] {
                               Settings()["Rebuilt"] = true;
                               RunTestDialog();
                           },
                           ToggleShownBox, NextPage, LetTheListNotify, ToggleShownBox,
                           [] { ClickButton("  Apply  "); }, NoteSettings,
                           [] {
                               // A page never shown is changed behind the dialog's back.
                               Settings()["Colours"] = true;
                               TypeKeyAndGoOn(VK_ESCAPE);
                           },
                           NoteSettings}),
                ::testing::ExitedWithCode(0),
                "stage7;apply;settings General=1 Display=1 Colours=0 Rebuilt=1;cancel;"
                "settings General=1 Display=1 Colours=0 Rebuilt=1;stage8;");
}

// A page that always rebuilds saves its controls when left and is built anew when shown again;
// an ordinary page is built once.
TEST(KVF_PLUGIN_OptionsHierarchyDialogBox, ARebuildingPageIsBuiltEachTimeItIsShown) {
    RUN_IN_A_FRESH_PROCESS();
    auto noteBuilds = [] {
        Note("builds general=" + std::to_string(TheDialog()->P.General->Builds) +
             " rebuilt=" + std::to_string(TheDialog()->P.Rebuilt->Builds));
        KeepGoing();
    };
    auto down = [] { TypeKeyAndGoOn(VK_DOWN); };
    auto up = [] { TypeKeyAndGoOn(VK_UP); };
    EXPECT_EXIT(
        RunScript({[] { RunTestDialog(); },
                   down,
                   down,
                   down,
                   LetTheListNotify,
                   NoteCurrent,
                   ToggleShownBox,
                   up,
                   LetTheListNotify,
                   NoteSettings,
                   down,
                   LetTheListNotify,
                   NoteCurrent,
                   [] {
                       Note(TheDialog()->P.Rebuilt->Box->GetState() == KVF_ButtonGlyph::State_Down
                                ? "reloaded-checked"
                                : "reloaded-clear");
                       KeepGoing();
                   },
                   up,
                   up,
                   up,
                   LetTheListNotify,
                   noteBuilds,
                   [] { TypeKeyAndGoOn(VK_ESCAPE); }}),
        ::testing::ExitedWithCode(0),
        "stage7;page=Rebuilt title=Rebuilt Options;settings General=0 Display=0 Colours=0 Rebuilt=1;"
        "page=Rebuilt title=Rebuilt Options;reloaded-checked;builds general=1 rebuilt=2;cancel;stage8;");
}

// A page asks for four thirds of the work area's width; the dialog's window stays inside it.
TEST(KVF_PLUGIN_OptionsHierarchyDialogBox, TheWindowStaysWithinTheWorkArea) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunScript({[] { RunTestDialog(); },
                           [] {
                               const KV_Rectangle<int32_t> work = KVF_GetApplicationMonitorWorkspaceArea();
                               KVF_Glyph *client = TheDialog()->P.General->GetClient();
                               Note(client->GetDesiredSize().GetNatural().x == (4 * work.width) / 3 &&
                                            client->GetDesiredSize().GetMinimum().x == work.width / 3
                                        ? "asks-four-thirds"
                                        : "asks-otherwise");
                               const KV_Rectangle<int32_t> r =
                                   TheDialog()->GetContainingWindow()->GetWindowRectangle();
                               Note(work.Contains(r) ? "inside" : "outside");
                               TypeKeyAndGoOn(VK_ESCAPE);
                           }}),
                ::testing::ExitedWithCode(0), "stage7;asks-four-thirds;inside;cancel;stage8;");
}

// The test host's application options dialog, opened from the Options menu by its keys, lies
// wholly within the work area; the screen is left in the build's demo folder for a person to look at.
TEST(KVF_PLUGIN_ApplicationOptionsDialogBox, TheHostsDialogOpensFromTheOptionsMenuWithinTheWorkArea) {
    HostFolder host;
    ASSERT_EQ(
        host.Run({"options-pages", "app-options", "options-report", "screenshot app-options-open", "escape"}),
        0);
    std::ifstream report(host.File("report.txt"));
    std::string line;
    std::getline(report, line);
    EXPECT_EQ(line, "options-dialog inside");
    // Without active page types the Options menu offers no application options.
    HostFolder bare;
    ASSERT_EQ(bare.Run({"options-report"}), 0);
    std::ifstream bareReport(bare.File("report.txt"));
    std::getline(bareReport, line);
    EXPECT_EQ(line, "options-menu &Host Settings...");
    HostFolder offered;
    ASSERT_EQ(offered.Run({"options-pages", "options-report"}), 0);
    std::ifstream offeredReport(offered.File("report.txt"));
    std::getline(offeredReport, line);
    EXPECT_EQ(line, "options-menu &Application Options...|&Host Settings...");
    EXPECT_TRUE(std::filesystem::copy_file(host.File("app-options-open.png"),
                                           sondrel_test::DemoShot("framework-host-app-options.png"),
                                           std::filesystem::copy_options::overwrite_existing));
}
