#pragma once
// The case side's user interface for a console: a batch run, a data generator, a test. A notice or
// a report is written to the stream (standard error by default) as its title and text; a question is
// written the same way with the answer given, which is the one the batch run was told to give or,
// by default, the question's preselected button; a report to accept is written as a report followed
// by that answer, OK by default. A choice is written as its title and texts with the
// one taken: the first on OK, none (the user's cancel) on Cancel. With progress lines on, the run's case,
// scenarios and steps are written as lines too. The framework's progress tasks are not shown: its display
// hooks are erased through a timer of the message loop, which a console has not.
//
// Model programs keep the system's window placement; nothing waits for a window. There are no
// views to go to.

#include "Dravik_CaseUserInterface.h"

#include <iosfwd>
#include <optional>
#include <string>

class Dravik_ConsoleCaseUserInterface : public Dravik_CaseUserInterface {
public:
    // Every question answered with the given answer; none given: with the preselected button.
    explicit Dravik_ConsoleCaseUserInterface(std::ostream &out,
                                             std::optional<Dravik_Answer> answer = std::nullopt,
                                             bool progressLines = false);
    Dravik_ConsoleCaseUserInterface(const Dravik_ConsoleCaseUserInterface &) = delete;
    Dravik_ConsoleCaseUserInterface &operator=(const Dravik_ConsoleCaseUserInterface &) = delete;

    void ShowNotice(const KV_String &text, const KV_String &title, Dravik_NoticeType type) override;
    Dravik_Answer AskOKOrCancel(const KV_String &text, const KV_String &title, Dravik_NoticeType type,
                                Dravik_Answer preselected) override;
    int32_t ChooseOne(const KV_String &title, const KV_String &helpTopic,
                      const std::vector<KV_String> &choices) override;
    void ShowReport(const KV_String &text, const KV_String &title) override;
    Dravik_Answer AskAboutReport(const KV_String &text, const KV_String &title) override;

    void NoteRunStart(const KV_String &caseName, int32_t numScenarios) override;
    void NoteScenarioRunStart(const KV_String &scenarioName) override;
    void NoteStepRunStart(const KV_String &stepName) override;
    void UpdateRunProgress() override {}
    void NoteRunEnd() override;

    bool GetModelProgramWindowArea(KV_Rectangle<int32_t> &) override { return false; }
    void NoteModelProgramEnded() override {}
    void NoteCurrentCaseFileName(const KV_FileName &) override {}
    void GoToView(const Dravik_ViewId &) override {}
    void ShowTextPane() override {}

private:
    void WriteMessage(const char *kind, const KV_String &title, const KV_String &text);
    void WriteProgressLine(const std::string &line);

    std::ostream &Out;
    std::optional<Dravik_Answer> Answer;
    bool ProgressLines;
};

// The answer named on a batch command line: "ok" or "cancel"; nothing for any other text.
std::optional<Dravik_Answer> Dravik_ParseAnswer(const std::string &text);
