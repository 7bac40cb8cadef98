#include "KVLOW_Char.h"

#include "KV_Assert.h"
#include "KV_String.h"

namespace {

constexpr uint32_t ClassOf(int code) {
    uint32_t w = 0;
    if (code >= 'A' && code <= 'Z')
        w |= KVLOW_Char::CharClass_UpperCaseLetter;
    if (code >= 'a' && code <= 'z')
        w |= KVLOW_Char::CharClass_LowerCaseLetter;
    const bool digit = code >= '0' && code <= '9';
    if (digit)
        w |= KVLOW_Char::CharClass_Digit;
    if (digit || (code >= 'A' && code <= 'F') || (code >= 'a' && code <= 'f'))
        w |= KVLOW_Char::CharClass_HexDigit;
    if (code == 0)
        w |= KVLOW_Char::CharClass_NullChar;
    if (code == 9)
        w |= KVLOW_Char::CharClass_Tab;
    if (code == 10)
        w |= KVLOW_Char::CharClass_LineFeed;
    if (code == 13)
        w |= KVLOW_Char::CharClass_CarriageReturn;
    if (code < 32 || code == 127)
        w |= KVLOW_Char::CharClass_ControlChar;
    if (code == 32)
        w |= KVLOW_Char::CharClass_Space;
    if (code == '_')
        w |= KVLOW_Char::CharClass_Underscore;
    if (code == '-')
        w |= KVLOW_Char::CharClass_MinusSign;
    if (code == '.')
        w |= KVLOW_Char::CharClass_DecimalPoint;
    const bool letter = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
    if (code >= 33 && code <= 126 && !letter && !digit)
        w |= KVLOW_Char::CharClass_Punctuation;
    if (code >= 128)
        w |= KVLOW_Char::CharClass_NonASCII;
    if (digit || code == '+' || code == '-' || code == '.' || code == 'E' || code == 'e')
        w |= KVLOW_Char::CharClass_NumberChar;
    return w;
}

struct ClassTableBuilder {
    uint32_t Words[256];
    constexpr ClassTableBuilder() : Words() {
        for (int i = 0; i < 256; ++i)
            Words[i] = ClassOf(i);
    }
};

constexpr ClassTableBuilder Built;

const char *const ControlCharNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                          "BS",  "TAB", "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                          "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                          "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

} // namespace

const uint32_t KVLOW_Char::ClassTable[256] = {
#define KV_ROW(b)                                                                                            \
    Built.Words[b + 0], Built.Words[b + 1], Built.Words[b + 2], Built.Words[b + 3], Built.Words[b + 4],      \
        Built.Words[b + 5], Built.Words[b + 6], Built.Words[b + 7], Built.Words[b + 8], Built.Words[b + 9],  \
        Built.Words[b + 10], Built.Words[b + 11], Built.Words[b + 12], Built.Words[b + 13],                  \
        Built.Words[b + 14], Built.Words[b + 15]
    KV_ROW(0),   KV_ROW(16),  KV_ROW(32),  KV_ROW(48),  KV_ROW(64),  KV_ROW(80),  KV_ROW(96),  KV_ROW(112),
    KV_ROW(128), KV_ROW(144), KV_ROW(160), KV_ROW(176), KV_ROW(192), KV_ROW(208), KV_ROW(224), KV_ROW(240),
#undef KV_ROW
};

KV_String KVLOW_Char::GetCharName(char c) {
    const unsigned char code = static_cast<unsigned char>(c);
    if (code < 32)
        return KV_String(ControlCharNames[code]);
    return KV_String(c);
}

int KVLOW_Char::GetNumericValueOfHexDigitChar(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

char KVLOW_Char::GetHexDigitFromNumericValue(int Value) {
    KV_Assert((0 <= Value) and (Value < 16), "lib/KVLOW_Char");
    if (Value < 0 || Value >= 16)
        return '0';
    return "0123456789ABCDEF"[Value];
}
