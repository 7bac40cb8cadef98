// The contact record on the headless display: the welcome dialog of the first start, which marks
// itself shown and saves the configuration store at once whether confirmed or cancelled, and the
// "Contact Information" page of the options dialog, which loads, saves and restores the record.

#include "../../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_ContactInfo.h"
#include "Dravik_ContactInfoInputGlyph.h"
#include "Dravik_ContactInfoWelcomeDialog.h"

#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Exception.h"
#include "KV_InitializationService.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// A path of the system as the programs name it.
KV_FileName Name(const std::filesystem::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

// The configuration store of the test program, kept in a folder of the test's own.
class TestStorePlugin : public KVF_PLUGIN_ApplicationConfigurationRegistryPlugin {
public:
    static fs::path File() {
        static const fs::path file = [] {
            const fs::path folder =
                fs::temp_directory_path() / ("dravik_contact_" + std::to_string(getpid()));
            fs::remove_all(folder);
            fs::create_directories(folder);
            return folder / "Dravik.cfg";
        }();
        return file;
    }
    KV_FileName GetConfigurationRegistryFilename() const override { return Name(File()); }
};

void StoreStages(KV_InitializationService::StageType stage) {
    static TestStorePlugin plugin;
    plugin.Initialize(stage);
}

std::vector<std::string> Notes;

Dravik_ContactInfoInputGlyph *Entries(KVF_Glyph *root);

class OptionsDialog : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    OptionsDialog() : KVF_PLUGIN_OptionsHierarchyDialogBox("Options") {
        for (auto it = KVF_PLUGIN_ApplicationOptionsDialogBoxGetRegisteredPageTypes(); it.IsValid();
             it.Increment())
            AddPage(it.Value()->CreateEditPage());
        SetInitialPage("Contact Information");
    }
};

void OpenOptions() {
    RunLater([] {
        OptionsDialog dialog;
        try {
            dialog.Run();
            Notes.push_back("ok");
        } catch (const KV_CancelCurrentOperationException &) {
            Notes.push_back("cancel");
        }
        KeepGoing();
    });
}

// The current page's label and the entries' record as its description reads.
void NotePage() {
    auto *dialog = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page = dialog ? dialog->GetCurrentPage() : nullptr;
    Dravik_ContactInfoInputGlyph *entries = page ? Entries(page->GetClient()) : nullptr;
    Notes.push_back(page ? Str(page->GetPageLabel()) : "no page");
    if (entries)
        Notes.push_back("[" + Str(entries->GetValue().GetContactInformationDescription()) + "]");
    KeepGoing();
}

// The folder of the contact record in the store as the file on disk holds it now.
KV_RegistryFolder TopicOnDisk() {
    KV_RegistryFolder root;
    if (fs::exists(TestStorePlugin::File()))
        KVXREG_LoadFolderFromFileInXMLFormat(
            Name(TestStorePlugin::File()), root,
            KVF_PLUGIN_ApplicationConfigurationRegistryPlugin::DocumentTypeName,
            KV_UID(KVF_PLUGIN_ApplicationConfigurationRegistryPlugin::DocumentTypeUID));
    KV_RegistryFolder topic;
    if (const KV_RegistryFolder *named = root.GetFolderIfExists("NamedTopics"))
        if (const KV_RegistryFolder *mine = named->GetFolderIfExists("DefaultContactInfo"))
            topic = *mine;
    return topic;
}

void NoteDisk() {
    const KV_RegistryFolder topic = TopicOnDisk();
    Notes.push_back(
        std::string("disk: initialized=") + (KV_GetBool(&topic, "Initialized", false) ? "1" : "0") +
        " name=" + Str(Dravik_GetContactInfo(&topic, "ContactInfo", Dravik_ContactInfo()).GetName()));
    KeepGoing();
}

void Ask() {
    RunLater([] {
        Dravik_QueryForInitialDefaultContactInfoIfNecessary();
        Notes.push_back("returned");
        KeepGoing();
    });
}

void Screenshot(const char *name) {
    fs::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
    W32SI_SaveScreenPng(((std::string(SONDREL_BINARY_DIR) + "/demo/") + name).c_str(), nullptr);
    KeepGoing();
}

void NoteFrontDialog() {
    KVF_DialogBox *dialog = FrontDialog();
    Notes.push_back(dialog ? "dialog: " + Str(dialog->GetTitle()) : "no dialog");
    KeepGoing();
}

Dravik_ContactInfoInputGlyph *Entries(KVF_Glyph *root) {
    std::vector<Dravik_ContactInfoInputGlyph *> found;
    FindAll(root, found);
    return found.empty() ? nullptr : found[0];
}

void ClickInto(KVF_Glyph *glyph) {
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
}

// Types at the end of the Name entry.
void TypeName(KVF_Glyph *root, const char *text) {
    Dravik_ContactInfoInputGlyph *entries = Entries(root);
    ClickInto(entries->Control_Name);
    W32SI_TypeKey(VK_END);
    W32SI_TypeText(text);
    KeepGoing();
}

void ClickButton(KVF_Glyph *root, const std::string &text) {
    std::vector<KVF_StandardTextButtonGlyph *> buttons;
    FindAll(root, buttons);
    for (KVF_StandardTextButtonGlyph *b : buttons)
        if (Str(KV_Strip(b->GetText(), Strip_Both, ' ')) == text) {
            ClickInto(b);
            break;
        }
    KeepGoing();
}

KVF_Glyph *MakeClient() {
    EnsureFrameworkInitialized();
    return new PlacingRecorder;
}

// The record the program read at start-up, made here for the options page.
KVF_Glyph *MakeClientWithARecord() {
    Dravik_ContactInfo info;
    info.SetName("B. Planner");
    info.SetCity("Springfield");
    info.SetPostalCode("12345");
    info.SetNotes("Desk 4");
    Dravik_GetDefaultContactInfo() = info;
    return MakeClient();
}

// The store's file is removed once the program has ended and written it a last time.
int RunWithTheStore(std::vector<std::function<void()>> steps) {
    KV_InitializationService::Register(StoreStages);
    const int exitCode = RunProgramHere(MakeClient, std::move(steps));
    fs::remove_all(TestStorePlugin::File().parent_path());
    return exitCode;
}
} // namespace

TEST(ContactInfoDialogs, TheWelcomeDialogAsksOnceAndSavesTheStoreAtOnce) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    RunWithTheStore({Ask, NoteFrontDialog, [] { Screenshot("dravik-welcome-dialog.png"); },
                     [] { TypeName(FrontDialog()->GetClientGlyph(), "A. Analyst"); },
                     [] { ClickButton(KVF_Window::GetFocusWindow()->GetTopLevelGlyph(), "&OK"); }, NoteDisk,
                     Ask, NoteFrontDialog});
    EXPECT_EQ(Joined(Notes),
              "dialog: Welcome to Dravik returned disk: initialized=1 name=A. Analyst returned no dialog");
    EXPECT_EQ(Str(Dravik_GetDefaultContactInfo().GetName()), "A. Analyst");
}

TEST(ContactInfoDialogs, CancellingTheWelcomeDialogStillMarksItShown) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    RunWithTheStore({Ask, [] { TypeName(FrontDialog()->GetClientGlyph(), "Someone"); },
                     [] { TypeKeyAndGoOn(VK_ESCAPE); }, NoteDisk, Ask, NoteFrontDialog});
    EXPECT_EQ(Joined(Notes), "returned disk: initialized=1 name= returned no dialog");
    EXPECT_EQ(Dravik_GetDefaultContactInfo().GetName().GetLength(), 0);
}

TEST(ContactInfoDialogs, TheOptionsPageLoadsAndOKSavesTheRecord) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    RunProgramHere(MakeClientWithARecord,
                   {OpenOptions, NotePage, [] { Screenshot("dravik-contact-information-page.png"); },
                    [] { TypeName(FrontDialog()->GetClientGlyph(), " Jr."); },
                    [] { ClickButton(KVF_Window::GetFocusWindow()->GetTopLevelGlyph(), "OK"); }});
    EXPECT_EQ(Joined(Notes), "Contact Information [B. Planner\nSpringfield 12345\n\nDesk 4\n] ok");
    EXPECT_EQ(Str(Dravik_GetDefaultContactInfo().GetName()), "B. Planner Jr.");
    EXPECT_EQ(Str(Dravik_GetDefaultContactInfo().GetNotes()), "Desk 4");
}

TEST(ContactInfoDialogs, CancelOnTheOptionsPageRestoresTheRecord) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    RunProgramHere(MakeClientWithARecord,
                   {OpenOptions, [] { TypeName(FrontDialog()->GetClientGlyph(), "X"); },
                    [] { TypeKeyAndGoOn(VK_ESCAPE); }});
    EXPECT_EQ(Joined(Notes), "cancel");
    EXPECT_EQ(Str(Dravik_GetDefaultContactInfo().GetName()), "B. Planner");
}

// On a small screen, at either resolution, the welcome dialog is laid out to fit: it lies on the
// screen and every field lies whole inside its client area (the Zip field at the end of a wide
// row is the one the screen's edge would cut).
struct SmallScreen {
    int width, height, dpi;
};

class WelcomeDialogOnASmallScreen : public ::testing::TestWithParam<SmallScreen> {};

TEST_P(WelcomeDialogOnASmallScreen, EveryFieldLiesInsideTheDialog) {
    RUN_IN_A_FRESH_PROCESS();
    const SmallScreen screen = GetParam();
    ASSERT_TRUE(W32SI_SetScreenDevice(screen.width, screen.height, 32, screen.dpi));
    struct Restore {
        ~Restore() { W32SI_SetScreenDevice(1920, 1080, 32, 96); }
    } restore;
    Notes.clear();
    std::vector<std::string> outside;
    RECT client{}, window{};
    auto measure = [&] {
        KVF_DialogBox *dialog = FrontDialog();
        ASSERT_NE(dialog, nullptr);
        const HWND hwnd = KVF_Window::GetFocusWindow()->GetWindowHandle();
        GetWindowRect(hwnd, &window);
        GetClientRect(hwnd, &client);
        POINT topLeft{client.left, client.top}, bottomRight{client.right, client.bottom};
        ClientToScreen(hwnd, &topLeft);
        ClientToScreen(hwnd, &bottomRight);
        client = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
        Dravik_ContactInfoInputGlyph *entries = Entries(dialog->GetClientGlyph());
        ASSERT_NE(entries, nullptr);
        const struct {
            const char *name;
            KVF_Glyph *field;
        } fields[] = {{"Name", entries->Control_Name},
                      {"Position", entries->Control_Position},
                      {"Organization", entries->Control_Organization},
                      {"Address", entries->Control_Address},
                      {"City", entries->Control_City},
                      {"State", entries->Control_State},
                      {"PostalCode", entries->Control_PostalCode},
                      {"Country", entries->Control_Country},
                      {"Telephone", entries->Control_Telephone},
                      {"Fax", entries->Control_Fax},
                      {"Email", entries->Control_Email},
                      {"Notes", entries->Control_Notes}};
        for (const auto &f : fields) {
            const KVF_Rectangle r = f.field->GlyphToScreen(f.field->GetBorderRect());
            const bool inside = r.width > 0 && r.x >= client.left && r.y >= client.top &&
                                r.x + r.width <= client.right && r.y + r.height <= client.bottom;
            if (!inside)
                outside.push_back(std::string(f.name) + " at " + std::to_string(r.x) + "," +
                                  std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                                  std::to_string(r.height));
        }
        KeepGoing();
    };
    RunWithTheStore({Ask, measure, [] { TypeKeyAndGoOn(VK_ESCAPE); }});
    EXPECT_GE(window.left, 0);
    EXPECT_GE(window.top, 0);
    EXPECT_LE(window.right, screen.width);
    EXPECT_LE(window.bottom, screen.height);
    EXPECT_EQ(Joined(outside), "") << "client area " << client.left << "," << client.top << " - "
                                   << client.right << "," << client.bottom;
}

INSTANTIATE_TEST_SUITE_P(Screens, WelcomeDialogOnASmallScreen,
                         ::testing::Values(SmallScreen{1024, 768, 96}, SmallScreen{2048, 1536, 192}),
                         [](const ::testing::TestParamInfo<SmallScreen> &screen) {
                             return std::to_string(screen.param.width) + "x" +
                                    std::to_string(screen.param.height) + "at" +
                                    std::to_string(screen.param.dpi) + "dpi";
                         });
