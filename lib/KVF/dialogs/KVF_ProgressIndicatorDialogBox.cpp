/*
 * Shows the progress of running tasks in a dialog without a message loop of its own. Run opens it
 * and registers it as the primary progress display; each status then arrives through Update, which
 * rewrites the labels and bars and yields to the application's loop, so the window repaints and
 * Cancel can be pressed. The controls are built by Init_AddClientControls, so a status log or
 * additional client must be supplied before that. Cancelling swaps the page for a notice and then
 * raises the cancel, and the destructor gives the display back to the previous hook.
 */
#include "KVF_ProgressIndicatorDialogBox.h"

#include "KVF_AnimationDisplayGlyph.h"
#include "KVF_Application.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LEDBarGraphGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MessageLogDisplayGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_SelectableClientNullContainerGlyph.h"
#include "KVF_WindowBorderGlyph.h"
#include "KVR_DeviceContext.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_ProgressIndicatorDialogBox";

// The width of a task's bar, in units of the 32-pseudo-pixel metric, and of its label in average
// characters of the label font.
constexpr int32_t BarWidthIn32 = 5;
constexpr int32_t LabelWidthInCharacters = 80;
// The status log's height when the dialog first opens, in rows of the list font.
constexpr int32_t StatusLogRows = 8;

constexpr uint32_t AnchorSizedForAll = KVF_SelectableClientNullContainerGlyph::Option_IsResizeAnchor;

KVF_Coordinate Space(KVF_SizeMetricType metric, bool vertical) {
    const KVF_Point p = KVF_GetSizeMetric(metric);
    return vertical ? p.y : p.x;
}

// Fixes the width and leaves the height to the glyph, so that a longer or shorter task message
// does not change the width of its row.
KVF_Glyph *RigidWidth(KVF_Glyph *glyph, KVF_Coordinate width) {
    using M = KVF_DesiredSizeModificationGlyph;
    auto *sized = new M(glyph, M::KeepMinimumWidth | M::KeepNaturalWidth | M::KeepMaximumWidth);
    sized->SetHorizontallyRigidDesiredSize(width);
    return sized;
}
} // namespace

KVF_ProgressIndicatorDialogBox::KVF_ProgressIndicatorDialogBox(const KV_String &title)
    : KVF_StandardDialogBox(ModalWithoutLoop, title, ButtonsBelowCentred, false) {
    // Clears a cancel left over from earlier work, so that it is not taken for a cancel of the
    // operation this dialog is about to show.
    KV_ResetCancelCurrentOperation();
    Stopwatch.Reset();
}

KVF_ProgressIndicatorDialogBox::~KVF_ProgressIndicatorDialogBox() {
    KV_ResetCancelCurrentOperation();
    // The previous hook goes back before the window closes, so no status is sent to a dialog being
    // torn down. A dialog that never ran has nothing to give back.
    if (Registered) {
        KV_ProgressReportService_RegisterPrimaryDisplayHook(PreviousDisplayHook);
        Registered = false;
    }
    Close();
}

// Holds one client at most: a second is asserted and ignored, and the first stays.
// Init_AddClientControls places it in the page, so a call after that does not show it.
void KVF_ProgressIndicatorDialogBox::SetAdditionalClient(KVF_Glyph *client) {
    KV_AssertText(AdditionalClient == nullptr, "AdditionalClient == nullptr", SourceFile);
    if (AdditionalClient == nullptr)
        AdditionalClient = client;
}

// The first call creates the log and later calls return a formatter for the same one. It gets a
// place in the page only if it exists when the controls are built.
KV_TextStreamFormatter KVF_ProgressIndicatorDialogBox::ShowStatusLog() {
    if (!StatusLog)
        StatusLog = new KVF_MessageLogDisplayGlyph;
    return StatusLog->GetLinkedTextStreamFormatter();
}

// Needs an earlier ShowStatusLog; without a log the text is dropped after the assertion.
void KVF_ProgressIndicatorDialogBox::AddTextToStatusLog(const KV_String &text) {
    KV_AssertText(StatusLog != nullptr, "Control_MessageLog", SourceFile);
    if (StatusLog)
        StatusLog->AddText(text);
}

KVF_RowGlyph *KVF_ProgressIndicatorDialogBox::MakeTaskRow(KVF_LEDBarGraphGlyph *bar,
                                                          KVF_StoredLabelGlyph *label) const {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->SetInterglyphMargin(Space(KVF_SizeMetric_Space16, false));
    row->AddToEnd(RigidWidth(bar, BarWidthIn32 * Space(KVF_SizeMetric_Space32, false)));
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const int32_t average = KVF_GetFontMetric(KVF_FontMetric_Label).GetAverageCharWidth(dc.GetDC());
    // With an average character 6 wide, the label is 80 * 6 = 480 wide, however long its text.
    row->AddToEnd(RigidWidth(label, LabelWidthInCharacters * average));
    return row;
}

// Builds both pages at once and keeps pointers to the parts that change. Update and the getters
// test some of these pointers, because they can be called before the controls exist.
void KVF_ProgressIndicatorDialogBox::Init_AddClientControls(KVF_ColumnGlyph *organizer) {
    LowerTaskLabel = new KVF_StoredLabelGlyph(KV_String());
    LowerBarGraph = new KVF_LEDBarGraphGlyph;
    UpperTaskLabel = new KVF_StoredLabelGlyph(KV_String());
    UpperBarGraph = new KVF_LEDBarGraphGlyph;
    UpperBarGraph->SetEnabled(false);
    UpperRow = MakeTaskRow(UpperBarGraph, UpperTaskLabel);
    // The upper row's place is kept while it is hidden, so a nested task does not move the dialog.
    UpperRowSwitch = new KVF_SelectableClientNullContainerGlyph(AnchorSizedForAll);
    UpperRowSwitch->AddClient(UpperRow, UpperRow);
    UpperRowSwitch->SelectNullClient();

    auto *bars = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    bars->AddToEnd(UpperRowSwitch);
    bars->AddToEnd(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space12));
    bars->AddToEnd(MakeTaskRow(LowerBarGraph, LowerTaskLabel));
    Animation = new KVF_AnimationDisplayGlyph(KVF_AnimationDisplayGlyph::StandardAnimation_ProgressIndicator);
    auto *top = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    top->SetInterglyphMargin(Space(KVF_SizeMetric_Space24, false));
    top->AddToEnd(bars);
    top->AddToEnd(Animation);

    auto *main = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    main->AddToEnd(top);
    main->AddToEnd(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space16));
    RemainingTimeLabel = new KVF_StoredLabelGlyph(KV_String());
    main->AddToEnd(RemainingTimeLabel);
    if (StatusLog) {
        main->AddToEnd(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space16));
        // The log takes any room it is given; it opens a few rows high rather than screen high.
        using M = KVF_DesiredSizeModificationGlyph;
        auto *sized = new M(StatusLog, M::KeepNaturalWidth | M::KeepNaturalHeight);
        KVR_DeviceContext dc = KVF_GetMetricDC();
        const int32_t rowHeight = KVF_GetFontMetric(KVF_FontMetric_Control).GetHeight(dc.GetDC());
        // Asks for no width of its own and for eight rows of height, which is 128 when a row is 16
        // high.
        sized->SetNaturalDesiredSize(KVF_Point(0, StatusLogRows * rowHeight));
        main->AddToEnd(sized);
    }
    if (AdditionalClient) {
        main->AddToEnd(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space16));
        main->AddToEnd(AdditionalClient);
    }
    main->AddToEnd(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space12));
    MainPage = main;

    auto *cancelling = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Center);
    cancelling->AddToEnd(new KVF_VerticalGlueGlyph());
    cancelling->AddToEnd(new KVF_StoredLabelGlyph("Canceling operation"));
    cancelling->AddToEnd(new KVF_VerticalGlueGlyph());
    CancellingPage = cancelling;

    // Both pages are clients of one switch, so a cancel only changes the selection and builds
    // nothing.
    PageSwitch = new KVF_SelectableClientNullContainerGlyph(AnchorSizedForAll);
    PageSwitch->AddClient(CancellingPage, CancellingPage);
    PageSwitch->AddClient(MainPage, MainPage);
    PageSwitch->SelectClientGlyph(MainPage);
    organizer->AddToEnd(PageSwitch);
}

// AllowCancel also governs the title bar's close button and CancelOperation, so a change after the
// dialog is built would leave these out of step.
void KVF_ProgressIndicatorDialogBox::Init_AddButtons() {
    if (AllowCancel)
        AddCancelButton(nullptr, true, KV_Functor<void>());
}

void KVF_ProgressIndicatorDialogBox::Init_SetWindowBorderOptions(KVF_WindowBorderGlyphOptionsSet &options) {
    // The base goes first, so that the settings below override its choices.
    KVF_StandardDialogBox::Init_SetWindowBorderOptions(options);
    options.SetShowCloseTitleBarButton(AllowCancel);
    options.SetShowHelpTitleBarButton(false);
    options.SetShowSizeDragHandle(false);
}

void KVF_ProgressIndicatorDialogBox::Run() {
    KVF_StandardDialogBox::Run();
    // The base Run has returned with the dialog open, as it runs without a loop. Registering twice
    // would make this dialog its own previous hook, and the destructor would then put back a
    // pointer to the object being destroyed.
    KV_AssertText(!Registered, "PreviousDisplayHook == nullptr", SourceFile);
    if (Registered)
        return;
    PreviousDisplayHook = KV_ProgressReportService_RegisterPrimaryDisplayHook(this);
    Registered = true;
}

// Takes the place of the base's answer to Cancel: the dialog is not closed but shows its notice,
// and the operation is told to stop.
void KVF_ProgressIndicatorDialogBox::RespondToCancelButton() {
    CancelOperation();
}

void KVF_ProgressIndicatorDialogBox::CancelOperation() {
    if (!AllowCancel)
        return;
    if (PageSwitch)
        PageSwitch->SelectClientGlyph(CancellingPage);
    // Comes before the cancel is raised, so the notice is already drawn while the operation winds
    // down.
    RedrawAndYield();
    KV_CancelCurrentOperation();
}

void KVF_ProgressIndicatorDialogBox::RedrawAndYield() {
    // This only queues the redraw. The yield lets the painting and the user's input be handled
    // while the operation holds the thread; without an application object the update stays queued.
    QueueVisualStateUpdate();
    if (KVF_ApplicationInstance)
        KVF_ApplicationInstance->YieldToMessageLoop(GetContainingWindow());
}

// Entry 0 of the status feeds the lower row and entry -1 the upper one. A status that comes while
// the dialog is closed or not yet built is ignored.
void KVF_ProgressIndicatorDialogBox::Update(const KV_ProgressReportService_Status &status) {
    if (!IsOpen() || !PageSwitch)
        return;
    LowerTaskLabel->SetLabelText(status.GetMessage(0));
    LowerBarGraph->SetEnabled(status.GetDisplayFractionComplete(0));
    LowerBarGraph->SetDisplayedValue(status.GetFractionComplete(0));
    // With one active task the upper row is hidden and emptied; from two on it shows entry -1. The
    // selection is compared first, so the switch is touched only when the row must appear or
    // vanish.
    if (status.GetNumActiveTasks() < 2) {
        if (UpperRowSwitch->GetSelectedClient() == UpperRow)
            UpperRowSwitch->SelectNullClient();
        UpperTaskLabel->SetLabelText(KV_String());
        UpperBarGraph->SetEnabled(false);
    } else {
        if (UpperRowSwitch->GetSelectedClient() != UpperRow)
            UpperRowSwitch->SelectClientGlyph(UpperRow);
        UpperTaskLabel->SetLabelText(status.GetMessage(-1));
        UpperBarGraph->SetEnabled(status.GetDisplayFractionComplete(-1));
        UpperBarGraph->SetDisplayedValue(status.GetFractionComplete(-1));
    }
    // Moves one frame for each status, so the picture stands still while the operation reports
    // nothing.
    Animation->AdvanceFrame();
    UpdateRemainingTime(status);
    // Comes last, when the labels and bars all agree with the status, because the yield may handle
    // a press of Cancel.
    RedrawAndYield();
}

// Extrapolates from the pace so far: t seconds for the fraction f leave t * (1 - f) / f. After 30
// seconds at 0.25, that is 30 * 0.75 / 0.25 = 90 seconds.
void KVF_ProgressIndicatorDialogBox::UpdateRemainingTime(const KV_ProgressReportService_Status &status) {
    if (!status.GetDisplayFractionComplete(0)) {
        RemainingTimeLabel->SetLabelText(KV_String());
        return;
    }
    const int32_t id = status.GetId(0);
    // Another task restarts the clock and drops the old estimate, since its pace says nothing
    // about the new one. A negative Estimate means there is none, and the label stays empty.
    if (id != EstimateTaskId) {
        EstimateTaskId = id;
        Stopwatch.Reset();
        NextEstimateTime = EstimateIntervalSeconds;
        Estimate = -1.0;
    }
    const double t = double(Stopwatch.Read().GetAsMilliseconds()) / 1000.0;
    // Recomputes at most once per interval, so the figure does not jump with every status; in
    // between, the last estimate is shown again.
    if (t > NextEstimateTime) {
        NextEstimateTime = t + EstimateIntervalSeconds;
        const double f = status.GetFractionComplete(0);
        // Dividing by a very small fraction would give wild times, so such a fraction leaves the
        // estimate as it was.
        if (f > SmallestEstimatedFraction)
            Estimate = t * (1.0 - f) / f;
    }
    if (Estimate >= 0.0)
        RemainingTimeLabel->SetLabelText(KV_String("Remaining time") + ": " +
                                         KV_ElapsedTime::SecondsToElapsedTime(Estimate).IntelligentFormat2());
    else
        RemainingTimeLabel->SetLabelText(KV_String());
}

// No method here selects the main page again after a cancel, so this stays true once the notice
// shows.
bool KVF_ProgressIndicatorDialogBox::IsCancelling() const {
    return PageSwitch && PageSwitch->GetSelectedClient() == CancellingPage;
}

bool KVF_ProgressIndicatorDialogBox::IsUpperRowShown() const {
    return UpperRowSwitch && UpperRowSwitch->GetSelectedClient() == UpperRow;
}

// Like the two getters below, gives an empty string until the controls are built.
KV_String KVF_ProgressIndicatorDialogBox::GetLowerTaskText() const {
    return LowerTaskLabel ? LowerTaskLabel->GetLabelText() : KV_String();
}

KV_String KVF_ProgressIndicatorDialogBox::GetUpperTaskText() const {
    return UpperTaskLabel ? UpperTaskLabel->GetLabelText() : KV_String();
}

KV_String KVF_ProgressIndicatorDialogBox::GetRemainingTimeText() const {
    return RemainingTimeLabel ? RemainingTimeLabel->GetLabelText() : KV_String();
}
