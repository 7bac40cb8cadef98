#pragma once
// Letter case in Windows-1252, the programs' code page.

// The capital of a Windows-1252 letter, beyond ASCII too ("ü" 0xFC gives "Ü" 0xDC, "š" 0x9A gives
// "Š" 0x8A, "ÿ" 0xFF gives "Ÿ" 0x9F); every other byte is itself. File systems that ignore letter
// case fold these letters as well, so two names that differ only so name one file there.
inline constexpr unsigned char W32SI_Cp1252ToUpper(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A:
    case 0x9C:
    case 0x9E:
        return static_cast<unsigned char>(c - 0x10);
    case 0xFF:
        return 0x9F;
    default:
        return c;
    }
}
