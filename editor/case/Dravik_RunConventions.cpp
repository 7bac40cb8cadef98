#include "Dravik_RunConventions.h"

#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"

int64_t Dravik_RunWholeNumberToInteger(double whole, const KV_String &field) {
    // -2^63 is an int64_t, 2^63 is not; a NaN fails both comparisons.
    constexpr double Lowest = -9223372036854775808.0;
    constexpr double BeyondHighest = 9223372036854775808.0;
    if (!(whole >= Lowest && whole < BeyondHighest))
        throw KV_Exception("Value Out of Range",
                           KV_Format("The {$1} {$2} cannot be written to a model input: it is not a number "
                                     "the model input files can hold.",
                                     field, KV_ToString(whole, KV_String())));
    return static_cast<int64_t>(whole);
}

KV_String Dravik_RunRealText(double value) {
    KV_StringStream text;
    text << KV_TextFormatterAttributeType_Precision(16) << KV_TextFormatterAttributeType_PrecisionOrigin(1)
         << KV_TextFormatterAttributeType_ShowExponent(1)
         << KV_TextFormatterAttributeType_ShowTrailingPoint(true) << value;
    return text.Copy();
}
