/*
 * Gives the main toolbar a second face and switches between it and the standard one as operations
 * start and end. A static registration has the install step called at global initialization; that
 * step makes the glyphs, keeps pointers to the three that change, and registers the single hook
 * instance. The hook's methods reach the display only through those shared pointers and the
 * toolbar, so the install step must come before them.
 */
#include "Lumara_ProgressReportService.h"

#include "KVF_AnimationDisplayGlyph.h"
#include "KVF_BorderGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_LEDBarGraphGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KV_Assert.h"
#include "KV_InitializationService.h"
#include "Lumara_Toolbar.h"

namespace {

constexpr const char *SourceFile = "Lumara_ProgressReportService";
// The bar graph keeps its natural height and takes a fixed width.
constexpr uint32_t BarGraphSizeModificationFlags = 25;
// The bar graph's share of the monitor's work-area width.
constexpr int32_t BarGraphWidthDivisor = 5;

Lumara_ProgressReportService Lumara_ProgressReportServiceInstance;
// Set by the install step and not deleted here; each glyph is handed on to the glyph or toolbar
// face that holds it.
KVF_StoredLabelGlyph *ProgressReportMessageDisplay = nullptr;
KVF_LEDBarGraphGlyph *ProgressReportFractionCompleteDisplay = nullptr;
KVF_AnimationDisplayGlyph *ProgressReportAnimationDisplay = nullptr;
// The enabled state last given to the bar graph, so that SetEnabled is called only on a change.
// Whoever changes the one must change the other.
bool ProgressReportFractionCompleteDisplayEnabled = true;
// Only the address counts, as the key of the face; the value is not read.
const char ProgressReportToolbarFaceID = 0;

// The message display stands for all three glyphs, since the install step makes them together.
bool FaceIsMade() {
    KV_AssertText(ProgressReportMessageDisplay, "ProgressReportMessageDisplay", SourceFile);
    return ProgressReportMessageDisplay != nullptr;
}

void Lumara_ProgressReportService_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        Lumara_ProgressReportService_Install();
}

// The initializer exists for its side effect, the registration; the value 0 is not used.
int LinkAnchor = [] {
    KV_InitializationService::Register(&Lumara_ProgressReportService_InitializationServiceCallback);
    return 0;
}();

} // namespace

void Lumara_ProgressReportService_Install() {
    ProgressReportMessageDisplay = new KVF_StoredLabelGlyph(KV_String());
    ProgressReportFractionCompleteDisplay = new KVF_LEDBarGraphGlyph;
    ProgressReportAnimationDisplay =
        new KVF_AnimationDisplayGlyph(KVF_AnimationDisplayGlyph::StandardAnimation_ProgressIndicator);
    // Starting from true, the first update that shows a fraction makes no SetEnabled call, and the
    // first that shows none makes one.
    ProgressReportFractionCompleteDisplayEnabled = true;

    auto *message =
        new KVF_BorderGlyph(ProgressReportMessageDisplay, KV_String(), KVF_BorderGlyph::LabelPosition_TopLeft,
                            KVF_GetSizeMetric(KVF_SizeMetric_Space6), KVF_Canvas::Border_Etched, 0);
    message->SetInsideMargin(
        KVF_Point(KVF_GetSizeMetric(KVF_SizeMetric_Space4).x, KVF_GetSizeMetric(KVF_SizeMetric_Space2).y));
    message->SetBorderType(KVF_Canvas::Border_SunkenThin);

    auto *bar = new KVF_DesiredSizeModificationGlyph(ProgressReportFractionCompleteDisplay,
                                                     BarGraphSizeModificationFlags);
    // On a work area 1920 wide the bar gets 1920 / 5 = 384; integer division drops the remainder,
    // so 1366 gives 273.
    bar->SetHorizontallyRigidDesiredSize(KVF_GetApplicationMonitorWorkspaceArea().width /
                                         BarGraphWidthDivisor);

    KVF_ToolbarGlyph *toolbar = Lumara_GetMainToolbar();
    toolbar->AddFace(&ProgressReportToolbarFaceID);
    toolbar->AddClient(bar);
    toolbar->AddSpacer(2);
    toolbar->AddClient(message);
    toolbar->AddSpacer(2);
    toolbar->AddClient(ProgressReportAnimationDisplay);
    toolbar->SelectStandardFace();
    // Registered last, because the service may call the hook from here on and its methods need the
    // finished face.
    KV_ProgressReportService_RegisterPrimaryDisplayHook(&Lumara_ProgressReportServiceInstance);
}

void Lumara_ProgressReportService::Display() {
    if (!FaceIsMade())
        return;
    Lumara_GetMainToolbar()->SelectFace(&ProgressReportToolbarFaceID);
    // Clears what the previous operation left in the face, until the first update brings the new
    // message and fraction.
    ProgressReportMessageDisplay->SetLabelText("Running");
    ProgressReportFractionCompleteDisplay->SetDisplayedValue(0);
}

void Lumara_ProgressReportService::Erase() {
    if (FaceIsMade())
        Lumara_GetMainToolbar()->SelectStandardFace();
}

void Lumara_ProgressReportService::Update(const KV_ProgressReportService_Status &status) {
    if (!FaceIsMade())
        return;
    ProgressReportMessageDisplay->SetLabelText(status.GetMessage(-1));
    const bool enabled = status.GetDisplayFractionComplete(-1);
    if (enabled != ProgressReportFractionCompleteDisplayEnabled) {
        ProgressReportFractionCompleteDisplayEnabled = enabled;
        ProgressReportFractionCompleteDisplay->SetEnabled(enabled);
    }
    ProgressReportFractionCompleteDisplay->SetDisplayedValue(status.GetFractionComplete(-1));
    // One frame for each update, so the animation stands still while an operation reports nothing.
    ProgressReportAnimationDisplay->AdvanceFrame();
    Lumara_GetMainToolbar()->ImmediatelyUpdateVisualState();
}

KVF_StoredLabelGlyph *Lumara_ProgressReportService_GetMessageDisplay() {
    return ProgressReportMessageDisplay;
}
KVF_LEDBarGraphGlyph *Lumara_ProgressReportService_GetFractionCompleteDisplay() {
    return ProgressReportFractionCompleteDisplay;
}
KVF_AnimationDisplayGlyph *Lumara_ProgressReportService_GetAnimationDisplay() {
    return ProgressReportAnimationDisplay;
}
const void *Lumara_ProgressReportService_GetToolbarFaceID() {
    return &ProgressReportToolbarFaceID;
}

int *Lumara_ProgressReportService_LinkAnchor() {
    return &LinkAnchor;
}
