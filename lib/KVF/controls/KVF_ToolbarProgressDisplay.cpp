/*
 * Builds an extra toolbar face from a bar graph, a bordered message label and an animation, and
 * switches the toolbar between it and the standard face. Install has to run first, since it
 * creates the glyphs the hook calls write to. Display then brings the face up with a starting text
 * and an empty bar, Update copies the innermost task's status into the glyphs, and Erase goes back
 * to the standard face. The toolbar is fetched through the stored function at each use.
 */
#include "KVF_ToolbarProgressDisplay.h"

#include "KVF_AnimationDisplayGlyph.h"
#include "KVF_BorderGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_LEDBarGraphGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_ToolbarGlyph.h"
#include "KV_Assert.h"

#include <algorithm>

namespace {
// The bar graph keeps its natural height and takes a fixed width: a fifth of the monitor's work area.
constexpr uint32_t BarGraphSizeModificationFlags = 25;
// A work area 1920 wide gives a bar of 384.
constexpr int32_t BarGraphWidthDivisor = 5;
// The innermost task of the service's status.
constexpr int32_t InnermostTask = -1;
} // namespace

KVF_ToolbarProgressDisplay::KVF_ToolbarProgressDisplay(KVF_ToolbarGlyph *(*toolbar)(), const char *sourceFile)
    : Toolbar(toolbar), AssertionSource(sourceFile) {}

KVF_ToolbarProgressDisplay::~KVF_ToolbarProgressDisplay() = default;

// The label stands for the whole face, as Install creates the three glyphs together. The callers
// return on false, so a hook called too early does not reach a null glyph.
bool KVF_ToolbarProgressDisplay::FaceIsMade() const {
    KV_AssertText(MessageDisplay, "ProgressReportMessageDisplay", AssertionSource);
    return MessageDisplay != nullptr;
}

void KVF_ToolbarProgressDisplay::Install() {
    MessageDisplay = new KVF_StoredLabelGlyph(KV_String());
    FractionCompleteDisplay = new KVF_LEDBarGraphGlyph;
    AnimationDisplay =
        new KVF_AnimationDisplayGlyph(KVF_AnimationDisplayGlyph::StandardAnimation_ProgressIndicator);
    FractionCompleteDisplayEnabled = true;

    auto *bar = new KVF_DesiredSizeModificationGlyph(FractionCompleteDisplay, BarGraphSizeModificationFlags);
    bar->SetHorizontallyRigidDesiredSize(KVF_GetApplicationMonitorWorkspaceArea().width /
                                         BarGraphWidthDivisor);
    auto *message =
        new KVF_BorderGlyph(MessageDisplay, KV_String(), KVF_BorderGlyph::LabelPosition_TopLeft,
                            KVF_GetSizeMetric(KVF_SizeMetric_Space6), KVF_Canvas::Border_Etched, 0);
    message->SetInsideMargin(
        KVF_Point(KVF_GetSizeMetric(KVF_SizeMetric_Space4).x, KVF_GetSizeMetric(KVF_SizeMetric_Space2).y));
    message->SetBorderType(KVF_Canvas::Border_SunkenThin);

    KVF_ToolbarGlyph *toolbar = Toolbar();
    // AddFace has to come before the AddClient and AddSpacer calls, which fill the newest face.
    // Selecting the standard face at the end sends later additions there again.
    toolbar->AddFace(&ToolbarFaceID);
    toolbar->AddClient(bar);
    toolbar->AddSpacer(2);
    toolbar->AddClient(message);
    toolbar->AddSpacer(2);
    toolbar->AddClient(AnimationDisplay);
    toolbar->SelectStandardFace();
    KV_ProgressReportService_RegisterPrimaryDisplayHook(this);
}

void KVF_ToolbarProgressDisplay::Display() {
    if (!FaceIsMade())
        return;
    Toolbar()->SelectFace(&ToolbarFaceID);
    MessageDisplay->SetLabelText("Running");
    FractionCompleteDisplay->SetDisplayedValue(0);
}

void KVF_ToolbarProgressDisplay::Erase() {
    if (FaceIsMade())
        Toolbar()->SelectStandardFace();
}

void KVF_ToolbarProgressDisplay::Update(const KV_ProgressReportService_Status &status) {
    if (!FaceIsMade())
        return;
    MessageDisplay->SetLabelText(status.GetMessage(InnermostTask));
    const bool enabled = status.GetDisplayFractionComplete(InnermostTask);
    // The stored flag limits SetEnabled to real changes of state.
    if (enabled != FractionCompleteDisplayEnabled) {
        FractionCompleteDisplayEnabled = enabled;
        FractionCompleteDisplay->SetEnabled(enabled);
    }
    // A fraction outside 0 to 1 is held at the nearer end: 1.2 shows a full bar.
    FractionCompleteDisplay->SetDisplayedValue(
        std::clamp(status.GetFractionComplete(InnermostTask), 0.0, 1.0));
    AnimationDisplay->AdvanceFrame();
    Toolbar()->ImmediatelyUpdateVisualState();
}
