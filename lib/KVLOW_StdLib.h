#pragma once
// The one place where the framework parses numbers with the run-time library: every number parse
// goes through these wrappers, which keep the library's rules (leading blanks, end pointer,
// overflow) and record themselves on the trace stack.

#include <cstdint>

class KVLOW_StdLib {
public:
    static double strtod(const char *text, char **end);
    // A 32-bit strtol: values outside the 32-bit range saturate, as the library does for its own
    // long. errno is cleared first, so it is ERANGE afterwards exactly when the value did not fit.
    static int32_t strtol(const char *text, char **end, int base);
    static int64_t atoi64(const char *text);
};
