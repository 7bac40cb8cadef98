#pragma once
// Locale-free character classes of the 256 byte values, and the small character conversions that
// every parser and string routine of the framework uses. Classes are bit masks tested against one
// class word per byte; case conversion touches only the ASCII letters.

#include <cstdint>

class KV_String;

class KVLOW_Char {
public:
    enum CharClass : uint32_t {
        CharClass_UpperCaseLetter = 0x1,
        CharClass_LowerCaseLetter = 0x2,
        CharClass_Digit = 0x4,
        CharClass_HexDigit = 0x8,
        CharClass_NullChar = 0x10,
        CharClass_Tab = 0x20,
        CharClass_LineFeed = 0x40,
        CharClass_CarriageReturn = 0x80,
        CharClass_ControlChar = 0x100,
        CharClass_Space = 0x200,
        CharClass_Underscore = 0x400,
        CharClass_MinusSign = 0x800,
        CharClass_DecimalPoint = 0x1000,
        CharClass_Punctuation = 0x2000,
        CharClass_NonASCII = 0x4000,
        CharClass_NumberChar = 0x8000,
    };

    // One class word per byte value, indexed by the byte read as unsigned.
    static const uint32_t ClassTable[256];

    static uint32_t GetClass(char c) { return ClassTable[static_cast<unsigned char>(c)]; }
    static bool HasClass(char c, uint32_t mask) { return (GetClass(c) & mask) != 0; }

    static char ToLowerCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
    static char ToUpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

    // The ASCII abbreviation for codes 0-31 (TAB for 9); the character itself otherwise.
    static KV_String GetCharName(char c);

    // 0-15 for a hexadecimal digit of either case, 0 for any other character.
    static int GetNumericValueOfHexDigitChar(char c);
    // The upper-case digit of a value 0-15.
    static char GetHexDigitFromNumericValue(int Value);

    static int32_t CharToASCIICodeNumber(char c) { return static_cast<unsigned char>(c); }
    static char ASCIICodeNumberToChar(int32_t code) { return static_cast<char>(code & 0xFF); }

    static bool IsWhitespace(char c) { return HasClass(c, 0x2E0); }
    static bool IsHexDigit(char c) { return HasClass(c, CharClass_HexDigit); }
    static bool IsDigit(char c) { return HasClass(c, CharClass_Digit); }
    static bool IsLetter(char c) {
        return HasClass(c, CharClass_UpperCaseLetter | CharClass_LowerCaseLetter);
    }
    static bool IsLetterOrDigit(char c) { return HasClass(c, 0x7); }
};
