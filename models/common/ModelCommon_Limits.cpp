/*
 * Formats numbers and range ends as message text.
 */
#include "ModelCommon_Limits.h"

#include <cstdio>

namespace model {

std::string Shown(double v) {
    // Longest result is 17 characters, as in -1.797693135e+308, plus the null.
    char s[32];
    std::snprintf(s, sizeof s, "%.10g", v);
    return s;
}

std::string Range::text() const {
    return Shown(lo) + " to " + Shown(hi);
}

} // namespace model
