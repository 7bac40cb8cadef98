#pragma once
// The GDI stand-in's list of the installed fonts, for a font chooser: the families and styles the
// font matcher picks from (the suite's font configuration, or the system's without it).

#include "w32_gdi.h"

// The installed font families and their styles as the font matcher knows them, for a font
// chooser: one call of proc per family and style, families in name order (case ignored) and
// each family's styles from light to heavy, upright before slanted. The weight is a FW_ value,
// italic is 1 for a slanted style. Returning FALSE from proc stops the listing.
struct W32SI_FontStyle {
    char family[LF_FACESIZE];
    char style[LF_FACESIZE];
    LONG weight;
    BYTE italic;
};
typedef BOOL (*W32SI_FontStyleProc)(const W32SI_FontStyle *style, LPARAM data);
void W32SI_EnumFontStyles(W32SI_FontStyleProc proc, LPARAM data);
