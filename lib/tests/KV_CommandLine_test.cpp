/*
 * Feeds command-line text to the parser and checks the tokens, the values the option objects take,
 * the error messages, and what happens to tokens no option claims. The options are file-scope
 * objects that the parser finds without being handed them, and the tests share them, so a test
 * should rely only on options its own text sets. The order is parse, then let units claim leftover
 * tokens, then check for unrecognized ones. Response files and the default-options file feed
 * tokens into the same list, where a later option overrides an earlier one.
 */
#include "KV_CommandLine.h"

#include "KVTestSupport.h"
#include "KV_ProgramCopy.h"
#include "KV_StringStream.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The test program's own options ("--gtest_filter=..." and the like) are claimed here, so that
// tests that run the initialization stages do not stop at stage 7.
class TestProgramOptionsElement : public KV_CommandLineElement {
public:
    int32_t Parse(TokenArrayType &tokens, int32_t, int32_t index) override {
        // Returns how many tokens are claimed: 1 takes this one, 0 leaves it to others.
        return tokens[index].Text.BeginsWith("--gtest_") ? 1 : 0;
    }
} TestProgramOptions;

KV_SimpleFlagCommandLineElement Verbose("Verbose", false);
// Starts out as true, so that "-Quiet-" has something to switch off.
KV_SimpleFlagCommandLineElement Quiet("Quiet", true);
KV_OneParameterFlagCommandLineElement Output("Output", "default.out");
KV_TwoParameterFlagCommandLineElement Pair("Pair", "p", "q");
// Takes one to three parameters, and the defaults stand in for those not given: after "-Some x"
// the second is still "b".
KV_MultipleParameterFlagCommandLineElement Some("Some", 3, 1, "a", "b", "c");
// The default is 5 and the allowed range 1 to 10. Anything, below, has no bounds and Scale only a
// lower one, which changes the wording of their errors.
KV_OneIntegerParameterFlagCommandLineElement Level("Level", 5, 1, 10);
KV_OneIntegerParameterFlagCommandLineElement Anything("Anything", 0);
KV_OneFloatParameterFlagCommandLineElement Scale("Scale", 1.0, 0.5);
KV_OneParameterMultipleInstanceFlagCommandLineElement Include("Include");
KV_MultipleFloatParameterFlagCommandLineElement Origin("Origin", 2);

std::vector<std::string> Tokens(const char *text) {
    KV_CommandLineElement::TokenArrayType tokens;
    int32_t n = 0;
    // The last argument is the position at which the tokens are inserted, and n is raised by their
    // number.
    KV_CommandLineParser::ParseIntoTokens(text, tokens, n, 0);
    std::vector<std::string> out;
    for (int32_t i = 0; i < n; ++i)
        out.push_back(Str(tokens[i].Text));
    return out;
}

std::string Parse(const std::string &arguments) {
    // Puts a program name in front, since the first token is not treated as an option. The result
    // is the error text, or "no exception".
    return DescribeFailure(
        [&] { KV_CommandLineParser::ParseCommandLineText(KV_String(("prog " + arguments).c_str())); });
}

} // namespace

TEST(KV_CommandLine, TokensSplitAtWhiteSpaceAndQuotes) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Tokens("prog  -a\tb\r\nc"), (V{"prog", "-a", "b", "c"}));
    // An empty pair of quotes still gives a token, the empty string.
    EXPECT_EQ(Tokens("prog \"two words\" \"\" end"), (V{"prog", "two words", "", "end"}));
    // A quote ends the word before it, so three tokens come out although no white space separates
    // them.
    EXPECT_EQ(Tokens("word\"quoted part\"after"), (V{"word", "quoted part", "after"}));
    EXPECT_EQ(Tokens("   "), V{});
    EXPECT_EQ(
        DescribeFailure([] { Tokens("prog \"open"); }).rfind("Command line error - Quotes do not close|", 0),
        0u);
    KV_CommandLineElement::TokenArrayType tokens;
    int32_t n = 0;
    KV_CommandLineParser::ParseIntoTokens("a d", tokens, n, 0);
    // Inserts at position 1: "a d" becomes a, b, c, d and n goes from 2 to 4. Response files need
    // this to put their tokens in the middle of the list.
    KV_CommandLineParser::ParseIntoTokens("b c", tokens, n, 1);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(Str(tokens[1].Text) + Str(tokens[2].Text) + Str(tokens[3].Text), "bcd");
}

TEST(KV_CommandLine, FlagsMatchIgnoringCaseAndSwitchOnOrOff) {
    // A trailing minus switches a flag off, and the quoted file name stays one parameter.
    EXPECT_EQ(Parse("-verbose -QUIET- -output \"my file.txt\" -pair x y"), "no exception");
    EXPECT_TRUE(Verbose.WasPresent());
    EXPECT_FALSE(Quiet.WasPresent());
    EXPECT_EQ(Str(Output.GetFirstParameterText()), "my file.txt");
    EXPECT_EQ(Str(Pair.GetSecondParameterText()), "y");
    EXPECT_EQ(Parse("-Verbose-"), "no exception");
    EXPECT_FALSE(Verbose.WasPresent());
    EXPECT_EQ(DescribeFailure([] { KV_CommandLineParser::CheckForUnrecognizedOptions(); }), "no exception");
}

TEST(KV_CommandLine, ParametersOfTheFlagElements) {
    EXPECT_EQ(Parse("-Some x -Verbose -Include a -Include b -Origin 1.5 -2 -Level 7 -Scale 0.75"),
              "no exception");
    // The next token, -Verbose, is an option and ends the list after one parameter.
    EXPECT_EQ(Some.GetNumParametersPresent(), 1);
    EXPECT_EQ(Str(Some.GetFirstParameterText()), "x");
    EXPECT_EQ(Str(Some.GetSecondParameterText()), "b");
    std::string included;
    for (auto it = Include.GetFirstParameterTextInstances(); it.IsValid(); it.Increment())
        included += Str(it.Value());
    EXPECT_EQ(included, "ab");
    EXPECT_EQ(Origin.GetParameterValue(0), 1.5);
    // "-2" starts like an option but is taken as the second number, because Origin still needs
    // one.
    EXPECT_EQ(Origin.GetParameterValue(1), -2.0);
    EXPECT_EQ(Level.GetFirstParameterValue(), 7);
    EXPECT_EQ(Scale.GetFirstParameterValue(), 0.75);
}

TEST(KV_CommandLine, ErrorsNameTheOptionAndItsBounds) {
    EXPECT_EQ(Parse("-Output"),
              "Command line error - Unexpected end of command line|Additional text should appear "
              "on the command line after option '-Output'.");
    // 0 lies below the range 1 to 10, so the larger of the two values is asked for. With 11,
    // below, it is the smaller.
    EXPECT_EQ(
        Parse("-Level 0"),
        "Command line parameter out of range|Command line parameter out of range.  The larger value is "
        "required.\n\nThis error occurred while processing the Level command line option.  This command "
        "line parameter must be an integer >= 1 and <= 10.");
    EXPECT_NE(Parse("-Level 11").find("The smaller value is required."), std::string::npos);
    // An option without bounds ends its message after "integer", and Scale names just the lower
    // bound.
    EXPECT_NE(Parse("-Anything x").find("must be an integer."), std::string::npos);
    EXPECT_NE(Parse("-Scale 0.1").find("must be a number >= 0.5."), std::string::npos);
    EXPECT_NE(Parse("-Origin 1 x").find("must be follwed by 2 numbers."), std::string::npos);
    EXPECT_EQ(Parse("-@").rfind("Command line error - No response file specified|", 0), 0u);
    EXPECT_EQ(
        Parse("-@ /nonexistent/response.txt"),
        "Command line error - Response file not found|The response file /nonexistent/response.txt could not "
        "be found.");
}

TEST(KV_CommandLine, ResponseFilesAreReadInPlace) {
    TemporaryFolder folder;
    const std::string inner = folder.ProgramPath("inner.txt"), outer = folder.ProgramPath("outer.txt");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is parsed. Line ends separate tokens just as blanks do.
    std::ofstream(folder.Path("inner.txt")) << "-Pair\r\n  r s\n";
    std::ofstream(folder.Path("outer.txt")) << "-Output from-file -@ \"" << inner << "\"";
    // The file's tokens take the place of "-@" and its name, after "-Output typed", so "from-file"
    // comes later and wins. The outer file names the inner one, which shows that nesting works.
    EXPECT_EQ(Parse("-Output typed -@ \"" + outer + "\""), "no exception");
    EXPECT_EQ(Str(Output.GetFirstParameterText()), "from-file");
    EXPECT_EQ(Str(Pair.GetFirstParameterText()), "r");
    EXPECT_EQ(DescribeFailure([] { KV_CommandLineParser::CheckForUnrecognizedOptions(); }), "no exception");
}

TEST(KV_CommandLine, UnclaimedTokensStopStartUpUnlessAUnitTakesThem) {
    EXPECT_EQ(Parse("first -Verbose -Bogus doc1 doc2"), "no exception");
    std::vector<std::string> final;
    // The final subset is the run of unclaimed tokens after the last claimed one. "first" is
    // missing from it because it stands before -Verbose.
    for (KV_CommandLine_UnrecognizedElementIter it(KV_CommandLine_UnrecognizedElementIter::Subset_Final);
         it.IsAnother(); it.AdvanceToNext())
        final.push_back(Str(it.GetElement()));
    EXPECT_EQ(final, (std::vector<std::string>{"-Bogus", "doc1", "doc2"}));
    // Claims the plain tokens, "first" included, so that -Bogus is the one left for the check to
    // report.
    for (KV_CommandLine_UnrecognizedElementIter it(KV_CommandLine_UnrecognizedElementIter::Subset_All);
         it.IsAnother(); it.AdvanceToNext())
        if (!it.IsFlag())
            it.SetRecognized();
    EXPECT_EQ(
        DescribeFailure([] { KV_CommandLineParser::CheckForUnrecognizedOptions(); }),
        "Command line error - Unrecognized command line option|While parsing a command line, an unrecognized "
        "command line option was encountered.  The option consisted of the text '-Bogus'.");
    EXPECT_EQ(Parse("-Verbose plain"), "no exception");
    for (KV_CommandLine_UnrecognizedElementIter it(KV_CommandLine_UnrecognizedElementIter::Subset_All);
         it.IsAnother(); it.AdvanceToNext())
        it.SetRecognized();
    EXPECT_EQ(DescribeFailure([] { KV_CommandLineParser::CheckForUnrecognizedOptions(); }), "no exception");
    // The token list is gone after a check that passes, so units have to claim their tokens before
    // it.
    EXPECT_EQ(KV_CommandLineParser::Tokens, nullptr);
    EXPECT_TRUE(KV_GetCommandLineParsed());
}

// The child of the test below: the real command line, after the default-options file's tokens.
TEST(KV_CommandLineScenario, DISABLED_ParseTheProcessCommandLine) {
    KV_CommandLineParser::ParseCommandLine();
    // The typed -Output must win, while Quiet and Pair keep what the default-options file gave
    // them.
    const bool ok = Str(Output.GetFirstParameterText()) == "typed" && Quiet.WasPresent() == false &&
                    Str(Pair.GetFirstParameterText()) == "from" &&
                    Str(Pair.GetSecondParameterText()) == "defaults";
    KV_CommandLineParser::CheckForUnrecognizedOptions();
    // Reports to the parent test by exit code, with 3 for wrong values.
    std::exit(ok ? 0 : 3);
}

TEST(KV_CommandLine, TheDefaultOptionsFileComesBeforeTheTypedOptions) {
    TemporaryFolder folder;
    // The file name is the program's name, KV_tests, followed by a fixed ending, and the file lies
    // in the folder given to the program copy.
    std::ofstream(folder.Path("KV_testsDefaultCommandLineOptions.txt"))
        << "-Output from-defaults -Quiet-\n-Pair from defaults\n";
    // Starts the disabled test above in the copied program. If it fails, the child's output file
    // is added to the message.
    EXPECT_EQ(RunTestFromProgramCopy(folder, "KV_CommandLineScenario.DISABLED_ParseTheProcessCommandLine", {},
                                     {"-Output", "typed"}),
              0)
        << std::ifstream(folder.Path("output.txt")).rdbuf();
}
