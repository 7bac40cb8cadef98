// The quick-add parser: one table of typed texts against the parameters of a small command
// language (the texts, messages and marker positions a user sees), the defaults of absent
// parameters, and the programming errors that are assertions.

#include "DravikTestSupport.h"
#include "Dravik_QuickAddParser.h"

#include "../../../lib/KVF/tests/KVFTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The ids are the test's own handles and are tied to a typed name only at registration; later
// tests register S under the name "d". TFlag is apart from T because one language uses "t" as a
// flag and not as a number.
enum Id { S = 1, R, T, TR, N, D, X, K, H, TFlag, E };

// Register and Present both branch on this, so a new language needs its parameters added in both.
enum Language {
    // s, r, t, tr numbers; n quoted text; d number with text; x number with flag L or R; k integer.
    Standard,
    // As Standard, with a required number h.
    WithRequired,
    // A flag t registered before the number tr.
    FlagBeforeNumber,
    // As Standard, with a number e, as the static profiles' evening operations are.
    WithE,
};

// The order and the kinds matter to the results. "t" comes before "tr" here, and "tr90" is still
// read as tr=90 when both take numbers. With "t" as a flag registered first, the same text gives
// the flag and then fails at "r90".
void Register(Dravik_QuickAddParser &p, Language language) {
    if (language == FlagBeforeNumber) {
        p.AddFlagParameter(TFlag, "t");
        p.AddOptionalDoubleParameter(TR, "tr", 0, 360, 0);
        return;
    }
    // Registered in upper case on purpose: "s10" and "S10" both match, and messages name it
    // s<number>.
    p.AddOptionalDoubleParameter(S, "S", 0, 100, 7);
    p.AddOptionalDoubleParameter(R, "r", 0.5, 100000, 1000);
    p.AddOptionalDoubleParameter(T, "t", -360, 360, 0);
    p.AddOptionalDoubleParameter(TR, "tr", 0, 360, 0);
    p.AddOptionalStringParameter(N, "n", "none");
    p.AddOptionalDoubleStringParameter(D, "d", 0, 100, 1, "dflt");
    // The allowed flags come as one text split by a line break. "x30r" gives R in the case
    // registered here, and "x30" falls back to L.
    p.AddOptionalDoubleWithOptionalFlagParameter(X, "x", "L\nR", 0, 100, 0, "L");
    p.AddOptionalInt32Parameter(K, "k", 1, 10, 3);
    if (language == WithRequired)
        p.AddRequiredDoubleParameter(H, "h", 0, 50);
    if (language == WithE)
        p.AddOptionalDoubleParameter(E, "e", 0, 1e12, 0);
}

// std::to_string writes six decimals, so 0.5 arrives as "0.500000" and leaves as "0.5". For 10 the
// zeros are stripped only back to the point, giving "10.", and then the point goes too. Values
// needing more than six decimals would be rounded.
std::string Number(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s;
}

// The present parameters with their values, in registration order.
std::string Present(const Dravik_QuickAddParser &p, Language language) {
    std::string out;
    auto add = [&](const std::string &item) { out += (out.empty() ? "" : " ") + item; };
    // This language is handled apart and returns early, because asking the parser about an id that
    // was not registered is an assertion.
    if (language == FlagBeforeNumber) {
        if (p.WasParameterPresent(TFlag))
            add("t");
        if (p.WasParameterPresent(TR))
            add("tr=" + Number(p.GetDoubleParameterValue(TR)));
        return out;
    }
    // The human name carries a suffix, as in "s<number>" or "tr<number>", so it is cut to one
    // letter, or to two for TR.
    for (Id id : {S, R, T, TR})
        if (p.WasParameterPresent(id))
            add(Str(p.GetParameterHumanName(id)).substr(0, id == TR ? 2 : 1) + "=" +
                Number(p.GetDoubleParameterValue(id)));
    if (p.WasParameterPresent(N))
        add("n=" + Str(p.GetStringParameterValue(N)));
    // One id holds two values, the number and the text, so "d15" shows as "d=15/dflt" with the
    // text from the default.
    if (p.WasParameterPresent(D))
        add("d=" + Number(p.GetDoubleParameterValue(D)) + "/" + Str(p.GetStringParameterValue(D)));
    if (p.WasParameterPresent(X))
        add("x=" + Number(p.GetDoubleParameterValue(X)) + "/" + Str(p.GetFlagParameterValue(X)));
    if (p.WasParameterPresent(K))
        add("k=" + std::to_string(p.GetInt32ParameterValue(K)));
    // The language is tested first so that the parser is never asked about E where it was not
    // registered.
    if (language == WithE && p.WasParameterPresent(E))
        add("e=" + Number(p.GetDoubleParameterValue(E)));
    return out;
}

// A null present marks a row that must fail; an empty one is a success with no parameters. For a
// failure the full result is the message, then the fixed location sentence, then marked, which is
// the typed text with "[Error Location] " put in at the fault.
struct ParseCase {
    Language language;
    const char *text;
    // On success: the present parameters. On failure: the message and the marked text.
    const char *present;
    std::string message;
    const char *marked;
};

const char *const Where = "\n\nThis error occurred at the following location in the quick add text.\n\n";
// Begins with two blanks because the parser's text adds it directly after the sentence that names
// the bad input.
const char *const NumberHelp =
    "  A number consists of one or more digits \"0\" to \"9\", optionally preceded by a "
    "minus sign \"-\" and optionally containing a single decimal point \".\".";
const char *const QuotedHelp =
    "  Quoted text consists of one or more characters delimited by single quotes ''.  "
    "An example of quoted text is 'abc'.";

} // namespace

TEST(QuickAddParser, TypedTextsAgainstTheCommandLanguage) {
    // Held as std::string so that the rows can join them to plain literals with a plus sign.
    const std::string number = NumberHelp, quoted = QuotedHelp;
    // Takes the number as typed and the same text split in two, such as "1e9" and "1 e9". The case
    // is kept, so "2E-3" is answered with "2 E-3". An "e" with no digits after it, as in "s1e", is
    // no exponent and is refused as an unknown parameter.
    auto exponent = [](const std::string &text, const std::string &apart) {
        return "The text \"" + text +
               "\" is a number with an exponent, which quick add does not read.  Type the number in full, "
               "without an exponent; to give two parameters, put a blank or a comma between them, as in \"" +
               apart + "\".";
    };
    // clang-format off
    const ParseCase cases[] = {
        {Standard, "", "", "", nullptr},
        {Standard, "S10", "s=10", "", nullptr},
        {Standard, "s10", "s=10", "", nullptr},
        {Standard, "s10,, r5", "s=10 r=5", "", nullptr},
        {Standard, "s10r5", "s=10 r=5", "", nullptr},
        {Standard, "tr90", "tr=90", "", nullptr},
        {Standard, "TR90T-45", "t=-45 tr=90", "", nullptr},
        {Standard, "s.5 r0.5", "s=0.5 r=0.5", "", nullptr},
        {Standard, "s100 r100000", "s=100 r=100000", "", nullptr},
        {Standard, "s0", "s=0", "", nullptr},
        {Standard, "d15", "d=15/dflt", "", nullptr},
        {Standard, "d15'Abc'", "d=15/Abc", "", nullptr},
        {Standard, "n'Two Words'", "n=Two Words", "", nullptr},
        {Standard, "x30r", "x=30/R", "", nullptr},
        {Standard, "x30", "x=30/L", "", nullptr},
        {Standard, "k10", "k=10", "", nullptr},
        {Standard, ",s10", nullptr, "Unrecognized parameter \",\".", " [Error Location] ,s10"},
        {Standard, " s10", nullptr, "Unrecognized parameter \" \".", " [Error Location]  s10"},
        {Standard, "s10 q", nullptr, "Unrecognized parameter \"q\".", "s10  [Error Location] q"},
        {Standard, "s100.001", nullptr, "The number 100.001 is too large.  Please supply a value of 100 or smaller.",
         "s [Error Location] 100.001"},
        {Standard, "r0.4", nullptr, "The number 0.4 is too small.  Please supply a value of 0.5 or greater.",
         "r [Error Location] 0.4"},
        {Standard, "k0", nullptr, "The number 0 is too small.  Please supply a value of 1 or greater.",
         "k [Error Location] 0"},
        {Standard, "k11", nullptr, "The number 11 is too large.  Please supply a value of 10 or smaller.",
         "k [Error Location] 11"},
        {Standard, "s1.2.3", nullptr, "The text \"1.2.3\" cannot be recognized as a number." + number,
         "s [Error Location] 1.2.3"},
        {Standard, "s-", nullptr, "The text \"-\" cannot be recognized as a number." + number,
         "s [Error Location] -"},
        {Standard, "k2.5", nullptr,
         "The text \"2.5\" cannot be recognized as a integer.  A integer consists of one or more digits \"0\" to "
         "\"9\", optionally preceded by a minus sign \"-\".",
         "k [Error Location] 2.5"},
        {Standard, "d15'", nullptr, "Unrecognized parameter \"'\".", "d15 [Error Location] '"},
        {Standard, "n''", nullptr, "The parameter n must be followed by quoted text." + quoted,
         "n [Error Location] ''"},
        {Standard, "n'''", nullptr, "The text \"''\" cannot be recognized as quoted text." + quoted,
         "n [Error Location] '''"},
        {Standard, "n'abc", nullptr, "The text \"'abc\" cannot be recognized as quoted text." + quoted,
         "n [Error Location] 'abc"},
        {Standard, "s10 s20", nullptr, "The parameter s<number> appears more than once.",
         "s10 s [Error Location] 20"},
        {Standard, "r", nullptr, "The quick add parameter r<number> must be followed by a number.\nExample: r15",
         "r [Error Location] "},
        {Standard, "x", nullptr, "The quick add parameter x<number>text must be followed by a number.\nExample: x15",
         "x [Error Location] "},
        {Standard, "d", nullptr,
         "The quick add parameter d<number>'text' must be followed by a number and single-quote-delimited "
         "text.\nExample: d15'abc'",
         "d [Error Location] "},
        {Standard, "n", nullptr, "The parameter n'text' must be followed by quoted text." + quoted,
         "n [Error Location] "},
        {WithRequired, "s10", nullptr, "The required parameter h<number> was not present in the quick add text.",
         "s10 [Error Location] "},
        {WithRequired, "h50", "", "", nullptr},
        // A number with an exponent is one number: refused whole, naming it, whether or not the
        // language has a parameter "e"; never the number before it and another parameter after it.
        {Standard, "s1e9", nullptr, exponent("1e9", "1 e9"), "s [Error Location] 1e9"},
        {WithE, "s1e9", nullptr, exponent("1e9", "1 e9"), "s [Error Location] 1e9"},
        {WithE, "k2E-3 s1", nullptr, exponent("2E-3", "2 E-3"), "k [Error Location] 2E-3 s1"},
        {WithE, "s1 r2e+1", nullptr, exponent("2e+1", "2 e+1"), "s1 r [Error Location] 2e+1"},
        {WithE, "s1 e9", "s=1 e=9", "", nullptr},
        {WithE, "s1,e9", "s=1 e=9", "", nullptr},
        {WithE, "e9s1", "s=1 e=9", "", nullptr},
        {Standard, "s1e", nullptr, "Unrecognized parameter \"e\".", "s1 [Error Location] e"},
        {FlagBeforeNumber, "t", "t", "", nullptr},
        {FlagBeforeNumber, "tr90", nullptr, "Unrecognized parameter \"r\".", "t [Error Location] r90"},
    };
    // clang-format on
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        // A new parser for each row, since a parser keeps the values and the presence it has read.
        Dravik_QuickAddParser parser;
        Register(parser, c.language);
        const std::string result = Str(parser.Parse(c.text));
        if (c.present) {
            // An empty result means success. The parameters are then compared in registration
            // order and not as typed, so "e9s1" gives "s=1 e=9".
            EXPECT_EQ(result, "");
            EXPECT_EQ(Present(parser, c.language), c.present);
        } else {
            // The marker stands before the name when the name is unknown, as in "s10  [Error
            // Location] q", but after the name when the value is at fault, as in "k [Error
            // Location] 11". For a missing required parameter it stands at the end of the text.
            EXPECT_EQ(result, c.message + Where + c.marked);
        }
    }
}

// Absent parameters give their defaults; a failed parse keeps what it read before the failure.
TEST(QuickAddParser, AbsentParametersGiveTheirDefaultsAndAFailureKeepsWhatWasRead) {
    Dravik_QuickAddParser parser;
    Register(parser, Standard);
    // The text fails only at "q", so s and r have been taken by then and must still be readable.
    EXPECT_NE(Str(parser.Parse("s10 r20 q")), "");
    EXPECT_TRUE(parser.WasParameterPresent(S));
    EXPECT_EQ(parser.GetDoubleParameterValue(S), 10);
    EXPECT_EQ(parser.GetDoubleParameterValue(R), 20);
    EXPECT_FALSE(parser.WasParameterPresent(T));
    // A getter may be called for a registered parameter that was not typed and returns its
    // default. Only WasParameterPresent tells a default from the same value typed.
    EXPECT_EQ(Str(parser.GetStringParameterValue(N)), "none");
    EXPECT_EQ(parser.GetDoubleParameterValue(D), 1);
    EXPECT_EQ(Str(parser.GetStringParameterValue(D)), "dflt");
    EXPECT_EQ(Str(parser.GetFlagParameterValue(X)), "L");
    EXPECT_EQ(parser.GetInt32ParameterValue(K), 3);
    EXPECT_EQ(Str(parser.GetParameterHumanName(N)), "n'text'");
    EXPECT_EQ(Str(parser.GetParameterHumanName(X)), "x<number>text");
}

TEST(QuickAddParser, ProgrammingErrorsAreAssertions) {
    // The condition is a piece of the assertion's own text, so rewording an assertion in the
    // parser means changing the row. The first row reuses id S under the new name "z", which shows
    // that duplicates are found by id. The others ask for an unknown id, or for a value of a kind
    // the parameter does not have.
    const struct {
        const char *condition;
        std::function<void(Dravik_QuickAddParser &)> call;
    } cases[] = {
        {"not ParameterAlreadyAdded (Id)", [](Dravik_QuickAddParser &p) { p.AddFlagParameter(S, "z"); }},
        {"false", [](Dravik_QuickAddParser &p) { p.WasParameterPresent(99); }},
        {"Parameter.ParameterType == ParameterInfoType::ParameterType_Int32",
         [](Dravik_QuickAddParser &p) { p.GetInt32ParameterValue(S); }},
        {"Parameter.ParameterType == ParameterInfoType::ParameterType_DoubleFlag",
         [](Dravik_QuickAddParser &p) { p.GetFlagParameterValue(D); }},
        {"ParameterType_DoubleString", [](Dravik_QuickAddParser &p) { p.GetStringParameterValue(K); }},
        {"ParameterType_DoubleFlag", [](Dravik_QuickAddParser &p) { p.GetDoubleParameterValue(N); }},
    };
    for (const auto &c : cases) {
        Dravik_QuickAddParser parser;
        Register(parser, Standard);
        EXPECT_NE(ReportedAssertions([&] { c.call(parser); }).find(c.condition), std::string::npos)
            << c.condition;
    }
}

// A parameter shown as its page's input shows the field it sets names its limits so, with the unit,
// and takes a limit typed as named as that limit: a track distance of one foot to 1645.8 km in
// nautical miles (seven digits; the lowest takes the digits more that name a number within the
// limits), a turn in degrees (the sign directly after the number).
TEST(QuickAddParser, AParameterShownAsItsPageNamesItsLimitsSoAndTakesThemTypedSo) {
    // In nautical miles the limits are about 0.00016457883369 and 1645.78833693. Seven digits of
    // the highest, 1645.788, lie within it. Seven digits of the lowest, 0.0001645788, would fall
    // just below it, so the message goes on to 0.000164578834, the first rounding that is itself
    // allowed.
    const double lowest = 0.3048 / 1852, highest = 3048000.0 / 1852;
    const struct {
        const char *Text;
        const char *Message;
        double Value;
    } cases[] = {
        {"d0", "The number 0 is too small.  Please supply a value of 0.000164578834 NM or greater.", 0},
        {"d2000", "The number 2000 is too large.  Please supply a value of 1645.788 NM or smaller.", 0},
        {"d0.000164578834", "", 0.000164578834},
        {"d1645.788", "", 1645.788},
        {"d1645.7884", "The number 1645.7884 is too large.  Please supply a value of 1645.788 NM or smaller.",
         0},
        {"t400", "The number 400 is too large.  Please supply a value of 360\xB0 or smaller.", 0},
        {"t360", "", 360},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        Dravik_QuickAddParser p;
        p.AddOptionalDoubleParameter(S, "d", lowest, highest, 1);
        // Seven is the number of digits used to name the limits, and the unit follows after a
        // blank.
        p.SetParameterShownAs(S, 7, "NM");
        p.AddOptionalDoubleParameter(T, "t", -360, 360, 0);
        // The degree sign is the single byte B0, and it is expected right after the number,
        // without the blank that "NM" gets.
        p.SetParameterShownAs(T, 6, "\xB0");
        const std::string message = p.Parse(c.Text).GetCharPtr();
        // Only the start of the message is compared, cut to the length of the expected text,
        // because the location sentence and the marked text follow it. With an empty expected text
        // this compares nothing, so the success rows check for an empty message further down.
        EXPECT_EQ(message.substr(0, message.find("//")).substr(0, std::string(c.Message).size()), c.Message);
        if (*c.Message)
            continue;
        EXPECT_EQ(message, "");
        const double value = p.GetDoubleParameterValue(c.Text[0] == 'd' ? S : T);
        // Being close is not enough here: the value taken must lie within the exact limits, or a
        // named limit typed back could put the field just outside its range.
        EXPECT_TRUE(value >= (c.Text[0] == 'd' ? lowest : -360) &&
                    value <= (c.Text[0] == 'd' ? highest : 360));
        // The tolerance leaves room for a typed limit that is replaced by the exact one, which
        // differs from its rounded text in the last digits.
        EXPECT_NEAR(value, c.Value, 1e-9);
    }
}

// A limit a unit conversion leaves a hair beyond its rounded text (0.3048 m in kilometres is
// 0.00030480000000000004) is named rounded, and the named text typed is taken as the limit itself.
TEST(QuickAddParser, ALimitNamedRoundedIsTakenAsTheLimitWhenTyped) {
    const double lowest = 0.3048 / 1000;
    // The test has a point only if the division really lands above the rounded text, so that is
    // confirmed first.
    ASSERT_GT(lowest, 0.0003048);
    Dravik_QuickAddParser refused;
    refused.AddOptionalDoubleParameter(S, "d", lowest, 3048, 1);
    refused.SetParameterShownAs(S, 7, "km");
    // 82 is the length of the expected sentence, which leaves off the location text after it; a
    // change in wording changes this number too.
    EXPECT_EQ(std::string(refused.Parse("d0.0003").GetCharPtr()).substr(0, 82),
              "The number 0.0003 is too small.  Please supply a value of 0.0003048 km or greater.");
    Dravik_QuickAddParser taken;
    taken.AddOptionalDoubleParameter(S, "d", lowest, 3048, 1);
    taken.SetParameterShownAs(S, 7, "km");
    EXPECT_EQ(std::string(taken.Parse("d0.0003048").GetCharPtr()), "");
    // Compared exactly. The typed 0.0003048 is slightly less than the limit and would be too small
    // if taken literally; it must be accepted, and the stored value must be the limit and not the
    // typed number.
    EXPECT_EQ(taken.GetDoubleParameterValue(S), lowest);
}
