/*
 * Turns notices, questions, choices and reports into lines on an output stream, so that a run goes
 * on without waiting for a person. Questions take the answer fixed at construction, or a default
 * of their own when none was given, and the answer taken is written behind the text. Texts are
 * converted to UTF-8 on the way out, and only the body of a report keeps its line ends. Run
 * progress goes through one method that a switch silences.
 */
#include "Dravik_ConsoleCaseUserInterface.h"

#include "KV_Exception.h"

#include "w32si_codepage.h"

#include <ostream>

namespace {
// A text of the programs' code page as the console shows it: UTF-8, the letters of a system name
// turned back into themselves.
std::string Text(const KV_String &s) {
    return W32SI_CodePageToUtf8(std::string_view(s.GetCharPtr(), size_t(s.GetLength())));
}

// A message's text on one line: its line ends become blanks.
std::string OneLine(const KV_String &s) {
    std::string text = Text(s);
    std::string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops the first half of a pair, so that "a\r\nb" becomes "a b" with one blank; a lone
        // line end of either kind becomes a blank too.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        line += (text[i] == '\n' || text[i] == '\r') ? ' ' : text[i];
    }
    return line;
}

const char *TypeName(Dravik_NoticeType type) {
    switch (type) {
    case Dravik_NoticeType::Information:
        return "Information";
    case Dravik_NoticeType::Warning:
        return "Warning";
    case Dravik_NoticeType::Error:
        return "Error";
    }
    return "Information";
}

const char *AnswerName(Dravik_Answer answer) {
    return answer == Dravik_Answer::OK ? "OK" : "Cancel";
}
} // namespace

// The stream is kept by reference and must outlive this object.
Dravik_ConsoleCaseUserInterface::Dravik_ConsoleCaseUserInterface(std::ostream &out,
                                                                 std::optional<Dravik_Answer> answer,
                                                                 bool progressLines)
    : Out(out), Answer(answer), ProgressLines(progressLines) {}

void Dravik_ConsoleCaseUserInterface::WriteMessage(const char *kind, const KV_String &title,
                                                   const KV_String &text) {
    // Leaves the line open: a notice ends it, a question first adds its answer.
    Out << kind << ": " << OneLine(title) << ": " << OneLine(text);
}

void Dravik_ConsoleCaseUserInterface::ShowNotice(const KV_String &text, const KV_String &title,
                                                 Dravik_NoticeType type) {
    WriteMessage(TypeName(type), title, text);
    Out << '\n' << std::flush;
}

Dravik_Answer Dravik_ConsoleCaseUserInterface::AskOKOrCancel(const KV_String &text, const KV_String &title,
                                                             Dravik_NoticeType type,
                                                             Dravik_Answer preselected) {
    const Dravik_Answer answer = Answer.value_or(preselected);
    WriteMessage(TypeName(type), title, text);
    Out << " [" << AnswerName(answer) << "]\n" << std::flush;
    return answer;
}

int32_t Dravik_ConsoleCaseUserInterface::ChooseOne(const KV_String &title, const KV_String &,
                                                   const std::vector<KV_String> &choices) {
    // With no answer given the comparison is false and the first choice is taken. An empty list
    // counts as a cancel, which keeps front() below from being called on it.
    const bool cancel = Answer == Dravik_Answer::Cancel || choices.empty();
    Out << "Choice: " << OneLine(title) << ":";
    for (size_t i = 0; i < choices.size(); ++i)
        Out << (i == 0 ? " " : " | ") << OneLine(choices[i]);
    Out << " [" << (cancel ? std::string("Cancel") : OneLine(choices.front())) << "]\n" << std::flush;
    // Thrown after the line is written and flushed, so the output shows the cancel; the caller
    // gets no index in that case.
    if (cancel)
        throw KV_CancelCurrentOperationException();
    return 0;
}

void Dravik_ConsoleCaseUserInterface::ShowReport(const KV_String &text, const KV_String &title) {
    std::string body = Text(text);
    // Ends an unfinished last line, so that what is written next, such as the bracketed answer,
    // starts on its own line; an empty report gets no extra line end.
    if (!body.empty() && body.back() != '\n')
        body += '\n';
    Out << "Report: " << OneLine(title) << ":\n" << body << std::flush;
}

Dravik_Answer Dravik_ConsoleCaseUserInterface::AskAboutReport(const KV_String &text, const KV_String &title) {
    const Dravik_Answer answer = Answer.value_or(Dravik_Answer::OK);
    ShowReport(text, title);
    Out << "[" << AnswerName(answer) << "]\n" << std::flush;
    return answer;
}

void Dravik_ConsoleCaseUserInterface::WriteProgressLine(const std::string &line) {
    if (ProgressLines)
        Out << line << '\n' << std::flush;
}

void Dravik_ConsoleCaseUserInterface::NoteRunStart(const KV_String &caseName, int32_t numScenarios) {
    WriteProgressLine("Running case " + OneLine(caseName) + ": " + std::to_string(numScenarios) +
                      (numScenarios == 1 ? " scenario" : " scenarios"));
}

void Dravik_ConsoleCaseUserInterface::NoteScenarioRunStart(const KV_String &scenarioName) {
    WriteProgressLine("Scenario " + OneLine(scenarioName));
}

void Dravik_ConsoleCaseUserInterface::NoteStepRunStart(const KV_String &stepName) {
    WriteProgressLine("Step " + OneLine(stepName));
}

void Dravik_ConsoleCaseUserInterface::NoteRunEnd() {
    WriteProgressLine("Run ended");
}

std::optional<Dravik_Answer> Dravik_ParseAnswer(const std::string &text) {
    // The match is exact: "OK" gives nothing. The constructor takes nothing to mean the default
    // answers, so a caller must test this result to tell a wrong word from none.
    if (text == "ok")
        return Dravik_Answer::OK;
    if (text == "cancel")
        return Dravik_Answer::Cancel;
    return std::nullopt;
}
