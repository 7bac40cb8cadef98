#pragma once
// The plotter as a framework program: its identity (name, version, descriptions, icon and
// picture), its plug-in personality (the framework's standard plug-ins, the export to GIS files
// and the plotter's own main menu and about box) and its document types, registered in the order
// plot, grid, map formatting scheme.

#include "KVF_ApplicationMetrics.h"
#include "KVF_PLUGIN_AboutDialogBox.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_DocumentViewApplicationPersonality.h"
#include "Lumara_Version.h"

#include <cstdlib>

class KVF_PLUGIN_DocumentManagerGlyph;

class LumaraApplicationMetrics : public KVF_ApplicationMetrics {
public:
    float GetAppVersionNumber() const override { return std::strtof(LumaraVersion, nullptr); }
    KV_String GetAppVersion() const override { return LumaraVersion; }
    int32_t GetAppBuildNumber() const override { return 829; }
    KV_String GetAppName() const override { return "Lumara"; }
    KV_String GetAppShortDescription() const override;
    KV_String GetAppLongDescription() const override { return GetAppShortDescription(); }
    KV_String GetAppHomePageURL() const override { return KV_String(); }
    KV_String GetAppCopyright() const override { return KV_String(); }
    KV_String GetAppTrademarks() const override { return KV_String(); }
    KV_String GetCompanyName() const override;
    KV_String GetCompanyLocation() const override;
    KV_String GetCompanyEmailAddress() const override { return KV_String(); }
    KV_String GetCompanyHomePageURL() const override;
    KV_String GetMainIconResourceName() const override { return "aaanLumaraMainIcon"; }
    KV_String Imp_GetMainBitmapResourceName() const override { return "Lumara_MainBitmap"; }
    KV_String Imp_GetCompanyLogoResourceName() const override { return KV_String(); }
};

class Lumara_AppMainMenu : public KVF_PLUGIN_AppMainMenu {
public:
    using KVF_PLUGIN_AppMainMenu::KVF_PLUGIN_AppMainMenu;
    // "Export to &Bitmap..." and "Create &Movie..." after the framework's (empty) section.
    void AddFile_ExportMenuSection(KVF_MenuElement *section) override;
    // "&Copy...\tCtrl+C" only.
    void AddEdit_ClipboardMenuSection(KVF_MenuElement *section) override;
    void AddEdit_DeleteMenuSection(KVF_MenuElement *) override {}
};

class Lumara_AppMainMenuPlugin : public KVF_PLUGIN_AppMainMenuPlugin {
public:
    KVF_PLUGIN_AppMainMenu *CreateAppMainMenu() override { return new Lumara_AppMainMenu(nullptr); }
};

// The framework's about box, filled from the metrics, with nothing added to its body.
class LumaraAboutDialogBox : public KVF_PLUGIN_AboutDialogBox {
public:
    void AddAdditionalInfoToBodyText(KVF_ColumnGlyph *) override {}
};

class LumaraAboutDialogBoxPlugin : public KVF_PLUGIN_AboutDialogBoxPlugin {
public:
    KV_UniquePtr<KVF_PLUGIN_AboutDialogBox> CreateAboutDialogBox() override {
        return KV_UniquePtr<KVF_PLUGIN_AboutDialogBox>(new LumaraAboutDialogBox);
    }
};

class Lumara_ApplicationPersonality : public KVF_PLUGIN_DocumentViewApplicationPersonality {
public:
    void RegisterPlugins() override;
    void RegisterAppMainMenu() override;
    void RegisterAboutDialogBox() override;
    void AddDocumentTypes(KVF_PLUGIN_DocumentManagerGlyph *manager) override;
};

// The plot document type's registration, the first of the three types, with the grid document's
// way of making a plot of a grid.
void Lumara_AddPlotDocumentType(KVF_PLUGIN_DocumentManagerGlyph *manager);
