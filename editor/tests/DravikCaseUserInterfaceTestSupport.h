#pragma once
// A console form of the case side's user interface for tests, installed for its lifetime: every
// question is answered with the answer given, and the reports the user is asked to accept are kept
// as the case side wrote them.

#include "Dravik_ConsoleCaseUserInterface.h"

#include "KV_String.h"

#include <sstream>
#include <string>
#include <vector>

class DravikAnsweringCaseUserInterface {
public:
    explicit DravikAnsweringCaseUserInterface(Dravik_Answer answer)
        : Console(Out, answer), Previous(Dravik_SetCaseUserInterface(&Console)) {}
    ~DravikAnsweringCaseUserInterface() { Dravik_SetCaseUserInterface(Previous); }
    DravikAnsweringCaseUserInterface(const DravikAnsweringCaseUserInterface &) = delete;
    DravikAnsweringCaseUserInterface &operator=(const DravikAnsweringCaseUserInterface &) = delete;

    // The reports asked about, in order, each as "title\ntext".
    const std::vector<std::string> &GetReports() const { return Console.Reports; }
    // The last report's text; empty when none was asked about.
    std::string LastReportText() const {
        if (Console.Reports.empty())
            return std::string();
        const std::string &r = Console.Reports.back();
        return r.substr(r.find('\n') + 1);
    }
    // Everything the console wrote.
    std::string GetOutput() const { return Out.str(); }

private:
    class Recording : public Dravik_ConsoleCaseUserInterface {
    public:
        Recording(std::ostream &out, Dravik_Answer answer) : Dravik_ConsoleCaseUserInterface(out, answer) {}
        Dravik_Answer AskAboutReport(const KV_String &text, const KV_String &title) override {
            Reports.push_back(std::string(title.GetCharPtr(), static_cast<size_t>(title.GetLength())) + "\n" +
                              std::string(text.GetCharPtr(), static_cast<size_t>(text.GetLength())));
            return Dravik_ConsoleCaseUserInterface::AskAboutReport(text, title);
        }
        std::vector<std::string> Reports;
    };

    std::ostringstream Out;
    Recording Console;
    Dravik_CaseUserInterface *Previous;
};
