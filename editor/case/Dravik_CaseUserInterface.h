#pragma once
// What the case side asks of whoever drives it: a notice to show, a question to answer, a choice to
// make, a report to show, the progress of a model run with the placing of the model programs' windows, the
// name of the case file open, and the view to show. The case library has no window of its own: the editor's
// user interface installs its dialogs here at start-up, and a batch driver installs a console
// (Dravik_ConsoleCaseUserInterface). Until one is installed the console form is used, with messages
// on standard error and each question answered by its preselected button, so that nothing the case
// side does waits for a window.
//
// The general progress of long operations goes through the framework's progress report service;
// the run's own progress (case, scenario, step) comes here because the editor shows it in a dialog
// of its own.

#include "KV_FileName.h"
#include "KV_Rectangle.h"
#include "KV_String.h"

#include <cstdint>
#include <vector>

class Dravik_ViewId;
class KV_Exception;

enum class Dravik_NoticeType { Information, Warning, Error };
// The answer to an OK-or-Cancel question.
enum class Dravik_Answer { OK, Cancel };

class Dravik_CaseUserInterface {
public:
    virtual ~Dravik_CaseUserInterface() = default;

    // A notice with an OK button; returns once it is acknowledged.
    virtual void ShowNotice(const KV_String &text, const KV_String &title, Dravik_NoticeType type) = 0;
    // A question with OK and Cancel, the preselected button given.
    virtual Dravik_Answer AskOKOrCancel(const KV_String &text, const KV_String &title, Dravik_NoticeType type,
                                        Dravik_Answer preselected) = 0;
    // A choice of one of the texts (two or more) under the title, with the help topic's button;
    // answers the index of the one chosen, and throws KV_CancelCurrentOperationException on Cancel.
    virtual int32_t ChooseOne(const KV_String &title, const KV_String &helpTopic,
                              const std::vector<KV_String> &choices) = 0;
    // A longer text (lines of a report, shown in a fixed-width font) with an OK button.
    virtual void ShowReport(const KV_String &text, const KV_String &title) = 0;
    // The same report with OK and Cancel, for the user to accept what it says will be done; OK is
    // preselected.
    virtual Dravik_Answer AskAboutReport(const KV_String &text, const KV_String &title) = 0;

    // A model run: its start, each scenario and step, the updates while it runs (which may throw
    // KV_CancelCurrentOperationException when the user cancels) and its end.
    virtual void NoteRunStart(const KV_String &caseName, int32_t numScenarios) = 0;
    virtual void NoteScenarioRunStart(const KV_String &scenarioName) = 0;
    virtual void NoteStepRunStart(const KV_String &stepName) = 0;
    virtual void UpdateRunProgress() = 0;
    virtual void NoteRunEnd() = 0;

    // The screen area a model program's window is placed in, or false to leave it to the system.
    virtual bool GetModelProgramWindowArea(KV_Rectangle<int32_t> &area) = 0;
    // A model program has ended: the editor brings its main window back.
    virtual void NoteModelProgramEnded() = 0;
    // The case file open is now fileName (null before the first case): the editor names it in its
    // title bar.
    virtual void NoteCurrentCaseFileName(const KV_FileName &fileName) = 0;
    // The editor moves to the view at its next idle moment, as a user action of its own; several
    // calls before then are performed in order, so the last one wins. A console has no views.
    virtual void GoToView(const Dravik_ViewId &id) = 0;
    // The editor shows its text pane when it is hidden.
    virtual void ShowTextPane() = 0;
};

// The interface installed, or the console form with its defaults.
Dravik_CaseUserInterface &Dravik_GetCaseUserInterface();
// Installs the interface (null puts the console form back) and answers the previous one, null for
// the console form. The interface belongs to its installer.
Dravik_CaseUserInterface *Dravik_SetCaseUserInterface(Dravik_CaseUserInterface *ui);

// The question's answer where a Cancel means the user's cancel: returns on OK, throws
// KV_CancelCurrentOperationException on Cancel.
void Dravik_ConfirmOrCancel(const KV_String &text, const KV_String &title, Dravik_NoticeType type,
                            Dravik_Answer preselected = Dravik_Answer::OK);

// The error as a notice: its description under "<application name>: <its name>".
void Dravik_ShowErrorNotice(const KV_Exception &error);
