#include "Dravik_ProgressReportService.h"

#include "Dravik_Toolbar.h"

#include "KVF_AnimationDisplayGlyph.h"
#include "KVF_BorderGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_LEDBarGraphGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KV_Assert.h"

#include <algorithm>

namespace {

constexpr const char *SourceFile = "editor/ui/mainwindow/Dravik_ProgressReportService";
// The bar graph keeps its natural height and takes a fixed width: a fifth of the monitor's work area.
constexpr uint32_t BarGraphSizeModificationFlags = 25;
constexpr int32_t BarGraphWidthDivisor = 5;
// The most recent task of the service's status.
constexpr int32_t MostRecentTask = -1;

Dravik_ProgressReportService Dravik_ProgressReportServiceInstance;
KVF_StoredLabelGlyph *ProgressReportMessageDisplay = nullptr;
KVF_LEDBarGraphGlyph *ProgressReportFractionCompleteDisplay = nullptr;
KVF_AnimationDisplayGlyph *ProgressReportAnimationDisplay = nullptr;
bool ProgressReportFractionCompleteDisplayEnabled = true;
const char ProgressReportToolbarFaceID = 0;

bool FaceExists() {
    KV_AssertText(ProgressReportMessageDisplay, "ProgressReportMessageDisplay", SourceFile);
    return ProgressReportMessageDisplay != nullptr;
}

void InstallProgressFace() {
    ProgressReportMessageDisplay = new KVF_StoredLabelGlyph(KV_String());
    ProgressReportFractionCompleteDisplay = new KVF_LEDBarGraphGlyph;
    ProgressReportAnimationDisplay =
        new KVF_AnimationDisplayGlyph(KVF_AnimationDisplayGlyph::StandardAnimation_ProgressIndicator);

    auto *bar = new KVF_DesiredSizeModificationGlyph(ProgressReportFractionCompleteDisplay,
                                                     BarGraphSizeModificationFlags);
    bar->SetHorizontallyRigidDesiredSize(KVF_GetApplicationMonitorWorkspaceArea().width /
                                         BarGraphWidthDivisor);
    auto *message =
        new KVF_BorderGlyph(ProgressReportMessageDisplay, KV_String(), KVF_BorderGlyph::LabelPosition_TopLeft,
                            KVF_GetSizeMetric(KVF_SizeMetric_Space6), KVF_Canvas::Border_Etched, 0);
    message->SetInsideMargin(
        KVF_Point(KVF_GetSizeMetric(KVF_SizeMetric_Space4).x, KVF_GetSizeMetric(KVF_SizeMetric_Space2).y));
    message->SetBorderType(KVF_Canvas::Border_SunkenThin);

    KVF_ToolbarGlyph *toolbar = Dravik_GetMainToolbar();
    toolbar->AddFace(&ProgressReportToolbarFaceID);
    toolbar->AddClient(bar);
    toolbar->AddSpacer(2);
    toolbar->AddClient(message);
    toolbar->AddSpacer(2);
    toolbar->AddClient(ProgressReportAnimationDisplay);
    toolbar->SelectStandardFace();
    KV_ProgressReportService_RegisterPrimaryDisplayHook(&Dravik_ProgressReportServiceInstance);
}

int LinkAnchor = [] {
    KV_InitializationService::Register(&Dravik_ProgressReportService_InitializationServiceCallback);
    return 0;
}();

} // namespace

Dravik_ProgressReportService::~Dravik_ProgressReportService() = default;

void Dravik_ProgressReportService_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        InstallProgressFace();
}

void Dravik_ProgressReportService::Display() {
    if (!FaceExists())
        return;
    Dravik_GetMainToolbar()->SelectFace(&ProgressReportToolbarFaceID);
    ProgressReportMessageDisplay->SetLabelText("Running");
    ProgressReportFractionCompleteDisplay->SetDisplayedValue(0);
}

void Dravik_ProgressReportService::Erase() {
    if (FaceExists())
        Dravik_GetMainToolbar()->SelectStandardFace();
}

void Dravik_ProgressReportService::Update(const KV_ProgressReportService_Status &status) {
    if (!FaceExists())
        return;
    ProgressReportMessageDisplay->SetLabelText(status.GetMessage(MostRecentTask));
    const bool enabled = status.GetDisplayFractionComplete(MostRecentTask);
    if (enabled != ProgressReportFractionCompleteDisplayEnabled) {
        ProgressReportFractionCompleteDisplayEnabled = enabled;
        ProgressReportFractionCompleteDisplay->SetEnabled(enabled);
    }
    ProgressReportFractionCompleteDisplay->SetDisplayedValue(
        std::clamp(status.GetFractionComplete(MostRecentTask), 0.0, 1.0));
    ProgressReportAnimationDisplay->AdvanceFrame();
    Dravik_GetMainToolbar()->ImmediatelyUpdateVisualState();
}

KVF_StoredLabelGlyph *Dravik_ProgressReportService_GetMessageDisplay() {
    return ProgressReportMessageDisplay;
}
KVF_LEDBarGraphGlyph *Dravik_ProgressReportService_GetFractionCompleteDisplay() {
    return ProgressReportFractionCompleteDisplay;
}
KVF_AnimationDisplayGlyph *Dravik_ProgressReportService_GetAnimationDisplay() {
    return ProgressReportAnimationDisplay;
}
const void *Dravik_ProgressReportService_GetToolbarFaceID() {
    return &ProgressReportToolbarFaceID;
}

int *Dravik_ProgressReportService_LinkAnchor() {
    return &LinkAnchor;
}
