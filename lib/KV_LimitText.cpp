#include "KV_LimitText.h"

#include "KV_StringStream.h"
#include "KV_ToString.h"

#include <cmath>

namespace {
// Significant digits that write any double so that it reads back unchanged.
constexpr int32_t RoundTripDigits = 17;
// The relative error a unit conversion leaves in a limit: a text that reads within it of the limit
// names the limit.
constexpr double UnitConversionError = 1e-14;
} // namespace

KV_String KV_LimitText(const KV_TextStreamFormatter &format, double limit, double lowest, double highest) {
    KV_String text;
    for (int32_t digits = format.Get<KV_TextFormatterAttributeType_Precision>(); digits <= RoundTripDigits;
         ++digits) {
        KV_StringStream written;
        written.PushState(format);
        written.Set<KV_TextFormatterAttributeType_Precision>(digits);
        written << limit;
        text = written;
        bool error = false;
        const double read = KV_StringSubs::StringToDouble(text, error);
        if (!std::isfinite(limit) || error || (read >= lowest && read <= highest) ||
            std::fabs(read - limit) <= UnitConversionError * std::fabs(limit))
            return text;
    }
    return text;
}
