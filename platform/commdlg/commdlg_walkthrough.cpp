// A walk-through script's answers to the common dialogs, turned into the scripted answers that
// the dialogs take first; the provider asked when none is queued ends the run.

#include "commdlg_walkthrough.h"

#include <cstring>
#include <string>

#include "w32_commdlg_functions.h"
#include "w32si_codepage.h"
#include "w32si_walkthrough.h"

namespace {

// Screen dots per inch, for a font's height from its size in points.
constexpr int kScreenDpi = 96;

void Queue(const W32SI_WalkthroughDialogAnswer &a) {
    W32SI_CommonDialogAnswer answer;
    std::string fileName;
    answer.confirm = a.confirm ? TRUE : FALSE;
    switch (a.dialog) {
    case W32SI_WalkthroughDialog::Open:
    case W32SI_WalkthroughDialog::Save:
        answer.kind =
            a.dialog == W32SI_WalkthroughDialog::Open ? W32SI_DIALOG_OPENFILE : W32SI_DIALOG_SAVEFILE;
        // Read as the dialog reads a typed name, when the dialog is answered: a double quote is a
        // letter of the name, a backslash one where the folders on disk say so.
        fileName = W32SI_TypedPathToProgramPath(a.text);
        answer.fileName = fileName.c_str(); // copied when queued
        break;
    case W32SI_WalkthroughDialog::Colour:
        answer.kind = W32SI_DIALOG_CHOOSECOLOR;
        answer.color = a.colour;
        break;
    case W32SI_WalkthroughDialog::Font:
        answer.kind = W32SI_DIALOG_CHOOSEFONT;
        std::strncpy(answer.font.lfFaceName, a.text.c_str(), sizeof answer.font.lfFaceName - 1);
        answer.font.lfHeight = -((a.pointSize * kScreenDpi + 360) / 720); // tenths of a point
        answer.font.lfWeight = a.bold ? FW_BOLD : FW_NORMAL;
        answer.font.lfItalic = a.italic ? 1 : 0;
        answer.font.lfCharSet = DEFAULT_CHARSET;
        answer.pointSize = a.pointSize;
        break;
    case W32SI_WalkthroughDialog::Print:
        answer.kind = W32SI_DIALOG_PRINT;
        answer.copies = WORD(a.copies);
        break;
    case W32SI_WalkthroughDialog::PageSetup:
        answer.kind = W32SI_DIALOG_PAGESETUP;
        break;
    }
    W32SI_QueueCommonDialogAnswer(&answer);
}

const char *NameOf(int kind) {
    switch (kind) {
    case W32SI_DIALOG_OPENFILE:
        return "file open";
    case W32SI_DIALOG_SAVEFILE:
        return "file save";
    case W32SI_DIALOG_PRINT:
        return "print";
    case W32SI_DIALOG_PAGESETUP:
        return "page setup";
    case W32SI_DIALOG_CHOOSECOLOR:
        return "colour";
    case W32SI_DIALOG_CHOOSEFONT:
        return "font";
    default:
        return "common";
    }
}

BOOL Unanswered(int kind, const void *, W32SI_CommonDialogAnswer *) {
    W32SI_FailWalkthrough(
        (std::string("a ") + NameOf(kind) + " dialog was shown and the script does not answer it").c_str());
    return FALSE;
}

void Start() {
    W32SI_SetCommonDialogProvider(&Unanswered);
}

const W32SI_WalkthroughDialogHooks kHooks{&Queue, &Start};

} // namespace

void ConnectCommonDialogsToWalkthrough() {
    W32SI_SetWalkthroughDialogHooks(&kHooks);
}
