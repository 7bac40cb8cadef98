// The case editor's menu bar as the menu object builds it: the menus and items in their order (File
// without Save, the Case menu, the Options sections inside Tools and no Options menu), and the
// object options item's text after an idle refresh with no object whose options can be edited.
#include "Dravik_AppMainMenu.h"

#include "KVF_MenuElement.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace {

std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), size_t(s.GetLength()));
}

// The items in order, each followed by ";" ("!" before a disabled one), a submenu as
// "Name[...]"; groups are flattened.
std::string MenuTexts(const KVF_MenuElement *element) {
    std::string text;
    for (KVF_MenuElement *child = element->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (auto *item = dynamic_cast<KVF_StandardTextMenuElement *>(child))
            text += Str(item->GetText()) + ";";
        else if (auto *submenu = dynamic_cast<KVF_SubmenuParentMenuElement *>(child))
            text += Str(submenu->GetText()) + "[" + MenuTexts(child) + "]";
        else
            text += MenuTexts(child);
    }
    return text;
}

std::string SubmenuTexts(const KVF_MenuElement *root, const std::string &title) {
    for (KVF_MenuElement *child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
        for (KVF_MenuElement *inner = child; inner; inner = inner->GetFirstChild())
            if (auto *submenu = dynamic_cast<KVF_SubmenuParentMenuElement *>(inner)) {
                if (Str(submenu->GetText()) == title)
                    return MenuTexts(submenu);
                break;
            }
        if (auto *submenu = dynamic_cast<KVF_SubmenuParentMenuElement *>(child))
            if (Str(submenu->GetText()) == title)
                return MenuTexts(submenu);
    }
    return "(no " + title + ")";
}

std::string TopLevelTitles(const KVF_MenuElement *element) {
    std::string titles;
    for (KVF_MenuElement *child = element->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (auto *submenu = dynamic_cast<KVF_SubmenuParentMenuElement *>(child))
            titles += Str(submenu->GetText()) + ";";
        else
            titles += TopLevelTitles(child);
    }
    return titles;
}

struct BuiltMenu {
    BuiltMenu() { Menu.Init_Build(); }
    const KVF_MenuElement *Root() const { return Menu.GetRootElement(); }
    Dravik_AppMainMenu Menu;
};

} // namespace

TEST(AppMainMenu, MenuBarReadsFileEditCaseToolsHelpWithoutAnOptionsMenu) {
    BuiltMenu built;
    EXPECT_EQ(TopLevelTitles(built.Root()), "&File;&Edit;&Case;&Tools;&Help;");
}

TEST(AppMainMenu, EachMenuHoldsTheEditorsItemsInOrder) {
    BuiltMenu built;
    struct Case {
        const char *Menu;
        const char *Items;
    };
    const Case cases[] = {
        {"&File",
         "&New...;&Open...;Save &As...;"
         "Import &Flight Operations from Spreadsheet...;Import &Static Operations from Spreadsheet...;"
         "Import A&irspace Operations from Spreadsheet...;Import from Noise &Case File...;"
         "Import from &DAFIF[&Airfield Information...;&Runway(s)...;&VTOL Pad(s)...;&Navigational Aid(s)...;"
         "&Waypoint(s)...;Military &Operations Area(s)...;Military &Training Route(s)...;]"
         "Import IN&M Case...;"
         "Export F&light Operations to Spreadsheet...;Export S&tatic Operations to Spreadsheet...;"
         "&Export Airspace Operations to Spreadsheet...;Export Map to &Bitmap...;"
         "Export &Report to File...;Page Set&up...;Print Pre&view;&Print...;E&xit;"},
        {"&Edit", "&Undo\tCtrl+Z;&Redo\tCtrl+Shift+Z;Cu&t\tCtrl+X;&Copy\tCtrl+C;&Paste\tCtrl+V;&Select All;"
                  "&Delete;"},
        {"&Case", "Edit Case &Options...\tCtrl+O;Edit Object Optio&ns...\tCtrl+N;Chec&k Case\tCtrl+K;"
                  "&Run Case;&Plot;"},
        // The chunk tools, tools and options sections are filled by other units at start-up.
        {"&Tools", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SubmenuTexts(built.Root(), c.Menu), c.Items) << c.Menu;
}

// The items of a menu, each as its mnemonic (a blank for none) and its text, appended to the
// last of the menus; each submenu of it follows as a menu of its own. Groups are flattened.
void CollectMnemonics(const KVF_MenuElement *element, std::vector<std::vector<std::string>> &menus,
                      size_t menu) {
    const auto mnemonic = [](const std::string &text) {
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == '&' && text[i + 1] == '&')
                ++i;
            else if (text[i] == '&')
                return std::string(1, char(std::tolower(static_cast<unsigned char>(text[i + 1]))));
        }
        return std::string(" ");
    };
    for (KVF_MenuElement *child = element->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (auto *item = dynamic_cast<KVF_StandardTextMenuElement *>(child)) {
            menus[menu].push_back(mnemonic(Str(item->GetText())) + " " + Str(item->GetText()));
        } else if (auto *submenu = dynamic_cast<KVF_SubmenuParentMenuElement *>(child)) {
            menus[menu].push_back(mnemonic(Str(submenu->GetText())) + " " + Str(submenu->GetText()));
            menus.emplace_back();
            CollectMnemonics(child, menus, menus.size() - 1);
        } else {
            CollectMnemonics(child, menus, menu);
        }
    }
}

// Every item of the File menu and of its submenu runs at a key of its own: a mnemonic that no
// other item of its menu shares.
TEST(AppMainMenu, EveryFileMenuItemHasAMnemonicOfItsOwn) {
    BuiltMenu built;
    const KVF_MenuElement *file = nullptr;
    for (KVF_MenuElement *child = built.Root()->GetFirstChild(); child && !file;
         child = child->GetNextSibling())
        for (KVF_MenuElement *inner = child; inner && !file; inner = inner->GetFirstChild())
            if (auto *submenu = dynamic_cast<KVF_SubmenuParentMenuElement *>(inner))
                if (Str(submenu->GetText()) == "&File")
                    file = submenu;
    ASSERT_NE(file, nullptr);
    std::vector<std::vector<std::string>> menus(1);
    CollectMnemonics(file, menus, 0);
    ASSERT_EQ(menus.size(), 2u) << "the File menu and its DAFIF submenu";
    for (const std::vector<std::string> &items : menus) {
        std::map<char, std::string> taken;
        for (const std::string &item : items) {
            EXPECT_NE(item[0], ' ') << "no mnemonic:" << item;
            if (item[0] == ' ')
                continue;
            const auto [at, added] = taken.emplace(item[0], item);
            EXPECT_TRUE(added) << item << " shares its mnemonic with " << at->second;
        }
    }
}

TEST(AppMainMenu, OptionsSectionsLieInsideTheToolsMenu) {
    BuiltMenu built;
    using M = KVF_PLUGIN_AppMainMenu;
    EXPECT_EQ(built.Menu.GetSection(M::MenuSection_Options_Submenu),
              built.Menu.GetSection(M::MenuSection_Tools_Submenu));
    EXPECT_EQ(built.Menu.GetSection(M::MenuSection_Options_Sections),
              built.Menu.GetSection(M::MenuSection_Tools_Sections));
    // The chunk tools come first in the Tools menu, the options section after the tools section.
    KVF_MenuElement *sections = built.Menu.GetSection(M::MenuSection_Tools_Sections);
    ASSERT_NE(sections->GetFirstChild(), nullptr);
    EXPECT_EQ(sections->GetFirstChild(), built.Menu.GetChunkToolsMenuGroup());
    EXPECT_EQ(sections->GetFirstChild()->GetNextSibling(), built.Menu.GetSection(M::MenuSection_Tools_Tools));
    EXPECT_EQ(sections->GetFirstChild()->GetNextSibling()->GetNextSibling(),
              built.Menu.GetSection(M::MenuSection_Options_Options));
    // An item a plug-in adds to the options section shows in the Tools menu.
    built.Menu.AddElement(new KVF_StandardTextMenuElement("&Application Options..."),
                          M::MenuSection_Options_Options, M::SectionLocation_Last);
    EXPECT_EQ(SubmenuTexts(built.Root(), "&Tools"), "&Application Options...;");
}

TEST(AppMainMenu, ObjectOptionsItemNamesNoObjectWhenNoneCanBeEdited) {
    BuiltMenu built;
    built.Menu.GetEditObjectOptionsMenuElement()->SetText("stale");
    built.Menu.UpdateDynamicMenuItems();
    EXPECT_EQ(Str(built.Menu.GetEditObjectOptionsMenuElement()->GetText()),
              "Edit Object Optio&ns...\tCtrl+N");
}
