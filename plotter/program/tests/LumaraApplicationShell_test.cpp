// The plotter's shell: the identity the about box shows, the main-menu sections it changes, and,
// in the running program, the document types it hands the document manager in their order and the
// menus the plot type, the GIS export and the print options add.

#include "Lumara_ApplicationShell.h"

#include "../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_MenuElement.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_DocumentManager.h"
#include "KVF_PLUGIN_DocumentType.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_Window.h"
#include "KVIMGIOxKVF_WriteOptionsTokenInputGlyph.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"
#include "LumaraPlotFileAttribute.h"
#include "Lumara_GridDocument.h"
#include "Lumara_Plot.h"
#include "Lumara_PlotCommands.h"
#include "Lumara_PlotDocumentInstance.h"
#include "Lumara_StandardPlotDocumentViewGlyph.h"
#include "SondrelProgramText.h"
#include "WalkthroughTestSupport.h"

#include <gtest/gtest.h>
#include <w32_kernel.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

LumaraApplicationMetrics TheMetrics;
Lumara_ApplicationPersonality ThePersonality;

void Initialize() {
    using IS = KV_InitializationService;
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    if (IS::GetMostRecentStageStarted() < IS::Stage_InitializeTranslationUnit) {
        IS::PerformStage(IS::Stage_InitializeDefinition);
        IS::PerformStage(IS::Stage_InitializeTranslationUnit);
    }
}

// The texts of a section's items, groups looked through.
void Texts(const KVF_MenuElement *element, std::vector<std::string> &texts) {
    for (KVF_MenuElement *c = element->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (auto *item = dynamic_cast<KVF_StandardTextMenuElement *>(c))
            texts.push_back(Str(item->GetText()));
        else
            Texts(c, texts);
    }
}

std::vector<std::string> SectionTexts(const KVF_PLUGIN_AppMainMenu &menu,
                                      KVF_PLUGIN_AppMainMenu::MenuSectionType s) {
    std::vector<std::string> texts;
    Texts(menu.GetSection(s), texts);
    return texts;
}

TEST(LumaraShell, MetricsNameTheProgramAndItsVersion) {
    EXPECT_EQ(KVF_GetApplicationMetrics(), &TheMetrics);
    EXPECT_EQ(Str(TheMetrics.GetAppName()), "Lumara");
    EXPECT_FLOAT_EQ(TheMetrics.GetAppVersionNumber(), 4.975f);
    EXPECT_EQ(Str(TheMetrics.GetAppVersion()), "4.975");
    EXPECT_EQ(TheMetrics.GetAppBuildNumber(), 829);
    EXPECT_EQ(Str(TheMetrics.GetAppShortDescription()),
              "Application for viewing and editing georeferenced scalar data");
    EXPECT_EQ(TheMetrics.GetAppLongDescription(), TheMetrics.GetAppShortDescription());
    // No copyright line and no logo in the about box.
    EXPECT_TRUE(TheMetrics.GetAppCopyright().IsEmpty());
    EXPECT_TRUE(TheMetrics.Imp_GetCompanyLogoResourceName().IsEmpty());
    EXPECT_EQ(Str(TheMetrics.GetMainIconResourceName()), "aaanLumaraMainIcon");
    EXPECT_EQ(Str(TheMetrics.Imp_GetMainBitmapResourceName()), "Lumara_MainBitmap");
    EXPECT_NE(Str(TheMetrics.GetCompanyLocation()).find(", "), std::string::npos);
}

TEST(LumaraShell, MenuChangesTheExportClipboardAndDeleteSections) {
    Initialize();
    Lumara_AppMainMenu menu(nullptr);
    menu.BuildMenu();
    using M = KVF_PLUGIN_AppMainMenu;
    EXPECT_EQ(SectionTexts(menu, M::MenuSection_File_Export),
              (std::vector<std::string>{"Export to &Bitmap...", "Create &Movie..."}));
    EXPECT_EQ(SectionTexts(menu, M::MenuSection_Edit_Clipboard),
              std::vector<std::string>{"&Copy...\tCtrl+C"});
    EXPECT_TRUE(SectionTexts(menu, M::MenuSection_Edit_Delete).empty());
    const std::vector<std::string> print = SectionTexts(menu, M::MenuSection_File_Print);
    EXPECT_EQ(print, (std::vector<std::string>{"Page Set&up...", "Print Pre&view", "&Print..."}));
}

// Runs the program through WinMain on the headless display from a fresh configuration, one
// script step per idle wait; its exit code.
int32_t RunWholeProgram(ProgramScript &script) {
    // The desktop's configuration folder of this test program's own, emptied: no other test
    // program's configuration is read or replaced.
    const fs::path config = fs::temp_directory_path() / ("lumara-shell-config-" + std::to_string(getpid()));
    fs::remove_all(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("SONDREL_DISPLAY", "headless", 1);
    CurrentProgramScript() = &script;
    static TestFrameworkOptionsElement frameworkOptions;
    KV_InitializationService::Register(&TraceStage);
    TestApplication app;
    usertest::ScriptedDriver driver(script.Steps);
    const int32_t code = app.WinMain(GetModuleHandleA(nullptr), KV_String(), script.ShowCommand);
    fs::remove_all(config);
    return code;
}

// The whole program on the headless display: the document manager holds the plot, grid and map
// formatting scheme types in that order, and the main menu carries what the plot type, the GIS
// export plug-in and the print options add at start-up next to the shell's own sections.
TEST(LumaraShell, TheRunningProgramHasItsDocumentTypesAndMenus) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<std::string> types;
    std::string exportSection, edit, plot, print;
    ProgramScript script;
    script.Steps = {[&] {
                        KVF_PLUGIN_DocumentManagerGlyph *manager = KVF_PLUGIN_GetDocumentManager();
                        for (auto it = manager->GetDocumentTypeIterator(); it.IsValid(); it.Increment())
                            types.push_back(Str(it.Value()->GetName()));
                        using M = KVF_PLUGIN_AppMainMenu;
                        const M *menu = KVF_PLUGIN_GetAppMainMenu();
                        exportSection = MenuTexts(menu->GetSection(M::MenuSection_File_Export));
                        edit = MenuTexts(menu->GetSection(M::MenuSection_Edit_Sections));
                        plot = MenuTexts(menu->GetSection(M::MenuSection_DocTypeSpecific));
                        print = MenuTexts(menu->GetSection(M::MenuSection_File_Print));
                        KeepGoing();
                    },
                    CloseMainWindowFromTheCloseBox};
    EXPECT_EQ(RunWholeProgram(script), 0);

    EXPECT_EQ(types, (std::vector<std::string>{"Plot", "Grid", "Map Formatting Scheme"}));
    EXPECT_EQ(exportSection, "&Export to GIS...;Export to &Bitmap...;Create &Movie...;");
    // Copy is the only editing command; the full-screen item is the framework's full-screen mode.
    EXPECT_EQ(edit, "&Copy...\tCtrl+C;&Full Screen\tCtrl+F11;");
    EXPECT_EQ(plot.substr(0, plot.find("]") + 1),
              "&Plot[&Options...;-;Display Primary &Grid of this Plot;&Display Contour Areas;]");
    EXPECT_EQ(print.substr(0, print.find(';') + 1), "P&rint Options...;");
}

// The sample grid under the name given and the sample plot of it as "plot.lmr" in the folder.
void WriteSamplePlot(const fs::path &folder, const std::string &gridName = "site.grd") {
    const fs::path samples = fs::path(SONDREL_SUITE_DIR) / "lumara";
    fs::copy_file(samples / "Sample Grid - Airport Noise.grd", folder / gridName);
    fs::copy_file(samples / "Sample Plot - Contours.lmr", folder / "plot.lmr");
    {
        // The plot reads the grid beside it, and shows no map (whose files it names relative to
        // the plotter's folder). Changed in the file's text: before the program starts, the map
        // layers' types are not registered, and the plot reader refuses layers it cannot read.
        std::ifstream in(folder / "plot.lmr", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string grid = "<text name='PrimaryGridFilename' value='";
        const size_t at = text.find(grid) + grid.size();
        ASSERT_NE(at, grid.size() - 1);
        text.replace(at, text.find('\'', at) - at, lumara_program_test::PlotFileAttribute(folder / gridName));
        const size_t layers = text.find("<sequence name='Layers'>");
        ASSERT_NE(layers, std::string::npos);
        const size_t end = text.find("</sequence>\n    </folder>", layers);
        text.replace(layers, end + std::string("</sequence>").size() - layers, "<sequence name='Layers'/>");
        std::ofstream(folder / "plot.lmr", std::ios::binary) << text;
    }
}

// "Display Primary Grid of this Plot" opens the plot's grid as a grid document, and "Create Plot of
// This Grid" on that document opens a new plot of it named after the grid: each command reaches the
// other document type through the program's registration.
TEST(LumaraShell, APlotOpensItsGridAndAGridMakesAPlotOfItself) {
    RUN_IN_A_FRESH_PROCESS();
    walktest::TempFolder folder;
    WriteSamplePlot(folder.Path());
    // The default legend form is read once per run, on first use: here, before the program runs,
    // as a plot made in the test would.
    LumaraPlotOptionsSet::GetDefaultLegend_Form();
    auto manager = [] { return KVF_PLUGIN_GetDocumentManager(); };
    std::string gridDocument, newPlot, newPlotGrid;
    ProgramScript script;
    script.Steps = {
        [&] {
            manager()->LoadCommandLineDocument(
                KV_FileName(sondrel_test::ProgramPath(folder / "plot.lmr").c_str()));
            KeepGoing();
        },
        [&] {
            auto *view = dynamic_cast<LumaraStandardPlotDocumentViewGlyph *>(manager()->GetFocusView());
            ASSERT_NE(view, nullptr);
            Lumara_Plot_DisplayPlotsPrimaryGridCommandMessage command;
            view->GetPlotDocumentInstance()->HandleCommand(command, false);
            EXPECT_TRUE(command.IsHandled());
            KeepGoing();
        },
        [&] {
            auto *grid = dynamic_cast<LumaraGridDocumentInstance *>(
                manager()->GetFocusView() ? manager()->GetFocusView()->GetDocumentInstance() : nullptr);
            ASSERT_NE(grid, nullptr);
            gridDocument = Str(grid->GetFileName().GetFileName());
            Lumara_Grid_CreateNewPlotOfThisGridCommandMessage command;
            grid->HandleCommand(command, false);
            EXPECT_TRUE(command.IsHandled());
            KeepGoing();
        },
        [&] {
            auto *view = dynamic_cast<LumaraStandardPlotDocumentViewGlyph *>(manager()->GetFocusView());
            ASSERT_NE(view, nullptr);
            newPlot = Str(view->GetDocumentInstance()->GetFileName().GetFileName());
            newPlotGrid = Str(view->GetPlotDocumentInstance()
                                  ->AccessPlot_ReadOnly()
                                  .AccessPlotOptionsSet_ReadOnly()
                                  .GetPrimaryGridFilename()
                                  .GetFileName());
            KeepGoing();
        },
        CloseMainWindowFromTheCloseBox,
        // No to saving the new plot.
        [] { TypeKeyAndGoOn('N'); }};
    EXPECT_EQ(RunWholeProgram(script), 0);
    EXPECT_EQ(gridDocument, "site.grd");
    EXPECT_EQ(newPlot, "site.lmr");
    EXPECT_EQ(newPlotGrid, "site.grd");
}

std::string Bytes(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// File > Export to Bitmap, chosen from the menu, with the image to write named as the plot's grid
// (a grid file under a name the image format takes): the export is refused with an error naming
// the grid, which stays byte for byte as it was, and no image is said to be written.
TEST(LumaraShell, ExportToBitmapOverTheGridOfThePlotIsRefused) {
    RUN_IN_A_FRESH_PROCESS();
    walktest::TempFolder folder;
    WriteSamplePlot(folder.Path(), "site.png");
    LumaraPlotOptionsSet::GetDefaultLegend_Form();
    const std::string gridBefore = Bytes(folder / "site.png"), plotBefore = Bytes(folder / "plot.lmr");
    static std::vector<std::string> titles, texts;
    static std::string missing;
    const auto exportOver = [](const fs::path &target) -> std::vector<std::function<void()>> {
        return {[] {
                    RunLater([] {
                        using M = KVF_PLUGIN_AppMainMenu;
                        KVF_StandardTextMenuElement *item = nullptr;
                        for (KVF_MenuElement *c = KVF_PLUGIN_GetAppMainMenu()
                                                      ->GetSection(M::MenuSection_File_Export)
                                                      ->GetFirstChild();
                             c; c = c->GetNextSibling())
                            if (auto *i = dynamic_cast<KVF_StandardTextMenuElement *>(c);
                                i && Str(i->GetText()) == "Export to &Bitmap...")
                                item = i;
                        if (!item) {
                            missing = "no Export to Bitmap item";
                            return;
                        }
                        // As a click on the item sends it to the main window.
                        KVF_Window *main = KVF_Window::GetFocusWindow();
                        PostMessageA(main->GetWindowHandle(), WM_COMMAND,
                                     MAKEWPARAM(static_cast<WORD>(item->GetMenuID()), 0), 0);
                    });
                    KeepGoing();
                },
                // The export's options: the image file named as the target, then OK.
                [target] {
                    std::vector<KVIMGIOxKVF_WriteOptionsTokenInputGlyph *> inputs;
                    if (KVF_DialogBox *d = FrontDialog())
                        FindAll(d->GetClientGlyph(), inputs);
                    if (inputs.empty())
                        missing = "no file field";
                    else {
                        KVIMGIO_WriteOptionsToken token = inputs[0]->GetValue();
                        token.SetFileName(KV_FileName(sondrel_test::ProgramPath(target).c_str()));
                        inputs[0]->SetValue(token);
                    }
                    TypeKeyAndGoOn(VK_RETURN);
                },
                // What the program says then, answered with Enter.
                [] {
                    KVF_DialogBox *d = FrontDialog();
                    titles.push_back(d ? Str(d->GetTitle()) : "<none>");
                    std::vector<KVF_SimpleBreakingTextDisplayGlyph *> shown;
                    if (d)
                        FindAll(d->GetClientGlyph(), shown);
                    texts.push_back(shown.empty() ? "<none>" : Str(shown[0]->GetText()));
                    TypeKeyAndGoOn(VK_RETURN);
                }};
    };
    ProgramScript script;
    script.Steps = {[&] {
        KVF_PLUGIN_GetDocumentManager()->LoadCommandLineDocument(
            KV_FileName(sondrel_test::ProgramPath(folder / "plot.lmr").c_str()));
        KeepGoing();
    }};
    for (auto &step : exportOver(folder / "site.png"))
        script.Steps.push_back(step);
    script.Steps.push_back(CloseMainWindowFromTheCloseBox);
    EXPECT_EQ(RunWholeProgram(script), 0);
    EXPECT_EQ(missing, "");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_NE(titles[0].find("Output File Is an Input"), std::string::npos) << titles[0];
    EXPECT_EQ(texts[0],
              "The output file \"" + sondrel_test::ProgramPath(folder / "site.png") +
                  "\" is also the plot's grid file; it is left as it was.  Name another output file.");
    EXPECT_EQ(Bytes(folder / "site.png"), gridBefore);
    EXPECT_EQ(Bytes(folder / "plot.lmr"), plotBefore);
}

} // namespace
