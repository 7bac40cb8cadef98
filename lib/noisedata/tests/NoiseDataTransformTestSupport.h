#pragma once
// Helpers of the grid transformation tests: the models' own example grids, made by running an
// example in a scratch copy with the installed suite, a progress display that cancels part-way,
// and writing a tree to a grid file and reading it back.

#include "../../srbgf/tests/SRBGFTestSupport.h"

#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include "KV_Exception.h"
#include "KV_ProgressReportService.h"

#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace noisedata_test {
namespace fs = std::filesystem;

// Runs the example's demo script in a scratch folder; answers the folder, or "" when it failed.
inline fs::path RunExample(const std::string &name, const std::string &scratchName) {
    const fs::path source = fs::path(SONDREL_SOURCE_DIR) / "examples" / name;
    const fs::path scratch = fs::path(::testing::TempDir()) / scratchName;
    fs::remove_all(scratch);
    fs::copy(source, scratch, fs::copy_options::recursive);
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(scratch.c_str()) != 0)
            _exit(127);
        setenv("SUITE", SONDREL_SUITE_DIR, 1);
        setenv("ROOT", SONDREL_SOURCE_DIR, 1);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        execlp("bash", "bash", "demo.sh", static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? scratch : fs::path();
}

inline bool TessamIsBuilt() {
    return fs::exists(fs::path(SONDREL_SUITE_DIR) / "tessam" / "tessam");
}

inline SRBGF_SectionTree ReadGrid(const fs::path &file) {
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(KV_FileName(KV_String(sondrel_test::ProgramPath(file).c_str())), tree);
    return tree;
}

// Written as a binary grid file and read again.
inline SRBGF_SectionTree WriteAndRead(const SRBGF_SectionTree &tree, const fs::path &file) {
    SRGF_WriteToSRGFFormatFile(KV_FileName(KV_String(sondrel_test::ProgramPath(file).c_str())), tree,
                               SRGF_StreamWriter_Binary);
    sondrel_test::RemoveAtExit(file);
    return ReadGrid(file);
}

// A progress display that throws a cancel once the innermost task is the given fraction done, as a
// display whose Cancel button was pressed does.
class CancellingDisplay : public KV_ProgressReportService_DisplayHook {
public:
    explicit CancellingDisplay(double fraction) : Fraction(fraction) {
        KV_ProgressReportService_SetAppearDelay(KV_ElapsedTime());
        KV_ProgressReportService_SetUpdateInterval(KV_ElapsedTime());
        KV_ProgressReportService_SetEraseDelay(KV_ElapsedTime());
        Previous = KV_ProgressReportService_RegisterPrimaryDisplayHook(this);
    }
    ~CancellingDisplay() override {
        KV_ProgressReportService_RegisterPrimaryDisplayHook(Previous);
        KV_ResetCancelCurrentOperation();
    }
    // Sets the cancel flag, as a Cancel button does, and leaves it to the operation to stop.
    void SetCancelFlagOnly() { SetFlagOnly = true; }
    void Display() override {}
    void Erase() override {}
    void Update(const KV_ProgressReportService_Status &status) override {
        if (Message.GetLength() == 0 || (status.GetNumActiveTasks() > 0 && status.GetMessage(-1) == Message))
            ++Updates;
        // Once only: the tasks that end on the way out update the display again.
        if (!Thrown && status.GetNumActiveTasks() > 0 && status.GetFractionComplete(-1) >= Fraction &&
            Updates >= MinimumUpdates) {
            Thrown = true;
            if (SetFlagOnly) {
                KV_CancelCurrentOperation();
                return;
            }
            throw KV_CancelCurrentOperationException();
        }
    }
    // Cancels only from the n-th update of the task of that message on, for tasks that count no steps.
    void SetMinimumUpdates(const KV_String &message, int32_t n) {
        Message = message;
        MinimumUpdates = n;
    }

private:
    double Fraction;
    int32_t Updates = 0;
    int32_t MinimumUpdates = 0;
    bool Thrown = false;
    bool SetFlagOnly = false;
    KV_String Message;
    KV_ProgressReportService_DisplayHook *Previous = nullptr;
};
} // namespace noisedata_test
