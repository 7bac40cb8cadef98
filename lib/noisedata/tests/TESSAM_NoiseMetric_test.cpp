/*
 * Checks the lookups that turn noise metric types into names, run-file codes, long names, units
 * and grid rules, and the lookups that lead back from text to type. The tests are tables or loops
 * over the enumerators: expected texts are spelled out, or a built code is fed to the reverse
 * lookup and must give the type it came from. The fixture saves the action taken on a failed
 * assertion, sets it to ignore and restores it afterwards. The last test switches that action
 * itself, to see both the report and the answer that follows it.
 */
#include "TESSAM_NoiseMetric.h"

#include "KV_Assert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Broken preconditions are reported as exceptions while a test runs, so that they can be seen.
class NoiseMetricTest : public ::testing::Test {
protected:
    // The action is set through a free function and so outlasts the test object; it is saved here
    // and put back in TearDown, or a later test would run with whatever this one left.
    void SetUp() override {
        saved_ = KV_GetBadAssertAction();
        // With ignore, a failed precondition lets the call return, so a test can look at its
        // answer.
        KV_SetBadAssertAction(KV_BadAssertAction_Ignore);
    }
    void TearDown() override { KV_SetBadAssertAction(saved_); }
    KV_BadAssertActionType saved_{};
};

// Builds the text from pointer and length, so a null character inside it would show up in a
// comparison instead of ending it.
std::string S(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// TESSAM_NoiseMetric_Num stands one past the last metric, so the loop needs the enumerators to run
// from 0 without gaps.
TEST_F(NoiseMetricTest, EveryNameGivesItsTypeBack) {
    for (int32_t i = 0; i < TESSAM_NoiseMetric_Num; ++i) {
        const auto type = static_cast<TESSAM_NoiseMetricType>(i);
        EXPECT_EQ(TESSAM_NoiseMetricNameToType(TESSAM_NoiseMetricTypeToName(type)), type) << i;
    }
}

// The lookup respects case and takes whole codes: "dnl" and "PEAK" are unknown although "DNL" and
// "Peak" are codes. An unknown or empty text gives TESSAM_NoiseMetric_Num.
TEST_F(NoiseMetricTest, RunFileCodesReadBackAsTheirMetrics) {
    struct Case {
        const char *code;
        TESSAM_NoiseMetricType type;
    };
    // Several codes begin alike, so a match on the beginning alone would be wrong: SEL, SELA and
    // SELALL are three metrics, and LEQ24 is a metric of its own while LEQ08 is LEQ over 8 hours.
    // "SEL (all ops)" is the long name of SELALL and not its code.
    const Case cases[] = {
        {"DNL", TESSAM_NoiseMetric_DNL},
        {"LEQ24", TESSAM_NoiseMetric_LEQ24},
        {"SELALL", TESSAM_NoiseMetric_SELALL},
        {"SEL", TESSAM_NoiseMetric_SEL},
        {"SELA", TESSAM_NoiseMetric_SELA},
        {"SELU", TESSAM_NoiseMetric_SELU},
        {"Peak", TESSAM_NoiseMetric_Peak},
        {"NA065SEL", TESSAM_NoiseMetric_NASEL},
        {"NA065ALM", TESSAM_NoiseMetric_NAALM},
        {"NA065PNLT", TESSAM_NoiseMetric_NAPNLT},
        {"TA065ALM", TESSAM_NoiseMetric_TAALM},
        {"TA065", TESSAM_NoiseMetric_TA},
        {"LEQA08", TESSAM_NoiseMetric_LEQA},
        {"LEQ08", TESSAM_NoiseMetric_LEQ},
        {"SEL (all ops)", TESSAM_NoiseMetric_Num},
        {"dnl", TESSAM_NoiseMetric_Num},
        {"", TESSAM_NoiseMetric_Num},
        {"PEAK", TESSAM_NoiseMetric_Num},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TESSAM_NoiseMetricRunFileCodeToType(c.code), c.type) << c.code;
}

TEST_F(NoiseMetricTest, CodesAndLongNamesCarryTheirParameters) {
    struct Case {
        TESSAM_NoiseMetricType type;
        int32_t threshold, hours;
        const char *code, *longName;
    };
    // Codes pad the number with zeros, long names do not: threshold 5 gives "NA005SEL" but "Number
    // above 5 dB SEL", and 8 hours give "LEQ08" but "LEQ8". A parameter the metric has no use for
    // leaves no trace, such as the 3 hours passed with TA.
    const Case cases[] = {
        {TESSAM_NoiseMetric_NASEL, 65, 0, "NA065SEL", "Number above 65 dB SEL"},
        {TESSAM_NoiseMetric_NASEL, 5, 0, "NA005SEL", "Number above 5 dB SEL"},
        {TESSAM_NoiseMetric_NAPNLT, 100, 0, "NA100PNLT", "Number above 100 dB PNLT"},
        {TESSAM_NoiseMetric_TA, 85, 3, "TA085", "Time above 85"},
        {TESSAM_NoiseMetric_TAALM, 7, 3, "TA007ALM", "Time above 7 dB ALM"},
        {TESSAM_NoiseMetric_LEQ, 65, 8, "LEQ08", "LEQ8"},
        {TESSAM_NoiseMetric_LEQA, 65, 12, "LEQA12", "LEQA12"},
        {TESSAM_NoiseMetric_PA, 65, 8, "PA", "Probability of Awakening"},
        {TESSAM_NoiseMetric_SELALL, 65, 8, "SELALL", "SEL (all ops)"},
        {TESSAM_NoiseMetric_SEL, 65, 8, "SEL", "SEL, profile F1"},
        {TESSAM_NoiseMetric_ALM, 65, 8, "ALM", "ALM, profile S1"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(S(TESSAM_GetNoiseMetricRunFileCode(c.type, c.threshold, c.hours)), c.code);
        // SEL takes the first of the two profile names and ALM the second, so swapped arguments
        // would show.
        EXPECT_EQ(S(TESSAM_GetNoiseMetricLongName(c.type, c.threshold, c.hours, "F1", "S1")), c.longName);
    }
}

TEST_F(NoiseMetricTest, EveryBuiltCodeReadsBackExceptLeqOverADay) {
    for (int32_t i = 0; i < TESSAM_NoiseMetric_Num; ++i) {
        const auto type = static_cast<TESSAM_NoiseMetricType>(i);
        // One to three threshold digits, one or two hour digits.
        for (int32_t parameter : {1, 42, 999}) {
            // The hours are 1 or 12 and never 24, because LEQ over 24 hours has the same code as
            // another metric.
            const int32_t hours = parameter == 1 ? 1 : 12;
            const KV_String code = TESSAM_GetNoiseMetricRunFileCode(type, parameter, hours);
            EXPECT_EQ(TESSAM_NoiseMetricRunFileCodeToType(code), type) << S(code);
        }
    }
    // LEQ over 24 hours is written "LEQ24", which reads back as the separate metric LEQ24; the
    // type does not survive this one round trip.
    EXPECT_EQ(
        TESSAM_NoiseMetricRunFileCodeToType(TESSAM_GetNoiseMetricRunFileCode(TESSAM_NoiseMetric_LEQ, 0, 24)),
        TESSAM_NoiseMetric_LEQ24);
}

TEST_F(NoiseMetricTest, UnitsMethodsParametersAndGrids) {
    struct Case {
        TESSAM_NoiseMetricType type;
        const char *units;
        TESSAM_NoiseMetricGridCombiningMethodType method;
        // Of the four parameter flags at most one is set in a row. The last one, grid, is the
        // opposite of what the inhibit function returns.
        bool integer, hours, flight, flightOrStatic, grid;
        const char *prefix, *suffix;
    };
    constexpr auto DB = TESSAM_NoiseMetricGridCombiningMethod_AddNoiseDecibels;
    constexpr auto Sum = TESSAM_NoiseMetricGridCombiningMethod_AddArithmetically;
    constexpr auto None = TESSAM_NoiseMetricGridCombiningMethod_None;
    // Having no combining method does not mean having no grid: SEL and ALM have None and still
    // allow a grid file, while PA allows none. The suffix is not tied to a parameter either, since
    // LDNMR has one with all four flags false.
    const Case cases[] = {
        {TESSAM_NoiseMetric_DNL, "dB", DB, false, false, false, false, true, "", ""},
        {TESSAM_NoiseMetric_LDNMR, "dB", DB, false, false, false, false, true, "",
         "   PHA (percent highly annoyed) is also calculated"},
        {TESSAM_NoiseMetric_NASEL, "", Sum, true, false, false, false, true, "Threshold value:", "dB SEL"},
        {TESSAM_NoiseMetric_NAPNLT, "", Sum, true, false, false, false, true, "Threshold value:", "dB PNLT"},
        {TESSAM_NoiseMetric_TA, "min", Sum, true, false, false, false, true, "Threshold value:", ""},
        {TESSAM_NoiseMetric_TAALM, "min", Sum, true, false, false, false, true, "Threshold value:", "dB ALM"},
        {TESSAM_NoiseMetric_PA, "%", None, false, false, false, false, false, "", ""},
        {TESSAM_NoiseMetric_LEQ, "dB", DB, false, true, false, false, true, "Time:", "hours"},
        {TESSAM_NoiseMetric_SEL, "dB", None, false, false, true, false, true, "Flight profile:", ""},
        {TESSAM_NoiseMetric_ALM, "dB", None, false, false, false, true, true,
         "Flight or static profile:", ""},
        {TESSAM_NoiseMetric_Peak, "dB", TESSAM_NoiseMetricGridCombiningMethod_Maximum, false, false, false,
         false, true, "", ""},
    };
    for (const Case &c : cases) {
        // Adds the metric's number to each failure message, as the checks below are the same for
        // every row.
        SCOPED_TRACE(c.type);
        EXPECT_EQ(S(TESSAM_GetNoiseMetricUnits(c.type)), c.units);
        EXPECT_EQ(TESSAM_GetNoiseMetricGridCombiningMethod(c.type), c.method);
        EXPECT_EQ(TESSAM_DoesNoiseMetricHaveAdditionalIntegerParameter(c.type), c.integer);
        EXPECT_EQ(TESSAM_DoesNoiseMetricHaveAdditionalHourParameter(c.type), c.hours);
        EXPECT_EQ(TESSAM_DoesNoiseMetricHaveAdditionalFlightProfileParameter(c.type), c.flight);
        EXPECT_EQ(TESSAM_DoesNoiseMetricHaveAdditionalFlightOrStaticProfileParameter(c.type),
                  c.flightOrStatic);
        EXPECT_EQ(TESSAM_DoesNoiseMetricInhibitCreationOfGridFile(c.type), !c.grid);
        EXPECT_EQ(S(TESSAM_GetNoiseMetricAdditionalParameterPrefix(c.type)), c.prefix);
        EXPECT_EQ(S(TESSAM_GetNoiseMetricAdditionalParameterSuffix(c.type)), c.suffix);
    }
}

// Some metrics appear with a description after the name, as in "NASEL - Number Above SEL", others
// such as SELA with the name alone. DNL has nothing to warn about and gives an empty text.
TEST_F(NoiseMetricTest, WarningsNameTheMetric) {
    EXPECT_EQ(S(TESSAM_GetNoiseMetricRuntimeWarningText(TESSAM_NoiseMetric_NASEL)),
              "Since the NASEL - Number Above SEL noise metric was selected, only flight events will be "
              "processed by the noise model.");
    EXPECT_EQ(
        S(TESSAM_GetNoiseMetricRuntimeWarningText(TESSAM_NoiseMetric_PA)),
        "Since the PA - Probability of Awakening noise metric was selected, only nighttime flight events "
        "will be processed by the noise model.  Also, be aware that no noise grid is created for this "
        "noise metric.");
    EXPECT_EQ(
        S(TESSAM_GetNoiseMetricRuntimeWarningText(TESSAM_NoiseMetric_SELA)),
        "Since the SELA noise metric was selected, only the user-specified profile will be processed by "
        "the noise model.");
    EXPECT_TRUE(TESSAM_GetNoiseMetricRuntimeWarningText(TESSAM_NoiseMetric_DNL).IsEmpty());
}

TEST_F(NoiseMetricTest, BadValuesAreReportedAndGiveNeutralAnswers) {
    KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    const auto bad = static_cast<TESSAM_NoiseMetricType>(25);
    EXPECT_ANY_THROW(TESSAM_NoiseMetricTypeToName(bad));
    EXPECT_ANY_THROW(TESSAM_NoiseMetricNameToType("dnl"));
    // An unknown run-file code is an ordinary answer and not a broken precondition: no exception
    // comes even while reports throw.
    EXPECT_EQ(TESSAM_NoiseMetricRunFileCodeToType("dnl"), TESSAM_NoiseMetric_Num);

    KV_SetBadAssertAction(KV_BadAssertAction_Ignore);
    // A name in the wrong case is reported, as the exception above shows, but is still matched
    // once the report returns.
    EXPECT_EQ(TESSAM_NoiseMetricNameToType("dnl"), TESSAM_NoiseMetric_DNL);
    EXPECT_TRUE(TESSAM_GetNoiseMetricUnits(bad).IsEmpty());
    EXPECT_EQ(TESSAM_GetNoiseMetricGridCombiningMethod(static_cast<TESSAM_NoiseMetricType>(-1)),
              TESSAM_NoiseMetricGridCombiningMethod_None);
    // For a value outside the enumeration both of these queries answer true, whereas units come
    // back empty and the combining method is None.
    EXPECT_TRUE(TESSAM_DoesNoiseMetricHaveAdditionalHourParameter(bad));
    EXPECT_TRUE(TESSAM_DoesNoiseMetricInhibitCreationOfGridFile(bad));
}

} // namespace
