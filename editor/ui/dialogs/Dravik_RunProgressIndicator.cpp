/*
 * Shows a status dialog while a case runs and lets the user cancel the run. The run reports its
 * start, scenarios, steps and end through the free functions, which forward to the single dialog
 * held in TheDialog; the progress report service also calls the dialog as its display hook. The
 * dialog has no message loop of its own, so its window reacts when UpdateNow yields to the
 * application's loop. A confirmed cancel is only recorded at first, and a later UpdateNow throws
 * it into the running code as KV_CancelCurrentOperationException. NoteRunEnd has to follow each
 * start, after a cancel too, because the exception leaves the dialog in place.
 */
#include "Dravik_RunProgressIndicator.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Run.h"

#include "KVF_AnimationDisplayGlyph.h"
#include "KVF_Application.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_Window.h"
#include "KVF_WindowBorderGlyph.h"
#include "KV_Assert.h"
#include "KV_DateAndTime.h"
#include "KV_Exception.h"
#include "KV_ProgressReportService.h"

#include <string>

namespace {
const char *const SourceFile = "Dravik_RunProgressIndicator";
// The least time between two timed updates. If calls come 40, 80 and 100 ms after the last update,
// the first two do nothing and the third updates and restarts the interval.
constexpr int64_t UpdateIntervalMilliseconds = 95;
constexpr int32_t LabelWidthInCharacters = 100;

KV_String Quoted(const KV_String &text) {
    return KV_String("\"") + text + "\"";
}

// Serves as both the window and the service's primary display hook, so progress reported from deep
// inside the run keeps the window alive without that code knowing the dialog.
class Dravik_ProgressIndicatorDialogBox : public KVF_StandardDialogBox,
                                          public KV_ProgressReportService_DisplayHook {
public:
    Dravik_ProgressIndicatorDialogBox(const KV_String &caseName, int32_t numScenarios)
        : KVF_StandardDialogBox(ModalWithoutLoop, "Dravik Run Status", ButtonsBelowCentred, false),
          NumScenarios(numScenarios), CaseName(caseName),
          UpdateTimer(KV_ElapsedTime(int64_t(UpdateIntervalMilliseconds))) {
        AddHelpTopic("Dravik_RunningCases_id", 0);
        AddHelpTopic("Dravik_RunStatus_id", 0);
        // Both earlier settings are kept so that the destructor can put them back.
        PreviousDisplayHook = KV_ProgressReportService_RegisterPrimaryDisplayHook(this);
        PreviousBlockSecondaryDisplayHooks =
            KV_ProgressReportService_Manager::SetBlockSecondaryDisplayHooks(true);
    }

    ~Dravik_ProgressIndicatorDialogBox() override {
        // Cleared first, so that a progress report arriving during the teardown no longer updates
        // the window. The hook is then handed back before the object is gone, as the service would
        // otherwise keep a dangling pointer.
        Active = false;
        KV_ProgressReportService_RegisterPrimaryDisplayHook(PreviousDisplayHook);
        KV_ProgressReportService_Manager::SetBlockSecondaryDisplayHooks(PreviousBlockSecondaryDisplayHooks);
        Close();
    }

    void Init_SetWindowBorderOptions(KVF_WindowBorderGlyphOptionsSet &options) override {
        // The base class goes first so that the choices below have the last word.
        KVF_StandardDialogBox::Init_SetWindowBorderOptions(options);
        options.SetShowCloseTitleBarButton(true);
        options.SetShowMinimizeTitleBarButton(true);
        options.SetShowHelpTitleBarButton(false);
        options.SetAllowWindowSizeDrag(false);
        options.SetAllowWindowPositionDrag(false);
        options.SetShowSizeDragHandle(false);
    }

    // Asks before cancelling; any answer but yes lets the run go on. A yes does not throw from
    // this button handler but sets a flag, so that the exception starts in UpdateNow, which the
    // running code calls.
    void RespondToCancelButton() override {
        KVF_YesOrNoDialogBox question("Are you sure you want to cancel the Dravik run?", "Cancel Dravik Run?",
                                      KVF_YesOrNoDialogBox::SelectedButton_No, false, "&Yes", "&No",
                                      "&Cancel");
        question.Run();
        if (!question.AnswerWasYes())
            return;
        Cancelled = true;
        KVF_StandardDialogBox::RespondToCancelButton();
    }

    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override {
        organizer->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space12).y);
        organizer->AddToEnd(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space8));
        AddElementsToPrimaryColumn(organizer);
        organizer->AddToEnd(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space8));
    }

    void Init_AddButtons() override {
        AddButton("&Minimize", false,
                  KV_Functor<void>(this, &Dravik_ProgressIndicatorDialogBox::MinimizeButtonCallback));
        AddCancelButton(nullptr, false, KV_Functor<void>());
    }

    // The dialog stays up from run start to run end, so the service's requests to show and hide
    // progress have nothing to do.
    void Display() override {}
    void Erase() override {}
    // The status itself is ignored; the call serves only as a regular chance to animate and handle
    // messages.
    void Update(const KV_ProgressReportService_Status &) override {
        if (Active)
            UpdateIfNecessary();
    }

    virtual void AddElementsToPrimaryColumn(KVF_ColumnGlyph *column) { AddPrimaryLabelRow(column); }

    virtual void AddPrimaryLabelRow(KVF_ColumnGlyph *column) {
        auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        row->AddToEnd(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space8));
        AddAnimationDisplay(row);
        row->AddToEnd(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space32));
        AddPrimaryLabel(row);
        column->AddToEnd(row);
    }

    virtual void AddAnimationDisplay(KVF_RowGlyph *row) {
        // Kept in a member because UpdateNow advances its frames.
        AnimationDisplay = CreateAnimationDisplay();
        row->AddToEnd(AnimationDisplay);
    }

    virtual KVF_AnimationDisplayGlyph *CreateAnimationDisplay() {
        return new KVF_AnimationDisplayGlyph(
            KVF_AnimationDisplayGlyph::StandardAnimation_GearsProgressIndicator);
    }

    virtual void AddPrimaryLabel(KVF_RowGlyph *row) {
        CaseLabel =
            new KVF_DynamicLabelGlyph(LabelWidthInCharacters, KV_String("Running case ") + Quoted(CaseName));
        // Scenario and step are not known yet, so their labels start empty but already have the
        // full width for the texts to come.
        Label_Scenario = new KVF_DynamicLabelGlyph(LabelWidthInCharacters, KV_String());
        Label_Step = new KVF_DynamicLabelGlyph(LabelWidthInCharacters, KV_String());
        auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
        column->AddToEnd(CaseLabel);
        column->AddToEnd(Label_Scenario);
        column->AddToEnd(Label_Step);
        row->AddToEnd(column);
    }

    // Counts the scenarios itself, starting from 1, so it has to be called once for each scenario.
    // The second call in a run of three, with the name Base, shows: Running scenario 2 of 3 -
    // "Base".
    void NoteScenarioRunStart(const KV_String &name) {
        if (!Active)
            return;
        ScenarioName = name;
        ++CurrentScenario;
        // The label exists only once the client controls have been added, which is why the dialog
        // must have been run before the first scenario is noted.
        KV_AssertText(Label_Scenario, "Label_Scenario", SourceFile);
        if (Label_Scenario)
            Label_Scenario->SetLabelText(KV_String("        Running scenario ") +
                                         std::to_string(CurrentScenario).c_str() + " of " +
                                         std::to_string(NumScenarios).c_str() + " - " + Quoted(name));
        // Updates without asking the timer, so that the new text appears even when the last update
        // was a moment ago. This can throw the user's cancel.
        UpdateNow();
    }

    void NoteStepRunStart(const KV_String &name) {
        if (!Active)
            return;
        StepName = name;
        KV_AssertText(Label_Step, "Label_Step", SourceFile);
        if (Label_Step)
            Label_Step->SetLabelText(KV_String("                Running step ") + Quoted(name));
        UpdateNow();
    }

    // The cheap form for frequent calls: it returns at once until the interval has passed. A
    // confirmed cancel waits for the interval as well when it is picked up here.
    void UpdateIfNecessary() {
        if (Active && UpdateTimer.HasIntervalElapsed())
            UpdateNow();
    }

    // Does one round of work: acts on a cancel, restarts the timer, moves the animation and
    // handles waiting messages. Cancel clicks are handled inside the yield at the end, after the
    // test above it, so they take effect on the following call.
    void UpdateNow() {
        if (!Active)
            return;
        if (Cancelled) {
            // Must precede the throw: calls made while the exception unwinds then return quietly
            // and do not throw a second time.
            Active = false;
            throw KV_CancelCurrentOperationException();
        }
        // Restarted before the yield, so the time spent on messages counts towards the next
        // interval.
        UpdateTimer.Reset();
        if (AnimationDisplay)
            AnimationDisplay->AdvanceFrame();
        if (KVF_ApplicationInstance)
            KVF_ApplicationInstance->YieldToMessageLoop(nullptr);
    }

    void MinimizeButtonCallback() {
        // Minimizes the main window, not this dialog, and does nothing when there is no
        // application or main window.
        KVF_Window *main = KVF_ApplicationInstance ? KVF_ApplicationInstance->GetMainWindow() : nullptr;
        if (main)
            main->Show(KVF_Show_Minimized);
    }

    // A snapshot for callers outside. Labels that have not been created yet are reported as empty
    // strings, and after a cancel Active is false while Exists stays true until NoteRunEnd.
    Dravik_RunProgressIndicatorState GetState() const {
        Dravik_RunProgressIndicatorState state;
        state.Exists = true;
        state.Active = Active;
        state.CaseLabel = CaseLabel ? CaseLabel->GetLabelText() : KV_String();
        state.ScenarioLabel = Label_Scenario ? Label_Scenario->GetLabelText() : KV_String();
        state.StepLabel = Label_Step ? Label_Step->GetLabelText() : KV_String();
        return state;
    }

private:
    int32_t NumScenarios;
    int32_t CurrentScenario = 0;
    KV_String CaseName;
    KV_String ScenarioName;
    KV_String StepName;
    KV_TimeIntervalTest UpdateTimer;
    KVF_DynamicLabelGlyph *CaseLabel = nullptr;
    KVF_DynamicLabelGlyph *Label_Scenario = nullptr;
    KVF_DynamicLabelGlyph *Label_Step = nullptr;
    KVF_AnimationDisplayGlyph *AnimationDisplay = nullptr;
    KV_ProgressReportService_DisplayHook *PreviousDisplayHook = nullptr;
    bool PreviousBlockSecondaryDisplayHooks = false;
    bool Active = true;
    // Set once the user confirmed the cancel question; acted on at the next update.
    bool Cancelled = false;
};

// The one dialog of the current run, owned here; null between runs, which turns the note and
// update functions into no-ops.
Dravik_ProgressIndicatorDialogBox *TheDialog = nullptr;

} // namespace

void Dravik_RunProgressIndicator_NoteRunStart(const KV_String &caseName, int32_t numScenarios) {
    KV_AssertText(!TheDialog, "not ProgressIndicatorDialogBox", SourceFile);
    // A second start during a run keeps the first dialog with its case name and scenario count.
    if (TheDialog)
        return;
    TheDialog = new Dravik_ProgressIndicatorDialogBox(caseName, numScenarios);
    // The dialog is modal without a loop, so control comes back here and the run can proceed while
    // the window is up.
    TheDialog->Run();
}

void Dravik_RunProgressIndicator_NoteScenarioRunStart(const KV_String &scenarioName) {
    if (TheDialog)
        TheDialog->NoteScenarioRunStart(scenarioName);
}

void Dravik_RunProgressIndicator_NoteStepRunStart(const KV_String &stepName) {
    if (TheDialog)
        TheDialog->NoteStepRunStart(stepName);
}

void Dravik_RunProgressIndicator_UpdateIfNecessary() {
    if (TheDialog)
        TheDialog->UpdateIfNecessary();
}

void Dravik_RunProgressIndicator_NoteRunEnd() {
    Dravik_ProgressIndicatorDialogBox *dialog = TheDialog;
    // Cleared before the delete, so that a call arriving while the window closes finds no dialog
    // instead of a half-destroyed one. Without a run the pointer is null and the delete has no
    // effect.
    TheDialog = nullptr;
    delete dialog;
}

Dravik_RunProgressIndicatorState Dravik_RunProgressIndicator_GetState() {
    // Without a dialog the caller gets a default-constructed state.
    return TheDialog ? TheDialog->GetState() : Dravik_RunProgressIndicatorState();
}
