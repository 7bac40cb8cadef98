/*
 * Gives the framework's generic program the plotter's own texts, menu items, plug-ins and document
 * types, and lists the files that go into a developer release. The personality's overrides hand
 * new plug-in objects to Register, while the menu overrides append items, each with a command
 * message and an update message. The release part stands apart from the personality: a static
 * object registers a stage callback, which at the package stage installs the function that creates
 * the release manager.
 */
#include "Lumara_ApplicationShell.h"

#include "KVF_Application.h"
#include "KVF_DevelopmentSupport.h"
#include "KVF_MenuElement.h"
#include "KVF_PLUGIN_DocumentManager.h"
#include "KVF_StandardCommands.h"
#include "KVGISxKVF_PLUGIN_MapDisplaySchemeDocument.h"
#include "KVGISxKVFxKVPLUGIN_ExportToGISPlugin.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "KV_InitializationService.h"
#include "Lumara_GridDocument.h"
#include "Lumara_PlotCommands.h"

// The organisation the program is built for, shown in the about box; set by the build.
#ifndef LUMARA_ORGANISATION_NAME
#define LUMARA_ORGANISATION_NAME "Sondrel Project / Noise Mapping"
#endif
#ifndef LUMARA_ORGANISATION_PLACE
// Each default has its own guard, so a build that sets only the place keeps the default state. Set
// the two together, since GetCompanyLocation joins them.
#define LUMARA_ORGANISATION_PLACE "Dayton"
#endif
#ifndef LUMARA_ORGANISATION_STATE
#define LUMARA_ORGANISATION_STATE "Ohio"
#endif
#ifndef LUMARA_ORGANISATION_HOME_PAGE
#define LUMARA_ORGANISATION_HOME_PAGE "https://sondrel.example.org/"
#endif

// GetAppLongDescription returns this text as well, so a change here alters both descriptions.
KV_String LumaraApplicationMetrics::GetAppShortDescription() const {
    return "Application for viewing and editing georeferenced scalar data";
}
KV_String LumaraApplicationMetrics::GetCompanyName() const {
    return LUMARA_ORGANISATION_NAME;
}
KV_String LumaraApplicationMetrics::GetCompanyLocation() const {
    // The first operand must be made a KV_String, because two string literals cannot be added. The
    // defaults give "Dayton, Ohio".
    return KV_String(LUMARA_ORGANISATION_PLACE) + ", " + LUMARA_ORGANISATION_STATE;
}
KV_String LumaraApplicationMetrics::GetCompanyHomePageURL() const {
    return LUMARA_ORGANISATION_HOME_PAGE;
}

namespace {
// Each item goes in as the last child, so the order of the calls is the order in the menu. In a
// label, the ampersand marks the access key and a tab sets off the shortcut text.
void AddItem(KVF_MenuElement *section, const char *label, KVF_StandardCommandMessage *command,
             KVF_StandardCommandUpdateMessage *update) {
    section->Add(new KVF_StandardTextMenuElement(label, command, update),
                 KVF_MenuElement::AddPosition_LastChild);
}
} // namespace

void Lumara_AppMainMenu::AddFile_ExportMenuSection(KVF_MenuElement *section) {
    // The base call comes first because AddItem appends: called later, it would put the
    // framework's items below the plotter's.
    KVF_PLUGIN_AppMainMenu::AddFile_ExportMenuSection(section);
    AddItem(section, "Export to &Bitmap...", new KVPICxKVF_ExportToFileCommandMessage,
            new KVPICxKVF_ExportToFileCommandUpdateMessage);
    AddItem(section, "Create &Movie...", new Lumara_Plot_CreateMovieCommandMessage,
            new Lumara_Plot_CreateMovieCommandUpdateMessage);
}

// The base version is not called here, unlike in the export section, so anything it would add
// stays out of the menu.
void Lumara_AppMainMenu::AddEdit_ClipboardMenuSection(KVF_MenuElement *section) {
    AddItem(section, "&Copy...\tCtrl+C", new KVF_CopyCommandMessage, new KVF_CopyCommandUpdateMessage);
}

void Lumara_ApplicationPersonality::RegisterPlugins() {
    // Keeps the framework's standard plug-ins; without this call only the GIS export would be
    // registered here.
    KVF_PLUGIN_DocumentViewApplicationPersonality::RegisterPlugins();
    Register(new KVGISxKVFxKVPLUGIN_ExportToGISPlugin);
}
void Lumara_ApplicationPersonality::RegisterAppMainMenu() {
    // The base version is not called, so the plotter's menu plug-in is the only one this step
    // registers; the about box below works the same way.
    Register(new Lumara_AppMainMenuPlugin);
}
void Lumara_ApplicationPersonality::RegisterAboutDialogBox() {
    Register(new LumaraAboutDialogBoxPlugin);
}

void Lumara_ApplicationPersonality::AddDocumentTypes(KVF_PLUGIN_DocumentManagerGlyph *manager) {
    Lumara_AddPlotDocumentType(manager);
    // The new type is wrapped in a KV_UniquePtr at once, so it has an owner before the manager
    // receives it.
    manager->AddDocumentType(KV_UniquePtr<KVF_PLUGIN_DocumentType>(new LumaraGridDocumentType));
    manager->AddDocumentType(KV_UniquePtr<KVF_PLUGIN_DocumentType>(new MapDisplaySchemeDocumentType));
}

// ---- developer release ----

namespace {
// Adds the plotter's samples, legends and web pages to what the framework releases. Both overrides
// that add files call the base version first, so the framework's own entries are kept and come
// before these.
class Lumara_DevelopmentSupportManager : public KVF_DevelopmentSupportManager {
public:
    void WriteReleaseFiles(KV_StringStream &s) override {
        KVF_DevelopmentSupportManager::WriteReleaseFiles(s);
        static const char *const files[] = {"Sample Grid - Airport Noise.grd",
                                            "Sample Grid - Airport Noise plus 3 dB.grd",
                                            "Sample Grid - Harlow Range.grd",
                                            "Sample Plot - Contours.lmr",
                                            "Sample Plot - Annotations.lmr",
                                            "Sample Plot - Color Gradient.lmr",
                                            "Sample Plot - Transparent Contours.lmr",
                                            "Sample Plot - Contour Overlay.lmr",
                                            "Sample Plot - Map Overlay.lmr",
                                            "Default.MapFormattingScheme",
                                            "Fanciful.lumara_legend",
                                            "Minimal.lumara_legend",
                                            "Plot Only.lumara_legend",
                                            "Shaded Title at Top.lumara_legend",
                                            "Standard with Full Details.lumara_legend",
                                            "Standard with Scale.lumara_legend",
                                            "Standard.lumara_legend",
                                            "SRGF/*",
                                            "SampleMapData/*"};
        for (const char *file : files)
            s << file << "\n";
    }
    bool SourceCodeShouldBeReleased() const override { return true; }
    void ReleaseProjectSpecificReleasedWebTemplateFiles() override {
        KVF_DevelopmentSupportManager::ReleaseProjectSpecificReleasedWebTemplateFiles();
        for (const char *page : {"Lumara_WhatIsLumara_Section.rxl", "Lumara_WhatCanLumaraDo_Section.rxl",
                                 "Lumara_ApplicationsUsingLumara_List.rxl"})
            ReleaseWebTemplateFile(KV_URI(page, 0), KVF_ReleaseWebTemplateFileOptions());
    }
};

// Makes a new manager at each call and keeps no pointer to it, so the caller has to look after the
// result.
KVF_DevelopmentSupportManager *CreateManagerCallback() {
    return new Lumara_DevelopmentSupportManager;
}

void Lumara_DevelopmentSupport_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    // The callback receives the stage as an argument and acts at this one alone; at another stage
    // it does nothing.
    if (stage == KV_InitializationService::Stage_InitializePackage)
        KVF_DevelopmentSupport_SetCreateManagerCallback(&CreateManagerCallback);
}

// The constructor runs during static initialization and only registers the callback; the manager's
// creation function is set later, at the package stage. Nothing refers to the object by name, yet
// removing it would leave the plotter's release manager uninstalled.
struct RegisterDevelopmentSupport {
    RegisterDevelopmentSupport() {
        KV_InitializationService::Register(&Lumara_DevelopmentSupport_InitializationServiceCallback);
    }
} TheDevelopmentSupportRegistration;
} // namespace
