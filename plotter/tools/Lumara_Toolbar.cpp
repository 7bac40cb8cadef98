/*
 * Builds the main toolbar once the framework is ready and keeps it in file-scope state that the
 * accessors hand out. A static initializer registers a callback with the initialization service;
 * that callback builds the toolbar in the translation unit stage and hands it to the application
 * in the global stage. The toolbar pointer and the extension spike are both set by the build, so
 * the accessors depend on it having run.
 */
#include "Lumara_Toolbar.h"

#include "KVF_PLUGIN_FullScreenMode.h"
#include "KVGISxKVF_NorthArrowGlyph.h"
#include "KVPICxKVF_ToolbarButtons.h"
#include "KV_Assert.h"
#include "KV_InitializationService.h"
#include "Lumara_MeasureMouseTool.h"
#include "Lumara_RealtimePlotInfoDisplayGlyph.h"

#include <optional>

namespace {

constexpr const char *SourceFile = "Lumara_Toolbar";
// The north arrow shows true north only.
constexpr double NoMagneticDeclination = -9.9e99;

KVF_ToolbarGlyph *LumaraMainToolbar = nullptr;
// Optional because a spike comes only from an existing toolbar; it stays empty until the build
// reaches the end of the mouse tools.
std::optional<KVF_ToolbarSpike> MainToolbarExtensionsMouseToolsSpike;

KVF_ToolbarSpike *FullScreenMode_SetRestoreButtonToolbarSpike(KVF_ToolbarGlyph *toolbar) {
    // Static, so the address given to the full-screen plugin stays valid after this call returns;
    // AddSpike runs on the first call only.
    static KVF_ToolbarSpike spike = toolbar->AddSpike();
    return &spike;
}

void Lumara_Toolbar_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    // Other stages are ignored, and the install step is skipped while no toolbar has been built.
    if (stage == KV_InitializationService::Stage_InitializeTranslationUnit)
        Lumara_Toolbar_InitializeMainToolbar();
    else if (stage == KV_InitializationService::Stage_InitializeGlobal && LumaraMainToolbar)
        KVF_ToolbarGlyph::InstallIntoApplication(LumaraMainToolbar);
}

int LinkAnchor = [] {
    KV_InitializationService::Register(&Lumara_Toolbar_InitializationServiceCallback);
    return 0;
}();

} // namespace

KVF_ToolbarGlyph *Lumara_GetMainToolbar() {
    KV_AssertText(LumaraMainToolbar, "LumaraMainToolbar", SourceFile);
    return LumaraMainToolbar;
}

KVF_ToolbarSpike Lumara_GetMainToolbarExtensionsMouseToolsSpike() {
    KV_AssertText(LumaraMainToolbar, "LumaraMainToolbar", SourceFile);
    // During the build the toolbar pointer is set before the spike, so a call in between gets a
    // spike with null pointers.
    return MainToolbarExtensionsMouseToolsSpike ? *MainToolbarExtensionsMouseToolsSpike
                                                : KVF_ToolbarSpike(nullptr, nullptr);
}

void Lumara_Toolbar_InitializeMainToolbar() {
    using T = KVF_ToolbarGlyph;
    auto *toolbar = new T(T::ButtonActive_OnFocusPath, KVF_Point(-1, -1));
    // Set before anything is added, so code called further down can already reach the toolbar
    // through the accessor.
    LumaraMainToolbar = toolbar;
    toolbar->AddHelpTopic("KVF_ApplicationMainToolbar_id", 0);
    toolbar->AddSpacer(1);
    toolbar->AddStandardButton(T::StandardButton_Print, KV_String(), KV_String(), "Lumara_PrintingPlots_id");
    toolbar->AddStandardButton(T::StandardButton_PrintPreview, KV_String(), KV_String(),
                               "KVFO_PrintPreview_id");
    toolbar->AddSpacer(1);
    toolbar->AddStandardButton(T::StandardButton_Properties, KV_String(), "Edit Options",
                               "Lumara_PlotOptionsDialogBox_id");
    toolbar->AddSpacer(1);
    KVPICxKVF_ToolbarButtons::AddHomeViewButton(toolbar, "KVGISxKVF_HomeView_id");
    toolbar->AddSpacer(1);
    KVPICxKVF_ToolbarButtons::AddGrabbingHandPanToolButton(toolbar, "Lumara_MouseToolPan_id");
    KVPICxKVF_ToolbarButtons::AddZoomToolButton(toolbar, "Lumara_MouseToolZoom_id");
    KVPICxKVF_ToolbarButtons::AddDisplayPropertiesToolButton(toolbar, "Lumara_MouseToolDisplayProperties_id");
    Lumara_AddMeasureToolButton(toolbar);
    // Taken between the measure button and the next spacer, which keeps extension tools grouped
    // with the mouse tools.
    MainToolbarExtensionsMouseToolsSpike = toolbar->AddSpike();
    toolbar->AddSpacer(1);
    auto *readOut = new Lumara_RealtimePlotInfoDisplayGlyph;
    readOut->AddHelpTopic("Lumara_MouseLocationDisplayOnStatusBar_id", 0);
    readOut->AddHelpTopic("KVF_ApplicationMainStatusBar_id", 0);
    toolbar->AddClient(readOut);
    // The argument adds its spike at this point, so the restore button's place falls between the
    // read-out and the north arrow.
    KVF_PLUGIN_FullScreenMode_SetRestoreButtonToolbarSpike(
        FullScreenMode_SetRestoreButtonToolbarSpike(toolbar));
    toolbar->AddSpacer(1);
    auto *northArrow = new KVGISxKVF_NorthArrowGlyph(0, NoMagneticDeclination);
    northArrow->ActivateAutoupdateMode();
    toolbar->AddClient(northArrow);
}

int *Lumara_Toolbar_LinkAnchor() {
    return &LinkAnchor;
}
