#pragma once
// The framework's font dialog for the common-dialog stand-in: the installed font families in a
// list, the chosen family's styles, a size typed or picked from the usual sizes, and a preview of
// the choice drawn in that font. The caller's CF_LIMITSIZE range is kept.

#include <w32_commdlg_functions.h>

#include <string>
#include <vector>

// One installed family and its styles, as the dialog lists them.
struct KVF_FontDialogFamily {
    std::string Name;
    struct Style {
        std::string Name;
        int32_t Weight;
        bool Italic;
    };
    std::vector<Style> Styles;
};

// The installed families in name order, each with its styles.
std::vector<KVF_FontDialogFamily> KVF_InstalledFontFamilies();

// The sizes offered in the size list, in points.
const std::vector<int32_t> &KVF_FontDialogSizes();

// Shows the font dialog for a caller's record and fills the answer.
BOOL KVF_AskFont(const CHOOSEFONTA &cf, W32SI_CommonDialogAnswer *answer);
