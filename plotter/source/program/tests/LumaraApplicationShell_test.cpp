// The plotter's shell: the identity the about box shows, the three main-menu sections it changes,
// and the document types it hands the document manager, in their order and without the
// framework's generic type.

#include "Lumara_ApplicationShell.h"

#include "KVF_MenuElement.h"
#include "KVF_PLUGIN_DocumentManager.h"
#include "KVF_PLUGIN_DocumentType.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"

#include <gtest/gtest.h>
#include <w32_kernel.h>

#include <string>
#include <vector>

namespace {

std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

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

// The framework's start-up up to "Initialize Package", where the personality adds the types to the
// document manager its document-view plug-in made.
TEST(LumaraShell, AddsTheGridAndSchemeTypesAfterThePlotType) {
    Initialize();
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializePackage);
    KVF_PLUGIN_DocumentManagerGlyph *manager = KVF_PLUGIN_GetDocumentManager();
    ASSERT_TRUE(manager);
    std::vector<std::string> names;
    for (auto it = manager->GetDocumentTypeIterator(); it.IsValid(); it.Increment())
        names.push_back(Str(it.Value()->GetName()));
    // The plot type joins first through Lumara_AddPlotDocumentType.
    EXPECT_EQ(names, (std::vector<std::string>{"Grid", "Map Formatting Scheme"}));
}

} // namespace
