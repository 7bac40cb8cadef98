/*
 * Holds the program's one progress display, installs it at the global initialization stage and
 * gives access to its parts. The free functions all forward to that single instance.
 */
#include "Lumara_ProgressReportService.h"

#include "KV_InitializationService.h"
#include "Lumara_Toolbar.h"

namespace {

constexpr const char *SourceFile = "Lumara_ProgressReportService";

Lumara_ProgressReportService Lumara_ProgressReportServiceInstance;

// Only one stage installs the display; calls for other stages do nothing.
void Lumara_ProgressReportService_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        Lumara_ProgressReportService_Install();
}

// Registers the callback during static initialization. The display above is defined earlier in the
// file, so it is constructed first.
int LinkAnchor = [] {
    KV_InitializationService::Register(&Lumara_ProgressReportService_InitializationServiceCallback);
    return 0;
}();

} // namespace

// Passes the function that finds the toolbar, not the toolbar: this constructor runs during static
// initialization and must not need one yet.
Lumara_ProgressReportService::Lumara_ProgressReportService()
    : KVF_ToolbarProgressDisplay(&Lumara_GetMainToolbar, SourceFile) {}

void Lumara_ProgressReportService_Install() {
    Lumara_ProgressReportServiceInstance.Install();
}

KVF_StoredLabelGlyph *Lumara_ProgressReportService_GetMessageDisplay() {
    return Lumara_ProgressReportServiceInstance.GetMessageDisplay();
}
KVF_LEDBarGraphGlyph *Lumara_ProgressReportService_GetFractionCompleteDisplay() {
    return Lumara_ProgressReportServiceInstance.GetFractionCompleteDisplay();
}
KVF_AnimationDisplayGlyph *Lumara_ProgressReportService_GetAnimationDisplay() {
    return Lumara_ProgressReportServiceInstance.GetAnimationDisplay();
}
const void *Lumara_ProgressReportService_GetToolbarFaceID() {
    return Lumara_ProgressReportServiceInstance.GetToolbarFaceID();
}

int *Lumara_ProgressReportService_LinkAnchor() {
    return &LinkAnchor;
}
