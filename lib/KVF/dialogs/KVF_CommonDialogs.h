#pragma once
// The framework's own common dialogs for a real display: file open and save (a folder browser,
// KVF_FileDialog.h), font (the installed families, KVF_FontDialog.h), colour, print and page setup
// (standard dialogs with labelled fields), answered to the common-dialog stand-in through its
// provider hook. The application installs them at start-up when the display
// is not the headless one; scripted answers still win when a test or a batch run queues them.

#include <w32_commdlg_functions.h>

// Asks the user for the answer to one common-dialog call; FALSE for a kind it does not show.
BOOL KVF_CommonDialogProvider(int kind, const void *callerRecord, W32SI_CommonDialogAnswer *answer);

// Makes the framework's dialogs answer the common dialogs from now on.
void KVF_InstallCommonDialogs();
// Under a real display only: the headless display keeps the scripted answers.
void KVF_InstallCommonDialogsForDisplay();
