/*
 * Checks how a lesson's command text is split into a name and parameters, and how a program of
 * such commands runs. The run tests judge by the count of message beep requests, the captured
 * debug log and the exceptions that get out. The beep counter is shared by the process, so they
 * compare it with its value from before the run. The application's handler can be set only once,
 * so one forwarding function is installed and each test swaps the function behind it.
 */
#include "KVTUTTestSupport.h"
#include "KVTUT_ProcessingInstructionCommand.h"

#include "KV_AbstractTextStreamParser.h"

#include <gtest/gtest.h>
#include <w32_sound.h>

#include <functional>

namespace {

// Joins the name and the parameters with "|", so an empty parameter shows up as two bars in a row,
// as in "x||a|b".
std::string Parsed(const char *text) {
    KV_String name;
    KV_Array<KV_String> parameters;
    KVTUT_ProcessingInstructionCommand::Parse(text, name, parameters);
    std::string out = Str(name);
    for (int32_t i = 0; i < parameters.GetLength(); ++i)
        out += "|" + Str(parameters[i]);
    return out;
}

std::string ParseFailure(const char *text) {
    return DescribeFailure([&] { Parsed(text); });
}

// The application's handler of these tests; installed once per process, it asks the test's own.
std::function<bool(const std::string &, int32_t)> &TestHandler() {
    static std::function<bool(const std::string &, int32_t)> handler;
    return handler;
}

bool CallTestHandler(const KV_String &name, const KV_Array<KV_String> &parameters) {
    // Without a test's handler the answer is false, which leaves the command to the built-ins.
    // Only the number of parameters is passed on.
    return TestHandler() ? TestHandler()(Str(name), parameters.GetLength()) : false;
}

void InstallTestHandlerOnce() {
    // The static's initializer runs on the first call only; the comma expression makes the
    // installation part of it. Installing again would trip the assertion that the last test
    // provokes.
    static const bool installed = (KVTUT_SetProcessingInstructionCommandHandler(
                                       KVTUT_ProcessingInstructionCommandHandlerType(&CallTestHandler)),
                                   true);
    (void)installed;
}

struct ScopedHandler {
    explicit ScopedHandler(std::function<bool(const std::string &, int32_t)> h) {
        InstallTestHandlerOnce();
        TestHandler() = std::move(h);
    }
    // The test's function may capture its local variables by reference, so it must be gone before
    // they are.
    ~ScopedHandler() { TestHandler() = nullptr; }
};

// The commands are added as raw text; a malformed one shows only when the program runs.
KVTUT_ProcessInstructionProgram Program(std::initializer_list<const char *> commands) {
    KVTUT_ProcessInstructionProgram program;
    for (const char *c : commands)
        program.AddCommand(c);
    return program;
}

} // namespace

// The cases also fix that backslashes are ordinary characters, that "" is a parameter of its own,
// and that a quoted text may follow another without white space between them. Only the name loses
// its case.
TEST(KVTUT_CommandText, NameIsLowerCasedAndParametersAreWordsOrQuotedTexts) {
    const struct {
        const char *Text;
        const char *Expected;
    } cases[] = {
        {"beep", "beep"},
        {"  BEEP  ", "beep"},
        {"copyfile \"Sample Data\\Case 1.txt\" Work\\Case1.txt",
         "copyfile|Sample Data\\Case 1.txt|Work\\Case1.txt"},
        {"CreateDirectory Work\\A\\B", "createdirectory|Work\\A\\B"},
        {"x \"\" \"a\"\"b\"", "x||a|b"},
        {"x\ta\r\nb", "x|a|b"},
        {"Custom MixedCase \"Keeps Case\"", "custom|MixedCase|Keeps Case"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Parsed(c.Text), c.Expected) << c.Text;
}

TEST(KVTUT_CommandText, AnUnterminatedQuoteOrOnlyWhiteSpaceFailsWithTheParsersMessage) {
    EXPECT_NE(ParseFailure("copyfile \"a b")
                  .find("The \" character indicating the end of a text string was not "
                        "found.  Note that text strings cannot span lines."),
              std::string::npos)
        << ParseFailure("copyfile \"a b");
    // The closing quote is there, but on the next line, so the text still counts as unterminated.
    EXPECT_NE(ParseFailure("copyfile \"a\nb\"").find("cannot span lines"), std::string::npos);
    EXPECT_NE(ParseFailure("   ").find("Unexpected end of file"), std::string::npos) << ParseFailure("   ");
}

TEST(KVTUT_Commands, BeepBeepsOnlyWithoutParametersAndEmptyCommandsDoNothing) {
    const DWORD before = W32SI_CountMessageBeepRequests();
    DebugLogCapture log;
    // Two of the four commands beep. "beep twice" is refused for its extra parameter, and the
    // empty command is no error here, unlike the text of mere blanks that Parse rejects.
    Program({"beep", "BEEP", "beep twice", ""}).Run();
    EXPECT_EQ(W32SI_CountMessageBeepRequests() - before, 2u);
    EXPECT_NE(
        log.Text().find("Tutorial command \"beep\": not carried out: it takes 0 parameter(s), the lesson "
                        "gives 1."),
        std::string::npos)
        << log.Text();
}

TEST(KVTUT_Commands, AnUnknownCommandIsLoggedAndTheNextOneRuns) {
    const DWORD before = W32SI_CountMessageBeepRequests();
    DebugLogCapture log;
    Program({"frobnicate a", "beep"}).Run();
    // The single beep shows that the unknown command before it did not end the run.
    EXPECT_EQ(W32SI_CountMessageBeepRequests() - before, 1u);
    EXPECT_NE(log.Text().find("Tutorial command \"frobnicate\": not carried out: there is no such command."),
              std::string::npos)
        << log.Text();
}

TEST(KVTUT_Commands, AnUnterminatedQuoteStopsTheProgramAfterTheCommandsBeforeIt) {
    const DWORD before = W32SI_CountMessageBeepRequests();
    KVTUT_ProcessInstructionProgram program = Program({"beep", "copyfile \"a b", "beep"});
    EXPECT_THROW(program.Run(), KV_AbstractTextStreamParserException);
    // One beep, not none and not two: the first command ran before the second was parsed, and the
    // exception kept the third from being reached.
    EXPECT_EQ(W32SI_CountMessageBeepRequests() - before, 1u);
}

TEST(KVTUT_Commands, TheApplicationsHandlerComesFirstAndMayLeaveCommandsToTheBuiltIns) {
    std::vector<std::string> seen;
    ScopedHandler handler([&](const std::string &name, int32_t count) {
        seen.push_back(name + "/" + std::to_string(count));
        // True means the command is dealt with; false passes it on to the built-ins.
        return name == "beep" || name == "openmap";
    });
    const DWORD before = W32SI_CountMessageBeepRequests();
    DebugLogCapture log;
    Program({"BEEP", "OpenMap \"Case 1\"", "insuredirectoryexistsandisempty"}).Run();
    // The handler gets the name already in lower case, and is asked before the number of
    // parameters is checked: the last command reaches it with none and is refused only afterwards.
    EXPECT_EQ(seen, (std::vector<std::string>{"beep/0", "openmap/1", "insuredirectoryexistsandisempty/0"}));
    // The count is unchanged because the handler claimed "beep", so the built-in one did not run.
    EXPECT_EQ(W32SI_CountMessageBeepRequests(), before);
    EXPECT_NE(
        log.Text().find("\"insuredirectoryexistsandisempty\": not carried out: it takes 1 parameter(s)"),
        std::string::npos)
        << log.Text();
}

// Unlike a parse error, an exception from the handler ends only its own command. A KV_Exception is
// logged with its title and message, a standard exception with its text; "beep" is then declined
// and carried out by the built-in.
TEST(KVTUT_Commands, AHandlerThatThrowsIsLoggedAndTheLessonGoesOn) {
    ScopedHandler handler([](const std::string &name, int32_t) -> bool {
        if (name == "fail")
            throw KV_Exception("Handler Failure", "The map could not be opened.");
        if (name == "crash")
            throw std::runtime_error("out of range");
        return false;
    });
    const DWORD before = W32SI_CountMessageBeepRequests();
    DebugLogCapture log;
    Program({"fail", "crash", "beep"}).Run();
    EXPECT_EQ(W32SI_CountMessageBeepRequests() - before, 1u);
    EXPECT_NE(
        log.Text().find("Tutorial command \"fail\": failed: Handler Failure: The map could not be opened."),
        std::string::npos)
        << log.Text();
    EXPECT_NE(log.Text().find("Tutorial command \"crash\": failed: out of range"), std::string::npos)
        << log.Text();
}

TEST(KVTUT_Commands, ASecondHandlerIsRefused) {
    // Makes sure that a first handler is present even when this test runs alone.
    InstallTestHandlerOnce();
    // Lets the failed assertion be written to the log and the test continue, so that the refusal
    // can be read there.
    ScopedBadAssertAction logging(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture log;
    KVTUT_SetProcessingInstructionCommandHandler(
        KVTUT_ProcessingInstructionCommandHandlerType(&CallTestHandler));
    EXPECT_NE(log.Text().find("not ProcessingInstructionCommandHandler"), std::string::npos) << log.Text();
}
