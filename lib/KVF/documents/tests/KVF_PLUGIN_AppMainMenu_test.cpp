// The application main menu: the 34-section skeleton with the standard items, elements added to
// sections at the four locations, refused calls that report and add nothing, a subclass filling one
// section, the menu's life across the stages, and the menu bar of a whole program.

#include "KVFHostTestSupport.h"
#include "KVFTestSupport.h"
#include "KVF_DebugMenu.h"
#include "KVF_PLUGIN_AppMainMenu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using Menu = KVF_PLUGIN_AppMainMenu;

// Turns an element into a short string so that whole menus can be compared as lists. A submenu
// gives "sub:&File", and a text item gives its raw text with the ampersand and the tab before the
// shortcut. Whatever matches none of the casts is called "group", so a new kind of element would
// show up under that name too.
std::string Describe(KVF_MenuElement *e) {
    if (auto *submenu = dynamic_cast<KVF_SubmenuParentMenuElement *>(e))
        return "sub:" + Str(submenu->GetText());
    if (auto *text = dynamic_cast<KVF_StandardTextMenuElement *>(e))
        return Str(text->GetText());
    if (dynamic_cast<KVF_SeparatedGroupMenuElement *>(e))
        return "separated";
    return "group";
}

// Goes one level deep only. A null element gives an empty list, the same as an element without
// children.
std::vector<std::string> Children(KVF_MenuElement *e) {
    std::vector<std::string> out;
    for (KVF_MenuElement *c = e ? e->GetFirstChild() : nullptr; c; c = c->GetNextSibling())
        out.push_back(Describe(c));
    return out;
}

using Texts = std::vector<std::string>;

// The developer setting as a test gives it, and as it was once the test is done.
class DebugMenuSetting {
public:
    // A null value removes the variable, while an empty string sets it to nothing. The tests tell
    // these two apart.
    explicit DebugMenuSetting(const char *value) {
        // Read before the change and copied into a string, because the pointer from getenv may no
        // longer hold the old value after setenv or unsetenv.
        if (const char *was = std::getenv(KVF_DebugMenuEnvironmentVariable))
            Was = was;
        if (value)
            setenv(KVF_DebugMenuEnvironmentVariable, value, 1);
        else
            unsetenv(KVF_DebugMenuEnvironmentVariable);
    }
    // Settings may be nested as long as they end in reverse order. In a BuiltMenu test that sets
    // "1", the inner object first puts back the unset state, and the fixture's object then puts
    // back what the user had.
    ~DebugMenuSetting() {
        if (Was)
            setenv(KVF_DebugMenuEnvironmentVariable, Was->c_str(), 1);
        else
            unsetenv(KVF_DebugMenuEnvironmentVariable);
    }

private:
    // Empty when the variable was not set, which differs from being set to an empty string.
    std::optional<std::string> Was;
};

// One row of the expected menu: the section, its own element as Describe names it, and that
// element's direct children.
struct SectionCase {
    Menu::MenuSectionType Section;
    const char *Described;
    Texts Children;
};

// Every section as built, with its children; empty sections are left for plug-ins and programs.
const SectionCase SectionCases[] = {
    {Menu::MenuSection_Root,
     "group",
     {"group", "group", "group", "group", "group", "group", "group", "group", "group"}},
    {Menu::MenuSection_File, "group", {"sub:&File"}},
    {Menu::MenuSection_File_Submenu, "sub:&File", {"separated"}},
    {Menu::MenuSection_File_Sections, "separated", {"group", "group", "group", "group", "group"}},
    {Menu::MenuSection_File_FileManipulation, "group", {}},
    {Menu::MenuSection_File_Import, "group", {}},
    {Menu::MenuSection_File_Export, "group", {}},
    {Menu::MenuSection_File_Print, "group", {"Page Set&up...", "Print Pre&view", "&Print..."}},
    {Menu::MenuSection_File_Exit, "group", {"E&xit"}},
    {Menu::MenuSection_Edit, "group", {"sub:&Edit"}},
    {Menu::MenuSection_Edit_Submenu, "sub:&Edit", {"separated"}},
    {Menu::MenuSection_Edit_Sections, "separated", {"group", "group", "group", "group"}},
    {Menu::MenuSection_Edit_Undo, "group", {}},
    {Menu::MenuSection_Edit_Clipboard,
     "group",
     {"Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "&Select All"}},
    {Menu::MenuSection_Edit_Delete, "group", {"&Delete"}},
    {Menu::MenuSection_Edit_FullScreenMode, "group", {}},
    {Menu::MenuSection_AppSpecific, "group", {}},
    {Menu::MenuSection_DocTypeSpecific, "group", {}},
    {Menu::MenuSection_ViewSpecific, "group", {}},
    {Menu::MenuSection_Options, "group", {"sub:&Options"}},
    {Menu::MenuSection_Options_Submenu, "sub:&Options", {"separated"}},
    {Menu::MenuSection_Options_Sections, "separated", {"group"}},
    {Menu::MenuSection_Options_Options, "group", {}},
    {Menu::MenuSection_Tools, "group", {"sub:&Tools"}},
    {Menu::MenuSection_Tools_Submenu, "sub:&Tools", {"separated"}},
    {Menu::MenuSection_Tools_Sections, "separated", {"group"}},
    {Menu::MenuSection_Tools_Tools, "group", {}},
    {Menu::MenuSection_Windows, "group", {}},
    {Menu::MenuSection_Help, "group", {"sub:&Help"}},
    {Menu::MenuSection_Help_Submenu, "sub:&Help", {"separated"}},
    {Menu::MenuSection_Help_Sections, "separated", {"group", "group", "group"}},
    // Without a help file beside the program the help items are left out.
    {Menu::MenuSection_Help_Help, "group", {}},
    // A user's menu has no Debug submenu: its tools end the program on one click.
    {Menu::MenuSection_Help_Debug, "group", {}},
    {Menu::MenuSection_Help_About, "group", {}},
};

// Gives each test a freshly built menu as an ordinary user would see it, with the developer
// setting removed while the test runs.
class BuiltMenu : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureFrameworkInitialized();
        // The members are constructed before SetUp runs, so the setting is already removed when
        // the menu is built.
        TheMenu.Init_Build();
    }
    // Without this, a developer who has the variable set would get a Debug submenu, and the empty
    // Help_Debug row of the table would fail.
    DebugMenuSetting UsersSetting{nullptr};
    Menu TheMenu{nullptr};
};

// The Debug submenu, with every tool, is there only when the developer setting asks for it.
TEST(KVF_PLUGIN_AppMainMenu, TheDebugSubmenuIsThereOnlyWhenADeveloperAsksForIt) {
    EnsureFrameworkInitialized();
    // Unset, empty and "0" all mean no; "1" and "yes" mean yes.
    const struct {
        const char *Value;
        Texts Debug;
    } cases[] = {{nullptr, {}}, {"", {}}, {"0", {}}, {"1", {"sub:Debug"}}, {"yes", {"sub:Debug"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Value ? c.Value : "(unset)");
        // Has to stand before Init_Build, which decides whether the submenu is made. It ends with
        // each pass of the loop, so no case sees the value of the one before.
        DebugMenuSetting setting(c.Value);
        Menu menu(nullptr);
        menu.Init_Build();
        KVF_MenuElement *section = menu.GetSection(Menu::MenuSection_Help_Debug);
        EXPECT_EQ(Children(section), c.Debug);
        if (!c.Debug.empty()) {
            // Two steps down: the section's first child is the Debug submenu, and that submenu's
            // first child is the group that holds the entries.
            KVF_MenuElement *entries = section->GetFirstChild()->GetFirstChild();
            ASSERT_NE(entries, nullptr);
            EXPECT_EQ(Children(entries).front(), "&Display System Information...");
            EXPECT_EQ(Children(entries).back(), "sub:Error Generation");
        }
    }
}

TEST_F(BuiltMenu, EverySectionHoldsItsElementWithTheStandardItems) {
    // A section added to the enumeration stops the build until the table has a row for it. The
    // count alone would not notice one section listed twice.
    static_assert(std::size(SectionCases) == Menu::MenuSection_NumMenuSections);
    for (const SectionCase &c : SectionCases) {
        KVF_MenuElement *section = TheMenu.GetSection(c.Section);
        ASSERT_NE(section, nullptr) << c.Section;
        EXPECT_EQ(Describe(section), c.Described) << c.Section;
        EXPECT_EQ(Children(section), c.Children) << c.Section;
    }
    // Item sections sit in their separated group in table order.
    EXPECT_EQ(TheMenu.GetSection(Menu::MenuSection_File_Sections)->GetFirstChild(),
              TheMenu.GetSection(Menu::MenuSection_File_FileManipulation));
    // The Debug section is there as an empty group even without the developer setting, so it can
    // still be found and still has its place before About.
    EXPECT_EQ(TheMenu.GetSection(Menu::MenuSection_Help_Debug)->GetNextSibling(),
              TheMenu.GetSection(Menu::MenuSection_Help_About));
    // The placeholders stand between Edit and Options, the Window menu's before Help.
    KVF_MenuElement *root = TheMenu.GetSection(Menu::MenuSection_Root);
    // Compares the elements themselves, because all nine children of the root are described as
    // "group" and two that had changed places would look the same as text.
    std::vector<KVF_MenuElement *> order;
    for (KVF_MenuElement *c = root->GetFirstChild(); c; c = c->GetNextSibling())
        order.push_back(c);
    EXPECT_EQ(order, (std::vector<KVF_MenuElement *>{TheMenu.GetSection(Menu::MenuSection_File),
                                                     TheMenu.GetSection(Menu::MenuSection_Edit),
                                                     TheMenu.GetSection(Menu::MenuSection_AppSpecific),
                                                     TheMenu.GetSection(Menu::MenuSection_DocTypeSpecific),
                                                     TheMenu.GetSection(Menu::MenuSection_ViewSpecific),
                                                     TheMenu.GetSection(Menu::MenuSection_Options),
                                                     TheMenu.GetSection(Menu::MenuSection_Tools),
                                                     TheMenu.GetSection(Menu::MenuSection_Windows),
                                                     TheMenu.GetSection(Menu::MenuSection_Help)}));
}

// Describes where a new element should turn up, seen from inside the Debug section and from the
// group around it.
struct LocationCase {
    Menu::SectionLocationType Location;
    Texts Debug;  // the Debug section's children
    Texts Around; // the children of the Help menu's separated group
};

// Debug is the middle one of the three Help sections. An element placed before it therefore comes
// second in the surrounding group and one placed after it comes third, while First and Last leave
// that group unchanged.
const LocationCase LocationCases[] = {
    {Menu::SectionLocation_First, {"new", "sub:Debug"}, {"group", "group", "group"}},
    {Menu::SectionLocation_Last, {"sub:Debug", "new"}, {"group", "group", "group"}},
    {Menu::SectionLocation_Before, {"sub:Debug"}, {"group", "new", "group", "group"}},
    {Menu::SectionLocation_After, {"sub:Debug"}, {"group", "group", "new", "group"}},
};

TEST_F(BuiltMenu, AnElementGoesInsideOrBesideItsSectionAsTheLocationSays) {
    // Gives the Debug section a child. In an empty section First and Last would both produce just
    // "new" and could not be told apart.
    DebugMenuSetting developer("1");
    for (const LocationCase &c : LocationCases) {
        // A new menu for each case, so the element added by one does not show up in the lists of
        // the next.
        Menu menu(nullptr);
        menu.Init_Build();
        menu.AddElement(new KVF_StandardTextMenuElement("new"), Menu::MenuSection_Help_Debug, c.Location);
        EXPECT_EQ(Children(menu.GetSection(Menu::MenuSection_Help_Debug)), c.Debug) << c.Location;
        EXPECT_EQ(Children(menu.GetSection(Menu::MenuSection_Help_Sections)), c.Around) << c.Location;
    }
}

// Section and location are kept as plain integers so that a row can hold values outside the
// enumerations; the test casts them at the call.
struct RefusalCase {
    const char *Name;
    bool NullElement;
    int32_t Section;
    int32_t Location;
    const char *Reported;
};

// Lets GoogleTest show a failing case by its name. Without it the parameter would be printed as
// raw bytes.
std::ostream &operator<<(std::ostream &os, const RefusalCase &c) {
    return os << c.Name;
}

// The last column is a piece of the text the assertion reports, so rewording an assertion means
// changing it here as well. Sections run from 0 to 33, which makes 34 the first number past the
// end. A negative section is caught by a different check and reports different text.
const RefusalCase RefusalCases[] = {
    {"NullElement", true, Menu::MenuSection_Tools_Tools, Menu::SectionLocation_Last, "NewElement"},
    {"SectionPastTheTable", false, 34, Menu::SectionLocation_Last,
     "MenuSection < MenuSection_NumMenuSections"},
    {"NegativeSection", false, -1, Menu::SectionLocation_Last, "Index >= 0 and Index < N"},
    {"UnknownLocation", false, Menu::MenuSection_Tools_Tools, 4, "false"},
};

class KVF_PLUGIN_AppMainMenuRefusal : public ::testing::TestWithParam<RefusalCase> {};

// The refused element is deleted (the sanitizer's leak check would see it otherwise).
TEST_P(KVF_PLUGIN_AppMainMenuRefusal, IsReportedAndAddsNothing) {
    EnsureFrameworkInitialized();
    Menu menu(nullptr);
    menu.Init_Build();
    const RefusalCase &c = GetParam();
    // Only the call itself is inside the lambda, so reports from building the menu cannot be
    // mistaken for the refusal.
    const std::string reported = ReportedAssertions([&] {
        menu.AddElement(c.NullElement ? nullptr : new KVF_StandardTextMenuElement("new"),
                        Menu::MenuSectionType(c.Section), Menu::SectionLocationType(c.Location));
    });
    EXPECT_NE(reported.find(c.Reported), std::string::npos) << reported;
    EXPECT_TRUE(Children(menu.GetSection(Menu::MenuSection_Tools_Tools)).empty());
}

// GoogleTest builds test names from these, so each Name must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, KVF_PLUGIN_AppMainMenuRefusal, ::testing::ValuesIn(RefusalCases),
                         [](const auto &param) { return std::string(param.param.Name); });

// Init_Build is not called here, so the section has no element yet. GetSection reports that and
// gives null; it does not build the menu on demand.
TEST(KVF_PLUGIN_AppMainMenu, ASectionNotBuiltYetIsReported) {
    Menu menu(nullptr);
    KVF_MenuElement *section = nullptr;
    const std::string reported =
        ReportedAssertions([&] { section = menu.GetSection(Menu::MenuSection_Edit); });
    EXPECT_NE(reported.find("Sections [MenuSection]"), std::string::npos) << reported;
    EXPECT_EQ(section, nullptr);
}

class ToolsMenu : public Menu {
public:
    ToolsMenu() : Menu(nullptr) {}
    // Init_Build calls this while it fills the menu, and the section passed in is the one the test
    // reads back as Tools_Tools.
    void AddTools_ToolsMenuSection(KVF_MenuElement *section) override {
        section->Add(new KVF_StandardTextMenuElement("&Measure"), KVF_MenuElement::AddPosition_LastChild);
    }
};

// Checks the subclass against the same table as the plain menu, leaving out the one row it
// changes. The rows above it still match because Children does not look further down than one
// level.
TEST_F(BuiltMenu, ASubclassFillingOneSectionLeavesTheOthersAsTheyAre) {
    ToolsMenu tools;
    tools.Init_Build();
    EXPECT_EQ(Children(tools.GetSection(Menu::MenuSection_Tools_Tools)), Texts{"&Measure"});
    for (const SectionCase &c : SectionCases) {
        if (c.Section != Menu::MenuSection_Tools_Tools) {
            EXPECT_EQ(Children(tools.GetSection(c.Section)), c.Children) << c.Section;
        }
    }
}

// Calls the stages by hand and watches the global menu pointer: null before the menu is made, set
// while it lives and null again after the last stage.
TEST(KVF_PLUGIN_AppMainMenuPlugin, TheMenuLivesFromStageTwoToStageThirteen) {
    EnsureFrameworkInitialized();
    KVF_PLUGIN_AppMainMenuPlugin plugin;
    EXPECT_EQ(KVF_PLUGIN_GetAppMainMenu(), nullptr);
    plugin.Initialize(KV_InitializationService::Stage_InitializeDefinition);
    // The first stage must not make the menu yet.
    EXPECT_EQ(KVF_PLUGIN_GetAppMainMenu(), nullptr);
    plugin.Initialize(KV_InitializationService::Stage_InitializeTranslationUnit);
    ASSERT_NE(KVF_PLUGIN_GetAppMainMenu(), nullptr);
    // The debugging service's hook puts a debug menu at the right end of the bar.
    ASSERT_NE(KV_Debug_AddDebugMenuCallback, nullptr);
    // Called through the hook, as the debugging service would do it. The check before it stops the
    // test if no hook was installed, since calling a null one would crash.
    KV_Debug_AddDebugMenuCallback(new KVF_SubmenuParentMenuElement("Developer"));
    EXPECT_EQ(Children(KVF_PLUGIN_GetAppMainMenu()->GetSection(Menu::MenuSection_Root)).back(),
              "sub:Developer");
    plugin.Initialize(KV_InitializationService::Stage_DeinitializeDefinition);
    EXPECT_EQ(KVF_PLUGIN_GetAppMainMenu(), nullptr);
    // The hook can still be called after the menu has gone. A late call has to report the missing
    // menu and must not touch the old one.
    const std::string reported =
        ReportedAssertions([] { KV_Debug_AddDebugMenuCallback(new KVF_SubmenuParentMenuElement("Late")); });
    EXPECT_NE(reported.find("AppMainMenu"), std::string::npos) << reported;
}

// Runs a whole program twice, with and without a menu of its own, and compares the titles on the
// bar. The second run shows that empty placeholder sections leave neither a gap nor a title
// behind.
TEST(KVF_PLUGIN_AppMainMenuPlugin, TheMenuBarShowsAProgramsMenuBetweenEditAndOptions) {
    HostFolder host;
    ASSERT_EQ(host.Run({"extra-menu", "report"}), 0);
    // The report gives the bar as one string with a stroke between the titles, so this single
    // comparison checks both the titles and their order.
    EXPECT_EQ(host.Reported("menubar"), Texts{"&File|&Edit|&Extra|&Options|&Tools|&Help"});
    ASSERT_EQ(host.Run({"report"}), 0);
    EXPECT_EQ(host.Reported("menubar"), Texts{"&File|&Edit|&Options|&Tools|&Help"});
}

} // namespace
