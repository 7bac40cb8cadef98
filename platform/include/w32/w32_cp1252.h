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

// The Unicode code point of a Windows-1252 byte.
inline constexpr uint32_t W32SI_Cp1252ToUnicode(unsigned char c) {
    return (c >= 0x80 && c < 0xA0) ? W32SI_Cp1252HighHalf[c - 0x80] : c;
}
