// A case the editor has saved, through its own save and with every part its modules write (the
// spreadsheet commands' options among them), runs in the batch driver: nothing the editor writes
// is an unknown part to runcase.

#include "RunCaseProgram.h"

#include "Dravik_Case.h"
#include "Dravik_Case_IO.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KV_FileName.h"
#include "KV_Registry.h"

#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

TEST(RunCaseEditorSavedCase, ACaseTheEditorSavedRunsWithExitZero) {
    SuiteTreeScope tree;
    for (const char *model : {"orvat", "kaldo"})
        fs::copy(fs::path(SONDREL_SUITE_DIR) / model, tree.Root() / model, fs::copy_options::recursive);
    const fs::path folder = tree.Root() / "work";
    fs::create_directories(folder);
    const fs::path caseFile = folder / "Saved Field.dravik";
    const KV_FileName name(sondrel_test::ProgramText(caseFile.string()).c_str());
    Dravik_Case example;
    Dravik_LoadCase(
        KV_FileName(sondrel_test::ProgramText(
                        (fs::path(SONDREL_SOURCE_DIR) / "examples/case/Example Field.dravik").string())
                        .c_str()),
        example);
    Dravik_GetCurrentCase()->Copy(example);
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(name);
    Dravik_SaveAndLoad::SaveCase();
    Dravik_SaveAndLoad::ResetForTest();
    // The saved case holds every type the editor registers, the spreadsheet options included.
    KV_RegistryFolder written;
    Dravik_WriteCaseFolder(*Dravik_GetCurrentCase(), written);
    int32_t spreadsheetOptions = 0;
    for (auto it = written.GetKeyItemPairs(); it.IsValid(); it.Increment())
        if (std::string(it.Value().Key.GetCharPtr()).find("Spreadsheet") == 0)
            ++spreadsheetOptions;
    EXPECT_EQ(spreadsheetOptions, 6);
    const Outcome outcome =
        StartAndWait({RUNCASE_PROGRAM, "--suite", tree.Root().string(), caseFile.string()}, folder);
    EXPECT_EQ(outcome.ExitCode, 0) << outcome.Output << outcome.Errors;
    EXPECT_EQ(outcome.Errors.find("Unknown Parts"), std::string::npos) << outcome.Errors;
    EXPECT_EQ(outcome.Errors.find("does not read"), std::string::npos) << outcome.Errors;
    EXPECT_TRUE(fs::exists(folder / "Saved Field - Baseline - Tessam.ops"));
}
} // namespace
