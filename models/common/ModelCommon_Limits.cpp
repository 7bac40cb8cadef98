#include "ModelCommon_Limits.h"

#include <cstdio>

namespace model {

std::string Range::text() const {
    char s[64];
    std::snprintf(s, sizeof s, "%.10g to %.10g", lo, hi);
    return s;
}

} // namespace model
