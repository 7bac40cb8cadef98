#include "KVLOW_StdLib.h"

#include "KV_StackTrace.h"

#include <cerrno>
#include <crt.h>
#include <cstdlib>

double KVLOW_StdLib::strtod(const char *text, char **end) {
    KV_TRACE_FUNCTION();
    try {
        return std::strtod(text, end);
    } catch (...) {
        if (end)
            *end = const_cast<char *>(text);
        return 0.0;
    }
}

int32_t KVLOW_StdLib::strtol(const char *text, char **end, int base) {
    KV_TRACE_FUNCTION();
    errno = 0;
    const long long v = std::strtoll(text, end, base);
    if (v > INT32_MAX) {
        errno = ERANGE;
        return INT32_MAX;
    }
    if (v < INT32_MIN) {
        errno = ERANGE;
        return INT32_MIN;
    }
    return static_cast<int32_t>(v);
}

int64_t KVLOW_StdLib::atoi64(const char *text) {
    KV_TRACE_FUNCTION();
    return _atoi64(text);
}
