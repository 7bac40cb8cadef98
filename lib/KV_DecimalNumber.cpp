/*
 * Checks the whole text against a strict decimal form first and only then hands it to the general
 * conversion, so the wider spellings that conversion reads never get to it.
 */
#include "KV_DecimalNumber.h"

#include "KVLOW_Char.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_ToString.h"

#include <cstdint>

namespace KV_StringSubs {

// Walks the text once, testing the index before each read. Digits on both sides of the point are
// counted together, so "5." and ".5" pass while "." and "-" fail.
bool IsDecimalNumberText(const KV_String &text) {
    const char *p = text.GetCharPtr();
    const int32_t n = text.GetLength();
    int32_t i = 0;
    if (i < n && (p[i] == '+' || p[i] == '-'))
        ++i;
    int32_t digits = 0;
    for (; i < n && KVLOW_Char::IsDigit(p[i]); ++i)
        ++digits;
    if (i < n && p[i] == '.')
        for (++i; i < n && KVLOW_Char::IsDigit(p[i]); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < n && (p[i] == 'e' || p[i] == 'E')) {
        ++i;
        if (i < n && (p[i] == '+' || p[i] == '-'))
            ++i;
        int32_t exponentDigits = 0;
        for (; i < n && KVLOW_Char::IsDigit(p[i]); ++i)
            ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    // Anything left over, such as the blank in "12 ", makes the text no number.
    return i == n;
}

double DecimalStringToDouble(const KV_String &text) {
    // Refused in the words StringToDouble uses for any text that is no number.
    if (!IsDecimalNumberText(text))
        throw KV_Exception(
            "Cannot recognize number",
            KV_Format("The text '{$1}' cannot be recognized as a floating-point number.", text));
    return StringToDouble(text);
}

} // namespace KV_StringSubs
