#pragma once
// The suite's vocabulary of noise metrics: the 25 metrics the noise models compute, how values of
// one metric from several models add up, and pure lookups from a metric to its name, run-file code,
// long name, units, additional parameter with its labels, run-time warning and grid output.
// Files carry a metric as its run-file code (NA065SEL, LEQ08), never as its number.

#include "KV_String.h"

#include <cstdint>

enum TESSAM_NoiseMetricType : int32_t {
    TESSAM_NoiseMetric_DNL = 0,
    TESSAM_NoiseMetric_CNEL = 1,
    TESSAM_NoiseMetric_LEQ24 = 2,
    TESSAM_NoiseMetric_NEF = 3,
    TESSAM_NoiseMetric_WECPNL = 4,
    TESSAM_NoiseMetric_CNELR = 5,
    TESSAM_NoiseMetric_LDNMR = 6,
    TESSAM_NoiseMetric_LMAX = 7,
    TESSAM_NoiseMetric_SELALL = 8,
    TESSAM_NoiseMetric_SELR = 9,
    TESSAM_NoiseMetric_AMAX = 10,
    TESSAM_NoiseMetric_NASEL = 11,
    TESSAM_NoiseMetric_NAALM = 12,
    TESSAM_NoiseMetric_NAPNLT = 13,
    TESSAM_NoiseMetric_TA = 14,
    TESSAM_NoiseMetric_PA = 15,
    TESSAM_NoiseMetric_TAALM = 16,
    TESSAM_NoiseMetric_LEQ = 17,
    TESSAM_NoiseMetric_SEL = 18,
    TESSAM_NoiseMetric_ALM = 19,
    TESSAM_NoiseMetric_SELU = 20,
    TESSAM_NoiseMetric_LEQA = 21,
    TESSAM_NoiseMetric_SELA = 22,
    TESSAM_NoiseMetric_CDNL = 23,
    TESSAM_NoiseMetric_Peak = 24,
    // The number of metrics, and what a run-file code that names no metric reads as.
    TESSAM_NoiseMetric_Num = 25,
};

enum TESSAM_NoiseMetricGridCombiningMethodType : int32_t {
    TESSAM_NoiseMetricGridCombiningMethod_None = 0,
    TESSAM_NoiseMetricGridCombiningMethod_AddNoiseDecibels = 1,
    TESSAM_NoiseMetricGridCombiningMethod_AddArithmetically = 2,
    TESSAM_NoiseMetricGridCombiningMethod_Maximum = 3,
};

// A metric outside 0 to 24 is a broken precondition reported through the assertion service; the
// functions then answer an empty text, method None, or true for the yes-or-no questions.
KV_String TESSAM_NoiseMetricTypeToName(TESSAM_NoiseMetricType type);
// The first metric whose name equals the text exactly; no match is reported and gives DNL.
TESSAM_NoiseMetricType TESSAM_NoiseMetricNameToType(const KV_String &name);
// The parameter the metric does not take is ignored.
KV_String TESSAM_GetNoiseMetricRunFileCode(TESSAM_NoiseMetricType type, int32_t integerParameter,
                                           int32_t hourParameter);
// The digits inside a code are not examined; a code that names no metric gives TESSAM_NoiseMetric_Num.
TESSAM_NoiseMetricType TESSAM_NoiseMetricRunFileCodeToType(const KV_String &code);
KV_String TESSAM_GetNoiseMetricLongName(TESSAM_NoiseMetricType type, int32_t integerParameter,
                                        int32_t hourParameter, const KV_String &flightProfileName,
                                        const KV_String &flightOrStaticProfileName);
KV_String TESSAM_GetNoiseMetricUnits(TESSAM_NoiseMetricType type);
TESSAM_NoiseMetricGridCombiningMethodType
TESSAM_GetNoiseMetricGridCombiningMethod(TESSAM_NoiseMetricType type);
bool TESSAM_DoesNoiseMetricHaveAdditionalIntegerParameter(TESSAM_NoiseMetricType type);
bool TESSAM_DoesNoiseMetricHaveAdditionalHourParameter(TESSAM_NoiseMetricType type);
bool TESSAM_DoesNoiseMetricHaveAdditionalFlightProfileParameter(TESSAM_NoiseMetricType type);
bool TESSAM_DoesNoiseMetricHaveAdditionalFlightOrStaticProfileParameter(TESSAM_NoiseMetricType type);
KV_String TESSAM_GetNoiseMetricAdditionalParameterPrefix(TESSAM_NoiseMetricType type);
KV_String TESSAM_GetNoiseMetricAdditionalParameterSuffix(TESSAM_NoiseMetricType type);
// Empty for metrics that need no warning.
KV_String TESSAM_GetNoiseMetricRuntimeWarningText(TESSAM_NoiseMetricType type);
// True only for the metric that produces no grid file (PA).
bool TESSAM_DoesNoiseMetricInhibitCreationOfGridFile(TESSAM_NoiseMetricType type);
