#pragma once
// The Win32 common dialogs of the suite under their Win32 names and signatures (ANSI forms): open
// and save file, print, page setup, colour and font, and CommDlgExtendedError. There is no dialog
// on screen: each call takes the next answer queued for its kind of dialog by W32SI_Queue-
// CommonDialogAnswer (tests and batch runs script them); a dialog without a queued answer is
// cancelled at once, so nothing ever waits for a user. Every call is recorded with what the
// caller handed to it. The print and page-setup dialogs answer with the virtual printer of the GDI
// stand-in: its settings as a DEVMODE and its names as a DEVNAMES block, in movable global memory
// that the caller owns and frees with GlobalFree.

#include "w32_commdlg.h"

#include <string>

BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn);
BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn);
BOOL PrintDlgA(LPPRINTDLGA pPD);
BOOL PageSetupDlgA(LPPAGESETUPDLGA ppsd);
BOOL ChooseColorA(LPCHOOSECOLORA lpcc);
BOOL ChooseFontA(LPCHOOSEFONTA lpcf);
// The error code of the calling thread's last dialog: 0 after a confirmed or cancelled one.
DWORD CommDlgExtendedError();

// ---- Functions of the stand-in's own ----

enum W32SI_CommonDialogKind : int {
    W32SI_DIALOG_OPENFILE = 1,
    W32SI_DIALOG_SAVEFILE = 2,
    W32SI_DIALOG_PRINT = 3,
    W32SI_DIALOG_PAGESETUP = 4,
    W32SI_DIALOG_CHOOSECOLOR = 5,
    W32SI_DIALOG_CHOOSEFONT = 6,
};

// One scripted answer. Fields that do not concern the dialog of the given kind are ignored.
struct W32SI_CommonDialogAnswer {
    int kind = 0;                   // a W32SI_CommonDialogKind
    BOOL confirm = TRUE;            // TRUE: the user pressed OK; FALSE: Cancel
    DWORD failure = 0;              // not 0: the dialog fails with this extended error code
    const char *fileName = nullptr; // file dialogs: the name the user chose (copied when queued)
    DWORD filterIndex = 0;          // file dialogs: the filter the user chose, from 1; 0 keeps the caller's
    // Open dialog with OFN_ALLOWMULTISELECT: the files the user chose, when more than one, as a
    // folder and the names in it, each ended by a NUL and the list by another ("dir\0a\0b\0\0");
    // copied when queued. Null: fileName is the one choice.
    const char *fileNames = nullptr;
    // Print dialog: the choice of pages (PD_ALLPAGES, PD_SELECTION or PD_PAGENUMS, the last two
    // taken only when the caller offers them), PD_PRINTTOFILE, and the pages and copies.
    DWORD printChoice = PD_ALLPAGES;
    BOOL printToFile = FALSE;
    WORD fromPage = 0;
    WORD toPage = 0;
    WORD copies = 1;
    // Print and page-setup dialogs: paper and orientation chosen (0 keeps the current one).
    short paperSize = 0;
    short orientation = 0;
    // Page-setup dialog: the margins chosen, in the units of the caller's record.
    BOOL setMargins = FALSE;
    RECT margins{};
    // Colour dialog: the colour chosen.
    COLORREF color = 0;
    // Font dialog: the font chosen, its size in tenths of a point and its colour.
    LOGFONTA font{};
    INT pointSize = 0;
    COLORREF fontColor = 0;
};

// The extension a file dialog adds to a name chosen without one: where the caller asks for a
// default extension at all, that of the chosen filter (counted from 1; its first pattern, when it
// is "*." and a plain extension), else the caller's own; empty when the caller gives none. So a
// name saved under the "Text" type ends in that type's extension, as the system's dialog does.
std::string W32SI_FileDialogDefaultExtension(const OPENFILENAMEA *ofn, DWORD filterIndex);

// Queues an answer for the next dialog of its kind (answers of one kind are taken in order).
void W32SI_QueueCommonDialogAnswer(const W32SI_CommonDialogAnswer *answer);

// Asks the user for the answer to one dialog call: the caller's record (an OPENFILENAMEA,
// PRINTDLGA, PAGESETUPDLGA, CHOOSECOLORA or CHOOSEFONTA as the kind says, read only) and an answer
// of that kind to fill, whose fileName must stay valid until the provider is called again. FALSE
// when the provider cannot show the dialog, which then counts as cancelled.
typedef BOOL (*W32SI_CommonDialogProvider)(int kind, const void *callerRecord,
                                           W32SI_CommonDialogAnswer *answer);

// Installs the provider asked when no scripted answer is queued; null removes it.
void W32SI_SetCommonDialogProvider(W32SI_CommonDialogProvider provider);
W32SI_CommonDialogProvider W32SI_GetCommonDialogProvider();

// What one dialog call received and how it ended.
struct W32SI_CommonDialogRecord {
    int kind;
    BOOL scripted;        // FALSE: no answer was queued (the provider answered, or the dialog was cancelled)
    BOOL provided;        // the installed provider answered
    BOOL result;          // what the dialog function returned
    DWORD error;          // CommDlgExtendedError afterwards
    DWORD flags;          // the caller's Flags
    char title[MAX_PATH]; // file dialogs: lpstrTitle
    char initialFile[4096];    // file dialogs: the name in lpstrFile on entry
    char initialDir[MAX_PATH]; // file dialogs: lpstrInitialDir
    char defaultExtension[32]; // file dialogs: lpstrDefExt
    DWORD maxFile;             // file dialogs: nMaxFile
    HWND owner;
    WORD fromPage, toPage, minPage, maxPage, copies; // print dialog, on entry
    RECT margins;                                    // page-setup dialog, on entry
    // File dialogs: the caller's record as it came (its first lStructSize bytes, the rest zero)
    // and its filter text with the NULs between and after the pieces (filterLength bytes, the
    // final empty piece's NUL included; 0 without a filter).
    OPENFILENAMEA openFileName;
    char filter[2048];
    DWORD filterLength;
    // Font dialog: the caller's record and the log font it pointed to, as they came.
    CHOOSEFONTA chooseFont;
    LOGFONTA logFont;
};

// The number of dialog calls recorded, and one of them (FALSE when index is out of range).
int W32SI_GetCommonDialogRecordCount();
BOOL W32SI_GetCommonDialogRecord(int index, W32SI_CommonDialogRecord *record);
// Forgets queued answers and records.
void W32SI_ResetCommonDialogs();
