#pragma once
// Support for tests of printing and of outside checks. The printer service keeps its state from the
// first job to the end of the program and its settings live in the configuration store, which exists
// only between the start-up stages; so each printing scenario runs as a small program of its own (a
// death-test child, KV_TEST_RUN_PROGRAM) that performs the start-up stages, prints, and exits with 0
// when every check held, else prints the failed checks and exits with 1. Outside tools (pdfinfo,
// pdftoppm, xmllint, chromium) are used when present; tests say they skipped when one is absent.

#include "KVLOW_WIN_Core.h"
#include "KV_CommandLine.h"
#include "KV_Exception.h"
#include "KV_InitializationService.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <w32_commdlg_functions.h>
#include <w32_gdi_functions.h>
#include <w32_kernel.h>

namespace kv_print_test {

class Checks {
public:
    void Check(bool ok, const std::string &what) {
        if (!ok)
            Failed += "check failed: " + what + "\n";
    }
    [[noreturn]] void Exit() {
        std::fputs(Failed.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(Failed.empty() ? 0 : 1);
    }

private:
    std::string Failed;
};

// Performs the start-up stages after the most recent one, up to and including `last`.
inline void PerformStagesUpTo(int32_t last) {
    using IS = KV_InitializationService;
    for (int32_t stage = IS::GetMostRecentStageCompleted() + 1; stage <= last; ++stage)
        IS::PerformStage(static_cast<IS::StageType>(stage));
}

// Starts the program: every initialization stage, with print jobs that name no output file written
// to `folder` (as the system names it) and the common dialogs' answer queue empty. Its home is
// `folder`/home, so that the documents folder a first save dialog proposes is made there.
inline void StartProgram(const std::string &folder) {
    using IS = KV_InitializationService;
    setenv("HOME", (folder + "/home").c_str(), 1);
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    KVLOW_WIN_SetMainWindowHandle(reinterpret_cast<HWND>(uintptr_t(0x5000)));
    W32SI_SetPrintOutputFolder(sondrel_test::ProgramText(folder).c_str());
    W32SI_ResetCommonDialogs();
    PerformStagesUpTo(IS::Stage_InitializeDefinition);
    // The test runner's own options are no options of the program.
    for (KV_CommandLine_UnrecognizedElementIter i(KV_CommandLine_UnrecognizedElementIter::Subset_All);
         i.IsAnother(); i.AdvanceToNext())
        i.SetRecognized();
    PerformStagesUpTo(IS::Stage_InitializeComplete);
}

inline std::string ExceptionText(const KV_Exception &e) {
    const KV_String text = e.GetNameAndDescription();
    return std::string(text.GetCharPtr(), text.GetLength());
}

inline bool HaveTool(const std::string &tool) {
    return sondrel_test::ProgramOnPath(tool);
}

using sondrel_test::PdfInfoPages;
using sondrel_test::StandardOutput;

} // namespace kv_print_test

// Runs the statements in a child process that exits with 0 when every check of `checks` held and no
// KV_Exception escaped.
#define KV_TEST_RUN_PROGRAM(...)                                                                             \
    EXPECT_EXIT(                                                                                             \
        {                                                                                                    \
            kv_print_test::Checks checks;                                                                    \
            try {                                                                                            \
                __VA_ARGS__;                                                                                 \
            } catch (const KV_Exception &e) {                                                                \
                checks.Check(false, "no exception: " + kv_print_test::ExceptionText(e));                     \
            }                                                                                                \
            checks.Exit();                                                                                   \
        },                                                                                                   \
        testing::ExitedWithCode(0), "")
