// The private X server the window programs' demos start (examples/private-xvfb.sh). The demos run
// the same walk-through scripts as the headless tests, whose clicks name window positions; they
// land on the rows they name only where the text is laid out at the same size, so the demos'
// screen must report the resolution the headless display lays out for.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "SondrelTestProcess.h"

namespace fs = std::filesystem;

namespace {

// The resolution the headless display lays out for, in dots per inch.
constexpr int kHeadlessDpi = 96;

// Whether a program is on PATH.
bool haveProgram(const char *name) {
    return sondrel_test::RunStatus({"sh", "-c", "command -v \"$1\"", "sh", name},
                                   sondrel_test::Stream::Discard, sondrel_test::Stream::Discard) == 0;
}

// The two numbers "AxB" after `label` in xdpyinfo's report; how many were read.
int readPair(const std::string &report, const char *label, int *a, int *b) {
    const size_t at = report.find(label);
    return at == std::string::npos ? 0
                                   : std::sscanf(report.c_str() + at + std::strlen(label), " %dx%d", a, b);
}

TEST(PrivateXvfb, TheDemosScreenHasTheHeadlessDisplaysResolution) {
    for (const char *tool : {"Xvfb", "xdpyinfo"})
        if (!haveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    // The script's path is an argument of its own, so a blank in the checkout's path stays whole.
    const fs::path script = fs::path(SONDREL_SOURCE_DIR) / "examples" / "private-xvfb.sh";
    const sondrel_test::ProgramResult report = sondrel_test::RunProgram(
        {"bash", "-c", "set -e; source \"$1\"; start_private_xvfb test; DISPLAY=\"$XVFB_DISPLAY\" xdpyinfo",
         "bash", script.string()},
        sondrel_test::Stream::Capture, sondrel_test::Stream::Capture);
    ASSERT_EQ(report.ExitCode, 0) << report.Output;
    const std::string &out = report.Output;
    int width = 0, height = 0, dpiX = 0, dpiY = 0;
    ASSERT_EQ(readPair(out, "dimensions:", &width, &height), 2) << out;
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    ASSERT_EQ(readPair(out, "resolution:", &dpiX, &dpiY), 2) << out;
    EXPECT_EQ(dpiX, kHeadlessDpi);
    EXPECT_EQ(dpiY, kHeadlessDpi);
}

} // namespace
