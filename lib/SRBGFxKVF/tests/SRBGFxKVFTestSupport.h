#pragma once
// What the grid-menu tests share: the owner of one grid document, answering the grid menu's
// messages exactly as a grid viewer does; a whole program with the standard plug-ins (so its
// configuration is loaded at start and saved at the end) run in a folder of its own; and the
// user's way of reaching the menu, the dialog in front and its controls.

#include "../../KVF/tests/KVFDialogTestSupport.h"
#include "../../srbgf/tests/SRBGFTestSupport.h"

#include "SRBGFxKVF_SectionTreeTransformation.h"

#include "SRBGF_StreamWriter_SRGFFormat.h"

#include "KVF_MenuElement.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_ApplicationPersonality.h"
#include "KVF_TextEditGlyph.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include "SondrelProgramText.h"
#include "SondrelTempFolder.h"
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace srbgfxkvf_test {
namespace fs = std::filesystem;

// Holds one grid document and answers the grid menu for it; without a document it answers
// nothing, so the items are unavailable.
class GridOwnerGlyph : public KVF_NullDrawableGlyph {
public:
    explicit GridOwnerGlyph(const SRBGF_SectionTreeHandle &document) : Document(document) {}

    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override {
        auto *update =
            dynamic_cast<SRBGFxKVF_SectionTreeTransformation_Apply_CommandUpdateMessage *>(&message);
        if (!secondTry && update && Document.IsNotNull())
            SRBGFxKVF_SectionTreeTransformation_HandleUpdate(*update, Document);
    }
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override {
        auto *command = dynamic_cast<SRBGFxKVF_SectionTreeTransformation_Apply_CommandMessage *>(&message);
        if (!secondTry && command && Document.IsNotNull())
            SRBGFxKVF_SectionTreeTransformation_HandleCommand(*command, Document);
    }

    SRBGF_SectionTreeHandle Document;
};

inline GridOwnerGlyph *&TheOwner() {
    static GridOwnerGlyph *owner = nullptr;
    return owner;
}

inline const char *const RunVariable = "SRBGFXKVF_TEST_RUN";

// The folder of the running program.
inline fs::path ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// 1, 2 ... in a run of the test's own copy; 0 in the test itself.
inline int RunNumber() {
    const char *run = std::getenv(RunVariable);
    return run ? std::atoi(run) : 0;
}

inline std::string FileText(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// True inside a run of the current test in a folder of its own. Called from the test itself, it
// links the test program into a new temporary folder, runs the current test there `runs` times in
// a row (its configuration file, "Generic Application.cfg", lies in the desktop's configuration
// folder inside the temporary folder and stays from one run to the next), expects each run to
// pass, removes the folder and answers false.
inline bool InOwnFolder(int runs = 1) {
    if (RunNumber() > 0)
        return true;
    std::string pattern = sondrel_test::TempPattern("srbgfxkvf-XXXXXX");
    const fs::path root = sondrel_test::MadeTempFolder(pattern);
    const fs::path program = root / "program";
    std::error_code ec;
    fs::create_hard_link(fs::read_symlink("/proc/self/exe"), program, ec);
    if (ec)
        fs::copy_file(fs::read_symlink("/proc/self/exe"), program);
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    for (int run = 1; run <= runs; ++run) {
        const fs::path output = root / ("run" + std::to_string(run) + ".txt");
        const pid_t pid = fork();
        if (pid == 0) {
            setenv(RunVariable, std::to_string(run).c_str(), 1);
            setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
            setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, 1);
            dup2(fd, 2);
            execl(program.c_str(), program.c_str(), filter.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run << ":\n"
                                                                   << FileText(output);
    }
    fs::remove_all(root, ec);
    return false;
}

// The plotter's way: the grid menu's items in a "&Grid" menu of the main menu.
inline void AddGridMenu() {
    auto *grid = new KVF_SubmenuParentMenuElement("&Grid");
    auto *group = new KVF_GroupMenuElement;
    SRBGFxKVF_SectionTreeTransformation_BuildMenu(group);
    grid->Add(group, KVF_MenuElement::AddPosition_LastChild);
    KVF_PLUGIN_GetAppMainMenu()->AddElement(grid, KVF_PLUGIN_AppMainMenu::MenuSection_AppSpecific,
                                            KVF_PLUGIN_AppMainMenu::SectionLocation_Last);
}

// Runs a program with the standard plug-ins whose client owns the grid document of the file (none
// for an empty name), with the grid menu on its menu bar.
inline void RunGridProgram(const std::string &gridFile, std::vector<std::function<void()>> steps) {
    static KVF_PLUGIN_StandardApplicationPersonality personality;
    static std::string file;
    file = gridFile;
    static ProgramScript script;
    script.AtStage4 = [](KVF_Application &app) {
        AddGridMenu();
        SRBGF_SectionTreeHandle document;
        if (!file.empty())
            document = SRBGF_GetSectionTreeHandle(KV_FileName(KV_String(file.c_str())), 0);
        TheOwner() = new GridOwnerGlyph(document);
        app.SetClient(TheOwner());
    };
    steps.push_back(CloseMainWindowFromTheCloseBox);
    script.Steps = std::move(steps);
    CurrentProgramScript() = &script;
    static TestFrameworkOptionsElement frameworkOptions;
    KV_InitializationService::Register(&TraceStage);
    TestApplication app;
    usertest::ScriptedDriver driver(script.Steps);
    app.WinMain(GetModuleHandleA(nullptr), KV_String(), script.ShowCommand);
}

// A grid of ni x nj points of one value, 100 m apart, in the metric test system, in the file the
// name in the programs' form names.
inline void WriteFlatGrid(const std::string &file, double value,
                          KV_Point<double> origin = KV_Point<double>(0, 0)) {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(srbgf_test::MetricCART());
    tree.AddBeforeENDFSection(srbgf_test::Grid("G", 3, 3, 100, origin, srbgf_test::Values(3, 3, value, 0)));
    SRGF_WriteToSRGFFormatFile(KV_FileName(KV_String(file.c_str())), tree, SRGF_StreamWriter_Binary);
}

inline void AltAnd(UINT key) {
    W32SI_PressKey(VK_MENU, TRUE);
    W32SI_TypeKey(key);
    W32SI_PressKey(VK_MENU, FALSE);
    KeepGoing();
}

// The open drop-down's items without their "&", "/" between them, "=grey" after a greyed one.
inline std::string OpenMenuText() {
    const std::vector<HMENU> open = W32SI_GetOpenPopupMenus();
    if (open.empty())
        return "none";
    std::string out;
    for (int i = 0; i < GetMenuItemCount(open.back()); ++i) {
        char text[100] = {};
        GetMenuStringA(open.back(), UINT(i), text, sizeof text, MF_BYPOSITION);
        out += i ? "/" : "";
        for (const char *c = text; *c; ++c)
            if (*c != '&')
                out += *c;
        if (GetMenuState(open.back(), UINT(i), MF_BYPOSITION) & MF_GRAYED)
            out += "=grey";
    }
    return out;
}

// The glyphs of type T in the tree, in child order.
template <class T> void CollectGlyphs(KVF_Glyph *glyph, std::vector<T *> &found) {
    if (T *t = dynamic_cast<T *>(glyph))
        found.push_back(t);
    for (KVF_Glyph *c = glyph->GetFirstChild(); c; c = glyph->GetNextChild(c))
        CollectGlyphs(c, found);
}

template <class T> std::vector<T *> InFrontDialog() {
    std::vector<T *> found;
    if (KVF_DialogBox *dialog = FrontDialog())
        CollectGlyphs(dialog->GetTopLevelGlyph(), found);
    return found;
}

inline KV_RegistryFolder *StoredParameters(const char *folder) {
    return KV_GetApplicationConfigurationRegistry()->GetFolder(folder);
}

} // namespace srbgfxkvf_test
