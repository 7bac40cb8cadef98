// The editor's answer to the case side's user interface: notices and questions in message dialogs,
// reports in the text report dialog, the run's progress in the run's progress dialog, model
// programs' windows placed on the application's monitor, the case file's name in the title bar,
// and the views the case side goes to. Installed by a static object of this unit, which the editor
// library links into every program as object code; a batch driver installs its console in its
// place.

#include "Dravik_CaseUserInterface.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_RunProgressIndicator.h"
#include "Dravik_Workspace.h"

#include "KVF_ActionQueue.h"
#include "KVF_Application.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_SimpleListSelectionDialogBox.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_Window.h"
#include "KV_Exception.h"

namespace {

// The title texts of the application are joined in ascending position.
constexpr int32_t CaseTitleTextPosition = 2000;

// The switch has no default, so a compiler can warn when a new notice type lacks a case. A value
// outside the enumerators falls through to the information picture.
KVF_SimpleMessageDialogBox::PredefinedBitmapType Picture(Dravik_NoticeType type) {
    switch (type) {
    case Dravik_NoticeType::Information:
        return KVF_SimpleMessageDialogBox::PredefinedBitmap_Information;
    case Dravik_NoticeType::Warning:
        return KVF_SimpleMessageDialogBox::PredefinedBitmap_Warning;
    case Dravik_NoticeType::Error:
        return KVF_SimpleMessageDialogBox::PredefinedBitmap_Error;
    }
    return KVF_SimpleMessageDialogBox::PredefinedBitmap_Information;
}

// The view change waits for the message loop's next idle moment.
class GoToViewQueuedActionReference : public KVF_QueuedActionReference {
public:
    explicit GoToViewQueuedActionReference(const Dravik_ViewId &id) : ViewId(id) {}
    void Perform() override { Dravik_PerformGoToView(ViewId); }

private:
    // Held by value: the action runs after GoToView has returned, when the caller's id may be
    // gone.
    Dravik_ViewId ViewId;
};

// Keeps no state of its own: each call builds its box on the stack and runs it to the end. The
// methods differ in what a cancel does. Notices and plain reports swallow the exception, the two
// questions turn it into the Cancel answer, and ChooseOne lets it pass to the caller.
class Dravik_DialogCaseUserInterface : public Dravik_CaseUserInterface {
public:
    void ShowNotice(const KV_String &text, const KV_String &title, Dravik_NoticeType type) override {
        KVF_MessageDialogBox box(text, title, Picture(type), KVF_MessageDialogBox::SelectedButton_OK, false);
        // A notice has no answer to give back, so a cancel here must not unwind the case code that
        // raised it.
        try {
            box.Run();
        } catch (const KV_CancelCurrentOperationException &) {
        }
    }

    Dravik_Answer AskOKOrCancel(const KV_String &text, const KV_String &title, Dravik_NoticeType type,
                                Dravik_Answer preselected) override {
        // Any preselected answer other than OK puts the selection on Cancel.
        KVF_MessageDialogBox box(text, title, Picture(type),
                                 preselected == Dravik_Answer::OK
                                     ? KVF_MessageDialogBox::SelectedButton_OK
                                     : KVF_MessageDialogBox::SelectedButton_Cancel,
                                 true);
        // Cancel can arrive in two ways, as the exception or as a pressed button other than OK;
        // both give the same answer.
        try {
            box.Run();
        } catch (const KV_CancelCurrentOperationException &) {
            return Dravik_Answer::Cancel;
        }
        return box.GetButtonPressed() == KVF_MessageDialogBox::SelectedButton_OK ? Dravik_Answer::OK
                                                                                 : Dravik_Answer::Cancel;
    }

    // Returns the zero-based position of the chosen text in choices. There is no answer for
    // "nothing chosen": a cancel leaves as the exception from Run, so callers must be ready for
    // it.
    int32_t ChooseOne(const KV_String &title, const KV_String &helpTopic,
                      const std::vector<KV_String> &choices) override {
        KVF_SimpleStringSelectionDialogBox dialog(title, KV_String());
        if (!helpTopic.IsEmpty())
            dialog.AddHelpTopic(helpTopic, 0);
        for (const KV_String &choice : choices)
            dialog.AddPossibleValue(choice);
        dialog.Run();
        // The dialog gives back a text, not a position, so the first equal entry wins. With
        // choices "A", "B", "A", picking the last one returns 0; callers that need to tell entries
        // apart must pass distinct texts.
        for (size_t i = 0; i < choices.size(); ++i)
            if (choices[i] == dialog.GetValue())
                return static_cast<int32_t>(i);
        // Reached when the dialog's value equals none of the choices, as with an empty list. It
        // counts as a cancel, so the caller never gets an index outside the list.
        throw KV_CancelCurrentOperationException();
    }

    void ShowReport(const KV_String &text, const KV_String &title) override {
        KVF_SimpleTextReportDialogBox dialog(text, title,
                                             KVF_SimpleTextReportDialogBox::Options_FixedWidthFont |
                                                 KVF_SimpleTextReportDialogBox::Options_AddMargins);
        try {
            dialog.Run();
        } catch (const KV_CancelCurrentOperationException &) {
        }
    }

    // Differs from ShowReport by the cancel button and by what the exception means: a run that
    // returns normally is OK, one that throws is Cancel.
    Dravik_Answer AskAboutReport(const KV_String &text, const KV_String &title) override {
        KVF_SimpleTextReportDialogBox dialog(text, title,
                                             KVF_SimpleTextReportDialogBox::Options_FixedWidthFont |
                                                 KVF_SimpleTextReportDialogBox::Options_AddMargins |
                                                 KVF_SimpleTextReportDialogBox::Options_ShowCancelButton);
        try {
            dialog.Run();
        } catch (const KV_CancelCurrentOperationException &) {
            return Dravik_Answer::Cancel;
        }
        return Dravik_Answer::OK;
    }

    void NoteRunStart(const KV_String &caseName, int32_t numScenarios) override {
        Dravik_RunProgressIndicator_NoteRunStart(caseName, numScenarios);
    }
    void NoteScenarioRunStart(const KV_String &scenarioName) override {
        Dravik_RunProgressIndicator_NoteScenarioRunStart(scenarioName);
    }
    void NoteStepRunStart(const KV_String &stepName) override {
        Dravik_RunProgressIndicator_NoteStepRunStart(stepName);
    }
    void UpdateRunProgress() override { Dravik_RunProgressIndicator_UpdateIfNecessary(); }
    void NoteRunEnd() override { Dravik_RunProgressIndicator_NoteRunEnd(); }

    // On false the area is left untouched, so the caller may use it only after true.
    bool GetModelProgramWindowArea(KV_Rectangle<int32_t> &area) override {
        if (!KVF_IsMultiMonitorSupportActive())
            return false;
        area = KVF_GetApplicationMonitorWorkspaceArea();
        return true;
    }

    // Brings the main window back into view once a model program is done; without an application
    // object or a main window it does nothing.
    void NoteModelProgramEnded() override {
        KVF_Window *main = KVF_ApplicationInstance ? KVF_ApplicationInstance->GetMainWindow() : nullptr;
        if (main)
            main->Show(KVF_Show_Visible);
    }

    void NoteCurrentCaseFileName(const KV_FileName &fileName) override {
        // The position decides where the name stands in the title: a text added at 1000 comes
        // before it, one at 3000 after it.
        if (KVF_ApplicationInstance)
            KVF_ApplicationInstance->AddTitleText(fileName.GetBase(), CaseTitleTextPosition);
    }

    // Only queues the change and returns, so the caller must not count on the new view being shown
    // yet.
    void GoToView(const Dravik_ViewId &id) override {
        KVF_ActionQueue::QueueOnetimeAction(KVF_QueuedAction(new GoToViewQueuedActionReference(id)));
    }
    void ShowTextPane() override { Dravik_InsureTextPaneVisible(); }
};

// Must stay defined before Installed. Objects of one unit are constructed in order of definition
// and destroyed in reverse, so the pointer handed out by Installed refers to a living object from
// its installation to its removal.
Dravik_DialogCaseUserInterface Dialogs;
// Installed for the program's lifetime; taken out again before the dialogs' object ends.
struct Installation {
    Installation() { Dravik_SetCaseUserInterface(&Dialogs); }
    ~Installation() {
        // Another interface may have been installed since, and that one must stay; only this
        // unit's own object is taken out.
        if (&Dravik_GetCaseUserInterface() == &Dialogs)
            Dravik_SetCaseUserInterface(nullptr);
    }
} Installed;

} // namespace
