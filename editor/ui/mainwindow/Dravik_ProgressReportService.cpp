/*
 * Keeps the one progress display of the main toolbar and installs it when start-up reaches the
 * global initialisation stage. Static initialisation only constructs the instance and registers
 * the callback; the free functions forward to that instance.
 */
#include "Dravik_ProgressReportService.h"

#include "Dravik_Toolbar.h"

namespace {

constexpr const char *SourceFile = "editor/ui/mainwindow/Dravik_ProgressReportService";

Dravik_ProgressReportService Dravik_ProgressReportServiceInstance;

// The value is never of interest: the initialiser runs for its registration. It stands after the
// instance, which is therefore constructed first.
int LinkAnchor = [] {
    KV_InitializationService::Register(&Dravik_ProgressReportService_InitializationServiceCallback);
    return 0;
}();

} // namespace

// Hands over the toolbar's access function, not a toolbar, because the static instance is
// constructed before the start-up stages run.
Dravik_ProgressReportService::Dravik_ProgressReportService()
    : KVF_ToolbarProgressDisplay(&Dravik_GetMainToolbar, SourceFile) {}

Dravik_ProgressReportService::~Dravik_ProgressReportService() = default;

void Dravik_ProgressReportService_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        Dravik_ProgressReportServiceInstance.Install();
}

KVF_StoredLabelGlyph *Dravik_ProgressReportService_GetMessageDisplay() {
    return Dravik_ProgressReportServiceInstance.GetMessageDisplay();
}
KVF_LEDBarGraphGlyph *Dravik_ProgressReportService_GetFractionCompleteDisplay() {
    return Dravik_ProgressReportServiceInstance.GetFractionCompleteDisplay();
}
KVF_AnimationDisplayGlyph *Dravik_ProgressReportService_GetAnimationDisplay() {
    return Dravik_ProgressReportServiceInstance.GetAnimationDisplay();
}
const void *Dravik_ProgressReportService_GetToolbarFaceID() {
    return Dravik_ProgressReportServiceInstance.GetToolbarFaceID();
}

int *Dravik_ProgressReportService_LinkAnchor() {
    return &LinkAnchor;
}
