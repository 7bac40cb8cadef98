// How scripts/fuzz runs a libFuzzer target and counts what it left (scripts/fuzz-stages.sh), on
// stand-in programs of a target: findings end the run with 1, and a target that could not start or
// did not run to its end is an error of the run (2), never counted as a crash, whatever else was
// found. So is a target whose seeds cover no more than its harness alone: it never reached its reader.

#include "SondrelTempFolder.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TargetCase {
    const char *Name;
    // The stand-in program's script (bash); null for a program that does not exist.
    const char *Script;
    int Status;         // of the run's end
    const char *Counts; // the end of the target's line: executions, crashes, time-outs
    const char *Said;   // on the output, besides the line
};

// The stand-in reads libFuzzer's -artifact_prefix= as a target does.
const TargetCase Cases[] = {
    {"CannotStart", nullptr, 2, "0 executions    0 crashes    0 time-outs", "did not run to their end"},
    {"RanWithoutFindings", "echo 'stat::number_of_executed_units: 2803'\n", 0,
     "2803 executions    0 crashes    0 time-outs", "no crash, time-out or false success found"},
    {"FoundACrashAndATimeOut",
     "for a in \"$@\"; do case \"$a\" in -artifact_prefix=*) p=\"${a#-artifact_prefix=}\";; esac; done\n"
     "echo x > \"${p}crash-1\"; echo x > \"${p}timeout-2\"\n"
     "echo 'stat::number_of_executed_units: 17'\nexit 1\n",
     1, "17 executions    1 crashes    1 time-outs", "2 findings are in"},
    // libFuzzer's INITED line, read without fuzzing: the harness folder holds the harness's own inputs.
    {"SeedsCoverNoMoreThanTheHarness",
     "for a in \"$@\"; do [ \"$a\" != -runs=0 ] || { echo '#2 INITED cov: 8 ft: 8 corp: 1/1b'; exit 0; }; "
     "done\n"
     "echo 'stat::number_of_executed_units: 5000000'\n",
     2, "5000000 executions    0 crashes    0 time-outs",
     "never reaches its reader: its seeds cover 8 edges, no more than its harness alone (8)"},
    {"SeedsReachBeyondTheHarness",
     "for a in \"$@\"; do case \"$a\" in */harness) e=1;; -runs=0) r=1;; esac; done\n"
     "if [ -n \"$r\" ]; then [ -n \"$e\" ] && echo '#2 INITED cov: 8 ft: 8' || echo '#9 INITED cov: 412 ft: "
     "900'; exit 0; fi\n"
     "echo 'stat::number_of_executed_units: 3100'\n",
     0, "3100 executions    0 crashes    0 time-outs", "no crash, time-out or false success found"},
    {"CrashedBeforeItsEnd",
     "for a in \"$@\"; do case \"$a\" in -artifact_prefix=*) p=\"${a#-artifact_prefix=}\";; esac; done\n"
     "echo x > \"${p}crash-1\"\nkill -9 $$\n",
     2, "0 executions    1 crashes    0 time-outs", "did not run to their end"},
};

void PrintTo(const TargetCase &c, std::ostream *out) {
    *out << c.Name;
}

class FuzzTargetFindings : public ::testing::TestWithParam<TargetCase> {};

TEST_P(FuzzTargetFindings, TheRunEndsWithTheStatusOfWhatTheTargetLeft) {
    const TargetCase &c = GetParam();
    std::string pattern = sondrel_test::TempPattern("fuzz-target-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    sondrel_test::RemoveAtExit(pattern);
    const fs::path root = pattern, fuzz = root / "build-fuzz";
    const fs::path program = root / "fuzz_standin";
    if (c.Script) {
        std::ofstream(program) << "#!/usr/bin/env bash\n" << c.Script;
        fs::permissions(program, fs::perms::owner_all);
    }
    const std::string run = "source \"$0/fuzz-stages.sh\"; run_target \"$1\" standin 1 \"$2\"; "
                            "target_findings standin \"$2/logs/standin.txt\" \"$2/findings\"; "
                            "[ -z \"$target_error\" ] || echo \"$target_error\"; "
                            "notRun=0; [ -z \"$target_error\" ] || notRun=1; "
                            "fuzz_verdict \"$target_found\" \"$2/findings\" \"$notRun\" 1 \"\"";
    const sondrel_test::ProgramResult result = sondrel_test::RunProgram(
        {"bash", "-c", run + " 2>&1", std::string(SONDREL_SOURCE_DIR) + "/scripts", program.string(),
         fuzz.string()},
        sondrel_test::Stream::Capture, sondrel_test::Stream::Inherit, std::chrono::seconds(30));
    EXPECT_EQ(result.ExitCode, c.Status) << result.Output;
    EXPECT_NE(result.Output.find(std::string("target standin") + " "), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find(c.Counts), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find(c.Said), std::string::npos) << result.Output;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzTargetFindings, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TargetCase> &target) {
                             return target.param.Name;
                         });

} // namespace
