#pragma once
// Wrappers over the common dialogs (open and save file, print, page setup, colour, font). Each
// returns nothing: a confirmed dialog returns normally with its record filled in, a cancelled one
// throws KV_CancelCurrentOperationException, and a dialog that fails is reported through
// KVLOW_WIN_ReportAPIFunctionFailure with the text of its extended error code.

#include <w32_commdlg.h>

class KVLOW_COMMDLG {
public:
    KVLOW_COMMDLG() = delete;

    static void ChooseColorA(LPCHOOSECOLORA lpcc);
    static void ChooseFontA(LPCHOOSEFONTA lpcf);
    static void GetOpenFileNameA(LPOPENFILENAMEA lpofn);
    static void GetSaveFileNameA(LPOPENFILENAMEA lpofn);
    static void PageSetupDlgA(LPPAGESETUPDLGA ppsd);
    static void PrintDlgA(LPPRINTDLGA pPD);

private:
    static void CommonDialogBoxErrorCheck(BOOL Result, const char *FunctionName);
};
