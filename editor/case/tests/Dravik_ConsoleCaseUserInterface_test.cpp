// The console form of the case side's user interface: a notice or question is one line whatever
// line ends its text holds, a question is answered as the batch run was told or by its preselected
// button, a choice takes its first text unless told to cancel, a report keeps its lines, and progress lines
// appear only when asked for. Installing an interface and taking it out again puts the previous one back.

#include "Dravik_ConsoleCaseUserInterface.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

TEST(ConsoleCaseUserInterface, ANoticeIsOneLineOfItsTypeTitleAndText) {
    std::ostringstream out;
    Dravik_ConsoleCaseUserInterface console(out);
    console.ShowNotice("First line.\nSecond line.\r\nThird.", "Title", Dravik_NoticeType::Warning);
    console.ShowNotice("Done.", "Saved", Dravik_NoticeType::Information);
    EXPECT_EQ(out.str(), "Warning: Title: First line. Second line. Third.\nInformation: Saved: Done.\n");
}

TEST(ConsoleCaseUserInterface, AQuestionIsAnsweredAsToldOrByItsPreselectedButton) {
    const struct {
        std::optional<Dravik_Answer> Told;
        Dravik_Answer Preselected;
        Dravik_Answer Expected;
        const char *Written;
    } cases[] = {
        {std::nullopt, Dravik_Answer::OK, Dravik_Answer::OK, "Error: T: Q? [OK]\n"},
        {std::nullopt, Dravik_Answer::Cancel, Dravik_Answer::Cancel, "Error: T: Q? [Cancel]\n"},
        {Dravik_Answer::Cancel, Dravik_Answer::OK, Dravik_Answer::Cancel, "Error: T: Q? [Cancel]\n"},
        {Dravik_Answer::OK, Dravik_Answer::Cancel, Dravik_Answer::OK, "Error: T: Q? [OK]\n"},
    };
    for (const auto &c : cases) {
        std::ostringstream out;
        Dravik_ConsoleCaseUserInterface console(out, c.Told);
        EXPECT_EQ(console.AskOKOrCancel("Q?", "T", Dravik_NoticeType::Error, c.Preselected), c.Expected);
        EXPECT_EQ(out.str(), c.Written);
    }
}

TEST(ConsoleCaseUserInterface, AChoiceTakesTheFirstTextOrIsCanceledAsTold) {
    const std::vector<KV_String> grids = {"Day\nScenario", "Night Scenario"};
    const struct {
        std::optional<Dravik_Answer> Told;
        bool Canceled;
        const char *Written;
    } cases[] = {
        {std::nullopt, false, "Choice: Select Grid: Day Scenario | Night Scenario [Day Scenario]\n"},
        {Dravik_Answer::OK, false, "Choice: Select Grid: Day Scenario | Night Scenario [Day Scenario]\n"},
        {Dravik_Answer::Cancel, true, "Choice: Select Grid: Day Scenario | Night Scenario [Cancel]\n"},
    };
    for (const auto &c : cases) {
        std::ostringstream out;
        Dravik_ConsoleCaseUserInterface console(out, c.Told);
        if (c.Canceled)
            EXPECT_THROW(console.ChooseOne("Select Grid", "topic", grids),
                         KV_CancelCurrentOperationException);
        else
            EXPECT_EQ(console.ChooseOne("Select Grid", "topic", grids), 0);
        EXPECT_EQ(out.str(), c.Written);
    }
}

TEST(ConsoleCaseUserInterface, AReportKeepsItsLinesUnderItsTitle) {
    std::ostringstream out;
    Dravik_ConsoleCaseUserInterface console(out);
    console.ShowReport("one\ntwo", "Warning");
    EXPECT_EQ(out.str(), "Report: Warning:\none\ntwo\n");
}

// The texts are the programs' code page; a console reads UTF-8. A folder named with an e acute and a
// double quote (held inside the programs as the byte 0x81) was written as its bare bytes, which a
// terminal shows as no letter and a script cannot match with the folder it made.
TEST(ConsoleCaseUserInterface, EveryTextIsWrittenInUtf8) {
    const KV_String name("/tmp/Caf\xE9 \x81x\x81/Case.dravik");
    const std::string utf8 = "/tmp/Caf\xC3\xA9 \"x\"/Case.dravik";
    const struct {
        const char *What;
        std::function<void(Dravik_ConsoleCaseUserInterface &)> Write;
        std::string Written;
    } cases[] = {
        {"a notice", [&](auto &c) { c.ShowNotice(name, name, Dravik_NoticeType::Warning); },
         "Warning: " + utf8 + ": " + utf8 + "\n"},
        {"a question",
         [&](auto &c) { c.AskOKOrCancel(name, "Open", Dravik_NoticeType::Error, Dravik_Answer::OK); },
         "Error: Open: " + utf8 + " [OK]\n"},
        {"a choice", [&](auto &c) { c.ChooseOne("Grid", "topic", {name}); },
         "Choice: Grid: " + utf8 + " [" + utf8 + "]\n"},
        {"a report", [&](auto &c) { c.ShowReport(name, "Report"); }, "Report: Report:\n" + utf8 + "\n"},
        {"a progress line", [&](auto &c) { c.NoteScenarioRunStart(name); }, "Scenario " + utf8 + "\n"},
    };
    for (const auto &c : cases) {
        std::ostringstream out;
        Dravik_ConsoleCaseUserInterface console(out, std::nullopt, true);
        c.Write(console);
        EXPECT_EQ(out.str(), c.Written) << c.What;
    }
}

TEST(ConsoleCaseUserInterface, ProgressLinesOnlyWhenAskedFor) {
    for (const bool lines : {false, true}) {
        std::ostringstream out;
        Dravik_ConsoleCaseUserInterface console(out, std::nullopt, lines);
        console.NoteRunStart("Field", 2);
        console.NoteScenarioRunStart("Baseline");
        console.NoteStepRunStart("Run Tessam");
        console.UpdateRunProgress();
        console.NoteRunEnd();
        KV_Rectangle<int32_t> area;
        EXPECT_FALSE(console.GetModelProgramWindowArea(area));
        EXPECT_EQ(out.str(),
                  lines ? "Running case Field: 2 scenarios\nScenario Baseline\nStep Run Tessam\nRun ended\n"
                        : "");
    }
}

TEST(ConsoleCaseUserInterface, ACancelledQuestionIsTheUsersCancel) {
    std::ostringstream out;
    Dravik_ConsoleCaseUserInterface console(out, Dravik_Answer::Cancel);
    Dravik_CaseUserInterface *const previous = Dravik_SetCaseUserInterface(&console);
    EXPECT_THROW(Dravik_ConfirmOrCancel("Go on?", "Converting", Dravik_NoticeType::Information),
                 KV_CancelCurrentOperationException);
    EXPECT_EQ(Dravik_SetCaseUserInterface(previous), &console);
    EXPECT_NE(&Dravik_GetCaseUserInterface(), &console);
}

TEST(ConsoleCaseUserInterface, TheBatchAnswersAreNamedOkAndCancel) {
    EXPECT_EQ(Dravik_ParseAnswer("ok"), Dravik_Answer::OK);
    EXPECT_EQ(Dravik_ParseAnswer("cancel"), Dravik_Answer::Cancel);
    EXPECT_EQ(Dravik_ParseAnswer("yes"), std::nullopt);
    EXPECT_EQ(Dravik_ParseAnswer(""), std::nullopt);
}

} // namespace
