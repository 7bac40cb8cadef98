#pragma once
// Windows-1252, the code page of every text the programs show: its bytes below 0x80 and from
// 0xA0 up are the Unicode code points of the same value; this table gives the code points of the
// bytes 0x80 to 0x9F. The drawing stand-in maps text to glyphs through it and the X11 back end
// converts clipboard texts and titles with it.

#include <cstdint>

inline constexpr uint16_t W32SI_Cp1252HighHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Unicode code point of a Windows-1252 byte: the storage form of the programs' text (XML
// character references, spreadsheets), one code point for each byte and back.
inline constexpr uint32_t W32SI_Cp1252ToUnicode(unsigned char c) {
    return (c >= 0x80 && c < 0xA0) ? W32SI_Cp1252HighHalf[c - 0x80] : c;
}

// Two letters of a Linux file name mean something else in the programs' text: a double quote
// quotes (a file name object drops it) and a backslash separates folders, as in the names their
// files were written with on Windows. A system name's own double quote or backslash is held in the
// programs' text as one of the bytes the code page leaves unassigned, so that it passes through
// every program, deck and child's argument as a letter of the name; wherever the text goes back
// to the system (a path, an argument, the terminal, a window title) it is that letter again.
struct W32SI_NameLetter {
    char System;           // the letter in a system name
    unsigned char Program; // the byte that holds it in the programs' text
};
inline constexpr W32SI_NameLetter W32SI_NameLetters[] = {{'"', 0x81}, {'\\', 0x8D}};

// The letter of a system name that a byte of the programs' text holds, or 0 for any other byte.
inline constexpr char W32SI_NameLetterOfByte(unsigned char c) {
    for (const W32SI_NameLetter &letter : W32SI_NameLetters)
        if (letter.Program == c)
            return letter.System;
    return 0;
}
// The byte that holds a letter of a system name, or -1 for a letter that is itself.
inline constexpr int W32SI_ByteOfNameLetter(char c) {
    for (const W32SI_NameLetter &letter : W32SI_NameLetters)
        if (letter.System == c)
            return letter.Program;
    return -1;
}

// The character a byte of the programs' text shows as: a name's double quote or backslash as
// itself, every other byte as its code point.
inline constexpr uint32_t W32SI_Cp1252ToShownUnicode(unsigned char c) {
    const char letter = W32SI_NameLetterOfByte(c);
    return letter ? static_cast<unsigned char>(letter) : W32SI_Cp1252ToUnicode(c);
}
