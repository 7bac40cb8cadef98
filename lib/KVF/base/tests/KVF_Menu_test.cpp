// Menu bars, shortcut and context menus through whole programs under the headless display: the
// main menu's tree appears as the bar and is chosen from with Alt, mnemonics, arrows and Enter;
// unanswered updates grey their items; the bar is rebuilt at the idle pass after its tree changed
// and left alone otherwise; a right click collects the context menu from the glyphs under the
// mouse, and its command reaches the top-level glyph of the window that had the focus.

#include "KVF_Menu.h"

#include "KVFTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_StandardCommands.h"
#include "KV_DebugLog.h"
#include "KV_Exception.h"
#include "KV_StackTrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class OpenCommandMessage : public KVF_StandardCommandMessage {};
class OpenCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
// Nobody in the test programs answers this one.
class MissingCommandMessage : public KVF_StandardCommandMessage {};
class MissingCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};

void FailingCommand() {
    throw KV_Exception("Command Failed", "The command failed on purpose.");
}

// File: Open, Missing | Exit; Edit: Copy, Fail (whose command throws).
class TestMainMenu : public KVF_MainMenu {
public:
    TestMainMenu() : KVF_MainMenu(nullptr) {}
    void BuildSubmenus(KVF_MenuElement *root) override {
        auto *file = new KVF_SubmenuParentMenuElement("&File");
        auto *top = new KVF_SeparatedGroupMenuElement;
        auto *documents = new KVF_GroupMenuElement;
        Open = new KVF_StandardTextMenuElement("&Open", new OpenCommandMessage, new OpenCommandUpdateMessage);
        documents->Add(Open, KVF_MenuElement::AddPosition_LastChild);
        documents->Add(new KVF_StandardTextMenuElement("&Missing", new MissingCommandMessage,
                                                       new MissingCommandUpdateMessage),
                       KVF_MenuElement::AddPosition_LastChild);
        auto *exit = new KVF_GroupMenuElement;
        exit->Add(new KVF_StandardTextMenuElement("E&xit", new KVF_ExitCommandMessage,
                                                  new KVF_ExitCommandUpdateMessage),
                  KVF_MenuElement::AddPosition_LastChild);
        top->Add(documents, KVF_MenuElement::AddPosition_LastChild);
        top->Add(exit, KVF_MenuElement::AddPosition_LastChild);
        file->Add(top, KVF_MenuElement::AddPosition_LastChild);
        auto *edit = new KVF_SubmenuParentMenuElement("&Edit");
        edit->Add(new KVF_StandardTextMenuElement("&Copy", new KVF_CopyCommandMessage,
                                                  new KVF_CopyCommandUpdateMessage),
                  KVF_MenuElement::AddPosition_LastChild);
        edit->Add(new KVF_StandardTextMenuElement("&Fail", KV_Functor<void>(&FailingCommand),
                                                  KV_Functor<void, bool &>()),
                  KVF_MenuElement::AddPosition_LastChild);
        root->Add(file, KVF_MenuElement::AddPosition_LastChild);
        root->Add(edit, KVF_MenuElement::AddPosition_LastChild);
    }
    KVF_StandardTextMenuElement *Open = nullptr;
};

TestMainMenu *TheMenu = nullptr;

// What a program's main-menu owner does: build the tree, keep the bar in step with it at every
// idle pass while the main window lives, attach it, delete it at the end.
void MainMenuStages(int32_t stage) {
    using IS = KV_InitializationService;
    switch (stage) {
    case IS::Stage_InitializeTranslationUnit:
        TheMenu = new TestMainMenu;
        TheMenu->Init_Build();
        break;
    case IS::Stage_InitializeGlobal:
        TheMenu->SetAssociatedWindow(KVF_ApplicationInstance->GetMainWindow());
        KVF_ActionQueue::QueueRepeatingAction(
            KVF_ActionQueueCallback(static_cast<KVF_MainMenu *>(TheMenu),
                                    &KVF_MainMenu::UpdateShadowMenuIfNecessary),
            TheMenu);
        break;
    case IS::Stage_InitializeMainWindow:
        TheMenu->Attach();
        break;
    case IS::Stage_DeinitializeMainWindow:
        KVF_ActionQueue::RemoveAllActions(TheMenu);
        break;
    case IS::Stage_DeinitializeDefinition:
        delete TheMenu;
        TheMenu = nullptr;
        break;
    default:
        break;
    }
}

KVF_Window *SecondWindow = nullptr;

// Which window's top-level glyph dispatched a message.
std::string DispatchedBy(const KVF_Message &m) {
    if (m.GetDispatchingGlyph() == KVF_ApplicationInstance->GetTopLevelGlyph())
        return "main";
    if (SecondWindow && m.GetDispatchingGlyph() == SecondWindow->GetTopLevelGlyph())
        return "second";
    return "elsewhere";
}

// The standard commands the context menus carry, made afresh for each menu.
enum class Command { Cut, Copy, SelectAll };

struct Contribution {
    const char *Label;
    Command Kind;
    KVF_ContextSensitiveMenuMessage::MenuSectionType Section;
};

KVF_MenuElement *MakeItem(const Contribution &c) {
    switch (c.Kind) {
    case Command::Cut:
        return new KVF_StandardTextMenuElement(c.Label, new KVF_CutCommandMessage,
                                               new KVF_CutCommandUpdateMessage);
    case Command::Copy:
        return new KVF_StandardTextMenuElement(c.Label, new KVF_CopyCommandMessage,
                                               new KVF_CopyCommandUpdateMessage);
    case Command::SelectAll:
        return new KVF_StandardTextMenuElement(c.Label, new KVF_SelectAllCommandMessage,
                                               new KVF_SelectAllCommandUpdateMessage);
    }
    return nullptr;
}

// Adds its items to context menus (on the second pass, as controls do) and handles the
// commands and updates of the main menu's File and Edit items and of its own items.
class Contributor : public KVF_NullDrawableGlyph {
public:
    Contributor(std::string name, std::vector<Contribution> items)
        : Name(std::move(name)), Items(std::move(items)) {}
    void HandleGenericMessage(KVF_GenericMessage &m, bool secondTry) override {
        auto *menu = dynamic_cast<KVF_ContextSensitiveMenuMessage *>(&m);
        if (!menu || !secondTry || m.IsHandled())
            return;
        for (const Contribution &c : Items) {
            KVF_MenuElement *item = MakeItem(c);
            if (c.Kind == Command::Copy)
                LastCopyID = static_cast<KVF_SelectableMenuElement *>(item)->GetMenuID();
            menu->AddElement(item, c.Section, KVF_ContextSensitiveMenuMessage::SectionLocation_End);
        }
    }
    void HandleUpdate(KVF_UpdateMessage &m, bool secondTry) override {
        if (secondTry || Items.empty() || dynamic_cast<MissingCommandUpdateMessage *>(&m))
            return;
        if (auto *update = dynamic_cast<KVF_StandardCommandUpdateMessage *>(&m)) {
            update->Enabled = true;
            m.SetHandled();
        }
    }
    void HandleCommand(KVF_CommandMessage &m, bool secondTry) override {
        if (secondTry || Items.empty())
            return;
        const char *what = dynamic_cast<OpenCommandMessage *>(&m)       ? "open"
                           : dynamic_cast<KVF_CopyCommandMessage *>(&m) ? "copy"
                           : dynamic_cast<KVF_CutCommandMessage *>(&m)  ? "cut"
                                                                        : nullptr;
        if (!what)
            return;
        Note(Name + " " + what + " from " + DispatchedBy(m));
        m.SetHandled();
    }
    std::string Name;
    std::vector<Contribution> Items;
    uint64_t LastCopyID = 0;
};

using MS = KVF_ContextSensitiveMenuMessage;

const std::vector<Contribution> EditorItems = {
    {"Cu&t", Command::Cut, MS::MenuSection_Clipboard},
    {"Select &All", Command::SelectAll, MS::MenuSection_Selection},
    {"&Copy", Command::Copy, MS::MenuSection_Clipboard},
};

Contributor *TheEditor = nullptr;

// The client: an editor top left (on the focus path) with clipboard and selection items, a label
// top right with a selection item only, and a bottom half that adds nothing.
class MenuArea : public KVF_NullDrawableGlyph {
public:
    MenuArea() {
        TheEditor = new Contributor("editor", EditorItems);
        AddChild(TheEditor);
        AddChild(new Contributor("label", {{"Select &All", Command::SelectAll, MS::MenuSection_Selection}}));
        AddChild(new KVF_NullDrawableGlyph());
        SetFocusChild(TheEditor);
    }
    void AcceptLayout() override {
        const int32_t w = BoundingBox.width / 2, h = BoundingBox.height / 2;
        KVF_Glyph *editor = GetFirstChild(), *label = GetNextChild(editor), *blank = GetLastChild();
        LayoutChild(editor, KVF_Point(0, 0), KVF_Point(w, h));
        LayoutChild(label, KVF_Point(w, 0), KVF_Point(BoundingBox.width - w, h));
        LayoutChild(blank, KVF_Point(0, h), KVF_Point(BoundingBox.width, BoundingBox.height - h));
    }
};

// A Win32 menu in a note: labels without their "&", "/" between items, "-" for a separator and
// "=grey" after a greyed item.
std::string Describe(HMENU menu) {
    std::string out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (i)
            out += "/";
        const UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            out += "-";
            continue;
        }
        char text[100] = {};
        GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        for (const char *c = text; *c; ++c)
            if (*c != '&')
                out += *c;
        if (state & MF_GRAYED)
            out += "=grey";
    }
    return out;
}

void NoteOpenPopup(const std::string &name) {
    const std::vector<HMENU> open = W32SI_GetOpenPopupMenus();
    Note(name + ":" + (open.empty() ? std::string("none") : Describe(open.back())));
}

// The screen point at a fraction of a window's client area.
POINT At(HWND window, double fx, double fy) {
    RECT r{};
    GetClientRect(window, &r);
    POINT p{LONG(r.right * fx), LONG(r.bottom * fy)};
    ClientToScreen(window, &p);
    return p;
}

void RightClick(HWND window, double fx, double fy) {
    const POINT p = At(window, fx, fy);
    W32SI_Click(p.x, p.y, VK_RBUTTON);
}

void AltAnd(UINT key) {
    W32SI_PressKey(VK_MENU, TRUE);
    W32SI_TypeKey(key);
    W32SI_PressKey(VK_MENU, FALSE);
}

[[noreturn]] void RunMenuProgram(std::vector<std::function<void()>> steps, bool closeAtEnd = true) {
    ProgramScript script;
    script.AtStage = &MainMenuStages;
    script.AtStage4 = [](KVF_Application &app) { app.SetClient(new MenuArea); };
    if (closeAtEnd)
        steps.push_back(CloseMainWindowFromTheCloseBox);
    script.Steps = std::move(steps);
    RunProgram(script);
}

TEST(KVF_Menu, TheMainMenuIsTheBarAndTheKeyboardChoosesFromIt) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    RunMenuProgram({[] {
                                        Note("bar:" + Describe(GetMenu(MainWindowHandle())));
                                        AltAnd('F');
                                    },
                                    // The drop-down is open with its states set; nobody answers Missing.
                                    [] {
                                        NoteOpenPopup("file");
                                        W32SI_TypeKey(VK_DOWN); // Missing
                                    },
                                    [] { W32SI_TypeKey(VK_DOWN); },   // Exit, past the separator
                                    [] { W32SI_TypeKey(VK_UP); },     // Missing
                                    [] { W32SI_TypeKey(VK_RETURN); }, // a grey item cannot be chosen
                                    [] { W32SI_TypeKey(VK_UP); },     // Open
                                    [] { W32SI_TypeKey(VK_RETURN); },
                                    // The right arrow goes on to the next drop-down.
                                    [] { AltAnd('F'); }, [] { W32SI_TypeKey(VK_RIGHT); },
                                    [] {
                                        NoteOpenPopup("edit");
                                        W32SI_TypeKey(VK_RETURN);
                                    },
                                    // Exit by its mnemonic closes the program.
                                    [] { AltAnd('F'); }, [] { W32SI_TypeKey('X'); }},
                                   false);
                })(),
                ::testing::ExitedWithCode(0),
                "stage7;bar:File/Edit;file:Open/Missing=grey/-/Exit;editor open from main;edit:Copy/Fail;"
                "editor copy from main;stage8;stage9;");
}

TEST(KVF_Menu, AChangedLabelRebuildsTheBarAtTheNextIdlePassAndNothingElseDoes) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    static HMENU first = nullptr;
                    auto label = [] {
                        char text[100] = {};
                        GetMenuStringA(GetSubMenu(GetMenu(MainWindowHandle()), 0), 0, text, sizeof text,
                                       MF_BYPOSITION);
                        return std::string(text);
                    };
                    RunMenuProgram({[] {
                                        first = GetMenu(MainWindowHandle());
                                        KeepGoing();
                                    },
                                    [=] {
                                        Note(GetMenu(MainWindowHandle()) == first ? "kept" : "replaced");
                                        // Enabling and opening change nothing of the tree.
                                        AltAnd('F');
                                    },
                                    [] { W32SI_TypeKey(VK_ESCAPE); }, [] { W32SI_TypeKey(VK_ESCAPE); },
                                    [=] {
                                        Note(GetMenu(MainWindowHandle()) == first ? "kept" : "replaced");
                                        TheMenu->Open->SetText("&Open...");
                                        Note(GetMenu(MainWindowHandle()) == first ? "kept" : "replaced");
                                        KeepGoing();
                                    },
                                    [=] {
                                        Note(GetMenu(MainWindowHandle()) == first ? "kept" : "replaced");
                                        Note("label " + label());
                                        first = GetMenu(MainWindowHandle());
                                        KeepGoing();
                                    },
                                    [=] {
                                        Note(GetMenu(MainWindowHandle()) == first ? "kept" : "replaced");
                                        KeepGoing();
                                    }});
                })(),
                ::testing::ExitedWithCode(0),
                "stage7;kept;kept;kept;replaced;label &Open\\.\\.\\.;kept;stage8;");
}

TEST(KVF_Menu, ARightClickCollectsTheContextMenuFromTheGlyphsUnderTheMouse) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    RunMenuProgram({[] { RightClick(MainWindowHandle(), 0.75, 0.25); },
                                    [] {
                                        NoteOpenPopup("label");
                                        W32SI_TypeKey(VK_ESCAPE);
                                    },
                                    [] { RightClick(MainWindowHandle(), 0.25, 0.25); },
                                    [] {
                                        NoteOpenPopup("editor");
                                        W32SI_TypeKey('C');
                                    },
                                    // Nothing to show: no pop-up, and the last menu's tree lives on
                                    // for the command it may still send.
                                    [] { RightClick(MainWindowHandle(), 0.5, 0.75); },
                                    [] {
                                        NoteOpenPopup("blank");
                                        PostMessageA(MainWindowHandle(), WM_COMMAND,
                                                     MAKEWPARAM(WORD(TheEditor->LastCopyID), 0), 0);
                                    }});
                })(),
                ::testing::ExitedWithCode(0),
                "stage7;label:Select All;editor:Cut/Copy/-/Select All;editor copy from main;blank:none;"
                "editor copy from main;stage8;");
}

TEST(KVF_Menu, AContextMenuCommandReachesTheWindowThatHadTheFocus) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    RunMenuProgram({[] {
                                        SecondWindow = new KVF_SecondaryWindow(new KVF_SecondaryTopLevelGlyph(
                                            new Contributor("second editor", EditorItems)));
                                        SecondWindow->Construct(KV_Rectangle<int32_t>(200, 200, 300, 200));
                                        SecondWindow->Show(KVF_Show_Visible);
                                        SecondWindow->SetFocus();
                                        KeepGoing();
                                    },
                                    [] { RightClick(SecondWindow->GetWindowHandle(), 0.5, 0.5); },
                                    [] {
                                        NoteOpenPopup("second");
                                        W32SI_TypeKey('T');
                                    }});
                })(),
                ::testing::ExitedWithCode(0),
                "stage7;second:Cut/Copy/-/Select All;second editor cut from second;stage8;");
}

TEST(KVF_Menu, AFailingCommandIsReportedOnceAndTheProgramGoesOn) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        ([] {
            // The trace stack as the main loop waits, before and after the failure.
            static int32_t depth = 0;
            RunMenuProgram(
                {[] {
                     depth = KV_StackTrace_GetDepth();
                     AltAnd('E');
                 },
                 [] { W32SI_TypeKey('F'); },
                 // The report shows in the framework's message dialog: OK dismisses it.
                 [] {
                     // It is also logged with the failure's name and description.
                     const std::string log = Str(KV_GetDebugStreamContents());
                     const bool logged = log.find("Error Occurred") != std::string::npos &&
                                         log.find("Command Failed") != std::string::npos &&
                                         log.find("The command failed on purpose") != std::string::npos;
                     Note(GetActiveWindow() != MainWindowHandle() && logged ? "report shown" : "no report");
                     W32SI_TypeKey(VK_RETURN);
                 },
                 [] {
                     Note(KV_StackTrace_GetDepth() == depth ? "trace as before" : "trace left");
                     KeepGoing();
                 }});
        })(),
        ::testing::ExitedWithCode(0), "TRACE:.*stage7;report shown;trace as before;stage8;");
}

// In the mode that ignores the click dismissing a shortcut menu, a glyph of no window holds the
// mouse while the menu is open and lets it go at the next idle pass.
TEST(KVF_Menu, TheIgnoreClicksModeHoldsTheMouseOnlyWhileAShortcutMenuIsOpen) {
    RUN_IN_A_FRESH_PROCESS();
    auto holder = [] {
        KVF_Glyph *capturer = KVF_Window::GetMouseCapturer();
        Note(!capturer                           ? "free"
             : capturer->GetParentWindowHandle() ? "held by a window"
                                                 : "held by no window");
    };
    EXPECT_EXIT(([=] {
                    RunMenuProgram({[] {
                                        KVF_RunShortcutMenu_SetIgnoreClicksOutsidePopupMenuMode();
                                        RightClick(MainWindowHandle(), 0.25, 0.25);
                                    },
                                    [=] {
                                        holder();
                                        // A click outside the pop-up closes it.
                                        const POINT p = At(MainWindowHandle(), 0.5, 0.75);
                                        W32SI_Click(p.x, p.y, VK_LBUTTON);
                                    },
                                    [=] {
                                        holder();
                                        KeepGoing();
                                    }});
                })(),
                ::testing::ExitedWithCode(0), "stage7;held by no window;free;stage8;");
}

} // namespace
