#include "KV_ToString.h"

#include "KVLOW_Char.h"
#include "KVLOW_StdLib.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_SetFormat.h"
#include "KV_StackTrace.h"
#include "KV_StringStream.h"

#include <cerrno>
#include <cfenv>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

template <class T> KV_String ToStringImp(const T &value, const KV_String &format) {
    KV_StringStream stream(0);
    if (!format.IsEmpty())
        stream << KV_SetFormat(format);
    stream << value;
    return stream;
}

enum NumberCategoryType {
    NumberCategory_Integer = 0,
    NumberCategory_HexUnsigned = 1,
    NumberCategory_Float = 2
};

[[noreturn]] void ThrowStringToNumberErrorException(const KV_String &text, NumberCategoryType category) {
    KV_TRACE("void ThrowStringToNumberErrorException(const KV_String &, NumberCategoryType)");
    const char *expected = category == NumberCategory_Integer ? "an integer"
                           : category == NumberCategory_HexUnsigned
                               ? "an unsigned integer specified in hexadecimal notation"
                               : "a floating-point number";
    throw KV_Exception("Cannot recognize number",
                       KV_Format("The text '{$1}' cannot be recognized as {$2}.", text, expected));
}

// Copies a range of 1 to 255 characters into a terminated buffer; false for any other length.
bool CopyRange(const char *text, int32_t n, char (&buffer)[256]) {
    if (text == nullptr || n <= 0 || n >= 256)
        return false;
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
    return true;
}

// A number too large for its integer type, where it must not be saturated into another value.
template <class T> [[noreturn]] void ThrowIntegerOutOfRangeException(const KV_String &text) {
    throw KV_Exception("Number out of range",
                       KV_Format("The number '{$1}' does not fit in a {$2}-bit integer: the value must be "
                                 "between {$3} and {$4}.",
                                 text, static_cast<int32_t>(sizeof(T) * 8),
                                 static_cast<long long>(std::numeric_limits<T>::min()),
                                 static_cast<long long>(std::numeric_limits<T>::max())));
}

enum class IntegerParse { Ok, NotANumber, OutOfRange };

// Converts the terminated text, all of which up to `end` must be the number.
IntegerParse ParseTerminatedInt32(const char *text, const char *end, int32_t base, int32_t &value) {
    char *stop = nullptr;
    value = KVLOW_StdLib::strtol(text, &stop, base);
    if (stop != end)
        return IntegerParse::NotANumber;
    return errno == ERANGE ? IntegerParse::OutOfRange : IntegerParse::Ok;
}

IntegerParse ParseInt32(const char *text, int32_t n, int32_t base, int32_t &value) {
    char buffer[256];
    if (!CopyRange(text, n, buffer))
        return IntegerParse::NotANumber;
    return ParseTerminatedInt32(buffer, buffer + n, base, value);
}

// A number in the plain decimal form ("-12.5", "3e-7") read straight from the characters, as strtod
// reads it: both round to the nearest double, which strtod does only in the nearest-rounding mode.
// Any other text (a sign "+", "inf", hexadecimal, a trailing character, a value out of range) is
// left to strtod, which gives it its value or its error.
bool ReadPlainDecimal(const char *first, int32_t n, double &value) {
    const char *const last = first + n;
    if (n <= 0 || std::fegetround() != FE_TONEAREST)
        return false;
    for (const char *c = first; c != last; ++c)
        if (!((*c >= '0' && *c <= '9') || *c == '.' || *c == 'e' || *c == 'E' || *c == '-' || *c == '+'))
            return false;
    if (*first == '+')
        return false;
    const std::from_chars_result read = std::from_chars(first, last, value, std::chars_format::general);
    return read.ec == std::errc() && read.ptr == last;
}

bool ParseDouble(const char *text, int32_t n, double &value) {
    char buffer[256];
    if (!CopyRange(text, n, buffer))
        return false;
    if (ReadPlainDecimal(text, n, value))
        return true;
    char *end = nullptr;
    value = KVLOW_StdLib::strtod(buffer, &end);
    return end == buffer + n;
}

bool ParseHex32(const char *text, int32_t n, uint32_t &value) {
    value = 0;
    if (text == nullptr || n <= 0 || n > 8)
        return false;
    for (int32_t i = 0; i < n; ++i) {
        if (!KVLOW_Char::IsHexDigit(text[i])) {
            value = 0;
            return false;
        }
        value = value * 16 + static_cast<uint32_t>(KVLOW_Char::GetNumericValueOfHexDigitChar(text[i]));
    }
    return true;
}

// An optional minus and at least one decimal digit, up to the end or a zero byte.
bool IsDecimalInteger(const KV_String &text) {
    const char *p = text.GetCharPtr();
    const int32_t n = text.GetLength();
    int32_t i = n > 0 && p[0] == '-' ? 1 : 0;
    if (i >= n)
        return false;
    for (; i < n && p[i] != 0; ++i)
        if (!KVLOW_Char::IsDigit(p[i]))
            return false;
    return true;
}

bool AllHexDigits(const KV_String &text) {
    for (int32_t i = 0; i < text.GetLength(); ++i)
        if (!KVLOW_Char::IsHexDigit(text[i]))
            return false;
    return true;
}

uint64_t ReadHex64(const KV_String &text) {
    uint64_t value = 0;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        value = value * 16 + static_cast<uint64_t>(KVLOW_Char::GetNumericValueOfHexDigitChar(text[i]));
    return value;
}

} // namespace

KV_String KV_ToString(char value, const KV_String &format) {
    return ToStringImp(value, format);
}
KV_String KV_ToString(signed char value, const KV_String &format) {
    return ToStringImp(value, format);
}
KV_String KV_ToString(short value, const KV_String &format) {
    return ToStringImp(value, format);
}
KV_String KV_ToString(int value, const KV_String &format) {
    return ToStringImp(value, format);
}
KV_String KV_ToString(long value, const KV_String &format) {
    return ToStringImp(value, format);
}
KV_String KV_ToString(long long value, const KV_String &format) {
    return ToStringImp(value, format);
}
KV_String KV_ToString(unsigned char value, const KV_String &format) {
    return ToStringImp(value, format);
}
KV_String KV_ToString(unsigned short value, const KV_String &format) {
    return ToStringImp(value, format);
}
KV_String KV_ToString(unsigned int value, const KV_String &format) {
    return ToStringImp(value, format);
}
KV_String KV_ToString(unsigned long value, const KV_String &format) {
    return ToStringImp(value, format);
}
KV_String KV_ToString(unsigned long long value, const KV_String &format) {
    return ToStringImp(value, format);
}
KV_String KV_ToString(float value, const KV_String &format) {
    return ToStringImp(static_cast<double>(value), format);
}
KV_String KV_ToString(double value, const KV_String &format) {
    return ToStringImp(value, format);
}
KV_String KV_ToString(bool value, const KV_String &format) {
    return ToStringImp(value, format);
}
KV_String KV_ToString(const KV_String &value, const KV_String &format) {
    return ToStringImp(value, format);
}

namespace KV_StringSubs {

int32_t StringToInt32(const char *text, int32_t n, BaseType base) {
    KV_TRACE_FUNCTION();
    int32_t value = 0;
    if (ParseInt32(text, n, base, value) == IntegerParse::NotANumber)
        ThrowStringToNumberErrorException(KV_String(text ? text : "", text ? n : 0), NumberCategory_Integer);
    return value;
}

int32_t StringToInt32(const char *text, int32_t n, bool &error, BaseType base) {
    KV_TRACE_FUNCTION();
    int32_t value = 0;
    error = ParseInt32(text, n, base, value) == IntegerParse::NotANumber;
    return error ? IntegerConversionFailureValue : value;
}

int32_t StringToInt32(const KV_String &text, BaseType base) {
    KV_TRACE_FUNCTION();
    // Parsed in place: the terminator ends the number, so there is no length limit.
    int32_t value = 0;
    if (text.IsEmpty() || ParseTerminatedInt32(text.GetCharPtr(), text.GetCharPtr() + text.GetLength(), base,
                                               value) == IntegerParse::NotANumber)
        ThrowStringToNumberErrorException(text, NumberCategory_Integer);
    return value;
}

int32_t StringToInt32WithoutSaturation(const char *text, int32_t n, BaseType base) {
    KV_TRACE_FUNCTION();
    int32_t value = 0;
    const IntegerParse result = ParseInt32(text, n, base, value);
    if (result == IntegerParse::NotANumber)
        ThrowStringToNumberErrorException(KV_String(text ? text : "", text ? n : 0), NumberCategory_Integer);
    if (result == IntegerParse::OutOfRange)
        ThrowIntegerOutOfRangeException<int32_t>(KV_String(text, n));
    return value;
}

int32_t StringToInt32WithoutSaturation(const KV_String &text, BaseType base) {
    KV_TRACE_FUNCTION();
    int32_t value = 0;
    const IntegerParse result =
        text.IsEmpty()
            ? IntegerParse::NotANumber
            : ParseTerminatedInt32(text.GetCharPtr(), text.GetCharPtr() + text.GetLength(), base, value);
    if (result == IntegerParse::NotANumber)
        ThrowStringToNumberErrorException(text, NumberCategory_Integer);
    if (result == IntegerParse::OutOfRange)
        ThrowIntegerOutOfRangeException<int32_t>(text);
    return value;
}

int32_t StringToInt32(const KV_String &text, bool &error, BaseType base) {
    KV_TRACE_FUNCTION();
    return StringToInt32(text.GetCharPtr(), text.GetLength(), error, base);
}

int64_t StringToInt64(const KV_String &text) {
    KV_TRACE_FUNCTION();
    if (!IsDecimalInteger(text))
        ThrowStringToNumberErrorException(text, NumberCategory_Integer);
    return KVLOW_StdLib::atoi64(text.GetCharPtr());
}

int64_t StringToInt64WithoutSaturation(const KV_String &text) {
    KV_TRACE_FUNCTION();
    if (!IsDecimalInteger(text))
        ThrowStringToNumberErrorException(text, NumberCategory_Integer);
    errno = 0;
    const long long value = std::strtoll(text.GetCharPtr(), nullptr, 10);
    if (errno == ERANGE)
        ThrowIntegerOutOfRangeException<int64_t>(text);
    return value;
}

double StringToDouble(const char *text, int32_t n) {
    KV_TRACE_FUNCTION();
    double value = 0;
    if (!ParseDouble(text, n, value))
        ThrowStringToNumberErrorException(KV_String(text ? text : "", text ? n : 0), NumberCategory_Float);
    return value;
}

double StringToDouble(const char *text, int32_t n, bool &error) {
    KV_TRACE_FUNCTION();
    double value = 0;
    error = !ParseDouble(text, n, value);
    return error ? DoubleConversionFailureValue : value;
}

double StringToDouble(const KV_String &text) {
    KV_TRACE_FUNCTION();
    double quick = 0;
    if (ReadPlainDecimal(text.GetCharPtr(), text.GetLength(), quick))
        return quick;
    char *end = nullptr;
    const double value = text.IsEmpty() ? 0 : KVLOW_StdLib::strtod(text.GetCharPtr(), &end);
    if (text.IsEmpty() || end != text.GetCharPtr() + text.GetLength())
        ThrowStringToNumberErrorException(text, NumberCategory_Float);
    return value;
}

double StringToDouble(const KV_String &text, bool &error) {
    KV_TRACE_FUNCTION();
    return StringToDouble(text.GetCharPtr(), text.GetLength(), error);
}

uint32_t HexStringToUInt32(const char *text, int32_t n, bool &error) {
    KV_TRACE_FUNCTION();
    uint32_t value = 0;
    error = !ParseHex32(text, n, value);
    return value;
}

uint32_t HexStringToUInt32(const char *text, int32_t n) {
    KV_TRACE_FUNCTION();
    uint32_t value = 0;
    if (!ParseHex32(text, n, value))
        ThrowStringToNumberErrorException(KV_String(text ? text : "", text ? n : 0),
                                          NumberCategory_HexUnsigned);
    return value;
}

uint32_t HexStringToUInt32(const KV_String &text) {
    KV_TRACE_FUNCTION();
    return HexStringToUInt32(text.GetCharPtr(), text.GetLength());
}

uint64_t HexStringToUInt64(const KV_String &text) {
    KV_TRACE_FUNCTION();
    if (text.GetLength() < 1 || text.GetLength() > 16 || !AllHexDigits(text))
        ThrowStringToNumberErrorException(text, NumberCategory_HexUnsigned);
    return ReadHex64(text);
}

void *StringToPointer(const KV_String &text) {
    KV_TRACE_FUNCTION();
    if (text.IsEmpty() || !AllHexDigits(text))
        throw KV_Exception("Cannot recognize pointer",
                           "The text '" + text + "' cannot be recognized as pointer.");
    return reinterpret_cast<void *>(static_cast<uintptr_t>(ReadHex64(text)));
}

KV_String PointerToString(const void *pointer) {
    KV_TRACE_FUNCTION();
    KV_StringStream stream(0);
    stream << pointer;
    return stream;
}

} // namespace KV_StringSubs
