/*
 * Answers questions about a noise metric from one constant table with a row per metric, so a new
 * metric is mostly a new row at the place its enum value gives. The lookups by metric go through
 * Find, which turns the enum value into a row or null, and each caller has its own answer for
 * null. Two functions go the other way, from a text to a metric: one searches the table's names,
 * the other reads run-file codes with its own list and prefix tests, which must be kept in step
 * with the table's codes. Nothing here changes after start-up, so calls need no order.
 */
#include "TESSAM_NoiseMetric.h"

#include "KV_Assert.h"
#include "KV_ToString.h"

namespace {

constexpr char SourceFile[] = "lib/noisedata/TESSAM_NoiseMetric";

// Selects which argument of the code and long-name functions is used. A metric has one kind, so it
// never takes both a threshold and hours. The two profile kinds differ in which of the two profile
// names goes into the long name.
enum class ParameterKind { None, Integer, Hours, FlightProfile, FlightOrStaticProfile };
// NighttimeFlightEventsNoGrid does more than choose a text:
// TESSAM_DoesNoiseMetricInhibitCreationOfGridFile tests for it, so a metric given this kind also
// counts as having no grid.
enum class WarningKind { None, FlightEventsOnly, NighttimeFlightEventsNoGrid, UserProfileOnly };

// One metric. The run-file code is CodeHead, the parameter (threshold in three digits, hours in
// two) and CodeTail; the long name is LongHead, the parameter as written by the user and LongTail.
struct MetricInfo {
    // TESSAM_NoiseMetricNameToType searches for this text, so it must differ from row to row: of
    // two equal names the later metric could not be found.
    const char *Name;
    // For a metric without a threshold or hours this is the whole code, and CodeTail is not read.
    const char *CodeHead;
    const char *CodeTail;
    const char *LongHead;
    const char *LongTail;
    // Empty for the three Number Above metrics, so an empty text from the units lookup does not by
    // itself mean a metric outside the table.
    const char *Units;
    // Levels add as energies, so 60 dB and 60 dB give about 63 dB, while counts and minutes add
    // plainly, so 10 and 5 give 15. The None rows must not reach
    // TESSAM_PointOfInterest::ComputeCalculatedValues, which reports that method as a failed
    // assertion.
    TESSAM_NoiseMetricGridCombiningMethodType Method;
    ParameterKind Parameter;
    const char *Prefix;
    // Not always a label after a parameter: LDNMR takes no parameter and uses this field for a
    // remark.
    const char *Suffix;
    WarningKind Warning;
};

constexpr auto DB = TESSAM_NoiseMetricGridCombiningMethod_AddNoiseDecibels;
constexpr auto Sum = TESSAM_NoiseMetricGridCombiningMethod_AddArithmetically;
constexpr auto Max = TESSAM_NoiseMetricGridCombiningMethod_Maximum;
constexpr auto NoMethod = TESSAM_NoiseMetricGridCombiningMethod_None;
constexpr const char *Threshold = "Threshold value:";

// Indexed by TESSAM_NoiseMetricType.
constexpr MetricInfo Metrics[TESSAM_NoiseMetric_Num] = {
    {"DNL", "DNL", "", "DNL", "", "dB", DB, ParameterKind::None, "", "", WarningKind::None},
    {"CNEL", "CNEL", "", "CNEL", "", "dB", DB, ParameterKind::None, "", "", WarningKind::None},
    {"LEQ24", "LEQ24", "", "LEQ24", "", "dB", DB, ParameterKind::None, "", "", WarningKind::None},
    {"NEF", "NEF", "", "NEF", "", "dB", DB, ParameterKind::None, "", "", WarningKind::None},
    {"WECPNL", "WECPNL", "", "WECPNL", "", "dB", DB, ParameterKind::None, "", "", WarningKind::None},
    {"CNELR", "CNELR", "", "CNELR", "", "dB", DB, ParameterKind::None, "", "", WarningKind::None},
    {"LDNMR", "LDNMR", "", "LDNMR", "", "dB", DB, ParameterKind::None, "",
     "   PHA (percent highly annoyed) is also calculated", WarningKind::None},
    {"LMAX", "LMAX", "", "LMAX", "", "dB", DB, ParameterKind::None, "", "", WarningKind::None},
    {"SEL (all ops)", "SELALL", "", "SEL (all ops)", "", "dB", DB, ParameterKind::None, "", "",
     WarningKind::None},
    {"SELR", "SELR", "", "SELR", "", "dB", DB, ParameterKind::None, "", "", WarningKind::None},
    {"AMAX", "AMAX", "", "AMAX", "", "dB", DB, ParameterKind::None, "", "", WarningKind::None},
    {"NASEL - Number Above SEL", "NA", "SEL", "Number above ", " dB SEL", "", Sum, ParameterKind::Integer,
     Threshold, "dB SEL", WarningKind::FlightEventsOnly},
    {"NAALM - Number Above ALM", "NA", "ALM", "Number above ", " dB ALM", "", Sum, ParameterKind::Integer,
     Threshold, "dB ALM", WarningKind::None},
    {"NAPNLT - Number Above PNLT", "NA", "PNLT", "Number above ", " dB PNLT", "", Sum, ParameterKind::Integer,
     Threshold, "dB PNLT", WarningKind::None},
    {"TA - Time Above", "TA", "", "Time above ", "", "min", Sum, ParameterKind::Integer, Threshold, "",
     WarningKind::None},
    {"PA - Probability of Awakening", "PA", "", "Probability of Awakening", "", "%", NoMethod,
     ParameterKind::None, "", "", WarningKind::NighttimeFlightEventsNoGrid},
    {"TAALM - Time Above ALM", "TA", "ALM", "Time above ", " dB ALM", "min", Sum, ParameterKind::Integer,
     Threshold, "dB ALM", WarningKind::None},
    {"LEQ", "LEQ", "", "LEQ", "", "dB", DB, ParameterKind::Hours, "Time:", "hours", WarningKind::None},
    {"SEL", "SEL", "", "SEL, profile ", "", "dB", NoMethod, ParameterKind::FlightProfile,
     "Flight profile:", "", WarningKind::UserProfileOnly},
    {"ALM", "ALM", "", "ALM, profile ", "", "dB", NoMethod, ParameterKind::FlightOrStaticProfile,
     "Flight or static profile:", "", WarningKind::UserProfileOnly},
    {"SELU", "SELU", "", "SELU", "", "dB", DB, ParameterKind::None, "", "", WarningKind::None},
    {"LEQA", "LEQA", "", "LEQA", "", "dB", DB, ParameterKind::Hours, "Time:", "hours", WarningKind::None},
    {"SELA", "SELA", "", "SELA, profile ", "", "dB", NoMethod, ParameterKind::FlightProfile,
     "Flight profile:", "", WarningKind::UserProfileOnly},
    {"CDNL", "CDNL", "", "CDNL", "", "dB", DB, ParameterKind::None, "", "", WarningKind::None},
    {"Peak", "Peak", "", "Peak", "", "dB", Max, ParameterKind::None, "", "", WarningKind::None},
};

// The metric's entry, or null after reporting a value outside the table.
const MetricInfo *Find(TESSAM_NoiseMetricType type) {
    // Both ends are checked because the enum is stored as int32_t and can hold a negative number
    // or TESSAM_NoiseMetric_Num, which would index outside the table.
    if (type >= 0 && type < TESSAM_NoiseMetric_Num)
        return &Metrics[type];
    KV_AssertFailed("false", SourceFile);
    return nullptr;
}

// For a metric in the table at most one of the four parameter questions is true (for LEQ only the
// hour one), and none where the kind is None. Outside the table all four are true.
bool HasParameter(TESSAM_NoiseMetricType type, ParameterKind kind) {
    const MetricInfo *m = Find(type);
    return m ? m->Parameter == kind : true;
}

} // namespace

KV_String TESSAM_NoiseMetricTypeToName(TESSAM_NoiseMetricType type) {
    const MetricInfo *m = Find(type);
    return m ? KV_String(m->Name) : KV_String();
}

// Expects the full name, such as "TA - Time Above"; the run-file code "TA" does not match.
TESSAM_NoiseMetricType TESSAM_NoiseMetricNameToType(const KV_String &name) {
    for (int32_t i = 0; i < TESSAM_NoiseMetric_Num; ++i)
        if (name == Metrics[i].Name)
            return static_cast<TESSAM_NoiseMetricType>(i);
    KV_AssertFailed("false", SourceFile);
    return TESSAM_NoiseMetric_DNL;
}

KV_String TESSAM_GetNoiseMetricRunFileCode(TESSAM_NoiseMetricType type, int32_t integerParameter,
                                           int32_t hourParameter) {
    const MetricInfo *m = Find(type);
    if (!m)
        return KV_String();
    switch (m->Parameter) {
    case ParameterKind::Integer:
        // The padding gives the number a fixed place: NAALM with threshold 85 gives "NA" + "085" +
        // "ALM" = "NA085ALM".
        return m->CodeHead + KV_ToString(integerParameter, "w3r[PadChar=0]") + m->CodeTail;
    case ParameterKind::Hours:
        return m->CodeHead + KV_ToString(hourParameter, "w2r[PadChar=0]") + m->CodeTail;
    // The profile metrics land here too, so the code of SEL is "SEL" whichever profile was chosen;
    // the profile name is not carried by the code.
    default:
        return KV_String(m->CodeHead);
    }
}

TESSAM_NoiseMetricType TESSAM_NoiseMetricRunFileCodeToType(const KV_String &code) {
    struct WholeCode {
        const char *Code;
        TESSAM_NoiseMetricType Type;
    };
    // The metrics whose code holds no parameter number, each matched as a whole.
    static constexpr WholeCode Whole[] = {
        {"DNL", TESSAM_NoiseMetric_DNL},       {"CNEL", TESSAM_NoiseMetric_CNEL},
        {"LEQ24", TESSAM_NoiseMetric_LEQ24},   {"NEF", TESSAM_NoiseMetric_NEF},
        {"WECPNL", TESSAM_NoiseMetric_WECPNL}, {"CNELR", TESSAM_NoiseMetric_CNELR},
        {"LDNMR", TESSAM_NoiseMetric_LDNMR},   {"LMAX", TESSAM_NoiseMetric_LMAX},
        {"SELR", TESSAM_NoiseMetric_SELR},     {"AMAX", TESSAM_NoiseMetric_AMAX},
        {"PA", TESSAM_NoiseMetric_PA},         {"SELA", TESSAM_NoiseMetric_SELA},
        {"SEL", TESSAM_NoiseMetric_SEL},       {"SELALL", TESSAM_NoiseMetric_SELALL},
        {"ALM", TESSAM_NoiseMetric_ALM},       {"SELU", TESSAM_NoiseMetric_SELU},
        {"CDNL", TESSAM_NoiseMetric_CDNL},     {"Peak", TESSAM_NoiseMetric_Peak},
    };
    // Whole codes go before the prefix tests: "LEQ24" would otherwise be taken by the "LEQ" test
    // below and read as LEQ.
    for (const WholeCode &w : Whole)
        if (code == w.Code)
            return w.Type;
    // The ending alone tells the three apart. An "NA" code with another ending passes the
    // remaining tests unmatched and reaches the last return.
    if (code.BeginsWith("NA")) {
        if (code.EndsWith("SEL"))
            return TESSAM_NoiseMetric_NASEL;
        if (code.EndsWith("ALM"))
            return TESSAM_NoiseMetric_NAALM;
        if (code.EndsWith("PNLT"))
            return TESSAM_NoiseMetric_NAPNLT;
    }
    // "TA085ALM" gives TAALM; other codes that begin with "TA", such as "TA085", give TA.
    if (code.BeginsWith("TA"))
        return code.EndsWith("ALM") ? TESSAM_NoiseMetric_TAALM : TESSAM_NoiseMetric_TA;
    // Must stay ahead of the "LEQ" test, since "LEQA08" begins with "LEQ" as well.
    if (code.BeginsWith("LEQA"))
        return TESSAM_NoiseMetric_LEQA;
    if (code.BeginsWith("LEQ"))
        return TESSAM_NoiseMetric_LEQ;
    // This value is outside the table, so a caller has to check for it before passing the result
    // to the lookups, where Find would report it.
    return TESSAM_NoiseMetric_Num;
}

KV_String TESSAM_GetNoiseMetricLongName(TESSAM_NoiseMetricType type, int32_t integerParameter,
                                        int32_t hourParameter, const KV_String &flightProfileName,
                                        const KV_String &flightOrStaticProfileName) {
    const MetricInfo *m = Find(type);
    if (!m)
        return KV_String();
    KV_String parameter;
    switch (m->Parameter) {
    case ParameterKind::Integer:
        // Not padded, unlike in the run-file code: NASEL with 65 reads "Number above 65 dB SEL".
        parameter = KV_ToString(integerParameter);
        break;
    case ParameterKind::Hours:
        parameter = KV_ToString(hourParameter);
        break;
    case ParameterKind::FlightProfile:
        parameter = flightProfileName;
        break;
    case ParameterKind::FlightOrStaticProfile:
        parameter = flightOrStaticProfileName;
        break;
    case ParameterKind::None:
        break;
    }
    // With no parameter the middle stays empty and the name is just head and tail, "DNL" for
    // instance. The KV_String in the middle is also what makes the + join texts, as two plain
    // character pointers cannot be added.
    return m->LongHead + parameter + m->LongTail;
}

KV_String TESSAM_GetNoiseMetricUnits(TESSAM_NoiseMetricType type) {
    const MetricInfo *m = Find(type);
    return m ? KV_String(m->Units) : KV_String();
}

TESSAM_NoiseMetricGridCombiningMethodType
TESSAM_GetNoiseMetricGridCombiningMethod(TESSAM_NoiseMetricType type) {
    const MetricInfo *m = Find(type);
    return m ? m->Method : TESSAM_NoiseMetricGridCombiningMethod_None;
}

bool TESSAM_DoesNoiseMetricHaveAdditionalIntegerParameter(TESSAM_NoiseMetricType type) {
    return HasParameter(type, ParameterKind::Integer);
}

bool TESSAM_DoesNoiseMetricHaveAdditionalHourParameter(TESSAM_NoiseMetricType type) {
    return HasParameter(type, ParameterKind::Hours);
}

bool TESSAM_DoesNoiseMetricHaveAdditionalFlightProfileParameter(TESSAM_NoiseMetricType type) {
    return HasParameter(type, ParameterKind::FlightProfile);
}

bool TESSAM_DoesNoiseMetricHaveAdditionalFlightOrStaticProfileParameter(TESSAM_NoiseMetricType type) {
    return HasParameter(type, ParameterKind::FlightOrStaticProfile);
}

KV_String TESSAM_GetNoiseMetricAdditionalParameterPrefix(TESSAM_NoiseMetricType type) {
    const MetricInfo *m = Find(type);
    return m ? KV_String(m->Prefix) : KV_String();
}

KV_String TESSAM_GetNoiseMetricAdditionalParameterSuffix(TESSAM_NoiseMetricType type) {
    const MetricInfo *m = Find(type);
    return m ? KV_String(m->Suffix) : KV_String();
}

KV_String TESSAM_GetNoiseMetricRuntimeWarningText(TESSAM_NoiseMetricType type) {
    const MetricInfo *m = Find(type);
    if (!m)
        return KV_String();
    // Ends in "only ", so each text below must continue that sentence.
    const KV_String since = "Since the " + KV_String(m->Name) + " noise metric was selected, only ";
    switch (m->Warning) {
    case WarningKind::FlightEventsOnly:
        return since + "flight events will be processed by the noise model.";
    case WarningKind::NighttimeFlightEventsNoGrid:
        return since + "nighttime flight events will be processed by the noise model.  Also, be aware that "
                       "no noise grid is created for this noise metric.";
    case WarningKind::UserProfileOnly:
        return since + "the user-specified profile will be processed by the noise model.";
    case WarningKind::None:
        break;
    }
    return KV_String();
}

bool TESSAM_DoesNoiseMetricInhibitCreationOfGridFile(TESSAM_NoiseMetricType type) {
    const MetricInfo *m = Find(type);
    // The one metric without a grid says so in its warning.
    return m ? m->Warning == WarningKind::NighttimeFlightEventsNoGrid : true;
}
